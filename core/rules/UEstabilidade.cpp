#include "UEstabilidade.h"

namespace vemo {

bool fAutorizacaoEstabilidadeRegistrada(const QVariant& vID_Usu_Aut, int iAutDemissional)
{
    return (vID_Usu_Aut.isValid() && !vID_Usu_Aut.isNull()) || iAutDemissional == 0;
}

QString fMsgEstabilidadeMantida()
{
    return QStringLiteral("Exclusão não permitida: este período de estabilidade tem registrada a autorização para"
                          " demitir o funcionário dentro dele, ou um exame demissional feito nele, e fica no"
                          " histórico do funcionário. Para encerrá-lo, marque \"Finalizar Estabilidade\".");
}

} // namespace vemo
