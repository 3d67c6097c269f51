#pragma once
// The server side of the users' register (TDMUsuarios): the providers of the
// user's person row and of its satellite rows, and the password a supervisor
// gives another user.
//
// Providers (module 201; their applies need the logged user's rights on it
// and write as the server's role, so that the user row and every satellite
// row of one Confirmar are one transaction):
//   DspUsuarios       Pessoas (the user's person row; Usuario_Login shown)
//   DspUsu_Cfg        Usu_Cfg (login settings; parameter ID_Pessoa)
//   DspUsu_Ad         Usu_Ad
//   DspProf_Cfg       Prof_Cfg
//   DpsPess_Fisica    Pess_Fisica
//   DspPess_Obs       Pess_Obs
//   DspUsu_Empresas   Usu_Empresas (parameter ID_Usuario; Nome_Empresa and
//                     Nro_Docto of the company shown)
//   DspUsu_MedHorario Usu_MedHorario (parameters ID_Empresa, ID_Usuario)
//   DspUsu_PgtoTSeg   Usu_PgtoTSeg (the technical staff's pay per service;
//                     parameter ID_Pessoa; DscProduto of the product shown)
//   DspUsu_PgtoMed    Usu_PgtoMed (a doctor's pay per procedure; likewise)
//   DspUsu_VdrComProd   Usu_VdrComProd (a seller's commission per product;
//                       likewise)
//   DspUsu_VdrComFaixas Usu_VdrComFaixas (per billing band; parameter ID_Pessoa)
//   DspUsu_VdrMetas     Usu_VdrMetas (goals; parameter ID_Pessoa)
//   DspUsu_VdrRegioes   Usu_VdrRegioes (regions; parameter ID_Pessoa;
//                       DscRegiao of the region shown)
//
// What the server itself enforces on those writes:
//   - a user's type and status change only by a supervisor; a person who is
//     a user is not deleted;
//   - the maintenance user's type, status, login and password switches never
//     change;
//   - the switches "Não pode Alterar a Senha", "Senha com Expiração" and the
//     expiry date change only by a supervisor; a login changes only by a
//     supervisor or by its own user when allowed to change the password, and
//     never to a login another user has (compared without case, accents and
//     trailing blanks): "Usuário já está cadastrado para <nome>";
//   - Deve_AltSenha is written only by the password methods;
//   - a logon company (Usu_Empresas kind 0) of a user of type 5 or 6 needs
//     the user's partner; adding a logon company to a doctor (Prof_Cfg.Medico
//     0) creates the default week there; deleting one deletes its week;
//   - every schedule day written has sound times (fConfereHorario);
//   - a technical-staff pay row with a positive service value has the
//     quantity its package covers (fConferePgtoTSeg).
//
// Methods:
//   fDefine_Senha(iID_Usuario, sSenha) -> Boolean: a supervisor gives the
//       password of another user of type 1 to 3 (a new user's first
//       password, or a reset). It follows the password rule and is stored as
//       its hash only. A user who may change his own password (a
//       supervisor, or "Não pode Alterar a Senha" unticked:
//       fPodeAlterarPropriaSenha) must change it at the next login
//       (Deve_AltSenha 0); any other keeps it (Deve_AltSenha 1). The
//       maintenance user's password is not set here, nor the supervisor's
//       own (fAltera_Senha, with the current password).

namespace vemo::server {

class Registry;

void registerCadUsuarios(Registry& registry);

} // namespace vemo::server
