#pragma once
// The two fixed-position text files exchanged with the municipal
// service-invoice system of São Paulo: the RPS batch file the provider sends
// (header "1", one detail "6" per invoice, trailer "9") and the file of
// issued NF-e the municipality returns (header "1001" + CCM, lines "2",
// trailer "9"). Both in Windows-1252, every line ended by CR LF.
//
// Neither function touches a screen, a file or the server: the batch tool
// (finance/UNFe_Gera) gathers the rows and writes the bytes; the return form
// (finance/UNFe_Processa) reads the bytes and sends what was read.

#include "platform/data/Currency.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>

namespace vemo::finance {

// The municipality whose layout these files follow.
constexpr int kMunicipioSaoPaulo = 3550308;
// The client's document as the invoice grids show it.
constexpr const char* kMascaraCNPJGrade = "99.999.999/9999-99;0; ";
// The emission-date picker starts on this day; while it still shows it, every
// RPS carries its own registration date.
QDate fDataEmissaoPadraoRPS();

// The provider company's part of the batch.
struct EmpresaRPS {
    int ID_Empresa = 0;
    QString CCM_NIT;       // municipal registration
    int Enquadramento = 0; // tax regime (2: Simples)
};

struct ItemRPS {
    Currency Qtde;
    QString Descricao;
    Currency Vlr_Unitario;
    Currency Vlr_SubTotal;
};

// One invoice (NF row) with its service code and its client.
struct RPS {
    qint64 Cod_NF = 0;
    QDate Dta_Cad;
    int Tributacao = 0;
    Currency Vlr_Total, Vlr_Liquido, Vlr_TxAdm;
    Currency Vlr_PIS, Vlr_Cofins, Vlr_CSLL, Vlr_IR, Vlr_INSS;
    int Deducao_ISS = 1, Deducao_IR = 1, Deducao_INSS = 1, Deducao_PCC = 1;
    QString Obs;
    // Service code (Tab_CodServico).
    QString Cod_Servico;
    double PCT_ISS = 0;
    int ExcFiscal_ISS = 1, ExcFiscal_IR = 1, ExcFiscal_INSS = 1, ExcFiscal_PCC = 1;
    int Tipo_ExibeItens = 0;
    QString Descricao_Simpl;
    QString TF_Codigo;
    double TF_PctFederal = 0;
    QString TF_Fonte;
    // Client.
    QString Nome_Cliente;
    int Tipo_Pessoa = 1;
    QString Nro_Docto, IE_RG, CCM_NIT;
    int Enquadramento = 0;
    QString Tipo_End, Endereco, End_Nro, Complemento, Bairro, Municipio, UF, Cep, Email;
    int Cod_Municipio = 0;
    QList<ItemRPS> Itens;
};

// "RPS_" + yyyyMM + "_" + yyyyMMddhhmm + "_" + company + ".TXT".
QString fNomeArquivoRPS(const QDateTime& dAgora, int iID_Empresa);

// The taxation letter of an RPS (position 32).
QChar fLetraTributacao(int iTributacao, int iEnquadramentoEmpresa, int iEnquadramentoCliente, int iExcFiscal_ISS);
// The description of an RPS (from position 787, at most 1000 characters).
QString fDescricaoRPS(const RPS& r);

// The missing client data that keeps a batch from being written, one
// message per missing item, in row order.
QStringList fPendenciasRPS(const QList<RPS>& lista);

struct ArquivoRPS {
    QByteArray Conteudo; // Windows-1252, CR LF
    QString Erro;        // empty when the batch was written
    int Qtde = 0;
    Currency Total;
    bool Ok() const { return Erro.isEmpty(); }
};
// The whole batch, the invoices in ascending RPS number. dEmissao is the
// date the user picked; fDataEmissaoPadraoRPS() keeps each invoice's own.
// Refused with its message, and nothing written, when a service code has no
// NCM/NBS code, an invoice has no items, or a number does not fit its field.
ArquivoRPS fGeraArquivoRPS(const EmpresaRPS& empresa, QList<RPS> lista, const QDate& dEmissao);

// The lines of the batch as text (for tests and the screen): header, the
// details, the trailer.
QString fRegistroCabecalhoRPS(const QString& sCCM, const QDate& dInicio, const QDate& dFim, QString* sErro = nullptr);
QString fRegistroDetalheRPS(const EmpresaRPS& empresa, const RPS& r, const QDate& dEmissao, QString* sErro = nullptr);
QString fRegistroRodapeRPS(int iQtde, Currency vTotal);

// --- Return file ------------------------------------------------------------------------------

struct NFeRetorno {
    QString Nome_Cliente;
    QString Nro_Docto;
    qint64 Cod_NFe = 0;
    QString Cod_Verificador;
    Currency Vlr_Servico, Vlr_Deducao, Vlr_ISS, Vlr_Credito;
    QDate Dta_Emissao;
    QTime Hora_Emissao;
    QString Tipo_RPS;
    QString Cod_Servico;
    qint64 Cod_NF = 0; // 0: the line names no RPS
    QDate Dta_Cad;
    int Situacao = 0; // 1 cancelled
    QDate Dta_Canc;
    int Tipo_Pessoa = 0;
};

struct RetornoRPS {
    QList<NFeRetorno> Notas;
    bool TemRodape = false;
    Currency TotalServicos, TotalDeducoes, TotalISS, TotalCreditos;
    QString Erro; // empty when the whole file was read
    bool Ok() const { return Erro.isEmpty(); }
};
// Reads a return file of the company whose municipal registration is sCCM (as
// stored; its header names it as the batch writes it). A header of another registration is refused before any line is
// read; a malformed line refuses the whole file with its line number, and so
// does a file without its trailer (cut short), naming it incomplete.
RetornoRPS fLeRetornoRPS(const QByteArray& arquivo, const QString& sCCM);

// Windows-1252 bytes of the text; a character the code page lacks becomes "?".
QByteArray fTextoWindows1252(const QString& sTexto);

} // namespace vemo::finance
