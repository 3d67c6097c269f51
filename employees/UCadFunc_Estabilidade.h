#pragma once
// TFrmCadFunc_Estabilidade: one job-stability period of an admission: its
// type (type 2, the CIPA member's stability, asks for the end date and the
// membership), dates, observation, its finalisation and the authorisation to
// dismiss the employee inside it, which another user gives with his login
// and password (the logged user's own release is refused; the server records
// only a release it confirmed itself, see docs/server-methods.md).
//
// The admission form binds DsLinha to its stability list on the row (appended
// for a new period, with the admission's id) and gives the employee record's
// current-occupation tab (AbaOcupacao, Tag 1 after a save). Confirmar saves
// the period (a new one takes its id at the first save); the server refuses a
// second open period of a type in the admission.

#include "platform/ui/FormBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBDataPicker;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class DBRadioGroup;

class TFrmCadFunc_Estabilidade : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadFunc_Estabilidade(QWidget* parent = nullptr);

    DataSource* DsLinha;
    QWidget* AbaOcupacao = nullptr;
    ClientDataSet* CdsTipo_Estabilidade;

    DBEdit* DBEdID_Estabilidade;
    QLineEdit* EdUsuario;
    QLineEdit* EdCadastro;
    DBLookupComboBox* DBLkpCmbTipo;
    DBDataPicker* DtpDta_Inicio;
    DBDataPicker* DtpDta_Final;
    QLabel* LbObrigFinal;
    DBRadioGroup* RdgMembroCIPA;
    DBMemo* DBMemoObservacao;
    DBCheckBox* CkbFinalizar;
    QLineEdit* EdDta_AutDem;
    QLineEdit* EdUsuario_Aut;
    DBMemo* DBMemoObsAutDem;
    QPushButton* BtnAutorizar;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    ClientDataSet* Linha() const;
    void BtnOkClick();
    void BtnAutorizarClick();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void pRequisitos();
    void pAutorizacao();
    int fTipo() const;

    int m_tipoMostrado = 0; // the type at show (none for a new period)
};

} // namespace vemo
