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

#include <QDate>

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

// What the order and the contract invoicing screens share: the header (the
// screen's title, the logged company's name with the server date as text in
// its Hint), the two filter captions and date pickers, the search button
// ("Pesquisa" / "Nova Pesquisa"), the bar, the batch's invoices and the list
// of orders. Each screen lays them out itself.
class TFrmFaturamento : public FormBase {
    Q_OBJECT
public:
    explicit TFrmFaturamento(QWidget* parent = nullptr);
    ~TFrmFaturamento() override;

    QLabel* LbEmpresa = nullptr;
    QLabel* LbInicial = nullptr;
    QLabel* LbFinal = nullptr;
    QDateEdit* DtpInicio = nullptr;
    QDateEdit* DtpFinal = nullptr;
    QPushButton* BtnPesquisa = nullptr;
    BarraFatura Barra;

    ClientDataSet* CdsNFs = nullptr; // the batch's invoices; its Tag the batch
    ClientDataSet* CdsPed_Pesquisa = nullptr;

    virtual void BtnPesquisaClick() = 0;
    virtual void BtnFaturarClick() = 0;

protected:
    // The header row: the title label (named sNome, in large bold type) at the
    // left, the company label at the right.
    QLabel* fCriaCabecalho(QBoxLayout* Raiz, const char* sNome, const QString& sTitulo);
    // An empty dataset of the form.
    ClientDataSet* fCriaCds(const char* sNome);
    // The logged company's name in the header, the server date as text in its
    // Hint and in both date pickers; the date is returned.
    QDate fMostraEmpresa();
    static int IdEmpresa();
    static int IdUsuario();
    // The filter controls enabled (no result shown) or not.
    virtual void pHabFiltros(bool bHab) = 0;
};

class TFrmFatPedidos : public TFrmFaturamento {
    Q_OBJECT
public:
    explicit TFrmFatPedidos(QWidget* parent = nullptr);
    ~TFrmFatPedidos() override;

    QLabel* LbModFatPedidos;
    QComboBox* CmbTipo_Fatura;
    QComboBox* CmbFiltro;
    QLineEdit* EdNumInicial;
    QLineEdit* EdNumFinal;
    DBGrid* DBGridFatura;

    ClientDataSet* CdsNF_Parciais;
    ClientDataSet* CdsPedido;

    void BtnPesquisaClick() override;
    void pPesquisaFaturamento();
    void BtnFaturarClick() override;
    void pFaturaPedidos();
    void pFaturaNFParciais();
    void pAbrePedidoFatura();

protected:
    void FormShow() override;
    void FormClose() override;
    void pHabFiltros(bool bHab) override;

private:
    int Tipo() const;
    ClientDataSet* Lista() const;
    void pTipo();
    void pFiltro();
    void pMostraLista(ClientDataSet* Cds);
    void pMostraLote(int iLote);
};

} // namespace vemo
