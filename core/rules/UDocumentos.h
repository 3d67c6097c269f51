#pragma once
// Brazilian document numbers as rules: the check digits of CPF, CNPJ and
// PIS/PASEP/NIT. Nothing here shows a message: the routines that refuse an invalid number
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

// CNPJ: exactly 14 digits 0-9, the last two the modulus-11 check digits of
// the first twelve (weights 5,4,3,2,9,8,7,6,5,4,3,2, then 6,5,4,3,2,9,8,7,6,
// 5,4,3,2 over the twelve and the first check digit; 11 - sum mod 11, 0 from
// 10 on). "00000000000000" is invalid.
bool fCNPJValido(const QString& sCNPJ);

// PIS/PASEP/NIT: the text without surrounding blanks must be 11 digits;
// weights 3,2,9,8,7,6,5,4,3,2 on the first ten, r = sum mod 11, check digit
// 11 - r when r > 1, else 0.
bool fPISValido(const QString& sPIS);

} // namespace vemo
