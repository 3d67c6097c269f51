#pragma once
// rpt_medical_record: the employee's clinical record ("PRONTUÁRIO CLÍNICO")
// of an attendance (Tag 0, parameters ID_Empresa;ID_Atendimento;Tipo_Exame;
// 0|1;, the last 1 printing without results), a blank record per employee of
// a convocation (Tag 1, ID_MapRisco;, the rows injected into CdsConvocacao)
// or of one appointment (Tag 2, ID_Empresa;ID_Agendamento;).

#include "packages/support/UFichaClinica.h"
#include "packages/support/UQR_Documento.h"

namespace vemo {
class Band;
class GroupBand;
class ReportImage;
class ReportLabel;
class ReportMemo;
class ReportRichText;
class ReportShape;
class ReportSysData;
class SubDetailBand;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_Prontuario : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_Prontuario();

    ClientDataSet* CdsProntuario;
    ClientDataSet* CdsProntAnamnese; // the record's answers, the anamnesis lines run over them
    ClientDataSet* CdsEvolucao;
    ClientDataSet* CdsConvocacao;
    ClientDataSet* CdsConvocProntuario;
    ClientDataSet* CdsConvocProntAnamnese;
    ClientDataSet* CdsProntEmail;
    Report* QuickRep1;

    ReportLabel* QRLbFicha;
    ReportSysData* QRSysData1;
    ReportSysData* QRSysDataNro_Pagina;
    GroupBand* QRGroupFunc;
    Band* ChildBandLocal;
    SubDetailBand* QRSubDetailEvolucao;
    ReportImage* ImgAssinaturaME;
    ReportRichText* QRRichMedCoord;
    ReportRichText* QRRichRespTecnico;
    BandasAnamnese Anamnese;

private:
    void QuickRep1BeforePrint(Report& r);
    void QRGroupFuncBeforePrint();
    void QRSubDetailAnamneseGroupBeforePrint();
    void QRSubDetailEvolucaoBeforePrint();
    ClientDataSet* dados() const;   // the record, the convocation row or the appointment
    ClientDataSet* empresa() const; // where the company, site and physicians are read

    RotulosFicha m_rotulos;
    ReportLabel* m_tipoSanguineoLB = nullptr;
    ReportShape* m_tipoSanguineoMoldura = nullptr;
    ReportMemo* m_evolucao = nullptr;
};

} // namespace vemo::packs
