#include "UConsultorio.h"

#include "UAtend_Procedimentos.h"
#include "UAtendimentos.h"
#include "UConsultorioRegras.h"
#include "UFilaAtendimento.h"

#include "core/MainWindowState.h"
#include "core/UCadastro.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UManutencao.h"
#include "core/UPermissao.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/remote/RemoteProviderConnection.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vemo {

namespace {

using clinic::AtendimentoFila;
using clinic::MarcaStatus;

constexpr int kAudiometria = 8; // the audiometry's product

QVariant valor(const ClientDataSet* ds, const char* campo)
{
    return fValorLista(ds, campo);
}

QString texto(const ClientDataSet* ds, const char* campo)
{
    return fTextoLista(ds, campo);
}

QPixmap fImagemVisualizar()
{
    QPixmap p(16, 14);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x15, 0x65, 0xC0), 1.5));
    g.drawEllipse(QRectF(1, 3, 14, 8));
    g.setBrush(QColor(0x15, 0x65, 0xC0));
    g.drawEllipse(QRectF(5.5, 4.5, 5, 5));
    return p;
}



void parametro(ClientDataSet* ds, const char* nome, const QVariant& v)
{
    ds->ParamByName(QString::fromLatin1(nome)).value = v;
}

} // namespace

TFrmConsultorio::TFrmConsultorio(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmConsultorio"));
    SetCaption(QStringLiteral("Vemo® q5 - Consultório"));

    CdsAtendimentosDia = lista("CdsAtendimentosDia", "DspAtendimentosDia");
    CdsAtendimentosMed = lista("CdsAtendimentosMed", "DspAtendimentosMed");
    CdsAtend_ExamesDia = lista("CdsAtend_ExamesDia", "DspAtend_ExamesDia");
    CdsAtend_ExamesMed = lista("CdsAtend_ExamesMed", "DspAtend_ExamesMed");
    CdsAtendimentosHist = lista("CdsAtendimentosHist", "DspAtendimentosHist");
    CdsAtend_ExamesHist = lista("CdsAtend_ExamesHist", "DspAtend_ExamesHist");
    for (ClientDataSet* ds : {CdsAtendimentosDia, CdsAtendimentosMed, CdsAtend_ExamesDia, CdsAtend_ExamesMed})
        ds->AfterScroll = [this](ClientDataSet& d) {
            if (DsGrade->DataSet() == &d && !d.ControlsDisabled())
                pLinhaMudou();
        };
    CdsPront_Anexo = new ClientDataSet(this);
    CdsPront_Anexo->setObjectName(QStringLiteral("CdsPront_Anexo"));
    CdsPront_Anexo->SetRemoteServer(DM1->DMFuncionarios);
    CdsPront_Anexo->SetProviderName(QStringLiteral("DspPront_Anexo"));
    CdsPront_Anexo->SetFilter(QStringLiteral("Status < 2"));
    CdsPront_Anexo->SetFiltered(true);
    DsGrade = new DataSource(CdsAtendimentosMed, this);
    DsGrade->setObjectName(QStringLiteral("DsGrade"));
    DsHistorico = new DataSource(CdsAtendimentosHist, this);
    DsHistorico->setObjectName(QStringLiteral("DsHistorico"));
    DsPront_Anexo = new DataSource(CdsPront_Anexo, this);
    DsPront_Anexo->setObjectName(QStringLiteral("DsPront_Anexo"));

    auto* raiz = new QVBoxLayout(this);
    LbConsultorio = MakeLabel(this, "LbConsultorio", QStringLiteral("Consultório"));
    QFont grande = LbConsultorio->font();
    grande.setPointSizeF(grande.pointSizeF() * 1.4);
    grande.setBold(true);
    LbConsultorio->setFont(grande);
    LbUnid_Atendimento = MakeLabel(this, "LbUnid_Atendimento", QString());
    auto* topo = new QHBoxLayout;
    topo->addWidget(LbConsultorio, 1);
    topo->addWidget(LbUnid_Atendimento);
    raiz->addLayout(topo);

    auto* corpo = new QHBoxLayout;
    raiz->addLayout(corpo, 1);

    // Left: the calendar, the choices and the legend.
    auto* esquerda = new QVBoxLayout;
    corpo->addLayout(esquerda);
    LbCalendario = MakeLabel(this, "LbCalendario", QStringLiteral("Calendário"));
    esquerda->addWidget(LbCalendario);
    MonthCalendar1 = MakeNamed<QCalendarWidget>(this, "MonthCalendar1");
    MonthCalendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar1->setFixedSize(280, 190);
    esquerda->addWidget(MonthCalendar1);
    auto* escolhas = new QGridLayout;
    esquerda->addLayout(escolhas);
    CmbAtendimento = fComboEscolha(this, "CmbAtendimento", {QStringLiteral("Exame Médico"), QStringLiteral("Audiometria")});
    CmbEStatus = fComboEscolha(this, "CmbEStatus",
                       {QStringLiteral("Todos"), QStringLiteral("Em Aberto"), QStringLiteral("Liberado")});
    CmbOrdem = fComboEscolha(this, "CmbOrdem", {QStringLiteral("Horário Chegada"), QStringLiteral("Senha")});
    LbOrdem = MakeLabel(this, "LbOrdem", QStringLiteral("Ordem"));
    escolhas->addWidget(MakeLabel(this, "LbAtendimento", QStringLiteral("Atendimento")), 0, 0);
    escolhas->addWidget(CmbAtendimento, 0, 1);
    escolhas->addWidget(MakeLabel(this, "LbEStatus", QStringLiteral("Status")), 1, 0);
    escolhas->addWidget(CmbEStatus, 1, 1);
    escolhas->addWidget(LbOrdem, 2, 0);
    escolhas->addWidget(CmbOrdem, 2, 1);
    CkbFiltrarTodos = MakeNamed<QCheckBox>(this, "CkbFiltrarTodos");
    CkbFiltrarTodos->setText(QStringLiteral("Filtrar Todos os Atendimento do Dia"));
    esquerda->addWidget(CkbFiltrarTodos);
    QWidget* legenda = fLegendaStatus(this, LbLegendaEmAberto, LbLegendaLiberado);
    esquerda->addWidget(legenda);
    esquerda->addStretch(1);

    // Middle: the queue.
    auto* meio = new QVBoxLayout;
    corpo->addLayout(meio, 1);
    LbGradeAtendimento = MakeLabel(this, "LbGradeAtendimento", QStringLiteral("Grade de Atendimento"));
    meio->addWidget(LbGradeAtendimento);
    DBGridGrade = MakeNamed<DBGrid>(this, "DBGridGrade");
    DBGridGrade->SetReadOnly(true);
    DBGridGrade->setDataSource(DsGrade);
    meio->addWidget(DBGridGrade, 1);

    // Right: the chosen patient, his history and record pages.
    auto* direita = new QVBoxLayout;
    corpo->addLayout(direita, 1);
    auto* dados = new QGridLayout;
    direita->addLayout(dados);
    int linha = 0;
    const auto campo = [&](const char* rotulo, const QString& texto, const char* nome) {
        return fCampoDetalhe(this, dados, linha, rotulo, texto, nome);
    };
    EdEmpresa = campo("LbEmpresa", QStringLiteral("Empresa"), "EdEmpresa");
    EdPaciente = campo("LbPaciente", QStringLiteral("Paciente"), "EdPaciente");
    EdTipoExame = campo("LbTipoExame", QStringLiteral("Tipo de Exame"), "EdTipoExame");
    EdEstabelecimento = campo("LbEstabelecimento", QStringLiteral("Estabelecimento"), "EdEstabelecimento");
    EdAmbiente = campo("LbAmbiente", QStringLiteral("Ambiente de Trabalho"), "EdAmbiente");
    EdCargo = campo("LbCargo", QStringLiteral("Cargo"), "EdCargo");
    EdMedico = campo("LbMedico", QStringLiteral("Médico"), "EdMedico");
    LbEdFuncionario = fLinkEditarFuncionario(this, dados, linha);
    connect(LbEdFuncionario, &QLabel::linkActivated, this, [this] { Guard([this] { LbEdFuncionarioClick(); }); });
    PgcHistorico = MakeNamed<QTabWidget>(this, "PgcHistorico");
    TabShtHistorico = MakeNamed<QWidget>(PgcHistorico, "TabShtHistorico");
    TabShtProntuario = MakeNamed<QWidget>(PgcHistorico, "TabShtProntuario");
    PgcHistorico->addTab(TabShtHistorico, QStringLiteral("Histórico Médico"));
    PgcHistorico->addTab(TabShtProntuario, QStringLiteral("Prontuário Digitalizado"));
    DBGridHistorico = MakeNamed<DBGrid>(TabShtHistorico, "DBGridHistorico");
    DBGridHistorico->SetReadOnly(true);
    DBGridHistorico->setDataSource(DsHistorico);
    (new QVBoxLayout(TabShtHistorico))->addWidget(DBGridHistorico);
    DBGridPront_Anexo = MakeNamed<DBGrid>(TabShtProntuario, "DBGridPront_Anexo");
    DBGridPront_Anexo->SetReadOnly(true);
    DBGridPront_Anexo->setDataSource(DsPront_Anexo);
    (new QVBoxLayout(TabShtProntuario))->addWidget(DBGridPront_Anexo);
    direita->addWidget(PgcHistorico, 1);
    BtnAtender = MakeNamed<QPushButton>(this, "BtnAtender");
    BtnAtender->setText(QStringLiteral("Atender Paciente"));
    BtnAtender->setEnabled(false);
    direita->addWidget(BtnAtender, 0, Qt::AlignRight);

    connect(CmbAtendimento, &QComboBox::activated, this, [this] { Guard([this] { CmbAtendimentoChange(); }); });
    connect(CmbEStatus, &QComboBox::activated, this, [this] { Guard([this] { CmbEStatusChange(); }); });
    connect(CmbOrdem, &QComboBox::activated, this, [this] { Guard([this] { CmbOrdemChange(CmbOrdem->hasFocus()); }); });
    connect(CkbFiltrarTodos, &QCheckBox::clicked, this, [this] { Guard([this] { pCarregaLista(); }); });
    connect(MonthCalendar1, &QCalendarWidget::clicked, this,
            [this](const QDate& d) { Guard([this, d] { MonthCalendar1Click(d); }); });
    connect(BtnAtender, &QPushButton::clicked, this, [this] { Guard([this] { BtnAtenderClick(); }); });
    connect(DBGridGrade, &DBGrid::dblClicked, this, [this] {
        Guard([this] {
            if (Lista()->Active() && !Lista()->IsEmpty())
                BtnAtenderClick();
        });
    });
    connect(DBGridHistorico, &DBGrid::dblClicked, this, [this] { Guard([this] { DBGridHistoricoDblClick(); }); });
    connect(DBGridPront_Anexo, &DBGrid::dblClicked, this, [this] { Guard([this] { DBGridPront_AnexoDblClick(); }); });
    connect(DBGridPront_Anexo, &QTableView::clicked, this,
            [this](const QModelIndex& i) { Guard([this, i] { DBGridPront_AnexoCellClick(i.column()); }); });
    connect(PgcHistorico, &QTabWidget::currentChanged, this, [this] { Guard([this] { pAbaProntuario(); }); });
    DBGridGrade->setItemDelegateForColumn(4, new ImagemCelula(DBGridGrade, [](const QVariant& v) {
        return fImagemMarca(clinic::fMarcaStatus(v));
    }));
    DBGridPront_Anexo->setItemDelegateForColumn(3, new ImagemCelula(DBGridPront_Anexo, [](const QVariant& v) {
        return v.isNull() || v.toString().trimmed().isEmpty() ? QPixmap() : fImagemVisualizar();
    }));
    resize(1300, kMaxFormHeight);
}

TFrmConsultorio::~TFrmConsultorio()
{
    TFrmAtend_Procedimentos::pAtualizaFila() = nullptr;
}

ClientDataSet* TFrmConsultorio::lista(const char* nome, const char* provedor)
{
    return fListaAtendimentos(this, nome, provedor);
}

bool TFrmConsultorio::Audiometria() const
{
    return CmbAtendimento->currentIndex() == int(AtendimentoFila::Audiometria);
}

ClientDataSet* TFrmConsultorio::Lista() const
{
    const bool todos = CkbFiltrarTodos->isChecked();
    if (Audiometria())
        return todos ? CdsAtend_ExamesDia : CdsAtend_ExamesMed;
    return todos ? CdsAtendimentosDia : CdsAtendimentosMed;
}

ClientDataSet* TFrmConsultorio::Historico() const
{
    return Audiometria() ? CdsAtend_ExamesHist : CdsAtendimentosHist;
}

void TFrmConsultorio::FormShow()
{
    CursorEspera espera;
    m_mostrando = true;
    const auto fim = qScopeGuard([this] { m_mostrando = false; });
    TFrmAtend_Procedimentos::pAtualizaFila() = [this](int iResultado) { pAtualizaFila(iResultado); };
    // 1. Today, the calendar's limit and the grid date.
    m_hoje = fDtaDBServer().date();
    m_dia = m_hoje;
    SetHint(LbCalendario, m_hoje.toString(QStringLiteral("dd/MM/yyyy")));
    MonthCalendar1->setMaximumDate(m_hoje);
    MonthCalendar1->setSelectedDate(m_hoje);
    SetHint(LbGradeAtendimento, m_dia.toString(QStringLiteral("dd/MM/yyyy")));
    LbGradeAtendimento->setText(clinic::fTituloGrade(m_dia));
    BtnAtender->setText(clinic::fTextoAtender(m_dia, m_hoje));
    // 2. The unit: the accredited partner in an installation of kind 3, else
    // the logged company.
    if (DM1->SQLConnQRTN->Tag() == 3) {
        SetTag(LbUnid_Atendimento, fInteiroCampo(DM1->CdsUsuConn, "ID_Credenciado"));
    } else {
        SetTag(LbUnid_Atendimento, fInteiroCampo(DM1->CdsEmpConn, "ID_Empresa"));
        LbUnid_Atendimento->setText(QStringLiteral("Unidade de Atendimento: ") + texto(DM1->CdsEmpConn, "Nome"));
    }
    // 3. The heading and the kind by the logged user's flags.
    CmbAtendimento->setCurrentIndex(int(AtendimentoFila::ExameMedico));
    const clinic::CabecalhoConsultorio c = clinic::fCabecalhoConsultorio(
        valor(DM1->CdsUsuConn, "Medico"), valor(DM1->CdsUsuConn, "Fonoaudiologo"), texto(DM1->CdsUsuConn, "Nome"));
    LbConsultorio->setText(c.sTitulo);
    SetTag(LbConsultorio, c.bNenhum ? 1 : 0);
    if (c.bSomenteAudiometria) {
        CmbAtendimento->setCurrentIndex(int(AtendimentoFila::Audiometria));
        CmbAtendimento->setEnabled(false);
    }
    // 4. No status filter yet; arrival order.
    CmbEStatus->setCurrentIndex(0);
    CmbOrdem->setCurrentIndex(0);
    SetHint(LbOrdem, clinic::fPalavraOrdem(0));
    // 5. The lists.
    CmbAtendimentoChange();
    DBGridGrade->setFocus();
}

void TFrmConsultorio::FormClose()
{
    TFrmAtend_Procedimentos::pAtualizaFila() = nullptr;
    CdsAtendimentosDia->Close();
    CdsAtendimentosMed->Close();
}

void TFrmConsultorio::CmbAtendimentoChange()
{
    DsHistorico->SetDataSet(Historico());
    for (ClientDataSet* ds : {CdsAtendimentosDia, CdsAtendimentosMed, CdsAtend_ExamesDia, CdsAtend_ExamesMed,
                              CdsAtendimentosHist, CdsAtend_ExamesHist})
        ds->Close();
    pCarregaLista();
}

void TFrmConsultorio::pCarregaLista()
{
    CursorEspera espera;
    ClientDataSet* l = Lista();
    l->Close();
    if (l->params().isEmpty())
        l->FetchParams();
    const int usuario = fInteiroCampo(DM1->CdsUsuConn, "ID_Usuario");
    const bool todos = CkbFiltrarTodos->isChecked();
    if (Audiometria()) {
        parametro(l, "ID_Exame", kAudiometria);
        if (!todos)
            parametro(l, "ID_Profissional", usuario);
    } else {
        parametro(l, "Filtro", 1);
        if (!todos)
            parametro(l, "ID_Medico", usuario);
    }
    parametro(l, "ID_UnidAtend", Tag(LbUnid_Atendimento));
    parametro(l, "Dta_Cad", m_dia);
    DsGrade->SetDataSet(l);
    l->DisableControls();
    {
        const auto volta = qScopeGuard([l] { l->EnableControls(); });
        l->Open();
        l->First();
    }
    pColunasGrade();
    LbEdFuncionario->setEnabled(!l->IsEmpty());
    pLinhaMudou();
}

void TFrmConsultorio::pColunasGrade()
{
    // The patient's name takes what the others leave, so the queue fits its
    // panel without a sideways scroll.
    pColunasFila(DBGridGrade, Audiometria() ? QStringLiteral("Resultado") : QStringLiteral("RExMedico"),
                 QStringLiteral("Paciente"), QStringLiteral("Tipo de Exame"), {50, 50, 0, 110, 50},
                 Hint(LbOrdem) == QLatin1String("Senha"));
    QStringList tipos;
    for (int tipo = 2; tipo <= 8; ++tipo)
        tipos << fTipoExameCalcAtendimento(tipo);
    QStringList colunasHist;
    if (Audiometria())
        DBGridHistorico->SetColumns({QStringLiteral("Dta_Exame"), QStringLiteral("ID_Atendimento"),
                                     QStringLiteral("Tipo_Exame"), QStringLiteral("Resultado")},
                                    {QStringLiteral("Data"), QStringLiteral("Número"), QStringLiteral("Tipo"),
                                     QStringLiteral("Status")});
    else
        DBGridHistorico->SetColumns({QStringLiteral("Dta_Cad"), QStringLiteral("ID_Atendimento"),
                                     QStringLiteral("Tipo_Exame"), QStringLiteral("RExMedico")},
                                    {QStringLiteral("Data"), QStringLiteral("Número"), QStringLiteral("Tipo"),
                                     QStringLiteral("Status")});
    DBGridHistorico->SetColumnPickList(QStringLiteral("Tipo_Exame"), tipos, 2);
}

void TFrmConsultorio::CmbEStatusChange()
{
    ClientDataSet* l = Lista();
    l->SetFilter(clinic::fFiltroStatus(Audiometria() ? AtendimentoFila::Audiometria : AtendimentoFila::ExameMedico,
                                       CmbEStatus->currentIndex()));
    if (!l->Filtered())
        l->SetFiltered(true);
    pLinhaMudou();
}

void TFrmConsultorio::CmbOrdemChange(bool bUsuario)
{
    const int ordem = CmbOrdem->currentIndex();
    SetHint(LbOrdem, clinic::fPalavraOrdem(ordem));
    Lista()->SetIndexFieldNames(clinic::fIndiceOrdem(ordem));
    if (!bUsuario)
        return;
    pColunaPrimeiro(DBGridGrade, Hint(LbOrdem));
}

void TFrmConsultorio::MonthCalendar1Click(const QDate& dDia)
{
    if (!clinic::fDiaPermitido(dDia, m_hoje)) {
        MonthCalendar1->setSelectedDate(m_dia);
        return;
    }
    m_dia = dDia;
    SetHint(LbGradeAtendimento, m_dia.toString(QStringLiteral("dd/MM/yyyy")));
    LbGradeAtendimento->setText(clinic::fTituloGrade(m_dia));
    BtnAtender->setText(clinic::fTextoAtender(m_dia, m_hoje));
    pCarregaLista();
}

void TFrmConsultorio::pLinhaMudou()
{
    for (QLineEdit* e : {EdEmpresa, EdPaciente, EdTipoExame, EdEstabelecimento, EdAmbiente, EdCargo, EdMedico})
        e->clear();
    ClientDataSet* l = Lista();
    const bool linhas = l->Active() && !l->IsEmpty();
    BtnAtender->setEnabled(linhas);
    if (!linhas)
        return;
    // 1. The detail.
    const QString cliente = texto(l, "Nome_Cliente");
    EdEmpresa->setText(cliente);
    EdPaciente->setText(texto(l, "Nome_Funcionario"));
    EdTipoExame->setText(fTipoExameCalcAtendimento(valor(l, "Tipo_Exame")));
    EdEstabelecimento->setText(
        clinic::fEstabelecimento(valor(l, "ID_Local"), texto(l, "Nome_Estab"), texto(l, "Cod_Estab"), cliente));
    EdAmbiente->setText(clinic::fComCodigo(texto(l, "Dsc_Amb"), texto(l, "codAmb")));
    EdCargo->setText(clinic::fComCodigo(texto(l, "Dsc_Cargo"), texto(l, "Cod_Cargo")));
    if (CkbFiltrarTodos->isChecked())
        EdMedico->setText(texto(l, "Nome_Medico"));
    else if (Tag(LbConsultorio) != 1)
        EdMedico->setText(texto(DM1->CdsUsuConn, "Nome"));
    // 2. The history.
    ClientDataSet* h = Historico();
    h->Close();
    if (h->params().isEmpty())
        h->FetchParams();
    parametro(h, "ID_Cliente", valor(l, "ID_Cliente"));
    parametro(h, "ID_Funcionario", valor(l, "ID_Funcionario"));
    parametro(h, "Dta_Cad", m_dia);
    h->Open();
    // 4. The record pages.
    pAbaProntuario();
}

void TFrmConsultorio::pAbaProntuario()
{
    if (PgcHistorico->currentWidget() != TabShtProntuario)
        return;
    ClientDataSet* l = Lista();
    if (!l->Active() || l->IsEmpty())
        return;
    CursorEspera espera;
    ClientDataSet* p = CdsPront_Anexo;
    const QVariant funcionario = valor(l, "ID_Funcionario");
    const QVariant cliente = valor(l, "ID_Cliente");
    if (p->Active() && p->ParamByName(QStringLiteral("ID_Funcionario")).value == funcionario
        && p->ParamByName(QStringLiteral("ID_Cliente")).value == cliente)
        return;
    p->Close();
    if (p->params().isEmpty())
        p->FetchParams();
    parametro(p, "Tipo_Docto", 0);
    parametro(p, "ID_Cliente", cliente);
    parametro(p, "ID_Funcionario", funcionario);
    p->Open();
    QStringList tipos;
    for (int tipo = 1; tipo <= 10; ++tipo)
        tipos << clinic::fTipoDoctoProntuario(tipo);
    DBGridPront_Anexo->SetColumns({QStringLiteral("Descricao"), QStringLiteral("Dta_Docto"), QStringLiteral("Tipo_Docto"),
                                   QStringLiteral("Extensao")},
                                  {QStringLiteral("Descrição"), QStringLiteral("Data"), QStringLiteral("Tipo"),
                                   QStringLiteral("Visualizar")});
    DBGridPront_Anexo->SetColumnPickList(QStringLiteral("Tipo_Docto"), tipos, 1);
}

void TFrmConsultorio::DBGridPront_AnexoCellClick(int iColuna)
{
    ClientDataSet* p = CdsPront_Anexo;
    if (iColuna != DBGridPront_Anexo->ColumnOf(QStringLiteral("Extensao")) || !p->Active() || p->IsEmpty())
        return;
    const QString extensao = texto(p, "Extensao").trimmed();
    if (extensao.isEmpty())
        return;
    CursorEspera espera;
    const QString pasta = fDirTemp();
    const QString arquivo = texto(p, "ID_ProntAnexo") + u'.' + extensao;
    if (fExcDownLoadFileServer(clinic::fPastaProntuarioFuncionario(fInteiroCampo(p, "ID_Funcionario")), pasta, arquivo))
        pAbreArquivo(pasta + arquivo);
}

void TFrmConsultorio::DBGridPront_AnexoDblClick()
{
    if (!CdsPront_Anexo->Active() || CdsPront_Anexo->IsEmpty())
        return;
    std::unique_ptr<FormBase> form =
        fCriaTela(QStringLiteral("TFrmPront_Anexo"), QStringLiteral("Prontuário Digitalizado"));
    auto* pagina = dynamic_cast<TFrmLinhaCadastro*>(form.get());
    if (!pagina)
        MsgBoxAbort(fMsgTelaIndisponivel(QStringLiteral("Prontuário Digitalizado")));
    pagina->DsLinha->SetDataSet(CdsPront_Anexo);
    ShowModal(pagina);
}

void TFrmConsultorio::BtnAtenderClick()
{
    ClientDataSet* l = Lista();
    if (!l->Active() || l->IsEmpty())
        return;
    pAlertasCliente(fInteiroCampo(l, "ID_Cliente"), fInteiroCampo(l, "ID_Funcionario"), 1);
    if (Audiometria())
        pProcedimentos(l);
    else
        pMostraAtendimento(l, true);
}

void TFrmConsultorio::DBGridHistoricoDblClick()
{
    ClientDataSet* h = Historico();
    if (!h->Active() || h->IsEmpty())
        return;
    if (Audiometria()) {
        pAlertasCliente(fInteiroCampo(h, "ID_Cliente"), fInteiroCampo(h, "ID_Funcionario"), 1);
        pProcedimentos(h);
    } else {
        pMostraAtendimento(h, false);
    }
}

void TFrmConsultorio::pProcedimentos(ClientDataSet* Exames)
{
    TFrmAtend_Procedimentos proc(this);
    SetTag(proc.DsAtend_Exames, 1);
    proc.DsAtend_Exames->SetDataSet(Exames);
    proc.DsAtendimentos->SetDataSet(Exames);
    ShowModal(&proc);
}

// The attendance record on the queue row (bFila) or on the history's row,
// with the header this form knows. Once it closes the queue is read again,
// on the same attendance: it shows what is stored, whatever the record did
// to the queue's row (it works on that row) and left unsaved.
void TFrmConsultorio::pMostraAtendimento(ClientDataSet* Atend, bool bFila)
{
    ClientDataSet* fila = Lista();
    const QVariant atual = fila->Active() && !fila->IsEmpty() ? fValorCampo(fila, "ID_Atendimento") : QVariant();
    {
        TFrmAtendimentos atend(this);
        atend.DsAtendimentos->SetDataSet(Atend);
        if (bFila) {
            pCabecalhoFila(atend, fila);
        } else {
            SetTag(atend.LbFuncionario, 2);
            atend.EdNome_Empresa->setText(EdEmpresa->text());
            atend.EdNome_Funcionario->setText(EdPaciente->text());
            pCabecalhoLinha(atend, fila);
        }
        ShowModal(&atend);
    }
    pCarregaLista();
    if (!atual.isNull())
        Lista()->Locate(QStringLiteral("ID_Atendimento"), atual);
}

void TFrmConsultorio::LbEdFuncionarioClick()
{
    pEditaFuncionarioLista(Lista());
}

void TFrmConsultorio::pAtualizaFila(int iResultado)
{
    ClientDataSet* l = Lista();
    Field* resultado = l->Active() && !l->IsEmpty() ? l->FindField(QStringLiteral("RExMedico")) : nullptr;
    if (!resultado)
        return;
    l->Edit();
    resultado->SetAsInteger(iResultado);
    l->Post();
    l->ApplyUpdates(0);
}

} // namespace vemo

#include "moc_UConsultorio.cpp"
