#pragma once
// TFrmAfastInfoAtestado: one medical certificate of an absence, on the
// opener's certificate dataset (the opener binds DsAfast_InfoAtestado to it
// and enables DtpdtAtendimento unless it is read-only): attendance date, days
// of leave, the CID-10 code with its description and NTEP nexus, and the
// doctor (one of the provider's, or an external one with council, number and
// state). Confirming only posts the row; the opener stores it.
//
// The CID check (also the CAT's): leaving the code edit with a code other
// than the last accepted one looks it up (fConsultaCID, UConsultaCID.h); an unknown code is
// refused; a code whose category lies inside an NTEP interval of the
// employer's CNAE asks whether to go on ("Sim": Nexo 0, the code accepted;
// "Não": the description forgotten, Nexo stays 1).

#include "platform/ui/FormBase.h"

#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBComboBox;
class DBDataPicker;
class DBEdit;
class DBLookupComboBox;
class DBRadioGroup;


class TFrmAfastInfoAtestado : public FormBase {
    Q_OBJECT
public:
    explicit TFrmAfastInfoAtestado(QWidget* parent = nullptr);

    DataSource* DsAfast_InfoAtestado;
    ClientDataSet* CdsMedicos;
    QLabel* LbID;
    DBEdit* DBEdID;
    DBDataPicker* DtpdtAtendimento;
    DBEdit* DBEdqtdDiasAfast;
    DBEdit* DBEdcodCID;  // Hint: the last accepted code; Tag 1: picked in the search
    QLabel* LbPesquisar; // the "Pesquisar" link
    QLabel* LbNexo;      // Hint: the current description
    QLineEdit* EdDscCID;
    QLineEdit* EdCID_Nexo;
    QCheckBox* CkbASO_Externo; // "Atestado Externo"
    QLabel* LbMedico;
    DBLookupComboBox* DBLkpCmbMedico;
    QLabel* LbnmEmit;
    DBEdit* DBEdnmEmit;
    DBRadioGroup* RdgideOC;
    QLabel* LbnrOc;
    QLabel* LbnrOcObrig;
    DBEdit* DBEdnrOc;
    QLabel* LbufOC;
    DBComboBox* CmbufOC;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    ClientDataSet* Atestado() const;
    void pSaiCID();
    void LbPesquisarClick();
    void CkbASO_ExternoClick();
    void BtnOkClick();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void pExterno();
    void pMostraNexo();
    void pCarregaMedicos();
};

} // namespace vemo
