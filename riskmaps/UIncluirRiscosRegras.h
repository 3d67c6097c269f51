#pragma once
// The risk picker's selection without a screen (TFrmCadIncluirRiscos): the
// selection's fields and the rule by which an agent enters it.

namespace vemo {

class ClientDataSet;

// Gives the selection its fields (the picker's contract lists them) and opens
// it empty, ordered by Dsc_Agente.
void pCriaRis_Selecionados(ClientDataSet* CdsRis_Selecionados);

// Adds the agent at the current row of CdsAgentes, of the group at the
// current row of CdsRiscos, to the selection, unless the list is empty or the
// selection holds that agent already (by ID_Agente). The agent's unit and
// tolerance limit, and the group's colour, stay NULL when the agent or the
// group has none. True when a row was added.
bool fAdicionaAgente(ClientDataSet* CdsRiscos, ClientDataSet* CdsAgentes, ClientDataSet* CdsRis_Selecionados);

// Every agent of the list, from its first row in the list's order, by the
// same rule, wherever its cursor stood (a search moves it); the cursor comes
// back to its row. The number of rows added.
int fAdicionaTodos(ClientDataSet* CdsRiscos, ClientDataSet* CdsAgentes, ClientDataSet* CdsRis_Selecionados);

} // namespace vemo
