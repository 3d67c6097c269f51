#include "AssistentesMapa.h"

#include "CicloMapas.h"
#include "CopiaMapas.h"

#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"
#include "server/methods/ServerMethods.h"

#include "platform/data/DataPacket.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"

#include <QHash>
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
    QHash<QString, QString> v{{QStringLiteral("id_lotacao"), destino + QStringLiteral(".ID_Lotacao")},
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

// The copy's one statement ($1 map, $2 survey, $3 and $4 the origin, $5 and
// $6 the destinations, $7 the user); colunas gives a table's columns as
// fColunasCopiaveis does. Its answer: the rows of risks or exams written.
QString fSqlCopiaExposicao(int iOpc, const std::function<QStringList(const QString& tabela)>& colunas)
{
    const QString origem = QStringLiteral("WHERE %1.ID_MapRisco = $1 AND %1.ID_Lotacao = $3 AND %1.ID_Cargo = $4");
    if (iOpc == 1) {
        const QString exames = fInsereCopia(
            QStringLiteral("Cli_MRExames"), colunas(QStringLiteral("Cli_MRExames")), valoresCopia(QStringLiteral("D"), true),
            QStringLiteral("S"),
            QStringLiteral("FROM Cli_MRExames S CROSS JOIN D ") + origem.arg(QStringLiteral("S"))
                + QStringLiteral(" AND S.Opc_Adendo = 0 AND NOT EXISTS (SELECT 1 FROM Cli_MRExames X WHERE"
                                 " X.ID_MapRisco = $1 AND X.ID_Lotacao = D.ID_Lotacao AND X.ID_Cargo = D.ID_Cargo"
                                 " AND X.ID_Exame = S.ID_Exame) AND CAST($2 AS smallint) >= 0"));
        return QStringLiteral("WITH ") + kDestinos + QStringLiteral(", novos AS (") + exames
            + QStringLiteral(" RETURNING 1) SELECT count(*) FROM novos");
    }
    const QString riscos = fInsereCopia(
        QStringLiteral("Cli_MRRiscos"), colunas(QStringLiteral("Cli_MRRiscos")), valoresCopia(QStringLiteral("D"), true),
        QStringLiteral("S"),
        QStringLiteral("FROM Cli_MRRiscos S CROSS JOIN D ") + origem.arg(QStringLiteral("S"))
            + QStringLiteral(" AND S.ID_Levantamento = $2 AND S.Opc_Adendo = 0 AND NOT EXISTS (SELECT 1 FROM Cli_MRRiscos X"
                             " WHERE X.ID_MapRisco = $1 AND X.ID_Lotacao = D.ID_Lotacao AND X.ID_Cargo = D.ID_Cargo"
                             " AND X.ID_Agente = S.ID_Agente AND X.ID_Levantamento = $2)"
                             " RETURNING ID_Lotacao, ID_Cargo, ID_Agente"));
    QString sql = QStringLiteral("WITH ") + kDestinos + QStringLiteral(", novos AS (") + riscos + u')';
    int n = 0;
    for (const char* t : kListasRisco) {
        const QString tabela = QString::fromLatin1(t);
        QString resto = QStringLiteral("FROM %1 S INNER JOIN novos N ON N.ID_Agente = S.ID_Agente ").arg(tabela)
            + origem.arg(QStringLiteral("S")) + QStringLiteral(" AND S.ID_Levantamento = $2");
        if (tabela == QStringLiteral("Cli_MRMedControle"))
            resto += QStringLiteral(" AND S.MR_Nivel = 4");
        sql += QStringLiteral(", l%1 AS (").arg(n++)
            + fInsereCopia(tabela, colunas(tabela), valoresCopia(QStringLiteral("N"), false), QStringLiteral("S"), resto)
            + u')';
    }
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
    if (!fPermissaoServidor(s, kMenuMapas, kModuloMapas, opIncluir))
        raiseUserMessage(fMsgSemPermissao());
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
           {mapa, levantamento, lotacao, cargo, arrLot, arrCargo, s.user().id});
    return {Value::boolean(true)};
}

} // namespace

void registerAssistentesMapa(Registry& registry)
{
    registry.addMethod(QStringLiteral("TDMClientes"), QStringLiteral("fMRCopiarExposicao"), fMRCopiarExposicao);
}

} // namespace vemo::server
