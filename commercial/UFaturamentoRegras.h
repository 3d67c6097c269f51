#pragma once
// The decisions of the invoicing screens (UFatPedidos, UFatContratos) and of
// the readjustment of contracts and price tables (UReaj_Contratos) that need
// no screen: the search filters sent to the server as named values (never SQL
// text), the refusals with their messages and the control to focus, and the
// texts of the totals and the batch.

#include "platform/data/Currency.h"
#include "platform/data/DataPacket.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace vemo {

// A filter for the server, or the refusal: its message and the control that
// takes the focus (a name of the screen's controls).
struct FiltroFaturamento {
    Params filtro;
    QString erro;
    QString foco;
    // Contract invoicing by period: the dates as dd/mm/yyyy and the days from
    // issue to due date (empty and 0 for the other periodicities).
    QString dataInicial, dataFinal;
    int dias = 0;
};

// --- Order invoicing (TFrmFatPedidos) ---------------------------------------

// "Fatura" of the order invoicing (CmbTipo_Fatura).
enum TipoFatPedido : int {
    tfRecibo = 0,       // "Recibo"
    tfNotasVendas = 1,  // "Notas Vendas"
    tfNotasParciais = 2 // "Notas Parciais "
};
QStringList fItensTipoFatPedido();
// The filter's entries: the first reads "Data Vencimento" for the instalments
// and "Data Aprovação" else; the second "Número Pedido".
QStringList fItensFiltroFatPedido(int iTipo_Fatura);

// The search of the orders (or instalments) to invoice, for fPesq_Pedidos
// option 1 (orders) or 2 (instalments): ID_Empresa, Tipo_Fatura (0 receipts,
// 1 invoices; none for instalments), Dta_Inicio and Dta_Final (approval date,
// or the instalment's due date), ID_PedidoIni and ID_PedidoFin (an order
// number alone: both the same). bDatas: the date pickers are shown (else the
// number edits). Refused: an end date before the start ("DtpInicio"); no
// start number ("EdNumInicial"); a start above the end ("EdNumInicial").
FiltroFaturamento fFiltroFatPedidos(int iID_Empresa, int iTipo_Fatura, bool bDatas, const QDate& dInicio,
                                    const QDate& dFinal, const QString& sNumInicial, const QString& sNumFinal);
// The fPesq_Pedidos option of a kind: 2 for the instalments, 1 else.
qint16 fOpcaoPesqFatPedidos(int iTipo_Fatura);

// --- Contract invoicing (TFrmFatContratos) ----------------------------------

QStringList fItensFaturaContratos();      // "Recibo", "Notas Fiscais"
QStringList fItensPeriodicidade();        // "Mensal" ... "Por Período - Exames"
QStringList fItensPorDia();               // "Vencimento", "Fechamento"
constexpr int kPorPeriodo = 5;            // "Por Período - Exames"
// The invoicing option of a periodicity: 1, 2, 3, 6, 12 months, 5 by period.
qint16 fMesesPeriodicidade(int iPeriodicidade);
// The captions of the two filter boxes of a periodicity and "Por Dia de".
QStringList fLegendasFiltroContratos(int iPeriodicidade, int iPorDia);

// The search of the contracts due, for fPesq_CliCobrancas: Recibo (0 "Recibo",
// 1 "Notas Fiscais"), ID_Cliente (a client chosen: the day range is neither
// required nor sent), the day range as Dia_Vencimento and Dia_VencimentoFinal
// or Dia_Fechamento and Dia_FechamentoFinal (a start alone: that day). By
// period the dates and the days to due date come apart (dataInicial,
// dataFinal, dias). dHoje is the server date kept at opening.
FiltroFaturamento fFiltroFatContratos(int iRecibo, int iPeriodicidade, int iPorDia, int iID_Cliente,
                                      const QString& sDiaInicial, const QString& sDiaFinal, const QDate& dInicio,
                                      const QDate& dFinal, const QDate& dHoje, const QString& sDiasVencimento);
// A list row's Tipo_Cliente as the batch sends it: 0 for "Cliente", 1 else.
qint16 fTipoClienteLote(const QString& sTipo_Cliente);
// "Sublocação" for a site (ID_Local not 0), "Sede" for the client itself.
QString fDscLocal(int iID_Local);

// --- Shared by both screens -------------------------------------------------

// The batch number as shown: "Lote de Fatura: 0000123".
QString fTextoLote(int iLote);
// "Total: R$ 1.234,56", "Total Líquido: ..." (currency, 2 decimals).
QString fTextoTotal(const QString& sRotulo, Currency cValor);
// The refusal of a batch the server did not make (0 or less): nothing is
// listed and the user is told; empty for a batch made.
QString fMsgLoteRecusado(int iLote);

// --- Readjustment (TFrmReaj_Contratos) --------------------------------------

struct EscolhaReajuste {
    double pct = 0;              // the company's default percentage
    bool tabelas = false;        // "Reajustar": "Tabelas de Preços" (else "Contratos")
    bool decrescimo = false;     // "Operação": "Decréscimo"
    bool regraTres = false;      // "Decréscimo  Utilizando  Regra de Três" ticked
    bool porCliente = false;     // "Por": "Cliente" (else "Vencimento Contratos")
    int idCliente = 0;           // the client chosen (0: none)
    QDate inicio, final;         // the due-date range (invalid: the picker shows no date)
    bool atrasados = false;      // "Incluir os Contratos Atrasados"
    bool exMedFor = false;       // "Exames Médicos por Fornecedor"
    bool tabDesc = false;        // "Tabelas de Descontos por Funcionário"
    bool exCompl = false;        // "Exames Complementares"
    bool exComplFor = false;     // "Exames Complementares por Fornecedor"
    bool valoresBase = false;    // "Valores Base do Contrato (...)"
    bool atualizaData = false;   // "Atualizar Data Final do Contrato" ticked
    bool atualizaDataHab = false;// ... and enabled
    int idTabela = -1;           // the price table chosen (0 all, -1 none)
};

// The readjustment for the server (TDMComercial.fReajuste): ID_Empresa,
// Tabelas, Decrescimo, RegraTres, then for contracts PorCliente, ID_Cliente,
// Dta_Inicio, Dta_Final, Atrasados, the five lists (ExMedFor, TabDesc,
// ExCompl, ExComplFor, ValoresBase) and MoveData (the end dates move by 12
// months: with the base values for an increase with the box ticked, enabled or
// not; without them when the box is enabled and ticked); for price tables
// ID_TabPreco. pergunta is the question to confirm (empty: none). Refused: no
// percentage above 0, a client not chosen, a date range with one end or the
// end before the start, no price table, no list of "Reajustar também"
// ticked and no end date to move (the refusal says what to tick).
struct PedidoReajuste {
    Params filtro;
    QString erro;
    QString foco;
    QString pergunta;
};
PedidoReajuste fPedidoReajuste(int iID_Empresa, const EscolhaReajuste& e);
// The message after a readjustment that changed iLinhas rows.
QString fMsgReajusteFeito(int iLinhas);

} // namespace vemo
