#pragma once
// TFrmModMov_Financeiro: the financial movements module (module 67). Under
// the account in operation ("Conta em Operação"), the page "Movimento
// Financeiro" lists the movements and transfers of a day or of parameters
// (the server's title search, option 1), shows the account's current
// balance and the credits and debits found, and includes, edits and
// reverses movements (TFrmMov_Financeiro) and transfers
// (TFrmMov_Transferencia); the page "Conciliação Bancária" lists the settled
// instalments of every kind of title on the account in a period (option 3)
// with the balance before the period, the period's credits, debits and their
// difference ("Saldo Final") and the current balance. The working date is
// the server's when the module opens (Hint of LbCalendario); the command of
// the next apply of CdsTitulos or CdsTit_Parcela in the Hint of
// BtnInMov_Financeiro. Between them, four pages look back at settled money:
// "Contas Pagas", "Cheques Emitidos", "Contas Recebidas" and "Cheques
// Recebidos" (the title pages of the receivables and payables modules),
// whose rows open the title or the instalment form.

#include "UAbaTitulos.h"

#include "platform/data/Currency.h"
#include "platform/ui/FormBase.h"

#include <QDate>

class QButtonGroup;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBGrid;
class DBLookupComboBox;

class TFrmModMov_Financeiro : public FormBase {
    Q_OBJECT
public:
    explicit TFrmModMov_Financeiro(QWidget* parent = nullptr);

    QLabel* LbEmpresa;
    QLabel* LbCalendario;
    QLabel* LbID_CtaOperecao;  // Tag: the account shown when the selector dropped down
    DBLookupComboBox* DBLkpCmbCta_Operacao;
    QTabWidget* PgcMov_Financeiro;
    DataSource* DsModulo;

    // "Movimento Financeiro"
    QWidget* TabShtMov_Financeiro;
    QButtonGroup* RgpTipoPesqMovFinanceiro;  // 0 "Calendário", 1 "Parâmetros"
    QCalendarWidget* McalendMovFinanceiro;
    DBDataPicker* DtpDta_InicialMovFinanceiro;
    DBDataPicker* DtpDta_FinalMovFinanceiro;
    QComboBox* CmbOperacao;
    DBLookupComboBox* DBLkpCmbHist_Titulo;
    QLabel* LbCod_PlaContaMovFinanceiro;  // Tag: the chart filter
    QLineEdit* MEdCod_PlaContaMovFinanceiro;
    DBLookupComboBox* DBLkpCmbPla_Contas;
    QPushButton* BtnPesquisaMovFinanceiro;
    DBGrid* DBGridMov_Financeiro;
    QLineEdit* EdVlr_SaldoAtualMovFinaceiro;
    QLineEdit* EdVlr_CreditoMovFinanceiro;
    QLineEdit* EdQtd_CreditoMovFinanceiro;
    QLineEdit* EdVlr_DebitoMovFinanceiro;
    QLineEdit* EdQtd_DebitoMovFinanceiro;
    QLineEdit* EdVlr_TotalMovFinanceiro;
    QPushButton* BtnEdMov_Financeiro;
    QPushButton* BtnInMov_Financeiro;
    QPushButton* BtnExMov_Financeiro;

    // "Contas Pagas", "Cheques Emitidos", "Contas Recebidas", "Cheques Recebidos"
    enum { kCtaPagas, kCheqEmitidos, kCtaRecebidas, kCheqRecebidos };
    AbaTitulos Paginas[4];

    // "Conciliação Bancária"
    QWidget* TabShtConciliacao;
    DBDataPicker* DtpDta_InicialConciliacao;
    DBDataPicker* DtpDta_FinalConciliacao;
    DBGrid* DBGridConciliacao;
    QLineEdit* EdVlr_SaldoAnterior;
    QLineEdit* EdVlr_CreditoConciliacao;
    QLineEdit* EdQtd_CreditoConciliacao;
    QLineEdit* EdVlr_DebitoConciliacao;
    QLineEdit* EdQtd_DebitoConciliacao;
    QLineEdit* EdVlr_SaldoFinal;
    QLineEdit* EdVlr_SaldoAtualConciliacao;
    QPushButton* BtnConciliar;

    ClientDataSet* CdsTitulos;
    ClientDataSet* CdsTit_Parcela;
    ClientDataSet* CdsCta_Operacao;
    ClientDataSet* CdsHist_Titulo;
    ClientDataSet* CdsPla_Contas;
    ClientDataSet* CdsMov_Finaceiro;
    ClientDataSet* CdsConciliacao;

    // The account list's command text (the caller adds its condition).
    static QString fSQLContas();
    QDate DataTrabalho() const;
    int ContaEscolhida() const;
    void pModoMovimentos();
    void pPesquisaMovimentos();
    void pConcilia();
    void BtnMov_FinanceiroClick(QPushButton* Sender);
    // The child forms' effects on the page: the local balance, the grid.
    void pAjustaSaldo(Currency vValor, int iOperacao, bool bEstorno);
    void pAcrescentaMovimento(int iID_Titulo, const QDate& dBaixa, const QVariant& vNro_Docto, Currency vValor,
                              int iOperacao, const QString& sHistorico, const QString& sPlano);
    void pAtualizaDescricoes(const QString& sHistorico, const QString& sPlano);
    void pRemoveMovimento(int iID_Titulo);
    // A row of a title page: the title form (paid or received titles) or
    // the instalment form (cheques); nothing when the row is gone.
    void pAbreLinha(int iPagina);

protected:
    void FormShow() override;
    void FormClose() override;

private:
    ClientDataSet* m_filtro;  // the pickers' dates
    Currency m_saldoAtual;    // "Saldo Atual": read, then moved by the child forms until the next search
    void pTotaisMovimentos();
    Currency fSaldoConta(const QDate& dAntesDe) const;
    void pChartPorCodigo();
    void pPrimeiraVisita(int iPagina);
};

} // namespace vemo
