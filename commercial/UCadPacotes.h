#pragma once
// TFrmCadPacotes: a package of products (module 17, a product of kind 4):
// its description, code and status, its texts, and its items in the logged
// company (any active product but a package) with their quantities and unit
// prices in the package. The items are saved as they change, each apply
// carrying the command "A<company>;<package>;<total>;" (decimal comma); the
// server keeps the package's value in the company as its items' sum. The
// header shows the package value, the quantity of products and the discount
// against the products' own sale values.

#include "core/UCadastro.h"

class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBGrid;
class DBMemo;

class TFrmCadPacotes : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadPacotes(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBEdit* DBEdCod_Produto;
    DBCheckBox* DBCkbStatus;
    QLineEdit* EdVlr_Total;     // "Valor do Pacote"
    QLineEdit* EdQtdeTotal;     // "Quantidade de Produtos"
    QLineEdit* EdPct_Desconto;  // "%"
    QLineEdit* EdVlr_Desconto;  // "Valor Desconto"
    QTabWidget* PgcPacote;
    QWidget* TbsItens;
    DBGrid* DBGridItens;
    QPushButton* BtnIncluirItem;
    QPushButton* BtnExcluirItem;
    ClientDataSet* CdsProd_ItensPac;
    ClientDataSet* CdsProd_Ad;
    ClientDataSet* CdsPesquisaProdutos; // the product search (module 4's fields)

    // The items' sums: quantity, package value (subtotals), list value.
    struct Totais {
        int iQtde = 0;
        double dTotal = 0;
        double dLista = 0;
    };
    Totais fTotais() const;
    // The header's totals and discount.
    void pMostraDesconto();
    // "&Incluir": the products chosen in the search go in at their sale value.
    void BtnIncluirItemClick();
    // "&Excluir": the current or selected items go, one apply each.
    void BtnExcluirItemClick();

protected:
    void pRegistroMostrado() override;
    void pNovoRegistro() override;
    void pRegistroGravado() override;
    void pAntesConfirmar() override;
    void FormClose() override;

private:
    void pAbreItens();
    void pAplicaItens();
    int IdPacote() const;
    bool m_incluindo = false;
};

} // namespace vemo
