#include "RegrasTitulos.h"

#include "server/core/DbErrors.h"

#include <QRegularExpression>
#include <QStringList>

namespace vemo::server {

namespace {

[[noreturn]] void recusaComando(const QString& sQual, const QString& sMotivo)
{
    raiseUserMessage(QStringLiteral("Comando %1 recusado: %2").arg(sQual, sMotivo));
}

// The values of a command after its letters: each one ends with ";".
QStringList valoresComando(const QString& sTexto, int iLetras, int iQtde, const QString& sQual)
{
    const QString corpo = sTexto.mid(iLetras);
    if (!corpo.endsWith(u';'))
        recusaComando(sQual, QStringLiteral("formato inválido."));
    QStringList v = corpo.chopped(1).split(u';');
    if (v.size() != iQtde)
        recusaComando(sQual, QStringLiteral("esperados %1 valores, recebidos %2.").arg(iQtde).arg(v.size()));
    return v;
}

int inteiroComando(const QString& s, const QString& sQual, const char* sCampo, int iMin, int iMax)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,10}$"));
    bool ok = digitos.match(s).hasMatch();
    const qint64 n = ok ? s.toLongLong() : 0;
    if (!ok || n < iMin || n > iMax)
        recusaComando(sQual, QStringLiteral("%1 \"%2\" inválido.").arg(QLatin1String(sCampo), s));
    return int(n);
}

std::optional<int> opcionalComando(const QString& s, const QString& sQual, const char* sCampo, int iMin, int iMax)
{
    if (s.isEmpty())
        return std::nullopt;
    return inteiroComando(s, sQual, sCampo, iMin, iMax);
}

QDate dataComando(const QString& s, const QString& sQual)
{
    static const QRegularExpression forma(QStringLiteral("^([0-9]{2})/([0-9]{2})/([0-9]{4})$"));
    const QRegularExpressionMatch m = forma.match(s);
    const QDate d = m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()) : QDate();
    if (!d.isValid())
        recusaComando(sQual, QStringLiteral("data \"%1\" inválida (esperado dd/mm/aaaa).").arg(s));
    return d;
}

Currency valorComando(const QString& s, const QString& sQual)
{
    static const QRegularExpression forma(QStringLiteral("^-?[0-9]{1,11}(,[0-9]{1,2})?$"));
    const std::optional<Currency> v = forma.match(s).hasMatch() ? Currency::parse(s) : std::nullopt;
    if (!v)
        recusaComando(sQual, QStringLiteral("valor \"%1\" inválido (esperado 1234,56).").arg(s));
    return *v;
}

} // namespace

ComandoI1 fLeComandoI1(const QString& sOwnerData)
{
    const QString qual = QStringLiteral("do título");
    if (!sOwnerData.startsWith(QStringLiteral("I1")) && !sOwnerData.startsWith(QStringLiteral("I0")))
        recusaComando(qual, QStringLiteral("formato inválido."));
    const QStringList v = valoresComando(sOwnerData, 2, 12, qual);
    ComandoI1 c;
    c.iTipo = sOwnerData.at(1) == u'1' ? 1 : 0;
    // A payable has no collection wallet nor document species.
    if (c.iTipo == 0 && (!v[8].isEmpty() || !v[9].isEmpty()))
        recusaComando(qual, QStringLiteral("um título a pagar não leva carteira nem espécie."));
    c.iTitulo = inteiroComando(v[0], qual, "título", 1, 2147483647);
    c.dEmissao = dataComando(v[1], qual);
    c.vTitulo = valorComando(v[2], qual);
    if (c.vTitulo <= Currency())
        recusaComando(qual, QStringLiteral("o valor do título deve ser maior que zero."));
    c.iParcelas = inteiroComando(v[3], qual, "número de parcelas", 1, 255);
    c.iDiasPrimeira = inteiroComando(v[4], qual, "dias para o vencimento", 1, 3660);
    if (v[5] != QStringLiteral("0") && v[5] != QStringLiteral("1"))
        recusaComando(qual, QStringLiteral("indicador de dia fixo \"%1\" inválido.").arg(v[5]));
    c.bDiaFixo = v[5] == QStringLiteral("0") && c.iParcelas > 1;
    if (!c.bDiaFixo && c.iParcelas > 1)
        c.iIntervalo = inteiroComando(v[6], qual, "intervalo de dias", 1, 3660);
    c.iConta = inteiroComando(v[7], qual, "conta", 1, 32767);
    c.iCarteira = opcionalComando(v[8], qual, "carteira", 1, 32767);
    c.iEspecie = opcionalComando(v[9], qual, "espécie", 1, 31);
    c.iDiaNaoUtil = inteiroComando(v[10], qual, "dia não útil", 0, 2);
    inteiroComando(v[11], qual, "usuário", 0, 2147483647);
    return c;
}

std::optional<ComandoBaixa> fLeComandoBaixa(const QString& sOwnerData)
{
    if (!sOwnerData.startsWith(u'B') && !sOwnerData.startsWith(u'E'))
        return std::nullopt;
    const QString qual = QStringLiteral("da baixa");
    ComandoBaixa c;
    c.cOperacao = sOwnerData.at(0);
    if (c.cOperacao == u'B') {
        const QStringList v = valoresComando(sOwnerData, 1, 13, qual);
        c.bPagar = v[9] == QStringLiteral("0") && v[10] == QStringLiteral("-");
        if (!c.bPagar && (v[9] != QStringLiteral("1") || v[10] != QStringLiteral("+")))
            recusaComando(qual, QStringLiteral("formato inválido."));
        c.iTitulo = inteiroComando(v[0], qual, "título", 1, 2147483647);
        c.iParcela = inteiroComando(v[1], qual, "parcela", 1, 255);
        c.iConta = inteiroComando(v[2], qual, "conta", 1, 32767);
        c.iCarteira = opcionalComando(v[3], qual, "carteira", 1, 32767);
        c.iEspecie = opcionalComando(v[4], qual, "espécie", 1, 31);
        c.vLiquido = valorComando(v[5], qual);
        c.vDesconto = valorComando(v[6], qual);
        c.vOperacao = valorComando(v[7], qual);
        c.dBaixa = dataComando(v[8], qual);
        c.iCheque = opcionalComando(v[11], qual, "cheque", 1, 2147483647);
        inteiroComando(v[12], qual, "usuário", 0, 2147483647);
    } else {
        const QStringList v = valoresComando(sOwnerData, 1, 8, qual);
        c.bPagar = v[5] == QStringLiteral("0") && v[6] == QStringLiteral("+");
        if (!c.bPagar && (v[5] != QStringLiteral("0") || v[6] != QStringLiteral("-")))
            recusaComando(qual, QStringLiteral("formato inválido."));
        c.iTitulo = inteiroComando(v[0], qual, "título", 1, 2147483647);
        c.iParcela = inteiroComando(v[1], qual, "parcela", 1, 255);
        c.iConta = inteiroComando(v[2], qual, "conta", 1, 32767);
        c.vOperacao = valorComando(v[3], qual);
        c.dBaixa = dataComando(v[4], qual);
        c.iCheque = opcionalComando(v[7], qual, "cheque", 1, 2147483647);
    }
    if (c.vOperacao <= Currency())
        recusaComando(qual, c.bPagar ? QStringLiteral("o valor pago deve ser maior que zero.")
                                     : QStringLiteral("o valor recebido deve ser maior que zero."));
    return c;
}

std::optional<ComandoMovimento> fLeComandoMovimento(const QString& sOwnerData)
{
    static const QRegularExpression codigo(QStringLiteral("^[IE][23]"));
    if (!codigo.match(sOwnerData).hasMatch())
        return std::nullopt;
    const QString qual = QStringLiteral("do movimento");
    ComandoMovimento c;
    c.cOperacao = sOwnerData.at(0);
    c.iTipo = sOwnerData.at(1).digitValue();
    const bool inclui = c.cOperacao == u'I';
    QStringList v;
    if (c.iTipo == 2) {
        v = valoresComando(sOwnerData, 2, inclui ? 6 : 5, qual);
        if (v[4] != QStringLiteral("+") && v[4] != QStringLiteral("-"))
            recusaComando(qual, QStringLiteral("sinal \"%1\" inválido.").arg(v[4]));
        c.cSinal = v[4].at(0);
        if (inclui)
            inteiroComando(v[5], qual, "usuário", 0, 2147483647);
    } else if (inclui) {
        // The observation is the last value and may be missing; it cannot
        // hold ";" (the form sends ":" in its place).
        const QString corpo = sOwnerData.mid(2);
        if (corpo.count(u';') == 9)
            v = valoresComando(sOwnerData, 2, 9, qual);
        else
            v = valoresComando(sOwnerData, 2, 8, qual);
        inteiroComando(v[4], qual, "usuário", 0, 2147483647);
        c.iCorrentista = inteiroComando(v[5], qual, "correntista", 1, 2147483647);
        c.iTituloCredito = inteiroComando(v[6], qual, "título de crédito", 1, 2147483647);
        c.iContaCredito = inteiroComando(v[7], qual, "conta de crédito", 1, 32767);
        c.sObs = v.value(8);
    } else {
        v = valoresComando(sOwnerData, 2, 6, qual);
        c.iTituloCredito = inteiroComando(v[4], qual, "título de crédito", 1, 2147483647);
        c.iContaCredito = inteiroComando(v[5], qual, "conta de crédito", 1, 32767);
    }
    c.iTitulo = inteiroComando(v[0], qual, "título", 1, 2147483647);
    c.vValor = valorComando(v[1], qual);
    c.iConta = inteiroComando(v[2], qual, "conta", 1, 32767);
    c.dData = dataComando(v[3], qual);
    if (c.vValor <= Currency())
        recusaComando(qual, QStringLiteral("o valor deve ser maior que zero."));
    if (c.iTipo == 3 && c.iTituloCredito == c.iTitulo)
        recusaComando(qual, QStringLiteral("as duas pontas da transferência têm o mesmo título."));
    if (c.iTipo == 3 && c.iContaCredito == c.iConta)
        recusaComando(qual, QStringLiteral("a conta de crédito é a conta de débito."));
    return c;
}

QList<ParcelaPlano> fPlanoParcelas(const ComandoI1& c)
{
    QList<ParcelaPlano> plano;
    const Currency parte = (c.vTitulo / c.iParcelas).rounded(2);
    const QDate primeira = c.dEmissao.addDays(c.iDiasPrimeira);
    for (int i = 0; i < c.iParcelas; ++i) {
        ParcelaPlano p;
        p.iParcela = i + 1;
        QDate venc;
        if (c.bDiaFixo) {
            // addMonths already falls on the month's last day when it lacks the day.
            venc = primeira.addMonths(i);
        } else {
            venc = primeira.addDays(qint64(i) * c.iIntervalo);
        }
        p.dVencimento = fAjustaDiaUtil(venc, c.iDiaNaoUtil);
        p.vParcela = i + 1 < c.iParcelas ? parte : c.vTitulo - parte * qint64(c.iParcelas - 1);
        if (p.vParcela <= Currency())
            recusaComando(QStringLiteral("do título"),
                   QStringLiteral("o valor %1 não se divide em %2 parcelas.").arg(c.vTitulo.toString()).arg(c.iParcelas));
        plano.append(p);
    }
    return plano;
}

} // namespace vemo::server
