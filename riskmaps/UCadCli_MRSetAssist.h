#pragma once
// TFrmCadCli_MRSetAssist: the sector assistant of the elaboration editor.
// It offers, for the editor's current work environment, the functions the
// general register keeps for that sector and their risks (each function's
// own and the whole sector's); the user ticks what to take and the server
// adds each ticked function as a position of the environment and each
// ticked risk to its function's position (fInCli_MRCargos, fInCli_MRRiscos),
// in the editor's survey. The window then closes with OK (also when nothing
// was ticked); "Cancelar" closes with Cancel.

#include "platform/ui/FormBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DBGrid;

// What the editor hands the assistant: the map, its current environment
// (the sector) with its description, and the survey being elaborated.
struct ContextoSetorAssist {
    int iMapa = 0;
    int iSetor = 0;
    QString sSetor;
    int iLevantamento = 0;
    int iContrato = 0;
};

class TFrmCadCli_MRSetAssist : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadCli_MRSetAssist(const ContextoSetorAssist& Contexto, QWidget* parent = nullptr);

    // Whether the register keeps functions for the sector (the editor shows
    // the assistant only then).
    bool TemFuncoes() const;

    QLabel* LbSetor;
    QCheckBox* CkbFuncoes;
    DBGrid* DBGridFuncoes;
    QGroupBox* GrbRiscos;
    QCheckBox* CkbRiscos;
    DBGrid* DBGridRiscos;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;
    ClientDataSet* CdsFuncoes;
    ClientDataSet* CdsRiscos;

    // A click in the "Utiliza" column of a list.
    void pAlternaFuncao();
    void pAlternaRisco();
    // The "Todos" boxes.
    void pTodasFuncoes(bool bMarca);
    void pTodosRiscos(bool bMarca);
    void BtnConfirmarClick();

    // Whether the editor shows the link: the register keeps functions for
    // the environment.
    static bool fSetorTemFuncoes(int iSetor);

private:
    void pFuncaoAtual();
    void pMarcaRiscos(int iFuncao, int iStatus);

    ContextoSetorAssist m_ctx;
    bool m_marcando = false;
};

} // namespace vemo
