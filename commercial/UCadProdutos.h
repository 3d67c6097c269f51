#pragma once
// TFrmCadTipoNovo: the kind of a new product of module 17 (a service or a
// package), asked before the dispatcher appends the row.
//
// TFrmCadProdutos: a service (module 17, a product of kind 2) with its
// category and subcategory, legal framework, legal validity, the logged
// company's cost and service code, where it applies by risk degree (its four
// rows), its sale values from the price tables or by the client company's
// risk degree and headcount band (Prod_Emp.Tipo_Valor decides which page
// shows), its texts and the suppliers that offer it. Everything but the
// price-table lines is saved with the product in one transaction.

#include "config/UCadProduto.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace vemo {

class DBCheckBox;
class DBGrid;
class DBLookupComboBox;
class DBRadioGroup;

class TFrmCadTipoNovo : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadTipoNovo(QWidget* parent = nullptr);

    QGroupBox* GboxTipoCadastro; // "Tipo de Produto": 0 service, 1 package
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
};

class TFrmCadProdutos : public TFrmCadProduto {
    Q_OBJECT
public:
    explicit TFrmCadProdutos(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBEdit* DBEdCod_Produto;
    DBLookupComboBox* LcbCategoria;
    DBLookupComboBox* LcbSubCategoria;
    DBLookupComboBox* LcbEnqLegal;
    QLabel* LbCadCategoria;  // "Cadastro": the categories' search
    QLabel* LbCadEnqLegal;   // "Cadastro": the legal frameworks' search
    DBEdit* DBEdImunizacao;
    DBLookupComboBox* LcbCodServico;
    DBCheckBox* DBCkbStatus;
    DBRadioGroup* RgPolitica; // "Política Comercial": the company row's Tipo_Valor
    ClientDataSet* CdsCategorias;
    ClientDataSet* CdsSubCategorias;
    ClientDataSet* CdsEnqLegais;
    ClientDataSet* CdsTab_CodServico;
    // "Aplica-se as Empresas por Grau de Risco": the four degrees.
    QGroupBox* GboxGrauRisco;
    DBGrid* DBGridGrauRisco;
    ClientDataSet* CdsProd_GrauRisco;
    // "Valores de Venda - Grau de Risco": the values above the last band and
    // the bands.
    QWidget* TbsGrauRisco;
    DBEdit* DBEdVlr_VendaGR[4];
    DBGrid* DBGridVlrGR;
    ClientDataSet* CdsProd_VlrGR;
    QWidget* TbsFornecedores;
    DBGrid* DBGridFornecedores;
    ClientDataSet* CdsFornecedores;

    bool GrauRiscoVisivel() const;
    // The page shown: the suppliers load on their first visit.
    void PgcProdutoChange();

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pRegistroGravado() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LbCadCategoriaClick();
    void LbCadEnqLegalClick();
    void pCategoriaEscolhida();
    void pHabSubCategoria();
    void pMostraListas();
    void pAplicaPaginasPreco();
    bool m_precosTabela = false; // the price-table lines are open (a saved product, the right)
    int m_categoriaMostrada = -1; // the category shown when the subcategory was last decided
};

} // namespace vemo
