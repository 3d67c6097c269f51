// Portal accounts at the release gateway: an installation finds or creates
// the account of a CPF for its own contract only, proving the contract with
// its key; the one-time password is returned once and kept only as a hash.

#include "StartupTestSupport.h"

#include "core/UServerClassesQRTN.h"
#include "platform/remote/RemoteConnection.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

// Tests portal accounts through a real gateway connection and then checks the gateway's tables
// directly. The suite records two providers once, each with its own contract key, on the server
// shared by the whole test program. Each test opens its own connection, asks for accounts through
// conta() and reads the stored rows through consulta(). Because the database is shared and rows
// stay between tests, each test uses a CPF of its own.
const QString kContratoA = QStringLiteral("44555666000170");
const QString kContratoB = QStringLiteral("77888999000120");
const QString kChaveA = QStringLiteral("chave-do-contrato-A-0123456789");
const QString kChaveB = QStringLiteral("chave-do-contrato-B-9876543210");

// The key folder lives as long as the suite, while the gateway connection is new for each test.
class ContasPortal : public ::testing::Test {
protected:
    static inline QTemporaryDir* chaves = nullptr;

    // Writes the key to a file named after the contract and passes that file to gateway-client.
    // command() raises on a non-zero exit code, so a failed registration stops the set-up.
    static QString registra(const QString& contrato, const QString& nome, const QString& chave)
    {
        const QString arquivo = chaves->filePath(contrato + QStringLiteral(".key"));
        gravaArquivo(arquivo, chave.toUtf8());
        return GatewayServer::shared().command(
            {QStringLiteral("gateway-client"), QStringLiteral("--contract"), contrato, QStringLiteral("--client-name"), nome,
             QStringLiteral("--app-server"), QStringLiteral("127.0.0.1:1"), QStringLiteral("--contract-key-file"), arquivo});
    }

    static void SetUpTestSuite()
    {
        // The folder must exist before registra() is called, as the key files are written into it.
        chaves = new QTemporaryDir;
        registra(kContratoA, QStringLiteral("Clínica A"), kChaveA);
        registra(kContratoB, QStringLiteral("Clínica B"), kChaveB);
    }
    static void TearDownTestSuite()
    {
        delete chaves;
        chaves = nullptr;
    }

    remote::RemoteConnection gateway;

    void SetUp() override { GatewayServer::shared().conectaGateway(gateway); }

    // Returns the login. The one-time password comes back through senha, which is empty when the
    // account already existed. The initials are fixed, so new logins start with MJS, and the phone
    // is sent as "0" to exercise its storage as NULL.
    QString conta(const QString& contrato, const QString& chave, const QString& cpf, const QString& nome, QString& senha)
    {
        TServerMethodsClientQRTN proxy(&gateway);
        const QString iniciais = QStringLiteral("MJS");
        return proxy.fContaPortal(contrato, chave, cpf, iniciais, nome, QStringLiteral("Maria"), QStringLiteral("0"),
                                  QStringLiteral("maria@exemplo.com.br"), senha);
    }

    // Binds the values to the ? marks in order and raises with the SQL text on failure. The query
    // returned stands before its first row, so callers must call next() before reading a value.
    static QSqlQuery consulta(const QString& sql, const QVariantList& valores = {})
    {
        QSqlQuery q(GatewayServer::shared().server.database());
        q.prepare(sql);
        for (const QVariant& v : valores)
            q.addBindValue(v);
        if (!q.exec())
            throw std::runtime_error(sql.toStdString());
        return q;
    }
};

TEST_F(ContasPortal, ANewAccountKeepsOnlyTheHashOfItsOneTimePasswordAndBelongsToTheContract)
{
    QString senha;
    // The CPF is sent with its punctuation, while the queries below look it up by digits alone, so
    // this also checks that the mask is removed before storing.
    const QString login = conta(kContratoA, kChaveA, QStringLiteral("529.982.247-25"), QStringLiteral("Maria José Silva"), senha);
    ASSERT_FALSE(login.isEmpty());
    EXPECT_GE(senha.size(), 12);

    // C is the provider's own row, found by its contract number. Its ID_Pessoa, column 11, is what
    // ID_Usu_Cad in column 7 must match.
    QSqlQuery q = consulta(QStringLiteral(
        "SELECT P.ID_Pessoa, P.Usu_VemoNET, P.Nome, P.Fantasia, P.Fone1, P.Email, P.Nro_Docto, P.ID_Usu_Cad,"
        " US.Usuario, US.Senha_Hash, US.Trocar_Senha, C.ID_Pessoa"
        " FROM gateway.PESSOAS P INNER JOIN gateway.Usu_VemoNET US ON US.ID_Usuario = P.ID_Pessoa"
        " INNER JOIN gateway.PESSOAS C ON C.Cliente = 1 AND C.Nro_Docto = ?"
        " WHERE P.Nro_Docto = '52998224725'"), {kContratoA});
    ASSERT_TRUE(q.next());
    // The login is the initials followed by the account's ID_Pessoa: an id of 57 would give MJS57.
    EXPECT_EQ(login, QStringLiteral("MJS") + q.value(0).toString());
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("Maria José Silva"));
    EXPECT_TRUE(q.value(4).isNull()) << "a phone of \"0\" is stored as NULL";
    EXPECT_EQ(q.value(5).toString(), QStringLiteral("maria@exemplo.com.br"));
    EXPECT_EQ(q.value(7).toInt(), q.value(11).toInt()) << "the account records the contract that created it";
    EXPECT_EQ(q.value(8).toString(), login);
    EXPECT_TRUE(q.value(9).toString().startsWith(QStringLiteral("$argon2id$")));
    EXPECT_EQ(q.value(10).toInt(), 1) << "the account must change the one-time password";
    // Copied before the next() below moves the query off this row. It is compared again at the end
    // to show that the password did not change.
    const QString hash = q.value(9).toString();
    EXPECT_FALSE(q.next());

    // The password is in no column of the gateway's portal tables.
    QSqlQuery clara = consulta(QStringLiteral(
        "SELECT count(*) FROM gateway.PESSOAS P LEFT JOIN gateway.Usu_VemoNET US ON US.ID_Usuario = P.ID_Pessoa"
        " WHERE position(? IN concat_ws('|', P::text, US::text)) > 0"), {senha});
    ASSERT_TRUE(clara.next());
    EXPECT_EQ(clara.value(0).toInt(), 0);

    // Asked again, also by another contract, the account keeps its login and
    // password and nothing is written.
    for (const auto& [contrato, chave] : {std::pair{kContratoA, kChaveA}, std::pair{kContratoB, kChaveB}}) {
        // Starts non-empty, so finding it empty afterwards proves that the call cleared it.
        QString outra = QStringLiteral("x");
        EXPECT_EQ(conta(contrato, chave, QStringLiteral("52998224725"), QStringLiteral("Outro Nome"), outra), login);
        EXPECT_TRUE(outra.isEmpty());
    }
    // The count must be 1, so min() simply returns that one row's hash, and a single query checks
    // both.
    QSqlQuery depois = consulta(QStringLiteral(
        "SELECT count(*), min(US.Senha_Hash) FROM gateway.PESSOAS P INNER JOIN gateway.Usu_VemoNET US"
        " ON US.ID_Usuario = P.ID_Pessoa WHERE P.Nro_Docto = '52998224725'"));
    ASSERT_TRUE(depois.next());
    EXPECT_EQ(depois.value(0).toInt(), 1);
    EXPECT_EQ(depois.value(1).toString(), hash);
}

TEST_F(ContasPortal, AnInstallationActsOnlyForTheContractWhoseKeyItHolds)
{
    struct Caso {
        const char* nome;
        QString contrato;
        QString chave;
        QString mensagem;
    };
    // Each case breaks one part of the proof: the key of another provider, no key, a key short of
    // its last character, and a contract that was never recorded. The last is answered with a
    // different message from the three key mismatches.
    const QList<Caso> casos{
        {"another contract's name with this key", kContratoB, kChaveA, QStringLiteral("não confere")},
        {"no key", kContratoA, QString(), QStringLiteral("não confere")},
        {"a key almost right", kContratoA, kChaveA.chopped(1), QStringLiteral("não confere")},
        {"an unknown contract", QStringLiteral("99888777000166"), kChaveA, QStringLiteral("não cadastrado")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QString senha;
        try {
            conta(c.contrato, c.chave, QStringLiteral("11144477735"), QStringLiteral("João Pedro"), senha);
            // Reached only if the call did not raise, which means the gateway accepted the
            // request.
            ADD_FAILURE() << "the gateway created an account";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.message().contains(c.mensagem)) << e.message().toStdString();
        }
        // Reopens the connection so that each case starts on a fresh session, whatever state the
        // refused call left behind.
        gateway.Close();
        GatewayServer::shared().conectaGateway(gateway);
    }
    // All four cases used the same CPF, so one count shows that none of them stored a person
    // before being refused.
    QSqlQuery q = consulta(QStringLiteral("SELECT count(*) FROM gateway.PESSOAS WHERE Nro_Docto = '11144477735'"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0);
}

TEST_F(ContasPortal, RecordingAProviderWithoutAKeyFileShowsANewKeyOnceAndKeepsOnlyItsDigest)
{
    const QString contrato = QStringLiteral("12312312000155");
    const QStringList args{QStringLiteral("gateway-client"), QStringLiteral("--contract"), contrato,
                           QStringLiteral("--client-name"), QStringLiteral("Clínica C"), QStringLiteral("--app-server"),
                           QStringLiteral("127.0.0.1:1")};
    const QString primeira = GatewayServer::shared().command(args);
    // Skips from "contract key" to the next colon and captures the text after it up to the first
    // white space. With "contract key (new): abc123 end" it would capture abc123.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("contract key [^:]*: (\\S+)")).match(primeira);
    ASSERT_TRUE(m.hasMatch()) << primeira.toStdString();
    const QString chave = m.captured(1);
    // The second run repeats the same arguments. It must succeed, since command() raises
    // otherwise, but its output may not contain the key again.
    EXPECT_FALSE(GatewayServer::shared().command(args).contains(chave)) << "the key is shown once";

    QSqlQuery q = consulta(QStringLiteral(
        "SELECT CA.Chave_Hash FROM gateway.Cli_Ad CA INNER JOIN gateway.PESSOAS P ON P.ID_Pessoa = CA.ID_Cliente"
        " WHERE P.Cliente = 1 AND P.Nro_Docto = ?"), {contrato});
    ASSERT_TRUE(q.next());
    EXPECT_NE(q.value(0).toString(), chave);
    // The stored value has a fixed length of 64 characters and differs from the key shown.
    EXPECT_EQ(q.value(0).toString().size(), 64);

    QString senha;
    // Proves that the key printed by the first run is still valid after the second. The CPF is
    // new, so a one-time password must come back as well.
    EXPECT_FALSE(conta(contrato, chave, QStringLiteral("39053344705"), QStringLiteral("Ana Costa"), senha).isEmpty());
    EXPECT_FALSE(senha.isEmpty());
}

} // namespace
