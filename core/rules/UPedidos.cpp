#include "UPedidos.h"

namespace vemo {

QString fValidaPedido(const DadosPedido& p, const QDate& dHoje)
{
    if (p.Tipo_Pedido == 1 && p.Orig_Registro == 1)
        return {};
    if (!p.temLocal)
        return QStringLiteral("É obrigatório o preenchimento do local da prestação do serviço.");
    if (p.ID_CondPgto < 1)
        return QStringLiteral("É obrigatório o preenchimento da condição de pagamento.");
    if (!p.Dta_Aprovacao.isValid())
        return QStringLiteral("É obrigatório o preenchimento da data da aprovação.");
    if (p.Dta_Aprovacao > dHoje)
        return QStringLiteral("A data da aprovação não pode ser maior que a data do sistema.");
    return {};
}

bool fPedidoFechado(int iSituacao, int iStatus, int iTipo_Fatura)
{
    return iSituacao == 1 || (iStatus > 2 && iTipo_Fatura > 0);
}

bool fOutroVendedor(int iID_Vendedor, int iID_Usuario, int iTipo_Usuario, int iID_GerenteCml)
{
    return iID_Vendedor > 0 && iID_Vendedor != iID_Usuario && iTipo_Usuario != 1 && iID_Usuario != iID_GerenteCml;
}

} // namespace vemo
