#pragma once
// The decisions of the supplier record and of a contract's exam prices and
// prepaid packages, without a screen: the package checks and dates, the
// attendance hours typed as "hhmm" (the defaults of a supplier's settings
// are with the other person rows', UPessoaRegras.h).

#include <QDate>
#include <QString>

namespace vemo::clients {

// --- Prepaid packages ----------------------------------------------------------------------

// The field a refusal puts the focus on.
enum class CampoPacote { Nenhum, Total, Mensal, Inicio, Fim };

struct RecusaPacote {
    CampoPacote campo = CampoPacote::Nenhum;
    QString mensagem; // empty: accepted
};

// A package of iTotal exams, at most iMensal a month (0: no monthly limit),
// valid for iVigencia months: the total must be above 0 and, with a monthly
// limit, the limit times the months must be the total.
RecusaPacote fConfereQuantidades(int iTotal, int iMensal, int iVigencia);
// The prepaid clinical exams' package: the quantities, then its start and
// end dates (null: not chosen), in this order.
RecusaPacote fConferePacote(int iTotal, int iMensal, int iVigencia, const QDate& dInicio, const QDate& dFim);

// The dates of a package that starts on dInicio: its last day (iVigencia
// months later, less a day) and the last day of its first month.
struct DatasPacote {
    QDate fim;
    QDate fimMes;
};
DatasPacote fDatasPacote(const QDate& dInicio, int iVigencia);

// The validity list: "01 Mês", "02 Meses" ... "12 Meses".
QString fTextoVigencia(int iMeses);

// --- Attendance hours --------------------------------------------------------------------------

// A time kept as hhmm (800 is 08:00) shown "08:00"; empty for no value.
QString fHoraHHMM(int iHHMM);
// A time typed "0830" or "08:30" as hhmm; -1 when it is no time of the day.
int fHHMMDigitada(const QString& sTexto);

} // namespace vemo::clients
