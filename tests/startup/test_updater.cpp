// The updater's release procedure in process, against a gateway: the release
// is recorded only when every one of its files was installed.

#include "StartupTestSupport.h"

#include "core/UConnectionFile.h"
#include "platform/ui/testing/MessageLog.h"
#include "updater/UDM1.h"

#include <QFileInfo>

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
        arquivoConexao(pasta, gateway->gatewayPort(), kContrato);
        pGravaArquivoConexao(pasta + QStringLiteral("Client.Connection"),
                             {{QStringLiteral("AppUpdate"), QStringLiteral("1")}, {QStringLiteral("ReleaseQ5"), QStringLiteral("R0")}});
        gravaArquivo(pasta + QStringLiteral("VemoQ5"), "programa antigo", quando.addDays(-1));
        gravaArquivo(pasta + QStringLiteral("old.orvik"), "sobra");
    }

    QString atualiza()
    {
        updater::TDM1 dm(pasta, nullptr);
        dm.IniciaPrograma = [this](const QString& programa) {
            iniciados << programa;
            return true;
        };
        return dm.pAtualizaSistema();
    }

    QString release() const { return fLeArquivoConexao(pasta + QStringLiteral("Client.Connection")).ReleaseQ5; }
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

TEST_F(Updater, AFileRefusedLeavesTheReleaseUnrecordedAndTheOldFileInPlace)
{
    const QString armazenado = gateway->loja() + QStringLiteral("/UpdateQ5/AppVemoQ5/vRU1/VemoQ5.orvik");
    const QByteArray original = lerArquivo(armazenado);
    gravaArquivo(armazenado, qCompress(QByteArray("programa trocado"), 9).mid(4));
    const QString iniciado = atualiza();
    gravaArquivo(armazenado, original);

    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().title, QStringLiteral("Error"));
    EXPECT_TRUE(log.last().text.contains(QStringLiteral("resumo SHA-256 não confere"))) << log.last().text.toStdString();
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("VemoQ5")), QByteArray("programa antigo"));
    EXPECT_EQ(lerArquivo(pasta + QStringLiteral("Packages/rpt_teste.so")), QByteArray("pacote novo"));
    EXPECT_EQ(release(), QStringLiteral("R0"));
    // The program is started again all the same (its old copy).
    EXPECT_EQ(iniciado, QFileInfo(pasta + QStringLiteral("VemoQ5")).absoluteFilePath());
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
    qputenv("VEMO_SETTINGS_FILE", QFile::encodeName(pasta + QStringLiteral("VemoQ5.ini")));
    gravaArquivo(pasta + QStringLiteral("VemoQ5.ini"), "[Gateway]\nFallbackHost=127.0.0.1\n");
    EXPECT_EQ(atualiza(), QString());
    qunsetenv("VEMO_SETTINGS_FILE");
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Servidor não conectado.")});
    EXPECT_TRUE(iniciados.isEmpty());
    EXPECT_EQ(release(), QStringLiteral("R0"));
}

} // namespace
