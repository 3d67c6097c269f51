/*
 * Builds the three lists of the import dialog and turns their ticks into the selection to send.
 * The queries return every sector and function with Status 1, pMarcaLinhas switches that field in
 * the open lists, fLinhasMarcadas copies the rows out, and fSelecaoImportacao reduces the two
 * copies to ordered pairs. Status 0 means ticked throughout.
 */
#include "UMRImportRegras.h"

#include "core/UControlesCadastro.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"

namespace vemo::riskmaps {

QString fSqlMapasImportacao()
{
    // A null operand makes the whole || label null, hence the COALESCE on the date; a map without
    // a matching site shows the client's name.
    return QStringLiteral(
        "SELECT CMR.ID_MapRisco, CMR.ID_Local,"
        " COALESCE(CL.Descricao, P.Nome) || ' - ' || COALESCE(to_char(CMR.Dta_IniPPRA, 'DD/MM/YYYY'), '')"
        " || ' ID ' || lpad(CAST(CMR.ID_MapRisco AS varchar), 6, '0') AS Nome"
        " FROM Cli_MapRiscos CMR INNER JOIN Pessoas P ON P.ID_Pessoa = CMR.ID_Cliente"
        " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CMR.ID_Local"
        " WHERE CMR.ID_Cliente = :ID_Cliente AND CMR.ID_MapRisco <> :ID_MapRisco ORDER BY Nome");
}

QString fSqlSetoresImportacao()
{
    return QStringLiteral("SELECT CL.Descricao, CMRL.ID_Lotacao AS ID_Setor, 1 AS Status, CMRL.ID_GHE"
                          " FROM Cli_MRLotacoes CMRL INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CMRL.ID_Lotacao"
                          " WHERE CMRL.ID_MapRisco = :ID_MapRisco ORDER BY Descricao");
}

QString fSqlFuncoesImportacao()
{
    // ID_Setor ties each function to its sector's row; the LEFT JOIN keeps positions that have no
    // occupation code.
    return QStringLiteral("SELECT CG.Descricao, CMRC.ID_Cargo AS ID_Funcao, CBO.Cod_CBO, 1 AS Status,"
                          " CMRC.ID_Lotacao AS ID_Setor, CMRC.ID_GHE, CMRC.GFIP"
                          " FROM Cli_MRCargos CMRC INNER JOIN Cli_Cargos CG ON CG.ID_Cargo = CMRC.ID_Cargo"
                          " LEFT JOIN CBO_Ocupacoes CBO ON CBO.ID_CBO = CMRC.ID_CBO"
                          " WHERE CMRC.ID_MapRisco = :ID_MapRisco ORDER BY Descricao");
}

QList<QPair<int, int>> fSelecaoImportacao(const QList<LinhaImportacao>& setores, const QList<LinhaImportacao>& funcoes)
{
    QList<QPair<int, int>> selecao;
    for (const LinhaImportacao& s : setores) {
        if (s.iStatus != 0)
            continue;
        // Function 0 stands for the sector itself. With sector 10 ticked, 20 not, and functions
        // (10,5) and (20,7) ticked, the result is (10,0), (10,5).
        selecao << QPair<int, int>{s.iSetor, 0};
        for (const LinhaImportacao& f : funcoes) {
            if (f.iSetor == s.iSetor && f.iStatus == 0)
                selecao << QPair<int, int>{s.iSetor, f.iFuncao};
        }
    }
    return selecao;
}

QList<LinhaImportacao> fLinhasMarcadas(ClientDataSet* ds, const char* sPai, const char* sFilho)
{
    QList<LinhaImportacao> l;
    if (!ds->Active())
        return l;
    const bool filtrado = ds->Filtered();
    // Taken before the loop moves the cursor; the filter is put back before returning to it.
    const Bookmark marca = ds->GetBookmark();
    ds->DisableControls();
    ds->SetFiltered(false);
    for (ds->First(); !ds->Eof(); ds->Next())
        l << LinhaImportacao{fInteiroCampo(ds, sPai), sFilho ? fInteiroCampo(ds, sFilho) : 0,
                             fInteiroCampo(ds, "Status", 1)};
    ds->SetFiltered(filtrado);
    ds->GotoBookmark(marca);
    ds->EnableControls();
    return l;
}

void pMarcaLinhas(ClientDataSet* ds, const char* sPai, int iPai, int iStatus)
{
    if (!ds->Active())
        return;
    const bool filtrado = ds->Filtered();
    // With the filter on, rows it hides would keep their old tick.
    ds->SetFiltered(false);
    ds->DisableControls();
    for (ds->First(); !ds->Eof(); ds->Next()) {
        if (iPai >= 0 && fInteiroCampo(ds, sPai) != iPai)
            continue;
        ds->Edit();
        ds->FieldByName(QStringLiteral("Status"))->SetAsInteger(iStatus);
        ds->Post();
    }
    ds->EnableControls();
    ds->SetFiltered(filtrado);
    ds->First();
}

} // namespace vemo::riskmaps
