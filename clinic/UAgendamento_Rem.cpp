#include "UAgendamento_Rem.h"

#include "UAgendamento.h"
#include "UFilaAtendimento.h"

#include "core/UControlesCadastro.h"
#include "core/UDM1.h"
#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UUtilitarios.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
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
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace vemo {

namespace {

using namespace clinic;

QString dataTexto(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString dataLonga(const QDate& d)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(d, QLocale::LongFormat);
}

} // namespace

TFrmAgendamento_Rem::TFrmAgendamento_Rem(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmAgendamento_Rem"));
    SetCaption(QStringLiteral("Vemo® q5 - Agendamento de Consulta"));

    DsAgendamentoAtual = new DataSource(nullptr, this);
    DsAgendamentoAtual->setObjectName(QStringLiteral("DsAgendamentoAtual"));
    CdsAgendamento = new ClientDataSet(this);
    CdsAgendamento->setObjectName(QStringLiteral("CdsAgendamento"));
    CdsAgendamento->SetRemoteServer(DM1->DMAgendamento);
    CdsAgendamento->SetProviderName(QStringLiteral("DspAgendamento"));
    CdsAgendamento->BeforeApplyUpdates = [this](ClientDataSet&, QVariant& ownerData) { ownerData = Hint(LbRemarcar); };
    CdsAgendamento->OnReconcileError = [](ClientDataSet&, const ReconcileError& e, UpdateKind, ReconcileAction&) {
        RaiseDatabaseError(e.message);
    };
    CdsAgendamento_Cfg = new ClientDataSet(this);
    CdsAgendamento_Cfg->setObjectName(QStringLiteral("CdsAgendamento_Cfg"));
    CdsAgendamento_Cfg->SetRemoteServer(DM1->DMAgendamento);
    CdsAgendamento_Cfg->SetProviderName(QStringLiteral("DspAgendamento_Cfg"));
    CdsAtend_Horario = new ClientDataSet(this);
    CdsAtend_Horario->setObjectName(QStringLiteral("CdsAtend_Horario"));
    CdsMedicos = new ClientDataSet(this);
    CdsMedicos->setObjectName(QStringLiteral("CdsMedicos"));
    CdsGrade = fCriaGrade(this);
    DsGrade = new DataSource(CdsGrade, this);
    CdsGrade->AfterScroll = [this](ClientDataSet& d) {
        if (!d.ControlsDisabled())
            Guard([this] { pSelecionaLinha(); });
    };

    auto* raiz = new QVBoxLayout(this);
    QLabel* titulo = fTituloJanela(this, "LbTitulo", QStringLiteral("Remarcar Consulta"), 1.3);
    raiz->addWidget(titulo);
    auto* atual = new QGridLayout;
    raiz->addLayout(atual);
    LbEstava = MakeLabel(this, "LbEstava", QStringLiteral("Estava Agendado para"));
    EdDataHora = fDetalheLista(this, "EdDataHora");
    EdEmpresa = fDetalheLista(this, "EdEmpresa");
    EdFuncionario = fDetalheLista(this, "EdFuncionario");
    atual->addWidget(LbEstava, 0, 0);
    atual->addWidget(EdDataHora, 0, 1);
    atual->addWidget(MakeLabel(this, "LbEmpresa", QStringLiteral("Empresa")), 1, 0);
    atual->addWidget(EdEmpresa, 1, 1);
    atual->addWidget(MakeLabel(this, "LbFuncionario", QStringLiteral("Funcionário")), 2, 0);
    atual->addWidget(EdFuncionario, 2, 1);

    auto* corpo = new QHBoxLayout;
    raiz->addLayout(corpo, 1);
    auto* esquerda = new QVBoxLayout;
    corpo->addLayout(esquerda);
    LbCalendario = MakeLabel(this, "LbCalendario", QStringLiteral("Calendário"));
    esquerda->addWidget(LbCalendario);
    MonthCalendar1 = MakeNamed<QCalendarWidget>(this, "MonthCalendar1");
    MonthCalendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MonthCalendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    MonthCalendar1->setFixedSize(300, 190);
    esquerda->addWidget(MonthCalendar1);
    LbMedico = MakeLabel(this, "LbMedico", QStringLiteral("Médico(a)"));
    esquerda->addWidget(LbMedico);
    DBLkpCmbMedico = MakeNamed<DBLookupComboBox>(this, "DBLkpCmbMedico");
    DBLkpCmbMedico->SetKeyField(QStringLiteral("ID_Medico"));
    DBLkpCmbMedico->SetListField(QStringLiteral("Nome_Medico"));
    DBLkpCmbMedico->SetListDataSet(CdsMedicos);
    esquerda->addWidget(DBLkpCmbMedico);
    LbNovaConsulta = MakeLabel(this, "LbNovaConsulta", QString());
    LbNovaConsulta->setStyleSheet(QStringLiteral("font-weight: bold"));
    esquerda->addWidget(MakeLabel(this, "LbNova", QStringLiteral("Nova Consulta")));
    esquerda->addWidget(LbNovaConsulta);
    esquerda->addWidget(MakeLabel(this, "LbObs", QStringLiteral("Coloque sua Observação Aqui")));
    MemoObs = MakeNamed<QPlainTextEdit>(this, "MemoObs");
    esquerda->addWidget(MemoObs, 1);

    auto* meio = new QVBoxLayout;
    corpo->addLayout(meio, 1);
    LbGradeHorario = MakeLabel(this, "LbGradeHorario", QStringLiteral("Grade de Horários"));
    meio->addWidget(LbGradeHorario);
    DBGridGrade = MakeNamed<DBGrid>(this, "DBGridGrade");
    DBGridGrade->SetReadOnly(true);
    DBGridGrade->setDataSource(DsGrade);
    pColunasGrade(DBGridGrade);
    meio->addWidget(DBGridGrade, 1);
    DBGridGrade->SetRowColorCallback([this](int row, int role) -> QVariant {
        if (role != Qt::BackgroundRole || row >= m_grade.size())
            return {};
        const LinhaGrade& l = m_grade[row];
        if (l.iStatus == kGradeIndisponivel)
            return QColor(0xCF, 0xCD, 0xCD);
        if (dDta_Grade == dDta_Hoje && l.tHora < QTime::currentTime())
            return QColor(0xE1, 0xE1, 0xE1);
        return QColor(Qt::white);
    });
    DBGridGrade->installEventFilter(this);

    LbRemarcar = MakeLabel(this, "LbRemarcar", QString());
    LbRemarcar->hide();
    auto* botoes = new QHBoxLayout;
    raiz->addLayout(botoes);
    botoes->addStretch(1);
    BtnConfirmar = MakeButton(this, "BtnConfirmar", QStringLiteral("&Confirmar"));
    BtnCancelar = MakeButton(this, "BtnCancelar", QStringLiteral("C&ancelar"));
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);

    connect(MonthCalendar1, &QCalendarWidget::clicked, this,
            [this](const QDate& d) { Guard([this, d] { MonthCalendar1Click(d); }); });
    connect(DBLkpCmbMedico, &DBLookupComboBox::dropDown, this, [this] { Guard([this] { DBLkpCmbMedicoDropDown(); }); });
    connect(DBLkpCmbMedico, &QComboBox::activated, this, [this] { Guard([this] { DBLkpCmbMedicoCloseUp(); }); });
    ConnectGuarded(BtnConfirmar, &QPushButton::clicked, this, [this] { BtnConfirmarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    resize(1100, 640);
}

TFrmAgendamento_Rem::~TFrmAgendamento_Rem() = default;

TFrmAgendamento* TFrmAgendamento_Rem::Agenda() const
{
    return qobject_cast<TFrmAgendamento*>(parentWidget());
}

ClientDataSet* TFrmAgendamento_Rem::Atual() const
{
    return DsAgendamentoAtual->DataSet();
}

LinhaGrade TFrmAgendamento_Rem::fLinhaAtual() const
{
    const int i = CdsGrade->Active() ? CdsGrade->RecNo() - 1 : -1;
    return i >= 0 && i < m_grade.size() ? m_grade[i] : LinhaGrade{};
}

void TFrmAgendamento_Rem::FormShow()
{
    TFrmAgendamento* agenda = Agenda();
    if (!agenda)
        MsgBoxAbort(QStringLiteral("Abra a remarcação pela agenda."));
    if (!Atual())
        DsAgendamentoAtual->SetDataSet(agenda->CdsAgendamento);
    ClientDataSet* a = Atual();
    EdEmpresa->setText(fTextoLista(a, "Nome_Cliente"));
    EdFuncionario->setText(fTextoLista(a, "Nome_Funcionario"));
    EdDataHora->setText(dataTexto(a->FieldByName(QStringLiteral("Dta_Agendamento"))->AsDate()) + QStringLiteral(" as ")
                        + a->FieldByName(QStringLiteral("Hora_IniAgendamento"))->AsTime().toString(QStringLiteral("HH:mm")));
    SetHint(LbCalendario, Hint(agenda->LbCalendario));
    dDta_Hoje = QDate::fromString(Hint(LbCalendario), QStringLiteral("dd/MM/yyyy"));
    MonthCalendar1->setMinimumDate(dDta_Hoje);
    dDta_Grade = dDta_Hoje.addDays(1);
    MonthCalendar1->setSelectedDate(dDta_Grade);
    SetHint(LbGradeHorario, dataTexto(dDta_Grade));
    LbGradeHorario->setText(QStringLiteral("Grade de Horários: ") + dataLonga(dDta_Grade));
    pRetornaDataSetServer(CdsMedicos,
                          QStringLiteral("SELECT ID_Pessoa AS ID_Medico, CAST(Nome AS varchar(60)) AS Nome_Medico"
                                         " FROM Pessoas WHERE ID_Pessoa = :ID_Pessoa"),
                          {{QStringLiteral("ID_Pessoa"), fInteiroCampo(a, "ID_Medico")}});
    DBLkpCmbMedico->SetKeyValue(fInteiroCampo(a, "ID_Medico"));
    if (agenda->CdsAgendamento_Ad->Active() && !agenda->CdsAgendamento_Ad->IsEmpty())
        MemoObs->setPlainText(fTextoLista(agenda->CdsAgendamento_Ad, "Obs"));
    pMontaGrade();
    DBLkpCmbMedico->setFocus();
}

void TFrmAgendamento_Rem::FormClose()
{
    for (ClientDataSet* ds : {CdsAtend_Horario, CdsAgendamento, CdsMedicos, CdsGrade})
        ds->Close();
}

bool TFrmAgendamento_Rem::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == DBGridGrade && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Delete && (k->modifiers() & Qt::ControlModifier))
            return true;
    }
    return FormBase::eventFilter(watched, event);
}

void TFrmAgendamento_Rem::pMontaGrade()
{
    CursorEspera espera;
    const int unidade = Tag(Agenda()->LbUnid_Atendimento);
    const int medico = DBLkpCmbMedico->KeyValue().toInt();
    CdsAgendamento_Cfg->Close();
    if (CdsAgendamento_Cfg->params().isEmpty())
        CdsAgendamento_Cfg->FetchParams();
    CdsAgendamento_Cfg->ParamByName(QStringLiteral("ID_UnidAtend")).value = unidade;
    CdsAgendamento_Cfg->ParamByName(QStringLiteral("Dta_Agendamento")).value = dDta_Grade;
    CdsAgendamento_Cfg->Open();
    CdsGrade->DisableControls();
    // Runs also when the build fails half-way, before the grid was ever
    // filled: nothing here may throw.
    const auto fim = qScopeGuard([this] {
        if (CdsGrade->Active())
            CdsGrade->First();
        CdsGrade->EnableControls();
        pSelecionaLinha();
    });
    CdsAgendamento->Close();
    if (CdsAgendamento->params().isEmpty())
        CdsAgendamento->FetchParams();
    CdsAgendamento->ParamByName(QStringLiteral("ID_UnidAtend")).value = unidade;
    CdsAgendamento->ParamByName(QStringLiteral("ID_Medico")).value = medico;
    CdsAgendamento->ParamByName(QStringLiteral("Dta_Agendamento")).value = dDta_Grade;
    CdsAgendamento->Open();
    pRetornaDataSetServer(CdsAtend_Horario,
                          QStringLiteral("SELECT Atend_Hora_Ini,Atend_Inter_Ini,Atend_Inter_Fin,Atend_Hora_Fin,"
                                         "Atend_Max_Manha,Atend_Max_Tarde,Atend_Intervalo,Atend_Recepcao,Encaixes"
                                         " FROM Usu_MedHorario WHERE ID_Usuario = :ID_Usuario AND ID_Empresa = :ID_Empresa"
                                         " AND Dia_Semana = :Dia_Semana AND  Atende = 0"),
                          {{QStringLiteral("ID_Usuario"), medico},
                           {QStringLiteral("ID_Empresa"), unidade},
                           {QStringLiteral("Dia_Semana"), dDta_Grade.dayOfWeek() % 7 + 1}});
    CdsMedicos->SetTag(medico);
    OpcoesGrade opcoes;
    opcoes.bRemarcacao = true;
    m_grade = clinic::pMontaGrade(fHorarioDe(CdsAtend_Horario), fAgendamentosDe(CdsAgendamento),
                                  fBloqueioDe(CdsAgendamento_Cfg), opcoes);
    pPreencheGrade(CdsGrade, DBGridGrade, m_grade, true);
}

void TFrmAgendamento_Rem::pSelecionaLinha()
{
    const LinhaGrade l = fLinhaAtual();
    if (!CdsGrade->Active() || CdsGrade->IsEmpty())
        LbNovaConsulta->clear();
    else if (l.iStatus == kGradeLivre)
        LbNovaConsulta->setText(dataTexto(dDta_Grade) + QStringLiteral(" as ") + l.tHora.toString(QStringLiteral("HH:mm")));
    else if (l.iStatus == 1)
        LbNovaConsulta->setText(QStringLiteral("Horário já Ocupado"));
    else
        LbNovaConsulta->setText(QStringLiteral("Horário indisponível"));
    if (l.iID > 0 && CdsAgendamento->Active())
        CdsAgendamento->Locate(QStringLiteral("ID_Agendamento"), l.iID);
}

void TFrmAgendamento_Rem::MonthCalendar1Click(const QDate& dDia)
{
    LbGradeHorario->setText(QStringLiteral("Grade de Horários - ") + dataLonga(dDia));
    dDta_Grade = dDia;
    SetHint(LbGradeHorario, dataTexto(dDia));
    pMontaGrade();
}

void TFrmAgendamento_Rem::DBLkpCmbMedicoDropDown()
{
    SetTag(LbMedico, DBLkpCmbMedico->KeyValue().toInt());
    if (CdsMedicos->RecordCount() > 1)
        return;
    const QVariant atual = DBLkpCmbMedico->KeyValue();
    pRetornaDataSetServer(CdsMedicos,
                          QStringLiteral("SELECT P.ID_Pessoa AS ID_Medico, CAST(P.Nome AS varchar(60)) AS Nome_Medico"
                                         " FROM Pessoas P INNER JOIN Prof_Cfg PCfg ON PCfg.ID_Profissional = P.ID_Pessoa"
                                         " INNER JOIN Usu_Empresas UE ON UE.ID_Usuario = PCfg.ID_Profissional"
                                         " WHERE PCfg.Medico = 0 AND UE.ID_Empresa = :ID_Empresa ORDER BY Nome_Medico"),
                          {{QStringLiteral("ID_Empresa"), Tag(Agenda()->LbUnid_Atendimento)}});
    DBLkpCmbMedico->SetKeyValue(atual);
}

void TFrmAgendamento_Rem::DBLkpCmbMedicoCloseUp()
{
    if (DBLkpCmbMedico->KeyValue().toInt() != Tag(LbMedico))
        pMontaGrade();
}

void TFrmAgendamento_Rem::BtnConfirmarClick()
{
    TFrmAgendamento* agenda = Agenda();
    ClientDataSet* a = Atual();
    pVerificaEmpresaAgenda(fInteiroCampo(a, "ID_Cliente"));
    const int medico = DBLkpCmbMedico->KeyValue().toInt();
    if (medico <= 0) {
        DBLkpCmbMedico->setFocus();
        MsgBoxAbort(QStringLiteral("É obrigatório o preenchimento do médico(a)."));
    }
    if (m_grade.isEmpty())
        MsgBoxAbort(QStringLiteral("Médico(a) não atende nesse dia. Escolha outra data."));
    const LinhaGrade linha = fLinhaAtual();
    if (linha.iStatus == 1)
        MsgBoxAbort(QStringLiteral("Horário já ocupado. Escolha outro horário na grade."));
    if (linha.iStatus == kGradeIndisponivel)
        MsgBoxAbort(QStringLiteral("Horário indisponível. Escolha outro horário na grade."));

    const int antigo = fInteiroCampo(a, "ID_Agendamento");
    const int novo = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_Agendamento"));
    CdsAgendamento->Append();
    auto poe = [this](const char* campo, const QVariant& v) {
        CdsAgendamento->FieldByName(QString::fromLatin1(campo))->SetValue(v);
    };
    poe("ID_Agendamento", novo);
    poe("ID_Medico", medico);
    poe("ID_UnidAtend", Tag(agenda->LbUnid_Atendimento));
    for (const char* campo : {"ID_Cliente", "ID_Funcionario", "Tipo_Agendamento", "Tipo_Exame"})
        poe(campo, fValorLista(a, campo));
    for (const char* campo : {"ID_MapRisco", "ID_Local", "ID_Lotacao", "ID_Cargo"})
        if (!fValorLista(a, campo).isNull())
            poe(campo, fValorLista(a, campo));
    poe("Dta_Agendamento", dDta_Grade);
    poe("Hora_IniAgendamento", linha.tHora);
    poe("Hora_FinAgendamento", linha.tHora.addSecs(agenda->Horario().iIntervalo * 60));
    poe("Tipo_UnidAtend", 0);
    poe("indEnvEmail", fInteiroCampo(a, "Tipo_UnidAtend") == 1 ? 1 : 0);
    poe("Orig_Registro", fOrigRegistro(fInteiroCampo(DM1->CdsUsuConn, "Tipo_Usuario")));
    poe("Encaixe", 1);
    poe("Status", 0);
    poe("ID_Usu_Cad", fInteiroCampo(DM1->CdsUsuConn, "ID_Usuario"));
    CdsAgendamento->Post();
    SetHint(LbRemarcar, fComandoRemarcacao(antigo, novo, MemoObs->toPlainText()));
    {
        const auto limpa = qScopeGuard([this] { SetHint(LbRemarcar, QString()); });
        try {
            if (CdsAgendamento->ApplyUpdates(0) > 0)
                Abort();
        } catch (...) {
            CdsAgendamento->CancelUpdates();
            throw;
        }
    }
    agenda->CdsAgendamento->SetTag(dDta_Grade != agenda->dDta_Grade ? antigo : novo);
    done(mrOk);
}

} // namespace vemo

#include "moc_UAgendamento_Rem.cpp"
