#pragma once
// The authorization slip's rules on its data alone: the slip number, the
// exam lines (the exam kind's line, then one line per exam, thirty at most)
// and which of the risk map's exams the slip authorizes for a booking,
// with the validity of the employee's earlier results.

#include "UASOExames.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace vemo::packs {

// Exam lines the slip prints (QRLbDscExam1 to QRLbDscExam30).
constexpr int kLinhasGuiaAuto = 30;

// " Guia nº " + the booking's id in seven digits.
QString fNroGuiaAuto(qint64 iID_Agendamento);

// The exam kind's line: "( x ) " + the kind's text when it reads
// "Consulta Médica" or "Exames Médicos", else "( x ) Exames Médico " + it.
QString fLinhaTipoExameGuia(const QString& sDsc_TipoExame);

// The slip's exam lines: the kind's line, then "( x ) " + each exam, the
// whole cut at kLinhasGuiaAuto lines.
QStringList fLinhasGuiaAuto(const QString& sDsc_TipoExame, const QStringList& Exames);

// What the exam list needs of the booking.
struct AgendamentoGuia {
    int Tipo_Exame = 0;
    int Sexo = 0;       // the employee's: 0 male, 1 female
    QDate Dta_Nascimento;
    QDate Dta_Agendamento;
    bool Aproveita = false; // the client reuses earlier results (Cli_Ad.Aproveit_Exame 0)
};

// The employee's age for the slip's rules: the years completed by the
// booking date, by the calendar (fIdadeCompleta, as the certificate); 0
// without either date.
int fIdadeGuiaAuto(const QDate& dNascimento, const QDate& dAgendamento);

// The exams the slip authorizes, by name: of the map's rows (active, above
// the first exam, of the employee's sex or both), those the booking's kind
// asks (its column 0). With reuse, those whose next due date (the earlier
// result's date plus its validity, or the map's age-band validity, less
// Val_ExCompl days; the booking date without an earlier result or without a
// validity) falls on or before the booking, and at a dismissal also every
// asked exam obligatory at dismissal (Obrig_Dem 0); without reuse, every
// asked exam and at a dismissal every row obligatory at dismissal. Only
// kinds 2 to 6 list exams.
QStringList fExamesGuiaAuto(const QList<ExamesVariantesASO::ExameMapa>& Exames, const AgendamentoGuia& Ag,
                            const QHash<int, ExamesVariantesASO::ResultadoAnterior>& Anteriores);

} // namespace vemo::packs
