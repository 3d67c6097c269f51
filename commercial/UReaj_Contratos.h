#pragma once
// TFrmReaj_Contratos: the readjustment of the logged company's contracts (by
// their end date or one client's) or of its price tables by the company's
// default percentage (module 70). The server makes it in one transaction
// (TDMComercial.fReajuste) and answers how many rows changed.

#include "platform/ui/FormBase.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace vemo {

class ClientDataSet;
class DBDataPicker;

class TFrmReaj_Contratos : public FormBase {
    Q_OBJECT
public:
    explicit TFrmReaj_Contratos(QWidget* parent = nullptr);
    ~TFrmReaj_Contratos() override;

    QLabel* LbPct_Reajuste;
    QButtonGroup* RgReajustar;   // 0 "Contratos", 1 "Tabelas de Preços"
    QButtonGroup* RgOperacao;    // 0 "Acréscimo", 1 "Decréscimo"
    QCheckBox* ChkRegraTres;
    QGroupBox* GbContratos;
    QButtonGroup* RgPor;         // 0 "Vencimento Contratos", 1 "Cliente"
    DBDataPicker* DtpInicio;
    DBDataPicker* DtpFinal;
    QCheckBox* ChkAtrasados;
    QCheckBox* ChkAtualizaData;
    QLineEdit* EdCod_Cliente;
    QLineEdit* EdNome_Cliente;
    QLabel* LbPesquisar;
    QCheckBox* ChkExMedFor;
    QCheckBox* ChkTabDesc;
    QCheckBox* ChkExCompl;
    QCheckBox* ChkExComplFor;
    QCheckBox* ChkValoresBase;
    QGroupBox* GbTabelas;
    QComboBox* CmbTab_Precos;
    QPushButton* BtnFrmPPRABase; // "Aplicar Reajuste"
    ClientDataSet* CdsFiltro;    // the pickers' dates (Dta_Inicio, Dta_Final)

    // "Aplicar Reajuste".
    void BtnFrmPPRABaseClick();
    // The client chosen (0: none).
    int IdCliente() const { return m_idCliente; }

protected:
    void FormShow() override;

private:
    void pReajustar();
    void pOperacao();
    void pPor();
    void pDatas();
    void EdCod_ClienteExit();
    void LbPesquisarClick();
    int m_idCliente = 0;
};

} // namespace vemo
