// The exam procedure form on fixture exams of a real server, opened as the
// attendance record opens it (origin 0): the save's checks ("Solicitado"
// without a date passes, "Normal" stops), Estavel stored 0 for a result
// other than "Alterado", the unit command sent once for a changed unit, an
// "Aproveitamento" read-only without its pages, and the digitised pages:
// upload (a JPG in capitals stored as jpg; .jpeg and more than 2 MB refused
// before the upload), view, a re-upload in the other kind, delete, a page's
// description stored by the next save. The toxicological exam's refusal box,
// the unsaved-changes question on closing, the unit and professional lists
// by unit kind, and the "Financeiro" tab by application kind and right.

#include "../config/CadastrosTestSupport.h"
#include "../core/UtilTestSupport.h"
#include "platform/data/DataPacket.h"

#include "clinic/UAtend_AcVisual.h"
#include "clinic/UAtend_Audio.h"
#include "clinic/UAtend_Procedimentos.h"
#include "clinic/UAtendProcedimentosRegras.h"
#include "core/MainWindowState.h"
#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/TagHint.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace vemo;
using namespace vemo::test;

namespace {

// Drives the exam procedure form against a real database and reads the stored result back. The
// fixture inserts the people, the product and the attendance; exame() then adds the exam row and
// opens the two datasets, and formulario() binds a new form to them, so exame() has to run first.
// Tests change fields or press controls, save, and query the tables directly, since the datasets
// also show changes not yet applied. Each apply of the exam dataset leaves the command it carried
// in enviados. The test for origin 2 builds its own datasets instead.
constexpr int kCliente = 956001;
// The fixture inserts and deletes by these fixed ids, so a row of the test database that used one
// of them would be deleted.
constexpr int kFuncionario = 956002;
constexpr int kLaboratorio = 956003;
constexpr int kExame = 956011;
constexpr int kAtendimento = 956101;
constexpr int kToxicologico = 17;
constexpr int kUnidade = 956004;  // an own unit
constexpr int kParceiro = 956005; // an accredited partner
constexpr int kMedico = 956006;
constexpr int kUsuario = 956007;  // a user who is no supervisor
constexpr int kUnidade2 = 956008; // another own unit

// Owns the exam dataset that the form edits. The forms live inside the test bodies, so they are
// destroyed before TearDown closes the datasets and deletes the rows.
class Procedimento : public CadastrosServidor {
protected:
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // Cleaning before the inserts as well removes what an interrupted run left behind, which
        // would otherwise collide with the fixed ids.
        limpa();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Cliente, Status) VALUES (%1, 'Cliente Procedimento', 1,"
                           " 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Funcionario, Status) VALUES (%1,"
                           " 'Funcionário Procedimento', 1, 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fornecedor, Status) VALUES (%1, 'Laboratório"
                           " Procedimento', 1, 0)")
                .arg(kLaboratorio));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario) VALUES (%1, %2)")
                .arg(kCliente)
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, procRealizado, Status) VALUES"
                           " (%1, 'Hemograma Procedimento', 0, '0202', 0) ON CONFLICT DO NOTHING")
                .arg(kExame));
        // These values come back in the unit command: company 1, exam kind 3, sub-unit 0, origin 1
        // and application 1. Changing one here changes the text expected there.
        sql(QStringLiteral("INSERT INTO Atendimentos (ID_Atendimento, ID_Empresa, ID_Cliente, ID_Funcionario, Tipo_Exame,"
                           " Atendimento, Tipo_UnidAtend, ID_UnidAtend, ID_Local, Status, Orig_Registro, App) VALUES"
                           " (%1, 1, %2, %3, 3, 0, 0, 1, 0, 0, 1, 1)")
                .arg(kAtendimento)
                .arg(kCliente)
                .arg(kFuncionario));
    }

    void TearDown() override
    {
        // The datasets are closed before their rows are deleted. The attendance dataset belongs to
        // the data module and not to this fixture, so it would otherwise stay open into the next
        // test.
        exames.Close();
        dm.CdsAtendimentos->Close();
        limpa();
        CadastrosServidor::TearDown();
    }

    // Runs both before and after each test, so it must work when nothing is there. Rows that refer
    // to a person are deleted before the person.
    static void limpa()
    {
        sql(QStringLiteral("DELETE FROM Atendimentos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto = %1").arg(kExame));
        sql(QStringLiteral("DELETE FROM Parc_Cfg WHERE ID_Parceiro = %1").arg(kParceiro));
        sql(QStringLiteral("DELETE FROM For_Cfg WHERE ID_Fornecedor = %1").arg(kLaboratorio));
        sql(QStringLiteral("DELETE FROM Prof_Cfg WHERE ID_Profissional = %1").arg(kMedico));
        semDireitos(kUsuario);
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN (%1, %2, %3, %4, %5, %6, %7)")
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(kLaboratorio)
                .arg(kUnidade)
                .arg(kParceiro)
                .arg(kMedico)
                .arg(kUsuario));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kUnidade2));
    }

    // The exam row (Status as given) and the two datasets the record binds,
    // the attendance shown open.
    void exame(int status = 0, int id = kExame)
    {
        // Estavel starts at 1, so a stored 0 or 2 later proves that the save wrote it. indRecusa
        // starts at 1, which is not refused.
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, DscExame, Tipo_UnidAtend, ID_UnidAtend,"
                           " Resultado, Status, Cobrado, Estavel, Ocupacional, ordExame, indRecusa, ID_Usu_Cad) VALUES"
                           " (%1, %2, 'Hemograma', 0, 1, 0, %3, 1, 1, 0, 2, 1, 1)")
                .arg(kAtendimento)
                .arg(id)
                .arg(status));
        ClientDataSet* a = dm.CdsAtendimentos;
        // Closed first so that Open reads again with the parameters set below, even if an earlier
        // test left the dataset open.
        a->Close();
        // The parameters are set by position, client then employee, so the list must have been
        // fetched before it is indexed.
        if (a->params().isEmpty())
            a->FetchParams();
        a->params()[0].value = kCliente;
        a->params()[1].value = kFuncionario;
        a->Open();
        // An ASSERT in this helper leaves only exame(), not the test that called it; the test then
        // runs on, so read the first failure.
        ASSERT_TRUE(a->Locate(QStringLiteral("ID_Atendimento"), kAtendimento));
        a->FieldByName(QStringLiteral("Status"))->SetTag(0);
        abreProvedor(exames, dm.DMAtendimentos, QStringLiteral("DspAtend_Exames"), {kAtendimento});
        // Leaves the cursor on the exam's row, which is the one the form shows and atribui()
        // changes.
        ASSERT_TRUE(exames.Locate(QStringLiteral("ID_Exame"), id));
        // As the record's list: the owner data slot goes with each apply.
        exames.BeforeApplyUpdates = [this](ClientDataSet&, QVariant& od) {
            // The main window's hint is the channel by which the form hands over the unit command.
            // It is read at every apply, so enviados gets one entry per apply, an empty one when
            // there is no command.
            od = QVariant(mainWindowState().CpgModulos.Hint);
            enviados << od.toString();
        };
    }

    std::unique_ptr<TFrmAtend_Procedimentos> formulario()
    {
        auto f = std::make_unique<TFrmAtend_Procedimentos>();
        // The origin and both datasets are set before show(), so that the form finds them when it
        // opens. Origin 0 is the attendance record.
        SetTag(f->DsAtend_Exames, 0);
        f->DsAtend_Exames->SetDataSet(&exames);
        f->DsAtendimentos->SetDataSet(dm.CdsAtendimentos);
        f->show();
        return f;
    }

    void atribui(const char* campo, const QVariant& valor)
    {
        // Several calls gather in one edit of the row. Nothing is posted here, so the change stays
        // pending until the form saves or cancels it.
        if (!exames.IsEditing())
            exames.Edit();
        exames.FieldByName(QString::fromLatin1(campo))->SetValue(valor);
    }

    QVariant coluna(const char* campo)
    {
        // Asks the server and not the dataset, so it shows only what was applied. It is fixed to
        // kExame; a test on another exam needs its own query.
        return valorSql(QStringLiteral("SELECT %1 FROM Atend_Exames WHERE ID_Atendimento = %2 AND ID_Exame = %3")
                            .arg(QLatin1String(campo))
                            .arg(kAtendimento)
                            .arg(kExame));
    }

    ClientDataSet exames;
    QStringList enviados;
};

TEST_F(Procedimento, ARequestedResultPassesWithoutDateANormalOneStops)
{
    exame();
    auto f = formulario();
    EXPECT_EQ(f->EdDsc_Exame->text(), QStringLiteral("Hemograma Procedimento"));
    EXPECT_EQ(f->EdprocRealizado->text(), QStringLiteral("0202"));
    EXPECT_TRUE(f->DBRgpResultado->isEnabled());
    EXPECT_FALSE(f->DtpDta_Exame->isEnabled()) << "no date before a result";

    // Set in the dataset, not by a click: the form has to follow the data change and enable the
    // date itself.
    atribui("Resultado", 2);
    EXPECT_TRUE(f->DtpDta_Exame->isEnabled());
    f->BtnOk->click();
    EXPECT_NE(f->result(), mrOk);
    ASSERT_FALSE(log.texts().isEmpty());
    EXPECT_TRUE(log.last().text.contains(QStringLiteral("Preencha os campos obrigatórios ou inválidos:")));
    EXPECT_TRUE(log.last().text.contains(QStringLiteral("- Data da Realização do Procedimento")));
    // The refused save must stop before anything is applied, so the server still has the 0 of the
    // insert.
    EXPECT_EQ(coluna("Resultado").toInt(), 0) << "nothing stored";

    // "Solicitado" needs no date; a result other than "Alterado" stores Estavel 0.
    atribui("Resultado", 1);
    f->BtnOk->click();
    ASSERT_EQ(f->result(), mrOk) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(coluna("Resultado").toInt(), 1);
    EXPECT_EQ(coluna("Estavel").toInt(), 0);
    // One empty entry means one apply without a command; an empty list would mean that no apply
    // took place.
    EXPECT_EQ(enviados, QStringList{QString()}) << "the unit did not change: no command";
}

TEST_F(Procedimento, AChangedUnitSendsTheUnitCommandOnce)
{
    exame();
    auto f = formulario();
    EXPECT_TRUE(f->DBLkpCmbUnidAtend->isEnabled());
    // "Terceiro - Sem Custo" has no unit.
    f->CmbTipo_UnidAtend->setCurrentIndex(3);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // test emits it to run the form's handler.
    emit f->CmbTipo_UnidAtend->activated(3);
    EXPECT_FALSE(f->DBLkpCmbUnidAtend->isEnabled());
    EXPECT_FALSE(f->DBLkpCmbProfissional->isEnabled());
    EXPECT_TRUE(exames.FieldByName(QStringLiteral("ID_UnidAtend"))->IsNull()) << "a new kind empties the unit";

    f->CmbTipo_UnidAtend->setCurrentIndex(2);
    emit f->CmbTipo_UnidAtend->activated(2);
    EXPECT_TRUE(f->DBLkpCmbUnidAtend->isEnabled());
    atribui("ID_UnidAtend", kLaboratorio);
    atribui("Resultado", 3);
    atribui("Dta_Exame", QDate(2026, 4, 1));
    atribui("Estavel", 2);
    // Called directly instead of through the button, so the form stays open for the second save
    // below.
    f->pGravarProcedimento();
    // After the V come thirteen values in the order of the exam insert command: application 1,
    // company 1, unit kind 2, the laboratory, no partner (empty), the client, sub-unit 0, the
    // attendance, the employee, exam kind 3, origin 1, attendance 0 and the exam.
    const QString comando = QStringLiteral("V1;1;2;%1;;%2;0;%3;%4;3;1;0;%5;")
                                .arg(kLaboratorio)
                                .arg(kCliente)
                                .arg(kAtendimento)
                                .arg(kFuncionario)
                                .arg(kExame);
    EXPECT_EQ(enviados, QStringList{comando});
    // The hint must be emptied after the save. The hook reads it at each apply, so a text left
    // there would send the same command again.
    EXPECT_TRUE(mainWindowState().CpgModulos.Hint.isEmpty());
    EXPECT_EQ(coluna("Tipo_UnidAtend").toInt(), 2);
    EXPECT_EQ(coluna("ID_UnidAtend").toInt(), kLaboratorio);
    EXPECT_EQ(coluna("Estavel").toInt(), 2) << "an altered result keeps its evolution";

    // Saved again without a change of unit: no command.
    atribui("Validade", 12);
    f->pGravarProcedimento();
    EXPECT_EQ(enviados, (QStringList{comando, QString()}));
    EXPECT_EQ(coluna("Validade").toInt(), 12);
    // The end of validity is the exam's date plus the months: 1 April 2026 and 12 give 1 April
    // 2027.
    EXPECT_EQ(f->EdValidoAte->text(), QStringLiteral("01/04/2027"));
}

TEST_F(Procedimento, TheResultAndItsNoteAreStoredTogetherOrNotAtAll)
{
    exame();
    auto f = formulario();
    ClientDataSet* nota = f->CdsAtend_ExamesAd;
    ASSERT_TRUE(nota->Active());
    // The note has to start out empty, so that the form's row goes to the server as an insert and
    // can collide with the other workstation's.
    ASSERT_TRUE(nota->IsEmpty());
    nota->Append();
    nota->FieldByName(QStringLiteral("ID_Atendimento"))->SetValue(kAtendimento);
    nota->FieldByName(QStringLiteral("ID_Exame"))->SetValue(kExame);
    nota->FieldByName(QStringLiteral("Obs"))->SetAsString(QStringLiteral("Nota do exame"));
    // Post keeps the note in the client dataset only; it reaches the server with the form's save.
    nota->Post();
    atribui("Resultado", 1);
    const auto notaGuardada = [] {
        return valorSql(QStringLiteral("SELECT Obs FROM Atend_ExamesAd WHERE ID_Atendimento = %1 AND ID_Exame = %2")
                            .arg(kAtendimento)
                            .arg(kExame));
    };

    // Another workstation stored a note first: the note is refused, and the
    // result with it.
    sql(QStringLiteral("INSERT INTO Atend_ExamesAd (ID_Atendimento, ID_Exame, Obs) VALUES (%1, %2, 'Da outra estação')")
            .arg(kAtendimento)
            .arg(kExame));
    // The attendance already has a note for this exam, so the insert fails. Calling the save
    // directly lets the exception reach the test.
    EXPECT_ANY_THROW(f->pGravarProcedimento());
    EXPECT_EQ(coluna("Resultado").toInt(), 0) << "the result goes with its note or not at all";
    EXPECT_EQ(notaGuardada().toString(), QStringLiteral("Da outra estação"));

    // Saved again once it may be: both stored.
    sql(QStringLiteral("DELETE FROM Atend_ExamesAd WHERE ID_Atendimento = %1").arg(kAtendimento));
    // No value is set again: the failed save must have kept both changes pending, or this one
    // would have nothing to store.
    f->pGravarProcedimento();
    EXPECT_EQ(coluna("Resultado").toInt(), 1);
    EXPECT_EQ(notaGuardada().toString(), QStringLiteral("Nota do exame"));
}

TEST_F(Procedimento, AReusedExamOpensReadOnlyWithoutItsPages)
{
    // Status 2 is the "Aproveitamento", a result reused from another exam.
    exame(2);
    auto f = formulario();
    for (QWidget* w : std::initializer_list<QWidget*>{f->DBRgpResultado, f->CmbTipo_UnidAtend, f->DBLkpCmbUnidAtend,
                                                      f->DtpDta_Exame, f->DBRgpExigencia})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(f->PgcProcedimento->isTabVisible(f->PgcProcedimento->indexOf(f->TabShtDigitalizado)));
    f->BtnCancelar->click();
    EXPECT_EQ(f->result(), mrCancel);
}

// Opened from the exam results (origin 2), the audiometry and the visual
// acuity follow one rule: they take the exam's result as their status, so a
// result already given opens them read-only (Tag not 0).
TEST_F(Procedimento, FromTheResultsTheEvaluationsFollowTheExamsResult)
{
    struct Caso {
        int exame;
        int resultado;
    };
    // Both evaluations run once with result 0 and once with a given result, so a rule that holds
    // for only one of the two windows is caught.
    for (const Caso c : {Caso{clinic::kExameAudiometria, 0}, Caso{clinic::kExameAudiometria, 2},
                         Caso{clinic::kExameAcuidadeVisual, 0}, Caso{clinic::kExameAcuidadeVisual, 3}}) {
        SCOPED_TRACE(QStringLiteral("exame %1, resultado %2").arg(c.exame).arg(c.resultado).toStdString());
        sql(QStringLiteral("INSERT INTO Atend_Exames (ID_Atendimento, ID_Exame, DscExame, Tipo_UnidAtend, ID_UnidAtend,"
                           " Resultado, Status, Cobrado, Estavel, Ocupacional, ordExame, indRecusa, ID_Usu_Cad) VALUES"
                           " (%1, %2, 'Avaliação', 0, 1, %3, 0, 1, 1, 0, 2, 1, 1)")
                .arg(kAtendimento)
                .arg(c.exame)
                .arg(c.resultado));
        ClientDataSet linha;
        // This provider takes the attendance and the exam and gives a single row, which serves
        // below as both the exam and the attendance source.
        abreProvedor(linha, dm.DMAtendimentos, QStringLiteral("DspAtend_ExamesResut"), {kAtendimento, c.exame});
        ASSERT_EQ(linha.RecordCount(), 1);
        // The results window's list row the evaluations' header reads.
        ClientDataSet lista;
        DataPacket p;
        p.fields = {FieldDef{QStringLiteral("Nome_Cliente"), FieldType::String, 100},
                    FieldDef{QStringLiteral("ID_Cliente"), FieldType::Integer},
                    FieldDef{QStringLiteral("Nome_Funcionario"), FieldType::String, 100},
                    FieldDef{QStringLiteral("ID_Funcionario"), FieldType::Integer}};
        // The values follow the order of the fields above; the row carries no names of its own.
        p.rows = {{QStringLiteral("Cliente Procedimento"), kCliente, QStringLiteral("Funcionário Procedimento"),
                   kFuncionario}};
        lista.SetData(p);
        // Matches none of the expected results 0, 2 and 3, so a window that never opened fails the
        // comparison instead of passing as 0.
        int status = -1;
        {
            // The inner block destroys the form before the datasets it points to are closed or go
            // out of scope.
            auto f = std::make_unique<TFrmAtend_Procedimentos>();
            SetTag(f->DsAtend_Exames, 2);
            f->DsAtend_Exames->SetDataSet(&linha);
            f->DsAtendimentos->SetDataSet(&linha);
            f->CdsExamesLista = &lista;
            f->show();
            ASSERT_TRUE(f->BtnAvaliacao->isVisible());
            ASSERT_TRUE(f->BtnAvaliacao->isEnabled());
            log.clear();
            // In place before the click, because the click opens the evaluation modally. The
            // handler reads the tag while the window exists and then cancels it.
            ModalScope avaliacao([&](QDialog* d) {
                if (auto* audio = dynamic_cast<TFrmAtend_Audio*>(d))
                    status = Tag(audio->DsAtendimentos);
                else if (auto* acuidade = dynamic_cast<TFrmAtend_AcVisual*>(d))
                    status = Tag(acuidade->DsAtendimentos);
                return int(mrCancel);
            });
            f->BtnAvaliacao->click();
        }
        EXPECT_EQ(status, c.resultado) << log.texts().join(u'|').toStdString();
        linha.Close();
        // The next case may insert the same attendance and exam again, so this row has to go
        // first.
        sql(QStringLiteral("DELETE FROM Atend_Exames WHERE ID_Atendimento = %1").arg(kAtendimento));
    }
}

TEST_F(Procedimento, PagesAreStoredViewedReplacedAndDeleted)
{
    exame();
    auto f = formulario();
    f->PgcProcedimento->setCurrentWidget(f->TabShtDigitalizado);
    QTemporaryDir dir;
    // Writes a file into the test's folder and returns its path; the file is closed when the
    // lambda returns, before the upload reads it. EXPECT is used because ASSERT cannot stand in a
    // function that returns a value.
    const auto arquivo = [&dir](const char* nome, const QByteArray& bytes) {
        const QString caminho = dir.filePath(QString::fromLatin1(nome));
        QFile file(caminho);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return caminho;
    };
    // The filler differs, j against p, so comparing the bytes tells which of the two files came
    // back from the server.
    const QByteArray jpg = QByteArray::fromHex("FFD8FFE0") + QByteArray(64, 'j');
    const QByteArray pdf = QByteArray("%PDF-1.4\n") + QByteArray(64, 'p');
    const QString pasta = clinic::fPastaResultadoExame(kCliente);
    const auto nome = [](int pagina, const char* ext) {
        return clinic::fArquivoPagina(kAtendimento, kExame, pagina, QString::fromLatin1(ext));
    };
    const auto baixa = [&](const QString& n) {
        QTemporaryDir destino;
        // A failed download gives an empty array, which the checks below read as "the file is
        // gone". The bytes are read before the temporary folder is removed on return.
        if (!fExcDownLoadFileServer(pasta, destino.path() + u'/', n))
            return QByteArray();
        QFile file(destino.filePath(n));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const auto paginas = [] {
        return linhas(QStringLiteral("Atend_ExamesDig"), QStringLiteral("ID_Atendimento = %1").arg(kAtendimento));
    };

    // Refused before any upload: another kind, more than 2 MB.
    for (const auto& [caso, caminho] :
         {std::pair{"jpeg", arquivo("foto.jpeg", jpg)}, std::pair{"png", arquivo("foto.png", jpg)},
          std::pair{"3 MB", arquivo("grande.pdf", pdf + QByteArray(3 * 1024 * 1024, 'x'))}}) {
        // Both foto files hold the same bytes that are accepted as FOTO.JPG below, so it is the
        // extension that is refused. The third is a PDF refused for its size alone, 3 MB against
        // the limit of 2.
        SCOPED_TRACE(caso);
        const int antes = log.texts().size();
        Guard([&] { f->pEnviaPagina(1, caminho); });
        EXPECT_GT(log.texts().size(), antes);
        EXPECT_EQ(paginas(), 0);
    }
    // The cases ran as jpeg, png, 3 MB, so the second message from the end is the png's, as long
    // as the size refusal leaves just one.
    EXPECT_EQ(log.texts().at(log.texts().size() - 2), QStringLiteral("Arquivo com formato inválido!"));

    // A JPG in capitals is stored as jpg; page 10 by its own name.
    Guard([&] { f->pEnviaPagina(1, arquivo("FOTO.JPG", jpg)); });
    Guard([&] { f->pEnviaPagina(10, arquivo("laudo.pdf", pdf)); });
    ASSERT_EQ(paginas(), 2) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Extensao FROM Atend_ExamesDig WHERE ID_Atendimento = %1 AND"
                                      " Digitalizacao = 1")
                           .arg(kAtendimento))
                  .toString(),
              QStringLiteral("jpg"));
    EXPECT_EQ(baixa(nome(1, "jpg")), jpg);
    EXPECT_EQ(baixa(nome(10, "pdf")), pdf);
    // Pages count from 1 and the arrays from 0: page 1 is element 0 and page 10 is element 9,
    // whose control is named with a 0.
    EXPECT_EQ(f->PanelDig[0]->text(), QStringLiteral("Visualizar"));
    EXPECT_EQ(f->PanelDig[9]->objectName(), QStringLiteral("PanelDig0"));
    EXPECT_TRUE(f->LbExDig[9]->isVisibleTo(f.get()));

    // View: fetched into the temporary folder and opened.
    {
        UrlRecorder desktop;
        // The handlers take the page number, not the array index, so 10 is the page uploaded last.
        Guard([&] { f->PanelDigClick(10); });
        ASSERT_EQ(desktop.urls.size(), 1);
        QFile aberto(desktop.urls[0].toLocalFile());
        ASSERT_TRUE(aberto.open(QIODevice::ReadOnly));
        EXPECT_EQ(aberto.readAll(), pdf);
    }

    // Page 1 again as a PDF: the row says pdf, the JPG is gone.
    Guard([&] { f->pEnviaPagina(1, arquivo("outra.pdf", pdf)); });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Extensao FROM Atend_ExamesDig WHERE ID_Atendimento = %1 AND"
                                      " Digitalizacao = 1")
                           .arg(kAtendimento))
                  .toString(),
              QStringLiteral("pdf"));
    EXPECT_EQ(baixa(nome(1, "pdf")), pdf);
    // The extension is part of the file's name, so the PDF does not overwrite the JPG; the
    // replacement has to delete the old file itself.
    EXPECT_TRUE(baixa(nome(1, "jpg")).isEmpty());

    // Delete: No keeps it; Yes takes the row and then the file.
    log.answer(mbNo);
    // After No the row must still be there, so the count stays at pages 1 and 10.
    Guard([&] { f->LbExDigClick(10); });
    EXPECT_EQ(paginas(), 2);
    log.answer(mbYes);
    Guard([&] { f->LbExDigClick(10); });
    EXPECT_EQ(log.last().text, QStringLiteral("Deseja realmente excluir ( Deletar ) a digitalização?"));
    EXPECT_EQ(paginas(), 1);
    EXPECT_TRUE(baixa(nome(10, "pdf")).isEmpty());
    // With its row gone the page is free again: the panel offers the upload and the delete label
    // is hidden.
    EXPECT_EQ(f->PanelDig[9]->text(), QStringLiteral("Upload"));
    EXPECT_FALSE(f->LbExDig[9]->isVisibleTo(f.get()));
}

TEST_F(Procedimento, ATickedRefusalLocksTheCodeHidesTheMarksAndDisablesItself)
{
    // The cleaning does not delete this product, so the insert has to accept a row that is already
    // there.
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (%1, 'Exame"
                       " Toxicológico', 0, 0) ON CONFLICT DO NOTHING")
            .arg(kToxicologico));
    exame(0, kToxicologico);
    auto f = formulario();
    // Reads the four effects together: code read-only, the code's mark, the professional's mark,
    // and the box still enabled. One comparison then shows a rule applied only in part.
    const auto estado = [&f] {
        return std::tuple{f->DBEdcodSeqExame->isReadOnly(), f->LbcodSeqExame_Obrig->isVisibleTo(f.get()),
                          f->LbID_Profissional_Obrig->isVisibleTo(f.get()), f->DBCkbindRecusa->isEnabled()};
    };
    EXPECT_EQ(estado(), std::tuple(false, true, true, true)) << "not refused: the code and the professional asked";
    f->DBCkbindRecusa->click();
    // The box stores 0 when ticked, so the 1 of the insert turns into 0.
    EXPECT_EQ(exames.FieldByName(QStringLiteral("indRecusa"))->AsInteger(), 0) << "ticked";
    EXPECT_EQ(estado(), std::tuple(true, false, false, false));

    // Refused: neither the code nor the professional is asked at the save.
    atribui("Resultado", 2);
    // The refusal lifts the code and the professional only; result 2 still needs its date.
    atribui("Dta_Exame", QDate(2026, 4, 1));
    f->BtnOk->click();
    ASSERT_EQ(f->result(), mrOk) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(valorSql(QStringLiteral("SELECT indRecusa FROM Atend_Exames WHERE ID_Atendimento = %1 AND ID_Exame = %2")
                           .arg(kAtendimento)
                           .arg(kToxicologico))
                  .toInt(),
              0);
}

TEST_F(Procedimento, ClosingWithAPendingChangeAsksAndNoKeepsTheFormOpen)
{
    exame();
    auto f = formulario();
    atribui("Validade", 6);
    // The answer is given beforehand because close() asks before it returns.
    log.answer(mbNo);
    f->close();
    // Comparing the whole list also proves that the question came once and alone.
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Exitem informações sendo inseridas ou alteradas. Portanto, se você"
                                                      " sair da tela sem pressionar \"Confirmar\", os dados digitados"
                                                      " nesta tela serão perdidos. Deseja realmente sair?")});
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(exames.IsEditing()) << "the change kept";
    log.answer(mbYes);
    f->close();
    EXPECT_FALSE(f->isVisible());
    // Yes must cancel the edit too. The dataset belongs to the caller, so a change left in it
    // would outlive the form and could go with a later save.
    EXPECT_FALSE(exames.IsEditing());
    EXPECT_TRUE(coluna("Validade").isNull()) << "nothing stored";
}

TEST_F(Procedimento, APagesDescriptionTypedAndLeftIsStoredWithTheNextSave)
{
    exame();
    auto f = formulario();
    f->PgcProcedimento->setCurrentWidget(f->TabShtDigitalizado);
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("laudo.pdf"));
    {
        QFile file(caminho);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("%PDF-1.4\n") + QByteArray(64, 'p'));
    }
    // The page has to exist first: its description can be typed only once the page is stored, as
    // the check below confirms.
    Guard([&] { f->pEnviaPagina(3, caminho); });
    QLineEdit* descricao = f->EdDsc_Dig[2];
    ASSERT_FALSE(descricao->isReadOnly()) << log.texts().join(u'|').toStdString();
    f->activateWindow();
    // Focus events need an active window. Without it the description would neither gain nor lose
    // the focus, and leaving it would post nothing.
    QApplication::setActiveWindow(f.get());
    descricao->setFocus();
    QTest::keyClicks(descricao, QStringLiteral("Hemograma de controle"));
    f->PanelDig[2]->setFocus(); // left
    const auto guardada = [] {
        return valorSql(QStringLiteral("SELECT Descricao FROM Atend_ExamesDig WHERE ID_Atendimento = %1 AND"
                                       " Digitalizacao = 3")
                            .arg(kAtendimento));
    };
    // One pending change in the client dataset: leaving the box posts the text, and only the save
    // applies it to the server.
    EXPECT_EQ(f->CdsAtend_ExamesDig->ChangeCount(), 1) << "posted on leaving";
    EXPECT_TRUE(guardada().isNull()) << "applied by the save only";
    f->BtnOk->click();
    ASSERT_EQ(f->result(), mrOk) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(guardada().toString(), QStringLiteral("Hemograma de controle"));
}

TEST_F(Procedimento, TheUnitAndProfessionalListsLoadOnDropDownByUnitKind)
{
    // Two own units are needed, so that the unit can change further down while the kind stays the
    // same.
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Empresa, Status) VALUES (%1, 'Unidade Própria"
                       " Procedimento', 1, 0), (%2, 'Unidade Norte Procedimento', 1, 0)")
            .arg(kUnidade)
            .arg(kUnidade2));
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Parceiro, Status) VALUES (%1, 'Credenciada"
                       " Procedimento', 1, 0)")
            .arg(kParceiro));
    // The partner, the laboratory and the doctor are offered with a 0 in the flag of their
    // settings row, unlike the flags in Pessoas, where 1 marks the role.
    sql(QStringLiteral("INSERT INTO Parc_Cfg (ID_Parceiro, Credenciada) VALUES (%1, 0)").arg(kParceiro));
    sql(QStringLiteral("INSERT INTO For_Cfg (ID_Fornecedor, Laboratorio) VALUES (%1, 0)").arg(kLaboratorio));
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Profissional, Status) VALUES (%1, 'Dra. Procedimento',"
                       " 1, 0)")
            .arg(kMedico));
    sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico) VALUES (%1, 0)").arg(kMedico));
    exame();
    auto f = formulario();
    const auto ids = [](ClientDataSet* ds, const char* campo) {
        QList<int> r;
        // A list not loaded yet counts as empty. The walk leaves the cursor at the end of the
        // dataset.
        if (ds->Active())
            for (ds->First(); !ds->Eof(); ds->Next())
                r << ds->FieldByName(QString::fromLatin1(campo))->AsInteger();
        return r;
    };
    const auto abre = [](QComboBox* c) {
        c->showPopup();
        c->hidePopup();
    };
    // The popup has to open first, as it is what loads the list; before that findText has nothing
    // to search. The signal then stands for the user's choice.
    const auto escolhe = [&abre](QComboBox* c, const QString& texto) {
        abre(c);
        const int i = c->findText(texto);
        ASSERT_GE(i, 0) << texto.toStdString();
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    };
    EXPECT_FALSE(f->CdsUnidAtend->Active()) << "nothing loaded before the drop-down";
    // (unit kind, the unit its list offers, those it does not)
    for (const auto& [tipo, oferece, nao] : {std::tuple{0, kUnidade, QList<int>{kParceiro, kLaboratorio}},
                                             std::tuple{1, kParceiro, QList<int>{kUnidade, kLaboratorio}},
                                             std::tuple{2, kLaboratorio, QList<int>{kUnidade, kParceiro}}}) {
        SCOPED_TRACE(tipo);
        // The exam opens with kind 0, so the first case tests the list as the form opens it,
        // without a change of kind before it.
        if (f->CmbTipo_UnidAtend->currentIndex() != tipo) {
            f->CmbTipo_UnidAtend->setCurrentIndex(tipo);
            Q_EMIT f->CmbTipo_UnidAtend->activated(tipo);
        }
        abre(f->DBLkpCmbUnidAtend);
        const QList<int> lista = ids(f->CdsUnidAtend, "ID_UnidAtend");
        EXPECT_TRUE(lista.contains(oferece));
        for (int outro : nao)
            EXPECT_FALSE(lista.contains(outro)) << outro;
    }

    // A unit and its professional; a new kind, and then another unit, clear the professional.
    escolhe(f->DBLkpCmbUnidAtend, QStringLiteral("Laboratório Procedimento"));
    // The loop ended on kind 2, so the laboratory could be chosen. The professional comes after
    // the unit, because a new unit clears the professional.
    escolhe(f->DBLkpCmbProfissional, QStringLiteral("Dra. Procedimento"));
    EXPECT_EQ(exames.FieldByName(QStringLiteral("ID_Profissional"))->AsInteger(), kMedico);
    f->CmbTipo_UnidAtend->setCurrentIndex(0);
    Q_EMIT f->CmbTipo_UnidAtend->activated(0);
    EXPECT_TRUE(exames.FieldByName(QStringLiteral("ID_Profissional"))->IsNull()) << "a new kind empties it";
    escolhe(f->DBLkpCmbUnidAtend, QStringLiteral("Unidade Própria Procedimento"));
    escolhe(f->DBLkpCmbProfissional, QStringLiteral("Dra. Procedimento"));
    // Makes sure that a professional is set again; otherwise the null checked below would prove
    // nothing about the change of unit.
    ASSERT_EQ(exames.FieldByName(QStringLiteral("ID_Profissional"))->AsInteger(), kMedico);
    escolhe(f->DBLkpCmbUnidAtend, QStringLiteral("Unidade Norte Procedimento"));
    EXPECT_EQ(exames.FieldByName(QStringLiteral("ID_UnidAtend"))->AsInteger(), kUnidade2);
    EXPECT_TRUE(exames.FieldByName(QStringLiteral("ID_Profissional"))->IsNull());
    // The professionals loaded for the former unit must not stay on offer for the new one.
    EXPECT_TRUE(ids(f->CdsProfissionais, "ID_Profissional").isEmpty()) << "its list emptied";
}

TEST_F(Procedimento, TheFinanceTabShowsInTheProvidersApplicationWithItsRight)
{
    exame();
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Usuario, Status) VALUES (%1, 'Usuária Procedimento', 2,"
                       " 0)")
            .arg(kUsuario));
    // (application kind, resource 5 granted, the tab shown)
    for (const auto& [app, direito, visivel] :
         {std::tuple{1, true, true}, std::tuple{1, false, false}, std::tuple{2, true, false}, std::tuple{3, true, false}}) {
        SCOPED_TRACE(::testing::Message() << app << ' ' << direito);
        DireitosLinhaTeste recurso;
        // Access is coded 0 for granted and 1 for denied.
        recurso.acesso = direito ? 0 : 1;
        direitosModulo(kUsuario, 4, 320, {}, 5, recurso);
        logado(kUsuario, 2);
        // The tag of the connection carries the application kind. It is set before the form is
        // created, so the form opens under this case's kind.
        dm.SQLConnQRTN->SetTag(app);
        auto f = formulario();
        // The tab needs both conditions: kind 1 without the right hides it, and so do kinds 2 and
        // 3 with the right.
        EXPECT_EQ(f->PgcProcedimento->isTabVisible(f->PgcProcedimento->indexOf(f->TabShtFinanceiro)), visivel);
    }
}

} // namespace
