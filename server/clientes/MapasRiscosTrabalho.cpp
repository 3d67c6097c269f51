/*
 * Serves the working tables of a risk map (addenda, environments, positions, risks with their
 * lists, evaluation points, exams) and guards what a save may do to them. Registration builds each
 * provider from one SELECT pattern and hangs a row hook on the tables that have rules. Most hooks
 * take the same path: lock the stored map row, judge the programme's state, check the command that
 * came as owner data against stored values, then do the side work. That work runs in the apply's
 * own transaction, except for photo files, which are removed after the commit. A refusal is raised
 * as a user message, which ends the hook. The S-1060 link is a remote method beside the providers
 * and takes the same map lock.
 */
#include "MapasRiscosTrabalho.h"

#include "CicloMapas.h"

#include "core/rules/UAdendosMapa.h"
#include "core/rules/UEventosESocial.h"
#include "server/core/DbErrors.h"
#include "server/core/FileStore.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/Direitos.h"

#include <QRegularExpression>

namespace vemo::server {

namespace {

// Every provider and method here registers under the module that also holds the map's header, so a
// save can apply header and working rows together.
const QString kClientesTrabalho = QStringLiteral("TDMClientes");
// The module whose rights are asked, both by the providers and by the explicit checks in
// regrasAdendos and fVinculaS1060.
constexpr int kModuloMapasTrabalho = 301;

// The five columns that identify a risk. The lists under a risk use them as the parent filter and
// add one column of their own for their key, so Cli_MREPI is keyed by these five plus ID_EPI. The
// order also shapes the default ORDER BY in trabalho.
const QStringList kChaveRisco = {QStringLiteral("ID_MapRisco"), QStringLiteral("ID_Lotacao"),
                                 QStringLiteral("ID_Cargo"), QStringLiteral("ID_Agente"),
                                 QStringLiteral("ID_Levantamento")};

// "T.A = :A AND T.B = :B ..." for the parent's keys.
QString filtro(const QString& alias, const QStringList& chaves)
{
    // The parameter takes the column's own name, so the parent's key fields bind by name: alias T
    // with ID_MapRisco and ID_Lotacao gives "T.ID_MapRisco = :ID_MapRisco AND T.ID_Lotacao =
    // :ID_Lotacao".
    QStringList partes;
    for (const QString& c : chaves)
        partes << QStringLiteral("%1.%2 = :%2").arg(alias, c);
    // An empty list would leave the WHERE of trabalho without a condition; each caller passes at
    // least ID_MapRisco.
    return partes.join(QStringLiteral(" AND "));
}

// A working table's provider: its rows of one parent (chavesPai), with the
// joined columns (colunas, joins) read only.
ProviderDef trabalho(const QString& tabela, const QStringList& chave, const QStringList& chavesPai,
                     const QString& colunas = {}, const QString& joins = {}, const QStringList& somenteLeitura = {},
                     const QString& ordem = {})
{
    // The five texts go in through one arg call, so a percent mark inside one of them is not
    // replaced again. The table's alias is T, and colunas, joins and ordem must be written for it.
    // Without an ordem the rows come in key order: Cli_MRCargosAd ends in "ORDER BY T.ID_MapRisco,
    // T.ID_Lotacao, T.ID_Cargo".
    const QString sql = QStringLiteral("SELECT T.*%1 FROM %2 T%3 WHERE %4 ORDER BY %5")
                            .arg(colunas.isEmpty() ? QString() : QStringLiteral(", ") + colunas, tabela,
                                 joins.isEmpty() ? QString() : u' ' + joins, filtro(QStringLiteral("T"), chavesPai),
                                 ordem.isEmpty() ? QStringLiteral("T.") + chave.join(QStringLiteral(", T.")) : ordem);
    // The provider's name is derived from the table's, so Cli_MRCargos is served as
    // DspCli_MRCargos; renaming a table here renames what clients ask for.
    ProviderDef p = detailProvider(QStringLiteral("Dsp") + tabela, tabela, sql, chave, kModuloMapasTrabalho);
    // A joined or computed column does not exist in the table itself, so every alias added through
    // colunas has to be listed here or a save would try to write it.
    p.readOnlyFields = somenteLeitura;
    return p;
}

// Returns the key with one more column. The list comes by value, so the caller's stays as it was
// and can be extended again for another child table.
QStringList mais(QStringList chave, const char* coluna)
{
    chave << QString::fromLatin1(coluna);
    return chave;
}

// A catalogue list under a risk: the item's description read with it.
ProviderDef listaRisco(const char* tabela, const char* item, const char* catalogo, const char* dsc, int tamanho,
                       const QString& extras = {})
{
    // The item's column has the same name in the list and in its catalogue, which is why one name
    // serves the key, the join and the ordering.
    const QString i = QString::fromLatin1(item);
    const QString d = QString::fromLatin1(dsc);
    // EPI and EPC are described by Descricao_Abrev, the other catalogues by Descricao. For EPI the
    // columns become "CAST(K.Descricao_Abrev AS varchar(100)) AS Dsc_EPI" followed by extras,
    // which must bring its own leading comma. Any extras marks Nro_CA as read only, so another
    // extra column would need that list changed too. The LEFT JOIN keeps a row whose catalogue
    // item is gone, with a null description, and the item's id settles the order of equal
    // descriptions.
    return trabalho(QString::fromLatin1(tabela), mais(kChaveRisco, item), kChaveRisco,
                    QStringLiteral("CAST(K.Descricao%1 AS varchar(%2)) AS %3%4")
                        .arg(QString::fromLatin1(catalogo) == QStringLiteral("EPI")
                                     || QString::fromLatin1(catalogo) == QStringLiteral("EPC")
                                 ? QStringLiteral("_Abrev")
                                 : QString())
                        .arg(tamanho)
                        .arg(d, extras),
                    QStringLiteral("LEFT JOIN %1 K ON K.%2 = T.%2").arg(QString::fromLatin1(catalogo), i),
                    extras.isEmpty() ? QStringList{d} : QStringList{d, QStringLiteral("Nro_CA")},
                    QStringLiteral("K.Descricao%1, T.%2")
                        .arg(QString::fromLatin1(catalogo) == QStringLiteral("EPI")
                                     || QString::fromLatin1(catalogo) == QStringLiteral("EPC")
                                 ? QStringLiteral("_Abrev")
                                 : QString(),
                             i));
}

// Reads a field as it identifies the row: the new value of an inserted row, the old value of a
// changed or deleted one. An edit that alters a key is therefore still looked up by the key it was
// read with.
QVariant novoOuVelho(const Delta& delta, const DeltaRow& row, const char* campo)
{
    // A field that the delta does not carry gives an invalid value, which the callers turn into
    // their own default.
    const int i = delta.fieldIndex(QString::fromLatin1(campo));
    if (i < 0)
        return {};
    return row.state == RowState::Inserted ? row.newValues.value(i) : row.oldValues.value(i);
}

// Puts padrao in place of a null or missing value, so a state column that was left empty can be
// compared as 0.
int inteiroDe(const QVariant& v, int padrao)
{
    return v.isValid() && !v.isNull() ? v.toInt() : padrao;
}

// The addenda: a new one checked with its map locked; none deleted; a consult
// only one not changed.
void regrasAdendos(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    // Deletes are refused first, changes are judged against the stored addendum, and includes
    // against the map and its latest addendum.
    QSqlDatabase& db = s.database(DbRole::Client);
    const qint64 mapa = novoOuVelho(delta, row, "ID_MapRisco").toLongLong();
    // Refused whatever the addendum's state, before anything is read.
    if (row.state == RowState::Deleted)
        raiseUserMessage(QStringLiteral("Não é possível efetuar esta operação. Para mais informações, consulte o "
                                        "Supervisor Vemo® ou o Suporte Técnico."));
    // The states are read again under a row lock instead of being taken from the delta's old
    // values, so two workstations changing one addendum are judged one after the other.
    if (row.state == RowState::Modified) {
        const PgResult r = pgExec(db,
                                  QStringLiteral("SELECT Status, Status_PPRA, Status_PCMSO FROM Cli_MRAdendos"
                                                 " WHERE ID_MapRisco = $1 AND ID_Adendo = $2 FOR UPDATE"),
                                  {mapa, novoOuVelho(delta, row, "ID_Adendo")});
        if (r.rowCount() == 0)
            return; // the resolver reports the row that is gone
        if (inteiroDe(r.value(0, 0), 0) == 2)
            raiseUserMessage(QStringLiteral("Não é possível efetuar esta operação. Somente consulta."));
        const LinhaDelta l(delta, row);
        // The three values follow the order of the SELECT: Status, Status_PPRA, Status_PCMSO.
        EstadosAdendo gravado{inteiroDe(r.value(0, 0), 0), inteiroDe(r.value(0, 1), 0), inteiroDe(r.value(0, 2), 0)};
        // Starting from the stored states, just the fields this row changes are replaced. With 0,
        // 1, 0 stored and Status_PPRA changed to 2, the step judged is from (0, 1, 0) to (0, 2,
        // 0), even if the client's copy of the other two is stale.
        EstadosAdendo novo = gravado;
        if (l.alterado("Status"))
            novo.iStatus = l.inteiro("Status");
        if (l.alterado("Status_PPRA"))
            novo.iPPRA = l.inteiro("Status_PPRA");
        if (l.alterado("Status_PCMSO"))
            novo.iPCMSO = l.inteiro("Status_PCMSO");
        // The rule for moving between states lives in fPassoAdendo, which answers with a refusal
        // text or with the number of a resource the step requires.
        const PassoAdendo passo = fPassoAdendo(gravado, novo);
        if (!passo.sRecusa.isEmpty())
            raiseUserMessage(passo.sRecusa);
        // A step that names a resource asks for the user's access to it, within menu group 2; a
        // step with 0 goes on without this extra check.
        if (passo.iRecurso > 0)
            checkResourceRights(s, 2, kModuloMapasTrabalho, passo.iRecurso, opAcesso);
        return;
    }
    if (row.state != RowState::Inserted)
        return;
    // The map's row locked: two workstations including an addendum of one map
    // follow each other, the second seeing the first's addendum.
    const PgResult m = pgExec(db,
                              QStringLiteral("SELECT CMR.Status, CMR.ID_Local, CMR.ID_Cliente,"
                                             " CASE WHEN CMR.ID_Local > 0 THEN (SELECT CLS.ID_MapRisco FROM Cli_LotaSub CLS"
                                             " WHERE CLS.ID_Lotacao = CMR.ID_Local)"
                                             " ELSE (SELECT CA.ID_MapRisco FROM Cli_AD CA WHERE CA.ID_Cliente = CMR.ID_Cliente)"
                                             " END FROM Cli_MapRiscos CMR WHERE CMR.ID_MapRisco = $1 FOR UPDATE OF CMR"),
                              {mapa});
    // The fourth column read above is the map in force for the establishment: a site (ID_Local
    // above 0) keeps it in Cli_LotaSub, the head office in the client's Cli_AD row. FOR UPDATE OF
    // CMR locks the map's row and not those two.
    if (m.rowCount() == 0)
        raiseUserMessage(QStringLiteral("O mapeamento de riscos ID (%1) não existe mais.").arg(mapa));
    // The map must have Status 1 and be the one in force. If the head office's Cli_AD row names
    // map 57, an addendum to 57 goes on and one to 58 is refused. An establishment with no map in
    // force reads as 0 and matches no real map.
    if (inteiroDe(m.value(0, 0), 0) != 1 || inteiroDe(m.value(0, 3), 0) != mapa)
        raiseUserMessage(QStringLiteral("Não é possível incluir um novo adendo: o mapeamento de riscos ID (%1) não é o "
                                        "mapeamento em vigência do estabelecimento.")
                             .arg(mapa));
    // Just the highest-numbered addendum is read: its number gives the next one and its states
    // decide whether another may begin.
    const PgResult u = pgExec(db,
                              QStringLiteral("SELECT ID_Adendo, Status, Status_PPRA, Status_PCMSO FROM Cli_MRAdendos"
                                             " WHERE ID_MapRisco = $1 ORDER BY ID_Adendo DESC LIMIT 1"),
                              {mapa});
    // A map without addenda starts at 1.
    int proximo = 1;
    if (u.rowCount() > 0) {
        proximo = u.value(0, 0).toInt() + 1;
        // The programmes are tested before the addendum's own Status so that the message names
        // what is in progress. An addendum with both programmes finished but Status still 0, or
        // null, is stopped by the last test.
        if (inteiroDe(u.value(0, 2), 0) == 1)
            raiseUserMessage(QStringLiteral("Não é possível incluir um novo adendo. Existe um adendo do PPRA em "
                                            "andamento."));
        if (inteiroDe(u.value(0, 3), 0) == 1)
            raiseUserMessage(QStringLiteral("Não é possível incluir um novo adendo. Existe um adendo do PCMSO em "
                                            "andamento."));
        if (inteiroDe(u.value(0, 1), 0) == 0)
            raiseUserMessage(QStringLiteral("Não é possível incluir um novo adendo. Existe um adendo em aberto."));
    }
    // The number comes from the client, worked out from what it had loaded. If another workstation
    // has included addendum 3 meanwhile, the next is 4 and a received 3 is refused, with the
    // advice to reopen the map. A missing number reads as 0, which cannot match because the count
    // starts at 1.
    const int id = inteiroDe(novoOuVelho(delta, row, "ID_Adendo"), 0);
    if (id != proximo)
        raiseUserMessage(QStringLiteral("O adendo deste mapeamento de riscos deve ser o de número %1 (recebido %2). "
                                        "Feche o mapeamento, abra-o novamente e repita a inclusão.")
                             .arg(proximo)
                             .arg(id));
    // A state sent as null, or not sent, counts as 0 and passes.
    for (const char* campo : {"Status", "Status_PPRA", "Status_PCMSO"}) {
        if (inteiroDe(novoOuVelho(delta, row, campo), 0) != 0)
            raiseUserMessage(QStringLiteral("Um novo adendo começa em aberto, com os programas não iniciados."));
    }
}

// --- The structure's deletes and the risk's include (the editor's commands) ---

// A working row's map as stored, locked: it must exist, and every command
// is checked against it (never against what the client says of it).
MapaGravado mapaDaLinhaTrancado(Session& s, const Delta& delta, const DeltaRow& row)
{
    // Follows novoOuVelho: for a changed row this is the map it was read with.
    const QVariant v = novoOuVelho(delta, row, "ID_MapRisco");
    const MapaGravado m = v.isNull() || !v.isValid() ? MapaGravado{} : fMapaTrancado(s.database(DbRole::Client), v.toLongLong());
    if (!m.existe)
        raiseUserMessage(QStringLiteral("O mapeamento de riscos ID (%1) não existe mais. Feche o mapeamento e abra-o "
                                        "novamente.")
                             .arg(v.toString()));
    // The row lock lasts until the transaction ends, so the programme states in this value cannot
    // be changed by another session between the caller's checks and the commit.
    return m;
}

// Reads a key field, with -1 for a missing one. The commands carry digits without a sign, so -1
// cannot equal a number captured from a command and a row without its key fails the comparison.
qint64 inteiroDaLinha(const Delta& delta, const DeltaRow& row, const char* campo)
{
    const QVariant v = novoOuVelho(delta, row, campo);
    return v.isValid() && !v.isNull() ? v.toLongLong() : -1;
}

// A finished programme's structure stays: an environment, a position or a
// risk is included or deleted only while the programme of the row's survey
// is not finished as stored (the map's row locked by the caller, the
// addendum's here): an addendum's row its addendum's PPRA, the LTCAT's own
// risk (Orig_Registro 2) the map's LTCAT, any other row the map's PPRA.
// Editing a row is left to the editors' rules.
void exigeEstruturaAberta(Session& s, const MapaGravado& m, const Delta& delta, const DeltaRow& row, bool risco)
{
    if (row.state != RowState::Inserted && row.state != RowState::Deleted)
        return;
    const qint64 mapa = inteiroDaLinha(delta, row, "ID_MapRisco");
    // 0 is the map's own survey; a number above 0 is the addendum that the row was recorded under.
    const int levantamento = inteiroDe(novoOuVelho(delta, row, "ID_Levantamento"), 0);
    QString programa;
    int estado = 0;
    if (levantamento > 0) {
        // FOR SHARE lets several saves read the addendum at once but holds back regrasAdendos,
        // which takes the row FOR UPDATE, so the PPRA cannot be finished while this save is under
        // way.
        const PgResult a = pgExec(s.database(DbRole::Client),
                                  QStringLiteral("SELECT Status_PPRA FROM Cli_MRAdendos WHERE ID_MapRisco = $1"
                                                 " AND ID_Adendo = $2 FOR SHARE"),
                                  {mapa, levantamento});
        // A row that points to an absent addendum is refused instead of being judged by the map's
        // state.
        if (a.rowCount() == 0)
            raiseUserMessage(QStringLiteral("O adendo %1 do mapeamento de riscos ID (%2) não existe. Feche o mapeamento "
                                            "e abra-o novamente.")
                                 .arg(levantamento)
                                 .arg(mapa));
        estado = inteiroDe(a.value(0, 0), 0);
        programa = QStringLiteral("o PPRA do adendo %1").arg(levantamento);
    } else if (risco && inteiroDe(novoOuVelho(delta, row, "Orig_Registro"), 0) == 2) {
        // Reached just for risks: the callers for environments and positions pass risco as false,
        // and their rows fall to the PPRA below.
        estado = m.ltcat;
        programa = QStringLiteral("o LTCAT");
    } else {
        estado = m.ppra;
        programa = QStringLiteral("o PPRA");
    }
    // programa names the survey that blocks the change. A risk with ID_Levantamento 3 is stopped
    // by "o PPRA do adendo 3" even while the map's own PPRA is open.
    if (estado == 2)
        raiseUserMessage(QStringLiteral("Não é possível efetuar esta operação. Somente consulta: %1 do mapeamento de "
                                        "riscos ID (%2) está finalizado. Feche o mapeamento e abra-o novamente.")
                             .arg(programa)
                             .arg(mapa));
}

// A finished addendum's records stay: an environment (cargo < 0) or a
// position is not deleted while it, or a position, risk or exam under it,
// belongs to a survey of an addendum whose PPRA is finished (the rows it
// created or took up), whatever survey the deleted row itself is of.
void exigeSemAdendoFinalizado(Session& s, qint64 mapa, qint64 lotacao, qint64 cargo)
{
    // A negative cargo stands for the whole environment; regrasAmbientes passes -1 and
    // regrasCargos the position's id.
    const bool ambiente = cargo < 0;
    // The third placeholder exists only for a position, and the value list below grows under the
    // same condition. The two must change together, or the number of bound values would not match
    // the statement.
    const QString doCargo = ambiente ? QString() : QStringLiteral(" AND X.ID_Cargo = $3");
    QStringList partes;
    // An environment is looked for in all four tables. For a position the environments' table is
    // left out, since its rows belong to no single position, and three tests remain.
    for (const char* tabela : {"Cli_MRLotacoes", "Cli_MRCargos", "Cli_MRRiscos", "Cli_MRExames"}) {
        const QString t = QString::fromLatin1(tabela);
        if (!ambiente && t == QStringLiteral("Cli_MRLotacoes"))
            continue;
        // Two links count: ID_Levantamento for a row the addendum created and ID_AdendoSeq for one
        // it took up. A is the addendum of the outer query, so each test runs for the addendum
        // being examined.
        partes << QStringLiteral("EXISTS (SELECT 1 FROM %1 X WHERE X.ID_MapRisco = $1 AND X.ID_Lotacao = $2%2"
                                 " AND (X.ID_Levantamento = A.ID_Adendo OR X.ID_AdendoSeq = A.ID_Adendo))")
                      .arg(t, t == QStringLiteral("Cli_MRLotacoes") ? QString() : doCargo);
    }
    QList<QVariant> valores{mapa, lotacao};
    if (!ambiente)
        valores << cargo;
    // An addendum holds its records when its PPRA is finished or when its Status is 1. The
    // lowest-numbered one found is enough to refuse, and its number goes into the message.
    const PgResult a = pgExec(s.database(DbRole::Client),
                              QStringLiteral("SELECT A.ID_Adendo FROM Cli_MRAdendos A WHERE A.ID_MapRisco = $1"
                                             " AND (A.Status_PPRA = 2 OR A.Status = 1) AND (")
                                  + partes.join(QStringLiteral(" OR "))
                                  + QStringLiteral(") ORDER BY A.ID_Adendo LIMIT 1"),
                              valores);
    if (a.rowCount() == 0)
        return;
    raiseUserMessage(QStringLiteral("Não é possível excluir %1: o Adendo %2, já finalizado, registrou dados nele "
                                    "(cargos, riscos ou exames), que seriam perdidos. O registro foi mantido.")
                         .arg(ambiente ? QStringLiteral("este ambiente de trabalho") : QStringLiteral("esta função"),
                              QStringLiteral("0%1").arg(a.value(0, 0).toInt())));
}

// The folder of a map's photos in the file store.
QString pastaFotos(qint64 cliente, qint64 mapa)
{
    // Client 12 and map 345 give "Documentos\ID_CLI12\PPRA\ID_MR345". Callers pass the client and
    // map taken from the stored rows, so the text of a command does not choose the folder.
    return QStringLiteral("Documentos\\ID_CLI%1\\PPRA\\ID_MR%2").arg(cliente).arg(mapa);
}

// Removes the named photos of the map once the call commits (a missing one
// is no error); never anything else of the folder.
void removeFotosAposCommit(Session& s, qint64 cliente, qint64 mapa, const QStringList& prefixos)
{
    const QString pasta = pastaFotos(cliente, mapa);
    QStringList arquivos;
    for (const QString& prefixo : prefixos) {
        // Each prefix stands for four possible photos: LT7 gives LT7_01.jpg to LT7_04.jpg.
        for (int n = 1; n <= 4; ++n)
            arquivos << QStringLiteral("%1_0%2.jpg").arg(prefixo).arg(n);
    }
    // The callback runs later, so it keeps the session as a pointer and its own copies of the
    // folder and the names. The session has to outlive the commit.
    Session* sessao = &s;
    // A removed file cannot be brought back by a rollback. Waiting for the commit keeps the photos
    // when a later row of the same save is refused.
    s.afterCommit([sessao, pasta, arquivos] {
        FileStore& store = sessao->fileStore();
        for (const QString& a : arquivos)
            store.remove(pasta, a);
    });
}

// A row must belong to the map's client: the environment or position chosen
// for a new row is one of the client's.
void exigeDoCliente(Session& s, const char* tabela, const char* chave, qint64 id, qint64 cliente)
{
    // Table and column names cannot be bound, so they are put into the text; callers pass
    // literals, and the id goes as a bound value.
    const PgResult r = pgExec(s.database(DbRole::Client),
                              QStringLiteral("SELECT ID_Cliente FROM %1 WHERE %2 = $1")
                                  .arg(QString::fromLatin1(tabela), QString::fromLatin1(chave)),
                              {id});
    // A record that does not exist, one without a client and one of another client get the same
    // refusal.
    if (r.rowCount() == 0 || r.isNull(0, 0) || r.value(0, 0).toLongLong() != cliente)
        raiseUserMessage(QStringLiteral("O registro %1 não pertence ao cliente do mapeamento de riscos.").arg(id));
}

[[noreturn]] void recusaComando(const QString& comando, const QString& motivo)
{
    // The command is quoted in the message up to 60 characters, so a long owner data text does not
    // flood it.
    raiseUserMessage(QStringLiteral("Comando recusado pelo mapeamento de riscos (%1): %2").arg(comando.left(60), motivo));
}

// An apply whose change takes no command: any text is refused.
void semComando(const QString& comando, const QString& motivo)
{
    // The callers trim the owner data first, so blanks alone count as no command.
    if (!comando.isEmpty())
        recusaComando(comando, motivo);
}

// The command of a change read whole by its form, or refused.
QRegularExpressionMatch leComando(const QString& comando, const QRegularExpression& forma, const QString& motivo)
{
    // The forms are anchored at both ends; text before or after the expected command makes the
    // match fail.
    QRegularExpressionMatch c = forma.match(comando);
    if (!c.hasMatch())
        recusaComando(comando, motivo);
    // Reached with a match in hand, since recusaComando does not return. Callers can use the
    // captured groups without testing again.
    return c;
}

// The environments: "E" + map + ";" + environment + ";Documentos\ID_CLI" +
// client + "\PPRA\ID_MR" + map + "\;" with the delete of that row. The
// command's map, environment and client must be the deleted row's and its
// map's as stored; an environment whose S-1060 state forbids it stays. The
// environment's positions, risks with their lists, exams and additional rows
// go by the tables' cascades, its control measures here, all in the apply's
// transaction; after the commit its photos and its positions' photos.
void regrasAmbientes(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row)
{
    const QString comando = ownerData.toString().trimmed();
    // The map is locked before any other check, so the state, the client and the ids compared
    // below all come from one stored picture.
    const MapaGravado m = mapaDaLinhaTrancado(s, delta, row);
    exigeEstruturaAberta(s, m, delta, row, false);
    QSqlDatabase& db = s.database(DbRole::Client);
    const qint64 mapa = inteiroDaLinha(delta, row, "ID_MapRisco");
    const qint64 lotacao = inteiroDaLinha(delta, row, "ID_Lotacao");
    // Includes and edits take no command. A new row must name an environment of the map's client;
    // an edit goes on without that lookup.
    if (row.state != RowState::Deleted) {
        semComando(comando, QStringLiteral("o comando acompanha somente a exclusão de um ambiente de trabalho."));
        if (row.state == RowState::Inserted)
            exigeDoCliente(s, "Cli_Lotacoes", "ID_Lotacao", lotacao, m.cliente);
        return;
    }
    // For map 345, environment 7 and client 12 the command is
    // "E345;7;Documentos\ID_CLI12\PPRA\ID_MR345\;", captured as 345, 7, 12 and 345. Each number
    // has at most nine digits, so it fits an integer.
    static const QRegularExpression forma(
        QStringLiteral("^E(\\d{1,9});(\\d{1,9});Documentos\\\\ID_CLI(\\d{1,9})\\\\PPRA\\\\ID_MR(\\d{1,9})\\\\;$"));
    const QRegularExpressionMatch c = leComando(
        comando, forma,
        QStringLiteral("a exclusão de um ambiente de trabalho deve informar o mapeamento, o "
                       "ambiente e a pasta das fotos do mapeamento."));
    // The map stands twice in the command, at its head and in the folder, and both must agree with
    // the deleted row; a command prepared for another row is refused.
    if (c.captured(1).toLongLong() != mapa || c.captured(4).toLongLong() != mapa || c.captured(2).toLongLong() != lotacao)
        recusaComando(comando, QStringLiteral("o comando não é o do ambiente de trabalho excluído."));
    // The client is compared with the map's stored one, since the working row has no part in
    // choosing it.
    if (c.captured(3).toLongLong() != m.cliente)
        raiseUserMessage(QStringLiteral("O mapeamento de riscos %1 não pertence a este cliente.").arg(mapa));
    const PgResult ev = pgExec(db,
                               QStringLiteral("SELECT ID_EvS1060, S1060, tpOperacaoS1060, StatusS1060 FROM Cli_Lotacoes"
                                              " WHERE ID_Lotacao = $1"),
                               {lotacao});
    // Without a row in Cli_Lotacoes there is no event to judge and the delete goes on.
    if (ev.rowCount() > 0) {
        // A null column becomes -1, so the rule can tell "not filled in" from a stored 0.
        const auto valor = [&](int col) { return ev.isNull(0, col) ? -1 : ev.value(0, col).toInt(); };
        // Both null and 0 mean that the environment has no event.
        const bool comEvento = !ev.isNull(0, 0) && ev.value(0, 0).toLongLong() != 0;
        if (fS1060ImpedeExclusao(comEvento, valor(1), valor(2), valor(3)))
            raiseUserMessage(QStringLiteral("Evento já transmitido ao eSocial. Você deve desativar o Ambiente de "
                                            "Trabalho no sistema para que seja possível efetuar a exclusão do mesmo no "
                                            "eSocial."));
    }
    // Asked before any side delete, with -1 for the environment as a whole.
    exigeSemAdendoFinalizado(s, mapa, lotacao, -1);
    // The photo names are collected while the positions' rows still exist; once the environment's
    // delete cascades, their ids could no longer be read.
    QStringList prefixos{QStringLiteral("LT%1").arg(lotacao)};
    const PgResult cargos = pgExec(db,
                                   QStringLiteral("SELECT ID_Cargo FROM Cli_MRCargos WHERE ID_MapRisco = $1"
                                                  " AND ID_Lotacao = $2"),
                                   {mapa, lotacao});
    // Environment 7 with positions 3 and 4 gives the prefixes LT7, LT7CG3 and LT7CG4, twelve file
    // names in all.
    for (int i = 0; i < cargos.rowCount(); ++i)
        prefixos << QStringLiteral("LT%1CG%2").arg(lotacao).arg(cargos.value(i, 0).toLongLong());
    pgExec(db, QStringLiteral("DELETE FROM Cli_MRMedControle WHERE ID_MapRisco = $1 AND ID_Lotacao = $2"),
           {mapa, lotacao});
    // Queued after the checks, so a refused delete leaves no removal waiting.
    removeFotosAposCommit(s, m.cliente, mapa, prefixos);
}

// The positions: "EID_MapRisco = " + map + " AND ID_Lotacao = " + environment
// + " AND ID_Cargo = " + position + ";Documentos\ID_CLI" + client +
// "\PPRA\ID_MR" + map + "\ST" + environment + "FC" + position + ";" with the
// delete of that row, read as those integers only. The position's risks with
// their lists, exams and control measures go in the apply's transaction;
// after the commit its photos ("LT<environment>CG<position>_0n.jpg").
void regrasCargos(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row)
{
    const QString comando = ownerData.toString().trimmed();
    const MapaGravado m = mapaDaLinhaTrancado(s, delta, row);
    // Judged as a structure row that is not a risk, so the LTCAT's state has no say here.
    exigeEstruturaAberta(s, m, delta, row, false);
    QSqlDatabase& db = s.database(DbRole::Client);
    const qint64 mapa = inteiroDaLinha(delta, row, "ID_MapRisco");
    const qint64 lotacao = inteiroDaLinha(delta, row, "ID_Lotacao");
    const qint64 cargo = inteiroDaLinha(delta, row, "ID_Cargo");
    // The same split as for environments, except that the new row's position is looked up in
    // Cli_Cargos.
    if (row.state != RowState::Deleted) {
        semComando(comando, QStringLiteral("o comando acompanha somente a exclusão de um cargo."));
        if (row.state == RowState::Inserted)
            exigeDoCliente(s, "Cli_Cargos", "ID_Cargo", cargo, m.cliente);
        return;
    }
    // Map 345, environment 7, position 3 and client 12 give "EID_MapRisco = 345 AND ID_Lotacao = 7
    // AND ID_Cargo = 3;Documentos\ID_CLI12\PPRA\ID_MR345\ST7FC3;". The first half reads like a
    // condition but is not run as SQL: just the seven captured numbers are used.
    static const QRegularExpression forma(
        QStringLiteral("^EID_MapRisco = (\\d{1,9}) AND ID_Lotacao = (\\d{1,9}) AND ID_Cargo = (\\d{1,9});"
                       "Documentos\\\\ID_CLI(\\d{1,9})\\\\PPRA\\\\ID_MR(\\d{1,9})\\\\ST(\\d{1,9})FC(\\d{1,9});$"));
    const QRegularExpressionMatch c = leComando(
        comando, forma,
        QStringLiteral("a exclusão de um cargo deve informar o mapeamento, o ambiente, o cargo e "
                       "a pasta das fotos do mapeamento."));
    // Map, environment and position each appear in the condition and again in the folder, so both
    // places are compared with the row.
    if (c.captured(1).toLongLong() != mapa || c.captured(5).toLongLong() != mapa
        || c.captured(2).toLongLong() != lotacao || c.captured(6).toLongLong() != lotacao
        || c.captured(3).toLongLong() != cargo || c.captured(7).toLongLong() != cargo)
        recusaComando(comando, QStringLiteral("o comando não é o do cargo excluído."));
    if (c.captured(4).toLongLong() != m.cliente)
        raiseUserMessage(QStringLiteral("O mapeamento de riscos %1 não pertence a este cliente.").arg(mapa));
    // Comes before the deletes below, because the risks and exams it looks for are among the rows
    // they remove.
    exigeSemAdendoFinalizado(s, mapa, lotacao, cargo);
    // The filter takes every survey of the position, the map's own and the addenda's alike, which
    // is why the check above has to pass first.
    for (const char* tabela : {"Cli_MRRiscos", "Cli_MRExames", "Cli_MRMedControle"})
        pgExec(db,
               QStringLiteral("DELETE FROM %1 WHERE ID_MapRisco = $1 AND ID_Lotacao = $2 AND ID_Cargo = $3")
                   .arg(QString::fromLatin1(tabela)),
               {mapa, lotacao, cargo});
    removeFotosAposCommit(s, m.cliente, mapa, {QStringLiteral("LT%1CG%2").arg(lotacao).arg(cargo)});
}

// The risks: a new row comes with "I" + the map's company + ";" + the map's
// commercial contract + ";" + the row's agent + ";" + the logged user + ";"
// (the agent's active exams then enter the contract's complementary exams
// that it does not list yet, at the company's sale value of the exam); a
// deleted row takes its control measures along.
void regrasRiscos(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row)
{
    const QString comando = ownerData.toString().trimmed();
    const MapaGravado m = mapaDaLinhaTrancado(s, delta, row);
    // Passing true lets a risk with Orig_Registro 2 be judged by the LTCAT instead of the PPRA.
    exigeEstruturaAberta(s, m, delta, row, true);
    QSqlDatabase& db = s.database(DbRole::Client);
    if (row.state == RowState::Deleted) {
        semComando(comando, QStringLiteral("a exclusão de um risco não leva comando."));
        // All five key columns are needed: the same agent may stand under the position in another
        // survey, and that risk's control measures must remain.
        pgExec(db,
               QStringLiteral("DELETE FROM Cli_MRMedControle WHERE ID_MapRisco = $1 AND ID_Lotacao = $2"
                              " AND ID_Cargo = $3 AND ID_Agente = $4 AND ID_Levantamento = $5"),
               {inteiroDaLinha(delta, row, "ID_MapRisco"), inteiroDaLinha(delta, row, "ID_Lotacao"),
                inteiroDaLinha(delta, row, "ID_Cargo"), inteiroDaLinha(delta, row, "ID_Agente"),
                inteiroDaLinha(delta, row, "ID_Levantamento")});
        return;
    }
    if (row.state != RowState::Inserted) {
        semComando(comando, QStringLiteral("o comando acompanha somente a inclusão de um risco."));
        return;
    }
    // "I2;88;41;9;" reads as company 2, contract 88, agent 41 and user 9.
    static const QRegularExpression forma(QStringLiteral("^I(\\d{1,9});(\\d{1,9});(\\d{1,9});(\\d{1,9});$"));
    const QRegularExpressionMatch c = leComando(
        comando, forma,
        QStringLiteral("a inclusão de um risco deve informar a empresa, o contrato, o agente e o "
                       "usuário."));
    // The user must have access to the map's company before its contract is looked up or written
    // to.
    checkCompanyAccess(s, {m.empresa});
    // The contract comes from the record of the map's client and establishment; the command's
    // number is compared with it and has no other use.
    const VigenciaGravada v = fVigenciaTrancada(db, m.cliente, m.local, false);
    if (c.captured(1).toLongLong() != m.empresa || c.captured(2).toLongLong() != v.contrato)
        raiseUserMessage(QStringLiteral("A empresa ou o contrato informados não são os do mapeamento de riscos %1.")
                             .arg(inteiroDaLinha(delta, row, "ID_MapRisco")));
    if (c.captured(3).toLongLong() != inteiroDaLinha(delta, row, "ID_Agente"))
        recusaComando(comando, QStringLiteral("o agente do comando não é o do risco incluído."));
    // The command must be the connected user's own, because that id is recorded on the contract's
    // new exams.
    if (c.captured(4).toLongLong() != s.user().id)
        recusaComando(comando, QStringLiteral("o usuário do comando não é o usuário conectado."));
    // Every argument is a stored, row or session value. The insert belongs to the apply's
    // transaction, so it goes back if the risk's row fails.
    pExamesDoAgenteNoContrato(db, v.contrato, inteiroDaLinha(delta, row, "ID_Agente"), s.user().id, m.empresa);
}

// An evaluation point's corrected level is always its level less the PPE's
// attenuation, computed here whatever the client sends.
void regrasPontosAvaliacao(Session&, const QVariant&, const Delta& delta, DeltaRow& row)
{
    if (row.state != RowState::Inserted && row.state != RowState::Modified)
        return;
    // A delta without the Corrigido field has no place for the result, so the row goes on
    // unchanged.
    const int i = delta.fieldIndex(QStringLiteral("Corrigido"));
    if (i < 0)
        return;
    const LinhaDelta l(delta, row);
    const QVariant nivel = l.valor("Nivel_Obtido");
    const QVariant atenuacao = l.valor("Atenuacao");
    // An edited row's new values may be shorter than the field list; they are extended first so
    // that index i exists.
    if (row.newValues.size() <= i)
        row.newValues.resize(delta.fields.size());
    // A level of 92.5 with an attenuation of 15 gives 77.5. If either is missing the result is
    // null: an absent attenuation is not taken as 0, which would present the raw level as a
    // corrected one.
    row.newValues[i] = nivel.isNull() || atenuacao.isNull() || !nivel.isValid() || !atenuacao.isValid()
        ? QVariant()
        : QVariant(nivel.toDouble() - atenuacao.toDouble());
}

// The exams a position requests under the PCMSO. A row changes only while
// the PCMSO it belongs to is not finished: the addendum's that took it up
// (ID_AdendoSeq above 0), else the map's. A new row comes with "I" + the
// map's commercial contract + ";" + the row's exam + ";" + the price the
// client's search showed (a decimal text, or none) + ";" + the logged user +
// ";": the exam then enters the contract's complementary exams when the
// contract does not list it yet, at the price of the client's price table
// (else the company's sale value of the product), never at the price the
// command carries. ObrigDem_Exame is the product's, whatever the client
// sends; the clinical exam (1) is never deleted.
void regrasExames(Session& s, const QVariant& ownerData, const Delta& delta, DeltaRow& row)
{
    const QString comando = ownerData.toString().trimmed();
    const MapaGravado m = mapaDaLinhaTrancado(s, delta, row);
    QSqlDatabase& db = s.database(DbRole::Client);
    const qint64 mapa = inteiroDaLinha(delta, row, "ID_MapRisco");
    const qint64 exame = inteiroDaLinha(delta, row, "ID_Exame");
    // The survey the row belongs to after the change (a taken-up row moves
    // to the addendum that takes it up).
    const int levantamento = LinhaDelta(delta, row).inteiro("ID_AdendoSeq");
    // Holds for rows of the map's own survey; a row taken up by an addendum replaces it just
    // below.
    int estado = m.pcmso;
    if (levantamento > 0) {
        const PgResult a = pgExec(db,
                                  QStringLiteral("SELECT Status_PCMSO FROM Cli_MRAdendos WHERE ID_MapRisco = $1"
                                                 " AND ID_Adendo = $2"),
                                  {mapa, levantamento});
        // A missing addendum counts as finished, so the change is refused instead of falling back
        // to the map's state.
        estado = a.rowCount() > 0 ? inteiroDe(a.value(0, 0), 0) : 2;
    }
    // Stands ahead of the split by row state, so includes, edits and deletes all meet it.
    if (estado == 2)
        raiseUserMessage(QStringLiteral("Não é possível efetuar esta operação. Somente consulta."));
    if (row.state == RowState::Deleted) {
        semComando(comando, QStringLiteral("a exclusão de um exame não leva comando."));
        if (exame == 1)
            raiseUserMessage(QStringLiteral("Não é possível excluir o Exame Médico."));
        return;
    }
    // The exam must be a product of type 0. This is asked for edits as well as includes, because
    // both have ObrigDem_Exame refreshed from the product.
    const PgResult p = pgExec(db,
                              QStringLiteral("SELECT Obrig_Dem FROM Produtos WHERE ID_Produto = $1 AND Tipo_Produto = 0"),
                              {exame});
    if (p.rowCount() == 0)
        raiseUserMessage(QStringLiteral("Exame não encontrado: %1").arg(exame));
    // A product that leaves Obrig_Dem null counts as 1.
    const int obrigDem = p.isNull(0, 0) ? 1 : p.value(0, 0).toInt();
    // Overwritten in place when the field is present and the row has a value slot for it.
    if (const int i = delta.fieldIndex(QStringLiteral("ObrigDem_Exame")); i >= 0 && i < row.newValues.size())
        row.newValues[i] = obrigDem;
    if (row.state != RowState::Inserted) {
        semComando(comando, QStringLiteral("o comando acompanha somente a inclusão de um exame."));
        return;
    }
    // "I88;15;120,50;9;" reads as contract 88, exam 15 and user 9, and "I88;15;;9;" is accepted
    // too. The price sits in a group that is not captured, so the user is group 3; making it a
    // capturing group would shift the checks below.
    static const QRegularExpression forma(
        QStringLiteral("^I(\\d{1,9});(\\d{1,9});(?:\\d{1,13}(?:[.,]\\d{1,4})?)?;(\\d{1,9});$"));
    const QRegularExpressionMatch c = leComando(
        comando, forma,
        QStringLiteral("a inclusão de um exame deve informar o contrato, o exame, o valor e o "
                       "usuário."));
    checkCompanyAccess(s, {m.empresa});
    const VigenciaGravada v = fVigenciaTrancada(db, m.cliente, m.local, false);
    // A command prepared under another contract is refused, so the exam cannot enter a contract
    // that the map's establishment does not use.
    if (c.captured(1).toLongLong() != v.contrato)
        raiseUserMessage(QStringLiteral("O contrato informado não é o do mapeamento de riscos %1.").arg(mapa));
    if (c.captured(2).toLongLong() != exame)
        recusaComando(comando, QStringLiteral("o exame do comando não é o do exame incluído."));
    if (c.captured(3).toLongLong() != s.user().id)
        recusaComando(comando, QStringLiteral("o usuário do comando não é o usuário conectado."));
    // The price table is the client's, or table 1 when that is null or 0. With 50 in the table and
    // 60 for the company the exam enters at 50; without a table price it enters at 60. The outer
    // joins let it enter even when neither exists, with a null price. An exam already listed keeps
    // its price and settings through ON CONFLICT, which also covers another session adding it at
    // the same moment.
    if (v.contrato > 0)
        pgExec(db,
               QStringLiteral("INSERT INTO Cli_ContrExCompl (ID_Contrato, ID_Exame, Vlr_Venda, Cob_ExCompl, Cob_ExComplAdm,"
                              " Cob_ExComplPer, Cob_ExComplRet, Cob_ExComplMud, Cob_ExComplDem, Logis_EncMed,"
                              " Tipo_TabVenda, Status, ID_Usu_Cad)"
                              " SELECT $1, P.ID_Produto, COALESCE(TP.Vlr_Venda, PE.Vlr_Venda), 1, 1, 1, 1, 1, 1, 0, 0, 0, $3"
                              " FROM Produtos P"
                              " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = $5"
                              " LEFT JOIN Tab_PrecosProd TP ON TP.ID_Empresa = $4 AND TP.ID_Produto = P.ID_Produto"
                              " AND TP.ID_TabPreco = COALESCE(NULLIF(CA.ID_TabPreco, 0), 1)"
                              " LEFT JOIN Prod_Emp PE ON PE.ID_Produto = P.ID_Produto AND PE.ID_Empresa = $4"
                              " WHERE P.ID_Produto = $2"
                              " ON CONFLICT (ID_Contrato, ID_Exame) DO NOTHING"),
               {v.contrato, exame, s.user().id, m.empresa, m.cliente});
}

// --- An environment's S-1060 event -------------------------------------------------------

using remote::Value;
using Args = QList<Value>;

// Links the stored S-1060 event to the client's environment: the event must
// be a 1060 of the map's client, of this environment and of this map; the
// environment takes its id and its state as stored, and is deactivated (1)
// by an event of operation 3 ("Término"), active (0) by any other.
Args fVinculaS1060(Session& s, const Args& args)
{
    // The arguments are read by position: map, environment, event.
    const qint64 mapa = argInt(args, 0);
    const qint64 lotacao = argInt(args, 1);
    const qint64 evento = argInt(args, 2);
    // The edit right is asked before any row is read or locked.
    checkModuleRights(s, {kModuloMapasTrabalho}, {opAlterar});
    QSqlDatabase& db = s.database(DbRole::Client);
    const MapaGravado m = fMapaTrancado(db, mapa);
    if (!m.existe)
        raiseUserMessage(QStringLiteral("O mapeamento de riscos ID (%1) não existe mais. Feche o mapeamento e abra-o "
                                        "novamente.")
                             .arg(mapa));
    // Proves that the environment is on this map and belongs to the map's client, and locks its
    // Cli_Lotacoes row for the update below. The map's row is already locked by then, the same
    // order as in the other hooks.
    const PgResult a = pgExec(db,
                              QStringLiteral("SELECT 1 FROM Cli_MRLotacoes MRL INNER JOIN Cli_Lotacoes CL"
                                             " ON CL.ID_Lotacao = MRL.ID_Lotacao WHERE MRL.ID_MapRisco = $1"
                                             " AND MRL.ID_Lotacao = $2 AND CL.ID_Cliente = $3 FOR UPDATE OF CL"),
                              {mapa, lotacao, m.cliente});
    if (a.rowCount() == 0)
        raiseUserMessage(QStringLiteral("O ambiente de trabalho ID (%1) não pertence ao mapeamento de riscos ID (%2). "
                                        "Feche o mapeamento e abra-o novamente.")
                             .arg(lotacao)
                             .arg(mapa));
    // The event must match on all four points: its code, the client, the environment in
    // ID_RegFilho and the map in ID_Registro.
    const PgResult e = pgExec(db,
                              QStringLiteral("SELECT tpOperacao, Situacao, Status FROM eSocial_Eventos"
                                             " WHERE ID_EveSocial = $1 AND codEvento = 1060 AND ID_Cliente = $2"
                                             " AND ID_RegFilho = $3 AND ID_Registro = $4"),
                              {evento, m.cliente, lotacao, mapa});
    if (e.rowCount() == 0)
        raiseUserMessage(QStringLiteral("O evento S-1060 ID (%1) não é deste ambiente de trabalho. Abra o evento pela "
                                        "página \"Evento S-1060\" do ambiente e confirme-o novamente.")
                             .arg(evento));
    // The operation is used twice, as a stored value and in the CASE, and the cast gives both uses
    // one type. Operation 3 sets Status to 1; any other, null included, sets it to 0, so linking a
    // later event makes the environment active again.
    pgExec(db,
           QStringLiteral("UPDATE Cli_Lotacoes SET ID_EvS1060 = $1, tpOperacaoS1060 = $2::smallint, SituacaoS1060 = $3,"
                          " StatusS1060 = $4, Status = CASE WHEN $2::smallint = 3 THEN 1 ELSE 0 END"
                          " WHERE ID_Cliente = $5 AND ID_Lotacao = $6"),
           {evento, e.value(0, 0), e.value(0, 1), e.value(0, 2), m.cliente, lotacao});
    // Failures leave as raised messages, so a returned value is true.
    return {Value::boolean(true)};
}

} // namespace

// Adds an agent's exams to a contract in one INSERT ... SELECT, inside the caller's transaction.
// An exam enters when both its link to the agent and its product have Status 0. If the agent has
// exams 15, 16 and 17, the link of 16 is inactive and the contract already lists 15, just 17 is
// added. A company without a price for the exam leaves it null, and an exam already listed is left
// as it stands. It stands outside the unnamed namespace, so other sources can call it.
void pExamesDoAgenteNoContrato(QSqlDatabase& db, qint64 contrato, qint64 agente, qint64 usuario, qint64 empresa)
{
    // A contract id of 0 or less means there is nothing to add to, and the call ends without an
    // error.
    if (contrato > 0)
        pgExec(db,
               QStringLiteral("INSERT INTO Cli_ContrExCompl (ID_Contrato, ID_Exame, Vlr_Venda, Cob_ExCompl, Cob_ExComplAdm,"
                              " Cob_ExComplPer, Cob_ExComplRet, Cob_ExComplMud, Cob_ExComplDem, Logis_EncMed,"
                              " Tipo_TabVenda, Status, ID_Usu_Cad)"
                              " SELECT $1, AE.ID_Exame, PE.Vlr_Venda, 1, 1, 1, 1, 1, 1, 0, 0, 0, $3 FROM Age_Exames AE"
                              " INNER JOIN Produtos P ON P.ID_Produto = AE.ID_Exame"
                              " LEFT JOIN Prod_Emp PE ON PE.ID_Produto = AE.ID_Exame AND PE.ID_Empresa = $4"
                              " WHERE AE.ID_Agente = $2 AND AE.Status = 0 AND P.Status = 0"
                              " ON CONFLICT (ID_Contrato, ID_Exame) DO NOTHING"),
               {contrato, agente, usuario, empresa});
}

// Registers the method and the providers, from the map's addenda down to a position's exams. Each
// level is filtered by its parent's whole key. The tables whose names end in Ad use their own key
// as the parent key, so they give at most one row.
void registerMapasRiscosTrabalho(Registry& registry)
{
    registry.addMethod(kClientesTrabalho, QStringLiteral("fVinculaS1060"), fVinculaS1060);

    // The keys are built one on the other: map, then map and environment, then map, environment
    // and position. A column changed here changes every level below it.
    const QStringList mapa{QStringLiteral("ID_MapRisco")};
    const QStringList ambiente = mais(mapa, "ID_Lotacao");
    const QStringList cargo = mais(ambiente, "ID_Cargo");

    // The list shows the programmes' states as texts.
    const auto estado = [](const char* coluna) {
        // Status_PPRA gives a column named Status_PPRACalc beside the number itself. A null state,
        // or one outside 0 to 2, gives a null text.
        return QStringLiteral("CAST(CASE T.%1 WHEN 0 THEN 'Não Iniciado' WHEN 1 THEN 'Em Andamento'"
                              " WHEN 2 THEN 'Finalizado' END AS varchar(12)) AS %1Calc")
            .arg(QString::fromLatin1(coluna));
    };
    // The two texts are computed in the SELECT, so they are declared read only while the numeric
    // states stay editable under regrasAdendos.
    ProviderDef adendos = trabalho(QStringLiteral("Cli_MRAdendos"), mais(mapa, "ID_Adendo"), mapa,
                                   estado("Status_PPRA") + QStringLiteral(", ") + estado("Status_PCMSO"), {},
                                   {QStringLiteral("Status_PPRACalc"), QStringLiteral("Status_PCMSOCalc")});
    adendos.beforeUpdateRow = regrasAdendos;
    registry.addProvider(kClientesTrabalho, adendos);
    registry.addProvider(kClientesTrabalho, trabalho(QStringLiteral("Cli_MRAdendosAd"), mais(mapa, "ID_Adendo"),
                                                     mais(mapa, "ID_Adendo")));

    // The S-1060 columns come from the client's environment in Cli_Lotacoes, not from this table;
    // being read only, they are not changed by saving the row. fVinculaS1060 writes the event's id
    // and its states there. Rows follow Posicao, with description and id to settle ties.
    ProviderDef ambientes =
        trabalho(QStringLiteral("Cli_MRLotacoes"), ambiente, mapa,
                 QStringLiteral("CAST(CL.Descricao AS varchar(100)) AS Dsc_Amb, CAST(CL.codAmb AS varchar(15)) AS codAmb,"
                                " CAST(CL.codGHE AS varchar(30)) AS codGHE, CL.S1060, CL.ID_EvS1060,"
                                " CL.tpOperacaoS1060, CL.StatusS1060, CL.SituacaoS1060"),
                 QStringLiteral("LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = T.ID_Lotacao"),
                 {QStringLiteral("Dsc_Amb"), QStringLiteral("codAmb"), QStringLiteral("codGHE"), QStringLiteral("S1060"),
                  QStringLiteral("ID_EvS1060"), QStringLiteral("tpOperacaoS1060"), QStringLiteral("StatusS1060"),
                  QStringLiteral("SituacaoS1060")},
                 QStringLiteral("T.Posicao, CL.Descricao, T.ID_Lotacao"));
    ambientes.beforeUpdateRow = regrasAmbientes;
    registry.addProvider(kClientesTrabalho, ambientes);
    registry.addProvider(kClientesTrabalho, trabalho(QStringLiteral("Cli_MRLotacoesAd"), ambiente, ambiente));
    // Description and code are the client's position as it stands now, so a change in Cli_Cargos
    // shows in the map at the next read.
    ProviderDef cargos =
        trabalho(QStringLiteral("Cli_MRCargos"), cargo, ambiente,
                 QStringLiteral("CAST(CC.Descricao AS varchar(80)) AS Dsc_Cargo, CAST(CC.Cod_Cargo AS varchar(15))"
                                " AS Cod_Cargo"),
                 QStringLiteral("LEFT JOIN Cli_Cargos CC ON CC.ID_Cargo = T.ID_Cargo"),
                 {QStringLiteral("Dsc_Cargo"), QStringLiteral("Cod_Cargo")},
                 QStringLiteral("T.Posicao, CC.Descricao, T.ID_Cargo"));
    cargos.beforeUpdateRow = regrasCargos;
    registry.addProvider(kClientesTrabalho, cargos);
    registry.addProvider(kClientesTrabalho, trabalho(QStringLiteral("Cli_MRCargosAd"), cargo, cargo));
    // An activity of the catalogue can appear once per position. With no order given, the rows
    // come in key order.
    registry.addProvider(
        kClientesTrabalho,
        trabalho(QStringLiteral("Cli_MRCargosAtivPI"), mais(cargo, "ID_AtivPericInsal"), cargo,
                 QStringLiteral("CAST(K.Descricao_Abrev AS varchar(200)) AS Dsc_AtivPericInsal,"
                                " CAST(K.codAtiv AS varchar(6)) AS codAtiv"),
                 QStringLiteral("LEFT JOIN AtivPericInsal K ON K.ID_AtivPericInsal = T.ID_AtivPericInsal"),
                 {QStringLiteral("Dsc_AtivPericInsal"), QStringLiteral("codAtiv")}));
    // The parent is the position, while the key adds the agent and the survey, so one agent can
    // appear once for each survey. Ordering by ID_Levantamento first puts the map's own risks (0)
    // ahead of the addenda's.
    ProviderDef riscos =
        trabalho(QStringLiteral("Cli_MRRiscos"), kChaveRisco, cargo,
                 QStringLiteral("CAST(R.Descricao AS varchar(50)) AS Dsc_Risco, CAST(R.Cor AS varchar(10)) AS CorRisco,"
                                " R.Tipo_Risco, CAST(A.Descricao AS varchar(260)) AS Dsc_Agente,"
                                " A.Limite_Tolerancia AS Limite_ToleranciaAge, A.Nivel_Acao AS Nivel_AcaoAge,"
                                " A.Tipo_Limite AS Tipo_LimiteAge, A.Pontos_Avaliacao AS Pontos_AvaliacaoAge"),
                 QStringLiteral("LEFT JOIN Riscos R ON R.ID_Risco = T.ID_Risco"
                                " LEFT JOIN Agentes A ON A.ID_Agente = T.ID_Agente"),
                 // Orig_GHE is the server's, written only by the group copy.
                 {QStringLiteral("Dsc_Risco"), QStringLiteral("CorRisco"), QStringLiteral("Tipo_Risco"),
                  QStringLiteral("Dsc_Agente"), QStringLiteral("Limite_ToleranciaAge"), QStringLiteral("Nivel_AcaoAge"),
                  QStringLiteral("Tipo_LimiteAge"), QStringLiteral("Pontos_AvaliacaoAge"), QStringLiteral("Orig_GHE")},
                 QStringLiteral("T.ID_Levantamento, R.Tipo_Risco, A.Descricao, T.ID_Agente"));
    riscos.beforeUpdateRow = regrasRiscos;
    registry.addProvider(kClientesTrabalho, riscos);
    registry.addProvider(kClientesTrabalho, trabalho(QStringLiteral("Cli_MRRiscosAd"), kChaveRisco, kChaveRisco));
    // One row per place measured, under a single risk; the hook fills the corrected level on every
    // include and edit that carries the field.
    ProviderDef pontos = trabalho(QStringLiteral("Cli_MRPontosAvaliacao"), mais(kChaveRisco, "ID_LocalAvaliado"),
                                  kChaveRisco);
    pontos.beforeUpdateRow = regrasPontosAvaliacao;
    registry.addProvider(kClientesTrabalho, pontos);
    registry.addProvider(kClientesTrabalho,
                         trabalho(QStringLiteral("Cli_MRIluminamento"), mais(kChaveRisco, "ID_LocalAvaliado"),
                                  kChaveRisco));
    // The catalogue lists differ in table, item, description name and width. The item is the last
    // column of the key, so it can appear once per risk.
    registry.addProvider(kClientesTrabalho,
                         listaRisco("Cli_MRFonGeradoras", "ID_FonGeradora", "Fon_Geradoras", "Dsc_FonGeradora", 100));
    registry.addProvider(kClientesTrabalho, listaRisco("Cli_MRMeiPropagacao", "ID_MeiPropagacao", "Mei_Propagacao",
                                                       "Dsc_MeiPropagacao", 50));
    registry.addProvider(kClientesTrabalho, listaRisco("Cli_MRViaPenetracao", "ID_ViaPenetracao", "Via_Penetracao",
                                                       "Dsc_ViaPenetracao", 50));
    registry.addProvider(kClientesTrabalho,
                         listaRisco("Cli_MRPosDanSaude", "ID_PosDanSaude", "Pos_DanSaude", "Dsc_PosDanSaude", 50));
    // The one list with an extra column: Nro_CA is read from the equipment's catalogue row and
    // shown beside its description.
    registry.addProvider(kClientesTrabalho, listaRisco("Cli_MREPI", "ID_EPI", "EPI", "Dsc_EPI", 100,
                                                       QStringLiteral(", CAST(K.Nro_CA AS varchar(10)) AS Nro_CA")));
    registry.addProvider(kClientesTrabalho, listaRisco("Cli_MREPC", "ID_EPC", "EPC", "Dsc_EPC", 100));
    // The description is held in the table itself, so there is no join and no read-only column,
    // and the rows are ordered by that text.
    registry.addProvider(kClientesTrabalho,
                         trabalho(QStringLiteral("Cli_MRMedControle"), mais(kChaveRisco, "ID_MedControle"), kChaveRisco,
                                  {}, {}, {}, QStringLiteral("T.Dsc_MedControle, T.ID_MedControle")));
    // Exams hang from the position and not from a risk, and their key has no survey: an exam
    // stands once per position, and an addendum takes the row up through ID_AdendoSeq.
    ProviderDef exames =
        trabalho(QStringLiteral("Cli_MRExames"), mais(cargo, "ID_Exame"), cargo,
                 QStringLiteral("CAST(P.Descricao AS varchar(100)) AS Dsc_Exame"),
                 QStringLiteral("LEFT JOIN Produtos P ON P.ID_Produto = T.ID_Exame"), {QStringLiteral("Dsc_Exame")},
                 QStringLiteral("P.Descricao, T.ID_Exame"));
    exames.beforeUpdateRow = regrasExames;
    registry.addProvider(kClientesTrabalho, exames);
}

} // namespace vemo::server
