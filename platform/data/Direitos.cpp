#include "Direitos.h"

namespace vemo {

namespace {

// The statements: the user's own rows and those of the user's active
// profiles (for modules and resources, only where the profile also has the
// parent rows), each flag the minimum over them.
const QString kPerfil = QStringLiteral(" FROM Vemo_PerfUsuarios SPU"
                                       " INNER JOIN Vemo_Perfis SP ON SP.ID_Perfil = SPU.ID_Perfil AND SP.Status = 0");

} // namespace


DireitosLinha fLinhaDireitos(bool bSemLinhas, const DireitosLinha* doKey)
{
    // Having no rows at all grants nothing either.
    Q_UNUSED(bSemLinhas);
    return doKey ? *doKey : DireitosLinha{};
}

QString fMsgSemPermissao()
{
    return QStringLiteral("Você não tem permissão para executar esta operação. Para mais informações, consulte o "
                          "Supervisor Vemo® ou o Suporte Técnico.");
}

QString fMsgSomenteSupervisor()
{
    return QStringLiteral("Esta operação pode ser executada somente por um Supervisor Vemo®. Para mais informações,"
                          " consulte Suporte Técnico.");
}

bool fAvaliaPermissao(int iNivel, int iOperacao, const DireitosLinha& M, const DireitosLinha& Mo,
                      const DireitosLinha& R)
{
    auto concede = [](const DireitosLinha& l, int DireitosLinha::*flag) { return l.presente && l.*flag == 0; };
    // The module's precondition at resource level: it may not refuse both
    // the flag and the access.
    auto modulo = [&](int DireitosLinha::*flag) { return Mo.presente && !(Mo.*flag != 0 && Mo.CA != 0); };
    if (iNivel == nivMenu)
        return concede(M, &DireitosLinha::CA);
    if (iNivel != nivModulo && iNivel != nivRecurso)
        return true;
    if (iOperacao < opConsultar || iOperacao > opAcesso)
        return true;
    if (iNivel == nivModulo) {
        if (!concede(M, &DireitosLinha::CA))
            return false;
        switch (iOperacao) {
        case opConsultar: return concede(Mo, &DireitosLinha::Consultar);
        case opAlterar: return concede(Mo, &DireitosLinha::Alterar);
        case opIncluir: return concede(Mo, &DireitosLinha::Incluir);
        case opExcluir: return concede(Mo, &DireitosLinha::Excluir);
        default: return concede(Mo, &DireitosLinha::CA);
        }
    }
    // Resource level: the menu group is not consulted, and edit, insert and
    // delete all rest on the module's edit flag.
    switch (iOperacao) {
    case opConsultar: return modulo(&DireitosLinha::Consultar) && concede(R, &DireitosLinha::Consultar);
    case opAlterar: return modulo(&DireitosLinha::Alterar) && concede(R, &DireitosLinha::Alterar);
    case opIncluir: return modulo(&DireitosLinha::Alterar) && concede(R, &DireitosLinha::Incluir);
    case opExcluir: return modulo(&DireitosLinha::Alterar) && concede(R, &DireitosLinha::Excluir);
    default: return modulo(&DireitosLinha::Consultar) && concede(R, &DireitosLinha::CA);
    }
}

QString fSQLPermMenus(int iID_Usuario)
{
    const QString u = QString::number(iID_Usuario);
    return QStringLiteral("SELECT T1.ID_Menu,MIN(T1.CA) AS CA FROM ( SELECT UPM.ID_Menu, UPM.CA FROM Usu_PerfMenus UPM"
                          " WHERE UPM.ID_Usuario = ")
           + u + QStringLiteral(" UNION SELECT UPM.ID_Menu, UPM.CA") + kPerfil
           + QStringLiteral(" INNER JOIN Vemo_PerfMenus UPM ON UPM.ID_Perfil = SPU.ID_Perfil WHERE SPU.ID_Usuario = ")
           + u + QStringLiteral(") T1 GROUP BY T1.ID_Menu");
}

QString fSQLPermModulos(int iID_Usuario)
{
    const QString u = QString::number(iID_Usuario);
    return QStringLiteral(
               "SELECT T1.ID_Menu,T1.ID_Modulo,T1.Nome_Form, MIN(T1.CA) AS CA, MIN(T1.Consultar) AS Consultar,"
               " MIN(T1.Alterar) AS Alterar, MIN(T1.Incluir) As Incluir, MIN(T1.Excluir) AS Excluir FROM ("
               " SELECT UPMO.ID_Menu,UPMO.ID_Modulo,UPMO.CA,UPMO.Consultar, UPMO.Alterar, UPMO.Incluir,"
               " UPMO.Excluir,SMO.Nome_Form FROM Usu_PerfModulos UPMO INNER JOIN Vemo_Modulos SMO"
               " ON SMO.ID_Menu = UPMO.ID_Menu AND SMO.ID_Modulo = UPMO.ID_Modulo WHERE UPMO.ID_Usuario = ")
           + u
           + QStringLiteral(" UNION SELECT UPMO.ID_Menu,UPMO.ID_Modulo,UPMO.CA,UPMO.Consultar, UPMO.Alterar,"
                            " UPMO.Incluir, UPMO.Excluir,SMO.Nome_Form")
           + kPerfil
           + QStringLiteral(" INNER JOIN Vemo_PerfMenus SPM ON SPM.ID_Perfil = SPU.ID_Perfil"
                            " INNER JOIN Vemo_PerfModulos UPMO ON UPMO.ID_Perfil = SPM.ID_Perfil"
                            " AND UPMO.ID_Menu = SPM.ID_Menu"
                            " INNER JOIN Vemo_Modulos SMO ON SMO.ID_Menu = UPMO.ID_Menu AND SMO.ID_Modulo = UPMO.ID_Modulo"
                            " WHERE SPU.ID_Usuario = ")
           + u
           + QStringLiteral(") T1 GROUP BY T1.ID_Menu,T1.ID_Modulo,T1.Nome_Form ORDER BY T1.ID_Menu,ID_Modulo");
}

QString fSQLPermRecursos(int iID_Usuario)
{
    const QString u = QString::number(iID_Usuario);
    return QStringLiteral(
               "SELECT T1.ID_Menu,T1.ID_Modulo,T1.ID_Recurso,T1.Nome_Form, MIN(T1.CA) AS CA,"
               " MIN(T1.Consultar) AS Consultar, MIN(T1.Alterar) AS Alterar, MIN(T1.Incluir) As Incluir,"
               " MIN(T1.Excluir) AS Excluir FROM (  SELECT UPR.ID_Menu,UPR.ID_Modulo,UPR.ID_Recurso,UPR.CA,"
               "UPR.Consultar, UPR.Alterar, UPR.Incluir, UPR.Excluir,SR.Nome_Form FROM Usu_PerfRecursos UPR"
               " INNER JOIN Vemo_Recursos SR ON SR.ID_Menu = UPR.ID_Menu AND SR.ID_Modulo = UPR.ID_Modulo"
               " AND SR.ID_Recurso = UPR.ID_Recurso WHERE UPR.ID_Usuario = ")
           + u
           + QStringLiteral(" UNION SELECT SPR.ID_Menu,SPR.ID_Modulo,SPR.ID_Recurso,SPR.CA,SPR.Consultar,"
                            " SPR.Alterar, SPR.Incluir, SPR.Excluir,SR.Nome_Form")
           + kPerfil
           + QStringLiteral(" INNER JOIN Vemo_PerfMenus SPM ON SPM.ID_Perfil = SPU.ID_Perfil"
                            " INNER JOIN Vemo_PerfModulos SPMO ON SPMO.ID_Perfil = SPM.ID_Perfil"
                            " AND SPMO.ID_Menu = SPM.ID_Menu"
                            " INNER JOIN Vemo_PerfRecursos SPR ON SPR.ID_Perfil = SPMO.ID_Perfil"
                            " AND SPR.ID_Menu = SPMO.ID_Menu AND SPR.ID_Modulo = SPMO.ID_Modulo"
                            " INNER JOIN Vemo_Recursos SR ON SR.ID_Menu = SPR.ID_Menu AND SR.ID_Modulo = SPR.ID_Modulo"
                            " AND SR.ID_Recurso = SPR.ID_Recurso WHERE SPU.ID_Usuario = ")
           + u
           + QStringLiteral(") T1 GROUP BY T1.ID_Menu,T1.ID_Modulo,T1.ID_Recurso,T1.Nome_Form"
                            " ORDER BY ID_Menu,ID_Modulo,ID_Recurso");
}

} // namespace vemo
