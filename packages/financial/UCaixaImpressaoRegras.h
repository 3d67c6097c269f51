#pragma once
// The cash receipt's and the cash closing's rules without a report: the
// receipt number, the means of payment and the receipt's statement with its
// bold runs, a receipt's value and taxes, and the closing's totals, issued
// and cancelled receipts apart.

#include "UReciboPagamentoRegras.h"

#include <QDate>
#include <QList>
#include <QString>

namespace vemo::packs {

// "0000016": seven digits with leading zeros.
QString fNumeroReciboCaixa(int iID_Recibo);

// The means of payment in the statement, from the receipt query's texts:
// " em Dinheiro", " em Cheque do banco <b> com numeração <n>",
// " no Cartão de <operação>" (+ " em <n> parcela(s) " for "Crédito"),
// " por <text>" for any other kind ("Boleto").
QString fMeioPagamentoCaixa(const QString& sTIPO_PGTO, const QString& sCheq_Banco, const QString& sCheq_Numero,
                            const QString& sCartao_Pgto, int iCartao_Parcelas);

struct DadosReciboCaixa {
    QDate dData;
    QString sCliente;
    QString sCNPJ;           // masked
    QString sValor;          // the amount received, in currency format
    QString sExtenso;        // that amount in words, one trimmed line
    QString sMeio;           // fMeioPagamentoCaixa
    QString sTipoExame;      // Dsc_TipoExame
    bool bComplementares = false;
    int iCod_NF = 0;         // the invoice's RPS number; 0: none
    QString sLocal;          // Nome_Local (bold when present)
    QString sCNPJLocal;      // masked
};
// "Recebemos no dia ... que estão mencionados nesse recibo." with the
// invoice's sentence when there is one, and its bold runs in order.
TextoRecibo fTextoReciboCaixa(const DadosReciboCaixa& d);

// One receipt of the closing, amounts in cents.
struct ReciboFechamento {
    int iID_Recibo = 0;
    int iSituacao = 0;       // 0 issued, any other value cancelled
    qint64 iTotal = 0;       // Vlr_Total
    qint64 iLiquido = 0;     // Vlr_Liquido (0 when no invoice)
    bool bNF = false;        // an invoice (ID_NF 1 or more)
    qint64 iISS = 0, iIR = 0, iINSS = 0, iPIS = 0, iCofins = 0, iCSLL = 0;
    bool bDeducaoISS = false, bDeducaoIR = false, bDeducaoINSS = false, bDeducaoPCC = false; // not withheld
};
// The receipt's value: the net amount when above 0, else the total.
qint64 fValorReciboFechamento(const ReciboFechamento& r);
// The taxes withheld on the receipt (those whose deduction flag is 0); 0
// without an invoice.
qint64 fImpostosReciboFechamento(const ReciboFechamento& r);

struct TotalFechamento {
    int iQtde = 0;
    qint64 iValor = 0;
};
struct TotaisFechamento {
    TotalFechamento emitidos;
    TotalFechamento cancelados;
};
// The closing's totals by section: each receipt counted once (the query
// gives a row per exam) with its value.
TotaisFechamento fTotaisFechamento(const QList<ReciboFechamento>& recibos);

} // namespace vemo::packs
