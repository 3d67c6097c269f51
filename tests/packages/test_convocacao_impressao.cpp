// The convocation's blank audiometry forms on the clinical forms' fixture of
// the real server: the audiometry form (linked into the program) and the
// audiometry anamnesis (loaded from the build's Packages folder) print one
// blank form per selected, active employee due for the audiometry, read back
// from their PDFs; the batch print of the program launches them with the
// rows injected and leaves the rows unfiltered; a missing package file is
// named and nothing is loaded (VEMO_CAPTURAS: a folder for the PDFs).

#include "FichasClinicasSupport.h"

#include "clinic/UConvocacaoImpressao.h"
#include "clinic/UConvocacaoImpressaoRegras.h"
#include "clinic/UPrinc_Convocacao.h"
#include "core/UConvocacaoCampos.h"
#include "core/UDM1.h"
#include "core/MainWindowState.h"
#include "packages/clinical/UQR_FAudio.h"
#include "packages/support/UFuncoes_Packs.h"
#include "platform/remote/RemoteSettings.h"
#include "platform/report/PageRenderer.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/EventGuard.h"
#include "support/PdfTexts.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <QDate>

using namespace fichas;
using namespace vemo;

namespace {

constexpr int kSemCadastro = 5397; // convoked, but not among the client's employees
constexpr int kDesmarcado = 5398;
constexpr int kAfastado = 5399;

class ConvocacaoImpressao : public FichasServidor {
protected:
    static void SetUpTestSuite()
    {
        FichasServidor::SetUpTestSuite();
        // The client's audiometry anamnesis: the record's questionnaire.
        exec(QStringLiteral("UPDATE Cli_AD SET ID_AnamAudio = 62 WHERE ID_Cliente = %1").arg(kCliente));
        exec("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (8, 'Audiometria', 0, 0)"
             " ON CONFLICT DO NOTHING");
    }

    // The convocation: the woman due for the audiometry and the visual
    // acuity, the man for the audiometry, an employee the client does not
    // know, one deselected and one on leave; the clinical exam of all.
    static void preenche(ClientDataSet* c)
    {
        struct Linha {
            const char* nome;
            int id;
            int exame;
            int selecao;
            int status;
        };
        const Linha linhas[] = {{"Rita Moldadora", kMulher, 8, 0, 0},     {"Rita Moldadora", kMulher, 10, 0, 0},
                                {"Rita Moldadora", kMulher, 1, 0, 0},     {"Otto Fundidor", kHomem, 8, 0, 0},
                                {"Otto Fundidor", kHomem, 1, 0, 0},       {"Bruno Novato", kSemCadastro, 8, 0, 0},
                                {"Ana Desmarcada", kDesmarcado, 8, 1, 0}, {"Bia Afastada", kAfastado, 8, 0, 1}};
        for (const Linha& l : linhas) {
            c->Append();
            c->FieldByName("Nome_Funcionario")->SetAsString(QString::fromUtf8(l.nome));
            c->FieldByName("ID_Funcionario")->SetAsInteger(l.id);
            c->FieldByName("ID_Cliente")->SetAsInteger(kCliente);
            c->FieldByName("ID_Local")->SetAsInteger(0);
            c->FieldByName("Sexo")->SetAsInteger(l.id == kHomem ? 0 : 1);
            c->FieldByName("Est_Civil")->SetAsInteger(2);
            c->FieldByName("Tipo_Sanguineo")->SetAsInteger(5);
            c->FieldByName("RG")->SetAsString(QStringLiteral("12.345.678-9"));
            c->FieldByName("CPF")->SetAsString(QStringLiteral("12345678909"));
            if (l.id != kSemCadastro)
                c->FieldByName("Dta_Nascimento")->SetValue(QDate(1990, 3, 4));
            c->FieldByName("Dsc_Amb")->SetAsString(QStringLiteral("Moldagem"));
            c->FieldByName("Dsc_Cargo")->SetAsString(QStringLiteral("Moldador"));
            c->FieldByName("ID_Exame")->SetAsInteger(l.exame);
            c->FieldByName("Selecao")->SetAsInteger(l.selecao);
            c->FieldByName("Status")->SetAsInteger(l.status);
            c->FieldByName("indOcupacao")->SetAsInteger(0);
            c->Post();
        }
    }

    // The form's report to PDF, its pages' texts.
    static QStringList pdf(Report& r, const char* nome)
    {
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QLatin1String(nome) + QStringLiteral(".pdf"));
        ExportPDF(r, arquivo);
        capturaPdf(r, nome);
        return PaginasPdf(arquivo);
    }

    static QString pagina(const ReportPage& p, const char* nome) { return texto(p, nome); }

    // The anamnesis of the convocation, the host's rows injected.
    static void preparaAnamnese(Ficha& f)
    {
        ClientDataSet* conv = f.dataset("CdsConvocacao");
        ASSERT_NE(conv, nullptr);
        preenche(conv);
        f.relatorio->SetDataSet(conv);
    }
};

TEST_F(ConvocacaoImpressao, TheAudiometryFormPrintsOneBlankFormPerEmployeeDueForIt)
{
    packs::TQRFrm_FAudio ficha;
    SetTag(&ficha, 1);
    SetHint(&ficha, QStringLiteral("1;"));
    preenche(ficha.CdsConvocacao);
    ficha.QuickRep1->SetDataSet(ficha.CdsConvocacao);
    SetTag(ficha.QuickRep1, ficha.QuickRep1->Prepare());
    const QList<ReportPage> paginas = ficha.QuickRep1->Pages();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    ASSERT_EQ(paginas.size(), 3) << "deselected, on leave and other exams print none";
    EXPECT_EQ(pagina(paginas[0], "QRLbNome_Funcionario"), QStringLiteral("Bruno Novato")) << "by name";
    EXPECT_EQ(pagina(paginas[0], "QRLbNome_Cliente"), QString()) << "no reference row for him";
    EXPECT_EQ(pagina(paginas[0], "QRLbIdade"), QString()) << "no birth date, no age";
    EXPECT_EQ(pagina(paginas[1], "QRLbNome_Funcionario"), QStringLiteral("Otto Fundidor"));
    EXPECT_EQ(pagina(paginas[1], "QRLbSexo"), QStringLiteral("Masculino"));
    const ReportPage& p = paginas[2];
    EXPECT_EQ(pagina(p, "QRLbNome_Funcionario"), QStringLiteral("Rita Moldadora"));
    EXPECT_EQ(pagina(p, "QRLbNome_Cliente"), QStringLiteral("Fundição Atlas Ltda"));
    EXPECT_EQ(pagina(p, "QRLbCNPJ"), QStringLiteral("11.222.333/0001-81"));
    EXPECT_EQ(pagina(p, "QRLbCPF"), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(pagina(p, "QRLbSexo"), QStringLiteral("Feminino"));
    EXPECT_EQ(pagina(p, "QRLbEstCivil"), QStringLiteral("Casado(a)"));
    EXPECT_EQ(pagina(p, "QRLbTipoSanguineo"), QStringLiteral("O+"));
    EXPECT_EQ(pagina(p, "QRLbRaca"), QStringLiteral("Não Informado")) << "from her reference row";
    EXPECT_EQ(pagina(p, "QRLbIdade"), packs::fIdade(QDate(1990, 3, 4), QDate::currentDate()));
    EXPECT_EQ(pagina(p, "QRLbDsc_Lotacao"), QStringLiteral("Moldagem"));
    EXPECT_EQ(pagina(p, "QRLbExameMedico"), QStringLiteral("Periódico"));
    EXPECT_EQ(pagina(p, "QRLbTipoAudio"), QStringLiteral("Ref. (  )  Seq. (  )"));
    EXPECT_EQ(pagina(p, "QRLbDtaAudio"), QStringLiteral("___/___/____"));
    EXPECT_EQ(pagina(p, "QRLbResultado"), QStringLiteral("Normal (   )  Alterado (   )"));
    EXPECT_EQ(pagina(p, "QRSysDataNro_Pagina"), QStringLiteral("Página 1 de 1"));
    EXPECT_NE(p.FindItem(QStringLiteral("QRImage1")), nullptr) << "the empty audiograms";
    EXPECT_NE(p.FindItem(QStringLiteral("QRImage2")), nullptr);

    const QStringList textos = pdf(*ficha.QuickRep1, "audiometria-convocacao");
    ASSERT_EQ(textos.size(), 3);
    EXPECT_TRUE(textos[2].contains(QStringLiteral("FICHA DE AVALIAÇÃO AUDIOLÓGICA")));
    EXPECT_TRUE(textos[2].contains(QStringLiteral("Rita Moldadora")));
    EXPECT_TRUE(textos[2].contains(QStringLiteral("Normal ( ) Alterado ( )")));
    EXPECT_FALSE(textos.join(u' ').contains(QStringLiteral("Bia Afastada")));
    EXPECT_FALSE(textos.join(u' ').contains(QStringLiteral("Ana Desmarcada")));
}

TEST_F(ConvocacaoImpressao, AnAudiometryBatchWithNobodyLeftPrintsAnEmptyFormWithoutAnError)
{
    // Nobody selected: no employee to read, and no failure to show.
    packs::TQRFrm_FAudio ficha;
    SetTag(&ficha, 1);
    SetHint(&ficha, QStringLiteral("1;"));
    preenche(ficha.CdsConvocacao);
    for (ficha.CdsConvocacao->First(); !ficha.CdsConvocacao->Eof(); ficha.CdsConvocacao->Next()) {
        ficha.CdsConvocacao->Edit();
        ficha.CdsConvocacao->FieldByName("Selecao")->SetAsInteger(1);
        ficha.CdsConvocacao->Post();
    }
    ficha.QuickRep1->SetDataSet(ficha.CdsConvocacao);
    SetTag(ficha.QuickRep1, ficha.QuickRep1->Prepare());
    const QStringList textos = pdf(*ficha.QuickRep1, "audiometria-convocacao-vazia"); // a second pass
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_LE(ficha.QuickRep1->Pages().size(), 1);
    EXPECT_FALSE(textos.join(u' ').contains(QStringLiteral("Moldadora")));
}

TEST_F(ConvocacaoImpressao, TheAnamnesisPrintsTheClientsQuestionnaireBlankForEveryEmployeeDue)
{
    Ficha f("rpt_audiometry_anamnesis", "TQRFrm_FAudioAnamnese", 1, QStringLiteral("%1;").arg(kMapRisco));
    preparaAnamnese(f);
    const QList<ReportPage> paginas = f.imprime();
    EXPECT_EQ(messages.count(), 0) << messages.texts().join(" | ").toStdString();
    // Every employee on a page of his own, by identifier: the woman, the
    // man, the unknown one.
    ASSERT_EQ(paginas.size(), 3);
    QStringList nomes;
    for (const ReportPage& p : paginas)
        nomes << pagina(p, "QRLbNome_Funcionario");
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("Rita Moldadora"), QStringLiteral("Otto Fundidor"),
                                  QStringLiteral("Bruno Novato")}));
    for (const ReportPage& p : paginas) {
        // Every page the questionnaire's group titles, no answer marked.
        EXPECT_TRUE(p.Texts().contains(QStringLiteral("      ●  Cabeça e Pescoço"))) << pagina(p, "QRLbNome_Funcionario").toStdString();
        EXPECT_TRUE(p.Texts().contains(QStringLiteral("Dor de cabeça frequente?")));
        EXPECT_EQ(pagina(p, "QRLbRespostaES"), QString());
        EXPECT_EQ(p.FindItem(QStringLiteral("QRSysDataNro_Pagina")), nullptr) << "no page number";
        EXPECT_EQ(pagina(p, "QRLbExameMedico"), QStringLiteral("Periódico"));
    }
    EXPECT_EQ(pagina(paginas[0], "QRLbNome_Cliente"), QStringLiteral("Fundição Atlas Ltda"));
    EXPECT_TRUE(pagina(paginas[0], "QRRichRespTecnico").contains(QStringLiteral("Rui Costa")));

    const QStringList textos = pdf(*f.relatorio, "audiometria-anamnese-convocacao");
    ASSERT_EQ(textos.size(), 3);
    EXPECT_TRUE(textos[0].contains(QStringLiteral("ANAMNESE DA AVALIAÇÃO AUDIOLÓGICA")));
    EXPECT_TRUE(textos[1].contains(QStringLiteral("Otto Fundidor")));
    EXPECT_TRUE(textos[1].contains(QStringLiteral("Tórax")));
}

// The program's side: the logged company in its settings, the Packages
// folder under the program folder, the previews the batch print shows.
class ConvocacaoPrograma : public ConvocacaoImpressao {
protected:
    void SetUp() override
    {
        ConvocacaoImpressao::SetUp();
        ClientDataSet* e = dm.CdsEmpConn;
        for (const char* campo : {"ID_Empresa", "ID_FrmASO", "ID_FrmProntuario", "ID_AnamExFisico"})
            e->AddField(QLatin1String(campo), FieldType::Integer);
        e->CreateDataSet();
        e->AppendRecord({1, 1, 1, 61});
        m_hint = mainWindowState().FrmPrincipal.Hint;
        mainWindowState().FrmPrincipal.Hint = binDir();
        preenche(conv.get());
    }
    void TearDown() override
    {
        mainWindowState().FrmPrincipal.Hint = m_hint;
        packs::DM1 = nullptr;
        ConvocacaoImpressao::TearDown();
    }

    // The pages of every preview the print shows.
    QList<QList<ReportPage>> imprime(int iItem)
    {
        QList<QList<ReportPage>> previews;
        packagetest::ModalLog modal([&](QDialog* d) {
            if (auto* p = qobject_cast<ReportPreview*>(d))
                previews << p->Pages();
            return mrOk;
        });
        ImpressaoConvocacao o;
        o.iItem = iItem;
        o.iMapRisco = kMapRisco;
        pImprimeConvocacao(o, *conv, *lista);
        return previews;
    }

    TDM1 dm;
    std::unique_ptr<ClientDataSet> conv{fCriaCdsConvocacao(nullptr)};
    std::unique_ptr<ClientDataSet> lista{[] {
        auto* l = new ClientDataSet;
        pDefineCamposExFisicoConv(*l);
        l->CreateDataSet();
        return l;
    }()};
    QString m_hint;
};

TEST_F(ConvocacaoPrograma, TheBatchPrintPreviewsTheFormsWithTheRowsInjected)
{
    struct Caso {
        int item;
        QStringList nomes;
    };
    const Caso casos[] = {
        {clinic::icAudio, {QStringLiteral("Bruno Novato"), QStringLiteral("Otto Fundidor"), QStringLiteral("Rita Moldadora")}},
        {clinic::icAudioAnamnese,
         {QStringLiteral("Rita Moldadora"), QStringLiteral("Otto Fundidor"), QStringLiteral("Bruno Novato")}},
        {clinic::icAcuidade, {QStringLiteral("Rita Moldadora")}},
    };
    for (const Caso& c : casos) {
        const QList<QList<ReportPage>> previews = imprime(c.item);
        EXPECT_EQ(messages.texts(), QStringList()) << "item " << c.item;
        ASSERT_EQ(previews.size(), 1) << "item " << c.item;
        QStringList nomes;
        for (const ReportPage& p : previews[0])
            nomes << pagina(p, "QRLbNome_Funcionario");
        EXPECT_EQ(nomes, c.nomes) << "item " << c.item;
        // The convocation's rows come back unfiltered.
        EXPECT_FALSE(conv->Filtered());
        EXPECT_EQ(conv->RecordCount(), 8);
    }
}

TEST_F(ConvocacaoPrograma, AMissingPackageFileIsNamedAndNothingPrints)
{
    QTemporaryDir vazia;
    mainWindowState().FrmPrincipal.Hint = vazia.path() + u'/';
    QList<QList<ReportPage>> previews;
    EXPECT_THROW(previews = imprime(clinic::icAcuidade), AbortException);
    EXPECT_TRUE(previews.isEmpty());
    ASSERT_EQ(messages.count(), 1);
    EXPECT_EQ(messages.texts().first(), QStringLiteral("Pacote não encontrado: ") + vazia.path() + u'/'
                                            + QStringLiteral("Packages") + QDir::separator()
                                            + PackageFileName(QStringLiteral("rpt_visual_acuity.bpl")));
    EXPECT_FALSE(conv->Filtered());
}

// From the convocation form on the server: the client's periodic clinical
// exam due for both employees, the company's own site convoked, then the
// batch print's ASO (the doctor and exam date chosen), record and
// physical-exam items, each previewed, written to PDF and read back.
class ConvocacaoFormulario : public ConvocacaoPrograma {
protected:
    static void SetUpTestSuite()
    {
        ConvocacaoPrograma::SetUpTestSuite();
        exec(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, Status, Cobr_ServMed,"
                            " Vlr_ExMedPer) VALUES (5391, %1, 1, 0, 1, 60)")
                 .arg(kCliente));
        // The map in force changes only in a transaction marked as putting a
        // PCMSO in force.
        exec(QStringLiteral("INSERT INTO Vemo_TransacoesVigencia (Txid) VALUES (txid_current());"
                            " UPDATE Cli_AD SET ID_Contrato = 5391, ID_MapRisco = %1 WHERE ID_Cliente = %2")
                 .arg(kMapRisco)
                 .arg(kCliente));
        exec(QStringLiteral("INSERT INTO Cli_MRLotacoes (ID_MapRisco, ID_Lotacao) VALUES (%1, %2)")
                 .arg(kMapRisco)
                 .arg(kAmbiente));
        for (const auto& [func, admissao] : {std::pair{kMulher, 5392}, std::pair{kHomem, 5393}}) {
            exec(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao,"
                                " Matricula, Status) VALUES (%1, %2, %3, '2015-01-05', 'M%3', 0)")
                     .arg(admissao)
                     .arg(kCliente)
                     .arg(func));
            exec(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                                " ID_MapRisco, Dta_Inicio, Status) VALUES (%1, %1 + 10, 0, %2, %3, %4, '2015-01-05', 0)")
                     .arg(admissao)
                     .arg(kAmbiente)
                     .arg(kCargo)
                     .arg(kMapRisco));
            exec(QStringLiteral("UPDATE Cli_Funcionarios SET ID_Admissao = %1 WHERE ID_Cliente = %2 AND ID_Funcionario = %3")
                     .arg(admissao)
                     .arg(kCliente)
                     .arg(func));
        }
        // The clinical exam yearly from 18.
        exec(QStringLiteral("INSERT INTO Cli_MRExames (ID_MapRisco, ID_Lotacao, ID_Cargo, ID_Exame, Periodico, Status,"
                            " Tipo_Convocacao, LimIdade1, Tipo_LimIdade1, RepIdade1) VALUES (%1, %2, %3, 1, 0, 0, 1,"
                            " 18, 1, 12)")
                 .arg(kMapRisco)
                 .arg(kAmbiente)
                 .arg(kCargo));
        exec(QStringLiteral("UPDATE Pessoas SET Usuario = 2 WHERE ID_Pessoa = %1").arg(kMedico));
    }

    void SetUp() override
    {
        ConvocacaoPrograma::SetUp();
        vemo::testing::TestServer& server = vemo::testing::TestServer::shared();
        remote::ApplySettings(*dm.SQLConn, remote::TransportCredentials::load(), remote::TransportSettings::load());
        dm.SQLConn->SetHostName(server.host());
        dm.SQLConn->SetPort(server.port());
        dm.SQLConn->SetApp(QStringLiteral("Local"));
        dm.SQLConn->Open();
    }

    // The item printed from the form: the pages of its preview and their
    // text read back from its PDF.
    struct Impresso {
        QList<ReportPage> paginas;
        QStringList pdf;
    };
    Impresso imprimeDoFormulario(TFrmPrinc_Convocacao& frm, int iItem, const char* nome)
    {
        Impresso r;
        packagetest::ModalLog modal([&](QDialog* d) {
            if (auto* p = qobject_cast<ReportPreview*>(d)) {
                r.paginas = p->Pages();
                captura(p, nome);
            }
            return mrOk;
        });
        frm.CmbImprimir->setCurrentIndex(iItem);
        if (frm.DBLkpCmbMedico->isEnabled()) {
            Guard([&] { frm.DBLkpCmbMedicoDropDown(); });
            frm.DBLkpCmbMedico->SetKeyValue(kMedico);
            frm.CdsDatas->Edit();
            frm.CdsDatas->FieldByName(QStringLiteral("Dta_Exame"))->SetValue(QDate(2026, 3, 9));
            frm.CdsDatas->Post();
        }
        EXPECT_TRUE(frm.BtnImprimir->isEnabled());
        Guard([&] { frm.BtnImprimirClick(); });
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath(QLatin1String(nome) + QStringLiteral(".pdf"));
        WritePdf(r.paginas, arquivo, QLatin1String(nome));
        r.pdf = PaginasPdf(arquivo);
        return r;
    }
};

TEST_F(ConvocacaoFormulario, TheBatchsASORecordAndPhysicalExamPrintFromTheForm)
{
    TFrmPrinc_Convocacao frm;
    frm.show();
    frm.EdID_Cliente->setText(QString::number(kCliente));
    Guard([&] { frm.EdID_ClienteExit(); });
    Guard([&] { frm.DBLkpCmbEstabDropDown(); });
    frm.DBLkpCmbEstab->SetKeyValue(0);
    frm.CdsDatas->Edit();
    frm.CdsDatas->FieldByName(QStringLiteral("Dta_Ate"))->SetValue(QDate::currentDate().addMonths(1));
    frm.CdsDatas->Post();
    Guard([&] { frm.BtnConvocarClick(); });
    ASSERT_TRUE(frm.fConvocado()) << messages.texts().join(u'|').toStdString();
    ASSERT_EQ(frm.CdsConvocacao->RecordCount(), 2) << "the clinical exam of each employee";
    EXPECT_TRUE(frm.CmbImprimir->isEnabled());

    // The ASO: one certificate per employee with the doctor and the date chosen.
    const Impresso aso = imprimeDoFormulario(frm, clinic::icASO, "convocacao-aso");
    EXPECT_EQ(messages.texts(), QStringList());
    ASSERT_EQ(aso.pdf.size(), 2);
    // One employee a certificate.
    EXPECT_NE(aso.pdf[0].contains(QStringLiteral("Otto Fundidor")), aso.pdf[1].contains(QStringLiteral("Otto Fundidor")));
    EXPECT_NE(aso.pdf[0].contains(QStringLiteral("Rita Moldadora")), aso.pdf[1].contains(QStringLiteral("Rita Moldadora")));
    EXPECT_NE(aso.pdf[0].contains(QStringLiteral("Rita Moldadora")), aso.pdf[0].contains(QStringLiteral("Otto Fundidor")));
    for (const QString& p : aso.pdf) {
        EXPECT_TRUE(p.contains(QStringLiteral("Helena Martins"))) << p.toStdString();
        EXPECT_TRUE(p.contains(QStringLiteral("Fundição Atlas Ltda")));
    }

    // The record of each employee.
    const Impresso prontuario = imprimeDoFormulario(frm, clinic::icProntuario, "convocacao-prontuario");
    EXPECT_EQ(messages.texts(), QStringList());
    ASSERT_FALSE(prontuario.pdf.isEmpty());
    const QString todosProntuario = prontuario.pdf.join(u' ');
    EXPECT_TRUE(todosProntuario.contains(QStringLiteral("Rita Moldadora")));
    EXPECT_TRUE(todosProntuario.contains(QStringLiteral("Otto Fundidor")));

    // The physical exam: the company's questionnaire, each employee's groups
    // of his sex only.
    const Impresso fisico = imprimeDoFormulario(frm, clinic::icExFisico, "convocacao-exame-fisico");
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(frm.CdsExFisicoConv->IsEmpty(), false) << "the questionnaire read from the server";
    ASSERT_FALSE(fisico.pdf.isEmpty());
    QString rita, otto;
    for (const QString& p : fisico.pdf) {
        if (p.contains(QStringLiteral("Rita Moldadora")))
            rita += p;
        if (p.contains(QStringLiteral("Otto Fundidor")))
            otto += p;
    }
    EXPECT_TRUE(rita.contains(QStringLiteral("Cabeça e Pescoço"))) << rita.toStdString();
    EXPECT_TRUE(rita.contains(QStringLiteral("Ginecológico")));
    EXPECT_FALSE(rita.contains(QStringLiteral("Próstata")));
    EXPECT_TRUE(otto.contains(QStringLiteral("Próstata"))) << otto.toStdString();
    EXPECT_FALSE(otto.contains(QStringLiteral("Ginecológico")));
    EXPECT_TRUE((rita + otto).contains(QStringLiteral("Helena Martins")));
    EXPECT_FALSE(frm.CdsConvocacao->Filtered());
}

} // namespace

// The technical responsible with the longest name prints whole in the
// footer of the anamnesis, clear of the signatures below it (the first
// employee's page: the last one, not the client's employee, has none).
TEST_F(ConvocacaoImpressao, TheAnamnesisPrintsTheLongestTechnicalResponsibleWhole)
{
    const RespTecnicoLongo longo;
    Ficha f("rpt_audiometry_anamnesis", "TQRFrm_FAudioAnamnese", 1, QStringLiteral("%1;").arg(kMapRisco));
    preparaAnamnese(f);
    const QList<ReportPage> paginas = f.imprime();
    ASSERT_FALSE(paginas.isEmpty());
    confereRespTecnico({paginas.first()});
}
