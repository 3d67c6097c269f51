#pragma once
// rpt_ppp: the receipt by which the employee confirms having received a copy
// of his PPP: the provider's letterhead, the receipt's text (employee and
// client names in upper case, CPF, CNPJ, the document's title and every
// "PPP" in bold, justified), place and date blanks and the two signature
// places. Parameter string: ID_Empresa (the provider);ID_Cliente;
// ID_Funcionario; every value bound. A load that fails reaches the launcher.

#include "packages/support/UQR_Documento.h"

class QTextEdit;

namespace vemo {
class Band;
class ClientDataSet;
class Report;
class ReportImage;
class ReportLabel;
class ReportRichText;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_ReciboPPP : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_ReciboPPP();

    Report* QuickRep1;
    ClientDataSet* CdsReciboPPP;
    ClientDataSet* CdsEmpresa;
    Band* DetailBand1;
    ReportImage* imgLogo;
    ReportLabel* QRLbNome_Empresa;
    ReportLabel* QRLbEndereco_Empresa;
    ReportLabel* QRLbContato_Empresa;
    ReportRichText* QRRichText1;
    // The hidden editor the receipt's text is composed in.
    QTextEdit* RichEdit1;

protected:
    void FormClose() override;

private:
    void QuickRep1BeforePrint(Report& r);
    void DetailBand1BeforePrint();
};

} // namespace vemo::packs
