// The physical examination package (rpt_physical_exam) on the real server:
// the texts of its pages for an attendance with and without results, a
// woman's and a man's form, an attendance without questionnaire answers, the
// page number, a malformed parameter string, the data read once per form,
// the convocation's injected employees and an appointment.

#include "FichasClinicasSupport.h"

#include "core/UPacotes.h"
#include "packages/support/UFuncoes_Packs.h"
#include "packages/support/UQR_Documento.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportPreview.h"

#include <QDate>
#include <QPrinter>

#include <string>

using namespace vemo;
using namespace fichas;

namespace {

QString hoje(const char* nascimento)
{
    // The expected age is worked out when the test runs, with the packages' own fIdade, so it
    // doesn't go stale as the years pass.
    return packs::fIdade(QDate::fromString(QLatin1String(nascimento), Qt::ISODate), QDate::currentDate());
}

} // namespace

class ExameFisico : public FichasServidor {};

TEST_F(ExameFisico, WomanAtTheWorkSiteWithResults)
{
    // The last field of the mode 0 parameters is 0 here, for a form with its results; the next
    // test passes 1 to leave them out.
    Ficha f("rpt_physical_exam", "TQRFrm_ExFisico", 0, QStringLiteral("1;%1;3;0;").arg(kAtendMulher));
    ASSERT_NE(f.relatorio, nullptr);
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    // This has to be an ASSERT: paginas[0] below would be out of range on an empty list.
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    EXPECT_EQ(f.form->windowTitle(), QString::fromUtf8("Vemo® q5 - Exame Físico"));
    // Each row pairs the name of a report item with its exact text. Items that print once per
    // group or question are compared as one string, their values joined by " / ", so the order of
    // the questions and of their answers is checked too.
    const struct {
        const char* nome;
        QString esperado;
    } casos[] = {
        {"QRLbFicha", QString::fromUtf8("EXAME FÍSICO - PERIÓDICO")},
        {"QRLbIDAtend", QString::fromUtf8("Nº 0005350")},
        {"QRLbNome_Cliente", QString::fromUtf8("Fundição Atlas Ltda")},
        {"QRLbCnpjLB", "CNPJ"},
        {"QRLbCNPJ", "11.222.333/0001-81"},
        {"QRLbFantasia", "Atlas"},
        {"QRLbNome_Local", "Filial Guarulhos"},
        {"QRLbSCNPJ", "11.222.333/0002-62"},
        {"QRLbEndereco", "Av. Industrial"}, // the site's address
        {"QRLbEnd_Nro", "2000"},
        {"QRLbComplemento", QString::fromUtf8("Galpão 3")},
        {"QRLbCep", "07180-000"},
        {"QRLbNome_Funcionario", "Rita Moldadora"},
        {"QRLbSexo", "Feminino"},
        {"QRLbIdade", hoje("1990-03-04")}, // no exam date: the age today
        {"QRLbCPF", "123.456.789-09"},
        {"QRLbDsc_Lotacao", "Moldagem"},
        {"QRLbDsc_Cargo", "Moldador"},
        {"QRLbPA", "80 X 120"}, // diastolic first
        {"QRLbClassPA", QString::fromUtf8("Pressão Normal")},
        {"QRLbTemperatura", QString::fromUtf8("36,5 ºC")},
        {"QRLbFreqCardiaca", "72"},
        {"QRLbPeso", "70,5"},
        {"QRLbIMC", "24,98"},
        {"QRLbClassIMC", "Normal"},
        {"QRLbBiotipo", "Mesomorfo"},
        {"QRLbClassDCV", "Baixo"},
        {"QRLbFumanteX", "X"},
        {"QRLbTempFumante", "5 anos"},
        {"QRLbAtivFisicaX", ""},
        {"QRLbDUMLB", "D.U.M.:"},
        {"QRLbDUM", "20/04/2024"},
        {"QRLbDtaExame", "___/___/_____"},
        {"QRLbNomeMedExam", "Dr(a). Helena Martins"},
        {"QRLbCRMMedExam", "CRM: 12345/SP"},
        {"QRLbGrupoPerg", QString::fromUtf8("      ●  Cabeça e Pescoço /       ●  Tórax")},
        {"QRLbPergunta", QString::fromUtf8("Dor de cabeça frequente? / Usa óculos? / Falta de ar?")},
        {"QRLbResposta", QString::fromUtf8("Sim / Não usa / Não")},
        {"QRLbOBS", "Enxaqueca"},
        {"QRSysDataNro_Pagina", QString::fromUtf8("Pág. 1")},
        {"QRRichRespTecnico", QString::fromUtf8("Responsável Técnico - Médico(a) do Trabalho: Dr(a). Rui Costa - "
                                                "CRM: 54321/SP - RQE: 777/SP")},
    };
    // EXPECT lets the remaining items be checked after a mismatch, and the item's name identifies
    // the one that failed.
    for (const auto& c : casos)
        EXPECT_EQ(texto(p, c.nome), c.esperado) << c.nome;
    // The signature is an image without text to compare, so only its presence on the page is
    // checked.
    EXPECT_NE(p.FindItem(QStringLiteral("ImgAssinatura_MedExaminador")), nullptr) << "client and doctor allow it";
    EXPECT_NE(p.FindItem(QStringLiteral("QRLbNome_Empresa")), nullptr) << "the letterhead of layout 2";
    capturaPdf(*f.relatorio, "exame_fisico_mulher");
}

TEST_F(ExameFisico, WithoutResultsTheEvaluationAndThePhysicianStayBlank)
{
    Ficha f("rpt_physical_exam", "TQRFrm_ExFisico", 0, QStringLiteral("1;%1;3;1;").arg(kAtendMulher));
    // value(0) yields a default page when nothing was printed, so an empty result shows up as
    // failed comparisons and not as an out-of-range access.
    const ReportPage p = f.imprime().value(0);
    EXPECT_EQ(texto(p, "QRLbPA"), "80 X 120") << "the measured values still print";
    EXPECT_EQ(texto(p, "QRLbPeso"), "70,5");
    for (const char* vazio : {"QRLbClassPA", "QRLbBiotipo", "QRLbClassDCV", "QRLbCRMMedExam", "QRLbOBS"})
        EXPECT_EQ(texto(p, vazio), "") << vazio;
    // Without results the physician's name gives way to the caption for signature and stamp.
    EXPECT_EQ(texto(p, "QRLbNomeMedExam"), "Assinatura e Carimbo");
    EXPECT_EQ(texto(p, "QRLbDtaExame"), "___/___/_____");
    EXPECT_EQ(p.FindItem(QStringLiteral("ImgAssinatura_MedExaminador")), nullptr);
    capturaPdf(*f.relatorio, "exame_fisico_sem_resultado");
    // An unanswered question prints its options to be ticked by hand. The wording follows the
    // question: the second one offers "Usa" and "Não usa", the other two "Sim" and "Não".
    EXPECT_EQ(texto(p, "QRLbResposta"), QString::fromUtf8("(    ) Sim   -   (    ) Não / (    ) Usa   -   (    ) Não usa / "
                                                          "(    ) Sim   -   (    ) Não"));
}

TEST_F(ExameFisico, ManAtTheHeadOfficeWithoutAnswersPrintsHisVitalSignsAndNoDum)
{
    // The same parameters as the woman's form with results; only the attendance differs, so the
    // differences below come from its data.
    Ficha f("rpt_physical_exam", "TQRFrm_ExFisico", 0, QStringLiteral("1;%1;3;0;").arg(kAtendHomem));
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    EXPECT_EQ(texto(p, "QRLbNome_Cliente"), QString::fromUtf8("Fundição Atlas Ltda"));
    EXPECT_EQ(texto(p, "QRLbNome_Funcionario"), "Otto Fundidor");
    EXPECT_EQ(texto(p, "QRLbPA"), "85 X 130");
    // 85 X 130 falls in the borderline class, while the woman's 80 X 120 is classed as normal.
    EXPECT_EQ(texto(p, "QRLbClassPA"), QString::fromUtf8("Pressão Limítrofe"));
    EXPECT_EQ(texto(p, "QRLbEndereco"), "Rua das Forjas") << "the head office's address";
    // A null item means the band was not printed at all, which is stricter than finding it with an
    // empty text.
    EXPECT_EQ(p.FindItem(QStringLiteral("QRLbNome_Local")), nullptr) << "no work-site band";
    // The caption, the date and the shape must all be absent, so that a man's form shows no empty
    // box for a date that doesn't apply to him.
    for (const char* dum : {"QRLbDUMLB", "QRLbDUM", "QRShpDUM"})
        EXPECT_EQ(p.FindItem(QLatin1String(dum)), nullptr) << dum;
    // Having no answers leaves the question and group texts empty, yet the form still prints its
    // single page without any message.
    EXPECT_EQ(texto(p, "QRLbPergunta"), "");
    EXPECT_EQ(texto(p, "QRLbGrupoPerg"), "");
    capturaPdf(*f.relatorio, "exame_fisico_homem_sem_respostas");
}

TEST_F(ExameFisico, MalformedParametersShowTheErrorAndQueryNothing)
{
    // The first string lacks the fourth field. The second has all four, but its attendance field
    // carries SQL text where a number belongs.
    for (const QString& hint : {QStringLiteral("1;%1;3;").arg(kAtendMulher), QStringLiteral("1;0 OR 1=1;3;0;")}) {
        SCOPED_TRACE(hint.toStdString());
        // Both passes share one message list; without clearing it the second pass would count two
        // messages instead of one.
        messages.clear();
        Ficha f("rpt_physical_exam", "TQRFrm_ExFisico", 0, hint);
        const QList<ReportPage> paginas = f.imprime();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.texts()[0].startsWith(QString::fromUtf8("Ocorreu um erro ao gerar um relatório.:\n")))
            << messages.texts()[0].toStdString();
        // A dataset that is still closed shows that the parameters were rejected before the form's
        // data was opened.
        EXPECT_FALSE(f.dataset("CdsExFisico")->Active()) << "no query ran";
        EXPECT_TRUE(paginas.isEmpty()) << "no empty form is offered";
    }
}

TEST_F(ExameFisico, ASecondPassReadsNothingAgainAndPrintingResetsThePageTotal)
{
    Ficha f("rpt_physical_exam", "TQRFrm_ExFisico", 0, QStringLiteral("1;%1;3;0;").arg(kAtendMulher));
    // This pass only loads the data; its pages are not needed.
    f.imprime();
    // The name changes in the database between the two passes, so a form that queried again would
    // print 'Outro Nome'.
    exec(QStringLiteral("UPDATE Pessoas SET Nome = 'Outro Nome' WHERE ID_Pessoa = %1").arg(kMulher));
    const ReportPage p = f.imprime().value(0);
    // The name is put back before the checks, so the row is restored whatever they find.
    exec(QStringLiteral("UPDATE Pessoas SET Nome = 'Rita Moldadora' WHERE ID_Pessoa = %1").arg(kMulher));
    EXPECT_EQ(texto(p, "QRLbNome_Funcionario"), "Rita Moldadora") << "the rows of the first pass";
    EXPECT_EQ(p.ItemsOf(QStringLiteral("QRLbNome_Empresa")).size(), 1) << "the letterhead is drawn once";

    // The report's tag holds the page total. Setting it to 3 stands for a total left by an earlier
    // pass; the handler is then called directly, without a printer dialog, and must bring it back
    // to 0 without cancelling the print.
    SetTag(f.relatorio, 3);
    QPrinter impressora;
    bool cancela = false;
    f.relatorio->OnApplyPrinterSettings(*f.relatorio, impressora, cancela);
    EXPECT_EQ(Tag(f.relatorio), 0);
    EXPECT_FALSE(cancela);
}

TEST_F(ExameFisico, LaunchedInPrepareAndPreviewMode)
{
    const QList<ReportPage> paginas = previewPacote("rpt_physical_exam", "TQRFrm_ExFisico",
                                                    QStringLiteral("1;%1;3;0;").arg(kAtendMulher), "exame_fisico_preview");
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(texto(paginas[0], "QRSysDataNro_Pagina"), QString::fromUtf8("Pág. 1"));
    // Once the preview is over the package must be unloaded again, not merely have its form
    // closed.
    EXPECT_FALSE(PackageLoaded(pacote("rpt_physical_exam")));
}

TEST_F(ExameFisico, ConvocationPrintsEachInjectedEmployeeOnAPageOfItsOwn)
{
    // Mode 1 is the convocation: its parameters carry the risk map where the attendance forms
    // carry an attendance, and the employees come from the rows appended below.
    Ficha f("rpt_physical_exam", "TQRFrm_ExFisico", 1, QStringLiteral("%1;0;").arg(kMapRisco));
    ClientDataSet* conv = f.dataset("CdsExFisicoConv");
    ASSERT_NE(conv, nullptr);
    // Three employees with two questions each make six rows but must give three pages, one per
    // employee. They are added as Carla, Bruno, Ana, out of alphabetical order, so that the final
    // check really proves the sorting.
    for (const auto& [nome, id, sexo] : {std::tuple{"Carla Dias", 1, "Feminino"}, std::tuple{"Bruno Alves", 2, "Masculino"},
                                         std::tuple{"Ana Souza", 3, "Feminino"}})
        for (const auto& [grupo, pergunta, texto] :
             {std::tuple{91, 901, "Dor de cabeça frequente?"}, std::tuple{91, 902, "Usa óculos?"}})
            conv->AppendRecord({QString::fromUtf8(nome), id, "12345678909", QDate(1985, 1, 2), "1", QString::fromUtf8(sexo),
                                "Moldador", "CG-07", "Moldagem", "AMB-07", pergunta, QString::fromUtf8(texto), 1, grupo,
                                QString::fromUtf8("Cabeça e Pescoço"), 1});
    // The report must be pointed at the filled dataset before it prints, since its pages are
    // driven by these rows.
    f.relatorio->SetDataSet(conv);
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 3);
    QStringList nomes;
    for (const ReportPage& p : paginas) {
        nomes << texto(p, "QRLbNome_Funcionario");
        EXPECT_EQ(texto(p, "QRLbFicha"), QString::fromUtf8("EXAME FÍSICO - PERIÓDICO"));
        // A convocation has no attendance yet, so the form carries neither an attendance number
        // nor a page number.
        EXPECT_EQ(p.FindItem(QStringLiteral("QRLbIDAtend")), nullptr);
        EXPECT_EQ(p.FindItem(QStringLiteral("QRSysDataNro_Pagina")), nullptr);
        // There is one blank pair of options for each of the two injected questions, worded to
        // suit the question.
        EXPECT_EQ(texto(p, "QRLbResposta"),
                  QString::fromUtf8("(    ) Sim   -   (    ) Não / (    ) Usa   -   (    ) Não usa"));
        EXPECT_EQ(texto(p, "QRLbNomeMedExam"), "Assinatura e Carimbo") << "no physician chosen";
        EXPECT_EQ(texto(p, "QRLbIdade"), hoje("1985-01-02"));
    }
    // The names were collected in page order, so comparing the whole list checks the sequence and
    // also that nobody is repeated or left out.
    EXPECT_EQ(nomes, (QStringList{"Ana Souza", "Bruno Alves", "Carla Dias"})) << "ordered by name";
}

TEST_F(ExameFisico, AppointmentPrintsTheConfiguredQuestionnaireBlank)
{
    // Mode 2 prints from an appointment and takes just two fields, without the last two of the
    // attendance form.
    Ficha f("rpt_physical_exam", "TQRFrm_ExFisico", 2, QStringLiteral("1;%1;").arg(kAgendamento));
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    // The comparison is exact: this title has two spaces before the dash, the attendance's title
    // only one.
    EXPECT_EQ(texto(p, "QRLbFicha"), QString::fromUtf8("EXAME FÍSICO  - ADMISSIONAL"));
    EXPECT_EQ(texto(p, "QRLbNome_Funcionario"), "Otto Fundidor");
    EXPECT_EQ(texto(p, "QRLbSexo"), "Masculino");
    // Age is counted up to the appointment of 3 June 2024 and not to today, so someone born on 4
    // March 1990 prints as 34 years old whenever the test runs.
    EXPECT_EQ(texto(p, "QRLbIdade"), packs::fIdade(QDate(1990, 3, 4), QDate(2024, 6, 3)));
    EXPECT_EQ(texto(p, "QRLbDtaExame"), "03/06/2024");
    EXPECT_EQ(texto(p, "QRLbIDAtend"), "");
    EXPECT_EQ(p.FindItem(QStringLiteral("QRLbDUM")), nullptr);
    EXPECT_EQ(texto(p, "QRLbPergunta"),
              QString::fromUtf8("Dor de cabeça frequente? / Usa óculos? / Zumbido? / Falta de ar? / Tosse? / "
                                "Exame de próstata? / Preventivo em dia?"));
    // Only the options of the first question are compared; the rest of the text is left open.
    EXPECT_TRUE(texto(p, "QRLbResposta").startsWith(QString::fromUtf8("(    ) Sim   -   (    ) Não")));
}

// An attendance without environment and position, and an appointment without
// a risk map: the physical exam and the medical record print the employee
// (the attendance's position line blank).
TEST_F(ExameFisico, WithoutEnvironmentPositionOrRiskMapTheFormAndRecordStillPrint)
{
    // The object is never read again, but it needs a name: it then lives until the test ends,
    // whereas an unnamed temporary would be destroyed before the first form is created.
    const SemAmbienteCargoMapa sem;
    // Both packages run in mode 0 with the attendance and in mode 2 with the appointment. The
    // parameters go with the mode: four fields for the first, two for the second.
    const struct {
        const char *pacote, *classe;
        int modo;
        QString parametros;
    } casos[] = {
        {"rpt_physical_exam", "TQRFrm_ExFisico", 0, QStringLiteral("1;%1;3;0;").arg(kAtendHomem)},
        {"rpt_physical_exam", "TQRFrm_ExFisico", 2, QStringLiteral("1;%1;").arg(kAgendamento)},
        {"rpt_medical_record", "TQRFrm_Prontuario", 0, QStringLiteral("1;%1;3;0;").arg(kAtendHomem)},
        {"rpt_medical_record", "TQRFrm_Prontuario", 2, QStringLiteral("1;%1;").arg(kAgendamento)},
    };
    for (const auto& c : casos) {
        // The trace adds package and mode to any failure, for example "rpt_medical_record 2",
        // because the checks are the same for all four cases.
        SCOPED_TRACE(std::string(c.pacote) + " " + std::to_string(c.modo));
        Ficha f(c.pacote, c.classe, c.modo, c.parametros);
        const QList<ReportPage> paginas = f.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_FALSE(paginas.isEmpty());
        EXPECT_EQ(texto(paginas[0], "QRLbNome_Funcionario"), "Otto Fundidor");
        // The blank position is required of the attendance only; for the appointment that line is
        // not checked.
        if (c.modo == 0)
            EXPECT_EQ(texto(paginas[0], "QRLbDsc_Cargo"), "");
        // The name is also looked for in the text of the exported PDF, so the export is covered as
        // well as the prepared pages.
        EXPECT_TRUE(textoPdf(*f.relatorio).contains(QStringLiteral("Otto Fundidor")));
    }
}
