#pragma once
// Which right of the rights editor a refusal of the rights check lacks, read
// from the same rows and by the same rule as fAvaliaPermissao: the row (the
// menu group's, the module's or the resource's) and its box, so that the
// refusal can name them.

#include "Direitos.h"

namespace vemo {

struct DireitoFaltante {
    int nivel = nivMenu;     // the row: nivMenu, nivModulo or nivRecurso
    int operacao = opAcesso; // its box: opConsultar to opExcluir, or opAcesso
};

// The first right the rule finds missing for the level and operation asked
// (meaningful only when fAvaliaPermissao refuses them): the menu group's box,
// else the module's box the resource rests on, else the row's own box.
DireitoFaltante fDireitoFaltante(int iNivel, int iOperacao, const DireitosLinha& M, const DireitosLinha& Mo,
                                 const DireitosLinha& R);

// The caption of the box in the editor: "Consultar", "Alterar", "Incluir",
// "Excluir"; the access is the "Habilitar" of a group or of an enable-box
// row (bHabilita), and the view box of a four-box row.
QString fCaixaDireito(int iOperacao, bool bHabilita);

} // namespace vemo
