// VemoServer against a user who names a provider company he may not log in
// to: a supervisor linked to company 1, blocked at company 3 and linked to
// company 2 only as a client company reaches company 1's data only, through the attendance's
// release command, a provider's apply (a row's new company, the stored row's
// company when the delta names none, several deltas applied together), a
// provider's read by company and a server method; a refusal leaves
// everything as it was.

#include "core/LoginTestSupport.h"
#include "InProcessServer.h"

#include "platform/remote/RemoteConnection.h"

#include <QDate>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace vemo;
using namespace vemo::testing;
using remote::RemoteConnection;
using remote::Value;

namespace {

const QString kSenha = QStringLiteral("s3nh@");
constexpr int kUsuario = 70;      // a supervisor and doctor: company 1; company 3 blocked (Status 1); company 2 a client
constexpr int kCliente = 8301;
constexpr int kFuncionario = 8302;
constexpr int kCentroEmpresa1 = 8320; // a cost centre of company 1
const QDate kAtestado(2026, 2, 10);

// The concluded periodic exam of company n.
int atendimentoDa(int empresa)
{
    return 8310 + empresa;
}

// A new cost centre of company n.
int centroDa(int empresa)
{
    return 8330 + empresa;
}

FieldDef campo(const char* name, FieldType type = FieldType::Integer)
{
    FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    if (type == FieldType::String)
        f.size = 50;
    return f;
}

Delta linha(QList<FieldDef> fields, RowState state, QList<QVariant> old, QList<QVariant> now)
{
    Delta d;
    d.fields = std::move(fields);
    DeltaRow r;
    r.state = state;
    r.oldValues = std::move(old);
    r.newValues = std::move(now);
    d.rows << r;
    return d;
}

// The refusal of each failed apply part or raised error; empty: all kept.
QString aplica(RemoteConnection& c, const QString& classe, const QString& provider, const Delta& d,
               const QString& comando = QString())
{
    QString mensagem = test::erro([&] {
        const QList<Value> r = c.CallProvider(classe, provider, QStringLiteral("ApplyUpdates"),
                                              {Value::delta(d), Value::int32(0),
                                               comando.isEmpty() ? Value() : Value::text(comando)});
        const ApplyResult a = remote::decodeApplyResult(r.value(0).toBytes());
        if (!a.errors.isEmpty())
            throw Exception(a.errors.first().message);
    });
    return mensagem == QStringLiteral("(no error)") ? QString() : mensagem;
}

class EmpresasDoUsuario : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new TestServer;
        ASSERT_NO_THROW(server->start());
        QSqlDatabase db = server->database();
        test::criaUsuario(db, {kUsuario, QStringLiteral("prestador"), kSenha, 1});
        // Company 2 only as a client company he may reach, which is no login.
        test::execSql(db, QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status)"
                                         " VALUES (70, 3, 0, 1), (70, 2, 1, 0)"));
        // A user linked to a client company releases and withdraws
        // certificates only as a doctor.
        test::execSql(db, QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico) VALUES (70, 0)"));
        test::execSql(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (8301, 'Cliente',"
                                         " 1, 0), (8302, 'Funcionário', 0, 0)"));
        test::execSql(db, QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (8301, 8302)"));
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    void SetUp() override
    {
        QSqlDatabase db = server->database();
        test::execSql(db, QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente = 8301"));
        test::execSql(db, QStringLiteral("DELETE FROM Cto_Custos WHERE ID_CtoCusto BETWEEN 8320 AND 8339"));
        for (const int empresa : {1, 2, 3})
            test::execSql(db, QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente,"
                                             " ID_Funcionario, Tipo_Exame, Atendimento, ID_Local, Lota_Nova, Status,"
                                             " Resultado, Dta_Atestado, Cod_Senha, eSocial, ID_Usu_Cad)"
                                             " VALUES (?, ?, 8301, 8302, 3, 0, 0, 1, 1, 0, ?, 'A1', 1, 70)"),
                          {atendimentoDa(empresa), empresa, kAtestado});
        test::execSql(db, QStringLiteral("INSERT INTO Cto_Custos (ID_CtoCusto, ID_Empresa, Descricao, Status)"
                                         " VALUES (8320, 1, 'Centro da empresa 1', 0)"));
    }

    static QString valor(const QString& sql)
    {
        return test::valorSql(server->database(), sql);
    }

    static inline TestServer* server = nullptr;
};

// The withdrawal of the concluded periodic exam's certificate, as the
// release dialog sends it: the attendance reopened without its date.
QString reabre(RemoteConnection& c, int empresa)
{
    const int id = atendimentoDa(empresa);
    const QString comando = QStringLiteral("31%1;%2;0;%3;%4;0;%5;;;1;")
                                .arg(empresa)
                                .arg(kCliente)
                                .arg(id)
                                .arg(kUsuario)
                                .arg(kFuncionario);
    // The delta names no company: the stored row's is the one judged.
    return aplica(c, QStringLiteral("TDMAtendimentos"), QStringLiteral("DspAtendimentos"),
                  linha({campo("ID_Atendimento"), campo("Status", FieldType::SmallInt),
                         campo("Dta_Atestado", FieldType::Date)},
                        RowState::Modified, {id, 1, kAtestado}, {id, 0, QVariant()}),
                  comando);
}

TEST_F(EmpresasDoUsuario, OnlyTheCompaniesTheUserMayLogInToAreReached)
{
    auto c = test::logado(*server, QStringLiteral("prestador"), kSenha);
    const QString pla = QStringLiteral("TDMPla_Contas");
    const QString centros = QStringLiteral("DspCto_Custos");
    const QList<FieldDef> centro = {campo("ID_CtoCusto", FieldType::SmallInt), campo("ID_Empresa"),
                                    campo("Descricao", FieldType::String)};
    const auto novoCentro = [&](int empresa, int id) {
        return linha(centro, RowState::Inserted, {}, {id, empresa, QStringLiteral("Novo %1").arg(id)});
    };
    const struct {
        const char* caso;
        std::function<QString(int)> chamada; // the refusal; empty: done
        std::function<QString(int)> estado;  // what the call changes, read before and after
    } casos[] = {
        {"the release command reopens the attendance", [&](int e) { return reabre(*c, e); },
         [&](int e) {
             return valor(QStringLiteral("SELECT Status || ' ' || COALESCE(Dta_Atestado::text, '-') FROM Atendimentos"
                                         " WHERE ID_Atendimento = %1")
                              .arg(atendimentoDa(e)));
         }},
        {"a plain edit of the attendance, no company in the delta",
         [&](int e) {
             const int id = atendimentoDa(e);
             return aplica(*c, QStringLiteral("TDMAtendimentos"), QStringLiteral("DspAtendimentos"),
                           linha({campo("ID_Atendimento"), campo("Cod_Senha", FieldType::String)}, RowState::Modified,
                                 {id, QStringLiteral("A1")}, {id, QStringLiteral("B2")}));
         },
         [&](int e) {
             return valor(QStringLiteral("SELECT Cod_Senha FROM Atendimentos WHERE ID_Atendimento = %1")
                              .arg(atendimentoDa(e)));
         }},
        {"a new row of the company", [&](int e) { return aplica(*c, pla, centros, novoCentro(e, centroDa(e))); },
         [&](int e) {
             return valor(QStringLiteral("SELECT count(*) FROM Cto_Custos WHERE ID_CtoCusto = %1").arg(centroDa(e)));
         }},
        {"company 1's row moved to the company",
         [&](int e) {
             return aplica(*c, pla, centros,
                           linha(centro, RowState::Modified, {kCentroEmpresa1, 1, QStringLiteral("Centro da empresa 1")},
                                 {kCentroEmpresa1, e, QStringLiteral("Movido")}));
         },
         [&](int) {
             return valor(QStringLiteral("SELECT ID_Empresa || Descricao FROM Cto_Custos WHERE ID_CtoCusto = 8320"));
         }},
        {"applied together with a row of company 1",
         [&](int e) {
             return test::erro([&] {
                 const QList<Value> r = c->CallProvider(
                     pla, centros, QStringLiteral("ApplyUpdatesTogether"),
                     {Value(), Value::text(centros), Value::delta(linha(centro, RowState::Inserted, {},
                                                                        {8339, 1, QStringLiteral("Junto")})),
                      Value::text(centros), Value::delta(novoCentro(e, centroDa(e) + 5))});
                 for (const Value& parte : r) {
                     if (!remote::decodeApplyResult(parte.toBytes()).committed)
                         throw Exception(QStringLiteral("not committed"));
                 }
             }).replace(QStringLiteral("(no error)"), QString());
         },
         [&](int e) {
             return valor(QStringLiteral("SELECT count(*) FROM Cto_Custos WHERE ID_CtoCusto IN (8339, %1)")
                              .arg(centroDa(e) + 5));
         }},
        {"a read by company",
         [&](int e) {
             Params p;
             p.add(QStringLiteral("ID_Empresa"), FieldType::Integer, e);
             p.add(QStringLiteral("ID_CondPgto"), FieldType::Integer, 1);
             return test::erro([&] {
                 c->CallProvider(QStringLiteral("TDMCond_Pgto"), QStringLiteral("DspCond_PgtoEmp"),
                                 QStringLiteral("GetData"), {Value::text(QString()), Value::params(p)});
             }).replace(QStringLiteral("(no error)"), QString());
         },
         [](int) { return QString(); }},
        {"a method naming the company",
         [&](int e) {
             return test::erro([&] {
                 c->Call(QStringLiteral("TServerMethods"), QStringLiteral("fRetornaID"),
                         {Value::text(QString::number(e)), Value::text(QStringLiteral("ID_Teste"))});
             }).replace(QStringLiteral("(no error)"), QString());
         },
         [&](int e) {
             return valor(QStringLiteral("SELECT count(*) FROM Nro_Seq WHERE ID_Empresa = %1 AND Campo = 'ID_Teste'")
                              .arg(e));
         }},
    };
    // Company 1 last: its calls change rows the others' would compare.
    for (const int empresa : {2, 3, 1}) {
        for (const auto& caso : casos) {
            SCOPED_TRACE(QStringLiteral("%1, company %2").arg(QLatin1String(caso.caso)).arg(empresa).toStdString());
            const QString antes = caso.estado(empresa);
            const QString recusa = caso.chamada(empresa);
            if (empresa == 1) {
                EXPECT_EQ(recusa, QString());
            } else {
                EXPECT_TRUE(recusa.contains(QStringLiteral("Você não está habilitado(a) na empresa %1").arg(empresa)))
                    << recusa.toStdString();
                EXPECT_EQ(caso.estado(empresa), antes);
            }
        }
    }
    // What company 1's calls did.
    EXPECT_EQ(valor(QStringLiteral("SELECT Status || ' ' || COALESCE(Dta_Atestado::text, '-') || ' ' || Cod_Senha"
                                   " FROM Atendimentos WHERE ID_Atendimento = 8311")),
              QStringLiteral("0 - B2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT string_agg(ID_CtoCusto || ':' || ID_Empresa, ',' ORDER BY ID_CtoCusto)"
                                   " FROM Cto_Custos WHERE ID_CtoCusto BETWEEN 8320 AND 8339")),
              QStringLiteral("8320:1,8331:1,8336:1,8339:1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT Descricao FROM Cto_Custos WHERE ID_CtoCusto = 8320")),
              QStringLiteral("Movido"));
}

// A deleted row is judged as stored: the company the delta claims for it
// does not let another company's row go.
TEST_F(EmpresasDoUsuario, ARowOfAnotherCompanyIsNotDeleted)
{
    auto c = test::logado(*server, QStringLiteral("prestador"), kSenha);
    test::execSql(server->database(), QStringLiteral("INSERT INTO Cto_Custos (ID_CtoCusto, ID_Empresa, Descricao, Status)"
                                                     " VALUES (8332, 2, 'Centro da empresa 2', 0)"));
    // The delta claims company 1; the stored row is company 2's.
    const QString recusa = aplica(*c, QStringLiteral("TDMPla_Contas"), QStringLiteral("DspCto_Custos"),
                                  linha({campo("ID_CtoCusto", FieldType::SmallInt), campo("ID_Empresa")},
                                        RowState::Deleted, {8332, 1}, {}));
    EXPECT_TRUE(recusa.contains(QStringLiteral("Você não está habilitado(a) na empresa 2"))) << recusa.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM Cto_Custos WHERE ID_CtoCusto = 8332")), QStringLiteral("1"));
}

} // namespace
