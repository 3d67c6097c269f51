#pragma once
// TQRFrm_DemoFinanceiro: the financial statement ("Demonstrativo Financeiro")
// of one client, or one of its sites, for one billing period. The server works
// out the statement (TDMComercial.fDemoFinanceiro: the sites, their services,
// exam and linked-order lines and the summary); the form lays it out: per site
// its label, name and CNPJ (the first site named under the title), each
// section with its columns and "TOTAL: ", then the general totals, the fee,
// for a client billed with a service invoice the taxes block, and the net
// value. A4 portrait.

#include <QDate>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>

namespace vemo::remote {
class RemoteConnection;
}

namespace vemo {

class ClientDataSet;
class Report;
class ReportImage;
class ReportLabel;

namespace commercial {

// What a statement is asked for.
struct ParametrosDemoFinanceiro {
    int iID_Empresa = 0;
    int iID_Cliente = 0;
    int iID_Local = 0;     // 0: the client with its sites
    int iTipo_Empresa = 0; // 1: the branches too
    QDate dDta_Inicio;
    QDate dDta_Cobranca;
    int iPeriodo = 1;      // 5: exams only (no services or orders)
};

class TQRFrm_DemoFinanceiro : public QObject {
    Q_OBJECT
public:
    explicit TQRFrm_DemoFinanceiro(QObject* parent = nullptr);
    ~TQRFrm_DemoFinanceiro() override;

    // The provider company's name and logo in the page header.
    void SetEmpresa(const QString& sNome, const QImage& Logo = QImage());

    // Loads the statement from the server; a failure raises (nothing of it
    // is kept) and the statement must not be output.
    void pCarrega(remote::RemoteConnection* Conexao, const ParametrosDemoFinanceiro& p);

    // The warnings of the data just loaded (products without the company's
    // row, left out).
    QStringList Avisos() const { return m_avisos; }

    Report* QuickRep1;
    ClientDataSet* CdsLinhas;  // the lines in print order, with their site
    ClientDataSet* CdsResumo;  // one row: totals, fee, taxes, net value
    ReportImage* imgLogo;
    ReportLabel* QRLbNome_Empresa;
    ReportLabel* QRLbTitulo;
    ReportLabel* QRLbNome_Cliente;
    ReportLabel* QRLbCNPJ_Cliente;

private:
    void pMontaRelatorio();
    void pPreencheResumo();

    QStringList m_avisos;
    double m_subTotal = 0;
    bool m_primeiroLocal = true;
    QList<ReportLabel*> m_impostos;
    ReportLabel* m_lbFuncionarios = nullptr;
    ReportLabel* m_lbServicos = nullptr;
    ReportLabel* m_lbExames = nullptr;
    ReportLabel* m_lbPedidos = nullptr;
    ReportLabel* m_lbTaxa = nullptr;
    ReportLabel* m_lbBruto = nullptr;
};

} // namespace commercial
} // namespace vemo
