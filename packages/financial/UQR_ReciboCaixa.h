#pragma once
// rpt_cash_receipt: the receipt of one cash-desk payment: the provider's
// letterhead with the receipt number and queue password, the client (head
// office or site) and the employee, one line per exam paid, the total (gross
// and net with the taxes when an invoice was issued) and the statement of
// receipt with the amount in words, the means of payment and the exams, above
// the signature box "Recepção/Caixa". Parameter string: ID_Empresa;ID_Pedido;
// (bound). The rows come from the server's provider DspRecibo_Caixa. A
// failure while loading shows "Ocorreu um erro ao gerar o relatório." and
// nothing is printed.

#include "packages/support/UQR_Documento.h"

class QTextEdit;

namespace vemo {
class Band;
class ClientDataSet;
class Report;
class ReportImage;
class ReportLabel;
class ReportRichText;
namespace remote {
class RemoteProviderConnection;
}
} // namespace vemo

namespace vemo::packs {

class TQRFrm_ReciboCaixa : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_ReciboCaixa();

    Report* QuickRep1;
    ClientDataSet* CdsReciboCaixa;
    ClientDataSet* CdsEmpresa;
    ReportImage* imgLogo;
    ReportLabel* QRLbNome_Empresa;
    ReportLabel* QRLbEndereco_Empresa;
    ReportLabel* QRLbContato_Empresa;
    ReportLabel* QRLbRecibo;
    ReportLabel* QRLbSenhaTitulo;
    ReportLabel* QRLbSenha;
    ReportLabel* QRLbEmpresa;
    ReportLabel* QRLbCNPJ;
    ReportLabel* QRLbFantasia;
    ReportLabel* QRLbEndereco;
    ReportLabel* QRLbFuncionario;
    ReportLabel* QRLbDadosFuncionario;
    ReportLabel* QRLbLotacao;
    ReportLabel* QRLbID_Exame;
    ReportLabel* QRLbExame;
    ReportLabel* QRLbVlr_Exame;
    ReportLabel* QRLbTotalTitulo;
    ReportLabel* QRLbTotal;
    Band* ChildImpostos;
    ReportLabel* QRLbImpostos;
    ReportLabel* QRLbLiquido;
    ReportRichText* QRRichText1;
    QTextEdit* RichEdit1;

    // Whether an exam line with ID_Exame above 7 printed.
    bool ExamesComplementares() const { return m_bComplementares; }
    // The statement as last composed (its plain text).
    QString Declaracao() const;

protected:
    void FormClose() override;

private:
    void QuickRep1BeforePrint(Report& r, bool& bImprime);
    void pPreencheCabecalho();
    void pPreencheExame();
    void pPreencheTotais();

    remote::RemoteProviderConnection* m_comercial;
    bool m_bFalhou = false;
    bool m_bComplementares = false;
};

} // namespace vemo::packs
