#include "server/Modules.h"

#include "server/agenda/Agenda.h"
#include "server/agendamento/Agendamento.h"
#include "server/atendimentos/AcuidadeVisual.h"
#include "server/atendimentos/Atendimentos.h"
#include "server/atendimentos/PaginasRealocadas.h"
#include "server/config/Cadastros.h"
#include "server/config/Vemo_Cfg.h"
#include "server/catalogos/Catalogos.h"
#include "server/clientes/CicloMapas.h"
#include "server/clientes/Contratos.h"
#include "server/clientes/AssistentesMapa.h"
#include "server/clientes/CopiaMapas.h"
#include "server/clientes/Lotacoes.h"
#include "server/clientes/UploadPlanilha.h"
#include "server/clientes/MapasRiscos.h"
#include "server/clientes/MapasRiscosTrabalho.h"
#include "server/clientes/Treinamentos.h"
#include "server/comercial/Faturamento.h"
#include "server/comercial/ModComercial.h"
#include "server/comercial/ProdutosComerciais.h"
#include "server/comercial/TabPrecos.h"
#include "server/comercial/DemoFinanceiro.h"
#include "server/comercial/DemoFinanceiroAnterior.h"
#include "server/comercial/OS.h"
#include "server/comercial/Pedidos.h"
#include "server/comercial/Reajuste.h"
#include "server/empresas/Empresas.h"
#include "server/financeiro/Financeiro.h"
#include "server/financeiro/NFe.h"
#include "server/funcionarios/CAT.h"
#include "server/funcionarios/Funcionarios.h"
#include "server/funcionarios/Admissoes.h"
#include "server/funcionarios/Afastamentos.h"
#include "server/funcionarios/Desligamento.h"
#include "server/funcionarios/PainelESocial.h"
#include "server/methods/DataModules.h"
#include "server/methods/PesquisaModulos.h"
#include "server/methods/ServerMethods.h"
#include "server/principal/Principal.h"
#include "server/core/Migrations.h"
#include "server/pessoas/Pessoas.h"
#include "server/riscos/Riscos.h"
#include "server/pessoas/ContatosProfissionais.h"
#include "server/pessoas/Fornecedores.h"
#include "server/pessoas/Prospects.h"
#include "server/pessoas/ClientesParceiros.h"
#include "server/pessoas/Parceiros.h"
#include "server/usuarios/CadUsuarios.h"
#include "server/usuarios/Login.h"
#include "server/usuarios/ControleAcesso.h"

#include "server/core/StatementRights.h"

namespace vemo::server {

void registerAll(Registry& registry)
{
    registerServerMethods(registry);
    registerDataModules(registry);
    registerUsuarios(registry);
    registerPrincipal(registry);
    registerPessoas(registry);
    registerCadastros(registry);
    registerCatalogos(registry);
    registerControleAcesso(registry);
    registerRiscos(registry);
    registerCadUsuarios(registry);
    registerAgenda(registry);
    registerVemoCfg(registry);
    registerEmpresas(registry);
    registerAnamnese(registry);
    registerContatosProfissionais(registry);
    registerFornecedores(registry);
    registerProspects(registry);
    registerParceiros(registry);
    registerClientesParceiros(registry);
    registerClientesLotacoes(registry);
    registerUploadPlanilha(registry);
    registerMapasRiscos(registry);
    registerMapasRiscosTrabalho(registry);
    registerCicloMapas(registry);
    registerCopiaMapas(registry);
    registerAssistentesMapa(registry);
    registerClientesContratos(registry);
    registerTreinamentos(registry);
    registerPesquisaModulos(registry);
    registerFuncionarios(registry);
    registerAdmissoes(registry);
    registerDesligamento(registry);
    registerPainelESocial(registry);
    registerCAT(registry);
    registerAfastamentos(registry);
    registerAtendimentos(registry);
    registerAgendamento(registry);
    registerAcuidadeVisual(registry);
    registerFinanceiro(registry);
    registerNFe(registry);
    registerTabPrecos(registry);
    registerProdutosComerciais(registry);
    registerModComercial(registry);
    registerPedidos(registry);
    registerOS(registry);
    registerReajuste(registry);
    registerDemoFinanceiro(registry);
    registerDemoFinanceiroAnterior(registry);
    registerFaturamento(registry);
    // After the modules: it applies to the people providers every module
    // registered.
    registerPapeisPessoa(registry);
    // Last: the map is derived from every provider above.
    registry.setTableRights(std::make_shared<TableRights>(registry));
}

void pConcluiAtualizacao(QSqlDatabase& db, FileStore* files)
{
    withMigrationLock(db, [&] {
        pIndiceLoginUnico(db);
        if (files)
            pRenomeiaPaginasRealocadas(db, *files);
    });
}

} // namespace vemo::server
