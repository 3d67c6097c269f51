#include "UTab_Precos.h"

#include "UTabPrecosRegras.h"

#include "config/UCodServico.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UServerClasses.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

namespace {

constexpr qint16 kModulo = 42;

// The caption is escaped before it enters the anchor, so characters such as & or < show as text.
// The "#" leads nowhere: the click matters through linkActivated, which the constructor connects.
QLabel* link(QWidget* dono, const char* nome, const QString& texto)
{
    QLabel* l = MakeLabel(dono, nome, QStringLiteral("<a href=\"#\">%1</a>").arg(texto.toHtmlEscaped()));
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return l;
}

// One layout serves the three lists. ID_Empresa, ID_TabPreco, Status and ID_Usu_Cad are not shown
// in the grid, but LbAdicionarClick fills them in on every row it adds.
void pCamposPrecos(ClientDataSet& ds)
{
    pAdicionaCampos(ds, {{"Dsc_Produto", FieldType::String, 100, "Descrição", true},
                         {"ID_Produto", FieldType::Integer, 0, "ID", true, false, true},
                         {"Vlr_Venda", FieldType::Currency, 0, "Valor Venda", true},
                         {"Pct_Comissao", FieldType::Float, 0, "Comissão", true},
                         {"Dta_Cad", FieldType::Date, 0, "Cadastro", true},
                         {"Hora_Cad", FieldType::Time, 0, "Hora", true},
                         {"ID_Empresa", FieldType::Integer, 0, "Empresa"},
                         {"ID_TabPreco", FieldType::SmallInt, 0, "Tabela"},
                         {"Status", FieldType::SmallInt, 0, "Status"},
                         {"ID_Usu_Cad", FieldType::Integer, 0, "Usuário"}});
    pFormatoPercentual(ds.FieldByName(QStringLiteral("Pct_Comissao")));
    ds.FieldByName(QStringLiteral("Vlr_Venda"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
    pCampoData(ds, "Dta_Cad");
}

} // namespace

TFrmTab_Precos::TFrmTab_Precos(QWidget* parent) : TFrmCadastro(kModulo, parent)
{
    setObjectName(QStringLiteral("FrmTab_Precos"));
    SetCaption(QStringLiteral("Tabelas de Preços"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 2);
    DtpDta_Validade = Campo<DBDataPicker>("LbDta_Validade", QStringLiteral("Validade"), "DtpDta_Validade",
                                          "Dta_Validade", 0, 3);
    DBCkbStatus = CampoStatus(0, 4);
    DBMemoObs = Campo<DBMemo>("LbObs", QStringLiteral("Observação"), "DBMemoObs", "Obs", 1, 0, 5);
    DBMemoObs->setMaximumHeight(70);

    PgcPrecos = Controle<QTabWidget>("PgcPrecos", 2, 0, 5);
    // Rows follow the order of fListaPrecos. A fourth list would need a row here and a larger
    // Listas array as well, since the loop below indexes both by list number.
    const char* const nomes[][6] = {
        {"TbsExames", "DBGridExames", "LbAdicionarEx", "LbTodosEx", "LbRemoverEx", "LbRemoverTodosEx"},
        {"TbsServicos", "DBGridServicos", "LbAdicionarServ", "LbTodosServ", "LbRemoverServ", "LbRemoverTodosServ"},
        {"TbsVacinas", "DBGridVacinas", "LbAdicionarVac", "LbTodosVac", "LbRemoverVac", "LbRemoverTodosVac"},
    };
    for (int i = 0; i < fQtdeListasPrecos(); ++i) {
        const ListaPrecos& def = fListaPrecos(i);
        Lista& l = Listas[i];
        l.Pagina = MakeNamed<QWidget>(PgcPrecos, nomes[i][0]);
        PgcPrecos->addTab(l.Pagina, QString::fromUtf8(def.pagina));
        l.Cds = new ClientDataSet(this);
        // The name swaps the provider's first three letters: "DspTab_PrecosProdEx" gives
        // "CdsTab_PrecosProdEx".
        l.Cds->setObjectName(QStringLiteral("Cds") + QString::fromLatin1(def.provedor).mid(3));
        l.Cds->SetProviderName(QString::fromLatin1(def.provedor));
        l.Cds->SetRemoteServer(DM1->DMProdutos);
        pCamposPrecos(*l.Cds);
        // Rows come in through the links only (not the grid's Insert key or
        // a move below the last row).
        l.Cds->BeforeInsert = [this](ClientDataSet&) {
            // LbAdicionarClick raises m_inserindo around its Append calls; an insertion from
            // elsewhere stops here.
            if (!m_inserindo)
                Abort();
        };
        // Price and commission are typed straight into the grid, without passing through a link,
        // so the right to alter is asked for here too.
        l.Cds->BeforeEdit = [](ClientDataSet&) { fPermissao(3, kModulo, 0, nivModulo, opAlterar, true, true); };
        l.Cds->BeforeDelete = [](ClientDataSet&) { fPermissao(3, kModulo, 0, nivModulo, opAlterar, true, true); };
        AdicionaDetalhe(l.Cds, QString());

        l.Grid = MakeNamed<DBGrid>(l.Pagina, nomes[i][1]);
        l.Grid->setDataSource(new DataSource(l.Cds, this));
        l.Grid->SetMultiSelect(true);
        l.Grid->horizontalHeader()->setStretchLastSection(false);
        pCtrlASelecionaTodos(l.Grid);
        l.LbAdicionar = link(l.Pagina, nomes[i][2], QStringLiteral("Adicionar »"));
        l.LbAdicionarTodos = link(l.Pagina, nomes[i][3], QStringLiteral("Todos »"));
        l.LbRemover = link(l.Pagina, nomes[i][4], QStringLiteral("« Remover"));
        l.LbRemoverTodos = link(l.Pagina, nomes[i][5], QStringLiteral("« Todos"));
        auto* links = new QVBoxLayout;
        for (QLabel* lb : {l.LbAdicionar, l.LbAdicionarTodos, l.LbRemover, l.LbRemoverTodos})
            links->addWidget(lb);
        // Index 2 falls after the two adding links and sets them apart from the two removing ones.
        links->insertSpacing(2, 16);
        links->addStretch(1);
        auto* g = new QGridLayout(l.Pagina);
        g->addWidget(l.Grid, 0, 0);
        g->addLayout(links, 0, 1);
        g->setColumnStretch(0, 1);
        // i is captured by value, so each handler keeps its own list number after the loop has
        // ended.
        connect(l.LbAdicionar, &QLabel::linkActivated, this, [this, i] { Guard([this, i] { LbAdicionarClick(i); }); });
        connect(l.LbAdicionarTodos, &QLabel::linkActivated, this,
                [this, i] { Guard([this, i] { LbAdicionarTodosClick(i); }); });
        connect(l.LbRemover, &QLabel::linkActivated, this, [this, i] { Guard([this, i] { LbRemoverClick(i); }); });
        connect(l.LbRemoverTodos, &QLabel::linkActivated, this,
                [this, i] { Guard([this, i] { LbRemoverTodosClick(i); }); });
    }
    // Connected after the loop because adding the first tab already emits currentChanged, when the
    // lists are not built yet. The tab index serves as list number since the tabs were added in
    // that order; -1 means no current tab. A list already open is not fetched again, which keeps
    // its unsaved changes.
    connect(PgcPrecos, &QTabWidget::currentChanged, this, [this](int i) {
        Guard([this, i] {
            if (i >= 0 && Gravado() && !Listas[i].Cds->Active())
                pAbreLista(i);
            pHabLinks();
        });
    });
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setRowStretch(5, 1);
    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado para o código"));
    setWindowState(windowState() | Qt::WindowMaximized);
}

int TFrmTab_Precos::IdTabela() const
{
    const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_TabPreco"));
    // A record without a code gives 0, which is outside the fixed tables 1 to 3.
    return id->IsNull() ? 0 : id->AsInteger();
}

int TFrmTab_Precos::IdEmpresa() const
{
    return DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger();
}

void TFrmTab_Precos::pNovoRegistro() {}

void TFrmTab_Precos::pRegistroMostrado()
{
    // The product search lists the prices of the base table.
    DM1->CdsEmpConn->SetTag(1);
    // A new record is free whatever its code; a stored one is free outside tables 1 to 3. Stored
    // table 2 locks these four controls, stored table 4 leaves them open.
    const bool livre = !Gravado() || !fTabelaFixa(IdTabela());
    pHabDBEdit(DBEdDescricao, livre);
    pHabDBMemo(DBMemoObs, livre);
    DtpDta_Validade->setEnabled(livre);
    DBCkbStatus->setEnabled(livre);
    // Every list is closed, not just the visible one: a list left open would keep the previous
    // table's rows, and the tab change would not fetch it again.
    for (Lista& l : Listas)
        l.Cds->Close();
    if (Gravado())
        pAbreLista(PgcPrecos->currentIndex());
    pHabLinks();
}

void TFrmTab_Precos::pRegistroGravado()
{
    // A table stored for the first time can now take products, so its adding links must come on
    // without the record being shown again.
    pHabLinks();
}

// Opens list iLista for the current company and table. Closing drops the rows held, so callers
// come here with the list closed or with its changes already saved.
void TFrmTab_Precos::pAbreLista(int iLista)
{
    ClientDataSet* c = Listas[iLista].Cds;
    c->Close();
    // The parameters are fetched from the server once and reused; later openings just change their
    // values.
    if (c->params().isEmpty())
        c->FetchParams();
    c->params().ParamByName(QStringLiteral("ID_Empresa")).value = IdEmpresa();
    c->params().ParamByName(QStringLiteral("ID_TabPreco")).value = IdTabela();
    c->Open();
    Listas[iLista].Grid->SetColumns({QStringLiteral("Dsc_Produto"), QStringLiteral("ID_Produto"),
                                     QStringLiteral("Vlr_Venda"), QStringLiteral("Pct_Comissao"),
                                     QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad")});
    // This leaves Vlr_Venda and Pct_Comissao as the columns that can be typed in.
    for (const char* col : {"Dsc_Produto", "ID_Produto", "Dta_Cad", "Hora_Cad"})
        Listas[iLista].Grid->SetColumnReadOnly(QString::fromLatin1(col), true);
    Listas[iLista].Grid->setColumnWidth(0, 380);
}

void TFrmTab_Precos::pHabLinks()
{
    const bool gravada = Gravado();
    for (Lista& l : Listas) {
        const bool adiciona = fAdicionaPrecos(gravada);
        l.LbAdicionar->setEnabled(adiciona);
        l.LbAdicionarTodos->setEnabled(adiciona);
        // Active() is tested first, so a closed list is never asked for its rows. With stored
        // table 2 open and filled, the adding links are on and the removing ones off; with table 4
        // both pairs are on.
        const bool remove = fRemovePrecos(gravada, IdTabela(), l.Cds->Active() && !l.Cds->IsEmpty());
        l.LbRemover->setEnabled(remove);
        l.LbRemoverTodos->setEnabled(remove);
    }
}

// Called first in each link's action. It hands back no result, so a refusal can stop the caller
// only by an exception.
void TFrmTab_Precos::pDireitoAlterar()
{
    fPermissao(3, kModulo, 0, nivModulo, opAlterar, true, true);
}

void TFrmTab_Precos::pSalvaTudoAntes(bool bSegueSemSalvar)
{
    QList<ClientDataSet*> pendentes;
    // Read before any Post, because posting ends the editing state that decides whether the table
    // has to be validated and posted.
    const bool tabela = Cadastro()->IsEditing();
    for (Lista& l : Listas) {
        // A row still being edited may not count as a change until it is posted, so both
        // conditions are tested. Closed lists have nothing to save.
        if (l.Cds->Active() && (l.Cds->IsEditing() || l.Cds->ChangeCount() > 0))
            pendentes << l.Cds;
    }
    if (!tabela && pendentes.isEmpty())
        return;
    if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"))) {
        if (bSegueSemSalvar)
            return;
        Abort();
    }
    if (tabela) {
        pValidaCamposObrigatorios(Cadastro());
        Cadastro()->Post();
    }
    // Rows in edition are posted first so that their values are among the changes applied below.
    for (ClientDataSet* c : pendentes) {
        if (c->IsEditing())
            c->Post();
    }
    // The table heads the list, before the prices that refer to it by ID_TabPreco, and goes along
    // even when only prices changed.
    pAplicaJuntos(QList<ClientDataSet*>{Cadastro()} + pendentes);
}

void TFrmTab_Precos::LbAdicionarClick(int iLista)
{
    pDireitoAlterar();
    const ListaPrecos& def = fListaPrecos(iLista);
    ClientDataSet* produtos = DM1->CdsProdutos;
    // DM1->CdsProdutos serves the three lists, so visibility is set both ways on every search;
    // otherwise the exam codes would stay as the previous list left them.
    for (const char* c : {"Cod_AMB", "codTUSS", "procRealizado"}) {
        if (Field* f = produtos->FindField(QString::fromLatin1(c))) {
            f->SetVisible(def.bExames);
            f->SetTag(def.bExames ? 1 : 0);
        }
    }
    if (Field* f = produtos->FindField(QStringLiteral("Cod_Produto")))
        f->SetVisible(!def.bExames);
    if (fPesquisar(4, produtos, FiltroPesquisa{QString::fromLatin1(def.filtro)}, QStringLiteral("Descrição"),
                   QString::fromUtf8(def.legenda), 0, 1, 0)
        != mrOk) {
        produtos->Close();
        return;
    }
    Lista& l = Listas[iLista];
    // A list already open is kept as it is, since reopening it would lose its unsaved rows.
    if (!l.Cds->Active())
        pAbreLista(iLista);
    ClientDataSet* escolhidos = DM1->CdsTmp;
    m_inserindo = true;
    // Runs on every way out, an exception included. Without it m_inserindo could stay on and let
    // the grid insert rows by itself.
    const auto fim = qScopeGuard([&] {
        m_inserindo = false;
        escolhidos->Close();
        produtos->Close();
        pHabLinks();
    });
    escolhidos->First();
    while (!escolhidos->Eof()) {
        const int id = escolhidos->FieldByName(QStringLiteral("ID_Produto"))->AsInteger();
        // A product already in the list is skipped, keeping the price and commission it has there.
        // One chosen twice is found the second time, as its row was just posted.
        if (!l.Cds->Locate(QStringLiteral("ID_Produto"), id)) {
            l.Cds->Append();
            l.Cds->FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(IdEmpresa());
            l.Cds->FieldByName(QStringLiteral("ID_TabPreco"))->SetAsInteger(IdTabela());
            l.Cds->FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(id);
            // A product that comes without a price still enters the list, with Vlr_Venda not set
            // here.
            if (const Field* v = escolhidos->FindField(QStringLiteral("Vlr_Venda")); v && !v->IsNull())
                l.Cds->FieldByName(QStringLiteral("Vlr_Venda"))->SetValue(v->Value());
            // The description is copied so that the grid can show it before the list is fetched
            // again.
            l.Cds->FieldByName(QStringLiteral("Dsc_Produto"))
                ->SetAsString(escolhidos->FieldByName(QStringLiteral("Descricao"))->AsString());
            l.Cds->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
            l.Cds->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
            l.Cds->Post();
        }
        escolhidos->Next();
    }
}

void TFrmTab_Precos::LbAdicionarTodosClick(int iLista)
{
    pDireitoAlterar();
    if (!Confirma(QStringLiteral("Deseja realmente adicionar todos?")))
        Abort();
    // Pending work is saved first because the list is reopened below, which would drop it; "Não"
    // ends the action.
    pSalvaTudoAntes(false);
    TDMProdutosClient(DM1->SQLConn).fIncTodosTab_Precos(IdEmpresa(), qint16(IdTabela()), qint16(iLista));
    // The server inserted the rows on its side, so the list has to be fetched again to show them.
    pAbreLista(iLista);
    pHabLinks();
}

void TFrmTab_Precos::LbRemoverClick(int iLista)
{
    pDireitoAlterar();
    pExcluiSelecionados(Listas[iLista].Cds, Listas[iLista].Grid, false);
    // Removing the last row must turn the removing links off.
    pHabLinks();
}

void TFrmTab_Precos::LbRemoverTodosClick(int iLista)
{
    pDireitoAlterar();
    if (!Confirma(QStringLiteral("Deseja realmente remover todos?")))
        Abort();
    // The rows all go anyway: "Não" removes them without saving first.
    pSalvaTudoAntes(true);
    ClientDataSet* c = Listas[iLista].Cds;
    c->First();
    // Delete moves on to another row by itself, so the loop tests for an empty list instead of
    // calling Next. Nothing is applied here: the removals wait for the table to be saved.
    while (!c->IsEmpty())
        c->Delete();
    pHabLinks();
}

// Registers the fields of the table's own record; those of the price lists are added by
// pCamposPrecos in the constructor. Being static, it needs no form.
void TFrmTab_Precos::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsTab_Precos"), [](ClientDataSet& ds) {
        pAdicionaCampos(ds, {{"ID_TabPreco", FieldType::SmallInt, 0, "ID", true, true},
                             {"Descricao", FieldType::String, 50, "Descrição", true, true, true},
                             {"Dta_Validade", FieldType::Date, 0, "Validade", true},
                             {"Obs", FieldType::Memo, 0, "Observação"}});
        pCampoData(ds, "Dta_Validade");
        pCamposAuditoria(ds);
    });
}

} // namespace vemo

#include "moc_UTab_Precos.cpp"
