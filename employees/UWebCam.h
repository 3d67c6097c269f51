#pragma once
// The employee's photo: where it is kept, how a captured frame becomes the
// stored picture, and TFrmWebCam, the capture form that takes it from a
// video input device (Qt Multimedia).
//
// TFrmWebCam lists the system's video inputs under "Dispositivos" (their
// descriptions) and starts the first one when it shows; choosing another
// starts that one. A device that cannot start (none at all included) shows
// "Não foi possível iniciar o dispositivo de captura." with the error and
// leaves the form open without preview. "Capturar" takes the frame on screen
// as the still image ("Salvar" and "Descartar" enabled); "Descartar" clears
// it; "Salvar" fits it into the photo's size, uploads it as Foto.jpg into
// Pasta and, once stored, hands the picture to OnFotoSalva and closes with
// OK. A failed upload shows the store's error and keeps the form open.

#include "platform/ui/FormBase.h"

#include <QCameraDevice>
#include <QImage>
#include <QList>
#include <QRect>
#include <QSize>
#include <QVideoFrame>

#include <functional>

class QCamera;
class QLabel;
class QMediaCaptureSession;
class QMenu;
class QMenuBar;
class QPixmap;
class QPushButton;
class QVideoWidget;

namespace vemo {

// The stored photo's size in pixels.
inline constexpr QSize kTamanhoFoto{137, 167};

// The folder of a person's photo: "Funcionarios\ID_Func" + id.
QString fPastaFotoFuncionario(int iID_Pessoa);
inline const QString kArquivoFoto = QStringLiteral("Foto.jpg");

// Where a picture of size origem goes inside alvo: as large as fits with
// its proportions kept, centred horizontally, from the top edge. Empty for
// an empty picture.
QRect fEncaixeFoto(const QSize& origem, const QSize& alvo = kTamanhoFoto);
// The stored photo of a frame: kTamanhoFoto, white where the frame does not
// cover it.
QImage fImagemFoto(const QImage& quadro);

class TFrmWebCam : public FormBase {
    Q_OBJECT
public:
    explicit TFrmWebCam(QWidget* parent = nullptr);
    ~TFrmWebCam() override;

    QMenuBar* MenuPrincipal;
    QMenu* MnuDispositivos;
    QVideoWidget* VideoPreview; // 305 x 229
    QLabel* ImgCaptura;         // the still image, 305 x 229
    QPushButton* BtnCapturar;
    QPushButton* BtnSalvar;
    QPushButton* BtnDescartar;

    // Set by the opener: the photo's folder, and what the record does once
    // the photo is stored.
    QString Pasta;
    std::function<void(const QPixmap&)> OnFotoSalva;

    // The devices' descriptions, in the menu's order.
    QStringList Dispositivos() const;
    void pIniciaDispositivo(int iIndice);
    void BtnCapturarClick();
    void BtnDescartarClick();
    void BtnSalvarClick();
    // The still image taken ("Capturar"); null when there is none.
    QImage Captura() const { return m_captura; }

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void pFalhaInicio(const QString& sErro);
    void pPara();
    void pHabBotoes();

    QList<QCameraDevice> m_dispositivos;
    QMediaCaptureSession* m_sessao;
    QCamera* m_camera = nullptr;
    QVideoFrame m_quadro;
    QImage m_captura;
};

} // namespace vemo
