#pragma once
// The controls every person record form shares, wired once: phones typed
// as digits and masked by their digits (fMaskTelefone), the postal code that
// fills the address when it changes, e-mails checked on leaving ("E-mail
// inválido."), and the "Enviar" and "Abrir" links beside the e-mail and the
// site, enabled while their field is not empty.

#include "core/UControlesPessoa.h"

#include <QList>
#include <QObject>
#include <QString>

class QLabel;

namespace vemo {

class DBEdit;

namespace clients {

// The address controls the postal-code lookup fills.
struct ControlesEndereco {
    DBEdit* Cep = nullptr;
    QWidget* Tipo_End = nullptr; // a street-type list or edit
    DBEdit* Endereco = nullptr;
    DBEdit* Bairro = nullptr;
    DBEdit* Cod_Municipio = nullptr;
    QWidget* UF = nullptr;       // a state list or edit
    QLabel* Nome_Municipio = nullptr;
};

class ControlesPessoa : public QObject {
    Q_OBJECT
public:
    explicit ControlesPessoa(QObject* parent) : QObject(parent) {}

    // Phones: entering one removes its mask, only digits and backspace reach
    // it, leaving it sets the mask its digits call for.
    // fMascara: the rule of the masks (the person record's unless given).
    void pLigaFones(const QList<DBEdit*>& Fones, MascaraFone fMascara = fMaskTelefone);
    // The masks of the phones for the digits the row holds (on show).
    void pMascaraFones();
    // Leaves the phones' fields without masks (on close).
    void pLimpaMascaraFones();

    // Postal code: leaving it with a non-empty value other than the one
    // remembered fills the address (the server's table when the setting
    // Pesq_CEP is 1, else the web service) and remembers the value.
    void pLigaCep(const ControlesEndereco& Endereco);
    void pLembraCep(const QString& sCep) { m_cep = sCep; }
    void pPreencheEndereco(const QString& sCep);
    void pSaiCep();

    // E-mail: leaving a non-empty address that fValidaEmail refuses
    // refocuses it and aborts with "E-mail inválido."; the link opens
    // "mailto:" and the address.
    void pLigaEmail(DBEdit* Email, QLabel* LbEnviar);
    void pSaiEmail(DBEdit* Email);
    // Site: the link opens it in the browser.
    void pLigaSite(DBEdit* Site, QLabel* LbAbrir);

private:
    QList<DBEdit*> m_fones;
    MascaraFone m_mascara = fMaskTelefone;
    ControlesEndereco m_endereco;
    QString m_cep;
};

} // namespace clients
} // namespace vemo
