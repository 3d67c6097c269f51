#pragma once
// rpt_payment_receipt: the payment receipt of one receivable instalment: the
// provider's letterhead, "RECIBO" with the client's block (head office, or
// the client site the title names), the total and the statement of receipt
// with the amount in words, its runs in bold and justified, then the place
// and date line. Parameter string: ID_Titulo;Parcela; (bound). A failure while
// loading shows "Ocorreu um erro ao gerar o relatório." and the report goes
// on with what it has.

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

class TQRFrm_ReciboPagamento : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_ReciboPagamento();

    Report* QuickRep1;
    ClientDataSet* CdsReciboPagamento;
    ClientDataSet* CdsEmpresa;
    ReportImage* imgLogo;
    ReportLabel* QRLbNome_Empresa;
    ReportLabel* QRLbEndereco_Empresa;
    ReportLabel* QRLbContato_Empresa;
    ReportLabel* QRLbNome_Cliente;
    ReportLabel* QRLbDocumento;
    ReportLabel* QRLbFantasia;
    ReportLabel* QRLbEndereco;
    ReportLabel* QRLbParcela;
    ReportLabel* QRLbTotalGeral;
    ReportRichText* QRRichText1;
    QTextEdit* RichEdit1;

protected:
    void FormClose() override;

private:
    void QuickRep1BeforePrint(Report& r);
    void pPreencheRecibo();
};

} // namespace vemo::packs
