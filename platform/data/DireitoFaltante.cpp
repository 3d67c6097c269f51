#include "DireitoFaltante.h"

namespace vemo {

DireitoFaltante fDireitoFaltante(int iNivel, int iOperacao, const DireitosLinha& M, const DireitosLinha& Mo,
                                 const DireitosLinha& R)
{
    Q_UNUSED(R);
    const bool menu = M.presente && M.CA == 0;
    if (iNivel == nivMenu || (iNivel == nivModulo && !menu))
        return {nivMenu, opAcesso};
    if (iNivel == nivModulo)
        return {nivModulo, iOperacao};
    // A resource rests on its module's view (for view and access) or edit
    // (for the other operations), which the module's access also gives.
    const bool consulta = iOperacao == opConsultar || iOperacao == opAcesso;
    const int flag = consulta ? Mo.Consultar : Mo.Alterar;
    if (!Mo.presente || (flag != 0 && Mo.CA != 0))
        return {nivModulo, consulta ? opConsultar : opAlterar};
    return {nivRecurso, iOperacao};
}

QString fCaixaDireito(int iOperacao, bool bHabilita)
{
    switch (iOperacao) {
    case opConsultar: return QStringLiteral("Consultar");
    case opAlterar: return QStringLiteral("Alterar");
    case opIncluir: return QStringLiteral("Incluir");
    case opExcluir: return QStringLiteral("Excluir");
    default: return bHabilita ? QStringLiteral("Habilitar") : QStringLiteral("Consultar");
    }
}

} // namespace vemo
