#pragma once
// The tables in the user's words, for the refusals that would otherwise name
// them: a row of a table ("este EPI") and the rows of a table that use
// another's ("riscos de mapeamentos de riscos"). A test holds the lists
// against the foreign keys of the schema that refuse a delete.

#include <QChar>
#include <QList>
#include <QString>

namespace vemo::server {

struct PalavrasRegistro {
    QString registro; // "este EPI"; empty: a table of no list
    QChar genero;     // 'o' or 'a': the agreement of the words that follow
};

// A row of the table (any case, no schema).
PalavrasRegistro fPalavrasRegistro(const QString& sTabela);
// The rows of the table where a row of another is used; empty: a table of no
// list.
QString fPalavrasUso(const QString& sTabela);

// The tables of each list, in lower case.
QList<QString> fTabelasComPalavrasRegistro();
QList<QString> fTabelasComPalavrasUso();

} // namespace vemo::server
