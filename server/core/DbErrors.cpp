#include "DbErrors.h"

#include "TableWords.h"

#include "PgQuery.h"

#include "platform/data/Errors.h"

#include <QRegularExpression>
#include <QSqlError>

#include <libpq-fe.h>

namespace vemo::server {

namespace {

QString field(const PGresult* r, int code)
{
    const char* v = r ? PQresultErrorField(r, code) : nullptr;
    return v ? QString::fromUtf8(v) : QString();
}

// The texts between double quotes, in order.
QStringList quotedNames(const QString& message)
{
    QStringList names;
    qsizetype i = message.indexOf(u'"');
    while (i >= 0) {
        const qsizetype j = message.indexOf(u'"', i + 1);
        if (j < 0)
            break;
        names.append(message.mid(i + 1, j - i - 1));
        i = message.indexOf(u'"', j + 1);
    }
    return names;
}

// Fills what the structured fields left empty from the primary message
// (PostgreSQL's English wording; a translated server still quotes the names).
void completeFromMessage(DbErrorInfo& info)
{
    const QStringList q = quotedNames(info.message);
    auto at = [&q](int i) { return i < q.size() ? q[i] : QString(); };
    if (info.sqlState == QLatin1String("23505")) {
        if (info.constraint.isEmpty())
            info.constraint = at(0);
    } else if (info.sqlState == QLatin1String("23503")) {
        if (info.table.isEmpty())
            info.table = q.size() >= 3 ? at(2) : at(0);
        if (info.constraint.isEmpty())
            info.constraint = at(1);
    } else if (info.sqlState == QLatin1String("23502")) {
        if (info.column.isEmpty())
            info.column = at(0);
        if (info.table.isEmpty())
            info.table = at(1);
    } else if (info.sqlState == QLatin1String("42703")) {
        if (info.column.isEmpty()) {
            info.column = at(0);
            if (info.column.isEmpty()) {
                // column t.x does not exist
                static const QRegularExpression re(QStringLiteral("column (\\S+) does not exist"));
                const auto m = re.match(info.message);
                info.column = m.hasMatch() ? m.captured(1) : info.message;
            }
        }
    }
}

bool isConnectionState(const QString& state)
{
    return state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01")
        || state == QLatin1String("57P02") || state == QLatin1String("57P03");
}

QString spelled(const QString& name, const QStringList& spellings)
{
    for (const QString& s : spellings) {
        if (s.compare(name, Qt::CaseInsensitive) == 0)
            return s;
    }
    return name;
}

std::function<bool()>& diskProbe()
{
    static std::function<bool()> probe;
    return probe;
}

// A lost connection while the database's disk is full: the disk is the why.
void judgeLoss(DbErrorInfo& info)
{
    if (info.connectionLost && databaseDiskFull())
        info.diskFull = true;
}

} // namespace

void setDatabaseDiskProbe(std::function<bool()> probe)
{
    diskProbe() = std::move(probe);
}

bool databaseDiskFull()
{
    const std::function<bool()>& probe = diskProbe();
    return probe && probe();
}

QString diskFullMessage(const QString& detail)
{
    return QStringLiteral("INIEspaço em disco insuficiente no servidor.FIM %1").arg(detail);
}

DbErrorInfo errorInfo(const pg_result* result, const pg_conn* conn)
{
    DbErrorInfo info;
    info.sqlState = field(result, PG_DIAG_SQLSTATE);
    info.message = field(result, PG_DIAG_MESSAGE_PRIMARY);
    info.detail = field(result, PG_DIAG_MESSAGE_DETAIL);
    info.table = field(result, PG_DIAG_TABLE_NAME);
    info.column = field(result, PG_DIAG_COLUMN_NAME);
    info.constraint = field(result, PG_DIAG_CONSTRAINT_NAME);
    if (info.message.isEmpty()) {
        const char* text = result ? PQresultErrorMessage(result) : nullptr;
        if ((!text || !*text) && conn)
            text = PQerrorMessage(conn);
        info.message = QString::fromUtf8(text ? text : "").trimmed();
    }
    // FATAL and PANIC end the server's session.
    const QString severity = field(result, PG_DIAG_SEVERITY_NONLOCALIZED);
    info.connectionLost = (conn && PQstatus(conn) == CONNECTION_BAD) || isConnectionState(info.sqlState)
        || severity == QLatin1String("FATAL") || severity == QLatin1String("PANIC");
    completeFromMessage(info);
    judgeLoss(info);
    return info;
}

DbErrorInfo errorInfo(const QSqlError& error)
{
    // The driver's text: "ERROR:  <message>\nDETAIL:  <detail>\n...(<sqlstate>)".
    DbErrorInfo info;
    info.sqlState = error.nativeErrorCode();
    QString text = error.databaseText();
    if (!info.sqlState.isEmpty() && text.endsWith(u'(' + info.sqlState + u')'))
        text.chop(info.sqlState.size() + 2);
    static const QRegularExpression label(QStringLiteral("^([A-ZÀ-Ü]+):\\s+"));
    const QStringList lines = text.split(u'\n', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i].trimmed();
        const auto m = label.match(line);
        const QString tag = m.hasMatch() ? m.captured(1) : QString();
        if (m.hasMatch())
            line = line.mid(m.capturedLength());
        if (i == 0) {
            info.message = line;
            // FATAL and PANIC end the server's session.
            if (tag == QLatin1String("FATAL") || tag == QLatin1String("PANIC"))
                info.connectionLost = true;
        }
        else if (tag == QLatin1String("DETAIL") || tag == QLatin1String("DETALHE"))
            info.detail = line;
    }
    if (info.message.isEmpty())
        info.message = error.driverText();
    info.connectionLost = info.connectionLost || isConnectionState(info.sqlState)
        || error.type() == QSqlError::ConnectionError;
    completeFromMessage(info);
    judgeLoss(info);
    return info;
}

DbErrorInfo errorInfo(const QSqlError& error, QSqlDatabase& db)
{
    DbErrorInfo info = errorInfo(error);
    try {
        if (PQstatus(pgConnection(db)) == CONNECTION_BAD)
            info.connectionLost = true;
    } catch (const Exception&) {
        info.connectionLost = true; // no connection at all
    }
    judgeLoss(info);
    return info;
}

namespace {

// What follows a pattern of PostgreSQL's message (the first capture), or
// empty.
QString captured(const QString& message, const QRegularExpression& re, int group = 1)
{
    const QRegularExpressionMatch m = re.match(message);
    return m.hasMatch() ? m.captured(group) : QString();
}

// A PostgreSQL type in the words of a form's fields.
QString typeWords(const QString& type)
{
    static const struct {
        const char* prefix;
        const char* words;
    } types[] = {
        {"smallint", "número inteiro"}, {"integer", "número inteiro"}, {"bigint", "número inteiro"},
        {"numeric", "número"},          {"double precision", "número"}, {"real", "número"},
        {"money", "valor"},             {"date", "data"},               {"timestamp", "data e hora"},
        {"time", "hora"},               {"boolean", "sim ou não"},       {"uuid", "identificador"},
    };
    for (const auto& t : types) {
        if (type.startsWith(QLatin1String(t.prefix)))
            return QString::fromUtf8(t.words);
    }
    return type;
}

// The object of a refused right: "a tabela x", "a função f", ...
QString privilegeObject(const QString& message)
{
    static const QRegularExpression re(QStringLiteral("^permission denied for (\\w+) (.+)$"));
    const QRegularExpressionMatch m = re.match(message);
    if (!m.hasMatch())
        return QString();
    static const struct {
        const char* kind;
        const char* words;
    } kinds[] = {
        {"table", "a tabela"},   {"relation", "a tabela"}, {"view", "a visão"},   {"sequence", "a sequência"},
        {"function", "a função"}, {"schema", "o esquema"},  {"column", "a coluna"}, {"database", "o banco de dados"},
    };
    for (const auto& k : kinds) {
        if (m.captured(1) == QLatin1String(k.kind))
            return QString::fromUtf8(k.words) + u' ' + m.captured(2);
    }
    return m.captured(1) + u' ' + m.captured(2);
}

// What a user reads of an error the client has no rule of its own for:
// what happened and what to do.
QString userText(const DbErrorInfo& info)
{
    const QString& state = info.sqlState;
    const QString& message = info.message;
    if (state == QLatin1String("22001")) {
        static const QRegularExpression size(QStringLiteral("\\((\\d+)\\)"));
        const QString n = captured(message, size);
        return n.isEmpty() ? QStringLiteral("O valor informado é maior do que o campo aceita. Corrija-o e tente novamente.")
                           : QStringLiteral("O texto informado tem mais caracteres do que o campo aceita (até %1). "
                                            "Corrija-o e tente novamente.")
                                 .arg(n);
    }
    if (state == QLatin1String("22P02") || state == QLatin1String("22007")) {
        static const QRegularExpression syntax(QStringLiteral("^invalid input syntax for type ([^:]+): (.*)$"));
        const QRegularExpressionMatch m = syntax.match(message);
        if (m.hasMatch())
            return QStringLiteral("Valor inválido para um campo de %1: %2. Corrija-o e tente novamente.")
                .arg(typeWords(m.captured(1)), m.captured(2));
        return QStringLiteral("Valor inválido para o campo. Corrija-o e tente novamente.");
    }
    if (state == QLatin1String("22008")) {
        static const QRegularExpression value(QStringLiteral(": (\".*\")$"));
        const QString v = captured(message, value);
        return QStringLiteral("Data ou hora inválida%1. Corrija-a e tente novamente.")
            .arg(v.isEmpty() ? QString() : QStringLiteral(": ") + v);
    }
    if (state == QLatin1String("22003"))
        return QStringLiteral("Valor numérico fora do intervalo que o campo aceita. Corrija-o e tente novamente.");
    if (state == QLatin1String("22012"))
        return QStringLiteral("Divisão por zero no cálculo. Confira os valores informados.");
    if (state == QLatin1String("23514"))
        return QStringLiteral("Os dados não atendem à regra \"%1\" da tabela \"%2\". Corrija-os e tente novamente.")
            .arg(info.constraint, info.table);
    if (state == QLatin1String("42601")) {
        if (message.contains(QLatin1String("multiple commands")))
            return QStringLiteral("O texto tem mais de um comando SQL. Envie um comando por vez.");
        static const QRegularExpression near(QStringLiteral("at or near (\".*\")$"));
        const QString perto = captured(message, near);
        return perto.isEmpty() ? QStringLiteral("Erro de sintaxe no comando SQL: o texto termina antes do comando.")
                               : QStringLiteral("Erro de sintaxe no comando SQL, perto de %1.").arg(perto);
    }
    if (state == QLatin1String("42P01")) {
        static const QRegularExpression relation(QStringLiteral("relation (\".*\") does not exist"));
        return QStringLiteral("A tabela %1 não existe no banco de dados. Verifique se o servidor e o programa são da "
                              "mesma versão.")
            .arg(captured(message, relation));
    }
    if (state == QLatin1String("42883"))
        return QStringLiteral("O comando SQL usa uma função ou um operador que o banco de dados não tem para esses "
                              "tipos de valor.");
    if (state == QLatin1String("42702")) {
        static const QRegularExpression column(QStringLiteral("column reference (\".*\") is ambiguous"));
        return QStringLiteral("A coluna %1 é ambígua no comando SQL: indique a tabela dela.")
            .arg(captured(message, column));
    }
    if (state == QLatin1String("42501")) {
        const QString objeto = privilegeObject(message);
        return objeto.isEmpty() ? QStringLiteral("Permissão negada no banco de dados.")
                                : QStringLiteral("Permissão negada no banco de dados para %1.").arg(objeto);
    }
    if (state == QLatin1String("40001") || state == QLatin1String("40P01"))
        return QStringLiteral("A operação conflitou com outra feita ao mesmo tempo e foi desfeita. Tente novamente.");
    if (state == QLatin1String("55P03"))
        return QStringLiteral("O registro está bloqueado por outra operação. Tente novamente em alguns instantes.");
    if (state == QLatin1String("57014"))
        return QStringLiteral("A operação foi cancelada no servidor.");
    if (state == QLatin1String("25P02"))
        return QStringLiteral("A operação foi interrompida por um erro anterior. Tente novamente.");
    return QStringLiteral("Erro no banco de dados (código %1). Se o problema continuar, informe ao suporte técnico a "
                          "data e a hora em que ocorreu.")
        .arg(state.isEmpty() ? QStringLiteral("desconhecido") : state);
}

// PostgreSQL's detail of a duplicated key, in Portuguese; empty for any
// other detail.
QString keyDetail(const QString& detail)
{
    static const QRegularExpression re(QStringLiteral("^Key \\((.*)\\)=\\((.*)\\) already exists\\.$"));
    const QRegularExpressionMatch m = re.match(detail);
    return m.hasMatch() ? QStringLiteral("Chave (%1)=(%2) já existe.").arg(m.captured(1), m.captured(2)) : QString();
}

// The table whose rows still use a row that a delete (or a change of its
// key) would take away, from PostgreSQL's detail; empty for any other detail.
QString referencingTable(const QString& detail)
{
    static const QRegularExpression re(QStringLiteral("^Key \\(.*\\)=\\(.*\\) is still referenced from table \"(.*)\"\\.$"));
    const QRegularExpressionMatch m = re.match(detail);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The table the delete was refused on, from PostgreSQL's message.
QString referencedTable(const QString& message)
{
    static const QRegularExpression re(QStringLiteral("^update or delete on table \"([^\"]*)\" violates"));
    const QRegularExpressionMatch m = re.match(message);
    return m.hasMatch() ? m.captured(1) : QString();
}

// The refusal of a delete that a use blocks, in words: the row deleted and
// what uses it (fPalavrasRegistro, fPalavrasUso); the table's name never.
QString deleteInUse(const QString& referenced, const QString& referencing)
{
    const PalavrasRegistro r = fPalavrasRegistro(referenced);
    const QString registro = r.registro.isEmpty() ? QStringLiteral("este registro") : r.registro;
    const QChar g = r.registro.isEmpty() ? u'o' : r.genero;
    const QString uso = fPalavrasUso(referencing);
    return QStringLiteral("Exclusão não permitida: %1 é usad%2 em %3 e, enquanto for, não pode ser excluíd%2.")
        .arg(registro, QString(g), uso.isEmpty() ? QStringLiteral("outros cadastros") : uso);
}

} // namespace

QString wordDatabaseError(const DbErrorInfo& info, const QStringList& spellings)
{
    const QString& state = info.sqlState;
    // A full disk ends the database's session when it strikes its journal:
    // the caller is told why rather than that the connection broke. The
    // client shows what is between INI and FIM; the rest stays for the log.
    if (state == QLatin1String("53100") || info.message.contains(QLatin1String("No space left on device"))
        || info.message.contains(QLatin1String("Disk quota exceeded")) || info.diskFull)
        return diskFullMessage(info.message);
    if (state == QLatin1String("57014") && info.message.contains(QLatin1String("statement timeout")))
        return QStringLiteral("INIA operação excedeu o tempo limite de execução no servidor.FIM %1").arg(info.message);
    if (info.connectionLost)
        return QStringLiteral("Erro de leitura: o servidor perdeu a conexão com o banco de dados (%1)").arg(info.message);
    if (state == QLatin1String("23505")) {
        QString text = QStringLiteral("Violação de chave primária ou única \"%1\"").arg(info.constraint);
        if (!info.table.isEmpty())
            text += QStringLiteral(" na tabela \"%1\"").arg(info.table);
        text += u'.';
        const QString detail = keyDetail(info.detail);
        if (!detail.isEmpty())
            text += u' ' + detail;
        return text;
    }
    if (state == QLatin1String("23503")) {
        // A row still used elsewhere: the user reads, in words, what uses it.
        const QString usadaPor = referencingTable(info.detail);
        if (!usadaPor.isEmpty())
            return QStringLiteral("INI%1FIM %2").arg(deleteInUse(referencedTable(info.message), usadaPor), info.message);
        QString text = QStringLiteral("Violação de chave estrangeira \"%1\"").arg(info.constraint);
        if (!info.table.isEmpty())
            text += QStringLiteral(" na tabela \"%1\"").arg(info.table);
        return text + QStringLiteral(": o registro está vinculado a outro.");
    }
    if (state == QLatin1String("23502")) {
        QString text = QStringLiteral("Valor obrigatório não informado: coluna %1,").arg(spelled(info.column, spellings));
        if (!info.table.isEmpty())
            text += QStringLiteral(" tabela %1").arg(info.table);
        return text;
    }
    if (state == QLatin1String("42703"))
        return fMsgColunaDesconhecida(spelled(info.column, spellings));
    // The database's own functions word their refusals themselves.
    if (state == QLatin1String("P0001"))
        return QStringLiteral("INI%1FIM").arg(info.message);
    return QStringLiteral("INI%1FIM %2").arg(userText(info), info.message);
}

void raiseDatabaseError(const DbErrorInfo& info, const QStringList& spellings)
{
    throw DatabaseError(wordDatabaseError(info, spellings));
}

void raiseDatabaseError(const QSqlError& error)
{
    raiseDatabaseError(errorInfo(error));
}

void raiseDatabaseError(QSqlDatabase& db, const QSqlError& error)
{
    raiseDatabaseError(errorInfo(error, db));
}

void raiseUserMessage(const QString& text)
{
    throw DatabaseError(QStringLiteral("INI") + text + QStringLiteral("FIM"));
}

QString fMsgProvedorNaoExportado(const QString& name)
{
    return QStringLiteral("Provedor não exportado pelo servidor: %1").arg(name);
}

QString fMsgRegistroAlterado()
{
    return QStringLiteral("O registro foi alterado ou excluído por outro usuário. Feche e abra o cadastro novamente.");
}

QString fMsgColunaDesconhecida(const QString& column)
{
    return QStringLiteral("Coluna desconhecida no banco de dados: %1").arg(column);
}

} // namespace vemo::server
