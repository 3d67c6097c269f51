/*
 * Turns dates and amounts into Portuguese text by table lookup. ValorExtenso fixes the amount as a
 * 13-character text, cuts it into groups of three digits and joins the words Converte gives for
 * each group; Converte also gets the whole text, because the currency word and the joining " E "
 * depend on the full amount. The two label classes keep their inputs as members and rebuild the
 * caption through atualiza when a setter changes one.
 */
#include "DLV_Extenso.h"

#include "platform/data/Format.h"

namespace vemo::dlv {

namespace {

// Indexed by digit - 1; zero has no word, so callers must test for it first.
const char* const kUnidades[] = {"UM ", "DOIS ", " TRES ", " QUATRO ", " CINCO ", " SEIS ", " SETE ", " OITO ", " NOVE "};
// Indexed by the last two digits - 10, for 10 to 19.
const char* const kDez[] = {"DEZ ",      "ONZE ",      " DOZE ",    "TREZE ",   "QUATORZE ",
                            "QUINZE ",   "DEZESSEIS ", "DEZESSETE ", "DEZOITO ", "DEZENOVE "};
// Indexed by the tens digit - 2, since 10 to 19 have their own table.
const char* const kDezenas[] = {"VINTE ",    "TRINTA ",  "QUARENTA ", "CINQUENTA ",
                                "SESSENTA ", "SETENTA ", "OITENTA ",  "NOVENTA "};
// Entry 0 serves 101 to 199; exactly 100 is "CEM", chosen in Converte.
const char* const kCentenas[] = {"CENTO ",       "DUZENTOS ",   "TREZENTOS ",  "QUATROCENTOS ", "QUINHENTOS ",
                                 "SEISCENTOS ",  "SETECENTOS ", "OITOCENTOS ", "NOVECENTOS "};
const char* const kMeses[] = {"Janeiro", "Fevereiro", "Março",    "Abril",   "Maio",     "Junho",
                              "Julho",   "Agosto",    "Setembro", "Outubro", "Novembro", "Dezembro"};

QString word(const char* w)
{
    // The tables hold UTF-8 bytes ("Março"), so a Latin-1 conversion would garble the accents.
    return QString::fromUtf8(w);
}

// Integer part (the three groups read together) and cents of a StrZero text.
qint64 parteInteira(const QString& s)
{
    // Skips character 0 and reads the nine digits before the point, so the text must be the
    // 13-character form: "0000001234.50" gives 1234.
    return s.mid(1, 9).toLongLong();
}

int centavos(const QString& s)
{
    return s.right(2).toInt();
}

} // namespace

QString DataExtenso(const QString& sCidade, const QDate& dData)
{
    const int dia = dData.day();
    // The month table starts at 0, so March (3) reads entry 2.
    QString texto = QString::number(dia) + (dia == 1 ? QStringLiteral("º de ") : QStringLiteral(" de "))
                    + word(kMeses[dData.month() - 1]) + QStringLiteral(" de ")
                    + QStringLiteral("%1").arg(dData.year(), 4, 10, QLatin1Char('0'));
    // Trimming serves the test only; blanks around a real city name stay in the text.
    if (!sCidade.trimmed().isEmpty())
        texto = sCidade + QStringLiteral(", ") + texto;
    return texto;
}

QString StrZero(double dValor, int iTamanho, int iDecimais)
{
    const QString formato = iDecimais > 0 ? QStringLiteral("0.") + QString(iDecimais, QLatin1Char('0'))
                                          : QStringLiteral("0");
    QString texto = formatFloat(formato, dValor);
    // Makes the separator a point whichever of the two formatFloat wrote.
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    // Pads only, never cuts: a longer number comes back longer than iTamanho, which ValorExtenso
    // detects by the size. The zeros also go before a minus sign, so -12.5 at width 13 gives
    // "0000000-12.50".
    if (texto.size() < iTamanho)
        texto.prepend(QString(iTamanho - texto.size(), QLatin1Char('0')));
    return texto;
}

QString Converte(const QString& sGrupo, TipoGrupo iTipo, const QString& sValor, const QString& sMoedaSingular,
                 const QString& sMoedaPlural)
{
    // Returns before the switch, so a zero group doesn't leave a lone "MIL " or currency word.
    if (sGrupo == QLatin1String("000"))
        return {};
    const int h = sGrupo.at(0).digitValue();
    const int t = sGrupo.at(1).digitValue();
    const int u = sGrupo.at(2).digitValue();
    // The last two digits are read together because 10 to 19 are single words: "015" gives 15 and
    // takes entry 5, "QUINZE ".
    const int tu = t * 10 + u;
    const bool dezAteDezenove = tu >= 10 && tu <= 19;
    const qint64 inteiro = parteInteira(sValor);

    QString w;
    // Joins the cents to the currency word before them; 0.50 has no integer part and starts
    // directly with "CINQUENTA ".
    if (iTipo == tgCentavos && inteiro != 0)
        w = QStringLiteral(" E ");
    if (h != 0)
        w += sGrupo == QLatin1String("100") ? QStringLiteral("CEM ") : word(kCentenas[h - 1]);
    if (dezAteDezenove)
        w += (h != 0 ? QStringLiteral("E ") : QString()) + word(kDez[tu - 10]);
    if (t >= 2)
        w += (h != 0 ? QStringLiteral("E ") : QString()) + word(kDezenas[t - 2]);
    // Skipped for 10 to 19, whose word already covers the units digit.
    if (u != 0 && !dezAteDezenove)
        w += (h != 0 || t != 0 ? QStringLiteral("E ") : QString()) + word(kUnidades[u - 1]);

    switch (iTipo) {
    case tgMilhoes:
        w += sGrupo.toInt() == 1 ? QStringLiteral("MILHAO ") : QStringLiteral("MILHOES ");
        break;
    case tgMilhares:
        w += QStringLiteral("MIL ");
        break;
    case tgUnidades:
        // Tests the whole integer part, not this group: 1.00 takes the singular, but 1001.00,
        // whose last group is also "001", takes the plural.
        w += inteiro == 1 ? sMoedaSingular : sMoedaPlural;
        break;
    case tgCentavos:
        w += centavos(sValor) == 1 ? QStringLiteral("CENTAVO") : QStringLiteral("CENTAVOS");
        break;
    }
    return w;
}

QString ValorExtenso(const QString& sMoedaSingular, const QString& sMoedaPlural, double dValor)
{
    // Character 0 is the thousand millions, 1 to 9 are the three groups, 10 is the point and 11 to
    // 12 are the cents; every offset below relies on this.
    const QString s = StrZero(dValor, 13, 2);
    // Ten integer digits, the point and two decimals; anything else (a sign,
    // an eleventh digit) the words cannot hold, and neither the digit of the
    // thousand millions, which is not read.
    if (s.size() != 13 || s.at(0) != QLatin1Char('0') || s.contains(QLatin1Char('-')))
        return {};
    // 2015300.07 is "0002015300.07" and splits into "002", "015", "300" and, with the added zero
    // that makes three digits, "007".
    const QString milhoes = s.mid(1, 3);
    const QString milhares = s.mid(4, 3);
    const QString unidades = s.mid(7, 3);
    const QString cents = QStringLiteral("0") + s.right(2);

    QString r;
    if (milhoes.toInt() != 0)
        r = Converte(milhoes, tgMilhoes, s, sMoedaSingular, sMoedaPlural);
    if (milhares.toInt() != 0) {
        r += Converte(milhares, tgMilhares, s, sMoedaSingular, sMoedaPlural);
        if (unidades.toInt() != 0)
            r += QStringLiteral(" E ");
    }
    if (unidades.toInt() != 0)
        r += Converte(unidades, tgUnidades, s, sMoedaSingular, sMoedaPlural);
    // Converte adds the currency word only with the units group, so when that group is zero it is
    // added here: 2000.00 ends in "MIL REAIS".
    if (unidades.toInt() == 0 && parteInteira(s) != 0)
        r += sMoedaPlural;
    if (cents.toInt() != 0)
        r += Converte(cents, tgCentavos, s, sMoedaSingular, sMoedaPlural);
    return r;
}

// --- Controls -------------------------------------------------------------------------

TQRDLV_DataExtenso::TQRDLV_DataExtenso(Band* band) : ReportLabel(band), m_data(QDate::currentDate())
{
    // The member defaults are already set here, so the label starts with "CIDADE" and today's
    // date.
    atualiza();
}

void TQRDLV_DataExtenso::SetCidade(const QString& cidade)
{
    if (cidade == m_cidade)
        return;
    m_cidade = cidade;
    atualiza();
}

void TQRDLV_DataExtenso::SetData(const QDate& data)
{
    if (data == m_data)
        return;
    m_data = data;
    atualiza();
}

void TQRDLV_DataExtenso::atualiza()
{
    SetCaption(DataExtenso(m_cidade, m_data));
}

// Builds no caption, unlike the date label; the first setter that changes a value does.
TQRDLV_ValorExtenso::TQRDLV_ValorExtenso(Band* band) : ReportLabel(band) { }

void TQRDLV_ValorExtenso::SetValor(Currency valor)
{
    if (valor == m_valor)
        return;
    m_valor = valor;
    atualiza();
}

void TQRDLV_ValorExtenso::SetMoedaSingular(const QString& moeda)
{
    if (moeda == m_singular)
        return;
    m_singular = moeda;
    atualiza();
}

void TQRDLV_ValorExtenso::SetMoedaPlural(const QString& moeda)
{
    if (moeda == m_plural)
        return;
    m_plural = moeda;
    atualiza();
}

void TQRDLV_ValorExtenso::atualiza()
{
    SetCaption(ValorExtenso(m_singular, m_plural, m_valor.toDouble()));
}

} // namespace vemo::dlv

#include "moc_DLV_Extenso.cpp"
