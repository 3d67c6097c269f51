#pragma once
// The elaboration editor's assistants on the server (TDMClientes), each in
// the call's one transaction: a refusal or a failure anywhere leaves the map
// as it was.
//
//   fMRCopiarExposicao(iID_MapRisco, iID_Levantamento, iID_Lotacao, iID_Cargo,
//       iID_Usu_Cad, iOpc, dLotacoes) -> true
//       Copies the origin position's (iID_Lotacao, iID_Cargo) exposures (iOpc
//       0: its risks of the survey iID_Levantamento still kept, Opc_Adendo 0,
//       with their additional data, evaluation and illumination points,
//       sources, paths, routes, effects, PPE, collective protection and the
//       risk's own control measures) or exams (iOpc 1: its exams kept) to
//       every environment-and-position pair of dLotacoes (ID_Lotacao,
//       ID_Cargo). An agent or exam a destination already has (in that
//       survey, for a risk) stays as it is there: nothing of it is replaced.
//       Copied rows are new rows of the survey (ID_Adendo, ID_AdendoSeq the
//       survey, Opc_Adendo 0, Status 2 in progress), their author the
//       logged user whatever iID_Usu_Cad says.
//       The user needs the insert right of the maps' module (301, menu group
//       2); the map (locked) must be of a provider company the user logs in
//       to and being elaborated: open (Status 0) with the programme of the
//       mode in elaboration (iOpc 0 the PPRA, 1 the PCMSO), or, for an
//       addendum's survey, that addendum's programme in elaboration. The
//       origin must be a position of the map, every destination a position
//       in progress (Status 3, its environment too) other than the origin.
//
//   fImport_MRSelecao(iID_MapRiscoO, iID_MapRiscoD, iID_Levantamento,
//       iID_Usu_Cad, bSet_GHE, bSet_Ambiente, bSet_RecPCMSO, bSet_MedControle,
//       bFun_GHE, bFun_CBO, bFun_Ambiente, bFun_MedControle, bFun_GFIP,
//       bRis_Conclusoes, bRis_MedControle, dSelecao) -> true
//       The import assistant's whole selection in one call: dSelecao rows
//       (ID_Setor, ID_Funcao), ID_Funcao 0 for a sector (an environment of
//       the source map), else a function (a position of that environment).
//       A sector the destination lacks is added (its GHE when bSet_GHE, else
//       0), with its additional data (bSet_Ambiente; the medical
//       recommendations only with bSet_RecPCMSO) and its own control
//       measures (bSet_MedControle); a function the destination lacks is
//       added under it (its GHE, CBO and GFIP code when asked, else 0, none
//       and 99), with its activity (bFun_Ambiente) and its own measures
//       (bFun_MedControle); then the function's risks kept in the source (each
//       agent's latest survey with it active or in progress) go to it as in
//       the exposures' copy, with the survey's conclusions unless
//       bRis_Conclusoes (the general register's conclusions) and their
//       measures with bRis_MedControle. Rows the destination has stay.
//       Rights and the destination as for the copy (the PPRA in
//       elaboration); the source must be another map of the destination's
//       client (its environments and positions are the client's records), of
//       a company the user logs in to.
//
//   fPesq_MRFuncao(iID_ClienteO, iID_MapRisco, iID_Setor, iOpc,
//       sTextoPesquisa) -> data packet (DscFuncao, Cod_CBO, ID_Funcao,
//       DscSetor, ID_Setor, NomeLocal, ID_Local, ID_MapRisco, ID_GHE, GFIP)
//       The positions of the client's maps whose function's name begins
//       with (iOpc 0), holds (1) or equals (2) the text, without regard to
//       case and accents, but those of the environment iID_Setor of the map
//       iID_MapRisco; by name. The insert right of module 301; the map of a
//       company the user logs in to; the client must be the map's.
//
//   fImport_MRFuncoesSelecao(iID_MapRiscoD, iID_SetorD, iID_Levantamento,
//       iID_Usu_Cad, bFun_GHE, bFun_CBO, bAmbiente, bFun_MedControle,
//       bFun_GFIP, bRis_Conclusoes, bRis_MedControle, dSelecao) -> true
//       The functions import assistant's selection in one call: each row of
//       dSelecao (ID_MapRisco, ID_Setor, ID_Funcao) is a position of one of
//       the client's maps, imported as fImport_MRSelecao imports a function
//       but into the environment iID_SetorD of the destination (the GFIP
//       code, when asked, 0 for a source without one). Rights and the
//       destination as for fImport_MRSelecao; every source map of the
//       destination's client and of a company the user logs in to.

//   fInCli_MRCargos(iID_MapRisco, iID_Setor, iID_Cargo, iID_Usu_Cad,
//       iID_Levantamento, iID_Adendo, sCod_CBO) -> true
//       The sector assistant's function iID_Cargo (a function of the catalogue
//       Funcoes that the register Set_Funcoes keeps for the environment
//       iID_Setor) as a position of the environment in the survey
//       iID_Levantamento: the client's position of the function's name
//       (without regard to case and accents; a new one of the client when
//       none), with a new position's values (Status 3 in progress, GFIP 99,
//       800 minutes a day, ...) and the CBO of the register's code. A
//       position the environment has stays as it is.
//
//   fInCli_MRRiscos(iID_Contrato, iID_MapRisco, iID_Setor, iID_Funcao,
//       iID_Usu_Cad, iID_Risco, iID_Agente, iID_Levantamento, iID_Adendo)
//       -> true
//       The agent that the register gives the function (Set_FunRiscos) or the
//       whole sector (Set_Riscos) as a new risk of the function's position
//       (which must be on the map) in the survey, with the agent's group,
//       limit, unit and marks; its exams then enter the map's contract as a
//       risk added by the editor does. An agent the position has in the
//       survey, or still active from an earlier one, stays as it is.
//       Both: the insert right of module 301, the map's PPRA (or the
//       addendum's) in elaboration, the environment on the map; the author
//       is the logged user and the contract the map's, whatever the
//       arguments say.

namespace vemo::server {

class Registry;

void registerAssistentesMapa(Registry& registry);

} // namespace vemo::server
