#include "bkArquivo.h"

#include <QStringDecoder>

namespace vemo::cobranca {

namespace {

// Bytes 0x80 to 0x9F; 0 where the code page assigns none.
constexpr char16_t kFaixa80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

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
    QString texto;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        texto = QString::fromUtf8(bytes.mid(3));
    else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        texto = dec.decode(bytes.mid(2));
    } else
        texto = fDeWindows1252(bytes);

    QStringList linhas;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            linhas << texto.mid(inicio, i - inicio);
            if (c == QLatin1Char('\r') && i + 1 < n && texto.at(i + 1) == QLatin1Char('\n'))
                ++i;
            inicio = i + 1;
        }
    }
    if (inicio < n)
        linhas << texto.mid(inicio);
    return linhas;
}

QByteArray fBytesArquivo(const QStringList& linhas)
{
    // One buffer of the file's size, filled in place: a remittance of
    // 100,000 records is 40 MB.
    qsizetype total = 0;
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
