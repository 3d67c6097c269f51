#include "UEditor.h"

#include "UArquivos.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/TagHint.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextList>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace vemo {

namespace {

// The font the text at the caret prints in: its own format over the box's
// font.
QFont fonteNoCursor(const QTextEdit* edit)
{
    return edit->currentCharFormat().font().resolve(edit->document()->defaultFont());
}

QString nomeFonte(const QFont& fonte)
{
    const QStringList familias = fonte.families();
    return familias.isEmpty() ? fonte.family() : familias.first();
}

} // namespace

const QStringList& TFrmEditor::Tamanhos()
{
    static const QStringList tamanhos = {
        QStringLiteral("8"),  QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("14"), QStringLiteral("16"),
        QStringLiteral("18"), QStringLiteral("20"), QStringLiteral("22"), QStringLiteral("24"),
    };
    return tamanhos;
}

TFrmEditor::TFrmEditor(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmEditor"));
    SetCaption(QStringLiteral("Editor de Texto"));
    resize(800, 560);

    CmbFonte = new QComboBox(this);
    CmbFonte->setObjectName(QStringLiteral("CmbFonte"));
    CmbFonte->setMinimumWidth(180);
    CmbTamanho = new QComboBox(this);
    CmbTamanho->setObjectName(QStringLiteral("CmbTamanho"));
    CmbTamanho->setEditable(true);
    CmbTamanho->setInsertPolicy(QComboBox::NoInsert);
    CmbTamanho->setCompleter(nullptr); // what is typed applies as typed, never completed
    CmbTamanho->addItems(Tamanhos());
    CmbTamanho->setMinimumContentsLength(3);

    const auto botao = [this](QToolButton*& b, const char* nome, const QString& texto, const QString& dica,
                              bool marcavel) {
        b = new QToolButton(this);
        b->setObjectName(QLatin1String(nome));
        b->setText(texto);
        b->setCheckable(marcavel);
        b->setAutoRaise(true);
        SetHint(b, dica);
        b->setToolTip(dica.section(QLatin1Char('|'), 0, 0));
        b->setFocusPolicy(Qt::NoFocus);
    };
    botao(BtnNegrito, "BtnNegrito", QStringLiteral("N"), QStringLiteral("Negrito"), true);
    botao(BtnItalico, "BtnItalico", QStringLiteral("I"), QStringLiteral("Itálico"), true);
    botao(BtnSublinhado, "BtnSublinhado", QStringLiteral("S"), QStringLiteral("Sublinhado"), true);
    botao(BtnJustificar, "BtnJustificar", QStringLiteral("≡"), QStringLiteral("Justificar"), true);
    botao(BtnEsquerda, "BtnEsquerda", QStringLiteral("⇤"), QStringLiteral("Alinhar à Esquerda"), true);
    botao(BtnCentro, "BtnCentro", QStringLiteral("↔"), QStringLiteral("Centralizar"), true);
    botao(BtnDireita, "BtnDireita", QStringLiteral("⇥"), QStringLiteral("Alinhar à Direita"), true);
    botao(BtnCopiar, "BtnCopiar", QStringLiteral("Copiar"), QStringLiteral("Copiar"), false);
    botao(BtnRecortar, "BtnRecortar", QStringLiteral("Recortar"), QStringLiteral("Recortar"), false);
    botao(BtnColar, "BtnColar", QStringLiteral("Colar"), QStringLiteral("Colar"), false);
    botao(BtnMarcadores, "BtnMarcadores", QStringLiteral("•"), QStringLiteral("Marcadores|Inserir parágrafos com marcadores"), true);
    QFont negrito = BtnNegrito->font();
    negrito.setBold(true);
    BtnNegrito->setFont(negrito);
    QFont italico = BtnItalico->font();
    italico.setItalic(true);
    BtnItalico->setFont(italico);
    QFont sublinhado = BtnSublinhado->font();
    sublinhado.setUnderline(true);
    BtnSublinhado->setFont(sublinhado);

    m_alinhamento = new QButtonGroup(this);
    m_alinhamento->setExclusive(true);
    m_alinhamento->addButton(BtnEsquerda);
    m_alinhamento->addButton(BtnCentro);
    m_alinhamento->addButton(BtnDireita);
    BtnEsquerda->setChecked(true);

    RichEdit1 = new RichEditTexto(this);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setAcceptRichText(true);
    RichEdit1->setTabChangesFocus(false); // tabs are typed into the text

    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnCancelar = new QPushButton(QStringLiteral("C&ancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    for (QPushButton* b : {BtnConfirmar, BtnCancelar})
        b->setAutoDefault(false);

    auto* barra = new QHBoxLayout;
    barra->setSpacing(2);
    barra->addWidget(CmbFonte);
    barra->addWidget(CmbTamanho);
    for (QToolButton* b : {BtnNegrito, BtnItalico, BtnSublinhado, BtnJustificar, BtnEsquerda, BtnCentro, BtnDireita,
                           BtnCopiar, BtnRecortar, BtnColar, BtnMarcadores})
        barra->addWidget(b);
    barra->addStretch(1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(RichEdit1, 1);
    layout->addLayout(botoes);

    // The lists react to the user only: bringing them into line blocks
    // their signals.
    ConnectGuarded(CmbFonte, &QComboBox::textActivated, this, [this](const QString& s) { pFonte(s); });
    ConnectGuarded(CmbTamanho, &QComboBox::textActivated, this, [this](const QString& s) { pTamanho(s); });
    ConnectGuarded(CmbTamanho, &QComboBox::editTextChanged, this, [this](const QString& s) { pTamanho(s); });
    const auto estilo = [this](QToolButton* b, const std::function<void(QTextCharFormat&, bool)>& define) {
        ConnectGuarded(b, &QToolButton::clicked, this, [this, define](bool ligado) {
            QTextCharFormat formato;
            define(formato, ligado);
            pAplicaFormato(formato);
        });
    };
    estilo(BtnNegrito, [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); });
    estilo(BtnItalico, [](QTextCharFormat& f, bool on) { f.setFontItalic(on); });
    estilo(BtnSublinhado, [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); });
    ConnectGuarded(BtnJustificar, &QToolButton::clicked, this,
                   [this] { JustifyRichEdit(RichEdit1, RichEdit1->document()->isEmpty()); });
    const auto alinha = [this](QToolButton* b, Qt::Alignment a) {
        ConnectGuarded(b, &QToolButton::clicked, this, [this, a] { RichEdit1->setAlignment(a); });
    };
    alinha(BtnEsquerda, Qt::AlignLeft | Qt::AlignAbsolute);
    alinha(BtnCentro, Qt::AlignHCenter);
    alinha(BtnDireita, Qt::AlignRight | Qt::AlignAbsolute);
    ConnectGuarded(BtnCopiar, &QToolButton::clicked, this, [this] { RichEdit1->copy(); });
    ConnectGuarded(BtnRecortar, &QToolButton::clicked, this, [this] { RichEdit1->cut(); });
    ConnectGuarded(BtnColar, &QToolButton::clicked, this, [this] { RichEdit1->paste(); });
    ConnectGuarded(BtnMarcadores, &QToolButton::clicked, this, [this](bool ligado) { pMarcadores(ligado); });
    ConnectGuarded(RichEdit1, &QTextEdit::cursorPositionChanged, this, [this] { pAtualizaBarra(); });
    ConnectGuarded(RichEdit1, &QTextEdit::selectionChanged, this, [this] { pAtualizaBarra(); });
    ConnectGuarded(RichEdit1, &QTextEdit::currentCharFormatChanged, this, [this] { pAtualizaBarra(); });
    ConnectGuarded(BtnConfirmar, &QPushButton::clicked, this, [this] { done(mrOk); });
    ConnectGuarded(BtnCancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

void TFrmEditor::FormShow()
{
    {
        const QSignalBlocker bloqueio(CmbFonte);
        CmbFonte->clear();
        CmbFonte->addItems(QFontDatabase::families());
    }
    RichEdit1->setFocus();
    pAtualizaBarra();
}

void TFrmEditor::pAtualizaBarra()
{
    const QFont fonte = fonteNoCursor(RichEdit1);
    BtnNegrito->setChecked(fonte.bold());
    BtnItalico->setChecked(fonte.italic());
    BtnSublinhado->setChecked(fonte.underline());
    BtnMarcadores->setChecked(RichEdit1->textCursor().currentList() != nullptr);
    {
        const QSignalBlocker bloqueio(CmbTamanho);
        const double pontos = fonte.pointSizeF();
        CmbTamanho->setEditText(pontos > 0 ? QString::number(pontos) : QString());
    }
    {
        const QSignalBlocker bloqueio(CmbFonte);
        const QString nome = nomeFonte(fonte);
        int i = CmbFonte->findText(nome);
        if (i < 0 && !nome.isEmpty()) {
            // A font the machine does not have (the text prints it with its
            // substitute): shown by its own name.
            CmbFonte->insertItem(0, nome);
            i = 0;
        }
        CmbFonte->setCurrentIndex(i);
    }
    const Qt::Alignment a = RichEdit1->alignment();
    if (a & Qt::AlignHCenter)
        BtnCentro->setChecked(true);
    else if (a & Qt::AlignRight)
        BtnDireita->setChecked(true);
    else if (!(a & Qt::AlignJustify))
        BtnEsquerda->setChecked(true);
}

void TFrmEditor::pAplicaFormato(const QTextCharFormat& formato)
{
    QTextCursor cursor = RichEdit1->textCursor();
    if (!cursor.hasSelection() && RichEdit1->document()->isEmpty()) {
        // The box's own font: what an empty box starts typing in.
        QFont padrao = RichEdit1->document()->defaultFont();
        padrao = formato.font().resolve(padrao);
        RichEdit1->document()->setDefaultFont(padrao);
    }
    RichEdit1->mergeCurrentCharFormat(formato);
    pAtualizaBarra();
}

void TFrmEditor::pFonte(const QString& sFonte)
{
    if (sFonte.isEmpty())
        return;
    QTextCharFormat formato;
    formato.setFontFamilies(QStringList{sFonte});
    pAplicaFormato(formato);
}

void TFrmEditor::pTamanho(const QString& sTamanho)
{
    QString texto = sTamanho.trimmed();
    if (texto.isEmpty()) {
        // An emptied entry goes to the smallest size first.
        texto = Tamanhos().first();
        const QSignalBlocker bloqueio(CmbTamanho);
        CmbTamanho->setCurrentIndex(0);
        CmbTamanho->setEditText(texto);
    }
    bool ok = false;
    const double pontos = texto.toDouble(&ok);
    if (!ok || pontos <= 0 || pontos > 1638)
        return;
    QTextCharFormat formato;
    formato.setFontPointSize(pontos);
    // Typing in the list must not lose the caret position in the edit.
    const int posicao = CmbTamanho->lineEdit() ? CmbTamanho->lineEdit()->cursorPosition() : -1;
    pAplicaFormato(formato);
    if (posicao >= 0 && CmbTamanho->hasFocus()) {
        const QSignalBlocker bloqueio(CmbTamanho);
        CmbTamanho->setEditText(texto);
        CmbTamanho->lineEdit()->setCursorPosition(posicao);
    }
}

void TFrmEditor::pMarcadores(bool bLigado)
{
    QTextCursor cursor = RichEdit1->textCursor();
    if (bLigado) {
        if (!cursor.currentList()) {
            QTextListFormat marcadores;
            marcadores.setStyle(QTextListFormat::ListDisc);
            marcadores.setIndent(1);
            cursor.createList(marcadores);
        }
    } else {
        // Every paragraph the selection touches leaves its list.
        const QTextBlock ultimo = RichEdit1->document()->findBlock(cursor.selectionEnd());
        cursor.beginEditBlock();
        for (QTextBlock b = RichEdit1->document()->findBlock(cursor.selectionStart()); b.isValid(); b = b.next()) {
            if (QTextList* lista = b.textList()) {
                lista->remove(b);
                QTextCursor c(b);
                QTextBlockFormat formato = b.blockFormat();
                formato.setIndent(0);
                c.setBlockFormat(formato);
            }
            if (b == ultimo)
                break;
        }
        cursor.endEditBlock();
    }
    pAtualizaBarra();
}

bool fEditaTexto(QTextEdit* RichOrigem, QWidget* parent)
{
    const std::unique_ptr<TFrmEditor> editor = std::make_unique<TFrmEditor>(parent);
    pCopiaRichEdit(RichOrigem, editor->RichEdit1);
    if (ShowModal(editor.get()) != mrOk)
        return false;
    pCopiaRichEdit(editor->RichEdit1, RichOrigem);
    return true;
}

} // namespace vemo

#include "moc_UEditor.cpp"
