#pragma once
// rpt_leave_certificate: the sick-leave certificate ("ATESTADO DE
// AFASTAMENTO") of one absence of an employee (table Afastamento): the
// client and its address, the employee, the certifying sentence with the
// days, the leave's date and the planned return in bold, the cause, origin
// and CID of the leave, the observations, the place and date, the doctor's
// and the employee's signatures, the provider's technical responsible.
// Parameter string: ID_Empresa;ID_Afastamento; (Tag 0). The CID, the doctor
// and the certificate's date are those of the absence's latest medical
// certificate (Afast_InfoAtestado).

#include "packages/support/UQR_Documento.h"

namespace vemo {
class Band;
class GroupBand;
class ReportImage;
class ReportLabel;
class ReportMemo;
class ReportRichText;
} // namespace vemo

namespace vemo::packs {

class RotulosFicha;

// The absence's row (parameter :ID_Absenteismo).
QString fSQLAtesAfastamento();

class TQRFrm_AtestAfastamento : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_AtestAfastamento();
    ~TQRFrm_AtestAfastamento() override;

    ClientDataSet* CdsAtesAfastamento;
    ClientDataSet* CdsResponsavelTecnico;
    ClientDataSet* CdsEmpresa;
    Report* QuickRep1;

    ReportImage* QRImgLogo;
    ReportLabel* QRLbNome_Empresa;
    ReportLabel* QRLbEndereco_Empresa;
    ReportLabel* QRLbContato_Empresa;
    ReportLabel* QRLbNroAbsenteismo;
    GroupBand* QRGroupFunc;
    Band* QRBandFooterFunc;
    ReportRichText* QRRichAtestado;
    ReportLabel* QRLbLocalData;
    ReportMemo* QRMemoObs;
    ReportImage* ImgAssinaturaMedico;
    ReportRichText* QRRichRespTecnico;

private:
    void QuickRep1BeforePrint(Report& r);
    void QRBandFooterFuncBeforePrint();

    RotulosFicha* m_rotulos;
};

} // namespace vemo::packs
