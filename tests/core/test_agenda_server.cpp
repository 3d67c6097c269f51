// The agenda against a real VemoServer: the day list, the reminders timer's
// tick with a clock of the test's own, the reminders window (postpone,
// discard, discard all, open) and the appointment window's rules and save.

#include "UtilTestSupport.h"

#include "core/MainWindowState.h"
#include "core/UAgenda.h"
#include "core/UCompromissos.h"
#include "core/UDM1.h"
#include "core/UGaugePizza.h"
#include "core/ULembretes.h"
#include "core/UManutencao.h"
#include "core/UPesquisa.h"
#include "core/UPrincipal.h"
#include "core/UServerClasses.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBMemo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/TestServer.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <utility>

namespace vemo::test {
namespace {

using testing::TestServer;

const QDate kTrabalho(2030, 6, 14); // the working date of these tests
const int kOutro = 900077;          // another user

QVariant valor(const QString& sql)
{
    QSqlQuery q(TestServer::shared().database());
    if (!q.exec(sql)) {
        ADD_FAILURE() << sql.toStdString();
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

void sql(const QString& texto)
{
    QSqlQuery q(TestServer::shared().database());
    ASSERT_TRUE(q.exec(texto)) << texto.toStdString() << ": " << q.lastError().text().toStdString();
}

// An appointment of the owner with a reminder (date "" for none).
void compromisso(int id, int dono, const QString& assunto, const QString& lembrete, const QString& hora,
                 int status = 0, int criador = 0, const QString& inicio = QStringLiteral("2030-06-14"))
{
    const QString data = lembrete.isEmpty() ? QStringLiteral("NULL") : u'\'' + lembrete + u'\'';
    const QString h = hora.isEmpty() ? QStringLiteral("NULL") : u'\'' + hora + u'\'';
    sql(QStringLiteral("INSERT INTO Compromissos (ID_Compromisso, ID_Empresa, ID_Proprietario, ID_TipoCompromisso,"
                       " Assunto, Dta_Inicio, Hora_Inicio, Lembrete, Dta_Lembrete, Hora_Lembrete, Status,"
                       " Concluido, ID_Usu_Cad) VALUES (%1, 1, %2, 1, '%3', '%4', '09:00', %5, %6, %7, %8, 0, %9)")
            .arg(id)
            .arg(dono)
            .arg(assunto, inicio, lembrete.isEmpty() ? QStringLiteral("1") : QStringLiteral("0"), data, h)
            .arg(status)
            .arg(criador ? criador : dono));
}

class Agenda : public ::testing::Test {
protected:
    TDM1 dm;
    vemo::testing::MessageLog log;
    std::function<QDateTime()> relogioAnterior;

    static int eu() { return TestServer::testUserId(); }

    void SetUp() override
    {
        TestServer& server = TestServer::shared();
        server.logIn();
        dm.SQLConn->SetHostName(server.host());
        dm.SQLConn->SetPort(server.port());
        dm.SQLConn->SetApp(QStringLiteral("Local"));
        dm.SQLConn->Open();
        DataPacket u;
        u.fields = {FieldDef{"ID_Usuario", FieldType::Integer}, FieldDef{"Tipo_Usuario", FieldType::SmallInt},
                    FieldDef{"Nome", FieldType::String, 100}, FieldDef{"Usuario", FieldType::String, 20}};
        u.rows = {{eu(), 2, QStringLiteral("Usuário de Teste"), TestServer::testLogin()}};
        dm.CdsUsuConn->SetData(u);
        DataPacket empresa;
        empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}};
        empresa.rows = {{1}};
        dm.CdsEmpConn->SetData(empresa);
        DataPacket cfg;
        cfg.fields = {FieldDef{"Lemb_Compromisso", FieldType::SmallInt}, FieldDef{"Lemb_MinAnt", FieldType::SmallInt},
                      FieldDef{"Comp_MinAnt", FieldType::SmallInt}};
        cfg.rows = {{0, 1, 100}}; // lead times in minutes, as the settings form stores them
        dm.CdsCfgConn->SetData(cfg);
        mainWindowState().DataTrabalho = kTrabalho;
        mainWindowState().LbCalendario.Hint = QStringLiteral("14/06/2030");
        sql(QStringLiteral("DELETE FROM Comp_Ad"));
        sql(QStringLiteral("DELETE FROM Comp_Obs"));
        sql(QStringLiteral("DELETE FROM Compromissos"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario) VALUES (%1, 'Outro Usuário', 2)"
                           " ON CONFLICT (ID_Pessoa) DO NOTHING").arg(kOutro));
        relogio(QTime(10, 0));
    }
    void TearDown() override { pDefineRelogio(nullptr); }

    void relogio(const QTime& hora, const QDate& dia = kTrabalho)
    {
        const QDateTime agora(dia, hora);
        pDefineRelogio([agora] { return agora; });
    }

    static QStringList assuntos(ClientDataSet* ds)
    {
        QStringList l;
        for (ds->First(); !ds->Eof(); ds->Next())
            l << ds->FieldByName(QStringLiteral("Assunto"))->AsString();
        return l;
    }
};

// --- The day list ------------------------------------------------------------------------------

TEST_F(Agenda, DayListByTheCalendarAndTheFilter)
{
    compromisso(1, eu(), "Hoje", "", "");
    compromisso(2, eu(), "Ontem", "", "", 0, 0, "2030-06-13");
    compromisso(3, eu(), "Amanhã", "", "", 0, 0, "2030-06-15");
    compromisso(4, eu(), "Concluído", "", "", 3);
    compromisso(5, kOutro, "Para o outro", "", "", 0, eu());
    compromisso(6, eu(), "Do outro para mim", "", "", 0, kOutro);
    TFrmPrincipal frm;
    frm.McalendCompromissosClick(kTrabalho);
    EXPECT_EQ(assuntos(frm.CdsComp_Agendados), (QStringList{"Ontem", "Hoje", "Do outro para mim"}))
        << "today lists every earlier open appointment of the user's";
    frm.McalendCompromissosClick(kTrabalho.addDays(1));
    EXPECT_EQ(assuntos(frm.CdsComp_Agendados), QStringList{"Amanhã"});

    frm.McalendCompromissosClick(kTrabalho);
    frm.EmAberto1Click(frm.Todos1);
    EXPECT_EQ(assuntos(frm.CdsComp_Agendados).size(), 4) << "all of the user's, the concluded one too";
    frm.EmAberto1Click(frm.EmAberto2);
    EXPECT_EQ(assuntos(frm.CdsComp_Agendados), QStringList{"Para o outro"});
    EXPECT_EQ(frm.CdsComp_Agendados->FieldByName(QStringLiteral("Compromisso"))->AsString(), "Direcionado");
    frm.EmAberto1Click(frm.EmAberto1);
    frm.CdsComp_Agendados->Locate(QStringLiteral("ID_Compromisso"), 6);
    EXPECT_EQ(frm.CdsComp_Agendados->FieldByName(QStringLiteral("Compromisso"))->AsString(), "Direcionado");
    frm.CdsComp_Agendados->Locate(QStringLiteral("ID_Compromisso"), 1);
    EXPECT_EQ(frm.CdsComp_Agendados->FieldByName(QStringLiteral("Compromisso"))->AsString(), "Próprio");
    EXPECT_EQ(frm.CdsComp_Agendados->FieldByName(QStringLiteral("Prioridade"))->AsString(), "Normal");
}

// --- The reminders timer ------------------------------------------------------------------------

TEST_F(Agenda, TimerTickShowsTheDueRemindersAtTheClocksTime)
{
    compromisso(11, eu(), "Às dez", "2030-06-14", "10:00");
    compromisso(12, eu(), "De ontem", "2030-06-13", "23:00");
    compromisso(13, eu(), "Às dez e meia", "2030-06-14", "10:30");
    compromisso(14, eu(), "Concluído ontem", "2030-06-13", "08:00", 3);
    compromisso(15, kOutro, "Do outro", "2030-06-13", "08:00");
    TFrmPrincipal frm;

    QList<QStringList> vistos;
    QStringList legendas;
    QList<QVariant> cores;
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmLembretes*>(d);
        if (!f)
            return int(mrCancel);
        vistos << assuntos(frm.CdsLembretes);
        frm.CdsLembretes->First();
        legendas << f->windowTitle() << f->LbCompromisso->text() << f->LbDta_Compromisso->text();
        cores << f->DBGridLembretes->model()->index(0, 0).data(Qt::ForegroundRole)
              << f->DBGridLembretes->model()->index(1, 0).data(Qt::ForegroundRole);
        return int(mrCancel);
    });

    relogio(QTime(9, 59, 59));
    Guard([&] { frm.TimerMensagem(); });
    ASSERT_EQ(vistos.size(), 1);
    EXPECT_EQ(vistos[0], QStringList{"De ontem"}) << "yesterday's reminder is due at any time";

    relogio(QTime(10, 0));
    Guard([&] { frm.TimerMensagem(); });
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[1], (QStringList{"De ontem", "Às dez"})) << "today's at 10:00 is due from 10:00 on";
    EXPECT_FALSE(frm.CdsLembretes->Active()) << "the tick closes the list after the window";
    EXPECT_EQ(legendas.mid(3),
              (QStringList{"Vemo® q5 - Lembrete - 2 Compromissos", "De ontem",
                           "Horário de Inicio : 13 quinta-feira de junho de 2030 as 23:00hs"}));
    EXPECT_EQ(cores[2].value<QBrush>().color(), QColor(Qt::red)) << "a reminder of an earlier day is red";
    EXPECT_FALSE(cores[3].isValid());

    // While an appointment window is open no reminders window is shown.
    {
        QWidget aberto;
        aberto.setObjectName(QStringLiteral("FrmCompromissos"));
        Guard([&] { frm.TimerMensagem(); });
        EXPECT_EQ(vistos.size(), 2);
    }
    frm.CdsLembretes->SetTag(1);
    Guard([&] { frm.TimerMensagem(); });
    EXPECT_EQ(vistos.size(), 2) << "suspended during a reconnection";
    frm.CdsLembretes->SetTag(0);
}

// Left open overnight, the program asks the clock for the reminders' day at
// each check: the next day's reminders come after midnight, one postponed
// across midnight comes back, and the day before's are overdue by a day and
// red. The working date of the day list stays the one read at the start.
TEST_F(Agenda, RemindersOfTheNextDayComeAfterMidnight)
{
    compromisso(31, eu(), "Da véspera", "2030-06-14", "10:00");
    compromisso(32, eu(), "Antes da meia-noite", "2030-06-14", "23:40");
    compromisso(33, eu(), "Depois da meia-noite", "2030-06-15", "00:10");
    TFrmPrincipal frm;
    QList<QStringList> vistos;
    QStringList atrasos;
    QList<QVariant> cores;
    bool adia = true;
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmLembretes*>(d);
        if (!f)
            return int(mrCancel);
        ClientDataSet* l = frm.CdsLembretes;
        vistos << assuntos(l);
        l->First();
        atrasos << l->FieldByName(QStringLiteral("Conc_Prevista"))->AsString();
        cores << f->DBGridLembretes->model()->index(0, 0).data(Qt::ForegroundRole);
        if (std::exchange(adia, false)) {
            l->Locate(QStringLiteral("ID_Compromisso"), 32);
            f->CmbAdiar->setCurrentIndex(fItensAdiar().indexOf(QStringLiteral("30 minutos")));
            f->BtnAdiar->click();
        }
        return int(mrCancel);
    });

    relogio(QTime(23, 50));
    Guard([&] { frm.TimerMensagem(); });
    relogio(QTime(0, 15), kTrabalho.addDays(1));
    Guard([&] { frm.TimerMensagem(); });
    relogio(QTime(0, 25), kTrabalho.addDays(1));
    Guard([&] { frm.TimerMensagem(); });
    ASSERT_EQ(vistos.size(), 3) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(vistos[0], (QStringList{"Da véspera", "Antes da meia-noite"}));
    EXPECT_EQ(vistos[1], (QStringList{"Da véspera", "Depois da meia-noite"}))
        << "the new day's reminder after midnight; the postponed one at 00:20";
    EXPECT_EQ(vistos[2], (QStringList{"Da véspera", "Depois da meia-noite", "Antes da meia-noite"}));
    EXPECT_EQ(atrasos[0], QStringLiteral("13:50:00 horas atrasado"));
    EXPECT_EQ(atrasos[2], QStringLiteral("1 dias atrasado"));
    EXPECT_FALSE(cores[0].isValid());
    EXPECT_EQ(cores[2].value<QBrush>().color(), QColor(Qt::red)) << "a reminder of the day before is red";
    EXPECT_EQ(mainWindowState().DataTrabalho, kTrabalho);
}

TEST_F(Agenda, PostponeDiscardAndDiscardAllWriteTheServer)
{
    compromisso(21, eu(), "Primeiro", "2030-06-13", "14:30");
    compromisso(22, eu(), "Segundo", "2030-06-14", "09:00");
    compromisso(23, eu(), "Terceiro", "2030-06-14", "10:00");
    compromisso(24, eu(), "Quarto", "2030-06-14", "11:00");
    relogio(QTime(23, 50));
    TFrmPrincipal frm;
    bool fechou = false;
    QStringList depoisDeAdiar, depoisDeDescartar;
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmLembretes*>(d);
        if (!f)
            return int(mrCancel);
        ClientDataSet* l = frm.CdsLembretes;
        // "30 minutos" at 23:50 moves the first to the next day at 00:20.
        f->CmbAdiar->setCurrentIndex(fItensAdiar().indexOf(QStringLiteral("30 minutos")));
        f->BtnAdiar->click();
        depoisDeAdiar = assuntos(l);
        // "1 dia" keeps the reminder's own time.
        l->Locate(QStringLiteral("ID_Compromisso"), 22);
        f->CmbAdiar->setCurrentIndex(fItensAdiar().indexOf(QStringLiteral("1 dia")));
        f->BtnAdiar->click();
        l->Locate(QStringLiteral("ID_Compromisso"), 23);
        f->BtnDescartar->click();
        depoisDeDescartar = assuntos(l);
        f->BtnDescartarTudo->click();
        fechou = !f->isVisible() && f->result() == mrCancel;
        return f->result();
    });
    Guard([&] { frm.TimerMensagem(); });
    EXPECT_EQ(depoisDeAdiar, (QStringList{"Segundo", "Terceiro", "Quarto"}));
    EXPECT_EQ(depoisDeDescartar, QStringList{"Quarto"});
    EXPECT_TRUE(fechou) << "the window closes once the list is empty";
    EXPECT_EQ(valor("SELECT to_char(Dta_Lembrete, 'DD/MM/YYYY') || ' ' || to_char(Hora_Lembrete, 'HH24:MI')"
                    " FROM Compromissos WHERE ID_Compromisso = 21").toString(),
              "15/06/2030 00:20");
    EXPECT_EQ(valor("SELECT to_char(Dta_Lembrete, 'DD/MM/YYYY') || ' ' || to_char(Hora_Lembrete, 'HH24:MI')"
                    " FROM Compromissos WHERE ID_Compromisso = 22").toString(),
              "15/06/2030 09:00");
    EXPECT_EQ(valor("SELECT count(*) FROM Compromissos WHERE ID_Compromisso IN (23, 24) AND Lembrete = 1"
                    " AND Dta_Lembrete IS NULL AND Hora_Lembrete IS NULL").toInt(),
              2);
    EXPECT_EQ(valor("SELECT count(*) FROM Compromissos WHERE ID_Compromisso IN (21, 22) AND Lembrete = 0").toInt(), 2)
        << "postponed reminders stay on";
}

// "Descartar tudo" empties the list only when the server discarded the
// reminders; a lost connection is told, not taken for a refusal.
TEST_F(Agenda, DiscardAllKeepsTheListWhenNothingWasDiscardedAndALostConnectionIsTold)
{
    compromisso(41, eu(), "Primeiro", "2030-06-13", "14:30");
    compromisso(42, eu(), "Segundo", "2030-06-14", "09:00");
    relogio(QTime(23, 50));
    TFrmPrincipal frm;
    QStringList recusado, semConexao;
    QStringList msgRecusa, msgConexao;
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmLembretes*>(d);
        if (!f)
            return int(mrCancel);
        ClientDataSet* l = frm.CdsLembretes;
        // Removed meanwhile from another workstation: the server discards nothing.
        sql(QStringLiteral("DELETE FROM Compromissos WHERE ID_Compromisso IN (41, 42)"));
        log.clear();
        f->BtnDescartarTudo->click();
        recusado = assuntos(l);
        msgRecusa = log.texts();
        compromisso(41, eu(), "Primeiro", "2030-06-13", "14:30");
        compromisso(42, eu(), "Segundo", "2030-06-14", "09:00");
        dm.SQLConn->Close();
        log.clear();
        f->BtnDescartarTudo->click();
        f->BtnDescartar->click();
        semConexao = assuntos(l);
        msgConexao = log.texts();
        return int(mrCancel);
    });
    Guard([&] { frm.TimerMensagem(); });
    EXPECT_EQ(recusado, (QStringList{"Primeiro", "Segundo"}));
    EXPECT_EQ(msgRecusa, QStringList{QStringLiteral("Operação não realizado.")});
    EXPECT_EQ(semConexao, (QStringList{"Primeiro", "Segundo"}));
    ASSERT_EQ(msgConexao.size(), 2);
    for (const QString& m : msgConexao)
        EXPECT_NE(m, QStringLiteral("Operação não realizado.")) << "the lost connection is what the user is told";
    EXPECT_EQ(valor("SELECT count(*) FROM Compromissos WHERE ID_Compromisso IN (41, 42) AND Lembrete = 0").toInt(), 2);
}

TEST_F(Agenda, DiscardingIsOneTransactionOverTheUsersOwnReminders)
{
    compromisso(31, eu(), "Meu", "2030-06-13", "08:00");
    compromisso(32, kOutro, "Do outro", "2030-06-13", "08:00");
    TDMUsuariosClient proxy(dm.SQLConn);
    EXPECT_THROW(proxy.fDescarta_Lembretes(QStringLiteral("31;32 OR 1=1")), std::exception);
    EXPECT_EQ(valor("SELECT Lembrete FROM Compromissos WHERE ID_Compromisso = 31").toInt(), 0)
        << "a list the server refuses changes nothing";
    EXPECT_EQ(proxy.fDescarta_Lembretes(QStringLiteral("31;32")), 1);
    EXPECT_EQ(valor("SELECT Lembrete FROM Compromissos WHERE ID_Compromisso = 31").toInt(), 1);
    EXPECT_EQ(valor("SELECT Lembrete FROM Compromissos WHERE ID_Compromisso = 32").toInt(), 0)
        << "another user's reminder is not the caller's to discard";
    EXPECT_FALSE(proxy.fAdia_Lembrete(32, QStringLiteral("20/06/2030"), QStringLiteral("08:00")));
    EXPECT_EQ(valor("SELECT to_char(Dta_Lembrete, 'DD/MM/YYYY') FROM Compromissos WHERE ID_Compromisso = 32")
                  .toString(),
              "13/06/2030");
}

// --- The appointment window ---------------------------------------------------------------------

// Opens an appointment as the agenda does; fn sees the window while it is
// shown and may confirm it. A window left open is cancelled.
int abre(int id, const std::function<void(TFrmCompromissos&)>& fn, vemo::testing::MessageLog& log,
         const QString& contato = {})
{
    int gravado = 0;
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCompromissos*>(d);
        if (!f)
            return int(mrCancel);
        fn(*f);
        if (f->isVisible()) {
            log.answer(mbYes);
            f->BtnCancelar->click();
        }
        return f->result();
    });
    int resultado = 0;
    Guard([&] { resultado = fAbreCompromisso(id, gravado, QString(), contato); });
    return resultado == mrOk ? gravado : 0;
}

Field* campo(TFrmCompromissos& f, const char* nome)
{
    return f.DsCompromissos->DataSet()->FieldByName(QString::fromLatin1(nome));
}

TEST_F(Agenda, NewAppointmentStoresItsExpenseAndTextRowsAndProposesTheReminder)
{
    QString contatoMostrado;
    PropostaLembrete proposta;
    const int id = abre(
        -1,
        [&](TFrmCompromissos& f) {
            contatoMostrado = f.CdsDetalhe->FieldByName(QStringLiteral("Nome_Contato"))->AsString();
            EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral(" - Incluindo novo registro")));
            EXPECT_EQ(f.EdQuemIncluiu->text(), TestServer::testLogin());
            campo(f, "Assunto")->SetAsString(QStringLiteral("Visita ao cliente"));
            campo(f, "Dta_Inicio")->SetValue(kTrabalho);
            campo(f, "Hora_Inicio")->SetValue(QTime(10, 0));
            f.pHabilita();
            ASSERT_TRUE(f.ChkLembrete->isEnabled());
            f.ChkLembrete->click();
            proposta = {campo(f, "Dta_Lembrete")->AsDate(), campo(f, "Hora_Lembrete")->AsTime()};
            EXPECT_TRUE(f.LbObrigLembrete->isVisibleTo(&f));
            f.BtnOk->click();
        },
        log, QStringLiteral("D'Ávila"));
    EXPECT_EQ(contatoMostrado, "D'Ávila") << "the name written by the opener is a value, never SQL";
    ASSERT_GT(id, 0) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(proposta.data, kTrabalho);
    EXPECT_EQ(proposta.hora, QTime(8, 20)) << "start 10:00 less Comp_MinAnt, 100 minutes";
    EXPECT_EQ(valor(QStringLiteral("SELECT ID_Proprietario FROM Compromissos WHERE ID_Compromisso = %1").arg(id))
                  .toInt(),
              eu());
    EXPECT_EQ(valor(QStringLiteral("SELECT Lembrete FROM Compromissos WHERE ID_Compromisso = %1").arg(id)).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Comp_Ad WHERE ID_Compromisso = %1").arg(id)).toInt(), 1)
        << "an expense row, empty";
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Comp_Obs WHERE ID_Compromisso = %1").arg(id)).toInt(), 1)
        << "a text row, empty";
    EXPECT_FALSE(dm.CdsCompromissos->Active()) << "the opener closes the appointments";
}

TEST_F(Agenda, StoredAppointmentsListsCannotGoBack)
{
    compromisso(41, eu(), "Em andamento", "", "", 1);
    sql(QStringLiteral("UPDATE Compromissos SET Concluido = 40 WHERE ID_Compromisso = 41"));
    const int id = abre(
        41,
        [&](TFrmCompromissos& f) {
            EXPECT_EQ(f.StatusLista().itens, (QStringList{"Em Andamento", "Aguardando", "Concluído"}));
            EXPECT_EQ(f.CmbStatus->currentText(), "Em Andamento");
            EXPECT_EQ(f.PercentualLista().itens, (QStringList{"40%", "60%", "80%", "100%"}));
            EXPECT_TRUE(f.CmbConcluido->isEnabled());
            f.CmbConcluidoChange(1);
            f.CmbStatusChange(1);
            f.BtnOk->click();
        },
        log);
    ASSERT_EQ(id, 41) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(valor("SELECT Concluido FROM Compromissos WHERE ID_Compromisso = 41").toDouble(), 60);
    EXPECT_EQ(valor("SELECT Status FROM Compromissos WHERE ID_Compromisso = 41").toInt(), 2);
}

TEST_F(Agenda, ConcludingAsksAndAConcludedAppointmentIsReadOnly)
{
    compromisso(51, eu(), "A concluir", "2030-06-14", "08:00", 1);
    const QDate hojeServidor = valor("SELECT CURRENT_DATE").toDate();
    abre(
        51,
        [&](TFrmCompromissos& f) {
            f.CmbStatusChange(f.StatusLista().indice(kStatusConcluido));
            EXPECT_EQ(campo(f, "Dta_Conclusao")->AsDate(), hojeServidor) << "the window's server date";
            EXPECT_FALSE(campo(f, "Hora_Conclusao")->IsNull());
            EXPECT_TRUE(f.LbObrigConclusao->isVisibleTo(&f));
            log.answer(mbNo);
            f.BtnOk->click();
            EXPECT_TRUE(f.isVisible()) << "No leaves the form open";
        },
        log);
    EXPECT_EQ(valor("SELECT Status FROM Compromissos WHERE ID_Compromisso = 51").toInt(), 1);

    const int id = abre(
        51,
        [&](TFrmCompromissos& f) {
            f.CmbStatusChange(f.StatusLista().indice(kStatusConcluido));
            log.answer(mbYes);
            f.BtnOk->click();
        },
        log);
    ASSERT_EQ(id, 51) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(valor("SELECT Status FROM Compromissos WHERE ID_Compromisso = 51").toInt(), 3);
    EXPECT_EQ(valor("SELECT Concluido FROM Compromissos WHERE ID_Compromisso = 51").toDouble(), 100);

    abre(
        51,
        [&](TFrmCompromissos& f) {
            EXPECT_FALSE(f.DBEdAssunto->isEnabled());
            EXPECT_FALSE(f.CmbStatus->isEnabled());
            EXPECT_FALSE(f.ChkLembrete->isEnabled());
            EXPECT_FALSE(f.DBMemoCompromisso->isEnabled());
        },
        log);
}

TEST_F(Agenda, InternalAndReminderSwitchedOffEmptyTheirColumns)
{
    compromisso(61, eu(), "Com pessoa", "2030-06-14", "08:00");
    sql(QStringLiteral("UPDATE Compromissos SET Interno = 1, ID_Pessoa = %1, ID_Contato = %1 WHERE ID_Compromisso = 61")
            .arg(kOutro));
    const int id = abre(
        61,
        [&](TFrmCompromissos& f) {
            EXPECT_EQ(f.EdNome_Pessoa->text(), "Outro Usuário");
            EXPECT_TRUE(f.DBEdID_Pessoa->isEnabled() && !f.DBEdID_Pessoa->isReadOnly());
            f.ChkInterno->click();
            EXPECT_TRUE(f.DBEdID_Pessoa->isReadOnly()) << "an internal appointment concerns no person";
            f.ChkLembrete->click();
            f.BtnOk->click();
        },
        log);
    ASSERT_EQ(id, 61) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(valor("SELECT count(*) FROM Compromissos WHERE ID_Compromisso = 61 AND ID_Pessoa IS NULL"
                    " AND ID_Contato IS NULL AND Dta_Lembrete IS NULL AND Hora_Lembrete IS NULL AND Lembrete = 1")
                  .toInt(),
              1);
}

TEST_F(Agenda, TypedPersonIsLookedUpAndOffersItsContacts)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente) VALUES (900080, 'Cliente do Teste', 1),"
                       " (900081, 'Maria D''Ávila', 0) ON CONFLICT (ID_Pessoa) DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Pess_Contatos (ID_Pessoa, ID_Contato, Nome_Contato) VALUES (900080, 900081,"
                       " 'Maria') ON CONFLICT DO NOTHING"));
    QStringList contatos;
    QString nome;
    abre(
        -1,
        [&](TFrmCompromissos& f) {
            campo(f, "ID_Pessoa")->SetAsInteger(999999);
            log.clear();
            Guard([&] { f.DBEdID_PessoaExit(); });
            EXPECT_EQ(log.texts(), QStringList{"Código não encontrado. Favor digitar novamente!"});

            campo(f, "ID_Pessoa")->SetAsInteger(900080);
            Guard([&] { f.DBEdID_PessoaExit(); });
            nome = f.EdNome_Pessoa->text();
            EXPECT_TRUE(campo(f, "ID_Contato")->IsNull());
            Q_EMIT f.CmbContato->dropDown();
            for (int i = 0; i < f.CmbContato->count(); ++i)
                contatos << f.CmbContato->itemText(i);
        },
        log);
    EXPECT_EQ(nome, "Cliente do Teste");
    EXPECT_TRUE(contatos.contains(QStringLiteral("Maria D'Ávila"))) << contatos.join(u',').toStdString();
}

TEST_F(Agenda, PersonSearchChoosesThePersonOfTheAppointment)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente) VALUES (900082, 'Conceição Pesquisada', 1)"
                       " ON CONFLICT (ID_Pessoa) DO NOTHING"));
    QString nome, id;
    int achados = -1;
    ModalScope modal([&](QDialog* d) -> int {
        if (auto* p = dynamic_cast<TFrmPesquisa*>(d)) {
            p->EdTextoPesquisa->setText(QStringLiteral("conceicao pesq"));
            p->BtnPesquisa->click();
            achados = p->DsPesquisa->DataSet()->RecordCount();
            p->BtnOk->click();
            return p->result();
        }
        if (auto* f = dynamic_cast<TFrmCompromissos*>(d)) {
            f->LbPesquisar->linkActivated(QStringLiteral("#"));
            nome = f->EdNome_Pessoa->text();
            id = campo(*f, "ID_Pessoa")->AsString();
            log.answer(mbYes);
            f->BtnCancelar->click();
            return f->result();
        }
        return int(mrCancel);
    });
    int gravado = 0;
    Guard([&] { fAbreCompromisso(-1, gravado); });
    EXPECT_EQ(achados, 1) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(nome, "Conceição Pesquisada");
    EXPECT_EQ(id, "900082");
}

TEST_F(Agenda, MissingStartIsReportedAndNothingIsStored)
{
    abre(
        -1,
        [&](TFrmCompromissos& f) {
            campo(f, "Assunto")->SetAsString(QStringLiteral("Sem início"));
            log.clear();
            f.BtnOk->click();
            EXPECT_TRUE(f.isVisible());
        },
        log);
    const QString mensagem = log.texts().join(u'\n');
    EXPECT_TRUE(mensagem.contains(QStringLiteral("- Data de Início"))) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("- Hora Início"))) << mensagem.toStdString();
    EXPECT_EQ(valor("SELECT count(*) FROM Compromissos").toInt(), 0);
}

TEST_F(Agenda, DispatcherEntryOpensANewAppointment)
{
    pRegistraCompromissos();
    bool visto = false;
    ModalScope modal([&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCompromissos*>(d);
        if (!f)
            return int(mrCancel);
        visto = true;
        EXPECT_FALSE(f->Gravado());
        EXPECT_EQ(campo(*f, "ID_Proprietario")->AsInteger(), eu());
        log.answer(mbYes);
        f->BtnCancelar->click();
        return f->result();
    });
    Guard([] { pManutencaoModulo(205, acIncluir); });
    EXPECT_TRUE(visto);
    EXPECT_FALSE(dm.CdsCompromissos->Active());
}

TEST_F(Agenda, EnterRunsTheEditsExitCheckAndDeleteEmptiesTypeAndContactButNotTheOwner)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente) VALUES (900080, 'Cliente do Teste', 1),"
                       " (900081, 'Maria D''Ávila', 0) ON CONFLICT (ID_Pessoa) DO NOTHING"));
    abre(
        -1,
        [&](TFrmCompromissos& f) {
            auto tecla = [](QWidget* w, int k) {
                QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
                QCoreApplication::sendEvent(w, &e);
            };
            for (QChar c : QStringLiteral("900080")) {
                QKeyEvent k(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
                QCoreApplication::sendEvent(f.DBEdID_Pessoa, &k);
            }
            tecla(f.DBEdID_Pessoa, Qt::Key_Return);
            EXPECT_EQ(campo(f, "ID_Pessoa")->AsInteger(), 900080);
            EXPECT_EQ(f.EdNome_Pessoa->text(), QStringLiteral("Cliente do Teste"));
            // Enter stays in the window: it never presses "Confirmar".
            campo(f, "Assunto")->SetAsString(QStringLiteral("Retorno"));
            tecla(f.DBEdAssunto, Qt::Key_Return);
            EXPECT_TRUE(f.isVisible());
            EXPECT_NE(f.result(), int(mrOk));

            campo(f, "ID_TipoCompromisso")->SetAsInteger(1);
            campo(f, "ID_Contato")->SetAsInteger(900081);
            ASSERT_FALSE(campo(f, "ID_Proprietario")->IsNull());
            tecla(f.CmbProprietario, Qt::Key_Delete);
            EXPECT_EQ(campo(f, "ID_Proprietario")->AsInteger(), eu());
            tecla(f.CmbTipoCompromisso, Qt::Key_Delete);
            EXPECT_TRUE(campo(f, "ID_TipoCompromisso")->IsNull());
            tecla(f.CmbContato, Qt::Key_Delete);
            EXPECT_TRUE(campo(f, "ID_Contato")->IsNull());
        },
        log);
}

TEST(GaugePizza, TheSliceFollowsTheValueClockwiseFromTwelve)
{
    TGaugePizza gauge;
    const struct {
        int valor, mostrado;
        const char* texto;
    } casos[] = {{0, 0, "0%"}, {40, 40, "40%"}, {100, 100, "100%"}, {130, 100, "100%"}, {-5, 0, "0%"}};
    for (const auto& c : casos) {
        gauge.setValue(c.valor);
        EXPECT_EQ(gauge.value(), c.mostrado) << c.valor;
        EXPECT_EQ(gauge.text(), QString::fromLatin1(c.texto));
        EXPECT_EQ(gauge.spanAngle(), -c.mostrado * 360 * 16 / 100);
    }
    // 40 %: the slice covers three o'clock, not nine o'clock.
    gauge.resize(60, 60);
    gauge.setValue(40);
    const QImage imagem = gauge.grab().toImage();
    const QColor fatia = gauge.palette().color(QPalette::Highlight);
    const QColor fundo = gauge.palette().color(QPalette::Base);
    EXPECT_EQ(imagem.pixelColor(50, 30).rgb(), fatia.rgb());
    EXPECT_EQ(imagem.pixelColor(10, 30).rgb(), fundo.rgb());
}

} // namespace
} // namespace vemo::test
