#pragma once
// The e-mail addresses of the register: the recipients a document mailed by
// the server may go to (a bank slip, a service order, a statement).

#include <QSet>
#include <QString>
#include <QVariant>

#include <optional>

namespace vemo::server {

class Session;

// The e-mail addresses the register keeps for a person (the person's, the
// company data's and the finance e-mail of the client's observations),
// lower-cased: of every person with the tax number (bPorDocumento) or of the
// person with the id; none when no person has the key.
std::optional<QSet<QString>> fEmailsCadastro(Session& s, bool bPorDocumento, const QVariant& chave);

} // namespace vemo::server
