#include "UModComercial.h"

#include "UFiltroPeriodo.h"
#include "UModComercialRegras.h"
#include "UPaginaFAQ.h"

#include "core/MainWindowState.h"
#include "core/UCamposModulos.h"
#include "core/UCompromissos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPermissao.h"
#include "core/UServerClasses.h"
#include "core/UUtilitarios.h"
#include "core/rules/UOS.h"
#include "core/rules/UTextos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vemo {

namespace {

constexpr qint16 kModuloClientes = 24;
constexpr qint16 kModuloProspects = 40;
// The pages' rights modules (menu group 3).
constexpr qint16 kFollowUp = 306;
constexpr qint16 kOrcamentos = 307;
constexpr qint16 kPedidos = 308;
constexpr qint16 kOS = 309;

QLineEdit* somenteLeitura(QWidget* dono, const char* nome)
{
    auto* e = MakeNamed<QLineEdit>(dono, nome);
    e->setReadOnly(true);
    pHabEdit(e, false);
    return e;
}

ClientDataSet* conjunto(QObject* dono, const char* nome, const char* provedor, qint16 iModulo)
{
    auto* c = new ClientDataSet(dono);
    c->setObjectName(QString::fromLatin1(nome));
    c->SetProviderName(QString::fromLatin1(provedor));
    c->SetRemoteServer(DM1->DMComercial);
    c->SetTag(iModulo);
    return c;
}

bool direito(qint16 iModulo)
{
    return fPermissao(3, iModulo, 0, nivModulo, opConsultar, false, false);
}

int idEmpresa()
{
    return DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger();
}

// The service orders' columns with their titles, from the page's making on
// (before a client is chosen the grid shows them empty).
void pColunasOS(DBGrid* Grade)
{
    const QList<std::pair<const char*, QString>> colunas = {
        {"ID_OS", QStringLiteral("nº OS")},           {"Dta_Cad", QStringLiteral("Data")},
        {"Hora_Cad", QStringLiteral("Hora")},         {"Nome_Responsavel", QStringLiteral("Responsável")},
        {"Dta_Inicio", QStringLiteral("Visita")},     {"Hora_Inicio", QStringLiteral("Hora")},
        {"Dta_Previsao", QStringLiteral("Previsão")}, {"Dta_Conclusao", QStringLiteral("Conclusão")},
        {"Hora_Conclusao", QStringLiteral("Hora")},   {"Concluido", QStringLiteral("Concluído")},
        {"Dta_Entrega", QStringLiteral("Entrega")},   {"PrioridadeCalc", QStringLiteral("Prioridade")},
        {"StatusCalc", QStringLiteral("Status")}};
    QStringList nomes, titulos;
    for (const auto& [campo, titulo] : colunas) {
        nomes << QString::fromLatin1(campo);
        titulos << titulo;
    }
    Grade->SetColumns(nomes, titulos);
}

// The columns of the products the client's activity suggests, titled from
// when the grid is made (before a client is chosen the page shows them).
void pColunasSugestoes(DBGrid* Grade)
{
    Grade->SetColumns({QStringLiteral("DscProduto"), QStringLiteral("AplicacaoCalc"), QStringLiteral("ID_Produto")},
                      {QStringLiteral("Produto"), QStringLiteral("Aplicação"), QStringLiteral("ID")});
}

} // namespace

TFrmModComercial::TFrmModComercial(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmModComercial"));
    SetCaption(QStringLiteral("Comercial e Planejamento de Vendas"));
    auto* raiz = new QVBoxLayout(this);

    // Header.
    auto* topo = new QHBoxLayout;
    LbModComercial = MakeLabel(this, "LbModComercial", QStringLiteral("Comercial e Planejamento de Vendas"));
    QFont f = LbModComercial->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    LbModComercial->setFont(f);
    LbEmpresa = MakeLabel(this, "LbEmpresa", QString());
    topo->addWidget(LbModComercial);
    topo->addStretch(1);
    topo->addWidget(LbEmpresa);
    raiz->addLayout(topo);

    // The current party.
    auto* parte = MakeNamed<QGroupBox>(this, "GbParte");
    parte->setTitle(QStringLiteral("Em Prospecção"));
    auto* gp = new QGridLayout(parte);
    LbEmProspeccao = MakeLabel(parte, "LbEmProspeccao", QStringLiteral("Nome"));
    LbContato_Nro_Docto = MakeLabel(parte, "LbContato_Nro_Docto", QStringLiteral("Fone"));
    EdNome_Cliente = somenteLeitura(parte, "EdNome_Cliente");
    EdFone_Cliente = MakeNamed<MaskEdit>(parte, "EdFone_Cliente");
    pHabMaskEdit(EdFone_Cliente, false);
    LbTab_Preco = MakeLabel(parte, "LbTab_Preco", QStringLiteral("Tabela de Preço"));
    EdDsc_TabPreco = somenteLeitura(parte, "EdDsc_TabPreco");
    auto* lbContato = MakeLabel(parte, "LbNome_Contato", QStringLiteral("Contato"));
    EdNome_Contato = somenteLeitura(parte, "EdNome_Contato");
    LbCNAE_GR = MakeLabel(parte, "LbCNAE_GR", QStringLiteral("CNAE / GR"));
    EdCNAE_GR = somenteLeitura(parte, "EdCNAE_GR");
    auto* lbFunc = MakeLabel(parte, "LbQtde_Func", QStringLiteral("Funcionários"));
    EdQtde_Func = somenteLeitura(parte, "EdQtde_Func");
    auto* lbRat = MakeLabel(parte, "LbPct_RAT", QStringLiteral("RAT"));
    EdPct_RAT = somenteLeitura(parte, "EdPct_RAT");
    gp->addWidget(LbEmProspeccao, 0, 0);
    gp->addWidget(EdNome_Cliente, 1, 0);
    gp->addWidget(LbContato_Nro_Docto, 0, 1);
    gp->addWidget(EdFone_Cliente, 1, 1);
    gp->addWidget(lbContato, 0, 2);
    gp->addWidget(EdNome_Contato, 1, 2);
    gp->addWidget(LbTab_Preco, 0, 3);
    gp->addWidget(EdDsc_TabPreco, 1, 3);
    gp->addWidget(LbCNAE_GR, 0, 4);
    gp->addWidget(EdCNAE_GR, 1, 4);
    gp->addWidget(lbFunc, 0, 5);
    gp->addWidget(EdQtde_Func, 1, 5);
    gp->addWidget(lbRat, 0, 6);
    gp->addWidget(EdPct_RAT, 1, 6);
    const int larguras[] = {5, 2, 3, 3, 2, 1, 1};
    for (int c = 0; c < 7; ++c)
        gp->setColumnStretch(c, larguras[c]);
    raiz->addWidget(parte);

    // Search modes and their panels.
    auto* busca = new QHBoxLayout;
    RgPesquisar = MakeNamed<QGroupBox>(this, "RgPesquisar");
    RgPesquisar->setTitle(QStringLiteral("Pesquisar"));
    GrpPesquisar = new QButtonGroup(this);
    auto* rg = new QVBoxLayout(RgPesquisar);
    const QString modos[] = {QStringLiteral("Prospects ou Clientes"), QStringLiteral("Por Vencimentos de"),
                             QStringLiteral("Orçamentos"), QStringLiteral("Pedidos")};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QRadioButton(modos[i], RgPesquisar);
        b->setObjectName(QStringLiteral("RbPesquisar%1").arg(i));
        GrpPesquisar->addButton(b, i);
        rg->addWidget(b);
    }
    busca->addWidget(RgPesquisar);

    PnlPesquisa = MakeNamed<QWidget>(this, "PnlPesquisa");
    auto* pp = new QGridLayout(PnlPesquisa);
    pp->addWidget(MakeLabel(PnlPesquisa, "LbPesquisarPor", QStringLiteral("Pesquisar por")), 0, 0);
    CmbDisplayLabel = MakeNamed<QComboBox>(PnlPesquisa, "CmbDisplayLabel");
    CmbCampos = MakeNamed<QComboBox>(PnlPesquisa, "CmbCampos");
    CmbCampos->setVisible(false);
    pp->addWidget(CmbDisplayLabel, 1, 0);
    pp->addWidget(MakeLabel(PnlPesquisa, "LbTipo_Pesquisa", QStringLiteral("Tipo de Pesquisa")), 0, 1);
    CmbTipoPesquisa = MakeNamed<QComboBox>(PnlPesquisa, "CmbTipoPesquisa");
    CmbTipoPesquisa->addItems(fItensTipoPesquisa());
    pp->addWidget(CmbTipoPesquisa, 1, 1);
    pp->addWidget(MakeLabel(PnlPesquisa, "LbPesquisa", QStringLiteral("Pesquisa")), 0, 2);
    EdTextoPesquisa = MakeNamed<QLineEdit>(PnlPesquisa, "EdTextoPesquisa");
    pp->addWidget(EdTextoPesquisa, 1, 2);
    BtnPesquisa = MakeButton(PnlPesquisa, "BtnPesquisa", QStringLiteral("Pesquisa"));
    pp->addWidget(BtnPesquisa, 1, 3);
    pp->setColumnStretch(2, 1);
    pp->setRowStretch(2, 1);
    busca->addWidget(PnlPesquisa, 1);

    PnlVencimentos = MakeNamed<QWidget>(this, "PnlVencimentos");
    auto* pv = new QGridLayout(PnlVencimentos);
    pv->addWidget(MakeLabel(PnlVencimentos, "LbVencendo", QStringLiteral("Vencendo até")), 0, 0);
    auto* vence = MakeNamed<QDateEdit>(PnlVencimentos, "DtpVencimento");
    vence->setCalendarPopup(true);
    pv->addWidget(vence, 1, 0);
    auto* tipoVenc = MakeNamed<QComboBox>(PnlVencimentos, "CmbTipoVencimento");
    tipoVenc->addItems({QStringLiteral("Contrato Comercial"), QStringLiteral("Serviçõs - Laudos"),
                        QStringLiteral("Campanha de Vacinação")});
    pv->addWidget(tipoVenc, 1, 1);
    auto* selVenc = MakeNamed<QComboBox>(PnlVencimentos, "CmbSelecione");
    selVenc->addItem(QStringLiteral("Selecione"));
    pv->addWidget(selVenc, 1, 2);
    pv->setColumnStretch(3, 1);
    pv->setRowStretch(2, 1);
    busca->addWidget(PnlVencimentos, 1);

    PnlOrcamentos = MakeNamed<QWidget>(this, "PnlOrcamentos");
    auto* po = new QGridLayout(PnlOrcamentos);
    const FiltroPeriodo periodo = fCriaFiltroPeriodo(this, PnlOrcamentos, po, QStringLiteral("Cadastro de"), 0, 0);
    CdsFiltro = periodo.Cds;
    DtpInicio = periodo.Inicio;
    DtpFinal = periodo.Final;
    LbNumero = MakeLabel(PnlOrcamentos, "LbNumero", QStringLiteral("Número do Orçamento"));
    po->addWidget(LbNumero, 0, 2);
    EdNumero = MakeNamed<QLineEdit>(PnlOrcamentos, "EdNumero");
    EdNumero->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), EdNumero));
    po->addWidget(EdNumero, 1, 2);
    BtnPesquisaOrc = MakeButton(PnlOrcamentos, "BtnPesquisaOrc", QStringLiteral("Pesquisa"));
    po->addWidget(BtnPesquisaOrc, 1, 3);
    po->setColumnStretch(4, 1);
    po->setRowStretch(2, 1);
    busca->addWidget(PnlOrcamentos, 1);
    raiz->addLayout(busca);

    // Pages.
    PgcComercial = MakeNamed<QTabWidget>(this, "PgcComercial");
    auto pagina = [this](const char* nome, const QString& titulo) {
        QWidget* w = MakeNamed<QWidget>(PgcComercial, nome);
        PgcComercial->addTab(w, titulo);
        return w;
    };
    TbsProspeccao = pagina("TbsProspeccao", QStringLiteral("Prospecção"));
    TbsFollowUp = pagina("TbsFollowUp", QStringLiteral("Follow up"));
    TbsOrcamentos = pagina("TbsOrcamentos", QStringLiteral("Orçamentos"));
    TbsPedidos = pagina("TbsPedidos", QStringLiteral("Pedidos"));
    TbsOS = pagina("TbsOS", QStringLiteral("Ordem de Serviço"));
    TbsSugestoes = pagina("TbsSugestoes", QStringLiteral("Sugestões e Obrigatoriedades"));
    TbsCNAE = pagina("TbsCNAE", QStringLiteral("Informações do CNAE"));
    TbsFAQ = pagina("TbsFAQ", QStringLiteral("Perguntas Frenquentes (FAQ)"));
    TbsConsultaPreco = pagina("TbsConsultaPreco", QStringLiteral("Consultar Preço"));
    raiz->addWidget(PgcComercial, 1);
    FAQ = new PaginaFAQ(PgcComercial, TbsFAQ);

    CdsPed_Pesquisa = new ClientDataSet(this);
    CdsPed_Pesquisa->setObjectName(QStringLiteral("CdsPed_Pesquisa"));
    CdsOrcamentos = conjunto(this, "CdsOrcamentos", "DspOrcamentos", kOrcamentos);
    CdsPedidos = conjunto(this, "CdsPedidos", "DspPedidos", kPedidos);
    CdsOS = conjunto(this, "CdsOS", "DspOS", kOS);
    CdsFollowup = new ClientDataSet(this);
    CdsFollowup->setObjectName(QStringLiteral("CdsFollowup"));
    // Rows of the party's quotes and orders come and go with the quote form.
    for (ClientDataSet* c : {CdsOrcamentos, CdsPedidos, CdsOS}) {
        c->BeforeInsert = [](ClientDataSet& ds) { fPermissao(3, qint16(ds.Tag()), 0, nivModulo, opIncluir, true, true); };
        c->BeforeEdit = [](ClientDataSet& ds) {
            if (ds.Tag() > 0)
                fPermissao(3, qint16(ds.Tag()), 0, nivModulo, opAlterar, true, true);
        };
        c->BeforeDelete = [](ClientDataSet& ds) { fPermissao(3, qint16(ds.Tag()), 0, nivModulo, opExcluir, true, true); };
        // The approval's command, which the quote form leaves in the title's
        // Hint, goes with the apply.
        c->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) { ownerData = Hint(LbModComercial); };
    }

    // A page's read-only grid, and its "Incluir", "Editar" and "Excluir" on
    // the row below it, right-aligned.
    auto grade = [this](QWidget* pagina, const char* nome, ClientDataSet* cds) {
        auto* g = MakeNamed<DBGrid>(pagina, nome);
        g->SetReadOnly(true);
        if (cds)
            g->setDataSource(new DataSource(cds, this));
        return g;
    };
    auto botoes = [](QWidget* pagina, QGridLayout* g, const char* sufixo, QPushButton*& incluir, QPushButton*& editar,
                     QPushButton*& excluir) {
        const QByteArray s(sufixo);
        incluir = MakeButton(pagina, ("BtnIncluir" + s).constData(), QStringLiteral("&Incluir"));
        editar = MakeButton(pagina, ("BtnEditar" + s).constData(), QStringLiteral("&Editar"));
        excluir = MakeButton(pagina, ("BtnExcluir" + s).constData(), QStringLiteral("E&xcluir"));
        g->addWidget(incluir, 1, 2);
        g->addWidget(editar, 1, 3);
        g->addWidget(excluir, 1, 4);
        g->setColumnStretch(1, 1);
    };
    auto* gPesq = new QGridLayout(TbsProspeccao);
    DBGridPesquisa = grade(TbsProspeccao, "DBGridPesquisa", nullptr);
    gPesq->addWidget(DBGridPesquisa, 0, 0, 1, 5);
    LbQtdeRegistros = MakeLabel(TbsProspeccao, "LbQtdeRegistros", QStringLiteral("0 Registro(s)"));
    gPesq->addWidget(LbQtdeRegistros, 1, 0);
    botoes(TbsProspeccao, gPesq, "", BtnIncluir, BtnEditar, BtnExcluir);

    auto* gFu = new QGridLayout(TbsFollowUp);
    DBGridFollowUp = grade(TbsFollowUp, "DBGridFollowUp", CdsFollowup);
    gFu->addWidget(DBGridFollowUp, 0, 0, 1, 5);
    ChkMeusCompromissos = MakeNamed<QCheckBox>(TbsFollowUp, "ChkMeusCompromissos");
    ChkMeusCompromissos->setText(QStringLiteral("Só Meus Compromissos"));
    gFu->addWidget(ChkMeusCompromissos, 1, 0);
    botoes(TbsFollowUp, gFu, "Fu", BtnIncluirFu, BtnEditarFu, BtnExcluirFu);
    DBGridFollowUp->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        const Field* status = CdsFollowup->Active() ? CdsFollowup->FindField(QStringLiteral("Status")) : nullptr;
        const Field* data = status ? CdsFollowup->FindField(QStringLiteral("Dta_Inicio")) : nullptr;
        if (papel != Qt::ForegroundRole || !data)
            return {};
        const QColor cor = fCorFollowUp(CdsFollowup->valueAt(linha, status->Index()).toInt(),
                                        CdsFollowup->valueAt(linha, data->Index()).toDate(),
                                        mainWindowState().DataTrabalho);
        return cor.isValid() ? QVariant(cor) : QVariant();
    });
    DBGridPesquisa->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        const ClientDataSet* ds = DBGridPesquisa->dataSource() ? DBGridPesquisa->dataSource()->DataSet() : nullptr;
        if (papel != Qt::ForegroundRole || !ds || !ds->Active())
            return {};
        const auto valor = [&](const char* nome) {
            const Field* f = ds->FindField(QString::fromLatin1(nome));
            return f ? ds->valueAt(linha, f->Index()) : QVariant();
        };
        const QColor cor = fCorPesquisa(Modo(), valor("Prospect"), valor("Status"));
        return cor.isValid() ? QVariant(cor) : QVariant();
    });

    auto* gOrc = new QGridLayout(TbsOrcamentos);
    DBGridOrcamentos = grade(TbsOrcamentos, "DBGridOrcamentos", CdsOrcamentos);
    gOrc->addWidget(DBGridOrcamentos, 0, 0, 1, 5);
    botoes(TbsOrcamentos, gOrc, "Orc", BtnIncluirOrc, BtnEditarOrc, BtnExcluirOrc);

    auto* gPed = new QVBoxLayout(TbsPedidos);
    DBGridPedidos = grade(TbsPedidos, "DBGridPedidos", CdsPedidos);
    gPed->addWidget(DBGridPedidos);

    CdsPesq_ProdutosCNAE = new ClientDataSet(this);
    CdsPesq_ProdutosCNAE->setObjectName(QStringLiteral("CdsPesq_ProdutosCNAE"));
    for (const char* f : {"DscProduto", "ID_Produto", "Aplicacao"})
        CdsPesq_ProdutosCNAE->AddField(QString::fromLatin1(f), FieldType::Unknown);
    CdsPesq_ProdutosCNAE->AddField(QStringLiteral("AplicacaoCalc"), FieldType::String, 13, FieldKind::Calculated)
        ->SetDisplayWidth(16);
    CdsPesq_ProdutosCNAE->OnCalcFields = [](ClientDataSet& ds) {
        ds.FieldByName(QStringLiteral("AplicacaoCalc"))
            ->SetAsString(fAplicacaoCalc(ds.FieldByName(QStringLiteral("Aplicacao"))->Value()));
    };
    auto* gSug = new QVBoxLayout(TbsSugestoes);
    DBGridSugestoes = grade(TbsSugestoes, "DBGridSugestoes", CdsPesq_ProdutosCNAE);
    pColunasSugestoes(DBGridSugestoes);
    gSug->addWidget(DBGridSugestoes);

    auto* gCnae = new QGridLayout(TbsCNAE);
    gCnae->addWidget(MakeLabel(TbsCNAE, "LbDsc_CNAE", QStringLiteral("Atividade Econômica Principal")), 0, 0);
    EdDsc_CNAE = somenteLeitura(TbsCNAE, "EdDsc_CNAE");
    gCnae->addWidget(EdDsc_CNAE, 1, 0);
    gCnae->addWidget(MakeLabel(TbsCNAE, "LbPct_RATCNAE", QStringLiteral("RAT")), 0, 1);
    EdPct_RATCNAE = somenteLeitura(TbsCNAE, "EdPct_RATCNAE");
    gCnae->addWidget(EdPct_RATCNAE, 1, 1);
    gCnae->addWidget(MakeLabel(TbsCNAE, "LbGrupoCIPA", QStringLiteral("*GRUPO")), 0, 2);
    EdGrupoCIPA = somenteLeitura(TbsCNAE, "EdGrupoCIPA");
    gCnae->addWidget(EdGrupoCIPA, 1, 2);
    TbCIPA = MakeNamed<QTableWidget>(TbsCNAE, "TbCIPA");
    TbCIPA->setColumnCount(3);
    TbCIPA->setHorizontalHeaderLabels({QStringLiteral("Nº de Empregados"), QStringLiteral("Efetivos"),
                                       QStringLiteral("Suplentes")});
    const QStringList faixas = fFaixasCIPA();
    TbCIPA->setRowCount(int(faixas.size()));
    for (int i = 0; i < faixas.size(); ++i) {
        TbCIPA->setItem(i, 0, new QTableWidgetItem(faixas[i]));
        for (int c = 1; c < 3; ++c) {
            auto* item = new QTableWidgetItem(QStringLiteral("0"));
            item->setTextAlignment(Qt::AlignCenter);
            TbCIPA->setItem(i, c, item);
        }
    }
    TbCIPA->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TbCIPA->verticalHeader()->setVisible(false);
    // The fourteen ranges fit the page without scrolling.
    TbCIPA->verticalHeader()->setDefaultSectionSize(TbCIPA->fontMetrics().height() + 6);
    TbCIPA->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    TbCIPA->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    TbCIPA->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    gCnae->addWidget(TbCIPA, 2, 0, 1, 3);
    gCnae->setColumnStretch(0, 1);
    gCnae->setRowStretch(2, 1);

    // The service orders, with their priority and status as texts.
    for (const char* c : {"ID_Empresa", "ID_OS", "ID_Cliente", "ID_Local", "ID_Pedido", "ID_Contato", "ID_Responsavel",
                          "Nome_Responsavel", "Dta_Cad", "Hora_Cad", "Dta_Inicio", "Hora_Inicio", "Dta_Previsao",
                          "Dta_Conclusao", "Hora_Conclusao", "Concluido", "Dta_Entrega", "Prioridade", "Status",
                          "ID_Usu_Cad"})
        CdsOS->AddField(QString::fromLatin1(c), FieldType::Unknown);
    CdsOS->AddField(QStringLiteral("PrioridadeCalc"), FieldType::String, 6, FieldKind::Calculated);
    CdsOS->AddField(QStringLiteral("StatusCalc"), FieldType::String, 12, FieldKind::Calculated);
    CdsOS->OnCalcFields = [](ClientDataSet& ds) {
        const auto codigo = [&](const char* campo) {
            const Field* f = ds.FindField(QString::fromLatin1(campo));
            return f && !f->IsNull() ? f->AsInteger() : -1;
        };
        ds.FieldByName(QStringLiteral("PrioridadeCalc"))->SetAsString(fTextoCodigo(fItensPrioridadeOS(), codigo("Prioridade")));
        ds.FieldByName(QStringLiteral("StatusCalc"))->SetAsString(fTextoCodigo(fItensStatusOS(), codigo("Status")));
    };
    auto* gOS = new QGridLayout(TbsOS);
    DBGridOS = grade(TbsOS, "DBGridOS", CdsOS);
    DBGridOS->SetMultiSelect(true);
    pColunasOS(DBGridOS);
    gOS->addWidget(DBGridOS, 0, 0, 1, 5);
    botoes(TbsOS, gOS, "OS", BtnIncluirOS, BtnEditarOS, BtnExcluirOS);

    connect(GrpPesquisar, &QButtonGroup::idClicked, this, [this](int) { Guard([this] { pAplicaModo(); }); });
    connect(BtnPesquisa, &QPushButton::clicked, this, [this] { Guard([this] { BtnPesquisaClick(); }); });
    connect(EdTextoPesquisa, &QLineEdit::returnPressed, this, [this] { Guard([this] { BtnPesquisaClick(); }); });
    connect(BtnPesquisaOrc, &QPushButton::clicked, this, [this] { Guard([this] { pPesquisaOrcPed(); }); });
    connect(EdNumero, &QLineEdit::returnPressed, this, [this] { Guard([this] { pPesquisaOrcPed(); }); });
    connect(CmbDisplayLabel, QOverload<int>::of(&QComboBox::activated), this, [this] {
        Guard([this] {
            pMontaPesquisa(DM1->CdsClientes, kModuloClientes, CmbCampos, CmbDisplayLabel, CmbTipoPesquisa,
                           FiltroPesquisa{QStringLiteral("Comercial")});
            EdTextoPesquisa->clear();
            pHabBotoes();
        });
    });
    connect(DBGridPesquisa, &QAbstractItemView::doubleClicked, this, [this] { Guard([this] { DBGridPesquisaDblClick(); }); });
    for (QPushButton* b : {BtnIncluir, BtnEditar, BtnExcluir})
        connect(b, &QPushButton::clicked, this, [this, b] { Guard([this, b] { BtnIncluirClick(b); }); });
    connect(BtnIncluirOrc, &QPushButton::clicked, this, [this] { Guard([this] { BtnIncluirOrcClick(true); }); });
    connect(BtnEditarOrc, &QPushButton::clicked, this, [this] { Guard([this] { BtnIncluirOrcClick(false); }); });
    connect(DBGridOrcamentos, &QAbstractItemView::doubleClicked, this, [this] {
        Guard([this] {
            if (BtnEditarOrc->isEnabled())
                BtnIncluirOrcClick(false);
        });
    });
    connect(BtnExcluirOrc, &QPushButton::clicked, this, [this] {
        Guard([this] {
            pExcluiSelecionados(CdsOrcamentos, DBGridOrcamentos, true);
            pHabBotoes();
        });
    });
    connect(BtnIncluirOS, &QPushButton::clicked, this, [this] { Guard([this] { BtnIncluirOSClick(true); }); });
    connect(BtnEditarOS, &QPushButton::clicked, this, [this] { Guard([this] { BtnIncluirOSClick(false); }); });
    connect(DBGridOS, &QAbstractItemView::doubleClicked, this, [this] {
        Guard([this] {
            if (BtnEditarOS->isEnabled())
                BtnIncluirOSClick(false);
        });
    });
    connect(BtnExcluirOS, &QPushButton::clicked, this, [this] {
        Guard([this] {
            const auto hab = qScopeGuard([this] { pHabBotoes(); });
            pExcluiSelecionados(CdsOS, DBGridOS, true);
        });
    });
    connect(DBGridPedidos, &QAbstractItemView::doubleClicked, this, [this] {
        Guard([this] {
            if (CdsPedidos->Active() && !CdsPedidos->IsEmpty())
                pAbreFormPedido(CdsPedidos);
        });
    });
    connect(BtnIncluirFu, &QPushButton::clicked, this, [this] { Guard([this] { BtnIncluirFuClick(true); }); });
    connect(BtnEditarFu, &QPushButton::clicked, this, [this] { Guard([this] { BtnIncluirFuClick(false); }); });
    connect(BtnExcluirFu, &QPushButton::clicked, this, [this] { Guard([this] { BtnIncluirFuClick(false, true); }); });
    connect(DBGridFollowUp, &QAbstractItemView::doubleClicked, this, [this] {
        Guard([this] {
            if (BtnEditarFu->isEnabled())
                BtnIncluirFuClick(false);
        });
    });
    connect(ChkMeusCompromissos, &QCheckBox::clicked, this, [this] {
        Guard([this] {
            pAbreFollowUp();
            pHabBotoes();
        });
    });
    connect(PgcComercial, &QTabWidget::currentChanged, this, [this](int i) { Guard([this, i] { pPagina(i); }); });
    setWindowState(windowState() | Qt::WindowMaximized);
}

TFrmModComercial::~TFrmModComercial() = default;

int TFrmModComercial::Modo() const
{
    return GrpPesquisar->checkedId();
}

void TFrmModComercial::SetModo(int iModo)
{
    if (QAbstractButton* b = GrpPesquisar->button(iModo)) {
        b->setChecked(true);
        pAplicaModo();
    }
}

int TFrmModComercial::IdParte() const
{
    return Tag(LbEmProspeccao);
}

QDate TFrmModComercial::DataFiltro(const char* sCampo) const
{
    const Field* f = CdsFiltro->FieldByName(QString::fromLatin1(sCampo));
    return f->IsNull() ? QDate() : f->Value().toDate();
}

void TFrmModComercial::FormShow()
{
    LbEmpresa->setText(DM1->CdsEmpConn->FieldByName(QStringLiteral("Nome"))->AsString());
    SetHint(LbEmpresa, fDtaDBServer().date().toString(QStringLiteral("dd/MM/yyyy")));
    SetTag(DM1->CdsCompromissos, kFollowUp);
    const PaginasComercial p = fPaginasComercial(direito(kFollowUp), direito(kOrcamentos), direito(kPedidos));
    PgcComercial->setTabVisible(PgcComercial->indexOf(TbsFollowUp), p.followUp);
    PgcComercial->setTabVisible(PgcComercial->indexOf(TbsOrcamentos), p.orcamentos);
    PgcComercial->setTabVisible(PgcComercial->indexOf(TbsPedidos), p.pedidos);
    PgcComercial->setTabVisible(PgcComercial->indexOf(TbsOS), direito(kOS));
    // The price enquiry page ("Em Desenvolvimento") is never shown.
    for (QWidget* w : {TbsConsultaPreco})
        PgcComercial->setTabVisible(PgcComercial->indexOf(w), false);
    GrpPesquisar->button(mcOrcamentos)->setEnabled(p.modosOrcamento);
    GrpPesquisar->button(mcPedidos)->setEnabled(p.modosOrcamento);
    GrpPesquisar->button(mcPessoas)->setChecked(true);
    pAplicaModo();
    pLimpaParte();
    EdTextoPesquisa->setFocus();
}

void TFrmModComercial::FormClose()
{
    for (ClientDataSet* c : {DM1->CdsClientes, CdsPedidos, CdsOrcamentos, CdsOS, CdsFollowup, CdsPed_Pesquisa,
                             CdsPesq_ProdutosCNAE})
        c->Close();
    FAQ->pFecha();
    SetTag(DM1->CdsCompromissos, 0);
}

void TFrmModComercial::pAplicaModo()
{
    const int modo = Modo();
    const EstadoModo e = fEstadoModo(modo);
    DM1->CdsClientes->Close();
    CdsPed_Pesquisa->Close();
    CdsFiltro->FieldByName(QStringLiteral("Dta_Inicio"))->Clear();
    CdsFiltro->FieldByName(QStringLiteral("Dta_Final"))->Clear();
    EdTextoPesquisa->clear();
    EdNumero->clear();
    PnlPesquisa->setVisible(e.painelPessoas);
    PnlVencimentos->setVisible(e.painelVencimentos);
    PnlOrcamentos->setVisible(e.painelOrcamentos);
    for (QPushButton* b : {BtnIncluir, BtnEditar, BtnExcluir})
        b->setVisible(e.botoesPessoa);
    LbNumero->setText(e.legendaNumero);
    if (modo == mcPessoas) {
        SetTag(RgPesquisar, kModuloClientes);
        pCamposModulo(DM1->CdsClientes);
        DBGridPesquisa->setDataSource(new DataSource(DM1->CdsClientes, DBGridPesquisa));
        vemo::pPreparaPesquisa(DM1->CdsClientes, kModuloClientes, DBGridPesquisa, CmbCampos, CmbDisplayLabel,
                               CmbTipoPesquisa, FiltroPesquisa{QStringLiteral("Comercial")}, QStringLiteral("Nome"));
    } else if (e.listaOrcamentos) {
        DBGridPesquisa->setDataSource(new DataSource(CdsPed_Pesquisa, DBGridPesquisa));
    }
    pHabBotoes();
}

void TFrmModComercial::pLimpaParte()
{
    SetTag(LbEmProspeccao, 0);
    SetTag(LbContato_Nro_Docto, 0);
    SetHint(LbContato_Nro_Docto, QString());
    EdNome_Cliente->clear();
    EdFone_Cliente->SetEditMask(QString());
    EdFone_Cliente->SetText(QString());
    pLimpaDetalhe();
}

void TFrmModComercial::pLimpaDetalhe()
{
    SetTag(LbTab_Preco, 1);
    EdDsc_TabPreco->clear();
    EdNome_Contato->clear();
    SetHint(LbCNAE_GR, QString());
    SetTag(LbCNAE_GR, 0);
    EdCNAE_GR->clear();
    SetHint(EdCNAE_GR, QString());
    EdQtde_Func->clear();
    EdPct_RAT->clear();
}

void TFrmModComercial::BtnPesquisaClick()
{
    if (Modo() != mcPessoas) {
        // The due-date mode has no search of its own.
        EdTextoPesquisa->setFocus();
        MsgBoxAbort(QStringLiteral("Digite o que deseja pesquisar."));
    }
    pExecutaPesquisa(DM1->CdsClientes, CmbCampos, CmbTipoPesquisa, EdTextoPesquisa);
    pHabBotoes();
}

void TFrmModComercial::pPesquisaOrcPed()
{
    const FiltroOrcamentos f = fFiltroOrcamentos(idEmpresa(), DataFiltro("Dta_Inicio"), DataFiltro("Dta_Final"),
                                                 EdNumero->text(), Modo());
    if (!f.erro.isEmpty()) {
        (f.focoData == 2 ? DtpFinal : DtpInicio)->setFocus();
        MsgBoxAbort(f.erro);
    }
    const EstadoModo e = fEstadoModo(Modo());
    CdsPed_Pesquisa->Close();
    CdsPed_Pesquisa->SetData(TDMComercialClient(DM1->SQLConn).fPesq_Pedidos(f.filtro, 0).decode());
    DBGridPesquisa->setDataSource(new DataSource(CdsPed_Pesquisa, DBGridPesquisa));
    const QList<std::pair<const char*, QString>> titulos = {
        {"ID_Pedido", e.tituloNumero},           {"Nome_Cliente", QStringLiteral("Cliente")},
        {"Vlr_Total", QStringLiteral("Valor")},  {"Dta_Aprovacao", QStringLiteral("Data Aprovação")},
        {"Nro_Docto", QStringLiteral("Nº do CNPJ")}, {"Fone1", QStringLiteral("Fone")},
        {"Nome_Contato", QStringLiteral("Contato")}, {"Nome_Vendedor", QStringLiteral("Vendedor")},
        {"Dta_Cad", QStringLiteral("Cadastro")}};
    for (const auto& [campo, titulo] : titulos) {
        if (Field* c = CdsPed_Pesquisa->FindField(QString::fromLatin1(campo)))
            c->SetDisplayLabel(titulo);
    }
    if (Field* c = CdsPed_Pesquisa->FindField(QStringLiteral("Dta_Aprovacao")))
        c->SetVisible(e.aprovacaoVisivel);
    if (Field* c = CdsPed_Pesquisa->FindField(QStringLiteral("Nro_Docto")))
        c->SetEditMask(QStringLiteral("99.999.999/9999-99;0; "));
    if (Field* c = CdsPed_Pesquisa->FindField(QStringLiteral("Probabilidade")))
        c->SetDisplayFormat(QStringLiteral("##0.00%"));
    DBGridPesquisa->SetColumns({QStringLiteral("ID_Pedido"), QStringLiteral("Nome_Cliente"), QStringLiteral("Vlr_Total"),
                                QStringLiteral("Probabilidade"), QStringLiteral("Dta_Aprovacao"),
                                QStringLiteral("Nro_Docto"), QStringLiteral("Fone1"), QStringLiteral("Nome_Contato"),
                                QStringLiteral("Nome_Vendedor"), QStringLiteral("Dta_Cad")});
    pHabBotoes();
}

void TFrmModComercial::DBGridPesquisaDblClick()
{
    const bool orcamentos = fEstadoModo(Modo()).listaOrcamentos;
    ClientDataSet* lista = orcamentos ? CdsPed_Pesquisa : DM1->CdsClientes;
    if (!lista->Active() || lista->IsEmpty())
        return;
    const char* campoId = orcamentos ? "ID_Cliente" : "ID_Pessoa";
    const char* campoNome = orcamentos ? "Nome_Cliente" : "Nome";
    const Field* docto = lista->FindField(QStringLiteral("Nro_Docto"));
    SetHint(LbContato_Nro_Docto, docto ? docto->DisplayText() : QString());
    const QString fone = lista->FieldByName(QStringLiteral("Fone1"))->AsString();
    EdFone_Cliente->SetEditMask(fMaskTelefone(fone));
    EdFone_Cliente->SetText(fone);
    const int id = lista->FieldByName(QString::fromLatin1(campoId))->AsInteger();
    if (id != IdParte()) {
        const Field* cliente = lista->FindField(QStringLiteral("Cliente"));
        SetTag(LbContato_Nro_Docto, cliente && !cliente->IsNull() ? cliente->AsInteger() : 0);
        SetTag(LbEmProspeccao, id);
        EdNome_Cliente->setText(lista->FieldByName(QString::fromLatin1(campoNome))->AsString());
        pDetalhaCliente();
    }
    pHabBotoes();
    if (!orcamentos)
        return;
    if (lista->FieldByName(QStringLiteral("Status"))->AsInteger() <= 0) {
        pAbreOrcamentos();
        if (!CdsOrcamentos->Locate(QStringLiteral("ID_Pedido"), lista->FieldByName(QStringLiteral("ID_Pedido"))->Value()))
            Abort();
        pAbreFormPedido(CdsOrcamentos);
    } else {
        pAbrePedidos();
        if (!CdsPedidos->Locate(QStringLiteral("ID_Pedido"), lista->FieldByName(QStringLiteral("ID_Pedido"))->Value()))
            Abort();
        pAbreFormPedido(CdsPedidos);
    }
}

void TFrmModComercial::pDetalhaCliente()
{
    pLimpaDetalhe();
    ClientDataSet detalhe;
    detalhe.SetData(TDMComercialClient(DM1->SQLConn).fDet_Cliente(IdParte()).decode());
    if (detalhe.IsEmpty())
        return;
    auto valor = [&](const char* c) { return detalhe.FieldByName(QString::fromLatin1(c))->Value(); };
    SetTag(LbTab_Preco, fTabelaPrecoParte(valor("ID_TabPreco")));
    if (valor("ID_TabPreco").toInt() > 0)
        EdDsc_TabPreco->setText(valor("Dsc_TabPreco").toString());
    EdNome_Contato->setText(valor("Nome_Contato").toString());
    const QString cnae = valor("Cod_CNAE").toString();
    if (!cnae.trimmed().isEmpty()) {
        SetHint(LbCNAE_GR, cnae);
        SetTag(LbCNAE_GR, valor("Grau_Risco").toInt());
        EdCNAE_GR->setText(fTextoCNAE(cnae, valor("Grau_Risco")));
        SetHint(EdCNAE_GR, valor("Dsc_CNAE").toString());
        if (!valor("Pct_RAT").isNull())
            EdPct_RAT->setText(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(valor("Pct_RAT").toDouble(), 'f', 2)
                               + u'%');
    }
    if (!valor("Qtde_Func").isNull())
        EdQtde_Func->setText(QString::number(valor("Qtde_Func").toInt()));
}

void TFrmModComercial::pAbrePartes(ClientDataSet* Cds, int iStatus)
{
    if (IdParte() <= 0)
        return;
    if (Cds->Active() && !Cds->params().isEmpty() && Cds->params()[1].value.toInt() == IdParte())
        return;
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    Cds->params().ParamByName(QStringLiteral("ID_Empresa")).value = idEmpresa();
    Cds->params().ParamByName(QStringLiteral("ID_Cliente")).value = IdParte();
    Cds->params().ParamByName(QStringLiteral("Status")).value = iStatus;
    Cds->Open();
    // The columns the pages show, with their captions.
    const bool pedidos = Cds == CdsPedidos;
    const QList<std::pair<const char*, QString>> colunas = {
        {"ID_Pedido", pedidos ? QStringLiteral("Nº Pedido") : QStringLiteral("Nº Orçamento")},
        {"Dta_Cad", QStringLiteral("Cadastro")},
        {"Dta_Aprovacao", QStringLiteral("Data Aprovação")},
        {"Nome_Contato", QStringLiteral("Contato")},
        {"Probabilidade", QStringLiteral("Probabilidade")},
        {"Vlr_TotalCalc", QStringLiteral("Valor")}};
    QStringList nomes;
    for (const auto& [campo, titulo] : colunas) {
        if (!pedidos && qstrcmp(campo, "Dta_Aprovacao") == 0)
            continue;
        if (Field* f = Cds->FindField(QString::fromLatin1(campo))) {
            f->SetDisplayLabel(titulo);
            nomes << f->FieldName();
        }
    }
    if (Field* f = Cds->FindField(QStringLiteral("Probabilidade")))
        f->SetDisplayFormat(QStringLiteral("##0.00%"));
    if (Field* f = Cds->FindField(QStringLiteral("Vlr_TotalCalc")))
        f->SetDisplayFormat(QStringLiteral("R$ #,##0.00"));
    (pedidos ? DBGridPedidos : DBGridOrcamentos)->SetColumns(nomes);
}

void TFrmModComercial::pAbreOrcamentos()
{
    pAbrePartes(CdsOrcamentos, 0);
}

void TFrmModComercial::pAbrePedidos()
{
    pAbrePartes(CdsPedidos, 0);
}

void TFrmModComercial::pSugestoesCNAE()
{
    ClientDataSet* s = CdsPesq_ProdutosCNAE;
    if (s->Active() && s->Tag() == IdParte())
        return;
    s->Close();
    s->SetData(TDMComercialClient(DM1->SQLConn)
                   .fPesq_ProdutosCNAE(IdParte(), Hint(LbCNAE_GR), QString::number(Tag(LbCNAE_GR)))
                   .decode());
    s->SetTag(IdParte());
    pColunasSugestoes(DBGridSugestoes);
}

void TFrmModComercial::pDimensionaCIPA()
{
    EdDsc_CNAE->setText(Hint(EdCNAE_GR));
    EdPct_RATCNAE->setText(EdPct_RAT->text());
    QString grupo;
    QList<LinhaCIPA> linhas;
    const QString cnae = Hint(LbCNAE_GR).trimmed();
    if (!cnae.isEmpty()) {
        CursorEspera espera;
        ClientDataSet* tmp = DM1->CdsTmp;
        const auto fim = qScopeGuard([tmp] { pFechaCDSTmp(tmp); });
        // The class (first five digits) is bound; the rows come in the order
        // of their ranges.
        pRetornaDataSetServer(tmp,
                              QStringLiteral("SELECT CG.Cod_CIPAGrupo, CD.Qtde_De, CD.Qtde_Ate, CD.Qtde_Efetivos,"
                                             " CD.Qtde_Suplentes, CD.Qtde_Acima, CD.Efetivos_Acima, CD.Suplentes_Acima"
                                             " FROM CIPA_Grupos CG"
                                             " INNER JOIN CIPA_Dimen CD ON CD.ID_CIPAGrupo = CG.ID_CIPAGrupo"
                                             " INNER JOIN CNAE_Classes CC ON CC.ID_CIPAGrupo = CG.ID_CIPAGrupo"
                                             " WHERE CC.Cod_CNAEClasse = :Cod_CNAEClasse ORDER BY CD.Qtde_De"),
                              {{QStringLiteral("Cod_CNAEClasse"), cnae.left(5)}});
        const auto inteiro = [tmp](const char* c) { return tmp->FieldByName(QString::fromLatin1(c))->AsInteger(); };
        for (tmp->First(); !tmp->Eof(); tmp->Next()) {
            grupo = tmp->FieldByName(QStringLiteral("Cod_CIPAGrupo"))->AsString();
            linhas << LinhaCIPA{inteiro("Qtde_De"),        inteiro("Qtde_Ate"),       inteiro("Qtde_Efetivos"),
                                inteiro("Qtde_Suplentes"), inteiro("Efetivos_Acima"), inteiro("Suplentes_Acima")};
        }
    }
    const QuadroCIPA q = fQuadroCIPA(grupo, linhas);
    EdGrupoCIPA->setText(q.grupo);
    for (int i = 0; i < kFaixasCIPA; ++i) {
        TbCIPA->item(i, 1)->setText(QString::number(q.efetivos[i]));
        TbCIPA->item(i, 2)->setText(QString::number(q.suplentes[i]));
    }
}

void TFrmModComercial::pAbreOS()
{
    if (IdParte() <= 0)
        return;
    if (CdsOS->Active() && !CdsOS->params().isEmpty() && CdsOS->params()[1].value.toInt() == IdParte())
        return;
    CdsOS->Close();
    if (CdsOS->params().isEmpty())
        CdsOS->FetchParams();
    CdsOS->params().ParamByName(QStringLiteral("ID_Empresa")).value = idEmpresa();
    CdsOS->params().ParamByName(QStringLiteral("ID_Cliente")).value = IdParte();
    CdsOS->Open();
    for (const char* c : {"Hora_Cad", "Hora_Inicio", "Hora_Conclusao"})
        CdsOS->FieldByName(QString::fromLatin1(c))->SetDisplayFormat(QStringLiteral("hh:nn"));
    CdsOS->FieldByName(QStringLiteral("Concluido"))->SetDisplayFormat(QStringLiteral("##0.00%"));
    pColunasOS(DBGridOS);
}

void TFrmModComercial::BtnIncluirOSClick(bool bIncluir)
{
    pAbreOS();
    if (bIncluir)
        CdsOS->Append();
    std::unique_ptr<FormBase> form = CreateClass(QStringLiteral("TFrmOS"));
    // The service-order form reads the client from the desk (its parent) and
    // edits the row under its DsOS.
    form->setParent(this, form->windowFlags());
    form->findChild<DataSource*>(QStringLiteral("DsOS"))->SetDataSet(CdsOS);
    const auto fim = qScopeGuard([this] {
        if (CdsOS->State() == DataSetState::Insert)
            CdsOS->Cancel();
        pHabBotoes();
    });
    ShowModal(form.get());
}

void TFrmModComercial::pAbreFollowUp()
{
    CdsFollowup->Close();
    if (IdParte() <= 0)
        return;
    Params p;
    p.add(QStringLiteral("ID_Empresa"), FieldType::Integer, idEmpresa());
    p.add(QStringLiteral("ID_Pessoa"), FieldType::Integer, IdParte());
    // "Só Meus Compromissos": the logged user's own appointments only.
    const bool meus = ChkMeusCompromissos->isChecked();
    if (meus)
        p.add(QStringLiteral("ID_Proprietario"), FieldType::Integer,
              DM1->CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger());
    CdsFollowup->SetData(
        TServerMethodsClient(DM1->SQLConn)
            .fRetornaDataSetParams(
                QStringLiteral("SELECT C.ID_Compromisso, C.Dta_Inicio, C.Hora_Inicio, C.Assunto, C.Status,"
                               " TC.Descricao AS Dsc_TipoCompromisso FROM Compromissos C"
                               " INNER JOIN Tipos_Compromisso TC ON TC.ID_TipoCompromisso = C.ID_TipoCompromisso"
                               " WHERE C.ID_Empresa = :ID_Empresa AND C.ID_Pessoa = :ID_Pessoa")
                    + (meus ? QStringLiteral(" AND C.ID_Proprietario = :ID_Proprietario") : QString())
                    + QStringLiteral(" ORDER BY C.Dta_Inicio DESC, C.Hora_Inicio DESC"),
                p)
            .decode());
    const QList<std::pair<const char*, const char*>> titulos = {
        {"Dsc_TipoCompromisso", "Compromisso"}, {"Assunto", "Assunto"}, {"Dta_Inicio", "Data"}, {"Hora_Inicio", "Hora"}};
    for (const auto& [campo, titulo] : titulos) {
        if (Field* c = CdsFollowup->FindField(QString::fromLatin1(campo)))
            c->SetDisplayLabel(QString::fromUtf8(titulo));
    }
    if (Field* hora = CdsFollowup->FindField(QStringLiteral("Hora_Inicio")))
        hora->SetDisplayFormat(QStringLiteral("hh:nn"));
    DBGridFollowUp->SetColumns({QStringLiteral("Dsc_TipoCompromisso"), QStringLiteral("Assunto"),
                                QStringLiteral("Dta_Inicio"), QStringLiteral("Hora_Inicio")});
}

void TFrmModComercial::pPagina(int iPagina)
{
    QWidget* w = PgcComercial->widget(iPagina);
    if (w == TbsFollowUp)
        pAbreFollowUp();
    else if (w == TbsOrcamentos)
        pAbreOrcamentos();
    else if (w == TbsPedidos)
        pAbrePedidos();
    else if (w == TbsSugestoes)
        pSugestoesCNAE();
    else if (w == TbsCNAE && Tag(TbsCNAE) != IdParte()) {
        // The page remembers the party whose table it shows.
        SetTag(TbsCNAE, IdParte());
        pDimensionaCIPA();
    }
    else if (w == TbsOS)
        pAbreOS();
    pHabBotoes();
}

void TFrmModComercial::pHabBotoes()
{
    ClientDataSet* lista = fEstadoModo(Modo()).listaOrcamentos ? CdsPed_Pesquisa : DM1->CdsClientes;
    const int n = lista->Active() ? lista->RecordCount() : 0;
    LbQtdeRegistros->setText(QStringLiteral("%1 Registro(s)").arg(n));
    BtnEditar->setEnabled(n > 0);
    BtnExcluir->setEnabled(n > 0);
    BtnIncluirOrc->setEnabled(IdParte() > 0);
    const bool orcamentos = BtnIncluirOrc->isEnabled() && CdsOrcamentos->Active() && !CdsOrcamentos->IsEmpty();
    BtnEditarOrc->setEnabled(orcamentos);
    BtnExcluirOrc->setEnabled(orcamentos);
    BtnIncluirOS->setEnabled(IdParte() > 0);
    const bool ordens = BtnIncluirOS->isEnabled() && CdsOS->Active() && !CdsOS->IsEmpty();
    BtnEditarOS->setEnabled(ordens);
    BtnExcluirOS->setEnabled(ordens);
    BtnIncluirFu->setEnabled(IdParte() > 0);
    const bool compromissos = BtnIncluirFu->isEnabled() && CdsFollowup->Active() && !CdsFollowup->IsEmpty();
    BtnEditarFu->setEnabled(compromissos);
    BtnExcluirFu->setEnabled(compromissos);
}

void TFrmModComercial::BtnIncluirFuClick(bool bIncluir, bool bExcluir)
{
    const int id = bIncluir ? -1 : CdsFollowup->FieldByName(QStringLiteral("ID_Compromisso"))->AsInteger();
    if (bExcluir) {
        if (fExcluiCompromisso(id))
            CdsFollowup->Delete();
    } else {
        int gravado = 0;
        if (fAbreCompromisso(id, gravado, EdNome_Cliente->text(), QString(), IdParte(), 1) == mrOk && bIncluir) {
            pAbreFollowUp();
            CdsFollowup->Locate(QStringLiteral("ID_Compromisso"), gravado);
        }
    }
    pHabBotoes();
}

void TFrmModComercial::BtnIncluirClick(QPushButton* Sender)
{
    ClientDataSet* pessoas = DM1->CdsClientes;
    if (Sender == BtnExcluir) {
        if (!Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")))
            Abort();
        pManutencaoModulo(kModuloClientes, acExcluir);
        return;
    }
    if (Sender == BtnIncluir) {
        // A new prospect: the dispatcher's pre-check and the prospect register.
        pManutencaoModulo(kModuloProspects, acIncluir);
    } else if (pessoas->Active() && !pessoas->IsEmpty()) {
        const bool cliente = pessoas->FieldByName(QStringLiteral("Cliente"))->AsInteger() == 1;
        if (cliente)
            pManutencaoModulo(kModuloClientes, acEditar);
        else
            // The prospect register edits the module's own row of the person
            // the list shows.
            pAbreCadastro(DM1->CdsProspects, kModuloProspects, pessoas->FieldByName(QStringLiteral("ID_Pessoa"))->Value(),
                          QStringLiteral("ID_Pessoa"), true);
    }
    // What the form saved shows in the list and in the party's detail.
    if (pessoas->Active())
        pReabreDataSet(pessoas);
    if (IdParte() > 0)
        pDetalhaCliente();
    SetTag(TbsCNAE, 0);
    CdsPesq_ProdutosCNAE->Close();
    pHabBotoes();
}

void TFrmModComercial::BtnIncluirOrcClick(bool bIncluir)
{
    pAbreOrcamentos();
    if (bIncluir)
        CdsOrcamentos->Append();
    pAbreFormPedido(CdsOrcamentos);
    pHabBotoes();
}

void TFrmModComercial::pAbreFormPedido(ClientDataSet* Cds)
{
    std::unique_ptr<FormBase> form = CreateClass(QStringLiteral("TFrmPedidos"));
    // The quote form reads the party from the desk (its parent) and edits
    // the row under its DsPedidos: a quote of CdsOrcamentos or an order of
    // CdsPedidos.
    form->setParent(this, form->windowFlags());
    form->findChild<DataSource*>(QStringLiteral("DsPedidos"))->SetDataSet(Cds);
    const auto fim = qScopeGuard([this, Cds] {
        if (Cds->State() == DataSetState::Insert)
            Cds->Cancel();
        SetHint(LbModComercial, QString());
    });
    const int cliente = Tag(LbContato_Nro_Docto);
    const int resultado = ShowModal(form.get());
    // An approved quote became an order, whichever list opened it: the
    // quote and order pages are read again.
    if (Cds == CdsOrcamentos && CdsOrcamentos->Active() && !CdsOrcamentos->IsEmpty()
        && CdsOrcamentos->State() == DataSetState::Browse
        && CdsOrcamentos->FieldByName(QStringLiteral("Status"))->AsInteger() > 0) {
        pReabreDataSet(CdsOrcamentos);
        if (CdsPedidos->Active())
            pReabreDataSet(CdsPedidos);
    }
    if (resultado == mrOk && cliente == 0 && Tag(LbContato_Nro_Docto) == 1) {
        // The prospect became a client: the lists that show it are read again.
        if (Modo() == mcPessoas && DM1->CdsClientes->Active())
            pReabreDataSet(DM1->CdsClientes);
        else if (fEstadoModo(Modo()).listaOrcamentos && CdsPed_Pesquisa->Active() && !CdsPed_Pesquisa->IsEmpty())
            CdsPed_Pesquisa->Delete();
    }
}

} // namespace vemo

#include "moc_UModComercial.cpp"
