#include "UAfastamento.h"

#include "UAfastInfoAtestado.h"
#include "core/UCodigoLista.h"
#include "UeSocial_Eventos.h"

#include "core/MainWindowState.h"
#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UUtilitarios.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "core/rules/UDocumentos.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/CamposObrigatorios.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vemo {

using namespace employees;

namespace {

const QString kMotivos = QStringLiteral("SELECT ID_MotAfast, codMotAfast, Descricao AS Dsc_MotAfast, tabeSocial, Status"
                                        " FROM MotAfast WHERE Status = 0 ORDER BY codMotAfast");

QLineEdit* somenteLeitura(QWidget* pai, const char* nome)
{
    auto* e = MakeNamed<QLineEdit>(pai, nome);
    e->setReadOnly(true);
    return e;
}

QLabel* asterisco(QWidget* pai, const char* nome)
{
    QLabel* l = MakeLabel(pai, nome, QStringLiteral("*"));
    l->setStyleSheet(QStringLiteral("color: red;"));
    return l;
}

ClientDataSet* detalhe(QObject* dono, const char* nome, const char* provedor)
{
    auto* ds = new ClientDataSet(dono);
    ds->setObjectName(QString::fromLatin1(nome));
    ds->SetRemoteServer(DM1->DMAfastamento);
    ds->SetProviderName(QString::fromLatin1(provedor));
    ds->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
        RaiseDatabaseError(e.message);
    };
    return ds;
}

// Opens a detail of the absence by its id (-1 for a new absence).
void abreDetalhe(ClientDataSet* ds, int id)
{
    ds->Close();
    if (ds->params().isEmpty())
        ds->FetchParams();
    ds->params()[0].value = id > 0 ? id : -1;
    ds->Open();
}

// The dataset has a current row (also one being inserted).
bool temLinha(const ClientDataSet* ds)
{
    return ds->Active() && (ds->IsEditing() || !ds->IsEmpty());
}

// An integer of the row that may lack the column: iPadrao then.
int inteiroOpcional(const ClientDataSet* ds, const char* campo, int iPadrao)
{
    const Field* f = ds && ds->Active() ? ds->FindField(QString::fromLatin1(campo)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : iPadrao;
}

bool pendente(const ClientDataSet* ds)
{
    return ds->Active() && (ds->IsEditing() || ds->ChangeCount() > 0);
}

} // namespace

TFrmAfastamento::TFrmAfastamento(QWidget* parent) : TFrmAfastamento(false, parent) { }

TFrmAfastRetif::TFrmAfastRetif(QWidget* parent) : TFrmAfastamento(true, parent) { }

TFrmAfastamento::TFrmAfastamento(bool bRetificacao, QWidget* parent) : FormBase(parent), m_retificacao(bRetificacao)
{
    setObjectName(m_retificacao ? QStringLiteral("FrmAfastRetif") : QStringLiteral("FrmAfastamento"));
    SetCaption(m_retificacao ? QStringLiteral("Vemo® q5 -  Retificação do Motivo de Afastamento")
                             : QStringLiteral("Vemo® q5 - Afastamento"));
    DsAfastamento = new DataSource(DM1->CdsAfastamento, this);
    DsAfastamento->setObjectName(QStringLiteral("DsAfastamento"));
    CdsAfast_Ad = detalhe(this, "CdsAfast_Ad", "DspAfast_Ad");
    DsAfast_Ad = new DataSource(CdsAfast_Ad, this);
    CdsAfast_InfoAtestado = detalhe(this, "CdsAfast_InfoAtestado", "DspAfast_InfoAtestado");
    DsAfast_InfoAtestado = new DataSource(CdsAfast_InfoAtestado, this);
    // A row added belongs to the absence shown (0 while it is new).
    for (ClientDataSet* ds : {CdsAfast_Ad, CdsAfast_InfoAtestado}) {
        ds->AfterInsert = [this](ClientDataSet& d) {
            d.FieldByName(QStringLiteral("ID_Afastamento"))->SetAsInteger(qMax(0, fInteiro("ID_Afastamento")));
        };
    }
    // The additional data of a stored absence changes only with the edit right.
    CdsAfast_Ad->BeforeInsert = CdsAfast_Ad->BeforeEdit = [this](ClientDataSet&) { pPermissaoDetalhe(); };
    CdsMotAfast = new ClientDataSet(this);
    CdsMotAfast->setObjectName(QStringLiteral("CdsMotAfast"));
    CdsDetalhes = new ClientDataSet(this);
    CdsDetalhes->setObjectName(QStringLiteral("CdsDetalhes"));
    CdsVinculo = DM1->CdsCli_Funcionarios;
    pMonta();
}

ClientDataSet* TFrmAfastamento::Afastamento() const
{
    return DsAfastamento->DataSet();
}

bool TFrmAfastamento::SomenteLeitura() const
{
    return Tag(BtnOk) == 1;
}

int TFrmAfastamento::fInteiro(const char* sCampo) const
{
    return fInteiroCampo(Afastamento(), sCampo, 0);
}

QString TFrmAfastamento::fTexto(const char* sCampo) const
{
    const Field* f = Afastamento()->FindField(QString::fromLatin1(sCampo));
    return f && !f->IsNull() ? f->AsString() : QString();
}

void TFrmAfastamento::pMonta()
{
    resize(820, kMaxFormHeight);
    auto* raiz = new QVBoxLayout(this);

    // The client, the employee, the id and the creation.
    auto* topo = new QGridLayout;
    raiz->addLayout(topo);
    LbCliente = MakeLabel(this, "LbCliente", QStringLiteral("Cliente"));
    LbFuncionario = MakeLabel(this, "LbFuncionario", QStringLiteral("Funcionário"));
    EdID_Empresa = somenteLeitura(this, "EdID_Empresa");
    EdNome_Empresa = somenteLeitura(this, "EdNome_Empresa");
    EdID_Funcionario = somenteLeitura(this, "EdID_Funcionario");
    EdNome_Funcionario = somenteLeitura(this, "EdNome_Funcionario");
    for (QLineEdit* e : {EdID_Empresa, EdID_Funcionario})
        e->setMaximumWidth(80);
    LbID = MakeLabel(this, "LbID", QStringLiteral("ID"));
    EdDta_Cad = somenteLeitura(this, "EdDta_Cad");
    // The creation's date and time whole.
    EdDta_Cad->setMinimumWidth(EdDta_Cad->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000 00:00:00")) + 12);
    EdUsu_Cad = somenteLeitura(this, "EdUsu_Cad");
    topo->addWidget(LbCliente, 0, 0);
    topo->addWidget(EdID_Empresa, 0, 1);
    topo->addWidget(EdNome_Empresa, 0, 2);
    topo->addWidget(LbID, 0, 3);
    topo->addWidget(LbFuncionario, 1, 0);
    topo->addWidget(EdID_Funcionario, 1, 1);
    topo->addWidget(EdNome_Funcionario, 1, 2);
    auto* cadastro = new QHBoxLayout;
    cadastro->addWidget(MakeLabel(this, "LbDta_Cad", QStringLiteral("Cadastro")));
    cadastro->addWidget(EdDta_Cad);
    cadastro->addWidget(EdUsu_Cad);
    topo->addLayout(cadastro, 1, 3);

    PgcAfastamento = MakeNamed<QTabWidget>(this, "PgcAfastamento");
    raiz->addWidget(PgcAfastamento, 1);
    ScbAfastamento = new QScrollArea(PgcAfastamento);
    ScbAfastamento->setObjectName(QStringLiteral("ScbAfastamento"));
    ScbAfastamento->setWidgetResizable(true);
    TabShtAfastamento = new QWidget;
    TabShtAfastamento->setObjectName(QStringLiteral("TabShtAfastamento"));
    ScbAfastamento->setWidget(TabShtAfastamento);
    PgcAfastamento->addTab(ScbAfastamento, m_retificacao ? QStringLiteral("Retificação") : QStringLiteral("Afastamento"));
    auto* g = new QGridLayout(TabShtAfastamento);
    int linha = 0;

    g->addWidget(MakeLabel(TabShtAfastamento, "LbdtIniAfast", QStringLiteral("Data Afastamento")), linha, 0);
    g->addWidget(MakeLabel(TabShtAfastamento, "LbMotAfast", QStringLiteral("Motivo do Afastamento")), linha, 1, 1, 3);
    ++linha;
    DtpdtIniAfast = MakeNamed<DBDataPicker>(TabShtAfastamento, "DtpdtIniAfast");
    DtpdtIniAfast->setDataSource(DsAfastamento);
    DtpdtIniAfast->setDataField(QStringLiteral("dtIniAfast"));
    g->addWidget(DtpdtIniAfast, linha, 0);
    LbcodMotAfast = MakeLabel(TabShtAfastamento, "LbcodMotAfast", QString());
    DBEdcodMotAfast = MakeNamed<DBEdit>(TabShtAfastamento, "DBEdcodMotAfast");
    DBEdcodMotAfast->setDataSource(DsAfastamento);
    DBEdcodMotAfast->setDataField(QStringLiteral("codMotAfast"));
    DBEdcodMotAfast->setMaximumWidth(50);
    g->addWidget(DBEdcodMotAfast, linha, 1);
    DBLkpCmbMotAfast = MakeNamed<DBLookupComboBox>(TabShtAfastamento, "DBLkpCmbMotAfast");
    DBLkpCmbMotAfast->setDataSource(DsAfastamento);
    DBLkpCmbMotAfast->setDataField(QStringLiteral("ID_MotAfast"));
    fLigaLista(DBLkpCmbMotAfast, CdsDetalhes, "ID_MotAfast", "Dsc_MotAfast");
    EdDsc_MotAfast = somenteLeitura(TabShtAfastamento, "EdDsc_MotAfast");
    g->addWidget(m_retificacao ? static_cast<QWidget*>(EdDsc_MotAfast) : DBLkpCmbMotAfast, linha, 2);
    (m_retificacao ? static_cast<QWidget*>(DBLkpCmbMotAfast) : EdDsc_MotAfast)->hide();
    LbCadastro = MakeLabel(TabShtAfastamento, "LbCadastro", QString());
    g->addWidget(LbCadastro, linha, 3);
    g->setColumnStretch(2, 1);
    ++linha;

    CodigoListaDef def;
    def.Registro = DM1->CdsAfastamento;
    def.Edit = DBEdcodMotAfast;
    def.Lista = DBLkpCmbMotAfast;
    def.Cadastro = m_retificacao ? nullptr : LbCadastro;
    def.Detalhes = CdsDetalhes;
    def.Catalogo = CdsMotAfast;
    def.pCarregaCatalogo = [this] { pCarregaMotivos(); };
    def.sCampoID = QStringLiteral("ID_MotAfast");
    def.sCampoCodigo = QStringLiteral("codMotAfast");
    def.sCampoDescricao = QStringLiteral("Dsc_MotAfast");
    def.iModulo = 135;
    def.CdsPesquisa = DM1->CdsMotAfast;
    def.sTitulo = QStringLiteral("Motivos de Afastamento");
    def.pMudou = [this] { pCamposMotivo(); };
    m_motivo = new CodigoLista(def, this);

    if (m_retificacao) {
        GbAnterior = MakeNamed<QGroupBox>(TabShtAfastamento, "GbAnterior");
        GbAnterior->setTitle(QStringLiteral("Motivo de Afastamento Anterior"));
        auto* ga = new QHBoxLayout(GbAnterior);
        DtpdtIniAfastAnt = MakeNamed<QDateEdit>(GbAnterior, "DtpdtIniAfastAnt");
        DtpdtIniAfastAnt->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        DtpdtIniAfastAnt->setEnabled(false);
        EdDsc_MotAfastAnt = somenteLeitura(GbAnterior, "EdDsc_MotAfastAnt");
        ga->addWidget(DtpdtIniAfastAnt);
        ga->addWidget(EdDsc_MotAfastAnt, 1);
        g->addWidget(GbAnterior, linha++, 0, 1, 4);
    } else {
        GbAnterior = nullptr;
        DtpdtIniAfastAnt = nullptr;
        EdDsc_MotAfastAnt = nullptr;
    }

    RdginfoMesmoMtv = MakeNamed<DBRadioGroup>(TabShtAfastamento, "RdginfoMesmoMtv");
    RdginfoMesmoMtv->setTitle(QStringLiteral("Afastamento pelo Mesmo Motivo Anterior"));
    RdginfoMesmoMtv->SetItems({QStringLiteral("Sim"), QStringLiteral("Não")}, {QStringLiteral("0"), QStringLiteral("1")});
    RdginfoMesmoMtv->SetColumns(2);
    RdginfoMesmoMtv->setDataSource(DsAfastamento);
    RdginfoMesmoMtv->setDataField(QStringLiteral("infoMesmoMtv"));
    RdgtpAcidTransito = MakeNamed<DBRadioGroup>(TabShtAfastamento, "RdgtpAcidTransito");
    RdgtpAcidTransito->setTitle(QStringLiteral("Tipo de Acidente de Trânsito"));
    RdgtpAcidTransito->SetItems({QStringLiteral("Atropelamento"), QStringLiteral("Colisão"), QStringLiteral("Outros")},
                                {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    RdgtpAcidTransito->SetColumns(3);
    RdgtpAcidTransito->setDataSource(DsAfastamento);
    RdgtpAcidTransito->setDataField(QStringLiteral("tpAcidTransito"));
    g->addWidget(RdginfoMesmoMtv, linha, 0, 1, 2);
    g->addWidget(RdgtpAcidTransito, linha, 2, 1, 2);
    ++linha;

    if (m_retificacao) {
        auto* ret = new QGridLayout;
        ret->addWidget(MakeLabel(TabShtAfastamento, "LborigRetif", QStringLiteral("Origem da Retificação")), 0, 0);
        ret->addWidget(MakeLabel(TabShtAfastamento, "LbtpProc", QStringLiteral("Tipo de Processo")), 0, 1);
        auto* rotuloNumero = new QHBoxLayout;
        rotuloNumero->setSpacing(2);
        LbnrProc = MakeLabel(TabShtAfastamento, "LbnrProc", fRotuloNumeroProcesso(1));
        LbnrProcObrig = asterisco(TabShtAfastamento, "LbnrProcObrig");
        rotuloNumero->addWidget(LbnrProc);
        rotuloNumero->addWidget(LbnrProcObrig);
        rotuloNumero->addStretch();
        ret->addLayout(rotuloNumero, 0, 2);
        CmborigRetif = MakeNamed<QComboBox>(TabShtAfastamento, "CmborigRetif");
        CmborigRetif->addItems({QStringLiteral("Por Iniciativa do Empregador"), QStringLiteral("Revisão Administrativa"),
                                QStringLiteral("Determinação Judicial")});
        CmbtpProc = MakeNamed<QComboBox>(TabShtAfastamento, "CmbtpProc");
        CmbtpProc->addItems({QStringLiteral("Administrativo"), QStringLiteral("Judicial"),
                             QStringLiteral("Número de Benefício (NB) do INSS")});
        DBEdnrProc = MakeNamed<DBEdit>(TabShtAfastamento, "DBEdnrProc");
        DBEdnrProc->setDataSource(DsAfastamento);
        DBEdnrProc->setDataField(QStringLiteral("nrProc"));
        ret->addWidget(CmborigRetif, 1, 0);
        ret->addWidget(CmbtpProc, 1, 1);
        ret->addWidget(DBEdnrProc, 1, 2);
        g->addLayout(ret, linha++, 0, 1, 4);
        for (QComboBox* c : {CmborigRetif, CmbtpProc})
            connect(c, &QComboBox::activated, this, [this, c] { Guard([this, c] { pRegraOrigem(c); }); });
        DBMemoObservacao = nullptr;
        GbCessao = nullptr;
        LbcnpjCess = nullptr;
        LbcnpjCessObrig = nullptr;
        DBEdcnpjCess = nullptr;
        RdginfOnus = nullptr;
        GbOnusRemuneracao = nullptr;
    } else {
        CmborigRetif = nullptr;
        CmbtpProc = nullptr;
        LbnrProc = nullptr;
        LbnrProcObrig = nullptr;
        DBEdnrProc = nullptr;
        g->addWidget(MakeLabel(TabShtAfastamento, "LbObservacao", QStringLiteral("Observação")), linha++, 0, 1, 4);
        DBMemoObservacao = MakeNamed<DBMemo>(TabShtAfastamento, "DBMemoObservacao");
        DBMemoObservacao->setDataSource(DsAfast_Ad);
        DBMemoObservacao->setDataField(QStringLiteral("observacao"));
        DBMemoObservacao->setMaximumHeight(60);
        DBMemoObservacao->SetMaxLength(255);
        g->addWidget(DBMemoObservacao, linha++, 0, 1, 4);

        GbCessao = MakeNamed<QGroupBox>(TabShtAfastamento, "GbCessao");
        auto* gc = new QGridLayout(GbCessao);
        auto* rotuloCnpj = new QHBoxLayout;
        rotuloCnpj->setSpacing(2);
        LbcnpjCess = MakeLabel(GbCessao, "LbcnpjCess", QString());
        LbcnpjCessObrig = asterisco(GbCessao, "LbcnpjCessObrig");
        rotuloCnpj->addWidget(LbcnpjCess);
        rotuloCnpj->addWidget(LbcnpjCessObrig);
        rotuloCnpj->addStretch();
        gc->addLayout(rotuloCnpj, 0, 0);
        DBEdcnpjCess = MakeNamed<DBEdit>(GbCessao, "DBEdcnpjCess");
        DBEdcnpjCess->setDataSource(DsAfast_Ad);
        DBEdcnpjCess->setDataField(QStringLiteral("cnpjCess"));
        gc->addWidget(DBEdcnpjCess, 1, 0);
        RdginfOnus = MakeNamed<DBRadioGroup>(GbCessao, "RdginfOnus");
        RdginfOnus->setTitle(QStringLiteral("Ônus da Cessão/Requisição"));
        RdginfOnus->SetItems({QStringLiteral("Cedente"), QStringLiteral("Cessionário"),
                              QStringLiteral("Cedente e Cessionário")},
                             {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
        RdginfOnus->SetColumns(3);
        RdginfOnus->setDataSource(DsAfast_Ad);
        RdginfOnus->setDataField(QStringLiteral("infOnus"));
        gc->addWidget(RdginfOnus, 0, 1, 2, 1);
        // Only one of the two onus groups is ever visible, at the same place.
        GbOnusRemuneracao = MakeNamed<QGroupBox>(GbCessao, "GbOnusRemuneracao");
        GbOnusRemuneracao->setTitle(QStringLiteral("Ônus da Remuneração"));
        auto* gr = new QVBoxLayout(GbOnusRemuneracao);
        const QStringList onus = {QStringLiteral("Apenas do Empregador"), QStringLiteral("Apenas do Sindicato"),
                                  QStringLiteral("Parte do Empregador, sendo a diferença e/ou complementação salarial")};
        for (int i = 0; i < onus.size(); ++i) {
            auto* b = new QRadioButton(onus[i], GbOnusRemuneracao);
            b->setObjectName(QStringLiteral("RbOnusRemuneracao%1").arg(i + 1));
            gr->addWidget(b);
            RbOnusRemuneracao << b;
            connect(b, &QRadioButton::clicked, this, [this, i] { Guard([this, i] { pOnusRemuneracaoClick(i + 1); }); });
        }
        gc->addWidget(GbOnusRemuneracao, 0, 1, 2, 1);
        g->addWidget(GbCessao, linha++, 0, 1, 4);
    }

    auto* gbAtestado = MakeNamed<QGroupBox>(TabShtAfastamento, "GbAtestado");
    gbAtestado->setTitle(QStringLiteral("Atestado Médico"));
    auto* ga = new QVBoxLayout(gbAtestado);
    GridAtestados = MakeNamed<DBGrid>(gbAtestado, "GridAtestados");
    GridAtestados->setDataSource(DsAfast_InfoAtestado);
    GridAtestados->SetReadOnly(true);
    GridAtestados->SetMultiSelect(true);
    GridAtestados->setMinimumHeight(110);
    ga->addWidget(GridAtestados);
    auto* botoesAtestado = new QHBoxLayout;
    BtnEdAtestado = MakeButton(gbAtestado, "BtnEdAtestado", QStringLiteral("&Editar"));
    BtnInAtestado = MakeButton(gbAtestado, "BtnInAtestado", QStringLiteral("&Incluir"));
    BtnExAtestado = MakeButton(gbAtestado, "BtnExAtestado", QStringLiteral("&Excluir"));
    for (QPushButton* b : {BtnEdAtestado, BtnInAtestado, BtnExAtestado})
        botoesAtestado->addWidget(b);
    botoesAtestado->addStretch();
    ga->addLayout(botoesAtestado);
    g->addWidget(gbAtestado, linha++, 0, 1, 4);
    connect(BtnEdAtestado, &QPushButton::clicked, this, [this] { Guard([this] { pAtestado(false); }); });
    connect(BtnInAtestado, &QPushButton::clicked, this, [this] { Guard([this] { pAtestado(true); }); });
    connect(BtnExAtestado, &QPushButton::clicked, this, [this] { Guard([this] { BtnExAtestadoClick(); }); });
    connect(GridAtestados, &DBGrid::dblClicked, this, [this] {
        Guard([this] {
            if (CdsAfast_InfoAtestado->Active() && !CdsAfast_InfoAtestado->IsEmpty())
                pAtestado(false);
        });
    });

    LbdtTermAfast = MakeLabel(TabShtAfastamento, "LbdtTermAfast", QStringLiteral("Término Afastamento"));
    g->addWidget(LbdtTermAfast, linha++, 0);
    DtpdtTermAfast = MakeNamed<DBDataPicker>(TabShtAfastamento, "DtpdtTermAfast");
    DtpdtTermAfast->setDataSource(DsAfastamento);
    DtpdtTermAfast->setDataField(QStringLiteral("dtTermAfast"));
    g->addWidget(DtpdtTermAfast, linha++, 0);
    g->setRowStretch(linha, 1);

    // The S-2230 events.
    TabShteSocial = new QWidget(PgcAfastamento);
    TabShteSocial->setObjectName(QStringLiteral("TabShteSocial"));
    auto* ge = new QVBoxLayout(TabShteSocial);
    ge->addWidget(MakeLabel(TabShteSocial, "LbeSocial",
                            m_retificacao ? QStringLiteral("S-2230 - Afastamento Temporário - Retificação da Alteração "
                                                           "de Motivo de Afastamento")
                                          : QStringLiteral("S-2230 - Afastamento Temporário")));
    GrideSocial = MakeNamed<DBGrid>(TabShteSocial, "GrideSocial");
    GrideSocial->setDataSource(new DataSource(DM1->CdseSocial_Eventos, this));
    GrideSocial->SetReadOnly(true);
    GrideSocial->SetMultiSelect(true);
    GrideSocial->SetColumns({QStringLiteral("ID_EveSocial"), QStringLiteral("Dsc_tpOperacao"),
                             QStringLiteral("Dsc_Status"), QStringLiteral("nrRecibo"), QStringLiteral("Dta_Cad"),
                             QStringLiteral("Usu_Cad")},
                            {QStringLiteral("ID"), QStringLiteral("Operação"), QStringLiteral("Status"),
                             QStringLiteral("Recibo"), QStringLiteral("Data"), QStringLiteral("Usuário")});
    ge->addWidget(GrideSocial);
    auto* botoesEvento = new QHBoxLayout;
    BtnIneSocial = MakeButton(TabShteSocial, "BtnIneSocial", QStringLiteral("&Incluir"));
    BtnEdeSocial = MakeButton(TabShteSocial, "BtnEdeSocial", QStringLiteral("&Editar"));
    BtnExeSocial = MakeButton(TabShteSocial, "BtnExeSocial", QStringLiteral("&Excluir"));
    BtnExeSocial->hide();
    for (QPushButton* b : {BtnIneSocial, BtnEdeSocial, BtnExeSocial})
        botoesEvento->addWidget(b);
    botoesEvento->addStretch();
    ge->addLayout(botoesEvento);
    PgcAfastamento->addTab(TabShteSocial, QStringLiteral("Evento S-2230"));
    connect(BtnIneSocial, &QPushButton::clicked, this, [this] { Guard([this] { pEvento(true); }); });
    connect(BtnEdeSocial, &QPushButton::clicked, this, [this] { Guard([this] { pEvento(false); }); });
    connect(BtnExeSocial, &QPushButton::clicked, this, [this] { Guard([this] { BtnExeSocialClick(); }); });
    connect(GrideSocial, &DBGrid::dblClicked, this, [this] {
        Guard([this] {
            if (BtnEdeSocial->isEnabled())
                pEvento(false);
        });
    });
    connect(PgcAfastamento, &QTabWidget::currentChanged, this, [this](int i) {
        if (PgcAfastamento->widget(i) == TabShteSocial)
            Guard([this] { pAbreEventos(); });
    });

    pBotoesConfirmar(this, raiz, BtnOk, BtnCancelar, [this] { BtnOkClick(); });
}

void TFrmAfastamento::pCarregaMotivos()
{
    pRetornaDataSetServer(CdsMotAfast, kMotivos);
}

// The mouse wheel anywhere on the form moves its scroll box one step (the
// controls under the mouse keep their values), except into the motive list
// while it is dropped down.
bool TFrmAfastamento::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return FormBase::eventFilter(watched, event);
    if (!m_retificacao && DBLkpCmbMotAfast->view()->isVisible())
        return false;
    QScrollBar* barra = ScbAfastamento->verticalScrollBar();
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    if (delta != 0)
        barra->setValue(barra->value() + (delta > 0 ? -barra->singleStep() : barra->singleStep()));
    return true;
}

void TFrmAfastamento::FormShow()
{
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto cursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    ClientDataSet* af = Afastamento();
    SetTag(LbCliente, EdID_Empresa->text().toInt());
    SetTag(LbFuncionario, EdID_Funcionario->text().toInt());
    m_hoje = fDtaDBServer().date();

    af->FieldByName(QStringLiteral("dtIniAfast"))->SetDisplayLabel(QStringLiteral("Data Afastamento"));
    af->FieldByName(QStringLiteral("ID_MotAfast"))->SetDisplayLabel(QStringLiteral("Motivo do Afastamento"));
    af->FieldByName(QStringLiteral("dtTermAfast"))->SetDisplayLabel(QStringLiteral("Término Afastamento"));
    af->FieldByName(QStringLiteral("dtIniAfast"))->SetRequired(true);
    if (m_retificacao)
        af->FieldByName(QStringLiteral("nrProc"))
            ->SetDisplayLabel(fRotuloNumeroProcesso(fInteiro("tpProc")));

    const bool novo = af->State() == DataSetState::Insert;
    const QString sqlDetalhes =
        QStringLiteral("SELECT AF.ID_MotAfast, MA.codMotAfast, MA.Descricao AS Dsc_MotAfast, U.Usuario"
                       " FROM Afastamento AF LEFT JOIN MotAfast MA ON MA.ID_MotAfast = AF.ID_MotAfast"
                       " LEFT JOIN Usu_Cfg U ON U.ID_Usuario = AF.ID_Usu_Cad WHERE AF.ID_Afastamento = %1");
    if (!af->IsEditing()) {
        SetTag(this, 1);
        EdDta_Cad->setText(af->FieldByName(QStringLiteral("Dta_Cad"))->AsDateTime().toString(QStringLiteral("dd/MM/yyyy"))
                           + u' ' + fTexto("Hora_Cad"));
        pRetornaDataSetServer(CdsDetalhes, sqlDetalhes.arg(fInteiro("ID_Afastamento")));
    } else if (novo) {
        SetTag(this, 0);
        const auto define = [af](const char* campo, const QVariant& v) {
            af->FieldByName(QString::fromLatin1(campo))->SetValue(v);
        };
        define("ID_Cliente", Tag(LbCliente));
        define("ID_Funcionario", Tag(LbFuncionario));
        define("ID_Admissao", inteiroOpcional(CdsVinculo, "ID_Admissao", 0));
        define("ID_Ocupacao", inteiroOpcional(CdsVinculo, "ID_Ocupacao", 0));
        define("infoMesmoMtv", 1);
        define("tpAcidTransito", 0);
        define("origRetif", 1);
        define("tpProc", 1);
        const auto cfg = [](ClientDataSet* ds, const char* campo) {
            const Field* f = ds->Active() ? ds->FindField(QString::fromLatin1(campo)) : nullptr;
            return f && !f->IsNull() ? f->AsString() : QString();
        };
        define("eSocial", fESocialNovoAfastamento(cfg(DM1->CdsCfgConn, "gerEveSocial"), cfg(DM1->CdsCli_Cfg, "eSocial"),
                                                  cfg(DM1->CdsCli_Cfg, "gerEvS2230")));
        define("Status", 0);
        define("ID_Usu_Cad", fIDUsuarioLogado());
        abreDetalhe(CdsAfast_Ad, -1);
        CdsAfast_Ad->Append();
        CdsAfast_Ad->FieldByName(QStringLiteral("infOnus"))->SetAsInteger(0);
        pRetornaDataSetServer(CdsDetalhes,
                              QStringLiteral("SELECT 0 AS ID_Medico, '' AS Nome_MedExam, '' AS Dsc_CID, '' AS Nexo,"
                                             " 0 AS ID_MotAfast, '' AS Dsc_MotAfast, '' AS Usuario"));
        SetCaption(windowTitle() + QStringLiteral(" - Incluindo novo registro"));
        PgcAfastamento->setTabVisible(PgcAfastamento->indexOf(TabShteSocial), false);
        if (!m_retificacao)
            DtpdtIniAfast->setFocus();
    } else {
        pRetornaDataSetServer(CdsDetalhes, sqlDetalhes.arg(fInteiro("ID_Afastamento")));
    }
    SetTag(BtnOk, fSomenteLeitura(fInteiro("eSocial"), fInteiro("Status")) ? 1 : 0);
    const int id = fInteiro("ID_Afastamento");
    if (!CdsAfast_Ad->Active())
        abreDetalhe(CdsAfast_Ad, id);
    abreDetalhe(CdsAfast_InfoAtestado, id);
    CdsAfast_InfoAtestado->FieldByName(QStringLiteral("codCID"))->SetDisplayLabel(QStringLiteral("Cód. CID"));
    // Typed upper-cased with its point, stored without it.
    CdsAfast_InfoAtestado->FieldByName(QStringLiteral("codCID"))->SetEditMask(QStringLiteral(">a99.9;0; "));
    CdsAfast_InfoAtestado->FieldByName(QStringLiteral("Dsc_CID"))->SetDisplayLabel(QStringLiteral("Descrição"));
    CdsAfast_InfoAtestado->FieldByName(QStringLiteral("dtAtendimento"))->SetDisplayLabel(QStringLiteral("Data Atestado"));
    CdsAfast_InfoAtestado->FieldByName(QStringLiteral("Nome_Medico"))->SetDisplayLabel(QStringLiteral("Médico"));
    GridAtestados->SetColumns({QStringLiteral("codCID"), QStringLiteral("Dsc_CID"), QStringLiteral("dtAtendimento"),
                               QStringLiteral("Nome_Medico")},
                              {QStringLiteral("Cód. CID"), QStringLiteral("Descrição"), QStringLiteral("Data Atestado"),
                               QStringLiteral("Médico")});

    LbID->setText(QStringLiteral("ID ") + QStringLiteral("%1").arg(qMax(0, id), 7, 10, QLatin1Char('0')));
    EdUsu_Cad->setText(CdsDetalhes->Active() && CdsDetalhes->FindField(QStringLiteral("Usuario"))
                           ? CdsDetalhes->FieldByName(QStringLiteral("Usuario"))->AsString()
                           : QString());
    // The end is recorded once the absence is ended (Status 1 or more): an
    // open absence that kept an end date without its end being recorded has
    // it recorded by the next Confirmar.
    SetTag(LbdtTermAfast, af->FieldByName(QStringLiteral("dtTermAfast"))->IsNull() || fInteiro("Status") < 1 ? 0 : 1);

    const bool editavel = !SomenteLeitura();
    m_motivo->SetUltimoCodigo(fTexto("codMotAfast"));
    af->FieldByName(QStringLiteral("ID_MotAfast"))->SetRequired(false);
    if (m_retificacao) {
        EdDsc_MotAfast->setText(fTexto("Dsc_MotAfast"));
        pHabDBEdit(DBEdcodMotAfast, false);
        LbCadastro->hide();
        const Field* anterior = af->FieldByName(QStringLiteral("dtIniAfastAnt"));
        if (!anterior->IsNull())
            DtpdtIniAfastAnt->setDate(anterior->AsDateTime().date());
        EdDsc_MotAfastAnt->setText(fTexto("Dsc_MotAfastAnt"));
        CmborigRetif->setCurrentIndex(qMax(0, fInteiro("origRetif") - 1));
        CmbtpProc->setCurrentIndex(qMax(0, fInteiro("tpProc") - 1));
        pRegraOrigem(nullptr);
        CmborigRetif->setEnabled(editavel);
        RdgtpAcidTransito->setEnabled(editavel);
    } else {
        pCamposMotivo();
        const int onus = fInteiroCampo(CdsAfast_Ad, "infOnus", 0);
        for (int i = 0; i < RbOnusRemuneracao.size(); ++i)
            RbOnusRemuneracao[i]->setChecked(onus == i + 1);
        pHabDBEdit(DBEdcodMotAfast, editavel);
        LbCadastro->setEnabled(editavel);
        DBLkpCmbMotAfast->setEnabled(editavel);
        pHabDBMemo(DBMemoObservacao, editavel);
    }
    DtpdtIniAfast->setEnabled(editavel);
    RdginfoMesmoMtv->setEnabled(editavel);
    DtpdtTermAfast->setEnabled(editavel);
    pHabAtestados();
}

void TFrmAfastamento::pCamposMotivo()
{
    if (m_retificacao)
        return;
    ClientDataSet* af = Afastamento();
    const bool editavel = !SomenteLeitura();
    const CamposMotivo m = fCamposMotivo(DBEdcodMotAfast->text(), editavel);
    RdgtpAcidTransito->setEnabled(m.acidenteTransito);
    if (af->IsEditing()) {
        Field* f = af->FieldByName(QStringLiteral("tpAcidTransito"));
        const int valor = fValorGrupo(m.acidenteTransito, f->IsNull() ? 0 : f->AsInteger());
        if (f->IsNull() || f->AsInteger() != valor)
            f->SetAsInteger(valor);
    }
    pHabDBEdit(DBEdcnpjCess, m.cnpjAberto);
    RdginfOnus->setEnabled(m.cnpjAberto);
    LbcnpjCessObrig->setVisible(m.cnpjAberto);
    GbCessao->setTitle(m.tituloGrupo);
    LbcnpjCess->setText(m.rotuloCnpj);
    RdginfOnus->setVisible(!m.sindical);
    GbOnusRemuneracao->setVisible(m.sindical);
    for (QRadioButton* b : RbOnusRemuneracao)
        b->setEnabled(editavel);
    if (!CdsAfast_Ad->Active())
        return;
    Field* cnpj = CdsAfast_Ad->FieldByName(QStringLiteral("cnpjCess"));
    cnpj->SetRequired(m.cnpjAberto);
    cnpj->SetDisplayLabel(m.rotuloCnpj);
    cnpj->SetEditMask(fMascaraCNPJ());
    if (CdsAfast_Ad->IsEditing()) {
        Field* onus = CdsAfast_Ad->FieldByName(QStringLiteral("infOnus"));
        const int atual = onus->IsNull() ? 0 : onus->AsInteger();
        const int valor = fValorGrupo(m.cnpjAberto, atual);
        if (valor != atual || onus->IsNull())
            onus->SetAsInteger(valor);
        if (m.sindical)
            for (int i = 0; i < RbOnusRemuneracao.size(); ++i)
                RbOnusRemuneracao[i]->setChecked(valor == i + 1);
    }
}

void TFrmAfastamento::pOnusRemuneracaoClick(int iOnus)
{
    pPermissaoDetalhe();
    if (!CdsAfast_Ad->IsEditing())
        CdsAfast_Ad->Edit();
    CdsAfast_Ad->FieldByName(QStringLiteral("infOnus"))->SetAsInteger(iOnus);
}

void TFrmAfastamento::pRegraOrigem(QComboBox* Origem)
{
    ClientDataSet* af = Afastamento();
    if (Origem) {
        if (!af->IsEditing())
            af->Edit();
        af->FieldByName(Origem == CmborigRetif ? QStringLiteral("origRetif") : QStringLiteral("tpProc"))
            ->SetAsInteger(Origem->currentIndex() + 1);
    }
    const bool aberto = fProcessoAberto(!SomenteLeitura(), fInteiro("origRetif"));
    CmbtpProc->setEnabled(aberto);
    LbnrProc->setText(fRotuloNumeroProcesso(fInteiro("tpProc")));
    Field* numero = af->FieldByName(QStringLiteral("nrProc"));
    numero->SetDisplayLabel(LbnrProc->text());
    numero->SetRequired(aberto);
    LbnrProcObrig->setVisible(aberto);
    pHabDBEdit(DBEdnrProc, aberto);
}

void TFrmAfastamento::pHabAtestados()
{
    BtnInAtestado->setEnabled(DtpdtIniAfast->isEnabled() && CdsAfast_InfoAtestado->Active());
    BtnEdAtestado->setEnabled(CdsAfast_InfoAtestado->Active() && !CdsAfast_InfoAtestado->IsEmpty());
    BtnExAtestado->setEnabled(BtnInAtestado->isEnabled() && BtnEdAtestado->isEnabled());
}

// The rights check before a stored absence's details change, then the
// absence in edit (its own check of module 323). The edit right is read
// where the rights editor grants it: module 323 under its menu group 4 (a
// row under group 1 cannot be given, so a check there refused every user).
void TFrmAfastamento::pPermissaoDetalhe()
{
    if (Tag(this) > 0)
        fPermissao(4, 323, 0, nivModulo, opAlterar, true, true);
    pEditaAfastamento();
}

void TFrmAfastamento::pEditaAfastamento()
{
    if (!Afastamento()->IsEditing())
        Afastamento()->Edit();
}

void TFrmAfastamento::pAtestado(bool bIncluir)
{
    const auto depois = qScopeGuard([this] { pHabAtestados(); });
    if (bIncluir) {
        pPermissaoDetalhe();
        CdsAfast_InfoAtestado->Append();
    } else if (!SomenteLeitura()) {
        pPermissaoDetalhe();
    }
    TFrmAfastInfoAtestado dialogo(this);
    dialogo.DsAfast_InfoAtestado->SetDataSet(CdsAfast_InfoAtestado);
    dialogo.DtpdtAtendimento->setEnabled(!SomenteLeitura());
    ShowModal(&dialogo);
}

void TFrmAfastamento::BtnExAtestadoClick()
{
    pPermissaoDetalhe();
    pExcluiSelecionados(CdsAfast_InfoAtestado, GridAtestados, false);
    pHabAtestados();
}

QString TFrmAfastamento::fComando(int iTipo) const
{
    ValoresComando v;
    v.empresa = inteiroOpcional(DM1->CdsCli_Cfg, "ID_Empresa", 0);
    v.cliente = inteiroOpcional(CdsVinculo, "ID_Cliente", Tag(LbCliente));
    v.local = inteiroOpcional(CdsVinculo, "ID_Local", 0);
    v.funcionario = inteiroOpcional(CdsVinculo, "ID_Funcionario", Tag(LbFuncionario));
    v.codEvento = 2230;
    v.tipo = iTipo;
    v.registro = fInteiro("ID_Afastamento");
    v.usuCad = fInteiro("ID_Usu_Cad");
    if (iTipo == 2) {
        for (QWidget* w : QApplication::allWidgets()) {
            if (w->objectName() == QLatin1String("BtnInAfastamento"))
                v.recibo = Hint(w);
        }
    }
    return fComandoEvento(v);
}

// Applies the datasets together, in one server transaction, with the command
// as the owner data (empty: a plain save), which is cleared whatever
// happens. Rows being changed are posted first.
void TFrmAfastamento::pAplica(const QList<ClientDataSet*>& Conjuntos, const QString& sComando)
{
    QList<ClientDataSet*> abertos;
    for (ClientDataSet* ds : Conjuntos) {
        if (!ds->Active())
            continue;
        if (ds->IsEditing())
            ds->Post();
        abertos << ds;
    }
    mainWindowState().CpgModulos.Hint = sComando;
    const auto limpa = qScopeGuard([] { mainWindowState().CpgModulos.Hint.clear(); });
    pAplicaJuntos(abertos);
}

void TFrmAfastamento::pCarimbaDetalhes(int iID)
{
    if (temLinha(CdsAfast_Ad)) {
        if (!CdsAfast_Ad->IsEditing())
            CdsAfast_Ad->Edit();
        CdsAfast_Ad->FieldByName(QStringLiteral("ID_Afastamento"))->SetAsInteger(iID);
    }
    GridAtestados->setEnabled(false);
    const auto reabilita = qScopeGuard([this] { GridAtestados->setEnabled(true); });
    CdsAfast_InfoAtestado->First();
    while (!CdsAfast_InfoAtestado->Eof()) {
        if (fInteiroCampo(CdsAfast_InfoAtestado, "ID_Afastamento", 0) != iID) {
            CdsAfast_InfoAtestado->Edit();
            CdsAfast_InfoAtestado->FieldByName(QStringLiteral("ID_Afastamento"))->SetAsInteger(iID);
            CdsAfast_InfoAtestado->Post();
        }
        CdsAfast_InfoAtestado->Next();
    }
}

void TFrmAfastamento::pValida()
{
    ClientDataSet* af = Afastamento();
    if (!m_retificacao)
        af->FieldByName(QStringLiteral("ID_MotAfast"))->SetRequired(true);
    DadosValidacao d;
    d.camposVazios = fCamposObrigatoriosVazios(af) + fCamposObrigatoriosVazios(CdsAfast_Ad);
    d.codMotivo = fTexto("codMotAfast");
    d.observacao = temLinha(CdsAfast_Ad)
                       ? CdsAfast_Ad->FieldByName(QStringLiteral("observacao"))->AsString()
                       : QString();
    d.certificados = CdsAfast_InfoAtestado->Active() ? CdsAfast_InfoAtestado->RecordCount() : 0;
    const Field* inicio = af->FieldByName(QStringLiteral("dtIniAfast"));
    d.inicio = inicio->IsNull() ? QDate() : inicio->AsDateTime().date();
    d.hoje = m_hoje;
    d.retificacao = m_retificacao;
    const Field* anterior = af->FindField(QStringLiteral("dtIniAfastAnt"));
    d.inicioAnterior = anterior && !anterior->IsNull() ? anterior->AsDateTime().date() : QDate();
    QStringList itens = fValidaAfastamento(d);
    pMsgCamposObrigatorios(itens);
}

void TFrmAfastamento::BtnOkClick()
{
    ClientDataSet* af = Afastamento();
    const QList<ClientDataSet*> conjuntos{af, CdsAfast_Ad, CdsAfast_InfoAtestado};
    const Field* termino = af->FieldByName(QStringLiteral("dtTermAfast"));
    const bool registraFim = Tag(LbdtTermAfast) == 0 && !termino->IsNull() && !SomenteLeitura();
    // A save the server refused leaves its rows pending, for another try;
    // an end date whose end is not recorded yet is recorded.
    if (!registraFim && std::none_of(conjuntos.begin(), conjuntos.end(), pendente)) {
        done(mrOk);
        return;
    }
    pValida();
    const bool eSocial = fTexto("eSocial") == QLatin1String("0");
    if (registraFim) {
        const Field* inicio = af->FieldByName(QStringLiteral("dtIniAfast"));
        const auto erro = fErroTermino(inicio->AsDateTime().date(), termino->AsDateTime().date(), m_hoje);
        if (erro) {
            if (termino->AsDateTime().date() > m_hoje)
                DtpdtTermAfast->setFocus();
            MsgBoxAbort(*erro);
        }
    }
    if (!m_retificacao && !SomenteLeitura() && !fCamposMotivo(DBEdcodMotAfast->text(), true).cnpjAberto
        && temLinha(CdsAfast_Ad)) {
        const Field* cnpj = CdsAfast_Ad->FieldByName(QStringLiteral("cnpjCess"));
        const Field* onus = CdsAfast_Ad->FieldByName(QStringLiteral("infOnus"));
        if (!cnpj->IsNull() || onus->AsInteger() != 0) {
            if (!CdsAfast_Ad->IsEditing())
                CdsAfast_Ad->Edit();
            CdsAfast_Ad->FieldByName(QStringLiteral("cnpjCess"))->Clear();
            CdsAfast_Ad->FieldByName(QStringLiteral("infOnus"))->SetAsInteger(0);
        }
    }
    // A new absence is stored with its additional data, its certificates and
    // its S-2230 command in one transaction: nothing is kept unless all is.
    // Typed with its end date it is stored ended in that same transaction,
    // where the server makes the end's event after the start's.
    // A refused save keeps the id for the next Confirmar.
    if (Tag(this) == 0) {
        if (!af->IsEditing())
            af->Edit();
        Field* chave = af->FieldByName(QStringLiteral("ID_Afastamento"));
        if (chave->IsNull() || chave->AsInteger() <= 0)
            chave->SetAsInteger(fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_Afastamento")));
        af->FieldByName(QStringLiteral("Status"))->SetAsInteger(registraFim ? 1 : 0);
        pCarimbaDetalhes(chave->AsInteger());
        try {
            pAplica(conjuntos, eSocial ? fComando(fInteiro("tpRegistro")) : QString());
        } catch (...) {
            // The row stays in edit for another try; the server's message shows.
            if (!af->IsEditing())
                af->Edit();
            throw;
        }
        SetTag(this, 1);
        if (registraFim)
            SetTag(LbdtTermAfast, 1);
        pMarcaLotacaoFuncionario();
    } else if (registraFim) {
        // The end of a stored absence, with what else changed, in one transaction.
        if (!af->IsEditing())
            af->Edit();
        af->FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
        pAplica(conjuntos, eSocial ? fComando(3) : QString());
        pMarcaLotacaoFuncionario();
        SetTag(LbdtTermAfast, 1);
    }
    pAplica(conjuntos, QString());
    done(mrOk);
}

void TFrmAfastamento::pAbreEventos()
{
    ClientDataSet* ev = DM1->CdseSocial_Eventos;
    if (!ev->Active()) {
        if (ev->params().isEmpty())
            ev->FetchParams();
        ev->ParamByName(QStringLiteral("ID_EveSocial")).value = 0;
        ev->ParamByName(QStringLiteral("ID_RegFilho")).value = 0;
        ev->ParamByName(QStringLiteral("codEvento")).value = 2230;
        ev->ParamByName(QStringLiteral("ID_Registro")).value = fInteiro("ID_Afastamento");
        ev->Open();
    }
    pHabEventos();
}

void TFrmAfastamento::pHabEventos()
{
    const auto sim = [](ClientDataSet* ds, const char* campo) {
        const Field* f = ds->Active() ? ds->FindField(QString::fromLatin1(campo)) : nullptr;
        return f && f->AsString() == QLatin1String("0");
    };
    ClientDataSet* ev = DM1->CdseSocial_Eventos;
    BtnIneSocial->setEnabled(sim(DM1->CdsCfgConn, "gerEveSocial") && sim(DM1->CdsCli_Cfg, "eSocial") && ev->Active());
    BtnEdeSocial->setEnabled(BtnIneSocial->isEnabled() && !ev->IsEmpty());
    BtnExeSocial->setEnabled(BtnEdeSocial->isEnabled());
}

void TFrmAfastamento::pEvento(bool bIncluir)
{
    ClientDataSet* ev = DM1->CdseSocial_Eventos;
    const auto fim = qScopeGuard([this, ev] {
        pHabEventos();
        ev->SetTag(0);
    });
    if (bIncluir) {
        if (m_retificacao && fInteiro("ID_EvS2230") > 0 && fInteiro("StatusS2230") < 4
            && fInteiro("SituacaoS2230") == 1)
            MsgBoxAbort(QStringLiteral("Existe um evento S-2230 em aberto neste funcionário."));
        ev->SetTag(1);
        ev->Append();
        ev->FieldByName(QStringLiteral("ID_Empresa"))->SetAsInteger(inteiroOpcional(DM1->CdsCli_Cfg, "ID_Empresa", 0));
        ev->FieldByName(QStringLiteral("ID_Cliente"))
            ->SetAsInteger(inteiroOpcional(CdsVinculo, "ID_Cliente", Tag(LbCliente)));
        ev->FieldByName(QStringLiteral("ID_Local"))->SetAsInteger(inteiroOpcional(CdsVinculo, "ID_Local", 0));
        ev->FieldByName(QStringLiteral("ID_Funcionario"))
            ->SetAsInteger(inteiroOpcional(CdsVinculo, "ID_Funcionario", Tag(LbFuncionario)));
        ev->FieldByName(QStringLiteral("ID_Registro"))->SetAsInteger(fInteiro("ID_Afastamento"));
        ev->FieldByName(QStringLiteral("codEvento"))->SetAsInteger(2230);
    } else {
        ev->SetTag(0);
    }
    TFrmeSocial_Eventos editor(this);
    SetTag(editor.LbID, fInteiro("ID_EvS2230"));
    SetHint(editor.LbnrReciboRetif, fTexto("nrReciboS2230"));
    if (ShowModal(&editor) != mrOk || ev->Tag() < 1)
        return;
    ClientDataSet* af = Afastamento();
    pEditaAfastamento();
    af->FieldByName(QStringLiteral("ID_EvS2230"))->SetAsInteger(fInteiroCampo(ev, "ID_EveSocial", 0));
    af->FieldByName(QStringLiteral("tpOperacaoS2230"))->SetValue(ev->FieldByName(QStringLiteral("tpOperacao"))->Value());
    af->FieldByName(QStringLiteral("SituacaoS2230"))->SetValue(ev->FieldByName(QStringLiteral("Situacao"))->Value());
    af->FieldByName(QStringLiteral("StatusS2230"))->SetValue(ev->FieldByName(QStringLiteral("Status"))->Value());
    pAplica({af}, QString());
}

void TFrmAfastamento::BtnExeSocialClick()
{
    pExcluiSelecionados(DM1->CdseSocial_Eventos, GrideSocial, true);
    pHabEventos();
}

bool TFrmAfastamento::FormCloseQuery()
{
    if (result() == mrOk)
        return true;
    QList<ClientDataSet*> conjuntos = {Afastamento()};
    if (!m_retificacao)
        conjuntos << CdsAfast_InfoAtestado;
    conjuntos << CdsAfast_Ad;
    for (ClientDataSet* ds : conjuntos) {
        if (pendente(ds))
            return fVerificaAlteracoes(ds, false);
    }
    return true;
}

void TFrmAfastamento::FormClose()
{
    ClientDataSet* af = Afastamento();
    if (af->IsEditing())
        af->Cancel();
    if (af->ChangeCount() > 0)
        af->CancelUpdates();
    for (ClientDataSet* ds : {CdsAfast_Ad, CdsAfast_InfoAtestado}) {
        if (ds->Active() && ds->IsEditing())
            ds->Cancel();
        if (ds->Active())
            ds->CancelUpdates();
        ds->Close();
    }
    if (m_retificacao)
        af->FieldByName(QStringLiteral("nrProc"))->SetRequired(false);
    af->FieldByName(QStringLiteral("ID_MotAfast"))->SetRequired(false);
    CdsDetalhes->Close();
    CdsMotAfast->Close();
    DM1->CdseSocial_Eventos->Close();
}

} // namespace vemo

#include "moc_UAfastamento.cpp"
