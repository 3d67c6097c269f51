#pragma once
// The cancellation of a service invoice, as the invoice form and the server
// both judge it: when an invoice may be cancelled, and the owner-data command
// "C" that asks the server to cancel it.

#include <QDate>
#include <QString>

#include <optional>

namespace vemo::rules {

// An invoice may be cancelled while it is not cancelled (Situacao 0); once
// the municipality numbered it (Status 2 or more) only in the month and year
// it was emitted.
bool fPodeCancelarNF(int iSituacao, int iStatus, const QDate& dEmissao, const QDate& dTrabalho);

// The command "C" followed by ten values, each ended by ";".
struct ComandoCancelaNF {
    int iEmpresa = 0;
    int iPedido = 0;
    int iNF = 0;
    QString sFatura; // empty when the order has none
    QDate dCancelamento;
    int iTipoPedido = 0;
    int iTipoFatura = 0;
    int iPosicao = 0;
    bool bCancelaVenda = false; // "0" cancels the sale as well, "1" keeps it
    int iUsuario = 0;
};
QString fComandoCancelaNF(const ComandoCancelaNF& c);
// nullopt when the text is not a well-formed "C" command.
std::optional<ComandoCancelaNF> fLeComandoCancelaNF(const QString& sTexto);

} // namespace vemo::rules
