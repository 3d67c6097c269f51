// The text editor: what its toolbar does to the text, how the toolbar follows
// the caret, and the opener's round trip (the text comes back through RTF as
// the user formatted it, and opening and closing changes nothing).

#include "platform/ui/UiTestSupport.h"

#include "core/UEditor.h"
#include "platform/report/RichTextCodec.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/ImageTestSupport.h"

#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace vemo;

namespace {

// Answers the editor's modal show with the given actions.
class EditorResponder {
public:
    explicit EditorResponder(std::function<void(TFrmEditor&)> actions)
    {
        m_previous = SetModalResponder([actions](QDialog* d) {
            auto* editor = qobject_cast<TFrmEditor*>(d);
            if (!editor)
                return int(mrCancel);
            actions(*editor);
            return editor->ModalResult();
        });
    }
    ~EditorResponder() { SetModalResponder(m_previous); }

private:
    ModalResponder m_previous;
};

// Selects the characters [from, to) of the editor's text.
void select(QTextEdit* edit, int from, int to)
{
    QTextCursor c(edit->document());
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    edit->setTextCursor(c);
}

void caretAt(QTextEdit* edit, int position)
{
    QTextCursor c(edit->document());
    c.setPosition(position);
    edit->setTextCursor(c);
}

int positionOf(QTextEdit* edit, const QString& text)
{
    return int(edit->toPlainText().indexOf(text));
}

void chooseFont(TFrmEditor& e, const QString& family)
{
    const int i = e.CmbFonte->findText(family);
    ASSERT_GE(i, 0) << family.toStdString();
    e.CmbFonte->setCurrentIndex(i);
    emit e.CmbFonte->textActivated(family);
}

// Types over the size list's whole entry.
void typeSize(TFrmEditor& e, const QString& size)
{
    e.CmbTamanho->lineEdit()->selectAll();
    QTest::keyClicks(e.CmbTamanho->lineEdit(), size);
}

// A family installed on this machine other than the edit's default.
QString serifFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const char* f : {"Liberation Serif", "DejaVu Serif", "Liberation Mono", "DejaVu Sans Mono"})
        if (families.contains(QLatin1String(f)))
            return QLatin1String(f);
    return families.value(0);
}

const RichRun* runOf(const RichDocument& doc, const QString& text)
{
    for (const RichParagraph& p : doc.paragraphs)
        for (const RichRun& r : p.runs)
            if (r.text == text)
                return &r;
    return nullptr;
}

const QString kTexto = QStringLiteral("Título do tópico\n"
                                      "Primeiro parágrafo do texto, com trecho em vermelho.\n"
                                      "Segundo parágrafo.\n"
                                      "Item um\n"
                                      "Item dois\n"
                                      "Assinatura");

} // namespace

TEST(TextEditor, WhatTheToolbarFormatsComesBackToTheOpenerAndReopensUnchanged)
{
    QTextEdit opener;
    opener.setPlainText(kTexto);
    opener.document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    {
        // A colour the editor does not offer, but must keep.
        QTextCursor c = opener.document()->find(QStringLiteral("em vermelho"));
        QTextCharFormat red;
        red.setForeground(QColor(255, 0, 0));
        c.mergeCharFormat(red);
    }
    const QString serif = serifFamily();

    {
        EditorResponder responder([&](TFrmEditor& e) {
            QTextEdit* ed = e.RichEdit1;
            const int titulo = positionOf(ed, QStringLiteral("Título"));
            select(ed, titulo, titulo + 16);
            e.BtnNegrito->click();
            chooseFont(e, serif);
            typeSize(e, QStringLiteral("16"));
            e.BtnCentro->click();

            const int trecho = positionOf(ed, QStringLiteral("trecho"));
            select(ed, trecho, trecho + 6);
            e.BtnItalico->click();
            e.BtnSublinhado->click();

            // Justify over a selection spanning two paragraphs: both, and the
            // same text stays selected.
            const int p1 = positionOf(ed, QStringLiteral("Primeiro"));
            const int p2 = positionOf(ed, QStringLiteral("Segundo")) + 7;
            select(ed, p1 + 3, p2);
            e.BtnJustificar->click();
            EXPECT_EQ(ed->textCursor().selectionStart(), p1 + 3);
            EXPECT_EQ(ed->textCursor().selectionEnd(), p2);

            const int item = positionOf(ed, QStringLiteral("Item um"));
            select(ed, item + 2, positionOf(ed, QStringLiteral("Item dois")) + 2);
            e.BtnMarcadores->click();

            caretAt(ed, positionOf(ed, QStringLiteral("Assinatura")));
            e.BtnDireita->click();
            e.BtnConfirmar->click();
        });
        ASSERT_TRUE(fEditaTexto(&opener));
    }

    const QString rtf = TextDocumentToRtf(*opener.document());
    const RichDocument doc = ReadRtf(rtf);
    ASSERT_EQ(doc.Lines(), kTexto.split(QLatin1Char('\n')));

    const RichRun* titulo = runOf(doc, QStringLiteral("Título do tópico"));
    ASSERT_NE(titulo, nullptr);
    EXPECT_TRUE(titulo->format.bold);
    EXPECT_EQ(titulo->format.family, serif);
    EXPECT_EQ(titulo->format.pointSize, 16);
    EXPECT_EQ(doc.paragraphs[0].alignment, RichAlign::Center);

    const RichRun* trecho = runOf(doc, QStringLiteral("trecho"));
    ASSERT_NE(trecho, nullptr);
    EXPECT_TRUE(trecho->format.italic);
    EXPECT_TRUE(trecho->format.underline);
    EXPECT_FALSE(trecho->format.bold);
    EXPECT_EQ(trecho->format.family, QStringLiteral("Arial"));
    EXPECT_EQ(trecho->format.pointSize, 10);
    const RichRun* vermelho = runOf(doc, QStringLiteral("em vermelho"));
    ASSERT_NE(vermelho, nullptr);
    EXPECT_EQ(vermelho->format.color, QColor(255, 0, 0));

    EXPECT_EQ(doc.paragraphs[1].alignment, RichAlign::Justify);
    EXPECT_EQ(doc.paragraphs[2].alignment, RichAlign::Justify);
    EXPECT_FALSE(doc.paragraphs[2].bullet);
    EXPECT_TRUE(doc.paragraphs[3].bullet);
    EXPECT_TRUE(doc.paragraphs[4].bullet);
    EXPECT_EQ(doc.paragraphs[3].alignment, RichAlign::Left);
    EXPECT_FALSE(doc.paragraphs[5].bullet);
    EXPECT_EQ(doc.paragraphs[5].alignment, RichAlign::Right);

    // Opening the text again and confirming, or cancelling after edits,
    // leaves it as it was.
    {
        EditorResponder responder([](TFrmEditor& e) { e.BtnConfirmar->click(); });
        ASSERT_TRUE(fEditaTexto(&opener));
    }
    EXPECT_EQ(TextDocumentToRtf(*opener.document()), rtf);
    {
        EditorResponder responder([](TFrmEditor& e) {
            select(e.RichEdit1, 0, 6);
            e.BtnSublinhado->click();
            e.RichEdit1->insertPlainText(QStringLiteral("apagado"));
            e.BtnCancelar->click();
        });
        EXPECT_FALSE(fEditaTexto(&opener));
    }
    EXPECT_EQ(TextDocumentToRtf(*opener.document()), rtf);
}

// Every button of the toolbar tells what it does in Portuguese.
TEST(TextEditor, ToolbarTipsArePortuguese)
{
    TFrmEditor editor;
    const std::pair<QToolButton*, const char*> dicas[] = {
        {editor.BtnNegrito, "Negrito"},
        {editor.BtnItalico, "Itálico"},
        {editor.BtnSublinhado, "Sublinhado"},
        {editor.BtnJustificar, "Justificar"},
        {editor.BtnEsquerda, "Alinhar à Esquerda"},
        {editor.BtnCentro, "Centralizar"},
        {editor.BtnDireita, "Alinhar à Direita"},
        {editor.BtnCopiar, "Copiar"},
        {editor.BtnRecortar, "Recortar"},
        {editor.BtnColar, "Colar"},
        {editor.BtnMarcadores, "Marcadores"},
    };
    for (const auto& [botao, dica] : dicas)
        EXPECT_EQ(botao->toolTip(), QString::fromUtf8(dica)) << botao->objectName().toStdString();
}

TEST(TextEditor, InAnEmptyBoxFontAndSizeSetWhatTypingStartsIn)
{
    TFrmEditor e;
    e.show();
    const QString serif = serifFamily();
    chooseFont(e, serif);
    typeSize(e, QStringLiteral("14"));
    e.BtnNegrito->click();
    QTest::keyClicks(e.RichEdit1, QStringLiteral("Abc"));

    const RichDocument doc = FromTextDocument(*e.RichEdit1->document());
    ASSERT_EQ(doc.paragraphs.size(), 1);
    ASSERT_EQ(doc.paragraphs[0].runs.size(), 1);
    const RichCharFormat& f = doc.paragraphs[0].runs[0].format;
    EXPECT_EQ(doc.paragraphs[0].runs[0].text, QStringLiteral("Abc"));
    EXPECT_EQ(f.family, serif);
    EXPECT_EQ(f.pointSize, 14);
    EXPECT_TRUE(f.bold);
    EXPECT_EQ(e.RichEdit1->document()->defaultFont().family(), serif);
}

TEST(TextEditor, SizeListAppliesEachKeystrokeAndAnEmptiedEntryGoesToEight)
{
    TFrmEditor e;
    e.RichEdit1->setPlainText(QStringLiteral("Texto de exemplo"));
    e.show();
    select(e.RichEdit1, 0, 5);

    e.CmbTamanho->lineEdit()->clear();
    EXPECT_EQ(e.CmbTamanho->currentText(), QStringLiteral("8"));
    EXPECT_EQ(e.RichEdit1->textCursor().charFormat().fontPointSize(), 8);

    e.CmbTamanho->lineEdit()->selectAll();
    QTest::keyClick(e.CmbTamanho->lineEdit(), Qt::Key_1);
    EXPECT_EQ(e.RichEdit1->textCursor().charFormat().fontPointSize(), 1) << "the first keystroke applies";
    QTest::keyClick(e.CmbTamanho->lineEdit(), Qt::Key_1);
    EXPECT_EQ(e.RichEdit1->textCursor().charFormat().fontPointSize(), 11) << "a size the list does not offer";
    EXPECT_EQ(e.CmbTamanho->findText(QStringLiteral("11")), -1);
    EXPECT_EQ(FromTextDocument(*e.RichEdit1->document()).paragraphs[0].runs[0].format.pointSize, 11);
}

TEST(TextEditor, ToolbarFollowsTheCaret)
{
    TFrmEditor e;
    e.show();
    RtfToTextDocument(QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}"
                                     "\\pard\\qc\\f0\\fs20 normal \\b negrito\\b0  \\i\\f1\\fs36 italico\\i0\\par"
                                     "\\pard\\qr\\f0\\fs20 direita\\par"
                                     "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb\\'95}}\\f0\\fs24 item\\par}"),
                      e.RichEdit1->document());
    const struct {
        const char* name;
        QString at;
        bool bold, italic, bullets;
        QString size, font;
        QToolButton* align;
    } cases[] = {
        {"plain text of a centred paragraph", QStringLiteral("ormal"), false, false, false, QStringLiteral("10"),
         QStringLiteral("Arial"), e.BtnCentro},
        {"bold", QStringLiteral("egrito"), true, false, false, QStringLiteral("10"), QStringLiteral("Arial"),
         e.BtnCentro},
        {"italic in another font and size", QStringLiteral("talico"), false, true, false, QStringLiteral("18"),
         QStringLiteral("Courier New"), e.BtnCentro},
        {"right-aligned paragraph", QStringLiteral("ireita"), false, false, false, QStringLiteral("10"),
         QStringLiteral("Arial"), e.BtnDireita},
        {"bulleted paragraph", QStringLiteral("tem"), false, false, true, QStringLiteral("12"), QStringLiteral("Arial"),
         e.BtnEsquerda},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        caretAt(e.RichEdit1, positionOf(e.RichEdit1, c.at) + 1);
        EXPECT_EQ(e.BtnNegrito->isChecked(), c.bold);
        EXPECT_EQ(e.BtnItalico->isChecked(), c.italic);
        EXPECT_FALSE(e.BtnSublinhado->isChecked());
        EXPECT_EQ(e.BtnMarcadores->isChecked(), c.bullets);
        EXPECT_EQ(e.CmbTamanho->currentText(), c.size);
        EXPECT_EQ(e.CmbFonte->currentText(), c.font);
        EXPECT_TRUE(c.align->isChecked());
    }

    // Bullets off takes the paragraph out of its list.
    caretAt(e.RichEdit1, positionOf(e.RichEdit1, QStringLiteral("item")));
    e.BtnMarcadores->click();
    EXPECT_EQ(e.RichEdit1->textCursor().currentList(), nullptr);
    EXPECT_FALSE(FromTextDocument(*e.RichEdit1->document()).paragraphs[2].bullet);
    EXPECT_FALSE(e.BtnMarcadores->isChecked());
}

// What the editor shows after a paste is what its text keeps: a picture is
// left out and a table's cells become paragraphs, and the paste says so; a
// paste that loses nothing says nothing and keeps its formatting.
TEST(TextEditor, APastedPictureOrTableIsToldAtThePasteAndLeftAsTheTextKeepsIt)
{
    const QByteArray jpeg = vemo::test::JpegBytes(8, 8);
    const QImage imagem = QImage::fromData(jpeg);
    const QString img = QStringLiteral("<img src=\"data:image/jpeg;base64,%1\">").arg(QString::fromLatin1(jpeg.toBase64()));
    const QString tabela = QStringLiteral("<table><tr><td>Célula A</td><td>Célula B</td></tr></table>");
    const struct {
        const char* caso;
        QString html;     // empty: a picture alone
        QString aviso;    // the start of the message, empty: none
        QStringList linhas;
    } casos[] = {
        {"picture and table", QStringLiteral("<p>Texto <b>colado</b> ") + img + QStringLiteral("</p>") + tabela,
         QStringLiteral("O conteúdo colado tem imagens e tabelas, que este texto não guarda: as imagens não foram "
                        "coladas e cada célula das tabelas foi colada como um parágrafo."),
         {"AntesTexto colado ", "Célula A", "Célula B", ""}},
        {"table", tabela, QStringLiteral("O conteúdo colado tem tabelas,"), {"Antes", "Célula A", "Célula B", ""}},
        {"picture alone", QString(), QStringLiteral("A imagem colada não foi incluída"), {"Antes"}},
        {"formatted text", QStringLiteral("<p>Texto <b>colado</b></p>"), QString(), {"AntesTexto colado"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        QTextEdit opener;
        opener.setPlainText(QStringLiteral("Antes"));
        vemo::testing::MessageLog mensagens;
        QString mostrado;
        bool semObjetos = false;
        {
            EditorResponder responder([&](TFrmEditor& e) {
                caretAt(e.RichEdit1, 5);
                auto* dados = new QMimeData;
                if (c.html.isEmpty())
                    dados->setImageData(imagem);
                else
                    dados->setHtml(c.html);
                QGuiApplication::clipboard()->setMimeData(dados);
                e.BtnColar->click();
                mostrado = e.RichEdit1->toPlainText();
                semObjetos = !mostrado.contains(QChar::ObjectReplacementCharacter)
                          && !QTextCursor(e.RichEdit1->document()->lastBlock()).currentTable();
                e.BtnConfirmar->click();
            });
            ASSERT_TRUE(fEditaTexto(&opener));
        }
        if (c.aviso.isEmpty()) {
            EXPECT_EQ(mensagens.count(), 0);
        } else {
            ASSERT_EQ(mensagens.count(), 1);
            EXPECT_TRUE(mensagens.last().text.startsWith(c.aviso)) << mensagens.last().text.toStdString();
        }
        EXPECT_TRUE(semObjetos);
        EXPECT_EQ(mostrado.split(QChar::ParagraphSeparator).join(u'\n').split(u'\n'), c.linhas);
        // The text that comes back is the text that was shown.
        EXPECT_EQ(opener.toPlainText(), mostrado);
        const RichRun* colado = runOf(ReadRtf(TextDocumentToRtf(*opener.document())), QStringLiteral("colado"));
        if (!c.html.isEmpty() && c.html.contains(QStringLiteral("<b>"))) {
            ASSERT_NE(colado, nullptr);
            EXPECT_TRUE(colado->format.bold);
        }
    }
}
