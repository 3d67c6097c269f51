#include "UNotaFiscal.h"

#include <QStringList>

namespace vemo::rules {

bool fPodeCancelarNF(int iSituacao, int iStatus, const QDate& dEmissao, const QDate& dTrabalho)
{
    if (iSituacao != 0)
        return false;
    if (iStatus < 2)
        return true;
    return dEmissao.isValid() && dTrabalho.isValid() && dEmissao.year() == dTrabalho.year()
           && dEmissao.month() == dTrabalho.month();
}

QString fComandoCancelaNF(const ComandoCancelaNF& c)
{
    const QStringList v = {QString::number(c.iEmpresa),
                           QString::number(c.iPedido),
                           QString::number(c.iNF),
                           c.sFatura,
                           c.dCancelamento.toString(QStringLiteral("dd/MM/yyyy")),
                           QString::number(c.iTipoPedido),
                           QString::number(c.iTipoFatura),
                           QString::number(c.iPosicao),
                           c.bCancelaVenda ? QStringLiteral("0") : QStringLiteral("1"),
                           QString::number(c.iUsuario)};
    return QStringLiteral("C") + v.join(u';') + u';';
}

std::optional<ComandoCancelaNF> fLeComandoCancelaNF(const QString& sTexto)
{
    if (!sTexto.startsWith(u'C') || !sTexto.endsWith(u';'))
        return std::nullopt;
    const QStringList v = sTexto.mid(1, sTexto.size() - 2).split(u';');
    if (v.size() != 10)
        return std::nullopt;
    bool ok = true;
    const auto inteiro = [&ok](const QString& s) {
        bool b = false;
        const int i = s.toInt(&b);
        ok = ok && b;
        return i;
    };
    ComandoCancelaNF c;
    c.iEmpresa = inteiro(v[0]);
    c.iPedido = inteiro(v[1]);
    c.iNF = inteiro(v[2]);
    c.sFatura = v[3];
    if (!c.sFatura.isEmpty())
        inteiro(c.sFatura);
    c.dCancelamento = QDate::fromString(v[4], QStringLiteral("dd/MM/yyyy"));
    c.iTipoPedido = inteiro(v[5]);
    c.iTipoFatura = inteiro(v[6]);
    c.iPosicao = inteiro(v[7]);
    if (v[8] != QStringLiteral("0") && v[8] != QStringLiteral("1"))
        return std::nullopt;
    c.bCancelaVenda = v[8] == QStringLiteral("0");
    c.iUsuario = inteiro(v[9]);
    if (!ok || !c.dCancelamento.isValid())
        return std::nullopt;
    return c;
}

} // namespace vemo::rules
