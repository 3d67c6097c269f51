#pragma once
// Connections to the server's PostgreSQL database (Qt's QPSQL driver).

#include "ServerSettings.h"

#include <QSqlDatabase>
#include <QString>

class QSqlError;
class QSqlQuery;

namespace vemo::server {

// A connection name no other connection of this process uses.
QString uniqueConnectionName(const QString& prefix);

// Adds and opens a connection, usable in the calling thread only, and sets
// the session's DateStyle to 'ISO, DMY' and its search_path to the schema
// public, then pg_temp (so that no temporary table shadows a table). Raises
// DatabaseError when the database cannot be reached (the connection is
// removed again); when it refuses the connection beyond its limit of
// connections, the message tells the user so between the markers INI and FIM
// (isDatabaseFull).
QSqlDatabase openDatabase(const DatabaseSettings& settings, const QString& connectionName);
bool isDatabaseFull(const QString& message);

// Closes and removes a connection opened by openDatabase. The caller must
// hold no other copy of the QSqlDatabase.
void closeDatabase(QSqlDatabase& db);

// The text of a driver error: the server's message when there is one.
QString errorText(const QSqlError& error);

// Runs a statement (several, separated by semicolons, when it has no
// parameters); raises DatabaseError with the server's message on failure.
QSqlQuery execSql(const QSqlDatabase& db, const QString& sql);

// A double-quoted SQL identifier.
QString quoteIdentifier(const QString& name);

} // namespace vemo::server
