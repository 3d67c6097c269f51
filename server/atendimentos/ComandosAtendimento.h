#pragma once
// The commands the attendances' list (DspAtendimentos) carries as owner data
// (docs/server-methods.md, "Attendances"). Each value is closed by ";"; they
// are read by a fixed pattern, never as SQL:
//
//   I<26 values>   the opening of an occupational attendance (kinds 2 to 7),
//                  with the one row the apply inserts
//   E<attendance>; the delete of that open attendance
//
// and the attendance's exams (DspAtend_Exames) the commands of one exam:
//
//   I<13 values>   the insert of one exam of an open attendance
//   V<13 values>   the change of an exam's unit kind or unit (the procedure
//                  form sends it when either changed; an update without it
//                  stays allowed): the same values as "I", read as strictly
//                  and checked the same way against the changed row and the
//                  stored, open attendance; only an empty App (the
//                  consulting room's and the exam results' rows have none)
//                  is not compared
//
// and the attendance's changed row the release command of the certificate
// (ASO) dialog, two digits and then values each closed by ";":
//
//   <kind><operation><values>   kind Tipo_Exame (2 to 8); operation 0 the
//                  release, 1 the certificate date removed, 2 the
//                  employee's dismissal, 3 the dismissal date removed
//
// "I" runs after the row was written, in the apply's transaction: the
// values must be the row's as stored and the user the logged one; then,
// under a lock of the employee, a second open attendance is refused, and the
// rows the attendance starts with are written (the medical exam, the
// employee's medical record with its questionnaire when he has none yet,
// the physical examination's questionnaire, the exams and risk factors of
// the risk map at the environment and position). Any refusal leaves nothing
// of the apply.

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace vemo {
struct Delta;
struct DeltaRow;
}

namespace vemo::server {

class Session;

// The opening command's values, in their order (the numbers are the
// positions in the text). An empty value reads as -1 where it may be empty.
struct ComandoAbertura {
    int iEmpresa = 0;          // 1
    int iTipoExame = 0;        // 2: 2 to 7
    bool bSemExameMedico = false; // 3: "1"
    int iUnidAtend = 0;        // 4
    int iFuncionario = 0;      // 5
    int iStatusAdmissao = -1;  // 6: empty for an employee without admission
    int iAtendimento = 0;      // 7
    int iAnamProntuario = -1;  // 8: the medical record's questionnaire
    int iFrmProntuario = -1;   // 9
    int iAnamExFisico = -1;    // 10: the physical examination's questionnaire
    int iCliente = 0;          // 11
    int iLocal = -1;           // 12
    int iContrato = -1;        // 13
    int iMapRisco = -1;        // 14
    int iAdmissao = 0;         // 15 } the occupation registered before the
    int iOcupacao = 0;         // 16 } risk map (0 and 0: none)
    int iLotacao = -1;         // 17
    int iCargo = -1;           // 18
    int iAtendimentoTipo = 0;  // 19: Atendimento, 0 contract, 1 walk-in, 2 partner
    int ieSocial = 0;          // 20
    int iOrdExame = 0;         // 21
    int iOrigem = 0;           // 22: 0 reception, 1 employee record
    int iApp = 0;              // 23
    int iValExCompl = -1;      // 24
    int iValDemReint = -1;     // 25
    int iUsuario = 0;          // 26

    bool operator==(const ComandoAbertura&) const = default;
};

// The command that goes with the insert of one exam (procedure) of an
// attendance (DspAtend_Exames), or with the change of its unit, in its
// order: the attendance's values but for the row's unit kind, unit and exam.
// An empty value reads as -1.
struct ComandoExame {
    int iApp = -1;            // 1
    int iEmpresa = -1;        // 2
    int iTipoUnidAtend = -1;  // 3: the row's
    int iUnidAtend = -1;      // 4: the row's
    int iPrestadora = -1;     // 5
    int iCliente = 0;         // 6
    int iLocal = -1;          // 7
    int iAtendimento = 0;     // 8
    int iFuncionario = 0;     // 9
    int iTipoExame = 0;       // 10
    int iOrigem = -1;         // 11: Orig_Registro
    int iAtendimentoTipo = 0; // 12: Atendimento
    int iExame = 0;           // 13: the row's

    bool operator==(const ComandoExame&) const = default;
};

// The release command's values (docs/server-methods.md, "Attendances"). All
// forms start with the ten values up to Lota_Nova; the release of a
// dismissal exam (kind 6) and the dismissal add the dismissal date, the
// release of any other kind the start date, map, environment, position,
// coordinating doctor and attendance kind. An empty value reads as -1, an
// empty date as a null one; dates are dd/MM/yyyy only.
struct ComandoLiberacao {
    int iTipoExame = 0;        // first digit
    int iOperacao = 0;         // second digit: 0, 1, 2 or 3
    int iEmpresa = -1;         // 1
    int iCliente = 0;          // 2
    int iLocal = -1;           // 3
    int iAtendimento = 0;      // 4
    int iUsuario = 0;          // 5: the logged user, or the one whose release
                               //    ("Liberação") the session confirmed
    QString sResultadoEvento;  // 6: "0", "1", "2" or the open events' codes
    int iFuncionario = 0;      // 7
    int iAdmissao = -1;        // 8
    int iOcupacao = -1;        // 9
    int iLotaNova = -1;        // 10: 0 a new occupation, 1 none
    QDate dDemissao;           // 11: release of kind 6, dismissal
    QDate dInicio;             // 11: release of the other kinds (may be empty)
    int iMapRisco = -1;        // 12 }
    int iLotacao = -1;         // 13 }
    int iCargo = -1;           // 14 } release of the other kinds
    int iMedCoord = -1;        // 15 }
    int iAtendimentoTipo = -1; // 16 }

    bool operator==(const ComandoLiberacao&) const = default;
};

// nullopt when the owner data does not start with a digit; raises the
// user's message when it does but is not one of the forms above.
std::optional<ComandoLiberacao> fLeComandoLiberacao(const QString& sOwnerData);
// Whether an operation fits the attendance's stored status: a release an
// open attendance (0), the others a concluded one (1).
bool fOperacaoCabeNoStatus(int iOperacao, int iStatus);
// Whether the command dismisses the attendance's admission (the dismissal,
// a dismissal exam released) or undoes that dismissal (the dismissal date
// removed, a dismissal exam's certificate date removed).
bool fDesligaAdmissao(const ComandoLiberacao& c);
bool fReativaAdmissao(const ComandoLiberacao& c);

// nullopt when the owner data does not start with "I"; raises the user's
// message when it does but is not the 26 values of the form above.
std::optional<ComandoAbertura> fLeComandoAbertura(const QString& sOwnerData);
// The attendance an "E" command names; nullopt when the owner data does not
// start with "E"; raises the user's message when it does but is not
// "E<id>;".
std::optional<int> fLeComandoExclusao(const QString& sOwnerData);

// The exam's command: nullopt when the owner data does not start with "I";
// raises the user's message when it does but is not exactly the 13 values
// of the form above, each closed by ";".
std::optional<ComandoExame> fLeComandoExame(const QString& sOwnerData);
// The unit's command: the same for "V".
std::optional<ComandoExame> fLeComandoUnidade(const QString& sOwnerData);

// Why the stored exam may not be deleted (the user's message), empty when
// it may: charged (Cobrado 0); the toxicological exam (17) once the
// attendance has its S-2221 event; a medical exam of kinds 2, 4, 5, 6, 7.
QString fRecusaExclusaoExame(int iCobrado, int iExame, int iEvS2221);

// DspAtendimentos, before each row: an inserted row of kind 2 to 7 needs the
// opening command (kind 8 and above: none); a released attendance changes
// only by withdrawing the release or by its dismissal date; a changed status or ASO date
// needs resource 11 of the attendances, and a changed status the stored one
// the client read; a changed row with the release command is checked
// against the stored row (locked) and runs it; a deleted row needs the "E" command
// naming it, must be open as stored and takes with it its details, the
// medical record it made when no other attendance of the employee uses it
// and its eSocial rows while each is still available.
void pRegraAtendimento(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row);
// DspAtendimentos, after the rows: the opening command (above).
void pExecComandoAbertura(Session& s, const QVariant& ownerData, const Delta& delta);
// DspAtendimentos, after the rows: each occupational attendance (kinds 2 to
// 7) whose status the apply changed is checked as stored. Concluded, it is a
// release and passes every check the release dialog and the attendance
// record make (clinic's rules in core/rules/UAtendASORegras.h): an "Apto"
// attendance of a contract client only with its release command, the
// examining doctor, the company's rules on exams without result or altered
// and on an open referral slip, the opinion and the one that goes with the
// result, the certificate's date (not after the server's), the start or
// dismissal date; who released it (the command's user, else the logged
// one) goes into ID_Usu_Lib. Reopened, it keeps no certificate date, start
// date or (kind 6) dismissal date, its result is "Apto" again and
// ID_Usu_Lib is cleared. On a client company's own installation (a user tied
// to client companies) only a doctor does either. Then the opening command.
void pDepoisAtendimentos(Session& s, const QVariant& ownerData, const Delta& delta);

// DspAtend_Exames, before each row: a new exam of the system's own (1 to 7)
// is refused; any other new exam needs the exam's command, whose values
// must be the row's and the stored attendance's, and an open attendance; a
// changed exam that comes with the unit's command "V" is checked the same
// way against the changed row; a deleted exam is judged as stored
// (fRecusaExclusaoExame).
void pRegraExame(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row);

// The details of a released attendance (an occupational one concluded by
// its certificate) and the medical record rows of the attendance that made
// the record are not changed: each refuses with the user's message that
// says how (withdraw the release). The attendance's row: pRegraAtendimento.
void pRecusaAtendimentoLiberado(Session& s, const QVariant& atendimento);
void pRecusaProntuarioLiberado(Session& s, const QVariant& prontuario);

// DspAtend_Exames, after the rows: each new exam takes its procedure code
// (procRealizado) from its product, whatever the row carried.
void pProcedimentoDoProduto(Session& s, const QVariant& ownerData, const Delta& delta);

// The command that goes with the first store of an audiometry row
// (TDMEX_Avaliacao's DspAtend_Audio), its values each closed by ";":
//
//   I<attendance>;<questionnaire>;   the audiometry questionnaire
//                  (Cfg_Anamnese of kind 2; 0 none) that applied to the
//                  attendance when the row was made
struct ComandoAudiometria {
    int iAtendimento = 0;
    int iAnamAudio = 0;

    bool operator==(const ComandoAudiometria&) const = default;
};

// nullopt when the owner data does not start with "I"; raises the user's
// message when it does but is not the two values above.
std::optional<ComandoAudiometria> fLeComandoAudiometria(const QString& sOwnerData);
// DspAtend_Audio, after the rows: the command goes only with the insert of
// one audiometry row of its attendance; the questionnaire must be one of
// audiometry; its items asked in the attendance's kind, of the employee's
// sex or of both, are written as the audiometry's answers, every one "no".
void pExecComandoAudiometria(Session& s, const QVariant& ownerData, const Delta& delta);

} // namespace vemo::server
