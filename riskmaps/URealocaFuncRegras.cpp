#include "URealocaFuncRegras.h"

namespace vemo::riskmaps {

namespace {

// The columns of the employee list, in their order: the employee, his
// occupation, the map's position row of it (empty when the map has none) and
// the new occupation still to be chosen.
QString colunasFuncionarios()
{
    return QStringLiteral(
        "SELECT CF.ID_Funcionario, CAST(P.Nome AS varchar(100)) AS Nome_Funcionario,"
        " CAST(P.Nro_Docto AS varchar(20)) AS Nro_CPF, FL.ID_Admissao, FL.ID_Ocupacao,"
        " FL.ID_Lotacao, CAST(CL.Descricao AS varchar(100)) AS Dsc_Amb, CAST(CL.codAmb AS varchar(30)) AS codAmb,"
        " FL.ID_Cargo, CAST(CC.Descricao AS varchar(80)) AS Dsc_Cargo, CAST(CC.Cod_Cargo AS varchar(30)) AS Cod_Cargo,"
        " CMRC.ID_CBO, CMRC.Tipo_Jornada, CMRC.RegRevezaX, CMRC.RegRevezaY, CMRC.ChkList1EPI, CMRC.ChkList2EPI,"
        " CMRC.ChkList3EPI, CMRC.ChkList4EPI, CMRC.ChkList5EPI, CAST(FL.S2240 AS smallint) AS S2240,"
        " CAST(NULL AS integer) AS ID_LotacaoNovo, CAST('' AS varchar(60)) AS Dsc_AmbNovo,"
        " CAST(NULL AS integer) AS ID_CargoNovo, CAST('' AS varchar(60)) AS Dsc_CargoNovo,"
        " CAST(0 AS smallint) AS Status"
        " FROM Func_Lotacoes FL"
        " INNER JOIN Func_Admissoes FAD ON FAD.ID_Admissao = FL.ID_Admissao"
        " INNER JOIN Cli_Funcionarios CF ON CF.ID_Cliente = FAD.ID_Cliente AND CF.ID_Funcionario = FAD.ID_Funcionario"
        " INNER JOIN Pessoas P ON P.ID_Pessoa = CF.ID_Funcionario"
        " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = FL.ID_Lotacao"
        " LEFT JOIN Cli_Cargos CC ON CC.ID_Cargo = FL.ID_Cargo");
}

// Active once the addendum is in force: kept and not deactivated, or
// deactivated and taken up again.
QString ativoDepoisAdendo(const QString& alias)
{
    return QStringLiteral(" AND ((%1.Status <> 2 AND %1.Opc_Adendo = 0) OR (%1.Status = 2 AND %1.Opc_Adendo = 1))")
        .arg(alias);
}

} // namespace

QString fSqlFuncionariosDivergentes(ModoRealocacao Modo)
{
    if (Modo == ModoRealocacao::Adendo)
        return colunasFuncionarios()
            + QStringLiteral(" INNER JOIN Cli_MRLotacoes CMRL ON CMRL.ID_MapRisco = FL.ID_MapRisco"
                             " AND CMRL.ID_Lotacao = FL.ID_Lotacao"
                             " LEFT JOIN Cli_MRCargos CMRC ON CMRC.ID_MapRisco = FL.ID_MapRisco"
                             " AND FL.ID_Lotacao = CMRC.ID_Lotacao AND FL.ID_Cargo = CMRC.ID_Cargo AND CMRC.Status <> 2"
                             " WHERE FAD.ID_Cliente = :ID_Cliente AND FL.ID_MapRisco = :ID_MapRiscoAtual"
                             " AND FL.Status = 0 AND ((CMRL.Opc_Adendo = 1 AND CMRL.Status = 0) OR"
                             " (CMRC.Opc_Adendo = 1 AND CMRC.Status = 0 AND CMRL.Opc_Adendo = 0))"
                             " ORDER BY Nome_Funcionario");
    return colunasFuncionarios()
        + QStringLiteral(" LEFT JOIN Cli_MRCargos CMRC ON CMRC.ID_MapRisco = :ID_MapRiscoNovo"
                         " AND FL.ID_Lotacao = CMRC.ID_Lotacao AND FL.ID_Cargo = CMRC.ID_Cargo AND CMRC.Status <> 2"
                         " WHERE FAD.ID_Cliente = :ID_Cliente AND FL.ID_MapRisco = :ID_MapRiscoAtual"
                         " AND FL.Status = 0 AND (CMRC.ID_Lotacao IS NULL OR CMRC.ID_Cargo IS NULL)"
                         " ORDER BY Nome_Funcionario");
}

QString fSqlAmbientesRealocacao(ModoRealocacao Modo)
{
    return QStringLiteral("SELECT CMRL.ID_Lotacao, CAST(CL.Descricao AS varchar(100)) AS Descricao,"
                          " CAST(CL.codAmb AS varchar(30)) AS codAmb FROM Cli_MRLotacoes CMRL"
                          " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CMRL.ID_Lotacao"
                          " WHERE CMRL.ID_MapRisco = :ID_MapRisco")
        + (Modo == ModoRealocacao::Adendo ? ativoDepoisAdendo(QStringLiteral("CMRL"))
                                          : QStringLiteral(" AND CMRL.Status = 3"))
        + QStringLiteral(" ORDER BY CL.Descricao, CMRL.ID_Lotacao");
}

QString fSqlCargosRealocacao(ModoRealocacao Modo)
{
    return QStringLiteral("SELECT CMRC.ID_Cargo, CAST(CC.Descricao AS varchar(80)) AS Descricao,"
                          " CAST(CC.Cod_Cargo AS varchar(30)) AS Cod_Cargo FROM Cli_MRCargos CMRC"
                          " INNER JOIN Cli_Cargos CC ON CC.ID_Cargo = CMRC.ID_Cargo"
                          " WHERE CMRC.ID_MapRisco = :ID_MapRisco AND CMRC.ID_Lotacao = :ID_Lotacao")
        + (Modo == ModoRealocacao::Adendo ? ativoDepoisAdendo(QStringLiteral("CMRC"))
                                          : QStringLiteral(" AND CMRC.Status = 3"))
        + QStringLiteral(" ORDER BY CC.Descricao, CMRC.ID_Cargo");
}

QString fDescricaoComCodigo(const QString& sDescricao, const QString& sCodigo)
{
    return sCodigo.trimmed().isEmpty() ? sDescricao : sDescricao + QStringLiteral(" - ") + sCodigo;
}

QString fTituloFuncionarios(const QString& sNome)
{
    const QString titulo = QStringLiteral("Funcionários com Ocupação Divergente");
    return sNome.trimmed().isEmpty() ? titulo : titulo + QStringLiteral(" - Selecionado: ") + sNome.toUpper();
}

int fStatusCliqueMF(int iStatus)
{
    return iStatus == decMudancaFuncao ? decIndeciso : decMudancaFuncao;
}

QString fRecusaDecisao(bool bRequerMF, int iID_LotacaoNovo, int iID_CargoNovo)
{
    if (bRequerMF)
        return {};
    if (iID_LotacaoNovo < 1)
        return QStringLiteral("É obrigatório o preenchimento do ambiente de trabalho da nova ocupação.");
    if (iID_CargoNovo < 1)
        return QStringLiteral("É obrigatório o preenchimento da cargo da nova ocupação.");
    return {};
}

QString fPerguntaDecisao(bool bRequerMF, int iQtde, const QString& sNome)
{
    if (bRequerMF)
        return iQtde > 1 ? QStringLiteral("Confirma requer mudança de função dos %1 funcionários ?").arg(iQtde)
                         : QStringLiteral("Confirma requer mudança de função do funcionário %1?").arg(sNome);
    return iQtde > 1 ? QStringLiteral("Confirma que não requer mudança de funcção e a realocação dos %1 funcionários ?")
                           .arg(iQtde)
                     : QStringLiteral("Confirma que não requer mudança de funcção e a realocação do funcionário %1?")
                           .arg(sNome);
}

QString fRecusaVigenciaRealocacao(const QList<FuncionarioRealocacao>& Funcionarios, bool bListaImpressa)
{
    if (Funcionarios.isEmpty())
        return QStringLiteral("Não existem funcionários com ocupaçoes divergente. Recomendamos que entre em contato com o "
                              "suporte técnico e informe o ocorrido.");
    bool mudanca = false;
    for (const FuncionarioRealocacao& f : Funcionarios) {
        if (f.Status == decIndeciso)
            return QStringLiteral("É obrigatório informar para cada funcionário se requer ou não a realização do exame "
                                  "de mudança de função para a nova ocupação.");
        mudanca = mudanca || f.Status == decMudancaFuncao;
    }
    if (mudanca && !bListaImpressa)
        return QStringLiteral("Existe(m) funcionário(s) que requer mudança de função, portanto, é obrigatório a "
                              "impressão da listagem antes de prosseguir.");
    return {};
}

DataPacket fPacoteRealocacao(const QList<FuncionarioRealocacao>& Funcionarios)
{
    DataPacket p;
    const auto campo = [](const char* nome, FieldType tipo) { return FieldDef{QString::fromLatin1(nome), tipo}; };
    p.fields = {campo("ID_Funcionario", FieldType::Integer), campo("ID_LotacaoNovo", FieldType::Integer),
                campo("ID_CargoNovo", FieldType::Integer),   campo("ID_Ocupacao", FieldType::Integer),
                campo("ID_Admissao", FieldType::Integer),    campo("ID_CBO", FieldType::Integer),
                campo("Tipo_Jornada", FieldType::SmallInt),  campo("RegRevezaX", FieldType::SmallInt),
                campo("RegRevezaY", FieldType::SmallInt),    campo("ChkList5EPI", FieldType::SmallInt),
                campo("ChkList4EPI", FieldType::SmallInt),   campo("ChkList3EPI", FieldType::SmallInt),
                campo("ChkList2EPI", FieldType::SmallInt),   campo("ChkList1EPI", FieldType::SmallInt),
                campo("S2240", FieldType::SmallInt)};
    const auto ouNulo = [](const QVariant& v) { return v.isValid() ? v : QVariant(); };
    for (const FuncionarioRealocacao& f : Funcionarios) {
        if (f.Status != decRealocado)
            continue;
        p.rows.push_back({f.ID_Funcionario, f.ID_LotacaoNovo, f.ID_CargoNovo, f.ID_Ocupacao, f.ID_Admissao,
                          ouNulo(f.ID_CBO), ouNulo(f.Tipo_Jornada), ouNulo(f.RegRevezaX), ouNulo(f.RegRevezaY),
                          ouNulo(f.ChkListEPI[4]), ouNulo(f.ChkListEPI[3]), ouNulo(f.ChkListEPI[2]),
                          ouNulo(f.ChkListEPI[1]), ouNulo(f.ChkListEPI[0]), ouNulo(f.S2240)});
    }
    return p;
}

} // namespace vemo::riskmaps
