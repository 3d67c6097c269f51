// The batch dismissal: the form's decisions without a server, and against a
// real server the candidates, the dismissal of many employees in one
// transaction as the admission's "D" dismisses one, a batch with one
// refused employee that dismisses nobody, and an employee within a
// stability period left out unless his dismissal was authorised.

#include "../config/CadastrosTestSupport.h"

#include "employees/UDesligamentoRegras.h"
#include "platform/data/DataPacket.h"

using namespace vemo;
using namespace vemo::test;
using namespace vemo::employees;

namespace {

constexpr int kCliente = 951001;
constexpr int kOutroCliente = 951002;
constexpr int kAna = 951011;   // an occupation with a risk factor
constexpr int kBruno = 951012; // no occupation
constexpr int kCarla = 951013;
constexpr int kDavi = 951014;  // on leave
constexpr int kEva = 951015;   // dismissed already
constexpr int kFabio = 951016; // the other client's
constexpr int kNormal = 951020; // a user without the edit right of the employees' module
const char* const kFaixa = "BETWEEN 951000 AND 951999";
const QDate kAdmitido(2024, 2, 1);

QString ddmm(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// --- Without a server --------------------------------------------------------------------------------------

TEST(DesligamentoRegras, TheCounterThePhasesAndTheDates)
{
    EXPECT_EQ(fTotalFuncionarios(0), QStringLiteral("Total de Funcionários: 0000000"));
    EXPECT_EQ(fTotalFuncionarios(12), QStringLiteral("Total de Funcionários: 0000012"));
    EXPECT_EQ(fTotalFuncionarios(1234567), QStringLiteral("Total de Funcionários: 1234567"));

    const QDate hoje(2026, 12, 15);
    const struct {
        QDate data;
        bool permitida;
    } datas[] = {{hoje, true}, {hoje.addDays(-400), true}, {hoje.addDays(1), false}, {QDate(), false}};
    for (const auto& d : datas)
        EXPECT_EQ(fDataDesligamentoPermitida(d.data, hoje), d.permitida) << d.data.toString().toStdString();

    const struct {
        bool segunda;
        int selecionados;
        bool lista, links, dataComum, desligar;
        const char* rotulo;
    } fases[] = {
        {false, 0, true, true, false, false, "Ir para Próxima Fase »"},
        {false, 5, true, true, false, false, "Ir para Próxima Fase »"},
        {true, 0, false, false, true, false, "« Volta para Fase Anterior"},
        {true, 3, false, false, true, true, "« Volta para Fase Anterior"},
    };
    for (const auto& c : fases) {
        const FaseDesligamento f = fFaseDesligamento(c.segunda, c.selecionados);
        SCOPED_TRACE(c.rotulo);
        EXPECT_EQ(f.listaVisivel, c.lista);
        EXPECT_EQ(f.selecionadosVisivel, !c.lista);
        EXPECT_EQ(f.linksSelecao, c.links);
        EXPECT_EQ(f.dataComum, c.dataComum);
        EXPECT_EQ(f.desligarHabilitado, c.desligar);
        EXPECT_EQ(f.rotuloFase, QString::fromUtf8(c.rotulo));
    }

    // Rows without a date of their own go with an empty date.
    const DataPacket lote = fLoteDesligamento({{7, QDate()}, {9, QDate(2026, 1, 5)}});
    ASSERT_EQ(lote.fields.size(), 2);
    EXPECT_EQ(lote.fields[0].name, QStringLiteral("ID_Funcionario"));
    EXPECT_EQ(lote.fields[1].type, FieldType::Date);
    ASSERT_EQ(lote.rows.size(), 2u);
    EXPECT_TRUE(lote.rows[0][1].isNull());
    EXPECT_EQ(lote.rows[1], (Row{9, QDate(2026, 1, 5)}));
}

// --- Against a server --------------------------------------------------------------------------------------

class Desligamento : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Cliente Desligamento', 1, 0),"
                           " (%2, 'Outro Cliente Desligamento', 1, 0)")
                .arg(kCliente)
                .arg(kOutroCliente));
        const struct {
            int id;
            const char* nome;
            int cliente;
            int afastado;
            int status; // of the admission
        } funcionarios[] = {
            {kAna, "Ana Desligada", kCliente, 1, 0},   {kBruno, "Bruno Desligado", kCliente, 1, 0},
            {kCarla, "Carla Desligada", kCliente, 1, 0}, {kDavi, "Davi Afastado", kCliente, 0, 0},
            {kEva, "Eva Demitida", kCliente, 1, 1},     {kFabio, "Fábio de Outro", kOutroCliente, 1, 0},
        };
        for (const auto& f : funcionarios) {
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status) VALUES (%1, '%2', 1, 0)")
                    .arg(f.id)
                    .arg(QString::fromUtf8(f.nome)));
            sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, CPF, Afastado,"
                               " ID_Admissao, Status) VALUES (%1, %2, '%3', '52998224725', %4, %2, 0)")
                    .arg(f.cliente)
                    .arg(f.id)
                    .arg(QString::fromUtf8(f.nome))
                    .arg(f.afastado));
            sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Cliente, ID_Funcionario, ID_Admissao, Dta_Admissao, Status,"
                               " Dta_Demissao, Matricula) VALUES (%1, %2, %2, DATE '%3', %4, %5, 'M-%2')")
                    .arg(f.cliente)
                    .arg(f.id)
                    .arg(kAdmitido.toString(Qt::ISODate))
                    .arg(f.status)
                    .arg(f.status == 1 ? QStringLiteral("DATE '2024-06-01'") : QStringLiteral("NULL")));
        }
        // Ana's occupation at the head office, with an open risk factor.
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, codAmb, Status)"
                           " VALUES (951030, %1, 2, 'Expedição', 'EXP', 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo) VALUES (951031, %1,"
                           " 'Conferente', 'C1')")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, Dta_Inicio,"
                           " Status) VALUES (%1, 951040, 0, 951030, 951031, DATE '2024-03-01', 0)")
                .arg(kAna));
        sql(QStringLiteral("UPDATE Cli_Funcionarios SET ID_Ocupacao = 951040 WHERE ID_Funcionario = %1").arg(kAna));
        sql(QStringLiteral("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco) VALUES (9510, 'Físico desligamento', 1)"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao) VALUES (9510, 9510, 'Ruído desligamento')"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Func_LotaRiscos (ID_Ocupacao, ID_OcupRisco, ID_Risco, ID_Agente, Dta_Inicio)"
                           " VALUES (951040, 951041, 9510, 9510, DATE '2024-03-01')"));
    }

    void TearDown() override
    {
        limpa();
        CadastrosServidor::TearDown();
    }

    static void limpa()
    {
        for (const char* t : {"Usu_PerfModulos", "Usu_PerfMenus", "Usu_Empresas", "Usu_Senhas", "Usu_Ad", "Usu_Cfg"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Usuario ").arg(QLatin1String(t)) + QLatin1String(kFaixa));
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente ") + QLatin1String(kFaixa));
        sql(QStringLiteral("DELETE FROM Func_LotaRiscos WHERE ID_Ocupacao ") + QLatin1String(kFaixa));
        sql(QStringLiteral("DELETE FROM Func_Estabilidade WHERE ID_Admissao ") + QLatin1String(kFaixa));
        sql(QStringLiteral("UPDATE Cli_Funcionarios SET ID_Admissao = NULL, ID_Ocupacao = NULL WHERE ID_Cliente ")
            + QLatin1String(kFaixa));
        sql(QStringLiteral("UPDATE Func_Admissoes SET ID_Ocupacao = NULL WHERE ID_Cliente ") + QLatin1String(kFaixa));
        sql(QStringLiteral("DELETE FROM Func_Lotacoes WHERE ID_Ocupacao ") + QLatin1String(kFaixa));
        sql(QStringLiteral("DELETE FROM Func_Admissoes WHERE ID_Cliente ") + QLatin1String(kFaixa));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente ") + QLatin1String(kFaixa));
        for (const char* t : {"Cli_Cargos", "Cli_Lotacoes"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Cliente ").arg(QLatin1String(t)) + QLatin1String(kFaixa));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa ") + QLatin1String(kFaixa));
    }

    // The batch sent as the form sends it; the server's refusal, empty when
    // it dismissed them.
    QString desliga(const QList<FuncionarioLote>& lote, const QDate& comum, int cliente = kCliente)
    {
        try {
            const bool ok = TDMFuncionariosClient(dm.SQLConn)
                                .fFunc_Desligamento(1, cliente, 0, comum.isValid() ? ddmm(comum) : QString(), 0,
                                                    remote::WirePacket::of(fLoteDesligamento(lote)));
            EXPECT_TRUE(ok);
            return QString();
        } catch (const Exception& e) {
            return e.message();
        }
    }

    static QString admissao(int id)
    {
        return valorSql(QStringLiteral("SELECT concat_ws('|', Status, Dta_Demissao) FROM Func_Admissoes"
                                       " WHERE ID_Admissao = %1")
                            .arg(id))
            .toString();
    }
};

TEST_F(Desligamento, TheCandidatesHaveAnOpenAdmissionAreNotOnLeaveAndNotInAnOpenAttendance)
{
    // Carla is being attended at the client; Bruno's attendance is concluded.
    sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Cliente, ID_Funcionario, Tipo_Exame, Status) VALUES"
                       " (951060, %1, %2, 3, 0), (951061, %1, %3, 3, 1)")
            .arg(kCliente)
            .arg(kCarla)
            .arg(kBruno));
    const DataPacket p = TDMFuncionariosClient(dm.SQLConn).fCandidatos_Desligamento(kCliente).decode();
    const int nome = p.fieldIndex(QStringLiteral("Nome_Funcionario"));
    const int ambiente = p.fieldIndex(QStringLiteral("Dsc_Amb"));
    const int cargo = p.fieldIndex(QStringLiteral("Dsc_Cargo"));
    ASSERT_GE(nome, 0);
    QStringList linhas;
    for (const Row& r : p.rows)
        linhas << QStringList{r[nome].toString(), r[ambiente].toString(), r[cargo].toString()}.join(u'|');
    // Davi is on leave, Eva dismissed, Fábio another client's, Carla in an open
    // attendance; Bruno has no occupation.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("Ana Desligada|Expedição|Conferente"),
                                   QStringLiteral("Bruno Desligado||")}));
    // Sent all the same, Carla's open attendance refuses the batch.
    const QString erro = desliga({{kAna, QDate()}, {kCarla, QDate()}}, QDate::currentDate());
    EXPECT_TRUE(erro.contains(QStringLiteral("Carla Desligada (ID 951013) tem um atendimento em aberto"))) << erro.toStdString();
    EXPECT_EQ(admissao(kAna), QStringLiteral("0"));
}

TEST_F(Desligamento, ABatchDismissesEachAdmissionAsTheDismissalOfOneDoes)
{
    const QDate hoje = QDate::currentDate();
    const QDate propria = hoje.addDays(-3);
    ASSERT_EQ(desliga({{kAna, QDate()}, {kBruno, propria}, {kCarla, QDate()}}, hoje), QString());
    EXPECT_EQ(admissao(kAna), QStringLiteral("1|%1").arg(hoje.toString(Qt::ISODate)));
    EXPECT_EQ(admissao(kBruno), QStringLiteral("1|%1").arg(propria.toString(Qt::ISODate))) << "its own date";
    EXPECT_EQ(admissao(kCarla), QStringLiteral("1|%1").arg(hoje.toString(Qt::ISODate)));
    // Ana's occupation and its risk factor end on the date; her link shows no occupation.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Status, Dta_Final) FROM Func_Lotacoes WHERE ID_Ocupacao = 951040"))
                  .toString(),
              QStringLiteral("1|%1").arg(hoje.toString(Qt::ISODate)));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Dta_Final FROM Func_LotaRiscos WHERE ID_OcupRisco = 951041")).toDate(), hoje);
    EXPECT_TRUE(valorSql(QStringLiteral("SELECT ID_Ocupacao FROM Cli_Funcionarios WHERE ID_Funcionario = %1").arg(kAna))
                    .isNull());
    EXPECT_EQ(admissao(kDavi), QStringLiteral("0")) << "not in the batch";
}

TEST_F(Desligamento, ABatchWithOneRefusedEmployeeDismissesNobody)
{
    const QDate hoje = QDate::currentDate();
    const struct {
        const char* nome;
        QList<FuncionarioLote> lote;
        QDate comum;
        const char* motivo;
    } casos[] = {
        {"a date after today", {{kAna, QDate()}, {kBruno, hoje.addDays(1)}}, hoje,
         "Bruno Desligado (ID 951012): a data de demissão"},
        {"a date before the admission", {{kAna, QDate()}, {kCarla, kAdmitido.addDays(-1)}}, hoje,
         "Carla Desligada (ID 951013): a data de demissão não pode ser menor que a data de admissão"},
        {"an open occupation starting after the date", {{kBruno, QDate()}, {kAna, QDate(2024, 2, 20)}}, hoje,
         "Ana Desligada (ID 951011): a ocupação 951040, em aberto, começa depois"},
        {"another client's employee", {{kAna, QDate()}, {kFabio, QDate()}}, hoje,
         "o funcionário ID 951016 não é funcionário do cliente 951001"},
        {"an employee on leave", {{kAna, QDate()}, {kDavi, QDate()}}, hoje,
         "Davi Afastado (ID 951014) encontra-se afastado"},
        {"no open admission", {{kAna, QDate()}, {kEva, QDate()}}, hoje,
         "Eva Demitida (ID 951015) não tem admissão em aberto"},
        {"no date at all", {{kAna, QDate()}}, QDate(), "não tem data de desligamento"},
        {"the same employee twice", {{kAna, QDate()}, {kAna, hoje}}, hoje, "aparece mais de uma vez"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString erro = desliga(c.lote, c.comum);
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motivo))) << erro.toStdString();
        EXPECT_TRUE(erro.contains(QStringLiteral("Nenhum funcionário foi desligado"))) << erro.toStdString();
        for (int id : {kAna, kBruno, kCarla})
            EXPECT_EQ(admissao(id), QStringLiteral("0")) << id;
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Func_Lotacoes WHERE ID_Ocupacao = 951040")).toInt(), 0);
    }
    EXPECT_TRUE(desliga({}, hoje).contains(QStringLiteral("Nenhum funcionário foi informado")));
}

// An employee within a stability period (a CIPA member) is dismissed only
// with another user's authorisation, as his dismissal exam: the candidates
// mark him, the form leaves him out and names him, and a batch that still
// sends him dismisses nobody.
TEST_F(Desligamento, AnEmployeeWithinAStabilityPeriodIsLeftOutUnlessAuthorised)
{
    sql(QStringLiteral("INSERT INTO Func_Estabilidade (ID_Admissao, ID_Estabilidade, ID_TipoEstabilidade, Dta_Inicio,"
                       " Dta_Final, MembroCIPA, Status, AutDemissional) VALUES (%1, 951070, 2, DATE '2024-03-01',"
                       " CURRENT_DATE + 200, 2, 0, 1), (%2, 951071, 1, DATE '2024-03-01', DATE '2024-05-01', 0, 1, 1)")
            .arg(kBruno)
            .arg(kAna));
    DataPacket p = TDMFuncionariosClient(dm.SQLConn).fCandidatos_Desligamento(kCliente).decode();
    EXPECT_EQ(p.rows.size(), 3u);
    EXPECT_EQ(fRetiraEmEstabilidade(p), QStringList{QStringLiteral("Bruno Desligado")})
        << "Ana's period is finished";
    QStringList ficam;
    for (const Row& r : p.rows)
        ficam << r.value(p.fieldIndex(QStringLiteral("Nome_Funcionario"))).toString();
    EXPECT_EQ(ficam, (QStringList{QStringLiteral("Ana Desligada"), QStringLiteral("Carla Desligada")}));
    EXPECT_TRUE(fMsgEmEstabilidade({QStringLiteral("Bruno Desligado")}).endsWith(QStringLiteral("\n\n- Bruno Desligado")));

    const QString erro = desliga({{kAna, QDate()}, {kBruno, QDate()}}, QDate::currentDate());
    EXPECT_TRUE(erro.contains(QStringLiteral("Bruno Desligado (ID 951012) está dentro de um período de estabilidade")))
        << erro.toStdString();
    EXPECT_TRUE(erro.contains(QStringLiteral("Nenhum funcionário foi desligado")));
    EXPECT_EQ(admissao(kAna), QStringLiteral("0"));
    EXPECT_EQ(admissao(kBruno), QStringLiteral("0"));

    // Authorised by another user: listed and dismissed as the others.
    sql(QStringLiteral("UPDATE Func_Estabilidade SET AutDemissional = 0, ID_Usu_Aut = 1 WHERE ID_Estabilidade = 951070"));
    p = TDMFuncionariosClient(dm.SQLConn).fCandidatos_Desligamento(kCliente).decode();
    EXPECT_TRUE(fRetiraEmEstabilidade(p).isEmpty());
    EXPECT_EQ(desliga({{kAna, QDate()}, {kBruno, QDate()}}, QDate::currentDate()), QString());
    EXPECT_EQ(admissao(kBruno), QStringLiteral("1|%1").arg(QDate::currentDate().toString(Qt::ISODate)));
}

TEST_F(Desligamento, ADismissalNeedsTheEditRightOfTheEmployeesModule)
{
    entraComoUsuario(kNormal, QStringLiteral("Usuária Consulta"), 2, QStringLiteral("consulta95"),
                     QStringLiteral("c0nsulta"), [] {
                         // The employees' module: view, not edit (0 grants, 1 denies).
                         sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0)")
                                 .arg(kNormal));
                         sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar,"
                                            " Alterar, Incluir, Excluir) VALUES (%1, 1, 160, 0, 0, 1, 1, 1)")
                                 .arg(kNormal));
                     });
    EXPECT_EQ(TDMFuncionariosClient(dm.SQLConn).fCandidatos_Desligamento(kCliente).decode().rows.size(), 3u)
        << "the view right lists them";
    const QString erro = desliga({{kAna, QDate()}}, QDate::currentDate());
    EXPECT_TRUE(erro.contains(QStringLiteral("permissão"))) << erro.toStdString();
    EXPECT_EQ(admissao(kAna), QStringLiteral("0"));
}

} // namespace
