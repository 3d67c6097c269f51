#pragma once
// TFrmCadTabCodServico: the provider company's municipal service codes
// (module 204): the ISS rate, the nature of the operation, how the invoice
// shows its items and taxes, the fiscal exceptions of the withheld taxes and
// the approximate tax burden. A code is unique within its company.

#include "core/UCadastro.h"

class QGroupBox;

namespace vemo {

class ClientDataSet;
class DBCheckBox;
class DBEdit;
class DBIndexComboBox;
class DBLookupComboBox;
class DBMemo;

class TFrmCadTabCodServico : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadTabCodServico(QWidget* parent = nullptr);

    DBEdit* DBEdCod_Servico;
    DBMemo* DBMemDescricao;
    DBEdit* DBEdDescricao_Simpl;
    DBEdit* DBEdPct_Aliquota;
    DBLookupComboBox* DBLkpCmbNat_Operacao;
    ClientDataSet* CdsNat_Operacao;
    DBEdit* DBEdCod_Atividade;
    DBIndexComboBox* CmbTipo_ExibeItens;
    DBCheckBox* DBCkbExibe_Impostos;
    DBCheckBox* DBCkbStatus;
    QGroupBox* GbExcFiscal;
    DBCheckBox* DBCkbExcFiscal_ISS;
    DBCheckBox* DBCkbExcFiscal_IR;
    DBCheckBox* DBCkbExcFiscal_PCC;
    DBCheckBox* DBCkbExcFiscal_INSS;
    QGroupBox* GbTransparencia;
    DBEdit* DBEdTF_Codigo;
    DBEdit* DBEdTF_PctFederal;
    DBEdit* DBEdTF_PctImportado;
    DBEdit* DBEdTF_PctEstadual;
    DBEdit* DBEdTF_PctMunicipal;
    DBEdit* DBEdTF_Chave;
    DBEdit* DBEdTF_Fonte;
    DBEdit* DBEdTF_Versao;

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pValidaRegistro() override;
    void FormClose() override;

private:
    // Loads only the row's nature, or the whole list.
    void pCarregaNaturezas(bool bTodas);

    QString m_codigoAbertura; // the code the row had when the form opened
};

} // namespace vemo
