#pragma once
// TFrmCadBanc_Carteiras: one collection wallet of a bank, a row of the bank
// form's wallet list (DsCarteira's dataset, on the row to edit or on a row
// appended with the bank's code). The variation is required, and typed, for
// bank "001" only. Confirmar refuses a code the bank already has ("Carteira
// já está cadastrada" and its description), draws a new wallet's key and
// applies the list; Cancelar and closing discard what was not applied.

#include "core/UCadastro.h"

class QLabel;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBEdit;
class DBIndexComboBox;
class DBMemo;

class TFrmCadBanc_Carteiras : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmCadBanc_Carteiras(QWidget* parent = nullptr);

    DataSource* DsCarteira; // the dialog's DsLinha
    DBEdit* DBEdID_Carteira;
    DBEdit* DBEdCod_Carteira;
    QLabel* LbCod_Variacao;
    DBEdit* DBEdCod_Variacao;
    DBEdit* DBEdDescricao;
    DBEdit* DBEdVlr_TxBancoBx;
    DBEdit* DBEdVlr_TxAdm;
    DBIndexComboBox* CmbID_EspecieDocumento;
    DBIndexComboBox* CmbCNAB_Remessa;
    DBIndexComboBox* CmbCNAB_Retorno;
    DBIndexComboBox* CmbAceite_Docto;
    DBIndexComboBox* CmbImpr_Boleto;
    DBEdit* DBEdPrz_Compensacao;
    DBIndexComboBox* CmbCom_Registro;
    DBCheckBox* DBCkbStatus;
    DBMemo* DBMemoObs;

    ClientDataSet* Carteira() const;
    bool Gravado() const;

protected:
    void FormShow() override;
    void pValidaLinha() override;
    void FormClose() override;

private:
    QString m_codigo; // the code and description at show
    QString m_descricao;
};

} // namespace vemo
