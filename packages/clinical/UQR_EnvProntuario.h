#pragma once
// rpt_record_envelope: the cover of an employee's paper medical record
// ("PRONTUÁRIO MÉDICO"), A4 landscape: the employee's identification at his
// current admission and occupation, and an empty grid of ten exam lines to
// fill in by hand. No letterhead and no page number. Parameter string:
// ID_Cliente;ID_Funcionario;.

#include "packages/support/UQR_Documento.h"

namespace vemo {
class Band;
class ClientDataSet;
class Report;
} // namespace vemo

namespace vemo::packs {

class RotulosFicha;

class TQRFrm_EnvProntuario : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_EnvProntuario();
    ~TQRFrm_EnvProntuario() override;

    ClientDataSet* CdsEnvProntuario;
    Report* QuickRep1;
    Band* DetailBand1;

private:
    void QuickRep1BeforePrint(Report& r);
    void DetailBand1BeforePrint();

    RotulosFicha* m_rotulos;
};

} // namespace vemo::packs
