#pragma once
// rpt_payment_receipt: the payment receipt of one receivable instalment: the
// provider's letterhead, "RECIBO" with the client's block (head office, or
// the client site the title names), the orders the instalment billed with
// their items, or the service invoice with its items and taxes, the total and
// the statement of receipt with the amount in words, its runs in bold and
// justified, then the place and date line. Parameter string: ID_Titulo;Parcela; (bound). A failure while
// loading shows "Ocorreu um erro ao gerar o relatório." and the report goes
// on with what it has.

#include "packages/support/UQR_Documento.h"

class QTextEdit;

namespace vemo {
class Band;
class GroupBand;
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
    ReportLabel* QRLbCapFatura;
    ReportLabel* QRLbFatura;
    GroupBand* QRGroupPedido;
    GroupBand* QRGroupNF;
    Band* QRBandItens;
    Band* QRBandDetalhe;
    Band* QRBandRodapeNF;
    Band* QRBandImpostos;
    ReportLabel* QRLbPedido;
    ReportLabel* QRLbParcelaPedido;
    ReportLabel* QRLbNF;
    ReportLabel* QRLbCodServico;
    ReportLabel* QRLbQtdeItem;
    ReportLabel* QRLbDscProduto;
    ReportLabel* QRLbVlr_Unitario;
    ReportLabel* QRLbVlr_SubTotal;
    ReportLabel* QRLbCapTotalNF;
    ReportLabel* QRLbTotalNF;
    ReportLabel* QRLbImpostos[6]; // ISS, IR, INSS, PIS, COFINS, CSLL
    ReportLabel* QRLbVlr_Liquido;
    ReportRichText* QRRichText1;
    QTextEdit* RichEdit1;

protected:
    void FormClose() override;

private:
    void QuickRep1BeforePrint(Report& r);
    void pPreencheCliente();
    void pPreencheRecibo();
    void pAlturasGrupos();
    void pPreencheItem();
    void pPreencheRodapeNF();
};

} // namespace vemo::packs
