#include "UPedidosRegras.h"

#include "core/rules/UPedidos.h"
#include "platform/data/Format.h"

#include <QtMath>

namespace vemo::orders {

DecisaoDesconto fDecideDesconto(const DescontoItem& desconto, int Com_Vendedor, const LimitesDesconto& vendedor,
                                const LimitesDesconto& produto)
{
    DecisaoDesconto r;
    const LimitesDesconto* limite = fLimiteDesconto(desconto, Com_Vendedor, vendedor, produto);
    if (!limite)
        return r;
    if (fAcimaDoLimite(desconto, *limite)) {
        r.recusado = true;
        return r;
    }
    if (limite->Pct_AbatComissao > 0)
        r.aviso = QStringLiteral("Devido o desconto, sua comissão terá um abatimento de %1%.")
                      .arg(formatFloat(QStringLiteral("#,##0.00"), limite->Pct_AbatComissao));
    return r;
}

DescontoPacote pDescontoPacote(double T, double L)
{
    if (T >= L || L <= 0)
        return {QStringLiteral("0,00%"), QStringLiteral("0")};
    return {formatFloat(QStringLiteral("#,##0.00"), (L - T) / L * 100) + u'%', fMoeda(L - T)};
}

bool fSomenteLeitura(int iSituacao, int iStatus, int iTipo_Fatura, bool bDireitoAlterar, int iID_Vendedor,
                     int iID_Usuario, int iTipo_Usuario, int iID_GerenteCml)
{
    return fPedidoFechado(iSituacao, iStatus, iTipo_Fatura) || !bDireitoAlterar
        || fOutroVendedor(iID_Vendedor, iID_Usuario, iTipo_Usuario, iID_GerenteCml);
}

QString fPerguntaCancelamento(int iTipo_Pedido, int iOrig_Registro, const QList<int>& outrosPedidos, int iStatus)
{
    if ((iTipo_Pedido != 1 || iOrig_Registro != 1) && iStatus > 1)
        return QStringLiteral("Pedido já faturado. Caso prossiga, será cancelada a sua cobrança: as parcelas em aberto do "
                              "seu título e as notas fiscais das parcelas já faturadas. Deseja realmente cancelar este "
                              "pedido?");
    if (iTipo_Pedido != 1 || iOrig_Registro != 1)
        return QStringLiteral("Deseja realmente cancelar este pedido?");
    const QString inicio = QStringLiteral("Pedido gerado pelo faturamento de contrato. Caso prossiga, será cancelada toda a cobrança.");
    if (outrosPedidos.isEmpty())
        return inicio + QStringLiteral("  Deseja realmente cancelar esta cobrança?");
    QString t = inicio + QStringLiteral(" Segue a relação de pedidos que serão cancelados: \r");
    for (int n : outrosPedidos)
        t += QStringLiteral("nº %1\r").arg(n, 7, 10, QLatin1Char('0'));
    return t + QStringLiteral("Deseja realmente cancelar esta cobrança?");
}

QString fMsgProdutoSemPreco(const QString& sDescricao)
{
    return QStringLiteral("O produto \"%1\" não tem preço na tabela de preços deste orçamento e não foi incluído, nem "
                          "os escolhidos depois dele. Cadastre o preço do produto na tabela de preços e inclua-o de "
                          "novo.")
        .arg(sDescricao);
}

QString fComandoItens(bool bFaturamento, const QString& sComandoPacote)
{
    return bFaturamento ? QStringLiteral("F") + sComandoPacote : sComandoPacote;
}

QString fMoeda(double d)
{
    return QStringLiteral("R$ ") + formatFloat(QStringLiteral("#,##0.00"), d);
}

QString fDecimalComando(double d)
{
    return QString::number(qRound64(d * 100) / 100.0, 'f', 2).replace(u'.', u',');
}

QString fComandoAprovacao(int iID_Cliente, int iCliente)
{
    return QStringLiteral("A%1;%2;").arg(iID_Cliente).arg(iCliente == 1 ? 1 : 0);
}

QString fComandoPacote(int iID_Empresa, int iID_Pedido, int iID_Item, double dAntes, double dDepois)
{
    return QStringLiteral("A%1;%2;%3;%4;%5;")
        .arg(iID_Empresa)
        .arg(iID_Pedido)
        .arg(iID_Item)
        .arg(fDecimalComando(dAntes), fDecimalComando(dDepois));
}

} // namespace vemo::orders
