#include "ProviderEngine.h"

#include "Database.h"
#include "DbErrors.h"
#include "PgQuery.h"
#include "Registry.h"
#include "ServerContext.h"
#include "SqlText.h"
#include "StatementRights.h"
#include "UserRights.h"

#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"

#include <libpq-fe.h>

#include <QSet>

namespace vemo::server {

// What the catalogue says of a provider's update table. A session reads it
// once per table and keeps it (Session::providerTables()): the schema changes
// only when the server starts, by its migrations.
struct ProviderTable {
    struct Column {
        int number = 0;      // attnum
        QString name;        // as the catalogue holds it (lower case for unquoted names)
        Oid type = 0;
        bool primaryKey = false;
        bool generated = false; // computed by the database (GENERATED ... STORED): never written
    };

    Oid oid = 0;
    QString sqlName;     // the table's name as it is written in SQL
    QList<Column> columns;

    const Column* column(const QString& name) const
    {
        for (const Column& c : columns) {
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                return &c;
        }
        return nullptr;
    }
    const Column* columnNumber(int number) const
    {
        for (const Column& c : columns) {
            if (c.number == number)
                return &c;
        }
        return nullptr;
    }
};

namespace {

using TableColumn = ProviderTable::Column;

std::shared_ptr<const ProviderTable> readTable(QSqlDatabase& db, const QString& table, const QString& provider)
{
    const PgResult r = pgExec(db, QStringLiteral(
        "SELECT c.oid, c.oid::regclass::text, a.attnum, a.attname, a.atttypid,"
        " COALESCE(a.attnum = ANY (i.indkey), false), a.attgenerated <> ''"
        " FROM pg_class c"
        " JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped"
        " LEFT JOIN pg_index i ON i.indrelid = c.oid AND i.indisprimary"
        " WHERE c.oid = to_regclass($1)"
        " ORDER BY a.attnum"), {table});
    if (r.rowCount() == 0)
        throw DatabaseError(QStringLiteral("A tabela %1 do provedor %2 não existe").arg(table, provider));
    auto meta = std::make_shared<ProviderTable>();
    meta->oid = Oid(r.value(0, 0).toLongLong());
    meta->sqlName = r.text(0, 1);
    for (int row = 0; row < r.rowCount(); ++row)
        meta->columns.append(TableColumn{r.value(row, 2).toInt(), r.text(row, 3), Oid(r.value(row, 4).toLongLong()),
                                         r.value(row, 5).toBool(), r.value(row, 6).toBool()});
    return meta;
}

// The provider's update table as the session knows it, read from the
// catalogue on the session's first use of it.
std::shared_ptr<const ProviderTable> loadTable(Session& s, QSqlDatabase& db, const ProviderDef& def)
{
    std::shared_ptr<const ProviderTable>& kept = s.providerTables()[def.updateTable];
    if (!kept)
        kept = readTable(db, def.updateTable, def.name);
    return kept;
}

// The key columns: the provider's own list, else the table's primary key.
QStringList keyNames(const ProviderDef& def, const ProviderTable& meta)
{
    if (!def.keyFields.isEmpty())
        return def.keyFields;
    QStringList keys;
    for (const TableColumn& c : meta.columns) {
        if (c.primaryKey)
            keys.append(c.name);
    }
    return keys;
}

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

QString textParam(const QList<remote::Value>& params, int i)
{
    if (i >= params.size() || params[i].isNull())
        return QString();
    return params[i].toText();
}

// --- Statements ------------------------------------------------------------

// A client's statement for a provider: one statement that only reads, which
// the logged user's rights let him run (StatementRights.h); :name parameters
// converted.
sql::ParsedStatement checkedClientStatement(Session& s, const QString& sRecusa, const QString& statement)
{
    sql::ParsedStatement parsed = sql::parseParameters(statement);
    const auto checked = checkClientSql(s, parsed.text, StatementAccess::Read);
    if (checked->statements.size() != 1)
        raiseUserMessage(sRecusa.arg(checked->statements.isEmpty() ? QStringLiteral("nenhum comando")
                                                                   : QStringLiteral("mais de um comando")));
    return parsed;
}

sql::ParsedStatement checkedClientStatement(Session& s, const ProviderDef& def, const QString& statement)
{
    return checkedClientStatement(s, QStringLiteral("Comando SQL recusado para o provedor %1: %2").arg(def.name, QStringLiteral("%1")),
                                  statement);
}

// The provider's statement with its parameters converted: the client's
// command text (checked), else what a SetSQL method or fSetPesquisa set for
// the session (a client's checked when it was set), else its own.
sql::ParsedStatement statementFor(Session& s, const QString& className, const ProviderDef& def,
                                  const QString& commandText)
{
    if (!commandText.trimmed().isEmpty()) {
        if (!def.allowCommandText)
            throw DatabaseError(QStringLiteral("O provedor %1 não aceita texto de comando").arg(def.name));
        return checkedClientStatement(s, def, commandText);
    }
    const QString set = s.providerStatements().value(providerStatementKey(className, def.name));
    if (!set.isEmpty())
        return sql::parseParameters(set);
    if (def.sessionStatement)
        return sql::parseParameters(def.sessionStatement(s));
    if (def.statement.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("O provedor %1 não tem comando SQL").arg(def.name));
    return sql::parseParameters(def.statement);
}

// A provider's rows serve only a user who may view one of its modules (when
// it names any and checks rights): its own statement with a parameter would
// otherwise hand any row of its table to anyone. The catalogue of a module
// the reference tables do not list (fModulosDoAbridor), when it reads only
// catalogues, serves every logged user, as a statement of his own would: its
// writes answer to the module of the window that opens it.
bool catalogoSemModulo(Session& s, const ProviderDef& def)
{
    if (def.modules.isEmpty() || !def.rightsModules.isEmpty())
        return false;
    for (const int m : def.modules) {
        if (fModulosDoAbridor(m).isEmpty())
            return false;
    }
    const TableRights* map = s.registry().tableRights();
    return map && map->readsOnlyCatalogues(def);
}

void checkViewRight(Session& s, const ProviderDef& def)
{
    if (!s.registry().userLoginRequired() || !def.checkRights || catalogoSemModulo(s, def))
        return;
    QList<int> modules = def.modules;
    for (const QList<int>* outros : {&def.rightsModules, &def.readModules}) {
        for (const int m : *outros) {
            if (!modules.contains(m))
                modules.append(m);
        }
    }
    if (!modules.isEmpty())
        checkModuleRights(s, modules, {opConsultar});
}

// Values for the statement's parameters: by name, else by position when the
// client's parameter there has no name of the statement.
QList<QVariant> bindValues(const QStringList& names, const Params& params)
{
    QList<QVariant> values;
    values.reserve(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const Param* p = params.FindParam(names[i]);
        if (!p && i < params.count()) {
            const Param& at = params[int(i)];
            if (at.name.isEmpty() || !names.contains(at.name, Qt::CaseInsensitive))
                p = &at;
        }
        values.append(p && !p->isNull() ? p->value : QVariant());
    }
    return values;
}

// --- Companies -----------------------------------------------------------------

qint64 companyValue(const QVariant& v)
{
    return isNull(v) ? 0 : v.toLongLong();
}

// The companies bound to the statement's parameters that name one.
void checkParamCompanies(Session& s, const ProviderDef& def, const QStringList& names, const QList<QVariant>& values)
{
    QList<qint64> companies;
    for (qsizetype i = 0; i < names.size() && i < values.size(); ++i) {
        if (def.companyFields.contains(names[i], Qt::CaseInsensitive))
            companies.append(companyValue(values[i]));
    }
    checkCompanyAccess(s, companies);
}

// The companies an apply's rows name, before anything is written: the new
// value of an inserted or changed company column, the old one the client
// read, and for a changed or deleted row the one stored (a row of another
// company is neither changed nor deleted, whatever the delta says of it);
// a company column that is a key is matched by its old value, which is
// then the stored one.
void checkDeltaCompanies(Session& s, const ProviderDef& def, const Delta& delta)
{
    if (def.companyFields.isEmpty() || def.updateTable.isEmpty() || !s.registry().userLoginRequired())
        return;
    QSqlDatabase& db = s.database(def.applyRole);
    const std::shared_ptr<const ProviderTable> table = loadTable(s, db, def);
    const QStringList keys = keyNames(def, *table);
    QStringList stored; // company columns read from the stored row
    QList<int> fields;  // the delta's field of each company column, -1: none
    for (const QString& name : def.companyFields) {
        const TableColumn* c = table->column(name);
        if (!c)
            continue;
        fields.append(delta.fieldIndex(c->name));
        if (!keys.contains(c->name, Qt::CaseInsensitive))
            stored.append(quoteIdentifier(c->name));
    }
    if (fields.isEmpty())
        return;
    // The key's fields, to find the stored row (none when the delta lacks
    // one: the write then finds no row to change either).
    QList<QPair<int, const TableColumn*>> keyFields;
    for (const QString& key : keys) {
        const int f = delta.fieldIndex(key);
        const TableColumn* c = table->column(key);
        if (f < 0 || !c) {
            keyFields.clear();
            break;
        }
        keyFields.append({f, c});
    }
    QList<qint64> companies;
    for (const DeltaRow& row : delta.rows) {
        if (row.state == RowState::Unmodified)
            continue;
        for (const int f : fields) {
            if (f < 0)
                continue;
            if (row.state == RowState::Inserted || row.changed(f))
                companies.append(companyValue(row.newValues.value(f)));
            if (row.state != RowState::Inserted)
                companies.append(companyValue(row.oldValues.value(f)));
        }
        if (row.state == RowState::Inserted || stored.isEmpty() || keyFields.isEmpty())
            continue;
        QStringList where;
        QList<QVariant> bound;
        for (const auto& [f, c] : keyFields) {
            const QVariant old = row.oldValues.value(f);
            if (isNull(old)) {
                where.append(quoteIdentifier(c->name) + QStringLiteral(" IS NULL"));
            } else {
                bound.append(old);
                where.append(quoteIdentifier(c->name) + QStringLiteral(" = $") + QString::number(bound.size()));
            }
        }
        const PgResult r = pgExec(db, QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                          .arg(stored.join(u','), table->sqlName, where.join(QStringLiteral(" AND "))),
                                  bound);
        for (int i = 0; i < r.rowCount(); ++i) {
            for (int c = 0; c < stored.size(); ++c)
                companies.append(r.isNull(i, c) ? 0 : r.value(i, c).toLongLong());
        }
    }
    checkCompanyAccess(s, companies);
}

// --- GetData / FetchParams ---------------------------------------------------

QByteArray getData(Session& s, const QString& className, const ProviderDef& def, const QString& commandText,
                   const Params& params)
{
    checkViewRight(s, def);
    const sql::ParsedStatement statement = statementFor(s, className, def, commandText);
    // The client's statements read only, and need no transaction.
    QSqlDatabase& db = s.connection(DbRole::Reader);
    const QList<QVariant> values = bindValues(statement.names, params);
    checkParamCompanies(s, def, statement.names, values);
    if (def.beforeRead)
        def.beforeRead(s, statement.names, values);
    if (def.updateTable.isEmpty()) {
        return pgAnswerPacket(s, db, statement.text, values, [&def](const pg_result*, int, FieldDef& f) {
            f.providerFlags = def.keyFields.contains(f.name, Qt::CaseInsensitive) ? quint8(pfInKey) : quint8(0);
        });
    }
    // The update table is read first, so that the rows go out as they come.
    const std::shared_ptr<const ProviderTable> table = loadTable(s, db, def);
    const ProviderTable& meta = *table;
    const QStringList keys = keyNames(def, meta);
    return pgAnswerPacket(s, db, statement.text, values, [&](const pg_result* res, int column, FieldDef& f) {
        // Written back only when it is a column of the update table, read from
        // that table under its own name, and not marked read-only.
        const TableColumn* origin = PQftable(res, column) == meta.oid ? meta.columnNumber(PQftablecol(res, column))
                                                                      : nullptr;
        const bool secret = def.secretFields.contains(f.name, Qt::CaseInsensitive) && meta.column(f.name);
        const bool updatable = secret
            || (origin && !origin->generated && origin->name.compare(f.name, Qt::CaseInsensitive) == 0
                && !def.readOnlyFields.contains(f.name, Qt::CaseInsensitive));
        quint8 flags = updatable ? quint8(pfInUpdate | pfInWhere) : quint8(0);
        if (keys.contains(f.name, Qt::CaseInsensitive))
            flags |= pfInKey;
        f.providerFlags = flags;
    });
}

Params fetchParams(Session& s, const QString& className, const ProviderDef& def, const QString& commandText)
{
    Params out;
    for (const QString& name : statementFor(s, className, def, commandText).names)
        out.add(name, FieldType::Unknown);
    return out;
}

// --- ApplyUpdates ------------------------------------------------------------

class Resolver {
public:
    Resolver(Session& s, const ProviderDef& def, const Delta& delta)
        : m_db(s.database(def.applyRole)), m_def(def), m_usuario(s.user().id)
    {
        if (def.updateTable.isEmpty())
            throw DatabaseError(QStringLiteral("O provedor %1 não grava alterações").arg(def.name));
        m_table = loadTable(s, m_db, def);
        for (const FieldDef& f : delta.fields) {
            m_spellings.append(f.name);
            const TableColumn* c = m_table->column(f.name);
            const bool writable = c && !c->generated && (f.providerFlags & pfInUpdate)
                && !def.readOnlyFields.contains(f.name, Qt::CaseInsensitive);
            m_columns.append(writable ? c : nullptr);
            m_secret.append(def.secretFields.contains(f.name, Qt::CaseInsensitive));
            m_types.append(f.type);
        }
        m_dtaCad = m_table->column(QStringLiteral("Dta_Cad"));
        m_horaCad = m_table->column(QStringLiteral("Hora_Cad"));
        m_idUsuCad = m_usuario != 0 ? m_table->column(QStringLiteral("ID_Usu_Cad")) : nullptr;
        for (const QString& key : keyNames(def, *m_table)) {
            const int field = delta.fieldIndex(key);
            const TableColumn* c = m_table->column(key);
            if (!c)
                throw DatabaseError(QStringLiteral("O campo chave %1 não é coluna da tabela %2").arg(key, def.updateTable));
            m_keys.append({field, c});
        }
        m_key.fill(false, m_columns.size());
        for (const Key& k : m_keys) {
            if (k.field >= 0 && k.field < m_key.size())
                m_key[k.field] = true;
        }
    }

    // sent: the row's new values as the client sent them, before the
    // provider's rules; an inserted row's newValues take what the database
    // filled in (defaults, the creation audit).
    void write(DeltaRow& row, const Row& sent)
    {
        switch (row.state) {
        case RowState::Inserted:
            insert(row);
            break;
        case RowState::Modified:
            update(row, sent);
            break;
        case RowState::Deleted:
            remove(row);
            break;
        case RowState::Unmodified:
            break;
        }
    }

    const QStringList& spellings() const { return m_spellings; }
    bool secret(int field) const { return field < m_secret.size() && m_secret[field]; }

private:
    struct Key {
        int field;                 // index into the delta's fields, -1 when the delta lacks it
        const TableColumn* column;
    };

    void insert(DeltaRow& row)
    {
        QStringList columns;
        QStringList values;
        QList<QVariant> bound;
        QList<int> filled; // fields whose column the database fills: read back
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            if (!m_columns[i])
                continue;
            const QVariant v = row.newValues.value(i);
            if (!m_secret[i]
                && (isNull(v) || m_columns[i] == m_idUsuCad || m_columns[i] == m_dtaCad || m_columns[i] == m_horaCad))
                filled.append(int(i));
            if (isNull(v) || m_columns[i] == m_idUsuCad)
                continue; // NULL leaves the column to its default
            columns.append(quoteIdentifier(m_columns[i]->name));
            bound.append(v);
            values.append(u'$' + QString::number(bound.size()));
        }
        // The creation date and time, when the row does not bring them.
        for (const TableColumn* audit : {m_dtaCad, m_horaCad}) {
            if (!audit || columns.contains(quoteIdentifier(audit->name)))
                continue;
            columns.append(quoteIdentifier(audit->name));
            values.append(currentValueFor(audit));
        }
        // Who created the row: the user logged in on the session, whatever
        // the row says.
        if (m_idUsuCad) {
            columns.append(quoteIdentifier(m_idUsuCad->name));
            bound.append(m_usuario);
            values.append(u'$' + QString::number(bound.size()));
        }
        QString sql = columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table->sqlName)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(m_table->sqlName, columns.join(u','), values.join(u','));
        // What the database filled in comes back to the client's row, whose
        // later edits are compared with it.
        const PgResult r = pgExec(m_db, sql + returning(filled), bound, m_spellings);
        readBack(row, r, filled);
    }

    // " RETURNING" and the columns of the fields, or nothing for none.
    QString returning(const QList<int>& fields) const
    {
        QStringList columns;
        for (const int i : fields)
            columns.append(quoteIdentifier(m_columns[i]->name));
        return columns.isEmpty() ? QString() : QStringLiteral(" RETURNING ") + columns.join(u',');
    }

    // What the statement returned for the fields (returning()) into the
    // row's new values, in the fields' types.
    void readBack(DeltaRow& row, const PgResult& r, const QList<int>& fields) const
    {
        if (fields.isEmpty() || r.rowCount() != 1)
            return;
        for (qsizetype c = 0; c < fields.size(); ++c) {
            const int i = fields[c];
            if (i >= row.newValues.size() || (r.isNull(0, int(c)) && isNull(row.newValues[i])))
                continue;
            row.newValues[i] = r.isNull(0, int(c)) ? QVariant() : coerceValue(r.value(0, int(c)), m_types[i]);
        }
    }

    void update(DeltaRow& row, const Row& sent)
    {
        // The key says which row this is (a user, a profile): a row changes
        // its values, never into another row.
        for (const Key& k : m_keys) {
            if (k.field >= 0 && m_columns[k.field] && row.changed(k.field))
                throw DatabaseError(QStringLiteral("O campo %1 identifica o registro e não pode ser alterado. "
                                                   "Exclua o registro e inclua-o com o novo valor.")
                                        .arg(m_spellings[k.field]));
        }
        QStringList sets;
        QList<QVariant> bound;
        QList<int> written; // fields whose stored value is read back
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            if (!m_columns[i] || !row.changed(int(i)))
                continue;
            bound.append(row.newValues.value(i));
            sets.append(quoteIdentifier(m_columns[i]->name) + QStringLiteral(" = $") + QString::number(bound.size()));
            if (!m_secret[i])
                written.append(int(i));
        }
        if (sets.isEmpty())
            return;
        QString where = keyCondition(row, bound);
        // Each column the user changed must still hold what he read: another
        // user's change of it in the meantime is never overwritten without a
        // word (0 rows: "alterado ou excluído por outro usuário"), while
        // changes of different columns of the row both stay. What the
        // provider's rules write on their own is not the user's edit, and a
        // secret column's stored value never reached him. A column that
        // already holds the value written (the same change made by another
        // road of the same save, or by another user) loses nothing.
        for (qsizetype i = 0; i < m_columns.size(); ++i) {
            if (!m_columns[i] || m_secret[i] || m_key[i] || !row.changed(int(i))
                || row.oldValues.value(i) == sent.value(i))
                continue;
            bound.append(row.oldValues.value(i));
            const QString lido = unchangedCondition(*m_columns[i], bound.size());
            bound.append(row.newValues.value(i));
            where += QStringLiteral(" AND (%1 OR %2)").arg(lido, unchangedCondition(*m_columns[i], bound.size()));
        }
        // What each written column stored (money rounded to its decimals, a
        // time to its seconds) comes back to the client's row, as an
        // insert's defaults do: its next change is compared with what is
        // stored, not with what was sent.
        const PgResult r = pgExec(
            m_db, QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(m_table->sqlName, sets.join(u','), where) + returning(written),
            bound, m_spellings);
        expectOneRow(r);
        readBack(row, r, written);
    }

    void remove(const DeltaRow& row)
    {
        QList<QVariant> bound;
        const QString where = keyCondition(row, bound);
        expectOneRow(pgExec(m_db, QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_table->sqlName, where), bound,
                            m_spellings));
    }

    QString keyCondition(const DeltaRow& row, QList<QVariant>& bound) const
    {
        if (m_keys.isEmpty())
            throw DatabaseError(QStringLiteral("A tabela %1 não tem chave para localizar o registro").arg(m_def.updateTable));
        QStringList parts;
        for (const Key& k : m_keys) {
            if (k.field < 0)
                throw DatabaseError(QStringLiteral("O campo chave %1 não veio nas alterações").arg(k.column->name));
            const QVariant old = row.oldValues.value(k.field);
            if (isNull(old)) {
                parts.append(quoteIdentifier(k.column->name) + QStringLiteral(" IS NULL"));
            } else {
                bound.append(old);
                parts.append(quoteIdentifier(k.column->name) + QStringLiteral(" = $") + QString::number(bound.size()));
            }
        }
        return parts.join(QStringLiteral(" AND "));
    }

    // The column still holds the value the client read, as the client holds
    // it: a number to four decimals, a date-time to the millisecond, a type
    // of its own in its text form (packets carry those as text, and some,
    // like json, have no equality).
    static QString unchangedCondition(const TableColumn& c, qsizetype param)
    {
        const QString column = quoteIdentifier(c.name);
        const QString value = u'$' + QString::number(param);
        switch (c.type) {
        case 16:   // bool
        case 17:   // bytea
        case 18:   // char
        case 19:   // name
        case 20:   // int8
        case 21:   // int2
        case 23:   // int4
        case 25:   // text
        case 26:   // oid
        case 700:  // float4
        case 701:  // float8
        case 1042: // bpchar
        case 1043: // varchar
        case 1082: // date
            return column + QStringLiteral(" IS NOT DISTINCT FROM ") + value;
        case 1700: // numeric
            return QStringLiteral("round(%1, 4) IS NOT DISTINCT FROM %2").arg(column, value);
        case 1114: // timestamp
        case 1184: // timestamptz
            return QStringLiteral("date_trunc('milliseconds', %1) IS NOT DISTINCT FROM %2").arg(column, value);
        case 1083: // time
            return QStringLiteral("date_trunc('milliseconds', %1::interval)::time IS NOT DISTINCT FROM %2").arg(column, value);
        default:
            return QStringLiteral("CAST(%1 AS text) IS NOT DISTINCT FROM CAST(%2 AS text)").arg(column, value);
        }
    }

    static void expectOneRow(const PgResult& r)
    {
        if (r.affectedRows() == 0)
            raiseUserMessage(fMsgRegistroAlterado());
    }

    // The server's current date or time for an audit column of that type
    // (whole seconds: the time may be part of a key the client sends back).
    static QString currentValueFor(const TableColumn* c)
    {
        switch (c->type) {
        case 1082: // date
            return QStringLiteral("CURRENT_DATE");
        case 1083: // time
            return QStringLiteral("LOCALTIME(0)");
        default:
            return QStringLiteral("LOCALTIMESTAMP(0)");
        }
    }

    QSqlDatabase& m_db;
    const ProviderDef& m_def;
    const int m_usuario;
    std::shared_ptr<const ProviderTable> m_table;
    QList<const TableColumn*> m_columns; // by delta field: the column written, or null
    QList<bool> m_secret;                // by delta field: a secret column
    QList<FieldType> m_types;            // by delta field: its type
    QList<bool> m_key;                   // by delta field: a key column
    QList<Key> m_keys;
    QStringList m_spellings;
    const TableColumn* m_dtaCad = nullptr;
    const TableColumn* m_horaCad = nullptr;
    const TableColumn* m_idUsuCad = nullptr;
};

// A delta names each field once (without regard to case, as the columns are
// matched): a rule judging a field by its first spelling while a second one
// is written would judge nothing. Refused before anything is written.
void checkDeltaFields(const ProviderDef& def, const Delta& delta)
{
    QSet<QString> seen;
    for (const FieldDef& f : delta.fields) {
        if (seen.contains(f.name.toLower()))
            throw DatabaseError(QStringLiteral("As alterações enviadas ao provedor %1 repetem o campo %2; "
                                               "nada foi gravado.")
                                    .arg(def.name, f.name));
        seen.insert(f.name.toLower());
    }
}

// The rights an apply needs, checked before anything is written: for each
// operation the delta holds, the logged user's right to it on one of the
// provider's modules, as the program's rights check judges it (level 2);
// inserts of a supervisor-only provider by a supervisor. The owner data
// runs after the rows under the same right: with no row, the edit right (or
// the provider's applyOperation); on a provider that checks its rows as it
// writes them (a refused row does not stop the apply), that right always.
// A refusal ends the apply with the program's refusal text.
void checkApplyRights(Session& s, const ProviderDef& def, const Delta& delta, const QVariant& ownerData)
{
    const QList<int>& daRegra = def.modules.isEmpty() ? def.rightsModules : def.modules;
    const bool comDadosDoDono = !ownerData.isNull() && !ownerData.toString().isEmpty();
    if (!s.registry().userLoginRequired()
        || ((daRegra.isEmpty() || (!def.checkRights && !comDadosDoDono)) && !def.insertBySupervisorOnly))
        return;
    QSet<int> operacoes;
    for (const DeltaRow& row : delta.rows) {
        if (row.state == RowState::Inserted)
            operacoes.insert(opIncluir);
        else if (row.state == RowState::Modified)
            operacoes.insert(opAlterar);
        else if (row.state == RowState::Deleted)
            operacoes.insert(opExcluir);
    }
    if ((operacoes.isEmpty() && !comDadosDoDono) || userRights(s).supervisor())
        return;
    if (def.applyOperation != 0 && !operacoes.isEmpty())
        operacoes = {def.applyOperation};
    if (def.insertBySupervisorOnly && operacoes.contains(opIncluir))
        raiseUserMessage(fMsgSomenteSupervisor());
    if (comDadosDoDono && (operacoes.isEmpty() || !def.checkRights))
        operacoes = {def.applyOperation != 0 ? def.applyOperation : opAlterar};
    else if (!def.checkRights)
        return;
    if (daRegra.isEmpty())
        return;
    checkModuleRights(s, daRegra, operacoes);
}

} // namespace

namespace {

void savepoint(QSqlDatabase& db, const char* command)
{
    pgExec(db, QString::fromLatin1(command));
}

// maxErrors 0: the first error rolls the whole apply back; n > 0: more than n
// errors do; -1 (any negative): every row that can be written is.
ApplyResult applyUpdates(Session& s, const ProviderDef& def, Delta delta, int maxErrors, const QVariant& ownerData)
{
    checkDeltaFields(def, delta);
    checkApplyRights(s, def, delta, ownerData);
    checkDeltaCompanies(s, def, delta);
    QSqlDatabase& db = s.database(def.applyRole);
    Resolver resolver(s, def, delta);
    ApplyResult result;
    const bool rowSavepoints = maxErrors != 0;
    savepoint(db, "SAVEPOINT vemo_apply");
    // What a row queued for after the commit goes with the row when it is
    // rolled back.
    const qsizetype marcaApply = s.afterCommitMark();
    for (qsizetype i = 0; i < delta.rows.size(); ++i) {
        DeltaRow& row = delta.rows[i];
        if (row.state == RowState::Unmodified)
            continue;
        if (rowSavepoints)
            savepoint(db, "SAVEPOINT vemo_apply_row");
        const qsizetype marcaLinha = s.afterCommitMark();
        QString error;
        const Row enviados = row.newValues;
        try {
            if (def.beforeUpdateRow)
                def.beforeUpdateRow(s, ownerData, delta, row);
            resolver.write(row, enviados);
        } catch (const Exception& e) {
            error = e.message();
        } catch (const std::exception& e) {
            error = QString::fromUtf8(e.what());
        }
        if (error.isEmpty()) {
            if (rowSavepoints)
                savepoint(db, "RELEASE SAVEPOINT vemo_apply_row");
            // What was stored in place of what the client sent (the rules'
            // values, the database's defaults) goes back to its row: its next
            // save is compared with what is stored. A secret column's value
            // stays here.
            if (row.state != RowState::Deleted && row.newValues != enviados) {
                Row stored;
                for (qsizetype f = 0; f < delta.fields.size(); ++f) {
                    if (!resolver.secret(int(f)))
                        stored << row.newValues.value(f);
                }
                result.storedRows << int(i);
                result.stored.rows << DeltaRow{row.state, {}, stored};
            }
            continue;
        }
        result.errors.append(ReconcileError{int(i), error, 1});
        s.dropAfterCommit(marcaLinha);
        if (maxErrors >= 0 && result.errorCount() > maxErrors) {
            s.dropAfterCommit(marcaApply);
            savepoint(db, "ROLLBACK TO SAVEPOINT vemo_apply");
            savepoint(db, "RELEASE SAVEPOINT vemo_apply");
            result.committed = false;
            result.storedRows.clear();
            result.stored = Delta();
            return result;
        }
        savepoint(db, "ROLLBACK TO SAVEPOINT vemo_apply_row");
        savepoint(db, "RELEASE SAVEPOINT vemo_apply_row");
        // Not written: what runs after the apply must not take it for a written row.
        row.state = RowState::Unmodified;
    }
    if (def.afterApply)
        def.afterApply(s, ownerData, delta);
    savepoint(db, "RELEASE SAVEPOINT vemo_apply");
    if (!result.storedRows.isEmpty()) {
        for (qsizetype f = 0; f < delta.fields.size(); ++f) {
            if (!resolver.secret(int(f)))
                result.stored.fields << delta.fields[f];
        }
    }
    return result;
}

const ProviderDef& findProvider(Session& s, const QString& className, const QString& provider);

// The deltas of several providers of one class as one unit of work: each is
// applied with no error allowed; the first that fails rolls every one back.
QList<remote::Value> applyTogether(Session& s, const QString& className, const QList<remote::Value>& params)
{
    if (params.size() < 3 || params.size() % 2 == 0)
        throw DatabaseError(QStringLiteral("ApplyUpdatesTogether sem alterações"));
    const QVariant ownerData = params[0].isNull() ? QVariant() : QVariant(params[0].toText());
    // Every part's rights are checked before any part is written; all parts
    // write through one role's connection, so that they are one unit of work.
    const DbRole role = findProvider(s, className, params[1].toText()).applyRole;
    for (qsizetype i = 1; i + 1 < params.size(); i += 2) {
        const ProviderDef& def = findProvider(s, className, params[i].toText());
        if (def.applyRole != role)
            throw DatabaseError(QStringLiteral("O provedor %1 não grava junto com %2").arg(def.name, params[1].toText()));
        const Delta delta = params[i + 1].toDelta();
        checkDeltaFields(def, delta);
        checkApplyRights(s, def, delta, ownerData);
        checkDeltaCompanies(s, def, delta);
    }
    QSqlDatabase& db = s.database(role);
    QList<ApplyResult> results;
    bool failed = false;
    savepoint(db, "SAVEPOINT vemo_together");
    const qsizetype marca = s.afterCommitMark();
    for (qsizetype i = 1; i + 1 < params.size(); i += 2) {
        const ProviderDef& def = findProvider(s, className, params[i].toText());
        results << applyUpdates(s, def, params[i + 1].toDelta(), 0, ownerData);
        if (!results.last().committed) {
            failed = true;
            break;
        }
    }
    if (failed) {
        s.dropAfterCommit(marca);
        savepoint(db, "ROLLBACK TO SAVEPOINT vemo_together");
        // The parts after the failing one were not tried; none was kept.
        while (results.size() < (params.size() - 1) / 2)
            results << ApplyResult{};
        for (ApplyResult& r : results) {
            r.committed = false;
            r.storedRows.clear();
            r.stored = Delta();
        }
    }
    savepoint(db, "RELEASE SAVEPOINT vemo_together");
    QList<remote::Value> out;
    for (const ApplyResult& r : results)
        out << remote::Value::bytes(remote::encodeApplyResult(r));
    return out;
}

const ProviderDef& findProvider(Session& s, const QString& className, const QString& provider)
{
    const ProviderDef* def = s.registry().findProvider(className, provider);
    if (!def)
        throw DatabaseError(fMsgProvedorNaoExportado(provider));
    return *def;
}

} // namespace

QString providerStatementKey(const QString& className, const QString& provider)
{
    return (className + u'.' + provider).toLower();
}

void setProviderStatement(Session& s, const QString& className, const QString& provider, const QString& statement,
                          StatementOrigin origin)
{
    const ProviderDef& def = findProvider(s, className, provider);
    if (origin == StatementOrigin::Client)
        checkedClientStatement(s, def, statement);
    s.providerStatements().insert(providerStatementKey(className, def.name), statement);
}

QList<remote::Value> serveProvider(Session& s, const QString& className, const QString& operation,
                                   const QList<remote::Value>& params)
{
    const qsizetype dot = operation.lastIndexOf(u'.');
    const QString provider = dot < 0 ? operation : operation.left(dot);
    const QString op = dot < 0 ? QString() : operation.mid(dot + 1);
    const ProviderDef& def = findProvider(s, className, provider);

    if (op.compare(QLatin1String("GetData"), Qt::CaseInsensitive) == 0) {
        const Params bound = params.size() > 1 && !params[1].isNull() ? params[1].toParams() : Params();
        return {remote::Value::packet(getData(s, className, def, textParam(params, 0), bound))};
    }
    if (op.compare(QLatin1String("FetchParams"), Qt::CaseInsensitive) == 0)
        return {remote::Value::params(fetchParams(s, className, def, textParam(params, 0)))};
    if (op.compare(QLatin1String("ApplyUpdates"), Qt::CaseInsensitive) == 0) {
        if (params.isEmpty())
            throw DatabaseError(QStringLiteral("ApplyUpdates sem alterações"));
        const int maxErrors = params.size() > 1 && !params[1].isNull() ? int(params[1].toInt()) : 0;
        const QVariant ownerData = params.size() > 2 && !params[2].isNull() ? QVariant(params[2].toText()) : QVariant();
        const ApplyResult result = applyUpdates(s, def, params[0].toDelta(), maxErrors, ownerData);
        return {remote::Value::bytes(remote::encodeApplyResult(result))};
    }
    if (op.compare(QLatin1String("ApplyUpdatesTogether"), Qt::CaseInsensitive) == 0)
        return applyTogether(s, className, params);
    throw DatabaseError(QStringLiteral("Operação desconhecida do provedor %1: %2").arg(provider, op));
}

QByteArray clientReadPacket(Session& s, const QString& statement, const Params& params)
{
    const sql::ParsedStatement parsed =
        checkedClientStatement(s, QStringLiteral("Comando SQL recusado: %1"), statement);
    return pgAnswerPacket(s, s.connection(DbRole::Reader), parsed.text, bindValues(parsed.names, params));
}

} // namespace vemo::server
