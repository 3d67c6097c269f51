#pragma once
// TFrmCadEquipamentos: measuring equipment (module 11), the audiometers of
// the clinic included, with the history of its calibrations, which is saved
// together with the equipment.

#include "core/UCadastro.h"

class QGroupBox;
class QPushButton;

namespace vemo {

class DBCheckBox;
class DBDataPicker;
class DBEdit;
class DBGrid;
class DBIndexComboBox;
class DBMemo;

class TFrmCadEquipamentos : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadEquipamentos(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBIndexComboBox* CmbTipo_Equipamento;
    DBEdit* DBEdFabricante;
    DBEdit* DBEdModelo;
    DBEdit* DBEdNro_Serie;
    DBDataPicker* DtpDta_Fabricacao;
    DBDataPicker* DtpDta_Afericao;
    DBDataPicker* DtpDta_Validade;
    DBCheckBox* DBCkbStatus;
    DBMemo* DBMemoObs;
    QGroupBox* GbAfericoes; // "Histórico Aferições"
    DBGrid* DBGridAfericoes;
    QPushButton* BtnIncluir;
    QPushButton* BtnExcluir;
    // The calibration history of the equipment (its own dataset).
    ClientDataSet* CdsEquip_Afericoes;
    DataSource* DsEquip_Afericoes;

    void BtnIncluirClick();
    void BtnExcluirClick();

    static void RegistraCampos();

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pRegistroGravado() override;

private:
    // "&Excluir" only while the history has rows.
    void pHabExcluir();
};

} // namespace vemo
