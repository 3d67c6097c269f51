#pragma once
// TFrmCadValidaNovo: the person pre-check that every inclusion of a person or
// company passes before the record form of its module opens.
//
// The opener writes the kind of person into the form's Tag (TipoValidaNovo)
// and shows it modally. The user picks the document kind (GboxTipoPessoa: 0
// CPF, 1 CNPJ, 2 CAEPF), types the number and, optionally, the postal code.
// Confirm checks the number and looks for a principal holder of it in
// Pessoas (NroDocto_Obrig 0); when one is found that does not have the kind's
// role yet it asks whether that person is to take it (No keeps the dialog
// open), and then the found rows replace the data of the kind's module
// dataset of TDM1. The dialog closes with OK (1) or, on Cancel, with 2.
//
// The opener reads afterwards: the Tag of CdsPessoa (the number of persons
// found, 0 when none or when no number was typed), GboxTipoPessoa's item
// index and the texts of MaskEdNro_Docto and MaskEdCEP (digits only).

#include "platform/ui/FormBase.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace vemo {

class ClientDataSet;
class MaskEdit;

// The kinds of person (the form's Tag).
enum TipoValidaNovo : int {
    vnEmpresa = 0,      // company unit (module 200)
    vnParceiro = 1,     // partner (19)
    vnContato = 2,      // contact (116)
    vnFornecedor = 3,   // supplier (18)
    vnProfissional = 4, // technical professional (117)
    vnProspect = 5,     // prospect (40 and the commercial desk)
    vnCliente = 6,      // client (24)
    vnFuncionario = 7,  // employee (160, 161)
    vnCliParceiro = 8,  // partner's client (155)
    vnUsuario = 10,     // user (201)
};

// The columns of Pessoas that every people dataset of TDM1 carries, as the
// select list of the person searches ("P.ID_Pessoa, P.Cod_Cliente, ...").
QString fColunasPessoa();

class TFrmCadValidaNovo : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadValidaNovo(QWidget* parent = nullptr);

    QGroupBox* GboxTipoPessoa; // radio group "Tipo de Pessoa" (fItemIndex)
    QLabel* LbNroDocto;
    MaskEdit* MaskEdNro_Docto;
    QLabel* LbCEP;
    MaskEdit* MaskEdCEP;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
    // The rows found; its Tag keeps their number after it is closed.
    ClientDataSet* CdsPessoa;

    // Confirm and Cancel share it; the button pressed decides.
    void BtnOkClick(QPushButton* Sender);

    // The module dataset of TDM1 that receives a found person: by the kind
    // (a prospect's is CdsProspects, from the commercial desk as well).
    ClientDataSet* fDataSetDestino() const;

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void GboxTipoPessoaClick();
    void pConfirma();
    void pPesquisa(const QString& sDocumento);
    void pConfirmaPapel();
    bool fFuncionarioNoutrosClientes(int iID_Pessoa);

    bool m_soCPF = false;
    bool m_docOpcional = false;
};

} // namespace vemo
