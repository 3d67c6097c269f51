#pragma once
// The database roles of VemoServer and what each may do with each table
// (docs/server.md, "Database roles").
//
// tableGrants() is the one list of the tables' access: after migrating, the
// owner takes every right of the other roles and of PUBLIC on the schema's
// tables and grants back what the list says. A table a migration adds gets
// its line here in the same change (a table without one stays the owner's,
// the server logs it at start and a test fails); nothing else writes GRANTs.

#include "ServerSettings.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace vemo::server {

enum class Access {
    // The client's statements read it (Reader and Client roles); the
    // server's own statements (Server role) read and write it.
    Read,
    // As Read, and the client's statements that write (fExecSQL, the
    // providers' applies) insert, update and delete its rows: a table that a
    // client statement or a provider writes. They update no column of its
    // primary key and none of its fixed columns.
    Write,
    // Only the server's own statements reach it (passwords, login sessions).
    ServerOnly,
    // The release gateway's sessions read it.
    GatewayRead,
    // The release gateway's sessions read and write it.
    GatewayWrite,
};

struct TableGrant {
    QString table; // as written in SQL: "Pessoas", "gateway.Releases"
    Access access;
    // Write: columns the client's statements may not change besides the
    // primary key's; only server methods that check the caller's rights do
    // (Server role).
    QStringList fixedColumns = {};
};

const QList<TableGrant>& tableGrants();

// How a logged user's own statements (fRetornaDataSet, fExecSQL, the SetSQL
// methods, a provider's command text) reach a table, beyond what the
// providers that read and write it give (StatementRights.h): the modules
// whose rights open a table no provider covers, and the marks below. A table
// of the schema that neither a provider nor this list covers is refused to
// every statement of a client (a test holds the list against the schema).
enum TableMark : unsigned {
    // A plain catalogue: every logged user reads it (writes still need the
    // right of one of its modules).
    TableCatalogue = 1,
    // Its writes carry rules: only its checked methods and providers write
    // it, never a client's statement (a supervisor's neither).
    TableRules = 2,
    // The line's modules read the table and never write it: the windows of
    // reports and prints read what other modules keep.
    TableReads = 4,
};

struct TableModules {
    QString table;
    QList<int> modules = {}; // the view right of one reads; the operation's right writes (when no provider writes it)
    unsigned marks = 0;      // TableMark bits
};

const QList<TableModules>& tableModules();

// A folder of the application server's file store and the modules whose
// rights govern its files (docs/server-methods.md, "File store"): a file is
// read with the view right, written with the insert or the edit right and
// deleted with the delete right of one of the modules. A folder without a
// line is refused, as a table without a line stays the owner's: a form that
// keeps files in a new folder adds its line in the same change.
struct FolderRights {
    // The folder's levels, compared without regard to case; a "#" stands
    // for a number ("ID_CLI#" is "ID_CLI12").
    QStringList levels;
    QList<int> modules;
    // Read by every logged user: pictures printed on every document (the
    // logos), whatever module prints it.
    bool readByEveryUser = false;
    // Bytes of one file written into the folder (0: the store's own limit).
    qint64 maxBytes = 0;
    // The record each file of the folder belongs to, named by the file's
    // name: reading, writing and deleting the file need that record to be
    // one the user reaches, and a file written must be a PDF or a JPEG
    // whose bytes match the name's extension (".pdf", ".jpg").
    enum class Owner {
        None,
        // The digitised record's pages of employee n ("Funcionarios\ID_Func<n>
        // \Prontuario_Anexo"), named <ID_ProntAnexo>.<ext>: a row of
        // Pront_Anexo of that employee that was not withdrawn.
        ProntAnexo,
        // The exam results' pages of client n ("Documentos\ID_CLI<n>
        // \Atendimentos\Resultado_De_Exame"), named
        // <ID_Atendimento>_<ID_Exame>_Pag<1..10>.<ext>: an exam of an
        // attendance of that client.
        ExamResult,
        // The attached documents of client n ("Documentos\ID_CLI<n>
        // \Doctos_Anexo"): a name "MR_<ID_MapRisco>_<ID_DoctoAnexo>.<ext>"
        // is a risk map's copy, a row of Doctos_Anexo of that client and map
        // (types 2 to 5) that was not withdrawn, of a map of that client;
        // the other names (the contracts' "Contrato_...") are not checked.
        DoctosAnexo,
    };
    Owner owner = Owner::None;
};

const QList<FolderRights>& folderRights();

// The line of a folder as a client names it (levels separated by
// backslashes or slashes); null when it has none.
const FolderRights* folderRightsOf(const QString& folder);

// Runs as the owner after the migrations, under their lock, in one
// transaction: grants the runtime roles (the settings' server, client,
// reader and gateway roles that exist) exactly what tableGrants() says,
// revokes what PUBLIC had on the tables and the public schema (CREATE and
// USAGE) and the right to create temporary tables in the database, and keeps
// the gateway schema to the gateway's role. Returns the tables of the schema
// that have no line (they stay the owner's).
QStringList applyGrants(QSqlDatabase& owner, const DatabaseSettings& roles);

// Checks the role of a connection: raises vemo::Exception naming it when it
// is a superuser or, for a runtime role (not the owner), when it may create
// roles, databases or objects in the public schema, bypass row security,
// read or write the server's files, run programs or read or write every
// table, owns a table, may end or cancel another backend's statement, may
// create temporary tables or large objects, may read what the other
// backends run (pg_stat_activity), or may run a system function of
// sessionPowers() in Grants.cpp (statements given as text, the session's
// settings, locks held for the session, sleeps, the server's files). With
// allowSuperuser
// (Database/AllowSuperuser) it checks nothing.
void checkRole(QSqlDatabase& db, bool owner, bool allowSuperuser);

// The embedded cluster's bootstrap superuser, on the database: creates the
// roles of the settings that are missing (LOGIN, nothing more), gives the
// database and every object of its schemas that the superuser owns to the
// owner role, and takes from PUBLIC, in this database, the system functions
// and views every role of one name would otherwise share with the others'
// sessions (kSystemRevokes in Grants.cpp: ending or cancelling another
// backend's statement, creating large objects, reading the other backends'
// statements) and those that let a statement do more than read and write
// rows (sessionPowers()), giving back to the owner the few its own work runs
// (kOwnerFunctions). The superuser does nothing else.
void prepareRoles(QSqlDatabase& superuser, const DatabaseSettings& roles);

} // namespace vemo::server
