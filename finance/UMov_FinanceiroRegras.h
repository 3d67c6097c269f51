#pragma once
// The rules of the financial movements module and its forms, without a
// screen: the movement and transfer commands ("I2"/"E2", "I3"/"E3"), the
// checks of a new movement or transfer in their order, the module's local
// balance after an include or a reversal, the totals of a list of movements,
// and the searches of the movement page and of the bank reconciliation as
// requests of values.

#include "UCta_ReceberRegras.h"

#include "platform/data/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace vemo::finance {

constexpr qint16 kModuloMovimentos = 364;

// --- Commands ---------------------------------------------------------------------------------

// A debit (iOperacao 0) or credit (1) on one account.
struct MovimentoConta {
    int iID_Titulo = 0;
    Currency vValor;
    int iID_CtaBancaria = 0;
    QDate dData;
    int iOperacao = 0;
    int iID_Usuario = 0;
};
// "I2": a credit puts the amount in ("+"), a debit takes it out ("-").
QString fComandoI2(const MovimentoConta& m);
// "E2": the opposite sign, no user.
QString fComandoE2(const MovimentoConta& m);

// A transfer from the debit account to the credit account.
struct Transferencia {
    int iID_Titulo = 0;  // the debit leg
    Currency vValor;
    int iID_CtaDebito = 0;
    QDate dData;
    int iID_Usuario = 0;
    qint64 iID_Correntista = 0;  // the credit account's holder
    int iID_TituloCredito = 0;   // the credit leg
    int iID_CtaCredito = 0;
    QString sObs;  // travels with ":" for every ";"
};
QString fComandoI3(const Transferencia& t);
QString fComandoE3(const Transferencia& t);

// --- Entry ------------------------------------------------------------------------------------

enum class CampoMovimento { Nenhum, Data, Valor, Conta, ContaCredito, PlaConta };

struct RecusaMovimento {
    CampoMovimento campo = CampoMovimento::Nenhum;
    QString sMensagem;
};

// What a new movement or transfer holds when it is confirmed.
struct MovimentoDigitado {
    bool bTransferencia = false;
    QDate dData;
    QDate dHoje;  // the server's date the module took
    Currency vValor;
    bool bConta = false;        // the (debit) account chosen
    bool bContaCredito = false; // transfers
    bool bPlaConta = false;     // movements
};

// The first refusal in the form's order; nullopt when it may be saved.
std::optional<RecusaMovimento> fValidaMovimento(const MovimentoDigitado& m);

// The module's balance after a new movement (bEstorno false) or a reversal:
// a credit adds and a debit subtracts, a reversal the opposite.
Currency fSaldoAposMovimento(Currency vSaldo, Currency vValor, int iOperacao, bool bEstorno);

// --- Module -----------------------------------------------------------------------------------

// Credits (Operacao not 0) and debits (Operacao 0) of a list, summed and
// counted; the total and the reconciliation's "Saldo Final" is credits
// minus debits.
struct TotaisMovimento {
    Currency vCredito;
    Currency vDebito;
    int iCreditos = 0;
    int iDebitos = 0;
    Currency Saldo() const { return vCredito - vDebito; }
};
TotaisMovimento fTotaisMovimento(const QList<std::pair<int, Currency>>& Linhas);

// "Todos", "Débitos", "Créditos".
QStringList fItensOperacao();

// What the movement page holds when it searches.
struct PesquisaMovimentos {
    int iID_Empresa = 0;
    int iID_CtaBancaria = 0;  // 0: every account
    bool bCalendario = true;
    QDate dCalendario;
    QDate dInicio;
    QDate dFinal;
    int iOperacao = 0;  // item of fItensOperacao
    int iID_PlaConta = 0;
    int iID_HistTitulo = 0;
};
// Option 1 of the title search, or its refusal (a date alone, a backwards
// period, nothing asked in parameter mode).
FiltroTitulos fFiltroMovimentos(const PesquisaMovimentos& p);
// Option 3: the settled instalments of one account in a period; refused
// without the account or a date, or with a backwards period.
FiltroTitulos fFiltroConciliacao(int iID_Empresa, int iID_CtaBancaria, const QDate& dInicio, const QDate& dFinal);

} // namespace vemo::finance
