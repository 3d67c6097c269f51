/*
 * Builds the seller's commission page and drives it from the rule stored in Com_Vendedor.
 * pRegraAlterada turns that value into an EstadoComissao, which locks or frees the general
 * percentages, hides or shows sub-pages and may pick one. The sub-page shown is then opened by
 * pAbre, where a table is loaded and its columns are set up. Four Tabela structs share one path
 * for opening, button state, inserting and deleting, and the methods tell them apart by address.
 * The button captions double as the mode: one button both starts an insert and confirms it.
 */
#include "UCadUsuarios_Comissoes.h"

#include "URegrasUsuarios.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace vemo {

namespace {

const QStringList kPercentuais = {QStringLiteral("Pct_Comissao"), QStringLiteral("Pct_MaxDesconto"),
                                  QStringLiteral("Pct_AbatComissao")};

// Only the display format carries the percent sign, so a value being edited is typed as a plain
// number.
void pFormataPercentuais(ClientDataSet* Cds)
{
    for (const QString& nome : kPercentuais) {
        if (Field* f = Cds->FindField(nome)) {
            f->SetDisplayFormat(QStringLiteral("##0.00%"));
            f->SetEditFormat(QStringLiteral("##0.00"));
        }
    }
}

// A field the dataset lacks is skipped without an error, so one list of defaults serves tables
// with different columns.
void pAtribui(ClientDataSet* Cds, const char* campo, const QVariant& valor)
{
    if (Field* f = Cds->FindField(QString::fromLatin1(campo)))
        f->SetValue(valor);
}

// One call takes two grid rows, linha for the label and linha + 1 for the edit. Its nome also
// fixes the object names: Pct_Comissao gives LbPct_Comissao and DBEdPct_Comissao.
DBEdit* fEdit(QWidget* Pai, QGridLayout* Grade, const char* nome, const QString& rotulo, DataSource* Ds,
              const QString& campo, int linha, int coluna)
{
    Grade->addWidget(MakeLabel(Pai, (QByteArray("Lb") + nome).constData(), rotulo), linha, coluna);
    auto* e = MakeNamed<DBEdit>(Pai, (QByteArray("DBEd") + nome).constData());
    e->setDataSource(Ds);
    e->setDataField(campo);
    Grade->addWidget(e, linha + 1, coluna);
    return e;
}

} // namespace

PaginaComissoes::PaginaComissoes(TFrmCadastro* Form, QTabWidget* Pgc, DataSource* DsUsu_Ad, std::function<int()> fID)
    : QObject(Form), m_form(Form), m_pgc(Pgc), m_dsUsu_Ad(DsUsu_Ad), m_fID(std::move(fID))
{
    Ts = MakeNamed<QWidget>(Pgc, "TsComissoes");
    Pgc->addTab(Ts, QStringLiteral("Comissões e Metas"));
    auto* grade = new QGridLayout(Ts);

    RgCom_Vendedor = MakeNamed<DBRadioGroup>(Ts, "RgCom_Vendedor");
    RgCom_Vendedor->setTitle(QStringLiteral("Comissão por"));
    RgCom_Vendedor->SetItems({QStringLiteral("Regra Não Aplicável"), QStringLiteral("Percentual Fixo (Geral)"),
                              QStringLiteral("Serviços e Produtos"), QStringLiteral("Faixas de Faturamento")},
                             {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    RgCom_Vendedor->SetColumns(2);
    RgCom_Vendedor->setDataSource(DsUsu_Ad);
    RgCom_Vendedor->setDataField(QStringLiteral("Com_Vendedor"));
    grade->addWidget(RgCom_Vendedor, 0, 0, 1, 2);
    RgFPgto_ComVdr = MakeNamed<DBRadioGroup>(Ts, "RgFPgto_ComVdr");
    RgFPgto_ComVdr->setTitle(QStringLiteral("Pagamento da Comissão"));
    RgFPgto_ComVdr->SetItems({QStringLiteral("Integral na Primeira Parcela"), QStringLiteral("Em Cada Parcela Recebida")},
                             {QStringLiteral("0"), QStringLiteral("1")});
    RgFPgto_ComVdr->setDataSource(DsUsu_Ad);
    RgFPgto_ComVdr->setDataField(QStringLiteral("FPgto_ComVdr"));
    grade->addWidget(RgFPgto_ComVdr, 0, 2, 1, 2);

    DBEdPct_Comissao = fEdit(Ts, grade, "Pct_Comissao", QStringLiteral("Percentual Comissão"), DsUsu_Ad,
                             QStringLiteral("Pct_Comissao"), 1, 0);
    // fEdit returns only the edit, so the label is found by its name; pRegraAlterada changes its
    // caption with the rule.
    LbPct_Comissao = Ts->findChild<QLabel*>(QStringLiteral("LbPct_Comissao"));
    DBEdPct_MaxDesconto = fEdit(Ts, grade, "Pct_MaxDesconto", QStringLiteral("Desconto Máximo Permitido"), DsUsu_Ad,
                                QStringLiteral("Pct_MaxDesconto"), 1, 1);
    DBEdPct_AbatComissao = fEdit(Ts, grade, "Pct_AbatComissao", QStringLiteral("Abatimento da Comissão"), DsUsu_Ad,
                                 QStringLiteral("Pct_AbatComissao"), 1, 2);
    auto* carteira = MakeNamed<DBCheckBox>(Ts, "DBCkbVdr_Carteira");
    carteira->setText(QStringLiteral("Trabalhar com Carteira de Clientes"));
    carteira->setDataSource(DsUsu_Ad);
    carteira->setDataField(QStringLiteral("Vdr_Carteira"));
    grade->addWidget(carteira, 3, 0, 1, 2);
    auto* regioes = MakeNamed<DBCheckBox>(Ts, "DBCkbVdr_Regioes");
    regioes->setText(QStringLiteral("Trabalhar com Regiões"));
    regioes->setDataSource(DsUsu_Ad);
    regioes->setDataField(QStringLiteral("Vdr_Regioes"));
    grade->addWidget(regioes, 3, 2, 1, 2);

    PgcVendedor = MakeNamed<QTabWidget>(Ts, "PgcVendedor");
    grade->addWidget(PgcVendedor, 4, 0, 1, 4);
    grade->setRowStretch(4, 1);

    // Builds one sub-page with its dataset, grid and two buttons. The handlers below keep a
    // reference to t after this call ends, so t has to be a member of the page and not a local.
    // The returned layout lets the caller place edits on rows 1 and 2, left free between the grid
    // and the buttons.
    const auto tabela = [this](Tabela& t, const char* nome, const char* provedor, QWidget*& pagina, const char* nomePagina,
                               const QString& titulo) {
        pagina = MakeNamed<QWidget>(PgcVendedor, nomePagina);
        PgcVendedor->addTab(pagina, titulo);
        t.Cds = new ClientDataSet(this);
        t.Cds->setObjectName(QString::fromLatin1(nome));
        t.Cds->SetProviderName(QString::fromLatin1(provedor));
        t.Cds->SetRemoteServer(DM1->DMUsuarios);
        t.Ds = new DataSource(t.Cds, this);
        auto* g = new QGridLayout(pagina);
        t.Grid = MakeNamed<DBGrid>(pagina, (QByteArray("DBGrid") + (nome + 3)).constData());
        t.Grid->setDataSource(t.Ds);
        t.Grid->SetMultiSelect(true);
        pCtrlASelecionaTodos(t.Grid);
        g->addWidget(t.Grid, 0, 0, 1, 5);
        t.BtnIncluir = MakeButton(pagina, (QByteArray("BtnIncluir") + (nome + 3)).constData(), QStringLiteral("&Incluir"));
        t.BtnExcluir = MakeButton(pagina, (QByteArray("BtnExcluir") + (nome + 3)).constData(), QStringLiteral("&Excluir"));
        g->addWidget(t.BtnIncluir, 3, 3);
        g->addWidget(t.BtnExcluir, 3, 4);
        g->setRowStretch(0, 1);
        g->setColumnStretch(0, 1);
        connect(t.Cds, &ClientDataSet::stateChanged, this, [this, &t] { pBotoes(t); });
        ConnectGuarded(t.BtnIncluir, &QPushButton::clicked, this, [this, &t] { pIncluir(t); });
        ConnectGuarded(t.BtnExcluir, &QPushButton::clicked, this, [this, &t] { pExcluir(t); });
        return g;
    };
    QGridLayout* g = tabela(Produtos, "CdsUsu_VdrComProd", "DspUsu_VdrComProd", TsProdutos, "TsProdutos",
                            QStringLiteral("Tabela de Serviços e Produtos"));
    // This grid only shows and selects products; their percentages are typed in the edits below.
    // The bands have no such edits, so their grid is left writable.
    Produtos.Grid->SetReadOnly(true);
    DBEdProdPct_Comissao = fEdit(TsProdutos, g, "ProdPct_Comissao", QStringLiteral("Comissão"), Produtos.Ds,
                                 QStringLiteral("Pct_Comissao"), 1, 0);
    DBEdProdPct_MaxDesconto = fEdit(TsProdutos, g, "ProdPct_MaxDesconto", QStringLiteral("Desconto Máximo Permitido"),
                                    Produtos.Ds, QStringLiteral("Pct_MaxDesconto"), 1, 1);
    DBEdProdPct_AbatComissao = fEdit(TsProdutos, g, "ProdPct_AbatComissao", QStringLiteral("Abatimento da Comissão"),
                                     Produtos.Ds, QStringLiteral("Pct_AbatComissao"), 1, 2);
    // A band, like a goal, is typed into an appended row that stays in insert state, and this flag
    // tells fBotoesTabela so. Products and regions are posted as soon as they are picked and keep
    // false.
    Faixas.insercaoConta = true;
    tabela(Faixas, "CdsUsu_VdrComFaixas", "DspUsu_VdrComFaixas", TsFaixas, "TsFaixas",
           QStringLiteral("Tabela Comissão por Faixas de Faturamento"));
    Metas.insercaoConta = true;
    g = tabela(Metas, "CdsUsu_VdrMetas", "DspUsu_VdrMetas", TsMetas, "TsMetas", QStringLiteral("Metas"));
    Metas.Grid->SetReadOnly(true);
    DBEdVlr_Meta = fEdit(TsMetas, g, "Vlr_Meta", QStringLiteral("Valor Meta"), Metas.Ds, QStringLiteral("Vlr_Meta"), 1, 0);
    g->addWidget(MakeLabel(TsMetas, "LbDta_Inicial", QStringLiteral("Data Inicial")), 1, 1);
    DtpDta_Inicial = MakeNamed<DBDataPicker>(TsMetas, "DtpDta_Inicial");
    DtpDta_Inicial->setDataSource(Metas.Ds);
    DtpDta_Inicial->setDataField(QStringLiteral("Dta_Inicial"));
    g->addWidget(DtpDta_Inicial, 2, 1);
    g->addWidget(MakeLabel(TsMetas, "LbDta_Final", QStringLiteral("Data Final")), 1, 2);
    DtpDta_Final = MakeNamed<DBDataPicker>(TsMetas, "DtpDta_Final");
    DtpDta_Final->setDataSource(Metas.Ds);
    DtpDta_Final->setDataField(QStringLiteral("Dta_Final"));
    g->addWidget(DtpDta_Final, 2, 2);
    tabela(Regioes, "CdsUsu_VdrRegioes", "DspUsu_VdrRegioes", TsRegioes, "TsRegioes", QStringLiteral("Regiões"));
    Regioes.Grid->SetReadOnly(true);

    ConnectGuarded(RgCom_Vendedor->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this,
                   [this] { pRegraAlterada(); });
    ConnectGuarded(RgFPgto_ComVdr->findChild<QButtonGroup*>(), &QButtonGroup::idClicked, this,
                   [this] { pRegraAlterada(); });
    // Connected last, because a QTabWidget already emits currentChanged when its first tab is
    // added and pSubPaginaAlterada would then run on a half-built page.
    ConnectGuarded(PgcVendedor, &QTabWidget::currentChanged, this, [this] { pSubPaginaAlterada(); });
}

bool PaginaComissoes::fAtiva() const
{
    return m_pgc->currentWidget() == Ts;
}

// Works in two stages. The general percentages are locked or freed on each call, even while
// another main page is shown; the sub-pages wait for fAtiva, because selecting one opens its
// table. pPaginaPrincipalAlterada calls again when the page is shown and so catches up.
void PaginaComissoes::pRegraAlterada()
{
    ClientDataSet* ad = m_dsUsu_Ad->DataSet();
    const Field* regra = ad && ad->Active() ? ad->FindField(QStringLiteral("Com_Vendedor")) : nullptr;
    // No open row or a null rule counts as 0, the value of "Regra Não Aplicável".
    const EstadoComissao e = fEstadoComissao(regra && !regra->IsNull() ? regra->AsInteger() : 0);
    if (ad && ad->Active())
        pFormataPercentuais(ad);
    for (DBEdit* edit : {DBEdPct_Comissao, DBEdPct_MaxDesconto, DBEdPct_AbatComissao}) {
        edit->setReadOnly(!e.percentuais);
        edit->setEnabled(e.percentuais);
    }
    if (!fAtiva())
        return;
    for (Tabela* t : {&Produtos, &Metas}) {
        if (t->Cds->Active() && t->Cds->IsEditing())
            t->Cds->Cancel();
    }
    // Hiding the current tab makes QTabWidget move to another one by itself, so the current
    // sub-page may differ after these two lines.
    PgcVendedor->setTabVisible(PgcVendedor->indexOf(TsProdutos), e.tabelaProdutos);
    PgcVendedor->setTabVisible(PgcVendedor->indexOf(TsFaixas), e.tabelaFaixas);
    RgFPgto_ComVdr->setEnabled(e.pagamento);
    LbPct_Comissao->setText(e.rotuloPercentual);
    // subPagina is an index into this array: 0 products, 1 bands, 2 goals; a negative value keeps
    // the current sub-page, and it must stay below 3. A real change of page emits currentChanged,
    // which runs pSubPaginaAlterada; when the wanted page is already current no signal comes, so
    // it is called directly. With 1 and products shown, the bands open through the signal; with
    // bands shown, through the else.
    QWidget* paginas[] = {TsProdutos, TsFaixas, TsMetas};
    if (e.subPagina >= 0 && PgcVendedor->currentWidget() != paginas[e.subPagina])
        PgcVendedor->setCurrentWidget(paginas[e.subPagina]);
    else
        pSubPaginaAlterada();
}

void PaginaComissoes::pPaginaPrincipalAlterada(QWidget* Pagina)
{
    if (Produtos.Cds->Active() && Produtos.Cds->IsEditing())
        Produtos.Cds->Cancel();
    if (Pagina == Ts)
        pRegraAlterada();
}

void PaginaComissoes::pSubPaginaAlterada()
{
    QWidget* pagina = PgcVendedor->currentWidget();
    if (pagina == TsProdutos)
        pAbre(Produtos);
    else if (pagina == TsFaixas)
        pAbre(Faixas);
    else if (pagina == TsMetas)
        pAbre(Metas);
    else if (pagina == TsRegioes)
        pAbre(Regioes);
}

// Loads a table once; on one already open only the buttons are refreshed. An open table keeps the
// user id it was opened with, so it has to be closed before another user's rows can load. Formats,
// labels and columns need the dataset's fields and so come after Open.
void PaginaComissoes::pAbre(Tabela& t)
{
    if (!t.Cds->Active()) {
        if (t.Cds->params().isEmpty())
            t.Cds->FetchParams();
        const int id = m_fID();
        // The first parameter is the user id. An unsaved user has id 0 and is asked for as -1;
        // user 7 is asked for as 7.
        t.Cds->params()[0].value = id > 0 ? id : -1;
        t.Cds->Open();
        pFormataPercentuais(t.Cds);
        QStringList colunas, titulos;
        // The comparison is by address, so a Tabela must be passed by reference; a copy would
        // match none and fall into the regions branch.
        if (&t == &Produtos) {
            colunas = {QStringLiteral("ID_Produto"), QStringLiteral("DscProduto")};
            titulos = {QStringLiteral("ID"), QStringLiteral("Descrição")};
        } else if (&t == &Faixas) {
            colunas = {QStringLiteral("Vlr_Faixa")};
            titulos = {QStringLiteral("Até")};
            t.Cds->FieldByName(QStringLiteral("Vlr_Faixa"))->SetRequired(true);
            t.Cds->FieldByName(QStringLiteral("Vlr_Faixa"))->SetDisplayLabel(QStringLiteral("Até"));
        } else if (&t == &Metas) {
            colunas = {QStringLiteral("Dta_Inicial"), QStringLiteral("Dta_Final"), QStringLiteral("Vlr_Meta")};
            titulos = {QStringLiteral("Data Inicial"), QStringLiteral("Data Final"), QStringLiteral("Valor Meta")};
            for (int i = 0; i < colunas.size(); ++i)
                t.Cds->FieldByName(colunas[i])->SetDisplayLabel(titulos[i]);
            t.Cds->FieldByName(QStringLiteral("Dta_Inicial"))->SetRequired(true);
            t.Cds->FieldByName(QStringLiteral("Vlr_Meta"))->SetRequired(true);
            t.Cds->FieldByName(QStringLiteral("Vlr_Meta"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
        } else {
            colunas = {QStringLiteral("ID_Regiao"), QStringLiteral("DscRegiao")};
            titulos = {QStringLiteral("ID"), QStringLiteral("Descrição")};
        }
        if (&t == &Produtos || &t == &Faixas) {
            colunas << kPercentuais;
            titulos << QStringLiteral("Comissão") << QStringLiteral("Desconto Máximo")
                    << QStringLiteral("Abatimento Comissão");
        }
        if (&t == &Faixas)
            t.Cds->FieldByName(QStringLiteral("Vlr_Faixa"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
        t.Grid->SetColumns(colunas, titulos);
    }
    pBotoes(t);
}

// Derives the buttons from the dataset alone, so it can be called at any moment, also on a closed
// table, which counts as browsing with no rows. The commands end with it because the number of
// rows matters as well as the state.
void PaginaComissoes::pBotoes(Tabela& t)
{
    const bool ativo = t.Cds->Active();
    const DataSetState estado = ativo ? t.Cds->State() : DataSetState::Inactive;
    const bool navegando = estado == DataSetState::Browse || estado == DataSetState::Inactive;
    const BotoesTabela b =
        fBotoesTabela(navegando, ativo && !t.Cds->IsEmpty(), estado == DataSetState::Insert, t.insercaoConta);
    if (&t == &Regioes) {
        t.BtnExcluir->setEnabled(ativo && !t.Cds->IsEmpty());
        return;
    }
    // pIncluir and pExcluir compare these texts with Confirmar and Cancelar to know what a click
    // means, so a caption changed in fBotoesTabela has to be changed there too.
    t.BtnIncluir->setText(b.incluir);
    t.BtnExcluir->setText(b.excluir);
    t.BtnExcluir->setEnabled(b.excluirHabilitado);
    // The values under the grid can be typed only while there is a row.
    if (&t == &Produtos) {
        for (DBEdit* e : {DBEdProdPct_Comissao, DBEdProdPct_MaxDesconto, DBEdProdPct_AbatComissao})
            e->setEnabled(b.excluirHabilitado);
    } else if (&t == &Metas) {
        DBEdVlr_Meta->setEnabled(b.excluirHabilitado);
        DtpDta_Inicial->setEnabled(b.excluirHabilitado);
        DtpDta_Final->setEnabled(b.excluirHabilitado);
    }
}

void PaginaComissoes::pIncluir(Tabela& t)
{
    // Here the click confirms: the row is checked, posted and only then sent by pAplicaJuntos.
    // Products skip the check because pAbre marks required fields for bands and goals alone.
    if (t.BtnIncluir->text() == QStringLiteral("Confirmar")) {
        if (&t != &Produtos)
            pValidaCamposObrigatorios(t.Cds);
        t.Cds->Post();
        pAplicaJuntos({t.Cds});
        pBotoes(t);
        return;
    }
    // The user is saved first because each new row stores m_fID(), which is 0 until then.
    m_form->pSalvaAntes();
    pAbre(t);
    if (&t == &Produtos) {
        // Active services.
        pIncluiEscolhidos(t, {4, DM1->CdsProdutos, FiltroPesquisa{QStringLiteral("ServicosAtivos")},
                              QStringLiteral("Prudutos e Serviços"), 0, "ID_Produto", "DscProduto"});
    } else if (&t == &Regioes) {
        // Full access: regions can be added there.
        pIncluiEscolhidos(t, {120, DM1->CdsRegioes, {}, QStringLiteral("Regiões"), 1, "ID_Regiao", "DscRegiao"});
    } else {
        // The row is left in insert state when this method returns; the user fills it in and the
        // same button, now Confirmar, posts it.
        t.Cds->Append();
        pAtribui(t.Cds, "ID_Usuario", m_fID());
        for (const QString& p : kPercentuais)
            pAtribui(t.Cds, p.toLatin1().constData(), 0);
        pAtribui(t.Cds, "Status", 0);
        pAtribui(t.Cds, "ID_Usu_Cad", fIDUsuarioLogado());
        // The goals' grid is read-only, so typing starts in the edit; a band is typed in the grid
        // itself.
        if (&t == &Metas)
            DBEdVlr_Meta->setFocus();
        else
            t.Grid->setFocus();
    }
    pBotoes(t);
}

void PaginaComissoes::pExcluir(Tabela& t)
{
    if (t.BtnExcluir->text() == QStringLiteral("Cancelar")) {
        t.Cds->Cancel();
        pBotoes(t);
        return;
    }
    m_form->pSalvaAntes();
    pExcluiSelecionados(t.Cds, t.Grid, true);
    pBotoes(t);
}

// Adds the rows picked in the search, which arrive in the shared DM1->CdsTmp. An id already in the
// table is passed over: with 5 present and 5, 8, 8 picked, 5 is located, the first 8 is appended
// and posted, and the second 8 is located too, so one row is added.
void PaginaComissoes::pIncluiEscolhidos(Tabela& t, const Escolha& e)
{
    if (fPesquisar(e.modulo, e.lista, e.condicao, QStringLiteral("Descrição"), e.titulo, e.manutencao, 1, 0)
        != mrOk) {
        // Abort leaves the whole command, so after a cancelled search pIncluir does not go on to
        // its final pBotoes.
        e.lista->Close();
        Abort();
    }
    // Each row once; the table is applied once, after the loop.
    const QString chave = QString::fromLatin1(e.chave);
    ClientDataSet* escolhidos = DM1->CdsTmp;
    escolhidos->First();
    while (!escolhidos->Eof()) {
        const int id = escolhidos->FieldByName(chave)->AsInteger();
        if (!t.Cds->Locate(chave, id)) {
            t.Cds->Append();
            pAtribui(t.Cds, "ID_Usuario", m_fID());
            pAtribui(t.Cds, e.chave, id);
            pAtribui(t.Cds, e.descricao, escolhidos->FieldByName(QStringLiteral("Descricao"))->AsString());
            for (const QString& p : kPercentuais)
                pAtribui(t.Cds, p.toLatin1().constData(), 0);
            pAtribui(t.Cds, "Status", 0);
            pAtribui(t.Cds, "ID_Usu_Cad", fIDUsuarioLogado());
            t.Cds->Post();
        }
        // Outside the if, so that a row passed over also moves on; inside it the loop would never
        // leave that row.
        escolhidos->Next();
    }
    escolhidos->Close();
    e.lista->Close();
    pAplicaJuntos({t.Cds});
}

} // namespace vemo
