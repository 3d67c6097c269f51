#pragma once
// Files, blob fields and pictures: opening a stored attachment with its
// program, loading a file into a blob field, deleting files by mask, setting a
// file's date, showing a picture compiled into the program, fitting one
// picture into another, moving rich text between rich edits and memo fields,
// and exporting a report to a PDF file.
//
// Picture controls are labels showing a pixmap (as the file-store functions
// use them). Pictures compiled into the program are Qt resources under
// ":/rcdata/", named as the program names them ("PngIcone_Q5").
//
// File and picture errors raise a PlatformError (EFOpenError, EFCreateError,
// EResNotFound, EInvalidGraphic) after the file is closed.
//
// Rich edits are QTextEdits; memo fields hold their text in the rich-text
// format (RTF) that platform/report/RichTextCodec.h reads and writes.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTextDocumentFragment>
#include <QTextEdit>

class QLabel;
class QMimeData;

namespace vemo {

class Field;
class ReportBase;

// Saves a blob field that is not null to the path (replacing the file) and
// opens the file with its program (pAbreArquivo). A null field does nothing.
void pAbreArquivoBlob(const QString& sArquivo, Field* Campo);
// Saves the bytes to the path (replacing the file) and opens the file with
// its program.
void pAbreArquivoBytes(const QString& sArquivo, const QByteArray& Bytes);

// Loads the whole file into the blob field (the field's dataset must be in
// edit or insert). sNomeCampo is not used.
void fCarregaArquivoBlob(const QString& sArquivo, const QString& sNomeCampo, Field* Campo);

// Deletes sPasta + name for every ordinary file (not hidden, not a folder)
// that the mask (a path ending in a file pattern such as "*.tmp") finds. Names
// match without regard to case. No match, or a file that cannot be deleted,
// is not an error.
void pZapFiles(const QString& sPasta, const QString& sMascara);

// Sets the file's modification date and time; false when the file cannot be
// opened for writing (a missing file included) or the date cannot be set.
bool fDefineDataHoraArq(const QString& sArquivo, const QDateTime& dDataHora);

// Shows the JPEG or PNG picture compiled into the program under that name.
void LoadJPGImage(const QString& sRecurso, QLabel* Imagem);
void LoadPNGImage(const QString& sRecurso, QLabel* Imagem);

// Scales a source size to a target height, keeping the proportions:
// ratio := target height / source height; width and height := source width
// and height times the ratio, rounded to the nearest integer. The target width
// is not used. A source height of 0 raises EZeroDivide.
void pRedimensionaProporcional(int& iLargura, int& iAltura, int iAlturaAlvo, int iLarguraAlvo, int iAlturaOrigem,
                               int iLarguraOrigem);

// Draws the source picture into the target as a new iLargura x iAltura
// picture (white where the source does not cover it): the picture, stretched
// to the proportions of the source control (its width and height, not the
// picture's), takes the full height and is centred horizontally, so a source
// wider in proportion is cut at both sides. The target is sized to
// iLargura x iAltura and does not scale its picture.
void pAjustaImagem(QLabel* ImagemOrigem, QLabel* ImagemDestino, int iLargura, int iAltura);

// Copies the formatted text of one rich edit into another, through its RTF
// text: the target shows what the source's text saves as.
void pCopiaRichEdit(QTextEdit* RichOrigem, QTextEdit* RichDestino);

// What pasting into a rich edit keeps of the clipboard's content, when the
// content holds what the edit's text does not keep (see RichTextCodec.h):
// pictures are left out and a table's cells become paragraphs, and Aviso
// tells the user so. Aviso is empty when the content loses nothing (the
// edit then pastes it as it always does). fDefault is the edit's font.
struct ColagemRica {
    QTextDocumentFragment Mantido;
    QString Aviso;
};
ColagemRica fColagemRica(const QMimeData* Origem, const QFont& fDefault, bool bRico = true);

// A rich edit whose paste keeps only what its text keeps when it is saved,
// and says at the paste what was left out (fColagemRica).
class RichEditTexto : public QTextEdit {
    Q_OBJECT
public:
    explicit RichEditTexto(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

// Full justification for the selected paragraphs, or all with bTodos; the
// selection is kept.
void JustifyRichEdit(QTextEdit* RichEdit, bool bTodos);

// Saves the rich edit's formatted text as RTF into the memo (or blob) field,
// whose dataset must be in edit or insert. Returns true.
bool pRichEditParaCampo(Field* Campo, QTextEdit* Rich);

// Loads the memo (or blob) field into the rich edit: RTF as formatted text,
// other text as plain text in the edit's font, a null field as an empty text.
// The edit is then unmodified, with nothing to undo. Returns true.
bool pCampoParaRichEdit(Field* Campo, QTextEdit* Rich);

// Runs the report and writes it into a PDF file, text drawn on top of
// pictures and shapes. Reports exported one after another into the same file
// form one document: while the file is still the one the previous export
// wrote, the report's pages are added after the pages already there. Another
// file in between, or a file changed or removed since, starts a new document.
// An error leaves the file as it was.
void pExportaPDF(ReportBase* Relatorio, const QString& sArquivo);

} // namespace vemo
