#include "ComandosAdmissao.h"

#include "Admissoes.h"
#include "ComandoEvento.h"

#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"
#include "server/methods/ServerMethods.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"

#include <QHash>
#include <QRegularExpression>

namespace vemo::server {

namespace {

constexpr int kModuloFuncionarios = 160;
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

[[noreturn]] void recusaDemissao(const QString& motivo)
{
    raiseUserMessage(QStringLiteral("Comando de demissão recusado: %1").arg(motivo));
}

[[noreturn]] void recusaOcupacao(const QString& motivo)
{
    raiseUserMessage(QStringLiteral("Comando da ocupação recusado: %1").arg(motivo));
}

// A refusal of one dismissal of a list: the caller's words, which raise.
[[noreturn]] void recusaDesligamento(const RecusaDesligamento& recusa, const Desligamento& d, const QString& motivo)
{
    recusa(d, motivo);
    raiseUserMessage(motivo);
}

// A date of a command: dd/MM/yyyy only; invalid when it is not one.
QDate dataComando(const QString& texto)
{
    return QDate::fromString(texto, kFormatoData);
}

QString textoData(const QDate& d)
{
    return d.toString(kFormatoData);
}

// The stored admission of an occupation, locked with it for the apply.
struct OcupacaoGravada {
    bool existe = false;
    int iCliente = 0;
    int iFuncionario = 0;
    int iLocal = 0;
    int iLotacao = 0;
    int iCargo = 0;
    int iMapRisco = 0;
    int iStatus = 0;
    QDate dInicio;
    QDate dFinal;
};

OcupacaoGravada ocupacaoGravada(QSqlDatabase& db, int iOcupacao)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT FA.ID_Cliente, FA.ID_Funcionario, FL.ID_Local, FL.ID_Lotacao,"
                                             " FL.ID_Cargo, COALESCE(FL.ID_MapRisco, 0), FL.Status, FL.Dta_Inicio,"
                                             " FL.Dta_Final"
                                             " FROM Func_Lotacoes FL"
                                             " INNER JOIN Func_Admissoes FA ON FA.ID_Admissao = FL.ID_Admissao"
                                             " WHERE FL.ID_Ocupacao = $1 FOR UPDATE OF FL"),
                              {iOcupacao});
    OcupacaoGravada g;
    if (r.rowCount() == 0)
        return g;
    g.existe = true;
    g.iCliente = r.value(0, 0).toInt();
    g.iFuncionario = r.value(0, 1).toInt();
    g.iLocal = r.value(0, 2).toInt();
    g.iLotacao = r.value(0, 3).toInt();
    g.iCargo = r.value(0, 4).toInt();
    g.iMapRisco = r.value(0, 5).toInt();
    g.iStatus = r.value(0, 6).toInt();
    g.dInicio = r.value(0, 7).toDate();
    g.dFinal = r.isNull(0, 8) ? QDate() : r.value(0, 8).toDate();
    return g;
}

bool existe(QSqlDatabase& db, const QString& sql, const QList<QVariant>& valores)
{
    return pgExec(db, sql, valores).rowCount() > 0;
}

// What "I" and "F" both check: the occupation as stored is the client's (and
// for "F" the employee's), at the site and map the command names, the
// company is the client's, the user the logged one, and the site one of the
// client's establishments (0: the head office).
void confereContexto(Session& s, const ComandoOcupacao& c, const OcupacaoGravada& g)
{
    if (!g.existe)
        recusaOcupacao(QStringLiteral("a ocupação %1 não existe.").arg(c.iOcupacao));
    if (g.iCliente != c.iCliente || (!c.bInclusao && g.iFuncionario != c.iFuncionario))
        recusaOcupacao(QStringLiteral("a ocupação %1 não é deste funcionário do cliente %2.")
                           .arg(c.iOcupacao)
                           .arg(c.iCliente));
    if (g.iLocal != c.iLocal)
        recusaOcupacao(QStringLiteral("a ocupação %1 não é do estabelecimento %2.").arg(c.iOcupacao).arg(c.iLocal));
    if (g.iMapRisco != c.iMapRisco)
        recusaOcupacao(
            QStringLiteral("a ocupação %1 não segue o mapeamento de riscos %2.").arg(c.iOcupacao).arg(c.iMapRisco));
    if (c.iUsuario != s.user().id)
        recusaOcupacao(QStringLiteral("o usuário %1 não é o usuário conectado.").arg(c.iUsuario));
    if (fEmpresaCliente(s, c.iCliente) != c.iEmpresa)
        recusaOcupacao(QStringLiteral("a empresa %1 não é a do contrato do cliente.").arg(c.iEmpresa));
    checkCompanyAccess(s, {c.iEmpresa});
    if (const QString alheio = fLugarAlheio(s.database(), c.iCliente, c.iLocal); !alheio.isEmpty())
        recusaOcupacao(alheio);
}

} // namespace

// The risk factors of the map at the environment and position, in its
// initial survey and not finished, that the occupation does not list yet:
// each becomes a risk factor of the occupation from the start date (its id
// from the "ID_OcupRisco" counter), with its PPE and collective protection.
QString fRiscoAtivoNoMapa(const QString& r)
{
    // In force: the initial survey's or an addendum's in force; not taken
    // away by an addendum in force.
    return QStringLiteral("%1.Status <> 1 AND (%1.ID_Levantamento = 0 OR EXISTS (SELECT 1 FROM Cli_MRAdendos XA"
                          " WHERE XA.ID_MapRisco = %1.ID_MapRisco AND XA.ID_Adendo = %1.ID_Levantamento AND XA.Status = 1))"
                          " AND NOT (%1.Opc_Adendo = 1 AND EXISTS (SELECT 1 FROM Cli_MRAdendos XD"
                          " WHERE XD.ID_MapRisco = %1.ID_MapRisco AND XD.ID_Adendo = %1.ID_AdendoSeq AND XD.Status = 1))")
        .arg(r);
}

void pCopiaRiscosMapa(QSqlDatabase& db, const ComandoOcupacao& c)
{
    // Each agent once, from its latest survey in force.
    const PgResult riscos = pgExec(db,
                                   QStringLiteral("SELECT DISTINCT ON (R.ID_Agente) R.ID_Agente, R.ID_Levantamento"
                                                  " FROM Cli_MRRiscos R"
                                                  " WHERE R.ID_MapRisco = $1 AND R.ID_Lotacao = $2 AND R.ID_Cargo = $3"
                                                  " AND %1"
                                                  " AND NOT EXISTS (SELECT 1 FROM Func_LotaRiscos FR"
                                                  " WHERE FR.ID_Ocupacao = $4 AND FR.ID_Agente = R.ID_Agente)"
                                                  " ORDER BY R.ID_Agente, R.ID_Levantamento DESC")
                                       .arg(fRiscoAtivoNoMapa(QStringLiteral("R"))),
                                   {c.iMapRisco, c.iLotacao, c.iCargo, c.iOcupacao});
    for (int i = 0; i < riscos.rowCount(); ++i) {
        const QVariant agente = riscos.value(i, 0);
        const QVariant levantamento = riscos.value(i, 1);
        const int id = fNovoID(db, 0, QStringLiteral("ID_OcupRisco"));
        const QList<QVariant> chave = {c.iMapRisco, c.iLotacao, c.iCargo, agente, id, levantamento};
        pgExec(db,
               QStringLiteral("INSERT INTO Func_LotaRiscos (ID_Ocupacao, ID_OcupRisco, ID_Risco, codFatRisR, ID_Agente,"
                              " codFatRisA, Dta_Inicio, Nivel_Obtido1, Nivel_Obtido2, Limite_Tolerancia, ID_UniMedida,"
                              " ID_TecUtilizada, tpAval, Insalubre, InsalubrePct, Periculoso, PericulosoPct,"
                              " indAposentEsp, utilizEPI, utilizEPC, eficEpc, S2240, PPP, Orig_Registro, ID_Origem)"
                              " SELECT $7, $5, R.ID_Risco, RG.codFatRis, R.ID_Agente, AG.codFatRis, $8, R.Nivel_Obtido1,"
                              " R.Nivel_Obtido2, R.Limite_Tolerancia, R.ID_UniMedida, R.ID_TecUtilizada, R.tpAval,"
                              " R.Insalubre, R.InsalubrePct, R.Periculoso, R.PericulosoPct, R.indAposentEsp, R.utilizEPI,"
                              " R.utilizEPC, R.eficEpc, R.S2240, R.PPP, 1, R.ID_MapRisco"
                              " FROM Cli_MRRiscos R"
                              " LEFT JOIN Riscos RG ON RG.ID_Risco = R.ID_Risco"
                              " LEFT JOIN Agentes AG ON AG.ID_Agente = R.ID_Agente"
                              " WHERE R.ID_MapRisco = $1 AND R.ID_Lotacao = $2 AND R.ID_Cargo = $3 AND R.ID_Agente = $4"
                              " AND R.ID_Levantamento = $6"),
               chave + QList<QVariant>{c.iOcupacao, c.dData});
        pgExec(db,
               QStringLiteral("INSERT INTO Func_LotaRiscosEPI (ID_OcupRisco, ID_EPI, Dsc_EPI, Nro_CA, Eficaz, medProtecao,"
                              " condFuncto, usoInint, przValid, periodicTroca, higienizacao)"
                              " SELECT $5, E.ID_EPI, EPI.Descricao_Abrev, EPI.Nro_CA, COALESCE(E.Eficaz, 0),"
                              " E.medProtecao, E.condFuncto, E.usoInint, E.przValid, E.periodicTroca, E.higienizacao"
                              " FROM Cli_MREPI E INNER JOIN EPI ON EPI.ID_EPI = E.ID_EPI"
                              " WHERE E.ID_MapRisco = $1 AND E.ID_Lotacao = $2 AND E.ID_Cargo = $3 AND E.ID_Agente = $4"
                              " AND E.ID_Levantamento = $6"),
               chave);
        pgExec(db,
               QStringLiteral("INSERT INTO Func_LotaRiscosEPC (ID_OcupRisco, ID_EPC, Dsc_EPC, Eficaz)"
                              " SELECT $5, E.ID_EPC, EPC.Descricao_Abrev, COALESCE(E.Eficaz, 0)"
                              " FROM Cli_MREPC E INNER JOIN EPC ON EPC.ID_EPC = E.ID_EPC"
                              " WHERE E.ID_MapRisco = $1 AND E.ID_Lotacao = $2 AND E.ID_Cargo = $3 AND E.ID_Agente = $4"
                              " AND E.ID_Levantamento = $6"),
               chave);
    }
}

void pResponsaveisDoMapa(QSqlDatabase& db, int iOcupacao, int iMapRisco, int iUsuario)
{
    pgExec(db,
           QStringLiteral("UPDATE Func_Lotacoes FL SET ID_ReprLegal = COALESCE(FL.ID_ReprLegal, M.ID_AcompPPRA),"
                          " ID_RespAmbPPP = COALESCE(FL.ID_RespAmbPPP, M.ID_RespAmbPPP) FROM Cli_MapRiscos M"
                          " WHERE FL.ID_Ocupacao = $1 AND M.ID_MapRisco = $2"),
           {iOcupacao, iMapRisco});
    pgExec(db,
           QStringLiteral("INSERT INTO Func_LotaResp (ID_Ocupacao, ID_Responsavel, Nome_Responsavel, ID_Usu_Cad)"
                          " SELECT FL.ID_Ocupacao, P.ID_Pessoa, P.Nome, $2 FROM Func_Lotacoes FL"
                          " INNER JOIN Pessoas P ON P.ID_Pessoa = FL.ID_RespAmbPPP WHERE FL.ID_Ocupacao = $1"
                          " AND NOT EXISTS (SELECT 1 FROM Func_LotaResp R WHERE R.ID_Ocupacao = FL.ID_Ocupacao)"),
           {iOcupacao, iUsuario});
}

namespace {

void pInclusao(Session& s, const ComandoOcupacao& c, const Delta& delta)
{
    if (!fGravadoNoDelta(delta, QStringLiteral("ID_Ocupacao"), c.iOcupacao, true))
        recusaOcupacao(QStringLiteral("a ocupação %1 não foi incluída com o comando.").arg(c.iOcupacao));
    QSqlDatabase& db = s.database();
    const OcupacaoGravada g = ocupacaoGravada(db, c.iOcupacao);
    confereContexto(s, c, g);
    if (g.iLotacao != c.iLotacao || g.iCargo != c.iCargo)
        recusaOcupacao(QStringLiteral("a ocupação %1 não é do ambiente %2 e cargo %3.")
                           .arg(c.iOcupacao)
                           .arg(c.iLotacao)
                           .arg(c.iCargo));
    if (g.dInicio != c.dData)
        recusaOcupacao(
            QStringLiteral("a ocupação %1 não começa em %2.").arg(c.iOcupacao).arg(textoData(c.dData)));
    if (const auto aberto = fAtendimentoAberto(db, c.iCliente, {g.iFuncionario}, c.iLocal))
        raiseUserMessage(QStringLiteral("Existe atendimento em aberto neste estabelecimento. Atendimento nº: %1")
                             .arg(aberto->iAtendimento));
    // The occupation as stored has an environment and a position (its keys).
    if (const QString alheio = fLugarAlheio(db, c.iCliente, c.iLocal, c.iLotacao, c.iCargo, c.iMapRisco);
        !alheio.isEmpty())
        recusaOcupacao(alheio);
    if (c.iMapRisco != 0) {
        pCopiaRiscosMapa(db, c);
        pResponsaveisDoMapa(db, c.iOcupacao, c.iMapRisco, s.user().id);
    }
}

void pFinalizacao(Session& s, const ComandoOcupacao& c, const Delta& delta)
{
    if (!fGravadoNoDelta(delta, QStringLiteral("ID_Ocupacao"), c.iOcupacao))
        recusaOcupacao(QStringLiteral("a ocupação %1 não foi gravada com o comando.").arg(c.iOcupacao));
    const OcupacaoGravada g = ocupacaoGravada(s.database(), c.iOcupacao);
    confereContexto(s, c, g);
    if (g.iStatus != 1 || g.dFinal != c.dData)
        recusaOcupacao(QStringLiteral("a ocupação %1 não foi gravada finalizada em %2.")
                           .arg(c.iOcupacao)
                           .arg(textoData(c.dData)));
    pEncerraRiscosOcupacao(s, c.iOcupacao, c.dData);
}

} // namespace

std::optional<ComandoDemissao> fLeComandoDemissao(const QString& sOwnerData)
{
    if (!sOwnerData.startsWith(u'D'))
        return std::nullopt;
    static const QRegularExpression forma(QStringLiteral("^D([0-9]{1,9});([0-9]{1,9});([0-9/]{10});$"));
    const QRegularExpressionMatch m = forma.match(sOwnerData);
    if (!m.hasMatch())
        recusaDemissao(QStringLiteral("formato inválido (esperado D<cliente>;<admissão>;dd/mm/aaaa;)."));
    ComandoDemissao c;
    c.iCliente = m.captured(1).toInt();
    c.iAdmissao = m.captured(2).toInt();
    c.dDemissao = dataComando(m.captured(3));
    if (!c.dDemissao.isValid())
        recusaDemissao(QStringLiteral("data de demissão %1 inválida (esperado dd/mm/aaaa).").arg(m.captured(3)));
    return c;
}

std::optional<ComandoOcupacao> fLeComandoOcupacao(const QString& sOwnerData)
{
    if (sOwnerData.isEmpty())
        return std::nullopt;
    static const QRegularExpression inclusao(QStringLiteral(
        "^I([0-9]{0,9});([0-9]{1,9});([0-9]{1,9});([0-9]{0,9});([0-9]{1,9});([0-9]{1,9});([0-9]{1,9});([0-9/]{10});"
        ";([0-9]{1,9});$"));
    static const QRegularExpression finalizacao(QStringLiteral(
        "^F([0-9]{0,9});([0-9]{1,9});([0-9]{1,9});([0-9]{1,9});([0-9]{0,9});([0-9]{1,9});([0-9/]{10});([0-9]{1,9});$"));
    ComandoOcupacao c;
    QString data;
    if (const QRegularExpressionMatch m = inclusao.match(sOwnerData); m.hasMatch()) {
        c.bInclusao = true;
        c.iEmpresa = m.captured(1).toInt();
        c.iCliente = m.captured(2).toInt();
        c.iLocal = m.captured(3).toInt();
        c.iMapRisco = m.captured(4).toInt();
        c.iOcupacao = m.captured(5).toInt();
        c.iLotacao = m.captured(6).toInt();
        c.iCargo = m.captured(7).toInt();
        data = m.captured(8);
        c.iUsuario = m.captured(9).toInt();
    } else if (const QRegularExpressionMatch f = finalizacao.match(sOwnerData); f.hasMatch()) {
        c.bInclusao = false;
        c.iEmpresa = f.captured(1).toInt();
        c.iCliente = f.captured(2).toInt();
        c.iLocal = f.captured(3).toInt();
        c.iFuncionario = f.captured(4).toInt();
        c.iMapRisco = f.captured(5).toInt();
        c.iOcupacao = f.captured(6).toInt();
        data = f.captured(7);
        c.iUsuario = f.captured(8).toInt();
    } else {
        recusaOcupacao(QStringLiteral("formato inválido (esperado I<empresa>;<cliente>;<estabelecimento>;<mapeamento>;"
                                      "<ocupação>;<ambiente>;<cargo>;dd/mm/aaaa;;<usuário>; ou F<empresa>;<cliente>;"
                                      "<estabelecimento>;<funcionário>;<mapeamento>;<ocupação>;dd/mm/aaaa;<usuário>;)."));
    }
    c.dData = dataComando(data);
    if (!c.dData.isValid())
        recusaOcupacao(QStringLiteral("data %1 inválida (esperado dd/mm/aaaa).").arg(data));
    return c;
}

QString fLugarAlheio(QSqlDatabase& db, int iCliente, int iLocal, int iLotacao, int iCargo, int iMapRisco)
{
    if (iLocal > 0
        && !existe(db,
                   QStringLiteral("SELECT 1 FROM Cli_Lotacoes WHERE ID_Lotacao = $1 AND ID_Cliente = $2"
                                  " AND Tipo_Lotacao = 1"),
                   {iLocal, iCliente}))
        return QStringLiteral("o estabelecimento %1 não é do cliente.").arg(iLocal);
    if (iLotacao > 0
        && !existe(db,
                   QStringLiteral("SELECT 1 FROM Cli_Lotacoes WHERE ID_Lotacao = $1 AND ID_Cliente = $2"
                                  " AND Tipo_Lotacao = 2"),
                   {iLotacao, iCliente}))
        return QStringLiteral("o ambiente %1 não é do cliente.").arg(iLotacao);
    if (iCargo > 0
        && !existe(db, QStringLiteral("SELECT 1 FROM Cli_Cargos WHERE ID_Cargo = $1 AND ID_Cliente = $2"),
                   {iCargo, iCliente}))
        return QStringLiteral("o cargo %1 não é do cliente.").arg(iCargo);
    if (iMapRisco > 0
        && !existe(db,
                   QStringLiteral("SELECT 1 FROM Cli_MapRiscos WHERE ID_MapRisco = $1 AND ID_Cliente = $2"
                                  " AND ID_Local = $3"),
                   {iMapRisco, iCliente, std::max(iLocal, 0)}))
        return QStringLiteral("o mapeamento de riscos %1 não é deste estabelecimento do cliente.").arg(iMapRisco);
    return QString();
}

std::optional<AtendimentoAberto> fAtendimentoAberto(QSqlDatabase& db, int iCliente, const QList<int>& funcionarios,
                                                    int iLocal)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT L.Func, A.ID_Atendimento FROM unnest($2::integer[]) WITH ORDINALITY"
                                             " AS L (Func, Ordem) CROSS JOIN LATERAL (SELECT AT.ID_Atendimento"
                                             " FROM Atendimentos AT WHERE AT.ID_Cliente = $1 AND AT.ID_Funcionario = L.Func"
                                             " AND AT.Status = 0 AND ($3 < 0 OR AT.ID_Local = $3)"
                                             " ORDER BY AT.ID_Atendimento LIMIT 1) A ORDER BY L.Ordem LIMIT 1"),
                              {iCliente, fTextoArray(funcionarios), iLocal});
    if (r.rowCount() == 0)
        return std::nullopt;
    return AtendimentoAberto{r.value(0, 0).toInt(), r.value(0, 1).toInt()};
}

void pEncerraRiscosOcupacao(Session& s, int iOcupacao, const QDate& dFinal)
{
    pgExec(s.database(),
           QStringLiteral("UPDATE Func_LotaRiscos SET Dta_Final = $2 WHERE ID_Ocupacao = $1 AND Dta_Final IS NULL"),
           {iOcupacao, dFinal});
}

void pExecComandoDemissao(Session& s, const QVariant& ownerData, const Delta& delta)
{
    const std::optional<ComandoDemissao> comando =
        fLeComandoDemissao(ownerData.isNull() ? QString() : ownerData.toString());
    if (!comando)
        return;
    const ComandoDemissao& c = *comando;
    checkModuleRights(s, {kModuloFuncionarios}, {opAlterar});
    if (!fGravadoNoDelta(delta, QStringLiteral("ID_Admissao"), c.iAdmissao))
        recusaDemissao(QStringLiteral("a admissão %1 não foi gravada com o comando.").arg(c.iAdmissao));
    const PgResult r = pgExec(s.database(),
                              QStringLiteral("SELECT ID_Cliente, Status, Dta_Demissao, ID_Funcionario"
                                             " FROM Func_Admissoes WHERE ID_Admissao = $1 FOR UPDATE"),
                              {c.iAdmissao});
    if (r.rowCount() == 0)
        recusaDemissao(QStringLiteral("a admissão %1 não existe.").arg(c.iAdmissao));
    if (r.value(0, 0).toInt() != c.iCliente)
        recusaDemissao(QStringLiteral("a admissão %1 não é do cliente %2.").arg(c.iAdmissao).arg(c.iCliente));
    if (r.value(0, 1).toInt() != 1 || r.isNull(0, 2) || r.value(0, 2).toDate() != c.dDemissao)
        recusaDemissao(QStringLiteral("a admissão %1 não foi gravada como demitida em %2.")
                           .arg(c.iAdmissao)
                           .arg(textoData(c.dDemissao)));
    if (const auto aberto = fAtendimentoAberto(s.database(), c.iCliente, {r.value(0, 3).toInt()}))
        raiseUserMessage(QStringLiteral("Existe atendimento em aberto. Atendimento nº: %1").arg(aberto->iAtendimento));
    pDesligaAdmissoes(s, c.iCliente, {Desligamento{r.value(0, 3).toInt(), c.iAdmissao, c.dDemissao}},
                      [](const Desligamento&, const QString& motivo) { recusaDemissao(motivo); });
}

void pDesligaAdmissoes(Session& s, int iCliente, const QList<Desligamento>& lista, const RecusaDesligamento& recusa)
{
    if (lista.isEmpty())
        return;
    QList<int> admissoes;
    QList<int> funcionarios;
    QStringList datas;
    QHash<int, const Desligamento*> porAdmissao;
    for (const Desligamento& d : lista) {
        admissoes << d.iAdmissao;
        funcionarios << d.iFuncionario;
        datas << d.dData.toString(Qt::ISODate);
        porAdmissao.insert(d.iAdmissao, &d);
    }
    const QString textoAdmissoes = fTextoArray(admissoes);
    const QString textoDatas = u'{' + datas.join(u',') + u'}';
    QSqlDatabase& db = s.database();
    const PgResult gravadas = pgExec(db,
                                     QStringLiteral("SELECT ID_Admissao, Dta_Admissao, CURRENT_DATE FROM Func_Admissoes"
                                                    " WHERE ID_Admissao = ANY ($1::integer[])"
                                                    " ORDER BY ID_Admissao FOR UPDATE"),
                                     {textoAdmissoes});
    QHash<int, QDate> admitidas;
    QDate hoje;
    for (int i = 0; i < gravadas.rowCount(); ++i) {
        admitidas.insert(gravadas.value(i, 0).toInt(), gravadas.value(i, 1).toDate());
        hoje = gravadas.value(i, 2).toDate();
    }
    for (const Desligamento& d : lista) {
        const auto admitida = admitidas.constFind(d.iAdmissao);
        if (admitida == admitidas.constEnd())
            recusaDesligamento(recusa, d, QStringLiteral("a admissão %1 não existe.").arg(d.iAdmissao));
        if (d.dData < *admitida)
            recusaDesligamento(recusa, d,
                               QStringLiteral("a data de demissão não pode ser menor que a data de admissão (%1).")
                                   .arg(textoData(*admitida)));
        if (d.dData > hoje)
            recusaDesligamento(recusa, d,
                               QStringLiteral("a data de demissão (%1) não pode ser posterior à data de hoje no"
                                              " servidor (%2). Corrija a data de demissão.")
                                   .arg(textoData(d.dData), textoData(hoje)));
    }
    const PgResult posteriores = pgExec(db,
                                        // Each admission's own occupations, through its key.
                                        QStringLiteral("SELECT L.Adm, F.ID_Ocupacao FROM unnest($1::integer[],"
                                                       " $2::date[]) WITH ORDINALITY AS L (Adm, Dta, Ordem)"
                                                       " CROSS JOIN LATERAL (SELECT FL.ID_Ocupacao FROM Func_Lotacoes FL"
                                                       " WHERE FL.ID_Admissao = L.Adm AND FL.Status = 0"
                                                       " AND FL.Dta_Inicio > L.Dta ORDER BY FL.ID_Ocupacao LIMIT 1) F"
                                                       " ORDER BY L.Ordem LIMIT 1"),
                                        {textoAdmissoes, textoDatas});
    if (posteriores.rowCount() > 0)
        recusaDesligamento(recusa, *porAdmissao.value(posteriores.value(0, 0).toInt()),
                           QStringLiteral("a ocupação %1, em aberto, começa depois da data de demissão. Corrija a data"
                                          " de início da ocupação ou a data de demissão.")
                               .arg(posteriores.value(0, 1).toInt()));
    pgExec(db,
           QStringLiteral("UPDATE Func_Admissoes FA SET Status = 1, Dta_Demissao = L.Dta"
                          " FROM unnest($1::integer[], $2::date[]) AS L (Adm, Dta)"
                          " WHERE FA.ID_Admissao = L.Adm"
                          " AND (FA.Status IS DISTINCT FROM 1 OR FA.Dta_Demissao IS DISTINCT FROM L.Dta)"),
           {textoAdmissoes, textoDatas});
    // The open occupations end on the dismissal date (or earlier, when one
    // already has an earlier final date), with their open risk factors.
    pgExec(db,
           QStringLiteral("WITH Finalizadas AS (UPDATE Func_Lotacoes FL SET Status = 1,"
                          " Dta_Final = LEAST(COALESCE(FL.Dta_Final, L.Dta), L.Dta)"
                          " FROM unnest($1::integer[], $2::date[]) AS L (Adm, Dta)"
                          " WHERE FL.ID_Admissao = L.Adm AND FL.Status = 0"
                          " RETURNING FL.ID_Ocupacao, FL.Dta_Final)"
                          " UPDATE Func_LotaRiscos FR SET Dta_Final = F.Dta_Final FROM Finalizadas F"
                          " WHERE FR.ID_Ocupacao = F.ID_Ocupacao AND FR.Dta_Final IS NULL"),
           {textoAdmissoes, textoDatas});
    pAtualizaVinculos(db, iCliente, funcionarios);
}

bool pReativaAdmissao(Session& s, int iCliente, int iFuncionario, int iAdmissao, const QDate& dDemissao)
{
    QSqlDatabase& db = s.database();
    const PgResult r = pgExec(db,
                              QStringLiteral("UPDATE Func_Admissoes SET Status = 0, Dta_Demissao = NULL"
                                             " WHERE ID_Admissao = $1 AND ID_Cliente = $2 AND ID_Funcionario = $3"
                                             " AND Status = 1 AND Dta_Demissao = $4"),
                              {iAdmissao, iCliente, iFuncionario, dDemissao});
    if (r.affectedRows() == 0)
        return false;
    pReabreOcupacoesDesligamento(db, iAdmissao, dDemissao);
    pAtualizaVinculo(db, iCliente, iFuncionario);
    return true;
}

void pReabreOcupacoesDesligamento(QSqlDatabase& db, int iAdmissao, const QDate& dDemissao)
{
    pgExec(db,
           QStringLiteral("WITH Reabertas AS (UPDATE Func_Lotacoes FL SET Status = 0, Dta_Final = NULL"
                          " WHERE FL.ID_Admissao = $1 AND FL.Status = 1 AND FL.Dta_Final = $2"
                          " AND NOT EXISTS (SELECT 1 FROM Func_Lotacoes P WHERE P.ID_Admissao = FL.ID_Admissao"
                          " AND P.ID_Local = FL.ID_Local AND P.ID_Ocupacao <> FL.ID_Ocupacao"
                          " AND (P.Dta_Inicio, P.ID_Ocupacao) > (FL.Dta_Inicio, FL.ID_Ocupacao))"
                          " RETURNING FL.ID_Ocupacao)"
                          " UPDATE Func_LotaRiscos FR SET Dta_Final = NULL FROM Reabertas R"
                          " WHERE FR.ID_Ocupacao = R.ID_Ocupacao AND FR.Dta_Final = $2"),
           {iAdmissao, dDemissao});
}

void pExecComandoOcupacao(Session& s, const QVariant& ownerData, const Delta& delta)
{
    const std::optional<ComandoOcupacao> comando =
        fLeComandoOcupacao(ownerData.isNull() ? QString() : ownerData.toString());
    if (!comando)
        return;
    checkModuleRights(s, {kModuloFuncionarios}, {opAlterar});
    if (comando->bInclusao)
        pInclusao(s, *comando, delta);
    else
        pFinalizacao(s, *comando, delta);
}

} // namespace vemo::server
