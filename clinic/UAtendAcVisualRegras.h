#pragma once
// The rules of the visual acuity exam form (TFrmAtend_AcVisual), without a
// screen: the yes/no columns and what a ticked box stores, the new row's
// values, what each state enables, the acuity labels, the statement of a
// reference exam and the print's parameter string.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace vemo::clinic {

// A check box of the form and the value its column stores when ticked and
// when cleared.
struct MarcaAcVisual {
    const char* campo;
    const char* caixa;   // the control's name
    const char* legenda; // its caption
    const char* marcado;
    const char* desmarcado;
};
// Glasses, lens, correction, near test and colour test store 0 ticked and 1
// cleared; the four colours not recognised store 1 ticked and 0 cleared.
const QList<MarcaAcVisual>& fMarcasAcVisual();

// The values of a new exam row: the four flags of glasses, lens, correction
// and near test 1 (no), the four acuities 0.1 (20/200), the colour test 0
// (done), "Normal", no colour marked, Status 0.
QList<QPair<const char*, QVariant>> fPadraoAcVisual();

// What is enabled: the glasses, lens, correction, near-test and colour-test
// boxes, the far groups and the standard opinion's link (and the memos'
// editable look) when editable; the near groups when also the near test is
// ticked; the colour result and colours when also the colour test is
// ticked.
struct HabAcVisual {
    bool geral = false;
    bool perto = false;
    bool cores = false;
};
HabAcVisual fHabilitaAcVisual(bool bEditavel, bool bTestePerto, bool bTesteCores);

// The label under an acuity group: "OD: " (right eye) or "OE: " and the
// stored acuity with a decimal comma ("OD: 0,8"); a value outside the scale
// shows as it is ("OE: 0,7"), none shows the prefix alone.
QString fRotuloAcuidade(bool bOlhoDireito, const QVariant& Valor);

// The employee's visual acuity rows of that exam at the client, whatever the
// attendance (parameters :ID_Exame, :ID_Cliente, :ID_Funcionario): any row
// makes a new one "referencial" 1.
QString fSQLExReferencial();

// The parameter string of the printed form: "ID_Empresa;ID_Atendimento;0;"
// with results, ";1;" without.
QString fParametrosFichaAcuidade(const QString& sID_Empresa, const QString& sID_Atendimento, bool bSemResultado);

} // namespace vemo::clinic
