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
    if (bHabilita)
        return QStringLiteral("Habilitar");
    switch (iOperacao) {
    case opAlterar: return QStringLiteral("Alterar");
    case opIncluir: return QStringLiteral("Incluir");
    case opExcluir: return QStringLiteral("Excluir");
    default: return QStringLiteral("Consultar");
    }
}

QString fMsgSemDireito(const QString& sMenu, const QString& sLinha, const QString& sCaixa)
{
    return QStringLiteral("Você não tem permissão para executar esta operação: falta-lhe o direito \"%1\" de \"%2\","
                          " no menu \"%3\" do Controle de Acesso. Para mais informações, consulte o Supervisor Vemo®"
                          " ou o Suporte Técnico.")
        .arg(sCaixa, sLinha, sMenu);
}

QString fSQLNomesDireito(const QString& sMenu, const QString& sModulo, const QString& sRecurso)
{
    return QStringLiteral("SELECT M.Descricao AS Dsc_Menu, MO.Descricao AS Dsc_Modulo, MO.Habilita AS Hab_Modulo,"
                          " R.Descricao AS Dsc_Recurso, R.Habilita AS Hab_Recurso FROM Vemo_Menus M"
                          " LEFT JOIN Vemo_Modulos MO ON MO.ID_Menu = M.ID_Menu AND MO.ID_Modulo = %2"
                          " LEFT JOIN Vemo_Recursos R ON R.ID_Menu = M.ID_Menu AND R.ID_Modulo = %2"
                          " AND R.ID_Recurso = %3 WHERE M.ID_Menu = %1")
        .arg(sMenu, sModulo, sRecurso);
}

QString fMsgDireitoFaltante(const NomesDireito& Nomes, const DireitoFaltante& Falta)
{
    QString linha = Nomes.menu.trimmed();
    // A menu group's box is its "Habilitar".
    bool habilita = true;
    if (Falta.nivel == nivModulo) {
        linha = Nomes.modulo.trimmed();
        habilita = Nomes.habModulo;
    } else if (Falta.nivel == nivRecurso) {
        linha = Nomes.recurso.trimmed();
        habilita = Nomes.habRecurso;
    }
    if (Nomes.menu.trimmed().isEmpty() || linha.isEmpty())
        return fMsgSemPermissao();
    return fMsgSemDireito(Nomes.menu.trimmed(), linha, fCaixaDireito(Falta.operacao, habilita));
}

} // namespace vemo
