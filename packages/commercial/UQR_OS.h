#pragma once
// rpt_service_order: a service order ("ORDEM DE SERVIÇO") of the provider
// company: the letterhead with the priority, the order's boxes (number,
// originating order, forecast and visit dates), the client and the place of
// service, the contact, one line per item (quantity, service, renewal,
// validity, realisation, order, client purchase order) with its
// observation, the request, the measures and the client's signature.
// Parameter string: ID_Empresa;ID_OS; (whole numbers, bound). Mode 2
// prepares and previews; mode 4 (FormShow) exports the PDF and has the
// server mail it to the contact.

#include "packages/support/UQR_Documento.h"

#include "UDocumentoComercial.h"

namespace vemo {
class Band;
class ClientDataSet;
class GroupBand;
class Report;
class ReportLabel;
class ReportMemo;
class ReportShape;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_OS : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_OS();

    Report* QuickRep1;
    ClientDataSet* CdsOS;
    ClientDataSet* CdsEmpresa;
    Timbre Cabecalho;
    ReportLabel* QRLbPrioridade;
    GroupBand* QRGroup1;
    ReportLabel* QRLbNroOS;
    ReportShape* QRShpPedido;
    ReportLabel* QRLbCapPedido;
    ReportLabel* QRLbPedido;
    ReportShape* QRShpPrevisao;
    ReportLabel* QRLbCapPrevisao;
    ReportLabel* QRLbDta_Previsao;
    ReportLabel* QRLbDta_Visita;
    RotulosCliente Cliente;
    Band* DetailBand1;
    ReportLabel* QRLbQtde;
    ReportLabel* QRLbServico;
    ReportLabel* QRLbRenova;
    ReportLabel* QRLbDta_Validade;
    ReportLabel* QRLbDta_Realizacao;
    ReportLabel* QRLbPedidoOrig;
    ReportLabel* QRLbPedCompra;
    Band* ChildBandObsItem;
    ReportLabel* QRLbObsItem;
    ReportMemo* QRMemoSolicitacao;
    ReportMemo* QRMemoProvidencias;
    ReportLabel* QRLbResponsavel;
    ReportLabel* QRLbConclusao;

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void QuickRep1BeforePrint(Report& r);
    void pCarrega();
    void QRGroup1BeforePrint();
    void DetailBand1BeforePrint();

    bool m_bCarregou = false;
};

} // namespace vemo::packs
