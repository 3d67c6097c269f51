#pragma once
// What the record forms of companies share for a company's digital
// certificate (Pess_Certs: kind, .pfx file, password, what the certificate
// says of itself) and for its logo kept in the server's file store: the
// controls, the file choice, the checks and the logo's upload and removal.
// The password travels to the server, which seals it; it comes back as a
// marker, never in clear.

#include "core/UEscolheArquivo.h"
#include "platform/remote/CertificadoA1.h"

#include <QDateTime>
#include <QString>

#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBEdit;


// A choice list that is only chosen from: typing and the Delete key are
// dropped; the arrow keys still move through it.
void pSoEscolha(QComboBox* Combo);
// A combo whose item index the user stores into a column of another row
// (the row pLinha gives, put in edit): typing and the Delete key are dropped.
void pComboIndice(QComboBox* Combo, std::function<ClientDataSet*()> pLinha, const char* sCampo);

// fLeCertificadoA1 (platform/remote/CertificadoA1.h): what an A1 certificate
// says of itself, which the server checks again when it is saved.

// The certificate of a company.
struct CertificadoPessoa {
    ClientDataSet* Cds = nullptr;
    QComboBox* CmbTipo_Certificado = nullptr; // 0 "Não Aplicável", 1 "A1", 2 "A3"
    DBEdit* DBEdNome_Arquivo = nullptr;
    QLabel* LbSelecionar = nullptr; // "Selecionar": the .pfx file
    QLabel* LbSenha = nullptr;
    DBEdit* DBEdSenha = nullptr;

    // The certificate row, appended when there is none.
    ClientDataSet* Linha() const;
    // The kind shown from the row ("Não Aplicável" without one) and the
    // controls enabled by it.
    void pMostra() const;
    // "A1": the password editable and marked required, "Selecionar" enabled.
    // bPermitido false: everything locked.
    void pHabilita(bool bPermitido = true) const;
    // "Selecionar": the chosen file read with the typed password (refused
    // when it does not open or has expired); then its name and bytes, what it
    // says of itself and the logged user. An unreadable file: "Arquivo com
    // formato inválido!".
    void pSelecionaArquivo(QWidget* Pai) const;
    // An "A1" row's missing password and file, one "- ...\r" line each.
    QString fFaltas() const;
};
// The certificate's controls on a grid of labelled controls (a label's row
// 2 * linha, its control's 2 * linha + 1), from linha iLinha down.
CertificadoPessoa fCertificadoPessoa(QWidget* Pai, QGridLayout* Grade, int iLinha, ClientDataSet* Cds, DataSource* Ds);

// A company's logo in the file store, 127 x 83; the row's Logotipop says
// whether there is one (0) or not (1).
struct LogoPessoa {
    QLabel* ImgLogo = nullptr;       // a click changes it
    QLabel* LbExcluirLogo = nullptr; // "Excluir"
    QLabel* ImgTrabalho = nullptr;   // the chosen picture before it is fitted (hidden)
    std::function<QString()> fPasta; // folder of the file store
    std::function<QString()> fArquivo;
    std::function<ClientDataSet*()> fLinha; // the row with Logotipop

    // "Capturar Logo": the chosen JPEG fitted and uploaded; then Logotipop 0
    // is applied at once. An unreadable file: "Arquivo com formato inválido!".
    void pEscolhe(QWidget* Pai) const;
    // "Excluir": asks, deletes the file, applies Logotipop 1, clears the image.
    void pExclui() const;
    // Shows the stored logo when the row says there is one and none is shown.
    void pMostra() const;
};
// The logo's controls (named ImgLogo, ImgTrabalho, LbExcluirLogo) on Pai.
LogoPessoa fLogoPessoa(QWidget* Pai);

} // namespace vemo
