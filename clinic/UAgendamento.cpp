#include "UAgendamento.h"

#include "UAbrirAtendimentoRegras.h"
#include "UAgendamento_Cfg.h"
#include "UConsultorioRegras.h"
#include "UNovoAtend.h"
#include "USelec_UnidAtend.h"
#include "UFilaAtendimento.h"

#include "core/UControlesCadastro.h"
#include "core/UConversoes.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPacotes.h"
#include "core/UPermissao.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/remote/RemoteProviderConnection.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

namespace {

using namespace clinic;

constexpr int kMenuClinica = 4;
constexpr int kModuloRecursos = 324; // scheduling resources
constexpr int kAppCliente = 2;       // the client companies' application
constexpr int kAppCredenciado = 3;   // the accredited partners' application

QString dataTexto(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString tituloGrade(const QDate& d)
{
    return QStringLiteral("Grade de Horários - ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d, QLocale::LongFormat);
}

int app()
{
    return int(DM1->SQLConnQRTN->Tag());
}

ClientDataSet* provedor(QObject* pai, const char* nome, const char* dsp)
{
    auto* ds = new ClientDataSet(pai);
    ds->setObjectName(QString::fromLatin1(nome));
    ds->SetRemoteServer(DM1->DMAgendamento);
    ds->SetProviderName(QString::fromLatin1(dsp));
    ds->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
        RaiseDatabaseError(e.message);
    };
    return ds;
}

// A fit-in row in italic underlined type.
class FonteEncaixe : public QStyledItemDelegate {
public:
    FonteEncaixe(QObject* pai, const TFrmAgendamento* f) : QStyledItemDelegate(pai), m_form(f) { }

protected:
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        const QList<LinhaGrade>& g = m_form->Grade();
        if (m_form->DsGrade->DataSet() == m_form->CdsGrade && i.row() < g.size() && g[i.row()].iEncaixe == 0) {
            o->font.setItalic(true);
            o->font.setUnderline(true);
        }
    }

private:
    const TFrmAgendamento* m_form;
};

} // namespace

// The legend picture of a grid state: a disc of the state's colour.
QPixmap fImagemEstadoGrade(const QVariant& v, bool bRemarcacao)
{
    if (!v.isValid() || v.isNull())
        return {};
    static const QColor cores[] = {QColor(0xA0, 0xA0, 0xA0), QColor(0xFF, 0xFF, 0xFF), QColor(0x1E, 0x64, 0xC8),
                                   QColor(0xF0, 0xA0, 0x00), QColor(0x20, 0xA0, 0x40), QColor(0x80, 0x40, 0xB0),
                                   QColor(0xC0, 0x20, 0x20), QColor(0x40, 0x40, 0x40)};
    // The rescheduling grid's 1 is "Ocupado".
    const int estado = bRemarcacao && v.toInt() == 1 ? 5 : v.toInt();
    if (estado < -1 || estado > 6)
        return {};
    QPixmap p(14, 14);
    p.fill(Qt::transparent);
    QPainter pt(&p);
    pt.setRenderHint(QPainter::Antialiasing);
    pt.setPen(QPen(estado == 0 ? QColor(0x20, 0xA0, 0x40) : cores[estado + 1].darker(130), 1.5));
    pt.setBrush(cores[estado + 1]);
    pt.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return p;
}

void pVerificaEmpresaAgenda(int iCliente)
{
    pSetCli_Cfg(iCliente);
    if (fTextoLista(DM1->CdsCli_Cfg, "Bloqueado") == QLatin1String("0"))
        MsgBoxAbort(QStringLiteral("Empresa bloqueada. Para mais informações, consulte o departamento administrativo"
                                   " financeiro."));
    if (fTextoLista(DM1->CdsCfgConn, "BloqCli_Inadimpl") == QLatin1String("0")
        && clinic::fBloqueioInadimplencia(fDiasAtrasoCliente(iCliente), fInteiroCampo(DM1->CdsCfgConn, "Dias_BloqCli")))
        MsgBoxAbort(QStringLiteral("Bloqueio automático da Empresa. Para mais informações, consulte o departamento"
                                   " administrativo financeiro."));
}

void pAbreNota(ClientDataSet* CdsAgendamento_Ad, int iID_Agendamento)
{
    CdsAgendamento_Ad->Close();
    if (CdsAgendamento_Ad->params().isEmpty())
        CdsAgendamento_Ad->FetchParams();
    CdsAgendamento_Ad->ParamByName(QStringLiteral("ID_Agendamento")).value = iID_Agendamento;
    CdsAgendamento_Ad->Open();
}

TFrmAgendamento::TFrmAgendamento(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmAgendamento"));
    SetCaption(QStringLiteral("Vemo® q5 - Agendamento de Consulta"));

    CdsAgendamento = provedor(this, "CdsAgendamento", "DspAgendamento");
    CdsAgendamentoG = provedor(this, "CdsAgendamentoG", "DspAgendamentoG");
    CdsAgendamento_Ad = provedor(this, "CdsAgendamento_Ad", "DspAgendamento_Ad");
    CdsAgendamento_Cfg = provedor(this, "CdsAgendamento_Cfg", "DspAgendamento_Cfg");
    CdsAtend_Horario = new ClientDataSet(this);
    CdsAtend_Horario->setObjectName(QStringLiteral("CdsAtend_Horario"));
    CdsMedicos = new ClientDataSet(this);
    CdsMedicos->setObjectName(QStringLiteral("CdsMedicos"));
    CdsGrade = fCriaGrade(this);
    DsGrade = new DataSource(CdsGrade, this);
    DsGrade->setObjectName(QStringLiteral("DsGrade"));
    DsAgendamento = new DataSource(CdsAgendamento, this);
    DsAgendamento->setObjectName(QStringLiteral("DsAgendamento"));
    DsAgendamento_Ad = new DataSource(CdsAgendamento_Ad, this);
    DsAgendamento_Ad->setObjectName(QStringLiteral("DsAgendamento_Ad"));
    DsAgendamento_Cfg = new DataSource(CdsAgendamento_Cfg, this);
    DsAgendamento_Cfg->setObjectName(QStringLiteral("DsAgendamento_Cfg"));
    CdsGrade->AfterScroll = [this](ClientDataSet& d) {
        if (d.Tag() == 0 && !d.ControlsDisabled())
            pSelecionaLinha();
    };
    CdsAgendamentoG->AfterScroll = [this](ClientDataSet& d) {
        if (d.Tag() == 0 && !d.ControlsDisabled() && DsGrade->DataSet() == &d)
            pSelecionaLinha();
    };

    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    raiz->addLayout(topo);
    LbModulo = fTituloJanela(this, "LbModulo", QStringLiteral("Agendamento de Consulta"));
    topo->addWidget(LbModulo, 1);
    auto* unidade = new QVBoxLayout;
    topo->addLayout(unidade);
    LbUnid_Atendimento = MakeLabel(this, "LbUnid_Atendimento", QString());
    LbUnid_Atendimento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbEndereco = MakeLabel(this, "LbEndereco", QString());
    LbEndereco->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LbEndereco->setStyleSheet(QStringLiteral("color: grey"));
    unidade->addWidget(LbUnid_Atendimento);
    unidade->addWidget(LbEndereco);

    auto* barra = new QHBoxLayout;
    raiz->addLayout(barra);
    const BarraMedico medico = fBarraMedico(this, barra, QStringLiteral("Médico(a)"), CdsMedicos,
                                            QStringLiteral("Nome_Medico"), 300);
    LbMedico = medico.LbMedico;
    DBLkpCmbMedico = medico.DBLkpCmbMedico;
    EdNome_Medico = medico.EdNome_Medico;
    EdNome_Medico->hide();
    CkbTodosMedicos = MakeNamed<QCheckBox>(this, "CkbTodosMedicos");
    CkbTodosMedicos->setText(QStringLiteral("Mostrar Grade de Todos os Médicos"));
    barra->addWidget(CkbTodosMedicos);
    barra->addStretch(1);
    LbUnidades = MakeLabel(this, "LbUnidades", QStringLiteral("<a href=\"#\">Unidades de Atendimento</a>"));
    barra->addWidget(LbUnidades);
    barra->addSpacing(12);
    LbGerenciamento = MakeLabel(this, "LbGerenciamento", QStringLiteral("<a href=\"#\">Gerenciamento</a>"));
    barra->addWidget(LbGerenciamento);

    auto* corpo = new QHBoxLayout;
    raiz->addLayout(corpo, 1);
    auto* meio = new QVBoxLayout;
    corpo->addLayout(meio, 1);
    LbGradeHorario = MakeLabel(this, "LbGradeHorario", QStringLiteral("Grade de Horários"));
    meio->addWidget(LbGradeHorario);
    DBGridGrade = MakeNamed<DBGrid>(this, "DBGridGrade");
    DBGridGrade->SetReadOnly(true);
    DBGridGrade->setDataSource(DsGrade);
    // The titles are there before a doctor is chosen and the grid filled.
    pColunasGrade(DBGridGrade);
    meio->addWidget(DBGridGrade, 1);
    MemoAlerta = MakeNamed<QPlainTextEdit>(this, "MemoAlerta");
    MemoAlerta->setReadOnly(true);
    MemoAlerta->setMaximumHeight(52);
    MemoAlerta->setStyleSheet(QStringLiteral("color: #B00000"));
    meio->addWidget(MemoAlerta);

    auto* direita = new QVBoxLayout;
    corpo->addLayout(direita);
    LbCalendario = MakeLabel(this, "LbCalendario", QStringLiteral("Calendário"));
    direita->addWidget(LbCalendario);
    MonthCalendar1 = MakeNamed<QCalendarWidget>(this, "MonthCalendar1");
    MonthCalendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar1->setFixedSize(320, 190);
    direita->addWidget(MonthCalendar1);
    auto* botoes = new QGridLayout;
    direita->addLayout(botoes);
    const auto botao = [&](const char* nome, const QString& texto, int l, int c) {
        auto* b = MakeNamed<QPushButton>(this, nome);
        b->setText(texto);
        botoes->addWidget(b, l, c);
        return b;
    };
    BtnInAgendamento = botao("BtnInAgendamento", QStringLiteral("&Incluir"), 0, 0);
    BtnEncaixe = botao("BtnEncaixe", QStringLiteral("&Encaixe"), 0, 1);
    BtnEdAgendamento = botao("BtnEdAgendamento", QStringLiteral("&Editar"), 0, 2);
    BtnExAgendamento = botao("BtnExAgendamento", QStringLiteral("&Excluir"), 1, 0);
    BtnExAgendamento->setEnabled(false); // until a booking is selected
    BtnRemarcar = botao("BtnRemarcar", QStringLiteral("&Remarcar"), 1, 1);
    BtnGuiaAutorizacao = botao("BtnGuiaAutorizacao", QStringLiteral("Guia de Autorização"), 1, 2);
    auto* dados = new QGridLayout;
    direita->addLayout(dados);
    int linha = 0;
    const auto campo = [&](const char* rotulo, const QString& texto, const char* nome) {
        dados->addWidget(MakeLabel(this, rotulo, texto), linha, 0);
        QLineEdit* e = fDetalheLista(this, nome);
        dados->addWidget(e, linha++, 1);
        return e;
    };
    EdNome_Empresa = campo("LbEmpresa", QStringLiteral("Empresa"), "EdNome_Empresa");
    EdNome_Funcionario = campo("LbFuncionario", QStringLiteral("Funcionário"), "EdNome_Funcionario");
    EdTipoExame = campo("LbTipoExame", QStringLiteral("Tipo Exame"), "EdTipoExame");
    EdEstabelecimento = campo("LbEstabelecimento", QStringLiteral("Estabelecimento"), "EdEstabelecimento");
    EdAmbiente = campo("LbAmbiente", QStringLiteral("Ambiente de Trabalho"), "EdAmbiente");
    EdCargo = campo("LbCargo", QStringLiteral("Cargo"), "EdCargo");
    dados->addWidget(MakeLabel(this, "LbObs", QStringLiteral("Observação")), linha, 0, Qt::AlignTop);
    MemoObs = MakeNamed<QPlainTextEdit>(this, "MemoObs");
    MemoObs->setReadOnly(true);
    MemoObs->setMaximumHeight(70);
    dados->addWidget(MemoObs, linha++, 1);
    LbDisponivel = MakeLabel(this, "LbDisponivel", QString());
    LbDisponivel->hide();
    direita->addStretch(1);

    connect(CkbTodosMedicos, &QCheckBox::clicked, this, [this] { Guard([this] { CkbTodosMedicosClick(); }); });
    connect(DBLkpCmbMedico, &DBLookupComboBox::dropDown, this,
            [this] { SetTag(LbMedico, DBLkpCmbMedico->KeyValue().toInt()); });
    connect(DBLkpCmbMedico, &QComboBox::activated, this, [this] { Guard([this] { DBLkpCmbMedicoCloseUp(); }); });
    connect(MonthCalendar1, &QCalendarWidget::clicked, this,
            [this](const QDate& d) { Guard([this, d] { MonthCalendar1Click(d); }); });
    ConnectGuarded(BtnInAgendamento, &QPushButton::clicked, this, [this] { BtnInAgendamentoClick(); });
    ConnectGuarded(BtnEncaixe, &QPushButton::clicked, this, [this] { BtnEncaixeClick(); });
    ConnectGuarded(BtnEdAgendamento, &QPushButton::clicked, this, [this] { BtnEdAgendamentoClick(); });
    ConnectGuarded(BtnExAgendamento, &QPushButton::clicked, this, [this] { BtnExAgendamentoClick(); });
    ConnectGuarded(BtnRemarcar, &QPushButton::clicked, this, [this] { BtnRemarcarClick(); });
    ConnectGuarded(BtnGuiaAutorizacao, &QPushButton::clicked, this, [this] { BtnGuiaAutorizacaoClick(); });
    connect(LbGerenciamento, &QLabel::linkActivated, this, [this] { Guard([this] { LbGerenciamentoClick(); }); });
    connect(LbUnidades, &QLabel::linkActivated, this, [this] { Guard([this] { LbUnidadesClick(); }); });
    connect(DBGridGrade, &DBGrid::dblClicked, this, [this] { Guard([this] { DBGridGradeDblClick(); }); });
    DBGridGrade->installEventFilter(this);
    DBGridGrade->setItemDelegate(new FonteEncaixe(DBGridGrade, this));
    DBGridGrade->SetRowColorCallback([this](int row, int role) -> QVariant {
        if (role != Qt::BackgroundRole || DsGrade->DataSet() != CdsGrade || row >= m_grade.size())
            return {};
        const LinhaGrade& l = m_grade[row];
        if (l.iStatus == kGradeIndisponivel)
            return QColor(0xEF, 0xEF, 0xEF);
        if (fHorarioPassado(dDta_Grade, dDta_Hoje, l.tHora, QTime::currentTime()))
            return QColor(0xF5, 0xF5, 0xF5);
        return QColor(Qt::white);
    });
    resize(1300, kMaxFormHeight);
}

TFrmAgendamento::~TFrmAgendamento() = default;

bool TFrmAgendamento::fUsuarioCliente() const
{
    return fInteiroCampo(DM1->CdsUsuConn, "Tipo_Usuario") == 3;
}

int TFrmAgendamento::fClienteUsuario() const
{
    return fInteiroCampo(DM1->CdsCli_Cfg, "ID_Cliente");
}

bool TFrmAgendamento::fMascarado(const ClientDataSet* ds) const
{
    return fUsuarioCliente() && fInteiroCampo(ds, "ID_Cliente") != fClienteUsuario();
}

ClientDataSet* TFrmAgendamento::AgendamentoAtual() const
{
    return CkbTodosMedicos->isChecked() ? CdsAgendamentoG : CdsAgendamento;
}

bool TFrmAgendamento::fDispHorario(ClientDataSet* CdsTabela, const QTime& tHora) const
{
    BloqueioDia b;
    b.iModo = int(CdsTabela->Tag());
    if (CdsTabela->Active() && !CdsTabela->IsEmpty()) {
        b.iHoraIni = fInteiroCampo(CdsTabela, "Hora_IniBloqueo");
        b.iHoraFin = fInteiroCampo(CdsTabela, "Hora_FinBloqueo");
    }
    return clinic::fDispHorario(b, tHora);
}

HorarioMedico fHorarioDe(const ClientDataSet* CdsAtend_Horario)
{
    HorarioMedico h;
    if (!CdsAtend_Horario->Active() || CdsAtend_Horario->IsEmpty())
        return h;
    auto i = [CdsAtend_Horario](const char* c) { return fInteiroCampo(CdsAtend_Horario, c); };
    h.bExiste = true;
    h.iHoraIni = i("Atend_Hora_Ini");
    h.iInterIni = i("Atend_Inter_Ini");
    h.iInterFin = i("Atend_Inter_Fin");
    h.iHoraFin = i("Atend_Hora_Fin");
    h.iMaxManha = i("Atend_Max_Manha");
    h.iMaxTarde = i("Atend_Max_Tarde");
    h.iIntervalo = i("Atend_Intervalo");
    h.iEncaixes = i("Encaixes");
    return h;
}

HorarioMedico TFrmAgendamento::Horario() const
{
    return fHorarioDe(CdsAtend_Horario);
}

QList<AgendamentoDia> fAgendamentosDe(ClientDataSet* ds)
{
    QList<AgendamentoDia> l;
    if (!ds->Active() || ds->IsEmpty())
        return l;
    const Bookmark b = ds->GetBookmark();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        AgendamentoDia a;
        a.iID = fInteiroCampo(ds, "ID_Agendamento");
        a.iCliente = fInteiroCampo(ds, "ID_Cliente");
        a.sNomeCliente = fTextoLista(ds, "Nome_Cliente");
        a.sNomeFuncionario = fTextoLista(ds, "Nome_Funcionario");
        a.iTipoExame = fInteiroCampo(ds, "Tipo_Exame");
        a.iEncaixe = fInteiroCampo(ds, "Encaixe", 1);
        a.iStatus = fInteiroCampo(ds, "Status");
        a.iTipoAgendamento = fInteiroCampo(ds, "Tipo_Agendamento");
        a.tIni = ds->FieldByName(QStringLiteral("Hora_IniAgendamento"))->AsTime();
        a.tFin = ds->FieldByName(QStringLiteral("Hora_FinAgendamento"))->AsTime();
        l << a;
    }
    ds->GotoBookmark(b);
    return l;
}

QList<AgendamentoDia> TFrmAgendamento::AgendamentosDia() const
{
    return fAgendamentosDe(CdsAgendamento);
}

BloqueioDia fBloqueioDe(const ClientDataSet* CdsAgendamento_Cfg)
{
    const bool temLinha = CdsAgendamento_Cfg->Active() && !CdsAgendamento_Cfg->IsEmpty();
    return fBloqueioDia(temLinha, fInteiroCampo(CdsAgendamento_Cfg, "Bloqueo_Horario", 1),
                        fInteiroCampo(CdsAgendamento_Cfg, "Bloqueo_DiaInteiro", 1),
                        fInteiroCampo(CdsAgendamento_Cfg, "Hora_IniBloqueo"),
                        fInteiroCampo(CdsAgendamento_Cfg, "Hora_FinBloqueo"));
}

ClientDataSet* fCriaGrade(QObject* pai)
{
    auto* g = new ClientDataSet(pai);
    g->setObjectName(QStringLiteral("CdsGrade"));
    g->AddField(QStringLiteral("Hora_Agendamento"), FieldType::Time);
    g->AddField(QStringLiteral("Nome_Funcionario"), FieldType::String, 60);
    g->AddField(QStringLiteral("Tipo_Exame"), FieldType::SmallInt);
    g->AddField(QStringLiteral("ID_Agendamento"), FieldType::Integer);
    g->AddField(QStringLiteral("Encaixe"), FieldType::SmallInt);
    g->AddField(QStringLiteral("Status"), FieldType::SmallInt);
    g->AddField(QStringLiteral("Tipo_ExameCalc"), FieldType::String, 19);
    g->AddField(QStringLiteral("StatusCalc"), FieldType::SmallInt);
    return g;
}

void pColunasGrade(DBGrid* Grade)
{
    Grade->SetColumns({QStringLiteral("Hora_Agendamento"), QStringLiteral("Nome_Funcionario"),
                       QStringLiteral("Tipo_ExameCalc"), QStringLiteral("StatusCalc")},
                      {QStringLiteral("Hora"), QStringLiteral("Funcionário"), QStringLiteral("Tipo Exame"),
                       QStringLiteral("Status")});
}

void pPreencheGrade(ClientDataSet* CdsGrade, DBGrid* Grade, const QList<LinhaGrade>& linhas, bool bRemarcacao)
{
    CdsGrade->Close();
    CdsGrade->CreateDataSet();
    for (const LinhaGrade& l : linhas) {
        CdsGrade->Append();
        CdsGrade->FieldByName(QStringLiteral("Hora_Agendamento"))->SetValue(l.tHora);
        CdsGrade->FieldByName(QStringLiteral("Nome_Funcionario"))->SetValue(l.sNome);
        if (l.iTipoExame > 0)
            CdsGrade->FieldByName(QStringLiteral("Tipo_Exame"))->SetValue(l.iTipoExame);
        if (l.iID > 0)
            CdsGrade->FieldByName(QStringLiteral("ID_Agendamento"))->SetValue(l.iID);
        CdsGrade->FieldByName(QStringLiteral("Encaixe"))->SetValue(l.iEncaixe);
        CdsGrade->FieldByName(QStringLiteral("Status"))->SetValue(l.iStatus);
        CdsGrade->FieldByName(QStringLiteral("Tipo_ExameCalc"))->SetValue(fTipoExameGrade(l.iTipoExame, bRemarcacao));
        CdsGrade->FieldByName(QStringLiteral("StatusCalc"))->SetValue(l.iStatus);
        CdsGrade->Post();
    }
    CdsGrade->FieldByName(QStringLiteral("Hora_Agendamento"))->SetDisplayFormat(QStringLiteral("hh:nn"));
    Grade->dataSource()->SetDataSet(CdsGrade);
    pColunasGrade(Grade);
    Grade->setItemDelegateForColumn(3, new ImagemCelula(Grade, [bRemarcacao](const QVariant& v) {
        return fImagemEstadoGrade(v, bRemarcacao);
    }));
    const int larguras[] = {60, 420, 150, 60};
    for (int c = 0; c < 4; ++c)
        Grade->setColumnWidth(c, larguras[c]);
}

LinhaGrade TFrmAgendamento::fLinhaAtual() const
{
    const int i = CdsGrade->Active() ? CdsGrade->RecNo() - 1 : -1;
    return i >= 0 && i < m_grade.size() ? m_grade[i] : LinhaGrade{};
}

void TFrmAgendamento::FormShow()
{
    CursorEspera espera;
    dDta_Hoje = fDtaDBServer().date();
    SetHint(LbCalendario, dataTexto(dDta_Hoje));
    MonthCalendar1->setSelectedDate(dDta_Hoje);
    if (app() == kAppCliente) {
        SetHint(LbModulo, dataTexto(dDta_Hoje.addDays(fInteiroCampo(DM1->CdsEmpConn, "Cons_Agen_Prz"))));
        CkbTodosMedicos->hide();
        BtnRemarcar->hide();
        BtnEncaixe->hide();
        LbUnidades->setEnabled(fInteiroCampo(DM1->CdsCli_Cfg, "SESMT_UnidAtend") > 0);
    }
    dDta_Grade = dDta_Hoje;
    if (app() == kAppCredenciado) {
        SetTag(LbUnid_Atendimento, fInteiroCampo(DM1->CdsUsuConn, "ID_Credenciado"));
        SetHint(LbUnid_Atendimento, QStringLiteral("1"));
        LbUnidades->setEnabled(false);
        LbUnidades->hide();
        LbEndereco->clear();
    } else {
        SetTag(LbUnid_Atendimento, fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa"));
        SetHint(LbUnid_Atendimento, QStringLiteral("0"));
        LbUnid_Atendimento->setText(QStringLiteral("Unidade de Atendimento: ") + fTextoLista(DM1->CdsEmpConn, "Nome"));
        LbEndereco->setText(fEnderecoResumido(DM1->CdsEmpConn));
    }
    pCarregaMedicos(true);
    pAbreGerenciamento();
    if (!fPermissao(kMenuClinica, kModuloRecursos, 1, nivRecurso, opAcesso, false, false) || app() == kAppCredenciado)
        SetTag(BtnGuiaAutorizacao, 1);
    LbGerenciamento->setVisible(fInteiroCampo(DM1->CdsUsuConn, "Tipo_Usuario") < 3);
    SetHint(LbGradeHorario, dataTexto(dDta_Hoje));
    LbGradeHorario->setText(tituloGrade(dDta_Grade));
    if (CdsMedicos->IsEmpty()) {
        pSemMedicos();
    } else {
        CdsMedicos->First();
        DBLkpCmbMedico->SetKeyValue(fInteiroCampo(CdsMedicos, "ID_Medico"));
        pMontaGrade();
    }
    DBGridGrade->setFocus();
}

void TFrmAgendamento::FormClose()
{
    for (ClientDataSet* ds : {CdsAgendamento, CdsAgendamentoG, CdsAgendamento_Ad, CdsAtend_Horario, CdsGrade, CdsMedicos})
        ds->Close();
    m_grade.clear();
}

bool TFrmAgendamento::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGridGrade && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->modifiers() & Qt::ControlModifier) {
            if (k->key() == Qt::Key_Delete)
                return true;
            if (k->key() == Qt::Key_C && DsGrade->DataSet()->Active() && !DsGrade->DataSet()->IsEmpty()) {
                Guard([this] {
                    MsgBox(QStringLiteral("Dados copiados para a área de transferência (clipboard)."));
                    pCopiaGridClipboard(DBGridGrade, true);
                });
                return true;
            }
        }
    }
    return FormBase::eventFilter(watched, event);
}

void TFrmAgendamento::pCarregaMedicos(bool bSomenteAtivos)
{
    pRetornaDataSetServer(CdsMedicos,
                          QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, CAST(P.Nome AS varchar(60)) AS Nome_Medico"
                                         " FROM Pessoas P INNER JOIN Prof_Cfg PCfg ON PCfg.ID_Profissional = P.ID_Pessoa"
                                         " INNER JOIN Usu_Empresas UE ON UE.ID_Usuario = PCfg.ID_Profissional"
                                         " AND UE.Tipo_Empresa = 0"
                                         " WHERE PCfg.Medico = 0 AND UE.ID_Empresa = :ID_Empresa%1 ORDER BY Nome_Medico")
                              .arg(bSomenteAtivos ? QStringLiteral(" AND P.Status = 0") : QString()),
                          {{QStringLiteral("ID_Empresa"), Tag(LbUnid_Atendimento)}});
}

void TFrmAgendamento::pSemMedicos()
{
    for (QWidget* w : std::initializer_list<QWidget*>{DBLkpCmbMedico, CkbTodosMedicos, MonthCalendar1, BtnRemarcar,
                                                      BtnEdAgendamento, BtnGuiaAutorizacao, BtnInAgendamento, BtnEncaixe,
                                                      BtnExAgendamento})
        w->setEnabled(false);
}

void TFrmAgendamento::pAbreGerenciamento()
{
    CdsAgendamento_Cfg->Close();
    if (CdsAgendamento_Cfg->params().isEmpty())
        CdsAgendamento_Cfg->FetchParams();
    CdsAgendamento_Cfg->ParamByName(QStringLiteral("ID_UnidAtend")).value = Tag(LbUnid_Atendimento);
    CdsAgendamento_Cfg->ParamByName(QStringLiteral("Dta_Agendamento")).value = dDta_Grade;
    CdsAgendamento_Cfg->Open();
    MemoAlerta->clear();
    if (!CdsAgendamento_Cfg->IsEmpty()
        && !(fInteiroCampo(DM1->CdsUsuConn, "Tipo_Usuario") == 3 && fInteiroCampo(CdsAgendamento_Cfg, "App_SESMT") != 0))
        MemoAlerta->setPlainText(fTextoLista(CdsAgendamento_Cfg, "Alerta"));
}

void TFrmAgendamento::pMontaGrade()
{
    CursorEspera espera;
    CdsGrade->DisableControls();
    CdsGrade->SetTag(1);
    // The closing steps run also when the build fails half-way; they read
    // the server too, so they run here and not from a destructor, where an
    // error of theirs would end the program.
    const auto fim = [this] {
        if (CdsGrade->Active())
            CdsGrade->First();
        CdsGrade->EnableControls();
        CdsGrade->SetTag(0);
        DBGridGrade->viewport()->update();
        pSelecionaLinha();
        BtnInAgendamento->setEnabled(app() != kAppCredenciado && !m_grade.isEmpty());
    };
    try {
        pMontaGradeMedico();
    } catch (...) {
        fim();
        throw;
    }
    fim();
}

void TFrmAgendamento::pMontaGradeMedico()
{
    const int medico = DBLkpCmbMedico->KeyValue().toInt();
    const QDate dia = QDate::fromString(Hint(LbGradeHorario), QStringLiteral("dd/MM/yyyy"));
    CdsAgendamento->Close();
    if (CdsAgendamento->params().isEmpty())
        CdsAgendamento->FetchParams();
    CdsAgendamento->ParamByName(QStringLiteral("ID_UnidAtend")).value = Tag(LbUnid_Atendimento);
    CdsAgendamento->ParamByName(QStringLiteral("ID_Medico")).value = medico;
    CdsAgendamento->ParamByName(QStringLiteral("Dta_Agendamento")).value = dia;
    CdsAgendamento->Open();
    if (Field* hora = CdsAgendamento->FindField(QStringLiteral("Hora_IniAgendamento")))
        hora->SetDisplayFormat(QStringLiteral("hh:nn"));
    const BloqueioDia bloqueio = fBloqueioDe(CdsAgendamento_Cfg);
    CdsAgendamento_Cfg->SetTag(bloqueio.iModo);
    pRetornaDataSetServer(CdsAtend_Horario,
                          QStringLiteral("SELECT UM.Atend_Hora_Ini,UM.Atend_Inter_Ini,UM.Atend_Inter_Fin,UM.Atend_Hora_Fin,"
                                         "UM.Atend_Max_Manha,UM.Atend_Max_Tarde,UM.Atend_Intervalo,UM.Atend_Recepcao,"
                                         "UM.Encaixes FROM Usu_MedHorario UM WHERE UM.ID_Usuario = :ID_Usuario AND"
                                         " UM.ID_Empresa = :ID_Empresa AND Dia_Semana = :Dia_Semana AND  Atende = 0"),
                          {{QStringLiteral("ID_Usuario"), medico},
                           {QStringLiteral("ID_Empresa"), Tag(LbUnid_Atendimento)},
                           {QStringLiteral("Dia_Semana"), dDta_Grade.dayOfWeek() % 7 + 1}});
    CdsMedicos->SetTag(medico);
    OpcoesGrade opcoes;
    opcoes.bMascara = fUsuarioCliente();
    opcoes.iClienteUsuario = fClienteUsuario();
    m_grade = clinic::pMontaGrade(Horario(), AgendamentosDia(), bloqueio, opcoes);
    pPreencheGrade(CdsGrade, DBGridGrade, m_grade, false);
}

void TFrmAgendamento::pMontaGradeGeral()
{
    pLimpaDetalhes();
    CdsAgendamentoG->SetTag(1);
    const auto fim = qScopeGuard([this] { CdsAgendamentoG->SetTag(0); });
    CdsAgendamentoG->Close();
    if (CdsAgendamentoG->params().isEmpty())
        CdsAgendamentoG->FetchParams();
    CdsAgendamentoG->ParamByName(QStringLiteral("ID_UnidAtend")).value = Tag(LbUnid_Atendimento);
    CdsAgendamentoG->ParamByName(QStringLiteral("Dta_Agendamento")).value = dDta_Grade;
    CdsAgendamentoG->Open();
    CdsAgendamentoG->FieldByName(QStringLiteral("Hora_IniAgendamento"))->SetDisplayFormat(QStringLiteral("hh:nn"));
    DsGrade->SetDataSet(CdsAgendamentoG);
    QStringList tipos;
    for (int t = 2; t <= 8; ++t)
        tipos << fTipoExameGrade(t);
    DBGridGrade->SetColumns({QStringLiteral("Hora_IniAgendamento"), QStringLiteral("Nome_Medico"),
                             QStringLiteral("Nome_Funcionario"), QStringLiteral("Tipo_Exame"), QStringLiteral("Status")},
                            {QStringLiteral("Hora"), QStringLiteral("Médico(a)"), QStringLiteral("Funcionário"),
                             QStringLiteral("Tipo Exame"), QStringLiteral("Status")});
    DBGridGrade->SetColumnPickList(QStringLiteral("Tipo_Exame"), tipos, 2);
    DBGridGrade->setItemDelegateForColumn(4, new ImagemCelula(DBGridGrade, [](const QVariant& v) {
        return fImagemEstadoGrade(v.isNull() ? QVariant() : QVariant(v.toInt() + 1));
    }));
    BtnInAgendamento->setEnabled(false);
    BtnEncaixe->setEnabled(false);
    BtnEdAgendamento->setEnabled(!CdsAgendamentoG->IsEmpty());
    BtnGuiaAutorizacao->setEnabled(BtnEdAgendamento->isEnabled() && Tag(BtnGuiaAutorizacao) == 0);
    CdsAgendamentoG->First();
    CdsAgendamentoG->SetTag(0);
    pSelecionaLinha();
}

void TFrmAgendamento::pLimpaDetalhes()
{
    for (QLineEdit* e : {EdNome_Empresa, EdNome_Funcionario, EdTipoExame, EdEstabelecimento, EdAmbiente, EdCargo})
        e->clear();
    MemoObs->clear();
}

void TFrmAgendamento::pBotoesLinha()
{
    const LinhaGrade linha = fLinhaAtual();
    const bool tem = linha.iID > 0 && CdsAgendamento->Active()
        && CdsAgendamento->Locate(QStringLiteral("ID_Agendamento"), linha.iID);
    AgendamentoDia a;
    if (tem) {
        a.iEncaixe = fInteiroCampo(CdsAgendamento, "Encaixe", 1);
        a.iStatus = fInteiroCampo(CdsAgendamento, "Status");
        a.iTipoAgendamento = fInteiroCampo(CdsAgendamento, "Tipo_Agendamento");
    }
    const BotoesLinha b = fBotoesLinha(linha, tem, a, dDta_Grade, dDta_Hoje, app() == kAppCredenciado,
                                       fInteiroCampo(DM1->CdsUsuConn, "Tipo_Usuario"), Tag(BtnGuiaAutorizacao) != 0);
    BtnEdAgendamento->setEnabled(b.bEditar);
    BtnEncaixe->setEnabled(b.bEncaixe);
    BtnRemarcar->setEnabled(b.bRemarcar);
    BtnExAgendamento->setEnabled(b.bExcluir);
    BtnGuiaAutorizacao->setVisible(b.bGuiaVisivel);
    BtnGuiaAutorizacao->setEnabled(b.bGuiaHabilitada);
}

void TFrmAgendamento::pSelecionaLinha()
{
    if (CkbTodosMedicos->isChecked()) {
        if (CdsAgendamentoG->Tag() != 0 || !CdsAgendamentoG->Active())
            return;
        pLimpaDetalhes();
        const bool tem = !CdsAgendamentoG->IsEmpty();
        EdNome_Medico->setText(fTextoLista(CdsAgendamentoG, "Nome_Medico"));
        BtnRemarcar->setEnabled(tem && app() != kAppCredenciado && fInteiroCampo(CdsAgendamentoG, "Status") <= 1
                                && fInteiroCampo(CdsAgendamentoG, "Encaixe", 1) == 1);
        // Delete as in the doctor view, on the list's current booking.
        AgendamentoDia g;
        if (tem) {
            g.iEncaixe = fInteiroCampo(CdsAgendamentoG, "Encaixe", 1);
            g.iStatus = fInteiroCampo(CdsAgendamentoG, "Status");
            g.iTipoAgendamento = fInteiroCampo(CdsAgendamentoG, "Tipo_Agendamento");
        }
        BtnExAgendamento->setEnabled(fBotoesLinha(LinhaGrade{}, tem, g, dDta_Grade, dDta_Hoje, app() == kAppCredenciado,
                                                  fInteiroCampo(DM1->CdsUsuConn, "Tipo_Usuario"), true)
                                         .bExcluir);
        if (!tem)
            return;
        pAbreNota(CdsAgendamento_Ad, fInteiroCampo(CdsAgendamentoG, "ID_Agendamento"));
        pMostraDetalhes();
        return;
    }
    if (CdsGrade->Tag() != 0)
        return;
    BtnRemarcar->setEnabled(false);
    BtnEdAgendamento->setEnabled(false);
    BtnEncaixe->setEnabled(false);
    BtnExAgendamento->setEnabled(false);
    pLimpaDetalhes();
    CdsAgendamento_Ad->Close();
    const LinhaGrade linha = fLinhaAtual();
    if (linha.iID > 0 && CdsAgendamento->Active() && CdsAgendamento->Locate(QStringLiteral("ID_Agendamento"), linha.iID)) {
        pAbreNota(CdsAgendamento_Ad, linha.iID);
        pMostraDetalhes();
    }
    pBotoesLinha();
}

void TFrmAgendamento::pMostraDetalhes()
{
    ClientDataSet* a = AgendamentoAtual();
    if (!a->Active() || a->IsEmpty())
        return;
    const QString empresa = fTextoLista(a, "Nome_Cliente");
    EdNome_Empresa->setText(empresa);
    if (fMascarado(a)) {
        EdNome_Empresa->clear();
        return;
    }
    const bool indisponivel = !CkbTodosMedicos->isChecked() && fLinhaAtual().iStatus == kGradeIndisponivel;
    if (!indisponivel) {
        EdNome_Funcionario->setText(fTextoLista(a, "Nome_Funcionario"));
        EdTipoExame->setText(fTipoExameGrade(fInteiroCampo(a, "Tipo_Exame")));
        EdEstabelecimento->setText(CkbTodosMedicos->isChecked()
                                       ? empresa
                                       : clinic::fEstabelecimento(fValorLista(a, "ID_Local"), fTextoLista(a, "Nome_Estab"),
                                                                  fTextoLista(a, "Cod_Estab"), empresa));
        EdAmbiente->setText(clinic::fComCodigo(fTextoLista(a, "Dsc_Amb"), fTextoLista(a, "codAmb")));
        EdCargo->setText(clinic::fComCodigo(fTextoLista(a, "Dsc_Cargo"), fTextoLista(a, "Cod_Cargo")));
    }
    if (CdsAgendamento_Ad->Active() && !CdsAgendamento_Ad->IsEmpty())
        MemoObs->setPlainText(fTextoLista(CdsAgendamento_Ad, "Obs"));
}

void TFrmAgendamento::MonthCalendar1Click(const QDate& dDia)
{
    LbGradeHorario->setText(tituloGrade(dDia));
    SetHint(LbGradeHorario, dataTexto(dDia));
    dDta_Grade = dDia;
    pAbreGerenciamento();
    if (CkbTodosMedicos->isChecked())
        pMontaGradeGeral();
    else
        pMontaGrade();
}

void TFrmAgendamento::DBLkpCmbMedicoCloseUp()
{
    if (DBLkpCmbMedico->KeyValue().toInt() != Tag(LbMedico))
        pMontaGrade();
}

void TFrmAgendamento::CkbTodosMedicosClick()
{
    for (ClientDataSet* ds : {CdsAgendamento, CdsAgendamento_Ad, CdsAgendamentoG, CdsAtend_Horario})
        ds->Close();
    const bool todos = CkbTodosMedicos->isChecked();
    DBLkpCmbMedico->setVisible(!todos);
    EdNome_Medico->setVisible(todos);
    if (todos) {
        m_grade.clear();
        pMontaGradeGeral();
    } else {
        pMontaGrade();
    }
}

void TFrmAgendamento::pSelecionaID(int iID)
{
    for (int i = 0; i < m_grade.size(); ++i) {
        if (m_grade[i].iID == iID) {
            CdsGrade->SetRecNo(i + 1);
            return;
        }
    }
}

void TFrmAgendamento::pAbreDetalhe(int iEncaixe, bool bNovo)
{
    std::unique_ptr<FormBase> dlg = fCriaTela(QStringLiteral("TFrmAgendamento_Det"), QStringLiteral("Agendamento de Consulta"));
    SetTag(BtnInAgendamento, bNovo ? 0 : -1);
    const auto fim = qScopeGuard([this] {
        CdsGrade->SetTag(0);
        SetTag(BtnInAgendamento, 0);
    });
    if (bNovo) {
        CdsAgendamento->Append();
        CdsAgendamento->FieldByName(QStringLiteral("Encaixe"))->SetValue(iEncaixe);
    }
    if (CkbTodosMedicos->isChecked())
        if (auto* ds = dlg->findChild<DataSource*>(QStringLiteral("DsAgendamento")))
            ds->SetDataSet(CdsAgendamentoG);
    dlg->setParent(this, dlg->windowFlags());
    CdsGrade->SetTag(1);
    const int r = ShowModal(dlg.get());
    dlg.reset();
    if (r != mrOk) {
        SetTag(BtnInAgendamento, -1);
        if (CdsAgendamento->State() != DataSetState::Browse)
            CdsAgendamento->Cancel();
        CdsAgendamento->CancelUpdates();
        return;
    }
    const int volta = Tag(BtnInAgendamento);
    CdsGrade->SetTag(0);
    if (volta != 0) {
        const bool todos = CkbTodosMedicos->isChecked();
        if (todos)
            pMontaGradeGeral();
        else
            pMontaGrade();
        if (volta > 0 && !todos)
            pSelecionaID(volta);
    } else {
        pMontaGrade();
        pSelecionaID(fInteiroCampo(CdsAgendamento, "ID_Agendamento"));
    }
    pSelecionaLinha();
}

void TFrmAgendamento::BtnInAgendamentoClick()
{
    ContextoAgenda c;
    c.dGrade = dDta_Grade;
    c.dHoje = dDta_Hoje;
    c.tAgora = fDtaDBServer().time();
    c.bAppCliente = app() == kAppCliente;
    c.dMinimo = QDate::fromString(Hint(LbModulo), QStringLiteral("dd/MM/yyyy"));
    c.iPrazo = fInteiroCampo(DM1->CdsEmpConn, "Cons_Agen_Prz");
    c.bVisaoMedico = !CkbTodosMedicos->isChecked();
    const QList<AgendamentoDia> dia = AgendamentosDia();
    const LinhaGrade linha = fLinhaAtual();
    const HorarioMedico h = Horario();
    if (const QString m = fVerificaInclusao(c, linha, h.iIntervalo, dia); !m.isEmpty())
        MsgBoxAbort(m);
    if (const QString m = pVerificaMaxPeriodo(h, linha.tHora, dia); !m.isEmpty())
        MsgBoxAbort(m);
    pAbreDetalhe(1, true);
}

void TFrmAgendamento::BtnEncaixeClick()
{
    ContextoAgenda c;
    c.dGrade = dDta_Grade;
    c.dHoje = dDta_Hoje;
    c.tAgora = fDtaDBServer().time();
    if (const QString m = fVerificaEncaixe(c, fLinhaAtual(), Horario(), AgendamentosDia()); !m.isEmpty())
        MsgBoxAbort(m);
    pAbreDetalhe(0, true);
}

void TFrmAgendamento::BtnEdAgendamentoClick()
{
    if (fMascarado(AgendamentoAtual()))
        MsgBoxAbort(QStringLiteral("Horário já ocupado. Escolha outro horário na grade."));
    pAbreDetalhe(1, false);
}

void TFrmAgendamento::DBGridGradeDblClick()
{
    if (BtnEdAgendamento->isEnabled())
        BtnEdAgendamentoClick();
    else if (BtnInAgendamento->isEnabled())
        BtnInAgendamentoClick();
}

void TFrmAgendamento::BtnExAgendamentoClick()
{
    ClientDataSet* a = AgendamentoAtual();
    if (!a->Active() || a->IsEmpty())
        return;
    if (!Confirma(QStringLiteral("Deseja realmente excluir este compromisso?")))
        return;
    a->Delete();
    if (a->ApplyUpdates(0) > 0)
        Abort();
    if (!CkbTodosMedicos->isChecked())
        pMontaGrade();
}

void TFrmAgendamento::BtnRemarcarClick()
{
    std::unique_ptr<FormBase> dlg = fCriaTela(QStringLiteral("TFrmAgendamento_Rem"), QStringLiteral("Remarcar Consulta"));
    CdsGrade->SetTag(1);
    CdsAgendamentoG->SetTag(1);
    CdsAgendamento->SetTag(0);
    const auto fim = qScopeGuard([this] {
        CdsGrade->SetTag(0);
        CdsAgendamentoG->SetTag(0);
        CdsAgendamento->SetTag(0);
    });
    if (CkbTodosMedicos->isChecked())
        if (auto* ds = dlg->findChild<DataSource*>(QStringLiteral("DsAgendamentoAtual")))
            ds->SetDataSet(CdsAgendamentoG);
    dlg->setParent(this, dlg->windowFlags());
    const int r = ShowModal(dlg.get());
    dlg.reset();
    if (r != mrOk)
        return;
    const int id = int(CdsAgendamento->Tag());
    CdsGrade->SetTag(0);
    CdsAgendamentoG->SetTag(0);
    if (CkbTodosMedicos->isChecked()) {
        pReabreDataSet(CdsAgendamentoG);
        CdsAgendamentoG->Locate(QStringLiteral("ID_Agendamento"), id);
    } else {
        pMontaGrade();
        if (id > 0)
            pSelecionaID(id);
    }
    pSelecionaLinha();
}

void TFrmAgendamento::BtnGuiaAutorizacaoClick()
{
    ClientDataSet* a = AgendamentoAtual();
    if (app() == kAppCliente && fMascarado(a))
        MsgBoxAbort(QStringLiteral("Não é permitido imprimir Guia de Autorização de outra empresa."));
    pExecutaPacote(QStringLiteral("rpt_authorization_slip.bpl"), QStringLiteral("TQRFrm_GuiaAuto"),
                   QStringLiteral("QuickRep1"),
                   QStringLiteral("%1;%2;")
                       .arg(fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa"))
                       .arg(fInteiroCampo(a, "ID_Agendamento")),
                   2, 0);
}

void TFrmAgendamento::LbGerenciamentoClick()
{
    if (!CdsAgendamento_Cfg->Active())
        MsgBoxAbort(QStringLiteral("O sistema não conseguiu acessar a tabela Agendamento_Cfg. Para mais informação,"
                                   " consulte o Suporte Técnico."));
    if (CdsAgendamento_Cfg->IsEmpty()) {
        if (dDta_Grade < dDta_Hoje)
            MsgBoxAbort(QStringLiteral("Não é possível incluir um gerenciamento com data retroativa."));
        CdsAgendamento_Cfg->Append();
        CdsAgendamento_Cfg->FieldByName(QStringLiteral("ID_UnidAtend"))->SetValue(Tag(LbUnid_Atendimento));
        CdsAgendamento_Cfg->FieldByName(QStringLiteral("Dta_Agendamento"))->SetValue(dDta_Grade);
    }
    const int modo = int(CdsAgendamento_Cfg->Tag());
    CdsAgendamento_Cfg->SetTag(0);
    const auto fim = qScopeGuard([this, modo] {
        if (CdsAgendamento_Cfg->Tag() == 0)
            CdsAgendamento_Cfg->SetTag(modo);
    });
    // The dialog edits this form's management row.
    auto dlg = std::make_unique<TFrmAgendamento_Cfg>(CdsAgendamento_Cfg, this);
    const int r = ShowModal(dlg.get());
    dlg.reset();
    if (r != mrOk)
        return;
    if (CdsAgendamento_Cfg->FieldByName(QStringLiteral("Dta_Agendamento"))->AsDate() == dDta_Grade) {
        if (CdsAgendamento_Cfg->Tag() == 1) {
            if (CkbTodosMedicos->isChecked())
                pMontaGradeGeral();
            else
                pMontaGrade();
        }
        MemoAlerta->setPlainText(fTextoLista(CdsAgendamento_Cfg, "Alerta"));
    }
    CdsAgendamento_Cfg->SetTag(0);
}

void TFrmAgendamento::LbUnidadesClick()
{
    auto dlg = std::make_unique<TFrmSelec_UnidAtend>(this);
    if (ShowModal(dlg.get()) != mrOk)
        return;
    ClientDataSet* unidades = dlg->CdsUnidAtend;
    if (!unidades->Active() || unidades->IsEmpty())
        return;
    dDta_Hoje = fDtaDBServer().date();
    SetHint(LbUnid_Atendimento, QString::number(dlg->TipoUnidade()));
    if (fUsuarioCliente()) {
        dDta_Hoje = dDta_Hoje.addDays(fInteiroCampo(unidades, "Cons_Agen_Prz"));
        CkbTodosMedicos->hide();
        BtnRemarcar->hide();
        BtnEncaixe->hide();
    }
    MonthCalendar1->setSelectedDate(dDta_Hoje);
    dDta_Grade = dDta_Hoje;
    SetTag(LbUnid_Atendimento, fInteiroCampo(unidades, "ID_UnidAtend"));
    LbEndereco->setText(fEnderecoResumido(unidades));
    LbGradeHorario->setText(tituloGrade(dDta_Grade));
    LbUnid_Atendimento->setText(QStringLiteral("Unidade de Atendimento: ") + fTextoLista(unidades, "Nome_UnidAtend"));
    dlg.reset();
    pCarregaMedicos(false);
    if (CdsMedicos->IsEmpty()) {
        pSemMedicos();
        return;
    }
    CdsMedicos->First();
    DBLkpCmbMedico->SetKeyValue(fInteiroCampo(CdsMedicos, "ID_Medico"));
    MonthCalendar1Click(dDta_Grade);
}

} // namespace vemo

#include "moc_UAgendamento.cpp"
