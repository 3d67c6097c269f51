// Files, blob fields and pictures.

#include "UtilTestSupport.h"

#include "core/UArquivos.h"
#include "core/UFuncoes.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/RemoteTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

// ASSERT_TRUE needs a void function and returns only from this helper, so the calling test carries
// on after a failed open. The file is flushed and closed when the QFile goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, the same as a file with no content. Tests therefore
// compare against non-empty bytes or check existence separately.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The class name of the PlatformError fn raises ("" when none).
template <typename F>
QString errorClass(F&& fn)
{
    // Only PlatformError is turned into a name. Any other exception leaves the helper and fails
    // the test that called it.
    try {
        fn();
    } catch (const PlatformError& e) {
        return e.className();
    }
    return {};
}

// Bytes of every value, zeros included, longer than one 32768-byte block.
QByteArray binario()
{
    // 70000 bytes make two full blocks of 32768 and a rest of 4464, so a copy that stops after one
    // block or drops the partial last one is noticed.
    QByteArray bytes;
    for (int i = 0; i < 70000; ++i)
        bytes.append(char(i % 256));
    return bytes;
}

class BlobField : public ::testing::Test {
protected:
    // A fresh folder for each test, removed with its files when the fixture is destroyed.
    QTemporaryDir dir;
    ClientDataSet cds;
    Field* arquivo = nullptr;

    void SetUp() override
    {
        // The order matters: the field is defined before the dataset is created, and a record is
        // appended before a test writes to the field. The record is never posted, and its blob
        // starts out null, which the first test relies on.
        cds.AddField(QStringLiteral("Arquivo"), FieldType::Blob);
        cds.CreateDataSet();
        cds.Append();
        arquivo = cds.FieldByName(QStringLiteral("Arquivo"));
    }
};

TEST_F(BlobField, AbreArquivoBlobWithNullFieldWritesAndOpensNothing)
{
    UrlRecorder desktop;
    const QString path = dir.filePath(QStringLiteral("Evento_XML1.xml"));
    pAbreArquivoBlob(path, arquivo);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(desktop.urls.isEmpty());
}

TEST_F(BlobField, AbreArquivoBlobReplacesTheFileAndOpensIt)
{
    UrlRecorder desktop;
    const QString path = dir.filePath(QStringLiteral("Evento_XML1.xml"));
    // The old file is longer than the 70000 bytes that replace it, so a write that failed to
    // truncate would leave a tail of x and break the comparison.
    writeFile(path, QByteArray(100000, 'x'));
    arquivo->SetAsBytes(binario());

    pAbreArquivoBlob(path, arquivo);
    EXPECT_EQ(readFile(path), binario());
    ASSERT_EQ(desktop.urls.size(), 1);
    EXPECT_EQ(desktop.urls[0], QUrl::fromLocalFile(path));
}

TEST_F(BlobField, AbreArquivoBlobIntoAMissingFolderRaises)
{
    UrlRecorder desktop;
    // The field has content, so the call gets as far as creating the file. The folder "nao" does
    // not exist, which makes that step fail, and nothing may be opened afterwards.
    arquivo->SetAsBytes("abc");
    EXPECT_EQ(errorClass([&] { pAbreArquivoBlob(dir.filePath(QStringLiteral("nao/existe.xml")), arquivo); }),
              QStringLiteral("EFCreateError"));
    EXPECT_TRUE(desktop.urls.isEmpty());
}

TEST_F(BlobField, CarregaArquivoBlobLoadsTheWholeFile)
{
    const QString path = dir.filePath(QStringLiteral("certificado.pfx"));
    writeFile(path, binario());
    fCarregaArquivoBlob(path, QStringLiteral("Arquivo"), arquivo);
    EXPECT_EQ(arquivo->AsBytes(), binario());
}

TEST_F(BlobField, CarregaArquivoBlobOfAMissingFileRaisesAndKeepsTheField)
{
    // A known earlier value shows whether the field is touched before the file has been opened
    // successfully.
    arquivo->SetAsBytes("antes");
    EXPECT_EQ(errorClass([&] {
                  fCarregaArquivoBlob(dir.filePath(QStringLiteral("nada.pfx")), QStringLiteral("Arquivo"), arquivo);
              }),
              QStringLiteral("EFOpenError"));
    EXPECT_EQ(arquivo->AsBytes(), QByteArray("antes"));
}

// --- pZapFiles, fDefineDataHoraArq ---------------------------------------------------

TEST(ZapFiles, DeletesTheOrdinaryFilesTheMaskFinds)
{
    QTemporaryDir dir;
    const QString pasta = dir.path() + u'/';
    // B.ORVIK must go although its case differs from the mask. c.bpl stays because the mask misses
    // it, while the hidden file and the folder pasta.orvik stay although their names fit.
    for (const char* name : {"a.orvik", "B.ORVIK", "c.bpl", ".oculto.orvik"})
        writeFile(pasta + QString::fromLatin1(name), "x");
    QDir(dir.path()).mkdir(QStringLiteral("pasta.orvik"));

    pZapFiles(pasta, pasta + QStringLiteral("*.orvik"));
    // QDir::Hidden is needed to list the dot file, and AllEntries brings in the folder. Sorting
    // makes the comparison independent of the listing order.
    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral(".oculto.orvik"), QStringLiteral("c.bpl"),
                                 QStringLiteral("pasta.orvik")}));

    // Nothing matches: nothing deleted, nothing raised.
    pZapFiles(pasta, pasta + QStringLiteral("*.tmp"));
    // Without QDir::Hidden only c.bpl is counted; the dot file and the folder are left out.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    // A folder that does not exist must be accepted quietly; an exception here would fail the
    // test.
    pZapFiles(pasta, dir.filePath(QStringLiteral("nao_existe/*.orvik")));
}

TEST(DefineDataHoraArq, SetsTheModificationTimeWithoutTouchingTheContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("VemoQ5.exe"));
    writeFile(path, "conteudo");
    // A time in whole seconds, so the equality below does not depend on the file system keeping
    // fractions.
    const QDateTime release(QDate(2025, 3, 14), QTime(9, 26, 54));

    EXPECT_TRUE(fDefineDataHoraArq(path, release));
    EXPECT_EQ(QFileInfo(path).lastModified(), release);
    EXPECT_EQ(readFile(path), QByteArray("conteudo"));
}

TEST(DefineDataHoraArq, MissingFileIsFalseAndNotCreated)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("nao_existe.bpl"));
    EXPECT_FALSE(fDefineDataHoraArq(path, QDateTime::currentDateTime()));
    EXPECT_FALSE(QFile::exists(path));
}

// --- Pictures compiled into the program ---------------------------------------------

TEST(LoadImage, PicturesFromTheProgramsResources)
{
    QLabel imagem;
    LoadPNGImage(QStringLiteral("PngIcone_Q5"), &imagem);
    EXPECT_EQ(imagem.pixmap().size(), QSize(64, 64));

    LoadJPGImage(QStringLiteral("JpgTeste"), &imagem);
    EXPECT_EQ(imagem.pixmap().size(), QSize(40, 20));
}

TEST(LoadImage, MissingResourceOrWrongFormatRaises)
{
    QLabel imagem;
    EXPECT_EQ(errorClass([&] { LoadPNGImage(QStringLiteral("PngNaoExiste"), &imagem); }),
              QStringLiteral("EResNotFound"));
    // This resource exists, as the previous test loads it as a JPG, so the error concerns the
    // format and not the lookup.
    EXPECT_EQ(errorClass([&] { LoadPNGImage(QStringLiteral("JpgTeste"), &imagem); }),
              QStringLiteral("EInvalidGraphic"));
    // Neither failed load may leave a picture in the label.
    EXPECT_TRUE(imagem.pixmap().isNull());
}

// --- Fitting pictures -------------------------------------------------------------------

TEST(RedimensionaProporcional, ScalesToTheTargetHeight)
{
    // The height becomes the target height and the width follows as larguraOrigem * alturaAlvo /
    // alturaOrigem, rounded. For 800 x 600 at height 83 that is 110.67, so 111; for 101 x 100 at
    // height 50 it is 50.5, so 51.
    const struct {
        const char* name;
        int alturaAlvo, larguraAlvo, alturaOrigem, larguraOrigem;
        int largura, altura;
    } cases[] = {
        {"wider picture keeps its width ratio", 100, 100, 100, 200, 200, 100},
        {"larger picture shrinks", 83, 127, 600, 800, 111, 83},
        {"target width plays no part", 83, 5000, 600, 800, 111, 83},
        {"half rounds away from zero", 50, 0, 100, 101, 51, 50},
        {"smaller picture grows", 200, 10, 50, 30, 120, 200},
    };
    for (const auto& c : cases) {
        // Starts at -1, a value no case expects, so an output left unset is caught.
        int largura = -1;
        int altura = -1;
        pRedimensionaProporcional(largura, altura, c.alturaAlvo, c.larguraAlvo, c.alturaOrigem, c.larguraOrigem);
        EXPECT_EQ(largura, c.largura) << c.name;
        EXPECT_EQ(altura, c.altura) << c.name;
    }
    int largura = 0;
    int altura = 0;
    // The source height is the divisor, so zero raises instead of giving a size.
    EXPECT_EQ(errorClass([&] { pRedimensionaProporcional(largura, altura, 100, 100, 0, 10); }),
              QStringLiteral("EZeroDivide"));
}

// A picture of three vertical stripes: red, green (the middle half), blue.
QPixmap listras(int largura, int altura)
{
    // For a width of 200 the stripes are red 0 to 49, green 50 to 149 and blue 150 to 199. The
    // tests tell from the colour at a point which part of the source was drawn there.
    QImage image(largura, altura, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, largura / 4, altura, Qt::red);
    p.fillRect(largura / 4, 0, largura / 2, altura, Qt::green);
    p.fillRect(largura * 3 / 4, 0, largura - largura * 3 / 4, altura, Qt::blue);
    // Painting has to be finished before the image is converted, while the painter is still in
    // scope.
    p.end();
    return QPixmap::fromImage(image);
}

// Coordinates are pixels of the label's pixmap, not of the widget.
QColor at(const QLabel& label, int x, int y)
{
    return label.pixmap().toImage().pixelColor(x, y);
}

// A control of the given size showing the picture (unscaled, as a label
// shows it).
void mostra(QLabel& controle, const QPixmap& figura, int largura, int altura)
{
    // The control's size is set apart from the picture's, so a test can make the two differ.
    controle.setPixmap(figura);
    controle.resize(largura, altura);
}

TEST(AjustaImagem, WiderPictureIsCentredAndCutAtBothSides)
{
    QLabel origem;
    mostra(origem, listras(200, 100), 200, 100);
    QLabel destino;
    // Switched on beforehand so the check below proves that the call turns it off.
    destino.setScaledContents(true);

    pAjustaImagem(&origem, &destino, 100, 100);
    EXPECT_EQ(destino.size(), QSize(100, 100));
    EXPECT_FALSE(destino.hasScaledContents());
    ASSERT_EQ(destino.pixmap().size(), QSize(100, 100));
    // Drawn at 200 x 100 from x = -50: only the middle (green) half shows.
    for (const int x : {0, 2, 50, 97, 99})
        EXPECT_EQ(at(destino, x, 50), QColor(Qt::green)) << "x " << x;
}

TEST(AjustaImagem, NarrowerPictureIsCentredBetweenWhiteMargins)
{
    QLabel origem;
    mostra(origem, listras(100, 200), 100, 200);
    QLabel destino;

    // 100 x 200 into 127 x 83: drawn 42 x 83 from x = 43 (127 - 42 = 85, halved and rounded).
    pAjustaImagem(&origem, &destino, 127, 83);
    ASSERT_EQ(destino.pixmap().size(), QSize(127, 83));
    EXPECT_EQ(at(destino, 40, 40), QColor(Qt::white));
    // The drawn picture covers x 43 to 84, with stripe borders near 53.5 and 74.5. The samples
    // keep a little away from the borders and outer edges, so blended pixels do not matter.
    EXPECT_EQ(at(destino, 45, 40), QColor(Qt::red));
    EXPECT_EQ(at(destino, 64, 40), QColor(Qt::green));
    EXPECT_EQ(at(destino, 83, 40), QColor(Qt::blue));
    EXPECT_EQ(at(destino, 88, 40), QColor(Qt::white));
    // The bottom row is still green, so the picture fills the full height of 83.
    EXPECT_EQ(at(destino, 64, 82), QColor(Qt::green));
}

TEST(AjustaImagem, SizedFromTheSourceControlNotItsPicture)
{
    // A square picture in a control twice as wide as tall: drawn stretched to
    // 200 x 100 from x = -50, so only the middle (green) half shows, as for a
    // 200 x 100 picture.
    QLabel origem;
    mostra(origem, listras(60, 60), 200, 100);
    QLabel destino;
    pAjustaImagem(&origem, &destino, 100, 100);
    ASSERT_EQ(destino.pixmap().size(), QSize(100, 100));
    // The red and green border lands at x = 0 and the green and blue one at x = 100, so the
    // samples stay a few pixels inside.
    for (const int x : {4, 50, 95})
        EXPECT_EQ(at(destino, x, 50), QColor(Qt::green)) << "x " << x;

    // A wide picture in a tall control: 50 x 100 into 100 x 100 gives 50 x
    // 100 from x = 25, white at both sides.
    mostra(origem, listras(300, 30), 50, 100);
    // The target still holds the green result of the first call, so the white margins also show
    // that it was replaced. The stripes now change at x = 37.5 and 62.5.
    pAjustaImagem(&origem, &destino, 100, 100);
    EXPECT_EQ(at(destino, 10, 50), QColor(Qt::white));
    EXPECT_EQ(at(destino, 28, 50), QColor(Qt::red));
    EXPECT_EQ(at(destino, 50, 50), QColor(Qt::green));
    EXPECT_EQ(at(destino, 72, 50), QColor(Qt::blue));
    EXPECT_EQ(at(destino, 90, 50), QColor(Qt::white));
}

TEST(AjustaImagem, SourceControlWithoutHeightRaises)
{
    QLabel origem;
    // The picture itself is 20 pixels high; only the control has no height, and that is what leads
    // to the division by zero.
    mostra(origem, listras(20, 20), 100, 0);
    QLabel destino;
    EXPECT_EQ(errorClass([&] { pAjustaImagem(&origem, &destino, 100, 100); }), QStringLiteral("EZeroDivide"));
}

} // namespace
