#pragma once
// TFrmAtend_Riscos: one risk factor of an attendance. The group and the
// agent are shown as they came from the risk picker; only "Exibir no ASO"
// is changed here, while the attendance is open.
//
// The attendance record binds DsLinha to its risk list on the row, gives the
// attendance row (CdsAtendimento) and shows the dialog modally (mrOk after a
// save).

#include "core/UCadastro.h"

class QFrame;

namespace vemo {

class DBCheckBox;
class DBEdit;

class TFrmAtend_Riscos : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmAtend_Riscos(QWidget* parent = nullptr);

    ClientDataSet* CdsAtendimento = nullptr;

    DBEdit* DBEdID_Risco;
    DBEdit* DBEdcodFatRisR;
    DBEdit* DBEdDsc_Risco;
    QFrame* ShpCorRisco;
    DBEdit* DBEdID_Agente;
    DBEdit* DBEdcodFatRisA;
    DBEdit* DBEdDsc_Agente;
    DBCheckBox* DBCkbASO;

protected:
    void FormShow() override;
};

} // namespace vemo
