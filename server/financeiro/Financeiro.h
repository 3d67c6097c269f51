#pragma once
// The server side of the finance catalogues (docs/server-methods.md,
// "Finance catalogues"):
//
// - TDMBancos: the banks (module 118) with their wallets and occurrence
//   codes, and the accounts (module 20) with their collection settings; the
//   command of a new account records its opening balance in Cta_BancSaldos;
// - TDMCond_Pgto: the payment conditions (module 21) with their instalments,
//   whose shares add up to 100 %, and the company's settings;
// - TDMPla_Contas: the chart of accounts (module 23) and the companies'
//   accounting codes; its commands recode or delete a group or subgroup
//   with everything below it, and no entry used by a history is deleted;
// - TDMCadastros: the histories of titles (module 136).
//
// Each record is saved with its rows in one transaction (the record forms'
// ApplyUpdatesTogether); a command is checked against the rows its apply
// wrote and runs in the apply's transaction.

#include "platform/data/Currency.h"

#include <QDate>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <optional>

namespace vemo::server {

class Registry;
class Session;

void registerFinanceiro(Registry& registry);
// Titles and instalments (TDMFinanceiro, server/financeiro/Titulos.cpp):
// their providers and commands, the title search and deletion, the
// counters of bank references and cheques. Called by registerFinanceiro.
void registerTitulos(Registry& registry);
// The balance of an account moved by an amount from a date on (Titulos.cpp):
// the settlements of the CNAB returns book their credits through it.
void pMoveSaldoConta(Session& s, int iConta, const QDate& d, Currency v);
// The same on a connection of the caller's (the cash desk writes through the
// server's role), booked by the user.
void pMoveSaldoConta(QSqlDatabase& db, qint64 iUsuario, int iConta, const QDate& d, Currency v);
// The next bank reference number of an account's sequence (Cta_BancCfg),
// inside the caller's transaction (Titulos.cpp): the way every slip
// (Boletos.h) takes its number.
qint64 fProximoNossoNumero(QSqlDatabase& db, int iConta);
// A settlement that received less than the net value (Titulos.cpp): the
// difference in a new open instalment of the title, as the instalment form's
// settlement leaves it; the CNAB returns' liquidations use it too, with what
// the payer paid toward the net value (vRecebido).
void pAbreParcelaRestante(Session& s, int iTitulo, int iParcela, const QDate& dBaixa, Currency vRecebido,
                          Currency vLiquido);

} // namespace vemo::server
