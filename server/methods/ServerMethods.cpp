#include "ServerMethods.h"

#include "DataModules.h"

#include "server/core/Database.h"
#include "server/core/DbErrors.h"
#include "server/core/FileStore.h"
#include "server/core/Grants.h"
#include "server/core/PgQuery.h"
#include "server/core/ProviderEngine.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/StatementRights.h"
#include "server/core/UserRights.h"

#include "core/rules/UCopiasMapa.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"

#include <QRegularExpression>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

// Column `column` (without regard to case) of the first row of the last
// statement of sql, as the client reads a value as text; empty when there is
// no row or the value is NULL. The client's statements only read, and run
// read-only.
QString firstRowValue(Session& s, const QString& sql, const QString& column)
{
    const PgResult r = pgExecBatch(s, *checkClientSql(s, sql, StatementAccess::Read), DbRole::Reader);
    if (!r.hasRows())
        return QString();
    const int c = r.columnIndex(column);
    if (c < 0)
        throw DatabaseError(QStringLiteral("Campo '%1' não encontrado no resultado da consulta").arg(column));
    if (r.rowCount() == 0 || r.isNull(0, c))
        return QString();
    return pgDisplayText(r, 0, c);
}

Args echoString(Session&, const Args& args)
{
    return {Value::text(argText(args, 0))};
}

Args fDtaDB(Session& s, const Args&)
{
    const PgResult r = pgExec(s.connection(DbRole::Reader), QStringLiteral("SELECT LOCALTIMESTAMP"));
    return {Value::dateTime(r.value(0, 0).toDateTime())};
}

// A new identifier for the key sCampo: one counter per company part and key
// name in Nro_Seq, taken under the row's lock and never given back.
Args fRetornaID(Session& s, const Args& args)
{
    const QString empresaText = argText(args, 0).trimmed();
    const QString campo = argText(args, 1).trimmed();
    bool ok = true;
    const int empresa = empresaText.isEmpty() ? 0 : empresaText.toInt(&ok);
    if (!ok)
        throw DatabaseError(QStringLiteral("Empresa inválida para o identificador: %1").arg(empresaText));
    if (campo.isEmpty())
        throw DatabaseError(QStringLiteral("Nome do identificador não informado"));
    // Company 0: the counters shared by every company.
    checkCompanyAccess(s, {empresa});
    return {Value::int32(fNovoID(s.database(), empresa, campo))};
}

// The client's statements, reads only (StatementRights.h): they run as the
// role that only reads.
Args fRetornaDataSet(Session& s, const Args& args)
{
    const auto checked = checkClientSql(s, argText(args, 0), StatementAccess::Read);
    return {Value::packet(pgBatchAnswerPacket(s, *checked, DbRole::Reader))};
}

// The same with the statement's :name parameters bound to the values sent.
Args fRetornaDataSetParams(Session& s, const Args& args)
{
    const Params params = args.size() > 1 && !args[1].isNull() ? args[1].toParams() : Params();
    return {Value::packet(clientReadPacket(s, argText(args, 0), params))};
}

// The address of a postal code; the code is read as its digits, and anything
// but eight digits finds nothing.
Args fRetornaCEP(Session& s, const Args& args)
{
    QString digits;
    for (const QChar c : argText(args, 0)) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    const PgResult r = pgExec(s.connection(DbRole::Reader), QStringLiteral(
        "SELECT Tipo_Logradouro, Logradouro, Bairro, Cod_Municipio, Nome_Municipio, UF"
        " FROM CEP WHERE Cep = $1"), {digits.size() == 8 ? QVariant(digits) : QVariant()});
    return {Value::packet(pgPacket(r))};
}

Args fRetornaCampo(Session& s, const Args& args)
{
    return {Value::text(firstRowValue(s, argText(args, 0), argText(args, 1)))};
}

// Points the provider of a module id at a statement for this session (a
// client's statement: checked as a read).
Args fSetSQLDataSet(Session& s, const Args& args)
{
    const auto [className, provider] = s.registry().findModule(int(argInt(args, 1)));
    if (!provider)
        return {Value::boolean(false)};
    setProviderStatement(s, className, provider->name, argText(args, 0), StatementOrigin::Client);
    return {Value::boolean(true)};
}

// The catalogue's name of a column of a table (names compare without regard
// to case); empty when the table has none.
QString catalogColumn(Session& s, const QString& table, const QString& column)
{
    const PgResult r = pgExec(s.connection(), QStringLiteral(
        "SELECT attname FROM pg_attribute WHERE attrelid = to_regclass($1) AND attnum > 0 AND NOT attisdropped"
        " AND lower(attname) = lower($2)"), {table, column});
    return r.rowCount() > 0 ? r.text(0, 0) : QString();
}

// fExisteCadastro(sClasse, sProvedor, sCampo, sValor, sRetorno): the record
// forms' duplicate check. Column sRetorno (the provider's first key field
// when empty) of the first row of the provider's update table whose column
// sCampo equals the typed value, compared as the unique indexes compare
// (vemo_chave_texto: without regard to case, accents and trailing blanks);
// empty when there is none. Only the columns the provider lists in its
// uniqueFields are compared, and the value is always bound.
Args fExisteCadastro(Session& s, const Args& args)
{
    const QString className = argText(args, 0);
    const QString providerName = argText(args, 1);
    const ProviderDef* def = s.registry().findProvider(className, providerName);
    if (!def || def->updateTable.isEmpty())
        throw DatabaseError(fMsgProvedorNaoExportado(providerName));
    QString campo;
    for (const QString& f : def->uniqueFields) {
        if (f.compare(argText(args, 2), Qt::CaseInsensitive) == 0)
            campo = catalogColumn(s, def->updateTable, f);
    }
    if (campo.isEmpty())
        throw DatabaseError(QStringLiteral("O provedor %1 não verifica duplicidade do campo %2")
                                .arg(providerName, argText(args, 2)));
    QString retorno = argText(args, 4);
    if (retorno.isEmpty() && !def->keyFields.isEmpty())
        retorno = def->keyFields.first();
    const QString coluna = catalogColumn(s, def->updateTable, retorno);
    if (coluna.isEmpty())
        throw DatabaseError(fMsgColunaDesconhecida(retorno));
    const PgResult r = pgExec(s.connection(),
                              QStringLiteral("SELECT %1 FROM %2 WHERE vemo_chave_texto(CAST(%3 AS text))"
                                             " = vemo_chave_texto($1) ORDER BY %1 LIMIT 1")
                                  .arg(quoteIdentifier(coluna), def->updateTable, quoteIdentifier(campo)),
                              {argText(args, 3)});
    if (r.rowCount() == 0 || r.isNull(0, 0))
        return {Value::text(QString())};
    return {Value::text(pgDisplayText(r, 0, 0))};
}

// The client's statements that write: each is checked against the user's
// rights (StatementRights.h; never a rule table), and they may write only the
// tables the client writes (Grants.h).
Args fExecSQL(Session& s, const Args& args)
{
    pgExecBatch(s, *checkClientSql(s, argText(args, 0), StatementAccess::Write), DbRole::Client);
    return {Value::boolean(true)};
}

// The last code of a column: the callers' queries put it in their first row
// (ORDER BY ... DESC LIMIT 1, MAX(...)).
Args fRetornaUltCod(Session& s, const Args& args)
{
    return {Value::text(firstRowValue(s, argText(args, 0), argText(args, 1)))};
}

// The file store's files belong to the records of their folder's modules
// (folderRights, Grants.h): reading one takes the view right, writing one the
// insert or the edit right, deleting one the delete right of one of them. A
// path the store refuses is refused as such first; a folder of no module is
// refused.
enum class FileAccess { Read, Write, Delete };

// The number of the folder's level that carries one ("ID_Func12" -> 12).
qint64 folderNumber(const QString& folder, int level)
{
    QString f = folder;
    f.replace(u'/', u'\\');
    const QString part = f.split(u'\\', Qt::SkipEmptyParts).value(level);
    qsizetype i = part.size();
    while (i > 0 && part[i - 1].isDigit())
        --i;
    return part.mid(i).toLongLong();
}

QString fMsgArquivoSemRegistro(const QString& folder, const QString& fileName, const QString& registro)
{
    return QStringLiteral("O arquivo %1\\%2 não corresponde a %3. Atualize a lista, confira o registro e tente"
                          " novamente.")
        .arg(folder, fileName, registro);
}

// A file of a folder whose files belong to records (FolderRights::owner):
// its name must name such a record, one the user reaches; when an attendance
// is involved, its provider company must be one the user logs in to.
void checkFileOwner(Session& s, const FolderRights& line, const QString& folder, const QString& fileName)
{
    if (line.owner == FolderRights::Owner::None)
        return;
    const qint64 dono = folderNumber(folder, 1);
    PgResult r;
    if (line.owner == FolderRights::Owner::DoctosAnexo) {
        if (!fNomeDeCopiaMapa(fileName))
            return;
        const NomeCopiaMapa n = fLeNomeCopiaMapa(fileName);
        const QString registro = QStringLiteral("uma cópia não excluída de um documento de um mapeamento de riscos"
                                                " deste cliente (nome esperado: MR_<nº do mapeamento>_<nº do"
                                                " documento>.pdf ou .jpg)");
        if (!n.bValido)
            raiseUserMessage(fMsgArquivoSemRegistro(folder, fileName, registro));
        r = pgExec(s.database(),
                   QStringLiteral("SELECT M.ID_Empresa FROM Doctos_Anexo D"
                                  " JOIN Cli_MapRiscos M ON M.ID_MapRisco = D.ID_Registro AND M.ID_Cliente = D.ID_Cliente"
                                  " WHERE D.ID_DoctoAnexo = $1 AND D.ID_Registro = $2 AND D.ID_Cliente = $3"
                                  " AND D.Tipo_Docto BETWEEN 2 AND 5 AND D.Status < 2"),
                   {n.iDocto, n.iMapa, dono});
        if (r.rowCount() == 0)
            raiseUserMessage(fMsgArquivoSemRegistro(folder, fileName, registro));
    } else if (line.owner == FolderRights::Owner::ProntAnexo) {
        static const QRegularExpression nome(QStringLiteral("^([0-9]{1,9})\\.(pdf|jpg)$"));
        const QRegularExpressionMatch m = nome.match(fileName);
        const QString registro = QStringLiteral("um documento não excluído do prontuário digitalizado deste"
                                                " funcionário (nome esperado: <nº do documento>.pdf ou .jpg)");
        if (!m.hasMatch())
            raiseUserMessage(fMsgArquivoSemRegistro(folder, fileName, registro));
        r = pgExec(s.database(),
                   QStringLiteral("SELECT A.ID_Empresa FROM Pront_Anexo P"
                                  " LEFT JOIN Atendimentos A ON A.ID_Atendimento = P.ID_Atendimento"
                                  " WHERE P.ID_ProntAnexo = $1 AND P.ID_Funcionario = $2 AND P.Status < 2"),
                   {m.captured(1).toLongLong(), dono});
        if (r.rowCount() == 0)
            raiseUserMessage(fMsgArquivoSemRegistro(folder, fileName, registro));
    } else {
        static const QRegularExpression nome(
            QStringLiteral("^([0-9]{1,9})_([0-9]{1,9})_Pag([1-9]|10)\\.(pdf|jpg)$"));
        const QRegularExpressionMatch m = nome.match(fileName);
        const QString registro = QStringLiteral("um exame de um atendimento desta empresa (nome esperado: <nº do"
                                                " atendimento>_<nº do exame>_Pag<1 a 10>.pdf ou .jpg)");
        if (!m.hasMatch())
            raiseUserMessage(fMsgArquivoSemRegistro(folder, fileName, registro));
        r = pgExec(s.database(),
                   QStringLiteral("SELECT A.ID_Empresa FROM Atend_Exames AE"
                                  " JOIN Atendimentos A ON A.ID_Atendimento = AE.ID_Atendimento"
                                  " WHERE AE.ID_Atendimento = $1 AND AE.ID_Exame = $2 AND A.ID_Cliente = $3"),
                   {m.captured(1).toLongLong(), m.captured(2).toLongLong(), dono});
        if (r.rowCount() == 0)
            raiseUserMessage(fMsgArquivoSemRegistro(folder, fileName, registro));
    }
    if (!r.isNull(0, 0))
        checkCompanyAccess(s, {r.value(0, 0).toLongLong()});
}

// The bytes of a page written into a folder of records' files: a PDF or a
// JPEG, as the name's extension says.
void checkFileContent(const FolderRights& line, const QString& folder, const QString& fileName,
                      const QByteArray& bytes)
{
    if (line.owner == FolderRights::Owner::None
        || (line.owner == FolderRights::Owner::DoctosAnexo && !fNomeDeCopiaMapa(fileName)))
        return;
    const bool pdf = fileName.endsWith(QLatin1String(".pdf"));
    const bool ok = pdf ? bytes.startsWith("%PDF-") : bytes.startsWith("\xFF\xD8\xFF");
    if (!ok)
        raiseUserMessage(QStringLiteral("O arquivo %1\\%2 não foi gravado: seu conteúdo não é de um arquivo %3."
                                        " Envie um documento PDF (.pdf) ou uma imagem JPEG (.jpg) com a extensão"
                                        " correta.")
                             .arg(folder, fileName, pdf ? QStringLiteral("PDF") : QStringLiteral("JPEG")));
}

const FolderRights& checkFileRights(Session& s, const QString& folder, const QString& fileName, FileAccess access)
{
    s.fileStore().resolve(folder, fileName);
    const FolderRights* line = folderRightsOf(folder);
    if (!line)
        throw DatabaseError(QStringLiteral("Pasta não permitida no repositório de arquivos: %1").arg(folder));
    bool allowed = false;
    int operation = opConsultar; // the one a refusal names
    switch (access) {
    case FileAccess::Read:
        allowed = line->readByEveryUser || fPermissaoModulos(s, line->modules, opConsultar);
        break;
    case FileAccess::Write:
        allowed = fPermissaoModulos(s, line->modules, opIncluir) || fPermissaoModulos(s, line->modules, opAlterar);
        operation = opAlterar;
        break;
    case FileAccess::Delete:
        allowed = fPermissaoModulos(s, line->modules, opExcluir);
        operation = opExcluir;
        break;
    }
    if (!allowed)
        raiseUserMessage(fMsgRecusaModulos(s, line->modules, operation));
    checkFileOwner(s, *line, folder, fileName);
    return *line;
}

Args fUpLoadFileServer(Session& s, const Args& args)
{
    const FolderRights& line = checkFileRights(s, argText(args, 0), argText(args, 1), FileAccess::Write);
    const QByteArray bytes = args.size() > 2 && !args[2].isNull() ? args[2].toBytes() : QByteArray();
    // A folder with a limit of its own (the digitised record's pages).
    if (line.maxBytes > 0 && bytes.size() > line.maxBytes)
        raiseUserMessage(QStringLiteral("O arquivo %1\\%2 excede o tamanho máximo permitido nesta pasta (%3 MB). "
                                        "Reduza o arquivo (digitalize com resolução menor) e envie novamente.")
                             .arg(argText(args, 0), argText(args, 1))
                             .arg(line.maxBytes / (1024 * 1024)));
    checkFileContent(line, argText(args, 0), argText(args, 1), bytes);
    return {Value::int64(s.fileStore().upload(argText(args, 0), argText(args, 1), bytes))};
}

Args fDelFileServer(Session& s, const Args& args)
{
    checkFileRights(s, argText(args, 0), argText(args, 1), FileAccess::Delete);
    return {Value::boolean(s.fileStore().remove(argText(args, 0), argText(args, 1)))};
}

// Out parameter FileSize, then the file's bytes.
Args fDownLoadFileServer(Session& s, const Args& args)
{
    checkFileRights(s, argText(args, 0), argText(args, 1), FileAccess::Read);
    const QByteArray bytes = s.fileStore().download(argText(args, 0), argText(args, 1));
    return {Value::int64(bytes.size()), Value::bytes(bytes)};
}

} // namespace

int fNovoID(QSqlDatabase& db, int iEmpresa, const QString& sCampo)
{
    return fNovosIDs(db, iEmpresa, sCampo, 1);
}

int fNovosIDs(QSqlDatabase& db, int iEmpresa, const QString& sCampo, int iQtde)
{
    iQtde = qMax(1, iQtde);
    // Numbers a counter skips: the price tables 1 to 3 are the
    // installation's (1 the base table, 2 and 3 reserved): a user's table
    // starts at 4.
    struct Reservados {
        const char* campo;
        int primeiro;
        int ultimo;
    };
    static const Reservados reservados[] = {{"ID_TabPreco", 1, 3}};
    int primeiro = 0;
    int ultimo = -1;
    for (const Reservados& r : reservados) {
        if (sCampo.compare(QLatin1String(r.campo), Qt::CaseInsensitive) == 0) {
            primeiro = r.primeiro;
            ultimo = r.ultimo;
        }
    }
    // A block is consecutive: it starts after the reserved numbers when it
    // would take any of them.
    const PgResult r = pgExec(db, QStringLiteral(
        "INSERT INTO Nro_Seq (ID_Empresa, Campo, ID_Campo)"
        " VALUES ($1, $2, CASE WHEN 1 <= CAST($4 AS integer) AND CAST($5 AS integer) >= CAST($3 AS integer)"
        " THEN CAST($4 AS integer) + CAST($5 AS integer) ELSE CAST($5 AS integer) END)"
        " ON CONFLICT (ID_Empresa, Campo) DO UPDATE SET ID_Campo ="
        " CASE WHEN Nro_Seq.ID_Campo + 1 <= CAST($4 AS integer) AND Nro_Seq.ID_Campo + CAST($5 AS integer)"
        " >= CAST($3 AS integer) THEN CAST($4 AS integer) + CAST($5 AS integer)"
        " ELSE Nro_Seq.ID_Campo + CAST($5 AS integer) END"
        " RETURNING ID_Campo"), {iEmpresa, sCampo, primeiro, ultimo, iQtde});
    return r.value(0, 0).toInt() - iQtde + 1;
}

void registerServerMethods(Registry& registry)
{
    DataModuleDef def;
    def.className = QStringLiteral("TServerMethods");
    def.methods = {
        {QStringLiteral("EchoString"), echoString},
        {QStringLiteral("fDtaDB"), fDtaDB},
        {QStringLiteral("fRetornaID"), fRetornaID},
        {QStringLiteral("fRetornaDataSet"), fRetornaDataSet},
        {QStringLiteral("fRetornaDataSetParams"), fRetornaDataSetParams},
        {QStringLiteral("fRetornaCEP"), fRetornaCEP},
        {QStringLiteral("fRetornaCampo"), fRetornaCampo},
        {QStringLiteral("fSetSQLDataSet"), fSetSQLDataSet},
        {QStringLiteral("fExecSQL"), fExecSQL},
        {QStringLiteral("fExisteCadastro"), fExisteCadastro},
        {QStringLiteral("fRetornaUltCod"), fRetornaUltCod},
        {QStringLiteral("fUpLoadFileServer"), fUpLoadFileServer},
        {QStringLiteral("fDelFileServer"), fDelFileServer},
        {QStringLiteral("fDownLoadFileServer"), fDownLoadFileServer},
    };
    registry.addClass(def);
    // The login window checks an account's expiry against the server's clock.
    registry.allowBeforeLogin(def.className, QStringLiteral("fDtaDB"));
}

} // namespace vemo::server
