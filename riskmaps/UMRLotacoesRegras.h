#pragma once
// The decisions of the environment and position editors of a map
// (TFrmCadCli_MRLotacoes, TFrmCadCli_MRCargos) and of the PPE check lists,
// without a screen: what may change, the survey combo, the "Desativar" box,
// the exposure code's items, the working time's display, the check lists'
// answers and the building lookups' lists.

#include <QList>
#include <QString>
#include <QVariant>
#include <QStringList>

namespace vemo::riskmaps {

// --- Editability -------------------------------------------------------------------------

// The row an editor describes and the editor's context.
struct LinhaEditor {
    int iModo = 0;         // the elaboration editor's mode
    int iEditavel = 0;     // its editable mark (LbID_MapRisco's Tag)
    int iLevantamento = 0; // its current survey
    int Status = 0;        // the row's
    int ID_AdendoSeq = 0;  // the row's
};
// A deactivated row (Status 2) is read only; any other may change in the
// PPRA and its addendum (modes 0 and 4) while the programme may change and
// the current survey is the one that last took the row up.
bool fEditavelLinha(const LinhaEditor& l);
// The position's exposure code: editable with the position, or in the LTCAT
// while it may change and the survey is the position's.
bool fGFIPEditavel(const LinhaEditor& l);

// --- Survey combo and "Desativar" ------------------------------------------------------

// The environment's combo: only in the PPRA addendum that may change.
bool fCmbLevantamentoAmbiente(int iModo, int iEditavel);
// The position's combo: besides, its environment taken up by the current
// survey and not deactivated by it (a deactivated environment, Status 2,
// may carry Opc_Adendo 0 or 1).
bool fCmbLevantamentoCargo(int iModo, int iEditavel, int iLevantamento, int iAmbAdendoSeq, int iAmbOpc_Adendo,
                           int iAmbStatus);
// A change of the combo by the user: item 0 gives the row back to its own
// survey, any other takes it into the current one (a deactivated row then
// to be reactivated: Opc_Adendo 1).
struct MudancaLevantamento {
    int ID_AdendoSeq = 0;
    bool bMudaOpc = false;
    int Opc_Adendo = 0;
};
MudancaLevantamento fMudaLevantamento(int iItem, int iID_Adendo, int iLevantamento, int iStatus);

// The environment's "Desativar" box: bound to Status when the environment
// has an S-1060 event in the PPRA (ticked "2", cleared "3"), else to
// Opc_Adendo (ticked "1", cleared "0").
struct CaixaDesativar {
    QString sCampo;
    QString sMarcado;
    QString sDesmarcado;
    QString sTexto;   // "Desativar" or "Reativar"
    bool bHabilitado = false;
    bool bVisivel = false;
};
struct EstadoDesativar {
    int iModo = 0;
    int iEditavel = 0;
    bool bEventoS1060 = false; // fExisteEveSocial
    int Status = 0;
    bool bCmbHabilitado = false; // the survey combo
    int iItemCmb = 0;            // its chosen item
};
CaixaDesativar fCaixaDesativarAmbiente(const EstadoDesativar& e);

// --- Exposure code (GFIP) ----------------------------------------------------------------

QStringList fItensGFIP();
// The item that shows a stored code (99 and an unknown one: "99 - Não
// Aplicável."; null: "Em branco").
int fItemGFIP(int iGFIP);
// The code an item stores (the headings: 99).
int fGFIPDoItem(int iItem);

// --- Working time -----------------------------------------------------------------------

// A time or shift value as shown: in hours (Tipo_Reveza 0, and the daily
// time) "hh:mm" from hhmm; in days or months the number.
QString fTextoJornada(const QVariant& vValor, bool bHoras);
// The same while edited: "0000" in hours (hhmm), the number otherwise.
QString fEdicaoJornada(const QVariant& vValor, bool bHoras);
// The unit label: "hh:mm", "Dias" or "Meses".
QString fUnidadeJornada(int iTipo_Jornada, int iTipo_Reveza);
QStringList fItensReveza(); // "Horas", "Dias", "Meses"

// --- PPE check lists ---------------------------------------------------------------------

// The position's check list: "NA" 0, "Sim" 1, "Não" 2; any other stored
// value (empty included) shows "NA".
int fBotaoChkListCargo(const QVariant& vValor);
int fValorChkListCargo(int iBotao);
// The PPE item's list: Eficaz "Sim" 0 / "Não" 1, the others "Sim" 1 / "Não"
// 2; a value other than the "Sim" one shows "Não". Buttons: 0 "Sim", 1 "Não".
int fBotaoChkListEPI(bool bEficaz, const QVariant& vValor);
int fValorChkListEPI(bool bEficaz, int iBotao);

// --- Building lookups -------------------------------------------------------------------

// The six building catalogues of an environment.
struct CatalogoConstrucao {
    const char* sTabela;  // Coberturas
    const char* sChave;   // ID_Cobertura
    int iModulo;          // 126
    const char* sTitulo;  // "Coberturas"
    const char* sRotulo;  // "Cobertura"
};
const QList<CatalogoConstrucao>& fCatalogosConstrucao();
// The list a lookup holds: its chosen row only (none below 1), until it
// drops down (pListaEscolha); the whole active list then.
QString fSqlItemConstrucao(const CatalogoConstrucao& c, const QVariant& vID);
QString fSqlListaConstrucao(const CatalogoConstrucao& c);

// The environment editor's title by mode, with the place.
QString fTituloEditor(int iModo, const QString& sLugar);

} // namespace vemo::riskmaps
