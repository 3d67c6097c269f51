#pragma once
// TFrmSetup_Empresa: changes the provider of the installation, by its CNPJ,
// in the connection file. The provider's record comes from the release
// gateway by contract (TDM1::pRetornaEmpresaServerqRTN), which serves a
// contract only to the holder of its key: the installation's own contract
// with the installation's key (TDM1::ChaveContrato) at show, the typed CNPJ
// with the typed key on verify (the installation's own key when the CNPJ is
// the installation's and no key is typed).
//
// Two states, read from the caption of BtnVerificarDocto:
//   "Alterar Empresa"  a provider is shown; the CNPJ and key boxes are
//                      locked and BtnOk ("&Confirmar") is allowed (disabled
//                      at the first show, before any change);
//   "Verificar CNPJ"   a new CNPJ and its contract key are being typed; the
//                      boxes are open and BtnOk disabled.
// Confirming another CNPJ writes it as Contract into Client.Connection and
// its key as [Gateway] ContractKey of the settings file, and ends the
// program, whose next start reads them.

#include "platform/ui/FormBase.h"

class QLabel;
class QLineEdit;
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
    QLabel* LbChave_Contrato;
    QLineEdit* EdChave_Contrato;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

protected:
    void FormShow() override;

private:
    void BtnVerificarDoctoClick();
    void BtnOkClick(QPushButton* sender);
    void mostraEmpresa();

    QString m_chave; // the key of the contract shown
};

} // namespace vemo
