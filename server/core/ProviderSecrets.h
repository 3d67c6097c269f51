#pragma once
// Secret columns of a provider's table (a certificate's password, a web
// service's password): sealed with the server's key when written
// (Secrets.h) and never sent back. A stored one reads as kMarcaSegredo,
// which written back unchanged leaves it as it is; an emptied one is
// emptied.

#include "Registry.h"

#include <QString>
#include <QStringList>

namespace vemo::server {

// What a client reads in place of a stored secret.
inline const QString kMarcaSegredo = QStringLiteral("********");

// A statement's column of a secret read as the marker of a stored one (an
// empty text when none is stored), under the name sNome: the expression and
// its alias.
QString fColunaSegredo(const QString& sExpressao, const QString& sNome);

// The provider with its secret column read as the marker (a typed password
// is at most 30 characters) and sealed by its applies. sColunas: the other
// columns of the statement; sResto: its FROM and WHERE.
ProviderDef comSegredo(ProviderDef p, const char* sSegredo, const char* sColunas, const char* sResto);

} // namespace vemo::server
