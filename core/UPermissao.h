#pragma once
// The rights check: whether the logged user may perform an operation on a
// menu group, a module or a resource of a module.
//
// Rights live in three levels of tables, per user (Usu_PerfMenus,
// Usu_PerfModulos, Usu_PerfRecursos) and per access profile (Vemo_Perf...);
// every flag is 0 for granted and anything else for refused (NULL grants).
// The check reads the user's rights merged with those of the user's active
// profiles (the minimum of each flag: a grant from any of them wins) from
// three caches of TDM1 (CdsUsu_Menus, CdsUsu_Modulos, CdsUsu_Recursos), each
// filled from the server once per user and answered from memory afterwards.
// A cache's Tag holds the user whose rights it holds: setting the three Tags
// to 0 (the rights editor does, after a confirmed change) makes the next
// check fill them again.
//
// A supervisor (Tipo_Usuario 1) may do everything, though the caches are
// still filled. A cache that does not hold the asked key refuses: a user
// never given a row for a menu group, module or resource has no right to it.

#include <QString>

namespace vemo {

// Levels and operations of fPermissao.
enum NivelPermissao : qint16 { nivMenu = 1, nivModulo = 2, nivRecurso = 3 };
enum OperacaoPermissao : qint16 {
    opConsultar = 1, // view
    opAlterar = 2,   // edit
    opIncluir = 3,   // insert
    opExcluir = 4,   // delete
    opAcesso = 5,    // access (CA)
};

// The refusal's text.
QString fMsgSemPermissao();

// The flags of one cache row; presente false: the cache holds no row for
// the key asked.
struct DireitosLinha {
    bool presente = false;
    int CA = 0;
    int Consultar = 0;
    int Alterar = 0;
    int Incluir = 0;
    int Excluir = 0;
};

// The evaluation table: whether the level and operation are allowed by the
// rows of the menu group (M), the module (Mo) and the resource (R). A row
// the rule reads that is not present refuses.
bool fAvaliaPermissao(int iNivel, int iOperacao, const DireitosLinha& M, const DireitosLinha& Mo,
                      const DireitosLinha& R);

// The statements that fill the caches for a user.
QString fSQLPermMenus(int iID_Usuario);
QString fSQLPermModulos(int iID_Usuario);
QString fSQLPermRecursos(int iID_Usuario);

// The check. On refusal: with bMensagem the refusal's information box; then
// with bAbort the silent abort; else false.
bool fPermissao(qint16 iMenu, qint16 iModulo, qint16 iRecurso, qint16 iNivel, qint16 iOperacao, bool bMensagem,
                bool bAbort);

} // namespace vemo
