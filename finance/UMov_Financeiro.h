#pragma once
// The forms of the financial movements module (TFrmModMov_Financeiro):
// TFrmNovoMov_Financeiro asks which kind of movement is about to be included;
// TFrmMov_Financeiro enters a debit or a credit on the module's account
// ("I2"), shows an existing one and reverses it ("E2"); TFrmMov_Transferencia
// enters a transfer from the module's account to another ("I3"), shows either
// leg and reverses it from the debit leg ("E3"). The forms work on the
// module's CdsTitulos (bound to DsMov_Financeiro); each command travels in the
// Hint of the module's BtnInMov_Financeiro, emptied after its apply, failed or
// not. The observation is applied with the movement, in one transaction.

#include "platform/data/Currency.h"
#include "platform/ui/FormBase.h"

#include <QDate>

class QButtonGroup;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBEdit;
class DBLookupComboBox;
class DBMemo;
class TFrmModMov_Financeiro;

// The level-3 chart account of a kind (0 expense, 1 revenue; bSoAtivas:
// active ones only) by its code, the list positioned on it (reloaded with it
// alone when missing); none: the focus goes to Foco and "Código não
// encontrado. Favor digitar novamente!" aborts.
int fPlaContaPorCodigo(const QString& sCodigo, int iTipo, bool bSoAtivas, ClientDataSet* Lista, QWidget* Foco);

class TFrmNovoMov_Financeiro : public FormBase {
    Q_OBJECT
public:
    explicit TFrmNovoMov_Financeiro(QWidget* parent = nullptr);
    // 0 "Débito", 1 "Crédito", 2 "Transferência".
    QButtonGroup* GboxTipo_Titulo;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
    int Escolha() const;
};

// What a movement form and a transfer form share: the amount, the date, the
// (debit) account, the observation, the audit line, "Estornar Valor", and
// the first save of a new row with its command.
class TFrmMovBase : public FormBase {
    Q_OBJECT
public:
    DataSource* DsMov_Financeiro;
    QLabel* LbTitulo;
    QLabel* LbID;             // Hint: the working date
    QLabel* LbDta_Baixa;      // Hint: the posting date
    QLabel* LbID_CtaOperacao; // Tag: the (debit) account
    QLabel* LbVlr_Titulo;     // Tag: the kind at reversal
    DBEdit* DBEdVlr_Titulo;
    QDateEdit* DtpDta_Baixa;
    DBLookupComboBox* DBLkpCmbCta_Operacao;
    DBMemo* DBMemoObs;
    QLineEdit* EdUsu_Cad;
    QLineEdit* EdDta_Cad;
    QPushButton* BtnEstornar;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;
    ClientDataSet* CdsTit_Obs;
    ClientDataSet* CdsCta_Operacao;

    ClientDataSet* Titulo() const;
    QDate DataTrabalho() const;
    bool Novo() const;
    void BtnOkClick();
    void BtnEstornarClick();

protected:
    TFrmMovBase(TFrmModMov_Financeiro* Modulo, const char* sNome, QWidget* parent);
    TFrmModMov_Financeiro* m_mod;
    QWidget* PanelDados;

    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

    // A new row: its defaults; an existing one: its instalment's account
    // and date read back (sets LbID_CtaOperacao and LbDta_Baixa).
    virtual void pAbreNovo() = 0;
    virtual void pAbreExistente() = 0;
    virtual void pValida() = 0;
    // The command of the new row, once it has its key.
    virtual QString fComandoInclusao(int iID_Titulo) = 0;
    // Keys the new row needs besides its own (the transfer's credit leg).
    virtual void pReservaChaves() {}
    virtual QString fComandoEstorno() = 0;
    virtual void pAposInclusao() = 0;
    // The page after a reversal (the row is gone: its key and amount given).
    virtual void pAposEstorno(int iID_Titulo, Currency vValor) = 0;
    virtual bool fPodeEstornar() = 0;

    void pMostraConta(DBLookupComboBox* Box, ClientDataSet* Lista, const QString& sSQL, int iConta);
    void pAplicaComComando(const QString& sComando);
    void pGravaObs(int iID_Titulo);
    Currency Valor() const;
};

class TFrmMov_Financeiro : public TFrmMovBase {
    Q_OBJECT
public:
    explicit TFrmMov_Financeiro(TFrmModMov_Financeiro* Modulo, QWidget* parent = nullptr);
    DBEdit* DBEdNro_Docto;
    QLabel* LbCod_PlaConta;  // Hint: the code box's text on entry
    QLineEdit* MEdCod_PlaConta;
    DBLookupComboBox* DBLkpCmbPla_Contas;
    DBLookupComboBox* DBLkpCmbHist_Titulo;
    QLabel* LbCadHist_Titulo;  // "Cadastro": the movement histories' search
    DBLookupComboBox* DBLkpCmbCto_Custos;
    ClientDataSet* CdsPla_Contas;
    ClientDataSet* CdsHist_Titulo;
    ClientDataSet* CdsCto_Custos;

    int Operacao() const;
    void MEdCod_PlaContaExit();
    void LbCadHist_TituloClick();

protected:
    void pAbreNovo() override;
    void pAbreExistente() override;
    void pValida() override;
    QString fComandoInclusao(int iID_Titulo) override;
    QString fComandoEstorno() override;
    void pAposInclusao() override;
    void pAposEstorno(int iID_Titulo, Currency vValor) override;
    bool fPodeEstornar() override;
    void FormShow() override;
    void FormClose() override;

private:
    void pCarregaListas();
};

class TFrmMov_Transferencia : public TFrmMovBase {
    Q_OBJECT
public:
    explicit TFrmMov_Transferencia(TFrmModMov_Financeiro* Modulo, QWidget* parent = nullptr);
    DBLookupComboBox* DBLkpCmbCta_Operacao2;
    ClientDataSet* CdsCta_Operacao2;

protected:
    void pAbreNovo() override;
    void pAbreExistente() override;
    void pValida() override;
    void pReservaChaves() override;
    QString fComandoInclusao(int iID_Titulo) override;
    QString fComandoEstorno() override;
    void pAposInclusao() override;
    void pAposEstorno(int iID_Titulo, Currency vValor) override;
    bool fPodeEstornar() override;
    void FormShow() override;
    void FormClose() override;

private:
    int m_contaCredito = 0;
    int m_tituloCredito = 0;  // the credit leg (reserved for a new one, the pair of a shown one)
};

} // namespace vemo
