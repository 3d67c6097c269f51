#include "StatementRights.h"

#include "DbErrors.h"
#include "Grants.h"
#include "Registry.h"
#include "ServerContext.h"
#include "SqlText.h"
#include "UserRights.h"

#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"

#include <QSet>

namespace vemo::server {

namespace {

void addModules(QList<int>& to, const QList<int>& modules)
{
    for (const int m : modules) {
        if (!to.contains(m))
            to.append(m);
    }
}

bool publicSchema(const QString& schema)
{
    return schema.isEmpty() || schema == QLatin1String("public");
}

QString keywordOf(sql::StatementKind k)
{
    switch (k) {
    case sql::StatementKind::Select:
        return QStringLiteral("SELECT");
    case sql::StatementKind::Insert:
        return QStringLiteral("INSERT");
    case sql::StatementKind::Update:
        return QStringLiteral("UPDATE");
    case sql::StatementKind::Delete:
        return QStringLiteral("DELETE");
    }
    return QString();
}

} // namespace

TableRights::TableRights(const Registry& registry)
{
    // The providers: the tables each reads and writes answer to its modules.
    for (const QString& className : registry.classNames()) {
        for (const ProviderDef& p : registry.findClass(className)->providers) {
            QList<int> modules = p.modules;
            addModules(modules, p.rightsModules);
            QList<int> leitores = modules;
            addModules(leitores, p.readModules);
            if (leitores.isEmpty())
                continue;
            QSet<QString> read;
            for (const QString& statement : {p.statement, p.selectFrom}) {
                if (statement.trimmed().isEmpty())
                    continue;
                for (const sql::TableReference& t : sql::analyse(sql::parseParameters(statement).text).tables) {
                    if (publicSchema(t.schema))
                        read.insert(t.name);
                }
            }
            if (!p.updateTable.isEmpty())
                read.insert(p.updateTable);
            for (const QString& table : read)
                addModules(line(table).readModules, leitores);
            if (p.updateTable.isEmpty() || modules.isEmpty())
                continue;
            // The modules its applies answer to (ProviderEngine's check).
            const TableRightsLine::Writers writers{p.modules.isEmpty() ? p.rightsModules : p.modules,
                                                   p.insertBySupervisorOnly};
            TableRightsLine& l = line(p.updateTable);
            bool known = false;
            for (const TableRightsLine::Writers& w : l.writers)
                known = known || (w.modules == writers.modules && w.supervisorInserts == writers.supervisorInserts);
            if (!known)
                l.writers.append(writers);
        }
    }
    // The list: tables no provider covers, catalogues, rule tables.
    for (const TableModules& m : tableModules()) {
        TableRightsLine& l = line(m.table);
        addModules(l.readModules, m.modules);
        if (l.writers.isEmpty() && !m.modules.isEmpty() && !(m.marks & TableReads))
            l.writers.append(TableRightsLine::Writers{m.modules, false});
        l.catalogue = l.catalogue || (m.marks & TableCatalogue);
        l.rules = l.rules || (m.marks & TableRules);
    }
}

TableRightsLine& TableRights::line(const QString& table)
{
    const QString key = table.toLower();
    TableRightsLine& l = m_lines[key];
    if (l.table.isEmpty()) {
        // Spelled as the list of grants spells it, when it has the table.
        l.table = table;
        for (const TableGrant& g : tableGrants()) {
            if (g.table.compare(table, Qt::CaseInsensitive) == 0)
                l.table = g.table;
        }
    }
    return l;
}

const TableRightsLine* TableRights::find(const QString& table) const
{
    const auto it = m_lines.constFind(table.toLower());
    return it == m_lines.constEnd() ? nullptr : &*it;
}

bool TableRights::readsOnlyCatalogues(const ProviderDef& p) const
{
    bool algum = false;
    for (const QString& statement : {p.statement, p.selectFrom}) {
        if (statement.trimmed().isEmpty())
            continue;
        const std::shared_ptr<const sql::Analysis> a = sql::analyseCached(sql::parseParameters(statement).text);
        for (const sql::TableReference& t : a->tables) {
            const TableRightsLine* l = publicSchema(t.schema) ? find(t.name) : nullptr;
            if (!l || !l->catalogue)
                return false;
            algum = true;
        }
    }
    return algum;
}

std::shared_ptr<const sql::Analysis> checkClientSql(Session& s, const QString& text, StatementAccess access)
{
    std::shared_ptr<const sql::Analysis> a = sql::analyseCached(text);
    // Worded as PostgreSQL's own syntax errors are (DbErrors.h), its message
    // after the markers for the log.
    if (!a->syntaxError.isEmpty())
        raiseDatabaseError(DbErrorInfo{QStringLiteral("42601"), a->syntaxError});
    if (!a->refusal.isEmpty()) {
        // Worded as the same refusal of a bound value is (PgQuery).
        if (text.contains(QChar(u'\0')))
            throw DatabaseError(a->refusal);
        raiseUserMessage(a->refusal);
    }
    if (access == StatementAccess::Read) {
        for (const sql::StatementKind k : a->kinds) {
            if (k != sql::StatementKind::Select)
                raiseUserMessage(QStringLiteral("Comando não permitido em uma consulta: %1").arg(keywordOf(k)));
        }
    }
    const Registry& registry = s.registry();
    if (!registry.userLoginRequired())
        return a;
    const TableRights* map = registry.tableRights();
    UserRights* rights = nullptr; // read only when a table needs it
    auto user = [&]() -> UserRights& {
        if (!rights)
            rights = &userRights(s);
        return *rights;
    };
    auto mayOnOne = [&](const QList<int>& modules, int op) {
        for (const int m : modules) {
            if (user().may(m, op))
                return true;
        }
        return false;
    };
    for (const sql::TableReference& t : a->tables) {
        const TableRightsLine* line = map && publicSchema(t.schema) ? map->find(t.name) : nullptr;
        if (!line)
            raiseUserMessage(QStringLiteral("Tabela não permitida: %1").arg(t.schema.isEmpty() ? t.name
                                                                                               : t.schema + u'.' + t.name));
        const unsigned writes = t.uses & (sql::UseInsert | sql::UseUpdate | sql::UseDelete);
        if (writes && line->rules)
            raiseUserMessage(QStringLiteral("A tabela %1 só é gravada pela tela do sistema que a mantém, que aplica as "
                                            "suas regras; um comando SQL não a altera.")
                                 .arg(line->table));
        // A refusal names the right of one of the table's modules, as the
        // rights editor shows it.
        if ((t.uses & sql::UseRead) && !line->catalogue && !user().supervisor()
            && !mayOnOne(line->readModules, opConsultar))
            raiseUserMessage(fMsgRecusaModulos(s, line->readModules, opConsultar));
        if (!writes || user().supervisor())
            continue;
        const struct {
            unsigned use;
            int op;
        } operations[] = {{sql::UseInsert, opIncluir}, {sql::UseUpdate, opAlterar}, {sql::UseDelete, opExcluir}};
        for (const auto& o : operations) {
            if (!(writes & o.use))
                continue;
            if (line->writers.isEmpty())
                raiseUserMessage(fMsgSemPermissao());
            for (const TableRightsLine::Writers& w : line->writers) {
                // Only a supervisor adds users and profiles.
                if (o.op == opIncluir && w.supervisorInserts)
                    raiseUserMessage(fMsgSomenteSupervisor());
                if (!mayOnOne(w.modules, o.op))
                    raiseUserMessage(fMsgRecusaModulos(s, w.modules, o.op));
            }
        }
    }
    return a;
}

} // namespace vemo::server
