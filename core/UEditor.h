#pragma once
// The text editor: a modal window in which the user writes formatted text in
// one large rich edit (RichEdit1) under a toolbar, with "&Confirmar" and
// "C&ancelar" at the bottom. It reads and writes no table: its opener hands
// the text in and takes it back (fEditaTexto does both through the RTF codec,
// as pCopiaRichEdit does).
//
// Toolbar, left to right: font list, size list (8 to 24, other sizes can be
// typed: each keystroke applies the number typed so far; emptied, it goes to
// 8), bold, italic, underline, justify, the alignment group left / centre /
// right, copy, cut, paste, bullets. Font, size and styles act on the
// selection; with nothing selected on the box's own font while the box is
// empty, else on the caret's format (what is typed next). Justify acts on the
// selected paragraphs, or on the whole box when it is empty, and keeps the
// selection. Moving the caret or the selection brings the toolbar into line
// with the text there (styles, bullets, size, font, and the alignment button
// of a left, centred or right paragraph); the justify button is left as it
// is.

#include "platform/ui/FormBase.h"

class QButtonGroup;
class QComboBox;
class QPushButton;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

namespace vemo {

class TFrmEditor : public FormBase {
    Q_OBJECT
public:
    explicit TFrmEditor(QWidget* parent = nullptr);

    QComboBox* CmbFonte;
    QComboBox* CmbTamanho;
    QToolButton* BtnNegrito;
    QToolButton* BtnItalico;
    QToolButton* BtnSublinhado;
    QToolButton* BtnJustificar;
    QToolButton* BtnEsquerda;
    QToolButton* BtnCentro;
    QToolButton* BtnDireita;
    QToolButton* BtnCopiar;
    QToolButton* BtnRecortar;
    QToolButton* BtnColar;
    QToolButton* BtnMarcadores;
    QTextEdit* RichEdit1;
    QPushButton* BtnConfirmar;
    QPushButton* BtnCancelar;

    // The sizes the size list offers.
    static const QStringList& Tamanhos();

    // Brings the toolbar into line with the text at the caret.
    void pAtualizaBarra();

protected:
    void FormShow() override;

private:
    // Merges the format into what the font, size and style controls act on.
    void pAplicaFormato(const QTextCharFormat& formato);
    void pFonte(const QString& sFonte);
    void pTamanho(const QString& sTamanho);
    void pMarcadores(bool bLigado);

    QButtonGroup* m_alinhamento;
};

// The opener's part: creates the editor, copies the opener's formatted text
// into it, shows it modally and, on "Confirmar", copies the text back into
// the opener's box; on "Cancelar" (or closing) the box is left as it was.
// True when the text was taken back: the opener then puts its row into edit.
bool fEditaTexto(QTextEdit* RichOrigem, QWidget* parent = nullptr);

} // namespace vemo
