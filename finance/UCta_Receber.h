#pragma once
// TFrmCta_Receber: one receivable title, on the title row its opener binds to
// DsCta_Receber (the receivables module's CdsTitulos). A new title is typed
// in entry mode and saved with the command "I1", from which the server plans
// its instalments ("Gerar Parcelas"); an existing one shows its header
// read-only and its instalments, each opened on TFrmCta_ReceberParc. The
// received view (the Tag of DsCta_Receber 1) lists the settled instalments.
// The working date is the module's (Hint of its LbCalendario), kept in the
// Hint of LbID; the "I1" command travels in the Hint of the module's
// BtnInCta_Receber, the instalments' commands in the Hint of
// BtnInTit_Parcelas, whose Tag tells what the instalment form did (1 changed,
// 2 settled or reversed).

#include "platform/ui/FormBase.h"

#include <QDate>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
class MaskEdit;

class TFrmCta_Receber : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCta_Receber(QWidget* parent = nullptr);

protected:
    // The payable twin (TFrmCta_Pagar): a supplier, expense accounts, a cost
    // centre, the command "I0" in the Hint of the module's BtnInCta_Pagar.
    TFrmCta_Receber(QWidget* parent, bool bPagar);
    const bool m_bPagar;
    qint16 Modulo() const;

public:

    DataSource* DsCta_Receber;
    QLabel* LbCta_Receber;
    QLabel* LbID;
    DBEdit* DBEdNro_Docto;
    DBDataPicker* DtpDta_Emissao;
    DBEdit* DBEdVlr_Titulo;
    QLabel* LbCod_Cliente;
    QLineEdit* EdCod_Cliente;
    QLabel* LbPesqClientes;  // "Pesquisar": clients and partners
    QLabel* LbCod_PlaConta;  // Hint: the chart code when its edit was entered
    MaskEdit* MEdCod_PlaConta;  // the chart-of-accounts code ("99.99.999"); follows the list
    QLabel* LbCadHist_Titulo;  // "Cadastro": the receivable histories' search dialog
    QLineEdit* EdNome_Cliente;
    DBLookupComboBox* DBLkpCmbPla_Contas;
    DBLookupComboBox* DBLkpCmbHist_Titulo;
    DBLookupComboBox* DBLkpCmbCto_Custos = nullptr;  // payables only
    DBMemo* DBMemoObs;
    QTabWidget* PgcTitulo;
    QWidget* TabShtGerarParcelas;
    QLineEdit* EdNroParcelas;
    QSpinBox* EdDiasVencimento;
    QSpinBox* EdIntervaloDias;
    QCheckBox* CkbFixarDias;
    DBLookupComboBox* DBLkpCmbCta_Origem;
    QPushButton* BtnAtender;
    QWidget* TabShtParcelas;
    DBGrid* DBGridTit_Parcelas;
    QPushButton* BtnEdTit_Parcelas;
    QPushButton* BtnInTit_Parcelas;
    QPushButton* BtnExTit_Parcelas;
    QLineEdit* EdUsu_Cad;
    QLineEdit* EdDta_Cad;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    ClientDataSet* CdsTit_Obs;
    ClientDataSet* CdsTit_Parcelas;
    ClientDataSet* CdsPla_Contas;
    ClientDataSet* CdsHist_Titulo;
    ClientDataSet* CdsCta_Origem;
    ClientDataSet* CdsCto_Custos = nullptr;  // payables only

    ClientDataSet* Titulo() const;
    QDate DataTrabalho() const;
    bool VistaRecebidas() const;
    // The received view closed because a reversal left the title without a
    // settled instalment: the opener takes it off its received list.
    bool SemParcelasRecebidas() const { return m_bSemRecebidas; }

    void pModoInclusao(bool bInclusao);
    void pValidaTitulo();
    bool fGeraParcelas();
    void BtnAtenderClick();
    void pAbreParcelas();
    void pHabBtnsParcelas();
    void BtnParcelasClick(QPushButton* Sender);
    void BtnOkClick();
    void EdCod_ClienteExit();
    void LbPesqClientesClick();
    void LbCadHist_TituloClick();
    // A receivable level-3 code typed: its entry, or "Código não encontrado".
    void MEdCod_PlaContaExit();
    // An entry chosen from the list shows its code.
    void DBLkpCmbPla_ContasEscolha();

protected:
    void FormShow() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void pAbreObs();
    void pGravaObs();
    void pAbreFormParcela();
    void pFixarDias();
    bool m_bSemRecebidas = false;
};

} // namespace vemo
