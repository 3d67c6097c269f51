#pragma once
// rpt_financial_statement: the older financial statement ("Demonstrativo
// Financeiro") of one client, or one of its sites, for one billing period.
// The server works it out by the older rules (TDMComercial.
// fDemoFinanceiroAnterior): per site its label, name and CNPJ (the first
// under the title), the services (the per-capita line and the contract's
// fixed services) and the exams, each with "TOTAL: "; then the general
// totals, the fee, for a client billed with a service invoice the taxes
// block, and the net value. No linked orders and no employee total.
//
// Parameter string (the form's Hint): ID_Empresa;ID_Cliente;ID_Local
// (0: the whole client);Tipo_Empresa (1: with the branches);Dta_Inicio;
// Dta_Cobranca (dd/mm/yyyy);period option;client kind; all bound. A statement
// whose data fails to load shows "Ocorreu um erro ao gerar o relatório." and
// is not printed.

#include "packages/support/UQR_Documento.h"

namespace vemo {
class Band;
class ClientDataSet;
class Report;
class ReportImage;
class ReportLabel;
} // namespace vemo

namespace vemo::packs {

class TQRFrm_DemoFinanceiro : public TQRFrm_Documento {
    Q_OBJECT
public:
    TQRFrm_DemoFinanceiro();

    Report* QuickRep1;
    ClientDataSet* CdsLinhas; // the lines in print order, with their site
    ClientDataSet* CdsResumo; // one row: totals, fee, taxes, net value
    ClientDataSet* CdsEmpresa;
    ReportImage* imgLogo;
    ReportLabel* QRLbTitulo1;
    ReportLabel* QRLbTitulo2;
    ReportLabel* QRLbNome_Cliente;
    ReportLabel* QRLbCNPJ_Cliente;
    ReportLabel* QRLbVlr_ServicosT;
    ReportLabel* QRLbVlr_ExamesT;
    ReportLabel* QRLbVlr_TxAdm;
    ReportLabel* QRLbVlr_Bruto;

protected:
    void FormClose() override;

private:
    void QuickRep1BeforePrint(Report& r, bool& bImprime);
    void pCarrega();
    void pPreencheResumo();

    QList<ReportLabel*> m_impostos; // "IMPOSTOS", ISS, IR, P.C.C, INSS, net
    double m_subTotal = 0;
    bool m_primeiroLocal = true;
    bool m_bFalhou = false;
};

} // namespace vemo::packs
