#pragma once
// TFrmCadProduto: what the exam (module 4) and vaccine (module 5) record
// forms share on the product row (CdsProdutos): the kind of a new product
// from the dispatcher, the free texts (Prod_Ad), the values of the logged
// company (Prod_Emp) and the prices in its price tables (Tab_PrecosProd),
// all saved with the product in one transaction.

#include "core/UCadastro.h"

class QTabWidget;

namespace vemo {

class DBEdit;
class DBGrid;
class DBMemo;

class TFrmCadProduto : public TFrmCadastro {
    Q_OBJECT
public:
    QTabWidget* PgcProduto;
    ClientDataSet* CdsProd_Ad;
    ClientDataSet* CdsProd_Emp;
    ClientDataSet* CdsTab_PrecosProd;
    QWidget* TbsPrecos; // "Valores de Venda"
    DBGrid* DBGridPrecos;
    DBEdit* DBEdVlr_Custo;

    // Whether the price page is shown (a saved product and the view right
    // of the price tables, module 42).
    bool PrecosVisiveis() const;

protected:
    TFrmCadProduto(qint16 iModulo, QWidget* parent);

    // A memo page on a column of the texts row.
    DBMemo* PaginaTexto(const char* sNome, const QString& sTitulo, const char* sCampo);
    // The company values and price pages (in that order, after the texts).
    void PaginasValores(const QString& sRotuloCusto);
    // The price page alone (TbsPrecos, DBGridPrecos), under its title.
    void PaginaPrecos(const QString& sTitulo);

    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pAntesConfirmar() override;
    void pRegistroGravado() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    // Opens a detail with its parameters' values, in order.
    void pAbre(ClientDataSet* Cds, const QList<QVariant>& valores);
    int IdProduto() const; // -1 while not saved
    int IdEmpresa() const;

private:
    QWidget* m_paginaValores = nullptr;
};

} // namespace vemo
