#include "UPrincipal.h"

#include "core/UArquivos.h"

#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace vemo::updater {

TFrmPrincipal::TFrmPrincipal(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(QStringLiteral("Vemo® q5 - Update"));
    setFixedSize(586, 360);

    Image_Fundo = new QLabel(this);
    Image_Fundo->setObjectName(QStringLiteral("Image_Fundo"));
    Image_Fundo->setGeometry(0, 0, 586, 360);
    Image_Fundo->setScaledContents(true);
    LoadPNGImage(QStringLiteral("PngVemoq5_Entrada"), Image_Fundo);
    LbUpdate = new QLabel(QStringLiteral("Verificando atualizações do seu Sistema. Aguarde..."), this);
    LbUpdate->setObjectName(QStringLiteral("LbUpdate"));
    LbUpdate->setGeometry(24, 300, 538, 20);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(24, 326, 538, 12);
    ProgressBar1->setRange(0, 0); // marquee
    ProgressBar1->setTextVisible(false);

    if (const QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
}

void TFrmPrincipal::pMostraStatus(const QString& sTexto)
{
    LbUpdate->setText(sTexto);
    repaint();
}

void TFrmPrincipal::pZapFiles(const QString& sPasta, const QString& sMascara)
{
    vemo::pZapFiles(sPasta, sMascara);
}

} // namespace vemo::updater

#include "moc_UPrincipal.cpp"
