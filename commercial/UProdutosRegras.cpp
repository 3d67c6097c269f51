#include "UProdutosRegras.h"

#include "commercial/UPedidosRegras.h"

namespace vemo {

PaginasPreco fPaginasPreco(int iTipo_Valor, bool bConsultaTabelas)
{
    const bool grauRisco = iTipo_Valor != 0;
    return {grauRisco, bConsultaTabelas && !grauRisco, bConsultaTabelas && grauRisco};
}

QString fDscAplicacao(int iAplicacao)
{
    switch (iAplicacao) {
    case 1:
        return QStringLiteral("Recomendação");
    case 2:
        return QStringLiteral("Obrigatório");
    default:
        return QStringLiteral("Não Aplicável");
    }
}

DescontoItem fDescontoItemPacote(double dVlr_Venda, double dVlr_Unitario, int iQtde)
{
    const DescontoItem d = pCalcDescontoPed(dVlr_Venda, dVlr_Unitario, iQtde);
    return d.Lucratividade == 1 ? d : DescontoItem{};
}

QString fComandoItensPacote(int iID_Empresa, int iID_Pacote, double dTotal)
{
    return QStringLiteral("A%1;%2;%3;").arg(iID_Empresa).arg(iID_Pacote).arg(orders::fDecimalComando(dTotal));
}

bool fItemPacoteValido(int iQtde, double dVlr_Unitario)
{
    return iQtde > 0 && dVlr_Unitario > 0;
}

QString fMsgItemPacoteInvalido()
{
    return QStringLiteral("Obrigatório o preenchimento da quantidade e valor unitário do item.");
}

QString fMsgSemValorVenda(const QString& sDescricao)
{
    return QStringLiteral("Produto \"") + sDescricao + QStringLiteral("\" sem valor de venda.");
}

} // namespace vemo
