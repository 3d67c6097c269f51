#include "UArquivos.h"

#include "UFuncoes.h"
#include "UUtilitarios.h"

#include "platform/data/Field.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/RichTextCodec.h"
#include "platform/ui/DBImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace vemo {

namespace {

QPixmap recurso(const QString& sRecurso, const char* format)
{
    QFile file(QStringLiteral(":/rcdata/") + sRecurso);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(QStringLiteral("EResNotFound"), QStringLiteral("Resource %1 not found").arg(sRecurso));
    QPixmap picture;
    if (!picture.loadFromData(file.readAll(), format))
        throw PlatformError(QStringLiteral("EInvalidGraphic"), QStringLiteral("Invalid %1 image").arg(
                                                                  QString::fromLatin1(format)));
    return picture;
}

// The picture a control holds as stored: a data-aware picture shows a scaled
// copy of it.
QPixmap figura(const QLabel* Imagem)
{
    if (const auto* dbImage = qobject_cast<const DBImage*>(Imagem))
        return dbImage->Picture();
    return Imagem->pixmap();
}

// The PDF document pExportaPDF wrote last: its file as written and its pages.
struct DocumentoPDF {
    QString caminho; // absolute path
    QString titulo;
    QList<ReportPage> paginas;
    QDateTime gravado;
    qint64 tamanho = -1;
};

DocumentoPDF& ultimoPDF()
{
    static DocumentoPDF documento;
    return documento;
}

// Whether the file is still the document as last written.
bool continuaPDF(const DocumentoPDF& documento, const QString& caminho)
{
    if (documento.caminho != caminho)
        return false;
    const QFileInfo arquivo(caminho);
    return arquivo.exists() && arquivo.lastModified() == documento.gravado && arquivo.size() == documento.tamanho;
}

} // namespace

void pAbreArquivoBlob(const QString& sArquivo, Field* Campo)
{
    if (Campo->IsNull())
        return;
    pAbreArquivoBytes(sArquivo, Campo->AsBytes());
}

void pAbreArquivoBytes(const QString& sArquivo, const QByteArray& bytes)
{
    QSaveFile file(sArquivo);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw PlatformError(QStringLiteral("EFCreateError"),
                            QStringLiteral("Cannot create file \"%1\". %2").arg(sArquivo, file.errorString()));
    pAbreArquivo(sArquivo);
}

void fCarregaArquivoBlob(const QString& sArquivo, const QString&, Field* Campo)
{
    QFile file(sArquivo);
    if (!file.open(QIODevice::ReadOnly))
        throw PlatformError(QStringLiteral("EFOpenError"),
                            QStringLiteral("Cannot open file \"%1\". %2").arg(sArquivo, file.errorString()));
    Campo->SetAsBytes(file.readAll());
}

void pZapFiles(const QString& sPasta, const QString& sMascara)
{
    const QFileInfo mascara(QDir::fromNativeSeparators(sMascara));
    QDir pasta(mascara.path());
    pasta.setNameFilters({mascara.fileName()});
    // Without QDir::CaseSensitive the pattern ignores case; hidden files are
    // left out.
    pasta.setFilter(QDir::Files);
    for (const QString& nome : pasta.entryList())
        QFile::remove(sPasta + nome);
}

bool fDefineDataHoraArq(const QString& sArquivo, const QDateTime& dDataHora)
{
    QFile file(sArquivo);
    // Opened for writing without truncating it, and never created.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly))
        return false;
    return file.setFileTime(dDataHora, QFileDevice::FileModificationTime);
}

void LoadJPGImage(const QString& sRecurso, QLabel* Imagem)
{
    Imagem->setPixmap(recurso(sRecurso, "JPG"));
}

void LoadPNGImage(const QString& sRecurso, QLabel* Imagem)
{
    Imagem->setPixmap(recurso(sRecurso, "PNG"));
}

void pRedimensionaProporcional(int& iLargura, int& iAltura, int iAlturaAlvo, int, int iAlturaOrigem,
                               int iLarguraOrigem)
{
    if (iAlturaOrigem == 0)
        throw PlatformError(QStringLiteral("EZeroDivide"), QStringLiteral("Floating point division by zero"));
    const double razao = double(iAlturaAlvo) / double(iAlturaOrigem);
    iLargura = int(std::lround(iLarguraOrigem * razao));
    iAltura = int(std::lround(iAlturaOrigem * razao));
}

void pAjustaImagem(QLabel* ImagemOrigem, QLabel* ImagemDestino, int iLargura, int iAltura)
{
    // The proportions are the source control's, whatever the size of the
    // picture it holds: the picture is stretched to them.
    const QPixmap origem = figura(ImagemOrigem);
    int largura = 0;
    int altura = 0;
    pRedimensionaProporcional(largura, altura, iAltura, iLargura, ImagemOrigem->height(), ImagemOrigem->width());

    ImagemDestino->setScaledContents(false);
    ImagemDestino->resize(iLargura, iAltura);
    QPixmap destino(iLargura, iAltura);
    destino.fill(Qt::white);
    {
        QPainter painter(&destino);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const int x = int(std::lround((iLargura - largura) / 2.0));
        painter.drawPixmap(QRect(x, 0, largura, altura), origem);
    }
    ImagemDestino->setPixmap(destino);
}

void pCopiaRichEdit(QTextEdit* RichOrigem, QTextEdit* RichDestino)
{
    RtfToTextDocument(TextDocumentToRtf(*RichOrigem->document()), RichDestino->document());
}

void JustifyRichEdit(QTextEdit* RichEdit, bool bTodos)
{
    const QTextCursor selecao = RichEdit->textCursor();
    QTextCursor cursor = selecao;
    if (bTodos)
        cursor.select(QTextCursor::Document);
    QTextBlockFormat formato;
    formato.setAlignment(Qt::AlignJustify);
    cursor.mergeBlockFormat(formato);
    RichEdit->setTextCursor(selecao);
}

bool pRichEditParaCampo(Field* Campo, QTextEdit* Rich)
{
    const QString rtf = TextDocumentToRtf(*Rich->document());
    if (Campo->DataType() == FieldType::Blob)
        Campo->SetAsBytes(rtf.toLatin1()); // RTF text is ASCII
    else
        Campo->SetAsString(rtf);
    return true;
}

bool pCampoParaRichEdit(Field* Campo, QTextEdit* Rich)
{
    const QString texto =
        Campo->DataType() == FieldType::Blob ? DecodeWindows1252(Campo->AsBytes()) : Campo->AsString();
    RtfToTextDocument(texto, Rich->document());
    return true;
}

void pExportaPDF(ReportBase* Relatorio, const QString& sArquivo)
{
    QList<ReportPage> paginas = Relatorio->RunPass();
    for (ReportPage& pagina : paginas)
        std::stable_partition(pagina.items.begin(), pagina.items.end(),
                              [](const PageItem& item) { return item.kind != PageItemKind::Text; });

    const QString caminho = QFileInfo(sArquivo).absoluteFilePath();
    DocumentoPDF documento = continuaPDF(ultimoPDF(), caminho)
                                 ? ultimoPDF()
                                 : DocumentoPDF{caminho, Relatorio->ReportTitle(), {}, {}, -1};
    documento.paginas << paginas;
    WritePdf(documento.paginas, caminho, documento.titulo);
    const QFileInfo gravado(caminho);
    documento.gravado = gravado.lastModified();
    documento.tamanho = gravado.size();
    ultimoPDF() = std::move(documento);
}

} // namespace vemo
