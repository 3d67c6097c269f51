#include "UPedidosImpressaoRegras.h"

#include "core/rules/UValores.h"
#include "platform/data/Format.h"

namespace vemo::packs {

namespace {

QString numero2(double v)
{
    return formatFloat(QStringLiteral("#,##0.00"), fArredondar(v, 2));
}

} // namespace

QString fTituloPedido(int iStatus)
{
    if (iStatus == 0)
        return QStringLiteral("ORÇAMENTO / PROPOSTA COMERCIAL");
    if (iStatus == 3)
        return QStringLiteral("PEDIDO DE VENDA - FATURADO");
    return iStatus > 0 ? QStringLiteral("PEDIDO DE VENDA") : QString();
}

QString fLegendaTipoValor(int iTipoPedido, int iTipoValor, bool bTemCondPgto)
{
    if (iTipoPedido == 0) {
        switch (iTipoValor) {
        case 1:
            return QStringLiteral("Valor Fechado");
        case 2:
            return bTemCondPgto ? QStringLiteral("Per Capta") : QStringLiteral("Per Capta Mensal");
        case 3:
            return QStringLiteral("Anual");
        case 4:
            return bTemCondPgto ? QStringLiteral("Atendimento") : QStringLiteral("Por Atendimento");
        case 5:
            return QStringLiteral("Pacote");
        default:
            break;
        }
    }
    return QStringLiteral("Valor Unitário");
}

QString fTextoFaturamento(int iTipoPedido)
{
    switch (iTipoPedido) {
    case 0:
        return QStringLiteral("Base de Contrato");
    case 1:
        return QStringLiteral("Cobrança de Contrato");
    case 2:
        return QStringLiteral("Faturamento do Pedido de Venda");
    case 3:
        return QStringLiteral("Faturamento do Pedido Vinculado ao Contrato");
    default:
        return {};
    }
}

bool fMostraDescontoLinha(int iExibeDesconto, double dDesconto, int iTipoPedido, int iTipoValor)
{
    return iExibeDesconto != 0 && iExibeDesconto != 2 && dDesconto > 0 && !(iTipoPedido == 0 && iTipoValor == 2);
}

bool fValorPacoteVisivel(int iExibeDesconto)
{
    return iExibeDesconto == 1 || iExibeDesconto == 3;
}

bool fMostraTotalDesconto(int iExibeDesconto)
{
    return iExibeDesconto >= 2;
}

QString fPercentualDesconto(double dVlrVenda, double dVlrUnitario)
{
    const double desconto = dVlrVenda - dVlrUnitario;
    if (desconto <= 0 || dVlrVenda <= 0)
        return QStringLiteral("0,00%");
    return numero2(desconto * 100 / dVlrVenda) + QStringLiteral(" %");
}

QList<double> fValoresParcelas(double dTotal, const QList<double>& Percentuais)
{
    QList<double> valores;
    double soma = 0;
    for (int i = 0; i < Percentuais.size(); ++i) {
        if (i == Percentuais.size() - 1) {
            valores << fArredondar(dTotal - soma, 2);
        } else {
            const double v = fArredondar(Percentuais[i] * dTotal / 100, 2);
            soma += v;
            valores << v;
        }
    }
    return valores;
}

QString fTextoParcela(int iNumero, const QString& sDias, double dPercentual, double dValor)
{
    const QString dias = sDias == QStringLiteral("No Ato") ? QStringLiteral("No Ato - ") : sDias + QStringLiteral(" dias - ");
    return QString::number(iNumero) + QStringLiteral("ª - ") + dias + numero2(dPercentual) + QStringLiteral("% - R$")
           + numero2(dValor);
}

QString fArquivoPedido(int iStatus, qint64 iID_Empresa, qint64 iID_Pedido)
{
    return (iStatus != 0 ? QStringLiteral("Pedido_") : QStringLiteral("Orcamento_")) + QString::number(iID_Empresa)
           + u'_' + QString::number(iID_Pedido) + QStringLiteral(".pdf");
}

QString fTextoRenova(int iRenova)
{
    switch (iRenova) {
    case 0:
        return QStringLiteral("NA");
    case 1:
        return QStringLiteral("Sim, Sugest.");
    case 2:
        return QStringLiteral("Sim, Obrig.");
    default:
        return {};
    }
}

QString fMascaraFoneOS(const QString& sFone)
{
    return sFone.size() == 10 ? QStringLiteral("(99) 9999-9999;0;_") : QStringLiteral("(99) 99999-9999;0;_");
}

QString fArquivoOS(qint64 iID_Empresa, qint64 iID_OS)
{
    return QStringLiteral("OS_") + QString::number(iID_Empresa) + u'_' + QString::number(iID_OS) + QStringLiteral(".pdf");
}

QString fTextoDataEntrega(const QString& sData)
{
    return QStringLiteral("Data de Entrega: ") + (sData.isEmpty() ? QStringLiteral("_______/_______/___________") : sData);
}

} // namespace vemo::packs
