#pragma once
// Schema migrations: numbered SQL files (NNNN_name.sql), compiled in under
// :/migrations, applied in order, each once and in its own transaction, and
// recorded in vemo_migrations(version, name, applied_at).
//
// Base data comes as CSV files in the data folder beside the migrations
// folder (compiled in under :/data). A migration loads one with a statement
// that names the file as COPY names a server file:
//   COPY Csv_Paises (codigo, nome) FROM 'esocial_t06_paises.csv' WITH (FORMAT csv, HEADER MATCH)
// The runner sends the file's bytes as the statement's input (COPY ... FROM
// STDIN), so PostgreSQL reads no file of its own and the loading role needs
// no file rights. The name must be a file of the data folder.

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace vemo::server {

// Any number, the same for every server: the key of the session-level
// advisory lock that serialises migration runs on one database.
constexpr qint64 kMigrationLock = 0x56454d4f4d4947; // "VEMOMIG"

struct Migration {
    int version = 0;
    QString name;   // the file name, "0001_base.sql"
    QString sql;    // one or more statements
    QString dataFolder; // where the files its COPY statements name are
};

// The migrations in a folder (the compiled-in ones by default), by version;
// their data folder is the folder "data" beside it.
// Raises vemo::Exception on a file name without a number or a number used
// twice.
QList<Migration> loadMigrations(const QString& folder = QStringLiteral(":/migrations"));

// Applies the migrations not yet recorded, in order, and returns the names of
// those it applied. Several servers may migrate one database at the same time:
// an advisory lock makes them take turns. A failing migration is rolled back
// and stops the run: raises vemo::Exception naming it and the server's error.
QStringList applyMigrations(QSqlDatabase& db, const QList<Migration>& migrations);

// Runs work holding the advisory lock of the migrations, so that what
// follows a migration (the roles' grants) takes turns the same way.
void withMigrationLock(QSqlDatabase& db, const std::function<void()>& work);

} // namespace vemo::server
