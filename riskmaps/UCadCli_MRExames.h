#pragma once
// TFrmCadCli_MRExames: one exam a position requests under the PCMSO, on the
// elaboration editor's current exam row (DsLinha bound to its exams list):
// at which exam kinds, the convocation by age band, how long the admission
// and periodic results stay valid for the dismissal exam (the clinical exam
// only), obligatory or suggested, the documents it shows in, and in an
// addendum the survey that takes it up or deactivates it. The opener binds
// DsLinha, hands the context (pAbreSobre), shows it modally and releases it.
// The decisions are plain functions in UMRExamesRegras.h; the row guard is
// the opener's (its exams list refuses a change the programme's state does
// not allow).

#include "core/UCadastro.h"

#include <QString>

class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBIndexComboBox;

// What the dialog reads of its opener.
struct ContextoExameCargo {
    QString sAmbiente;
    QString sCargo;
    int iLevantamento = 0;      // the editor's current survey
    int iMarcaExames = 0;       // the exams' mark of an open PCMSO addendum
    int iStatus_PCMSO = 0;      // the programme's: the addendum's in mode 5, else the map's
    int iCargoAdendoSeq = 0;    // the current position's survey and deactivation
    int iCargoOpcAdendo = 0;
};

class TFrmCadCli_MRExames : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmCadCli_MRExames(QWidget* parent = nullptr);

    void pAbreSobre(const ContextoExameCargo& Contexto);

    QLineEdit* EdID_Exame;
    DBEdit* DBEdDsc_Exame;
    DBCheckBox* DBCkbAdmissional;
    DBCheckBox* DBCkbPeriodico;
    DBCheckBox* DBCkbRetTrabalho;
    DBCheckBox* DBCkbMudFuncao;
    DBCheckBox* DBCkbDemissional;
    DBCheckBox* DBCkbObrig_Dem;
    DBIndexComboBox* CmbTipo_ValAdmDem;
    DBEdit* DBEdVal_AdmDem;
    DBIndexComboBox* CmbTipo_ValPerDem;
    DBEdit* DBEdVal_PerDem;
    DBIndexComboBox* CmbTipo_Convocacao;
    QStackedWidget* PnlFaixas;    // the four band groups, one shown
    DBIndexComboBox* CmbTipo_LimIdade1;
    QLineEdit* EdAcimaIdade2;     // copy of LimIdade2
    QLineEdit* EdDeIdade3;        // copy of LimInfIdade3
    QLineEdit* EdAteIdade3;       // copy of LimSupIdade3
    QList<DBEdit*> EdsFaixas;     // the age and repetition edits
    QGroupBox* GrbExigencia;
    QRadioButton* RbObrigatorio;
    QRadioButton* RbSugerido;
    DBCheckBox* DBCkbRel_Anual;
    DBCheckBox* DBCkbPPP;
    DBCheckBox* DBCkbPCMSO;
    DBCheckBox* DBCkbASO;
    QComboBox* CmbLevantamento;
    QFrame* FrmDesativar;
    DBCheckBox* DBCkbDesativar;

    // The editable state E of the row as the dialog last worked it out.
    bool Editavel() const { return m_editavel; }

    // The user's choices.
    void CmbLevantamentoChange(int iItem);
    void ExigenciaClick(int iExigencia);

protected:
    void FormShow() override;

private:
    ContextoExameCargo m_ctx;
    bool m_editavel = false;

    int fInteiro(const char* sCampo, int iPadrao = 0) const;
    void pMostraFaixas();
    void pCalculaEditavel();
    void pHabilita();
};

} // namespace vemo
