/*
 * Decides how a new risk map starts and supplies the dialog's two lists. The chosen kind settles
 * whether a source map is needed; if so, the site and then the period are picked from the queries,
 * and fPassoNovoMapa checks the choices in that order, stopping at the first refusal. Its result
 * carries a refusal, or a question with the server mark, or nothing at all for the empty start.
 */
#include "UMRNovoRegras.h"

namespace vemo::riskmaps {

QStringList fTiposNovoMapa()
{
    // The index is the TipoNovoMapa value, so the order must follow the enum.
    return {QStringLiteral("Copiar PPRA Anterior"), QStringLiteral("Iniciar o Levantamento Vazio (Em Branco)"),
            QStringLiteral("Iniciar uma Revisão do Documento - Copiando"),
            QStringLiteral("Iniciar uma Revisão do Documento em Branco")};
}

bool fTipoNovoMapaHabilitado(int iTipo, int tpDocumentacao)
{
    // These two kinds do not depend on the settings; an unknown kind ends up false below.
    if (iTipo == tnCopiaPPRA || iTipo == tnVazio)
        return true;
    return (iTipo == tnRevisaoCopia || iTipo == tnRevisaoVazia) && tpDocumentacao == 1;
}

bool fPedeMapaOrigem(int iTipo)
{
    return iTipo >= 0 && iTipo != tnVazio;
}

PassoNovoMapa fPassoNovoMapa(const EscolhaNovoMapa& e)
{
    PassoNovoMapa p;
    if (e.iTipo < 0 || e.iTipo > tnRevisaoVazia) {
        p.sRecusa = QStringLiteral("É obrigatório informar como deseja iniciar o novo levantamento.");
        p.foco = PassoNovoMapa::fcTipo;
        return p;
    }
    // Returns the default step: no refusal, no question and bServidor false. The caller must take
    // this as accepted, with no map created by the server.
    if (e.iTipo == tnVazio)
        return p;
    if (!e.bLocal) {
        p.sRecusa = QStringLiteral("É obrigatório informar o estabelecimento.");
        p.foco = PassoNovoMapa::fcLocal;
        return p;
    }
    if (!e.bPeriodo) {
        p.sRecusa = QStringLiteral("É obrigatório informar o ano do levantamento.");
        p.foco = PassoNovoMapa::fcPeriodo;
        return p;
    }
    // Set ahead of the remaining checks; the refusal further down has to take it back.
    p.bServidor = true;
    // Leaves before the survey type is compared, so a blank revision is allowed even where a copy
    // is refused.
    if (e.iTipo == tnRevisaoVazia) {
        p.sPergunta = QStringLiteral("Deseja realmente iniciar uma Revisão em Branco do PPRA com vigência ") + e.sPeriodo
            + QStringLiteral("?");
        return p;
    }
    // A map by environments and positions cannot become one by groups.
    if (e.tpLevOrigem == 0 && e.tpLevConfig == 1) {
        p.bServidor = false;
        p.sRecusa = QStringLiteral("Não é possível copiar um PPRA baseado ambiente e cargos para um GHE. ")
            + (e.iTipo == tnRevisaoCopia ? QStringLiteral("Você deve iniciar uma revisão em branco.")
                                         : QStringLiteral("Você deve iniciar um novo levantamento em branco."));
        return p;
    }
    p.sPergunta = e.iTipo == tnRevisaoCopia
        ? QStringLiteral("Deseja realmente iniciar uma Revisão do PPRA com vigência ") + e.sPeriodo + QStringLiteral("?")
        : QStringLiteral("Deseja realmente copiar o PPRA com vigência ") + e.sPeriodo + QStringLiteral("?");
    return p;
}

QString fSqlLocaisNovoMapa()
{
    // The casts give the bound values a definite type and fix the column types of the union; the
    // company's own row carries 0 for contract and map.
    return QStringLiteral(
        "SELECT 0 AS ID_Local, CAST(:Nome_Cliente AS varchar(100)) AS Nome_Local,"
        " CAST(:Nro_Docto AS varchar(20)) AS Nro_Docto, 0 AS ID_Contrato, 0 AS ID_MapRisco"
        " UNION"
        " SELECT CL.ID_Lotacao AS ID_Local, CL.Descricao AS Nome_Local, CLS.Nro_Docto, CLS.ID_Contrato, CLS.ID_MapRisco"
        " FROM Cli_Lotacoes CL INNER JOIN Cli_LotaSub CLS ON CL.ID_Lotacao = CLS.ID_Lotacao"
        " WHERE CL.ID_Cliente = :ID_Cliente AND CL.Tipo_Lotacao = 1");
}

QString fSqlPeriodosNovoMapa()
{
    // The inner join drops maps without a Cli_MRAd row. COALESCE lets a null revision reason count
    // as an empty one, so neither adds the " - " ending.
    return QStringLiteral(
        "SELECT CMR.ID_MapRisco, CMR.tpLevFatRiscos, CMR.ID_MROrigem,"
        " to_char(CMR.Dta_IniPPRA, 'DD/MM/YYYY') || ' à ' || to_char(CMR.Dta_FinPPRA, 'DD/MM/YYYY') || ' ID '"
        " || lpad(CAST(CMR.ID_MapRisco AS varchar), 6, '0')"
        " || (CASE WHEN COALESCE(CMRAd.Revisao, '') <> '' THEN ' - ' || CMRAd.Revisao ELSE '' END) AS Dsc_PPRA,"
        " CMR.ID_Empresa, CMR.Dta_IniPPRA, CMR.Dta_FinPPRA, CMR.Dta_IniPCMSO, CMR.Dta_FinPCMSO, CMR.ID_PrestPPRA,"
        " CMR.ID_RespAmbPPP, CMR.ID_AcompPPRA, CMR.ID_PrestPCMSO, CMR.ID_MedCoord"
        " FROM Cli_MapRiscos CMR INNER JOIN Cli_MRAd CMRAd ON CMRAd.ID_MapRisco = CMR.ID_MapRisco"
        " WHERE CMR.ID_Cliente = :ID_Cliente AND CMR.ID_Local = :ID_Local AND CMR.Status = 1"
        " ORDER BY Dsc_PPRA");
}

QString fSqlPeriodosVazio()
{
    // Has the same column names in the same order as fSqlPeriodosNovoMapa, so one list can hold
    // either result; keep the two in step. It takes no parameters, and its ID_MapRisco of -1 marks
    // the row as no real map.
    return QStringLiteral(
        "SELECT -1 AS ID_MapRisco, 0 AS tpLevFatRiscos, 0 AS ID_MROrigem, CAST('' AS varchar(60)) AS Dsc_PPRA,"
        " CAST(NULL AS integer) AS ID_Empresa, CAST('1900-01-01' AS date) AS Dta_IniPPRA,"
        " CAST('1900-01-01' AS date) AS Dta_FinPPRA, CAST('1900-01-01' AS date) AS Dta_IniPCMSO,"
        " CAST('1900-01-01' AS date) AS Dta_FinPCMSO, CAST(NULL AS integer) AS ID_PrestPPRA,"
        " CAST(NULL AS integer) AS ID_RespAmbPPP, CAST(NULL AS integer) AS ID_AcompPPRA,"
        " CAST(NULL AS integer) AS ID_PrestPCMSO, CAST(NULL AS integer) AS ID_MedCoord");
}

} // namespace vemo::riskmaps
