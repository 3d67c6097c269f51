// The connection file Client.Connection: tolerant reading, and writes that
// change only the fields they set.

#include "core/UConnectionFile.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Errors.h"
#include "support/PrintTexts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace vemo;

namespace {

// Checks reading and writing of the connection file on copies in a temporary folder. Each test
// puts a file there, either a fixture or one it builds itself, calls fLeArquivoConexao or
// pGravaArquivoConexao, and then looks at the result. Where field types, row counts or untouched
// values matter, the file is parsed again with xmlpacket, independently of the functions under
// test. The fixtures themselves are never written to.
QString fixture(const char* name)
{
    return QDir(QStringLiteral(VEMO_TEST_DATA_DIR)).filePath(QLatin1String(name));
}

// Gives an empty array when the file can't be opened, so callers that need the file to exist must
// check that separately.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Shows the packet as stored, with field types and row count, which DadosConexao does not carry.
DataPacket packetOf(const QString& path)
{
    return xmlpacket::read(bytesOf(path));
}

class ConnectionFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file;

    // A copy of a fixture as the program folder's connection file.
    void copy(const char* name)
    {
        // fArquivoConexao takes the folder with its trailing separator, hence the added slash.
        file = fArquivoConexao(dir.path() + u'/');
        ASSERT_TRUE(QFile::copy(fixture(name), file));
        // QFile::copy carries the permissions over, so a copy of a read-only fixture could not be
        // written without this.
        QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
};

TEST_F(ConnectionFile, ReadsEveryFieldTrimmed)
{
    copy("Client.Connection");
    const DadosConexao d = fLeArquivoConexao(file);
    EXPECT_EQ(d.Host, QStringLiteral("gateway.exemplo.com.br"));
    EXPECT_EQ(d.Port, QStringLiteral("211"));
    EXPECT_EQ(d.Contract, QStringLiteral("11222333000181"));
    EXPECT_EQ(d.AppUpdate, QStringLiteral("1"));
    EXPECT_EQ(d.ReleaseQ5, QStringLiteral("2026.03.01"));
    EXPECT_EQ(d.HostPack, QStringLiteral("192.168.0.10"));
    EXPECT_EQ(d.PortPack, QStringLiteral("2113"));
}

TEST_F(ConnectionFile, WritingOnlyTheContractKeepsEverythingElse)
{
    copy("Client.Connection");
    // Taken before the write, as the reference for every field the write must leave alone.
    const DataPacket before = packetOf(file);

    pGravaArquivoConexao(file, {{QStringLiteral("Contract"), QStringLiteral("99888777000166")}});

    const DataPacket after = packetOf(file);
    EXPECT_EQ(after.fields, before.fields);
    ASSERT_EQ(after.rows.size(), 1u);
    // The position is looked up in the old packet and also used on the new one, which holds
    // because the field lists are expected to be equal, order included.
    const int contract = before.fieldIndex(QStringLiteral("Contract"));
    for (int i = 0; i < before.fields.size(); ++i) {
        if (i == contract)
            EXPECT_EQ(after.rows[0][i].toString(), QStringLiteral("99888777000166"));
        else
            EXPECT_EQ(after.rows[0][i], before.rows[0][i]) << before.fields[i].name.toStdString();
    }
    // Written in place of the old file, nothing left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{fNomeArquivoConexao()});
}

TEST_F(ConnectionFile, FieldsTheFileLacksReadEmptyAndAreAddedWhenWritten)
{
    copy("Client.Connection.minimo");
    DadosConexao d = fLeArquivoConexao(file);
    EXPECT_EQ(d.Host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(d.Port, QStringLiteral("2114")); // an integer field, read as text
    EXPECT_EQ(d.Contract, QString());
    EXPECT_EQ(d.HostPack, QString());

    // HostPack read as empty above, so this write has to add it to the packet's fields as well as
    // set its value.
    pGravaArquivoConexao(file, {{QStringLiteral("HostPack"), QStringLiteral("servidor-da-clinica.exemplo.com.br")},
                                {QStringLiteral("PortPack"), QStringLiteral("2113")},
                                {QStringLiteral("AppUpdate"), QStringLiteral("1")}});

    d = fLeArquivoConexao(file);
    EXPECT_EQ(d.Host, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(d.Port, QStringLiteral("2114"));
    EXPECT_EQ(d.HostPack, QStringLiteral("servidor-da-clinica.exemplo.com.br"));
    EXPECT_EQ(d.PortPack, QStringLiteral("2113"));
    EXPECT_EQ(d.AppUpdate, QStringLiteral("1"));
    const DataPacket p = packetOf(file);
    // Port was not among the fields written, so it must keep its integer type, even though
    // DadosConexao hands it out as text.
    EXPECT_EQ(p.fields[p.fieldIndex(QStringLiteral("Port"))].type, FieldType::Integer);
}

TEST_F(ConnectionFile, AFileWithoutARowGetsOne)
{
    file = fArquivoConexao(dir.path() + u'/');
    // A valid packet with one field and no rows. Reading it gives empty values rather than an
    // error.
    DataPacket empty;
    empty.fields << FieldDef{QStringLiteral("Host"), FieldType::String, 40};
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(xmlpacket::write(empty));
    f.close();
    EXPECT_EQ(fLeArquivoConexao(file).Host, QString());

    // Here the write must add both the Contract field and a row to hold it. The count below makes
    // sure that exactly one row results.
    pGravaArquivoConexao(file, {{QStringLiteral("Contract"), QStringLiteral("11222333000181")}});
    EXPECT_EQ(fLeArquivoConexao(file).Contract, QStringLiteral("11222333000181"));
    EXPECT_EQ(packetOf(file).rows.size(), 1u);
}

TEST_F(ConnectionFile, AnUnreadableFileRaisesAndIsLeftAsItWas)
{
    file = fArquivoConexao(dir.path() + u'/');
    EXPECT_THROW(fLeArquivoConexao(file), DatabaseError); // missing
    // Writing changes an existing file and does not create one: with the file missing it raises,
    // and the next check confirms that nothing appeared on disk.
    EXPECT_THROW(pGravaArquivoConexao(file, {{QStringLiteral("Contract"), QStringLiteral("1")}}), DatabaseError);
    EXPECT_FALSE(QFile::exists(file));

    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The elements are never closed, so the packet can't be parsed.
    f.write("<DATAPACKET><METADATA>");
    f.close();
    // Compared byte for byte after the failed write, which must raise before it touches the file.
    const QByteArray broken = bytesOf(file);
    EXPECT_THROW(fLeArquivoConexao(file), DatabaseError);
    EXPECT_THROW(pGravaArquivoConexao(file, {{QStringLiteral("Contract"), QStringLiteral("1")}}), DatabaseError);
    EXPECT_EQ(bytesOf(file), broken);
}

} // namespace
