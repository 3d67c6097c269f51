#pragma once
// The period filter of the commercial desks: a one-row dataset of the two
// dates and their pickers.

#include <QString>

class QGridLayout;
class QWidget;

namespace vemo {

class ClientDataSet;
class DBDataPicker;

struct FiltroPeriodo {
    ClientDataSet* Cds;
    DBDataPicker* Inicio;
    DBDataPicker* Final;
};

// The dataset CdsFiltro of Dono (Dta_Inicio and Dta_Final, one appended row)
// and the pickers DtpInicio and DtpFinal of Pai bound to it: their captions
// (LbDta_Inicio with sInicio, LbDta_Final "até") on row iLinha of Grade,
// the pickers on the row below, in columns iColuna and iColuna + 1.
FiltroPeriodo fCriaFiltroPeriodo(QWidget* Dono, QWidget* Pai, QGridLayout* Grade, const QString& sInicio, int iLinha,
                                 int iColuna);

} // namespace vemo
