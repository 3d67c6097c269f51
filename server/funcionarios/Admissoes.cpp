#include "Admissoes.h"

#include "ComandoEvento.h"
#include "ComandosAdmissao.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"
#include "server/usuarios/Login.h"

#include "core/rules/UEstabilidade.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include <QSet>

#include <algorithm>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

const QString kClasse = QStringLiteral("TDMFuncionarios");
constexpr int kMenuFuncionarios = 1;
constexpr int kModuloFuncionarios = 160;
constexpr int kRecursoAdmissoes = 1; // "Registros de Admissões"

const QStringList kCadastro = {QStringLiteral("Dta_Cad"), QStringLiteral("Hora_Cad")};

// The values of a pair of columns in the rows the delta changes (old and
// new), each pair once.
QSet<QPair<int, int>> paresDoDelta(const Delta& delta, const char* a, const char* b)
{
    QSet<QPair<int, int>> pares;
    const int ia = delta.fieldIndex(QString::fromLatin1(a));
    const int ib = delta.fieldIndex(QString::fromLatin1(b));
    if (ia < 0 || ib < 0)
        return pares;
    for (const DeltaRow& row : delta.rows) {
        if (row.state == RowState::Unmodified)
            continue;
        for (const Row* valores : {&row.newValues, &row.oldValues}) {
            const QVariant va = valores->value(ia);
            const QVariant vb = valores->value(ib);
            if (va.isValid() && !va.isNull() && vb.isValid() && !vb.isNull())
                pares.insert({va.toInt(), vb.toInt()});
        }
    }
    return pares;
}

// --- Admissions --------------------------------------------------------------------------------

// An admission's main occupation below 1 means none. An admission keeps its
// occupations and stability periods: it is deleted only once they are gone.
// A new one is refused while the employee is being attended at the client;
// a reactivation reopens the occupations its dismissal ended.
void regraAdmissao(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    const LinhaDelta l(delta, row);
    if (row.state == RowState::Deleted) {
        const PgResult r = pgExec(s.database(),
                                  QStringLiteral("SELECT EXISTS (SELECT 1 FROM Func_Lotacoes WHERE ID_Admissao = $1),"
                                                 " EXISTS (SELECT 1 FROM Func_Estabilidade WHERE ID_Admissao = $1)"),
                                  {l.chave("ID_Admissao")});
        if (r.value(0, 0).toBool() || r.value(0, 1).toBool())
            raiseUserMessage(QStringLiteral("Exclusão não permitida: esta admissão possui ocupações ou períodos de"
                                            " estabilidade. Exclua-os antes de excluir a admissão."));
        return;
    }
    QSqlDatabase& db = s.database();
    // A new admission of an employee being attended at the client waits for
    // the attendance's end.
    if (row.state == RowState::Inserted) {
        if (const auto aberto = fAtendimentoAberto(db, l.inteiro("ID_Cliente"), {l.inteiro("ID_Funcionario")}))
            raiseUserMessage(
                QStringLiteral("Existe atendimento em aberto. Atendimento nº: %1").arg(aberto->iAtendimento));
    } else if (row.state == RowState::Modified && l.tem("Status") && l.alterado("Status") && l.inteiro("Status") == 0) {
        // A reactivation: what the dismissal ended, as stored, is open again.
        const PgResult r = pgExec(db,
                                  QStringLiteral("SELECT Dta_Demissao FROM Func_Admissoes WHERE ID_Admissao = $1"
                                                 " AND Status = 1 AND Dta_Demissao IS NOT NULL FOR UPDATE"),
                                  {l.chave("ID_Admissao")});
        if (r.rowCount() > 0)
            pReabreOcupacoesDesligamento(db, l.chave("ID_Admissao").toInt(), r.value(0, 0).toDate());
    }
    const int i = l.indice("ID_Ocupacao");
    if (i >= 0 && l.alterado("ID_Ocupacao") && !row.newValues.value(i).isNull() && row.newValues.value(i).toInt() < 1)
        row.newValues[i] = QVariant();
}

void aposAdmissoes(Session& s, const QVariant& ownerData, const Delta& delta)
{
    pExecComandoDemissao(s, ownerData, delta);
    for (const auto& [cliente, funcionario] : paresDoDelta(delta, "ID_Cliente", "ID_Funcionario"))
        pAtualizaVinculo(s.database(), cliente, funcionario);
}

// --- Occupations and their lists -----------------------------------------------------------------

// Every change of an occupation or of one of its lists needs the edit right
// of the employees' module at resource level too (the module level is the
// provider's applyOperation).
void direitoAdmissoes(Session& s)
{
    if (s.registry().userLoginRequired())
        checkResourceRights(s, kMenuFuncionarios, kModuloFuncionarios, kRecursoAdmissoes, opAlterar);
}

void regraLista(Session& s, const QVariant&, const Delta&, DeltaRow&)
{
    direitoAdmissoes(s);
}

// A deleted occupation takes its S-2240 rows while each is still available
// (else the delete is refused); its lists are parts of it.
void regraOcupacao(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    direitoAdmissoes(s);
    if (row.state == RowState::Deleted)
        pExcluiEventosRegistro(s, QStringLiteral("Func_Lotacoes"), LinhaDelta(delta, row).chave("ID_Ocupacao").toInt());
}

// The link rows of the admissions whose rows (keyed by sChave) the delta
// changes, brought up to date.
void atualizaVinculosDasAdmissoes(Session& s, const Delta& delta, const char* sChave)
{
    QSqlDatabase& db = s.database();
    QSet<QPair<int, int>> vinculos;
    for (const auto& [admissao, linha] : paresDoDelta(delta, "ID_Admissao", sChave)) {
        const PgResult r = pgExec(db, QStringLiteral("SELECT ID_Cliente, ID_Funcionario FROM Func_Admissoes"
                                                     " WHERE ID_Admissao = $1"),
                                  {admissao});
        if (r.rowCount() > 0)
            vinculos.insert({r.value(0, 0).toInt(), r.value(0, 1).toInt()});
    }
    for (const auto& [cliente, funcionario] : vinculos)
        pAtualizaVinculo(db, cliente, funcionario);
}

void aposOcupacoes(Session& s, const QVariant& ownerData, const Delta& delta)
{
    pExecComandoOcupacao(s, ownerData, delta);
    atualizaVinculosDasAdmissoes(s, delta, "ID_Ocupacao");
}

// --- Stability periods --------------------------------------------------------------------------

// A period deleted: one whose authorisation to dismiss inside it was ever
// recorded, or in which a dismissal exam of the employee at the client was
// made, stays in the history (core/rules/UEstabilidade.h).
void confereExclusaoEstabilidade(Session& s, const QVariant& periodo)
{
    const PgResult r = pgExec(s.database(),
                              QStringLiteral("SELECT FE.ID_Usu_Aut, FE.AutDemissional, EXISTS (SELECT 1 FROM Atendimentos A"
                                             " JOIN Func_Admissoes FA ON FA.ID_Admissao = FE.ID_Admissao"
                                             " WHERE A.ID_Cliente = FA.ID_Cliente AND A.ID_Funcionario = FA.ID_Funcionario"
                                             " AND A.Tipo_Exame = 6"
                                             " AND COALESCE(CAST(A.Dta_IniAtend AS date), A.Dta_Cad) >= FE.Dta_Inicio"
                                             " AND (FE.Dta_Final IS NULL"
                                             " OR COALESCE(CAST(A.Dta_IniAtend AS date), A.Dta_Cad) <= FE.Dta_Final))"
                                             " FROM Func_Estabilidade FE WHERE FE.ID_Estabilidade = $1 FOR UPDATE"),
                              {periodo});
    if (r.rowCount() == 0)
        return; // the delete finds no row and says so
    if (fAutorizacaoEstabilidadeRegistrada(r.value(0, 0), r.value(0, 1).toInt()) || r.value(0, 2).toBool())
        raiseUserMessage(fMsgEstabilidadeMantida());
}

// A period's row as the apply leaves it: at most one open period of a type
// per admission, checked under a lock of the admission (two workstations
// saving at once: the second waits, then is refused); a dismissal inside
// the period authorised (AutDemissional 0) only by the user whose release
// this session's confirmation gave last, never by the logged user, and no
// other user's id written without it. A deleted period: see
// confereExclusaoEstabilidade and aposEstabilidade.
void regraEstabilidade(Session& s, const QVariant&, const Delta& delta, DeltaRow& row)
{
    direitoAdmissoes(s);
    const LinhaDelta l(delta, row);
    if (row.state == RowState::Deleted) {
        confereExclusaoEstabilidade(s, l.chave("ID_Estabilidade"));
        return;
    }
    QSqlDatabase& db = s.database();
    const QVariant admissao = l.valor("ID_Admissao");
    if (l.inteiro("Status", 0) == 0) {
        pgExec(db, QStringLiteral("SELECT pg_advisory_xact_lock(hashtext('Func_Estabilidade'), $1)"), {admissao});
        const PgResult r = pgExec(db,
                                  QStringLiteral("SELECT FE.ID_Estabilidade, COALESCE(TE.Descricao, FE.Dsc_TipoEstabilidade)"
                                                 " FROM Func_Estabilidade FE"
                                                 " LEFT JOIN Tipo_Estabilidade TE"
                                                 " ON TE.ID_TipoEstabilidade = FE.ID_TipoEstabilidade"
                                                 " WHERE FE.ID_Admissao = $1 AND FE.ID_TipoEstabilidade = $2"
                                                 " AND FE.Status = 0 AND FE.ID_Estabilidade <> $3"
                                                 " ORDER BY FE.ID_Estabilidade LIMIT 1"),
                                  {admissao, l.valor("ID_TipoEstabilidade"), l.chave("ID_Estabilidade")});
        if (r.rowCount() > 0)
            raiseUserMessage(QStringLiteral("Já consta uma Estabilidade \"%1\" em aberto, ID %2")
                                 .arg(r.value(0, 1).toString())
                                 .arg(r.value(0, 0).toInt()));
    }
    const bool inserida = row.state == RowState::Inserted;
    const QVariant autorizou = l.valor("ID_Usu_Aut");
    const bool novoAutorizador = inserida ? !autorizou.isNull() && autorizou.isValid() : l.alterado("ID_Usu_Aut");
    const bool autoriza = l.inteiro("AutDemissional", 1) == 0
        && (inserida || l.alterado("AutDemissional") || novoAutorizador);
    if (!autoriza && !novoAutorizador)
        return;
    if (!autoriza || autorizou.isNull() || !autorizou.isValid())
        raiseUserMessage(QStringLiteral("O usuário que autorizou a demissão só é gravado com a autorização dada"
                                        " por ele em \"Autorizar Demissional\"."));
    if (!fLiberacaoConfirmada(s, autorizou.toInt()))
        raiseUserMessage(QStringLiteral("A autorização para demitir dentro da estabilidade deve ser liberada por outro"
                                        " usuário, com o login e a senha dele, nesta estação. Clique em \"Autorizar"
                                        " Demissional\" e peça a liberação novamente."));
}

// Deleting periods lifts their block on the dismissal as the authorisation
// would: the apply that deletes them needs the release another user gave
// on this workstation (one release for the periods of one apply).
void aposEstabilidade(Session& s, const QVariant&, const Delta& delta)
{
    const bool exclui = std::any_of(delta.rows.begin(), delta.rows.end(),
                                    [](const DeltaRow& r) { return r.state == RowState::Deleted; });
    if (exclui && fUsuarioLiberacao(s) == 0)
        raiseUserMessage(QStringLiteral("A exclusão de um período de estabilidade deve ser liberada por outro usuário,"
                                        " com o login e a senha dele, nesta estação, como a autorização para demitir"
                                        " dentro dele. Clique em \"Excluir\" e peça a liberação novamente."));
    atualizaVinculosDasAdmissoes(s, delta, "ID_Estabilidade");
}

ProviderDef lista(const char* nome, const char* tabela, const QString& statement, QStringList chaves)
{
    ProviderDef p = detailProvider(QString::fromLatin1(nome), QString::fromLatin1(tabela), statement, std::move(chaves),
                                   kModuloFuncionarios);
    p.applyOperation = opAlterar;
    p.beforeUpdateRow = regraLista;
    return p;
}

// TDMFuncionarios.fLotacoes_Funcionario: the active occupations of the
// client's employee's admission, the main one first, with the site's
// contract and the map now in force at the site (ID_MapRiscoSub).
Args fLotacoes_Funcionario(Session& s, const Args& args)
{
    const PgResult r = pgExec(
        s.connection(DbRole::Reader),
        QStringLiteral("SELECT FL.ID_Local, %1, FL.ID_Lotacao, FL.ID_Cargo,"
                       " CASE WHEN FL.ID_Local > 0 THEN LS.ID_Contrato ELSE CA.ID_Contrato END AS ID_Contrato,"
                       " FL.ID_MapRisco, FL.ID_Ocupacao,"
                       " CASE WHEN FL.ID_Local > 0 THEN LS.ID_MapRisco ELSE CA.ID_MapRisco END AS ID_MapRiscoSub,"
                       " FL.ID_MedCoord"
                       " FROM Func_Lotacoes FL"
                       " INNER JOIN Func_Admissoes FA ON FA.ID_Admissao = FL.ID_Admissao%2"
                       " LEFT JOIN Cli_LotaSub LS ON LS.ID_Lotacao = FL.ID_Local AND FL.ID_Local > 0"
                       " LEFT JOIN Cli_AD CA ON CA.ID_Cliente = FA.ID_Cliente"
                       " WHERE FA.ID_Cliente = $1 AND FA.ID_Funcionario = $2 AND FL.ID_Admissao = $3 AND FL.Status = 0"
                       " ORDER BY COALESCE(FL.ID_Ocupacao = FA.ID_Ocupacao, false) DESC, FL.Dta_Inicio DESC,"
                       " FL.ID_Ocupacao DESC")
            .arg(fColunasOcupacao(), fJuncoesOcupacao(QStringLiteral("FA.ID_Cliente"))),
        {argInt(args, 0), argInt(args, 1), argInt(args, 2)});
    return {Value::packet(pgPacket(r))};
}

} // namespace

QString fColunasOcupacao()
{
    return QStringLiteral(
        "CAST(CASE WHEN FL.ID_Local > 0 THEN OE.Descricao ELSE OC.Nome END AS varchar(100)) AS Nome_Estab,"
        " CAST(CASE WHEN FL.ID_Local > 0 THEN OE.codAmb ELSE CAST(OC.ID_Pessoa AS varchar(30)) END AS varchar(30))"
        " AS Cod_Estab,"
        " OA.Descricao AS Dsc_Amb, OA.codAmb, OG.Descricao AS Dsc_Cargo, OG.Cod_Cargo");
}

QString fJuncoesOcupacao(const QString& sCliente)
{
    return QStringLiteral(" LEFT JOIN Cli_Lotacoes OE ON OE.ID_Lotacao = FL.ID_Local AND FL.ID_Local > 0"
                          " LEFT JOIN Pessoas OC ON OC.ID_Pessoa = %1"
                          " LEFT JOIN Cli_Lotacoes OA ON OA.ID_Lotacao = FL.ID_Lotacao"
                          " LEFT JOIN Cli_Cargos OG ON OG.ID_Cargo = FL.ID_Cargo")
        .arg(sCliente);
}

void pAtualizaVinculo(QSqlDatabase& db, int iCliente, int iFuncionario)
{
    pAtualizaVinculos(db, iCliente, {iFuncionario});
}

void pAtualizaVinculos(QSqlDatabase& db, int iCliente, const QList<int>& funcionarios)
{
    if (funcionarios.isEmpty())
        return;
    pgExec(db,
           QStringLiteral("UPDATE Cli_Funcionarios CF SET ID_Admissao = A.ID_Admissao, ID_Ocupacao = A.ID_Ocupacao"
                          " FROM Cli_Funcionarios C0 LEFT JOIN LATERAL (SELECT FA.ID_Admissao,"
                          " (SELECT FL.ID_Ocupacao FROM Func_Lotacoes FL WHERE FL.ID_Admissao = FA.ID_Admissao"
                          " AND FL.Status = 0 ORDER BY COALESCE(FL.ID_Ocupacao = FA.ID_Ocupacao, false) DESC,"
                          " FL.Dta_Inicio DESC, FL.ID_Ocupacao DESC LIMIT 1) AS ID_Ocupacao"
                          " FROM Func_Admissoes FA WHERE FA.ID_Cliente = C0.ID_Cliente"
                          " AND FA.ID_Funcionario = C0.ID_Funcionario"
                          " ORDER BY FA.Status, FA.Dta_Admissao DESC, FA.ID_Admissao DESC LIMIT 1) A ON true"
                          " WHERE C0.ID_Cliente = $1 AND C0.ID_Funcionario = ANY ($2::integer[])"
                          " AND CF.ID_Cliente = C0.ID_Cliente AND CF.ID_Funcionario = C0.ID_Funcionario"
                          " AND (CF.ID_Admissao IS DISTINCT FROM A.ID_Admissao"
                          " OR CF.ID_Ocupacao IS DISTINCT FROM A.ID_Ocupacao)"),
           {iCliente, fTextoArray(funcionarios)});
    // The stability copies of the current admission's periods: any open one
    // (Estabilidade 0); the open one whose dismissal is not authorised, the
    // CIPA member's first (ID_EstabCIPA, Dta_EstabCIPA: what the dismissal
    // exam is refused by); the membership of the open CIPA period.
    pgExec(db,
           QStringLiteral("UPDATE Cli_Funcionarios CF SET"
                          " Estabilidade = CASE WHEN EXISTS (SELECT 1 FROM Func_Estabilidade E"
                          " WHERE E.ID_Admissao = CF.ID_Admissao AND E.Status = 0) THEN 0 ELSE 1 END,"
                          " ID_EstabCIPA = B.ID_Estabilidade, Dta_EstabCIPA = B.Dta_Final,"
                          " MembroCIPA = COALESCE((SELECT E.MembroCIPA FROM Func_Estabilidade E"
                          " WHERE E.ID_Admissao = CF.ID_Admissao AND E.Status = 0 AND E.ID_TipoEstabilidade = 2"
                          " ORDER BY E.ID_Estabilidade LIMIT 1), 0)"
                          " FROM Cli_Funcionarios C0 LEFT JOIN LATERAL (SELECT E.ID_Estabilidade, E.Dta_Final"
                          " FROM Func_Estabilidade E WHERE E.ID_Admissao = C0.ID_Admissao AND E.Status = 0"
                          " AND E.AutDemissional <> 0"
                          " ORDER BY (E.ID_TipoEstabilidade = 2) DESC, E.Dta_Inicio, E.ID_Estabilidade LIMIT 1) B"
                          " ON true"
                          " WHERE C0.ID_Cliente = $1 AND C0.ID_Funcionario = ANY ($2::integer[])"
                          " AND CF.ID_Cliente = C0.ID_Cliente AND CF.ID_Funcionario = C0.ID_Funcionario"),
           {iCliente, fTextoArray(funcionarios)});
}

QString fTextoArray(const QList<int>& valores)
{
    QStringList t;
    t.reserve(valores.size());
    for (int v : valores)
        t << QString::number(v);
    return u'{' + t.join(u',') + u'}';
}

void registerAdmissoes(Registry& registry)
{
    ProviderDef admissoes = detailProvider(QStringLiteral("DspFunc_Admissoes"), QStringLiteral("Func_Admissoes"),
                                           QStringLiteral("SELECT * FROM Func_Admissoes WHERE ID_Cliente = :ID_Cliente"
                                                          " AND ID_Funcionario = :ID_Funcionario"
                                                          " ORDER BY Dta_Admissao, ID_Admissao"),
                                           {QStringLiteral("ID_Admissao")}, kModuloFuncionarios);
    admissoes.readOnlyFields = kCadastro;
    admissoes.beforeUpdateRow = regraAdmissao;
    admissoes.afterApply = aposAdmissoes;
    registry.addProvider(kClasse, admissoes);
    registry.addProvider(kClasse, satelliteProvider(QStringLiteral("DspFunc_AdmissoesAd"),
                                                    QStringLiteral("Func_AdmissoesAd"), QStringLiteral("ID_Admissao"),
                                                    kModuloFuncionarios));

    const QStringList exibidas = {QStringLiteral("Nome_Estab"), QStringLiteral("Cod_Estab"), QStringLiteral("Dsc_Amb"),
                                  QStringLiteral("codAmb"),     QStringLiteral("Dsc_Cargo"), QStringLiteral("Cod_Cargo")};
    ProviderDef ocupacoes = lista("DspFunc_Lotacoes", "Func_Lotacoes",
                                  QStringLiteral("SELECT FL.*, %1 FROM Func_Lotacoes FL"
                                                 " INNER JOIN Func_Admissoes FA ON FA.ID_Admissao = FL.ID_Admissao%2"
                                                 " WHERE FA.ID_Cliente = :ID_Cliente AND FL.ID_Admissao = :ID_Admissao"
                                                 " ORDER BY FL.Dta_Inicio, FL.ID_Ocupacao")
                                      .arg(fColunasOcupacao(), fJuncoesOcupacao(QStringLiteral("FA.ID_Cliente"))),
                                  {QStringLiteral("ID_Admissao"), QStringLiteral("ID_Ocupacao")});
    ocupacoes.readOnlyFields = exibidas + kCadastro;
    ocupacoes.beforeUpdateRow = regraOcupacao;
    ocupacoes.afterApply = aposOcupacoes;
    registry.addProvider(kClasse, ocupacoes);

    registry.addProvider(kClasse, lista("DspFunc_LotacoesAd", "Func_LotacoesAd",
                                        QStringLiteral("SELECT * FROM Func_LotacoesAd WHERE ID_Ocupacao = :ID_Lotacao"),
                                        {QStringLiteral("ID_Ocupacao")}));
    registry.addProvider(kClasse, lista("DspFunc_LotaAtivPI", "Func_LotaAtivPI",
                                        QStringLiteral("SELECT * FROM Func_LotaAtivPI WHERE ID_Ocupacao = :ID_Ocupacao"
                                                       " ORDER BY codAtiv, ID_AtivPericInsal"),
                                        {QStringLiteral("ID_Ocupacao"), QStringLiteral("ID_AtivPericInsal")}));
    ProviderDef responsaveis = lista("DsFunc_LotaResp", "Func_LotaResp",
                                     QStringLiteral("SELECT * FROM Func_LotaResp WHERE ID_Ocupacao = :ID_Ocupacao"
                                                    " ORDER BY Nome_Responsavel, ID_Responsavel"),
                                     {QStringLiteral("ID_Ocupacao"), QStringLiteral("ID_Responsavel")});
    responsaveis.readOnlyFields = kCadastro;
    registry.addProvider(kClasse, responsaveis);
    ProviderDef riscos = lista("DspFunc_LotaRiscos", "Func_LotaRiscos",
                               QStringLiteral("SELECT FR.*, RG.Descricao AS Dsc_Risco, AG.Descricao AS Dsc_Agente,"
                                              " RG.Tipo_Risco, RG.Cor AS CorRisco"
                                              " FROM Func_LotaRiscos FR"
                                              " LEFT JOIN Riscos RG ON RG.ID_Risco = FR.ID_Risco"
                                              " LEFT JOIN Agentes AG ON AG.ID_Agente = FR.ID_Agente"
                                              " WHERE FR.ID_Ocupacao = :ID_Ocupacao"
                                              " ORDER BY FR.Dta_Inicio, FR.ID_OcupRisco"),
                               {QStringLiteral("ID_Ocupacao"), QStringLiteral("ID_OcupRisco")});
    riscos.readOnlyFields = {QStringLiteral("Dsc_Risco"), QStringLiteral("Dsc_Agente"), QStringLiteral("Tipo_Risco"),
                             QStringLiteral("CorRisco")};
    registry.addProvider(kClasse, riscos);
    registry.addProvider(kClasse, lista("DspFunc_LotaRiscosEPI", "Func_LotaRiscosEPI",
                                        QStringLiteral("SELECT * FROM Func_LotaRiscosEPI WHERE ID_OcupRisco = :ID_OcupRisco"
                                                       " ORDER BY Dsc_EPI, ID_EPI"),
                                        {QStringLiteral("ID_OcupRisco"), QStringLiteral("ID_EPI")}));
    registry.addProvider(kClasse, lista("DspFunc_LotaRiscosEPC", "Func_LotaRiscosEPC",
                                        QStringLiteral("SELECT * FROM Func_LotaRiscosEPC WHERE ID_OcupRisco = :ID_OcupRisco"
                                                       " ORDER BY Dsc_EPC, ID_EPC"),
                                        {QStringLiteral("ID_OcupRisco"), QStringLiteral("ID_EPC")}));

    // The logins of who created a period and who authorised its dismissal
    // come with it.
    ProviderDef estabilidade = detailProvider(QStringLiteral("DspFunc_Estabilidade"), QStringLiteral("Func_Estabilidade"),
                                              QStringLiteral("SELECT FE.*, UC.Usuario AS Usuario_Cad,"
                                                             " UA.Usuario AS Usuario_Aut FROM Func_Estabilidade FE"
                                                             " LEFT JOIN Usu_Cfg UC ON UC.ID_Usuario = FE.ID_Usu_Cad"
                                                             " LEFT JOIN Usu_Cfg UA ON UA.ID_Usuario = FE.ID_Usu_Aut"
                                                             " WHERE FE.ID_Admissao = :ID_Admissao"
                                                             " ORDER BY FE.Dta_Inicio, FE.ID_Estabilidade"),
                                              {QStringLiteral("ID_Estabilidade")}, kModuloFuncionarios);
    estabilidade.readOnlyFields = kCadastro + QStringList{QStringLiteral("Usuario_Cad"), QStringLiteral("Usuario_Aut")};
    estabilidade.applyOperation = opAlterar;
    estabilidade.beforeUpdateRow = regraEstabilidade;
    estabilidade.afterApply = aposEstabilidade;
    registry.addProvider(kClasse, estabilidade);

    registry.addMethod(kClasse, QStringLiteral("fLotacoes_Funcionario"), fLotacoes_Funcionario);
}

} // namespace vemo::server
