// The occupational health certificate package (rpt_aso) on the real server:
// the texts of an attendance's certificate with and without results, its
// exam rows (dates, validities, a dismissal, a long name), the titles by
// kind, a table longer than its 52 rows going on over a further page, the
// photo's room given to the columns once and given back, a certificate
// without a coordinator, a malformed parameter string, the launcher's
// preview and the convocation's loading of the host's rows.

#include "FichasClinicasSupport.h"

#include "core/UPacotes.h"
#include "packages/support/UFichaClinica.h"
#include "packages/support/UFuncoes_Packs.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/ReportRichText.h"
#include "platform/report/ReportSysData.h"

#include <QDate>

using namespace vemo;
using namespace fichas;

namespace {

constexpr int kAtendASO = 5450;      // the woman at the work site, periodic, with exams and risks
constexpr int kAtendDemissao = 5451; // the man at the head office, dismissal
constexpr int kAtendSemData = 5452;  // no certificate date, no coordinator
constexpr int kAtendLongo = 5453;    // sixty exams
const char* const kNomeLongo = "Avaliação psicológica com questionário validado"; // 47 characters

class ASO : public FichasServidor {
protected:
    static void SetUpTestSuite()
    {
        FichasServidor::SetUpTestSuite();
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        exec("UPDATE Pess_Fisica SET Foto = 0, Est_Civil = 2 WHERE ID_Pessoa = 5340");
        exec("UPDATE Pess_Fisica SET Foto = 1, Est_Civil = 0 WHERE ID_Pessoa = 5341");
        exec("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, procRealizado, Status) VALUES "
             "(5501, 'Audiometria tonal', 0, '0211', 0), (5502, 'Hemograma completo', 0, NULL, 0), "
             "(5503, 'Avaliação psicológica com questionário validado', 0, NULL, 0), "
             "(5504, 'Ultrassonografia de abdome inferior c/ Doppler', 0, '0407', 0)");
        exec("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) "
             "SELECT 5600 + n, 'Exame ' || lpad(n::text, 2, '0') || ' da bateria', 0, 0 FROM generate_series(1, 60) n");
        exec("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, Status) VALUES (9501, 1, 'Ruído de prensas', 0), "
             "(9502, 1, 'Calor de fornos', 0), (9503, 2, 'Fumos de chumbo da fundição', 0)");
        const auto atendimento = [](int id, int func, int tipo, int local, const char* atestado, const char* coord) {
            exec(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, "
                                "Tipo_Exame, ID_Medico, ID_MedCoord, ID_RespTecnico, ID_Local, ID_Lotacao, ID_Cargo, "
                                "Dta_Atestado, Resultado, ID_Parecer) VALUES (%1, 1, %2, %3, %4, %5, %6, %7, %8, %9, "
                                "%10, %11, 0, 1)")
                     .arg(id)
                     .arg(kCliente)
                     .arg(func)
                     .arg(tipo)
                     .arg(kMedico)
                     .arg(QLatin1String(coord))
                     .arg(kRespTecnico)
                     .arg(local)
                     .arg(kAmbiente)
                     .arg(kCargo)
                     .arg(QLatin1String(atestado)));
        };
        atendimento(kAtendASO, kMulher, 3, kLocal, "'2024-05-10'", "5302");
        atendimento(kAtendDemissao, kHomem, 6, 0, "'2024-05-10'", "5302");
        exec(QStringLiteral("UPDATE Atendimentos SET Resultado = 1, ID_Parecer = 2 WHERE ID_Atendimento = %1")
                 .arg(kAtendDemissao));
        atendimento(kAtendSemData, kHomem, 3, 0, "NULL", "NULL");
        atendimento(kAtendLongo, kHomem, 3, 0, "'2024-05-10'", "5302");
        exec(QStringLiteral("INSERT INTO Atend_Ad (ID_Atendimento, Parecer_Medico) VALUES (%1, 'Sem restrições')")
                 .arg(kAtendASO));
        exec(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Dta_Exame, Resultado, Validade, ASO) "
                            "VALUES (%1, 1, '2024-05-10', 2, 12, 0), (%1, 5501, NULL, 1, 6, 0), "
                            "(%1, 5502, NULL, 0, 1, 0), (%1, 5503, '2024-05-09', 2, 24, 0), "
                            "(%1, 4, '2024-05-10', 2, 12, 1), "
                            "(%2, 6, '2024-05-10', 2, 90, 0), (%2, 5501, '2024-05-08', 2, 12, 0), "
                            "(%3, 5502, NULL, 0, NULL, 0), (%3, 5504, NULL, 0, NULL, 0)")
                 .arg(kAtendASO)
                 .arg(kAtendDemissao)
                 .arg(kAtendSemData));
        exec(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Dta_Exame, Resultado, ASO) "
                            "SELECT %1, 5600 + n, '2024-05-10', 2, 0 FROM generate_series(1, 60) n")
                 .arg(kAtendLongo));
        exec(QStringLiteral("INSERT INTO Atend_Riscos (ID_Atendimento, ID_Agente, ID_Risco, ASO) VALUES "
                            "(%1, 9501, 1, 0), (%1, 9502, 1, 0), (%1, 9503, 2, 0)")
                 .arg(kAtendASO));
    }

    // The certificate's pages for an attendance.
    QList<ReportPage> atestado(int iAtendimento, int iSemResultado, Ficha** f = nullptr)
    {
        m_ficha.reset(); // the form and its data module before the next one
        m_ficha = std::make_unique<Ficha>("rpt_aso", "TQRFrm_ASO", 0,
                                          QStringLiteral("1;%1;%2;").arg(iAtendimento).arg(iSemResultado));
        if (f)
            *f = m_ficha.get();
        return m_ficha->imprime();
    }

    // The exam rows a page prints: "procedure | date | validity".
    static QStringList linhas(const ReportPage& p, int iDe, int iAte)
    {
        QStringList l;
        for (int n = iDe; n <= iAte; ++n) {
            const QByteArray sufixo = QByteArray::number(n);
            l << texto(p, ("QRLbDscExam" + sufixo).constData()) + " | " + texto(p, ("QRLbDtaExam" + sufixo).constData())
                     + " | " + texto(p, ("QRLbValidExam" + sufixo).constData());
        }
        return l;
    }

    static double esquerda(const ReportPage& p, const char* nome)
    {
        const PageItem* i = p.FindItem(QLatin1String(nome));
        return i ? i->rect.left() : -1;
    }

    std::unique_ptr<Ficha> m_ficha;
};

} // namespace

TEST_F(ASO, AttendanceWithResultsPrintsTheCertificate)
{
    Ficha* f = nullptr;
    const QList<ReportPage> paginas = atestado(kAtendASO, 0, &f);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    EXPECT_EQ(f->form->windowTitle(), QString::fromUtf8("Vemo® q5 - Atestado de Saúde Ocupacional (ASO)"));
    const struct {
        const char* nome;
        QString esperado;
    } casos[] = {
        {"QRLbFicha", "0005450"},
        {"QRLbFicha2", QString::fromUtf8("ATESTADO DE SAÚDE OCUPACIONAL (ASO)  - PERIÓDICO")},
        {"QRLbLegal2", QString::fromUtf8("do Ministério do Trabalho e Emprego foi emitido o:")},
        {"QRLbNome_Cliente", QString::fromUtf8("Fundição Atlas Ltda")},
        {"QRLbCnpjLB", "CNPJ"},
        {"QRLbCNPJ", "11.222.333/0001-81"},
        {"QRLbLocalLB", "Local de Trabalho"},
        {"QRLbNome_Local", "Filial Guarulhos"},
        {"QRLbSCNPJ", "11.222.333/0002-62"},
        {"QRLbEndereco", QString::fromUtf8("Av. Industrial, Nº 2000 - Galpão 3 - Cumbica/SP - CEP: 07180-000")},
        {"QRLbNome_Funcionario", "Rita Moldadora"},
        {"QRLbCPF", "123.456.789-09"},
        {"QRLbRG", "12.345.678-9"},
        {"QRLbIdade", packs::fIdade(QDate(1990, 3, 4), QDate(2024, 5, 10))}, // at the certificate's date
        {"QRLbDta_Nascimento", "04/03/1990"},
        {"QRLbSexo", "Feminino"},
        {"QRLbEst_Civil", "Casado(a)"},
        {"QRLbTipo_Sanguineo", "O+"},
        {"QRLbDsc_Lotacao", "Moldagem"},
        {"QRLbDsc_Cargo", "Moldador"},
        {"QRRichRiscos", QString::fromUtf8("Físico: Ruído de prensas, Calor de fornos / Químico: Fumos de chumbo da fundição")},
        {"QRLbExame", QString::fromUtf8("Sendo submetido(a) aos seguintes procedimentos diagnósticos:")},
        {"QRLbAptoX", "X"},
        {"QRLbInaptoX", ""},
        {"QRLbParecerApto", QString::fromUtf8("Apto para a função")},
        {"QRLbParecer_Medico", QString::fromUtf8("Sem restrições")},
        {"QRLbDtaExame", "Data: 10/05/2024"},
        {"QRLbNomeMedExam", "Dr(a). Helena Martins"},
        {"QRLbCRMMedExam", "CRM: 12345/SP"},
        {"QRLbNomeMedCoord", "Dr(a). Rui Costa"},
        {"QRLbCRMMedCoord", "CRM: 54321/SP - RQE: 777/SP"},
        {"QRLbCoordLB", QString::fromUtf8("Médico(a) do Trabalho - Coord. do PCMSO")},
        {"QRLbRecibo", QString::fromUtf8("Declaro ter recebido 2ª via e / autorizo a divulgação dos dados e / "
                                         "resultados para empresa contratante.")},
        {"QRRichRespTecnico", QString::fromUtf8("Responsável Técnico - Médico(a) do Trabalho: Dr(a). Rui Costa - "
                                                "CRM: 54321/SP - RQE: 777/SP")},
        {"QRSysDataNro_Pagina", QString::fromUtf8("Pág. 1")},
    };
    for (const auto& c : casos)
        EXPECT_EQ(texto(p, c.nome), c.esperado) << c.nome;
    EXPECT_NE(p.FindItem(QStringLiteral("ImgAssinatura_MedExam")), nullptr) << "client and doctor allow it";
    EXPECT_EQ(p.FindItem(QStringLiteral("ImgAssinatura_MedCoord")), nullptr) << "the client does not allow it";
    EXPECT_EQ(p.FindItem(QStringLiteral("QRShapeLinhaMC")), nullptr) << "no scanned signature: no line";
    EXPECT_NE(p.FindItem(QStringLiteral("QRShapeFoto")), nullptr) << "the employee has a photo";
    EXPECT_NE(p.FindItem(QStringLiteral("QRLbNome_Empresa")), nullptr) << "the letterhead of layout 3";
    EXPECT_NE(p.FindItem(QStringLiteral("QRSysData1")), nullptr) << "the print date";

    // The risk names in bold.
    const RichDocument riscos = f->form->findChild<ReportRichText*>(QStringLiteral("QRRichRiscos"))->Document();
    ASSERT_EQ(riscos.paragraphs.size(), 2);
    for (const RichParagraph& par : riscos.paragraphs)
        for (const RichRun& run : par.runs)
            EXPECT_EQ(run.format.bold, run.text.endsWith(QLatin1Char(':'))) << run.text.toStdString();
    capturaPdf(*f->relatorio, "aso_com_resultado");
}

// The framing is read where the employee form keeps it (Deficiencia), not
// from the disability's kind (Enq_Deficiencia).
TEST_F(ASO, TheDisabilityFramingIsReadAsTheEmployeeFormKeepsIt)
{
    const struct {
        int deficiencia, tipo;
        const char* esperado;
    } casos[] = {
        {0, 2, "Não Aplicável"},
        {1, 0, "Beneficiário Reabilitado"},
        {2, 1, "Portador de Deficiência Habilitado"},
    };
    for (const auto& c : casos) {
        exec(QStringLiteral("UPDATE Func_Ad SET Deficiencia = %1, Enq_Deficiencia = %2 WHERE ID_Funcionario = %3")
                 .arg(c.deficiencia)
                 .arg(c.tipo)
                 .arg(kMulher));
        Ficha* f = nullptr;
        atestado(kAtendASO, 0, &f);
        auto* atend = f->form->findChild<ClientDataSet*>(QStringLiteral("CdsAtend"));
        ASSERT_NE(atend, nullptr);
        ASSERT_TRUE(atend->Active());
        EXPECT_EQ(atend->FieldByName(QStringLiteral("Deficiencia"))->AsString(), QString::fromUtf8(c.esperado))
            << c.deficiencia << "/" << c.tipo;
    }
    exec(QStringLiteral("UPDATE Func_Ad SET Deficiencia = 0, Enq_Deficiencia = 0 WHERE ID_Funcionario = %1").arg(kMulher));
}

TEST_F(ASO, ExamRowsByResultDateAndValidity)
{
    const struct {
        int atendimento;
        int semResultado;
        QStringList esperado;
    } casos[] = {
        // Exams 1 to 7 first, then by name; the exam not marked for the
        // certificate is left out; the long name takes two rows.
        {kAtendASO, 0,
         {QString::fromUtf8("(0295)    Exame Médico | 10/05/2024 | 12 meses"),
          QString::fromUtf8("(0211)    Audiometria tonal | Solicitado | "),
          QString::fromUtf8("               Avaliação psicológica com questionário validado | 09/05/2024 | 24 meses"),
          " |  | ",
          QString::fromUtf8("               Hemograma completo | Não Realizado | 1 mês")}},
        {kAtendASO, 1,
         {QString::fromUtf8("(0295)    Exame Médico | 10/05/2024 | 12 meses"),
          QString::fromUtf8("(0211)    Audiometria tonal | Solicitado | "),
          QString::fromUtf8("               Avaliação psicológica com questionário validado | 09/05/2024 | 24 meses"),
          " |  | ", QString::fromUtf8("               Hemograma completo |  | 1 mês")}},
        {kAtendDemissao, 0,
         {QString::fromUtf8("(0295)    Exame Médico Demissional | 10/05/2024 | 90 dias"),
          QString::fromUtf8("(0211)    Audiometria tonal | 08/05/2024 | -")}},
        {kAtendSemData, 0,
         {QString::fromUtf8("               Hemograma completo | ___/___/____ | "),
          QString::fromUtf8("(0407)    Ultrassonografia de abdome inferior c/ Doppler | ___/___/____ | ")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.atendimento * 10 + c.semResultado);
        const QList<ReportPage> paginas = atestado(c.atendimento, c.semResultado);
        ASSERT_EQ(paginas.size(), 1);
        EXPECT_EQ(linhas(paginas[0], 1, int(c.esperado.size())), c.esperado);
        EXPECT_EQ(linhas(paginas[0], int(c.esperado.size()) + 1, int(c.esperado.size()) + 1), QStringList{" |  | "});
    }
    // The name of 47 characters took rows 3 and 4 (above); one of 46 holds
    // whole on its one row.
    EXPECT_EQ(QString::fromUtf8(kNomeLongo).size(), 47);
    EXPECT_EQ(atestado(kAtendSemData, 0).value(0).ItemsOf(QStringLiteral("QRLbDscExam2")).size(), 1);
}

TEST_F(ASO, WithoutResultsNoMarkNoDateNoExaminingDoctor)
{
    const ReportPage p = atestado(kAtendASO, 1).value(0);
    EXPECT_EQ(texto(p, "QRLbAptoX"), "");
    EXPECT_EQ(texto(p, "QRLbParecerApto"), QString::fromUtf8("Apto para a função")) << "the verdict text stays";
    EXPECT_EQ(texto(p, "QRLbDtaExame"), "Data: ___/___/_____");
    EXPECT_EQ(texto(p, "QRLbNomeMedExam"), "");
    EXPECT_EQ(texto(p, "QRLbCRMMedExam"), "");
    EXPECT_EQ(p.FindItem(QStringLiteral("ImgAssinatura_MedExam")), nullptr);
    EXPECT_EQ(texto(p, "QRLbNomeMedCoord"), "Dr(a). Rui Costa") << "the coordinator prints anyway";
    capturaPdf(*m_ficha->relatorio, "aso_sem_resultado");
}

TEST_F(ASO, TitlesByKindAndTheLegalLines)
{
    const struct {
        int tipo;
        const char* titulo;
        bool legais;
    } casos[] = {
        {2, "ATESTADO DE SAÚDE OCUPACIONAL (ASO)  - ADMISSIONAL", true},
        {3, "ATESTADO DE SAÚDE OCUPACIONAL (ASO)  - PERIÓDICO", true},
        {4, "ATESTADO DE SAÚDE OCUPACIONAL (ASO)  - RETORNO AO TRABALHO", true},
        {5, "ATESTADO DE SAÚDE OCUPACIONAL (ASO)  - MUDANÇA DE FUNÇÃO", true},
        {6, "ATESTADO DE SAÚDE OCUPACIONAL (ASO)  - DEMISSIONAL", true},
        {7, "ATESTADO DE SAÚDE", false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tipo);
        exec(QStringLiteral("UPDATE Atendimentos SET Tipo_Exame = %1 WHERE ID_Atendimento = %2").arg(c.tipo).arg(kAtendSemData));
        const ReportPage p = atestado(kAtendSemData, 0).value(0);
        EXPECT_EQ(texto(p, "QRLbFicha2"), QString::fromUtf8(c.titulo));
        EXPECT_EQ(p.FindItem(QStringLiteral("QRLbLegal1")) != nullptr, c.legais);
        EXPECT_EQ(p.FindItem(QStringLiteral("QRLbLegal2")) != nullptr, c.legais);
    }
    exec(QStringLiteral("UPDATE Atendimentos SET Tipo_Exame = 3 WHERE ID_Atendimento = %1").arg(kAtendSemData));
}

TEST_F(ASO, SixtyExamsGoOnOverAFurtherPageUnderTheSameHeadings)
{
    const QList<ReportPage> paginas = atestado(kAtendLongo, 0);
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 2);
    QStringList impressos;
    for (const ReportPage& p : paginas)
        for (int n = 1; n <= 104; ++n)
            for (const PageItem* i : p.ItemsOf(QStringLiteral("QRLbDscExam%1").arg(n)))
                impressos << i->text.trimmed();
    QStringList esperados;
    for (int n = 1; n <= 60; ++n)
        esperados << QStringLiteral("Exame %1 da bateria").arg(n, 2, 10, QLatin1Char('0'));
    EXPECT_EQ(impressos, esperados) << "every exam, once, in order";
    EXPECT_EQ(texto(paginas[1], "QRLbDscExam53").trimmed(), "Exame 53 da bateria");
    EXPECT_EQ(texto(paginas[1], "QRLbDtaExam60"), "10/05/2024");
    EXPECT_EQ(texto(paginas[1], "QRLbExameCont1"), texto(paginas[0], "QRLbExame"));
    for (const char* titulo : {"Procedimentos Realizados", "Data Realizada", "Validade"}) {
        int vezes = 0;
        for (const PageItem& i : paginas[1].items)
            vezes += i.text == QString::fromUtf8(titulo);
        EXPECT_EQ(vezes, 2) << titulo << ": both columns' headings on the further page";
    }
    EXPECT_EQ(texto(paginas[1], "QRSysDataNro_Pagina"), QString::fromUtf8("Pág. 2"));
    EXPECT_EQ(texto(paginas[0], "QRLbDtaExame"), "Data: 10/05/2024") << "the verdict stays on the first page";
    capturaPdf(*m_ficha->relatorio, "aso_sessenta_exames");

    // A later certificate of the same form with few exams prints no
    // continuation.
    const QList<ReportPage> curto = atestado(kAtendDemissao, 0);
    EXPECT_EQ(curto.size(), 1);
}

TEST_F(ASO, WithoutACoordinatorTheBlocksMoveLeft)
{
    const ReportPage com = atestado(kAtendDemissao, 0).value(0);
    const ReportPage sem = atestado(kAtendSemData, 0).value(0);
    EXPECT_EQ(texto(com, "QRLbInaptoX"), "X") << "an unfit verdict marks its own box";
    EXPECT_EQ(texto(com, "QRLbAptoX"), "");
    EXPECT_EQ(texto(com, "QRLbParecerInapto"), QString::fromUtf8("Inapto para a função"));
    EXPECT_EQ(texto(sem, "QRLbCoordLB"), "");
    EXPECT_EQ(texto(sem, "QRLbNomeMedCoord"), "");
    EXPECT_EQ(sem.FindItem(QStringLiteral("QRShapeLinhaMC")), nullptr);
    EXPECT_NEAR(esquerda(com, "QRShapeLinhaME") - esquerda(sem, "QRShapeLinhaME"), 249 - 100, 0.5);
    EXPECT_NEAR(esquerda(com, "QRShapeLinhaFunc") - esquerda(sem, "QRShapeLinhaFunc"), 498 - 400, 0.5);
    EXPECT_NEAR(esquerda(sem, "QRShapeLinhaFunc") - esquerda(sem, "QRShapeLinhaME"), 300, 0.5);
    // At the head office: the client is the workplace, no client block.
    EXPECT_EQ(texto(sem, "QRLbLocalLB"), "Empresa");
    EXPECT_EQ(texto(sem, "QRLbNome_Local"), QString::fromUtf8("Fundição Atlas Ltda"));
    EXPECT_EQ(texto(sem, "QRLbNome_Cliente"), "");
    EXPECT_EQ(texto(sem, "QRLbEndereco"), QString::fromUtf8("Rua das Forjas, Nº 100 - Centro/SP - CEP: 01001-000"));
    EXPECT_EQ(texto(sem, "QRLbEst_Civil"), "");
    EXPECT_EQ(sem.FindItem(QStringLiteral("QRLbEstCivilLB")), nullptr) << "no marital status, no caption";
}

TEST_F(ASO, WithoutAPhotoTheColumnsTakeItsRoomOnceAndGiveItBack)
{
    // Certificates of one run: without a photo twice, then with one. The
    // rows stand in the form's dataset as an earlier pass leaves them.
    Ficha f("rpt_aso", "TQRFrm_ASO", 0, QStringLiteral("1;%1;0;").arg(kAtendASO));
    ClientDataSet* atend = f.dataset("CdsAtend");
    packs::pCriaCamposFicha(atend, {{"ID_Atendimento", FieldType::Integer, 0}, {"Tipo_Exame", FieldType::SmallInt, 0},
                             {"ID_Funcionario", FieldType::Integer, 0}, {"Nome_Funcionario", FieldType::String, 100},
                             {"CPF", FieldType::String, 15}, {"Foto", FieldType::SmallInt, 0},
                             {"Sexo", FieldType::String, 9}, {"Dsc_Lotacao", FieldType::String, 100},
                             {"ID_Local", FieldType::Integer, 0}, {"Nome_Cliente", FieldType::String, 100},
                             {"Tipo_Pessoa", FieldType::SmallInt, 0}, {"CNPJ", FieldType::String, 15},
                             {"Tipo_End", FieldType::String, 10}, {"Endereco", FieldType::String, 60},
                             {"End_Nro", FieldType::String, 10}, {"Complemento", FieldType::String, 30},
                             {"Bairro", FieldType::String, 30}, {"Municipio", FieldType::String, 30},
                             {"UF", FieldType::String, 2}, {"Cep", FieldType::String, 8}},
                     QStringLiteral("ID_Atendimento"));
    // The first one's environment is long (39 characters): its line takes two
    // rows there only.
    const QString longo = QStringLiteral("Moldagem e vazamento de metais fundidos");
    ASSERT_EQ(longo.size(), 39);
    for (const auto& [id, nome, foto] : {std::tuple{1, "Sem Foto Um", 1}, std::tuple{2, "Sem Foto Dois", 1},
                                         std::tuple{3, "Com Foto", 0}})
        atend->AppendRecord({id, 3, kHomem, QString::fromUtf8(nome), "98765432100", foto, "Masculino",
                             id == 1 ? longo : QStringLiteral("Moldagem"), 0,
                             QString::fromUtf8("Fundição Atlas Ltda"), 1, "11222333000181", "Rua", "das Forjas", "100",
                             "", "Centro", "", "SP", "01001000"});
    for (const char* nome : {"CdsExames", "CdsAgRisco"})
        packs::pCriaCamposFicha(f.dataset(nome), {{"ID_Exame", FieldType::Integer, 0}}, QStringLiteral("ID_Exame"));
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 3);
    const double cpf = esquerda(paginas[2], "QRLbCPF");
    const double sexo = esquerda(paginas[2], "QRLbSexo");
    ASSERT_GE(sexo, 0);
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(paginas[i].FindItem(QStringLiteral("QRShapeFoto")), nullptr);
        EXPECT_NEAR(esquerda(paginas[i], "QRLbCPF") - cpf, 145, 0.5) << "moved once, not twice";
        EXPECT_NEAR(esquerda(paginas[i], "QRLbSexo") - sexo, 30, 0.5);
    }
    EXPECT_NE(paginas[2].FindItem(QStringLiteral("QRShapeFoto")), nullptr);
    EXPECT_EQ(texto(paginas[2], "QRLbNome_Funcionario"), "Com Foto");
    const auto moldura = [](const ReportPage& p) {
        const PageItem* i = p.FindItem(QStringLiteral("QRShapeAmbiente"));
        return i ? i->rect.height() : -1;
    };
    EXPECT_NEAR(moldura(paginas[0]) - moldura(paginas[1]), 14, 0.5);
    EXPECT_NEAR(moldura(paginas[2]), moldura(paginas[1]), 0.5) << "back to one row";
}

TEST_F(ASO, MalformedParametersShowTheErrorAndQueryNothing)
{
    for (const QString& hint : {QStringLiteral("1;%1;").arg(kAtendASO), QStringLiteral("1;0 OR 1=1;0;"),
                                QStringLiteral("1;%1;0 OR 1=1;").arg(kAtendASO)}) {
        SCOPED_TRACE(hint.toStdString());
        messages.clear();
        Ficha f("rpt_aso", "TQRFrm_ASO", 0, hint);
        const QList<ReportPage> paginas = f.imprime();
        ASSERT_EQ(messages.count(), 1);
        EXPECT_TRUE(messages.texts()[0].startsWith(QString::fromUtf8("Ocorreu um erro ao gerar o relatório.:\n")));
        EXPECT_FALSE(f.dataset("CdsAtend")->Active()) << "no query ran";
        EXPECT_TRUE(paginas.isEmpty()) << "no certificate, no page";
    }
}

TEST_F(ASO, LaunchedInPrepareAndPreviewMode)
{
    const QList<ReportPage> paginas =
        previewPacote("rpt_aso", "TQRFrm_ASO", QStringLiteral("1;%1;0;").arg(kAtendASO), "aso_preview");
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(texto(paginas[0], "QRLbNome_Funcionario"), "Rita Moldadora");
    EXPECT_EQ(texto(paginas[0], "QRSysDataNro_Pagina"), QString::fromUtf8("Pág. 1"));
    EXPECT_FALSE(PackageLoaded(pacote("rpt_aso")));
}

TEST_F(ASO, ConvocationLoadsTheMapOnceAndPreparesTheHostsRows)
{
    Ficha f("rpt_aso", "TQRFrm_ASO", 1, QStringLiteral("%1;%2;;").arg(kMapRisco).arg(kMedico));
    ClientDataSet* conv = f.dataset("CdsConvocacao");
    ASSERT_NE(conv, nullptr) << "the host finds the rows' dataset by name";
    ASSERT_NE(f.relatorio, nullptr);
    conv->SetFilter(QStringLiteral("Selecao = 0 AND indOcupacao = 0 AND Status = 0"));
    conv->SetFiltered(true);
    f.relatorio->SetDataSet(conv);
    EXPECT_TRUE(f.imprime().isEmpty()) << "no employee selected: nothing prints";
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(conv->IndexName(), "IX_Convocacao_01");
    EXPECT_EQ(f.form->findChild<GroupBand*>(QStringLiteral("QRGroupFunc"))->Expression(),
              "CdsConvocacao.Nome_Funcionario + CdsConvocacao.ID_Funcionario");
    ClientDataSet* mapa = f.dataset("CdsMapRisco");
    EXPECT_EQ(Tag(mapa), kMapRisco);
    EXPECT_EQ(mapa->FieldByName(QStringLiteral("Nome_ME"))->AsString(), "Helena Martins") << "the chosen doctor, bound";
    EXPECT_EQ(mapa->FieldByName(QStringLiteral("CNPJ"))->DisplayText(), "11.222.333/0001-81");
    EXPECT_EQ(Hint(f.form->findChild<QObject*>(QStringLiteral("QRLbDtaExame"))), "") << "no exam date given";
    EXPECT_FALSE(f.form->findChild<ReportSysData*>(QStringLiteral("QRSysData1"))->Enabled()) << "no print date";
    mapa->Close();
    f.imprime();
    EXPECT_FALSE(mapa->Active()) << "loaded once for the run";
}

TEST_F(ASO, AtASiteTheClientBlockPrintsOnlyWithAnInscription)
{
    exec(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '00000000000000' WHERE ID_Pessoa = %1").arg(kCliente));
    const ReportPage p = atestado(kAtendASO, 0).value(0);
    exec(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '11222333000181' WHERE ID_Pessoa = %1").arg(kCliente));
    EXPECT_EQ(p.FindItem(QStringLiteral("QRLbNome_Cliente")), nullptr);
    EXPECT_EQ(p.FindItem(QStringLiteral("QRLbCNPJ")), nullptr);
    EXPECT_EQ(texto(p, "QRLbNome_Local"), "Filial Guarulhos") << "the site still prints";
    EXPECT_EQ(texto(p, "QRLbSCNPJ"), "11.222.333/0002-62");
}

// The technical responsible with the longest name prints whole in the footer
// of every page, clear of the page number, also when the certificate runs
// over two pages.
TEST_F(ASO, TheLongestTechnicalResponsiblePrintsWholeInEveryFooter)
{
    const RespTecnicoLongo longo;
    for (const int atendimento : {kAtendASO, kAtendLongo}) {
        SCOPED_TRACE(atendimento);
        confereRespTecnico(atestado(atendimento, 0));
    }
}
