#pragma once
// rpt_registration_sheet: an employee's registration sheet ("FICHA
// CADASTRAL"): the personal, document, address and disability data with the
// photo, once, then one line per occupation of every admission at the
// client, ended ones included (one line with the client's head office when
// there is none). Provider letterhead of layout 3, "Página n de m".
// Parameter string: ID_Empresa;ID_Cliente;ID_Funcionario;.

#include "packages/support/UQR_Documento.h"

#include <QString>

namespace vemo {
class Band;
class ClientDataSet;
class Report;
class ReportImage;
} // namespace vemo

namespace vemo::packs {

class RotulosFicha;

class TQRFrm_FCadastral : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_FCadastral();
    ~TQRFrm_FCadastral() override;

    ClientDataSet* CdsFCadastral;
    Report* QuickRep1;
    Band* QRGroup1;    // the personal data, once per employee
    Band* DetailBand1; // one occupation
    ReportImage* QRImgFoto;

private:
    void QuickRep1BeforePrint(Report& r);
    void QRGroup1BeforePrint();
    void DetailBand1BeforePrint();

    RotulosFicha* m_rotulos;
};

} // namespace vemo::packs
