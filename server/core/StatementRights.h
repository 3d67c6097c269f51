#pragma once
// Which tables a logged user's statements may read and write: one table ->
// module map for the server, and the check of every statement a client sends
// (docs/server.md, "The client's statements").
//
// The map is derived from the registered providers (a provider's update
// table and the tables its statement and selectFrom read answer to its
// modules or rightsModules, and for reading to its readModules) and
// completed by tableModules() (Grants.h):
// modules for tables no provider covers, the plain catalogues every logged
// user reads, the rule tables no statement of a client writes.
//
//   read:   the view right (opConsultar) of one of the table's modules, or a
//           catalogue;
//   write:  never a rule table (a supervisor neither); else the operation's
//           right (opIncluir, opAlterar, opExcluir) on one module of each
//           provider that writes the table (a statement cannot tell whose
//           rows it touches, so it writes no more than each of those
//           providers would let the user write), or on one of the listed
//           modules when no provider writes it;
//   a supervisor may everything else; a table without a line (the system's
//   catalogues, another schema) is refused to everyone.
//
// Rights are judged as the program's rights check judges them at module level
// (UserRights.h).

#include "SqlAnalysis.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace vemo::server {

class Registry;
struct ProviderDef;
class Session;

struct TableRightsLine {
    QString table;              // as the list or the provider spells it
    QList<int> readModules;     // the view right of one of them reads the table
    struct Writers {
        QList<int> modules;     // the operation's right on one of them
        bool supervisorInserts = false; // inserts only by a supervisor (users, profiles)
    };
    QList<Writers> writers;     // each must allow the write
    bool catalogue = false;     // every logged user reads it
    bool rules = false;         // written only by its checked methods and providers
};

class TableRights {
public:
    explicit TableRights(const Registry& registry);

    // The line of a table (any case); null when it has none.
    const TableRightsLine* find(const QString& table) const;
    // Whether every table the provider's own statements read is a catalogue
    // (every logged user reads it through a statement of his own anyway).
    bool readsOnlyCatalogues(const ProviderDef& p) const;
    QList<TableRightsLine> lines() const { return m_lines.values(); }

private:
    TableRightsLine& line(const QString& table);
    QHash<QString, TableRightsLine> m_lines; // by lower-case name
};

// What a client's statement may do where it is sent.
enum class StatementAccess {
    Read,  // fRetornaDataSet, fRetornaCampo, fRetornaUltCod, SetSQL, a provider's command text
    Write, // fExecSQL
};

// Analyses a client's SQL text (cached per server) and checks every statement
// of it for the session's logged user; returns the analysis (its statements
// are what runs). Raises the refusal between the client's message markers:
// what the analysis refuses, a statement that writes where only reads are
// taken, a table without a line, a rule table written, a table the user's
// rights do not open. With a registry that needs no logged user (tests of
// server code) the tables are not checked.
std::shared_ptr<const sql::Analysis> checkClientSql(Session& s, const QString& text, StatementAccess access);

} // namespace vemo::server
