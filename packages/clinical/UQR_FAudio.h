#pragma once
// rpt_audiometry: the audiometry form ("FICHA DE AVALIAÇÃO AUDIOLÓGICA") of
// one audiometry exam (Tag 0, parameters ID_Empresa;ID_Atendimento;
// ID_Exame;): the identification of the employee and of the exam, both
// audiograms drawn off-screen at print resolution, the thresholds of both
// ears, the meatoscopy, the observations, the opinion, the classification,
// the result and the examining professional with signature. In a
// convocation (Tag 1, parameter ID_Empresa;, the rows injected into
// CdsConvocacao) one blank form per employee due for the audiometry.
//
// Unlike the other clinical forms the main program links this package and
// creates the form directly (the audiometry exam form).

#include "packages/support/UFichaClinica.h"
#include "packages/support/UQR_Documento.h"

namespace vemo {
class Band;
class ReportControl;
class ReportImage;
class ReportLabel;
class ReportMemo;
class ReportShape;
class ReportSysData;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_FAudio : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_FAudio();

    ClientDataSet* CdsAudio;
    ClientDataSet* CdsConvocacao;
    ClientDataSet* CdsConvocAudio; // the convoked employees' client, race and RG state
    Report* QuickRep1;
    Band* DetailBand1;          // the identification, the ears and their observations
    Band* ChildBandParecer;     // the opinion, the classification and the result
    Band* ChildBandAssinaturas; // the professional's and the employee's signatures
    ReportLabel* QRLbFicha;
    ReportImage* QRImage1; // right ear
    ReportImage* QRImage2; // left ear
    ReportImage* ImgAssinatura;
    ReportShape* QRShape11;
    ReportShape* QRShape16;
    ReportMemo* QRMemoObsOD;
    ReportMemo* QRMemoObsOE;
    ReportMemo* QRMemoParecer;
    ReportSysData* QRSysDataNro_Pagina;

    // The resolution the audiograms are drawn at.
    static constexpr int kDpiAudiograma = 300;

private:
    void QuickRep1BeforePrint(Report& r);
    void DetailBand1BeforePrint();
    // Lays the lower part out for the memos' texts: the observations (when
    // they print) and the opinion take the lines they need, their frames
    // with them, and what follows moves down.
    void pPosicoes(bool bObservacoes);

    RotulosFicha m_rotulos;
    QList<ReportControl*> m_observacoes; // the observations' captions, memos and frames
};

} // namespace vemo::packs
