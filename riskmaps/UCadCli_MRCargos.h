#pragma once
// TFrmCadCli_MRCargos: one job position of an environment described in the
// elaboration editor: its occupation (CBO, looked up with the code bound),
// activity text, employees found, working time or shift scheme, exposure
// code for the social-security return (CmbGFIP), the position's PPE check
// list, ergonomic methodology and observations, hazardous or unhealthy
// activities (eSocial table 28), four photos ("LT" + environment + "CG" +
// position + "_0n.jpg"), the position's safety control measures (MR_Nivel 3)
// and, in the LTCAT, its conclusion. The editor opens it as it opens the
// environment editor (UCadCli_MRLotacoes.h). "Confirmar" saves the position
// row, its extra row and its activity list in one transaction; the activity
// list goes with it whenever the map reports to eSocial (eSocial "0"), even
// when its page was never opened.

#include "UEstruturaMapa.h"

class QComboBox;
class QGroupBox;

namespace vemo {

class DBCheckBox;
class DBMemo;
class DBRadioGroup;
class MaskEdit;

namespace clients {
class ControleCBO;
}

class TFrmCadCli_MRCargos : public TFrmEstruturaMapa {
    Q_OBJECT
public:
    explicit TFrmCadCli_MRCargos(QWidget* parent = nullptr);
    // The fields of the table-28 catalogue's searches.
    static void RegistraCampos();

    ClientDataSet* CdsCli_MRCargosAtivPI;
    QWidget* TbsGeral;
    DBEdit* DBEdID_Cargo;
    DBEdit* DBEdCod_Cargo;
    DBEdit* DBEdDsc_Cargo;
    MaskEdit* MaskEdCod_CBO;
    QLabel* LbNom_Ocup;
    QLabel* LbPesqCBO;
    clients::ControleCBO* CBO;
    QGroupBox* GrbAmbienteLevantamento;
    DBMemo* DBMemoAtiv_Lev;
    QLabel* LbCopiar;
    QLabel* LbLimpar;
    DBEdit* DBEdQtde_FuncLev;
    DBRadioGroup* DBRgpTipo_Jornada;
    QLabel* LbJornada;
    DBEdit* DBEdJornada_Diaria;
    DBEdit* DBEdRegRevezaX;
    QLabel* LbX;
    DBEdit* DBEdRegRevezaY;
    QComboBox* CmbTipo_Reveza;
    QLabel* LbUnidade;
    QPushButton* BtnCheckList;
    DBEdit* DBEdPosicao;
    QComboBox* CmbGFIP;
    DBRadioGroup* DBRgpStatus;
    QComboBox* CmbLevantamento;
    DBCheckBox* DBCkbOpc_Adendo;     // "Desativar": Opc_Adendo 1
    DBCheckBox* DBCkbOpc_AdendoLota; // "Alterar Atividade": Opc_Adendo 2
    QLineEdit* EdcodGHE;
    QLineEdit* EdUsu_Cad;
    QLineEdit* EdDta_Cad;
    QWidget* TbsObservacoes;
    DBMemo* DBMemometErg;
    DBMemo* DBMemoobsRegAmb;
    QWidget* TbsAtividades;
    DBGrid* DBGridAtivPI;
    QPushButton* BtnInAtivPI;
    QPushButton* BtnExAtivPI;
    QWidget* TbsConcLTCAT;
    DBMemo* DBMemoConc_LTCAT;
    QLabel* LbPesqConc_LTCAT;

    void CmbGFIPChange(int iItem);
    void CmbTipo_RevezaChange(int iItem);
    void CmbLevantamentoChange(int iItem);
    void LbCopiarClick();
    void LbLimparClick();
    void BtnCheckListClick();
    void BtnInAtivPIClick();
    void BtnExAtivPIClick();
    void LbPesqConc_LTCATClick();

protected:
    QString fArquivoFoto(int n) const override;
    riskmaps::DestinoMedida fDestinoMedida() const override;
    QString fTextoMestre() const override;
    QString fIDMestre() const override;
    QString fDscMestre() const override;
    bool fMedidaEditavel() const override;
    void pSalva() override;

    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void pMontaGeral();
    void pMontaPaginas();
    void pEntraPagina();
    void pAplicaEditavel();
    void pCaixas();
    void pJornada();
    void pAbreAtividades();
    void pHabAtividades();
    bool fOcupacaoEditavel() const;
    bool m_medidasVistas = false;
};

} // namespace vemo
