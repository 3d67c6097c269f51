#pragma once
// Bank files as bytes: Windows-1252 by the system's own table (no locale
// involved), CR LF after every line.

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <optional>

class QIODevice;

namespace vemo::cobranca {

// Windows-1252 bytes of a text; a character the code page lacks becomes "?".
QByteArray fParaWindows1252(const QString& texto);
// The text of Windows-1252 bytes (the five unassigned bytes keep their code).
QString fDeWindows1252(const QByteArray& bytes);

// The lines of a file: a byte-order mark selects UTF-8 or UTF-16, else
// Windows-1252; CR LF, LF or CR end a line; a last empty line is no line.
QStringList fLinhasArquivo(const QByteArray& bytes);

// The lines of a file read one at a time, as fLinhasArquivo splits them,
// holding no more than a part of the file and the line under way: a line
// longer than the caller's limit is not read on.
class TLeitorLinhas {
public:
    enum class Leitura { Linha, Fim, Longa };

    explicit TLeitorLinhas(QIODevice& arquivo) : m_arquivo(arquivo) {}

    // Linha: the next line is in linha. Fim: the file has no more lines.
    // Longa: the next line has more than maxCaracteres characters (its end
    // not sought); the reader stops there.
    Leitura Proxima(QString& linha, qsizetype maxCaracteres = -1);
    // The number of the line Proxima gave or refused last (from 1).
    int NumeroLinha() const { return m_numero; }

private:
    // Decodes one more part of the file into m_texto; false at its end.
    bool lerParte();

    QIODevice& m_arquivo;
    bool m_iniciado = false;
    std::optional<QStringDecoder> m_decodificador; // none: Windows-1252
    QString m_texto;                               // decoded, from m_pos on not yet taken
    qsizetype m_pos = 0;
    bool m_aposCR = false; // the last line ended with CR: a LF next belongs to it
    bool m_fim = false;
    int m_numero = 0;
};

// The bytes of a file: each line, the last one too, followed by CR LF.
QByteArray fBytesArquivo(const QStringList& linhas);

} // namespace vemo::cobranca
