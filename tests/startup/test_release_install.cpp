// Reading a release file in blocks and installing it: the digest decides,
// and a file that fails leaves the old one in place.

#include "core/UArquivoRelease.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Errors.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

using namespace vemo;

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

QByteArray padrao(qint64 size)
{
    QByteArray bytes;
    bytes.reserve(size);
    for (qint64 i = 0; i < size; ++i)
        bytes.append(char((i * 7 + i / 256) % 251));
    return bytes;
}

// A stream that hands out at most `chunk` bytes per read, as a transfer that
// stalls does.
class StreamEmPedacos : public QIODevice {
public:
    StreamEmPedacos(QByteArray bytes, qint64 chunk) : m_bytes(std::move(bytes)), m_chunk(chunk)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 n = qMin(qMin(max, m_chunk), qint64(m_bytes.size()) - m_pos);
        memcpy(data, m_bytes.constData() + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_chunk;
    qint64 m_pos = 0;
};

struct BlocosCase {
    const char* name;
    qint64 enviados; // bytes in the stream
    qint64 anunciados; // the size the gateway gave
    qint64 pedaco;   // largest read the stream gives
    bool ok;
};

class Blocos : public ::testing::TestWithParam<BlocosCase> { };

TEST_P(Blocos, ReadsWhileFullBlocksCome)
{
    const BlocosCase& c = GetParam();
    const QByteArray bytes = padrao(c.enviados);
    StreamEmPedacos stream(bytes, c.pedaco);
    if (c.ok) {
        EXPECT_EQ(fLeBlocos(stream, c.anunciados), bytes);
    } else {
        try {
            fLeBlocos(stream, c.anunciados);
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Error downloading file."));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stream, Blocos,
    ::testing::Values(BlocosCase{"exact_multiple_of_32768", 3 * 32768, 3 * 32768, 1 << 20, true},
                      BlocosCase{"last_block_short", 70000, 70000, 1 << 20, true},
                      BlocosCase{"empty_file", 0, 0, 1 << 20, true},
                      BlocosCase{"short_stream", 50000, 70000, 1 << 20, false},
                      BlocosCase{"more_than_announced", 40000, 32768, 1 << 20, false},
                      BlocosCase{"a_read_shorter_than_a_block_ends_the_transfer", 65536, 65536, 4096, false}),
    [](const auto& info) { return std::string(info.param.name); });

QByteArray zlib(const QByteArray& bytes)
{
    return qCompress(bytes, 9).mid(4); // without qCompress's size prefix
}

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray ler(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Instalacao : public ::testing::Test {
protected:
    QTemporaryDir dir;
    const QDateTime data = makeDateTime(QDate(2026, 3, 10), QTime(14, 30, 0));
    const QByteArray novo = padrao(100000);

    QString caminho(const QString& relativo) const { return dir.path() + u'/' + relativo; }

    void existente(const QString& relativo, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(caminho(relativo)).absolutePath());
        QFile f(caminho(relativo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // The message the install raises ("" when it installs).
    QString instala(const QString& relativo, const QByteArray& compactado, const QString& hash, bool executavel = false)
    {
        try {
            pInstalaArquivoRelease(compactado, caminho(relativo), hash, data, executavel);
        } catch (const Exception& e) {
            return e.message();
        }
        return {};
    }

    QStringList arquivosEm(const QString& pasta) const { return QDir(caminho(pasta)).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(Instalacao, InflatesIntoANewFolderWithTheReleaseDate)
{
    EXPECT_EQ(instala(QStringLiteral("Packages/rpt_aso.so"), zlib(novo), sha256(novo)), QString());
    EXPECT_EQ(ler(caminho(QStringLiteral("Packages/rpt_aso.so"))), novo);
    EXPECT_EQ(toWallClock(QFileInfo(caminho(QStringLiteral("Packages/rpt_aso.so"))).lastModified()), data);
    EXPECT_EQ(arquivosEm(QStringLiteral("Packages")), QStringList{QStringLiteral("rpt_aso.so")});
}

TEST_F(Instalacao, ReplacesAProgramAndKeepsItExecutable)
{
    existente(QStringLiteral("VemoQ5"), "antigo");
    EXPECT_EQ(instala(QStringLiteral("VemoQ5"), zlib(novo), sha256(novo).toUpper(), true), QString());
    EXPECT_EQ(ler(caminho(QStringLiteral("VemoQ5"))), novo);
    EXPECT_TRUE(QFileInfo(caminho(QStringLiteral("VemoQ5"))).isExecutable());
}

TEST_F(Instalacao, DigestMismatchKeepsTheOldFile)
{
    existente(QStringLiteral("VemoQ5"), "antigo");
    const QString erro = instala(QStringLiteral("VemoQ5"), zlib(novo), sha256("outro conteúdo"), true);
    EXPECT_EQ(erro, QStringLiteral("O arquivo VemoQ5 foi recusado: o seu resumo SHA-256 não confere com o da "
                                   "atualização. O arquivo anterior foi mantido."));
    EXPECT_EQ(ler(caminho(QStringLiteral("VemoQ5"))), QByteArray("antigo"));
    EXPECT_EQ(arquivosEm(QString()), QStringList{QStringLiteral("VemoQ5")});
}

TEST_F(Instalacao, BrokenStreamOrMissingDigestKeepsTheOldFile)
{
    existente(QStringLiteral("Packages/rpt_aso.so"), "antigo");
    const QByteArray compactado = zlib(novo);
    EXPECT_TRUE(instala(QStringLiteral("Packages/rpt_aso.so"), compactado.left(compactado.size() / 2), sha256(novo))
                    .startsWith(QStringLiteral("Erro ao descompactar o arquivo rpt_aso.so")));
    EXPECT_TRUE(instala(QStringLiteral("Packages/rpt_aso.so"), QByteArray("não é zlib"), sha256(novo))
                    .startsWith(QStringLiteral("Erro ao descompactar o arquivo rpt_aso.so")));
    EXPECT_EQ(instala(QStringLiteral("Packages/rpt_aso.so"), compactado + "sobra", sha256(novo)),
              QStringLiteral("Erro ao descompactar o arquivo rpt_aso.so: dados após o fim do arquivo."));
    EXPECT_EQ(instala(QStringLiteral("Packages/rpt_aso.so"), compactado, QString()),
              QStringLiteral("O arquivo rpt_aso.so foi recusado: a atualização não informou o seu resumo SHA-256."));
    EXPECT_EQ(ler(caminho(QStringLiteral("Packages/rpt_aso.so"))), QByteArray("antigo"));
    EXPECT_EQ(arquivosEm(QStringLiteral("Packages")), QStringList{QStringLiteral("rpt_aso.so")});
}

} // namespace
