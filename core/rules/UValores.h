#pragma once
// Number rules that need no screen: rounding as the system rounds, and the
// body mass index.

namespace vemo {

// dValor rounded to iDecimais decimals, halves away from zero. The scaled
// value is first read back from its text with 15 significant digits, which
// drops the noise of the product (2.675 * 100 = 267.49999999999997 reads as
// 267.5): 2.675 gives 2.68, -2.5 to 0 decimals gives -3.
double fArredondar(double dValor, int iDecimais);

// Body mass index: weight (kg) / height (m) squared; 0 when either is not
// above 0.
double fCalculaIMC(double dPeso, double dAltura);

} // namespace vemo
