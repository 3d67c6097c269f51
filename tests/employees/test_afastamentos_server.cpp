// The absences on a real server: the eSocial event command that travels with
// an absence's apply (event rows created and linked, the rectified absence
// deactivated, everything refused together when the command does not fit),
// and the CID-10 / NTEP lookup.

#include "support/RecusaDireito.h"
#include "../config/CadastrosTestSupport.h"

#include "core/MainWindowState.h"
#include "core/UFuncoes.h"
#include "employees/UConsultaCID.h"
#include "platform/data/Direitos.h"

#include <QScopeGuard>

using namespace vemo;
using namespace vemo::test;

namespace {

constexpr int kCliente = 941001;
constexpr int kFuncionario = 941002;
constexpr int kOutroCliente = 941003;
constexpr int kContrato = 941004;
constexpr int kLocal = 941005;
constexpr int kLocalOutro = 941006;
// The creator the server writes: the logged user (the suite's).
const int kCriador = vemo::testing::TestServer::testUserId();

class Afastamentos : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente IN (%1, %2)").arg(kCliente).arg(kOutroCliente));
        // The link keeps its histories: they go first.
        sql(QStringLiteral("DELETE FROM Afastamento WHERE ID_Cliente IN (%1, %2)").arg(kCliente).arg(kOutroCliente));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente IN (%1, %2)").arg(kCliente).arg(kOutroCliente));
        sql(QStringLiteral("DELETE FROM Cli_Lotacoes WHERE ID_Lotacao IN (%1, %2)").arg(kLocal).arg(kLocalOutro));
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente IN (%1, %2)").arg(kCliente).arg(kOutroCliente));
        sql(QStringLiteral("DELETE FROM Cli_Contratos WHERE ID_Contrato = %1").arg(kContrato));
        sql(QStringLiteral("DELETE FROM Pess_Juridica WHERE ID_Pessoa IN (%1, %2)").arg(kCliente).arg(kOutroCliente));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa BETWEEN %1 AND %2").arg(kCliente).arg(kOutroCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Cliente Afast', 1, 0),"
                           " (%2, 'Outro Cliente', 1, 0)")
                .arg(kCliente)
                .arg(kOutroCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status) VALUES (%1, 'Func Afast', 1, 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (%1, %3), (%2, %3)")
                .arg(kCliente)
                .arg(kOutroCliente)
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa) VALUES (%1, %2, 1)")
                .arg(kContrato)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, eSocial, gerEvS2230) VALUES (%1, %2, 0, 0)")
                .arg(kCliente)
                .arg(kContrato));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, Descricao)"
                           " VALUES (%1, %2, 1, 'Matriz Afast'), (%3, %4, 1, 'Outra Afast')")
                .arg(kLocal)
                .arg(kCliente)
                .arg(kLocalOutro)
                .arg(kOutroCliente));
    }

    void TearDown() override
    {
        mainWindowState().CpgModulos.Hint.clear();
        CadastrosServidor::TearDown();
    }

    ClientDataSet* abre(int cliente = kCliente)
    {
        ClientDataSet* ds = dm.CdsAfastamento;
        ds->Close();
        if (ds->params().isEmpty())
            ds->FetchParams();
        ds->ParamByName(QStringLiteral("ID_Cliente")).value = cliente;
        ds->ParamByName(QStringLiteral("ID_Funcionario")).value = kFuncionario;
        ds->Open();
        return ds;
    }

    // Applies the pending changes with the owner data as the record forms
    // send it; false when the server refused.
    bool aplica(ClientDataSet* ds, const QString& comando)
    {
        mainWindowState().CpgModulos.Hint = comando;
        const auto limpa = qScopeGuard([] { mainWindowState().CpgModulos.Hint.clear(); });
        bool ok = false;
        erro.clear();
        try {
            ok = ds->ApplyUpdates(0) == 0;
        } catch (const Exception& e) {
            erro = e.message();
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
        if (!ok)
            ds->CancelUpdates();
        return ok;
    }

    // A new absence (or rectification) of the employee, applied with the command.
    bool novo(int id, const QString& comando, int tpRegistro = 1, int motivo = 1, int anterior = 0,
              int cliente = kCliente)
    {
        ClientDataSet* ds = abre(cliente);
        ds->Append();
        const QVariantMap v{{"ID_Cliente", cliente},    {"ID_Funcionario", kFuncionario},
                            {"ID_Afastamento", id},     {"dtIniAfast", QDate(2026, 3, 2)},
                            {"ID_MotAfast", motivo},    {"tpRegistro", tpRegistro},
                            {"eSocial", 0},             {"Status", 0},
                            {"ID_Usu_Cad", kCriador}};
        for (auto it = v.begin(); it != v.end(); ++it)
            ds->FieldByName(it.key())->SetValue(it.value());
        if (anterior > 0) {
            ds->FieldByName(QStringLiteral("ID_RegAnt"))->SetAsInteger(anterior);
            ds->FieldByName(QStringLiteral("ID_RegOrigem"))->SetAsInteger(anterior);
        }
        ds->Post();
        return aplica(ds, comando);
    }

    // Records the end of the absence with the command.
    bool termina(int id, const QString& comando)
    {
        ClientDataSet* ds = abre();
        EXPECT_TRUE(ds->Locate(QStringLiteral("ID_Afastamento"), id));
        ds->Edit();
        ds->FieldByName(QStringLiteral("dtTermAfast"))->SetValue(QDate(2026, 3, 9));
        ds->FieldByName(QStringLiteral("Status"))->SetAsInteger(1);
        ds->Post();
        return aplica(ds, comando);
    }

    static QString comando(int id, int tipo, const QString& recibo = {}, int codigo = 2230, int cliente = kCliente,
                           int local = kLocal, int criador = kCriador, int empresa = 1)
    {
        return QStringLiteral("e%1;%2;%3;%4;%5;%6;%7;0;%8;%9;")
            .arg(empresa)
            .arg(cliente)
            .arg(local)
            .arg(kFuncionario)
            .arg(codigo)
            .arg(tipo)
            .arg(id)
            .arg(criador)
            .arg(recibo);
    }

    QString erro; // the last refusal

    static int novoId() { return fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_Afastamento")); }

    QVariant afast(const char* coluna, int id)
    {
        return valorSql(QStringLiteral("SELECT %1 FROM Afastamento WHERE ID_Afastamento = %2")
                            .arg(QString::fromLatin1(coluna))
                            .arg(id));
    }

    int eventos(int id) { return linhas(QStringLiteral("eSocial_Eventos"), QStringLiteral("ID_Registro = %1").arg(id)); }
};

TEST_F(Afastamentos, StartRectificationAndEndEachCreateTheirEventAndLinkIt)
{
    const int a = novoId();
    ASSERT_TRUE(novo(a, comando(a, 1))) << erro.toStdString();
    const int ev = afast("ID_EvS2230", a).toInt();
    ASSERT_GT(ev, 0);
    EXPECT_EQ(eventos(a), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', codEvento, tpOperacao, Situacao, Status, indRetif,"
                                      " Orig_Registro, ID_Empresa, ID_Cliente, ID_Local, ID_Funcionario, ID_Registro,"
                                      " ID_Usu_Cad, COALESCE(nrReciboRetif, '-'))"
                                      " FROM eSocial_Eventos WHERE ID_EveSocial = %1")
                           .arg(ev))
                  .toString(),
              QStringLiteral("2230|1|1|1|1|1|1|%1|%2|%3|%4|%5|-")
                  .arg(kCliente)
                  .arg(kLocal)
                  .arg(kFuncionario)
                  .arg(a)
                  .arg(vemo::testing::TestServer::testUserId()));
    // The list shows the linked event's operation and status.
    ClientDataSet* ds = abre();
    ASSERT_TRUE(ds->Locate(QStringLiteral("ID_Afastamento"), a));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("tpOperacaoS2230"))->AsInteger(), 1);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("StatusS2230"))->AsInteger(), 1);
    EXPECT_EQ(ds->FieldByName(QStringLiteral("codMotAfast"))->AsString(), QStringLiteral("01"));

    // The transmission component sends it; the rectification carries its receipt.
    sql(QStringLiteral("UPDATE eSocial_Eventos SET nrRecibo = '1.1.0000000000000000001', Status = 6"
                       " WHERE ID_EveSocial = %1")
            .arg(ev));
    const int r = novoId();
    ASSERT_TRUE(novo(r, comando(r, 2, QStringLiteral("1.1.0000000000000000001")), 2, 2, a));
    EXPECT_EQ(afast("Status", a).toInt(), 2) << "the rectified absence is deactivated";
    const int evr = afast("ID_EvS2230", r).toInt();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT indRetif || '|' || nrReciboRetif FROM eSocial_Eventos"
                                      " WHERE ID_EveSocial = %1")
                           .arg(evr))
                  .toString(),
              QStringLiteral("2|1.1.0000000000000000001"))
        << "a rectification of the received event";
    ds = abre();
    ASSERT_TRUE(ds->Locate(QStringLiteral("ID_Afastamento"), r));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("codMotAfastAnt"))->AsString(), QStringLiteral("01"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("dtIniAfastAnt"))->AsDateTime().date(), QDate(2026, 3, 2));

    // The end of the rectification: an event of operation 3, now the linked one.
    ASSERT_TRUE(termina(r, comando(r, 3)));
    const int evt = afast("ID_EvS2230", r).toInt();
    EXPECT_NE(evt, evr);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT tpOperacao FROM eSocial_Eventos WHERE ID_EveSocial = %1").arg(evt)).toInt(),
              3);
    EXPECT_EQ(eventos(r), 2);
}

TEST_F(Afastamentos, AnApplyWithoutACommandCreatesNoEvent)
{
    const int a = novoId();
    ASSERT_TRUE(novo(a, QString()));
    EXPECT_EQ(eventos(a), 0);
    EXPECT_TRUE(afast("ID_EvS2230", a).isNull());
}

TEST_F(Afastamentos, ACommandThatDoesNotFitIsRefusedWithTheAbsence)
{
    struct Caso {
        const char* nome;
        std::function<QString(int)> texto;
    } casos[] = {
        {"another client's ids", [](int id) { return comando(id, 1, {}, 2230, kOutroCliente); }},
        {"another creator", [](int id) { return comando(id, 1, {}, 2230, kCliente, kLocal, kCriador + 1); }},
        {"a company not the client's", [](int id) { return comando(id, 1, {}, 2230, kCliente, kLocal, kCriador, 2); }},
        {"another client's location", [](int id) { return comando(id, 1, {}, 2230, kCliente, kLocalOutro); }},
        {"a CAT event code", [](int id) { return comando(id, 1, {}, 2210); }},
        {"an unknown event code", [](int id) { return comando(id, 1, {}, 1234); }},
        {"an end of an open absence", [](int id) { return comando(id, 3); }},
        {"a rectification of an initial absence", [](int id) { return comando(id, 2); }},
        {"a record not in the apply", [](int id) { return comando(id + 100000, 1); }},
        {"a nonzero eighth value",
         [](int id) {
             return comando(id, 1).replace(QStringLiteral(";0;%1;").arg(kCriador), QStringLiteral(";1;%1;").arg(kCriador));
         }},
        {"nine values", [](int id) { return comando(id, 1).chopped(1); }},
        {"text in a number", [](int id) { return comando(id, 1).replace(QStringLiteral(";2230;"), QStringLiteral(";22x0;")); }},
        {"pasted SQL", [](int id) { return comando(id, 1, QStringLiteral("'); DELETE FROM Afastamento; --")); }},
    };
    for (const Caso& c : casos) {
        const int a = novoId();
        EXPECT_FALSE(novo(a, c.texto(a))) << c.nome;
        EXPECT_EQ(linhas(QStringLiteral("Afastamento"), QStringLiteral("ID_Afastamento = %1").arg(a)), 0) << c.nome;
        EXPECT_EQ(eventos(a), 0) << c.nome;
    }
}

TEST_F(Afastamentos, ARectificationOfAnotherEmployeesOrAClosedAbsenceIsRefused)
{
    const int a = novoId();
    ASSERT_TRUE(novo(a, QString()));
    ASSERT_TRUE(termina(a, QString()));
    const int r = novoId();
    EXPECT_FALSE(novo(r, QString(), 2, 2, a)) << "the rectified absence is no longer open";
    EXPECT_EQ(afast("Status", a).toInt(), 1);

    const int outro = novoId();
    ASSERT_TRUE(novo(outro, QString(), 1, 1, 0, kOutroCliente));
    const int r2 = novoId();
    EXPECT_FALSE(novo(r2, QString(), 2, 2, outro)) << "another client's absence";
    EXPECT_EQ(afast("Status", outro).toInt(), 0);

    // Without an eSocial command a rectification still deactivates the absence.
    const int b = novoId();
    ASSERT_TRUE(novo(b, QString()));
    const int r3 = novoId();
    ASSERT_TRUE(novo(r3, QString(), 2, 2, b));
    EXPECT_EQ(afast("Status", b).toInt(), 2);
    EXPECT_EQ(eventos(r3), 0);
}

// The end of a stored absence is a change of it: its command needs the edit
// right of the absences, whatever the insert right says.
TEST_F(Afastamentos, TheEndWithItsCommandNeedsTheEditRightNotTheInsertRight)
{
    const int usuario = vemo::testing::TestServer::testUserId();
    const auto semDireitos = [usuario] {
        sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(usuario));
        sql(QStringLiteral("DELETE FROM Usu_PerfMenus WHERE ID_Usuario = %1").arg(usuario));
    };
    const auto limpa = qScopeGuard(semDireitos);
    const struct {
        const char* nome;
        int alterar;
        int incluir;
        bool termina;
    } casos[] = {
        {"edit right without the insert right", 0, 1, true},
        {"insert right without the edit right", 1, 0, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        semDireitos(); // no rows: everything allowed for the start
        reconecta();
        const int a = novoId();
        ASSERT_TRUE(novo(a, comando(a, 1))) << erro.toStdString();
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 4, 0)").arg(usuario));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar,"
                           " Incluir, Excluir) VALUES (%1, 4, 323, 0, 0, %2, %3, 1)")
                .arg(usuario)
                .arg(c.alterar)
                .arg(c.incluir));
        reconecta();
        EXPECT_EQ(termina(a, comando(a, 3)), c.termina) << erro.toStdString();
        EXPECT_EQ(afast("Status", a).toInt(), c.termina ? 1 : 0);
        EXPECT_EQ(eventos(a), c.termina ? 2 : 1);
        if (!c.termina)
            EXPECT_TRUE(erro.contains(vemo::test::fInicioRecusaDireito())) << erro.toStdString();
    }
}

// --- CID-10 and NTEP ------------------------------------------------------------------------------------------

class Ntep : public Afastamentos {
protected:
    void SetUp() override
    {
        Afastamentos::SetUp();
        sql(QStringLiteral("DELETE FROM CID10_CNAE WHERE Cod_CNAE IN ('8610', '4711')"));
        cnaeHospital = valorSql(QStringLiteral("SELECT ID_CNAE FROM CNAE WHERE Cod_CNAE = '8610101'")).toInt();
        ASSERT_GT(cnaeHospital, 0);
        sql(QStringLiteral("INSERT INTO Pess_Juridica (ID_Pessoa, ID_CNAE) VALUES (%1, %2)").arg(kCliente).arg(cnaeHospital));
    }

    void TearDown() override
    {
        sql(QStringLiteral("DELETE FROM CID10_CNAE WHERE Cod_CNAE IN ('8610', '4711')"));
        Afastamentos::TearDown();
    }

    // Whether the code was found (D), then CAT1|CAT2|Cod_CNAE of the lookup, '-' for none.
    QString consulta(const QString& codigo)
    {
        const employees::ConsultaCID c = employees::fConsultaCID(kCliente, 0, 0, codigo);
        const auto ou = [](const QString& s) { return s.isEmpty() ? QStringLiteral("-") : s; };
        return QStringList{c.descricao.isEmpty() ? QStringLiteral("-") : QStringLiteral("D"), ou(c.cat1), ou(c.cat2),
                           ou(c.cnae)}
            .join(u'|');
    }

    int cnaeHospital = 0;
};

TEST_F(Ntep, TheNexusIsACategoryInsideAnIntervalOfTheEmployersCnaeClassComparedAsText)
{
    // The table ships empty (no public file): no nexus for any code, until
    // the test's own intervals.
    EXPECT_EQ(consulta(QStringLiteral("M545")), QStringLiteral("D|-|-|-"));
    sql(QStringLiteral("INSERT INTO CID10_CNAE (Cod_CNAE, CAT1, CAT2) VALUES ('8610', 'M40', 'M54'),"
                       " ('8610', 'M54', 'M54'), ('4711', 'F30', 'F39')"));
    EXPECT_EQ(consulta(QStringLiteral("M545")), QStringLiteral("D|M40|M54|8610101"));
    EXPECT_EQ(consulta(QStringLiteral("m545")), QStringLiteral("D|M40|M54|8610101")) << "typed in lower case";
    EXPECT_EQ(consulta(QStringLiteral("M400")), QStringLiteral("D|M40|M54|8610101"));
    EXPECT_EQ(consulta(QStringLiteral("M600")), QStringLiteral("D|-|-|-")) << "category M60 lies in no interval";
    EXPECT_EQ(consulta(QStringLiteral("F322")), QStringLiteral("D|-|-|-")) << "another CNAE class's interval";
    EXPECT_EQ(consulta(QStringLiteral("9999")), QStringLiteral("-|-|-|-")) << "not a CID-10 code";
    EXPECT_EQ(consulta(QStringLiteral("M54' OR '1'='1")), QStringLiteral("-|-|-|-"));
}

} // namespace
