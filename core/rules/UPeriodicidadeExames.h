#pragma once
// When a risk map's exam falls due: the age bands of the convocation, the
// last result of each exam, and what an attendance that is being opened
// takes of the exams its position requests (once-only exams, exams not yet
// due at a periodic exam, the dismissal inside the validity of the last
// clinical exam). The convocation's list and the server's opening of an
// attendance apply these same rules.

#include <QDate>
#include <QString>

#include <optional>

namespace vemo {

// A map exam's convocation settings (Cli_MRExames); NULL columns stay empty.
struct RegraConvocacao {
    int iTipo = 0; // Tipo_Convocacao: 1 one limit, 2 two bands, 3 three bands
    std::optional<int> LimIdade1, Tipo_LimIdade1, RepIdade1;
    std::optional<int> LimIdade2, RepLimInfIdade2, RepLimSupIdade2;
    std::optional<int> LimInfIdade3, RepLimInfIdade3, RepLimInterIdade3, LimSupIdade3, RepLimSupIdade3;
    // Months from the admissional exam to the first periodic one (above 0;
    // else the age band's repetition).
    std::optional<int> RepAposAdmissao;
};

// Completed years of life on dtAte, by the calendar: the year is counted
// from the birthday on (a 29 February birthday from 1 March in other years).
// The convocation, the opening of an attendance and the certificate count
// ages with it; fSQLIdadeCompleta is the same count inside a statement.
std::optional<int> fIdadeCompleta(const QDate& dtNascimento, const QDate& dtAte);
// The statement text of fIdadeCompleta for two date expressions.
QString fSQLIdadeCompleta(const QString& sNascimento, const QString& sAte);
// Kind 1 keeps the exam only below its limit ("Até", mode 0) or from it on
// ("a Partir", mode 1); the other kinds always.
bool fConvocaPelaIdade(const RegraConvocacao& R, std::optional<int> iIdade);
// The months between exams: the age band's repetition, or, when the last
// exam was done in an admissional attendance (iTipoAtendimentoAT 2), the
// repetition after the admission when it is above 0; the last exam's
// validity instead when it is above 0 and below that repetition.
std::optional<int> fPeriodicidadeExame(const RegraConvocacao& R, std::optional<int> iIdade,
                                       std::optional<int> iValidadeAT, int iTipoAtendimentoAT = 0);
// Never done: today. Else the last exam plus its validity when above 0,
// else plus the periodicity (invalid when there is none).
QDate fProximoExame(const QDate& dtUltimo, std::optional<int> iValidadeAT, std::optional<int> iPeriodicidade,
                    const QDate& dtHoje);
// Exams 1 to 5 are the clinical exam (1); the others themselves.
int fFamiliaExame(int iExame);
// Whether an attendance's exam counts as the last one done: a result
// (above "Solicitado"), an attendance kind below dismissal, return to work
// left out on request.
bool fContaComoUltimoExame(int iTipoExame, int iResultado, bool bSemRetorno);

// The last result of an exam family for the employee at the client.
struct UltimoExame {
    QDate dtExame;
    std::optional<int> iValidade; // months, as recorded with the result
    int iTipoAtendimento = 0;     // the kind of the attendance it was done in
};

// A map exam that the kind of the attendance requests.
struct ExameDoAtendimento {
    std::optional<RegraConvocacao> Regra; // empty: the row sets no convocation rule
    bool bObrigDem = false;               // obligatory at dismissal (Obrig_Dem 0)
};

// Whether the attendance takes the exam: an exam done once only
// (Tipo_Convocacao 0) is not repeated once it has a result; a periodic exam
// (kind 3) takes it only inside its age band and when due: never done, or
// its next date, less iValExCompl days, on or before today; a dismissal
// (kind 6) inside the validity of the last clinical exam takes only the
// exams obligatory at dismissal.
bool fExameNoAtendimento(int iTipoExame, const ExameDoAtendimento& Exame, std::optional<int> iIdade,
                         const std::optional<UltimoExame>& Ultimo, int iValExCompl, const QDate& dtHoje,
                         bool bDemissaoNaValidade);

// How long the admissional and the periodic exam stay valid for the
// dismissal, as the clinical exam's row of the map sets it: kind 0 "Não
// Aplicável", 1 "Grau de Risco" (the days of the client's risk degree), 2
// "Critério Médico" (the row's days).
struct ValidadeDemissao {
    std::optional<int> Tipo_ValAdmDem, Val_AdmDem, GrauRisco_AdmDem;
    std::optional<int> Tipo_ValPerDem, Val_PerDem, GrauRisco_PerDem;
};
// The days of one validity (0: none).
int fDiasValidadeDemissao(std::optional<int> iTipo, std::optional<int> iDias, std::optional<int> iDiasGrauRisco);
// Whether a dismissal today is inside the validity of the last clinical
// exam: an admissional one by the admissional's validity, a periodic,
// return-to-work or change-of-function one by the periodic's.
bool fDemissaoNaValidade(const std::optional<UltimoExame>& UltimoClinico, const ValidadeDemissao& V,
                         const QDate& dtHoje);

// --- Which exams of a map are active ----------------------------------------------------------------------
// A map exam row (Cli_MRExames) is kept (Status 0), finished (1) or in
// progress (2: written in a survey not yet in force). The survey that last
// took it up (ID_AdendoSeq) turns it over with Opc_Adendo 1: a kept exam is
// deactivated, a finished one taken up again. An addendum turns nothing over
// until it is in force: until then the PCMSO in force decides.

// SQL: the row (alias a) is turned over by the addendum that last took it up,
// when that addendum (alias XA of Cli_MRAdendos) meets sVigente.
QString fSQLViradoPorAdendo(const QString& a, const QString& sVigente);
// SQL: the exam row (alias a) is active in the PCMSO in force: kept and not
// deactivated by an addendum whose PCMSO is in force (concluded, or kept for
// consultation, with its PCMSO finished), or finished and taken up again by
// one. Rows of a survey in progress are not.
QString fSQLExameEmVigencia(const QString& a);

} // namespace vemo
