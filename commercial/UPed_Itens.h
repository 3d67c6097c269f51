#pragma once
// TFrmPed_Itens: one item of a quote or order (the quote form's current item
// row, bound to DsLinha): its quantity and unit price within the seller's
// discount limits, its charge kind, its observation and, for a package, its
// components. Confirmar applies the item (a package with its components, in
// one transaction) and its observation at once; the quote form then shows
// the running total the server keeps.

#include "core/UCadastro.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemo {

class DBEdit;
class DBGrid;
class DBIndexComboBox;
class DBMemo;
class TFrmPedidos;

class TFrmPed_Itens : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmPed_Itens(TFrmPedidos* Pedidos);

    QLineEdit* EdDscProduto;
    DBEdit* DBEdQtde;
    DBEdit* DBEdVlr_Unitario;
    DBEdit* DBEdVlr_SubTotal;
    QLineEdit* EdDesconto;
    QLabel* LbTipo_Valor; // its Tag: the quote's Tipo_Pedido
    DBIndexComboBox* CmbTipo_Valor;
    QTabWidget* PgcItem;
    QWidget* TbsObs;
    QWidget* TbsPacote;
    DBMemo* DBMemoObs;
    DBGrid* DBGridPacote;
    QPushButton* BtnInPed_ItensPacote; // "Incluir"; its Hint: the components' command
    QPushButton* BtnExPed_ItensPacote; // "Excluir"
    QLineEdit* EdQtdeTotal;
    QLineEdit* EdVlr_VendaTotal;
    QLineEdit* EdVlr_Total;
    QLineEdit* EdPct_Desconto;
    QLineEdit* EdVlr_Desconto;

    ClientDataSet* CdsPed_ItensPacote;
    ClientDataSet* CdsPed_ItensObs;

    void BtnInPed_ItensPacoteClick();
    void BtnExPed_ItensPacoteClick();
    // pDescontoPacote: the package's totals and discount under the components.
    void pDescontoPacote();

protected:
    void FormShow() override;
    void FormClose() override;
    void pConfirmar() override;
    bool FormCloseQuery() override;

private:
    ClientDataSet* Item() const { return Linha(); }
    bool Pacote() const;
    void pGuarda();
    // The package's unit price and subtotal: its components' sum.
    void pTotalPacote();
    TFrmPedidos* m_pedidos;
    double m_subTotalAntes = 0;
};

} // namespace vemo
