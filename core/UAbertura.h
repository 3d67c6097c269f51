#pragma once
// TFrmAbertura: the splash window shown while the program connects at
// start-up, and the About box (the same form with Tag 1).
//
// Splash (Tag 0): borderless, 879 x 540, the status label and a marquee
// progress bar; the user cannot close it (Alt+F4 is swallowed). About (Tag
// 1): the version and an Ok button, the status and progress bar hidden, the
// lower items moved up by 30 pixels; Alt+F4 closes it.

#include "platform/ui/FormBase.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vemo {

class TFrmAbertura : public FormBase {
    Q_OBJECT
public:
    explicit TFrmAbertura(QWidget* parent = nullptr);

    QLabel* Image_Vemoq5_Entrada;
    QLabel* Image_vizidedaziz;
    QLabel* LbUpdate;
    QProgressBar* ProgressBar1;
    QLabel* LbVersao_Software;
    QLabel* LbNome_Software;
    QLabel* LbNome_Empresa;
    QLabel* LbDireitos;
    QPushButton* BtnOk;

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormKeyDown(QKeyEvent* event);
};

// The splash of the running start-up (null when there is none); the release
// check writes its status into it.
extern TFrmAbertura* FrmAbertura;

// Writes the status text into the splash and repaints it at once.
void pMostraStatusAbertura(const QString& sTexto);

// The About box: a new TFrmAbertura with Tag 1 and a normal border, shown
// modally and released afterwards.
void pMostraSobre(QWidget* parent);

} // namespace vemo
