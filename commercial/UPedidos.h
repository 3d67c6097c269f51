#pragma once
// TFrmPedidos: a quote ("Orçamento") or an order ("Pedido") with its items
// and observations. The opener binds DsPedidos (the dialog's row) to one of
// its datasets of table Pedidos (the desk's quotes, module 307, or orders,
// module 308) and shows the form modally; for a new quote the opener has
// appended the row. The party, the price table and the server date come from
// the opener's controls, found by name (the desk's EdNome_Cliente, the Tag of
// LbEmProspeccao, the Tag and Hint of LbContato_Nro_Docto, EdFone_Cliente,
// the Tag of LbTab_Preco, EdDsc_TabPreco and the Hint of LbEmpresa); the
// approval's owner data goes through the opener's LbModComercial Hint.
//
// Items are applied at once; the server keeps the running total, which the
// form shows from the stored row after each apply. The rules without a
// screen are in UPedidosRegras.h and core/rules/UPedidos.h.

#include "core/UCadastro.h"
#include "platform/ui/TagHint.h"

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vemo {

class DBDataPicker;
class DBEdit;
class DBGrid;
class DBIndexComboBox;
class DBLookupComboBox;
class DBMemo;

class TFrmPedidos : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmPedidos(QWidget* parent = nullptr);

    QLabel* LbModulo;    // "Orçamento" / "Pedido"; its Tag 1: read only
    QLabel* LbID;        // "nº 0000001"; its Tag 1: opened by invoicing, its Hint the server date
    QLabel* LbVlr_Total; // the running total
    QLabel* LbCliente;   // its Tag: 1 client, 0 prospect
    QLineEdit* EdNome_Cliente;
    QLineEdit* EdNro_Docto_Cliente;
    QLineEdit* EdFone_Cliente;
    DBLookupComboBox* CmbLocal;
    DBIndexComboBox* CmbTipo_Contato;
    DBLookupComboBox* CmbContato;
    DBEdit* DBEdNome_Contato;
    DBLookupComboBox* CmbVendedor;
    DBLookupComboBox* CmbTab_Preco;
    DBLookupComboBox* CmbCond_Pgto;
    DBLookupComboBox* CmbMidia;
    DBEdit* DBEdValidade;
    DBEdit* DBEdProbabilidade;
    DBDataPicker* DtpDta_Aprovacao;
    QLabel* LbDta_Aprovacao;
    DBIndexComboBox* CmbTipo_Fatura;
    DBEdit* DBEdNro_PedCliente;
    QLineEdit* EdFatura;
    QLineEdit* EdDta_Fatura;
    QGroupBox* GbTipo_Pedido;
    QRadioButton* RbTipo_Pedido[4];
    QTabWidget* PgcPedidos;
    QWidget* TbsItens;
    QWidget* TbsObservacoes;
    QWidget* TbsComplementos;
    DBGrid* DBGridItens;
    QPushButton* BtnIncluir;
    QPushButton* BtnEditar;
    QPushButton* BtnExcluir;
    DBMemo* DBMemoPed_Obs;
    DBMemo* DBMemoNF_Obs;
    DBLookupComboBox* CmbMot_CancPed;
    QLineEdit* EdDta_Canc;
    QPushButton* BtnAprovar_Canc;
    QPushButton* BtnImprimir;
    QPushButton* BtnEmail;

    ClientDataSet* CdsPed_Itens;
    DataSource* DsPed_Itens;
    ClientDataSet* CdsPed_Obs;
    ClientDataSet* CdsNF_Obs;
    ClientDataSet* CdsVendedor_Cfg; // the quote's seller's limits (Usu_Ad)

    ClientDataSet* Pedido() const { return Linha(); }
    // The module of the bound dataset: 307 quotes, 308 orders.
    qint16 ModuloPedido() const;
    bool SomenteLeitura() const;
    // The record is stored (the form's Tag 1).
    bool Gravado() const { return Tag(this) == 1; }
    bool AbertoPeloFaturamento() const;
    int IdEmpresa() const;
    int IdPedido() const;

    // "Incluir", "Editar", "Excluir" of the items.
    void BtnIncluirClick();
    void BtnEditarClick();
    void BtnExcluirClick();
    // "Aprovar Orçamento" / "Cancelar Pedido".
    void BtnAprovar_CancClick();
    void BtnImprimirClick(bool bEmail);
    // The seller's limits loaded for the quote's seller.
    void pCarregaLimitesVendedor();
    // The running total as the server stored it: the label and the row's
    // Vlr_TotalCalc (without leaving a change to save).
    void pAtualizaTotal();

protected:
    void FormShow() override;
    void FormClose() override;
    void pValidaLinha() override;
    void pConfirmar() override;
    // The commercial observation is asked about on closing with the record.
    QList<ClientDataSet*> fSalvosJuntos() const override { return {Linha(), CdsPed_Obs}; }

private:
    void pMostraRegistro();
    void pNovoPedido();
    void pAbreItens();
    void pAbreObservacoes();
    void pHabBotoesItens();
    void pHabCabecalho();
    // pValidaPedido: the order checks (site, payment condition, approval
    // date not after the server's), the focus on the first failing one.
    void pValidaPedido();
    // The record saved when it is being changed, after the question (No ends
    // the action).
    void pSalvaAntes();
    // pGravaPedido / pGravaNovoPedido: the number (a new quote), the post and
    // the apply of the row, then its observations.
    void pGravaPedido();
    void pGravaObservacoes();
    // The detail row of the lookups: each list shows its current value from
    // it until it is dropped down.
    void pDetalhes();
    void pGuardaItem(ClientDataSet& ds, bool bExcluir);
    int m_vendedorLimites = -1;
};

} // namespace vemo
