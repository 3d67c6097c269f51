// The appointment book against a real server: the slot, the caps, the
// employee's one booking a day, the doctor's time at every unit, the unit's
// block and the doctor's ranges held by the server (also for two
// workstations at once), the rescheduling command in the booking's own
// transaction, and a client company's user who reads other companies'
// bookings masked and books only his own employees.

#include "../config/CadastrosTestSupport.h"

#include "server/agendamento/Agendamento.h"
#include "server/core/UserRights.h"

#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <chrono>
#include <thread>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kUnidade = 1;         // the logged company's own clinic
constexpr int kMedico = 972001;
constexpr int kCliente = 972002;
constexpr int kOutroCliente = 972003;
constexpr int kFuncionario = 972004;
constexpr int kFuncionario2 = 972005;
constexpr int kFuncionarioOutro = 972006;
constexpr int kUsuarioCliente = 972007;
constexpr int kFuncionario3 = 972008;
constexpr int kFuncionario4 = 972009;
constexpr int kUnidade2 = 972010; // another own clinic where the doctor attends
const QDate kDia(2027, 3, 1); // a Monday (Dia_Semana 2)

const QString kOcupado = QStringLiteral("INIHorário já ocupado. Escolha outro horário na grade.FIM");
const QString kIndisponivel = QStringLiteral("INIHorário indisponível. Escolha outro horário na grade.FIM");

QString duplicado(int id)
{
    return QStringLiteral("INIJá existe um agendamento para este funcionário nesta mesma data e empresa."
                          " Agendamento nº: %1FIM")
        .arg(id);
}

// The statement of a workstation that holds one of the agenda's day locks.
QString trava(const char* quem, int id)
{
    return QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('Agendamento_%1;%2'), %3)")
        .arg(QLatin1String(quem), kDia.toString(Qt::ISODate))
        .arg(id);
}

QString manha(int n)
{
    return QStringLiteral("INIO número máximo de atendimentos (%1) no período da manhã foi excedido.FIM").arg(n);
}

class AgendamentoServidor : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        static bool feito = false;
        if (!std::exchange(feito, true)) {
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Status) VALUES (%1, 'Dra. Helena Prado', 0)")
                    .arg(kMedico));
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente) VALUES (%1, 'Metalúrgica Alfa', 1),"
                               " (%2, 'Química Beta', 1)")
                    .arg(kCliente)
                    .arg(kOutroCliente));
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario) VALUES (%1, 'Ana Souza', 1),"
                               " (%2, 'Bruno Lima', 1), (%3, 'Carlos Beta', 1), (%4, 'Dora Reis', 1),"
                               " (%5, 'Enzo Matos', 1)")
                    .arg(kFuncionario)
                    .arg(kFuncionario2)
                    .arg(kFuncionarioOutro)
                    .arg(kFuncionario3)
                    .arg(kFuncionario4));
            sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario) VALUES"
                               " (%1, %2, 11), (%1, %3, 12), (%4, %5, 21), (%1, %6, 13), (%1, %7, 14)")
                    .arg(kCliente)
                    .arg(kFuncionario)
                    .arg(kFuncionario2)
                    .arg(kOutroCliente)
                    .arg(kFuncionarioOutro)
                    .arg(kFuncionario3)
                    .arg(kFuncionario4));
            sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente) VALUES (%1), (%2)").arg(kCliente).arg(kOutroCliente));
        }
        horario(2, 2, 0);
        sql(QStringLiteral("UPDATE Cli_AD SET Atend_Max_Dia = NULL"));
        sql(QStringLiteral("DELETE FROM Agendamento WHERE ID_Medico = %1").arg(kMedico));
        sql(QStringLiteral("DELETE FROM Agendamento_Ad WHERE ID_Agendamento BETWEEN 97200 AND 97299"));
        sql(QStringLiteral("DELETE FROM Agendamento_Cfg WHERE ID_UnidAtend IN (%1, %2)").arg(kUnidade).arg(kUnidade2));
        m_unidade = kUnidade;
        m_minutos = 15;
        m_tipo = 0;
    }

    int m_unidade = kUnidade; // where agenda() books
    int m_minutos = 15;       // the length agenda() books
    int m_tipo = 0;           // the kind agenda() books: 0 a consult, 1 reserved, 2 blocked

    // The doctor's Monday: 08:00-17:00, break 12:00-13:00, 15-minute slots.
    void horario(int iMaxManha, int iMaxTarde, int iEncaixes)
    {
        sql(QStringLiteral("DELETE FROM Usu_MedHorario WHERE ID_Usuario = %1").arg(kMedico));
        sql(QStringLiteral("INSERT INTO Usu_MedHorario (ID_Usuario, ID_Empresa, Dia_Semana, Atende, Atend_Hora_Ini,"
                           " Atend_Inter_Ini, Atend_Inter_Fin, Atend_Hora_Fin, Atend_Intervalo, Atend_Max_Manha,"
                           " Atend_Max_Tarde, Encaixes) VALUES (%1, %2, 2, 0, 800, 1200, 1300, 1700, 15, %3, %4, %5)")
                .arg(kMedico)
                .arg(kUnidade)
                .arg(iMaxManha)
                .arg(iMaxTarde)
                .arg(iEncaixes));
    }

    void abre(ClientDataSet& ds, const QString& provedor = QStringLiteral("DspAgendamento"))
    {
        if (provedor == QLatin1String("DspAgendamentoG"))
            abreProvedor(ds, dm.DMAgendamento, provedor, {kUnidade, kDia});
        else
            abreProvedor(ds, dm.DMAgendamento, provedor, {kUnidade, kMedico, kDia});
    }

    // Books through the provider; the server's refusal, empty when kept.
    QString agenda(int id, const QTime& hora, int cliente = kCliente, int funcionario = kFuncionario, int encaixe = 1,
                   const QString& comando = QString(), int status = 0)
    {
        ClientDataSet ds;
        abre(ds);
        ds.Append();
        const QVariantMap valores = {{"ID_Agendamento", id},
                                     {"ID_UnidAtend", m_unidade},
                                     {"ID_Medico", kMedico},
                                     {"ID_Cliente", cliente},
                                     {"ID_Funcionario", funcionario},
                                     {"Dta_Agendamento", kDia},
                                     {"Hora_IniAgendamento", hora},
                                     {"Hora_FinAgendamento", hora.addSecs(m_minutos * 60)},
                                     {"Tipo_Exame", 3},
                                     {"Encaixe", encaixe},
                                     {"Tipo_UnidAtend", 0},
                                     {"Tipo_Agendamento", m_tipo},
                                     {"Status", status}};
        for (auto it = valores.begin(); it != valores.end(); ++it)
            ds.FieldByName(it.key())->SetValue(it.value());
        ds.Post();
        return aplicaComComando({&ds}, comando);
    }

    // The booking of another workstation as its apply writes it.
    static QString insere(int id, const char* hora, int funcionario, int unidade = kUnidade)
    {
        return QStringLiteral("INSERT INTO Agendamento (ID_Agendamento, ID_UnidAtend, ID_Medico, ID_Cliente,"
                              " ID_Funcionario, Dta_Agendamento, Hora_IniAgendamento, Hora_FinAgendamento, Encaixe,"
                              " Status) VALUES (%1, %2, %3, %4, %5, '%6', '%7', '%7'::time + INTERVAL '15 minutes', 1, 0)")
            .arg(id)
            .arg(unidade)
            .arg(kMedico)
            .arg(kCliente)
            .arg(funcionario)
            .arg(kDia.toString(Qt::ISODate))
            .arg(QLatin1String(hora));
    }

    // Another workstation's apply under way: it holds the day locks and has
    // written its rows (the statements), and while it waits before its
    // commit the second workstation's apply runs. The second's refusal.
    static QString comPrimeiraEstacao(const QStringList& comandos, const std::function<QString()>& segunda)
    {
        const QSqlDatabase principal = vemo::testing::TestServer::shared().database();
        std::atomic<bool> gravando{false};
        std::thread primeira([&] {
            {
                QSqlDatabase db = QSqlDatabase::cloneDatabase(principal, QStringLiteral("estacaoAgendamento"));
                ASSERT_TRUE(db.open()) << db.lastError().text().toStdString();
                QSqlQuery q(db);
                ASSERT_TRUE(q.exec(QStringLiteral("BEGIN")));
                for (const QString& c : comandos)
                    ASSERT_TRUE(q.exec(c)) << q.lastError().text().toStdString();
                gravando = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
                ASSERT_TRUE(q.exec(QStringLiteral("COMMIT")));
            }
            QSqlDatabase::removeDatabase(QStringLiteral("estacaoAgendamento"));
        });
        while (!gravando)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const QString erro = segunda();
        primeira.join();
        return erro;
    }

    // The unit's management row of the day through its provider: a block
    // from iIni to iFim (HHMM), or of the whole day when iIni is 0. The
    // server's refusal, empty when kept.
    QString bloqueia(int iIni, int iFim)
    {
        ClientDataSet ds;
        abreProvedor(ds, dm.DMAgendamento, QStringLiteral("DspAgendamento_Cfg"), {kUnidade, kDia});
        if (ds.RecordCount() == 0) {
            ds.Append();
            ds.FieldByName(QStringLiteral("ID_UnidAtend"))->SetValue(kUnidade);
            ds.FieldByName(QStringLiteral("Dta_Agendamento"))->SetValue(kDia);
        } else {
            ds.Edit();
        }
        ds.FieldByName(QStringLiteral("Bloqueo_Horario"))->SetValue(0);
        ds.FieldByName(QStringLiteral("Bloqueo_DiaInteiro"))->SetValue(iIni == 0 ? 0 : 1);
        ds.FieldByName(QStringLiteral("Hora_IniBloqueo"))->SetValue(iIni);
        ds.FieldByName(QStringLiteral("Hora_FinBloqueo"))->SetValue(iFim);
        ds.Post();
        return aplicaComComando({&ds}, QString());
    }

    int vivos() { return linhas(QStringLiteral("Agendamento"), QStringLiteral("ID_Medico = %1 AND Status < 3").arg(kMedico)); }
};

} // namespace

TEST(ComandoRemarcacao, TheCommandIsReadStrictly)
{
    EXPECT_FALSE(server::fLeComandoRemarcacao(QString()));
    EXPECT_EQ(*server::fLeComandoRemarcacao(QStringLiteral("R41;57;Pediu a tarde;\ncom acompanhante")),
              (server::ComandoRemarcacao{41, 57, QStringLiteral("Pediu a tarde;\ncom acompanhante")}));
    EXPECT_EQ(*server::fLeComandoRemarcacao(QStringLiteral("R41;0;")), (server::ComandoRemarcacao{41, 0, QString()}));
    for (const char* errado : {"R;0;", "X41;0;", "R41;0", "R41;abc;", "I41;0;"}) {
        SCOPED_TRACE(errado);
        EXPECT_THROW(server::fLeComandoRemarcacao(QString::fromLatin1(errado)), Exception);
    }
}

TEST_F(AgendamentoServidor, TheServerHoldsTheSlotAndTheCaps)
{
    EXPECT_EQ(agenda(97201, QTime(8, 0)), QString());
    EXPECT_EQ(agenda(97202, QTime(8, 0), kCliente, kFuncionario2), kOcupado) << "the same slot";
    EXPECT_EQ(agenda(97203, QTime(8, 0), kCliente, kFuncionario2, 0), QString()) << "a fit-in shares the slot";
    EXPECT_EQ(agenda(97204, QTime(8, 15), kCliente, kFuncionario3), manha(2)) << "the morning takes two";
    EXPECT_EQ(agenda(97205, QTime(13, 0), kCliente, kFuncionario3), QString()) << "the afternoon counts apart";
    // A cancelled booking frees its place and its slot.
    sql(QStringLiteral("UPDATE Agendamento SET Status = 5 WHERE ID_Agendamento = 97201"));
    EXPECT_EQ(agenda(97206, QTime(8, 0), kCliente, kFuncionario4), QString());
    EXPECT_EQ(vivos(), 3);

    // The fit-ins of the day, of any status.
    horario(0, 0, 1);
    EXPECT_EQ(agenda(97207, QTime(9, 0), kCliente, kFuncionario, 0),
              QStringLiteral("INIO número máximo (1) de encaixes no dia foi excedido.FIM"));

    // The client's bookings of the day, at any doctor.
    sql(QStringLiteral("UPDATE Cli_AD SET Atend_Max_Dia = 3 WHERE ID_Cliente = %1").arg(kCliente));
    EXPECT_EQ(agenda(97208, QTime(10, 0)), QStringLiteral("INIO número máximo (3) de agendamentos no dia foi excedido.FIM"));
    EXPECT_EQ(agenda(97208, QTime(10, 0), kOutroCliente, kFuncionarioOutro), QString());
    EXPECT_EQ(linhas(QStringLiteral("Agendamento"), QStringLiteral("ID_Agendamento IN (97202, 97204, 97207)")), 0);
}

TEST_F(AgendamentoServidor, OfTwoWorkstationsBookingTheLastPlaceOfThePeriodTheSecondIsRefused)
{
    EXPECT_EQ(agenda(97211, QTime(8, 0)), QString());
    // The first workstation's booking of the last morning place under way:
    // it holds the doctor's day and has written its row, not committed yet.
    // The second waits for the first to commit, then finds the period full.
    const QString erro = comPrimeiraEstacao({trava("Medico", kMedico), insere(97212, "09:00", kFuncionario2)}, [&] {
        return agenda(97213, QTime(10, 0), kOutroCliente, kFuncionarioOutro);
    });
    EXPECT_EQ(erro, manha(2));
    EXPECT_EQ(vivos(), 2);
}

TEST_F(AgendamentoServidor, OfTwoWorkstationsBookingOneSlotTheSecondIsRefused)
{
    horario(0, 0, 0);
    const QString erro = comPrimeiraEstacao({trava("Medico", kMedico), insere(97221, "14:30", kFuncionario)}, [&] {
        return agenda(97222, QTime(14, 30), kOutroCliente, kFuncionarioOutro);
    });
    EXPECT_EQ(erro, kOcupado);
    EXPECT_EQ(vivos(), 1);
}

TEST_F(AgendamentoServidor, ReschedulingIsOneTransaction)
{
    EXPECT_EQ(agenda(97231, QTime(8, 0)), QString());
    // To the afternoon with a note: the new booking, the old one "Remarcou",
    // the note on the new one.
    EXPECT_EQ(agenda(97232, QTime(13, 0), kCliente, kFuncionario, 1,
                     QStringLiteral("R97231;97232;Pediu a tarde")),
              QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Agendamento WHERE ID_Agendamento = 97231")).toInt(), 3);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Obs FROM Agendamento_Ad WHERE ID_Agendamento = 97232")).toString(),
              QStringLiteral("Pediu a tarde"));

    // Without a note the command names no new id: the booking the apply
    // writes is the new one. The old booking's place is its own: a full
    // afternoon still takes it.
    horario(2, 1, 0);
    EXPECT_EQ(agenda(97233, QTime(14, 0), kCliente, kFuncionario, 1, QStringLiteral("R97232;0;")), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Agendamento WHERE ID_Agendamento = 97232")).toInt(), 3);
    EXPECT_EQ(vivos(), 1);
    horario(0, 0, 0);

    // A booking already rescheduled is not moved twice, and nothing is kept
    // of the refused apply.
    EXPECT_EQ(agenda(97234, QTime(15, 0), kCliente, kFuncionario, 1, QStringLiteral("R97232;97234;")),
              QStringLiteral("INIComando de remarcação recusado: o agendamento nº 97232 não está mais agendado nem"
                             " aguardando. Feche a agenda e abra-a novamente.FIM"));
    // Another employee's booking is not this one's rescheduling.
    EXPECT_EQ(agenda(97235, QTime(15, 0), kCliente, kFuncionario2, 1, QStringLiteral("R97233;97235;")),
              QStringLiteral("INIComando de remarcação recusado: o novo agendamento deve ser do mesmo funcionário,"
                             " empresa e unidade de atendimento.FIM"));
    EXPECT_EQ(linhas(QStringLiteral("Agendamento"), QStringLiteral("ID_Agendamento IN (97234, 97235)")), 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Agendamento WHERE ID_Agendamento = 97233")).toInt(), 0);
}

TEST_F(AgendamentoServidor, ADeleteKeepsWhatHappened)
{
    EXPECT_EQ(agenda(97241, QTime(8, 0)), QString());
    EXPECT_EQ(agenda(97242, QTime(13, 0), kCliente, kFuncionario2, 1, QString(), 2), QString());
    ClientDataSet ds;
    abre(ds);
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID_Agendamento"), 97242));
    ds.Delete();
    EXPECT_EQ(aplicaComComando({&ds}, QString()),
              QStringLiteral("ININão é possível excluir o agendamento nº 97242: ele não está mais \"Agendado\". Altere o"
                             " status para \"Cancelado\".FIM"));
    ClientDataSet ds2;
    abre(ds2);
    ASSERT_TRUE(ds2.Locate(QStringLiteral("ID_Agendamento"), 97241));
    ds2.Delete();
    EXPECT_EQ(aplicaComComando({&ds2}, QString()), QString());
    EXPECT_EQ(linhas(QStringLiteral("Agendamento"), QStringLiteral("ID_Medico = %1").arg(kMedico)), 1);
}

TEST_F(AgendamentoServidor, AClientCompanysUserReadsOtherCompaniesMaskedAndBooksOnlyHisOwn)
{
    EXPECT_EQ(agenda(97251, QTime(8, 0)), QString());
    EXPECT_EQ(agenda(97252, QTime(8, 15), kOutroCliente, kFuncionarioOutro), QString());
    sql(QStringLiteral("INSERT INTO Agendamento_Ad (ID_Agendamento, Obs) VALUES (97251, 'Nota Alfa'),"
                       " (97252, 'Nota Beta')"));
    // A client company's user logs in through the client companies'
    // application, not here: the user logs in as a normal one and becomes a
    // client company's user; the server reads him as such once his rights
    // are read again.
    entraComoUsuario(kUsuarioCliente, QStringLiteral("RH da Metalúrgica"), 2, QStringLiteral("rhalfa97"),
                     QStringLiteral("Rh#alfa97"), [] {
                         direitosModulo(kUsuarioCliente, 4, 324, {});
                         sql(QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status)"
                                            " VALUES (%1, %2, 1, 0)")
                                 .arg(kUsuarioCliente)
                                 .arg(kCliente));
                     });
    sql(QStringLiteral("UPDATE Pessoas SET Usuario = 3 WHERE ID_Pessoa = %1").arg(kUsuarioCliente));
    std::this_thread::sleep_for(std::chrono::milliseconds(server::kRightsMaxAgeSeconds * 1000 + 200));
    for (const char* provedor : {"DspAgendamento", "DspAgendamentoG"}) {
        SCOPED_TRACE(provedor);
        ClientDataSet ds;
        abre(ds, QString::fromLatin1(provedor));
        ASSERT_EQ(ds.RecordCount(), 2);
        ASSERT_TRUE(ds.Locate(QStringLiteral("ID_Agendamento"), 97251));
        EXPECT_EQ(texto(&ds, "Nome_Funcionario"), QStringLiteral("Ana Souza"));
        EXPECT_EQ(texto(&ds, "Nome_Cliente"), QStringLiteral("Metalúrgica Alfa"));
        ASSERT_TRUE(ds.Locate(QStringLiteral("ID_Agendamento"), 97252));
        for (const char* campo : {"ID_Cliente", "ID_Funcionario", "Nome_Cliente", "Nome_Funcionario", "Cod_Funcionario",
                                  "Tipo_Exame", "Nome_Estab", "Cod_Estab"}) {
            SCOPED_TRACE(campo);
            EXPECT_TRUE(ds.FieldByName(QString::fromLatin1(campo))->IsNull());
        }
        EXPECT_EQ(ds.FieldByName(QStringLiteral("Status"))->AsInteger(), 0) << "the slot still shows as taken";
        EXPECT_EQ(ds.FieldByName(QStringLiteral("Hora_IniAgendamento"))->AsTime(), QTime(8, 15));
    }
    ClientDataSet nota;
    abreProvedor(nota, dm.DMAgendamento, QStringLiteral("DspAgendamento_Ad"), {97252});
    EXPECT_EQ(nota.RecordCount(), 0) << "another company's note";
    ClientDataSet propria;
    abreProvedor(propria, dm.DMAgendamento, QStringLiteral("DspAgendamento_Ad"), {97251});
    EXPECT_EQ(propria.RecordCount(), 1);

    EXPECT_EQ(agenda(97253, QTime(13, 0), kOutroCliente, kFuncionarioOutro),
              QStringLiteral("INISó é possível agendar funcionários das empresas do seu usuário.FIM"));
    EXPECT_EQ(agenda(97254, QTime(13, 0), kCliente, kFuncionario2), QString());
    // Another company's booking cannot be changed through its masked row.
    ClientDataSet ds;
    abre(ds);
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID_Agendamento"), 97252));
    ds.Edit();
    ds.FieldByName(QStringLiteral("Status"))->SetValue(5);
    ds.Post();
    EXPECT_EQ(aplicaComComando({&ds}, QString()), kOcupado);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Agendamento WHERE ID_Agendamento = 97252")).toInt(), 0);
}

TEST_F(AgendamentoServidor, TheEmployeeHasOneBookingADay)
{
    horario(0, 0, 0);
    EXPECT_EQ(agenda(97261, QTime(8, 0)), QString());
    EXPECT_EQ(agenda(97262, QTime(13, 0)), duplicado(97261));
    // Also when the first was cancelled: a new booking finds any of the day.
    sql(QStringLiteral("UPDATE Agendamento SET Status = 5 WHERE ID_Agendamento = 97261"));
    EXPECT_EQ(agenda(97263, QTime(13, 0)), duplicado(97261));
    // Another company's employee, and the same employee another day, are not
    // the same booking.
    EXPECT_EQ(agenda(97264, QTime(13, 0), kOutroCliente, kFuncionarioOutro), QString());

    // Two workstations booking the same employee at once: the second waits
    // for the first's client day and then finds its booking.
    const QString erro = comPrimeiraEstacao({trava("Cliente", kCliente), insere(97265, "09:00", kFuncionario2)}, [&] {
        return agenda(97266, QTime(14, 0), kCliente, kFuncionario2);
    });
    EXPECT_EQ(erro, duplicado(97265));
    EXPECT_EQ(linhas(QStringLiteral("Agendamento"), QStringLiteral("ID_Funcionario = %1").arg(kFuncionario2)), 1);

    // A change of employee on a booking meets the same rule (live ones).
    ClientDataSet ds;
    abre(ds);
    ASSERT_TRUE(ds.Locate(QStringLiteral("ID_Agendamento"), 97265));
    ds.Edit();
    ds.FieldByName(QStringLiteral("ID_Funcionario"))->SetValue(kFuncionario3);
    ds.Post();
    EXPECT_EQ(aplicaComComando({&ds}, QString()), QString());
    EXPECT_EQ(agenda(97267, QTime(15, 0), kCliente, kFuncionario3), duplicado(97265));

    // A rescheduling moves the employee's booking within the day, but not
    // next to another live one of his (two written before this rule).
    sql(insere(97268, "16:00", kFuncionario4));
    sql(insere(97269, "16:30", kFuncionario4));
    EXPECT_EQ(agenda(97270, QTime(17, 0), kCliente, kFuncionario4, 1, QStringLiteral("R97268;97270;")),
              duplicado(97269));
    sql(QStringLiteral("UPDATE Agendamento SET Status = 5 WHERE ID_Agendamento = 97269"));
    EXPECT_EQ(agenda(97270, QTime(17, 0), kCliente, kFuncionario4, 1, QStringLiteral("R97268;97270;")), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Agendamento WHERE ID_Agendamento = 97268")).toInt(), 3);
}

TEST_F(AgendamentoServidor, TheDoctorsTimeIsHisAtEveryUnit)
{
    horario(0, 0, 0);
    EXPECT_EQ(agenda(97271, QTime(9, 0)), QString());
    m_unidade = kUnidade2;
    EXPECT_EQ(agenda(97272, QTime(9, 0), kCliente, kFuncionario2), kOcupado) << "the same hour at another unit";
    EXPECT_EQ(agenda(97273, QTime(9, 15), kCliente, kFuncionario2), QString()) << "the next slot is free";
    // After a change of the slot length a booking over an older one is
    // refused, also when it starts at another time; a fit-in shares it.
    m_unidade = kUnidade;
    m_minutos = 30;
    EXPECT_EQ(agenda(97274, QTime(10, 0), kCliente, kFuncionario3), QString());
    m_minutos = 15;
    EXPECT_EQ(agenda(97275, QTime(10, 15), kCliente, kFuncionario4), kOcupado);
    EXPECT_EQ(agenda(97276, QTime(10, 15), kCliente, kFuncionario4, 0), QString());
    EXPECT_EQ(agenda(97277, QTime(10, 30), kOutroCliente, kFuncionarioOutro), QString());

    // Two workstations booking the doctor at one hour at two units: the
    // second waits for the doctor's day and then finds the first's booking.
    sql(QStringLiteral("DELETE FROM Agendamento WHERE ID_Medico = %1").arg(kMedico));
    const QString erro =
        comPrimeiraEstacao({trava("Medico", kMedico), insere(97278, "11:00", kFuncionario, kUnidade2)},
                           [&] { return agenda(97279, QTime(11, 0), kCliente, kFuncionario2); });
    EXPECT_EQ(erro, kOcupado);
    EXPECT_EQ(vivos(), 1);
}

TEST_F(AgendamentoServidor, BlocksAndRangesHoldOnTheServer)
{
    horario(0, 0, 0);
    // The unit's block 10:00-11:00 takes both ends.
    EXPECT_EQ(bloqueia(1000, 1100), QString());
    EXPECT_EQ(agenda(97281, QTime(10, 0)), kIndisponivel);
    EXPECT_EQ(agenda(97281, QTime(11, 0)), kIndisponivel);
    EXPECT_EQ(agenda(97281, QTime(10, 30), kCliente, kFuncionario, 0), kIndisponivel) << "a fit-in too";
    EXPECT_EQ(agenda(97281, QTime(11, 15)), QString());
    // A block over a live booking names it and is not saved.
    EXPECT_EQ(bloqueia(1100, 1200),
              QStringLiteral("INIO bloqueio cobre agendamentos já marcados: nº 97281 às 11:15. Remarque ou cancele"
                             " esses agendamentos e bloqueie novamente.FIM"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Hora_IniBloqueo FROM Agendamento_Cfg WHERE ID_UnidAtend = %1")
                           .arg(kUnidade))
                  .toInt(),
              1000);
    sql(QStringLiteral("UPDATE Agendamento SET Status = 5 WHERE ID_Agendamento = 97281"));
    EXPECT_EQ(bloqueia(0, 0), QString()) << "a cancelled booking is no obstacle";
    EXPECT_EQ(agenda(97282, QTime(15, 0), kCliente, kFuncionario2), kIndisponivel) << "the whole day";
    sql(QStringLiteral("DELETE FROM Agendamento_Cfg WHERE ID_UnidAtend = %1").arg(kUnidade));

    // The doctor's reserved range 14:00-15:00, saved at the other unit,
    // takes the times from its start up to its end at every unit.
    m_unidade = kUnidade2;
    m_tipo = 1;
    m_minutos = 60;
    EXPECT_EQ(agenda(97283, QTime(14, 0), kCliente, kFuncionario3), QString());
    m_unidade = kUnidade;
    m_tipo = 0;
    m_minutos = 15;
    EXPECT_EQ(agenda(97284, QTime(14, 30), kCliente, kFuncionario2), kIndisponivel);
    EXPECT_EQ(agenda(97284, QTime(13, 45), kCliente, kFuncionario2), QString());
    EXPECT_EQ(agenda(97285, QTime(15, 0), kCliente, kFuncionario4), QString());
    // A blocked range over live consults names them.
    m_tipo = 2;
    m_minutos = 105;
    EXPECT_EQ(agenda(97286, QTime(13, 30), kOutroCliente, kFuncionarioOutro),
              QStringLiteral("INIO intervalo cobre agendamentos já marcados do(a) médico(a): nº 97284 às 13:45, nº 97285"
                             " às 15:00. Remarque ou cancele esses agendamentos e grave o intervalo novamente.FIM"));
    EXPECT_EQ(linhas(QStringLiteral("Agendamento"), QStringLiteral("ID_Agendamento = 97286")), 0);
}

TEST_F(AgendamentoServidor, OfABlockAndABookingSavedAtOnceTheSecondIsRefused)
{
    horario(0, 0, 0);
    // The block saved first: the booking waits for the unit's day and then
    // finds the block.
    const QString erro = comPrimeiraEstacao(
        {trava("Unidade", kUnidade),
         QStringLiteral("INSERT INTO Agendamento_Cfg (ID_UnidAtend, Dta_Agendamento, Bloqueo_Horario,"
                        " Bloqueo_DiaInteiro, Hora_IniBloqueo, Hora_FinBloqueo) VALUES (%1, '%2', 0, 0, 800, 1200)")
             .arg(kUnidade)
             .arg(kDia.toString(Qt::ISODate))},
        [&] { return agenda(97291, QTime(16, 0)); });
    EXPECT_EQ(erro, kIndisponivel);
    EXPECT_EQ(vivos(), 0);
    sql(QStringLiteral("DELETE FROM Agendamento_Cfg WHERE ID_UnidAtend = %1").arg(kUnidade));

    // The booking saved first: the block waits and then names it.
    const QString erroBloqueio = comPrimeiraEstacao(
        {trava("Cliente", kCliente), trava("Unidade", kUnidade), trava("Medico", kMedico),
         insere(97292, "16:00", kFuncionario)},
        [&] { return bloqueia(1500, 1700); });
    EXPECT_EQ(erroBloqueio, QStringLiteral("INIO bloqueio cobre agendamentos já marcados: nº 97292 às 16:00. Remarque ou"
                                           " cancele esses agendamentos e bloqueie novamente.FIM"));
    EXPECT_EQ(linhas(QStringLiteral("Agendamento_Cfg"), QStringLiteral("ID_UnidAtend = %1").arg(kUnidade)), 0);
}
