#pragma once
// The map's own safety goals and health actions (control measures of the
// map as a whole, MR_Nivel 1) without a screen: one list of rows shown in
// two views, the safety view (ST 0) and the health view (SO 0). Which view
// may change in which mode, what a delete does to a row, the texts of the
// questions and the searches' named filters. Including uses the one rule of
// UMedidasMapa.h.

#include <QString>

namespace vemo::riskmaps {

// True when the rows may not change on this view (refused with the
// consult-only message): the PPRA, its addendum and the LTCAT change only the
// safety view, the PCMSO only the health view, the PCMSO addendum (whose
// editable mark stays 0) neither.
bool fRecusaAcoesMapa(int iModo, int iEditavel, bool bAbaSaude);

// The view's filter: "SO = 0" (health) or "ST = 0" (safety).
QString fFiltroAcoesMapa(bool bAbaSaude);

// What a delete on a view does to a row: deleted when the other view does
// not show it, else only hidden from this view (its flag set to 1).
enum class ExclusaoAcao { Exclui, Oculta };
ExclusaoAcao fExclusaoAcao(bool bAbaSaude, int iST, int iSO);
// The flag a hidden row gets ("SO" on the health view, "ST" on the safety).
QString fCampoVista(bool bAbaSaude);

// The delete's question, for one row (its description) or several.
QString fPerguntaExcluirAcoes(bool bAbaSaude, int iQtde, const QString& sDescricao);

// The catalogue search's named filter (module 12): the active preventive and
// corrective actions that apply to the view.
QString fFiltroCatalogoAcoes(bool bAbaSaude);

} // namespace vemo::riskmaps
