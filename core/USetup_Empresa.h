#pragma once
// TFrmSetup_Empresa: changes the provider of the installation, by its CNPJ,
// in the connection file. The provider's record comes from the release
// gateway by contract (TDM1::pRetornaEmpresaServerqRTN): the installation's
// own at show, the typed CNPJ's on verify.
//
// Two states, read from the caption of BtnVerificarDocto:
//   "Alterar Empresa"  a provider is shown; the CNPJ box is locked and
//                      BtnOk ("&Confirmar") is allowed (disabled at the
//                      first show, before any change);
//   "Verificar CNPJ"   a new CNPJ is being typed; the box is open and
//                      BtnOk disabled.
// Confirming another CNPJ writes it as Contract into Client.Connection and
// ends the program, whose next start reads it.

#include "platform/ui/FormBase.h"

class QLabel;
class QPushButton;

namespace vemo {

class ClientDataSet;
class MaskEdit;

class TFrmSetup_Empresa : public FormBase {
    Q_OBJECT
public:
    explicit TFrmSetup_Empresa(QWidget* parent = nullptr);

    ClientDataSet* CdsEmpresa;
    QLabel* LbTitulo;
    QLabel* LbInstrucao;
    QLabel* LbNroDocto;
    MaskEdit* MaskEdNro_Docto;
    QLabel* LbNome_Empresa;
    QLabel* LbEndereco;
    QPushButton* BtnVerificarDocto;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

protected:
    void FormShow() override;

private:
    void BtnVerificarDoctoClick();
    void BtnOkClick(QPushButton* sender);
    void mostraEmpresa();
};

} // namespace vemo
