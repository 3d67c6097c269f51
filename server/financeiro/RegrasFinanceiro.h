#pragma once
// The owner-data commands of the finance catalogues as the server reads
// them, without a database (docs/server-methods.md, "Finance catalogues").
//
//   I<account>;<dd/mm/yyyy>;<amount>;   a new account and its opening balance
//   A<level>;<old code>;<new code>;     a group (1) or subgroup (2) recoded
//   E<level>;<code>;                    a group or subgroup deleted
//
// Dates are always dd/mm/yyyy and amounts digits with a decimal comma and at
// most two decimals (no thousands separator), whatever the workstation's
// regional settings: the text is read strictly, and anything else refuses
// the apply.

#include "platform/data/Currency.h"

#include <QDate>
#include <QString>

#include <optional>

namespace vemo::server {

struct ComandoContaNova {
    int iConta = 0;
    QDate dSaldo;
    Currency vSaldo;
};

// The command of a new account; nullopt for an empty owner data; raises
// "Comando da conta bancária recusado: ..." for any other text.
std::optional<ComandoContaNova> fLeComandoContaNova(const QString& sOwnerData);

struct ComandoPlanoContas {
    QChar cOperacao;  // 'A' recode, 'E' delete, 'N' a new entry whose code the server draws
    int iNivel = 0;   // 1 group, 2 subgroup ('N': 3 an account too)
    QString sCodigo;  // the code (before the change, for 'A'); 'N': the parent's (empty for a group)
    QString sNovo;    // 'A': the new code
};

// The command of the chart of accounts; nullopt for an empty owner data;
// raises "Comando do plano de contas recusado: ..." for any other text (a
// level-3 code, codes of another length than the level's, a code recoded to
// itself).
std::optional<ComandoPlanoContas> fLeComandoPlanoContas(const QString& sOwnerData);

// The number of digits of a chart code of the level (1: 2, 2: 4, 3: 7); 0
// for any other level.
int fDigitosNivelPlano(int iNivel);

// The total of a condition's instalments as the screen shows it, two
// decimals rounded half away from zero, is exactly 100.
bool fTotalParcelasCompleto(Currency vTotal);

} // namespace vemo::server
