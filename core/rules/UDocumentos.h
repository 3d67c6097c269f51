#pragma once
// Brazilian document numbers as rules: the check digits of CPF, CNPJ and
// PIS/PASEP/NIT, the form a CNPJ is stored in, and the CNPJ's edit mask.
// Nothing here shows a message: the routines that refuse an invalid number
// with a box and end the action (fValidaCPF, fValidaCNPJ, fValidaPIS) are
// core's (core/UValidacao.h) and the packages' (UFuncoes_Packs.h), and call
// these.

#include <QString>

namespace vemo {

// CPF: exactly 11 digits 0-9, the last two the modulus-11 check digits of the
// first nine (weights 10..2, then 11..2 over the nine and the first check
// digit; 11 - sum mod 11, 0 from 10 on). "00000000000" is invalid; a number
// of one other repeated digit is judged by its check digits like any other.
bool fCPFValido(const QString& sCPF);

// CNPJ: exactly 14 characters. The first 12 (the root and the branch) are
// digits or letters A-Z, a letter typed in lower case read as its upper-case
// letter; the last two are numeric check digits. Each character counts its
// character code minus 48 (digits their value, A 17, B 18 ... Z 42) with the
// modulus-11 weights 5,4,3,2,9,8,7,6,5,4,3,2 for the first check digit and
// 6,5,4,3,2,9,8,7,6,5,4,3,2 over the twelve and the first check digit for
// the second (11 - sum mod 11, 0 from 10 on). A number of digits only gives
// the same result as it always did. "00000000000000" is invalid.
bool fCNPJValido(const QString& sCNPJ);

// The CNPJ as it is stored and searched: its letters in upper case, every
// other character as it was ("12abc34501de35" -> "12ABC34501DE35").
QString fCNPJMaiusculo(const QString& sCNPJ);

// The municipal registration (CCM, or an individual's NIT) as it is stored:
// without punctuation and blanks ("1.234.567-8" -> "12345678"), the digits
// the RPS batch writes and the municipality's return file names; letters
// stay as typed.
QString fCCMArmazenado(const QString& sCCM);

// The edit mask of a CNPJ field or masked edit: letters or digits in the 12
// positions of the root and the branch, typed letters shown and stored in
// upper case, digits in the 2 check-digit positions; the value keeps the 14
// characters without the literals, a blank for a position not filled.
QString fMascaraCNPJ();
// The edit mask of a person's document by the person kind: 0 CPF
// "999.999.999-99;0; ", 1 CNPJ (fMascaraCNPJ), 2 CAEPF
// "999.999.999/999-99;0; "; "" for another kind.
QString fMascaraDocumento(int iTipoPessoa);

// PIS/PASEP/NIT: the text without surrounding blanks must be 11 digits;
// weights 3,2,9,8,7,6,5,4,3,2 on the first ten, r = sum mod 11, check digit
// 11 - r when r > 1, else 0.
bool fPISValido(const QString& sPIS);

} // namespace vemo
