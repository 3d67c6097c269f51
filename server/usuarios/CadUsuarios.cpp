#include "CadUsuarios.h"

#include "Senhas.h"
#include "Sessoes.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/data/Usuarios.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

constexpr int kIdUsuarioManutencao = 2;
const QString kClasse = QStringLiteral("TDMUsuarios");

QString msgManutencao()
{
    return QStringLiteral("O registro do usuário de manutenção não pode ser alterado.");
}

// A user stays registered: his status keeps him out.
QString msgUsuarioNaoExcluido()
{
    return QStringLiteral("Um usuário não é excluído. Para que ele não entre mais no sistema, um Supervisor Vemo® o"
                          " bloqueia ou desativa pelo seu Status.");
}

using Linha = LinhaDelta;

bool supervisor(Session& s)
{
    return userRights(s).supervisor();
}

QVariant primeiro(Session& s, const QString& sql, const QList<QVariant>& valores)
{
    const PgResult r = pgExec(s.database(DbRole::Server), sql, valores);
    return r.rowCount() > 0 ? r.value(0, 0) : QVariant();
}

// The user's person row: type and status only by a supervisor, never on the
// maintenance user; a user is not deleted.
void regrasPessoa(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const Linha l(delta, row);
    if (l.estado() == RowState::Deleted) {
        if (l.inteiro("Usuario") != 0)
            raiseUserMessage(msgUsuarioNaoExcluido());
        return;
    }
    const int tipo = l.inteiro("Usuario");
    if (tipo < 0 || tipo > 6)
        raiseUserMessage(QStringLiteral("Tipo de usuário inválido."));
    if (l.alterado("Usuario") || l.alterado("Status")) {
        if (l.estado() == RowState::Modified && l.inteiro("ID_Pessoa") == kIdUsuarioManutencao)
            raiseUserMessage(msgManutencao());
        if (!supervisor(s))
            raiseUserMessage(fMsgSomenteSupervisor());
        // A user's kind decides his rights (a supervisor may everything).
        if (l.alterado("Usuario"))
            s.rightsChanged();
    }
}

// Users who may no longer log in after the apply (blocked, deactivated, of a
// kind that does not log in, expired) lose their login sessions and their
// connections at once; so does a user whose kind changed (fTipo): a session
// keeps the kind it logged in with, and a supervisor made a normal user must
// not keep a supervisor's passes. The rows written are those still marked
// changed.
AfterApply encerraSessoesDosBloqueados(const char* chave, std::initializer_list<const char*> campos,
                                       const char* fTipo = nullptr)
{
    const QList<const char*> lista(campos);
    return [chave, lista, fTipo](Session& s, const QVariant&, const Delta& delta) {
        for (const DeltaRow& row : delta.rows) {
            const Linha l(delta, row);
            if (l.estado() != RowState::Modified)
                continue;
            if (fTipo && l.alterado(fTipo))
                pEncerraSessoesDoUsuario(s, l.inteiro(chave));
            else if (std::any_of(lista.begin(), lista.end(), [&](const char* c) { return l.alterado(c); }))
                pEncerraSessoesSeBloqueado(s, l.inteiro(chave));
        }
    };
}

// The login settings (see the header).
void regrasUsu_Cfg(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const Linha l(delta, row);
    const int id = l.inteiro("ID_Usuario");
    if (l.estado() == RowState::Deleted)
        raiseUserMessage(msgUsuarioNaoExcluido());
    const bool login = l.alterado("Usuario");
    const bool chaves = l.alterado("Alt_Senha") || l.alterado("Senha_Expira");
    if (id == kIdUsuarioManutencao && (login || chaves))
        raiseUserMessage(msgManutencao());
    if ((chaves || l.alterado("Dta_Expiracao")) && !supervisor(s))
        raiseUserMessage(fMsgSomenteSupervisor());
    if (!login)
        return;
    if (!supervisor(s)) {
        // Users change their own login only where they may change their password.
        const QVariant alt = primeiro(s, QStringLiteral("SELECT Alt_Senha FROM Usu_Cfg WHERE ID_Usuario = $1"), {id});
        if (id != s.user().id || !alt.isValid() || alt.toInt() != 0)
            raiseUserMessage(fMsgSomenteSupervisor());
    }
    const QString sLogin = l.valor("Usuario").toString();
    if (sLogin.trimmed().isEmpty())
        return;
    // Two saves of one login wait for each other: the second finds the
    // first's row (the unique index holds it in any case).
    pgExec(s.database(DbRole::Server), QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(vemo_chave_texto($1)))"),
           {sLogin});
    const PgResult outro = pgExec(s.database(DbRole::Server),
                                  QStringLiteral("SELECT P.Nome FROM Usu_Cfg CFG INNER JOIN Pessoas P"
                                                 " ON P.ID_Pessoa = CFG.ID_Usuario"
                                                 " WHERE vemo_chave_texto(CFG.Usuario) = vemo_chave_texto($1)"
                                                 " AND CFG.ID_Usuario <> $2 ORDER BY CFG.ID_Usuario LIMIT 1"),
                                  {sLogin, id});
    if (outro.rowCount() > 0)
        raiseUserMessage(QStringLiteral("Usuário já está cadastrado para") + u' ' + outro.text(0, 0));
}

// The companies of a user: the partner of an accredited user or accountant
// with login, and the doctor's week at each logon company.
void regrasUsu_Empresas(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const Linha l(delta, row);
    if (l.inteiro("Tipo_Empresa") != 0 || l.estado() == RowState::Modified)
        return;
    QSqlDatabase& db = s.database(DbRole::Server);
    const QVariant usuario = l.valor("ID_Usuario");
    const QVariant empresa = l.valor("ID_Empresa");
    if (l.estado() == RowState::Deleted) {
        pgExec(db, QStringLiteral("DELETE FROM Usu_MedHorario WHERE ID_Usuario = $1 AND ID_Empresa = $2"),
               {usuario, empresa});
        return;
    }
    const PgResult u = pgExec(db,
                              QStringLiteral("SELECT P.Usuario, CFG.ID_Parceiro, PC.Medico FROM Pessoas P"
                                             " LEFT JOIN Usu_Cfg CFG ON CFG.ID_Usuario = P.ID_Pessoa"
                                             " LEFT JOIN Prof_Cfg PC ON PC.ID_Profissional = P.ID_Pessoa"
                                             " WHERE P.ID_Pessoa = $1"),
                              {usuario});
    if (u.rowCount() == 0)
        raiseUserMessage(QStringLiteral("Usuário não encontrado."));
    const int tipo = u.value(0, 0).toInt();
    const bool temParceiro = !u.isNull(0, 1) && u.value(0, 1).toInt() > 0;
    if ((tipo == 5 || tipo == 6) && !temParceiro)
        raiseUserMessage(QStringLiteral("Obrigatório o preenchimento do parceiro ") + fRotuloParceiro(tipo)
                         + QStringLiteral("."));
    if (u.isNull(0, 2) || u.value(0, 2).toInt() != 0)
        return;
    for (const DiaAtendimento& d : fSemanaPadrao()) {
        pgExec(db,
               QStringLiteral("INSERT INTO Usu_MedHorario (ID_Usuario, ID_Empresa, Dia_Semana, Atende, Atend_Hora_Ini,"
                              " Atend_Inter_Ini, Atend_Inter_Fin, Atend_Hora_Fin, Atend_Intervalo, Atend_Max_Manha,"
                              " Atend_Max_Tarde, Status, Dta_Cad, Hora_Cad, ID_Usu_Cad)"
                              " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, 0, CURRENT_DATE,"
                              " CAST(LOCALTIME AS time(0)), $12) ON CONFLICT DO NOTHING"),
               {usuario, empresa, d.diaSemana, d.atende, d.horaIni, d.interIni, d.interFin, d.horaFin, d.intervalo,
                d.maxManha, d.maxTarde, s.user().id});
    }
}

// A schedule day's times must make sense before the scheduling reads them:
// the row as it will be, its stored values where the change does not carry
// a column.
void regrasUsu_MedHorario(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const Linha l(delta, row);
    if (l.estado() == RowState::Deleted)
        return;
    static const char* const colunas[] = {"Atende", "Atend_Hora_Ini", "Atend_Inter_Ini", "Atend_Inter_Fin",
                                          "Atend_Hora_Fin", "Atend_Intervalo", "Atend_Max_Manha", "Atend_Max_Tarde"};
    PgResult gravado;
    if (l.estado() == RowState::Modified) {
        QStringList lista;
        for (const char* c : colunas)
            lista << QString::fromLatin1(c);
        gravado = pgExec(s.database(DbRole::Server),
                         QStringLiteral("SELECT %1 FROM Usu_MedHorario WHERE ID_Usuario = $1 AND ID_Empresa = $2"
                                        " AND Dia_Semana = $3")
                             .arg(lista.join(QStringLiteral(", "))),
                         {l.valor("ID_Usuario"), l.valor("ID_Empresa"), l.valor("Dia_Semana")});
    }
    int valores[std::size(colunas)];
    for (size_t i = 0; i < std::size(colunas); ++i) {
        if (l.tem(colunas[i]) || gravado.rowCount() == 0)
            valores[i] = l.inteiro(colunas[i], i == 0 ? 1 : 0);
        else
            valores[i] = gravado.isNull(0, int(i)) ? 0 : gravado.value(0, int(i)).toInt();
    }
    DiaAtendimento d;
    d.diaSemana = l.inteiro("Dia_Semana");
    d.atende = valores[0];
    d.horaIni = valores[1];
    d.interIni = valores[2];
    d.interFin = valores[3];
    d.horaFin = valores[4];
    d.intervalo = valores[5];
    d.maxManha = valores[6];
    d.maxTarde = valores[7];
    const QString erro = fConfereHorario(d);
    if (!erro.isEmpty())
        raiseUserMessage(erro);
}

// A technical-staff pay row: a positive service value needs the quantity
// its package covers; columns the change does not carry keep their stored
// values.
void regrasUsu_PgtoTSeg(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const Linha l(delta, row);
    if (l.estado() == RowState::Deleted)
        return;
    QVariant valor = l.valor("Vlr_TSeg");
    QVariant qtde = l.valor("Qtde_Coberto");
    if (l.estado() == RowState::Modified && (!l.tem("Vlr_TSeg") || !l.tem("Qtde_Coberto"))) {
        const PgResult r = pgExec(s.database(DbRole::Server),
                                  QStringLiteral("SELECT Vlr_TSeg, Qtde_Coberto FROM Usu_PgtoTSeg"
                                                 " WHERE ID_Usuario = $1 AND ID_Produto = $2"),
                                  {l.valor("ID_Usuario"), l.valor("ID_Produto")});
        if (r.rowCount() > 0) {
            if (!l.tem("Vlr_TSeg"))
                valor = r.value(0, 0);
            if (!l.tem("Qtde_Coberto"))
                qtde = r.value(0, 1);
        }
    }
    const QString erro = fConferePgtoTSeg(valor.isNull() ? 0.0 : valor.toDouble(), qtde.isNull() ? 0 : qtde.toInt());
    if (!erro.isEmpty())
        raiseUserMessage(erro);
}

ProviderDef satelite(const char* nome, const char* tabela, const char* chave, const QString& selectFrom,
                     const QString& condicao)
{
    ProviderDef p;
    p.name = QString::fromLatin1(nome);
    p.rightsModules = {201};
    p.selectFrom = selectFrom;
    p.statement = selectFrom + QStringLiteral(" WHERE ") + condicao;
    p.updateTable = QString::fromLatin1(tabela);
    p.keyFields = QString::fromLatin1(chave).split(u',');
    p.applyRole = DbRole::Server;
    return p;
}

Args fDefine_Senha(Session& s, const Args& args)
{
    const qint64 id = argInt(args, 0);
    const QString senha = argText(args, 1);
    if (!supervisor(s))
        raiseUserMessage(QStringLiteral("Somente o supervisor pode definir a senha de outro usuário."));
    if (id == kIdUsuarioManutencao)
        raiseUserMessage(msgManutencao());
    if (id == s.user().id)
        raiseUserMessage(QStringLiteral("Para alterar a própria senha informe a senha atual (Alterar Senha)."));
    QSqlDatabase& db = s.database(DbRole::Server);
    const PgResult u = pgExec(db,
                              QStringLiteral("SELECT P.Usuario, CFG.Alt_Senha FROM Pessoas P INNER JOIN Usu_Cfg CFG"
                                             " ON CFG.ID_Usuario = P.ID_Pessoa WHERE P.ID_Pessoa = $1"),
                              {id});
    if (u.rowCount() == 0)
        raiseUserMessage(QStringLiteral("Usuário não encontrado."));
    if (!fRegraTipoUsuario(u.value(0, 0).toInt()).loginObrigatorio)
        raiseUserMessage(QStringLiteral("Este tipo de usuário não tem senha no sistema."));
    pConfereRegraSenha(senha);
    pgExec(db,
           QStringLiteral("INSERT INTO Usu_Senhas (ID_Usuario, Senha_Hash) VALUES ($1, $2)"
                          " ON CONFLICT (ID_Usuario) DO UPDATE SET Senha_Hash = EXCLUDED.Senha_Hash"),
           {id, fHashSenha(senha)});
    // A user who may change his password replaces this one at his next login.
    const bool umaVez = fPodeAlterarPropriaSenha(u.value(0, 0).toInt(), u.isNull(0, 1) ? 1 : u.value(0, 1).toInt());
    pgExec(db, QStringLiteral("UPDATE Usu_Cfg SET Deve_AltSenha = $2 WHERE ID_Usuario = $1"), {id, umaVez ? 0 : 1});
    // Whoever is logged in as that user now needs the new password.
    pEncerraSessoesDoUsuario(s, int(id));
    return {Value::boolean(true)};
}

} // namespace

void registerCadUsuarios(Registry& registry)
{
    // The users module dataset: the person row of each user, with the login
    // as a display column.
    ProviderDef usuarios = satelite(
        "DspUsuarios", "Pessoas", "ID_Pessoa",
        QStringLiteral("SELECT P.*, CFG.Usuario AS Usuario_Login FROM Pessoas P"
                       " LEFT JOIN Usu_Cfg CFG ON CFG.ID_Usuario = P.ID_Pessoa"),
        QStringLiteral("P.ID_Pessoa = :ID_Pessoa"));
    usuarios.modules = {201};
    usuarios.rightsModules.clear();
    usuarios.readOnlyFields = {QStringLiteral("Usuario_Login")};
    usuarios.insertBySupervisorOnly = true;
    usuarios.beforeUpdateRow = regrasPessoa;
    usuarios.afterApply = encerraSessoesDosBloqueados("ID_Pessoa", {"Status"}, "Usuario");
    registry.addProvider(kClasse, usuarios);

    QString lembretes;
    for (const char* l : {"Compromisso", "Contratos", "PPRA", "PCMAT", "LTCAT", "PCMSO", "CroAcoesMetas", "CIPA",
                          "Vacinas", "Servicos", "ConvCli", "ExMedPer"})
        lembretes += QStringLiteral(", Lemb_") + QString::fromLatin1(l);
    ProviderDef cfg = satelite("DspUsu_Cfg", "Usu_Cfg", "ID_Usuario",
                               QStringLiteral("SELECT ID_Usuario, Usuario, Senha_Expira, Dta_Expiracao, Alt_Senha,"
                                              " Deve_AltSenha, ID_Parceiro, Obs_Bloqueio")
                                   + lembretes + QStringLiteral(" FROM Usu_Cfg"),
                               QStringLiteral("ID_Usuario = :ID_Pessoa"));
    cfg.readOnlyFields = {QStringLiteral("Deve_AltSenha")};
    cfg.uniqueFields = {QStringLiteral("Usuario")};
    cfg.beforeUpdateRow = regrasUsu_Cfg;
    cfg.afterApply = encerraSessoesDosBloqueados("ID_Usuario", {"Senha_Expira", "Dta_Expiracao"});
    registry.addProvider(kClasse, cfg);

    registry.addProvider(kClasse, satelite("DspUsu_Ad", "Usu_Ad", "ID_Usuario", QStringLiteral("SELECT * FROM Usu_Ad"),
                                           QStringLiteral("ID_Usuario = :ID_Pessoa")));
    registry.addProvider(kClasse, satelite("DspProf_Cfg", "Prof_Cfg", "ID_Profissional",
                                           QStringLiteral("SELECT * FROM Prof_Cfg"),
                                           QStringLiteral("ID_Profissional = :ID_Pessoa")));
    registry.addProvider(kClasse, satelite("DpsPess_Fisica", "Pess_Fisica", "ID_Pessoa",
                                           QStringLiteral("SELECT * FROM Pess_Fisica"),
                                           QStringLiteral("ID_Pessoa = :ID_Pessoa")));
    registry.addProvider(kClasse, satelite("DspPess_Obs", "Pess_Obs", "ID_Pessoa",
                                           QStringLiteral("SELECT * FROM Pess_Obs"),
                                           QStringLiteral("ID_Pessoa = :ID_Pessoa")));

    ProviderDef empresas = satelite(
        "DspUsu_Empresas", "Usu_Empresas", "ID_Usuario,ID_Empresa",
        QStringLiteral("SELECT UE.ID_Usuario, UE.ID_Empresa, P.Nome AS Nome_Empresa, P.Nro_Docto, UE.Status,"
                       " UE.Tipo_Empresa FROM Usu_Empresas UE LEFT JOIN Pessoas P ON P.ID_Pessoa = UE.ID_Empresa"),
        QStringLiteral("UE.ID_Usuario = :ID_Usuario ORDER BY P.Nome"));
    empresas.readOnlyFields = {QStringLiteral("Nome_Empresa"), QStringLiteral("Nro_Docto")};
    empresas.beforeUpdateRow = regrasUsu_Empresas;
    // The links themselves, and the doctor's hours at each linked company:
    // the users register gives a company to a user who has none of it yet.
    empresas.companyFields = {};
    registry.addProvider(kClasse, empresas);

    ProviderDef horario = satelite("DspUsu_MedHorario", "Usu_MedHorario", "ID_Usuario,ID_Empresa,Dia_Semana",
                                   QStringLiteral("SELECT * FROM Usu_MedHorario"),
                                   QStringLiteral("ID_Empresa = :ID_Empresa AND ID_Usuario = :ID_Usuario"
                                                  " ORDER BY Dia_Semana"));
    horario.beforeUpdateRow = regrasUsu_MedHorario;
    horario.companyFields = {};
    registry.addProvider(kClasse, horario);

    // The pay tables, with the description of each product.
    const auto pagamento = [](const char* nome, const char* tabela) {
        const QString t = QString::fromLatin1(tabela);
        ProviderDef p = satelite(nome, tabela, "ID_Usuario,ID_Produto",
                                 QStringLiteral("SELECT T.*, PRD.Descricao AS DscProduto FROM %1 T"
                                                " LEFT JOIN Produtos PRD ON PRD.ID_Produto = T.ID_Produto")
                                     .arg(t),
                                 QStringLiteral("T.ID_Usuario = :ID_Pessoa ORDER BY PRD.Descricao"));
        p.readOnlyFields = {QStringLiteral("DscProduto")};
        return p;
    };
    ProviderDef tecnico = pagamento("DspUsu_PgtoTSeg", "Usu_PgtoTSeg");
    tecnico.beforeUpdateRow = regrasUsu_PgtoTSeg;
    registry.addProvider(kClasse, tecnico);
    registry.addProvider(kClasse, pagamento("DspUsu_PgtoMed", "Usu_PgtoMed"));

    // A seller's commission per product, per billing band, goals and regions.
    registry.addProvider(kClasse, pagamento("DspUsu_VdrComProd", "Usu_VdrComProd"));
    registry.addProvider(kClasse, satelite("DspUsu_VdrComFaixas", "Usu_VdrComFaixas", "ID_Usuario,Vlr_Faixa",
                                           QStringLiteral("SELECT * FROM Usu_VdrComFaixas"),
                                           QStringLiteral("ID_Usuario = :ID_Pessoa ORDER BY Vlr_Faixa")));
    registry.addProvider(kClasse, satelite("DspUsu_VdrMetas", "Usu_VdrMetas", "ID_Usuario,Dta_Inicial",
                                           QStringLiteral("SELECT * FROM Usu_VdrMetas"),
                                           QStringLiteral("ID_Usuario = :ID_Pessoa ORDER BY Dta_Inicial")));
    ProviderDef regioes = satelite("DspUsu_VdrRegioes", "Usu_VdrRegioes", "ID_Usuario,ID_Regiao",
                                   QStringLiteral("SELECT T.*, R.Descricao AS DscRegiao FROM Usu_VdrRegioes T"
                                                  " LEFT JOIN Regioes R ON R.ID_Regiao = T.ID_Regiao"),
                                   QStringLiteral("T.ID_Usuario = :ID_Pessoa ORDER BY R.Descricao"));
    regioes.readOnlyFields = {QStringLiteral("DscRegiao")};
    registry.addProvider(kClasse, regioes);

    registry.addMethod(kClasse, QStringLiteral("fDefine_Senha"), fDefine_Senha);
}

} // namespace vemo::server
