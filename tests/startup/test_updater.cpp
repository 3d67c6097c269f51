// The updater's release procedure in process, against a gateway: files the
// publisher did not sign are never installed, the release is recorded once
// every program and library was installed, and a package that keeps failing
// stays pending without sending the installation back to the updater.

#include "StartupTestSupport.h"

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

    static void SetUpTestSuite()
    {
        gateway = new GatewayServer;
        gateway->cliente(kContrato, QStringLiteral("Clínica do Updater"), {QStringLiteral("127.0.0.1:1")});
        fonte = new QTemporaryDir;
        const QString pasta = fonte->path() + u'/';
        gravaArquivo(pasta + QStringLiteral("VemoQ5"), "programa novo", quando);
        gravaArquivo(pasta + QStringLiteral("Packages/rpt_teste.so"), "pacote novo", quando);
        gateway->publica(fonte->path(), QStringLiteral("RU1"));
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
        pasta = instalacao.path() + u'/';
        gateway->instalaChave(pasta);
        arquivoConexao(pasta, gateway->gatewayPort(), kContrato);
        // The installation's settings, with its contract key.
        qputenv("VEMO_SETTINGS_FILE", QFile::encodeName(pasta + QStringLiteral("VemoQ5.ini")));
        chaveNaInstalacao(pasta, GatewayServer::chave(kContrato));
        pGravaArquivoConexao(pasta + QStringLiteral("Client.Connection"),
                             {{QStringLiteral("AppUpdate"), QStringLiteral("1")}, {QStringLiteral("ReleaseQ5"), QStringLiteral("R0")}});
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

    // Changes the row of a release file at the gateway (set: the SQL
    // assignments; empty: none) until the returned guard goes.
    static auto alteraLinha(const char* campo1, const QString& set)
    {
        QSqlQuery q(gateway->server.database());
        q.prepare(QStringLiteral("SELECT Hash_SHA256, Assinatura FROM gateway.Release_Arquivos WHERE Campo1 = ?"));
        q.addBindValue(QLatin1String(campo1));
        EXPECT_TRUE(q.exec() && q.next());
        const QString hash = q.value(0).toString();
        const QString assinatura = q.value(1).toString();
        if (!set.isEmpty()) {
            EXPECT_TRUE(q.exec(QStringLiteral("UPDATE gateway.Release_Arquivos SET %1 WHERE Campo1 = '%2'")
                                   .arg(set, QLatin1String(campo1))));
        }
        return qScopeGuard([hash, assinatura, campo1] {
            QSqlQuery r(gateway->server.database());
            r.prepare(QStringLiteral("UPDATE gateway.Release_Arquivos SET Hash_SHA256 = ?, Assinatura = ? WHERE Campo1 = ?"));
            r.addBindValue(hash);
            r.addBindValue(assinatura);
            r.addBindValue(QLatin1String(campo1));
            EXPECT_TRUE(r.exec());
        });
    }

    // The feed the main program reads at its start.
    static QList<LinhaRelease> feed(qint16 tipo)
    {
        remote::RemoteConnection c;
        gateway->conectaGateway(c);
        TServerMethodsClientQRTN proxy(&c);
        ClientDataSet cds;
        cds.SetData(proxy.fConexaoApp(tipo, kContrato, GatewayServer::chave(kContrato)).decode());
        return fLinhasRelease(&cds);
    }
};

TEST_F(Updater, InstallsTheReleaseRecordsItAndStartsTheProgram)
{
    const QString iniciado = atualiza();
    EXPECT_EQ(log.count(), 0) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("VemoQ5")), QByteArray("programa novo"));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("Packages/rpt_teste.so")), QByteArray("pacote novo"));
    EXPECT_EQ(release(), QStringLiteral("RU1"));
    EXPECT_EQ(iniciado, QFileInfo(pasta + QStringLiteral("VemoQ5")).absoluteFilePath());
    EXPECT_EQ(iniciados, QStringList{iniciado});
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("old.orvik")));
}

// A program the publisher did not sign as it arrives: never installed, the
// release is not recorded, and the user reads what failed.
struct AtaqueCase {
    const char* name;
    bool trocaArquivo; // another file under the program's name in the store
    const char* set;   // a change of its row (%1: that file's digest)
    const char* erro;
};

class AtaqueAoPrograma : public Updater, public ::testing::WithParamInterface<AtaqueCase> { };

TEST_P(AtaqueAoPrograma, LeavesTheOldProgramAndTheReleaseUnrecorded)
{
    const AtaqueCase& c = GetParam();
    const QByteArray trocado = "programa trocado";
    const QString armazenado = gateway->loja() + QStringLiteral("/UpdateQ5/AppVemoQ5/vRU1/VemoQ5.orvik");
    const QByteArray original = lerArquivo(armazenado);
    const auto restaura = qScopeGuard([&] { gravaArquivo(armazenado, original); });
    if (c.trocaArquivo)
        gravaArquivo(armazenado, qCompress(trocado, 9).mid(4));
    const auto linha = alteraLinha("VemoQ5.orvik", QString::fromLatin1(c.set).replace(QStringLiteral("%1"), sha256(trocado)));
    const QString iniciado = atualiza();

    ASSERT_EQ(log.count(), 2) << log.texts().join(u'\n').toStdString();
    EXPECT_EQ(log.texts()[0], QStringLiteral("Exception: O arquivo VemoQ5 foi recusado: ") + QString::fromUtf8(c.erro)
                                  + QStringLiteral(" O arquivo anterior foi mantido."));
    EXPECT_EQ(log.texts()[1], updater::fResumoFalhas(false, {QStringLiteral("VemoQ5")}));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("VemoQ5")), QByteArray("programa antigo"));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("Packages/rpt_teste.so")), QByteArray("pacote novo"));
    EXPECT_EQ(release(), QStringLiteral("R0"));
    // The program is started again all the same (its old copy).
    EXPECT_EQ(iniciado, QFileInfo(pasta + QStringLiteral("VemoQ5")).absoluteFilePath());
}

INSTANTIATE_TEST_SUITE_P(
    Release, AtaqueAoPrograma,
    ::testing::Values(
        AtaqueCase{"file_replaced_in_the_store", true, nullptr,
                   "o seu resumo SHA-256 não confere com o da atualização."},
        AtaqueCase{"file_and_its_digest_replaced", true, "Hash_SHA256 = '%1'",
                   "a sua assinatura não confere com a chave pública das atualizações."},
        AtaqueCase{"unsigned_row", false, "Assinatura = NULL", "a atualização não traz a sua assinatura."}),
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
    const DecisaoInicio d = fDecideInicio(feed(3), release::tiCredenciado, conexao().ReleaseQ5, fDatasNaPasta(pasta),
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

} // namespace
