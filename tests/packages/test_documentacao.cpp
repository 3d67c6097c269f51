// The customised programme documents (rpt_programme_custom): their texts
// that depend on the data alone as tables; then the PPRA, the LTCAT and the
// PCMSO of a map on the real server, as the launcher prepares them (two
// passes each), written to PDF and read back: each line of the contents
// gives the page where its heading prints, and the area's font is the one
// the PDF uses.

#include "PackageConnectionSupport.h"
#include "../core/UtilTestSupport.h"

#include "platform/remote/RemoteTestSupport.h" // PrintTo(QString)

#include "packages/programas/UAnexosProgramaRegras.h"
#include "packages/programas/UDocumentacaoRegras.h"
#include "packages/support/VOSystem.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/packages/Package.h"
#include "platform/packages/PackageForm.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/ReportPreview.h"
#include "platform/report/RichTextCodec.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/ImageTestSupport.h"
#include "support/PdfTexts.h"
#include "support/SumarioPdf.h"
#include "support/TestServer.h"

#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace vemo;
using namespace vemo::packs;

// --- Texts of the data alone -----------------------------------------------------------------

TEST(DocumentacaoRegras, HeadingsAreNumberedByLevelAndCutTo150)
{
    IndiceDocumento i;
    const struct {
        const char* texto;
        int nivel;
        const char* esperado;
    } casos[] = {
        {"IDENTIFICAÇÃO DA EMPRESA", 1, "1. IDENTIFICAÇÃO DA EMPRESA"},
        {"AMBIENTES", 1, "2. AMBIENTES"},
        {"Fundição", 2, "2.1 Fundição"},
        {"Forneiro", 3, "2.1.1 Forneiro"},
        {"Ajudante", 3, "2.1.2 Ajudante"},
        {"Usinagem", 2, "2.2 Usinagem"},       // a new environment restarts the positions
        {"Torneiro", 3, "2.2.1 Torneiro"},
        {"PARECER TÉCNICO GERAL", 1, "3. PARECER TÉCNICO GERAL"},
        {"Outro", 2, "3.1 Outro"},            // a new section restarts the environments
    };
    for (const auto& c : casos)
        EXPECT_EQ(i.pAddIndice(QString::fromUtf8(c.texto), c.nivel), QString::fromUtf8(c.esperado)) << c.texto;
    ASSERT_EQ(i.Linhas().size(), 9);
    EXPECT_EQ(i.Linhas()[3].Id, 4);
    EXPECT_EQ(i.Linhas()[3].Nivel, 3);
    const QString longo(200, u'X');
    EXPECT_EQ(i.pAddIndice(longo, 1).size(), kTamanhoIndice);
    i.Zera();
    EXPECT_EQ(i.pAddIndice(QStringLiteral("A"), 1), QStringLiteral("1. A"));
}

TEST(DocumentacaoRegras, CoverMonthsAndMarks)
{
    EXPECT_EQ(fTituloVigencia(3, QDate(2021, 5, 10)), QStringLiteral("Revisão nº 03 - Em 10/05/2021 - VIGÊNCIA"));
    EXPECT_EQ(fTituloVigencia(0, QDate(2021, 5, 10)), QStringLiteral("VIGÊNCIA"));
    EXPECT_EQ(fPeriodoVigencia(QDate(2024, 3, 1), QDate(2025, 2, 28)), QStringLiteral("01/03/2024 à 28/02/2025"));
    EXPECT_EQ(fPeriodoVigencia(QDate(2024, 3, 1), QDate()), QStringLiteral("____/____/______  /  ____/____/______"));
    EXPECT_EQ(fMesesCronograma(QDate(2021, 11, 15)),
              (QStringList{"NOV/21", "DEZ/21", "JAN/22", "FEV/22", "MAR/22", "ABR/22", "MAI/22", "JUN/22", "JUL/22",
                           "AGO/22", "SET/22", "OUT/22"}));
    EXPECT_EQ(fMesesCronograma(QDate()), QStringList(12, QString()));
    const QList<int> todos{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    const struct {
        QVariant prioridade;
        QList<int> meses;
    } marcas[] = {{15, todos}, {13, todos}, {12, {12}}, {11, {11}}, {1, {1}}, {0, {}}, {-2, {}}, {QVariant(), {}}};
    for (const auto& m : marcas)
        EXPECT_EQ(fMesesMarcados(m.prioridade), m.meses) << m.prioridade.toString().toStdString();
}

TEST(DocumentacaoRegras, ExamRulesOfThePCMSO)
{
    const auto faixas = [](int tipo) {
        FaixasConvocacao f;
        f.Tipo_Convocacao = tipo;
        return f;
    };
    FaixasConvocacao iguais = faixas(3);
    iguais.RepAposAdmissao = 48;
    iguais.RepLimInfIdade3 = iguais.RepLimInterIdade3 = iguais.RepLimSupIdade3 = 48;
    FaixasConvocacao tres = faixas(3);
    tres.RepAposAdmissao = 6;
    tres.LimInfIdade3 = 18;
    tres.LimSupIdade3 = 45;
    tres.RepLimInfIdade3 = 12;
    tres.RepLimInterIdade3 = 24;
    tres.RepLimSupIdade3 = 12;
    FaixasConvocacao semAdmissao = tres;
    semAdmissao.RepAposAdmissao = 0;
    FaixasConvocacao ate = faixas(1);
    ate.LimIdade1 = 45;
    ate.RepIdade1 = 12;
    FaixasConvocacao aPartir = ate;
    aPartir.Tipo_LimIdade1 = 1;
    FaixasConvocacao dezoito = ate;
    dezoito.RepIdade1 = 18; // no word for 18 months
    FaixasConvocacao duas = faixas(2);
    duas.LimIdade2 = 40;
    duas.RepLimInfIdade2 = 24;
    duas.RepLimSupIdade2 = 6;
    const struct {
        const char* nome;
        FaixasConvocacao f;
        const char* texto;
    } casos[] = {
        {"once", faixas(0), "Realizado uma Única Vez"},
        {"up to", ate, "Até 45 anos anual"},
        {"from", aPartir, "A partir de 45 anos anual"},
        {"18 months", dezoito, "Até 45 anos "},
        {"two bands", duas, "Até 40 anos bienal e acima semestral"},
        {"three equal", iguais, "48 meses após a admissão e após: quadrienal"},
        {"three bands", tres,
         "6 meses após a admissão e após: Menores de 18 anual, de 18 à 45 bienal e acima de 45 anual"},
        {"three without admission", semAdmissao, ""},
        {"other", faixas(7), ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(fRegraExamePCMSO(c.f), QString::fromUtf8(c.texto)) << c.nome;

    ExameMonitorado audiometria{QStringLiteral("Audiometria"), iguais, 0, 0, 1, 1, 0, 1};
    ExameMonitorado clinico{QStringLiteral("Exame Clínico"), faixas(0), 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(fPeriodicidadeExames({audiometria, clinico}).split(u'\n'),
              (QStringList{"<b>Admissional</b>", "Audiometria: 48 meses após a admissão e após: quadrienal (Obrigatório)",
                           "Exame Clínico: Realizado uma Única Vez (Sugerido)", "<b>Periódico</b>",
                           "Exame Clínico: Realizado uma Única Vez (Sugerido)", "<b>Retorno ao Trabalho</b>",
                           "Exame Clínico:  (Sugerido)", "<b>Mudança de Função</b>", "Audiometria:  (Obrigatório)",
                           "Exame Clínico:  (Sugerido)", "<b>Demissional</b>", "Exame Clínico:  (Sugerido)"}));
}

TEST(DocumentacaoRegras, RiskKindsAndProfessionals)
{
    const QList<QPair<const char*, const char*>> tipos{{"01.01.000", "(F)"}, {"02.01.000", "(Q)"}, {"04.02.000", "(EME)"},
                                                       {"04.05.000", "(EPC)"}, {"09.01.000", "(AR)"},
                                                       {"09.02.000", "(O)"}, {"", "(O)"}};
    for (const auto& [codigo, texto] : tipos)
        EXPECT_EQ(fDsc_TipoRisco(QString::fromLatin1(codigo)), QString::fromLatin1(texto)) << codigo;

    ProfissionalDocumento eng;
    eng.EngSeguranca = 0;
    eng.ideOCSeg = fConselhoSeguranca(1);
    eng.NroCreaSeg = QStringLiteral("5061234");
    eng.UfCreaSeg = QStringLiteral("SP");
    ProfissionalDocumento coord;
    coord.EngSeguranca = 1;
    coord.MedCoordenador = 0;
    coord.ideOC = fConselhoMedico(1);
    coord.NroCRM = QStringLiteral("123");
    coord.UfCRM = QStringLiteral("SP");
    coord.MedNroRegistro = QStringLiteral("77");
    coord.UfNroRegistro = QStringLiteral("SP");
    ProfissionalDocumento medico = coord;
    medico.MedCoordenador = 1;
    medico.Medico = 0;
    medico.MedNroRegistro.clear();
    medico.Dsc_Especialidade = QStringLiteral("Otorrinolaringologia");
    ProfissionalDocumento tec;
    tec.TecSeguranca = 0;
    tec.NroSSST = QStringLiteral("9988");
    tec.UfSSST = QStringLiteral("MG");
    const struct {
        const char* nome;
        ProfissionalDocumento p;
        bool assinatura;
        const char* formacao;
        const char* registro;
    } casos[] = {
        {"engineer", eng, false, "Engenheiro(a) Segurança Do Trabalho", "CREA: 5061234/SP"},
        {"engineer signing", eng, true, "Engenheiro(a) de Segurança do Trabalho", "CREA: 5061234/SP"},
        {"coordinator", coord, false, "Médico(a) Coordenador(a)", "CRM: 123/SP - RQE: 77/SP"},
        {"doctor", medico, false, "Otorrinolaringologia", "CRM: 123/SP"},
        {"technician", tec, false, "Técnico(a) de Segurança do Trabalho", "MTE: 9988/MG"},
        {"none", ProfissionalDocumento(), false, "", ""},
    };
    for (const auto& c : casos) {
        const FormacaoRegistro f = fFormacaoRegistro(c.p, c.assinatura);
        EXPECT_EQ(f.Formacao, QString::fromUtf8(c.formacao)) << c.nome;
        EXPECT_EQ(f.Registro, QString::fromUtf8(c.registro)) << c.nome;
    }
}

TEST(DocumentacaoRegras, ParametersGoAndComeBack)
{
    OpcoesDocumentacao o;
    o.Programa = ProgramaDocumento::PCMSO;
    o.ID_Empresa = 1;
    o.ID_MapRisco = 97901;
    o.ID_Cliente = 979100;
    o.ID_AreaAtuacao = 91;
    o.bRevisao = true;
    o.tpLevFatRiscos = 1;
    o.Marcadas = {true, false, true, true, false, false};
    const QString s = fParametrosDocumentacao(o);
    EXPECT_EQ(s, QStringLiteral("1;97901;979100;91;1;1;010011;"));
    OpcoesDocumentacao lido;
    ASSERT_TRUE(fLeParametrosDocumentacao(s, 2, lido));
    EXPECT_EQ(fParametrosDocumentacao(lido), s);
    EXPECT_TRUE(lido.Marcada(QStringLiteral("NR-32 Item 32.2.3.1 (c)")));
    EXPECT_FALSE(lido.Marcada(QStringLiteral("Ações de Saúde")));
    EXPECT_FALSE(lido.Marcada(QStringLiteral("Cronograma Anual de Ações e Metas"))); // not a PCMSO box
    // A malformed string reaches no query.
    for (const char* ruim : {"", "1;2;3;", "1;x;3;4;0;0;010011;", "1;2;3;4;0;0;0100;", "1;2;3;4;0;0;01002a;"})
        EXPECT_FALSE(fLeParametrosDocumentacao(QString::fromLatin1(ruim), 2, lido)) << ruim;
    EXPECT_FALSE(fLeParametrosDocumentacao(s, 3, lido));
}

// --- The documents on the real server ------------------------------------------------------

namespace {

constexpr int kMapa = 97901;
constexpr int kCliente = 979100;
constexpr int kArea = 91;

void exec(const QString& sql)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

void exec(const char* sql)
{
    exec(QString::fromUtf8(sql));
}

TEST(DocumentacaoRegras, NameRowsAndPointDoses)
{
    const struct {
        int tamanho;
        bool prestador;
        double rotulo, esquerda, valor;
        int linhas;
    } nomes[] = {
        {71, false, 0, 0, 0, 1},    {72, false, 0, 0, 530, 2}, {70, false, 0, 0, 0, 1},
        {68, true, 0, 0, 0, 1},     {69, true, 112, 116, 0, 1}, {71, true, 112, 116, 0, 1},
        {72, true, 0, 0, 530, 2},
    };
    for (const auto& n : nomes) {
        const LinhaNome l = fLinhaNome(QString(n.tamanho, u'N') + QStringLiteral("   "), n.prestador);
        EXPECT_EQ(l.LarguraRotulo, n.rotulo) << n.tamanho << n.prestador;
        EXPECT_EQ(l.EsquerdaValor, n.esquerda) << n.tamanho << n.prestador;
        EXPECT_EQ(l.LarguraValor, n.valor) << n.tamanho << n.prestador;
        EXPECT_EQ(l.Linhas, n.linhas) << n.tamanho << n.prestador;
    }
    const struct {
        QVariant dose;
        const char* texto;
    } doses[] = {{QVariant(), "-"}, {0.0, "-"}, {-3.0, "-"}, {45.5, "45,50%"}, {100.0, "100,00%"}, {0.004, "0,00%"}};
    for (const auto& d : doses)
        EXPECT_EQ(fDosePonto(d.dose), QString::fromUtf8(d.texto)) << d.dose.toString().toStdString();
}

class Documento {
public:
    Documento(int iPrograma, const QString& sParametros)
      : m_pacote(QStringLiteral(VEMO_PACOTES_DIR) + PackageFileName(QStringLiteral("rpt_programme_custom.bpl"))),
        m_form(CreateClass(QStringLiteral("TFrmImpr_Documentacao")))
    {
        if (m_form) {
            SetTag(m_form.get(), iPrograma);
            SetHint(m_form.get(), sParametros);
        }
    }
    ~Documento() { m_form.reset(); }

    FormBase* form() const { return m_form.get(); }
    CompositeReport* relatorio() const { return m_form->findChild<CompositeReport*>(QStringLiteral("QRCompositeReport1")); }
    // The launcher's mode 2, then the PDF of the pages.
    QStringList pdf(const QString& arquivo) const
    {
        CompositeReport* r = relatorio();
        SetTag(r, r->Prepare());
        r->Prepare();
        WritePdf(r->Pages(), arquivo, r->ReportTitle());
        // With VEMO_CAPTURAS the PDFs are kept there.
        const QString capturas = qEnvironmentVariable("VEMO_CAPTURAS");
        if (!capturas.isEmpty())
            QFile::copy(arquivo, QDir(capturas).filePath(QFileInfo(arquivo).fileName()));
        return PaginasPdf(arquivo);
    }

private:
    LoadedPackage m_pacote;
    std::unique_ptr<FormBase> m_form;
};

QString fontesPdf(const QString& arquivo)
{
    QProcess p;
    p.start(QStringLiteral("pdffonts"), {arquivo});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class Documentacao : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        vemo::testing::TestServer::shared().logIn();
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Cliente, Status, Endereco, Bairro)"
             " VALUES (979100, 'Fundição Sumário Ltda', 'Fundição Sumário', 1, '12345678000195', 1, 0, 'Rua das Fornalhas',"
             " 'Distrito Industrial')");
        exec("INSERT INTO Cli_AD (ID_Cliente, Ass_ProfTec, Ass_MedCoord, Ass_MedExam, Logotipop) VALUES (979100, 0, 0, 0, 1)");
        const QString assinatura = QString::fromLatin1(vemo::test::JpegBytes(150, 40).toHex());
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Profissional, Status) VALUES (979400, 'Sérgio Engenheiro', 1, 0),"
             " (979401, 'Clara Coordenadora', 1, 0)");
        exec(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico, Med_Coordenador, Eng_Seguranca, Nro_CREASeg,"
                            " UF_CREASeg, Nro_CRM, UF_CRM, Assinatura, Img_Assinatura) VALUES"
                            " (979400, 1, 1, 0, '5061234', 'SP', NULL, NULL, 0, decode('%1', 'hex')),"
                            " (979401, 0, 0, 1, NULL, NULL, '123456', 'SP', 0, decode('%1', 'hex'))")
                 .arg(assinatura));
        exec("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb, Status) VALUES"
             " (979110, 979100, 2, 1, 'Fundição', 'A01', 0), (979120, 979100, 2, 1, 'Usinagem', 'A02', 0)");
        exec("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
             " (979111, 979100, 'Forneiro', 'C01', 0), (979112, 979100, 'Ajudante de Fundição', 'C02', 0),"
             " (979121, 979100, 'Torneiro Mecânico', 'C03', 0)");
        exec("INSERT INTO Riscos (ID_Risco, Descricao, Tipo_Risco, codFatRis) VALUES (9791, 'Físico S', 1, '01.01.000'),"
             " (9792, 'Químico S', 2, '02.01.000')");
        exec("INSERT INTO Agentes (ID_Agente, ID_Risco, Descricao, codFatRis) VALUES (9791, 9791, 'Ruído S', '0201001'),"
             " (9792, 9792, 'Névoas de óleo S', '0101900')");
        exec("INSERT INTO Med_Controle (ID_MedControle, Descricao, Aplicacao) VALUES (9791, 'Treinamento anual S', 0),"
             " (9792, 'Audiometria S', 2)");
        exec("INSERT INTO Produtos (ID_Produto, Descricao) VALUES (979501, 'Audiometria Tonal S'), (979502, 'Exame Clínico S')");
        exec(QStringLiteral(
                 "INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_PrestPPRA, ID_PrestPCMSO, ID_PrestLTCAT,"
                 " ID_RespAmbPPP, ID_MedCoord, ID_ProfLTCAT, Tipo_QtdeFunc, tpLevFatRiscos, Dta_LevPPRA, Dta_IniPPRA,"
                 " Dta_FinPPRA, Dta_LevLTCAT, Dta_IniPCMSO, Dta_FinPCMSO) VALUES (%1, 979100, 0, 1, 1, 1, 979400, 979401,"
                 " 979400, 0, 0, '2021-11-10', '2021-11-15', '2022-11-14', '2021-11-12', '2021-12-01', '2022-11-30')")
                 .arg(kMapa));
        exec("INSERT INTO Cli_MRAd (ID_MapRisco, Conc_PPRA, Conc_LTCAT, Conc_PCMSO) VALUES (97901,"
             " 'Os riscos estão controlados com as medidas adotadas.', 'Não há exposição que enseje aposentadoria especial.',"
             " 'Os exames indicados cobrem os riscos.')");
        exec("INSERT INTO Cli_RespPPRA (ID_MapRisco, ID_Profissional, Elaboracao) VALUES (97901, 979400, 0)");
        exec("INSERT INTO Cli_RespPCMSO (ID_MapRisco, ID_Profissional, Elaboracao, Coordenacao) VALUES (97901, 979401, 0, 0)");
        exec("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Posicao, Status) VALUES (97901, 979110, 1, 0),"
             " (97901, 979120, 2, 0)");
        exec("INSERT INTO Cli_MRLotacoesAd (ID_MapRisco, ID_Lotacao, Area, PeDireito, Compl_Ambiente, Rec_PCMSO) VALUES"
             " (97901, 979110, 320.5, 6, 'Galpão com dois fornos de indução.', 'Uso contínuo de protetor auricular.'),"
             " (97901, 979120, 150, 4, NULL, NULL)");
        exec("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Posicao, Status, Tipo_Jornada, Jornada_Diaria,"
             " Qtde_FuncLev) VALUES (97901, 979110, 979111, 1, 0, 0, 800, 4), (97901, 979110, 979112, 2, 0, 0, 800, 2),"
             " (97901, 979120, 979121, 1, 0, 0, 800, 3)");
        exec("INSERT INTO Cli_MRCargosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, Ativ_Lev) VALUES"
             " (97901, 979110, 979111, 'Opera os fornos de indução.'), (97901, 979110, 979112, 'Auxilia no vazamento.'),"
             " (97901, 979120, 979121, 'Opera tornos convencionais.')");
        exec("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_Risco, tpAval,"
             " Nivel_Obtido1, Exposicao_Diaria, Limite_Tolerancia, Exp_Frequencia, Exp_Intensidade, Grau_Risco, PPRA,"
             " LTCAT, PCMSO) VALUES"
             " (97901, 979110, 979111, 9791, 0, 9791, 1, 92.5, 800, 85, 3, 3, 3, 0, 0, 0),"
             " (97901, 979110, 979112, 9791, 0, 9791, 1, 88, 800, 85, 3, 2, 2, 0, 0, 0),"
             " (97901, 979120, 979121, 9792, 0, 9792, 2, NULL, 800, NULL, 2, 1, 1, 0, 0, 0),"
             // the environment's own risk, which a survey by homogeneous group prints
             " (97901, 979120, 0, 9791, 0, 9791, 1, 81, 800, 85, 1, 1, 1, 0, 0, 1)");
        exec("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, Conc_PPRA) VALUES"
             " (97901, 979110, 979111, 9791, 0, 'Nível acima do limite: protetor obrigatório.'),"
             " (97901, 979110, 979112, 9791, 0, NULL), (97901, 979120, 979121, 9792, 0, NULL),"
             " (97901, 979120, 0, 9791, 0, 'Ruído do grupo abaixo do limite.')");
        // Evaluation points: two of the Forneiro's noise (below and within
        // the limit), one of the Usinagem's own noise (above it).
        exec("INSERT INTO Cli_MRPontosAvaliacao (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, Descricao,"
             " Nivel_Obtido, Atenuacao, Corrigido, Exposicao_Diaria, Limite_Tolerancia, Dose, Consideracao) VALUES"
             " (97901, 979110, 979111, 9791, 0, 'Forno 1', 92.5, 15, 77.5, 800, 8, 45.5, 0),"
             " (97901, 979110, 979111, 9791, 0, 'Vazamento', 95, 10, 85, 800, 8, 100, 1),"
             " (97901, 979120, 0, 9791, 0, 'Centro do galpão', 91, 0, 91, 800, 8, 0, 2)");
        exec("INSERT INTO Cli_MRMedControle (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento,"
             " ID_MedControle, MR_Nivel, ST, SO, Prioridade_ST, Situacao_ST, Metodologia_ST, Prioridade_SO, Situacao_SO,"
             " Metodologia_SO) VALUES (97901, 0, 0, 0, 0, 9791, 1, 0, 0, 15, 0, 'Aula expositiva.', 3, 1, 'Palestra.'),"
             " (97901, 979110, 979111, 9791, 0, 9792, 4, 1, 0, NULL, NULL, NULL, 12, 0, 'Audiometria semestral.')");
        exec("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Tipo_Convocacao, RepAposAdmissao,"
             " RepLimInfIdade3, RepLimInterIdade3, RepLimSupIdade3, Admissional, Periodico, RetTrabalho, MudFuncao,"
             " Demissional, Exigencia, PCMSO) VALUES"
             " (97901, 979110, 979111, 979501, 3, 6, 6, 6, 6, 0, 0, 1, 1, 0, 0, 0),"
             " (97901, 979110, 979111, 979502, 0, NULL, NULL, NULL, NULL, 0, 0, 0, 0, 0, 0, 0)");
        // The area's topics, in the font the area's documents print in.
        exec("INSERT INTO Areas_Atuacao (ID_AreaAtuacao, Descricao) VALUES (91, 'Metalurgia S')");
        exec("INSERT INTO Cfg_DocFonte (ID_Registro, tpDocumento, Fonte) VALUES (91, 1, 'Courier New')");
        QStringList topicos;
        int id = 979001;
        for (int tipo : {1, 3, 5}) {
            topicos << QStringLiteral("(%1, 91, %2, 'OBJETIVO', 'Este documento tem por objetivo a preservação da saúde.',"
                                      " 0, 1, 1, 0)")
                           .arg(id++)
                           .arg(tipo);
            topicos << QStringLiteral("(%1, 91, %2, 'DEFINIÇÕES', '%3', 0, 2, 0, 0)")
                           .arg(id++)
                           .arg(tipo)
                           .arg(QStringLiteral("Risco ambiental é o agente presente no ambiente de trabalho. ").repeated(60));
            topicos << QStringLiteral("(%1, 91, %2, 'CONSIDERAÇÕES FINAIS', 'O programa deve ser revisto anualmente.',"
                                      " 1, 1, 1, 0)")
                           .arg(id++)
                           .arg(tipo);
            topicos << QStringLiteral("(%1, 91, %2, 'TÓPICO DESATIVADO', 'Não imprime.', 0, 3, 1, 1)").arg(id++).arg(tipo);
        }
        exec(QStringLiteral("INSERT INTO Cfg_TopicoDoc (ID_TopicoDoc, ID_AreaAtuacao, tpDocumento, Titulo, Texto, Posicao,"
                            " Ordem, NovaPagina, Status) VALUES ")
             + topicos.join(u','));
    }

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

    static QString parametros(ProgramaDocumento p, const QList<bool>& marcadas, int tpLevFatRiscos = 0)
    {
        OpcoesDocumentacao o;
        o.tpLevFatRiscos = tpLevFatRiscos;
        o.Programa = p;
        o.ID_Empresa = 1;
        o.ID_MapRisco = kMapa;
        o.ID_Cliente = kCliente;
        o.ID_AreaAtuacao = kArea;
        o.Marcadas = marcadas;
        return fParametrosDocumentacao(o);
    }

    QTemporaryDir m_pasta;
    QString m_appPath;
    vemo::testing::MessageLog messages;
};

QStringList linhasIndice(FormBase* form)
{
    // The contents the form computed, read back through the PDF's text.
    QStringList l;
    for (const ReportPage& p : form->findChild<CompositeReport*>(QStringLiteral("QRCompositeReport1"))->Pages())
        if (p.Texts().contains(QStringLiteral("SUMÁRIO")))
            for (const PageItem& i : p.items)
                if (i.name.startsWith(QLatin1String("MemoRotulo")))
                    l << i.text;
    return l;
}

} // namespace

TEST_F(Documentacao, ThePPRAsContentsGiveThePagesOfItsHeadings)
{
    // Every option: plan, both forms, acknowledgement; page breaks after the
    // identification and per environment.
    Documento d(0, parametros(ProgramaDocumento::PPRA, {true, false, true, true, true, true, false, true, false, false, true}));
    ASSERT_NE(d.form(), nullptr);
    QElapsedTimer t;
    t.start();
    const QString arquivo = m_pasta.filePath(QStringLiteral("ppra.pdf"));
    const QStringList paginas = d.pdf(arquivo);
    EXPECT_LT(t.elapsed(), 10000);
    const QStringList linhas = linhasIndice(d.form());
    EXPECT_EQ(linhas,
              (QStringList{"1. IDENTIFICAÇÃO DA EMPRESA", "2. RESPONSÁVEL PELA ELABORAÇÃO DO PPRA", "3. OBJETIVO",
                           "4. DEFINIÇÕES", "5. AMBIENTES, CARGOS E RECONHECIMENTO DE FATORES DE RISCOS", "5.1 Fundição",
                           "5.1.1 Forneiro", "5.1.2 Ajudante de Fundição", "5.2 Usinagem", "5.2.1 Torneiro Mecânico",
                           "6. PARECER TÉCNICO GERAL", "7. CONSIDERAÇÕES FINAIS", "8. ASSINATURA DO(S) RESPONSÁVEL(IS)"}));
    ConfereSumarioPdf(arquivo, linhas);
    EXPECT_TRUE(paginas.join(u' ').contains(QStringLiteral("TERMO DE RECEBIMENTO DO PPRA")));
    EXPECT_TRUE(paginas.join(u' ').contains(QStringLiteral("NOV/21 DEZ/21 JAN/22")));
    EXPECT_FALSE(paginas.join(u' ').contains(QStringLiteral("TÓPICO DESATIVADO")));
    // The area's font: Courier New prints as its metric twin.
    EXPECT_TRUE(fontesPdf(arquivo).contains(QStringLiteral("LiberationMono"))) << fontesPdf(arquivo).toStdString();
    EXPECT_TRUE(messages.count() == 0);
}

TEST_F(Documentacao, TheLTCATAndThePCMSOContents)
{
    {
        Documento d(1, parametros(ProgramaDocumento::LTCAT, {false, true, true, false, false, false}));
        const QString arquivo = m_pasta.filePath(QStringLiteral("ltcat.pdf"));
        const QStringList paginas = d.pdf(arquivo);
        const QStringList linhas = linhasIndice(d.form());
        EXPECT_EQ(linhas.value(4), QStringLiteral("5. AMBIENTES, CARGOS, RECONHECIMENTO DE FATORES DE RISCOS E CONCLUSÕES"));
        EXPECT_TRUE(linhas.contains(QStringLiteral("6. CONCLUSÃO GERAL DO LTCAT")));
        ConfereSumarioPdf(arquivo, linhas);
        EXPECT_TRUE(paginas.join(u' ').contains(QStringLiteral("Aposentadoria Especial: Não Identificado")));
    }
    {
        Documento d(2, parametros(ProgramaDocumento::PCMSO, {false, true, true, true, true, false}));
        const QString arquivo = m_pasta.filePath(QStringLiteral("pcmso.pdf"));
        const QStringList paginas = d.pdf(arquivo);
        const QStringList linhas = linhasIndice(d.form());
        EXPECT_EQ(linhas,
                  (QStringList{"1. IDENTIFICAÇÃO DA EMPRESA", "2. RESPONSÁVEIS PELA ELABORAÇÃO E COORDENAÇÃO DO PCMSO",
                               "3. OBJETIVO", "4. DEFINIÇÕES",
                               "5. PARÂMETROS PARA MONITORAÇÃO DAS EXPOSIÇÕES À RISCOS AMBIENTAIS",
                               "6. CONCLUSÃO DO PCMSO", "7. CONSIDERAÇÕES FINAIS", "8. ASSINATURA DO(S) RESPONSÁVEL(IS)"}));
        ConfereSumarioPdf(arquivo, linhas);
        const QString tudo = paginas.join(u' ');
        EXPECT_TRUE(tudo.contains(QStringLiteral("Audiometria Tonal S: 6 meses após a admissão e após: semestral (Obrigatório)")));
        EXPECT_TRUE(tudo.contains(QStringLiteral("CRONOGRAMA ANUAL DE AÇÕES DE SAÚDE")));
        EXPECT_TRUE(tudo.contains(QStringLiteral("(F) Ruído S")));
    }
}

// By homogeneous exposure group every position of an environment prints,
// then the environment's own risks; "Cargo" breaks no page.
TEST_F(Documentacao, ThePPRAByHomogeneousGroup)
{
    Documento d(0, parametros(ProgramaDocumento::PPRA, {false, false, false, false, false, true, true, true, true, false,
                                                        true},
                              1));
    const QString arquivo = m_pasta.filePath(QStringLiteral("ppra-ghe.pdf"));
    const QStringList paginas = d.pdf(arquivo);
    const QStringList linhas = linhasIndice(d.form());
    EXPECT_EQ(linhas.mid(4, 6),
              (QStringList{"5. AMBIENTES, CARGOS E RECONHECIMENTO DE FATORES DE RISCOS", "5.1 Fundição", "5.1.1 Forneiro",
                           "5.1.2 Ajudante de Fundição", "5.2 Usinagem", "5.2.1 Torneiro Mecânico"}));
    ConfereSumarioPdf(arquivo, linhas);
    const QString tudo = paginas.join(u' ');
    EXPECT_TRUE(tudo.contains(QStringLiteral("Ruído do grupo abaixo do limite.")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("GRUPO HOMOGÊNEO:")));
    // The positions' own risks belong to the other survey.
    EXPECT_FALSE(tudo.contains(QStringLiteral("Nível acima do limite: protetor obrigatório.")));
}

// A risk without its additional row (an import that brought none) prints in
// every document, without a conclusion; the position that has only it
// prints with it.
TEST_F(Documentacao, ARiskWithoutItsAdditionalRowStillPrints)
{
    exec("DELETE FROM Cli_MRRiscosAd WHERE ID_MapRisco = 97901 AND ID_Cargo = 979121");
    const auto fim = qScopeGuard([] {
        exec("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento) VALUES"
             " (97901, 979120, 979121, 9792, 0)");
    });
    {
        Documento d(0, parametros(ProgramaDocumento::PPRA, QList<bool>(11, false)));
        const QString arquivo = m_pasta.filePath(QStringLiteral("ppra-sem-ad.pdf"));
        const QString tudo = d.pdf(arquivo).join(u' ');
        const QStringList linhas = linhasIndice(d.form());
        EXPECT_TRUE(linhas.contains(QStringLiteral("5.2.1 Torneiro Mecânico"))) << linhas.join(u'|').toStdString();
        ConfereSumarioPdf(arquivo, linhas);
        EXPECT_TRUE(tudo.contains(QStringLiteral("Névoas de óleo S")));
    }
    {
        Documento d(1, parametros(ProgramaDocumento::LTCAT, QList<bool>(6, false)));
        EXPECT_TRUE(d.pdf(m_pasta.filePath(QStringLiteral("ltcat-sem-ad.pdf"))).join(u' ').contains(
            QStringLiteral("Névoas de óleo S")));
    }
    {
        Documento d(2, parametros(ProgramaDocumento::PCMSO, QList<bool>(6, false)));
        EXPECT_TRUE(d.pdf(m_pasta.filePath(QStringLiteral("pcmso-sem-ad.pdf"))).join(u' ').contains(
            QStringLiteral("(Q) Névoas de óleo S")));
    }
    EXPECT_EQ(messages.count(), 0);
}

// The action plans: the PCMSO's leaves out the actions recorded for an
// environment alone; the PPRA by homogeneous group leaves out the measures
// of a position's own risk, which the survey by position prints, and prints
// a group risk's measure for each position of the group's environment.
TEST_F(Documentacao, TheActionPlansLeaveOutWhatTheirSurveyDoesNotCover)
{
    exec("INSERT INTO Med_Controle (ID_MedControle, Descricao, Aplicacao) VALUES (9793, 'Sinalização do galpão S', 0),"
         " (9794, 'Enclausuramento do forno S', 2), (9795, 'Exaustão do forno S', 0)");
    exec("INSERT INTO Cli_MRMedControle (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_MedControle,"
         " MR_Nivel, ST, SO, Prioridade_ST, Situacao_ST, Prioridade_SO, Situacao_SO) VALUES"
         " (97901, 979120, 0, 0, 0, 9793, 2, 0, 0, 2, 0, 2, 0),"
         " (97901, 979110, 979111, 9791, 0, 9794, 4, 0, 1, 3, 0, NULL, NULL),"
         " (97901, 979110, 0, 9791, 0, 9795, 4, 0, 1, 3, 0, NULL, NULL)");
    const auto fim = qScopeGuard([] {
        exec("DELETE FROM Cli_MRMedControle WHERE ID_MedControle IN (9793, 9794, 9795)");
        exec("DELETE FROM Med_Controle WHERE ID_MedControle IN (9793, 9794, 9795)");
    });
    // The plan's own pages' texts.
    const auto plano = [this](int prog, const QString& parametros) {
        Documento d(prog, parametros);
        d.pdf(m_pasta.filePath(QStringLiteral("plano.pdf")));
        QStringList textos;
        for (const ReportPage& p : d.relatorio()->Pages())
            if (p.Texts().contains(QStringLiteral("PLANEJAMENTO ANUAL DE AÇÕES PREVENTIVAS / CORRETIVAS")))
                textos << p.Texts();
        return textos;
    };
    QList<bool> ppra(11, false);
    ppra[0] = true; // "Cronograma Anual de Ações e Metas"
    const struct {
        int prog;
        QString parametros;
        QStringList imprime, omite;
    } casos[] = {
        {0, parametros(ProgramaDocumento::PPRA, ppra),
         {"Treinamento anual S", "Sinalização do galpão S", "Enclausuramento do forno S"}, {}},
        {0, parametros(ProgramaDocumento::PPRA, ppra, 1),
         {"Treinamento anual S", "Sinalização do galpão S", "Exaustão do forno S"}, {"Enclausuramento do forno S"}},
        {2, parametros(ProgramaDocumento::PCMSO, {false, true, false, false, false, false}),
         {"Treinamento anual S", "Audiometria S"}, {"Sinalização do galpão S"}},
    };
    for (const auto& c : casos) {
        const QStringList textos = plano(c.prog, c.parametros);
        for (const QString& t : c.imprime)
            EXPECT_TRUE(textos.contains(t)) << c.prog << " " << t.toStdString();
        for (const QString& t : c.omite)
            EXPECT_FALSE(textos.contains(t)) << c.prog << " " << t.toStdString();
    }
    // The group's measure once per position of the "Fundição" by group, once
    // (on the group) by environment and position.
    EXPECT_EQ(plano(0, parametros(ProgramaDocumento::PPRA, ppra, 1)).count(QStringLiteral("Exaustão do forno S")), 2);
    EXPECT_EQ(plano(0, parametros(ProgramaDocumento::PPRA, ppra)).count(QStringLiteral("Exaustão do forno S")), 1);
    EXPECT_EQ(messages.count(), 0);
}

// "RAT:" shows the company's own rate when it has one, else its activity's.
TEST_F(Documentacao, TheRATIsTheCompanysOwnWhenItHasOne)
{
    exec("INSERT INTO CNAE (ID_CNAE, Cod_CNAE, Descricao, Grau_Risco, Pct_RAT) VALUES (979901, '9799010', 'Fundição S', 3, 3)");
    exec("UPDATE Cli_MapRiscos SET ID_CNAE = 979901 WHERE ID_MapRisco = 97901");
    const auto fim = qScopeGuard([] {
        exec("DELETE FROM Pess_Juridica WHERE ID_Pessoa = 979100");
        exec("UPDATE Cli_MapRiscos SET ID_CNAE = NULL WHERE ID_MapRisco = 97901");
        exec("DELETE FROM CNAE WHERE ID_CNAE = 979901");
    });
    const auto rat = [this] {
        Documento d(0, parametros(ProgramaDocumento::PPRA, QList<bool>(11, false)));
        d.pdf(m_pasta.filePath(QStringLiteral("rat.pdf")));
        for (const ReportPage& p : d.relatorio()->Pages()) {
            const QStringList t = p.Texts();
            const qsizetype i = t.indexOf(QStringLiteral("RAT:"));
            if (t.contains(QStringLiteral("1. IDENTIFICAÇÃO DA EMPRESA")) && i >= 0)
                return t.value(i + 1);
        }
        return QStringLiteral("(sem RAT)");
    };
    EXPECT_EQ(rat(), QStringLiteral("3"));
    exec("INSERT INTO Pess_Juridica (ID_Pessoa, Pct_RAT) VALUES (979100, 0.5)");
    EXPECT_EQ(rat(), QStringLiteral("0.5"));
}

// By homogeneous group each EPC says whether it is effective itself; by
// environment and position the agent's answer covers its EPCs.
TEST_F(Documentacao, AGroupsEPCPrintsItsOwnEfficacy)
{
    exec("INSERT INTO EPC (ID_EPC, Descricao_Abrev) VALUES (9791, 'Exaustor do galpão S'), (9792, 'Barreira acústica S')");
    exec("UPDATE Cli_MRRiscos SET eficEpc = 0 WHERE ID_MapRisco = 97901 AND ID_Agente = 9791");
    exec("INSERT INTO Cli_MREPC (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_EPC, Eficaz) VALUES"
         " (97901, 979120, 0, 9791, 0, 9791, 1), (97901, 979110, 979111, 9791, 0, 9792, 1)");
    const auto fim = qScopeGuard([] {
        exec("DELETE FROM Cli_MREPC WHERE ID_MapRisco = 97901");
        exec("UPDATE Cli_MRRiscos SET eficEpc = NULL WHERE ID_MapRisco = 97901");
        exec("DELETE FROM EPC WHERE ID_EPC IN (9791, 9792)");
    });
    const auto texto = [this](int tpLevFatRiscos) {
        Documento d(0, parametros(ProgramaDocumento::PPRA, QList<bool>(11, false), tpLevFatRiscos));
        return d.pdf(m_pasta.filePath(QStringLiteral("epc.pdf"))).join(u' ');
    };
    const QString ghe = texto(1);
    EXPECT_TRUE(ghe.contains(QRegularExpression(QStringLiteral("Exaustor do galpão S\\s+Eficaz: Não")))) << ghe.toStdString();
    const QString cargos = texto(0);
    EXPECT_TRUE(cargos.contains(QRegularExpression(QStringLiteral("Barreira acústica S\\s+Eficaz: Sim"))))
        << cargos.toStdString();
    EXPECT_EQ(messages.count(), 0);
}

// The initials in the footer: the environmental responsible's scanned
// signature while he allows it; none when his own flag forbids it, even
// though the client allows technicians' signatures.
TEST_F(Documentacao, TheFootersInitialsNeedTheProfessionalsPermission)
{
    const auto rubricas = [this] {
        Documento d(0, parametros(ProgramaDocumento::PPRA, QList<bool>(11, false)));
        d.pdf(m_pasta.filePath(QStringLiteral("rubrica.pdf")));
        int n = 0;
        for (const ReportPage& p : d.relatorio()->Pages())
            for (const PageItem& i : p.items)
                if (i.name.startsWith(QLatin1String("QRImgAssinatura")) && i.kind == PageItemKind::Image)
                    ++n;
        return n;
    };
    EXPECT_GT(rubricas(), 0);
    exec("UPDATE Prof_Cfg SET Assinatura = 1 WHERE ID_Profissional = 979400");
    const int sem = rubricas();
    exec("UPDATE Prof_Cfg SET Assinatura = 0 WHERE ID_Profissional = 979400");
    EXPECT_EQ(sem, 0);
}

// "Pontos de Avaliação" adds its landscape section after the environments:
// a group per environment and position, the verdict in its colour. A
// client's name over 71 characters gets a two-line row that pushes the next
// row down; a provider's name of 71 narrows the captions of its page.
TEST_F(Documentacao, TheEvaluationPointsAndTheLongNames)
{
    const QString nomeCliente = QStringLiteral("Fundição Sumário Indústria e Comércio de Peças Fundidas em Ferro e Aço Ltda");
    ASSERT_GT(nomeCliente.size(), 71);
    const QString nomePrestador = QStringLiteral("Consultoria Sumário em Segurança e Saúde no Trabalho e no Meio Ambiente");
    ASSERT_GE(nomePrestador.size(), 69);
    ASSERT_LE(nomePrestador.size(), 71);
    exec(QStringLiteral("UPDATE Pessoas SET Nome = '%1' WHERE ID_Pessoa = 979100").arg(nomeCliente));
    exec(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Status) VALUES (979102, '%1', 1, 0)").arg(nomePrestador));
    exec("UPDATE Cli_MapRiscos SET ID_PrestPPRA = 979102 WHERE ID_MapRisco = 97901");
    // In the documents' own font, where the narrowed captions fit.
    exec("UPDATE Cfg_DocFonte SET Fonte = NULL WHERE ID_Registro = 91");
    const auto fim = qScopeGuard([] {
        exec("UPDATE Cfg_DocFonte SET Fonte = 'Courier New' WHERE ID_Registro = 91");
        exec("UPDATE Cli_MapRiscos SET ID_PrestPPRA = 1 WHERE ID_MapRisco = 97901");
        exec("DELETE FROM Pessoas WHERE ID_Pessoa = 979102");
        exec("UPDATE Pessoas SET Nome = 'Fundição Sumário Ltda' WHERE ID_Pessoa = 979100");
    });
    QList<bool> opcoes(11, false);
    opcoes[1] = true; // "Pontos de Avaliação"
    Documento d(0, parametros(ProgramaDocumento::PPRA, opcoes));
    const QString arquivo = m_pasta.filePath(QStringLiteral("ppra-pontos.pdf"));
    const QStringList paginas = d.pdf(arquivo);
    const QStringList linhas = linhasIndice(d.form());
    EXPECT_EQ(linhas.mid(10, 3), (QStringList{"6. PARECER TÉCNICO GERAL", "7. PONTOS DE AVALIAÇÃO", "8. CONSIDERAÇÕES FINAIS"}));
    ConfereSumarioPdf(arquivo, linhas);

    // The section's page: landscape, the Forneiro's two points under one
    // title row; the verdicts and their colours.
    const ReportPage* pontos = nullptr;
    for (const ReportPage& p : d.relatorio()->Pages())
        if (p.Texts().contains(QStringLiteral("Foram realizadas medições por Ponto de Avaliação nos Ambientes de Trabalho "
                                              "descritos abaixo:")))
            pontos = &p;
    ASSERT_NE(pontos, nullptr);
    EXPECT_GT(pontos->size.width(), pontos->size.height());
    const QStringList textos = pontos->Texts();
    for (const char* t : {"Forno 1", "Vazamento", "45,50%", "100,00%", "Abaixo do Limite de Tolerância", "Fundição",
                          "Forneiro", "Ruído S - 0201001"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    EXPECT_EQ(textos.count(QStringLiteral("Local de Avaliação")), 1);
    EXPECT_FALSE(textos.contains(QStringLiteral("Centro do galpão"))) << "the environment's own risk is the group survey's";
    for (const PageItem& i : pontos->items) {
        if (i.text == QLatin1String("Dentro do Limite de Tolerância")) {
            EXPECT_EQ(i.color, kCorLaranja);
        }
        if (i.text == QLatin1String("Abaixo do Limite de Tolerância")) {
            EXPECT_EQ(i.color, QColor(Qt::black));
        }
    }

    // The names' rows.
    const auto item = [&](const QString& pagina, const QString& texto) -> const PageItem* {
        for (const ReportPage& p : d.relatorio()->Pages())
            if (p.Texts().contains(pagina))
                for (const PageItem& i : p.items)
                    if (i.text == texto)
                        return &i;
        return nullptr;
    };
    const QString ident = QStringLiteral("1. IDENTIFICAÇÃO DA EMPRESA");
    const PageItem* razao = item(ident, QStringLiteral("Razão Social:"));
    const PageItem* fantasia = item(ident, QStringLiteral("Nome Fantasia:"));
    ASSERT_TRUE(razao && fantasia);
    EXPECT_GE(fantasia->rect.top() - razao->rect.top(), 34) << "the name's second line pushes the next row down";
    QStringList linhasNome;
    for (const ReportPage& p : d.relatorio()->Pages())
        if (p.Texts().contains(ident))
            for (const PageItem& i : p.items)
                if (i.name.startsWith(QLatin1String("MemoValor")) && i.rect.top() >= razao->rect.top() - 1
                    && i.rect.top() < fantasia->rect.top() - 1)
                    linhasNome << i.text;
    EXPECT_EQ(linhasNome.join(u' '), nomeCliente) << "the whole name in its two-line row";

    const QString resp = QStringLiteral("2. RESPONSÁVEL PELA ELABORAÇÃO DO PPRA");
    const PageItem* rotuloPrestador = item(resp, QStringLiteral("Razão Social:"));
    const PageItem* valorPrestador = item(resp, nomePrestador);
    ASSERT_TRUE(rotuloPrestador && valorPrestador) << "the provider's name on one line";
    EXPECT_NEAR(valorPrestador->rect.left() - rotuloPrestador->rect.left(), 116, 1);
    EXPECT_TRUE(messages.count() == 0);
}

// By homogeneous group the points of an environment's own risk print under
// every position of that environment, in the positions' order; the points
// of a position's own risk belong to the other survey.
TEST_F(Documentacao, ThePointsOfAGroupPrintUnderEachPositionOfItsEnvironment)
{
    exec("INSERT INTO Cli_MRRiscos (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, ID_Risco, tpAval,"
         " Exposicao_Diaria, PPRA, LTCAT, PCMSO) VALUES (97901, 979110, 0, 9792, 0, 9792, 2, 800, 0, 1, 1)");
    exec("INSERT INTO Cli_MRRiscosAd (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento) VALUES"
         " (97901, 979110, 0, 9792, 0)");
    exec("INSERT INTO Cli_MRPontosAvaliacao (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Agente, ID_Levantamento, Descricao,"
         " Nivel_Obtido, Atenuacao, Corrigido, Exposicao_Diaria, Limite_Tolerancia, Dose, Consideracao) VALUES"
         " (97901, 979110, 0, 9792, 0, 'Boca do forno', 3.2, 0, 3.2, 800, 5, 64, 0)");
    const auto fim = qScopeGuard([] {
        exec("DELETE FROM Cli_MRPontosAvaliacao WHERE ID_MapRisco = 97901 AND ID_Lotacao = 979110 AND ID_Cargo = 0");
        exec("DELETE FROM Cli_MRRiscosAd WHERE ID_MapRisco = 97901 AND ID_Lotacao = 979110 AND ID_Cargo = 0");
        exec("DELETE FROM Cli_MRRiscos WHERE ID_MapRisco = 97901 AND ID_Lotacao = 979110 AND ID_Cargo = 0");
    });
    QList<bool> opcoes(11, false);
    opcoes[1] = true; // "Pontos de Avaliação"
    Documento d(0, parametros(ProgramaDocumento::PPRA, opcoes, 1));
    const QString arquivo = m_pasta.filePath(QStringLiteral("ppra-ghe-pontos.pdf"));
    const QStringList paginas = d.pdf(arquivo);
    const QStringList linhas = linhasIndice(d.form());
    EXPECT_TRUE(linhas.contains(QStringLiteral("7. PONTOS DE AVALIAÇÃO"))) << linhas.join(u'|').toStdString();
    ConfereSumarioPdf(arquivo, linhas);

    // The section's own pages, from its heading on: environment, position
    // and point names in print order.
    const QSet<QString> nomes{"Fundição", "Usinagem", "Forneiro", "Ajudante de Fundição", "Torneiro Mecânico",
                              "Boca do forno", "Centro do galpão", "Forno 1", "Vazamento"};
    QStringList ordem;
    bool naSecao = false;
    for (const ReportPage& p : d.relatorio()->Pages()) {
        const QStringList textos = p.Texts();
        if (textos.contains(QStringLiteral("Foram realizadas medições por Ponto de Avaliação nos Ambientes de Trabalho "
                                           "descritos abaixo:")))
            naSecao = true;
        else if (naSecao && p.size.width() < p.size.height())
            break;
        if (naSecao)
            for (const QString& t : textos)
                if (nomes.contains(t))
                    ordem << t;
    }
    EXPECT_EQ(ordem, (QStringList{"Fundição", "Forneiro", "Boca do forno", "Fundição", "Ajudante de Fundição",
                                  "Boca do forno", "Usinagem", "Torneiro Mecânico", "Centro do galpão"}));
    // The PDF's text says the same.
    const QString tudo = paginas.join(u' ');
    EXPECT_EQ(tudo.count(QStringLiteral("Boca do forno")), 2);
    EXPECT_EQ(tudo.count(QStringLiteral("Centro do galpão")), 1);
    EXPECT_TRUE(tudo.contains(QStringLiteral("64,00%")));
    EXPECT_FALSE(tudo.contains(QStringLiteral("Forno 1")));
    EXPECT_TRUE(messages.count() == 0);
}

// The form's own tabs, as a designer uses them: the parameters typed in, the
// option boxes' rules, the PPRA generated with the boxes ticked there, then
// the revision's PCMSO from the same window; each preview's pages are the
// document the boxes describe.
TEST_F(Documentacao, TheFormsTabsGenerateTheDocumentTheirBoxesDescribe)
{
    const LoadedPackage pacote(QStringLiteral(VEMO_PACOTES_DIR) + PackageFileName(QStringLiteral("rpt_programme_custom.bpl")));
    const std::unique_ptr<FormBase> form(CreateClass(QStringLiteral("TFrmImpr_Documentacao")));
    ASSERT_NE(form, nullptr);
    auto* abas = form->findChild<QTabWidget*>(QStringLiteral("PgcDocumentacao"));
    ASSERT_NE(abas, nullptr);
    ASSERT_EQ(abas->count(), 3);
    const char* const titulos[] = {"PPRA", "LTCAT", "PCMSO"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(titulos[i]);
        EXPECT_EQ(abas->tabText(i), QString::fromLatin1(titulos[i]));
        QStringList rotulos;
        for (const QLabel* l : abas->widget(i)->findChildren<QLabel*>())
            rotulos << l->text();
        for (const char* r : {"Incluir no Documento", "Quebra de Página", "V 3.6.2"})
            EXPECT_TRUE(rotulos.contains(QString::fromUtf8(r))) << r;
        EXPECT_EQ(rotulos.contains(QStringLiteral("PARÂMENTROS")), i == 0);
        auto* geracao = abas->widget(i)->findChild<QGroupBox*>();
        ASSERT_NE(geracao, nullptr);
        EXPECT_EQ(geracao->title(), QStringLiteral("Geração"));
    }
    form->resize(1366, 768);
    form->show();
    EXPECT_LE(form->sizeHint().height(), 768);
    const auto salva = [&](const char* nome) {
        const QString capturas = qEnvironmentVariable("VEMO_CAPTURAS");
        if (!capturas.isEmpty())
            form->grab().save(QDir(capturas).filePath(QString::fromLatin1(nome)));
    };
    salva("documentacao-aba-ppra.png");

    const auto filho = [&](const char* nome) {
        QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    };
    const auto caixa = [&](const char* nome) { return qobject_cast<QCheckBox*>(filho(nome)); };
    static_cast<QLineEdit*>(filho("EdID_Empresa"))->setText(QStringLiteral("1"));
    static_cast<QLineEdit*>(filho("EdID_MapRisco"))->setText(QString::number(kMapa));
    static_cast<QLineEdit*>(filho("EdID_Cliente"))->setText(QString::number(kCliente));
    static_cast<QLineEdit*>(filho("EdID_AreaAtuacao"))->setText(QString::number(kArea));
    // The defaults, then the boxes' rules.
    for (const char* c : {"CkbCronAcoesMetasPPRA", "CkbIdentEmpresaPPRA", "CkbRespPPRA", "CkbEquipUtilizadosPPRA",
                          "CkbAcaoSaudePCMSO", "CkbIdentEmpresaLTCAT"})
        EXPECT_TRUE(caixa(c)->isChecked()) << c;
    for (const char* c : {"CkbPontAvaliacao", "CkbCargoPPRA", "CkbTermoRecebimentoPPRA", "CkbNR32PCMSO"})
        EXPECT_FALSE(caixa(c)->isChecked()) << c;
    auto* ghe = form->findChild<QGroupBox*>(QStringLiteral("RgptpLevFatRiscos"));
    ASSERT_NE(ghe, nullptr);
    QList<QRadioButton*> modos = ghe->findChildren<QRadioButton*>();
    ASSERT_EQ(modos.size(), 2);
    EXPECT_TRUE(modos[0]->isChecked());
    modos[1]->click();
    EXPECT_FALSE(caixa("CkbCargoPPRA")->isEnabled());
    modos[0]->click();
    EXPECT_TRUE(caixa("CkbCargoPPRA")->isEnabled());
    caixa("CkbEquipUtilizadosPPRA")->click();
    caixa("CkbPontAvaliacao")->click();
    EXPECT_TRUE(caixa("CkbEquipUtilizadosPPRA")->isChecked());
    EXPECT_FALSE(caixa("CkbEquipUtilizadosPPRA")->isEnabled());
    caixa("CkbPontAvaliacao")->click();
    EXPECT_TRUE(caixa("CkbEquipUtilizadosPPRA")->isEnabled());
    EXPECT_TRUE(caixa("CkbEquipUtilizadosPPRA")->isChecked());
    caixa("CkbPontAvaliacao")->click();
    ASSERT_FALSE(caixa("CkbEquipUtilizadosPPRA")->isEnabled());
    caixa("CkbCronAcoesMetasPPRA")->click();
    caixa("CkbTermoRecebimentoPPRA")->click();
    salva("documentacao-aba-ppra-marcada.png");

    // A generation: the preview's pages, written to PDF.
    CompositeReport* r = form->findChild<CompositeReport*>(QStringLiteral("QRCompositeReport1"));
    const auto gera = [&](const char* botao, const char* nome) {
        int previas = 0;
        {
            vemo::test::ModalScope previa([&](QDialog* d) {
                if (qobject_cast<ReportPreview*>(d))
                    ++previas;
                return int(mrCancel);
            });
            static_cast<QPushButton*>(filho(botao))->click();
        }
        EXPECT_EQ(previas, 1) << botao;
        const QString arquivo = m_pasta.filePath(QString::fromLatin1(nome));
        WritePdf(r->Pages(), arquivo, r->ReportTitle());
        const QString capturas = qEnvironmentVariable("VEMO_CAPTURAS");
        if (!capturas.isEmpty())
            QFile::copy(arquivo, QDir(capturas).filePath(QString::fromLatin1(nome)));
        return arquivo;
    };
    QString arquivo = gera("BtnImprPPRAPersonalizado", "aba-ppra.pdf");
    // The equipment box, ticked and disabled by "Pontos de Avaliação", keeps
    // its section's page break.
    OpcoesDocumentacao geradas;
    ASSERT_TRUE(fLeParametrosDocumentacao(Hint(form.get()), Tag(form.get()), geradas));
    EXPECT_TRUE(geradas.Marcada(QStringLiteral("Equipamentos Utilizados nas Avaliações")));
    EXPECT_TRUE(geradas.Marcada(QStringLiteral("Pontos de Avaliação")));
    QStringList linhas = linhasIndice(form.get());
    EXPECT_EQ(linhas.mid(10),
              (QStringList{"6. PARECER TÉCNICO GERAL", "7. PONTOS DE AVALIAÇÃO", "8. CONSIDERAÇÕES FINAIS",
                           "9. ASSINATURA DO(S) RESPONSÁVEL(IS)"}));
    ConfereSumarioPdf(arquivo, linhas);
    QString tudo = PaginasPdf(arquivo).join(u' ');
    EXPECT_TRUE(tudo.contains(QStringLiteral("TERMO DE RECEBIMENTO DO PPRA")));
    EXPECT_FALSE(tudo.contains(QStringLiteral("CRONOGRAMA ANUAL DE AÇÕES E METAS")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("45,50%")));

    // The PCMSO of a revision: the area has no revision topics; without
    // "Ações de Saúde" no plan.
    abas->setCurrentIndex(2);
    salva("documentacao-aba-pcmso.png");
    form->findChild<QGroupBox*>(QStringLiteral("RgpRevisao"))->findChildren<QRadioButton*>().value(0)->click();
    caixa("CkbAcaoSaudePCMSO")->click();
    arquivo = gera("BtnImprPCMSOPersonalizado", "aba-pcmso.pdf");
    linhas = linhasIndice(form.get());
    EXPECT_EQ(linhas, (QStringList{"1. IDENTIFICAÇÃO DA EMPRESA", "2. RESPONSÁVEIS PELA ELABORAÇÃO E COORDENAÇÃO DO PCMSO",
                                   "3. PARÂMETROS PARA MONITORAÇÃO DAS EXPOSIÇÕES À RISCOS AMBIENTAIS",
                                   "4. CONCLUSÃO DO PCMSO", "5. ASSINATURA DO(S) RESPONSÁVEL(IS)"}));
    ConfereSumarioPdf(arquivo, linhas);
    tudo = PaginasPdf(arquivo).join(u' ');
    EXPECT_FALSE(tudo.contains(QStringLiteral("CRONOGRAMA ANUAL DE AÇÕES DE SAÚDE")));
    EXPECT_TRUE(tudo.contains(QStringLiteral("Audiometria Tonal S")));
    EXPECT_EQ(messages.count(), 0);
    form->hide();
}

// Every line of the text prints: a topic of several long paragraphs (one
// of them longer than a page) in each document, and a position whose exams
// fill every periodicity list of the PCMSO. The PDF's text holds each
// sentence once and each exam in its procedures and in its five lists.
TEST_F(Documentacao, LongTopicsAndPeriodicitiesPrintEveryLine)
{
    constexpr int kMapaLongo = 97902;
    constexpr int kAreaLonga = 92;
    exec(QStringLiteral(
             "INSERT INTO Cli_MapRiscos (ID_MapRisco, ID_Cliente, ID_Local, ID_PrestPPRA, ID_PrestPCMSO, ID_PrestLTCAT,"
             " ID_RespAmbPPP, ID_MedCoord, ID_ProfLTCAT, Tipo_QtdeFunc, tpLevFatRiscos, Dta_LevPPRA, Dta_IniPPRA,"
             " Dta_FinPPRA, Dta_LevLTCAT, Dta_IniPCMSO, Dta_FinPCMSO) VALUES (%1, 979100, 0, 1, 1, 1, 979400, 979401,"
             " 979400, 0, 0, '2021-11-10', '2021-11-15', '2022-11-14', '2021-11-12', '2021-12-01', '2022-11-30')")
             .arg(kMapaLongo));
    exec("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao, Posicao, Status) VALUES (97902, 979110, 1, 0)");
    exec("INSERT INTO Cli_MRCargos (ID_MapRisco, ID_Lotacao, ID_Cargo, Posicao, Status, Tipo_Jornada, Jornada_Diaria,"
         " Qtde_FuncLev) VALUES (97902, 979110, 979111, 1, 0, 0, 800, 4)");
    QStringList exames, linhasExames;
    for (int i = 1; i <= 13; ++i) {
        exames << QStringLiteral("Exame Longo %1").arg(i, 2, 10, QLatin1Char('0'));
        exec(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao) VALUES (%1, '%2')").arg(979510 + i).arg(exames.last()));
        linhasExames << QStringLiteral("(97902, 979110, 979111, %1, 0, 0, 0, 0, 0, 0, 0, 0)").arg(979510 + i);
    }
    exec(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Tipo_Convocacao,"
                        " Admissional, Periodico, RetTrabalho, MudFuncao, Demissional, Exigencia, PCMSO) VALUES ")
         + linhasExames.join(u','));
    // The topic as the editor stores it: four justified paragraphs, the last
    // longer than a page.
    RichDocument texto;
    QStringList frases;
    for (int p = 1; p <= 4; ++p) {
        RichParagraph par;
        par.alignment = RichAlign::Justify;
        QStringList doParagrafo;
        for (int f = 1; f <= (p == 4 ? 220 : 40); ++f) {
            frases << QStringLiteral("P%1S%2").arg(p).arg(f, 3, 10, QLatin1Char('0'));
            doParagrafo << QStringLiteral("Frase %1 sobre o agente ambiental presente.").arg(frases.last());
        }
        RichCharFormat formato;
        formato.family = QStringLiteral("Times New Roman");
        formato.pointSize = 11;
        par.runs << RichRun{doParagrafo.join(u' '), formato};
        par.markFormat = formato;
        texto.paragraphs << par;
    }
    exec(QStringLiteral("INSERT INTO Areas_Atuacao (ID_AreaAtuacao, Descricao) VALUES (%1, 'Texto Longo S')").arg(kAreaLonga));
    for (int tipo : {1, 3, 5})
        exec(QStringLiteral("INSERT INTO Cfg_TopicoDoc (ID_TopicoDoc, ID_AreaAtuacao, tpDocumento, Titulo, Texto, Posicao,"
                            " Ordem, NovaPagina, Status) VALUES (%1, %2, %3, 'DEFINIÇÕES LONGAS', '%4', 0, 1, 1, 0)")
                 .arg(979050 + tipo)
                 .arg(kAreaLonga)
                 .arg(tipo)
                 .arg(WriteRtf(texto)));

    const struct {
        ProgramaDocumento programa;
        QList<bool> marcadas;
    } documentos[] = {
        {ProgramaDocumento::PPRA, {false, false, false, false, false, true, true, false, false, false, true}},
        {ProgramaDocumento::LTCAT, {false, true, true, false, false, false}},
        {ProgramaDocumento::PCMSO, {false, false, false, true, true, false}},
    };
    for (const auto& doc : documentos) {
        SCOPED_TRACE(int(doc.programa));
        OpcoesDocumentacao o;
        o.Programa = doc.programa;
        o.ID_Empresa = 1;
        o.ID_MapRisco = kMapaLongo;
        o.ID_Cliente = kCliente;
        o.ID_AreaAtuacao = kAreaLonga;
        o.Marcadas = doc.marcadas;
        Documento d(int(doc.programa), fParametrosDocumentacao(o));
        const QString arquivo = m_pasta.filePath(QStringLiteral("longo%1.pdf").arg(int(doc.programa)));
        const QString tudo = d.pdf(arquivo).join(u' ');
        int faltam = 0;
        for (const QString& f : frases) {
            const qsizetype n = tudo.count(f);
            if (n != 1 && ++faltam <= 5)
                ADD_FAILURE() << f.toStdString() << " printed " << n << " times";
        }
        EXPECT_EQ(faltam, 0) << "of " << frases.size() << " sentences";
        if (doc.programa == ProgramaDocumento::PCMSO) {
            // Each exam in the procedures and in the five lists, whose
            // titles print.
            for (const QString& e : exames)
                EXPECT_EQ(tudo.count(e), 6) << e.toStdString();
            EXPECT_EQ(tudo.count(QStringLiteral(": Realizado uma Única Vez (Obrigatório)")), 26);
            for (const char* t : {"Admissional", "Periódico", "Retorno ao Trabalho", "Mudança de Função", "Demissional"})
                EXPECT_TRUE(tudo.contains(QString::fromUtf8(t))) << t;
        }
        ConfereSumarioPdf(arquivo, linhasIndice(d.form()));
    }
    EXPECT_EQ(messages.count(), 0);
}

TEST_F(Documentacao, ABadParameterPrintsNothing)
{
    Documento d(0, QStringLiteral("1;x;"));
    // The pass stops (silent abort) after one message: no preview opens.
    EXPECT_THROW(d.relatorio()->Prepare(), AbortException);
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Ocorreu um erro ao gerar o documento.")));
}
