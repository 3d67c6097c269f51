#include "UDocumentos.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace vemo {

namespace {

bool digitoAscii(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QChar maiusculaAscii(QChar c)
{
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - (u'a' - u'A')) : c;
}

// The values of a number text of exactly `tamanho` characters, each its code
// minus 48: the first `comLetras` characters may be digits or letters A-Z
// (lower case read as upper case), the others digits only. nullopt when the
// text is shorter or longer or holds anything else.
std::optional<std::vector<int>> valoresDe(const QString& texto, qsizetype tamanho, qsizetype comLetras = 0)
{
    if (texto.size() != tamanho)
        return std::nullopt;
    std::vector<int> valores;
    valores.reserve(size_t(tamanho));
    for (qsizetype i = 0; i < tamanho; ++i) {
        const QChar c = maiusculaAscii(texto.at(i));
        const bool letra = i < comLetras && c >= u'A' && c <= u'Z';
        if (!letra && !digitoAscii(c))
            return std::nullopt;
        valores.push_back(c.unicode() - u'0');
    }
    return valores;
}

// Sum of the values times their weights, value by value from the first.
int somaPonderada(const std::vector<int>& valores, std::span<const int> pesos)
{
    int soma = 0;
    for (size_t i = 0; i < pesos.size(); ++i)
        soma += valores[i] * pesos[i];
    return soma;
}

// The modulus-11 check digit of CPF and CNPJ: 11 - (sum mod 11), 0 from 10 on.
int digitoMod11(int soma)
{
    const int r = 11 - soma % 11;
    return r >= 10 ? 0 : r;
}

// Both check digits of a number whose last two values are the check digits:
// the first is computed over the leading values with `primeiro`, the second
// over the same values with `segundo` plus 2 times the first check digit.
bool digitosConferem(const std::vector<int>& valores, std::span<const int> primeiro, std::span<const int> segundo)
{
    const size_t n = primeiro.size();
    const int d1 = digitoMod11(somaPonderada(valores, primeiro));
    const int d2 = digitoMod11(somaPonderada(valores, segundo) + 2 * d1);
    return d1 == valores[n] && d2 == valores[n + 1];
}

} // namespace

bool fCPFValido(const QString& sCPF)
{
    static constexpr std::array primeiro{10, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr std::array segundo{11, 10, 9, 8, 7, 6, 5, 4, 3};
    if (sCPF == QLatin1String("00000000000"))
        return false;
    const auto valores = valoresDe(sCPF, 11);
    return valores && digitosConferem(*valores, primeiro, segundo);
}

bool fCNPJValido(const QString& sCNPJ)
{
    static constexpr std::array primeiro{5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static constexpr std::array segundo{6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    if (sCNPJ == QLatin1String("00000000000000"))
        return false;
    const auto valores = valoresDe(sCNPJ, 14, 12);
    return valores && digitosConferem(*valores, primeiro, segundo);
}

QString fCCMArmazenado(const QString& sCCM)
{
    QString s;
    for (const QChar c : sCCM)
        if (c.isLetterOrNumber())
            s += c;
    return s;
}

QString fCNPJMaiusculo(const QString& sCNPJ)
{
    QString s = sCNPJ;
    for (QChar& c : s)
        c = maiusculaAscii(c);
    return s;
}

QString fMascaraCNPJ()
{
    return QStringLiteral(">aa.aaa.aaa/aaaa-99;0; ");
}

QString fMascaraDocumento(int iTipoPessoa)
{
    switch (iTipoPessoa) {
    case 0:
        return QStringLiteral("999.999.999-99;0; ");
    case 1:
        return fMascaraCNPJ();
    case 2:
        return QStringLiteral("999.999.999/999-99;0; ");
    default:
        return {};
    }
}

bool fPISValido(const QString& sPIS)
{
    static constexpr std::array pesos{3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    const auto valores = valoresDe(sPIS.trimmed(), 11);
    if (!valores)
        return false;
    const int r = somaPonderada(*valores, pesos) % 11;
    const int dv = r > 1 ? 11 - r : 0;
    return dv == (*valores)[10];
}

} // namespace vemo
