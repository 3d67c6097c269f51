// The employee's photo, digitised record and labels, from the main window as
// a user goes: the client record, its employees' list, the employee record:
// a click on the photo opens the capture form, which on a machine without a
// camera says it could not start one; the "Prontuário Digitalizado" tab: a
// page added, its PDF uploaded and viewed; the "Impressões" tab: the
// registration sheet and the record envelope previewed from their packages.
// Back in the client record, "Impressões": every one of the twelve employees
// ticked, the label sheet previewed and saved as a PDF of two pages.

#include "../config/PercursoTestSupport.h"
#include "../packages/PastaPacotesSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadClientes.h"
#include "clients/UCliListas.h"
#include "clients/UDoctos_Anexo.h"
#include "employees/Funcionarios.h"
#include "employees/UCadFuncionarios.h"
#include "employees/UPront_Anexo.h"
#include "employees/USelec_Funcionarios.h"
#include "employees/UWebCam.h"

#include "core/UControlesCadastro.h"
#include "packages/support/VOSystem.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"

#include <QCalendarWidget>
#include <QFile>
#include <QFileDialog>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace vemo;
using namespace vemo::test;

namespace {

// Drives one employee's record and one client's label sheet through the program's own dialogs,
// then checks what reached the database and the disk. The fixture fills the tables with SQL, and
// its static helpers type text, answer file dialogs and make a small PDF. The test nests
// ModalScope handlers, each set up before the click that opens its dialog. They run inside the
// single edit click near the end and pass their findings out through captured locals, such as
// idPagina and previas. The stored row, the viewed file and the label PDF are checked after that
// click returns.
constexpr int kChefe = 965001;
constexpr int kCliente = 965100;
// The loop in SetUp adds 0 to 11, so the employees take 965110 to 965121. They share the Pessoas
// table with the client and the supervisor, so the three ranges must not meet.
constexpr int kPrimeiro = 965110; // the first of the twelve employees
const QString kSenha = QStringLiteral("Ch3fe");

class PercursoProntuario : public CadastrosServidor {
protected:
    // GoogleTest calls this once, before the first test of the fixture. It hides the base class's
    // function of the same name, so the base setup has to be called explicitly.
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        employees::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        fCriaSupervisor(kChefe, QStringLiteral("Sônia Chefe"), QStringLiteral("sonia"), kSenha);
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Cliente, Status)"
                           " VALUES (%1, 'Tecelagem Aurora Ltda', 'Aurora', 1, '11444777000161', 1, 0)")
                .arg(kCliente));
        // The order matters: Rita is at index 0 and so gets kPrimeiro, the id used for every check
        // on a single employee. No other name begins with "hel", which the search in the selection
        // form relies on.
        const QStringList nomes = {"Rita Digital", "Abel Souza",  "Bruna Lima",  "Caio Prado",
                                   "Davi Rocha",   "Ester Nunes", "Fábio Reis",  "Gil Matos",
                                   "Helena Dias",  "Igor Pires",  "Joana Cunha", "Karen Melo"};
        for (int i = 0; i < nomes.size(); ++i) {
            const int id = kPrimeiro + i;
            // Gives each employee a different eleven-digit number: index 0 makes 52998224700 and
            // index 11 makes 52998224711. The same text goes into Pessoas and Cli_Funcionarios.
            const QString cpf = QStringLiteral("%1").arg(52998224700LL + i, 11, 10, QLatin1Char('0'));
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status)"
                               " VALUES (%1, '%2', 0, '%3', 1, 0)")
                    .arg(id)
                    .arg(nomes[i], cpf));
            // Foto starts at 1 and is read again after the capture form is cancelled, to show that
            // cancelling left it alone. Birth dates run from 1980-03-04 to 1991-03-04.
            sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Foto) VALUES (%1, '%2', 1)")
                    .arg(id)
                    .arg(QDate(1980 + i, 3, 4).toString(Qt::ISODate)));
            // The first arg calls fill %1 to %3 one at a time, then the two-string call fills %4
            // and %5 in a single pass. Reordering the calls would put values in the wrong columns.
            sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                               " Nome_Funcionario, CPF, Cliente, Status, Vinculo) VALUES (%1, %2, %3, '%4', '%5',"
                               " 1, 0, 0)")
                    .arg(kCliente)
                    .arg(id)
                    .arg(i + 1)
                    .arg(nomes[i], cpf));
        }
    }

    // Text typed key by key (accented letters too).
    static void digitaTexto(QWidget* w, const QString& texto)
    {
        w->setFocus();
        // Each character travels as the text of the key event with an unknown key code, so letters
        // such as "í" and "ã" need no key of their own.
        for (const QChar ch : texto)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    // Answers a file dialog with the path.
    static int escolheArquivo(QDialog* d, const QString& caminho)
    {
        // Any other dialog is cancelled, so an unexpected message cannot leave the test waiting.
        auto* f = qobject_cast<QFileDialog*>(d);
        if (!f)
            return int(mrCancel);
        f->selectFile(caminho);
        // QFileDialog makes accept protected, while QDialog has it public. The call through the
        // base pointer still reaches the file dialog's override, and result() then tells whether
        // it took the path.
        static_cast<QDialog*>(f)->accept();
        return f->result();
    }

    // A one-page PDF with a line of text.
    static QByteArray pdf(const QString& caminho)
    {
        {
            // The inner block ends the painter first and then the writer, as they are destroyed in
            // reverse order. The file must be finished before it is read below, or the bytes
            // returned would be incomplete.
            QPdfWriter w(caminho);
            w.setPageSize(QPageSize(QPageSize::A4));
            QPainter p(&w);
            p.drawText(QPointF(200, 200), QStringLiteral("Ficha clínica de admissão"));
        }
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }

    // Belongs to the fixture object, so the folder and its files are removed when the test ends.
    QTemporaryDir m_dir;
};

TEST_F(PercursoProntuario, ACaptureWithoutCameraARecordPageUploadedAndViewedAndTwelveLabels)
{
    const char* pasta = "50a";
    const QString arquivoPdf = m_dir.filePath(QStringLiteral("ficha.pdf"));
    // Keeps the bytes as they were before the upload, for comparison with the file that viewing
    // opens at the end.
    const QByteArray conteudo = pdf(arquivoPdf);
    QString etiquetasPdf = m_dir.filePath(QStringLiteral("etiquetas.pdf"));
    if (!qEnvironmentVariable("VEMO_CAPTURAS").isEmpty()) {
        QDir().mkpath(qEnvironmentVariable("VEMO_CAPTURAS") + QStringLiteral("/50a"));
        etiquetasPdf = qEnvironmentVariable("VEMO_CAPTURAS") + QStringLiteral("/50a/etiquetas.pdf");
        // A label PDF left by an earlier run would satisfy the checks at the end even if nothing
        // were saved this time.
        QFile::remove(etiquetasPdf);
    }
    sql(QStringLiteral("INSERT INTO Func_Ad (ID_Funcionario) VALUES (%1)").arg(kPrimeiro));
    // The packages load from the build's Packages folder and connect to the test server.
    const packagetest::PastaPacotesServidor pastaPacotes;
    RespostaLogin chefe{QStringLiteral("sonia"), kSenha};
    auto frm = fIniciaPrograma(chefe);
    mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kChefe);
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    frm->EdTextoPesquisa->setText(QStringLiteral("Tecelagem Aurora"));
    Guard([&] { frm->BtnPesquisaClick(); });
    // The edit click below works on the client found here, so the search must leave exactly one
    // record.
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

    // Has to be alive before the view button is clicked, since the URL opened there is read back
    // after all the dialogs have closed.
    UrlRecorder abertos;
    int idPagina = 0;
    int paginasEtiquetas = 0;
    bool fichaVista = false;
    bool selecaoVista = false;
    QStringList previas;
    // Nothing in this handler runs yet: it waits for the client record, which the edit click after
    // it opens.
    ModalScope modal([&](QDialog* d) {
        auto* c = dynamic_cast<TFrmCadClientes*>(d);
        if (!c)
            return int(mrCancel);
        auto* l = c->findChild<clients::TListasCliente*>();
        // The lambda returns an int, so a fatal ASSERT, which returns nothing, cannot be used
        // here. The failure is recorded and the explicit return below avoids the null pointer.
        EXPECT_NE(l, nullptr);
        if (!l)
            return int(mrCancel);
        clients::ListaCliente& lista = l->Funcionarios;
        l->PgcListas->setCurrentWidget(lista.Pagina);
        lista.EdTexto->setText(QStringLiteral("Rita"));
        // Brings Rita up in the list, so that BtnEditar further down opens her record and not
        // another employee's.
        Guard([&] { l->pPesquisa(lista); });
        {
            ModalScope ficha([&](QDialog* f) {
                auto* func = dynamic_cast<TFrmCadFuncionarios*>(f);
                if (!func)
                    return int(mrCancel);
                fichaVista = true;
                confereCabeNaTela(func, func->PgcFuncionario);
                EXPECT_FALSE(func->LbExFoto->isEnabled()) << "no photo yet";
                captura(func, pasta, "01-funcionario-sem-foto");

                // --- The capture form, on a machine without a camera ---
                {
                    bool webcam = false;
                    ModalScope cam([&](QDialog* w) {
                        auto* wc = dynamic_cast<TFrmWebCam*>(w);
                        if (!wc)
                            return int(mrCancel);
                        webcam = true;
                        EXPECT_EQ(wc->windowTitle(), QStringLiteral("Vemo® q5 - Capturar Imagem"));
                        EXPECT_EQ(wc->Pasta, QStringLiteral("Funcionarios\\ID_Func%1").arg(kPrimeiro));
                        EXPECT_FALSE(wc->BtnCapturar->isEnabled());
                        // The message is required just when no device is listed, so a machine with
                        // a camera skips this check. The comparison stops at the opening quote
                        // because the error text after it can vary.
                        if (wc->Dispositivos().isEmpty())
                            EXPECT_TRUE(log.texts().join(u'|').startsWith(
                                QStringLiteral("Não foi possível iniciar o dispositivo de captura.\n\nERRO: \"")))
                                << log.texts().join(u'|').toStdString();
                        captura(wc, pasta, "02-captura-sem-camera");
                        return int(mrCancel);
                    });
                    // The capture handler reads the log while its form is open, so older messages
                    // must be gone before the click.
                    log.clear();
                    QTest::mouseClick(func->ImageFoto, Qt::LeftButton);
                    // The handler cancels other kinds of dialog without a failure, so this flag is
                    // what proves the capture form opened.
                    EXPECT_TRUE(webcam);
                }
                EXPECT_EQ(valorSql(QStringLiteral("SELECT Foto FROM Pess_Fisica WHERE ID_Pessoa = %1").arg(kPrimeiro))
                              .toInt(),
                          1);

                // --- A page of the digitised record ---
                func->PgcFuncionario->setCurrentWidget(func->TabShtPront_Anexo);
                TListaDoctos_Anexo* pront = func->ListaPront_Anexo;
                EXPECT_TRUE(pront->CdsDoctos_Anexo->Active()) << "opened with its tab";
                {
                    ModalScope anexo([&](QDialog* a) {
                        auto* p = dynamic_cast<TFrmPront_Anexo*>(a);
                        if (!p)
                            return int(mrCancel);
                        EXPECT_TRUE(p->windowTitle().startsWith(QStringLiteral("Vemo® q5 - Prontuário Digitalizado")));
                        digitaTexto(p->DBEdDescricao, QStringLiteral("Ficha clínica de admissão"));
                        digitaData(p->DtpDta_Docto, QDate(2026, 2, 9));
                        // The first option is stored as Tipo_Docto 1 and shown in the grid as
                        // "Ficha Clínica"; both are checked later.
                        p->DBRgpTipo_Documento->findChildren<QRadioButton*>().at(0)->click();
                        captura(p, pasta, "03-pagina-nova");
                        log.clear();
                        p->Painel.BtnOk->click();
                        // A refused save leaves the form without mrOk, and the logged messages
                        // then explain why. The form's own result is returned, so the caller sees
                        // what the button decided.
                        EXPECT_EQ(p->result(), mrOk) << log.texts().join(u'|').toStdString();
                        return p->result();
                    });
                    pront->BtnIncluir->click();
                }
                EXPECT_EQ(pront->CdsDoctos_Anexo->RecordCount(), 1);
                // Read while the new page is the list's one record. The id later finds the stored
                // row and the name of the downloaded file.
                idPagina = fInteiroCampo(pront->CdsDoctos_Anexo, "ID_ProntAnexo");
                {
                    ModalScope escolhe([&](QDialog* a) { return escolheArquivo(a, arquivoPdf); });
                    log.clear();
                    pront->BtnUpLoad->click();
                    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                }
                EXPECT_TRUE(pront->BtnVisualizar->isEnabled());
                // Reads the text the grid displays, not the stored number, and finds the column by
                // its field so that a change in column order does no harm.
                EXPECT_EQ(pront->Grid->model()->index(0, pront->Grid->ColumnOf(QStringLiteral("Tipo_Docto"))).data().toString(),
                          QStringLiteral("Ficha Clínica"));
                captura(func, pasta, "04-prontuario-digitalizado");
                pront->BtnVisualizar->click();

                // --- The registration sheet and the record envelope of the "Impressões" tab ---
                func->PgcFuncionario->setCurrentWidget(func->TabShtImpressoes);
                {
                    // One handler serves both buttons, so previas keeps the click order: sheet,
                    // then envelope. Each entry is the title, a bar and the name on the first
                    // page, with nothing after the bar when the item is absent or blank.
                    ModalScope previa([&](QDialog* p) {
                        if (auto* v = qobject_cast<ReportPreview*>(p)) {
                            const PageItem* nome =
                                v->Pages().isEmpty() ? nullptr : v->Pages()[0].FindItem(QStringLiteral("QRLbNome_Funcionario"));
                            previas << v->windowTitle() + u'|' + (nome ? nome->text : QString());
                        }
                        return int(mrCancel);
                    });
                    log.clear();
                    func->findChild<QPushButton*>(QStringLiteral("BtnFicha_Cadastral"))->click();
                    func->findChild<QPushButton*>(QStringLiteral("BtnEnv_Prontuario"))->click();
                    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                }
                func->BtnCancelar->click();
                return func->result();
            });
            lista.BtnEditar->click();
        }

        // --- The label sheet of every employee ---
        {
            ModalScope selecao([&](QDialog* s) {
                auto* sel = dynamic_cast<TFrmSelec_Funcionarios*>(s);
                if (!sel)
                    return int(mrCancel);
                selecaoVista = true;
                // The earlier search for Rita does not narrow this form: it offers all twelve
                // employees of the client.
                EXPECT_EQ(sel->CdsFuncionarios->RecordCount(), 12);
                EXPECT_FALSE(sel->BtnEtiquetas->isEnabled());
                // Typing goes to the nearest name; a double click ticks it, another unticks it.
                digita(sel->EdPesquisa, QStringLiteral("hel"));
                EXPECT_EQ(texto(sel->CdsFuncionarios, "Nome_Funcionario"), QStringLiteral("Helena Dias"));
                // The signal is emitted directly, so the tick falls on the current record, Helena,
                // with no need to work out where her row is drawn.
                Q_EMIT sel->GridFuncionarios->dblClicked();
                EXPECT_EQ(sel->LbTotal->text(), QStringLiteral("Total de Funcionários: 0000001"));
                EXPECT_TRUE(sel->BtnEtiquetas->isEnabled());
                Q_EMIT sel->GridFuncionarios->dblClicked();
                EXPECT_EQ(sel->LbTotal->text(), QStringLiteral("Total de Funcionários: 0000000"));
                EXPECT_FALSE(sel->BtnEtiquetas->isEnabled());
                // The count is back at zero here, so the twelve comes from the link alone. The
                // label pads it to seven digits, and the button follows whether anyone is ticked.
                Q_EMIT sel->LbSelecionarTodos->linkActivated(QStringLiteral("#"));
                EXPECT_EQ(sel->LbTotal->text(), QStringLiteral("Total de Funcionários: 0000012"));
                EXPECT_TRUE(sel->BtnEtiquetas->isEnabled());
                captura(sel, pasta, "05-selecao-funcionarios");
                ModalScope previa([&](QDialog* p) {
                    if (auto* v = qobject_cast<ReportPreview*>(p)) {
                        paginasEtiquetas = int(v->Pages().size());
                        EXPECT_EQ(v->windowTitle(), QStringLiteral("Vemo® q5 - Etiquetas de Funcionários"));
                        captura(v, pasta, "06-etiquetas-previa");
                        // The file dialog opens while the preview is still on screen, so it needs
                        // its own handler; the preview's handler would cancel it.
                        ModalScope salvar([&](QDialog* a) { return escolheArquivo(a, etiquetasPdf); });
                        v->findChild<QPushButton*>(QStringLiteral("BtnSalvar"))->click();
                        return int(mrCancel);
                    }
                    return int(mrCancel);
                });
                sel->BtnEtiquetas->click();
                return int(mrCancel);
            });
            l->BtnImpressoes->click();
        }
        c->BtnCancelar->click();
        return c->result();
    });
    // The same click method serves both buttons and is told which one by its argument. All the
    // nested handlers above run before this call returns.
    Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    ASSERT_TRUE(fichaVista) << log.texts().join(u'|').toStdString();
    EXPECT_TRUE(selecaoVista) << log.texts().join(u'|').toStdString();
    // The sheet reads the employee's personal rows; the envelope finds no current admission.
    EXPECT_EQ(previas, (QStringList{QStringLiteral("Vemo® q5 - Ficha Cadastral|Rita Digital"),
                                    QStringLiteral("Vemo® q5 - Envelope de Prontuário|")}));

    // The page and its file.
    ASSERT_GT(idPagina, 0);
    // In full, the expected text begins "965100|965110|" and ends "|1|pdf|0|965001". concat_ws
    // skips nulls along with their separator, so a column left null would also fail the
    // comparison.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', ID_Cliente, ID_Funcionario, Descricao, Dta_Docto,"
                                      " Tipo_Docto, trim(Extensao), Status, ID_Usu_Cad) FROM Pront_Anexo"
                                      " WHERE ID_ProntAnexo = %1")
                           .arg(idPagina))
                  .toString(),
              QStringLiteral("%1|%2|Ficha clínica de admissão|2026-02-09|1|pdf|0|%3").arg(kCliente).arg(kPrimeiro).arg(kChefe));
    ASSERT_EQ(abertos.urls.size(), 1);
    QFile visto(abertos.urls[0].toLocalFile());
    // The viewed file is named after the page's id, not after "ficha.pdf", the name it was
    // uploaded from.
    EXPECT_TRUE(visto.fileName().endsWith(QStringLiteral("%1.pdf").arg(idPagina))) << visto.fileName().toStdString();
    ASSERT_TRUE(visto.open(QIODevice::ReadOnly));
    EXPECT_EQ(visto.readAll(), conteudo) << "the uploaded file, downloaded for viewing";

    // Twelve labels: ten on the first page, two on the second.
    EXPECT_EQ(paginasEtiquetas, 2);
    QFile saida(etiquetasPdf);
    ASSERT_TRUE(saida.open(QIODevice::ReadOnly));
    // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset the
    // search.
    const QString texto = QString::fromLatin1(saida.readAll());
    EXPECT_TRUE(texto.startsWith(QStringLiteral("%PDF")));
    // Counts the page objects in the saved file. The [^s] leaves out "/Type /Pages", the node that
    // groups them, which would otherwise raise the count above two.
    EXPECT_EQ(texto.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 2);
}

} // namespace
