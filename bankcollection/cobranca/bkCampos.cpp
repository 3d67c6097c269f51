/*
 * Text is fitted into the fixed-width fields of bank files, and check digits are computed over
 * digit strings. AjustarCampoEm normalises the fill character and width, then sends pure ASCII
 * text to ajustarAscii and other text through a slower path with accent replacement. Both paths
 * trim, upper-case, replace unsupported characters, then cut or pad to the exact width, and a
 * change to one must be made in the other. The modulo functions share valorDigito, which raises an
 * exception on anything but 0 to 9.
 */
#include "bkCampos.h"

#include <algorithm>

#include "core/rules/UTextos.h"
#include "platform/data/EditMask.h"
#include "platform/data/Errors.h"

namespace vemo::cobranca {

namespace {

bool letraAscii(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

bool digito(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool caracterPermitido(QChar c)
{
    static const QString pontuacao = QStringLiteral("`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>");
    return c == QLatin1Char(' ') || digito(c) || letraAscii(c) || (c.unicode() < 0x80 && pontuacao.contains(c));
}

// The two strings run in parallel, so "Ç" at index 5 becomes "C"; both must keep the same length
// and order. Only capitals are listed, so the caller has to upper-case first. Anything else
// becomes a space.
QChar substituto(QChar c)
{
    static const QString de = QString::fromUtf8("ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜ");
    static const QString para = QStringLiteral("AAAAACEEEEIIIINOOOOOUUUU");
    const int i = de.indexOf(c);
    return i >= 0 ? para.at(i) : QLatin1Char(' ');
}

int valorDigito(QChar c)
{
    if (!digito(c))
        throw Exception(QStringLiteral("'%1' is not a valid integer value").arg(c));
    return c.unicode() - '0';
}

} // namespace

namespace {

// The same ASCII characters that QString::trimmed removes, which keeps both paths of
// AjustarCampoEm alike.
bool espacoAscii(char16_t c)
{
    return c == u' ' || (c >= 9 && c <= 13);
}

// AjustarCampo for a text of ASCII characters only (nearly every field of a
// bank file), appended to destino without building the steps as texts.
void ajustarAscii(QString& destino, const QString& texto, int tamanho, bool esquerda, QChar preenche)
{
    const char16_t* c = reinterpret_cast<const char16_t*>(texto.constData());
    qsizetype inicio = 0, fim = texto.size();
    while (inicio < fim && espacoAscii(c[inicio]))
        ++inicio;
    while (fim > inicio && espacoAscii(c[fim - 1]))
        --fim;
    // Text that is too long loses its end when aligned left and its start when aligned right:
    // "12345" in width 3 gives "123" or "345".
    const qsizetype n = qMin<qsizetype>(fim - inicio, tamanho);
    if (!esquerda)
        inicio = fim - n;
    const qsizetype falta = tamanho - n;
    const qsizetype base = destino.size();
    destino.resize(base + tamanho);
    // Taken after the resize, which may move the buffer. The falta fill characters and n text
    // characters together overwrite all the new places.
    char16_t* d = reinterpret_cast<char16_t*>(destino.data()) + base;
    const char16_t fill = preenche.unicode();
    if (!esquerda)
        d = std::fill_n(d, falta, fill);
    for (qsizetype i = inicio; i < inicio + n; ++i) {
        char16_t x = c[i];
        if (x >= u'a' && x <= u'z')
            x = char16_t(x - 32);
        else if (!caracterPermitido(QChar(x)))
            x = u' ';
        *d++ = x;
    }
    if (esquerda)
        std::fill_n(d, falta, fill);
}

bool soAscii(const QString& texto)
{
    for (QChar c : texto) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

} // namespace

void AjustarCampoEm(QString& destino, const QString& sTexto, int iTamanho, bool bEsquerda, QChar cPreenche)
{
    // A fill character that is neither a letter nor a digit turns into a space.
    const QChar preenche = digito(cPreenche) || letraAscii(cPreenche) ? cPreenche.toUpper() : QLatin1Char(' ');
    const int tamanho = qMax(0, iTamanho);
    if (soAscii(sTexto)) {
        ajustarAscii(destino, sTexto, tamanho, bEsquerda, preenche);
        return;
    }
    // Upper-casing comes first because substituto knows capitals only: "São" in width 6, aligned
    // left with spaces, becomes "SAO" and three spaces. It can also lengthen the text, so the
    // padding is measured afterwards.
    QString texto = sTexto.toUpper().trimmed();
    for (QChar& c : texto) {
        if (!caracterPermitido(c))
            c = substituto(c);
    }
    const int falta = qMax(0, tamanho - int(texto.size()));
    destino += (bEsquerda ? texto.left(tamanho) + QString(falta, preenche)
                          : QString(falta, preenche) + texto.right(tamanho))
                   .toUpper();
}

QString AjustarCampo(const QString& sTexto, int iTamanho, bool bEsquerda, QChar cPreenche)
{
    QString r;
    r.reserve(qMax(0, iTamanho));
    AjustarCampoEm(r, sTexto, iTamanho, bEsquerda, cPreenche);
    return r;
}

QString SomenteDigitos(const QString& sTexto)
{
    QString r;
    r.reserve(sTexto.size());
    for (QChar c : sTexto) {
        if (digito(c))
            r += c;
    }
    return r;
}

QString RemoverAcentos(const QString& sTexto)
{
    return fRemoveAcentos(sTexto);
}

QString FormatarMascara(const QString& sMascara, const QString& sValor)
{
    return EditMask::formatMaskText(sMascara, sValor);
}

// Weights 2 and 1 alternate from the right and the digits of each product are added: "19" gives
// 18, counted as 1 + 8, plus 1, so 10 and the digit "0". An empty text also gives "0".
QString DigitoModulo10(const QString& sNumero)
{
    int soma = 0;
    int peso = 2;
    for (int i = int(sNumero.size()) - 1; i >= 0; --i) {
        const int produto = valorDigito(sNumero.at(i)) * peso;
        soma += produto / 10 + produto % 10;
        peso = peso == 2 ? 1 : 2;
    }
    const int d = 10 - soma % 10;
    return QString::number(d == 10 ? 0 : d);
}

// Weights run from 2 up to iBase from the right and then start again. With iBase 9, "123" gives
// 3*2 + 2*3 + 1*4 = 16, remainder 5, digit "6".
QString DigitoModulo11(const QString& sNumero, int iBase, bool bResto)
{
    int soma = 0;
    int peso = 2;
    for (int i = int(sNumero.size()) - 1; i >= 0; --i) {
        soma += valorDigito(sNumero.at(i)) * peso;
        peso = peso >= iBase ? 2 : peso + 1;
    }
    const int resto = soma % 11;
    // The bare remainder can be "10", two characters, so a caller asking for it has to handle that
    // case.
    if (bResto)
        return QString::number(resto);
    const int d = 11 - resto;
    // Remainders 0 and 1 would give 11 and 10, and both become "0".
    return QString::number(d >= 10 ? 0 : d);
}

} // namespace vemo::cobranca
