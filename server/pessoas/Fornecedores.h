#pragma once
// The supplier record (module 18): the supplier's Pessoas row is served by
// DspFornecedores (server/pessoas/Pessoas.h); its other rows are providers of
// the same class, so that the record saves them all in one transaction
// (ApplyUpdatesTogether):
//
//   TDMFornecedores.DspPess_Juridica, DspPess_Obs, DspPess_CNAE,
//                   DspPess_Contatos, DspPess_CtaBancarias     by ID_Pessoa
//   TDMFornecedores.DspFor_Cfg, DspFor_Obs                     by ID_Fornecedor
//   TDMFornecedores.DspFor_Servicos, DspFor_Exames             by ID_Empresa, ID_Fornecedor
//   TDMFornecedores.DspFor_Profissionais                       by ID_Fornecedor
//
// The price list of services and the professionals answer to resource 1 of
// module 18 ("Aba Tabela de Serviços e Profissionais"), the price list of
// exams to resource 2 ("Aba Tabela de Exames"): reading needs the consult
// right, a row's insert, edit or delete the right of that operation. A price
// list row's kind is the list's own (2 services, 0 exams) whatever the
// client sends.
//
// TDMFornecedores.fUsoProfissional(ID_Profissional) -> the number of places
// that name the professional (a risk map as LTCAT, PPRA or PCMSO responsible
// or in an addendum; an occupation; an attendance; an absence, as the doctor
// of one of its certificates or of a CAT), each counted once.

#include "server/core/Registry.h"

namespace vemo::server {

void registerFornecedores(Registry& registry);

// A list of one page of a record that answers to a resource of its module
// (menu 1): reading needs the resource's consult right, a row's insert, edit
// or delete the right of that operation; regra runs after the check.
void pDireitosRecurso(ProviderDef& p, int iModulo, int iRecurso, BeforeUpdateRow regra = {});

// A price list of products of kind iTipo (sTabela by ID_Empresa, sChave and
// ID_Produto, ordered by sDescricao) under a resource's rights; a row of
// another kind is refused.
ProviderDef fListaPrecos(const char* sNome, const char* sTabela, const char* sChave, int iTipo, const char* sDescricao,
                         int iModulo, int iRecurso);

} // namespace vemo::server
