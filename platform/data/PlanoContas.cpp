#include "PlanoContas.h"

#include <QStringList>

namespace vemo {

QString fCodigoPlanoExibido(const QString& sCodigo)
{
    const QString c = sCodigo.trimmed();
    QStringList partes{c.left(2)};
    if (c.size() > 2)
        partes << c.mid(2, 2);
    if (c.size() > 4)
        partes << c.mid(4);
    return partes.join(u'.');
}

ProximoCodigo fProximoCodigoPlano(int iNivel, const QString& sPai, const QString& sUltimo)
{
    const int digitos = iNivel == 3 ? 3 : 2;
    const int inicio = iNivel == 1 ? 0 : iNivel == 2 ? 2 : 4;
    const QString ultimo = sUltimo.trimmed();
    const int numero = (ultimo.isEmpty() ? 0 : ultimo.mid(inicio, digitos).toInt()) + 1;
    const int maior = iNivel == 3 ? 999 : 99;
    if (numero > maior) {
        const QString pai = fCodigoPlanoExibido(sPai);
        switch (iNivel) {
        case 1:
            return {{}, QStringLiteral("O plano de contas já tem o último grupo possível (99).")};
        case 2:
            return {{}, QStringLiteral("O grupo %1 já tem o último subgrupo possível (%2.99).").arg(pai, pai)};
        default:
            return {{}, QStringLiteral("O subgrupo %1 já tem a última conta possível (%2.999).").arg(pai, pai)};
        }
    }
    return {sPai.trimmed() + QStringLiteral("%1").arg(numero, digitos, 10, QLatin1Char('0')), {}};
}

} // namespace vemo
