/*
 * Attaches three detail datasets to the product record: its texts, the logged company's values and
 * the prices. When a record is shown they are opened for that product, and a blank row is appended
 * where texts or values have none, so that the controls have something to edit. pAntesConfirmar
 * drops the blank rows the user did not fill in on a saved product, and closing runs it too before
 * looking for changes. Once the product is saved, pRegistroGravado loads the prices under its ID.
 */
#include "UCadProduto.h"

#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Messages.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

namespace {

// Creates a closed dataset that reaches its provider through the products connection. The form
// passed as owner destroys it, so nothing here deletes it.
ClientDataSet* conjunto(QObject* dono, const char* nome, const char* provedor)
{
    auto* c = new ClientDataSet(dono);
    c->setObjectName(QString::fromLatin1(nome));
    c->SetProviderName(QString::fromLatin1(provedor));
    c->SetRemoteServer(DM1->DMProdutos);
    return c;
}

} // namespace

TFrmCadProduto::TFrmCadProduto(qint16 iModulo, QWidget* parent) : TFrmCadastro(iModulo, parent)
{
    CdsProd_Ad = conjunto(this, "CdsProd_Ad", "DspProd_Ad");
    pAdicionaCampos(*CdsProd_Ad, {{"ID_Produto", FieldType::Integer, 0, "Produto"},
                                  {"Desc_Comercial", FieldType::Memo, 0, "Descrição Comercial"},
                                  {"Preparo", FieldType::Memo, 0, "Preparo"},
                                  {"Obs", FieldType::Memo, 0, "Observação"}});
    CdsProd_Emp = conjunto(this, "CdsProd_Emp", "DspProd_Emp");
    pAdicionaCampos(*CdsProd_Emp, {{"ID_Empresa", FieldType::Integer, 0, "Empresa", false, false, true},
                                   {"ID_Produto", FieldType::Integer, 0, "Produto"},
                                   {"ID_TabCodServico", FieldType::SmallInt, 0, "Código do Serviço - ISS"},
                                   {"Tipo_Valor", FieldType::SmallInt, 0, "Tipo"},
                                   {"Vlr_Venda", FieldType::Currency, 0, "Valor Venda"},
                                   {"Vlr_VendaGR2", FieldType::Currency, 0, "Valor Venda 2"},
                                   {"Vlr_VendaGR3", FieldType::Currency, 0, "Valor Venda 3"},
                                   {"Vlr_VendaGR4", FieldType::Currency, 0, "Valor Venda 4"},
                                   {"Vlr_Custo", FieldType::Currency, 0, "Valor Custo Médio"},
                                   {"ID_ForPadrao", FieldType::Integer, 0, "Fornecedor Padrão"}});
    CdsTab_PrecosProd = conjunto(this, "CdsTab_PrecosProd", "DspTab_PrecosProd");
    pAdicionaCampos(*CdsTab_PrecosProd, {{"ID_Empresa", FieldType::Integer, 0, "Empresa"},
                                         {"ID_TabPreco", FieldType::SmallInt, 0, "Tabela"},
                                         {"ID_Produto", FieldType::Integer, 0, "Produto"},
                                         {"Dsc_TabPreco", FieldType::String, 50, "Tabela de Preço", true},
                                         {"Vlr_Venda", FieldType::Currency, 0, "Valor de Venda", true},
                                         {"Pct_Comissao", FieldType::Float, 0, "Comissão", true},
                                         {"Status", FieldType::SmallInt, 0, "Status"},
                                         {"ID_Usu_Cad", FieldType::Integer, 0, "Usuário"},
                                         {"Dta_Cad", FieldType::Date, 0, "Data", true},
                                         {"Hora_Cad", FieldType::Time, 0, "Hora", true}});
    // Changing the texts or the company values is changing the product.
    auto direitoProduto = [this](ClientDataSet&) { fPermissao(1, Modulo(), 0, nivModulo, opAlterar, true, true); };
    // The right is checked when an existing row enters editing. No insertion handler is set here,
    // so the blank rows appended by pRegistroMostrado do not ask for it through this hook.
    for (ClientDataSet* c : {CdsProd_Ad, CdsProd_Emp})
        c->BeforeEdit = direitoProduto;
    // Prices: their values change here with the price tables' edit right;
    // rows come and go with the price tables.
    CdsTab_PrecosProd->BeforeEdit = [](ClientDataSet&) { fPermissao(3, 42, 0, nivModulo, opAlterar, true, true); };
    CdsTab_PrecosProd->BeforeInsert = [](ClientDataSet&) { Abort(); };
    CdsTab_PrecosProd->BeforeDelete = [](ClientDataSet&) { Abort(); };

    // The tab widget starts without pages. A derived form must call PaginaPrecos, directly or
    // through PaginasValores, before a record is shown, because TbsPrecos and DBGridPrecos are set
    // only there and pRegistroMostrado uses both.
    PgcProduto = Controle<QTabWidget>("PgcProduto", 6, 0, 4);
    AdicionaDetalhe(CdsProd_Emp, QStringLiteral("ID_Produto"));
    AdicionaDetalhe(CdsProd_Ad, QStringLiteral("ID_Produto"));
    AdicionaDetalhe(CdsTab_PrecosProd, QString());
}

// Each page gets its own data source, owned by the form, but all of them sit on CdsProd_Ad: the
// memos edit different columns of one row and are saved or dropped together.
DBMemo* TFrmCadProduto::PaginaTexto(const char* sNome, const QString& sTitulo, const char* sCampo)
{
    auto* memo = MakeNamed<DBMemo>(PgcProduto, sNome);
    memo->setDataSource(new DataSource(CdsProd_Ad, this));
    memo->setDataField(QString::fromLatin1(sCampo));
    PgcProduto->addTab(memo, sTitulo);
    return memo;
}

void TFrmCadProduto::PaginasValores(const QString& sRotuloCusto)
{
    m_paginaValores = MakeNamed<QWidget>(PgcProduto, "TbsValores");
    PgcProduto->addTab(m_paginaValores, QStringLiteral("Valores"));
    auto* g = new QGridLayout(m_paginaValores);
    g->addWidget(MakeLabel(m_paginaValores, "LbVlr_Custo", sRotuloCusto), 0, 0);
    DBEdVlr_Custo = MakeNamed<DBEdit>(m_paginaValores, "DBEdVlr_Custo");
    DBEdVlr_Custo->setDataSource(new DataSource(CdsProd_Emp, this));
    DBEdVlr_Custo->setDataField(QStringLiteral("Vlr_Custo"));
    g->addWidget(DBEdVlr_Custo, 1, 0);
    g->setColumnStretch(1, 1);
    g->setRowStretch(2, 1);
    // Comes last so that the price tab follows the values tab, since addTab appends in call order.
    PaginaPrecos(QStringLiteral("Valores de Venda"));
}

void TFrmCadProduto::PaginaPrecos(const QString& sTitulo)
{
    TbsPrecos = MakeNamed<QWidget>(PgcProduto, "TbsPrecos");
    PgcProduto->addTab(TbsPrecos, sTitulo);
    DBGridPrecos = MakeNamed<DBGrid>(TbsPrecos, "DBGridPrecos");
    DBGridPrecos->setDataSource(new DataSource(CdsTab_PrecosProd, this));
    DBGridPrecos->SetMultiSelect(true);
    DBGridPrecos->horizontalHeader()->setStretchLastSection(true);
    pCtrlASelecionaTodos(DBGridPrecos);
    auto* vb = new QVBoxLayout(TbsPrecos);
    vb->addWidget(DBGridPrecos);
}

int TFrmCadProduto::IdProduto() const
{
    // The key is trusted only when the record is saved and the field is filled; otherwise the
    // result is -1, which callers either pass on as a parameter or rule out with a test for more
    // than 0.
    const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_Produto"));
    return Gravado() && !id->IsNull() ? id->AsInteger() : -1;
}

int TFrmCadProduto::IdEmpresa() const
{
    return DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger();
}

bool TFrmCadProduto::PrecosVisiveis() const
{
    // Asks the tab itself instead of keeping a flag, so the answer is whatever pRegistroMostrado
    // or pRegistroGravado last decided.
    return PgcProduto->isTabVisible(PgcProduto->indexOf(TbsPrecos));
}

void TFrmCadProduto::pAbre(ClientDataSet* Cds, const QList<QVariant>& valores)
{
    // Closed first so that Open runs again with the new values instead of keeping the previous
    // product's rows.
    Cds->Close();
    // The parameter list is fetched once per dataset and reused on later calls.
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    // Values are matched by position and the shorter list ends the loop. For CdsProd_Emp the order
    // is company, then product: {3, 57} puts 3 in the first parameter and 57 in the second.
    for (int i = 0; i < int(valores.size()) && i < Cds->params().count(); ++i)
        Cds->params()[i].value = valores[i];
    Cds->Open();
}

void TFrmCadProduto::pNovoRegistro()
{
    ClientDataSet* ds = Cadastro();
    Field* tipo = ds->FieldByName(QStringLiteral("Tipo_Produto"));
    // The kind of product travels in the field's Tag, which must be set before a new record is
    // started.
    tipo->SetAsInteger(tipo->Tag());
    ds->FieldByName(QStringLiteral("Obrig_Dem"))->SetAsInteger(1);
}

void TFrmCadProduto::pRegistroMostrado()
{
    const int produto = IdProduto();
    pAbre(CdsProd_Ad, {produto});
    if (CdsProd_Ad->IsEmpty())
        CdsProd_Ad->Append();
    // An unsaved product sends -1 for the company as well, giving {-1, -1}; product 57 in company
    // 3 gives {3, 57}.
    pAbre(CdsProd_Emp, {produto < 0 ? -1 : IdEmpresa(), produto});
    if (CdsProd_Emp->IsEmpty()) {
        // The row gets its company and a starting Tipo_Valor at once. Neither counts as user
        // input: pAntesConfirmar looks only at the cost and the service code.
        CdsProd_Emp->Append();
        CdsProd_Emp->FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(IdEmpresa());
        CdsProd_Emp->FieldByName(QStringLiteral("Tipo_Valor"))->SetAsInteger(0);
        // A new product has no ID yet, so the column stays unset until there is one.
        if (produto > 0)
            CdsProd_Emp->FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(produto);
    }
    // The product is tested first, so the right is not even asked for while the record is unsaved.
    // The false arguments differ from the true ones used in the edit handlers, as here the result
    // only decides whether the tab appears.
    const bool precos = produto > 0 && fPermissao(3, 42, 0, nivModulo, opConsultar, false, false);
    PgcProduto->setTabVisible(PgcProduto->indexOf(TbsPrecos), precos);
    // Closed even when the page is to be hidden, otherwise the prices of the previously shown
    // product would stay loaded and FormCloseQuery would still examine them.
    CdsTab_PrecosProd->Close();
    if (precos) {
        pAbre(CdsTab_PrecosProd, {IdEmpresa(), produto});
        DBGridPrecos->SetColumns({QStringLiteral("Dsc_TabPreco"), QStringLiteral("Vlr_Venda"),
                                  QStringLiteral("Pct_Comissao"), QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad")});
        // Leaves the sale value and the commission as the columns that can be edited in the grid.
        for (const char* c : {"Dsc_TabPreco", "Dta_Cad", "Hora_Cad"})
            DBGridPrecos->SetColumnReadOnly(QString::fromLatin1(c), true);
    }
}

// On a product not yet saved both detail rows are kept, filled or not; the clean-up below applies
// to saved ones.
void TFrmCadProduto::pAntesConfirmar()
{
    // A saved product keeps no empty texts row and no company row the user
    // left untouched.
    if (!Gravado())
        return;
    // Only a row still being inserted can be dropped. A stored texts row that the user has emptied
    // is in another state and is kept.
    if (CdsProd_Ad->State() == DataSetState::Insert) {
        bool vazio = true;
        // Text made of spaces alone counts as empty because of the trim; one filled column is
        // enough to keep the row.
        for (const char* c : {"Desc_Comercial", "Preparo", "Obs"})
            vazio = vazio && CdsProd_Ad->FieldByName(QString::fromLatin1(c))->AsString().trimmed().isEmpty();
        if (vazio)
            CdsProd_Ad->Cancel();
    }
    // A cost of zero typed by the user is not null, so it keeps the row; only a row with neither
    // cost nor service code is cancelled.
    if (CdsProd_Emp->State() == DataSetState::Insert && CdsProd_Emp->FieldByName(QStringLiteral("Vlr_Custo"))->IsNull()
        && CdsProd_Emp->FieldByName(QStringLiteral("ID_TabCodServico"))->IsNull())
        CdsProd_Emp->Cancel();
}

void TFrmCadProduto::pRegistroGravado()
{
    // A product just created had its price tab hidden; now that it has an ID the tab can appear,
    // subject to the same view right.
    const bool precos = fPermissao(3, 42, 0, nivModulo, opConsultar, false, false);
    PgcProduto->setTabVisible(PgcProduto->indexOf(TbsPrecos), precos);
    if (precos)
        pAbre(CdsTab_PrecosProd, {IdEmpresa(), IdProduto()});
}

bool TFrmCadProduto::FormCloseQuery()
{
    // Must run before the checks below: a blank row still being inserted counts as editing and
    // would raise a question about changes the user never made.
    pAntesConfirmar();
    // The product, then the company values, then the texts; the prices
    // have their own question, which decides.
    for (ClientDataSet* ds : {Cadastro(), CdsProd_Emp, CdsProd_Ad}) {
        // Covers both a row still being edited and changes posted locally but not yet applied.
        if (ds->Active() && (ds->IsEditing() || ds->ChangeCount() > 0)) {
            if (!fVerificaAlteracoes(ds, false))
                return false;
            // One question is enough for the three datasets. If the product and its texts both
            // changed, only the product is asked about and the loop ends; a refusal has already
            // returned false and kept the form open.
            break;
        }
    }
    if (CdsTab_PrecosProd->Active() && (CdsTab_PrecosProd->IsEditing() || CdsTab_PrecosProd->ChangeCount() > 0))
        return fVerificaAlteracoes(CdsTab_PrecosProd, false);
    return true;
}

void TFrmCadProduto::FormClose()
{
    TFrmCadastro::FormClose();
}

} // namespace vemo

#include "moc_UCadProduto.cpp"
