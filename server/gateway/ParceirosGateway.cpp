#include "ParceirosGateway.h"

#include "ContasPortal.h"
#include "GatewayCommands.h"
#include "GatewayMethods.h"

#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/Secrets.h"
#include "server/core/ServerContext.h"

#include "core/rules/UDocumentos.h"
#include "platform/data/Errors.h"

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

// A document as the gateway keeps and searches it: its letters in upper case
// and its digits, without the literals of its mask ("12.abc.345/01de-35" ->
// "12ABC34501DE35"), so that two lettered CNPJs with the same digits stay two.
QString documentoGateway(const QString& texto)
{
    QString d;
    for (QChar c : fCNPJMaiusculo(texto))
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z'))
            d += c;
    return d;
}

// The partner's data as the caller sends it, in the method's order, with the
// gateway's column of each.
struct CampoParceiro {
    const char* coluna;
    int argumento;
};
// Updated only when the local value is not empty, in this order.
const CampoParceiro kCamposAtualizados[] = {
    {"Nome", 4},     {"Fantasia", 5}, {"IE_RG", 8},      {"CCM_NIT", 9},        {"Tipo_End", 10}, {"Endereco", 11},
    {"End_Nro", 12}, {"Complemento", 13}, {"Bairro", 14}, {"Cod_Municipio", 15}, {"CEP", 16},      {"UF", 17},
    {"Fone1", 18},   {"Fax", 19},     {"Email", 20},     {"Site", 21},
};

// The column sizes of the gateway's person row: a longer local value is cut.
QVariant valorGateway(const Args& args, int i)
{
    return textoOuNulo(argText(args, i));
}

} // namespace

Args fPublicaParceiro(Session& session, const Args& args)
{
    Session& s = naGateway(session);
    const int prestador = fClienteDaChave(s, argText(args, 0).trimmed(), argText(args, 1));
    const bool credenciado = argInt(args, 2) != 0;
    const bool contabilidade = argInt(args, 3) != 0;
    const QString docto = documentoGateway(argText(args, 7));
    if (docto.isEmpty())
        throw DatabaseError(QStringLiteral("O parceiro não tem o número do documento: preencha-o antes de gravar."));

    QSqlDatabase& db = s.database();
    // Two providers publishing the same company at once make one person.
    pgExec(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('Parceiros'), hashtext($1))"), {docto});
    const PgResult lido = pgExec(db, QStringLiteral(
        "SELECT P.ID_Pessoa, P.Cliente, PC.ID_Prestador, P.ID_Usu_Cad FROM PESSOAS P"
        " LEFT JOIN Parc_Contratos PC ON PC.ID_Parceiro = P.ID_Pessoa AND PC.ID_Prestador = $2"
        " WHERE P.Nro_Docto = $1 AND P.Usu_VemoNET = 0 ORDER BY P.ID_Pessoa LIMIT 1"), {docto, prestador});
    const bool existe = lido.rowCount() > 0;
    const bool vinculo = existe && !lido.isNull(0, 2);

    if (!credenciado && !contabilidade) {
        if (!vinculo)
            return {Value::int32(0)};
        pgExec(db, QStringLiteral("UPDATE Parc_Contratos SET Credenciado = 1, Contabilidade = 1"
                                  " WHERE ID_Parceiro = $1 AND ID_Prestador = $2"),
               {lido.value(0, 0), prestador});
        return {Value::int32(1)};
    }

    int parceiro = 0;
    if (existe) {
        parceiro = lido.value(0, 0).toInt();
        // Only the contract that published the partner first writes its
        // record; another contract, or any contract on a provider's own
        // record, only links to it.
        const bool publicadoPorEste = lido.value(0, 1).toInt() != 1 && !lido.isNull(0, 3)
                                      && lido.value(0, 3).toInt() == prestador;
        if (publicadoPorEste) {
            QStringList sets;
            QList<QVariant> valores{parceiro};
            for (const CampoParceiro& c : kCamposAtualizados) {
                if (argText(args, c.argumento).trimmed().isEmpty())
                    continue;
                valores << valorGateway(args, c.argumento);
                sets << QStringLiteral("%1 = $%2").arg(QString::fromLatin1(c.coluna)).arg(valores.size());
            }
            // The flags are set, never cleared.
            if (credenciado)
                sets << QStringLiteral("Credenciado = 1");
            if (contabilidade)
                sets << QStringLiteral("Contabilidade = 1");
            pgExec(db, QStringLiteral("UPDATE PESSOAS SET %1 WHERE ID_Pessoa = $1").arg(sets.join(u',')), valores);
        }
    } else {
        if (argText(args, 4).trimmed().isEmpty())
            throw DatabaseError(QStringLiteral("O parceiro não tem nome: preencha-o antes de gravar."));
        parceiro = nextId(db, QStringLiteral("ID_Pessoa"));
        QList<QVariant> valores{parceiro, credenciado ? 1 : 0, contabilidade ? 1 : 0,
                                argInt(args, 6) == 0 ? QStringLiteral("F") : QStringLiteral("J"), docto, prestador};
        QStringList colunas;
        for (const CampoParceiro& c : kCamposAtualizados) {
            colunas << QString::fromLatin1(c.coluna);
            valores << valorGateway(args, c.argumento);
        }
        QStringList marcas;
        for (int i = 7; i <= valores.size(); ++i)
            marcas << QStringLiteral("$%1").arg(i);
        pgExec(db, QStringLiteral(
            "INSERT INTO PESSOAS (ID_Pessoa, Prospect, Cliente, Credenciado, Contabilidade, Fornecedor, Usuario,"
            " Usu_VemoNET, Tipo_Pessoa, Nro_Docto, Status, ID_Usu_Cad, %1)"
            " VALUES ($1, 0, 0, $2, $3, 0, 0, 0, $4, $5, 0, $6, %2)").arg(colunas.join(u','), marcas.join(u',')),
            valores);
    }
    const int flagCred = credenciado ? 0 : 1;
    const int flagCont = contabilidade ? 0 : 1;
    if (vinculo)
        pgExec(db, QStringLiteral("UPDATE Parc_Contratos SET Credenciado = $3, Contabilidade = $4"
                                  " WHERE ID_Parceiro = $1 AND ID_Prestador = $2"),
               {parceiro, prestador, flagCred, flagCont});
    else
        pgExec(db, QStringLiteral("INSERT INTO Parc_Contratos (ID_Parceiro, ID_Prestador, Credenciado, Contabilidade,"
                                  " Status) VALUES ($1, $2, $3, $4, 0)"),
               {parceiro, prestador, flagCred, flagCont});
    return {Value::int32(1)};
}

Args fParceiroGateway(Session& session, const Args& args)
{
    Session& s = naGateway(session);
    fClienteDaChave(s, argText(args, 0).trimmed(), argText(args, 1));
    const PgResult r = pgExec(s.connection(), QStringLiteral(
        "SELECT P.Nome, P.Fantasia, P.IE_RG, P.CCM_NIT, P.Tipo_End, P.Endereco, P.End_Nro, P.Complemento, P.Bairro,"
        " P.Cod_Municipio, P.CEP AS Cep, P.UF, P.Fone1 AS Fone, P.Fax, P.Email, P.Site FROM PESSOAS P"
        " WHERE P.Nro_Docto = $1 AND P.Usu_VemoNET = 0 AND COALESCE(P.Cliente, 0) <> 1 AND $1 <> ''"
        " ORDER BY P.ID_Pessoa LIMIT 1"),
        {documentoGateway(argText(args, 2))});
    return {Value::packet(pgPacket(r))};
}

namespace {

// The provider of the contract, when the caller holds its key and names the
// contract's own document.
int prestadorWebService(Session& s, const Args& args)
{
    const QString contrato = argText(args, 0).trimmed();
    const int prestador = fClienteDaChave(s, contrato, argText(args, 1));
    if (documentoGateway(argText(args, 2)) != documentoGateway(contrato))
        throw DatabaseError(QStringLiteral("O documento da empresa (%1) não é o do contrato %2: o acesso ao Web "
                                           "Service é dado apenas pelo contrato da própria empresa.")
                                .arg(argText(args, 2).trimmed(), contrato));
    if (argInt(args, 3) <= 0)
        throw DatabaseError(QStringLiteral("Cliente não informado para o acesso ao Web Service."));
    return prestador;
}

} // namespace

Args fAcessoWebService(Session& session, const Args& args)
{
    Session& s = naGateway(session);
    const int prestador = prestadorWebService(s, args);
    const PgResult r = pgExec(s.connection(), QStringLiteral(
        "SELECT Usuario, Senha, Status FROM Cli_WebService WHERE ID_ClienteWS = $1 AND ID_ClienteFinal = $2"),
        {prestador, argInt(args, 3)});
    if (r.rowCount() == 0)
        return {Value::text(QString()), Value::text(QString()), Value::int32(1), Value::int32(0)};
    return {Value::text(r.text(0, 0).trimmed()), Value::text(AbreSegredo(s.settings(), r.text(0, 1))),
            Value::int32(r.value(0, 2).toInt()), Value::int32(prestador)};
}

Args fGravaAcessoWebService(Session& session, const Args& args)
{
    Session& s = naGateway(session);
    const int prestador = prestadorWebService(s, args);
    const qint64 cliente = argInt(args, 3);
    const int status = int(argInt(args, 6));
    if (status != 0 && status != 1)
        throw DatabaseError(QStringLiteral("Situação do acesso ao Web Service inválida: escolha \"Sim\" ou \"Não\"."));
    QSqlDatabase& db = s.database();
    const PgResult atual = pgExec(db, QStringLiteral(
        "SELECT Status FROM Cli_WebService WHERE ID_ClienteWS = $1 AND ID_ClienteFinal = $2 FOR UPDATE"),
        {prestador, cliente});
    if (atual.rowCount() > 0) {
        if (atual.value(0, 0).toInt() == status)
            return {Value::int32(0)};
        pgExec(db, QStringLiteral("UPDATE Cli_WebService SET Status = $3 WHERE ID_ClienteWS = $1 AND ID_ClienteFinal = $2"),
               {prestador, cliente, status});
        return {Value::int32(1)};
    }
    if (status != 0)
        return {Value::int32(0)};
    const QString usuario = argText(args, 4).trimmed();
    const QString senha = argText(args, 5);
    if (usuario.isEmpty() || usuario.size() > 20 || senha.size() < 15 || senha.size() > 30)
        throw DatabaseError(QStringLiteral("O usuário e a senha do Web Service não foram gerados: escolha \"Sim\" "
                                           "novamente."));
    pgExec(db, QStringLiteral("INSERT INTO Cli_WebService (ID_ClienteWS, ID_ClienteFinal, Usuario, Senha, Status)"
                              " VALUES ($1, $2, $3, $4, 0)"),
           {prestador, cliente, usuario, SelaSegredo(s.settings(), senha)});
    return {Value::int32(1)};
}

} // namespace vemo::server
