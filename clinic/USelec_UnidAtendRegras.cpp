/*
 * Builds the statements of the unit search and decides its small rules and texts, with no screen
 * or database access. fSQLUnidAtend starts from the common columns, adds the joins of the unit
 * kind and then the conditions and order of the search kind. Joins go straight into the SQL while
 * conditions gather apart, because WHERE can only follow the last join. The functions keep no
 * state between calls.
 */
#include "USelec_UnidAtendRegras.h"

namespace vemo::clinic {

namespace {

// Not complete by itself: it names Cfg and ContA, which fSQLUnidAtend joins afterwards. Both
// settings tables take the alias Cfg, so they must both have these columns.
const char* const kColunas =
    "SELECT P.ID_Pessoa AS ID_UnidAtend, P.Nome AS Nome_UnidAtend, P.Tipo_End, P.Endereco, P.End_Nro,"
    " P.Complemento, P.Bairro, P.Cod_Municipio, M.Nome AS Municipio, P.UF, P.Cep, P.Fone1,"
    " ContA.Nome AS Nome_RespAgendamento, Cfg.Atend_Hora_Ini, Cfg.Atend_Max_Manha, Cfg.Atend_Inter_Ini,"
    " Cfg.Atend_Inter_Fin, Cfg.Atend_Hora_Fin, Cfg.Atend_Max_Tarde, Cfg.Atend_Intervalo, Cfg.Cons_Agen_Prz,"
    " Cfg.Cons_Canc_Prz, Cfg.Atend_Recepcao, Cfg.Encaixes"
    " FROM Pessoas P LEFT OUTER JOIN Municipios M ON M.Cod_Municipio = P.Cod_Municipio";

} // namespace

ConsultaUnidAtend fSQLUnidAtend(const PesquisaUnidAtend& p)
{
    ConsultaUnidAtend c;
    QString sql = QLatin1String(kColunas);
    QString condicao;
    if (p.iTipoUnidade == 0) {
        // An inner join: a unit without a settings row is not listed.
        sql += QStringLiteral(" INNER JOIN Emp_Cfg Cfg ON Cfg.ID_Empresa = P.ID_Pessoa");
        condicao = QStringLiteral("P.Empresa > 0");
    } else {
        sql += QStringLiteral(" INNER JOIN Parc_Cfg Cfg ON Cfg.ID_Parceiro = P.ID_Pessoa");
        condicao = QStringLiteral("Cfg.Credenciada = 0");
        if (p.iTipoUsuario == 3 && p.iSESMT_UnidAtend == 2 && p.iID_Contrato > 0) {
            sql += QStringLiteral(" INNER JOIN Cli_ExMedFor CEMF ON CEMF.ID_Contrato = :ID_Contrato"
                                  " AND CEMF.ID_Fornecedor = P.ID_Pessoa");
            // Bound only together with the join that names it, so the values match the statement's
            // parameters.
            c.Valores.insert(QStringLiteral("ID_Contrato"), p.iID_Contrato);
        }
    }
    // Must follow the Cfg join, whose ID_RespAgendamento it uses; being an outer join, it keeps
    // units with nobody responsible.
    sql += QStringLiteral(" LEFT OUTER JOIN Pessoas ContA ON ContA.ID_Pessoa = Cfg.ID_RespAgendamento");
    if (p.iTipoPesquisa == 1) {
        condicao += QStringLiteral(" AND P.UF = :UF");
        c.Valores.insert(QStringLiteral("UF"), p.sUF);
        if (p.iCod_Municipio > 0) {
            condicao += QStringLiteral(" AND P.Cod_Municipio = :Cod_Municipio");
            c.Valores.insert(QStringLiteral("Cod_Municipio"), p.iCod_Municipio);
        }
        sql += QStringLiteral(" WHERE ") + condicao + QStringLiteral(" ORDER BY Municipio, Nome_UnidAtend");
    } else {
        if (!p.sNome.trimmed().isEmpty()) {
            condicao += QStringLiteral(" AND P.Nome_Pesquisa LIKE vemo_unaccent(lower(:Nome))");
            // " Norte " is bound as "%Norte%" and matches anywhere in the name; a text of blanks
            // only adds no condition.
            c.Valores.insert(QStringLiteral("Nome"), u'%' + p.sNome.trimmed() + u'%');
        }
        sql += QStringLiteral(" WHERE ") + condicao + QStringLiteral(" ORDER BY Nome_UnidAtend");
    }
    c.sSQL = sql;
    return c;
}

QString fSQLUFs()
{
    return QStringLiteral("SELECT UF, UF || ' - ' || Nome AS Estado FROM UFs ORDER BY UF");
}

QString fSQLMunicipiosUF()
{
    return QStringLiteral("SELECT M.Cod_Municipio, M.Nome AS Municipio FROM Municipios M WHERE M.UF = :UF"
                          " ORDER BY Municipio");
}

bool fRedeCredenciadaPermitida(int iTipoUsuario, int iSESMT_UnidAtend)
{
    // For kind 3, settings 0 and 1 give false and 2 gives true.
    return iTipoUsuario != 3 || iSESMT_UnidAtend > 1;
}

QString fQtdeRegistros(int iQtde)
{
    return QString::number(iQtde) + QStringLiteral(" Registro(s)");
}

QString fPermiteEncaixes(const QVariant& vEncaixes)
{
    return vEncaixes.isNull() || vEncaixes.toInt() <= 0 ? QStringLiteral("Não") : QStringLiteral("Sim");
}

QString fAtendRecepcao(const QVariant& vAtendRecepcao)
{
    if (vAtendRecepcao.isNull())
        return QString();
    switch (vAtendRecepcao.toInt()) {
    case 0: return QStringLiteral("Ordem de Chegada");
    case 1: return QStringLiteral("Agendamento");
    default: return QString();
    }
}

} // namespace vemo::clinic
