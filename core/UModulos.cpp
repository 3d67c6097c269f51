#include "UModulos.h"

#include "platform/data/ClientDataSet.h"

namespace vemo {

// clang-format off

const QList<DataModuleServidor>& fDataModulesServidor()
{
    using F = FormaSetSQL;
    static const QList<DataModuleServidor> lista = {
        {&TDM1::DMEmpresas, "DMEmpresas", "TDMEmpresas", "SetSQLEmpresas", F::Condicao},
        {&TDM1::DMCNAE, "DMCNAE", "TDMCNAE", "SetSQLCNAE", F::ConjuntoCondicao},
        {&TDM1::DMVemo_CFG, "DMVemo_CFG", "TDMVemo_Cfg", nullptr, F::Nenhuma},
        {&TDM1::DMCfg_Anamnese, "DMCfg_Anamnese", "TDMCfg_Anamnese", "SetSQLCfg_Anamnese", F::ConjuntoCondicao},
        {&TDM1::DMCID10, "DMCID10", "TDMCID10", "SetSQLCID10", F::Condicao},
        {&TDM1::DMCBO, "DMCBO", "TDMCBO", "SetSQLCBO", F::Condicao},
        {&TDM1::DMProdutos, "DMProdutos", "TDMProdutos", "SetSQLProdutos", F::Produtos},
        {&TDM1::DMEPI, "DMEPI", "TDMEPI", "SetSQLEPI", F::ConjuntoCondicao},
        {&TDM1::DMCadastros, "DMCadastros", "TDMCadastros", "SetSQLCadastros", F::ConjuntoCondicao},
        {&TDM1::DMEquipamentos, "DMEquipamentos", "TDMEquipamentos", "SetSQLEquipamentos", F::Condicao},
        {&TDM1::DMRiscos, "DMRiscos", "TDMRiscos", "SetSQLRiscos", F::ConjuntoCondicao},
        {&TDM1::DMFuncoes, "DMFuncoes", "TDMFuncoes", "SetSQLFuncoes", F::Condicao},
        {&TDM1::DMSetores, "DMSetores", "TDMSetores", "SetSQLSetores", F::Condicao},
        {&TDM1::DMParceiros, "DMParceiros", "TDMParceiros", "SetSQLParceiros", F::Condicao},
        {&TDM1::DMFornecedores, "DMFornecedores", "TDMFornecedores", "SetSQLFornecedores", F::ConjuntoCondicao},
        {&TDM1::DMContatos, "DMContatos", "TDMContatos", "SetSQLContatos", F::Condicao},
        {&TDM1::DMProfissionais, "DMProfissionais", "TDMProfissionais", "SetSQLProfissionais", F::Condicao},
        {&TDM1::DMBancos, "DMBancos", "TDMBancos", "SetSQLBancos", F::ConjuntoCondicao},
        {&TDM1::DMCond_Pgto, "DMCond_Pgto", "TDMCond_Pgto", "SetSQLCond_Pgto", F::Condicao},
        {&TDM1::DMPla_Contas, "DMPla_Contas", "TDMPla_Contas", "SetSQLPla_Contas", F::ConjuntoCondicao},
        {&TDM1::DMClientes, "DMClientes", "TDMClientes", "SetSQLClientes", F::ConjuntoCondicaoJuncao},
        {&TDM1::DMProspects, "DMProspects", "TDMProspects", "SetSQLProspects", F::ConjuntoCondicao},
        {&TDM1::DMUsuarios, "DMUsuarios", "TDMUsuarios", "SetSQLUsuarios", F::ConjuntoCondicao},
        {&TDM1::DMFuncionarios, "DMFuncionarios", "TDMFuncionarios", "SetSQLFuncionarios", F::ConjuntoCondicaoJuncao},
        {&TDM1::DMAtendimentos, "DMAtendimentos", "TDMAtendimentos", "SetSQLAtendimentos", F::Condicao},
        {&TDM1::DMEx_Avaliacao, "DMEx_Avaliacao", "TDMEX_Avaliacao", nullptr, F::Nenhuma},
        {&TDM1::DMAfastamento, "DMAfastamento", "TDMAbsenteismo", nullptr, F::Nenhuma},
        {&TDM1::DMAgendamento, "DMAgendamento", "TDMAgendamento", "SetSQLAgendamento", F::Condicao},
        {&TDM1::DMCaixaRecepcao, "DMCaixaRecepcao", "TDMCaixaRecepcao", nullptr, F::Nenhuma},
        {&TDM1::DMComercial, "DMComercial", "TDMComercial", "SetSQLPedidos", F::Condicao},
        {&TDM1::DMFinanceiro, "DMFinanceiro", "TDMFinanceiro", "SetSQLFinanceiro", F::Condicao},
        {&TDM1::DMCli_Parceiros, "DMCli_Parceiros", "TDMCli_Parceiros", "SetSQLCli_Parceiros", F::ConjuntoCondicao},
    };
    return lista;
}

namespace {

#define CDS(x) ConjuntoTDM1{&TDM1::x, #x}

using T = TipoModulo;
using R = RegraDireitos;
using V = ValorPapel;
using D = DocumentoPessoa;
constexpr auto C = TipoModulo::Catalogo;
constexpr auto J = TipoModulo::Janela;
constexpr auto P = TipoModulo::Pessoas;
constexpr bool OD = true;       // owner data
constexpr bool SemRec = false;  // no reconcile handler

// A dataset's definition: provider, Tag, menu group, rule, owner data,
// reconcile handler.
DefinicaoConjunto def(const char* provedor, int tag, int grupo, R regra = R::Direitos, bool od = false,
                      bool reconcilia = true)
{
    return DefinicaoConjunto{provedor, tag, grupo, regra, od, reconcilia};
}

// A working window and the rights of its main-window entry.
Modulo janela(qint16 id, const char* nome, const char* classe, DireitoEntrada direito = {})
{
    return Modulo{.id = id, .nome = nome, .tipo = J, .classe = classe, .entrada = direito};
}

const QList<Modulo>& tabela()
{
    static const QList<Modulo> modulos = {
        {.id = 1, .nome = "CNAE", .tipo = C, .cds = CDS(CdsCNAE), .conjunto = def("DspCNAE", 1, 1),
         .dm = &TDM1::DMCNAE, .numero = 1, .chave = "ID_CNAE", .classe = "TFrmCadCNAE", .campoPadrao = "Código"},
        {.id = 2, .nome = "CID-10", .tipo = T::Base, .cds = CDS(CdsCID10), .conjunto = def("DspCID10", 2, 0, R::CadastroBase),
         .dm = &TDM1::DMCID10, .numero = 2, .chave = "Cod_CID10", .campoPadrao = "Código"},
        {.id = 3, .nome = "CBO", .tipo = C, .cds = CDS(CdsCBO_Ocupacoes), .conjunto = def("DspCBO_Ocupacoes", 3, 1, R::Direitos, OD),
         .dm = &TDM1::DMCBO, .numero = 3, .chave = "ID_CBO", .classe = "TFrmCadCBO", .campoPadrao = "CBO"},
        {.id = 4, .nome = "Procedimentos Diagnósticos", .tipo = C, .cds = CDS(CdsProdutos),
         .conjunto = def("DspProdutos", 0, 1, R::Direitos, OD), .dm = &TDM1::DMProdutos, .numero = 4,
         .chave = "ID_Produto", .classe = "TFrmCadExames", .campoPadrao = "Descrição"},
        {.id = 5, .nome = "Vacinas", .tipo = C, .cds = CDS(CdsProdutos), .dm = &TDM1::DMProdutos, .numero = 4,
         .chave = "ID_Produto", .classe = "TFrmCadVacinas", .campoPadrao = "Descrição"},
        {.id = 6, .nome = "Campanhas de Vacinação", .tipo = C, .cds = CDS(CdsVac_Campanhas),
         .conjunto = def("DspVac_Campanhas", 6, 1), .dm = &TDM1::DMProdutos, .numero = 6,
         .chave = "ID_VacCampanha", .classe = "TFrmCadVac_Campanhas", .campoPadrao = "Descrição"},
        {.id = 7, .nome = "EPI", .tipo = C, .cds = CDS(CdsEPI), .conjunto = def("DspEPI", 7, 1), .dm = &TDM1::DMEPI,
         .numero = 7, .chave = "ID_EPI", .classe = "TFrmCadEPI",
         .campoPadrao = "Nº do CA"},
        {.id = 8, .nome = "EPC", .tipo = C, .cds = CDS(CdsEPC), .conjunto = def("DspEPC", 8, 1), .dm = &TDM1::DMCadastros,
         .numero = 8, .chave = "ID_EPC", .classe = "TFrmCadEPC", .campoPadrao = "Descrição"},
        {.id = 9, .nome = "Unidades de Medida", .tipo = C, .cds = CDS(CdsUni_Medida), .conjunto = def("DspUni_Medida", 9, 1),
         .dm = &TDM1::DMCadastros, .numero = 9, .chave = "ID_UniMedida", .classe = "TFrmCadUni_Medida",
         .campoPadrao = "Descrição"},
        {.id = 10, .nome = "Técnicas de Medição", .tipo = C, .cds = CDS(CdsTec_Utilizadas),
         .conjunto = def("DspTec_Utilizadas", 10, 1), .dm = &TDM1::DMCadastros, .numero = 10,
         .chave = "ID_TecUtilizada", .classe = "TFrmCadTec_Utilizadas", .campoPadrao = "Descrição"},
        {.id = 11, .nome = "Equipamentos", .tipo = C, .cds = CDS(CdsEquipamentos),
         .conjunto = def("DspEquipamentos", 11, 1, R::Direitos, OD), .dm = &TDM1::DMEquipamentos, .numero = 11,
         .chave = "ID_Equipamento", .classe = "TFrmCadEquipamentos", .campoPadrao = "Descrição"},
        {.id = 12, .nome = "Ações Preventivas e Corretivas", .tipo = C, .cds = CDS(CdsMed_Controle),
         .conjunto = def("DspMed_Controle", 0, 1), .dm = &TDM1::DMCadastros, .numero = 12, .chave = "ID_MedControle",
         .classe = "TFrmCadMed_Controle", .campoPadrao = "Descrição"},
        {.id = 13, .nome = "Medidas de Controle Propostas", .tipo = C, .cds = CDS(CdsMed_Controle),
         .dm = &TDM1::DMCadastros, .numero = 12, .chave = "ID_MedControle", .classe = "TFrmCadMed_Controle",
         .campoPadrao = "Descrição"},
        {.id = 14, .nome = "Fatores de Riscos", .tipo = T::Riscos, .cds = CDS(CdsRiscos),
         .conjunto = def("DspRiscos", 14, 1, R::Direitos, OD), .dm = &TDM1::DMRiscos, .numero = 14,
         .chave = "ID_Risco", .classe = "TFrmCadRiscos", .campoPadrao = "Grupo de Risco"},
        {.id = 15, .nome = "Lotações", .tipo = C, .cds = CDS(CdsCli_Lotacoes), .conjunto = def("DspCli_Lotacoes", 15, 1),
         .dm = &TDM1::DMClientes, .numero = 15, .chave = "ID_Lotacao", .classe = "TFrmCadCli_Lotacoes",
         .campoPadrao = "Descrição"},
        {.id = 16, .nome = "Cargos", .tipo = C, .cds = CDS(CdsCli_Cargos), .conjunto = def("DspCli_Cargos", 16, 1),
         .dm = &TDM1::DMClientes, .numero = 16, .chave = "ID_Cargo", .classe = "TFrmCadCli_Cargos",
         .campoPadrao = "Descrição"},
        {.id = 17, .nome = "Serviços e Produtos", .tipo = T::Produtos, .cds = CDS(CdsProdutos), .dm = &TDM1::DMProdutos,
         .numero = 4, .chave = "ID_Produto", .classe = "TFrmCadTipoNovo", .campoPadrao = "Descrição"},
        {.id = 18, .nome = "Fornecedores e Laboratórios", .tipo = P, .cds = CDS(CdsFornecedores),
         .conjunto = def("DspFornecedores", 18, 1, R::Direitos, OD), .dm = &TDM1::DMFornecedores, .numero = 18,
         .chave = "ID_Pessoa", .classe = "TFrmCadFornecedores", .campoPadrao = "Nome",
         .pessoa = {"Fornecedor", 3, V::Um, D::Sempre}, .leitores = {362}},
        {.id = 19, .nome = "Parceiros", .tipo = P, .cds = CDS(CdsParceiros),
         .conjunto = def("DspParceiros", 19, 1, R::Direitos, OD), .dm = &TDM1::DMParceiros, .numero = 19,
         .chave = "ID_Pessoa", .classe = "TFrmCadParceiros", .campoPadrao = "Nome",
         .pessoa = {"Parceiro", 1, V::Um, D::Sempre}},
        {.id = 20, .nome = "Contas Bancárias", .tipo = C, .cds = CDS(CdsCta_Bancarias),
         .conjunto = def("DspCta_Bancarias", 20, 1, R::Direitos, OD), .dm = &TDM1::DMBancos, .numero = 20,
         .chave = "ID_CtaBancaria", .classe = "TFrmCadCta_Bancarias", .campoPadrao = "Nº Agência"},
        {.id = 21, .nome = "Condições de Pagamento", .tipo = C, .cds = CDS(CdsCond_Pgto),
         .conjunto = def("DspCond_Pgto", 21, 1, R::Direitos, OD), .dm = &TDM1::DMCond_Pgto, .numero = 21,
         .chave = "ID_CondPgto", .classe = "TFrmCadCond_Pgto", .campoPadrao = "Descrição"},
        {.id = 22, .nome = "Centros de Custo", .tipo = C, .cds = CDS(CdsCto_Custos),
         .conjunto = def("DspCto_Custos", 22, 1, R::Direitos, OD), .dm = &TDM1::DMPla_Contas, .numero = 22,
         .chave = "ID_CtoCusto", .classe = "TFrmCadPadraoBasico", .lbID = 22, .campoPadrao = "Descrição"},
        janela(23, "Plano de Contas", "TFrmCadPla_Contas", {1, 23, 0, 1}),
        {.id = 24, .nome = "Clientes - Empresas", .tipo = P, .cds = CDS(CdsClientes),
         .conjunto = def("DspClientes", 24, 1, R::Direitos, OD), .dm = &TDM1::DMClientes, .numero = 24,
         .chave = "ID_Pessoa", .classe = "TFrmCadClientes", .campoPadrao = "Nome", .pessoa = {"Cliente", 6, V::Um, D::Sempre},
         .leitores = {403, 363}},
        {.id = 40, .nome = "Prospects", .tipo = P, .cds = CDS(CdsProspects),
         .conjunto = def("DspProspects", 40, 3, R::Direitos, false, SemRec), .dm = &TDM1::DMProspects, .numero = 40,
         .chave = "ID_Pessoa", .classe = "TFrmCadProspects", .campoPadrao = "Nome",
         .entrada = {3}, .pessoa = {"Prospect", 5, V::Um, D::SeDigitado}},
        janela(41, "Planejamento de Vendas", "TFrmModComercial", {3, 305, 0, 5}),
        {.id = 42, .nome = "Tabelas de Preços", .tipo = C, .cds = CDS(CdsTab_Precos), .conjunto = def("DspTab_Precos", 42, 3),
         .dm = &TDM1::DMProdutos, .numero = 42, .chave = "ID_TabPreco", .classe = "TFrmTab_Precos",
         .campoPadrao = "Descrição", .entrada = {3}},
        janela(51, "Agendamento de Consulta", "TFrmAgendamento", {4, 324, 0, 5}),
        janela(52, "Recepção", "TFrmRecepcao", {4, 325, 0, 5}),
        janela(53, "Consultório", "TFrmConsultorio", {4, 326, 0, 5}),
        janela(54, "Caixa Recepção", "TFrmCaixaRecepcao", {4, 327, 0, 5}),
        janela(55, "Resultado de Exames", "TFrmResultadoExames", {4, 320, 1, 2}),
        janela(61, "Pedidos de Vendas", "TFrmFatPedidos", {5, 340, 0, 5}),
        janela(62, "Contratos", "TFrmFatContratos", {5, 341, 0, 5}),
        janela(63, "Remessa CNAB", "TFrmGera_CNAB", {7, 360, 0, 5}),
        janela(64, "Retorno CNAB", "TFrmGera_CNAB", {7, 361, 0, 5}),
        janela(65, "Contas a Pagar", "TFrmModCta_Pagar", {7, 362, 0, 1}),
        janela(66, "Contas a Receber", "TFrmModCta_Receber", {7, 363, 0, 1}),
        janela(67, "Movimento Financeiro", "TFrmModMov_Financeiro", {7, 364, 0, 1}),
        janela(68, "Boletos em Lote", "TFrmBoletos_Lote", {5, 342, 0, 5}),
        janela(69, "Notas Fiscais Emitidas (NF-e)", "TFrmModNF_Emitidas", {7, 365, 0, 5}),
        janela(70, "Reajuste de Contratos", "TFrmReaj_Contratos", {7, 366, 0, 5}),
        {.id = 75, .nome = "Administração Operacional", .tipo = T::Pacote},
        janela(80, "Controle de Convocações", "TFrmPrinc_Convocacao", {8, 403, 0, 5}),
        {.id = 81, .nome = "Relatório Anual", .tipo = T::Pacote, .entrada = {8, 404, 0, 5}},
        {.id = 100, .nome = "Anamnese", .tipo = C, .cds = CDS(CdsCfg_Anamnese),
         .conjunto = def("DspCfg_Anamnese", 100, 30, R::Direitos, OD), .dm = &TDM1::DMCfg_Anamnese, .numero = 100,
         .chave = "ID_AnamCFG", .classe = "TFrmCfg_Anamnese"},
        {.id = 101, .nome = "Grupos de Perguntas", .tipo = C, .cds = CDS(CdsPerg_Grupos),
         .conjunto = def("DspPerg_Grupos", 101, 30), .dm = &TDM1::DMCfg_Anamnese, .numero = 101,
         .chave = "ID_PergGrupo", .classe = "TFrmCadPerg_Grupos", .campoPadrao = "Descrição"},
        {.id = 102, .dm = &TDM1::DMCfg_Anamnese, .numero = 102},
        {.id = 103, .nome = "Perguntas", .tipo = C, .cds = CDS(CdsPerg_Anamnese), .conjunto = def("DspPerg_Anamnese", 103, 30),
         .dm = &TDM1::DMCfg_Anamnese, .numero = 103, .chave = "ID_Pergunta", .classe = "TFrmCadPerg_Anamnese",
         .campoPadrao = "Descrição"},
        {.id = 104, .nome = "Materiais Biológicos", .tipo = C, .cds = CDS(CdsMat_Biologicos),
         .conjunto = def("DspMat_Biologicos", 104, 1), .dm = &TDM1::DMProdutos, .numero = 104,
         .chave = "ID_MatBiologico", .classe = "TFrmCadPadraoBasico", .lbID = 104, .campoPadrao = "Descrição"},
        {.id = 105, .nome = "Fabricantes de Vacinas", .tipo = C, .cds = CDS(CdsVac_Fabricantes),
         .conjunto = def("DspVac_Fabricantes", 105, 1), .dm = &TDM1::DMProdutos, .numero = 105,
         .chave = "ID_VacFabricante", .classe = "TFrmCadVac_Fabricantes"},
        {.id = 106, .nome = "Fabricantes de EPIs", .tipo = C, .cds = CDS(CdsEPI_Fabricantes),
         .conjunto = def("DspEPI_Fabricantes", 106, 1), .dm = &TDM1::DMEPI, .numero = 106,
         .chave = "ID_EPIFabricante", .classe = "TFrmCadEPI_Fabricantes"},
        {.id = 107, .nome = "Tipos de Equipamentos EPIs", .tipo = C, .cds = CDS(CdsEPI_Tipos),
         .conjunto = def("DspEPI_Tipos", 107, 1), .dm = &TDM1::DMEPI, .numero = 107, .chave = "ID_EPITipo",
         .classe = "TFrmCadPadraoBasico", .lbID = 107},
        {.id = 108, .nome = "Agentes", .tipo = C, .cds = CDS(CdsAgentes), .conjunto = def("DspAgentes", 108, 1, R::Direitos, OD),
         .dm = &TDM1::DMRiscos, .numero = 108, .chave = "ID_Agente", .classe = "TFrmCadAgentes"},
        {.id = 109, .nome = "Enquadramentos Legais", .tipo = C, .cds = CDS(CdsEnq_Legais),
         .conjunto = def("DspEnq_Legais", 109, 1, R::Enq_Legais), .dm = &TDM1::DMCadastros, .numero = 109,
         .chave = "ID_EnqLegal", .classe = "TFrmCadEnq_Legais"},
        {.id = 110, .nome = "Fontes Geradoras", .tipo = C, .cds = CDS(CdsFon_Geradoras),
         .conjunto = def("DspFon_Geradoras", 110, 1), .dm = &TDM1::DMCadastros, .numero = 110,
         .chave = "ID_FonGeradora", .classe = "TFrmCadPadrao", .lbID = 110},
        {.id = 111, .nome = "Meios de Propagação", .tipo = C, .cds = CDS(CdsMei_Propagacao),
         .conjunto = def("DspMei_Propagacao", 111, 1), .dm = &TDM1::DMCadastros, .numero = 111,
         .chave = "ID_MeiPropagacao", .classe = "TFrmCadPadrao", .lbID = 111},
        {.id = 112, .nome = "Vias de Penetração", .tipo = C, .cds = CDS(CdsVia_Penetracao),
         .conjunto = def("DspVia_Penetracao", 112, 1), .dm = &TDM1::DMCadastros, .numero = 112,
         .chave = "ID_ViaPenetracao", .classe = "TFrmCadPadrao", .lbID = 112},
        {.id = 113, .nome = "Possíveis Danos à Saúde", .tipo = C, .cds = CDS(CdsPos_DanSaude),
         .conjunto = def("DspPos_DanSaude", 113, 1), .dm = &TDM1::DMCadastros, .numero = 113,
         .chave = "ID_PosDanSaude", .classe = "TFrmCadPadrao", .lbID = 113},
        {.id = 114, .nome = "Conclusões de Laudos", .tipo = C, .cds = CDS(CdsCon_Laudos),
         .conjunto = def("DspCon_Laudos", 0, 0, R::Nenhuma), .dm = &TDM1::DMCadastros, .numero = 114,
         .chave = "ID_ConLaudo", .classe = "TFrmCadPadrao", .lbID = 114},
        {.id = 115, .nome = "Recomendações Médicas", .tipo = C, .cds = CDS(CdsRec_Medicas),
         .conjunto = def("DspRec_Medicas", 115, 2), .dm = &TDM1::DMCadastros, .numero = 115,
         .chave = "ID_RecMedica", .classe = "TFrmCadPadrao", .lbID = 115},
        {.id = 116, .nome = "Contatos (Pessoas em Geral)", .tipo = P, .cds = CDS(CdsContatos),
         .conjunto = def("DspContatos", 116, 1, R::Direitos, OD), .dm = &TDM1::DMContatos, .numero = 116,
         .chave = "ID_Pessoa", .classe = "TFrmCadContatos", .campoPadrao = "Nome",
         .pessoa = {"Contato", 2, V::IdPessoa, D::SeDigitadoObrig}},
        {.id = 117, .nome = "Profissionais Técnicos", .tipo = P, .cds = CDS(CdsProfissionais),
         .conjunto = def("DspProfissionais", 117, 1, R::Direitos, OD), .dm = &TDM1::DMProfissionais, .numero = 117,
         .chave = "ID_Pessoa", .classe = "TFrmCadProfissionais", .campoPadrao = "Nome",
         .pessoa = {"Profissional", 4, V::IdPessoa, D::SeDigitadoObrig}, .leitores = {301}},
        {.id = 118, .nome = "Bancos", .tipo = C, .cds = CDS(CdsBancos), .conjunto = def("DspBancos", 118, 1, R::Direitos, OD),
         .dm = &TDM1::DMBancos, .numero = 118, .chave = "Cod_Banco", .classe = "TFrmCadBancos", .campoPadrao = "Nome"},
        {.id = 120, .nome = "Regiões", .tipo = C, .cds = CDS(CdsRegioes), .conjunto = def("DspRegioes", 0, 0, R::Nenhuma),
         .dm = &TDM1::DMCadastros, .numero = 120, .chave = "ID_Regiao", .classe = "TFrmCadPadraoBasico", .lbID = 120},
        {.id = 121, .nome = "Categorias de Produtos", .tipo = C, .cds = CDS(CdsCtg_Produtos),
         .conjunto = def("DspCtg_Produtos", 121, 1), .dm = &TDM1::DMProdutos, .numero = 121,
         .chave = "ID_CtgProduto", .classe = "TFrmCadCtg_Produtos", .campoPadrao = "Descrição"},
        {.id = 122, .nome = "Mídias de Propaganda", .tipo = C, .cds = CDS(CdsMidias), .conjunto = def("DspMidias", 122, 1),
         .dm = &TDM1::DMCadastros, .numero = 122, .chave = "ID_Midia", .classe = "TFrmCadPadraoBasico", .lbID = 122},
        {.id = 123, .nome = "Motivos de Cancelamento de Contratos", .tipo = C, .cds = CDS(CdsMot_CancContr),
         .conjunto = def("DspMot_CancContr", 123, 1), .dm = &TDM1::DMCadastros, .numero = 123,
         .chave = "ID_MotCancContr", .classe = "TFrmCadPadraoBasico", .lbID = 123},
        {.id = 124, .dm = &TDM1::DMClientes, .numero = 124, .juncao = false},
        {.id = 125, .nome = "Grupos Homogêneos de Exposição", .tipo = C, .cds = CDS(CdsGHE), .conjunto = def("DspGHE", 125, 2),
         .dm = &TDM1::DMCadastros, .numero = 125, .chave = "ID_GHE", .classe = "TFrmCadPadraoBasico", .lbID = 125},
        {.id = 126, .nome = "Coberturas", .tipo = C, .cds = CDS(CdsCoberturas), .conjunto = def("DspCoberturas", 126, 2),
         .dm = &TDM1::DMCadastros, .numero = 126, .chave = "ID_Cobertura", .classe = "TFrmCadPadraoBasico", .lbID = 126},
        {.id = 127, .nome = "Estruturas", .tipo = C, .cds = CDS(CdsEstruturas), .conjunto = def("DspEstruturas", 127, 2),
         .dm = &TDM1::DMCadastros, .numero = 127, .chave = "ID_Estrutura", .classe = "TFrmCadPadraoBasico", .lbID = 127},
        {.id = 128, .nome = "Janelas", .tipo = C, .cds = CDS(CdsJanelas), .conjunto = def("DspJanelas", 128, 2),
         .dm = &TDM1::DMCadastros, .numero = 128, .chave = "ID_Janela", .classe = "TFrmCadPadraoBasico", .lbID = 128},
        {.id = 129, .nome = "Pisos", .tipo = C, .cds = CDS(CdsPisos), .conjunto = def("DspPisos", 129, 2),
         .dm = &TDM1::DMCadastros, .numero = 129, .chave = "ID_Piso", .classe = "TFrmCadPadraoBasico", .lbID = 129},
        {.id = 130, .nome = "Ventilações", .tipo = C, .cds = CDS(CdsVentilacoes), .conjunto = def("DspVentilacoes", 130, 2),
         .dm = &TDM1::DMCadastros, .numero = 130, .chave = "ID_Ventilacao", .classe = "TFrmCadPadraoBasico", .lbID = 130},
        {.id = 131, .nome = "Iluminações", .tipo = C, .cds = CDS(CdsIluminacoes), .conjunto = def("DspIluminacoes", 131, 2),
         .dm = &TDM1::DMCadastros, .numero = 131, .chave = "ID_Iluminacao", .classe = "TFrmCadPadraoBasico", .lbID = 131},
        {.id = 132, .nome = "Medicamentos", .tipo = C, .cds = CDS(CdsMedicamentos), .conjunto = def("DspMedicamentos", 132, 2),
         .dm = &TDM1::DMCadastros, .numero = 132, .chave = "ID_Medicamento", .classe = "TFrmCadPadrao", .lbID = 132},
        {.id = 133, .nome = "Pareceres de Audiologia", .tipo = C, .cds = CDS(CdsPar_Audio),
         .conjunto = def("DspPar_Audio", 0, 0, R::Nenhuma), .dm = &TDM1::DMCadastros, .numero = 133,
         .chave = "ID_ParAudio", .classe = "TFrmCadPadrao", .lbID = 133},
        {.id = 134, .nome = "Pareceres de Acuidade Visual", .tipo = C, .cds = CDS(CdsPar_AcVisual),
         .conjunto = def("DspPar_AcVisual", 0, 0, R::Nenhuma), .dm = &TDM1::DMCadastros, .numero = 134,
         .chave = "ID_ParAcVisual", .classe = "TFrmCadPadrao", .lbID = 134},
        {.id = 135, .nome = "Motivos de Afastamento", .tipo = C, .cds = CDS(CdsMotAfast), .conjunto = def("DspMotAfast", 135, 1),
         .dm = &TDM1::DMCadastros, .numero = 135, .chave = "ID_MotAfast", .classe = "TFrmCadPadraoBasico", .lbID = 135},
        {.id = 136, .nome = "Históricos de Títulos", .tipo = C, .cds = CDS(CdsHist_Titulo),
         .conjunto = def("DspHist_Titulo", 136, 7), .dm = &TDM1::DMCadastros, .numero = 136, .chave = "ID_HistTitulo",
         .classe = "TFrmCadHist_Titulo", .campoPadrao = "Descrição"},
        {.id = 137, .nome = "Motivos de Cancelamento de Títulos", .tipo = C, .cds = CDS(CdsMot_CancTit),
         .conjunto = def("DspMot_CancTit", 137, 7), .dm = &TDM1::DMCadastros, .numero = 137, .chave = "ID_MotCancTit",
         .classe = "TFrmCadPadraoBasico", .lbID = 137},
        {.id = 138, .nome = "Tipos de Compromisso", .tipo = C, .cds = CDS(CdsTipos_Compromisso),
         .conjunto = def("DspTipos_Compromisso", 0, 0, R::Nenhuma), .dm = &TDM1::DMCadastros, .numero = 138,
         .chave = "ID_TipoCompromisso", .classe = "TFrmCadPadraoBasico", .lbID = 138},
        {.id = 139, .cds = CDS(CdsParteAtiginda), .conjunto = def("DspParteAtiginda", 135, 0, R::Nenhuma),
         .dm = &TDM1::DMCadastros, .numero = 139},
        {.id = 140, .cds = CDS(CdsAgenteCausador), .conjunto = def("DspAgenteCausador", 135, 0, R::Nenhuma),
         .dm = &TDM1::DMCadastros, .numero = 140},
        {.id = 141, .cds = CDS(CdsAtivPericInsal), .conjunto = def("DspAtivPericInsal", 135, 0, R::Nenhuma),
         .dm = &TDM1::DMCadastros, .numero = 141},
        {.id = 145, .cds = CDS(CdsMunicipios), .conjunto = def("DspMunicipios", 0, 0, R::Nenhuma), .dm = &TDM1::DMCadastros,
         .numero = 145, .chave = "Cod_Municipio", },
        {.id = 155, .nome = "Clientes de Parceiros", .tipo = P, .cds = CDS(CdsPar_Clientes),
         .conjunto = def("DspPar_Clientes", 155, 1, R::Direitos, false, SemRec), .dm = &TDM1::DMCli_Parceiros,
         .numero = 155, .chave = "ID_Pessoa", .classe = "TFrmCadCli_Parceiros", .pessoa = {"Cli_Parceiro", 8, V::Um, D::Sempre}},
        {.id = 160, .nome = "Funcionários", .tipo = P, .cds = CDS(CdsFuncionarios),
         .conjunto = def("DspFuncionarios", 160, 1, R::Direitos, OD), .dm = &TDM1::DMFuncionarios, .numero = 160,
         .chave = "ID_Pessoa", .classe = "TFrmCadFuncionarios", .pessoa = {"Funcionario", 7, V::IdPessoa, D::SeDigitadoObrig}},
        {.id = 161, .nome = "Funcionários - Cadastro Rápido", .tipo = P, .cds = CDS(CdsFuncionarios),
         .dm = &TDM1::DMFuncionarios, .numero = 161, .chave = "ID_Pessoa", .classe = "TFrmCadFuncionarios_Basico",
         .pessoa = {"Funcionario", 7, V::IdPessoa, D::Sempre}},
        {.id = 162, .dm = &TDM1::DMUsuarios, .numero = 162},
        {.id = 200, .nome = "Empresas - Unidades", .tipo = P, .cds = CDS(CdsEmpresas),
         .conjunto = def("DspEmpresas", 200, 30, R::Direitos, OD), .dm = &TDM1::DMEmpresas, .numero = 200,
         .chave = "ID_Pessoa", .classe = "TFrmCadEmpresas", .campoPadrao = "Nome",
         .entrada = {30}, .pessoa = {"Empresa", -1, V::Um, D::Sempre}},
        {.id = 201, .nome = "Usuários", .tipo = P, .cds = CDS(CdsUsuarios),
         .conjunto = def("DspUsuarios", 201, 30, R::SupervisorInclui, OD), .dm = &TDM1::DMUsuarios, .numero = 201,
         .chave = "ID_Pessoa", .classe = "TFrmCadUsuarios", .campoPadrao = "Nome", .entrada = {30}, .pessoa = {"Usuario", 10, V::Um, D::SeDigitadoObrig}},
        {.id = 202, .nome = "Perfis de Usuários", .tipo = C, .cds = CDS(CdsVemo_Perfis),
         .conjunto = def("DspVemo_Perfis", 202, 30, R::SupervisorInclui), .dm = &TDM1::DMUsuarios, .numero = 202,
         .chave = "ID_Perfil", .classe = "TFrmVemo_Perfis", .campoPadrao = "Descrição", .entrada = {30}},
        janela(203, "Configurações Gerais", "TFrmVemo_Cfg", {30, 203, 0, 5}),
        {.id = 204, .nome = "Tabela de Códigos de Serviço", .tipo = C, .cds = CDS(CdsTab_CodServico),
         .conjunto = def("DspTab_CodServico", 204, 30), .dm = &TDM1::DMCadastros, .numero = 204,
         .chave = "ID_TabCodServico", .classe = "TFrmCadTabCodServico"},
        janela(205, "Compromissos", "TFrmCompromissos"),
        janela(300, "Funcionários", "TFrmCadFuncionarios"),
        // The risk maps: rows of the client record's own dataset, under the
        // rights of this module of menu group 2.
        {.id = 301, .nome = "Mapeamentos de Riscos", .dm = &TDM1::DMClientes},
        // Quotes and orders: the commercial desk's own datasets, under the
        // rights of these modules of menu group 3.
        {.id = 307, .nome = "Orçamentos", .dm = &TDM1::DMComercial},
        {.id = 308, .nome = "Pedidos", .dm = &TDM1::DMComercial},
        {.id = 309, .nome = "Ordem de Serviço", .dm = &TDM1::DMComercial},
        {.id = 320, .cds = CDS(CdsAtendimentos), .conjunto = def("DspAtendimentos", 320, 4, R::Direitos, OD),
         .dm = &TDM1::DMAtendimentos},
        {.id = 321, .cds = CDS(CdsGuia_Enc), .conjunto = def("DspGuia_Enc", 321, 4, R::Direitos, OD),
         .dm = &TDM1::DMAtendimentos},
        {.id = 322, .cds = CDS(CdsCAT), .conjunto = def("DspCAT", 322, 4, R::Direitos, OD), .dm = &TDM1::DMAfastamento,
         .chave = "ID_CAT"},
        {.id = 323, .cds = CDS(CdsAfastamento), .conjunto = def("DspAfastamento", 323, 4, R::Direitos, OD),
         .dm = &TDM1::DMAfastamento},
        // The reception cash desk: its day's receipts and prints, under the
        // rights of this module of menu group 4.
        {.id = 327, .nome = "Caixa Recepção", .dm = &TDM1::DMComercial},

        // Datasets of TDM1 that no module opens.
        {.cds = CDS(CdsFuncoes), .conjunto = def("DspFuncoes", 0, 0, R::Nenhuma, OD), .dm = &TDM1::DMFuncoes},
        {.cds = CDS(CdsSetores), .conjunto = def("DspSetores", 0, 0, R::Nenhuma, OD), .dm = &TDM1::DMSetores},
        {.cds = CDS(CdsCli_Funcionarios), .conjunto = def("DspCli_Funcionarios", 0, 0, R::Nenhuma),
         .dm = &TDM1::DMFuncionarios},
        {.cds = CDS(CdsCompromissos), .conjunto = def("DspCompromissos", 0, 3, R::Compromissos), .dm = &TDM1::DMUsuarios},
        {.cds = CDS(CdseSocial_Eventos), .conjunto = def("DspeSocial_Eventos", 8, 0, R::Nenhuma), .dm = &TDM1::DMCadastros},
    };
    return modulos;
}

#undef CDS

} // namespace

// clang-format on

const DataModuleServidor* fDataModuleServidor(RemoteProviderConnection* TDM1::*conexao)
{
    for (const DataModuleServidor& d : fDataModulesServidor()) {
        if (d.conexao == conexao)
            return &d;
    }
    return nullptr;
}

const QList<Modulo>& fModulos()
{
    return tabela();
}

const Modulo* fModulo(qint16 iModulo)
{
    if (iModulo == 0)
        return nullptr;
    for (const Modulo& m : tabela()) {
        if (m.id == iModulo)
            return &m;
    }
    return nullptr;
}

void pModuloConjunto(ClientDataSet* ds, qint16 iModulo)
{
    const Modulo* m = fModulo(iModulo);
    if (!ds || !m || !m->cds.membro || !DM1 || DM1->*m->cds.membro != ds)
        return;
    const Modulo* dono = fModuloConjunto(m->cds.membro);
    if (!dono || dono->conjunto.tag != 0)
        return;
    int modulos = 0;
    for (const Modulo& outro : tabela())
        modulos += outro.id != 0 && outro.cds.membro == m->cds.membro ? 1 : 0;
    if (modulos > 1)
        ds->SetTag(iModulo);
}

qint16 fMenuModulo(qint16 iModulo)
{
    const Modulo* m = fModulo(iModulo);
    return m ? m->entrada.menu : qint16(1);
}

const Modulo* fModuloConjunto(ClientDataSet* TDM1::*membro)
{
    for (const Modulo& m : tabela()) {
        if (m.cds.membro == membro && m.conjunto.provedor)
            return &m;
    }
    return nullptr;
}

} // namespace vemo
