#pragma once
// TFrmCadEmp_NFe: the service-invoice settings of a provider company (one
// Emp_NFE row), opened from the company form for the company of the module
// dataset of companies. The web service's password is sealed by the server
// and never read back: a stored one shows as a marker, which saved unchanged
// keeps it.

#include "core/UCadastro.h"

#include "platform/ui/FormBase.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBEdit;
class DBRadioGroup;

class TFrmCadEmp_NFe : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCadEmp_NFe(QWidget* parent = nullptr);

    QLineEdit* EdMunicipio; // code - name - state, filled by the opener
    DBRadioGroup* DBRgpApp_NFe;
    DBRadioGroup* DBRgpTipo_Geracao;
    DBRadioGroup* DBRgpTipo_Arquivo;
    DBEdit* DBEdWeb_Service;
    DBEdit* DBEdLogin_NFe;
    DBEdit* DBEdSenha_NFe;
    QCheckBox* CkbMostrar;  // "Mostrar Caracteres"
    DBCheckBox* DBCkbEmail_Auto;
    DBEdit* DBEdCod_LoteRPS;
    DBEdit* DBEdQtde_Max_NFe;
    ClientDataSet* CdsEmp_NFE;
    DataSource* DsEmp_NFE;
    PainelCadastro Painel;

    void BtnOkClick(QPushButton* Sender);
    // The enabling that follows "Geração por".
    void pHabilita();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;
};

} // namespace vemo
