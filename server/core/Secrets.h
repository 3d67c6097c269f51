#pragma once
// Secrets the system must read back (a certificate's password, a web
// service's or the mail server's password) are kept in the database sealed
// with a key that only the server holds: a reader of the tables, or of a
// backup, sees no clear text. The key is a file of the server (setting
// Secrets/KeyFile, default secrets.key in the data folder), made on first use,
// readable by the server's user alone. Losing it loses the secrets sealed
// with it (they must be typed again), not the rest of the data.

#include "ServerSettings.h"

#include <QString>

namespace vemo::server {

// The text sealed for keeping ("vemo-sb1:" and base64); an empty text stays
// empty.
QString SelaSegredo(const ServerSettings& s, const QString& texto);

// The clear text of a sealed value. A value that is not sealed (written
// before the system sealed it) comes back as it is. Raises vemo::Exception
// when the value was sealed with another key or altered.
QString AbreSegredo(const ServerSettings& s, const QString& selado);

bool EhSegredoSelado(const QString& texto);

// The key file the settings name.
QString ArquivoChaveSegredos(const ServerSettings& s);

} // namespace vemo::server
