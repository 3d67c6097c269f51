#include "Empresas.h"

#include <QRegularExpression>

#include <limits>

namespace vemo {

std::optional<int> fNumeroNotaFiscal(const QString& sTexto)
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,10}$"));
    const QString texto = sTexto.trimmed();
    if (!digitos.match(texto).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 numero = texto.toLongLong(&ok);
    if (!ok || !fNumeroNotaFiscalValido(numero))
        return std::nullopt;
    return int(numero);
}

bool fNumeroNotaFiscalValido(qint64 iNumero)
{
    return iNumero >= 0 && iNumero <= std::numeric_limits<qint32>::max();
}

QString fMsgNumeroNotaFiscal()
{
    return QStringLiteral("Número da última nota fiscal inválido: informe um número inteiro de 0 a %1.")
        .arg(std::numeric_limits<qint32>::max());
}

} // namespace vemo
