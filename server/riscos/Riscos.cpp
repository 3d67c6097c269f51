#include "Riscos.h"

#include "server/comercial/ProdutosComerciais.h"

#include "RegrasRiscos.h"

#include "core/rules/UExamesSistema.h"
#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"

#include "platform/data/Errors.h"

namespace vemo::server {

namespace {

using Linha = LinhaDelta;

int inteiro(const QVariant& v, int padrao)
{
    return v.isValid() && !v.isNull() ? v.toInt() : padrao;
}

// One integer column of the stored row (padrao when there is none).
int armazenado(Session& s, const QString& sql, const QVariant& chave, int padrao)
{
    const PgResult r = pgExec(s.database(), sql, {chave});
    return r.rowCount() > 0 && !r.isNull(0, 0) ? r.value(0, 0).toInt() : padrao;
}

void recusa(const QString& texto)
{
    if (!texto.isEmpty())
        raiseUserMessage(texto);
}

AlteracaoCatalogo alteracao(Session& s, const Linha& l, const DeltaRow& row)
{
    AlteracaoCatalogo a;
    a.estado = row.state;
    a.alterados = l.alterados();
    a.usuario = s.user().id;
    a.tipoUsuario = s.user().kind;
    return a;
}

void regrasRisco(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const Linha l(delta, row);
    AlteracaoCatalogo a = alteracao(s, l, row);
    if (row.state == RowState::Modified)
        a.eSocialAntes = armazenado(s, QStringLiteral("SELECT eSocial FROM Riscos WHERE ID_Risco = $1"),
                                    l.chave("ID_Risco"), 1);
    recusa(fRecusaRisco(a));
}

void regrasAgente(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const Linha l(delta, row);
    AlteracaoCatalogo a = alteracao(s, l, row);
    if (row.state == RowState::Inserted) {
        a.eSocialDepois = inteiro(l.novo("tabeSocial"), 1);
        a.statusDepois = inteiro(l.novo("Status"), 0);
    } else {
        a.eSocialAntes = armazenado(s, QStringLiteral("SELECT tabeSocial FROM Agentes WHERE ID_Agente = $1"),
                                    l.chave("ID_Agente"), 1);
    }
    recusa(fRecusaAgente(a));
}

// An agent's exam: Obrig_Dem comes from the product, whatever the client
// sends, and an exam mandatory in the dismissal exam stays requested for it.
void regrasExameAgente(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    if (row.state == RowState::Deleted)
        return;
    Linha l(delta, row);
    const QVariant exame = row.state == RowState::Inserted || l.alterado("ID_Exame") ? l.novo("ID_Exame")
                                                                                     : l.chave("ID_Exame");
    const PgResult r = pgExec(s.database(), QStringLiteral("SELECT Obrig_Dem FROM Produtos WHERE ID_Produto = $1"
                                                           " AND Tipo_Produto = 0"),
                              {exame});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("Exame não encontrado: %1").arg(exame.toString()));
    const int obrigDem = r.isNull(0, 0) ? 1 : r.value(0, 0).toInt();
    if (const int i = l.indice("ObrigDem_Exame"); i >= 0 && i < row.newValues.size()
                                                  && (row.state == RowState::Inserted || row.newValues[i] != obrigDem))
        row.newValues[i] = obrigDem;
    if (row.state == RowState::Inserted || l.alterado("Demissional"))
        recusa(fRecusaExameAgente(obrigDem, inteiro(l.novo("Demissional"), 0)));
}

// The audiometry's and the visual acuity's procedure codes are one
// product's each: a second product with one is refused, naming the first.
void regraProcedimentoExclusivo(Session& s, const Delta& delta, DeltaRow& row)
{
    if (row.state == RowState::Deleted)
        return;
    const LinhaDelta l(delta, row);
    if (row.state == RowState::Modified && !l.alterado("procRealizado"))
        return;
    const QString proc = l.valor("procRealizado").toString().trimmed();
    if (!fProcedimentoExclusivo(proc))
        return;
    const PgResult outro = pgExec(s.database(),
                                  QStringLiteral("SELECT ID_Produto, Descricao FROM Produtos WHERE trim(procRealizado) = $1"
                                                 " AND ID_Produto IS DISTINCT FROM $2::integer ORDER BY ID_Produto LIMIT 1"),
                                  {proc, l.chave("ID_Produto")});
    if (outro.rowCount() > 0)
        raiseUserMessage(fMsgProcedimentoExclusivo(proc, outro.value(0, 0).toInt(), outro.text(0, 1)));
}

void regrasProduto(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const Linha l(delta, row);
    recusa(fRecusaObrigDem(row.state, l.alterado("Obrig_Dem"), inteiro(l.novo("Obrig_Dem"), 1), s.user().kind));
    regraCodigoServico(s, delta, row);
    regraProcedimentoExclusivo(s, delta, row);
}

// A list of an agent: its rows by the agent, the catalogue's name joined.
ProviderDef lista(const char* nome, const char* tabela, const QStringList& chaves, const QString& sql,
                  const QStringList& nomes = {})
{
    ProviderDef p;
    p.name = QString::fromLatin1(nome);
    p.statement = sql;
    p.updateTable = QString::fromLatin1(tabela);
    p.keyFields = chaves;
    p.readOnlyFields = nomes;
    p.allowCommandText = false;
    return p;
}

// A list that is only read, by its own statement (no client's text).
ProviderDef leitura(const char* nome, const QString& sql)
{
    ProviderDef p;
    p.name = QString::fromLatin1(nome);
    p.statement = sql;
    p.allowCommandText = false;
    return p;
}

} // namespace

void registerRiscos(Registry& registry)
{
    const QString riscos = QStringLiteral("TDMRiscos");
    ProviderDef grupos = tableProvider(QStringLiteral("DspRiscos"), QStringLiteral("Riscos"), QStringLiteral("ID_Risco"),
                                       {14});
    grupos.beforeUpdateRow = regrasRisco;
    registry.addProvider(riscos, grupos);

    ProviderDef agentes = tableProvider(QStringLiteral("DspAgentes"), QStringLiteral("Agentes"),
                                        QStringLiteral("ID_Agente"), {108});
    agentes.statement = QStringLiteral("SELECT * FROM Agentes WHERE ID_Risco = :ID_Risco ORDER BY Descricao");
    agentes.keyFields = {QStringLiteral("ID_Agente"), QStringLiteral("ID_Risco")};
    agentes.uniqueFields = {QStringLiteral("Descricao")};
    agentes.beforeUpdateRow = regrasAgente;
    registry.addProvider(riscos, agentes);

    const QStringList agente = {QStringLiteral("ID_Agente")};
    registry.addProvider(riscos, lista("DspAge_Ad", "Age_Ad", agente,
                                       QStringLiteral("SELECT * FROM Age_Ad WHERE ID_Agente = :ID_Agente")));
    registry.addProvider(
        riscos, lista("DpsAge_PosDanSaude", "Age_PosDanSaude", {QStringLiteral("ID_Agente"), QStringLiteral("ID_PosDanSaude")},
                      QStringLiteral("SELECT A.ID_Agente, A.ID_PosDanSaude, P.Descricao AS DscPosDanSaude"
                                     " FROM Age_PosDanSaude A LEFT JOIN Pos_DanSaude P ON P.ID_PosDanSaude = A.ID_PosDanSaude"
                                     " WHERE A.ID_Agente = :ID_Agente ORDER BY DscPosDanSaude"),
                      {QStringLiteral("DscPosDanSaude")}));
    registry.addProvider(
        riscos, lista("DspAge_MedControle", "Age_MedControle", {QStringLiteral("ID_Agente"), QStringLiteral("ID_MedControle")},
                      QStringLiteral("SELECT A.ID_Agente, A.ID_MedControle, M.Descricao AS Dsc_MedControle"
                                     " FROM Age_MedControle A LEFT JOIN Med_Controle M ON M.ID_MedControle = A.ID_MedControle"
                                     " WHERE A.ID_Agente = :ID_Agente ORDER BY Dsc_MedControle"),
                      {QStringLiteral("Dsc_MedControle")}));
    ProviderDef exames = lista("DspAge_Exames", "Age_Exames", {QStringLiteral("ID_Agente"), QStringLiteral("ID_Exame")},
                               QStringLiteral("SELECT A.*, P.Descricao AS Dsc_Exame FROM Age_Exames A"
                                              " LEFT JOIN Produtos P ON P.ID_Produto = A.ID_Exame"
                                              " WHERE A.ID_Agente = :ID_Agente ORDER BY Dsc_Exame"),
                               {QStringLiteral("Dsc_Exame")});
    exames.beforeUpdateRow = regrasExameAgente;
    registry.addProvider(riscos, exames);
    registry.addProvider(
        riscos, lista("DspAge_EnqLegais", "Age_EnqLegais", {QStringLiteral("ID_Agente"), QStringLiteral("ID_EnqLegal")},
                      QStringLiteral("SELECT A.ID_Agente, A.ID_EnqLegal, E.Siglas_Orgao, E.Dsc_Enquadramento,"
                                     " E.Dsc_Regulamentacao, E.Dsc_Referencia FROM Age_EnqLegais A"
                                     " LEFT JOIN Enq_Legais E ON E.ID_EnqLegal = A.ID_EnqLegal"
                                     " WHERE A.ID_Agente = :ID_Agente"),
                      {QStringLiteral("Siglas_Orgao"), QStringLiteral("Dsc_Enquadramento"),
                       QStringLiteral("Dsc_Regulamentacao"), QStringLiteral("Dsc_Referencia")}));

    // The risk picker's lists (riskmaps/UCadIncluirRiscos), which every
    // logged user reads as he reads the catalogue: the active groups and the
    // active agents of one group. :Tag is the picker's Tag: 2 (the LTCAT's
    // selection) keeps the groups with an active agent flagged for the LTCAT
    // and only such agents.
    registry.addProvider(riscos, leitura("DspIncluirRiscos",
                                         QStringLiteral("SELECT CAST(R.ID_Risco AS SMALLINT) AS ID_Risco, R.Descricao,"
                                                        " R.Cor, R.Tipo_Risco, R.codFatRis AS codFatRisR, R.eSocial"
                                                        " FROM Riscos R WHERE R.Status = 0"
                                                        " AND (COALESCE(:Tag, 0) <> 2 OR R.ID_Risco IN"
                                                        " (SELECT AG.ID_Risco FROM Agentes AG"
                                                        " WHERE AG.LTCAT = 0 AND AG.Status = 0))"
                                                        " ORDER BY R.Descricao")));
    registry.addProvider(riscos, leitura("DspIncluirAgentes",
                                         QStringLiteral("SELECT A.ID_Agente, A.Descricao, A.ID_UniMedida,"
                                                        " A.Limite_Tolerancia, A.Pontos_Avaliacao,"
                                                        " A.codFatRis AS codFatRisA, A.PPRA, A.LTCAT, A.PCMSO, A.ASO,"
                                                        " A.PPP, A.S2240, A.tabeSocial FROM Agentes A"
                                                        " WHERE A.ID_Risco = :ID_Risco AND A.Status = 0"
                                                        " AND (COALESCE(:Tag, 0) <> 2 OR A.LTCAT = 0)"
                                                        " ORDER BY A.Descricao")));

    // Products: exams (module 4), vaccines (5) and the commercial products
    // (17) share one dataset.
    const QString produtos = QStringLiteral("TDMProdutos");
    ProviderDef produto = tableProvider(QStringLiteral("DspProdutos"), QStringLiteral("Produtos"),
                                        QStringLiteral("ID_Produto"), {4, 5, 17});
    // Quotes (307), orders (308) and service orders (309) add their items
    // from the catalogue's search, with the prices of their table.
    produto.readModules = {307, 308, 309};
    // The lists and searches also read the product's sale value in the price
    // table and its cost in the company the session named (SetSQLProdutos);
    // no row: NULL. A package has no row in a price table: its sale value is
    // the company's, the sum of its items. Neither is ever written: the record
    // writes Produtos. Read by their keys in the column list, so that Produtos
    // stays the only table of the FROM and the callers' conditions name its
    // columns as before.
    produto.selectFrom = QStringLiteral("SELECT Prd.*,"
                                        " CASE WHEN Prd.Tipo_Produto = 4 THEN (SELECT PE.Vlr_Venda FROM Prod_Emp PE"
                                        " WHERE PE.ID_Empresa = :ID_Empresa AND PE.ID_Produto = Prd.ID_Produto)"
                                        " ELSE (SELECT TPP.Vlr_Venda FROM Tab_PrecosProd TPP WHERE TPP.ID_Empresa = :ID_Empresa"
                                        " AND TPP.ID_TabPreco = :ID_TabPreco AND TPP.ID_Produto = Prd.ID_Produto) END AS Vlr_Venda,"
                                        " (SELECT PE.Vlr_Custo FROM Prod_Emp PE WHERE PE.ID_Empresa = :ID_Empresa"
                                        " AND PE.ID_Produto = Prd.ID_Produto) AS Vlr_Custo"
                                        " FROM Produtos Prd");
    // The record reads the product alone: its prices are its price page's.
    produto.statement = QStringLiteral("SELECT Prd.*, CAST(NULL AS numeric(13,2)) AS Vlr_Venda,"
                                       " CAST(NULL AS numeric(13,2)) AS Vlr_Custo FROM Produtos Prd"
                                       " WHERE Prd.ID_Produto = :ID_Produto");
    produto.readOnlyFields = {QStringLiteral("Vlr_Venda"), QStringLiteral("Vlr_Custo")};
    produto.uniqueFields = {QStringLiteral("Descricao"), QStringLiteral("Cod_AMB")};
    produto.beforeUpdateRow = regrasProduto;
    registry.addProvider(produtos, produto);
    registry.addProvider(produtos, lista("DspProd_Ad", "Prod_Ad", {QStringLiteral("ID_Produto")},
                                         QStringLiteral("SELECT * FROM Prod_Ad WHERE ID_Produto = :ID_Produto")));
    registry.addProvider(produtos,
                         lista("DspProd_Emp", "Prod_Emp", {QStringLiteral("ID_Empresa"), QStringLiteral("ID_Produto")},
                               QStringLiteral("SELECT * FROM Prod_Emp WHERE ID_Empresa = :ID_Empresa"
                                              " AND ID_Produto = :ID_Produto")));
    ProviderDef precos = lista("DspTab_PrecosProd", "Tab_PrecosProd",
                               {QStringLiteral("ID_Empresa"), QStringLiteral("ID_TabPreco"), QStringLiteral("ID_Produto")},
                               QStringLiteral("SELECT P.*, T.Descricao AS Dsc_TabPreco FROM Tab_PrecosProd P"
                                              " INNER JOIN Tab_Precos T ON T.ID_TabPreco = P.ID_TabPreco"
                                              " WHERE P.ID_Empresa = :ID_Empresa AND P.ID_Produto = :ID_Produto"
                                              " ORDER BY Dsc_TabPreco"),
                               {QStringLiteral("Dsc_TabPreco")});
    // Price rows come from the price tables: here their values change, no row
    // is added or removed.
    precos.beforeUpdateRow = [](Session&, const QVariant&, const Delta&, DeltaRow& row) {
        if (row.state == RowState::Inserted || row.state == RowState::Deleted)
            raiseUserMessage(QStringLiteral("Os preços são incluídos e excluídos pelas Tabelas de Preços."));
    };
    registry.addProvider(produtos, precos);
    // The diagnostic procedures of eSocial's Tabela 27, by code or by part of
    // the name (the typed text bound, on the search index's expression).
    registry.addProvider(produtos, leitura("DspProc_Diagnosticos",
                                           QStringLiteral("SELECT procRealizado, Descricao FROM Proc_Diagnosticos"
                                                          " WHERE procRealizado = :Codigo"
                                                          " OR vemo_unaccent(lower(CAST(Descricao AS text)))"
                                                          " LIKE vemo_unaccent(lower(:Descricao))"
                                                          " ORDER BY Descricao LIMIT 100")));
    ProviderDef fabricantes = tableProvider(QStringLiteral("DspVac_Fabricantes"), QStringLiteral("Vac_Fabricantes"),
                                            QStringLiteral("ID_VacFabricante"), {105});
    fabricantes.uniqueFields = {QStringLiteral("Nome")};
    registry.addProvider(produtos, fabricantes);
    ProviderDef campanhas = tableProvider(QStringLiteral("DspVac_Campanhas"), QStringLiteral("Vac_Campanhas"),
                                          QStringLiteral("ID_VacCampanha"), {6});
    campanhas.uniqueFields = {QStringLiteral("Descricao")};
    registry.addProvider(produtos, campanhas);
}

} // namespace vemo::server
