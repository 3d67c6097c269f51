#pragma once
// The rules of the sick-leave certificate (rpt_leave_certificate) that need
// no report: the leave's planned days and return, and the certifying
// sentence with the runs it prints in bold.

#include <QDate>
#include <QString>
#include <QStringList>

namespace vemo::packs {

// The leave's planned days and its planned return: an ended absence counts
// its days from the start to the end, both included; an open one the days
// its medical certificates give (0: none). The return is the day after the
// last day; none without a start or without days.
struct PeriodoAfastamento {
    int dias = 0;
    QDate retorno;
};
PeriodoAfastamento fPeriodoAfastamento(const QDate& dInicio, const QDate& dTermino, int iDiasAtestados);

// "Atesto que o funcionário deverá ficar afastado de suas atividades por "
// + the days (or "_____ ") + " dias, a partir da data de " + the leave's date
// (or "___/___/______ ") + " com previsão para retorno de suas atividades na
// data de " + the return's date and "." (or "___/___/______ ."). One day
// reads " dia". The runs: the days, the dates and the blanks that stand for
// them; every occurrence of each prints in bold.
struct FraseAtestado {
    QString texto;
    QStringList negritos;
};
FraseAtestado fFraseAtestado(int iDias, const QDate& dAfastamento, const QDate& dRetorno);

} // namespace vemo::packs
