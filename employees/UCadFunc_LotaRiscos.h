#pragma once
// TFrmCadFunc_LotaRiscos: one risk factor of an occupation: its exposure
// period (within the occupation's), the measured level with its unit and
// technique (required for a quantitative evaluation), its classification
// (unhealthy, dangerous, special retirement), the S-2240 and PPP flags, and
// the PPE (tab "EPIs", each answered in the PPE check list) and collective
// protection (tab "EPCs") used against it, taken from what the client
// registered and is valid on the server's date.
//
// The occupation form binds DsLinha to its risk list on the row and gives
// the occupation row (CdsOcupacao) and the client (iID_Cliente); the dialog
// is shown modally (mrOk after a save). The combos and what they enable are
// the risk editor's (riskmaps/UMRRiscosRegras.h, employees/ULotaRiscosRegras.h).

#include "core/UCadastro.h"

#include <QMap>

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;

namespace vemo {

class DBCheckBox;
class DBDataPicker;
class DBEdit;
class DBGrid;
class DBIndexComboBox;
class DBLookupComboBox;
class DBRadioGroup;

class TFrmCadFunc_LotaRiscos : public TFrmLinhaCadastro {
    Q_OBJECT
public:
    explicit TFrmCadFunc_LotaRiscos(QWidget* parent = nullptr);

    // What the occupation form gives.
    ClientDataSet* CdsOcupacao = nullptr;
    int iID_Cliente = 0;

    DBEdit* DBEdcodFatRisR;
    DBEdit* DBEdDsc_Risco;
    QFrame* ShpCorRisco;
    DBEdit* DBEdcodFatRisA;
    DBEdit* DBEdDsc_Agente;
    DBDataPicker* DtpDta_Inicio;
    DBDataPicker* DtpDta_Final;
    DBEdit* DBEdNivel_Obtido1;
    DBEdit* DBEdNivel_Obtido2;
    DBEdit* DBEdLimite_Tolerancia;
    DBLookupComboBox* DBLkpCmbUni_Medida;
    DBLookupComboBox* DBLkpCmbTec_Utilizadas;
    QLabel* LbCadUniMedida;
    QLabel* LbCadTec_Utilizadas;
    QLabel* LbObrigNivel;
    QLabel* LbObrigUnidade;
    QLabel* LbObrigTecnica;
    QMap<QString, DBIndexComboBox*> Combos; // by column: tpAval, Insalubre, ...
    DBIndexComboBox* Combo(const char* sCampo) const { return Combos.value(QString::fromLatin1(sCampo)); }
    DBCheckBox* DBCkbS2240;
    DBCheckBox* DBCkbPPP;
    ClientDataSet* CdsUni_Medida;
    ClientDataSet* CdsTec_Utilizadas;

    QTabWidget* PgcProtecao;
    QWidget* TabShtEPI;
    QWidget* TabShtEPC;
    ClientDataSet* CdsFunc_LotaRiscosEPI;
    ClientDataSet* CdsFunc_LotaRiscosEPC;
    DBGrid* GridEPI;
    DBGrid* GridEPC;
    QPushButton* BtnEdEPI;
    QPushButton* BtnInEPI;
    QPushButton* BtnExEPI;
    QPushButton* BtnInEPC;
    QPushButton* BtnExEPC;
    DBRadioGroup* RgpeficEpc;

    void ComboChange(const char* sCampo);
    void LbCadClick(int iLookup); // 0 unit, 1 technique
    void pIncluirEP(bool bEPC);
    void pEditarEPI();
    void pExcluirEP(bool bEPC);

protected:
    void FormShow() override;
    void FormClose() override;
    void pValidaLinha() override;

private:
    void pMonta();
    void pMontaProtecao();
    void pObrigatorios();
    void pHabBotoes();
    void pCarregaLookup(int iLookup, bool bLista);
    void pAbreEPC();
    // Saves the risk row before a protection list acts, when it changed.
    void pSalvaAntes();
    void pValidaRisco();
};

} // namespace vemo
