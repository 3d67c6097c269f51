#include "UCadCli_MRPPRA.h"

#include "UAcoesMapaRegras.h"
#include "UCadCli_MRCargos.h"
#include "UCadCli_MRExames.h"
#include "UCadCli_MRLotacoes.h"
#include "UCadCli_MRRiscos.h"
#include "UCadIncluirRiscos.h"
#include "UEstruturaMapa.h"
#include "UCadCli_MRCopiarExposicoes.h"
#include "UCadCli_MRSetAssist.h"
#include "UCadCli_MRImport.h"
#include "UCadCli_MRImportFun.h"
#include "UMRExamesRegras.h"
#include "UMedidasMapa.h"
#include "UMRPPRARegras.h"
#include "UMapaRiscosRegras.h"
#include "UMapaRiscosTabelas.h"

#include "core/UArquivos.h"
#include "core/UCamposModulos.h"
#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UEscolheArquivo.h"
#include "config/UCadMed_ControleCfg.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPesquisa.h"
#include "core/UPesquisaServidor.h"
#include "core/UUtilitarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Field.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

using namespace riskmaps;

namespace {

// Page indexes of the main tabs.
enum Pagina { pgEstrutura, pgFachada, pgAcoesSeguranca, pgParecerPPRA, pgConcLTCAT, pgAcoesSaude, pgConcPCMSO };

constexpr int kLarguraFachada = 520;
constexpr int kAlturaFachada = 390;

bool vazio(const ClientDataSet* ds)
{
    return !ds->Active() || ds->IsEmpty();
}

void pDefine(ClientDataSet* ds, const QString& campo, const QVariant& v)
{
    ds->FieldByName(campo)->SetValue(v);
}

// The grid's columns fitted to their texts, the one given taking the rest of
// the width.
void pAjustaColunas(DBGrid* Grid, int iEstica)
{
    QHeaderView* h = Grid->horizontalHeader();
    h->setStretchLastSection(false);
    for (int i = 0; i < h->count(); ++i)
        h->setSectionResizeMode(i, i == iEstica ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

// The column of the survey: "Inicial" or "Adendo 0" + number.
QStringList fItensLevantamentos()
{
    QStringList l;
    for (int i = 0; i <= 255; ++i)
        l << fTextoLevantamento(i);
    return l;
}

// Runs the action on an event of the watched control (a click on the
// facade image, leaving a memo).
class NoEvento : public QObject {
public:
    NoEvento(QObject* Pai, QEvent::Type tipo, std::function<void()> fn)
        : QObject(Pai), m_tipo(tipo), m_fn(std::move(fn))
    {
    }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == m_tipo)
            Guard(m_fn);
        return QObject::eventFilter(o, e);
    }

private:
    QEvent::Type m_tipo;
    std::function<void()> m_fn;
};

QWidget* fBotoes(QWidget* Pai, QPushButton*& Ed, QPushButton*& In, QPushButton*& Ex, const char* sSufixo)
{
    auto* barra = new QWidget(Pai);
    auto* h = new QHBoxLayout(barra);
    h->setContentsMargins(0, 0, 0, 0);
    const QByteArray s(sSufixo);
    Ed = MakeButton(barra, ("BtnEd" + s).constData(), QStringLiteral("&Editar"));
    In = MakeButton(barra, ("BtnIn" + s).constData(), QStringLiteral("&Incluir"));
    Ex = MakeButton(barra, ("BtnEx" + s).constData(), QStringLiteral("E&xcluir"));
    h->addStretch(1);
    h->addWidget(Ed);
    h->addWidget(In);
    h->addWidget(Ex);
    return barra;
}

} // namespace

TFrmCadCli_MRPPRA::TFrmCadCli_MRPPRA(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmCadCli_MRPPRA"));
    SetCaption(fModoEditor(kModoPPRA, 0).sTitulo);
    resize(1200, kMaxFormHeight);

    CdsCli_MRAd = fConjunto("Cli_MRAd");
    DsCli_MRAd = new DataSource(CdsCli_MRAd, this);
    CdsCli_MRLotacoes = fConjunto("Cli_MRLotacoes");
    CdsCli_MRCargos = fConjunto("Cli_MRCargos");
    CdsCli_MRRiscos = fConjunto("Cli_MRRiscos");
    CdsCli_MRExames = fConjunto("Cli_MRExames");
    CdsCli_MRMedControle = fConjunto("Cli_MRMedControle");
    for (ClientDataSet* ds : {CdsCli_MRLotacoes, CdsCli_MRCargos, CdsCli_MRRiscos, CdsCli_MRExames})
        ds->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) { ownerData = m_comando; };
    // Every change of an exam row, here or in the exam's dialog, passes the
    // exams' row guard.
    CdsCli_MRExames->BeforeInsert = CdsCli_MRExames->BeforeEdit = CdsCli_MRExames->BeforeDelete =
        [this](ClientDataSet&) { pGuardaExame(); };
    CdsCli_MRLotacoes->AfterScroll = [this](ClientDataSet&) {
        if (!m_suspenso)
            pDepoisAmbiente();
    };
    CdsCli_MRCargos->AfterScroll = [this](ClientDataSet&) {
        if (!m_suspenso)
            pDepoisCargo();
    };

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    // Header: the site, its registration and the survey; the marks.
    auto* cabecalho = new QGridLayout;
    LbID_MapRisco = MakeLabel(this, "LbID_MapRisco", QStringLiteral("Local de Levantamento"));
    EdLocal = MakeNamed<QLineEdit>(this, "EdLocal");
    LbRiscosExames = MakeLabel(this, "LbRiscosExames", QStringLiteral("CNPJ / CPF / CAEPF / CNO"));
    EdNro_Docto = MakeNamed<QLineEdit>(this, "EdNro_Docto");
    LbID_Levantamento = MakeLabel(this, "LbID_Levantamento", QStringLiteral("Levantamento"));
    EdLevantamento = MakeNamed<QLineEdit>(this, "EdLevantamento");
    for (QLineEdit* e : {EdLocal, EdNro_Docto, EdLevantamento}) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    cabecalho->addWidget(LbID_MapRisco, 0, 0);
    cabecalho->addWidget(LbRiscosExames, 0, 1);
    cabecalho->addWidget(LbID_Levantamento, 0, 2);
    cabecalho->addWidget(EdLocal, 1, 0);
    cabecalho->addWidget(EdNro_Docto, 1, 1);
    cabecalho->addWidget(EdLevantamento, 1, 2);
    cabecalho->setColumnStretch(0, 3);
    cabecalho->setColumnStretch(1, 1);
    cabecalho->setColumnStretch(2, 1);
    layout->addLayout(cabecalho);

    PgcPrincipal = MakeNamed<QTabWidget>(this, "PgcPrincipal");
    layout->addWidget(PgcPrincipal, 1);
    TbsEstrutura = new QWidget(PgcPrincipal);
    TbsEstrutura->setObjectName(QStringLiteral("TbsEstrutura"));
    pMontaEstrutura(TbsEstrutura);
    PgcPrincipal->addTab(TbsEstrutura, QStringLiteral("Ambientes / Cargos / Fatores de Riscos"));
    TbsFachada = new QWidget(PgcPrincipal);
    TbsFachada->setObjectName(QStringLiteral("TbsFachada"));
    pMontaFachada(TbsFachada);
    PgcPrincipal->addTab(TbsFachada, QStringLiteral("Foto da Fachada"));

    PgcPrincipal->addTab(fPaginaAcoes(TbsAcoesSeguranca, "TbsAcoesSeguranca", false),
                         QStringLiteral("Ações e Metas de Segurança"));
    PgcPrincipal->addTab(fPaginaMemo(TbsParecerPPRA, DBMemoConc_PPRA, "TbsParecerPPRA", "Conc_PPRA"),
                         QStringLiteral("Parecer Técnico PPRA"));
    PgcPrincipal->addTab(fPaginaMemo(TbsConcLTCAT, DBMemoConc_LTCAT, "TbsConcLTCAT", "Conc_LTCAT"),
                         QStringLiteral("Conclusão LTCAT"));
    PgcPrincipal->addTab(fPaginaAcoes(TbsAcoesSaude, "TbsAcoesSaude", true), QStringLiteral("Ações de Saúde"));
    PgcPrincipal->addTab(fPaginaMemo(TbsConcPCMSO, DBMemoConc_PCMSO, "TbsConcPCMSO", "Conc_PCMSO"),
                         QStringLiteral("Conclusão PCMSO"));
    connect(PgcPrincipal, &QTabWidget::currentChanged, this, [this](int i) { Guard([&] { pEntraPagina(i); }); });

    auto* fechar = new QHBoxLayout;
    auto* btnFechar = MakeButton(this, "BtnFechar", QStringLiteral("&Fechar"));
    connect(btnFechar, &QPushButton::clicked, this, [this] { done(mrOk); });
    fechar->addStretch(1);
    fechar->addWidget(btnFechar);
    layout->addLayout(fechar);
}

TFrmCadCli_MRPPRA::~TFrmCadCli_MRPPRA() = default;

ClientDataSet* TFrmCadCli_MRPPRA::fConjunto(const char* sNome)
{
    auto* ds = new ClientDataSet(this);
    ds->setObjectName(QStringLiteral("Cds") + QString::fromLatin1(sNome));
    ds->SetProviderName(QStringLiteral("Dsp") + QString::fromLatin1(sNome));
    ds->SetRemoteServer(DM1->DMClientes);
    return ds;
}

QWidget* TFrmCadCli_MRPPRA::fPaginaMemo(QWidget*& Pagina, DBMemo*& Memo, const char* sNome, const char* sCampo)
{
    Pagina = new QWidget(PgcPrincipal);
    Pagina->setObjectName(QString::fromLatin1(sNome));
    auto* v = new QVBoxLayout(Pagina);
    Memo = MakeNamed<DBMemo>(Pagina, (QByteArray("DBMemo") + sCampo).constData());
    Memo->setDataSource(DsCli_MRAd);
    Memo->setDataField(QString::fromLatin1(sCampo));
    v->addWidget(Memo);
    // Leaving the memo keeps what was written.
    Memo->installEventFilter(new NoEvento(Memo, QEvent::FocusOut, [this] { pAplicaAdicional(); }));
    return Pagina;
}

void TFrmCadCli_MRPPRA::pMontaEstrutura(QWidget* Pagina)
{
    auto* g = new QGridLayout(Pagina);

    auto* grbAmbientes = new QGroupBox(QStringLiteral("Ambientes de Trabalho"), Pagina);
    grbAmbientes->setObjectName(QStringLiteral("GrbAmbientes"));
    auto* va = new QVBoxLayout(grbAmbientes);
    DBGridAmbientes = MakeNamed<DBGrid>(grbAmbientes, "DBGridAmbientes");
    DBGridAmbientes->setDataSource(new DataSource(CdsCli_MRLotacoes, this));
    DBGridAmbientes->SetReadOnly(true);
    va->addWidget(DBGridAmbientes, 1);
    va->addWidget(fBotoes(grbAmbientes, BtnEdAmbiente, BtnInAmbiente, BtnExAmbiente, "Ambiente"));

    auto* grbCargos = new QGroupBox(QStringLiteral("Cargos"), Pagina);
    grbCargos->setObjectName(QStringLiteral("GrbCargos"));
    auto* vc = new QVBoxLayout(grbCargos);
    DBGridCargos = MakeNamed<DBGrid>(grbCargos, "DBGridCargos");
    DBGridCargos->setDataSource(new DataSource(CdsCli_MRCargos, this));
    DBGridCargos->SetReadOnly(true);
    vc->addWidget(DBGridCargos, 1);
    vc->addWidget(fBotoes(grbCargos, BtnEdCargo, BtnInCargo, BtnExCargo, "Cargo"));

    GrbInferior = new QGroupBox(QStringLiteral("Fatores de Riscos"), Pagina);
    GrbInferior->setObjectName(QStringLiteral("GrbInferior"));
    auto* vi = new QVBoxLayout(GrbInferior);
    PgcInferior = MakeNamed<QTabWidget>(GrbInferior, "PgcInferior");
    TbsRiscos = new QWidget(PgcInferior);
    TbsRiscos->setObjectName(QStringLiteral("TbsRiscos"));
    TbsExames = new QWidget(PgcInferior);
    TbsExames->setObjectName(QStringLiteral("TbsExames"));
    PgcInferior->addTab(TbsRiscos, QStringLiteral("Fatores de Riscos"));
    PgcInferior->addTab(TbsExames, QStringLiteral("Exames Solicitados"));
    PgcInferior->setMaximumHeight(PgcInferior->tabBar()->sizeHint().height());
    vi->addWidget(PgcInferior);
    ShpGHE = MakeNamed<QFrame>(GrbInferior, "ShpGHE");
    ShpGHE->setFrameShape(QFrame::Box);
    auto* hg = new QHBoxLayout(ShpGHE);
    hg->setContentsMargins(6, 2, 6, 2);
    hg->addWidget(MakeLabel(ShpGHE, "LbGHE",
                            QStringLiteral("Levantamento por Grupo Homogêneo de Exposição (GHE): os riscos do grupo "
                                           "valem para todos os cargos do ambiente.")));
    ShpGHE->hide();
    vi->addWidget(ShpGHE);
    DBGridInferior = MakeNamed<DBGrid>(GrbInferior, "DBGridInferior");
    DBGridInferior->setDataSource(new DataSource(CdsCli_MRRiscos, this));
    DBGridInferior->SetReadOnly(true);
    vi->addWidget(DBGridInferior, 1);
    vi->addWidget(fBotoes(GrbInferior, BtnEdInferior, BtnInInferior, BtnExInferior, "Inferior"));

    auto* links = new QHBoxLayout;
    LbCopiarExposicoes = fLinkMapa(Pagina, "LbCopiarExposicoes", QStringLiteral("Copiar Exposições"));
    LbAssistenteSetor = fLinkMapa(Pagina, "LbAssistenteSetor", QStringLiteral("Assistente de Setor.."));
    LbImportarLotacoes = fLinkMapa(Pagina, "LbImportarLotacoes", QStringLiteral("Importar Lotações."));
    LbImportarCargos = fLinkMapa(Pagina, "LbImportarCargos", QStringLiteral("Importar Cargos.."));
    LbCopiarLotacao = fLinkMapa(Pagina, "LbCopiarLotacao", QStringLiteral("Copiar Lotação.."));
    LbCopiarCargo = fLinkMapa(Pagina, "LbCopiarCargo", QStringLiteral("Copiar Cargo.."));
    for (QLabel* l : {LbCopiarExposicoes, LbAssistenteSetor, LbImportarLotacoes, LbImportarCargos, LbCopiarLotacao,
                      LbCopiarCargo}) {
        links->addWidget(l);
        l->hide();
    }
    links->addStretch(1);

    g->addWidget(grbAmbientes, 0, 0);
    g->addWidget(grbCargos, 0, 1);
    g->addWidget(GrbInferior, 1, 0, 1, 2);
    g->addLayout(links, 2, 0, 1, 2);
    g->setRowStretch(0, 1);
    g->setRowStretch(1, 1);

    // The rows' colours.
    const auto corEstrutura = [](ClientDataSet* ds) {
        return [ds](int row, int role) -> QVariant {
            if (role != Qt::ForegroundRole || !ds->Active())
                return {};
            const Field* s = ds->FindField(QStringLiteral("Status"));
            const Field* o = ds->FindField(QStringLiteral("Opc_Adendo"));
            if (!s || !o)
                return {};
            const std::optional<TColor> c =
                fCorAmbienteCargo(ds->valueAt(row, s->Index()).toInt(), ds->valueAt(row, o->Index()).toInt());
            return c ? QVariant(TColorToQColor(*c)) : QVariant();
        };
    };
    DBGridAmbientes->SetRowColorCallback(corEstrutura(CdsCli_MRLotacoes));
    DBGridCargos->SetRowColorCallback(corEstrutura(CdsCli_MRCargos));
    DBGridInferior->SetRowColorCallback([this](int row, int role) -> QVariant {
        ClientDataSet* ds = DBGridInferior->dataSet();
        if (role != Qt::ForegroundRole || !ds || !ds->Active())
            return {};
        const auto v = [&](const char* campo) {
            const Field* f = ds->FindField(QString::fromLatin1(campo));
            return f ? ds->valueAt(row, f->Index()) : QVariant();
        };
        const std::optional<TColor> c = ds == CdsCli_MRRiscos
            ? fCorRisco(v("Status").toInt(), v("Opc_Adendo").toInt(), v("CorRisco").toString(), v("Tipo_Risco").toInt())
            : fCorExame(v("Status").toInt(), v("Opc_Adendo").toInt());
        return c ? QVariant(TColorToQColor(*c)) : QVariant();
    });

    // The buttons.
    const auto liga = [this](QPushButton* b, std::function<void()> fn) {
        connect(b, &QPushButton::clicked, this, [fn = std::move(fn)] { Guard(fn); });
    };
    liga(BtnInAmbiente, [this] { pIncluirAmbiente(); });
    liga(BtnExAmbiente, [this] { pExcluirAmbiente(); });
    liga(BtnEdAmbiente, [this] { pEditaAmbiente(); });
    liga(BtnInCargo, [this] { pIncluirCargo(); });
    liga(BtnExCargo, [this] { pExcluirCargo(); });
    liga(BtnEdCargo, [this] { pEditaCargo(); });
    liga(BtnInInferior, [this] {
        if (PgcInferior->currentWidget() == TbsExames)
            pIncluirExames();
        else
            pIncluirRiscos();
    });
    liga(BtnExInferior, [this] {
        if (PgcInferior->currentWidget() == TbsExames)
            pExcluirExame();
        else
            pExcluirRisco();
    });
    liga(BtnEdInferior, [this] {
        if (PgcInferior->currentWidget() == TbsExames)
            pEditarExame();
        else
            pEditaRisco();
    });
    // A double click on a list with rows acts as its Edit button.
    for (auto [grid, botao] : {std::pair{DBGridAmbientes, BtnEdAmbiente}, std::pair{DBGridCargos, BtnEdCargo},
                               std::pair{DBGridInferior, BtnEdInferior}}) {
        connect(grid, &QAbstractItemView::doubleClicked, this, [grid, botao] {
            if (grid->dataSet() && !vazio(grid->dataSet()) && botao->isEnabled())
                botao->click();
        });
    }
    connect(PgcInferior, &QTabWidget::currentChanged, this, [this] { Guard([this] { pEntraInferior(); }); });
    connect(LbCopiarExposicoes, &QLabel::linkActivated, this, [this] {
        Guard([this] {
            pGuardaAssistente();
            // Exposures while the link reads "Copiar Exposições", else exams.
            const bool exposicoes = LbCopiarExposicoes->text().contains(QStringLiteral("Copiar Exposições"));
            TFrmCadCli_MRCopiarExposicoes dlg(int(fMapa()), Levantamento(), exposicoes ? 0 : 1, this);
            if (ShowModal(&dlg) == mrOk)
                pDepoisAmbiente();
            pHabBotoes();
        });
    });
    connect(LbAssistenteSetor, &QLabel::linkActivated, this, [this] {
        Guard([this] {
            pGuardaAssistente();
            if (vazio(CdsCli_MRLotacoes))
                MsgBoxAbort(QStringLiteral("Não existem funções dentro deste setor no cadastro geral."));
            ContextoSetorAssist c;
            c.iMapa = int(fMapa());
            c.iSetor = fInteiroCampo(CdsCli_MRLotacoes, "ID_Lotacao");
            c.sSetor = fValorCampo(CdsCli_MRLotacoes, "Dsc_Amb").toString();
            c.iLevantamento = Levantamento();
            c.iContrato = m_ctx.iContrato;
            TFrmCadCli_MRSetAssist dlg(c, this);
            if (!dlg.TemFuncoes())
                MsgBoxAbort(QStringLiteral("Não existem funções dentro deste setor no cadastro geral."));
            if (ShowModal(&dlg) == mrOk)
                pDepoisAmbiente();
            pHabBotoes();
        });
    });
    connect(LbImportarCargos, &QLabel::linkActivated, this, [this] {
        Guard([this] {
            pGuardaAssistente();
            if (vazio(CdsCli_MRLotacoes))
                MsgBoxAbort(QStringLiteral("Selecione o ambiente de trabalho que receberá as funções importadas."));
            TFrmCadCli_MRImportFun dlg(int(fMapa()), fInteiroCampo(m_ctx.CdsMapa, "ID_Cliente"), Levantamento(),
                                       fInteiroCampo(CdsCli_MRLotacoes, "ID_Lotacao"),
                                       fValorCampo(CdsCli_MRLotacoes, "Dsc_Amb").toString(), this);
            if (ShowModal(&dlg) == mrOk)
                pDepoisAmbiente();
            pHabBotoes();
        });
    });
    connect(LbImportarLotacoes, &QLabel::linkActivated, this, [this] {
        Guard([this] {
            if (Editavel() == 0)
                MsgBoxAbort(fMsgSomenteConsulta());
            TFrmCadCli_MRImport dlg(int(fMapa()), fInteiroCampo(m_ctx.CdsMapa, "ID_Cliente"), Levantamento(),
                                    m_ctx.sLocal, this);
            if (ShowModal(&dlg) == mrOk) {
                pAbreAmbientes();
                pDepoisAmbiente();
            }
            pHabBotoes();
        });
    });
}

// The guard of the assistants that write into the environment: an
// addendum's finished PPRA, or an environment the addendum did not take up,
// is consult only; so is a programme the editor only consults.
void TFrmCadCli_MRPPRA::pGuardaAssistente()
{
    if (Modo() == kModoAdendoPPRA) {
        ContextoGuarda g;
        g.iModo = Modo();
        g.iEditavel = Editavel();
        g.iLevantamento = Levantamento();
        g.iStatus_PPRAAdendo = fInteiroCampo(m_ctx.CdsAdendo, "Status_PPRA");
        if (g.iStatus_PPRAAdendo == 2)
            MsgBoxAbort(fMsgSomenteConsulta());
        if (fInteiroCampo(CdsCli_MRLotacoes, "ID_Adendo") != Levantamento())
            MsgBoxAbort(fMsgInformeAdendo());
    } else if (Editavel() < 1) {
        MsgBoxAbort(fMsgSomenteConsulta());
    }
}

void TFrmCadCli_MRPPRA::pMontaFachada(QWidget* Pagina)
{
    auto* v = new QVBoxLayout(Pagina);
    v->addWidget(MakeLabel(Pagina, "LbFachada", QStringLiteral("Clique na imagem para escolher a foto da fachada do "
                                                                "local de levantamento (arquivo JPG).")));
    ImgFachada = MakeLabel(Pagina, "ImgFachada", QString());
    ImgFachada->setFixedSize(kLarguraFachada, kAlturaFachada);
    ImgFachada->setFrameShape(QFrame::Box);
    ImgFachada->setCursor(Qt::PointingHandCursor);
    ImgFachada->installEventFilter(new NoEvento(ImgFachada, QEvent::MouseButtonRelease, [this] { ImgFachadaClick(); }));
    v->addWidget(ImgFachada, 0, Qt::AlignLeft);
    LbExcluirFoto = fLinkMapa(Pagina, "LbExcluirFoto", QStringLiteral("Excluir"));
    LbExcluirFoto->setEnabled(false);
    connect(LbExcluirFoto, &QLabel::linkActivated, this, [this] { Guard([this] { pExcluirFachada(); }); });
    v->addWidget(LbExcluirFoto, 0, Qt::AlignLeft);
    v->addStretch(1);
}

// --- Context ---------------------------------------------------------------------------

void TFrmCadCli_MRPPRA::pAbreSobre(const ContextoElaboracao& Contexto)
{
    m_ctx = Contexto;
}

int TFrmCadCli_MRPPRA::Modo() const
{
    return Tag(this);
}

int TFrmCadCli_MRPPRA::Editavel() const
{
    return Tag(LbID_MapRisco);
}

int TFrmCadCli_MRPPRA::Levantamento() const
{
    return Tag(LbID_Levantamento);
}

bool TFrmCadCli_MRPPRA::fCA_MapRisco(int iOpc) const
{
    return riskmaps::fCA_MapRisco(iOpc, Modo(), Editavel());
}

bool TFrmCadCli_MRPPRA::fExisteEveSocial() const
{
    const ClientDataSet* a = CdsCli_MRLotacoes;
    return riskmaps::fExisteEveSocial(EstadoS1060{fValorCampo(a, "ID_EvS1060"), fValorCampo(a, "S1060"),
                                                  fValorCampo(a, "tpOperacaoS1060"), fValorCampo(a, "StatusS1060")});
}

qint64 TFrmCadCli_MRPPRA::fMapa() const
{
    return fInteiroCampo(m_ctx.CdsMapa, "ID_MapRisco");
}

qint64 TFrmCadCli_MRPPRA::fCliente() const
{
    return fInteiroCampo(m_ctx.CdsMapa, "ID_Cliente");
}

bool TFrmCadCli_MRPPRA::fGrupo() const
{
    return fInteiroCampo(m_ctx.CdsMapa, "tpLevFatRiscos") == 1;
}

bool TFrmCadCli_MRPPRA::fRiscosDoGrupo() const
{
    return riskmaps::fRiscosDoGrupo(Modo(), fGrupo());
}

QString TFrmCadCli_MRPPRA::fPastaFotos() const
{
    return fPastaFotosMapa(fCliente(), fMapa());
}

// --- Showing ---------------------------------------------------------------------------

void TFrmCadCli_MRPPRA::FormShow()
{
    CursorEspera espera;
    const int modo = Modo();
    const ClientDataSet* mapa = m_ctx.CdsMapa;
    Field* status = mapa->FieldByName(QStringLiteral("Status"));
    status->SetTag(0);
    const ModoEditor m = fModoEditor(modo, fInteiroCampo(mapa, "Status_LTCAT"));
    SetCaption(m.sTitulo);
    CdsCli_MRRiscos->SetFilter(m.sFiltroRiscos);
    CdsCli_MRRiscos->SetFiltered(!m.sFiltroRiscos.isEmpty());
    EstadosEditor e;
    e.Status_PPRA = fInteiroCampo(mapa, "Status_PPRA");
    e.Status_LTCAT = fInteiroCampo(mapa, "Status_LTCAT");
    e.Status_PCMSO = fInteiroCampo(mapa, "Status_PCMSO");
    e.Status_PPRAAdendo = fInteiroCampo(m_ctx.CdsAdendo, "Status_PPRA");
    e.Status_PCMSOAdendo = fInteiroCampo(m_ctx.CdsAdendo, "Status_PCMSO");
    SetTag(LbID_MapRisco, m.bValido ? fMarcaEditavel(modo, e) : 0);
    SetTag(LbRiscosExames, fMarcaExamesAdendo(modo, e));
    const bool adendo = modo == kModoAdendoPPRA || modo == kModoAdendoPCMSO;
    SetTag(LbID_Levantamento, adendo ? fInteiroCampo(m_ctx.CdsAdendo, "ID_Adendo") : 0);
    status->SetTag(adendo ? fInteiroCampo(m_ctx.CdsAdendo, "Status") : fInteiroCampo(mapa, "Status"));
    EdLevantamento->setText(fTextoLevantamento(Levantamento()));

    // The tabs of the mode.
    PgcInferior->setTabVisible(PgcInferior->indexOf(TbsExames), m.bExames);
    PgcPrincipal->setTabVisible(pgAcoesSaude, m.bExames);
    PgcPrincipal->setTabVisible(pgConcPCMSO, m.bExames);
    PgcPrincipal->setTabVisible(pgConcLTCAT, m.bConcLTCAT);
    LbCopiarExposicoes->setVisible(!fGrupo() && (modo == kModoPPRA || modo == kModoPCMSO));
    if (m.bExames) {
        LbCopiarExposicoes->setText(QStringLiteral("<a href=\"#\">Copiar Exames</a>"));
        LbCopiarExposicoes->setToolTip(QStringLiteral("Assistente para copiar exames de um cargo para outro"));
    }

    EdLocal->setText(m_ctx.sLocal);
    EdNro_Docto->setText(m_ctx.sNroDocto);
    // The group code only on a map surveyed by groups.
    QStringList colunas{QStringLiteral("Dsc_Amb"), QStringLiteral("codAmb"), QStringLiteral("ID_Lotacao"),
                        QStringLiteral("ID_AdendoSeq")};
    QStringList titulos{QStringLiteral("Descrição"), QStringLiteral("Código"), QStringLiteral("ID"),
                        QStringLiteral("Levantamento")};
    if (fGrupo()) {
        colunas.insert(2, QStringLiteral("codGHE"));
        titulos.insert(2, QStringLiteral("Código GHE"));
    }
    DBGridAmbientes->SetColumns(colunas, titulos);
    pAbreAmbientes();

    // What the searches the actions open read.
    DM1->CdsEmpConn->SetTag(m_ctx.iTabPreco > 0 ? m_ctx.iTabPreco : 1);
    pMarcasAmbientes(true);

    const bool grupo = fRiscosDoGrupo();
    ShpGHE->setVisible(grupo);
    GrbInferior->setTitle(grupo ? QStringLiteral("Fatores de Riscos GHE") : QStringLiteral("Fatores de Riscos"));
    PgcPrincipal->setCurrentIndex(pgEstrutura);
    pEntraInferior();
    pHabBotoesAcoes();
}

bool TFrmCadCli_MRPPRA::FormCloseQuery()
{
    pAplicaAdicional();
    return true;
}

void TFrmCadCli_MRPPRA::pMarcasAmbientes(bool bMarca)
{
    ClientDataSet* ds = DM1->CdsCli_Lotacoes;
    pCamposModulo(ds);
    const auto marca = [ds](const char* campo, int valor) {
        if (Field* f = ds->FindField(QString::fromLatin1(campo)))
            f->SetTag(valor);
    };
    marca("ID_TipoLotacao", bMarca ? fInteiroCampo(m_ctx.CdsMapa, "ID_Local") : 0);
    marca("localAmb", bMarca ? m_ctx.iLocalAmb : 0);
    if (!bMarca)
        return;
    marca("Tipo_Lotacao", 2);
    for (const char* campo : {"Nome_Estabelecimento", "Dta_Cad", "Hora_Cad"})
        if (Field* f = ds->FindField(QString::fromLatin1(campo)))
            f->SetVisible(true);
}

void TFrmCadCli_MRPPRA::pMRcmbLevantamento(int iID_Adendo, int iID_AdendoSeq, int, QComboBox* cmbLevantamento) const
{
    const ItensLevantamento l = fItensLevantamento(iID_Adendo, iID_AdendoSeq, Levantamento());
    cmbLevantamento->clear();
    cmbLevantamento->addItems(l.Itens);
    cmbLevantamento->setCurrentIndex(l.iSelecionado);
}

void TFrmCadCli_MRPPRA::FormClose()
{
    Guard([this] { pMarcasAmbientes(false); });
    if (CdsCli_MRAd->Active() && CdsCli_MRAd->IsEditing())
        CdsCli_MRAd->Cancel();
    for (ClientDataSet* ds :
         {CdsCli_MRAd, CdsCli_MRLotacoes, CdsCli_MRCargos, CdsCli_MRRiscos, CdsCli_MRExames, CdsCli_MRMedControle})
        ds->Close();
}

// --- Lists -----------------------------------------------------------------------------

void TFrmCadCli_MRPPRA::pAbreAmbientes()
{
    const bool antes = std::exchange(m_suspenso, true);
    const auto fim = qScopeGuard([&] { m_suspenso = antes; });
    pAbreComParametros(CdsCli_MRLotacoes, {{QStringLiteral("ID_MapRisco"), fMapa()}});
    DBGridAmbientes->SetColumnPickList(QStringLiteral("ID_AdendoSeq"), fItensLevantamentos());
    pAjustaColunas(DBGridAmbientes, 0);
    m_suspenso = antes;
    if (!m_suspenso)
        pDepoisAmbiente();
}

void TFrmCadCli_MRPPRA::pAbreCargos()
{
    const bool antes = std::exchange(m_suspenso, true);
    const auto fim = qScopeGuard([&] { m_suspenso = antes; });
    pAbreComParametros(CdsCli_MRCargos, {{QStringLiteral("ID_MapRisco"), fMapa()},
                               {QStringLiteral("ID_Lotacao"), fInteiroCampo(CdsCli_MRLotacoes, "ID_Lotacao", -1)}});
    DBGridCargos->SetColumns({QStringLiteral("Dsc_Cargo"), QStringLiteral("Cod_Cargo"), QStringLiteral("ID_Cargo"),
                              QStringLiteral("ID_AdendoSeq")},
                             {vazio(CdsCli_MRLotacoes)
                                  ? QStringLiteral("Cargos")
                                  : QStringLiteral("Cargos (%1)").arg(fValorCampo(CdsCli_MRLotacoes, "Dsc_Amb").toString()),
                              QStringLiteral("Código"), QStringLiteral("ID"), QStringLiteral("Levantamento")});
    DBGridCargos->SetColumnPickList(QStringLiteral("ID_AdendoSeq"), fItensLevantamentos());
    pAjustaColunas(DBGridCargos, 0);
}

void TFrmCadCli_MRPPRA::pAbreRiscos()
{
    pAbreComParametros(CdsCli_MRRiscos,
             {{QStringLiteral("ID_MapRisco"), fMapa()},
              {QStringLiteral("ID_Lotacao"), fInteiroCampo(CdsCli_MRLotacoes, "ID_Lotacao", -1)},
              {QStringLiteral("ID_Cargo"), fRiscosDoGrupo() ? 0 : fInteiroCampo(CdsCli_MRCargos, "ID_Cargo", -1)}});
    DBGridInferior->SetColumns({QStringLiteral("Dsc_Risco"), QStringLiteral("Dsc_Agente"), QStringLiteral("ID_Agente"),
                                QStringLiteral("ID_AdendoSeq")},
                               {QStringLiteral("Grupo de Risco"),
                                fRiscosDoGrupo() ? QStringLiteral("Riscos ( %1)").arg(fValorCampo(CdsCli_MRLotacoes, "codGHE").toString())
                                                 : QStringLiteral("Riscos (%1)").arg(fValorCampo(CdsCli_MRCargos, "Dsc_Cargo").toString()),
                                QStringLiteral("ID"), QStringLiteral("Levantamento")});
    DBGridInferior->SetColumnPickList(QStringLiteral("ID_AdendoSeq"), fItensLevantamentos());
    pAjustaColunas(DBGridInferior, 1);
}

void TFrmCadCli_MRPPRA::pAbreExames()
{
    pAbreComParametros(CdsCli_MRExames, {{QStringLiteral("ID_MapRisco"), fMapa()},
                               {QStringLiteral("ID_Lotacao"), fInteiroCampo(CdsCli_MRLotacoes, "ID_Lotacao", -1)},
                               {QStringLiteral("ID_Cargo"), fInteiroCampo(CdsCli_MRCargos, "ID_Cargo", -1)}});
    DBGridInferior->SetColumns({QStringLiteral("Dsc_Exame"), QStringLiteral("ID_Exame"), QStringLiteral("ID_AdendoSeq")},
                               {QStringLiteral("Exames (%1)").arg(fValorCampo(CdsCli_MRCargos, "Dsc_Cargo").toString()),
                                QStringLiteral("ID"), QStringLiteral("Levantamento")});
    DBGridInferior->SetColumnPickList(QStringLiteral("ID_AdendoSeq"), fItensLevantamentos());
    pAjustaColunas(DBGridInferior, 0);
}

void TFrmCadCli_MRPPRA::pDepoisAmbiente()
{
    // The sector assistant, in the PPRA and its addendum, for an
    // environment whose sector the general register keeps functions of.
    const int modo = Modo();
    LbAssistenteSetor->setVisible((modo == kModoPPRA || modo == kModoAdendoPPRA) && !fGrupo()
                                  && !vazio(CdsCli_MRLotacoes)
                                  && TFrmCadCli_MRSetAssist::fSetorTemFuncoes(
                                      fInteiroCampo(CdsCli_MRLotacoes, "ID_Lotacao")));
    pAbreCargos();
    if (vazio(CdsCli_MRCargos)) {
        if (!fRiscosDoGrupo())
            CdsCli_MRRiscos->Close();
        CdsCli_MRExames->Close();
    }
    if (fRiscosDoGrupo() && PgcInferior->currentWidget() == TbsRiscos)
        pAbreRiscos();
    pDepoisCargo();
}

void TFrmCadCli_MRPPRA::pDepoisCargo()
{
    const bool exames = PgcInferior->currentWidget() == TbsExames;
    if (exames) {
        if (!fRiscosDoGrupo())
            CdsCli_MRRiscos->Close();
        if (!vazio(CdsCli_MRCargos))
            pAbreExames();
        else
            CdsCli_MRExames->Close();
    } else {
        CdsCli_MRExames->Close();
        if (!fRiscosDoGrupo()) {
            if (!vazio(CdsCli_MRCargos))
                pAbreRiscos();
            else
                CdsCli_MRRiscos->Close();
        }
    }
    pHabBotoes();
}

void TFrmCadCli_MRPPRA::pEntraInferior()
{
    const bool exames = PgcInferior->currentWidget() == TbsExames;
    DBGridInferior->dataSource()->SetDataSet(exames ? CdsCli_MRExames : CdsCli_MRRiscos);
    const bool grupo = fRiscosDoGrupo();
    GrbInferior->setTitle(exames ? QStringLiteral("Exames Solicitados")
                          : grupo ? QStringLiteral("Fatores de Riscos GHE")
                                  : QStringLiteral("Fatores de Riscos"));
    ShpGHE->setVisible(grupo && !exames);
    if (grupo && !exames)
        pAbreRiscos();
    pDepoisCargo();
}

void TFrmCadCli_MRPPRA::pHabBotoes()
{
    EstadoListas e;
    e.iModo = Modo();
    e.bGrupo = fGrupo();
    e.bAbaExames = PgcInferior->currentWidget() == TbsExames;
    e.bAmbientesAbertos = CdsCli_MRLotacoes->Active();
    e.bAmbientesVazio = vazio(CdsCli_MRLotacoes);
    e.bCargosAbertos = CdsCli_MRCargos->Active();
    e.bCargosVazio = vazio(CdsCli_MRCargos);
    ClientDataSet* inferior = e.bAbaExames ? CdsCli_MRExames : CdsCli_MRRiscos;
    e.bInferiorAberto = inferior->Active();
    e.bInferiorVazio = vazio(inferior);
    const BotoesListas b = fBotoesListas(e);
    BtnEdAmbiente->setEnabled(b.bEdAmbiente);
    BtnExAmbiente->setEnabled(b.bExAmbiente);
    LbAssistenteSetor->setEnabled(b.bEdAmbiente);
    BtnInCargo->setEnabled(b.bInCargo);
    BtnEdCargo->setEnabled(b.bEdCargo);
    BtnExCargo->setEnabled(b.bExCargo);
    BtnInInferior->setEnabled(b.bInInferior);
    BtnEdInferior->setEnabled(b.bEdInferior);
    BtnExInferior->setEnabled(b.bExInferior);
}

// --- Pages, memos and the facade ----------------------------------------------------------

void TFrmCadCli_MRPPRA::pEntraPagina(int iPagina)
{
    pAplicaAdicional();
    if (iPagina == pgFachada) {
        pMostraFachada();
        return;
    }
    if (iPagina == pgAcoesSeguranca || iPagina == pgAcoesSaude) {
        pEntraAcoes(iPagina == pgAcoesSaude);
        return;
    }
    if (iPagina > pgAcoesSeguranca && !CdsCli_MRAd->Active())
        pAbreComParametros(CdsCli_MRAd, {{QStringLiteral("ID_MapRisco"), fMapa()}});
    const auto habilita = [](DBMemo* m, bool b) {
        m->setReadOnly(!b);
        SetReadOnlyLook(m, !b);
    };
    habilita(DBMemoConc_PPRA, fCA_MapRisco(0));
    habilita(DBMemoConc_LTCAT, fCA_MapRisco(2));
    habilita(DBMemoConc_PCMSO, fCA_MapRisco(1));
    // A read-only memo changes no row.
    DsCli_MRAd->SetAutoEdit(fCA_MapRisco(iPagina == pgConcLTCAT ? 2 : iPagina == pgConcPCMSO ? 1 : 0));
}

void TFrmCadCli_MRPPRA::pAplicaAdicional()
{
    if (CdsCli_MRAd->Active() && CdsCli_MRAd->IsEditing()) {
        CdsCli_MRAd->Post();
        pAplicaJuntos({CdsCli_MRAd});
    } else if (CdsCli_MRAd->Active() && CdsCli_MRAd->ChangeCount() > 0) {
        pAplicaJuntos({CdsCli_MRAd});
    }
}

void TFrmCadCli_MRPPRA::pMostraFachada()
{
    if (!CdsCli_MRAd->Active())
        pAbreComParametros(CdsCli_MRAd, {{QStringLiteral("ID_MapRisco"), fMapa()}});
    if (!m_fachadaVista) {
        m_fachadaVista = true;
        if (!vazio(CdsCli_MRAd) && fInteiroCampo(CdsCli_MRAd, "Foto_Fachada", 1) == 0 && ImgFachada->pixmap().isNull()) {
            // Only a file the store does not have clears the mark; another
            // failure leaves it as it is.
            if (fDownLoadJpgServer(fPastaFotos(), QStringLiteral("Fachada.jpg"), ImgFachada) == DownloadJpg::Ausente) {
                CdsCli_MRAd->Edit();
                pDefine(CdsCli_MRAd, QStringLiteral("Foto_Fachada"), 1);
                CdsCli_MRAd->Post();
                pAplicaJuntos({CdsCli_MRAd});
            }
        }
    }
    LbExcluirFoto->setEnabled(fCA_MapRisco(0) && !ImgFachada->pixmap().isNull());
}

void TFrmCadCli_MRPPRA::ImgFachadaClick()
{
    if (!fCA_MapRisco(0))
        MsgBoxAbort(fMsgSomenteConsulta());
    const QString arquivo =
        fEscolheArquivo(this, QStringLiteral("Capturar Logo"), QStringLiteral("All (*.Jpg *.JPG *.jpg)"));
    if (!arquivo.isEmpty())
        pCarregaFachada(arquivo);
}

void TFrmCadCli_MRPPRA::pCarregaFachada(const QString& sArquivo)
{
    if (!fCA_MapRisco(0))
        MsgBoxAbort(fMsgSomenteConsulta());
    QPixmap imagem;
    if (!imagem.load(sArquivo))
        MsgBoxAbort(QStringLiteral("Arquivo com formato inválido!"));
    QLabel origem;
    origem.setPixmap(imagem);
    pAjustaImagem(&origem, ImgFachada, kLarguraFachada, kAlturaFachada);
    const bool enviado = fExcUpLoadJpgServer(fPastaFotos(), QStringLiteral("Fachada.jpg"), ImgFachada);
    if (enviado) {
        if (!CdsCli_MRAd->Active())
            pMostraFachada();
        if (CdsCli_MRAd->IsEmpty() || fInteiroCampo(CdsCli_MRAd, "Foto_Fachada", 1) == 1) {
            if (CdsCli_MRAd->IsEmpty()) {
                CdsCli_MRAd->Append();
                pDefine(CdsCli_MRAd, QStringLiteral("ID_MapRisco"), fMapa());
            } else {
                CdsCli_MRAd->Edit();
            }
            pDefine(CdsCli_MRAd, QStringLiteral("Foto_Fachada"), 0);
            CdsCli_MRAd->Post();
            pAplicaJuntos({CdsCli_MRAd});
        }
    }
    LbExcluirFoto->setEnabled(!ImgFachada->pixmap().isNull());
}

void TFrmCadCli_MRPPRA::pExcluirFachada()
{
    if (!fCA_MapRisco(0))
        MsgBoxAbort(fMsgSomenteConsulta());
    if (CdsCli_MRAd->Active() && !CdsCli_MRAd->IsEmpty() && fInteiroCampo(CdsCli_MRAd, "Foto_Fachada", 1) == 0) {
        if (!Confirma(QStringLiteral("Deseja realmente excluir ( Deletar ) a foto?")))
            Abort();
        fExcDelFileServer(fPastaFotos(), QStringLiteral("Fachada.jpg"));
        CdsCli_MRAd->Edit();
        pDefine(CdsCli_MRAd, QStringLiteral("Foto_Fachada"), 1);
        CdsCli_MRAd->Post();
        pAplicaJuntos({CdsCli_MRAd});
        ImgFachada->clear();
    }
    LbExcluirFoto->setEnabled(!ImgFachada->pixmap().isNull());
}

// --- Structure actions ---------------------------------------------------------------------

void TFrmCadCli_MRPPRA::pAplica(ClientDataSet* Cds, const QString& sComando)
{
    m_comando = sComando;
    const auto fim = qScopeGuard([this] { m_comando.clear(); });
    try {
        pAplicaJuntos({Cds});
    } catch (...) {
        // A refused change does not wait in the list for the next apply.
        Cds->CancelUpdates();
        throw;
    }
}

void TFrmCadCli_MRPPRA::pLinhaEscolhida(ClientDataSet* Cds, const QString& sChave, const QVariant& vChave,
                                        const QList<QPair<QString, QVariant>>& Valores, void (TFrmCadCli_MRPPRA::*pReabre)())
{
    if (Cds->Locate(sChave, vChave))
        return;
    Cds->Append();
    for (const auto& [campo, v] : Valores)
        pDefine(Cds, campo, v);
    Cds->Post();
    pAplica(Cds, QString());
    (this->*pReabre)();
    Cds->Locate(sChave, vChave);
}

void TFrmCadCli_MRPPRA::pGuarda(int iAcao, const ClientDataSet* Linha)
{
    ContextoGuarda g;
    g.iModo = Modo();
    g.iEditavel = Editavel();
    g.iLevantamento = Levantamento();
    g.iStatus_PPRAAdendo = fInteiroCampo(m_ctx.CdsAdendo, "Status_PPRA");
    g.Linha.Status = fInteiroCampo(Linha, "Status");
    g.Linha.Opc_Adendo = fInteiroCampo(Linha, "Opc_Adendo");
    g.Linha.ID_Levantamento = fInteiroCampo(Linha, "ID_Levantamento");
    g.Linha.ID_AdendoSeq = fInteiroCampo(Linha, "ID_AdendoSeq");
    switch (fGuardaEstrutura(AcaoEstrutura(iAcao), g)) {
    case Recusa::SomenteConsulta:
        MsgBoxAbort(fMsgSomenteConsulta());
    case Recusa::InformeAdendo:
        MsgBoxAbort(fMsgInformeAdendo());
    case Recusa::Nenhuma:
        break;
    }
}

void TFrmCadCli_MRPPRA::pIncluirAmbiente()
{
    pGuarda(int(AcaoEstrutura::IncluirAmbiente), nullptr);
    ClientDataSet* busca = DM1->CdsCli_Lotacoes;
    if (fPesquisar(15, busca, FiltroPesquisa{fFiltroAmbientesMapa(), fMapa()}, QStringLiteral("Descrição"),
                   QStringLiteral("Ambiente de Trabalho"), 1, 1, 1)
        != mrOk)
        Abort();
    const QVariant lotacao = busca->FieldByName(QStringLiteral("ID_Lotacao"))->Value();
    CursorEspera espera;
    m_suspenso = true;
    const auto fim = qScopeGuard([this] {
        m_suspenso = false;
        Guard([this] { pDepoisAmbiente(); });
    });
    ClientDataSet* ds = CdsCli_MRLotacoes;
    QList<QPair<QString, QVariant>> valores{{QStringLiteral("ID_MapRisco"), fMapa()},
                                            {QStringLiteral("ID_Lotacao"), lotacao}};
    valores << fPadroesNovoAmbiente(Levantamento(), fIDUsuarioLogado());
    pLinhaEscolhida(ds, QStringLiteral("ID_Lotacao"), lotacao, valores, &TFrmCadCli_MRPPRA::pAbreAmbientes);
    m_suspenso = false;
    pDepoisAmbiente();
    pEditaAmbiente();
}

void TFrmCadCli_MRPPRA::pEditaAmbiente()
{
    TFrmCadCli_MRLotacoes dlg(this);
    dlg.DsLinha->SetDataSet(CdsCli_MRLotacoes);
    dlg.pAbreSobre(this, m_ctx);
    ShowModal(&dlg);
    pHabBotoes();
}

void TFrmCadCli_MRPPRA::pExcluirAmbiente()
{
    ClientDataSet* ds = CdsCli_MRLotacoes;
    pGuarda(int(AcaoEstrutura::ExcluirAmbiente), ds);
    if (!Confirma(QStringLiteral("Deseja realmente excluir este setor (%1)?").arg(fValorCampo(ds, "Dsc_Amb").toString())))
        Abort();
    if (fExisteEveSocial())
        MsgBoxAbort(QStringLiteral("Evento já transmitido ao eSocial. Você deve desativar o Ambiente de Trabalho no "
                                   "sistema para que seja possível efetuar a exclusão do mesmo no eSocial."));
    CursorEspera espera;
    m_suspenso = true;
    const auto fim = qScopeGuard([this] {
        m_suspenso = false;
        Guard([this] {
            if (vazio(CdsCli_MRLotacoes)) {
                for (ClientDataSet* d : {CdsCli_MRCargos, CdsCli_MRRiscos, CdsCli_MRExames})
                    d->Close();
                pHabBotoes();
            } else {
                pDepoisAmbiente();
            }
        });
    });
    const QString comando = fComandoExcluiAmbiente(fMapa(), fInteiroCampo(ds, "ID_Lotacao"), fCliente());
    ds->Delete();
    pAplica(ds, comando);
}

void TFrmCadCli_MRPPRA::pIncluirCargo()
{
    pGuarda(int(AcaoEstrutura::IncluirCargo), CdsCli_MRLotacoes);
    ClientDataSet* busca = DM1->CdsCli_Cargos;
    if (fPesquisar(16, busca, FiltroPesquisa{fFiltroCargosMapa(), fMapa()}, QStringLiteral("Descrição"),
                   QStringLiteral("Cargos do Local de Levantamento (%1)").arg(m_ctx.sLocal), 1, 1, 1)
        != mrOk)
        Abort();
    const QVariant cargo = busca->FieldByName(QStringLiteral("ID_Cargo"))->Value();
    CursorEspera espera;
    m_suspenso = true;
    const auto fim = qScopeGuard([this] {
        m_suspenso = false;
        Guard([this] { pDepoisCargo(); });
    });
    ClientDataSet* ds = CdsCli_MRCargos;
    QList<QPair<QString, QVariant>> valores{{QStringLiteral("ID_MapRisco"), fMapa()},
                                            {QStringLiteral("ID_Lotacao"), fInteiroCampo(CdsCli_MRLotacoes, "ID_Lotacao")},
                                            {QStringLiteral("ID_Cargo"), cargo}};
    valores << fPadroesNovoCargo(Levantamento(), fIDUsuarioLogado());
    pLinhaEscolhida(ds, QStringLiteral("ID_Cargo"), cargo, valores, &TFrmCadCli_MRPPRA::pAbreCargos);
    m_suspenso = false;
    pDepoisCargo();
    pEditaCargo();
}

void TFrmCadCli_MRPPRA::pEditaCargo()
{
    TFrmCadCli_MRCargos dlg(this);
    dlg.DsLinha->SetDataSet(CdsCli_MRCargos);
    dlg.pAbreSobre(this, m_ctx);
    ShowModal(&dlg);
    pHabBotoes();
}

void TFrmCadCli_MRPPRA::pExcluirCargo()
{
    ClientDataSet* ds = CdsCli_MRCargos;
    pGuarda(int(AcaoEstrutura::ExcluirCargo), ds);
    if (!Confirma(QStringLiteral("Deseja realmente excluir esta função (%1)?").arg(fValorCampo(ds, "Dsc_Cargo").toString())))
        Abort();
    CursorEspera espera;
    m_suspenso = true;
    const auto fim = qScopeGuard([this] {
        m_suspenso = false;
        Guard([this] {
            if (vazio(CdsCli_MRCargos)) {
                if (!fRiscosDoGrupo())
                    CdsCli_MRRiscos->Close();
                CdsCli_MRExames->Close();
                pHabBotoes();
            } else {
                pDepoisCargo();
            }
        });
    });
    const QString comando =
        fComandoExcluiCargo(fMapa(), fInteiroCampo(ds, "ID_Lotacao"), fInteiroCampo(ds, "ID_Cargo"), fCliente());
    ds->Delete();
    pAplica(ds, comando);
}

void TFrmCadCli_MRPPRA::pIncluirRiscos()
{
    pGuarda(int(AcaoEstrutura::IncluirRisco), fRiscosDoGrupo() ? CdsCli_MRLotacoes : CdsCli_MRCargos);
    TFrmCadIncluirRiscos picker(this);
    if (Modo() == kModoLTCAT)
        SetTag(&picker, 2);
    SetHint(picker.LbRiscos, QStringLiteral("( %1 » %2 )")
                                 .arg(fValorCampo(CdsCli_MRLotacoes, "Dsc_Amb").toString(),
                                      fRiscosDoGrupo() ? fValorCampo(CdsCli_MRLotacoes, "codGHE").toString()
                                                       : fValorCampo(CdsCli_MRCargos, "Dsc_Cargo").toString()));
    if (ShowModal(&picker) != mrOk)
        Abort();
    CursorEspera espera;
    ClientDataSet* ds = CdsCli_MRRiscos;
    const QString filtro = fModoEditor(Modo(), 0).sFiltroRiscos;
    const auto fim = qScopeGuard([this, ds, filtro] {
        ds->SetFilter(filtro);
        ds->SetFiltered(!filtro.isEmpty());
        Guard([this] { pHabBotoes(); });
    });
    // Every row of the position, whatever the mode's filter shows.
    ds->SetFiltered(false);
    QList<RiscoExistente> existentes;
    for (ds->First(); !ds->Eof(); ds->Next())
        existentes << RiscoExistente{fInteiroCampo(ds, "ID_Agente"), fInteiroCampo(ds, "ID_Levantamento"), fInteiroCampo(ds, "Status"),
                                     fInteiroCampo(ds, "Opc_Adendo"), fValorCampo(ds, "PPRA"), fValorCampo(ds, "LTCAT")};
    const int levantamento = Levantamento();
    const QList<AgenteDecidido> decisoes =
        fDecideSelecao(*picker.CdsRis_Selecionados, existentes, Modo(), levantamento);
    const qint64 lotacao = fInteiroCampo(CdsCli_MRLotacoes, "ID_Lotacao");
    const qint64 cargo = fRiscosDoGrupo() ? 0 : fInteiroCampo(CdsCli_MRCargos, "ID_Cargo");
    int ultimo = 0;
    for (const AgenteDecidido& a : decisoes) {
        switch (a.Inclusao.Decisao) {
        case DecisaoAgente::JaAtivo:
            MsgBox(fMsgAgenteAtivo(a.sDescricao));
            continue;
        case DecisaoAgente::Mantem:
            break;
        case DecisaoAgente::Reativa:
            if (ds->Locate(QStringLiteral("ID_Agente;ID_Levantamento"), QVariantList{a.Agente.ID_Agente, 0})) {
                ds->Edit();
                pDefine(ds, a.Inclusao.sCampo, 0);
                ds->Post();
                pAplica(ds, QString());
            }
            break;
        case DecisaoAgente::Inclui: {
            ds->Append();
            pDefine(ds, QStringLiteral("ID_MapRisco"), fMapa());
            pDefine(ds, QStringLiteral("ID_Lotacao"), lotacao);
            pDefine(ds, QStringLiteral("ID_Cargo"), cargo);
            pDefine(ds, QStringLiteral("tpLevFatRiscos"), fRiscosDoGrupo() ? 1 : 0);
            for (const auto& [campo, v] :
                 fPadroesNovoRisco(a.Agente, levantamento, Modo() == kModoLTCAT, fIDUsuarioLogado()))
                pDefine(ds, campo, v);
            ds->Post();
            pAplica(ds, fComandoRiscoIncluido(fInteiroCampo(m_ctx.CdsMapa, "ID_Empresa"), m_ctx.iContrato,
                                              a.Agente.ID_Agente, fIDUsuarioLogado()));
            break;
        }
        }
        ultimo = a.Agente.ID_Agente;
    }
    picker.CdsRis_Selecionados->Close();
    CdsCli_MRExames->Close();
    pAbreRiscos();
    if (ultimo > 0)
        ds->Locate(QStringLiteral("ID_Agente;ID_Levantamento"), QVariantList{ultimo, levantamento});
}

void TFrmCadCli_MRPPRA::pEditaRisco()
{
    if (vazio(CdsCli_MRRiscos))
        return;
    TFrmCadCli_MRRiscos dlg(this);
    dlg.DsLinha->SetDataSet(CdsCli_MRRiscos);
    dlg.pAbreSobre(this, m_ctx);
    ShowModal(&dlg);
    pHabBotoes();
}

void TFrmCadCli_MRPPRA::pExcluirRisco()
{
    ClientDataSet* ds = CdsCli_MRRiscos;
    pGuarda(int(AcaoEstrutura::ExcluirRisco), ds);
    const QString agente = fValorCampo(ds, "Dsc_Agente").toString();
    if (!Confirma(QStringLiteral("Deseja realmente excluir este risco (%1) ?").arg(agente)))
        Abort();
    if (fRecusaExcluirRiscoLTCAT(Modo(), fInteiroCampo(ds, "Orig_Registro")))
        MsgBoxAbort(fMsgRiscoNaoLTCAT(agente));
    CursorEspera espera;
    ds->Delete();
    pAplica(ds, QString());
    pHabBotoes();
}

// --- The exams of a position ---------------------------------------------------------------

void TFrmCadCli_MRPPRA::pGuardaExame()
{
    ContextoGuardaExame c;
    c.iModo = Modo();
    c.iStatus_PCMSO = fInteiroCampo(m_ctx.CdsMapa, "Status_PCMSO");
    c.iStatus_PCMSOAdendo = fInteiroCampo(m_ctx.CdsAdendo, "Status_PCMSO");
    c.iLevantamento = Levantamento();
    c.iCargoAdendoSeq = fInteiroCampo(CdsCli_MRCargos, "ID_AdendoSeq");
    c.iCargoStatus = fInteiroCampo(CdsCli_MRCargos, "Status");
    c.iCargoOpcAdendo = fInteiroCampo(CdsCli_MRCargos, "Opc_Adendo");
    if (fRecusaExame(c))
        MsgBoxAbort(fMsgSomenteConsulta());
}

void TFrmCadCli_MRPPRA::pIncluirExames()
{
    pGuardaExame();
    ClientDataSet* produtos = DM1->CdsProdutos;
    ClientDataSet* escolhidos = DM1->CdsTmp;
    ClientDataSet* ds = CdsCli_MRExames;
    const auto fim = qScopeGuard([&] {
        escolhidos->Close();
        produtos->Close();
        ds->SetFiltered(false);
        Guard([this] { pHabBotoes(); });
    });
    produtos->SetTag(4);
    if (fPesquisar(4, produtos, FiltroPesquisa{fFiltroExamesPCMSO()}, QStringLiteral("Descrição"),
                   QStringLiteral("Exames Complementares"), fManutencaoCadGeral(), 1, 0)
        != mrOk)
        Abort();
    CursorEspera espera;
    QList<ExameExistente> existentes;
    for (ds->First(); !ds->Eof(); ds->Next())
        existentes << ExameExistente{fInteiroCampo(ds, "ID_Exame"), fInteiroCampo(ds, "Status"),
                                     fInteiroCampo(ds, "ID_AdendoSeq")};
    const int levantamento = Levantamento();
    const int usuario = fIDUsuarioLogado();
    int ultimo = 0;
    for (escolhidos->First(); !escolhidos->Eof(); escolhidos->Next()) {
        const int exame = fInteiroCampo(escolhidos, "ID_Produto");
        if (exame <= 0)
            continue;
        switch (fInclusaoExame(exame, levantamento, existentes)) {
        case DecisaoExame::JaAtivo:
            MsgBox(fMsgExameAtivo(fValorCampo(escolhidos, "Descricao").toString()));
            continue;
        case DecisaoExame::JaListado:
            continue;
        case DecisaoExame::Inclui:
            break;
        }
        const QVariant obrigDem = fValorCampo(escolhidos, "Obrig_Dem");
        // The price as the search shows it, when it shows one (the server
        // reads its own).
        const Field* preco = escolhidos->FindField(QStringLiteral("Vlr_Venda"));
        const QString comando =
            fComandoExameIncluido(m_ctx.iContrato, exame, preco ? preco->Value() : QVariant(), usuario);
        ds->Append();
        pDefine(ds, QStringLiteral("ID_MapRisco"), fMapa());
        pDefine(ds, QStringLiteral("ID_Lotacao"), fInteiroCampo(CdsCli_MRLotacoes, "ID_Lotacao"));
        pDefine(ds, QStringLiteral("ID_Cargo"), fInteiroCampo(CdsCli_MRCargos, "ID_Cargo"));
        pDefine(ds, QStringLiteral("ID_Exame"), exame);
        for (const char* campo : {"ID_Levantamento", "ID_Adendo", "ID_AdendoSeq"})
            pDefine(ds, QString::fromLatin1(campo), levantamento);
        for (const auto& [campo, v] : fPadroesNovoExame(obrigDem, obrigDem))
            pDefine(ds, campo, v);
        pDefine(ds, QStringLiteral("ID_Usu_Cad"), usuario);
        ds->Post();
        pAplica(ds, comando);
        existentes << ExameExistente{exame, 2, levantamento};
        ultimo = exame;
    }
    pAbreExames();
    if (ultimo > 0)
        ds->Locate(QStringLiteral("ID_Exame"), ultimo);
}

void TFrmCadCli_MRPPRA::pEditarExame()
{
    ClientDataSet* ds = CdsCli_MRExames;
    if (vazio(ds))
        return;
    ContextoExameCargo c;
    c.sAmbiente = fValorCampo(CdsCli_MRLotacoes, "Dsc_Amb").toString();
    c.sCargo = fValorCampo(CdsCli_MRCargos, "Dsc_Cargo").toString();
    c.iLevantamento = Levantamento();
    c.iMarcaExames = Tag(LbRiscosExames);
    c.iStatus_PCMSO = Modo() == kModoAdendoPCMSO ? fInteiroCampo(m_ctx.CdsAdendo, "Status_PCMSO")
                                                 : fInteiroCampo(m_ctx.CdsMapa, "Status_PCMSO");
    c.iCargoAdendoSeq = fInteiroCampo(CdsCli_MRCargos, "ID_AdendoSeq");
    c.iCargoOpcAdendo = fInteiroCampo(CdsCli_MRCargos, "Opc_Adendo");
    const auto fim = qScopeGuard([this] { Guard([this] { pHabBotoes(); }); });
    TFrmCadCli_MRExames dlg(this);
    dlg.DsLinha->SetDataSet(ds);
    dlg.pAbreSobre(c);
    ShowModal(&dlg);
}

void TFrmCadCli_MRPPRA::pExcluirExame()
{
    ClientDataSet* ds = CdsCli_MRExames;
    if (vazio(ds))
        return;
    pGuardaExame();
    if (fRecusaExcluirExame(fInteiroCampo(ds, "ID_Exame")))
        MsgBoxAbort(fMsgExcluirExameClinico());
    const auto fim = qScopeGuard([this] { Guard([this] { pHabBotoes(); }); });
    pExcluiSelecionados(ds, DBGridInferior, true);
}

// --- The map's safety goals and health actions ----------------------------------------------

QWidget* TFrmCadCli_MRPPRA::fPaginaAcoes(QWidget*& Pagina, const char* sNome, bool bSaude)
{
    Pagina = new QWidget(PgcPrincipal);
    Pagina->setObjectName(QString::fromLatin1(sNome));
    auto* v = new QVBoxLayout(Pagina);
    DBGrid*& grid = bSaude ? DBGridAcoesSaude : DBGridAcoesSeguranca;
    grid = MakeNamed<DBGrid>(Pagina, bSaude ? "DBGridAcoesSaude" : "DBGridAcoesSeguranca");
    grid->setDataSource(new DataSource(CdsCli_MRMedControle, this));
    grid->SetReadOnly(true);
    grid->SetMultiSelect(true);
    pCtrlASelecionaTodos(grid);
    v->addWidget(grid, 1);
    QPushButton*& ed = bSaude ? BtnEdAcoesSaude : BtnEdAcoesSeguranca;
    QPushButton*& in = bSaude ? BtnInAcoesSaude : BtnInAcoesSeguranca;
    QPushButton*& ex = bSaude ? BtnExAcoesSaude : BtnExAcoesSeguranca;
    v->addWidget(fBotoes(Pagina, ed, in, ex, bSaude ? "AcoesSaude" : "AcoesSeguranca"));
    connect(in, &QPushButton::clicked, this, [this, bSaude] { Guard([&] { pIncluirAcoes(bSaude); }); });
    connect(ed, &QPushButton::clicked, this, [this, bSaude] { Guard([&] { pEditarAcao(bSaude); }); });
    connect(ex, &QPushButton::clicked, this, [this, bSaude] { Guard([&] { pExcluirAcoes(bSaude); }); });
    connect(grid, &QAbstractItemView::doubleClicked, this, [ed] {
        if (ed->isEnabled())
            ed->click();
    });
    return Pagina;
}

void TFrmCadCli_MRPPRA::pEntraAcoes(bool bSaude)
{
    ClientDataSet* ds = CdsCli_MRMedControle;
    if (!ds->Active()) {
        pAbreComParametros(ds, {{QStringLiteral("ID_MapRisco"), fMapa()},
                      {QStringLiteral("ID_Lotacao"), 0},
                      {QStringLiteral("ID_Cargo"), 0},
                      {QStringLiteral("ID_Agente"), 0},
                      {QStringLiteral("ID_Levantamento"), Levantamento()}});
        for (DBGrid* g : {DBGridAcoesSeguranca, DBGridAcoesSaude}) {
            g->SetColumns({QStringLiteral("Dsc_MedControle"), QStringLiteral("ID_MedControle")},
                          {QStringLiteral("Descrição"), QStringLiteral("ID")});
            pAjustaColunas(g, 0);
        }
    }
    ds->SetFilter(fFiltroAcoesMapa(bSaude));
    ds->SetFiltered(true);
    ds->First();
    pHabBotoesAcoes();
}

void TFrmCadCli_MRPPRA::pHabBotoesAcoes()
{
    const bool linhas = !vazio(CdsCli_MRMedControle);
    for (QPushButton* b : {BtnEdAcoesSeguranca, BtnExAcoesSeguranca, BtnEdAcoesSaude, BtnExAcoesSaude})
        b->setEnabled(linhas);
}

void TFrmCadCli_MRPPRA::pGuardaAcoes(bool bSaude)
{
    if (fRecusaAcoesMapa(Modo(), Editavel(), bSaude))
        MsgBoxAbort(fMsgSomenteConsulta());
}

void TFrmCadCli_MRPPRA::pIncluirAcoes(bool bSaude)
{
    pEntraAcoes(bSaude);
    ClientDataSet* catalogo = DM1->CdsMed_Controle;
    ClientDataSet* escolhidas = DM1->CdsTmp;
    ClientDataSet* ds = CdsCli_MRMedControle;
    const auto fim = qScopeGuard([&] {
        escolhidas->Close();
        catalogo->Close();
        Guard([&] { pEntraAcoes(bSaude); });
    });
    if (fPesquisar(12, catalogo, FiltroPesquisa{fFiltroCatalogoAcoes(bSaude)}, QStringLiteral("Descrição"),
                   bSaude ? QStringLiteral("Ações de Saúde") : QStringLiteral("Ações e Metas de Segurança"),
                   fManutencaoCadGeral(), 1, 0)
        != mrOk)
        Abort();
    pGuardaAcoes(bSaude);
    CursorEspera espera;
    ds->SetFiltered(false);
    DestinoMedida d;
    d.ID_MapRisco = int(fMapa());
    d.ID_Levantamento = Levantamento();
    d.MR_Nivel = kNivelMapa;
    d.bAbaSaude = bSaude;
    d.ID_Usu_Cad = fIDUsuarioLogado();
    fIncluiMedidas(ds, escolhidas, d, true);
    pAplica(ds, QString());
    // Read again: the new rows' registration date is the server's.
    ds->Close();
}

void TFrmCadCli_MRPPRA::pEditarAcao(bool bSaude)
{
    ClientDataSet* ds = CdsCli_MRMedControle;
    if (vazio(ds))
        return;
    const auto fim = qScopeGuard([&] { Guard([&] { pEntraAcoes(bSaude); }); });
    TFrmCadMed_ControleCfg dlg(this);
    dlg.DsMedida->SetDataSet(ds);
    dlg.DsMedida->SetAutoEdit(fCA_MapRisco(bSaude ? 1 : 0));
    SetTag(dlg.LbID_Mestre, 1);
    SetTag(dlg.LbPrioridade, fInteiroCampo(m_ctx.CdsMapa, "tpDocumentacao"));
    SetTag(dlg.LbMedControle, bSaude ? 1 : 0);
    dlg.EdID_Mestre->setText(m_ctx.sNroDocto);
    dlg.LbDscMestre->setText(QStringLiteral("Local de Levantamento"));
    dlg.EdDscMestre->setText(m_ctx.sLocal);
    dlg.LbMedControle->setText(QStringLiteral("Ação Preventiva e Corretiva"));
    ShowModal(&dlg);
}

void TFrmCadCli_MRPPRA::pExcluirAcoes(bool bSaude)
{
    ClientDataSet* ds = CdsCli_MRMedControle;
    DBGrid* grid = bSaude ? DBGridAcoesSaude : DBGridAcoesSeguranca;
    if (vazio(ds))
        return;
    const QList<Bookmark> linhas = fLinhasExcluidas(ds, grid);
    if (!Confirma(fPerguntaExcluirAcoes(bSaude, int(linhas.size()), fValorCampo(ds, "Dsc_MedControle").toString())))
        Abort();
    const auto fim = qScopeGuard([&] {
        grid->ClearSelection();
        Guard([&] { pEntraAcoes(bSaude); });
    });
    pGuardaAcoes(bSaude);
    CursorEspera espera;
    ds->SetFiltered(false);
    const QString campo = fCampoVista(bSaude);
    for (Bookmark b : linhas) {
        ds->GotoBookmark(b);
        if (fExclusaoAcao(bSaude, fInteiroCampo(ds, "ST", 1), fInteiroCampo(ds, "SO", 1)) == ExclusaoAcao::Exclui) {
            ds->Delete();
        } else {
            ds->Edit();
            pDefine(ds, campo, 1);
            ds->Post();
        }
    }
    pAplica(ds, QString());
}

} // namespace vemo

#include "moc_UCadCli_MRPPRA.cpp"
