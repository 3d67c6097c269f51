#pragma once
// The portal account of an accredited user with login or an accountant
// (user types 5 and 6), kept at the release gateway: found by the user's CPF
// or created there for this installation's contract. The installation proves
// its contract with the contract key of its settings ([Gateway] ContractKey
// of VemoQ5.ini), given when the provider was recorded at the gateway.

#include <QString>

namespace vemo {

struct DadosContaPortal {
    QString CPF;
    QString Nome;
    QString Fantasia;
    QString Fone;
    QString Email;
};

struct ContaPortal {
    QString Usuario; // the portal login
    QString Senha;   // the one-time password of an account created now; empty when it existed
};

// Asks the gateway of the connection file (TDM1::SQLConnQRTN, closed again
// afterwards) for the account. Raises DatabaseError with the cause: the
// gateway not reached ("Servidor não conectado."), the contract key missing,
// or the gateway's refusal.
ContaPortal fContaPortalqRTN(const DadosContaPortal& dados);

} // namespace vemo
