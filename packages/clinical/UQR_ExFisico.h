#pragma once
// rpt_physical_exam: the physical examination form ("EXAME FÍSICO") of an
// attendance (Tag 0, parameters ID_Empresa;ID_Atendimento;Tipo_Exame;0|1;,
// the last 1 printing without results), of the employees of a convocation
// (Tag 1, parameters ID_MapRisco;ID_Medico;, the rows injected into
// CdsExFisicoConv) or of one appointment (Tag 2, ID_Empresa;ID_Agendamento;).

#include "packages/support/UFichaClinica.h"
#include "packages/support/UQR_Documento.h"


namespace vemo {
class Band;
class GroupBand;
class ReportImage;
class ReportLabel;
class ReportRichText;
class ReportShape;
class ReportSysData;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_ExFisico : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_ExFisico();

    ClientDataSet* CdsExFisico;
    ClientDataSet* CdsMapRisco;
    ClientDataSet* CdsExFisicoConv;
    ClientDataSet* CdsExFisicoConvAnamnese;
    ClientDataSet* CdsExFisicoEmail;
    Report* QuickRep1;

    ReportLabel* QRLbFicha;
    ReportLabel* QRLbIDAtend;
    ReportLabel* QRLbAtendNro;
    ReportSysData* QRSysDataNro_Pagina;
    GroupBand* QRGroup1;
    GroupBand* QRGroup2;
    Band* ChildBandLocal;
    Band* SummaryBand1;
    ReportImage* ImgAssinatura_MedExaminador;
    ReportRichText* QRRichRespTecnico;

private:
    void QuickRep1BeforePrint(Report& r);
    void carrega(Report& r);
    void PageHeaderBand1BeforePrint();
    void QRGroup1BeforePrint();
    void QRGroup2BeforePrint();
    void DetailBand1BeforePrint(bool& imprime);
    void limpa();
    // The dataset the variant prints from.
    ClientDataSet* dados() const;
    ReportLabel* lb(const char* nome) const;
    void texto(const char* nome, const QString& valor) const;

    RotulosFicha m_rotulos;
    ReportShape* m_dumLinha = nullptr;
};

} // namespace vemo::packs
