#pragma once
// The rules of the receivable title and instalment forms, without a screen
// (the payable forms share them, told by bPagar / iTipo_Titulo 0):
// the owner-data commands they send ("I1", "B", "E"), the required fields of
// a title in their order, the instalment-generation switches, the days late
// with the minimum interest and fine, the net value and the checks of a
// settlement in their order.
//
// Commands carry dates as dd/mm/yyyy and amounts with a decimal comma and
// two decimals, whatever the workstation's regional settings: the server
// reads them strictly.

#include "platform/data/Currency.h"
#include "platform/data/DataPacket.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace vemo::finance {

// --- Commands ---------------------------------------------------------------------------------

// A date and an amount as every finance command carries them: dd/mm/yyyy
// (empty when none) and two decimals with the decimal comma.
QString fDataComando(const QDate& d);
QString fValorComando(Currency v);

// "I1": a new receivable title and the request for its instalments. The
// account's wallet and species may be empty; the twelve values keep their
// separators.
struct GeracaoParcelas {
    int iID_Titulo = 0;
    QDate dEmissao;
    Currency vTitulo;
    int iParcelas = 1;
    int iDiasPrimeira = 10;
    QString sDiaFixo = QStringLiteral("1");  // fFlagDiaFixo
    QString sIntervalo;                      // as typed
    int iID_CtaBancaria = 0;
    std::optional<int> iID_Carteira;
    std::optional<int> iID_EspecieDocumento;
    int iCobr_DiaNaoUtil = 0;
    int iID_Usuario = 0;
};
QString fComandoI1(const GeracaoParcelas& g);
// "I0": a new payable title; the same values with the wallet and species
// left empty, so that three separators follow the account.
QString fComandoI0(const GeracaoParcelas& g);

// "B": the settlement of an instalment (the cheque only when paid by cheque).
struct BaixaParcela {
    int iID_Titulo = 0;
    int iParcela = 0;
    int iID_CtaOperacao = 0;
    std::optional<int> iID_Carteira;
    std::optional<int> iID_EspecieDocumento;
    Currency vLiquido;
    Currency vDescontoBx;
    Currency vOperacao;
    QDate dBaixa;
    std::optional<int> iID_Cheque;
    int iID_Usuario = 0;
    bool bPagar = false;  // a payment: the flags ";0;-;" instead of ";1;+;"
};
QString fComandoBaixa(const BaixaParcela& b);

// "E": the reversal, with the account, amount and date the settlement had
// (";0;-;" for a receipt, ";0;+;" for a payment).
QString fComandoEstorno(int iID_Titulo, int iParcela, int iID_CtaOperacao, Currency vOperacao, const QDate& dBaixa,
                        std::optional<int> iID_Cheque, bool bPagar = false);

// --- Title entry ------------------------------------------------------------------------------

// "Fixar Dias do Vencimento" is offered for more than one instalment; the
// interval only while it is offered and not ticked; the command's flag is
// "0" when offered and ticked, else "1".
bool fFixarDiasOferecido(int iParcelas);
bool fIntervaloHabilitado(int iParcelas, bool bFixarDias);
QString fFlagDiaFixo(int iParcelas, bool bFixarDias);

// What the title form holds when it checks the title.
struct TituloDigitado {
    QString sNro_Docto;
    QDate dEmissao;
    Currency vTitulo;
    int iID_Pessoa = 0;
    QString sNomeCliente;
    int iID_PlaConta = 0;
    QString sPlaConta;  // what the chart list shows
    QString sParcelas;
    QString sDiasVencimento;
    bool bFixarDias = true;
    QString sIntervalo;
    bool bSalvo = false;
    int iID_CtaBancaria = 0;
    bool bPagar = false;  // a payable: a supplier and a cost centre
    int iID_CtoCusto = 0;
    QString sCtoCusto;    // what the cost-centre list shows
};

enum class CampoTitulo { Nenhum, Nro_Docto, Dta_Emissao, Vlr_Titulo, Cliente, PlaConta, CtoCusto, Parcelas,
                         DiasVencimento, Intervalo, Conta };

struct RecusaCampo {
    CampoTitulo campo = CampoTitulo::Nenhum;
    QString sMensagem;
};

// The first required field missing, in the form's order; nullopt when the
// title may be saved.
std::optional<RecusaCampo> fValidaTitulo(const TituloDigitado& t);

// --- Instalments ------------------------------------------------------------------------------

// Net value: principal + interest + fine + charges - discount.
Currency fValorLiquido(Currency vParcela, Currency vJuros, Currency vMulta, Currency vTxAdm, Currency vDesconto);

// A bank's charges on a late payment: interest per day late and a fine once
// after the due date, each in its unit (Uni_JurosDiaAtraso,
// Uni_MultaAposVenc): 1 an amount in reais ("R$"), anything else a
// percentage ("%").
struct TaxasBanco {
    Currency pJurosDia;
    Currency pMulta;
    int iUniJurosDia = 0;
    int iUniMulta = 0;
};

struct Atraso {
    int iDias = 0;
    QString sPainel;       // "<- 3 Dias Atrasados", "<- Pago com 1 Dia de Atraso"
    bool bVisivel = false; // the panel and the minimums show for days above 0
    Currency vJuros;       // minimum interest, in cents
    Currency vMulta;       // minimum fine, in cents
};

// Days late and minimums of an instalment. An open one counts from its due
// date to the settlement date, or to the working date (the server's date
// the module took) when it has none; the minimums come from the rates of the
// settlement account's bank, else of the collecting account's (nullopt: no
// account chosen): a percentage on the principal plus charges, an amount in
// reais as it is (the interest's once per day late), in cents half away from
// zero. A settled or cancelled one counts to its settlement date and has no
// minimums. A due date on a non-working day is paid on the next working day
// without charges: up to that day nothing is late.
Atraso fCalculaAtraso(int iStatus, const QDate& dVencimento, const QDate& dBaixa, const QDate& dTrabalho,
                      Currency vParcela, Currency vTxAdm, const std::optional<TaxasBanco>& taxas);

// A settlement is full when received + bank charges + discount reach the
// net value.
bool fBaixaIntegral(Currency vOperacao, Currency vTxBancoBx, Currency vDescontoBx, Currency vLiquido);

enum class CampoBaixa { Nenhum, Cheque, Conta, Juros, Multa, ValorRecebido, DataBaixa, DataEmissao };

struct RecusaBaixa {
    CampoBaixa campo = CampoBaixa::Nenhum;
    QString sMensagem;
};

// What the instalment form holds when it settles.
struct BaixaDigitada {
    bool bCheque = false;         // operation 3
    int iStatusCheque = 1;
    int iID_CtaOperacao = 0;
    Currency vJuros;
    Currency vMulta;
    Currency vJurosMinimo;
    Currency vMultaMinima;
    Currency vOperacao;
    QDate dBaixa;
    QDate dEmissao;
    QDate dTrabalho;
    bool bPagar = false;  // "valor pago" in place of "valor recebido"
};

// The first refusal of a settlement, in the form's order (the minimums
// compared in cents); nullopt when it may go on to its question.
std::optional<RecusaBaixa> fValidaBaixa(const BaixaDigitada& b);

// The question before a settlement: plain when full, the remainder's when
// partial.
QString fPerguntaBaixa(Currency vOperacao, Currency vTxBancoBx, Currency vDescontoBx, Currency vLiquido,
                       bool bPagar = false);

// A new hand-made instalment's principal: what the title's amount leaves
// over its instalments' net values, 0 when nothing.
Currency fValorParcelaNova(Currency vTitulo, Currency vSomaLiquidos);

// The colour of an instalment row: settled dark green, cancelled maroon,
// open and overdue red, open and due on the working date blue.
enum class CorParcela { Padrao, Vermelho, Azul, VerdeEscuro, Marrom };
CorParcela fCorParcela(int iStatus, const QDate& dVencimento, const QDate& dTrabalho);

// --- Receivables module ------------------------------------------------------------------------

// The tabs: 0 "Contas a Receber", 1 "Contas Recebidas", 2 "Cheques Recebidos"
// (payables: "Contas a Pagar", "Contas Pagas", "Cheques Emitidos").
// Each list's items with the field (column of the search's answer) each one
// names.
struct ItemLista {
    QString sTexto;
    QString sCampo;
};
QList<ItemLista> fItensTipoData(int iAba, bool bPagar = false);
QList<ItemLista> fItensTipoNumero(int iAba, bool bPagar = false);
QList<ItemLista> fItensOrdem(int iAba, bool bPagar = false);
// "Todos", "Emitidos", "Compensados".
QStringList fItensStatusCheque();
// An amount kind ("Valor ..."): the range reads "Valor Inicial"/"Valor Final".
bool fTipoNumeroValor(int iAba, int iTipoNumero, bool bPagar = false);

// What a tab holds when it searches.
struct PesquisaTitulos {
    int iID_Empresa = 0;
    int iTipo_Titulo = 1;  // 1 receivables, 0 payables
    int iAba = 0;
    bool bCalendario = true;
    QDate dCalendario;
    int iTipoData = 0;
    QDate dInicio;
    QDate dFinal;
    int iTipoNumero = 0;
    QString sNroInicial;
    QString sNroFinal;
    int iID_Pessoa = 0;  // 0: no client
    QString sNominal;
    int iStatusCheque = 0;
    bool bAtrasados = true;
    bool bCancelados = false;
    QString sOrdem;
};

enum class FocoPesquisa { Nenhum, DataInicial, DataFinal, NumeroInicial, Conta };

struct FiltroTitulos {
    Params filtro;      // the request of TDMFinanceiro.fPesq_Titulos
    qint16 iOpcao = 0;  // 0 instalments, 2 cheques
    QString sErro;      // the refusal, empty when the search may go
    FocoPesquisa foco = FocoPesquisa::Nenhum;
};

// The search of a tab as values (dates as dd/mm/yyyy, numbers as typed with
// the decimal comma), or its refusal in the screen's order: a backwards date
// range, a start or an end alone, a backwards number range, nothing asked.
FiltroTitulos fFiltroTitulos(const PesquisaTitulos& p);

// The distinct titles of the rows marked for deletion, in the order first
// marked: a title is deleted once however many of its rows are marked.
QList<int> fTitulosDistintos(const QList<int>& Titulos);

// The cheque's fields of an instalment are typed only for a settlement by
// cheque (operation 3) of an open instalment by who may settle it.
bool fChequeEditavel(int iID_OperFinanceira, int iStatus, bool bDireitoBaixa);

} // namespace vemo::finance
