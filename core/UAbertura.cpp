#include "UAbertura.h"

#include "UArquivos.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/Widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <memory>

namespace vemo {

TFrmAbertura* FrmAbertura = nullptr;

namespace {

// The height of the About box: the splash less the update status' room.
constexpr int kAlturaSobre = 490;

void sobe(QWidget* w)
{
    w->move(w->x(), w->y() - 30);
}

} // namespace

TFrmAbertura::TFrmAbertura(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmAbertura"));
    SetCaption(QStringLiteral("Vemo® q5 - Tessel™"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(879, 540);
    setAutoFillBackground(true);
    QPalette branco = palette();
    branco.setColor(QPalette::Window, Qt::white);
    setPalette(branco);

    Image_Vemoq5_Entrada = MakeLabel(this, "Image_Vemoq5_Entrada", QString(), QRect(0, 0, 879, 540));
    Image_Vemoq5_Entrada->setScaledContents(true);
    LbNome_Software = MakeLabel(this, "LbNome_Software",
                             QStringLiteral("Vemo® q5 - Vigilância Eletrônica em Medicina Operacional"),
                             QRect(40, 350, 600, 20));
    LbNome_Software->hide();
    // The About box's version line stands under the picture's band; the
    // lines below it move up into the room the update status leaves.
    LbVersao_Software = MakeLabel(this, "LbVersao_Software", QStringLiteral("Vemo® q5 Versão 3.6.2.0"),
                               QRect(40, 334, 600, 28));
    QFont versao = LbVersao_Software->font();
    versao.setPointSize(13);
    versao.setBold(true);
    LbVersao_Software->setFont(versao);
    LbVersao_Software->hide();
    LbNome_Empresa = MakeLabel(this, "LbNome_Empresa", QStringLiteral("Tessel™ Sistemas em Saúde e Segurança do Trabalho"),
                            QRect(40, 400, 600, 20));
    LbDireitos = MakeLabel(this, "LbDireitos", QStringLiteral("Todos os direitos reservados."), QRect(40, 422, 600, 20));
    LbUpdate = MakeLabel(this, "LbUpdate", QStringLiteral("Verificando atualizações do seu Sistema. Aguarde..."),
                      QRect(40, 462, 640, 20));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(40, 488, 640, 12);
    ProgressBar1->setRange(0, 0); // marquee
    ProgressBar1->setTextVisible(false);
    Image_vizidedaziz = MakeLabel(this, "Image_vizidedaziz", QString(), QRect(719, 462, 120, 48));
    Image_vizidedaziz->setScaledContents(true);
    BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnOk->setGeometry(620, 446, 80, 28);
    BtnOk->hide();
    connect(BtnOk, &QPushButton::clicked, this, [this] { done(mrOk); });

    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
}

void TFrmAbertura::FormShow()
{
    LoadPNGImage(QStringLiteral("PngVemoq5_Entrada"), Image_Vemoq5_Entrada);
    LoadPNGImage(QStringLiteral("Pngvizidedaziz"), Image_vizidedaziz);
    if (Tag(this) != 1)
        return;
    LbVersao_Software->show();
    BtnOk->show();
    LbUpdate->hide();
    ProgressBar1->hide();
    for (QWidget* w : {static_cast<QWidget*>(LbNome_Empresa), static_cast<QWidget*>(LbDireitos),
                       static_cast<QWidget*>(LbUpdate), static_cast<QWidget*>(ProgressBar1),
                       static_cast<QWidget*>(Image_vizidedaziz)})
        sobe(w);
    // Without the update status the box ends under its button.
    setFixedSize(width(), kAlturaSobre);
}

bool TFrmAbertura::FormCloseQuery()
{
    // The splash goes only when the start-up releases it.
    return Tag(this) == 1;
}

void TFrmAbertura::keyPressEvent(QKeyEvent* event)
{
    FormKeyDown(event);
}

void TFrmAbertura::FormKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 && (event->modifiers() & Qt::AltModifier)) {
        if (Tag(this) == 0)
            event->accept(); // swallowed
        else
            close();
        return;
    }
    FormBase::keyPressEvent(event);
}

void pMostraStatusAbertura(const QString& sTexto)
{
    if (!FrmAbertura)
        return;
    FrmAbertura->LbUpdate->setText(sTexto);
    FrmAbertura->repaint();
}

void pMostraSobre(QWidget* parent)
{
    auto sobre = std::make_unique<TFrmAbertura>(parent);
    SetTag(sobre.get(), 1);
    sobre->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    ShowModal(sobre.get());
}

} // namespace vemo

#include "moc_UAbertura.cpp"
