#include "Grants.h"

#include "Database.h"
#include "Migrations.h"
#include "PgQuery.h"
#include "Transaction.h"

#include "platform/data/Errors.h"

#include <QSet>

namespace vemo::server {

namespace {

// The schemas whose tables the list covers.
const QStringList kSchemas = {QStringLiteral("public"), QStringLiteral("gateway")};
// The migrations' own record: the owner's alone.
const QString kMigrationsTable = QStringLiteral("vemo_migrations");

// System functions PUBLIC may run by default that reach past a session's own
// statements. Every user's sessions connect as the same runtime roles, and
// PostgreSQL lets a role end or cancel its own other backends and read what
// they run: one user would reach everybody else's sessions. Large objects are
// storage no table's rights govern. In the application's database only a
// superuser runs them (prepareRoles), and the start refuses a runtime role
// that still may (checkRole).
const QStringList kSignalFunctions = {QStringLiteral("pg_terminate_backend"), QStringLiteral("pg_cancel_backend")};
const QStringList kActivityFunctions = {QStringLiteral("pg_stat_get_activity"),
                                        QStringLiteral("pg_stat_get_backend_activity")};
const QStringList kLargeObjectFunctions = {QStringLiteral("lo_creat"), QStringLiteral("lo_create"),
                                           QStringLiteral("lo_from_bytea")};

// System functions PUBLIC may run by default that let a statement do more
// than read and write the rows its role reaches; a line names a function
// with all its forms, or one form with its arguments. In the application's
// database PUBLIC loses them (prepareRoles), the owner takes back what its
// own work needs (kOwnerFunctions) and the start refuses a runtime role that
// may still run one (checkRole).
struct SessionPowers {
    QStringList functions;
    const char* reason; // what checkRole says a role that may run one may do
};

const QList<SessionPowers>& sessionPowers()
{
    static const QList<SessionPowers> list = {
        // They run the statement or read the table, cursor, schema or
        // database they are given, past every check of a statement's text.
        {{QStringLiteral("query_to_xml"), QStringLiteral("query_to_xmlschema"), QStringLiteral("query_to_xml_and_xmlschema"),
          QStringLiteral("cursor_to_xml"), QStringLiteral("cursor_to_xmlschema"), QStringLiteral("table_to_xml"),
          QStringLiteral("table_to_xmlschema"), QStringLiteral("table_to_xml_and_xmlschema"), QStringLiteral("schema_to_xml"),
          QStringLiteral("schema_to_xmlschema"), QStringLiteral("schema_to_xml_and_xmlschema"),
          QStringLiteral("database_to_xml"), QStringLiteral("database_to_xmlschema"),
          QStringLiteral("database_to_xml_and_xmlschema"), QStringLiteral("ts_stat"), QStringLiteral("ts_rewrite(tsquery,text)")},
         "may run statements given as text (query_to_xml, ts_stat, ...)"},
        // A session's settings: its statement time limit, and what its
        // transaction would claim to be.
        {{QStringLiteral("set_config"), QStringLiteral("current_setting")},
         "may change or read the session's settings (set_config, current_setting)"},
        // A lock held for the session's life (the migrations' own lock
        // among them: a migration would wait for ever); the transaction's
        // locks end with the call.
        {{QStringLiteral("pg_advisory_lock"), QStringLiteral("pg_advisory_lock_shared"), QStringLiteral("pg_try_advisory_lock"),
          QStringLiteral("pg_try_advisory_lock_shared"), QStringLiteral("pg_advisory_unlock"),
          QStringLiteral("pg_advisory_unlock_shared"), QStringLiteral("pg_advisory_unlock_all")},
         "may take locks that outlive the transaction (pg_advisory_lock, pg_try_advisory_lock, ...)"},
        {{QStringLiteral("pg_sleep"), QStringLiteral("pg_sleep_for"), QStringLiteral("pg_sleep_until")},
         "may keep its connection waiting (pg_sleep)"},
        // A superuser's by default, but for pg_read_file_old, which checks
        // that itself.
        {{QStringLiteral("pg_read_file"), QStringLiteral("pg_read_file_old"), QStringLiteral("pg_read_binary_file"),
          QStringLiteral("pg_stat_file"), QStringLiteral("pg_ls_dir"), QStringLiteral("pg_ls_logdir"),
          QStringLiteral("pg_ls_waldir"), QStringLiteral("pg_ls_tmpdir"), QStringLiteral("pg_ls_archive_statusdir"),
          QStringLiteral("pg_ls_logicalsnapdir"), QStringLiteral("pg_ls_logicalmapdir"), QStringLiteral("pg_ls_replslotdir")},
         "may read the server's files (pg_read_file, pg_ls_dir, ...)"},
    };
    return list;
}

// What the owner runs of them: the migrations' lock, and the database's
// limit of connections (DatabasePlaces).
const QStringList kOwnerFunctions = {QStringLiteral("pg_advisory_lock(bigint)"), QStringLiteral("pg_advisory_unlock(bigint)"),
                                     QStringLiteral("current_setting(text)"), QStringLiteral("current_setting(text,boolean)")};

// The pg_catalog functions a list names, by name or by name and arguments:
// a condition on p (pg_proc).
QString namedIn(const QStringList& functions)
{
    const QString list = functions.join(QStringLiteral("', '"));
    return QStringLiteral("p.pronamespace = 'pg_catalog'::regnamespace"
                          " AND (p.proname IN ('%1') OR p.oid::regprocedure::text IN ('%1'))")
        .arg(list);
}

// A condition of checkRole: one of the pg_catalog functions of the list may
// be run by the connection's role.
QString mayRunOneOf(const QStringList& functions)
{
    return QStringLiteral("EXISTS (SELECT 1 FROM pg_proc p WHERE %1 AND has_function_privilege(p.oid, 'EXECUTE'))")
        .arg(namedIn(functions));
}

bool roleExists(QSqlDatabase& db, const QString& role)
{
    return !role.isEmpty()
        && pgExec(db, QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = $1"), {role}).rowCount() > 0;
}

QString roleList(const QStringList& roles)
{
    QStringList quoted;
    for (const QString& r : roles)
        quoted << quoteIdentifier(r);
    return quoted.join(QStringLiteral(", "));
}

void exec(QSqlDatabase& db, const QString& sql)
{
    pgExec(db, sql);
}

// GRANT privileges ON what TO the roles that take part (none: nothing).
void grant(QSqlDatabase& db, const QString& privileges, const QString& what, const QStringList& roles)
{
    if (!roles.isEmpty())
        exec(db, QStringLiteral("GRANT %1 ON %2 TO %3").arg(privileges, what, roleList(roles)));
}

struct Roles {
    QStringList reader, client, server, gateway; // each empty when that role does not take part
    QStringList all() const { return reader + client + server + gateway; }
};

// The runtime roles that exist and are not the owner itself.
Roles runtimeRoles(QSqlDatabase& db, const DatabaseSettings& s)
{
    const QString owner = pgExec(db, QStringLiteral("SELECT current_user")).text(0, 0);
    QSet<QString> seen;
    auto take = [&](const QString& role) {
        if (role == owner || seen.contains(role) || !roleExists(db, role))
            return QStringList();
        seen.insert(role);
        return QStringList{role};
    };
    Roles r;
    r.reader = take(s.readerUser);
    r.client = take(s.clientUser);
    r.server = take(s.serverUser);
    r.gateway = take(s.gatewayUser);
    return r;
}

// The table's columns that are neither part of its primary key nor fixed,
// quoted.
QStringList updatableColumns(QSqlDatabase& db, const QString& oid, const QStringList& fixed)
{
    const PgResult r = pgExec(db, QStringLiteral(
        "SELECT a.attname, COALESCE(a.attnum = ANY (i.indkey), false) FROM pg_attribute a"
        " LEFT JOIN pg_index i ON i.indrelid = a.attrelid AND i.indisprimary"
        " WHERE a.attrelid = CAST($1 AS oid) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"),
        {oid});
    QStringList columns;
    for (int i = 0; i < r.rowCount(); ++i) {
        if (!r.value(i, 1).toBool() && !fixed.contains(r.text(i, 0), Qt::CaseInsensitive))
            columns << quoteIdentifier(r.text(i, 0));
    }
    return columns;
}

// The sequences that fill the table's columns (serial and identity).
QStringList ownedSequences(QSqlDatabase& db, const QString& oid)
{
    const PgResult r = pgExec(db, QStringLiteral(
        "SELECT d.objid::regclass::text FROM pg_depend d JOIN pg_class s ON s.oid = d.objid AND s.relkind = 'S'"
        " WHERE d.classid = 'pg_class'::regclass AND d.refobjid = CAST($1 AS oid) AND d.deptype IN ('a', 'i')"),
        {oid});
    QStringList out;
    for (int i = 0; i < r.rowCount(); ++i)
        out << r.text(i, 0);
    return out;
}

void grantTable(QSqlDatabase& db, const TableGrant& g, const QString& name, const QString& oid, const Roles& roles)
{
    const QString dml = QStringLiteral("SELECT, INSERT, UPDATE, DELETE");
    QStringList writers; // roles that insert through the table's sequences
    switch (g.access) {
    case Access::Read:
        grant(db, QStringLiteral("SELECT"), name, roles.reader + roles.client);
        grant(db, dml, name, roles.server);
        writers = roles.server;
        break;
    case Access::Write: {
        grant(db, QStringLiteral("SELECT"), name, roles.reader);
        grant(db, QStringLiteral("SELECT, INSERT, DELETE"), name, roles.client);
        // A row's key says which row it is (a user, a profile): the client's
        // statements never change it.
        if (const QStringList columns = updatableColumns(db, oid, g.fixedColumns); !columns.isEmpty())
            grant(db, QStringLiteral("UPDATE (%1)").arg(columns.join(u',')), name, roles.client);
        grant(db, dml, name, roles.server);
        writers = roles.client + roles.server;
        break;
    }
    case Access::ServerOnly:
        grant(db, dml, name, roles.server);
        writers = roles.server;
        break;
    case Access::GatewayRead:
        grant(db, QStringLiteral("SELECT"), name, roles.gateway);
        break;
    case Access::GatewayWrite:
        grant(db, dml, name, roles.gateway);
        writers = roles.gateway;
        break;
    }
    for (const QString& sequence : ownedSequences(db, oid))
        grant(db, QStringLiteral("USAGE, SELECT"), QStringLiteral("SEQUENCE ") + sequence, writers);
}

} // namespace

const QList<TableGrant>& tableGrants()
{
    using A = Access;
    static const QList<TableGrant> list = {
        // People: the user kind (Usuario) changes only through the server, and
        // so does a user's Status (a trigger, migration 0061).
        {QStringLiteral("Pessoas"), A::Write, {QStringLiteral("Usuario")}},
        {QStringLiteral("Municipios"), A::Write},
        {QStringLiteral("CEP"), A::Read},
        {QStringLiteral("Nro_Seq"), A::Write},
        // A person's satellites, written by the person record forms' providers
        // (the certificate's password sealed by the server).
        {QStringLiteral("Pess_Fisica"), A::Write},
        {QStringLiteral("Pess_Juridica"), A::Write},
        {QStringLiteral("Pess_Obs"), A::Write},
        {QStringLiteral("Pess_Contatos"), A::Write},
        {QStringLiteral("Pess_CNAE"), A::Write},
        {QStringLiteral("Pess_Certs"), A::Write},
        // Users: login settings, the companies a user may log in to, and the
        // attributes the users' register keeps.
        {QStringLiteral("Usu_Cfg"), A::Read},
        {QStringLiteral("Usu_Empresas"), A::Read},
        {QStringLiteral("Usu_Ad"), A::Write},
        {QStringLiteral("Prof_Cfg"), A::Write},
        {QStringLiteral("Usu_Senhas"), A::ServerOnly},
        {QStringLiteral("Usu_Sessoes"), A::ServerOnly},
        // Access rights: reference data, the users' and the profiles' rights
        // and the profiles' members. The profiles themselves are written by
        // their provider as the server (only a supervisor adds one) and
        // switched on and off by a checked method: a profile switched off and
        // re-created by a client statement would be on again.
        {QStringLiteral("Vemo_Menus"), A::Read},
        {QStringLiteral("Vemo_Modulos"), A::Read},
        // The operations launcher's report list, written by migrations only.
        {QStringLiteral("Rel_Cfg"), A::Read},
        {QStringLiteral("Vemo_Recursos"), A::Read},
        {QStringLiteral("Usu_PerfMenus"), A::Read},
        {QStringLiteral("Usu_PerfModulos"), A::Read},
        {QStringLiteral("Usu_PerfRecursos"), A::Read},
        {QStringLiteral("Vemo_Perfis"), A::Read},
        {QStringLiteral("Vemo_PerfUsuarios"), A::Read},
        {QStringLiteral("Vemo_PerfMenus"), A::Read},
        {QStringLiteral("Vemo_PerfModulos"), A::Read},
        {QStringLiteral("Vemo_PerfRecursos"), A::Read},
        // Provider companies and the installation's settings.
        {QStringLiteral("Emp_Cfg"), A::Write},
        {QStringLiteral("Emp_NFE"), A::Write},
        {QStringLiteral("Vemo_Cfg"), A::Write},
        // Print layouts: written by the layout window's providers; the fonts
        // they offer.
        {QStringLiteral("Vemo_Impressao"), A::Write},
        {QStringLiteral("Vemo_Formatacao"), A::Write},
        {QStringLiteral("Vemo_Fontes"), A::Read},
        // Generic registers of the configuration (written by their record
        // forms' providers), units, techniques, equipment and calibrations,
        // protective equipment, control measures.
        {QStringLiteral("Fon_Geradoras"), A::Write},
        {QStringLiteral("Mei_Propagacao"), A::Write},
        {QStringLiteral("Via_Penetracao"), A::Write},
        {QStringLiteral("Pos_DanSaude"), A::Write},
        {QStringLiteral("Con_Laudos"), A::Write},
        {QStringLiteral("Rec_Medicas"), A::Write},
        {QStringLiteral("Regioes"), A::Write},
        {QStringLiteral("Midias"), A::Write},
        {QStringLiteral("Mot_CancContr"), A::Write},
        {QStringLiteral("GHE"), A::Write},
        {QStringLiteral("Coberturas"), A::Write},
        {QStringLiteral("Estruturas"), A::Write},
        {QStringLiteral("Janelas"), A::Write},
        {QStringLiteral("Pisos"), A::Write},
        {QStringLiteral("Ventilacoes"), A::Write},
        {QStringLiteral("Iluminacoes"), A::Write},
        {QStringLiteral("Medicamentos"), A::Write},
        {QStringLiteral("Par_Audio"), A::Write},
        {QStringLiteral("Par_AcVisual"), A::Write},
        {QStringLiteral("MotAfast"), A::Write},
        {QStringLiteral("Mot_CancTit"), A::Write},
        {QStringLiteral("Tipos_Compromisso"), A::Write},
        {QStringLiteral("Cto_Custos"), A::Write},
        {QStringLiteral("Mat_Biologicos"), A::Write},
        {QStringLiteral("Uni_Medida"), A::Write},
        {QStringLiteral("Tec_Utilizadas"), A::Write},
        {QStringLiteral("Equipamentos"), A::Write},
        {QStringLiteral("Equip_Afericoes"), A::Write},
        {QStringLiteral("EPI"), A::Write},
        {QStringLiteral("EPI_Tipos"), A::Write},
        {QStringLiteral("EPI_Fabricantes"), A::Write},
        {QStringLiteral("EPC"), A::Write},
        {QStringLiteral("Med_Controle"), A::Write},
        // Base and legal catalogues the client edits: occupations (and a new
        // family with one), functions, activities, legal frameworks, injured
        // body parts, causing agents.
        {QStringLiteral("CBO_Ocupacoes"), A::Write},
        {QStringLiteral("CBO_Familia"), A::Write},
        {QStringLiteral("Funcoes"), A::Write},
        {QStringLiteral("CNAE"), A::Write},
        {QStringLiteral("Enq_Legais"), A::Write},
        {QStringLiteral("ParteAtiginda"), A::Write},
        {QStringLiteral("AgenteCausador"), A::Write},
        // Shipped catalogues and the reference data they cite: read only (the
        // CID-10's provider refuses every row).
        {QStringLiteral("CID10"), A::Read},
        {QStringLiteral("CID10_CAP"), A::Read},
        {QStringLiteral("CID10_CNAE"), A::Read},
        {QStringLiteral("CID10_INTER"), A::Read},
        {QStringLiteral("CNAE_Classes"), A::Read},
        {QStringLiteral("CIPA_Dimen"), A::Read},
        {QStringLiteral("CIPA_Grupos"), A::Read},
        {QStringLiteral("CNAE_Produtos"), A::Read},
        {QStringLiteral("Paises"), A::Read},
        {QStringLiteral("Tipos_Logradouro"), A::Read},
        {QStringLiteral("UFs"), A::Read},
        {QStringLiteral("eSocial_MotAfast"), A::Read},
        {QStringLiteral("NatLesao"), A::Read},
        {QStringLiteral("SitGeradora"), A::Read},
        {QStringLiteral("CodAcidTrab"), A::Read},
        {QStringLiteral("Agentes_Nocivos"), A::Read},
        {QStringLiteral("Orgaos"), A::Read},
        {QStringLiteral("Enquadramentos"), A::Read},
        {QStringLiteral("Regulamentacoes"), A::Read},
        {QStringLiteral("Referencias"), A::Read},
        {QStringLiteral("Especialidades"), A::Read},
        {QStringLiteral("Proc_Diagnosticos"), A::Read},
        // Client companies.
        {QStringLiteral("Cli_AD"), A::Write},
        {QStringLiteral("Cli_Contratos"), A::Write},
        {QStringLiteral("Cli_Obs"), A::Write},
        {QStringLiteral("Cli_FuncObs"), A::Write},
        // Risk groups (no row added or removed: their provider refuses it),
        // agents and their lists; products (exams, vaccines) with their texts,
        // company values and prices; vaccine makers and campaigns; the price
        // tables they are priced in.
        {QStringLiteral("Riscos"), A::Write},
        {QStringLiteral("Agentes"), A::Write},
        {QStringLiteral("Age_Ad"), A::Write},
        {QStringLiteral("Age_PosDanSaude"), A::Write},
        {QStringLiteral("Age_MedControle"), A::Write},
        {QStringLiteral("Age_Exames"), A::Write},
        {QStringLiteral("Age_EnqLegais"), A::Write},
        {QStringLiteral("Produtos"), A::Write},
        {QStringLiteral("Prod_Ad"), A::Write},
        {QStringLiteral("Prod_Emp"), A::Write},
        // The products an update moved out of the system's ids: written by
        // the migrations and by the supervisor's notice at the login.
        {QStringLiteral("Produtos_Realocados"), A::Read},
        // The result pages whose files the server renames at its start, and
        // the agents an update ticked for the supervisor's notice: the
        // migrations and the server's own statements alone.
        {QStringLiteral("Paginas_Realocadas"), A::ServerOnly},
        {QStringLiteral("Agentes_Marcados"), A::ServerOnly},
        {QStringLiteral("Tab_Precos"), A::Write},
        {QStringLiteral("Tab_PrecosProd"), A::Write},
        {QStringLiteral("Vac_Fabricantes"), A::Write},
        {QStringLiteral("Vac_Campanhas"), A::Write},
        // The commercial products: categories, values by band and risk degree,
        // package items (their package's value kept by the server); the
        // desk's questions.
        {QStringLiteral("Ctg_Produtos"), A::Write},
        {QStringLiteral("CtgSub_Produtos"), A::Write},
        {QStringLiteral("Prod_VlrGR"), A::Write},
        {QStringLiteral("Prod_GrauRisco"), A::Write},
        {QStringLiteral("Prod_ItensPac"), A::Write},
        {QStringLiteral("FAQs"), A::Write},
        // The doctor's week: written by the users' register, whose checks the server runs.
        {QStringLiteral("Usu_MedHorario"), A::Read},
        // The pay tables of the technical staff and of doctors: likewise.
        {QStringLiteral("Usu_PgtoTSeg"), A::Read},
        {QStringLiteral("Usu_PgtoMed"), A::Read},
        // The users' appointments, their expenses and texts.
        {QStringLiteral("Compromissos"), A::Write},
        {QStringLiteral("Comp_Ad"), A::Write},
        {QStringLiteral("Comp_Obs"), A::Write},
        // The general settings' own tables (written by their providers; the
        // risk degrees only by the maintenance user) and the chart of
        // accounts (its screen's provider writes it; the settings choose the
        // invoicing accounts from it).
        {QStringLiteral("GR_Cfg"), A::Write},
        {QStringLiteral("Feriados"), A::Write},
        {QStringLiteral("Areas_Atuacao"), A::Write},
        {QStringLiteral("Cfg_TopicoDoc"), A::Write},
        {QStringLiteral("Cfg_DocFonte"), A::Write},
        {QStringLiteral("Pla_Contas"), A::Write},
        // The printed forms of the document slots; the anamnesis catalogue
        // and questionnaires.
        {QStringLiteral("Pack_Cfg"), A::Read},
        {QStringLiteral("Perg_Grupos"), A::Write},
        {QStringLiteral("Perg_Anamnese"), A::Write},
        {QStringLiteral("Cfg_Anamnese"), A::Write},
        {QStringLiteral("Cfg_AnamGrupos"), A::Write},
        {QStringLiteral("Cfg_AnamItens"), A::Write},
        {QStringLiteral("Cli_PPPCfg"), A::Write},
        // A client's work sites and environments, positions, protective
        // equipment and risk maps.
        {QStringLiteral("Cli_Lotacoes"), A::Write},
        // A site's (and the client's, Cli_AD) map in force changes only with a
        // PCMSO put in force (a trigger, migrations 5100 and 5102): only in a
        // transaction the server marks in Vemo_TransacoesVigencia.
        {QStringLiteral("Cli_LotaSub"), A::Write},
        {QStringLiteral("Vemo_TransacoesVigencia"), A::ServerOnly},
        {QStringLiteral("Cli_LotaObs"), A::Write},
        {QStringLiteral("Cli_Cargos"), A::Write},
        {QStringLiteral("Cli_InfoEP"), A::Write},
        {QStringLiteral("Cli_MapRiscos"), A::Write},
        // A risk map's additional data (deleted with its map) and the
        // attached documents of a client's records, which the client record
        // reads (the risk-map forms write them).
        {QStringLiteral("Cli_MRAd"), A::Write},
        // A risk map's responsible professionals (PPRA) and physicians (PCMSO).
        {QStringLiteral("Cli_RespPPRA"), A::Write},
        {QStringLiteral("Cli_RespPCMSO"), A::Write},
        // A map's working tables: its addenda, environments, positions, risks
        // with their lists, control measures and exams; the eSocial table of
        // hazardous and unhealthy activities the positions choose from.
        {QStringLiteral("Cli_MRAdendos"), A::Write},
        {QStringLiteral("Cli_MRAdendosAd"), A::Write},
        // The register of each sector's usual functions and risks: the
        // installer keeps it; the sector assistant reads it.
        {QStringLiteral("Set_Funcoes"), A::Read},
        {QStringLiteral("Set_FunRiscos"), A::Read},
        {QStringLiteral("Set_Riscos"), A::Read},
        {QStringLiteral("Cli_MRLotacoes"), A::Write},
        {QStringLiteral("Cli_MRLotacoesAd"), A::Write},
        {QStringLiteral("Cli_MRCargos"), A::Write},
        {QStringLiteral("Cli_MRCargosAd"), A::Write},
        {QStringLiteral("Cli_MRCargosAtivPI"), A::Write},
        {QStringLiteral("Cli_MRRiscos"), A::Write},
        {QStringLiteral("Cli_MRRiscosAd"), A::Write},
        {QStringLiteral("Cli_MRPontosAvaliacao"), A::Write},
        {QStringLiteral("Cli_MRIluminamento"), A::Write},
        {QStringLiteral("Cli_MRFonGeradoras"), A::Write},
        {QStringLiteral("Cli_MRMeiPropagacao"), A::Write},
        {QStringLiteral("Cli_MRViaPenetracao"), A::Write},
        {QStringLiteral("Cli_MRPosDanSaude"), A::Write},
        {QStringLiteral("Cli_MREPI"), A::Write},
        {QStringLiteral("Cli_MREPC"), A::Write},
        {QStringLiteral("Cli_MRMedControle"), A::Write},
        {QStringLiteral("Cli_MRExames"), A::Write},
        {QStringLiteral("AtivPericInsal"), A::Read},
        {QStringLiteral("Doctos_Anexo"), A::Write},
        // A contract's observation, discount table and additional services;
        // the last charge per client, place and billing company (written with
        // the contract's save); the charges made (written by the invoicing).
        {QStringLiteral("Cli_ContrObs"), A::Write},
        {QStringLiteral("Cli_ContrTabDesc"), A::Write},
        {QStringLiteral("Cli_ContrItens"), A::Write},
        {QStringLiteral("Cli_Controle"), A::Write},
        {QStringLiteral("Cli_Cobrancas"), A::Read},
        {QStringLiteral("Cli_CobrExames"), A::Read},
        {QStringLiteral("Cli_CobrPedidos"), A::Read},
        // The provider companies' service codes; the suppliers' settings and price lists.
        {QStringLiteral("Tab_CodServico"), A::Write},
        {QStringLiteral("Nat_Operacao"), A::Read},
        {QStringLiteral("For_Cfg"), A::Write},
        {QStringLiteral("For_Produtos"), A::Write},
        {QStringLiteral("For_Obs"), A::Write},
        {QStringLiteral("For_Profissionais"), A::Write},
        {QStringLiteral("Pess_CtaBancarias"), A::Write},
        // A contract's complementary exams, their laboratories and packages,
        // and its prepaid clinical exams.
        {QStringLiteral("Cli_ContrExCompl"), A::Write},
        {QStringLiteral("Cli_ExComplFor"), A::Write},
        {QStringLiteral("Cli_ExComplPrePago"), A::Write},
        {QStringLiteral("Cli_ExMedPrePago"), A::Write},
        // eSocial events (the batch and answer tables are the transmission
        // component's); employees and their links with the clients.
        {QStringLiteral("eSocial_Eventos"), A::Write},
        {QStringLiteral("eSocial_EventosAd"), A::Write},
        {QStringLiteral("eSocial_Lotes"), A::Read},
        {QStringLiteral("eSocial_TabResposta"), A::Read},
        {QStringLiteral("Func_Ad"), A::Write},
        {QStringLiteral("Func_Obs"), A::Write},
        {QStringLiteral("Pront_Anexo"), A::Write},
        {QStringLiteral("Cli_Funcionarios"), A::Write},
        {QStringLiteral("Func_Admissoes"), A::Write},
        // An admission's PPP observation and stability periods; its
        // occupations with their descriptive row, activities, responsibles,
        // risk factors and their protection (the commands "I", "F" and "D"
        // write the risk factors too).
        {QStringLiteral("Func_AdmissoesAd"), A::Write},
        {QStringLiteral("Func_Estabilidade"), A::Write},
        {QStringLiteral("Tipo_Estabilidade"), A::Read},
        {QStringLiteral("Func_Lotacoes"), A::Write},
        {QStringLiteral("Func_LotacoesAd"), A::Write},
        {QStringLiteral("Func_LotaAtivPI"), A::Write},
        {QStringLiteral("Func_LotaResp"), A::Write},
        {QStringLiteral("Func_LotaRiscos"), A::Write},
        {QStringLiteral("Func_LotaRiscosEPI"), A::Write},
        {QStringLiteral("Func_LotaRiscosEPC"), A::Write},
        {QStringLiteral("Parc_Cfg"), A::Write},
        // The partners' memos and provider price lists; a contract's clinical
        // exam per accredited clinic.
        {QStringLiteral("Parc_Obs"), A::Write},
        {QStringLiteral("Parc_Produtos"), A::Write},
        {QStringLiteral("Cli_ExMedFor"), A::Write},
        // A partner's client: its link with the provider partner and its
        // PCMSO structure (environments, positions, risks, exams).
        {QStringLiteral("Cli_Parceiros"), A::Write},
        {QStringLiteral("Cli_ParLotacoes"), A::Write},
        {QStringLiteral("Cli_ParCargos"), A::Write},
        {QStringLiteral("Cli_ParRiscos"), A::Write},
        {QStringLiteral("Cli_ParExames"), A::Write},
        // The trainings' catalogue; a client's trainings with their
        // employees (and a copy of each one's S-2245 event) and professionals.
        {QStringLiteral("TreiCap"), A::Read},
        {QStringLiteral("Cli_TreiCap"), A::Write},
        {QStringLiteral("Cli_TreiCapFunc"), A::Write},
        {QStringLiteral("Cli_TreiCapProf"), A::Write},
        // Work-accident notices with their place, attendance, body parts and agents.
        {QStringLiteral("CAT"), A::Write},
        {QStringLiteral("CAT_Ad"), A::Write},
        {QStringLiteral("CAT_Atestado"), A::Write},
        {QStringLiteral("CAT_ParteAtiginda"), A::Write},
        {QStringLiteral("CAT_AgenteCausador"), A::Write},
        // Employees' absences, their additional data and medical certificates.
        {QStringLiteral("Afastamento"), A::Write},
        {QStringLiteral("Afast_Ad"), A::Write},
        {QStringLiteral("Afast_InfoAtestado"), A::Write},
        // Attendances with their details (exams, risk factors, diseases,
        // medicines, physical examination, memos), the employees' medical
        // records with their answers, notes and evolution notes, the referral
        // slips; the certificate's standard opinions.
        {QStringLiteral("Atendimentos"), A::Write},
        {QStringLiteral("Atend_Ad"), A::Write},
        {QStringLiteral("Atend_Exames"), A::Write},
        {QStringLiteral("Atend_ExamesAd"), A::Write},
        {QStringLiteral("Atend_ExamesDig"), A::Write},
        {QStringLiteral("Atend_Riscos"), A::Write},
        {QStringLiteral("Atend_DoencasDiag"), A::Write},
        {QStringLiteral("Atend_Medicamentos"), A::Write},
        {QStringLiteral("Atend_ExFisico"), A::Write},
        {QStringLiteral("Atend_ExFisAnam"), A::Write},
        {QStringLiteral("Atend_ExFisObs"), A::Write},
        // An audiometry exam's evaluation, its notes and its anamnesis.
        {QStringLiteral("Atend_Audio"), A::Write},
        {QStringLiteral("Atend_AudioAd"), A::Write},
        {QStringLiteral("Atend_AudioAnam"), A::Write},
        {QStringLiteral("Atend_AudioObs"), A::Write},
        {QStringLiteral("Atend_AcVisual"), A::Write},
        {QStringLiteral("Atend_ACVisualAD"), A::Write},
        {QStringLiteral("Prontuarios"), A::Write},
        {QStringLiteral("Pront_Anamnese"), A::Write},
        {QStringLiteral("Pront_AnamObs"), A::Write},
        {QStringLiteral("Pront_Evolucao"), A::Write},
        {QStringLiteral("Guia_Enc"), A::Write},
        {QStringLiteral("GuiaEnc_Exames"), A::Write},
        {QStringLiteral("Atend_Parecer"), A::Read},
        // The clinic's appointment book, the bookings' notes and the units'
        // management rows of a day.
        {QStringLiteral("Agendamento"), A::Write},
        {QStringLiteral("Agendamento_Ad"), A::Write},
        {QStringLiteral("Agendamento_Cfg"), A::Write},
        // Finance catalogues: banks with their wallets and occurrence codes,
        // accounts with their collection settings and balances (the balances
        // written by the server from the accounts' commands), payment
        // conditions, the companies' codes of the chart of accounts, the
        // histories of titles.
        {QStringLiteral("Bancos"), A::Write},
        {QStringLiteral("Banc_Carteiras"), A::Write},
        {QStringLiteral("Banc_Ocorrencias"), A::Write},
        // The return occurrences the installation ships: a bank's catalogue
        // takes them when the bank is saved (a trigger, migration 24101).
        {QStringLiteral("Banc_OcorrenciasPadrao"), A::ServerOnly},
        {QStringLiteral("Cta_Bancarias"), A::Write},
        {QStringLiteral("Cta_BancCfg"), A::Write},
        {QStringLiteral("Cta_BancSaldos"), A::Write},
        {QStringLiteral("Cond_Pgto"), A::Write},
        {QStringLiteral("Cond_PgtoParc"), A::Write},
        {QStringLiteral("Cond_PgtoEmp"), A::Write},
        {QStringLiteral("Pla_ContasEmp"), A::Write},
        {QStringLiteral("Hist_Titulo"), A::Write},
        // Titles and instalments with their observations and cheques, the
        // ways of settlement, and the accounts' movements (written by the
        // server from the settlements' commands).
        {QStringLiteral("Titulos"), A::Write},
        {QStringLiteral("Tit_Parcelas"), A::Write},
        {QStringLiteral("Tit_Obs"), A::Write},
        {QStringLiteral("Tit_ParcObs"), A::Write},
        {QStringLiteral("Tit_Cheques"), A::Write},
        {QStringLiteral("Oper_Financeira"), A::Read},
        {QStringLiteral("Cta_BancMovimentos"), A::Write},
        // What the banks' return files said of the instalments: written by
        // the server when it processes a return.
        {QStringLiteral("Tit_ParcOcorrencias"), A::Write},
        // The release gateway.
        {QStringLiteral("gateway.Nro_Seq"), A::GatewayWrite},
        {QStringLiteral("gateway.PESSOAS"), A::GatewayWrite},
        {QStringLiteral("gateway.MUNICIPIOS"), A::GatewayRead},
        {QStringLiteral("gateway.Cli_Ad"), A::GatewayRead},
        {QStringLiteral("gateway.Cli_Contratos"), A::GatewayRead},
        {QStringLiteral("gateway.Cli_Servidores"), A::GatewayRead},
        {QStringLiteral("gateway.Releases"), A::GatewayRead},
        {QStringLiteral("gateway.Release_Arquivos"), A::GatewayRead},
        {QStringLiteral("gateway.Release_Listas"), A::GatewayRead},
        {QStringLiteral("gateway.Cli_Pacotes"), A::GatewayRead},
        {QStringLiteral("gateway.Usu_VemoNET"), A::GatewayWrite},
        // The partners of the providers and their clients' web-service access.
        {QStringLiteral("gateway.Parc_Contratos"), A::GatewayWrite},
        {QStringLiteral("gateway.Cli_WebService"), A::GatewayWrite},
        // A seller's commission tables, goals and regions: written by the users'
        // register, whose checks the server runs.
        {QStringLiteral("Usu_VdrComProd"), A::Read},
        {QStringLiteral("Usu_VdrComFaixas"), A::Read},
        {QStringLiteral("Usu_VdrMetas"), A::Read},
        {QStringLiteral("Usu_VdrRegioes"), A::Read},
        // Quotes and orders with their items: written only by their providers
        // as the server, after the order checks (status, seller, approval
        // right, the running total); their observations by their providers.
        {QStringLiteral("Pedidos"), A::Read},
        {QStringLiteral("Ped_Itens"), A::Read},
        {QStringLiteral("Ped_ItensObs"), A::Write},
        {QStringLiteral("Ped_Obs"), A::Write},
        {QStringLiteral("NF_Obs"), A::Write},
        {QStringLiteral("Mot_CancPed"), A::Write},
        // Invoicing: the service invoices, their lines and the orders' billing
        // links are written only by the server's invoicing (contracts, orders,
        // the cash desk) and its cancellation; their reasons are a plain list.
        {QStringLiteral("NF"), A::Read},
        {QStringLiteral("NF_Itens"), A::Read},
        {QStringLiteral("Ped_Fatura"), A::Read},
        // The cash desk's payments: written only by the server's payment.
        {QStringLiteral("Ped_Caixa"), A::Read},
        {QStringLiteral("Ped_CaixaExames"), A::Read},
        {QStringLiteral("Mot_CancNF"), A::Write},
        // Service orders and their items: written only by their providers as
        // the server, after the service-order checks (status, conclusion);
        // their observations by their providers.
        {QStringLiteral("OS"), A::Read},
        {QStringLiteral("OS_Itens"), A::Read},
        {QStringLiteral("OS_Obs"), A::Write},
        {QStringLiteral("OS_ItensObs"), A::Write},
    };
    return list;
}

const QList<TableModules>& tableModules()
{
    constexpr unsigned C = TableCatalogue;
    constexpr unsigned R = TableRules;
    constexpr unsigned T = TableReads;
    static const QList<TableModules> list = {
        // What the program reads for every user: the provider company at the
        // login (Pessoas, Emp_Cfg, Emp_NFE, Municipios), the general settings,
        // the companies a user may log in to, the login of a record's creator
        // (every record form) and the people a record cites (doctors,
        // contacts, sellers), the attributes the forms look users up by.
        // People's other rows (documents, notes, certificates) answer to their
        // modules.
        {QStringLiteral("Pessoas"), {}, C},
        {QStringLiteral("Emp_Cfg"), {}, C},
        // A client's settings and contract: the attendances, the client's
        // sites and positions, the employees' absences and notices and the
        // printed letterheads read them.
        {QStringLiteral("Cli_AD"), {}, C},
        // Contracts and their rows are written only by their providers, which
        // check the contracts' right (resource 3 of module 24) row by row.
        {QStringLiteral("Cli_Contratos"), {}, C | R},
        {QStringLiteral("Usu_Cfg"), {}, C | R},
        {QStringLiteral("Usu_Empresas"), {}, C | R},
        {QStringLiteral("Usu_Ad"), {}, C | R},
        // The program's rights check reads every user's rows of these.
        {QStringLiteral("Vemo_Menus"), {}, C | R},
        {QStringLiteral("Vemo_Modulos"), {}, C | R},
        {QStringLiteral("Rel_Cfg"), {380}},
        {QStringLiteral("Vemo_Recursos"), {}, C | R},
        {QStringLiteral("Usu_PerfMenus"), {}, C | R},
        {QStringLiteral("Usu_PerfModulos"), {}, C | R},
        {QStringLiteral("Usu_PerfRecursos"), {}, C | R},
        {QStringLiteral("Vemo_Perfis"), {}, C | R},
        {QStringLiteral("Vemo_PerfUsuarios"), {}, C | R},
        {QStringLiteral("Vemo_PerfMenus"), {}, C | R},
        {QStringLiteral("Vemo_PerfModulos"), {}, C | R},
        {QStringLiteral("Vemo_PerfRecursos"), {}, C | R},
        // The users' register's own tables, written by its checked providers.
        {QStringLiteral("Usu_MedHorario"), {}, R},
        {QStringLiteral("Usu_PgtoTSeg"), {}, R},
        {QStringLiteral("Usu_PgtoMed"), {}, R},
        {QStringLiteral("Usu_VdrComProd"), {}, R},
        {QStringLiteral("Usu_VdrComFaixas"), {}, R},
        {QStringLiteral("Usu_VdrMetas"), {}, R},
        {QStringLiteral("Usu_VdrRegioes"), {}, R},
        // A professional's councils and signature: the forms that print or
        // cite a doctor read them.
        {QStringLiteral("Prof_Cfg"), {200, 322, 323}},
        // The client's and the employee's alerts: the attendances' windows
        // (the record and its release, the desk, the consulting room) show
        // them to whoever opens the attendance; their registers write them.
        {QStringLiteral("Cli_Obs"), {320, 325, 326}, T},
        {QStringLiteral("Cli_FuncObs"), {320, 325, 326}, T},
        // Counters (the NF-e number is the row Cod_NF of its company, which
        // the company form reads).
        {QStringLiteral("Nro_Seq"), {200}, R},
        // The general settings (module 203) and their own tables, the print
        // layouts and the documents' settings: every form that prints reads
        // them.
        {QStringLiteral("Vemo_Cfg"), {203}, C | R},
        {QStringLiteral("GR_Cfg"), {203}, C | R},
        {QStringLiteral("Feriados"), {203}, C | R},
        {QStringLiteral("Areas_Atuacao"), {203}, C | R},
        {QStringLiteral("Cfg_TopicoDoc"), {203}, C | R},
        {QStringLiteral("Cfg_DocFonte"), {203}, C | R},
        {QStringLiteral("Vemo_Impressao"), {203}, C | R},
        {QStringLiteral("Vemo_Formatacao"), {203}, C | R},
        {QStringLiteral("Vemo_Fontes"), {}, C},
        {QStringLiteral("Pack_Cfg"), {}, C},
        {QStringLiteral("Pla_Contas"), {203}, C},
        // Sealed secrets.
        {QStringLiteral("Pess_Certs"), {}, R},
        {QStringLiteral("Emp_NFE"), {}, C | R},
        // eSocial events: their rows change only by the event command and the
        // events' provider; the batches and answers are the transmission's.
        {QStringLiteral("eSocial_Eventos"), {322, 323, 410, 411}, R},
        {QStringLiteral("eSocial_EventosAd"), {322, 323, 410, 411}, R},
        {QStringLiteral("eSocial_Lotes"), {322, 323, 410, 411}},
        {QStringLiteral("eSocial_TabResposta"), {322, 323, 410, 411}},
        // Catalogues whose rows the maintenance user alone keeps, or whose
        // first rows are the system's own.
        {QStringLiteral("CID10"), {}, C | R},
        {QStringLiteral("CBO_Familia"), {3}, C | R},
        {QStringLiteral("Enq_Legais"), {}, C | R},
        {QStringLiteral("Riscos"), {}, C | R},
        {QStringLiteral("Agentes"), {}, C | R},
        {QStringLiteral("Mot_CancTit"), {}, C | R},
        {QStringLiteral("Tipos_Compromisso"), {}, C | R},
        // Shipped base and legal catalogues, the postal codes.
        {QStringLiteral("CID10_CAP"), {}, C},
        {QStringLiteral("CID10_CNAE"), {}, C},
        {QStringLiteral("CID10_INTER"), {}, C},
        {QStringLiteral("CBO_Ocupacoes"), {}, C},
        {QStringLiteral("Funcoes"), {3}, C},
        {QStringLiteral("CNAE"), {}, C},
        {QStringLiteral("CNAE_Classes"), {}, C},
        {QStringLiteral("CIPA_Dimen"), {}, C},
        {QStringLiteral("CIPA_Grupos"), {}, C},
        // The activities' product suggestions: the commercial desk reads
        // them; the installation keeps their rows.
        {QStringLiteral("CNAE_Produtos"), {305}, C},
        {QStringLiteral("Municipios"), {}, C},
        {QStringLiteral("Paises"), {}, C},
        {QStringLiteral("Tipos_Logradouro"), {}, C},
        {QStringLiteral("UFs"), {}, C},
        {QStringLiteral("CEP"), {}, C},
        {QStringLiteral("eSocial_MotAfast"), {}, C},
        {QStringLiteral("NatLesao"), {}, C},
        {QStringLiteral("SitGeradora"), {}, C},
        {QStringLiteral("CodAcidTrab"), {}, C},
        {QStringLiteral("Agentes_Nocivos"), {}, C},
        {QStringLiteral("ParteAtiginda"), {}, C},
        {QStringLiteral("AgenteCausador"), {}, C},
        {QStringLiteral("Proc_Diagnosticos"), {}, C},
        {QStringLiteral("TreiCap"), {}, C},
        {QStringLiteral("Orgaos"), {}, C},
        {QStringLiteral("Enquadramentos"), {}, C},
        {QStringLiteral("Regulamentacoes"), {}, C},
        {QStringLiteral("Referencias"), {}, C},
        {QStringLiteral("Especialidades"), {}, C},
        // The generic registers and lists the forms choose from (their own
        // forms write them under their modules' rights): units, techniques,
        // equipment, protective equipment, control measures, the risk
        // agents' lists, products and vaccines, the anamnesis catalogue, the
        // service codes, regions, media, the price tables' names.
        {QStringLiteral("Fon_Geradoras"), {}, C},
        {QStringLiteral("Mei_Propagacao"), {}, C},
        {QStringLiteral("Via_Penetracao"), {}, C},
        {QStringLiteral("Pos_DanSaude"), {}, C},
        {QStringLiteral("Con_Laudos"), {}, C},
        {QStringLiteral("Rec_Medicas"), {}, C},
        {QStringLiteral("Regioes"), {}, C},
        {QStringLiteral("Midias"), {}, C},
        {QStringLiteral("Mot_CancContr"), {}, C},
        {QStringLiteral("GHE"), {}, C},
        {QStringLiteral("Coberturas"), {}, C},
        {QStringLiteral("Estruturas"), {}, C},
        {QStringLiteral("Janelas"), {}, C},
        {QStringLiteral("Pisos"), {}, C},
        {QStringLiteral("Ventilacoes"), {}, C},
        {QStringLiteral("Iluminacoes"), {}, C},
        {QStringLiteral("Medicamentos"), {}, C},
        {QStringLiteral("Par_Audio"), {}, C},
        {QStringLiteral("Par_AcVisual"), {}, C},
        {QStringLiteral("MotAfast"), {}, C},
        {QStringLiteral("Cto_Custos"), {}, C},
        {QStringLiteral("Mat_Biologicos"), {}, C},
        {QStringLiteral("Uni_Medida"), {}, C},
        {QStringLiteral("Tec_Utilizadas"), {}, C},
        // the kinds of job stability an admission's period is of
        {QStringLiteral("Tipo_Estabilidade"), {}, C},
        {QStringLiteral("Equipamentos"), {}, C},
        // The calibrations: the equipment's register, and the risk maps'
        // evaluation table, which lists the equipment its risks used.
        {QStringLiteral("Equip_Afericoes"), {11, 301}},
        // The programme documents of a risk map print the responsible
        // professional's scanned signature.
        {QStringLiteral("Prof_Cfg"), {301}},
        {QStringLiteral("EPI"), {}, C},
        {QStringLiteral("EPI_Tipos"), {}, C},
        {QStringLiteral("EPI_Fabricantes"), {}, C},
        {QStringLiteral("EPC"), {}, C},
        {QStringLiteral("Med_Controle"), {}, C},
        {QStringLiteral("Age_Ad"), {108}, C},
        {QStringLiteral("Age_PosDanSaude"), {108}, C},
        {QStringLiteral("Age_MedControle"), {108}, C},
        {QStringLiteral("Age_Exames"), {108}, C},
        {QStringLiteral("Age_EnqLegais"), {108}, C},
        {QStringLiteral("Produtos"), {}, C},
        {QStringLiteral("Prod_Ad"), {4, 5, 17}, C},
        {QStringLiteral("Prod_Emp"), {4, 5, 17}, C},
        {QStringLiteral("Produtos_Realocados"), {4, 5, 17}, R},
        {QStringLiteral("Vac_Fabricantes"), {}, C},
        {QStringLiteral("Vac_Campanhas"), {}, C},
        {QStringLiteral("Cfg_Anamnese"), {}, C},
        {QStringLiteral("Perg_Grupos"), {}, C},
        {QStringLiteral("Perg_Anamnese"), {}, C},
        {QStringLiteral("Cfg_AnamGrupos"), {}, C},
        {QStringLiteral("Cfg_AnamItens"), {}, C},
        {QStringLiteral("Tab_CodServico"), {}, C},
        {QStringLiteral("Nat_Operacao"), {}, C},
        {QStringLiteral("Tab_Precos"), {42}, C},
        // Prices: the price tables' and the products' modules.
        {QStringLiteral("Tab_PrecosProd"), {42, 4, 5, 17}},
        // The products' categories (the products' form lists them), their
        // values by band and degree, the packages' items; the desk's questions.
        {QStringLiteral("Ctg_Produtos"), {121}, C},
        {QStringLiteral("CtgSub_Produtos"), {121}, C},
        {QStringLiteral("Prod_VlrGR"), {17}},
        {QStringLiteral("Prod_GrauRisco"), {17}},
        {QStringLiteral("Prod_ItensPac"), {17}},
        {QStringLiteral("FAQs"), {305}, C},
        // Suppliers' and partners' settings; the exams' form reads the
        // laboratories' price lists, and so does a contract's laboratories;
        // an attendance's exam lists the laboratories as its units.
        {QStringLiteral("For_Cfg"), {18, 4, 24, 320}},
        {QStringLiteral("For_Produtos"), {18, 19, 4, 24}},
        {QStringLiteral("For_Obs"), {18}},
        {QStringLiteral("For_Profissionais"), {18}},
        {QStringLiteral("Pess_CtaBancarias"), {18, 19}},
        {QStringLiteral("Parc_Cfg"), {19}},
        {QStringLiteral("Parc_Obs"), {19}},
        {QStringLiteral("Parc_Produtos"), {19}},
        // A risk map's additional data, the documents attached to a client's
        // records.
        {QStringLiteral("Cli_MRAd"), {301}},
        // A map's states and its addenda change only through their providers'
        // and methods' steps (server/clientes/CicloMapas.h), never by a
        // client's statement.
        {QStringLiteral("Cli_MapRiscos"), {301}, R},
        {QStringLiteral("Cli_MRAdendos"), {301}, R},
        // An addendum's details and the links to its documents' signed copies.
        {QStringLiteral("Cli_MRAdendosAd"), {301}},
        // The sector assistant of the elaboration editor reads the register
        // of the sectors' functions and risks.
        {QStringLiteral("Set_Funcoes"), {301}},
        {QStringLiteral("Set_FunRiscos"), {301}},
        {QStringLiteral("Set_Riscos"), {301}},
        {QStringLiteral("AtivPericInsal"), {}, C},
        {QStringLiteral("Doctos_Anexo"), {24, 301}, R},
        {QStringLiteral("Cli_ContrObs"), {24}, R},
        {QStringLiteral("Cli_ContrTabDesc"), {24}, R},
        {QStringLiteral("Cli_ContrItens"), {24}, R},
        {QStringLiteral("Cli_ContrExCompl"), {24}, R},
        {QStringLiteral("Cli_ExComplFor"), {24}, R},
        {QStringLiteral("Cli_ExMedFor"), {24}, R},
        // The partner link (a provider partner only), the PCMSO structure of a
        // partner's client (resource 1 of module 155) and the trainings (their
        // release derives eSocial events) change only through their providers.
        {QStringLiteral("Cli_Parceiros"), {155}, R},
        {QStringLiteral("Cli_ParLotacoes"), {155}, R},
        {QStringLiteral("Cli_ParCargos"), {155}, R},
        {QStringLiteral("Cli_ParRiscos"), {155}, R},
        {QStringLiteral("Cli_ParExames"), {155}, R},
        {QStringLiteral("Cli_TreiCap"), {24}, R},
        {QStringLiteral("Cli_TreiCapFunc"), {24}, R},
        {QStringLiteral("Cli_TreiCapProf"), {24}, R},
        {QStringLiteral("Cli_ExComplPrePago"), {24}, R},
        {QStringLiteral("Cli_ExMedPrePago"), {24}, R},
        {QStringLiteral("Cli_Controle"), {24}, R},
        {QStringLiteral("Cli_Cobrancas"), {24}, R},
        // What a contract billing charged: written by the invoicing and its
        // invoice's cancellation only.
        {QStringLiteral("Cli_CobrExames"), {341, 365}, R},
        {QStringLiteral("Cli_CobrPedidos"), {341, 365}, R},
        // The service invoices: read by the invoicing screens (orders 340,
        // contracts 341), the issued invoices (365), the cash desk (327) and the
        // NF-e results; the client's roles may only read them (above), so the
        // server's methods and providers write them.
        {QStringLiteral("NF"), {340, 341, 327, 350, 365}},
        // Finance: the banks' list (shipped), their wallets and occurrence
        // codes are what the accounts' and collections' forms choose from; the
        // payment conditions and the histories of titles are chosen by the
        // forms that issue titles. The accounts answer to their module and
        // to the payment conditions' (which choose an account); their
        // balances are written by the server from the accounts' commands.
        {QStringLiteral("Bancos"), {}, C},
        {QStringLiteral("Banc_Carteiras"), {}, C},
        {QStringLiteral("Banc_Ocorrencias"), {}, C},
        {QStringLiteral("Cond_Pgto"), {}, C},
        {QStringLiteral("Hist_Titulo"), {}, C},
        // Quotes (307) and orders (308): the rows and items change only
        // through their providers' checks; the observations answer to the
        // same modules; the cancellation reasons are a plain list.
        {QStringLiteral("Pedidos"), {307, 308, 327}, R},
        {QStringLiteral("Ped_Itens"), {307, 308}, R},
        {QStringLiteral("Ped_ItensObs"), {307, 308}},
        {QStringLiteral("Ped_Obs"), {307, 308}},
        {QStringLiteral("NF_Obs"), {307, 308}},
        {QStringLiteral("Mot_CancPed"), {}, C},
        // Invoicing of orders (340) and contracts (341), the issued invoices
        // (365) and the cash desk (327): the rows change only through the server.
        {QStringLiteral("NF_Itens"), {340, 341, 365}, R},
        {QStringLiteral("Ped_Fatura"), {340, 341, 365, 327}, R},
        // The cash desk (327): its payments, and what the cash receipt and
        // the closing read of the orders, exams and invoices they paid.
        {QStringLiteral("Ped_Caixa"), {327}, R},
        {QStringLiteral("Ped_CaixaExames"), {327}, R},
        {QStringLiteral("Mot_CancNF"), {}, C},
        // The prints of quotes, orders and service orders show the client's
        // site they serve, with its address; a quote's and an order's show
        // the instalments of their payment condition.
        {QStringLiteral("Cli_Lotacoes"), {307, 308, 309}},
        {QStringLiteral("Cli_LotaSub"), {307, 308, 309}},
        {QStringLiteral("Cond_PgtoParc"), {307, 308}},
        // Service orders (309): the rows and items change only through their
        // providers' checks; the observations answer to the same module.
        {QStringLiteral("OS"), {309}, R},
        {QStringLiteral("OS_Itens"), {309}, R},
        {QStringLiteral("OS_Obs"), {309}},
        {QStringLiteral("OS_ItensObs"), {309}},
        // The accounts: also listed by a client's contract (24), which
        // chooses the accounts its services are billed to.
        {QStringLiteral("Cta_Bancarias"), {20, 21, 364, 360, 361, 24}},
        // The collection settings hold the counters of remittances, bank
        // references and cheques: written by their provider's checks and by
        // the methods that give the numbers, never by a client's statement.
        {QStringLiteral("Cta_BancCfg"), {20}, R},
        {QStringLiteral("Cta_BancSaldos"), {20, 364}, R},
        // Titles: payables 362, receivables 363, movements and transfers 364.
        // Titles and instalments change only through their providers'
        // checks and commands; the movements only through the settlements.
        {QStringLiteral("Titulos"), {362, 363, 364}, R},
        {QStringLiteral("Tit_Parcelas"), {362, 363, 364}, R},
        {QStringLiteral("Tit_Obs"), {362, 363, 364}, R},
        {QStringLiteral("Tit_ParcObs"), {362, 363, 364}, R},
        {QStringLiteral("Tit_Cheques"), {362, 363, 364}, R},
        {QStringLiteral("Cta_BancMovimentos"), {20, 362, 363, 364}, R},
        {QStringLiteral("Tit_ParcOcorrencias"), {361, 363}, R},
        {QStringLiteral("Oper_Financeira"), {}, C},
        // An attendance's status and certificate dates move only through its
        // provider's rules and commands (resource 11, the opening and delete
        // commands), never by a client's statement; the certificate's standard
        // opinions are the list the attendance record chooses from.
        {QStringLiteral("Atendimentos"), {320}, R},
        {QStringLiteral("Atend_Parecer"), {}, C},
        // An exam's note and digitised result pages change only through their
        // providers (the procedure's resource); the attendances' module reads
        // them.
        {QStringLiteral("Atend_ExamesAd"), {320}, R},
        {QStringLiteral("Atend_ExamesDig"), {320}, R},
        // The appointment book answers to its module (Agendamento de Consulta);
        // its bookings and notes change only through its providers, which
        // hold the slots and the caps and mask other companies' bookings for
        // a client company's user (server/agendamento/Agendamento.h).
        {QStringLiteral("Agendamento"), {324}, R},
        {QStringLiteral("Agendamento_Ad"), {324}, R},
        {QStringLiteral("Agendamento_Cfg"), {324}},
        // Its choice of attendance unit lists the accredited partners' booking
        // settings and, for a client's contract, the partners that supply the
        // contract's clinical exam.
        {QStringLiteral("Parc_Cfg"), {324}},
        {QStringLiteral("Cli_ExMedFor"), {324}, R},
        // Its grid lists the unit's doctors with their councils and reads
        // each doctor's hours; both stay written by the users' register.
        {QStringLiteral("Prof_Cfg"), {324}},
        {QStringLiteral("Usu_MedHorario"), {324}, R},
        // A booking takes the client's sites, workplaces and positions; its
        // authorization slip prints the employee's data and the risk map's
        // exams due with the validity of his earlier results.
        {QStringLiteral("Cli_LotaSub"), {324}},
        {QStringLiteral("Cli_Lotacoes"), {324}},
        {QStringLiteral("Cli_Cargos"), {324}},
        {QStringLiteral("Pess_Fisica"), {324}},
        {QStringLiteral("Cli_MRExames"), {324}},
        // The exams active in the PCMSO in force (as the attendance takes
        // them) look at the addenda that took them up.
        {QStringLiteral("Cli_MRAdendos"), {324}},
        {QStringLiteral("Atendimentos"), {324}, R},
        {QStringLiteral("Atend_Exames"), {324}},
        // A partner's client booked at the partner: its link is checked.
        {QStringLiteral("Cli_Parceiros"), {324}, R},
        // The audiometry's rows change only through their providers (resource
        // 6); the attendances' module reads them (the audiometry's prints,
        // an employee's earlier audiometry of the exam).
        {QStringLiteral("Atend_Audio"), {320}, R},
        {QStringLiteral("Atend_AudioAd"), {320}, R},
        {QStringLiteral("Atend_AudioAnam"), {320}, R},
        {QStringLiteral("Atend_AudioObs"), {320}, R},
        // A partner attendance's audiometry takes the partner's questionnaire.
        {QStringLiteral("Cli_Parceiros"), {320}, R},
        // The visual acuity exam changes only through its providers (the
        // exam's resource); the attendances' module reads it.
        {QStringLiteral("Atend_AcVisual"), {320}, R},
        {QStringLiteral("Atend_ACVisualAD"), {320}, R},
        // What the attendance record's header reads of the employee and his
        // places: the attendances' module reads it too (the writes stay with
        // the providers of the employees and of the client's places).
        {QStringLiteral("Cli_Funcionarios"), {320}},
        // The ASO's release rules look for the employee's open referral slip.
        {QStringLiteral("Guia_Enc"), {320}},
        // The referral slips (module 321) read the employee's places and
        // positions (the client's and the risk map's), the units a slip is
        // sent to, the attendance a slip is concluded with, and print the
        // client's, the site's and the employee's data.
        {QStringLiteral("Atendimentos"), {321}, R},
        // A slip and its exams change only through their providers, which
        // hold a concluded slip's lock and the number's origin.
        {QStringLiteral("Guia_Enc"), {321}, R},
        {QStringLiteral("GuiaEnc_Exames"), {321}, R},
        {QStringLiteral("Cli_Funcionarios"), {321}},
        {QStringLiteral("Pess_Fisica"), {321}},
        {QStringLiteral("Cli_Lotacoes"), {321}},
        {QStringLiteral("Cli_Cargos"), {321}},
        {QStringLiteral("Cli_LotaSub"), {321}},
        {QStringLiteral("Cli_MapRiscos"), {321}},
        {QStringLiteral("Cli_MRLotacoes"), {321}},
        {QStringLiteral("Cli_MRCargos"), {321}},
        {QStringLiteral("Parc_Cfg"), {321}},
        {QStringLiteral("For_Cfg"), {321}},
        {QStringLiteral("Func_Ad"), {320}},
        {QStringLiteral("Func_Admissoes"), {320}},
        {QStringLiteral("Pess_Fisica"), {320}},
        {QStringLiteral("Cli_Lotacoes"), {320}},
        {QStringLiteral("Cli_Cargos"), {320}},
        // And what the new-attendance dialog lists: the client's sites with
        // their maps, the map's environments and positions, the partner
        // units' and the professionals' settings.
        {QStringLiteral("Cli_LotaSub"), {320}},
        {QStringLiteral("Cli_MapRiscos"), {320}},
        {QStringLiteral("Cli_MRLotacoes"), {320}},
        {QStringLiteral("Cli_MRCargos"), {320}},
        {QStringLiteral("Parc_Cfg"), {320}},
        {QStringLiteral("Prof_Cfg"), {320}},
        // The programme documents a risk map prints (module 301) read the
        // site's address and the client's CNAEs.
        {QStringLiteral("Cli_LotaSub"), {301}},
        {QStringLiteral("Pess_Juridica"), {301}},
        {QStringLiteral("Pess_CNAE"), {301}},
        // The exam results' search (module 320, resource 1) reads the exams with their
        // attendances, places and positions, and looks an employee's code up.
        {QStringLiteral("Atend_Exames"), {320}},
        {QStringLiteral("Atendimentos"), {320}, R},
        {QStringLiteral("Cli_Lotacoes"), {320}},
        {QStringLiteral("Cli_Cargos"), {320}},
        {QStringLiteral("Cli_Funcionarios"), {320}},
        {QStringLiteral("Pess_Fisica"), {320}},
        // The release of an attendance's certificate reads the employee's
        // eSocial events and his occupation's fields they need.
        {QStringLiteral("eSocial_Eventos"), {320}, R},
        {QStringLiteral("Func_Lotacoes"), {320}},
        {QStringLiteral("Func_LotacoesAd"), {320}},
        // The employee's PPP (module 302, printed from the admission record)
        // reads the admission, its occupations with their activities,
        // exposures, equipment and responsibles, the client's places, PPP
        // settings and inscription, the accident reports, the attendances'
        // exam results and the professionals' registries.
        {QStringLiteral("Func_Admissoes"), {302}},
        {QStringLiteral("Func_AdmissoesAd"), {302}},
        {QStringLiteral("Func_Ad"), {302}},
        {QStringLiteral("Pess_Fisica"), {302}},
        {QStringLiteral("Pess_Juridica"), {302}},
        {QStringLiteral("Func_Lotacoes"), {302}},
        {QStringLiteral("Func_LotacoesAd"), {302}},
        {QStringLiteral("Func_LotaRiscos"), {302}},
        {QStringLiteral("Func_LotaRiscosEPI"), {302}},
        {QStringLiteral("Func_LotaResp"), {302}},
        {QStringLiteral("Cli_PPPCfg"), {302}},
        {QStringLiteral("Cli_Lotacoes"), {302}},
        {QStringLiteral("Cli_LotaSub"), {302}},
        {QStringLiteral("Cli_Cargos"), {302}},
        {QStringLiteral("CAT"), {302}},
        {QStringLiteral("Atendimentos"), {302}, R},
        {QStringLiteral("Atend_Exames"), {302}},
        {QStringLiteral("Prof_Cfg"), {302}},
        // The convocation (module 403) lists the employees due for their
        // periodic exams: their admissions and occupations, the exams of the
        // PCMSO in force for each (and the addenda that took them up), the
        // last exams they made, the contract's and the price tables' values,
        // the client's sites, environments and positions and the doctors; its
        // blank forms print the same rows. It reads them and writes none.
        {QStringLiteral("Cli_Funcionarios"), {403}, T},
        {QStringLiteral("Func_Admissoes"), {403}, T},
        {QStringLiteral("Func_Lotacoes"), {403}, T},
        {QStringLiteral("Func_Ad"), {403}, T},
        {QStringLiteral("Pess_Fisica"), {403}, T},
        {QStringLiteral("Cli_MRExames"), {403}, T},
        {QStringLiteral("Cli_MRAdendos"), {403}, T},
        {QStringLiteral("Cli_Lotacoes"), {403}, T},
        {QStringLiteral("Cli_LotaSub"), {403}, T},
        {QStringLiteral("Cli_Cargos"), {403}, T},
        {QStringLiteral("Cli_ContrExCompl"), {403}, T},
        {QStringLiteral("Tab_PrecosProd"), {403}, T},
        {QStringLiteral("Atendimentos"), {403}, T},
        {QStringLiteral("Atend_Exames"), {403}, T},
        {QStringLiteral("Prof_Cfg"), {403}, T},
        // An employee's admission and occupation (module 160) are refused
        // while he is being attended at the client or the site: they look
        // for his open attendance.
        {QStringLiteral("Atendimentos"), {160}, T},
        // An occupation is chosen from the site's risk map in force: its
        // environments and positions with their descriptions, the client's
        // places and positions, the responsibles and contacts it names.
        {QStringLiteral("Cli_MapRiscos"), {160}, T},
        {QStringLiteral("Cli_MRLotacoes"), {160}, T},
        {QStringLiteral("Cli_MRCargos"), {160}, T},
        {QStringLiteral("Cli_MRCargosAd"), {160}, T},
        {QStringLiteral("Cli_Lotacoes"), {160}, T},
        {QStringLiteral("Cli_LotaSub"), {160}, T},
        {QStringLiteral("Cli_Cargos"), {160}, T},
        {QStringLiteral("Prof_Cfg"), {160}, T},
        {QStringLiteral("Pess_Contatos"), {160}, T},
        // The PCMSO's annual report (module 404) counts, for a client's place
        // and the period of its PCMSO, the employees by their occupations and
        // the exams they made and are due for, with the doctor's registry.
        {QStringLiteral("Cli_MapRiscos"), {404}, T},
        {QStringLiteral("Cli_MRExames"), {404}, T},
        {QStringLiteral("Cli_Lotacoes"), {404}, T},
        {QStringLiteral("Cli_LotaSub"), {404}, T},
        {QStringLiteral("Cli_Funcionarios"), {404}, T},
        {QStringLiteral("Func_Admissoes"), {404}, T},
        {QStringLiteral("Func_Lotacoes"), {404}, T},
        {QStringLiteral("Pess_Fisica"), {404}, T},
        {QStringLiteral("Atendimentos"), {404}, T},
        {QStringLiteral("Atend_Exames"), {404}, T},
        {QStringLiteral("Prof_Cfg"), {404}, T},
        // The spreadsheet upload (module 405) shows the client's places,
        // positions and maps it fills; what it writes answers to their own
        // modules (server/clientes/UploadPlanilha).
        {QStringLiteral("Cli_Lotacoes"), {405}, T},
        {QStringLiteral("Cli_LotaSub"), {405}, T},
        {QStringLiteral("Cli_Cargos"), {405}, T},
        {QStringLiteral("Cli_MapRiscos"), {405}, T},
        // The operations report launcher (module 380) lists the partners.
        {QStringLiteral("Parc_Cfg"), {380}, T},
        // The users' own appointments: the agenda and the reminders of every
        // user read them.
        {QStringLiteral("Compromissos"), {}, C},
        {QStringLiteral("Comp_Ad"), {}, C},
        {QStringLiteral("Comp_Obs"), {}, C},
    };
    return list;
}

const QList<FolderRights>& folderRights()
{
    static const QList<FolderRights> list = {
        // The logos of the provider's companies (200) and partners (19).
        {{QStringLiteral("Documentos"), QStringLiteral("IMG")}, {200, 19}, true},
        // A client's logo (24); its contracts' and its signed programmes'
        // documents (24, 301); its risk maps' photos (301); its employees'
        // exam results (320).
        {{QStringLiteral("Documentos"), QStringLiteral("ID_CLI#")}, {24}, true},
        {{QStringLiteral("Documentos"), QStringLiteral("ID_CLI#"), QStringLiteral("Doctos_Anexo")},
         {24, 301},
         false,
         0,
         FolderRights::Owner::DoctosAnexo},
        {{QStringLiteral("Documentos"), QStringLiteral("ID_CLI#"), QStringLiteral("PPRA"), QStringLiteral("ID_MR#")},
         {301}},
        {{QStringLiteral("Documentos"), QStringLiteral("ID_CLI#"), QStringLiteral("Atendimentos"),
          QStringLiteral("Resultado_De_Exame")},
         {320},
         false,
         0,
         FolderRights::Owner::ExamResult},
        // An employee's photo and medical-record attachments: the employee
        // record (160) and the attendances (320).
        {{QStringLiteral("Funcionarios"), QStringLiteral("ID_Func#")}, {160, 320}},
        // A page of the digitised record is at most 1 MB.
        {{QStringLiteral("Funcionarios"), QStringLiteral("ID_Func#"), QStringLiteral("Prontuario_Anexo")},
         {160, 320},
         false,
         1024 * 1024,
         FolderRights::Owner::ProntAnexo},
    };
    return list;
}

const FolderRights* folderRightsOf(const QString& folder)
{
    QString f = folder;
    f.replace(u'/', u'\\');
    const QStringList levels = f.split(u'\\', Qt::SkipEmptyParts);
    const auto matches = [](const QString& pattern, const QString& level) {
        if (!pattern.endsWith(u'#'))
            return level.compare(pattern, Qt::CaseInsensitive) == 0;
        const QString prefix = pattern.chopped(1);
        if (level.size() <= prefix.size() || !level.startsWith(prefix, Qt::CaseInsensitive))
            return false;
        for (qsizetype i = prefix.size(); i < level.size(); ++i) {
            if (level[i] < u'0' || level[i] > u'9')
                return false;
        }
        return true;
    };
    for (const FolderRights& line : folderRights()) {
        if (line.levels.size() != levels.size())
            continue;
        bool all = true;
        for (qsizetype i = 0; i < levels.size() && all; ++i)
            all = matches(line.levels[i], levels[i]);
        if (all)
            return &line;
    }
    return nullptr;
}

QStringList applyGrants(QSqlDatabase& owner, const DatabaseSettings& settings)
{
    QStringList unlisted;
    withMigrationLock(owner, [&] {
        Transaction t(owner);
        const Roles roles = runtimeRoles(owner, settings);
        const QString everyone = roles.all().isEmpty() ? QStringLiteral("PUBLIC")
                                                       : roleList(roles.all()) + QStringLiteral(", PUBLIC");
        QStringList schemas;
        for (const QString& schema : kSchemas) {
            if (pgExec(owner, QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = $1"), {schema}).rowCount() == 0)
                continue;
            schemas << schema;
            const QString s = quoteIdentifier(schema);
            exec(owner, QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM %2").arg(s, everyone));
            exec(owner, QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA %1 FROM %2").arg(s, everyone));
            exec(owner, QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM %2").arg(s, everyone));
        }
        // A temporary table would shadow the table of its name for the rest
        // of its session (pg_temp comes first in every search path unless
        // named last), and lives outside the list.
        exec(owner, QStringLiteral("REVOKE TEMPORARY ON DATABASE %1 FROM %2")
                        .arg(quoteIdentifier(pgExec(owner, QStringLiteral("SELECT current_database()")).text(0, 0)),
                             everyone));
        grant(owner, QStringLiteral("USAGE"), QStringLiteral("SCHEMA public"), roles.reader + roles.client + roles.server);
        if (schemas.contains(QStringLiteral("gateway")))
            grant(owner, QStringLiteral("USAGE"), QStringLiteral("SCHEMA gateway"), roles.gateway);

        QSet<QString> listed;
        for (const TableGrant& g : tableGrants()) {
            const PgResult r = pgExec(owner, QStringLiteral("SELECT CAST(to_regclass($1) AS oid), to_regclass($1)::text"),
                                      {g.table});
            if (r.isNull(0, 0)) {
                qWarning().noquote() << "grants: the table" << g.table << "of the list does not exist";
                continue;
            }
            listed.insert(r.text(0, 0));
            grantTable(owner, g, r.text(0, 1), r.text(0, 0), roles);
        }

        const PgResult all = pgExec(owner, QStringLiteral(
            "SELECT c.oid, c.oid::regclass::text FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
            " WHERE n.nspname IN ('public', 'gateway') AND c.relkind IN ('r', 'p', 'v', 'm')"
            " AND c.relname <> $1 ORDER BY 2"), {kMigrationsTable});
        for (int i = 0; i < all.rowCount(); ++i) {
            if (!listed.contains(all.text(i, 0)))
                unlisted << all.text(i, 1);
        }
        t.commit();
    });
    if (!unlisted.isEmpty())
        qWarning().noquote() << "grants: tables without a line in the list, reachable by the owner only:"
                             << unlisted.join(QStringLiteral(", "));
    return unlisted;
}

void checkRole(QSqlDatabase& db, bool owner, bool allowSuperuser)
{
    if (allowSuperuser)
        return;
    const QString sql = QStringLiteral(
        "SELECT r.rolname, r.rolsuper, r.rolcreaterole OR r.rolcreatedb OR r.rolbypassrls,"
        " EXISTS (SELECT 1 FROM pg_roles p WHERE p.rolname IN ('pg_read_server_files', 'pg_write_server_files',"
        "   'pg_execute_server_program', 'pg_read_all_data', 'pg_write_all_data')"
        "   AND pg_has_role(r.oid, p.oid, 'USAGE')),"
        " has_database_privilege(current_database(), 'CREATE') OR has_schema_privilege('public', 'CREATE'),"
        " EXISTS (SELECT 1 FROM pg_class c WHERE c.relowner = r.oid AND c.relkind IN ('r', 'p', 'v', 'm', 'S')),"
        " %1 OR EXISTS (SELECT 1 FROM pg_roles p WHERE p.rolname = 'pg_signal_backend'"
        "   AND pg_has_role(r.oid, p.oid, 'USAGE')),"
        " has_database_privilege(current_database(), 'TEMPORARY'),"
        " %2,"
        " has_table_privilege('pg_catalog.pg_stat_activity', 'SELECT') OR %3%4"
        " FROM pg_roles r WHERE r.rolname = current_user");
    QString powers;
    for (const SessionPowers& p : sessionPowers())
        powers += QStringLiteral(", ") + mayRunOneOf(p.functions);
    const PgResult r = pgExec(db, sql.arg(mayRunOneOf(kSignalFunctions), mayRunOneOf(kLargeObjectFunctions),
                                          mayRunOneOf(kActivityFunctions), powers));
    if (r.rowCount() == 0)
        throw Exception(QStringLiteral("cannot read the database role of the connection"));
    const QString role = r.text(0, 0);
    if (r.value(0, 1).toBool())
        throw Exception(QStringLiteral("the database role %1 is a superuser; VemoServer does not run as one unless "
                                       "Database/AllowSuperuser is true (docs/server.md)")
                            .arg(role));
    if (owner)
        return;
    QStringList reasons;
    if (r.value(0, 2).toBool())
        reasons << QStringLiteral("may create roles or databases or bypass row security");
    if (r.value(0, 3).toBool())
        reasons << QStringLiteral("may read or write the server's files, run programs or reach every table");
    if (r.value(0, 4).toBool())
        reasons << QStringLiteral("may create objects in the database or its public schema");
    if (r.value(0, 5).toBool())
        reasons << QStringLiteral("owns tables");
    if (r.value(0, 6).toBool())
        reasons << QStringLiteral("may end or cancel the statements of other sessions (pg_terminate_backend, "
                                  "pg_cancel_backend)");
    if (r.value(0, 7).toBool())
        reasons << QStringLiteral("may create temporary tables in the database");
    if (r.value(0, 8).toBool())
        reasons << QStringLiteral("may create large objects (lo_creat, lo_create, lo_from_bytea)");
    if (r.value(0, 9).toBool())
        reasons << QStringLiteral("may read the statements of other sessions (pg_stat_activity)");
    for (int i = 0; i < sessionPowers().size(); ++i) {
        if (r.value(0, 10 + i).toBool())
            reasons << QLatin1String(sessionPowers()[i].reason);
    }
    if (!reasons.isEmpty())
        throw Exception(QStringLiteral("the database role %1 has more rights than VemoServer gives the roles that "
                                       "run statements: it %2 (docs/server.md)")
                            .arg(role, reasons.join(QStringLiteral("; "))));
}

void prepareRoles(QSqlDatabase& superuser, const DatabaseSettings& s)
{
    const QString bootstrap = pgExec(superuser, QStringLiteral("SELECT current_user")).text(0, 0);
    for (const QString& role : {s.user, s.serverUser, s.clientUser, s.readerUser, s.gatewayUser}) {
        if (role.isEmpty() || role == bootstrap || roleExists(superuser, role))
            continue;
        exec(superuser, QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE").arg(quoteIdentifier(role)));
        qInfo().noquote() << "created the database role" << role;
    }
    const QString owner = quoteIdentifier(s.user);
    exec(superuser, QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(quoteIdentifier(s.name), owner));
    // What an earlier version made as the superuser (the schema's objects
    // outside the system's and the extensions') goes to the owner.
    const PgResult objects = pgExec(superuser, QStringLiteral(
        "SELECT CASE c.relkind WHEN 'S' THEN 'SEQUENCE' WHEN 'v' THEN 'VIEW' WHEN 'm' THEN 'MATERIALIZED VIEW'"
        "   ELSE 'TABLE' END || ' ' || c.oid::regclass::text"
        " FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
        " WHERE c.relowner = (SELECT oid FROM pg_roles WHERE rolname = current_user)"
        " AND c.relkind IN ('r', 'p', 'v', 'm', 'S')"
        " AND n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\\_%'"
        " AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_class'::regclass AND d.objid = c.oid"
        "   AND d.deptype IN ('e', 'a', 'i'))"
        " UNION ALL"
        " SELECT 'FUNCTION ' || p.oid::regprocedure::text FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace"
        " WHERE p.proowner = (SELECT oid FROM pg_roles WHERE rolname = current_user)"
        " AND n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\\_%'"
        " AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = 'pg_proc'::regclass AND d.objid = p.oid"
        "   AND d.deptype = 'e')"
        " UNION ALL"
        " SELECT 'SCHEMA ' || quote_ident(n.nspname) FROM pg_namespace n"
        " WHERE n.nspowner = (SELECT oid FROM pg_roles WHERE rolname = current_user)"
        " AND n.nspname NOT IN ('pg_catalog', 'information_schema') AND n.nspname NOT LIKE 'pg\\_%'"));
    for (int i = 0; i < objects.rowCount(); ++i)
        exec(superuser, QStringLiteral("ALTER %1 OWNER TO %2").arg(objects.text(i, 0), owner));
    // What every role may do by default and one user's session would do to
    // the others' through the role they share (kSignalFunctions, ...): in
    // this database only a superuser may.
    QStringList revoked = kSignalFunctions + kActivityFunctions + kLargeObjectFunctions;
    for (const SessionPowers& p : sessionPowers())
        revoked += p.functions;
    const auto forms = [&](const QStringList& functions) {
        const PgResult r = pgExec(superuser, QStringLiteral("SELECT p.oid::regprocedure::text FROM pg_proc p WHERE %1")
                                                 .arg(namedIn(functions)));
        QStringList out;
        for (int i = 0; i < r.rowCount(); ++i)
            out << r.text(i, 0);
        return out.join(QStringLiteral(", "));
    };
    exec(superuser, QStringLiteral("REVOKE EXECUTE ON FUNCTION %1 FROM PUBLIC").arg(forms(revoked)));
    exec(superuser, QStringLiteral("REVOKE SELECT ON pg_catalog.pg_stat_activity FROM PUBLIC"));
    if (s.user != bootstrap)
        exec(superuser, QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO %2").arg(forms(kOwnerFunctions), owner));
}

} // namespace vemo::server
