#include "UCheques.h"

namespace vemo::rules {

QString fMsgChequeEmitidoCancelamento(int iParcela, int iTitulo, const QString& sCheque)
{
    return QStringLiteral("A parcela %1 do título %2 tem o cheque nº %3 emitido. Cancele o cheque (botão Cancelar "
                          "Cheque) antes de cancelar a parcela.")
        .arg(iParcela)
        .arg(iTitulo)
        .arg(sCheque);
}

} // namespace vemo::rules
