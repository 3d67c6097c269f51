#pragma once
// The eSocial pending-events panel (TDMFuncionarios): the event rows with
// their batch and answers, searched by typed filters (no SQL text comes from
// the client), and the batch documents one at a time.
//
//   fPesq_eSocialPainel(iID_Cliente, iCodEvento, iProcesso, iStatus,
//                       iID_RespEvento, iID_RespLote, iTipoData, dDta_Inicial,
//                       dDta_Final, iTpAmb, iAppGeracao) -> the rows
//       iID_Cliente 0: every employer; iCodEvento 0: every code; iProcesso
//       0 every process (then iStatus above 0 and iID_RespEvento above 0
//       narrow the events), 1 the answer to the sending (Status 3), 2 the
//       answer to the processing (Status above 3; iID_RespLote above 0 then
//       narrows the batches' answer): a process leaves the status and the
//       event answer out. iTipoData 0 the registration date, 1 the batch's
//       generation date, 2 its reception time, which takes the whole final
//       day; the rows come in the order of that date. iTpAmb, iAppGeracao 0:
//       any. visEvento_XML, visProtocolo_XML, visRetorno_XML: 1 when the
//       batch holds that document, else 0 (the documents stay on the server).
//   fXML_eSocialPainel(iID_EveSocial, iDocumento) -> the bytes of the event's
//       batch document (1 Evento_XML, 2 Protocolo_XML, 3 Retorno_XML),
//       empty when the batch holds none
//   fEmpregadores_eSocialPainel() -> ID_Cliente, Nome_Cliente, CNPJ: the
//       first row 0 "Todos", then the client companies (Usu_Empresas kind 1)
//       of the logged user
//
// Each needs the access right of the panel (menu group 10, module 410). A
// user tied to client companies (Usu_Empresas rows of kind 1: the end-client
// installation's users) or an accredited partner's user (kinds 4 and 5)
// reaches only the events of the companies his Usu_Empresas rows give him
// while active; another employer's event is neither listed nor fetched. A
// supervisor reaches every event. The workstation's installation kind plays
// no part.

namespace vemo::server {

class Registry;

void registerPainelESocial(Registry& registry);

} // namespace vemo::server
