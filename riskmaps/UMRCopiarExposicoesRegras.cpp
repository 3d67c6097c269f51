/*
 * Supplies the copy assistant with its texts, its list queries and its decisions, without running
 * anything itself. The mode picks the wording only; queries, links and pair handling are the same
 * for exposures and exams. The origin is chosen as an environment and then a position, and
 * destinations are gathered as pairs of the two. On confirming, the refusal is asked for first,
 * and the question only makes sense when that comes back empty.
 */
#include "UMRCopiarExposicoesRegras.h"

#include <QSet>

namespace vemo::riskmaps {

TextosCopia fTextosCopia(int iOpc)
{
    // Any mode other than mcExames falls through to the exposure texts.
    if (iOpc == mcExames)
        return {QStringLiteral("Vemo® q5 - Assistente para Copiar Exames"), QStringLiteral("Exames Origem"),
                QStringLiteral("os exames"), QStringLiteral("Selecione os destinos para onde deseja copiar os Exames"),
                QStringLiteral("É obrigatório selecionar a origem dos exames.")};
    return {QStringLiteral("Vemo® q5 - Assistente para Copiar Exposições"), QStringLiteral("Exposições Origem"),
            QStringLiteral("as exposições"),
            QStringLiteral("Selecione os destinos para onde deseja copiar as Exposições"),
            QStringLiteral("É obrigatório selecionar a origem das exposições.")};
}

QString fSqlAmbientesOrigem()
{
    // COALESCE keeps the label alive: joining a NULL code with || would make the whole Dsc_Origem
    // NULL. An environment "Sala" without a code shows as "Sala ()".
    return QStringLiteral("SELECT CMRL.ID_Lotacao, CL.Descricao, CL.codAmb,"
                          " CL.Descricao || ' (' || COALESCE(CL.codAmb, '') || ')' AS Dsc_Origem"
                          " FROM Cli_MRLotacoes CMRL INNER JOIN Cli_Lotacoes CL ON CMRL.ID_Lotacao = CL.ID_Lotacao"
                          " WHERE CMRL.ID_MapRisco = :ID_MapRisco ORDER BY Descricao");
}

QString fSqlCargosOrigem()
{
    return QStringLiteral("SELECT CMRC.ID_Cargo, CG.Descricao, CG.Cod_Cargo,"
                          " CG.Descricao || ' (' || COALESCE(CG.Cod_Cargo, '') || ')' AS Dsc_Origem"
                          " FROM Cli_MRCargos CMRC INNER JOIN Cli_Cargos CG ON CMRC.ID_Cargo = CG.ID_Cargo"
                          " WHERE CMRC.ID_MapRisco = :ID_MapRisco AND CMRC.ID_Lotacao = :ID_Lotacao ORDER BY Descricao");
}

QString fSqlCargosVazio()
{
    // Returns no row, but the casts give the columns types, so a list bound to the position
    // columns can be opened before an environment is chosen.
    return QStringLiteral("SELECT -1 AS ID_Cargo, CAST('' AS varchar(80)) AS Descricao,"
                          " CAST('' AS varchar(15)) AS Cod_Cargo, CAST('' AS text) AS Dsc_Origem WHERE FALSE");
}

QString fSqlDestinosDisponiveis()
{
    // NOT covers the two conditions together, so only the exact origin pair drops out. With origin
    // (4, 9), the pairs (4, 8) and (5, 9) are still offered. Environment and position must both
    // have status 3.
    return QStringLiteral(
        "SELECT CG.Descricao AS Dsc_Cargo, CMRC.ID_Cargo, CL.Descricao AS Dsc_Amb, CMRL.ID_Lotacao, CL.codAmb,"
        " CG.Cod_Cargo FROM Cli_MRLotacoes CMRL"
        " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CMRL.ID_Lotacao"
        " INNER JOIN Cli_MRCargos CMRC ON CMRC.ID_MapRisco = CMRL.ID_MapRisco AND CMRC.ID_Lotacao = CMRL.ID_Lotacao"
        " AND NOT (CMRC.ID_Lotacao = :ID_Lotacao AND CMRC.ID_Cargo = :ID_Cargo)"
        " INNER JOIN Cli_Cargos CG ON CMRC.ID_Cargo = CG.ID_Cargo"
        " WHERE CMRL.ID_MapRisco = :ID_MapRisco AND CMRL.Status = 3 AND CMRC.Status = 3"
        " ORDER BY Dsc_Cargo, Dsc_Amb");
}

LinksCopia fLinksCopia(int iDisponiveis, int iSelecionados)
{
    LinksCopia l;
    l.bAdicionar = iDisponiveis > 0;
    l.bRemover = iSelecionados > 0;
    // The origin is locked while destinations are selected: they were offered with that origin
    // left out, and changing it could make one of them the new origin.
    l.bOrigem = iSelecionados == 0;
    return l;
}

QList<ParCopia> fParesNovos(const QList<ParCopia>& selecionados, const QList<ParCopia>& candidatos)
{
    // Starts with the pairs already selected and grows with each one accepted, so repeats among
    // the candidates drop out too. With (1, 2) selected and candidates (1, 2), (3, 4), (3, 4),
    // only one (3, 4) comes back.
    QSet<ParCopia> vistos(selecionados.begin(), selecionados.end());
    QList<ParCopia> novos;
    for (const ParCopia& p : candidatos) {
        if (vistos.contains(p))
            continue;
        vistos.insert(p);
        novos << p;
    }
    return novos;
}

QString fRecusaCopia(int iOpc, bool bAmbiente, bool bCargo, int iSelecionados)
{
    // The origin needs both halves, and it is checked before the destinations, so with nothing
    // chosen the user is told about the origin first.
    if (!bAmbiente || !bCargo)
        return fTextosCopia(iOpc).sSemOrigem;
    if (iSelecionados <= 0)
        return QStringLiteral("É obrigatório selecionar o(s) destino(s).");
    return {};
}

QString fPerguntaCopia(int iOpc)
{
    return QStringLiteral("Deseja realmente copiar ") + fTextosCopia(iOpc).sObjeto
        + QStringLiteral(" para os Ambientes de Trabalho selecionados?");
}

} // namespace vemo::riskmaps
