#pragma once
// The decisions of the risk editor (TFrmCadCli_MRRiscos) and of its
// evaluation-point dialog (TFrmCadCli_MRPontosAvaliacao) without a screen:
// the combos' items and the values they store, the measuring fields a
// quantitative evaluation requires, what may change by the editor's mode,
// the risk's origin, its status and survey (flag E and the document boxes),
// the survey combo, the lists' buttons, the measures' two views, the
// points' headings by unit and the catalogue lists a risk takes.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vemo {
class ClientDataSet;
}

namespace vemo::riskmaps {

// --- Combos ------------------------------------------------------------------------------

// A combo of the risk record: its control, its column, its items and the
// value its first item stores (the others follow one by one).
struct ComboRisco {
    const char* sNome;   // CmbtpAval
    const char* sCampo;  // tpAval
    QStringList Itens;
    int iPrimeiro = 0;
};
const QList<ComboRisco>& fCombosRisco();
const ComboRisco& fComboRisco(const char* sCampo);
// The item that shows a stored value (-1: none, for a null or a value the
// list does not have) and the value an item stores.
int fItemCombo(const ComboRisco& c, const QVariant& vValor);
int fValorCombo(const ComboRisco& c, int iItem);

// The items of the classification combos (Insalubre, Periculoso,
// indAposentEsp): the item "Sim", the only one under which the percentage
// combo may change.
constexpr int kItemSim = 1;
// A percentage combo is enabled only while its classification combo is and
// shows "Sim"; its stored value stays whatever the classification says.
bool fPctHabilitado(bool bClassificacaoHabilitada, int iItemClassificacao);

// --- Measuring fields --------------------------------------------------------------------

constexpr int kQuantitativo = 1; // tpAval
constexpr int kQualitativo = 2;
// The fields a quantitative evaluation requires (their "*" marks shown).
QStringList fCamposMedicao(); // Nivel_Obtido1, ID_UniMedida, ID_TecUtilizada
bool fMedicaoObrigatoria(const QVariant& vTpAval);
// Makes the measuring fields of the risk row required or not by its
// evaluation kind; whether they are (the "*" marks follow).
bool pExigeMedicao(ClientDataSet& Linha);

// The lookups' statements: the chosen row only (none below 1) until the
// list drops down; the whole active list then. A unit reads as its eSocial
// code in two digits, " - " and its description (the description alone
// without a code).
QString fSqlUnidade(const QVariant& vID);
QString fSqlListaUnidades();
QString fSqlEquipamento(const QVariant& vID);
QString fSqlListaEquipamentos();
QString fSqlTecnica(const QVariant& vID);
QString fSqlListaTecnicas();

// --- What may change ---------------------------------------------------------------------

// The risk, the editor that opened it and the programmes' states.
struct RiscoEditor {
    int iModo = 0;          // the elaboration editor's mode
    int iEditavel = 0;      // its editable mark (LbID_MapRisco's Tag)
    int iLevantamento = 0;  // its current survey
    int Status = 0;         // the risk's: 1 finished
    int Orig_Registro = 1;  // 1 entered by the PPRA, 2 by the LTCAT
    int ID_Levantamento = 0;
    int Status_PPRA = 0, Status_LTCAT = 0, Status_PCMSO = 0; // the map's
    int Status_PPRAAdendo = 0, Status_PCMSOAdendo = 0;       // the addendum's (modes 4, 5)
};
// What the risk record lets change.
struct HabilitacaoRisco {
    // E: the survey data, its lookups and links, the utilisation combos and
    // the item lists (points, sources, propagation, contact, damages, PPE,
    // collective protection).
    bool bE = false;
    // Insalubre, Periculoso, indAposentEsp and S-2240: E, or the LTCAT that
    // may change.
    bool bClassificacao = false;
    // "Exibe no": PPRA, LTCAT, PPP, PCMSO (ASO and the medical orientations
    // follow it).
    bool bPPRA = false, bLTCAT = false, bPPP = false, bPCMSO = false;
    // The technical opinion of the PPRA and the LTCAT's conclusion with their
    // "Pesquisar".
    bool bConcPPRA = false, bConcLTCAT = false;
};
HabilitacaoRisco fHabilitacaoRisco(const RiscoEditor& r);

// The survey combo: only in the PPRA addendum that may change, the position
// taken up by the current survey and not deactivated by it, the risk active.
bool fCmbLevantamentoRisco(int iModo, int iEditavel, int iLevantamento, int iCargoAdendoSeq, int iCargoOpc_Adendo,
                           int iStatus);
// A change of the combo by the user: item 0 gives the risk back to its own
// survey (Opc_Adendo 0), any other takes it into the current one, which
// deactivates it (Opc_Adendo 1).
struct MudancaLevantamentoRisco {
    int ID_AdendoSeq = 0;
    int Opc_Adendo = 0;
};
MudancaLevantamentoRisco fMudaLevantamentoRisco(int iItem, int iID_Levantamento, int iLevantamento);
// ("Desativar" shows as an exam's does: fDesativarVisivel of
// UMRExamesRegras.h.)

// --- The lists' buttons ------------------------------------------------------------------

constexpr int kUtilizado = 2; // utilizEPI, utilizEPC
// PPE: "Incluir" only while "Utilizado"; "Editar" (its check list) and
// "Excluir" while the list has rows besides. Collective protection:
// "Incluir" the same; "Excluir" and the radio group "Eficaz" while the list
// has rows besides; no "Editar".
struct BotoesEP {
    bool bIncluir = false, bEditar = false, bExcluir = false, bEficaz = false;
};
BotoesEP fBotoesEPI(int iUtilizEPI, bool bLinhas);
BotoesEP fBotoesEPC(int iUtilizEPC, bool bLinhas);
// The answers a new PPE row starts with: effective (Eficaz 0), and "Não" (2)
// to the six questions of its check list; a new collective one: effective.
QList<QPair<QString, QVariant>> fPadroesNovoEPI();
QList<QPair<QString, QVariant>> fPadroesNovoEPC();

// --- Measures: one list in two views ---------------------------------------------------

// Whether the risk's measures may change on the view: the PPRA and its
// addendum change both views, the PCMSO and its addendum only the health
// view; always with the programme open and the risk of the current survey.
bool fMedidaRiscoEditavel(int iModo, int iEditavel, bool bLevantamentoAtual, bool bAbaSaude);
// Deletes the chosen rows of the risk's measures (bookmarks of the list,
// whichever view they were chosen on): a risk's measure goes from both
// views. The list is left without its view filter; nothing is applied.
void pExcluiMedidasRisco(ClientDataSet& Lista, const QList<quint64>& Linhas);
// The catalogue search's named filter (module 13): the active proposed
// measures that apply to the view.
QString fFiltroMedidasRisco(bool bAbaSaude);

// --- Evaluation points -------------------------------------------------------------------

// The heading and the dose by the unit's eSocial code (unMed): 17 the
// illumination levels; 1 and 19 to 22 the noise levels with their dose;
// any other "Avaliação Obtidos".
struct CabecalhoPontos {
    QString sTitulo;
    bool bDose = false;
};
CabecalhoPontos fCabecalhoPontos(const QVariant& vUnMed);
// The corrected level of a point: the level found less the PPE's
// attenuation (null while either is missing).
QVariant fCorrigido(const QVariant& vNivel, const QVariant& vAtenuacao);

// --- Catalogue lists of a risk -----------------------------------------------------------

// A list a risk takes from a catalogue: its table (Cli_MR...), the item's key
// and the description column of the list, the catalogue module with the
// column its description comes from, the search's title and field, and the
// server's named filter that narrows it to the client's items (%1 the
// client), if any.
struct ListaCatalogoRisco {
    const char* sTabela;    // Cli_MRFonGeradoras
    const char* sChave;     // ID_FonGeradora
    const char* sDescricao; // Dsc_FonGeradora
    int iModulo;            // 110
    const char* sOrigem;    // Descricao
    const char* sTitulo;    // "Fontes Geradoras"
    const char* sCampoPesquisa; // "Descrição"
    const char* sFiltro;    // "" or "EPICliente"
};
const QList<ListaCatalogoRisco>& fListasCatalogoRisco();
const ListaCatalogoRisco& fListaCatalogoRisco(const char* sTabela);
// Appends to a risk's list of the catalogue (a map risk's, an occupation's
// PPE or collective protection) each item chosen in the search that it does
// not list yet: its key, its description (a PPE's approval certificate too)
// and the answers a new PPE or collective row starts with; each row posted.
void pIncluiItensCatalogo(ClientDataSet& Lista, ClientDataSet& Escolhidas, const ListaCatalogoRisco& c);

} // namespace vemo::riskmaps
