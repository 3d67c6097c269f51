#include "UAcuidadeVisual.h"


#include <cmath>

namespace vemo {

const QStringList& fCaptionsSnellen()
{
    static const QStringList l = {QStringLiteral("20/200"), QStringLiteral("20/100"), QStringLiteral("20/70"),
                                  QStringLiteral("20/50"),  QStringLiteral("20/40"),  QStringLiteral("20/30"),
                                  QStringLiteral("20/25"),  QStringLiteral("20/20")};
    return l;
}

const QStringList& fValoresSnellen()
{
    static const QStringList l = {QStringLiteral("0.1"), QStringLiteral("0.2"), QStringLiteral("0.3"),
                                  QStringLiteral("0.4"), QStringLiteral("0.5"), QStringLiteral("0.6"),
                                  QStringLiteral("0.8"), QStringLiteral("1")};
    return l;
}

const QStringList& fTextosSnellen()
{
    static const QStringList l = {QStringLiteral("0,1"), QStringLiteral("0,2"), QStringLiteral("0,3"),
                                  QStringLiteral("0,4"), QStringLiteral("0,5"), QStringLiteral("0,6"),
                                  QStringLiteral("0,8"), QStringLiteral("1")};
    return l;
}

QString fTextoAcuidade(const QVariant& Valor)
{
    if (Valor.isNull() || !Valor.isValid())
        return QString();
    bool ok = false;
    const double v = Valor.toString().replace(u',', u'.').toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return QString();
    // Fifteen significant digits: the stored binary fraction's noise goes.
    QString texto = QString::number(v, 'g', 15);
    return texto.replace(u'.', u',');
}

int fLinhaSnellen(const QVariant& Valor)
{
    const QString texto = fTextoAcuidade(Valor);
    return texto.isEmpty() ? -1 : int(fTextosSnellen().indexOf(texto));
}

} // namespace vemo
