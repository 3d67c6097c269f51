// The owner data of an apply (the text a record's save sends with its
// deltas, run by the provider after the rows) answers to the same right as
// the rows: an apply that carries it with no row, or with rows the provider
// refuses one by one, needs the edit right of the provider's module. The
// attack: the last charge of a contract (which invoicing reads) rewritten by
// a user who may only view the clients, through the contracts' and the
// partners' providers.

#include "core/LoginTestSupport.h"

#include "platform/data/Direitos.h"
#include "platform/remote/RemoteConnection.h"

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::testing;
using remote::RemoteConnection;
using remote::Value;

namespace {

const QString kSenha = QStringLiteral("s3nh@");
const QString kSemPermissao = QStringLiteral("INI") + fMsgSemPermissao() + QStringLiteral("FIM");
const QString kAntes = QStringLiteral("2024-01-31");
const QString kDepois = QStringLiteral("2024-02-29");

constexpr int kCliente = 9101;
constexpr int kParceiro = 9102;

using test::erro;

FieldDef campo(const char* nome, FieldType tipo)
{
    FieldDef f;
    f.name = QString::fromLatin1(nome);
    f.type = tipo;
    return f;
}

// The command that records the contract's last charge for company 1.
QString ultimaCobranca(int contrato)
{
    return QStringLiteral("U%1;1;%2;").arg(contrato).arg(kDepois);
}

// A delta of the provider's key with no row, or with one edited row.
Delta delta(const char* chave, bool comLinha)
{
    Delta d;
    d.fields = {campo(chave, FieldType::Integer)};
    if (comLinha) {
        DeltaRow r;
        r.state = RowState::Modified;
        r.oldValues = {kCliente};
        r.newValues = {kCliente};
        d.rows << r;
    }
    return d;
}

class DadosDoDono : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new TestServer;
        ASSERT_NO_THROW(server->start());
        // "consulta" may only view the clients and has no right on the
        // partners; "editor" may do everything with both; "chefe" is a
        // supervisor.
        usuario(71, "consulta", 2, {{24, 1}});
        usuario(72, "editor", 2, {{24, 0}, {19, 0}});
        usuario(73, "chefe", 1, {});
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Parceiro, Status) VALUES"
                           " (%1, 'Cliente Cobrado', 1, 0, 0), (%2, 'Parceiro Cobrado', 0, 1, 0)")
                .arg(kCliente)
                .arg(kParceiro));
        for (const int pessoa : {kCliente, kParceiro})
            sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_ContratoSub, ID_Cliente, ID_Local, ID_Empresa,"
                               " ID_EmpServMed, ID_EmpServMT, Status) VALUES (%1, %1, %1, 0, 1, 1, 1, 0)")
                    .arg(pessoa));
        ASSERT_NO_THROW(server->logIn());
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        sql(QStringLiteral("DELETE FROM Cli_Controle WHERE ID_Cliente IN (%1, %2)").arg(kCliente).arg(kParceiro));
        for (const int pessoa : {kCliente, kParceiro})
            sql(QStringLiteral("INSERT INTO Cli_Controle (ID_Cliente, ID_Local, ID_Empresa, Dta_UltCobranca)"
                               " VALUES (%1, 0, 1, '%2')")
                    .arg(pessoa)
                    .arg(kAntes));
    }

    // modulos: module of menu 1 -> 0 (every operation) or 1 (view only).
    static void usuario(int id, const char* login, int tipo, const QList<QPair<int, int>>& modulos)
    {
        test::UsuarioTeste u;
        u.id = id;
        u.login = QString::fromLatin1(login);
        u.senha = kSenha;
        u.tipo = tipo;
        test::criaUsuario(server->database(), u);
        if (modulos.isEmpty())
            return;
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0)").arg(id));
        for (const auto& [modulo, muda] : modulos)
            sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar,"
                               " Incluir, Excluir) VALUES (%1, 1, %2, 0, 0, %3, %3, %3)")
                    .arg(id)
                    .arg(modulo)
                    .arg(muda));
    }

    static void sql(const QString& texto) { test::execSql(server->database(), texto); }

    static QString ultimaCobrancaDe(int pessoa)
    {
        return test::valorSql(server->database(),
                              QStringLiteral("SELECT Dta_UltCobranca FROM Cli_Controle WHERE ID_Cliente = %1").arg(pessoa));
    }

    static inline TestServer* server = nullptr;
};

struct Provedor {
    const char* classe;
    const char* nome;
    const char* chave;
    int dono; // the person whose contract the command names
};

const Provedor kProvedores[] = {
    {"TDMClientes", "DsplCli_Contratos", "ID_Cliente", kCliente},
    {"TDMClientes", "DspCli_ContrObs", "ID_Contrato", kCliente},
    {"TDMClientes", "DspCli_ContrTabDesc", "ID_Contrato", kCliente},
    {"TDMParceiros", "DsplCli_Contratos", "ID_Cliente", kParceiro},
    {"TDMParceiros", "DspParc_Obs", "ID_Parceiro", kParceiro},
    {"TDMParceiros", "DspParc_Cfg", "ID_Parceiro", kParceiro},
    {"TDMParceiros", "DspCli_Ad", "ID_Cliente", kParceiro},
};

// Applies the delta with the command as owner data; the call's refusal,
// "(no error)" when it answered.
QString aplica(RemoteConnection& c, const Provedor& p, const Delta& d, int maxErros)
{
    return test::erroSemNome([&] {
        c.CallProvider(QString::fromLatin1(p.classe), QString::fromLatin1(p.nome), QStringLiteral("ApplyUpdates"),
                       {Value::delta(d), Value::int32(maxErros), Value::text(ultimaCobranca(p.dono))});
    });
}

TEST_F(DadosDoDono, WithNoRowItNeedsTheEditRightOfTheProvidersModule)
{
    auto consulta = test::logado(*server, QStringLiteral("consulta"), kSenha);
    for (const Provedor& p : kProvedores) {
        SCOPED_TRACE(std::string(p.classe) + '.' + p.nome);
        EXPECT_EQ(aplica(*consulta, p, delta(p.chave, false), 0), kSemPermissao);
        EXPECT_EQ(ultimaCobrancaDe(p.dono), kAntes);
    }
    for (const char* login : {"editor", "chefe"}) {
        auto permitido = test::logado(*server, QString::fromLatin1(login), kSenha);
        for (const Provedor& p : kProvedores) {
            SCOPED_TRACE(std::string(login) + ' ' + p.classe + '.' + p.nome);
            sql(QStringLiteral("UPDATE Cli_Controle SET Dta_UltCobranca = '%1'").arg(kAntes));
            EXPECT_EQ(aplica(*permitido, p, delta(p.chave, false), 0), QStringLiteral("(no error)"));
            EXPECT_EQ(ultimaCobrancaDe(p.dono), kDepois);
        }
    }
}

// The contracts' providers check their rows one by one as they write them;
// a row refused so, in an apply that keeps going past errors, does not let
// the owner data run.
TEST_F(DadosDoDono, RowsRefusedOneByOneDoNotLetItRun)
{
    auto consulta = test::logado(*server, QStringLiteral("consulta"), kSenha);
    for (const Provedor& p : kProvedores) {
        if (p.dono != kCliente)
            continue;
        SCOPED_TRACE(p.nome);
        EXPECT_EQ(aplica(*consulta, p, delta(p.chave, true), -1), kSemPermissao);
        EXPECT_EQ(ultimaCobrancaDe(p.dono), kAntes);
    }
}

TEST_F(DadosDoDono, ApplyingTogetherChecksEveryPartWithNoRow)
{
    const QList<Value> partes = {Value::text(ultimaCobranca(kCliente)), Value::text(QStringLiteral("DspCli_ContrObs")),
                                 Value::delta(delta("ID_Contrato", false)),
                                 Value::text(QStringLiteral("DspCli_ContrTabDesc")),
                                 Value::delta(delta("ID_Contrato", false))};
    const auto juntos = [&](RemoteConnection& c) {
        return test::erroSemNome([&] {
            c.CallProvider(QStringLiteral("TDMClientes"), QStringLiteral("DspCli_ContrObs"),
                           QStringLiteral("ApplyUpdatesTogether"), partes);
        });
    };
    auto consulta = test::logado(*server, QStringLiteral("consulta"), kSenha);
    EXPECT_EQ(juntos(*consulta), kSemPermissao);
    EXPECT_EQ(ultimaCobrancaDe(kCliente), kAntes);
    auto editor = test::logado(*server, QStringLiteral("editor"), kSenha);
    EXPECT_EQ(juntos(*editor), QStringLiteral("(no error)"));
    EXPECT_EQ(ultimaCobrancaDe(kCliente), kDepois);
}

} // namespace
