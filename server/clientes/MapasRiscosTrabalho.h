#pragma once
// The working tables of a risk map (server data module TDMClientes): one
// provider per table, named "Dsp" + the table, its parent's keys as
// parameters, applied under the rights of the maps' module 301. The
// descriptions and codes of the catalogue and client rows come with the rows
// (read only, never written):
//
//   DspCli_MRAdendos (ID_MapRisco)                  by ID_Adendo
//   DspCli_MRAdendosAd (ID_MapRisco, ID_Adendo)
//   DspCli_MRLotacoes (ID_MapRisco)                 Dsc_Amb, codAmb, codGHE, S1060,
//                                                   ID_EvS1060 and the S-1060 event's
//                                                   tpOperacaoS1060, StatusS1060,
//                                                   SituacaoS1060 (Cli_Lotacoes)
//   DspCli_MRLotacoesAd (ID_MapRisco, ID_Lotacao)
//   DspCli_MRCargos (ID_MapRisco, ID_Lotacao)       Dsc_Cargo, Cod_Cargo
//   DspCli_MRCargosAd, DspCli_MRCargosAtivPI (ID_MapRisco, ID_Lotacao, ID_Cargo)
//                                                   Dsc_AtivPericInsal, codAtiv
//   DspCli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo)   the group's and the
//                                                   agent's descriptions, colour,
//                                                   kind, limit, action level, limit
//                                                   kind, evaluation by points
//   DspCli_MRRiscosAd, DspCli_MRPontosAvaliacao, DspCli_MRIluminamento,
//   DspCli_MRFonGeradoras, DspCli_MRMeiPropagacao, DspCli_MRViaPenetracao,
//   DspCli_MRPosDanSaude, DspCli_MREPI, DspCli_MREPC, DspCli_MRMedControle
//       (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento: the
//       risk; 0 for the levels a measure does not have)
//   DspCli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo)   Dsc_Exame
//
// A finished programme's structure stays: an environment, a position or a
// risk is included or deleted only while the programme of its survey is not
// finished as stored, read with the map's row locked (an addendum's row: the
// addendum's Status_PPRA; the LTCAT's own risk, Orig_Registro 2: the map's
// Status_LTCAT; any other row: the map's Status_PPRA); else "Não é possível
// efetuar esta operação. Somente consulta: ...". A risk's Orig_GHE (the
// group copy's mark) is never written by the provider.
//
// An evaluation point's Corrigido is written as its level less the PPE's
// attenuation on every insert and change, whatever the client sends.
//
// The addenda (never deleted): a new addendum is checked again with its map's
// row locked: the map in force of its site (or of the client) and concluded
// (Status 1), the last addendum concluded with neither programme in
// elaboration, ID_Adendo one more than the highest stored; an addendum whose
// stored Status is 2 is consult only.
//
// fVinculaS1060(iID_MapRisco, iID_Lotacao, iID_EveSocial) -> true; the edit
// right of module 301. The event must be a stored 1060 of the map's client,
// of the environment (ID_RegFilho) and of the map (ID_Registro), the
// environment one of the map's; the client's environment (Cli_Lotacoes)
// then takes the event's id, tpOperacao, Situacao and Status as stored, and
// Status 1 after an event of operation 3 ("Término"), else 0.

#include <QtGlobal>

class QSqlDatabase;

namespace vemo::server {

class Registry;

void registerMapasRiscosTrabalho(Registry& registry);

// A risk of the agent added to a map whose commercial contract is contrato
// (0: none, nothing happens): the agent's active exams enter the contract's
// complementary exams that it does not list yet, at the company's sale value
// of the exam.
void pExamesDoAgenteNoContrato(QSqlDatabase& db, qint64 contrato, qint64 agente, qint64 usuario, qint64 empresa);

} // namespace vemo::server
