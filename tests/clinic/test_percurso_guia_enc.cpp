// A referral slip as a user writes it from the main window: the client, the
// employee record's "Guia de Encaminhamento" tab, "&Incluir": the new-slip
// dialog opens on "Periódico" with the employee's current occupation;
// confirmed, the slip editor opens on the new slip (its number the server's
// counter's), takes the laboratory and two exams from the search dialog,
// marks one performed, is concluded with the employee's open attendance and
// printed: the save question, the package's preview and the PDF printed from
// it, read back. Opened again from the tab, the slip is locked. Pictures at
// 1366x768 in VEMO_CAPTURAS.

#include "PercursoImpressoesSupport.h"

#include "clinic/UGuiaEncRegras.h"
#include "clinic/UGuia_Enc.h"
#include "clinic/UNovaGuiaEnc.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

// Fixed keys for the rows that SetUp inserts. The steps and the final database checks compare
// against the same constants, so a changed id stays consistent. The two exams are the exception:
// 957201 and 957202 are written out in the inserts, and 957201 again where the performed exam is
// located.
constexpr int kChefe = 957001;
constexpr int kCliente = 957110;
constexpr int kContrato = 957111;
constexpr int kAmbiente = 957112;
constexpr int kCargo = 957113;
constexpr int kFuncionario = 957121;
constexpr int kAdmissao = 957131;
constexpr int kOcupacao = 957132;
constexpr int kAtendimento = 957141; // his open periodic attendance
constexpr int kLaboratorio = 957151;
// Goes both to the fixture's base, with the user name, and to the supervisor row created in SetUp.
// The two uses must stay equal or the login has no matching user.
const QString kSenha = QStringLiteral("Gu1as");

// Puts one client, one employee and one laboratory in the database, linked closely enough for the
// slip to be filled from them. The texts the test expects on screen and on paper come from these
// rows, so a changed description here has to be changed in the expectations too.
class PercursoGuiaEnc : public PercursoImpressoes {
protected:
    PercursoGuiaEnc() : PercursoImpressoes("74", QStringLiteral("gilda"), kSenha, QStringLiteral("Caldeiraria Norte")) {}

    void SetUp() override
    {
        PercursoImpressoes::SetUp();
        // The flag outlives the fixture object, which the test framework builds anew for each
        // test. std::exchange returns the old value while setting the new one, so the first call
        // goes on to the inserts and later calls return. Without it a second test in the same
        // process would insert the same ids again. It is set before the inserts, so a failed
        // seeding is not retried.
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        fCriaSupervisor(kChefe, QStringLiteral("Gilda Chefe"), QStringLiteral("gilda"), kSenha);
        sql(QStringLiteral("UPDATE Vemo_Cfg SET ProntAnexo = 0 WHERE ID_Empresa = 1"));
        // Nome and Fantasia differ on purpose of the checks: the editor and the PDF are expected
        // to show "Caldeiraria Norte Ltda", not the shorter "Caldeiraria".
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Tipo_End, Endereco,"
                           " End_Nro, Bairro, Cod_Municipio, UF, Cep, Cliente, Status) VALUES (%1, 'Caldeiraria Norte"
                           " Ltda', 'Caldeiraria', 1, '12345678000195', 'Rua', 'das Caldeiras', '80', 'Centro', 3550308,"
                           " 'SP', '01310100', 1, 0)")
                .arg(kCliente));
        // The contract with company 1 is part of what the new-slip dialog is checked on: for a
        // contract client's active employee it has to open on the periodic exam.
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, Status) VALUES (%1, %2, 1, 0)")
                .arg(kContrato)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, eSocial, Atendimento) VALUES (%1, %2, 1, 0)")
                .arg(kCliente)
                .arg(kContrato));
        // Descricao and codAmb are shown together in the new-slip dialog, as "Caldeiraria
        // (AMB-01)", while the slip editor shows the description alone. The job below follows the
        // same pattern with "Caldeireiro (CG-01)".
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Caldeiraria', 'AMB-01', 0, 0)")
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Caldeireiro', 'CG-01', 0)")
                .arg(kCargo)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, IE_RG, Funcionario, Status)"
                           " VALUES (%1, 'Otávio Caldeireiro', 0, '12345678909', '334445556', 1, 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (%1, '1982-09-14', 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Func_Ad (ID_Funcionario, Tipo_Sanguineo) VALUES (%1, 5)").arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario, Nome_Funcionario,"
                           " Cliente, Status, Vinculo) VALUES (%1, %2, 31, 'Otávio Caldeireiro', 1, 0, 0)")
                .arg(kCliente)
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Func_Admissoes (ID_Admissao, ID_Cliente, ID_Funcionario, Dta_Admissao, Matricula,"
                           " Status) VALUES (%1, %2, %3, '2020-02-03', 'M31', 0)")
                .arg(kAdmissao)
                .arg(kCliente)
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Func_Lotacoes (ID_Admissao, ID_Ocupacao, ID_Local, ID_Lotacao, ID_Cargo,"
                           " Dta_Inicio, Status) VALUES (%1, %2, 0, %3, %4, '2020-02-03', 0)")
                .arg(kAdmissao)
                .arg(kOcupacao)
                .arg(kAmbiente)
                .arg(kCargo));
        // The admission was inserted before its occupation, so the link back is filled in
        // afterwards. This update and the next leave the admission and the employee's row both
        // pointing at 957132, the occupation the saved slip must carry in ID_Ocupacao.
        sql(QStringLiteral("UPDATE Func_Admissoes SET ID_Ocupacao = %1 WHERE ID_Admissao = %2").arg(kOcupacao).arg(kAdmissao));
        sql(QStringLiteral("UPDATE Cli_Funcionarios SET ID_Admissao = %1, ID_Ocupacao = %2 WHERE ID_Cliente = %3"
                           " AND ID_Funcionario = %4")
                .arg(kAdmissao)
                .arg(kOcupacao)
                .arg(kCliente)
                .arg(kFuncionario));
        // Type 3 is the same value the saved slip is expected to hold in Tipo_Exame. Status 0
        // leaves the attendance open, and client, employee, workplace and job match those of the
        // slip that will be concluded with it.
        sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame,"
                           " Tipo_UnidAtend, ID_UnidAtend, ID_Local, ID_Lotacao, ID_Cargo, Orig_Registro, Status, Dta_Cad)"
                           " VALUES (%1, 1, %2, %3, 3, 0, 1, 0, %4, %5, 0, 0, CURRENT_DATE)")
                .arg(kAtendimento)
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(kAmbiente)
                .arg(kCargo));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Tipo_End, Endereco, End_Nro,"
                           " Bairro, Cod_Municipio, UF, Cep, Fone1, Parceiro, Status) VALUES (%1, 'Laboratório Análise"
                           " Norte', 1, '11222333000181', 'Av.', 'Paulista', '900', 'Bela Vista', 3550308, 'SP',"
                           " '01310200', '1132323232', 1, 0)")
                .arg(kLaboratorio));
        sql(QStringLiteral("INSERT INTO Parc_Cfg (ID_Parceiro, Credenciada) VALUES (%1, 0)").arg(kLaboratorio));
        // Both descriptions begin with "Percurso", the word typed in the search dialog, so
        // selecting all the rows found is expected to bring exactly these two exams into the slip.
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES"
                           " (957201, 'Percurso Audiometria Tonal', 0, 0), (957202, 'Percurso Espirometria', 0, 0)"));
        // Only the second exam gets a preparation text. It is looked for in the PDF, which shows
        // that the instructions travel from the catalogue to the printed slip.
        sql(QStringLiteral("INSERT INTO Prod_Ad (ID_Produto, Preparo) VALUES (957202, 'Não fumar 2 horas antes')"));
    }
};

// Chooses the item of a lookup as a user does: drops it down (the list
// loads), picks the text.
void escolhe(DBLookupComboBox* c, const QString& texto)
{
    Guard([&] {
        c->showPopup();
        c->hidePopup();
    });
    // findText gives -1 when the text is not in the list. The assertion then leaves this function
    // alone, not the calling test, so the caller goes on with nothing chosen and its later checks
    // fail as well.
    const int i = c->findText(texto);
    ASSERT_GE(i, 0) << texto.toStdString();
    // Setting the index from code does not raise Qt's activated signal, which is meant for a
    // user's choice. It is emitted by hand so that handlers connected to it run.
    c->setCurrentIndex(i);
    Q_EMIT c->activated(i);
}

// The clicks on the employee record block while modal dialogs are open, so the whole slip is
// handled inside the dialog callback. The callback leaves its findings in the local variables, and
// these are compared with the database and the PDF once the record has closed.
TEST_F(PercursoGuiaEnc, ASlipForTwoExamsFromTheEmployeeRecordConcludedAndPrinted)
{
    auto frm = inicia();
    ASSERT_TRUE(frm);
    // Zero until the slip editor has been seen. An assertion that fails inside a lambda leaves
    // only that lambda, so the later check that this is positive is what stops the test when no
    // slip was made.
    int numero = 0;
    ImpressaoVista impressao;
    bool editorVisto = false;
    bool travadoVisto = false;
    const QString pdf = m_pasta.path() + QStringLiteral("/impresso.pdf");

    naAbaAtendimentos(*frm, m_cliente, QStringLiteral("Otávio"), [&](TFrmCadFuncionarios& func) {
        func.PgcFuncionario->setCurrentWidget(func.TabShtGuia_Enc);
        ASSERT_TRUE(func.PgcFuncionario->isTabVisible(func.PgcFuncionario->indexOf(func.TabShtGuia_Enc)));
        func.resize(kLarguraTela, kAlturaSobBarra);
        captura(&func, m_pastaCapturas, "guia-aba-vazia");
        // The tab has to start empty so that the single row counted after the insertion can only
        // be the new slip.
        EXPECT_EQ(DM1->CdsGuia_Enc->RecordCount(), 0);

        // Called for each modal dialog, it recognises the dialog by its type and returns the modal
        // result. Calls nest: the search and the preview are opened by buttons clicked inside the
        // editor's branch, which is still running. The scope covers both button clicks on the tab,
        // so it meets the editor twice.
        ModalScope dialogos([&](QDialog* d) -> int {
            if (auto* nova = dynamic_cast<TFrmNovaGuiaEnc*>(d)) {
                EXPECT_EQ(nova->windowTitle(), QStringLiteral("Vemo® q5 - Incluindo Guia de Encaminhamento"));
                EXPECT_TRUE(nova->RBtnPeriodico->isChecked()) << "a contract client's active employee";
                EXPECT_TRUE(nova->CkbNova_Ocupacao->isEnabled());
                EXPECT_TRUE(nova->EdDsc_Lotacao->isVisible()) << "his current occupation";
                EXPECT_EQ(nova->EdDsc_Lotacao->text(), QStringLiteral("Caldeiraria (AMB-01)"));
                EXPECT_EQ(nova->EdDsc_Cargo->text(), QStringLiteral("Caldeireiro (CG-01)"));
                captura(nova, m_pastaCapturas, "guia-nova");
                // The result is taken from the dialog after the click rather than assumed, so a
                // refused confirmation is not passed on as an accepted one.
                nova->BtnOk->click();
                return nova->result();
            }
            if (auto* p = dynamic_cast<TFrmPesquisa*>(d)) {
                EXPECT_TRUE(p->windowTitle().contains(QStringLiteral("Procedimentos")));
                p->EdTextoPesquisa->setText(QStringLiteral("Percurso"));
                p->BtnPesquisa->click();
                EXPECT_TRUE(p->DBGridPesquisa->MultiSelect()) << "several rows may be chosen";
                p->DBGridPesquisa->SelectAll();
                captura(p, m_pastaCapturas, "guia-pesquisa-exames");
                p->BtnOk->click();
                return p->result();
            }
            // The titles and page texts are collected before anything is printed. The preview is
            // then shown just long enough for its picture.
            if (auto* v = qobject_cast<ReportPreview*>(d)) {
                impressao.titulos << v->windowTitle();
                for (const ReportPage& pg : v->Pages())
                    impressao.textos << pg.Texts();
                v->show();
                v->resize(kLarguraTela, kAlturaSobBarra);
                captura(v, m_pastaCapturas, "guia-previa");
                v->hide();
                // The page image is written only when a picture folder is set, and the empty check
                // must come before first(), which needs at least one page.
                const QString pasta = qEnvironmentVariable("VEMO_CAPTURAS");
                if (!pasta.isEmpty() && !v->Pages().isEmpty())
                    RenderPageImage(v->Pages().first(), 96)
                        .save(pasta + QStringLiteral("/%1/guia-pagina.png").arg(QLatin1String(m_pastaCapturas)));
                // The click does the printing. The cancel returned afterwards merely closes the
                // preview and does not undo the PDF.
                v->findChild<QPushButton*>(QStringLiteral("BtnImprimir"))->click();
                return int(mrCancel);
            }
            auto* f = dynamic_cast<TFrmGuia_Enc*>(d);
            // A dialog of another type is cancelled, so an unexpected window cannot leave the test
            // waiting. The checks on what was seen then report the missing step.
            if (!f)
                return int(mrCancel);
            ClientDataSet* g = f->Guia();
            // The slip's own status tells the two openings apart: a missing or zero status is the
            // new slip, and 1 is the one concluded earlier in this test. This branch returns
            // before any of the editing steps below.
            if (fInteiroCampo(g, "Status", 0) == 1) {
                // Opened again: locked.
                travadoVisto = true;
                EXPECT_FALSE(f->CmbStatus->isEnabled());
                EXPECT_FALSE(f->BtnInExames->isEnabled());
                EXPECT_FALSE(f->DBLkpCmbUnidAtend->isEnabled());
                f->resize(kLarguraTela, kAlturaSobBarra);
                captura(f, m_pastaCapturas, "guia-concluida");
                f->BtnCancelar->click();
                return f->result();
            }
            editorVisto = true;
            numero = fInteiroCampo(g, "ID_GuiaEnc", 0);
            // The counter row holds the last number given out, so it must equal the slip's number,
            // not be one ahead. Another slip numbered between the opening and this query would
            // break the comparison.
            EXPECT_EQ(numero, valorSql(QStringLiteral("SELECT ID_Campo FROM Nro_Seq WHERE ID_Empresa = 0"
                                                      " AND Campo = 'ID_GuiaEnc'"))
                                  .toInt())
                << "the server's counter's number";
            EXPECT_EQ(f->LbID_GuiaEnc->text(), clinic::fNumeroGuia(numero));
            EXPECT_EQ(f->CmbTipo_Exame->currentText(), QStringLiteral("Periódico"));
            EXPECT_EQ(f->EdNome_Empresa->text(), QStringLiteral("Caldeiraria Norte Ltda"));
            EXPECT_EQ(f->EdNome_Funcionario->text(), QStringLiteral("Otávio Caldeireiro"));
            EXPECT_EQ(f->EdNome_Local->text(), QStringLiteral("Caldeiraria Norte Ltda")) << "the head office";
            EXPECT_EQ(f->EdDsc_Lotacao->text(), QStringLiteral("Caldeiraria"));
            EXPECT_EQ(f->EdDsc_Cargo->text(), QStringLiteral("Caldeireiro"));
            EXPECT_EQ(f->EdUsuario->text(), QStringLiteral("gilda"));

            // The exams first: the laboratory is required.
            log.clear();
            // Confirming without a laboratory must be refused with this message while the editor
            // stays usable for the next steps. The log is cleared first so that last() belongs to
            // this click.
            f->BtnOk->click();
            EXPECT_EQ(log.last().text, clinic::fMsgLaboratorioObrigatorio());
            escolhe(f->DBLkpCmbUnidAtend, QStringLiteral("Laboratório Análise Norte"));
            log.clear();
            // The answer has to be queued before the click, because the question comes up while
            // the click is still being handled.
            log.answer(mbYes); // save first
            f->BtnInExames->click();
            EXPECT_EQ(f->CdsGuiaEnc_Exames->RecordCount(), 2) << log.texts().join(u'|').toStdString();
            // The dataset count above shows the rows on screen. This one reads the table and
            // proves that both exams were stored under the slip's number.
            EXPECT_EQ(linhas(QStringLiteral("GuiaEnc_Exames"), QStringLiteral("ID_GuiaEnc = %1").arg(numero)), 2);
            // The check-box click acts on the current row, so the cursor is moved to the exam
            // first. Its Status must become 0, and the fallback of 1 makes an empty field fail the
            // check instead of passing as performed.
            f->CdsGuiaEnc_Exames->Locate(QStringLiteral("ID_Exame"), 957201);
            Q_EMIT f->GridExames->checkClicked(QStringLiteral("Status"));
            EXPECT_EQ(fInteiroCampo(f->CdsGuiaEnc_Exames, "Status", 1), 0);

            // Concluded with his open attendance.
            f->CmbStatus->setCurrentIndex(1);
            Q_EMIT f->CmbStatus->activated(1);
            g->FieldByName(QStringLiteral("Dta_Conclusao"))->SetValue(QDate::currentDate());
            // The field is also set directly, so the attendance number in the dataset does not
            // depend on the edit handing its text over when it loses focus.
            f->DBEdID_Atendimento->setText(QString::number(kAtendimento));
            g->FieldByName(QStringLiteral("ID_Atendimento"))->SetAsInteger(kAtendimento);
            f->resize(kLarguraTela, kAlturaSobBarra);
            captura(f, m_pastaCapturas, "guia-editor");

            // Printing saves first.
            QFile::remove(pdf);
            log.clear();
            log.answer(mbYes);
            f->BtnImprimir->click();
            // The messages are copied at once, before the confirmation below can add others. The
            // list is later compared whole, so one save question is accepted and a second message
            // would fail.
            impressao.mensagens = log.texts();
            EXPECT_FALSE(f->CmbStatus->isEnabled()) << "concluded in this save";
            f->BtnOk->click();
            return f->result();
        });
        // Returns once the new-slip dialog and the editor have closed, so the flag can be tested
        // on the next line.
        func.BtnInGuia_Enc->click();
        ASSERT_TRUE(editorVisto) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(DM1->CdsGuia_Enc->RecordCount(), 1);
        captura(&func, m_pastaCapturas, "guia-aba");
        ASSERT_TRUE(func.BtnEdGuia_Enc->isEnabled());
        // The second opening goes through the same callback, and travadoVisto turns true only if
        // the slip came back with status 1.
        func.BtnEdGuia_Enc->click();
        EXPECT_TRUE(travadoVisto);
    });

    ASSERT_GT(numero, 0);
    // From here the saved row is read with plain queries, independently of what the windows
    // showed.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status FROM Guia_Enc WHERE ID_GuiaEnc = %1").arg(numero)).toInt(), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Atendimento FROM Guia_Enc WHERE ID_GuiaEnc = %1").arg(numero)).toInt(),
              kAtendimento);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Tipo_Exame FROM Guia_Enc WHERE ID_GuiaEnc = %1").arg(numero)).toInt(), 3);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Ocupacao FROM Guia_Enc WHERE ID_GuiaEnc = %1").arg(numero)).toInt(),
              kOcupacao);
    // The slip has two exams and one was marked, so exactly one row may have Status 0. A count of
    // 2 would mean that the mark reached both.
    EXPECT_EQ(linhas(QStringLiteral("GuiaEnc_Exames"), QStringLiteral("ID_GuiaEnc = %1 AND Status = 0").arg(numero)), 1);

    EXPECT_EQ(impressao.mensagens, QStringList{QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")});
    EXPECT_EQ(impressao.titulos, QStringList{QStringLiteral("Vemo® q5 - Guia de Encaminhamento")});
    for (const char* t : {"GUIA DE ENCAMINHAMENTO", "Laboratório Análise Norte", "Otávio Caldeireiro",
                          "Percurso Audiometria Tonal", "Percurso Espirometria", "(  X  )"})
        EXPECT_TRUE(fContem(impressao.textos, QString::fromUtf8(t))) << t;
    ASSERT_TRUE(QFile::exists(pdf));
    const QString texto = fTextoPdf(pdf);
    for (const char* t : {"GUIA DE ENCAMINHAMENTO", "Caldeiraria Norte Ltda", "Laboratório Análise Norte",
                          "Percurso Audiometria Tonal", "Percurso Espirometria", "Não fumar 2 horas antes",
                          "Assinatura do Responsável Laboratório"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    // The number is padded with zeros to six digits: slip 42 would print as "Guia Nº 000042", and
    // a number of seven digits would print in full.
    EXPECT_TRUE(texto.contains(QStringLiteral("Guia Nº %1").arg(numero, 6, 10, QLatin1Char('0')))) << texto.toStdString();
}

} // namespace
