#pragma once
// The tool packages' suites on the real server: statements on the suite's
// database, and a fixture whose package data module connects through a
// connection file of its own (the program folder a temporary one).

#include "PackageConnectionSupport.h"

#include "packages/support/UDM_Packs.h"
#include "packages/support/VOSystem.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace packagetest {

inline void execSql(const QString& sql)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// A file of the server's file store, written where the store keeps it.
inline void arquivoServidor(const QString& pasta, const QString& nome, const QByteArray& bytes)
{
    const QString dir = vemo::testing::TestServer::shared().dataDir() + QStringLiteral("/files/") + pasta;
    ASSERT_TRUE(QDir().mkpath(dir));
    QFile f(dir + u'/' + nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class ServidorPacote : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_appPath = vemo::packs::gsAppPath;
        vemo::packs::gsAppPath = m_conexao.path() + "/";
        const auto& server = vemo::testing::TestServer::shared();
        writeConnectionFile(vemo::packs::gsAppPath,
                            {{"HostPack", server.host()}, {"PortPack", QString::number(server.port())}});
    }
    void TearDown() override
    {
        delete vemo::packs::DM1;
        vemo::packs::DM1 = nullptr;
        vemo::packs::gsAppPath = m_appPath;
    }

private:
    QTemporaryDir m_conexao;
    QString m_appPath;
};

} // namespace packagetest
