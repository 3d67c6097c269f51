// The transport settings: defaults, the settings file, the environment.

#include "RemoteTestSupport.h"

#include "platform/remote/RemoteSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace vemo::remote;

namespace {

class Settings : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file;

    void SetUp() override
    {
        file = dir.filePath(QStringLiteral("VemoQ5.ini"));
        qunsetenv("VEMO_DS_USER");
        qunsetenv("VEMO_DS_PASSWORD");
    }
    void TearDown() override
    {
        qunsetenv("VEMO_DS_USER");
        qunsetenv("VEMO_DS_PASSWORD");
    }
    void write(const QByteArray& text)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
};

TEST_F(Settings, DefaultsWithoutFile)
{
    const TransportCredentials c = TransportCredentials::load(file);
    EXPECT_EQ(c.user, QStringLiteral("vemoq5"));
    EXPECT_EQ(c.password, QStringLiteral("k8lanterns+5."));
    const TransportSettings s = TransportSettings::load(file);
    EXPECT_EQ(s.trustedCertificates, QDir(ProgramFolder()).filePath(QStringLiteral("ServerCA.pem")));
    EXPECT_EQ(s.connectTimeoutMs, 15000);
    EXPECT_EQ(s.readTimeoutMs, 600000);
}

TEST_F(Settings, FileOverridesDefaultsAndEnvironmentOverridesFile)
{
    write("[Transport]\nUser=provedor\nPassword=outra\nTrustedCertificates=/etc/vemo/ca.pem\n"
          "ConnectTimeout=5\nReadTimeout=60\n");
    TransportCredentials c = TransportCredentials::load(file);
    EXPECT_EQ(c.user, QStringLiteral("provedor"));
    EXPECT_EQ(c.password, QStringLiteral("outra"));
    const TransportSettings s = TransportSettings::load(file);
    EXPECT_EQ(s.trustedCertificates, QStringLiteral("/etc/vemo/ca.pem"));
    EXPECT_EQ(s.connectTimeoutMs, 5000);
    EXPECT_EQ(s.readTimeoutMs, 60000);

    qputenv("VEMO_DS_USER", "ambiente");
    qputenv("VEMO_DS_PASSWORD", "senha-ambiente");
    c = TransportCredentials::load(file);
    EXPECT_EQ(c.user, QStringLiteral("ambiente"));
    EXPECT_EQ(c.password, QStringLiteral("senha-ambiente"));
}

} // namespace
