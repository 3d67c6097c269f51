#pragma once
// rpt_audiometry_anamnesis: the anamnesis of an audiometry exam ("ANAMNESE
// DA AVALIAÇÃO AUDIOLÓGICA", Tag 0, parameters ID_Empresa;ID_Atendimento;
// ID_Exame;): the identification of the employee and of the exam, then the
// questions grouped by question group with their answers and
// observations, and in the page footer the technical responsible, the
// examining professional with signature and the employee's signature line.
// In a convocation (Tag 1, parameter ID_MapRisco;, the rows injected into
// CdsConvocacao) one blank questionnaire of the client's audiometry
// anamnesis per employee due for the audiometry.

#include "packages/support/UFichaClinica.h"
#include "packages/support/UQR_Documento.h"

namespace vemo {
class GroupBand;
class ReportImage;
class ReportLabel;
class ReportRichText;
class ReportSysData;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_FAudioAnamnese : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_FAudioAnamnese();

    ClientDataSet* CdsAudioAnamnese;
    ClientDataSet* CdsAnamnese; // the answers, over which the anamnesis lines run
    ClientDataSet* CdsConvocacao;
    ClientDataSet* CdsConvocAudioAnamnese;      // the risk map's employees: client, race, RG state, RT
    ClientDataSet* CdsConvocAudioProntAnamnese; // the client's audiometry questionnaire
    Report* QuickRep1;
    GroupBand* QRGroup1;
    ReportLabel* QRLbFicha;
    ReportImage* ImgAssinatura;
    ReportRichText* QRRichRespTecnico;
    ReportSysData* QRSysDataNro_Pagina;
    BandasAnamnese Anamnese;

private:
    void QuickRep1BeforePrint(Report& r);
    void QRGroup1BeforePrint();
    void QRSubDetailAnamneseGroupBeforePrint();

    RotulosFicha m_rotulos;
};

} // namespace vemo::packs
