#pragma once
// rpt_visual_acuity: the visual acuity form ("FICHA DE ACUIDADE VISUAL") of
// an attendance (Tag 0, parameters ID_Empresa;ID_Atendimento;0|1;, the last
// 1 printing without the results) or one blank form per convoked employee
// (Tag 1, parameter ID_MapRisco;, the rows injected into CdsConvocacao).
//
// The attendance's form prints once per visual acuity row of the
// attendance: whether it also holds a clinical exam (ids 1 to 6) is asked of
// the server as a yes or no, never by joining those exams' rows.

#include "packages/support/UFichaClinica.h"
#include "packages/support/UQR_Documento.h"

#include <QList>

namespace vemo {
class Band;
class GroupBand;
class ReportControl;
class ReportImage;
class ReportLabel;
class ReportMemo;
class ReportRichText;
class ReportSysData;
} // namespace vemo

namespace vemo::packs {

// The SQL of the attendance's rows (parameter :ID_Atendimento).
QString fSQLFichaAcuidade();
// The convocation's reference rows of a risk map's client (parameter
// :ID_MapRisco).
QString fSQLConvocAcuidade();

class TQRFrm_FAcuidade : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_FAcuidade();

    ClientDataSet* CdsAcuidade;
    ClientDataSet* CdsConvocacao;
    ClientDataSet* CdsConvocAcuidade;
    Report* QuickRep1;

    ReportLabel* QRLbFicha; // its Tag: the without-results flag
    ReportLabel* QRLbIDAtend;
    ReportLabel* QRLbEmissao;
    ReportSysData* QRSysDataEmissao;
    ReportSysData* QRSysDataNro_Pagina;
    GroupBand* QRGroup1;
    Band* DetailBand1;
    Band* ChildBandTesteCores;
    Band* ChildBandParecer;
    ReportImage* ImgAssinatura;
    ReportRichText* QRRichRespTecnico;

private:
    void QuickRep1BeforePrint(Report& r);
    void DetailBand1BeforePrint();
    void pLimpa();
    void pIdentificacao(ClientDataSet* Linha, ClientDataSet* Referencia);
    void pResultados(ClientDataSet* Cds);
    void pAcuidade(ReportLabel* const* Marcas, ReportLabel* Resultado, const QString& sTitulo, const QVariant& Valor);

    RotulosFicha m_rotulos;
    // Per table (0 far OD, 1 far OE, 2 near OD, 3 near OE) the eight marks.
    ReportLabel* m_marcas[4][8] = {};
    ReportLabel* m_resultados[4] = {};
    QList<ReportControl*> m_longe;  // the far test's controls, moved when the near test is absent
    QList<double> m_longeX;         // and where they stand
    QList<ReportControl*> m_perto;  // the near test's controls
    QList<ReportControl*> m_exameMedico;
    ReportMemo* m_obsOD = nullptr;
    ReportMemo* m_obsOE = nullptr;
    ReportMemo* m_parecer = nullptr;
};

} // namespace vemo::packs
