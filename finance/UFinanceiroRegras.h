#pragma once
// The rules of the finance catalogues' forms, without a screen: the banks'
// abatements and their lists, the accounts' kinds and the command of a new
// account, the payment conditions' percentage total, and the chart of
// accounts' codes, masks, next codes and commands.

#include "core/UConversoes.h"
#include "platform/data/Currency.h"
#include "platform/data/PlanoContas.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace vemo::finance {

// An amount as the finance screens show it: "R$ 1.234,50".
QString fTextoMoeda(Currency v);

// --- Banks --------------------------------------------------------------------------------

// The unit lists of the collection parameters: "%" (0), "R$" (1).
// The bank accounts a payment condition collects in and receives on ("Conta
// Bancária", "Conta Recibo"): accounts of a bank (a cash account has none),
// shown as the bank's name, the account and its digit (DscConta); the caller
// adds its condition.
QString fSQLContasCondicao();
// Why the bank account list of a payment condition stays empty (the shared
// rule next to the accounts' condition).
using vemo::fMotivoSemContas;
QStringList fItensUnidade();
// "Sim" (0), "Não" (1).
QStringList fItensSimNao();
// Who issues a wallet's slips: "Empresa" (0), "Banco" (1).
QStringList fItensEmissaoBoleto();
// The 31 document species, in the order of their ids 1 to 31.
QStringList fItensEspecieDocumento();
// The operation of an occurrence code: "Não Aplicável" (0), "Entrada " (1),
// "Liquidação" (2), "Baixa" (3), "Rejeitado" (4).
QStringList fItensTipoOperacao();

// The two abatements of a bank exclude each other. The early-payment one
// (amount, unit, days) may be typed while the due-date one is empty or 0;
// the due-date one while the early-payment one is empty or 0 and its days
// are empty or below 1. Empty values are given as 0.
struct AbatimentosEditaveis {
    bool bAntecipado = true;
    bool bVencimento = true;
    bool operator==(const AbatimentosEditaveis&) const = default;
};
AbatimentosEditaveis fAbatimentosEditaveis(Currency vAbat_Ate, int iDias_AbatAte, Currency vAbat_AteVenc);

// How a bank's fine or late interest is shown and typed by its unit: "%" (0)
// a rate with three decimals and the sign ("##0.000%", typed "##0.000"), "R$"
// (1) an amount in reais ("#,##0.00", typed "0.00").
struct FormatoTaxa {
    QString sExibicao, sEdicao;
    bool operator==(const FormatoTaxa&) const = default;
};
FormatoTaxa fFormatoTaxa(int iUnidade);

// The variation of a wallet is required, and typed, for bank "001" only.
bool fVariacaoObrigatoria(const QString& sCod_Banco);

// A bank's code takes digits and the letters A to Z (either case) only.
bool fCaracterCodigoBanco(QChar c);

// The title of the occurrence form of a kind (1 remittance, 2 return).
QString fCaptionOcorrencia(int iTipo);

// --- Accounts -----------------------------------------------------------------------------

// The account kinds: "Conta Caixa" (0), "Conta Corrente" (1), "Conta
// Aplicação Financeira" (2), "Conta Poupança" (3), "CDB" (4), "Outro" (5).
QStringList fItensTipoConta();
// A cash account (kind 0, or no kind): a name and no bank.
bool fContaCaixa(int iTipo);
// Whether the agencies of a bank carry a check digit, which the account then
// requires: the banks whose slips and files have a place for it (001, 033,
// 104, 151, 237, 291, 353, 409, 422, 756); the others' agencies have none
// (341, 748's cooperatives, ...).
bool fAgenciaComDigito(const QString& sCod_Banco);
// The CNAB file layouts: "400 Posições" (0), "240 Posições" (1).
QStringList fItensLayoutArquivo();

// The owner-data command of a new account and its opening balance:
// "I" + id + ";" + date + ";" + amount + ";", the date as dd/mm/yyyy and the
// amount with a decimal comma and two decimals, whatever the workstation's
// regional settings ("I7;01/03/2025;1000,00;").
QString fComandoContaNova(int iID_CtaBancaria, const QDate& dSaldo, Currency vSaldo);

// --- Payment conditions -------------------------------------------------------------------

// The total of the instalments' percentages (exact, four decimals).
Currency fTotalPercentual(const QList<Currency>& Percentuais);
// The total as the screen shows it, with two decimals ("100,00").
QString fTotalPercentualTexto(Currency vTotal);
// Above 100 as shown: the total is drawn red.
bool fTotalAcima(Currency vTotal);
// The refusal of the instalments at Confirmar, empty when they may be
// saved: none ("Obrigatório o preenchimento das parcelas."), a total shown
// above 100 ("Percentual total superior a 100%.") or below it ("Percentual
// total menor que 100%.").
QString fMsgTotalParcelas(int iParcelas, Currency vTotal);

// --- Chart of accounts --------------------------------------------------------------------

// The level of a code by its digits (2, 4, 7 → 1, 2, 3; else 0).
int fNivelPlano(const QString& sCodigo);
// The edit mask of a level's code: "99;0; ", "99.99;0; ", "99.99.999;0; ".
QString fMascaraPlano(int iNivel);
// A tree node's text: the shown code, " - " and the description.
QString fTextoNoPlano(const QString& sCodigo, const QString& sDescricao);
// The code of a node's text (the first 2, 5 or 9 characters by its depth 0,
// 1, 2, without points).
QString fCodigoDoNo(const QString& sTexto, int iProfundidade);

// The shown code and the next code of a level: platform/data/PlanoContas.h.

// The owner-data commands of the chart: a group (1) or subgroup (2)
// recoded, "A1;01;05;"; deleted, "E2;0102;".
QString fComandoRecodificaPlano(int iNivel, const QString& sAntigo, const QString& sNovo);
QString fComandoExcluiPlano(int iNivel, const QString& sCodigo);
// A new entry of the level under the parent (empty for a group) whose code
// the server draws as it saves it, "N3;0102;".
QString fComandoNovoPlano(int iNivel, const QString& sPai);

} // namespace vemo::finance
