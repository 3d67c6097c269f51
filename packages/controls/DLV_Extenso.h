#pragma once
// Dates and money amounts in Portuguese words, as text and as report labels
// that keep their caption up to date.
//
//   DataExtenso("São Paulo", 01/03/2024) -> "São Paulo, 1º de Março de 2024"
//   ValorExtenso("REAL", "REAIS", 1234.56)
//     -> "UM MIL  E DUZENTOS E TRINTA E  QUATRO REAIS E CINQUENTA E  SEIS CENTAVOS"
//
// The words keep the blanks of their tables exactly ("TRES" to "NOVE" and
// "DOZE" carry a leading blank), so some joins show two blanks. The
// currency words are used as given, without a change of case.

#include "platform/data/Currency.h"
#include "platform/report/ReportLabel.h"

#include <QDate>
#include <QString>

namespace vemo::dlv {

// Group kinds of Converte.
enum TipoGrupo { tgMilhoes = 1, tgMilhares = 2, tgUnidades = 3, tgCentavos = 4 };

// The day (without a leading zero; "1º" on the first), " de ", the month's
// name, " de " and the four-digit year; after the city and ", " when the
// city holds anything but blanks (the city is printed as given).
QString DataExtenso(const QString& sCidade, const QDate& dData);

// The amount in upper-case words with the currency words. 0.00 gives an
// empty text, and so do amounts the words cannot hold: negative ones and
// those of one thousand million or more. Amounts are rounded to cents.
QString ValorExtenso(const QString& sMoedaSingular, const QString& sMoedaPlural, double dValor);

// The words of one group of three digits of the amount written by StrZero
// (sValor, 13 characters), followed by the group's name.
QString Converte(const QString& sGrupo, TipoGrupo iTipo, const QString& sValor, const QString& sMoedaSingular,
                 const QString& sMoedaPlural);

// The value with that many decimals (a point before them), padded on the
// left with zeros to the width: StrZero(1234.5, 13, 2) = "0000001234.50".
QString StrZero(double dValor, int iTamanho, int iDecimais);

// A label printing DataExtenso(Cidade, Data); the caption follows every
// change of either.
class TQRDLV_DataExtenso : public ReportLabel {
    Q_OBJECT
public:
    explicit TQRDLV_DataExtenso(Band* band);

    QString Cidade() const { return m_cidade; }
    void SetCidade(const QString& cidade);
    QDate Data() const { return m_data; }
    void SetData(const QDate& data);

private:
    void atualiza();

    QString m_cidade = QStringLiteral("CIDADE");
    QDate m_data;
};

// A label printing ValorExtenso(MoedaSingular, MoedaPlural, Valor); the
// caption follows every change of the three.
class TQRDLV_ValorExtenso : public ReportLabel {
    Q_OBJECT
public:
    explicit TQRDLV_ValorExtenso(Band* band);

    Currency Valor() const { return m_valor; }
    void SetValor(Currency valor);
    QString MoedaSingular() const { return m_singular; }
    void SetMoedaSingular(const QString& moeda);
    QString MoedaPlural() const { return m_plural; }
    void SetMoedaPlural(const QString& moeda);

private:
    void atualiza();

    Currency m_valor;
    QString m_singular = QStringLiteral("REAL");
    QString m_plural = QStringLiteral("REAIS");
};

} // namespace vemo::dlv
