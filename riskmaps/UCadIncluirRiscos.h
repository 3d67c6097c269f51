#pragma once
// TFrmCadIncluirRiscos: the shared dialog in which the user picks risk
// factors (agents of the catalogue, by risk group) to add to something: a
// position's risks in the elaboration editor, an occupation's, an
// attendance's, a partner position's. It only builds a selection in memory;
// the opener reads it and writes its own rows.
//
// Opener:
//   1. create the form;
//   2. optionally SetTag(form, 2): LTCAT selection (only groups with an agent
//      flagged for the LTCAT, and only such agents); any other value offers
//      every active group and agent;
//   3. SetHint(form->LbRiscos, text naming the target): it ends the title and
//      the empty-selection refusal;
//   4. ShowModal: mrOk ("&Confirmar") guarantees at least one selected row,
//      mrCancel ("C&ancelar") means nothing was chosen;
//   5. on mrOk walk CdsRis_Selecionados from its first row (each agent comes
//      once) and read what it needs, then release the form.
//
// Fields of CdsRis_Selecionados: Dsc_Agente, codFatRisA, Dsc_Risco,
// codFatRisR, ID_Risco, ID_Agente, ID_UniMedida (NULL when the agent has
// none), Limite_Tolerancia (NULL when none), CorRisco (NULL when the group has
// no colour), Tipo_Risco, Pontos_Avaliacao, PPRA, LTCAT, PCMSO, ASO, PPP,
// S2240.

#include "platform/ui/FormBase.h"

class QEvent;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBGrid;
class DBLookupComboBox;

class TFrmCadIncluirRiscos : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadIncluirRiscos(QWidget* parent = nullptr);
    ~TFrmCadIncluirRiscos() override;

    QLabel* LbRiscos;
    ClientDataSet* CdsRiscos;
    ClientDataSet* CdsAgentes;
    ClientDataSet* CdsRis_Selecionados;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    DBLookupComboBox* DBLkpCmbRiscos; // read-only but while dropped down
    QFrame* ShpCorRisco;              // the group's colour, white without one
    QGroupBox* GbxAgentes;            // "Agentes - " + the group
    QLineEdit* EdTextoPesquisa;
    DBGrid* DBGridAgentes;
    QGroupBox* GbxRis_Selecionados;
    DBGrid* DBGridRis_Selecionados;
    QLabel* LbSel_Registro;
    QLabel* LbSel_Todos;
    QLabel* LbRem_Registro;
    QLabel* LbRem_Todos;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;
    DataSource* DsAgentes;
    DataSource* DsRis_Selecionados;
    int m_resultado = 0; // the modal result a close under way asks for

    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool fSelecaoLTCAT() const;
    void pAbreLista(ClientDataSet* Cds, const QVariant& vID_Risco);
    void pCarregaAgentes();
    void pMostraGrupo();
    void pGrupoEscolhido();
    void pIndicePesquisa();
    void pPesquisa(const QString& sTexto);
    void pHabilitaLinks();
    void LbSel_RegistroClick();
    void LbSel_TodosClick();
    void LbRem_RegistroClick();
    void LbRem_TodosClick();
};

} // namespace vemo
