#pragma once
// The decisions about the exams a position requests under the PCMSO, without
// a screen: when an exam row may change, which band group and which inputs
// the exam dialog (TFrmCadCli_MRExames) shows and enables, what its choices
// write, and what an exam chosen in the product search does to the position's
// list; the command text that travels with a new exam's apply.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

namespace vemo::riskmaps {

// The clinical exam: the only one with the dismissal validities, never
// deactivated nor deleted.
constexpr int kExameClinico = 1;

// --- The row guard (every insert, edit and delete of an exam row) ---
struct ContextoGuardaExame {
    int iModo = 0;
    int iStatus_PCMSO = 0;        // the map's
    int iStatus_PCMSOAdendo = 0;  // mode 5: the addendum's
    int iLevantamento = 0;        // the editor's current survey
    // The current position: its survey and state.
    int iCargoAdendoSeq = 0;
    int iCargoStatus = 0;
    int iCargoOpcAdendo = 0;
};
// True when the exam rows may not change (refused with the consult-only
// message).
bool fRecusaExame(const ContextoGuardaExame& c);

// The band group shown for a Tipo_Convocacao (0 .. 3; anything else 0).
int fGrupoFaixas(const QVariant& vTipo_Convocacao);

// --- The survey choice ---
// Whether the survey combo may change: the editor's exams mark of an open
// PCMSO addendum, the position taken up by the current survey and not
// deactivated by it, the exam active (Status 0).
bool fLevantamentoHabilitado(int iMarcaExames, int iCargoAdendoSeq, int iCargoOpcAdendo, int iStatus,
                             int iLevantamento);
// What choosing an item of the survey combo writes: ID_AdendoSeq and, when
// set, Opc_Adendo.
struct EscolhaLevantamento {
    int ID_AdendoSeq = 0;
    std::optional<int> Opc_Adendo;
};
EscolhaLevantamento fEscolhaLevantamento(int iItem, int iID_Levantamento, int iStatus, int iLevantamento);
// The editable state E of an exam row: not a finished exam (Status 1); the
// programme's PCMSO not finished and the row taken up by the current survey.
bool fExameEditavel(int iStatus, int iStatus_PCMSO, int iID_AdendoSeq, int iLevantamento);
// "Desativar" may be ticked: not the clinical exam and not a finished row.
bool fDesativarHabilitado(int iID_Exame, int iStatus);
// "Desativar" (with its frame) shows: the combo enabled with its second
// item selected.
bool fDesativarVisivel(bool bComboHabilitado, int iItem);

// --- The enabling table by E ---
struct EstadoExame {
    bool bEditavel = false;       // E
    int ID_Exame = 0;
    bool bAdmissional = false;    // ticked (stored 0)
    bool bPeriodico = false;
    bool bDemissional = false;
    int ObrigDem_Exame = 1;       // the product's: 0 makes the dismissal exam mandatory
    int Exigencia = 0;            // 0 "Obrigatório", 1 "Sugerido"
    int Tipo_ValAdmDem = 0;       // 2 "Critério Médico"
    int Tipo_ValPerDem = 0;
};
struct HabilitacaoExame {
    bool bGeral = false;          // the exam kinds but the dismissal, the bands, the exigency, the documents
    bool bValAdmDem = false;
    bool bDiasAdmDem = false;
    bool bValPerDem = false;
    bool bDiasPerDem = false;
    bool bDemissional = false;
    bool bObrigDem = false;
};
HabilitacaoExame fHabilitacaoExame(const EstadoExame& e);

// What choosing "Obrigatório" (0) or "Sugerido" (1) writes: Exigencia and,
// for an obligatory exam whose product makes the dismissal exam mandatory,
// the dismissal exam ticked with its "Obrigatório".
QList<QPair<QString, QVariant>> fEscolhaExigencia(int iExigencia, int iObrigDem_Exame);

// --- Including exams chosen in the product search ---
enum class DecisaoExame {
    Inclui,            // a new row of the current survey
    JaAtivo,           // in an addendum the exam is still active: skipped with a message
    JaListado          // the position lists it already (whatever the survey): skipped silently
};
// A row of the exam the position has.
struct ExameExistente {
    int ID_Exame = 0;
    int Status = 0;
    int ID_AdendoSeq = 0;
};
DecisaoExame fInclusaoExame(int iID_Exame, int iLevantamento, const QList<ExameExistente>& Existentes);
QString fMsgExameAtivo(const QString& sExame);

// The clinical exam is never deleted.
bool fRecusaExcluirExame(int iID_Exame);
QString fMsgExcluirExameClinico(); // "Não é possível excluir o Exame Médico."

// "I" + contract + ";" + exam + ";" + the price the search shows + ";" +
// user + ";": the price travels as the search gave it (decimal point), the
// server reads its own.
QString fComandoExameIncluido(qint64 iContrato, qint64 iExame, const QVariant& vVlr_Venda, qint64 iUsuario);

// The exam search's named filter (module 4): active complementary exams.
QString fFiltroExamesPCMSO();

} // namespace vemo::riskmaps
