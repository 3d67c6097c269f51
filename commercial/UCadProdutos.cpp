#include "UCadProdutos.h"

#include "UProdutosRegras.h"

#include "config/UCodServico.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/ULinkCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

namespace {

constexpr qint16 kModuloProdutos = 17;

ClientDataSet* lista(QObject* dono, const char* nome)
{
    auto* ds = new ClientDataSet(dono);
    ds->setObjectName(QString::fromLatin1(nome));
    return ds;
}

ClientDataSet* detalhe(QObject* dono, const char* nome, const char* provedor)
{
    ClientDataSet* ds = lista(dono, nome);
    ds->SetProviderName(QString::fromLatin1(provedor));
    ds->SetRemoteServer(DM1->DMProdutos);
    return ds;
}

int idEmpresa()
{
    return DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger();
}

int inteiroOu(const Field* f, int padrao)
{
    return f && !f->IsNull() ? f->AsInteger() : padrao;
}

const QString kSQLCategorias = QStringLiteral("SELECT ID_CtgProduto, Descricao AS Dsc_CP FROM Ctg_Produtos");
const QString kSQLSubCategorias =
    QStringLiteral("SELECT ID_SubCtgProduto, Descricao AS Dsc_CPS FROM CtgSub_Produtos");
const QString kSQLEnqLegais = QStringLiteral("SELECT EL.ID_EnqLegal, COALESCE(EL.Siglas_Orgao, '') || ' - ' ||"
                                             " COALESCE(EL.Dsc_Enquadramento, '') AS Dsc_EnqLegal FROM Enq_Legais EL");

DBLookupComboBox* caixaLista(QWidget* dono, const char* nome, DataSource* fonte, const char* campo,
                             ClientDataSet* lista, const char* chave, const char* texto)
{
    auto* c = MakeNamed<DBLookupComboBox>(dono, nome);
    c->setDataSource(fonte);
    c->setDataField(QString::fromLatin1(campo));
    c->SetListDataSet(lista);
    c->SetKeyField(QString::fromLatin1(chave));
    c->SetListField(QString::fromLatin1(texto));
    return c;
}

} // namespace

// --- The kind of a new product ---------------------------------------------------------------

TFrmCadTipoNovo::TFrmCadTipoNovo(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadTipoNovo"));
    SetCaption(QStringLiteral("Incluindo Produto"));
    auto* raiz = new QVBoxLayout(this);
    GboxTipoCadastro = MakeNamed<QGroupBox>(this, "GboxTipoCadastro");
    GboxTipoCadastro->setTitle(QStringLiteral("Tipo de Produto"));
    auto* g = new QVBoxLayout(GboxTipoCadastro);
    auto* servico = MakeNamed<QRadioButton>(GboxTipoCadastro, "RbServico");
    servico->setText(QStringLiteral("Serviços (Laudos, Programas, Treinamentos, Consultoria e etc)"));
    servico->setChecked(true);
    auto* pacote = MakeNamed<QRadioButton>(GboxTipoCadastro, "RbPacote");
    pacote->setText(QStringLiteral("Pacote de Produtos (Com Laudos, Exames e Serviços e etc)"));
    g->addWidget(servico);
    g->addWidget(pacote);
    raiz->addWidget(GboxTipoCadastro);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    BtnOk = MakeButton(this, "BtnOk", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancelar);
    raiz->addLayout(botoes);
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

// --- The service -------------------------------------------------------------------------------

TFrmCadProdutos::TFrmCadProdutos(QWidget* parent) : TFrmCadProduto(kModuloProdutos, parent)
{
    setObjectName(QStringLiteral("FrmCadProdutos"));
    SetCaption(QStringLiteral("Produtos"));
    DBEdDescricao = Campo<DBEdit>("LbDescricao", QStringLiteral("Descrição"), "DBEdDescricao", "Descricao", 0, 1, 3);
    DBEdCod_Produto =
        Campo<DBEdit>("LbCod_Produto", QStringLiteral("Código Produto"), "DBEdCod_Produto", "Cod_Produto", 1, 0);

    CdsCategorias = lista(this, "CdsCategorias");
    pAdicionaCampos(*CdsCategorias, {{"ID_CtgProduto", FieldType::SmallInt, 0, "ID"},
                                     {"Dsc_CP", FieldType::String, 50, "Categoria", true}});
    CdsSubCategorias = lista(this, "CdsSubCategorias");
    pAdicionaCampos(*CdsSubCategorias, {{"ID_SubCtgProduto", FieldType::SmallInt, 0, "ID"},
                                        {"Dsc_CPS", FieldType::String, 50, "Subcategoria", true}});
    CdsEnqLegais = lista(this, "CdsEnqLegais");
    pAdicionaCampos(*CdsEnqLegais, {{"ID_EnqLegal", FieldType::SmallInt, 0, "ID"},
                                    {"Dsc_EnqLegal", FieldType::String, 120, "Enquadramento Legal", true}});

    Rotulo("LbCategoria", QStringLiteral("Categoria"), 1, 1);
    LcbCategoria = caixaLista(PanelDados, "LcbCategoria", DsPadrao, "ID_CtgProduto", CdsCategorias, "ID_CtgProduto",
                              "Dsc_CP");
    GradeDados->addWidget(LcbCategoria, 3, 1);
    pListaEscolha(LcbCategoria, [this] {
        pRetornaDataSetServer(CdsCategorias, kSQLCategorias + QStringLiteral(" WHERE Status = 0 ORDER BY Dsc_CP"));
    });
    Rotulo("LbSubCategoria", QStringLiteral("Subcategoria"), 1, 2);
    LcbSubCategoria = caixaLista(PanelDados, "LcbSubCategoria", DsPadrao, "ID_SubCtgProduto", CdsSubCategorias,
                                 "ID_SubCtgProduto", "Dsc_CPS");
    GradeDados->addWidget(LcbSubCategoria, 3, 2);
    pListaEscolha(LcbSubCategoria, [this] {
        const int categoria = inteiroOu(Cadastro()->FieldByName(QStringLiteral("ID_CtgProduto")), -1);
        pRetornaDataSetServer(CdsSubCategorias, kSQLSubCategorias
                                                    + QStringLiteral(" WHERE ID_CtgProduto = %1 AND Status = 0"
                                                                     " ORDER BY Dsc_CPS")
                                                          .arg(categoria));
    });
    Rotulo("LbEnqLegal", QStringLiteral("Enquadramento Legal"), 1, 3);
    LcbEnqLegal = caixaLista(PanelDados, "LcbEnqLegal", DsPadrao, "ID_EnqLegal", CdsEnqLegais, "ID_EnqLegal",
                             "Dsc_EnqLegal");
    GradeDados->addWidget(LcbEnqLegal, 3, 3);
    pListaEscolha(LcbEnqLegal, [this] {
        pRetornaDataSetServer(CdsEnqLegais, kSQLEnqLegais + QStringLiteral(" WHERE EL.Status = 0 ORDER BY Dsc_EnqLegal"));
    });
    // A category changed takes the product out of its subcategory.
    connect(LcbCategoria, qOverload<int>(&QComboBox::activated), this,
            [this] { Guard([this] { pCategoriaEscolhida(); }); });
    // Delete in the category clears it, and with it the subcategory.
    LcbCategoria->installEventFilter(this);
    LbCadCategoria = fLinkCadastro(PanelDados, "LbCadCategoria", QStringLiteral("Cadastro"));
    GradeDados->addWidget(LbCadCategoria, 2, 1, Qt::AlignRight);
    connect(LbCadCategoria, &QLabel::linkActivated, this, [this] { Guard([this] { LbCadCategoriaClick(); }); });
    LbCadEnqLegal = fLinkCadastro(PanelDados, "LbCadEnqLegal", QStringLiteral("Cadastro"));
    GradeDados->addWidget(LbCadEnqLegal, 2, 3, Qt::AlignRight);
    connect(LbCadEnqLegal, &QLabel::linkActivated, this, [this] { Guard([this] { LbCadEnqLegalClick(); }); });

    Rotulo("LbImunizacao", QStringLiteral("Validade Legal (meses)"), 2, 0);
    DBEdImunizacao = Controle<DBEdit>("DBEdImunizacao", 2, 0);
    DBEdImunizacao->setDataSource(DsPadrao);
    DBEdImunizacao->setDataField(QStringLiteral("Imunizacao"));

    auto* dsProd_Emp = new DataSource(CdsProd_Emp, this);
    Rotulo("LbVlr_Custo", QStringLiteral("Valor Custo"), 2, 1);
    DBEdVlr_Custo = Controle<DBEdit>("DBEdVlr_Custo", 2, 1);
    DBEdVlr_Custo->setDataSource(dsProd_Emp);
    DBEdVlr_Custo->setDataField(QStringLiteral("Vlr_Custo"));
    CdsTab_CodServico = lista(this, "CdsTab_CodServico");
    pCamposListaCodServico(CdsTab_CodServico);
    Rotulo("LbCodServico", QStringLiteral("Código do Serviço - ISS"), 2, 2);
    LcbCodServico = caixaLista(PanelDados, "LcbCodServico", dsProd_Emp, "ID_TabCodServico", CdsTab_CodServico,
                               "ID_TabCodServico", "Dsc_Servico");
    GradeDados->addWidget(LcbCodServico, 5, 2);
    pListaEscolha(LcbCodServico, [this] { pCarregaCodServicosEmpresa(CdsTab_CodServico, idEmpresa()); });
    DBCkbStatus = CampoStatus(2, 3);
    // How the logged company sells the product: from the price tables or by
    // the client company's risk degree; the pricing page follows it.
    RgPolitica = Controle<DBRadioGroup>("RgPolitica", 4, 0, 2);
    RgPolitica->setTitle(QStringLiteral("Política Comercial"));
    RgPolitica->SetItems({QStringLiteral("Tabelas de Preços"), QStringLiteral("Grau de Risco da Empresa")},
                         {QStringLiteral("0"), QStringLiteral("1")});
    RgPolitica->setDataSource(dsProd_Emp);
    RgPolitica->setDataField(QStringLiteral("Tipo_Valor"));
    CdsProd_Emp->FieldByName(QStringLiteral("Tipo_Valor"))->OnChange = [this](Field&) {
        Guard([this] { pAplicaPaginasPreco(); });
    };

    // Where the service applies, by the client company's risk degree.
    CdsProd_GrauRisco = detalhe(this, "CdsProd_GrauRisco", "DspProd_GrauRisco");
    pAdicionaCampos(*CdsProd_GrauRisco, {{"ID_Produto", FieldType::Integer, 0, "Produto"},
                                         {"Grau_Risco", FieldType::SmallInt, 0, "Grau de Risco", true, false, true},
                                         {"Aplicacao", FieldType::SmallInt, 0, "Aplicação", true},
                                         {"Qtde_Func", FieldType::SmallInt, 0, "Funcionários - A Partir de", true}});
    GboxGrauRisco = Controle<QGroupBox>("GboxGrauRisco", 3, 0, 4);
    GboxGrauRisco->setTitle(QStringLiteral("Aplica-se as Empresas por Grau de Risco"));
    auto* gg = new QHBoxLayout(GboxGrauRisco);
    DBGridGrauRisco = MakeNamed<DBGrid>(GboxGrauRisco, "DBGridGrauRisco");
    DBGridGrauRisco->setDataSource(new DataSource(CdsProd_GrauRisco, this));
    DBGridGrauRisco->SetColumns({QStringLiteral("Grau_Risco"), QStringLiteral("Aplicacao"), QStringLiteral("Qtde_Func")});
    DBGridGrauRisco->SetColumnReadOnly(QStringLiteral("Grau_Risco"), true);
    DBGridGrauRisco->SetColumnPickList(QStringLiteral("Aplicacao"),
                                       {fDscAplicacao(0), fDscAplicacao(1), fDscAplicacao(2)});
    DBGridGrauRisco->horizontalHeader()->setStretchLastSection(true);
    DBGridGrauRisco->horizontalHeader()->resizeSection(1, 160);
    DBGridGrauRisco->setMaximumHeight(150);
    // The degrees drawn in increasingly strong red.
    DBGridGrauRisco->SetRowColorCallback([](int linha, int papel) -> QVariant {
        if (papel != Qt::BackgroundRole)
            return {};
        static const QColor cores[4] = {QColor(0xFA, 0xDC, 0xDA), QColor(0xEE, 0x91, 0x8E), QColor(0xE2, 0x43, 0x3F),
                                        QColor(0xFF, 0x00, 0x00)};
        return linha >= 0 && linha < 4 ? QVariant(cores[linha]) : QVariant();
    });
    gg->addWidget(DBGridGrauRisco);
    // The degree rows are the product's own: never added or removed here.
    CdsProd_GrauRisco->BeforeDelete = [](ClientDataSet&) { Abort(); };

    PaginaPrecos(QStringLiteral("Valores de Venda - Tabela de Preço"));

    // Values by the client company's risk degree and headcount band.
    CdsProd_VlrGR = detalhe(this, "CdsProd_VlrGR", "DspProd_VlrGR");
    pAdicionaCampos(*CdsProd_VlrGR, {{"ID_Empresa", FieldType::Integer, 0, "Empresa"},
                                     {"ID_Produto", FieldType::Integer, 0, "Produto"},
                                     {"Qtde_Func", FieldType::SmallInt, 0, "Qtde. Funcionários Até ", true, false, true},
                                     {"Vlr_VendaGR1", FieldType::Currency, 0, "Valor Grau de Risco 1", true},
                                     {"Vlr_VendaGR2", FieldType::Currency, 0, "Valor Grau de Risco 2", true},
                                     {"Vlr_VendaGR3", FieldType::Currency, 0, "Valor Grau de Risco 3", true},
                                     {"Vlr_VendaGR4", FieldType::Currency, 0, "Valor Grau de Risco 4", true},
                                     {"Status", FieldType::SmallInt, 0, "Status"}});
    CdsProd_VlrGR->OnNewRecord = [this](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(idEmpresa());
        const int produto = IdProduto();
        if (produto > 0)
            ds.FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(produto);
        for (const char* c : {"Vlr_VendaGR1", "Vlr_VendaGR2", "Vlr_VendaGR3", "Vlr_VendaGR4", "Status"})
            ds.FieldByName(QString::fromLatin1(c))->SetAsInteger(0);
    };
    CdsProd_VlrGR->BeforePost = [](ClientDataSet& ds) { pValidaCamposObrigatorios(&ds); };
    CdsProd_VlrGR->BeforeDelete = [](ClientDataSet&) {
        fPermissao(1, kModuloProdutos, 0, nivModulo, opAlterar, true, true);
        if (!Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")))
            Abort();
    };
    TbsGrauRisco = MakeNamed<QWidget>(PgcProduto, "TbsGrauRisco");
    PgcProduto->addTab(TbsGrauRisco, QStringLiteral("Valores de Venda - Grau de Risco"));
    auto* gr = new QGridLayout(TbsGrauRisco);
    gr->addWidget(MakeLabel(TbsGrauRisco, "LbValoresAcima", QStringLiteral("Valores Acima da Tabela Abaixo")), 0, 0, 1, 4);
    const char* camposGR[4] = {"Vlr_Venda", "Vlr_VendaGR2", "Vlr_VendaGR3", "Vlr_VendaGR4"};
    for (int i = 0; i < 4; ++i) {
        const QByteArray rotulo = "LbVlr_VendaGR" + QByteArray::number(i + 1);
        const QByteArray nome = "DBEdVlr_VendaGR" + QByteArray::number(i + 1);
        gr->addWidget(MakeLabel(TbsGrauRisco, rotulo.constData(), QStringLiteral("Grau de Risco %1").arg(i + 1)), 1, i);
        DBEdVlr_VendaGR[i] = MakeNamed<DBEdit>(TbsGrauRisco, nome.constData());
        DBEdVlr_VendaGR[i]->setDataSource(dsProd_Emp);
        DBEdVlr_VendaGR[i]->setDataField(QString::fromLatin1(camposGR[i]));
        gr->addWidget(DBEdVlr_VendaGR[i], 2, i);
    }
    DBGridVlrGR = MakeNamed<DBGrid>(TbsGrauRisco, "DBGridVlrGR");
    DBGridVlrGR->setDataSource(new DataSource(CdsProd_VlrGR, this));
    DBGridVlrGR->SetColumns({QStringLiteral("Qtde_Func"), QStringLiteral("Vlr_VendaGR1"), QStringLiteral("Vlr_VendaGR2"),
                             QStringLiteral("Vlr_VendaGR3"), QStringLiteral("Vlr_VendaGR4")});
    DBGridVlrGR->horizontalHeader()->setStretchLastSection(true);
    gr->addWidget(DBGridVlrGR, 3, 0, 1, 5);
    gr->setColumnStretch(4, 1);
    gr->setRowStretch(3, 1);

    PaginaTexto("DBMemoDesc_Comercial", QStringLiteral("Descrição Comercial"), "Desc_Comercial");
    PaginaTexto("DBMemoObs", QStringLiteral("Observação"), "Obs");

    CdsFornecedores = lista(this, "CdsFornecedores");
    pAdicionaCampos(*CdsFornecedores, {{"Nome_Fornecedor", FieldType::String, 80, "Nome", true},
                                       {"Fone1", FieldType::String, 10, "Telefone", true},
                                       {"Vlr_Custo", FieldType::Currency, 0, "Valor Custo", true},
                                       {"Vlr_Venda", FieldType::Currency, 0, "Valor Venda", true}});
    CdsFornecedores->FieldByName(QStringLiteral("Fone1"))->SetEditMask(QStringLiteral("(99)9999-9999;0; "));
    TbsFornecedores = MakeNamed<QWidget>(PgcProduto, "TbsFornecedores");
    PgcProduto->addTab(TbsFornecedores, QStringLiteral("Fornecedores"));
    DBGridFornecedores = MakeNamed<DBGrid>(TbsFornecedores, "DBGridFornecedores");
    DBGridFornecedores->setDataSource(new DataSource(CdsFornecedores, this));
    DBGridFornecedores->SetReadOnly(true);
    DBGridFornecedores->horizontalHeader()->setStretchLastSection(true);
    auto* vf = new QVBoxLayout(TbsFornecedores);
    vf->addWidget(DBGridFornecedores);
    connect(PgcProduto, &QTabWidget::currentChanged, this, [this] { Guard([this] { PgcProdutoChange(); }); });

    // Band and degree rows: the product's changes (the base checks the
    // edit right of the module on its texts and company values).
    auto direitoProduto = [this](ClientDataSet&) {
        if (Gravado())
            fPermissao(1, kModuloProdutos, 0, nivModulo, opAlterar, true, true);
    };
    CdsProd_VlrGR->BeforeEdit = direitoProduto;
    CdsProd_VlrGR->BeforeInsert = direitoProduto;
    CdsProd_GrauRisco->BeforeEdit = direitoProduto;
    AdicionaDetalhe(CdsProd_GrauRisco, QStringLiteral("ID_Produto"));
    AdicionaDetalhe(CdsProd_VlrGR, QStringLiteral("ID_Produto"));

    SetDuplicidade(QStringLiteral("Descricao"), QStringLiteral("Descrição já está cadastrado para o código"));
    GradeDados->setColumnStretch(1, 1);
    GradeDados->setColumnStretch(2, 1);
    GradeDados->setColumnStretch(3, 1);
    GradeDados->setRowStretch(13, 1);
    resize(900, kMaxFormHeight);
}

void TFrmCadProdutos::pNovoRegistro()
{
    ClientDataSet* ds = Cadastro();
    Field* tipo = ds->FieldByName(QStringLiteral("Tipo_Produto"));
    if (tipo->IsNull())
        tipo->SetAsInteger(2);
    ds->FieldByName(QStringLiteral("Exigencia"))->SetAsInteger(1);
    ds->FieldByName(QStringLiteral("Sexo"))->SetAsInteger(0);
    ds->FieldByName(QStringLiteral("Obrig_Dem"))->SetAsInteger(1);
}

bool TFrmCadProdutos::GrauRiscoVisivel() const
{
    return PgcProduto->isTabVisible(PgcProduto->indexOf(TbsGrauRisco));
}

void TFrmCadProdutos::pRegistroMostrado()
{
    CursorEspera espera;
    TFrmCadProduto::pRegistroMostrado();
    const int produto = IdProduto();
    pAbre(CdsProd_GrauRisco, {produto});
    if (CdsProd_GrauRisco->IsEmpty()) {
        // Every product has the four degrees, not applicable at first.
        for (int grau = 1; grau <= 4; ++grau) {
            CdsProd_GrauRisco->Append();
            if (produto > 0)
                CdsProd_GrauRisco->FieldByName(QStringLiteral("ID_Produto"))->SetAsInteger(produto);
            CdsProd_GrauRisco->FieldByName(QStringLiteral("Grau_Risco"))->SetAsInteger(grau);
            CdsProd_GrauRisco->FieldByName(QStringLiteral("Aplicacao"))->SetAsInteger(0);
            CdsProd_GrauRisco->Post();
        }
        CdsProd_GrauRisco->First();
    }
    pAbre(CdsProd_VlrGR, {produto < 0 ? -1 : idEmpresa(), produto});

    m_precosTabela = PrecosVisiveis();
    pAplicaPaginasPreco();
    pMostraListas();
}

void TFrmCadProdutos::pRegistroGravado()
{
    TFrmCadProduto::pRegistroGravado();
    m_precosTabela = PrecosVisiveis();
    pAplicaPaginasPreco();
}

void TFrmCadProdutos::pAplicaPaginasPreco()
{
    // The pricing page of the way the product is sold, for a user who may
    // see the price tables (a new product has no price-table lines yet).
    const PaginasPreco p = fPaginasPreco(inteiroOu(CdsProd_Emp->FindField(QStringLiteral("Tipo_Valor")), 0),
                                         fPermissao(3, 42, 0, nivModulo, opConsultar, false, false));
    PgcProduto->setTabVisible(PgcProduto->indexOf(TbsPrecos), p.bTabela && m_precosTabela);
    PgcProduto->setTabVisible(PgcProduto->indexOf(TbsGrauRisco), p.bGrauRiscoVisivel);
    if (p.bGrauRiscoVisivel)
        PgcProduto->setCurrentWidget(TbsGrauRisco);
    else if (p.bTabela && m_precosTabela)
        PgcProduto->setCurrentWidget(TbsPrecos);
    else
        PgcProduto->setCurrentWidget(PgcProduto->findChild<QWidget*>(QStringLiteral("DBMemoDesc_Comercial")));
}

void TFrmCadProdutos::pMostraListas()
{
    // Only the stored rows, until a list is dropped down.
    ClientDataSet* ds = Cadastro();
    const int categoria = inteiroOu(ds->FieldByName(QStringLiteral("ID_CtgProduto")), -1);
    const int subcategoria = inteiroOu(ds->FieldByName(QStringLiteral("ID_SubCtgProduto")), -1);
    const int enquadramento = inteiroOu(ds->FieldByName(QStringLiteral("ID_EnqLegal")), -1);
    pRetornaDataSetServer(CdsCategorias, kSQLCategorias + QStringLiteral(" WHERE ID_CtgProduto = %1").arg(categoria));
    pRetornaDataSetServer(CdsSubCategorias,
                          kSQLSubCategorias + QStringLiteral(" WHERE ID_SubCtgProduto = %1").arg(subcategoria));
    pRetornaDataSetServer(CdsEnqLegais, kSQLEnqLegais + QStringLiteral(" WHERE EL.ID_EnqLegal = %1").arg(enquadramento));
    m_categoriaMostrada = categoria;
    const Field* codigo = CdsProd_Emp->Active() ? CdsProd_Emp->FindField(QStringLiteral("ID_TabCodServico")) : nullptr;
    pCarregaCodServico(CdsTab_CodServico, inteiroOu(codigo, -1));
    pHabSubCategoria();
}

void TFrmCadProdutos::pCategoriaEscolhida()
{
    ClientDataSet* ds = Cadastro();
    const int categoria = inteiroOu(ds->FieldByName(QStringLiteral("ID_CtgProduto")), -1);
    if (categoria == m_categoriaMostrada)
        return;
    m_categoriaMostrada = categoria;
    Field* sub = ds->FieldByName(QStringLiteral("ID_SubCtgProduto"));
    if (!sub->IsNull()) {
        if (!ds->IsEditing())
            ds->Edit();
        sub->Clear();
    }
    // The subcategories reload for the new category when dropped down.
    if (CdsSubCategorias->Active())
        CdsSubCategorias->EmptyDataSet();
    pHabSubCategoria();
}

bool TFrmCadProdutos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == LcbCategoria && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Delete && k->modifiers() == Qt::NoModifier) {
            Guard([this] {
                if (fEscreveCampo(LcbCategoria, QVariant()))
                    pCategoriaEscolhida();
            });
            return true;
        }
    }
    return TFrmCadProduto::eventFilter(watched, event);
}

void TFrmCadProdutos::LbCadCategoriaClick()
{
    if (fCadastroDaLista(121, DM1->CdsCtg_Produtos, {}, QStringLiteral("Categorias de Produtos"), "ID_CtgProduto",
                         LcbCategoria, CdsCategorias, kSQLCategorias + QStringLiteral(" WHERE ID_CtgProduto = :ID"))
            .isValid())
        pCategoriaEscolhida();
}

void TFrmCadProdutos::LbCadEnqLegalClick()
{
    fCadastroDaLista(109, DM1->CdsEnq_Legais, {}, QStringLiteral("Enquadramentos Legais"), "ID_EnqLegal", LcbEnqLegal,
                     CdsEnqLegais,
                     kSQLEnqLegais + QStringLiteral(" WHERE EL.Status = 0 AND EL.ID_EnqLegal = :ID ORDER BY Dsc_EnqLegal"),
                     QStringLiteral("Órgão"));
}

void TFrmCadProdutos::pHabSubCategoria()
{
    LcbSubCategoria->setEnabled(!Cadastro()->FieldByName(QStringLiteral("ID_CtgProduto"))->IsNull());
}

void TFrmCadProdutos::PgcProdutoChange()
{
    if (PgcProduto->currentWidget() != TbsFornecedores || CdsFornecedores->Active())
        return;
    CursorEspera espera;
    pRetornaDataSetServer(CdsFornecedores,
                          QStringLiteral("SELECT F.Nome AS Nome_Fornecedor, F.Fone1, FP.Vlr_Custo, FP.Vlr_Venda"
                                         " FROM For_Produtos FP INNER JOIN Pessoas F ON FP.ID_Fornecedor = F.ID_Pessoa"
                                         " WHERE FP.ID_Produto = %1")
                              .arg(IdProduto()));
    DBGridFornecedores->SetColumns({QStringLiteral("Nome_Fornecedor"), QStringLiteral("Fone1"),
                                    QStringLiteral("Vlr_Custo"), QStringLiteral("Vlr_Venda")});
}

void TFrmCadProdutos::FormClose()
{
    TFrmCadProduto::FormClose();
    for (ClientDataSet* l : {CdsCategorias, CdsSubCategorias, CdsEnqLegais, CdsTab_CodServico, CdsFornecedores})
        l->Close();
}

} // namespace vemo

#include "moc_UCadProdutos.cpp"
