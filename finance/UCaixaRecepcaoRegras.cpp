/*
 * Holds the cash desk's rules as plain functions over values, with no data set, window or server
 * call, so they can be used alone. A payment is checked by fValidaPgtoCaixa and then written as
 * text by fTextoPgtoCaixa. Money is handled in whole cents from fCentavos on, which keeps sums and
 * formatting exact.
 */
#include "UCaixaRecepcaoRegras.h"

#include "core/rules/UTextos.h"

namespace vemo::finance {

QString fTipoExameCaixa(int iTipo_Exame)
{
    switch (iTipo_Exame) {
    case 2: return QStringLiteral("Admissional");
    case 3: return QStringLiteral("Periódico");
    case 4: return QStringLiteral("Ret. Trabalho");
    case 5: return QStringLiteral("Mud. Função");
    case 6: return QStringLiteral("Demissional");
    case 7: return QStringLiteral("Consulta Médica");
    case 8: return QStringLiteral("Complemetares");
    default: return QString();
    }
}

QString fTipoPgtoCaixa(int iTipo_Pgto)
{
    static const QStringList textos = {QStringLiteral("Dinheiro"), QStringLiteral("Boleto"), QStringLiteral("Cartão"),
                                       QStringLiteral("Cheque")};
    // value() gives an empty text for a code outside 0 to 3 instead of failing.
    return textos.value(iTipo_Pgto);
}

// The position is the code less 1, so a new brand belongs at the end; inserting one earlier would
// shift the codes after it.
QStringList fBandeirasCartao()
{
    return {QStringLiteral("Visa"),      QStringLiteral("MasterCard"), QStringLiteral("American Express"),
            QStringLiteral("Diners Club"), QStringLiteral("Hipercard"), QStringLiteral("Elo"),
            QStringLiteral("Aura"),      QStringLiteral("Sorocred"),   QStringLiteral("Cartão BNDES")};
}

QStringList fOperacoesCartao()
{
    return {QStringLiteral("Crédito"), QStringLiteral("Débito")};
}

// Reports the first problem only; kinds other than card and cheque need nothing more. For
// instalments " 3 " passes, while "0", "2x" and an empty text are refused.
std::optional<ErroPgtoCaixa> fValidaPgtoCaixa(const PgtoCaixa& p)
{
    if (p.iTipo_Pgto == tpCartao) {
        bool ok = false;
        const int parcelas = p.sParcelas.trimmed().toInt(&ok);
        if (!ok || parcelas < 1)
            return ErroPgtoCaixa{QStringLiteral("É obrigatório o preenchimento do número de parcelas."),
                                 QStringLiteral("DBEdCartao_Parcelas")};
        if (p.sAutorizacao.trimmed().isEmpty())
            return ErroPgtoCaixa{QStringLiteral("É obrigatório o preenchimento do número da autorização."),
                                 QStringLiteral("DBEdCartao_Aut")};
    } else if (p.iTipo_Pgto == tpCheque) {
        if (p.sBanco.trimmed().isEmpty())
            return ErroPgtoCaixa{QStringLiteral("É obrigatório o preenchimento do código do banco."),
                                 QStringLiteral("DBEdCheq_Banco")};
        if (p.sCheque.trimmed().isEmpty())
            return ErroPgtoCaixa{QStringLiteral("É obrigatório o preenchimento do número do cheque."),
                                 QStringLiteral("DBEdCheq_Numero")};
    }
    return std::nullopt;
}

// Brand 6, operation 1, one instalment and authorization A77 give "6;1;1;A77;". Other kinds give
// an empty text.
QString fTextoPgtoCaixa(const PgtoCaixa& p)
{
    const QString sep = QStringLiteral(";");
    if (p.iTipo_Pgto == tpCartao)
        return QString::number(p.iBandeira) + sep + QString::number(p.iOperacao) + sep + p.sParcelas.trimmed() + sep
               + p.sAutorizacao.trimmed() + sep;
    if (p.iTipo_Pgto == tpCheque)
        return p.sBanco.trimmed() + sep + p.sCheque.trimmed() + sep;
    return QString();
}

qint64 fCentavos(Currency v)
{
    const qint64 raw = v.raw();
    const qint64 passo = Currency::Scale / 100;
    // Rounds halves away from zero, alike for both signs. With a Scale of 10000 the step is 100:
    // raw 12350 gives 124 and -12350 gives -124.
    return raw >= 0 ? (raw + passo / 2) / passo : -((-raw + passo / 2) / passo);
}

QString fValorPgtoCaixa(Currency v)
{
    const qint64 c = fCentavos(v);
    const qint64 a = c < 0 ? -c : c;
    // The sign is written apart because -5 / 100 is 0 and would lose it: -5 cents give "-0.05".
    return (c < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + u'.'
           + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

QString fMoedaCaixa(qint64 iCentavos)
{
    const qint64 a = iCentavos < 0 ? -iCentavos : iCentavos;
    QString inteiro = QString::number(a / 100);
    // Puts in dots from the right; i > 0 avoids a leading one. 123456789 cents give "R$
    // 1.234.567,89".
    for (int i = inteiro.size() - 3; i > 0; i -= 3)
        inteiro.insert(i, u'.');
    return (iCentavos < 0 ? QStringLiteral("-R$ ") : QStringLiteral("R$ ")) + inteiro + u','
           + QStringLiteral("%1").arg(a % 100, 2, 10, QLatin1Char('0'));
}

// Cancelled receipts count as issued too, so total equals issued less cancelled. Receipts of 1000
// and a cancelled 500 give 1500, 500 and 1000.
ResumoCaixa fResumoCaixa(const QList<ReciboDia>& recibos)
{
    ResumoCaixa r;
    for (const ReciboDia& d : recibos) {
        ++r.iQtdEmitidos;
        r.iVlrEmitidos += d.iCentavos;
        if (d.iSituacao != 0) {
            ++r.iQtdCancelados;
            r.iVlrCancelados += d.iCentavos;
        } else {
            ++r.iQtdTotal;
            r.iVlrTotal += d.iCentavos;
        }
    }
    return r;
}

// Updates the summary without recounting; issued stays the same. Call it once per receipt, and
// only for one still counted in the total.
void pCancelaNoResumo(ResumoCaixa& r, qint64 iCentavos)
{
    ++r.iQtdCancelados;
    r.iVlrCancelados += iCentavos;
    --r.iQtdTotal;
    r.iVlrTotal -= iCentavos;
}

QChar fTeclaPesquisaCaixa(int iCampo, QChar cTecla)
{
    if (iCampo == 0)
        pPontoDecimal(cTecla);
    return cTecla;
}

// Cuts at the comma without rounding: "120,50" gives 120. An empty or non-numeric text gives no
// number, which differs from 0.
std::optional<qint64> fNumeroPesquisaCaixa(const QString& sTexto)
{
    bool ok = false;
    const qint64 n = sTexto.section(u',', 0, 0).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

} // namespace vemo::finance
