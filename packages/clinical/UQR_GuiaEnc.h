#pragma once
// rpt_referral_slip: one referral slip ("GUIA DE ENCAMINHAMENTO") with its
// report form TQRFrm_GuiaEnc. The page part the employee takes to the
// attendance unit: the slip's number, date and exam kind, the client's
// number (a slip made from an attendance), the company, the unit with its
// address, the establishment and the address (a slip made from the employee
// record), the employee, then each exam with its "Realizado" box, the line
// for its date and its preparation, and after the last one the signature
// fields. The group's footer is the stub the unit keeps: the unit, the date,
// the exam kind and the first 30 exams in a grid of three columns with
// their marks. Parameter string: ID_Empresa;ID_GuiaEnc; (the letterhead's
// company is the slip's risk map's, else the one read).

#include "packages/support/UQR_Documento.h"

#include <QList>

namespace vemo {
class Band;
class ClientDataSet;
class GroupBand;
class Report;
class ReportLabel;
class ReportShape;
} // namespace vemo

namespace vemo::packs {

class RotulosFicha;

class TQRFrm_GuiaEnc : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_GuiaEnc();
    ~TQRFrm_GuiaEnc() override;

    ClientDataSet* CdsGuiaEnc;
    Report* QuickRep1;
    GroupBand* QRGroup1;              // over ID_GuiaEnc: the slip's header
    Band* ChildBandLocal;             // the establishment
    Band* ChildBandEnderecoEmpresa;   // the address
    Band* ChildBand3;                 // the employee and the exams' column titles
    GroupBand* QRGroup2;              // over ID_Exame: one exam
    Band* ChildBand1;                 // its preparation
    Band* ChildBand2;                 // the signature fields, after the last exam
    Band* QRBand1;                    // the stub (QRGroup1's footer)
    ReportShape* QRShapeExames;       // the stub's exam frame
    ReportShape* QRShapeEsquerda;     // the side frames
    ReportShape* QRShapeDireita;
    ReportShape* QRShapeAssinatura;   // the signature line
    ReportLabel* QRLbAssinatura;      // "Assinatura do Responsável Laboratório"
    QList<ReportLabel*> QRLbExames;   // the stub's slots 1 to 30: the exam
    QList<ReportLabel*> QRLbMarcas;   // and its mark
    // The number of the next stub slot (1 to 30).
    int ContadorExames() const { return m_contador; }

    // Copies the current exam's name and mark into the stub slot the counter
    // names (none above 30).
    void pPreencheDscExam(const QString& sExame, const QString& sMarca);

private:
    void QuickRep1BeforePrint(Report& r);
    void QRGroup1BeforePrint();
    void QRGroup2BeforePrint();
    void QRBand1BeforePrint();

    RotulosFicha* m_rotulos;
    int m_contador = 1;
};

} // namespace vemo::packs
