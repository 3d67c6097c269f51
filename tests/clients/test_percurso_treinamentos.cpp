// A client's training from the main window, as a user goes: the supervisor
// opens a client, includes a training by its catalogue code with two
// employees chosen with the mouse in the employee search, then the three
// chosen together, and a professional,
// releases it ("Gerar S-2245"), opens an employee's event in the event
// editor, and, once the events were transmitted, reopens the training
// ("Retificar Evento"), fails to take off an employee whose event was sent,
// and releases it again as a rectification. With
// VEMO_CAPTURAS the windows are saved as pictures.

#include "config/PercursoTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadClientes.h"
#include "clients/UCadCli_TreiCap.h"
#include "clients/UCliListas.h"
#include "employees/Funcionarios.h"
#include "employees/UPesquisaFuncionario.h"
#include "employees/UeSocial_Eventos.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QDate>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace vemo;
using namespace vemo::test;

namespace {

// Plays one user session through nested modal windows, with the database rows it needs inserted
// beforehand and removed afterwards. Every modal dialog reaches one handler in the test body,
// which hands it to the function that resposta holds at that moment. So resposta must be set
// before the click that opens a window, and the log's answers must be queued before the click that
// asks the questions. The client form's function opens the training form, and noTreinamento then
// drives the searches, the release, the event editor and the rectification from inside that second
// dialog. When both forms have closed, a query checks what the database kept.
constexpr int kChefe = 960411;
constexpr int kCliente = 960412;
// The ids from kCliente to kInstrutor are consecutive, 960412 to 960416, and limpa deletes them as
// one range. A new person must stay inside that range or get a delete of its own.
constexpr int kFuncionarios[] = {960413, 960414, 960415};
constexpr int kInstrutor = 960416; // a registered professional, responsible for trainings
// kCatalogo is the key of the catalogue row, while kCodigo is the code typed in the form; the two
// values are unrelated.
constexpr int kCatalogo = 32041;
const QString kCodigo = QStringLiteral("9941");
const QString kSenhaChefe = QStringLiteral("Tr31n0s");
const char* const kPasta = "41-treinamentos";

// Holds the rows of the session and the answer to the next dialog. The test body and noTreinamento
// share both, so the steps depend on each other and run in one test.
class PercursoTreinamentos : public CadastrosServidor {
protected:
    // The forms of both modules are registered once for the suite, after the base class has set
    // itself up, because the session opens windows of clients and of employees.
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        employees::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // The ids are fixed, so rows left by an interrupted run are removed before the inserts,
        // not only in TearDown.
        limpa();
        // The login and the password must equal those the test puts in RespostaLogin.
        fCriaSupervisor(kChefe, QStringLiteral("Tereza Treinos"), QStringLiteral("tereza41"), kSenhaChefe);
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Nro_Docto, Tipo_Pessoa, Cliente, Status)"
                           " VALUES (%1, 'Caldeiraria Treinada Ltda', 'Caldeiraria', '40060060000107', 1, 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Atendimento, Tipo_Empresa) VALUES (%1, 0, 0)").arg(kCliente));
        const char* nomes[] = {"Alice Treinada Souza", "Bruno Treinado Lima", "Carla Treinada Dias"};
        const char* cpfs[] = {"11144477735", "22255588846", "33366699957"};
        // Each employee is written twice, as a person and as an employee of this client, with the
        // same name and CPF in both. For i = 1 that is person 960414, Bruno, with Cod_Funcionario
        // 2.
        for (int i = 0; i < 3; ++i) {
            sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Funcionario, Status) VALUES (%1, '%2',"
                               " '%3', 1, 0)")
                    .arg(kFuncionarios[i])
                    .arg(QString::fromUtf8(nomes[i]))
                    .arg(QString::fromLatin1(cpfs[i])));
            sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                               " Nome_Funcionario, CPF, Status) VALUES (%1, %2, %3, '%4', '%5', 0)")
                    .arg(kCliente)
                    .arg(kFuncionarios[i])
                    .arg(i + 1)
                    .arg(QString::fromUtf8(nomes[i]))
                    .arg(QString::fromLatin1(cpfs[i])));
        }
        // The professional is a person with Profissional = 1 plus one row in Prof_Cfg and one in
        // Pess_Fisica; the form later has to derive tpProf 2 for him.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Profissional, Status) VALUES (%1,"
                           " 'Instrutor Percurso Ramos', '44477711182', 1, 0)")
                .arg(kInstrutor));
        sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional) VALUES (%1)").arg(kInstrutor));
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, indTreiCapProf) VALUES (%1, 0)").arg(kInstrutor));
        // limpa has just deleted this id, so a conflict could only come from another unique key,
        // and the existing row would then stay. The form is expected to show exactly this
        // description for the code.
        sql(QStringLiteral("INSERT INTO TreiCap (ID_TreiCap, codTreiCap, Descricao, Status) VALUES (%1, '%2',"
                           " 'Trabalho em altura (percurso)', 0) ON CONFLICT DO NOTHING")
                .arg(kCatalogo)
                .arg(kCodigo));
    }

    void TearDown() override
    {
        limpa();
        CadastrosServidor::TearDown();
    }

    // Rows that refer to the client or to the people go first, and Pessoas after them. It runs
    // before and after the test, so it must also work when nothing is there to delete.
    static void limpa()
    {
        sql(QStringLiteral("DELETE FROM eSocial_Eventos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_TreiCap WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Prof_Cfg WHERE ID_Profissional = %1").arg(kInstrutor));
        sql(QStringLiteral("DELETE FROM Pess_Fisica WHERE ID_Pessoa BETWEEN %1 AND %2").arg(kCliente).arg(kInstrutor));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa BETWEEN %1 AND %2").arg(kCliente).arg(kInstrutor));
        sql(QStringLiteral("DELETE FROM TreiCap WHERE ID_TreiCap = %1").arg(kCatalogo));
    }

    // The function that answers the next modal dialog and returns its modal result. It stays in
    // force until replaced, so two clicks in a row can use the same one; when empty, the dialog is
    // cancelled.
    std::function<int(QDialog*)> resposta;

    // Types into a field and ends the edit. editingFinished is emitted by hand so that the field's
    // handlers run at once, without waiting for the focus to move elsewhere.
    static void escreve(QLineEdit* e, const QString& texto)
    {
        e->setFocus();
        digita(e, texto);
        Q_EMIT e->editingFinished();
    }

    // Joins one SQL expression over the client's S-2245 events into a single text, ordered by
    // employee and then by event, so an employee's first event comes before its rectification. The
    // expression must yield text, as string_agg requires, hence the concat and ::text of the
    // callers. Without events the result is empty.
    static QString eventos(const QString& colunas)
    {
        return valorSql(QStringLiteral("SELECT string_agg(%1, ',' ORDER BY ID_RegFilho, ID_EveSocial) FROM"
                                       " eSocial_Eventos WHERE codEvento = 2245 AND ID_Cliente = %2")
                            .arg(colunas)
                            .arg(kCliente))
            .toString();
    }

    // A click on the row of the grid that shows the text, with the keys held.
    static void clicaLinha(QTableView* grade, const QString& texto, Qt::KeyboardModifiers teclas)
    {
        const QAbstractItemModel* m = grade->model();
        for (int l = 0; l < m->rowCount(); ++l) {
            for (int c = 0; c < m->columnCount(); ++c) {
                const QModelIndex i = m->index(l, c);
                // The whole text of the cell must match, and hidden columns are passed over
                // because they have no place on the screen to click.
                if (i.data().toString() != texto || grade->isColumnHidden(c))
                    continue;
                // visualRect gives viewport coordinates, so the row has to be scrolled into view
                // first or the click could land outside the visible part.
                grade->scrollTo(i);
                QTest::mouseClick(grade->viewport(), Qt::LeftButton, teclas, grade->visualRect(i).center());
                // Gives events queued by the click a chance to run before the caller clicks again
                // or counts the selection.
                for (int n = 0; n < 3; ++n)
                    QCoreApplication::processEvents();
                return;
            }
        }
        ADD_FAILURE() << "no row shows " << texto.toStdString();
    }

    // The employees of the training's list, in its order.
    static QList<int> funcionarios(TFrmCadCli_TreiCap* t)
    {
        // Rows are read by their number, so the loop does not have to walk the dataset with First
        // and Next and move its current record.
        QList<int> ids;
        ClientDataSet* f = t->CdsCli_TreiCapFunc;
        for (int l = 0; l < f->RecordCount(); ++l)
            ids << f->valueAt(l, f->FieldByName(QStringLiteral("ID_Funcionario"))->Index()).toInt();
        return ids;
    }

    // The training form: a new training, its lists, its release and its events.
    int noTreinamento(TFrmCadCli_TreiCap* t)
    {
        // The log must still be empty here: opening a new training asks and reports nothing. The
        // caller clears it just before the click that opens the form.
        EXPECT_TRUE(t->windowTitle().endsWith(QStringLiteral(" - Incluindo novo registro")));
        EXPECT_EQ(log.count(), 0) << log.texts().join(u'|').toStdString();
        confereNaTela(t);
        EXPECT_EQ(t->BtnGerarS2245->text(), QStringLiteral("Gerar S-2245"));
        EXPECT_EQ(t->LbGerarS2245->text(),
                  QStringLiteral("Gera um evento para cada funcionário que participou do treinamento"));

        // Saved empty: the required fields and both lists are named.
        log.clear();
        // The refusal has to leave the form open, since everything that follows works on this same
        // window.
        t->Painel.BtnOk->click();
        EXPECT_TRUE(t->isVisible());
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("- Funcionários que Participaram do Treinamento")))
            << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("- Profissionais Responsáveis pelo "
                                                                   "Treinamento/Capacitação")));

        escreve(t->DBEdcodTreiCap, kCodigo);
        // Leaving the code field must already have looked the code up: 9941 selects the row
        // inserted in SetUp, and the combo shows its description.
        EXPECT_EQ(t->DBLkpCmbTreiCap->currentText(), QStringLiteral("Trabalho em altura (percurso)"));
        digitaData(t->DtpdtTreiCap, QDate(2026, 3, 2));
        escreve(t->DBEddurTreiCap, QStringLiteral("8"));

        // Two employees chosen with the mouse in the employee search, the
        // third clicked on and off again: the two are taken, not the row
        // clicked last.
        resposta = [this](QDialog* d) {
            // Any other dialog is cancelled. The list would then stay empty and the comparison
            // after the click would fail.
            auto* p = dynamic_cast<TFrmPesquisaFuncionario*>(d);
            if (!p)
                return int(mrCancel);
            // The search opens tied to the training's client: the name is filled in, the client's
            // id cannot be edited and no employee can be included from here.
            EXPECT_EQ(p->EdNome_Empresa->text(), QStringLiteral("Caldeiraria Treinada Ltda"));
            EXPECT_TRUE(p->EdID_Cliente->isReadOnly());
            EXPECT_FALSE(p->BtnIncluir->isVisible());
            // "Treinad" is the part common to Treinada and Treinado, so one search brings all
            // three employees.
            p->EdTextoPesquisa->setText(QStringLiteral("Treinad"));
            Q_EMIT p->EdTextoPesquisa->returnPressed();
            // A plain click starts the selection and each Ctrl click toggles a row: Alice; Alice
            // and Bruno; all three; then Alice and Carla. Bruno is clicked last but is not
            // selected.
            clicaLinha(p->DBGridPesquisa, QStringLiteral("Alice Treinada Souza"), Qt::NoModifier);
            clicaLinha(p->DBGridPesquisa, QStringLiteral("Bruno Treinado Lima"), Qt::ControlModifier);
            clicaLinha(p->DBGridPesquisa, QStringLiteral("Carla Treinada Dias"), Qt::ControlModifier);
            clicaLinha(p->DBGridPesquisa, QStringLiteral("Bruno Treinado Lima"), Qt::ControlModifier);
            EXPECT_EQ(p->DBGridPesquisa->SelectedCount(), 2);
            // The click closes the search and sets its result, which must be returned as the
            // answer of the modal call.
            p->BtnOk->click();
            return p->result();
        };
        t->BtnInFuncionario->click();
        // Employees 960413 and 960415, in the order of the grid; 960414 is still missing, which
        // the next search relies on.
        EXPECT_EQ(funcionarios(t), (QList<int>{kFuncionarios[0], kFuncionarios[2]}));

        // The three, chosen together: the one missing is added.
        resposta = [this](QDialog* d) {
            auto* p = dynamic_cast<TFrmPesquisaFuncionario*>(d);
            if (!p)
                return int(mrCancel);
            p->EdTextoPesquisa->setText(QStringLiteral("Treinad"));
            Q_EMIT p->EdTextoPesquisa->returnPressed();
            p->DBGridPesquisa->SelectAll();
            EXPECT_EQ(p->DBGridPesquisa->SelectedCount(), 3);
            captura(p, kPasta, "03-pesquisa-funcionarios");
            p->BtnOk->click();
            return p->result();
        };
        // Alice and Carla are already listed, so this click takes the count from 2 to 3 by adding
        // Bruno alone. resposta is not replaced afterwards, so the second click repeats the same
        // choice of three.
        t->BtnInFuncionario->click();
        EXPECT_EQ(t->CdsCli_TreiCapFunc->RecordCount(), 3);
        // The same employees again add nothing.
        t->BtnInFuncionario->click();
        EXPECT_EQ(t->CdsCli_TreiCapFunc->RecordCount(), 3);

        t->PgcListas->setCurrentIndex(1);
        // fEscolheTodos returns a function of the shape resposta needs, so it takes the place of
        // the lambdas used for the employees.
        resposta = fEscolheTodos(QStringLiteral("Instrutor Percurso"), kPasta, "04-pesquisa-profissionais", 1);
        t->BtnInProfissional->click();
        EXPECT_EQ(t->CdsCli_TreiCapProf->RecordCount(), 1);
        EXPECT_EQ(t->CdsCli_TreiCapProf->FieldByName(QStringLiteral("tpProf"))->AsInteger(), 2)
            << "a registered professional: no employment bond";
        // The grid shows a text in place of the stored code: tpProf 2 appears as "Sem vínculo de
        // Emprego".
        EXPECT_EQ(t->DBGridProfissionais->model()->index(0, 2).data().toString(),
                  QStringLiteral("Sem vínculo de Emprego"));
        captura(t, kPasta, "05-treinamento-profissional");
        t->PgcListas->setCurrentIndex(0);
        captura(t, kPasta, "06-treinamento-funcionarios");

        // "Gerar S-2245": saved first, then released; one event per employee.
        log.clear();
        // Two questions will be asked, so two answers are queued, in the order of the texts
        // compared below: first the saving, then the release.
        log.answer(mbYes);
        log.answer(mbYes);
        t->BtnGerarS2245->click();
        EXPECT_EQ(log.texts(), (QStringList{QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"),
                                            QStringLiteral("Confirma a geração e a disponibilização deste evento?")}));
        // Each event reads indRetif:Situacao:Status. Three times 1:1:1 means one event per
        // employee, all of them originals and none a rectification.
        EXPECT_EQ(eventos(QStringLiteral("concat(indRetif, ':', Situacao, ':', Status)")),
                  QStringLiteral("1:1:1,1:1:1,1:1:1"));
        EXPECT_EQ(t->BtnGerarS2245->text(), QStringLiteral("Retificar Evento"));
        // Once released, the training is locked: neither list takes new people and the date cannot
        // be changed until it is reopened.
        EXPECT_FALSE(t->BtnInFuncionario->isEnabled());
        EXPECT_FALSE(t->BtnInProfissional->isEnabled());
        EXPECT_FALSE(t->DtpdtTreiCap->isEnabled());
        // The employee list was read again after the release, so its rows now carry the id of the
        // event made for them.
        EXPECT_GT(t->CdsCli_TreiCapFunc->FieldByName(QStringLiteral("ID_EvS2245"))->AsInteger(), 0);
        EXPECT_EQ(t->DBGridFuncionarios->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Funcionário"))
            << "the list reread keeps its columns";
        EXPECT_EQ(dm.CdseSocial_Eventos->RecordCount(), 1) << "the first employee's own event";
        // The registration date the database gave the new training shows at once.
        EXPECT_TRUE(t->Painel.EdDta_Cad->text().startsWith(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"))))
            << t->Painel.EdDta_Cad->text().toStdString();
        // The release and the rereading must leave no pending change in the training.
        EXPECT_EQ(t->Treinamento()->ChangeCount(), 0);
        captura(t, kPasta, "07-treinamento-liberado");

        // An employee's event, opened in the event editor.
        t->CdsCli_TreiCapFunc->Locate(QStringLiteral("ID_Funcionario"), kFuncionarios[1]);
        // The events dataset follows the current row of the employee list: moving to 960414 brings
        // the event whose ID_RegFilho is 960414.
        EXPECT_EQ(dm.CdseSocial_Eventos->FieldByName(QStringLiteral("ID_RegFilho"))->AsInteger(), kFuncionarios[1]);
        // Set only inside the dialog's function. Without it, a double click that opened nothing
        // would pass unnoticed.
        bool editorVisto = false;
        resposta = [&](QDialog* d) {
            auto* e = dynamic_cast<TFrmeSocial_Eventos*>(d);
            if (!e)
                return int(mrCancel);
            editorVisto = true;
            EXPECT_EQ(e->EdcodEvento->text(), QStringLiteral("S-2245"));
            captura(e, kPasta, "08-evento-funcionario");
            e->BtnCancelar->click();
            return int(mrCancel);
        };
        Q_EMIT t->DBGrideSocial_Eventos->dblClicked();
        EXPECT_TRUE(editorVisto);

        // Transmitted meanwhile, with receipts; then reopened and released
        // again: a rectification per employee.
        sql(QStringLiteral("UPDATE eSocial_Eventos SET Status = 4, nrRecibo = '1.2.' || ID_EveSocial WHERE codEvento ="
                           " 2245 AND ID_Cliente = %1")
                .arg(kCliente));
        log.clear();
        log.answer(mbYes);
        // The same button serves both directions. Its caption is now "Retificar Evento", so this
        // click reopens the training and asks a single question; the next click on it releases
        // again.
        t->BtnGerarS2245->click();
        EXPECT_EQ(log.count(), 1) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(t->BtnGerarS2245->text(), QStringLiteral("Gerar S-2245"));
        EXPECT_EQ(t->LbGerarS2245->text(),
                  QStringLiteral("Gera uma retificação para cada funcionário que participou do treinamento"));
        EXPECT_TRUE(t->BtnInFuncionario->isEnabled());
        EXPECT_TRUE(t->DtpdtTreiCap->isEnabled());
        captura(t, kPasta, "09-treinamento-reaberto");
        // An employee whose event was sent is not taken off: the server says
        // how to withdraw it, and the list keeps him.
        EXPECT_TRUE(t->CdsCli_TreiCapFunc->Locate(QStringLiteral("ID_Funcionario"), kFuncionarios[2]));
        // The button is enabled for a sent event too; the refusal comes as a message after the
        // user has confirmed, and it names the employee and his id.
        EXPECT_TRUE(t->BtnExFuncionario->isEnabled());
        log.clear();
        log.answer(mbYes);
        t->BtnExFuncionario->click();
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Carla Treinada Dias (ID %1) não pode ser retirado do"
                                                                   " treinamento")
                                                        .arg(kFuncionarios[2])))
            << log.texts().join(u'|').toStdString();
        EXPECT_EQ(t->CdsCli_TreiCapFunc->RecordCount(), 3);
        log.clear();
        // One answer is queued here against two at the first release, when the new training had
        // still to be saved.
        log.answer(mbYes);
        t->BtnGerarS2245->click();
        // The events come in pairs per employee: the original with indRetif 1 is kept and a new
        // one with 2 is added beside it, so three employees give six events.
        EXPECT_EQ(eventos(QStringLiteral("indRetif::text")), QStringLiteral("1,2,1,2,1,2"))
            << log.texts().join(u'|').toStdString();
        captura(t, kPasta, "10-treinamento-retificado");
        // Saving closes the form, and its result goes back through resposta to the modal call that
        // opened it.
        t->Painel.BtnOk->click();
        EXPECT_FALSE(t->isVisible()) << log.texts().join(u'|').toStdString();
        return t->result();
    }
};

TEST_F(PercursoTreinamentos, ATrainingWithThreeEmployeesIsReleasedOpenedAndRectified)
{
    RespostaLogin chefe;
    chefe.usuario = QStringLiteral("tereza41");
    chefe.senha = kSenhaChefe;
    auto frm = fIniciaPrograma(chefe);
    ModalScope modal([&](QDialog* d) {
        // The function is copied before the call because it may assign a new one to resposta while
        // it runs, as the client form's function does. Calling resposta directly would destroy the
        // closure being executed, together with its captures.
        const std::function<int(QDialog*)> r = resposta;
        return r ? r(d) : int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    ASSERT_EQ(mainWindowState().CpgModulos.Tag, 24);
    frm->EdTextoPesquisa->setText(QStringLiteral("Caldeiraria Treinada"));
    Guard([&] { frm->BtnPesquisaClick(); });
    // Exactly one client must be found, because the edit below opens the current row of this
    // dataset.
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);

    bool clienteVisto = false;
    bool treinamentoVisto = false;
    resposta = [&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadClientes*>(d);
        if (!f)
            return int(mrCancel);
        clienteVisto = true;
        auto* listas = f->findChild<clients::TListasCliente*>();
        if (!listas) {
            ADD_FAILURE() << "no client lists";
            return int(mrCancel);
        }
        clients::ListaCliente& treinos = listas->Treinamentos;
        // The tab of the trainings is brought to the front so that its button and the picture show
        // what the user would see.
        listas->PgcListas->setCurrentWidget(treinos.Pagina);
        EXPECT_TRUE(treinos.BtnIncluir->isEnabled());
        captura(f, kPasta, "01-cliente-treinamentos");
        // From here on the next dialog is the training form. noTreinamento replaces this function
        // in turn for the searches and the event editor.
        resposta = [&](QDialog* t) {
            auto* form = dynamic_cast<TFrmCadCli_TreiCap*>(t);
            if (!form)
                return int(mrCancel);
            treinamentoVisto = true;
            captura(form, kPasta, "02-treinamento-novo");
            return noTreinamento(form);
        };
        log.clear();
        // This call returns only after the training form has closed, so all of noTreinamento runs
        // inside it and the lines below see the saved training.
        treinos.BtnIncluir->click();
        EXPECT_TRUE(treinamentoVisto) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(listas->CdsCli_TreiCap->RecordCount(), 1);
        captura(f, kPasta, "11-cliente-treinamento-salvo");
        // The client form is cancelled, not saved. The training must remain all the same, as the
        // query at the end confirms.
        f->BtnCancelar->click();
        return f->result();
    };
    // BtnEditar is passed as the sender to the handler named after BtnIncluir, and the client
    // found above is opened instead of a new one.
    Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    ASSERT_TRUE(clienteVisto);
    // Expected is 2|9941|8|3|960416:2, that is status, code, duration, number of employees, and
    // the professional with his tpProf. concat_ws leaves out nulls, so a missing value shortens
    // the text and fails the comparison.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Status, codTreiCap, durTreiCap, (SELECT count(*) FROM"
                                      " Cli_TreiCapFunc F WHERE F.ID_CliTreiCap = T.ID_CliTreiCap), (SELECT"
                                      " string_agg(ID_Profissional || ':' || tpProf, ',') FROM Cli_TreiCapProf P"
                                      " WHERE P.ID_CliTreiCap = T.ID_CliTreiCap)) FROM Cli_TreiCap T WHERE"
                                      " ID_Cliente = %1")
                           .arg(kCliente))
                  .toString(),
              QStringLiteral("2|%1|8|3|%2:2").arg(kCodigo).arg(kInstrutor));
}

} // namespace
