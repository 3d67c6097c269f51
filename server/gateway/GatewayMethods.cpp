#include "GatewayMethods.h"

#include "server/core/FileStore.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"

#include "platform/data/Errors.h"

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

// Points the session's connection at the gateway's tables. Set at the start
// of every call (a rolled-back call would undo a SET made inside it).
Session& naGateway(Session& s)
{
    pgExec(s.connection(), QStringLiteral("SELECT set_config('search_path', $1, false)"), {gatewaySchema()});
    return s;
}

// The release feed: the provider's application servers (kind 1), the files
// of the latest release for the installation kind (kinds 2 to 5) and the
// provider's own packages (kind 6), ordered by kind. Dsc_Release on every row.
Args fConexaoApp(Session& session, const Args& args)
{
    Session& s = naGateway(session);
    const int app = int(argInt(args, 0));
    const QString contrato = argText(args, 1).trimmed();
    const PgResult cliente = pgExec(s.connection(), QStringLiteral(
        "SELECT P.ID_Pessoa FROM PESSOAS P INNER JOIN Cli_Ad CA ON CA.ID_Cliente = P.ID_Pessoa"
        " WHERE P.Cliente = 1 AND P.Status = 1 AND P.Nro_Docto = $1 ORDER BY P.ID_Pessoa LIMIT 1"), {contrato});
    if (cliente.rowCount() == 0)
        throw DatabaseError(QStringLiteral("Contrato %1 não cadastrado no servidor de atualizações.").arg(contrato));
    const int idCliente = cliente.value(0, 0).toInt();

    const PgResult feed = pgExec(s.connection(), QStringLiteral(
        "WITH cli AS (SELECT CAST($1 AS integer) AS ID),"
        " rel AS (SELECT ID_Release, Dsc_Release FROM Releases"
        "         ORDER BY Dta_Publicacao DESC, ID_Release DESC LIMIT 1)"
        " SELECT CAST((SELECT Dsc_Release FROM rel) AS varchar(60)) AS Dsc_Release, F.Tipo_Registro,"
        "        CAST(F.Campo1 AS varchar(120)) AS Campo1, CAST(F.Campo2 AS varchar(20)) AS Campo2,"
        "        F.Atualizacao AS \"Update\", CAST(F.ID_Cliente AS varchar(20)) AS ID_Cliente,"
        "        CAST(F.Hash_SHA256 AS varchar(64)) AS Hash_SHA256"
        " FROM (SELECT 1 AS Tipo_Registro, S.Ordem AS Ordem, S.Host AS Campo1, S.Port::text AS Campo2,"
        "              S.Atualizacao, S.ID_Cliente::text AS ID_Cliente, NULL AS Hash_SHA256"
        "       FROM Cli_Servidores S INNER JOIN cli ON cli.ID = S.ID_Cliente"
        "       UNION ALL"
        "       SELECT A.Tipo_Registro, A.ID_Arquivo, A.Campo1, to_char(A.Dta_Arquivo, 'DD/MM/YYYY HH24:MI:SS'),"
        "              A.Atualizacao, cli.ID::text, A.Hash_SHA256"
        "       FROM Release_Arquivos A INNER JOIN rel ON rel.ID_Release = A.ID_Release CROSS JOIN cli"
        "       WHERE A.App IS NULL OR A.App = CAST($2 AS smallint)"
        "       UNION ALL"
        "       SELECT 6, 0, K.Campo1, to_char(K.Dta_Arquivo, 'DD/MM/YYYY HH24:MI:SS'), K.Atualizacao,"
        "              K.ID_Cliente::text, K.Hash_SHA256"
        "       FROM Cli_Pacotes K INNER JOIN cli ON cli.ID = K.ID_Cliente) F"
        " ORDER BY F.Tipo_Registro, F.Ordem, F.Campo1"), {idCliente, app});
    return {Value::packet(pgPacket(feed))};
}

// Out parameter FileSize, then the file's bytes.
Args fDownLoadFileServer(Session& s, const Args& args)
{
    const QByteArray bytes = s.fileStore().download(argText(args, 0), argText(args, 1));
    return {Value::int64(bytes.size()), Value::bytes(bytes)};
}

Args fRetornaDataSet(Session& s, const Args& args)
{
    return {Value::packet(pgPacket(pgExecBatch(naGateway(s), argText(args, 0), DbRole::Client)))};
}

Args fExecSQL(Session& s, const Args& args)
{
    pgExecBatch(naGateway(s), argText(args, 0), DbRole::Client);
    return {Value::boolean(true)};
}

// A new identifier for the key sCampo: one counter per key name, taken
// under the row's lock and never given back.
Args fRetornaID(Session& s, const Args& args)
{
    const QString campo = argText(args, 0).trimmed();
    if (campo.isEmpty())
        throw DatabaseError(QStringLiteral("Nome do identificador não informado"));
    naGateway(s);
    const PgResult r = pgExec(s.database(), QStringLiteral(
        "INSERT INTO Nro_Seq (Campo, ID_Campo) VALUES ($1, 1)"
        " ON CONFLICT (Campo) DO UPDATE SET ID_Campo = Nro_Seq.ID_Campo + 1 RETURNING ID_Campo"), {campo});
    return {Value::int32(r.value(0, 0).toInt())};
}

} // namespace

QString gatewaySchema()
{
    return QStringLiteral("gateway");
}

void registerGateway(Registry& registry)
{
    DataModuleDef def;
    def.className = QStringLiteral("TServerMethods");
    def.methods = {
        {QStringLiteral("fConexaoApp"), fConexaoApp},
        {QStringLiteral("fDownLoadFileServer"), fDownLoadFileServer},
        {QStringLiteral("fRetornaDataSet"), fRetornaDataSet},
        {QStringLiteral("fExecSQL"), fExecSQL},
        {QStringLiteral("fRetornaID"), fRetornaID},
    };
    registry.addClass(def);
}

} // namespace vemo::server
