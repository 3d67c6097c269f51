// The clinical form packages of an attendance on the real application
// server, each loaded as the launcher loads it. The medical notes and the
// prescription, read on their page dumps for a small fixture (head office
// and work site, with and without risk maps, notes and none, two clinical
// exams, medicines with their own dosage, the catalogue's and none), a
// second pass that asks nothing of the server, parameter strings that are
// no numbers, and a print from the preview that keeps the page total. The
// specialist referral: its signature's council cases, the identification and
// request texts, one pass of queries, the stop without a row, and the reads
// of a user who holds the attendances' module only. An employee's
// registration sheet (personal data once, every occupation of every
// admission, the head office without one, the code tables, the telephone
// masks, the photo of the file store) and the record envelope (the current
// occupation only, nothing at another client), each also through a PDF.

#include "PackageConnectionSupport.h"
#include "PacoteFormSupport.h"

#include "core/UServerClasses.h"

#include "platform/remote/RemoteTestSupport.h" // PrintTo(QString)

#include "packages/clinical/UQRGuiaEncRegras.h"
#include "packages/clinical/UQR_EncEspecialista.h"
#include "packages/support/UDM_Packs.h"
#include "packages/support/UFuncoes_Packs.h"
#include "packages/support/UQR_Documento.h"
#include "packages/support/VOSystem.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/packages/Package.h"
#include "platform/packages/PackageForm.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportFont.h"
#include "platform/report/TextMeasure.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/ImageTestSupport.h"
#include "support/PdfTexts.h"
#include "support/TestServer.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace vemo;
using namespace packagetest;

namespace {

constexpr int kCliente = 953100;        // risk map 77
constexpr int kClienteSemMapa = 953200; // no risk map
constexpr int kPosto = 953120;          // a site of kCliente with its own map
constexpr int kAtendSede = 953501;      // admissional at the head office: notes, two exams, two medicines
constexpr int kAtendPosto = 953502;     // periodic at the site: nothing written
constexpr int kAtendSemMapa = 953503;   // consultation of kClienteSemMapa
constexpr int kAtendSemExame = 953504;  // no clinical exam
constexpr int kAtendSemCargo = 953505;  // its position no longer exists
constexpr int kAtendLonga = 953506;     // a prescription of forty medicines: more than a page

void exec(const QString& sql)
{
    QSqlQuery q(vemo::testing::TestServer::shared().database());
    ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
}

class PacotesClinicos : public PacoteServidor {
protected:
    static void SetUpTestSuite()
    {
        vemo::testing::TestServer::shared().logIn();
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Tipo_End, Endereco, End_Nro,"
             " Bairro, Cod_Municipio, UF, Cep, Cliente, Status) VALUES"
             " (953100, 'Fundição Atlas Ltda', 'Atlas', 1, '12345678000195', 'Rua', 'das Forjas', '100', 'Centro',"
             " 3550308, 'SP', '01310100', 1, 0),"
             " (953200, 'Padaria Sem Mapa Ltda', 'Pão Bom', 1, '11222333000181', '', 'Praça da Sé', '1', 'Sé',"
             " NULL, 'SP', '01001000', 1, 0)");
        exec("INSERT INTO Cli_AD (ID_Cliente, ID_MapRisco, Ass_MedExam) VALUES (953100, 77, 0), (953200, NULL, 1)");
        exec("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, Status) VALUES"
             " (953110, 953100, 2, 1, 'Moldagem', 0), (953210, 953200, 2, 1, 'Forno', 0),"
             " (953120, 953100, 1, 1, 'Filial Norte', 0)");
        exec("INSERT INTO Cli_LotaSub (ID_Lotacao, Nro_Docto, Tipo_End, Endereco, End_Nro, Complemento, Bairro,"
             " Cod_Municipio, Cep, UF, ID_MapRisco) VALUES (953120, '98765432000110', 'Av.', 'Norte', '5', 'Galpão 2',"
             " 'Industrial', 3304557, '20000000', 'RJ', 88)");
        exec("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Status) VALUES (953111, 953100, 'Moldador', 0),"
             " (953211, 953200, 'Padeiro', 0)");
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, IE_RG, Funcionario, Status) VALUES"
             " (953300, 'Rita Moldadora', 0, '12345678909', '123456789', 1, 0),"
             " (953301, 'Caio Padeiro', 0, '98765432100', '', 1, 0)");
        exec("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (953300, '1990-03-04', 1),"
             " (953301, '1980-06-15', 0)");
        exec("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Cliente, Status, Vinculo)"
             " VALUES (953100, 953300, 'Rita Moldadora', 1, 0, 0), (953200, 953301, 'Caio Padeiro', 1, 0, 0)");
        // The examining doctor with a scanned signature; the technical responsible with an RQE.
        const QByteArray assinatura = vemo::test::JpegBytes(120, 40);
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Profissional, Status) VALUES"
             " (953400, 'Helena Martins', 2, 1, 0), (953401, 'Paulo Tavares', 2, 1, 0)");
        exec(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico, Nro_CRM, UF_CRM, Assinatura, Img_Assinatura)"
                            " VALUES (953400, 0, '12345', 'SP', 0, decode('%1', 'hex'))")
                 .arg(QString::fromLatin1(assinatura.toHex())));
        exec("INSERT INTO Prof_Cfg (ID_Profissional, Medico, Nro_CRM, UF_CRM, Med_NroRegistro, UF_NroRegistro)"
             " VALUES (953401, 0, '54321', 'RJ', '999', 'RJ')");
        exec("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame, ID_Local,"
             " ID_Lotacao, ID_Cargo, ID_Medico, ID_RespTecnico) VALUES"
             " (953501, 1, 953100, 953300, 2, 0, 953110, 953111, 953400, 953401),"
             " (953502, 1, 953100, 953300, 3, 953120, 953110, 953111, NULL, NULL),"
             " (953503, 1, 953200, 953301, 7, 0, 953210, 953211, 953400, NULL),"
             " (953504, 1, 953100, 953300, 8, 0, 953110, 953111, NULL, NULL),"
             " (953505, 1, 953100, 953300, 2, 0, 953110, 953999, NULL, NULL),"
             " (953506, 1, 953100, 953300, 7, 0, 953110, 953111, 953400, NULL)");
        exec("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, Dta_Exame) VALUES (953501, 2, '2020-01-01'),"
             " (953501, 3, '2020-01-01'), (953502, 3, NULL), (953503, 7, '2024-05-10'), (953505, 2, NULL),"
             " (953506, 7, '2024-05-10')");
        exec("INSERT INTO Atend_Ad (ID_Atendimento, Anota_Medica) VALUES"
             " (953501, E'Paciente refere dor lombar.\\nRetorno em 30 dias.'), (953503, '   ')");
        exec("INSERT INTO Medicamentos (ID_Medicamento, Descricao, Posologia, Status) VALUES"
             " (531, 'Dipirona 500 mg', '1 comprimido de 6 em 6 horas', 0),"
             " (532, 'Omeprazol 20 mg', '1 cápsula em jejum', 0)");
        exec("INSERT INTO Atend_Medicamentos (ID_Atendimento, ID_Medicamento, DscMedicamento, Posologia) VALUES"
             " (953501, 531, 'Dipirona 500 mg', '2 comprimidos ao dia'), (953501, 532, 'Omeprazol 20 mg', NULL)");
        exec("INSERT INTO Medicamentos (ID_Medicamento, Descricao, Posologia, Status)"
             " SELECT 5600 + n, 'Medicamento ' || n, '1 comprimido ao dia', 0 FROM generate_series(1, 40) AS n");
        exec("INSERT INTO Atend_Medicamentos (ID_Atendimento, ID_Medicamento, DscMedicamento)"
             " SELECT 953506, 5600 + n, 'Medicamento ' || n FROM generate_series(1, 40) AS n");
    }

};

} // namespace

TEST_F(PacotesClinicos, NotesOfAnAttendanceAtTheHeadOffice)
{
    Formulario f("rpt_medical_notes.bpl", "TQRFrm_AnotMed", QStringLiteral("1;%1;").arg(kAtendSede));
    ASSERT_TRUE(f.criado());
    EXPECT_EQ(f.relatorio()->ReportTitle(), QStringLiteral("Vemo® q5 - Anotações Médicas"));
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    EXPECT_EQ(f.dados("CdsAnotMed")->RecordCount(), 2) << "one row per clinical exam";
    EXPECT_EQ(textos(p, "QRLbFicha"), QStringList{QStringLiteral("ANOTAÇÕES MÉDICAS - ADMISSIONAL")})
        << "two exams, one attendance: printed once";
    EXPECT_EQ(texto(p, "QRLbNro_Atendimento"), QStringLiteral("0953501"));
    EXPECT_EQ(texto(p, "QRLbTituloEmpresa"), QStringLiteral("Empresa"));
    EXPECT_EQ(texto(p, "QRLbNome_Empresa_Atend"), QStringLiteral("Fundição Atlas Ltda (Sede)"));
    EXPECT_EQ(texto(p, "QRLbCNPJ"), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(texto(p, "QRLbEndereco"), QStringLiteral("Rua das Forjas"));
    EXPECT_EQ(texto(p, "QRLbMunicipio"), QStringLiteral("São Paulo"));
    EXPECT_EQ(texto(p, "QRLbCep"), QStringLiteral("01310-100"));
    EXPECT_EQ(p.FindItem(QStringLiteral("QRLbComplemento")), nullptr) << "no complement";
    EXPECT_EQ(texto(p, "QRLbNome_Funcionario"), QStringLiteral("Rita Moldadora"));
    EXPECT_EQ(texto(p, "QRLbSexo"), QStringLiteral("Feminino"));
    EXPECT_EQ(texto(p, "QRLbIdade"), packs::fIdade(QDate(1990, 3, 4), QDate(2020, 1, 1))) << "age on the exam day";
    EXPECT_EQ(texto(p, "QRLbCPF"), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(texto(p, "QRLbSetor"), QStringLiteral("Moldagem"));
    EXPECT_EQ(texto(p, "QRLbCargo"), QStringLiteral("Moldador"));
    EXPECT_EQ(textos(p, "QRMemoAnota_Medica"),
              (QStringList{QStringLiteral("Paciente refere dor lombar."), QStringLiteral("Retorno em 30 dias.")}));
    EXPECT_EQ(texto(p, "QRLbDta_Exame"), QStringLiteral("01/01/2020"));
    EXPECT_EQ(texto(p, "QRLbNome_Medico"), QStringLiteral("Dr(a). Helena Martins"));
    EXPECT_EQ(texto(p, "QRLbCRM_Medico"), QStringLiteral("CRM: 12345/SP"));
    const PageItem* assinatura = p.FindItem(QStringLiteral("ImgAssinatura_MedExaminador"));
    ASSERT_NE(assinatura, nullptr) << "client and doctor allow the scanned signature";
    EXPECT_EQ(assinatura->image.size(), QSize(120, 40));
    EXPECT_EQ(textos(p, "QRRichRespTecnico").join(u' '),
              QStringLiteral("Responsável Técnico - Médico(a) do Trabalho: Dr(a). Paulo Tavares - CRM: 54321/RJ - "
                             "RQE: 999/RJ"));
    EXPECT_NE(p.FindItem(QStringLiteral("QRLbNome_Empresa")), nullptr) << "the letterhead of layout 1";
    EXPECT_EQ(texto(p, "QRSysDataNro_Pagina"), QStringLiteral("Página 1 de 1"));
}

TEST_F(PacotesClinicos, NotesAtAWorkSiteAndWithoutRiskMapOrNotes)
{
    struct Caso {
        int atendimento;
        const char* titulo;
        const char* bloco;
        const char* nome;
        const char* cnpj;
        const char* data;
        bool assinatura;
    } casos[] = {
        {kAtendPosto, "ANOTAÇÕES MÉDICAS - PERIÓDICO", "Posto de Trabalho", "Filial Norte (Sublocação)",
         "98.765.432/0001-10", "___/___/_____", false},
        {kAtendSemMapa, "ANOTAÇÕES MÉDICAS - CONSULTA MÉDICA", "Empresa", "Padaria Sem Mapa Ltda", "11.222.333/0001-81",
         "10/05/2024", false},
    };
    const double linha = TextMetrics::LineHeight(ReportFont(QStringLiteral("Arial"), 10));
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.atendimento);
        Formulario f("rpt_medical_notes.bpl", "TQRFrm_AnotMed", QStringLiteral("1;%1;").arg(c.atendimento));
        const QList<ReportPage> paginas = f.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 1);
        const ReportPage& p = paginas[0];
        EXPECT_EQ(texto(p, "QRLbFicha"), QString::fromUtf8(c.titulo));
        EXPECT_EQ(texto(p, "QRLbTituloEmpresa"), QString::fromUtf8(c.bloco));
        EXPECT_EQ(texto(p, "QRLbNome_Empresa_Atend"), QString::fromUtf8(c.nome));
        EXPECT_EQ(texto(p, "QRLbCNPJ"), QString::fromUtf8(c.cnpj));
        EXPECT_EQ(texto(p, "QRLbDta_Exame"), QString::fromUtf8(c.data));
        EXPECT_EQ(p.FindItem(QStringLiteral("ImgAssinatura_MedExaminador")) != nullptr, c.assinatura);
        // Nothing written (or blanks only): ten empty lines to write on.
        EXPECT_TRUE(textos(p, "QRMemoAnota_Medica").isEmpty());
        const double espaco =
            p.FindItem(QStringLiteral("QRLbDta_Exame"))->rect.top() - p.FindItem(QStringLiteral("QRLbAnotacoes"))->rect.top();
        EXPECT_GE(espaco, 10 * linha);
        EXPECT_LT(espaco, 12 * linha + 40);
    }
    {
        // The site's address, with its complement.
        Formulario f("rpt_medical_notes.bpl", "TQRFrm_AnotMed", QStringLiteral("1;%1;").arg(kAtendPosto));
        const ReportPage p = f.imprime().value(0);
        EXPECT_EQ(texto(p, "QRLbEndereco"), QStringLiteral("Av. Norte"));
        EXPECT_EQ(texto(p, "QRLbComplemento"), QStringLiteral("Galpão 2"));
        EXPECT_EQ(texto(p, "QRLbMunicipio"), QStringLiteral("Rio de Janeiro"));
        EXPECT_EQ(texto(p, "QRLbUF"), QStringLiteral("RJ"));
        EXPECT_EQ(texto(p, "QRLbNome_Medico"), QStringLiteral("<nada>")) << "no examining doctor";
        EXPECT_EQ(p.FindItem(QStringLiteral("QRRichRespTecnico")), nullptr);
    }
}

TEST_F(PacotesClinicos, AttendanceWithoutRowsPrintsThePageFrameOnly)
{
    for (const char* pacote : {"rpt_medical_notes.bpl", "rpt_prescription.bpl"}) {
        for (int atendimento : {kAtendSemExame, kAtendSemCargo}) {
            if (QByteArray(pacote) == "rpt_prescription.bpl" && atendimento == kAtendSemExame)
                continue; // the prescription needs no exam
            SCOPED_TRACE(std::string(pacote) + " " + std::to_string(atendimento));
            Formulario f(pacote, QByteArray(pacote) == "rpt_prescription.bpl" ? "TQRFrm_ReceitMed" : "TQRFrm_AnotMed",
                         QStringLiteral("1;%1;").arg(atendimento));
            const QList<ReportPage> paginas = f.imprime();
            EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
            ASSERT_EQ(paginas.size(), 1);
            if (atendimento == kAtendSemCargo) // the attendance prints, its position's line blank
                EXPECT_NE(paginas[0].FindItem(QStringLiteral("QRLbFicha")), nullptr);
            else
                EXPECT_EQ(paginas[0].FindItem(QStringLiteral("QRLbFicha")), nullptr);
            EXPECT_NE(paginas[0].FindItem(QStringLiteral("QRLbNome_Empresa")), nullptr)
                << "the letterhead of the parameter's company";
        }
    }
}

TEST_F(PacotesClinicos, PrescriptionDosageOwnOrTheCataloguesOrNone)
{
    {
        Formulario f("rpt_prescription.bpl", "TQRFrm_ReceitMed", QStringLiteral("1;%1;").arg(kAtendSede));
        ASSERT_TRUE(f.criado());
        EXPECT_EQ(f.relatorio()->ReportTitle(), QStringLiteral("Vemo® q5 - Receituário Médico"));
        const QList<ReportPage> paginas = f.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 1);
        const ReportPage& p = paginas[0];
        EXPECT_EQ(textos(p, "QRLbFicha"), QStringList{QStringLiteral("RECEITUÁRIO MÉDICO")});
        EXPECT_EQ(texto(p, "QRLbTituloEmpresa"), QStringLiteral("Empresa"));
        EXPECT_EQ(texto(p, "QRLbNome_Empresa_Atend"), QStringLiteral("Fundição Atlas Ltda (Sede)"));
        EXPECT_EQ(texto(p, "QRLbIdade"), packs::fIdade(QDate(1990, 3, 4), QDate::currentDate()))
            << "age on the day of printing";
        QStringList linhas;
        const QStringList meds = textos(p, "QRLbDsc_Med");
        const QStringList posologias = textos(p, "QRLbPosologia");
        ASSERT_EQ(meds.size(), 2);
        ASSERT_EQ(posologias.size(), 2);
        for (int i = 0; i < 2; ++i)
            linhas << meds[i] + QStringLiteral(" | ") + posologias[i];
        linhas.sort();
        EXPECT_EQ(linhas, (QStringList{QStringLiteral("Dipirona 500 mg | Posologia: 2 comprimidos ao dia"),
                                       QStringLiteral("Omeprazol 20 mg | Posologia: 1 cápsula em jejum")}))
            << "its own dosage, else the catalogue's";
        EXPECT_EQ(texto(p, "QRLbAssinatura"), QStringLiteral("Assinatura/Carimbo do Médico"));
        EXPECT_EQ(texto(p, "QRSysDataNro_Pagina"), QStringLiteral("Página 1 de 1"));
    }
    {
        Formulario f("rpt_prescription.bpl", "TQRFrm_ReceitMed", QStringLiteral("1;%1;").arg(kAtendPosto));
        const QList<ReportPage> paginas = f.imprime();
        ASSERT_EQ(paginas.size(), 1);
        const ReportPage& p = paginas[0];
        EXPECT_EQ(texto(p, "QRLbTituloEmpresa"), QStringLiteral("Empresa")) << "the caption stays";
        EXPECT_EQ(texto(p, "QRLbNome_Empresa_Atend"), QStringLiteral("Filial Norte (Sublocação)"));
        EXPECT_EQ(texto(p, "QRLbCNPJ"), QStringLiteral("98.765.432/0001-10"));
        EXPECT_TRUE(textos(p, "QRLbDsc_Med").isEmpty());
        // The line's trailing blank is not drawn.
        EXPECT_EQ(textos(p, "QRLbPosologia"), QStringList{QStringLiteral("Posologia:")})
            << "no medicine: one empty line";
    }
}

TEST_F(PacotesClinicos, SecondPassAsksTheServerNothing)
{
    for (const auto& [pacote, classe, dados] :
         {std::tuple{"rpt_medical_notes.bpl", "TQRFrm_AnotMed", "CdsAnotMed"},
          std::tuple{"rpt_prescription.bpl", "TQRFrm_ReceitMed", "CdsReceitMed"}}) {
        SCOPED_TRACE(pacote);
        Formulario f(pacote, classe, QStringLiteral("1;%1;").arg(kAtendSemMapa));
        f.relatorio()->Prepare();
        ClientDataSet* cds = f.dados(dados);
        ASSERT_TRUE(cds->Active());
        // A row changed on the server after the first pass.
        exec("UPDATE Pessoas SET Nome = 'Caio Renomeado' WHERE ID_Pessoa = 953301");
        SetTag(f.relatorio(), 3);
        f.relatorio()->Prepare();
        exec("UPDATE Pessoas SET Nome = 'Caio Padeiro' WHERE ID_Pessoa = 953301");
        const ReportPage& p = f.relatorio()->Pages()[0];
        EXPECT_EQ(texto(p, "QRLbNome_Funcionario"), QStringLiteral("Caio Padeiro")) << "the rows of the first pass";
        EXPECT_EQ(texto(p, "QRSysDataNro_Pagina"), QStringLiteral("Página 1 de 3")) << "the total of the report's Tag";
        EXPECT_EQ(p.ItemsOf(QStringLiteral("QRLbNome_Empresa")).size(), 1) << "one letterhead";
    }
}

TEST_F(PacotesClinicos, ParameterStringThatIsNoNumberShowsTheErrorWithoutAQuery)
{
    for (const auto& [pacote, classe, dados] :
         {std::tuple{"rpt_medical_notes.bpl", "TQRFrm_AnotMed", "CdsAnotMed"},
          std::tuple{"rpt_prescription.bpl", "TQRFrm_ReceitMed", "CdsReceitMed"}}) {
        for (const QString& parametros :
             {QStringLiteral("1;953501 OR 1=1;"), QStringLiteral("1;"), QStringLiteral(""), QStringLiteral("x;953501;")}) {
            SCOPED_TRACE(std::string(pacote) + " [" + parametros.toStdString() + "]");
            messages.clear();
            Formulario f(pacote, classe, parametros);
            const QList<ReportPage> paginas = f.imprime();
            ASSERT_EQ(messages.count(), 1) << "the first pass fails and stops the print";
            EXPECT_TRUE(messages.texts()[0].startsWith(packs::kErroRelatorio + QStringLiteral(":\n")));
            EXPECT_TRUE(messages.last().plainDialog);
            EXPECT_FALSE(f.dados(dados)->Active()) << "nothing was read";
            EXPECT_TRUE(paginas.isEmpty()) << "no empty form is offered";
        }
    }
}

TEST_F(PacotesClinicos, PrintingFromThePreviewKeepsThePageTotal)
{
    for (const auto& [pacote, classe] : {std::pair{"rpt_prescription.bpl", "TQRFrm_ReceitMed"},
                                         std::pair{"rpt_medical_notes.bpl", "TQRFrm_AnotMed"}}) {
        SCOPED_TRACE(pacote);
        Formulario f(pacote, classe, QStringLiteral("1;%1;").arg(kAtendLonga));
        ASSERT_TRUE(f.criado());
        const bool receita = QByteArray(pacote) == "rpt_prescription.bpl";
        const QList<ReportPage> previa = f.imprime();
        if (receita)
            ASSERT_GE(previa.size(), 2);
        else
            ASSERT_EQ(previa.size(), 1);
        const QString total = QStringLiteral(" de %1").arg(previa.size());
        EXPECT_EQ(texto(previa.last(), "QRSysDataNro_Pagina"), QStringLiteral("Página %1").arg(previa.size()) + total);
        // Printed from the preview: the printer settings, then one more pass.
        QTemporaryDir pasta;
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(pasta.filePath(QStringLiteral("receita.pdf")));
        f.relatorio()->Print(impressora);
        EXPECT_EQ(Tag(f.relatorio()), 0);
        const QList<ReportPage> impressas = f.relatorio()->Pages();
        ASSERT_EQ(impressas.size(), previa.size());
        for (int i = 0; i < impressas.size(); ++i)
            EXPECT_EQ(texto(impressas[i], "QRSysDataNro_Pagina"),
                      QStringLiteral("Página %1 de %2").arg(i + 1).arg(impressas.size()));
        EXPECT_TRUE(QFileInfo(impressora.outputFileName()).size() > 0);
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    }
}

// --- The specialist referral (rpt_specialist_referral) -------------------------------------------

namespace {

constexpr int kAtendComMedico = 954501;    // with the attendance's doctor and a certificate date
constexpr int kAtendSemMedico = 954502;    // without doctor nor certificate date, employee without Func_Ad
constexpr int kAtendSemEspecialidade = 954503;

// An attendance's exam row with a specialty, on the attendance's doctor and
// the exam row's own professional.
class EncEspecialista : public PacotesClinicos {
protected:
    static void SetUpTestSuite()
    {
        vemo::testing::TestServer::shared().logIn();
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Status) VALUES"
             " (954100, 'Metalúrgica Encaminha Ltda', 1, '33444555000166', 1, 0)");
        exec("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, Status) VALUES"
             " (954110, 954100, 2, 1, 'Usinagem', 0)");
        exec("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Status) VALUES (954111, 954100, 'Torneiro', 0)");
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, IE_RG, Funcionario, Status) VALUES"
             " (954300, 'Ana Encaminhada', 0, '11122233344', '445566', 1, 0),"
             " (954301, 'Bruno Sem Adicionais', 0, '55566677788', NULL, 1, 0)");
        exec("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo, Est_Civil) VALUES"
             " (954300, '1985-07-20', 1, 4), (954301, '1970-01-10', 0, 2)");
        exec("INSERT INTO Func_Ad (ID_Funcionario, Raca, Tipo_Sanguineo) VALUES (954300, 3, 0)");
        exec("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Cliente, Status, Vinculo)"
             " VALUES (954100, 954300, 'Ana Encaminhada', 1, 0, 0), (954100, 954301, 'Bruno Sem Adicionais', 1, 0, 0)");
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Profissional, Status) VALUES"
             " (954400, 'Marta Doutora', 2, 1, 0), (954401, 'Pedro Clínico', 2, 1, 0),"
             " (954402, 'Joana Enfermeira', 2, 1, 0), (954403, 'Lucas Fisioterapeuta', 2, 1, 0)");
        exec("INSERT INTO Prof_Cfg (ID_Profissional, Medico, Nro_CRM, UF_CRM, Nro_COREN, UF_COREN, Nro_CREFITO) VALUES"
             " (954400, 0, '11111', 'MG', NULL, NULL, NULL), (954401, 0, '22222', 'RJ', NULL, NULL, NULL),"
             " (954402, 1, NULL, NULL, '33333', 'BA', NULL), (954403, 1, NULL, NULL, NULL, NULL, '44444-F')");
        exec("INSERT INTO Especialidades (ID_Especialidade, Descricao, Status) VALUES (30001, 'Cardiologia Ocupacional', 0)");
        exec("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame, ID_Local,"
             " ID_Lotacao, ID_Cargo, ID_Medico, Dta_Atestado) VALUES"
             " (954501, 1, 954100, 954300, 3, 0, 954110, 954111, 954400, '2020-06-30'),"
             " (954502, 1, 954100, 954301, 7, 0, 954110, 954111, NULL, NULL),"
             " (954503, 1, 954100, 954300, 3, 0, 954110, 954111, 954400, NULL)");
        exec("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, ID_Especialista, DeveLaudo, ID_Profissional,"
             " Resultado) VALUES"
             " (954501, 2, 30001, 0, 954401, 3), (954501, 3, 30001, 1, NULL, 3),"
             " (954502, 2, 30001, 1, 954402, 3), (954502, 3, 30001, NULL, 954403, 3), (954502, 4, 30001, 0, NULL, 3),"
             " (954503, 2, NULL, 0, NULL, 3)");
    }

    static QString parametros(int atendimento, int exame) { return QStringLiteral("1;%1;%2;").arg(atendimento).arg(exame); }
};

const QString kSolicitacaoCurta = QStringLiteral("para fins do seu parecer, orientação e conduta em relatório sucinto.");
const QString kSolicitacaoLaudo = kSolicitacaoCurta + QStringLiteral(" Devendo retornar o laudo e seus resultados em anexo.");

} // namespace

TEST_F(EncEspecialista, SignatureTakesNameAndNumberOfTheExamProfessionalAndTheStateOfTheDoctor)
{
    struct Caso {
        int atendimento;
        int exame;
        const char* nome;
        const char* conselho;
    } casos[] = {
        // the exam's professional on an attendance with a doctor: his number, the doctor's state
        {kAtendComMedico, 2, "Pedro Clínico", "CRM Nº22222/MG"},
        // the attendance's doctor alone: the bare CRM number
        {kAtendComMedico, 3, "Marta Doutora", "11111/MG"},
        // a professional with a COREN number only, no doctor
        {kAtendSemMedico, 2, "Joana Enfermeira", "COREN Nº33333/BA"},
        // a CREFITO number has no state
        {kAtendSemMedico, 3, "Lucas Fisioterapeuta", "CREFITO Nº44444-F/"},
        // nobody: the defaults
        {kAtendSemMedico, 4, "Profissional Responsável", "Assinatura e Carimbo"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.atendimento) + "/" + std::to_string(c.exame));
        Formulario f("rpt_specialist_referral.bpl", "TQRFrm_EncEspecialista", parametros(c.atendimento, c.exame));
        ASSERT_TRUE(f.criado());
        const QList<ReportPage> paginas = f.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 1);
        const ReportPage& p = paginas[0];
        EXPECT_EQ(texto(p, "QRLbMedico"), QString::fromUtf8(c.nome));
        EXPECT_EQ(texto(p, "QRLbNro_Docto"), QString::fromUtf8(c.conselho));
        EXPECT_EQ(texto(p, "QRLbEspecialista"), QStringLiteral("Cardiologia Ocupacional,"));
    }
}

TEST_F(EncEspecialista, IdentificationRequestAndAge)
{
    struct Caso {
        int atendimento;
        int exame;
        QString solicitacao;
        QString funcionario, cpf, rg, sexo, estadoCivil, raca, idade;
    } casos[] = {
        {kAtendComMedico, 2, kSolicitacaoLaudo, QStringLiteral("Ana Encaminhada"), QStringLiteral("11122233344"),
         QStringLiteral("445566"), QStringLiteral("Feminino"), QStringLiteral("Seperado(a)"), QStringLiteral("Parda"),
         packs::fIdade(QDate(1985, 7, 20), QDate(2020, 6, 30))},
        {kAtendComMedico, 3, kSolicitacaoCurta, QStringLiteral("Ana Encaminhada"), QStringLiteral("11122233344"),
         QStringLiteral("445566"), QStringLiteral("Feminino"), QStringLiteral("Seperado(a)"), QStringLiteral("Parda"),
         packs::fIdade(QDate(1985, 7, 20), QDate(2020, 6, 30))},
        // DeveLaudo NULL reads as 0; no certificate date: the age today; no Func_Ad: no race
        {kAtendSemMedico, 3, kSolicitacaoLaudo, QStringLiteral("Bruno Sem Adicionais"), QStringLiteral("55566677788"),
         QStringLiteral("<nada>"), QStringLiteral("Masculino"), QStringLiteral("Casado(a)"), QStringLiteral("<nada>"),
         packs::fIdade(QDate(1970, 1, 10), QDate::currentDate())},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::to_string(c.atendimento) + "/" + std::to_string(c.exame));
        Formulario f("rpt_specialist_referral.bpl", "TQRFrm_EncEspecialista", parametros(c.atendimento, c.exame));
        EXPECT_EQ(f.relatorio()->ReportTitle(), QStringLiteral("Vemo® q5 - Encaminhamento ao Especialista"));
        const QList<ReportPage> paginas = f.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 1);
        const ReportPage& p = paginas[0];
        EXPECT_EQ(texto(p, "QRLbTitulo"), QStringLiteral("ENCAMINHAMENTO AO ESPECIALISTA"));
        EXPECT_EQ(texto(p, "QRLbNome_Cliente"), QStringLiteral("Metalúrgica Encaminha Ltda"));
        EXPECT_EQ(texto(p, "QRLbCNPJ"), QStringLiteral("33444555000166")) << "as stored";
        EXPECT_EQ(texto(p, "QRLbNome_Funcionario"), c.funcionario);
        EXPECT_EQ(texto(p, "QRLbCPF"), c.cpf);
        EXPECT_EQ(texto(p, "QRLbRG"), c.rg);
        EXPECT_EQ(texto(p, "QRLbSexo"), c.sexo);
        EXPECT_EQ(texto(p, "QRLbEst_Civil"), c.estadoCivil);
        EXPECT_EQ(texto(p, "QRLbRaca"), c.raca);
        EXPECT_EQ(texto(p, "QRLbTipo_Sanguineo"), QStringLiteral("<nada>")) << "blood type 0, or none";
        EXPECT_EQ(texto(p, "QRLbIdade"), c.idade);
        EXPECT_EQ(texto(p, "QRLbDsc_Lotacao"), QStringLiteral("Usinagem"));
        EXPECT_EQ(texto(p, "QRLbDsc_Cargo"), QStringLiteral("Torneiro"));
        EXPECT_EQ(textos(p, "QRLbSolicitacao").join(u' '), c.solicitacao);
        EXPECT_EQ(texto(p, "QRLbPagina"), QStringLiteral("Página 1 de 1"));
        EXPECT_EQ(texto(p, "QRLbEmissao"), QStringLiteral("Emissão:"));
        EXPECT_NE(p.FindItem(QStringLiteral("QRLbNome_Empresa")), nullptr) << "the provider's letterhead";
    }
}

// An attendance without environment and position: the referral and the
// medical notes print the patient with those lines blank.
TEST_F(EncEspecialista, WithoutEnvironmentAndPositionTheReferralAndNotesStillPrint)
{
    exec("UPDATE Atendimentos SET ID_Lotacao = NULL, ID_Cargo = NULL WHERE ID_Atendimento IN (954502, 953501)");
    const auto volta = qScopeGuard([] {
        exec("UPDATE Atendimentos SET ID_Lotacao = 954110, ID_Cargo = 954111 WHERE ID_Atendimento = 954502");
        exec("UPDATE Atendimentos SET ID_Lotacao = 953110, ID_Cargo = 953111 WHERE ID_Atendimento = 953501");
    });
    const struct {
        const char *pacote, *classe;
        QString parametros, esperado;
    } casos[] = {
        {"rpt_specialist_referral.bpl", "TQRFrm_EncEspecialista", parametros(kAtendSemMedico, 2),
         QStringLiteral("Bruno Sem Adicionais")},
        {"rpt_medical_notes.bpl", "TQRFrm_AnotMed", QStringLiteral("1;953501;"),
         QStringLiteral("Paciente refere dor lombar.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pacote);
        Formulario f(c.pacote, c.classe, c.parametros);
        const QList<ReportPage> paginas = f.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 1);
        EXPECT_EQ(texto(paginas[0], "QRLbDsc_Cargo"), QStringLiteral("<nada>"));
        const QString pdf = textoPdf(*f.relatorio(), "sem_ambiente_cargo").join(u' ');
        EXPECT_TRUE(pdf.contains(c.esperado)) << pdf.toStdString();
    }
}

TEST_F(EncEspecialista, ASecondPassAsksTheServerNothing)
{
    Formulario f("rpt_specialist_referral.bpl", "TQRFrm_EncEspecialista", parametros(kAtendSemMedico, 2));
    f.relatorio()->Prepare();
    ASSERT_TRUE(f.dados("CdsEncEspecialista")->Active());
    exec("UPDATE Pessoas SET Nome = 'Bruno Renomeado' WHERE ID_Pessoa = 954301");
    f.relatorio()->Prepare();
    exec("UPDATE Pessoas SET Nome = 'Bruno Sem Adicionais' WHERE ID_Pessoa = 954301");
    const ReportPage& p = f.relatorio()->Pages()[0];
    EXPECT_EQ(texto(p, "QRLbNome_Funcionario"), QStringLiteral("Bruno Sem Adicionais")) << "the row of the first pass";
    EXPECT_EQ(p.ItemsOf(QStringLiteral("QRLbNome_Empresa")).size(), 1) << "one letterhead";

    // Closing the form frees its data module and its connection.
    ASSERT_NE(packs::DM1, nullptr);
    f.form()->reject();
    EXPECT_EQ(packs::DM1, nullptr);
    EXPECT_EQ(f.form()->findChild<packs::TDM1*>(), nullptr);
}

TEST_F(EncEspecialista, AReferralWithoutItsRowStopsWithTheMessage)
{
    // An exam row without specialty, an exam the attendance does not have.
    for (const QString& p : {parametros(kAtendSemEspecialidade, 2), parametros(kAtendComMedico, 7)}) {
        SCOPED_TRACE(p.toStdString());
        messages.clear();
        Formulario f("rpt_specialist_referral.bpl", "TQRFrm_EncEspecialista", p);
        EXPECT_THROW(f.relatorio()->Prepare(), AbortException);
        EXPECT_EQ(messages.texts(), QStringList{packs::kEncaminhamentoSemDados});
    }
    // A parameter string that is no numbers reaches no query; the error goes to the host.
    Formulario f("rpt_specialist_referral.bpl", "TQRFrm_EncEspecialista", QStringLiteral("1;954501 OR 1=1;2;"));
    EXPECT_THROW(f.relatorio()->Prepare(), std::exception);
    EXPECT_FALSE(f.dados("CdsEncEspecialista")->Active());
}

// The attendances' module alone (its view right) reads every table the
// referral joins and its letterhead. The page goes to PDF (into
// VEMO_CAPTURAS when set).
TEST_F(EncEspecialista, PrintsForAUserWithTheAttendancesModuleOnly)
{
    const int usuario = vemo::testing::TestServer::testUserId();
    exec(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 4, 0)").arg(usuario));
    exec(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                        " Excluir) VALUES (%1, 4, 320, 0, 0, 1, 1, 1)")
             .arg(usuario));
    const auto devolve = qScopeGuard([usuario] {
        exec(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(usuario));
        exec(QStringLiteral("DELETE FROM Usu_PerfMenus WHERE ID_Usuario = %1").arg(usuario));
    });
    Formulario f("rpt_specialist_referral.bpl", "TQRFrm_EncEspecialista", parametros(kAtendComMedico, 2));
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    EXPECT_EQ(texto(paginas[0], "QRLbMedico"), QStringLiteral("Pedro Clínico"));
    EXPECT_NE(paginas[0].FindItem(QStringLiteral("QRLbNome_Empresa")), nullptr);

    QTemporaryDir temporaria;
    const QByteArray capturas = qgetenv("VEMO_CAPTURAS");
    const QString pasta = capturas.isEmpty() ? temporaria.path() : QString::fromLocal8Bit(capturas);
    QDir().mkpath(pasta);
    const QString pdf = pasta + QStringLiteral("/encaminhamento_especialista.pdf");
    ExportPDF(*f.relatorio(), pdf);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(f.relatorio()->Pages().size(), 1);
}

namespace {

constexpr int kCliCadastro = 955100;
constexpr int kCliOutro = 955200;
constexpr int kFuncDuasAdmissoes = 955300; // two admissions of two occupations each, a photo
constexpr int kFuncSemAdmissao = 955301;   // abroad, no admission, an odd category
constexpr int kFuncFixo = 955302;          // a landline of ten digits


// A client with a workplace, two positions and a work site; employees with
// their personal rows, admissions and occupations.
class FichaCadastral : public PacotesClinicos {
protected:
    static void SetUpTestSuite()
    {
        vemo::testing::TestServer::shared().logIn();
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Cliente, Status) VALUES"
             " (955100, 'Tecelagem Cadastro Ltda', 'Tecidos Cadastro', 1, '12345678000195', 1, 0),"
             " (955200, 'Outra Cliente Ltda', 'Outra', 1, '11222333000181', 1, 0)");
        exec("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, Cod_Setor, Status)"
             " VALUES (955110, 955100, 2, 1, 'Tecelagem', 'S01', 0), (955120, 955100, 1, 1, 'Filial Sul', NULL, 0)");
        exec("INSERT INTO Cli_LotaSub (ID_Lotacao, Nro_Docto) VALUES (955120, '98765432000110')");
        exec("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
             " (955111, 955100, 'Tecelão', 'C1', 0), (955112, 955100, 'Supervisor', 'C2', 0)");
        exec("INSERT INTO CBO_Ocupacoes (ID_CBO, Cod_CBO, Nom_Ocup) VALUES (95501, '998801', 'Tecelão de teste')");
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, IE_RG, CCM_NIT, Fone1, Email,"
             " Tipo_End, Endereco, End_Nro, Complemento, Bairro, Cod_Municipio, UF, Cep, Funcionario, Status) VALUES"
             " (955300, 'Marcos Cadastrado', 'Marquinhos', 0, '12345678909', '112223334', '12345678901',"
             " '11987654321', 'marcos@exemplo.com.br', 'Rua', 'das Flores', '12', 'Apto 3', 'Jardim', 3550308, 'SP',"
             " '01310100', 1, 0),"
             " (955301, 'Jean Estrangeiro', NULL, 0, NULL, NULL, NULL, '0800123456', NULL, NULL, NULL, NULL, NULL,"
             " NULL, NULL, NULL, NULL, 1, 0),"
             " (955302, 'Lia Fixo', NULL, 0, '98765432100', NULL, NULL, '1133445566', NULL, NULL, NULL, NULL, NULL,"
             " NULL, NULL, NULL, NULL, 1, 0)");
        exec("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo, Est_Civil, Foto, Orgao_EmissorRG, UF_RG,"
             " Nro_CTPS, Serie_CTPS, UF_CTPS, Cod_Pais) VALUES"
             " (955300, '1990-03-04', 0, 2, 0, 'SSP', 'SP', '1234567', '0012', 'RJ', 105),"
             " (955301, NULL, 1, 9, 1, NULL, NULL, NULL, NULL, NULL, 999),"
             " (955302, '1975-12-01', 1, 0, 1, NULL, NULL, NULL, NULL, NULL, 105)");
        exec("INSERT INTO Func_Ad (ID_Funcionario, Cod_Municipio, Raca, Tipo_Sanguineo, Enq_Deficiencia, Deficiencia)"
             " VALUES (955300, 3304557, 1, 5, 4, 2), (955301, NULL, 0, 0, 0, 0), (955302, NULL, 4, 8, 2, 1)");
        exec("INSERT INTO Func_Obs (ID_Funcionario, Obs) VALUES (955300, 'Canhoto')");
        exec("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Cliente, Status, Vinculo,"
             " codCateg) VALUES (955100, 955300, 'Marcos Cadastrado', 1, 0, 1, 901),"
             " (955100, 955301, 'Jean Estrangeiro', 1, 0, 1, 910), (955100, 955302, 'Lia Fixo', 1, 0, 0, NULL),"
             " (955200, 955300, 'Marcos Cadastrado', 1, 0, 0, NULL)");
        exec("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Matricula) VALUES"
             " (955401, 955100, 955300, '2010-01-04', 'M1'), (955402, 955100, 955300, '2015-02-02', 'M2'),"
             " (955403, 955100, 955302, '2020-01-02', 'M3')");
        exec("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo, ID_CBO, Dta_Inicio,"
             " Dta_Final) VALUES"
             " (955401, 955501, 0, 955110, 955111, 95501, '2010-01-04', '2012-12-31'),"
             " (955401, 955502, 955120, 955110, 955112, NULL, '2013-01-01', '2014-12-31'),"
             " (955402, 955503, 0, 955110, 955111, 95501, '2015-02-02', '2018-06-30'),"
             " (955402, 955504, 955120, 955110, 955112, 95501, '2018-07-01', NULL),"
             " (955403, 955505, 0, 955110, 955111, NULL, '2020-01-02', NULL)");
        exec("UPDATE Func_Admissoes SET ID_Ocupacao = CASE ID_Admissao WHEN 955401 THEN 955502 WHEN 955402 THEN 955504"
             " ELSE 955505 END WHERE ID_Admissao BETWEEN 955401 AND 955403");
        exec("UPDATE Cli_Funcionarios SET ID_Admissao = 955402, ID_Ocupacao = 955504"
             " WHERE ID_Cliente = 955100 AND ID_Funcionario = 955300");
        exec("UPDATE Cli_Funcionarios SET ID_Admissao = 955403, ID_Ocupacao = 955505"
             " WHERE ID_Cliente = 955100 AND ID_Funcionario = 955302");
    }

    static QString parametros(int funcionario, int cliente = kCliCadastro)
    {
        return QStringLiteral("1;%1;%2;").arg(cliente).arg(funcionario);
    }
    static QString envelope(int funcionario, int cliente = kCliCadastro)
    {
        return QStringLiteral("%1;%2;").arg(cliente).arg(funcionario);
    }
};

} // namespace

TEST_F(FichaCadastral, PersonalDataOnceAndEveryOccupationOfEveryAdmission)
{
    Formulario f("rpt_registration_sheet.bpl", "TQRFrm_FCadastral", parametros(kFuncDuasAdmissoes));
    ASSERT_TRUE(f.criado());
    EXPECT_EQ(f.relatorio()->ReportTitle(), QStringLiteral("Vemo® q5 - Ficha Cadastral"));
    // The photo of the employee's folder of the file store.
    TServerMethodsClient(packs::DM1->SQLConn)
        .fUpLoadFileServer(QStringLiteral("Funcionarios\\ID_Func955300"), QStringLiteral("Foto.jpg"),
                           vemo::test::JpegBytes(60, 80));
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];

    const std::pair<const char*, QString> pessoais[] = {
        {"QRLbTitulo", QStringLiteral("FICHA CADASTRAL")},
        {"QRLbNro_Funcionario", QStringLiteral("0955300")},
        {"QRLbNome_Funcionario", QStringLiteral("Marcos Cadastrado")},
        {"QRLbApelido", QStringLiteral("Marquinhos")},
        {"QRLbDta_Nascimento", QStringLiteral("04/03/1990")},
        {"QRLbIdade", packs::fIdade(QDate(1990, 3, 4), QDate::currentDate())},
        {"QRLbSexo", QStringLiteral("Masculino")},
        {"QRLbEst_Civil", QStringLiteral("Casado(a)")},
        {"QRLbRaca", QStringLiteral("Branca")},
        {"QRLbTipo_Sanguineo", QStringLiteral("O+")},
        {"QRLbNacionalidade", QStringLiteral("Brasileiro(a)")},
        {"QRLbNaturalDe", QStringLiteral("Rio de Janeiro")},
        {"QRLbIE_RG", QStringLiteral("112223334")},
        {"QRLbOrgao_EmissorRG", QStringLiteral("SSP")},
        {"QRLbUF_RG", QStringLiteral("SP")},
        {"QRLbCPF", QStringLiteral("123.456.789-09")},
        {"QRLbNro_CTPS", QStringLiteral("1234567")},
        {"QRLbSerie_CTPS", QStringLiteral("0012")},
        {"QRLbUF_CTPS", QStringLiteral("RJ")},
        {"QRLbCCM_NIT", QStringLiteral("123.45678.90-1")},
        {"QRLbEnq_Deficiencia", QStringLiteral("Portador de Deficiência Habilitado")},
        {"QRLbTipo_Deficiencia", QStringLiteral("Múltipla")},
        {"QRLbTipo_Funcionario", QStringLiteral("Estagiário")},
        {"QRLbEndereco", QStringLiteral("das Flores")},
        {"QRLbEnd_Nro", QStringLiteral("12")},
        {"QRLbComplemento", QStringLiteral("Apto 3")},
        {"QRLbBairro", QStringLiteral("Jardim")},
        {"QRLbMunicipio", QStringLiteral("São Paulo")},
        {"QRLbUF", QStringLiteral("SP")},
        {"QRLbCep", QStringLiteral("01310-100")},
        {"QRLbFone1", QStringLiteral("(11)98765-4321")},
        {"QRLbEmail", QStringLiteral("marcos@exemplo.com.br")},
        // cleared and left empty
        {"QRLbGrau_Instrucao", QString()},
        {"QRLbAfastado", QString()},
    };
    for (const auto& [nome, valor] : pessoais)
        EXPECT_EQ(textos(p, nome), valor.isEmpty() ? QStringList{} : QStringList{valor}) << nome;

    const QList<const PageItem*> fotos = p.ItemsOf(QStringLiteral("QRImgFoto"));
    ASSERT_EQ(fotos.size(), 1);
    EXPECT_EQ(fotos[0]->image.size(), QSize(60, 80));

    // Four occupations, ended ones included, as the server gives them.
    QStringList linhas;
    const QStringList empresas = textos(p, "QRLbEmpresa_Lotacao");
    const QStringList legendas = textos(p, "QRLbCapEmpresa");
    const QStringList cnpjs = textos(p, "QRLbCNPJ");
    const QStringList cargos = textos(p, "QRLbDsc_Cargo");
    const QStringList cbos = textos(p, "QRLbCBO");
    const QStringList inicios = textos(p, "QRLbDta_Inicio");
    ASSERT_EQ(empresas.size(), 4);
    for (int i = 0; i < 4; ++i)
        linhas << QStringList{legendas[i], empresas[i], cnpjs[i], cargos[i], cbos[i], inicios[i]}.join(u'|');
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{
                          QStringLiteral("Empresa|Tecelagem Cadastro Ltda (Sede)|12.345.678/0001-95|Tecelão|"
                                         "9988-01 - Tecelão de teste|02/02/2015"),
                          QStringLiteral("Empresa|Tecelagem Cadastro Ltda (Sede)|12.345.678/0001-95|Tecelão|"
                                         "9988-01 - Tecelão de teste|04/01/2010"),
                          QStringLiteral("Local Lotação|Filial Sul|98.765.432/0001-10|Supervisor| - |01/01/2013"),
                          QStringLiteral("Local Lotação|Filial Sul|98.765.432/0001-10|Supervisor|"
                                         "9988-01 - Tecelão de teste|01/07/2018"),
                      }));
    EXPECT_EQ(textos(p, "QRLbFantasia"), QStringList(4, QStringLiteral("Tecidos Cadastro")));
    EXPECT_EQ(textos(p, "QRLbDsc_Lotacao"), QStringList(4, QStringLiteral("Tecelagem")));
    EXPECT_EQ(texto(p, "QRSysDataNro_Pagina"), QStringLiteral("Página 1 de 1"));

    // The PDF carries the same sheet.
    const QStringList pdf = textoPdf(*f.relatorio(), "ficha_cadastral");
    ASSERT_EQ(pdf.size(), 1);
    for (const char* t : {"FICHA CADASTRAL", "Marcos Cadastrado", "Lotações em Atividade do Funcionário",
                          "Portador de Deficiência Habilitado", "Filial Sul", "Tecelagem Cadastro Ltda (Sede)",
                          "Página 1 de 1"})
        EXPECT_TRUE(pdf[0].contains(QString::fromUtf8(t))) << t << "\n" << pdf[0].toStdString();
}

// The code tables and the telephone masks, one employee a case; without an
// admission the occupation line names the client's head office.
TEST_F(FichaCadastral, CodeTablesTelephonesAndTheHeadOfficeWithoutAdmission)
{
    struct Caso {
        int funcionario;
        const char *fone, *estadoCivil, *raca, *sangue, *enquadramento, *deficiencia, *nacionalidade, *categoria;
        int linhas;
    } casos[] = {
        // a number starting with 0 (eleven places: the blank of the missing digit stays);
        // marital status 9 and category 910 have no text; no photo; no disability, no kind of one
        {kFuncSemAdmissao, "0800 123 456 ", "<nada>", "Não Informado", "Não Informado", "Não Aplicável", "<nada>",
         "Estrangeiro(a)", "<nada>", 1},
        // ten digits; no category: an employee
        {kFuncFixo, "(11)3344-5566", "Não Informado", "Amarela", "AB-", "Beneficiário Reabilitado", "Visual",
         "Brasileiro(a)", "Funcionário", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.funcionario);
        Formulario f("rpt_registration_sheet.bpl", "TQRFrm_FCadastral", parametros(c.funcionario));
        const QList<ReportPage> paginas = f.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        ASSERT_EQ(paginas.size(), 1);
        const ReportPage& p = paginas[0];
        EXPECT_EQ(texto(p, "QRLbFone1"), QString::fromUtf8(c.fone));
        EXPECT_EQ(texto(p, "QRLbEst_Civil"), QString::fromUtf8(c.estadoCivil));
        EXPECT_EQ(texto(p, "QRLbRaca"), QString::fromUtf8(c.raca));
        EXPECT_EQ(texto(p, "QRLbTipo_Sanguineo"), QString::fromUtf8(c.sangue));
        EXPECT_EQ(texto(p, "QRLbEnq_Deficiencia"), QString::fromUtf8(c.enquadramento));
        EXPECT_EQ(texto(p, "QRLbTipo_Deficiencia"), QString::fromUtf8(c.deficiencia));
        EXPECT_EQ(texto(p, "QRLbNacionalidade"), QString::fromUtf8(c.nacionalidade));
        EXPECT_EQ(texto(p, "QRLbTipo_Funcionario"), QString::fromUtf8(c.categoria));
        EXPECT_EQ(p.ItemsOf(QStringLiteral("QRLbEmpresa_Lotacao")).size(), c.linhas);
        EXPECT_TRUE(p.ItemsOf(QStringLiteral("QRImgFoto")).isEmpty()) << "no photo flag, no picture";
    }
    Formulario f("rpt_registration_sheet.bpl", "TQRFrm_FCadastral", parametros(kFuncSemAdmissao));
    const ReportPage p = f.imprime()[0];
    EXPECT_EQ(texto(p, "QRLbCapEmpresa"), QStringLiteral("Empresa"));
    EXPECT_EQ(texto(p, "QRLbEmpresa_Lotacao"), QStringLiteral("Tecelagem Cadastro Ltda (Sede)"));
    EXPECT_EQ(texto(p, "QRLbCNPJ"), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(texto(p, "QRLbDsc_Cargo"), QStringLiteral("<nada>"));
}

TEST_F(FichaCadastral, ParameterStringThatIsNoNumberReachesNoQuery)
{
    Formulario f("rpt_registration_sheet.bpl", "TQRFrm_FCadastral",
                 QStringLiteral("1;955100;955300 OR 1=1;"));
    f.imprime();
    EXPECT_TRUE(messages.texts().value(0).startsWith(packs::kErroRelatorio + QStringLiteral(":\n")));
    EXPECT_FALSE(f.dados("CdsFCadastral")->Active());
}

TEST_F(FichaCadastral, EnvelopeShowsTheCurrentOccupationOnly)
{
    Formulario f("rpt_record_envelope.bpl", "TQRFrm_EnvProntuario", envelope(kFuncDuasAdmissoes));
    ASSERT_TRUE(f.criado());
    EXPECT_EQ(f.relatorio()->ReportTitle(), QStringLiteral("Vemo® q5 - Envelope de Prontuário"));
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    EXPECT_EQ(textos(p, "QRLbNome_Funcionario"), QStringList{QStringLiteral("Marcos Cadastrado")});
    EXPECT_EQ(texto(p, "QRLbDsc_Lotacao"), QStringLiteral("Tecelagem"));
    EXPECT_EQ(texto(p, "QRLbDsc_Cargo"), QStringLiteral("Supervisor"));
    EXPECT_EQ(texto(p, "QRLbIE_RG"), QStringLiteral("112223334"));
    EXPECT_EQ(texto(p, "QRLbCPF"), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(texto(p, "QRLbNome_Cliente"), QStringLiteral("Tecelagem Cadastro Ltda"));
    EXPECT_EQ(texto(p, "QRLbCNPJ"), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(p.FindItem(QStringLiteral("QRLbNome_Empresa")), nullptr) << "no letterhead";
    EXPECT_EQ(p.FindItem(QStringLiteral("QRSysDataNro_Pagina")), nullptr) << "no page number";
    EXPECT_GT(p.size.width(), p.size.height()) << "landscape";

    const QStringList pdf = textoPdf(*f.relatorio(), "envelope_prontuario");
    ASSERT_EQ(pdf.size(), 1);
    for (const char* t : {"PRONTUÁRIO MÉDICO", "Marcos Cadastrado", "DIGITADO", "EMISSÃO ASO", "REALIZAÇÃO EX. COMPL.",
                          "SOLICITAÇÃO EX. COMPL.", "EXAME", "DATA", "MÉDICO", "Empresa:", "CNPJ:"})
        EXPECT_TRUE(pdf[0].contains(QString::fromUtf8(t))) << t << "\n" << pdf[0].toStdString();
    EXPECT_EQ(pdf[0].count(QStringLiteral("ADM")), 10);
    EXPECT_EQ(pdf[0].count(QStringLiteral("DEM")), 10);
    EXPECT_EQ(pdf[0].count(QStringLiteral("DR.")), 10);
}

// No current admission, or another client's identifier: no row, an empty
// page.
TEST_F(FichaCadastral, EnvelopeWithoutItsRowPrintsAnEmptyPage)
{
    for (const QString& p : {envelope(kFuncSemAdmissao), envelope(kFuncDuasAdmissoes, kCliOutro)}) {
        SCOPED_TRACE(p.toStdString());
        Formulario f("rpt_record_envelope.bpl", "TQRFrm_EnvProntuario", p);
        const QList<ReportPage> paginas = f.imprime();
        EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
        EXPECT_TRUE(f.dados("CdsEnvProntuario")->Active());
        EXPECT_TRUE(f.dados("CdsEnvProntuario")->IsEmpty());
        ASSERT_EQ(paginas.size(), 1);
        EXPECT_EQ(paginas[0].FindItem(QStringLiteral("QRLbTitulo")), nullptr);
    }
}

// --- Referral slip (rpt_referral_slip) -------------------------------------------------------------------------

namespace {

constexpr int kGuiaRegistro = 956601;    // from the employee record, at a site: four exams, one performed
constexpr int kGuiaAtendimento = 956602; // from an attendance, at the head office: one exam, complementary
constexpr int kGuiaLonga = 956603;       // 31 exams
constexpr int kGuiaSemExame = 956604;

// A client with a site, a workplace and a position, an employee, a
// laboratory with its address and telephone, exams (one with its
// preparation) and the slips above.
class GuiaEncaminhamento : public PacotesClinicos {
protected:
    static void SetUpTestSuite()
    {
        vemo::testing::TestServer::shared().logIn();
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Tipo_End, Endereco, End_Nro,"
             " Bairro, Cod_Municipio, UF, Cep, Fone1, Cliente, Parceiro, Status) VALUES"
             " (956100, 'Caldeiraria Guia Ltda', 'Caldeiraria', 1, '12345678000195', 'Rua', 'do Aço', '10', 'Centro',"
             " 3550308, 'SP', '01310100', NULL, 1, 0, 0),"
             " (956400, 'Laboratório Vida', NULL, 1, '11222333000181', 'Av.', 'Brasil', '500', 'Jardins', 3550308,"
             " 'SP', '01430001', '1133334444', 0, 1, 0)");
        exec("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, Status) VALUES"
             " (956110, 956100, 2, 1, 'Solda', 0), (956120, 956100, 1, 1, 'Unidade Leste', 0)");
        exec("INSERT INTO Cli_LotaSub (ID_Lotacao, Tipo_Pessoa, Nro_Docto, Tipo_End, Endereco, End_Nro, Complemento,"
             " Bairro, Cod_Municipio, Cep, UF) VALUES (956120, 1, '98765432000110', 'Rod.', 'Leste', 'km 3', 'Galpão B',"
             " 'Distrito', 3304557, '20000000', 'RJ')");
        exec("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Status) VALUES (956111, 956100, 'Soldador', 0)");
        exec("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, IE_RG, Funcionario, Status) VALUES"
             " (956300, 'Bruno Soldador', 0, '12345678909', '223334445', 1, 0)");
        exec("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (956300, '1985-07-20', 0)");
        exec("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Nome_Funcionario, Cliente, Status, Vinculo)"
             " VALUES (956100, 956300, 'Bruno Soldador', 1, 0, 0)");
        exec("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status)"
             " SELECT 956700 + n, 'Exame Guia ' || lpad(n::text, 2, '0'), 0, 0 FROM generate_series(1, 31) AS n");
        exec("INSERT INTO Prod_Ad (ID_Produto, Preparo) VALUES (956701, 'Jejum de 8 horas')");
        exec("INSERT INTO Guia_Enc (ID_GuiaEnc, ID_Cliente, ID_Funcionario, ID_UnidAtend, ID_Local, ID_Lotacao,"
             " ID_Cargo, Tipo_Exame, Orig_Registro, Status, Dta_Cad) VALUES"
             " (956601, 956100, 956300, 956400, 956120, 956110, 956111, 3, 0, 0, '2026-12-10'),"
             " (956602, 956100, 956300, 956400, 0, 956110, 956111, 8, 1, 0, '2026-12-11'),"
             " (956603, 956100, 956300, 956400, 0, 956110, 956111, 2, 0, 0, '2026-12-12'),"
             " (956604, 956100, 956300, 956400, 0, 956110, 956111, 2, 0, 0, '2026-12-12')");
        exec("INSERT INTO GuiaEnc_Exames (ID_GuiaEnc, ID_Exame, DscExame, Status)"
             " SELECT 956601, 956700 + n, 'x', CASE WHEN n = 2 THEN 0 ELSE 1 END FROM generate_series(1, 4) AS n");
        exec("INSERT INTO GuiaEnc_Exames (ID_GuiaEnc, ID_Exame, DscExame, Status) VALUES (956602, 956703, 'x', 1)");
        exec("INSERT INTO GuiaEnc_Exames (ID_GuiaEnc, ID_Exame, DscExame, Status)"
             " SELECT 956603, 956700 + n, 'x', 1 FROM generate_series(1, 31) AS n");
    }

    static QString parametros(int guia) { return QStringLiteral("1;%1;").arg(guia); }

    // The stub's exam frame's height as designed (its outline is drawn
    // inside it).
    static double quadro(const ReportPage& p)
    {
        const PageItem* q = p.FindItem(QStringLiteral("QRShapeExames"));
        return q ? q->rect.height() + q->penWidth : -1;
    }
};

} // namespace

TEST(GuiaEncRegrasPacote, MarksPreparationKindAndStubSizes)
{
    EXPECT_EQ(packs::fMarcaRealizado(0), QStringLiteral("(  X  )"));
    EXPECT_EQ(packs::fMarcaRealizado(1), QStringLiteral("(      )"));
    EXPECT_EQ(packs::fMarcaRealizado(QVariant()), QStringLiteral("(      )"));
    EXPECT_EQ(packs::fTextoPreparo(QStringLiteral("Jejum")), QString(53, u' ') + QStringLiteral("Jejum"));
    EXPECT_EQ(packs::fTextoPreparo(QStringLiteral("  ")), QString());
    EXPECT_EQ(packs::fDscTipoExameGuia(7), QStringLiteral("Consulta Médica"));
    EXPECT_EQ(packs::fDscTipoExameGuia(8), QStringLiteral("Complementares"));
    EXPECT_EQ(packs::fDscTipoExameGuia(9), QString());
    const struct {
        int exames;
        std::optional<double> altura;
    } casos[] = {{0, std::nullopt}, {1, 15}, {3, 15}, {4, 27}, {6, 27}, {7, 39}, {30, 123}, {31, std::nullopt}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.exames);
        EXPECT_EQ(packs::fAlturaQuadroCanhoto(c.exames), c.altura);
    }
}

// From the employee record at a site: no client number, the site with its
// address; four exams fill the stub's first row left to right and start its
// second; the performed one is marked on the page and in the stub; the
// preparation prints under its exam only; the signatures after the last one.
TEST_F(GuiaEncaminhamento, ASlipOfTheEmployeeRecordWithItsStub)
{
    Formulario f("rpt_referral_slip.bpl", "TQRFrm_GuiaEnc", parametros(kGuiaRegistro));
    ASSERT_TRUE(f.criado());
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 1);
    const ReportPage& p = paginas[0];
    EXPECT_EQ(texto(p, "QRLbTitulo"), QStringLiteral("GUIA DE ENCAMINHAMENTO"));
    EXPECT_EQ(texto(p, "QRLbID_GuiaEnc"), QStringLiteral("956601"));
    EXPECT_EQ(texto(p, "QRLbDta_Cad"), QStringLiteral("10/12/2026"));
    EXPECT_EQ(texto(p, "QRLbDsc_TipoExame"), QStringLiteral("Periódico"));
    EXPECT_EQ(p.FindItem(QStringLiteral("QRLbID_Cliente")), nullptr) << "the client's number is for attendances' slips";
    EXPECT_EQ(p.FindItem(QStringLiteral("QRLbCapCliente")), nullptr);
    EXPECT_EQ(texto(p, "QRLbNome_Cliente"), QStringLiteral("Caldeiraria Guia Ltda"));
    EXPECT_EQ(texto(p, "QRLbCNPJ"), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(texto(p, "QRLbNome_Local"), QStringLiteral("Unidade Leste"));
    EXPECT_EQ(texto(p, "QRLbSCNPJ"), QStringLiteral("98.765.432/0001-10"));
    EXPECT_EQ(texto(p, "QRLbEndereco"), QStringLiteral("Rod. Leste")) << "the site's address";
    EXPECT_EQ(texto(p, "QRLbComplemento"), QStringLiteral("Galpão B"));
    EXPECT_EQ(texto(p, "QRLbNome_UA"), QStringLiteral("Laboratório Vida"));
    EXPECT_EQ(texto(p, "QRLbUAEndereco"), QStringLiteral("Av. Brasil"));
    EXPECT_EQ(texto(p, "QRLbUAFone"), QStringLiteral("(11)3333-4444"));
    EXPECT_EQ(texto(p, "QRLbNome_Funcionario"), QStringLiteral("Bruno Soldador"));
    EXPECT_EQ(texto(p, "QRLbCPF"), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(texto(p, "QRLbDsc_Lotacao"), QStringLiteral("Solda"));
    EXPECT_EQ(texto(p, "QRLbDsc_Cargo"), QStringLiteral("Soldador"));
    EXPECT_EQ(textos(p, "QRLbDsc_Exame"), (QStringList{"Exame Guia 01", "Exame Guia 02", "Exame Guia 03", "Exame Guia 04"}));
    EXPECT_EQ(textos(p, "QRLbRealizado"), (QStringList{"(      )", "(  X  )", "(      )", "(      )"}));
    EXPECT_EQ(textos(p, "QRLbPreparo"), QStringList{QString(53, u' ') + QStringLiteral("Jejum de 8 horas")});
    EXPECT_NE(p.FindItem(QStringLiteral("QRLbData_Realizacao")), nullptr);

    EXPECT_EQ(texto(p, "QRLbCanhotoNumero"), QStringLiteral("Guia Nº 956601"));
    EXPECT_EQ(texto(p, "QRLbCanhotoUnidade"), QStringLiteral("Laboratório Vida"));
    EXPECT_EQ(texto(p, "QRLbCanhotoTipo"), QStringLiteral("Periódico"));
    const PageItem* e1 = p.FindItem(QStringLiteral("QRLbExame1"));
    const PageItem* e3 = p.FindItem(QStringLiteral("QRLbExame3"));
    const PageItem* e4 = p.FindItem(QStringLiteral("QRLbExame4"));
    ASSERT_TRUE(e1 && e3 && e4);
    EXPECT_EQ(e1->text, QStringLiteral("Exame Guia 01"));
    EXPECT_EQ(e4->text, QStringLiteral("Exame Guia 04"));
    EXPECT_LT(e1->rect.left(), e3->rect.left()) << "the first row left to right";
    EXPECT_DOUBLE_EQ(e1->rect.top(), e3->rect.top());
    EXPECT_GT(e4->rect.top(), e1->rect.top()) << "the fourth exam starts the second row";
    EXPECT_EQ(texto(p, "QRLbMarca2"), QStringLiteral("(  X  )"));
    EXPECT_EQ(p.FindItem(QStringLiteral("QRLbExame5")), nullptr);
    EXPECT_DOUBLE_EQ(quadro(p), 27) << "two rows";
    EXPECT_EQ(texto(p, "QRLbAssinatura"), QStringLiteral("Assinatura do Responsável Laboratório"));

    const QStringList pdf = textoPdf(*f.relatorio(), "guia_encaminhamento");
    ASSERT_EQ(pdf.size(), 1);
    for (const char* t : {"GUIA DE ENCAMINHAMENTO", "956601", "Caldeiraria Guia Ltda", "Unidade Leste",
                          "Laboratório Vida", "Bruno Soldador", "Exame Guia 01", "(  X  )", "Preparo Antes da Realização:",
                          "Jejum de 8 horas", "Carimbo/Assinatura", "Assinatura do Funcionário", "Guia Nº 956601",
                          "Assinatura do Responsável Laboratório", "Página 1 de 1"}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(pdf[0].contains(QString(QString::fromUtf8(t)).simplified())) << pdf[0].toStdString();
    }
}

// From an attendance at the head office: the client's number, neither the
// site nor the address; a complementary slip names its kind; one exam makes
// a stub of one row. A slip of 31 exams prints all on the page and 30 in the
// stub, whose frame keeps its last size; a slip without exams prints none.
TEST_F(GuiaEncaminhamento, AttendanceSlipLongSlipAndEmptySlip)
{
    {
        Formulario f("rpt_referral_slip.bpl", "TQRFrm_GuiaEnc", parametros(kGuiaAtendimento));
        const QList<ReportPage> paginas = f.imprime();
        ASSERT_EQ(paginas.size(), 1);
        const ReportPage& p = paginas[0];
        EXPECT_EQ(texto(p, "QRLbID_Cliente"), QStringLiteral("956100"));
        EXPECT_EQ(p.FindItem(QStringLiteral("QRLbNome_Local")), nullptr);
        EXPECT_EQ(p.FindItem(QStringLiteral("QRLbEndereco")), nullptr);
        EXPECT_EQ(texto(p, "QRLbDsc_TipoExame"), QStringLiteral("Complementares"));
        EXPECT_EQ(textos(p, "QRLbDsc_Exame"), QStringList{QStringLiteral("Exame Guia 03")});
        EXPECT_EQ(textos(p, "QRLbPreparo"), QStringList());
        EXPECT_DOUBLE_EQ(quadro(p), 15);
    }
    {
        Formulario f("rpt_referral_slip.bpl", "TQRFrm_GuiaEnc", parametros(kGuiaLonga));
        const QList<ReportPage> paginas = f.imprime();
        ASSERT_GE(paginas.size(), 1);
        QStringList exames, canhoto;
        double altura = -1;
        for (const ReportPage& p : paginas) {
            exames += textos(p, "QRLbDsc_Exame");
            for (int i = 1; i <= 31; ++i)
                canhoto += textos(p, QStringLiteral("QRLbExame%1").arg(i).toLatin1().constData());
            if (quadro(p) > 0)
                altura = quadro(p);
        }
        EXPECT_EQ(exames.size(), 31);
        EXPECT_EQ(canhoto.size(), 30);
        EXPECT_FALSE(canhoto.contains(QStringLiteral("Exame Guia 31")));
        EXPECT_DOUBLE_EQ(altura, 123) << "no sizing over 30: the frame keeps its design, ten rows";
    }
    {
        Formulario f("rpt_referral_slip.bpl", "TQRFrm_GuiaEnc", parametros(kGuiaSemExame));
        const QList<ReportPage> paginas = f.imprime();
        EXPECT_EQ(f.dados("CdsGuiaEnc")->RecordCount(), 0);
        for (const ReportPage& p : paginas)
            EXPECT_EQ(p.FindItem(QStringLiteral("QRLbTitulo")), nullptr);
    }
}
