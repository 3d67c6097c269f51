#include "UDatas.h"

namespace vemo {

bool fUltCobrancaFutura(const QDate& dData, const QDate& dHoje)
{
    if (!dData.isValid())
        return false;
    return dData.year() * 12 + dData.month() > dHoje.year() * 12 + dHoje.month();
}

bool fDiaUtil(const QDate& d)
{
    if (d.dayOfWeek() >= 6)
        return false;
    struct Feriado {
        int dia, mes, desde;
    };
    // National holidays of fixed date (20 November since 2024).
    static const Feriado feriados[] = {{1, 1, 0},  {21, 4, 0},  {1, 5, 0},   {7, 9, 0},   {12, 10, 0},
                                       {2, 11, 0}, {15, 11, 0}, {20, 11, 2024}, {25, 12, 0}};
    for (const Feriado& f : feriados) {
        if (d.day() == f.dia && d.month() == f.mes && d.year() >= f.desde)
            return false;
    }
    return true;
}

QDate fAjustaDiaUtil(const QDate& d, int iDiaNaoUtil)
{
    if (iDiaNaoUtil != 1 && iDiaNaoUtil != 2)
        return d;
    const int passo = iDiaNaoUtil == 1 ? 1 : -1;
    QDate r = d;
    while (!fDiaUtil(r))
        r = r.addDays(passo);
    return r;
}

} // namespace vemo
