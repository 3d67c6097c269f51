#pragma once
// TFrmCadVacinas: a vaccine (module 5, a product of kind 1) with its maker,
// its dose scheme (single dose, single dose without expiry, or two to five
// doses with the interval of each), the immunisation period, whether it is
// recommended or mandatory and its booster doses; its texts, company values
// and prices as the exams have them.

#include "UCadProduto.h"

#include "core/UControlesCadastro.h"

class QComboBox;
class QLabel;

namespace vemo {

class DBCheckBox;

class TFrmCadVacinas : public TFrmCadProduto {
    Q_OBJECT
public:
    explicit TFrmCadVacinas(QWidget* parent = nullptr);

    DBEdit* DBEdDescricao;
    DBEdit* DBEdCod_Produto;
    DBEdit* DBEdID_VacFabricante;
    QLabel* LbNome_Fabricante;
    QLabel* LbPesquisarFabricante;
    QComboBox* CmbAplicacao_Dose;
    QComboBox* CmbNro_Doses;     // "2" to "5"; shows "1" for the single-dose kinds
    DBEdit* DBEdDose[4];         // interval of the 2nd to 5th dose
    QComboBox* CmbUniDose[4];    // its unit
    DBEdit* DBEdImunizacao;
    QComboBox* CmbUni_Imunizacao;
    QComboBox* CmbExigencia;
    DBEdit* DBEdNro_DoseReforco;
    DBCheckBox* DBCkbStatus;
    CodigoPesquisa Fabricante;

    // A user's choice in one of the scheme's combos (stores it), then the
    // display of the scheme.
    void pEscolhaDose(QComboBox* Combo, int iIndice);
    // Which intervals are typed, the number-of-doses combo, the combos'
    // items from the row (stores nothing).
    void pMostraDoses();

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pValidaRegistro() override;

private:
    QVariant m_codigo; // Cod_Produto when the form opened
};

} // namespace vemo
