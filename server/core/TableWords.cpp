#include "TableWords.h"

#include <QHash>

namespace vemo::server {

namespace {

struct Registro {
    const char* tabela;
    const char* registro;
    char genero;
};

// The rows other tables use.
const QHash<QString, PalavrasRegistro>& registros()
{
    static const QHash<QString, PalavrasRegistro> lista = [] {
        const Registro r[] = {
            {"afastamento", "este afastamento", 'o'},
            {"agentecausador", "este agente causador", 'o'},
            {"agentes", "este agente", 'o'},
            {"areas_atuacao", "esta área de atuação", 'a'},
            {"atend_acvisual", "esta avaliação de acuidade visual", 'a'},
            {"atend_audio", "esta audiometria", 'a'},
            {"atend_exames", "este exame do atendimento", 'o'},
            {"atend_parecer", "este parecer", 'o'},
            {"atendimentos", "este atendimento", 'o'},
            {"ativpericinsal", "esta atividade perigosa ou insalubre", 'a'},
            {"banc_carteiras", "esta carteira de cobrança", 'a'},
            {"bancos", "este banco", 'o'},
            {"cat", "esta CAT", 'a'},
            {"cbo_ocupacoes", "esta ocupação da CBO", 'a'},
            {"cfg_anamgrupos", "este grupo da configuração de anamnese", 'o'},
            {"cfg_anamnese", "esta configuração de anamnese", 'a'},
            {"cid10", "este CID", 'o'},
            {"cipa_grupos", "este grupo da CIPA", 'o'},
            {"cli_cargos", "este cargo", 'o'},
            {"cli_contratos", "este contrato", 'o'},
            {"cli_contrexcompl", "este exame complementar do contrato", 'o'},
            {"cli_funcionarios", "este funcionário", 'o'},
            {"cli_lotacoes", "esta lotação", 'a'},
            {"cli_mapriscos", "este mapeamento de riscos", 'o'},
            {"cli_mradendos", "este adendo", 'o'},
            {"cli_mrcargos", "este cargo do mapeamento", 'o'},
            {"cli_mrlotacoes", "este ambiente do mapeamento", 'o'},
            {"cli_mrriscos", "este risco do mapeamento", 'o'},
            {"cli_parcargos", "este cargo do cliente do parceiro", 'o'},
            {"cli_parlotacoes", "esta lotação do cliente do parceiro", 'a'},
            {"cli_treicap", "este treinamento do cliente", 'o'},
            {"codacidtrab", "este código de acidente de trabalho", 'o'},
            {"compromissos", "este compromisso", 'o'},
            {"cond_pgto", "esta condição de pagamento", 'a'},
            {"cta_bancarias", "esta conta bancária", 'a'},
            {"ctg_produtos", "esta categoria de produtos", 'a'},
            {"ctgsub_produtos", "esta subcategoria de produtos", 'a'},
            {"enq_legais", "este enquadramento legal", 'o'},
            {"enquadramentos", "este enquadramento", 'o'},
            {"epc", "este EPC", 'o'},
            {"epi", "este EPI", 'o'},
            {"epi_fabricantes", "este fabricante de EPI", 'o'},
            {"epi_tipos", "este tipo de EPI", 'o'},
            {"equipamentos", "este equipamento", 'o'},
            {"esocial_eventos", "este evento do eSocial", 'o'},
            {"esocial_lotes", "este lote do eSocial", 'o'},
            {"fon_geradoras", "esta fonte geradora", 'a'},
            {"func_admissoes", "esta admissão", 'a'},
            {"func_lotacoes", "esta ocupação do funcionário", 'a'},
            {"func_lotariscos", "este risco da ocupação", 'o'},
            {"funcoes", "esta função", 'a'},
            {"guia_enc", "esta guia de encaminhamento", 'a'},
            {"med_controle", "esta medida de controle", 'a'},
            {"medicamentos", "este medicamento", 'o'},
            {"mei_propagacao", "este meio de propagação", 'o'},
            {"mot_cancnf", "este motivo de cancelamento de notas fiscais", 'o'},
            {"mot_cancped", "este motivo de cancelamento de pedidos", 'o'},
            {"mot_canctit", "este motivo de cancelamento de títulos", 'o'},
            {"motafast", "este motivo de afastamento", 'o'},
            {"natlesao", "esta natureza da lesão", 'a'},
            {"nf", "esta nota fiscal", 'a'},
            {"orgaos", "este órgão", 'o'},
            {"os", "esta ordem de serviço", 'a'},
            {"os_itens", "este item da ordem de serviço", 'o'},
            {"parteatiginda", "esta parte do corpo atingida", 'a'},
            {"ped_caixa", "este pagamento do caixa", 'o'},
            {"ped_itens", "este item do pedido", 'o'},
            {"pedidos", "este pedido", 'o'},
            {"perg_anamnese", "esta pergunta da anamnese", 'a'},
            {"perg_grupos", "este grupo de perguntas", 'o'},
            {"pessoas", "este cadastro", 'o'},
            {"pla_contas", "esta conta do plano de contas", 'a'},
            {"pos_dansaude", "este possível dano à saúde", 'o'},
            {"produtos", "este produto", 'o'},
            {"prontuarios", "este prontuário", 'o'},
            {"riscos", "este fator de risco", 'o'},
            {"set_funcoes", "esta função do setor", 'a'},
            {"sitgeradora", "esta situação geradora", 'a'},
            {"tab_precos", "esta tabela de preços", 'a'},
            {"tipo_estabilidade", "este tipo de estabilidade", 'o'},
            {"tit_parcelas", "esta parcela", 'a'},
            {"titulos", "este título", 'o'},
            {"treicap", "este treinamento", 'o'},
            {"via_penetracao", "esta via de penetração", 'a'},
        };
        QHash<QString, PalavrasRegistro> h;
        for (const Registro& x : r)
            h.insert(QString::fromLatin1(x.tabela), {QString::fromUtf8(x.registro), QChar(x.genero)});
        return h;
    }();
    return lista;
}

// The rows that use another table's.
const QHash<QString, QString>& usos()
{
    static const QHash<QString, QString> lista = [] {
        const std::pair<const char*, const char*> u[] = {
            {"afast_ad", "afastamentos"},
            {"afast_infoatestado", "atestados de afastamentos"},
            {"afastamento", "afastamentos de funcionários"},
            {"age_ad", "agentes"},
            {"age_enqlegais", "agentes"},
            {"age_medcontrole", "agentes"},
            {"age_posdansaude", "agentes"},
            {"agentes", "agentes"},
            {"atend_acvisual", "avaliações de acuidade visual"},
            {"atend_acvisualad", "avaliações de acuidade visual"},
            {"atend_ad", "atendimentos"},
            {"atend_audio", "audiometrias"},
            {"atend_audioad", "audiometrias"},
            {"atend_audioanam", "audiometrias"},
            {"atend_audioobs", "audiometrias"},
            {"atend_doencasdiag", "doenças diagnosticadas em atendimentos"},
            {"atend_exames", "exames de atendimentos"},
            {"atend_examesad", "resultados de exames de atendimentos"},
            {"atend_examesdig", "resultados digitalizados de exames"},
            {"atend_exfisanam", "exames físicos de atendimentos"},
            {"atend_exfisico", "exames físicos de atendimentos"},
            {"atend_exfisobs", "exames físicos de atendimentos"},
            {"atend_medicamentos", "medicamentos receitados em atendimentos"},
            {"atend_riscos", "riscos de atendimentos"},
            {"atendimentos", "atendimentos"},
            {"banc_carteiras", "carteiras de cobrança"},
            {"banc_ocorrencias", "ocorrências de bancos"},
            {"cat", "comunicações de acidente de trabalho (CAT)"},
            {"cat_ad", "comunicações de acidente de trabalho (CAT)"},
            {"cat_agentecausador", "comunicações de acidente de trabalho (CAT)"},
            {"cat_atestado", "atestados de comunicações de acidente de trabalho (CAT)"},
            {"cat_parteatiginda", "comunicações de acidente de trabalho (CAT)"},
            {"cfg_anamgrupos", "configurações de anamnese"},
            {"cfg_anamitens", "configurações de anamnese"},
            {"cfg_topicodoc", "tópicos de documentos"},
            {"cipa_dimen", "dimensionamentos da CIPA"},
            {"cli_cargos", "cargos de clientes"},
            {"cli_cobrpedidos", "cobranças de contratos"},
            {"cli_contrexcompl", "exames complementares de contratos"},
            {"cli_contritens", "itens de contratos"},
            {"cli_controbs", "contratos"},
            {"cli_contrtabdesc", "tabelas de desconto de contratos"},
            {"cli_excomplfor", "laboratórios de exames complementares de contratos"},
            {"cli_excomplprepago", "exames complementares pré-pagos de contratos"},
            {"cli_exmedfor", "clínicas de exames clínicos de contratos"},
            {"cli_exmedprepago", "exames clínicos pré-pagos de contratos"},
            {"cli_funcionarios", "funcionários de clientes"},
            {"cli_infoep", "informações de EPI de clientes"},
            {"cli_lotacoes", "lotações de clientes"},
            {"cli_lotaobs", "lotações de clientes"},
            {"cli_lotasub", "lotações de clientes"},
            {"cli_mapriscos", "mapeamentos de riscos"},
            {"cli_mradendos", "adendos de mapeamentos de riscos"},
            {"cli_mradendosad", "adendos de mapeamentos de riscos"},
            {"cli_mrcargos", "cargos de mapeamentos de riscos"},
            {"cli_mrcargosad", "cargos de mapeamentos de riscos"},
            {"cli_mrcargosativpi", "cargos de mapeamentos de riscos"},
            {"cli_mrepc", "riscos de mapeamentos de riscos"},
            {"cli_mrepi", "riscos de mapeamentos de riscos"},
            {"cli_mrexames", "exames de mapeamentos de riscos (PCMSO)"},
            {"cli_mrfongeradoras", "riscos de mapeamentos de riscos"},
            {"cli_mriluminamento", "avaliações de iluminamento de mapeamentos de riscos"},
            {"cli_mrlotacoes", "ambientes de mapeamentos de riscos"},
            {"cli_mrlotacoesad", "ambientes de mapeamentos de riscos"},
            {"cli_mrmedcontrole", "mapeamentos de riscos"},
            {"cli_mrmeipropagacao", "riscos de mapeamentos de riscos"},
            {"cli_mrpontosavaliacao", "pontos de avaliação de riscos de mapeamentos de riscos"},
            {"cli_mrposdansaude", "riscos de mapeamentos de riscos"},
            {"cli_mrriscos", "riscos de mapeamentos de riscos"},
            {"cli_mrriscosad", "riscos de mapeamentos de riscos"},
            {"cli_mrviapenetracao", "riscos de mapeamentos de riscos"},
            {"cli_parcargos", "cargos de clientes de parceiros"},
            {"cli_parceiros", "clientes de parceiros"},
            {"cli_parexames", "exames de clientes de parceiros"},
            {"cli_parlotacoes", "lotações de clientes de parceiros"},
            {"cli_parriscos", "riscos de clientes de parceiros"},
            {"cli_pppcfg", "configurações de PPP de clientes"},
            {"cli_resppcmso", "médicos responsáveis por PCMSOs"},
            {"cli_respppra", "responsáveis por PPRAs"},
            {"cli_treicap", "treinamentos de clientes"},
            {"cli_treicapfunc", "treinamentos de clientes"},
            {"cli_treicapprof", "treinamentos de clientes"},
            {"cnae_classes", "classes da CNAE"},
            {"cnae_produtos", "produtos sugeridos às atividades da CNAE"},
            {"comp_ad", "compromissos"},
            {"comp_obs", "compromissos"},
            {"cond_pgtoemp", "condições de pagamento de empresas"},
            {"cond_pgtoparc", "parcelas de condições de pagamento"},
            {"cta_banccfg", "configurações de cobrança de contas bancárias"},
            {"cta_bancarias", "contas bancárias"},
            {"cta_bancsaldos", "saldos de contas bancárias"},
            {"ctgsub_produtos", "subcategorias de produtos"},
            {"emp_cfg", "configurações de empresas"},
            {"enq_legais", "enquadramentos legais"},
            {"epi", "EPIs"},
            {"equip_afericoes", "aferições de equipamentos"},
            {"esocial_eventos", "eventos do eSocial"},
            {"esocial_eventosad", "eventos do eSocial"},
            {"for_cfg", "fornecedores"},
            {"for_obs", "fornecedores"},
            {"for_produtos", "tabelas de preços de fornecedores"},
            {"for_profissionais", "profissionais de fornecedores"},
            {"func_ad", "funcionários"},
            {"func_admissoes", "admissões de funcionários"},
            {"func_admissoesad", "admissões de funcionários"},
            {"func_estabilidade", "estabilidades de funcionários"},
            {"func_lotaativpi", "ocupações de funcionários"},
            {"func_lotacoes", "ocupações de funcionários"},
            {"func_lotacoesad", "ocupações de funcionários"},
            {"func_lotaresp", "responsáveis por ocupações de funcionários"},
            {"func_lotariscos", "riscos de ocupações de funcionários"},
            {"func_lotariscosepc", "riscos de ocupações de funcionários"},
            {"func_lotariscosepi", "riscos de ocupações de funcionários"},
            {"func_obs", "observações de funcionários"},
            {"guia_enc", "guias de encaminhamento"},
            {"guiaenc_exames", "exames de guias de encaminhamento"},
            {"nf", "notas fiscais"},
            {"nf_itens", "itens de notas fiscais"},
            {"nf_obs", "observações de notas fiscais"},
            {"os", "ordens de serviço"},
            {"os_itens", "itens de ordens de serviço"},
            {"os_itensobs", "itens de ordens de serviço"},
            {"os_obs", "ordens de serviço"},
            {"parc_cfg", "parceiros"},
            {"parc_obs", "parceiros"},
            {"parc_produtos", "tabelas de preços de parceiros"},
            {"ped_caixa", "pagamentos do caixa da recepção"},
            {"ped_caixaexames", "pagamentos do caixa da recepção"},
            {"ped_fatura", "faturamentos de pedidos"},
            {"ped_itens", "itens de orçamentos e pedidos"},
            {"ped_itensobs", "itens de orçamentos e pedidos"},
            {"ped_obs", "orçamentos e pedidos"},
            {"pedidos", "orçamentos e pedidos"},
            {"pess_certs", "certificados digitais"},
            {"pess_cnae", "atividades (CNAE) de empresas"},
            {"pess_contatos", "contatos de empresas"},
            {"pess_ctabancarias", "contas bancárias de fornecedores e parceiros"},
            {"pess_fisica", "cadastros de pessoas físicas"},
            {"pess_juridica", "cadastros de pessoas jurídicas"},
            {"pess_obs", "observações de cadastros"},
            {"pla_contasemp", "planos de contas de empresas"},
            {"prod_ad", "produtos"},
            {"prod_emp", "valores de produtos por empresa"},
            {"prod_graurisco", "valores de produtos por grau de risco"},
            {"prod_itenspac", "pacotes de produtos"},
            {"prod_vlrgr", "valores de produtos por grau de risco"},
            {"produtos", "produtos"},
            {"pront_anamnese", "prontuários"},
            {"pront_anamobs", "anamneses de prontuários"},
            {"pront_anexo", "prontuários digitalizados"},
            {"pront_evolucao", "evoluções de prontuários"},
            {"prontuarios", "prontuários"},
            {"referencias", "referências de enquadramentos"},
            {"regulamentacoes", "regulamentações de órgãos"},
            {"set_funcoes", "funções de setores"},
            {"set_funriscos", "riscos de funções de setores"},
            {"set_riscos", "riscos de setores"},
            {"tab_precosprod", "tabelas de preços"},
            {"tit_cheques", "cheques de títulos"},
            {"tit_obs", "títulos"},
            {"tit_parcelas", "parcelas de títulos"},
            {"tit_parcobs", "parcelas de títulos"},
            {"titulos", "títulos financeiros"},
            {"vac_campanhas", "campanhas de vacinação"},
        };
        QHash<QString, QString> h;
        for (const auto& [tabela, uso] : u)
            h.insert(QString::fromLatin1(tabela), QString::fromUtf8(uso));
        return h;
    }();
    return lista;
}

QString chave(const QString& sTabela)
{
    return sTabela.section(u'.', -1).toLower();
}

} // namespace

PalavrasRegistro fPalavrasRegistro(const QString& sTabela)
{
    return registros().value(chave(sTabela));
}

QString fPalavrasUso(const QString& sTabela)
{
    return usos().value(chave(sTabela));
}

QList<QString> fTabelasComPalavrasRegistro()
{
    return registros().keys();
}

QList<QString> fTabelasComPalavrasUso()
{
    return usos().keys();
}

} // namespace vemo::server
