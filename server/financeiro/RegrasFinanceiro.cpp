#include "RegrasFinanceiro.h"

#include "server/core/DbErrors.h"

#include <QRegularExpression>

namespace vemo::server {

std::optional<ComandoContaNova> fLeComandoContaNova(const QString& sOwnerData)
{
    if (sOwnerData.isEmpty())
        return std::nullopt;
    static const QRegularExpression forma(
        QStringLiteral("^I([0-9]{1,5});([0-9]{2})/([0-9]{2})/([0-9]{4});(-?[0-9]{1,13}(?:,[0-9]{1,2})?);$"));
    const QRegularExpressionMatch m = forma.match(sOwnerData);
    const auto recusa = [](const QString& motivo) {
        raiseUserMessage(QStringLiteral("Comando da conta bancária recusado: %1").arg(motivo));
    };
    if (!m.hasMatch())
        recusa(QStringLiteral("formato inválido (esperado I<conta>;dd/mm/aaaa;valor;)."));
    ComandoContaNova c;
    c.iConta = m.captured(1).toInt();
    c.dSaldo = QDate(m.captured(4).toInt(), m.captured(3).toInt(), m.captured(2).toInt());
    if (c.iConta <= 0 || c.iConta > 32767)
        recusa(QStringLiteral("conta %1 inválida.").arg(m.captured(1)));
    if (!c.dSaldo.isValid())
        recusa(QStringLiteral("data %1/%2/%3 inválida.").arg(m.captured(2), m.captured(3), m.captured(4)));
    const std::optional<Currency> valor = Currency::parse(m.captured(5));
    if (!valor)
        recusa(QStringLiteral("valor %1 inválido.").arg(m.captured(5)));
    c.vSaldo = *valor;
    return c;
}

int fDigitosNivelPlano(int iNivel)
{
    switch (iNivel) {
    case 1:
        return 2;
    case 2:
        return 4;
    case 3:
        return 7;
    default:
        return 0;
    }
}

std::optional<ComandoPlanoContas> fLeComandoPlanoContas(const QString& sOwnerData)
{
    if (sOwnerData.isEmpty())
        return std::nullopt;
    static const QRegularExpression recodifica(QStringLiteral("^A([12]);([0-9]{2,4});([0-9]{2,4});$"));
    static const QRegularExpression exclui(QStringLiteral("^E([12]);([0-9]{2,4});$"));
    static const QRegularExpression novo(QStringLiteral("^N([123]);([0-9]{0,4});$"));
    const auto recusa = [](const QString& motivo) {
        raiseUserMessage(QStringLiteral("Comando do plano de contas recusado: %1").arg(motivo));
    };
    ComandoPlanoContas c;
    if (const QRegularExpressionMatch m = recodifica.match(sOwnerData); m.hasMatch()) {
        c.cOperacao = u'A';
        c.iNivel = m.captured(1).toInt();
        c.sCodigo = m.captured(2);
        c.sNovo = m.captured(3);
    } else if (const QRegularExpressionMatch e = exclui.match(sOwnerData); e.hasMatch()) {
        c.cOperacao = u'E';
        c.iNivel = e.captured(1).toInt();
        c.sCodigo = e.captured(2);
    } else if (const QRegularExpressionMatch n = novo.match(sOwnerData); n.hasMatch()) {
        c.cOperacao = u'N';
        c.iNivel = n.captured(1).toInt();
        c.sCodigo = n.captured(2);
        if (c.sCodigo.size() != fDigitosNivelPlano(c.iNivel - 1))
            recusa(QStringLiteral("o código acima do nível %1 tem %2 dígitos.").arg(c.iNivel).arg(fDigitosNivelPlano(c.iNivel - 1)));
        return c;
    } else {
        recusa(QStringLiteral("formato inválido."));
    }
    const int digitos = fDigitosNivelPlano(c.iNivel);
    if (c.sCodigo.size() != digitos || (c.cOperacao == u'A' && c.sNovo.size() != digitos))
        recusa(QStringLiteral("o código de nível %1 tem %2 dígitos.").arg(c.iNivel).arg(digitos));
    if (c.cOperacao == u'A' && c.sNovo == c.sCodigo)
        recusa(QStringLiteral("o código novo é igual ao atual."));
    return c;
}

bool fTotalParcelasCompleto(Currency vTotal)
{
    return vTotal.rounded(2) == Currency::fromInt(100);
}

} // namespace vemo::server
