#pragma once
// TQRFrmEtiqueta_Funcionarios: the employees' label sheet, one label per
// ticked employee of the selection form's list (Selecao 0), in name order,
// on Letter paper with the stock's geometry: margins of 10.29 mm at top and
// bottom and 3.9 mm at the sides, two columns of 104.05 mm side by side,
// labels 50.54 mm high (five a column, ten a page). A label: the employee's
// name, CPF and id, birth date, the client's id and name, and the provider
// company's name, "Segurança e Saúde no Trabalho", phone and site.

#include <QObject>
#include <QString>

namespace vemo {

class Band;
class ClientDataSet;
class Report;
class ReportLabel;

class TQRFrmEtiqueta_Funcionarios : public QObject {
    Q_OBJECT
public:
    explicit TQRFrmEtiqueta_Funcionarios(QObject* parent = nullptr);

    Report* QuickRep1;
    ClientDataSet* CdsFuncionarios; // a copy of the list, filtered on the ticked rows
    Band* DetailBand1;
    ReportLabel* QRLbNome_Funcionario;
    ReportLabel* QRLbCPF;
    ReportLabel* QRLbID_Funcionario;
    ReportLabel* QRLbDta_Nascimento;
    ReportLabel* QRLbID_Cliente;
    ReportLabel* QRLbNome_Cliente;
    ReportLabel* QRLbNome_Empresa;
    ReportLabel* QRLbFone;
    ReportLabel* QRLbSite;

    // The client's and the company's texts, and every row of the list (the
    // report keeps the ticked ones).
    void pPreenche(const ClientDataSet& Lista, int iID_Cliente, const QString& sNome_Cliente,
                   const QString& sNome_Empresa, const QString& sFone, const QString& sSite);
};

} // namespace vemo
