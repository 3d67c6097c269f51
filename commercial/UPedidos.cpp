#include "UPedidos.h"

#include "UPed_Itens.h"
#include "UPedidosCampos.h"
#include "UPedidosRegras.h"

#include "core/UCaminhoCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPacotes.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"
#include "core/rules/UPedidos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/data/Format.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

namespace {

using orders::atribui;
using orders::inteiro;
using orders::valor;
using orders::doAbridor;
using orders::GradeCampos;
using orders::lista;
using orders::pColunasGrade;
using orders::pFechaDescartando;
using orders::listaContatos;
using orders::listaLocais;
using orders::semeia;


const QString kSomenteLeitura = QStringLiteral(
    "Não é possível efetuar esta operação. Para mais informações, consulte o Supervisor Vemo® ou o Suporte Técnico.");


} // namespace

TFrmPedidos::TFrmPedidos(QWidget* parent)
    : TFrmLinhaCadastro("FrmPedidos", QStringLiteral("Vemo® q5 - Orçamentos"), parent)
{
    DsLinha->setObjectName(QStringLiteral("DsPedidos"));
    QGridLayout* g = GradeDados;

    // The title, the number and the running total.
    auto* topo = new QHBoxLayout;
    LbModulo = MakeLabel(PanelDados, "LbModulo", QStringLiteral("Orçamento"));
    QFont f = LbModulo->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    LbModulo->setFont(f);
    LbID = MakeLabel(PanelDados, "LbID", QString());
    LbID->setFont(f);
    LbVlr_Total = MakeLabel(PanelDados, "LbVlr_Total", orders::fMoeda(0));
    LbVlr_Total->setFont(f);
    topo->addWidget(LbModulo);
    topo->addSpacing(12);
    topo->addWidget(LbID);
    topo->addStretch(1);
    topo->addWidget(MakeLabel(PanelDados, "LbTotal", QStringLiteral("Total:")));
    topo->addWidget(LbVlr_Total);
    g->addLayout(topo, 0, 0, 1, 6);

    const GradeCampos grade{PanelDados, g};
    auto edit = [&](const char* nome, const char* campo) {
        auto* e = MakeNamed<DBEdit>(PanelDados, nome);
        e->setDataSource(DsLinha);
        e->setDataField(QString::fromLatin1(campo));
        return e;
    };
    auto indice = [&](const char* nome, const char* campo, const QStringList& itens) {
        auto* c = MakeNamed<DBIndexComboBox>(PanelDados, nome);
        c->addItems(itens);
        c->setDataSource(DsLinha);
        c->setDataField(QString::fromLatin1(campo));
        return c;
    };

    // The party.
    LbCliente = grade.rotulo("LbCliente", QStringLiteral("Cliente"), 0, 0, 3);
    EdNome_Cliente = grade.somenteLeitura("EdNome_Cliente");
    grade.poe(EdNome_Cliente, 0, 0, 3);
    EdNro_Docto_Cliente =
        grade.campoLeitura("LbNro_Docto", QStringLiteral("Nº Documento"), "EdNro_Docto_Cliente", 0, 3);
    EdFone_Cliente = grade.campoLeitura("LbFone", QStringLiteral("Fone"), "EdFone_Cliente", 0, 4);
    grade.rotulo("LbValidade", QStringLiteral("Validade"), 0, 5);
    DBEdValidade = edit("DBEdValidade", "Validade");
    grade.poe(DBEdValidade, 0, 5);

    // Site, contact and seller.
    grade.rotulo("LbLocal", QStringLiteral("Local da Prestação do Serviço"), 1, 0, 2);
    CmbLocal = listaLocais(PanelDados, DsLinha, EdNome_Cliente);
    grade.poe(CmbLocal, 1, 0, 2);
    grade.rotulo("LbTipo_Contato", QStringLiteral("Contato"), 1, 2);
    CmbTipo_Contato = indice("CmbTipo_Contato", "Tipo_Contato", {QStringLiteral("Cadastro"), QStringLiteral("Manual")});
    grade.poe(CmbTipo_Contato, 1, 2);
    grade.rotulo("LbContato", QStringLiteral("Nome do Contato"), 1, 3);
    CmbContato = listaContatos(PanelDados, DsLinha);
    grade.poe(CmbContato, 1, 3);
    DBEdNome_Contato = edit("DBEdNome_Contato", "Nome_Contato");
    grade.poe(DBEdNome_Contato, 1, 3);
    grade.rotulo("LbVendedor", QStringLiteral("Vendedor"), 1, 4, 2);
    CmbVendedor = lista(PanelDados, "CmbVendedor", DsLinha, "ID_Vendedor", "Nome_Vendedor", [](ClientDataSet* l) {
        pRetornaDataSetServer(l, QStringLiteral("SELECT U.ID_Pessoa AS ID_Vendedor, U.Nome AS Nome_Vendedor"
                                                " FROM Pessoas U INNER JOIN Usu_Cfg CFG ON U.ID_Pessoa = CFG.ID_Usuario"
                                                " INNER JOIN Usu_Ad UA ON U.ID_Pessoa = UA.ID_Usuario"
                                                " WHERE UA.Vendedor = 0 ORDER BY Nome_Vendedor"));
    });
    grade.poe(CmbVendedor, 1, 4, 2);

    // Price table, payment, medium, probability.
    grade.rotulo("LbTab_Preco", QStringLiteral("Tabela de Preço"), 2, 0, 2);
    CmbTab_Preco = lista(PanelDados, "CmbTab_Preco", DsLinha, "ID_TabPreco", "Dsc_TabPreco", [](ClientDataSet* l) {
        pRetornaDataSetServer(l, QStringLiteral("SELECT ID_TabPreco, Descricao AS Dsc_TabPreco FROM Tab_Precos"
                                                " WHERE ID_TabPreco NOT IN (2, 3) AND Status = 0 ORDER BY Dsc_TabPreco"));
    });
    grade.poe(CmbTab_Preco, 2, 0, 2);
    grade.rotulo("LbCond_Pgto", QStringLiteral("Condição de Pagamento"), 2, 2);
    CmbCond_Pgto = lista(PanelDados, "CmbCond_Pgto", DsLinha, "ID_CondPgto", "Dsc_CondPgto", [](ClientDataSet* l) {
        pRetornaDataSetServer(l, QStringLiteral("SELECT ID_CondPgto, Descricao AS Dsc_CondPgto FROM Cond_Pgto"
                                                " WHERE Status = 0 ORDER BY Dsc_CondPgto"));
    });
    grade.poe(CmbCond_Pgto, 2, 2);
    grade.rotulo("LbMidia", QStringLiteral("Mídia"), 2, 3);
    CmbMidia = lista(PanelDados, "CmbMidia", DsLinha, "ID_Midia", "Dsc_Midia", [](ClientDataSet* l) {
        pRetornaDataSetServer(l, QStringLiteral("SELECT ID_Midia, Descricao AS Dsc_Midia FROM Midias WHERE Status = 0"
                                                " ORDER BY Dsc_Midia"));
    });
    grade.poe(CmbMidia, 2, 3);
    grade.rotulo("LbProbabilidade", QStringLiteral("Probabilidade (%)"), 2, 4);
    DBEdProbabilidade = edit("DBEdProbabilidade", "Probabilidade");
    grade.poe(DBEdProbabilidade, 2, 4);
    grade.rotulo("LbNro_PedCliente", QStringLiteral("Nº Pedido do Cliente"), 2, 5);
    DBEdNro_PedCliente = edit("DBEdNro_PedCliente", "Nro_PedCliente");
    grade.poe(DBEdNro_PedCliente, 2, 5);

    // Approval and invoicing.
    LbDta_Aprovacao = grade.rotulo("LbDta_Aprovacao", QStringLiteral("Data da Aprovação"), 3, 0);
    DtpDta_Aprovacao = MakeNamed<DBDataPicker>(PanelDados, "DtpDta_Aprovacao");
    DtpDta_Aprovacao->setDataSource(DsLinha);
    DtpDta_Aprovacao->setDataField(QStringLiteral("Dta_Aprovacao"));
    grade.poe(DtpDta_Aprovacao, 3, 0);
    grade.rotulo("LbTipo_Fatura", QStringLiteral("Tipo de Faturamento"), 3, 1, 2);
    CmbTipo_Fatura = indice("CmbTipo_Fatura", "Tipo_Fatura",
                            {QStringLiteral("Recibo"), QStringLiteral("Única Nota"), QStringLiteral("Nota por Parcela"),
                             QStringLiteral("Código de Serviço")});
    grade.poe(CmbTipo_Fatura, 3, 1, 2);
    EdFatura = grade.campoLeitura("LbFatura", QStringLiteral("Fatura"), "EdFatura", 3, 3);
    EdDta_Fatura = grade.campoLeitura("LbDta_Fatura", QStringLiteral("Data da Fatura"), "EdDta_Fatura", 3, 4);

    GbTipo_Pedido = MakeNamed<QGroupBox>(PanelDados, "GbTipo_Pedido");
    GbTipo_Pedido->setTitle(QStringLiteral("Tipo do Pedido"));
    auto* tp = new QHBoxLayout(GbTipo_Pedido);
    const std::pair<const char*, const char*> tipos[] = {
        {"Base do Contrato*", "Pedido base para geração do contrato comercial. Não gera cobrança"},
        {"Cobrança Contrato", "Pedido gerado pela cobrança do contrato"},
        {"Pedido de Venda", "Pedido de venda esporádico"},
        {"Vinculado ao Contrato", "Vincular o faturamento deste pedido à cobrança do contrato"}};
    for (int i = 0; i < 4; ++i) {
        RbTipo_Pedido[i] = new QRadioButton(QString::fromUtf8(tipos[i].first), GbTipo_Pedido);
        RbTipo_Pedido[i]->setObjectName(QStringLiteral("RbTipo_Pedido%1").arg(i));
        RbTipo_Pedido[i]->setToolTip(QString::fromUtf8(tipos[i].second));
        tp->addWidget(RbTipo_Pedido[i]);
        connect(RbTipo_Pedido[i], &QRadioButton::clicked, this, [this, i] {
            Guard([this, i] {
                if (inteiro(Pedido(), "Tipo_Pedido", -1) == i)
                    return;
                if (!Pedido()->IsEditing())
                    Pedido()->Edit();
                Pedido()->FieldByName(QStringLiteral("Tipo_Pedido"))->SetAsInteger(i);
            });
        });
    }
    g->addWidget(GbTipo_Pedido, 9, 0, 1, 6);

    // Items, observations, complements.
    PgcPedidos = MakeNamed<QTabWidget>(PanelDados, "PgcPedidos");
    TbsItens = MakeNamed<QWidget>(PgcPedidos, "TbsItens");
    TbsObservacoes = MakeNamed<QWidget>(PgcPedidos, "TbsObservacoes");
    TbsComplementos = MakeNamed<QWidget>(PgcPedidos, "TbsComplementos");
    PgcPedidos->addTab(TbsItens, QStringLiteral("Itens"));
    PgcPedidos->addTab(TbsObservacoes, QStringLiteral("Observações"));
    PgcPedidos->addTab(TbsComplementos, QStringLiteral("Complementos"));
    g->addWidget(PgcPedidos, 10, 0, 1, 6);
    g->setRowStretch(10, 1);
    for (int c = 0; c < 6; ++c)
        g->setColumnStretch(c, 1);

    CdsPed_Itens = orders::fConjuntoItens(this, "CdsPed_Itens", "DspPed_Itens", false);
    CdsPed_Itens->BeforeInsert = [this](ClientDataSet& ds) { pGuardaItem(ds, false); };
    CdsPed_Itens->BeforeEdit = [this](ClientDataSet& ds) { pGuardaItem(ds, false); };
    CdsPed_Itens->BeforeDelete = [this](ClientDataSet& ds) { pGuardaItem(ds, true); };
    // Items changed from the order invoicing say so: the seller's discount
    // limits do not bind them.
    CdsPed_Itens->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) {
        ownerData = orders::fComandoItens(AbertoPeloFaturamento(), QString());
    };
    DsPed_Itens = new DataSource(CdsPed_Itens, this);

    auto* gi = new QGridLayout(TbsItens);
    DBGridItens = MakeNamed<DBGrid>(TbsItens, "DBGridItens");
    DBGridItens->SetReadOnly(true);
    DBGridItens->SetMultiSelect(true);
    DBGridItens->setDataSource(DsPed_Itens);
    pCtrlASelecionaTodos(DBGridItens);
    // Below list price in red, above it in green.
    DBGridItens->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        if (papel != Qt::ForegroundRole || !CdsPed_Itens->Active())
            return {};
        const Field* l = CdsPed_Itens->FindField(QStringLiteral("Lucratividade"));
        const int lucro = l ? CdsPed_Itens->valueAt(linha, l->Index()).toInt() : 0;
        if (lucro == 1)
            return QColor(Qt::red);
        if (lucro == 2)
            return QColor(0, 128, 0);
        return {};
    });
    gi->addWidget(DBGridItens, 0, 0, 1, 4);
    BtnIncluir = MakeButton(TbsItens, "BtnIncluir", QStringLiteral("&Incluir"));
    BtnEditar = MakeButton(TbsItens, "BtnEditar", QStringLiteral("&Editar"));
    BtnExcluir = MakeButton(TbsItens, "BtnExcluir", QStringLiteral("E&xcluir"));
    gi->addWidget(BtnIncluir, 1, 1);
    gi->addWidget(BtnEditar, 1, 2);
    gi->addWidget(BtnExcluir, 1, 3);
    gi->setColumnStretch(0, 1);

    auto obs = [this](const char* nome, const char* provedor) {
        auto* c = new ClientDataSet(this);
        c->setObjectName(QString::fromLatin1(nome));
        c->SetProviderName(QString::fromLatin1(provedor));
        c->SetRemoteServer(DM1->DMComercial);
        c->OnNewRecord = [this](ClientDataSet& d) {
            atribui(&d, "ID_Empresa", IdEmpresa());
            atribui(&d, "ID_Pedido", IdPedido());
        };
        c->BeforeInsert = [this](ClientDataSet& d) { pGuardaItem(d, false); };
        c->BeforeEdit = [this](ClientDataSet& d) { pGuardaItem(d, false); };
        return c;
    };
    CdsPed_Obs = obs("CdsPed_Obs", "DpsPed_Obs");
    CdsNF_Obs = obs("CdsNF_Obs", "DspNF_Obs");
    auto* go = new QVBoxLayout(TbsObservacoes);
    go->addWidget(MakeLabel(TbsObservacoes, "LbPed_Obs", QStringLiteral("Observação Comercial")));
    DBMemoPed_Obs = MakeNamed<DBMemo>(TbsObservacoes, "DBMemoPed_Obs");
    DBMemoPed_Obs->setDataSource(new DataSource(CdsPed_Obs, this));
    DBMemoPed_Obs->setDataField(QStringLiteral("Obs"));
    go->addWidget(DBMemoPed_Obs, 1);
    go->addWidget(MakeLabel(TbsObservacoes, "LbNF_Obs", QStringLiteral("Observação da Nota Fiscal")));
    DBMemoNF_Obs = MakeNamed<DBMemo>(TbsObservacoes, "DBMemoNF_Obs");
    DBMemoNF_Obs->setDataSource(new DataSource(CdsNF_Obs, this));
    DBMemoNF_Obs->setDataField(QStringLiteral("Obs"));
    go->addWidget(DBMemoNF_Obs, 1);

    auto* gc = new QGridLayout(TbsComplementos);
    gc->addWidget(MakeLabel(TbsComplementos, "LbMot_CancPed", QStringLiteral("Motivo do Cancelamento")), 0, 0);
    CmbMot_CancPed = lista(TbsComplementos, "CmbMot_CancPed", DsLinha, "ID_MotCancPed", "Dsc_MotCancPed",
                           [](ClientDataSet* l) {
                               pRetornaDataSetServer(l, QStringLiteral("SELECT ID_MotCancPed, Descricao AS Dsc_MotCancPed"
                                                                       " FROM Mot_CancPed WHERE Status = 0"
                                                                       " ORDER BY Dsc_MotCancPed"));
                           });
    gc->addWidget(CmbMot_CancPed, 1, 0);
    gc->addWidget(MakeLabel(TbsComplementos, "LbDta_Canc", QStringLiteral("Data do Cancelamento")), 0, 1);
    EdDta_Canc = MakeNamed<QLineEdit>(TbsComplementos, "EdDta_Canc");
    EdDta_Canc->setReadOnly(true);
    pHabEdit(EdDta_Canc, false);
    gc->addWidget(EdDta_Canc, 1, 1);
    gc->setColumnStretch(2, 1);
    gc->setRowStretch(2, 1);

    // The record's own actions, on the left of the bottom panel.
    BtnAprovar_Canc = MakeButton(Painel.Panel, "BtnAprovar_Canc", QStringLiteral("Aprovar Orçamento"));
    BtnImprimir = MakeButton(Painel.Panel, "BtnImprimir", QStringLiteral("Imprimir"));
    BtnEmail = MakeButton(Painel.Panel, "BtnEmail", QStringLiteral("Enviar por E-mail"));
    if (auto* l = qobject_cast<QBoxLayout*>(Painel.Panel->layout())) {
        l->insertWidget(0, BtnEmail);
        l->insertWidget(0, BtnImprimir);
        l->insertWidget(0, BtnAprovar_Canc);
    }

    ConnectGuarded(BtnIncluir, &QPushButton::clicked, this, [this] { BtnIncluirClick(); });
    ConnectGuarded(BtnEditar, &QPushButton::clicked, this, [this] { BtnEditarClick(); });
    ConnectGuarded(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(DBGridItens, &QAbstractItemView::doubleClicked, this, [this] {
        Guard([this] {
            if (BtnEditar->isEnabled())
                BtnEditarClick();
        });
    });
    ConnectGuarded(BtnAprovar_Canc, &QPushButton::clicked, this, [this] { BtnAprovar_CancClick(); });
    ConnectGuarded(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(false); });
    ConnectGuarded(BtnEmail, &QPushButton::clicked, this, [this] { BtnImprimirClick(true); });
    connect(CmbTipo_Contato, &QComboBox::activated, this, [this](int) {
        const bool manual = inteiro(Pedido(), "Tipo_Contato") == 1;
        CmbContato->setVisible(!manual);
        DBEdNome_Contato->setVisible(manual);
    });
    connect(DBEdProbabilidade, &QLineEdit::editingFinished, this, [this] {
        Guard([this] {
            if (Pedido()->IsEditing() && valor(Pedido(), "Probabilidade") > 100)
                Pedido()->FieldByName(QStringLiteral("Probabilidade"))->SetAsFloat(100);
        });
    });
    connect(PgcPedidos, &QTabWidget::currentChanged, this, [this](int) { Guard([this] { pAbreObservacoes(); }); });

    CdsVendedor_Cfg = new ClientDataSet(this);
    CdsVendedor_Cfg->setObjectName(QStringLiteral("CdsVendedor_Cfg"));
    resize(1180, kMaxFormHeight);
}

qint16 TFrmPedidos::ModuloPedido() const
{
    return Pedido() ? qint16(Pedido()->Tag()) : 0;
}

bool TFrmPedidos::SomenteLeitura() const
{
    return Tag(LbModulo) == 1;
}

bool TFrmPedidos::AbertoPeloFaturamento() const
{
    return Tag(LbID) == 1;
}

int TFrmPedidos::IdEmpresa() const
{
    return inteiro(Pedido(), "ID_Empresa", DM1->CdsEmpConn->FieldByName(QStringLiteral("ID_Empresa"))->AsInteger());
}

int TFrmPedidos::IdPedido() const
{
    return inteiro(Pedido(), "ID_Pedido");
}

void TFrmPedidos::FormShow()
{
    CursorEspera espera;
    ClientDataSet* ds = Pedido();
    if (!AbertoPeloFaturamento()) {
        if (auto* e = qobject_cast<QLineEdit*>(doAbridor(this, "EdNome_Cliente")))
            EdNome_Cliente->setText(e->text());
        if (QWidget* l = doAbridor(this, "LbContato_Nro_Docto")) {
            EdNro_Docto_Cliente->setText(Hint(l));
            SetTag(LbCliente, Tag(l));
        }
        if (auto* e = qobject_cast<MaskEdit*>(doAbridor(this, "EdFone_Cliente")))
            EdFone_Cliente->setText(e->EditText());
        if (QWidget* l = doAbridor(this, "LbEmpresa"))
            SetHint(LbID, Hint(l));
    }
    if (Hint(LbID).isEmpty())
        SetHint(LbID, fDtaDBServer().date().toString(QStringLiteral("dd/MM/yyyy")));
    if (ds->IsEditing()) {
        pNovoPedido();
    } else {
        SetTag(this, 1);
        pMostraAuditoria(ds, Painel.EdUsu_Cad, Painel.EdDta_Cad);
    }
    pMostraRegistro();
}

void TFrmPedidos::pNovoPedido()
{
    ClientDataSet* ds = Pedido();
    const ClientDataSet* usu = DM1->CdsUsuConn;
    const ClientDataSet* emp = DM1->CdsEmpConn;
    atribui(ds, "ID_Empresa", inteiro(emp, "ID_Empresa"));
    if (QWidget* l = doAbridor(this, "LbEmProspeccao"))
        atribui(ds, "ID_Cliente", Tag(l));
    atribui(ds, "ID_Local", 0);
    atribui(ds, "Validade", inteiro(DM1->CdsCfgConn, "Cml_ValProposta"));
    if (inteiro(usu, "Vendedor", 1) == 0)
        atribui(ds, "ID_Vendedor", inteiro(usu, "ID_Usuario"));
    const QWidget* tab = doAbridor(this, "LbTab_Preco");
    atribui(ds, "ID_TabPreco", tab && Tag(tab) > 0 ? Tag(tab) : 1);
    for (const char* c : {"Probabilidade", "Vlr_Total", "Vlr_TotalCalc", "Tipo_Contato", "Local_Fatura", "Situacao",
                          "Orig_Registro", "Status"})
        atribui(ds, c, 0);
    atribui(ds, "Tipo_Pedido", 2);
    atribui(ds, "Tipo_Fatura", inteiro(emp, "Tipo_NF") == 1 ? 3 : 1);
    atribui(ds, "ID_Usu_Cad", fIDUsuarioLogado());
    SetCaption(Caption() + fSufixoNovoRegistro());
}

void TFrmPedidos::pMostraRegistro()
{
    ClientDataSet* ds = Pedido();
    const int status = inteiro(ds, "Status");
    const int situacao = inteiro(ds, "Situacao");
    bool recusado = false;
    if (Gravado()) {
        const bool direito = fPermissao(3, ModuloPedido(), 0, nivModulo, opAlterar, false, false);
        SetTag(LbModulo,
               orders::fSomenteLeitura(situacao, status, inteiro(ds, "Tipo_Fatura"), direito, inteiro(ds, "ID_Vendedor"),
                                       fIDUsuarioLogado(), inteiro(DM1->CdsUsuConn, "Tipo_Usuario"),
                                       inteiro(DM1->CdsEmpConn, "ID_GerenteCml"))
                   ? 1
                   : 0);
        if (status >= 1) {
            BtnAprovar_Canc->setText(QStringLiteral("Cancelar Pedido"));
            SetCaption(QStringLiteral("Vemo® q5 - Pedidos"));
            LbModulo->setText(QStringLiteral("Pedido"));
            const QString fatura = inteiro(ds, "ID_Fatura") > 0
                ? (inteiro(ds, "Parc_Faturada") > 0 ? QStringLiteral("%1 - %2/%3")
                                                          .arg(inteiro(ds, "ID_Fatura"))
                                                          .arg(inteiro(ds, "Parc_Faturada"))
                                                          .arg(inteiro(ds, "Parcelas"))
                                                    : QString::number(inteiro(ds, "ID_Fatura")))
                : QString();
            EdFatura->setText(fatura);
            const Field* df = ds->FindField(QStringLiteral("Dta_Fatura"));
            EdDta_Fatura->setText(df && !df->IsNull() ? df->Value().toDate().toString(QStringLiteral("dd/MM/yyyy")) : QString());
            const Field* dc = ds->FindField(QStringLiteral("Dta_Canc"));
            EdDta_Canc->setText(situacao == 1 && dc && !dc->IsNull()
                                    ? dc->Value().toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                    : QString());
        }
        recusado = SomenteLeitura()
            || !fPermissao(3, ModuloPedido(), 1, nivRecurso, opAcesso, false, false);
    }
    SetTag(BtnAprovar_Canc, recusado ? 1 : 0);
    BtnAprovar_Canc->setEnabled(situacao == 0 && !SomenteLeitura() && !recusado && !AbertoPeloFaturamento());
    CmbMot_CancPed->setEnabled(BtnAprovar_Canc->isEnabled() && status >= 1);
    LbID->setText(IdPedido() > 0 ? QStringLiteral("nº %1").arg(IdPedido(), 7, 10, QLatin1Char('0')) : QString());
    LbVlr_Total->setText(orders::fMoeda(valor(ds, "Vlr_TotalCalc")));
    const bool manual = inteiro(ds, "Tipo_Contato") == 1;
    CmbContato->setVisible(!manual);
    DBEdNome_Contato->setVisible(manual);
    for (int i = 0; i < 4; ++i)
        RbTipo_Pedido[i]->setChecked(inteiro(ds, "Tipo_Pedido", 2) == i);
    pHabCabecalho();
    pDetalhes();
    pAbreItens();
}

void TFrmPedidos::pHabCabecalho()
{
    ClientDataSet* ds = Pedido();
    const bool livre = !(inteiro(ds, "Status") > 1 || SomenteLeitura());
    for (QWidget* w : std::initializer_list<QWidget*>{CmbLocal, CmbContato, CmbTipo_Contato, CmbVendedor, CmbCond_Pgto,
                                                       CmbMidia, DtpDta_Aprovacao, CmbTipo_Fatura})
        w->setEnabled(livre);
    for (DBEdit* e : {DBEdNome_Contato, DBEdValidade, DBEdProbabilidade, DBEdNro_PedCliente})
        pHabDBEdit(e, livre);
    pHabDBMemo(DBMemoPed_Obs, livre);
    pHabDBMemo(DBMemoNF_Obs, livre && inteiro(ds, "Status") == 1);
    DsLinha->SetAutoEdit(!SomenteLeitura());
    const bool tipos = !SomenteLeitura() && inteiro(ds, "Status") <= 1 && !AbertoPeloFaturamento()
        && inteiro(ds, "Orig_Registro") == 0;
    for (int i : {0, 2, 3})
        RbTipo_Pedido[i]->setEnabled(tipos);
    RbTipo_Pedido[1]->setEnabled(tipos
                                 && fPermissao(1, qint16(DM1->CdsClientes->Tag() > 0 ? DM1->CdsClientes->Tag() : 24), 2,
                                               nivRecurso, opAlterar, false, false));
}

void TFrmPedidos::pDetalhes()
{
    ClientDataSet* ds = Pedido();
    if (!Gravado()) {
        semeia(CmbLocal, 0, EdNome_Cliente->text());
        semeia(CmbContato, QVariant(), QString());
        const QWidget* dsc = doAbridor(this, "EdDsc_TabPreco");
        const QString tabela = qobject_cast<const QLineEdit*>(dsc) ? static_cast<const QLineEdit*>(dsc)->text() : QString();
        semeia(CmbTab_Preco, inteiro(ds, "ID_TabPreco"), tabela.isEmpty() ? QStringLiteral("Tabela base") : tabela);
        const int vendedor = inteiro(ds, "ID_Vendedor");
        semeia(CmbVendedor, vendedor > 0 ? QVariant(vendedor) : QVariant(),
               DM1->CdsUsuConn->FieldByName(QStringLiteral("Nome"))->AsString());
        for (DBLookupComboBox* c : {CmbCond_Pgto, CmbMidia, CmbMot_CancPed})
            semeia(c, QVariant(), QString());
        return;
    }
    ClientDataSet d;
    pRetornaDataSetServer(
        &d,
        QStringLiteral(
            "SELECT Cont.Nome AS Nome_Contato, Vend.Nome AS Nome_Vendedor, TP.Descricao AS Dsc_TabPreco,"
            " CP.Descricao AS Dsc_CondPgto, M.Descricao AS Dsc_Midia, MCP.Descricao AS Dsc_MotCancPed,"
            " COALESCE(CLS.Descricao, CAST(:Nome AS varchar(100))) AS Nome_Local FROM Pedidos Ped"
            " LEFT JOIN Cli_Lotacoes CLS ON Ped.ID_Local <> 0 AND CLS.ID_Lotacao = Ped.ID_Local"
            " LEFT JOIN Pessoas Cont ON Cont.ID_Pessoa = Ped.ID_Contato"
            " LEFT JOIN Pessoas Vend ON Vend.ID_Pessoa = Ped.ID_Vendedor"
            " LEFT JOIN Tab_Precos TP ON TP.ID_TabPreco = Ped.ID_TabPreco"
            " LEFT JOIN Midias M ON M.ID_Midia = Ped.ID_Midia"
            " LEFT JOIN Cond_Pgto CP ON CP.ID_CondPgto = Ped.ID_CondPgto"
            " LEFT JOIN Mot_CancPed MCP ON MCP.ID_MotCancPed = Ped.ID_MotCancPed"
            " WHERE Ped.ID_Empresa = :ID_Empresa AND Ped.ID_Pedido = :ID_Pedido"),
        {{QStringLiteral("Nome"), EdNome_Cliente->text()},
         {QStringLiteral("ID_Empresa"), IdEmpresa()},
         {QStringLiteral("ID_Pedido"), IdPedido()}});
    auto nome = [&](const char* c) { return d.IsEmpty() ? QString() : d.FieldByName(QString::fromLatin1(c))->AsString(); };
    auto id = [&](const char* c) {
        const Field* f = ds->FindField(QString::fromLatin1(c));
        return f && !f->IsNull() ? f->Value() : QVariant();
    };
    semeia(CmbLocal, id("ID_Local"), nome("Nome_Local"));
    semeia(CmbContato, id("ID_Contato"), nome("Nome_Contato"));
    semeia(CmbVendedor, id("ID_Vendedor"), nome("Nome_Vendedor"));
    semeia(CmbTab_Preco, id("ID_TabPreco"), nome("Dsc_TabPreco"));
    semeia(CmbCond_Pgto, id("ID_CondPgto"), nome("Dsc_CondPgto"));
    semeia(CmbMidia, id("ID_Midia"), nome("Dsc_Midia"));
    semeia(CmbMot_CancPed, id("ID_MotCancPed"), nome("Dsc_MotCancPed"));
}

void TFrmPedidos::pAbreItens()
{
    CdsPed_Itens->Close();
    if (CdsPed_Itens->params().isEmpty())
        CdsPed_Itens->FetchParams();
    const bool numero = IdPedido() > 0;
    CdsPed_Itens->params().ParamByName(QStringLiteral("ID_Empresa")).value = numero ? IdEmpresa() : -1;
    CdsPed_Itens->params().ParamByName(QStringLiteral("ID_Pedido")).value = numero ? IdPedido() : -1;
    CdsPed_Itens->Open();
    const QList<std::pair<const char*, QString>> colunas = {
        {"DscProduto", QStringLiteral("Produto / Serviço")}, {"Qtde", QStringLiteral("Qtde")},
        {"Vlr_Venda", QStringLiteral("Vlr. Tabela")},        {"Vlr_Unitario", QStringLiteral("Vlr. Unitário")},
        {"Vlr_DescontoCalc", QStringLiteral("Desconto")},   {"Pct_DescontoCalc", QStringLiteral("% Desconto")},
        {"Vlr_SubTotal", QStringLiteral("Subtotal")}};
    for (const char* c : {"Vlr_Venda", "Vlr_Unitario", "Vlr_SubTotal"})
        CdsPed_Itens->FieldByName(QString::fromLatin1(c))->SetDisplayFormat(QStringLiteral("#,##0.00"));
    pColunasGrade(DBGridItens, colunas);
    pHabBotoesItens();
}

void TFrmPedidos::pAbreObservacoes()
{
    if (PgcPedidos->currentWidget() != TbsObservacoes)
        return;
    const bool numero = IdPedido() > 0;
    for (ClientDataSet* c : {CdsPed_Obs, CdsNF_Obs}) {
        if (c->Active())
            continue;
        if (c->params().isEmpty())
            c->FetchParams();
        c->params().ParamByName(QStringLiteral("ID_Empresa")).value = numero ? IdEmpresa() : -1;
        c->params().ParamByName(QStringLiteral("ID_Pedido")).value = numero ? IdPedido() : -1;
        c->Open();
    }
}

void TFrmPedidos::pHabBotoesItens()
{
    const bool itens = CdsPed_Itens->Active() && !CdsPed_Itens->IsEmpty();
    BtnIncluir->setEnabled(!SomenteLeitura() && inteiro(Pedido(), "Status") <= 1);
    BtnEditar->setEnabled(itens);
    BtnExcluir->setEnabled(BtnIncluir->isEnabled() && itens);
    CmbTab_Preco->setEnabled(BtnIncluir->isEnabled() && !itens);
}

void TFrmPedidos::pGuardaItem(ClientDataSet&, bool)
{
    if (!Gravado())
        return;
    if (SomenteLeitura())
        MsgBoxAbort(kSomenteLeitura);
    fPermissao(3, ModuloPedido(), 0, nivModulo, opAlterar, true, true);
}

// --- Saving ---------------------------------------------------------------------------------------

void TFrmPedidos::pValidaLinha()
{
    ClientDataSet* ds = Pedido();
    if (inteiro(ds, "Tipo_Pedido") != 1 && inteiro(ds, "ID_Vendedor") <= 0) {
        CmbVendedor->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do vendedor."));
    }
    if (CmbTab_Preco->isEnabled() && inteiro(ds, "ID_TabPreco") <= 0) {
        CmbTab_Preco->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da tabela de preço."));
    }
    if (inteiro(ds, "Status") > 0)
        pValidaPedido();
}

void TFrmPedidos::pValidaPedido()
{
    ClientDataSet* ds = Pedido();
    DadosPedido p;
    p.Tipo_Pedido = inteiro(ds, "Tipo_Pedido");
    p.Orig_Registro = inteiro(ds, "Orig_Registro");
    p.temLocal = !fValorCampo(ds, "ID_Local").isNull();
    p.ID_CondPgto = inteiro(ds, "ID_CondPgto");
    p.Dta_Aprovacao = fValorCampo(ds, "Dta_Aprovacao").toDate();
    const QString erro = fValidaPedido(p, QDate::fromString(Hint(LbID), QStringLiteral("dd/MM/yyyy")));
    if (erro.isEmpty())
        return;
    if (!p.temLocal) {
        CmbLocal->setFocus();
    } else if (p.ID_CondPgto < 1) {
        // An installation has no payment condition until one is registered.
        CmbCond_Pgto->setFocus();
        MsgBoxAbort(fMsgCadastreEm(erro, QStringLiteral("uma condição de pagamento"), 21));
    } else {
        DtpDta_Aprovacao->setFocus();
    }
    MsgBoxAbort(erro);
}

void TFrmPedidos::pGravaPedido()
{
    ClientDataSet* ds = Pedido();
    if (ds->IsEditing()) {
        pValidaLinha();
        if (inteiro(ds, "Tipo_Contato") == 1)
            atribui(ds, "ID_Contato", QVariant());
        if (!Gravado())
            atribui(ds, "ID_Pedido", fRetornaIDServer(QString::number(IdEmpresa()), QStringLiteral("ID_Pedido")));
        ds->Post();
    }
    if (ds->ChangeCount() > 0)
        pAplicaJuntos({ds});
    if (!Gravado()) {
        SetTag(this, 1);
        LbID->setText(QStringLiteral("nº %1").arg(IdPedido(), 7, 10, QLatin1Char('0')));
        SetCaption(QStringLiteral("Vemo® q5 - Orçamentos"));
    }
    pGravaObservacoes();
}

void TFrmPedidos::pGravaObservacoes()
{
    for (ClientDataSet* c : {CdsPed_Obs, CdsNF_Obs}) {
        if (!c->Active())
            continue;
        if (c->IsEditing()) {
            // A note typed before the first save takes the new number.
            atribui(c, "ID_Empresa", IdEmpresa());
            atribui(c, "ID_Pedido", IdPedido());
            c->Post();
        }
        if (c->ChangeCount() > 0)
            pAplicaJuntos({c});
    }
}

void TFrmPedidos::pConfirmar()
{
    pGravaPedido();
}

void TFrmPedidos::pSalvaAntes()
{
    if (!Pedido()->IsEditing())
        return;
    if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
        Abort();
    const bool novo = !Gravado();
    pGravaPedido();
    if (novo) {
        pAbreItens();
        for (ClientDataSet* c : {CdsPed_Obs, CdsNF_Obs})
            c->Close();
        pAbreObservacoes();
    }
}

void TFrmPedidos::pAtualizaTotal()
{
    ClientDataSet lido;
    pRetornaDataSetServer(&lido,
                          QStringLiteral("SELECT Vlr_TotalCalc FROM Pedidos WHERE ID_Empresa = :ID_Empresa"
                                         " AND ID_Pedido = :ID_Pedido"),
                          {{QStringLiteral("ID_Empresa"), IdEmpresa()}, {QStringLiteral("ID_Pedido"), IdPedido()}});
    const double total = valor(&lido, "Vlr_TotalCalc");
    LbVlr_Total->setText(orders::fMoeda(total));
    ClientDataSet* ds = Pedido();
    const bool limpo = !ds->IsEditing() && ds->ChangeCount() == 0;
    if (!ds->IsEditing())
        ds->Edit();
    ds->FieldByName(QStringLiteral("Vlr_TotalCalc"))->SetAsFloat(total);
    if (limpo) {
        ds->Post();
        ds->MergeChangeLog();
    }
}

// --- Items ----------------------------------------------------------------------------------------

void TFrmPedidos::pCarregaLimitesVendedor()
{
    if (inteiro(Pedido(), "Status") >= 3)
        return;
    const int vendedor = inteiro(Pedido(), "ID_Vendedor");
    const bool semLimites = !CdsVendedor_Cfg->Active() || CdsVendedor_Cfg->IsEmpty();
    if (vendedor == m_vendedorLimites && !(inteiro(DM1->CdsCfgConn, "Cml_AltVlrUnitario") == 1 && semLimites))
        return;
    pRetornaDataSetServer(CdsVendedor_Cfg,
                          QStringLiteral("SELECT Com_Vendedor, Pct_Comissao, Pct_MaxDesconto, Pct_AbatComissao"
                                         " FROM Usu_Ad WHERE ID_Usuario = :ID_Usuario"),
                          {{QStringLiteral("ID_Usuario"), vendedor}});
    m_vendedorLimites = vendedor;
    CdsVendedor_Cfg->SetTag(vendedor);
}

void TFrmPedidos::BtnIncluirClick()
{
    pSalvaAntes();
    pCarregaLimitesVendedor();
    ClientDataSet* produtos = DM1->CdsProdutos;
    produtos->SetTag(0);
    const int tabela = inteiro(Pedido(), "ID_TabPreco");
    DM1->CdsEmpConn->SetTag(tabela < 1 ? 1 : tabela);
    ClientDataSet* escolhidos = DM1->CdsTmp;
    const auto fecha = qScopeGuard([&] {
        pFechaCDSTmp(escolhidos);
        produtos->Close();
        pHabBotoesItens();
    });
    if (fPesquisar(4, produtos, FiltroPesquisa{QStringLiteral("ProdutosAtivos")}, QStringLiteral("Descrição"),
                   QStringLiteral("Serviços e Produtos"), 0, 1, 0)
        != mrOk)
        return;
    QVariant ultimo;
    QVariant ultimoValor;
    QString semPreco;
    {
        // What the walk appended goes when it ends early (a "No"): nothing
        // is left half added.
        auto desfaz = qScopeGuard([this] {
            if (CdsPed_Itens->IsEditing())
                CdsPed_Itens->Cancel();
            CdsPed_Itens->CancelUpdates();
        });
        escolhidos->First();
        while (!escolhidos->Eof()) {
            const int id = inteiro(escolhidos, "ID_Produto");
            const QString descricao = escolhidos->FieldByName(QStringLiteral("Descricao"))->AsString();
            // The walk ends at the first product the quote's table has no
            // price for; the ones before it are added.
            if (valor(escolhidos, "Vlr_Venda") <= 0) {
                semPreco = descricao;
                break;
            }
            if (CdsPed_Itens->Locate(QStringLiteral("ID_Produto"), id)
                && !Confirma(QStringLiteral("Informamos que o produto \"%1\" já consta no seu pedido. Deseja realmente "
                                            " incluí-lo como novo item?")
                                 .arg(descricao)))
                Abort();
            CdsPed_Itens->Append();
            atribui(CdsPed_Itens, "ID_Empresa", IdEmpresa());
            atribui(CdsPed_Itens, "ID_Pedido", IdPedido());
            atribui(CdsPed_Itens, "ID_Produto", id);
            atribui(CdsPed_Itens, "DscProduto", descricao);
            const double venda = valor(escolhidos, "Vlr_Venda");
            atribui(CdsPed_Itens, "Vlr_Venda", venda);
            atribui(CdsPed_Itens, "Vlr_Unitario", venda);
            atribui(CdsPed_Itens, "Vlr_SubTotal", venda);
            atribui(CdsPed_Itens, "Vlr_Custo", valor(escolhidos, "Vlr_Custo"));
            atribui(CdsPed_Itens, "Qtde", 1);
            atribui(CdsPed_Itens, "Tipo_Valor", 0);
            if (inteiro(escolhidos, "Tipo_Produto") == 4) {
                atribui(CdsPed_Itens, "Tipo_Item", 2);
                atribui(CdsPed_Itens, "ID_ItemPacote", fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_ItemPacote")));
            } else {
                atribui(CdsPed_Itens, "Tipo_Item", 1);
            }
            CdsPed_Itens->Post();
            ultimo = id;
            ultimoValor = venda;
            escolhidos->Next();
        }
        pAplicaJuntos({CdsPed_Itens});
        desfaz.dismiss();
    }
    pAtualizaTotal();
    pAbreItens();
    if (ultimo.isValid())
        CdsPed_Itens->Locate(QStringLiteral("ID_Produto;Vlr_Unitario"), QVariantList{ultimo, ultimoValor});
    if (!semPreco.isEmpty())
        MsgBox(orders::fMsgProdutoSemPreco(semPreco));
}

void TFrmPedidos::BtnEditarClick()
{
    pSalvaAntes();
    pCarregaLimitesVendedor();
    const auto hab = qScopeGuard([this] { pHabBotoesItens(); });
    TFrmPed_Itens dlg(this);
    SetTag(dlg.LbTipo_Valor, inteiro(Pedido(), "Tipo_Pedido"));
    ShowModal(&dlg);
}

void TFrmPedidos::BtnExcluirClick()
{
    pSalvaAntes();
    const auto hab = qScopeGuard([this] { pHabBotoesItens(); });
    pExcluiSelecionados(CdsPed_Itens, DBGridItens, false);
    {
        auto desfaz = qScopeGuard([this] { CdsPed_Itens->CancelUpdates(); });
        pAplicaJuntos({CdsPed_Itens});
        desfaz.dismiss();
    }
    pAtualizaTotal();
}

// --- Approval and cancellation --------------------------------------------------------------------

void TFrmPedidos::BtnAprovar_CancClick()
{
    ClientDataSet* ds = Pedido();
    QWidget* comando = doAbridor(this, "LbModComercial");
    const auto limpa = qScopeGuard([comando] {
        if (comando)
            SetHint(comando, QString());
    });
    if (inteiro(ds, "Status") >= 1) {
        QList<int> outros;
        if (inteiro(ds, "Tipo_Pedido") == 1 && inteiro(ds, "Orig_Registro") == 1) {
            ClientDataSet lista;
            pRetornaDataSetServer(&lista,
                                  QStringLiteral("SELECT ID_Pedido FROM Pedidos WHERE ID_Empresa = :ID_Empresa"
                                                 " AND ID_Fatura = :ID_Fatura AND ID_Pedido <> :ID_Pedido"
                                                 " AND Tipo_Pedido <> 3 AND Situacao = 0 ORDER BY ID_Pedido"),
                                  {{QStringLiteral("ID_Empresa"), IdEmpresa()},
                                   {QStringLiteral("ID_Fatura"), inteiro(ds, "ID_Fatura")},
                                   {QStringLiteral("ID_Pedido"), IdPedido()}});
            for (lista.First(); !lista.Eof(); lista.Next())
                outros << lista.FieldByName(QStringLiteral("ID_Pedido"))->AsInteger();
        }
        const QString pergunta = orders::fPerguntaCancelamento(inteiro(ds, "Tipo_Pedido"), inteiro(ds, "Orig_Registro"),
                                                               outros, inteiro(ds, "Status"));
        if (inteiro(ds, "ID_MotCancPed") <= 0) {
            PgcPedidos->setCurrentWidget(TbsComplementos);
            CmbMot_CancPed->setFocus();
            MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento o motivamento do cancelamento."));
        }
        if (!Confirma(pergunta))
            Abort();
        // A refused cancellation takes back only what it wrote: the header's
        // edits made before it stay for the user to save or drop.
        const bool comEdicoes = ds->IsEditing() || ds->ChangeCount() > 0;
        if (!ds->IsEditing())
            ds->Edit();
        const QVariant antes[] = {fValorCampo(ds, "Situacao"), fValorCampo(ds, "ID_Usu_Canc"), fValorCampo(ds, "Dta_Canc")};
        atribui(ds, "Situacao", 1);
        atribui(ds, "ID_Usu_Canc", fIDUsuarioLogado());
        atribui(ds, "Dta_Canc", QDate::fromString(Hint(LbID), QStringLiteral("dd/MM/yyyy")));
        ds->Post();
        auto desfaz = qScopeGuard([ds, comEdicoes, &antes] {
            if (!comEdicoes) {
                ds->CancelUpdates();
                return;
            }
            ds->Edit();
            atribui(ds, "Situacao", antes[0]);
            atribui(ds, "ID_Usu_Canc", antes[1]);
            atribui(ds, "Dta_Canc", antes[2]);
        });
        pAplicaJuntos({ds});
        desfaz.dismiss();
        done(mrOk);
        return;
    }
    // Approval: the order checks on the row as it will be stored.
    pValidaPedido();
    if (!Confirma(QStringLiteral("Deseja realmente aprovar este orçamento?")))
        Abort();
    if (!CdsPed_Itens->Active() || CdsPed_Itens->IsEmpty() || valor(ds, "Vlr_TotalCalc") <= 0)
        MsgBoxAbort(QStringLiteral("Orçamento sem itens ou com valores zerados."));
    if (Tag(LbCliente) == 0 && EdNro_Docto_Cliente->text().remove(QRegularExpression(QStringLiteral("[^0-9]"))).isEmpty())
        MsgBoxAbort(QStringLiteral("Obrigatório o preenchemento dos seguinte(s) dado(s):\n\n"
                                   " - Número do CNPJ, CPF ou CAEPF do prospect\n"));
    // The header's own changes go first, as a plain save.
    if (ds->IsEditing() || ds->ChangeCount() > 0) {
        if (ds->IsEditing())
            ds->Post();
        pAplicaJuntos({ds});
    }
    ds->Edit();
    atribui(ds, "Status", 1);
    atribui(ds, "Probabilidade", 100);
    ds->Post();
    if (comando)
        SetHint(comando, orders::fComandoAprovacao(inteiro(ds, "ID_Cliente"), Tag(LbCliente)));
    {
        auto desfaz = qScopeGuard([ds] { ds->CancelUpdates(); });
        pAplicaJuntos({ds});
        desfaz.dismiss();
    }
    pGravaObservacoes();
    if (Tag(LbCliente) == 0 && !AbertoPeloFaturamento()) {
        SetTag(LbCliente, 1);
        if (QWidget* l = doAbridor(this, "LbContato_Nro_Docto"))
            SetTag(l, 1);
    }
    done(mrOk);
}

void TFrmPedidos::BtnImprimirClick(bool bEmail)
{
    pSalvaAntes();
    // The mail settings stay on the server, which sends the package's PDF:
    // the parameter string carries the order's key alone.
    const QString parametros = QStringLiteral("%1;%2;").arg(IdEmpresa()).arg(IdPedido());
    pExecutaPacote(QStringLiteral("rpt_orders.bpl"), QStringLiteral("TQRFrm_Pedidos"), QStringLiteral("QuickRep1"),
                   parametros, bEmail ? mpFormShow : mpPreparaPreview, 0);
}

void TFrmPedidos::FormClose()
{
    TFrmLinhaCadastro::FormClose();
    pFechaDescartando({CdsPed_Itens, CdsPed_Obs, CdsNF_Obs, CdsVendedor_Cfg});
}

} // namespace vemo

#include "moc_UPedidos.cpp"
