#include "ControleAcesso.h"

#include "server/core/DbErrors.h"
#include "server/core/Log.h"
#include "server/core/PgQuery.h"
#include "server/core/ProviderEngine.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/Direitos.h"

#include <QDebug>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

// The tables of a subject: a user's or a profile's.
struct Tabelas {
    QString menus;
    QString modulos;
    QString recursos;
    QString chave; // ID_Usuario or ID_Perfil
};

Tabelas tabelas(bool perfil)
{
    if (perfil)
        return {QStringLiteral("Vemo_PerfMenus"), QStringLiteral("Vemo_PerfModulos"),
                QStringLiteral("Vemo_PerfRecursos"), QStringLiteral("ID_Perfil")};
    return {QStringLiteral("Usu_PerfMenus"), QStringLiteral("Usu_PerfModulos"), QStringLiteral("Usu_PerfRecursos"),
            QStringLiteral("ID_Usuario")};
}

bool ehPerfil(const Args& args)
{
    return argInt(args, 0) != 0;
}

// A supervisor (user kind 1 as the database holds it now).
bool supervisor(Session& s)
{
    return s.user().id == 0 ? s.user().kind == 1 : userRights(s).supervisor();
}

// A subject's rights and memberships are read by a supervisor, by the user
// himself (his own rights and profiles), or by a user who may view the users
// module (a user's) or the profiles module (a profile's).
void confereLeitura(Session& s, bool perfil, int id)
{
    const SessionUser& usuario = s.user();
    if (usuario.kind == 1 || (!perfil && usuario.id != 0 && usuario.id == id))
        return;
    checkRight(s, 30, perfil ? 202 : 201, opConsultar);
}

// The subject must exist: a person who is a user, or a profile.
void confereSujeito(QSqlDatabase& db, bool perfil, int id)
{
    const PgResult r = pgExec(db, perfil ? QStringLiteral("SELECT 1 FROM Vemo_Perfis WHERE ID_Perfil = $1")
                                         : QStringLiteral("SELECT 1 FROM Pessoas WHERE ID_Pessoa = $1 AND Usuario > 0"),
                              {id});
    if (r.rowCount() == 0)
        raiseUserMessage(perfil ? QStringLiteral("Perfil de usuário não encontrado.")
                                : QStringLiteral("Usuário não encontrado."));
}

// A change of the subject's rights or memberships: refused unless the caller
// may make it; the connection that makes it, the subject checked.
// A manager who is not a supervisor changes neither his own rights nor
// those of a profile he belongs to (active or not): he would grant himself
// whatever he liked.
QSqlDatabase& abreAlteracao(Session& s, bool perfil, int id)
{
    // A user's rights change with the edit right of the users module, a
    // profile's with that of the profiles module (menu group 30).
    checkRight(s, 30, perfil ? 202 : 201, opAlterar);
    QSqlDatabase& db = s.database(DbRole::Server);
    if (!supervisor(s)) {
        const int usuario = s.user().id;
        const bool proprio =
            perfil ? pgExec(db, QStringLiteral("SELECT 1 FROM Vemo_PerfUsuarios WHERE ID_Perfil = $1 AND ID_Usuario = $2"),
                            {id, usuario})
                             .rowCount()
                         > 0
                   : id == usuario;
        if (proprio)
            raiseUserMessage(perfil ? QStringLiteral("Você não pode alterar os direitos de um perfil ao qual pertence.")
                                    : QStringLiteral("Você não pode alterar os seus próprios direitos."));
    }
    confereSujeito(db, perfil, id);
    s.rightsChanged();
    return db;
}

// Flag columns of a subject's row (NULL grants) or refused when the subject
// has no row for the key.
QString flag(const QString& alias, const char* coluna)
{
    return QStringLiteral("CASE WHEN %1.%3 IS NULL THEN 1 ELSE COALESCE(%1.%2, 0) END AS %2")
        .arg(alias, QString::fromLatin1(coluna), QStringLiteral("ID_Menu"));
}

QString flags(const QString& alias)
{
    QStringList f;
    for (const char* c : {"CA", "Consultar", "Alterar", "Incluir", "Excluir"})
        f << flag(alias, c);
    return f.join(u',');
}

QString sqlDireitos(const Tabelas& t)
{
    const QString pos = QStringLiteral("COALESCE(%1.Posicao, 32767)");
    return QStringLiteral("SELECT M.ID_Menu, 0 AS ID_Modulo, 0 AS ID_Recurso, M.Descricao, 0 AS Habilita,"
                          " CASE WHEN S.ID_Menu IS NULL THEN 1 ELSE COALESCE(S.CA, 0) END AS CA,"
                          " 0 AS Consultar, 0 AS Alterar, 0 AS Incluir, 0 AS Excluir,")
           + pos.arg(QStringLiteral("M")) + QStringLiteral(" AS P1, -1 AS P2, -1 AS P3 FROM Vemo_Menus M LEFT JOIN ") + t.menus
           + QStringLiteral(" S ON S.") + t.chave
           + QStringLiteral(" = $1 AND S.ID_Menu = M.ID_Menu"
                            " UNION ALL SELECT MO.ID_Menu, MO.ID_Modulo, 0, MO.Descricao, MO.Habilita, ")
           + flags(QStringLiteral("S")) + u',' + pos.arg(QStringLiteral("M")) + u',' + pos.arg(QStringLiteral("MO"))
           + QStringLiteral(", -1 FROM Vemo_Modulos MO INNER JOIN Vemo_Menus M ON M.ID_Menu = MO.ID_Menu LEFT JOIN ")
           + t.modulos + QStringLiteral(" S ON S.") + t.chave
           + QStringLiteral(" = $1 AND S.ID_Menu = MO.ID_Menu AND S.ID_Modulo = MO.ID_Modulo"
                            " UNION ALL SELECT R.ID_Menu, R.ID_Modulo, R.ID_Recurso, R.Descricao, R.Habilita, ")
           + flags(QStringLiteral("S")) + u',' + pos.arg(QStringLiteral("M")) + u',' + pos.arg(QStringLiteral("MO")) + u','
           + pos.arg(QStringLiteral("R"))
           + QStringLiteral(" FROM Vemo_Recursos R INNER JOIN Vemo_Modulos MO ON MO.ID_Menu = R.ID_Menu"
                            " AND MO.ID_Modulo = R.ID_Modulo INNER JOIN Vemo_Menus M ON M.ID_Menu = R.ID_Menu LEFT JOIN ")
           + t.recursos + QStringLiteral(" S ON S.") + t.chave
           + QStringLiteral(" = $1 AND S.ID_Menu = R.ID_Menu AND S.ID_Modulo = R.ID_Modulo AND S.ID_Recurso = R.ID_Recurso"
                            " ORDER BY P1, ID_Menu, P2, ID_Modulo, P3, ID_Recurso");
}

Args fDireitos_Acesso(Session& s, const Args& args)
{
    const bool perfil = ehPerfil(args);
    const int id = int(argInt(args, 1));
    confereLeitura(s, perfil, id);
    // Reading writes nothing: a key without a row is shown refused, as the
    // rights check reads it, and gets its row when a change to it is saved.
    QSqlDatabase& db = s.connection(DbRole::Reader);
    confereSujeito(db, perfil, id);
    return {Value::packet(pgPacket(pgExec(db, sqlDireitos(tabelas(perfil)), {id})))};
}

// The whole number of a field of a line; false when it is not one.
bool numero(const QString& texto, int& valor)
{
    bool ok = false;
    valor = texto.trimmed().toInt(&ok);
    return ok;
}

Args fGrava_Direitos(Session& s, const Args& args)
{
    const bool perfil = ehPerfil(args);
    const int id = int(argInt(args, 1));
    QSqlDatabase& db = abreAlteracao(s, perfil, id);
    const Tabelas t = tabelas(perfil);
    int gravadas = 0;
    const QStringList linhas = argText(args, 2).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& linha : linhas) {
        const QStringList campos = linha.split(u';');
        int v[8] = {};
        bool ok = campos.size() == 8;
        for (int i = 0; ok && i < 8; ++i)
            ok = numero(campos[i], v[i]);
        if (!ok)
            raiseUserMessage(QStringLiteral("Linha de direitos inválida: %1").arg(logText(linha, 80)));
        const int menu = v[0], modulo = v[1], recurso = v[2];
        QList<QVariant> f;
        for (int i = 3; i < 8; ++i)
            f << (v[i] == 0 ? 0 : 1);
        PgResult existe;
        if (modulo == 0)
            existe = pgExec(db, QStringLiteral("SELECT 0 FROM Vemo_Menus WHERE ID_Menu = $1"), {menu});
        else if (recurso == 0)
            existe = pgExec(db, QStringLiteral("SELECT Habilita FROM Vemo_Modulos WHERE ID_Menu = $1 AND ID_Modulo = $2"),
                            {menu, modulo});
        else
            existe = pgExec(db, QStringLiteral("SELECT Habilita FROM Vemo_Recursos WHERE ID_Menu = $1 AND ID_Modulo = $2"
                                               " AND ID_Recurso = $3"),
                            {menu, modulo, recurso});
        if (existe.rowCount() == 0) {
            qWarning().noquote() << QStringLiteral("rights of %1 %2: no menu group, module or resource %3;%4;%5, skipped")
                                        .arg(t.chave)
                                        .arg(id)
                                        .arg(menu)
                                        .arg(modulo)
                                        .arg(recurso);
            continue;
        }
        // An action's enable box grants or refuses it whole: the statements
        // of its module check view, edit, insert and delete.
        if (existe.value(0, 0).toInt() == 1)
            f = QList<QVariant>(5, f[0]);
        // A four-box resource is reached while it grants view, whatever
        // access flag the line sends (the editor derives it the same way).
        else if (recurso != 0)
            f[0] = f[1];
        // A manager who is not a supervisor grants no flag he does not hold
        // himself; a flag the row already grants stays as it is.
        if (!supervisor(s)) {
            const QString tabela = modulo == 0 ? t.menus : recurso == 0 ? t.modulos : t.recursos;
            const QString colunas = modulo == 0 ? QStringLiteral("CA, 1, 1, 1, 1")
                                                : QStringLiteral("CA, Consultar, Alterar, Incluir, Excluir");
            QList<QVariant> chave = {id, menu};
            QString onde = QStringLiteral(" = $1 AND ID_Menu = $2");
            if (modulo != 0) {
                onde += QStringLiteral(" AND ID_Modulo = $3");
                chave << modulo;
            }
            if (recurso != 0) {
                onde += QStringLiteral(" AND ID_Recurso = $4");
                chave << recurso;
            }
            const PgResult atual = pgExec(db, QStringLiteral("SELECT ") + colunas + QStringLiteral(" FROM ") + tabela
                                                  + QStringLiteral(" WHERE ") + t.chave + onde,
                                          chave);
            UserRights& meus = userRights(s);
            for (int i = 0; i < (modulo == 0 ? 1 : 5); ++i) {
                const bool concedia = atual.rowCount() > 0 && (atual.isNull(0, i) || atual.value(0, i).toInt() == 0);
                if (f[i].toInt() == 0 && !concedia && !meus.holds(menu, modulo, recurso, i))
                    raiseUserMessage(QStringLiteral("Você não pode conceder um direito que não possui (%1;%2;%3).")
                                         .arg(menu)
                                         .arg(modulo)
                                         .arg(recurso));
            }
        }
        const QString valores = QStringLiteral(" SET CA = EXCLUDED.CA, Consultar = EXCLUDED.Consultar,"
                                               " Alterar = EXCLUDED.Alterar, Incluir = EXCLUDED.Incluir,"
                                               " Excluir = EXCLUDED.Excluir");
        if (modulo == 0)
            pgExec(db, QStringLiteral("INSERT INTO ") + t.menus + u'(' + t.chave
                           + QStringLiteral(", ID_Menu, CA, Atalho) VALUES ($1, $2, $3, 1) ON CONFLICT (") + t.chave
                           + QStringLiteral(", ID_Menu) DO UPDATE SET CA = EXCLUDED.CA"),
                   {id, menu, f[0]});
        else if (recurso == 0)
            pgExec(db, QStringLiteral("INSERT INTO ") + t.modulos + u'(' + t.chave
                           + QStringLiteral(", ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir, Atalho)"
                                            " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, 1) ON CONFLICT (")
                           + t.chave + QStringLiteral(", ID_Menu, ID_Modulo) DO UPDATE") + valores,
                   {id, menu, modulo, f[0], f[1], f[2], f[3], f[4]});
        else
            pgExec(db, QStringLiteral("INSERT INTO ") + t.recursos + u'(' + t.chave
                           + QStringLiteral(", ID_Menu, ID_Modulo, ID_Recurso, CA, Consultar, Alterar, Incluir, Excluir,"
                                            " Atalho) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, 1) ON CONFLICT (")
                           + t.chave + QStringLiteral(", ID_Menu, ID_Modulo, ID_Recurso) DO UPDATE") + valores,
                   {id, menu, modulo, recurso, f[0], f[1], f[2], f[3], f[4]});
        ++gravadas;
    }
    return {Value::int32(gravadas)};
}

Args fMembros(Session& s, const Args& args)
{
    const bool perfil = ehPerfil(args);
    const int id = int(argInt(args, 1));
    confereLeitura(s, perfil, id);
    QSqlDatabase& db = s.connection(DbRole::Reader);
    const QString sql =
        perfil ? QStringLiteral("SELECT PU.ID_Perfil, PU.ID_Usuario, P.Nome AS Nome_Usuario FROM Vemo_PerfUsuarios PU"
                                " INNER JOIN Pessoas P ON P.ID_Pessoa = PU.ID_Usuario WHERE PU.ID_Perfil = $1"
                                " ORDER BY P.Nome, PU.ID_Usuario")
               : QStringLiteral("SELECT PU.ID_Perfil, PU.ID_Usuario, SP.Descricao AS Dsc_Perfil FROM Vemo_PerfUsuarios PU"
                                " INNER JOIN Vemo_Perfis SP ON SP.ID_Perfil = PU.ID_Perfil WHERE PU.ID_Usuario = $1"
                                " ORDER BY SP.Descricao, PU.ID_Perfil");
    return {Value::packet(pgPacket(pgExec(db, sql, {id})))};
}

QList<int> ids(const QString& texto)
{
    QList<int> r;
    for (const QString& parte : texto.split(u';', Qt::SkipEmptyParts)) {
        int v = 0;
        if (!numero(parte, v))
            raiseUserMessage(QStringLiteral("Código inválido: %1").arg(logText(parte, 40)));
        r << v;
    }
    return r;
}

// Memberships are a supervisor's to change, from either side: whoever may
// only edit users or profiles would otherwise put himself into any profile.
Args fGrava_Membros(Session& s, const Args& args)
{
    const bool perfil = ehPerfil(args);
    const int id = int(argInt(args, 1));
    if (!supervisor(s))
        raiseUserMessage(fMsgSomenteSupervisor());
    QSqlDatabase& db = abreAlteracao(s, perfil, id);
    for (const int outro : ids(argText(args, 2))) {
        const int idPerfil = perfil ? id : outro;
        const int idUsuario = perfil ? outro : id;
        const PgResult ok = pgExec(db, QStringLiteral("INSERT INTO Vemo_PerfUsuarios (ID_Perfil, ID_Usuario)"
                                                      " SELECT SP.ID_Perfil, P.ID_Pessoa FROM Vemo_Perfis SP, Pessoas P"
                                                      " WHERE SP.ID_Perfil = $1 AND P.ID_Pessoa = $2 AND P.Usuario > 0"
                                                      " ON CONFLICT DO NOTHING RETURNING 1"),
                                   {idPerfil, idUsuario});
        if (ok.rowCount() == 0
            && pgExec(db, QStringLiteral("SELECT 1 FROM Vemo_PerfUsuarios WHERE ID_Perfil = $1 AND ID_Usuario = $2"),
                      {idPerfil, idUsuario})
                       .rowCount()
                   == 0)
            qWarning().noquote() << QStringLiteral("membership of profile %1 and user %2: no such profile or user, skipped")
                                        .arg(idPerfil)
                                        .arg(idUsuario);
    }
    for (const int outro : ids(argText(args, 3)))
        pgExec(db, QStringLiteral("DELETE FROM Vemo_PerfUsuarios WHERE ID_Perfil = $1 AND ID_Usuario = $2"),
               {perfil ? id : outro, perfil ? outro : id});
    return {Value::boolean(true)};
}

// A profile's activation changes its members' rights: as its rights do.
Args fStatus_Perfil(Session& s, const Args& args)
{
    const int id = int(argInt(args, 0));
    QSqlDatabase& db = abreAlteracao(s, true, id);
    pgExec(db, QStringLiteral("UPDATE Vemo_Perfis SET Status = $1 WHERE ID_Perfil = $2"),
           {argInt(args, 1) == 0 ? 0 : 1, id});
    return {Value::boolean(true)};
}

} // namespace

void pSemeiaDireitos(QSqlDatabase& db, bool bPerfil, int iID)
{
    const Tabelas t = tabelas(bPerfil);
    // A user's first rows open the menu groups; anything else is refused.
    const bool primeiras =
        !bPerfil
        && pgExec(db, QStringLiteral("SELECT 1 FROM ") + t.menus + QStringLiteral(" WHERE ") + t.chave
                          + QStringLiteral(" = $1 LIMIT 1"),
                  {iID})
                   .rowCount()
               == 0;
    pgExec(db, QStringLiteral("INSERT INTO ") + t.menus + u'(' + t.chave
                   + QStringLiteral(", ID_Menu, CA, Atalho) SELECT $1, ID_Menu, $2, 1 FROM Vemo_Menus ON CONFLICT DO NOTHING"),
           {iID, primeiras ? 0 : 1});
    pgExec(db, QStringLiteral("INSERT INTO ") + t.modulos + u'(' + t.chave
                   + QStringLiteral(", ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir, Excluir, Atalho)"
                                    " SELECT $1, ID_Menu, ID_Modulo, 1, 1, 1, 1, 1, 1 FROM Vemo_Modulos ON CONFLICT DO NOTHING"),
           {iID});
    pgExec(db, QStringLiteral("INSERT INTO ") + t.recursos + u'(' + t.chave
                   + QStringLiteral(", ID_Menu, ID_Modulo, ID_Recurso, CA, Consultar, Alterar, Incluir, Excluir, Atalho)"
                                    " SELECT $1, ID_Menu, ID_Modulo, ID_Recurso, 1, 1, 1, 1, 1, 1 FROM Vemo_Recursos"
                                    " ON CONFLICT DO NOTHING"),
           {iID});
}

void pDireitosPerfisNovos(Session& s, const QVariant&, const Delta& delta)
{
    const int chave = delta.fieldIndex(QStringLiteral("ID_Perfil"));
    if (chave < 0)
        return;
    for (const DeltaRow& row : delta.rows) {
        if (row.state == RowState::Inserted && chave < row.newValues.size() && !row.newValues[chave].isNull()) {
            pSemeiaDireitos(s.database(DbRole::Server), true, row.newValues[chave].toInt());
            s.rightsChanged();
        }
    }
}

void registerControleAcesso(Registry& registry)
{
    const QString classe = QStringLiteral("TDMUsuarios");
    registry.addMethod(classe, QStringLiteral("fDireitos_Acesso"), fDireitos_Acesso);
    registry.addMethod(classe, QStringLiteral("fGrava_Direitos"), fGrava_Direitos);
    registry.addMethod(classe, QStringLiteral("fMembros"), fMembros);
    registry.addMethod(classe, QStringLiteral("fGrava_Membros"), fGrava_Membros);
    registry.addMethod(classe, QStringLiteral("fStatus_Perfil"), fStatus_Perfil);
}

} // namespace vemo::server
