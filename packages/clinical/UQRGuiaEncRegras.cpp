#include "UQRGuiaEncRegras.h"

namespace vemo::packs {

QString fMarcaRealizado(const QVariant& Realizado)
{
    return !Realizado.isNull() && Realizado.isValid() && Realizado.toInt() == 0 ? QStringLiteral("(  X  )")
                                                                                : QStringLiteral("(      )");
}

QString fTextoPreparo(const QString& sPreparo)
{
    const QString preparo = sPreparo.trimmed();
    return preparo.isEmpty() ? QString() : QString(53, QLatin1Char(' ')) + preparo;
}

QString fDscTipoExameGuia(const QVariant& Tipo_Exame)
{
    if (Tipo_Exame.isNull() || !Tipo_Exame.isValid())
        return QString();
    switch (Tipo_Exame.toInt()) {
    case 2:
        return QStringLiteral("Admissional");
    case 3:
        return QStringLiteral("Periódico");
    case 4:
        return QStringLiteral("Retorno ao Trabalho");
    case 5:
        return QStringLiteral("Mudança de Função");
    case 6:
        return QStringLiteral("Demissional");
    case 7:
        return QStringLiteral("Consulta Médica");
    case 8:
        return QStringLiteral("Complementares");
    default:
        return QString();
    }
}

std::optional<double> fAlturaQuadroCanhoto(int nExames)
{
    if (nExames < 1 || nExames > kSlotsCanhoto)
        return std::nullopt;
    const int linhas = (nExames + kColunasCanhoto - 1) / kColunasCanhoto;
    return 15.0 + 12.0 * (linhas - 1);
}

} // namespace vemo::packs
