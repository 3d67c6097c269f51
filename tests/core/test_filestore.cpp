// The file-store functions: block copy of downloads, size check, error
// boxes, the picture variants and the upload size limit.

#include "CoreTestSupport.h"

#include "core/UFuncoes.h"
#include "support/ImageTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

// Makes repeatable bytes that differ from block to block. The part i * 7 repeats every 256 bytes
// and so would be the same in each 32768-byte block; i / 251 breaks that. Byte 0 is 0, while byte
// 32768 is 130, so a repeated or swapped block shows up in the comparison.
QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

class FileStore : public ServerFixture {
protected:
    QTemporaryDir dir;

    // Ends with a slash because the tests append the file name to it directly.
    QString destino() const { return dir.path() + u'/'; }
    // The server announces `announced` bytes and sends `bytes`.
    void serve(qint64 announced, const QByteArray& bytes)
    {
        // The reply holds the size first and the content second. They are passed separately so
        // that a test can make them disagree.
        answer("TServerMethods.fDownLoadFileServer", {Value::int64(announced), Value::bytes(bytes)});
    }
};

struct DownloadCase {
    const char* name;
    qsizetype size;
};

// ServerFixture is already a test fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second ::testing::Test base.
class Download : public FileStore, public ::testing::WithParamInterface<DownloadCase> { };

TEST_P(Download, SavesTheWholeFile)
{
    const QByteArray bytes = pattern(GetParam().size);
    serve(bytes.size(), bytes);
    ASSERT_TRUE(fExcDownLoadFileServer(QStringLiteral("Documentos\\ID_CLI7\\Doctos_Anexo"), destino(),
                                       QStringLiteral("Contrato_7.pdf"), 1));
    // Opening must succeed for the empty case too: a download of 0 bytes still creates the file.
    QFile saved(destino() + QStringLiteral("Contrato_7.pdf"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), bytes);
    EXPECT_EQ(log.count(), 0);
    // The server gets just the remote folder and the file name; the local destination and the last
    // argument stay on this side.
    EXPECT_EQ(server.lastCall().params,
              (QList<Value>{Value::text("Documentos\\ID_CLI7\\Doctos_Anexo"), Value::text("Contrato_7.pdf")}));
}

// The sizes lie around the 32768-byte block: none, part of one, exactly one, one byte into the
// second, and 98404 bytes, which is three full blocks and a rest of 100.
INSTANTIATE_TEST_SUITE_P(Sizes, Download,
                         ::testing::Values(DownloadCase{"Empty", 0}, DownloadCase{"OneByte", 1},
                                           DownloadCase{"OneBlockExactly", 32768},
                                           DownloadCase{"OneBlockAndOneByte", 32769},
                                           DownloadCase{"SeveralBlocks", 3 * 32768 + 100}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileStore, ShortTransferFailsAndSavesNothing)
{
    // Announces 32778 bytes and sends 32768. A full block arrives and the transfer itself raises
    // no error, so the missing 10 bytes show only when the sizes are compared.
    serve(32768 + 10, pattern(32768));
    EXPECT_FALSE(fExcDownLoadFileServer(QStringLiteral("Documentos\\IMG"), destino(), QStringLiteral("a.pdf"), 1));
    EXPECT_FALSE(QFile::exists(destino() + QStringLiteral("a.pdf")));
    ASSERT_EQ(log.count(), 1);
    EXPECT_EQ(log.last().title, QStringLiteral("Error"));
    EXPECT_EQ(log.last().text, QStringLiteral("Exception: Error downloading file."));
    EXPECT_EQ(log.last().icon, MsgIcon::None);
    EXPECT_FALSE(log.last().plainDialog);
}

// The error boxes: caption "Error", the error's class and message, and the
// icon of each function.
TEST_F(FileStore, TransferErrorsAreShownAndGiveFalse)
{
    // Stays in force for the three downloads that follow, which ask for the same server method.
    fail("TServerMethods.fDownLoadFileServer", "Arquivo não encontrado: Foto.jpg");
    QLabel label;
    QImage image;
    EXPECT_FALSE(fExcDownLoadJpgServer(QStringLiteral("Funcionarios\\ID_Func1"), QStringLiteral("Foto.jpg"), &label));
    EXPECT_FALSE(fExcDownLoadJpgServerQR(QStringLiteral("Funcionarios\\ID_Func1"), QStringLiteral("Foto.jpg"), image));
    EXPECT_FALSE(
        fExcDownLoadFileServer(QStringLiteral("Funcionarios\\ID_Func1"), destino(), QStringLiteral("Foto.jpg")));
    fail("TServerMethods.fUpLoadFileServer", "Caminho fora do repositório");
    // The upload takes its bytes from the label's picture, so the label needs one before the call.
    label.setPixmap(QPixmap::fromImage(QImage::fromData(JpegBytes(8, 8), "JPG")));
    EXPECT_FALSE(fExcUpLoadJpgServer(QStringLiteral("Documentos\\IMG"), QStringLiteral("LogoTipo1.jpg"), &label));

    // One box for each failed call, in call order: label picture, QImage picture, file, upload.
    // The first and last carry the error icon, the two in between none.
    ASSERT_EQ(log.count(), 4);
    const QString notFound = QStringLiteral("EDatabaseError: Arquivo não encontrado: Foto.jpg");
    EXPECT_EQ(log.requests()[0].text, notFound);
    EXPECT_EQ(log.requests()[0].icon, MsgIcon::Error);
    EXPECT_EQ(log.requests()[1].icon, MsgIcon::None);
    EXPECT_EQ(log.requests()[2].icon, MsgIcon::None);
    EXPECT_EQ(log.requests()[3].text, QStringLiteral("EDatabaseError: Caminho fora do repositório"));
    EXPECT_EQ(log.requests()[3].icon, MsgIcon::Error);
    for (const MessageRequest& r : log.requests())
        EXPECT_EQ(r.title, QStringLiteral("Error"));
}

TEST_F(FileStore, PictureVariantsLoadTheJpeg)
{
    // Width and height differ so that an exchange of the two would be noticed. The one answer set
    // here serves both downloads of the test.
    serve(JpegBytes(40, 30).size(), JpegBytes(40, 30));
    QLabel label;
    ASSERT_TRUE(fExcDownLoadJpgServer(QStringLiteral("Funcionarios\\ID_Func1"), QStringLiteral("Foto.jpg"), &label));
    EXPECT_EQ(label.pixmap().size(), QSize(40, 30));

    QImage image;
    ASSERT_TRUE(fExcDownLoadJpgServerQR(QStringLiteral("Documentos\\IMG"), QStringLiteral("LogoTipo1.jpg"), image));
    EXPECT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(log.count(), 0);
}

TEST_F(FileStore, EmptyFileIsAnInvalidPicture)
{
    // Announced and received sizes agree at 0, so the transfer passes the size check and the error
    // comes from decoding the picture. The plain file download accepts the same empty reply.
    serve(0, QByteArray());
    QLabel label;
    EXPECT_FALSE(fExcDownLoadJpgServer(QStringLiteral("Funcionarios\\ID_Func1"), QStringLiteral("Foto.jpg"), &label));
    EXPECT_EQ(log.last().text, QStringLiteral("EInvalidGraphic: Invalid JPEG image"));
}

TEST_F(FileStore, UploadsSendTheFileBytes)
{
    answer("TServerMethods.fUpLoadFileServer", {Value::int64(0)});
    const QString local = dir.filePath(QStringLiteral("exame.pdf"));
    // 70000 bytes are more than two download blocks, yet the upload is expected to carry them in a
    // single parameter.
    const QByteArray bytes = pattern(70000);
    QFile f(local);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closing writes out the buffered bytes before the upload opens the file by its path.
    f.close();

    EXPECT_TRUE(fExcUpLoadFileServer(local, QStringLiteral("Documentos\\ID_CLI3\\Atendimentos\\Resultado_De_Exame"),
                                     QStringLiteral("15_2_01.pdf")));
    EXPECT_EQ(server.lastCall().params,
              (QList<Value>{Value::text("Documentos\\ID_CLI3\\Atendimentos\\Resultado_De_Exame"),
                            Value::text("15_2_01.pdf"), Value::bytes(bytes)}));

    QLabel label;
    label.setPixmap(QPixmap::fromImage(QImage::fromData(JpegBytes(24, 16), "JPG")));
    EXPECT_TRUE(fExcUpLoadJpgServer(QStringLiteral("Documentos\\IMG"), QStringLiteral("LogoTipo1.jpg"), &label));
    const QByteArray sent = server.lastCall().params[2].toBytes();
    // The picture is encoded as JPEG again for sending, so the test compares the decoded size and
    // not the bytes.
    EXPECT_EQ(QImage::fromData(sent, "JPG").size(), QSize(24, 16));
    EXPECT_EQ(log.count(), 0);
}

TEST_F(FileStore, UnreadableLocalFileIsShownAndNothingIsSent)
{
    const QString missing = dir.filePath(QStringLiteral("nao-existe.pdf"));
    EXPECT_FALSE(fExcUpLoadFileServer(missing, QStringLiteral("Documentos"), QStringLiteral("x.pdf")));
    // The local file is read before the server is called, so a read error leaves no call behind.
    EXPECT_TRUE(server.calls().isEmpty());
    // Checks only the start of the message, up to the quoted path, and leaves the wording of the
    // reason open.
    EXPECT_TRUE(log.last().text.startsWith(QStringLiteral("EFOpenError: Cannot open file \"") + missing + u'"'))
        << log.last().text.toStdString();
    EXPECT_EQ(log.last().icon, MsgIcon::Error);
}

TEST_F(FileStore, DeleteReturnsTheServersResultAndLetsErrorsThrough)
{
    // A refusal by the server comes back as plain false, without a box. Unlike the transfers, the
    // delete function does not catch errors: the caller has to handle the DatabaseError.
    answer("TServerMethods.fDelFileServer", {Value::boolean(false)});
    EXPECT_FALSE(fExcDelFileServer(QStringLiteral("Documentos\\IMG"), QStringLiteral("LogoTipo9.jpg")));
    EXPECT_EQ(server.lastCall().params, (QList<Value>{Value::text("Documentos\\IMG"), Value::text("LogoTipo9.jpg")}));
    fail("TServerMethods.fDelFileServer", "Permissão negada");
    EXPECT_THROW(fExcDelFileServer(QStringLiteral("Documentos\\IMG"), QStringLiteral("LogoTipo9.jpg")), DatabaseError);
    EXPECT_EQ(log.count(), 0);
}

// --- Upload size limit ----------------------------------------------------------------------

struct LimitCase {
    const char* name;
    // In megabytes of 1048576 bytes; 0 turns the check off.
    int limit;
    qint64 size;
    QString refusal; // empty: accepted
};

// Needs no server, since the check looks only at the local file.
class UploadLimit : public ::testing::TestWithParam<LimitCase> { };

TEST_P(UploadLimit, RefusesFilesOverTheLimit)
{
    const LimitCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("anexo.pdf"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Sets the length without writing content, so a 12 MB case costs little.
    ASSERT_TRUE(f.resize(c.size));
    f.close();

    // Must exist before the call so that the message is recorded.
    vemo::testing::MessageLog log;
    bool aborted = false;
    try {
        pValidaTamanhoUpload(path, QStringLiteral("MB"), c.limit);
    } catch (const AbortException&) {
        aborted = true;
    }
    // A refusal consists of two things: one message and an AbortException that stops the caller.
    // An accepted file gives neither.
    EXPECT_EQ(aborted, !c.refusal.isEmpty());
    EXPECT_EQ(log.texts(), c.refusal.isEmpty() ? QStringList() : QStringList{c.refusal});
}

// The limit itself is allowed: 5 * 1048576 = 5242880 passes. One byte more is about 5.000001 MB
// and is shown as 5,01, so the size is rounded up to two decimals; otherwise the message would
// claim 5,00 against a limit of 5. Exactly 12 MB stays 12,00.
INSTANTIATE_TEST_SUITE_P(
    Limits, UploadLimit,
    ::testing::Values(
        LimitCase{"FiveMegabytesExactly", 5, 5242880, ""},
        LimitCase{"OneByteOverFive", 5, 5242881,
                  "O tamanho máximo permitido para o upload de um arquivo é de 5MB. O arquivo que você está tentando "
                  "enviar tem 5,01 Megabyte."},
        LimitCase{"TwelveMegabytesOverOne", 1, 12 * 1048576,
                  "O tamanho máximo permitido para o upload de um arquivo é de 1MB. O arquivo que você está tentando "
                  "enviar tem 12,00 Megabyte."},
        LimitCase{"ZeroLimitChecksNothing", 0, 12 * 1048576, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UploadLimitFile, MissingFileRaisesTheFileOpenError)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("sumiu.pdf"));
    try {
        pValidaTamanhoUpload(missing, QStringLiteral("MB"), 5);
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_EQ(e.className(), QStringLiteral("EFOpenError"));
        EXPECT_TRUE(e.message().contains(missing));
    }
    // With limit 0 even a missing file raises nothing, so callers without a limit get no open
    // error from here.
    EXPECT_NO_THROW(pValidaTamanhoUpload(missing, QStringLiteral("MB"), 0));
}

} // namespace
