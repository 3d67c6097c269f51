/*
 * Edits one item of a sales order, either a simple product or a package made of component
 * products. The item lives in the order form's dataset, while its note and the package's
 * components have datasets of their own, opened by FormShow with the item's keys. Each component
 * posted or deleted sends the new sum up into the item. pConfirmar then checks the discount,
 * applies components and item together, refreshes the order's total and saves the note last.
 * Closing discards whatever was not applied.
 */
#include "UPed_Itens.h"

#include "UPedidos.h"
#include "UPedidosCampos.h"
#include "UPedidosRegras.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Currency.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/data/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

namespace {

using orders::atribui;
using orders::inteiro;
using orders::valor;


// Makes an edit that only displays: it has no data binding, so the code that computes its value
// must also write it.
QLineEdit* somenteLeitura(QWidget* pai, const char* nome)
{
    auto* e = MakeNamed<QLineEdit>(pai, nome);
    e->setReadOnly(true);
    pHabEdit(e, false);
    return e;
}

// A closed or empty dataset gives default limits instead of failing. pConfirmar relies on this
// when it passes a product dataset it never opened.
orders::LimitesDesconto limites(const ClientDataSet* ds)
{
    orders::LimitesDesconto l;
    if (ds->Active() && !ds->IsEmpty()) {
        l.Pct_MaxDesconto = valor(ds, "Pct_MaxDesconto");
        l.Pct_AbatComissao = valor(ds, "Pct_AbatComissao");
    }
    return l;
}

} // namespace

TFrmPed_Itens::TFrmPed_Itens(TFrmPedidos* Pedidos)
    : TFrmLinhaCadastro("FrmPed_Itens", QStringLiteral("Vemo® q5 - Item do Orçamento"), Pedidos), m_pedidos(Pedidos)
{
    DsLinha->setObjectName(QStringLiteral("DsPed_Itens"));
    // The row belongs to the order form's dataset, so edits made here are edits to the order's own
    // list until they are applied or discarded.
    DsLinha->SetDataSet(Pedidos->CdsPed_Itens);
    QGridLayout* g = GradeDados;
    auto rotulo = [&](const char* nome, const QString& texto, int coluna, int colunas = 1) {
        QLabel* l = MakeLabel(PanelDados, nome, texto);
        g->addWidget(l, 0, coluna, 1, colunas);
        return l;
    };
    auto edit = [&](const char* nome, const char* campo, int coluna) {
        auto* e = MakeNamed<DBEdit>(PanelDados, nome);
        e->setDataSource(DsLinha);
        e->setDataField(QString::fromLatin1(campo));
        g->addWidget(e, 1, coluna);
        return e;
    };
    rotulo("LbDscProduto", QStringLiteral("Produto / Serviço"), 0, 3);
    EdDscProduto = somenteLeitura(PanelDados, "EdDscProduto");
    g->addWidget(EdDscProduto, 1, 0, 1, 3);
    rotulo("LbQtde", QStringLiteral("Qtde"), 3);
    DBEdQtde = edit("DBEdQtde", "Qtde", 3);
    rotulo("LbVlr_Unitario", QStringLiteral("Vlr. Unitário"), 4);
    DBEdVlr_Unitario = edit("DBEdVlr_Unitario", "Vlr_Unitario", 4);
    rotulo("LbVlr_SubTotal", QStringLiteral("Subtotal"), 5);
    DBEdVlr_SubTotal = edit("DBEdVlr_SubTotal", "Vlr_SubTotal", 5);
    pHabDBEdit(DBEdVlr_SubTotal, false);
    rotulo("LbDesconto", QStringLiteral("Desconto"), 6);
    EdDesconto = somenteLeitura(PanelDados, "EdDesconto");
    g->addWidget(EdDesconto, 1, 6);
    // The label is kept in a member because FormShow reads its tag: any value but 0 leaves the
    // combo box disabled.
    LbTipo_Valor = rotulo("LbTipo_Valor", QStringLiteral("Tipo de Cobrança"), 7);
    CmbTipo_Valor = MakeNamed<DBIndexComboBox>(PanelDados, "CmbTipo_Valor");
    CmbTipo_Valor->addItems({QStringLiteral("Não Aplicável"), QStringLiteral("Valor Fechado"), QStringLiteral("Per Capta"),
                             QStringLiteral("Anual"), QStringLiteral("Atendimento"), QStringLiteral("Pacote")});
    CmbTipo_Valor->setDataSource(DsLinha);
    CmbTipo_Valor->setDataField(QStringLiteral("Tipo_Valor"));
    g->addWidget(CmbTipo_Valor, 1, 7);

    PgcItem = MakeNamed<QTabWidget>(PanelDados, "PgcItem");
    TbsObs = MakeNamed<QWidget>(PgcItem, "TbsObs");
    TbsPacote = MakeNamed<QWidget>(PgcItem, "TbsPacote");
    PgcItem->addTab(TbsObs, QStringLiteral("Observação"));
    PgcItem->addTab(TbsPacote, QStringLiteral("Itens do Pacote"));
    g->addWidget(PgcItem, 2, 0, 1, 8);
    g->setRowStretch(2, 1);
    g->setColumnStretch(0, 1);

    CdsPed_ItensObs = new ClientDataSet(this);
    CdsPed_ItensObs->setObjectName(QStringLiteral("CdsPed_ItensObs"));
    CdsPed_ItensObs->SetProviderName(QStringLiteral("DspPed_ItensObs"));
    CdsPed_ItensObs->SetRemoteServer(DM1->DMComercial);
    // A new note takes its keys from the item on show, the same three used as parameters when the
    // note is opened.
    CdsPed_ItensObs->OnNewRecord = [this](ClientDataSet& d) {
        for (const char* c : {"ID_Empresa", "ID_Pedido", "ID_Item"})
            atribui(&d, c, Item()->FieldByName(QString::fromLatin1(c))->Value());
    };
    // pGuarda runs before the dataset changes state, so a refusal leaves the note as it was. The
    // components below use the same check, for deletion as well.
    CdsPed_ItensObs->BeforeInsert = [this](ClientDataSet&) { pGuarda(); };
    CdsPed_ItensObs->BeforeEdit = [this](ClientDataSet&) { pGuarda(); };
    auto* vo = new QVBoxLayout(TbsObs);
    DBMemoObs = MakeNamed<DBMemo>(TbsObs, "DBMemoObs");
    DBMemoObs->setDataSource(new DataSource(CdsPed_ItensObs, this));
    DBMemoObs->setDataField(QStringLiteral("Obs"));
    vo->addWidget(DBMemoObs);

    CdsPed_ItensPacote = orders::fConjuntoItens(this, "CdsPed_ItensPacote", "DspPed_ItensPacote", true);
    // A component is tied to its package by ID_ItemPacote, copied here from the item. FormShow
    // selects the components by the same field.
    CdsPed_ItensPacote->OnNewRecord = [this](ClientDataSet& d) {
        for (const char* c : {"ID_Empresa", "ID_Pedido", "ID_ItemPacote"})
            atribui(&d, c, Item()->FieldByName(QString::fromLatin1(c))->Value());
    };
    CdsPed_ItensPacote->BeforeInsert = [this](ClientDataSet&) { pGuarda(); };
    CdsPed_ItensPacote->BeforeEdit = [this](ClientDataSet&) { pGuarda(); };
    CdsPed_ItensPacote->BeforeDelete = [this](ClientDataSet&) { pGuarda(); };
    // Refuses a component with a quantity or unit price of zero or less, then computes its
    // subtotal rounded to cents. For 3 units at 33.333, the product 99.999 becomes 9999.9, rounds
    // to 10000 and is stored as 100.00.
    CdsPed_ItensPacote->BeforePost = [](ClientDataSet& d) {
        if (inteiro(&d, "Qtde") <= 0 || valor(&d, "Vlr_Unitario") <= 0)
            MsgBoxAbort(QStringLiteral("Obrigatório o preenchimento da quantidade e valor unitário do item."));
        atribui(&d, "Vlr_SubTotal", qRound64(inteiro(&d, "Qtde") * valor(&d, "Vlr_Unitario") * 100) / 100.0);
    };
    // Posting or deleting a component changes the package's price, so both events recompute the
    // item from the components that remain.
    CdsPed_ItensPacote->AfterPost = [this](ClientDataSet&) { pTotalPacote(); };
    CdsPed_ItensPacote->AfterDelete = [this](ClientDataSet&) { pTotalPacote(); };
    // The components' apply carries the package's command.
    CdsPed_ItensPacote->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) {
        // The command is read from the button's hint at the moment of applying. pConfirmar must
        // therefore place it there before the apply and clear it afterwards.
        ownerData = orders::fComandoItens(m_pedidos->AbertoPeloFaturamento(), Hint(BtnInPed_ItensPacote));
    };

    auto* gp = new QGridLayout(TbsPacote);
    DBGridPacote = MakeNamed<DBGrid>(TbsPacote, "DBGridPacote");
    DBGridPacote->setDataSource(new DataSource(CdsPed_ItensPacote, this));
    DBGridPacote->SetMultiSelect(true);
    pCtrlASelecionaTodos(DBGridPacote);
    gp->addWidget(DBGridPacote, 0, 0, 1, 7);
    const std::pair<const char*, const char*> totais[] = {{"EdQtdeTotal", "Qtde"},
                                                          {"EdVlr_VendaTotal", "Vlr. Tabela"},
                                                          {"EdVlr_Total", "Total"},
                                                          {"EdPct_Desconto", "% Desconto"},
                                                          {"EdVlr_Desconto", "Desconto"}};
    // Runs parallel to totais: the same order and the same five entries. A field added to one must
    // be added to the other, and to the loop's limit.
    QLineEdit** eds[] = {&EdQtdeTotal, &EdVlr_VendaTotal, &EdVlr_Total, &EdPct_Desconto, &EdVlr_Desconto};
    for (int i = 0; i < 5; ++i) {
        // Skips the first two letters of the edit's name to build the label's: "EdQtdeTotal" gives
        // "LbQtdeTotal".
        gp->addWidget(MakeLabel(TbsPacote, (QByteArray("Lb") + (totais[i].first + 2)).constData(),
                                QString::fromUtf8(totais[i].second)),
                      1, i);
        *eds[i] = somenteLeitura(TbsPacote, totais[i].first);
        gp->addWidget(*eds[i], 2, i);
    }
    BtnInPed_ItensPacote = MakeButton(TbsPacote, "BtnInPed_ItensPacote", QStringLiteral("&Incluir"));
    BtnExPed_ItensPacote = MakeButton(TbsPacote, "BtnExPed_ItensPacote", QStringLiteral("E&xcluir"));
    gp->addWidget(BtnInPed_ItensPacote, 2, 5);
    gp->addWidget(BtnExPed_ItensPacote, 2, 6);
    ConnectGuarded(BtnInPed_ItensPacote, &QPushButton::clicked, this, [this] { BtnInPed_ItensPacoteClick(); });
    ConnectGuarded(BtnExPed_ItensPacote, &QPushButton::clicked, this, [this] { BtnExPed_ItensPacoteClick(); });

    // Enter in the quantity or the unit price neither confirms nor closes the
    // dialog: it runs the edit's exit, as leaving does.
    pLigaEnterSaiEVolta({DBEdQtde, DBEdVlr_Unitario});
    // Leaving the quantity or the unit price: the subtotal follows.
    for (DBEdit* e : {DBEdQtde, DBEdVlr_Unitario}) {
        connect(e, &QLineEdit::editingFinished, this, [this] {
            Guard([this] {
                // A package's subtotal comes from its components, so it is left alone here. The
                // test for editing keeps a mere pass through the field from starting a change. The
                // rounding is the same as for components.
                if (Item()->IsEditing() && !Pacote())
                    atribui(Item(), "Vlr_SubTotal",
                            qRound64(inteiro(Item(), "Qtde") * valor(Item(), "Vlr_Unitario") * 100) / 100.0);
                // The percentage is display only and is refreshed for any item, even when the
                // subtotal was not recomputed.
                const orders::DescontoItem d = orders::pCalcDescontoPed(valor(Item(), "Vlr_Venda"),
                                                                        valor(Item(), "Vlr_Unitario"), inteiro(Item(), "Qtde"));
                EdDesconto->setText(formatFloat(QStringLiteral("#,##0.00"), d.Pct_DescontoCalc) + u'%');
            });
        });
    }
    resize(900, 480);
}

// Tipo_Item 2 marks a package. Its components are created with Tipo_Item 0.
bool TFrmPed_Itens::Pacote() const
{
    return inteiro(Item(), "Tipo_Item") == 2;
}

// Checks whether the order may be changed. An order not yet saved passes without checks; a saved
// one must not be read only, and the user needs permission to alter the order's module.
// MsgBoxAbort is relied on not to return, so the permission is not asked for on a read-only order.
void TFrmPed_Itens::pGuarda()
{
    if (!m_pedidos->Gravado())
        return;
    if (m_pedidos->SomenteLeitura())
        MsgBoxAbort(QStringLiteral("Não é possível efetuar esta operação. Para mais informações, consulte o Supervisor "
                                   "Vemo® ou o Suporte Técnico."));
    fPermissao(3, m_pedidos->ModuloPedido(), 0, nivModulo, opAlterar, true, true);
}

// Prepares the dialog for the current item. A package also opens its components and shows their
// tab; a simple item hides that tab and leaves the components' dataset closed, which is why later
// code tests Active first.
void TFrmPed_Itens::FormShow()
{
    ClientDataSet* item = Item();
    ClientDataSet* pedido = m_pedidos->Pedido();
    EdDscProduto->setText(item->FieldByName(QStringLiteral("DscProduto"))->AsString());
    if (item->State() == DataSetState::Insert)
        SetCaption(Caption() + fSufixoNovoRegistro());
    else
        SetTag(this, 1);
    // Must be read before any component changes, because pTotalPacote overwrites the field.
    // pConfirmar passes this old value along with the new one in the package's command.
    m_subTotalAntes = valor(item, "Vlr_SubTotal");
    SetHint(DBEdVlr_SubTotal, item->FieldByName(QStringLiteral("Vlr_SubTotal"))->AsString());
    const int status = inteiro(pedido, "Status");
    CmbTipo_Valor->setEnabled(!Pacote() && Tag(LbTipo_Valor) == 0);
    PgcItem->setTabVisible(PgcItem->indexOf(TbsPacote), Pacote());
    if (Pacote()) {
        // Parameters are fetched once, then filled with this item's keys before Open, which uses
        // them to select the components.
        if (CdsPed_ItensPacote->params().isEmpty())
            CdsPed_ItensPacote->FetchParams();
        for (const char* c : {"ID_Empresa", "ID_Pedido", "ID_ItemPacote"})
            CdsPed_ItensPacote->params().ParamByName(QString::fromLatin1(c)).value = item->FieldByName(QString::fromLatin1(c))->Value();
        CdsPed_ItensPacote->Open();
        DBGridPacote->SetColumns({QStringLiteral("DscProduto"), QStringLiteral("Qtde"), QStringLiteral("Vlr_Venda"),
                                  QStringLiteral("Vlr_Unitario"), QStringLiteral("Vlr_DescontoCalc"),
                                  QStringLiteral("Pct_DescontoCalc"), QStringLiteral("Vlr_SubTotal")},
                                 {QStringLiteral("Produto"), QStringLiteral("Qtde"), QStringLiteral("Vlr. Tabela"),
                                  QStringLiteral("Vlr. Unitário"), QStringLiteral("Desconto"), QStringLiteral("% Desconto"),
                                  QStringLiteral("Subtotal")});
        for (const char* c : {"Vlr_Venda", "Vlr_Unitario", "Vlr_SubTotal"})
            CdsPed_ItensPacote->FieldByName(QString::fromLatin1(c))->SetDisplayFormat(QStringLiteral("#,##0.00"));
        // Only the quantity and the unit price stay editable in the grid. The other columns come
        // from the product or are calculated.
        for (const char* c : {"DscProduto", "Vlr_Venda", "Vlr_SubTotal", "Vlr_DescontoCalc", "Pct_DescontoCalc"})
            DBGridPacote->SetColumnReadOnly(QString::fromLatin1(c), true);
        // Only shows the totals. Calling pTotalPacote here would put the item into edit just for
        // being opened.
        pDescontoPacote();
        BtnInPed_ItensPacote->setEnabled(status < 2);
        // Deleting needs both an order that still accepts components and at least one component to
        // delete.
        BtnExPed_ItensPacote->setEnabled(BtnInPed_ItensPacote->isEnabled() && !CdsPed_ItensPacote->IsEmpty());
        PgcItem->setCurrentWidget(TbsPacote);
    }
    const int altera = inteiro(DM1->CdsCfgConn, "Cml_AltVlrUnitario");
    // Quantity and unit price open up only when the setting is at least 1, the status at most 1,
    // the item is not a package and the order is not read only. A package is excluded because its
    // price is the sum of its components.
    const bool editavel = altera >= 1 && status <= 1 && !Pacote() && !m_pedidos->SomenteLeitura();
    pHabDBEdit(DBEdVlr_Unitario, editavel);
    pHabDBEdit(DBEdQtde, editavel);
    // The note follows a looser rule than the price: neither the setting nor being a package
    // blocks it.
    pHabDBMemo(DBMemoObs, status < 2 && !m_pedidos->SomenteLeitura());
    if (CdsPed_ItensObs->params().isEmpty())
        CdsPed_ItensObs->FetchParams();
    for (const char* c : {"ID_Empresa", "ID_Pedido", "ID_Item"})
        CdsPed_ItensObs->params().ParamByName(QString::fromLatin1(c)).value = item->FieldByName(QString::fromLatin1(c))->Value();
    CdsPed_ItensObs->Open();
    const orders::DescontoItem d =
        orders::pCalcDescontoPed(valor(item, "Vlr_Venda"), valor(item, "Vlr_Unitario"), inteiro(item, "Qtde"));
    EdDesconto->setText(formatFloat(QStringLiteral("#,##0.00"), d.Pct_DescontoCalc) + u'%');
}

namespace {

// The components' sums, read without moving the cursor.
struct TotaisPacote {
    double qtde = 0;
    double lista = 0; // SUM(Qtde * Vlr_Venda)
    double total = 0; // SUM(Vlr_SubTotal)
};

// Adds up the components by row number. Two units listed at 50 with a subtotal of 90, plus one
// listed at 30 with a subtotal of 30, give qtde 3, lista 130 and total 120. A closed dataset gives
// zeros.
TotaisPacote fTotaisPacote(const ClientDataSet* c)
{
    TotaisPacote t;
    if (!c->Active())
        return t;
    const int iQtde = c->FieldByName(QStringLiteral("Qtde"))->Index();
    const int iVenda = c->FieldByName(QStringLiteral("Vlr_Venda"))->Index();
    const int iSub = c->FieldByName(QStringLiteral("Vlr_SubTotal"))->Index();
    auto numero = [c](int linha, int campo) {
        const QVariant v = c->valueAt(linha, campo);
        return v.canConvert<Currency>() && v.metaType() == QMetaType::fromType<Currency>() ? v.value<Currency>().toDouble()
                                                                                           : v.toDouble();
    };
    for (int i = 0; i < c->RecordCount(); ++i) {
        const double q = numero(i, iQtde);
        t.qtde += q;
        t.lista += q * numero(i, iVenda);
        t.total += numero(i, iSub);
    }
    return t;
}

} // namespace

// Refreshes the five totals under the grid without changing any dataset, so it can be called at
// any time. The sold total goes first and the list total second; swapping them would turn the
// discount around.
void TFrmPed_Itens::pDescontoPacote()
{
    const TotaisPacote t = fTotaisPacote(CdsPed_ItensPacote);
    EdQtdeTotal->setText(QString::number(t.qtde));
    EdVlr_VendaTotal->setText(orders::fMoeda(t.lista));
    EdVlr_Total->setText(orders::fMoeda(t.total));
    const orders::DescontoPacote d = orders::pDescontoPacote(t.total, t.lista);
    EdPct_Desconto->setText(d.percentual);
    EdVlr_Desconto->setText(d.valor);
}

// Carries the components' sum into the item. Unit price and subtotal both receive it: components
// of 90 and 30 make both 120.
void TFrmPed_Itens::pTotalPacote()
{
    const double total = fTotaisPacote(CdsPed_ItensPacote).total;
    // The item is usually not in edit when a component changes, and its fields can only be written
    // in edit. This is also what makes pConfirmar post and apply the item along with its
    // components.
    if (!Item()->IsEditing())
        Item()->Edit();
    atribui(Item(), "Vlr_Unitario", total);
    atribui(Item(), "Vlr_SubTotal", total);
    pDescontoPacote();
}

// Adds the products picked in the search as components. The search runs on CdsProdutos and leaves
// the choices in CdsTmp. Both are shared through DM1, so the guard releases them on every way out,
// whether by cancel, abort or success.
void TFrmPed_Itens::BtnInPed_ItensPacoteClick()
{
    ClientDataSet* produtos = DM1->CdsProdutos;
    ClientDataSet* escolhidos = DM1->CdsTmp;
    const auto fecha = qScopeGuard([&] {
        pFechaCDSTmp(escolhidos);
        produtos->Close();
        BtnExPed_ItensPacote->setEnabled(!CdsPed_ItensPacote->IsEmpty());
    });
    if (fPesquisar(4, produtos, FiltroPesquisa{QStringLiteral("ProdutosSemPacotes")}, QStringLiteral("Descrição"),
                   QStringLiteral("Produtos"), 0, 1, 0)
        != mrOk)
        return;
    for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next()) {
        const QString descricao = escolhidos->FieldByName(QStringLiteral("Descricao"))->AsString();
        // A list price below 1, such as 0.50, stops the whole loop. Products posted before that
        // one stay in the package, and the totals already include them.
        if (valor(escolhidos, "Vlr_Venda") < 1)
            MsgBoxAbort(QStringLiteral("Produto \"%1\" sem valor de venda.").arg(descricao));
        const int id = inteiro(escolhidos, "ID_Produto");
        // A product already in the package is skipped, keeping the quantity and price it has.
        if (CdsPed_ItensPacote->Locate(QStringLiteral("ID_Produto"), id))
            continue;
        CdsPed_ItensPacote->Append();
        atribui(CdsPed_ItensPacote, "ID_Produto", id);
        atribui(CdsPed_ItensPacote, "DscProduto", descricao);
        // Unit price and subtotal start at the list price with a quantity of 1, so a new component
        // carries no discount.
        for (const char* c : {"Vlr_Venda", "Vlr_Unitario", "Vlr_SubTotal"})
            atribui(CdsPed_ItensPacote, c, valor(escolhidos, "Vlr_Venda"));
        atribui(CdsPed_ItensPacote, "Vlr_Custo", valor(escolhidos, "Vlr_Custo"));
        atribui(CdsPed_ItensPacote, "Qtde", 1);
        atribui(CdsPed_ItensPacote, "Tipo_Item", 0);
        atribui(CdsPed_ItensPacote, "Tipo_Valor", 0);
        // Each Post runs BeforePost and then AfterPost, so the package's total is updated row by
        // row. Quantity and price must be set by now, or BeforePost refuses the row.
        CdsPed_ItensPacote->Post();
    }
}

// Each deletion passes through pGuarda first and updates the package's total afterwards, through
// the dataset's events.
void TFrmPed_Itens::BtnExPed_ItensPacoteClick()
{
    pExcluiSelecionados(CdsPed_ItensPacote, DBGridPacote, false);
    BtnExPed_ItensPacote->setEnabled(!CdsPed_ItensPacote->IsEmpty());
}

// The order of the steps matters: components are posted first, then the item is checked and
// posted, both are applied, the order's total is refreshed, and the note is saved last.
void TFrmPed_Itens::pConfirmar()
{
    ClientDataSet* item = Item();
    ClientDataSet* pedido = m_pedidos->Pedido();
    // Posting an open component changes the item through pTotalPacote, so it has to come before
    // the item is checked and posted.
    if (CdsPed_ItensPacote->Active() && CdsPed_ItensPacote->IsEditing())
        CdsPed_ItensPacote->Post();
    if (item->IsEditing()) {
        if (inteiro(item, "Qtde") < 1) {
            DBEdQtde->setFocus();
            MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da quantidade."));
        }
        // The discount is checked only with the setting at 1 and when the order was not opened
        // from billing. With a setting of 2, FormShow still allows the price to be edited, but
        // this check is skipped.
        if (!m_pedidos->AbertoPeloFaturamento() && inteiro(DM1->CdsCfgConn, "Cml_AltVlrUnitario") == 1) {
            const orders::DescontoItem d =
                orders::pCalcDescontoPed(valor(item, "Vlr_Venda"), valor(item, "Vlr_Unitario"), inteiro(item, "Qtde"));
            const ClientDataSet* vendedor = m_pedidos->CdsVendedor_Cfg;
            // Without a seller configuration this is 0, and the decision works from default
            // limits.
            const int comVendedor = vendedor->Active() && !vendedor->IsEmpty() ? inteiro(vendedor, "Com_Vendedor") : 0;
            ClientDataSet produto;
            // Only mode 2 looks up limits for this seller and product. In other modes, or when no
            // row is found, limites turns the empty dataset into default limits.
            if (comVendedor == 2)
                pRetornaDataSetServer(&produto,
                                      QStringLiteral("SELECT Pct_Comissao, Pct_MaxDesconto, Pct_AbatComissao"
                                                     " FROM Usu_VdrComProd WHERE ID_Usuario = :ID_Usuario"
                                                     " AND ID_Produto = :ID_Produto"),
                                      {{QStringLiteral("ID_Usuario"), inteiro(pedido, "ID_Vendedor")},
                                       {QStringLiteral("ID_Produto"), inteiro(item, "ID_Produto")}});
            const orders::DecisaoDesconto r = orders::fDecideDesconto(d, comVendedor, limites(vendedor), limites(&produto));
            // A refusal aborts before Post, so the item stays in edit with the cursor on the price
            // to correct. A warning alone is shown and saving goes on.
            if (r.recusado) {
                DBEdVlr_Unitario->setFocus();
                MsgBoxAbort(QStringLiteral("O percentual de desconto é maior que o permitido."));
            }
            if (!r.aviso.isEmpty())
                MsgBox(r.aviso);
        }
        item->Post();
    }
    // Taken before applying, while the change counts still tell whether there was anything to
    // save.
    const bool alterado = item->ChangeCount() > 0 || (CdsPed_ItensPacote->Active() && CdsPed_ItensPacote->ChangeCount() > 0);
    if (Pacote() && CdsPed_ItensPacote->Active() && CdsPed_ItensPacote->ChangeCount() > 0) {
        // Leaves the command, with the old and new subtotals, where BeforeApplyUpdates will read
        // it during the apply below.
        SetHint(BtnInPed_ItensPacote,
                orders::fComandoPacote(inteiro(item, "ID_Empresa"), inteiro(item, "ID_Pedido"), inteiro(item, "ID_Item"),
                                       m_subTotalAntes, valor(item, "Vlr_SubTotal")));
        // Clears the command even if the apply raises, so that a later apply does not send it
        // again.
        const auto limpa = qScopeGuard([this] { SetHint(BtnInPed_ItensPacote, QString()); });
        // Components and item go in one call because the item's price is the sum of the
        // components, and the two must be saved in agreement.
        pAplicaJuntos({CdsPed_ItensPacote, item});
    } else if (item->ChangeCount() > 0) {
        pAplicaJuntos({item});
    }
    // Runs after the apply, and only if the item or its components changed. A change to the note
    // alone does not affect the order's total.
    if (alterado)
        m_pedidos->pAtualizaTotal();
    if (CdsPed_ItensObs->IsEditing()) {
        // Blank text means no note: the typing is cancelled, and a note that existed before is
        // deleted. Canceling a new one leaves nothing to apply.
        if (CdsPed_ItensObs->FieldByName(QStringLiteral("Obs"))->AsString().trimmed().isEmpty()) {
            CdsPed_ItensObs->Cancel();
            if (!CdsPed_ItensObs->IsEmpty())
                CdsPed_ItensObs->Delete();
        } else {
            CdsPed_ItensObs->Post();
        }
    }
    if (CdsPed_ItensObs->ChangeCount() > 0)
        pAplicaJuntos({CdsPed_ItensObs});
}

// The first dataset with unfinished work decides, and the user's answer for it holds for the rest.
// The components' dataset is closed for simple items, hence the test for Active.
bool TFrmPed_Itens::FormCloseQuery()
{
    for (ClientDataSet* c : {Item(), CdsPed_ItensObs, CdsPed_ItensPacote}) {
        if (c->Active() && (c->IsEditing() || c->ChangeCount() > 0))
            return fPodeFecharLinha(c);
    }
    return true;
}

// Discards what was not applied, then closes the note and the components. The item's dataset stays
// open because the order form still uses it.
void TFrmPed_Itens::FormClose()
{
    for (ClientDataSet* c : {Item(), CdsPed_ItensObs, CdsPed_ItensPacote})
        pDescartaLinha(c);
    CdsPed_ItensObs->Close();
    CdsPed_ItensPacote->Close();
}

} // namespace vemo

#include "moc_UPed_Itens.cpp"
