/*
 * Turns the search form's filter into one SQL command with its values, or into a refusal text.
 * fPesquisaResultados collects the conditions and joins them to the fixed SELECT of
 * fSQLResultadoExames; the filter's IDs, dates and result travel as named parameters, not as text.
 */
#include "UResultadoExamesRegras.h"

#include <QStringList>

namespace vemo::clinic {

QString fSQLResultadoExames()
{
    // Ends without a WHERE so that the caller can add one. The inner joins drop an exam whose
    // client, employee or product is missing; the left-joined columns may be null. Cli_Lotacoes is
    // joined twice, CL by ID_Lotacao and CLS by ID_Local.
    return QStringLiteral(
        "SELECT AE.ID_Atendimento, AE.ID_Exame, AE.Dta_Exame, CAST(AE.Resultado AS SMALLINT) AS Resultado,"
        " AE.Dta_Cad, AE.Hora_Cad, AE.ID_Usu_Cad, A.ID_Empresa, A.ID_Cliente, A.ID_Funcionario, A.ID_Local,"
        " A.Atendimento, A.Tipo_Exame, A.Cod_Senha, CAST(A.Status AS SMALLINT) AS StatusAtend,"
        " C.Nome AS Nome_Cliente, C.Cod_Cliente, F.Nome AS Nome_Funcionario, E.Descricao AS Dsc_Exame,"
        " CL.Descricao AS Dsc_Amb, CL.codAmb, CG.Descricao AS Dsc_Cargo, CG.Cod_Cargo,"
        " CLS.Descricao AS Nome_Estab, CLS.codAmb AS Cod_Estab"
        " FROM Atend_Exames AE"
        " INNER JOIN Atendimentos A ON AE.ID_Atendimento = A.ID_Atendimento"
        " INNER JOIN Pessoas C ON A.ID_Cliente = C.ID_Pessoa"
        " INNER JOIN Pessoas F ON A.ID_Funcionario = F.ID_Pessoa"
        " INNER JOIN Produtos E ON E.ID_Produto = AE.ID_Exame"
        " LEFT JOIN Cli_Lotacoes CL ON A.ID_Lotacao = CL.ID_Lotacao"
        " LEFT JOIN Cli_Cargos CG ON A.ID_Cargo = CG.ID_Cargo"
        " LEFT JOIN Cli_Lotacoes CLS ON A.ID_Local = CLS.ID_Lotacao");
}

PesquisaResultados fPesquisaResultados(const FiltroResultados& f)
{
    // A refusal returns with the SQL still empty, though valores may already hold entries, so
    // recusa has to be checked first.
    PesquisaResultados p;
    QStringList partes;
    QVariantMap& v = p.comando.valores;
    if (f.idCliente > 0) {
        partes << QStringLiteral("A.ID_Cliente = :ID_Cliente");
        v.insert(QStringLiteral("ID_Cliente"), f.idCliente);
    }
    if (f.idFuncionario > 0) {
        partes << QStringLiteral("A.ID_Funcionario = :ID_Funcionario");
        v.insert(QStringLiteral("ID_Funcionario"), f.idFuncionario);
    }
    // The attendance's own clinical procedures (the medical exams).
    if (!f.exameMedico)
        partes << QStringLiteral("AE.ID_Exame > 7");
    // Both dates or neither: the range includes its ends, so 10 May to 10 May passes; without
    // dates there is no date condition.
    if (f.inicial.isValid() && f.final.isValid()) {
        if (f.final < f.inicial) {
            p.recusa = QStringLiteral("A data início do filtro não pode ser maior que a data final.");
            return p;
        }
        partes << QStringLiteral("AE.Dta_Cad >= :Dta_Inicial AND AE.Dta_Cad <= :Dta_Final");
        v.insert(QStringLiteral("Dta_Inicial"), f.inicial);
        v.insert(QStringLiteral("Dta_Final"), f.final);
    } else if (f.inicial.isValid()) {
        p.recusa = QStringLiteral("É obrigatório o preenchimento da data final do filtro ou limpar a data início.");
        return p;
    } else if (f.final.isValid()) {
        p.recusa = QStringLiteral("É obrigatório o preenchimento da data do início do filtro ou limpar a data final.");
        return p;
    }
    if (f.deveLaudo)
        partes << QStringLiteral("AE.DeveLaudo = 0");
    // Added to every search, so the WHERE is never left empty; 0 is a result like the others, not
    // a missing filter.
    partes << QStringLiteral("AE.Resultado = :Resultado");
    v.insert(QStringLiteral("Resultado"), f.resultado);
    p.comando.sql = fSQLResultadoExames() + QStringLiteral(" WHERE ") + partes.join(QStringLiteral(" AND "))
                    + QStringLiteral(" ORDER BY Nome_Funcionario");
    return p;
}

} // namespace vemo::clinic
