#include "UDatas.h"

namespace vemo {

bool fUltCobrancaFutura(const QDate& dData, const QDate& dHoje)
{
    if (!dData.isValid())
        return false;
    return dData.year() * 12 + dData.month() > dHoje.year() * 12 + dHoje.month();
}

} // namespace vemo
