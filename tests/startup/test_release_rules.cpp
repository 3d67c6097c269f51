// The release decisions of the main program and of the updater, as tables of
// feed cases, and the names and folders of release files.

#include "core/UReleaseCheck.h"
#include "platform/data/DataPacket.h"
#include "platform/packages/Package.h"
#include "support/PrintTexts.h"

#include <QHash>

#include <gtest/gtest.h>

#include <ostream>

using namespace vemo;
using namespace vemo::release;

namespace vemo {
// gtest finds PrintTo by argument-dependent lookup, so both printers stand in the types' namespace
// and not in the unnamed one below; otherwise a failed list comparison would print raw bytes.
// Date, hash, signature and size are not printed, so two entries that look alike in a failure
// message may still differ in one of those.
inline void PrintTo(const ArquivoRelease& a, std::ostream* os)
{
    *os << "{" << a.Tipo << " " << a.PastaRemota.toStdString() << "\\" << a.ArquivoRemoto.toStdString() << " -> "
        << a.CaminhoLocal.toStdString() << (a.EsperaAntes ? " wait" : "") << "}";
}
inline void PrintTo(const ServidorApp& s, std::ostream* os)
{
    *os << s.Host.toStdString() << ":" << s.Port.toStdString();
}
} // namespace vemo

namespace {

// Day first: the same instant as kT, 10 March and not 3 October. The two must change together,
// because linha puts this text in the row while arquivo expects kT as the date read from it.
const QString kData = QStringLiteral("10/03/2026 14:30:00");
// kAntes, kDepois and kInstalado are built from kT when the program starts, in order of
// definition, so kT has to stay above them.
const QDateTime kT = makeDateTime(QDate(2026, 3, 10), QTime(14, 30, 0));
// One second is the smallest step the feed's date text can express, so a file with this date shows
// that the comparison does not round to minutes.
const QDateTime kAntes = kT.addSecs(-1);
// Newer than the feed by an hour: a file with this date is left alone unless something other than
// its date calls for it, such as a pending package.
const QDateTime kDepois = kT.addSecs(3600);

// Builds one feed row. The defaults give a file row on offer (Update 0), dated kT, for client 9
// and release R1, so a case names just what it varies. Campo1 holds the file name in file rows and
// the host in server rows; Campo2 holds the date or the port.
LinhaRelease linha(int tipo, const char* campo1, const QString& campo2 = kData, int update = 0, const char* cliente = "9",
                   const char* dsc = "R1")
{
    LinhaRelease r;
    r.Dsc_Release = QLatin1String(dsc);
    r.Tipo_Registro = tipo;
    r.Campo1 = QString::fromUtf8(campo1);
    r.Campo2 = campo2;
    r.Update = update;
    r.ID_Cliente = QLatin1String(cliente);
    // The same hash, signature and size stand in arquivo, so a decision that copies them from the
    // row gives the expected entry. Change them in both places.
    r.Hash_SHA256 = QStringLiteral("ab");
    r.Assinatura = QStringLiteral("cd");
    r.Tamanho = 10;
    return r;
}

// Builds a server row through linha, with the port taking the place of the date in Campo2.
LinhaRelease servidor(const char* host, const char* port, const char* cliente = "9")
{
    LinhaRelease r = linha(tpServidor, host, QLatin1String(port), 0, cliente);
    // A server row names no file, so it carries neither hash nor signature.
    r.Hash_SHA256.clear();
    r.Assinatura.clear();
    return r;
}

// Builds the entry a decision should list for a row made by linha with its default date. The
// remote folder is written with backslashes and the local path with forward slashes; the remote
// name keeps .orvik, which the local one drops or replaces with .so.
ArquivoRelease arquivo(int tipo, const char* pasta, const char* remoto, const char* local, bool espera = false)
{
    ArquivoRelease a;
    a.Tipo = tipo;
    a.PastaRemota = QString::fromUtf8(pasta);
    a.ArquivoRemoto = QString::fromUtf8(remoto);
    a.CaminhoLocal = QString::fromUtf8(local);
    // The parsed form of kData. A row given another date would need another value here.
    a.DataHora = kT;
    a.Hash_SHA256 = QStringLiteral("ab");
    a.Assinatura = QStringLiteral("cd");
    a.Tamanho = 10;
    a.EsperaAntes = espera;
    return a;
}

using Datas = QHash<QString, QDateTime>;

// The feed's release, checked: accepted, the one the installation recorded
// (so its pending packages count); accepted, a newer one; refused.
const ReleaseConferida kAceita{true, {}, 7, 7};
// 8 against 7: with this release the pending list no longer forces a fetch, and a package dated
// kDepois stays as it is.
const ReleaseConferida kNova{true, {}, 8, 7};
// The message is what the start-up case expects to find among the refused rows, counted once for
// the whole release.
const ReleaseConferida kRecusada{false, QStringLiteral("A atualização R1 foi recusada."), 0, 7};

// Stands in for the file system: the decisions ask for the date of a local path and get it from
// the table, so no test touches a real file.
DataArquivoLocal datas(const Datas& d)
{
    // The table is captured by value, because the returned function outlives the parameter d.
    return [d](const QString& caminho) -> std::optional<QDateTime> {
        const auto it = d.find(caminho);
        // A path not in the table is a file that does not exist. It is answered with no date
        // rather than a very old one, so missing and outdated stay distinct for the caller.
        if (it == d.end())
            return std::nullopt;
        return *it;
    };
}

// The installation as it is in most cases: updater and program current.
const Datas kInstalado{{QStringLiteral("UpdateQ5"), kT}, {QStringLiteral("VemoQ5"), kT}};

// Takes the table by value and returns the changed copy, so kInstalado itself stays as it is for
// the other cases. An existing path gets the new date, a new one is added, and calls can be nested
// to change several files.
Datas com(Datas d, const QString& caminho, const QDateTime& data)
{
    d[caminho] = data;
    return d;
}

// --- The main program -------------------------------------------------------------------

struct InicioCase {
    // Becomes the last part of the test's name, so it must be unique within the table and made of
    // letters, digits and underscores, as gtest requires.
    const char* name;
    QList<LinhaRelease> feed;
    int tipo;
    // Release name recorded by the installation. It is compared trimmed, and it matters for
    // tiCredenciado: with tiLocal, R0 against the feed's R1 changes nothing.
    QString releaseQ5;
    // Dates of the files present, by local path. An empty table is an installation with no files
    // at all.
    Datas locais;
    // True when the program must hand over to the updater instead of going on.
    bool atualizacao;
    // Files the program fetches itself before going on or handing over, in the expected order.
    QList<ArquivoRelease> buscar;
    QList<ServidorApp> servidores;
    QString idCliente;
    int recusados = 0;
    // Local paths of files an earlier update could not install. Only a release package (tpPacote)
    // is fetched for being listed here; client packages and programs are not.
    QStringList pendentes = {};
    // By default the release is the recorded one, so a pending list given by a case takes effect.
    // Cases about a newer or a refused release override it.
    ReleaseConferida release = kAceita;
};

// No state of its own: the class is there to give the test GetParam.
class Inicio : public ::testing::TestWithParam<InicioCase> { };

TEST_P(Inicio, Decides)
{
    const InicioCase& c = GetParam();
    const DecisaoInicio d = fDecideInicio(c.feed, c.tipo, c.releaseQ5, datas(c.locais), c.release, c.pendentes);
    // A missing or older program or library sets it. For tiCredenciado a release name other than
    // the feed's is enough: R0 against R1 hands over although the dates are equal, while " R1 "
    // does not.
    EXPECT_EQ(d.AtualizacaoNecessaria, c.atualizacao);
    // Order counts as well as content. In the_updater_comes_with_the_libraries_out_of_date the
    // feed names the libraries first, yet the updater is expected first; libvemo_core, a second
    // too old, follows it, and libvemo_ui, dated kT, is left out.
    EXPECT_EQ(d.Buscar, c.buscar);
    // Servers keep feed order and are expected even when the release is refused or an update is
    // needed, since they do not depend on the release's files.
    EXPECT_EQ(d.Servidores, c.servidores);
    // Taken from the first server row: clients 9 and 8 give 9. With no server row it stays empty,
    // although file rows carry a client too.
    EXPECT_EQ(d.ID_Cliente, c.idCliente);
    // Bad names and dates count row by row, so four bad names give 4. A refused release counts
    // once: kRecusada gives 1 although three of its file rows are dropped.
    ASSERT_EQ(d.Recusados.size(), c.recusados);
    for (const LinhaRecusada& r : d.Recusados)
        EXPECT_FALSE(r.Mensagem.isEmpty());
}

const QList<ServidorApp> kUmServidor{{QStringLiteral("10.0.0.5"), QStringLiteral("2113")}};

// In updater_fetched_then_type_3_stops_the_walk both packages are missing and stand before the
// program in the feed, yet neither is expected: the outdated program decides first, so rows are
// not simply taken in feed order. Remote folders follow the row: a client package comes from the
// folder of its ID_Cliente (77), a release package from v plus the release name. R1 gives vR1,
// Lq5-2026.03.10-extra gives v2026.03.10, and an empty description leaves that level out.
INSTANTIATE_TEST_SUITE_P(
    Feed, Inicio,
    ::testing::Values(
        InicioCase{"equal_time_is_current",
                   {servidor("10.0.0.5", "2113"), linha(tpPacote, "rpt_aso.orvik"), linha(tpAtualizador, "UpdateQ5.orvik")},
                   tiLocal, {}, com(kInstalado, QStringLiteral("Packages/rpt_aso.so"), kT), false, {}, kUmServidor, QStringLiteral("9")},
        InicioCase{"a_second_older_is_fetched",
                   {servidor("10.0.0.5", "2113"), linha(tpPacote, "rpt_aso.orvik")},
                   tiLocal, {}, com(kInstalado, QStringLiteral("Packages/rpt_aso.so"), kAntes), false,
                   {arquivo(tpPacote, "UpdateQ5\\Packages\\vR1", "rpt_aso.orvik", "Packages/rpt_aso.so")}, kUmServidor,
                   QStringLiteral("9")},
        InicioCase{"newer_local_file_is_current",
                   {linha(tpPacote, "rpt_aso.orvik")},
                   tiLocal, {}, com(kInstalado, QStringLiteral("Packages/rpt_aso.so"), kDepois), false, {}, {}, {}},
        InicioCase{"updater_fetched_then_type_3_stops_the_walk",
                   {linha(tpPacoteCliente, "cli.orvik"), linha(tpPacote, "rpt_aso.orvik"), linha(tpPrograma, "VemoQ5.orvik"),
                    linha(tpAtualizador, "UpdateQ5.orvik"), servidor("10.0.0.5", "2113")},
                   tiLocal, {}, Datas{{QStringLiteral("UpdateQ5"), kAntes}, {QStringLiteral("VemoQ5"), kAntes}}, true,
                   {arquivo(tpAtualizador, "UpdateQ5", "UpdateQ5.orvik", "UpdateQ5")}, kUmServidor, QStringLiteral("9")},
        InicioCase{"missing_program_needs_the_updater",
                   {linha(tpPrograma, "VemoQ5.orvik"), linha(tpPacote, "rpt_aso.orvik")},
                   tiLocal, {}, Datas{{QStringLiteral("UpdateQ5"), kT}}, true, {}, {}, {}},
        InicioCase{"older_library_needs_the_updater",
                   {linha(tpBiblioteca, "libvemo_core.orvik"), linha(tpPacote, "rpt_aso.orvik")},
                   tiLocal, {}, com(kInstalado, QStringLiteral("../lib/libvemo_core.so"), kAntes), true, {}, {}, {}},
        InicioCase{"type_6_comes_from_the_clients_folder",
                   {linha(tpPacoteCliente, "rpt_cli.orvik", kData, 0, "77")},
                   tiLocal, {}, kInstalado, false,
                   {arquivo(tpPacoteCliente, "UpdateQ5\\Packages\\77", "rpt_cli.orvik", "Packages/rpt_cli.so")}, {}, {}},
        InicioCase{"release_name_from_an_L_description",
                   {linha(tpPacote, "rpt_aso.orvik", kData, 0, "9", "Lq5-2026.03.10-extra")},
                   tiLocal, {}, kInstalado, false,
                   {arquivo(tpPacote, "UpdateQ5\\Packages\\v2026.03.10", "rpt_aso.orvik", "Packages/rpt_aso.so")}, {}, {}},
        InicioCase{"no_release_name_gives_no_release_folder",
                   {linha(tpPacote, "rpt_aso.orvik", kData, 0, "9", "")},
                   tiLocal, {}, kInstalado, false,
                   {arquivo(tpPacote, "UpdateQ5\\Packages", "rpt_aso.orvik", "Packages/rpt_aso.so")}, {}, {}},
        InicioCase{"update_other_than_0_skipped",
                   {linha(tpPrograma, "VemoQ5.orvik", kData, 1), linha(tpPacote, "rpt_aso.orvik", kData, 2),
                    servidor("10.0.0.5", "2113")},
                   tiLocal, {}, Datas{}, false, {}, kUmServidor, QStringLiteral("9")},
        InicioCase{"no_type_1_row_tries_no_server",
                   {linha(tpAtualizador, "UpdateQ5.orvik")}, tiLocal, {}, kInstalado, false, {}, {}, {}},
        InicioCase{"servers_in_feed_order_client_of_the_first",
                   {servidor("10.0.0.5", "2113", "9"), servidor("10.0.0.6", "2114", "8")},
                   tiLocal, {}, kInstalado, false, {},
                   {{QStringLiteral("10.0.0.5"), QStringLiteral("2113")}, {QStringLiteral("10.0.0.6"), QStringLiteral("2114")}},
                   QStringLiteral("9")},
        InicioCase{"partner_with_another_release_hands_over",
                   {linha(tpPrograma, "VemoQ5.orvik"), linha(tpPacote, "rpt_aso.orvik")},
                   tiCredenciado, QStringLiteral("R0"), kInstalado, true, {}, {}, {}},
        InicioCase{"partner_with_the_same_release_stays",
                   {linha(tpPrograma, "VemoQ5.orvik")}, tiCredenciado, QStringLiteral(" R1 "), kInstalado, false, {}, {}, {}},
        InicioCase{"local_kind_ignores_the_release_installed",
                   {linha(tpPrograma, "VemoQ5.orvik")}, tiLocal, QStringLiteral("R0"), kInstalado, false, {}, {}, {}},
        InicioCase{"names_with_separators_or_dots_refused",
                   {linha(tpPrograma, "../VemoQ5.orvik"), linha(tpPacote, "sub/rpt.orvik"),
                    linha(tpPacoteCliente, "rpt_cli.orvik", kData, 0, "..\\x"), linha(tpAtualizador, "a\\b")},
                   tiLocal, {}, Datas{}, false, {}, {}, {}, 4},
        InicioCase{"unreadable_date_refused",
                   {linha(tpPacote, "rpt_aso.orvik", QStringLiteral("amanhã"))}, tiLocal, {}, kInstalado, false, {}, {},
                   {}, 1},
        // A package the updater could not install is fetched whatever the
        // date of the copy left in place; programs are not pending here.
        InicioCase{"pending_package_fetched_though_newer",
                   {linha(tpPacote, "rpt_aso.orvik"), linha(tpPacote, "rpt_b.orvik")},
                   tiCredenciado, QStringLiteral("R1"),
                   com(com(kInstalado, QStringLiteral("Packages/rpt_aso.so"), kDepois), QStringLiteral("Packages/rpt_b.so"), kDepois),
                   false, {arquivo(tpPacote, "UpdateQ5\\Packages\\vR1", "rpt_aso.orvik", "Packages/rpt_aso.so")}, {}, {}, 0,
                   {QStringLiteral("Packages/rpt_aso.so"), QStringLiteral("VemoQ5")}},
        // Pending belongs to the release recorded with it: another release's
        // copy of the package is older than the one in place.
        InicioCase{"pending_package_of_another_release_compared_by_date",
                   {linha(tpPacote, "rpt_aso.orvik")}, tiLocal, {},
                   com(kInstalado, QStringLiteral("Packages/rpt_aso.so"), kDepois), false, {}, {}, {}, 0,
                   {QStringLiteral("Packages/rpt_aso.so")}, kNova},
        InicioCase{"pending_client_package_compared_by_date",
                   {linha(tpPacoteCliente, "rpt_cli.orvik", kData, 0, "77")}, tiLocal, {},
                   com(kInstalado, QStringLiteral("Packages/rpt_cli.so"), kDepois), false, {}, {}, {}, 0,
                   {QStringLiteral("Packages/rpt_cli.so")}},
        // A new updater cannot run without the libraries it was built with.
        InicioCase{"the_updater_comes_with_the_libraries_out_of_date",
                   {linha(tpBiblioteca, "libvemo_core.orvik"), linha(tpBiblioteca, "libvemo_ui.orvik"),
                    linha(tpAtualizador, "UpdateQ5.orvik"), linha(tpPrograma, "VemoQ5.orvik")},
                   tiLocal, {},
                   com(com(com(kInstalado, QStringLiteral("UpdateQ5"), kAntes), QStringLiteral("../lib/libvemo_core.so"), kAntes),
                       QStringLiteral("../lib/libvemo_ui.so"), kT),
                   true,
                   {arquivo(tpAtualizador, "UpdateQ5", "UpdateQ5.orvik", "UpdateQ5"),
                    arquivo(tpBiblioteca, "UpdateQ5\\vR1", "libvemo_core.orvik", "../lib/libvemo_core.so")},
                   {}, {}},
        // A release refused (its list does not match the publisher's, or it
        // is older than the one installed): none of its files is fetched or
        // hands over; servers and the client's own packages still count.
        InicioCase{"refused_release_fetches_only_client_packages",
                   {servidor("10.0.0.5", "2113"), linha(tpAtualizador, "UpdateQ5.orvik"), linha(tpPrograma, "VemoQ5.orvik"),
                    linha(tpPacote, "rpt_aso.orvik"), linha(tpPacoteCliente, "rpt_cli.orvik", kData, 0, "77")},
                   tiCredenciado, QStringLiteral("R0"), Datas{}, false,
                   {arquivo(tpPacoteCliente, "UpdateQ5\\Packages\\77", "rpt_cli.orvik", "Packages/rpt_cli.so")},
                   kUmServidor, QStringLiteral("9"), 1, {}, kRecusada}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The updater ------------------------------------------------------------------------

struct AtualizacaoCase {
    // Used as the test name's last part, under the same rules as in InicioCase.
    const char* name;
    QList<LinhaRelease> feed;
    int tipo;
    // Matters when it equals kContratoEsperaPrograma: the program's entry is then marked to wait,
    // and the package's entry is not.
    QString contrato;
    QString releaseQ5;
    Datas locais;
    // True when a tiCredenciado installation records another release than the feed's, so that
    // dates no longer decide for the release's own files.
    bool forcada;
    QList<ArquivoRelease> instalar;
    // Program to start once the files are in place; empty when none should be started.
    QString programa;
    // Local paths, with the same meaning as in InicioCase: they force a release package, not a
    // client package, and only while the recorded release is the one served.
    QStringList pendentes = {};
    ReleaseConferida release = kAceita;
};

// Empty like Inicio, but a type of its own, because a parameterized suite is tied to one parameter
// type.
class Atualizacao : public ::testing::TestWithParam<AtualizacaoCase> { };

TEST_P(Atualizacao, Decides)
{
    const AtualizacaoCase& c = GetParam();
    const DecisaoAtualizacao d = fDecideAtualizacao(c.feed, c.tipo, c.contrato, c.releaseQ5, datas(c.locais), c.release,
                                                    c.pendentes);
    // Expected false for a refused release even though R0 differs from R1: a list that is not
    // accepted must not force its files in.
    EXPECT_EQ(d.Forcada, c.forcada);
    // With the release forced, VemoQ5 and rpt_aso are listed although both are dated kT, while
    // rpt_cli, also dated kT, is not: client packages still go by date.
    EXPECT_EQ(d.Instalar, c.instalar);
    // A program that is already current is started all the same. The name stays empty when the
    // program's row has Update other than 0, a refused name, a refused release, or an installation
    // kind without a program folder.
    EXPECT_EQ(d.ProgramaIniciar, c.programa);
    // The expected name is calculated with NomeRelease itself, so how the name is cut from the
    // description is not tested here; the folder names in the start-up cases cover that.
    EXPECT_EQ(d.NomeRelease, c.feed.isEmpty() ? QString() : NomeRelease(c.feed.first().Dsc_Release));
}

// The program's remote folder depends on the installation kind: AppVemoQ5 for tiLocal,
// AppClienteFinal for tiCliente, AppCredenciado for tiCredenciado. Kind 7 has none, so its program
// is neither listed nor started, while the library and the package, whose folders do not depend on
// the kind, are. The updater's own row is never listed here: in no_rows_of_kinds_3_to_6 its file
// is missing and the list still stays empty.
INSTANTIATE_TEST_SUITE_P(
    Feed, Atualizacao,
    ::testing::Values(
        AtualizacaoCase{"no_rows_of_kinds_3_to_6",
                        {servidor("10.0.0.5", "2113"), linha(tpAtualizador, "UpdateQ5.orvik")},
                        tiLocal, {}, {}, Datas{}, false, {}, {}},
        AtualizacaoCase{"newer_program_installed_and_started",
                        {linha(tpPrograma, "VemoQ5.orvik"), linha(tpPacote, "rpt_aso.orvik")},
                        tiLocal, {}, {}, com(Datas{{QStringLiteral("VemoQ5"), kAntes}}, QStringLiteral("Packages/rpt_aso.so"), kT),
                        false, {arquivo(tpPrograma, "UpdateQ5\\AppVemoQ5\\vR1", "VemoQ5.orvik", "VemoQ5")},
                        QStringLiteral("VemoQ5")},
        AtualizacaoCase{"current_program_is_still_started",
                        {linha(tpPrograma, "VemoQ5.orvik")}, tiLocal, {}, {}, kInstalado, false, {}, QStringLiteral("VemoQ5")},
        AtualizacaoCase{"update_other_than_0_neither_fetched_nor_started",
                        {linha(tpPrograma, "VemoQ5.orvik", kData, 1)}, tiLocal, {}, {}, Datas{}, false, {}, {}},
        AtualizacaoCase{"program_folder_by_installation_kind",
                        {linha(tpPrograma, "VemoQ5.orvik")}, tiCliente, {}, {}, Datas{}, false,
                        {arquivo(tpPrograma, "UpdateQ5\\AppClienteFinal\\vR1", "VemoQ5.orvik", "VemoQ5")},
                        QStringLiteral("VemoQ5")},
        AtualizacaoCase{"unknown_kind_fetches_no_program_but_libraries_and_packages",
                        {linha(tpPrograma, "VemoQ5.orvik"), linha(tpBiblioteca, "libvemo_ui.orvik"), linha(tpPacote, "rpt_aso.orvik")},
                        7, {}, {}, Datas{}, false,
                        {arquivo(tpBiblioteca, "UpdateQ5\\vR1", "libvemo_ui.orvik", "../lib/libvemo_ui.so"),
                         arquivo(tpPacote, "UpdateQ5\\Packages\\vR1", "rpt_aso.orvik", "Packages/rpt_aso.so")},
                        {}},
        AtualizacaoCase{"partner_with_another_release_takes_every_file_but_client_packages_by_date",
                        {linha(tpPrograma, "VemoQ5.orvik"), linha(tpPacote, "rpt_aso.orvik"),
                         linha(tpPacoteCliente, "rpt_cli.orvik", kData, 0, "77")},
                        tiCredenciado, {}, QStringLiteral("R0"),
                        com(com(kInstalado, QStringLiteral("Packages/rpt_aso.so"), kT), QStringLiteral("Packages/rpt_cli.so"), kT),
                        true,
                        {arquivo(tpPrograma, "UpdateQ5\\AppCredenciado\\vR1", "VemoQ5.orvik", "VemoQ5"),
                         arquivo(tpPacote, "UpdateQ5\\Packages\\vR1", "rpt_aso.orvik", "Packages/rpt_aso.so")},
                        QStringLiteral("VemoQ5")},
        AtualizacaoCase{"the_makers_test_contract_waits_before_programs",
                        {linha(tpPrograma, "VemoQ5.orvik"), linha(tpPacote, "rpt_aso.orvik")}, tiLocal,
                        kContratoEsperaPrograma, {}, Datas{}, false,
                        {arquivo(tpPrograma, "UpdateQ5\\AppVemoQ5\\vR1", "VemoQ5.orvik", "VemoQ5", true),
                         arquivo(tpPacote, "UpdateQ5\\Packages\\vR1", "rpt_aso.orvik", "Packages/rpt_aso.so")},
                        QStringLiteral("VemoQ5")},
        AtualizacaoCase{"refused_program_is_not_started",
                        {linha(tpPrograma, "../VemoQ5.orvik")}, tiLocal, {}, {}, Datas{}, false, {}, {}},
        AtualizacaoCase{"pending_client_package_compared_by_date",
                        {linha(tpPacoteCliente, "rpt_cli.orvik", kData, 0, "77")}, tiLocal, {}, {},
                        com(kInstalado, QStringLiteral("Packages/rpt_cli.so"), kDepois), false, {}, {},
                        {QStringLiteral("Packages/rpt_cli.so")}},
        AtualizacaoCase{"pending_package_fetched_though_newer_while_its_release_is_served",
                        {linha(tpPacote, "rpt_aso.orvik")}, tiCredenciado, {}, QStringLiteral("R1"),
                        com(kInstalado, QStringLiteral("Packages/rpt_aso.so"), kDepois), false,
                        {arquivo(tpPacote, "UpdateQ5\\Packages\\vR1", "rpt_aso.orvik", "Packages/rpt_aso.so")}, {},
                        {QStringLiteral("Packages/rpt_aso.so")}},
        AtualizacaoCase{"pending_package_of_another_release_compared_by_date",
                        {linha(tpPacote, "rpt_aso.orvik")}, tiCredenciado, {}, QStringLiteral("R1"),
                        com(kInstalado, QStringLiteral("Packages/rpt_aso.so"), kDepois), false, {}, {},
                        {QStringLiteral("Packages/rpt_aso.so")}, kNova},
        // The release name the connection file keeps is compared trimmed.
        AtualizacaoCase{"partner_with_the_same_release_padded_is_not_forced",
                        {linha(tpPrograma, "VemoQ5.orvik")}, tiCredenciado, {}, QStringLiteral(" R1 "), kInstalado, false,
                        {}, QStringLiteral("VemoQ5")},
        AtualizacaoCase{"refused_release_lists_only_client_packages_and_no_program",
                        {linha(tpPrograma, "VemoQ5.orvik"), linha(tpPacote, "rpt_aso.orvik"),
                         linha(tpPacoteCliente, "rpt_cli.orvik", kData, 0, "77")},
                        tiCredenciado, {}, QStringLiteral("R0"), Datas{}, false,
                        {arquivo(tpPacoteCliente, "UpdateQ5\\Packages\\77", "rpt_cli.orvik", "Packages/rpt_cli.so")}, {},
                        {}, kRecusada}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Connecting to the first server that answers -----------------------------------------

struct ConexaoCase {
    const char* name;
    QList<ServidorApp> servidores;
    QList<bool> aceita; // by server
    // Index into servidores of the server that answered, or -1 when none did.
    int esperado;
    // How many servers were asked; it shows that the search ends at the first answer.
    int tentativas;
};

class Conexao : public ::testing::TestWithParam<ConexaoCase> { };

TEST_P(Conexao, TriesInOrder)
{
    const ConexaoCase& c = GetParam();
    QList<QString> tentados;
    // The callback plays the connection attempt, and its result decides whether the search goes on
    // to the next server.
    const int i = fConectaPrimeiro(c.servidores, [&](const ServidorApp& s) {
        // Recorded before answering, so the list's size minus one is the current attempt: the
        // first call makes the size 1 and reads aceita[0]. A case therefore needs one answer for
        // each server.
        tentados << s.Host;
        return c.aceita[int(tentados.size()) - 1];
    });
    EXPECT_EQ(i, c.esperado);
    // In first_answers the second server would accept too, yet one attempt is expected; with
    // {false, true} it takes two and the index is 1.
    EXPECT_EQ(tentados.size(), c.tentativas);
}

// Hosts are never contacted, so short names are enough.
const QList<ServidorApp> kDois{{QStringLiteral("a"), QStringLiteral("1")}, {QStringLiteral("b"), QStringLiteral("2")}};

// no_server checks the empty list: -1 without a single call, so the empty aceita is never indexed.
INSTANTIATE_TEST_SUITE_P(
    Servidores, Conexao,
    ::testing::Values(ConexaoCase{"first_answers", kDois, {true, true}, 0, 1},
                      ConexaoCase{"second_server_answering_first", kDois, {false, true}, 1, 2},
                      ConexaoCase{"none_answers", kDois, {false, false}, -1, 2},
                      ConexaoCase{"no_server", {}, {}, -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Installation kind and file names -------------------------------------------------------

TEST(TipoInstalacao, ByTitle)
{
    // The kind is read from the window title, registered sign included: the same title without it,
    // below, gives 4 and not 1.
    EXPECT_EQ(fTipoInstalacao(QStringLiteral("Vemo® q5")), 1);
    EXPECT_EQ(fTipoInstalacao(QStringLiteral("Cliente Final - Vemo® q5")), 2);
    EXPECT_EQ(fTipoInstalacao(QStringLiteral("Credenciado - Vemo® q5")), 3);
    EXPECT_EQ(fTipoInstalacao(QStringLiteral("Vemo q5")), 4);
    EXPECT_EQ(fPalavraApp(1), QStringLiteral("Local"));
    EXPECT_EQ(fPalavraApp(2), QStringLiteral("Cliente"));
    EXPECT_EQ(fPalavraApp(3), QStringLiteral("Credenciado"));
    // Kind 4 has no word, so callers get an empty string and must be ready for it.
    EXPECT_EQ(fPalavraApp(4), QString());
}

TEST(ArquivosRelease, KindsMapToTheInstallationsFiles)
{
    // Updater and program keep their bare name, libraries go to ../lib and packages to Packages,
    // both with .so. The two package kinds share one folder, so a client package named like a
    // release package has the same local path.
    EXPECT_EQ(CaminhoLocal(tpAtualizador, QStringLiteral("UpdateQ5")), QStringLiteral("UpdateQ5"));
    EXPECT_EQ(CaminhoLocal(tpPrograma, QStringLiteral("VemoQ5")), QStringLiteral("VemoQ5"));
    EXPECT_EQ(CaminhoLocal(tpBiblioteca, QStringLiteral("libvemo_ui")), QStringLiteral("../lib/libvemo_ui.so"));
    EXPECT_EQ(CaminhoLocal(tpPacote, QStringLiteral("rpt_aso")), QStringLiteral("Packages/rpt_aso.so"));
    EXPECT_EQ(CaminhoLocal(tpPacoteCliente, QStringLiteral("rpt_aso")), QStringLiteral("Packages/rpt_aso.so"));
    // Packages are loaded under the same name the release installs them.
    EXPECT_EQ(PackageFileName(QStringLiteral("rpt_aso.bpl")), NomeArquivo(tpPacote, QStringLiteral("rpt_aso")));
    // Only the last extension is cut, so a dot inside the name survives; a name without a dot
    // comes back whole.
    EXPECT_EQ(NomeBase(QStringLiteral("rpt.aso.orvik")), QStringLiteral("rpt.aso"));
    EXPECT_EQ(NomeBase(QStringLiteral("semponto")), QStringLiteral("semponto"));
}

} // namespace
