#include "UArquivos.h"

#include "UFuncoes.h"
#include "UUtilitarios.h"

#include "platform/data/Field.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Report.h"
#include "platform/report/RichTextCodec.h"
#include "platform/ui/DBImage.h"
#include "platform/ui/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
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

ColagemRica fColagemRica(const QMimeData* Origem, const QFont& fDefault, bool bRico)
{
    ColagemRica c;
    if (!Origem)
        return c;
    if (!(bRico && Origem->hasHtml())) {
        // A picture alone: the edit would paste nothing.
        if (!Origem->hasText() && Origem->hasImage())
            c.Aviso = QStringLiteral("A imagem colada não foi incluída: este texto guarda apenas texto formatado. "
                                     "Cole ou digite o texto que a imagem mostra.");
        return c;
    }
    QTextDocument colado;
    colado.setDefaultFont(fDefault);
    QTextCursor(&colado).insertFragment(QTextDocumentFragment::fromHtml(Origem->html()));
    bool imagens = false;
    bool tabelas = false;
    for (QTextBlock b = colado.begin(); b.isValid(); b = b.next()) {
        if (QTextCursor(b).currentTable())
            tabelas = true;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                imagens = true;
    }
    if (!imagens && !tabelas)
        return c;
    // What the text keeps: the document through the codec.
    QTextDocument mantido;
    mantido.setDefaultFont(fDefault);
    ToTextDocument(FromTextDocument(colado), &mantido);
    c.Mantido = QTextDocumentFragment(&mantido);
    QStringList tem, feito;
    if (imagens) {
        tem << QStringLiteral("imagens");
        feito << QStringLiteral("as imagens não foram coladas");
    }
    if (tabelas) {
        tem << QStringLiteral("tabelas");
        feito << QStringLiteral("cada célula das tabelas foi colada como um parágrafo");
    }
    c.Aviso = QStringLiteral("O conteúdo colado tem ") + tem.join(QStringLiteral(" e "))
              + QStringLiteral(", que este texto não guarda: ") + feito.join(QStringLiteral(" e "))
              + QStringLiteral(". Confira o texto colado.");
    return c;
}

RichEditTexto::RichEditTexto(QWidget* parent) : QTextEdit(parent) {}

bool RichEditTexto::canInsertFromMimeData(const QMimeData* source) const
{
    // A picture alone is taken so that the paste can say it is left out.
    return QTextEdit::canInsertFromMimeData(source) || source->hasImage();
}

void RichEditTexto::insertFromMimeData(const QMimeData* source)
{
    const ColagemRica c = fColagemRica(source, document()->defaultFont(), acceptRichText());
    if (c.Aviso.isEmpty()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    if (!c.Mantido.isEmpty()) {
        textCursor().insertFragment(c.Mantido);
        ensureCursorVisible();
    }
    MsgBox(c.Aviso);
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

#include "moc_UArquivos.cpp"
