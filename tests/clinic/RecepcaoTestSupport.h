#pragma once
// The rows the reception's tests make: an employee of a company (his person,
// personal data, additional data and link with his code), and a workplace of
// the company (at its head office or at a site) with a position.

#include "../config/CadastrosTestSupport.h"

namespace vemo::test {

// iProprio: the link's Cliente (1 an own client's employee, 0 a partner's client's).
inline void fFuncionarioRecepcao(int iID, int iCliente, const char* sNome, int iCodigo, int iProprio)
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, IE_RG, Tipo_Pessoa, Funcionario, Status)"
                       " VALUES (%1, '%2', '52998224725', '12.345.678-9', 0, 1, 0)")
            .arg(iID)
            .arg(QString::fromUtf8(sNome)));
    sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo, Est_Civil) VALUES"
                       " (%1, '1987-09-14', 1, 2)")
            .arg(iID));
    sql(QStringLiteral("INSERT INTO Func_Ad (ID_Funcionario) VALUES (%1)").arg(iID));
    sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                       " Nome_Funcionario, Cliente, Status, Vinculo) VALUES (%1, %2, %3, '%4', %5, 0, 0)")
            .arg(iCliente)
            .arg(iID)
            .arg(iCodigo)
            .arg(QString::fromUtf8(sNome))
            .arg(iProprio));
}

// A workplace of the company (iEstabelecimento 0: its head office) and, when
// iCargo is above 0, a position.
inline void fLugarRecepcao(int iCliente, int iAmbiente, const char* sAmbiente, const char* sCodAmb, int iCargo,
                           const char* sCargo, const char* sCodCargo, int iEstabelecimento = 0)
{
    sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao,"
                       " codAmb, ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, '%3', '%4', %5, 0)")
            .arg(iAmbiente)
            .arg(iCliente)
            .arg(QString::fromUtf8(sAmbiente), QString::fromUtf8(sCodAmb))
            .arg(iEstabelecimento));
    if (iCargo > 0)
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, '%3', '%4', 0)")
                .arg(iCargo)
                .arg(iCliente)
                .arg(QString::fromUtf8(sCargo), QString::fromUtf8(sCodCargo)));
}

} // namespace vemo::test
