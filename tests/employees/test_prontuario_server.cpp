// The employee's photo and digitised record against a real server: the
// 1 MB limit of a page, checked by the client and by the server; pages never
// deleted, their deletion stamped by the server; the record saved before a
// capture of a person not stored yet; a captured frame stored fitted, and
// deleted again.

#include "../config/CadastrosTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UDoctos_Anexo.h"
#include "employees/Funcionarios.h"
#include "employees/UCadFuncionarios.h"
#include "employees/UPront_Anexo.h"
#include "employees/UWebCam.h"

#include "core/MainWindowState.h"
#include "core/UCamposModulos.h"
#include "core/UControlesCadastro.h"
#include "core/UFuncoes.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBRadioGroup.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <QVideoSink>
#include <QVideoWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// Both ids are fixed, and this fixture never deletes the rows it inserts under them, so the
// inserts in SetUp have to tolerate rows left by an earlier test.
constexpr int kCliente = 964001;
constexpr int kFuncionario = 964002;
// CPF of the person that the photo test stores through the form. The server assigns that person's
// ID_Pessoa, so the tests find and remove the row by Nro_Docto.
const QString kCPFNovo = QStringLiteral("39053344705");
// The limit is binary: 1024 * 1024 = 1,048,576 bytes are accepted and 1,048,577 are refused.
constexpr qint64 kMega = 1024 * 1024;

// Gives each test one client with one linked employee, no active pages, no photo flagged, and a
// main window already set to that client. The helpers write pages and files directly or ask the
// server about them, so results are checked apart from what the forms show.
class Prontuario : public CadastrosServidor {
protected:
    // Hides the static function of the base class, so the base has to be called explicitly or its
    // suite setup would not run.
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        employees::registraForms();
    }

    // Runs before each test and has to give the same start whatever the previous test left, even
    // one that stopped halfway.
    void SetUp() override
    {
        CadastrosServidor::SetUp();
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Cliente, Status)"
                           " VALUES (%1, 'Fundição Prontuário Ltda', 1, '11444777000161', 1, 0)"
                           " ON CONFLICT DO NOTHING")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status)"
                           " VALUES (%1, 'Rita Digital', 0, '52998224725', 1, 0) ON CONFLICT DO NOTHING")
                .arg(kFuncionario));
        // Foto is 0 while a photo is stored and 1 when there is none, as the capture test shows.
        // The upsert forces it back to 1: with DO NOTHING, a run that stopped after a capture
        // would leave 0, and the next form would open offering to delete a photo.
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Foto) VALUES (%1, '1985-03-04', 1)"
                           " ON CONFLICT (ID_Pessoa) DO UPDATE SET Foto = 1")
                .arg(kFuncionario));
        // The link between the two people. pExecFuncionario in edita has to find exactly this one
        // row.
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                           " Nome_Funcionario, CPF, Cliente, Status, Vinculo) VALUES (%1, %2, 1, 'Rita Digital',"
                           " '52998224725', 1, 0, 0) ON CONFLICT DO NOTHING")
                .arg(kCliente)
                .arg(kFuncionario));
        // The person a test stores, gone with its link.
        sql(QStringLiteral("DELETE FROM Cli_Funcionarios WHERE ID_Funcionario IN"
                           " (SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1')")
                .arg(kCPFNovo));
        // Comes after the links, because the statement above finds them through this person's
        // Nro_Docto; with the person gone first, it would match nothing.
        sql(QStringLiteral("DELETE FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCPFNovo));
        // Every test starts without pages (they are never deleted).
        sql(QStringLiteral("UPDATE Pront_Anexo SET Status = 2 WHERE ID_Funcionario = %1").arg(kFuncionario));
        // Shared state outside the fixture: Tag carries the client's id and Hint its name.
        // TearDown clears both so they don't reach another suite.
        mainWindowState().LbPesquisarPor.Tag = kCliente;
        mainWindowState().LbPesquisarPor.Hint = QStringLiteral("Fundição Prontuário Ltda");
        DataPacket cfg;
        // The configuration is built by hand instead of being read from the server. Values pair
        // with fields by position, so NroCPF_Obrig is 0 and ProntAnexo is 1.
        cfg.fields = {FieldDef{"NroCPF_Obrig", FieldType::SmallInt}, FieldDef{"ProntAnexo", FieldType::SmallInt}};
        cfg.rows = {{0, 1}};
        dm.CdsCfgConn->SetData(cfg);
        pCamposModulo(dm.CdsClientes);
        // The result of FindField is used unchecked, so the Funcionario field must exist by now.
        // The dataset belongs to the shared dm, hence the tag is set again for each test.
        dm.CdsClientes->FindField(QStringLiteral("Funcionario"))->SetTag(0);
    }

    // Undoes only the main window state. The rows stay for the next SetUp to reuse or reset.
    void TearDown() override
    {
        mainWindowState().LbPesquisarPor = {};
        CadastrosServidor::TearDown();
    }

    // A PDF of that many bytes.
    static QByteArray pdf(qint64 bytes) { return QByteArray("%PDF-") + QByteArray(bytes - 5, 'x'); }
    // A local file of that many bytes (a PDF).
    QString arquivo(const QString& nome, qint64 bytes, const QByteArray& inicio = "%PDF-")
    {
        const QString caminho = m_dir.filePath(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The prefix counts towards the size: 200 bytes with "%PDF-" are 5 + 195. The QFile is
        // closed when it goes out of scope at the return, so the caller gets a path whose content
        // is fully written.
        f.write(inicio + QByteArray(bytes - inicio.size(), 'x'));
        return caminho;
    }

    // The size of a stored file; -1 when the store has none.
    qint64 guardado(const QString& pasta, const QString& nome)
    {
        // Any Exception from the download counts as no file. The answer is then -1 and not 0,
        // which would mean an empty file.
        try {
            qint64 tamanho = 0;
            TServerMethodsClient(dm.SQLConn).fDownLoadFileServer(pasta, nome, tamanho);
            return tamanho;
        } catch (const Exception&) {
            return -1;
        }
    }

    // A stored page of the employee's digitised record.
    int pagina(const QString& descricao)
    {
        // The id comes from the server and also names the page's file, as in "<id>.pdf". Extensao
        // is left out and stays null until an upload succeeds. The description is pasted into the
        // SQL between quotes, so it must not contain an apostrophe.
        const int id = fRetornaIDServer(QStringLiteral("0"), QStringLiteral("ID_ProntAnexo"));
        sql(QStringLiteral("INSERT INTO Pront_Anexo (ID_ProntAnexo, ID_Cliente, ID_Funcionario, Descricao, Dta_Docto,"
                           " Tipo_Docto, ID_Usu_Cad) VALUES (%1, %2, %3, '%4', '2026-01-10', 7, 1)")
                .arg(id)
                .arg(kCliente)
                .arg(kFuncionario)
                .arg(descricao));
        return id;
    }

    // Loads the employee's link, opens the registration form on it for editing and runs fn against
    // the open form. A failed ASSERT here returns only from this helper: the form is not opened,
    // fn does not run, and the calling test goes on.
    void edita(const std::function<void(TFrmCadFuncionarios&)>& fn)
    {
        pExecFuncionario(dm.CdsCli_Funcionarios, kCliente, kFuncionario, 0);
        ASSERT_EQ(dm.CdsCli_Funcionarios->RecordCount(), 1);
        comForm<TFrmCadFuncionarios>(160, acEditar, fn, log);
    }

    // The server's logged user.
    static int usuario() { return vemo::testing::TestServer::shared().testUserId(); }

    // googletest builds a new fixture object for each test, so the local files disappear with the
    // test that made them.
    QTemporaryDir m_dir;
};

// Tries the limit at both ends. Direct calls to the server's method come first, since they skip
// the client's check, and then the same sizes go through the list of the tab.
TEST_F(Prontuario, APageOfOneMegabyteIsStoredAndOneByteMoreIsRefusedByTheClientAndByTheServer)
{
    const QString pasta = fPastaProntuario(kFuncionario);
    TServerMethodsClient metodos(dm.SQLConn);
    // The server, whatever the client checked.
    const QString limite = QString::number(pagina("Limite")) + QStringLiteral(".pdf");
    const QString acima = QString::number(pagina("Acima")) + QStringLiteral(".pdf");
    EXPECT_EQ(metodos.fUpLoadFileServer(pasta, limite, pdf(kMega)), kMega);
    // The ADD_FAILURE is reached only if the upload does not throw. The message is matched in
    // part, on the words that name the folder's limit.
    try {
        metodos.fUpLoadFileServer(pasta, acima, pdf(kMega + 1));
        ADD_FAILURE() << "one byte over 1 MB was stored";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("excede o tamanho máximo permitido nesta pasta (1 MB)")))
            << e.message().toStdString();
    }
    EXPECT_EQ(guardado(pasta, acima), -1);
    // Withdraws the two pages used so far, so that the list opened below holds just the page
    // created after this and its RecordCount is 1.
    sql(QStringLiteral("UPDATE Pront_Anexo SET Status = 2 WHERE ID_Funcionario = %1").arg(kFuncionario));
    // The photo's folder keeps the store's own limit.
    EXPECT_EQ(metodos.fUpLoadFileServer(fPastaFotoFuncionario(kFuncionario), QStringLiteral("maior.jpg"),
                                        QByteArray(kMega + 1, 'x')),
              kMega + 1);

    // The list of the tab: the client refuses before sending.
    QWidget aba;
    TListaDoctos_Anexo* lista = fListaProntuario(&aba, [] { return kCliente; }, [] { return kFuncionario; }, {});
    const int id = pagina("Ficha de admissão");
    lista->pAbre();
    ASSERT_EQ(lista->CdsDoctos_Anexo->RecordCount(), 1);
    ASSERT_TRUE(lista->CdsDoctos_Anexo->Locate(QStringLiteral("ID_ProntAnexo"), id));
    // pagina stored the code 7 in Tipo_Docto; the grid has to show its description instead of the
    // number.
    EXPECT_EQ(lista->Grid->model()
                  ->index(0, lista->Grid->ColumnOf(QStringLiteral("Tipo_Docto")))
                  .data()
                  .toString(),
              QStringLiteral("ASO"));
    const QString nome = QString::number(id) + QStringLiteral(".pdf");
    log.clear();
    Guard([&] { lista->pEnviaArquivo(arquivo(QStringLiteral("grande.pdf"), kMega + 1)); });
    // The size is rounded up to the hundredth: 1,048,577 / 1,048,576 is about 1.000001 and is
    // shown as 1,01, so a refused file never reads as exactly 1 MB.
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("O tamanho máximo permitido para o upload de um arquivo é de "
                                                      "1MB. O arquivo que você está tentando enviar tem 1,01 Megabyte.")});
    EXPECT_EQ(guardado(pasta, nome), -1);
    // Still null: the refusal came before the row was touched, so the page does not claim a file
    // that the store lacks.
    EXPECT_TRUE(valorSql(QStringLiteral("SELECT Extensao FROM Pront_Anexo WHERE ID_ProntAnexo = %1").arg(id)).isNull());
    log.clear();
    Guard([&] { lista->pEnviaArquivo(arquivo(QStringLiteral("exato.pdf"), kMega)); });
    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
    EXPECT_EQ(guardado(pasta, nome), kMega);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Extensao FROM Pront_Anexo WHERE ID_ProntAnexo = %1").arg(id))
                  .toString()
                  .trimmed(),
              QStringLiteral("pdf"));
}

// A file the server refuses (a PDF named .jpg) leaves the row's extension as
// it was; a withdrawn page keeps its file in the store.
TEST_F(Prontuario, ARefusedUploadKeepsTheExtensionAndAWithdrawalKeepsTheFile)
{
    const int id = pagina("Ficha clínica");
    QWidget aba;
    TListaDoctos_Anexo* lista = fListaProntuario(&aba, [] { return kCliente; }, [] { return kFuncionario; }, {});
    lista->pAbre();
    ClientDataSet* ds = lista->CdsDoctos_Anexo;
    ASSERT_TRUE(ds->Locate(QStringLiteral("ID_ProntAnexo"), id));
    Guard([&] { lista->pEnviaArquivo(arquivo(QStringLiteral("ficha.pdf"), 200)); });
    // Reads the column from the database at each call, so it can be compared with the value the
    // open dataset holds.
    const auto extensao = [&] {
        return valorSql(QStringLiteral("SELECT Extensao FROM Pront_Anexo WHERE ID_ProntAnexo = %1").arg(id))
            .toString()
            .trimmed();
    };
    ASSERT_EQ(extensao(), QStringLiteral("pdf"));
    log.clear();
    // The helper writes its default "%PDF-" prefix whatever the name, so this is PDF content under
    // a .jpg name. It is small enough to pass the size check and reach the check of its content.
    Guard([&] { lista->pEnviaArquivo(arquivo(QStringLiteral("falsa.jpg"), 200)); });
    ASSERT_EQ(log.texts().size(), 1);
    EXPECT_TRUE(log.texts()[0].contains(QStringLiteral("seu conteúdo não é de um arquivo JPEG"))) << log.texts()[0].toStdString();
    EXPECT_EQ(extensao(), QStringLiteral("pdf"));
    EXPECT_EQ(ds->FieldByName(QStringLiteral("Extensao"))->AsString().trimmed(), QStringLiteral("pdf"));
    // The path on the disk of the test server, so the file checks below don't depend on its
    // download method.
    const QString pasta = vemo::testing::TestServer::shared().dataDir()
                          + QStringLiteral("/files/Funcionarios/ID_Func%1/Prontuario_Anexo/").arg(kFuncionario);
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("%1.jpg").arg(id)));

    log.clear();
    // The answer is queued before the call because the question is asked and answered inside
    // pExcluir.
    log.answer(mbYes);
    Guard([&] { lista->pExcluir(); });
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")});
    EXPECT_EQ(ds->RecordCount(), 0);
    // The row has left the list, but the file that was uploaded first is still there under the
    // page's id.
    EXPECT_TRUE(QFile::exists(pasta + QStringLiteral("%1.pdf").arg(id)));
}

// Covers withdrawal through the list, then the changes a client could send past it: deleting,
// reactivating, moving a page to another employee and naming another user as the one who deleted
// it.
TEST_F(Prontuario, PagesAreNeverDeletedTheirDeletionIsStampedByTheServerAndHidden)
{
    const int a = pagina("Exame físico");
    const int b = pagina("Laudo audiométrico");
    const int c = pagina("Receita");
    QWidget aba;
    TListaDoctos_Anexo* lista = fListaProntuario(&aba, [] { return kCliente; }, [] { return kFuncionario; }, {});
    lista->pAbre();
    ClientDataSet* ds = lista->CdsDoctos_Anexo;
    ASSERT_EQ(ds->RecordCount(), 3);
    // Every row chosen: one question for all of them.
    lista->Grid->SelectAll();
    ASSERT_EQ(lista->Grid->SelectedCount(), 3);
    log.clear();
    log.answer(mbYes);
    Guard([&] { lista->pExcluir(); });
    EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente excluir ( Deletar ) os 3 registros selecionados ?")});
    EXPECT_EQ(ds->RecordCount(), 0) << "the filter hides deleted pages";
    // Counts in the database, not in the filtered list. The date is compared with the database's
    // own clock, and a page left unstamped has a null date, which fails the comparison and would
    // bring the count below 3.
    EXPECT_EQ(linhas(QStringLiteral("Pront_Anexo"),
                     QStringLiteral("ID_ProntAnexo IN (%1, %2, %3) AND Status = 2 AND ID_Usu_Exc = %4"
                                    " AND Dta_Exclusao > LOCALTIMESTAMP - interval '1 minute'")
                         .arg(a)
                         .arg(b)
                         .arg(c)
                         .arg(usuario())),
              3);

    // What the server refuses, whatever the client sends.
    ClientDataSet bruto;
    // Opens the provider directly, without the list or its filter. Withdrawn pages are therefore
    // present, and the Locate of page a in the loop succeeds although its Status is already 2.
    abreProvedor(bruto, dm.DMFuncionarios, QStringLiteral("DspPront_Anexo"), {0, kCliente, kFuncionario});
    // Each case makes one pending change on page a and names a fragment of the message the server
    // must answer with.
    const struct {
        const char* caso;
        std::function<void(ClientDataSet&)> muda;
        const char* recusa;
    } casos[] = {
        {"a delete", [](ClientDataSet& d) { d.Delete(); }, "não são excluídas do cadastro"},
        {"a deleted page made active",
         [](ClientDataSet& d) {
             d.Edit();
             d.FieldByName(QStringLiteral("Status"))->SetAsInteger(0);
             d.Post();
         },
         "não volta a ficar ativa"},
        {"another employee",
         [](ClientDataSet& d) {
             d.Edit();
             // kCliente is the id of a person who exists, so the case is about changing the owner
             // and not about an unknown id.
             d.FieldByName(QStringLiteral("ID_Funcionario"))->SetAsInteger(kCliente);
             d.Post();
         },
         "não podem ser alterados"},
    };
    for (const auto& k : casos) {
        ASSERT_TRUE(bruto.Locate(QStringLiteral("ID_ProntAnexo"), a));
        k.muda(bruto);
        // aplicaComComando returns the server's error text, or an empty string when the change was
        // accepted, as in the last step of this test.
        EXPECT_TRUE(aplicaComComando({&bruto}, {}).contains(QString::fromUtf8(k.recusa))) << k.caso;
        // Drops the refused change. Otherwise it would be sent again with the next case, and after
        // the first one page a would still be missing from the dataset.
        bruto.CancelUpdates();
    }
    EXPECT_EQ(linhas(QStringLiteral("Pront_Anexo"), QStringLiteral("ID_ProntAnexo = %1 AND Status = 2").arg(a)), 1);
    // The deleting user is the logged one, not the one the client names.
    const int d = pagina("Anotação");
    // Page d was inserted after the dataset was opened, so it has to be read again before Locate
    // can find it.
    bruto.Close();
    bruto.Open();
    ASSERT_TRUE(bruto.Locate(QStringLiteral("ID_ProntAnexo"), d));
    bruto.Edit();
    bruto.FieldByName(QStringLiteral("Status"))->SetAsInteger(2);
    // An id other than the logged user's. The update is accepted, but the server has to replace
    // this value with its own user.
    bruto.FieldByName(QStringLiteral("ID_Usu_Exc"))->SetAsInteger(4242);
    bruto.Post();
    EXPECT_EQ(aplicaComComando({&bruto}, {}), QString());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_Usu_Exc FROM Pront_Anexo WHERE ID_ProntAnexo = %1").arg(d)).toInt(),
              usuario());
}

TEST_F(Prontuario, APhotoOfAPersonNotStoredYetSavesTheRecordFirst)
{
    // Filled while the capture form is open and checked after it has closed, when the form itself
    // can no longer be asked.
    int capturas = 0;
    QString pasta;
    QStringList mensagens;
    QStringList dispositivos;
    comForm<TFrmCadFuncionarios>(
        160, acIncluir,
        [&](TFrmCadFuncionarios& f) {
            EXPECT_FALSE(f.PgcFuncionario->isTabVisible(f.PgcFuncionario->indexOf(f.TabShtPront_Anexo)))
                << "no digitised record for a new person";
            EXPECT_FALSE(f.LbExFoto->isEnabled());
            EXPECT_FALSE(f.ImageFoto->pixmap().isNull()) << "the placeholder";
            f.Cadastro()->FieldByName(QStringLiteral("Nome"))->SetAsString(QStringLiteral("Otto Novo"));
            f.Cadastro()->FieldByName(QStringLiteral("CCM_NIT"))->SetAsString(QStringLiteral("12056412545"));
            f.CdsPess_Fisica->Edit();
            // The date goes into both the dataset and the picker, so the two agree when the record
            // is saved.
            f.CdsPess_Fisica->FieldByName(QStringLiteral("Dta_Nascimento"))
                ->SetAsDateTime(QDateTime(QDate(1990, 5, 6), {}));
            f.DtpDta_Nascimento->setDate(QDate(1990, 5, 6));
            // Has to be in place before the clicks below, since each click returns only after the
            // dialogs it opened have closed. A dialog that is not the capture form is cancelled
            // and not counted.
            ModalScope captura([&](QDialog* d) {
                auto* w = dynamic_cast<TFrmWebCam*>(d);
                if (!w)
                    return int(mrCancel);
                ++capturas;
                pasta = w->Pasta;
                dispositivos = w->Dispositivos();
                EXPECT_FALSE(w->BtnCapturar->isEnabled());
                EXPECT_FALSE(w->BtnSalvar->isEnabled());
                // Copied while the form is open, so it holds the messages of its start and none
                // from its closing.
                mensagens = log.texts();
                return int(mrCancel);
            });
            // No: nothing is saved and the capture form does not open.
            log.clear();
            log.answer(mbNo);
            QTest::mouseClick(f.ImageFoto, Qt::LeftButton);
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")});
            EXPECT_EQ(capturas, 0);
            EXPECT_EQ(linhas(QStringLiteral("Pessoas"), QStringLiteral("Nro_Docto = '%1'").arg(kCPFNovo)), 0);
            // Yes: the person is stored, then the capture form opens on its folder.
            log.clear();
            log.answer(mbYes);
            QTest::mouseClick(f.ImageFoto, Qt::LeftButton);
            EXPECT_EQ(capturas, 1) << log.texts().join(u'|').toStdString();
        },
        log, fPreCadastro(kCPFNovo));
    // toInt gives 0 when no row was found, so the check below also catches a person who was not
    // stored.
    const int id = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCPFNovo)).toInt();
    ASSERT_GT(id, 0);
    // The folder contains the id given on saving, which proves that the record was stored before
    // the capture form opened. The literal's doubled backslash is a single one in the path.
    EXPECT_EQ(pasta, QStringLiteral("Funcionarios\\ID_Func%1").arg(id));
    // Without a camera the form says it could not start one.
    if (dispositivos.isEmpty())
        EXPECT_TRUE(mensagens.contains(QStringLiteral(
            "Não foi possível iniciar o dispositivo de captura.\n\nERRO: \"Nenhuma câmera (dispositivo de captura de "
            "vídeo) foi encontrada neste computador. Conecte uma câmera e abra esta janela novamente.\"")))
            << mensagens.join(u'|').toStdString();
}

// A frame as a camera hands it to the preview: 640 x 480, blue.
QVideoFrame quadroAzul()
{
    // Each pixel is four bytes in the order blue, green, red, unused. On a little-endian machine
    // 0xFF0000FF is stored as FF 00 00 FF, which is full blue with no green or red.
    QVideoFrame quadro(QVideoFrameFormat(QSize(640, 480), QVideoFrameFormat::Format_BGRX8888));
    EXPECT_TRUE(quadro.map(QVideoFrame::WriteOnly));
    for (int y = 0; y < 480; ++y) {
        // Steps by bytesPerLine and not by 640 * 4, because the rows of a mapped frame may be
        // padded. The pointer is valid only until unmap.
        auto* linha = reinterpret_cast<quint32*>(quadro.bits(0) + y * quadro.bytesPerLine(0));
        for (int x = 0; x < 640; ++x)
            linha[x] = 0xFF0000FFu;
    }
    quadro.unmap();
    return quadro;
}

// Follows one photo through its whole life: captured, discarded, captured again, saved, read back
// from the store, shown in a newly opened form and deleted.
TEST_F(Prontuario, ACapturedFrameIsStoredFittedShownAgainAndDeleted)
{
    const QString pasta = fPastaFotoFuncionario(kFuncionario);
    edita([&](TFrmCadFuncionarios& f) {
        EXPECT_FALSE(f.LbExFoto->isEnabled());
        ModalScope captura([&](QDialog* d) {
            auto* w = dynamic_cast<TFrmWebCam*>(d);
            if (!w)
                return int(mrCancel);
            // Puts the frame into the preview's sink, so the test needs no camera.
            w->VideoPreview->videoSink()->setVideoFrame(quadroAzul());
            // Calls the handler directly, because the button is disabled when the form opens and a
            // disabled button ignores click().
            Guard([&] { w->BtnCapturarClick(); });
            EXPECT_FALSE(w->Captura().isNull());
            EXPECT_TRUE(w->BtnSalvar->isEnabled());
            EXPECT_TRUE(w->BtnDescartar->isEnabled());
            w->BtnDescartar->click();
            EXPECT_FALSE(w->BtnSalvar->isEnabled()) << "discarded";
            // The discard left nothing to save, so a second capture is needed before BtnSalvar can
            // be used.
            Guard([&] { w->BtnCapturarClick(); });
            w->BtnSalvar->click();
            return w->result();
        });
        log.clear();
        QTest::mouseClick(f.ImageFoto, Qt::LeftButton);
        EXPECT_TRUE(f.LbExFoto->isEnabled()) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f.ImageFoto->pixmap().size(), kTamanhoFoto);
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Foto FROM Pess_Fisica WHERE ID_Pessoa = %1").arg(kFuncionario)).toInt(), 0);
    qint64 tamanho = 0;
    // These bytes are kept: the second half uploads them again after removing the file.
    const QByteArray jpeg = TServerMethodsClient(dm.SQLConn).fDownLoadFileServer(pasta, kArquivoFoto, tamanho);
    const QImage foto = QImage::fromData(jpeg, "JPG");
    ASSERT_EQ(foto.size(), kTamanhoFoto);
    // The colours are compared with thresholds because JPEG is lossy. Blue at y = 40 and white at
    // y = 150 show that the frame sits at the top and is neither centred nor stretched.
    EXPECT_LT(foto.pixelColor(68, 40).red(), 60) << "the frame, fitted from the top";
    EXPECT_GT(foto.pixelColor(68, 40).blue(), 200);
    EXPECT_GT(foto.pixelColor(68, 150).red(), 230) << "white below a 4:3 frame";

    // Shown again from the store, then deleted: a delete the store does not
    // make (the file gone meanwhile) leaves the photo shown and flagged.
    edita([&](TFrmCadFuncionarios& f) {
        EXPECT_TRUE(f.LbExFoto->isEnabled());
        EXPECT_EQ(f.ImageFoto->pixmap().size(), kTamanhoFoto);
        // Removes the file behind the open form, so the form's own delete finds nothing to remove.
        ASSERT_TRUE(TServerMethodsClient(dm.SQLConn).fDelFileServer(pasta, kArquivoFoto));
        log.clear();
        log.answer(mbYes);
        Q_EMIT f.LbExFoto->linkActivated(QStringLiteral("#"));
        // Two messages: the question, answered yes, and then the failure.
        EXPECT_EQ(log.texts().size(), 2) << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Não foi possível excluir a foto")));
        EXPECT_TRUE(f.LbExFoto->isEnabled());
        EXPECT_EQ(f.ImageFoto->pixmap().size(), kTamanhoFoto);
        // The dataset and the database must both keep 0, or the form and the stored record would
        // disagree about the photo.
        EXPECT_EQ(fInteiroCampo(f.CdsPess_Fisica, "Foto"), 0);
        EXPECT_EQ(valorSql(QStringLiteral("SELECT Foto FROM Pess_Fisica WHERE ID_Pessoa = %1").arg(kFuncionario)).toInt(),
                  0);
        // Puts the same file back, so the second attempt differs from the first only in that the
        // file exists. This time the question is the only message.
        TServerMethodsClient(dm.SQLConn).fUpLoadFileServer(pasta, kArquivoFoto, jpeg);
        log.clear();
        log.answer(mbYes);
        Q_EMIT f.LbExFoto->linkActivated(QStringLiteral("#"));
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente excluir ( Deletar ) a foto?")});
        EXPECT_FALSE(f.LbExFoto->isEnabled());
    });
    // Read after the form has closed: the flag is back to 1, the value SetUp gave it, and the
    // store no longer has the file.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Foto FROM Pess_Fisica WHERE ID_Pessoa = %1").arg(kFuncionario)).toInt(), 1);
    EXPECT_EQ(guardado(pasta, kArquivoFoto), -1);
}

} // namespace
