#pragma once
// TFrmModNF_Emitidas: the issued service invoices (module 69): searched by
// emission date, billing date, RPS or NF-e number and client, listed with
// their totals, cancelled ones in red; a double click opens the invoice
// (TFrmNF), whose cancellation the list shows at once.

#include "platform/ui/FormBase.h"

#include <QDate>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBGrid;

class TFrmModNF_Emitidas : public FormBase {
    Q_OBJECT
public:
    explicit TFrmModNF_Emitidas(QWidget* parent = nullptr);

    QLabel* LbEmpresa;
    QLabel* LbCalendario; // Hint: the working date
    QComboBox* CmbTipo_Pesquisa;
    QLabel* LbInicio;
    QLabel* LbFinal;
    DBDataPicker* DtpDta_Inicio;
    DBDataPicker* DtpDta_Final;
    QLineEdit* EdNumInicial;
    QLineEdit* EdNumFinal;
    QLabel* LbCod_Cliente; // Hint: the chosen client's id
    QLineEdit* EdCod_Cliente;
    QLineEdit* EdNome_Cliente;
    QLabel* LbPesqCliente; // "Pesquisar": the client or partner from the search dialog
    QCheckBox* CkbCanceladas;
    QPushButton* BtnPesquisa;
    ClientDataSet* CdsNFs;
    DataSource* DsNFs;
    DBGrid* DBGridNFs;
    QLabel* LbQtde;
    QLabel* LbVlr_ISS;
    QLabel* LbVlr_INSS;
    QLabel* LbVlr_IR;
    QLabel* LbVlr_PCC;
    QLabel* LbVlr_Total;
    QLabel* LbVlr_Liquido;

    QDate DataTrabalho() const;
    void BtnPesquisaClick();
    // Opens the invoice of the current row.
    void AbreNF();

protected:
    void FormShow() override;

private:
    void pTipoPesquisa(int iTipo);
    void pFiltrosHabilitados(bool bHab);
    void pClienteDigitado();
    void pPesquisaCliente();
    ClientDataSet* m_filtro;
};

} // namespace vemo
