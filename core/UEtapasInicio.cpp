#include "UEtapasInicio.h"

#include <QElapsedTimer>

namespace vemo {

Q_LOGGING_CATEGORY(lcInicio, "vemo.inicio", QtWarningMsg)

void pEtapaInicio(const QString& sEtapa)
{
    static QElapsedTimer relogio;
    if (!relogio.isValid())
        relogio.start();
    qCInfo(lcInicio).noquote() << QStringLiteral("inicio %1 %2").arg(relogio.elapsed()).arg(sEtapa);
}

} // namespace vemo
