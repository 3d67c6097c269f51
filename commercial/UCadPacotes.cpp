#include "UCadPacotes.h"

#include "UProdutosRegras.h"

#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"
#include "commercial/UPedidosRegras.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/data/Format.h"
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
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

namespace vemo {

namespace {

constexpr qint16 kModuloProdutos = 17;

int idEmpresa()
{
    return DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger();
}

double valor(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FieldByName(QString::fromLatin1(campo));
    return f->IsNull() ? 0 : f->AsFloat();
}

int inteiro(const ClientDataSet* ds, const char* campo)
{
    const Field* f = ds->FieldByName(QString::fromLatin1(campo));
    return f->IsNull() ? 0 : f->AsInteger();
}

// A package's item changes its price: the products' and the price tables'
// edit rights.
void direitoItens(ClientDataSet&)
{
    fPermissao(1, kModuloProdutos, 0, nivModulo, opAlterar, true, true);
    fPermissao(3, 42, 0, nivModulo, opAlterar, true, true);
}

} // namespace

TFrmCadPacotes::TFrmCadPacotes(QWidget* parent) : TFrmCadastro(kModuloProdutos, parent)
{
    setObjectName(QStringLiteral("FrmCadPacotes"));
    SetCaption(QStringLiteral("Pacotes"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 3);
    DBEdCod_Produto =
        Campo<DBEdit>("LbCod_Produto", QStringLiteral("Código Produto"), "DBEdCod_Produto", "Cod_Produto", 1, 0);
    DBCkbStatus = CampoStatus(1, 1);
    Rotulo("LbVlr_Total", QStringLiteral("Valor do Pacote"), 2, 0);
    EdVlr_Total = Controle<QLineEdit>("EdVlr_Total", 2, 0);
    Rotulo("LbQtdeTotal", QStringLiteral("Quantidade de Produtos"), 2, 1);
    EdQtdeTotal = Controle<QLineEdit>("EdQtdeTotal", 2, 1);
    Rotulo("LbPct_Desconto", QStringLiteral("%"), 2, 2);
    EdPct_Desconto = Controle<QLineEdit>("EdPct_Desconto", 2, 2);
    Rotulo("LbVlr_Desconto", QStringLiteral("Valor Desconto"), 2, 3);
    EdVlr_Desconto = Controle<QLineEdit>("EdVlr_Desconto", 2, 3);
    for (QLineEdit* e : {EdVlr_Total, EdQtdeTotal, EdPct_Desconto, EdVlr_Desconto}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        pHabEdit(e, false);
    }

    CdsProd_Ad = new ClientDataSet(this);
    CdsProd_Ad->setObjectName(QStringLiteral("CdsProd_Ad"));
    CdsProd_Ad->SetProviderName(QStringLiteral("DspProd_Ad"));
    CdsProd_Ad->SetRemoteServer(DM1->DMProdutos);
    pAdicionaCampos(*CdsProd_Ad, {{"ID_Produto", FieldType::Integer, 0, "Produto"},
                                  {"Desc_Comercial", FieldType::Memo, 0, "Descrição Comercial"},
                                  {"Preparo", FieldType::Memo, 0, "Preparo"},
                                  {"Obs", FieldType::Memo, 0, "Observação"}});
    CdsProd_Ad->BeforeEdit = [](ClientDataSet&) { fPermissao(1, kModuloProdutos, 0, nivModulo, opAlterar, true, true); };
    AdicionaDetalhe(CdsProd_Ad, QStringLiteral("ID_Produto"));

    CdsProd_ItensPac = new ClientDataSet(this);
    CdsProd_ItensPac->setObjectName(QStringLiteral("CdsProd_ItensPac"));
    CdsProd_ItensPac->SetProviderName(QStringLiteral("DspProd_ItensPac"));
    CdsProd_ItensPac->SetRemoteServer(DM1->DMProdutos);
    pAdicionaCampos(*CdsProd_ItensPac, {{"ID_Empresa", FieldType::Integer, 0, "Empresa"},
                                        {"ID_Pacote", FieldType::Integer, 0, "Pacote"},
                                        {"DscItem", FieldType::String, 60, "Descrição", true},
                                        {"ID_Produto", FieldType::Integer, 0, "ID", true},
                                        {"Qtde", FieldType::SmallInt, 0, "Qtde.", true},
                                        {"Vlr_Venda", FieldType::Currency, 0, "Vlr. Venda"},
                                        {"Vlr_Unitario", FieldType::Currency, 0, "Vlr. Unitário", true},
                                        {"Vlr_SubTotal", FieldType::Currency, 0, "Sub-Total", true},
                                        {"Status", FieldType::SmallInt, 0, "Status"}});
    CdsProd_ItensPac->AddField(QStringLiteral("Vlr_DescontoCalc"), FieldType::Float, 0, FieldKind::Calculated)
        ->SetDisplayLabel(QStringLiteral("Vlr. Desconto"));
    CdsProd_ItensPac->AddField(QStringLiteral("Pct_DescontoCalc"), FieldType::Float, 0, FieldKind::Calculated)
        ->SetDisplayLabel(QStringLiteral("%"));
    CdsProd_ItensPac->FieldByName(QStringLiteral("Vlr_DescontoCalc"))->SetDisplayFormat(QStringLiteral("#,##0.00"));
    CdsProd_ItensPac->FieldByName(QStringLiteral("Pct_DescontoCalc"))->SetDisplayFormat(QStringLiteral("##0.00%"));
    CdsProd_ItensPac->OnCalcFields = [](ClientDataSet& ds) {
        const DescontoItem d =
            fDescontoItemPacote(valor(&ds, "Vlr_Venda"), valor(&ds, "Vlr_Unitario"), inteiro(&ds, "Qtde"));
        ds.FieldByName(QStringLiteral("Vlr_DescontoCalc"))->SetAsFloat(d.Vlr_DescontoCalc);
        ds.FieldByName(QStringLiteral("Pct_DescontoCalc"))->SetAsFloat(d.Pct_DescontoCalc);
    };
    // Items come only through "Incluir".
    CdsProd_ItensPac->BeforeInsert = [this](ClientDataSet& ds) {
        if (!m_incluindo)
            Abort();
        direitoItens(ds);
    };
    CdsProd_ItensPac->BeforeEdit = direitoItens;
    CdsProd_ItensPac->BeforeDelete = direitoItens;
    CdsProd_ItensPac->BeforePost = [](ClientDataSet& ds) {
        if (!fItemPacoteValido(inteiro(&ds, "Qtde"), valor(&ds, "Vlr_Unitario")))
            MsgBoxAbort(fMsgItemPacoteInvalido());
        ds.FieldByName(QStringLiteral("Vlr_SubTotal"))
            ->SetAsFloat(qRound64(inteiro(&ds, "Qtde") * valor(&ds, "Vlr_Unitario") * 100) / 100.0);
    };
    // An item changed in the grid is saved at once.
    CdsProd_ItensPac->AfterPost = [this](ClientDataSet&) {
        if (!m_incluindo)
            pAplicaItens();
    };
    // Every apply carries the command with the total the items make then.
    CdsProd_ItensPac->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) {
        ownerData = fComandoItensPacote(idEmpresa(), IdPacote(), fTotais().dTotal);
    };

    CdsPesquisaProdutos = new ClientDataSet(this);
    // The products' field list and module 4's search.
    CdsPesquisaProdutos->setObjectName(QStringLiteral("CdsProdutos"));
    CdsPesquisaProdutos->SetProviderName(QStringLiteral("DspProdutos"));
    CdsPesquisaProdutos->SetRemoteServer(DM1->DMProdutos);
    CdsPesquisaProdutos->SetTag(4);

    PgcPacote = Controle<QTabWidget>("PgcPacote", 3, 0, 4);
    TbsItens = MakeNamed<QWidget>(PgcPacote, "TbsItens");
    PgcPacote->addTab(TbsItens, QStringLiteral("Itens do Pacote"));
    auto* gi = new QGridLayout(TbsItens);
    DBGridItens = MakeNamed<DBGrid>(TbsItens, "DBGridItens");
    DBGridItens->setDataSource(new DataSource(CdsProd_ItensPac, this));
    DBGridItens->SetColumns({QStringLiteral("DscItem"), QStringLiteral("ID_Produto"), QStringLiteral("Qtde"),
                             QStringLiteral("Vlr_Unitario"), QStringLiteral("Vlr_DescontoCalc"),
                             QStringLiteral("Pct_DescontoCalc"), QStringLiteral("Vlr_SubTotal")});
    for (const char* c : {"DscItem", "ID_Produto", "Vlr_DescontoCalc", "Pct_DescontoCalc", "Vlr_SubTotal"})
        DBGridItens->SetColumnReadOnly(QString::fromLatin1(c), true);
    DBGridItens->SetMultiSelect(true);
    DBGridItens->horizontalHeader()->setStretchLastSection(true);
    pCtrlASelecionaTodos(DBGridItens);
    gi->addWidget(DBGridItens, 0, 0, 1, 3);
    BtnIncluirItem = MakeButton(TbsItens, "BtnIncluirItem", QStringLiteral("&Incluir"));
    BtnExcluirItem = MakeButton(TbsItens, "BtnExcluirItem", QStringLiteral("&Excluir"));
    gi->addWidget(BtnIncluirItem, 1, 1);
    gi->addWidget(BtnExcluirItem, 1, 2);
    gi->setColumnStretch(0, 1);
    connect(BtnIncluirItem, &QPushButton::clicked, this, [this] { Guard([this] { BtnIncluirItemClick(); }); });
    connect(BtnExcluirItem, &QPushButton::clicked, this, [this] { Guard([this] { BtnExcluirItemClick(); }); });
    for (auto [nome, titulo, campo] : {std::tuple{"DBMemoDesc_Comercial", "Descrição Comercial", "Desc_Comercial"},
                                       std::tuple{"DBMemoObs", "Observação", "Obs"}}) {
        auto* memo = MakeNamed<DBMemo>(PgcPacote, nome);
        memo->setDataSource(new DataSource(CdsProd_Ad, this));
        memo->setDataField(QString::fromLatin1(campo));
        PgcPacote->addTab(memo, QString::fromUtf8(titulo));
    }

    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado para o código"));
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setColumnStretch(2, 1);
    GradeDados->setColumnStretch(3, 1);
    GradeDados->setRowStretch(7, 1);
    resize(900, 620);
}

int TFrmCadPacotes::IdPacote() const
{
    const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_Produto"));
    return Gravado() && !id->IsNull() ? id->AsInteger() : -1;
}

void TFrmCadPacotes::pNovoRegistro()
{
    ClientDataSet* ds = Cadastro();
    Field* tipo = ds->FieldByName(QStringLiteral("Tipo_Produto"));
    if (tipo->IsNull())
        tipo->SetAsInteger(4);
    ds->FieldByName(QStringLiteral("Exigencia"))->SetAsInteger(1);
    ds->FieldByName(QStringLiteral("Sexo"))->SetAsInteger(0);
    ds->FieldByName(QStringLiteral("Obrig_Dem"))->SetAsInteger(1);
}

void TFrmCadPacotes::pRegistroMostrado()
{
    const int pacote = IdPacote();
    CdsProd_Ad->Close();
    if (CdsProd_Ad->params().isEmpty())
        CdsProd_Ad->FetchParams();
    CdsProd_Ad->params()[0].value = pacote;
    CdsProd_Ad->Open();
    // A stored package without its texts' row gets one under its id.
    if (CdsProd_Ad->IsEmpty()) {
        CdsProd_Ad->Append();
        if (pacote > 0)
            CdsProd_Ad->FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(pacote);
    }
    pAbreItens();
}

void TFrmCadPacotes::pAntesConfirmar()
{
    // An item still being edited (the last row, which no move down posts) is
    // posted, which saves the items with the package's new value.
    if (CdsProd_ItensPac->Active() && CdsProd_ItensPac->IsEditing())
        CdsProd_ItensPac->Post();
}

void TFrmCadPacotes::pRegistroGravado()
{
    pAbreItens();
}

void TFrmCadPacotes::pAbreItens()
{
    const int pacote = IdPacote();
    CdsProd_ItensPac->Close();
    if (CdsProd_ItensPac->params().isEmpty())
        CdsProd_ItensPac->FetchParams();
    CdsProd_ItensPac->params().ParamByName(QStringLiteral("ID_Empresa")).value = pacote < 0 ? -1 : idEmpresa();
    CdsProd_ItensPac->params().ParamByName(QStringLiteral("ID_Produto")).value = pacote;
    CdsProd_ItensPac->Open();
    pMostraDesconto();
}

TFrmCadPacotes::Totais TFrmCadPacotes::fTotais() const
{
    Totais t;
    ClientDataSet* ds = CdsProd_ItensPac;
    if (!ds->Active() || ds->IsEmpty())
        return t;
    const Bookmark atual = ds->GetBookmark();
    const QScopeGuard volta([&] { ds->GotoBookmark(atual); });
    for (ds->First(); !ds->Eof(); ds->Next()) {
        const int qtde = inteiro(ds, "Qtde");
        t.iQtde += qtde;
        t.dTotal += valor(ds, "Vlr_SubTotal");
        t.dLista += qtde * valor(ds, "Vlr_Venda");
    }
    return t;
}

void TFrmCadPacotes::pMostraDesconto()
{
    const Totais t = fTotais();
    EdVlr_Total->setText(orders::fMoeda(t.dTotal));
    EdQtdeTotal->setText(QString::number(t.iQtde));
    const orders::DescontoPacote d = orders::pDescontoPacote(t.dTotal, t.dLista);
    EdPct_Desconto->setText(d.percentual);
    EdVlr_Desconto->setText(d.valor);
    BtnExcluirItem->setEnabled(CdsProd_ItensPac->Active() && !CdsProd_ItensPac->IsEmpty());
}

void TFrmCadPacotes::pAplicaItens()
{
    const QScopeGuard mostra([this] { pMostraDesconto(); });
    pAplicaJuntos({CdsProd_ItensPac});
}

void TFrmCadPacotes::BtnIncluirItemClick()
{
    // Items belong to a saved package: a new one is saved first.
    if (!Gravado())
        pSalvaAntes();
    if (!Gravado())
        Abort();
    ClientDataSet* escolhidos = DM1->CdsTmp;
    const auto fecha = qScopeGuard([&] {
        m_incluindo = false;
        pFechaCDSTmp(escolhidos);
        CdsPesquisaProdutos->Close();
        pMostraDesconto();
    });
    if (fPesquisar(4, CdsPesquisaProdutos, FiltroPesquisa{QStringLiteral("ProdutosAtivosSemPacotes")},
                   QStringLiteral("Descrição"), QStringLiteral("Produtos"), 0, 1, 0)
        != mrOk)
        Abort();
    m_incluindo = true;
    for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next()) {
        const QString descricao = escolhidos->FieldByName(QStringLiteral("Descricao"))->AsString();
        const double venda = valor(escolhidos, "Vlr_Venda");
        if (venda < 1)
            MsgBoxAbort(fMsgSemValorVenda(descricao));
        const int id = inteiro(escolhidos, "ID_Produto");
        if (CdsProd_ItensPac->Locate(QStringLiteral("ID_Produto"), id))
            continue;
        CdsProd_ItensPac->Append();
        CdsProd_ItensPac->FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(idEmpresa());
        CdsProd_ItensPac->FieldByName(QStringLiteral("ID_Pacote"))->SetAsInteger(IdPacote());
        CdsProd_ItensPac->FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(id);
        CdsProd_ItensPac->FieldByName(QStringLiteral("DscItem"))->SetAsString(descricao.left(60));
        CdsProd_ItensPac->FieldByName(QStringLiteral("Qtde"))->SetAsInteger(1);
        CdsProd_ItensPac->FieldByName(QStringLiteral("Vlr_Venda"))->SetAsFloat(venda);
        CdsProd_ItensPac->FieldByName(QStringLiteral("Vlr_Unitario"))->SetAsFloat(venda);
        CdsProd_ItensPac->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        CdsProd_ItensPac->Post();
    }
    pAplicaItens();
}

void TFrmCadPacotes::BtnExcluirItemClick()
{
    if (!Gravado())
        pSalvaAntes();
    const QScopeGuard mostra([this] { pMostraDesconto(); });
    pExcluiSelecionados(CdsProd_ItensPac, DBGridItens, true);
}

void TFrmCadPacotes::FormClose()
{
    TFrmCadastro::FormClose();
    CdsProd_ItensPac->CancelUpdates();
    CdsProd_ItensPac->Close();
    CdsPesquisaProdutos->Close();
}

} // namespace vemo

#include "moc_UCadPacotes.cpp"
