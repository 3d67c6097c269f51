/*
 * Captures an employee's photo from a camera and stores it at a fixed size. Frames flow from the
 * camera through the capture session to the preview, whose sink also leaves the latest one in
 * m_quadro; capturing copies that into m_captura, and saving fits the copy to the photo's size and
 * uploads it. Whether m_captura is null decides which buttons are available. One camera runs at a
 * time: pIniciaDispositivo calls pPara before it opens another, and failures, closing and
 * destruction go through pPara too.
 */
#include "UWebCam.h"

#include "core/UFuncoes.h"
#include "core/UUtilitarios.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Widgets.h"

#include <QAction>
#include <QCamera>
#include <QHBoxLayout>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoSink>
#include <QVideoWidget>

#include <algorithm>
#include <cmath>

namespace vemo {

namespace {

// Screen size of the preview and the still image; the stored photo has its own size, kTamanhoFoto.
constexpr QSize kTamanhoVideo{305, 229};

} // namespace

QString fPastaFotoFuncionario(int iID_Pessoa)
{
    return QStringLiteral("Funcionarios\\ID_Func") + QString::number(iID_Pessoa);
}

// The smaller of the two ratios is used so that neither side overflows. A 640 x 480 frame in 137 x
// 167 is scaled by 0.214 to 137 x 103 at the top, leaving 64 rows below it; a 480 x 640 one
// becomes 125 x 167, starting at x = 6. The clamps keep a very thin picture at least one pixel
// wide and high after rounding.
QRect fEncaixeFoto(const QSize& origem, const QSize& alvo)
{
    if (origem.isEmpty() || alvo.isEmpty())
        return {};
    const double escala =
        std::min(double(alvo.width()) / origem.width(), double(alvo.height()) / origem.height());
    const int largura = std::clamp(int(std::lround(origem.width() * escala)), 1, alvo.width());
    const int altura = std::clamp(int(std::lround(origem.height() * escala)), 1, alvo.height());
    return {(alvo.width() - largura) / 2, 0, largura, altura};
}

// An empty frame gives an entirely white photo. The painter lives in the inner block so that it
// has finished before the image is returned.
QImage fImagemFoto(const QImage& quadro)
{
    QImage foto(kTamanhoFoto, QImage::Format_RGB32);
    foto.fill(Qt::white);
    const QRect destino = fEncaixeFoto(quadro.size());
    if (!destino.isEmpty()) {
        QPainter p(&foto);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(destino, quadro);
    }
    return foto;
}

TFrmWebCam::TFrmWebCam(QWidget* parent) : FormBase(parent)
{
    setObjectName(QStringLiteral("FrmWebCam"));
    SetCaption(QStringLiteral("Vemo® q5 - Capturar Imagem"));
    auto* vb = new QVBoxLayout(this);
    MenuPrincipal = new QMenuBar(this);
    MenuPrincipal->setObjectName(QStringLiteral("MenuPrincipal"));
    MnuDispositivos = MenuPrincipal->addMenu(QStringLiteral("Dispositivos"));
    MnuDispositivos->setObjectName(QStringLiteral("MnuDispositivos"));
    vb->setMenuBar(MenuPrincipal);

    auto* imagens = new QHBoxLayout;
    VideoPreview = new QVideoWidget(this);
    VideoPreview->setObjectName(QStringLiteral("VideoPreview"));
    VideoPreview->setFixedSize(kTamanhoVideo);
    ImgCaptura = MakeLabel(this, "ImgCaptura", QString());
    ImgCaptura->setFixedSize(kTamanhoVideo);
    ImgCaptura->setFrameShape(QFrame::Box);
    ImgCaptura->setAlignment(Qt::AlignCenter);
    imagens->addWidget(VideoPreview);
    imagens->addWidget(ImgCaptura);
    vb->addLayout(imagens);

    auto* botoes = new QHBoxLayout;
    BtnCapturar = MakeButton(this, "BtnCapturar", QStringLiteral("Capturar"));
    BtnSalvar = MakeButton(this, "BtnSalvar", QStringLiteral("Salvar"));
    BtnDescartar = MakeButton(this, "BtnDescartar", QStringLiteral("Descartar"));
    botoes->addStretch(1);
    for (QPushButton* b : {BtnCapturar, BtnSalvar, BtnDescartar})
        botoes->addWidget(b);
    vb->addLayout(botoes);
    ConnectGuarded(BtnCapturar, &QPushButton::clicked, this, [this] { BtnCapturarClick(); });
    ConnectGuarded(BtnSalvar, &QPushButton::clicked, this, [this] { BtnSalvarClick(); });
    ConnectGuarded(BtnDescartar, &QPushButton::clicked, this, [this] { BtnDescartarClick(); });

    // What the preview shows is the frame "Capturar" takes.
    m_sessao = new QMediaCaptureSession(this);
    m_sessao->setVideoOutput(VideoPreview);
    connect(VideoPreview->videoSink(), &QVideoSink::videoFrameChanged, this,
            [this](const QVideoFrame& quadro) { m_quadro = quadro; });

    {
        CursorEspera espera;
        m_dispositivos = QMediaDevices::videoInputs();
    }
    // Each menu entry captures its position in m_dispositivos, so that list must not be reordered
    // or refilled without rebuilding the menu.
    for (int i = 0; i < m_dispositivos.size(); ++i) {
        QAction* a = MnuDispositivos->addAction(m_dispositivos[i].description());
        connect(a, &QAction::triggered, this, [this, i] { Guard([this, i] { pIniciaDispositivo(i); }); });
    }
    pHabBotoes();
}

// pPara updates the buttons, which still exist here because child widgets are destroyed later, by
// the base class. If FormClose has already stopped the camera, this second call finds m_camera
// null.
TFrmWebCam::~TFrmWebCam()
{
    pPara();
}

QStringList TFrmWebCam::Dispositivos() const
{
    QStringList nomes;
    for (const QAction* a : MnuDispositivos->actions())
        nomes << a->text();
    return nomes;
}

void TFrmWebCam::FormShow()
{
    // With no device in the list, index 0 is out of range and leads to the "no camera" message.
    pIniciaDispositivo(0);
}

void TFrmWebCam::pIniciaDispositivo(int iIndice)
{
    // Comes before the index check, so a bad index also stops the device that was running.
    pPara();
    if (iIndice < 0 || iIndice >= m_dispositivos.size()) {
        pFalhaInicio(QStringLiteral("Nenhuma câmera (dispositivo de captura de vídeo) foi encontrada neste "
                                    "computador. Conecte uma câmera e abra esta janela novamente."));
        return;
    }
    CursorEspera espera;
    m_camera = new QCamera(m_dispositivos[iIndice], this);
    // Starting may finish after start() returns, so "Capturar" is enabled from this signal and not
    // from here.
    connect(m_camera, &QCamera::activeChanged, this, [this](bool) { pHabBotoes(); });
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error erro, const QString& texto) {
        if (erro != QCamera::NoError)
            Guard([this, texto] { pFalhaInicio(texto); });
    });
    m_sessao->setCamera(m_camera);
    m_camera->start();
}

void TFrmWebCam::pFalhaInicio(const QString& sErro)
{
    // The camera is released before the message shows, so the form is already without a device
    // while the user reads it.
    pPara();
    MsgBox(QStringLiteral("Não foi possível iniciar o dispositivo de captura.\n\nERRO: \"") + sErro
           + QStringLiteral("\""));
}

// Can be called with no camera running. m_captura is left alone, so a still image survives a
// change of device.
void TFrmWebCam::pPara()
{
    if (m_camera) {
        // m_camera is cleared and the signals are cut before stop(), so stopping does not come
        // back into this form's handlers. The object goes through deleteLater because this can run
        // inside the camera's own errorOccurred signal.
        QCamera* camera = std::exchange(m_camera, nullptr);
        camera->disconnect(this);
        camera->stop();
        m_sessao->setCamera(nullptr);
        camera->deleteLater();
    }
    // Drops the last frame, so "Capturar" cannot take a picture from the previous device.
    m_quadro = QVideoFrame();
    pHabBotoes();
}

// With a still image, saving and discarding are enabled and capturing is not; without one,
// capturing alone is, and only while the camera is active.
void TFrmWebCam::pHabBotoes()
{
    const bool captura = !m_captura.isNull();
    BtnCapturar->setEnabled(!captura && m_camera && m_camera->isActive());
    BtnSalvar->setEnabled(captura);
    BtnDescartar->setEnabled(captura);
}

void TFrmWebCam::BtnCapturarClick()
{
    // The camera can be active before its first frame arrives, which leaves m_quadro invalid. The
    // lines after the check take a non-null image for granted.
    const QImage quadro = m_quadro.isValid() ? m_quadro.toImage() : QImage();
    if (quadro.isNull())
        MsgBoxAbort(QStringLiteral("A câmera ainda não enviou nenhuma imagem. Aguarde a imagem aparecer na "
                                   "janela e clique em \"Capturar\" novamente."));
    // The frame is kept at full size for saving; the scaled copy is for the screen.
    m_captura = quadro;
    ImgCaptura->setPixmap(QPixmap::fromImage(quadro.scaled(kTamanhoVideo, Qt::KeepAspectRatio,
                                                           Qt::SmoothTransformation)));
    pHabBotoes();
}

void TFrmWebCam::BtnDescartarClick()
{
    m_captura = QImage();
    ImgCaptura->clear();
    pHabBotoes();
}

void TFrmWebCam::BtnSalvarClick()
{
    if (m_captura.isNull())
        return;
    // This label is never shown: it carries the picture to the upload function, which takes a
    // label.
    QLabel foto;
    foto.setPixmap(QPixmap::fromImage(fImagemFoto(m_captura)));
    // A failed upload has shown the store's error; the still image stays.
    if (!fExcUpLoadJpgServer(Pasta, kArquivoFoto, &foto))
        return;
    // Runs after the upload has succeeded and before the form closes; the callback may be left
    // unset.
    if (OnFotoSalva)
        OnFotoSalva(foto.pixmap());
    done(mrOk);
}

void TFrmWebCam::FormClose()
{
    pPara();
}

} // namespace vemo

#include "moc_UWebCam.cpp"
