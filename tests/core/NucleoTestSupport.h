#pragma once
// The suite's users and companies on the shared test server, and the shared
// data module connected to it.

#include "LoginTestSupport.h"

#include "core/UDM1.h"
#include "platform/ui/testing/MessageLog.h"

namespace vemo::test {

// The suite's users and companies, written once per test program into the
// shared test server's database:
//   the installer's supervisor "instalador" / "Ab1234" (created by the
//   VemoServer command); company 1 of the schema and company 50 "Filial
//   Norte";
//   login users 11-24, rights users 31, 33 and 34, reminder users 41 and 42,
//   "trocar" (25, must change the password) and "outro" (26) (password
//   "s3nh@" unless told).
namespace base {

constexpr const char* kSenha = "s3nh@";

inline void cria()
{
    static bool criada = false;
    if (criada)
        return;
    criada = true;
    testing::TestServer& server = testing::TestServer::shared();
    const Saida s = criaSupervisor(server.databaseName(), QStringLiteral("instalador"),
                                   QStringLiteral("Instalador do Sistema"), QStringLiteral("Ab1234"));
    ASSERT_EQ(s.codigo, 0) << s.texto.toStdString();
    QSqlDatabase db = server.database();
    execSql(db, QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Empresa) VALUES (50, 'Filial Norte',"
                               " 'Norte', 1)"));
    execSql(db, QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa) VALUES (50)"));
    server.enableCompany(50);
    auto u = [](int id, const char* login, int tipo = 2, int status = 0, const char* obs = "", int senhaExpira = 1,
                const char* expiracao = "", int vinculo = 0, int lembContratos = 1) {
        return UsuarioTeste{id, QString::fromUtf8(login), QString::fromLatin1(kSenha), tipo, status,
                            QString::fromUtf8(obs), senhaExpira, QString::fromUtf8(expiracao), vinculo, lembContratos};
    };
    const char* vencida = "2001-01-01 00:00";
    const QList<UsuarioTeste> usuarios = {
        u(11, "normal"),
        u(12, "cliente", 3),
        u(13, "credlogin", 5),
        u(14, "contabil", 6),
        u(15, "credenciado", 4),
        u(16, "expirado", 2, 0, "", 0, vencida),
        u(17, "semexpirar", 2, 0, "", 1, vencida),
        u(18, "desativado", 2, 2),
        u(19, "bloqueado", 2, 1, "Falta de pagamento"),
        u(20, "semvinculo", 2, 0, "", 1, "", -1),
        u(21, "vinculobloq", 2, 0, "", 1, "", 1),
        u(22, "vinculoobs", 2, 0, "Contrato encerrado", 1, "", 1),
        // Refused for the kind before the expiry and the status are read.
        u(23, "clientevencido", 3, 1, "", 0, vencida),
        // Refused for the expiry before the status is read.
        u(24, "vencidodesativ", 2, 1, "", 0, vencida),
        u(31, "direitos"),
        u(33, "semdireitos"),
        u(34, "poucosdireitos"),
        u(41, "lembra", 2, 0, "", 1, "", 0, 0),
        u(42, "naolembra"),
        u(25, "trocar"),
        u(26, "outro"),
        // Linked to company 1 only as a client company he may reach.
        u(27, "vinculocliente", 2, 0, "", 1, "", -1),
    };
    for (UsuarioTeste u : usuarios) {
        u.deveAltSenha = u.login == QLatin1String("trocar") ? 0 : 1;
        criaUsuario(db, u);
    }
    execSql(db, QStringLiteral("INSERT INTO Usu_Empresas (ID_Usuario, ID_Empresa, Tipo_Empresa, Status) VALUES (27, 1, 1, 0)"));
}

} // namespace base

// The shared data module connected to the suite's server; message boxes are
// answered by the log.
class NucleoServidor : public ::testing::Test {
protected:
    static void SetUpTestSuite() { base::cria(); }

    TDM1 dm;
    vemo::testing::MessageLog log;

    void SetUp() override
    {
        testing::TestServer& server = testing::TestServer::shared();
        // A login of a test may have ended or replaced the suite's one.
        server.logIn();
        dm.SQLConn->SetHostName(server.host());
        dm.SQLConn->SetPort(server.port());
        dm.SQLConn->SetApp(QStringLiteral("Local"));
        dm.SQLConn->Open();
    }

    static QSqlDatabase db() { return testing::TestServer::shared().database(); }

    // Makes the user the logged one, as the login leaves it.
    void logado(int id, int tipo)
    {
        DataPacket p;
        p.fields = {FieldDef{"ID_Usuario", FieldType::Integer}, FieldDef{"Tipo_Usuario", FieldType::SmallInt},
                    FieldDef{"Nome", FieldType::String, 100}};
        p.rows = {{id, tipo, QStringLiteral("Usuário %1").arg(id)}};
        dm.CdsUsuConn->SetData(p);
    }
};

} // namespace vemo::test
