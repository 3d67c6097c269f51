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

class QLabel;

namespace vemo {

class ClientDataSet;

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
};

} // namespace vemo
