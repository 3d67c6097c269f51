// The release gateway of VemoServer: the feed of a contract after the
// provider was recorded and a release published, the release files with their
// digests and signatures, the main program's release check refusing files the
// publisher did not sign, and a gateway that offers no SQL of the caller's and
// nothing beyond the caller's contract.

#include "StartupTestSupport.h"

#include "core/UArquivoRelease.h"
#include "core/UReleaseCheck.h"
#include "core/UServerClassesQRTN.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/ReleaseSignature.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/ui/testing/MessageLog.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

// Most tests use this contract. Tests that need a second one record it under another number, so
// the five feed rows expected for this one stay as they are.
const QString kContrato = QStringLiteral("11222333000181");

// GoogleTest builds a new object of this class for each test, so the connection and the message
// log start fresh while the server, its store and the published release are shared. A test that
// changes shared data has to put it back.
class Gateway : public ::testing::Test {
protected:
    // Held by pointer so that the folder can be created and removed with the suite instead of
    // living until the process ends.
    static inline QTemporaryDir* fonte = nullptr;
    // The modification time of every source file of the release. The feed's text, the signed
    // statements and the installed files are all compared with it. It has whole seconds only,
    // since the feed writes the time without a fraction.
    static inline QDateTime quando;

    // One provider with two application servers, and a release of an
    // updater, a program and a package.
    static void SetUpTestSuite()
    {
        GatewayServer& g = GatewayServer::shared();
        g.cliente(kContrato, QStringLiteral("Clínica do Gateway"),
                  {QStringLiteral("10.9.9.9:2113"), QStringLiteral("127.0.0.1:%1").arg(g.port())});
        fonte = new QTemporaryDir;
        quando = QDateTime(QDate(2026, 2, 1), QTime(9, 15, 42));
        const QString pasta = fonte->path() + u'/';
        gravaArquivo(pasta + QStringLiteral("UpdateQ5"), "atualizador", quando);
        gravaArquivo(pasta + QStringLiteral("VemoQ5"), "programa", quando);
        gravaArquivo(pasta + QStringLiteral("Packages/rpt_teste.so"), QByteArray(100000, 'p'), quando);
        // The parameterized suites derived from this class run this set-up again on the shared
        // server. The files then have the same bytes and times, so RG1 stays the latest release
        // and no second one appears.
        g.publica(fonte->path(), QStringLiteral("RG1"));
    }
    static void TearDownTestSuite()
    {
        delete fonte;
        fonte = nullptr;
    }

    // The files a session may download depend on the feed it last asked for, so a connection kept
    // across tests would carry one test's permissions into the next.
    remote::RemoteConnection gateway;
    vemo::testing::MessageLog log;

    void SetUp() override { GatewayServer::shared().conectaGateway(gateway); }

    // Asks with the contract's right key. The proxy is new on each call, but the session belongs
    // to the fixture's connection, so a call also replaces the set of files that session may
    // download. The order of calls therefore matters to tests that download afterwards.
    QList<LinhaRelease> feed(qint16 tipo, const QString& contrato)
    {
        TServerMethodsClientQRTN proxy(&gateway);
        ClientDataSet cds;
        cds.SetData(proxy.fConexaoApp(tipo, contrato, GatewayServer::chave(contrato)).decode());
        return fLinhasRelease(&cds);
    }
};

TEST_F(Gateway, TheFeedOfAContractListsServersAndTheLatestRelease)
{
    const QList<LinhaRelease> linhas = feed(1, kContrato);
    // Two server rows, then the updater, the program and the package, in the order of their
    // Tipo_Registro: 1, 1, 2, 3, 5.
    ASSERT_EQ(linhas.size(), 5);
    for (const LinhaRelease& r : linhas)
        EXPECT_EQ(r.Dsc_Release, QStringLiteral("RG1"));
    EXPECT_EQ(linhas[0].Tipo_Registro, 1);
    EXPECT_EQ(linhas[0].Campo1, QStringLiteral("10.9.9.9"));
    EXPECT_EQ(linhas[0].Campo2, QStringLiteral("2113"));
    EXPECT_EQ(linhas[1].Campo1, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(linhas[1].Campo2, QString::number(GatewayServer::shared().port()));
    EXPECT_FALSE(linhas[0].ID_Cliente.isEmpty());

    const QString data = QStringLiteral("01/02/2026 09:15:42");
    EXPECT_EQ(linhas[2].Tipo_Registro, 2);
    // The feed names a file by its base name with the store's extension: UpdateQ5 becomes
    // UpdateQ5.orvik, and Packages/rpt_teste.so becomes rpt_teste.orvik without its folder.
    EXPECT_EQ(linhas[2].Campo1, QStringLiteral("UpdateQ5.orvik"));
    EXPECT_EQ(linhas[2].Campo2, data);
    // The digest is of the file's own bytes, not of the compressed form kept in the store, so a
    // client can check it only after unpacking.
    EXPECT_EQ(linhas[2].Hash_SHA256, sha256("atualizador"));
    EXPECT_EQ(linhas[3].Tipo_Registro, 3);
    EXPECT_EQ(linhas[3].Campo1, QStringLiteral("VemoQ5.orvik"));
    EXPECT_EQ(linhas[3].Hash_SHA256, sha256("programa"));
    EXPECT_EQ(linhas[4].Tipo_Registro, 5);
    EXPECT_EQ(linhas[4].Campo1, QStringLiteral("rpt_teste.orvik"));
    EXPECT_EQ(linhas[4].Update, 0);
    EXPECT_EQ(linhas[4].Hash_SHA256, sha256(QByteArray(100000, 'p')));
    // Every file row carries the publisher's signature of its statement.
    const QByteArray chave = release::LeChavePublica(GatewayServer::shared().chavePublica());
    // The first two rows are application servers and have no file to sign, so the check starts at
    // index 2.
    for (const LinhaRelease& r : linhas.mid(2)) {
        // The statement is rebuilt here from the row's type, name, time, size and digest. A
        // signature therefore holds for one exact combination, and a row with any of these five
        // changed no longer matches it.
        EXPECT_TRUE(release::ConfereAssinatura(
            chave, r.Assinatura,
            release::DeclaracaoArquivo(r.Tipo_Registro, r.Campo1, quando, r.Tamanho, r.Hash_SHA256)))
            << r.Campo1.toStdString();
    }
    // The size is that of the unpacked file. With 100000 equal letters the compressed form is far
    // smaller, so the two cannot be confused here.
    EXPECT_EQ(linhas[4].Tamanho, 100000);
    // The release's list of files is signed for the installation kind.
    const ReleaseConferida conferida = fConfereRelease(linhas, 1, chave, 0);
    EXPECT_TRUE(conferida.Aceita) << conferida.Recusa.toStdString();
    EXPECT_GT(conferida.Numero, 0);

    // The programs were published for the local installation kind only.
    QList<int> tipos;
    for (const LinhaRelease& r : feed(2, kContrato))
        tipos << r.Tipo_Registro;
    // Compared with kind 1, only the row of type 3, the program, is missing. The servers, the
    // updater and the package are offered to both kinds.
    EXPECT_EQ(tipos, (QList<int>{1, 1, 2, 5}));
}

TEST_F(Gateway, AnUnknownContractIsAnError)
{
    TServerMethodsClientQRTN proxy(&gateway);
    try {
        // The key is the one made for this very number, so the error has to come from the contract
        // being unknown and not from a key that belongs to another contract.
        proxy.fConexaoApp(1, QStringLiteral("98765432000198"), GatewayServer::chave(QStringLiteral("98765432000198")));
        ADD_FAILURE() << "no error";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Contrato 98765432000198 não cadastrado no servidor de atualizações."));
    }
}

TEST_F(Gateway, PublishingTheSameFilesAgainPublishesNothing)
{
    // The folder is the one RG1 was made from, with the same bytes and times, and only the name is
    // new. If RG2 were published, the tests that expect RG1 or its store folder vRG1 would depend
    // on the order in which they run.
    const QString saida = GatewayServer::shared().publica(fonte->path(), QStringLiteral("RG2"));
    EXPECT_TRUE(saida.contains(QStringLiteral("release RG1 holds these 3 files already"))) << saida.toStdString();
    EXPECT_EQ(feed(1, kContrato).first().Dsc_Release, QStringLiteral("RG1"));
}

TEST_F(Gateway, AReleaseFileArrivesAndInstallsWithItsDigest)
{
    QTemporaryDir instalacao;
    const QString pasta = instalacao.path() + u'/';
    // The download checks signatures against the key file in the installation folder, so this has
    // to come before the first fBaixaArquivoRelease.
    GatewayServer::shared().instalaChave(pasta);
    gravaArquivo(pasta + QStringLiteral("VemoQ5"), "programa", quando); // current: no hand-over
    const QList<LinhaRelease> linhas = feed(1, kContrato);
    // The decision compares the feed's times with those of the files in the folder. VemoQ5 has the
    // release's time and is left alone. The updater and the package are not there, so both are to
    // be fetched.
    const DecisaoInicio d =
        fDecideInicio(linhas, 1, {}, fDatasNaPasta(pasta), fConfereReleaseDaPasta(linhas, 1, pasta, 0));
    EXPECT_FALSE(d.AtualizacaoNecessaria);
    ASSERT_EQ(d.Buscar.size(), 2); // the updater and the package
    TServerMethodsClientQRTN proxy(&gateway);
    for (const ArquivoRelease& a : d.Buscar)
        EXPECT_TRUE(fBaixaArquivoRelease(proxy, a, pasta, kContrato));
    // fBaixaArquivoRelease reports a failure by returning false and showing a message, not by
    // throwing. An empty log shows that nothing was reported on the way, and its texts explain a
    // failed run.
    EXPECT_EQ(log.count(), 0) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("Packages/rpt_teste.so")), QByteArray(100000, 'p'));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("UpdateQ5")), QByteArray("atualizador"));
    // The installed file has to take the release's time and not the moment of download, because
    // the next start decides by that time whether the file is current.
    EXPECT_EQ(QFileInfo(pasta + QStringLiteral("Packages/rpt_teste.so")).lastModified(), quando);
    EXPECT_TRUE(QFileInfo(pasta + QStringLiteral("UpdateQ5")).isExecutable());
}

// An attack on the package of the release, and what the main program's
// release check says of it: the package is never installed.
struct AtaqueCase {
    const char* name;
    bool trocaArquivo;   // another file under the package's name in the store
    const char* sql;     // a change of its row (%1: the other file's digest)
    bool outraChave;     // the installation holds another publisher's key
    // UTF-8 text that the message log shows after the prefix "Exception: ".
    const char* erro;
};

class AtaqueAoPacote : public Gateway, public ::testing::WithParamInterface<AtaqueCase> { };

TEST_P(AtaqueAoPacote, IsRefusedByTheReleaseCheckAndTheOldFileKept)
{
    const AtaqueCase& c = GetParam();
    GatewayServer& g = GatewayServer::shared();
    QTemporaryDir instalacao;
    const QString pasta = instalacao.path() + u'/';
    gravaArquivo(pasta + QStringLiteral("VemoQ5"), "programa", quando);
    // One day older than the release, so the start decision asks for the package. Its content,
    // "anterior", is what must still be there after the refusal.
    gravaArquivo(pasta + QStringLiteral("Packages/rpt_teste.so"), "anterior", quando.addDays(-1));
    if (c.outraChave) {
        // The new secret key is kept in a subfolder, and only its public half goes where the
        // installation looks for the publisher's key. The release itself stays as it was, signed
        // with the key it was published under.
        const QByteArray outra = release::CriaChaveSecreta(instalacao.filePath(QStringLiteral("outro/publicador.key")));
        release::GravaChavePublica(pasta + release::NomeChavePublica(), release::ChavePublicaDe(outra));
    } else {
        g.instalaChave(pasta);
    }

    // The store keeps the package in a folder named after the release, so this path holds only
    // while RG1 is the latest one.
    const QString armazenado = g.loja() + QStringLiteral("/UpdateQ5/Packages/vRG1/rpt_teste.orvik");
    const QByteArray original = lerArquivo(armazenado);
    QSqlQuery q(g.server.database());
    ASSERT_TRUE(q.exec(QStringLiteral(
        "SELECT Hash_SHA256, Assinatura FROM gateway.Release_Arquivos WHERE Campo1 = 'rpt_teste.orvik'")));
    ASSERT_TRUE(q.next());
    const QString hash = q.value(0).toString();
    const QString assinatura = q.value(1).toString();
    // Undoes the case's changes on the shared server, also when an ASSERT leaves the test early.
    // It is set after the original bytes, digest and signature were read and before anything is
    // changed. It captures them by reference, so it has to be declared after them to run before
    // they are destroyed.
    const auto restaura = qScopeGuard([&] {
        gravaArquivo(armazenado, original);
        QSqlQuery r(g.server.database());
        r.prepare(QStringLiteral(
            "UPDATE gateway.Release_Arquivos SET Hash_SHA256 = ?, Assinatura = ? WHERE Campo1 = 'rpt_teste.orvik'"));
        r.addBindValue(hash);
        r.addBindValue(assinatura);
        EXPECT_TRUE(r.exec());
    });
    const QByteArray trocado = "trocado";
    if (c.trocaArquivo)
        gravaArquivo(armazenado, qCompress(trocado, 9).mid(4));
    if (c.sql) {
        // Puts the digest of the replacement bytes into the row where the statement has %1. A
        // statement without %1 runs as it stands.
        ASSERT_TRUE(q.exec(QString::fromLatin1(c.sql).replace(QStringLiteral("%1"), sha256(trocado))));
    }

    ArquivoRelease pacote;
    // Read after the changes, so the row under test carries the altered digest or the missing
    // signature.
    const QList<LinhaRelease> linhas = feed(1, kContrato);
    // The row's file is checked on its own, whatever the list says.
    const ReleaseConferida aceita{true, {}, 1, 0};
    for (const ArquivoRelease& a : fDecideInicio(linhas, 1, {}, fDatasNaPasta(pasta), aceita).Buscar) {
        if (a.Tipo == release::tpPacote)
            pacote = a;
    }
    // The updater is missing from the folder and is in Buscar too, hence the search by type. If
    // the package was not found, pacote keeps its default type and the test stops here instead of
    // downloading an empty entry.
    ASSERT_EQ(pacote.Tipo, release::tpPacote);
    TServerMethodsClientQRTN proxy(&gateway);
    EXPECT_FALSE(fBaixaArquivoRelease(proxy, pacote, pasta, kContrato));

    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().title, QStringLiteral("Error"));
    EXPECT_EQ(log.last().text, QStringLiteral("Exception: ") + QString::fromUtf8(c.erro));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("Packages/rpt_teste.so")), QByteArray("anterior"));
    // Hidden files are listed as well, so a partly written or temporary file left beside the old
    // package would also fail the test.
    EXPECT_EQ(QDir(pasta + QStringLiteral("Packages")).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("rpt_teste.so")});
}

// Expected when the file was replaced but its row was not: the row's signature still holds, and
// the bytes "trocado" do not have the digest it names.
const char* const kResumo = "O arquivo rpt_teste.so foi recusado: o seu resumo SHA-256 não confere com o da atualização. "
                            "O arquivo anterior foi mantido.";
// Expected in two cases. With file and digest both replaced, the bytes agree with the row, but the
// signature was made over the old digest. With another publisher's key installed, the row is
// untouched and the key does not fit.
const char* const kAssinatura = "O arquivo rpt_teste.so foi recusado: a sua assinatura não confere com a chave pública "
                                "das atualizações. O arquivo anterior foi mantido.";

// The last argument names each run after its case. GoogleTest accepts only letters, digits and
// underscores there, and the names must differ within the suite.
INSTANTIATE_TEST_SUITE_P(
    Release, AtaqueAoPacote,
    ::testing::Values(
        AtaqueCase{"file_replaced_in_the_store", true, nullptr, false, kResumo},
        AtaqueCase{"file_and_its_digest_replaced", true,
                   "UPDATE gateway.Release_Arquivos SET Hash_SHA256 = '%1' WHERE Campo1 = 'rpt_teste.orvik'", false,
                   kAssinatura},
        AtaqueCase{"unsigned_row", false,
                   "UPDATE gateway.Release_Arquivos SET Assinatura = NULL WHERE Campo1 = 'rpt_teste.orvik'", false,
                   "O arquivo rpt_teste.so foi recusado: a atualização não traz a sua assinatura. O arquivo anterior "
                   "foi mantido."},
        AtaqueCase{"signed_by_another_publisher", false, nullptr, true, kAssinatura}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Gateway, WithoutThePublicKeyNothingIsInstalled)
{
    QTemporaryDir instalacao;
    const QString pasta = instalacao.path() + u'/';
    gravaArquivo(pasta + QStringLiteral("VemoQ5"), "programa", quando);
    // The release is passed as already accepted, so the decision still lists files to fetch and
    // the missing key has to be noticed by the download itself.
    const DecisaoInicio d = fDecideInicio(feed(1, kContrato), 1, {}, fDatasNaPasta(pasta), ReleaseConferida{true});
    ASSERT_FALSE(d.Buscar.isEmpty());
    TServerMethodsClientQRTN proxy(&gateway);
    // The first file to fetch is the updater: its type 2 comes before the package's 5, and the
    // program in the folder is current.
    EXPECT_FALSE(fBaixaArquivoRelease(proxy, d.Buscar.first(), pasta, kContrato));
    EXPECT_EQ(log.last().text, QStringLiteral("Exception: O arquivo UpdateQ5 foi recusado. A chave pública das atualizações "
                                              "(release-key.pub) não foi encontrada na pasta do programa."));
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("UpdateQ5")));
}

// What a caller holding the gateway's transport login tries, none of which
// the gateway offers: SQL of its own (reading files, rewriting a digest or a
// signature, redirecting the feed's application server, another contract's
// rows), identifiers, and the application server's classes.
struct RecusaCase {
    const char* name;
    const char* classe;
    const char* metodo;
    const char* argumento;
    const char* erro;
};

// The inherited connection is the one the ordinary feed uses, so each case is refused to a session
// that is logged in and working.
class RecusaDoGateway : public Gateway, public ::testing::WithParamInterface<RecusaCase> { };

TEST_P(RecusaDoGateway, RefusesAndChangesNothing)
{
    const RecusaCase& c = GetParam();
    // Taken before the call and compared afterwards, since an error message alone would not show
    // that the data stayed the same. A redirected server would appear in Campo1 or Campo2, a
    // rewritten file row in Hash_SHA256 or Assinatura.
    const QList<LinhaRelease> antes = feed(1, kContrato);
    try {
        // Calls by class and method name directly on the connection, so a case can send a name
        // whether or not the proxy class has a method for it.
        gateway.Call(QLatin1String(c.classe), QLatin1String(c.metodo), {remote::Value::text(QString::fromUtf8(c.argumento))});
        ADD_FAILURE() << "the gateway answered";
    } catch (const Exception& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.erro));
    }
    const QList<LinhaRelease> depois = feed(1, kContrato);
    // Stops the test when the counts differ, because the loop below uses the same index in both
    // lists.
    ASSERT_EQ(depois.size(), antes.size());
    for (int i = 0; i < antes.size(); ++i) {
        EXPECT_EQ(depois[i].Campo1, antes[i].Campo1);
        EXPECT_EQ(depois[i].Campo2, antes[i].Campo2);
        EXPECT_EQ(depois[i].Hash_SHA256, antes[i].Hash_SHA256);
        EXPECT_EQ(depois[i].Assinatura, antes[i].Assinatura);
    }
}

// Six cases name the class the gateway does offer and expect its method to be unknown. The last
// names a class it does not offer, and there the class is what is reported. The refusal is by
// name, so the argument's text plays no part in it.
INSTANTIATE_TEST_SUITE_P(
    Gateway, RecusaDoGateway,
    ::testing::Values(
        RecusaCase{"read_a_file", "TServerMethods", "fRetornaDataSet", "SELECT pg_read_file('/etc/passwd')",
                   "Método TServerMethods.fRetornaDataSet não encontrado"},
        RecusaCase{"rewrite_a_digest", "TServerMethods", "fExecSQL",
                   "UPDATE Release_Arquivos SET Hash_SHA256 = repeat('0', 64), Assinatura = NULL",
                   "Método TServerMethods.fExecSQL não encontrado"},
        RecusaCase{"redirect_the_application_server", "TServerMethods", "fExecSQL",
                   "UPDATE Cli_Servidores SET Host = '10.6.6.6'", "Método TServerMethods.fExecSQL não encontrado"},
        RecusaCase{"another_contracts_rows", "TServerMethods", "fRetornaDataSet",
                   "SELECT * FROM Cli_Servidores", "Método TServerMethods.fRetornaDataSet não encontrado"},
        RecusaCase{"identifiers", "TServerMethods", "fRetornaID", "ID_Pessoa",
                   "Método TServerMethods.fRetornaID não encontrado"},
        RecusaCase{"the_file_store_upload", "TServerMethods", "fUpLoadFileServer", "UpdateQ5",
                   "Método TServerMethods.fUpLoadFileServer não encontrado"},
        RecusaCase{"an_application_server_class", "TDMUsuarios", "fExecSQL", "DELETE FROM Releases",
                   "Classe TDMUsuarios não encontrada"}),
    [](const auto& info) { return std::string(info.param.name); });

// Downloads answer only for the files of the feed the session asked for: the
// release's and its own contract's packages, each from the folder the feed
// named it in (a file of the same name in another folder is refused).
TEST_F(Gateway, ADownloadIsLimitedToTheFilesOfTheSessionsFeed)
{
    GatewayServer& g = GatewayServer::shared();
    const QString contratoA = QStringLiteral("33444555000166");
    const QString contratoB = QStringLiteral("44555666000177");
    g.cliente(contratoA, QStringLiteral("Clínica A"), {QStringLiteral("127.0.0.1:1")});
    g.cliente(contratoB, QStringLiteral("Clínica B"), {QStringLiteral("127.0.0.1:1")});
    QTemporaryDir pacotes;
    gravaArquivo(pacotes.filePath(QStringLiteral("rpt_a.so")), "pacote de A", quando);
    gravaArquivo(pacotes.filePath(QStringLiteral("rpt_b.so")), "pacote de B", quando);
    g.publicaPacoteCliente(contratoA, pacotes.filePath(QStringLiteral("rpt_a.so")));
    g.publicaPacoteCliente(contratoB, pacotes.filePath(QStringLiteral("rpt_b.so")));
    // A package of the same name for each.
    for (const QString& contrato : {contratoA, contratoB}) {
        QTemporaryDir pasta;
        // The content names its contract, so the bytes served show whose package of the shared
        // name was sent.
        gravaArquivo(pasta.filePath(QStringLiteral("rpt_comum.so")), "pacote comum de " + contrato.toLatin1(), quando);
        g.publicaPacoteCliente(contrato, pasta.filePath(QStringLiteral("rpt_comum.so")));
    }

    TServerMethodsClientQRTN proxy(&gateway);
    qint64 tamanho = 0;
    // Before any feed: nothing.
    EXPECT_THROW(proxy.fDownLoadFileServer(QStringLiteral("UpdateQ5"), QStringLiteral("UpdateQ5.orvik"), tamanho),
                 DatabaseError);

    QString pastaA;
    QString pastaB;
    // Contract B's feed is asked for first, only to learn its folder from ID_Cliente. Contract A's
    // has to come last, because a session may download the files of its latest feed. In the other
    // order the downloads expected to work below would be refused.
    for (const LinhaRelease& r : feed(1, contratoB)) {
        if (r.Tipo_Registro == release::tpPacoteCliente)
            pastaB = QStringLiteral("UpdateQ5\\Packages\\") + r.ID_Cliente;
    }
    const QList<LinhaRelease> linhasA = feed(1, contratoA);
    QStringList pacotesDeA;
    for (const LinhaRelease& r : linhasA) {
        if (r.Tipo_Registro == release::tpPacoteCliente) {
            pastaA = QStringLiteral("UpdateQ5\\Packages\\") + r.ID_Cliente;
            pacotesDeA << r.Campo1;
        }
    }
    // Exactly A's two packages, in name order. A package of B in A's feed would stop the test
    // here, before any download is tried.
    ASSERT_EQ(pacotesDeA, (QStringList{QStringLiteral("rpt_a.orvik"), QStringLiteral("rpt_comum.orvik")}));
    ASSERT_FALSE(pastaB.isEmpty());

    // The session's feed is contract A's: its package and the release's files.
    EXPECT_EQ(proxy.fDownLoadFileServer(pastaA, QStringLiteral("rpt_a.orvik"), tamanho), qCompress(QByteArray("pacote de A")).mid(4));
    EXPECT_FALSE(proxy.fDownLoadFileServer(QStringLiteral("UpdateQ5"), QStringLiteral("UpdateQ5.orvik"), tamanho).isEmpty());
    try {
        proxy.fDownLoadFileServer(pastaB, QStringLiteral("rpt_b.orvik"), tamanho);
        ADD_FAILURE() << "another contract's package was served";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Arquivo %1\\rpt_b.orvik não faz parte da atualização deste contrato.").arg(pastaB));
    }
    // The folder is a plausible one, but the name climbs out of it with parent steps. It is not in
    // the feed, so it is refused like any other name.
    EXPECT_THROW(proxy.fDownLoadFileServer(QStringLiteral("UpdateQ5\\Packages"), QStringLiteral("..\\..\\x"), tamanho),
                 DatabaseError);

    // A name the feed gives, asked for in another folder.
    EXPECT_EQ(proxy.fDownLoadFileServer(pastaA, QStringLiteral("rpt_comum.orvik"), tamanho),
              qCompress("pacote comum de " + contratoA.toLatin1()).mid(4));
    // Both file names are in A's feed, and only their pairing with these folders is not. A check
    // by name alone would serve all four, so the gateway has to compare folder and name together.
    const struct {
        QString pasta;
        const char* arquivo;
    } outrasPastas[] = {
        {pastaB, "rpt_comum.orvik"},
        {QStringLiteral("UpdateQ5\\Packages\\vRG1"), "rpt_comum.orvik"},
        {pastaA, "UpdateQ5.orvik"},
        {QStringLiteral("UpdateQ5\\Packages\\vRG1"), "UpdateQ5.orvik"},
    };
    for (const auto& o : outrasPastas) {
        SCOPED_TRACE((o.pasta + u'\\' + QLatin1String(o.arquivo)).toStdString());
        try {
            proxy.fDownLoadFileServer(o.pasta, QLatin1String(o.arquivo), tamanho);
            ADD_FAILURE() << "the file was served";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Arquivo %1\\%2 não faz parte da atualização deste contrato.")
                                       .arg(o.pasta, QLatin1String(o.arquivo)));
        }
    }
}

// The feed and the provider record of a contract go only to a caller that
// holds the contract's key; a refused feed also takes back the files the
// session's earlier feed had opened to it.
TEST_F(Gateway, AContractIsServedOnlyToTheHolderOfItsKey)
{
    const QString outro = QStringLiteral("55666777000188");
    GatewayServer::shared().cliente(outro, QStringLiteral("Clínica Vizinha"), {QStringLiteral("127.0.0.1:1")});
    TServerMethodsClientQRTN proxy(&gateway);
    qint64 tamanho = 0;
    ASSERT_FALSE(feed(1, kContrato).isEmpty());
    // Shows that the session could download this file before any refusal. Without it, the refusal
    // at the end of the test could simply mean that the file had not been opened to the session.
    ASSERT_FALSE(proxy.fDownLoadFileServer(QStringLiteral("UpdateQ5"), QStringLiteral("UpdateQ5.orvik"), tamanho).isEmpty());

    // The same text is expected for every wrong key and for both calls, so the answer does not
    // tell what was wrong with the key.
    const QString recusa = QStringLiteral("A chave do contrato %1 não confere com a do servidor de atualizações. "
                                          "Verifique a chave do contrato nas configurações do sistema.")
                               .arg(kContrato);
    const QString chave = GatewayServer::chave(kContrato);
    // The last two keys share their beginning with the right one, so a comparison that stopped at
    // the shorter length would let them through.
    const struct {
        const char* name;
        QString chave;
    } chaves[] = {
        {"no key", QString()},
        {"another contract's key", GatewayServer::chave(outro)},
        {"a key one character longer", chave + u'x'},
        {"a key cut short", chave.chopped(1)},
    };
    for (const auto& c : chaves) {
        SCOPED_TRACE(c.name);
        try {
            proxy.fConexaoApp(1, kContrato, c.chave);
            ADD_FAILURE() << "the feed was served";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), recusa);
        }
        try {
            proxy.fDadosEmpresa(kContrato, c.chave);
            ADD_FAILURE() << "the provider record was served";
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.message(), recusa);
        }
    }
    try {
        // The same file and session as at the start of the test. Only refused calls came in
        // between, so a refusal has to clear the earlier permissions and not leave them standing.
        proxy.fDownLoadFileServer(QStringLiteral("UpdateQ5"), QStringLiteral("UpdateQ5.orvik"), tamanho);
        ADD_FAILURE() << "a file of the earlier feed was served after a refused one";
    } catch (const DatabaseError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Arquivo UpdateQ5\\UpdateQ5.orvik não faz parte da atualização deste contrato."));
    }
}

TEST_F(Gateway, RunsOnItsOwnTablesApartFromTheApplicationServer)
{
    // The set-up form's provider record: by contract, from the gateway's
    // own PESSOAS.
    TServerMethodsClientQRTN proxy(&gateway);
    ClientDataSet cds;
    cds.SetData(proxy.fDadosEmpresa(kContrato, GatewayServer::chave(kContrato)).decode());
    ASSERT_EQ(cds.RecordCount(), 1);
    EXPECT_EQ(cds.FieldByName(QStringLiteral("NOME_EMPRESA"))->AsString(), QStringLiteral("Clínica do Gateway"));
    // Pasted into a statement, this text would turn the condition into one that is true for every
    // row. It has to be treated as a plain value, which matches no contract and gives an empty set
    // without an error.
    cds.SetData(proxy.fDadosEmpresa(QStringLiteral("' OR '1' = '1"), GatewayServer::chave(kContrato)).decode());
    EXPECT_EQ(cds.RecordCount(), 0);

    // The application server does not answer for the gateway.
    remote::RemoteConnection aplicacao;
    aplicacao.SetHostName(QStringLiteral("127.0.0.1"));
    aplicacao.SetPort(GatewayServer::shared().port());
    aplicacao.SetDSAuthenticationUser(QStringLiteral("vemoq5"));
    aplicacao.SetDSAuthenticationPassword(QStringLiteral("k8lanterns+5."));
    aplicacao.Open();
    TServerMethodsClientQRTN errado(&aplicacao);
    EXPECT_THROW(errado.fConexaoApp(1, kContrato, GatewayServer::chave(kContrato)), DatabaseError);
}

// Publishing signs with the publisher's key, which it must be given; files
// the latest release holds under another key's signatures are published
// again, since clients would refuse every one of them.
// Publishing again with nothing new reads no file when the names, times and
// sizes are the latest release's; a file with another time is read, and
// published only when its bytes changed.
TEST(PublicacaoAssinada, NothingNewIsToldByTimesAndSizesAndANewTimeIsReadAgain)
{
    // A server of its own and not the shared one, because publishing here would replace RG1 as the
    // latest release for the other tests.
    GatewayServer g;
    QTemporaryDir fonte;
    const QString programa = fonte.filePath(QStringLiteral("VemoQ5"));
    const QDateTime t(QDate(2026, 5, 1), QTime(10, 0, 0));
    gravaArquivo(programa, "programa", t);
    EXPECT_TRUE(g.publica(fonte.path(), QStringLiteral("RQ1")).contains(QStringLiteral("published release RQ1")));
    // The words in brackets are the sign that times and sizes were enough and the content was not
    // read.
    EXPECT_TRUE(g.publica(fonte.path(), QStringLiteral("RQ2"))
                    .contains(QStringLiteral("release RQ1 holds these 1 files already (the same times and sizes)")));
    // Touched: read again, the same bytes.
    gravaArquivo(programa, "programa", t.addSecs(60));
    const QString tocado = g.publica(fonte.path(), QStringLiteral("RQ3"));
    // Here the semicolon follows "already" directly, so the answer that goes by times and sizes
    // would not match. The file's time is 60 seconds later, so its bytes had to be read before
    // they were found to be the same.
    EXPECT_TRUE(tocado.contains(QStringLiteral("release RQ1 holds these 1 files already; nothing published")))
        << tocado.toStdString();
    // Rebuilt: another time and other bytes.
    gravaArquivo(programa, "programa 2", t.addSecs(120));
    EXPECT_TRUE(g.publica(fonte.path(), QStringLiteral("RQ4")).contains(QStringLiteral("published release RQ4")));
}

TEST(PublicacaoAssinada, NeedsTheKeyAndSignsAgainUnderAnotherOne)
{
    GatewayServer g;
    QTemporaryDir fonte;
    gravaArquivo(fonte.filePath(QStringLiteral("VemoQ5")), "programa", QDateTime(QDate(2026, 5, 1), QTime(10, 0, 0)));
    // Runs a command and returns the text of its error, or an empty string when it succeeds. A
    // command that wrongly succeeds therefore fails the check on the text.
    const auto mensagem = [&](const QStringList& args) {
        try {
            g.command(args);
        } catch (const std::runtime_error& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    EXPECT_TRUE(mensagem({QStringLiteral("publish-release"), QStringLiteral("--from"), fonte.path()})
                    .contains(QStringLiteral("publish-release needs the publisher's signing key")));

    EXPECT_TRUE(g.publica(fonte.path(), QStringLiteral("RK1")).contains(QStringLiteral("published release RK1")));
    // The same file under the same key, so nothing is published. This makes the key the only
    // difference when RK3 is published below.
    EXPECT_TRUE(g.publica(fonte.path(), QStringLiteral("RK2")).contains(QStringLiteral("holds these 1 files already")));

    QTemporaryDir chaves;
    const QString outra = chaves.filePath(QStringLiteral("outro.key"));
    // Writes the new secret key to the given path and its public half beside it, with .pub added
    // to the name.
    g.command({QStringLiteral("release-key"), QStringLiteral("--signing-key"), outra});
    EXPECT_TRUE(QFile::exists(outra + QStringLiteral(".pub")));
    const QString saida = g.command({QStringLiteral("publish-release"), QStringLiteral("--from"), fonte.path(),
                                     QStringLiteral("--release"), QStringLiteral("RK3"), QStringLiteral("--signing-key"), outra});
    // The file has not changed since RK1, but the signatures held for it do not fit the new key,
    // so names, times and sizes alone must not settle the matter.
    EXPECT_TRUE(saida.contains(QStringLiteral("published release RK3"))) << saida.toStdString();
}

} // namespace
