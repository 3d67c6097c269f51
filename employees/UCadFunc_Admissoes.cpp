/*
 * Runs the dialog for one admission: dates, salary, registration number and dismissal, plus tabs
 * for occupations, stability periods and the PPP. The caller puts the admission's dataset in
 * DsFunc_Admissoes before showing the form; the three child datasets belong to the form and open
 * by the admission's id. FormShow records the status and number as shown, and pSalva compares
 * against them to recognise a dismissal and what to mark on the caller's page. List and print
 * actions go through pSalvaAntes first, so they work on an admission that is stored and has an id.
 * FormClose drops whatever was not applied.
 */
#include "UCadFunc_Admissoes.h"

#include "UAdmissoesRegras.h"
#include "UCadFunc_Lotacoes.h"

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPacotes.h"
#include "core/UPermissao.h"
#include "core/UUtilitarios.h"
#include "core/rules/UEstabilidade.h"
#include "UCadFunc_Estabilidade.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace employees;

namespace employees {

// The new dataset is owned by Dono and comes back closed, with its provider set but no parameters
// fetched.
ClientDataSet* fConjuntoAdmissao(QObject* Dono, const char* sNome, const char* sProvedor)
{
    auto* ds = new ClientDataSet(Dono);
    ds->setObjectName(QString::fromLatin1(sNome));
    ds->SetRemoteServer(DM1->DMFuncionarios);
    ds->SetProviderName(QString::fromLatin1(sProvedor));
    // A row refused on apply raises the server's message instead of choosing a reconcile action,
    // so the save stops there.
    ds->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
        RaiseDatabaseError(e.message);
    };
    return ds;
}

// Values go to the parameters by position, so their order must match the provider's query. Surplus
// values are ignored, and a parameter without a value keeps the one it had.
void pAbreComParametros(ClientDataSet* Cds, const QList<QVariant>& Valores)
{
    Cds->Close();
    // The parameter definitions are fetched on the first open and reused later; without them the
    // loop below would have nothing to fill.
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    for (qsizetype i = 0; i < Valores.size() && i < Cds->params().count(); ++i)
        Cds->params()[int(i)].value = Valores[i];
    Cds->Open();
}

// A null field gives an invalid QDate, which callers test with isValid() before using the date.
QDate fDataCampo(const ClientDataSet* Cds, const char* sCampo)
{
    const QVariant v = fValorCampo(Cds, sCampo);
    return v.isNull() ? QDate() : v.toDate();
}

// Posts what is still being edited and applies the open datasets together, with sComando handed
// over through BeforeApplyUpdates. Null or closed datasets are skipped, so a PPP tab that was not
// visited adds nothing to the save.
void pAplicaComComando(const QList<ClientDataSet*>& Conjuntos, const QString& sComando)
{
    QList<ClientDataSet*> abertos;
    QList<std::function<void(ClientDataSet&, QVariant&)>> antes;
    for (ClientDataSet* ds : Conjuntos) {
        if (!ds || !ds->Active())
            continue;
        if (ds->IsEditing())
            ds->Post();
        abertos << ds;
        antes << ds->BeforeApplyUpdates;
        // Whichever dataset leads the apply carries the command.
        ds->BeforeApplyUpdates = [sComando](ClientDataSet&, QVariant& dono) { dono = sComando; };
    }
    // The hooks are lent for this one apply. The guard puts the old ones back even when the apply
    // raises, otherwise a later save would send this command again. Both lists grow together, so
    // index i refers to the same dataset in each.
    const auto restaura = qScopeGuard([&] {
        for (qsizetype i = 0; i < abertos.size(); ++i)
            abertos[i]->BeforeApplyUpdates = antes[i];
    });
    pAplicaJuntos(abertos);
}

// IsEditing covers a row still being typed, ChangeCount rows already posted but not applied;
// either one counts as unsaved work. A closed dataset has none.
bool fPendente(const ClientDataSet* Cds)
{
    return Cds->Active() && (Cds->IsEditing() || Cds->ChangeCount() > 0);
}

QLabel* fLinkAdmissao(QWidget* Pai, const char* sNome, const QString& sTexto)
{
    QLabel* l = MakeLabel(Pai, sNome, QString());
    l->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    pTextoLink(l, sTexto);
    return l;
}

// The caption is escaped because the label renders it as HTML. The "#" target leads nowhere: the
// click reaches the form through linkActivated.
void pTextoLink(QLabel* Link, const QString& sTexto)
{
    Link->setText(QStringLiteral("<a href=\"#\">%1</a>").arg(sTexto.toHtmlEscaped()));
}

DBGrid* fGradeLista(QWidget* Pai, const char* sNome, DataSource* Ds)
{
    auto* g = MakeNamed<DBGrid>(Pai, sNome);
    g->setDataSource(Ds);
    g->SetReadOnly(true);
    g->SetMultiSelect(true);
    return g;
}

// The order matters: Cancel drops the row being edited, CancelUpdates the posted rows not yet
// applied, and then the dataset closes with nothing pending.
void pDescartaFecha(ClientDataSet* Cds)
{
    if (Cds->Active() && Cds->IsEditing())
        Cds->Cancel();
    if (Cds->Active())
        Cds->CancelUpdates();
    Cds->Close();
}

// Asks for the change right at module level and then for the resource. Nothing is returned:
// callers rely on fPermissao itself to stop a refused action.
void pPermissaoEdicao()
{
    fPermissao(1, 160, 0, nivModulo, opAlterar, true, true);
    fPermissao(1, 160, 1, nivRecurso, opAlterar, true, true);
}

QLineEdit* fSomenteLeitura(QWidget* Pai, const char* sNome)
{
    auto* e = MakeNamed<QLineEdit>(Pai, sNome);
    e->setReadOnly(true);
    SetReadOnlyLook(e, true);
    return e;
}

} // namespace employees

namespace {


// A tab's list with its three buttons.
DBGrid* lista(QWidget* aba, const char* nome, DataSource* ds, QPushButton*& ed, QPushButton*& in, QPushButton*& ex,
              const char* sEd, const char* sIn, const char* sEx)
{
    // The buttons come back through the reference parameters ed, in and ex, so the form's members
    // are set here and can be connected later in pMonta.
    auto* v = new QVBoxLayout(aba);
    DBGrid* g = fGradeLista(aba, nome, ds);
    v->addWidget(g, 1);
    auto* h = new QHBoxLayout;
    ed = MakeButton(aba, sEd, QStringLiteral("&Editar"));
    in = MakeButton(aba, sIn, QStringLiteral("&Incluir"));
    ex = MakeButton(aba, sEx, QStringLiteral("&Excluir"));
    h->addStretch(1);
    for (QPushButton* b : {ed, in, ex})
        h->addWidget(b);
    v->addLayout(h);
    return g;
}

} // namespace

// The data sources must exist before pMonta binds widgets to them, so it runs last.
// DsFunc_Admissoes has no dataset yet at this point, which is why the hooks call Admissao() when
// they fire instead of capturing a pointer.
TFrmCadFunc_Admissoes::TFrmCadFunc_Admissoes(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadFunc_Admissoes"));
    SetCaption(QStringLiteral("Vemo® q5 - Registros de Admissões"));
    DsFunc_Admissoes = new DataSource(this);
    DsFunc_Admissoes->setObjectName(QStringLiteral("DsFunc_Admissoes"));
    CdsFunc_AdmissoesAd = fConjuntoAdmissao(this, "CdsFunc_AdmissoesAd", "DspFunc_AdmissoesAd");
    DsFunc_AdmissoesAd = new DataSource(CdsFunc_AdmissoesAd, this);
    CdsFunc_Lotacoes = fConjuntoAdmissao(this, "CdsFunc_Lotacoes", "DspFunc_Lotacoes");
    DsFunc_Lotacoes = new DataSource(CdsFunc_Lotacoes, this);
    CdsFunc_Estabilidade = fConjuntoAdmissao(this, "CdsFunc_Estabilidade", "DspFunc_Estabilidade");
    // A row added to a list belongs to the admission (0 while it has no id).
    for (ClientDataSet* ds : {CdsFunc_AdmissoesAd, CdsFunc_Lotacoes, CdsFunc_Estabilidade}) {
        // The id is read at the moment of the insert. A PPP row added while it is 0 gets the real
        // one in pSalva; the other two lists have the admission saved before they append.
        ds->AfterInsert = [this](ClientDataSet& d) {
            d.FieldByName(QStringLiteral("ID_Admissao"))->SetAsInteger(qMax(0, fIDAdmissao()));
        };
    }
    // The occupations and stability periods change with the edit right.
    for (ClientDataSet* ds : {CdsFunc_Lotacoes, CdsFunc_Estabilidade})
        ds->BeforeInsert = ds->BeforeEdit = ds->BeforeDelete = [](ClientDataSet&) { pPermissaoEdicao(); };
    // The PPP's observation changes the admission too.
    CdsFunc_AdmissoesAd->BeforeInsert = CdsFunc_AdmissoesAd->BeforeEdit = [this](ClientDataSet&) {
        if (!Admissao()->IsEditing())
            Admissao()->Edit();
    };
    pMonta();
}

// Looked up on every call because the dataset is the caller's and is attached after construction.
ClientDataSet* TFrmCadFunc_Admissoes::Admissao() const
{
    return DsFunc_Admissoes->DataSet();
}

// A null id reads as 0. Throughout the form an id of 0 or less means that the admission has not
// been stored yet.
int TFrmCadFunc_Admissoes::fIDAdmissao() const
{
    return fInteiroCampo(Admissao(), "ID_Admissao", 0);
}

void TFrmCadFunc_Admissoes::pMonta()
{
    resize(900, 600);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    auto* dados = MakeNamed<QWidget>(this, "PanelDados");
    auto* g = new QGridLayout(dados);
    g->setContentsMargins(10, 10, 10, 4);
    g->setVerticalSpacing(2);
    raiz->addWidget(dados);

    DBEdID_Admissao = fCampoGrade<DBEdit>(dados, g, "LbID", QStringLiteral("ID"), "DBEdID_Admissao", DsFunc_Admissoes,
                                          "ID_Admissao", 0, 0);
    // The id is not typed: pSalva obtains it from the server.
    DBEdID_Admissao->setReadOnly(true);
    SetReadOnlyLook(DBEdID_Admissao, true);
    DtpDta_Admissao = fCampoGrade<DBDataPicker>(dados, g, "LbDta_Admissao", QStringLiteral("Data Admissão"),
                                                "DtpDta_Admissao", DsFunc_Admissoes, "Dta_Admissao", 0, 1);
    EdPeriodo = fSomenteLeitura(dados, "EdPeriodo");
    g->addWidget(MakeLabel(dados, "LbPeriodo", QStringLiteral("Período")), 0, 2);
    g->addWidget(EdPeriodo, 1, 2);
    auto* rotulo = new QHBoxLayout;
    rotulo->setSpacing(2);
    rotulo->addWidget(MakeLabel(dados, "LbMatricula",
                                QStringLiteral("Número de Matrícula Atribuída ao Trabalhador")));
    LbMatricula_Obrig = MakeLabel(dados, "LbMatricula_Obrig", QStringLiteral("*"));
    LbMatricula_Obrig->setStyleSheet(QStringLiteral("color: red;"));
    rotulo->addWidget(LbMatricula_Obrig);
    rotulo->addStretch(1);
    g->addLayout(rotulo, 0, 3, 1, 2);
    DBEdMatricula = MakeNamed<DBEdit>(dados, "DBEdMatricula");
    DBEdMatricula->setDataSource(DsFunc_Admissoes);
    DBEdMatricula->setDataField(QStringLiteral("Matricula"));
    g->addWidget(DBEdMatricula, 1, 3, 1, 2);

    DBEdVlr_SalarioMes = fCampoGrade<DBEdit>(dados, g, "LbVlr_SalarioMes", QStringLiteral("Valor Salário"),
                                             "DBEdVlr_SalarioMes", DsFunc_Admissoes, "Vlr_SalarioMes", 1, 0);
    DBEdVlr_SalarioHora = fCampoGrade<DBEdit>(dados, g, "LbVlr_SalarioHora", QStringLiteral("Valor Hora"),
                                              "DBEdVlr_SalarioHora", DsFunc_Admissoes, "Vlr_SalarioHora", 1, 1);
    QLabel* lbDemissao = MakeLabel(dados, "LbDta_Demissao", QStringLiteral("Data Demissão"));
    lbDemissao->setStyleSheet(QStringLiteral("color: red;"));
    // Second line of fields: caption on grid row 2 and input on row 3, as the period above uses
    // rows 0 and 1.
    g->addWidget(lbDemissao, 2, 2);
    DtpDta_Demissao = MakeNamed<DBDataPicker>(dados, "DtpDta_Demissao");
    DtpDta_Demissao->setDataSource(DsFunc_Admissoes);
    DtpDta_Demissao->setDataField(QStringLiteral("Dta_Demissao"));
    g->addWidget(DtpDta_Demissao, 3, 2);
    LbDemissao = fLinkAdmissao(dados, "LbDemissao", QString());
    g->addWidget(LbDemissao, 3, 3);
    for (int c : {0, 1, 2})
        g->setColumnStretch(c, 1);
    g->setColumnStretch(3, 2);

    PgcAdmissao = MakeNamed<QTabWidget>(this, "PgcAdmissao");
    raiz->addWidget(PgcAdmissao, 1);
    TabShtOcupacoes = MakeNamed<QWidget>(PgcAdmissao, "TabShtOcupacoes");
    GridOcupacoes = lista(TabShtOcupacoes, "GridOcupacoes", DsFunc_Lotacoes, BtnEdOcupacao, BtnInOcupacao,
                          BtnExOcupacao, "BtnEdOcupacao", "BtnInOcupacao", "BtnExOcupacao");
    PgcAdmissao->addTab(TabShtOcupacoes, QStringLiteral("Ocupações"));
    // Finalised occupations in red.
    GridOcupacoes->SetRowColorCallback([this](int linha, int papel) -> QVariant {
        // Other roles get an empty value, which leaves the grid's own look in place.
        if (papel != Qt::ForegroundRole)
            return {};
        // The field is looked up at each paint because the dataset is closed and reopened while
        // the form lives. A closed dataset or a missing Status leaves the row uncoloured.
        const Field* f = CdsFunc_Lotacoes->Active() ? CdsFunc_Lotacoes->FindField(QStringLiteral("Status")) : nullptr;
        // The value is read by the number of the painted row, not from the current record.
        if (f && CdsFunc_Lotacoes->valueAt(linha, f->Index()).toInt() == 1)
            return QColor(Qt::red);
        return {};
    });
    TabShtEstabilidade = MakeNamed<QWidget>(PgcAdmissao, "TabShtEstabilidade");
    GridEstabilidade = lista(TabShtEstabilidade, "GridEstabilidade", new DataSource(CdsFunc_Estabilidade, this),
                             BtnEdEstabilidade, BtnInEstabilidade, BtnExEstabilidade, "BtnEdEstabilidade",
                             "BtnInEstabilidade", "BtnExEstabilidade");
    PgcAdmissao->addTab(TabShtEstabilidade, QStringLiteral("Estabilidade"));

    TabShtPPP = MakeNamed<QWidget>(PgcAdmissao, "TabShtPPP");
    auto* vp = new QVBoxLayout(TabShtPPP);
    vp->addWidget(MakeLabel(TabShtPPP, "LbObs_PPP",
                            QStringLiteral("Observação - Informações Necessárias à Analise do PPP")));
    DBMemoObs_PPP = MakeNamed<DBMemo>(TabShtPPP, "DBMemoObs_PPP");
    DBMemoObs_PPP->setDataSource(DsFunc_AdmissoesAd);
    DBMemoObs_PPP->setDataField(QStringLiteral("Obs_PPP"));
    vp->addWidget(DBMemoObs_PPP, 1);
    auto* hp = new QHBoxLayout;
    CkbDataFinal = MakeNamed<QCheckBox>(TabShtPPP, "CkbDataFinal");
    CkbDataFinal->setText(QStringLiteral("Desejo Informar a Data Final Manualmente"));
    hp->addWidget(CkbDataFinal);
    hp->addWidget(MakeLabel(TabShtPPP, "LbDataFinal", QStringLiteral("Data Final de Exposição")));
    DtpDataFinal = MakeNamed<QDateEdit>(TabShtPPP, "DtpDataFinal");
    DtpDataFinal->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    DtpDataFinal->setCalendarPopup(true);
    DtpDataFinal->setSpecialValueText(fTextoSelecione());
    // The minimum date stands for "no date": Qt shows the special text instead of 01/01/1900 while
    // the editor is at its minimum.
    DtpDataFinal->setMinimumDate(QDate(1900, 1, 1));
    DtpDataFinal->setDate(DtpDataFinal->minimumDate());
    DtpDataFinal->setEnabled(false);
    hp->addWidget(DtpDataFinal);
    hp->addStretch(1);
    BtnPPP = MakeButton(TabShtPPP, "BtnPPP", QStringLiteral("PPP"));
    BtnReciboPPP = MakeButton(TabShtPPP, "BtnReciboPPP", QStringLiteral("Recibo PPP"));
    hp->addWidget(BtnPPP);
    hp->addWidget(BtnReciboPPP);
    // The two radio buttons exclude each other because they share this group box as parent.
    auto* grbAtividade = MakeNamed<QGroupBox>(TabShtPPP, "GrbDescricaoAtividade");
    grbAtividade->setTitle(QStringLiteral("Descrição da Atividade"));
    RbAtivPPRA = MakeNamed<QRadioButton>(grbAtividade, "RbAtivPPRA");
    RbAtivPPRA->setText(QStringLiteral("Levantada no PPRA"));
    RbAtivPPRA->setChecked(true);
    RbAtivCBO = MakeNamed<QRadioButton>(grbAtividade, "RbAtivCBO");
    RbAtivCBO->setText(QStringLiteral("Cadastro do CBO"));
    auto* ha = new QHBoxLayout(grbAtividade);
    ha->addWidget(RbAtivPPRA);
    ha->addWidget(RbAtivCBO);
    ha->addStretch(1);
    vp->addWidget(grbAtividade);
    vp->addLayout(hp);
    PgcAdmissao->addTab(TabShtPPP, QStringLiteral("Perfil Profissiográfico Previdenciário - PPP"));

    const PainelCadastro painel = fPainelCadastro(this);
    EdUsu_Cad = painel.EdUsu_Cad;
    EdDta_Cad = painel.EdDta_Cad;
    BtnOk = painel.BtnOk;
    BtnCancelar = painel.BtnCancelar;
    raiz->addWidget(painel.Panel);

    // Handlers that can abort or raise run under the guard, since an exception must not travel
    // through Qt's event loop.
    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(LbDemissao, &QLabel::linkActivated, this, [this] { Guard([this] { LbDemissaoClick(); }); });
    ConnectGuarded(BtnInOcupacao, &QPushButton::clicked, this, [this] { pOcupacao(true); });
    ConnectGuarded(BtnEdOcupacao, &QPushButton::clicked, this, [this] { pOcupacao(false); });
    ConnectGuarded(BtnExOcupacao, &QPushButton::clicked, this, [this] { BtnExOcupacaoClick(); });
    // A double click does what the edit button does, and obeys its enabled state, so an empty list
    // does not open the window.
    connect(GridOcupacoes, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnEdOcupacao->isEnabled())
            Guard([this] { pOcupacao(false); });
    });
    ConnectGuarded(BtnInEstabilidade, &QPushButton::clicked, this, [this] { pEstabilidade(true); });
    ConnectGuarded(BtnEdEstabilidade, &QPushButton::clicked, this, [this] { pEstabilidade(false); });
    ConnectGuarded(BtnExEstabilidade, &QPushButton::clicked, this, [this] { BtnExEstabilidadeClick(); });
    connect(GridEstabilidade, &QAbstractItemView::doubleClicked, this, [this] {
        if (BtnEdEstabilidade->isEnabled())
            Guard([this] { pEstabilidade(false); });
    });
    ConnectGuarded(BtnPPP, &QPushButton::clicked, this, [this] { pImprimePPP(false); });
    ConnectGuarded(BtnReciboPPP, &QPushButton::clicked, this, [this] { pImprimePPP(true); });
    connect(CkbDataFinal, &QCheckBox::toggled, this, [this](bool marcada) {
        DtpDataFinal->setEnabled(marcada);
        // Ticking the box proposes the day read in FormShow; unticking returns to the minimum date
        // and so to the special text.
        DtpDataFinal->setDate(marcada ? m_hoje : DtpDataFinal->minimumDate());
    });
    // Connected after the tabs were added, because adding the first one already emits
    // currentChanged and the form has no admission at that time.
    connect(PgcAdmissao, &QTabWidget::currentChanged, this, [this] { Guard([this] { pEntraPagina(); }); });
    // A change of a date recomputes the period.
    for (DBDataPicker* p : {DtpDta_Admissao, DtpDta_Demissao})
        connect(p, &QDateEdit::dateChanged, this, [this] { pPeriodo(); });
}

// The state in which the dataset arrives decides the mode. In browse it is a stored admission (Tag
// 1); already in edit or insert it is a new one (Tag 0), which pSalva reads later. The caller must
// therefore not put an existing admission in edit beforehand.
void TFrmCadFunc_Admissoes::FormShow()
{
    CursorEspera espera;
    ClientDataSet* a = Admissao();
    // The day comes from the server, with the local clock as fallback. It has to be set before
    // pPeriodo, which uses it.
    m_hoje = fDtaDBServer().date();
    if (!m_hoje.isValid())
        m_hoje = QDate::currentDate();
    if (!a->IsEditing()) {
        SetTag(this, 1);
        pMostraAuditoria(a, EdUsu_Cad, EdDta_Cad);
        BtnOk->setFocus();
    } else {
        SetTag(this, 0);
        a->FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
        a->FieldByName(QStringLiteral("ID_Usu_Cad"))->SetAsInteger(fIDUsuarioLogado());
        SetCaption(Caption() + fSufixoNovoRegistro());
    }
    // Reference for pSalva: status 0 here and 1 at saving means the employee is being dismissed.
    // Both this and m_linkUsado are set before pLinkDemissao, which reads the latter.
    m_statusMostrado = fInteiroCampo(a, "Status", 0);
    m_linkUsado = false;
    pLinkDemissao();
    pPeriodo();
    pAbreOcupacoes();
    // The registration number is required while the NIT is.
    const bool obrigatoria = NITObrigatorio && !NITObrigatorio->isHidden();
    // isHidden tells whether the caller's mark was itself hidden; isVisible would also be false
    // whenever its window is off screen. Without a mark the number is optional. The flags are set
    // on the caller's dataset, so FormClose takes them off again.
    a->FieldByName(QStringLiteral("Matricula"))->SetRequired(obrigatoria);
    a->FieldByName(QStringLiteral("Dta_Admissao"))->SetRequired(true);
    // The required-field check names them by their captions.
    a->FieldByName(QStringLiteral("Matricula"))->SetDisplayLabel(QStringLiteral("Número de Matrícula"));
    a->FieldByName(QStringLiteral("Dta_Admissao"))->SetDisplayLabel(QStringLiteral("Data Admissão"));
    LbMatricula_Obrig->setVisible(obrigatoria);
    // Kept so that pSalva can tell a number filled in for the first time from one that was already
    // there.
    m_matriculaMostrada = fValorCampo(a, "Matricula").toString();
    PgcAdmissao->setCurrentWidget(TabShtOcupacoes);
}

// Brings the link and the dismissal date in line with the status. The link works once per show.
// The date opens only when there is one and either the link was used or the status is 0: a
// dismissed employee (status 1, date filled) has it locked, and so has an active one without a
// date.
void TFrmCadFunc_Admissoes::pLinkDemissao()
{
    ClientDataSet* a = Admissao();
    const int status = fInteiroCampo(a, "Status", 0);
    pTextoLink(LbDemissao, fLegendaDemissao(status));
    LbDemissao->setEnabled(!m_linkUsado);
    const bool comData = fDataCampo(a, "Dta_Demissao").isValid();
    DtpDta_Demissao->setEnabled(comData && (m_linkUsado || status == 0));
}

void TFrmCadFunc_Admissoes::pPeriodo()
{
    ClientDataSet* a = Admissao();
    // The date pickers also lead here, possibly before a dataset is attached or open.
    if (!a || !a->Active())
        return;
    EdPeriodo->setText(fPeriodo(fDataCampo(a, "Dta_Admissao"), fDataCampo(a, "Dta_Demissao"), m_hoje));
}

// Switches between dismissed and active in the dataset only; nothing reaches the server until
// pSalva. Any status other than 0 is treated as dismissed, so the question offers to reactivate.
void TFrmCadFunc_Admissoes::LbDemissaoClick()
{
    ClientDataSet* a = Admissao();
    const int status = fInteiroCampo(a, "Status", 0);
    if (!Confirma(status != 0 ? QStringLiteral("Deseja reativar este funcionário?")
                              : QStringLiteral("Deseja realmente demitir este funcionário?")))
        return;
    const MudancaStatus m = fAlternaStatus(status, fDataCampo(a, "Dta_Demissao"), QDate::currentDate());
    if (!a->IsEditing())
        a->Edit();
    a->FieldByName(QStringLiteral("Status"))->SetAsInteger(m.status);
    Field* data = a->FieldByName(QStringLiteral("Dta_Demissao"));
    // An invalid date from the rule means there is no dismissal, so the field goes back to null
    // instead of holding an empty date.
    if (m.data.isValid())
        data->SetValue(m.data);
    else
        data->Clear();
    // Set before pLinkDemissao, which then disables the link and lets the date be edited if there
    // is one.
    m_linkUsado = true;
    pLinkDemissao();
    pPeriodo();
    if (m.data.isValid())
        DtpDta_Demissao->setFocus();
}

// Marks the page handed over by the caller after a change of status, a new admission or a first
// registration number. Without a page it does nothing.
void TFrmCadFunc_Admissoes::pMarcaOcupacao()
{
    if (AbaOcupacao)
        SetTag(AbaOcupacao, 1);
}

// Saves the admission with its additional row in one transaction; a
// dismissal carries its command, once per show.
void TFrmCadFunc_Admissoes::pSalva()
{
    // The command is cleared on every exit, also when the save aborts, so a dismissal that failed
    // cannot travel with a later save.
    const auto limpa = qScopeGuard([this] { m_comando.clear(); });
    ClientDataSet* a = Admissao();
    if (a->IsEditing())
        pValidaCamposObrigatorios(a);
    const bool nova = Tag(this) == 0;
    const int status = fInteiroCampo(a, "Status", 0);
    // An employee being attended at the client is neither admitted again
    // nor dismissed.
    if (nova || (m_statusMostrado == 0 && status == 1))
        fExisteServer(QStringLiteral("SELECT ID_Atendimento FROM Atendimentos WHERE ID_Cliente = %1"
                                     " AND ID_Funcionario = %2 AND Status = 0")
                          .arg(fInteiroCampo(a, "ID_Cliente", 0))
                          .arg(fInteiroCampo(a, "ID_Funcionario", 0)),
                      QStringLiteral("ID_Atendimento"), QStringLiteral("Existe atendimento em aberto. Atendimento nº:"));
    // The rule receives the status as shown and as it is now, plus both dates, and answers with an
    // error text or with whether this save is a dismissal.
    const SalvaAdmissao s =
        fSalvaAdmissao(m_statusMostrado, status, fDataCampo(a, "Dta_Admissao"), fDataCampo(a, "Dta_Demissao"));
    if (!s.erro.isEmpty()) {
        // Enabled before the focus call, because a disabled widget cannot take focus and
        // pLinkDemissao may have locked it.
        DtpDta_Demissao->setEnabled(true);
        DtpDta_Demissao->setFocus();
        MsgBoxAbort(s.erro);
    }
    // The id is obtained before the apply, since the PPP row and the dismissal command both need
    // it and go out with the admission.
    if (fIDAdmissao() <= 0) {
        if (!a->IsEditing())
            a->Edit();
        a->FieldByName(QStringLiteral("ID_Admissao"))
            ->SetAsInteger(fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_Admissao")));
    }
    const int id = fIDAdmissao();
    // Gives a PPP row created before the id existed its admission: with ID_Admissao 0 and a new id
    // of 57, the row is edited to 57. An empty dataset is left alone, so saving does not create a
    // row by itself.
    if (CdsFunc_AdmissoesAd->Active() && (CdsFunc_AdmissoesAd->IsEditing() || !CdsFunc_AdmissoesAd->IsEmpty())
        && fInteiroCampo(CdsFunc_AdmissoesAd, "ID_Admissao", 0) != id) {
        if (!CdsFunc_AdmissoesAd->IsEditing())
            CdsFunc_AdmissoesAd->Edit();
        CdsFunc_AdmissoesAd->FieldByName(QStringLiteral("ID_Admissao"))->SetAsInteger(id);
    }
    // Built after the id is settled, because the command names the admission.
    if (s.demissao)
        m_comando = fComandoDemissao(fInteiroCampo(a, "ID_Cliente", 0), id, fDataCampo(a, "Dta_Demissao"));
    pAplicaComComando({a, CdsFunc_AdmissoesAd}, m_comando);
    if (status != m_statusMostrado)
        pMarcaOcupacao();
    // Updated only after the apply succeeded. If it raised, the old status stays and a retry is
    // still seen as a change.
    m_statusMostrado = status;
    pLinkDemissao();
    // From here on the admission counts as stored, so a second save in the same show skips the
    // steps for a new one.
    if (nova) {
        SetTag(this, 1);
        if (PreCadastro && PreCadastro->isEnabled()) {
            PreCadastro->setChecked(true);
            PreCadastro->setEnabled(false);
        }
        pMarcaOcupacao();
    }
    // Only the passage from empty to filled marks the page here; replacing one number with another
    // does not.
    if (m_matriculaMostrada.isEmpty() && !fValorCampo(a, "Matricula").toString().isEmpty())
        pMarcaOcupacao();
    m_matriculaMostrada = fValorCampo(a, "Matricula").toString();
}

// Gate for actions that need a stored admission. With nothing pending it returns at once; a
// refusal aborts, so the statements after the call do not run and the edits stay as they are.
void TFrmCadFunc_Admissoes::pSalvaAntes()
{
    if (!fPendente(Admissao()) && !fPendente(CdsFunc_AdmissoesAd))
        return;
    if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
        Abort();
    // Taken before pSalva, which assigns the id; afterwards the two cases could not be told apart.
    const bool semID = fIDAdmissao() <= 0;
    pSalva();
    // The lists opened for an admission without id follow the new one.
    if (semID) {
        pAbreOcupacoes();
        if (CdsFunc_Estabilidade->Active())
            pAbreEstabilidade();
    }
}

// An abort or error in pSalva skips done, so the dialog stays open with the data typed.
void TFrmCadFunc_Admissoes::BtnOkClick()
{
    pSalva();
    done(mrOk);
}

void TFrmCadFunc_Admissoes::pAbreOcupacoes()
{
    const int id = fIDAdmissao();
    // The parameters are client and then admission. An admission without id is asked for as -1
    // instead of 0, so rows stored under 0 are not picked up.
    pAbreComParametros(CdsFunc_Lotacoes, {fInteiroCampo(Admissao(), "ID_Cliente", 0), id > 0 ? id : -1});
    GridOcupacoes->SetColumns({QStringLiteral("ID_Ocupacao"), QStringLiteral("Nome_Estab"), QStringLiteral("Dsc_Amb"),
                               QStringLiteral("Dsc_Cargo"), QStringLiteral("Dta_Inicio"), QStringLiteral("Dta_Final")},
                              {QStringLiteral("ID"), QStringLiteral("Estabelecimento"), QStringLiteral("Ambiente"),
                               QStringLiteral("Cargo"), QStringLiteral("Início"), QStringLiteral("Final")});
    pHabOcupacoes();
}

// Edit and delete need a row. The list actions call this through a scope guard, so the buttons are
// right even after an abort.
void TFrmCadFunc_Admissoes::pHabOcupacoes()
{
    const bool linhas = CdsFunc_Lotacoes->Active() && !CdsFunc_Lotacoes->IsEmpty();
    BtnEdOcupacao->setEnabled(linhas);
    BtnExOcupacao->setEnabled(linhas);
}

void TFrmCadFunc_Admissoes::pOcupacao(bool bIncluir)
{
    const auto fim = qScopeGuard([this] { pHabOcupacoes(); });
    // Saving comes before Append because the insert hook copies the admission's id into the new
    // row.
    pSalvaAntes();
    pPermissaoEdicao();
    if (bIncluir)
        CdsFunc_Lotacoes->Append();
    // The window works on the same dataset, positioned on the row appended above or on the
    // selected one, and shares the caller's page so that it can be marked there too.
    TFrmCadFunc_Lotacoes ocupacao(this);
    ocupacao.CdsAdmissao = Admissao();
    ocupacao.AbaOcupacao = AbaOcupacao;
    ocupacao.DsFunc_Lotacoes->SetDataSet(CdsFunc_Lotacoes);
    ShowModal(&ocupacao);
}

void TFrmCadFunc_Admissoes::BtnExOcupacaoClick()
{
    const auto fim = qScopeGuard([this] { pHabOcupacoes(); });
    pSalvaAntes();
    // The last argument is true here, while the stability list passes false and applies its
    // deletions itself.
    pExcluiSelecionados(CdsFunc_Lotacoes, GridOcupacoes, true);
    // Read again so that the list shows what the server holds.
    pReabreDataSet(CdsFunc_Lotacoes);
}

void TFrmCadFunc_Admissoes::pAbreEstabilidade()
{
    const int id = fIDAdmissao();
    pAbreComParametros(CdsFunc_Estabilidade, {id > 0 ? id : -1});
    GridEstabilidade->SetColumns({QStringLiteral("Dsc_TipoEstabilidade"), QStringLiteral("Dta_Inicio"),
                                  QStringLiteral("Dta_Final"), QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad")},
                                 {QStringLiteral("Tipo"), QStringLiteral("Data Inicio"), QStringLiteral("Data Final"),
                                  QStringLiteral("Cadastro"), QStringLiteral("Hora")});
    pHabEstabilidade();
}

void TFrmCadFunc_Admissoes::pHabEstabilidade()
{
    const bool linhas = CdsFunc_Estabilidade->Active() && !CdsFunc_Estabilidade->IsEmpty();
    BtnEdEstabilidade->setEnabled(linhas);
    BtnExEstabilidade->setEnabled(linhas);
}

// Same path as pOcupacao, except that this list may not be open yet or may still be the one asked
// for with -1, so it is opened with the current id first.
void TFrmCadFunc_Admissoes::pEstabilidade(bool bIncluir)
{
    const auto fim = qScopeGuard([this] { pHabEstabilidade(); });
    const bool semID = fIDAdmissao() <= 0;
    pSalvaAntes();
    if (semID || !CdsFunc_Estabilidade->Active())
        pAbreEstabilidade();
    // Checked after the reopening, which may have brought an empty list: there is then no row to
    // edit.
    if (!bIncluir && CdsFunc_Estabilidade->IsEmpty())
        return;
    if (bIncluir)
        CdsFunc_Estabilidade->Append();
    TFrmCadFunc_Estabilidade estabilidade(this);
    estabilidade.AbaOcupacao = AbaOcupacao;
    estabilidade.DsLinha->SetDataSet(CdsFunc_Estabilidade);
    // A new period is read again with what the server filled in (its creation).
    if (ShowModal(&estabilidade) == mrOk && bIncluir)
        pReabreDataSet(CdsFunc_Estabilidade);
}

void TFrmCadFunc_Admissoes::BtnExEstabilidadeClick()
{
    const auto fim = qScopeGuard([this] { pHabEstabilidade(); });
    pSalvaAntes();
    ClientDataSet* e = CdsFunc_Estabilidade;
    // Asked and taken off the list here; deleted only with another user's
    // release, as lifting the period's block asks.
    pExcluiSelecionados(e, GridEstabilidade, false);
    // Brings the removed rows back on any exit where they were not applied: a kept period, a
    // refused release or a failed apply. It is declared after fim and so runs before it, which
    // means the buttons are set from the restored list.
    const auto desfaz = qScopeGuard([e] {
        if (e->ChangeCount() > 0)
            e->CancelUpdates();
    });
    // Taken after the removal, so it holds the deleted rows with their old values, which the check
    // below needs.
    const Delta excluidos = e->GetDelta();
    const int usuario = excluidos.fieldIndex(QStringLiteral("ID_Usu_Aut"));
    const int autorizacao = excluidos.fieldIndex(QStringLiteral("AutDemissional"));
    // One period that must be kept aborts the whole pick, even if the other rows could have been
    // deleted.
    for (const DeltaRow& r : excluidos.rows) {
        // A null AutDemissional is passed on as 1, while a stored 0 stays 0.
        const QVariant aut = r.oldValues.value(autorizacao);
        if (r.state == RowState::Deleted
            && fAutorizacaoEstabilidadeRegistrada(r.oldValues.value(usuario),
                                                  aut.isValid() && !aut.isNull() ? aut.toInt() : 1))
            MsgBoxAbort(fMsgEstabilidadeMantida());
    }
    // The empty case is tested first, so another user's release is not requested when nothing was
    // removed.
    if (excluidos.rows.isEmpty() || fLiberacaoOutroUsuario() <= 0)
        return;
    // No error is tolerated; if any row failed, the guard above undoes the removal and the list is
    // not read again.
    if (e->ApplyUpdates(0) > 0)
        return;
    pReabreDataSet(e);
}

// Opened once per show. Unlike the other lists it is not reopened after a first save, because
// pSalva writes the new id into its row and a reopening here is not needed.
void TFrmCadFunc_Admissoes::pAbreAd()
{
    if (CdsFunc_AdmissoesAd->Active())
        return;
    const int id = fIDAdmissao();
    pAbreComParametros(CdsFunc_AdmissoesAd, {id > 0 ? id : -1});
}

// The stability list and the PPP row are read on the first visit to their tab. The occupations
// need no branch, as FormShow opens them.
void TFrmCadFunc_Admissoes::pEntraPagina()
{
    QWidget* p = PgcAdmissao->currentWidget();
    if (p == TabShtEstabilidade) {
        if (!CdsFunc_Estabilidade->Active())
            pAbreEstabilidade();
        pHabEstabilidade();
    } else if (p == TabShtPPP) {
        DtpDataFinal->setEnabled(CkbDataFinal->isChecked());
        pAbreAd();
    }
}

void TFrmCadFunc_Admissoes::pImprimePPP(bool bRecibo)
{
    fPermissao(2, 302, 0, nivModulo, opAcesso, true, true);
    // The report receives ids and not the values on screen, so pending edits are saved before it
    // runs.
    pSalvaAntes();
    ClientDataSet* a = Admissao();
    const int cliente = fInteiroCampo(a, "ID_Cliente", 0);
    const int funcionario = fInteiroCampo(a, "ID_Funcionario", 0);
    // With the box unticked an invalid date is passed, meaning that none was given by hand.
    const QDate final = CkbDataFinal->isChecked() ? DtpDataFinal->date() : QDate();
    const QString parametros =
        bRecibo ? fParametrosReciboPPP(fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa", 0), cliente, funcionario)
                : fParametrosPPP(cliente, funcionario, fIDAdmissao(), final, RbAtivCBO->isChecked() ? 1 : 0);
    pExecutaPacote(QStringLiteral("rpt_ppp.bpl"), bRecibo ? QStringLiteral("TQRFrm_ReciboPPP") : QStringLiteral("TQRFrm_PPP"),
                   QStringLiteral("QuickRep1"), parametros, 2, 0);
}

bool TFrmCadFunc_Admissoes::FormCloseQuery()
{
    // mrOk is set by BtnOkClick after a completed save, so there is nothing to ask.
    if (result() == mrOk)
        return true;
    // The PPP row is asked about first. Starting to edit it also puts the admission in edit, so
    // one question stands for both.
    if (fPendente(CdsFunc_AdmissoesAd))
        return fVerificaAlteracoes(CdsFunc_AdmissoesAd, false);
    if (fPendente(Admissao()))
        return fVerificaAlteracoes(Admissao(), false);
    return true;
}

// The admission's dataset belongs to the caller: its pending changes are dropped and the required
// flags removed, but it stays open. The form's own three datasets are also closed, so that the
// next show reads them afresh.
void TFrmCadFunc_Admissoes::FormClose()
{
    ClientDataSet* a = Admissao();
    if (a->IsEditing())
        a->Cancel();
    if (a->ChangeCount() > 0)
        a->CancelUpdates();
    for (const char* c : {"Matricula", "Dta_Admissao"})
        a->FieldByName(QString::fromLatin1(c))->SetRequired(false);
    for (ClientDataSet* ds : {CdsFunc_AdmissoesAd, CdsFunc_Lotacoes, CdsFunc_Estabilidade})
        pDescartaFecha(ds);
}

} // namespace vemo

#include "moc_UCadFunc_Admissoes.cpp"
