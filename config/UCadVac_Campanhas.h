#pragma once
// TFrmCadVac_Campanhas: a vaccination campaign (module 6): a named period in
// which one vaccine is applied.

#include "core/UCadastro.h"

namespace vemo {

class DBCheckBox;
class DBDataPicker;
class DBEdit;
class DBLookupComboBox;
class DBMemo;

class TFrmCadVac_Campanhas : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadVac_Campanhas(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBLookupComboBox* CmbVacina;
    ClientDataSet* CdsVacinas;
    DBDataPicker* DtpDta_Inicial;
    DBDataPicker* DtpDta_Final;
    DBMemo* DBMemoObs;
    DBCheckBox* DBCkbStatus;

    static void RegistraCampos();

protected:
    void pRegistroMostrado() override;
    void pValidaRegistro() override;
    void FormClose() override;
};

} // namespace vemo
