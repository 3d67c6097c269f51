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

#include "platform/data/DireitoFaltante.h"

namespace vemo {

// The check. On refusal: with bMensagem the refusal's box naming the right
// missing (fMsgSemDireito); then with bAbort the silent abort; else false.
bool fPermissao(qint16 iMenu, qint16 iModulo, qint16 iRecurso, qint16 iNivel, qint16 iOperacao, bool bMensagem,
                bool bAbort);

// The refusal that check shows for the logged user: the right missing named
// as the rights editor shows it (meaningful when the check refuses).
QString fMsgPermissao(qint16 iMenu, qint16 iModulo, qint16 iRecurso, qint16 iNivel, qint16 iOperacao);

} // namespace vemo
