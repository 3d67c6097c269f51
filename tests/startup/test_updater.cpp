// The updater's release procedure in process, against a gateway: files the
// publisher did not sign are never installed, a release goes in place whole
// or not at all and is recorded then, an older release or a list of files
// the publisher did not sign is refused, and a package that keeps failing
// stays pending without sending the installation back to the updater.

#include "StartupTestSupport.h"

#include "core/UArquivoRelease.h"
#include "core/UConnectionFile.h"
#include "core/UReleaseCheck.h"
#include "core/UServerClassesQRTN.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/ui/testing/MessageLog.h"
#include "updater/UDM1.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlQuery>

using namespace vemo;
using namespace vemo::test;

namespace {

const QString kContrato = QStringLiteral("11222333000181");

class Updater : public ::testing::Test {
protected:
    static inline GatewayServer* gateway = nullptr;
    static inline QTemporaryDir* fonte = nullptr;
    static inline const QDateTime quando{QDate(2026, 4, 2), QTime(8, 0, 0)};

    // A release of an updater, a program, a library and a package.
    static void SetUpTestSuite()
    {
        gateway = new GatewayServer;
        gateway->cliente(kContrato, QStringLiteral("Clínica do Updater"), {QStringLiteral("127.0.0.1:1")});
        fonte = new QTemporaryDir;
        const QString pasta = fonte->path() + QStringLiteral("/bin/");
        gravaArquivo(pasta + QStringLiteral("UpdateQ5"), "atualizador novo", quando);
        gravaArquivo(pasta + QStringLiteral("VemoQ5"), "programa novo", quando);
        gravaArquivo(pasta + QStringLiteral("Packages/rpt_teste.so"), "pacote novo", quando);
        gravaArquivo(fonte->path() + QStringLiteral("/lib/libvemo_teste.so"), "biblioteca nova", quando);
        gateway->publica(pasta, QStringLiteral("RU1"));
    }
    static void TearDownTestSuite()
    {
        delete fonte;
        delete gateway;
    }

    QTemporaryDir instalacao;
    QString pasta;
    vemo::testing::MessageLog log;
    QStringList iniciados;

    void SetUp() override
    {
        pasta = instalacao.path() + QStringLiteral("/bin/");
        gateway->instalaChave(pasta);
        arquivoConexao(pasta, gateway->gatewayPort(), kContrato);
        // The installation's settings, with its contract key.
        qputenv("VEMO_SETTINGS_FILE", QFile::encodeName(pasta + QStringLiteral("VemoQ5.ini")));
        chaveNaInstalacao(pasta, GatewayServer::chave(kContrato));
        pGravaArquivoConexao(pasta + QStringLiteral("Client.Connection"),
                             {{QStringLiteral("AppUpdate"), QStringLiteral("1")}, {QStringLiteral("ReleaseQ5"), QStringLiteral("R0")}});
        gravaArquivo(pasta + QStringLiteral("UpdateQ5"), "atualizador novo", quando);
        gravaArquivo(pasta + QStringLiteral("VemoQ5"), "programa antigo", quando.addDays(-1));
        gravaArquivo(pasta + QStringLiteral("old.orvik"), "sobra");
    }
    void TearDown() override { qunsetenv("VEMO_SETTINGS_FILE"); }

    QString atualiza()
    {
        updater::TDM1 dm(pasta, nullptr);
        dm.IniciaPrograma = [this](const QString& programa) {
            iniciados << programa;
            return true;
        };
        return dm.pAtualizaSistema();
    }

    DadosConexao conexao() const { return fLeArquivoConexao(pasta + QStringLiteral("Client.Connection")); }
    QString release() const { return conexao().ReleaseQ5; }

    // Changes the row of a release file of RU1 at the gateway (set: the SQL
    // assignments; empty: none) until the returned guard goes.
    static auto alteraLinha(const char* campo1, const QString& set)
    {
        QSqlQuery q(gateway->server.database());
        q.prepare(QStringLiteral("SELECT Hash_SHA256, Assinatura FROM gateway.Release_Arquivos WHERE Campo1 = ?"
                                 " AND ID_Release = (SELECT ID_Release FROM gateway.Releases WHERE Dsc_Release = 'RU1')"));
        q.addBindValue(QLatin1String(campo1));
        EXPECT_TRUE(q.exec() && q.next());
        const QString hash = q.value(0).toString();
        const QString assinatura = q.value(1).toString();
        if (!set.isEmpty()) {
            EXPECT_TRUE(q.exec(QStringLiteral("UPDATE gateway.Release_Arquivos SET %1 WHERE Campo1 = '%2' AND ID_Release ="
                                              " (SELECT ID_Release FROM gateway.Releases WHERE Dsc_Release = 'RU1')")
                                   .arg(set, QLatin1String(campo1))));
        }
        return qScopeGuard([hash, assinatura, campo1] {
            QSqlQuery r(gateway->server.database());
            r.prepare(QStringLiteral("UPDATE gateway.Release_Arquivos SET Hash_SHA256 = ?, Assinatura = ? WHERE Campo1 = ?"
                                     " AND ID_Release = (SELECT ID_Release FROM gateway.Releases WHERE Dsc_Release = 'RU1')"));
            r.addBindValue(hash);
            r.addBindValue(assinatura);
            r.addBindValue(QLatin1String(campo1));
            EXPECT_TRUE(r.exec());
        });
    }

    // The feed the main program reads at its start, on a session of the
    // gateway (which then serves the feed's files).
    static QList<LinhaRelease> feed(qint16 tipo, remote::RemoteConnection& c)
    {
        gateway->conectaGateway(c);
        TServerMethodsClientQRTN proxy(&c);
        ClientDataSet cds;
        cds.SetData(proxy.fConexaoApp(tipo, kContrato, GatewayServer::chave(kContrato)).decode());
        return fLinhasRelease(&cds);
    }
    static QList<LinhaRelease> feed(qint16 tipo)
    {
        remote::RemoteConnection c;
        return feed(tipo, c);
    }

    // Publishes RU2 for accredited partners' installations, newer than RU1
    // (its program and package changed; the others are RU1's), and makes RU1 the gateway's latest release again
    // when the returned guard goes.
    static auto publicaRU2(const QTemporaryDir& fonte2)
    {
        const QString bin = fonte2.path() + QStringLiteral("/bin/");
        gravaArquivo(bin + QStringLiteral("UpdateQ5"), "atualizador novo", quando);
        gravaArquivo(bin + QStringLiteral("VemoQ5"), "programa RU2", quando.addDays(1));
        gravaArquivo(bin + QStringLiteral("Packages/rpt_teste.so"), "pacote RU2", quando.addDays(1));
        gravaArquivo(fonte2.path() + QStringLiteral("/lib/libvemo_teste.so"), "biblioteca nova", quando);
        gateway->command({QStringLiteral("publish-release"), QStringLiteral("--from"), bin, QStringLiteral("--release"),
                          QStringLiteral("RU2"), QStringLiteral("--kind"), QStringLiteral("3"),
                          QStringLiteral("--signing-key"), gateway->chaveSecreta()});
        return qScopeGuard([] {
            EXPECT_TRUE(QSqlQuery(gateway->server.database())
                            .exec(QStringLiteral("UPDATE gateway.Releases SET Dta_Publicacao = Dta_Publicacao - interval"
                                                 " '100 days' WHERE Dsc_Release = 'RU2'")));
        });
    }

    static void sql(const QString& comando)
    {
        QSqlQuery q(gateway->server.database());
        EXPECT_TRUE(q.exec(comando)) << comando.toStdString();
    }
};

TEST_F(Updater, InstallsTheReleaseRecordsItAndStartsTheProgram)
{
    const QString iniciado = atualiza();
    EXPECT_EQ(log.count(), 0) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("VemoQ5")), QByteArray("programa novo"));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("Packages/rpt_teste.so")), QByteArray("pacote novo"));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("../lib/libvemo_teste.so")), QByteArray("biblioteca nova"));
    EXPECT_EQ(release(), QStringLiteral("RU1"));
    EXPECT_GT(fNumeroRelease(conexao().NroReleaseQ5), 0);
    EXPECT_EQ(iniciado, QFileInfo(pasta + QStringLiteral("VemoQ5")).absoluteFilePath());
    EXPECT_EQ(iniciados, QStringList{iniciado});
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("old.orvik")));
}

// A program or a library the publisher did not sign as it arrives: the
// release does not go in place (the old program stays, the release's other
// files are not put beside it), it is not recorded, no program is started,
// and the user reads what failed.
struct AtaqueCase {
    const char* name;
    const char* armazenado; // the file replaced in the store, under RU1's folders
    const char* campo1;     // its row
    const char* set;        // a change of its row (%1: that file's digest)
    const char* erro;       // the first message: of the file, or of the release's list
    const char* falhou;     // the file listed as failed; nullptr: the whole release was refused
};

class AtaqueARelease : public Updater, public ::testing::WithParamInterface<AtaqueCase> { };

TEST_P(AtaqueARelease, LeavesTheOldSetUnrecordedAndStartsNothing)
{
    const AtaqueCase& c = GetParam();
    const QByteArray trocado = "trocado";
    const QString armazenado = gateway->loja() + QLatin1String(c.armazenado);
    const QByteArray original = lerArquivo(armazenado);
    const auto restaura = qScopeGuard([&] { gravaArquivo(armazenado, original); });
    gravaArquivo(armazenado, qCompress(trocado, 9).mid(4));
    const auto linha = alteraLinha(c.campo1, QString::fromLatin1(c.set).replace(QStringLiteral("%1"), sha256(trocado)));
    const QString iniciado = atualiza();

    const QStringList esperado = c.falhou
        ? QStringList{QStringLiteral("Exception: ") + QString::fromUtf8(c.erro),
                      updater::fResumoFalhas(false, {QLatin1String(c.falhou)})}
        : QStringList{QStringLiteral("Exception: ") + QString::fromUtf8(c.erro)};
    EXPECT_EQ(log.texts(), esperado);
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("VemoQ5")), QByteArray("programa antigo"));
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("Packages/rpt_teste.so")));
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("../lib/libvemo_teste.so")));
    // No prepared file is left behind.
    for (const QString& sub : {QString(), QStringLiteral("Packages"), QStringLiteral("../lib")})
        EXPECT_EQ(QDir(pasta + sub).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(release(), QStringLiteral("R0"));
    EXPECT_EQ(conexao().NroReleaseQ5, QString());
    EXPECT_EQ(iniciado, QString());
    EXPECT_TRUE(iniciados.isEmpty());
}

const char* const kListaNaoConfere = "A atualização RU1 foi recusada: a lista dos seus arquivos não confere com a chave "
                                     "pública das atualizações. Os arquivos instalados foram mantidos; avise o suporte "
                                     "do sistema.";

INSTANTIATE_TEST_SUITE_P(
    Release, AtaqueARelease,
    ::testing::Values(
        AtaqueCase{"program_replaced_in_the_store", "/UpdateQ5/AppVemoQ5/vRU1/VemoQ5.orvik", "VemoQ5.orvik", "",
                   "O arquivo VemoQ5 foi recusado: o seu resumo SHA-256 não confere com o da atualização. O arquivo "
                   "anterior foi mantido.",
                   "VemoQ5"},
        AtaqueCase{"library_replaced_in_the_store", "/UpdateQ5/vRU1/libvemo_teste.orvik", "libvemo_teste.orvik", "",
                   "O arquivo libvemo_teste.so foi recusado: o seu resumo SHA-256 não confere com o da atualização. O "
                   "arquivo anterior foi mantido.",
                   "../lib/libvemo_teste.so"},
        AtaqueCase{"unsigned_program_row", "/UpdateQ5/AppVemoQ5/vRU1/VemoQ5.orvik", "VemoQ5.orvik", "Assinatura = NULL",
                   "O arquivo VemoQ5 foi recusado: a atualização não traz a sua assinatura. O arquivo anterior foi "
                   "mantido.",
                   "VemoQ5"},
        // The digest changed with the file: the release's list no longer
        // matches the publisher's.
        AtaqueCase{"program_and_its_digest_replaced", "/UpdateQ5/AppVemoQ5/vRU1/VemoQ5.orvik", "VemoQ5.orvik",
                   "Hash_SHA256 = '%1'", kListaNaoConfere, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// An accredited partner's installation whose one package keeps failing: the
// release is recorded with the package pending, so the next start reaches
// the login (it fetches the package itself) instead of the updater again.
TEST_F(Updater, APartnersFailingPackageNoLongerSendsItBackToTheUpdater)
{
    pGravaArquivoConexao(pasta + QStringLiteral("Client.Connection"), {{QStringLiteral("AppUpdate"), QStringLiteral("3")}});
    // The copy in place is dated after the release's row.
    gravaArquivo(pasta + QStringLiteral("Packages/rpt_teste.so"), "pacote antigo", quando.addDays(1));
    {
        const auto semAssinatura = alteraLinha("rpt_teste.orvik", QStringLiteral("Assinatura = NULL"));
        atualiza();
    }
    ASSERT_EQ(log.count(), 2) << log.texts().join(u'\n').toStdString();
    EXPECT_TRUE(log.texts()[0].contains(QStringLiteral("não traz a sua assinatura")));
    EXPECT_EQ(log.texts()[1], updater::fResumoFalhas(true, {QStringLiteral("Packages/rpt_teste.so")}));
    EXPECT_EQ(release(), QStringLiteral("RU1"));
    EXPECT_EQ(conexao().Pendentes, QStringLiteral("Packages/rpt_teste.so"));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("Packages/rpt_teste.so")), QByteArray("pacote antigo"));

    // The main program's next start: no hand-over, the package is fetched.
    const QList<LinhaRelease> linhas = feed(3);
    const DecisaoInicio d = fDecideInicio(
        linhas, release::tiCredenciado, conexao().ReleaseQ5, fDatasNaPasta(pasta),
        fConfereReleaseDaPasta(linhas, release::tiCredenciado, pasta, fNumeroRelease(conexao().NroReleaseQ5)),
        fListaPendentes(conexao().Pendentes));
    EXPECT_FALSE(d.AtualizacaoNecessaria);
    ASSERT_EQ(d.Buscar.size(), 1);
    EXPECT_EQ(d.Buscar[0].CaminhoLocal, QStringLiteral("Packages/rpt_teste.so"));

    // Signed again: the pending package is installed and no longer pending.
    log.clear();
    atualiza();
    EXPECT_EQ(log.count(), 0) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("Packages/rpt_teste.so")), QByteArray("pacote novo"));
    EXPECT_EQ(conexao().Pendentes, QString());
    EXPECT_EQ(release(), QStringLiteral("RU1"));
}

// A package the publisher signed for another contract, listed for this one
// by a gateway whose rows were changed (and its file copied into this
// contract's folder): the updater refuses it and keeps it pending.
TEST_F(Updater, AnotherContractsPackageIsRefusedEvenWhenTheGatewayListsIt)
{
    const QString outro = QStringLiteral("44555666000177");
    gateway->cliente(outro, QStringLiteral("Clínica Vizinha"), {QStringLiteral("127.0.0.1:1")});
    QTemporaryDir pacote;
    gravaArquivo(pacote.filePath(QStringLiteral("rpt_vizinha.so")), "pacote da vizinha", quando);
    gateway->publicaPacoteCliente(outro, pacote.filePath(QStringLiteral("rpt_vizinha.so")));

    QSqlQuery q(gateway->server.database());
    const auto idDe = [&](const QString& contrato) {
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT ID_Pessoa FROM gateway.PESSOAS WHERE Nro_Docto = '%1'").arg(contrato)));
        EXPECT_TRUE(q.next());
        return q.value(0).toString();
    };
    const QString meu = idDe(kContrato);
    const QString dele = idDe(outro);
    ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO gateway.Cli_Pacotes (ID_Cliente, Campo1, Dta_Arquivo, Hash_SHA256, Assinatura)"
                                      " SELECT %1, Campo1, Dta_Arquivo, Hash_SHA256, Assinatura FROM gateway.Cli_Pacotes"
                                      " WHERE ID_Cliente = %2")
                           .arg(meu, dele)));
    const QString copia = gateway->loja() + QStringLiteral("/UpdateQ5/Packages/%1/rpt_vizinha.orvik").arg(meu);
    gravaArquivo(copia, lerArquivo(gateway->loja() + QStringLiteral("/UpdateQ5/Packages/%1/rpt_vizinha.orvik").arg(dele)));
    const auto desfaz = qScopeGuard([&] {
        QFile::remove(copia);
        QSqlQuery(gateway->server.database())
            .exec(QStringLiteral("DELETE FROM gateway.Cli_Pacotes WHERE ID_Cliente = %1").arg(meu));
    });

    atualiza();
    ASSERT_EQ(log.count(), 2) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(log.texts()[0], QStringLiteral("Exception: O arquivo rpt_vizinha.so foi recusado: a sua assinatura não "
                                             "confere com a chave pública das atualizações. O arquivo anterior foi mantido."));
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("Packages/rpt_vizinha.so")));
    EXPECT_EQ(conexao().Pendentes, QStringLiteral("Packages/rpt_vizinha.so"));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("VemoQ5")), QByteArray("programa novo")) << "the rest is installed";
}

// Without its contract's key the installation gets no feed: the updater says
// why and installs nothing.
TEST_F(Updater, AWrongContractKeyInstallsNothing)
{
    chaveNaInstalacao(pasta, GatewayServer::chave(QStringLiteral("44555666000177")));
    EXPECT_EQ(atualiza(), QString());
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("A chave do contrato %1 não confere com a do servidor de "
                                                      "atualizações. Verifique a chave do contrato nas configurações "
                                                      "do sistema.")
                                           .arg(kContrato)});
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("VemoQ5")), QByteArray("programa antigo"));
    EXPECT_EQ(release(), QStringLiteral("R0"));
    EXPECT_TRUE(iniciados.isEmpty());
}

TEST_F(Updater, WithoutTheConnectionFileNothingIsStarted)
{
    QFile::remove(pasta + QStringLiteral("Client.Connection"));
    EXPECT_EQ(atualiza(), QString());
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Arquivo de Configuração Inexistente.")});
    EXPECT_TRUE(log.last().plainDialog);
    EXPECT_TRUE(iniciados.isEmpty());
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("old.orvik")));
}

TEST_F(Updater, AnUnreachableGatewayStartsNothing)
{
    pGravaArquivoConexao(pasta + QStringLiteral("Client.Connection"), {{QStringLiteral("Port"), QStringLiteral("1")}});
    QSettings(pasta + QStringLiteral("VemoQ5.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("Gateway/FallbackHost"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(atualiza(), QString());
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Servidor não conectado.")});
    EXPECT_TRUE(iniciados.isEmpty());
    EXPECT_EQ(release(), QStringLiteral("R0"));
}

// An accredited partner's installation at RU2: a gateway that serves RU1
// again (its files still bear the publisher's signatures, and its name differs
// from the one installed) gets it refused, by the updater and by the main
// program's start, and nothing is dated back.
TEST_F(Updater, AnOlderReleaseIsNeverInstalledOverANewerOne)
{
    pGravaArquivoConexao(pasta + QStringLiteral("Client.Connection"), {{QStringLiteral("AppUpdate"), QStringLiteral("3")}});
    QTemporaryDir fonte2;
    {
        const auto volta = publicaRU2(fonte2);
        atualiza();
        ASSERT_EQ(log.count(), 0) << log.texts().join(u'\n').toStdString();
        ASSERT_EQ(release(), QStringLiteral("RU2"));
        ASSERT_EQ(lerArquivo(pasta + QStringLiteral("VemoQ5")), QByteArray("programa RU2"));
    }
    const QString numero = conexao().NroReleaseQ5;
    log.clear();
    iniciados.clear();

    EXPECT_EQ(atualiza(), QString());
    ASSERT_EQ(log.count(), 1) << log.texts().join(u'\n').toStdString();
    EXPECT_TRUE(log.texts()[0].startsWith(QStringLiteral("Exception: A atualização RU1 foi recusada: ela é anterior à "
                                                         "atualização instalada")))
        << log.texts()[0].toStdString();
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("VemoQ5")), QByteArray("programa RU2"));
    EXPECT_EQ(QFileInfo(pasta + QStringLiteral("VemoQ5")).lastModified(), quando.addDays(1));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("Packages/rpt_teste.so")), QByteArray("pacote RU2"));
    EXPECT_EQ(release(), QStringLiteral("RU2"));
    EXPECT_EQ(conexao().NroReleaseQ5, numero);
    EXPECT_TRUE(iniciados.isEmpty());

    const QList<LinhaRelease> linhas = feed(3);
    const DecisaoInicio d = fDecideInicio(
        linhas, release::tiCredenciado, release(), fDatasNaPasta(pasta),
        fConfereReleaseDaPasta(linhas, release::tiCredenciado, pasta, fNumeroRelease(numero)));
    EXPECT_FALSE(d.AtualizacaoNecessaria);
    EXPECT_TRUE(d.Buscar.isEmpty());
    ASSERT_EQ(d.Recusados.size(), 1);
    EXPECT_TRUE(d.Recusados[0].Mensagem.contains(QStringLiteral("anterior à atualização instalada")));
}

// RU2's package failed once and is pending; the copy in place is newer than
// RU1's. A gateway that lists RU1's copy (its row, with a valid signature, and
// its file) in RU2's place gets the release refused: the pending package is
// never replaced by an older one.
TEST_F(Updater, APendingPackageIsNeverReplacedByAnOlderCopy)
{
    pGravaArquivoConexao(pasta + QStringLiteral("Client.Connection"), {{QStringLiteral("AppUpdate"), QStringLiteral("3")}});
    gravaArquivo(pasta + QStringLiteral("Packages/rpt_teste.so"), "pacote local", quando.addDays(3));
    QTemporaryDir fonte2;
    const auto volta = publicaRU2(fonte2);
    const QString ru1 = QStringLiteral("(SELECT MIN(ID_Release) FROM gateway.Releases WHERE Dsc_Release = 'RU1')");
    const QString ru2 = QStringLiteral("(SELECT MAX(ID_Release) FROM gateway.Releases WHERE Dsc_Release = 'RU2')");
    sql(QStringLiteral("UPDATE gateway.Release_Arquivos SET Assinatura = NULL WHERE Campo1 = 'rpt_teste.orvik'"
                       " AND ID_Release = %1").arg(ru2));
    atualiza();
    ASSERT_EQ(release(), QStringLiteral("RU2"));
    ASSERT_EQ(conexao().Pendentes, QStringLiteral("Packages/rpt_teste.so"));
    ASSERT_EQ(lerArquivo(pasta + QStringLiteral("Packages/rpt_teste.so")), QByteArray("pacote local"));

    sql(QStringLiteral("UPDATE gateway.Release_Arquivos A SET Dta_Arquivo = O.Dta_Arquivo, Tamanho = O.Tamanho,"
                       " Hash_SHA256 = O.Hash_SHA256, Assinatura = O.Assinatura FROM gateway.Release_Arquivos O"
                       " WHERE A.Campo1 = 'rpt_teste.orvik' AND O.Campo1 = 'rpt_teste.orvik' AND A.ID_Release = %1"
                       " AND O.ID_Release = %2").arg(ru2, ru1));
    const QString loja = gateway->loja() + QStringLiteral("/UpdateQ5/Packages/");
    gravaArquivo(loja + QStringLiteral("vRU2/rpt_teste.orvik"), lerArquivo(loja + QStringLiteral("vRU1/rpt_teste.orvik")));
    log.clear();
    iniciados.clear();
    atualiza();
    ASSERT_EQ(log.count(), 1) << log.texts().join(u'\n').toStdString();
    EXPECT_TRUE(log.texts()[0].contains(QStringLiteral("a lista dos seus arquivos não confere"))) << log.texts()[0].toStdString();
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("Packages/rpt_teste.so")), QByteArray("pacote local"));
    EXPECT_EQ(release(), QStringLiteral("RU2"));
    EXPECT_TRUE(iniciados.isEmpty());

    // The main program's start does not fetch it either.
    const QList<LinhaRelease> linhas = feed(3);
    const DecisaoInicio d = fDecideInicio(
        linhas, release::tiCredenciado, release(), fDatasNaPasta(pasta),
        fConfereReleaseDaPasta(linhas, release::tiCredenciado, pasta, fNumeroRelease(conexao().NroReleaseQ5)),
        fListaPendentes(conexao().Pendentes));
    EXPECT_TRUE(d.Buscar.isEmpty());
}

// The main program's start finds a new updater: it installs it together
// with the libraries it loads, or neither when one of them fails.
TEST_F(Updater, TheStartUpInstallsTheUpdaterWithTheLibrariesItLoads)
{
    gravaArquivo(pasta + QStringLiteral("UpdateQ5"), "atualizador antigo", quando.addDays(-1));
    remote::RemoteConnection c;
    const QList<LinhaRelease> linhas = feed(1, c);
    const DecisaoInicio d =
        fDecideInicio(linhas, release::tiLocal, {}, fDatasNaPasta(pasta), fConfereReleaseDaPasta(linhas, 1, pasta, 0));
    EXPECT_TRUE(d.AtualizacaoNecessaria);
    QStringList alvos;
    for (const ArquivoRelease& a : d.Buscar)
        alvos << a.CaminhoLocal;
    ASSERT_EQ(alvos, (QStringList{QStringLiteral("UpdateQ5"), QStringLiteral("../lib/libvemo_teste.so")}));

    TServerMethodsClientQRTN proxy(&c);
    {
        const QString armazenado = gateway->loja() + QStringLiteral("/UpdateQ5/vRU1/libvemo_teste.orvik");
        const QByteArray original = lerArquivo(armazenado);
        const auto restaura = qScopeGuard([&] { gravaArquivo(armazenado, original); });
        gravaArquivo(armazenado, qCompress(QByteArray("biblioteca trocada"), 9).mid(4));
        const ResultadoInstalacao r = fInstalaArquivosRelease(proxy, d.Buscar, pasta, kContrato);
        EXPECT_FALSE(r.Completa);
        EXPECT_EQ(r.Falhas, QStringList{QStringLiteral("../lib/libvemo_teste.so")});
        EXPECT_EQ(lerArquivo(pasta + QStringLiteral("UpdateQ5")), QByteArray("atualizador antigo"));
        EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("../lib/libvemo_teste.so")));
    }
    log.clear();
    const ResultadoInstalacao r = fInstalaArquivosRelease(proxy, d.Buscar, pasta, kContrato);
    EXPECT_EQ(log.count(), 0) << log.texts().join(u'\n').toStdString();
    EXPECT_TRUE(r.Completa);
    EXPECT_EQ(r.Instalados, alvos);
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("UpdateQ5")), QByteArray("atualizador novo"));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("../lib/libvemo_teste.so")), QByteArray("biblioteca nova"));
}

} // namespace
