#pragma once
// The server side of the access rights editor and of the profiles'
// members (TDMUsuarios). The subject is a user (iPerfil 0: its ID_Usuario)
// or an access profile (iPerfil 1: its ID_Perfil).
//
//   fDireitos_Acesso(iPerfil, iID) -> data packet: one row per menu group,
//       module and resource of the reference tables (Vemo_Menus,
//       Vemo_Modulos, Vemo_Recursos), in their order, with the subject's
//       flags: ID_Menu, ID_Modulo (0 on a menu row), ID_Recurso (0 on a menu
//       or module row), Descricao, Habilita (1: one enable box), CA,
//       Consultar, Alterar, Incluir, Excluir (0 granted, 1 refused; a NULL
//       flag of a stored row reads 0, a key the subject has no row for 1).
//       It writes nothing.
//   fGrava_Direitos(iPerfil, iID, sLinhas) -> the number of rows written.
//       sLinhas: one line per row, "menu;modulo;recurso;CA;Consultar;Alterar;
//       Incluir;Excluir" (modulo 0: the menu row, of which CA is written;
//       recurso 0: the module row); a flag other than 0 is written 1. On the
//       row of an action (Habilita 1: one enable box) the four flags are
//       written as its CA. A key the reference tables do not hold is skipped
//       and logged. All in one transaction.
//   fMembros(iPerfil, iID) -> data packet: the subject's memberships,
//       ID_Perfil, ID_Usuario and Dsc_Perfil (a user's profiles) or
//       Nome_Usuario (a profile's users).
//   fGrava_Membros(iPerfil, iID, sInclui, sExclui) -> Boolean: adds and
//       removes memberships of the subject (the other side's ids separated
//       by ";"); an id that is not a profile or a user is skipped and logged.
//       A supervisor's only, from either side.
//   fStatus_Perfil(iID_Perfil, iStatus) -> Boolean: activates (0) or
//       deactivates (1) a profile; clients cannot write the column.
//
// Changing rights or a profile's activation is for a supervisor, or for a user with the edit right on the users module (201,
// a user's rights) or on the profiles module (202, a profile's); anyone else
// is refused with the rights check's message. The rows are written as the
// server's role: clients only read the rights tables.

#include "platform/data/DataPacket.h"

#include <QString>
#include <QVariant>

class QSqlDatabase;

namespace vemo::server {

class Registry;
class Session;

// Creates the rights rows the subject lacks, one per menu group, module and
// resource of the reference tables. A user without any menu row gets every
// menu group granted and every module and resource refused; rows missing
// beside others (reference rows added later) and a profile's rows are
// refused, so that creating them changes no one's effective rights.
void pSemeiaDireitos(QSqlDatabase& db, bool bPerfil, int iID);

// The afterApply of the profiles' provider: a profile saved for the first
// time gets its rights rows (all refused) in the same apply.
void pDireitosPerfisNovos(Session& s, const QVariant& ownerData, const Delta& delta);

void registerControleAcesso(Registry& registry);

} // namespace vemo::server
