// An employee's attendances against a real server: the opening command "I"
// with its 26 values read strictly and checked against the row the apply
// stored (each mismatch refused with nothing written), the rows an opening
// writes (the medical exam, the medical record with its questionnaire, the
// physical examination's items of the kind and sex, the risk map's exams and
// risk factors), the plain complementary attendance, two workstations opening
// at once, the delete command "E" and the rights of the attendances' module.

#include "support/RecusaDireito.h"
#include "../config/CadastrosTestSupport.h"

#include "clinic/UAtendimentoRegras.h"
#include "core/UFuncoes.h"
#include "core/rules/UPeriodicidadeExames.h"
#include "platform/data/Direitos.h"
#include "server/atendimentos/ComandosAtendimento.h"

#include <QScopeGuard>
#include <QSqlDatabase>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <thread>
#include <tuple>

using namespace vemo;
using namespace vemo::test;
using namespace vemo::server;

namespace {

constexpr int kCliente = 957001;
constexpr int kOutroCliente = 957002;
constexpr int kFuncionario = 957003;  // a man
constexpr int kFuncionaria = 957004;  // a woman
constexpr int kContrato = 957005;
constexpr int kLocal = 957006;        // a work site of the client
constexpr int kAmbiente = 957007;     // an environment of that site
constexpr int kCargo = 957008;
constexpr int kMapa = 957009;         // the site's map
constexpr int kMapaOutro = 957010;    // the other client's map
constexpr int kExame = 957011;        // exams of the map (products)
constexpr int kExameFeminino = 957012;
constexpr int kExamePeriodico = 957013;
constexpr int kExameDesativado = 957014;
constexpr int kAgente = 9571;         // agents of the map's position
constexpr int kAgenteForaASO = 9572;
constexpr int kAgenteFinalizado = 9573;
constexpr int kAgenteDesativado = 9574;
constexpr int kQuestProntuario = 9571; // questionnaires
constexpr int kQuestExFisico = 9572;
constexpr int kGrupo = 9571;           // question groups
constexpr int kGrupoFeminino = 9572;
constexpr int kPerguntaAdm = 9571;     // questions
constexpr int kPerguntaPer = 9572;
constexpr int kPerguntaFeminina = 9573;
constexpr int kPerguntaInativa = 9574;
constexpr int kExameDemissional = 957015; // exams of the dismissal, not obligatory
constexpr int kExameDemObrig = 957016;    // and obligatory at dismissal
constexpr int kPrimeiro = 957100;      // attendance ids
constexpr int kHistorico = 957200;     // earlier attendances of the employee
constexpr int kAdmissao = 957301;      // the employee's admission and occupation
constexpr int kOcupacao = 957302;

int usuario()
{
    return vemo::testing::TestServer::testUserId();
}

// --- The commands' text, without a server -------------------------------------------------------------------

QString textoAbertura(const QStringList& valores)
{
    return u'I' + valores.join(u';') + u';';
}

const QStringList kValoresLidos = {"1", "2", "0", "1", "30", "0", "70", "8", "9", "10", "20", "40", "50", "60",
                                   "0", "0", "41", "42", "0", "1", "1", "1", "1", "15", "", "7"};

TEST(ComandosAtendimento, TheOpeningCommandIsReadStrictly)
{
    ComandoAbertura esperado;
    esperado.iEmpresa = 1;
    esperado.iTipoExame = 2;
    esperado.iUnidAtend = 1;
    esperado.iFuncionario = 30;
    esperado.iStatusAdmissao = 0;
    esperado.iAtendimento = 70;
    esperado.iAnamProntuario = 8;
    esperado.iFrmProntuario = 9;
    esperado.iAnamExFisico = 10;
    esperado.iCliente = 20;
    esperado.iLocal = 40;
    esperado.iContrato = 50;
    esperado.iMapRisco = 60;
    esperado.iLotacao = 41;
    esperado.iCargo = 42;
    esperado.iAtendimentoTipo = 0;
    esperado.ieSocial = 1;
    esperado.iOrdExame = 1;
    esperado.iOrigem = 1;
    esperado.iApp = 1;
    esperado.iValExCompl = 15;
    esperado.iValDemReint = -1;
    esperado.iUsuario = 7;
    EXPECT_EQ(fLeComandoAbertura(textoAbertura(kValoresLidos)), esperado);
    // Without status row, site, map, environment and position: empty values.
    QStringList vazios = kValoresLidos;
    for (int i : {5, 11, 13, 16, 17})
        vazios[i].clear();
    const std::optional<ComandoAbertura> semLugar = fLeComandoAbertura(textoAbertura(vazios));
    ASSERT_TRUE(semLugar.has_value());
    EXPECT_EQ(semLugar->iStatusAdmissao, -1);
    EXPECT_EQ(semLugar->iLocal, -1);
    EXPECT_EQ(semLugar->iMapRisco, -1);
    EXPECT_EQ(semLugar->iCargo, -1);
    EXPECT_EQ(fLeComandoAbertura(QString()), std::nullopt);
    EXPECT_EQ(fLeComandoAbertura(QStringLiteral("E70;")), std::nullopt);
    EXPECT_EQ(fLeComandoExclusao(QStringLiteral("E70;")), std::optional<int>(70));
    EXPECT_EQ(fLeComandoExclusao(textoAbertura(kValoresLidos)), std::nullopt);

    const auto com = [](int i, const char* v) {
        QStringList l = kValoresLidos;
        l[i] = QString::fromLatin1(v);
        return textoAbertura(l);
    };
    const struct {
        const char* caso;
        QString texto;
    } recusados[] = {
        {"25 values", textoAbertura(kValoresLidos.mid(0, 25))},
        {"27 values", textoAbertura(kValoresLidos + QStringList{"1"})},
        {"the last ';' missing", textoAbertura(kValoresLidos).chopped(1)},
        {"kind 8 takes no command", com(1, "8")},
        {"kind 1", com(1, "1")},
        {"without medical exam: only the periodic exam", com(2, "1")},
        {"no employee", com(4, "")},
        {"no attendance", com(6, "")},
        {"a letter in the client", com(10, "2x")},
        {"SQL in a value", com(11, "40 OR 1=1")},
        {"a blank", com(13, " 60")},
        {"no user", com(25, "")},
        {"partner kind 3", com(18, "3")},
        {"bad E", QStringLiteral("E70")},
        {"E with two values", QStringLiteral("E70;71;")},
    };
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.caso);
        try {
            if (r.texto.startsWith(u'E'))
                fLeComandoExclusao(r.texto);
            else
                fLeComandoAbertura(r.texto);
            ADD_FAILURE() << "accepted";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("recusad"))) << e.message().toStdString();
        }
    }
    QStringList periodico = kValoresLidos;
    periodico[1] = QStringLiteral("3");
    periodico[2] = QStringLiteral("1");
    EXPECT_TRUE(fLeComandoAbertura(textoAbertura(periodico))->bSemExameMedico);
}

// --- Against a server ----------------------------------------------------------------------------------------

// A new attendance as the employee record's dialog fills it, and the
// opening command of its values.
struct Abertura {
    int atendimento = kPrimeiro;
    int cliente = kCliente;
    int funcionario = kFuncionario;
    int tipo = 2;
    int atendimentoTipo = 0; // contract
    bool semExameMedico = false;
    int local = kLocal;
    int ambiente = kAmbiente;
    int cargo = kCargo;
    int mapa = kMapa;
    int questProntuario = kQuestProntuario;
    int questExFisico = kQuestExFisico;
    int usuarioLinha = usuario();
    int usuarioComando = usuario(); // the logged user
    int origem = 1; // 0 the reception, 1 the employee record
    int admissao = 0; // the occupation registered before the map (0 and 0: none)
    int ocupacao = 0;

    QVariantMap linha() const
    {
        QVariantMap l = {{"ID_Cliente", cliente},
                         {"ID_Funcionario", funcionario},
                         {"ID_Atendimento", atendimento},
                         {"ID_Empresa", 1},
                         {"ID_UnidAtend", 1},
                         {"Tipo_Exame", tipo},
                         {"ordExame", tipo == 2 ? 1 : 2},
                         {"Lota_Nova", 1},
                         {"Resultado", 0},
                         {"ID_FrmProntuario", 1},
                         {"ID_FrmExFisico", 1},
                         {"ID_FrmASO", 1},
                         {"Tipo_UnidAtend", 0},
                         {"Orig_Registro", origem},
                         {"App", 1},
                         {"Atendimento", atendimentoTipo},
                         {"Dta_IniAtend", QDateTime(QDate(2026, 3, 2), QTime(9, 30))},
                         {"eSocial", 1},
                         {"Status", 0},
                         {"ID_Usu_Cad", usuarioLinha}};
        if (local >= 0)
            l.insert(QStringLiteral("ID_Local"), local);
        if (ambiente > 0)
            l.insert(QStringLiteral("ID_Lotacao"), ambiente);
        if (cargo > 0)
            l.insert(QStringLiteral("ID_Cargo"), cargo);
        if (mapa > 0)
            l.insert(QStringLiteral("ID_MapRisco"), mapa);
        if (admissao > 0)
            l.insert(QStringLiteral("ID_Admissao"), admissao);
        if (ocupacao > 0)
            l.insert(QStringLiteral("ID_Ocupacao"), ocupacao);
        return l;
    }

    QStringList valores() const
    {
        const auto n = [](int v) { return v >= 0 ? QString::number(v) : QString(); };
        return {"1",
                QString::number(tipo),
                semExameMedico ? "1" : "0",
                "1",
                QString::number(funcionario),
                "",
                QString::number(atendimento),
                questProntuario > 0 ? QString::number(questProntuario) : QString(),
                "1",
                questExFisico > 0 ? QString::number(questExFisico) : QString(),
                QString::number(cliente),
                n(local),
                QString::number(kContrato),
                mapa > 0 ? QString::number(mapa) : QString("0"),
                QString::number(admissao),
                QString::number(ocupacao),
                ambiente > 0 ? QString::number(ambiente) : QString(),
                cargo > 0 ? QString::number(cargo) : QString(),
                QString::number(atendimentoTipo),
                "1",
                tipo == 2 ? "1" : "2",
                QString::number(origem),
                "1",
                "30",
                "90",
                QString::number(usuarioComando)};
    }

    QString comando() const { return textoAbertura(valores()); }
};

class Atendimentos : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Cliente Atendimento', 1, 0),"
                           " (%2, 'Outro Cliente Atendimento', 1, 0)")
                .arg(kCliente)
                .arg(kOutroCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status) VALUES"
                           " (%1, 'Funcionário Atendido', 1, 0), (%2, 'Funcionária Atendida', 1, 0)")
                .arg(kFuncionario)
                .arg(kFuncionaria));
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Sexo) VALUES (%1, 0), (%2, 1)")
                .arg(kFuncionario)
                .arg(kFuncionaria));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (%1, %3), (%1, %4), (%2, %3)")
                .arg(kCliente)
                .arg(kOutroCliente)
                .arg(kFuncionario)
                .arg(kFuncionaria));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa) VALUES (%1, %2, 1)")
                .arg(kContrato)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato) VALUES (%1, %2)").arg(kCliente).arg(kContrato));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao, codAmb,"
                           " ID_Estabelecimento) VALUES (%1, %2, 1, 'Filial Atendimento', 'FA', NULL),"
                           " (%3, %2, 2, 'Caldeiraria', 'CAL', %1)")
                .arg(kLocal)
                .arg(kCliente)
                .arg(kAmbiente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo) VALUES"
                           " (%1, %2, 'Caldeireiro', 'CLD')")
                .arg(kCargo)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, Status) VALUES (%1, %2, %3, 1),"
                           " (%4, %5, 0, 1)")
                .arg(kMapa)
                .arg(kCliente)
                .arg(kLocal)
                .arg(kMapaOutro)
                .arg(kOutroCliente));
        mapa();
        questionarios();
    }

    void TearDown() override
    {
        limpa();
        CadastrosServidor::TearDown();
    }

    // The map's position: exams of the admissional exam (one for women
    // only, one deactivated by an addendum) and of the periodic one; agents
    // shown on the certificate or not, one finished and one deactivated by
    // an addendum.
    static void mapa()
    {
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Sexo, Status) VALUES"
                           " (%1, 'Audiometria Atend', 0, 2, 0), (%2, 'Colpocitologia Atend', 0, 1, 0),"
                           " (%3, 'Espirometria Atend', 0, 2, 0), (%4, 'Raio X Atend', 0, 2, 0)")
                .arg(kExame)
                .arg(kExameFeminino)
                .arg(kExamePeriodico)
                .arg(kExameDesativado));
        sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (%1, %2, 0)")
                .arg(kMapa)
                .arg(kAmbiente));
        const auto exame = [](int id, int admissional, int periodico, int aso, int opcAdendo) {
            sql(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Admissional,"
                               " Periodico, RetTrabalho, MudFuncao, Demissional, ASO, PPP, Rel_Anual, Exigencia,"
                               " Opc_Adendo, ID_AdendoSeq, Status) VALUES (%1, %2, %3, %4, %5, %6, 1, 1, 1, %7, 0, 0, 0,"
                               " %8, %8, 0)")
                    .arg(kMapa)
                    .arg(kAmbiente)
                    .arg(kCargo)
                    .arg(id)
                    .arg(admissional)
                    .arg(periodico)
                    .arg(aso)
                    .arg(opcAdendo));
        };
        exame(kExame, 0, 1, 1, 0);
        exame(kExameFeminino, 0, 1, 0, 0);
        exame(kExamePeriodico, 1, 0, 0, 0);
        exame(kExameDesativado, 0, 0, 0, 1);
        const int risco = valorSql(QStringLiteral("SELECT min(ID_Risco) FROM Riscos")).toInt();
        for (int agente : {kAgente, kAgenteForaASO, kAgenteFinalizado, kAgenteDesativado})
            sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, codFatRis) VALUES (%1, %2,"
                               " 'Agente %1', 'A%1')")
                    .arg(agente)
                    .arg(risco));
        // Addendum 1, in force, took the deactivated exam up (ID_AdendoSeq 1).
        sql(QStringLiteral("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Status, Status_PCMSO) VALUES (%1, 1, 1, 2)")
                .arg(kMapa));
        const auto agente = [risco](int id, int levantamento, int aso, int status, int opcAdendo) {
            sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                               " ID_Risco, ASO, Status, Opc_Adendo) VALUES (%1, %2, %3, %4, %5, %6, %7, %8, %9)")
                    .arg(kMapa)
                    .arg(kAmbiente)
                    .arg(kCargo)
                    .arg(id)
                    .arg(levantamento)
                    .arg(risco)
                    .arg(aso)
                    .arg(status)
                    .arg(opcAdendo));
        };
        agente(kAgente, 0, 0, 0, 0);
        agente(kAgenteForaASO, 0, 1, 0, 0);
        agente(kAgenteFinalizado, 0, 0, 1, 0);
        agente(kAgenteDesativado, 0, 0, 0, 0);
        agente(kAgenteDesativado, 1, 0, 0, 1); // the addendum deactivates it
        // Addendum 2, still being drafted, takes the first agent up to
        // deactivate it and adds the deactivated one again: nothing of it
        // counts yet.
        sql(QStringLiteral("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Status, Status_PPRA) VALUES (%1, 2, 0, 1)")
                .arg(kMapa));
        sql(QStringLiteral("UPDATE Cli_MRRiscos SET Opc_Adendo = 1, ID_AdendoSeq = 2 WHERE ID_MapRisco = %1"
                           " AND ID_Agente = %2 AND ID_Levantamento = 0")
                .arg(kMapa)
                .arg(kAgente));
        agente(kAgenteDesativado, 2, 0, 2, 0);
    }

    // The record's questionnaire: two questions of a group, one inactive;
    // the physical examination's: a question of the admissional exam, one of
    // the periodic exam, and a group for women.
    static void questionarios()
    {
        sql(QStringLiteral("INSERT INTO Perg_Grupos (ID_PergGrupo, Descricao, Sexo) VALUES (%1, 'Hábitos Atend', 2),"
                           " (%2, 'Ginecologia Atend', 1)")
                .arg(kGrupo)
                .arg(kGrupoFeminino));
        sql(QStringLiteral("INSERT INTO Perg_Anamnese (ID_Pergunta, Descricao, Sexo) VALUES (%1, 'Fuma? Atend', 2),"
                           " (%2, 'Bebe? Atend', 2), (%3, 'Gestante? Atend', 1), (%4, 'Inativa Atend', 2)")
                .arg(kPerguntaAdm)
                .arg(kPerguntaPer)
                .arg(kPerguntaFeminina)
                .arg(kPerguntaInativa));
        sql(QStringLiteral("INSERT INTO Cfg_Anamnese (ID_AnamCFG, Descricao, Tipo_AnamCFG) VALUES"
                           " (%1, 'Prontuário Atend', 0), (%2, 'Exame Físico Atend', 1)")
                .arg(kQuestProntuario)
                .arg(kQuestExFisico));
        sql(QStringLiteral("INSERT INTO Cfg_AnamGrupos (ID_AnamCFG, ID_PergGrupo, Posicao) VALUES (%1, %3, 1),"
                           " (%2, %3, 1), (%2, %4, 2)")
                .arg(kQuestProntuario)
                .arg(kQuestExFisico)
                .arg(kGrupo)
                .arg(kGrupoFeminino));
        // (questionnaire, group, question, admissional, periodic, position, status)
        const auto item = [](int q, int g, int p, int adm, int per, int pos, int status) {
            sql(QStringLiteral("INSERT INTO Cfg_AnamItens (ID_AnamCFG, ID_PergGrupo, ID_Pergunta, Admissional, Periodico,"
                               " RetTrabalho, Posicao, Status) VALUES (%1, %2, %3, %4, %5, 1, %6, %7)")
                    .arg(q)
                    .arg(g)
                    .arg(p)
                    .arg(adm)
                    .arg(per)
                    .arg(pos)
                    .arg(status));
        };
        item(kQuestProntuario, kGrupo, kPerguntaPer, 1, 0, 2, 0);
        item(kQuestProntuario, kGrupo, kPerguntaAdm, 0, 1, 1, 0);
        item(kQuestProntuario, kGrupo, kPerguntaInativa, 0, 0, 3, 1);
        item(kQuestExFisico, kGrupo, kPerguntaAdm, 0, 1, 1, 0);
        item(kQuestExFisico, kGrupo, kPerguntaPer, 1, 0, 2, 0);
        item(kQuestExFisico, kGrupoFeminino, kPerguntaFeminina, 0, 0, 1, 0);
    }

    static void limpa()
    {
        const QString clientes = QStringLiteral("(%1, %2)").arg(kCliente).arg(kOutroCliente);
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Guia_Enc WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Prontuarios WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Func_Lotacoes WHERE ID_Admissao IN (SELECT ID_Admissao FROM Func_Admissoes"
                           " WHERE ID_Cliente IN %1)").arg(clientes));
        sql(QStringLiteral("DELETE FROM Func_Admissoes WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Cli_MapRiscos WHERE ID_MapRisco IN (%1, %2)").arg(kMapa).arg(kMapaOutro));
        sql(QStringLiteral("DELETE FROM Cli_Cargos WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Cli_Lotacoes WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente IN ") + clientes);
        sql(QStringLiteral("DELETE FROM Cli_Contratos WHERE ID_Contrato = %1").arg(kContrato));
        sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto BETWEEN 957011 AND 957019"));
        sql(QStringLiteral("DELETE FROM Agentes WHERE ID_Agente BETWEEN 9571 AND 9579"));
        sql(QStringLiteral("DELETE FROM Cfg_Anamnese WHERE ID_AnamCFG BETWEEN 9571 AND 9579"));
        sql(QStringLiteral("DELETE FROM Perg_Anamnese WHERE ID_Pergunta BETWEEN 9571 AND 9579"));
        sql(QStringLiteral("DELETE FROM Perg_Grupos WHERE ID_PergGrupo BETWEEN 9571 AND 9579"));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2, %3, %4)")
                .arg(kCliente)
                .arg(kOutroCliente)
                .arg(kFuncionario)
                .arg(kFuncionaria));
    }

    static void poe(ClientDataSet& ds, const QVariantMap& valores)
    {
        for (auto it = valores.begin(); it != valores.end(); ++it)
            ds.FieldByName(it.key())->SetValue(it.value());
    }

    // The employee record's list of the employee's attendances.
    void abreLista(int funcionario = kFuncionario)
    {
        lista.Close();
        abreProvedor(lista, dm.DMAtendimentos, QStringLiteral("DspAtendimentos"), {kCliente, funcionario});
    }

    // The new row applied with the command; the server's refusal (empty:
    // kept).
    QString abre(const QVariantMap& linha, const QString& comando)
    {
        abreLista(linha.value(QStringLiteral("ID_Funcionario")).toInt());
        lista.Append();
        poe(lista, linha);
        lista.Post();
        return aplicaComComando({&lista}, comando);
    }
    QString abre(const Abertura& a) { return abre(a.linha(), a.comando()); }

    QString exclui(int atendimento, const QString& comando)
    {
        abreLista();
        EXPECT_TRUE(lista.Locate(QStringLiteral("ID_Atendimento"), atendimento));
        lista.Delete();
        return aplicaComComando({&lista}, comando);
    }

    static int deAtendimento(const char* tabela, int atendimento = kPrimeiro, const QString& mais = QString())
    {
        return linhas(QString::fromLatin1(tabela), QStringLiteral("ID_Atendimento = %1%2").arg(atendimento).arg(mais));
    }

    // The rows an opening writes, all of the attendance (and the record of
    // the employee), none left by a refusal.
    static int derivadas(int atendimento, int funcionario = kFuncionario)
    {
        return deAtendimento("Atend_Exames", atendimento) + deAtendimento("Atend_Riscos", atendimento)
            + deAtendimento("Atend_ExFisAnam", atendimento)
            + linhas(QStringLiteral("Prontuarios"),
                     QStringLiteral("ID_Cliente = %1 AND ID_Funcionario = %2").arg(kCliente).arg(funcionario));
    }

    static QSet<int> ids(const QString& sql)
    {
        QSqlQuery q(vemo::testing::TestServer::shared().database());
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QSet<int> s;
        while (q.next())
            s.insert(q.value(0).toInt());
        return s;
    }

    static void conclui(int atendimento)
    {
        sql(QStringLiteral("UPDATE Atendimentos SET Status = 1 WHERE ID_Atendimento = %1").arg(atendimento));
    }

    static QDate hoje() { return valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate(); }

    // The man's birth date: the first day on which he is anos years old as
    // the convocation counts ages.
    static void idade(int anos)
    {
        const QDate h = hoje();
        QDate nascimento = h.addYears(-anos);
        while (*fIdadeCompleta(nascimento, h) < anos)
            nascimento = nascimento.addDays(-1);
        while (*fIdadeCompleta(nascimento.addDays(1), h) >= anos)
            nascimento = nascimento.addDays(1);
        sql(QStringLiteral("UPDATE Pess_Fisica SET Dta_Nascimento = '%1' WHERE ID_Pessoa = %2")
                .arg(nascimento.toString(Qt::ISODate))
                .arg(kFuncionario));
    }

    // An earlier attendance of the man, concluded, with the exam's result
    // (normal) of that day and the validity in months recorded with it.
    static void historico(int id, int tipo, int exame, const QDate& data, int validade = 0)
    {
        sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Cliente, ID_Funcionario, Tipo_Exame, Status,"
                           " Dta_Cad) VALUES (%1, %2, %3, %4, 1, '%5')")
                .arg(id)
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(tipo)
                .arg(data.toString(Qt::ISODate)));
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Resultado, Dta_Exame, Validade)"
                           " VALUES (%1, %2, 2, '%3', %4)")
                .arg(id)
                .arg(exame)
                .arg(data.toString(Qt::ISODate))
                .arg(validade > 0 ? QString::number(validade) : QStringLiteral("NULL")));
    }

    static void semAtendimentos()
    {
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente = %1").arg(kCliente));
    }

    // The exams the opened attendance took.
    QSet<int> exames(const Abertura& a)
    {
        EXPECT_EQ(abre(a), QString());
        return ids(QStringLiteral("SELECT ID_Exame FROM Atend_Exames WHERE ID_Atendimento = %1").arg(a.atendimento));
    }

    ClientDataSet lista;
};

TEST_F(Atendimentos, AnOpeningWritesTheMedicalExamTheRecordAndTheMapsRows)
{
    ASSERT_EQ(abre(Abertura{}), QString());
    EXPECT_EQ(deAtendimento("Atendimentos", kPrimeiro, QStringLiteral(" AND Status = 0 AND Dta_Cad = CURRENT_DATE")), 1);

    // The admissional medical exam, and the map's admissional exams of the
    // man's sex, not the deactivated one, with the map's certificate flag.
    EXPECT_EQ(ids(QStringLiteral("SELECT ID_Exame FROM Atend_Exames WHERE ID_Atendimento = %1").arg(kPrimeiro)),
              (QSet<int>{2, kExame}));
    EXPECT_EQ(deAtendimento("Atend_Exames", kPrimeiro,
                            QStringLiteral(" AND ID_Exame = 2 AND DscExame = 'Exame Médico Admissional'"
                                           " AND procRealizado = '0295' AND Resultado = 0 AND ASO = 0 AND PPP = 0"
                                           " AND Pgto = 2 AND Cobrado = 1 AND ID_UnidAtend = 1 AND eSocial = 1"
                                           " AND ID_Usu_Cad = %1")
                                .arg(usuario())),
              1);
    EXPECT_EQ(deAtendimento("Atend_Exames", kPrimeiro, QStringLiteral(" AND ID_Exame = %1 AND ASO = 1").arg(kExame)), 1);

    // The position's agents: not the finished one nor the one an addendum
    // deactivated; the certificate flag as the map has it.
    EXPECT_EQ(ids(QStringLiteral("SELECT ID_Agente FROM Atend_Riscos WHERE ID_Atendimento = %1").arg(kPrimeiro)),
              (QSet<int>{kAgente, kAgenteForaASO}));
    EXPECT_EQ(deAtendimento("Atend_Riscos", kPrimeiro,
                            QStringLiteral(" AND ID_Agente = %1 AND ASO = 1 AND codFatRisA = 'A%1'").arg(kAgenteForaASO)),
              1);
    abreLista();
    ClientDataSet riscos;
    abreProvedor(riscos, dm.DMAtendimentos, QStringLiteral("DspAtend_Riscos"), {kPrimeiro});
    ASSERT_TRUE(riscos.Locate(QStringLiteral("ID_Agente"), kAgente));
    EXPECT_EQ(texto(&riscos, "Dsc_Agente"), QStringLiteral("Agente %1").arg(kAgente));

    // The employee's record, made by this attendance, with a "no" answer to
    // every active item of the record's questionnaire, in its order.
    EXPECT_EQ(linhas(QStringLiteral("Prontuarios"),
                     QStringLiteral("ID_Cliente = %1 AND ID_Funcionario = %2 AND ID_Atendimento = %3 AND ID_AnamCFG = %4")
                         .arg(kCliente)
                         .arg(kFuncionario)
                         .arg(kPrimeiro)
                         .arg(kQuestProntuario)),
              1);
    ClientDataSet prontuario, respostas;
    abreProvedor(prontuario, dm.DMAtendimentos, QStringLiteral("DspProntuarios"), {kCliente, kFuncionario});
    ASSERT_EQ(prontuario.RecordCount(), 1);
    abreProvedor(respostas, dm.DMAtendimentos, QStringLiteral("DspPront_Anamnese"),
                 {prontuario.FieldByName(QStringLiteral("ID_Prontuario"))->AsInteger()});
    ASSERT_EQ(respostas.RecordCount(), 2);
    EXPECT_EQ(respostas.FieldByName(QStringLiteral("ID_Pergunta"))->AsInteger(), kPerguntaAdm) << "position 1 first";
    EXPECT_EQ(texto(&respostas, "DscPerAnamnese"), QStringLiteral("Fuma? Atend"));
    EXPECT_EQ(texto(&respostas, "DscPergGrupo"), QStringLiteral("Hábitos Atend"));
    EXPECT_EQ(respostas.FieldByName(QStringLiteral("Resposta"))->AsInteger(), 1);

    // A later attendance finds the record and makes none.
    conclui(kPrimeiro);
    Abertura periodico;
    periodico.atendimento = kPrimeiro + 1;
    periodico.tipo = 3;
    periodico.semExameMedico = true;
    ASSERT_EQ(abre(periodico), QString());
    EXPECT_EQ(linhas(QStringLiteral("Prontuarios"), QStringLiteral("ID_Cliente = %1 AND ID_Funcionario = %2")
                                                        .arg(kCliente)
                                                        .arg(kFuncionario)),
              1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Atendimento FROM Prontuarios WHERE ID_Cliente = %1 AND ID_Funcionario = %2")
                           .arg(kCliente)
                           .arg(kFuncionario))
                  .toInt(),
              kPrimeiro);
    // Without the medical exam: only the map's periodic exam.
    EXPECT_EQ(ids(QStringLiteral("SELECT ID_Exame FROM Atend_Exames WHERE ID_Atendimento = %1").arg(kPrimeiro + 1)),
              (QSet<int>{kExamePeriodico}));
}

// A periodic attendance takes a map exam inside its age band (the age
// exactly at the limit included as the convocation does) and only when it
// falls due: never done, or the last result's date plus its validity, else
// plus the band's repetition, less the days of Val_ExCompl, on or before
// today. An exam done once only is not repeated at any kind.
TEST_F(Atendimentos, AnAttendanceTakesTheExamsThatFallDueByAgeBandAndLastResult)
{
    const QString ate40 = QStringLiteral("Tipo_Convocacao = 1, Tipo_LimIdade1 = 0, LimIdade1 = 40, RepIdade1 = 12");
    const QString aPartir40 = QStringLiteral("Tipo_Convocacao = 1, Tipo_LimIdade1 = 1, LimIdade1 = 40, RepIdade1 = 12");
    const QString duas = QStringLiteral("Tipo_Convocacao = 2, LimIdade2 = 40, RepLimInfIdade2 = 12, RepLimSupIdade2 = 24");
    const QString tres = QStringLiteral("Tipo_Convocacao = 3, LimInfIdade3 = 20, LimSupIdade3 = 45, RepLimInfIdade3 = 6,"
                                        " RepLimInterIdade3 = 12, RepLimSupIdade3 = 24");
    const QString unica = QStringLiteral("Tipo_Convocacao = 0");
    const struct {
        const char* caso;
        int tipo;          // the attendance's kind: 3 the periodic exam, 2 the admissional
        QString regra;     // the map row's convocation columns
        int anos;          // the man's age today
        int mesesUltimo;   // months since the exam's last result (-1: never done)
        int validade;      // months recorded with that result (0: none)
        int valExCompl;    // the setting, in days
        bool toma;
        int tipoUltimo = 3; // the kind of the attendance of that last result
    } casos[] = {
        {"até 40: 39 anos", 3, ate40, 39, -1, 0, 0, true},
        {"até 40: 40 anos", 3, ate40, 40, -1, 0, 0, false},
        {"a partir de 40: 39 anos", 3, aPartir40, 39, -1, 0, 0, false},
        {"a partir de 40: 40 anos", 3, aPartir40, 40, -1, 0, 0, true},
        {"duas faixas: 40 anos repete a cada 12 meses", 3, duas, 40, 13, 0, 0, true},
        {"duas faixas: 41 anos repete a cada 24 meses", 3, duas, 41, 13, 0, 0, false},
        {"três faixas: 19 anos repete a cada 6 meses", 3, tres, 19, 7, 0, 0, true},
        {"três faixas: 20 anos repete a cada 12 meses", 3, tres, 20, 7, 0, 0, false},
        {"três faixas: 45 anos repete a cada 12 meses", 3, tres, 45, 13, 0, 0, true},
        {"três faixas: 46 anos repete a cada 24 meses", 3, tres, 46, 13, 0, 0, false},
        {"ainda não vence", 3, duas, 30, 11, 0, 0, false},
        {"vence dentro dos dias de Val_ExCompl", 3, duas, 30, 11, 0, 45, true},
        {"a validade do último resultado manda", 3, duas, 30, 7, 6, 0, true},
        {"uma única vez: nunca feito", 3, unica, 30, -1, 0, 0, true},
        {"uma única vez: já feito", 3, unica, 30, 30, 0, 0, false},
        {"uma única vez no admissional: já feito", 2, unica, 30, 30, 0, 0, false},
        {"sem regra de convocação no admissional", 2, QStringLiteral("Tipo_Convocacao = NULL"), 30, 1, 0, 0, true},
        {"6 meses após a admissão: vence aos 7", 3, duas + QStringLiteral(", RepAposAdmissao = 6"), 30, 7, 0, 0, true, 2},
        {"6 meses após a admissão: aos 5 ainda não", 3, duas + QStringLiteral(", RepAposAdmissao = 6"), 30, 5, 0, 0,
         false, 2},
        {"após a admissão sem repetição própria: a faixa", 3, duas + QStringLiteral(", RepAposAdmissao = 0"), 30, 7, 0, 0,
         false, 2},
        {"depois de um periódico: a faixa", 3, duas + QStringLiteral(", RepAposAdmissao = 6"), 30, 7, 0, 0, false, 3},
    };
    const auto restaura = qScopeGuard([] { sql(QStringLiteral("UPDATE Vemo_Cfg SET Val_ExCompl = NULL WHERE ID_Empresa = 1")); });
    int atendimento = kPrimeiro;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        semAtendimentos();
        const int exame = c.tipo == 3 ? kExamePeriodico : kExame;
        sql(QStringLiteral("UPDATE Cli_MRExames SET Tipo_Convocacao = NULL, LimIdade1 = NULL, Tipo_LimIdade1 = NULL,"
                           " RepIdade1 = NULL, LimIdade2 = NULL, RepLimInfIdade2 = NULL, RepLimSupIdade2 = NULL,"
                           " LimInfIdade3 = NULL, LimSupIdade3 = NULL, RepLimInfIdade3 = NULL, RepLimInterIdade3 = NULL,"
                           " RepLimSupIdade3 = NULL, RepAposAdmissao = NULL WHERE ID_MapRisco = %1 AND ID_Exame = %2")
                .arg(kMapa)
                .arg(exame));
        sql(QStringLiteral("UPDATE Cli_MRExames SET %1 WHERE ID_MapRisco = %2 AND ID_Exame = %3")
                .arg(c.regra)
                .arg(kMapa)
                .arg(exame));
        sql(QStringLiteral("UPDATE Vemo_Cfg SET Val_ExCompl = %1 WHERE ID_Empresa = 1").arg(c.valExCompl));
        idade(c.anos);
        if (c.mesesUltimo >= 0)
            historico(kHistorico, c.tipoUltimo, exame, hoje().addMonths(-c.mesesUltimo), c.validade);
        Abertura a;
        a.atendimento = ++atendimento;
        a.tipo = c.tipo;
        a.semExameMedico = c.tipo == 3;
        EXPECT_EQ(exames(a).contains(exame), c.toma);
    }
}

// A dismissal inside the validity of the last clinical exam, as the map's
// clinical exam row sets it (its own days, or the days of the client's risk
// degree), takes neither the medical exam nor the dismissal exams, except
// those obligatory at dismissal; outside it takes them all.
TEST_F(Atendimentos, ADismissalInsideTheValidityOfTheLastClinicalExamTakesOnlyTheObligatoryExams)
{
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Sexo, Status) VALUES"
                       " (%1, 'Hemograma Atend', 0, 2, 0), (%2, 'Toxicológico Atend', 0, 2, 0)")
            .arg(kExameDemissional)
            .arg(kExameDemObrig));
    for (const auto& [exame, obrigatorio] : {std::pair{kExameDemissional, 1}, std::pair{kExameDemObrig, 0}})
        sql(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Admissional,"
                           " Periodico, RetTrabalho, MudFuncao, Demissional, Obrig_Dem, Status) VALUES"
                           " (%1, %2, %3, %4, 1, 1, 1, 1, 0, %5, 0)")
                .arg(kMapa)
                .arg(kAmbiente)
                .arg(kCargo)
                .arg(exame)
                .arg(obrigatorio));
    sql(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Admissional, Periodico,"
                       " Demissional, Status) VALUES (%1, %2, %3, 1, 0, 0, 0, 0)")
            .arg(kMapa)
            .arg(kAmbiente)
            .arg(kCargo));
    // The client's activity is of risk degree 3: 90 days for both.
    const int cnae = valorSql(QStringLiteral("SELECT min(ID_CNAE) FROM CNAE WHERE Grau_Risco = 3")).toInt();
    ASSERT_GT(cnae, 0);
    sql(QStringLiteral("INSERT INTO Pess_Juridica (ID_Pessoa, ID_CNAE) VALUES (%1, %2)").arg(kCliente).arg(cnae));

    const QSet<int> dentro{kExameDemObrig};
    const QSet<int> fora{6, kExameDemissional, kExameDemObrig};
    const struct {
        const char* caso;
        const char* validade; // the clinical exam row's validity columns
        int tipoUltimo;       // the kind of the last clinical exam (0: none)
        int dias;             // days since it
        QSet<int> exames;
    } casos[] = {
        {"admissional há 135 dias, critério médico de 135", "Tipo_ValAdmDem = 2, Val_AdmDem = 135", 2, 135, dentro},
        {"admissional há 136 dias, critério médico de 135", "Tipo_ValAdmDem = 2, Val_AdmDem = 135", 2, 136, fora},
        {"periódico há 90 dias, grau de risco 3", "Tipo_ValPerDem = 1", 3, 90, dentro},
        {"periódico há 91 dias, grau de risco 3", "Tipo_ValPerDem = 1", 3, 91, fora},
        {"retorno ao trabalho conta como periódico", "Tipo_ValPerDem = 2, Val_PerDem = 60", 4, 30, dentro},
        {"periódico, só a validade do admissional", "Tipo_ValAdmDem = 2, Val_AdmDem = 135", 3, 10, fora},
        {"não aplicável", "Tipo_ValAdmDem = 0, Val_AdmDem = 135", 2, 10, fora},
        {"sem exame clínico anterior", "Tipo_ValAdmDem = 2, Val_AdmDem = 135", 0, 0, fora},
    };
    int atendimento = kPrimeiro;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        semAtendimentos();
        sql(QStringLiteral("UPDATE Cli_MRExames SET Tipo_ValAdmDem = NULL, Val_AdmDem = NULL, Tipo_ValPerDem = NULL,"
                           " Val_PerDem = NULL WHERE ID_MapRisco = %1 AND ID_Exame = 1")
                .arg(kMapa));
        sql(QStringLiteral("UPDATE Cli_MRExames SET %1 WHERE ID_MapRisco = %2 AND ID_Exame = 1")
                .arg(QLatin1String(c.validade))
                .arg(kMapa));
        if (c.tipoUltimo > 0)
            historico(kHistorico, c.tipoUltimo, c.tipoUltimo, hoje().addDays(-c.dias));
        Abertura a;
        a.atendimento = ++atendimento;
        a.tipo = 6;
        EXPECT_EQ(exames(a), c.exames);
    }
}

// Until an addendum is in force the PCMSO in force decides: a new exam of
// an addendum being drafted is not taken and what it deactivates or takes
// up again stays as it was; once its PCMSO is in force its changes count.
TEST_F(Atendimentos, AnAddendumChangesTheExamsOnlyOnceItIsInForce)
{
    const struct {
        const char* caso;
        int status, opcAdendo;
        bool emVigencia; // addendum 2, which took the exam up
        bool toma;
    } casos[] = {
        {"exame novo do adendo em elaboração", 2, 0, false, false},
        {"exame novo do adendo em vigência", 0, 0, true, true},
        {"desativado pelo adendo em elaboração", 0, 1, false, true},
        {"desativado pelo adendo em vigência", 0, 1, true, false},
        {"finalizado e retomado pelo adendo em elaboração", 1, 1, false, false},
        {"finalizado e retomado pelo adendo em vigência", 1, 1, true, true},
        {"finalizado", 1, 0, true, false},
    };
    int atendimento = kPrimeiro;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        semAtendimentos();
        sql(QStringLiteral("DELETE FROM Cli_MRAdendos WHERE ID_MapRisco = %1 AND ID_Adendo = 2").arg(kMapa));
        sql(QStringLiteral("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Status, Status_PCMSO) VALUES (%1, 2, %2, %3)")
                .arg(kMapa)
                .arg(c.emVigencia ? 1 : 0)
                .arg(c.emVigencia ? 2 : 1));
        sql(QStringLiteral("UPDATE Cli_MRExames SET Status = %1, Opc_Adendo = %2, ID_AdendoSeq = 2 WHERE ID_MapRisco = %3"
                           " AND ID_Exame = %4")
                .arg(c.status)
                .arg(c.opcAdendo)
                .arg(kMapa)
                .arg(kExame));
        Abertura a;
        a.atendimento = ++atendimento;
        EXPECT_EQ(exames(a).contains(kExame), c.toma);
    }
}

// An occupation recorded before its site's PCMSO comes with the admission
// and occupation and without a map: the attendance takes the site's map in
// force, its exams and risks; when the position is not in that map the
// opening is refused, nothing written.
TEST_F(Atendimentos, AnOccupationRecordedBeforeThePCMSOTakesTheSitesMapInForce)
{
    sql(QStringLiteral("INSERT INTO Cli_LotaSub (ID_Lotacao, ID_MapRisco, ID_Contrato) VALUES (%1, %2, %3)")
            .arg(kLocal)
            .arg(kMapa)
            .arg(kContrato));
    sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Status) VALUES (%1, %2, %3, 0)")
            .arg(kMapa)
            .arg(kAmbiente)
            .arg(kCargo));
    sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Matricula)"
                       " VALUES (%1, %2, %3, '2025-01-02', 'M1')")
            .arg(kAdmissao)
            .arg(kCliente)
            .arg(kFuncionario));
    sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, Dta_Inicio)"
                       " VALUES (%1, %2, %3, %4, %5, '2025-01-02')")
            .arg(kAdmissao)
            .arg(kOcupacao)
            .arg(kLocal)
            .arg(kAmbiente)
            .arg(kCargo));
    Abertura a;
    a.tipo = 3;
    a.mapa = 0;
    a.admissao = kAdmissao;
    a.ocupacao = kOcupacao;
    EXPECT_EQ(exames(a), (QSet<int>{3, kExamePeriodico}));
    EXPECT_EQ(deAtendimento("Atendimentos", kPrimeiro, QStringLiteral(" AND ID_MapRisco = %1").arg(kMapa)), 1);
    EXPECT_EQ(ids(QStringLiteral("SELECT ID_Agente FROM Atend_Riscos WHERE ID_Atendimento = %1").arg(kPrimeiro)),
              (QSet<int>{kAgente, kAgenteForaASO}));

    semAtendimentos();
    sql(QStringLiteral("DELETE FROM Cli_MRCargos WHERE ID_MapRisco = %1").arg(kMapa));
    a.atendimento = kPrimeiro + 1;
    EXPECT_TRUE(abre(a).contains(QStringLiteral("Não é possível saber os exames e os riscos deste atendimento")));
    EXPECT_EQ(deAtendimento("Atendimentos", kPrimeiro + 1), 0);
    EXPECT_EQ(deAtendimento("Atend_Exames", kPrimeiro + 1) + deAtendimento("Atend_Riscos", kPrimeiro + 1), 0);
}

// The reception opening the attendance of a patient booked that day at that
// unit moves the booking from "Agendado" to "Aguardando"; another day's
// booking, another unit's, a range and a cancelled booking stay, and so does
// a booking when the employee record opens the attendance.
TEST_F(Atendimentos, TheReceptionsOpeningMovesTheDaysBookingToWaiting)
{
    const auto agenda = [](int id, int unidade, const QString& dia, int tipo, int status) {
        sql(QStringLiteral("INSERT INTO Agendamento (ID_Agendamento, ID_UnidAtend, ID_Cliente, ID_Funcionario,"
                           " Dta_Agendamento, Tipo_Agendamento, Status) VALUES (%1, %2, %3, %4, %5, %6, %7)")
                .arg(id)
                .arg(unidade)
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(dia)
                .arg(tipo)
                .arg(status));
    };
    const QString hoje = QStringLiteral("CURRENT_DATE");
    sql(QStringLiteral("DELETE FROM Agendamento WHERE ID_Agendamento BETWEEN 957301 AND 957309"));
    agenda(957301, 1, hoje, 0, 0);                           // today, this unit: waiting
    agenda(957302, 1, QStringLiteral("CURRENT_DATE + 1"), 0, 0); // tomorrow
    agenda(957303, 2, hoje, 0, 0);                           // another unit
    agenda(957304, 1, hoje, 1, 0);                           // a reserved range
    agenda(957305, 1, hoje, 0, 5);                           // cancelled
    const auto status = [] {
        return valorSql(QStringLiteral("SELECT string_agg(ID_Agendamento || ':' || Status, ' ' ORDER BY ID_Agendamento)"
                                       " FROM Agendamento WHERE ID_Agendamento BETWEEN 957301 AND 957309"))
            .toString();
    };

    Abertura registro; // from the employee record
    ASSERT_EQ(abre(registro), QString());
    EXPECT_EQ(status(), QStringLiteral("957301:0 957302:0 957303:0 957304:0 957305:5"));
    conclui(kPrimeiro);

    Abertura recepcao;
    recepcao.atendimento = kPrimeiro + 1;
    recepcao.origem = 0;
    ASSERT_EQ(abre(recepcao), QString());
    EXPECT_EQ(status(), QStringLiteral("957301:1 957302:0 957303:0 957304:0 957305:5"));
    sql(QStringLiteral("DELETE FROM Agendamento WHERE ID_Agendamento BETWEEN 957301 AND 957309"));
}

// The attendance the reception opens for a booking is in the booked doctor's
// queue: it takes the doctor of the day's booking at that unit (of the
// earliest, when the patient has two), unless the reception named a doctor;
// without a booking, or from the employee record, it stays without one.
TEST_F(Atendimentos, TheReceptionsOpeningOfABookingTakesTheBookedDoctor)
{
    constexpr int kDoutora = 957501, kDoutor = 957502, kPlantonista = 957503;
    const auto agenda = [](int id, int medico, const char* hora, int unidade = 1) {
        sql(QStringLiteral("INSERT INTO Agendamento (ID_Agendamento, ID_UnidAtend, ID_Cliente, ID_Funcionario,"
                           " ID_Medico, Dta_Agendamento, Hora_IniAgendamento, Tipo_Agendamento, Status) VALUES"
                           " (%1, %2, %3, %4, %5, CURRENT_DATE, '%6', 0, 0)")
                .arg(id)
                .arg(unidade)
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(medico)
                .arg(QLatin1String(hora)));
    };
    const auto medico = [](int atendimento) {
        return valorSql(QStringLiteral("SELECT COALESCE(ID_Medico, 0) FROM Atendimentos WHERE ID_Atendimento = %1")
                            .arg(atendimento))
            .toInt();
    };
    const struct {
        const char* caso;
        int origem;
        QList<std::tuple<int, int, const char*, int>> agendamentos; // id, doctor, time, unit
        int medicoRecepcao;
        int esperado;
    } casos[] = {
        {"a booking: its doctor", 0, {{957311, kDoutora, "09:00", 1}}, 0, kDoutora},
        {"two bookings: the earliest's doctor", 0,
         {{957311, kDoutor, "10:30", 1}, {957312, kDoutora, "08:00", 1}}, 0, kDoutora},
        {"the doctor the reception named stays", 0, {{957311, kDoutora, "09:00", 1}}, kPlantonista, kPlantonista},
        {"another unit's booking: none", 0, {{957311, kDoutora, "09:00", 2}}, 0, 0},
        {"from the employee record: none", 1, {{957311, kDoutora, "09:00", 1}}, 0, 0},
    };
    int atendimento = kPrimeiro + 10;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        semAtendimentos();
        sql(QStringLiteral("DELETE FROM Agendamento WHERE ID_Agendamento BETWEEN 957301 AND 957319"));
        for (const auto& [id, doutor, hora, unidade] : c.agendamentos)
            agenda(id, doutor, hora, unidade);
        Abertura a;
        a.atendimento = ++atendimento;
        a.origem = c.origem;
        QVariantMap linha = a.linha();
        if (c.medicoRecepcao > 0)
            linha.insert(QStringLiteral("ID_Medico"), c.medicoRecepcao);
        ASSERT_EQ(abre(linha, a.comando()), QString());
        EXPECT_EQ(medico(a.atendimento), c.esperado);
    }
    semAtendimentos();
    sql(QStringLiteral("DELETE FROM Agendamento WHERE ID_Agendamento BETWEEN 957301 AND 957319"));
}

// A contract attendance opened at the reception is charged as its contract
// says: an invoiced contract ("Faturamento", the default) sends its exams to
// invoicing, not to the cash desk; a contract paid at the desk prices the
// clinical exam and a complementary exam it does not cover by its own
// values, and an exam without a contract value by the tables, else by the
// exam's own sale value (no price table at all: not R$ 0,00).
TEST_F(Atendimentos, TheReceptionChargesAContractAttendanceAsItsContractSays)
{
    const auto exames = [](int atendimento) {
        return valorSql(QStringLiteral("SELECT string_agg(ID_Exame || ':' || Pgto || ':' || COALESCE(Vlr_Exame::text, '-')"
                                       " || ':' || COALESCE(Vlr_Custo::text, '-'), ' ' ORDER BY ID_Exame)"
                                       " FROM Atend_Exames WHERE ID_Atendimento = %1")
                            .arg(atendimento))
            .toString();
    };
    sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, Vlr_Venda, Vlr_Custo) VALUES (1, %1, 33, 12),"
                       " (1, %2, 28, 9) ON CONFLICT DO NOTHING")
            .arg(kExame)
            .arg(kExamePeriodico));
    const auto fim = qScopeGuard([] {
        sql(QStringLiteral("DELETE FROM Cli_ContrExCompl WHERE ID_Contrato = %1").arg(kContrato));
        sql(QStringLiteral("DELETE FROM Prod_Emp WHERE ID_Empresa = 1 AND ID_Produto IN (%1, %2)")
                .arg(kExame)
                .arg(kExamePeriodico));
    });

    Abertura faturado;
    faturado.origem = 0;
    ASSERT_EQ(abre(faturado), QString());
    EXPECT_EQ(exames(kPrimeiro), QStringLiteral("2:2:-:- %1:2:-:-").arg(kExame)) << "invoiced, not at the desk";
    conclui(kPrimeiro);

    sql(QStringLiteral("UPDATE Cli_Contratos SET Pgto = 0, Cobr_ServMed = 1, Vlr_ExMedAdm = 95 WHERE ID_Contrato = %1")
            .arg(kContrato));
    sql(QStringLiteral("INSERT INTO Cli_ContrExCompl (ID_Contrato, ID_Exame, Vlr_ExComplAdm) VALUES (%1, %2, 40)")
            .arg(kContrato)
            .arg(kExame));
    Abertura caixa;
    caixa.atendimento = kPrimeiro + 1;
    caixa.origem = 0;
    ASSERT_EQ(abre(caixa), QString());
    EXPECT_EQ(exames(kPrimeiro + 1), QStringLiteral("2:1:95.00:- %1:1:40.00:12.00").arg(kExame));
    conclui(kPrimeiro + 1);

    Abertura periodico;
    periodico.atendimento = kPrimeiro + 2;
    periodico.origem = 0;
    periodico.tipo = 3;
    periodico.semExameMedico = true;
    ASSERT_EQ(abre(periodico), QString());
    EXPECT_EQ(exames(kPrimeiro + 2), QStringLiteral("%1:1:28.00:9.00").arg(kExamePeriodico));
}

// The physical examination's questionnaire takes the items asked in the kind
// and of the employee's sex or of both, in the questionnaire's order.
TEST_F(Atendimentos, ThePhysicalExamsItemsFollowTheKindAndTheSex)
{
    const struct {
        const char* caso;
        int tipo;
        int funcionario;
        QList<int> perguntas;
    } casos[] = {
        {"admissional, man", 2, kFuncionario, {kPerguntaAdm}},
        {"admissional, woman", 2, kFuncionaria, {kPerguntaAdm, kPerguntaFeminina}},
        {"periodic, man", 3, kFuncionario, {kPerguntaPer}},
        {"periodic, woman", 3, kFuncionaria, {kPerguntaPer, kPerguntaFeminina}},
        {"return to work: no item marks it", 4, kFuncionario, {}},
    };
    // The client attends walk-in: open attendances do not stop the next one
    // (and the server takes the regime only as the client's).
    sql(QStringLiteral("UPDATE Cli_AD SET Atendimento = 1 WHERE ID_Cliente = %1").arg(kCliente));
    const auto contrato = qScopeGuard(
        [] { sql(QStringLiteral("UPDATE Cli_AD SET Atendimento = NULL WHERE ID_Cliente = %1").arg(kCliente)); });
    int id = kPrimeiro;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Abertura a;
        a.atendimento = ++id;
        a.tipo = c.tipo;
        a.funcionario = c.funcionario;
        a.atendimentoTipo = 1;
        ASSERT_EQ(abre(a), QString());
        QList<int> perguntas;
        QSqlQuery q(vemo::testing::TestServer::shared().database());
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT ID_Pergunta FROM Atend_ExFisAnam WHERE ID_Atendimento = %1"
                                          " AND Resposta = 1 ORDER BY Pos_Grup, Pos_Perg")
                               .arg(id)));
        while (q.next())
            perguntas << q.value(0).toInt();
        EXPECT_EQ(perguntas, c.perguntas);
        EXPECT_EQ(deAtendimento("Atend_Exames", id, QStringLiteral(" AND ID_Exame = %1").arg(c.tipo)), 1);
    }
    EXPECT_EQ(deAtendimento("Atend_Exames", kPrimeiro + 2, QStringLiteral(" AND ID_Exame = %1").arg(kExameFeminino)), 1)
        << "the admissional exam for women";
    EXPECT_EQ(deAtendimento("Atend_Exames", kPrimeiro + 1, QStringLiteral(" AND ID_Exame = %1").arg(kExameFeminino)), 0);
}

// Every value of the command must be the stored row's, the user the logged
// one, and what it names the client's; a refusal leaves nothing.
TEST_F(Atendimentos, ACommandThatDoesNotMatchItsRowIsRefusedWithNothingWritten)
{
    const struct {
        const char* caso;
        int valor;         // position in the command (0-based); -1: the row changes
        QString texto;     // the command's value there
        const char* linha; // the row's column changed instead (with valor -1)
        QVariant novo;
        const char* motivo;
    } casos[] = {
        {"another client", 10, QString::number(kOutroCliente), nullptr, {}, "o cliente"},
        {"another employee", 4, QString::number(kFuncionaria), nullptr, {}, "o funcionário"},
        {"another company", 0, "2", nullptr, {}, "a empresa"},
        {"another kind", 1, "3", nullptr, {}, "o tipo de exame"},
        {"another unit", 3, "2", nullptr, {}, "a unidade de atendimento"},
        {"another record form", 8, "2", nullptr, {}, "o formulário do prontuário"},
        {"another site", 11, "0", nullptr, {}, "o estabelecimento"},
        {"another map", 13, QString::number(kMapaOutro), nullptr, {}, "o mapeamento de riscos"},
        {"no map", 13, "0", nullptr, {}, "o mapeamento de riscos"},
        {"no environment", 16, "", nullptr, {}, "o ambiente de trabalho"},
        {"another position", 17, "1", nullptr, {}, "o cargo"},
        {"walk-in", 18, "1", nullptr, {}, "o tipo de atendimento"},
        {"eSocial", 19, "0", nullptr, {}, "o eSocial"},
        {"order", 20, "2", nullptr, {}, "a ordem do exame"},
        {"origin", 21, "0", nullptr, {}, "a origem"},
        {"application", 22, "3", nullptr, {}, "a aplicação"},
        {"another attendance", 6, QString::number(kPrimeiro + 9), nullptr, {}, "somente a inclusão"},
        {"another user in the command", 25, "1", nullptr, {}, "não é o usuário conectado"},
        {"an occupation that is not the row's", 14, "5", nullptr, {}, "a admissão"},
        {"the questionnaire of the physical exam as the record's", 7, QString::number(kQuestExFisico), nullptr, {},
         "não é um questionário do prontuário"},
        {"another client's map in both", -1, {}, "ID_MapRisco", kMapaOutro, "o mapeamento de riscos"},
        {"a concluded row", -1, {}, "Status", 1, "em aberto"},
        // Row and command agree, but the regime is not the client's.
        {"walk-in for a contract client", -1, {}, "Atendimento", 1, "não é o do cliente (0)"},
        {"a partner's for an own client", -1, {}, "Atendimento", 2, "não é cliente de um parceiro"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        Abertura a;
        QVariantMap linha = a.linha();
        QStringList valores = a.valores();
        if (c.valor >= 0) {
            valores[c.valor] = c.texto;
        } else {
            linha[QString::fromLatin1(c.linha)] = c.novo;
            if (QByteArray(c.linha) == "ID_MapRisco")
                valores[13] = c.novo.toString();
            if (QByteArray(c.linha) == "Atendimento")
                valores[18] = c.novo.toString();
        }
        const QString erro = abre(linha, textoAbertura(valores));
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motivo))) << erro.toStdString();
        EXPECT_EQ(deAtendimento("Atendimentos"), 0);
        EXPECT_EQ(derivadas(kPrimeiro), 0);
    }
    // The same row with its own command is kept.
    ASSERT_EQ(abre(Abertura{}), QString());
}

// Kinds 2 to 7 are opened only with the command; a complementary attendance
// (kind 8) is a plain insert and starts with nothing.
TEST_F(Atendimentos, AComplementaryAttendanceIsAPlainInsert)
{
    Abertura complementar;
    complementar.tipo = 8;
    complementar.local = -1;
    complementar.ambiente = 0;
    complementar.cargo = 0;
    complementar.mapa = 0;
    EXPECT_TRUE(abre(complementar.linha(), QStringLiteral("I1;")).contains(QStringLiteral("sem comando")));
    ASSERT_EQ(abre(complementar.linha(), QString()), QString());
    EXPECT_EQ(deAtendimento("Atendimentos", kPrimeiro, QStringLiteral(" AND Tipo_Exame = 8")), 1);
    EXPECT_EQ(derivadas(kPrimeiro), 0);

    for (int tipo : {2, 7}) {
        SCOPED_TRACE(tipo);
        Abertura a;
        a.atendimento = kPrimeiro + tipo;
        a.tipo = tipo;
        EXPECT_TRUE(abre(a.linha(), QString()).contains(QStringLiteral("só é incluído com o comando de abertura")));
        EXPECT_EQ(deAtendimento("Atendimentos", a.atendimento), 0);
    }
}

// A contract attendance of kinds 2 to 6 is refused while another one is
// open; a consultation (kind 7) is not, and a concluded one stops nothing.
TEST_F(Atendimentos, ASecondOpenAttendanceIsRefused)
{
    ASSERT_EQ(abre(Abertura{}), QString());
    Abertura segundo;
    segundo.atendimento = kPrimeiro + 1;
    segundo.tipo = 3;
    EXPECT_TRUE(abre(segundo).contains(QStringLiteral("Existe atendimento em aberto. Atendimento nº: %1").arg(kPrimeiro)));
    EXPECT_EQ(deAtendimento("Atendimentos", segundo.atendimento), 0);
    EXPECT_EQ(deAtendimento("Atend_Exames", segundo.atendimento) + deAtendimento("Atend_Riscos", segundo.atendimento)
                  + deAtendimento("Atend_ExFisAnam", segundo.atendimento),
              0);

    Abertura consulta;
    consulta.atendimento = kPrimeiro + 2;
    consulta.tipo = 7;
    EXPECT_EQ(abre(consulta), QString());
    EXPECT_EQ(deAtendimento("Atend_Exames", consulta.atendimento, QStringLiteral(" AND ID_Exame = 7 AND PPP = 1")), 1);

    conclui(kPrimeiro);
    conclui(consulta.atendimento);
    EXPECT_EQ(abre(segundo), QString());
}

// Two workstations confirm an opening for the same employee at once: both
// rows are written before either checks, yet one wins and the other is told
// of the winner's attendance. A third transaction holds the employee's lock
// until both wait for it, so that they truly overlap.
TEST_F(Atendimentos, TwoWorkstationsOpeningAtOnceOneWins)
{
    const QString nomeTrava = QStringLiteral("trava_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    const QString origem = vemo::testing::TestServer::shared().database().connectionName();
    std::atomic<int> fase{0}; // 1 locked, 2 released
    std::atomic<bool> ambasEsperaram{false};
    std::thread trava([&] {
        {
            QSqlDatabase db = QSqlDatabase::cloneDatabase(origem, nomeTrava);
            if (!db.open()) {
                fase = 2;
                return;
            }
            QSqlQuery q(db);
            q.exec(QStringLiteral("BEGIN"));
            q.exec(QStringLiteral("SELECT 1 FROM Cli_Funcionarios WHERE ID_Cliente = %1 AND ID_Funcionario = %2"
                                  " FOR NO KEY UPDATE")
                       .arg(kCliente)
                       .arg(kFuncionario));
            fase = 1;
            for (int i = 0; i < 300 && !ambasEsperaram; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (q.exec(QStringLiteral("SELECT count(*) FROM pg_locks WHERE NOT granted")) && q.next())
                    ambasEsperaram = q.value(0).toInt() >= 2;
            }
            q.exec(QStringLiteral("COMMIT"));
            fase = 2;
        }
        QSqlDatabase::removeDatabase(nomeTrava);
    });
    while (fase == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    Abertura outra;
    outra.atendimento = kPrimeiro + 1;
    QString erroOutra = QStringLiteral("não aplicado");
    std::thread estacao([&] {
        // The other workstation: its own connection, taking up the suite's
        // login session.
        remote::RemoteConnection conexao;
        remote::ApplySettings(conexao, remote::TransportCredentials::load(), remote::TransportSettings::load());
        conexao.SetHostName(vemo::testing::TestServer::shared().host());
        conexao.SetPort(vemo::testing::TestServer::shared().port());
        conexao.SetApp(QStringLiteral("Local"));
        conexao.Open();
        remote::RemoteProviderConnection provedores(&conexao, QStringLiteral("TDMAtendimentos"));
        ClientDataSet ds;
        abreProvedor(ds, &provedores, QStringLiteral("DspAtendimentos"), {kCliente, kFuncionario});
        ds.Append();
        poe(ds, outra.linha());
        ds.Post();
        erroOutra = aplicaComComando({&ds}, outra.comando());
    });
    const QString erroEsta = abre(Abertura{});
    estacao.join();
    trava.join();
    EXPECT_TRUE(ambasEsperaram) << "the two openings did not wait for the employee's lock together";

    const QString aberto = QStringLiteral("Existe atendimento em aberto. Atendimento nº: ");
    EXPECT_NE(erroEsta.isEmpty(), erroOutra.isEmpty()) << erroEsta.toStdString() << " / " << erroOutra.toStdString();
    const int vencedor = erroEsta.isEmpty() ? kPrimeiro : outra.atendimento;
    const QString perdedor = erroEsta.isEmpty() ? erroOutra : erroEsta;
    EXPECT_TRUE(perdedor.contains(aberto + QString::number(vencedor))) << perdedor.toStdString();
    EXPECT_EQ(linhas(QStringLiteral("Atendimentos"), QStringLiteral("ID_Cliente = %1").arg(kCliente)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Atend_Exames"),
                     QStringLiteral("ID_Atendimento IN (%1, %2)").arg(kPrimeiro).arg(outra.atendimento)),
              deAtendimento("Atend_Exames", vencedor));
}

// "E" deletes the open attendance it names with its rows, and the record it
// made while no other attendance uses it; a concluded one, one without the
// command and one with slips stay.
TEST_F(Atendimentos, TheDeleteCommandTakesOnlyAnOpenAttendanceWithItsRows)
{
    ASSERT_EQ(abre(Abertura{}), QString());
    ClientDataSet ad, evolucao;
    abreProvedor(ad, dm.DMAtendimentos, QStringLiteral("DspAtend_Ad"), {kPrimeiro});
    ad.Append();
    poe(ad, {{"ID_Atendimento", kPrimeiro}, {"Anota_Medica", QStringLiteral("Anotação")}});
    ad.Post();
    const int prontuario =
        valorSql(QStringLiteral("SELECT ID_Prontuario FROM Prontuarios WHERE ID_Atendimento = %1").arg(kPrimeiro)).toInt();
    abreProvedor(evolucao, dm.DMAtendimentos, QStringLiteral("DspPront_Evolucao"), {prontuario, kPrimeiro});
    evolucao.Append();
    poe(evolucao, {{"ID_Prontuario", prontuario}, {"ID_Atendimento", kPrimeiro}, {"Obs", QStringLiteral("Evolução")}});
    evolucao.Post();
    ASSERT_EQ(aplicaComComando({&ad, &evolucao}, QString()), QString());

    const struct {
        const char* caso;
        QString comando;
        const char* motivo;
    } recusas[] = {
        {"no command", QString(), "só é excluído com o comando"},
        {"another attendance's command", QStringLiteral("E%1;").arg(kPrimeiro + 1), "só é excluído com o comando"},
        {"a malformed command", QStringLiteral("E%1").arg(kPrimeiro), "formato inválido"},
    };
    for (const auto& r : recusas) {
        SCOPED_TRACE(r.caso);
        EXPECT_TRUE(exclui(kPrimeiro, r.comando).contains(QString::fromUtf8(r.motivo)));
        EXPECT_EQ(deAtendimento("Atendimentos"), 1);
    }

    // A slip of the attendance keeps it.
    sql(QStringLiteral("INSERT INTO Guia_Enc (ID_GuiaEnc, ID_Cliente, ID_Funcionario, ID_Atendimento) VALUES (957001, %1,"
                       " %2, %3)")
            .arg(kCliente)
            .arg(kFuncionario)
            .arg(kPrimeiro));
    EXPECT_TRUE(exclui(kPrimeiro, QStringLiteral("E%1;").arg(kPrimeiro)).contains(QStringLiteral("guias de encaminhamento")));
    sql(QStringLiteral("DELETE FROM Guia_Enc WHERE ID_GuiaEnc = 957001"));
    // So does a charged exam.
    sql(QStringLiteral("UPDATE Atend_Exames SET Cobrado = 0 WHERE ID_Atendimento = %1").arg(kPrimeiro));
    EXPECT_TRUE(exclui(kPrimeiro, QStringLiteral("E%1;").arg(kPrimeiro)).contains(QStringLiteral("já cobrado")));
    EXPECT_EQ(deAtendimento("Atendimentos"), 1);
    sql(QStringLiteral("UPDATE Atend_Exames SET Cobrado = 1 WHERE ID_Atendimento = %1").arg(kPrimeiro));

    // Another open attendance of the employee uses the record: it stays.
    Abertura consulta;
    consulta.atendimento = kPrimeiro + 1;
    consulta.tipo = 7;
    ASSERT_EQ(abre(consulta), QString());
    ASSERT_EQ(exclui(kPrimeiro, QStringLiteral("E%1;").arg(kPrimeiro)), QString());
    EXPECT_EQ(deAtendimento("Atendimentos"), 0);
    for (const char* tabela : {"Atend_Exames", "Atend_Riscos", "Atend_ExFisAnam", "Atend_Ad", "Pront_Evolucao"})
        EXPECT_EQ(deAtendimento(tabela), 0) << tabela;
    EXPECT_EQ(linhas(QStringLiteral("Prontuarios"), QStringLiteral("ID_Prontuario = %1").arg(prontuario)), 1);
    EXPECT_EQ(linhas(QStringLiteral("Pront_Anamnese"), QStringLiteral("ID_Prontuario = %1").arg(prontuario)), 2);

    // A concluded attendance is never deleted.
    conclui(consulta.atendimento);
    EXPECT_TRUE(exclui(consulta.atendimento, QStringLiteral("E%1;").arg(consulta.atendimento))
                    .contains(QStringLiteral("Não é possível realizar esta operação. Este atendimento já foi concluído.")));
    EXPECT_EQ(deAtendimento("Atendimentos", consulta.atendimento), 1);

    // The last attendance that made the record takes it along.
    sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Atendimento = %1").arg(consulta.atendimento));
    Abertura novo;
    novo.atendimento = kPrimeiro + 2;
    sql(QStringLiteral("DELETE FROM Prontuarios WHERE ID_Prontuario = %1").arg(prontuario));
    ASSERT_EQ(abre(novo), QString());
    ASSERT_EQ(exclui(novo.atendimento, QStringLiteral("E%1;").arg(novo.atendimento)), QString());
    EXPECT_EQ(linhas(QStringLiteral("Prontuarios"), QStringLiteral("ID_Cliente = %1 AND ID_Funcionario = %2")
                                                        .arg(kCliente)
                                                        .arg(kFuncionario)),
              0);
    EXPECT_EQ(linhas(QStringLiteral("Pront_Anamnese"), QStringLiteral("ID_Prontuario NOT IN (SELECT ID_Prontuario"
                                                                      " FROM Prontuarios)")),
              0);
}

// The attendances answer to module 320: without its view right nothing is
// read, without its insert right nothing opened; the status and the
// certificate's dates change only with resource 11.
// A receptionist given in the rights editor the attendances (view, edit and
// insert) and the reception, not the certificate's release, opens a
// patient's attendance at the reception and saves its record; the release's
// status and certificate's date are not his to write. Nor is the
// certificate's date anyone's on an open attendance: it comes with the
// release, which concludes it.
TEST_F(Atendimentos, AReceptionistOpensAnAttendanceTheCertificatesDateWaitsForTheRelease)
{
    int atendimento = kPrimeiro;
    const auto altera = [&](const QVariantMap& mudancas) {
        abreLista();
        EXPECT_TRUE(lista.Locate(QStringLiteral("ID_Atendimento"), atendimento));
        lista.Edit();
        poe(lista, mudancas);
        lista.Post();
        return aplicaComComando({&lista}, QString());
    };
    // The suite's user, who may release: no certificate date on an open
    // attendance, included with it, kept open or reopened with it.
    const QString emAberto = QStringLiteral("Não é possível gravar a data do atestado de um atendimento em aberto");
    Abertura complementar;
    complementar.tipo = 8;
    complementar.local = -1;
    complementar.ambiente = complementar.cargo = complementar.mapa = 0;
    QVariantMap comData = complementar.linha();
    comData.insert(QStringLiteral("Dta_Atestado"), QDate::currentDate());
    const QString incluida = abre(comData, QString());
    EXPECT_TRUE(incluida.contains(emAberto)) << incluida.toStdString();
    EXPECT_EQ(deAtendimento("Atendimentos", kPrimeiro), 0);
    ASSERT_EQ(abre(Abertura{}), QString());
    for (const QVariantMap& mudancas : {QVariantMap{{"Dta_Atestado", QDate::currentDate()}},
                                        QVariantMap{{"Status", 0}, {"Dta_Atestado", QDate::currentDate()}}}) {
        const QString recusa = altera(mudancas);
        EXPECT_TRUE(recusa.contains(emAberto)) << recusa.toStdString();
    }
    EXPECT_EQ(deAtendimento("Atendimentos", kPrimeiro, QStringLiteral(" AND Dta_Atestado IS NULL")), 1);
    conclui(kPrimeiro);

    constexpr int kRecepcionista = 957601;
    entraComoUsuario(kRecepcionista, QStringLiteral("Recepcionista Atendimento"), 2, QStringLiteral("recep957"),
                     QStringLiteral("r3cep957"), [this] {
                         direitosDoEditor(kRecepcionista, [](config::TModeloAcesso& m) {
                             marcaMenu(m, 4);
                             marca(m, 4, 320, 0,
                                   {config::CaixaAcesso::Consultar, config::CaixaAcesso::Alterar,
                                    config::CaixaAcesso::Incluir});
                             marca(m, 4, 325, 0, {config::CaixaAcesso::Habilitar});
                         });
                     });
    Abertura recepcao;
    recepcao.atendimento = atendimento = kPrimeiro + 1;
    recepcao.origem = 0;
    recepcao.usuarioLinha = recepcao.usuarioComando = kRecepcionista;
    ASSERT_EQ(abre(recepcao), QString());
    EXPECT_EQ(deAtendimento("Atendimentos", atendimento, QStringLiteral(" AND Status = 0")), 1);
    EXPECT_GT(deAtendimento("Atend_Exames", atendimento), 0);
    EXPECT_EQ(altera({{"Cod_Senha", QStringLiteral("R7")}}), QString());
    for (const QVariantMap& liberacao : {QVariantMap{{"Status", 1}}, QVariantMap{{"Dta_Atestado", QDate::currentDate()}}}) {
        const QString recusa = altera(liberacao);
        EXPECT_TRUE(recusa.contains(vemo::test::fInicioRecusaDireito())) << recusa.toStdString();
    }
}

TEST_F(Atendimentos, TheAttendancesAnswerToTheirModuleAndTheReleaseResource)
{
    ASSERT_EQ(abre(Abertura{}), QString());
    const int u = usuario();
    const auto limpaDireitos = qScopeGuard([&] {
        semDireitos(u);
        reconecta();
    });
    // (consult, insert of module 320, access to resource 11)
    const auto direitos = [&](int consultar, int incluir, int liberar) {
        direitosModulo(u, 4, 320, {consultar, 0, incluir, 0}, 11, {0, 0, 0, 0, liberar});
        reconecta();
    };

    direitos(1, 0, 0);
    try {
        abreLista();
        ADD_FAILURE() << "read without the view right";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(vemo::test::fInicioRecusaDireito())) << e.message().toStdString();
    }
    lista.Close();

    direitos(0, 1, 0);
    Abertura segundo;
    segundo.atendimento = kPrimeiro + 1;
    segundo.atendimentoTipo = 1;
    EXPECT_TRUE(abre(segundo).contains(vemo::test::fInicioRecusaDireito()));
    EXPECT_EQ(deAtendimento("Atendimentos", segundo.atendimento), 0);

    // Without resource 11: the senha changes, the status and ASO date do not.
    direitos(0, 0, 1);
    const struct {
        const char* campo;
        QVariant valor;
        bool recusado;
    } mudancas[] = {
        {"Cod_Senha", QStringLiteral("A12"), false},
        {"Status", 1, true},
        {"Dta_Atestado", QDate(2026, 3, 2), true},
        {"Dta_Demissao", QDate(2026, 3, 2), true},
    };
    for (const auto& m : mudancas) {
        SCOPED_TRACE(m.campo);
        abreLista();
        ASSERT_TRUE(lista.Locate(QStringLiteral("ID_Atendimento"), kPrimeiro));
        lista.Edit();
        lista.FieldByName(QString::fromLatin1(m.campo))->SetValue(m.valor);
        lista.Post();
        EXPECT_EQ(aplicaComComando({&lista}, QString()).contains(vemo::test::fInicioRecusaDireito()), m.recusado);
    }
    EXPECT_EQ(deAtendimento("Atendimentos", kPrimeiro,
                            QStringLiteral(" AND Cod_Senha = 'A12' AND Status = 0 AND Dta_Atestado IS NULL")),
              1);
    // With it the status passes the right and meets the release's own
    // checks: a bare "Apto" conclusion of a contract attendance lacks the
    // release command; an "Inapto" release as the dialog writes it (the
    // exams with their results) concludes.
    direitos(0, 0, 0);
    const auto altera = [&](const QVariantMap& mudancas) {
        abreLista();
        EXPECT_TRUE(lista.Locate(QStringLiteral("ID_Atendimento"), kPrimeiro));
        lista.Edit();
        for (auto it = mudancas.begin(); it != mudancas.end(); ++it)
            lista.FieldByName(it.key())->SetValue(it.value());
        lista.Post();
        return aplicaComComando({&lista}, QString());
    };
    const QString semComando = altera({{"Status", 1}});
    EXPECT_TRUE(semComando.contains(QStringLiteral("somente com o comando de liberação"))) << semComando.toStdString();
    EXPECT_FALSE(semComando.contains(vemo::test::fInicioRecusaDireito()));
    sql(QStringLiteral("UPDATE Atend_Exames SET Resultado = 2 WHERE ID_Atendimento = %1").arg(kPrimeiro));
    EXPECT_EQ(altera({{"Status", 1},
                       {"Resultado", 1},
                       {"ID_Parecer", 2},
                       {"ID_Medico", u},
                       {"Dta_Atestado", QDate::currentDate()},
                       {"Dta_Inicio", QDate::currentDate()}}),
              QString());
    EXPECT_EQ(deAtendimento("Atendimentos", kPrimeiro, QStringLiteral(" AND Status = 1")), 1);

    // The record's header (admission, blood type, birth date and sex, site,
    // environment and position) is read with the attendances' module alone.
    ClientDataSet cabecalho;
    EXPECT_NO_THROW(pRetornaDataSetServer(&cabecalho, clinic::fConsultaCabecalho(kPrimeiro, true, true, 2).sql));
    EXPECT_EQ(cabecalho.RecordCount(), 1);
    // So are the new-attendance dialog's lists (the client's sites with their
    // maps, the map's environments and positions, the units' and the
    // professionals' settings) and what the clinical forms' packages print.
    for (const char* tabela : {"Cli_LotaSub", "Cli_MapRiscos", "Cli_MRLotacoes", "Cli_MRCargos", "Cli_AD", "Parc_Cfg",
                               "Prof_Cfg", "Usu_Cfg", "Pessoas", "Emp_Cfg", "Vemo_Impressao", "Vemo_Formatacao",
                               "Vemo_Fontes", "Municipios", "Cfg_AnamItens", "Cfg_AnamGrupos", "Perg_Grupos",
                               "Perg_Anamnese", "Medicamentos", "Atend_Exames", "Atend_ExFisico", "Atend_ExFisAnam",
                               "Atend_ExFisObs", "Atend_Medicamentos", "Atend_Ad", "Prontuarios", "Pront_Anamnese",
                               "Pront_AnamObs", "Pront_Evolucao"}) {
        SCOPED_TRACE(tabela);
        ClientDataSet ds;
        EXPECT_NO_THROW(
            pRetornaDataSetServer(&ds, QStringLiteral("SELECT 1 AS Um FROM %1 LIMIT 1").arg(QLatin1String(tabela))));
    }
    // Reading is all: the places, maps and settings are still written by
    // their own modules only.
    for (const char* tabela : {"Cli_Lotacoes", "Cli_MRCargos", "Parc_Cfg", "Prof_Cfg"}) {
        SCOPED_TRACE(tabela);
        try {
            fExecSQLServer(QStringLiteral("DELETE FROM %1 WHERE 1 = 0").arg(QLatin1String(tabela)));
            ADD_FAILURE() << "written with the attendances' module";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("permissão"))) << e.message().toStdString();
        }
    }
}

} // namespace
