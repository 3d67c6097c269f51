#pragma once
// rpt_prescription: the medical prescription of one attendance
// ("RECEITUÁRIO MÉDICO"): the company or work site, the employee, one line
// per medicine prescribed with its dosage, and the physician's signature
// field. Parameter string: ID_Empresa;ID_Atendimento;.

#include "UQR_Clinicos.h"

#include "packages/support/UQR_Documento.h"

namespace vemo {
class Band;
class ClientDataSet;
class GroupBand;
class Report;
class ReportLabel;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_ReceitMed : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_ReceitMed();

    ClientDataSet* CdsReceitMed;
    Report* QuickRep1;
    GroupBand* QRGroup1; // one attendance: title and identification
    Band* DetailBand1;   // one medicine
    ReportLabel* QRLbFicha;
    ReportLabel* QRLbNro_Atendimento;
    BlocoIdentificacao Identificacao;
    ReportLabel* QRLbDsc_Med;
    ReportLabel* QRLbPosologia;

private:
    void QuickRep1BeforePrint(Report& r);
    void QRGroup1BeforePrint();
    void DetailBand1BeforePrint();
};

} // namespace vemo::packs
