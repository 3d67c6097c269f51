#pragma once
// The partners and the clients' web-service access that a provider keeps at
// the release gateway. Each method acts for the contract whose key the caller
// holds (fClienteDaChave, GatewayMethods.h): the provider is always the
// contract's own gateway person, never an id the caller sends, and every
// value is bound.
//
//   fPublicaParceiro(sContrato, sChave, bCredenciado, bContabilidade,
//                    sNome, sFantasia, iTipo_Pessoa, sNro_Docto, sIE_RG,
//                    sCCM_NIT, sTipo_End, sEndereco, sEnd_Nro, sComplemento,
//                    sBairro, sCod_Municipio, sCep, sUF, sFone, sFax, sEmail,
//                    sSite) -> 1 when something was written, 0 when nothing
//                    had to be
//       A partner is known at the gateway once, by its document; the link
//       Parc_Contratos says, for this provider, whether it is accredited and
//       whether it is the accounting office (0 yes, 1 no). Neither role
//       ticked: an existing link gets both flags 1; no link, nothing is
//       written. A role ticked: the person is created (flags 1 for the ticked
//       roles, ID_Usu_Cad the provider) or, when this provider published it
//       first (ID_Usu_Cad), updated with the non-empty values only (a value
//       "0" is written NULL; an empty one never clears the gateway's), its
//       flags set to 1 for the ticked roles and never back to 0; then the link
//       is created or set. All of it in one transaction. A partner another
//       provider published, and a provider's own record (Cliente = 1), keep
//       their data and flags: only this provider's link is written.
//
//   fParceiroGateway(sContrato, sChave, sNro_Docto) -> the partner kept at
//       the gateway under that document (Nome, Fantasia, IE_RG, CCM_NIT,
//       Tipo_End, Endereco, End_Nro, Complemento, Bairro, Cod_Municipio,
//       Cep, UF, Fone, Fax, Email, Site), no row when there is none; portal
//       persons and providers' own records are never read here.
//
//   fAcessoWebService(sContrato, sChave, sDoctoPrestador, iCliente)
//       -> out sUsuario, sSenha (in clear), iStatus; result the provider's
//       gateway id (ID_ClienteWS) when the client iCliente has an access, 0
//       when it has none.
//   fGravaAcessoWebService(sContrato, sChave, sDoctoPrestador, iCliente,
//       sUsuario, sSenha, iStatus) -> 1 when written, 0 when nothing was to be
//       An existing access changes its status only (user and password stay);
//       a client without access gets one only with status 0, its password
//       kept sealed (Secrets.h). sDoctoPrestador must be the contract's own
//       document.

#include "platform/remote/Protocol.h"

#include <QList>

namespace vemo::server {

class Session;

QList<remote::Value> fPublicaParceiro(Session& s, const QList<remote::Value>& args);
QList<remote::Value> fParceiroGateway(Session& s, const QList<remote::Value>& args);
QList<remote::Value> fAcessoWebService(Session& s, const QList<remote::Value>& args);
QList<remote::Value> fGravaAcessoWebService(Session& s, const QList<remote::Value>& args);

} // namespace vemo::server
