// The medical record package (rpt_medical_record) on the real server: the
// record of an attendance with its answers two a line, its job history and
// the evolution notes up to the attendance printed; printed without results;
// a record without answers; blank records of a convocation's employees with
// the questionnaire of their sex; an appointment.

#include "FichasClinicasSupport.h"

#include "packages/support/UFuncoes_Packs.h"

#include <QDate>
#include <QScopeGuard>

using namespace vemo;
using namespace fichas;

class Prontuario : public FichasServidor {};

TEST_F(Prontuario, RecordOfAnAttendanceWithItsAnswersHistoryAndEarlierNotes)
{
    Ficha f("rpt_medical_record", "TQRFrm_Prontuario", 0, QStringLiteral("1;%1;3;0;").arg(kAtendMulher));
    ASSERT_NE(f.relatorio, nullptr);
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    EXPECT_EQ(f.form->windowTitle(), QString::fromUtf8("Vemo® q5 - Prontuário Clínico"));
    const struct {
        const char* nome;
        QString esperado;
    } casos[] = {
        {"QRLbFicha", QString::fromUtf8("PRONTUÁRIO CLÍNICO - PERIÓDICO")},
        {"QRLbNroProntuario", "0005340"},
        {"QRLbNome_Local", "Filial Guarulhos"},
        {"QRLbEndereco", "Av. Industrial"},
        {"QRLbNome_Funcionario", "Rita Moldadora"},
        {"QRLbSexo", "Feminino"},
        {"QRLbIdade", packs::fIdade(QDate(1990, 3, 4), QDate(2024, 5, 10))}, // to the certificate date
        {"QRLbTipoSanguineo", "O+"},
        {"QRLbEmpresa1", QString::fromUtf8("Metalúrgica Beta")},
        {"QRLbUsoEPI1", "Sim"},
        {"QRLbCargo2", "Auxiliar"},
        {"QRLbUsoEPI2", ""}, // no company: no answer
        {"QRLbDtaExame", "Data: 10/05/2024"},
        {"QRLbNomeMedExam", "Dr(a). Helena Martins"},
        {"QRLbGrupoPerg", QString::fromUtf8("      ●  Cabeça e Pescoço /       ●  Tórax")},
        {"QRLbPerguntaE", QString::fromUtf8("Dor de cabeça frequente? / Zumbido? / Falta de ar?")},
        {"QRLbPerguntaD", QString::fromUtf8("Usa óculos? / Tosse?")},
        // 901 yes and 902 no on the first line, 903 (2) alone, 904 no and 905 yes.
        {"QRLbRespostaES", "X"},
        {"QRLbRespostaDN", "X"},
        {"QRLbRespostaEN", "X"},
        {"QRLbRespostaDS", "X"},
        {"QRLbObsTextoD", "Lentes de contato"},
        {"QRLbEvolucao", QString::fromUtf8("      ●  Evolução Clínica - Atendimento 5348 (PERIÓDICO) - Realizado em: "
                                           "_____/____/_______ /       ●  Evolução Clínica - Atendimento 5350 "
                                           "(PERIÓDICO) - Realizado em: _____/____/_______")},
        {"QRMemoEvolucao", "Primeira consulta sem queixas. / Refere cefaleia."},
        {"QRSysDataNro_Pagina", QString::fromUtf8("Pág. 1")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(texto(p, c.nome), c.esperado) << c.nome;
    EXPECT_NE(p.FindItem(QStringLiteral("ImgAssinaturaME")), nullptr);
    EXPECT_NE(p.FindItem(QStringLiteral("QRLbNome_Empresa")), nullptr) << "the letterhead of layout 1";
    capturaPdf(*f.relatorio, "prontuario_mulher");
}

TEST_F(Prontuario, WithoutResultsTheBoxesAreEmptyAndNoHistoryDateDoctorOrNotesPrint)
{
    Ficha f("rpt_medical_record", "TQRFrm_Prontuario", 0, QStringLiteral("1;%1;3;1;").arg(kAtendMulher));
    const ReportPage p = f.imprime().value(0);
    for (const char* vazio : {"QRLbRespostaES", "QRLbRespostaEN", "QRLbRespostaDS", "QRLbRespostaDN", "QRLbObsTextoD",
                              "QRLbEmpresa1", "QRLbNomeMedExam", "QRLbEvolucao", "QRMemoEvolucao"})
        EXPECT_EQ(texto(p, vazio), "") << vazio;
    EXPECT_EQ(texto(p, "QRLbDtaExame"), "Data: ___/___/_____");
    EXPECT_EQ(p.FindItem(QStringLiteral("ImgAssinaturaME")), nullptr);
    EXPECT_EQ(texto(p, "QRLbPerguntaE"), QString::fromUtf8("Dor de cabeça frequente? / Zumbido? / Falta de ar?"));
    capturaPdf(*f.relatorio, "prontuario_sem_resultado");
}

TEST_F(Prontuario, ARecordWithoutAnswersAtTheHeadOfficeStillPrints)
{
    Ficha f("rpt_medical_record", "TQRFrm_Prontuario", 0, QStringLiteral("1;%1;3;0;").arg(kAtendHomem));
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    EXPECT_EQ(texto(p, "QRLbNome_Funcionario"), "Otto Fundidor");
    EXPECT_EQ(texto(p, "QRLbNroProntuario"), "0005341");
    EXPECT_EQ(p.FindItem(QStringLiteral("QRLbNome_Local")), nullptr) << "no work-site band";
    EXPECT_EQ(texto(p, "QRLbEndereco"), "Rua das Forjas");
    EXPECT_EQ(texto(p, "QRLbPerguntaE"), "");
}

TEST_F(Prontuario, MalformedParametersShowTheErrorAndQueryNothing)
{
    Ficha f("rpt_medical_record", "TQRFrm_Prontuario", 0, QStringLiteral("1;x;3;0;"));
    f.imprime();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QString::fromUtf8("Ocorreu um erro ao gerar o relatório.:\n")));
    EXPECT_FALSE(f.dataset("CdsProntuario")->Active());
}

TEST_F(Prontuario, ConvocationPrintsOneBlankRecordPerEmployeeWithTheQuestionsOfTheirSex)
{
    Ficha f("rpt_medical_record", "TQRFrm_Prontuario", 1, QStringLiteral("%1;").arg(kMapRisco));
    ClientDataSet* conv = f.dataset("CdsConvocacao");
    ASSERT_NE(conv, nullptr);
    for (const auto& [nome, id, sexo] :
         {std::tuple{"Carla Dias", 11, 1}, std::tuple{"Bruno Alves", 12, 0}, std::tuple{"Ana Souza", 13, 1}})
        for (const int exame : {1, 8}) {
            conv->Append();
            conv->FieldByName("Nome_Funcionario")->SetAsString(QString::fromUtf8(nome));
            conv->FieldByName("ID_Funcionario")->SetAsInteger(id);
            conv->FieldByName("ID_Cliente")->SetAsInteger(kCliente);
            conv->FieldByName("ID_Local")->SetAsInteger(0);
            conv->FieldByName("Sexo")->SetAsInteger(sexo);
            conv->FieldByName("Dta_Nascimento")->SetAsDateTime(QDateTime(QDate(1985, 1, 2), QTime()));
            conv->FieldByName("Dsc_Amb")->SetAsString("Moldagem");
            conv->FieldByName("Dsc_Cargo")->SetAsString("Moldador");
            conv->FieldByName("ID_Exame")->SetAsInteger(exame);
            conv->Post();
        }
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 3);
    const struct {
        const char* nome;
        const char* numero;
        const char* grupos;
    } esperado[] = {
        {"Ana Souza", "0000013", "      ●  Cabeça e Pescoço /       ●  Tórax /       ●  Ginecológico"},
        {"Bruno Alves", "0000012", "      ●  Cabeça e Pescoço /       ●  Tórax /       ●  Próstata"},
        {"Carla Dias", "0000011", "      ●  Cabeça e Pescoço /       ●  Tórax /       ●  Ginecológico"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(esperado[i].nome);
        const ReportPage& p = paginas[i];
        EXPECT_EQ(texto(p, "QRLbNome_Funcionario"), QString::fromUtf8(esperado[i].nome));
        EXPECT_EQ(texto(p, "QRLbNroProntuario"), esperado[i].numero);
        EXPECT_EQ(texto(p, "QRLbGrupoPerg"), QString::fromUtf8(esperado[i].grupos));
        EXPECT_EQ(texto(p, "QRLbRespostaES"), "") << "blank boxes";
        EXPECT_EQ(texto(p, "QRSysData1"), "") << "no issue date";
        EXPECT_EQ(p.FindItem(QStringLiteral("QRSysDataNro_Pagina")), nullptr);
        EXPECT_EQ(texto(p, "QRRichMedCoord"),
                  QString::fromUtf8("Coordenador do PCMSO - Médico(a) do Trabalho / Dr(a). Helena Martins - CRM: 12345/SP"));
    }
    capturaPdf(*f.relatorio, "prontuario_convocacao");
}

TEST_F(Prontuario, AppointmentPrintsABlankRecordWithTheQuestionnaire)
{
    Ficha f("rpt_medical_record", "TQRFrm_Prontuario", 2, QStringLiteral("1;%1;").arg(kAgendamento));
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    EXPECT_EQ(texto(p, "QRLbNome_Funcionario"), "Otto Fundidor");
    EXPECT_EQ(texto(p, "QRLbSexo"), "Masculino");
    EXPECT_EQ(texto(p, "QRLbNroProntuario"), "0005341");
    EXPECT_EQ(texto(p, "QRLbGrupoPerg"),
              QString::fromUtf8("      ●  Cabeça e Pescoço /       ●  Tórax /       ●  Próstata"));
}

// A clinical evolution longer than a page prints whole, going on over the
// next page, and the signatures follow it; the coordinator's block and the
// technical responsible's line with the longest name print whole, clear of
// what is around them, on the record and on the physical examination.
TEST_F(Prontuario, AnEvolutionLongerThanAPageAndTheLongestNamesPrintWhole)
{
    const QStringList frases = frasesNumeradas(QStringLiteral("Evolução"), QStringLiteral("sem intercorrências clínicas."), 400);
    exec(QStringLiteral("UPDATE Pront_Evolucao SET Obs = '%1' WHERE ID_Prontuario = %2 AND ID_Atendimento = %3")
             .arg(frases.join(u' '))
             .arg(kProntMulher)
             .arg(kAtendMulher));
    exec(QStringLiteral("UPDATE Atendimentos SET ID_MedCoord = %1 WHERE ID_Atendimento = %2").arg(kRespTecnico).arg(kAtendMulher));
    const auto volta = qScopeGuard([] {
        exec(QStringLiteral("UPDATE Pront_Evolucao SET Obs = 'Refere cefaleia.' WHERE ID_Prontuario = %1"
                            " AND ID_Atendimento = %2")
                 .arg(kProntMulher)
                 .arg(kAtendMulher));
        exec(QStringLiteral("UPDATE Atendimentos SET ID_MedCoord = NULL WHERE ID_Atendimento = %1").arg(kAtendMulher));
    });
    const RespTecnicoLongo longo;
    {
        Ficha f("rpt_medical_record", "TQRFrm_Prontuario", 0, QStringLiteral("1;%1;3;0;").arg(kAtendMulher));
        const QList<ReportPage> paginas = f.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_GE(paginas.size(), 2);
        // Every line on the pages, and every sentence in the PDF's text
        // (one that crosses a page has the footer between its halves).
        confereTextoInteiro(paginas, QStringLiteral("QRMemoEvolucao"),
                            QStringLiteral("Primeira consulta sem queixas. ") + frases.join(u' '));
        const QString tudo = textoPdf(*f.relatorio);
        EXPECT_EQ(frasesNaoUnicas(tudo, QStringLiteral("Evolução"), 400), QList<int>());
        EXPECT_GT(tudo.indexOf(QStringLiteral("Médico(a) Examinador(a)")), tudo.indexOf(frases.last()));
        confereRespTecnico(paginas);
        confereTextoInteiro(paginas, QStringLiteral("QRRichMedCoord"),
                            QStringLiteral("Coordenador do PCMSO - Médico(a) do Trabalho Dr(a). ") + RespTecnicoLongo::nome()
                                + QStringLiteral(" - CRM: 54321/SP - RQE: 777/SP"));
    }
    Ficha e("rpt_physical_exam", "TQRFrm_ExFisico", 0, QStringLiteral("1;%1;3;0;").arg(kAtendMulher));
    confereRespTecnico(e.imprime());
}
