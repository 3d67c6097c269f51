#pragma once
// An amount of money in upper-case Portuguese words, laid out over a fixed
// number of lines of fixed width, justified and padded, as printed receipts
// and cheques need.

#include <QChar>
#include <QString>
#include <QStringList>

namespace vemo::packs {

// Currency types: 1 cruzeiro, 2 dólar, 3 real; 0 (and any other value) is 3.
enum TipoMoeda { tmPadrao = 0, tmCruzeiro = 1, tmDolar = 2, tmReal = 3 };

// iLinhas lines of exactly iLargura characters holding the amount in words
// between the prefix and the suffix (TextoExtenso), justified line by line
// and padded with the fill character (DistribuiExtenso). Amounts are rounded
// to cents; negative amounts and amounts of one thousand million or more
// raise an error.
QStringList ValorExtenso(double dValor, const QString& sPrefixo, const QString& sSufixo, int iLinhas, int iLargura,
                         QChar cPreenchimento, int iMoeda);

// The words before the layout: the prefix and a blank, the millions, the
// thousands, the units with the currency name, the cents, a blank and the
// suffix. Words keep the blanks of their tables (" TRES ", " DOZE ").
QString TextoExtenso(double dValor, const QString& sPrefixo, const QString& sSufixo, int iMoeda);

// Lays a text out: cut into iLinhas slices of iLargura characters (words may
// be cut); each slice loses its trailing blanks and, when it is then at most
// 20 characters short and does not end with ".", has its gaps widened from
// the right until it fills the width; the slices are joined, the trailing
// blanks dropped, the fill character appended up to iLinhas x iLargura, and
// the result cut into the lines again.
QStringList DistribuiExtenso(const QString& sTexto, int iLinhas, int iLargura, QChar cPreenchimento);

} // namespace vemo::packs
