// The visual acuity exam as a user records it: from the main window, the
// client, the employee record's "Atendimentos" tab, an admissional
// attendance, its exam list, the visual acuity exam's procedure and its
// "Avaliação Acuidade Visual": a new exam opens stored with its defaults
// (every group on 20/200, near test off, colours normal); far 0,8 and 1 are
// chosen, the near test ticked, the colours left normal; "Imprimir" asks to
// save first, previews the form (pictured in VEMO_CAPTURAS), prints it on a
// PDF printer and the PDF is read back; "Confirmar" keeps it all. And the
// sick-leave certificate of an absence with a CID, launched as a host
// launches it, printed to PDF and read back.

#include "PercursoImpressoesSupport.h"

#include "clinic/UAtend_AcVisual.h"
#include "clinic/UAtend_Procedimentos.h"
#include "core/UPacotes.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/TagHint.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

// Fixed ids let the seeding SQL, the tests' queries and the expected texts name the same rows.
// kAfastamento is also checked in print, where the certificate shows it padded to seven digits:
// 957521 becomes 0957521.
constexpr int kChefe = 957401;
constexpr int kMedico = 957402;
constexpr int kCliente = 957410;
constexpr int kContrato = 957411;
constexpr int kAmbiente = 957412;
constexpr int kCargo = 957413;
constexpr int kFuncionaria = 957421;
constexpr int kAtendimento = 957501;
constexpr int kAdmissao = 957511;
constexpr int kOcupacao = 957512;
constexpr int kAfastamento = 957521;
// Shared by the fixture's constructor and by fCriaSupervisor in SetUp, so that the user who is
// created and the one handed to the base class keep the same password.
const QString kSenha = QStringLiteral("Ch3fe");

// Fixture for both tests: it seeds one client, one employee, an attendance with two exams and an
// absence with its certificate, then offers helpers to pick a radio item, read a stored column and
// put a preview through the printer.
class PercursoAcuidade : public PercursoImpressoes {
protected:
    // The user name here must equal the login given to fCriaSupervisor in SetUp. The client name
    // is only the start of the stored one, 'Vidraria Sol Ltda', which is what the forms and the
    // certificate are expected to show.
    PercursoAcuidade() : PercursoImpressoes("74", QStringLiteral("marta"), kSenha, QStringLiteral("Vidraria Sol")) {}

    // The base SetUp runs before every test, the seeding below only before the first one in the
    // process. The later test relies on those rows still being there, so a test must not delete
    // them.
    void SetUp() override
    {
        PercursoImpressoes::SetUp();
        static bool feito = false;
        // exchange returns the old value and stores true: the first call sees false and goes on to
        // seed, the next sees true and leaves. Without it the second test would insert the same
        // ids again.
        if (std::exchange(feito, true))
            return;
        fCriaSupervisor(kChefe, QStringLiteral("Marta Chefe"), QStringLiteral("marta"), kSenha);
        fUnidadeComMedico(kMedico, QStringLiteral("Helena Martins"), QStringLiteral("12345"), QStringLiteral("SP"));
        sql(QStringLiteral("UPDATE Pessoas SET Cod_Municipio = 3550308 WHERE ID_Pessoa = 1"));
        // Product 10 may already be in the database, in which case its row is kept as it is. The
        // same 10 is the ID_Exame of the exam row below, of Locate in the first test and of
        // coluna().
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (10, 'Acuidade"
                           " Visual', 0, 0) ON CONFLICT DO NOTHING"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Endereco, End_Nro,"
                           " Cod_Municipio, UF, Cep, Cliente, Status) VALUES (%1, 'Vidraria Sol Ltda', 1,"
                           " '12345678000195', 'Rua do Vidro', '10', 3550308, 'SP', '01310100', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, Status) VALUES (%1, %2, 1, 0)")
                .arg(kContrato)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, ID_MapRisco, eSocial, Atendimento) VALUES"
                           " (%1, %2, 1, 1, 0)")
                .arg(kCliente)
                .arg(kContrato));
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Forno', 'AMB-01', 0, 0)")
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Vidreira', 'CG-01', 0)")
                .arg(kCargo)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status)"
                           " VALUES (%1, 'Lia Vidreira', 0, '12345678909', 1, 0)")
                .arg(kFuncionaria));
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (%1, '1990-03-04', 1)")
                .arg(kFuncionaria));
        sql(QStringLiteral("INSERT INTO Func_Ad (ID_Funcionario, Tipo_Sanguineo) VALUES (%1, 5)").arg(kFuncionaria));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                           " Nome_Funcionario, Cliente, Status, Vinculo) VALUES (%1, %2, 31, 'Lia Vidreira', 1, 0, 0)")
                .arg(kCliente)
                .arg(kFuncionaria));
        // An admissional attendance with its medical exam and the visual acuity.
        sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario,"
                           " Tipo_Exame, Tipo_UnidAtend, ID_UnidAtend, ID_Medico, ID_Local, ID_Lotacao, ID_Cargo,"
                           " ID_FrmProntuario, ID_FrmExFisico, ID_FrmASO, Orig_Registro, Dta_Cad, Hora_Cad,"
                           " Dta_IniAtend, ID_Usu_Cad) VALUES (%1, 1, %2, %3, 2, 0, 1, %4, 0, %5, %6, 1, 1, 1, 0,"
                           " CURRENT_DATE, LOCALTIME(0), LOCALTIMESTAMP(0), %7)")
                .arg(kAtendimento)
                .arg(kCliente)
                .arg(kFuncionaria)
                .arg(kMedico)
                .arg(kAmbiente)
                .arg(kCargo)
                .arg(kChefe));
        // One statement inserts two exams. Each arg() replaces every occurrence of its marker, so
        // %1 and %2 serve both rows. The test looks up exam 10; exam 2 is the medical one beside
        // it.
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, DscExame, Dta_Exame, Resultado, Status,"
                           " ID_Usu_Cad) VALUES (%1, 2, 'Exame Médico Admissional', CURRENT_DATE, 2, 0, %2),"
                           " (%1, 10, 'Acuidade Visual', CURRENT_DATE, 1, 0, %2)")
                .arg(kAtendimento)
                .arg(kChefe));
        // An absence of hers with a medical certificate naming a CID.
        sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao,"
                           " Matricula) VALUES (%1, %2, %3, '2014-01-02', 'V-1')")
                .arg(kAdmissao)
                .arg(kCliente)
                .arg(kFuncionaria));
        // The rows build on each other: the occupation carries the admission's id, the absence
        // below carries both, and the certificate carries the absence's. Keep the ids in step when
        // changing one of them.
        sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                           " Dta_Inicio) VALUES (%1, %2, 0, %3, %4, '2014-01-02')")
                .arg(kAdmissao)
                .arg(kOcupacao)
                .arg(kAmbiente)
                .arg(kCargo));
        sql(QStringLiteral("INSERT INTO Afastamento (ID_Afastamento, ID_Cliente, ID_Funcionario, ID_Admissao,"
                           " ID_Ocupacao, dtIniAfast, ID_MotAfast) VALUES (%1, %2, %3, %4, %5, '2015-03-01', 1)")
                .arg(kAfastamento)
                .arg(kCliente)
                .arg(kFuncionaria)
                .arg(kAdmissao)
                .arg(kOcupacao));
        // These values come back in the printed certificate: the CID and its description, the
        // doctor through ID_Medico, and the period. Fifteen days from 2015-03-01 run through 15
        // March, hence the 16/03/2015 expected in the PDF.
        sql(QStringLiteral("INSERT INTO Afast_InfoAtestado (ID_InfoAtestado, ID_Afastamento, codCID, Dsc_CID,"
                           " dtAtendimento, qtdDiasAfast, ASO_Externo, ID_Medico) VALUES (957522, %1, 'M545',"
                           " 'Dor lombar baixa', '2015-03-01', 15, 1, %2)")
                .arg(kAfastamento)
                .arg(kMedico));
    }

    // The radio item of a group whose caption is sTexto.
    static QRadioButton* item(DBRadioGroup* g, const QString& sTexto)
    {
        for (QRadioButton* r : g->findChildren<QRadioButton*>())
            if (r->text() == sTexto)
                return r;
        // Callers click the result without testing it, so the caption they pass must match an
        // item's text exactly.
        return nullptr;
    }

    // Reads the database and not the form, so it proves what was really stored. The column name is
    // pasted into the SQL text, since a column cannot be a bound value; pass only literal names of
    // Atend_AcVisual columns.
    QVariant coluna(const char* campo)
    {
        return valorSql(QStringLiteral("SELECT %1 FROM Atend_AcVisual WHERE ID_Atendimento = %2 AND ID_Exame = 10")
                            .arg(QLatin1String(campo))
                            .arg(kAtendimento));
    }

    // A preview: its pages' texts, pictured, printed on the PDF printer.
    int previa(QDialog* d, ImpressaoVista& r, const char* sCaptura)
    {
        // A dialog that is not a preview is cancelled and leaves no trace in r, so an unexpected
        // window shows up later as a missing title.
        auto* v = qobject_cast<ReportPreview*>(d);
        if (!v)
            return int(mrCancel);
        // Titles and texts are appended and never reset here. Comparing titulos with a one-element
        // list therefore also proves that exactly one preview opened.
        r.titulos << v->windowTitle();
        for (const ReportPage& p : v->Pages())
            r.textos << p.Texts();
        v->show();
        v->resize(kLarguraTela, kAlturaSobBarra);
        captura(v, m_pastaCapturas, sCaptura);
        const QString pasta = qEnvironmentVariable("VEMO_CAPTURAS");
        // The page image is written only when the captures folder is set, and first() needs at
        // least one page.
        if (!pasta.isEmpty() && !v->Pages().isEmpty())
            RenderPageImage(v->Pages().first(), 96)
                .save(pasta + QStringLiteral("/%1/%2-pagina.png").arg(QLatin1String(m_pastaCapturas), QLatin1String(sCaptura)));
        v->hide();
        // The button is found by its object name, so renaming it in the preview breaks this line.
        // The click has to leave the file that pdf() names, which both tests then look for.
        v->findChild<QPushButton*>(QStringLiteral("BtnImprimir"))->click();
        return int(mrCancel);
    }

    // Both tests print to this one path, so each removes the file before printing; otherwise a
    // leftover would satisfy the exists check.
    QString pdf() const { return m_pasta.path() + QStringLiteral("/impresso.pdf"); }
};

// One click sets off a chain of nested dialogs, all answered by the same handler: the exam list
// opens the procedure, its evaluation button opens the acuity form, and that form's print opens
// the preview. Each level returns its result once the inner one has closed.
TEST_F(PercursoAcuidade, AVisualAcuityIsRecordedPrintedAndKept)
{
    auto frm = inicia();
    ImpressaoVista impressao;
    // The expectations on the form sit inside the handler and would silently never run if the form
    // did not open; this flag turns that into a failure.
    bool acuidadeVista = false;
    noAtendimento(*frm, kAtendimento, [&](TFrmAtendimentos& a) {
        a.PgcAtendimento->setCurrentWidget(a.TabShtProcedimentos);
        // A failed ASSERT leaves only this lambda, not the test. The check of acuidadeVista
        // afterwards is what then stops the test.
        ASSERT_TRUE(a.CdsAtend_Exames->Locate(QStringLiteral("ID_Exame"), 10));
        // The handler returns a value, so it can use EXPECT but not ASSERT, which needs a void
        // function. It must be in place before BtnEdExames is clicked.
        ModalScope formas([&](QDialog* d) {
            if (auto* proc = dynamic_cast<TFrmAtend_Procedimentos*>(d)) {
                proc->show();
                EXPECT_TRUE(proc->BtnAvaliacao->isVisibleTo(proc));
                EXPECT_EQ(proc->BtnAvaliacao->text(), QStringLiteral("Avaliação Acuidade Visual"));
                proc->BtnAvaliacao->click();
                proc->BtnCancelar->click();
                return proc->result();
            }
            if (auto* av = dynamic_cast<TFrmAtend_AcVisual*>(d)) {
                acuidadeVista = true;
                av->show();
                // Stored with its defaults on opening.
                EXPECT_EQ(coluna("ACOD_Longe").toDouble(), 0.1);
                // The near test is stored inverted: 1 means not ticked, and 0 is expected once it
                // has been ticked.
                EXPECT_EQ(coluna("Teste_Perto").toInt(), 1);
                EXPECT_EQ(coluna("ID_Usu_Cad").toInt(), kChefe);
                EXPECT_EQ(coluna("Ex_Referencial").toInt(), 0) << "her first visual acuity";
                EXPECT_EQ(av->EdNome_Funcionario->text(), QStringLiteral("Lia Vidreira"));
                EXPECT_EQ(av->EdNome_Empresa->text(), QStringLiteral("Vidraria Sol Ltda"));
                EXPECT_EQ(av->EdUsu_Cad->text(), QStringLiteral("marta"));
                // Item 0 is 20/200, and 20 divided by 200 gives the 0.1 stored above and the 0,1
                // shown in the labels.
                for (DBRadioGroup* g : {av->DBRgpACOD_Longe, av->DBRgpACOE_Longe, av->DBRgpACOD_Perto, av->DBRgpACOE_Perto})
                    EXPECT_EQ(g->ItemIndex(), 0) << g->objectName().toStdString() << ": 20/200";
                EXPECT_EQ(av->LbACOD_Longe->text(), QStringLiteral("OD: 0,1"));
                EXPECT_EQ(av->LbACOE_Perto->text(), QStringLiteral("OE: 0,1"));
                EXPECT_FALSE(av->DBRgpACOD_Perto->isEnabled()) << "near test off";
                EXPECT_TRUE(av->DBCkbTesteCores->isChecked());
                EXPECT_EQ(av->CmbResultCores->currentText(), QStringLiteral("Normal"));
                EXPECT_FALSE(av->DBCkbRec_Verde->isChecked());

                // Far 0,8 and 1, the near test done.
                item(av->DBRgpACOD_Longe, QStringLiteral("20/25"))->click();
                item(av->DBRgpACOE_Longe, QStringLiteral("20/20"))->click();
                // Ticking comes before choosing 20/40, because the near groups start disabled and
                // click() does nothing on a disabled button.
                av->DBCkbTeste_Perto->click();
                EXPECT_TRUE(av->DBRgpACOD_Perto->isEnabled());
                item(av->DBRgpACOD_Perto, QStringLiteral("20/40"))->click();
                // The labels show the fraction as a decimal with a comma: 20/25 is 0,8, 20/20 is 1
                // and 20/40 is 0,5.
                EXPECT_EQ(av->LbACOD_Longe->text(), QStringLiteral("OD: 0,8"));
                EXPECT_EQ(av->LbACOE_Longe->text(), QStringLiteral("OE: 1"));
                EXPECT_EQ(av->LbACOD_Perto->text(), QStringLiteral("OD: 0,5"));
                av->resize(kLarguraTela, kAlturaSobBarra);
                captura(av, m_pastaCapturas, "01-acuidade");

                // The print asks to save first.
                log.clear();
                // The answer is queued before the click, since the question comes up while the
                // click is still running.
                log.answer(mbYes);
                QFile::remove(pdf());
                av->BtnImprimir->click();
                EXPECT_TRUE(log.texts().contains(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")))
                    << log.texts().join(u'|').toStdString();
                // Read before BtnOk is pressed, so the 0.8 can only have been stored by answering
                // yes to the print's question.
                EXPECT_EQ(coluna("ACOD_Longe").toDouble(), 0.8) << "saved by the print";
                av->BtnOk->click();
                return av->result();
            }
            // Whatever is neither of the two forms is taken for the preview.
            return previa(d, impressao, "02-ficha-acuidade");
        });
        a.BtnEdExames->click();
    }, QStringLiteral("Lia"));
    ASSERT_TRUE(acuidadeVista) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(impressao.titulos, QStringList{QStringLiteral("Vemo® q5 - Ficha de Acuidade Visual")});
    EXPECT_TRUE(impressao.textos.contains(QStringLiteral("Resultado Olho Direito: 0,8")));
    ASSERT_TRUE(QFile::exists(pdf()));
    const QString texto = fTextoPdf(pdf());
    for (const char* t : {"FICHA DE ACUIDADE VISUAL", "Lia Vidreira", "Resultado Olho Direito: 0,8",
                          "Resultado Olho Esquerdo: 1", "Teste para Perto", "Resultado do Teste para Cores: Normal"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    // Kept.
    EXPECT_EQ(coluna("ACOD_Longe").toDouble(), 0.8);
    EXPECT_EQ(coluna("ACOE_Longe").toDouble(), 1.0);
    EXPECT_EQ(coluna("ACOD_Perto").toDouble(), 0.5);
    // TesteCores follows the same inverted rule, 0 for a ticked box, whereas Rec_Verde is 0 with
    // its box unticked. Check each column's sense before adding expectations.
    EXPECT_EQ(coluna("Teste_Perto").toInt(), 0) << "ticked stores 0";
    EXPECT_EQ(coluna("TesteCores").toInt(), 0);
    EXPECT_EQ(coluna("ResultCores").toInt(), 0);
    EXPECT_EQ(coluna("Rec_Verde").toInt(), 0);
}

// The report gets only the absence's id, so every name, date and number expected in the PDF has to
// be reached from the seeded rows. The inner block ends the preview handler before the results are
// checked.
TEST_F(PercursoAcuidade, TheSickLeaveCertificateOfAnAbsenceWithCID)
{
    auto frm = inicia();
    ImpressaoVista impressao;
    QFile::remove(pdf());
    {
        ModalScope previas([&](QDialog* d) { return previa(d, impressao, "03-atestado-afastamento"); });
        Guard([&] {
            // The parameter text is a semicolon-separated list with the absence second:
            // "1;957521;".
            pExecutaPacote(QStringLiteral("rpt_leave_certificate.bpl"), QStringLiteral("TQRFrm_AtestAfastamento"),
                           QStringLiteral("QuickRep1"), QStringLiteral("1;%1;").arg(kAfastamento), mpPreparaPreview, 0);
        });
    }
    EXPECT_EQ(impressao.titulos, QStringList{QStringLiteral("Vemo® q5 - Atestado de Afastamento")})
        << log.texts().join(u'|').toStdString();
    ASSERT_TRUE(QFile::exists(pdf()));
    // simplified() turns each run of spaces and line breaks into one space, so a phrase that wraps
    // on the page still matches.
    const QString texto = fTextoPdf(pdf()).simplified();
    for (const char* t : {"ATESTADO DE AFASTAMENTO", "Lia Vidreira", "Vidraria Sol Ltda", "CID do Afastamento: M545",
                          "Descrição: Dor lombar baixa", "por 15 dias, a partir da data de 01/03/2015",
                          "16/03/2015.", "São Paulo, 1 de Março de 2015", "Dr(a). Helena Martins", "CRM: 12345/SP",
                          "Página 1 de 1", "Absenteismo Nº: 0957521"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
}

} // namespace
