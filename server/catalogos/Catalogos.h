#pragma once
// The base and legal catalogues on the server: the providers of the CID-10
// (TDMCID10, every change refused), CBO (TDMCBO: occupations and families),
// job functions (TDMFuncoes), CNAE (TDMCNAE), legal frameworks and the
// eSocial tables of the work-accident notice (TDMCadastros), and the
// methods that read the NTEP intervals and the CIPA sizing of an activity
// and the family of an occupation.
//
//   TDMCNAE.fNTEP_CNAE(sCod_CNAE)   one row per CID-10 chapter linked to the
//                                   activity's class: CAP, DESCRICAO,
//                                   INTERVALOS (joined as the report prints)
//   TDMCNAE.fCIPA_CNAE(sCod_CNAE)   the CIPA group of the activity's class and
//                                   its members by band: Cod_CIPAGrupo, Faixa,
//                                   Qtde_Efetivos, Qtde_Suplentes (13 bands
//                                   and the "Acima" line)
//   TDMCBO.fFamilia_CBO(sCod_CBO)   the CBO_Familia row of an occupation's
//                                   family (no row: the fields only)

namespace vemo::server {

class Registry;

void registerCatalogos(Registry& registry);

} // namespace vemo::server
