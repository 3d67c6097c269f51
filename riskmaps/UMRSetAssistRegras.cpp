/*
 * Builds the two queries behind the sector assistant's lists and the title of its risks box. Both
 * queries bind :ID_Setor and return ID_Funcao, the column that ties a risk row to its function.
 */
#include "UMRSetAssistRegras.h"

namespace vemo::riskmaps {

QString fSqlFuncoesSetor()
{
    return QStringLiteral("SELECT SF.ID_Funcao, F.Descricao, SF.Cod_CBO, 0 AS Status FROM Set_Funcoes SF"
                          " INNER JOIN Funcoes F ON F.ID_Funcao = SF.ID_Funcao"
                          " WHERE SF.ID_Setor = :ID_Setor ORDER BY F.Descricao, SF.ID_Funcao");
}

QString fSqlRiscosSetor()
{
    // Both halves of the UNION must give the same columns in the same order, so they share this
    // list.
    const QString colunas =
        QStringLiteral("A.Descricao AS DscAgente, A.ID_Agente, R.Descricao AS DscRisco, R.ID_Risco, R.Tipo_Risco,"
                       " R.Cor AS CorRisco, 0 AS Status");
    // UNION drops duplicates: an agent registered for function 5 and for the whole sector comes
    // out once for function 5.
    return QStringLiteral("SELECT SFR.ID_Funcao, ") + colunas
        + QStringLiteral(" FROM Set_FunRiscos SFR INNER JOIN Agentes A ON A.ID_Agente = SFR.ID_Agente"
                         " INNER JOIN Riscos R ON R.ID_Risco = A.ID_Risco WHERE SFR.ID_Setor = :ID_Setor"
                         " UNION SELECT SF.ID_Funcao, ")
        + colunas
        + QStringLiteral(" FROM Set_Riscos SR INNER JOIN Agentes A ON A.ID_Agente = SR.ID_Agente"
                         " INNER JOIN Riscos R ON R.ID_Risco = A.ID_Risco"
                         " INNER JOIN Set_Funcoes SF ON SF.ID_Setor = SR.ID_Setor WHERE SR.ID_Setor = :ID_Setor"
                         " ORDER BY DscRisco, DscAgente, ID_Agente, ID_Funcao");
}

QString fTituloRiscosSetor(const QString& sFuncao)
{
    return QStringLiteral("Riscos Pré-Existentes (%1)").arg(sFuncao);
}

} // namespace vemo::riskmaps
