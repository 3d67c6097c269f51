#pragma once
// A payable's instalment whose cheque was handed over (issued or cleared): the
// cheque goes first. The instalment form and the server say it alike.

#include <QString>

namespace vemo::rules {

// The refusal of the cancellation of instalment iParcela of title iTitulo
// while its cheque sCheque (its number) is issued.
QString fMsgChequeEmitidoCancelamento(int iParcela, int iTitulo, const QString& sCheque);

} // namespace vemo::rules
