#include "UPedidos.h"

#include <QtMath>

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

DescontoItem pCalcDescontoPed(double Vlr_Venda, double Vlr_Unitario, int Qtde)
{
    DescontoItem d;
    if (Vlr_Venda <= 0 || Qtde <= 0)
        return d;
    if (Vlr_Venda > Vlr_Unitario) {
        d.Vlr_DescontoCalc = (Vlr_Venda - Vlr_Unitario) * Qtde;
        d.Pct_DescontoCalc = d.Vlr_DescontoCalc / (Qtde * Vlr_Venda) * 100;
        d.Lucratividade = 1;
    } else if (Vlr_Venda < Vlr_Unitario) {
        d.Vlr_DescontoCalc = (Vlr_Unitario - Vlr_Venda) * Qtde;
        d.Pct_DescontoCalc = d.Vlr_DescontoCalc / (Qtde * Vlr_Unitario) * 100;
        d.Lucratividade = 2;
    }
    return d;
}

const LimitesDesconto* fLimiteDesconto(const DescontoItem& desconto, int Com_Vendedor, const LimitesDesconto& vendedor,
                                       const LimitesDesconto& produto)
{
    if (desconto.Lucratividade != 1 || desconto.Pct_DescontoCalc <= 0)
        return nullptr;
    if (Com_Vendedor == 2 && produto.Pct_MaxDesconto > 0)
        return &produto;
    if (vendedor.Pct_MaxDesconto > 0)
        return &vendedor;
    return nullptr;
}

bool fAcimaDoLimite(const DescontoItem& desconto, const LimitesDesconto& limite)
{
    return qRound64(desconto.Pct_DescontoCalc * 100) > qRound64(limite.Pct_MaxDesconto * 100);
}

} // namespace vemo
