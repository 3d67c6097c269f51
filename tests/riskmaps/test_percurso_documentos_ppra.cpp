// The PPRA's two documents from the main window as a user prints them: a
// site's map in elaboration with its dates, responsibles, CNAE and CIPA
// group, three environments (the first with its four photos in the file
// store), a position in each and risks of three groups with their sources
// and PPE. On the PPRA tab "Documento Base" and "Tabela I (Avaliação)" open
// their previews; each preview is printed to a PDF whose text is read back.
// With the LTCAT and the PCMSO under way, their base documents and the action
// plans of the PPRA and of the PCMSO print from their tabs the same way.
// An addendum of the map prints its base documents and its table I from the
// addenda window the map's "Adendos" tab opens.
// With VEMO_CAPTURAS the windows, the previews' pages and the PDFs are kept.

#include "MapaRiscosTestSupport.h"
#include "../packages/PackageConnectionSupport.h"

#include "core/UPacotes.h"
#include "riskmaps/UCadCli_MRAdendos.h"
#include "riskmaps/UCadCli_MRImport.h"
#include "riskmaps/UCadCli_MRPPRA.h"
#include "packages/support/VOSystem.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportPreview.h"
#include "support/PdfTexts.h"
#include "support/SumarioPdf.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QTemporaryDir>

#include <functional>
#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

// Created once per process by SetUp and not removed by TearDown. Its login, paula71 with kSenha,
// is the one inicia enters with.
constexpr int kChefe = 963411;
// Every row the fixture hangs on the map carries this key, and limpaMapa finds what it must delete
// by it. A helper that fills a further table of the map with plain inserts should have that table
// added to the list there, or the rows stay behind for the next test.
constexpr int kMapa = 963189;
const QString kSenha = QStringLiteral("Ppr4!s");
// Passed to captura and used as the subfolder of VEMO_CAPTURAS that receives the PDFs. Without
// that variable the PDFs go straight into the temporary folder, with no such subfolder.
const char* const kPasta = "71";

// The map's control measures: the catalogue's row, its level, where it is
// listed (ST safety, SO health), its priority and situation in each.
const struct {
    // Used twice as ID_MedControle: for the catalogue's row and for the map's row that points to
    // it.
    int medida;
    const char* descricao;
    int aplicacao; // 0 both programmes, 1 safety, 2 health
    // In st and so, 0 lists the measure in that programme's plan and 1 keeps it out: the oven's
    // enclosure has st 0 and so 1, so the PPRA's plan must show it and the PCMSO's must not. Level
    // 1 goes with environment 0, level 2 with an environment's ID, here the foundry's 963121.
    int nivel, ambiente, st, so, prioridadeST, situacaoST, prioridadeSO, situacaoSO;
} kMedidas[] = {
    {9861, "Treinamento de ordem de serviço", 0, 1, 0, 0, 0, 3, 1, 18, 0},
    {9862, "Enclausuramento do forno", 1, 2, 963121, 0, 1, 17, 0, 0, 0},
    {9863, "Audiometria semestral", 2, 2, 963121, 1, 0, 0, 0, 20, 2},
};

// The map's environments, each with its position and its risk.
const struct {
    // The order of the rows matters. Index 0, the foundry, is the row that gets the photos, the
    // noise readings, the workers and the LTCAT's findings, index 1 is the one the addendum
    // includes, and index 2 is the one it leaves out.
    int ambiente;
    const char* nomeAmbiente;
    const char* codAmb;
    int cargo;
    const char* nomeCargo;
    const char* codCargo;
    int agente;
    // Group 1 is also what mapaDoLocal tests to decide which risk gets measured values, so a
    // second physical row would receive the same 92.5 dB(A) reading.
    int risco; // the group: 1 physical, 2 chemical, 4 ergonomic
    const char* nomeAgente;
    const char* codFatRis;
    const char* fonte;
    const char* epi;
} kLinhas[] = {
    {963121, "Fundição", "A01", 963131, "Forneiro", "C01", 30701, 1, "Ruído contínuo ou intermitente", "0201001",
     "Forno de indução", "Protetor auricular tipo concha"},
    {963122, "Usinagem", "A02", 963132, "Torneiro Mecânico", "C02", 30702, 2, "Névoas de óleo mineral", "0101900",
     "Torno convencional", "Luva nitrílica"},
    {963123, "Expedição", "A03", 963133, "Auxiliar de Expedição", "C03", 30703, 4,
     "Levantamento e transporte manual de cargas", "", "Carregamento de caminhões", "Calçado de segurança"},
};

// A JPEG with a caption, as a photo taken on the site would be.
QByteArray foto(const QString& texto)
{
    // A QImage starts with undefined pixels, so it is filled before the text is drawn over it.
    // Nothing touches the disk here: the encoded bytes are returned and mapaDoLocal writes them to
    // the file store.
    QImage i(320, 240, QImage::Format_RGB32);
    i.fill(QColor(200, 190, 170));
    QPainter p(&i);
    p.setPen(Qt::black);
    p.drawText(i.rect(), Qt::AlignCenter, texto);
    // The painter is ended before the image is encoded, so the drawing is complete and no painter
    // is still active on the image when save reads it.
    p.end();
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "JPG");
    return bytes;
}

// What a slot's button showed.
struct Impressao {
    // Kept as a list and appended to for each preview that opens. Comparing it with a list of one
    // title therefore checks both the title and that exactly one preview appeared.
    QStringList titulos; // the previews' window titles
    // Stays 0 when no preview opens. If several opened, the last one's count would remain, which
    // is why the titles are checked as well.
    int paginasPrevia = 0;
    // Counted from zero, so page 4 of the document is pdf[3]. It is empty when nothing was
    // printed, so the tests assert its size or that it is not empty before they index it.
    QStringList pdf; // the printed PDF's pages
};

// Each test fills the server's tables first, then starts the program with inicia, opens the map
// and clicks a button through imprime, imprimeAdendo or previa. These meet at previa, which
// handles the preview, lets it print through the PDF printer installed by SetUp and returns what
// the PDF says. The assertions on the documents come after the map's window has been left.
class PercursoDocumentosPPRA : public MapaRiscosServidor {
protected:
    // Taken from the server and not from this machine's clock, so the dates written to the map and
    // the dates expected in the PDFs share one origin even if the two clocks disagree around
    // midnight.
    QDate hoje;
    // Holds the connection file and, when VEMO_CAPTURAS is not set, the PDFs. It is removed
    // together with the fixture object, so the PDFs must be read while the test is still running.
    QTemporaryDir pasta;
    // The value packs::gsAppPath had before SetUp changed it. The variable is global, so TearDown
    // puts it back for the tests that follow.
    QString appPath;
    // previa sets it before it runs the action, and the printer source reads it only when a print
    // starts. That is how one printer source serves all the documents of a test, each with its own
    // file.
    QString impresso; // the file the PDF printer writes

    // The base class goes first because the supervisor, the server's date and the later inserts
    // need what it prepares. The application path and the printer source set here are global
    // state, and TearDown undoes both.
    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // googletest builds a new fixture for each test, so the flag is static. std::exchange
        // returns the old value: the first test sees false and creates the supervisor, the later
        // ones see true and skip it.
        static bool criado = false;
        if (!std::exchange(criado, true))
            fCriaSupervisor(kChefe, QStringLiteral("Paula Programas"), QStringLiteral("paula71"), kSenha);
        hoje = valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        // The packages of this build, on the suite's server.
        appPath = packs::gsAppPath;
        // QTemporaryDir::path() has no slash at its end, so one is added before the path is used
        // as the program's folder.
        packs::gsAppPath = pasta.path() + u'/';
        const auto& server = vemo::testing::TestServer::shared();
        // Host and port are taken from the running test server, so the report packages query the
        // same database the helpers fill. The path must already point to the temporary folder,
        // since that is where the file is written.
        packagetest::writeConnectionFile(packs::gsAppPath,
                                         {{QStringLiteral("HostPack"), server.host()},
                                          {QStringLiteral("PortPack"), QString::number(server.port())}});
        // The printer: a PDF file.
        SetPrinterSource(PrinterSource{[] { return QStringList{QStringLiteral("PDF")}; },
                                       [] { return QStringLiteral("PDF"); },
                                       [this](QPrinter& printer, const QString&) {
                                           // The lambda captures the fixture and reads impresso at
                                           // the moment of printing. Copying the name here instead
                                           // would give an empty string, since no document has
                                           // been chosen yet when SetUp runs.
                                           printer.setOutputFormat(QPrinter::PdfFormat);
                                           printer.setOutputFileName(impresso);
                                       }});
    }

    // The map's rows go before the base class tears down its own, because the workers and the
    // other rows removed by limpaMapa still refer to the client.
    void TearDown() override
    {
        // The installed printer source holds a pointer to this fixture, so it must be taken out
        // before the object is destroyed.
        SetPrinterSource({}, {});
        packs::gsAppPath = appPath;
        limpaMapa();
        MapaRiscosServidor::TearDown();
    }

    // Runs at both ends of a test: from mapaDoLocal, to clear what an interrupted run may have
    // left, and from TearDown. The rows of shared catalogues such as Agentes, EPI or Med_Controle
    // are left alone, which is why their inserts carry ON CONFLICT DO NOTHING.
    static void limpaMapa()
    {
        // programasDoMapa and adendoDoMapa insert the doctor's row without an ON CONFLICT clause,
        // so it has to be gone before the next test calls either of them.
        sql(QStringLiteral("DELETE FROM Pess_Fisica WHERE ID_Pessoa = %1").arg(kMedico));
        // The order runs from the details to what they describe: exams, measures, PPE and sources
        // first, then the risks, then the positions, and the environments last. A new table
        // belongs ahead of the one its rows refer to.
        for (const char* t : {"Cli_MRAdendos", "Cli_RespPCMSO", "Cli_MRPontosAvaliacao", "Cli_MRIluminamento", "Cli_MRExames", "Func_Lotacoes",
                              "Cli_MRMedControle", "Cli_MREPI", "Cli_MRFonGeradoras", "Cli_MRRiscosAd", "Cli_MRRiscos",
                              "Cli_MRCargosAd", "Cli_MRCargos", "Cli_MRLotacoesAd", "Cli_MRLotacoes"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_MapRisco = %2").arg(QLatin1String(t)).arg(kMapa));
        // The NR-32 list's workers hold on to the client.
        for (const char* t : {"Func_Admissoes", "Cli_Funcionarios"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Funcionario BETWEEN 963601 AND 963603").arg(QLatin1String(t)));
    }

    // The site's map in elaboration, its content as the elaboration left it.
    void mapaDoLocal()
    {
        // Lays the ground for every test here. The other helpers mostly UPDATE rows inserted
        // below, and an UPDATE that finds no row changes nothing without an error, so this one has
        // to run first.
        limpaMapa();
        mapa(kMapa, kLocal, 1, 0);
        // The period starts 30 days ago and ends 334 days ahead: 364 days apart, or 365 counting
        // both ends, so today always falls inside it. The CNAE and the CIPA group are looked up by
        // code, because their IDs belong to the catalogue; a code that is not there would leave
        // the column NULL. Each arg call fills the lowest marker still open, so the chain must
        // follow the numbering.
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET ID_CNAE = (SELECT ID_CNAE FROM CNAE WHERE Cod_CNAE = '2451200'),"
                           " ID_CIPAGrupo = (SELECT ID_CIPAGrupo FROM CIPA_Grupos WHERE Cod_CIPAGrupo = 'G04'),"
                           " Dta_LevPPRA = '%2', Dta_IniPPRA = '%3', Dta_FinPPRA = '%4', ID_PrestPPRA = 1,"
                           " ID_RespAmbPPP = %5, Qtde_FuncLev = 148, Tipo_QtdeFunc = 0 WHERE ID_MapRisco = %1")
                .arg(kMapa)
                .arg(hoje.addDays(-40).toString(Qt::ISODate), hoje.addDays(-30).toString(Qt::ISODate),
                     hoje.addDays(334).toString(Qt::ISODate))
                .arg(kEngenheiro));
        // The LTCAT test reads this registration back as "CREA: 5061234567 / MG".
        sql(QStringLiteral("UPDATE Prof_Cfg SET ideOCSeg = 1, Nro_CREASeg = '5061234567', UF_CREASeg = 'MG'"
                           " WHERE ID_Profissional = %1")
                .arg(kEngenheiro));
        sql(QStringLiteral("UPDATE Prof_Cfg SET Nro_SSST = '0012345', UF_SSST = 'MG' WHERE ID_Profissional = %1")
                .arg(kTecnico));
        // Both the engineer and the technician are entered as responsible for the elaboration, so
        // the map has more than one name to list.
        sql(QStringLiteral("INSERT INTO Cli_RespPPRA (ID_MapRisco, ID_Profissional, Elaboracao) VALUES (%1, %2, 0),"
                           " (%1, %3, 0)")
                .arg(kMapa)
                .arg(kEngenheiro)
                .arg(kTecnico));

        // The catalogues' rows of the three risks.
        sql(QStringLiteral("INSERT INTO Uni_Medida (ID_UniMedida, Descricao) VALUES (9801, 'dB(A)')"
                           " ON CONFLICT DO NOTHING"));
        // Runs from 1 to 3 and the other values of each row are derived from it: source 9800 + n,
        // PPE 98000 + n, position n, area 100 * n and head count 10 * n. The machining shop, with
        // n = 2, gets source 9802, PPE 98002, an area of 200 and 20 workers.
        int n = 0;
        for (const auto& l : kLinhas) {
            ++n;
            // A row already in the catalogue is kept as it is. After a change to a text in
            // kLinhas, a database that still holds the old row goes on printing the old text. The
            // two texts go into one arg call, so a percent sign in the first would not be taken
            // for a marker.
            sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, codFatRis) VALUES (%1, %2, '%3', '%4')"
                               " ON CONFLICT DO NOTHING")
                    .arg(l.agente)
                    .arg(l.risco)
                    .arg(QString::fromUtf8(l.nomeAgente), QString::fromLatin1(l.codFatRis)));
            sql(QStringLiteral("INSERT INTO Fon_Geradoras (ID_FonGeradora, Descricao) VALUES (%1, '%2')"
                               " ON CONFLICT DO NOTHING")
                    .arg(9800 + n)
                    .arg(QString::fromUtf8(l.fonte)));
            // The marker %1 appears twice and a single arg call fills both places, so the PPE's
            // certificate number equals its ID: 98001 for the first row.
            sql(QStringLiteral("INSERT INTO EPI (ID_EPI, Nro_CA, Descricao_Abrev) VALUES (%1, '%1', '%2')"
                               " ON CONFLICT DO NOTHING")
                    .arg(98000 + n)
                    .arg(QString::fromUtf8(l.epi)));

            // The environment, its position and the risk on the map.
            sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                               " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, '%3', '%4', %5, 0)")
                    .arg(l.ambiente)
                    .arg(kCliente)
                    .arg(QString::fromUtf8(l.nomeAmbiente), QString::fromLatin1(l.codAmb))
                    .arg(kLocal));
            sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                               " (%1, %2, '%3', '%4', 0)")
                    .arg(l.cargo)
                    .arg(kCliente)
                    .arg(QString::fromUtf8(l.nomeCargo), QString::fromLatin1(l.codCargo)));
            // Posicao follows the order of kLinhas, the same order in which the customised PPRA is
            // expected to number the environments: 4.1 Fundição, 4.2 Usinagem, 4.3 Expedição.
            sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Posicao, Status) VALUES (%1, %2, %3, 0)")
                    .arg(kMapa)
                    .arg(l.ambiente)
                    .arg(n));
            // Only the first environment has image files in the store, written after this loop. In
            // the Foto columns 0 marks a photo that exists and 1 one that does not, so the flag
            // and the files must change together.
            const bool fotos = n == 1;
            // One arg call puts the same flag in the four Foto columns. The last marker stands for
            // four values at once, so both branches must supply exactly four, either captions or
            // NULLs.
            sql(QStringLiteral("INSERT INTO Cli_MRLotacoesAd (ID_MapRisco, ID_Lotacao, Area, PeDireito, Compl_Ambiente,"
                               " Foto_01, Foto_02, Foto_03, Foto_04, Foto_Legenda01, Foto_Legenda02, Foto_Legenda03,"
                               " Foto_Legenda04) VALUES (%1, %2, %3, 6, 'Galpão de alvenaria com cobertura metálica.',"
                               " %4, %4, %4, %4, %5)")
                    .arg(kMapa)
                    .arg(l.ambiente)
                    .arg(100 * n)
                    .arg(fotos ? 0 : 1)
                    .arg(fotos ? QStringLiteral("'Forno', 'Vazamento', 'Exaustão', 'Moldagem'")
                               : QStringLiteral("NULL, NULL, NULL, NULL")));
            sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Qtde_FuncLev, Tipo_Jornada,"
                               " Jornada_Diaria, Tipo_AtivLev, Posicao, Status) VALUES (%1, %2, %3, %4, 0, 800, 0, 1, 0)")
                    .arg(kMapa)
                    .arg(l.ambiente)
                    .arg(l.cargo)
                    .arg(10 * n));
            sql(QStringLiteral("INSERT INTO Cli_MRCargosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, Ativ_Lev) VALUES"
                               " (%1, %2, %3, 'Executa as tarefas do posto de %4.')")
                    .arg(kMapa)
                    .arg(l.ambiente)
                    .arg(l.cargo)
                    .arg(QString::fromUtf8(l.nomeCargo)));
            // Only the noise gets a reading. The marker %6 stands for the level, the unit, the
            // limit and the exposure together: 92.5 in unit 9801, dB(A), against a limit of 85
            // during 800. The other branch must therefore also give four values, here all NULL.
            const bool ruido = l.risco == 1;
            sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                               " ID_Risco, Nivel_Obtido1, ID_UniMedida, Limite_Tolerancia, Exposicao_Diaria,"
                               " Exp_Frequencia, Exp_Intensidade, Grau_Risco, PPRA) VALUES (%1, %2, %3, %4, 1, %5, %6,"
                               " 2, 2, 2, 0)")
                    .arg(kMapa)
                    .arg(l.ambiente)
                    .arg(l.cargo)
                    .arg(l.agente)
                    .arg(l.risco)
                    .arg(ruido ? QStringLiteral("92.5, 9801, 85, 800") : QStringLiteral("NULL, NULL, NULL, NULL")));
            // The five columns that identify a risk on the map, ready to be pasted into the
            // inserts below. The foundry gives "963189, 963121, 963131, 30701, 1", where the final
            // 1 is ID_Levantamento and must equal the one in the Cli_MRRiscos insert above.
            const QString chave = QStringLiteral("%1, %2, %3, %4, 1").arg(kMapa).arg(l.ambiente).arg(l.cargo).arg(l.agente);
            // Only the key is stored. The row still has to exist, because anexosDoMapa later
            // writes the conclusion into it with an UPDATE.
            sql(QStringLiteral("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento)"
                               " VALUES (%1)")
                    .arg(chave));
            sql(QStringLiteral("INSERT INTO Cli_MRFonGeradoras (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente,"
                               " ID_Levantamento, ID_FonGeradora) VALUES (%1, %2)")
                    .arg(chave)
                    .arg(9800 + n));
            sql(QStringLiteral("INSERT INTO Cli_MREPI (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                               " ID_EPI, Eficaz) VALUES (%1, %2, 0)")
                    .arg(chave)
                    .arg(98000 + n));
        }

        // The first environment's four photos in the file store.
        const QString fotos = vemo::testing::TestServer::shared().dataDir()
                              + QStringLiteral("/files/Documentos/ID_CLI%1/PPRA/ID_MR%2").arg(kCliente).arg(kMapa);
        // The folder's name is built from the client's and the map's IDs under the server's data
        // folder. mkpath also succeeds when the folder is already there, as it is from the second
        // test on.
        ASSERT_TRUE(QDir().mkpath(fotos));
        for (int i = 1; i <= 4; ++i) {
            // The names combine the environment and the photo's number, from LT963121_01.jpg to
            // LT963121_04.jpg. WriteOnly truncates, so a file left by an earlier test is replaced
            // and not added to.
            QFile f(fotos + QStringLiteral("/LT%1_0%2.jpg").arg(kLinhas[0].ambiente).arg(i));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(foto(QStringLiteral("Foto %1 da fundição").arg(i)));
        }
    }

    // The map's PCMSO in elaboration and what the annexes print: evaluation
    // points and an illumination reading of the first risk, the exams of the
    // first two positions and three workers of the first.
    void anexosDoMapa()
    {
        // Needs the map and its risks from mapaDoLocal, since this and the next statement only
        // update them. The PCMSO has to be under way because two of the annexes are printed from
        // its tab.
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_PCMSO = 1, ID_PrestPCMSO = 1, ID_MedCoord = %2"
                           " WHERE ID_MapRisco = %1")
                .arg(kMapa)
                .arg(kMedico));
        sql(QStringLiteral("UPDATE Cli_MRRiscos SET PCMSO = 0 WHERE ID_MapRisco = %1").arg(kMapa));
        // All that follows hangs on the foundry except the second exam, which goes to the
        // machining shop. The annexes can thus show one position with everything and one with
        // little.
        const auto& l0 = kLinhas[0];
        const QString risco = QStringLiteral("%1, %2, %3, %4, 1").arg(kMapa).arg(l0.ambiente).arg(l0.cargo).arg(l0.agente);
        // The numbers reappear in table III: 92.5 as "92,5 dB(A)", 830 as "08:30", since times are
        // stored as hours and minutes in one number, and 150 as "150 %". The corrected level is
        // the reading less the attenuation, 92.5 - 10 = 82.5. Consideracao 2 stands for above the
        // limit and 0 for below it.
        sql(QStringLiteral("INSERT INTO Cli_MRPontosAvaliacao (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " Descricao, Nivel_Obtido, Atenuacao, Corrigido, Exposicao_Diaria, Limite_Tolerancia, Dose,"
                           " Consideracao) VALUES (%1, 'Posto do forneiro', 92.5, 10, 82.5, 830, 800, 150, 2),"
                           " (%1, 'Vazamento da panela', 84, 0, 84, 200, 800, NULL, 0)")
                .arg(risco));
        // This conclusion belongs to the noise risk, yet it is expected on table IV, beside the
        // illumination reading stored under the same key.
        sql(QStringLiteral("UPDATE Cli_MRRiscosAd SET Conc_PPRA = 'Reforçar a iluminação do painel.' WHERE ID_MapRisco = %1"
                           " AND ID_Agente = %2")
                .arg(kMapa)
                .arg(l0.agente));
        // A reading of 250 against a minimum of 300 is too low. Consideracao is again 2, but here
        // the report words it "Abaixo do Mínimo Exigido", while for an evaluation point the same 2
        // reads as above the limit.
        sql(QStringLiteral("INSERT INTO Cli_MRIluminamento (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                           " Descricao, Nivel_Obtido, Exposicao_Diaria, Min_Exigido, Consideracao) VALUES"
                           " (%1, 'Painel do forno', 250, 800, 300, 2)")
                .arg(risco));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Sexo) VALUES (963901, 'Audiometria tonal', 2),"
                           " (963902, 'Espirometria', 2) ON CONFLICT DO NOTHING"));
        // The first exam varies with age: 12 months below 18, 24 from 18 to 45, 12 above 45, and
        // the first repeat 6 months after admission. It is printed as "6 meses após ADM e Menos de
        // 18 anos anual, de 18 à 45 bienal, maiores de 45 anual". The second has type 0 and no
        // intervals, and comes out as "Único".
        sql(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Tipo_Convocacao,"
                           " LimInfIdade3, LimSupIdade3, RepLimInfIdade3, RepLimInterIdade3, RepLimSupIdade3, RepAposAdmissao,"
                           " Admissional, Periodico, Demissional, Exigencia, PCMSO) VALUES"
                           " (%1, %2, %3, 963901, 3, 18, 45, 12, 24, 12, 6, 0, 0, 0, 0, 0),"
                           " (%1, %4, %5, 963902, 0, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL, NULL, 0, 0)")
                .arg(kMapa)
                .arg(l0.ambiente)
                .arg(l0.cargo)
                .arg(kLinhas[1].ambiente)
                .arg(kLinhas[1].cargo));
        const char* const nomes[] = {"Caio Forneiro", "Lia Forneira", "Rui Forneiro"};
        for (int i = 0; i < 3; ++i) {
            // IDs 963601 to 963603, exactly the range limpaMapa deletes; a fourth worker would
            // need that range widened. The same number serves as person, worker, admission and
            // occupation.
            const int id = 963601 + i;
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Funcionario, Status) VALUES"
                               " (%1, '%2', 0, 1, 0) ON CONFLICT DO NOTHING")
                    .arg(id)
                    .arg(QString::fromUtf8(nomes[i])));
            sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Cliente, Status,"
                               " Vinculo) VALUES (%1, %2, '%3', 1, 0, 0) ON CONFLICT DO NOTHING")
                    .arg(kCliente)
                    .arg(id)
                    .arg(QString::fromUtf8(nomes[i])));
            sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao) VALUES"
                               " (%1, %2, %1, '2020-01-01') ON CONFLICT DO NOTHING")
                    .arg(id)
                    .arg(kCliente));
            // All three workers are placed in the foundry's position and none in the others. The
            // NR-32 list depends on it: the test expects "Forneiro" with the three names and no
            // "Torneiro Mecânico".
            sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                               " ID_MapRisco, Dta_Inicio, Status) VALUES (%1, %1, %2, %3, %4, %5, '2020-01-01', 0)")
                    .arg(id)
                    .arg(kLocal)
                    .arg(l0.ambiente)
                    .arg(l0.cargo)
                    .arg(kMapa));
        }
    }

    // Addendum 1 of the map, both parts finished: it keeps the foundry and
    // includes the machining shop (the dispatch stays out); the foundry's
    // noise measured with technique 12 in dB(A). Its PCMSO's doctor.
    void adendoDoMapa()
    {
        // The three dates differ on purpose so that the test can tell which one a page prints: the
        // survey 10 days ago, the PPRA's elaboration 5 days ago and the PCMSO's 3 days ago. Of the
        // head counts, 20 is expected as "Total Próprio: 20" and 4 as "Terceirizados: 4".
        sql(QStringLiteral("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Descricao, Status, Status_PPRA, Status_PCMSO,"
                           " Dta_LevPPRA, Dta_ElabPPRA, Dta_ElabPCMSO, ID_ProfPPRA, Qtde_FuncLev, Qtde_FuncLevM,"
                           " Qtde_FuncLevF, Qtde_FuncLevT) VALUES (%1, 1, 'Ampliação da usinagem', 1, 2, 2, '%2', '%3',"
                           " '%4', %5, 20, 0, 0, 4)")
                .arg(kMapa)
                .arg(hoje.addDays(-10).toString(Qt::ISODate), hoje.addDays(-5).toString(Qt::ISODate),
                     hoje.addDays(-3).toString(Qt::ISODate))
                .arg(kEngenheiro));
        sql(QStringLiteral("INSERT INTO Cli_MRAdendosAd (ID_MapRisco, ID_Adendo, Obs_PPRA, Obs_PCMSO) VALUES (%1, 1,"
                           " 'Dois tornos novos na usinagem.', 'Audiometria semestral aos torneiros.')")
                .arg(kMapa));
        // Marks the environments the addendum takes up, with their positions. The dispatch, index
        // 2, keeps no mark, and the test checks that "Expedição (A03)" does not appear in the
        // addendum's table I.
        for (const char* t : {"Cli_MRLotacoes", "Cli_MRCargos"})
            sql(QStringLiteral("UPDATE %1 SET ID_AdendoSeq = 1 WHERE ID_MapRisco = %2 AND ID_Lotacao IN (%3, %4)")
                    .arg(QLatin1String(t))
                    .arg(kMapa)
                    .arg(kLinhas[0].ambiente)
                    .arg(kLinhas[1].ambiente));
        for (const char* t : {"Cli_MRLotacoes", "Cli_MRCargos"})
            sql(QStringLiteral("UPDATE %1 SET ID_Levantamento = 1, ID_Adendo = 1 WHERE ID_MapRisco = %2 AND ID_Lotacao = %3")
                    .arg(QLatin1String(t))
                    .arg(kMapa)
                    .arg(kLinhas[1].ambiente));
        sql(QStringLiteral("UPDATE Cli_MRRiscos SET ID_Adendo = 1, ID_AdendoSeq = 1 WHERE ID_MapRisco = %1"
                           " AND ID_Lotacao IN (%2, %3)")
                .arg(kMapa)
                .arg(kLinhas[0].ambiente)
                .arg(kLinhas[1].ambiente));
        sql(QStringLiteral("UPDATE Cli_MRRiscos SET ID_TecUtilizada = 12 WHERE ID_MapRisco = %1 AND ID_Lotacao = %2")
                .arg(kMapa)
                .arg(kLinhas[0].ambiente));
        // As with the PPRA, the period spans 364 days and contains today, from 20 days ago to 344
        // days ahead.
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET ID_PrestPCMSO = 1, Dta_IniPCMSO = '%2', Dta_FinPCMSO = '%3',"
                           " ID_MedCoord = %4 WHERE ID_MapRisco = %1")
                .arg(kMapa)
                .arg(hoje.addDays(-20).toString(Qt::ISODate), hoje.addDays(344).toString(Qt::ISODate))
                .arg(kMedico));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Ass_MedCoord, Ass_ProfTec) VALUES (%1, 1, 1)"
                           " ON CONFLICT DO NOTHING")
                .arg(kCliente));
        // programasDoMapa inserts this same person and the same Cli_RespPCMSO row, neither with ON
        // CONFLICT, so a test calls one of the two helpers and not both. The doctor's sex is what
        // the documents need to choose the "Dra.:" the tests look for.
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Sexo) VALUES (%1, 1)").arg(kMedico));
        sql(QStringLiteral("UPDATE Prof_Cfg SET Nro_CRM = '654321', UF_CRM = 'MG' WHERE ID_Profissional = %1").arg(kMedico));
        sql(QStringLiteral("INSERT INTO Cli_RespPCMSO (ID_MapRisco, ID_Profissional, Elaboracao, Coordenacao) VALUES"
                           " (%1, %2, 0, 0)")
                .arg(kMapa)
                .arg(kMedico));
    }

    // A document's button of the addenda window clicked: its preview and PDF.
    Impressao imprimeAdendo(TFrmCadCli_MRAdendos& a, const char* sSlot, const char* sCaptura)
    {
        Impressao r;
        QPushButton* botao = nullptr;
        // The slot is found by its internal name and not by the button's caption. Going through
        // QLatin1String compares the characters; comparing the two pointers would depend on where
        // the literals are stored.
        for (const TFrmCadCli_MRAdendos::ControlesDocAdendo& c : a.Documentos)
            if (QLatin1String(c.Doc.sSlot) == QLatin1String(sSlot))
                botao = c.Botao;
        // A missing or disabled button is reported with the slot's name and the test carries on
        // with an empty result. Clicking a disabled button has no effect in Qt, so no preview
        // would open in that case.
        EXPECT_TRUE(botao && botao->isEnabled()) << sSlot;
        if (botao)
            previa(r, sCaptura, [botao] { botao->click(); });
        return r;
    }

    // The map's other programmes: the LTCAT in elaboration, the PCMSO
    // finished, their responsibles, the LTCAT's findings and the action
    // plans' measures.
    void programasDoMapa()
    {
        // Needs the rows of mapaDoLocal. The LTCAT is left in elaboration with status 1 while the
        // PCMSO is finished with status 2, so the documents are printed from both states.
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status_LTCAT = 1, Status_PCMSO = 2, ID_PrestLTCAT = 1,"
                           " ID_PrestPCMSO = 1, Dta_LevLTCAT = '%2', ID_ProfLTCAT = %3, ID_AcompLTCAT = %4,"
                           " Dta_IniPCMSO = '%5', Dta_FinPCMSO = '%6', ID_MedCoord = %7 WHERE ID_MapRisco = %1")
                .arg(kMapa)
                .arg(hoje.addDays(-40).toString(Qt::ISODate))
                .arg(kEngenheiro)
                .arg(kTecnico)
                .arg(hoje.addDays(-20).toString(Qt::ISODate), hoje.addDays(344).toString(Qt::ISODate))
                .arg(kMedico));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Ass_MedCoord, Ass_ProfTec) VALUES (%1, 1, 1)"
                           " ON CONFLICT DO NOTHING")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Sexo) VALUES (%1, 1)").arg(kMedico));
        sql(QStringLiteral("UPDATE Prof_Cfg SET Nro_CRM = '654321', UF_CRM = 'MG' WHERE ID_Profissional = %1").arg(kMedico));
        sql(QStringLiteral("INSERT INTO Cli_RespPCMSO (ID_MapRisco, ID_Profissional, Elaboracao, Coordenacao) VALUES"
                           " (%1, %2, 0, 0)")
                .arg(kMapa)
                .arg(kMedico));
        // The LTCAT's findings: the noise insalubrious (grade 5), the positions' GFIP codes, a legal framing.
        sql(QStringLiteral("UPDATE Cli_MRRiscos SET LTCAT = 0 WHERE ID_MapRisco = %1").arg(kMapa));
        // InsalubrePct holds a code and not the percentage itself: it is 5 here, and the table is
        // expected to read "10% (grau médio)". Only the foundry's noise gets these findings.
        sql(QStringLiteral("UPDATE Cli_MRRiscos SET Insalubre = 1, InsalubrePct = 5, Periculoso = 2, indAposentEsp = 1"
                           " WHERE ID_MapRisco = %1 AND ID_Agente = %2")
                .arg(kMapa)
                .arg(kLinhas[0].agente));
        // Runs parallel to kLinhas. Code 4 is printed with its text on special retirement, 0 as
        // "Em branco" and 99 as "99 - Não Aplicável", so the three positions cover three different
        // wordings of the table.
        const int gfip[] = {4, 0, 99};
        for (int i = 0; i < 3; ++i)
            sql(QStringLiteral("UPDATE Cli_MRCargos SET GFIP = %1 WHERE ID_MapRisco = %2 AND ID_Cargo = %3")
                    .arg(gfip[i])
                    .arg(kMapa)
                    .arg(kLinhas[i].cargo));
        sql(QStringLiteral("INSERT INTO Orgaos (ID_Orgao, Siglas, Descricao) VALUES (9861, 'MTE', 'Ministério do Trabalho')"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Enquadramentos (ID_Enquadramento, Descricao) VALUES (9861, 'NR-15 Anexo 1')"
                           " ON CONFLICT DO NOTHING"));
        // Joins the authority and the framing inserted just above, so those two must come first.
        // The next insert ties the result to the noise agent, which is how the LTCAT's table
        // reaches "NR-15 Anexo 1" from a risk.
        sql(QStringLiteral("INSERT INTO Enq_Legais (ID_EnqLegal, ID_Orgao, ID_Enquadramento, Detalhamento) VALUES"
                           " (9861, 9861, 9861, 'Limites de tolerância para ruído contínuo ou intermitente.')"
                           " ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Age_EnqLegais (ID_Agente, ID_EnqLegal) VALUES (%1, 9861) ON CONFLICT DO NOTHING")
                .arg(kLinhas[0].agente));
        for (const auto& m : kMedidas) {
            sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao, Aplicacao) VALUES (%1, '%2', %3)"
                               " ON CONFLICT DO NOTHING")
                    .arg(m.medida)
                    .arg(QString::fromUtf8(m.descricao))
                    .arg(m.aplicacao));
            // Position, agent and survey are 0 because a measure here belongs to an environment
            // or, with environment 0 too, to the whole map, which the PPRA's plan prints as
            // "Geral". The marker %10 is read by Qt as number ten and not as %1 followed by a
            // zero, so the first arg call leaves it alone.
            sql(QStringLiteral("INSERT INTO Cli_MRMedControle (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
                               " ID_MedControle, MR_Nivel, ST, SO, Prioridade_ST, Situacao_ST, Prioridade_SO, Situacao_SO)"
                               " VALUES (%1, %2, 0, 0, 0, %3, %4, %5, %6, %7, %8, %9, %10)")
                    .arg(kMapa)
                    .arg(m.ambiente)
                    .arg(m.medida)
                    .arg(m.nivel)
                    .arg(m.st)
                    .arg(m.so)
                    .arg(m.prioridadeST)
                    .arg(m.situacaoST)
                    .arg(m.prioridadeSO)
                    .arg(m.situacaoSO));
        }
    }

    // Called once the test's data is in the tables. It logs in as the supervisor made by SetUp,
    // picks the client companies' entry and searches for the client, leaving it as the single
    // record found; the helpers that open the map start from there.
    std::unique_ptr<TFrmPrincipal> inicia()
    {
        RespostaLogin chefe;
        chefe.usuario = QStringLiteral("paula71");
        chefe.senha = kSenha;
        auto frm = fIniciaPrograma(chefe);
        mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);
        fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
        frm->EdTextoPesquisa->setText(QStringLiteral("Fundição Gama"));
        Guard([&] { frm->BtnPesquisaClick(); });
        EXPECT_EQ(dm.CdsClientes->RecordCount(), 1);
        return frm;
    }

    // No message but the question to save before printing.
    bool soPerguntaSalvar() const
    {
        // Looks only at what was logged since previa last cleared the log, so it has to be called
        // straight after each document. An empty log passes too: the question to save may come up
        // but does not have to.
        for (const QString& t : log.texts())
            if (t != QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"))
                return false;
        return true;
    }

    // A slot's button clicked (the save asked before answered Yes): its
    // preview pictured as sCaptura, its pages kept in VEMO_CAPTURAS, printed
    // to sCaptura.pdf and the PDF read back.
    Impressao imprime(TFrmCadCli_MapRiscos& f, const QString& legenda, const char* sCaptura, int iPrograma = 0)
    {
        // iPrograma selects the programme's set of buttons: 0 the PPRA, 1 the LTCAT, 2 the PCMSO.
        // The caption alone would not do, since "Documento Base" exists in all three. The caller
        // must already have switched to the programme's tab.
        Impressao r;
        QPushButton* botao = nullptr;
        for (const ControlesDocto& c : f.Documentos[iPrograma].Slots)
            if (c.Btn->text() == legenda)
                botao = c.Btn;
        EXPECT_NE(botao, nullptr) << legenda.toStdString();
        // Returns an empty result when no slot has the caption, so the failure is recorded above
        // and no null button is clicked.
        if (!botao)
            return r;
        previa(r, sCaptura, [botao] { botao->click(); });
        return r;
    }

    // What the action shows in its preview: pictured as sCaptura, its pages
    // kept in VEMO_CAPTURAS, printed to sCaptura.pdf and the PDF read back.
    void previa(Impressao& r, const char* sCaptura, const std::function<void()>& acao)
    {
        const QString capturas = qEnvironmentVariable("VEMO_CAPTURAS");
        // The customised documents' test rebuilds this same path to open the PDFs again, so a
        // change here must be repeated there.
        const QString dir = capturas.isEmpty() ? pasta.path() : capturas + u'/' + QLatin1String(kPasta);
        QDir().mkpath(dir);
        impresso = dir + u'/' + QLatin1String(sCaptura) + QStringLiteral(".pdf");
        // With VEMO_CAPTURAS the folder outlives the run. Without this removal a PDF from an
        // earlier run would pass for a new one when nothing was printed, because the check at the
        // end only asks whether the file exists.
        QFile::remove(impresso);
        {
            // Handles the modal dialogs that the action opens, and only until the end of this
            // block. A dialog that is not a report preview is answered with Cancel, so an
            // unexpected window leaves the result without title or PDF and does not hold the test
            // up.
            ModalScope previa([&](QDialog* d) {
                auto* v = qobject_cast<ReportPreview*>(d);
                if (!v)
                    return int(mrCancel);
                r.titulos << v->windowTitle();
                r.paginasPrevia = v->Pages().size();
                // The window is shown and brought to a fixed size before the picture is taken, so
                // that captures from different runs can be compared.
                v->show();
                v->resize(kLarguraTela, kAlturaSobBarra);
                captura(v, kPasta, sCaptura);
                v->hide();
                // Prints through the preview's own button, as a user would. This reaches the
                // printer source of SetUp, which writes to impresso. The button is found by its
                // object name, so renaming it in the preview requires the same change here.
                v->findChild<QPushButton*>(QStringLiteral("BtnImprimir"))->click();
                return int(mrCancel);
            });
            // Clearing first makes soPerguntaSalvar judge this action alone. The Yes has to be in
            // place before the action, because the question to save comes before the preview.
            log.clear();
            log.answer(mbYes);
            acao();
        }
        // Read only after the action has returned, when the printing is over and the file is
        // complete.
        if (QFile::exists(impresso))
            r.pdf = PaginasPdf(impresso);
    }
};

TEST_F(PercursoDocumentosPPRA, TheBaseDocumentAndTableIPrintFromTheMapsPPRATab)
{
    mapaDoLocal();
    auto frm = inicia();
    ASSERT_TRUE(frm);

    // Declared outside because the lambda runs while the map's window is open, and the contents
    // are compared once it has been left.
    Impressao base, tabela;
    noMapaDoCliente(*frm, kLocal, kMapa, [&](TFrmCadCli_MapRiscos& f) {
        f.PgcMap_Riscos->setCurrentWidget(f.TbsPPRA);
        captura(&f, kPasta, "01-ppra");
        base = imprime(f, QStringLiteral("Documento Base"), "02-documento-base");
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
        tabela = imprime(f, QStringLiteral("Tabela I (Avaliação)"), "03-tabela-i");
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
    });

    // The base document: its 29 pages, the client, the CNAE and the CIPA's
    // members by head count (NR-5, risk degree 4).
    EXPECT_EQ(base.titulos, QStringList{QStringLiteral("Vemo® q5 - Programa de Prevenção de Riscos Ambientais")});
    EXPECT_EQ(base.paginasPrevia, 29);
    // An ASSERT and not an EXPECT: the pages are indexed up to 28 below, which is only valid with
    // all 29 present.
    ASSERT_EQ(base.pdf.size(), 29);
    const QString dados = base.pdf[3];
    // The code stored as '2451200' is expected in its printed form "2451-2-00", and 148 is the
    // map's Qtde_FuncLev.
    for (const char* esperado : {"Fundição Gama Ltda", "Unidade Contagem", "2451-2-00", "Fundição de ferro e aço", "G04", "148",
                                 // the brackets up to 500 employees, then the rest (effective and substitute rows)
                                 "0 1 2 3 3 4 4 4 0 1 1 2 2 2 2 3", "5 6 9 11 13 2 4 5 7 8 10 2"})
        EXPECT_TRUE(dados.contains(QString::fromUtf8(esperado))) << esperado << "\n" << dados.toStdString();
    EXPECT_TRUE(base.pdf[0].contains(QStringLiteral("Fundição Gama Ltda"))) << base.pdf[0].toStdString();
    EXPECT_TRUE(base.pdf[28].contains(QStringLiteral("Página 29 de 29")));

    // Table I: the three environments, their positions and agents in their groups.
    EXPECT_EQ(tabela.titulos, QStringList{QStringLiteral("Vemo® q5 - Tabela I PPRA")});
    ASSERT_FALSE(tabela.pdf.isEmpty());
    // No fixed number of pages is demanded of the table, as its length follows the data. What must
    // hold is that the printed PDF has as many pages as the preview showed.
    EXPECT_EQ(tabela.paginasPrevia, tabela.pdf.size());
    // The pages are joined so that a text is found on whichever page the layout puts it.
    const QString anexo = tabela.pdf.join(u' ');
    EXPECT_TRUE(anexo.contains(QStringLiteral("Fundição Gama Ltda")));
    for (const auto& l : kLinhas) {
        // Environments and positions are expected with their codes in brackets, as in "Fundição
        // (A01)" and "Forneiro (C01)".
        for (const QString& esperado :
             {QStringLiteral("%1 (%2)").arg(QString::fromUtf8(l.nomeAmbiente), QString::fromLatin1(l.codAmb)),
              QStringLiteral("%1 (%2)").arg(QString::fromUtf8(l.nomeCargo), QString::fromLatin1(l.codCargo)),
              QString::fromUtf8(l.nomeAgente), QString::fromUtf8(l.fonte), QString::fromUtf8(l.epi)})
            EXPECT_TRUE(anexo.contains(esperado)) << esperado.toStdString();
    }
    // The groups and the first environment's photo legends.
    for (const char* grupo : {"Físico", "Químico", "Ergonômico/Psicossocial", "Vazamento", "Moldagem"})
        EXPECT_TRUE(anexo.contains(QString::fromUtf8(grupo))) << grupo;
}

// The evaluation points from the PPRA tab, the exam table and the NR-32
// list from the PCMSO tab; table IV, which no button offers, through the
// launcher by its class.
TEST_F(PercursoDocumentosPPRA, TheAnnexesOfTheMapPrintFromTheirTabs)
{
    mapaDoLocal();
    // After mapaDoLocal, whose rows it updates, and before inicia, so the program starts with the
    // annexes' data already there.
    anexosDoMapa();
    auto frm = inicia();
    ASSERT_TRUE(frm);

    Impressao pontos, exames, nr32, iluminamento;
    noMapaDoCliente(*frm, kLocal, kMapa, [&](TFrmCadCli_MapRiscos& f) {
        f.PgcMap_Riscos->setCurrentWidget(f.TbsPPRA);
        pontos = imprime(f, QStringLiteral("Pontos de Avaliação"), "04-pontos-de-avaliacao");
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
        f.PgcMap_Riscos->setCurrentWidget(f.TbsPCMSO);
        captura(&f, kPasta, "05-pcmso");
        exames = imprime(f, QStringLiteral("Tabela I Quad. de Exames"), "06-tabela-i-exames", 2);
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
        nr32 = imprime(f, QStringLiteral("Tabela II (NR32)"), "07-tabela-ii-nr32", 2);
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
    });
    // Runs after the map's window has been left, so the report gets the map only through its
    // parameter, "963189;". previa wraps it like any button, since the launcher too ends in a
    // preview.
    previa(iluminamento, "08-tabela-iv-iluminamento", [] {
        pExecutaPacote(QStringLiteral("rpt_ppra_annex4.bpl"), QStringLiteral("TQRFrm_PPRAAnexoIV"),
                       QStringLiteral("QuickRep1"), QStringLiteral("%1;").arg(kMapa), mpPreparaPreview, 0);
    });

    EXPECT_EQ(pontos.titulos, QStringList{QStringLiteral("Vemo® q5 - ANEXO III PPRA")});
    ASSERT_EQ(pontos.pdf.size(), 1);
    EXPECT_EQ(pontos.paginasPrevia, 1);
    for (const char* esperado : {"PONTOS DE AVALIAÇÃO", "PPRA - TABELA III", "FUNDIÇÃO GAMA LTDA", "UNIDADE CONTAGEM",
                                 "Ruído contínuo ou intermitente", "Posto do forneiro", "92,5 dB(A)", "08:30", "150 %",
                                 "Acima do Limite de Tolerância", "Vazamento da panela", "Abaixo do Limite de Tolerância",
                                 "Página 1 de 1"})
        EXPECT_TRUE(pontos.pdf[0].contains(QString::fromUtf8(esperado))) << esperado << "\n" << pontos.pdf[0].toStdString();

    EXPECT_EQ(exames.titulos, QStringList{QStringLiteral("Vemo® q5 - ANEXO I PCMSO")});
    ASSERT_FALSE(exames.pdf.isEmpty());
    const QString tabelaI = exames.pdf.join(u' ');
    // The letter before each agent comes from its risk group: (F) for the noise, group 1, and (Q)
    // for the oil mist, group 2.
    for (const char* esperado : {"PCMSO - TABELA I", "Forneiro", "Torneiro Mecânico", "(F) Ruído contínuo ou intermitente",
                                 "(Q) Névoas de óleo mineral", "Audiometria tonal",
                                 "6 meses após ADM e Menos de 18 anos anual, de 18 à 45 bienal, maiores de 45 anual",
                                 "Espirometria", "Único", "AFR: Ausência de Fatores de Risco"})
        EXPECT_TRUE(tabelaI.contains(QString::fromUtf8(esperado))) << esperado << "\n" << tabelaI.toStdString();

    EXPECT_EQ(nr32.titulos, QStringList{QStringLiteral("Vemo® q5 - ANEXO II PCMSO")});
    ASSERT_FALSE(nr32.pdf.isEmpty());
    const QString tabelaII = nr32.pdf.join(u' ');
    for (const char* esperado : {"PCMSO - TABELA II", "NR-32 - Item 32.2.3.1 (c)", "Forneiro", "Caio Forneiro",
                                 "Lia Forneira", "Rui Forneiro", "(F) Ruído contínuo ou intermitente"})
        EXPECT_TRUE(tabelaII.contains(QString::fromUtf8(esperado))) << esperado << "\n" << tabelaII.toStdString();
    EXPECT_FALSE(tabelaII.contains(QStringLiteral("Torneiro Mecânico"))) << "a position without workers";

    EXPECT_EQ(iluminamento.titulos, QStringList{QStringLiteral("Vemo® q5 - ANEXO IV PPRA")});
    ASSERT_EQ(iluminamento.pdf.size(), 1);
    for (const char* esperado : {"TABELA DE NÍVEIS OBTIDOS DE ILUMINAMENTO", "PPRA - TABELA IV", "Painel do forno",
                                 "Abaixo do Mínimo Exigido", "Reforçar a iluminação do painel.", "Fundição Gama Ltda"})
        EXPECT_TRUE(iluminamento.pdf[0].contains(QString::fromUtf8(esperado)))
            << esperado << "\n" << iluminamento.pdf[0].toStdString();
}

} // namespace

// The map's other programmes: its LTCAT in elaboration and its PCMSO
// finished, with their base documents, and the action plans of the PPRA and
// of the PCMSO, each previewed and printed from its tab.
TEST_F(PercursoDocumentosPPRA, TheLTCATAndPCMSODocumentsAndTheActionPlansPrint)
{
    mapaDoLocal();
    programasDoMapa();
    auto frm = inicia();
    ASSERT_TRUE(frm);

    // Five documents from three tabs. Each programme's tab is made current before its buttons are
    // used, and the save question is checked after every single print because the next one clears
    // the log.
    Impressao planoPPRA, ltcat, tabelaLTCAT, pcmso, planoPCMSO;
    noMapaDoCliente(*frm, kLocal, kMapa, [&](TFrmCadCli_MapRiscos& f) {
        f.PgcMap_Riscos->setCurrentWidget(f.TbsPPRA);
        planoPPRA = imprime(f, QStringLiteral("Tabela II (Cronograma)"), "04-tabela-ii");
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
        f.PgcMap_Riscos->setCurrentWidget(f.TbsLTCAT);
        captura(&f, kPasta, "05-ltcat");
        ltcat = imprime(f, QStringLiteral("Documento Base"), "06-ltcat-base", 1);
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
        tabelaLTCAT = imprime(f, QStringLiteral("Tabela (Avaliação)"), "06-ltcat-tabela", 1);
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
        f.PgcMap_Riscos->setCurrentWidget(f.TbsPCMSO);
        captura(&f, kPasta, "07-pcmso");
        pcmso = imprime(f, QStringLiteral("Documento Base"), "08-pcmso-base", 2);
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
        planoPCMSO = imprime(f, QStringLiteral("Ações de Saúde"), "09-acoes-de-saude", 2);
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
    });

    // The PPRA's plan: the safety measures and their months.
    EXPECT_EQ(planoPPRA.titulos, QStringList{QStringLiteral("Vemo® q5 - ANEXO II PPRA")});
    ASSERT_FALSE(planoPPRA.pdf.isEmpty());
    const QString ppra = planoPPRA.pdf.join(u' ');
    // The plan's cells join the situation's letter to the priority's mark. The training, with
    // priority 3 and situation 1, gives "X-3"; the enclosure, with priority 17 and situation 0,
    // gives "P-BM".
    for (const char* t : {"CRONOGRAMA DO PPRA RELATIVO AO PERÍODO", "Treinamento de ordem de serviço",
                          "Enclausuramento do forno", "Geral", "Fundição", "X-3", "P-BM"})
        EXPECT_TRUE(ppra.contains(QString::fromUtf8(t))) << t << "\n" << ppra.toStdString();
    EXPECT_FALSE(ppra.contains(QStringLiteral("Audiometria semestral"))) << "a health action";
    // Counts the mark over the whole text: every second month of a twelve-month plan makes 6. A
    // second measure with the same priority and situation in kMedidas would change the number.
    EXPECT_EQ(ppra.count(QStringLiteral("P-BM")), 6) << "every second month";

    // The LTCAT's base document: its eight pages and the engineer.
    EXPECT_EQ(ltcat.titulos, QStringList{QStringLiteral("Vemo® q5 - Laudo Técnico das Condições Ambientais do Trabalho")});
    ASSERT_EQ(ltcat.pdf.size(), 8);
    EXPECT_TRUE(ltcat.pdf[3].contains(QStringLiteral("Eduardo Engenheiro"))) << ltcat.pdf[3].toStdString();
    EXPECT_TRUE(ltcat.pdf[3].contains(QStringLiteral("CREA: 5061234567 / MG"))) << ltcat.pdf[3].toStdString();

    // The LTCAT's table: the agents with their findings, the positions with their GFIP codes.
    EXPECT_EQ(tabelaLTCAT.titulos, QStringList{QStringLiteral("Vemo® q5 - ANEXO LTCAT")});
    ASSERT_FALSE(tabelaLTCAT.pdf.isEmpty());
    const QString tabela = tabelaLTCAT.pdf.join(u' ');
    // The agents appear with the factor's code from kLinhas, such as "(0201001)", and the three
    // long sentences belong to the GFIP codes 4, 0 and 99 set by programasDoMapa.
    for (const char* t : {"LTCAT - TABELA", "Ruído contínuo ou intermitente (0201001)", "Névoas de óleo mineral (0101900)",
                          "4 - Exposição a agente nocivo (aposentadoria especial aos 25 anos de trabalho)",
                          "Em branco – Sem exposição a agente nocivo. Trabalhador nunca esteve exposto.",
                          "99 - Não Aplicável", "10% (grau médio)", "Enquadramento Legal do Fator de Risco",
                          "Ministério do Trabalho (MTE)", "NR-15 Anexo 1", "Conclusão Geral do LTCAT"})
        EXPECT_TRUE(tabela.contains(QString::fromUtf8(t))) << t << "\n" << tabela.toStdString();

    // The PCMSO's base document: the doctor and her CRM.
    EXPECT_EQ(pcmso.titulos, QStringList{QStringLiteral("Vemo® q5 - Programa de Controle Médico de Saúde Ocupacional")});
    ASSERT_EQ(pcmso.pdf.size(), 11);
    // The indices count from zero, so these are pages 4, 10 and 11; the message adds 1 to name the
    // page as a reader would.
    for (int p : {3, 9, 10}) // the responsibles, the term, the signatures
        for (const char* t : {"Dra.: Márcia Médica", "CRM: 654321/MG"})
            EXPECT_TRUE(pcmso.pdf[p].contains(QString::fromUtf8(t))) << p + 1 << ": " << t << "\n"
                                                                     << pcmso.pdf[p].toStdString();

    // The PCMSO's plan: the health actions, every sixth month rescheduled.
    EXPECT_EQ(planoPCMSO.titulos, QStringList{QStringLiteral("Vemo® q5 - Ações de Saúde - PCMSO")});
    ASSERT_FALSE(planoPCMSO.pdf.isEmpty());
    const QString saude = planoPCMSO.pdf.join(u' ');
    // The same training appears in this plan with its health values, 18 and 0, as "P-TM", while
    // the PPRA's plan showed it as "X-3". The audiometry, with 20 and 2, gives "R-SE", found twice
    // because twelve months hold two half-years.
    for (const char* t : {"CRONOGRAMA DO PCMSO RELATIVO AO PERÍODO", "Treinamento de ordem de serviço",
                          "Audiometria semestral", "R-SE", "P-TM"})
        EXPECT_TRUE(saude.contains(QString::fromUtf8(t))) << t << "\n" << saude.toStdString();
    EXPECT_EQ(saude.count(QStringLiteral("R-SE")), 2);
    EXPECT_FALSE(saude.contains(QStringLiteral("Enclausuramento do forno"))) << "a safety measure";
}

// The map's addendum from the "Adendos" tab: its window at 1366x768 prints
// the PPRA's base document, its table I and the PCMSO's base document.
TEST_F(PercursoDocumentosPPRA, TheAddendumsDocumentsPrintFromTheAddendaWindow)
{
    mapaDoLocal();
    adendoDoMapa();
    auto frm = inicia();
    ASSERT_TRUE(frm);

    Impressao base, tabela, pcmso;
    // Set once the addenda window has really opened. Without it, a window that never came would
    // show up only as empty documents further down.
    bool janela = false;
    noMapaDoCliente(*frm, kLocal, kMapa, [&](TFrmCadCli_MapRiscos& f) {
        f.PgcMap_Riscos->setCurrentWidget(f.TbsAdendos);
        // Inside the lambda an ASSERT leaves the lambda and not the test. If it fails, janela
        // stays false and the check after the map is closed ends the test.
        ASSERT_TRUE(f.BtnEdAdendo->isEnabled());
        // Stays in force while the addenda window is worked with. Each preview opened from that
        // window is handled by previa's own, inner scope, so two modal dialogs are nested here.
        ModalScope adendos([&](QDialog* d) {
            auto* a = dynamic_cast<TFrmCadCli_MRAdendos*>(d);
            if (!a)
                return int(mrCancel);
            janela = true;
            a->resize(1366, 768);
            a->show();
            captura(a, kPasta, "20-adendo");
            // The slots go by their internal names, and the PPRA's two are printed before the
            // PCMSO's tab is brought to the front for the third.
            base = imprimeAdendo(*a, "PPRABase", "21-adendo-ppra-base");
            tabela = imprimeAdendo(*a, "PPRAAnexoI", "22-adendo-tabela-i");
            a->PgcAdendos->setCurrentWidget(a->TbsPCMSO);
            captura(a, kPasta, "23-adendo-pcmso");
            pcmso = imprimeAdendo(*a, "PCMSOBase", "24-adendo-pcmso-base");
            a->hide();
            return int(mrCancel);
        });
        log.answer(mbYes);
        f.BtnEdAdendo->click();
    });
    ASSERT_TRUE(janela);
    const QString data = hoje.addDays(-5).toString(QStringLiteral("dd/MM/yyyy"));

    // The PPRA's base document: four pages, the addendum's title and
    // engineer, the outsourced workers alone, its revision and detail.
    EXPECT_EQ(base.titulos, QStringList{QStringLiteral("Vemo® q5 - Programa de Prevenção de Riscos Ambientais")});
    EXPECT_EQ(base.paginasPrevia, 4);
    ASSERT_EQ(base.pdf.size(), 4);
    EXPECT_TRUE(base.pdf[0].contains(QStringLiteral("ADENDO")));
    EXPECT_TRUE(base.pdf[0].contains(QStringLiteral("Fundição Gama Ltda"))) << base.pdf[0].toStdString();
    for (const QString& t : {QStringLiteral("Nº ADENDO: 1 – DATA ADENDO: ") + data, QStringLiteral("Total Próprio: 20"),
                             QStringLiteral("Terceirizados: 4"), QStringLiteral("1.4 - HISTÓRICO")})
        EXPECT_TRUE(base.pdf[1].contains(t)) << t.toStdString() << "\n" << base.pdf[1].toStdString();
    for (const char* t : {"Engenheiro de Seg. do Trab.", "Elaboração do Adendo", "Ampliação da usinagem",
                          "Dois tornos novos na usinagem.", "atualizando assim o seu PPRA em vigência."})
        EXPECT_TRUE(base.pdf[2].contains(QString::fromUtf8(t))) << t << "\n" << base.pdf[2].toStdString();
    EXPECT_TRUE(base.pdf[3].contains(QStringLiteral("Responsável pela Elaboração do Adendo")));

    // Table I: the two environments it took up with their origin and
    // status; technique 12 in dB(A) makes the foundry's noise "N/A".
    EXPECT_EQ(tabela.titulos, QStringList{QStringLiteral("Vemo® q5 - Tabela I PPRA")});
    ASSERT_FALSE(tabela.pdf.isEmpty());
    const QString anexo = tabela.pdf.join(u' ');
    // "Levantamento Inicial" and "Mantido" belong to the foundry, "Adendo 1" and "Incluído" to the
    // machining shop, following the marks set by adendoDoMapa.
    for (const char* t : {"Fundição (A01)", "Usinagem (A02)", "ORIGEM", "STATUS", "Levantamento Inicial", "Adendo 1",
                          "Mantido", "Incluído", "N/A", "Intermitente",
                          "TABELA I - ANTECIPAÇÃO, RECONHECIMENTO E AVALIAÇÃO DE RISCOS"})
        EXPECT_TRUE(anexo.contains(QString::fromUtf8(t))) << t << "\n" << anexo.toStdString();
    EXPECT_FALSE(anexo.contains(QStringLiteral("Expedição (A03)"))) << "the addendum did not take the dispatch up";
    EXPECT_TRUE(anexo.contains(QStringLiteral("NºADENDO: 1 – DATA ADENDO: ")
                               + hoje.addDays(-10).toString(QStringLiteral("dd/MM/yyyy"))))
        << "the included environment's page names the addendum";

    // The PCMSO's: the map's doctor and the addendum's detail.
    EXPECT_EQ(pcmso.titulos, QStringList{QStringLiteral("Vemo® q5 - Programa de Controle Médico de Saúde Ocupacional")});
    ASSERT_EQ(pcmso.pdf.size(), 4);
    EXPECT_TRUE(pcmso.pdf[1].contains(QStringLiteral("1.4 - VIGÊNCIA")));
    for (const char* t : {"Dra.:", "CRM: 654321/MG", "Audiometria semestral aos torneiros.",
                          "atualizando assim o seu PCMSO em vigência."})
        EXPECT_TRUE(pcmso.pdf[2].contains(QString::fromUtf8(t))) << t << "\n" << pcmso.pdf[2].toStdString();
    EXPECT_TRUE(pcmso.pdf[3].contains(QStringLiteral("14. Assinatura dos Responsáveis")));
}

// The customised documents of a map documented that way: the area's topics
// (one after the evaluation) in its own font, the environments and
// positions, the action plans; the PPRA, LTCAT and PCMSO previewed from their
// tabs and printed, their contents giving the pages of their headings.
TEST_F(PercursoDocumentosPPRA, TheCustomisedDocumentsPrintWithTheirContents)
{
    mapaDoLocal();
    programasDoMapa();
    // With tpDocumentacao = 1 the map is documented in the customised way, and the test relies on
    // that to find each programme's customised button visible and enabled.
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET tpDocumentacao = 1, ID_AcompPPRA = %2 WHERE ID_MapRisco = %1")
            .arg(kMapa)
            .arg(kTecnico));
    sql(QStringLiteral("UPDATE Cli_MRAd SET Conc_PPRA = 'Riscos controlados pelas medidas adotadas.' WHERE ID_MapRisco = %1")
            .arg(kMapa));
    sql(QStringLiteral("INSERT INTO Areas_Atuacao (ID_AreaAtuacao, Descricao) VALUES (92, 'Fundição P')"
                       " ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Cfg_DocFonte (ID_Registro, tpDocumento, Fonte) VALUES (92, 1, 'Courier New')"
                       " ON CONFLICT DO NOTHING"));
    // An UPDATE, so it needs the client's Cli_AD row to exist; programasDoMapa inserts it when it
    // is missing and must therefore run earlier. This link is how the topics and the font of area
    // 92 reach the client's documents.
    sql(QStringLiteral("UPDATE Cli_AD SET ID_AreaAtuacao = 92 WHERE ID_Cliente = %1").arg(kCliente));
    int id = 963701;
    // One pass for each of the three document types. Since C++17 a chain of calls is evaluated
    // from left to right, so the first pass uses 963701 for the introduction and 963702 for the
    // recommendations, and the last ends at 963706. Posicao 0 places a topic before the evaluation
    // and 1 after it.
    for (int tipo : {1, 3, 5})
        sql(QStringLiteral("INSERT INTO Cfg_TopicoDoc (ID_TopicoDoc, ID_AreaAtuacao, tpDocumento, Titulo, Texto, Posicao,"
                           " Ordem, NovaPagina, Status) VALUES (%1, 92, %3, 'INTRODUÇÃO', 'Texto da introdução.', 0, 1, 1, 0),"
                           " (%2, 92, %3, 'RECOMENDAÇÕES', 'Manter o programa atualizado.', 1, 1, 1, 0)"
                           " ON CONFLICT DO NOTHING")
                .arg(id++)
                .arg(id++)
                .arg(tipo));
    auto frm = inicia();
    ASSERT_TRUE(frm);

    Impressao docs[3];
    const char* const capturas[] = {"10-ppra-personalizado", "11-ltcat-personalizado", "12-pcmso-personalizado"};
    // Filled inside the lambda, because the tabs exist only with the form. Tabs, captures, results
    // and expected headings share one index: 0 the PPRA, 1 the LTCAT, 2 the PCMSO.
    QWidget* abas[3] = {};
    noMapaDoCliente(*frm, kLocal, kMapa, [&](TFrmCadCli_MapRiscos& f) {
        abas[0] = f.TbsPPRA;
        abas[1] = f.TbsLTCAT;
        abas[2] = f.TbsPCMSO;
        for (int i = 0; i < 3; ++i) {
            f.PgcMap_Riscos->setCurrentWidget(abas[i]);
            // Each programme has a single customised button outside its slots, so there is no
            // caption to search for and previa is called directly.
            QPushButton* botao = f.Documentos[i].BtnPersonalizado;
            // Asks whether the button would be visible when the form is, so the answer depends on
            // the button and its parents up to the form and not on the form being on screen.
            ASSERT_TRUE(botao->isVisibleTo(&f)) << i;
            ASSERT_TRUE(botao->isEnabled()) << i;
            if (i == 0)
                captura(&f, kPasta, "10-ppra-personalizado-aba");
            previa(docs[i], capturas[i], [botao] { botao->click(); });
            EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
        }
    });

    // The headings show how the numbering shifts: the introduction takes number 3, so the
    // environments move to 4, and the closing topic comes after the general opinion. The LTCAT's
    // list stops at the first position, so its later headings are not compared.
    const QStringList titulos[3] = {
        {"1. IDENTIFICAÇÃO DA EMPRESA", "2. RESPONSÁVEL PELA ELABORAÇÃO DO PPRA", "3. INTRODUÇÃO",
         "4. AMBIENTES, CARGOS E RECONHECIMENTO DE FATORES DE RISCOS", "4.1 Fundição", "4.1.1 Forneiro", "4.2 Usinagem",
         "4.2.1 Torneiro Mecânico", "4.3 Expedição", "4.3.1 Auxiliar de Expedição", "5. PARECER TÉCNICO GERAL",
         "6. RECOMENDAÇÕES", "7. ASSINATURA DO(S) RESPONSÁVEL(IS)"},
        {"1. IDENTIFICAÇÃO DA EMPRESA", "2. RESPONSÁVEL PELA AVALIAÇÃO DO LTCAT", "3. INTRODUÇÃO",
         "4. AMBIENTES, CARGOS, RECONHECIMENTO DE FATORES DE RISCOS E CONCLUSÕES", "4.1 Fundição", "4.1.1 Forneiro"},
        {"1. IDENTIFICAÇÃO DA EMPRESA", "2. RESPONSÁVEIS PELA ELABORAÇÃO E COORDENAÇÃO DO PCMSO", "3. INTRODUÇÃO",
         "4. PARÂMETROS PARA MONITORAÇÃO DAS EXPOSIÇÕES À RISCOS AMBIENTAIS", "5. RECOMENDAÇÕES",
         "6. ASSINATURA DO(S) RESPONSÁVEL(IS)"},
    };
    const QString capturasDir = qEnvironmentVariable("VEMO_CAPTURAS");
    // Must give the same folder as previa, since the contents are checked on the PDF file itself
    // and not on the texts already read.
    const QString dir = capturasDir.isEmpty() ? pasta.path() : capturasDir + u'/' + QLatin1String(kPasta);
    for (int i = 0; i < 3; ++i) {
        // Adds the document's name to every failure inside this pass; otherwise the three passes
        // would give the same messages.
        SCOPED_TRACE(capturas[i]);
        EXPECT_EQ(docs[i].titulos, QStringList{QStringLiteral("Vemo® q5 - Documentação")});
        ASSERT_FALSE(docs[i].pdf.isEmpty());
        EXPECT_EQ(docs[i].paginasPrevia, docs[i].pdf.size());
        ConfereSumarioPdf(dir + u'/' + QLatin1String(capturas[i]) + QStringLiteral(".pdf"), titulos[i]);
        EXPECT_TRUE(docs[i].pdf[0].contains(QStringLiteral("Fundição Gama Ltda"))) << docs[i].pdf[0].toStdString();
    }
    const QString ppra = docs[0].pdf.join(u' ');
    for (const auto& l : kLinhas)
        EXPECT_TRUE(ppra.contains(QString::fromUtf8(l.nomeAgente))) << l.nomeAgente;
    EXPECT_TRUE(ppra.contains(QStringLiteral("CRONOGRAMA ANUAL DE AÇÕES E METAS")));
    EXPECT_TRUE(docs[2].pdf.join(u' ').contains(QStringLiteral("CRONOGRAMA ANUAL DE AÇÕES DE SAÚDE")));
}

// As a user goes: this year's map, its PPRA in elaboration, imports from
// last year's map of the site the "Almoxarifado" with its "Almoxarife" and
// the noise he is exposed to, the conclusions from the general register (the
// assistant's default); the customised PPRA then lists the imported
// environment and position with the risk and the register's opinion.
TEST_F(PercursoDocumentosPPRA, TheCustomisedPPRAListsThePositionsImportedWithTheirRisks)
{
    // The environment, the position and the agent exist only in this test and lie outside kLinhas.
    // The new map therefore cannot show them unless the import brought them over.
    constexpr int kAnterior = 963190, kAlmoxarifado = 963125, kAlmoxarife = 963135, kAgente = 32101;
    mapaDoLocal();
    programasDoMapa();
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET tpDocumentacao = 1, ID_AcompPPRA = %2 WHERE ID_MapRisco = %1")
            .arg(kMapa)
            .arg(kTecnico));
    // Runs on every way out of the test, a failed ASSERT included. The risks are deleted by agent
    // and not by map, which covers last year's row and the imported copy alike, and they go first
    // because they refer to the agent. Being declared before frm, the guard acts after the
    // program's window has been destroyed.
    const auto fim = qScopeGuard([] {
        sql(QStringLiteral("DELETE FROM Cli_MRRiscos WHERE ID_Agente = %1").arg(kAgente));
        sql(QStringLiteral("DELETE FROM Age_Ad WHERE ID_Agente = %1").arg(kAgente));
        sql(QStringLiteral("DELETE FROM Agentes WHERE ID_Agente = %1").arg(kAgente));
    });
    sql(QStringLiteral("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, codFatRis) VALUES (%1, 1,"
                       " 'Ruído de empilhadeiras', '0201001')")
            .arg(kAgente));
    // This is the general register's opinion on the agent. It is stored nowhere on either map, so
    // finding it in the PDF shows that the import fetched the conclusion from the register.
    sql(QStringLiteral("INSERT INTO Age_Ad (ID_Agente, Conc_PPRA, Tipo_RecPCMSO) VALUES (%1,"
                       " 'Uso obrigatório de protetor auricular nos corredores.', 1)")
            .arg(kAgente));
    // Last year's map, in force, with the Almoxarifado.
    mapa(kAnterior, kLocal, 2, 2);
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status = 1, Dta_IniPPRA = '%2' WHERE ID_MapRisco = %1")
            .arg(kAnterior)
            .arg(hoje.addYears(-1).toString(Qt::ISODate)));
    sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                       " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Almoxarifado', 'A09', %3, 0)")
            .arg(kAlmoxarifado)
            .arg(kCliente)
            .arg(kLocal));
    sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                       " (%1, %2, 'Almoxarife', 'C09', 0)")
            .arg(kAlmoxarife)
            .arg(kCliente));
    sql(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Status) VALUES (%1, %2, 0)")
            .arg(kAnterior)
            .arg(kAlmoxarifado));
    sql(QStringLiteral("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Tipo_Jornada, Jornada_Diaria, Status)"
                       " VALUES (%1, %2, %3, 0, 800, 0)")
            .arg(kAnterior)
            .arg(kAlmoxarifado)
            .arg(kAlmoxarife));
    // The noise of 83 stays below its limit of 85. The zeros in PPRA, LTCAT and PCMSO put the risk
    // in all three programmes of last year's map.
    sql(QStringLiteral("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_Risco,"
                       " tpAval, Nivel_Obtido1, Exposicao_Diaria, Limite_Tolerancia, PPRA, LTCAT, PCMSO, Status)"
                       " VALUES (%1, %2, %3, %4, 0, 1, 1, 83, 800, 85, 0, 0, 0, 0)")
            .arg(kAnterior)
            .arg(kAlmoxarifado)
            .arg(kAlmoxarife)
            .arg(kAgente));
    auto frm = inicia();
    ASSERT_TRUE(frm);

    // Becomes true only if the assistant closes with OK. The document is printed after that has
    // been asserted, so a failed import is not mistaken for a fault of the report.
    bool importado = false;
    noEditorDoMapa(*frm, kLocal, kMapa, &TFrmCadCli_MapRiscos::TbsPPRA, &TFrmCadCli_MapRiscos::BtnElaborarPPRA,
                   [&](TFrmCadCli_MRPPRA& f) {
        ModalScope assistente([&](QDialog* d) {
            auto* a = dynamic_cast<TFrmCadCli_MRImport*>(d);
            if (!a)
                return int(mrCancel);
            escolhe(a->DBLkpCmbLocalLev, QStringLiteral("Unidade Contagem"));
            // Moves the grid's current record to the Almoxarifado. The signal on the next line
            // carries just a column name, so the environment it ticks is the current one.
            EXPECT_TRUE(a->CdsSetores->Locate(QStringLiteral("ID_Setor"), kAlmoxarifado));
            Q_EMIT a->DBGridSetores->checkClicked(QStringLiteral("Status"));
            // No search is needed here: the Almoxarifado has a single position on last year's map,
            // and the check confirms that the record stands on it before it is ticked.
            EXPECT_EQ(a->CdsFuncoes->FieldByName(QStringLiteral("ID_Funcao"))->AsInteger(), kAlmoxarife);
            Q_EMIT a->DBGridFuncoes->checkClicked(QStringLiteral("Status"));
            EXPECT_TRUE(a->RbtnRis_ConcCadGeral->isChecked()) << "the general register's conclusions by default";
            // What was logged while the assistant was being filled in is dropped, so the message
            // of the final assertion shows what the confirmation said.
            log.clear();
            log.answer(mbYes);
            a->BtnConfirmar->click();
            // The result is read after the click, when the assistant has either accepted and
            // closed with OK or stayed as it was.
            importado = a->result() == mrOk;
            return a->result();
        });
        // Emits the label's signal in place of a mouse click on its link. The assistant's scope
        // above must already exist, because the modal window opens during this call.
        Q_EMIT f.LbImportarLotacoes->linkActivated(QStringLiteral("#"));
    });
    ASSERT_TRUE(importado) << log.texts().join(u'|').toStdString();

    Impressao doc;
    noMapaDoCliente(*frm, kLocal, kMapa, [&](TFrmCadCli_MapRiscos& f) {
        f.PgcMap_Riscos->setCurrentWidget(f.TbsPPRA);
        QPushButton* botao = f.Documentos[0].BtnPersonalizado;
        ASSERT_TRUE(botao->isEnabled());
        // The map is opened again for printing, after the editor has been left, so the document is
        // made from what the import stored.
        previa(doc, "13-ppra-personalizado-importado", [botao] { botao->click(); });
        EXPECT_TRUE(soPerguntaSalvar()) << log.texts().join(u'|').toStdString();
    });
    ASSERT_FALSE(doc.pdf.isEmpty());
    const QString ppra = doc.pdf.join(u' ');
    // The number 3.4 follows from the data: this test adds no introduction, so the environments
    // are section 3, and the three of mapaDoLocal take 3.1 to 3.3 ahead of the imported one.
    for (const char* t : {"3.4 Almoxarifado", "3.4.1 Almoxarife", "Ruído de empilhadeiras",
                          "Uso obrigatório de protetor auricular nos corredores."})
        EXPECT_TRUE(ppra.contains(QString::fromUtf8(t))) << t;
}
