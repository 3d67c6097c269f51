#pragma once
// The server classes VemoServer exposes: server methods by class and name,
// and the providers of the server data modules.
//
// A server data module (TDMClientes, TDMCadastros, ...) is a server class
// with providers (DspClientes, ...) and methods. Each subsystem registers its
// own modules from its folder under server/.

#include "platform/remote/Protocol.h"
#include "server/core/ServerSettings.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSqlDatabase;

namespace vemo::server {

class Session;
class TableRights;
struct SessionUser;

// A server method: parameters by position in, out parameters then the
// result back. Raise vemo::DatabaseError (or any vemo::Exception) with the
// message the user must read; the call's transaction is rolled back.
using MethodHandler = std::function<QList<remote::Value>(Session&, const QList<remote::Value>&)>;

// Argument i of a server method; a missing or NULL one reads as empty text
// or 0.
inline QString argText(const QList<remote::Value>& args, int i)
{
    return i < args.size() && !args[i].isNull() ? args[i].toText() : QString();
}
inline qint64 argInt(const QList<remote::Value>& args, int i)
{
    return i < args.size() && !args[i].isNull() ? args[i].toInt() : 0;
}

// Called before each row of a delta is written, inside the apply's
// transaction, with the owner data the client sent. May change the row or
// raise to fail it.
using BeforeUpdateRow = std::function<void(Session&, const QVariant& ownerData, const Delta& delta, DeltaRow& row)>;
// Called once after all rows were written, before the commit (commands that
// the owner data carries run here).
using AfterApply = std::function<void(Session&, const QVariant& ownerData, const Delta& delta)>;
// Called before GetData runs the statement, with its parameter names and the
// values bound to them (NULL: an invalid or null QVariant). May raise to
// refuse the read.
using BeforeRead = std::function<void(Session&, const QStringList& names, const QList<QVariant>& values)>;

struct ProviderDef {
    QString name;            // DspClientes
    // The modules whose dataset this provider serves: the dataset numbers by
    // which its class's SetSQL method points it, the module ids by which
    // fSetSQLDataSet does, and the modules whose rights its applies answer
    // to. Empty: a provider of the class's own (details, lookups).
    // An apply's inserts, edits and deletes need the logged user's right to
    // that operation on one of these modules (the program's rights check at
    // module level, on the server; the module's menu group is the one
    // Vemo_Modulos lists it under). Empty: no check (the program checks none
    // either).
    QList<int> modules;
    // A provider of a module's record that does not serve the module (the
    // record's detail rows): its applies answer to these modules' rights
    // as the module's own provider's do.
    QList<int> rightsModules;
    // Modules whose view right reads the provider's rows too, and the tables
    // its statements read, but never writes them: the forms of those modules
    // pick from it (the quotes pick the products of the catalogue).
    QList<int> readModules;
    QString statement;       // the default statement, with :named parameters
    // Not null: the provider's own statement for the session's user, in place
    // of statement (which still names what the provider reads): rows or
    // columns that depend on who asks, such as other companies' bookings
    // without their names for a client company's user.
    std::function<QString(Session&)> sessionStatement;
    // "SELECT ... FROM ..." to which the SetSQL methods add the join text and
    // " WHERE " + the condition for one session; empty: no SetSQL.
    QString selectFrom;
    QString updateTable;     // table written by applies; empty: read-only provider
    QStringList keyFields;   // identify a row for updates and deletes; empty: the table's primary key
    QStringList readOnlyFields; // travel to the client but are never written (joined columns)
    // Columns of the update table that hold a secret: the statement reads
    // each as an expression of its own under the column's name (the client
    // never gets the stored value), and the field is still written back to
    // that column (a beforeUpdateRow seals what is written).
    QStringList secretFields;
    bool allowCommandText = true; // the client's command text replaces the statement
    // Columns of the update table that the record forms' duplicate check
    // (TServerMethods.fExisteCadastro) may compare a typed value with.
    QStringList uniqueFields;
    bool insertBySupervisorOnly = false; // inserts only by a supervisor
    // False: its applies check no module rights (the program's datasets on
    // it check none either), though it still serves its modules' datasets.
    bool checkRights = true;
    // Not 0: every change of an apply (insert, edit or delete) asks the right
    // to this operation in place of its own (a record's list whose rows the
    // program changes under the record's edit right).
    int applyOperation = 0;
    // The role whose connection writes the applies. Server: tables the
    // client's role only reads (users' kinds, logins, the companies a user
    // may log in to), written only through this provider's own checks
    // (beforeUpdateRow). Parts applied together must share the role.
    DbRole applyRole = DbRole::Client;
    // The columns of the update table and the statement's parameters that
    // name a provider company: every company an apply's row names (its new
    // and old values, and the stored row's for a changed or deleted row) and
    // every one bound to such a parameter must be one the logged user may
    // log in to (checkCompanyAccess, UserRights.h), else nothing is written
    // or read. Empty: the provider's rows belong to no one company of the
    // user's (the company register, which writes a company's rows before
    // anyone is linked to it; the users' links to companies; the
    // installation's own settings).
    QStringList companyFields = {QStringLiteral("ID_Empresa")};
    BeforeUpdateRow beforeUpdateRow;
    AfterApply afterApply;
    BeforeRead beforeRead;
};

// A provider over one table: its every column, the row of one key value
// (":<key>") by default, changes written back to the table by that key; it
// serves the datasets of the given modules.
// The provider with no check of module rights on its applies.
ProviderDef withoutRightsCheck(ProviderDef p);

ProviderDef tableProvider(const QString& name, const QString& table, const QString& key, QList<int> modules = {});

// Deletes the program never makes (the rows are deactivated through their
// Status instead): every deleted row of an apply is refused with the
// program's message, whoever sends it.
ProviderDef withoutDeletes(ProviderDef p, const QString& message);
// One use of a row: a statement that returns a row while the row whose key
// (the provider's first key field) is $1 is used, and the refusal that names
// the use.
struct RowUse {
    QString sql;
    QString message;
};
// A delete refused while another row uses the deleted one, with the use's
// own message (before the database's foreign key would refuse it without
// saying by what, or a row with no key would be left pointing at nothing).
ProviderDef refusingDeletesInUse(ProviderDef p, QList<RowUse> uses);
// A detail of a record form (statement by its keys), applied under the rights
// of module rightsModule; no SetSQL, no client statement.
ProviderDef detailProvider(const QString& name, const QString& table, const QString& statement, QStringList keys,
                           int rightsModule);
// The same for the row of one key ("SELECT * FROM table WHERE key = :key").
ProviderDef satelliteProvider(const QString& name, const QString& table, const QString& key, int rightsModule);

struct DataModuleDef {
    QString className;       // TDMClientes
    QList<ProviderDef> providers;
    QHash<QString, MethodHandler> methods; // by method name (case-insensitive lookups)
};

// Takes a login session up again for a new connection from the token the
// client presents (the Hello's connection property "Sessao"), on server, a
// connection of the server's role inside a transaction: the user, or no user
// (id 0) when the token is unknown or expired or the user may no longer log
// in. What it writes is committed either way.
using SessionResumer = std::function<SessionUser(QSqlDatabase& server, const Session&, const QString& token)>;

class Registry {
public:
    // Whether the classes need a logged user: every method but those allowed
    // before the login, and every provider (the application server, the
    // default); the release gateway logs no user in.
    void setUserLoginRequired(bool required) { m_userLoginRequired = required; }
    bool userLoginRequired() const { return m_userLoginRequired; }
    // A method the client calls before a user logs in.
    void allowBeforeLogin(const QString& className, const QString& method);
    bool allowedBeforeLogin(const QString& className, const QString& method) const;
    // A method a user whose password change is due may call besides those
    // (the change itself).
    void allowWhilePasswordChangeDue(const QString& className, const QString& method);
    bool allowedWhilePasswordChangeDue(const QString& className, const QString& method) const;
    void setSessionResumer(SessionResumer resumer) { m_resumer = std::move(resumer); }
    const SessionResumer& sessionResumer() const { return m_resumer; }

    // Adds a server class; a class added twice merges its methods and providers.
    void addClass(const DataModuleDef& def);
    void addMethod(const QString& className, const QString& method, MethodHandler handler);
    void addProvider(const QString& className, const ProviderDef& provider);
    // Every provider of every class, changed in place: for a rule that holds
    // for the providers of a table wherever they are registered.
    void forEachProvider(const std::function<void(const QString& className, ProviderDef&)>& change);

    // nullptr when absent (lookups ignore case).
    const DataModuleDef* findClass(const QString& className) const;
    const MethodHandler* findMethod(const QString& className, const QString& method) const;
    const ProviderDef* findProvider(const QString& className, const QString& provider) const;
    // The provider of the class that serves the module (dataset number);
    // null when none does.
    const ProviderDef* findModuleProvider(const QString& className, int module) const;
    // The class and provider that serve a module id, in any class; the class
    // name is empty when none does.
    QPair<QString, const ProviderDef*> findModule(int module) const;
    QStringList classNames() const;

    // The table -> module map the client's statements are checked against
    // (StatementRights.h), derived from these providers once they are all
    // registered; none: every table is refused to a logged user's statements.
    const TableRights* tableRights() const { return m_tableRights.get(); }
    void setTableRights(std::shared_ptr<const TableRights> rights) { m_tableRights = std::move(rights); }

private:
    QHash<QString, DataModuleDef> m_classes; // key: lower-case class name
    bool m_userLoginRequired = true;
    QSet<QString> m_beforeLogin;             // "class.method", lower case
    QSet<QString> m_passwordChangeDue;       // "class.method", lower case
    SessionResumer m_resumer;
    std::shared_ptr<const TableRights> m_tableRights;
};

} // namespace vemo::server
