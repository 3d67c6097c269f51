#include "UCadCli_Parceiros.h"

#include "UCadCli_Contratos.h"
#include "UCliParceirosRegras.h"
#include "UPessoaRegras.h"

#include "core/MainWindowState.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UCoresRisco.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPaginaCadastro.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UConversoes.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace clients;

namespace {

constexpr qint16 kModulo = 155;
constexpr qint16 kRecursoPCMSO = 1; // "Aba PCMSO - Estrutura Organizacional"

int linhasDe(const ClientDataSet* ds)
{
    return ds && ds->Active() ? ds->RecordCount() : -1;
}

QList<int> idsDe(ClientDataSet* ds, const char* campo)
{
    QList<int> ids;
    if (!ds->Active() || ds->IsEmpty())
        return ids;
    const Bookmark marca = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next())
        ids << ds->FieldByName(QString::fromLatin1(campo))->AsInteger();
    ds->GotoBookmark(marca);
    return ids;
}

} // namespace

TFrmCadCli_Parceiros::TFrmCadCli_Parceiros(QWidget* parent)
    : TFrmCadPessoaJuridica(kModulo, "Cli_Parceiro", DM1->DMCli_Parceiros, parent)
{
    setObjectName(QStringLiteral("FrmCadCli_Parceiros"));
    SetCaption(QStringLiteral("Vemo® q5 - Clientes de Parceiros"));
    CdsCli_Ad = fSatelite("CdsCli_Ad", "DspCli_Ad");
    CdsCli_Parceiros = fSatelite("CdsCli_Parceiros", "DspCli_Parceiros");
    AdicionaDetalhe(CdsCli_Ad, QStringLiteral("ID_Cliente"));
    AdicionaDetalhe(CdsCli_Parceiros, QStringLiteral("ID_Cliente"));
    DsCli_Parceiros = new DataSource(CdsCli_Parceiros, this);
    CdsMedCoord = new ClientDataSet(this);
    CdsMedCoord->setObjectName(QStringLiteral("CdsMedCoord"));
    CdsCli_ParLotacoes = fSatelite("CdsCli_ParLotacoes", "DspCli_ParLotacoes");
    CdsCli_ParCargos = fSatelite("CdsCli_ParCargos", "DspCli_ParCargos");
    CdsCli_ParRiscos = fSatelite("CdsCli_ParRiscos", "DspCli_ParRiscos");
    CdsCli_ParExames = fSatelite("CdsCli_ParExames", "DspCli_ParExames");
    // Every row of the structure changes under module 155's edit right and
    // the row's operation on resource 1.
    for (ClientDataSet* lista : {CdsCli_ParLotacoes, CdsCli_ParCargos, CdsCli_ParRiscos, CdsCli_ParExames}) {
        lista->BeforeInsert = [this](ClientDataSet&) { fDireitoEstrutura(opIncluir); };
        lista->BeforeEdit = [this](ClientDataSet&) { fDireitoEstrutura(opAlterar); };
        lista->BeforeDelete = [this](ClientDataSet&) { fDireitoEstrutura(opExcluir); };
        lista->AfterInsert = [this](ClientDataSet& d) { d.FieldByName(QStringLiteral("ID_Cliente"))->SetAsInteger(IDPessoa()); };
    }
    CdsCli_ParLotacoes->AfterScroll = [this](ClientDataSet&) {
        if (LbLotacoes->property("Tag").toInt() != 1)
            Guard([this] { pCarregaCargos(); });
    };
    CdsCli_ParCargos->AfterScroll = [this](ClientDataSet&) {
        if (LbCargos->property("Tag").toInt() != 1)
            Guard([this] { pCarregaLista(); });
    };

    pCriaIdentificacao();
    PgcCli_Parceiros = Controle<QTabWidget>("PgcCli_Parceiros", 2, 0, 5);
    pCriaGeral();
    Ambientes = fLista("Ambientes", QStringLiteral("Ambientes de Trabalho"), 15);
    Cargos = fLista("Cargos", QStringLiteral("Cargos"), 16);
    pCriaPCMSO();
    Funcionarios = fLista("Funcionarios", QStringLiteral("Funcionários"), 160);
    ConnectGuarded(PgcCli_Parceiros, &QTabWidget::currentChanged, this, [this] { pEntraPagina(); });
    resize(1000, kMaxFormHeight);
}

void TFrmCadCli_Parceiros::pCriaGeral()
{
    PaginaCadastro p(PgcCli_Parceiros, "TbsGeral", QStringLiteral("Geral"));
    TbsGeral = p.widget();
    pCriaEndereco(p, 0);
    // The tax regime and company type are kept but not shown here.
    pCriaAtividade(p, 5, false);
    for (QWidget* w : {static_cast<QWidget*>(CmbEnquadramento), static_cast<QWidget*>(CmbTipo_Sociedade),
                       static_cast<QWidget*>(findChild<QLabel*>(QStringLiteral("LbEnquadramento"))),
                       static_cast<QWidget*>(findChild<QLabel*>(QStringLiteral("LbTipo_Sociedade")))})
        if (w)
            w->setVisible(false);
    auto* grupo = MakeNamed<QGroupBox>(TbsGeral, "GbxPrestadora");
    grupo->setTitle(QStringLiteral("Prestadora de Serviços -  Medicina e Segurança do Trabalho"));
    auto* g = new QGridLayout(grupo);
    g->addWidget(MakeLabel(grupo, "LbID_Parceiro", QStringLiteral("Código")), 0, 0);
    g->addWidget(MakeLabel(grupo, "LbNome_Parceiro",
                           QStringLiteral("Prestadora - Empresa Parceira Detentora do Contrato")),
                 0, 1);
    EdID_Parceiro = MakeNamed<QLineEdit>(grupo, "EdID_Parceiro");
    EdNome_Parceiro = MakeNamed<QLineEdit>(grupo, "EdNome_Parceiro");
    for (QLineEdit* e : {EdID_Parceiro, EdNome_Parceiro}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
    }
    EdID_Parceiro->setMaximumWidth(90);
    g->addWidget(EdID_Parceiro, 1, 0);
    g->addWidget(EdNome_Parceiro, 1, 1);
    g->addWidget(MakeLabel(grupo, "LbMedCoord", QStringLiteral("Médico(a) Coordenador(a)")), 0, 2);
    DBLkpCmbMedCoord = MakeNamed<DBLookupComboBox>(grupo, "DBLkpCmbMedCoord");
    DBLkpCmbMedCoord->setDataSource(DsCli_Parceiros);
    DBLkpCmbMedCoord->setDataField(QStringLiteral("ID_MedCoord"));
    fLigaLista(DBLkpCmbMedCoord, CdsMedCoord, "ID_Medico", "Nome");
    pListaEscolha(DBLkpCmbMedCoord, [this] {
        if (CdsMedCoord->Active() && CdsMedCoord->RecordCount() > 1)
            return;
        pRetornaDataSetServer(CdsMedCoord,
                              QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome FROM Pessoas P"
                                             " INNER JOIN Usu_Cfg UCfg ON P.ID_Pessoa = UCfg.ID_Usuario"
                                             " INNER JOIN Prof_Cfg AS PCfg ON P.ID_Pessoa = PCfg.ID_Profissional"
                                             " WHERE PCfg.Medico = 0 ORDER BY Nome"));
    });
    g->addWidget(DBLkpCmbMedCoord, 1, 2);
    DBCkbBloqueado = MakeNamed<DBCheckBox>(grupo, "DBCkbBloqueado");
    DBCkbBloqueado->setText(QStringLiteral("Bloquear Atendimento"));
    DBCkbBloqueado->setDataSource(DsCli_Parceiros);
    DBCkbBloqueado->setDataField(QStringLiteral("Bloqueado"));
    g->addWidget(DBCkbBloqueado, 1, 3);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(2, 1);
    p.grade()->addWidget(grupo, 14, 0, 1, 5);
    pCriaAbasGerais(p, 8);
}

ListaCliente TFrmCadCli_Parceiros::fLista(const char* sNome, const QString& sTitulo, qint16 iModulo)
{
    ListaCliente l;
    l.modulo = iModulo;
    const QString nome = QString::fromLatin1(sNome);
    l.Pagina = new QWidget(PgcCli_Parceiros);
    l.Pagina->setObjectName(QStringLiteral("Ts") + nome);
    auto* vb = new QVBoxLayout(l.Pagina);
    pCriaBarraPesquisa(l, l.Pagina, vb, nome);
    l.Ds = new DataSource(this);
    l.Grid = new DBGrid(l.Pagina);
    l.Grid->setObjectName(QStringLiteral("DBGrid") + nome);
    l.Grid->setDataSource(l.Ds);
    l.Grid->SetReadOnly(true);
    if (iModulo == 160)
        l.Grid->SetMultiSelect(true);
    vb->addWidget(l.Grid, 1);
    l.Botoes = new QHBoxLayout;
    l.LbQtde = new QLabel(QStringLiteral("0 Registro(s)"), l.Pagina);
    l.Botoes->addWidget(l.LbQtde);
    l.Botoes->addStretch(1);
    l.BtnIncluir = MakeButton(l.Pagina, (QByteArray("BtnIn") + sNome).constData(), QStringLiteral("&Incluir"));
    l.BtnEditar = MakeButton(l.Pagina, (QByteArray("BtnEd") + sNome).constData(), QStringLiteral("&Editar"));
    l.BtnExcluir = MakeButton(l.Pagina, (QByteArray("BtnEx") + sNome).constData(), QStringLiteral("&Excluir"));
    for (QPushButton* b : {l.BtnIncluir, l.BtnEditar, l.BtnExcluir})
        l.Botoes->addWidget(b);
    vb->addLayout(l.Botoes);
    PgcCli_Parceiros->addTab(l.Pagina, sTitulo);
    QWidget* pagina = l.Pagina;
    const auto lista = [this, pagina]() -> ListaCliente& { return fListaDaPagina(pagina); };
    ConnectGuarded(l.BtnIncluir, &QPushButton::clicked, this, [this, lista] { pIncluir(lista()); });
    ConnectGuarded(l.BtnEditar, &QPushButton::clicked, this, [this, lista] { pEditar(lista()); });
    ConnectGuarded(l.BtnExcluir, &QPushButton::clicked, this, [this, lista] { pExcluir(lista()); });
    connect(l.Grid, &QAbstractItemView::doubleClicked, this, [this, lista] {
        Guard([this, lista] {
            if (lista().BtnEditar->isEnabled())
                pEditar(lista());
        });
    });
    connect(l.EdTexto, &QLineEdit::returnPressed, this, [this, lista] { Guard([this, lista] { pPesquisa(lista()); }); });
    connect(l.CmbDisplayLabel, QOverload<int>::of(&QComboBox::activated), this, [this, lista] {
        Guard([this, lista] {
            ListaCliente& c = lista();
            pMontaPesquisa(c.Ds->DataSet(), c.modulo, c.CmbCampos, c.CmbDisplayLabel, c.CmbTipoPesquisa, c.Filtro);
            c.EdTexto->clear();
            pHabBotoes();
        });
    });
    return l;
}

ListaCliente& TFrmCadCli_Parceiros::fListaDaPagina(QWidget* Pagina)
{
    return Pagina == Cargos.Pagina ? Cargos : Pagina == Funcionarios.Pagina ? Funcionarios : Ambientes;
}

void TFrmCadCli_Parceiros::pCriaPCMSO()
{
    TbsPCMSO = MakeNamed<QWidget>(PgcCli_Parceiros, "TbsPCMSO");
    PgcCli_Parceiros->addTab(TbsPCMSO, QStringLiteral("PCMSO - Estrutura Organizacional"));
    auto* v = new QVBoxLayout(TbsPCMSO);
    const auto grade = [&](const char* nome, const char* rotulo, const QString& texto, QLabel*& Lb,
                           QPushButton*& in, QPushButton*& ex, const char* nIn, const char* nEx) {
        Lb = MakeLabel(TbsPCMSO, rotulo, texto);
        v->addWidget(Lb);
        auto* h = new QHBoxLayout;
        auto* grid = MakeNamed<DBGrid>(TbsPCMSO, nome);
        grid->SetReadOnly(true);
        grid->SetMultiSelect(true);
        pCtrlASelecionaTodos(grid);
        h->addWidget(grid, 1);
        auto* b = new QVBoxLayout;
        in = MakeButton(TbsPCMSO, nIn, QStringLiteral("&Incluir"));
        ex = MakeButton(TbsPCMSO, nEx, QStringLiteral("&Excluir"));
        b->addWidget(in);
        b->addWidget(ex);
        b->addStretch(1);
        h->addLayout(b);
        v->addLayout(h, 1);
        return grid;
    };
    DBGridCli_ParLotacoes = grade("DBGridCli_ParLotacoes", "LbLotacoes", QStringLiteral("Ambientes de Trabalho"),
                                  LbLotacoes, BtnInLotacao, BtnExLotacao, "BtnInLotacao", "BtnExLotacao");
    DBGridCli_ParLotacoes->setDataSource(new DataSource(CdsCli_ParLotacoes, this));
    DBGridCli_ParCargos = grade("DBGridCli_ParCargos", "LbCargos", QStringLiteral("Cargos"), LbCargos, BtnInCargo,
                                BtnExCargo, "BtnInCargo", "BtnExCargo");
    DBGridCli_ParCargos->setDataSource(new DataSource(CdsCli_ParCargos, this));
    PgcRiscosExames = MakeNamed<QTabWidget>(TbsPCMSO, "PgcRiscosExames");
    PgcRiscosExames->addTab(new QWidget(PgcRiscosExames), QStringLiteral("Riscos"));
    PgcRiscosExames->addTab(new QWidget(PgcRiscosExames), QStringLiteral("Exames Solicitados"));
    PgcRiscosExames->setMaximumHeight(PgcRiscosExames->tabBar()->sizeHint().height() + 2);
    v->addWidget(PgcRiscosExames);
    QLabel* lbLista = nullptr;
    DBGridCli_MRRiscosExames = grade("DBGridCli_MRRiscosExames", "LbRiscosExames", QStringLiteral("Riscos"), lbLista,
                                     BtnInRiscoExame, BtnExRiscoExame, "BtnInRiscoExame", "BtnExRiscoExame");
    DsCli_ParRiscosExames = new DataSource(CdsCli_ParRiscos, this);
    DBGridCli_MRRiscosExames->setDataSource(DsCli_ParRiscosExames);
    // The risks in their group's colour (type 4 in the fixed yellow); the
    // exams in the grid's own.
    DBGridCli_MRRiscosExames->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        if (papel != Qt::ForegroundRole || DsCli_ParRiscosExames->DataSet() != CdsCli_ParRiscos
            || !CdsCli_ParRiscos->Active())
            return {};
        const auto valor = [&](const char* nome) {
            const Field* campo = CdsCli_ParRiscos->FindField(QString::fromLatin1(nome));
            return campo ? CdsCli_ParRiscos->valueAt(linha, campo->Index()) : QVariant();
        };
        const std::optional<TColor> cor = fCorGrupoRisco(valor("CorRisco").toString(), valor("Tipo_Risco").toInt());
        return cor ? QVariant(TColorToQColor(*cor)) : QVariant();
    });
    ConnectGuarded(PgcRiscosExames, &QTabWidget::currentChanged, this, [this, lbLista] {
        const bool exames = PgcRiscosExames->currentIndex() == 1;
        lbLista->setText(exames ? QStringLiteral("Exames Solicitados") : QStringLiteral("Riscos"));
        DsCli_ParRiscosExames->SetDataSet(exames ? CdsCli_ParExames : CdsCli_ParRiscos);
        if (linhasDe(CdsCli_ParCargos) > 0)
            pCarregaLista();
        pHabBotoes();
    });
    ConnectGuarded(BtnInLotacao, &QPushButton::clicked, this, [this] { pIncluiLotacoes(); });
    ConnectGuarded(BtnInCargo, &QPushButton::clicked, this, [this] { pIncluiCargos(); });
    ConnectGuarded(BtnInRiscoExame, &QPushButton::clicked, this, [this] {
        PgcRiscosExames->currentIndex() == 1 ? pIncluiExames() : pIncluiRiscos();
    });
    ConnectGuarded(BtnExLotacao, &QPushButton::clicked, this,
                   [this] { pExcluiEstrutura(CdsCli_ParLotacoes, DBGridCli_ParLotacoes); });
    ConnectGuarded(BtnExCargo, &QPushButton::clicked, this,
                   [this] { pExcluiEstrutura(CdsCli_ParCargos, DBGridCli_ParCargos); });
    ConnectGuarded(BtnExRiscoExame, &QPushButton::clicked, this, [this] {
        pExcluiEstrutura(PgcRiscosExames->currentIndex() == 1 ? CdsCli_ParExames : CdsCli_ParRiscos,
                         DBGridCli_MRRiscosExames);
    });
}

bool TFrmCadCli_Parceiros::fDireitoEstrutura(int iOperacao)
{
    fPermissao(1, kModulo, 0, nivModulo, opAlterar, true, true);
    return fPermissao(1, kModulo, kRecursoPCMSO, nivRecurso, qint16(iOperacao), true, true);
}

// --- Show, save, close ---------------------------------------------------------------------------

void TFrmCadCli_Parceiros::pAbreDetalhes()
{
    pAbreSatelite(CdsCli_Ad, pPadroesCli_Ad);
    pAbreSatelite(CdsCli_Parceiros, nullptr);
    pReliga();
    pRetornaDataSetServer(CdsMedCoord, QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, P.Nome FROM Pessoas P"
                                                      " WHERE P.ID_Pessoa = %1")
                                           .arg(fInteiroCampo(CdsCli_Parceiros, "ID_MedCoord", -1)));
    // The PCMSO page only for who may see it.
    const int pcmso = PgcCli_Parceiros->indexOf(TbsPCMSO);
    PgcCli_Parceiros->setTabVisible(pcmso, fPermissao(1, kModulo, kRecursoPCMSO, nivRecurso, opConsultar, false, false));
    // The forms this one opens: environments, and employees without NIT.
    pCamposModulo(DM1->CdsCli_Lotacoes);
    DM1->CdsCli_Lotacoes->FieldByName(QStringLiteral("Tipo_Lotacao"))->SetTag(2);
    if (Field* nit = DM1->CdsFuncionarios->FindField(QStringLiteral("CCM_NIT"))) {
        m_nitObrigatorio = nit->Required();
        nit->SetRequired(false);
    }
    PgcCli_Parceiros->setCurrentWidget(TbsGeral);
}

void TFrmCadCli_Parceiros::pReliga()
{
    ClientDataSet* parceiro = DM1->CdsParceiros;
    const int aberto = parceiro->Active() && !parceiro->IsEmpty() ? fInteiroCampo(parceiro, "ID_Pessoa") : 0;
    const bool temVinculo = !CdsCli_Parceiros->IsEmpty();
    if (aberto > 0 && fReligaParceiro(temVinculo, fInteiroCampo(CdsCli_Parceiros, "ID_Parceiro"), aberto)) {
        if (temVinculo)
            CdsCli_Parceiros->Edit();
        else
            CdsCli_Parceiros->Append();
        if (IDPessoa() > 0)
            CdsCli_Parceiros->FieldByName(QStringLiteral("ID_Cliente"))->SetAsInteger(IDPessoa());
        CdsCli_Parceiros->FieldByName(QStringLiteral("ID_Parceiro"))->SetAsInteger(aberto);
        CdsCli_Parceiros->FieldByName(QStringLiteral("Bloqueado"))->SetAsInteger(1);
        CdsCli_Parceiros->FieldByName(QStringLiteral("ID_MedCoord"))->Clear();
    }
    if (!CdsCli_Parceiros->FieldByName(QStringLiteral("ID_Parceiro"))->IsNull() && aberto > 0) {
        EdID_Parceiro->setText(QString::number(aberto));
        EdNome_Parceiro->setText(parceiro->FieldByName(QStringLiteral("Nome"))->AsString());
    } else {
        EdID_Parceiro->clear();
        EdNome_Parceiro->clear();
    }
}

void TFrmCadCli_Parceiros::pValidaRegistro()
{
    if (EdID_Parceiro->text().isEmpty() || EdNome_Parceiro->text().isEmpty()) {
        PgcCli_Parceiros->setCurrentWidget(TbsGeral);
        EdID_Parceiro->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento da prestadora - Empresa parceira detentora do "
                                   "contrato."));
    }
    TFrmCadPessoaJuridica::pValidaRegistro();
}

void TFrmCadCli_Parceiros::FormClose()
{
    for (ClientDataSet* ds : {CdsCli_ParLotacoes, CdsCli_ParCargos, CdsCli_ParRiscos, CdsCli_ParExames, CdsMedCoord})
        ds->Close();
    DM1->CdsCli_Lotacoes->Close();
    DM1->CdsCli_Cargos->Close();
    mainWindowState().LbPesquisarPor = {};
    if (Field* nit = DM1->CdsFuncionarios->FindField(QStringLiteral("CCM_NIT")); nit && m_nitObrigatorio.isValid())
        nit->SetRequired(m_nitObrigatorio.toBool());
    TFrmCadPessoaJuridica::FormClose();
}

// --- The company's lists -------------------------------------------------------------------------

void TFrmCadCli_Parceiros::pEntraPagina()
{
    QWidget* pagina = PgcCli_Parceiros->currentWidget();
    const int id = IDPessoa();
    const auto prepara = [&](ListaCliente& l, ClientDataSet* ds, const char* filtro, const QString& padrao) {
        l.Ds->SetDataSet(ds);
        l.CmbTipoPesquisa->setCurrentIndex(tpQualquerParte);
        pPreparaBarraPesquisa(l, ds, FiltroPesquisa{QString::fromLatin1(filtro), id}, padrao, id > 1);
        l.CmbTipoPesquisa->setEnabled(id > 1);
    };
    if (pagina == Ambientes.Pagina) {
        DM1->CdsCli_Lotacoes->FieldByName(QStringLiteral("Tipo_Lotacao"))->SetTag(2);
        prepara(Ambientes, DM1->CdsCli_Lotacoes, "Ambientes", QStringLiteral("Descrição"));
    } else if (pagina == Cargos.Pagina) {
        prepara(Cargos, DM1->CdsCli_Cargos, "Cliente", QStringLiteral("Descrição"));
    } else if (pagina == Funcionarios.Pagina) {
        MainWindowState::TagHintHolder& atual = mainWindowState().LbPesquisarPor;
        atual.Tag = id;
        atual.Hint = Cadastro()->FieldByName(QStringLiteral("Nome"))->AsString();
        pSetCli_Cfg(id);
        DM1->CdsCli_Funcionarios->Close();
        prepara(Funcionarios, DM1->CdsCli_Funcionarios, "Cliente", QStringLiteral("Nome"));
    } else if (pagina == TbsPCMSO) {
        pAbreEstrutura();
    }
    pHabBotoes();
}

void TFrmCadCli_Parceiros::pPesquisa(ListaCliente& Lista)
{
    pPesquisaLista(Lista);
    pHabBotoes();
}

void TFrmCadCli_Parceiros::pHabBotoes()
{
    TFrmCadPessoaJuridica::pHabBotoes();
    for (ListaCliente* l : {&Ambientes, &Cargos, &Funcionarios}) {
        if (!l->BtnIncluir)
            continue;
        const ClientDataSet* ds = l->Ds->DataSet();
        const int linhas = ds && ds->Active() ? ds->RecordCount() : 0;
        l->BtnIncluir->setEnabled(Modo() == 1);
        l->BtnEditar->setEnabled(l->BtnIncluir->isEnabled() && linhas > 0);
        l->BtnExcluir->setEnabled(l->BtnEditar->isEnabled());
        l->LbQtde->setText(QStringLiteral("%1 Registro(s)").arg(linhas));
    }
    if (!BtnInLotacao)
        return;
    const BotoesEstrutura b =
        fBotoesEstrutura(linhasDe(CdsCli_ParLotacoes), linhasDe(CdsCli_ParCargos),
                         linhasDe(PgcRiscosExames->currentIndex() == 1 ? CdsCli_ParExames : CdsCli_ParRiscos),
                         PgcRiscosExames->currentIndex() == 1);
    BtnInLotacao->setEnabled(b.incluirAmbiente);
    BtnExLotacao->setEnabled(b.excluirAmbiente);
    BtnInCargo->setEnabled(b.incluirCargo);
    BtnExCargo->setEnabled(b.excluirCargo);
    BtnInRiscoExame->setEnabled(b.incluirLista);
    BtnExRiscoExame->setEnabled(b.excluirLista);
}

void TFrmCadCli_Parceiros::pIncluir(ListaCliente& Lista)
{
    pSalvaAntes();
    const auto fim = qScopeGuard([this] { pHabBotoes(); });
    if (&Lista == &Funcionarios) {
        fPermissao(1, kModulo, 0, nivModulo, opAlterar, true, true);
        pEditar(Lista);
        return;
    }
    if (&Lista == &Ambientes)
        DM1->CdsCli_Lotacoes->FieldByName(QStringLiteral("Tipo_Lotacao"))->SetTag(2);
    pManutencaoModulo(Lista.modulo, acIncluir);
}

void TFrmCadCli_Parceiros::pEditar(ListaCliente& Lista)
{
    pSalvaAntes();
    const auto fim = qScopeGuard([this] { pHabBotoes(); });
    if (&Lista != &Funcionarios) {
        if (&Lista == &Ambientes)
            DM1->CdsCli_Lotacoes->FieldByName(QStringLiteral("Tipo_Lotacao"))->SetTag(2);
        pManutencaoModulo(Lista.modulo, acEditar);
        return;
    }
    // The employee record works on this company as a partner's client.
    const bool incluir = sender() == Lista.BtnIncluir;
    MainWindowState::TagHintHolder& atual = mainWindowState().LbPesquisarPor;
    atual.Tag = IDPessoa();
    atual.Hint = Cadastro()->FieldByName(QStringLiteral("Nome"))->AsString();
    // The marker is a field of the clients' list, which may not have been
    // opened yet.
    pCamposModulo(DM1->CdsClientes);
    if (Field* contexto = DM1->CdsClientes->FindField(QStringLiteral("Funcionario")))
        contexto->SetTag(2);
    DM1->CdsCli_Funcionarios->SetTag(0);
    // The employee record points the list's provider at its own rows: the
    // page's search is built again, and run again when it has a text.
    const auto pesquisa = qScopeGuard([this, &Lista] {
        Guard([this, &Lista] {
            pMontaPesquisa(DM1->CdsCli_Funcionarios, Lista.modulo, Lista.CmbCampos, Lista.CmbDisplayLabel,
                           Lista.CmbTipoPesquisa, Lista.Filtro);
            if (!Lista.EdTexto->text().isEmpty())
                pPesquisaLista(Lista);
        });
    });
    const auto limpa = qScopeGuard([] {
        if (Field* marcador = DM1->CdsFuncionarios->FindField(QStringLiteral("Funcionario")))
            marcador->SetTag(0);
        if (Field* contexto = DM1->CdsClientes->FindField(QStringLiteral("Funcionario")))
            contexto->SetTag(0);
        DM1->CdsCli_Funcionarios->SetTag(0);
        DM1->CdsFuncionarios->Close();
    });
    pManutencaoModulo(160, incluir ? acIncluir : acEditar);
}

void TFrmCadCli_Parceiros::pExcluir(ListaCliente& Lista)
{
    pSalvaAntes();
    const auto fim = qScopeGuard([this] { pHabBotoes(); });
    if (&Lista == &Funcionarios) {
        fPermissao(1, kModulo, 0, nivModulo, opAlterar, true, true);
        fPermissao(1, 160, 0, nivModulo, opExcluir, true, true);
        pExcluiSelecionados(DM1->CdsCli_Funcionarios, Lista.Grid, true);
        return;
    }
    if (!Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")))
        return;
    fPermissao(1, kModulo, 0, nivModulo, opAlterar, true, true);
    pManutencaoModulo(Lista.modulo, acExcluir);
}

// --- PCMSO structure ------------------------------------------------------------------------------

void TFrmCadCli_Parceiros::pAbreEstrutura()
{
    const QVariant id = IDPessoa() > 0 ? QVariant(IDPessoa()) : QVariant(-1);
    if (!CdsCli_ParLotacoes->Active() || CdsCli_ParLotacoes->params()[0].value != id) {
        LbLotacoes->setProperty("Tag", 1);
        const auto fim = qScopeGuard([this] { LbLotacoes->setProperty("Tag", 0); });
        pAbreDetalhe(CdsCli_ParLotacoes, {id});
        pColunas(CdsCli_ParLotacoes, DBGridCli_ParLotacoes, {{"Dsc_Lotacao", "Descrição"}, {"ID_Lotacao", "ID"}});
    }
    pCarregaCargos();
}

void TFrmCadCli_Parceiros::pCarregaCargos()
{
    if (linhasDe(CdsCli_ParLotacoes) <= 0) {
        for (ClientDataSet* ds : {CdsCli_ParCargos, CdsCli_ParRiscos, CdsCli_ParExames})
            ds->Close();
        pHabBotoes();
        return;
    }
    LbCargos->setProperty("Tag", 1);
    {
        const auto fim = qScopeGuard([this] { LbCargos->setProperty("Tag", 0); });
        pAbreDetalhe(CdsCli_ParCargos, {IDPessoa(), fInteiroCampo(CdsCli_ParLotacoes, "ID_Lotacao")});
        const QString dsc = CdsCli_ParLotacoes->FieldByName(QStringLiteral("Dsc_Lotacao"))->AsString();
        pColunas(CdsCli_ParCargos, DBGridCli_ParCargos, {{"Dsc_Cargo", "Funções"}, {"ID_Cargo", "ID"}});
        if (!dsc.isEmpty())
            CdsCli_ParCargos->FieldByName(QStringLiteral("Dsc_Cargo"))->SetDisplayLabel(QStringLiteral("Funções (%1)").arg(dsc));
    }
    pCarregaLista();
}

void TFrmCadCli_Parceiros::pCarregaLista()
{
    if (linhasDe(CdsCli_ParCargos) <= 0) {
        CdsCli_ParRiscos->Close();
        CdsCli_ParExames->Close();
        pHabBotoes();
        return;
    }
    const bool exames = PgcRiscosExames->currentIndex() == 1;
    ClientDataSet* lista = exames ? CdsCli_ParExames : CdsCli_ParRiscos;
    (exames ? CdsCli_ParRiscos : CdsCli_ParExames)->Close();
    pAbreDetalhe(lista, {IDPessoa(), fInteiroCampo(CdsCli_ParCargos, "ID_Lotacao"),
                         fInteiroCampo(CdsCli_ParCargos, "ID_Cargo")});
    const QString dsc = CdsCli_ParCargos->FieldByName(QStringLiteral("Dsc_Cargo"))->AsString();
    if (exames) {
        pColunas(lista, DBGridCli_MRRiscosExames, {{"Dsc_Exame", "Exames"}, {"ID_Exame", "ID"}});
        if (!dsc.isEmpty())
            lista->FieldByName(QStringLiteral("Dsc_Exame"))->SetDisplayLabel(QStringLiteral("Exames (%1)").arg(dsc));
    } else {
        pColunas(lista, DBGridCli_MRRiscosExames,
                 {{"Dsc_Risco", "Riscos"}, {"ID_Risco", "ID"}, {"Dsc_Agente", "Agente"}, {"ID_Agente", "ID"}});
        if (!dsc.isEmpty())
            lista->FieldByName(QStringLiteral("Dsc_Risco"))->SetDisplayLabel(QStringLiteral("Riscos (%1)").arg(dsc));
    }
    DsCli_ParRiscosExames->SetDataSet(lista);
    pHabBotoes();
}

void TFrmCadCli_Parceiros::pIncluiDaPesquisa(const ItemPesquisa& Item)
{
    QLabel* flag = Item.Lista == CdsCli_ParLotacoes ? LbLotacoes : LbCargos;
    flag->setProperty("Tag", 1);
    const auto fim = qScopeGuard([this, flag, &Item] {
        flag->setProperty("Tag", 0);
        DM1->CdsTmp->Close();
        Item.Busca->Close();
        Guard([this, flag] {
            if (flag == LbLotacoes)
                pCarregaCargos();
            else
                pCarregaLista();
        });
    });
    if (fPesquisar(Item.iModulo, Item.Busca, Item.Filtro, QStringLiteral("Descrição"), Item.sTitulo, 0, 1, 0) != mrOk)
        return;
    ClientDataSet* tmp = DM1->CdsTmp;
    QHash<int, QString> descricoes;
    QList<int> escolhidos;
    for (tmp->First(); !tmp->Eof(); tmp->Next()) {
        const int id = fInteiroCampo(tmp, Item.sIdBusca);
        escolhidos << id;
        descricoes.insert(id, tmp->FieldByName(QStringLiteral("Descricao"))->AsString().left(Item.iTamanho));
    }
    // The level above (the environment, the position) of the rows added.
    const QList<std::pair<const char*, int>> acima = Item.Lista == CdsCli_ParLotacoes ? QList<std::pair<const char*, int>>{}
        : Item.Lista == CdsCli_ParCargos
        ? QList<std::pair<const char*, int>>{{"ID_Lotacao", fInteiroCampo(CdsCli_ParLotacoes, "ID_Lotacao")}}
        : QList<std::pair<const char*, int>>{{"ID_Lotacao", fInteiroCampo(CdsCli_ParCargos, "ID_Lotacao")},
                                             {"ID_Cargo", fInteiroCampo(CdsCli_ParCargos, "ID_Cargo")}};
    const QList<int> novos = fNovosNoEscopo(idsDe(Item.Lista, Item.sId), escolhidos);
    for (int id : novos) {
        Item.Lista->Append();
        for (const auto& [campo, valor] : acima)
            Item.Lista->FieldByName(QString::fromLatin1(campo))->SetAsInteger(valor);
        Item.Lista->FieldByName(QString::fromLatin1(Item.sId))->SetAsInteger(id);
        Item.Lista->FieldByName(QString::fromLatin1(Item.sDescricao))->SetAsString(descricoes.value(id));
        Item.Lista->Post();
    }
    if (!novos.isEmpty())
        pAplicaJuntos({Item.Lista});
}

void TFrmCadCli_Parceiros::pIncluiLotacoes()
{
    const int antes = IDPessoa();
    pSalvaAntes();
    if (IDPessoa() != antes)
        CdsCli_ParLotacoes->Close();
    pAbreEstrutura();
    pCamposModulo(DM1->CdsCli_Lotacoes);
    DM1->CdsCli_Lotacoes->FieldByName(QStringLiteral("Tipo_Lotacao"))->SetTag(2);
    pIncluiDaPesquisa({CdsCli_ParLotacoes, 15, DM1->CdsCli_Lotacoes, FiltroPesquisa{QStringLiteral("Ambientes"), IDPessoa()},
                       QStringLiteral("Ambientes de Trabalho"), "ID_Lotacao", "ID_Lotacao", "Dsc_Lotacao", 80});
}

void TFrmCadCli_Parceiros::pIncluiCargos()
{
    pSalvaAntes();
    if (linhasDe(CdsCli_ParLotacoes) <= 0)
        return;
    pIncluiDaPesquisa({CdsCli_ParCargos, 16, DM1->CdsCli_Cargos, FiltroPesquisa{QStringLiteral("Cliente"), IDPessoa()},
                       QStringLiteral("Cargos da Lotação %1)")
                           .arg(CdsCli_ParLotacoes->FieldByName(QStringLiteral("Dsc_Lotacao"))->AsString()),
                       "ID_Cargo", "ID_Cargo", "Dsc_Cargo", 80});
}

void TFrmCadCli_Parceiros::pIncluiExames()
{
    pSalvaAntes();
    if (linhasDe(CdsCli_ParCargos) <= 0)
        return;
    pIncluiDaPesquisa({CdsCli_ParExames, 4, DM1->CdsProdutos, FiltroPesquisa{QStringLiteral("ExamesComplementares")},
                       QStringLiteral("Exames Complementares"), "ID_Produto", "ID_Exame", "Dsc_Exame", 100});
}

void TFrmCadCli_Parceiros::pIncluiRiscos()
{
    pSalvaAntes();
    if (linhasDe(CdsCli_ParCargos) <= 0)
        return;
    std::unique_ptr<FormBase> seletor =
        fCriaTela(QStringLiteral("TFrmCadIncluirRiscos"), QStringLiteral("Incluir Fatores de Risco"));
    LbCargos->setProperty("Tag", 1);
    const auto fim = qScopeGuard([this] {
        LbCargos->setProperty("Tag", 0);
        Guard([this] { pCarregaLista(); });
    });
    auto* lbRiscos = seletor->findChild<QLabel*>(QStringLiteral("LbRiscos"));
    SetHint(lbRiscos, QStringLiteral("no Setor %1, no Cargo %2")
                          .arg(CdsCli_ParCargos->FieldByName(QStringLiteral("Dsc_Cargo"))->AsString().isEmpty()
                                   ? QString()
                                   : CdsCli_ParLotacoes->FieldByName(QStringLiteral("Dsc_Lotacao"))->AsString(),
                               CdsCli_ParCargos->FieldByName(QStringLiteral("Dsc_Cargo"))->AsString()));
    if (ShowModal(seletor.get()) != mrOk)
        return;
    auto* sel = seletor->findChild<ClientDataSet*>(QStringLiteral("CdsRis_Selecionados"));
    if (!sel)
        return;
    const int lotacao = fInteiroCampo(CdsCli_ParCargos, "ID_Lotacao");
    const int cargo = fInteiroCampo(CdsCli_ParCargos, "ID_Cargo");
    QList<int> escolhidos;
    for (sel->First(); !sel->Eof(); sel->Next())
        escolhidos << fInteiroCampo(sel, "ID_Agente");
    const QList<int> novos = fNovosNoEscopo(idsDe(CdsCli_ParRiscos, "ID_Agente"), escolhidos);
    for (sel->First(); !sel->Eof(); sel->Next()) {
        if (!novos.contains(fInteiroCampo(sel, "ID_Agente")))
            continue;
        CdsCli_ParRiscos->Append();
        CdsCli_ParRiscos->FieldByName(QStringLiteral("ID_Lotacao"))->SetAsInteger(lotacao);
        CdsCli_ParRiscos->FieldByName(QStringLiteral("ID_Cargo"))->SetAsInteger(cargo);
        for (const char* c : {"ID_Risco", "ID_Agente", "Dsc_Risco", "Dsc_Agente", "Tipo_Risco", "CorRisco"}) {
            const Field* de = sel->FindField(QString::fromLatin1(c));
            if (de && !de->IsNull())
                CdsCli_ParRiscos->FieldByName(QString::fromLatin1(c))->SetValue(de->Value());
        }
        CdsCli_ParRiscos->Post();
    }
    sel->Close();
    if (!novos.isEmpty())
        pAplicaJuntos({CdsCli_ParRiscos});
}

void TFrmCadCli_Parceiros::pExcluiEstrutura(ClientDataSet* Lista, DBGrid* Grid)
{
    pSalvaAntes();
    QLabel* flag = Lista == CdsCli_ParLotacoes ? LbLotacoes : LbCargos;
    flag->setProperty("Tag", 1);
    const auto fim = qScopeGuard([this, flag, Lista] {
        flag->setProperty("Tag", 0);
        Guard([this, Lista] {
            if (Lista == CdsCli_ParLotacoes)
                pCarregaCargos();
            else
                pCarregaLista();
        });
    });
    pExcluiSelecionados(Lista, Grid, true);
}

} // namespace vemo

#include "moc_UCadCli_Parceiros.cpp"
