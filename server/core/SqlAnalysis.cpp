#include "SqlAnalysis.h"

#include <pg_query.h>
#include <pg_query/pg_query.pb-c.h>

#include <QHash>
#include <QSet>

#include <atomic>
#include <charconv>
#include <cstring>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace vemo::server::sql {

bool Analysis::onlyReads() const
{
    for (const StatementKind k : kinds) {
        if (k != StatementKind::Select)
            return false;
    }
    return true;
}

namespace {

// --- Functions a client's statement may call ----------------------------------------------

// PostgreSQL's own, written without a schema or in pg_catalog. SQL's special
// forms arrive as calls of pg_catalog functions: EXTRACT (extract), TRIM
// (btrim, ltrim, rtrim), SUBSTRING, POSITION, OVERLAY, AT TIME ZONE
// (timezone), SIMILAR TO (similar_to_escape), OVERLAPS.
const QSet<QString>& builtinFunctions()
{
    static const QSet<QString> names = {
        // Aggregates and window functions.
        QStringLiteral("count"), QStringLiteral("sum"), QStringLiteral("avg"), QStringLiteral("min"),
        QStringLiteral("max"), QStringLiteral("string_agg"), QStringLiteral("array_agg"), QStringLiteral("bool_and"),
        QStringLiteral("bool_or"), QStringLiteral("every"), QStringLiteral("row_number"), QStringLiteral("rank"),
        QStringLiteral("dense_rank"), QStringLiteral("lag"), QStringLiteral("lead"), QStringLiteral("first_value"),
        QStringLiteral("last_value"), QStringLiteral("ntile"),
        // Text.
        QStringLiteral("lower"), QStringLiteral("upper"), QStringLiteral("initcap"), QStringLiteral("btrim"),
        QStringLiteral("ltrim"), QStringLiteral("rtrim"), QStringLiteral("lpad"), QStringLiteral("rpad"),
        QStringLiteral("replace"), QStringLiteral("translate"), QStringLiteral("substring"), QStringLiteral("substr"),
        QStringLiteral("position"), QStringLiteral("strpos"), QStringLiteral("overlay"), QStringLiteral("length"),
        QStringLiteral("char_length"), QStringLiteral("character_length"), QStringLiteral("octet_length"),
        QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("concat"), QStringLiteral("concat_ws"),
        QStringLiteral("repeat"), QStringLiteral("reverse"), QStringLiteral("split_part"), QStringLiteral("format"),
        QStringLiteral("chr"), QStringLiteral("ascii"), QStringLiteral("regexp_replace"),
        QStringLiteral("similar_to_escape"), QStringLiteral("to_char"), QStringLiteral("to_number"),
        QStringLiteral("to_date"), QStringLiteral("to_timestamp"), QStringLiteral("encode"), QStringLiteral("decode"),
        QStringLiteral("string_to_array"), QStringLiteral("array_to_string"), QStringLiteral("unnest"),
        // Numbers.
        QStringLiteral("abs"), QStringLiteral("round"), QStringLiteral("trunc"), QStringLiteral("ceil"),
        QStringLiteral("ceiling"), QStringLiteral("floor"), QStringLiteral("mod"), QStringLiteral("div"),
        QStringLiteral("power"), QStringLiteral("sqrt"), QStringLiteral("sign"), QStringLiteral("generate_series"),
        // Dates and times.
        QStringLiteral("now"), QStringLiteral("date"), QStringLiteral("date_part"), QStringLiteral("extract"),
        QStringLiteral("date_trunc"), QStringLiteral("age"), QStringLiteral("make_date"), QStringLiteral("make_time"),
        QStringLiteral("make_timestamp"), QStringLiteral("make_interval"), QStringLiteral("justify_days"),
        QStringLiteral("justify_hours"), QStringLiteral("justify_interval"), QStringLiteral("timezone"),
        QStringLiteral("overlaps"), QStringLiteral("isfinite"),
    };
    return names;
}

// The system's own, in the public schema (migrations) and the extension's.
const QSet<QString>& ownFunctions()
{
    static const QSet<QString> names = {QStringLiteral("vemo_chave_texto"), QStringLiteral("vemo_unaccent"),
                                        QStringLiteral("unaccent")};
    return names;
}

// Operators a client's statement may use, written without a schema or as
// OPERATOR(pg_catalog.op): comparison, arithmetic (and the signs), text
// concatenation, the LIKE and ILIKE families (~~, ~~*), SIMILAR TO and the
// regular expressions (~, ~*, !~, !~*). IN, ANY, ALL, IS DISTINCT FROM and
// NULLIF are read with the comparison they name; BETWEEN with <= and >=.
const QSet<QString>& allowedOperators()
{
    static const QSet<QString> names = {
        QStringLiteral("="),   QStringLiteral("<>"),   QStringLiteral("!="),  QStringLiteral("<"),
        QStringLiteral(">"),   QStringLiteral("<="),   QStringLiteral(">="),  QStringLiteral("+"),
        QStringLiteral("-"),   QStringLiteral("*"),    QStringLiteral("/"),   QStringLiteral("%"),
        QStringLiteral("^"),   QStringLiteral("||"),   QStringLiteral("~~"),  QStringLiteral("!~~"),
        QStringLiteral("~~*"), QStringLiteral("!~~*"), QStringLiteral("~"),   QStringLiteral("~*"),
        QStringLiteral("!~"),  QStringLiteral("!~*"),
    };
    return names;
}

// Types a value may be cast to (a literal's type included: DATE '...'), by
// the name PostgreSQL's parser gives them (INTEGER is pg_catalog.int4,
// DOUBLE PRECISION pg_catalog.float8, CHAR(n) pg_catalog.bpchar), and arrays
// of them. Plain values only: no reg* type (its input looks names up in the
// catalogues), no xml, text search, large object or system type.
const QSet<QString>& allowedTypes()
{
    static const QSet<QString> names = {
        QStringLiteral("int2"),      QStringLiteral("int4"),        QStringLiteral("int8"),
        QStringLiteral("numeric"),   QStringLiteral("float4"),      QStringLiteral("float8"),
        QStringLiteral("text"),      QStringLiteral("varchar"),     QStringLiteral("bpchar"),
        QStringLiteral("date"),      QStringLiteral("time"),        QStringLiteral("timetz"),
        QStringLiteral("timestamp"), QStringLiteral("timestamptz"), QStringLiteral("interval"),
        QStringLiteral("bool"),      QStringLiteral("bytea"),       QStringLiteral("money"),
    };
    return names;
}

// The kinds of node a client's statement may hold: the four statements and
// the parts of a query (tables, joins, sub-queries, WITH queries, functions
// in FROM), the expressions of plain SQL, and the pieces they are made of
// (names, literals, lists). Any other kind is refused: XMLTABLE and the XML
// expressions, TABLESAMPLE, WHERE CURRENT OF, a column definition list, and
// every kind only other statements hold. Functions, operators, types, field
// selections and names qualified by a function in FROM are checked further
// where the walk meets them.
bool acceptedNode(const ProtobufCMessageDescriptor* d)
{
    static const QSet<const ProtobufCMessageDescriptor*> kinds = {
        // Statements and the parts of a query.
        &pg_query__select_stmt__descriptor, &pg_query__insert_stmt__descriptor, &pg_query__update_stmt__descriptor,
        &pg_query__delete_stmt__descriptor, &pg_query__range_var__descriptor, &pg_query__range_subselect__descriptor,
        &pg_query__range_function__descriptor, &pg_query__join_expr__descriptor, &pg_query__alias__descriptor,
        &pg_query__res_target__descriptor, &pg_query__sort_by__descriptor, &pg_query__window_def__descriptor,
        &pg_query__grouping_set__descriptor, &pg_query__with_clause__descriptor,
        &pg_query__common_table_expr__descriptor, &pg_query__ctesearch_clause__descriptor,
        &pg_query__ctecycle_clause__descriptor, &pg_query__on_conflict_clause__descriptor,
        &pg_query__infer_clause__descriptor, &pg_query__index_elem__descriptor,
        &pg_query__multi_assign_ref__descriptor, &pg_query__set_to_default__descriptor,
        // Expressions.
        &pg_query__column_ref__descriptor, &pg_query__a__star__descriptor, &pg_query__a__const__descriptor,
        &pg_query__param_ref__descriptor, &pg_query__a__expr__descriptor, &pg_query__bool_expr__descriptor,
        &pg_query__func_call__descriptor, &pg_query__named_arg_expr__descriptor,
        &pg_query__grouping_func__descriptor, &pg_query__type_cast__descriptor, &pg_query__type_name__descriptor,
        &pg_query__collate_clause__descriptor, &pg_query__sub_link__descriptor, &pg_query__case_expr__descriptor,
        &pg_query__case_when__descriptor, &pg_query__coalesce_expr__descriptor, &pg_query__min_max_expr__descriptor,
        &pg_query__null_test__descriptor, &pg_query__boolean_test__descriptor, &pg_query__sqlvalue_function__descriptor,
        &pg_query__row_expr__descriptor, &pg_query__a__array_expr__descriptor, &pg_query__a__indices__descriptor,
        &pg_query__a__indirection__descriptor,
        // Names, literals and lists.
        &pg_query__string__descriptor, &pg_query__integer__descriptor, &pg_query__float__descriptor,
        &pg_query__boolean__descriptor, &pg_query__bit_string__descriptor, &pg_query__list__descriptor,
    };
    return kinds.contains(d);
}

// --- The walk -------------------------------------------------------------------------------

// Raised inside the walk to stop at the first refusal.
struct Refused {
    QString message;
};

[[noreturn]] void refuse(const QString& message)
{
    throw Refused{message};
}

QString commandRefusal(const QString& what)
{
    return QStringLiteral("Comando não permitido: %1").arg(what);
}

bool is(const ProtobufCMessage* m, const ProtobufCMessageDescriptor& d)
{
    return m && m->descriptor == &d;
}

const ProtobufCMessage* nodeMessage(const PgQuery__Node* node)
{
    if (!node || node->node_case == PG_QUERY__NODE__NODE__NOT_SET)
        return nullptr;
    // Every member of the Node's oneof is a message pointer at the same place.
    return reinterpret_cast<const ProtobufCMessage*>(node->alias);
}

QString text(const char* s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// The first words of a statement, for a refusal: past blanks and comments,
// the first keyword in upper case (and the object kind after CREATE, ALTER and
// DROP).
QString leadingKeyword(const QString& statement)
{
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = statement.size();
    while (i < n && words.size() < 4) {
        const QChar c = statement[i];
        if (c.isSpace() || c == u'(') {
            ++i;
        } else if (c == u'-' && i + 1 < n && statement[i + 1] == u'-') {
            while (i < n && statement[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && statement[i + 1] == u'*') {
            int depth = 0;
            while (i < n) {
                if (statement[i] == u'/' && i + 1 < n && statement[i + 1] == u'*') {
                    ++depth;
                    i += 2;
                } else if (statement[i] == u'*' && i + 1 < n && statement[i + 1] == u'/') {
                    i += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++i;
                }
            }
        } else if (c.isLetter() || c == u'_') {
            const qsizetype start = i;
            while (i < n && (statement[i].isLetterOrNumber() || statement[i] == u'_'))
                ++i;
            words << statement.mid(start, i - start).toUpper();
        } else {
            break;
        }
    }
    if (words.isEmpty())
        return QStringLiteral("?");
    const QString first = words.first();
    if (first != QLatin1String("CREATE") && first != QLatin1String("ALTER") && first != QLatin1String("DROP"))
        return first;
    // CREATE OR REPLACE FUNCTION: the object kind comes after the two words.
    const qsizetype kind = words.value(1) == QLatin1String("OR") ? 3 : 1;
    return words.size() > kind ? first + u' ' + words[kind] : first;
}

class Walker {
public:
    explicit Walker(Analysis& out) : m_out(out) {}

    void statement(const PgQuery__Node* node, const QString& statementText)
    {
        const ProtobufCMessage* m = nodeMessage(node);
        if (is(m, pg_query__select_stmt__descriptor))
            m_out.kinds << StatementKind::Select;
        else if (is(m, pg_query__insert_stmt__descriptor))
            m_out.kinds << StatementKind::Insert;
        else if (is(m, pg_query__update_stmt__descriptor))
            m_out.kinds << StatementKind::Update;
        else if (is(m, pg_query__delete_stmt__descriptor))
            m_out.kinds << StatementKind::Delete;
        else if (is(m, pg_query__merge_stmt__descriptor))
            refuse(commandRefusal(QStringLiteral("MERGE")));
        else
            refuse(commandRefusal(leadingKeyword(statementText)));
        m_functionRanges.clear();
        m_qualifiedNames.clear();
        walk(m, 0);
        rowNotations();
    }

private:
    void walk(const ProtobufCMessage* m, int depth)
    {
        if (!m)
            return;
        // PostgreSQL's parser already bounds the nesting it takes; this bound
        // only keeps the walk's own stack safe.
        if (depth > 2000)
            refuse(QStringLiteral("Comando SQL recusado: expressão aninhada demais."));
        const ProtobufCMessageDescriptor* d = m->descriptor;
        if (d == &pg_query__node__descriptor) {
            walk(nodeMessage(reinterpret_cast<const PgQuery__Node*>(m)), depth + 1);
            return;
        }
        if (!acceptedNode(d))
            refuse(QStringLiteral("Construção SQL não permitida: %1").arg(QLatin1String(d->short_name)));
        if (d == &pg_query__range_var__descriptor) {
            relation(reinterpret_cast<const PgQuery__RangeVar*>(m), UseRead, true);
        } else if (d == &pg_query__func_call__descriptor) {
            function(reinterpret_cast<const PgQuery__FuncCall*>(m));
            fields(m, depth, {});
        } else if (d == &pg_query__select_stmt__descriptor) {
            select(reinterpret_cast<const PgQuery__SelectStmt*>(m), depth);
        } else if (d == &pg_query__insert_stmt__descriptor) {
            const auto* s = reinterpret_cast<const PgQuery__InsertStmt*>(m);
            const bool upsert = s->on_conflict_clause
                && s->on_conflict_clause->action == PG_QUERY__ON_CONFLICT_ACTION__ONCONFLICT_UPDATE;
            modify(m, s->with_clause, s->relation, upsert ? UseInsert | UseUpdate : UseInsert, depth);
        } else if (d == &pg_query__update_stmt__descriptor) {
            const auto* s = reinterpret_cast<const PgQuery__UpdateStmt*>(m);
            modify(m, s->with_clause, s->relation, UseUpdate, depth);
        } else if (d == &pg_query__delete_stmt__descriptor) {
            const auto* s = reinterpret_cast<const PgQuery__DeleteStmt*>(m);
            modify(m, s->with_clause, s->relation, UseDelete, depth);
        } else if (d == &pg_query__a__expr__descriptor) {
            const auto* e = reinterpret_cast<const PgQuery__AExpr*>(m);
            // BETWEEN's name is the keyword; it compares with <= and >=.
            if (e->kind != PG_QUERY__A__EXPR__KIND__AEXPR_BETWEEN
                && e->kind != PG_QUERY__A__EXPR__KIND__AEXPR_NOT_BETWEEN
                && e->kind != PG_QUERY__A__EXPR__KIND__AEXPR_BETWEEN_SYM
                && e->kind != PG_QUERY__A__EXPR__KIND__AEXPR_NOT_BETWEEN_SYM)
                operation(e->name, e->n_name);
            fields(m, depth, {});
        } else if (d == &pg_query__sub_link__descriptor) {
            const auto* l = reinterpret_cast<const PgQuery__SubLink*>(m);
            operation(l->oper_name, l->n_oper_name); // x = ANY (SELECT ...)
            fields(m, depth, {});
        } else if (d == &pg_query__sort_by__descriptor) {
            const auto* b = reinterpret_cast<const PgQuery__SortBy*>(m);
            operation(b->use_op, b->n_use_op); // ORDER BY x USING <
            fields(m, depth, {});
        } else if (d == &pg_query__type_name__descriptor) {
            type(reinterpret_cast<const PgQuery__TypeName*>(m));
            fields(m, depth, {});
        } else if (d == &pg_query__a__indirection__descriptor) {
            fieldSelection(reinterpret_cast<const PgQuery__AIndirection*>(m));
            fields(m, depth, {});
        } else if (d == &pg_query__column_ref__descriptor) {
            const auto* c = reinterpret_cast<const PgQuery__ColumnRef*>(m);
            const QStringList names = strings(c->fields, c->n_fields);
            if (c->n_fields >= 2 && names.size() == int(c->n_fields))
                m_qualifiedNames.append({names[names.size() - 2], names.last()});
            fields(m, depth, {});
        } else if (d == &pg_query__range_function__descriptor) {
            functionRange(reinterpret_cast<const PgQuery__RangeFunction*>(m));
            fields(m, depth, {});
        } else {
            fields(m, depth, {});
        }
    }

    // Every message member of m, but the fields named in skip.
    void fields(const ProtobufCMessage* m, int depth, std::initializer_list<const char*> skip)
    {
        const ProtobufCMessageDescriptor* d = m->descriptor;
        const char* base = reinterpret_cast<const char*>(m);
        for (unsigned i = 0; i < d->n_fields; ++i) {
            const ProtobufCFieldDescriptor& f = d->fields[i];
            if (f.type != PROTOBUF_C_TYPE_MESSAGE)
                continue;
            bool skipped = false;
            for (const char* name : skip)
                skipped = skipped || qstrcmp(f.name, name) == 0;
            if (skipped)
                continue;
            if (f.label == PROTOBUF_C_LABEL_REPEATED) {
                const size_t count = *reinterpret_cast<const size_t*>(base + f.quantifier_offset);
                const auto* items = *reinterpret_cast<ProtobufCMessage* const* const*>(base + f.offset);
                for (size_t k = 0; k < count; ++k)
                    walk(items[k], depth + 1);
                continue;
            }
            if ((f.flags & PROTOBUF_C_FIELD_FLAG_ONEOF)
                && *reinterpret_cast<const uint32_t*>(base + f.quantifier_offset) != f.id)
                continue;
            walk(*reinterpret_cast<const ProtobufCMessage* const*>(base + f.offset), depth + 1);
        }
    }

    void select(const PgQuery__SelectStmt* s, int depth)
    {
        if (s->into_clause)
            refuse(commandRefusal(QStringLiteral("SELECT INTO")));
        if (s->n_locking_clause > 0)
            refuse(commandRefusal(QStringLiteral("SELECT ... FOR UPDATE / FOR SHARE")));
        m_scopes.emplace_back();
        if (s->with_clause)
            with(s->with_clause, depth);
        fields(&s->base, depth, {"with_clause"});
        m_scopes.pop_back();
    }

    void modify(const ProtobufCMessage* m, const PgQuery__WithClause* w, const PgQuery__RangeVar* target,
                unsigned use, int depth)
    {
        m_scopes.emplace_back();
        if (w)
            with(w, depth);
        // A statement's target is always a table, never a WITH query.
        relation(target, use, false);
        fields(m, depth, {"with_clause", "relation"});
        m_scopes.pop_back();
    }

    void with(const PgQuery__WithClause* w, int depth)
    {
        if (m_scopes.empty())
            m_scopes.emplace_back();
        QSet<QString>& scope = m_scopes.back();
        auto nameOf = [](const PgQuery__Node* n) {
            const ProtobufCMessage* m = nodeMessage(n);
            return is(m, pg_query__common_table_expr__descriptor)
                ? text(reinterpret_cast<const PgQuery__CommonTableExpr*>(m)->ctename)
                : QString();
        };
        if (w->recursive) {
            for (size_t i = 0; i < w->n_ctes; ++i)
                scope.insert(nameOf(w->ctes[i]));
        }
        for (size_t i = 0; i < w->n_ctes; ++i) {
            const ProtobufCMessage* m = nodeMessage(w->ctes[i]);
            if (!is(m, pg_query__common_table_expr__descriptor))
                continue;
            const auto* cte = reinterpret_cast<const PgQuery__CommonTableExpr*>(m);
            const ProtobufCMessage* query = nodeMessage(cte->ctequery);
            const char* writes = is(query, pg_query__insert_stmt__descriptor)   ? "INSERT"
                                 : is(query, pg_query__update_stmt__descriptor) ? "UPDATE"
                                 : is(query, pg_query__delete_stmt__descriptor) ? "DELETE"
                                 : is(query, pg_query__merge_stmt__descriptor)  ? "MERGE"
                                                                                : nullptr;
            if (writes)
                refuse(commandRefusal(QStringLiteral("%1 dentro de WITH").arg(QLatin1String(writes))));
            fields(m, depth, {});
            if (!w->recursive)
                m_scopes.back().insert(text(cte->ctename));
        }
    }

    bool isWithQuery(const QString& name) const
    {
        for (auto it = m_scopes.rbegin(); it != m_scopes.rend(); ++it) {
            if (it->contains(name))
                return true;
        }
        return false;
    }

    void relation(const PgQuery__RangeVar* r, unsigned use, bool mayBeWithQuery)
    {
        if (!r)
            return;
        const QString schema = text(r->schemaname);
        const QString name = text(r->relname);
        if (r->catalogname && *r->catalogname)
            refuse(QStringLiteral("Tabela não permitida: %1.%2.%3").arg(text(r->catalogname), schema, name));
        if (mayBeWithQuery && schema.isEmpty() && isWithQuery(name))
            return;
        for (TableReference& t : m_out.tables) {
            if (t.schema == schema && t.name == name) {
                t.uses |= use;
                return;
            }
        }
        m_out.tables.append(TableReference{schema, name, use});
    }

    // The String members of a list of nodes (names), the others left out.
    static QStringList strings(PgQuery__Node* const* nodes, size_t count)
    {
        QStringList out;
        for (size_t i = 0; i < count; ++i) {
            const ProtobufCMessage* m = nodeMessage(nodes[i]);
            if (is(m, pg_query__string__descriptor))
                out << text(reinterpret_cast<const PgQuery__String*>(m)->sval);
        }
        return out;
    }

    void function(const PgQuery__FuncCall* f)
    {
        QStringList parts = strings(f->funcname, f->n_funcname);
        const QString name = parts.isEmpty() ? QString() : parts.takeLast();
        const QString schema = parts.join(u'.');
        const QString written = schema.isEmpty() ? name : schema + u'.' + name;
        called(written);
        if (!functionAllowed(schema, name))
            refuse(QStringLiteral("Função não permitida: %1").arg(written));
    }

    void called(const QString& function)
    {
        if (!m_out.functions.contains(function))
            m_out.functions << function;
    }

    // An operator's name, as A_Expr, SubLink and SortBy hold it: one of the
    // list, written alone or in pg_catalog (none: nothing to check).
    void operation(PgQuery__Node* const* name, size_t count)
    {
        if (count == 0)
            return;
        const QStringList parts = strings(name, count);
        if (!builtinName(parts, count, allowedOperators()))
            refuse(QStringLiteral("Operador não permitido: %1").arg(parts.join(u'.')));
    }

    void type(const PgQuery__TypeName* t)
    {
        const QStringList parts = strings(t->names, t->n_names);
        if (t->setof || t->pct_type || !builtinName(parts, t->n_names, allowedTypes()))
            refuse(QStringLiteral("Tipo não permitido: %1").arg(parts.join(u'.')));
    }

    // A name of the list, written alone or in pg_catalog, all of its parts
    // names (count: the parts as the tree holds them).
    static bool builtinName(const QStringList& parts, size_t count, const QSet<QString>& list)
    {
        if (parts.isEmpty() || parts.size() != int(count) || parts.size() > 2)
            return false;
        if (parts.size() == 2 && parts.first().compare(QLatin1String("pg_catalog"), Qt::CaseInsensitive) != 0)
            return false;
        return list.contains(parts.last());
    }

    // (value).name selects a field of a composite value, and calls the
    // function name(value) on any other value (as name(value) would): a name
    // is taken only when it is a function of the list. Subscripts ([i],
    // [i:j]) and (value).* call nothing.
    void fieldSelection(const PgQuery__AIndirection* a)
    {
        for (size_t i = 0; i < a->n_indirection; ++i) {
            const ProtobufCMessage* m = nodeMessage(a->indirection[i]);
            if (!is(m, pg_query__string__descriptor))
                continue;
            const QString name = text(reinterpret_cast<const PgQuery__String*>(m)->sval);
            called(name);
            if (!functionAllowed(QString(), name))
                refuse(QStringLiteral("Função não permitida: (...).%1").arg(name));
        }
    }

    // A function in FROM: the name its row goes by (its alias, else the
    // function's name) and the names of its columns (the alias's column
    // names; a function of one value names its column after the alias, else
    // after itself; WITH ORDINALITY adds "ordinality"). A name used by two of
    // them keeps only the columns both have.
    void functionRange(const PgQuery__RangeFunction* r)
    {
        QSet<QString> columns{QStringLiteral("ordinality")};
        QStringList functionNames;
        for (size_t i = 0; i < r->n_functions; ++i) {
            // ROWS FROM (f(), g()) and f() alike: a list of the call and its column definitions.
            const ProtobufCMessage* item = nodeMessage(r->functions[i]);
            if (!is(item, pg_query__list__descriptor))
                continue;
            const auto* list = reinterpret_cast<const PgQuery__List*>(item);
            const ProtobufCMessage* call = list->n_items > 0 ? nodeMessage(list->items[0]) : nullptr;
            if (!is(call, pg_query__func_call__descriptor))
                continue;
            const auto* f = reinterpret_cast<const PgQuery__FuncCall*>(call);
            const QStringList parts = strings(f->funcname, f->n_funcname);
            if (!parts.isEmpty())
                functionNames << parts.last();
        }
        QString rowName = functionNames.value(0);
        if (r->alias) {
            rowName = text(r->alias->aliasname);
            columns.insert(rowName);
            for (const QString& c : strings(r->alias->colnames, r->alias->n_colnames))
                columns.insert(c);
        }
        for (const QString& f : functionNames)
            columns.insert(f);
        const auto it = m_functionRanges.find(rowName);
        if (it == m_functionRanges.end())
            m_functionRanges.insert(rowName, columns);
        else
            it->intersect(columns);
    }

    // t.name reads t's column name or, when t has none, calls name on t's
    // whole row; the row of a table, a sub-query, a VALUES list, a join or a
    // WITH query is a composite value, which only functions that take any
    // value take (to_json, row_to_json, pg_column_size, ...: none reads a
    // table, a setting or a file), but the row of a function in FROM that
    // returns one value is that value: generate_series(1, 1) AS g, then
    // g.pg_sleep. So a name after the name of a function in FROM is one of
    // its columns, or a function of the list.
    void rowNotations()
    {
        for (const auto& [row, name] : std::as_const(m_qualifiedNames)) {
            const auto it = m_functionRanges.constFind(row);
            if (it == m_functionRanges.constEnd() || it->contains(name))
                continue;
            called(name);
            if (!functionAllowed(QString(), name))
                refuse(QStringLiteral("Função não permitida: %1.%2").arg(row, name));
        }
    }

    Analysis& m_out;
    std::vector<QSet<QString>> m_scopes; // the WITH queries visible, innermost last
    QHash<QString, QSet<QString>> m_functionRanges; // a function in FROM's row name -> its columns
    QList<std::pair<QString, QString>> m_qualifiedNames; // of the statement's column references: t.name
};

// The statement starting at a byte offset of the text (len 0: to the end).
QString statementAt(const QByteArray& utf8, int location, int length)
{
    const qsizetype from = qBound(qsizetype(0), qsizetype(location), utf8.size());
    const qsizetype size = length > 0 ? qMin(qsizetype(length), utf8.size() - from) : utf8.size() - from;
    return QString::fromUtf8(utf8.constData() + from, size).trimmed();
}

// --- Normalisation ----------------------------------------------------------------------------

struct ParsedTree {
    PgQuery__ParseResult* tree = nullptr;
    QString error;    // the parser's message
    int position = 0; // of the error, from 1
    ParsedTree() = default;
    ParsedTree(const ParsedTree&) = delete;
    ParsedTree& operator=(const ParsedTree&) = delete;
    ~ParsedTree()
    {
        if (tree)
            pg_query__parse_result__free_unpacked(tree, nullptr);
    }
};

void parseTree(const QByteArray& utf8, ParsedTree& out)
{
    PgQueryProtobufParseResult parsed = pg_query_parse_protobuf(utf8.constData());
    if (parsed.error) {
        out.error = QString::fromUtf8(parsed.error->message);
        out.position = parsed.error->cursorpos;
    } else {
        out.tree = pg_query__parse_result__unpack(nullptr, parsed.parse_tree.len,
                                                  reinterpret_cast<const uint8_t*>(parsed.parse_tree.data));
    }
    pg_query_free_protobuf_parse_result(parsed);
}

// Walks the tree of a statement beside the tree of its normalised text: they
// must be the same (locations aside) but for literals of the statement that
// stand as parameters in the normalised one, and each parameter must stand
// where a parameter means what the literal meant.
class LiteralMatcher {
public:
    // By parameter number - 1.
    std::vector<const PgQuery__AConst*> literals;

    bool match(const ProtobufCMessage* a, const ProtobufCMessage* b, bool bindable, bool inTypeName, int depth)
    {
        if (!a || !b)
            return a == b;
        if (a->descriptor != b->descriptor || depth > 3000)
            return false;
        const ProtobufCMessageDescriptor* d = a->descriptor;
        if (d == &pg_query__node__descriptor) {
            const auto* na = reinterpret_cast<const PgQuery__Node*>(a);
            const auto* nb = reinterpret_cast<const PgQuery__Node*>(b);
            const ProtobufCMessage* ma = nodeMessage(na);
            const ProtobufCMessage* mb = nodeMessage(nb);
            if (is(ma, pg_query__param_ref__descriptor))
                return false; // a text with parameters of its own runs as sent
            if (is(ma, pg_query__a__const__descriptor) && is(mb, pg_query__param_ref__descriptor))
                return bindable && !inTypeName
                    && bind(reinterpret_cast<const PgQuery__AConst*>(ma), reinterpret_cast<const PgQuery__ParamRef*>(mb));
            return na->node_case == nb->node_case && match(ma, mb, bindable, inTypeName, depth + 1);
        }
        inTypeName = inTypeName || d == &pg_query__type_name__descriptor;
        const char* ba = reinterpret_cast<const char*>(a);
        const char* bb = reinterpret_cast<const char*>(b);
        for (unsigned i = 0; i < d->n_fields; ++i) {
            const ProtobufCFieldDescriptor& f = d->fields[i];
            if (qstrcmp(f.name, "location") == 0 || qstrcmp(f.name, "stmt_location") == 0
                || qstrcmp(f.name, "stmt_len") == 0)
                continue;
            if (f.flags & PROTOBUF_C_FIELD_FLAG_ONEOF) {
                const uint32_t ca = *reinterpret_cast<const uint32_t*>(ba + f.quantifier_offset);
                if (ca != *reinterpret_cast<const uint32_t*>(bb + f.quantifier_offset))
                    return false;
                if (ca != f.id)
                    continue;
            }
            if (f.label == PROTOBUF_C_LABEL_REPEATED) {
                const size_t count = *reinterpret_cast<const size_t*>(ba + f.quantifier_offset);
                if (count != *reinterpret_cast<const size_t*>(bb + f.quantifier_offset))
                    return false;
                if (f.type == PROTOBUF_C_TYPE_MESSAGE) {
                    const auto* ia = *reinterpret_cast<ProtobufCMessage* const* const*>(ba + f.offset);
                    const auto* ib = *reinterpret_cast<ProtobufCMessage* const* const*>(bb + f.offset);
                    const bool childBindable = mayBind(d, f.name);
                    for (size_t k = 0; k < count; ++k) {
                        if (!match(ia[k], ib[k], childBindable, inTypeName, depth + 1))
                            return false;
                    }
                } else if (!sameScalars(f, *reinterpret_cast<const void* const*>(ba + f.offset),
                                        *reinterpret_cast<const void* const*>(bb + f.offset), count)) {
                    return false;
                }
                continue;
            }
            if (f.type == PROTOBUF_C_TYPE_MESSAGE) {
                if (!match(*reinterpret_cast<const ProtobufCMessage* const*>(ba + f.offset),
                           *reinterpret_cast<const ProtobufCMessage* const*>(bb + f.offset), mayBind(d, f.name),
                           inTypeName, depth + 1))
                    return false;
            } else if (!sameScalars(f, ba + f.offset, bb + f.offset, 1)) {
                return false;
            }
        }
        return true;
    }

private:
    // Whether a parameter may stand in a field of a message where a literal
    // stood: not a position (ORDER BY 1, GROUP BY 1, DISTINCT ON (1)), which a
    // parameter would turn into a constant.
    static bool mayBind(const ProtobufCMessageDescriptor* d, const char* field)
    {
        if (d == &pg_query__sort_by__descriptor || d == &pg_query__grouping_set__descriptor)
            return false;
        if (d == &pg_query__select_stmt__descriptor)
            return qstrcmp(field, "group_clause") != 0 && qstrcmp(field, "distinct_clause") != 0;
        return true;
    }

    static size_t scalarSize(ProtobufCType type)
    {
        switch (type) {
        case PROTOBUF_C_TYPE_INT64:
        case PROTOBUF_C_TYPE_SINT64:
        case PROTOBUF_C_TYPE_SFIXED64:
        case PROTOBUF_C_TYPE_UINT64:
        case PROTOBUF_C_TYPE_FIXED64:
        case PROTOBUF_C_TYPE_DOUBLE:
            return 8;
        case PROTOBUF_C_TYPE_BOOL:
            return sizeof(protobuf_c_boolean);
        default:
            return 4;
        }
    }

    static bool sameScalars(const ProtobufCFieldDescriptor& f, const void* a, const void* b, size_t count)
    {
        for (size_t k = 0; k < count; ++k) {
            if (f.type == PROTOBUF_C_TYPE_STRING) {
                const char* sa = static_cast<const char* const*>(a)[k];
                const char* sb = static_cast<const char* const*>(b)[k];
                if (qstrcmp(sa ? sa : "", sb ? sb : "") != 0)
                    return false;
            } else if (f.type == PROTOBUF_C_TYPE_BYTES) {
                const ProtobufCBinaryData& da = static_cast<const ProtobufCBinaryData*>(a)[k];
                const ProtobufCBinaryData& db = static_cast<const ProtobufCBinaryData*>(b)[k];
                if (da.len != db.len || (da.len && memcmp(da.data, db.data, da.len) != 0))
                    return false;
            } else if (f.type != PROTOBUF_C_TYPE_MESSAGE) {
                const size_t size = scalarSize(f.type);
                if (memcmp(static_cast<const char*>(a) + k * size, static_cast<const char*>(b) + k * size, size) != 0)
                    return false;
            }
        }
        return true;
    }

    static bool sameLiteral(const PgQuery__AConst* x, const PgQuery__AConst* y)
    {
        if (x->val_case != y->val_case)
            return false;
        switch (x->val_case) {
        case PG_QUERY__A__CONST__VAL_IVAL:
            return x->ival->ival == y->ival->ival;
        case PG_QUERY__A__CONST__VAL_FVAL:
            return qstrcmp(x->fval->fval, y->fval->fval) == 0;
        case PG_QUERY__A__CONST__VAL_BOOLVAL:
            return x->boolval->boolval == y->boolval->boolval;
        case PG_QUERY__A__CONST__VAL_SVAL:
            return qstrcmp(x->sval->sval, y->sval->sval) == 0;
        default:
            return false;
        }
    }

    bool bind(const PgQuery__AConst* literal, const PgQuery__ParamRef* param)
    {
        // NULL and bit strings are left as they are written; a parameter
        // number is at most what PostgreSQL takes.
        if (literal->isnull || param->number < 1 || param->number > 65535)
            return false;
        switch (literal->val_case) {
        case PG_QUERY__A__CONST__VAL_IVAL:
        case PG_QUERY__A__CONST__VAL_FVAL:
        case PG_QUERY__A__CONST__VAL_BOOLVAL:
        case PG_QUERY__A__CONST__VAL_SVAL:
            break;
        default:
            return false;
        }
        const size_t at = size_t(param->number - 1);
        if (literals.size() <= at)
            literals.resize(at + 1, nullptr);
        // The same parameter in two places (GROUP BY an expression of the
        // select list) stands for one value.
        if (literals[at])
            return sameLiteral(literals[at], literal);
        literals[at] = literal;
        return true;
    }
};

// Type oids of the literals' types.
enum : unsigned { kBoolOid = 16, kInt8Oid = 20, kInt4Oid = 23, kNumericOid = 1700 };

std::shared_ptr<const NormalisedStatement> normaliseTree(const QByteArray& statement, const PgQuery__Node* original)
{
    PgQueryNormalizeResult n = pg_query_normalize(statement.constData());
    if (n.error || !n.normalized_query) {
        pg_query_free_normalize_result(n);
        return nullptr;
    }
    auto out = std::make_shared<NormalisedStatement>();
    out->text = QByteArray(n.normalized_query);
    pg_query_free_normalize_result(n);
    ParsedTree normalised;
    parseTree(out->text, normalised);
    if (!normalised.tree || normalised.tree->n_stmts != 1)
        return nullptr;
    LiteralMatcher matcher;
    if (!matcher.match(reinterpret_cast<const ProtobufCMessage*>(original),
                       reinterpret_cast<const ProtobufCMessage*>(normalised.tree->stmts[0]->stmt), true, false, 0))
        return nullptr;
    QByteArray signature;
    for (const PgQuery__AConst* literal : matcher.literals) {
        if (!literal)
            return nullptr; // a parameter of no literal
        unsigned type = 0;
        QByteArray value;
        switch (literal->val_case) {
        case PG_QUERY__A__CONST__VAL_IVAL:
            type = kInt4Oid;
            value = QByteArray::number(literal->ival->ival);
            break;
        case PG_QUERY__A__CONST__VAL_FVAL: {
            // As PostgreSQL types a number too large for int4 or with a
            // decimal point: int8 when it fits, else numeric.
            value = QByteArray(literal->fval->fval);
            qint64 v = 0;
            const auto r = std::from_chars(value.constData(), value.constData() + value.size(), v);
            if (r.ec == std::errc() && r.ptr == value.constData() + value.size())
                type = v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max() ? kInt4Oid
                                                                                                          : kInt8Oid;
            else
                type = kNumericOid;
            break;
        }
        case PG_QUERY__A__CONST__VAL_BOOLVAL:
            type = kBoolOid;
            value = literal->boolval->boolval ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
            break;
        default:
            value = QByteArray(literal->sval->sval ? literal->sval->sval : "");
            break;
        }
        out->types.push_back(type);
        out->values.push_back(value);
        signature += QByteArray::number(type) + ',';
    }
    out->key = signature + ':' + out->text;
    return out;
}

} // namespace

bool functionAllowed(const QString& schema, const QString& name)
{
    const QString lower = name.toLower();
    if (schema.isEmpty())
        return builtinFunctions().contains(lower) || ownFunctions().contains(lower);
    if (schema.compare(QLatin1String("pg_catalog"), Qt::CaseInsensitive) == 0)
        return builtinFunctions().contains(lower);
    if (schema.compare(QLatin1String("public"), Qt::CaseInsensitive) == 0)
        return ownFunctions().contains(lower);
    return false;
}

Analysis analyse(const QString& sql)
{
    Analysis out;
    // libpg_query reads a C string: a NUL would end the text it sees.
    if (sql.contains(QChar(u'\0'))) {
        out.refusal = QStringLiteral("O comando SQL contém o caractere nulo (NUL), que o banco de dados não aceita");
        return out;
    }
    const QByteArray utf8 = sql.toUtf8();
    ParsedTree parsed;
    parseTree(utf8, parsed);
    if (!parsed.error.isEmpty()) {
        out.syntaxError = parsed.error;
        out.refusal = QStringLiteral("Erro de sintaxe no comando SQL: %1 (posição %2).").arg(parsed.error).arg(parsed.position);
        return out;
    }
    const PgQuery__ParseResult* tree = parsed.tree;
    if (!tree) {
        out.refusal = QStringLiteral("Comando SQL recusado: não foi possível ler o comando.");
        return out;
    }
    try {
        Walker walker(out);
        for (size_t i = 0; i < tree->n_stmts; ++i) {
            const PgQuery__RawStmt* raw = tree->stmts[i];
            out.statements << statementAt(utf8, raw->stmt_location, raw->stmt_len);
            walker.statement(raw->stmt, out.statements.last());
        }
    } catch (const Refused& r) {
        out.refusal = r.message;
    }
    if (out.refusal.isEmpty() && tree->n_stmts == 1)
        out.normalised = normaliseTree(out.statements.first().toUtf8(), tree->stmts[0]->stmt);
    return out;
}

// --- The cache -------------------------------------------------------------------------------

namespace {

// Texts are spread over shards by their hash; a shard is read under a shared
// lock (the common case: the text is there) and written under its own
// exclusive one. Each shard keeps at most kPerShard texts and kShardChars
// characters of them (a long text costs its size twice: the text and its
// statements), and evicts with the clock algorithm: a hit marks its entry,
// and the hand passes over marked entries (clearing the mark) to the first
// unmarked one. A text longer than kMaxTextChars is analysed every time.
class AnalysisCache {
public:
    std::shared_ptr<const Analysis> get(const QString& text)
    {
        if (text.size() > kMaxTextChars)
            return std::make_shared<const Analysis>(analyse(text));
        const size_t h = qHash(text);
        Shard& shard = m_shards[h % kShards];
        {
            std::shared_lock lock(shard.mutex);
            const auto it = shard.index.constFind(text);
            if (it != shard.index.constEnd()) {
                Entry& e = shard.entries[*it];
                e.used.store(true, std::memory_order_relaxed);
                return e.analysis;
            }
        }
        auto analysis = std::make_shared<const Analysis>(analyse(text));
        qsizetype chars = text.size();
        for (const QString& statement : analysis->statements)
            chars += statement.size();
        std::unique_lock lock(shard.mutex);
        if (const auto it = shard.index.constFind(text); it != shard.index.constEnd())
            return shard.entries[*it].analysis;
        while (shard.index.size() >= qsizetype(kPerShard) || shard.chars + chars > kShardChars)
            evict(shard);
        size_t slot = 0;
        while (shard.entries[slot].analysis)
            ++slot;
        Entry& e = shard.entries[slot];
        e.text = text;
        e.analysis = analysis;
        e.chars = chars;
        e.used.store(false, std::memory_order_relaxed);
        shard.chars += chars;
        shard.index.insert(text, slot);
        return analysis;
    }

private:
    static constexpr size_t kShards = 16;
    static constexpr size_t kPerShard = 256;              // 4,096 texts in all
    static constexpr qsizetype kShardChars = 256 * 1024;  // 8 MB of text in all, at most
    static constexpr qsizetype kMaxTextChars = 16 * 1024;

    struct Entry {
        QString text;
        std::shared_ptr<const Analysis> analysis; // null: a free slot
        qsizetype chars = 0;
        std::atomic<bool> used{false};
    };
    struct Shard {
        std::shared_mutex mutex;
        QHash<QString, size_t> index;
        Entry entries[kPerShard];
        size_t hand = 0;
        qsizetype chars = 0;
    };

    // Frees the first occupied, unmarked slot from the hand on.
    static void evict(Shard& shard)
    {
        for (;;) {
            Entry& e = shard.entries[shard.hand];
            shard.hand = (shard.hand + 1) % kPerShard;
            if (!e.analysis || e.used.exchange(false, std::memory_order_relaxed))
                continue;
            shard.index.remove(e.text);
            shard.chars -= e.chars;
            e.text.clear();
            e.analysis.reset();
            e.chars = 0;
            return;
        }
    }

    Shard m_shards[kShards];
};

} // namespace

std::shared_ptr<const Analysis> analyseCached(const QString& text)
{
    static AnalysisCache cache;
    return cache.get(text);
}

} // namespace vemo::server::sql
