#pragma once
// TFrmCadCond_Pgto: a payment condition (module 21): its instalments, each
// due some days after the start with its exact share in percent (the shares
// add up to 100 %, as the total shows it with two decimals), and the logged
// company's settings of it (Cond_PgtoEmp): whether it generates charging,
// whether taxes are withheld, the account that collects and the account of
// the receipts. The condition, its instalments and the company's settings
// are saved together, in one server transaction. Conditions are
// deactivated ("Desativado"), never deleted.

#include "core/UCadastro.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace vemo {

class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;

class TFrmCadCond_Pgto : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadCond_Pgto(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    QComboBox* CmbFinanceiro; // "Gera Cobrança (Financeiro)": "Sim", "Não"
    QComboBox* CmbImpostos;   // "Retenção dos Impostos"
    DBLookupComboBox* LcbID_CtaBancaria; // "Conta Bancária"
    DBLookupComboBox* LcbID_CtaRecibo;   // "Conta Recibo"
    QGroupBox* GbParcelas;
    DBGrid* DBGridParcelas;
    QPushButton* BtnIncluir;
    QPushButton* BtnExcluir;
    QLineEdit* EdQtde_Parcelas; // "Quantidade Parcelas"
    QLineEdit* EdPct_Total;     // "Percentual %"
    DBMemo* DBMemoObs;

    ClientDataSet* CdsCond_PgtoParc;
    DataSource* DsCond_PgtoParc;
    ClientDataSet* CdsCond_PgtoEmp;
    DataSource* DsCond_PgtoEmp;
    ClientDataSet* CdsCta_Bancaria;
    ClientDataSet* CdsCta_Recibo;

    void BtnIncluirClick();
    void BtnExcluirClick();
    // A user's choice in one of the two combos.
    void CmbOpcaoChange(QComboBox* Sender);

    static void RegistraCampos();

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pAntesConfirmar() override;

private:
    // "Quantidade Parcelas", "Percentual %" and "&Excluir" after the instalments.
    void pMostraParcelas();
    Currency fTotal() const;
    void pCarregaContas(ClientDataSet* Lista, const char* sCampo, bool bTodas);
};

} // namespace vemo
