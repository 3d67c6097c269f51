#pragma once
// TFrmVemo_Cfg: the installation's general settings (module 203): the mail
// box and six pages ("Lembretes e Compromissos", "Operacional", "Comercial",
// "Financeiro", "Documentação", "Geral") over the settings row, with the
// risk-degree table, the fixed holidays, the areas of activity and the print
// layouts. Confirmar checks the required settings (URegrasVemo_Cfg), the
// documentation kind and the reminder times, saves the row and the tables
// in one server transaction and reloads TDM1::CdsCfgConn.
//
// The SMTP password never comes to the program: the row brings a marker
// when one is stored. The box shows it masked; a changed box replaces the
// password, an emptied box removes it, an untouched one keeps it.

#include "URegrasVemo_Cfg.h"

#include "platform/ui/FormBase.h"

#include <QSet>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimeEdit;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBCheckBox;
class DBComboBox;
class DBEdit;
class DBGrid;
class DBIndexComboBox;
class DBLookupComboBox;

class TFrmVemo_Cfg : public FormBase {
    Q_OBJECT
public:
    explicit TFrmVemo_Cfg(QWidget* parent = nullptr);

    ClientDataSet* CdsVemo_Cfg;
    ClientDataSet* CdsGR_Cfg;
    ClientDataSet* CdsFeriados;
    ClientDataSet* CdsAreas_Atuacao;
    ClientDataSet* CdsVemo_Impressao;
    DataSource* DsVemo_Cfg;
    DataSource* DsGR_Cfg;
    DataSource* DsFeriados;
    DataSource* DsAreas_Atuacao;
    DataSource* DsVemo_Impressao;

    QTabWidget* PgcCfg;
    // Mail box "Servidor SMTP".
    DBEdit* DBEdServidor_SMTP;
    DBEdit* DBEdPorta_SMTP;
    DBCheckBox* DBCkbAutent_SMTP;
    DBEdit* DBEdLogin_SMTP;
    QLineEdit* EdSenha_SMTP; // masked, not bound: see the top of this file
    DBCheckBox* DBCkbNro_AcessoCred;
    QLabel* LbAvisoSSL; // what goes without "Requer Conexão SSL"
    QPushButton* BtnEmailTeste; // "Enviar e-mail de Teste"
    // "Lembretes e Compromissos".
    DBCheckBox* DBCkbLemb_Compromisso;
    QTimeEdit* EdLemb_MinAnt;
    QTimeEdit* EdComp_MinAnt;
    // "Operacional".
    DBEdit* DBEdVal_DemReint;
    DBEdit* DBEdVal_ExCompl;
    DBIndexComboBox* CmbtpLevFatRiscos;
    DBGrid* DBGridGR_Cfg;
    // "Comercial".
    DBComboBox* CmbCml_ValProposta; // "5", "10", "15", "30" or a number typed
    // Hidden lists, kept: the proposal, contract and service-order models
    // (ID_FrmProposta, ID_FrmContrato, ID_FrmOS: the position, from 1, in the
    // description order of the Pack_Cfg rows of ID_Pack 81, 82 and 83), and
    // the commission rule (Cml_AltComissao).
    DBIndexComboBox* CmbModelo[3];
    DBIndexComboBox* CmbCml_AltComissao;
    // "Financeiro": the three invoicing accounts (code box and list each).
    DBEdit* DBEdDias_BloqCli;
    QLineEdit* EdCod_Conta[3];
    DBLookupComboBox* CmbConta[3];
    ClientDataSet* CdsConta[3];
    DBGrid* DBGridFeriados;
    // "Documentação".
    DBIndexComboBox* CmbtpDocumentacao;
    QLabel* LbPersonalizacao;
    DBGrid* DBGridAreas;
    QPushButton* BtnIncluirArea;
    QPushButton* BtnEditarArea;
    QPushButton* BtnExcluirArea;
    // "Geral".
    DBGrid* DBGridImpressao;
    QPushButton* BtnPersonalizar; // "Personalizar Impressão": the maintenance user only

    QPushButton* BtnOk;       // "&Confirmar"
    QPushButton* BtnCancelar; // "C&ancelar"

    void BtnOkClick();
    // Sends the test message to the address with the stored settings.
    // "Enviar e-mail de Teste": the server named first, then the address asked.
    void BtnEmailTesteClick();
    void pEnviaEmailTeste(const QString& sPara);
    // Leaving the code box of account i: the code is looked up.
    void pSaiCodigoConta(int i);
    void BtnIncluirAreaClick();
    void BtnEditarAreaClick();
    void BtnExcluirAreaClick();
    void BtnPersonalizarClick();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    void pPagina(int iPagina);
    void pHabBotoesArea();
    void pHabLembretes();
    void pMostraConta(int i);
    void pAbreAreaForm();
    QWidget* fControleDoCampo(const QString& sCampo) const;
    void pEditaCfg();

    QString m_senhaCarregada;
    int m_lembCarregado = 0;
    int m_compCarregado = 0;
    QString m_lembreteCarregado;
    int m_tpDocCarregado = 0;
    QString m_codigoAceito[3];
    QSet<int> m_paginasVistas;
};

} // namespace vemo
