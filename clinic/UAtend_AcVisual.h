#pragma once
// TFrmAtend_AcVisual: the visual acuity exam of one attendance's exam row:
// glasses, corrective lenses and the test with the correction, far and near
// acuity of each eye on the Snellen chart, the colour perception test, an
// observation for each eye and the ophthalmological opinion; and the printed
// visual acuity form, with or without the results (rpt_visual_acuity).
//
// The opener (the exam procedure form) binds DsAtendimentos to its
// attendance data and writes into its Tag 0 (editable) or anything else
// (read-only), sets the parameters ID_Atendimento and ID_Exame of
// CdsAtend_AcVisual and opens it, fills the four edits of the header, shows
// the form modally and releases it; it reads nothing back.
//
// An exam without a row gets one with the defaults, stored at once. The
// memos' row (CdsAtend_ACVisualAD) is made the first time a memo is edited
// or a standard opinion is chosen. "Confirmar" stores both rows; the prints
// ask to store first once anything was changed in the form.

#include "platform/ui/FormBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBMemo;
class DBRadioGroup;

class TFrmAtend_AcVisual : public FormBase {
    Q_OBJECT
public:
    explicit TFrmAtend_AcVisual(QWidget* parent = nullptr);
    ~TFrmAtend_AcVisual() override;

    DataSource* DsAtendimentos;
    ClientDataSet* CdsAtend_AcVisual;
    ClientDataSet* CdsAtend_ACVisualAD;
    DataSource* DsAtend_AcVisual;
    DataSource* DsAtend_ACVisualAD;

    QLineEdit* EdID_Empresa;
    QLineEdit* EdNome_Empresa;
    QLineEdit* EdID_Funcionario;
    QLineEdit* EdNome_Funcionario;

    DBCheckBox* DBCkbOculos;
    DBCheckBox* DBCkbLente;
    DBCheckBox* DBCkbTesteCorrecao;
    DBCheckBox* DBCkbTeste_Perto;
    DBRadioGroup* DBRgpACOD_Longe;
    DBRadioGroup* DBRgpACOE_Longe;
    DBRadioGroup* DBRgpACOD_Perto;
    DBRadioGroup* DBRgpACOE_Perto;
    QLabel* LbACOD_Longe;
    QLabel* LbACOE_Longe;
    QLabel* LbACOD_Perto;
    QLabel* LbACOE_Perto;
    DBCheckBox* DBCkbTesteCores;
    QComboBox* CmbResultCores;
    DBCheckBox* DBCkbRec_Verde;
    DBCheckBox* DBCkbRec_Amarelo;
    DBCheckBox* DBCkbRec_Vermelho;
    DBCheckBox* DBCkbRec_Azul;
    DBMemo* DBMemoObsOD;
    DBMemo* DBMemoObsOE;
    DBMemo* DBMemoParecer;
    QLabel* LbPesqParecer;

    QLineEdit* EdUsu_Cad;
    QLineEdit* EdDta_Cad;
    QPushButton* BtnImprimir;
    QPushButton* BtnImprimirSemResultado;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    // Stores the exam row and then the memos' row; an error stops silently.
    void pGravar();
    // The printed form, with or without the results.
    void pImprimir(bool bSemResultado);
    // The standard opinion chosen from the catalogue replaces the opinion.
    void LbPesqParecerClick();
    // The enabling of the controls by the form's state.
    void pHabilita();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void pMonta();
    void pNovoExame();
    bool Editavel() const;
    void pMostraRotulos();
};

} // namespace vemo
