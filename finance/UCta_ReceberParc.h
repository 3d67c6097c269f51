#pragma once
// TFrmCta_ReceberParc: one receivable instalment, on the row its opener binds
// to DsTit_Parcelas (the title form's instalments, or a module's single
// instalment). The user corrects dates, amounts and the collecting account,
// sees the days late with the minimum interest and fine, settles
// ("Efetuar a Baixa") or reverses ("Estornar") through the server's commands
// "B" and "E", cancels with a reason, keeps the two observations and prints
// the payment receipt. The commands travel in the Hint of the opener's holder
// button (BtnInTit_Parcelas of the title form, BtnInCta_Receber of the
// module), which the opener's dataset copies into the owner data of its
// apply; the working date is the opener's (Hint of LbID).

#include "platform/ui/FormBase.h"

#include <QDate>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBDataPicker;
class DBEdit;
class DBIndexComboBox;
class DBLookupComboBox;
class DBMemo;

class TFrmCta_ReceberParc : public FormBase {
    Q_OBJECT
public:
    explicit TFrmCta_ReceberParc(QWidget* parent = nullptr);

protected:
    // The payable twin (TFrmCta_PagarParc): "valor pago", no slips, receipt
    // nor minimums, the cheque issued here ("Emitir o Cheque", its number
    // from the server when the payment account does not print it).
    TFrmCta_ReceberParc(QWidget* parent, bool bPagar);
    const bool m_bPagar;
    qint16 Modulo() const;
    // The resource of an action in the module: 0 cheque, 1 settle, 2 reverse, 3 cancel.
    bool fRecurso(int iAcao) const;

public:

    DataSource* DsTit_Parcelas;
    // Opened by the title form on its received view: a reversal closes the
    // form (set by the title form before showing it).
    bool bVistaRecebidas = false;
    QLabel* LbID;  // Hint: the working date (dd/mm/yyyy); Tag: the title's document number shown
    DBEdit* DBEdParcela;
    QLineEdit* EdNro_DoctoCalc;
    DBDataPicker* DtpDta_Emissao;
    DBDataPicker* DtpDta_Vencimento;
    DBEdit* DBEdVlr_Parcela;
    DBEdit* DBEdVlr_Juros;
    DBEdit* DBEdVlr_Multa;
    DBEdit* DBEdVlr_TxAdm;
    DBEdit* DBEdVlr_Desconto;
    DBEdit* DBEdVlr_Liquido;
    QLineEdit* EdVlr_JurosAuto;
    QLineEdit* EdVlr_MultaAuto;
    QLabel* PanelDiasAtrasos;
    // Tabs "Banco" (collecting account, wallet, bank reference, species) and
    // "CNAB" (the bank's last occurrence and the remittance date, read-only).
    QTabWidget* PgcBanco;
    DBLookupComboBox* DBLkpCmbCta_Origem;
    DBLookupComboBox* DBLkpCmbBanc_Carteiras;
    DBEdit* DBEdNosso_Numero;
    DBIndexComboBox* CmbEspecieDocumento;
    DBLookupComboBox* DBLkpCmbBanc_Ocorrencia;
    QLineEdit* EdDta_Remessa;
    DBEdit* DBEdVlr_JurosBx;
    DBEdit* DBEdVlr_MultaBx;
    DBEdit* DBEdVlr_DescontoBx;
    DBEdit* DBEdVlr_Operacao;
    DBLookupComboBox* DBLkpCmbCta_Operacao;
    DBDataPicker* DtpDta_Baixa;
    DBEdit* DBEdVlr_TxBancoBx;
    DBEdit* DBEdID_Recibo;
    DBLookupComboBox* DBLkpCmbOper_Financeira;
    DBEdit* DBEdCod_Banco;
    DBEdit* DBEdAg_Codigo;
    DBEdit* DBEdAg_Digito;
    DBEdit* DBEdCta_Numero;
    DBEdit* DBEdCta_Digito;
    DBEdit* DBEdNro_Cheque;
    DBDataPicker* DtpDta_BomPara;
    DBDataPicker* DtpDta_Entrega;
    QPushButton* BtnEfet_Baixa;
    QPushButton* BtnImpr_Boleto;
    QPushButton* BtnEnv_Email;
    DBLookupComboBox* DBLkpCmbMot_CancTit;
    QLabel* LbCadMot_CancTit;  // "Cadastro": the reasons' search dialog
    QLineEdit* EdDta_Canc;
    QPushButton* BtnCanc_Parcelar;
    DBMemo* DBMemoObs;
    DBMemo* DBMemoObs_Boleto;
    QPushButton* BtnImpr_Recibo;
    // Payables only: the payee and the cheque's issue.
    DBIndexComboBox* CmbTipo_Nominal = nullptr;
    DBEdit* DBEdNominal = nullptr;
    QPushButton* BtnCheque = nullptr;
    QPushButton* BtnOk;
    QPushButton* BtnCancelar;

    ClientDataSet* CdsTit_ParcObs;
    ClientDataSet* CdsCta_Origem;
    ClientDataSet* CdsCta_Operacao;
    ClientDataSet* CdsMot_CancTit;
    ClientDataSet* CdsOper_Financeira;
    ClientDataSet* CdsTit_Cheques;
    ClientDataSet* CdsBanc_Carteiras;
    ClientDataSet* CdsBanc_Ocorrencias;

    ClientDataSet* Parcela() const;
    QDate DataTrabalho() const;

    void pCalculaAtraso();
    void pHabControles();
    // The cheque of a settlement by cheque: opened (a new one appended) for
    // the operation 3, its fields enabled as the instalment allows.
    void pOperacao();
    // Checks and posts the instalment and its observation; bAplica applies them.
    void pGravaParcela(bool bAplica = true);
    void BtnEfet_BaixaClick();
    void BtnCanc_ParcelarClick();
    void BtnImpr_ReciboClick();
    void BtnBoletoClick(bool bEmail);
    // The bank reference the server stored for the slip, shown when nothing is pending.
    void pMostraNossoNumero(qint64 nNumero);
    // "Cadastro" of the reason: the search dialog of the cancellation
    // reasons; the one chosen goes into the instalment, alone in its list.
    void LbCadMot_CancTitClick();
    // "Emitir o Cheque" / "Cancelar Cheque".
    void BtnChequeClick();

protected:
    void FormShow() override;
    bool FormCloseQuery() override;
    void FormClose() override;

private:
    // The opener's holder of the owner-data command.
    QPushButton* Holder() const;
    // Applies the instalment with the command in the holder, emptied after.
    void pAplicaComComando(const QString& sComando);
    // The observation and cheque of a new instalment, and their lists, take
    // the number the server stored it under.
    void pParcelaGravada();
    void pNormalizaValores();
    // The wallets of the collecting account's bank; the one of the row
    // alone (iCarteira > 0) or all of them (0); none without an account.
    void pCarregaCarteiras(int iCarteira);
    // The collecting account changed (chosen or cleared): its wallet goes.
    void pContaOrigemAlterada();
    // The CNAB tab on its first showing: the occurrence and remittance date.
    void pAbaCnab();
    int m_iCtaOrigem = 0;  // the collecting account the wallet belongs to
    bool m_bCnab = false;  // the CNAB tab was filled
};

} // namespace vemo
