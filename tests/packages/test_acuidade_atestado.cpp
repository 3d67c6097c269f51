// The visual acuity form and the sick-leave certificate, loaded from the
// build's Packages folder on the real server, on the clinical forms'
// fixture: the acuity of an attendance with two clinical exams prints once,
// with its marks, near test, colours and examiner; without results only the
// identification; without a near test the far table moves 90 to the right;
// a value outside the scale prints no mark. The certificate of an absence
// with a registered doctor and a CID, of one with a typed-in doctor, and of
// one without certificate (blanks in bold, dated today).

#include "FichasClinicasSupport.h"

#include "packages/support/UFuncoes_Packs.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportRichText.h"

#include <QScopeGuard>

using namespace fichas;
using namespace vemo;

namespace {

constexpr int kExameAcuidade = 10;
constexpr int kAfastCID = 5391;     // registered doctor, CID, open, 15 days certified
constexpr int kAfastExterno = 5392; // typed-in doctor, one day, ended
constexpr int kAfastVazio = 5393;   // no certificate
constexpr int kAdmissao = 5395;
constexpr int kOcupacao = 5396;

class AcuidadeAtestado : public FichasServidor {
protected:
    static void SetUpTestSuite()
    {
        FichasServidor::SetUpTestSuite();
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        exec("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (10, 'Acuidade Visual', 0, 0)"
             " ON CONFLICT DO NOTHING");
        // The woman's attendance: two clinical exams and the visual acuity.
        exec(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Resultado, Status, ordExame, Dta_Exame,"
                            " ID_Profissional) VALUES (%1, 1, 2, 0, 1, NULL, NULL), (%1, 3, 2, 0, 2, NULL, NULL),"
                            " (%1, 10, 2, 0, 1, '2024-05-09', %2), (%3, 10, 1, 0, 2, NULL, %2)")
                 .arg(kAtendMulher)
                 .arg(kMedico)
                 .arg(kAtendHomem));
        exec(QStringLiteral("INSERT INTO Atend_AcVisual (ID_Atendimento, ID_Exame, Oculos, Lente, TesteCorrecao,"
                            " ACOD_Longe, ACOE_Longe, Teste_Perto, ACOD_Perto, ACOE_Perto, TesteCores, ResultCores,"
                            " Rec_Azul) VALUES (%1, 10, 0, 1, 0, 0.8, 1, 0, 0.5, 0.6, 0, 1, 1),"
                            " (%2, 10, 1, 1, 1, 0.7, 0.1, 1, 0.1, 0.1, 1, 0, 0)")
                 .arg(kAtendMulher)
                 .arg(kAtendHomem));
        exec(QStringLiteral("INSERT INTO Atend_ACVisualAD (ID_Atendimento, ID_Exame, ObsOD, ObsOE, Parecer) VALUES"
                            " (%1, 10, 'Leve astigmatismo', 'Sem alterações', 'Apta, com correção.')")
                 .arg(kAtendMulher));
        // The absences of the woman.
        exec(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Matricula)"
                            " VALUES (%1, %2, %3, '2014-01-02', 'M-1')")
                 .arg(kAdmissao)
                 .arg(kCliente)
                 .arg(kMulher));
        exec(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                            " Dta_Inicio) VALUES (%1, %2, 0, %3, %4, '2014-01-02')")
                 .arg(kAdmissao)
                 .arg(kOcupacao)
                 .arg(kAmbiente)
                 .arg(kCargo));
        exec(QStringLiteral("INSERT INTO Afastamento (ID_Afastamento, ID_Cliente, ID_Funcionario, ID_Admissao,"
                            " ID_Ocupacao, dtIniAfast, dtTermAfast, ID_MotAfast) VALUES"
                            " (%1, %4, %5, %6, %7, '2015-03-01', NULL, 1), (%2, %4, %5, %6, %7, '2015-04-10',"
                            " '2015-04-10', NULL), (%3, %4, %5, %6, %7, '2015-05-01', NULL, NULL)")
                 .arg(kAfastCID)
                 .arg(kAfastExterno)
                 .arg(kAfastVazio)
                 .arg(kCliente)
                 .arg(kMulher)
                 .arg(kAdmissao)
                 .arg(kOcupacao));
        exec(QStringLiteral("INSERT INTO Afast_InfoAtestado (ID_InfoAtestado, ID_Afastamento, codCID, Dsc_CID,"
                            " dtAtendimento, Nexo, qtdDiasAfast, ASO_Externo, ID_Medico, nmEmit, nrOc, ufOC) VALUES"
                            " (5397, %1, 'M545', 'Dor lombar baixa', '2015-03-01', 0, 15, 1, %3, NULL, NULL, NULL),"
                            " (5398, %2, NULL, NULL, '2015-04-10', 1, 1, 0, NULL, 'Carlos Externo', '998877', 'RJ')")
                 .arg(kAfastCID)
                 .arg(kAfastExterno)
                 .arg(kMedico));
        exec(QStringLiteral("INSERT INTO Afast_Ad (ID_Afastamento, observacao) VALUES (%1, 'Repouso absoluto.')")
                 .arg(kAfastCID));
        exec("UPDATE Pessoas SET Cod_Municipio = 3550308 WHERE ID_Pessoa = 1");
    }

    static QString pagina(const ReportPage& p, const char* nome) { return texto(p, nome); }

    // The sentence's runs printed in bold.
    // The certifying sentence as the certificate holds it.
    static QString frase(const Ficha& f)
    {
        return f.form->findChild<ReportRichText*>(QStringLiteral("QRRichAtestado"))->Document().PlainText();
    }

    static QStringList negritos(const Ficha& f)
    {
        QStringList r;
        auto* rich = f.form->findChild<ReportRichText*>(QStringLiteral("QRRichAtestado"));
        for (const RichParagraph& p : rich->Document().paragraphs)
            for (const RichRun& run : p.runs)
                if (run.format.bold)
                    r << run.text;
        return r;
    }
};

// --- Visual acuity ---------------------------------------------------------------------------------------------

TEST_F(AcuidadeAtestado, AnAttendanceWithTwoClinicalExamsPrintsItsAcuityOnce)
{
    Ficha f("rpt_visual_acuity", "TQRFrm_FAcuidade", 0, QStringLiteral("1;%1;0;").arg(kAtendMulher));
    ASSERT_NE(f.relatorio, nullptr);
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(paginas.size(), 1) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(f.dataset("CdsAcuidade")->RecordCount(), 1) << "one row, not one per clinical exam";
    const ReportPage& p = paginas[0];
    capturaPdf(*f.relatorio, "acuidade-com-resultado");
    EXPECT_TRUE(p.Texts().contains(QStringLiteral("FICHA DE ACUIDADE VISUAL")));
    EXPECT_EQ(pagina(p, "QRLbIDAtend"), QStringLiteral("0005350"));
    EXPECT_EQ(pagina(p, "QRLbNome_Funcionario"), QStringLiteral("Rita Moldadora"));
    EXPECT_EQ(pagina(p, "QRLbDsc_TipoExame"), QStringLiteral("Periódico")) << "a clinical exam: the kind prints";
    EXPECT_EQ(pagina(p, "QRLbEx_Referencial"), QStringLiteral("Referencial"));
    EXPECT_EQ(pagina(p, "QRLbDtaExame"), QStringLiteral("09/05/2024"));
    EXPECT_EQ(pagina(p, "QRLbResultado"), QStringLiteral("Normal"));
    // Glasses yes, lens no, correction yes.
    EXPECT_EQ(pagina(p, "QRLbOculosS"), QStringLiteral("X"));
    EXPECT_EQ(pagina(p, "QRLbLenteN"), QStringLiteral("X"));
    EXPECT_EQ(pagina(p, "QRLbCorrecaoS"), QStringLiteral("X"));
    // 0,8 is 20/25 (line 7), 1 is 20/20 (line 8); near 0,5 and 0,6.
    const struct {
        const char* marca;
        bool x;
    } marcas[] = {{"QRLbLongeOD7", true}, {"QRLbLongeOD8", false}, {"QRLbLongeOE8", true}, {"QRLbLongeOE1", false},
                  {"QRLbPertoOD5", true}, {"QRLbPertoOE6", true},  {"QRLbPertoOE5", false}};
    for (const auto& m : marcas)
        EXPECT_EQ(pagina(p, m.marca), m.x ? QStringLiteral("X") : QString()) << m.marca;
    EXPECT_EQ(pagina(p, "QRLbResultadoLongeOD"), QStringLiteral("Resultado Olho Direito: 0,8"));
    EXPECT_EQ(pagina(p, "QRLbResultadoLongeOE"), QStringLiteral("Resultado Olho Esquerdo: 1"));
    EXPECT_EQ(pagina(p, "QRLbResultadoPertoOD"), QStringLiteral("Resultado Olho Direito: 0,5"));
    EXPECT_EQ(pagina(p, "QRLbAzul"), QStringLiteral("X"));
    EXPECT_EQ(pagina(p, "QRLbVerde"), QString());
    EXPECT_EQ(pagina(p, "QRLbResultCores"), QStringLiteral("Resultado do Teste para Cores: Alterado"));
    EXPECT_EQ(pagina(p, "QRMemoObsOD"), QStringLiteral("Leve astigmatismo"));
    EXPECT_EQ(pagina(p, "QRMemoParecer"), QStringLiteral("Apta, com correção."));
    EXPECT_EQ(pagina(p, "QRLbNomeExaminador"), QStringLiteral("Dr(a). Helena Martins"));
    EXPECT_EQ(pagina(p, "QRLbRegistroExaminador"), QStringLiteral("CRM: 12345"));
    EXPECT_NE(p.FindItem(QStringLiteral("ImgAssinatura")), nullptr) << "client and doctor allow the signature";
    EXPECT_TRUE(pagina(p, "QRRichRespTecnico").contains(QStringLiteral("Dr(a). Rui Costa - CRM: 54321/SP - RQE: 777/SP")));

    // A professional who does not allow his scanned signature: his name, no picture.
    exec(QStringLiteral("UPDATE Prof_Cfg SET Assinatura = 1 WHERE ID_Profissional = %1").arg(kMedico));
    Ficha semAssinatura("rpt_visual_acuity", "TQRFrm_FAcuidade", 0, QStringLiteral("1;%1;0;").arg(kAtendMulher));
    const QList<ReportPage> outra = semAssinatura.imprime();
    exec(QStringLiteral("UPDATE Prof_Cfg SET Assinatura = 0 WHERE ID_Profissional = %1").arg(kMedico));
    ASSERT_EQ(outra.size(), 1);
    EXPECT_EQ(pagina(outra[0], "QRLbNomeExaminador"), QStringLiteral("Dr(a). Helena Martins"));
    EXPECT_EQ(outra[0].FindItem(QStringLiteral("ImgAssinatura")), nullptr);
}

TEST_F(AcuidadeAtestado, WithoutResultsOnlyTheIdentificationPrints)
{
    Ficha f("rpt_visual_acuity", "TQRFrm_FAcuidade", 0, QStringLiteral("1;%1;1;").arg(kAtendMulher));
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    EXPECT_EQ(pagina(p, "QRLbNome_Funcionario"), QStringLiteral("Rita Moldadora"));
    EXPECT_EQ(pagina(p, "QRLbDsc_TipoExame"), QStringLiteral("Periódico"));
    EXPECT_EQ(pagina(p, "QRLbDtaExame"), QStringLiteral("____/____/________"));
    EXPECT_EQ(pagina(p, "QRLbResultado"), QStringLiteral("(     ) Normal       (     ) Alterado"));
    for (const char* m : {"QRLbLongeOD7", "QRLbLongeOE8", "QRLbPertoOD5", "QRLbOculosS", "QRLbAzul", "QRMemoObsOD",
                          "QRMemoParecer"})
        EXPECT_EQ(pagina(p, m), QString()) << m;
    EXPECT_EQ(pagina(p, "QRLbNomeExaminador"), QStringLiteral("Assinatura e Carimbo"));
    EXPECT_EQ(p.FindItem(QStringLiteral("ImgAssinatura")), nullptr);
    EXPECT_EQ(pagina(p, "QRLbResultadoPertoOD"), QStringLiteral("Resultado Olho Direito: ")) << "the near test shows";
    EXPECT_EQ(pagina(p, "QRLbResultCores"),
              QStringLiteral("Resultado do Teste para Cores:    (     ) Normal       (     ) Alterado"));
}

TEST_F(AcuidadeAtestado, WithoutNearTestTheFarTableMovesAndWithoutColourTestItsBandGoes)
{
    Ficha mulher("rpt_visual_acuity", "TQRFrm_FAcuidade", 0, QStringLiteral("1;%1;0;").arg(kAtendMulher));
    const QList<ReportPage> comPerto = mulher.imprime();
    Ficha homem("rpt_visual_acuity", "TQRFrm_FAcuidade", 0, QStringLiteral("1;%1;0;").arg(kAtendHomem));
    const QList<ReportPage> paginas = homem.imprime();
    ASSERT_EQ(paginas.size(), 1);
    ASSERT_EQ(comPerto.size(), 1);
    const ReportPage& p = paginas[0];
    const PageItem* longe = p.FindItem(QStringLiteral("QRLbResultadoLongeOD"));
    const PageItem* antes = comPerto[0].FindItem(QStringLiteral("QRLbResultadoLongeOD"));
    ASSERT_TRUE(longe && antes);
    EXPECT_NEAR(longe->rect.left() - antes->rect.left(), 90, 0.5);
    EXPECT_EQ(p.FindItem(QStringLiteral("QRLbResultadoPertoOD")), nullptr) << "no near table";
    EXPECT_FALSE(p.Texts().contains(QStringLiteral("Teste para Perto")));
    // 0,7 is no Snellen line: its number, no mark.
    EXPECT_EQ(pagina(p, "QRLbResultadoLongeOD"), QStringLiteral("Resultado Olho Direito: 0,7"));
    for (int i = 1; i <= 8; ++i)
        EXPECT_EQ(pagina(p, QStringLiteral("QRLbLongeOD%1").arg(i).toLatin1().constData()), QString());
    EXPECT_FALSE(p.Texts().contains(QStringLiteral("TESTE PARA PERCEPÇÃO DE CORES")));
    EXPECT_EQ(p.FindItem(QStringLiteral("QRLbDsc_TipoExame")), nullptr) << "no clinical exam: no kind";
    EXPECT_EQ(pagina(p, "QRLbEx_Referencial"), QStringLiteral("Sequencial"));
}

TEST_F(AcuidadeAtestado, TheConvocationPrintsOneBlankFormPerEmployeeDueForTheVisualAcuity)
{
    Ficha f("rpt_visual_acuity", "TQRFrm_FAcuidade", 1, QStringLiteral("%1;").arg(kMapRisco));
    ClientDataSet* conv = f.dataset("CdsConvocacao");
    ASSERT_NE(conv, nullptr);
    // (name, employee, exam, selection, status): only exam 10, selected and due, prints.
    for (const auto& [nome, id, exame, selecao, status] :
         {std::tuple{"Rita Moldadora", kMulher, 10, 0, 0}, std::tuple{"Rita Moldadora", kMulher, 8, 0, 0},
          std::tuple{"Otto Fundidor", kHomem, 10, 0, 0}, std::tuple{"Ana Fora", 5399, 10, 1, 0},
          std::tuple{"Bia Feita", 5398, 10, 0, 1}}) {
        conv->Append();
        conv->FieldByName("Nome_Funcionario")->SetAsString(QString::fromUtf8(nome));
        conv->FieldByName("ID_Funcionario")->SetAsInteger(id);
        conv->FieldByName("ID_Cliente")->SetAsInteger(kCliente);
        conv->FieldByName("Sexo")->SetAsInteger(id == kHomem ? 0 : 1);
        conv->FieldByName("Est_Civil")->SetAsInteger(2);
        conv->FieldByName("Tipo_Sanguineo")->SetAsInteger(5);
        conv->FieldByName("Dsc_Amb")->SetAsString("Moldagem");
        conv->FieldByName("Dsc_Cargo")->SetAsString("Moldador");
        conv->FieldByName("ID_Exame")->SetAsInteger(exame);
        conv->FieldByName("Selecao")->SetAsInteger(selecao);
        conv->FieldByName("Status")->SetAsInteger(status);
        conv->Post();
    }
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 2);
    EXPECT_EQ(pagina(paginas[0], "QRLbNome_Funcionario"), QStringLiteral("Otto Fundidor")) << "by name";
    EXPECT_EQ(pagina(paginas[0], "QRLbSexo"), QStringLiteral("Masculino"));
    const ReportPage& p = paginas[1];
    EXPECT_EQ(pagina(p, "QRLbNome_Funcionario"), QStringLiteral("Rita Moldadora"));
    EXPECT_EQ(pagina(p, "QRLbNome_Cliente"), QStringLiteral("Fundição Atlas Ltda"));
    EXPECT_EQ(pagina(p, "QRLbEst_Civil"), QStringLiteral("Casado(a)"));
    EXPECT_EQ(pagina(p, "QRLbTipo_Sanguineo"), QStringLiteral("O+"));
    EXPECT_EQ(pagina(p, "QRLbRaca"), QStringLiteral("Não Informado")) << "from her reference row";
    EXPECT_EQ(pagina(p, "QRLbDsc_TipoExame"), QStringLiteral("Periódico"));
    EXPECT_EQ(pagina(p, "QRLbEx_Referencial"), QStringLiteral("Ref. (  )  Seq. (  )"));
    EXPECT_EQ(pagina(p, "QRLbDtaExame"), QStringLiteral("____/____/________"));
    EXPECT_EQ(pagina(p, "QRLbResultadoPertoOD"), QStringLiteral("Resultado Olho Direito: "));
    EXPECT_EQ(pagina(p, "QRSysDataNro_Pagina"), QStringLiteral("Página 1 de 1"));
    EXPECT_EQ(p.FindItem(QStringLiteral("QRSysData1")), nullptr) << "no issue date";
    EXPECT_TRUE(pagina(p, "QRRichRespTecnico").contains(QStringLiteral("Rui Costa")));
}

// --- Sick-leave certificate ------------------------------------------------------------------------------------

TEST_F(AcuidadeAtestado, TheCertificateOfAnAbsenceWithCIDAndARegisteredDoctor)
{
    Ficha f("rpt_leave_certificate", "TQRFrm_AtestAfastamento", 0, QStringLiteral("1;%1;").arg(kAfastCID));
    ASSERT_NE(f.relatorio, nullptr);
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(paginas.size(), 1) << messages.texts().join(u'|').toStdString();
    capturaPdf(*f.relatorio, "atestado-afastamento");
    const ReportPage& p = paginas[0];
    EXPECT_TRUE(p.Texts().contains(QStringLiteral("ATESTADO DE AFASTAMENTO")));
    EXPECT_EQ(pagina(p, "QRLbNroAbsenteismo"), QStringLiteral("0005391"));
    EXPECT_EQ(pagina(p, "QRLbNome_Cliente"), QStringLiteral("Fundição Atlas Ltda"));
    EXPECT_EQ(pagina(p, "QRLbCapEmpresa"), QStringLiteral("Empresa"));
    EXPECT_EQ(pagina(p, "QRLbCNPJ"), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(pagina(p, "QRLbNome_Funcionario"), QStringLiteral("Rita Moldadora"));
    EXPECT_EQ(pagina(p, "QRLbDsc_Lotacao"), QStringLiteral("Moldagem"));
    EXPECT_EQ(pagina(p, "QRLbDsc_Cargo"), QStringLiteral("Moldador"));
    EXPECT_EQ(pagina(p, "QRLbIdade"), QStringLiteral("24a 11m"));
    EXPECT_EQ(pagina(p, "QRLbCID"), QStringLiteral("CID do Afastamento: M545"));
    EXPECT_EQ(pagina(p, "QRLbDscCID"), QStringLiteral("Descrição: Dor lombar baixa"));
    EXPECT_EQ(pagina(p, "QRLbCausa"), QStringLiteral("Acidente/Doença do trabalho"));
    EXPECT_EQ(pagina(p, "QRLbOrigem"), QStringLiteral("Ocupacional"));
    EXPECT_EQ(frase(f), QStringLiteral("Atesto que o funcionário deverá ficar afastado de suas atividades por 15 dias,"
                                       " a partir da data de 01/03/2015 com previsão para retorno de suas atividades"
                                       " na data de 16/03/2015."));
    EXPECT_TRUE(pagina(p, "QRRichAtestado").contains(QStringLiteral("16/03/2015."))) << "printed";
    EXPECT_EQ(negritos(f), (QStringList{QStringLiteral("15"), QStringLiteral("01/03/2015"), QStringLiteral("16/03/2015")}));
    EXPECT_TRUE(pagina(p, "QRMemoObs").startsWith(QStringLiteral("Observações: Repouso absoluto.")));
    EXPECT_EQ(pagina(p, "QRLbLocalData"), QStringLiteral("São Paulo, 1 de Março de 2015"));
    EXPECT_EQ(pagina(p, "QRLbNomeMedico"), QStringLiteral("Dr(a). Helena Martins"));
    EXPECT_EQ(pagina(p, "QRLbCRMMedico"), QStringLiteral("CRM: 12345/SP"));
    EXPECT_NE(p.FindItem(QStringLiteral("ImgAssinaturaMedico")), nullptr) << "the doctor allows the signature";
    EXPECT_TRUE(p.Texts().contains(QStringLiteral("Autorizo a Publicação do CID neste Atestado.")));
    EXPECT_TRUE(pagina(p, "QRRichRespTecnico").startsWith(QStringLiteral("Responsável Técnico")));
}

TEST_F(AcuidadeAtestado, ATypedInDoctorSignsWithoutPictureAndADoctorWhoForbidsItShowsNone)
{
    {
        Ficha f("rpt_leave_certificate", "TQRFrm_AtestAfastamento", 0, QStringLiteral("1;%1;").arg(kAfastExterno));
        const QList<ReportPage> paginas = f.imprime();
        ASSERT_EQ(paginas.size(), 1);
        const ReportPage& p = paginas[0];
        EXPECT_EQ(pagina(p, "QRLbCapEmpresa"), QStringLiteral("Empresa*"));
        EXPECT_EQ(pagina(p, "QRLbEspecialidade"), QStringLiteral("Dr(a). Carlos Externo"));
        EXPECT_EQ(pagina(p, "QRLbNomeMedico"), QStringLiteral("CRM: 998877/RJ"));
        EXPECT_EQ(p.FindItem(QStringLiteral("ImgAssinaturaMedico")), nullptr);
        EXPECT_EQ(pagina(p, "QRLbCID"), QStringLiteral("CID do Afastamento: _______"));
        EXPECT_EQ(pagina(p, "QRLbDscCID"), QString());
        EXPECT_TRUE(frase(f).contains(QStringLiteral("por 1 dia, a partir da data de 10/04/2015")));
        EXPECT_EQ(pagina(p, "QRLbCausa"), QStringLiteral("_________________________________"));
    }
    // The registered doctor who does not allow his scanned signature.
    exec(QStringLiteral("UPDATE Prof_Cfg SET Assinatura = 1 WHERE ID_Profissional = %1").arg(kMedico));
    Ficha f("rpt_leave_certificate", "TQRFrm_AtestAfastamento", 0, QStringLiteral("1;%1;").arg(kAfastCID));
    const QList<ReportPage> paginas = f.imprime();
    exec(QStringLiteral("UPDATE Prof_Cfg SET Assinatura = 0 WHERE ID_Profissional = %1").arg(kMedico));
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(pagina(paginas[0], "QRLbNomeMedico"), QStringLiteral("Dr(a). Helena Martins"));
    EXPECT_EQ(paginas[0].FindItem(QStringLiteral("ImgAssinaturaMedico")), nullptr);
}

TEST_F(AcuidadeAtestado, AnAbsenceWithoutCertificatePrintsBoldBlanksAndTodaysDate)
{
    Ficha f("rpt_leave_certificate", "TQRFrm_AtestAfastamento", 0, QStringLiteral("1;%1;").arg(kAfastVazio));
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    EXPECT_TRUE(frase(f).contains(QStringLiteral("por _____  dias, a partir da data de 01/05/2015")));
    EXPECT_EQ(negritos(f), (QStringList{QStringLiteral("_____ "), QStringLiteral("01/05/2015"),
                                        QStringLiteral("___/___/______ ")}));
    EXPECT_EQ(pagina(p, "QRLbLocalData"), QStringLiteral("São Paulo, ") + packs::CDow(QDate::currentDate(), 0));
    EXPECT_EQ(pagina(p, "QRLbEspecialidade"), QStringLiteral("Assinatura/Carimbo"));
    EXPECT_EQ(pagina(p, "QRLbNomeMedico"), QStringLiteral("Médico"));
}

// The work accident's absence prints the employee's communication of the
// accident (its issue date and receipt number); an absence of another motive
// does not, though the employee has one.
TEST_F(AcuidadeAtestado, AWorkAccidentsAbsencePrintsItsCAT)
{
    exec("INSERT INTO CodAcidTrab (ID_CodAcidTrab, tpAcid, Descricao) VALUES (5391, '1.0.01', 'Típico')"
         " ON CONFLICT DO NOTHING");
    exec("INSERT INTO SitGeradora (ID_SitGeradora, codSitGeradora, Descricao) VALUES (5391, '200099953',"
         " 'Queda de nível') ON CONFLICT DO NOTHING");
    exec(QStringLiteral("INSERT INTO CAT (ID_CAT, ID_Cliente, ID_Funcionario, nrCat, Dta_Emissao, dtAcid, hrAcid,"
                        " ID_CodAcidTrab, hrsTrabAntesAcid, ID_SitGeradora) VALUES"
                        " (5391, %1, %2, '2015.000.111-1/01', '2015-03-02', '2015-02-28', '08:30', 5391, 2, 5391),"
                        " (5392, %1, %2, '2015.000.999-9/01', '2015-03-20', '2015-03-19', '08:30', 5391, 2, 5391)")
             .arg(kCliente)
             .arg(kMulher));
    const auto volta = qScopeGuard([] { exec("DELETE FROM CAT WHERE ID_CAT IN (5391, 5392)"); });
    const struct {
        int afastamento;
        QString cat;
    } casos[] = {
        // the accident of 28/02 before the absence of 01/03; the later one is another accident's
        {kAfastCID, QStringLiteral("Teve registro de CAT: 02/03/2015 Nº. 2015.000.111-1/01")},
        {kAfastExterno, QString()}, // no motive: not a work accident
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.afastamento);
        Ficha f("rpt_leave_certificate", "TQRFrm_AtestAfastamento", 0, QStringLiteral("1;%1;").arg(c.afastamento));
        const QList<ReportPage> paginas = f.imprime();
        ASSERT_EQ(paginas.size(), 1) << messages.texts().join(u'|').toStdString();
        EXPECT_EQ(pagina(paginas[0], "QRLbCAT"), c.cat);
        const QString pdf = textoPdf(*f.relatorio);
        EXPECT_EQ(pdf.contains(QStringLiteral("Teve registro de CAT")), !c.cat.isEmpty()) << pdf.toStdString();
        if (!c.cat.isEmpty())
            EXPECT_TRUE(pdf.contains(QStringLiteral("2015.000.111-1/01"))) << pdf.toStdString();
    }
}

TEST_F(AcuidadeAtestado, AMalformedParameterStringReachesNoQuery)
{
    Ficha f("rpt_leave_certificate", "TQRFrm_AtestAfastamento", 0, QStringLiteral("1;5391 OR 1=1;"));
    f.imprime();
    EXPECT_FALSE(f.dataset("CdsAtesAfastamento")->Active());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.texts()[0].startsWith(QStringLiteral("Ocorreu um erro ao gerar o relatório.:\n")));
}

} // namespace

// An observation longer than its ruled lines, and than a page, prints
// whole: it goes on below the lines and over the next page, the place, date
// and signatures after it. The technical responsible with the longest name
// prints whole in the footer of every page, clear of what is around it, on
// the certificate and on the acuity form, whose observation and opinion
// longer than their boxes print whole too.
TEST_F(AcuidadeAtestado, ALongObservationAndTheLongestTechnicalResponsiblePrintWhole)
{
    const QStringList frases = frasesNumeradas(QStringLiteral("Orientação"), QStringLiteral("ao trabalhador em repouso."), 300);
    exec(QStringLiteral("UPDATE Afast_Ad SET observacao = '%1' WHERE ID_Afastamento = %2")
             .arg(frases.join(u' '))
             .arg(kAfastCID));
    const auto volta = qScopeGuard([] {
        exec(QStringLiteral("UPDATE Afast_Ad SET observacao = 'Repouso absoluto.' WHERE ID_Afastamento = %1").arg(kAfastCID));
    });
    const RespTecnicoLongo longo;
    {
        Ficha f("rpt_leave_certificate", "TQRFrm_AtestAfastamento", 0, QStringLiteral("1;%1;").arg(kAfastCID));
        const QList<ReportPage> paginas = f.imprime();
        ASSERT_GE(paginas.size(), 2);
        const QString tudo = textoPdf(*f.relatorio);
        // Every line on the pages, and every sentence in the PDF's text
        // (one that crosses a page has the footer between its halves).
        confereTextoInteiro(paginas, QStringLiteral("QRMemoObs"), QStringLiteral("Observações: ") + frases.join(u' '));
        EXPECT_EQ(frasesNaoUnicas(tudo, QStringLiteral("Orientação"), 300), QList<int>());
        EXPECT_GT(tudo.indexOf(QStringLiteral("Assinatura do Funcionário(a)")), tudo.indexOf(frases.last()));
        EXPECT_GT(tudo.indexOf(frases.first()), tudo.indexOf(QStringLiteral("Afastamento Definitivo:")));
        confereRespTecnico(paginas);
    }
    // The acuity form, its observation and opinion longer than their boxes.
    const QString obs = frases.mid(0, 40).join(u' ');
    const QString parecer = frases.mid(40, 40).join(u' ');
    exec(QStringLiteral("UPDATE Atend_ACVisualAD SET ObsOD = '%1', Parecer = '%2' WHERE ID_Atendimento = %3")
             .arg(obs, parecer)
             .arg(kAtendMulher));
    const auto voltaAcuidade = qScopeGuard([] {
        exec(QStringLiteral("UPDATE Atend_ACVisualAD SET ObsOD = 'Leve astigmatismo', Parecer = 'Apta, com correção.'"
                            " WHERE ID_Atendimento = %1")
                 .arg(kAtendMulher));
    });
    Ficha a("rpt_visual_acuity", "TQRFrm_FAcuidade", 0, QStringLiteral("1;%1;0;").arg(kAtendMulher));
    const QList<ReportPage> paginas = a.imprime();
    confereRespTecnico(paginas);
    confereTextoInteiro(paginas, QStringLiteral("QRMemoObsOD"), obs);
    confereTextoInteiro(paginas, QStringLiteral("QRMemoParecer"), parecer);
}
