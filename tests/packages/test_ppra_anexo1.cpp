// The PPRA's annex I evaluation table (rpt_ppra_annex1) on the real
// application server, loaded as the launcher loads it, over a fixture map:
// four environments (one deactivated, one without positions), positions with
// and without risks, risks of three groups with their lists (sources,
// propagation, contact, damages, EPI/EPC, measures), a risk outside the PPRA
// whose equipment is still listed, and equipment with a calibration history.
// Also the texts that depend on the data alone (codes, times, lists).

#include "PackageConnectionSupport.h"
#include "TabelaAvaliacaoFixture.h"

#include "platform/remote/RemoteTestSupport.h" // PrintTo(QString)

#include "packages/programas/UPPRAAnexoIRegras.h"
#include "packages/programas/UQR_PPRAAnexoI.h"
#include "packages/support/UDM_Packs.h"
#include "packages/support/VOSystem.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/packages/Package.h"
#include "platform/packages/PackageForm.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/ImageTestSupport.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vemo;
using namespace vemo::packs;
using namespace packagetest;

// --- Texts of the data alone -----------------------------------------------------------------

TEST(PPRAAnexoIRegras, CodesTimesAndLabels)
{
    // Times are held as hour and minute digits in one number: 730 splits into 7 and 30, and each
    // part is padded to two digits. A null gives an empty text rather than "00:00".
    EXPECT_EQ(fHoraMinuto(730), QStringLiteral("07:30"));
    EXPECT_EQ(fHoraMinuto(QVariant()), QString());
    // One table drives three functions over the same code. Zero and null must stay apart: 0 prints
    // "N/A", while null prints nothing, as does an unknown code such as 5. Code 4 exists only in
    // the degree scale, so the other two columns are empty there.
    const struct {
        QVariant codigo;
        const char *frequencia, *intensidade, *grau;
    } codigos[] = {
        {0, "N/A", "N/A", "N/A"},        {1, "Eventual", "Baixa", "Baixo"},   {2, "Intermitente", "Média", "Médio"},
        {3, "Permanente", "Alta", "Alto"}, {4, "", "", "Iminente"},            {5, "", "", ""},
        {QVariant(), "", "", ""},
    };
    // The expected texts are narrow literals with accents, so they go through fromUtf8; reading
    // them as Latin-1 would turn "Média" into two wrong characters and fail the comparison.
    for (const auto& c : codigos) {
        SCOPED_TRACE(c.codigo.toString().toStdString());
        EXPECT_EQ(fFrequenciaExposicao(c.codigo), QString::fromUtf8(c.frequencia));
        EXPECT_EQ(fIntensidadeExposicao(c.codigo), QString::fromUtf8(c.intensidade));
        EXPECT_EQ(fGrauRisco(c.codigo), QString::fromUtf8(c.grau));
    }
    // The stored flags run opposite to C++ truth: 0 means yes and 1 means no. Null must count as
    // no, which a plain toInt() would get wrong, since it turns an empty QVariant into 0. The
    // photo flag follows the same rule.
    EXPECT_EQ(fEficaz(0), QStringLiteral("S"));
    EXPECT_EQ(fEficaz(1), QStringLiteral("N"));
    EXPECT_EQ(fEficaz(QVariant()), QStringLiteral("N"));
    EXPECT_TRUE(fFotoGuardada(0));
    EXPECT_FALSE(fFotoGuardada(1));
    EXPECT_FALSE(fFotoGuardada(QVariant()));

    // The first argument picks the source: 0 takes the first text, 1 takes the second, and another
    // value such as 2 gives an empty text instead of falling back to either.
    EXPECT_EQ(fAtividadeCargo(0, QStringLiteral("Opera o forno"), QStringLiteral("Família")),
              QStringLiteral("Opera o forno"));
    EXPECT_EQ(fAtividadeCargo(1, QStringLiteral("Opera o forno"), QStringLiteral("Família")), QStringLiteral("Família"));
    EXPECT_EQ(fAtividadeCargo(2, QStringLiteral("Opera o forno"), QStringLiteral("Família")), QString());

    // Type 0 uses only the daily time. Type 1 uses the pair x and y, and the unit decides how they
    // read: unit 0 treats them as clock times, so 1200 becomes "12:00", while units 1 and 2 print
    // the plain numbers. An unknown unit such as 5 keeps the pair and drops the suffix, but a
    // missing y empties the whole text.
    const struct {
        QVariant tipo, diaria, unidade, x, y;
        const char* texto;
    } jornadas[] = {
        {0, 800, QVariant(), QVariant(), QVariant(), "08:00 (hh:mm)"},
        {1, QVariant(), 0, 1200, 3600, "12:00 X 36:00 Em Horas (hh:mm)"},
        {1, QVariant(), 1, 12, 36, "12 X 36 Em Dias"},
        {1, QVariant(), 2, 6, 1, "6 X 1 Em Meses"},
        {1, QVariant(), 5, 6, 1, "6 X 1"},
        {1, QVariant(), 1, 12, QVariant(), ""},
    };
    for (const auto& j : jornadas)
        EXPECT_EQ(fJornadaCargo(j.tipo, j.diaria, j.unidade, j.x, j.y), QString::fromUtf8(j.texto));

    // The six digits are cut after the fourth: 7243 and 15.
    EXPECT_EQ(fCodigoCBO(QStringLiteral("724315")), QStringLiteral("7243-15"));
    // The decimal separator is a comma whatever the machine's locale. A null value prints "N/A"
    // alone, without its unit.
    EXPECT_EQ(fValorUnidade(92.5, QStringLiteral("dB(A)")), QStringLiteral("92,5 dB(A)"));
    EXPECT_EQ(fValorUnidade(QVariant(), QStringLiteral("dB(A)")), QStringLiteral("N/A"));
    EXPECT_EQ(fTituloLimite(0), QStringLiteral("Limite de Tolerância"));
    EXPECT_EQ(fTituloLimite(1), QStringLiteral("Mínimo Exigido"));

    // The frames of long labels.
    EXPECT_EQ(fAlturaRotuloBloco(QString(61, u'x')), 22);
    // Heights change exactly at these lengths, so both sides of each limit are tested. A block
    // label doubles from 22 to 44 at its 62nd character. An agent label goes from 22 to 40 at 72
    // characters and to 60 at 141; its steps are not multiples of 22.
    EXPECT_EQ(fAlturaRotuloBloco(QString(62, u'x')), 44);
    EXPECT_EQ(fAlturaRotuloAgente(QString(71, u'x')).altura, 22);
    EXPECT_EQ(fAlturaRotuloAgente(QString(72, u'x')).altura, 40);
    EXPECT_EQ(fAlturaRotuloAgente(QString(140, u'x')).altura, 40);
    EXPECT_EQ(fAlturaRotuloAgente(QString(141, u'x')).altura, 60);

    // The number is padded to two digits and the run of spaces after it is part of the text, so
    // the printed lists further down compare against the same gap.
    EXPECT_EQ(fLinhaMedida(3, QStringLiteral("Sinalização")), QStringLiteral("03       Sinalização"));
    // Items are dealt out across the row, not down the column: the 1st, 3rd and 5th go left, the
    // 2nd and 4th right. With an odd count the right-hand lists are one shorter and get no blank
    // filler.
    const ListaDuasColunas l = fListaDuasColunas({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                                  QStringLiteral("D"), QStringLiteral("E")});
    EXPECT_EQ(l.numerosEsquerda, (QStringList{QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("05")}));
    EXPECT_EQ(l.descricoesEsquerda, (QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("E")}));
    EXPECT_EQ(l.numerosDireita, (QStringList{QStringLiteral("02"), QStringLiteral("04")}));
    EXPECT_EQ(l.descricoesDireita, (QStringList{QStringLiteral("B"), QStringLiteral("D")}));

    // A zero second argument leaves the "CG" part out of the name; 7 adds "CG7". The last
    // argument, the photo's number, is padded to two digits.
    EXPECT_EQ(fArquivoFoto(15, 0, 2), QStringLiteral("LT15_02.jpg"));
    EXPECT_EQ(fArquivoFoto(15, 7, 4), QStringLiteral("LT15CG7_04.jpg"));
    // The folder is relative, uses backslashes and has no trailing separator, so a caller joining
    // it to a file name has to add one.
    EXPECT_EQ(fPastaFotos(3, 9), QStringLiteral("Documentos\\ID_CLI3\\PPRA\\ID_MR9"));
}

// --- The package on the server ---------------------------------------------------------------

namespace {

constexpr int kCliente = 971100;
// The SQL in the test that deletes an opinion row repeats this id as a literal, so the two have to
// change together.
constexpr int kMapa = 97101;          // the full fixture
constexpr int kMapaSemEquip = 97102;  // no equipment, no opinion, counted head count
constexpr int kProfissional = 971400;

using tabelaavaliacao::exec;
using tabelaavaliacao::fLinhasCelula;
using tabelaavaliacao::fTopoLegendaAbaixo;
using tabelaavaliacao::LinhasCelula;
using tabelaavaliacao::TecnicaDaMedicao;

// Loads the package, creates its form by class name and hands it the parameters as a hint, then
// finds reports and datasets by object name. The pointers it returns belong to the form and die
// with this object.
class Anexo {
public:
    // Members initialise in declaration order, so the package is loaded before CreateClass asks
    // for the form. Without a second argument the hint becomes, for example, "971100;97101;". A
    // non-empty one replaces the whole hint, and iMapa is then ignored.
    explicit Anexo(int iMapa, const QString& parametros = {})
      : m_pacote(QStringLiteral(VEMO_PACOTES_DIR) + PackageFileName(QStringLiteral("rpt_ppra_annex1.bpl"))),
        m_form(CreateClass(QStringLiteral("TQRFrm_PPRAAnexoI")))
    {
        // The form can be null here, so that a test can report it with ASSERT_NE instead of
        // crashing in the constructor.
        if (m_form)
            SetHint(m_form.get(), parametros.isEmpty() ? QStringLiteral("%1;%2;").arg(kCliente).arg(iMapa) : parametros);
    }
    // The form has to go while the package is still loaded, because its destructor runs code from
    // that package.
    ~Anexo() { m_form.reset(); }

    FormBase* form() const { return m_form.get(); }
    CompositeReport* composto() const { return m_form->findChild<CompositeReport*>(QStringLiteral("QRCompositeReport1")); }
    ClientDataSet* dados(const char* nome) const { return m_form->findChild<ClientDataSet*>(QString::fromLatin1(nome)); }
    // The launcher's mode 2.
    QList<ReportPage> imprime() const
    {
        // The order matters: the first pass's result is stored in the tag before the second pass
        // starts, and the pages returned are the ones the second pass leaves.
        CompositeReport* c = composto();
        SetTag(c, c->Prepare());
        c->Prepare();
        return c->Pages();
    }

private:
    // Keep this declared before m_form. The order of these two members decides both that loading
    // comes first and that unloading comes last.
    LoadedPackage m_pacote;
    std::unique_ptr<FormBase> m_form;
};

// Gathers the texts of one named item over all pages, in page order. Since empty texts are
// dropped, an index counts printed values and not table rows: the six rows of the full map give
// only three head counts, for instance.
QStringList textos(const QList<ReportPage>& paginas, const char* nome)
{
    QStringList t;
    for (const ReportPage& p : paginas)
        for (const PageItem* i : p.ItemsOf(QString::fromLatin1(nome)))
            if (!i->text.isEmpty()) // a cell's frame is an item of its own
                t << i->text;
    return t;
}

// Items are joined by line breaks, so a search for a phrase succeeds only where the phrase sits
// within a single text.
QString todos(const ReportPage& p)
{
    return p.Texts().join(u'\n');
}

// Points the application at the test server for the length of one test. The path is set in SetUp,
// before a test body builds its Anexo, and the message log starts afresh with each test object.
// The database rows, by contrast, are shared by the whole suite, so a test that changes them must
// put them back.
class PPRAAnexoI : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, with the login ahead of the creation of the
    // maps.
    static void SetUpTestSuite()
    {
        vemo::testing::TestServer::shared().logIn();
        tabelaavaliacao::pCriaMapas();
    }

    void SetUp() override
    {
        // The application path is a global, so the old value is kept for TearDown.
        // QTemporaryDir::path() has no trailing slash, hence the one added here.
        m_appPath = packs::gsAppPath;
        packs::gsAppPath = m_pasta.path() + u'/';
        const auto& server = vemo::testing::TestServer::shared();
        writeConnectionFile(packs::gsAppPath, {{QStringLiteral("HostPack"), server.host()},
                                               {QStringLiteral("PortPack"), QString::number(server.port())}});
    }
    // The temporary folder is deleted with the fixture object, just after this; leaving the global
    // untouched would hand later tests a path that no longer exists.
    void TearDown() override { packs::gsAppPath = m_appPath; }

    QTemporaryDir m_pasta;
    QString m_appPath;
    vemo::testing::MessageLog messages;
};

} // namespace

// Every query against the fixture: the rows each dataset holds.
TEST_F(PPRAAnexoI, EachQueryReadsTheMapsRows)
{
    // The accessors dereference the form without checking it, so the assertion has to come before
    // the first use.
    Anexo a(kMapa);
    ASSERT_NE(a.form(), nullptr);
    EXPECT_EQ(a.form()->windowTitle(), QStringLiteral("Vemo® q5 - Tabela I PPRA"));
    // The pages are not needed here; the pass is run so that the datasets below are read in the
    // state in which printing leaves them.
    a.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();

    // The table's rows: the deactivated environment and the risk outside the PPRA are not there; the
    // environment without positions and the position without risks give one row each.
    ClientDataSet* t = a.dados("CdsAnexoPPRA");
    // Each row becomes "environment/position/agent", and a null part turns into an empty string,
    // so "Pátio//" is an environment with neither position nor agent. Comparing the lists also
    // fixes the order of the rows.
    QStringList linhas;
    for (t->First(); !t->Eof(); t->Next())
        linhas << t->FieldByName(QStringLiteral("Dsc_Lotacao"))->AsString() + u'/'
                      + t->FieldByName(QStringLiteral("Dsc_Cargo"))->AsString() + u'/'
                      + t->FieldByName(QStringLiteral("DSC_AGENTE"))->AsString();
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("Fundição/Forneiro/Ruído contínuo T"),
                                   QStringLiteral("Fundição/Forneiro/Poeira mineral T"),
                                   QStringLiteral("Fundição/Ajudante de Fundição/Iluminância T"),
                                   QStringLiteral("Fundição/Ajudante de Fundição/Bactérias T"),
                                   QStringLiteral("Almoxarifado/Almoxarife/"), QStringLiteral("Pátio//")}));

    // The counts are for the whole map, not for the current environment or risk: the three
    // positions, for example, belong to two different environments.
    const struct {
        const char* dataset;
        int linhas;
    } contagens[] = {
        {"CdsPPRA", 1},          {"CdsLotacoesAD", 1},     {"CdsLotacoes_MedControle", 1}, {"CdsCargosAD", 3},
        {"CdsCargos_MedControle", 1}, {"CdsRiscosAD", 5}, {"CdsFonGeradoras", 7},   {"CdsMeiPropagacao", 1},
        {"CdsViaPenetracao", 1}, {"CdsPosDanSaude", 1},    {"CdsEPI", 2},                 {"CdsEPC", 1},
        {"CdsRisco_MedControle", 1}, {"CdsEquipUtilizados", 2}, {"CdsProfResp", 1},     {"CdsEmpresa", 1},
        {"CdsCliente", 1},
    };
    for (const auto& c : contagens)
        EXPECT_EQ(a.dados(c.dataset)->RecordCount(), c.linhas) << c.dataset;

    // The equipment: the risk outside the PPRA still lists its equipment; the latest calibration in the
    // programme's period with the history's validity (a year less a day).
    ClientDataSet* e = a.dados("CdsEquipUtilizados");
    // Locate moves the dataset to the row it finds, and the field reads that follow depend on that
    // position; hence an assertion that stops the test.
    ASSERT_TRUE(e->Locate(QStringLiteral("DSC_EQUIPAMENTO"), QStringLiteral("Decibelímetro T")));
    EXPECT_EQ(e->FieldByName(QStringLiteral("DTA_AFERICAO"))->Value().toDate(), QDate(2024, 3, 10));
    // Calibrated on 10 March 2024, a year's validity less one day ends on 9 March 2025.
    EXPECT_EQ(e->FieldByName(QStringLiteral("DTA_VALIDADE"))->Value().toDate(), QDate(2025, 3, 9));
    ASSERT_TRUE(e->Locate(QStringLiteral("DSC_EQUIPAMENTO"), QStringLiteral("Bomba de amostragem T")));
    // Equipment without a calibration in the results keeps its row, with a null date.
    EXPECT_TRUE(e->FieldByName(QStringLiteral("DTA_AFERICAO"))->IsNull());
}

// The printed table: one environment a page, its positions and risks with their values and lists.
TEST_F(PPRAAnexoI, PrintsTheEnvironmentPositionAgentTable)
{
    Anexo a(kMapa);
    const QList<ReportPage> paginas = a.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    // Three environments on a page each plus the equipment report make four. It is a lower limit
    // because content may run on to further pages, and it must stop the test because the first and
    // last pages are read below.
    ASSERT_GE(paginas.size(), 4);
    EXPECT_EQ(a.composto()->Reports().size(), 3) << "table, equipment and outsourced employees";

    EXPECT_EQ(textos(paginas, "QRLbLotacao"),
              (QStringList{QStringLiteral("Fundição (A01)"), QStringLiteral("Almoxarifado (A02)"),
                           QStringLiteral("Pátio (A04)")}));
    // The environment without positions still goes through the same "name (code)" pattern, which
    // leaves " ()" when both parts are empty.
    EXPECT_EQ(textos(paginas, "QRLbCargo"),
              (QStringList{QStringLiteral("Forneiro (C01)"), QStringLiteral("Ajudante de Fundição (C02)"),
                           QStringLiteral("Almoxarife (C03)"), QStringLiteral(" ()")}));
    // Two rows have no agent, the storekeeper's and the one of the environment without positions,
    // so " ()" appears twice.
    EXPECT_EQ(textos(paginas, "QRLbAgente"),
              (QStringList{QStringLiteral("Ruído contínuo T (0201001)"), QStringLiteral("Poeira mineral T (0101001)"),
                           QStringLiteral("Iluminância T (0299001)"), QStringLiteral("Bactérias T (0301001)"),
                           QStringLiteral(" ()"), QStringLiteral(" ()")}));
    // A list of one means that only one of the three environments printed a value; textos drops
    // the blanks of the others. The same holds for the area and the roof below.
    EXPECT_EQ(textos(paginas, "QRLbGHE"), QStringList{QStringLiteral("GHE Fusão")});
    EXPECT_EQ(textos(paginas, "QRLbArea"), QStringList{QStringLiteral("120,5")});
    EXPECT_EQ(textos(paginas, "QRLbCobertura"), QStringList{QStringLiteral("Telha metálica")});
    // As in fFotoGuardada, 0 is the flag that marks a photo as kept, so of the four only the
    // second has its caption printed.
    EXPECT_EQ(textos(paginas, "QRLbLegendaFotoLotacao2"), QStringList{QStringLiteral("Forno 2")})
        << "flags 1, 0, 1, 1: photo 2 alone";
    EXPECT_TRUE(textos(paginas, "QRLbLegendaFotoLotacao1").isEmpty());
    EXPECT_TRUE(textos(paginas, "QRLbLegendaFotoLotacao3").isEmpty());

    // Positions: CBO, activity by TIPO_ATIVLEV, working time, head count.
    EXPECT_EQ(textos(paginas, "QRLbCBO").first(), QStringLiteral("9987-05"));
    // The text may be split over several items, so the pieces are joined with a space and the
    // check does not depend on where lines break.
    EXPECT_EQ(textos(paginas, "QRRichAtividade").join(u' '),
              QStringLiteral("Opera o forno de indução e vaza o metal. Conduzem fornos de fundição. Recebe e guarda "
                             "materiais."));
    // The three working times cover a shift in hours, a daily time and a shift in days. The row
    // without a position prints none and leaves no entry.
    EXPECT_EQ(textos(paginas, "QRLbJornada"),
              (QStringList{QStringLiteral("12:00 X 36:00 Em Horas (hh:mm)"), QStringLiteral("08:00 (hh:mm)"),
                           QStringLiteral("12 X 36 Em Dias")}));
    EXPECT_EQ(textos(paginas, "QRLbQtdeFunc"),
              (QStringList{QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("2")}));
    EXPECT_EQ(textos(paginas, "ChildBandLotacao_MedContoleItem_Memo1"),
              QStringList{QStringLiteral("01       Sinalização T")}) << "ST 1 is not listed";
    EXPECT_EQ(textos(paginas, "ChildBandCargo_MedContoleItem_Memo1"),
              QStringList{QStringLiteral("01       Rodízio de turnos T")});

    // The first risk: values and codes, then its lists.
    EXPECT_EQ(textos(paginas, "QRLbRisco").mid(0, 4),
              (QStringList{QStringLiteral("Físico T"), QStringLiteral("Químico T"), QStringLiteral("Físico T"),
                           QStringLiteral("Biológico T")}));
    // The second agent has no measured value and prints "N/A", with no unit; its exposure time and
    // equipment do the same below.
    const QStringList niveis = textos(paginas, "QRLbNivelObtido");
    EXPECT_EQ(niveis.mid(0, 3), (QStringList{QStringLiteral("92,5 dB(A) T"), QStringLiteral("N/A"),
                                             QStringLiteral("150 dB(A) T")}));
    EXPECT_EQ(textos(paginas, "QRLbExposicao").mid(0, 2), (QStringList{QStringLiteral("08:00"), QStringLiteral("N/A")}));
    // The heading changes from agent to agent. For the third one the limit is a minimum, so its
    // 150 is to be read as falling short of the 300 required, not as staying under a ceiling.
    EXPECT_EQ(textos(paginas, "QRLbTituloLimite").mid(0, 3),
              (QStringList{QStringLiteral("Limite de Tolerância"), QStringLiteral("Limite de Tolerância"),
                           QStringLiteral("Mínimo Exigido")}));
    EXPECT_EQ(textos(paginas, "QRLbLimite").first(), QStringLiteral("85 dB(A) T"));
    EXPECT_EQ(textos(paginas, "QRLbEquipamento").mid(0, 2),
              (QStringList{QStringLiteral("Decibelímetro T"), QStringLiteral("N/A")}));
    EXPECT_EQ(textos(paginas, "QRLbTecnica").first(), QStringLiteral("Dosimetria T"));
    // Only two entries come back from a cut of four, because mid() does not pad and textos has
    // already skipped the blanks.
    EXPECT_EQ(textos(paginas, "QRLbFrequencia").mid(0, 4),
              (QStringList{QStringLiteral("Permanente"), QStringLiteral("Intermitente")}))
        << "null and 7 print nothing";
    EXPECT_EQ(textos(paginas, "QRLbTipoExposicao").first(), QStringLiteral("Alta"));
    // Code 4 is the one that gives this word, and it has a meaning only in the degree scale.
    EXPECT_EQ(textos(paginas, "QRLbGrauRisco").first(), QStringLiteral("Iminente"));

    // Five sources read across two columns; the next agent starts again at 01.
    EXPECT_EQ(textos(paginas, "ChildBandRisco_FonGaradoraItem_Memo1"),
              (QStringList{QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("05"), QStringLiteral("01")}));
    EXPECT_EQ(textos(paginas, "ChildBandRisco_FonGaradoraItem_Memo2"),
              (QStringList{QStringLiteral("Fonte A"), QStringLiteral("Fonte C"), QStringLiteral("Fonte E"),
                           QStringLiteral("Fonte A")}));
    EXPECT_EQ(textos(paginas, "ChildBandRisco_FonGaradoraItem_Memo3"),
              (QStringList{QStringLiteral("02"), QStringLiteral("04"), QStringLiteral("02")}));
    EXPECT_EQ(textos(paginas, "ChildBandRisco_MeiPropagacaoItem_Memo2"), QStringList{QStringLiteral("Ar T")});
    EXPECT_EQ(textos(paginas, "ChildBandRisco_ViaPenetracaoItem_Memo2"), QStringList{QStringLiteral("Auditiva T")});
    EXPECT_EQ(textos(paginas, "ChildBandRisco_PosDanSaudeItem_Memo2"), QStringList{QStringLiteral("Perda auditiva T")});
    // The three columns are read in parallel: the glove has 97002 and "N", the ear protector 97001
    // and "S". The rows follow the name, not the number, which is why 97002 comes first.
    EXPECT_EQ(textos(paginas, "ChildBandRisco_EPIItem_Memo1"),
              (QStringList{QStringLiteral("Luva T"), QStringLiteral("Protetor auricular T")}));
    EXPECT_EQ(textos(paginas, "ChildBandRisco_EPIItem_Memo2"),
              (QStringList{QStringLiteral("97002"), QStringLiteral("97001")}));
    EXPECT_EQ(textos(paginas, "ChildBandRisco_EPIItem_Memo3"), (QStringList{QStringLiteral("N"), QStringLiteral("S")}));
    EXPECT_EQ(textos(paginas, "ChildBandRisco_EPCItem_Memo2"), QStringList{QStringLiteral("S")});
    EXPECT_EQ(textos(paginas, "ChildBandRisco_MedControleItem_Memo2"),
              QStringList{QStringLiteral("Manutenção preventiva T")});
    EXPECT_EQ(textos(paginas, "QRRichConc_PPRA"), QStringList{QStringLiteral("Exposição acima do limite de tolerância.")})
        << "only the risk with an opinion prints its footer";

    // The general opinion, the equipment report with its calibration, the page labels.
    EXPECT_EQ(textos(paginas, "QRRichConc_PPRAGeral"),
              QStringList{QStringLiteral("Os riscos estão sob controle com as medidas propostas.")});
    EXPECT_EQ(textos(paginas, "QRLbEquip_Descricao"),
              (QStringList{QStringLiteral("Bomba de amostragem T"), QStringLiteral("Decibelímetro T")}));
    // Two pieces of equipment but one date: the pump has no calibration, so its cell is blank and
    // skipped.
    EXPECT_EQ(textos(paginas, "QRLbEquip_Afericao"), (QStringList{QStringLiteral("10/03/2024")}));
    EXPECT_EQ(textos(paginas, "QRRichEquip_Obs"), QStringList{QStringLiteral("Classe 2, com filtro A.")});
    // The total is taken from the pages actually produced. The numbering therefore has to run
    // through the whole composite instead of starting again in each report.
    const QString total = QString::number(paginas.size());
    EXPECT_EQ(textos(paginas, "QRSysDataNro_Pagina").first(), QStringLiteral("Página 1 de ") + total);
    // A single arg() fills both places, since it replaces every occurrence of %1.
    EXPECT_EQ(textos(paginas, "QRSysDataNro_Pagina").last(), QStringLiteral("Página %1 de %1").arg(total));
    EXPECT_TRUE(todos(paginas.last()).contains(QStringLiteral("PPRA - TABELA I - 2")));
    EXPECT_EQ(textos(paginas, "QRLbCliente").first(), QStringLiteral("Siderúrgica Tabela Ltda"));
    // The pointer refers to an item inside paginas, so the list must stay alive while it is used.
    const PageItem* assinatura = paginas[0].FindItem(QStringLiteral("QRImgAssinatura"));
    ASSERT_NE(assinatura, nullptr) << "client and professional allow the scanned signature";
    EXPECT_EQ(assinatura->image.size(), QSize(150, 40));
    EXPECT_NE(paginas.last().FindItem(QStringLiteral("QRImgAssinatura")), nullptr) << "copied to the equipment report";
}

// A measured risk without its extra row (no technical opinion typed yet) prints its evaluation.
TEST_F(PPRAAnexoI, ARiskWithoutItsOpinionRowPrintsItsEvaluation)
{
    // The row is removed before the form exists, so the report loads its data without it. The
    // measurement itself is stored elsewhere and must still print.
    exec("DELETE FROM Cli_MRRiscosAd WHERE ID_MapRisco = 97101 AND ID_Agente = 9713");
    // The guard also runs when an assertion leaves the test early. It puts the row back with a
    // null opinion, because the full print test expects exactly one opinion in this map.
    const auto fim = qScopeGuard([] {
        exec("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, Conc_PPRA)"
             " VALUES (97101, 971110, 971112, 9713, 1, NULL)");
    });
    Anexo a(kMapa);
    const QList<ReportPage> paginas = a.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(textos(paginas, "QRLbNivelObtido").mid(0, 3),
              (QStringList{QStringLiteral("92,5 dB(A) T"), QStringLiteral("N/A"), QStringLiteral("150 dB(A) T")}));
    // value(2) gives an empty text when the list is too short, so a lost row shows up as a failed
    // comparison and not as an invalid access.
    EXPECT_EQ(textos(paginas, "QRLbLimite").value(2), QStringLiteral("300 dB(A) T"));
}

// A technique longer than its cell: the row of values grows and every word of it prints, on two lines
// or on three (capitals are wide); the captions below move down with it.
TEST_F(PPRAAnexoI, ALongTechniquePrintsWhole)
{
    // The first text has 48 characters and the second exactly 50, the column's full width. They
    // are nearly the same length, so the extra line comes from the width of the capitals.
    const struct {
        const char* tecnica;
        qsizetype linhas;
    } casos[] = {{"Dosimetria de ruído com medidor na lapela T, 8 h", 2},
                 {"DOSIMETRIA DE RUÍDO CONFORME NHO 01 FUNDACENTRO 8H", 3}};
    for (const auto& c : casos) {
        const QString longa = QString::fromUtf8(c.tecnica);
        SCOPED_TRACE(longa.toStdString());
        // QString counts characters, so an accented letter is one here, although it takes two
        // bytes in the UTF-8 literal.
        ASSERT_LE(longa.size(), 50) << "the column holds 50";
        // A named local, so that it lasts until the end of the iteration and outlives the form,
        // which is declared after it.
        const TecnicaDaMedicao tecnica(longa);
        Anexo a(kMapa);
        const QList<ReportPage> paginas = a.imprime();
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();

        // The first risk's technique, line by line.
        const LinhasCelula celula = fLinhasCelula(paginas, QStringLiteral("QRLbTecnica"), longa);
        // The count must hold before going on, as the last line is taken from this list below.
        // Comparing the joined text afterwards shows that no word was lost at a break.
        ASSERT_EQ(celula.linhas.size(), c.linhas) << "the technique wraps";
        EXPECT_EQ(celula.texto(), longa);
        // The next row's captions start under the technique's last line (the cell's frame takes it in).
        EXPECT_GT(fTopoLegendaAbaixo(celula, QStringLiteral("Frequência de Exposição")),
                  celula.linhas.last()->rect.bottom());
    }
}

// The provider's phone in the footer prints with its mask, a landline's and a mobile's.
TEST_F(PPRAAnexoI, TheProvidersPhoneIsMasked)
{
    // The provider's row is shared with the other tests, so its number is read first and written
    // back at the end.
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT Fone1 FROM Pessoas WHERE ID_Pessoa = 1")) && q.next());
    const QVariant antes = q.value(0);
    // Binding the saved QVariant restores a null as null, which text pasted into the statement
    // would not. The guard holds a reference to antes, which is declared earlier and so is
    // destroyed later.
    const auto fim = qScopeGuard([&antes] {
        QSqlQuery u(vemo::testing::TestServer::shared().database());
        u.prepare(QStringLiteral("UPDATE Pessoas SET Fone1 = :f WHERE ID_Pessoa = 1"));
        u.bindValue(QStringLiteral(":f"), antes);
        u.exec();
    });
    // Ten digits split 2+4+4 and eleven split 2+5+4; the length alone decides where the hyphen
    // goes.
    const struct {
        const char* digitos;
        const char* impresso;
    } casos[] = {{"1133334444", "Tel: (11)3333-4444"}, {"11987654321", "Tel: (11)98765-4321"}};
    for (const auto& c : casos) {
        // The number is changed before the form is created, so each pass loads the new one.
        exec(QStringLiteral("UPDATE Pessoas SET Fone1 = '%1' WHERE ID_Pessoa = 1").arg(QLatin1String(c.digitos)));
        Anexo a(kMapa);
        const QList<ReportPage> paginas = a.imprime();
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        const QStringList contato = textos(paginas, "QRLbContato");
        ASSERT_FALSE(contato.isEmpty());
        // Only the start is compared, since the label may go on after the phone.
        EXPECT_TRUE(contato.first().startsWith(QLatin1String(c.impresso))) << contato.first().toStdString();
    }
}

// Without equipment the composite holds no equipment report; no opinion, no title; a counted head count.
TEST_F(PPRAAnexoI, AMapWithoutEquipmentOrOpinion)
{
    Anexo a(kMapaSemEquip);
    const QList<ReportPage> paginas = a.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    // Stops the test if the count is wrong, because paginas[0] is read below.
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(a.composto()->Reports().size(), 2);
    EXPECT_FALSE(a.composto()->Reports().contains(a.form()->findChild<Report*>(QStringLiteral("QuickRepEquipUtilizados"))));
    EXPECT_FALSE(todos(paginas[0]).contains(QStringLiteral("Parecer Técnico Geral do PPRA")));
    EXPECT_FALSE(todos(paginas[0]).contains(QStringLiteral("Equipamentos Utilizados")));
    EXPECT_EQ(textos(paginas, "QRLbQtdeFunc"), QStringList{QStringLiteral("3")}) << "the active allocations";
    EXPECT_EQ(textos(paginas, "QRSysDataNro_Pagina"), QStringList{QStringLiteral("Página 1 de 1")});
}

// A load that fails prints nothing: the message, and the launcher's pass stops.
TEST_F(PPRAAnexoI, AFailedLoadPrintsNothing)
{
    // Three ways to fail that must look the same to the user: a map id that is not a plain number,
    // a list that ends before the map id, and a well-formed id for which no map is found.
    for (const QString& p : {QStringLiteral("971100;97101 OR 1=1;"), QStringLiteral("971100;"),
                             QStringLiteral("971100;999999;")}) {
        SCOPED_TRACE(p.toStdString());
        // The log lasts for the whole test, so without this the second case would also see the
        // first one's message.
        messages.clear();
        Anexo a(0, p);
        // Prepare is called directly because the exception has to come from the first pass;
        // nothing after it in the launcher's sequence may run.
        EXPECT_THROW(a.composto()->Prepare(), AbortException);
        EXPECT_EQ(messages.texts(), QStringList{kErroPPRAAnexoI});
        EXPECT_TRUE(a.composto()->Pages().isEmpty());
        // The main dataset must end up closed, so that a failed load leaves no rows behind for a
        // later read.
        EXPECT_FALSE(a.dados("CdsPPRA")->Active());
    }
}

// The risk map module alone reads every table of the annex. The PDF's text holds the risks in the table.
TEST_F(PPRAAnexoI, PrintsToPdfForAUserWithTheRiskMapModuleOnly)
{
    const int usuario = vemo::testing::TestServer::testUserId();
    // The user gets one menu and one module. In the module's row Consultar is 0 and the other
    // three are 1: as with the flags tested above, 0 is the value that grants, so the user may
    // read but not change.
    exec(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 2, 0)").arg(usuario));
    exec(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                        " Excluir) VALUES (%1, 2, 301, 0, 0, 1, 1, 1)")
             .arg(usuario));
    // The guard deletes by user and not by module, so the test relies on this user having no other
    // rows in the two tables.
    const auto devolve = qScopeGuard([usuario] {
        exec(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(usuario));
        exec(QStringLiteral("DELETE FROM Usu_PerfMenus WHERE ID_Usuario = %1").arg(usuario));
    });
    Anexo a(kMapa);
    // This pass fills the composite that ExportPDF receives below.
    a.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();

    QTemporaryDir temporaria;
    // With the variable set, the PDF is written to that folder and stays there for inspection.
    // Otherwise it goes to the temporary folder and disappears with it at the end of the test.
    const QByteArray capturas = qgetenv("VEMO_CAPTURAS");
    const QString pasta = capturas.isEmpty() ? temporaria.path() : QString::fromLocal8Bit(capturas);
    QDir().mkpath(pasta);
    const QString pdf = pasta + QStringLiteral("/ppra_anexo1.pdf");
    ExportPDF(*a.composto(), pdf);
    ASSERT_GT(QFileInfo(pdf).size(), 0);
    QProcess texto;
    // The pdftotext program has to be on the PATH. The final "-" sends the text to standard
    // output, where readAllStandardOutput picks it up. The wait also returns false if the program
    // cannot start, so a machine without it fails at the assertion.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(30000));
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    // The tool extracts only what was drawn as text, so these matches also show that the words can
    // be searched in the PDF and are not just part of a picture.
    for (const char* esperado : {"PPRA - TABELA I", "PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS", "Ruído contínuo T (0201001)",
                                 "Poeira mineral T (0101001)", "Bactérias T (0301001)", "Fator de Risco",
                                 "Fontes Geradoras", "Protetor auricular T", "Equipamentos Utilizados nas Avaliações",
                                 "Parecer Técnico Geral do PPRA"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
    // An absence proves something only when the text was really extracted; the matches above make
    // sure that t is not simply empty.
    EXPECT_FALSE(t.contains(QStringLiteral("Fumos fora do PPRA"))) << "the risk outside the PPRA";
    EXPECT_FALSE(t.contains(QStringLiteral("Galpão Desativado")));
}
