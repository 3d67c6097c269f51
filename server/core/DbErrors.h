#pragma once
// Database errors as the client reads them, in Portuguese.
//
// The client's exception handler recognises a few phrases and turns them
// into its own messages (core/UExcecoes.cpp); errors of PostgreSQL are worded
// here so that those phrases are found:
//
//   23505 unique violation   Violação de chave primária ou única "<constraint>" na tabela "<table>". Chave (<a>)=(<1>) já existe.
//   23503 foreign key        Violação de chave estrangeira "<constraint>" na tabela "<table>": o registro está vinculado a outro.
//   23502 not null           Valor obrigatório não informado: coluna <Column>, tabela <table>
//   42703 undefined column   Coluna desconhecida no banco de dados: <column>
//   connection lost          Erro de leitura: o servidor perdeu a conexão com o banco de dados (<message>)
//
// Every other error goes between the markers INI and FIM, which the client
// shows alone, and PostgreSQL's own message follows FIM for the log:
//
//   53100 disk full, or "No space left on device" in the message, or a
//         connection lost while the database's disk is full (databaseDiskFull)
//                            INIEspaço em disco insuficiente no servidor.FIM <message>
//   57014 statement timeout  INIA operação excedeu o tempo limite de execução no servidor.FIM <message>
//   22001, 22P02, 22007, 22008, 22003, 22012, 23514, 42601, 42P01, 42883,
//   42501, 42702, 40001, 40P01, 55P03, 57014, 25P02
//                            INI<what happened and what to do>FIM <message>
//   23503 a delete (or a change of a key) that a row of another table uses
//                            INIExclusão não permitida: este EPI é usado em EPIs de riscos de mapeamentos
//                            de riscos e, enquanto for, não pode ser excluído.FIM <message>
//         (the row and what uses it in words, server/core/TableWords.h; never a table's name)
//   P0001 raised by a function of the database (its own words)
//                            INI<message>FIM
//   anything else            INIErro no banco de dados (código <state>). ...FIM <message>
//
// A server method that has a message for the user wraps it between the
// markers INI and FIM (raiseUserMessage); the client shows what is between.

#include <QString>
#include <QStringList>

#include <functional>

class QSqlDatabase;
class QSqlError;
struct pg_result;
struct pg_conn;

namespace vemo::server {

struct DbErrorInfo {
    QString sqlState;   // five characters, e.g. "23505"; empty when unknown
    QString message;    // primary message
    QString detail;
    QString table;
    QString column;
    QString constraint;
    bool connectionLost = false;
    // The connection was lost while the database's disk is full: PostgreSQL
    // ended the session because another of its processes could not write
    // (its journal), so the message does not say why.
    bool diskFull = false;
};

// Tells whether the disk of the database's files is full; set once before
// the sessions are served (the embedded cluster's data folder). None: never
// known (an external database).
void setDatabaseDiskProbe(std::function<bool()> probe);
bool databaseDiskFull();
// The message that tells the user the database's disk is full, followed by
// the technical detail.
QString diskFullMessage(const QString& detail);

// From a failed libpq result (conn tells whether the connection is gone;
// result may be null when libpq could not even produce one).
DbErrorInfo errorInfo(const pg_result* result, const pg_conn* conn);
// From a Qt SQL error of the PostgreSQL driver; with the connection it came
// from, a connection that is gone reads as lost whatever the error says.
DbErrorInfo errorInfo(const QSqlError& error);
DbErrorInfo errorInfo(const QSqlError& error, QSqlDatabase& db);

// The message the client gets. Column names come back from PostgreSQL in
// lower case; a name found in spellings (compared without regard to case) is
// written as spelled there.
QString wordDatabaseError(const DbErrorInfo& info, const QStringList& spellings = {});

[[noreturn]] void raiseDatabaseError(const DbErrorInfo& info, const QStringList& spellings = {});
[[noreturn]] void raiseDatabaseError(const QSqlError& error);
[[noreturn]] void raiseDatabaseError(QSqlDatabase& db, const QSqlError& error);

// Raises DatabaseError("INI" + text + "FIM").
[[noreturn]] void raiseUserMessage(const QString& text);

// "Provedor não exportado pelo servidor: <name>": a provider, module or
// dataset this server does not serve (the client reads it as a server of
// another version).
QString fMsgProvedorNaoExportado(const QString& name);
// A change or delete whose row is no longer as the client read it.
QString fMsgRegistroAlterado();
// "Coluna desconhecida no banco de dados: <column>".
QString fMsgColunaDesconhecida(const QString& column);

} // namespace vemo::server
