/*
 * Turns an amount into Portuguese words and fits them into lines of fixed width. TextoExtenso
 * writes the number as a digit string, cuts it into groups of three, has palavras word each group
 * and adds scales, joining "E" and currency. DistribuiExtenso then slices that text, lets alarga
 * stretch the slices that are nearly full, and pads the rest. The only shared data are the
 * constant word tables, whose entries bring their own blanks.
 */
#include "UExtenso_Packs.h"

#include "platform/data/Errors.h"
#include "platform/data/Format.h"

namespace vemo::packs {

namespace {

// Indexed by digit minus one, so zero must be ruled out first. The blanks inside the entries count
// towards the line width: changing them moves the line cuts.
const char* const kUnidades[] = {"UM ", "DOIS ", " TRES ", " QUATRO ", " CINCO ", " SEIS ", " SETE ", " OITO ", " NOVE "};
const char* const kDezADezenove[] = {"DEZ ",      "ONZE ",      " DOZE ",     "TREZE ",   "QUATORZE ",
                                     "QUINZE ",   "DEZESSEIS ", "DEZESSETE ", "DEZOITO ", "DEZENOVE "};
const char* const kDezenas[] = {"DEZ ",      "VINTE ",    "TRINTA ",  "QUARENTA ", "CINQUENTA ",
                                "SESSENTA ", "SETENTA ",  "OITENTA ", "NOVENTA "};
const char* const kCentenas[] = {"CENTO ",      "DUZENTOS ",   "TREZENTOS ",  "QUATROCENTOS ", "QUINHENTOS ",
                                 "SEISCENTOS ", "SETECENTOS ", "OITOCENTOS ", "NOVECENTOS "};
const char* const kMoedaSingular[] = {"CRUZEIRO ", "DOLAR ", "REAL "};
const char* const kMoedaPlural[] = {"CRUZEIROS ", "DOLARES ", "REAIS "};

// The words of a group of three digits; nothing for "000".
QString palavras(const QString& grupo)
{
    // Needs exactly three digits. For "115", c is 1 and du is 15, which gives "CENTO E QUINZE ";
    // the 5 is not worded again because dezADezenove is true.
    const int c = grupo.at(0).digitValue();
    const int d = grupo.at(1).digitValue();
    const int u = grupo.at(2).digitValue();
    const int du = d * 10 + u;
    const bool dezADezenove = du >= 10 && du <= 19;
    QString w;
    if (c != 0)
        w += grupo == QLatin1String("100") ? QStringLiteral("CEM ") : QString::fromLatin1(kCentenas[c - 1]);
    if (dezADezenove)
        w += (c != 0 ? QStringLiteral("E ") : QString()) + QString::fromLatin1(kDezADezenove[du - 10]);
    if (d >= 2)
        w += (c != 0 ? QStringLiteral("E ") : QString()) + QString::fromLatin1(kDezenas[d - 1]);
    if (u != 0 && !dezADezenove)
        w += (c != 0 || d != 0 ? QStringLiteral("E ") : QString()) + QString::fromLatin1(kUnidades[u - 1]);
    return w;
}

// Widens the gaps of the slice from the right until it is iLargura long.
void alarga(QString& s, int iLargura)
{
    // The marker keeps gaps not yet widened apart from the blanks just inserted, so each gap grows
    // once per pass. "A B C" to width 8: the first pass gives "A  B  C" (7), the second doubles
    // only the last blank and reaches 8.
    const QChar marca(0x1);
    while (s.size() < iLargura && s.contains(QLatin1Char(' '))) {
        const qsizetype faltam = iLargura - s.size();
        s.replace(QLatin1Char(' '), marca);
        for (qsizetype i = 0; i < faltam; ++i) {
            const qsizetype at = s.lastIndexOf(marca);
            if (at < 0)
                break;
            s.replace(at, 1, QStringLiteral("  "));
        }
        s.replace(marca, QLatin1Char(' '));
    }
}

QString semBrancosAoFim(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

} // namespace

QString TextoExtenso(double dValor, const QString& sPrefixo, const QString& sSufixo, int iMoeda)
{
    QString valor = formatFloat(QStringLiteral("0.00"), dValor);
    valor.replace(QLatin1Char(','), QLatin1Char('.'));
    // Twelve characters are 999999999.99. The test looks at the rounded text, so 999999999.999 is
    // refused too.
    if (valor.startsWith(QLatin1Char('-')) || valor.size() > 12)
        throw Exception(QStringLiteral("Valor fora da faixa do extenso: ") + formatFloat(QStringLiteral("#,##0.00"), dValor));
    // Fixed positions from here on: 1234.5 becomes "0000001234.50", with millions "000", thousands
    // "001", units "234" and cents "50".
    valor = valor.rightJustified(13, QLatin1Char('0'));

    const int moeda = (iMoeda >= tmCruzeiro && iMoeda <= tmReal ? iMoeda : tmReal) - 1;
    const QString singular = QString::fromLatin1(kMoedaSingular[moeda]);
    const QString plural = QString::fromLatin1(kMoedaPlural[moeda]);
    const QString milhoes = valor.mid(1, 3);
    const QString milhares = valor.mid(4, 3);
    const QString unidades = valor.mid(7, 3);
    const QString centavos = QStringLiteral("0") + valor.right(2);
    const int nMilhoes = milhoes.toInt();
    const int nMilhares = milhares.toInt();
    const int nUnidades = unidades.toInt();
    const int nCentavos = centavos.toInt();
    const qint64 inteiro = valor.mid(1, 9).toLongLong();

    // "E" joins a scale to the last group when that group is below one hundred
    // or a round hundred ("UM MIL E CEM", "UM MILHAO E UM MIL"); round millions
    // take "DE" before the currency ("UM MILHAO DE REAIS").
    const auto junta = [](int n) { return n < 100 || n % 100 == 0; };
    QString texto;
    if (nMilhoes != 0)
        texto = palavras(milhoes) + (nMilhoes == 1 ? QStringLiteral("MILHAO ") : QStringLiteral("MILHOES "));
    texto = sPrefixo + QLatin1Char(' ') + texto;
    if (nMilhares != 0) {
        // The thousands are the last group only when the units are zero; otherwise the "E" is left
        // to the units.
        if (nMilhoes != 0 && nUnidades == 0 && junta(nMilhares))
            texto += QStringLiteral("E ");
        texto += palavras(milhares) + QStringLiteral("MIL ");
    }
    if (nUnidades != 0) {
        if ((nMilhoes != 0 || nMilhares != 0) && junta(nUnidades))
            texto += QStringLiteral("E ");
        // The singular depends on the whole integer part, not on the last group: 1001 gives "UM
        // MIL E UM REAIS".
        texto += palavras(unidades) + (inteiro == 1 ? singular : plural);
    }
    if (nUnidades == 0 && nMilhares == 0 && nMilhoes != 0)
        texto += QStringLiteral("DE ") + plural;
    else if (nUnidades == 0 && nMilhares != 0)
        texto += plural;
    // With no integer part no currency is named: 0.50 gives just "CINQUENTA CENTAVOS" between
    // prefix and suffix.
    if (nCentavos != 0) {
        if (inteiro != 0)
            texto += QStringLiteral(" E ");
        texto += palavras(centavos) + (nCentavos == 1 ? QStringLiteral("CENTAVO") : QStringLiteral("CENTAVOS"));
    }
    return texto + QLatin1Char(' ') + sSufixo;
}

QStringList DistribuiExtenso(const QString& sTexto, int iLinhas, int iLargura, QChar cPreenchimento)
{
    QString junto;
    for (int i = 0; i < iLinhas; ++i) {
        QString fatia = semBrancosAoFim(sTexto.mid(qsizetype(i) * iLargura, iLargura));
        if (iLargura - fatia.size() <= 20 && !fatia.endsWith(QLatin1Char('.')))
            alarga(fatia, iLargura);
        // A slice left short is followed directly by the next one, so later text moves forward
        // when the lines are cut again.
        junto += fatia;
    }
    const qsizetype total = qsizetype(iLinhas) * iLargura;
    junto = (semBrancosAoFim(junto) + QString(total, cPreenchimento)).left(total);
    QStringList linhas;
    for (int i = 0; i < iLinhas; ++i)
        linhas << junto.mid(qsizetype(i) * iLargura, iLargura);
    return linhas;
}

QStringList ValorExtenso(double dValor, const QString& sPrefixo, const QString& sSufixo, int iLinhas, int iLargura,
                         QChar cPreenchimento, int iMoeda)
{
    return DistribuiExtenso(TextoExtenso(dValor, sPrefixo, sSufixo, iMoeda), iLinhas, iLargura, cPreenchimento);
}

} // namespace vemo::packs
