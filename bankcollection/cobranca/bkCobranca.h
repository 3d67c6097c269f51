#pragma once
// The bank collection model: a bank title ("título") with its beneficiary,
// payer, guarantor, account and bank, the list of titles, the barcode and
// digitable line of a title, and the collection (TbkCobranca) that writes the
// remittance files and reads the return files of a batch of titles.
//
// Everything that differs from bank to bank lives in a bank class found by
// the 3-digit code of the beneficiary's account (bkBancos.h); this model
// never names a bank. It keeps nothing on disk except the files it is asked
// to write, reaches no database and links Qt Core only.
//
// Money is Currency (64-bit ten-thousandths); a null QDate means "no date".
// Failures are vemo::Exception with the user's text.

#include "bkCampos.h"

#include "platform/data/Currency.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <memory>
#include <typeinfo>
#include <vector>

namespace vemo {
class ClientDataSet;
}

namespace vemo::cobranca {

enum TTipoInscricao : quint8 { tiPessoaFisica, tiPessoaJuridica, tiOutro };
enum TAceiteDocumento : quint8 { adSim, adNao };
enum TEmissaoBoleto : quint8 { ebBancoEmite, ebClienteEmite, ebBancoReemite, ebBancoNaoReemite };
enum TTipoLancamento : quint8 { tlNenhum, tlDebito, tlCredito };
enum TLayoutArquivo : quint8 { laCNAB240, laCNAB400, laOutro };
enum TTipoMovimento : quint8 { tmRemessa, tmRetorno, tmRemessaTeste, tmRetornoTeste, tmOutro };

// The screens keep the kind as a table id and set the value id - 1.
enum TEspecieDocumento : quint8 {
    edAluguel, edApoliceSeguro, edCheque, edContrato, edContribuicaoConfederativa, edCosseguros,
    edDividaAtivaEstado, edDividaAtivaMunicipio, edDividaAtivaUniao, edDuplicataMercantil,
    edDuplicataMercantialIndicacao, edDuplicataRural, edDuplicataServico, edDuplicataServicoIndicacao, edFatura,
    edLetraCambio, edMensalidadeEscolar, edNotaCreditoComercial, edNotaCreditoExportacao, edNotaCreditoIndustrial,
    edNotaCreditoRural, edNotaDebito, edNotaPromissoria, edNotaPromissoriaRural, edNotaSeguro, edOutros,
    edParcelaConsorcio, edRecibo, edTriplicataMercantil, edTriplicataServico, edWarrant,
};

// The first 14 values are remittance commands, the others return events.
enum TTipoOcorrencia : quint8 {
    toRemessaRegistrar, toRemessaBaixar, toRemessaDebitarEmConta, toRemessaConcederAbatimento,
    toRemessaCancelarAbatimento, toRemessaConcederDesconto, toRemessaCancelarDesconto, toRemessaAlterarVencimento,
    toRemessaProtestar, toRemessaCancelarInstrucaoProtesto, toRemessaDispensarJuros,
    toRemessaAlterarNomeEnderecoSacado, toRemessaAlterarNumeroControle, toRemessaOutrasOcorrencias,
    toRetornoRegistroConfirmado, toRetornoRegistroRecusado, toRetornoComandoRecusado, toRetornoLiquidado,
    toRetornoLiquidadoEmCartorio, toRetornoLiquidadoParcialmente, toRetornoLiquidadoSaldoRestante,
    toRetornoLiquidadoSemRegistro, toRetornoLiquidadoPorConta, toRetornoBaixaSolicitada, toRetornoBaixado,
    toRetornoBaixadoPorDevolucao, toRetornoBaixadoFrancoPagamento, toRetornoBaixaPorProtesto,
    toRetornoRecebimentoInstrucaoBaixar, toRetornoBaixaOuLiquidacaoEstornada, toRetornoTituloEmSer,
    toRetornoRecebimentoInstrucaoConcederAbatimento, toRetornoAbatimentoConcedido,
    toRetornoRecebimentoInstrucaoCancelarAbatimento, toRetornoAbatimentoCancelado,
    toRetornoRecebimentoInstrucaoConcederDesconto, toRetornoDescontoConcedido,
    toRetornoRecebimentoInstrucaoCancelarDesconto, toRetornoDescontoCancelado,
    toRetornoRecebimentoInstrucaoAlterarDados, toRetornoDadosAlterados,
    toRetornoRecebimentoInstrucaoAlterarVencimento, toRetornoVencimentoAlterado,
    toRetornoAlteracaoDadosNovaEntrada, toRetornoAlteracaoDadosBaixa, toRetornoRecebimentoInstrucaoProtestar,
    toRetornoProtestado, toRetornoRecebimentoInstrucaoSustarProtesto, toRetornoProtestoSustado,
    toRetornoInstrucaoProtestoRejeitadaSustadaOuPendente, toRetornoDebitoEmConta,
    toRetornoRecebimentoInstrucaoAlterarNomeSacado, toRetornoNomeSacadoAlterado,
    toRetornoRecebimentoInstrucaoAlterarEnderecoSacado, toRetornoEnderecoSacadoAlterado,
    toRetornoEncaminhadoACartorio, toRetornoRetiradoDeCartorio, toRetornoRecebimentoInstrucaoDispensarJuros,
    toRetornoJurosDispensados, toRetornoManutencaoTituloVencido, toRetornoRecebimentoInstrucaoAlterarTipoCobranca,
    toRetornoTipoCobrancaAlterado, toRetornoDespesasProtesto, toRetornoDespesasSustacaoProtesto,
    toRetornoDebitoCustasAntecipadas, toRetornoCustasCartorioDistribuidor, toRetornoCustasEdital,
    toRetornoProtestoOuSustacaoEstornado, toRetornoDebitoTarifas, toRetornoAcertoDepositaria,
    toRetornoOutrasOcorrencias,
};

// A short text cut to N characters whenever it is assigned.
template <int N>
class TextoCurto {
public:
    TextoCurto() = default;
    TextoCurto(const QString& s) : m_texto(s.left(N)) {}
    TextoCurto& operator=(const QString& s)
    {
        m_texto = s.left(N);
        return *this;
    }
    operator const QString&() const { return m_texto; }
    const QString& Texto() const { return m_texto; }
    bool operator==(const TextoCurto&) const = default;

private:
    QString m_texto;
};
using TEstado = TextoCurto<2>; // state abbreviation
using TCEP = TextoCurto<8>;    // postal code, digits

struct TbkEndereco {
    QString Rua, Numero, Complemento, Bairro, Cidade;
    TEstado Estado;
    TCEP CEP;
    QString EMail; // several addresses may be separated by ";"
};

class TbkBanco {
public:
    QString UsoBanco; // carried only

    // The 3-digit code: a written code is fitted (AjustarCampo, width 3,
    // right-aligned, fill "0"); "000" becomes empty.
    const QString& Codigo() const { return m_codigo; }
    void SetCodigo(const QString& codigo);
    // DigitoModulo11 of the code, base 9; empty for an empty code.
    QString Digito() const;
    // The bank class's GetNomeBanco; raises the registry's messages.
    QString Nome() const;

private:
    QString m_codigo;
};

struct TbkContaBancaria {
    TbkBanco Banco;
    QString CodigoAgencia, DigitoAgencia, NumeroConta, DigitoConta, NomeCliente;
};

struct TbkPessoa {
    TTipoInscricao TipoInscricao = tiPessoaFisica;
    TTipoInscricao TipoInscricaoSacador = tiPessoaFisica;
    QString NumeroCPFCGC;          // digits
    QString NumeroCPFCNPJSacador;
    QString Nome;
    QString NomeSacador;
    TbkEndereco Endereco;
    TbkContaBancaria ContaBancaria;
};

struct TbkCedente : TbkPessoa {
    QString CodigoCedente, DigitoCodigoCedente;
};

// Column names GetDataSetData reads; blank: the field keeps its value.
struct TCamposBoleto {
    QString cDataVencimento, cDataDocumento, cNumeroDocumento, cAceiteDocumento, cValorDocumento, cSacadoNome,
        cTipoInscricao, cSacadoNumeroCPFCGC, cSacadoEnderecoRua, cSacadoEnderecoNumero, cSacadoEnderecoComplemento,
        cSacadoEnderecoCEP, cSacadoEnderecoBairro, cSacadoEnderecoCidade, cSacadoEnderecoEstado, cNossoNumero;
};

class TbkCobCodBar;

class TbkTitulo {
public:
    TbkTitulo();
    virtual ~TbkTitulo() = default; // a list may hold titles of a derived class
    TbkTitulo(const TbkTitulo&) = delete;
    TbkTitulo& operator=(const TbkTitulo&) = delete;

    QString Name;
    qint64 Tag = 0; // the printer index when a slip is printed

    bool ImprimirSomenteRegAtual = false;
    ClientDataSet* DataSet = nullptr; // not owned
    TCamposBoleto Campos;
    QString Comando;
    TTipoOcorrencia TipoOcorrencia = toRemessaRegistrar;
    QString OcorrenciaOriginal, DescricaoOcorrenciaOriginal, MotivoRejeicaoComando, DescricaoMotivoRejeicaoComando;
    QString LocalPagamento;
    TbkCedente Cedente;
    TbkPessoa Sacado;
    TbkPessoa SacadorAvalista;
    QString SeuNumero, RegistroBanco, NossoNumero, NumeroDocumento, Carteira, CarteiraVariacao, Convenio;
    TAceiteDocumento AceiteDocumento = adNao;
    TEspecieDocumento EspecieDocumento = edDuplicataMercantil;
    QDate DataProcessamento, DataDocumento, DataRecebimento, DataVencimento, DataOcorrencia, DataCredito,
        DataAbatimento, DataDesconto, DataMoraJuros, DataProtesto, DataBaixa;
    Currency ValorDocumento, ValorDespesaCobranca, ValorAbatimento, ValorDesconto, ValorMoraJuros, ValorMulta,
        ValorIOF, ValorOutrasDespesas, ValorOutrosCreditos;
    qint16 DiasParaProtesto = 0;
    // 1: the matching value is an amount in reais; anything else a percentage.
    qint16 UniValorAbatimento = 0, UniValorDesconto = 0, UniValorMoraJuros = 0, UniValorMulta = 0;
    QStringList Instrucoes, Itens, Mensagem;
    QByteArray Logo; // the picture's file bytes
    QString InstrucaoCodificada01, InstrucaoCodificada02;
    TEmissaoBoleto EmissaoBoleto = ebClienteEmite;
    QString TamanhoNossoNumero, NumeroConvenio, Cod_Compensacao, ConvenioLider;
    Currency ValorLancamento;
    // A return's money as its layout names it, 0 where the layout does not
    // give it: what the payer paid ("valor pago", "valor recebido", "valor
    // principal"), and what the bank credited the beneficiary, net of its
    // fee ("valor líquido", "valor creditado", "valor do lançamento").
    // ValorLancamento keeps whichever of the two the reader always gave.
    Currency ValorPago, ValorCreditado;
    TTipoLancamento TipoLancamento = tlNenhum;
    QString CodigoLiquidacao;
    QString ArqNome; // file name of the e-mailed slip and of the saved one (GerarQRP)

    // Copies everything of another title but DataSet, Campos,
    // ImprimirSomenteRegAtual, ArqNome, Name and Tag.
    void Assign(const TbkTitulo& outro);
    // Fills the title from the current row of DataSet by the column names of
    // Campos.
    void GetDataSetData();

    // A new barcode of the title (Codigo: the 44-digit number).
    TbkCobCodBar CodigoBarra() const;
    // The bank class's check digit of the nosso número.
    QString DigitoNossoNumero() const;
    static QString RemoveCharAll(const QString& texto) { return SomenteDigitos(texto); }
};

// An owning list of titles: Add copies, Insert adopts.
class TbkTituloList {
public:
    int Add(const TbkTitulo& titulo);
    void Insert(int index, TbkTitulo* titulo);
    int Remove(TbkTitulo* titulo);
    int IndexOf(const TbkTitulo* titulo) const;
    int Count() const { return int(m_itens.size()); }
    TbkTitulo* GetItem(int index) const { return m_itens.at(size_t(index)).get(); }
    TbkTitulo& operator[](int index) const { return *m_itens.at(size_t(index)); }
    void Clear() { m_itens.clear(); }
    // The index of the first title from inicio on (0 when below) whose class
    // is Classe (exato) or derives from it (not exato); -1 when none is.
    template <class Classe>
    int FindInstanceOf(bool exato = true, int inicio = 0) const
    {
        for (int i = qMax(0, inicio); i < Count(); ++i) {
            const TbkTitulo& t = *m_itens[size_t(i)];
            if (exato ? typeid(t) == typeid(Classe) : dynamic_cast<const Classe*>(&t) != nullptr)
                return i;
        }
        return -1;
    }

private:
    std::vector<std::unique_ptr<TbkTitulo>> m_itens;
};

// How a message names a title: "(Seu número: 123 / Nosso número: 2 /
// Documento: 1234/1)", with the numbers the title has; "(sem número)" when
// it has none.
QString fIdentificacaoTitulo(const TbkTitulo& titulo);

// Raises, naming the title, when its due date comes before 07/10/1997 (the
// first day of the due factor); no date passes.
void pConfereVencimento(const TbkTitulo& titulo);

// The due factor: whole days from 07/10/1997; from the 10000th day on the
// count starts again at 1000 (1000 to 9999 in a cycle of 9000 days). No
// date gives "0".
QString FatorVencimento(const QDate& data);

// The highest amount a barcode holds (ten digits of cents).
Currency fValorMaximoCodigoBarras();

class TbkCobCodBar {
public:
    QString Codigo; // the 44-digit barcode number

    // "AAABC.CCCCX DDDDD.DDDDDY EEEEE.EEEEEZ K UUUUVVVVVVVVVV".
    QString LinhaDigitavel() const;
    // Interleaved 2 of 5: "0" narrow, "1" wide, bars and spaces alternating
    // from a bar, start "0000", stop "100"; "Erro" for a non-digit.
    QString GerarPadraoBarras() const;
};

class TbkCobranca {
public:
    TbkCobranca() = default;

    QString NomeArquivo;
    int NumeroArquivo = 0;
    QDateTime DataArquivo;
    TLayoutArquivo LayoutArquivo = laCNAB400;
    TTipoMovimento TipoMovimento = tmRetorno;
    TbkTituloList Titulos;

    // Lets the bank class of the first title write the lines and saves them
    // (Windows-1252, CR LF) when it says so.
    bool GerarRemessa();
    // Reads NomeArquivo, tells CNAB240 from CNAB400, finds the bank and lets
    // its class turn the records into titles; the bank reader's result.
    bool LerRetorno();
    // The text report of the file and its titles.
    QStringList Relatorio() const;
};

// The text of an occurrence in the report ("Registrar o título no banco").
QString fTextoOcorrencia(TTipoOcorrencia tipo);

} // namespace vemo::cobranca
