#pragma once
// TFrmCaixaRecepcaoPgto: the payment of the reception cash desk's current
// attendance. The receptionist chooses the kind ("Dinheiro", "Boleto",
// "Cartão", "Cheque"), types what it needs and confirms; the server records
// the payment (TDMComercial.fPgto_Caixa) and answers the cash-desk order,
// whose row (DspPed_Caixa) then shows its receipt number. After the payment
// only the receipt print and, for a slip, the slip preview stay enabled.

#include "platform/ui/FormBase.h"

#include "UCaixaRecepcaoRegras.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QWidget;

namespace vemo {

class ClientDataSet;
class DataSource;
class DBEdit;
class DBRadioGroup;

// What the dialog takes from the desk: the current attendance and the
// detail panel's texts.
struct AtendimentoCaixa {
    int iID_Atendimento = 0;
    int iID_Cliente = 0;
    int iID_Local = 0;
    QString sCod_Senha;
    Currency vTotal;
    QString sEmpresa;
    QString sFuncionario;
    QString sTipoExame;
    QString sAtendimento;
};

// The desk's key filter, owned by Dono: Ctrl+Delete deletes no row of a
// grid; Delete and typed characters change no combo (chosen from its list).
QObject* fFiltroTeclasCaixa(QObject* Dono);

class TFrmCaixaRecepcaoPgto : public FormBase {
    Q_OBJECT
public:
    // CdsCaixaRecepcao: the desk's list, whose paid row the dialog deletes.
    TFrmCaixaRecepcaoPgto(const AtendimentoCaixa& Atendimento, ClientDataSet* CdsCaixaRecepcao,
                          QWidget* parent = nullptr);

    QLabel* LbID_Atendimento;
    QLabel* LbCod_Senha;
    QLabel* LbEmpresa;
    QLabel* LbFuncionario;
    QLabel* LbTipo_Exame;
    QLabel* LbAtendimento;
    QLabel* LbVlr_Total;
    DBRadioGroup* DBRgpTipo_Pgto;
    QWidget* PnlCartao;
    QWidget* PnlCheque;
    QComboBox* CmbCartao_Bandeira;
    QComboBox* CmbCartao_Pgto;
    DBEdit* DBEdCartao_Parcelas;
    DBEdit* DBEdCartao_Aut;
    DBEdit* DBEdCheq_Banco;
    DBEdit* DBEdCheq_Numero;
    QCheckBox* CkbSomenteRecibo;
    QPushButton* BtnConfirmar;
    QPushButton* BtnReciboPgto;
    QPushButton* BtnEmitirBoleto;
    ClientDataSet* CdsPed_Caixa;
    DataSource* DsPed_Caixa;

    // The order the payment created (0 until a payment succeeds).
    int IdPedido() const { return m_iID_Pedido; }
    // What the controls hold, as the rules check and send it.
    finance::PgtoCaixa Pagamento() const;

    void BtnConfirmarClick();
    void BtnReciboPgtoClick();
    void BtnEmitirBoletoClick();
    void DBRgpTipo_PgtoChange();

protected:
    void FormShow() override;
    void FormClose() override;

private:
    int fExecPgto_Caixa();
    void pHabControles();
    int fTipoPgto() const;

    AtendimentoCaixa m_atendimento;
    ClientDataSet* m_cdsCaixa;
    int m_iID_Pedido = 0;
    int m_iID_Titulo = 0;
};

} // namespace vemo
