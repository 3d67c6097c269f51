/*
 * Builds the texts of a cash receipt and computes the figures of a cash closing from plain values,
 * with no shared state. The means-of-payment phrase is made first and passed in through
 * DadosReciboCaixa to the statement, which returns its text together with the passages to print in
 * bold. The closing's totals take each receipt's value from fValorReciboFechamento; the taxes are
 * a separate calculation and do not enter them.
 */
#include "UCaixaImpressaoRegras.h"

#include <QSet>

namespace vemo::packs {

QString fNumeroReciboCaixa(int iID_Recibo)
{
    // Seven is a minimum width; a longer number prints in full.
    return QStringLiteral("%1").arg(iID_Recibo, 7, 10, QLatin1Char('0'));
}

// Each phrase starts with a blank because the statement appends it directly after ")". The
// comparisons are exact, accents and case included; any other spelling falls through to " por ".
QString fMeioPagamentoCaixa(const QString& sTIPO_PGTO, const QString& sCheq_Banco, const QString& sCheq_Numero,
                            const QString& sCartao_Pgto, int iCartao_Parcelas)
{
    if (sTIPO_PGTO == QStringLiteral("Dinheiro"))
        return QStringLiteral(" em Dinheiro");
    if (sTIPO_PGTO == QStringLiteral("Cheque"))
        return QStringLiteral(" em Cheque do banco ") + sCheq_Banco + QStringLiteral(" com numeração ") + sCheq_Numero;
    if (sTIPO_PGTO == QStringLiteral("Cartão")) {
        QString m = QStringLiteral(" no Cartão de ") + sCartao_Pgto;
        if (sCartao_Pgto == QStringLiteral("Crédito"))
            m += QStringLiteral(" em ") + QString::number(iCartao_Parcelas) + QStringLiteral(" parcela(s) ");
        return m;
    }
    return QStringLiteral(" por ") + sTIPO_PGTO;
}

TextoRecibo fTextoReciboCaixa(const DadosReciboCaixa& d)
{
    TextoRecibo r;
    const QString data = d.dData.toString(QStringLiteral("dd/MM/yyyy"));
    r.texto = QStringLiteral("Recebemos no dia ") + data + QStringLiteral(" da empresa ") + d.sCliente
              + QStringLiteral(", inscrita sob o CNPJ nº ") + d.sCNPJ + QStringLiteral(" o pagamento da quantia de ")
              + d.sValor + QStringLiteral(" (") + d.sExtenso + u')' + d.sMeio + QStringLiteral(" referente ao Exame ")
              + d.sTipoExame
              + (d.bComplementares ? QStringLiteral(" e aos exames complementares realizados")
                                   : QStringLiteral(" realizado"))
              + QStringLiteral(" que estão mencionados nesse recibo.");
    if (d.iCod_NF > 0)
        r.texto += QStringLiteral(" Conforme nota fiscal emitida, RPS Nº ") + QString::number(d.iCod_NF);
    // The phrase is trimmed so that its joining blanks are not part of the bold passage.
    r.negritos = {d.sMeio.trimmed(), data,    d.sCliente,        d.sCNPJ, d.sValor, d.sExtenso, QStringLiteral("Sede"),
                  d.sLocal,          d.sCNPJLocal, QStringLiteral("Exame ") + d.sTipoExame};
    // Drops the entries of absent data, such as a receipt without a place; null and empty strings
    // compare equal here.
    r.negritos.removeAll(QString());
    return r;
}

qint64 fValorReciboFechamento(const ReciboFechamento& r)
{
    // iTotal 10000 with iLiquido 9500 gives 9500; with iLiquido 0 it gives 10000.
    return r.iLiquido > 0 ? r.iLiquido : r.iTotal;
}

qint64 fImpostosReciboFechamento(const ReciboFechamento& r)
{
    if (!r.bNF)
        return 0;
    qint64 v = 0;
    if (!r.bDeducaoISS)
        v += r.iISS;
    if (!r.bDeducaoIR)
        v += r.iIR;
    if (!r.bDeducaoINSS)
        v += r.iINSS;
    // One flag governs PIS, Cofins and CSLL together.
    if (!r.bDeducaoPCC)
        v += r.iPIS + r.iCofins + r.iCSLL;
    return v;
}

TotaisFechamento fTotaisFechamento(const QList<ReciboFechamento>& recibos)
{
    TotaisFechamento t;
    // Shared by both sections, so the first row of a receipt decides its section and value and
    // later rows are ignored. Rows 16, 16 and 17, with 17 cancelled, count one issued and one
    // cancelled.
    QSet<int> vistos;
    for (const ReciboFechamento& r : recibos) {
        if (vistos.contains(r.iID_Recibo))
            continue;
        vistos.insert(r.iID_Recibo);
        TotalFechamento& s = r.iSituacao == 0 ? t.emitidos : t.cancelados;
        ++s.iQtde;
        s.iValor += fValorReciboFechamento(r);
    }
    return t;
}

} // namespace vemo::packs
