#include "CicloMapas.h"
#include "CopiaMapas.h"

#include "server/funcionarios/Admissoes.h"
#include "server/funcionarios/ComandosAdmissao.h"
#include "server/methods/ServerMethods.h"
#include "server/core/DbErrors.h"
#include "server/core/LinhaDelta.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "core/rules/UAdendosMapa.h"
#include "core/rules/UCopiasMapa.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"

#include <QDebug>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

const QString kClientesCiclo = QStringLiteral("TDMClientes");
constexpr int kMenuMapas = 2;
constexpr int kModuloMapasCiclo = 301;

// Resources of the maps' module.
enum RecursoMapa {
    recElaborarPPRA = 1,
    recFinalizarPPRA = 2, // also both reopens
    recElaborarLTCAT = 4,
    recFinalizarLTCAT = 5,
    recElaborarPCMSO = 7,
    recVigenciaPCMSO = 8,
    recVigenciaAdendo = 13,
};

void exigeRecurso(Session& s, int recurso)
{
    checkResourceRights(s, kMenuMapas, kModuloMapasCiclo, recurso, opAcesso);
}

int inteiroOu(const QVariant& v, int padrao)
{
    return v.isValid() && !v.isNull() ? v.toInt() : padrao;
}

} // namespace

MapaGravado fMapaTrancado(QSqlDatabase& db, qint64 mapa)
{
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT ID_Cliente, ID_Local, Status, Status_PPRA, Status_LTCAT, Status_PCMSO,"
                                             " COALESCE(tpLevFatRiscos, 0), COALESCE(eSocial, 1), ID_RespAmbPPP,"
                                             " ID_MedCoord, ID_Empresa FROM Cli_MapRiscos WHERE ID_MapRisco = $1"
                                             " FOR UPDATE"),
                              {mapa});
    MapaGravado m;
    if (r.rowCount() == 0)
        return m;
    m.existe = true;
    m.cliente = r.value(0, 0).toLongLong();
    m.local = inteiroOu(r.value(0, 1), 0);
    m.status = inteiroOu(r.value(0, 2), 0);
    m.ppra = inteiroOu(r.value(0, 3), 0);
    m.ltcat = inteiroOu(r.value(0, 4), 0);
    m.pcmso = inteiroOu(r.value(0, 5), 0);
    m.tpLev = inteiroOu(r.value(0, 6), 0);
    m.eSocial = inteiroOu(r.value(0, 7), 1);
    m.respAmb = r.value(0, 8);
    m.medCoord = r.value(0, 9);
    m.empresa = inteiroOu(r.value(0, 10), 0);
    return m;
}

VigenciaGravada fVigenciaTrancada(QSqlDatabase& db, qint64 cliente, qint64 local, bool trancar)
{
    const QString tranca = trancar ? QStringLiteral(" FOR UPDATE") : QString();
    const PgResult r = local > 0
        ? pgExec(db,
                 QStringLiteral("SELECT CLS.ID_Contrato, CLS.ID_MapRisco FROM Cli_LotaSub CLS"
                                " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CLS.ID_Lotacao"
                                " WHERE CLS.ID_Lotacao = $1 AND CL.ID_Cliente = $2")
                     + (trancar ? QStringLiteral(" FOR UPDATE OF CLS") : QString()),
                 {local, cliente})
        : pgExec(db, QStringLiteral("SELECT ID_Contrato, ID_MapRisco FROM Cli_AD WHERE ID_Cliente = $1") + tranca,
                 {cliente});
    VigenciaGravada v;
    if (r.rowCount() == 0)
        return v;
    v.existe = true;
    v.contrato = inteiroOu(r.value(0, 0), 0);
    v.mapa = inteiroOu(r.value(0, 1), 0);
    return v;
}

namespace {

// --- The map provider's state steps -------------------------------------------------------

QVariant valorNovo(const Delta& delta, const DeltaRow& row, const char* campo, bool* mudou = nullptr)
{
    const int i = delta.fieldIndex(QString::fromLatin1(campo));
    const bool alterado = i >= 0 && row.changed(i);
    if (mudou)
        *mudou = alterado;
    if (i < 0)
        return {};
    return row.state == RowState::Inserted || alterado ? row.newValues.value(i) : row.oldValues.value(i);
}

// The tables the copy writes: the risks, then the lists that hang on a risk.
const char* const kTabelasRiscoGrupo[] = {"Cli_MRRiscos",        "Cli_MRRiscosAd",      "Cli_MRPontosAvaliacao",
                                          "Cli_MRIluminamento",  "Cli_MRFonGeradoras",  "Cli_MRMeiPropagacao",
                                          "Cli_MRViaPenetracao", "Cli_MRPosDanSaude",   "Cli_MREPI",
                                          "Cli_MREPC",           "Cli_MRMedControle"};

// Hands the environments' group risks of the initial survey to their
// positions: the copies whose group risk (or position) is gone go, the copies
// an earlier finish made take the PPRA's part of their group risk again (the
// LTCAT's and the PCMSO's part of each copy stays), and the positions without
// a row of the agent get a new copy with the lists. The columns of the tables
// come from one read of the catalogue.
void pCopiaRiscosGrupo(Session& s, qint64 mapa)
{
    QSqlDatabase& db = s.database(DbRole::Client);
    pgExec(db, fSqlRemoveCopiasGrupo(), {mapa});
    QStringList tabelas;
    for (const char* t : kTabelasRiscoGrupo)
        tabelas << QString::fromLatin1(t);
    const QHash<QString, QStringList> colunas = fColunasCopiaveis(db, tabelas);
    const auto daTabela = [&](const QString& tabela) { return colunas.value(tabela.toLower()); };
    // The user ($2) only where a statement writes the audit.
    for (const QString& sql : fSqlAtualizaCopiasGrupo(daTabela))
        pgExec(db, sql, sql.contains(QStringLiteral("$2")) ? QList<QVariant>{mapa, s.user().id} : QList<QVariant>{mapa});
    pgExec(db, fSqlRiscosGrupo(daTabela), {mapa, s.user().id});
}

// "G" + map + ";0;" + user + ";", read strictly.
void pComandoGrupo(Session& s, const QString& comando, qint64 mapaLinha)
{
    static const QRegularExpression forma(QStringLiteral("^G([0-9]{1,9});0;([0-9]{1,9});$"));
    const QRegularExpressionMatch m = forma.match(comando);
    if (!m.hasMatch())
        raiseUserMessage(QStringLiteral("Comando do PPRA por grupo homogêneo recusado: \"%1\" não tem a forma "
                                        "G<mapeamento>;0;<usuário>;.")
                             .arg(comando.left(40)));
    if (m.captured(1).toLongLong() != mapaLinha)
        raiseUserMessage(QStringLiteral("Comando do PPRA por grupo homogêneo recusado: ele nomeia o mapeamento %1, "
                                        "mas a gravação é do mapeamento %2.")
                             .arg(m.captured(1))
                             .arg(mapaLinha));
    if (m.captured(2).toLongLong() != s.user().id)
        raiseUserMessage(QStringLiteral("Comando do PPRA por grupo homogêneo recusado: ele nomeia o usuário %1, que "
                                        "não é o usuário conectado.")
                             .arg(m.captured(2)));
}

} // namespace

namespace {

// A copy of a group risk (alias C) and its group's row (alias G) of the same
// environment, agent and survey.
const QString kCopiaDoGrupo = QStringLiteral(
    "G.ID_MapRisco = C.ID_MapRisco AND G.ID_Lotacao = C.ID_Lotacao AND G.ID_Cargo = 0 AND G.ID_Agente = C.ID_Agente"
    " AND G.ID_Levantamento = C.ID_Levantamento");

// A row of a list (alias L) hanging on the copy C.
const QString kDaCopia = QStringLiteral("L.ID_MapRisco = C.ID_MapRisco AND L.ID_Lotacao = C.ID_Lotacao"
                                        " AND L.ID_Cargo = C.ID_Cargo AND L.ID_Agente = C.ID_Agente"
                                        " AND L.ID_Levantamento = C.ID_Levantamento");

// The columns of a risk that the LTCAT and the PCMSO record on each
// position: its classification, the S-2240 and the documents it shows in.
bool colunaDeOutroPrograma(const QString& coluna)
{
    static const QStringList outras{QStringLiteral("insalubre"),     QStringLiteral("insalubrepct"),
                                    QStringLiteral("periculoso"),    QStringLiteral("periculosopct"),
                                    QStringLiteral("indaposentesp"), QStringLiteral("s2240"),
                                    QStringLiteral("ltcat"),         QStringLiteral("pcmso"),
                                    QStringLiteral("aso"),           QStringLiteral("ppp")};
    return outras.contains(coluna);
}

bool colunaDaCopia(const QString& coluna)
{
    static const QStringList proprias{QStringLiteral("id_cargo"),   QStringLiteral("dta_cad"),
                                      QStringLiteral("hora_cad"),   QStringLiteral("id_usu_cad"),
                                      QStringLiteral("tplevfatriscos"), QStringLiteral("orig_ghe")};
    return proprias.contains(coluna);
}

bool colunaChave(const QString& coluna)
{
    static const QStringList chave{QStringLiteral("id_maprisco"), QStringLiteral("id_lotacao"), QStringLiteral("id_cargo"),
                                   QStringLiteral("id_agente"), QStringLiteral("id_levantamento")};
    return chave.contains(coluna);
}

} // namespace

QString fSqlRemoveCopiasGrupo()
{
    // The copies whose group risk or position left the map; the lists
    // hanging on them go by the tables' cascades, their measures (kept by
    // the map) here.
    return QStringLiteral("WITH idas AS (SELECT C.ID_Lotacao, C.ID_Cargo, C.ID_Agente, C.ID_Levantamento"
                          " FROM Cli_MRRiscos C WHERE C.ID_MapRisco = $1 AND C.Orig_GHE = 1"
                          " AND (NOT EXISTS (SELECT 1 FROM Cli_MRRiscos G WHERE ")
        + kCopiaDoGrupo
        + QStringLiteral(") OR NOT EXISTS (SELECT 1 FROM Cli_MRCargos P WHERE P.ID_MapRisco = C.ID_MapRisco"
                         " AND P.ID_Lotacao = C.ID_Lotacao AND P.ID_Cargo = C.ID_Cargo))),"
                         " medidas AS (DELETE FROM Cli_MRMedControle M USING idas I"
                         " WHERE M.ID_MapRisco = $1 AND M.ID_Lotacao = I.ID_Lotacao AND M.ID_Cargo = I.ID_Cargo"
                         " AND M.ID_Agente = I.ID_Agente AND M.ID_Levantamento = I.ID_Levantamento AND M.MR_Nivel = 4)"
                         " DELETE FROM Cli_MRRiscos R USING idas I WHERE R.ID_MapRisco = $1"
                         " AND R.ID_Lotacao = I.ID_Lotacao AND R.ID_Cargo = I.ID_Cargo AND R.ID_Agente = I.ID_Agente"
                         " AND R.ID_Levantamento = I.ID_Levantamento");
}

QStringList fSqlAtualizaCopiasGrupo(const std::function<QStringList(const QString& tabela)>& colunasDaTabela)
{
    const auto minusculas = [&](const QString& tabela) {
        QStringList c;
        for (const QString& n : colunasDaTabela(tabela))
            c << n.toLower();
        return c;
    };
    QStringList sql;

    // The risk: the PPRA's columns from the group's row.
    QStringList atribui;
    for (const QString& c : minusculas(QStringLiteral("Cli_MRRiscos"))) {
        if (!colunaChave(c) && !colunaDaCopia(c) && !colunaDeOutroPrograma(c))
            atribui << c + QStringLiteral(" = G.") + c;
    }
    sql << QStringLiteral("UPDATE Cli_MRRiscos C SET %1 FROM Cli_MRRiscos G WHERE C.ID_MapRisco = $1"
                          " AND C.Orig_GHE = 1 AND ")
                   .arg(atribui.join(QStringLiteral(", ")))
            + kCopiaDoGrupo;

    // The PPRA's opinion; the LTCAT's conclusion and the medical
    // orientations of the copy stay.
    sql << QStringLiteral("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                          " Conc_PPRA) SELECT C.ID_MapRisco, C.ID_Lotacao, C.ID_Cargo, C.ID_Agente, C.ID_Levantamento,"
                          " G.Conc_PPRA FROM Cli_MRRiscos C INNER JOIN Cli_MRRiscosAd G ON ")
            + kCopiaDoGrupo
            + QStringLiteral(" WHERE C.ID_MapRisco = $1 AND C.Orig_GHE = 1"
                             " ON CONFLICT (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento)"
                             " DO UPDATE SET Conc_PPRA = EXCLUDED.Conc_PPRA");
    sql << QStringLiteral("UPDATE Cli_MRRiscosAd L SET Conc_PPRA = NULL FROM Cli_MRRiscos C WHERE C.ID_MapRisco = $1"
                          " AND C.Orig_GHE = 1 AND ")
            + kDaCopia + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Cli_MRRiscosAd G WHERE ") + kCopiaDoGrupo
            + QStringLiteral(")");

    // The survey's lists are the PPRA's: the group's again.
    for (const char* tabela : kTabelasRiscoGrupo) {
        const QString t = QString::fromLatin1(tabela);
        if (t == QStringLiteral("Cli_MRRiscos") || t == QStringLiteral("Cli_MRRiscosAd")
            || t == QStringLiteral("Cli_MRMedControle"))
            continue;
        const QStringList todas = minusculas(t);
        QStringList c;
        for (const QString& n : todas) {
            if (!colunaDaCopia(n))
                c << n;
        }
        const bool auditoria = todas.contains(QStringLiteral("id_usu_cad"));
        QStringList origem;
        for (const QString& n : c)
            origem << QStringLiteral("G.") + n;
        sql << QStringLiteral("DELETE FROM %1 L USING Cli_MRRiscos C WHERE C.ID_MapRisco = $1 AND C.Orig_GHE = 1 AND ")
                       .arg(t)
                + kDaCopia;
        sql << QStringLiteral("INSERT INTO %1 (%2, ID_Cargo%3) SELECT %4, C.ID_Cargo%5 FROM %1 G"
                              " INNER JOIN Cli_MRRiscos C ON C.ID_MapRisco = G.ID_MapRisco AND C.ID_Lotacao = G.ID_Lotacao"
                              " AND C.ID_Agente = G.ID_Agente AND C.ID_Levantamento = G.ID_Levantamento"
                              " AND C.Orig_GHE = 1 WHERE G.ID_MapRisco = $1 AND G.ID_Cargo = 0")
                       .arg(t, c.join(u','), auditoria ? QStringLiteral(", ID_Usu_Cad") : QString(), origem.join(u','),
                            auditoria ? QStringLiteral(", $2") : QString());
    }

    // The risk's measures: the safety side (the PPRA's) is the group's, the
    // health actions the PCMSO listed on the copy stay.
    const QString medidaDaCopia = QStringLiteral(" AND L.MR_Nivel = 4");
    sql << QStringLiteral("DELETE FROM Cli_MRMedControle L USING Cli_MRRiscos C WHERE C.ID_MapRisco = $1"
                          " AND C.Orig_GHE = 1 AND ")
            + kDaCopia + medidaDaCopia + QStringLiteral(" AND L.SO IS DISTINCT FROM 0");
    sql << QStringLiteral("UPDATE Cli_MRMedControle L SET ST = 1 FROM Cli_MRRiscos C WHERE C.ID_MapRisco = $1"
                          " AND C.Orig_GHE = 1 AND ")
            + kDaCopia + medidaDaCopia + QStringLiteral(" AND L.ST = 0");
    {
        const QStringList todas = minusculas(QStringLiteral("Cli_MRMedControle"));
        QStringList c, origem, seguranca;
        for (const QString& n : todas) {
            if (colunaDaCopia(n))
                continue;
            c << n;
            origem << QStringLiteral("G.") + n;
            if (n == QStringLiteral("dsc_medcontrole") || n.endsWith(QStringLiteral("_st")) || n == QStringLiteral("st"))
                seguranca << n + QStringLiteral(" = EXCLUDED.") + n;
        }
        const bool auditoria = todas.contains(QStringLiteral("id_usu_cad"));
        sql << QStringLiteral("INSERT INTO Cli_MRMedControle (%1, ID_Cargo%2) SELECT %3, C.ID_Cargo%4"
                              " FROM Cli_MRMedControle G INNER JOIN Cli_MRRiscos C ON C.ID_MapRisco = G.ID_MapRisco"
                              " AND C.ID_Lotacao = G.ID_Lotacao AND C.ID_Agente = G.ID_Agente"
                              " AND C.ID_Levantamento = G.ID_Levantamento AND C.Orig_GHE = 1"
                              " WHERE G.ID_MapRisco = $1 AND G.ID_Cargo = 0 AND G.MR_Nivel = 4"
                              " ON CONFLICT (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_MedControle)"
                              " DO UPDATE SET %5")
                       .arg(c.join(u','), auditoria ? QStringLiteral(", ID_Usu_Cad") : QString(), origem.join(u','),
                            auditoria ? QStringLiteral(", $2") : QString(), seguranca.join(QStringLiteral(", ")));
    }
    return sql;
}

QString fSqlRiscosGrupo(const std::function<QStringList(const QString& tabela)>& colunasDaTabela)
{
    // The columns a copy takes as they are: every column but the position,
    // the origin and the audit (the copy's own); the database's ids are not
    // listed.
    const auto colunas = [&](const QString& tabela) {
        QStringList c;
        for (const QString& n : colunasDaTabela(tabela)) {
            const QString l = n.toLower();
            if (l != QStringLiteral("id_cargo") && l != QStringLiteral("dta_cad") && l != QStringLiteral("hora_cad")
                && l != QStringLiteral("id_usu_cad") && l != QStringLiteral("tplevfatriscos")
                && l != QStringLiteral("orig_ghe"))
                c << l;
        }
        return c;
    };
    const auto auditada = [&](const QString& tabela) {
        return colunasDaTabela(tabela).contains(QStringLiteral("id_usu_cad"), Qt::CaseInsensitive);
    };
    const auto prefixa = [](const QStringList& c, const QString& alias) {
        QStringList out;
        for (const QString& n : c)
            out << alias + u'.' + n;
        return out.join(u',');
    };
    // One statement: the copied risks first, then each list of a copied risk.
    const QStringList risco = colunas(QStringLiteral("Cli_MRRiscos"));
    QString sql = QStringLiteral("WITH novos AS (INSERT INTO Cli_MRRiscos (%1, ID_Cargo, tpLevFatRiscos, Orig_GHE,"
                                 " ID_Usu_Cad) SELECT %2, C.ID_Cargo, 0, 1, $2 FROM Cli_MRRiscos R"
                                 " INNER JOIN Cli_MRCargos C ON C.ID_MapRisco = R.ID_MapRisco AND C.ID_Lotacao = R.ID_Lotacao"
                                 " AND C.ID_Cargo <> 0"
                                 " WHERE R.ID_MapRisco = $1 AND R.ID_Cargo = 0 AND R.ID_Levantamento = 0"
                                 " AND NOT EXISTS (SELECT 1 FROM Cli_MRRiscos X WHERE X.ID_MapRisco = R.ID_MapRisco"
                                 " AND X.ID_Lotacao = R.ID_Lotacao AND X.ID_Cargo = C.ID_Cargo"
                                 " AND X.ID_Agente = R.ID_Agente AND X.ID_Levantamento = R.ID_Levantamento)"
                                 " RETURNING ID_Lotacao, ID_Cargo, ID_Agente)")
                      .arg(risco.join(u','), prefixa(risco, QStringLiteral("R")));
    // The lists hang on the group's risk (position 0) and go to each copy.
    int n = 0;
    for (const char* tabela : kTabelasRiscoGrupo) {
        const QString t = QString::fromLatin1(tabela);
        if (t == QStringLiteral("Cli_MRRiscos"))
            continue;
        const QStringList c = colunas(t);
        const bool auditoria = auditada(t);
        sql += QStringLiteral(", l%1 AS (INSERT INTO %2 (%3, ID_Cargo%4) SELECT %5, N.ID_Cargo%6 FROM %2 L"
                              " INNER JOIN novos N ON N.ID_Lotacao = L.ID_Lotacao AND N.ID_Agente = L.ID_Agente"
                              " WHERE L.ID_MapRisco = $1 AND L.ID_Cargo = 0 AND L.ID_Levantamento = 0%7)")
                   .arg(n++)
                   .arg(t, c.join(u','), auditoria ? QStringLiteral(", ID_Usu_Cad") : QString(),
                        prefixa(c, QStringLiteral("L")), auditoria ? QStringLiteral(", $2") : QString(),
                        // A risk's own measures only; the environment's stay.
                        t == QStringLiteral("Cli_MRMedControle") ? QStringLiteral(" AND L.MR_Nivel = 4")
                                                                  : QString());
    }
    return sql + QStringLiteral(" SELECT count(*) FROM novos");
}

void regrasCicloMapa(Session& s, const QString& comando, const Delta& delta, DeltaRow& row)
{
    const bool grupo = comando.startsWith(u'G');
    if (row.state == RowState::Inserted) {
        if (grupo)
            raiseUserMessage(QStringLiteral("O comando do PPRA por grupo homogêneo acompanha somente a finalização do "
                                            "PPRA de um mapeamento gravado."));
        for (const char* campo : {"Status", "Status_PPRA", "Status_LTCAT", "Status_PCMSO"}) {
            if (inteiroOu(valorNovo(delta, row, campo), 0) != 0)
                raiseUserMessage(QStringLiteral("Um novo mapeamento de riscos começa em aberto, com os programas "
                                                "não iniciados."));
        }
        return;
    }
    if (row.state != RowState::Modified)
        return;
    const int iMapa = delta.fieldIndex(QStringLiteral("ID_MapRisco"));
    const qint64 mapa = iMapa >= 0 ? row.oldValues.value(iMapa).toLongLong() : -1;

    bool mudou[4] = {};
    const char* const campos[] = {"Status", "Status_PPRA", "Status_LTCAT", "Status_PCMSO"};
    int novo[4] = {};
    bool algum = false;
    for (int i = 0; i < 4; ++i) {
        novo[i] = inteiroOu(valorNovo(delta, row, campos[i], &mudou[i]), 0);
        algum = algum || mudou[i];
    }
    if (!algum) {
        if (grupo)
            raiseUserMessage(QStringLiteral("O comando do PPRA por grupo homogêneo acompanha somente a finalização do "
                                            "PPRA."));
        return;
    }
    QSqlDatabase& db = s.database(DbRole::Client);
    const MapaGravado g = fMapaTrancado(db, mapa);
    if (!g.existe)
        return; // the resolver reports the row that is gone
    if (mudou[0] && novo[0] != g.status)
        raiseUserMessage(QStringLiteral("A situação do mapeamento de riscos muda somente ao colocar o PCMSO em "
                                        "vigência ou ao reabrir o mapeamento."));
    const auto recusa = [&](const char* programa, int de, int para) {
        raiseUserMessage(QStringLiteral("O %1 do mapeamento de riscos %2 está \"%3\" e não pode passar a \"%4\" por "
                                        "esta operação. Feche o mapeamento e abra-o novamente.")
                             .arg(QString::fromLatin1(programa))
                             .arg(mapa)
                             .arg(fTextoEstadoPrograma(de), fTextoEstadoPrograma(para)));
    };
    bool finalizaPPRA = false;
    if (mudou[1] && novo[1] != g.ppra) {
        if (g.ppra == 0 && novo[1] == 1) {
            exigeRecurso(s, recElaborarPPRA);
            if (fVigenciaTrancada(db, g.cliente, g.local, false).contrato < 1)
                raiseUserMessage(QStringLiteral("É obrigatório o preenchimento do contrato comercial antes da "
                                                "elaboração do PPRA."));
        } else if (g.ppra == 1 && novo[1] == 2) {
            exigeRecurso(s, recFinalizarPPRA);
            finalizaPPRA = true;
        } else {
            recusa("PPRA", g.ppra, novo[1]);
        }
    }
    if (mudou[2] && novo[2] != g.ltcat) {
        if (g.ppra != 2)
            raiseUserMessage(QStringLiteral("O LTCAT é elaborado somente depois de finalizado o PPRA."));
        if (g.ltcat == 0 && novo[2] == 1)
            exigeRecurso(s, recElaborarLTCAT);
        else if (g.ltcat == 1 && novo[2] == 2)
            exigeRecurso(s, recFinalizarLTCAT);
        else
            recusa("LTCAT", g.ltcat, novo[2]);
    }
    if (mudou[3] && novo[3] != g.pcmso) {
        if (g.ppra != 2)
            raiseUserMessage(QStringLiteral("O PCMSO é elaborado somente depois de finalizado o PPRA."));
        if (g.pcmso == 0 && novo[3] == 1)
            exigeRecurso(s, recElaborarPCMSO);
        else if (g.pcmso == 1 && novo[3] == 2)
            raiseUserMessage(QStringLiteral("O PCMSO é finalizado ao ser colocado em vigência (\"Colocar PCMSO em "
                                            "Vigência\")."));
        else
            recusa("PCMSO", g.pcmso, novo[3]);
    }
    // The survey by homogeneous exposure groups: its PPRA finishes with the
    // command, and the command goes only with that step.
    if (grupo && !(finalizaPPRA && g.tpLev == 1))
        raiseUserMessage(QStringLiteral("O comando do PPRA por grupo homogêneo acompanha somente a finalização do PPRA "
                                        "de um mapeamento por grupo homogêneo de exposição."));
    if (finalizaPPRA && g.tpLev == 1) {
        if (!grupo)
            raiseUserMessage(QStringLiteral("O PPRA por grupo homogêneo de exposição deve ser finalizado pelo "
                                            "mapeamento de riscos, que envia os riscos dos grupos aos cargos."));
        pComandoGrupo(s, comando, mapa);
        pCopiaRiscosGrupo(s, mapa);
    }
}

void pComandoCopiaMapa(Session& s, const QString& comando, const Delta& delta, const DeltaRow& row)
{
    const bool vincula = comando.startsWith(u'V');
    const QString recusa = vincula ? QStringLiteral("Vínculo da cópia assinada recusado: ")
                                   : QStringLiteral("Remoção da cópia assinada recusada: ");
    const ComandoRemoveCopia c = vincula ? fLeComandoVinculaCopia(comando) : fLeComandoRemoveCopia(comando);
    if (!c.bValido)
        raiseUserMessage(recusa + QStringLiteral("o comando \"%1\" não tem a forma %2<mapeamento>;<adendo>;<coluna>; "
                                                 "com uma das colunas ID_Dig do mapeamento.")
                                      .arg(comando.left(60), vincula ? QStringLiteral("V") : QStringLiteral("L")));
    const LinhaDelta l(delta, row);
    if (vincula) {
        // The link goes with the apply that gives the copy its file.
        const bool comArquivo = (row.state == RowState::Inserted || row.state == RowState::Modified)
            && l.inteiro("Status") == 0 && !l.valor("Extensao").toString().trimmed().isEmpty();
        if (!comArquivo)
            raiseUserMessage(recusa + QStringLiteral("o comando acompanha somente a gravação do arquivo de uma cópia."));
    } else {
        const bool retirada = row.state == RowState::Modified && l.alterado("Status") && l.inteiro("Status") == 2
            && row.oldValues.value(l.indice("Status")).toInt() < 2;
        if (!retirada)
            raiseUserMessage(recusa + QStringLiteral("o comando acompanha somente a exclusão de uma cópia."));
    }
    // A copy of the map names no addendum; an addendum's copy carries its
    // number, and an addendum has the PPRA's and the PCMSO's slots only.
    const int tipo = l.inteiro("Tipo_Docto");
    const qint64 adendoDaLinha = l.inteiro("ID_RegFilho");
    const bool doAdendo = c.iAdendo > 0;
    const QString dono = doAdendo ? QStringLiteral("do adendo %1 do mapeamento %2").arg(c.iAdendo).arg(c.iMapa)
                                  : QStringLiteral("do mapeamento %1").arg(c.iMapa);
    if (l.inteiro("Orig_Registro") < 1 || l.inteiro("ID_Registro") != c.iMapa || adendoDaLinha != c.iAdendo
        || (tipo != 2 && (doAdendo || tipo != 3)) || !fColunasCopiaMapa(tipo).contains(c.sColuna))
        raiseUserMessage(recusa + QStringLiteral("o documento %1 não é uma cópia %2 para a coluna %3.")
                                      .arg(l.chave("ID_DoctoAnexo").toString(), dono, c.sColuna));
    QSqlDatabase& db = s.database(DbRole::Client);
    const MapaGravado g = fMapaTrancado(db, c.iMapa);
    if (!g.existe || g.cliente != l.inteiro("ID_Cliente"))
        raiseUserMessage(recusa + QStringLiteral("o mapeamento %1 não é do cliente do documento.").arg(c.iMapa));
    checkCompanyAccess(s, {g.empresa});
    // The column comes from the fixed list; the values are bound. A
    // withdrawn document's row stays in the history; a link is written only
    // into a slot without a copy.
    const QString tabela = doAdendo ? QStringLiteral("Cli_MRAdendosAd") : QStringLiteral("Cli_MRAd");
    const QString onde = doAdendo ? QStringLiteral("ID_MapRisco = $1 AND ID_Adendo = $3") : QStringLiteral("ID_MapRisco = $1");
    const QString sql = vincula
        ? QStringLiteral("UPDATE %1 SET %2 = $2 WHERE %3 AND COALESCE(%2, 0) < 1 RETURNING ID_MapRisco")
        : QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %3 AND %2 = $2 RETURNING ID_MapRisco");
    QList<QVariant> valores{c.iMapa, l.chave("ID_DoctoAnexo")};
    if (doAdendo)
        valores << c.iAdendo;
    const PgResult r = pgExec(db, sql.arg(tabela, c.sColuna, onde), valores);
    if (r.rowCount() != 1)
        raiseUserMessage(recusa
                         + (vincula ? QStringLiteral("a coluna %1 %2 já aponta para outra cópia (documento %3). Feche o "
                                                     "mapeamento e abra-o novamente.")
                                    : QStringLiteral("a coluna %1 %2 não aponta para o documento %3. Feche o "
                                                     "mapeamento e abra-o novamente."))
                               .arg(c.sColuna, dono, l.chave("ID_DoctoAnexo").toString()));
}

bool fCopiaSemArquivo(Session& s, qint64 iDocto)
{
    QSqlDatabase& db = s.database(DbRole::Client);
    const PgResult d = pgExec(db,
                              QStringLiteral("SELECT ID_Registro FROM Doctos_Anexo WHERE ID_DoctoAnexo = $1"
                                             " AND Orig_Registro >= 1 AND Tipo_Docto BETWEEN 2 AND 5 AND Status = 0"
                                             " AND COALESCE(Extensao, '') = '' AND ID_Usu_Cad = $2 FOR UPDATE"),
                              {iDocto, s.user().id});
    if (d.rowCount() == 0)
        return false;
    // No slot links it (the lists of columns are fixed).
    const QString mapa = fColunasCopiaMapa().join(QStringLiteral(", "));
    const QString adendo = fColunasCopiaMapa(2).join(QStringLiteral(", "));
    return pgExec(db,
                  QStringLiteral("SELECT 1 FROM Cli_MRAd WHERE ID_MapRisco = $2 AND $1 IN (%1)"
                                 " UNION ALL SELECT 1 FROM Cli_MRAdendosAd WHERE ID_MapRisco = $2 AND $1 IN (%2)")
                      .arg(mapa, adendo),
                  {iDocto, d.value(0, 0)})
               .rowCount()
        == 0;
}

namespace {

// --- The PCMSO's validity --------------------------------------------------------------------

// A survey of the map (0 the initial one, else the addendum's): rows in
// progress become active (bAtiva), or active rows go back in progress.
void pEstadoLevantamento(QSqlDatabase& db, qint64 mapa, bool bAtiva, int levantamento = 0)
{
    const struct {
        const char* tabela;
        int emAndamento;
    } tabelas[] = {{"Cli_MRLotacoes", 3}, {"Cli_MRCargos", 3}, {"Cli_MRRiscos", 2}, {"Cli_MRExames", 2}};
    for (const auto& t : tabelas)
        pgExec(db,
               QStringLiteral("UPDATE %1 SET Status = $2 WHERE ID_MapRisco = $1 AND ID_Levantamento = $4 AND Status = $3")
                   .arg(QString::fromLatin1(t.tabela)),
               {mapa, bAtiva ? 0 : t.emAndamento, bAtiva ? t.emAndamento : 0, levantamento});
}

// The map's S-1060 events of situation 1: withheld (Status 0) while the map
// is open, available (1) once it is in force.
void pEventosS1060(QSqlDatabase& db, qint64 mapa, bool bLibera)
{
    pgExec(db,
           QStringLiteral("UPDATE eSocial_Eventos SET Status = $2 WHERE codEvento = 1060 AND ID_Registro = $1"
                          " AND Situacao = 1 AND Status = $3"),
           {mapa, bLibera ? 1 : 0, bLibera ? 0 : 1});
}

struct PedidoVigencia {
    qint64 cliente = 0;
    qint64 atual = 0; // Ren: the previous map
    qint64 novo = 0;
    qint64 local = 0;
    int eSocial = 0;
    int tpLev = 0;
    int modo = 0;
    bool renovacao = false;
    QVariant respAmb; // Ren only
    QVariant medCoord;
};

void pColocaEmVigencia(Session& s, const PedidoVigencia& p)
{
    exigeRecurso(s, recVigenciaPCMSO);
    QSqlDatabase& db = s.database(DbRole::Client);
    const MapaGravado g = fMapaTrancado(db, p.novo);
    const QString recusa = QStringLiteral("Não foi possível colocar em vigência o mapeamento de riscos ID (%1): ")
                               .arg(p.novo);
    if (!g.existe)
        raiseUserMessage(recusa + QStringLiteral("ele não existe mais."));
    if (g.cliente != p.cliente || g.local != p.local)
        raiseUserMessage(recusa + QStringLiteral("ele não é do cliente e do estabelecimento informados."));
    if (g.status != 0 || g.ppra != 2 || g.pcmso != 1)
        raiseUserMessage(recusa + QStringLiteral("o PCMSO não está em elaboração com o PPRA finalizado (situação \"%1\", "
                                                 "PPRA \"%2\", PCMSO \"%3\"). Feche o mapeamento e abra-o novamente.")
                                      .arg(g.status == 1 ? QStringLiteral("Em Vigência") : QStringLiteral("Em Aberto"),
                                           fTextoEstadoPrograma(g.ppra), fTextoEstadoPrograma(g.pcmso)));
    const auto igual = [](const QVariant& a, qint64 b) { return inteiroOu(a, 0) == b; };
    if (g.eSocial != p.eSocial || g.tpLev != p.tpLev
        || (p.renovacao && (!igual(g.respAmb, inteiroOu(p.respAmb, 0)) || !igual(g.medCoord, inteiroOu(p.medCoord, 0)))))
        raiseUserMessage(recusa + QStringLiteral("o mapeamento foi alterado depois de aberto. Feche o mapeamento e "
                                                 "abra-o novamente."));
    const int modoEsperado = (p.renovacao ? 2 : 0) + (p.local > 0 ? 1 : 0);
    if (p.modo != modoEsperado)
        raiseUserMessage(recusa + QStringLiteral("o modo de vigência %1 não corresponde ao mapeamento (esperado %2).")
                                      .arg(p.modo)
                                      .arg(modoEsperado));
    const VigenciaGravada v = fVigenciaTrancada(db, g.cliente, g.local, true);
    if (!v.existe)
        raiseUserMessage(recusa + (g.local > 0 ? QStringLiteral("o estabelecimento não tem o seu cadastro "
                                                                "complementar.")
                                               : QStringLiteral("o cliente não tem o seu cadastro complementar.")));
    if (p.renovacao) {
        if (v.mapa != p.atual || p.atual < 1 || p.atual >= p.novo)
            raiseUserMessage(recusa + QStringLiteral("o mapeamento em vigência %1 é agora: %2. Feche o cadastro do "
                                                     "cliente, abra-o novamente e repita a operação.")
                                          .arg(g.local > 0 ? QStringLiteral("do estabelecimento")
                                                           : QStringLiteral("do cliente"))
                                          .arg(v.mapa > 0 ? QStringLiteral("ID (%1)").arg(v.mapa)
                                                          : QStringLiteral("nenhum")));
    } else if (v.mapa > 0 && v.mapa != p.novo) {
        raiseUserMessage(recusa + QStringLiteral("o mapeamento ID (%1) está agora em vigência %2. Feche o cadastro do "
                                                 "cliente, abra-o novamente e repita a operação.")
                                      .arg(v.mapa)
                                      .arg(g.local > 0 ? QStringLiteral("neste estabelecimento")
                                                       : QStringLiteral("para o cliente")));
    }

    pgExec(db,
           QStringLiteral("UPDATE Cli_MapRiscos SET Status = 1, Status_PCMSO = 2, ID_Usu_FinPCMSO = $2%1"
                          " WHERE ID_MapRisco = $1")
               .arg(p.renovacao ? QStringLiteral(", ID_MRAnt = COALESCE(ID_MRAnt, $3)") : QString()),
           p.renovacao ? QList<QVariant>{p.novo, s.user().id, p.atual} : QList<QVariant>{p.novo, s.user().id});
    // The map in force changes only here: a trigger refuses it in a
    // transaction the server's role has not marked, from a connection no
    // client statement reaches.
    {
        const QVariant transacao = pgExec(db, QStringLiteral("SELECT txid_current()")).value(0, 0);
        s.runAsServer([&](QSqlDatabase& servidor) {
            pgExec(servidor, QStringLiteral("INSERT INTO Vemo_TransacoesVigencia (Txid) VALUES ($1)"), {transacao});
        });
        const auto desmarca = qScopeGuard([&] {
            try {
                s.runAsServer([&](QSqlDatabase& servidor) {
                    pgExec(servidor, QStringLiteral("DELETE FROM Vemo_TransacoesVigencia WHERE Txid = $1"), {transacao});
                });
            } catch (const Exception& e) {
                // The transaction's id never comes back: the row marks nothing.
                qWarning().noquote() << "the mark of the transaction" << transacao.toString()
                                     << "that put a PCMSO in force stays:" << e.message();
            }
        });
        if (g.local > 0)
            pgExec(db, QStringLiteral("UPDATE Cli_LotaSub SET ID_MapRisco = $2 WHERE ID_Lotacao = $1"), {g.local, p.novo});
        else
            pgExec(db, QStringLiteral("UPDATE Cli_AD SET ID_MapRisco = $2 WHERE ID_Cliente = $1"), {g.cliente, p.novo});
    }
    pEstadoLevantamento(db, p.novo, true);
    pEventosS1060(db, p.novo, true);
}

// One row of the reallocation packet (dLotaNova): the employee's active
// occupation and the environment and position he goes to, with the
// position's data the client read from the map.
struct Realocacao {
    int funcionario = 0;
    int lotacao = 0;
    int cargo = 0;
    int ocupacao = 0;
    int admissao = 0;
    QVariant s2240;
};

QList<Realocacao> leRealocacoes(const Args& args, int i)
{
    QList<Realocacao> lista;
    if (i >= args.size() || args[i].isNull() || args[i].toPacketBytes().isEmpty())
        return lista;
    const DataPacket pacote = args[i].toPacket();
    const auto indice = [&](const char* campo, bool exigido) {
        const int n = pacote.fieldIndex(QString::fromLatin1(campo));
        if (n < 0 && exigido)
            raiseUserMessage(QStringLiteral("A realocação de funcionários não traz a coluna %1. Atualize o programa e "
                                            "tente novamente: nada foi gravado.")
                                 .arg(QString::fromLatin1(campo)));
        return n;
    };
    const int iFunc = indice("ID_Funcionario", true), iLot = indice("ID_LotacaoNovo", true),
              iCargo = indice("ID_CargoNovo", true), iOcup = indice("ID_Ocupacao", true),
              iAdm = indice("ID_Admissao", true), iS2240 = indice("S2240", false);
    // The packet's CBO, working day, rotation and PPE check lists are the
    // position left's: the new occupation takes them from its new position.
    const auto em = [](const Row& linha, int n) { return n < 0 ? QVariant() : linha.value(n); };
    QSet<int> vistos;
    for (const Row& linha : pacote.rows) {
        Realocacao r;
        r.funcionario = em(linha, iFunc).toInt();
        r.lotacao = em(linha, iLot).toInt();
        r.cargo = em(linha, iCargo).toInt();
        r.ocupacao = em(linha, iOcup).toInt();
        r.admissao = em(linha, iAdm).toInt();
        r.s2240 = em(linha, iS2240);
        if (r.lotacao < 1 || r.cargo < 1)
            raiseUserMessage(QStringLiteral("A realocação do funcionário %1 não traz o novo ambiente de trabalho e o "
                                            "novo cargo: nada foi gravado.")
                                 .arg(r.funcionario));
        if (vistos.contains(r.ocupacao))
            raiseUserMessage(QStringLiteral("A ocupação %1 aparece mais de uma vez na realocação: nada foi gravado.")
                                 .arg(r.ocupacao));
        vistos.insert(r.ocupacao);
        lista << r;
    }
    return lista;
}

// The reallocations, checked on the stored rows and written in the caller's
// transaction: each employee's active occupation on the origin map ends the
// day before the start date (not before it began), and a new occupation on
// the destination map's environment and position (which must be active there
// once the validity is done: condicaoAtiva over CMRL and CMRC) starts on that
// date with the map's risk factors, the position's descriptive texts and the
// map's representative and environmental responsible (as any new occupation
// on the map takes them); the admission and the employee's link row point at
// the new occupation.
void pRealocaFuncionarios(Session& s, qint64 cliente, qint64 origem, qint64 destino, const QString& condicaoAtiva,
                          const QDate& inicio, const QList<Realocacao>& lista)
{
    QSqlDatabase& db = s.database(DbRole::Client);
    QList<int> funcionarios;
    for (const Realocacao& r : lista) {
        const QString recusa = QStringLiteral("Não foi possível realocar o funcionário %1 (ocupação %2): ")
                                   .arg(r.funcionario)
                                   .arg(r.ocupacao);
        const PgResult o = pgExec(db,
                                  QStringLiteral("SELECT FL.Status, COALESCE(FL.ID_MapRisco, 0), FL.ID_Local,"
                                                 " FL.Dta_Inicio, FAD.ID_Cliente, FAD.ID_Funcionario"
                                                 " FROM Func_Lotacoes FL"
                                                 " INNER JOIN Func_Admissoes FAD ON FAD.ID_Admissao = FL.ID_Admissao"
                                                 " WHERE FL.ID_Ocupacao = $1 AND FL.ID_Admissao = $2 FOR UPDATE OF FL"),
                                  {r.ocupacao, r.admissao});
        if (o.rowCount() == 0 || o.value(0, 4).toLongLong() != cliente || o.value(0, 5).toInt() != r.funcionario)
            raiseUserMessage(recusa + QStringLiteral("a ocupação não é deste funcionário do cliente. Nada foi gravado."));
        if (o.value(0, 0).toInt() != 0 || o.value(0, 1).toLongLong() != origem)
            raiseUserMessage(recusa + QStringLiteral("a ocupação não está mais ativa no mapeamento de riscos ID (%1). "
                                                     "Feche a realocação, abra-a novamente e repita a operação.")
                                          .arg(origem));
        const PgResult ativa = pgExec(db,
                                      QStringLiteral("SELECT 1 FROM Cli_MRCargos CMRC INNER JOIN Cli_MRLotacoes CMRL"
                                                     " ON CMRL.ID_MapRisco = CMRC.ID_MapRisco"
                                                     " AND CMRL.ID_Lotacao = CMRC.ID_Lotacao"
                                                     " WHERE CMRC.ID_MapRisco = $1 AND CMRC.ID_Lotacao = $2"
                                                     " AND CMRC.ID_Cargo = $3 AND ")
                                          + condicaoAtiva,
                                      {destino, r.lotacao, r.cargo});
        if (ativa.rowCount() == 0)
            raiseUserMessage(recusa + QStringLiteral("o ambiente de trabalho %1 com o cargo %2 não é uma ocupação ativa "
                                                     "do mapeamento de riscos ID (%3). Nada foi gravado.")
                                          .arg(r.lotacao)
                                          .arg(r.cargo)
                                          .arg(destino));
        const QDate comeco = o.value(0, 3).toDate();
        const QDate dInicio = qMax(inicio, comeco);
        const QDate dFinal = qMax(comeco, dInicio.addDays(-1));
        pgExec(db, QStringLiteral("UPDATE Func_Lotacoes SET Status = 1, Dta_Final = $2 WHERE ID_Ocupacao = $1"),
               {r.ocupacao, dFinal});
        pEncerraRiscosOcupacao(s, r.ocupacao, dFinal);
        const int nova = fNovoID(db, 0, QStringLiteral("ID_Ocupacao"));
        pgExec(db,
               QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                              " ID_MapRisco, ID_CBO, Dta_Inicio, Status, Tipo_Jornada, Jornada_Diaria, Tipo_Reveza,"
                              " RegRevezaX, RegRevezaY, GFIP, Cargo_Chefia, ChkList1EPI, ChkList2EPI, ChkList3EPI,"
                              " ChkList4EPI, ChkList5EPI, ID_MedCoord, ID_ReprLegal, ID_RespAmbPPP, S2240, ID_Usu_Cad)"
                              // The occupation's data come from the new position on the map, what
                              // it leaves empty from the occupation left.
                              " SELECT FL.ID_Admissao, $2, FL.ID_Local, $3, $4, $5, COALESCE(D.ID_CBO, FL.ID_CBO), $6, 0,"
                              " COALESCE(D.Tipo_Jornada, FL.Tipo_Jornada), COALESCE(D.Jornada_Diaria, FL.Jornada_Diaria),"
                              " COALESCE(D.Tipo_Reveza, FL.Tipo_Reveza), D.RegRevezaX, D.RegRevezaY,"
                              " COALESCE(D.GFIP, FL.GFIP), FL.Cargo_Chefia, COALESCE(D.ChkList1EPI, 0),"
                              " COALESCE(D.ChkList2EPI, 0), COALESCE(D.ChkList3EPI, 0), COALESCE(D.ChkList4EPI, 0),"
                              // The representative and the environmental responsible are the
                              // new map's (pResponsaveisDoMapa); on the same map the occupation
                              // left's stay.
                              " COALESCE(D.ChkList5EPI, 0), FL.ID_MedCoord,"
                              " CASE WHEN FL.ID_MapRisco = $5 THEN FL.ID_ReprLegal END,"
                              " CASE WHEN FL.ID_MapRisco = $5 THEN FL.ID_RespAmbPPP END, $7, $8"
                              " FROM Func_Lotacoes FL LEFT JOIN Cli_MRCargos D ON D.ID_MapRisco = $5"
                              " AND D.ID_Lotacao = $3 AND D.ID_Cargo = $4 WHERE FL.ID_Ocupacao = $1"),
               {r.ocupacao, nova, r.lotacao, r.cargo, destino, dInicio, r.s2240, s.user().id});
        // The activity description, the ergonomic methodology and the
        // environmental observations of the position on the new map; what it
        // leaves empty, the occupation left's when it is the same environment
        // and position.
        pgExec(db,
               QStringLiteral("INSERT INTO Func_LotacoesAd (ID_Ocupacao, metErg, obsRegAmb, Ativ_Lev)"
                              " SELECT $2, COALESCE(NULLIF(MA.metErg, ''), A.metErg),"
                              " COALESCE(NULLIF(MA.obsRegAmb, ''), A.obsRegAmb), COALESCE(NULLIF(MA.Ativ_Lev, ''), A.Ativ_Lev)"
                              " FROM Func_Lotacoes FL"
                              " LEFT JOIN Cli_MRCargosAd MA ON MA.ID_MapRisco = $5 AND MA.ID_Lotacao = $3 AND MA.ID_Cargo = $4"
                              " LEFT JOIN Func_LotacoesAd A ON A.ID_Ocupacao = FL.ID_Ocupacao"
                              " AND FL.ID_Lotacao = $3 AND FL.ID_Cargo = $4"
                              " WHERE FL.ID_Ocupacao = $1 AND (MA.ID_MapRisco IS NOT NULL OR A.ID_Ocupacao IS NOT NULL)"),
               {r.ocupacao, nova, r.lotacao, r.cargo, destino});
        pResponsaveisDoMapa(db, nova, int(destino), s.user().id);
        ComandoOcupacao c;
        c.iMapRisco = int(destino);
        c.iOcupacao = nova;
        c.iLotacao = r.lotacao;
        c.iCargo = r.cargo;
        c.dData = dInicio;
        pCopiaRiscosMapa(db, c);
        pgExec(db, QStringLiteral("UPDATE Func_Admissoes SET ID_Ocupacao = $3 WHERE ID_Admissao = $1 AND ID_Ocupacao = $2"),
               {r.admissao, r.ocupacao, nova});
        funcionarios << r.funcionario;
    }
    if (!funcionarios.isEmpty())
        pAtualizaVinculos(db, int(cliente), funcionarios);
}

// The active occupations of the client's employees on the map left whose
// environment and position are active on the new map, as reallocations to
// the same environment and position (what the new map's position holds
// fills the rest).
QList<Realocacao> fOcupacoesMantidas(Session& s, qint64 cliente, qint64 atual, qint64 novo)
{
    QList<Realocacao> lista;
    const PgResult r = pgExec(s.database(DbRole::Client),
                              QStringLiteral("SELECT FAD.ID_Funcionario, FL.ID_Lotacao, FL.ID_Cargo, FL.ID_Ocupacao,"
                                             " FL.ID_Admissao FROM Func_Lotacoes FL"
                                             " INNER JOIN Func_Admissoes FAD ON FAD.ID_Admissao = FL.ID_Admissao"
                                             " WHERE FAD.ID_Cliente = $1 AND FL.ID_MapRisco = $2 AND FL.Status = 0"
                                             " AND EXISTS (SELECT 1 FROM Cli_MRCargos CMRC INNER JOIN Cli_MRLotacoes CMRL"
                                             " ON CMRL.ID_MapRisco = CMRC.ID_MapRisco AND CMRL.ID_Lotacao = CMRC.ID_Lotacao"
                                             " WHERE CMRC.ID_MapRisco = $3 AND CMRC.ID_Lotacao = FL.ID_Lotacao"
                                             " AND CMRC.ID_Cargo = FL.ID_Cargo AND CMRL.Status <> 2 AND CMRC.Status <> 2)"
                                             " ORDER BY FL.ID_Ocupacao"),
                              {cliente, atual, novo});
    for (int i = 0; i < r.rowCount(); ++i) {
        Realocacao o;
        o.funcionario = r.value(i, 0).toInt();
        o.lotacao = r.value(i, 1).toInt();
        o.cargo = r.value(i, 2).toInt();
        o.ocupacao = r.value(i, 3).toInt();
        o.admissao = r.value(i, 4).toInt();
        lista << o;
    }
    return lista;
}

QDate dataDoArgumento(const Args& args, int i)
{
    return i < args.size() && !args[i].isNull() ? args[i].toDateTime().date() : QDate();
}

Args fVigenciaPCMSONov(Session& s, const Args& args)
{
    PedidoVigencia p;
    p.cliente = argInt(args, 1);
    p.novo = argInt(args, 2);
    p.local = argInt(args, 3);
    p.eSocial = int(argInt(args, 4));
    p.tpLev = int(argInt(args, 5));
    p.modo = int(argInt(args, 7));
    pColocaEmVigencia(s, p);
    return {Value::boolean(true)};
}

// The renewed map's own period, as stored: it starts on the start sent (the
// revision's date for a revision, else the PPRA's start) and does not end
// before it starts.
void pPeriodoProprioRenovacao(Session& s, qint64 mapa, const QDate& inicio)
{
    const PgResult r = pgExec(s.database(DbRole::Client),
                              QStringLiteral("SELECT CASE WHEN Tipo_LevPPRA = 2 THEN Dta_Revisao ELSE Dta_IniPPRA END,"
                                             " CASE WHEN Tipo_LevPPRA = 2 THEN Dta_Revisao ELSE Dta_FinPPRA END"
                                             " FROM Cli_MapRiscos WHERE ID_MapRisco = $1"),
                              {mapa});
    if (r.rowCount() == 0)
        return; // the validity reports the map that is gone
    const QDate comeco = r.value(0, 0).toDate();
    const QDate fim = r.value(0, 1).toDate();
    const auto dia = [](const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); };
    if (comeco.isValid() && comeco != inicio)
        raiseUserMessage(QStringLiteral("A renovação do PCMSO recebeu o início %1, mas o período do mapeamento de "
                                        "riscos ID (%2) começa em %3. Feche o mapeamento, abra-o novamente e repita a "
                                        "operação.")
                             .arg(dia(inicio))
                             .arg(mapa)
                             .arg(dia(comeco)));
    if (comeco.isValid() && fim.isValid() && fim < comeco)
        raiseUserMessage(QStringLiteral("O período do mapeamento de riscos ID (%1) termina (%2) antes de começar (%3). "
                                        "Corrija as datas do PPRA e tente novamente.")
                             .arg(mapa)
                             .arg(dia(fim), dia(comeco)));
}

// The renewal: the new map in force in place of the previous one, and the
// employees of the packet reallocated to it from the period's start, in the
// call's one transaction (a refusal keeps nothing of either).
Args fVigenciaPCMSORen(Session& s, const Args& args)
{
    PedidoVigencia p;
    p.renovacao = true;
    p.cliente = argInt(args, 1);
    p.atual = argInt(args, 2);
    p.novo = argInt(args, 3);
    p.local = argInt(args, 4);
    p.respAmb = argInt(args, 5);
    p.medCoord = argInt(args, 6);
    p.eSocial = int(argInt(args, 7));
    p.tpLev = int(argInt(args, 8));
    const QDate inicio = dataDoArgumento(args, 10);
    p.modo = int(argInt(args, 12));
    if (!inicio.isValid())
        raiseUserMessage(QStringLiteral("A renovação do PCMSO precisa da data de início do período. Preencha a data "
                                        "do PPRA (ou a da revisão) e tente novamente."));
    const QList<Realocacao> realocacoes = leRealocacoes(args, 13);
    pColocaEmVigencia(s, p);
    // The end sent is the previous map's (where the new period follows it);
    // the period judged is the new map's own, as stored.
    pPeriodoProprioRenovacao(s, p.novo, inicio);
    const QString ativa = QStringLiteral("CMRL.Status <> 2 AND CMRC.Status <> 2");
    pRealocaFuncionarios(s, p.cliente, p.atual, p.novo, ativa, inicio, realocacoes);
    // The employees whose environment and position the new map keeps go
    // with it from the period's start, as those the user reallocated; those
    // sent to the change-of-function exam stay where they are.
    pRealocaFuncionarios(s, p.cliente, p.atual, p.novo, ativa, inicio, fOcupacoesMantidas(s, p.cliente, p.atual, p.novo));
    return {Value::boolean(true)};
}

// The occupations that stay on the map when an addendum goes in force from
// the start date: the risks it took away end the day before, those it added
// (the map's risks in force they lack) start on it.
void pRiscosDoAdendoNasOcupacoes(Session& s, qint64 mapa, const QDate& inicio)
{
    QSqlDatabase& db = s.database(DbRole::Client);
    const PgResult o = pgExec(db,
                              QStringLiteral("SELECT FL.ID_Ocupacao, FL.ID_Lotacao, FL.ID_Cargo, FL.Dta_Inicio"
                                             " FROM Func_Lotacoes FL WHERE FL.ID_MapRisco = $1 AND FL.Status = 0"
                                             " ORDER BY FL.ID_Ocupacao"),
                              {mapa});
    for (int i = 0; i < o.rowCount(); ++i) {
        const QDate desde = qMax(inicio, o.value(i, 3).toDate());
        pgExec(db,
               QStringLiteral("UPDATE Func_LotaRiscos FR SET Dta_Final = GREATEST(FR.Dta_Inicio, CAST($5 AS date))"
                              " WHERE FR.ID_Ocupacao = $1 AND FR.Dta_Final IS NULL AND FR.Orig_Registro = 1"
                              " AND FR.ID_Origem = $2 AND NOT EXISTS (SELECT 1"
                              " FROM Cli_MRRiscos R WHERE R.ID_MapRisco = $2 AND R.ID_Lotacao = $3 AND R.ID_Cargo = $4"
                              " AND R.ID_Agente = FR.ID_Agente AND ")
                   + fRiscoAtivoNoMapa(QStringLiteral("R")) + QStringLiteral(")"),
               {o.value(i, 0), mapa, o.value(i, 1), o.value(i, 2), desde.addDays(-1)});
        ComandoOcupacao c;
        c.iMapRisco = int(mapa);
        c.iOcupacao = o.value(i, 0).toInt();
        c.iLotacao = o.value(i, 1).toInt();
        c.iCargo = o.value(i, 2).toInt();
        c.dData = desde;
        pCopiaRiscosMapa(db, c);
    }
}

// An addendum's PCMSO in force: the addendum open with its PPRA finished and
// its PCMSO in elaboration, on the map in force of its site (or client); the
// addendum's survey rows in progress become active, the employees of the
// packet are reallocated on the map from the addendum's start, and the
// addendum is concluded with its PCMSO in force (Status 1, Status_PCMSO 2),
// in one transaction.
Args fVigenciaPCMSOAdendo(Session& s, const Args& args)
{
    exigeRecurso(s, recVigenciaAdendo);
    const qint64 cliente = argInt(args, 1);
    const qint64 mapa = argInt(args, 2);
    const qint64 local = argInt(args, 3);
    const int adendo = int(argInt(args, 4));
    const QDate inicio = dataDoArgumento(args, 10);
    QSqlDatabase& db = s.database(DbRole::Client);
    const MapaGravado g = fMapaTrancado(db, mapa);
    const QString recusa = QStringLiteral("Não foi possível colocar em vigência o adendo %1 do mapeamento de riscos ID "
                                          "(%2): ")
                               .arg(adendo)
                               .arg(mapa);
    if (!g.existe)
        raiseUserMessage(recusa + QStringLiteral("o mapeamento não existe mais."));
    if (g.cliente != cliente || g.local != local)
        raiseUserMessage(recusa + QStringLiteral("ele não é do cliente e do estabelecimento informados."));
    checkCompanyAccess(s, {g.empresa});
    if (g.status != 1 || fVigenciaTrancada(db, g.cliente, g.local, true).mapa != mapa)
        raiseUserMessage(recusa + QStringLiteral("o mapeamento não é o mapeamento em vigência %1. Feche o mapeamento e "
                                                 "abra-o novamente.")
                                      .arg(g.local > 0 ? QStringLiteral("do estabelecimento")
                                                       : QStringLiteral("do cliente")));
    if (!inicio.isValid())
        raiseUserMessage(recusa + QStringLiteral("falta a data de elaboração do adendo do PPRA."));
    const PgResult a = pgExec(db,
                              QStringLiteral("SELECT Status, Status_PPRA, Status_PCMSO FROM Cli_MRAdendos"
                                             " WHERE ID_MapRisco = $1 AND ID_Adendo = $2 FOR UPDATE"),
                              {mapa, adendo});
    if (a.rowCount() == 0)
        raiseUserMessage(recusa + QStringLiteral("o adendo não existe."));
    const QString estado = fRecusaVigenciaAdendo(
        adendo, {inteiroOu(a.value(0, 0), 0), inteiroOu(a.value(0, 1), 0), inteiroOu(a.value(0, 2), 0)});
    if (!estado.isEmpty())
        raiseUserMessage(estado);
    const QList<Realocacao> realocacoes = leRealocacoes(args, 12);
    pEstadoLevantamento(db, mapa, true, adendo);
    pgExec(db,
           QStringLiteral("UPDATE Cli_MRAdendos SET Status = 1, Status_PCMSO = 2, ID_Usu_FinPCMSO = $3, ID_Usu_Fin = $3"
                          " WHERE ID_MapRisco = $1 AND ID_Adendo = $2"),
           {mapa, adendo, s.user().id});
    // Active once the addendum is in force: kept and not deactivated, or
    // deactivated and taken up again by an addendum. The reallocated take
    // the risks the addendum left.
    pRealocaFuncionarios(s, cliente, mapa, mapa,
                         QStringLiteral("((CMRL.Status <> 2 AND CMRL.Opc_Adendo = 0) OR (CMRL.Status = 2 AND"
                                        " CMRL.Opc_Adendo = 1)) AND ((CMRC.Status <> 2 AND CMRC.Opc_Adendo = 0) OR"
                                        " (CMRC.Status = 2 AND CMRC.Opc_Adendo = 1))"),
                         inicio, realocacoes);
    pRiscosDoAdendoNasOcupacoes(s, mapa, inicio);
    return {Value::boolean(true)};
}

Args fFunc_LotaDivergente(Session& s, const Args& args)
{
    checkRight(s, kMenuMapas, kModuloMapasCiclo, opConsultar);
    const qint64 opcao = argInt(args, 3);
    const QString base = QStringLiteral(
        "SELECT 1 FROM Func_Lotacoes FL INNER JOIN Func_Admissoes FAD ON FAD.ID_Admissao = FL.ID_Admissao"
        " WHERE FAD.ID_Cliente = $1 AND FL.ID_MapRisco = $2 AND FL.Status = 0");
    const QString sql = opcao == 1
        // The open addendum of the current map deactivates the environment or
        // the position.
        ? base + QStringLiteral(" AND EXISTS (SELECT 1 FROM Cli_MRLotacoes CMRL"
                                " LEFT JOIN Cli_MRCargos CMRC ON CMRC.ID_MapRisco = CMRL.ID_MapRisco"
                                " AND CMRC.ID_Lotacao = CMRL.ID_Lotacao AND CMRC.ID_Cargo = FL.ID_Cargo AND CMRC.Status <> 2"
                                " WHERE CMRL.ID_MapRisco = $2 AND CMRL.ID_Lotacao = FL.ID_Lotacao"
                                " AND ((CMRL.Opc_Adendo = 1 AND CMRL.Status = 0)"
                                " OR (CMRC.Opc_Adendo = 1 AND CMRC.Status = 0 AND CMRL.Opc_Adendo = 0))) LIMIT 1")
        // The new map has no active position for the occupation.
        : base + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Cli_MRCargos CMRC WHERE CMRC.ID_MapRisco = $3"
                                " AND CMRC.ID_Lotacao = FL.ID_Lotacao AND CMRC.ID_Cargo = FL.ID_Cargo"
                                " AND CMRC.Status <> 2) LIMIT 1");
    const PgResult r = pgExec(s.connection(DbRole::Reader), sql,
                              opcao == 1 ? QList<QVariant>{argInt(args, 0), argInt(args, 1)}
                                         : QList<QVariant>{argInt(args, 0), argInt(args, 1), argInt(args, 2)});
    return {Value::boolean(r.rowCount() > 0)};
}

// --- Reopens -----------------------------------------------------------------------------------

Args fReabreMapa(Session& s, const Args& args)
{
    const qint64 mapa = argInt(args, 0);
    const qint64 opcao = argInt(args, 1);
    if (opcao != 0 && opcao != 1)
        raiseUserMessage(QStringLiteral("Opção de reabertura desconhecida: %1.").arg(opcao));
    exigeRecurso(s, recFinalizarPPRA);
    QSqlDatabase& db = s.database(DbRole::Client);
    const MapaGravado g = fMapaTrancado(db, mapa);
    if (!g.existe)
        raiseUserMessage(QStringLiteral("O mapeamento de riscos ID (%1) não existe mais.").arg(mapa));
    const bool vigente = fVigenciaTrancada(db, g.cliente, g.local, true).mapa == mapa;
    if (opcao == 0) {
        if (g.ppra != 2 || !(vigente || g.status == 0))
            raiseUserMessage(QStringLiteral("Não é possível reabrir o mapeamento de riscos ID (%1): somente um "
                                            "mapeamento com o PPRA finalizado, em vigência ou ainda não concluído, "
                                            "pode ser reaberto. Feche o mapeamento e abra-o novamente.")
                                 .arg(mapa));
        pgExec(db,
               QStringLiteral("UPDATE Cli_MapRiscos SET Status = 0, Status_PPRA = 1,"
                              " Status_LTCAT = CASE WHEN Status_LTCAT > 0 THEN 1 ELSE Status_LTCAT END,"
                              " Status_PCMSO = CASE WHEN Status_PCMSO > 0 THEN 1 ELSE Status_PCMSO END"
                              " WHERE ID_MapRisco = $1"),
               {mapa});
        pEstadoLevantamento(db, mapa, false);
        if (g.eSocial == 0)
            pEventosS1060(db, mapa, false);
    } else {
        if (!vigente || g.pcmso != 2)
            raiseUserMessage(QStringLiteral("Não é possível reabrir o PCMSO do mapeamento de riscos ID (%1): somente "
                                            "o PCMSO finalizado do mapeamento em vigência pode ser reaberto. Feche o "
                                            "mapeamento e abra-o novamente.")
                                 .arg(mapa));
        pgExec(db, QStringLiteral("UPDATE Cli_MapRiscos SET Status = 0, Status_PCMSO = 1 WHERE ID_MapRisco = $1"),
               {mapa});
        pEstadoLevantamento(db, mapa, false);
    }
    return {Value::boolean(true)};
}

// The employees whose data uses a map: their occupations on it and their
// attendances of the client on it.
Args fFuncionariosMapa(Session& s, const Args& args)
{
    checkRight(s, kMenuMapas, kModuloMapasCiclo, opConsultar);
    const QString sql = QStringLiteral(
        "SELECT P.Nome, P.Nro_Docto AS CPF, CAST('Lotação: ' || COALESCE(CL.Descricao, '') || ' - Cargo: '"
        " || COALESCE(CC.Descricao, '') AS varchar(300)) AS Tipo FROM Cli_Funcionarios CF"
        " INNER JOIN Pessoas P ON P.ID_Pessoa = CF.ID_Funcionario"
        " INNER JOIN Func_Admissoes FAD ON FAD.ID_Cliente = CF.ID_Cliente AND FAD.ID_Funcionario = CF.ID_Funcionario"
        " INNER JOIN Func_Lotacoes FL ON FL.ID_Admissao = FAD.ID_Admissao"
        " LEFT JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = FL.ID_Lotacao"
        " LEFT JOIN Cli_Cargos CC ON CC.ID_Cargo = FL.ID_Cargo"
        " WHERE CF.ID_Cliente = $1 AND FL.ID_MapRisco = $2"
        " UNION SELECT P.Nome, P.Nro_Docto AS CPF, CAST('Atendimento Nro: ' || A.ID_Atendimento AS varchar(300)) AS Tipo"
        " FROM Atendimentos A INNER JOIN Pessoas P ON P.ID_Pessoa = A.ID_Funcionario"
        " WHERE A.ID_Cliente = $1 AND A.ID_MapRisco = $2 ORDER BY 1");
    return {Value::packet(pgAnswerPacket(s, s.connection(DbRole::Reader), sql, {argInt(args, 0), argInt(args, 1)}))};
}

} // namespace

void registerCicloMapas(Registry& registry)
{
    registry.addMethod(kClientesCiclo, QStringLiteral("fVigenciaPCMSONov"), fVigenciaPCMSONov);
    registry.addMethod(kClientesCiclo, QStringLiteral("fVigenciaPCMSORen"), fVigenciaPCMSORen);
    registry.addMethod(kClientesCiclo, QStringLiteral("fVigenciaPCMSOAdendo"), fVigenciaPCMSOAdendo);
    registry.addMethod(kClientesCiclo, QStringLiteral("fFunc_LotaDivergente"), fFunc_LotaDivergente);
    registry.addMethod(kClientesCiclo, QStringLiteral("fReabreMapa"), fReabreMapa);
    registry.addMethod(kClientesCiclo, QStringLiteral("fFuncionariosMapa"), fFuncionariosMapa);
}

} // namespace vemo::server
