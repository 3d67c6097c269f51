#pragma once
// The rule of the rights check, shared by the program (fPermissao, which
// reads the rows from its caches) and VemoServer (which checks a provider's
// inserts, edits and deletes before it writes them).
//
// Rights live in three levels of tables, per user (Usu_PerfMenus,
// Usu_PerfModulos, Usu_PerfRecursos) and per access profile (Vemo_Perf...);
// every flag is 0 for granted and anything else for refused (NULL grants).
// A user's row for a key is the merge of the user's own row and those of the
// user's active profiles: each flag is the minimum over them, so a grant
// from any of them wins. A supervisor (user kind 1) may do everything.

#include <QString>

namespace vemo {

// Levels and operations of the check.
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
// The refusal of what only a supervisor does (add a user, a profile).
QString fMsgSomenteSupervisor();

// The flags of one row; presente false: there is no row for the key asked.
struct DireitosLinha {
    bool presente = false;
    int CA = 0;
    int Consultar = 0;
    int Alterar = 0;
    int Incluir = 0;
    int Excluir = 0;
};

// The row a key reads from the user's rows of one level: a key without a
// row reads as absent, which refuses, whether the user has other rows at that
// level or none at all (bSemLinhas): a user never given a row for a menu
// group, module or resource, by himself or by an active profile, has no
// right to it. doKey: the row of the key, or null when there is none.
DireitosLinha fLinhaDireitos(bool bSemLinhas, const DireitosLinha* doKey);

// The evaluation table: whether the level and operation are allowed by the
// rows of the menu group (M), the module (Mo) and the resource (R). A row
// the rule reads that is not present refuses.
bool fAvaliaPermissao(int iNivel, int iOperacao, const DireitosLinha& M, const DireitosLinha& Mo,
                      const DireitosLinha& R);

// The statements that read a user's merged rows of each level.
QString fSQLPermMenus(int iID_Usuario);
QString fSQLPermModulos(int iID_Usuario);
QString fSQLPermRecursos(int iID_Usuario);

} // namespace vemo
