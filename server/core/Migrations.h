#pragma once
// Schema migrations: numbered SQL files (NNNN_name.sql), compiled in under
// :/migrations, applied in order, each once and in its own transaction, and
// recorded in vemo_migrations(version, name, applied_at).

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace vemo::server {

struct Migration {
    int version = 0;
    QString name;   // the file name, "0001_base.sql"
    QString sql;    // one or more statements
};

// The migrations in a folder (the compiled-in ones by default), by version.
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
