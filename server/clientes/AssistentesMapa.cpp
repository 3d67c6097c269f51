#include "AssistentesMapa.h"

#include "CicloMapas.h"
#include "CopiaMapas.h"
#include "ExamesPCMSO.h"
#include "MapasRiscosTrabalho.h"

#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"
#include "server/methods/PesquisaModulos.h"
#include "server/methods/ServerMethods.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"

#include <QHash>

#include <algorithm>
#include <QSet>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

constexpr int kMenuMapas = 2;
constexpr int kModuloMapas = 301;

// The lists that hang on a risk, copied with it (a risk's own control
// measures only: MR_Nivel 4).
const char* const kListasRisco[] = {"Cli_MRRiscosAd",     "Cli_MRPontosAvaliacao", "Cli_MRIluminamento",
                                    "Cli_MRFonGeradoras", "Cli_MRMeiPropagacao",   "Cli_MRViaPenetracao",
                                    "Cli_MRPosDanSaude",  "Cli_MREPI",             "Cli_MREPC",
                                    "Cli_MRMedControle"};

// INSERT ... SELECT of a table's rows read through alias, each column as in
// the source unless valores gives its own (keys lower case; a value for a
// column the table lacks is left out).
QString fInsereCopia(const QString& tabela, const QStringList& colunas, const QHash<QString, QString>& valores,
                     const QString& alias, const QString& resto)
{
    QStringList origem;
    for (const QString& c : colunas)
        origem << valores.value(c, alias + u'.' + c);
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 %4").arg(tabela, colunas.join(u','), origem.join(u','), resto);
}

// The values every copied row takes ($2 the survey, $7 the user; D or N the
// destination).
QHash<QString, QString> valoresCopia(const QString& destino, bool novaLinha)
{
    QHash<QString, QString> v{{QStringLiteral("id_maprisco"), QStringLiteral("CAST($1 AS integer)")},
                              {QStringLiteral("id_lotacao"), destino + QStringLiteral(".ID_Lotacao")},
                              {QStringLiteral("id_cargo"), destino + QStringLiteral(".ID_Cargo")},
                              {QStringLiteral("dta_cad"), QStringLiteral("CURRENT_DATE")},
                              {QStringLiteral("hora_cad"), QStringLiteral("LOCALTIME(0)")},
                              {QStringLiteral("id_usu_cad"), QStringLiteral("CAST($7 AS integer)")}};
    if (novaLinha) {
        v.insert(QStringLiteral("id_levantamento"), QStringLiteral("CAST($2 AS smallint)"));
        v.insert(QStringLiteral("id_adendo"), QStringLiteral("CAST($2 AS smallint)"));
        v.insert(QStringLiteral("id_adendoseq"), QStringLiteral("CAST($2 AS smallint)"));
        v.insert(QStringLiteral("opc_adendo"), QStringLiteral("0"));
        v.insert(QStringLiteral("status"), QStringLiteral("2"));
        v.insert(QStringLiteral("orig_ghe"), QStringLiteral("0"));
        v.insert(QStringLiteral("tplevfatriscos"), QStringLiteral("0"));
    }
    return v;
}

// The destinations ($5 environments, $6 positions, pair by pair).
const QString kDestinos =
    QStringLiteral("D AS (SELECT * FROM unnest(CAST($5 AS integer[]), CAST($6 AS integer[])) AS D (ID_Lotacao, ID_Cargo))");

// A source risk row S that a copy takes: of the survey $2 and kept (the
// exposures' copy), or, for an import from another map, the agent's latest
// survey in which it is kept and active or in progress.
QString fRiscoTomado(bool importacao, const QString& alias)
{
    if (!importacao)
        return QStringLiteral(" AND %1.ID_Levantamento = $2").arg(alias);
    return QStringLiteral(" AND %1.ID_Levantamento = (SELECT max(Y.ID_Levantamento) FROM Cli_MRRiscos Y"
                          " WHERE Y.ID_MapRisco = %1.ID_MapRisco AND Y.ID_Lotacao = %1.ID_Lotacao AND Y.ID_Cargo = %1.ID_Cargo"
                          " AND Y.ID_Agente = %1.ID_Agente AND Y.Opc_Adendo = 0 AND Y.Status IN (0, 2))")
        .arg(alias);
}

// The additional rows of the risks just written (the CTE novos: ID_Lotacao,
// ID_Cargo, ID_Agente) of the map and survey named by the parameters, with
// the conclusions of the general register ("Cadastro Geral"): the medical
// recommendation only when the agent adds it to the PCMSO; an agent without
// them gets an empty row.
QString fSqlRiscosAdDoCadastro(const QString& mapa, const QString& levantamento)
{
    return QStringLiteral("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                          " Conc_PPRA, Conc_LTCAT, Rec_PCMSO, Conc_PCMAT) SELECT CAST(%1 AS integer), N.ID_Lotacao,"
                          " N.ID_Cargo, N.ID_Agente, CAST(%2 AS smallint), AA.Conc_PPRA, AA.Conc_LTCAT,"
                          " CASE WHEN AA.Tipo_RecPCMSO = 0 THEN AA.Rec_PCMSO END, AA.Conc_PCMAT"
                          " FROM novos N LEFT JOIN Age_Ad AA ON AA.ID_Agente = N.ID_Agente")
        .arg(mapa, levantamento);
}

// The copy's one statement ($1 the destination map, $2 its survey, $3 and
// $4 the origin in the source map $8, $5 and $6 the destinations, $7 the
// user); colunas gives a table's columns as fColunasCopiaveis does. Its
// answer: the rows of risks or exams written. An import takes the risks'
// additional data from the source (riscosAd) or fills it from the general
// register, and leaves out their control measures (medidas false), as the
// user chose.
QString fSqlCopiaExposicao(int iOpc, const std::function<QStringList(const QString& tabela)>& colunas,
                           bool importacao = false, bool riscosAd = true, bool medidas = true)
{
    const QString origem = QStringLiteral("WHERE %1.ID_MapRisco = $8 AND %1.ID_Lotacao = $3 AND %1.ID_Cargo = $4");
    if (iOpc == 1) {
        const QString exames = fInsereCopia(
            QStringLiteral("Cli_MRExames"), colunas(QStringLiteral("Cli_MRExames")), valoresCopia(QStringLiteral("D"), true),
            QStringLiteral("S"),
            QStringLiteral("FROM Cli_MRExames S CROSS JOIN D ") + origem.arg(QStringLiteral("S"))
                + QStringLiteral(" AND ") + fExameAtivoNoLevantamento(QStringLiteral("S"))
                + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Cli_MRExames X WHERE"
                                 " X.ID_MapRisco = $1 AND X.ID_Lotacao = D.ID_Lotacao AND X.ID_Cargo = D.ID_Cargo"
                                 " AND X.ID_Exame = S.ID_Exame) AND CAST($2 AS smallint) >= 0"));
        return QStringLiteral("WITH ") + kDestinos + QStringLiteral(", novos AS (") + exames
            + QStringLiteral(" RETURNING 1) SELECT count(*) FROM novos");
    }
    const QString riscos = fInsereCopia(
        QStringLiteral("Cli_MRRiscos"), colunas(QStringLiteral("Cli_MRRiscos")), valoresCopia(QStringLiteral("D"), true),
        QStringLiteral("S"),
        QStringLiteral("FROM Cli_MRRiscos S CROSS JOIN D ") + origem.arg(QStringLiteral("S"))
            + fRiscoTomado(importacao, QStringLiteral("S"))
            + QStringLiteral(" AND S.Opc_Adendo = 0 AND NOT EXISTS (SELECT 1 FROM Cli_MRRiscos X"
                             " WHERE X.ID_MapRisco = $1 AND X.ID_Lotacao = D.ID_Lotacao AND X.ID_Cargo = D.ID_Cargo"
                             " AND X.ID_Agente = S.ID_Agente AND X.ID_Levantamento = $2)"
                             " RETURNING ID_Lotacao, ID_Cargo, ID_Agente"));
    QString sql = QStringLiteral("WITH ") + kDestinos + QStringLiteral(", novos AS (") + riscos + u')';
    int n = 0;
    for (const char* t : kListasRisco) {
        const QString tabela = QString::fromLatin1(t);
        if ((!riscosAd && tabela == QStringLiteral("Cli_MRRiscosAd"))
            || (!medidas && tabela == QStringLiteral("Cli_MRMedControle")))
            continue;
        QString resto = QStringLiteral("FROM %1 S INNER JOIN novos N ON N.ID_Agente = S.ID_Agente ").arg(tabela)
            + origem.arg(QStringLiteral("S")) + fRiscoTomado(importacao, QStringLiteral("S"));
        if (tabela == QStringLiteral("Cli_MRMedControle"))
            resto += QStringLiteral(" AND S.MR_Nivel = 4");
        // The lists keep their survey as the risk's new one.
        QHash<QString, QString> valores = valoresCopia(QStringLiteral("N"), false);
        valores.insert(QStringLiteral("id_levantamento"), QStringLiteral("CAST($2 AS smallint)"));
        sql += QStringLiteral(", l%1 AS (").arg(n++) + fInsereCopia(tabela, colunas(tabela), valores, QStringLiteral("S"), resto)
            + u')';
    }
    // Conclusions from the general register ("Cadastro Geral"): every risk
    // imported gets its additional row with the agent's conclusions, the
    // medical recommendation only when the agent adds it to the PCMSO; an
    // agent without them gets an empty row.
    if (importacao && !riscosAd)
        sql += QStringLiteral(", lad AS (") + fSqlRiscosAdDoCadastro(QStringLiteral("$1"), QStringLiteral("$2")) + u')';
    return sql + QStringLiteral(" SELECT count(*) FROM novos");
}

// The map, locked, checked for the assistants: of a company the user logs
// in to and being elaborated in the survey (the PPRA, or the PCMSO with
// pcmso).
MapaGravado fMapaEmElaboracao(Session& s, qint64 mapa, int levantamento, bool pcmso)
{
    QSqlDatabase& db = s.database(DbRole::Client);
    const MapaGravado m = fMapaTrancado(db, mapa);
    if (!m.existe)
        raiseUserMessage(QStringLiteral("O mapeamento de riscos ID (%1) não existe mais. Feche a elaboração e abra-a "
                                        "novamente.")
                             .arg(mapa));
    checkCompanyAccess(s, {m.empresa});
    const QString programa = pcmso ? QStringLiteral("PCMSO") : QStringLiteral("PPRA");
    if (levantamento > 0) {
        const PgResult a = pgExec(db,
                                  QStringLiteral("SELECT Status_PPRA, Status_PCMSO FROM Cli_MRAdendos"
                                                 " WHERE ID_MapRisco = $1 AND ID_Adendo = $2 FOR SHARE"),
                                  {mapa, levantamento});
        if (a.rowCount() == 0 || a.value(0, pcmso ? 1 : 0).toInt() != 1)
            raiseUserMessage(QStringLiteral("Não é possível efetuar esta operação: o %1 do adendo %2 do mapeamento de "
                                            "riscos ID (%3) não está em elaboração. Somente consulta.")
                                 .arg(programa)
                                 .arg(levantamento)
                                 .arg(mapa));
    } else if (m.status != 0 || (pcmso ? m.pcmso : m.ppra) != 1) {
        raiseUserMessage(QStringLiteral("Não é possível efetuar esta operação: o %1 do mapeamento de riscos ID (%2) não "
                                        "está em elaboração. Somente consulta.")
                             .arg(programa)
                             .arg(mapa));
    }
    return m;
}

Args fMRCopiarExposicao(Session& s, const Args& args)
{
    const qint64 mapa = argInt(args, 0);
    const int levantamento = int(argInt(args, 1));
    const qint64 lotacao = argInt(args, 2);
    const qint64 cargo = argInt(args, 3);
    const int iOpc = int(argInt(args, 5));
    if (iOpc != 0 && iOpc != 1)
        raiseUserMessage(QStringLiteral("Tipo de cópia desconhecido: %1.").arg(iOpc));
    checkRight(s, kMenuMapas, kModuloMapas, opIncluir);
    fMapaEmElaboracao(s, mapa, levantamento, iOpc == 1);
    QSqlDatabase& db = s.database(DbRole::Client);
    if (pgExec(db,
               QStringLiteral("SELECT 1 FROM Cli_MRCargos WHERE ID_MapRisco = $1 AND ID_Lotacao = $2 AND ID_Cargo = $3"),
               {mapa, lotacao, cargo})
            .rowCount()
        == 0)
        raiseUserMessage(QStringLiteral("A origem (ambiente de trabalho %1, cargo %2) não é um cargo deste mapeamento de "
                                        "riscos. Escolha a origem novamente.")
                             .arg(lotacao)
                             .arg(cargo));

    // The destinations, each once.
    QStringList lotacoes, cargos;
    if (args.size() > 6 && !args[6].isNull() && !args[6].toPacketBytes().isEmpty()) {
        const DataPacket p = args[6].toPacket();
        const int iLot = p.fieldIndex(QStringLiteral("ID_Lotacao"));
        const int iCargo = p.fieldIndex(QStringLiteral("ID_Cargo"));
        if (iLot < 0 || iCargo < 0)
            raiseUserMessage(QStringLiteral("Os destinos da cópia não trazem o ambiente de trabalho e o cargo. Atualize "
                                            "o programa e tente novamente: nada foi copiado."));
        QSet<QPair<qint64, qint64>> vistos;
        for (const Row& r : p.rows) {
            const QPair<qint64, qint64> d{r.value(iLot).toLongLong(), r.value(iCargo).toLongLong()};
            if (vistos.contains(d))
                continue;
            vistos.insert(d);
            lotacoes << QString::number(d.first);
            cargos << QString::number(d.second);
        }
    }
    if (lotacoes.isEmpty())
        raiseUserMessage(QStringLiteral("É obrigatório selecionar o(s) destino(s)."));
    const QVariant arrLot = QStringLiteral("{") + lotacoes.join(u',') + u'}';
    const QVariant arrCargo = QStringLiteral("{") + cargos.join(u',') + u'}';
    const PgResult fora = pgExec(
        db,
        QStringLiteral("SELECT D.ID_Lotacao, D.ID_Cargo FROM unnest(CAST($1 AS integer[]), CAST($2 AS integer[]))"
                       " AS D (ID_Lotacao, ID_Cargo) WHERE (D.ID_Lotacao = $4 AND D.ID_Cargo = $5) OR NOT EXISTS"
                       " (SELECT 1 FROM Cli_MRCargos C INNER JOIN Cli_MRLotacoes L ON L.ID_MapRisco = C.ID_MapRisco"
                       " AND L.ID_Lotacao = C.ID_Lotacao WHERE C.ID_MapRisco = $3 AND C.ID_Lotacao = D.ID_Lotacao"
                       " AND C.ID_Cargo = D.ID_Cargo AND C.Status = 3 AND L.Status = 3) LIMIT 1"),
        {arrLot, arrCargo, mapa, lotacao, cargo});
    if (fora.rowCount() > 0)
        raiseUserMessage(QStringLiteral("O destino (ambiente de trabalho %1, cargo %2) não é um cargo em andamento deste "
                                        "mapeamento de riscos, ou é a própria origem: nada foi copiado. Feche o assistente "
                                        "e abra-o novamente.")
                             .arg(fora.text(0, 0), fora.text(0, 1)));

    QStringList tabelas{QStringLiteral("Cli_MRRiscos"), QStringLiteral("Cli_MRExames")};
    for (const char* t : kListasRisco)
        tabelas << QString::fromLatin1(t);
    const QHash<QString, QStringList> colunas = fColunasCopiaveis(db, tabelas);
    pgExec(db, fSqlCopiaExposicao(iOpc, [&](const QString& t) { return colunas.value(t.toLower()); }),
           {mapa, levantamento, lotacao, cargo, arrLot, arrCargo, s.user().id, mapa});
    return {Value::boolean(true)};
}

// --- The import from another map ---------------------------------------------------------

struct OpcoesImportacao {
    bool setGHE = true, setAmbiente = true, setRecPCMSO = true, setMedControle = true;
    bool funGHE = true, funCBO = true, funAmbiente = true, funMedControle = true, funGFIP = true;
    bool risConclusoes = true, risMedControle = true;
    bool gfipNuloZero = false; // with funGFIP, a source without a code gives 0
};

// The values of a row the import writes in the destination map ($2, its
// survey $3, the user $4).
QHash<QString, QString> valoresImportacao(int status)
{
    QHash<QString, QString> v{{QStringLiteral("id_maprisco"), QStringLiteral("CAST($2 AS integer)")},
                              {QStringLiteral("id_levantamento"), QStringLiteral("CAST($3 AS smallint)")},
                              {QStringLiteral("id_adendo"), QStringLiteral("CAST($3 AS smallint)")},
                              {QStringLiteral("id_adendoseq"), QStringLiteral("CAST($3 AS smallint)")},
                              {QStringLiteral("opc_adendo"), QStringLiteral("0")},
                              {QStringLiteral("dta_cad"), QStringLiteral("CURRENT_DATE")},
                              {QStringLiteral("hora_cad"), QStringLiteral("LOCALTIME(0)")},
                              {QStringLiteral("id_usu_cad"), QStringLiteral("CAST($4 AS integer)")}};
    if (status >= 0)
        v.insert(QStringLiteral("status"), QString::number(status));
    return v;
}

// The additional data of an environment or position: the columns the user
// did not ask for are left empty; the photos are not copied.
QHash<QString, QString> valoresAdicionais(const QStringList& colunas, const QStringList& pedidas)
{
    QHash<QString, QString> v = valoresImportacao(-1);
    for (const QString& c : colunas) {
        if (c.startsWith(QStringLiteral("foto_0")))
            v.insert(c, QStringLiteral("1"));
        else if (!c.startsWith(QStringLiteral("id_")) && !pedidas.contains(QStringLiteral("*")) && !pedidas.contains(c))
            v.insert(c, QStringLiteral("NULL"));
    }
    return v;
}

// Runs the insert of the source map's ($1) rows of a table for the
// environment $5 (and the position $6) into the destination map, unless the
// destination already has the row's key (chave: the key columns besides the
// map).
void pImportaLinhas(QSqlDatabase& db, const QString& tabela, const QStringList& colunas,
                    const QHash<QString, QString>& valores, const QString& chave, const QString& filtro,
                    const QList<QVariant>& parametros)
{
    QString existe;
    for (const QString& c : chave.split(u','))
        existe += QStringLiteral(" AND X.%1 = %2").arg(c, valores.value(c.toLower(), QStringLiteral("S.") + c));
    const QString sql = fInsereCopia(
        tabela, colunas, valores, QStringLiteral("S"),
        // (the survey and the user typed even where a table has no column
        // for them)
        QStringLiteral("FROM %1 S WHERE S.ID_MapRisco = CAST($1 AS integer) AND S.ID_Lotacao = CAST($5 AS integer)"
                       " AND CAST($3 AS smallint) IS NOT NULL AND CAST($4 AS integer) IS NOT NULL")
                .arg(tabela)
            + filtro
            + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 X WHERE X.ID_MapRisco = CAST($2 AS integer)%2)")
                  .arg(tabela, existe));
    pgExec(db, sql, parametros);
}

// A function (position) of the source map's sector setorO imported into
// the destination's sector setorD (which the destination must have) with
// its exposures; what the destination has stays.
void pImportaFuncao(QSqlDatabase& db, const QHash<QString, QStringList>& colunas, const OpcoesImportacao& o,
                    qint64 origem, qint64 setorO, qint64 destino, qint64 setorD, qint64 funcao, int levantamento,
                    const QVariant& usuario)
{
    const auto cols = [&](const char* t) { return colunas.value(QString::fromLatin1(t).toLower()); };
    if (pgExec(db,
               QStringLiteral("SELECT 1 FROM Cli_MRCargos WHERE ID_MapRisco = $1 AND ID_Lotacao = $2 AND ID_Cargo = $3"),
               {origem, setorO, funcao})
            .rowCount()
        == 0)
        raiseUserMessage(QStringLiteral("A função %1 do setor %2 não está no mapeamento de riscos de origem ID (%3): "
                                        "nada foi importado.")
                             .arg(funcao)
                             .arg(setorO)
                             .arg(origem));
    if (pgExec(db, QStringLiteral("SELECT 1 FROM Cli_MRLotacoes WHERE ID_MapRisco = $1 AND ID_Lotacao = $2"),
               {destino, setorD})
            .rowCount()
        == 0)
        raiseUserMessage(setorO == setorD
                             ? QStringLiteral("A função %1 vem com o seu setor %2, que não foi selecionado nem está no "
                                              "mapeamento: nada foi importado.")
                                   .arg(funcao)
                                   .arg(setorD)
                             : QStringLiteral("O ambiente de trabalho %1 não está no mapeamento de riscos ID (%2): nada "
                                              "foi importado. Feche o assistente e abra-o novamente.")
                                   .arg(setorD)
                                   .arg(destino));
    // $5 the source's sector, $6 the function, $7 the destination's sector.
    const QList<QVariant> doCargo{origem, destino, levantamento, usuario, setorO, funcao, setorD};
    const QString doCargoFiltro = QStringLiteral(" AND S.ID_Cargo = CAST($6 AS integer)");
    const auto noDestino = [](QHash<QString, QString> v) {
        v.insert(QStringLiteral("id_lotacao"), QStringLiteral("CAST($7 AS integer)"));
        return v;
    };
    QHash<QString, QString> v = noDestino(valoresImportacao(3));
    if (!o.funGHE)
        v.insert(QStringLiteral("id_ghe"), QStringLiteral("0"));
    if (!o.funCBO)
        v.insert(QStringLiteral("id_cbo"), QStringLiteral("NULL"));
    if (!o.funGFIP)
        v.insert(QStringLiteral("gfip"), QStringLiteral("99"));
    else if (o.gfipNuloZero)
        v.insert(QStringLiteral("gfip"), QStringLiteral("COALESCE(S.GFIP, 0)"));
    pImportaLinhas(db, QStringLiteral("Cli_MRCargos"), cols("Cli_MRCargos"), v, QStringLiteral("ID_Lotacao,ID_Cargo"),
                   doCargoFiltro, doCargo);
    if (o.funAmbiente)
        pImportaLinhas(db, QStringLiteral("Cli_MRCargosAd"), cols("Cli_MRCargosAd"),
                       noDestino(valoresAdicionais(cols("Cli_MRCargosAd"), {QStringLiteral("*")})),
                       QStringLiteral("ID_Lotacao,ID_Cargo"), doCargoFiltro, doCargo);
    if (o.funMedControle)
        pImportaLinhas(db, QStringLiteral("Cli_MRMedControle"), cols("Cli_MRMedControle"),
                       noDestino(valoresImportacao(-1)),
                       QStringLiteral("ID_Lotacao,ID_Cargo,ID_Agente,ID_Levantamento,ID_MedControle"),
                       doCargoFiltro
                           + QStringLiteral(" AND S.MR_Nivel = 3 AND S.ID_Levantamento = (SELECT max(Z.ID_Levantamento)"
                                            " FROM Cli_MRMedControle Z WHERE Z.ID_MapRisco = S.ID_MapRisco"
                                            " AND Z.ID_Lotacao = S.ID_Lotacao AND Z.ID_Cargo = S.ID_Cargo"
                                            " AND Z.MR_Nivel = 3)"),
                       doCargo);
    // The exposures: the risks kept in the source with their lists (the
    // map's conclusions when the user chose the survey's, "Avaliação
    // Realizada").
    pgExec(db,
           fSqlCopiaExposicao(0, [&](const QString& t) { return colunas.value(t.toLower()); }, true, !o.risConclusoes,
                              o.risMedControle),
           {destino, levantamento, setorO, funcao, QStringLiteral("{%1}").arg(setorD), QStringLiteral("{%1}").arg(funcao),
            usuario, origem});
}

Args fImport_MRSelecao(Session& s, const Args& args)
{
    const qint64 origem = argInt(args, 0);
    const qint64 destino = argInt(args, 1);
    const int levantamento = int(argInt(args, 2));
    const auto opcao = [&](int i) { return i < args.size() && !args[i].isNull() && args[i].toBool(); };
    OpcoesImportacao o;
    o.setGHE = opcao(4);
    o.setAmbiente = opcao(5);
    o.setRecPCMSO = opcao(6);
    o.setMedControle = opcao(7);
    o.funGHE = opcao(8);
    o.funCBO = opcao(9);
    o.funAmbiente = opcao(10);
    o.funMedControle = opcao(11);
    o.funGFIP = opcao(12);
    o.risConclusoes = opcao(13);
    o.risMedControle = opcao(14);
    checkRight(s, kMenuMapas, kModuloMapas, opIncluir);
    const MapaGravado d = fMapaEmElaboracao(s, destino, levantamento, false);
    QSqlDatabase& db = s.database(DbRole::Client);
    const PgResult mo = pgExec(db, QStringLiteral("SELECT ID_Cliente, ID_Empresa FROM Cli_MapRiscos WHERE ID_MapRisco = $1"
                                                  " FOR SHARE"),
                               {origem});
    // The environments and positions of a map are the client's own
    // records: another client's map cannot lend them.
    if (mo.rowCount() == 0 || origem == destino || mo.value(0, 0).toLongLong() != d.cliente)
        raiseUserMessage(QStringLiteral("O mapeamento de riscos de origem ID (%1) não é outro mapeamento deste cliente: "
                                        "nada foi importado. Escolha o local do levantamento novamente.")
                             .arg(origem));
    checkCompanyAccess(s, {mo.value(0, 1).toLongLong()});

    // The selection: (sector, 0) a sector, (sector, function) a function.
    QList<QPair<qint64, qint64>> selecao;
    if (args.size() > 15 && !args[15].isNull() && !args[15].toPacketBytes().isEmpty()) {
        const DataPacket p = args[15].toPacket();
        const int iSet = p.fieldIndex(QStringLiteral("ID_Setor"));
        const int iFun = p.fieldIndex(QStringLiteral("ID_Funcao"));
        if (iSet < 0 || iFun < 0)
            raiseUserMessage(QStringLiteral("A importação não traz os setores e as funções. Atualize o programa e tente "
                                            "novamente: nada foi importado."));
        for (const Row& r : p.rows)
            selecao << QPair<qint64, qint64>{r.value(iSet).toLongLong(), r.value(iFun).toLongLong()};
    }
    if (std::none_of(selecao.begin(), selecao.end(), [](const auto& x) { return x.second == 0; }))
        raiseUserMessage(QStringLiteral("É obrigatório selecionar um ou mais setores."));

    QStringList tabelas{QStringLiteral("Cli_MRLotacoes"), QStringLiteral("Cli_MRLotacoesAd"),
                        QStringLiteral("Cli_MRCargos"),   QStringLiteral("Cli_MRCargosAd"),
                        QStringLiteral("Cli_MRRiscos")};
    for (const char* t : kListasRisco)
        tabelas << QString::fromLatin1(t);
    const QHash<QString, QStringList> colunas = fColunasCopiaveis(db, tabelas);
    const auto cols = [&](const char* t) { return colunas.value(QString::fromLatin1(t).toLower()); };
    const QVariant usuario = s.user().id;

    for (const auto& [setor, funcao] : selecao) {
        const QList<QVariant> base{origem, destino, levantamento, usuario, setor};
        if (funcao == 0) {
            if (pgExec(db, QStringLiteral("SELECT 1 FROM Cli_MRLotacoes WHERE ID_MapRisco = $1 AND ID_Lotacao = $2"),
                       {origem, setor})
                    .rowCount()
                == 0)
                raiseUserMessage(QStringLiteral("O setor %1 não está no mapeamento de riscos de origem ID (%2): nada foi "
                                                "importado.")
                                     .arg(setor)
                                     .arg(origem));
            QHash<QString, QString> v = valoresImportacao(3);
            if (!o.setGHE)
                v.insert(QStringLiteral("id_ghe"), QStringLiteral("0"));
            pImportaLinhas(db, QStringLiteral("Cli_MRLotacoes"), cols("Cli_MRLotacoes"), v, QStringLiteral("ID_Lotacao"),
                           {}, base);
            if (o.setAmbiente || o.setRecPCMSO) {
                QStringList pedidas;
                if (o.setAmbiente)
                    pedidas << QStringLiteral("*");
                else
                    pedidas << QStringLiteral("rec_pcmso");
                QHash<QString, QString> ad = valoresAdicionais(cols("Cli_MRLotacoesAd"), pedidas);
                if (!o.setRecPCMSO)
                    ad.insert(QStringLiteral("rec_pcmso"), QStringLiteral("NULL"));
                pImportaLinhas(db, QStringLiteral("Cli_MRLotacoesAd"), cols("Cli_MRLotacoesAd"), ad,
                               QStringLiteral("ID_Lotacao"), {}, base);
            }
            if (o.setMedControle)
                pImportaLinhas(db, QStringLiteral("Cli_MRMedControle"), cols("Cli_MRMedControle"), valoresImportacao(-1),
                               QStringLiteral("ID_Lotacao,ID_Cargo,ID_Agente,ID_Levantamento,ID_MedControle"),
                               QStringLiteral(" AND S.MR_Nivel = 2 AND S.ID_Levantamento = (SELECT max(Z.ID_Levantamento)"
                                              " FROM Cli_MRMedControle Z WHERE Z.ID_MapRisco = S.ID_MapRisco"
                                              " AND Z.ID_Lotacao = S.ID_Lotacao AND Z.MR_Nivel = 2)"),
                               base);
            continue;
        }
        pImportaFuncao(db, colunas, o, origem, setor, destino, setor, funcao, levantamento, usuario);
    }
    return {Value::boolean(true)};
}

// The functions of the client's maps whose name compares with the text by
// the kind (0 begins with, 1 anywhere, 2 equals), but those of the current
// environment of the map being elaborated.
Args fPesq_MRFuncao(Session& s, const Args& args)
{
    const qint64 cliente = argInt(args, 0);
    const qint64 mapa = argInt(args, 1);
    const qint64 setor = argInt(args, 2);
    const int tipo = int(argInt(args, 3));
    const QString texto = argText(args, 4).trimmed();
    checkRight(s, kMenuMapas, kModuloMapas, opIncluir);
    if (tipo < 0 || tipo > 2)
        raiseUserMessage(QStringLiteral("Tipo de pesquisa desconhecido: %1.").arg(tipo));
    if (texto.isEmpty())
        raiseUserMessage(QStringLiteral("Digite o que deseja pesquisar."));
    QSqlDatabase& db = s.database(DbRole::Client);
    const PgResult m = pgExec(db, QStringLiteral("SELECT ID_Cliente, ID_Empresa FROM Cli_MapRiscos WHERE ID_MapRisco = $1"),
                              {mapa});
    if (m.rowCount() == 0)
        raiseUserMessage(QStringLiteral("O mapeamento de riscos ID (%1) não existe mais. Feche a elaboração e abra-a "
                                        "novamente.")
                             .arg(mapa));
    checkCompanyAccess(s, {m.value(0, 1).toLongLong()});
    // The positions of a map are the client's own records: only the maps of
    // the map's client can lend them.
    if (m.value(0, 0).toLongLong() != cliente)
        raiseUserMessage(QStringLiteral("Somente os mapeamentos de riscos do próprio cliente podem ser pesquisados: "
                                        "informe o cliente do mapeamento."));
    const QString sql =
        QStringLiteral(
            "SELECT CAST(CG.Descricao AS varchar(60)) AS DscFuncao, CBO.Cod_CBO, CMRC.ID_Cargo AS ID_Funcao,"
            " CAST(CL.Descricao AS varchar(60)) AS DscSetor, CMRC.ID_Lotacao AS ID_Setor,"
            " CAST(COALESCE(LL.Descricao, P.Nome) AS varchar(60)) AS NomeLocal, CMR.ID_Local,"
            " CMRC.ID_MapRisco, CMRC.ID_GHE, CMRC.GFIP"
            " FROM Cli_MRCargos CMRC"
            " INNER JOIN Cli_MapRiscos CMR ON CMR.ID_MapRisco = CMRC.ID_MapRisco"
            " INNER JOIN Pessoas P ON P.ID_Pessoa = CMR.ID_Cliente"
            " INNER JOIN Cli_Cargos CG ON CG.ID_Cargo = CMRC.ID_Cargo"
            " INNER JOIN Cli_Lotacoes CL ON CL.ID_Lotacao = CMRC.ID_Lotacao"
            " LEFT JOIN Cli_Lotacoes LL ON LL.ID_Lotacao = CMR.ID_Local AND CMR.ID_Local > 0"
            " LEFT JOIN CBO_Ocupacoes CBO ON CBO.ID_CBO = CMRC.ID_CBO"
            " WHERE CMR.ID_Cliente = $1 AND NOT (CMRC.ID_MapRisco = $2 AND CMRC.ID_Lotacao = $3) AND ")
        + fComparacaoPesquisa(QStringLiteral("CG.Descricao"), tipo, QStringLiteral("CAST($4 AS text)"))
        + QStringLiteral(" ORDER BY DscFuncao, NomeLocal, DscSetor, CMRC.ID_MapRisco");
    return {Value::packet(pgAnswerPacket(s, db, sql, {cliente, mapa, setor, texto}))};
}

// The functions import assistant's selection in one call: dSelecao rows
// (ID_MapRisco, ID_Setor, ID_Funcao) of the client's maps go to the current
// environment iID_SetorD of the map being elaborated.
Args fImport_MRFuncoesSelecao(Session& s, const Args& args)
{
    const qint64 destino = argInt(args, 0);
    const qint64 setorD = argInt(args, 1);
    const int levantamento = int(argInt(args, 2));
    const auto opcao = [&](int i) { return i < args.size() && !args[i].isNull() && args[i].toBool(); };
    OpcoesImportacao o;
    o.funGHE = opcao(4);
    o.funCBO = opcao(5);
    o.funAmbiente = opcao(6);
    o.funMedControle = opcao(7);
    o.funGFIP = opcao(8);
    o.gfipNuloZero = true;
    o.risConclusoes = opcao(9);
    o.risMedControle = opcao(10);
    checkRight(s, kMenuMapas, kModuloMapas, opIncluir);
    const MapaGravado d = fMapaEmElaboracao(s, destino, levantamento, false);
    QSqlDatabase& db = s.database(DbRole::Client);

    struct Linha {
        qint64 mapa, setor, funcao;
    };
    QList<Linha> selecao;
    if (args.size() > 11 && !args[11].isNull() && !args[11].toPacketBytes().isEmpty()) {
        const DataPacket p = args[11].toPacket();
        const int iMapa = p.fieldIndex(QStringLiteral("ID_MapRisco"));
        const int iSet = p.fieldIndex(QStringLiteral("ID_Setor"));
        const int iFun = p.fieldIndex(QStringLiteral("ID_Funcao"));
        if (iMapa < 0 || iSet < 0 || iFun < 0)
            raiseUserMessage(QStringLiteral("A importação não traz os mapeamentos, os setores e as funções. Atualize o "
                                            "programa e tente novamente: nada foi importado."));
        for (const Row& r : p.rows)
            selecao << Linha{r.value(iMapa).toLongLong(), r.value(iSet).toLongLong(), r.value(iFun).toLongLong()};
    }
    if (selecao.isEmpty())
        raiseUserMessage(QStringLiteral("É obrigatório selecionar uma ou mais funções."));

    QStringList tabelas{QStringLiteral("Cli_MRCargos"), QStringLiteral("Cli_MRCargosAd"), QStringLiteral("Cli_MRRiscos")};
    for (const char* t : kListasRisco)
        tabelas << QString::fromLatin1(t);
    const QHash<QString, QStringList> colunas = fColunasCopiaveis(db, tabelas);
    QHash<qint64, bool> origens; // the source maps already checked
    for (const Linha& l : selecao) {
        if (!origens.contains(l.mapa)) {
            const PgResult mo = pgExec(
                db, QStringLiteral("SELECT ID_Cliente, ID_Empresa FROM Cli_MapRiscos WHERE ID_MapRisco = $1 FOR SHARE"),
                {l.mapa});
            if (mo.rowCount() == 0 || mo.value(0, 0).toLongLong() != d.cliente)
                raiseUserMessage(QStringLiteral("O mapeamento de riscos de origem ID (%1) não é um mapeamento deste "
                                                "cliente: nada foi importado. Pesquise as funções novamente.")
                                     .arg(l.mapa));
            checkCompanyAccess(s, {mo.value(0, 1).toLongLong()});
            origens.insert(l.mapa, true);
        }
        pImportaFuncao(db, colunas, o, l.mapa, l.setor, destino, setorD, l.funcao, levantamento, s.user().id);
    }
    return {Value::boolean(true)};
}

// --- The sector assistant ------------------------------------------------------------------

// The client's position that stands for a function of the register: the
// client's position of the same name (without regard to case and accents),
// made when the client has none (criar), else 0.
qint64 fCargoDaFuncao(QSqlDatabase& db, qint64 cliente, qint64 funcao, bool criar, const QVariant& usuario)
{
    const PgResult f = pgExec(db, QStringLiteral("SELECT Descricao FROM Funcoes WHERE ID_Funcao = $1"), {funcao});
    if (f.rowCount() == 0 || f.text(0, 0).trimmed().isEmpty())
        raiseUserMessage(QStringLiteral("A função %1 não existe mais no cadastro geral: nada foi incluído. Feche o "
                                        "assistente e abra-o novamente.")
                             .arg(funcao));
    const QString descricao = f.text(0, 0).trimmed();
    const PgResult c = pgExec(db,
                              QStringLiteral("SELECT ID_Cargo FROM Cli_Cargos WHERE ID_Cliente = $1"
                                             " AND vemo_chave_texto(Descricao) = vemo_chave_texto($2)"
                                             " ORDER BY ID_Cargo LIMIT 1"),
                              {cliente, descricao});
    if (c.rowCount() > 0)
        return c.value(0, 0).toLongLong();
    if (!criar)
        return 0;
    const qint64 cargo = fNovoID(db, 0, QStringLiteral("ID_Cargo"));
    pgExec(db,
           QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Status, Dta_Cad, Hora_Cad, ID_Usu_Cad)"
                          " VALUES ($1, $2, $3, 0, CURRENT_DATE, LOCALTIME(0), $4)"),
           {cargo, cliente, descricao, usuario});
    return cargo;
}

// The checks both calls share: the insert right of the maps' module, the
// map's PPRA (or the addendum's) in elaboration, the environment on the
// map and the function registered for it.
MapaGravado fSetorNoMapa(Session& s, qint64 mapa, qint64 setor, qint64 funcao, int levantamento)
{
    checkRight(s, kMenuMapas, kModuloMapas, opIncluir);
    const MapaGravado m = fMapaEmElaboracao(s, mapa, levantamento, false);
    QSqlDatabase& db = s.database(DbRole::Client);
    if (pgExec(db, QStringLiteral("SELECT 1 FROM Cli_MRLotacoes WHERE ID_MapRisco = $1 AND ID_Lotacao = $2"),
               {mapa, setor})
            .rowCount()
        == 0)
        raiseUserMessage(QStringLiteral("O ambiente de trabalho %1 não está no mapeamento de riscos ID (%2): nada foi "
                                        "incluído. Feche o assistente e abra-o novamente.")
                             .arg(setor)
                             .arg(mapa));
    if (pgExec(db, QStringLiteral("SELECT 1 FROM Set_Funcoes WHERE ID_Setor = $1 AND ID_Funcao = $2"), {setor, funcao})
            .rowCount()
        == 0)
        raiseUserMessage(QStringLiteral("A função %1 não está no cadastro geral do setor %2: nada foi incluído. Feche o "
                                        "assistente e abra-o novamente.")
                             .arg(funcao)
                             .arg(setor));
    return m;
}

// A function of the sector as a position of the environment, in the survey:
// the client's position of its name (made when missing) with the CBO of the
// register and a new position's values; a position the environment has
// stays as it is.
Args fInCli_MRCargos(Session& s, const Args& args)
{
    const qint64 mapa = argInt(args, 0);
    const qint64 setor = argInt(args, 1);
    const qint64 funcao = argInt(args, 2);
    const int levantamento = int(argInt(args, 4));
    const MapaGravado m = fSetorNoMapa(s, mapa, setor, funcao, levantamento);
    QSqlDatabase& db = s.database(DbRole::Client);
    const qint64 cargo = fCargoDaFuncao(db, m.cliente, funcao, true, s.user().id);
    pgExec(db,
           QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_CBO, GFIP, Tipo_Jornada,"
                          " Jornada_Diaria, Tipo_Reveza, ChkList1EPI, ChkList2EPI, ChkList3EPI, ChkList4EPI, ChkList5EPI,"
                          " Tipo_AtivLev, Insalubre, InsalubrePct, Periculoso, PericulosoPct, Opc_Adendo, Status,"
                          " ID_Levantamento, ID_Adendo, ID_AdendoSeq, Dta_Cad, Hora_Cad, ID_Usu_Cad)"
                          " SELECT $1, $2, $3, (SELECT min(CBO.ID_CBO) FROM CBO_Ocupacoes CBO WHERE CBO.Cod_CBO = SF.Cod_CBO),"
                          " 99, 0, 800, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 3, $5, $5, $5, CURRENT_DATE, LOCALTIME(0), $6"
                          " FROM Set_Funcoes SF WHERE SF.ID_Setor = $2 AND SF.ID_Funcao = $4"
                          " ON CONFLICT (ID_MapRisco, ID_Lotacao, ID_Cargo) DO NOTHING"),
           {mapa, setor, cargo, funcao, levantamento, s.user().id});
    return {Value::boolean(true)};
}

// A risk of the register (of the function, or of the whole sector) as a
// risk of the function's position in the survey, with a new risk's values
// and the agent's exams in the map's contract; an agent the position has in
// the survey, or still active from an earlier one, stays as it is.
Args fInCli_MRRiscos(Session& s, const Args& args)
{
    const qint64 mapa = argInt(args, 1);
    const qint64 setor = argInt(args, 2);
    const qint64 funcao = argInt(args, 3);
    const qint64 agente = argInt(args, 6);
    const int levantamento = int(argInt(args, 7));
    const MapaGravado m = fSetorNoMapa(s, mapa, setor, funcao, levantamento);
    QSqlDatabase& db = s.database(DbRole::Client);
    if (pgExec(db,
               QStringLiteral("SELECT 1 FROM Set_FunRiscos WHERE ID_Setor = $1 AND ID_Funcao = $2 AND ID_Agente = $3"
                              " UNION ALL SELECT 1 FROM Set_Riscos WHERE ID_Setor = $1 AND ID_Agente = $3"),
               {setor, funcao, agente})
            .rowCount()
        == 0)
        raiseUserMessage(QStringLiteral("O agente %1 não está no cadastro geral da função %2 do setor %3: nada foi "
                                        "incluído. Feche o assistente e abra-o novamente.")
                             .arg(agente)
                             .arg(funcao)
                             .arg(setor));
    const qint64 cargo = fCargoDaFuncao(db, m.cliente, funcao, false, s.user().id);
    if (cargo == 0
        || pgExec(db,
                  QStringLiteral("SELECT 1 FROM Cli_MRCargos WHERE ID_MapRisco = $1 AND ID_Lotacao = $2 AND ID_Cargo = $3"),
                  {mapa, setor, cargo})
                   .rowCount()
            == 0)
        raiseUserMessage(QStringLiteral("A função %1 não é um cargo do ambiente de trabalho %2 neste mapeamento: inclua "
                                        "a função antes dos seus riscos.")
                             .arg(funcao)
                             .arg(setor));
    // With its additional row, as an imported risk: the register's
    // conclusions print with it.
    const PgResult novo = pgExec(
        db,
        QStringLiteral("WITH novos AS (INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_Risco,"
                       " tpAval, Limite_Tolerancia, ID_UniMedida, Exposicao_Diaria, Exp_Frequencia, Exp_Intensidade,"
                       " Grau_Risco, Insalubre, Periculoso, indAposentEsp, InsalubrePct, PericulosoPct, utilizEPI,"
                       " utilizEPC, eficEpc, PPRA, LTCAT, PCMSO, ASO, PPP, S2240, Orig_Registro, Opc_Adendo, Status,"
                       " tpLevFatRiscos, ID_Adendo, ID_AdendoSeq, Dta_Cad, Hora_Cad, ID_Usu_Cad)"
                       " SELECT $1, $2, $3, A.ID_Agente, $5, A.ID_Risco, 1, A.Limite_Tolerancia, A.ID_UniMedida, 800,"
                       " 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, A.PPRA, A.LTCAT, A.PCMSO, A.ASO, A.PPP, A.S2240, 1, 0, 2, 0,"
                       " $5, $5, CURRENT_DATE, LOCALTIME(0), $6 FROM Agentes A WHERE A.ID_Agente = $4"
                       " AND NOT EXISTS (SELECT 1 FROM Cli_MRRiscos X WHERE X.ID_MapRisco = $1 AND X.ID_Lotacao = $2"
                       " AND X.ID_Cargo = $3 AND X.ID_Agente = $4 AND (X.ID_Levantamento = $5"
                       " OR (X.Status = 0 AND X.Opc_Adendo = 0)))"
                       " RETURNING ID_Lotacao, ID_Cargo, ID_Agente), lad AS (")
            + fSqlRiscosAdDoCadastro(QStringLiteral("$1"), QStringLiteral("$5"))
            + QStringLiteral(") SELECT 1 FROM novos"),
        {mapa, setor, cargo, agente, levantamento, s.user().id});
    if (novo.rowCount() > 0)
        pExamesDoAgenteNoContrato(db, fVigenciaTrancada(db, m.cliente, m.local, false).contrato, agente, s.user().id,
                                  m.empresa);
    return {Value::boolean(true)};
}

} // namespace

void registerAssistentesMapa(Registry& registry)
{
    registry.addMethod(QStringLiteral("TDMClientes"), QStringLiteral("fMRCopiarExposicao"), fMRCopiarExposicao);
    registry.addMethod(QStringLiteral("TDMClientes"), QStringLiteral("fImport_MRSelecao"), fImport_MRSelecao);
    registry.addMethod(QStringLiteral("TDMClientes"), QStringLiteral("fPesq_MRFuncao"), fPesq_MRFuncao);
    registry.addMethod(QStringLiteral("TDMClientes"), QStringLiteral("fImport_MRFuncoesSelecao"),
                       fImport_MRFuncoesSelecao);
    registry.addMethod(QStringLiteral("TDMClientes"), QStringLiteral("fInCli_MRCargos"), fInCli_MRCargos);
    registry.addMethod(QStringLiteral("TDMClientes"), QStringLiteral("fInCli_MRRiscos"), fInCli_MRRiscos);
}

} // namespace vemo::server
