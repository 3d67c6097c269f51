/*
 * Builds provider definitions and keeps them, with method handlers, in a registry looked up by
 * class name without regard to case. The builder functions take a ProviderDef by value and return
 * the adjusted copy, so they can be nested before the result is registered. Adding a class merges
 * into what is already there, and a later provider or method of the same name replaces the earlier
 * one. The find methods return pointers into the registry's own containers, so a result should not
 * be held across a later add.
 */
#include "Registry.h"

#include "DbErrors.h"
#include "PgQuery.h"
#include "ServerContext.h"

namespace vemo::server {

ProviderDef withoutRightsCheck(ProviderDef p)
{
    p.checkRights = false;
    return p;
}

// Both %1 marks take the key, so a key of "codigo" gives "WHERE codigo = :codigo". The select
// without its WHERE is kept apart in selectFrom.
ProviderDef tableProvider(const QString& name, const QString& table, const QString& key, QList<int> modules)
{
    ProviderDef p;
    p.name = name;
    p.modules = std::move(modules);
    p.selectFrom = QStringLiteral("SELECT * FROM ") + table;
    p.statement = p.selectFrom + QStringLiteral(" WHERE %1 = :%1").arg(key);
    p.updateTable = table;
    p.keyFields = {key};
    return p;
}

namespace {

// Runs the check before the provider's own rule for each deleted row.
ProviderDef beforeDelete(ProviderDef p, std::function<void(Session&, const QVariant& key)> check)
{
    // Only the first key field is handed to the check, even when the provider has several.
    const QString key = p.keyFields.value(0);
    // The existing rule is moved into the new one, so wrappers stack: the one added last checks
    // first.
    BeforeUpdateRow rule = std::move(p.beforeUpdateRow);
    p.beforeUpdateRow = [key, check, rule](Session& s, const QVariant& owner, const Delta& delta, DeltaRow& row) {
        if (row.state == RowState::Deleted) {
            const int i = delta.fieldIndex(key);
            // A delta without the key column passes an invalid QVariant, which the check has to
            // handle.
            check(s, i >= 0 ? row.oldValues.value(i) : QVariant());
        }
        if (rule)
            rule(s, owner, delta, row);
    };
    return p;
}

} // namespace

ProviderDef withoutDeletes(ProviderDef p, const QString& message)
{
    return beforeDelete(std::move(p), [message](Session&, const QVariant&) { raiseUserMessage(message); });
}

ProviderDef refusingDeletesInUse(ProviderDef p, QList<RowUse> uses)
{
    // Read before p is moved into beforeDelete, so that the queries run under the same role as the
    // provider's applies.
    const DbRole role = p.applyRole;
    return beforeDelete(std::move(p), [uses, role](Session& s, const QVariant& key) {
        // With no key value there is nothing to look up, so the uses are not queried and the row
        // goes on to the provider's own rule.
        if (!key.isValid() || key.isNull())
            return;
        for (const RowUse& use : uses) {
            // One returned row is enough to refuse. Uses are tried in list order, so the first
            // that matches gives the message.
            if (pgExec(s.database(role), use.sql, {key}).rowCount() > 0)
                raiseUserMessage(use.message);
        }
    });
}

ProviderDef detailProvider(const QString& name, const QString& table, const QString& statement, QStringList keys,
                           int rightsModule)
{
    ProviderDef p;
    p.name = name;
    p.statement = statement;
    p.updateTable = table;
    p.keyFields = std::move(keys);
    p.rightsModules = {rightsModule};
    // Client command text is not accepted here, so rows come from the statement given or one set
    // for the session.
    p.allowCommandText = false;
    return p;
}

ProviderDef satelliteProvider(const QString& name, const QString& table, const QString& key, int rightsModule)
{
    return detailProvider(name, table, QStringLiteral("SELECT * FROM %1 WHERE %2 = :%2").arg(table, key), {key},
                          rightsModule);
}

namespace {

template <typename Map>
auto findIgnoringCase(Map& map, const QString& key) -> decltype(&*map.begin())
{
    // The exact spelling is tried first; only a miss costs a walk over the whole map.
    auto it = map.find(key);
    if (it != map.end())
        return &*it;
    for (auto i = map.begin(); i != map.end(); ++i) {
        if (i.key().compare(key, Qt::CaseInsensitive) == 0)
            return &*i;
    }
    return nullptr;
}

} // namespace

void Registry::addClass(const DataModuleDef& def)
{
    // Indexing creates the entry when the class is new; className keeps the spelling of the first
    // add, while the map key is in lower case.
    DataModuleDef& target = m_classes[def.className.toLower()];
    if (target.className.isEmpty())
        target.className = def.className;
    for (const ProviderDef& p : def.providers)
        addProvider(def.className, p);
    for (auto it = def.methods.begin(); it != def.methods.end(); ++it)
        addMethod(def.className, it.key(), it.value());
}

void Registry::addMethod(const QString& className, const QString& method, MethodHandler handler)
{
    DataModuleDef& target = m_classes[className.toLower()];
    if (target.className.isEmpty())
        target.className = className;
    // A method added again under another case replaces the first.
    for (auto it = target.methods.begin(); it != target.methods.end(); ++it) {
        if (it.key().compare(method, Qt::CaseInsensitive) == 0) {
            target.methods.erase(it);
            // The erased iterator is no longer valid, so the loop has to stop here. One removal
            // suffices, because each add through this method leaves a single spelling.
            break;
        }
    }
    target.methods.insert(method, std::move(handler));
}

void Registry::addProvider(const QString& className, const ProviderDef& provider)
{
    DataModuleDef& target = m_classes[className.toLower()];
    if (target.className.isEmpty())
        target.className = className;
    for (ProviderDef& p : target.providers) {
        if (p.name.compare(provider.name, Qt::CaseInsensitive) == 0) {
            // Replaced in place, so the provider keeps its position, which matters to the searches
            // by module that return the first match.
            p = provider;
            return;
        }
    }
    target.providers << provider;
}

const DataModuleDef* Registry::findClass(const QString& className) const
{
    auto it = m_classes.constFind(className.toLower());
    return it == m_classes.constEnd() ? nullptr : &*it;
}

const MethodHandler* Registry::findMethod(const QString& className, const QString& method) const
{
    const DataModuleDef* def = findClass(className);
    return def ? findIgnoringCase(def->methods, method) : nullptr;
}

// The callback gets the stored definitions themselves, so its changes last. It must not add
// classes or providers, as that would alter the containers being walked.
void Registry::forEachProvider(const std::function<void(const QString& className, ProviderDef&)>& change)
{
    for (DataModuleDef& c : m_classes) {
        for (ProviderDef& p : c.providers)
            change(c.className, p);
    }
}

const ProviderDef* Registry::findProvider(const QString& className, const QString& provider) const
{
    const DataModuleDef* def = findClass(className);
    if (!def)
        return nullptr;
    for (const ProviderDef& p : def->providers) {
        if (p.name.compare(provider, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

const ProviderDef* Registry::findModuleProvider(const QString& className, int module) const
{
    const DataModuleDef* def = findClass(className);
    if (!def)
        return nullptr;
    // When several providers of the class list the module, the one registered first wins.
    for (const ProviderDef& p : def->providers) {
        if (p.modules.contains(module))
            return &p;
    }
    return nullptr;
}

QPair<QString, const ProviderDef*> Registry::findModule(int module) const
{
    for (const DataModuleDef& def : m_classes) {
        for (const ProviderDef& p : def.providers) {
            if (p.modules.contains(module))
                return {def.className, &p};
        }
    }
    // An empty class name comes with the null pointer when no provider lists the module.
    return {QString(), nullptr};
}

void Registry::allowBeforeLogin(const QString& className, const QString& method)
{
    // Class and method are joined and lowered into one key, exactly as the lookup builds it; the
    // two must stay alike.
    m_beforeLogin.insert((className + u'.' + method).toLower());
}

bool Registry::allowedBeforeLogin(const QString& className, const QString& method) const
{
    return m_beforeLogin.contains((className + u'.' + method).toLower());
}

void Registry::allowWhilePasswordChangeDue(const QString& className, const QString& method)
{
    // Kept in a set of its own: permission before login does not imply permission here.
    m_passwordChangeDue.insert((className + u'.' + method).toLower());
}

bool Registry::allowedWhilePasswordChangeDue(const QString& className, const QString& method) const
{
    return m_passwordChangeDue.contains((className + u'.' + method).toLower());
}

QStringList Registry::classNames() const
{
    QStringList names;
    for (const DataModuleDef& def : m_classes)
        names << def.className;
    // Sorted so that the result does not depend on the map's order; the names are in their
    // registered spelling.
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace vemo::server
