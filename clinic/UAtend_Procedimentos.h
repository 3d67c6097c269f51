#pragma once
// TFrmAtend_Procedimentos: the result of one exam (procedure) of an
// attendance.
//
// The opener writes its origin into the Tag of DsAtend_Exames (0 the
// attendance record's exam list, 1 the consulting room's queue or exam
// history, 2 the exam results' row), binds DsAtend_Exames to the exam row
// and DsAtendimentos to the attendance data (for origins 1 and 2 the same
// row, which carries the attendance's columns and its status as
// StatusAtend), shows the form modally and releases it.

#include "platform/ui/FormBase.h"

#include <functional>

namespace vemo {

class ClientDataSet;
class DataSource;

class TFrmAtend_Procedimentos : public FormBase {
    Q_OBJECT
public:
    explicit TFrmAtend_Procedimentos(QWidget* parent = nullptr);

    DataSource* DsAtend_Exames;
    DataSource* DsAtendimentos;
    // Origin 2: the exam results' list, whose current row takes the exam's
    // new result after a save (set by the results form before showing).
    ClientDataSet* CdsExamesLista = nullptr;

    // The consulting room, while it is open, answers here: its current queue
    // row takes the medical exam's new result (RExMedico) and is applied.
    // Empty while no consulting room is open.
    static std::function<void(int iResultado)>& pAtualizaFila();
};

} // namespace vemo
