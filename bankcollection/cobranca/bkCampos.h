#pragma once
// Field and check-digit helpers of the bank collection: the fitting of a
// value into a fixed-width field of a bank file, the text cleaners and the
// modulo-10 and modulo-11 check digits the bank classes and the barcode use.

#include <QString>

namespace vemo::cobranca {

// Fits a value into a field of a bank file: upper case and trimmed; each
// character outside the 94 a bank file takes (blank, digits, ASCII letters
// and the punctuation ` ~ ' " ! @ # $ % ^ & * ( ) _ - + = | / \ { } [ ] : ; , . < >)
// becomes its base letter when it is an accented vowel, Ç or Ñ, else a blank;
// then left-aligned (first iTamanho characters, fill after) or right-aligned
// (fill before, last iTamanho characters). Only a digit or an ASCII letter
// fills; any other fill character means a blank.
QString AjustarCampo(const QString& sTexto, int iTamanho, bool bEsquerda = true, QChar cPreenche = QLatin1Char(' '));
// The same, appended to destino (the record writers build a line this way).
void AjustarCampoEm(QString& destino, const QString& sTexto, int iTamanho, bool bEsquerda = true,
                    QChar cPreenche = QLatin1Char(' '));

// The digits "0" to "9" of the text, in order.
QString SomenteDigitos(const QString& sTexto);

// The accented letters of Portuguese become their base letter (the rules
// library's map of 28 letters); every other character stays.
QString RemoverAcentos(const QString& sTexto);

// The value laid into an edit mask ("!000.000.000-00;0; ", "00000-000;0; ").
QString FormatarMascara(const QString& sMascara, const QString& sValor);

// Modulo-10 check digit: weights 2, 1, 2, ... from the right, the digits of
// the products added; 10 minus the sum modulo 10, 0 for 10. A character that
// is not a digit raises the conversion error ("'x' is not a valid integer
// value").
QString DigitoModulo10(const QString& sNumero);

// Modulo-11 check digit: weights 2 up to iBase from the right, again from 2.
// With bResto the remainder of the sum by 11 ("0" to "10"); else 11 minus the
// remainder, "0" for 10 and 11. Non-digits raise the conversion error.
QString DigitoModulo11(const QString& sNumero, int iBase = 9, bool bResto = false);

} // namespace vemo::cobranca
