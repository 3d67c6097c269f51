#pragma once
// The address map window: shows an address of a record on a public map
// service. The map opens in the user's web browser; the window, maximised,
// lets the user correct the address parts and search again, and fills street,
// city and state from a postal code through the application server.
//
// Opener: create the form, fill EdCidade, CmbUF (its text), EdEndereco,
// EdEnd_Nro and MaskEdCEP (SetText with the 8 digits), show it through
// ShowModal and release it. Showing it runs the map search once.
//
// The map service's address is a setting of the settings file
// (remote::SettingsFilePath()):
//
//   [Mapa]
//   Endereco=https://www.google.com   scheme and host; the search page is /maps?q=<address>

#include "platform/ui/FormBase.h"

#include <QUrl>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class MaskEdit;

class TFrmGoogleMaps : public FormBase {
    Q_OBJECT
public:
    explicit TFrmGoogleMaps(QWidget* parent = nullptr);

    // The state codes of CmbUF, in its order.
    static QStringList UFs();

    // The search text: the non-empty parts among city, state, street, number
    // and postal code, in this order, joined by ",".
    QString TextoPesquisa() const;
    // The map service's search page for the search text (query key q).
    QUrl EnderecoMapa() const;

    // Handlers.
    void BtnPesquisaMapClick();
    // Leaving the postal code: with exactly 8 digits, the street, city and
    // state of the server's answer (when it has a row).
    void MaskEdCEPExit();

    QLabel* Image_Icone_Q5;
    QLineEdit* EdEndereco;
    QLineEdit* EdEnd_Nro;
    QLineEdit* EdCidade;
    QComboBox* CmbUF;
    MaskEdit* MaskEdCEP;
    QPushButton* BtnPesquisaMap;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The map window of an address, shown modally over Pai ("Pesquisar Mapa" of
// the person forms).
void pAbreMapa(QWidget* Pai, const QString& sCidade, const QString& sUF, const QString& sEndereco,
               const QString& sNumero, const QString& sCep);

} // namespace vemo
