#pragma once
// TQRFrm_Convocacao: the convocation's lists. With a company chosen, the
// composite of the detailed convocation (QuickRep1: site, active and on-leave
// employees, each exam with its dates, due status and value), the employees
// without occupation (QuickRep2) and the summary by exam (QuickRep3); with
// every company, the list of the companies and sites convoked with their
// employee counts (QuickRepConvGeral).
//
// Counters live in the form while a report prints: employees (male, female,
// total), exams per exam and in total, the value subtotal and the clinical
// and complementary sums, companies and sites, and per site. The value
// column's Tag 1 marks values hidden.

#include <QDate>
#include <QObject>
#include <QString>

namespace vemo {

class Band;
class ClientDataSet;
class CompositeReport;
class GroupBand;
class Report;
class ReportDBText;
class ReportImage;
class ReportLabel;

class TQRFrm_Convocacao : public QObject {
    Q_OBJECT
public:
    explicit TQRFrm_Convocacao(QObject* parent = nullptr);
    ~TQRFrm_Convocacao() override;

    ClientDataSet* CdsConvocacao;
    ClientDataSet* CdsConv_SemLotacao;
    Report* QuickRep1;
    Report* QuickRep2;
    Report* QuickRep3;
    CompositeReport* QRCompositeReport1;
    Report* QuickRepConvGeral;

    ReportImage* QRImgLogo1;
    ReportImage* QRImgLogo3;
    ReportImage* QRImgLogoGeral;
    ReportLabel* QRLbNome_Empresa1;
    ReportLabel* QRLbNome_Empresa3;
    ReportLabel* QRLbNome_EmpresaGeral;
    ReportLabel* QRLbAuxNome_Empresa; // disabled: measures the company name
    ReportLabel* QRLbTitulo;
    ReportLabel* QRLbTituloGeral;
    ReportLabel* QRLbNome_Cliente;
    ReportLabel* QRLbCNPJ_Cliente;
    ReportLabel* QRLbTitValor;
    ReportLabel* QRLbVlr_Exame; // Tag 1: values hidden
    ReportLabel* QRLbStatus;
    ReportLabel* QRLbTitSubTotal;
    ReportLabel* QRLbSubTotal;
    ReportLabel* QRLbTitTotMedicos;
    ReportLabel* QRLbTotMedicos;
    ReportLabel* QRLbTitTotCompl;
    ReportLabel* QRLbTotCompl;
    ReportLabel* QRLbTitTotGeral;
    ReportLabel* QRLbTotGeral;
    ReportLabel* QRLbQtdeTotal;
    ReportLabel* QRLbMasculinos;
    ReportLabel* QRLbFemininos;
    ReportLabel* QRLbTotalFunc;

    // Today for the due status (the printing date).
    QDate dtHoje = QDate::currentDate();

    // Every company: all rows, the title up to the end date, the logged
    // company's name and logo, the general counts of the form.
    void pPreencheGeral(const ClientDataSet& Convocacao, const QString& sDtaAte, const QString& sNome_Empresa,
                        const QImage& Logo, int iMasculinos, int iFemininos, int iTotal);
    // One company: its rows (selected, with occupation), its name and CNPJ,
    // the employees without occupation when read (selected), values shown or
    // not.
    void pPreencheDetalhada(const ClientDataSet& Convocacao, const ClientDataSet* SemLotacao, const QString& sDtaAte,
                            const QString& sNome_Empresa, const QImage& Logo, const QString& sNome_Cliente,
                            const QString& sCNPJ_Cliente, bool bExibeValores);

    // The counts as the last pass left them (for the tests and the summary).
    int iMasculinos = 0, iFemininos = 0, iTotalFunc = 0;

private:
    bool fValoresOcultos() const;
    void pNomeEmpresa(const QString& sNome);

    int m_iQtdeExame = 0, m_iQtdeTotal = 0;
    double m_vlrSubTotal = 0, m_vlrClinicos = 0, m_vlrCompl = 0;
    int m_iEmpresas = 0, m_iLocais = 0;
    int m_iMascLocal = 0, m_iFemLocal = 0, m_iTotLocal = 0;
    int m_iMascGeral = 0, m_iFemGeral = 0, m_iTotGeral = 0;
};

} // namespace vemo
