#include "CopiaMapas.h"
#include "ExamesPCMSO.h"

#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"
#include "server/methods/ServerMethods.h"

#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"

#include <QDebug>
#include <QHash>

namespace vemo::server {

namespace {

using remote::Value;
using Args = QList<Value>;

constexpr int kMenuMapasCopia = 2;
constexpr int kModuloMapasCopia = 301;

// An environment or position active as the addenda in force left it.
QString fEstruturaAtiva(const QString& a)
{
    const QString virado = fViradoPorAdendoVigente(a);
    return QStringLiteral("((%1.Status IN (0, 1) AND NOT %2) OR (%1.Status = 2 AND %2))").arg(a, virado);
}

// A risk active as the addenda in force left it.
QString fItemAtivo(const QString& a)
{
    return QStringLiteral("(%1.Status = 0 AND NOT %2)").arg(a, fViradoPorAdendoVigente(a));
}

// The source's rows that the copy takes, for a row aliased S of a working
// table: its environment, its position (ID_Cargo 0: the environment's own)
// and its risk active in the source.
const QString kAmbienteCopiado =
    QStringLiteral("EXISTS (SELECT 1 FROM Cli_MRLotacoes XL WHERE XL.ID_MapRisco = $1"
                   " AND XL.ID_Lotacao = S.ID_Lotacao AND %1)").arg(fEstruturaAtiva(QStringLiteral("XL")));
const QString kCargoCopiado =
    QStringLiteral("(S.ID_Cargo = 0 OR EXISTS (SELECT 1 FROM Cli_MRCargos XC WHERE XC.ID_MapRisco = $1"
                   " AND XC.ID_Lotacao = S.ID_Lotacao AND XC.ID_Cargo = S.ID_Cargo AND %1))")
        .arg(fEstruturaAtiva(QStringLiteral("XC")));
const QString kRiscoCopiado =
    QStringLiteral("EXISTS (SELECT 1 FROM Cli_MRRiscos XR WHERE XR.ID_MapRisco = $1 AND XR.ID_Lotacao = S.ID_Lotacao"
                   " AND XR.ID_Cargo = S.ID_Cargo AND XR.ID_Agente = S.ID_Agente"
                   " AND XR.ID_Levantamento = S.ID_Levantamento AND %1)").arg(fItemAtivo(QStringLiteral("XR")));

struct TabelaCopia {
    const char* nome;
    QString filtro;   // on the source's row S, besides its map
    int emAndamento;  // the Status of a copied row (-1: as in the source)
    bool fotos;       // Foto_01 ... Foto_04 (photos are not copied)
};

QList<TabelaCopia> tabelasTrabalho()
{
    const QString lc = kAmbienteCopiado + QStringLiteral(" AND ") + kCargoCopiado;
    const QString risco = lc + QStringLiteral(" AND ") + kRiscoCopiado;
    return {
        {"Cli_MRLotacoes", fEstruturaAtiva(QStringLiteral("S")), 3, false},
        {"Cli_MRLotacoesAd", kAmbienteCopiado, -1, true},
        {"Cli_MRCargos", kAmbienteCopiado + QStringLiteral(" AND ") + fEstruturaAtiva(QStringLiteral("S")), 3, false},
        {"Cli_MRCargosAd", lc, -1, true},
        {"Cli_MRCargosAtivPI", lc, -1, false},
        {"Cli_MRRiscos", lc + QStringLiteral(" AND ") + fItemAtivo(QStringLiteral("S")), 2, false},
        {"Cli_MRRiscosAd", risco, -1, false},
        {"Cli_MRPontosAvaliacao", risco, -1, false},
        {"Cli_MRIluminamento", risco, -1, false},
        {"Cli_MRFonGeradoras", risco, -1, false},
        {"Cli_MRMeiPropagacao", risco, -1, false},
        {"Cli_MRViaPenetracao", risco, -1, false},
        {"Cli_MRPosDanSaude", risco, -1, false},
        {"Cli_MREPI", risco, -1, false},
        {"Cli_MREPC", risco, -1, false},
        // Of the map (level 1), of an environment (2), a position (3) or a risk (4).
        {"Cli_MRMedControle",
         QStringLiteral("(S.MR_Nivel = 1 OR (") + kAmbienteCopiado + QStringLiteral(" AND (S.MR_Nivel = 2 OR (")
             + kCargoCopiado + QStringLiteral(" AND (S.MR_Nivel = 3 OR ") + kRiscoCopiado + QStringLiteral(")))))"),
         -1, false},
        {"Cli_MRExames", lc + QStringLiteral(" AND ") + fExameEmVigencia(QStringLiteral("S")), 2, false},
    };
}

// INSERT of the rows of a table that the filter takes, each column as in the
// source unless a value of its own is given (keys lower case).
QString fSqlCopiaTabela(const QString& tabela, const QStringList& colunas, const QHash<QString, QString>& valores,
                        const QString& filtro)
{
    QStringList origem;
    for (const QString& c : colunas)
        origem << valores.value(c, QStringLiteral("S.") + c);
    QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1 S WHERE S.ID_MapRisco = $1")
                      .arg(tabela, colunas.join(u','), origem.join(u','));
    if (!filtro.isEmpty())
        sql += QStringLiteral(" AND ") + filtro;
    return sql;
}

// The values every copied row takes: its new map and its author.
QHash<QString, QString> valoresComuns()
{
    return {{QStringLiteral("id_maprisco"), QStringLiteral("$2")},
            {QStringLiteral("dta_cad"), QStringLiteral("CURRENT_DATE")},
            {QStringLiteral("hora_cad"), QStringLiteral("LOCALTIME(0)")},
            {QStringLiteral("id_usu_cad"), QStringLiteral("$3")}};
}

} // namespace

QHash<QString, QStringList> fColunasCopiaveis(QSqlDatabase& db, const QStringList& tabelas)
{
    QStringList nomes;
    for (const QString& t : tabelas)
        nomes << t.toLower();
    const PgResult r = pgExec(db,
                              QStringLiteral("SELECT t.nome, a.attname FROM unnest(CAST($1 AS text[])) WITH ORDINALITY"
                                             " AS t (nome, n) JOIN pg_attribute a ON a.attrelid = to_regclass(t.nome)"
                                             " AND a.attnum > 0 AND NOT a.attisdropped AND a.attidentity = ''"
                                             " AND a.attgenerated = '' ORDER BY t.n, a.attnum"),
                              {QVariant(QStringLiteral("{") + nomes.join(u',') + QStringLiteral("}"))});
    QHash<QString, QStringList> colunas;
    for (int i = 0; i < r.rowCount(); ++i)
        colunas[r.text(i, 0)] << r.text(i, 1);
    return colunas;
}

QStringList fTabelasCopiaMapa()
{
    QStringList t{QStringLiteral("Cli_MapRiscos"), QStringLiteral("Cli_MRAd"), QStringLiteral("Cli_RespPPRA"),
                  QStringLiteral("Cli_RespPCMSO")};
    for (const TabelaCopia& c : tabelasTrabalho())
        t << QString::fromLatin1(c.nome);
    return t;
}

namespace {

QStringList fInsercoesCopia(int iOpc, const std::function<QStringList(const QString& tabela)>& colunas)
{
    const bool renovacao = iOpc == 0;
    QStringList sql;

    // The header: a new map of the site, open, its programmes not started.
    QHash<QString, QString> cab = valoresComuns();
    const auto poe = [&](const char* coluna, const QString& valor) { cab.insert(QString::fromLatin1(coluna), valor); };
    poe("id_local", QStringLiteral("$4"));
    poe("id_empresa", QStringLiteral("$5"));
    for (const char* c : {"status", "status_ppra", "status_ltcat", "status_pcmso", "renova_ppra", "renova_ltcat",
                          "renova_pcmso"})
        poe(c, QStringLiteral("0"));
    for (const char* c : {"id_usu_finppra", "id_usu_finltcat", "id_usu_finpcmso", "id_usu_fin", "id_osppra",
                          "id_osltcat", "id_ospcmso"})
        poe(c, QStringLiteral("NULL"));
    poe("id_mrorigem", QStringLiteral("$1"));
    poe("id_mrant", QStringLiteral("$1"));
    if (renovacao) {
        // The period that follows the source's: 12 months less one day.
        const auto inicio = [](const char* fim) {
            return QStringLiteral("CAST(S.%1 + 1 AS date)").arg(QString::fromLatin1(fim));
        };
        const auto final = [](const char* fim) {
            return QStringLiteral("CAST(S.%1 + 1 + INTERVAL '12 months' - INTERVAL '1 day' AS date)")
                .arg(QString::fromLatin1(fim));
        };
        poe("tipo_levppra", QStringLiteral("1"));
        poe("tipo_levpcmso", QStringLiteral("CASE WHEN S.Dta_IniPCMSO IS NULL THEN 0 ELSE 1 END"));
        poe("dta_inippra", inicio("Dta_FinPPRA"));
        poe("dta_finppra", final("Dta_FinPPRA"));
        poe("dta_inipcmso", QStringLiteral("CASE WHEN S.Dta_IniPCMSO IS NULL THEN NULL ELSE ") + inicio("Dta_FinPCMSO")
                                + QStringLiteral(" END"));
        poe("dta_finpcmso", QStringLiteral("CASE WHEN S.Dta_IniPCMSO IS NULL THEN NULL ELSE ") + final("Dta_FinPCMSO")
                                + QStringLiteral(" END"));
        for (const char* c : {"dta_levppra", "dta_levltcat", "dta_iniltcat", "dta_finltcat", "nrrevisao", "dta_revisao"})
            poe(c, QStringLiteral("NULL"));
    } else {
        poe("tipo_levppra", QStringLiteral("2"));
        poe("tipo_levpcmso", QStringLiteral("CASE WHEN S.Dta_IniPCMSO IS NULL THEN 0 ELSE 2 END"));
        poe("nrrevisao", QStringLiteral("COALESCE(S.nrRevisao, 0) + 1"));
        poe("dta_revisao", QStringLiteral("CURRENT_DATE"));
    }
    sql << fSqlCopiaTabela(QStringLiteral("Cli_MapRiscos"), colunas(QStringLiteral("Cli_MapRiscos")), cab, {});

    // Its additional data (exactly one row): no signed copies, no facade
    // photo, no revision text of the source.
    QHash<QString, QString> ad = valoresComuns();
    const QStringList colunasAd = colunas(QStringLiteral("Cli_MRAd"));
    for (const QString& c : colunasAd) {
        if (c.startsWith(QStringLiteral("id_dig")) || c == QStringLiteral("revisao") || c == QStringLiteral("obs_revisao"))
            ad.insert(c, QStringLiteral("NULL"));
    }
    ad.insert(QStringLiteral("foto_fachada"), QStringLiteral("1"));
    sql << fSqlCopiaTabela(QStringLiteral("Cli_MRAd"), colunasAd, ad, {});
    sql << QStringLiteral("INSERT INTO Cli_MRAd (ID_MapRisco, Foto_Fachada) SELECT $2, 1"
                          " WHERE NOT EXISTS (SELECT 1 FROM Cli_MRAd WHERE ID_MapRisco = $1)");

    for (const char* t : {"Cli_RespPPRA", "Cli_RespPCMSO"}) {
        const QString tabela = QString::fromLatin1(t);
        sql << fSqlCopiaTabela(tabela, colunas(tabela), valoresComuns(), {});
    }
    if (iOpc == 3)
        return sql;

    for (const TabelaCopia& t : tabelasTrabalho()) {
        const QString tabela = QString::fromLatin1(t.nome);
        const QStringList c = colunas(tabela);
        QHash<QString, QString> v = valoresComuns();
        for (const char* levantamento : {"id_levantamento", "id_adendo", "id_adendoseq", "opc_adendo"})
            v.insert(QString::fromLatin1(levantamento), QStringLiteral("0"));
        if (t.emAndamento >= 0)
            v.insert(QStringLiteral("status"), QString::number(t.emAndamento));
        if (t.fotos) {
            for (int i = 1; i <= 4; ++i)
                v.insert(QStringLiteral("foto_0%1").arg(i), QStringLiteral("1"));
        }
        sql << fSqlCopiaTabela(tabela, c, v, t.filtro);
    }
    return sql;
}

} // namespace

QString fSqlCopiaMapa(int iOpc, const std::function<QStringList(const QString& tabela)>& colunas)
{
    // One statement: every insert reads the source's rows only, and the
    // foreign keys are checked when the whole statement is done.
    const QStringList insercoes = fInsercoesCopia(iOpc, colunas);
    QStringList partes;
    for (int i = 0; i < insercoes.size(); ++i)
        partes << QStringLiteral("c%1 AS (%2)").arg(i).arg(insercoes[i]);
    return QStringLiteral("WITH ") + partes.join(QStringLiteral(", ")) + QStringLiteral(" SELECT 1");
}

namespace {

qint64 fCopiaMapa(Session& s, qint64 empresa, qint64 cliente, qint64 local, qint64 origem, int iOpc)
{
    if (iOpc != 0 && iOpc != 2 && iOpc != 3)
        raiseUserMessage(QStringLiteral("Forma de iniciar o novo levantamento desconhecida: %1.").arg(iOpc));
    checkRight(s, kMenuMapasCopia, kModuloMapasCopia, opIncluir);
    checkCompanyAccess(s, {empresa});
    QSqlDatabase& db = s.database(DbRole::Client);
    const PgResult m = pgExec(db,
                              QStringLiteral("SELECT 1 FROM Cli_MapRiscos WHERE ID_MapRisco = $1 AND ID_Cliente = $2"
                                             " AND Status = 1 FOR SHARE"),
                              {origem, cliente});
    if (m.rowCount() == 0)
        raiseUserMessage(QStringLiteral("O mapeamento de riscos ID (%1) não é um mapeamento em vigência deste cliente. "
                                        "Escolha o ano do levantamento novamente.")
                             .arg(origem));
    if (local != 0
        && pgExec(db, QStringLiteral("SELECT 1 FROM Cli_Lotacoes WHERE ID_Lotacao = $1 AND ID_Cliente = $2"),
                  {local, cliente})
               .rowCount()
            == 0)
        raiseUserMessage(QStringLiteral("O estabelecimento %1 não pertence a este cliente. Feche o cadastro do cliente "
                                        "e abra-o novamente.")
                             .arg(local));
    const qint64 novo = fNovoID(s.database(), 0, QStringLiteral("ID_MapRisco"));
    const QHash<QString, QStringList> colunas = fColunasCopiaveis(db, fTabelasCopiaMapa());
    const QList<QVariant> valores{origem, novo, s.user().id, local, empresa};
    try {
        pgExec(db, fSqlCopiaMapa(iOpc, [&](const QString& t) { return colunas.value(t.toLower()); }), valores);
    } catch (const DatabaseError& e) {
        // The call's transaction goes back whole: nothing of the new map stays.
        qWarning().noquote() << "fCopiarMR" << origem << e.message();
        raiseUserMessage(QStringLiteral("Não foi possível copiar o mapeamento de riscos ID (%1): um dos seus registros não "
                                        "pôde ser levado ao novo mapeamento (por exemplo, o mesmo agente ativo em dois "
                                        "levantamentos do mesmo cargo). Nada foi gravado. Corrija o mapeamento de origem "
                                        "(desative o registro repetido) e tente novamente; se o problema continuar, "
                                        "informe ao suporte técnico a data e a hora em que ocorreu.")
                             .arg(origem));
    }
    return novo;
}

Args fCopiarMR(Session& s, const Args& args)
{
    return {Value::int32(qint32(fCopiaMapa(s, argInt(args, 0), argInt(args, 1), argInt(args, 2), argInt(args, 3),
                                           int(argInt(args, 5)))))};
}

} // namespace

void registerCopiaMapas(Registry& registry)
{
    registry.addMethod(QStringLiteral("TDMClientes"), QStringLiteral("fCopiarMR"), fCopiarMR);
}

} // namespace vemo::server
