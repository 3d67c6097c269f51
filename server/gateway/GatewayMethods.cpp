#include "GatewayMethods.h"
#include "ContasPortal.h"
#include "ParceirosGateway.h"

#include "server/core/Database.h"
#include "server/core/FileStore.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"

#include "platform/data/Errors.h"
#include "platform/remote/ReleaseFiles.h"
#include "platform/remote/ReleaseSignature.h"

namespace vemo::server {

Session& naGateway(Session& s)
{
    pgExec(s.connection(), QStringLiteral("SET search_path = %1, pg_temp").arg(quoteIdentifier(gatewaySchema())));
    return s;
}

int fClienteDoContrato(Session& s, const QString& contrato, QString* chaveHash)
{
    const PgResult cliente = pgExec(s.connection(), QStringLiteral(
        "SELECT P.ID_Pessoa, CA.Chave_Hash FROM PESSOAS P INNER JOIN Cli_Ad CA ON CA.ID_Cliente = P.ID_Pessoa"
        " WHERE P.Cliente = 1 AND P.Status = 1 AND P.Nro_Docto = $1 ORDER BY P.ID_Pessoa LIMIT 1"), {contrato});
    if (cliente.rowCount() == 0)
        throw DatabaseError(QStringLiteral("Contrato %1 não cadastrado no servidor de atualizações.").arg(contrato));
    if (chaveHash)
        *chaveHash = cliente.text(0, 1).trimmed();
    return cliente.value(0, 0).toInt();
}

void pConfereChaveContrato(const QString& contrato, const QString& chaveHash, const QString& chave)
{
    if (chaveHash.isEmpty() || chave.isEmpty() || fHashChaveContrato(chave) != chaveHash)
        throw DatabaseError(QStringLiteral("A chave do contrato %1 não confere com a do servidor de atualizações. "
                                           "Verifique a chave do contrato nas configurações do sistema.")
                                .arg(contrato));
}

int fClienteDaChave(Session& s, const QString& contrato, const QString& chave)
{
    QString guardado;
    const int cliente = fClienteDoContrato(s, contrato, &guardado);
    pConfereChaveContrato(contrato, guardado, chave);
    return cliente;
}

namespace {

using remote::Value;
using Args = QList<Value>;

// Where the session keeps the files its last feed named.
const QString kArquivosDoFeed = QStringLiteral("gateway.arquivos");

// A store file as the feed names it, for comparison: folder and name with
// backslashes, without regard to case (the store matches names so).
QString chaveArquivo(const QString& pasta, const QString& arquivo)
{
    QString p = pasta.trimmed();
    p.replace(u'/', u'\\');
    while (p.endsWith(u'\\'))
        p.chop(1);
    return (p + u'\\' + arquivo.trimmed()).toLower();
}

// The release feed of the contract whose key the caller holds: the
// provider's application servers (kind 1), the files of the latest release
// for the installation kind (kinds 2 to 5) and the provider's own packages
// (kind 6), ordered by kind. Dsc_Release, the release's number and the
// publisher's signature of its list of files for the installation kind on
// every row; each file row with the size, the digest and the publisher's
// signature of its file.
Args fConexaoApp(Session& session, const Args& args)
{
    Session& s = naGateway(session);
    const int app = int(argInt(args, 0));
    const QString contrato = argText(args, 1).trimmed();
    // A refused call leaves the session no files to download.
    s.values().remove(kArquivosDoFeed);
    const int idCliente = fClienteDaChave(s, contrato, argText(args, 2));

    const PgResult feed = pgExec(s.connection(), QStringLiteral(
        "WITH cli AS (SELECT CAST($1 AS integer) AS ID),"
        " rel AS (SELECT ID_Release, Dsc_Release, Nro_Release FROM Releases"
        "         ORDER BY Dta_Publicacao DESC, ID_Release DESC LIMIT 1)"
        " SELECT CAST((SELECT Dsc_Release FROM rel) AS varchar(60)) AS Dsc_Release, F.Tipo_Registro,"
        "        CAST(F.Campo1 AS varchar(120)) AS Campo1, CAST(F.Campo2 AS varchar(20)) AS Campo2,"
        "        F.Atualizacao AS \"Update\", CAST(F.ID_Cliente AS varchar(20)) AS ID_Cliente,"
        "        CAST(F.Hash_SHA256 AS varchar(64)) AS Hash_SHA256, CAST(F.Assinatura AS varchar(88)) AS Assinatura,"
        "        CAST(F.Tamanho AS varchar(20)) AS Tamanho,"
        "        CAST((SELECT Nro_Release FROM rel) AS varchar(20)) AS Nro_Release,"
        "        CAST((SELECT L.Assinatura FROM Release_Listas L INNER JOIN rel ON rel.ID_Release = L.ID_Release"
        "              WHERE L.App = CAST($3 AS smallint)) AS varchar(88)) AS Assinatura_Release"
        " FROM (SELECT 1 AS Tipo_Registro, S.Ordem AS Ordem, S.Host AS Campo1, S.Port::text AS Campo2,"
        "              S.Atualizacao, S.ID_Cliente::text AS ID_Cliente, NULL AS Hash_SHA256, NULL AS Assinatura,"
        "              NULL::bigint AS Tamanho"
        "       FROM Cli_Servidores S INNER JOIN cli ON cli.ID = S.ID_Cliente"
        "       UNION ALL"
        "       SELECT A.Tipo_Registro, A.ID_Arquivo, A.Campo1, to_char(A.Dta_Arquivo, 'DD/MM/YYYY HH24:MI:SS'),"
        "              A.Atualizacao, cli.ID::text, A.Hash_SHA256, A.Assinatura, A.Tamanho"
        "       FROM Release_Arquivos A INNER JOIN rel ON rel.ID_Release = A.ID_Release CROSS JOIN cli"
        "       WHERE A.App IS NULL OR A.App = CAST($2 AS smallint)"
        "       UNION ALL"
        "       SELECT 6, 0, K.Campo1, to_char(K.Dta_Arquivo, 'DD/MM/YYYY HH24:MI:SS'), K.Atualizacao,"
        "              K.ID_Cliente::text, K.Hash_SHA256, K.Assinatura, K.Tamanho"
        "       FROM Cli_Pacotes K INNER JOIN cli ON cli.ID = K.ID_Cliente) F"
        " ORDER BY F.Tipo_Registro, F.Ordem, F.Campo1"), {idCliente, app, release::AppDaLista(app)});

    // The files this feed names are the ones the session may download.
    QStringList arquivos;
    for (int i = 0; i < feed.rowCount(); ++i) {
        const int tipo = feed.value(i, 1).toInt();
        const QString pasta = release::PastaRemota(tipo, app, release::PastaRelease(release::NomeRelease(feed.text(i, 0))),
                                                   feed.text(i, 5).trimmed());
        if (tipo > release::tpServidor && !pasta.isEmpty())
            arquivos << chaveArquivo(pasta, feed.text(i, 2));
    }
    s.values().insert(kArquivosDoFeed, arquivos);
    return {Value::packet(pgPacket(feed))};
}

// Out parameter FileSize, then the file's bytes: only a file that the
// session's last feed named (the release's files and the contract's own
// packages).
Args fDownLoadFileServer(Session& s, const Args& args)
{
    const QString pasta = argText(args, 0);
    const QString arquivo = argText(args, 1);
    if (!s.values().value(kArquivosDoFeed).toStringList().contains(chaveArquivo(pasta, arquivo)))
        throw DatabaseError(QStringLiteral("Arquivo %1\\%2 não faz parte da atualização deste contrato.").arg(pasta, arquivo));
    const QByteArray bytes = s.fileStore().download(pasta, arquivo);
    return {Value::int64(bytes.size()), Value::bytes(bytes)};
}

// The provider record of a contract whose key the caller holds (CdsEmpresa
// of the set-up form); no row when the gateway does not know the contract.
Args fDadosEmpresa(Session& session, const Args& args)
{
    Session& s = naGateway(session);
    const QString contrato = argText(args, 0).trimmed();
    const PgResult chave = pgExec(s.connection(), QStringLiteral(
        "SELECT CAd.Chave_Hash FROM PESSOAS P INNER JOIN Cli_Ad CAd ON CAd.ID_Cliente = P.ID_Pessoa"
        " WHERE P.Cliente = 1 AND P.Nro_Docto = $1 ORDER BY P.ID_Pessoa LIMIT 1"), {contrato});
    if (chave.rowCount() > 0)
        pConfereChaveContrato(contrato, chave.text(0, 0).trimmed(), argText(args, 1));
    const PgResult empresa = pgExec(s.connection(), QStringLiteral(
        "SELECT P.ID_Pessoa AS ID_EMPRESA, P.Nome AS NOME_EMPRESA, P.Fantasia AS FANTASIA,"
        " P.Nro_Docto AS NRO_DOCTO, P.IE_RG, P.CCM_NIT, P.Tipo_End, P.Endereco, P.End_Nro, P.Complemento,"
        " P.Bairro, P.Cod_Municipio, M.Municipio, P.CEP, M.UF, P.Fone1, P.Email, P.Site"
        " FROM PESSOAS P"
        " INNER JOIN Cli_Ad CAd ON CAd.ID_Cliente = P.ID_Pessoa"
        " LEFT JOIN MUNICIPIOS M ON M.Cod_Municipio = P.Cod_Municipio"
        " WHERE P.Cliente = 1 AND P.Nro_Docto = $1 ORDER BY P.ID_Pessoa LIMIT 1"), {contrato});
    return {Value::packet(pgPacket(empresa))};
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
        {QStringLiteral("fDadosEmpresa"), fDadosEmpresa},
        {QStringLiteral("fContaPortal"), fContaPortal},
        {QStringLiteral("fPublicaParceiro"), fPublicaParceiro},
        {QStringLiteral("fParceiroGateway"), fParceiroGateway},
        {QStringLiteral("fAcessoWebService"), fAcessoWebService},
        {QStringLiteral("fGravaAcessoWebService"), fGravaAcessoWebService},
    };
    registry.addClass(def);
}

} // namespace vemo::server
