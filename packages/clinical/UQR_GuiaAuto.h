#pragma once
// rpt_authorization_slip: the exam authorization slip of one booking ("Guia
// de Autorização de Exames"): the client company and the employee, the
// attendance unit where the employee is expected and when, the clinical and
// complementary exams the company authorizes (the exam kind's line and the
// risk map's exams due, thirty lines at most), the company's authorization
// text, the payment options and the signature lines. Provider letterhead of
// layout 3, no page number; the slip number is the booking's id.
// Parameter string: ID_Empresa;ID_Agendamento;.

#include "packages/support/UQR_Documento.h"

#include <QString>

namespace vemo {
class Band;
class ClientDataSet;
class Report;
class ReportLabel;
class ReportRichText;
} // namespace vemo

namespace vemo::packs {

class ExamesVariantesASO;
class RotulosFicha;

class TQRFrm_GuiaAuto : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_GuiaAuto();
    ~TQRFrm_GuiaAuto() override;

    ClientDataSet* CdsGuiaAuto; // the booking with its people, places and unit
    ClientDataSet* CdsExames;   // the risk map's exam rows (its Tag: the lines printed)
    Report* QuickRep1;
    Band* PageHeaderBand1; // QRLbDta_Cad, QRLbID_GuiaAuto under the letterhead
    Band* QRGroup1;        // the slip's body, once per booking (with its chain: the
                           // authorization, the payment and the signatures)
    Band* PageFooterBand1; // QRLbUsuario
    ReportLabel* QRLbID_GuiaAuto;
    ReportLabel* QRLbDta_Cad;
    ReportLabel* QRLbUnidAtend;
    ReportLabel* QRLbDscExam[30]; // QRLbDscExam1 .. QRLbDscExam30
    ReportRichText* QRRichAutoriza;
    ReportLabel* QRLbUsuario;

    // Clears the thirty exam lines.
    void pLimpaExames();
    // The age and the exam lines of the booking.
    void pExamesGuiaAuto();
    // Line iLinha (1 to 30) takes the text kept in QRLbDscExam1's Hint;
    // other numbers are ignored.
    void pPreencheDscExam(int iLinha);

private:
    void QuickRep1BeforePrint(Report& r);
    void QRGroup1BeforePrint();

    RotulosFicha* m_rotulos;
    ExamesVariantesASO* m_exames;
};

} // namespace vemo::packs
