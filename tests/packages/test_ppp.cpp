// The PPP package (rpt_ppp): the texts that depend on the data alone as
// tables, then the PPP and its delivery receipt loaded as the launcher loads
// them, on the real application server, over the fixture of
// PPPFixtureSupport.h.

#include "PPPFixtureSupport.h"
#include "PacoteFormSupport.h"

#include "packages/programas/UPPPRegras.h"
#include "packages/support/UDM_Packs.h"
#include "packages/support/UQR_Documento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/remote/RemoteTestSupport.h" // PrintTo(QString)
#include "platform/report/ReportRichText.h"
#include "platform/report/Units.h"

#include <QScopeGuard>

#include <cmath>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::packs;
using namespace packagetest;
using namespace ppptest;

namespace {

QDate d(int a, int m, int dia)
{
    return QDate(a, m, dia);
}

} // namespace

// --- Texts of the data alone ---------------------------------------------------------------

TEST(PPPRegras, ParameterString)
{
    // The fields are client, employee, admission, activity source and an optional final exposure
    // date. The first four must be whole numbers or the string is refused, whereas a date that
    // does not exist, such as 31/02/2026, only leaves the date null.
    const struct {
        const char* hint;
        bool valido;
        int fonte;
        QDate final;
    } casos[] = {
        {"7;12;41;0;", true, 0, {}},
        {"7;12;41;1;30/06/2026;", true, 1, d(2026, 6, 30)},
        {"7;12;41;0;31/02/2026;", true, 0, {}}, // not a date: none given
        {"7;12;41;2;", false, 0, {}},           // the source is 0 or 1
        {"7;12;41;0 OR 1=1;", false, 0, {}},
        {"7;12;41;", false, 0, {}},
        {"7;x;41;0;", false, 0, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.hint);
        const std::optional<ParametrosPPP> p = fParametrosPPP(QString::fromLatin1(c.hint));
        ASSERT_EQ(p.has_value(), c.valido);
        // The date has a reader of its own that takes the raw string, so it is checked before the
        // early continue and for refused strings too, where it must give a null date.
        EXPECT_EQ(fFinalExposicaoPPP(QString::fromLatin1(c.hint)), c.final);
        if (!p)
            continue;
        EXPECT_EQ(p->cliente, 7);
        EXPECT_EQ(p->funcionario, 12);
        EXPECT_EQ(p->admissao, 41);
        EXPECT_EQ(p->fonteAtividade, c.fonte);
        EXPECT_EQ(p->finalExposicao, c.final);
    }
}

// Occupations, exposures and check-list blocks: open periods, the final
// exposure date given or not, overlapping occupations each with their own.
TEST(PPPRegras, Periods)
{
    const QDate semFinal;
    const QDate manual = d(2024, 12, 31);
    // The three functions treat the final exposure date differently. The occupation period ignores
    // it, the risk period uses it only when the row has no end, and the check-list lets it replace
    // the end whenever it is given. An occupation closed on 30/06/2021 with 31/12/2024 given
    // therefore keeps its end in the first two and takes the given date in the third.
    const struct {
        QDate inicio, final, exposicao;
        const char *ocupacao, *risco, *checklist;
    } casos[] = {
        {d(2019, 3, 1), d(2021, 6, 30), semFinal, "01/03/2019 a 30/06/2021", "01/03/2019 a 30/06/2021",
         "15.9  01/03/2019 a 30/06/2021"},
        {d(2021, 6, 15), semFinal, semFinal, "15/06/2021 a __/__/___", "15/06/2021 a __/__/___",
         "15.9  15/06/2021 a __/__/___"},
        // Open and a final exposure date: the risk row and the check-list end with it.
        {d(2021, 6, 15), semFinal, manual, "15/06/2021 a __/__/___", "15/06/2021 a 31/12/2024",
         "15.9  15/06/2021 a 31/12/2024"},
        // Closed and a final exposure date: the risk keeps its end, the check-list takes the date.
        {d(2019, 3, 1), d(2021, 6, 30), manual, "01/03/2019 a 30/06/2021", "01/03/2019 a 30/06/2021",
         "15.9  01/03/2019 a 31/12/2024"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.ocupacao);
        EXPECT_EQ(fPeriodoPPP(c.inicio, c.final), QString::fromUtf8(c.ocupacao));
        EXPECT_EQ(fPeriodoRiscoPPP(c.inicio, c.final, c.exposicao), QString::fromUtf8(c.risco));
        EXPECT_EQ(fPeriodoCheckListPPP(c.inicio, c.final, c.exposicao), QString::fromUtf8(c.checklist));
    }
}

TEST(PPPRegras, RiskTypeIntensityAndRowHeight)
{
    // The dots matter: "01.01.000" is F but "0101000" is Q, and "02.01.000" is Q but "0201000" is
    // F, so the two forms of code must not be reduced to one. In the dotted form group 04 is split
    // by its second pair, giving five different results. Codes without a match give an empty text.
    const std::pair<const char*, const char*> tipos[] = {
        {"01.01.000", "F"},  {"02.01.000", "Q"},   {"03.01.000", "B"},  {"04.01.000", "EB"},  {"04.02.000", "EME"},
        {"04.03.000", "EO"}, {"04.04.000", "EA"},  {"04.05.000", "EPC"}, {"05.01.000", "MA"}, {"06.01.000", "P"},
        {"07.01.000", "AFR"}, {"08.01.000", "OFR"}, {"09.01.000", "AR"}, {"09.09.000", ""},    {"", ""},
        // The shipped catalogue's groups.
        {"0201000", "F"},    {"0101000", "Q"},     {"0301000", "B"},    {"0501000", ""},
    };
    for (const auto& [codigo, letras] : tipos)
        EXPECT_EQ(fTipoRiscoPPP(QLatin1String(codigo)), QLatin1String(letras)) << codigo;

    // A range is printed only when the second level is really above the first. 85.2 and 85.4 both
    // round to 85, so the first stands alone, but with its own decimal: "85,2 dB(A)". The words
    // qualitativa and quantitativa are not printed as units, whatever their case, and a missing
    // first level gives NA even when the second exists.
    const struct {
        QVariant n1, n2;
        const char *unidade, *texto;
    } niveis[] = {
        {80, 85, "dB(A)", "80 à 85 dB(A)"},
        {85, 80, "dB(A)", "85 dB(A)"},
        {85, QVariant(), "dB(A)", "85 dB(A)"},
        {85.2, 85.4, "dB(A)", "85,2 dB(A)"}, // the same once rounded
        {2.5, 3.6, "mg/m³", "2,5 à 3,6 mg/m³"},
        {1, QVariant(), "qualitativa", "1"},
        {1, QVariant(), "QUANTITATIVA", "1"},
        {QVariant(), 85, "dB(A)", "NA"},
    };
    for (const auto& n : niveis)
        EXPECT_EQ(fIntensidadePPP(n.n1, n.n2, QString::fromUtf8(n.unidade)), QString::fromUtf8(n.texto)) << n.texto;

    // An agent name fits one line up to 45 characters, and each further line adds 3.5 mm to the
    // 3.9 of a single one.
    EXPECT_EQ(fAlturaLinhaRiscoMm(QString(45, u'x')), 3.9);
    EXPECT_EQ(fAlturaLinhaRiscoMm(QString(46, u'x')), 7.4);
    // A long technique takes the lines it needs (at most three).
    EXPECT_EQ(fAlturaLinhaRiscoMm(QString(10, u'x'), QString(24, u'x')), 3.9);
    // A technique holds 24 characters a line, and the row takes the larger need of the two texts.
    // 50 characters need three lines, so 3.9 + 2 * 3.5 = 10.9. 90 characters would need four but
    // stop at three. The heights are compared exactly, so a formula that leaves a rounding error
    // in the last bit would fail here.
    EXPECT_EQ(fAlturaLinhaRiscoMm(QString(10, u'x'), QString(25, u'x')), 7.4);
    EXPECT_EQ(fAlturaLinhaRiscoMm(QString(10, u'x'), QString(50, u'x')), 10.9);
    EXPECT_EQ(fAlturaLinhaRiscoMm(QString(46, u'x'), QString(90, u'x')), 10.9);
}

TEST(PPPRegras, AdministrativeAndEnvironmentTexts)
{
    // Empty parts are dropped together with their separator, so a card without a series gives no
    // double dash.
    EXPECT_EQ(fCTPSPPP(QStringLiteral("1234567"), QStringLiteral("0012"), QStringLiteral("SP")),
              QStringLiteral("1234567 - 0012 - SP"));
    EXPECT_EQ(fCTPSPPP(QStringLiteral("1234567"), QString(), QStringLiteral("SP")), QStringLiteral("1234567 - SP"));
    EXPECT_EQ(fCTPSPPP(QStringLiteral("1234567"), QString(), QString()), QStringLiteral("1234567"));
    EXPECT_EQ(fRevezamentoPPP(12, 36), QStringLiteral("12 X 36"));
    EXPECT_EQ(fRevezamentoPPP(12, QVariant()), QStringLiteral("N/A"));
    EXPECT_EQ(fRevezamentoPPP(QVariant(), QVariant()), QStringLiteral("N/A"));
    EXPECT_EQ(fFuncaoPPP(0), QStringLiteral("Chefia"));
    EXPECT_EQ(fFuncaoPPP(1), QStringLiteral("NA"));
    // A null function must be told apart from 0 before it is converted, because a null QVariant
    // converts to 0 and would print Chefia.
    EXPECT_EQ(fFuncaoPPP(QVariant()), QStringLiteral("NA"));
    EXPECT_EQ(fGFIPPPP(4), QStringLiteral("4"));
    EXPECT_EQ(fGFIPPPP(0), QString());
    // The observation frame has two heights and no steps between them: up to 957 characters it
    // keeps the height passed in, and from 958 it becomes 350.
    EXPECT_EQ(fAlturaObservacaoPPP(QString(957, u'x'), 90), 90);
    EXPECT_EQ(fAlturaObservacaoPPP(QString(958, u'x'), 90), 350);
}

TEST(PPPRegras, CouncilRegistryByTheFirstFlagThatIsZero)
{
    ProfissionalPPP base;
    // In these flags 0 means yes. Setting them all to 1 gives a person with no profession, from
    // which each case switches on a single one. The numbers differ by council, so a registry taken
    // from the wrong field shows in the text.
    for (QVariant* f : {&base.engSeguranca, &base.engAmbiental, &base.tecSeguranca, &base.medico, &base.enfTrabalho})
        *f = 1;
    base.nroCREASeg = QStringLiteral("111");
    base.ufCREASeg = QStringLiteral("SP");
    base.nroCREAAmb = QStringLiteral("222");
    base.ufCREAAmb = QStringLiteral("RJ");
    base.nroSSST = QStringLiteral("333");
    base.ufSSST = QStringLiteral("MG");
    base.nroCRM = QStringLiteral("444");
    base.ufCRM = QStringLiteral("PR");
    base.nroCOREN = QStringLiteral("555");
    base.ufCOREN = QStringLiteral("BA");
    // A pointer to member lets one loop set a different flag per case. ideOC changes the result
    // only for the safety engineer, where 1 prints CREA and 2 prints CAU with the same number and
    // state.
    const struct {
        QVariant ProfissionalPPP::*flag;
        QVariant ideOC;
        const char* texto;
    } casos[] = {
        {&ProfissionalPPP::engSeguranca, 1, "CREA: 111/SP"}, {&ProfissionalPPP::engSeguranca, 2, "CAU: 111/SP"},
        {&ProfissionalPPP::engAmbiental, 1, "CREA: 222/RJ"}, {&ProfissionalPPP::tecSeguranca, 1, "SSST MTb: 333/MG"},
        {&ProfissionalPPP::medico, 1, "CRM: 444/PR"},        {&ProfissionalPPP::enfTrabalho, 1, "COREN: 555/BA"},
    };
    for (const auto& c : casos) {
        ProfissionalPPP p = base;
        p.*(c.flag) = 0;
        p.ideOCSeg = c.ideOC;
        EXPECT_EQ(fRegistroConselhoPPP(p), QString::fromUtf8(c.texto));
    }
    EXPECT_EQ(fRegistroConselhoPPP(base), QString());
    // The first flag wins: an engineer who is also a doctor prints the CREA.
    ProfissionalPPP ambos = base;
    ambos.engSeguranca = 0;
    ambos.medico = 0;
    ambos.ideOCSeg = 1;
    EXPECT_EQ(fRegistroConselhoPPP(ambos), QStringLiteral("CREA: 111/SP"));
}

TEST(PPPRegras, ExamMarks)
{
    // The first column must be "0" for marks to appear. Result 2 marks Normal alone. Result 3
    // marks Alterado and then one of each following pair: 0 picks Estável and Ocupacional, while 1
    // or null picks Agravamento and Não Ocupacional.
    const struct {
        const char* exResultados;
        QVariant resultado, estavel, ocupacional;
        QList<int> marcadas;
    } casos[] = {
        {"0", 2, QVariant(), QVariant(), {0}},
        {"0", 3, 0, 0, {1, 2, 4}},
        {"0", 3, 1, 1, {1, 3, 5}},
        {"0", 3, QVariant(), QVariant(), {1, 3, 5}},
        {"1", 3, 0, 0, {}}, // results not informed
        {"", 2, QVariant(), QVariant(), {}}, // no PPP settings
    };
    // The order of these names is the order of the six marks returned. Unmarked entries keep their
    // name behind an empty bracket, so the form shows the six choices in either case.
    const QStringList nomes = {QStringLiteral("Normal"),      QStringLiteral("Alterado"),
                               QStringLiteral("Estável"),     QStringLiteral("Agravamento"),
                               QStringLiteral("Ocupacional"), QStringLiteral("Não Ocupacional")};
    for (const auto& c : casos) {
        const QStringList marcas =
            fMarcasExamePPP(QLatin1String(c.exResultados), c.resultado, c.estavel, c.ocupacional);
        ASSERT_EQ(marcas.size(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(marcas[i], (c.marcadas.contains(i) ? QStringLiteral("(X) ") : QStringLiteral("(  ) ")) + nomes[i])
                << c.exResultados << " " << c.resultado.toInt();
    }
}

TEST(PPPRegras, ReceiptTextInUpperCaseWithItsBoldWords)
{
    const TextoReciboPPP t = fTextoReciboPPP(QStringLiteral("joão da silva"), QStringLiteral("529.982.247-25"),
                                             QStringLiteral("metalúrgica ltda"), QStringLiteral("11.222.333/0001-81"));
    EXPECT_TRUE(t.texto.startsWith(QStringLiteral("Eu JOÃO DA SILVA, portador do CPF nº. 529.982.247-25, conforme")));
    EXPECT_TRUE(t.texto.contains(QStringLiteral("recebi da empresa METALÚRGICA LTDA, inscrita no CNPJ sob o nº. "
                                                "11.222.333/0001-81, uma via do PERFIL PROFISSOGRÁFICO PREVIDENCIÁRIO - "
                                                "PPP, em função da seguinte situação: \n\nO PPP e esse Recibo")));
    EXPECT_TRUE(t.texto.endsWith(QStringLiteral("deverão ser mantidos na empresa por vinte anos.")));
    // The list follows the order of the sentence. The lone PPP at its end is a separate entry from
    // the full title, because the closing sentence repeats the abbreviation by itself and it must
    // be bold there as well.
    EXPECT_EQ(t.negritos, (QStringList{QStringLiteral("JOÃO DA SILVA"), QStringLiteral("529.982.247-25"),
                                       QStringLiteral("METALÚRGICA LTDA"), QStringLiteral("11.222.333/0001-81"),
                                       QStringLiteral("PERFIL PROFISSOGRÁFICO PREVIDENCIÁRIO - PPP"),
                                       QStringLiteral("PPP")}));
}

// --- The package on the server ---------------------------------------------------------------

namespace {

// The suite logs in and creates the fixture rows once, and its tests share them. A test that
// changes a row has to put it back, as the one for the occupation's legal representative does.
class PPP : public PacoteServidor {
protected:
    static void SetUpTestSuite()
    {
        vemo::testing::TestServer::shared().logIn();
        criaFixturePPP();
    }
};

// Builds the same string as the launcher: four fields, each closed by a semicolon, and a fifth
// only when a date is given. Without a date the string must end after the source instead of
// holding an empty field.
QString parametros(int fonte, const QString& final = {})
{
    return QStringLiteral("%1;%2;%3;%4;").arg(kCliente).arg(kFuncionario).arg(kAdmissao).arg(fonte)
           + (final.isEmpty() ? QString() : final + u';');
}

// The texts of a control across the pages, in print order (an empty text prints nothing; a
// framed label's frame is an item of its own).
QStringList todos(const QList<ReportPage>& paginas, const char* nome)
{
    // Blank texts are dropped, so a list can be shorter than the number of rows, and a position in
    // it is not a row number when some rows print nothing.
    QStringList t;
    for (const ReportPage& p : paginas)
        for (const QString& s : textos(p, nome))
            if (!s.isEmpty())
                t << s;
    return t;
}

} // namespace

TEST_F(PPP, EachDatasetReadsTheAdmission)
{
    Formulario f("rpt_ppp.bpl", "TQRFrm_PPP", parametros(0));
    ASSERT_TRUE(f.criado());
    EXPECT_EQ(f.form()->windowTitle(), QStringLiteral("Vemo® q5 - Perfil Profissiográfico Previdenciário - PPP"));
    EXPECT_EQ(f.relatorio()->ReportTitle(), f.form()->windowTitle());
    // The datasets are read after the report has run. The return value is not needed here, but a
    // message would show that a load failed, so it is checked before the counts.
    f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    // CdsCATAux holds the three CATs as stored and CdsCAT pairs them for the two halves of a
    // printed row, so three become two. A table filled again on the second pass would show four.
    const std::pair<const char*, int> contagens[] = {
        {"CdsPPP", 1},           {"CdsLotacoes", 2},     {"CdsCATAux", 3},        {"CdsCAT", 2},
        {"CdsProfissiografia", 2}, {"CdsRiscos", 4},     {"CdsCheckList", 2},     {"CdsRespAmbiental", 2},
        {"CdsExames", 2},        {"CdsRespBiologico", 2}, {"CdsRepresentante", 1},
    };
    for (const auto& [cds, linhas] : contagens)
        EXPECT_EQ(f.dados(cds)->RecordCount(), linhas) << cds;

    // Three CATs make two rows, the second with its right-hand pair empty; built once over both passes.
    ClientDataSet* cat = f.dados("CdsCAT");
    // The cursor is wherever printing left it, so it goes back to the first row before the pairs
    // are compared.
    cat->First();
    EXPECT_EQ(cat->FieldByName(QStringLiteral("Nro_CAT1"))->AsString(), QStringLiteral("2020.000.111-1/01"));
    EXPECT_EQ(cat->FieldByName(QStringLiteral("Nro_CAT2"))->AsString(), QStringLiteral("2021.000.222-2/01"));
    cat->Next();
    EXPECT_EQ(cat->FieldByName(QStringLiteral("Nro_CAT1"))->AsString(), QStringLiteral("2022.000.333-3/01"));
    EXPECT_TRUE(cat->FieldByName(QStringLiteral("Nro_CAT2"))->IsNull());
    EXPECT_TRUE(cat->FieldByName(QStringLiteral("Dta_CAT2"))->IsNull());
}

// The printed form: administrative data, CATs, environments, activities, exposures with their
// equipment, check-list, responsibles, exams, representative; a final exposure date given.
TEST_F(PPP, PrintsThePeriodsAgentsAndCATs)
{
    Formulario f("rpt_ppp.bpl", "TQRFrm_PPP", parametros(0, QStringLiteral("31/12/2024")));
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_FALSE(paginas.isEmpty());
    const ReportPage& p = paginas[0];

    const std::pair<const char*, const char*> administrativos[] = {
        {"QRLbCNPJ", "11.222.333/0001-81"},   {"QRLbNome_Cliente", "Metalúrgica Perfil Ltda"},
        {"QRLbCNAE", "2599399"},              {"QRLbNome_Funcionario", "joão perfil da silva"},
        {"QRLbEnq_Deficiencia", "N/A"},       {"QRLbNIT", "120.11122.23-3"},
        {"QRLbDta_Nascimento", "12/04/1985"}, {"QRLbSexo", "M"},
        {"QRLbCTPS", "1234567 - 0012 - SP"},  {"QRLbDta_Admissao", "01/03/2019"},
        {"QRLbRevezamento", "12 X 36"},
    };
    for (const auto& [nome, valor] : administrativos)
        EXPECT_EQ(texto(p, nome), QString::fromUtf8(valor)) << nome;

    // The left half of the two rows holds the first and third CAT, and the second one is found in
    // the right-hand labels checked next.
    EXPECT_EQ(todos(paginas, "QRLbNro_CAT1"),
              (QStringList{QStringLiteral("2020.000.111-1/01"), QStringLiteral("2022.000.333-3/01")}));
    EXPECT_EQ(todos(paginas, "QRLbDta_CAT2").first(), QStringLiteral("20/01/2021"));

    // 13: the overlapping occupations, the open one without its end; head office and site.
    EXPECT_EQ(todos(paginas, "QRLbPeriodoLotacao"),
              (QStringList{QStringLiteral("01/03/2019 a 30/06/2021"), QStringLiteral("15/06/2021 a __/__/___")}));
    EXPECT_EQ(todos(paginas, "QRLbCNPJLotacao"),
              (QStringList{QStringLiteral("11.222.333/0001-81"), QStringLiteral("11.222.333/0002-62")}));
    EXPECT_EQ(todos(paginas, "QRLbSetor"), (QStringList{QStringLiteral("Fundição PPP"), QStringLiteral("Usinagem PPP")}));
    EXPECT_EQ(todos(paginas, "QRLbCargo"),
              (QStringList{QStringLiteral("Forneiro PPP"), QStringLiteral("Supervisor de Usinagem PPP")}));
    EXPECT_EQ(todos(paginas, "QRLbFuncao"), (QStringList{QStringLiteral("NA"), QStringLiteral("Chefia")}));
    EXPECT_EQ(todos(paginas, "QRLbCBO"), (QStringList{QStringLiteral("9877-05"), QStringLiteral("9878-10")}));
    EXPECT_EQ(todos(paginas, "QRLbGFIP"), (QStringList{QStringLiteral("Em branco"), QStringLiteral("4")}));

    // 14.
    EXPECT_EQ(todos(paginas, "QRLbPeriodoProfissio").last(), QStringLiteral("15/06/2021 a __/__/___"));
    // Long texts may be printed in several items, so the pieces are joined with a space and
    // compared as a whole. The check then does not depend on where the text was broken.
    EXPECT_EQ(todos(paginas, "QRMemoAtividade").join(u' '),
              QStringLiteral("Opera o forno de indução e vaza o metal nas formas. Supervisiona os tornos e as "
                             "fresadoras do setor."));

    // 15: the noise with two equipments (full row, then equipment only), the dust without an end
    // takes the final exposure date, the qualitative factor prints its level alone.
    // The second equipment's row prints only EPC, EPI and CA.
    EXPECT_EQ(todos(paginas, "QRLbPeriodoRisco"),
              (QStringList{QStringLiteral("01/03/2019 a 30/06/2021"), QStringLiteral("10/01/2020 a 31/12/2024"),
                           QStringLiteral("15/06/2021 a 31/12/2024")}));
    EXPECT_EQ(todos(paginas, "QRLbTipoRisco"), (QStringList{QStringLiteral("F"), QStringLiteral("Q"), QStringLiteral("EB")}));
    EXPECT_EQ(todos(paginas, "QRLbAgente").join(u' '),
              QStringLiteral("Ruído contínuo PPP Poeira de sílica cristalina respirável em fundição Postura "
                             "inadequada PPP"));
    EXPECT_EQ(todos(paginas, "QRLbIntensidade"),
              (QStringList{QStringLiteral("80 à 85 dB(A)"), QStringLiteral("85 mg/m³"), QStringLiteral("1")}));
    EXPECT_EQ(todos(paginas, "QRLbTecnica"),
              (QStringList{QStringLiteral("Dosimetria PPP"), QStringLiteral("NA"), QStringLiteral("NA")}));
    // Four rows print an EPC mark, but the EPI list below has two entries, because a row without
    // that mark adds nothing to it.
    EXPECT_EQ(todos(paginas, "QRLbEficazEPC"),
              (QStringList{QStringLiteral("S"), QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("-")}));
    EXPECT_EQ(todos(paginas, "QRLbEficazEPI"), (QStringList{QStringLiteral("S"), QStringLiteral("N")}));
    EXPECT_EQ(todos(paginas, "QRLbCA"),
              (QStringList{QStringLiteral("11111"), QStringLiteral("22222"), QStringLiteral("NA"), QStringLiteral("NA")}));
    // The rules of a row: 3.9 mm, 7.4 mm for the agent of more than 45 characters.
    QList<double> alturas;
    // Heights are rounded to one tenth on both sides, so that small conversion differences do not
    // fail the test while a wrong row height still does.
    for (const ReportPage& pg : paginas)
        for (const PageItem* i : pg.ItemsOf(QStringLiteral("QRShapeHFunSTFC1")))
            alturas << std::round(i->rect.height() * 10) / 10;
    // The third row is the dust, whose agent name has 50 characters. That is over the 45 that fit
    // on one line, so the row is 7.4 mm high while the others keep 3.9.
    EXPECT_EQ(alturas, (QList<double>{std::round(FromMm(3.9) * 10) / 10, std::round(FromMm(3.9) * 10) / 10,
                                      std::round(FromMm(7.4) * 10) / 10, std::round(FromMm(3.9) * 10) / 10}));
    EXPECT_FALSE(paginas[0].Texts().join(u' ').contains(QStringLiteral("Vibração fora do PPP")));

    // 15.9: every block ends with the final exposure date, the closed occupation too.
    EXPECT_EQ(todos(paginas, "QRLbPeriodoChk"), (QStringList{QStringLiteral("15.9  01/03/2019 a 31/12/2024"),
                                                             QStringLiteral("15.9  15/06/2021 a 31/12/2024")}));
    EXPECT_EQ(todos(paginas, "QRLbChk3"), (QStringList{QStringLiteral("N"), QStringLiteral("S")}));
    EXPECT_EQ(todos(paginas, "QRLbChk4"), (QStringList{QStringLiteral("-"), QStringLiteral("S")}));

    // 16 and 18.
    EXPECT_EQ(todos(paginas, "QRLbRegEngen"),
              (QStringList{QStringLiteral("CREA: 5060123/SP"), QStringLiteral("SSST MTb: 12345/SP")}));
    EXPECT_EQ(todos(paginas, "QRLbNomeEngen"),
              (QStringList{QStringLiteral("Ana Engenheira PPP"), QStringLiteral("Bruno Técnico PPP")}));
    EXPECT_EQ(todos(paginas, "QRLbNITEngen").first(), QStringLiteral("13344455566"));
    EXPECT_EQ(todos(paginas, "QRLbPeriodoEngen").last(), QStringLiteral("15/06/2021 a __/__/___"));
    // The two rows show the same CRM, one for each period of responsibility, so equal registries
    // must not be merged.
    EXPECT_EQ(todos(paginas, "QRLbRegMedRe"), (QStringList{QStringLiteral("CRM: 98765/SP"), QStringLiteral("CRM: 98765/SP")}));
    EXPECT_EQ(todos(paginas, "QRLbPeriodoMedRe").last(), QStringLiteral("15/06/2021 a __/__/___"));

    // 17: kind 7 and results up to 1 left out; the results marked.
    EXPECT_EQ(todos(paginas, "QRLbDta_Exame"), (QStringList{QStringLiteral("01/03/2019"), QStringLiteral("10/03/2022")}));
    EXPECT_EQ(todos(paginas, "QRLbTipo_Exame"), (QStringList{QStringLiteral("A"), QStringLiteral("P")}));
    EXPECT_EQ(todos(paginas, "QRLbOrdExame"), (QStringList{QStringLiteral("R"), QStringLiteral("S")}));
    // The labels count from 1 and fMarcasExamePPP from 0. The second exam is altered, worsened and
    // occupational, which marks positions 1, 3 and 4, printed by QRLbMarca2, QRLbMarca4 and
    // QRLbMarca5.
    EXPECT_EQ(todos(paginas, "QRLbMarca1"), (QStringList{QStringLiteral("(X) Normal"), QStringLiteral("(  ) Normal")}));
    EXPECT_EQ(todos(paginas, "QRLbMarca4").last(), QStringLiteral("(X) Agravamento"));
    EXPECT_EQ(todos(paginas, "QRLbMarca5").last(), QStringLiteral("(X) Ocupacional"));

    // 19, 20 and the observation; page numbers.
    EXPECT_EQ(todos(paginas, "QRLbDta_Emissao"), QStringList{QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))});
    EXPECT_EQ(todos(paginas, "QRLbNomeRepresentante"), QStringList{QStringLiteral("Diretor Representante PPP")});
    EXPECT_EQ(todos(paginas, "QRLbNITRepresentante"), QStringList{QStringLiteral("10987654321")});
    EXPECT_EQ(todos(paginas, "QRMemoObs"), QStringList{QStringLiteral("Trabalhador treinado no uso dos EPI.")});
    // QString::arg replaces both places marked %1, so the last label must read page N of N with
    // the number of pages returned.
    const QString total = QString::number(paginas.size());
    EXPECT_EQ(todos(paginas, "QRSysDataNro_Pagina").last(), QStringLiteral("Página %1 de %1").arg(total));
}

// The CBO as the activity source; without a final exposure date open exposures stay open.
TEST_F(PPP, TheCBOAsTheActivitySource)
{
    Formulario f("rpt_ppp.bpl", "TQRFrm_PPP", parametros(1));
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(todos(paginas, "QRLbCargo"),
              (QStringList{QStringLiteral("Forneiro (CBO)"), QStringLiteral("Supervisor de usinagem (CBO)")}));
    EXPECT_EQ(todos(paginas, "QRMemoAtividade").join(u' '),
              QStringLiteral("Conduzem fornos e vazam metais. Supervisionam a usinagem de peças."));
    // Position 1 is the dust, stored without an end. The same row prints 31/12/2024 when the
    // parameter string gives a final exposure date, so the open end here shows that no date is
    // made up.
    EXPECT_EQ(todos(paginas, "QRLbPeriodoRisco")[1], QStringLiteral("10/01/2020 a __/__/___"));
    EXPECT_EQ(todos(paginas, "QRLbPeriodoChk").first(), QStringLiteral("15.9  01/03/2019 a 30/06/2021"));
}

// A client without PPP settings: no environment rows, no result marks, no representative; a long
// observation enlarges its frame.
TEST_F(PPP, AClientWithoutPPPSettings)
{
    // This client, employee and admission are separate from the main fixture rows, so the absence
    // of settings does not affect the other tests.
    Formulario f("rpt_ppp.bpl", "TQRFrm_PPP",
                 QStringLiteral("%1;%2;%3;0;").arg(kClienteSemCfg).arg(kFuncionarioSemCfg).arg(kAdmissaoSemCfg));
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(f.dados("CdsLotacoes")->IsEmpty());
    EXPECT_TRUE(todos(paginas, "QRLbSetor").isEmpty());
    // The exam is still listed with its choices, but without settings the results count as not
    // informed, and the brackets stay empty.
    EXPECT_EQ(todos(paginas, "QRLbMarca2"), QStringList{QStringLiteral("(  ) Alterado")});
    EXPECT_EQ(todos(paginas, "QRLbNomeRepresentante").join(QString()), QString());
    EXPECT_EQ(todos(paginas, "QRLbEnq_Deficiencia"), QStringList{QStringLiteral("PDH")});
    EXPECT_EQ(todos(paginas, "QRLbRevezamento"), QStringList{QStringLiteral("N/A")});
    // The search goes through the pages because the observation falls wherever the earlier
    // sections end. The pointer refers to an item inside paginas, so that list must outlive its
    // use.
    const PageItem* quadro = nullptr;
    for (const ReportPage& p : paginas)
        if (const PageItem* i = p.FindItem(QStringLiteral("QRShape78")))
            quadro = i;
    ASSERT_NE(quadro, nullptr);
    // 350 is the height fAlturaObservacaoPPP gives for more than 957 characters. The tolerance
    // allows for small differences in layout.
    EXPECT_NEAR(quadro->rect.height(), 350, 1.5);
}

// The representative chosen in the occupation signs item 20 before the client's PPP settings.
TEST_F(PPP, TheOccupationsLegalRepresentative)
{
    // The same client prints no representative in the previous test, so the name found here can
    // only come from this column.
    exec(QStringLiteral("UPDATE Func_Lotacoes SET ID_ReprLegal = 987723 WHERE ID_Ocupacao = 987761"));
    // The guard sets the column back to NULL even when a fatal assertion leaves the test early.
    // Declared before the form, it runs after the form is destroyed. Without it, the shared row
    // would keep its representative in the tests that follow.
    const auto fim = qScopeGuard(
        [] { exec(QStringLiteral("UPDATE Func_Lotacoes SET ID_ReprLegal = NULL WHERE ID_Ocupacao = 987761")); });
    Formulario f("rpt_ppp.bpl", "TQRFrm_PPP",
                 QStringLiteral("%1;%2;%3;0;").arg(kClienteSemCfg).arg(kFuncionarioSemCfg).arg(kAdmissaoSemCfg));
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(todos(paginas, "QRLbNomeRepresentante"), QStringList{QStringLiteral("Diretor Representante PPP")});
    EXPECT_EQ(todos(paginas, "QRLbNITRepresentante"), QStringList{QStringLiteral("10987654321")});
}

// A section without rows keeps its table: its headings and one blank row (the row's rule printed
// once, no text in it), not the values a row without data would make ("Em branco", "NA", "-").
TEST_F(PPP, AnEmptySectionPrintsOneBlankRow)
{
    Formulario f("rpt_ppp.bpl", "TQRFrm_PPP",
                 QStringLiteral("%1;%2;%3;0;").arg(kClienteSemCfg).arg(kFuncionarioSemCfg).arg(kAdmissaoSemCfg));
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    const auto itens = [&paginas](const QString& nome) {
        qsizetype n = 0;
        for (const ReportPage& p : paginas)
            n += p.ItemsOf(nome).size();
        return n;
    };
    // Each entry names a dataset, the rule drawn once per row and some labels of that row. Exactly
    // one rule with no label text proves the blank row: zero rules would mean a missing table, and
    // a label text a value made up from missing data.
    const struct {
        const char* cds;
        const char* linha;
        QList<const char*> rotulos;
    } secoes[] = {
        {"CdsCAT", "QRSubDetCATLinha", {"QRLbDta_CAT1", "QRLbNro_CAT1"}},
        {"CdsLotacoes", "QRSubDetLotacoesLinha", {"QRLbPeriodoLotacao", "QRLbFuncao", "QRLbGFIP"}},
        {"CdsRiscos", "QRShapeRiscoBase", {"QRLbPeriodoRisco", "QRLbEficazEPC", "QRLbTecnica", "QRLbCA"}},
        {"CdsRespAmbiental", "QRSubDetCliEngenLinha", {"QRLbPeriodoEngen", "QRLbRegEngen"}},
        {"CdsRespBiologico", "QRSubDetCliMedReLinha", {"QRLbPeriodoMedRe", "QRLbRegMedRe"}},
    };
    for (const auto& s : secoes) {
        SCOPED_TRACE(s.cds);
        // The expectations below hold only for a section without rows, so a fixture that gained
        // one must stop the test here.
        ASSERT_TRUE(f.dados(s.cds)->IsEmpty());
        EXPECT_EQ(itens(QLatin1String(s.linha)), 1);
        for (const char* r : s.rotulos)
            EXPECT_EQ(todos(paginas, r), QStringList()) << r;
    }
    // The risk row keeps its short height.
    ASSERT_EQ(itens(QStringLiteral("QRShapeHFunSTFC1")), 1);
    for (const ReportPage& p : paginas)
        for (const PageItem* i : p.ItemsOf(QStringLiteral("QRShapeHFunSTFC1")))
            EXPECT_NEAR(i->rect.height(), FromMm(3.9), 0.1);
    // The headings still print.
    const QString tudo = [&paginas] {
        QStringList t;
        for (const ReportPage& p : paginas)
            t << p.Texts();
        return t.join(u' ');
    }();
    // These headings belong to four of the sections above and must print although their tables
    // have no data.
    for (const char* titulo : {"13.1 - Período", "15.1 - Período", "16.1 - Período", "18.1 - Período"})
        EXPECT_TRUE(tudo.contains(QString::fromUtf8(titulo))) << titulo;
    // The exported document is checked as well as the page items. It must hold the GFIP heading,
    // but not the "Em branco" that a real row with no code prints.
    const QString pdf = textoPdf(*f.relatorio(), "ppp_secoes_vazias").join(u' ');
    EXPECT_TRUE(pdf.contains(QStringLiteral("13.7 - GFIP"))) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains(QStringLiteral("Em branco"))) << "no value made up for the blank row";

    // With rows, no blank row is added: one rule per environment row.
    Formulario cheio("rpt_ppp.bpl", "TQRFrm_PPP", parametros(0));
    const QList<ReportPage> p2 = cheio.imprime();
    qsizetype regras = 0;
    for (const ReportPage& p : p2)
        regras += p.ItemsOf(QStringLiteral("QRSubDetLotacoesLinha")).size();
    EXPECT_EQ(regras, 2);
}

// The PPP module alone (its view right, as the admission record checks before printing) reads every
// table the PPP and its receipt read.
TEST_F(PPP, PrintsForAUserWithThePPPModuleOnly)
{
    // Declared before the forms, so it is in force while both are created and printed, and is
    // destroyed after them.
    const SoModulo modulo(2, 302);
    Formulario f("rpt_ppp.bpl", "TQRFrm_PPP", parametros(0));
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    const std::pair<const char*, int> contagens[] = {
        {"CdsPPP", 1},           {"CdsLotacoes", 2},      {"CdsCATAux", 3},    {"CdsProfissiografia", 2},
        {"CdsRiscos", 4},        {"CdsCheckList", 2},     {"CdsRespAmbiental", 2}, {"CdsExames", 2},
        {"CdsRespBiologico", 2}, {"CdsRepresentante", 1},
    };
    // The counts equal those expected in EachDatasetReadsTheAdmission. A table this user may not
    // read would show as a message or as a lower count. CdsCAT is left to the next check, through
    // the two printed rows made from the three CATs.
    for (const auto& [cds, linhas] : contagens)
        EXPECT_EQ(f.dados(cds)->RecordCount(), linhas) << cds;
    EXPECT_EQ(todos(paginas, "QRLbNro_CAT1").size(), 2);

    // The log is cleared so that a message counted below belongs to the receipt and not to the PPP
    // printed before it.
    messages.clear();
    Formulario r("rpt_ppp.bpl", "TQRFrm_ReciboPPP", QStringLiteral("1;%1;%2;").arg(kCliente).arg(kFuncionario));
    r.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(r.dados("CdsReciboPPP")->RecordCount(), 1);
    EXPECT_EQ(r.dados("CdsEmpresa")->RecordCount(), 1);
}

// The parameter string reaches the statements only as bound whole numbers: anything else, or an
// admission of another employee, loads nothing and says so.
TEST_F(PPP, ParametersThatNameNoAdmissionLoadNothing)
{
    // The first string has a source that is not a whole number, the second lacks two fields, and
    // the third is well formed but joins the admission to an employee it does not belong to. The
    // first two cannot be parsed, while the third depends on the query matching the ids together.
    for (const QString& h : {QStringLiteral("%1;%2;%3;0 OR 1=1;").arg(kCliente).arg(kFuncionario).arg(kAdmissao),
                             QStringLiteral("%1;%2;").arg(kCliente).arg(kFuncionario),
                             QStringLiteral("%1;%2;%3;0;").arg(kCliente).arg(kFuncionarioSemCfg).arg(kAdmissao)}) {
        SCOPED_TRACE(h.toStdString());
        messages.clear();
        Formulario f("rpt_ppp.bpl", "TQRFrm_PPP", h);
        const QList<ReportPage> paginas = f.imprime();
        // Both outcomes count as nothing loaded: a dataset that was not opened, or one opened
        // without rows. The message and the missing pages are required only in the first case,
        // where the load itself failed.
        EXPECT_TRUE(!f.dados("CdsPPP")->Active() || f.dados("CdsPPP")->IsEmpty());
        EXPECT_TRUE(todos(paginas, "QRLbNome_Funcionario").isEmpty());
        // A failed load says why, once, and stops the print.
        if (!f.dados("CdsPPP")->Active()) {
            ASSERT_EQ(messages.count(), 1);
            EXPECT_TRUE(messages.texts()[0].startsWith(kErroRelatorio + QStringLiteral(":\n")));
            EXPECT_TRUE(paginas.isEmpty());
        }
    }
}

TEST_F(PPP, ThePdfShowsThePeriodsAgentsAndCATNumber)
{
    Formulario f("rpt_ppp.bpl", "TQRFrm_PPP", parametros(0, QStringLiteral("31/12/2024")));
    f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    const QString t = textoPdf(*f.relatorio(), "ppp").join(u' ');
    // The texts are compared as read back from the exported file. The check-list period is
    // expected with one space after 15.9, although the label on the page has two.
    for (const char* esperado :
         {"PERFIL PROFISSIOGRÁFICO PREVIDENCIÁRIO - PPP", "2020.000.111-1/01", "2022.000.333-3/01",
          "01/03/2019 a 30/06/2021", "15/06/2021 a __/__/___", "Ruído contínuo PPP", "80 à 85 dB(A)",
          "10/01/2020 a 31/12/2024", "Postura inadequada PPP", "CREA: 5060123/SP", "Audiometria tonal PPP",
          "Diretor Representante PPP", "15.9 01/03/2019 a 31/12/2024"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado;
}

// --- The receipt -----------------------------------------------------------------------------

TEST_F(PPP, TheReceiptNamesEmployeeAndClientInUpperCaseAndBold)
{
    Formulario f("rpt_ppp.bpl", "TQRFrm_ReciboPPP", QStringLiteral("1;%1;%2;").arg(kCliente).arg(kFuncionario));
    ASSERT_TRUE(f.criado());
    EXPECT_EQ(f.relatorio()->ReportTitle(), QStringLiteral("Vemo® q5 - Recibo de comprovação de entrega do PPP"));
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(texto(paginas[0], "QRSysDataNro_Pagina"), QStringLiteral("Página 1 de 1"));

    // The receipt is a rich text control, so its words and their bold format are read from its
    // content and not from the page items.
    auto* rich = f.form()->findChild<ReportRichText*>(QStringLiteral("QRRichText1"));
    ASSERT_NE(rich, nullptr);
    const RichDocument doc = rich->Content();
    // Each bold run is closed with a bar, so a search for a name plus a bar finds a run that ends
    // with it. Searching for "|PPP|" then finds only a run that is exactly PPP, because in the
    // full title a space and not a bar stands before the abbreviation.
    QString negrito;
    QString tudo;
    for (const RichParagraph& par : doc.paragraphs) {
        EXPECT_EQ(par.alignment, RichAlign::Justify);
        for (const RichRun& r : par.runs) {
            tudo += r.text;
            if (r.format.bold)
                negrito += r.text + u'|';
        }
    }
    EXPECT_TRUE(tudo.startsWith(QStringLiteral("Eu JOÃO PERFIL DA SILVA, portador do CPF nº. 529.982.247-25,")))
        << tudo.toStdString();
    EXPECT_TRUE(tudo.contains(QStringLiteral("METALÚRGICA PERFIL LTDA, inscrita no CNPJ sob o nº. 11.222.333/0001-81")));
    // The names are stored in lower or mixed case and expected in capitals, accents included, so
    // this also proves that the change of case happens before the bold words are looked up.
    for (const char* b : {"JOÃO PERFIL DA SILVA", "529.982.247-25", "METALÚRGICA PERFIL LTDA", "11.222.333/0001-81",
                          "PERFIL PROFISSOGRÁFICO PREVIDENCIÁRIO - PPP"})
        EXPECT_TRUE(negrito.contains(QString::fromUtf8(b) + u'|')) << b << " in " << negrito.toStdString();
    EXPECT_TRUE(negrito.contains(QStringLiteral("|PPP|"))) << "the closing sentence's PPP";

    const QString pdf = textoPdf(*f.relatorio(), "recibo_ppp").join(u' ');
    for (const char* esperado : {"RECIBO DE COMPROVAÇÃO DE ENTREGA DO PPP", "Pelo que firmo o presente recibo.",
                                 "Assinatura do Funcionário", "Emitente Responsável", "mantidos na empresa por vinte anos."})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado;
}

// The receipt does not catch its failures: they reach the launcher.
TEST_F(PPP, TheReceiptLetsAFailureReachTheLauncher)
{
    // The employee field is missing from the string. Prepare is called directly, so the exception
    // is seen where a caller of the report would meet it, in contrast to the PPP form, which shows
    // a message and stops the print.
    Formulario f("rpt_ppp.bpl", "TQRFrm_ReciboPPP", QStringLiteral("1;%1;").arg(kCliente));
    EXPECT_THROW(f.relatorio()->Prepare(), Exception);
}
