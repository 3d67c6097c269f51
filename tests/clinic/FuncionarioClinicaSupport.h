#pragma once
// An employee of a company for the clinic's fixtures: the person, born
// 04/03/1990, without a photo, and the link with his code.

#include "../config/CadastrosTestSupport.h"

namespace vemo::test {

inline void fFuncionarioClinica(int iID, int iCliente, const QString& sNome, int iCodigo)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Tipo_Pessoa, Funcionario, Status)"
                       " VALUES (%1, '%2', '12345678909', 0, 1, 0) ON CONFLICT DO NOTHING")
            .arg(iID)
            .arg(sNome));
    sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo, Foto) VALUES (%1, '1990-03-04', 1, 1)"
                       " ON CONFLICT DO NOTHING")
            .arg(iID));
    sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario, Nome_Funcionario,"
                       " Cliente, Status, Vinculo) VALUES (%1, %2, %3, '%4', 1, 0, 0)")
            .arg(iCliente)
            .arg(iID)
            .arg(iCodigo)
            .arg(sNome));
}

} // namespace vemo::test
