#pragma once
// The server classes VemoServer exposes: server methods by class and name,
// and the providers of the server data modules.
//
// A server data module (TDMClientes, TDMCadastros, ...) is a server class
// with providers (DspClientes, ...) and methods. Each subsystem registers its
// own modules from its folder under server/.

#include "platform/remote/Protocol.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace vemo::server {

class Session;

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

struct ProviderDef {
    QString name;            // DspClientes
    // The modules whose dataset this provider serves: the dataset numbers by
    // which its class's SetSQL method points it, the module ids by which
    // fSetSQLDataSet does, and the modules whose rights its applies answer
    // to. Empty: a provider of the class's own (details, lookups).
    QList<int> modules;
    QString statement;       // the default statement, with :named parameters
    // "SELECT ... FROM ..." to which the SetSQL methods add the join text and
    // " WHERE " + the condition for one session; empty: no SetSQL.
    QString selectFrom;
    QString updateTable;     // table written by applies; empty: read-only provider
    QStringList keyFields;   // identify a row for updates and deletes; empty: the table's primary key
    QStringList readOnlyFields; // travel to the client but are never written (joined columns)
    bool allowCommandText = true; // the client's command text replaces the statement
    // Columns of the update table that the record forms' duplicate check
    // (TServerMethods.fExisteCadastro) may compare a typed value with.
    QStringList uniqueFields;
    BeforeUpdateRow beforeUpdateRow;
    AfterApply afterApply;
};

// A provider over one table: its every column, the row of one key value
// (":<key>") by default, changes written back to the table by that key; it
// serves the datasets of the given modules.
ProviderDef tableProvider(const QString& name, const QString& table, const QString& key, QList<int> modules = {});

struct DataModuleDef {
    QString className;       // TDMClientes
    QList<ProviderDef> providers;
    QHash<QString, MethodHandler> methods; // by method name (case-insensitive lookups)
};

class Registry {
public:
    // Adds a server class; a class added twice merges its methods and providers.
    void addClass(const DataModuleDef& def);
    void addMethod(const QString& className, const QString& method, MethodHandler handler);
    void addProvider(const QString& className, const ProviderDef& provider);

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

private:
    QHash<QString, DataModuleDef> m_classes; // key: lower-case class name
};

} // namespace vemo::server
