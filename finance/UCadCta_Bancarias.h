#pragma once
// TFrmCadCta_Bancarias: an account of the provider (module 20), a bank
// account or a cash account ("Conta Caixa": a name, no bank), held by a
// provider company, with what collection needs (beneficiary code,
// agreement, default wallet of its bank), its collection settings
// (Cta_BancCfg: counters, payment place, slip instructions, file layout), the
// agency's address and contacts, and its balances.
//
// A new account, its settings row and its opening balance are saved in one
// server transaction: the apply carries the command "I<id>;<dd/mm/yyyy>;
// <amount>;" (finance::fComandoContaNova), with which the server records the
// opening balance in Cta_BancSaldos; a refused settings row leaves no
// account. The current balance of a saved account is the latest row of
// Cta_BancSaldos.

#include "core/UCadastro.h"
#include "core/UControlesCadastro.h"

#include "platform/data/Currency.h"

class QLabel;
class QLineEdit;
class QTabWidget;

namespace vemo {

class DBCheckBox;
class DBEdit;
class DBIndexComboBox;
class DBLookupComboBox;
class DBMemo;

namespace clients {
class ControlesPessoa;
}

class TFrmCadCta_Bancarias : public TFrmCadastro {
    Q_OBJECT
public:
    explicit TFrmCadCta_Bancarias(QWidget* parent = nullptr);

    DBIndexComboBox* CmbTipo_CtaBancaria; // "Tipo"
    DBLookupComboBox* LcbCod_Banco;       // a new account's bank
    QLineEdit* EdNome_Banco;              // a saved account's bank; a click opens it
    QLabel* LbCadastroBanco;              // "Cadastro": the banks' search
    QLabel* LbAg_Codigo;                  // "Agência", or "Nome" for a cash account
    DBEdit* DBEdAg_Codigo;
    DBEdit* DBEdAg_Digito;
    DBEdit* DBEdAg_Nome;
    DBEdit* DBEdCta_Numero;
    DBEdit* DBEdCta_Digito;
    DBLookupComboBox* LcbID_Correntista; // a new account's holder
    QLineEdit* EdCorrentista;            // a saved account's holder
    DBDataPicker* DtpDta_Abertura;
    DBCheckBox* DBCkbImpr_Cheque;
    DBCheckBox* DBCkbStatus; // "Conta Desativada"

    QTabWidget* PgcContas;
    QWidget* TbsCobranca; // "Dados de Cobrança"
    DBEdit* DBEdCed_Codigo;
    DBEdit* DBEdCed_Digito;
    DBEdit* DBEdNro_Contrato;
    DBLookupComboBox* LcbID_Carteira; // "Carteira Padrão mais Utilizada pela Empresa"
    DBEdit* DBEdNosso_Numero;
    DBEdit* DBEdNro_Cheque;
    DBEdit* DBEdNro_Remessa;
    DBEdit* DBEdDta_Remessa;
    DBEdit* DBEdNro_RemessaDia;
    DBEdit* DBEdLocal_Pgto;
    DBEdit* DBEdInstrucao1;
    DBEdit* DBEdInstrucao2;
    DBEdit* DBEdInstrucao3;
    DBIndexComboBox* CmbLayoutArquivo; // "Layout do Arquivo CNAB"
    QWidget* TbsEndereco; // "Endereço"
    DBEdit* DBEdCEP;
    DBEdit* DBEdTipo_End;
    DBEdit* DBEdEndereco;
    DBEdit* DBEdEnd_Nro;
    DBEdit* DBEdComplemento;
    DBEdit* DBEdBairro;
    DBEdit* DBEdCod_Municipio;
    QLabel* LbNome_Municipio;
    QLabel* LbPesquisarMunicipio;
    QLabel* LbPesquisarMapa;
    DBEdit* DBEdUF;
    DBEdit* DBEdFone;
    DBEdit* DBEdFax;
    DBEdit* DBEdCelular;
    DBEdit* DBEdContato;
    DBEdit* DBEdEmail;
    QLabel* LbEnviar;
    QWidget* TbsSaldos; // "Saldos"
    DBDataPicker* DtpDta_SaldoInicial;
    DBEdit* DBEdVlr_SaldoInicial;
    DBEdit* DBEdVlr_Limite;
    QLineEdit* EdSaldo_Atual;  // "(+) Saldo Atual"
    QLineEdit* EdDisponivel;   // "(=) Valor Total Disponível Para Saque"
    QWidget* TbsObs;
    DBMemo* DBMemoObs;

    // The account's collection settings (one row).
    ClientDataSet* CdsCta_BancCfg;
    DataSource* DsCta_BancCfg;
    // The lists: banks, holders (provider companies), wallets of the bank.
    ClientDataSet* CdsBancosLista;
    ClientDataSet* CdsCorrentistas;
    ClientDataSet* CdsCarteiras;

    void LbCadastroBancoClick();
    void EdNome_BancoClick();
    void LbPesquisarMapaClick();

    static void RegistraCampos();

protected:
    void pNovoRegistro() override;
    void pRegistroMostrado() override;
    void pValidaRegistro() override;
    void pRegistroGravado() override;
    QString fComandoGravacao() const override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The kind's rules ("Conta Caixa" or a bank account).
    void pRegraTipo();
    // The agency digit is required only where the bank's agencies have one.
    void pRegraDigitoAgencia();
    void pCarregaCarteiras();
    // The balances of the page "Saldos".
    void pMostraSaldos();
    int fTipo() const;

    clients::ControlesPessoa* m_controles;
    CodigoPesquisa m_municipio;
    Currency m_saldoAtual;
    // Agency and account at show: the duplicate test runs when they change.
    QString m_agencia;
    QString m_conta;
};

} // namespace vemo
