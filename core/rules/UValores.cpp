#include "UValores.h"

#include <QString>

#include <cmath>

namespace vemo {

double fArredondar(double dValor, int iDecimais)
{
    const double p = std::pow(10.0, iDecimais);
    const double x = QString::number(dValor * p, 'g', 15).toDouble();
    double inteira = 0;
    const double fracao = std::modf(x, &inteira);
    if (fracao >= 0.5)
        inteira += 1;
    else if (fracao <= -0.5)
        inteira -= 1;
    return inteira / p;
}

double fCalculaIMC(double dPeso, double dAltura)
{
    if (!(dPeso > 0) || !(dAltura > 0))
        return 0;
    return dPeso / (dAltura * dAltura);
}

} // namespace vemo
