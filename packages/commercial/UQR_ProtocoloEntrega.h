#pragma once
// rpt_delivery_receipt: the document delivery receipt ("PROTOCOLO DE ENTREGA
// DE DOCUMENTO") of one service order, on a landscape A4 page with two
// identical copies side by side (the second copy's controls end in "2"):
// the provider's letterhead and the order's number, the client and the place
// of service, one line per item (order, service, quantity), the "OBS:" area,
// the delivery date and the signature lines of who receives and who
// delivers. Parameter string: ID_Empresa;ID_OS; (whole numbers, bound).

#include "packages/support/UQR_Documento.h"

#include "UDocumentoComercial.h"

namespace vemo {
class Band;
class ClientDataSet;
class GroupBand;
class Report;
class ReportLabel;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_ProtocoloEntregaDoc : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_ProtocoloEntregaDoc();

    Report* QuickRep1;
    ClientDataSet* CdsOS;
    ClientDataSet* CdsEmpresa;

    // One copy's controls; the second copy's carry the suffix "2".
    struct Via {
        Timbre Cabecalho;
        ReportLabel* QRLbNroOS = nullptr;
        ReportLabel* QRLbNome_Cliente = nullptr;
        ReportLabel* QRLbCnpj = nullptr;
        ReportLabel* QRLbFantasia = nullptr;
        RotulosLocal Local;
        ReportLabel* QRLbQtde = nullptr;
        ReportLabel* QRLbDscProd = nullptr;
        ReportLabel* QRLbPedCliOrig = nullptr;
        ReportLabel* QRlbDtaEntrega = nullptr;
    };
    Via Vias[2];
    GroupBand* QRGroup1 = nullptr;

private:
    void QuickRep1BeforePrint(Report& r);
    void QRGroup1BeforePrint();
    void DetailBand1BeforePrint();
};

} // namespace vemo::packs
