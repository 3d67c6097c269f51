#include "UCadCtg_Produtos.h"

#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace vemo {

namespace {

constexpr qint16 kModuloCategorias = 121;

int idUsuario()
{
    return DM1->CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger();
}

} // namespace

// --- Categories --------------------------------------------------------------------------------

TFrmCadCtg_Produtos::TFrmCadCtg_Produtos(QWidget* parent) : TFrmCadastro(kModuloCategorias, parent)
{
    setObjectName(QStringLiteral("FrmCadCtg_Produtos"));
    SetCaption(QStringLiteral("Categorias e Subcategorias de Produtos"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 2);
    DBCkbStatus = CampoStatus(0, 3);

    CdsSubCtg_Produtos = new ClientDataSet(this);
    CdsSubCtg_Produtos->setObjectName(QStringLiteral("CdsSubCtg_Produtos"));
    CdsSubCtg_Produtos->SetProviderName(QStringLiteral("DspSubCtg_Produtos"));
    CdsSubCtg_Produtos->SetRemoteServer(DM1->DMProdutos);
    pAdicionaCampos(*CdsSubCtg_Produtos, {{"ID_SubCtgProduto", FieldType::SmallInt, 0, "ID", true},
                                          {"ID_CtgProduto", FieldType::SmallInt, 0, "Categoria"},
                                          {"Descricao", FieldType::String, 50, "Descrição", true, false, true}});
    pCamposAuditoria(*CdsSubCtg_Produtos);
    // A subcategory changes its category: the category's edit right, and a
    // category never saved is saved first.
    auto antes = [this](ClientDataSet&) {
        fPermissao(1, kModuloCategorias, 0, nivModulo, opAlterar, true, true);
        pSalvaAntes();
    };
    CdsSubCtg_Produtos->BeforeInsert = antes;
    CdsSubCtg_Produtos->BeforeEdit = antes;
    CdsSubCtg_Produtos->BeforeDelete = antes;
    CdsSubCtg_Produtos->OnNewRecord = [this](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("ID_CtgProduto"))
            ->SetValue(Cadastro()->FieldByName(QStringLiteral("ID_CtgProduto"))->Value());
        ds.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        ds.FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(idUsuario());
    };
    CdsSubCtg_Produtos->BeforePost = [](ClientDataSet& ds) {
        pValidaCamposObrigatorios(&ds);
        if (ds.State() == DataSetState::Insert)
            ds.FieldByName(QStringLiteral("ID_SubCtgProduto"))
                ->SetAsInteger(fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_SubCtgProduto")));
    };
    // Each subcategory is saved as it is posted.
    CdsSubCtg_Produtos->AfterPost = [this](ClientDataSet& ds) {
        pAplicaJuntos({&ds});
        pHabExcluir();
    };

    GboxSubCategorias = Controle<QGroupBox>("GboxSubCategorias", 1, 0, 4);
    GboxSubCategorias->setTitle(QStringLiteral("Subcategorias"));
    auto* g = new QGridLayout(GboxSubCategorias);
    DBGridSubCategorias = MakeNamed<DBGrid>(GboxSubCategorias, "DBGridSubCategorias");
    DBGridSubCategorias->setDataSource(new DataSource(CdsSubCtg_Produtos, this));
    DBGridSubCategorias->SetColumns({QStringLiteral("Descricao"), QStringLiteral("ID_SubCtgProduto")});
    DBGridSubCategorias->SetColumnReadOnly(QStringLiteral("ID_SubCtgProduto"), true);
    DBGridSubCategorias->SetMultiSelect(true);
    DBGridSubCategorias->horizontalHeader()->setStretchLastSection(true);
    pCtrlASelecionaTodos(DBGridSubCategorias);
    g->addWidget(DBGridSubCategorias, 0, 0, 1, 3);
    BtnIncluirSub = MakeButton(GboxSubCategorias, "BtnIncluirSub", QStringLiteral("&Incluir"));
    BtnExcluirSub = MakeButton(GboxSubCategorias, "BtnExcluirSub", QStringLiteral("&Excluir"));
    g->addWidget(BtnIncluirSub, 1, 1);
    g->addWidget(BtnExcluirSub, 1, 2);
    g->setColumnStretch(0, 1);
    connect(BtnIncluirSub, &QPushButton::clicked, this, [this] { Guard([this] { BtnIncluirSubClick(); }); });
    connect(BtnExcluirSub, &QPushButton::clicked, this, [this] { Guard([this] { BtnExcluirSubClick(); }); });
    AdicionaDetalhe(CdsSubCtg_Produtos, QStringLiteral("ID_CtgProduto"));

    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado para o código"));
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setColumnStretch(2, 1);
    GradeDados->setRowStretch(3, 1);
    resize(640, 460);
}

void TFrmCadCtg_Produtos::RegistraCampos()
{
    RegistraCamposModulo(QStringLiteral("CdsCtg_Produtos"), [](ClientDataSet& ds) {
        pCamposCatalogo(ds, QStringLiteral("ID_CtgProduto"), 50, true);
        pCamposAuditoria(ds);
    });
}

void TFrmCadCtg_Produtos::pRegistroMostrado()
{
    pAbreSubCategorias();
}

void TFrmCadCtg_Produtos::pRegistroGravado()
{
    pAbreSubCategorias();
}

void TFrmCadCtg_Produtos::pAbreSubCategorias()
{
    const Field* id = Cadastro()->FieldByName(QStringLiteral("ID_CtgProduto"));
    CdsSubCtg_Produtos->Close();
    if (CdsSubCtg_Produtos->params().isEmpty())
        CdsSubCtg_Produtos->FetchParams();
    CdsSubCtg_Produtos->params()[0].value = Gravado() && !id->IsNull() && id->AsInteger() > 0 ? id->AsInteger() : -1;
    CdsSubCtg_Produtos->Open();
    pHabExcluir();
}

void TFrmCadCtg_Produtos::pHabExcluir()
{
    BtnExcluirSub->setEnabled(CdsSubCtg_Produtos->Active() && !CdsSubCtg_Produtos->IsEmpty());
}

void TFrmCadCtg_Produtos::BtnIncluirSubClick()
{
    pSalvaAntes();
    CdsSubCtg_Produtos->Append();
    DBGridSubCategorias->setFocus();
}

void TFrmCadCtg_Produtos::BtnExcluirSubClick()
{
    pSalvaAntes();
    const QScopeGuard habilita([this] { pHabExcluir(); });
    pExcluiSelecionados(CdsSubCtg_Produtos, DBGridSubCategorias, true);
}

// --- Questions --------------------------------------------------------------------------------

TFrmCadFAQs::TFrmCadFAQs(QWidget* parent)
    : TFrmLinhaCadastro("FrmCadFAQs", QStringLiteral("Perguntas Frenquentes (FAQ)"), parent)
{
    auto campo = [this](auto* w, const char* rotulo, const QString& texto, const char* dado, int linha, int coluna,
                        int colunas) {
        GradeDados->addWidget(MakeLabel(PanelDados, rotulo, texto), 2 * linha, coluna, 1, colunas);
        GradeDados->addWidget(w, 2 * linha + 1, coluna, 1, colunas);
        w->setDataSource(DsLinha);
        w->setDataField(QString::fromLatin1(dado));
        return w;
    };
    DBEdID_FAQ = campo(MakeNamed<DBEdit>(PanelDados, "DBEdID_FAQ"), "LbID_FAQ", QStringLiteral("ID"), "ID_FAQ", 0, 0, 1);
    pHabDBEdit(DBEdID_FAQ, false);
    DBEdPergunta = campo(MakeNamed<DBEdit>(PanelDados, "DBEdPergunta"), "LbPergunta", QStringLiteral("Pergunta"),
                         "Pergunta", 0, 1, 2);
    DBCkbStatus = MakeNamed<DBCheckBox>(PanelDados, "DBCkbStatus");
    DBCkbStatus->setText(QStringLiteral("Desativado"));
    DBCkbStatus->SetReversed(true);
    DBCkbStatus->setDataSource(DsLinha);
    DBCkbStatus->setDataField(QStringLiteral("Status"));
    GradeDados->addWidget(DBCkbStatus, 1, 3);
    DBMemoResposta = campo(MakeNamed<DBMemo>(PanelDados, "DBMemoResposta"), "LbResposta", QStringLiteral("Resposta"),
                           "Resposta", 1, 0, 4);
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setColumnStretch(2, 1);
    GradeDados->setRowStretch(3, 1);
    resize(720, 420);
}

void TFrmCadFAQs::pCamposFAQs(ClientDataSet* Cds)
{
    pAdicionaCampos(*Cds, {{"ID_FAQ", FieldType::SmallInt, 0, "ID", true},
                           {"Pergunta", FieldType::String, 100, "Pergunta", true, false, true},
                           {"Resposta", FieldType::Memo, 0, "Resposta", false, false, true},
                           {"Departamento", FieldType::SmallInt, 0, "Departamento"}});
    pCamposAuditoria(*Cds);
}

void TFrmCadFAQs::FormShow()
{
    ClientDataSet* ds = Linha();
    if (ds->IsEditing() && ds->State() == DataSetState::Insert) {
        ds->FieldByName(QStringLiteral("Departamento"))->SetAsInteger(0);
        ds->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        ds->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(idUsuario());
        SetCaption(Caption() + fSufixoNovoRegistro());
    } else {
        SetTag(this, 1);
        pMostraAuditoria(ds, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    }
}

void TFrmCadFAQs::pConfirmar()
{
    ClientDataSet* ds = Linha();
    if (ds->IsEditing())
        pValidaCamposObrigatorios(ds);
    if (ds->State() == DataSetState::Insert) {
        // A new question: none other may have its text (a changed one is not
        // tested again).
        fExisteCadastro(ds, QStringLiteral("Pergunta"), ds->FieldByName(QStringLiteral("Pergunta"))->AsString(),
                        QStringLiteral("ID_FAQ"), QStringLiteral("Pergunta já está cadastrada para o ID"));
        fPrimeiraGravacao(ds, QStringLiteral("ID_FAQ"), nullptr, [ds] { pAplicaJuntos({ds}); });
        return;
    }
    pConfirmaLinha(ds);
}

} // namespace vemo

#include "moc_UCadCtg_Produtos.cpp"
