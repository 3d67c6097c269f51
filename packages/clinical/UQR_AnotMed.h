#pragma once
// rpt_medical_notes: the medical notes of one attendance ("ANOTAÇÕES
// MÉDICAS"): the company or work site, the employee, the notes written in
// the attendance (ten empty lines to write on when there are none), the exam
// date, the examining physician with the scanned signature and the
// technical responsible. Parameter string: ID_Empresa;ID_Atendimento;.

#include "UQR_Clinicos.h"

#include "packages/support/UQR_Documento.h"

namespace vemo {
class Band;
class ClientDataSet;
class GroupBand;
class Report;
class ReportImage;
class ReportLabel;
class ReportMemo;
class ReportRichText;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_AnotMed : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_AnotMed();

    ClientDataSet* CdsAnotMed;
    Report* QuickRep1;
    GroupBand* QRGroup1;    // one attendance: title and identification
    Band* ChildBand1;       // the notes
    Band* ChildBand2;       // exam date, physician, technical responsible
    ReportLabel* QRLbFicha; // the title
    ReportLabel* QRLbNro_Atendimento;
    BlocoIdentificacao Identificacao;
    ReportMemo* QRMemoAnota_Medica;
    ReportLabel* QRLbDta_Exame;
    ReportImage* ImgAssinatura_MedExaminador;
    ReportLabel* QRLbNome_Medico;
    ReportLabel* QRLbCRM_Medico;
    ReportRichText* QRRichRespTecnico; // the technical responsible, the role in bold

private:
    void QuickRep1BeforePrint(Report& r);
    void QRGroup1BeforePrint();
};

} // namespace vemo::packs
