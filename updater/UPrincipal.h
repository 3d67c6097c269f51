#pragma once
// The updater's window: the picture, the status label LbUpdate and a marquee
// progress bar, shown while the release is installed.

#include <QWidget>

class QLabel;
class QProgressBar;

namespace vemo::updater {

class TFrmPrincipal : public QWidget {
    Q_OBJECT
public:
    explicit TFrmPrincipal(QWidget* parent = nullptr);

    QLabel* Image_Fundo;
    QLabel* LbUpdate;
    QProgressBar* ProgressBar1;

    // Writes the status text and repaints the window at once.
    void pMostraStatus(const QString& sTexto);
    // Deletes, in the folder, every ordinary file the pattern finds.
    void pZapFiles(const QString& sPasta, const QString& sMascara);
};

} // namespace vemo::updater
