#pragma once
// Which right of the rights editor a refusal of the rights check lacks, read
// from the same rows and by the same rule as fAvaliaPermissao: the row (the
// menu group's, the module's or the resource's) and its box, so that the
// refusal can name them. The program's check and the server's refusals word
// it the same way.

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
// "Excluir" on a row of four boxes; the access is its view box. A menu group
// and a row of one box (bHabilita: an action-only module or resource) have
// only "Habilitar", whatever the operation.
QString fCaixaDireito(int iOperacao, bool bHabilita);

// The refusal that names the right missing: the box (sCaixa, "Consultar")
// of the rights editor's row (sLinha) in its menu group (sMenu).
QString fMsgSemDireito(const QString& sMenu, const QString& sLinha, const QString& sCaixa);

// The captions of a key as the rights editor shows them (Vemo_Menus,
// Vemo_Modulos, Vemo_Recursos) and whether its module's and resource's rows
// have one box ("Habilita").
struct NomesDireito {
    QString menu;
    QString modulo;
    QString recurso;
    bool habModulo = false;
    bool habRecurso = false;
};

// The statement that reads them (one row, or none for a menu group the
// reference tables do not list), with the placeholders of the caller's
// binding for the menu group, the module and the resource.
QString fSQLNomesDireito(const QString& sMenu, const QString& sModulo, const QString& sRecurso);

// The refusal naming the row and box missing (fMsgSemDireito); the plain
// refusal (fMsgSemPermissao) when the row has no caption.
QString fMsgDireitoFaltante(const NomesDireito& Nomes, const DireitoFaltante& Falta);

} // namespace vemo
