#include "UAtend_Audio.h"

#include "UAtendAudioRegras.h"
#include "UQuestionario.h"

#include "packages/clinical/UAudiogramaGrafico.h"
#include "packages/clinical/UQR_FAudio.h"

#include "core/MainWindowState.h"
#include "core/UCadastro.h"
#include "core/UCadastroDetalhes.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPacotes.h"
#include "core/UPermissao.h"
#include "core/UPesquisa.h"
#include "core/UUtilitarios.h"
#include "core/rules/UAudiograma.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/report/Report.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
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
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <tuple>

namespace vemo {

using namespace clinic;

namespace {

constexpr qint16 kMenu = 4;
constexpr qint16 kModulo = 320;
constexpr qint16 kRecursoAudiometria = 6;
constexpr qint16 kModuloParAudio = 133;

QString texto(const ClientDataSet* ds, const char* campo)
{
    const QVariant v = fValorCampo(ds, campo);
    return v.isNull() ? QString() : v.toString();
}

QString sigla(Orelha o)
{
    return o == Orelha::Direita ? QStringLiteral("OD") : QStringLiteral("OE");
}

QString dataTexto(const ClientDataSet* ds, const char* campo)
{
    const QVariant v = fValorCampo(ds, campo);
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

TFrmAtend_Audio::TFrmAtend_Audio(QWidget* parent) : FormBase(parent), DsAtendimentos(new DataSource(this))
{
    setObjectName(QStringLiteral("FrmAtend_Audio"));
    SetCaption(QStringLiteral("Vemo® q5 - Avaliação Audiológica"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    DsAtendimentos->setObjectName(QStringLiteral("DsAtendimentos"));

    const auto novo = [this](const char* nome, const char* provedor) {
        auto* ds = new ClientDataSet(this);
        ds->setObjectName(QString::fromLatin1(nome));
        ds->SetRemoteServer(DM1->DMEx_Avaliacao);
        ds->SetProviderName(QString::fromLatin1(provedor));
        ds->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
            RaiseDatabaseError(e.message);
        };
        // Every change sets the changed mark; a change by the user needs
        // the edit right of the audiometry (the first store of a missing
        // row is the form's own).
        ds->BeforeInsert = ds->BeforeEdit = [this](ClientDataSet& d) {
            if (!(m_criando && &d == CdsAtend_Audio)) {
                fPermissao(kMenu, kModulo, 0, nivModulo, opAlterar, true, true);
                fPermissao(kMenu, kModulo, kRecursoAudiometria, nivRecurso, opAlterar, true, true);
            }
            SetTag(BtnOk, 1);
        };
        return ds;
    };
    CdsAtend_Audio = novo("CdsAtend_Audio", "DspAtend_Audio");
    CdsAtend_Audio->BeforeApplyUpdates = [](ClientDataSet&, QVariant& ownerData) {
        ownerData = QVariant(mainWindowState().CpgModulos.Hint);
    };
    CdsAtend_AudioAd = novo("CdsAtend_AudioAd", "DspAtend_AudioAd");
    CdsAtend_AudioAd->AfterInsert = [this](ClientDataSet& d) {
        for (const char* c : {"ID_Atendimento", "ID_Exame"})
            d.FieldByName(QString::fromLatin1(c))->SetValue(fValorCampo(CdsAtend_Audio, c));
    };
    CdsAtend_AudioAnam = novo("CdsAtend_AudioAnam", "DpsAtend_AudioAnam");
    CdAtend_AudioObs = novo("CdAtend_AudioObs", "DspAtend_AudioObs");
    CdsEquipamentos = new ClientDataSet(this);
    CdsEquipamentos->setObjectName(QStringLiteral("CdsEquipamentos"));
    DsAtend_Audio = new DataSource(CdsAtend_Audio, this);
    DsAtend_Audio->setObjectName(QStringLiteral("DsAtend_Audio"));
    DsAtend_AudioAd = new DataSource(CdsAtend_AudioAd, this);
    DsAtend_AudioAd->setObjectName(QStringLiteral("DsAtend_AudioAd"));
    pMonta();
}

// --- Building ---------------------------------------------------------------------------------------------------

void TFrmAtend_Audio::pMonta()
{
    resize(1352, kMaxFormHeight);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);

    auto* topo = new QGridLayout;
    const auto somenteLeitura = [](QLineEdit* e) {
        e->setReadOnly(true);
        SetReadOnlyLook(e, true);
        e->setFocusPolicy(Qt::NoFocus);
    };
    const auto rotulo = [&](const char* nome, const QString& t, int l, int c) {
        QLabel* lb = MakeLabel(this, nome, t);
        topo->addWidget(lb, l, c);
        return lb;
    };
    const auto edit = [&](const char* nome, int l, int c, int w) {
        auto* e = MakeNamed<QLineEdit>(this, nome);
        somenteLeitura(e);
        if (w > 0)
            e->setFixedWidth(w);
        topo->addWidget(e, l, c);
        return e;
    };
    rotulo("LbID_Empresa", QStringLiteral("ID"), 0, 0);
    rotulo("LbEmpresa", QStringLiteral("Empresa"), 0, 1);
    rotulo("LbID_Funcionario", QStringLiteral("ID"), 0, 2);
    rotulo("LbFuncionario", QStringLiteral("Funcionário"), 0, 3);
    EdID_Empresa = edit("EdID_Empresa", 1, 0, 70);
    EdEmpresa = edit("EdEmpresa", 1, 1, 0);
    EdID_Funcionario = edit("EdID_Funcionario", 1, 2, 70);
    EdFuncionario = edit("EdFuncionario", 1, 3, 0);
    auto* linha = new QHBoxLayout;
    LbAudiometro = MakeLabel(this, "LbAudiometro", QStringLiteral("Audiômetro"));
    DBLkpCmbAudiometro = MakeNamed<DBLookupComboBox>(this, "DBLkpCmbAudiometro");
    DBLkpCmbAudiometro->setDataSource(DsAtend_Audio);
    DBLkpCmbAudiometro->setDataField(QStringLiteral("ID_Audiometro"));
    DBLkpCmbAudiometro->setMinimumWidth(260);
    fLigaLista(DBLkpCmbAudiometro, CdsEquipamentos, "ID_Equipamento", "Descricao");
    linha->addWidget(LbAudiometro);
    linha->addWidget(DBLkpCmbAudiometro);
    LbCadAudiometro = MakeLabel(this, "LbCadAudiometro", QStringLiteral("<a href=\"#\">Cadastrar</a>"));
    linha->addWidget(LbCadAudiometro);
    const auto par = [&](const char* nomeRotulo, const QString& t, const char* nomeEdit, int w) {
        linha->addSpacing(8);
        linha->addWidget(MakeLabel(this, nomeRotulo, t));
        auto* e = MakeNamed<QLineEdit>(this, nomeEdit);
        somenteLeitura(e);
        e->setFixedWidth(w);
        linha->addWidget(e);
        return e;
    };
    EdModelo = par("LbModelo", QStringLiteral("Modelo"), "EdModelo", 180);
    EdDta_Afericao = par("LbDta_Afericao", QStringLiteral("Última Aferição"), "EdDta_Afericao", 90);
    EdDta_Validade = par("LbDta_Validade", QStringLiteral("Validade Aferição"), "EdDta_Validade", 90);
    linha->addStretch(1);
    BtnImprimirAvaliacao = MakeButton(this, "BtnImprimirAvaliacao", QStringLiteral("Imprimir Avaliação"));
    linha->addWidget(BtnImprimirAvaliacao);
    topo->addLayout(linha, 2, 0, 1, 4);
    topo->setColumnStretch(1, 1);
    topo->setColumnStretch(3, 1);
    raiz->addLayout(topo);
    LbAnamnese = MakeLabel(this, "LbAnamnese", QString());
    LbFormulario = MakeLabel(this, "LbFormulario", QString());
    LbAnamnese->hide();
    LbFormulario->hide();

    PgcAudio = MakeNamed<QTabWidget>(this, "PgcAudio");
    raiz->addWidget(PgcAudio, 1);

    // Both pages sit in scroll boxes.
    const auto pagina = [this](const char* nome, const QString& titulo, const char* rolagem) {
        auto* p = MakeNamed<QWidget>(PgcAudio, nome);
        PgcAudio->addTab(p, titulo);
        auto* l = new QVBoxLayout(p);
        l->setContentsMargins(0, 0, 0, 0);
        auto* s = MakeNamed<QScrollArea>(p, rolagem);
        l->addWidget(s);
        return std::pair{p, s};
    };

    // The evaluation.
    std::tie(TabShtAvaliacao, ScbAvaliacao) = pagina("TabShtAvaliacao", QStringLiteral("Avaliação"), "ScbAvaliacao");
    ScbAvaliacao->setWidgetResizable(true);
    ScbAvaliacao->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* av = new QWidget;
    av->setObjectName(QStringLiteral("PnlAvaliacao"));
    ScbAvaliacao->setWidget(av);
    // The two ears side by side; the opinion and the classification beside them.
    auto* lav = new QHBoxLayout(av);
    lav->setContentsMargins(4, 4, 4, 4);
    lav->addWidget(fMontaOrelha(av, Orelha::Direita), 0, Qt::AlignTop);
    lav->addWidget(fMontaOrelha(av, Orelha::Esquerda), 0, Qt::AlignTop);
    auto* lado = new QVBoxLayout;
    auto* parecer = new QHBoxLayout;
    parecer->addWidget(MakeLabel(av, "LbParecer", QStringLiteral("Parecer Audiológico")));
    LbPesquisarParecer = MakeLabel(av, "LbPesquisarParecer", QStringLiteral("<a href=\"#\">Pesquisar</a>"));
    LbPesquisarParecer->setCursor(Qt::PointingHandCursor);
    parecer->addStretch(1);
    parecer->addWidget(LbPesquisarParecer);
    lado->addLayout(parecer);
    DBMemoParecer = MakeNamed<DBMemo>(av, "DBMemoParecer");
    DBMemoParecer->setDataSource(DsAtend_AudioAd);
    DBMemoParecer->setDataField(QStringLiteral("Parecer"));
    DBMemoParecer->setMinimumHeight(240);
    lado->addWidget(DBMemoParecer);
    auto* classificacao = MakeNamed<QGroupBox>(av, "GrpClassificacao");
    classificacao->setTitle(QStringLiteral("Classificação"));
    auto* lc = new QVBoxLayout(classificacao);
    DBCkbClas_LK = MakeNamed<DBCheckBox>(classificacao, "DBCkbClas_LK");
    DBCkbClas_LK->setText(QStringLiteral("Perda auditiva de acordo com o grau (Lloyd e Kaplan, 1978)."));
    DBCkbClas_SS = MakeNamed<DBCheckBox>(classificacao, "DBCkbClas_SS");
    DBCkbClas_SS->setText(QStringLiteral("Perda auditiva de acordo com o tipo (Silman e Silverman, 1997)."));
    for (auto [c, campo] : {std::pair{DBCkbClas_LK, "Clas_LK"}, std::pair{DBCkbClas_SS, "Clas_SS"}}) {
        c->setDataSource(DsAtend_Audio);
        c->setDataField(QString::fromLatin1(campo));
        lc->addWidget(c);
    }
    lado->addWidget(classificacao);
    lado->addStretch(1);
    lav->addLayout(lado, 1);

    // The anamnesis: its questionnaire is built when the page is first shown.
    std::tie(TabShtAnamnese, ScbAnamnese) = pagina("TabShtAnamnese", QStringLiteral("Anamnese"), "ScbAnamnese");
    PnlAnamnese = new QWidget;
    PnlAnamnese->setObjectName(QStringLiteral("PnlAnamnese"));
    PnlAnamnese->resize(1000, 60);
    ScbAnamnese->setWidget(PnlAnamnese);
    PnlAnamnese->hide();
    BtnImprimirAnamnese = MakeButton(PnlAnamnese, "BtnImprimirAnamnese", QStringLiteral("Imprimir Anamnese"));
    BtnImprimirAnamnese->setGeometry(700, 8, 150, 26);

    const PainelCadastro painel = fPainelCadastro(this);
    EdDta_Cad = painel.EdDta_Cad;
    EdUsu_Cad = painel.EdUsu_Cad;
    painel.LbUsu_Cad->setText(QStringLiteral("Usuário"));
    painel.LbDta_Cad->setText(QStringLiteral("Cadastro"));
    BtnOk = painel.BtnOk;
    BtnCancelar = painel.BtnCancelar;
    raiz->addWidget(painel.Panel);

    // The audiometer: chosen from its list only; the list of every active
    // audiometer is read when it first drops down.
    pListaEscolha(DBLkpCmbAudiometro, [this] { pRetornaDataSetServer(CdsEquipamentos, fSQLAudiometros()); });
    connect(DBLkpCmbAudiometro, &DBLookupComboBox::dropDown, this, [this] {
        SetTag(LbAudiometro, fInteiroCampo(CdsAtend_Audio, "ID_Audiometro", 0));
    });
    connect(DBLkpCmbAudiometro, &QComboBox::activated, this, [this] {
        Guard([this] {
            if (fInteiroCampo(CdsAtend_Audio, "ID_Audiometro", 0) != Tag(LbAudiometro))
                pMostraAudiometro();
        });
    });

    ConnectGuarded(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    ConnectGuarded(BtnImprimirAvaliacao, &QPushButton::clicked, this, [this] { BtnImprimirAvaliacaoClick(); });
    ConnectGuarded(BtnImprimirAnamnese, &QPushButton::clicked, this, [this] { BtnImprimirAnamneseClick(); });
    connect(LbPesquisarParecer, &QLabel::linkActivated, this, [this] { Guard([this] { LbPesquisarParecerClick(); }); });
    ConnectGuarded(LbCadAudiometro, &QLabel::linkActivated, this, [this](const QString&) { LbCadAudiometroClick(); });
    connect(PgcAudio, &QTabWidget::currentChanged, this, [this] {
        if (PgcAudio->currentWidget() == TabShtAnamnese && Tag(PnlAnamnese) == 0)
            Guard([this] { pMontaAnamnese(); });
    });
    for (QScrollArea* s : {ScbAvaliacao, ScbAnamnese})
        s->viewport()->installEventFilter(this);
}

QGroupBox* TFrmAtend_Audio::fMontaOrelha(QWidget* pai, Orelha eOrelha)
{
    const QString o = sigla(eOrelha);
    const bool direita = eOrelha == Orelha::Direita;
    auto* g = MakeNamed<QGroupBox>(pai, ("Grp" + o).toLatin1().constData());
    g->setTitle(direita ? QStringLiteral("Medição Orelha Direita") : QStringLiteral("Medição Orelha Esquerda"));
    const QString cor = direita ? QStringLiteral("red") : QStringLiteral("blue");
    g->setStyleSheet(QStringLiteral("QGroupBox { color: %1; font-weight: bold; }"
                                    " QGroupBox QLabel, QGroupBox QCheckBox { color: %1; font-weight: normal; }")
                         .arg(cor));
    auto* v = new QVBoxLayout(g);
    v->setSpacing(4);
    auto* meato = new QHBoxLayout;
    meato->addWidget(MakeLabel(g, ("LbMeatoscopia" + o).toLatin1().constData(), QStringLiteral("Meatoscopia ")));
    auto* cmb = MakeNamed<QComboBox>(g, ("CmbMeatoscopia" + o).toLatin1().constData());
    cmb->addItems(fItensMeatoscopia());
    pIgnoraDigitacao(cmb);
    meato->addWidget(cmb, 1);
    v->addLayout(meato);
    (direita ? CmbMeatoscopiaOD : CmbMeatoscopiaOE) = cmb;
    connect(cmb, &QComboBox::activated, this, [this, cmb] { Guard([this, cmb] { pMeatoscopia(cmb); }); });

    auto* grade = new QGridLayout;
    grade->setHorizontalSpacing(3);
    grade->setColumnMinimumWidth(0, 92);
    grade->setVerticalSpacing(2);
    grade->addWidget(MakeLabel(g, ("LbFrequencia" + o).toLatin1().constData(), QStringLiteral("Frequência(Hz)")), 0, 0);
    static const char* const legendas[] = {"250", "500", "1k", "2k", "3k", "4k", "6k", "8k"};
    for (int i = 0; i < 8; ++i) {
        auto* l = MakeLabel(g, ("LbFreq" + o + fFrequenciasVA()[i]).toLatin1().constData(),
                            QString::fromLatin1(legendas[i]));
        l->setAlignment(Qt::AlignCenter);
        grade->addWidget(l, 0, 1 + i);
    }
    const struct {
        Conducao conducao;
        const char* titulo;
        int linha;
    } conducoes[] = {{Conducao::Aerea, "Via Aérea", 1}, {Conducao::Ossea, "Via Óssea", 4}};
    for (const auto& c : conducoes) {
        const QString cc = c.conducao == Conducao::Aerea ? QStringLiteral("VA") : QStringLiteral("VO");
        grade->addWidget(MakeLabel(g, ("Lb" + o + cc).toLatin1().constData(), QString::fromUtf8(c.titulo)), c.linha, 0);
        grade->addWidget(MakeLabel(g, ("Lb" + o + cc + "MC").toLatin1().constData(), QStringLiteral("Mascaramento")),
                         c.linha + 1, 0);
        grade->addWidget(MakeLabel(g, ("Lb" + o + cc + "AR").toLatin1().constData(), QStringLiteral("Ausência")),
                         c.linha + 2, 0);
        const QStringList& frequencias = c.conducao == Conducao::Aerea ? fFrequenciasVA() : fFrequenciasVO();
        for (const QString& f : frequencias) {
            const int coluna = 1 + fFrequenciasVA().indexOf(f);
            const QString limiar = fColunaAudio(eOrelha, c.conducao, f);
            auto* e = MakeNamed<DBEdit>(g, ("DBEd" + limiar).toLatin1().constData());
            e->setDataSource(DsAtend_Audio);
            e->setDataField(limiar);
            e->setFixedWidth(36);
            e->setAlignment(Qt::AlignCenter);
            e->installEventFilter(this);
            grade->addWidget(e, c.linha, coluna);
            m_limiares << e;
            for (int m = 0; m < 2; ++m) {
                const QString marca = fColunaAudio(eOrelha, c.conducao, f, m == 0 ? QStringLiteral("MC") : QStringLiteral("AR"));
                auto* ck = MakeNamed<DBCheckBox>(g, ("DBCkb" + marca).toLatin1().constData());
                ck->setDataSource(DsAtend_Audio);
                ck->setDataField(marca);
                grade->addWidget(ck, c.linha + 1 + m, coluna, Qt::AlignCenter);
                connect(ck, &QCheckBox::clicked, this, [this, eOrelha] { Guard([this, eOrelha] { pDesenhaAudiograma(eOrelha); }); });
            }
        }
    }
    v->addLayout(grade);
    auto* chart = new packs::TChartAudiograma(eOrelha, g);
    chart->setObjectName(QStringLiteral("Chart") + o);
    v->addWidget(chart, 0, Qt::AlignHCenter);
    (direita ? ChartOD : ChartOE) = chart;
    v->addWidget(MakeLabel(g, ("LbObs" + o).toLatin1().constData(),
                           direita ? QStringLiteral("Observação Ouvido Direito") : QStringLiteral("Observação Ouvido Esquerdo")));
    auto* memo = MakeNamed<DBMemo>(g, ("DBMemoObs" + o).toLatin1().constData());
    memo->setDataSource(DsAtend_AudioAd);
    memo->setDataField(QStringLiteral("Obs") + o);
    memo->setFixedHeight(54);
    v->addWidget(memo);
    (direita ? DBMemoObsOD : DBMemoObsOE) = memo;
    // The threshold edits keep the focus on Enter, which runs their exit check.
    for (DBEdit* e : m_limiares)
        pLigaEnterSaiEVolta({e});
    g->setFixedWidth(432);
    return g;
}

DBEdit* TFrmAtend_Audio::fLimiar(const QString& sColuna) const
{
    return findChild<DBEdit*>(QStringLiteral("DBEd") + sColuna);
}

DBCheckBox* TFrmAtend_Audio::fMarca(const QString& sColuna) const
{
    return findChild<DBCheckBox*>(QStringLiteral("DBCkb") + sColuna);
}

// --- Showing --------------------------------------------------------------------------------------------------

bool TFrmAtend_Audio::Editavel() const
{
    return Tag(DsAtendimentos) == 0;
}

void TFrmAtend_Audio::FormShow()
{
    CursorEspera espera;
    const auto fecha = qScopeGuard([] { pFechaCDSTmp(DM1->CdsTmp); });
    if (CdsAtend_Audio->Active() && CdsAtend_Audio->IsEmpty()) {
        pCriaLinha();
    } else if (CdsAtend_Audio->Active() && Editavel()) {
        // The exam procedure's order may have changed since the row was
        // stored: the row follows it (kept with the next save).
        const int referencial = fExReferencial();
        if (fInteiroCampo(CdsAtend_Audio, "Ex_Referencial", -1) != referencial) {
            m_criando = true; // the form's own change: no right asked here
            const auto fim = qScopeGuard([this] { m_criando = false; });
            CdsAtend_Audio->Edit();
            CdsAtend_Audio->FieldByName(QStringLiteral("Ex_Referencial"))->SetAsInteger(referencial);
        }
    }
    pMostraAuditoria(CdsAtend_Audio, EdUsu_Cad, EdDta_Cad);
    pDesenhaAudiograma(Orelha::Direita);
    pDesenhaAudiograma(Orelha::Esquerda);
    pAbre(CdsAtend_AudioAd);
    const int audiometro = fInteiroCampo(CdsAtend_Audio, "ID_Audiometro", 0);
    pRetornaDataSetServer(CdsEquipamentos, fSQLAudiometro(),
                          {{QStringLiteral("ID_Equipamento"), audiometro > 0 ? audiometro : -1}});
    DBLkpCmbAudiometro->SetListDataSet(CdsEquipamentos);
    pMostraAudiometro();
    for (auto [cmb, campo] : {std::pair{CmbMeatoscopiaOD, "MeatoscopiaOD"}, std::pair{CmbMeatoscopiaOE, "MeatoscopiaOE"}}) {
        const QSignalBlocker b(cmb);
        cmb->setCurrentIndex(qBound(-1, fInteiroCampo(CdsAtend_Audio, campo, -1), 3));
    }
    pHabilita(Editavel());
}

// The exam's row, stored at once with its defaults and the questionnaire
// and form model that apply to the attendance.
void TFrmAtend_Audio::pCriaLinha()
{
    ClientDataSet* a = DsAtendimentos->DataSet();
    const int local = fInteiroCampo(a, "ID_Local", 0);
    const int cliente = fInteiroCampo(a, "ID_Cliente", 0);
    const auto cfg = [](ClientDataSet* d, bool bTipo) {
        return CfgAudio{bTipo ? fInteiroCampo(d, "Tipo_Audio", 0) : 1, fValorCampo(d, "ID_AnamAudio"),
                        fValorCampo(d, "ID_FrmAudio")};
    };
    const CfgAudio empresa = cfg(DM1->CdsEmpConn, false);
    CfgAudio lotaSub;
    CfgAudio clienteCfg;
    std::optional<CfgAudio> parceiro;
    if (local > 0) {
        pRetornaDataSetServer(DM1->CdsTmp, fSQLCfgAudioLotaSub(), {{QStringLiteral("ID_Lotacao"), local}});
        lotaSub = cfg(DM1->CdsTmp, true);
    } else {
        pSetCli_Cfg(cliente);
        clienteCfg = cfg(DM1->CdsCli_Cfg, true);
        if (fInteiroCampo(a, "Atendimento", 0) == 2) {
            pRetornaDataSetServer(DM1->CdsTmp, fSQLCfgAudioParceiro(), {{QStringLiteral("ID_Cliente"), cliente}});
            if (!DM1->CdsTmp->IsEmpty())
                parceiro = cfg(DM1->CdsTmp, false);
        }
    }
    const EscolhaAudio escolha = fEscolhaAudio(local, lotaSub, clienteCfg, empresa, fInteiroCampo(a, "Atendimento", 0),
                                               parceiro);
    SetTag(LbFormulario, escolha.frm);
    const QVariant atendimento = CdsAtend_Audio->ParamByName(QStringLiteral("ID_Atendimento")).value;
    const QVariant exame = CdsAtend_Audio->ParamByName(QStringLiteral("ID_Exame")).value;
    const int referencial = fExReferencial();

    // The form's own store: no right of the user's asked while it runs.
    SetTag(LbAnamnese, escolha.anam);
    m_criando = true;
    ClientDataSet* d = CdsAtend_Audio;
    const auto limpa = qScopeGuard([this] {
        mainWindowState().CpgModulos.Hint.clear();
        m_criando = false;
    });
    d->Append();
    const auto atribui = [d](const QString& c, const QVariant& v) { d->FieldByName(c)->SetValue(v); };
    atribui(QStringLiteral("ID_Atendimento"), atendimento);
    atribui(QStringLiteral("ID_Exame"), exame);
    atribui(QStringLiteral("Ex_Referencial"), referencial);
    atribui(QStringLiteral("MeatoscopiaOD"), 0);
    atribui(QStringLiteral("MeatoscopiaOE"), 0);
    for (Orelha o : {Orelha::Direita, Orelha::Esquerda})
        for (Conducao c : {Conducao::Aerea, Conducao::Ossea})
            for (const QString& f : c == Conducao::Aerea ? fFrequenciasVA() : fFrequenciasVO())
                for (const char* m : {"MC", "AR"})
                    atribui(fColunaAudio(o, c, f, QString::fromLatin1(m)), 1);
    atribui(QStringLiteral("Clas_LK"), 1);
    atribui(QStringLiteral("Clas_SS"), 1);
    atribui(QStringLiteral("ID_FrmAudio"), escolha.frm);
    atribui(QStringLiteral("Status"), 0);
    atribui(QStringLiteral("ID_Usu_Cad"), fValorCampo(DM1->CdsUsuConn, "ID_Usuario"));
    mainWindowState().CpgModulos.Hint = fComandoAudio(atendimento.toInt(), escolha.anam);
    d->Post();
    if (d->ApplyUpdates(0) > 0) {
        QMetaObject::invokeMethod(this, [this] { done(mrCancel); }, Qt::QueuedConnection);
        Abort();
    }
    // The stored row, with the date and time the server gave it.
    d->Close();
    d->Open();
}

int TFrmAtend_Audio::fExReferencial()
{
    pRetornaDataSetServer(DM1->CdsTmp, fSQLOrdemAudio(),
                          {{QStringLiteral("ID_Atendimento"), CdsAtend_Audio->ParamByName(QStringLiteral("ID_Atendimento")).value},
                           {QStringLiteral("ID_Exame"), CdsAtend_Audio->ParamByName(QStringLiteral("ID_Exame")).value}});
    return fExReferencialAudio(fInteiroCampo(DM1->CdsTmp, "ordExame", 0), !fValorCampo(DM1->CdsTmp, "ID_Referencia").isNull());
}

void TFrmAtend_Audio::pAbre(ClientDataSet* Cds)
{
    Cds->Close();
    if (Cds->params().isEmpty())
        Cds->FetchParams();
    Cds->ParamByName(QStringLiteral("ID_Atendimento")).value = fValorCampo(CdsAtend_Audio, "ID_Atendimento");
    Cds->ParamByName(QStringLiteral("ID_Exame")).value = fValorCampo(CdsAtend_Audio, "ID_Exame");
    Cds->Open();
}

void TFrmAtend_Audio::LbCadAudiometroClick()
{
    ClientDataSet* equipamentos = DM1->CdsEquipamentos;
    const auto atual = [equipamentos] {
        return equipamentos->Active() && !equipamentos->IsEmpty() ? fInteiroCampo(equipamentos, "ID_Equipamento", 0) : 0;
    };
    const int antes = atual();
    pManutencaoModulo(11, acIncluir);
    const int id = atual();
    // Only an audiometer saved now is chosen.
    if (id <= 0 || id == antes || equipamentos->IsEditing() || equipamentos->ChangeCount() > 0
        || fInteiroCampo(equipamentos, "Tipo_Equipamento", -1) != 0)
        return;
    pRetornaDataSetServer(CdsEquipamentos, fSQLAudiometros());
    if (fEscreveCampo(DBLkpCmbAudiometro, id))
        pMostraAudiometro();
}

void TFrmAtend_Audio::pMostraAudiometro()
{
    // The row's audiometer, wherever the list stands.
    const int id = fInteiroCampo(CdsAtend_Audio, "ID_Audiometro", 0);
    if (id > 0 && CdsEquipamentos->Active())
        CdsEquipamentos->Locate(QStringLiteral("ID_Equipamento"), id);
    EdModelo->setText(texto(CdsEquipamentos, "Modelo"));
    EdDta_Afericao->setText(dataTexto(CdsEquipamentos, "Dta_Afericao"));
    EdDta_Validade->setText(dataTexto(CdsEquipamentos, "Dta_Validade"));
}

void TFrmAtend_Audio::pDesenhaAudiograma(Orelha eOrelha)
{
    ClientDataSet* d = CdsAtend_Audio;
    const bool linha = d->Active() && !d->IsEmpty();
    const LeitorAudio leitor = [d, linha](const QString& c) {
        const Field* f = linha ? d->FindField(c) : nullptr;
        return f && !f->IsNull() ? f->Value() : QVariant();
    };
    (eOrelha == Orelha::Direita ? ChartOD : ChartOE)->Grafico()->pDesenha(fMontaAudiograma(eOrelha, leitor));
}

void TFrmAtend_Audio::pHabilita(bool bEditavel)
{
    DBLkpCmbAudiometro->setEnabled(bEditavel);
    LbCadAudiometro->setEnabled(bEditavel);
    CmbMeatoscopiaOD->setEnabled(bEditavel);
    CmbMeatoscopiaOE->setEnabled(bEditavel);
    for (Orelha o : {Orelha::Direita, Orelha::Esquerda}) {
        const bool orelha = (o == Orelha::Direita ? CmbMeatoscopiaOD : CmbMeatoscopiaOE)->isEnabled();
        for (Conducao c : {Conducao::Aerea, Conducao::Ossea})
            for (const QString& f : c == Conducao::Aerea ? fFrequenciasVA() : fFrequenciasVO()) {
                pHabDBEdit(fLimiar(fColunaAudio(o, c, f)), orelha);
                for (const char* m : {"MC", "AR"})
                    fMarca(fColunaAudio(o, c, f, QString::fromLatin1(m)))->setEnabled(orelha);
            }
        pHabDBMemo(o == Orelha::Direita ? DBMemoObsOD : DBMemoObsOE, orelha);
    }
    pHabDBMemo(DBMemoParecer, bEditavel);
    LbPesquisarParecer->setEnabled(bEditavel);
    DBCkbClas_LK->setEnabled(bEditavel);
    DBCkbClas_SS->setEnabled(bEditavel);
}

// --- Entry ----------------------------------------------------------------------------------------------------

bool TFrmAtend_Audio::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (auto* e = qobject_cast<DBEdit*>(watched); e && m_limiares.contains(e))
            Guard([this, e] { pSaiLimiar(e); });
    } else if (event->type() == QEvent::Wheel
               && (watched == ScbAvaliacao->viewport() || watched == ScbAnamnese->viewport())) {
        // The wheel steps the page's scroll box by its bar's single step.
        QScrollBar* barra = (watched == ScbAvaliacao->viewport() ? ScbAvaliacao : ScbAnamnese)->verticalScrollBar();
        const int passo = barra->singleStep();
        const bool desce = static_cast<QWheelEvent*>(event)->angleDelta().y() < 0;
        barra->setValue(desce ? barra->value() + passo : std::max(0, barra->value() - passo));
        return true;
    }
    return FormBase::eventFilter(watched, event);
}

// Leaving a threshold: a value outside -10 to 130 keeps the focus there and
// is refused; anything else redraws the ear's audiogram.
void TFrmAtend_Audio::pSaiLimiar(DBEdit* Edit)
{
    if (m_verificando)
        return;
    if (fLimiarForaDosLimites(Edit->text())) {
        m_verificando = true;
        const auto volta = qScopeGuard([this] { m_verificando = false; });
        Edit->setFocus();
        MsgBoxAbort(kMsgLimiarForaDosLimites);
    }
    pDesenhaAudiograma(Edit->objectName().mid(4, 2) == QLatin1String("OD") ? Orelha::Direita : Orelha::Esquerda);
}

void TFrmAtend_Audio::pMeatoscopia(QComboBox* Combo)
{
    ClientDataSet* d = CdsAtend_Audio;
    if (!d->IsEditing())
        d->Edit();
    d->FieldByName(Combo->objectName().mid(3))->SetAsInteger(Combo->currentIndex());
}

void TFrmAtend_Audio::pEditaAd()
{
    ClientDataSet* ad = CdsAtend_AudioAd;
    if (ad->IsEditing())
        return;
    if (ad->IsEmpty())
        ad->Append();
    else
        ad->Edit();
}

void TFrmAtend_Audio::LbPesquisarParecerClick()
{
    ClientDataSet* pareceres = DM1->CdsPar_Audio;
    const auto fecha = qScopeGuard([pareceres] { pareceres->Close(); });
    if (fPesquisar(kModuloParAudio, pareceres, {}, QStringLiteral("Descrição"),
                   QStringLiteral("Parecer da Avaliação Audiológica"), fManutencaoCadGeral(), 1, 1)
        != mrOk)
        return;
    const QVariant parecer = fValorCampo(pareceres, "Texto");
    pEditaAd();
    CdsAtend_AudioAd->FieldByName(QStringLiteral("Parecer"))->SetValue(parecer);
}

// --- Anamnesis ------------------------------------------------------------------------------------------------

void TFrmAtend_Audio::pMontaAnamnese()
{
    CursorEspera espera;
    pAbre(CdsAtend_AudioAnam);
    pAbre(CdAtend_AudioObs);
    CdAtend_AudioObs->SetIndexFieldNames(kChaveQuestionario);
    if (!m_questionario)
        m_questionario = new Questionario(
            PnlAnamnese, "A", CdsAtend_AudioAnam, CdAtend_AudioObs,
            [this](ClientDataSet& d) {
                for (const char* c : {"ID_Atendimento", "ID_Exame"})
                    d.FieldByName(QString::fromLatin1(c))->SetValue(fValorCampo(CdsAtend_Audio, c));
            },
            [](char cTipo, int iGrupo, int iPergunta) {
                const QString prefixo = cTipo == 'T' ? QStringLiteral("lb_") : cTipo == 'C' ? QStringLiteral("ckb_")
                                                                                             : QStringLiteral("ed_");
                return prefixo + fSufixoPergunta(iGrupo, iPergunta);
            });
    const int livre = m_questionario->monta(16, 40, Editavel());
    PnlAnamnese->resize(1000, std::max(livre + 20, 60));
    SetTag(PnlAnamnese, 1);
    PnlAnamnese->show();
}

// --- Saving ---------------------------------------------------------------------------------------------------

void TFrmAtend_Audio::pGravar()
{
    CursorEspera espera;
    if (fValorCampo(CdsAtend_Audio, "ID_Audiometro").isNull()) {
        DBLkpCmbAudiometro->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do Audiômetro."));
    }
    // A threshold outside the limits is never stored.
    for (DBEdit* e : m_limiares) {
        const QVariant v = fValorCampo(CdsAtend_Audio, e->dataField().toLatin1().constData());
        if (!v.isNull() && (v.toInt() < kLimiarMinimo || v.toInt() > kLimiarMaximo)) {
            PgcAudio->setCurrentWidget(TabShtAvaliacao);
            e->setFocus();
            MsgBoxAbort(kMsgLimiarForaDosLimites);
        }
    }
    // The result, its additional row, the questionnaire and the note in one
    // apply, the result first: all of it is stored, or none.
    pAplicaComDetalhes(CdsAtend_Audio, {CdsAtend_AudioAd, CdsAtend_AudioAnam, CdAtend_AudioObs});
    SetTag(BtnOk, 0);
}

void TFrmAtend_Audio::BtnOkClick()
{
    // A typed value is taken by its control first.
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    pGravar();
    done(mrOk);
}

void TFrmAtend_Audio::pSalvaAntes()
{
    if (QWidget* foco = focusWidget())
        foco->clearFocus();
    if (Tag(BtnOk) == 0)
        return;
    if (!Confirma(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
        Abort();
    pGravar();
}

QString TFrmAtend_Audio::fParametros() const
{
    return texto(DsAtendimentos->DataSet(), "ID_Empresa") + u';' + texto(CdsAtend_Audio, "ID_Atendimento") + u';'
           + texto(CdsAtend_Audio, "ID_Exame") + u';';
}

void TFrmAtend_Audio::BtnImprimirAvaliacaoClick()
{
    pSalvaAntes();
    packs::TQRFrm_FAudio ficha;
    SetTag(&ficha, 0);
    SetHint(&ficha, fParametros());
    ficha.QuickRep1->Prepare();
    SetTag(ficha.QuickRep1, ficha.QuickRep1->PageCount());
    ficha.QuickRep1->Preview();
}

void TFrmAtend_Audio::BtnImprimirAnamneseClick()
{
    pSalvaAntes();
    pExecutaPacote(QStringLiteral("rpt_audiometry_anamnesis.bpl"), QStringLiteral("TQRFrm_FAudioAnamnese"),
                   QStringLiteral("QuickRep1"), fParametros(), mpPreparaPreview, 0);
}

// --- Closing --------------------------------------------------------------------------------------------------

bool TFrmAtend_Audio::FormCloseQuery()
{
    if (ModalResult() == mrOk)
        return true;
    for (ClientDataSet* ds : {CdsAtend_Audio, CdsAtend_AudioAnam, CdAtend_AudioObs, CdsAtend_AudioAd}) {
        if (ds->Active() && (ds->IsEditing() || ds->ChangeCount() > 0))
            return fVerificaAlteracoes(ds, false);
    }
    return true;
}

void TFrmAtend_Audio::FormClose()
{
    if (CdsAtend_Audio->Active() && CdsAtend_Audio->IsEditing())
        CdsAtend_Audio->Cancel();
    for (ClientDataSet* ds : {CdsAtend_AudioAd, CdsAtend_AudioAnam, CdAtend_AudioObs}) {
        if (!ds->Active())
            continue;
        if (ds->IsEditing())
            ds->Cancel();
        ds->CancelUpdates();
        ds->Close();
    }
    CdsEquipamentos->Close();
}

} // namespace vemo
