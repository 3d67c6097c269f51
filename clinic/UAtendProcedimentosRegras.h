#pragma once
// The rules of the exam procedure form (TFrmAtend_Procedimentos), without a
// screen: the checks of a result, "Válido até", what each state of the row
// enables, the lists' statements, the unit command of a save and the names
// of the digitised result pages.

#include "UAtendItensRegras.h"
#include "core/rules/UPaginasExame.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace vemo::clinic {

constexpr int kExameAudiometria = 8;
constexpr int kExameAcuidadeVisual = 10;
constexpr int kExameToxicologico = 17;
// Exam ids up to 7 are the attendance's own clinical procedures.
constexpr int kUltimoExameClinico = 7;
constexpr int kPaginasDigitalizadas = 10;
constexpr int kLimitePaginaMB = 2;
// The colour of a page panel that holds a file ("Visualizar").
constexpr unsigned kCorPaginaComArquivo = 11197951;

// --- The checks of a result -----------------------------------------------------------------------------------

// What the checks read of the form.
struct DadosProcedimento {
    int resultado = 0;              // 0 not done, 1 requested, 2 normal, 3 altered
    bool dataVazia = true;          // Dta_Exame null
    bool marcaUnidade = false;      // the unit's "*" shows
    bool unidadeVazia = true;
    bool marcaProfissional = false; // the professional's "*" shows (toxicological exam, not refused)
    bool profissionalVazio = true;
    QString codigo;                 // codSeqExame
};
// The lines of what is missing or invalid, in the form's order; only a
// result above 1 ("Normal", "Alterado") is checked. Empty: it passes.
QStringList fLinhasProcedimento(const DadosProcedimento& d);
// The line of a toxicological exam code (two capital letters A-Z, then nine
// digits); empty when it is valid.
QString fLinhaCodigoToxicologico(const QString& sCodigo);

// "Válido até": the short date of the exam's date plus the validity's
// months; empty when either is empty.
QString fValidoAte(const QVariant& DtaExame, const QVariant& Validade);

// --- Enabling -------------------------------------------------------------------------------------------------

struct HabProcedimento {
    bool unidade = false;     // unit kind, unit, professional, "S-2220"
    bool geral = false;       // the result's controls, date, specialty, note, validity, ...
    bool aso = false;         // "ASO"
    bool pppRelAnual = false; // "PPP", "Relatório Anual"
    bool financeiro = false;  // payment, value, "Cobrado"
    bool recusa = false;      // the refusal box
};
// pHabilitaProcedimento: by editable, the exam id, the attendance's kind
// (Tipo_Exame), the exam's Status and Cobrado ("1" not yet charged).
HabProcedimento fHabilitaProcedimento(bool bEditavel, int iID_Exame, int iTipo_Exame, int iStatus,
                                      const QVariant& Cobrado);

// The refusal rule, by the refusal box's enabling and tick.
struct HabRecusa {
    bool codigoEditavel = false; // the toxicological code edit
    bool marcas = false;         // the "*" of the code and of the professional
    bool recusaHabilitada = false;
};
HabRecusa fRegraRecusa(bool bRecusaHabilitada, bool bRecusaMarcada);

// The unit kind's rule: the unit lookup, its "*" and the professional
// lookup, by the kind's item (3 "Terceiro - Sem Custo" has no unit, save
// for the toxicological exam) when the unit controls are enabled at all.
bool fHabilitaUnidade(bool bUnidadeHabilitada, int iTipoUnidade, int iID_Exame);

// pHabilitaResultado, by the result group's enabling, its item and ordExame.
struct HabResultado {
    bool ocupacional = false;  // "Ocupacional", "Não Ocupacional"
    bool estavel = false;      // "Não Aplicável", "Estável", "Agravamento"
    bool especialista = false; // specialty, "Imprimir", "Deve Laudo"
    bool data = false;         // "Data Realização"
};
HabResultado fHabilitaResultado(bool bResultadoHabilitado, int iResultado, int iOrdExame);

// Whether the form edits the exam, by its origin (0 attendance record, 1
// consulting room, 2 exam results): the attendance's status (the status
// shown for origin 0, StatusAtend for the others) is open and the exam is
// no "Aproveitamento" (Status 2).
bool fProcedimentoEditavel(const QVariant& StatusAtendimento, int iStatusExame);

// --- Lists ----------------------------------------------------------------------------------------------------

// The names the lookups show for the stored row, the exam's description,
// its procedure code and the registering user (parameters :ID_Atendimento,
// :ID_Exame).
QString fSQLDetalhesProcedimento();
// The units of a kind (0 own, 1 accredited partner, 2 and 3 laboratories).
QString fSQLUnidadesProcedimento(int iTipoUnidade);
// The doctors and speech therapists.
QString fSQLProfissionaisProcedimento();
// The specialties (the first one, "none", left out).
QString fSQLEspecialidades();
// The empty lists of a changed unit kind.
QString fSQLUnidadeVazia();
QString fSQLProfissionalVazio();

// --- The unit command -----------------------------------------------------------------------------------------

// "V" followed by the thirteen values of ComandoExame, each closed by ";".
QString fComandoUnidade(const ComandoExame& c);

// --- Digitised pages ------------------------------------------------------------------------------------------

// The client's result folder and a page's file (core/rules/UPaginasExame.h).
using vemo::fArquivoPagina;
using vemo::fPastaResultadoExame;
// The page of a control by the last character of its name ("0" for 10); 0
// when it ends in no digit.
int fPaginaDoControle(const QString& sNome);

} // namespace vemo::clinic
