#include "Principal.h"

#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

// fLembretes(iID_Empresa, iID_Cliente, iID_Usu_Cad): the due dates the user
// asked to be reminded of, each from the day that is its notice before it on.
Args fLembretes(Session& s, const Args& args)
{
    checkCompanyAccess(s, {argInt(args, 0)});
    const PgResult r = pgExec(s.connection(DbRole::Reader), sqlLembretes(),
                              {argInt(args, 0), argInt(args, 1), argInt(args, 2)});
    return {Value::packet(pgPacket(r))};
}

} // namespace

const QStringList& assuntosLembrete()
{
    static const QStringList assuntos = {
        // A contract's end date; contracts no longer active only when the
        // settings include them (Lemb_CliInativos 0).
        QStringLiteral(
            "SELECT CAST('Vencimento do Contrato Comercial Nº ' || CC.ID_Contrato AS varchar(60)) AS Dsc_Lembrete,"
            " CAST(CC.Dta_FinContrato AS date) AS Dta_Lembrete, CAST(C.Nome AS varchar(60)) AS Nome_Cliente"
            " FROM Cli_Contratos CC"
            " INNER JOIN Pessoas C ON C.ID_Pessoa = CC.ID_Cliente"
            " INNER JOIN Vemo_Cfg V ON V.ID_Empresa = 1"
            " INNER JOIN Usu_Cfg U ON U.ID_Usuario = $3 AND U.Lemb_Contratos = 0"
            " WHERE CC.ID_Empresa = $1 AND ($2 = 0 OR CC.ID_Cliente = $2)"
            " AND (CC.Status = 0 OR V.Lemb_CliInativos = 0)"
            " AND CAST(CC.Dta_FinContrato AS date) <= CURRENT_DATE + COALESCE(V.Contratos_DiasAnt, 0)"),
    };
    return assuntos;
}

QString sqlLembretes()
{
    return QStringLiteral("SELECT Dsc_Lembrete, Dta_Lembrete, Nome_Cliente FROM (")
           + assuntosLembrete().join(QStringLiteral(" UNION ALL "))
           + QStringLiteral(") L ORDER BY Dta_Lembrete, Dsc_Lembrete");
}

void registerPrincipal(Registry& registry)
{
    // The searches of municipalities name their columns with the alias M.
    // Every person form's address picks a municipality, so every logged user
    // reads them; every picker only consults them and no window maintains
    // them: the provider writes nothing.
    ProviderDef municipios = withoutRightsCheck(tableProvider(QStringLiteral("DspMunicipios"), QStringLiteral("Municipios"),
                                                              QStringLiteral("Cod_Municipio"), {145}));
    municipios.updateTable.clear();
    municipios.selectFrom = QStringLiteral("SELECT M.* FROM Municipios M");
    municipios.statement = municipios.selectFrom + QStringLiteral(" WHERE M.Cod_Municipio = :Cod_Municipio");
    registry.addProvider(QStringLiteral("TDMCadastros"), municipios);
    registry.addMethod(QStringLiteral("TDMClientes"), QStringLiteral("fLembretes"), fLembretes);
}

} // namespace vemo::server
