#pragma once
// Bank files as bytes: Windows-1252 by the system's own table (no locale
// involved), CR LF after every line.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vemo::cobranca {

// Windows-1252 bytes of a text; a character the code page lacks becomes "?".
QByteArray fParaWindows1252(const QString& texto);
// The text of Windows-1252 bytes (the five unassigned bytes keep their code).
QString fDeWindows1252(const QByteArray& bytes);

// The lines of a file: a byte-order mark selects UTF-8 or UTF-16, else
// Windows-1252; CR LF, LF or CR end a line; a last empty line is no line.
QStringList fLinhasArquivo(const QByteArray& bytes);

// The bytes of a file: each line, the last one too, followed by CR LF.
QByteArray fBytesArquivo(const QStringList& linhas);

} // namespace vemo::cobranca
