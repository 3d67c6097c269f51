#pragma once
// rpt_orders: a quote ("ORÇAMENTO / PROPOSTA COMERCIAL") or a sales order of
// the provider company: letterhead of print layout 3 with the seller, the
// client and the place of service, the contact, one block per item
// (heading, line, commercial description, observation, subtotal), the
// payment condition's instalments three a line, the observation and the
// approval block. Parameter string: ID_Empresa;ID_Pedido; (read as whole
// numbers and bound). The launcher's mode 2 prepares and previews; mode 4
// (FormShow) exports the PDF and has the server mail it.

#include "packages/support/UQR_Documento.h"

#include "UDocumentoComercial.h"

namespace vemo {
class Band;
class ClientDataSet;
class GroupBand;
class Report;
class ReportLabel;
class ReportControl;
class ReportMemo;
class ReportShape;
class SubDetailBand;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_Pedidos : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_Pedidos();

    Report* QuickRep1;
    ClientDataSet* CdsPedido;
    ClientDataSet* CdsItensPedido;
    ClientDataSet* CdsCondicoesPgto;
    ClientDataSet* CdsEmpresa;

    // Title band.
    Band* DetailBand1;
    ReportLabel* QRLbTitulo;
    ReportLabel* QRLbVendedor;
    ReportLabel* QRLbCapOrcamento;
    ReportLabel* QRLbNroPedido;
    ReportShape* QRShpNroPedido;
    ReportLabel* QRLbDta_Cad;
    ReportLabel* QRLbCapData;
    ReportLabel* QRLbData;
    ReportShape* QRShpData;
    ReportLabel* QRLbCapPedCompra;
    ReportLabel* QRLbPedCompra;
    ReportShape* QRShpPedCompra;
    RotulosCliente Cliente;

    // Items.
    SubDetailBand* QRSubDetailItensPedido;
    GroupBand* QRGroupTipoValor;
    GroupBand* QRGroupItensPedido;
    ReportLabel* QRLbCapVlrVenda;
    ReportLabel* QRLbCapDesconto;
    ReportLabel* QRLbTipoValor;
    ReportLabel* QRLbDescricao;
    ReportLabel* QRLbQtde;
    ReportLabel* QRLbVlrVenda;
    ReportLabel* QRLbDesconto;
    ReportLabel* QRLbVlrUnitario;
    Band* ChildBandDescComercial;
    ReportMemo* QRMemoDescComercial;
    Band* ChildBandObsItem;
    ReportLabel* QRLbObsItem;
    Band* ChildBandSubTotal;
    ReportLabel* QRLbSubTotal;
    Band* ChildBandPacote;

    // Payment condition.
    SubDetailBand* QRSubDetailCondPagto;
    Band* ChildBand1;
    ReportLabel* QRLbCondPgto;
    ReportLabel* QRLbParcela1;
    ReportLabel* QRLbParcela2;
    ReportLabel* QRLbParcela3;
    ReportLabel* QRLbFaturamento;

    // Observation and approval.
    Band* QRBandTitObs;
    Band* QRBandObs;
    ReportMemo* QRMemoObs;
    Band* ChildBandAssinatura;
    ReportLabel* QRLbCapAprovacao;
    ReportLabel* QRLbDtaAprovacao;
    ReportShape* QRShpAssinatura;
    ReportLabel* QRLbAssinatura;
    ReportLabel* QRLbAviso;
    ReportLabel* QRLbVlrTotal;
    ReportLabel* QRLbTotalDesconto;
    QList<ReportControl*> TotalDesconto;
    QList<ReportControl*> Total;

    // What the last generation summed (the discount of the priced lines).
    double vlrTotal_Desconto() const { return m_vlrTotalDesconto; }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void QuickRep1BeforePrint(Report& r);
    void pCarrega();
    void DetailBand1BeforePrint();
    void QRGroupItensPedidoBeforePrint();
    void QRSubDetailItensPedidoBeforePrint();
    void QRSubDetailCondPagtoBeforePrint();
    void ChildBandAssinaturaBeforePrint();
    void pMarcaPacote();

    int m_iExibeDesconto = 0;
    bool m_bCarregou = false;
    bool vSimPacote = false;
    bool vItensPacote = false;
    bool vApagarTipoValor = false;
    double m_vlrTotalDesconto = 0;
    QList<double> m_parcelas;
};

} // namespace vemo::packs
