#pragma once
// TFrmFatPedidos: the invoicing of the logged company's approved orders, or of
// the open instalments of orders invoiced by instalment (module 61). The user
// lists them by a filter, drops rows from the list or opens an order, and asks
// the server to invoice the listed rows in one batch (fFaturarPedidos,
// fFaturarNFParciais); the batch's invoices are then listed with their taxes.
//
// The bottom bar (count, totals, batch, "Remover", "Faturar") and the batch's
// invoice list are the contract invoicing's too (UFatContratos).

#include "platform/data/Currency.h"
#include "platform/ui/FormBase.h"

class QBoxLayout;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DBGrid;

// The bar under an invoicing list.
struct BarraFatura {
    QLabel* LbQtde = nullptr;          // "Quantidade: "
    QLabel* LbTotal = nullptr;         // "Total: "; its Hint the total as plain number text
    QLabel* LbTotalLiquido = nullptr;  // "Total Líquido: "
    QLabel* LbLote = nullptr;          // "Lote de Fatura: "
    QPushButton* BtnRemover = nullptr;
    QPushButton* BtnFaturar = nullptr;
};
// Builds the bar on the form (a row of its layout).
BarraFatura fCriaBarraFatura(QWidget* Dono, QBoxLayout* Layout);
// The sum of a column over every row of the dataset.
Currency fSomaCampo(ClientDataSet* Cds, const char* sCampo);
// The batch's invoices as the grid shows them (titles, masks, formats).
void pTitulosNFs(ClientDataSet* CdsNFs);
// "Remover" of an invoicing list: the question, the rows removed (the marked
// ones when the current row is among them, else the current row), their
// amounts (sCampo) subtracted from the bar's total; count and buttons follow.
void pRemoveLinhasFatura(ClientDataSet* Cds, DBGrid* Grid, const BarraFatura& Barra, const char* sCampo);

// The client code box of the invoicing and readjustment screens, left: an
// empty box forgets the client; a code is looked up among the module 24
// search's named filter sFiltro (none found: the focus back and "Código não
// encontrado. Favor digitar novamente!"); found, its id is kept in iID_Cliente
// and its name shown.
void pSaiCodigoCliente(QLineEdit* Codigo, QLineEdit* Nome, const QString& sFiltro, int& iID_Cliente);
// "Pesquisar" of that box: the search dialog (one row, consult only); on OK
// the code (or, with bIdSemCodigo, the id when the code is not above 0), the
// name and the id.
void pPesquisaCliente(QLineEdit* Codigo, QLineEdit* Nome, const QString& sFiltro, bool bIdSemCodigo, int& iID_Cliente);

class TFrmFatPedidos : public FormBase {
    Q_OBJECT
public:
    explicit TFrmFatPedidos(QWidget* parent = nullptr);
    ~TFrmFatPedidos() override;

    QLabel* LbModFatPedidos;
    QLabel* LbEmpresa;
    QComboBox* CmbTipo_Fatura;
    QComboBox* CmbFiltro;
    QLabel* LbInicial;
    QLabel* LbFinal;
    QDateEdit* DtpInicio;
    QDateEdit* DtpFinal;
    QLineEdit* EdNumInicial;
    QLineEdit* EdNumFinal;
    QPushButton* BtnPesquisa;
    DBGrid* DBGridFatura;
    BarraFatura Barra;

    ClientDataSet* CdsPed_Pesquisa;
    ClientDataSet* CdsNF_Parciais;
    ClientDataSet* CdsNFs;   // the batch's invoices; its Tag the batch
    ClientDataSet* CdsPedido;

    void BtnPesquisaClick();
    void pPesquisaFaturamento();
    void BtnFaturarClick();
    void pFaturaPedidos();
    void pFaturaNFParciais();
    void pAbrePedidoFatura();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    int Tipo() const;
    ClientDataSet* Lista() const;
    void pTipo();
    void pFiltro();
    void pHabFiltros(bool bHab);
    void pMostraLista(ClientDataSet* Cds);
    void pMostraLote(int iLote);
};

} // namespace vemo
