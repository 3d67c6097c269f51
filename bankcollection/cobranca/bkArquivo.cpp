/*
 * Bank-file bytes become text lines and text lines become bytes again, with Windows-1252 done
 * through one table that both directions share. TLeitorLinhas pulls 64 KB parts from a device in
 * lerParte, which picks the decoder at the first read, and Proxima cuts lines out of the decoded
 * text. m_texto and m_pos tie the two together: lerParte moves the untaken text to index 0, so
 * positions held across a call must be rebased. fLinhasArquivo runs that reader over a byte array,
 * and fBytesArquivo writes lines back with CR LF.
 */
#include "bkArquivo.h"

#include <QBuffer>
#include <QIODevice>

namespace vemo::cobranca {

namespace {

// Bytes 0x80 to 0x9F; 0 where the code page assigns none.
constexpr char16_t kFaixa80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// A slot of 0 matches only its own code, so byte 0x81 read as U+0081 is written as 0x81 again. The
// euro sign, 0x20AC, is found at index 0 and gives 0x80.
char byteDe(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (int i = 0; i < 32; ++i) {
        if (kFaixa80[i] == c || (kFaixa80[i] == 0 && c == char16_t(0x80 + i)))
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

QByteArray fParaWindows1252(const QString& texto)
{
    QByteArray r;
    r.reserve(texto.size());
    for (QChar c : texto)
        r += byteDe(c.unicode());
    return r;
}

QString fDeWindows1252(const QByteArray& bytes)
{
    QString r;
    r.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = quint8(b);
        if (u >= 0x80 && u <= 0x9F && kFaixa80[u - 0x80] != 0)
            r += QChar(kFaixa80[u - 0x80]);
        else
            r += QChar(u);
    }
    return r;
}

QStringList fLinhasArquivo(const QByteArray& bytes)
{
    QByteArray copia = bytes;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    TLeitorLinhas leitor(buffer);
    QStringList linhas;
    QString linha;
    while (leitor.Proxima(linha) == TLeitorLinhas::Leitura::Linha)
        linhas << linha;
    return linhas;
}

bool TLeitorLinhas::lerParte()
{
    // Parts of 64 KB: a line of any size costs no more than its limit.
    constexpr qint64 kParte = 64 * 1024;
    QByteArray bytes = m_arquivo.read(kParte);
    if (!m_iniciado) {
        m_iniciado = true;
        // The byte-order mark may come split over short reads.
        while (bytes.size() < 3 && !m_arquivo.atEnd()) {
            const QByteArray mais = m_arquivo.read(kParte);
            if (mais.isEmpty())
                break;
            bytes += mais;
        }
        if (bytes.startsWith("\xEF\xBB\xBF")) {
            m_decodificador.emplace(QStringDecoder::Utf8);
            bytes.remove(0, 3);
        } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
            m_decodificador.emplace(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
            bytes.remove(0, 2);
        }
    }
    if (bytes.isEmpty())
        return false;
    // Taken text is dropped before the new part is appended, so the buffer keeps just the
    // unfinished line plus one part.
    m_texto.remove(0, m_pos);
    m_pos = 0;
    // The decoder keeps its state between calls, so a character split across two parts is
    // completed by the next one.
    m_texto += m_decodificador ? m_decodificador->decode(bytes) : fDeWindows1252(bytes);
    return true;
}

TLeitorLinhas::Leitura TLeitorLinhas::Proxima(QString& linha, qsizetype maxCaracteres)
{
    if (m_fim)
        return Leitura::Fim;
    qsizetype procurado = m_pos; // up to here no line end
    for (;;) {
        // The LF of a CR LF pair may be the first character of the next part, so the flag stays
        // set until a character is there to look at.
        if (m_aposCR && m_pos < m_texto.size()) {
            if (m_texto.at(m_pos) == QLatin1Char('\n'))
                ++m_pos;
            m_aposCR = false;
            procurado = m_pos;
        }
        qsizetype i = procurado;
        while (i < m_texto.size() && m_texto.at(i) != QLatin1Char('\r') && m_texto.at(i) != QLatin1Char('\n'))
            ++i;
        const qsizetype tamanho = i - m_pos;
        // Tested before a line end is known, so an endless line is refused as soon as the buffered
        // text exceeds the limit. A line of exactly maxCaracteres passes, and a negative limit
        // turns the test off.
        if (maxCaracteres >= 0 && tamanho > maxCaracteres) {
            ++m_numero;
            m_fim = true;
            return Leitura::Longa;
        }
        if (i < m_texto.size()) {
            linha = m_texto.mid(m_pos, tamanho);
            m_aposCR = m_texto.at(i) == QLatin1Char('\r');
            m_pos = i + 1;
            ++m_numero;
            return Leitura::Linha;
        }
        // Kept relative to m_pos so that the characters already searched are not searched again
        // after the text moves.
        procurado = i - m_pos;
        if (!lerParte()) {
            m_fim = true;
            // Nothing is left after a final line end, so no empty line is given or counted.
            if (m_pos >= m_texto.size())
                return Leitura::Fim;
            linha = m_texto.mid(m_pos);
            m_pos = m_texto.size();
            ++m_numero;
            return Leitura::Linha;
        }
        procurado += m_pos; // lerParte moved the text to the start
    }
}

QByteArray fBytesArquivo(const QStringList& linhas)
{
    // One buffer of the file's size, filled in place: a remittance of
    // 100,000 records is 40 MB.
    qsizetype total = 0;
    // byteDe gives one byte per UTF-16 unit, so "AB" and an empty line need 4 + 2 = 6 bytes. The
    // fill loop below writes without a bounds check and relies on this sum.
    for (const QString& l : linhas)
        total += l.size() + 2;
    QByteArray r(total, Qt::Uninitialized);
    char* p = r.data();
    for (const QString& l : linhas) {
        for (QChar c : l)
            *p++ = byteDe(c.unicode());
        *p++ = '\r';
        *p++ = '\n';
    }
    return r;
}

} // namespace vemo::cobranca
