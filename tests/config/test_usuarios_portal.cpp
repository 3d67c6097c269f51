// The users' register and the portal accounts at the release gateway: when a
// supervisor changes a user to an accredited user with login, the form asks
// the gateway of the program folder's connection file with the contract key
// of the settings file; the account's one-time password is shown once, and a
// refusal keeps the save from going on and says why.

#include "UsuariosTestSupport.h"
#include "startup/StartupTestSupport.h"

#include "config/UCadUsuarios.h"
#include "core/MainWindowState.h"
#include "platform/ui/DBRadioGroup.h"

#include <QRegularExpression>

using namespace vemo;
using namespace vemo::test;

namespace {

// The contract number and key are used twice: the gateway is told them once for the suite, and the
// tests put the key, correct or altered, in the settings. The CPF is the person's Nro_Docto, by
// which the gateway's account is later looked up, and kUsuario is the ID_Usuario or ID_Pessoa of
// the same person in three tables.
const QString kContrato = QStringLiteral("44555666000170");
const QString kChave = QStringLiteral("chave-do-contrato-da-clinica-0123456789");
const QString kCPF = QStringLiteral("52998224725");
constexpr int kUsuario = 950060;

// Nothing in this fixture removes an account from the shared gateway. The refusal test counts zero
// accounts for the CPF, so it has to run before the test that creates one.
class CadUsuariosPortal : public CadUsuarios {
protected:
    static inline QTemporaryDir* pasta = nullptr;

    static void SetUpTestSuite()
    {
        CadUsuarios::SetUpTestSuite();
        pasta = new QTemporaryDir;
        // The command below receives only the path, so the key must already be in the file when it
        // runs.
        const QString arquivo = pasta->filePath(QStringLiteral("contrato.key"));
        gravaArquivo(arquivo, kChave.toUtf8());
        GatewayServer::shared().command({QStringLiteral("gateway-client"), QStringLiteral("--contract"), kContrato,
                                         QStringLiteral("--client-name"), QStringLiteral("Clínica do Portal"),
                                         QStringLiteral("--app-server"), QStringLiteral("127.0.0.1:1"),
                                         QStringLiteral("--contract-key-file"), arquivo});
        // The program's folder: the connection file points at the gateway.
        arquivoConexao(pasta->path() + u'/', GatewayServer::shared().gatewayPort(), kContrato);
    }
    static void TearDownTestSuite()
    {
        // Destroying the QTemporaryDir also deletes the folder with the key and connection files
        // in it.
        delete pasta;
        pasta = nullptr;
    }

    SettingsScope configuracao;
    // Copied when the test object is built, before SetUp changes the hints, so TearDown can put
    // the earlier values back into the global state.
    MainWindowState salvo = mainWindowState();

    void SetUp() override
    {
        CadUsuarios::SetUp();
        // The form finds the connection file through this hint, which has to be the same folder,
        // with its trailing slash, that arquivoConexao received.
        mainWindowState().FrmPrincipal.Hint = pasta->path() + u'/';
        mainWindowState().MinhaConta1.Hint.clear();
        // The rows stay in the database after a test, so they are inserted only when the person is
        // missing. A person already there keeps the type and login an earlier test left.
        if (linhas(QStringLiteral("Pessoas"), QStringLiteral("ID_Pessoa = %1").arg(kUsuario)) == 0) {
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Usuario, Nro_Docto, Fone1, Email)"
                               " VALUES (%1, 'Carla Beatriz Dias', 'Carla', 2, '%2', '1133334444',"
                               " 'carla@exemplo.com.br')")
                    .arg(kUsuario)
                    .arg(kCPF));
            sql(QStringLiteral("INSERT INTO Usu_Cfg (ID_Usuario, Usuario, ID_Parceiro) VALUES (%1, 'carla', 1)")
                    .arg(kUsuario));
            sql(QStringLiteral("INSERT INTO Usu_Ad (ID_Usuario) VALUES (%1)").arg(kUsuario));
        }
    }
    void TearDown() override
    {
        mainWindowState().FrmPrincipal.Hint = salvo.FrmPrincipal.Hint;
        mainWindowState().MinhaConta1.Hint = salvo.MinhaConta1.Hint;
    }

    // Changes the user's type as a click on the type group does, then
    // Confirmar; returns what the messages said.
    QStringList mudaTipo(TFrmCadUsuarios& f, int tipo)
    {
        // The field is written directly, without a click on the type group, so pTipoAlterado has
        // to be called by hand. The log is cleared after that call, so the returned texts come
        // from the confirmation alone.
        f.Cadastro()->Edit();
        f.Cadastro()->FieldByName(QStringLiteral("Usuario"))->SetAsInteger(tipo);
        f.pTipoAlterado(false);
        log.clear();
        f.BtnOk->click();
        return log.texts();
    }

    // The query comes back before its first row, so callers must call next() before reading. A
    // statement that fails throws with its own text, which names it in the test's failure.
    static QSqlQuery gateway(const QString& texto)
    {
        QSqlQuery q(GatewayServer::shared().server.database());
        if (!q.exec(texto))
            throw std::runtime_error(texto.toStdString());
        return q;
    }
    static int contasDoCPF()
    {
        // The inner join counts only people who have an account, so a person registered at the
        // gateway without one gives 0. An aggregate returns one row in any case.
        QSqlQuery q = gateway(QStringLiteral("SELECT count(*) FROM gateway.PESSOAS P INNER JOIN gateway.Usu_VemoNET US"
                                             " ON US.ID_Usuario = P.ID_Pessoa WHERE P.Nro_Docto = '%1'")
                                  .arg(kCPF));
        q.next();
        return q.value(0).toInt();
    }
    // Reads the login from the register's own Usu_Cfg, not from the gateway, so the two sides can
    // be compared.
    static QString loginGravado()
    {
        return valorSql(QStringLiteral("SELECT Usuario FROM Usu_Cfg WHERE ID_Usuario = %1").arg(kUsuario)).toString();
    }
};

TEST_F(CadUsuariosPortal, AWrongContractKeyStopsTheSaveAndSaysWhy)
{
    // Same length as the real key, with only the last character changed: "...6789" becomes
    // "...678x".
    configuracao.set(QStringLiteral("Gateway/ContractKey"), kChave.chopped(1) + u'x');
    mostraUsuario(kUsuario);
    comForm<TFrmCadUsuarios>(201, acEditar, [&](TFrmCadUsuarios& f) {
        // An ASSERT inside the lambda leaves only the lambda. The checks after comForm still run.
        ASSERT_TRUE(f.RgTipo->isEnabled());
        const QStringList textos = mudaTipo(f, 5);
        ASSERT_EQ(textos.size(), 1) << textos.join(u'|').toStdString();
        EXPECT_TRUE(textos[0].startsWith(QStringLiteral("Não possível gravar o Usuário na base de dados do VemoNet®.")));
        EXPECT_TRUE(textos[0].contains(QStringLiteral("A chave do contrato %1 não confere").arg(kContrato)))
            << textos[0].toStdString();
        EXPECT_FALSE(f.BtnOk->isEnabled()) << "only Cancelar remains";
        EXPECT_TRUE(f.BtnCancelar->isEnabled());
        EXPECT_TRUE(f.isVisible());
    }, log);
    // After the refusal neither side has changed: no account at the gateway, and the login and
    // type 2 are still those SetUp inserted.
    EXPECT_EQ(contasDoCPF(), 0);
    EXPECT_EQ(loginGravado(), QStringLiteral("carla"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Usuario FROM Pessoas WHERE ID_Pessoa = %1").arg(kUsuario)).toInt(), 2);

    // Without a key the settings file is named as the cause.
    configuracao.set(QStringLiteral("Gateway/ContractKey"), QString());
    // The user is still of type 2, so choosing 6 is again a change to a type that needs an
    // account. This covers the second such type as well.
    comForm<TFrmCadUsuarios>(201, acEditar, [&](TFrmCadUsuarios& f) {
        const QStringList textos = mudaTipo(f, 6);
        ASSERT_EQ(textos.size(), 1);
        EXPECT_TRUE(textos[0].contains(QStringLiteral("[Gateway] do VemoQ5.ini"))) << textos[0].toStdString();
        EXPECT_FALSE(f.BtnOk->isEnabled());
    }, log);
    EXPECT_EQ(contasDoCPF(), 0);
}

TEST_F(CadUsuariosPortal, TheNewAccountsPasswordIsShownOnceAndTheLoginIsKept)
{
    configuracao.set(QStringLiteral("Gateway/ContractKey"), kChave);
    mostraUsuario(kUsuario);
    // Declared outside the lambda because the password is checked against the gateway's hash after
    // the form has closed.
    QString senha;
    comForm<TFrmCadUsuarios>(201, acEditar, [&](TFrmCadUsuarios& f) {
        const QStringList textos = mudaTipo(f, 5);
        ASSERT_EQ(textos.size(), 1) << textos.join(u'|').toStdString();
        // Group 1 captures the login and group 2 the password, each up to the carriage return that
        // ends its line. The pattern is not anchored at the end, so more text may follow.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^Conta do VemoNet® criada para Carla Beatriz Dias\\.\\rUsuário: (\\S+)\\r"
                                              "Senha provisória: (\\S+)\\r"))
                .match(textos[0]);
        ASSERT_TRUE(m.hasMatch()) << textos[0].toStdString();
        senha = m.captured(2);
        EXPECT_EQ(m.captured(1), f.EdUsuario->text());
        EXPECT_FALSE(f.isVisible()) << "the user was saved";
    }, log);
    const QString login = loginGravado();
    // The new login replaces 'carla' and begins with the initials of Carla Beatriz Dias.
    EXPECT_TRUE(login.startsWith(QStringLiteral("CBD"))) << login.toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Usuario FROM Pessoas WHERE ID_Pessoa = %1").arg(kUsuario)).toInt(), 5);

    // The gateway keeps the account of the CPF with the hash of the password
    // shown, to be changed at first use.
    QSqlQuery q = gateway(QStringLiteral("SELECT US.Usuario, US.Senha_Hash, US.Trocar_Senha FROM gateway.PESSOAS P"
                                         " INNER JOIN gateway.Usu_VemoNET US ON US.ID_Usuario = P.ID_Pessoa"
                                         " WHERE P.Nro_Docto = '%1'")
                              .arg(kCPF));
    // One successful next() here and a failed one below prove that the CPF has exactly one
    // account.
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), login);
    EXPECT_TRUE(server::fConfereSenha(senha, q.value(1).toString()));
    EXPECT_EQ(q.value(2).toInt(), 1);
    EXPECT_FALSE(q.next());

    // The same person made an accountant finds the account: same login, no
    // password shown again, nothing new at the gateway.
    mostraUsuario(kUsuario);
    comForm<TFrmCadUsuarios>(201, acEditar, [&](TFrmCadUsuarios& f) {
        const QStringList textos = mudaTipo(f, 6);
        // An empty log alone could also mean that nothing happened. The closed form and the stored
        // type 6 show that the save went through.
        EXPECT_TRUE(textos.isEmpty()) << textos.join(u'|').toStdString();
        EXPECT_FALSE(f.isVisible());
    }, log);
    EXPECT_EQ(loginGravado(), login);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Usuario FROM Pessoas WHERE ID_Pessoa = %1").arg(kUsuario)).toInt(), 6);
    EXPECT_EQ(contasDoCPF(), 1);
}

} // namespace
