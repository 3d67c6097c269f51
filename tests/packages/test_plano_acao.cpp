// The action plans of a risk map: the PPRA's table II (rpt_ppra_annex2), the
// PCMSO's health actions (rpt_pcmso_annex3) and their addendum versions
// (rpt_ppra_addendum_annex2, rpt_pcmso_addendum_annex3). Their texts that
// depend on the data alone as tables; then each package loaded as the
// launcher loads it, on the real server, over a map whose programmes cross
// a year boundary, with measures at every level and an addendum.

#include "PackageConnectionSupport.h"

#include "platform/remote/RemoteTestSupport.h" // PrintTo(QString)

#include "packages/programas/UPlanoAcaoRegras.h"
#include "packages/support/VOSystem.h"
#include "platform/data/ClientDataSet.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/packages/Package.h"
#include "platform/packages/PackageForm.h"
#include "platform/report/Report.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/ImageTestSupport.h"
#include "support/TestServer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vemo;
using namespace vemo::packs;

// --- Texts of the data alone -----------------------------------------------------------------

TEST(PlanoAcaoRegras, MarksOfTheMonthCellsBySituationAndPriority)
{
    // The situation gives the letter (0 P, 1 X, 2 R), and the priority gives both the code and the
    // cells. Priorities such as 5 and 12 mark the month of that number, while 17 to 20 repeat
    // every two, three, four and six months, so 19 fills cells 1, 5 and 9. Priority 0 and one
    // above 20 fall back to the first cell.
    const struct {
        QVariant situacao, prioridade;
        QList<int> celulas;
        const char* marca;
    } casos[] = {
        {1, 5, {5}, "X-5"},                                      // done, in the fifth month only
        {0, 15, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "P-MS"}, // monthly: every cell
        {0, 13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "P-DI"},
        {2, 17, {1, 3, 5, 7, 9, 11}, "R-BM"},
        {0, 18, {1, 4, 7, 10}, "P-TM"},
        {0, 19, {1, 5, 9}, "P-QA"},
        {1, 20, {1, 7}, "X-SE"},
        {0, 0, {1}, "P-NA"},
        {0, 1, {1}, "P-I"},
        {2, 12, {12}, "R-12"},
        {0, 21, {1}, "P-"}, // above 20: the letter alone
        {7, 5, {5}, "-5"},  // a situation outside the three has no letter
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.marca);
        // The result counts months from 0 and the table counts cells from 1, hence m[i - 1]. For
        // situation 1 and priority 20, m[0] and m[6] must be X-SE and the other ten empty. The
        // size check is fatal because a shorter list would be read past its end.
        const QStringList m = fMarcasMeses(c.situacao, c.prioridade);
        ASSERT_EQ(m.size(), 12);
        for (int i = 1; i <= 12; ++i)
            EXPECT_EQ(m[i - 1], c.celulas.contains(i) ? QString::fromUtf8(c.marca) : QString()) << "cell " << i;
    }
}

TEST(PlanoAcaoRegras, MonthHeaderAndPeriodAcrossAYearBoundary)
{
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // The day of the start date does not matter: 15/11/2016 starts at nov/16, the year in the
    // label changes at the third month, and the twelfth is out/17.
    EXPECT_EQ(fCabecalhoMeses(QDate(2016, 11, 15), br),
              (QStringList{"nov/16", "dez/16", "jan/17", "fev/17", "mar/17", "abr/17", "mai/17", "jun/17", "jul/17",
                           "ago/17", "set/17", "out/17"}));
    EXPECT_EQ(fCabecalhoMeses(QDate(2017, 1, 1), br).last(), QStringLiteral("dez/17"));
    EXPECT_EQ(fCabecalhoMeses(QDate(), br), QStringList(12, QString())) << "no start date, no months";
    const QString r = QStringLiteral("CRONOGRAMA DO PPRA RELATIVO AO PERÍODO");
    // The years come from the two ends of the programme. Without a start date the label stands
    // alone, even though the end date is known.
    EXPECT_EQ(fRotuloPeriodo(r, QDate(2016, 11, 15), QDate(2017, 11, 14)), r + QStringLiteral(" 2016 / 2017"));
    EXPECT_EQ(fRotuloPeriodo(r, QDate(), QDate(2017, 11, 14)), r);
    EXPECT_EQ(fDataExecucao(QDate()), QStringLiteral("___/___/_____"));
    EXPECT_EQ(fDataExecucao(QDate(2017, 3, 20)), QStringLiteral("20/03/2017"));
}

TEST(PlanoAcaoRegras, PlaceOfAMeasureByItsLevel)
{
    // Level 1 ignores the names, and levels 2 to 4 each add detail: the environment, then the job,
    // then the risk with its agent. Another level gives an empty text, and so does a null one,
    // which converts to 0.
    const QString amb = QStringLiteral("Fundição"), cargo = QStringLiteral("Forneiro"), risco = QStringLiteral("Físico"),
                  agente = QStringLiteral("Ruído");
    EXPECT_EQ(fLocalMedida(1, amb, cargo, risco, agente), QStringLiteral("Geral"));
    EXPECT_EQ(fLocalMedida(2, amb, cargo, risco, agente), amb);
    EXPECT_EQ(fLocalMedida(3, amb, cargo, risco, agente), QStringLiteral("Fundição / Forneiro"));
    EXPECT_EQ(fLocalMedida(4, amb, cargo, risco, agente), QStringLiteral("Fundição / Forneiro / Físico - Ruído"));
    EXPECT_EQ(fLocalMedida(5, amb, cargo, risco, agente), QString());
    EXPECT_EQ(fLocalMedida(QVariant(), amb, cargo, risco, agente), QString());
}

// The PPRA plan's memos grow with slices of 88 characters of their lines.
TEST(PlanoAcaoRegras, BandGrowthBySlicesOf88Characters)
{
    // The slices are counted per line and summed. The first one fits the starting sizes of 50 and
    // 20; each further one adds 18 to the band and 15 to the memo. A line of 200 characters makes
    // slices of 88, 88 and 24, so 50 + 2 * 18 = 86 and 20 + 2 * 15 = 50. The width becomes 580
    // only when a counted line is longer than 88, and stays 0 otherwise.
    const struct {
        QStringList linhas;
        double banda, memo, largura;
    } casos[] = {
        {{QString(200, u'a')}, 86, 50, 580},                    // three slices of one long line
        {{QString(88, u'a')}, 50, 20, 0},                       // one slice
        {{QString(89, u'a')}, 68, 35, 580},                     // the 89th character opens a slice
        {{QStringLiteral("Curta"), QStringLiteral("Outra")}, 68, 35, 0}, // a second line, not wider
        {{QStringLiteral("Curta"), QString(), QString(100, u'b')}, 86, 50, 580}, // an empty line yields none
        {{QStringLiteral("   "), QString(300, u'c')}, 50, 20, 0},            // an empty first line grows nothing
        {{}, 50, 20, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas.join(u'|').left(40).toStdString());
        const TamanhoBanda t = fAumentarTamanhoDaBanda(c.linhas, 50, 20);
        EXPECT_EQ(t.Banda, c.banda);
        EXPECT_EQ(t.Memo, c.memo);
        EXPECT_EQ(t.Largura, c.largura);
    }
}

TEST(PlanoAcaoRegras, ThePCMSOPlansPriorityLegendStartsAtTheImmediateOne)
{
    EXPECT_TRUE(fMembroPlanoAcao(PlanoAcao::PCMSO).LinhaPrioridades.startsWith(QStringLiteral("I:  Imediata    2: Meses")));
    for (PlanoAcao p : {PlanoAcao::PPRA, PlanoAcao::PPRAAdendo, PlanoAcao::PCMSOAdendo})
        EXPECT_TRUE(fMembroPlanoAcao(p).LinhaPrioridades.startsWith(QStringLiteral("NA: Não Aplic.    I:  Imediata")));
}

// --- The packages on the server --------------------------------------------------------------

namespace {

constexpr int kCliente = 976100;
constexpr int kMapa = 97601;
// This map gets a row in Cli_MapRiscos but no environments, addendum or measures, which is what
// makes its plan empty.
constexpr int kMapaVazio = 97602;

// The function must return void because ASSERT_TRUE leaves it with a plain return. That ends this
// call only: the caller goes on to its next statement, so the first failure reported is the one to
// look at.
void exec(const QString& sql)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

// Holds one loaded package and one form created from it. The package member is declared first
// because members are built in that order: CreateClass can find the class only once the package
// that registers it is loaded. The form is destroyed before the package for the same reason, so
// the two members must not change places.
class Plano {
public:
    Plano(const char* sPacote, const char* sClasse, const QString& sParametros)
      : m_pacote(QStringLiteral(VEMO_PACOTES_DIR) + PackageFileName(QLatin1String(sPacote) + QStringLiteral(".bpl"))),
        m_form(CreateClass(QLatin1String(sClasse)))
    {
        // CreateClass may give no form, which the tests check through form(). The other accessors
        // and imprime use the form without checking, so that check has to come before them.
        if (m_form)
            SetHint(m_form.get(), sParametros);
    }
    ~Plano() { m_form.reset(); }

    FormBase* form() const { return m_form.get(); }
    Report* relatorio() const { return m_form->findChild<Report*>(QStringLiteral("QuickRep1")); }
    ClientDataSet* dados(const char* nome) const { return m_form->findChild<ClientDataSet*>(QString::fromLatin1(nome)); }
    // The launcher's mode 2; a print that stopped shows no page.
    QList<ReportPage> imprime() const
    {
        // The report is prepared twice, and the value returned by the first pass is kept in its
        // tag for the second. The pages handed back are those of the second pass. An
        // AbortException from either pass gives an empty list, while another exception leaves the
        // function and fails the test.
        Report* r = relatorio();
        try {
            SetTag(r, r->Prepare());
            r->Prepare();
        } catch (const AbortException&) {
            return {};
        }
        return r->Pages();
    }

private:
    LoadedPackage m_pacote;
    std::unique_ptr<FormBase> m_form;
};

// Keeps print order and also keeps empty texts, so positions in the list match the printed items.
// A caller that takes first() relies on the control having been printed at least once.
QStringList textos(const QList<ReportPage>& paginas, const QString& nome)
{
    QStringList t;
    for (const ReportPage& p : paginas)
        for (const PageItem* i : p.ItemsOf(nome))
            t << i->text;
    return t;
}

// The twelve mark cells of each block, joined by "|". A cell prints its
// text (when it has one), then the four lines of its frame.
QStringList marcas(const QList<ReportPage>& paginas)
{
    // One list per month column, with one entry per block. A text is held until the first line of
    // its frame arrives, then stored and cleared by std::exchange, so a frame with no text before
    // it stores an empty entry. For month 5, a text X-5 with four lines followed by four bare
    // lines gives "X-5" and "". The line count restarts on each page, so a cell and its frame must
    // lie on the same page.
    QList<QStringList> celulas(12);
    for (int i = 0; i < 12; ++i)
        for (const ReportPage& p : paginas) {
            QString texto;
            int linhas = 0;
            for (const PageItem* item : p.ItemsOf(QStringLiteral("QRLbAcaoMes%1").arg(i + 1))) {
                if (item->kind == PageItemKind::Text)
                    texto = item->text;
                else if (item->kind == PageItemKind::Line && linhas++ % 4 == 0)
                    celulas[i] << std::exchange(texto, QString());
            }
        }
    QStringList blocos;
    // The first column sets the number of blocks, and value(b) gives an empty text where another
    // column is shorter. Twelve cells joined make eleven bars, so a mark in month 5 alone reads as
    // four bars, the mark and seven bars.
    for (int b = 0; b < celulas[0].size(); ++b) {
        QStringList linha;
        for (int i = 0; i < 12; ++i)
            linha << celulas[i].value(b);
        blocos << linha.join(u'|');
    }
    return blocos;
}

// The rows are inserted once for the suite and the tests only read them, so their order does not
// matter. The application path is set for each test. The default locale is set for the whole
// process, and the month names printed by the packages are expected in Portuguese.
class PlanosAcao : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        vemo::testing::TestServer::shared().logIn();
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Status) VALUES"
             " (976100, 'Metalúrgica Cronograma Ltda', 1, '12345678000195', 1, 0)");
        // The client allows the technicians' signature, not the coordinating doctor's.
        exec("INSERT INTO Cli_AD (ID_Cliente, Ass_ProfTec, Ass_MedCoord, Logotipop) VALUES (976100, 0, 1, 1)");
        // Both professionals get the same 150 by 40 image with the same signature setting. A
        // signature missing from a PCMSO plan therefore comes from the client's Ass_MedCoord of 1,
        // not from a professional without an image.
        const QString assinatura = QString::fromLatin1(vemo::test::JpegBytes(150, 40).toHex());
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Profissional, Status) VALUES (976400, 'Sérgio Técnico', 1, 0),"
             " (976401, 'Clara Médica', 1, 0)");
        exec(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico, Assinatura, Img_Assinatura) VALUES"
                            " (976400, 1, 0, decode('%1', 'hex')), (976401, 0, 0, decode('%1', 'hex'))")
                 .arg(assinatura));
        exec("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb, Status) VALUES"
             " (976110, 976100, 2, 1, 'Caldeiraria', 'A01', 0), (976120, 976100, 2, 1, 'Pintura', 'A02', 0)");
        exec("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
             " (976111, 976100, 'Caldeireiro', 'C01', 0)");
        exec("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco) VALUES (9761, 'Físico P', 1)");
        exec("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, codFatRis) VALUES (9761, 9761, 'Ruído P', '0201001')");
        // Aplicacao: 0 safety and health, 1 safety only, 2 health only.
        exec("INSERT INTO Med_Controle (ID_MedControle, Descricao, Aplicacao) VALUES (9761, 'Treinamento anual P', 0),"
             " (9762, 'Sinalização P', 0), (9763, 'Audiometria P', 2), (9764, 'Proteção de máquinas P', 1)");
        // Both maps get the same programme dates. The plan of the empty map still prints its
        // period without years, which shows that the years depend on there being measures and not
        // on the dates of the map.
        for (int mapa : {kMapa, kMapaVazio})
            exec(QStringLiteral("INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_PrestPPRA, ID_PrestPCMSO,"
                                " ID_RespAmbPPP, ID_MedCoord, Tipo_QtdeFunc, Dta_IniPPRA, Dta_FinPPRA, Dta_IniPCMSO,"
                                " Dta_FinPCMSO) VALUES (%1, 976100, 0, 1, 1, 976400, 976401, 0, '2016-11-15',"
                                " '2017-11-14', '2017-02-01', '2018-01-31')")
                     .arg(mapa));
        exec("INSERT INTO Cli_RespPPRA (ID_MapRisco, ID_Profissional, Elaboracao) VALUES (97601, 976400, 0)");
        // Only Caldeiraria carries addendum number 1; Pintura has 0 and must stay out of the
        // addendum's PPRA plan.
        exec("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Posicao, Status, ID_AdendoSeq) VALUES"
             " (97601, 976110, 1, 0, 1), (97601, 976120, 2, 0, 0)");
        // The two dates differ so that each addendum plan shows which one it prints: 02/05/2017
        // for the PPRA and 10/05/2017 for the PCMSO.
        exec("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Dta_LevPPRA, Dta_ElabPCMSO) VALUES"
             " (97601, 1, '2017-05-02', '2017-05-10')");
        // Each row tests one choice. The first belongs to both programmes with different
        // priorities, 5 and 15, so a plan reading the wrong pair shows it. The fourth is health
        // only. The fifth has SO 0 but a safety-only measure, so the PCMSO must leave it out. The
        // sixth repeats the first measure with ID_Levantamento 1 and ST 1: the PCMSO plan skips it
        // and the addendum's PCMSO plan prints it.
        exec("INSERT INTO Cli_MRMedControle (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
             " ID_MedControle, MR_Nivel, ST, SO, Prioridade_ST, Situacao_ST, Dta_Execucao_ST, Metodologia_ST,"
             " Prioridade_SO, Situacao_SO, Metodologia_SO) VALUES"
             " (97601, 0, 0, 0, 0, 9761, 1, 0, 0, 5, 1, '2017-03-20', 'Aula expositiva com prova.', 15, 0,"
             " 'Palestra mensal.'),"
             " (97601, 976110, 0, 0, 0, 9762, 2, 0, 1, 18, 0, NULL, NULL, NULL, NULL, NULL),"
             " (97601, 976120, 0, 0, 0, 9762, 2, 0, 1, 2, 2, NULL, NULL, NULL, NULL, NULL),"
             " (97601, 976110, 976111, 9761, 0, 9763, 4, 1, 0, NULL, NULL, NULL, NULL, 1, 2, NULL),"
             " (97601, 976110, 976111, 9761, 0, 9764, 4, 0, 0, 25, 0, NULL, NULL, 3, 0, NULL),"
             " (97601, 976110, 976111, 9761, 1, 9761, 4, 1, 0, NULL, NULL, NULL, NULL, 20, 0, NULL)");
    }

    // The packages find their server through the connection file in the application path, so the
    // global path is pointed at a temporary directory holding the test server's host and port.
    // TearDown puts the old path back for the tests that follow.
    void SetUp() override
    {
        m_appPath = packs::gsAppPath;
        packs::gsAppPath = m_pasta.path() + u'/';
        const auto& server = vemo::testing::TestServer::shared();
        packagetest::writeConnectionFile(packs::gsAppPath,
                                         {{QStringLiteral("HostPack"), server.host()},
                                          {QStringLiteral("PortPack"), QString::number(server.port())}});
    }
    void TearDown() override { packs::gsAppPath = m_appPath; }

    QTemporaryDir m_pasta;
    QString m_appPath;
    vemo::testing::MessageLog messages;
};

} // namespace

// The PPRA's table II: the safety measures, the months of the PPRA from
// November to October, the technician's signature.
TEST_F(PlanosAcao, ThePPRAPlanMarksTheMonthsOfItsMeasures)
{
    Plano p("rpt_ppra_annex2", "TQRFrm_PPRAAnexoII", QStringLiteral("%1;").arg(kMapa));
    ASSERT_NE(p.form(), nullptr);
    EXPECT_EQ(p.relatorio()->ReportTitle(), QStringLiteral("Vemo® q5 - ANEXO II PPRA"));
    const QList<ReportPage> paginas = p.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_FALSE(paginas.isEmpty());

    // Health-only measures and those outside the safety list are not there.
    EXPECT_EQ(textos(paginas, QStringLiteral("QRMemoAcoes")),
              (QStringList{"Treinamento anual P", "Sinalização P", "Proteção de máquinas P", "Sinalização P"}));
    EXPECT_EQ(textos(paginas, QStringLiteral("QRMemoLocal")),
              (QStringList{"Geral", "Caldeiraria", "Caldeiraria / Caldeireiro / Físico P - Ruído P", "Pintura"}));
    // Traced from the inserted rows: priority 5 done gives X-5 in the fifth cell, 18 gives P-TM in
    // cells 1, 4, 7 and 10, 25 is above the known codes and leaves "P-" in the first cell, and 2
    // with situation 2 gives R-2 in the second.
    EXPECT_EQ(marcas(paginas), (QStringList{"||||X-5|||||||", "P-TM|||P-TM|||P-TM|||P-TM||", "P-|||||||||||",
                                            "|R-2||||||||||"}));
    EXPECT_EQ(textos(paginas, QStringLiteral("QRLbDtaExecucao")),
              (QStringList{"20/03/2017", "___/___/_____", "___/___/_____", "___/___/_____"}));
    EXPECT_EQ(textos(paginas, QStringLiteral("QRMemoMetodologia")).first(), QStringLiteral("Aula expositiva com prova."));
    EXPECT_EQ(textos(paginas, QStringLiteral("QRLbMes1")).first(), QStringLiteral("nov/16"));
    EXPECT_EQ(textos(paginas, QStringLiteral("QRLbMes3")).first(), QStringLiteral("jan/17"));
    EXPECT_EQ(textos(paginas, QStringLiteral("QRLbMes12")).first(), QStringLiteral("out/17"));
    EXPECT_EQ(textos(paginas, QStringLiteral("QRLbPeriodo")),
              QStringList{QStringLiteral("CRONOGRAMA DO PPRA RELATIVO AO PERÍODO 2016 / 2017")});
    EXPECT_EQ(textos(paginas, QStringLiteral("QRLbNome_Cliente")).first(), QStringLiteral("Metalúrgica Cronograma Ltda"));
    EXPECT_EQ(textos(paginas, QStringLiteral("QRSysDataNro_Pagina")).first(),
              QStringLiteral("Página 1 de %1").arg(paginas.size()));
    const PageItem* assinatura = paginas[0].FindItem(QStringLiteral("ImgAssinatura_MedResponsavel"));
    ASSERT_NE(assinatura, nullptr) << "the client allows the technician's signature";
    EXPECT_EQ(assinatura->image.size(), QSize(150, 40));
    EXPECT_TRUE(paginas[0].Texts().join(u'\n').contains(QStringLiteral("NA: Não Aplic.")));
}

// The PCMSO's health actions: health measures, and those of both programmes
// that are listed among the safety ones too; the PCMSO's months from February to January;
// no signature where the client refuses the coordinator's.
TEST_F(PlanosAcao, ThePCMSOPlanListsTheHealthActions)
{
    Plano p("rpt_pcmso_annex3", "TQRFrm_PCMSOAnexoIII", QStringLiteral("%1;").arg(kMapa));
    ASSERT_NE(p.form(), nullptr);
    const QList<ReportPage> paginas = p.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_FALSE(paginas.isEmpty());
    EXPECT_EQ(textos(paginas, QStringLiteral("QRMemoAcoes")),
              (QStringList{"Treinamento anual P", "Audiometria P"}))
        << "a measure of both programmes prints only when listed among the safety ones too";
    // The first measure now shows its health priority, 15, in all twelve cells instead of the X-5
    // of the PPRA plan. Audiometria has priority 1 and situation 2, which gives R-I in the first
    // cell.
    EXPECT_EQ(marcas(paginas), (QStringList{"P-MS|P-MS|P-MS|P-MS|P-MS|P-MS|P-MS|P-MS|P-MS|P-MS|P-MS|P-MS",
                                            "R-I|||||||||||"}));
    EXPECT_EQ(textos(paginas, QStringLiteral("QRLbMes1")).first(), QStringLiteral("fev/17"));
    EXPECT_EQ(textos(paginas, QStringLiteral("QRLbMes12")).first(), QStringLiteral("jan/18"));
    EXPECT_EQ(textos(paginas, QStringLiteral("QRLbPeriodo")),
              QStringList{QStringLiteral("CRONOGRAMA DO PCMSO RELATIVO AO PERÍODO 2017 / 2018")});
    EXPECT_EQ(textos(paginas, QStringLiteral("QRLbTitulo2")).first(), QStringLiteral("AÇÕES DE SAÚDE"));
    EXPECT_TRUE(textos(paginas, QStringLiteral("QRLbPrioridades")).first().startsWith(QStringLiteral("I:  Imediata")));
    EXPECT_EQ(paginas[0].FindItem(QStringLiteral("ImgAssinatura_MedResponsavel")), nullptr);
}

// The addendum versions: the measures the addendum took up, its number and
// date in the page header, the signature of the map's last elaborator when
// the addendum names no professional.
TEST_F(PlanosAcao, TheAddendumPlansPrintTheAddendumsMeasures)
{
    {
        // The second field of the parameter string is the addendum number. The inner block
        // destroys this form and its package before the next plan loads its own.
        Plano p("rpt_ppra_addendum_annex2", "TQRFrm_PPRAAdendoAnexoII", QStringLiteral("%1;1;").arg(kMapa));
        ASSERT_NE(p.form(), nullptr);
        const QList<ReportPage> paginas = p.imprime();
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_FALSE(paginas.isEmpty());
        // The measure for the whole company and the one for Pintura are absent: only the rows of
        // the environment marked with the addendum's number remain, with level 4 before level 2.
        EXPECT_EQ(textos(paginas, QStringLiteral("QRMemoAcoes")),
                  (QStringList{"Proteção de máquinas P", "Sinalização P"}))
            << "the environment the addendum took up, deepest level first";
        EXPECT_EQ(textos(paginas, QStringLiteral("QRLbAdendo")),
                  QStringList(paginas.size(), QStringLiteral("NºADENDO: 1 – DATA ADENDO: 02/05/2017")));
        EXPECT_EQ(textos(paginas, QStringLiteral("QRLbTitulo1")).first(),
                  QStringLiteral("PPRA - PROGRAMA DE PREVENÇÃO DE RISCOS AMBIENTAIS"));
        EXPECT_NE(paginas[0].FindItem(QStringLiteral("ImgAssinatura_MedResponsavel")), nullptr);
    }
    {
        Plano p("rpt_pcmso_addendum_annex3", "TQRFrm_PCMSOAdendoAnexoIII", QStringLiteral("%1;1;").arg(kMapa));
        ASSERT_NE(p.form(), nullptr);
        const QList<ReportPage> paginas = p.imprime();
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_FALSE(paginas.isEmpty());
        EXPECT_EQ(textos(paginas, QStringLiteral("QRMemoAcoes")), QStringList{"Treinamento anual P"})
            << "the measure of the addendum's survey";
        // Priority 20 comes from the sixth measure row and marks months 1 and 7.
        EXPECT_EQ(marcas(paginas), QStringList{"P-SE||||||P-SE|||||"});
        EXPECT_EQ(textos(paginas, QStringLiteral("QRLbAdendo")).first(),
                  QStringLiteral("NºADENDO: 1 – DATA ADENDO: 10/05/2017"));
        // The addendum's PCMSO plan runs on the PPRA's months.
        EXPECT_EQ(textos(paginas, QStringLiteral("QRLbMes1")).first(), QStringLiteral("nov/16"));
        EXPECT_EQ(paginas[0].FindItem(QStringLiteral("ImgAssinatura_MedResponsavel")), nullptr);
    }
}

// A map without measures prints one page: the frame, the period without
// years, no block; a parameter that is not a number reaches no query.
TEST_F(PlanosAcao, AnEmptyPlanAndABadParameter)
{
    {
        Plano p("rpt_ppra_annex2", "TQRFrm_PPRAAnexoII", QStringLiteral("%1;").arg(kMapaVazio));
        const QList<ReportPage> paginas = p.imprime();
        ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 1);
        EXPECT_TRUE(textos(paginas, QStringLiteral("QRMemoAcoes")).isEmpty());
        EXPECT_EQ(textos(paginas, QStringLiteral("QRLbPeriodo")),
                  QStringList{QStringLiteral("CRONOGRAMA DO PPRA RELATIVO AO PERÍODO")});
        EXPECT_TRUE(paginas[0].Texts().join(u'\n').contains(QStringLiteral("Legenda")));
    }
    // The text starts with the number of a real map, so a lenient conversion or a pasted condition
    // would print a plan. The whole field has to be a number, and the expected result is one
    // message and no page.
    Plano p("rpt_pcmso_annex3", "TQRFrm_PCMSOAnexoIII", QStringLiteral("97601 OR 1=1;"));
    const QList<ReportPage> paginas = p.imprime();
    // The failed load says why, once, and stops the print.
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Ocorreu um erro ao gerar o relatório!:\n")));
    EXPECT_TRUE(paginas.isEmpty());
}
