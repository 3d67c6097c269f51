#pragma once
// TFrmCadFuncionarios_Basico: the quick registration of an employee of the
// current client (module 161): name, CPF, nickname, birth date, sex,
// marital status, RG, CTPS, RIC, NIS, employee code and a general
// observation. It writes the rows the full employee record writes; its link
// row is stored confirmed (Status 0), not as a pre-registration.

#include "UCadFuncionarioBase.h"

class QLabel;

namespace vemo {

class DBDataPicker;
class DBEdit;
class DBIndexComboBox;
class DBMemo;

class TFrmCadFuncionarios_Basico : public TFrmCadFuncionarioBase {
    Q_OBJECT
public:
    explicit TFrmCadFuncionarios_Basico(QWidget* parent = nullptr);

    DBEdit* DBEdNome;
    DBEdit* DBEdNro_Docto;
    QLabel* LbCPF_Obrig; // red asterisk of a required CPF
    DBEdit* DBEdFantasia;
    DBEdit* DBEdIE_RG;
    DBEdit* DBEdCCM_NIT;
    DBDataPicker* DtpDta_Nascimento;
    DBIndexComboBox* CmbSexo;
    DBIndexComboBox* CmbEst_Civil;
    DBEdit* DBEdOrgao_EmissorRG;
    DBEdit* DBEdUF_RG;
    DBDataPicker* DtpDta_ExpedicaoRG;
    DBEdit* DBEdNro_CTPS;
    DBEdit* DBEdSerie_CTPS;
    DBEdit* DBEdUF_CTPS;
    DBDataPicker* DtpDta_ExpedicaoCTPS;
    DBEdit* DBEdNro_RIC;
    DBEdit* DBEdOrgao_EmissorRIC;
    DBDataPicker* DtpDta_ExpedicaoRIC;
    DBMemo* DBMemoObs;

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pValidaRegistro() override;
    void pPadroesPess_Fisica(ClientDataSet* Cds) override;
    int fStatusNovoVinculo() const override { return 0; }
};

} // namespace vemo
