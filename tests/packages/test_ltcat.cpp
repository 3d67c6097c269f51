// The LTCAT's documents: the findings of a risk, the GFIP code of a
// position and the sizing of the annex's justified memos as tables
// (packages/programas ULTCATRegras); the annex printed on the server.

#include "PackageConnectionSupport.h"
#include "TabelaAvaliacaoFixture.h"

#include "packages/programas/ULTCATRegras.h"

#include "packages/support/UDM_Packs.h"
#include "packages/support/VOSystem.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/packages/Package.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPage.h"
#include "platform/remote/RemoteTestSupport.h" // PrintTo(QString)
#include "platform/ui/FormBase.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/PdfTexts.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace vemo::packs;

// The codes come in pairs that share a retirement age: 2 and 6 give 15 years, 3 and 7 give 20, 4
// and 8 give 25, and just the printed number tells the two apart. Code 0 prints words instead of
// its number. An unlisted code such as 42 keeps the number and separator with nothing after them,
// while a null code gives an empty text, so null must not be folded into 0.
TEST(LTCATRegras, GFIPTextsByCode)
{
    // The sentence has accents in a plain char literal, so it goes through fromUtf8 before arg
    // puts the age in place of %1.
    const char* const especial = "Exposição a agente nocivo (aposentadoria especial aos %1 anos de trabalho)";
    const struct {
        // A QVariant lets the last row pass a null code, which an int could not tell from code 0.
        QVariant codigo;
        QString texto;
    } casos[] = {
        {0, QStringLiteral("Em branco – Sem exposição a agente nocivo. Trabalhador nunca esteve exposto.")},
        {1, QStringLiteral("1 - Não exposição a agente nocivo. Trabalhador já esteve exposto")},
        {2, QStringLiteral("2 - ") + QString::fromUtf8(especial).arg(15)},
        {6, QStringLiteral("6 - ") + QString::fromUtf8(especial).arg(15)},
        {3, QStringLiteral("3 - ") + QString::fromUtf8(especial).arg(20)},
        {7, QStringLiteral("7 - ") + QString::fromUtf8(especial).arg(20)},
        {4, QStringLiteral("4 - ") + QString::fromUtf8(especial).arg(25)},
        {8, QStringLiteral("8 - ") + QString::fromUtf8(especial).arg(25)},
        {5, QStringLiteral("5 - Não exposto a agente nocivo")},
        {99, QStringLiteral("99 - Não Aplicável")},
        {42, QStringLiteral("42 - ")},
        {QVariant(), QString()},
    };
    // The code is added to a failure's output because the rows share one EXPECT; the null row
    // shows an empty code there.
    for (const auto& c : casos)
        EXPECT_EQ(fGFIP(c.codigo), c.texto) << c.codigo.toString().toStdString();
}

// The finding's code decides before the degree is looked at. With code 1 the additions are worked
// out, with 0 and 2 both print N/A whatever the degree, and with 3 or null the three texts are
// empty. The rows with degree 5 under codes 0, 2 and 3 hold that precedence in place.
TEST(LTCATRegras, InsalubrityDangerAndSpecialRetirement)
{
    const struct {
        // pct is a code and not a percentage: 1 stands for 5%, 5 for 10%, 9 for 20% and 10 for
        // 40%. A code outside these, such as 11, or a null one gives an empty addition although
        // the finding itself is still "Sim".
        QVariant codigo, pct;
        const char *achado, *insalubre, *periculoso;
    } casos[] = {
        {0, 5, "Não Identificado", "N/A", "N/A"},
        {1, 1, "Sim", "5% (grau mínimo)", "30%"},
        {1, 5, "Sim", "10% (grau médio)", "30%"},
        {1, 9, "Sim", "20% (grau máximo)", "30%"},
        {1, 10, "Sim", "40% (grau máximo)", "30%"},
        {1, 11, "Sim", "", "30%"},
        {1, QVariant(), "Sim", "", "30%"},
        {2, 5, "Não", "N/A", "N/A"},
        {3, 5, "", "", ""},
        {QVariant(), 5, "", "", ""},
    };
    for (const auto& c : casos) {
        // The trace names the pair of codes, for example "1/9", since one row feeds three separate
        // checks.
        SCOPED_TRACE(c.codigo.toString().toStdString() + "/" + c.pct.toString().toStdString());
        EXPECT_EQ(fAchadoLTCAT(c.codigo), QString::fromUtf8(c.achado));
        EXPECT_EQ(fAdicionalInsalubre(c.codigo, c.pct), QString::fromUtf8(c.insalubre));
        // The danger addition takes no degree: code 1 gives 30% in the rows with degree 11 and
        // with a null degree as well.
        EXPECT_EQ(fAdicionalPericuloso(c.codigo), QString::fromUtf8(c.periculoso));
    }
}

// The annex's memos grow by pieces of 80 characters from the third piece.
TEST(LTCATRegras, BandSizingOfTheJustifiedMemos)
{
    // From the third piece on, each piece adds 15 to the band and 20 to the memo, and the width
    // drops from 583 to 570. For 400 characters there are 400 / 80 = 5 pieces, three of them past
    // the second, so the band is 60 + 3 * 15 = 105 and the memo 50 + 3 * 20 = 110. Pieces are
    // counted line by line: three lines of 100 make two pieces each, six in all, giving 80 + 4 *
    // 15 = 140 and 70 + 4 * 20 = 150.
    const struct {
        QStringList linhas;
        double banda, memo; // given 60 and 50 (80 and 70 for the conclusion)
        double largura;
        // Rows that leave these two out start from 60 and 50; the row of six pieces overrides them
        // with the conclusion's 80 and 70.
        double bandaInicial = 60, memoInicial = 50;
    } casos[] = {
        {{QString(400, u'a')}, 105, 110, 570},                       // five pieces
        {{QString(160, u'a')}, 60, 50, 583},                         // two pieces
        {{QString(161, u'a')}, 75, 70, 570},                         // the 161st character opens a third
        {{QString(100, u'a'), QString(100, u'b'), QString(100, u'c')}, 140, 150, 570, 80, 70}, // six pieces
        {{QStringLiteral("Curta"), QString(), QStringLiteral("Outra")}, 75, 70, 570}, // an empty line is a piece
        {{QString(80, u' ') + QString(200, u'x')}, 60, 50, 583},     // a blank start sizes nothing
        {{}, 60, 50, 583},
    };
    for (const auto& c : casos) {
        // The joined lines are cut to 30 characters so that a failing row can be recognised
        // without printing hundreds of letters.
        SCOPED_TRACE(c.linhas.join(u'|').left(30).toStdString());
        const TamanhoBanda t = fTamanhoBandaLTCAT(c.linhas, c.bandaInicial, c.memoInicial);
        // Exact comparison of doubles works here because the expected sizes are whole numbers,
        // which a double holds without rounding.
        EXPECT_EQ(t.Banda, c.banda);
        EXPECT_EQ(t.Memo, c.memo);
        EXPECT_EQ(t.Largura, c.largura);
    }
    // These lengths sit on both sides of the steps: 71 characters still fit the height of 22 and
    // 72 need 40, while 141 need 66. The check at 140 looks at the top instead of the height.
    EXPECT_EQ(fFrameAgenteLTCAT(QString(71, u'x')).Altura, 22);
    EXPECT_EQ(fFrameAgenteLTCAT(QString(72, u'x')).Altura, 40);
    EXPECT_EQ(fFrameAgenteLTCAT(QString(140, u'x')).Topo, 8);
    EXPECT_EQ(fFrameAgenteLTCAT(QString(141, u'x')).Altura, 66);
}

TEST(LTCATRegras, RegisterAndIntroduction)
{
    // The caller supplies the spacing: the label brings its own trailing blank and the separator
    // its blanks on both sides, and the parts are joined as they come.
    EXPECT_EQ(fRegistroLTCAT(QStringLiteral("CREA: "), QStringLiteral("5061234567"), QStringLiteral("SP"),
                             QStringLiteral(" / ")),
              QStringLiteral("CREA: 5061234567 / SP"));
    // The separator stays even when the label, number and state are empty, so a caller that wants
    // a blank line has to test for that itself.
    EXPECT_EQ(fRegistroLTCAT(QString(), QString(), QString(), QStringLiteral("/")), QStringLiteral("/"));
    // Just the opening is compared, enough to show the name set into the sentence; the rest of the
    // paragraph can change without touching this test.
    EXPECT_TRUE(fIntroducaoLTCAT(QStringLiteral("Filial Norte"))
                    .startsWith(QStringLiteral("Em atenção à solicitação da Filial Norte efetuamos o levantamento")));
}

// Page 3's site band by the site name's length.
TEST(LTCATRegras, SiteBandOfTheIdentificationPage)
{
    // The step lies between 65 and 66 characters: the band goes from 42 to 60, the name from 22 to
    // 44 and the document's place from 22 to 42. Without a site the band is 0 and the other two
    // keep their small values, even for a name of 66 characters. A site with an empty name is
    // sized like a short one.
    const struct {
        bool local;
        int tamanho;
        double banda, nome, documento;
    } casos[] = {
        {true, 65, 42, 22, 22}, {true, 66, 60, 44, 42}, {false, 66, 0, 22, 22}, {true, 0, 42, 22, 22},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tamanho);
        // QString(n, c) repeats the character n times, so a length of 0 gives an empty name.
        const BandaLocalLTCAT b = fBandaLocalLTCAT(c.local, QString(c.tamanho, u'x'));
        EXPECT_EQ(b.Banda, c.banda);
        EXPECT_EQ(b.Nome, c.nome);
        EXPECT_EQ(b.Documento, c.documento);
    }
}

// --- The annex on the server -------------------------------------------------------------------
// rpt_ltcat_annex loaded as the launcher loads it, over the evaluation
// tables' fixture map made an LTCAT: findings and GFIP codes, two legal
// framings of the noise, a risk left out of the LTCAT and one deactivated
// by a survey, the conclusions.

namespace {

using namespace vemo;
using tabelaavaliacao::exec;
using tabelaavaliacao::fLinhasCelula;
using tabelaavaliacao::fTopoLegendaAbaixo;
using tabelaavaliacao::LinhasCelula;
using tabelaavaliacao::TecnicaDaMedicao;

// The SQL below repeats this number as a literal, so a change here has to be made in those
// statements too.
constexpr int kMapa = 97101;

// The map is built once for the suite and shared by its tests, while the folder, the connection
// file and the message log are new for each test. A test that changes rows of the map must
// therefore put them back before it ends.
class AnexoLTCAT : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The login and the fixture's maps come first because the statements below mostly adapt
        // existing rows, and an UPDATE that finds no row changes nothing and reports no error.
        vemo::testing::TestServer::shared().logIn();
        tabelaavaliacao::pCriaMapas();
        exec("UPDATE Cli_MapRiscos SET ID_PrestLTCAT = 1, ID_ProfLTCAT = 971400, Dta_IniLTCAT = '2024-01-01',"
             " Dta_FinLTCAT = '2024-12-31' WHERE ID_MapRisco = 97101");
        exec("UPDATE Cli_MRAd SET Conc_LTCAT = 'Os agentes avaliados foram enquadrados conforme a legislação.'"
             " WHERE ID_MapRisco = 97101");
        // The sentence has 48 characters with its final blank, so six copies make 288, which is
        // four pieces of 80 and past the point where a memo starts to grow.
        exec(QStringLiteral("UPDATE Cli_MRLotacoesAd SET Conc_LTCAT = '%1' WHERE ID_MapRisco = 97101 AND ID_Lotacao = 971110")
                 .arg(QStringLiteral("Ambiente com exposição a ruído acima do limite. ").repeated(6)));
        exec("UPDATE Cli_MRCargosAd SET Conc_LTCAT = 'O forneiro tem exposição permanente a ruído.'"
             " WHERE ID_MapRisco = 97101 AND ID_Cargo = 971111");
        // The three codes cover a special retirement (7, 20 years), the blank code 0 and a code
        // without a text (42); the first test expects them in that order on the page.
        exec("UPDATE Cli_MRCargos SET GFIP = CASE ID_Cargo WHEN 971111 THEN 7 WHEN 971112 THEN 0 ELSE 42 END"
             " WHERE ID_MapRisco = 97101");
        // Every risk of the map is in the LTCAT but the illuminance (out) and the bacteria (deactivated).
        exec("UPDATE Cli_MRRiscos SET LTCAT = CASE ID_Agente WHEN 9713 THEN 1 ELSE 0 END,"
             " Opc_Adendo = CASE ID_Agente WHEN 9714 THEN 1 ELSE 0 END WHERE ID_MapRisco = 97101");
        // Degree code 5 must print as 10%. PericulosoPct is filled with 9 although the danger text
        // depends on the finding alone, so the page still has to show 30%.
        exec("UPDATE Cli_MRRiscos SET Insalubre = 1, InsalubrePct = 5, Periculoso = 1, PericulosoPct = 9,"
             " indAposentEsp = 1 WHERE ID_MapRisco = 97101 AND ID_Agente = 9711");
        // The dust has a degree code of 9 but a finding of 0, so its addition must print N/A and
        // not 20%. Code 2 in the other two findings prints "Não".
        exec("UPDATE Cli_MRRiscos SET Insalubre = 0, InsalubrePct = 9, Periculoso = 2, indAposentEsp = 2"
             " WHERE ID_MapRisco = 97101 AND ID_Agente = 9712");
        exec("UPDATE Cli_MRRiscosAd SET Conc_LTCAT = 'Ruído acima do limite: enquadramento como insalubre.'"
             " WHERE ID_MapRisco = 97101 AND ID_Agente = 9711");
        exec("INSERT INTO Orgaos (ID_Orgao, Siglas, Descricao) VALUES (9771, 'MTE', 'Ministério do Trabalho T'),"
             " (9772, 'INSS', 'Previdência Social T')");
        exec("INSERT INTO Enquadramentos (ID_Enquadramento, Descricao) VALUES (9771, 'NR-15 Anexo 1 T'),"
             " (9772, 'Decreto 3.048/99 T')");
        exec("INSERT INTO Referencias (ID_Referencia, ID_Enquadramento, Descricao) VALUES (9771, 9771, 'Item 1 T')");
        // The bodies, framings and reference named here by number were inserted above. The second
        // framing has no reference, so it must still print with that text left blank, and the
        // third differs by its Status of 1, which keeps it off the page.
        exec("INSERT INTO Enq_Legais (ID_EnqLegal, ID_Orgao, ID_Enquadramento, ID_Referencia, Detalhamento, Status) VALUES"
             " (9771, 9771, 9771, 9771, 'Limites de tolerância para ruído contínuo.', 0),"
             " (9772, 9772, 9772, NULL, 'Anexo IV, código 2.0.1.', 0),"
             " (9773, 9772, 9772, NULL, 'Enquadramento inativo.', 1)");
        // The inactive framing is linked to the noise like the other two, so its absence from the
        // page can come from its status and not from a missing link.
        exec("INSERT INTO Age_EnqLegais (ID_Agente, ID_EnqLegal) VALUES (9711, 9771), (9711, 9772), (9711, 9773)");
        // An agent of the group "Outros" on the storekeeper: its frequency, exposure type and degree
        // are not applicable whatever their codes.
        exec("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, codFatRis) VALUES (9716, 6, 'Associação de agentes T',"
             " '0501001')");
        // This row is inserted after the UPDATE that sets LTCAT and Opc_Adendo for the whole map,
        // so it has to bring its own LTCAT value. In that column 0 keeps a risk in the document
        // and 1 leaves it out. The later survey below also depends on this order, as the UPDATE
        // would have set its Opc_Adendo back to 0.
        exec("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_Risco,"
             " Exp_Frequencia, Exp_Intensidade, Grau_Risco, LTCAT) VALUES (97101, 971120, 971121, 9716, 1, 6, 3, 3, 3, 0)");
        // A later survey of the noise on the same position, deactivated: not a row of the table, and
        // its framings are the noise's, not a second copy of them.
        exec("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_Risco, LTCAT,"
             " Opc_Adendo) VALUES (97101, 971110, 971111, 9711, 2, 9701, 0, 1)");
    }

    // The annex is to reach the test server through a connection file in the application folder.
    // The global path is saved, then pointed at this test's own folder, and the file is written
    // last because it goes wherever the path points at that moment.
    void SetUp() override
    {
        m_appPath = packs::gsAppPath;
        // QTemporaryDir gives its path without a final separator, so one is added here.
        packs::gsAppPath = m_pasta.path() + u'/';
        const auto& server = vemo::testing::TestServer::shared();
        packagetest::writeConnectionFile(packs::gsAppPath, {{QStringLiteral("HostPack"), server.host()},
                                                            {QStringLiteral("PortPack"), QString::number(server.port())}});
    }
    // The global outlives the fixture, while the temporary folder is deleted with it, so the old
    // path has to come back before the members are destroyed.
    void TearDown() override { packs::gsAppPath = m_appPath; }

    QTemporaryDir m_pasta;
    QString m_appPath;
    // Messages raised while printing are collected here, so a test can require that there were
    // none and show their text when there were.
    vemo::testing::MessageLog messages;
};

// Gathers the texts of the items with one name, page by page. Empty items are left out, so the
// result does not line up with the report's rows: four printed agents can give a list of two
// values. Expected lists must be written with this in mind.
QStringList textos(const QList<ReportPage>& paginas, const char* nome)
{
    QStringList t;
    for (const ReportPage& p : paginas)
        for (const PageItem* i : p.ItemsOf(QString::fromLatin1(nome)))
            if (!i->text.isEmpty())
                t << i->text;
    return t;
}

// The annex of the map loaded as the launcher loads it and prepared twice
// (the page count in the Tag, then the pass the preview shows).
struct AnexoImpresso {
    AnexoImpresso()
    {
        // Without the form the pointer to the report stays null, which the tests check before they
        // use it.
        if (!form)
            return;
        // The annex reads its parameters from the hint as fields closed by semicolons, with the
        // map in second place: "971100;97101;".
        SetHint(form.get(), QStringLiteral("971100;%1;").arg(kMapa));
        composto = form->findChild<CompositeReport*>(QStringLiteral("QRCompositeReport1"));
        SetTag(composto, composto->Prepare());
        composto->Prepare();
    }
    // The member order matters. The package is loaded before the form is created by its class
    // name, and since members are destroyed in reverse, the form is gone before the package that
    // supplied its class.
    LoadedPackage pacote{QStringLiteral(VEMO_PACOTES_DIR) + PackageFileName(QStringLiteral("rpt_ltcat_annex.bpl"))};
    std::unique_ptr<FormBase> form{CreateClass(QStringLiteral("TQRFrm_LTCATAnexo"))};
    CompositeReport* composto = nullptr;
};

} // namespace

TEST_F(AnexoLTCAT, PrintsTheEnvironmentPositionAgentTableWithItsFramingsAndLists)
{
    const AnexoImpresso anexo;
    // The remaining checks go through this pointer, so the test stops here when the form could not
    // be created.
    ASSERT_NE(anexo.composto, nullptr);
    CompositeReport* composto = anexo.composto;
    const QList<ReportPage> paginas = composto->Pages();
    // Checked before the texts, because a message from the print explains a failure better than
    // the lists of wrong values that would follow from it.
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(composto->Reports().size(), 2) << "the table and the equipment";

    // The rows: the finished environment, the risk out of the LTCAT and the deactivated one are not
    // there; the risk out of the PPRA is.
    EXPECT_EQ(textos(paginas, "QRLbAgente"),
              (QStringList{QStringLiteral("Ruído contínuo T (0201001) - Físico T"),
                           QStringLiteral("Fumos fora do PPRA T (0101002) - Químico T"),
                           QStringLiteral("Poeira mineral T (0101001) - Químico T"),
                           QStringLiteral("Associação de agentes T (0501001) - Outros")}));
    EXPECT_EQ(textos(paginas, "QRLbLotacao"),
              (QStringList{QStringLiteral("Fundição (A01)"), QStringLiteral("Almoxarifado (A02)"),
                           QStringLiteral("Pátio (A04)")}));
    // One value for three printed environments: those without the text add no entry to the list.
    EXPECT_EQ(textos(paginas, "QRLbGHE"), QStringList{QStringLiteral("GHE Fusão")});
    EXPECT_EQ(textos(paginas, "QRLbCobertura"), QStringList{QStringLiteral("Telha metálica")});
    EXPECT_EQ(textos(paginas, "QRLbArea"), QStringList{QStringLiteral("120,5")});
    EXPECT_EQ(textos(paginas, "QRLbLegendaFotoLotacao2"), QStringList{QStringLiteral("Forno 2")});

    // Positions: GFIP by code, CBO, working time and head count.
    const QString especial20 = QStringLiteral("Exposição a agente nocivo (aposentadoria especial aos 20 anos de trabalho)");
    EXPECT_EQ(textos(paginas, "QRLbGFIP"),
              (QStringList{QStringLiteral("7 - ") + especial20,
                           QStringLiteral("Em branco – Sem exposição a agente nocivo. Trabalhador nunca esteve exposto."),
                           QStringLiteral("42 -")}))
        << "a code without text keeps its separator (the page trims the blank)";
    EXPECT_EQ(textos(paginas, "QRLbCBO").first(), QStringLiteral("9987-05"));
    EXPECT_EQ(textos(paginas, "QRLbJornada"),
              (QStringList{QStringLiteral("12:00 X 36:00 Em Horas (hh:mm)"), QStringLiteral("08:00 (hh:mm)"),
                           QStringLiteral("12 X 36 Em Dias")}));
    EXPECT_EQ(textos(paginas, "QRLbQtdeFunc"), (QStringList{QStringLiteral("7"), QStringLiteral("3"), QStringLiteral("2")}));
    EXPECT_EQ(textos(paginas, "QRRichConc_Cargo"), QStringList{QStringLiteral("O forneiro tem exposição permanente a ruído.")});
    // The LTCAT lists every environment measure, whatever its safety flag.
    EXPECT_EQ(textos(paginas, "ChildBandLotacao_MedContoleItem_Memo2"),
              (QStringList{QStringLiteral("Medida fora T"), QStringLiteral("Sinalização T")}));

    // The findings of the noise and of the dust.
    const struct {
        // Values follow the print order of the agents: noise, fumes, dust, then the one of the
        // group "Outros". Where an agent prints nothing the list is shorter, so the second "Não
        // Identificado" is the dust's and not that of the fumes, which have no code. The measured
        // level and the limit have four entries because an agent without a measurement prints N/A
        // there.
        const char* rotulo;
        QStringList valores;
    } achados[] = {
        {"QRLbInsalubre", {QStringLiteral("Sim"), QStringLiteral("Não Identificado")}},
        {"QRLbInsalubrePct", {QStringLiteral("10% (grau médio)"), QStringLiteral("N/A")}}, // the fumes: no code
        {"QRLbPericuloso", {QStringLiteral("Sim"), QStringLiteral("Não")}},
        {"QRLbPericulosoPct", {QStringLiteral("30%"), QStringLiteral("N/A")}},
        {"QRLbAposentEsp", {QStringLiteral("Sim"), QStringLiteral("Não")}},
        {"QRLbNivelObtido", {QStringLiteral("92,5 dB(A) T"), QStringLiteral("N/A"), QStringLiteral("N/A"), QStringLiteral("N/A")}},
        {"QRLbLimite", {QStringLiteral("85 dB(A) T"), QStringLiteral("N/A"), QStringLiteral("N/A"), QStringLiteral("N/A")}},
        {"QRLbFrequencia", {QStringLiteral("Permanente"), QStringLiteral("N/A")}}, // the group "Outros": N/A
        {"QRLbTipoExposicao", {QStringLiteral("Alta"), QStringLiteral("N/A")}},
        {"QRLbGrauRisco", {QStringLiteral("Iminente"), QStringLiteral("N/A")}},
    };
    for (const auto& a : achados)
        EXPECT_EQ(textos(paginas, a.rotulo), a.valores) << a.rotulo;

    // Two active framings of the noise, in order and once each; none for the others.
    EXPECT_EQ(textos(paginas, "QRLbOrgao"),
              (QStringList{QStringLiteral("Ministério do Trabalho T (MTE)"), QStringLiteral("Previdência Social T (INSS)")}));
    // Two framings print but just one has a reference, so the list holds one entry.
    EXPECT_EQ(textos(paginas, "QRLbReferencia"), QStringList{QStringLiteral("Item 1 T")});
    EXPECT_EQ(textos(paginas, "QRMemoDetalhamento"),
              (QStringList{QStringLiteral("Detalhamento: Limites de tolerância para ruído contínuo."),
                           QStringLiteral("Detalhamento: Anexo IV, código 2.0.1.")}));

    // Each agent's lists once, the numbering starting again with the next agent.
    EXPECT_EQ(textos(paginas, "ChildBandRisco_FonGaradoraItem_Memo1"),
              (QStringList{QStringLiteral("01"), QStringLiteral("03"), QStringLiteral("05"), QStringLiteral("01")}));
    EXPECT_EQ(textos(paginas, "ChildBandRisco_EPIItem_Memo1"),
              (QStringList{QStringLiteral("Luva T"), QStringLiteral("Protetor auricular T")}));
    EXPECT_EQ(textos(paginas, "ChildBandRisco_MedControleItem_Memo2"), QStringList{QStringLiteral("Manutenção preventiva T")});
    EXPECT_EQ(textos(paginas, "QRLbEquip_Descricao"),
              (QStringList{QStringLiteral("Bomba de amostragem T"), QStringLiteral("Decibelímetro T")}));

    // In print order: the noise's framings, then its lists, then its conclusion; the general
    // conclusion, the equipment.
    QStringList impresso;
    // The texts of the pages are put in one string, one per line, so that positions in it stand
    // for the order of printing.
    for (const ReportPage& p : paginas)
        impresso << p.Texts();
    const QString ordem = impresso.join(u'\n');
    QList<qsizetype> posicoes;
    for (const char* t : {"Ruído contínuo T", "Enquadramento Legal do Fator de Risco", "Ministério do Trabalho T (MTE)",
                          "Detalhamento: Anexo IV, código 2.0.1.", "Fontes Geradoras", "Protetor auricular T",
                          "Medidas de Controle Propostas do Fator de Risco", "Conclusão do Fator de Risco",
                          "Ruído acima do limite", "Fumos fora do PPRA T", "Conclusão Geral do LTCAT",
                          "Os agentes avaliados foram enquadrados", "Equipamentos Utilizados nas Avaliações"}) {
        // Each search starts where the previous text was found, so a section printed too early is
        // not found and the check fails. indexOf gives -1 when nothing is found, and a negative
        // start would count from the end of the string; max turns it into 0, so one missing text
        // does not upset the searches after it.
        posicoes << ordem.indexOf(QString::fromUtf8(t), posicoes.isEmpty() ? 0 : std::max<qsizetype>(posicoes.last(), 0));
        EXPECT_GE(posicoes.last(), 0) << t;
    }

    // The PDF shows the new sections.
    QTemporaryDir temporaria;
    // When VEMO_CAPTURAS names a folder the PDF is written there and stays for viewing; otherwise
    // it goes to the temporary folder and is removed with it.
    const QByteArray capturas = qgetenv("VEMO_CAPTURAS");
    const QString pasta = capturas.isEmpty() ? temporaria.path() : QString::fromLocal8Bit(capturas);
    // The folder named by the variable may not exist yet; for the temporary one, which does, this
    // changes nothing.
    QDir().mkpath(pasta);
    ExportPDF(*composto, pasta + QStringLiteral("/ltcat_anexo.pdf"));
    // The pages are joined because the test asks whether a text is in the document, not on which
    // page.
    const QString pdf = PaginasPdf(pasta + QStringLiteral("/ltcat_anexo.pdf")).join(u' ');
    for (const char* t : {"Conclusão do Ambiente de Trabalho", "Fotos do Ambiente de Trabalho",
                          "Medidas de Controle Propostas ao Ambiente de Trabalho", "Conclusão das Atividades",
                          "Jornada de Trabalho (hh:mm)", "LTCAT - TABELA", "Enquadramento Legal do Fator de Risco",
                          "Ministério do Trabalho T (MTE)", "Fontes Geradoras", "Conclusão Geral do LTCAT",
                          "Equipamentos Utilizados nas Avaliações", "Decibelímetro T"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t;
    // The absences are checked on the text of the whole PDF, so a left-out risk is noticed
    // wherever it might appear and not just in the agent's label.
    EXPECT_FALSE(pdf.contains(QStringLiteral("Iluminância T"))) << "out of the LTCAT";
    EXPECT_TRUE(pdf.contains(QStringLiteral("Conduzem fornos de fundição."))) << "the helper's activity is the CBO's";
    EXPECT_FALSE(pdf.contains(QStringLiteral("Texto que não vale")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("Enquadramento inativo."))) << "an inactive framing";
}

// Environments and positions without a print position come in the order of
// their descriptions, as on the PPRA's table of the same map, not in the
// order they were recorded.
TEST_F(AnexoLTCAT, WithoutPrintPositionsTheRowsFollowTheirDescriptions)
{
    exec("UPDATE Cli_MRLotacoes SET Posicao = NULL WHERE ID_MapRisco = 97101");
    exec("UPDATE Cli_MRCargos SET Posicao = NULL WHERE ID_MapRisco = 97101");
    // The map is shared by the suite, so the positions must be restored even when an ASSERT leaves
    // the test early. The guard needs a name: an unnamed one would run at once, before the annex
    // is printed.
    const auto volta = qScopeGuard([] {
        // The position is taken from the tens digit of the environment's number: 971110 / 10 is
        // 97111, whose remainder by 10 is 1, and 971120 gives 2.
        exec("UPDATE Cli_MRLotacoes SET Posicao = (ID_Lotacao / 10) % 10 WHERE ID_MapRisco = 97101");
        exec("UPDATE Cli_MRCargos SET Posicao = CASE ID_Cargo WHEN 971112 THEN 2 ELSE 1 END WHERE ID_MapRisco = 97101");
    });
    const AnexoImpresso anexo;
    ASSERT_NE(anexo.composto, nullptr);
    CompositeReport* composto = anexo.composto;
    const QList<ReportPage> paginas = composto->Pages();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    // With positions the foundry came first; here the storeroom does, which shows that the
    // description decides.
    EXPECT_EQ(textos(paginas, "QRLbLotacao"),
              (QStringList{QStringLiteral("Almoxarifado (A02)"), QStringLiteral("Fundição (A01)"),
                           QStringLiteral("Pátio (A04)")}));
    const QStringList cargos = textos(paginas, "QRLbCargo");
    // The size is asserted first because the next lines index the list.
    ASSERT_EQ(cargos.size(), 3) << cargos.join(u'|').toStdString();
    EXPECT_TRUE(cargos[0].startsWith(QStringLiteral("Almoxarife"))) << cargos[0].toStdString();
    // Within the foundry the helper now precedes the furnace operator, although the operator has
    // the lower number and was first by position.
    EXPECT_TRUE(cargos[1].startsWith(QStringLiteral("Ajudante de Fundição"))) << cargos[1].toStdString();
    EXPECT_TRUE(cargos[2].startsWith(QStringLiteral("Forneiro"))) << cargos[2].toStdString();

    QTemporaryDir pasta;
    ExportPDF(*composto, pasta.path() + QStringLiteral("/ltcat_ordem.pdf"));
    const QString pdf = PaginasPdf(pasta.path() + QStringLiteral("/ltcat_ordem.pdf")).join(u' ');
    EXPECT_LT(pdf.indexOf(QStringLiteral("Almoxarifado")), pdf.indexOf(QStringLiteral("Fundição")));
}

// A technique that needs three lines of its cell (capitals are wide) prints whole: the row of values
// grows with it and the next row's captions move down.
TEST_F(AnexoLTCAT, ATechniqueOfThreeLinesPrintsWhole)
{
    // The text is exactly 50 characters long, the most the column takes, and nearly all capitals,
    // so it is a demanding case for the cell's width.
    const QString longa = QStringLiteral("DOSIMETRIA DE RUÍDO CONFORME NHO 01 FUNDACENTRO 8H");
    ASSERT_LE(longa.size(), 50) << "the column holds 50";
    // It has to stand before the annex, whose constructor already lays out the pages; a technique
    // set later would not be on them.
    const TecnicaDaMedicao tecnica(longa);
    const AnexoImpresso anexo;
    ASSERT_NE(anexo.composto, nullptr);
    const QList<ReportPage> paginas = anexo.composto->Pages();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();

    const LinhasCelula celula = fLinhasCelula(paginas, QStringLiteral("QRLbTecnica"), longa);
    // Asserted, since the last check takes the last line of this list.
    ASSERT_EQ(celula.linhas.size(), 3);
    // Joined again, the lines must give the full technique, so a word lost at a line break is
    // noticed.
    EXPECT_EQ(celula.texto(), longa);
    // The caption of the row below must start under the bottom of the third line; if the row had
    // not grown, the two would overlap.
    EXPECT_GT(fTopoLegendaAbaixo(celula, QStringLiteral("Frequência de Exposição")),
              celula.linhas.last()->rect.bottom());
}
