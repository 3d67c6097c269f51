#pragma once
// The decisions of the elaboration editor (TFrmCadCli_MRPPRA) without a
// screen: what each mode shows and allows, the context marks the record
// editors read, the guards of the structure actions (environments,
// positions, risks), what an agent chosen in the risk picker does to the
// position's risks, the rows' colours and the command texts that travel with
// the applies.

#include "UMapaRiscosTabelas.h"

#include "core/UConversoes.h"

#include <QList>

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace vemo {
class ClientDataSet;
}

namespace vemo::riskmaps {

// Modes of the editor (the opener sets the form's Tag).
constexpr int kModoPPRA = 0;
constexpr int kModoLTCAT = 1;
constexpr int kModoPCMSO = 2;
constexpr int kModoAdendoPPRA = 4;
constexpr int kModoAdendoPCMSO = 5;

// What a mode shows. Any mode outside 0, 1, 2, 4, 5 opens read only under
// the PPRA's title.
struct ModoEditor {
    QString sTitulo;
    QString sFiltroRiscos;    // the risks list's filter; empty: all rows
    bool bExames = false;     // exams, health actions and PCMSO conclusion tabs
    bool bConcLTCAT = false;  // the LTCAT conclusion tab
    bool bValido = false;     // false: read only whatever the map's states
};
ModoEditor fModoEditor(int iModo, int iStatus_LTCAT);

// The programmes' states the marks depend on: the map's, and in the addendum
// modes the addendum's.
struct EstadosEditor {
    int Status_PPRA = 0, Status_LTCAT = 0, Status_PCMSO = 0;
    int Status_PPRAAdendo = 0, Status_PCMSOAdendo = 0;
};
// The editable mark: 2 while the programme elaborated is not finished, else
// 0; never raised in mode 5 nor outside the modes.
int fMarcaEditavel(int iModo, const EstadosEditor& e);
// The exams' mark of mode 5: 2 while the PCMSO addendum is open, else 0.
int fMarcaExamesAdendo(int iModo, const EstadosEditor& e);

// Whether the part of the map named by iOpc may change now: 0 PPRA content
// (modes 0 and 4), 1 PCMSO content (2 and 5), 2 LTCAT content (1); the
// editable mark must be above 0. Any other iOpc: false.
bool fCA_MapRisco(int iOpc, int iModo, int iEditavel);

// Whether an environment row's S-1060 state forbids its deletion (the
// row's read-only S-1060 columns; a null counts as no value).
struct EstadoS1060 {
    QVariant ID_EvS1060;
    QVariant S1060;
    QVariant tpOperacaoS1060;
    QVariant StatusS1060;
};
bool fExisteEveSocial(const EstadoS1060& e);

// A survey row's columns the guards and colours read.
struct LinhaLevantamento {
    int Status = 0;
    int Opc_Adendo = 0;
    int ID_Levantamento = 0;
    int ID_AdendoSeq = 0;
};
// An environment or position that the survey deactivated.
bool fInativoAposAdendo(int iStatus, int iOpc_Adendo);

enum class AcaoEstrutura { IncluirAmbiente, IncluirCargo, IncluirRisco, ExcluirAmbiente, ExcluirCargo, ExcluirRisco };
enum class Recusa { Nenhuma, SomenteConsulta, InformeAdendo };

struct ContextoGuarda {
    int iModo = 0;
    int iEditavel = 0;
    int iLevantamento = 0;          // the current survey
    int iStatus_PPRAAdendo = 0;     // mode 4: the addendum's PPRA state
    // The row the action works on: for an include, the parent (the
    // environment of a new position, the position of a new risk); for a
    // delete, the row deleted.
    LinhaLevantamento Linha;
};
Recusa fGuardaEstrutura(AcaoEstrutura Acao, const ContextoGuarda& c);
// The text of the refusal that asks for the addendum (the other is
// fMsgSomenteConsulta of UMapaRiscosRegras.h).
QString fMsgInformeAdendo();

// What an agent chosen in the picker does to the position's risks.
enum class DecisaoAgente {
    Inclui,        // a new row of the current survey
    Reativa,       // the row of the initial survey shown again (Campo 1 -> 0)
    Mantem,        // the row of the initial survey is already shown
    JaAtivo        // in an addendum the agent is still active: skipped
};
struct InclusaoAgente {
    DecisaoAgente Decisao = DecisaoAgente::Inclui;
    QString sCampo; // Reativa: the flag set to 0 ("PPRA" or "LTCAT")
};
// bAtivo: the position has a row of the agent with Status 0 and Opc_Adendo 0;
// vFlagLevantamento0: the mode's flag (LTCAT in mode 1, PPRA otherwise) of
// the agent's row of survey 0, invalid when there is none.
InclusaoAgente fInclusaoAgente(int iModo, int iLevantamento, bool bAtivo, const QVariant& vFlagLevantamento0);
QString fMsgAgenteAtivo(const QString& sAgente);

// A risk row the position already has (all of them, whatever the list shows).
struct RiscoExistente {
    int ID_Agente = 0;
    int ID_Levantamento = 0;
    int Status = 0;
    int Opc_Adendo = 0;
    QVariant PPRA, LTCAT;
};
// An agent of the picker's selection with what it does.
struct AgenteDecidido {
    AgenteEscolhido Agente;
    QString sDescricao; // Dsc_Agente
    InclusaoAgente Inclusao;
};
// Walks the picker's selection (CdsRis_Selecionados) from its first row, in
// its order, and decides each agent against the position's rows.
QList<AgenteDecidido> fDecideSelecao(ClientDataSet& Selecionados, const QList<RiscoExistente>& Existentes, int iModo,
                                     int iLevantamento);
// Mode 1 deletes only the risks the LTCAT entered.
bool fRecusaExcluirRiscoLTCAT(int iModo, int iOrig_Registro);
QString fMsgRiscoNaoLTCAT(const QString& sAgente);

// Row colours; none: the grid's default.
constexpr TColor kCorInativo = 12632256; // grey
std::optional<TColor> fCorAmbienteCargo(int iStatus, int iOpc_Adendo);
std::optional<TColor> fCorRisco(int iStatus, int iOpc_Adendo, const QString& sCorRisco, int iTipo_Risco);
std::optional<TColor> fCorExame(int iStatus, int iOpc_Adendo);

// The survey combo of a record editor: its items and the one selected.
struct ItensLevantamento {
    QStringList Itens;
    int iSelecionado = 0;
};
ItensLevantamento fItensLevantamento(int iID_Adendo, int iID_AdendoSeq, int iLevantamentoAtual);

// The buttons of the three lists.
struct EstadoListas {
    int iModo = 0;
    bool bGrupo = false;          // the map is surveyed by groups (tpLevFatRiscos 1)
    bool bAbaExames = false;      // the lower list shows the exams
    bool bAmbientesAbertos = false, bAmbientesVazio = true;
    bool bCargosAbertos = false, bCargosVazio = true;
    bool bInferiorAberto = false, bInferiorVazio = true; // risks or exams, by the tab
};
struct BotoesListas {
    bool bEdAmbiente = false, bExAmbiente = false;
    bool bInCargo = false, bEdCargo = false, bExCargo = false;
    bool bInInferior = false, bEdInferior = false, bExInferior = false;
};
BotoesListas fBotoesListas(const EstadoListas& e);
// Mode 0 on a group map: the lower list holds the group's risks (position 0).
bool fRiscosDoGrupo(int iModo, bool bGrupo);

// What a new environment and a new position of the map start with (besides
// their keys), in the survey, by the user.
QList<QPair<QString, QVariant>> fPadroesNovoAmbiente(int iLevantamento, int iID_Usu_Cad);
QList<QPair<QString, QVariant>> fPadroesNovoCargo(int iLevantamento, int iID_Usu_Cad);

// The command texts sent with the applies of the structure actions.
QString fPastaFotosMapa(qint64 iCliente, qint64 iMapa); // "Documentos\ID_CLI<c>\PPRA\ID_MR<m>"
QString fComandoExcluiAmbiente(qint64 iMapa, qint64 iLotacao, qint64 iCliente);
QString fComandoExcluiCargo(qint64 iMapa, qint64 iLotacao, qint64 iCargo, qint64 iCliente);
QString fComandoRiscoIncluido(qint64 iEmpresa, qint64 iContrato, qint64 iAgente, qint64 iUsuario);

// The restrictions of the environment and position searches: the server's
// named filters of modules 15 and 16, whose value is the map.
QString fFiltroAmbientesMapa(); // module 15
QString fFiltroCargosMapa();    // module 16

} // namespace vemo::riskmaps
