#pragma once
// The owner-data commands of receivable titles as the server reads them, and
// the instalment plan of a new title, without a database.
//
//   I1<title>;<issue>;<amount>;<count>;<days to 1st>;<fixed day 0|1>;<interval>;
//     <account>;<wallet>;<species>;<non-working day 0|1|2>;<user>;
//   B<title>;<instalment>;<account>;<wallet>;<species>;<net>;<discount>;<received>;
//     <date>;1;+;<cheque>;<user>;
//   E<title>;<instalment>;<account>;<received>;<date>;0;-;<cheque>;
//
// and those of financial movements and transfers:
//
//   I2<title>;<amount>;<account>;<date>;<+|->;<user>;
//   E2<title>;<amount>;<account>;<date>;<+|->;
//   I3<title>;<amount>;<debit account>;<date>;<user>;<credit holder>;<credit title>;<credit account>;[<obs>;]
//   E3<title>;<amount>;<debit account>;<date>;<credit title>;<credit account>;
//
// Dates travel as dd/mm/yyyy and amounts with a decimal comma and at most two
// decimals (no thousands separator), whatever the workstation's regional
// settings: the text is read strictly and anything else refuses the apply.

#include "platform/data/Currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace vemo::server {

struct ComandoI1 {
    int iTitulo = 0;
    QDate dEmissao;
    Currency vTitulo;
    int iParcelas = 0;
    int iDiasPrimeira = 0;
    bool bDiaFixo = false;  // the flag "0"
    int iIntervalo = 0;
    int iConta = 0;
    std::optional<int> iCarteira;
    std::optional<int> iEspecie;
    int iDiaNaoUtil = 0;  // 0 keep, 1 forward, 2 back
};

// "I1..."; raises "Comando do título recusado: ..." for a malformed text.
ComandoI1 fLeComandoI1(const QString& sOwnerData);

struct ComandoBaixa {
    QChar cOperacao;  // 'B' settlement, 'E' reversal
    int iTitulo = 0;
    int iParcela = 0;
    int iConta = 0;
    std::optional<int> iCarteira;  // B only
    std::optional<int> iEspecie;   // B only
    Currency vLiquido;             // B only
    Currency vDesconto;            // B only
    Currency vOperacao;
    QDate dBaixa;
    std::optional<int> iCheque;
};

// "B..." or "E..."; nullopt for any other command (an empty one included);
// raises "Comando da baixa recusado: ..." for a malformed B or E.
std::optional<ComandoBaixa> fLeComandoBaixa(const QString& sOwnerData);

// "I2"/"E2" (a movement) and "I3"/"E3" (a transfer); nullopt for any other
// command (an empty one included); raises "Comando do movimento recusado:
// ..." for a malformed one. The user field is read and left: the server
// books under the session's user.
struct ComandoMovimento {
    QChar cOperacao;  // 'I' include, 'E' reversal
    int iTipo = 2;    // 2 movement, 3 transfer
    int iTitulo = 0;
    Currency vValor;
    int iConta = 0;   // the movement's account, the transfer's debit account
    QDate dData;
    QChar cSinal;     // movements: '+' or '-', the effect on the account
    qint64 iCorrentista = 0;  // I3: the credit account's holder
    int iTituloCredito = 0;   // transfers: the credit leg
    int iContaCredito = 0;    // transfers: the credit account
    QString sObs;             // I3: the observation, ';' travelling as ':'
};
std::optional<ComandoMovimento> fLeComandoMovimento(const QString& sOwnerData);

// Whether the day is a working day: not a Saturday or Sunday and not one of
// the national holidays of fixed date.
bool fDiaUtil(const QDate& d);

// The due date moved off a non-working day: 0 keeps it, 1 moves forward and
// 2 back to the nearest working day.
QDate fAjustaDiaUtil(const QDate& d, int iDiaNaoUtil);

struct ParcelaPlano {
    int iParcela = 0;
    QDate dVencimento;
    Currency vParcela;
};

// The instalments of a new receivable: the amount split in equal parts of
// whole cents (half away from zero), the difference on the last one; the
// first due iDiasPrimeira days after the issue, the next ones on the same
// day of the following months (bDiaFixo; a month without that day takes its
// last day) or iIntervalo days apart; each moved off non-working days.
QList<ParcelaPlano> fPlanoParcelas(const ComandoI1& c);

} // namespace vemo::server
