#pragma once
// The rules of the CNAB screen (TFrmGera_CNAB) without a screen: the names of
// the remittance files per bank, the day counter, the bank title filled from
// the account, its settings and an instalment, the species of a document, the
// "seu número" both ways, the check of a return file against the chosen
// account and the texts of the operations.
//
// Names are built from the server's date and time, never the workstation's
// clock: two workstations with different clocks name the day's files alike.

#include "bankcollection/cobranca/bkCobranca.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Currency.h"
#include "platform/data/DataPacket.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace vemo::finance {

// --- File names ---------------------------------------------------------------------------------

// The day counter of the next file: 1 when the account has none yet today
// (the counter below 1, or the last remittance on an earlier day), else the
// next of the day.
int fContadorDiaRemessa(int iNro_RemessaDia, const QDate& dDta_Remessa, const QDate& dHoje);

// The limit of files a day of bank 748, and its message.
constexpr int kMaxRemessasDia748 = 10;
QString fMsgLimiteRemessas748();

// The name of a remittance file of banks 237 and 748 (the counter names it),
// or of any other bank (the server's day, month, hour and minute):
// 237: "CB" + ddMM + the counter with at least two digits + ".REM";
// 748: the first five characters of the beneficiary code + its digit, the
// upper-case first letter of the month's Portuguese name, the day (two
// digits), ".CRM" for the day's first file, else ".RM" + the counter;
// other: ddMMhhmm + ".TXT".
QString fNomeArquivoRemessa(const QString& sCod_Banco, int iContador, const QString& sCed_Codigo,
                            const QString& sCed_Digito, const QDateTime& dServidor);

// The name of another bank's file that does not exist yet: the time moves on
// by one minute while bExiste says the name is taken.
QString fNomeArquivoLivre(const QString& sCod_Banco, const QDateTime& dServidor,
                          const std::function<bool(const QString&)>& bExiste);

// True when the bank's name depends on the day counter (237 and 748).
bool fNomePorContador(const QString& sCod_Banco);

// --- The bank title of an instalment ------------------------------------------------------------

// The account row of the screen's account list: the account, the bank's
// collection parameters and the holder (the beneficiary).
struct ContaRemessa {
    int iID_CtaBancaria = 0;
    QString sCod_Banco, sAg_Codigo, sAg_Digito, sCta_Numero, sCta_Digito, sCed_Codigo, sCed_Digito;
    QString sNro_Contrato;
    Currency vAbat_Ate, vAbat_AteVenc, vDesc_AteVenc, vMulta_AposVenc, vJuros_DiaAtraso;
    int iUni_AbatAte = 0, iUni_AbatAteVenc = 0, iUni_DescAteVenc = 0, iUni_MultaAposVenc = 0, iUni_JurosDiaAtraso = 0;
    int iDias_AbatAte = 0, iDias_Protestar = 0;
    QString sNome_Cedente, sCNPJ;
    int iTipo_Pessoa = 1;
};

// The collection settings of the account used by the titles.
struct ConfigRemessa {
    QString sLocal_Pgto, sInstrucao1, sInstrucao2, sInstrucao3;
    int iLayoutArquivo = 0;  // 0 CNAB400, 1 CNAB240
};

// An instalment of the selection (the remittance search's row).
struct ParcelaRemessa {
    int iID_Titulo = 0;
    int iParcela = 0;
    QString sNro_Docto;
    QString sNome_Cliente, sCNPJ;
    int iTipo_Pessoa = 1;
    QString sTipo_End, sEndereco, sEnd_Nro, sBairro, sComplemento, sCep, sUF, sNome_Municipio, sEmail;
    QDate dDta_Emissao, dDta_Vencimento;
    QString sCod_Carteira, sCod_Variacao;
    QString sNosso_Numero;
    Currency vVlr_Liquido;
    int iAceite_Docto = 0, iImpr_Boleto = 0, iID_EspecieDocumento = 0;
};

// The fields of the selection: those of the search result but the payer's
// copy e-mail (Email_Copia), which only the result carries.
QList<FieldDef> fCamposSelecao(const QList<FieldDef>& resultado);

// Adds rows of a search result to the selection: each instalment (same
// ID_Titulo and Parcela) once, in the order given (indices of rows in
// resultado), its values copied by field name; the net values of the rows
// added are summed into vTotal.
// One pass over the selection and one over the rows: "Todos »" of a long
// result takes as long as reading it. Returns the number of rows added.
int fAcrescentaSelecao(DataPacket& selecao, const DataPacket& resultado, const QList<int>& linhas, Currency& vTotal);

// A field of a dataset's current row: empty text or 0 when it is missing
// or empty.
QString fTextoLinha(const ClientDataSet* Cds, const char* sCampo);
int fInteiroLinha(const ClientDataSet* Cds, const char* sCampo);

// A whole number kept as a double (document and reference numbers) as plain
// digits; empty for none.
QString fNumeroTexto(const QVariant& v);

// A document with its instalment as the reports name it ("4506-1"): a
// document that already ends with its instalment (a return line whose number
// is the one the remittance wrote, "4506-1") is not given it twice; without
// an instalment the document alone.
QString fDocumentoParcela(const QString& sNro_Docto, const QString& sParcela);

// The instalment of the current row of a remittance list.
ParcelaRemessa fParcelaRemessa(const ClientDataSet* Cds);

// The kind of a person (0, 1, 2) as the bank title's inscription (the
// remittance and the slips).
cobranca::TTipoInscricao fTipoInscricao(int iTipo_Pessoa);

// The species of a document identifier (1 to 31, the titles' list; 10 and
// 11 swap places in the bank's enumeration); none outside 1 to 31.
std::optional<cobranca::TEspecieDocumento> fEspecieDocumento(int iID_EspecieDocumento);

// A collection charge of the bank as the amount of a title and its unit:
// unit 0 ("%") is a rate of the instalment's net value, turned into reais
// (rate / 100 x value, rounded to cents); unit 1 ("R$") is the amount itself.
// Both come back as an amount in reais (unit 1), so that the printed slip
// and the remittance writers read the same value.
struct EncargoTitulo {
    Currency vValor;
    qint16 iUnidade = 1;
};
EncargoTitulo fEncargoTitulo(Currency vTaxa, int iUnidade, Currency vVlr_Liquido);

// The street of a payer: "type, street" when the type is given.
QString fRuaSacado(const QString& sTipo_End, const QString& sEndereco);

// Fills a bank title from the account, its settings and an instalment.
void pPreencheTituloRemessa(cobranca::TbkTitulo& t, const ContaRemessa& conta, const ConfigRemessa& cfg,
                            const ParcelaRemessa& p);

// --- "Seu número" and the return ----------------------------------------------------------------

// "Q" + title + "-" + instalment: Q1534-2.
QString fSeuNumero(int iID_Titulo, int iParcela);

// The instalment a "seu número" names: the whole number between the first
// "Q" and the first "-" after it, and up to three characters after that "-";
// none when there is no "Q", no "-" or a part is not a whole number.
struct SeuNumeroLido {
    int iID_Titulo = 0;
    int iParcela = 0;
};
std::optional<SeuNumeroLido> fLeSeuNumero(const QString& sSeuNumero);

// The chosen account against the first title of a return file: bank 104
// compares the agency and the beneficiary code, with its digit or (as the
// bank's CNAB240 and CNAB400 returns give it) without; 748 the
// account number; any other bank the agency and the account number. The
// file's value is compared by its tail, as long as the account's own; a
// value the bank's return does not carry is not compared.
bool fContaConfereRetorno(const ContaRemessa& conta, const cobranca::TbkTitulo& primeiro);
QString fMsgContaNaoConfere();

// An occurrence of the bank's return catalogue.
struct OcorrenciaRetorno {
    int iID_BancOcorrencia = 0;
    QString sDescricao;
    int iTipo_Operacao = 0;
};
// The command an occurrence of the bank's catalogue is kept under, as the
// lookup reads it: bank 001's own; "240" for bank 104's CNAB 240 codes (they
// number the occurrences otherwise than its CNAB 400 ones: 02 is an entry in
// one and a write-off in the other); none for the other banks.
QString fComandoCatalogo(const QString& sCod_Banco, const QString& sCod_Comando);
// The command a returned title is looked up with: bank 001's title command,
// "240" for a CNAB 240 return of bank 104, none for the others.
QString fComandoRetorno(const QString& sCod_Banco, cobranca::TLayoutArquivo layout, const cobranca::TbkTitulo& t);

// Finds an occurrence by command (fComandoRetorno) and occurrence code.
using BuscaOcorrencia = std::function<std::optional<OcorrenciaRetorno>(const QString& sComando,
                                                                      const QString& sOcorrencia)>;

// What the payer paid and what the bank credited the account for a returned
// title: as its bank's reader read them; the one its layout does not give is
// the other with the bank's fee (paid = credited + fee, credited = paid -
// fee). Both 0 when the return gives neither: no payment was read.
struct ValoresRetorno {
    Currency vPago, vCredito;
};
ValoresRetorno fValoresRetorno(const cobranca::TbkTitulo& t);

// The fine a bank's return gives apart from the interest: bank 748's CNAB400
// keeps it at 280-292, which its reader gives as the other credits. The other
// banks' returns carry the fine within the interest, if at all: none.
Currency fMultaRetorno(const QString& sCod_Banco, const cobranca::TbkTitulo& t);

// A title of a return file as the return list shows it.
struct LinhaRetorno {
    std::optional<SeuNumeroLido> parcela;  // the instalment it names, when this system issued it
    QString sCod_Carteira, sNro_Docto, sNome_Cliente, sCNPJ;
    std::optional<qint64> nNosso_Numero;
    QDate dDta_Vencimento, dDta_Credito;
    Currency vVlr_Liquido, vVlr_TxBancoBx, vVlr_JurosBx, vVlr_MultaBx, vVlr_DescontoBx, vVlr_Credito, vVlr_Pago;
    QString sCod_Comando, sCod_Ocorrencia;
    std::optional<OcorrenciaRetorno> ocorrencia;
    // A liquidation by the bank's catalogue.
    bool fLiquidacao() const;
    // A liquidation whose return gives no amount paid: nothing settles on an
    // amount never read, so it is left to a settlement by hand.
    bool fSemValor() const { return fLiquidacao() && vVlr_Pago <= Currency(); }
};

// The titles read from a return file, in the file's order, checked against
// the chosen account on the first title. sErro ends the processing (the
// account check's message, or a reference number that is not a number);
// the rows read before it stay in linhas.
struct LeituraRetorno {
    QList<LinhaRetorno> linhas;
    QString sErro;
    bool bContaErrada = false;
};
LeituraRetorno fLeTitulosRetorno(const cobranca::TbkTituloList& titulos, const ContaRemessa& conta,
                                 const BuscaOcorrencia& busca,
                                 cobranca::TLayoutArquivo layout = cobranca::laCNAB400);

// The totals of the result report: count, documents, fees, documents less
// fees and the credited sum.
struct TotaisCNAB {
    int iQuantidade = 0;
    Currency vTotal, vDespesas, vCredito;
    // Return: the codes of the titles whose occurrence the bank's catalogue
    // does not have, one per title, in the file's order.
    QStringList sOcorrenciasDesconhecidas;
    // Return: the liquidations that settled nothing ("document-instalment",
    // or the file's document of a credit that names no instalment) with the
    // credit each carries, and their sum: money received that nothing took.
    QStringList sSemBaixa;
    QList<Currency> vCreditosSemBaixa;
    Currency vSemBaixa;
    // Return: the liquidations whose file gives no amount paid, for a
    // settlement by hand.
    QStringList sSemValor;
    Currency vReceber() const { return vTotal - vDespesas; }
};

// The operation of an occurrence (0 to 4) as the return list shows it.
QString fTextoOperacao(int iTipo_Operacao);
// The code of a returned title's occurrence as the report names it: the
// occurrence, after the command and a "/" where the bank sends one (001).
QString fCodigoOcorrencia(const QString& sCod_Comando, const QString& sCod_Ocorrencia);
// The report's "Ocorrência" of a returned title: its operation, or, when the
// bank's catalogue lacks the code the file gives, "Desconhecida: " + code.
QString fTextoOcorrenciaRelatorio(int iTipo_Operacao, bool bCadastrada, const QString& sCod_Ocorrencia);
// The report's warning about titles whose occurrence is not in the bank's
// catalogue (none when every one is): how many, their codes and what to do.
QString fAvisoOcorrenciasDesconhecidas(const QStringList& sCodigos);
// The report's notice of the liquidations that settled nothing, each named
// with its credit, and their sum; empty when there is none.
QString fAvisoCreditosSemBaixa(const QStringList& sTitulos, const QList<Currency>& vCreditos, const Currency& vTotal);
// The report's notice of the liquidations whose file gives no amount paid:
// none of them settled, each is to be settled by hand. Empty when none.
QString fAvisoLiquidacoesSemValor(const QStringList& sTitulos);

// The operation that settles an instalment.
constexpr int kOperacaoLiquidacao = 2;

} // namespace vemo::finance
