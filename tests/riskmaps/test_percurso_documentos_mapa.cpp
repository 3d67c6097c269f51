// A risk map's programme documents from the main window as a user goes: the
// site's map with its PPRA in elaboration shows the PPRA's slots; "Tabela II
// (Cronograma)" and "Pontos de Avaliação" marked "Não Gerar"; the upload
// refused while the PPRA has no validity; "Documento Base" printed to its
// preview; the signed copies of the two used slots uploaded (one named
// ".PDF"), a ".png" refused; the base slot opening its copy; the PPRA
// finished; on "Documentos Anexados" the copies listed, a manual attachment
// included and edited, a copy's upload refused; the map reopened and the
// base copy withdrawn, so the slot prints again while its file stays. Last, a
// customised PCMSO in force whose upload icon serves until its copy is in,
// and an addendum's copy uploaded from the addenda window and withdrawn on
// the map's "Documentos Anexados". With VEMO_CAPTURAS the windows are saved as pictures.

#include "MapaRiscosTestSupport.h"
#include "../core/UtilTestSupport.h"
#include "../packages/PackageConnectionSupport.h"

#include "clients/UContratosRegras.h"
#include "clients/UDoctos_Anexo.h"
#include "config/PercursoTestSupport.h"
#include "core/UFuncoes.h"
#include "core/rules/UCopiasMapa.h"
#include "packages/support/VOSystem.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DataSource.h"
#include "riskmaps/UCadCli_MRAdendos.h"
#include "riskmaps/UMapaRiscosRegras.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QTemporaryDir>

#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

// Fixed ids of the rows this suite creates for itself. The user and representative are looked up
// by these numbers, and SetUp and TearDown delete by them, so they must not meet ids used by the
// base fixture or by another suite on the same server.
constexpr int kChefe = 963410;
constexpr int kMapa = 963187;
constexpr int kMapaPersonalizado = 963188;
constexpr int kRepresentante = 963207;
const QString kSenha = QStringLiteral("M4pas!");
const char* const kPasta = "70";

// Fixture for walks that start at the main window and end in a risk map's documents. It adds three
// things to its base: a representative linked to the client, a temporary folder for the files to
// upload, and a connection file that points the packages at the test server. A test first builds
// its map with mapaDoLocal, then calls inicia, and drives the buttons through clica.
class PercursoDocumentosMapa : public MapaRiscosServidor {
protected:
    // Today according to the database, read in SetUp. Dates written by SQL, typed on the screens
    // and compared afterwards are offsets from this one value, so a clock difference between the
    // machine and the server does not upset them.
    QDate hoje;
    // One folder for each test, removed with the fixture. It holds both the files that arquivo
    // writes and the packages' connection file.
    QTemporaryDir pasta;
    // The packages' global path as it was before the test, kept so that TearDown can put it back.
    QString appPath;

    void SetUp() override
    {
        MapaRiscosServidor::SetUp();
        ASSERT_TRUE(pasta.isValid());
        // The supervisor is created once per process. std::exchange returns the old value while
        // storing true, so the first test sees false and creates the user, and later tests see
        // true and skip it.
        static bool criado = false;
        if (!std::exchange(criado, true))
            fCriaSupervisor(kChefe, QStringLiteral("Regina Segurança"), QStringLiteral("regina70"), kSenha);
        hoje = valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        // Rows left by an interrupted run would spoil the record counts and the inserts with fixed
        // ids below. The contact link goes before the person it names.
        sql(QStringLiteral("DELETE FROM Doctos_Anexo WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Pess_Contatos WHERE ID_Contato = %1").arg(kRepresentante));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kRepresentante));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Status) VALUES (%1, 'Rita Representante',"
                           " 0, 0)")
                .arg(kRepresentante));
        sql(QStringLiteral("INSERT INTO Pess_Contatos (ID_Pessoa, ID_Contato) VALUES (%1, %2)").arg(kCliente).arg(kRepresentante));
        // The packages of this build, on the suite's server.
        appPath = packs::gsAppPath;
        // A process-wide setting, so it has to change before the main window is started and be
        // restored afterwards. The closing slash is added here because QTemporaryDir::path()
        // returns the folder without one.
        packs::gsAppPath = pasta.path() + u'/';
        const auto& server = vemo::testing::TestServer::shared();
        packagetest::writeConnectionFile(packs::gsAppPath,
                                         {{QStringLiteral("HostPack"), server.host()},
                                          {QStringLiteral("PortPack"), QString::number(server.port())}});
    }

    void TearDown() override
    {
        // Restored first, so the packages stop looking in the temporary folder before that folder
        // is removed.
        packs::gsAppPath = appPath;
        sql(QStringLiteral("DELETE FROM Doctos_Anexo WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Pess_Contatos WHERE ID_Contato = %1").arg(kRepresentante));
        MapaRiscosServidor::TearDown();
        // The representative goes last, after the base TearDown, because the maps built by
        // mapaDoLocal name this person in ID_AcompPPRA.
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kRepresentante));
    }

    // The site's map: its PPRA with every datum of the finish but the
    // validity, the LTCAT's and PCMSO's slots "Não Gerar".
    void mapaDoLocal(int id, int statusPPRA, int statusPCMSO)
    {
        // The base helper has to run first: the statements below update the map's rows in
        // Cli_MapRiscos and Cli_MRAd, and an UPDATE that finds no row changes nothing without an
        // error.
        mapa(id, kLocal, statusPPRA, statusPCMSO);
        sql(QStringLiteral("UPDATE Cli_MapRiscos SET eSocial = 1, Dta_LevPPRA = '%2', ID_PrestPPRA = 1, ID_RespAmbPPP = %3,"
                           " Qtde_FuncLev = 48, ID_AcompPPRA = %4, ID_PrestPCMSO = 1 WHERE ID_MapRisco = %1")
                .arg(id)
                .arg(hoje.addDays(-30).toString(Qt::ISODate))
                .arg(kEngenheiro)
                .arg(kRepresentante));
        // Collects one assignment for each slot whose name does not start with PPRA, for example
        // "UpLoad_PCMSOBase = 1". The PPRA slots keep the value the map was created with, so they
        // are the ones a test finds ready for use.
        QStringList naoGerar;
        for (const QString& slot : riskmaps::fSlotsDocumentos()) {
            if (!slot.startsWith(QStringLiteral("PPRA")))
                naoGerar << QStringLiteral("UpLoad_%1 = 1").arg(slot);
        }
        // Both texts go into one arg() call, which replaces the two markers in a single pass, so
        // nothing inside the joined list is taken for a marker.
        sql(QStringLiteral("UPDATE Cli_MRAd SET %1 WHERE ID_MapRisco = %2").arg(naoGerar.join(u','), QString::number(id)));
        sql(QStringLiteral("INSERT INTO Cli_RespPPRA (ID_MapRisco, ID_Profissional) VALUES (%1, %2)").arg(id).arg(kEngenheiro));
        sql(QStringLiteral("INSERT INTO Cli_RespPCMSO (ID_MapRisco, ID_Profissional) VALUES (%1, %2)").arg(id).arg(kMedico));
    }

    // A local file of these bytes.
    QString arquivo(const char* nome, const QByteArray& bytes)
    {
        // The name is kept exactly as given, capitals included, which the upload of "TABELA-I.PDF"
        // relies on. The file is closed when f goes out of scope, so its bytes are on disk before
        // the path is returned.
        const QString caminho = pasta.path() + u'/' + QString::fromLatin1(nome);
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return caminho;
    }

    // A click answered: Yes to the questions, the open dialog with the file
    // (when given), a report's preview noted and closed. The previews' titles.
    QStringList clica(QPushButton* b, int sim, const QString& escolhido = QString(), const char* figura = nullptr)
    {
        QStringList previas;
        // This responder lives for one click and stands in front of the one the caller may have
        // active. It knows two kinds of window, a report preview and the open dialog; anything
        // else is a failure and gets cancelled, so the click cannot hang on it.
        ModalScope modal([&](QDialog* d) {
            if (auto* v = qobject_cast<ReportPreview*>(d)) {
                previas << v->windowTitle();
                // The preview is shown and sized just for the picture, then hidden again. Without
                // a figure name its title is noted and it is closed unseen.
                if (figura) {
                    v->show();
                    v->resize(kLarguraTela, kAlturaSobBarra);
                    captura(v, kPasta, figura);
                    v->hide();
                }
                return int(mrCancel);
            }
            auto* a = qobject_cast<QFileDialog*>(d);
            // An open dialog is also unexpected when no file was passed. Calls without a file
            // therefore check that the click ends before any file is asked for.
            if (!a || escolhido.isEmpty()) {
                ADD_FAILURE() << "unexpected window " << d->metaObject()->className();
                return int(mrCancel);
            }
            EXPECT_EQ(a->windowTitle(), QStringLiteral("Capturar Resultado"));
            a->selectFile(escolhido);
            return int(mrOk);
        });
        // Emptying the log first means that log.texts() after the call holds the messages of this
        // click alone, which lets the tests compare the whole list.
        log.clear();
        // Queues one Yes for each question the caller expects. With 0 no answer is prepared, as
        // for an upload or for opening a copy.
        for (int i = 0; i < sim; ++i)
            log.answer(mbYes);
        b->click();
        return previas;
    }

    // Reads a single value as text. The callers join several columns with concat_ws so that one
    // comparison covers the whole row.
    static QString campo(const QString& consulta) { return valorSql(consulta).toString(); }

    // The map's stored copies: "description|type of record|extension|status", by id.
    static QString copias(int mapa)
    {
        // Each row gives six fields, for example "PPRA - Documento Base|1|2|1|pdf|0": description,
        // the three type and origin columns, extension and status. concat_ws leaves out a NULL
        // column, so a missing value shows as a shorter entry. With no rows the aggregate is NULL
        // and the result is an empty text.
        return campo(QStringLiteral("SELECT string_agg(concat_ws('|', Descricao, Tipo_Registro, Tipo_Docto, Orig_Registro,"
                                    " trim(Extensao), Status), ';' ORDER BY ID_DoctoAnexo) FROM Doctos_Anexo"
                                    " WHERE ID_Registro = %1")
                         .arg(mapa));
    }

    static int link(int mapa, const char* slot)
    {
        // The slot name completes the column name, so "PPRABase" reads ID_DigPPRABase. A NULL link
        // and a missing row both come back as 0, which the tests read as a slot without a copy.
        return valorSql(QStringLiteral("SELECT COALESCE(ID_Dig%1, 0) FROM Cli_MRAd WHERE ID_MapRisco = %2")
                            .arg(QString::fromLatin1(slot))
                            .arg(mapa))
            .toInt();
    }

    // The bytes of a copy of the map in the server's file store, read on
    // its disk (a withdrawn copy is no longer served).
    static QByteArray guardado(int mapa, int id, const QString& extensao)
    {
        // The document folder comes with backslashes, which are turned into slashes to make a path
        // below the server's data directory. This local name hides the fixture's temporary folder
        // of the same name.
        QString pasta = clients::fPastaDocumentos(kCliente);
        pasta.replace(u'\\', u'/');
        QFile f(vemo::testing::TestServer::shared().dataDir() + QStringLiteral("/files/") + pasta + u'/'
                + clients::fNomeDocumento(fPrefixoCopiaMapa(mapa, id), extensao));
        // A file that cannot be opened gives empty bytes, so a comparison with the expected
        // content fails instead of passing unnoticed.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Logs in as the supervisor, opens the client screen and searches until the fixture's client
    // is the one record listed, which leaves it as the current client for noMapaDoCliente. The
    // window is handed to the caller and must outlive the map forms opened from it.
    std::unique_ptr<TFrmPrincipal> inicia()
    {
        RespostaLogin chefe;
        chefe.usuario = QStringLiteral("regina70");
        chefe.senha = kSenha;
        auto frm = fIniciaPrograma(chefe);
        mainWindowState().FrmPrincipal.Hint = QStringLiteral(VEMO_PROGRAMA_DIR);
        fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
        frm->EdTextoPesquisa->setText(QStringLiteral("Fundição Gama"));
        Guard([&] { frm->BtnPesquisaClick(); });
        EXPECT_EQ(dm.CdsClientes->RecordCount(), 1);
        return frm;
    }
};

// Finds a slot's controls by name within one programme; the index is 0 for PPRA, 1 for LTCAT and 2
// for PCMSO. An unknown name is recorded as a failure and the first slot is returned, so the
// reference stays valid and the test goes on. The reference belongs to the form and must not be
// kept after it closes.
const ControlesDocto& slotDe(const TFrmCadCli_MapRiscos& f, int programa, const char* nome)
{
    for (const ControlesDocto& c : f.Documentos[programa].Slots) {
        if (c.Slot.sSlot == QLatin1String(nome))
            return c;
    }
    ADD_FAILURE() << nome;
    return f.Documentos[programa].Slots.first();
}

// What the slot's controls allow: button, upload icon, box.
QString habilitados(const ControlesDocto& c)
{
    // One digit per control in that order. "111" is a slot open to everything, "001" one where
    // just the box still answers, "100" one that can only be opened and "000" one with nothing
    // left to do.
    return QStringLiteral("%1%2%3").arg(int(c.Btn->isEnabled())).arg(int(c.BtnUpLoad->isEnabled())).arg(int(c.CkbUpLoad->isEnabled()));
}

// The steps form one chain: each relies on the state the one before left in the open form and in
// the database, so a step cannot be moved or dropped on its own.
TEST_F(PercursoDocumentosMapa, APPRAsSlotsPrintTakeTheirSignedCopiesFinishAndGiveACopyBack)
{
    mapaDoLocal(kMapa, 1, 0);
    // Catches the file addresses the program asks the desktop to open, so the test can read them
    // in desktop.urls.
    UrlRecorder desktop({QStringLiteral("file")});
    // The two documents differ in content, so reading a stored file back also shows that it went
    // to the right slot.
    const QByteArray baseBytes("%PDF-1.4\n% documento base assinado\n%%EOF\n");
    const QByteArray tabelaBytes("%PDF-1.4\n% tabela I assinada\n%%EOF\n");
    const QString base = arquivo("ppra-base.pdf", baseBytes);
    const QString tabela = arquivo("TABELA-I.PDF", tabelaBytes);
    // The length is given explicitly: these eight bytes are the PNG signature, with no image
    // behind it.
    const QString foto = arquivo("foto.png", QByteArray("\x89PNG\r\n\x1a\n", 8));
    auto frm = inicia();
    ASSERT_TRUE(frm);

    // Declared outside the callback because the second opening of the map and the final check on
    // the stored file need the same id.
    int idBase = 0;
    noMapaDoCliente(*frm, kLocal, kMapa, [&](TFrmCadCli_MapRiscos& f) {
        f.PgcMap_Riscos->setCurrentWidget(f.TbsPPRA);
        const DocumentosPrograma& d = f.Documentos[0];
        QStringList legendas;
        for (const ControlesDocto& c : d.Slots)
            legendas << c.Btn->text();
        EXPECT_EQ(legendas, (QStringList{QStringLiteral("Documento Base"), QStringLiteral("Tabela I (Avaliação)"),
                                         QStringLiteral("Tabela II (Cronograma)"), QStringLiteral("Pontos de Avaliação")}));
        EXPECT_TRUE(d.GbxPadrao->isVisible());
        EXPECT_FALSE(d.GbxPersonalizado->isVisible());
        EXPECT_EQ(d.GbxPadrao->title(), QStringLiteral("Geração e Upload da Documentação"));
        // The starting point for the later comparisons: before any box is ticked, each PPRA slot
        // can print, take a copy and be marked.
        for (const ControlesDocto& c : d.Slots)
            EXPECT_EQ(habilitados(c), QStringLiteral("111")) << c.Slot.sSlot.toStdString();
        confereCabeNaTela(&f, f.PgcMap_Riscos);
        captura(&f, kPasta, "01-ppra-documentos");
        f.PgcMap_Riscos->setCurrentWidget(f.TbsLTCAT);
        captura(&f, kPasta, "01-ltcat-documentos");
        f.PgcMap_Riscos->setCurrentWidget(f.TbsPCMSO);
        captura(&f, kPasta, "01-pcmso-documentos");
        f.PgcMap_Riscos->setCurrentWidget(f.TbsPPRA);

        // Without the PPRA's validity no copy goes up.
        EXPECT_TRUE(clica(slotDe(f, 0, "PPRABase").BtnUpLoad, 0).isEmpty());
        // No file was passed to the click, so the refusal must come before the open dialog; a
        // dialog would have been reported as an unexpected window.
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("É obrigatório o preenchimento da vigência do PPRA.")});

        // Two slots out of the programme.
        for (const char* s : {"PPRAAnexoII", "PPRAAnexoIII"}) {
            const ControlesDocto& c = slotDe(f, 0, s);
            c.CkbUpLoad->click();
            EXPECT_TRUE(c.CkbUpLoad->isChecked());
            // Ticking the box turns off the slot's button and upload icon at once, before anything
            // is saved, while the box itself stays enabled.
            EXPECT_EQ(habilitados(c), QStringLiteral("001")) << s;
        }
        EXPECT_EQ(habilitados(slotDe(f, 0, "PPRABase")), QStringLiteral("111"));
        // From 30 days ago to 334 days ahead, so today lies inside the validity. The same two
        // dates are expected later on the stored copy's row.
        digitaData(f.DtpDta_IniPPRA, hoje.addDays(-30));
        digitaData(f.DtpDta_FinPPRA, hoje.addDays(334));
        captura(&f, kPasta, "02-ppra-nao-gerar");

        // The base document prints (saved first).
        const QStringList previas = clica(slotDe(f, 0, "PPRABase").Btn, 1, QString(), "03-documento-base");
        // value(0) gives an empty text when nothing was logged, so a missing question fails the
        // comparison without reading outside the list.
        EXPECT_EQ(log.texts().value(0), QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"));
        EXPECT_EQ(previas.size(), 1) << log.texts().join(u'|').toStdString();
        // The save that precedes printing has written the boxes: 0 for the two slots in use and 1
        // for the two marked ones.
        EXPECT_EQ(campo(QStringLiteral("SELECT concat_ws('|', UpLoad_PPRABase, UpLoad_PPRAAnexoI, UpLoad_PPRAAnexoII,"
                                       " UpLoad_PPRAAnexoIII) FROM Cli_MRAd WHERE ID_MapRisco = %1")
                            .arg(kMapa)),
                  QStringLiteral("0|0|1|1"));

        // A transfer that fails (the store cannot write the file) leaves
        // neither the new copy's row nor a link.
        {
            // Works out the id the next attachment will receive: the counter's last number plus
            // one, or 1 when the counter has no row. A stored 41 gives 42. It holds as long as
            // nothing else takes a number before the click below.
            const int proximo = valorSql(QStringLiteral("SELECT COALESCE((SELECT ID_Campo FROM Nro_Seq WHERE"
                                                        " ID_Empresa = 0 AND Campo = 'ID_DoctoAnexo'), 0) + 1"))
                                    .toInt();
            QString pasta = clients::fPastaDocumentos(kCliente);
            pasta.replace(u'\\', u'/');
            // The exact path the store would write for that id, so the block hits this one
            // transfer.
            const QString bloqueio = vemo::testing::TestServer::shared().dataDir() + QStringLiteral("/files/") + pasta
                + u'/' + clients::fNomeDocumento(fPrefixoCopiaMapa(kMapa, proximo), QStringLiteral("pdf"));
            // A folder now stands where the file should go, and the inner "x" keeps it from being
            // empty, so a file cannot simply take its place.
            ASSERT_TRUE(QDir().mkpath(bloqueio + QStringLiteral("/x")));
            clica(slotDe(f, 0, "PPRABase").BtnUpLoad, 0, base);
            // The text of the failure depends on the store, so the test asks just that something
            // was said.
            EXPECT_FALSE(log.texts().isEmpty());
            // The block has to go before the uploads that follow, which may be given the same id
            // and so the same path.
            QDir(bloqueio).removeRecursively();
            EXPECT_EQ(linhas(QStringLiteral("Doctos_Anexo"), QStringLiteral("ID_Registro = %1").arg(kMapa)), 0);
            EXPECT_EQ(link(kMapa, "PPRABase"), 0);
        }
        // Another workstation gave the slot a copy meanwhile: the link is
        // refused with the file's apply, and the new row goes again.
        sql(QStringLiteral("UPDATE Cli_MRAd SET ID_DigPPRABase = 999999 WHERE ID_MapRisco = %1").arg(kMapa));
        clica(slotDe(f, 0, "PPRABase").BtnUpLoad, 0, base);
        // The user gets the same message as for a wrong format, although the file itself is good;
        // the cause here is the changed link.
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Arquivo com formato inválido!")});
        EXPECT_EQ(linhas(QStringLiteral("Doctos_Anexo"), QStringLiteral("ID_Registro = %1").arg(kMapa)), 0);
        // The other workstation's link survives the refused upload untouched.
        EXPECT_EQ(link(kMapa, "PPRABase"), 999999);
        // The slot is emptied again so that the stored link agrees with what the open form still
        // holds; otherwise the next upload would be refused in the same way.
        sql(QStringLiteral("UPDATE Cli_MRAd SET ID_DigPPRABase = NULL WHERE ID_MapRisco = %1").arg(kMapa));

        // The signed copies of the used slots; a capital extension is one.
        EXPECT_TRUE(clica(slotDe(f, 0, "PPRABase").BtnUpLoad, 0, base).isEmpty());
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        clica(slotDe(f, 0, "PPRAAnexoI").BtnUpLoad, 0, tabela);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        idBase = link(kMapa, "PPRABase");
        const int idTabela = link(kMapa, "PPRAAnexoI");
        EXPECT_GT(idBase, 0);
        // Ids grow in the order of the uploads, which is also what fixes the order of the entries
        // in the text compared next.
        EXPECT_GT(idTabela, idBase);
        // The second entry comes from "TABELA-I.PDF", yet its extension is stored as "pdf" in
        // small letters.
        EXPECT_EQ(copias(kMapa), QStringLiteral("PPRA - Documento Base|1|2|1|pdf|0;"
                                                "PPRA - Tabela I (Antecipação, Reconhecimento e Avaliação de Riscos)"
                                                "|1|2|1|pdf|0"));
        // Subtracting two dates in PostgreSQL gives a number of days, so 0|0 means that the copy's
        // document date and validity equal the PPRA's start and end. The last field is the user
        // who uploaded it.
        EXPECT_EQ(campo(QStringLiteral("SELECT concat_ws('|', Dta_Docto - DATE '%1', Dta_Vigencia - DATE '%2', ID_Usu_Cad)"
                                       " FROM Doctos_Anexo WHERE ID_DoctoAnexo = %3")
                            .arg(hoje.addDays(-30).toString(Qt::ISODate), hoje.addDays(334).toString(Qt::ISODate))
                            .arg(idBase)),
                  QStringLiteral("0|0|%1").arg(kChefe));
        EXPECT_EQ(guardado(kMapa, idTabela, QStringLiteral("pdf")), tabelaBytes);

        // A picture is no signed copy: nothing changes.
        clica(slotDe(f, 0, "PPRABase").BtnUpLoad, 0, foto);
        // The message also shows that the icon still answers on a slot that already has its copy,
        // since click() does nothing on a disabled button.
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Arquivo com formato inválido!")});
        EXPECT_EQ(link(kMapa, "PPRABase"), idBase);
        EXPECT_EQ(linhas(QStringLiteral("Doctos_Anexo"), QStringLiteral("ID_Registro = %1").arg(kMapa)), 2);

        // A slot with its copy opens the copy.
        EXPECT_TRUE(clica(slotDe(f, 0, "PPRABase").Btn, 0).isEmpty());
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        // An ASSERT here protects the index used next. Inside this callback it leaves the callback
        // alone, and the test body after noMapaDoCliente still runs.
        ASSERT_EQ(desktop.urls.size(), 1);
        // The opened file is named after the map and the attachment, MR_963187_ followed by the id
        // and ".pdf".
        EXPECT_TRUE(desktop.urls[0].toLocalFile().endsWith(QStringLiteral("MR_%1_%2.pdf").arg(kMapa).arg(idBase)))
            << desktop.urls[0].toString().toStdString();
        {
            QFile aberto(desktop.urls[0].toLocalFile());
            EXPECT_TRUE(aberto.open(QIODevice::ReadOnly));
            // The bytes are compared as well, because a right name alone would not show that the
            // content came back from the store.
            EXPECT_EQ(aberto.readAll(), baseBytes);
        }

        // Every used slot has its copy: the PPRA finishes.
        clica(f.BtnFinalizarPPRA, 1);
        EXPECT_EQ(campo(QStringLiteral("SELECT Status_PPRA FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapa)),
                  QStringLiteral("2"))
            << log.texts().join(u'|').toStdString();
        EXPECT_EQ(d.GbxPadrao->title(), QStringLiteral("Visualizar"));
        // Once finished, a slot with a copy keeps just its button, to open that copy. The marked
        // slot below has no copy to open, so all its controls are off.
        EXPECT_EQ(habilitados(slotDe(f, 0, "PPRABase")), QStringLiteral("100"));
        EXPECT_EQ(habilitados(slotDe(f, 0, "PPRAAnexoII")), QStringLiteral("000"));
        captura(&f, kPasta, "04-ppra-finalizado");

        // The map's documents: the copies, a manual attachment.
        f.PgcMap_Riscos->setCurrentWidget(f.TbsDoctosAnexos);
        TListaDoctos_Anexo& lista = *f.ListaDoctos;
        ClientDataSet* ds = lista.CdsDoctos_Anexo;
        EXPECT_EQ(ds->RecordCount(), 2);
        EXPECT_TRUE(lista.BtnEditar->isEnabled());
        // The attachment's dialog opened by the button: its description
        // typed, its date picked when asked, confirmed.
        const auto editor = [&](QPushButton* botao, const QString& descricao, bool data) {
            // This responder is active for the attachment dialog alone and cancels any other
            // window. It ends with the editor call, before the following clicks install theirs.
            ModalScope dialogo([&](QDialog* x) {
                auto* doc = dynamic_cast<TFrmDoctos_Anexo*>(x);
                if (!doc)
                    return int(mrCancel);
                doc->DBEdDescricao->setFocus();
                digita(doc->DBEdDescricao, descricao);
                // A line edit emits this signal on Enter or when it loses the focus. Neither
                // happens here, so it is sent by hand to have the typed description taken over
                // before the confirmation.
                Q_EMIT doc->DBEdDescricao->editingFinished();
                if (data)
                    digitaData(doc->DtpDta_Docto, hoje.addDays(-2));
                captura(doc, kPasta, "05-anexo");
                doc->Painel.BtnOk->click();
                // Still being visible would mean that the confirmation was refused; the logged
                // messages then tell why.
                EXPECT_FALSE(doc->isVisible()) << log.texts().join(u'|').toStdString();
                return doc->result();
            });
            log.clear();
            botao->click();
        };
        editor(lista.BtnIncluir, QStringLiteral("Vistoria do corpo de bombeiros"), true);
        EXPECT_EQ(ds->RecordCount(), 3) << log.texts().join(u'|').toStdString();
        // Relies on the list standing on the record just included. The edit that follows works on
        // that same current record.
        const int idAnexo = ds->FieldByName(QStringLiteral("ID_DoctoAnexo"))->AsInteger();
        editor(lista.BtnEditar, QStringLiteral("Vistoria do corpo de bombeiros 2024"), false);
        // A manual attachment carries 0 as Tipo_Registro and Orig_Registro, where the signed
        // copies above carry 1 in both.
        EXPECT_EQ(campo(QStringLiteral("SELECT concat_ws('|', Descricao, Tipo_Registro, Tipo_Docto, Orig_Registro, Status)"
                                       " FROM Doctos_Anexo WHERE ID_DoctoAnexo = %1")
                            .arg(idAnexo)),
                  QStringLiteral("Vistoria do corpo de bombeiros 2024|0|2|0|0"));
        captura(&f, kPasta, "06-documentos-anexados");

        // A copy of the finished PPRA is consult only.
        ASSERT_TRUE(ds->Locate(QStringLiteral("ID_DoctoAnexo"), idBase));
        clica(lista.BtnUpLoad, 0);
        // No file dialog may appear here either: the refusal comes from the finished state of the
        // PPRA, before a file is chosen.
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Não é possível efetuar esta operação. Somente consulta.")});

        // The map reopened: the form closes.
        f.PgcMap_Riscos->setCurrentWidget(f.TbsComplementos);
        // click() on a disabled button would pass silently, so the button's state is checked
        // before it is used.
        ASSERT_TRUE(f.BtnReabrirMR->isEnabled());
        clica(f.BtnReabrirMR, 1);
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    });
    // Read after the form has closed: reopening took the PPRA from 2 back to 1, the state the map
    // started with.
    EXPECT_EQ(campo(QStringLiteral("SELECT Status_PPRA FROM Cli_MapRiscos WHERE ID_MapRisco = %1").arg(kMapa)),
              QStringLiteral("1"));

    // Back in elaboration the base copy is withdrawn: the slot prints again.
    noMapaDoCliente(*frm, kLocal, kMapa, [&](TFrmCadCli_MapRiscos& f) {
        f.PgcMap_Riscos->setCurrentWidget(f.TbsDoctosAnexos);
        TListaDoctos_Anexo& lista = *f.ListaDoctos;
        ASSERT_TRUE(lista.CdsDoctos_Anexo->Locate(QStringLiteral("ID_DoctoAnexo"), idBase));
        clica(lista.BtnExcluir, 1);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")});
        EXPECT_EQ(lista.CdsDoctos_Anexo->RecordCount(), 2);
        EXPECT_EQ(link(kMapa, "PPRABase"), 0);
        // Withdrawing one copy empties that slot's link alone.
        EXPECT_GT(link(kMapa, "PPRAAnexoI"), 0);
        // The row is kept in the table, marked with status 2 and the user who withdrew it,
        // although the list no longer shows it.
        EXPECT_EQ(campo(QStringLiteral("SELECT concat_ws('|', Status, ID_Usu_Exc) FROM Doctos_Anexo"
                                       " WHERE ID_DoctoAnexo = %1")
                            .arg(idBase)),
                  QStringLiteral("2|%1").arg(kChefe));
        captura(&f, kPasta, "07-copia-retirada");

        f.PgcMap_Riscos->setCurrentWidget(f.TbsPPRA);
        EXPECT_EQ(habilitados(slotDe(f, 0, "PPRABase")), QStringLiteral("111"));
        // The address recorded at the first opening is still there and would make the check below
        // fail.
        desktop.urls.clear();
        // The same button that opened the copy before now gives one report preview, and without a
        // save question, since nothing on the form was changed.
        EXPECT_EQ(clica(slotDe(f, 0, "PPRABase").Btn, 0).size(), 1) << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(desktop.urls.isEmpty());
    });
    EXPECT_EQ(guardado(kMapa, idBase, QStringLiteral("pdf")), baseBytes) << "the withdrawn copy's file stays";
}

// The map holds customised documents with all three programmes closed, and just the PCMSO still
// lacks its copy. The test shows that its upload icon serves for one copy and is then turned off.
TEST_F(PercursoDocumentosMapa, ACustomisedPCMSOInForceTakesItsSignedCopyOnce)
{
    mapaDoLocal(kMapaPersonalizado, 2, 2);
    // The two dates fill %2 and %3 in both places where each occurs, so the PPRA and the PCMSO
    // share one validity. The numbered markers are filled from the lowest upwards, which is why
    // the doctor's id comes last.
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status = 1, Status_LTCAT = 2, tpDocumentacao = 1, Dta_IniPPRA = '%2',"
                       " Dta_FinPPRA = '%3', Dta_IniPCMSO = '%2', Dta_FinPCMSO = '%3', ID_MedCoord = %4"
                       " WHERE ID_MapRisco = %1")
            .arg(kMapaPersonalizado)
            .arg(hoje.addDays(-30).toString(Qt::ISODate), hoje.addDays(334).toString(Qt::ISODate))
            .arg(kMedico));
    // mapaDoLocal marked this slot as not generated; it must be 0 again for the PCMSO to accept a
    // copy.
    sql(QStringLiteral("UPDATE Cli_MRAd SET UpLoad_PCMSOBase = 0 WHERE ID_MapRisco = %1").arg(kMapaPersonalizado));
    const QString pcmso = arquivo("pcmso.pdf", QByteArray("%PDF-1.4\n% PCMSO assinado\n%%EOF\n"));
    auto frm = inicia();
    ASSERT_TRUE(frm);

    noMapaDoCliente(*frm, kLocal, kMapaPersonalizado, [&](TFrmCadCli_MapRiscos& f) {
        f.PgcMap_Riscos->setCurrentWidget(f.TbsPCMSO);
        const DocumentosPrograma& d = f.Documentos[2];
        // For customised documents the two groups change places: this one is shown and the one
        // with the separate slots is hidden.
        EXPECT_TRUE(d.GbxPersonalizado->isVisible());
        EXPECT_FALSE(d.GbxPadrao->isVisible());
        EXPECT_EQ(d.GbxPersonalizado->title(), QStringLiteral("Visualizar"));
        // The title says that the documents are there to be viewed, but the upload stays available
        // while the slot has no copy.
        EXPECT_TRUE(d.BtnUpLoadPersonalizado->isEnabled());
        EXPECT_TRUE(d.CkbUpLoadPersonalizado->isEnabled());
        confereCabeNaTela(&f, f.PgcMap_Riscos);
        captura(&f, kPasta, "08-pcmso-personalizado");
        // The customised PPRA and LTCAT of the same map are finished: nothing
        // goes up there.
        for (QWidget* pagina : {f.TbsPPRA, f.TbsLTCAT}) {
            f.PgcMap_Riscos->setCurrentWidget(pagina);
            captura(&f, kPasta, pagina == f.TbsPPRA ? "08-ppra-personalizado" : "08-ltcat-personalizado");
        }
        // The controls of all programmes exist whichever page is shown, so they can be checked
        // after the loop has moved on.
        EXPECT_FALSE(f.Documentos[0].BtnUpLoadPersonalizado->isEnabled());
        EXPECT_FALSE(f.Documentos[1].BtnUpLoadPersonalizado->isEnabled());
        // Back to the PCMSO page, which the loop left, so that the click below is made on the page
        // a user would see.
        f.PgcMap_Riscos->setCurrentWidget(f.TbsPCMSO);

        clica(d.BtnUpLoadPersonalizado, 0, pcmso);
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        // Tipo_Registro is 3 for this copy, where the PPRA's copies have 1.
        EXPECT_EQ(copias(kMapaPersonalizado),
                  QStringLiteral("PCMSO - Programa de Controle Médico de Saúde Ocupacional|3|2|1|pdf|0"));
        EXPECT_GT(link(kMapaPersonalizado, "PCMSOBase"), 0);
        // With the link filled, the icon and the box turn off in the form that is still open,
        // without reloading the map.
        EXPECT_FALSE(d.BtnUpLoadPersonalizado->isEnabled());
        EXPECT_FALSE(d.CkbUpLoadPersonalizado->isEnabled());
        captura(&f, kPasta, "09-pcmso-com-copia");
    });
}


// An addendum's signed copy goes up from the addenda window the "Adendos"
// tab opens; on "Documentos Anexados" the user withdraws it: the row leaves
// the list, the addendum's link is emptied and its other link, the map's
// own links and the withdrawn row stay.
TEST_F(PercursoDocumentosMapa, AnAddendumsSignedCopyIsWithdrawnFromTheMapsDocuments)
{
    mapaDoLocal(kMapa, 2, 2);
    // The map itself is in force with its programmes finished, so the uploads that follow can go
    // only through the addendum, whose own PPRA is still in elaboration. Today lies inside the
    // validity, 60 days after its start.
    sql(QStringLiteral("UPDATE Cli_MapRiscos SET Status = 1, Status_LTCAT = 2, Dta_IniPPRA = '%2', Dta_FinPPRA = '%3',"
                       " Dta_IniPCMSO = '%2', Dta_FinPCMSO = '%3' WHERE ID_MapRisco = %1")
            .arg(kMapa)
            .arg(hoje.addDays(-60).toString(Qt::ISODate), hoje.addDays(304).toString(Qt::ISODate)));
    // Addendum 1 has its PPRA at status 1 and its PCMSO at 0. The survey, 10 days ago, comes
    // before the elaboration, 5 days ago, and both fall within the map's validity.
    sql(QStringLiteral("INSERT INTO Cli_MRAdendos (ID_MapRisco, ID_Adendo, Descricao, Status, Status_PPRA, Status_PCMSO,"
                       " Dta_LevPPRA, Dta_ElabPPRA, ID_ProfPPRA) VALUES (%1, 1, 'Nova cabine de pintura', 0, 1, 0, '%2',"
                       " '%3', %4)")
            .arg(kMapa)
            .arg(hoje.addDays(-10).toString(Qt::ISODate), hoje.addDays(-5).toString(Qt::ISODate))
            .arg(kEngenheiro));
    // The links to the addendum's copies live in this second table. Its row starts without any,
    // which the query below reads as 0|0.
    sql(QStringLiteral("INSERT INTO Cli_MRAdendosAd (ID_MapRisco, ID_Adendo) VALUES (%1, 1)").arg(kMapa));
    const QString base = arquivo("adendo-base.pdf", QByteArray("%PDF-1.4\n% adendo assinado\n%%EOF\n"));
    const QString tabela = arquivo("adendo-tabela.pdf", QByteArray("%PDF-1.4\n% tabela do adendo\n%%EOF\n"));
    // The addendum's two links as one text, first the base document and then Tabela I, so both are
    // compared before and after the withdrawal.
    const auto links = [] {
        return campo(QStringLiteral("SELECT concat_ws('|', COALESCE(ID_DigPPRABase, 0), COALESCE(ID_DigPPRAAnexoI, 0))"
                                    " FROM Cli_MRAdendosAd WHERE ID_MapRisco = %1 AND ID_Adendo = 1")
                         .arg(kMapa));
    };
    auto frm = inicia();
    ASSERT_TRUE(frm);

    // Kept outside the callback because the stored file is looked up once the map has closed.
    QString antes;
    // Set by the responder when the addenda window really opens; without it, a click that opened
    // nothing would skip the upload checks unnoticed.
    bool janela = false;
    noMapaDoCliente(*frm, kLocal, kMapa, [&](TFrmCadCli_MapRiscos& f) {
        // The addendum's two copies, from its window.
        f.PgcMap_Riscos->setCurrentWidget(f.TbsAdendos);
        ASSERT_TRUE(f.BtnEdAdendo->isEnabled());
        {
            // While this window is open, clica puts its own responder in front to answer the open
            // dialog and then gives way to this one again.
            ModalScope adendos([&](QDialog* d) {
                auto* a = dynamic_cast<TFrmCadCli_MRAdendos*>(d);
                if (!a)
                    return int(mrCancel);
                janela = true;
                for (const TFrmCadCli_MRAdendos::ControlesDocAdendo& c : a->Documentos) {
                    const QString slot = QString::fromLatin1(c.Doc.sSlot);
                    // The other documents of the addendum are left alone, so exactly two copies
                    // are expected in the list later.
                    if (slot != QLatin1String("PPRABase") && slot != QLatin1String("PPRAAnexoI"))
                        continue;
                    EXPECT_TRUE(c.UpLoad->isEnabled()) << c.Doc.sSlot;
                    clica(c.UpLoad, 0, slot == QLatin1String("PPRABase") ? base : tabela);
                    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                }
                // The window is closed with its own OK button and its result passed on, as when a
                // user confirms it.
                a->BtnOk->click();
                return a->result();
            });
            log.clear();
            f.BtnEdAdendo->click();
        }
        ASSERT_TRUE(janela);
        antes = links();
        ASSERT_FALSE(antes.contains(QStringLiteral("0"))) << antes.toStdString();
        // The first field of the text is the base document's id: "41|42" gives 41.
        const int idBase = antes.section(u'|', 0, 0).toInt();

        // Withdrawn from the map's "Documentos Anexados".
        f.PgcMap_Riscos->setCurrentWidget(f.TbsDoctosAnexos);
        TListaDoctos_Anexo& lista = *f.ListaDoctos;
        EXPECT_EQ(lista.CdsDoctos_Anexo->RecordCount(), 2);
        ASSERT_TRUE(lista.CdsDoctos_Anexo->Locate(QStringLiteral("ID_DoctoAnexo"), idBase));
        // The map's list also shows the copies of its addenda; ID_RegFilho holds the number of the
        // addendum, here 1.
        EXPECT_EQ(lista.CdsDoctos_Anexo->FieldByName(QStringLiteral("ID_RegFilho"))->AsInteger(), 1);
        captura(&f, kPasta, "10-copias-do-adendo");
        clica(lista.BtnExcluir, 1);
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Deseja realmente excluir ( Deletar ) este registro ?")});
        EXPECT_EQ(lista.CdsDoctos_Anexo->RecordCount(), 1);
        // Looked up by id as well, since the count alone would not tell which of the two rows
        // left.
        EXPECT_FALSE(lista.CdsDoctos_Anexo->Locate(QStringLiteral("ID_DoctoAnexo"), idBase));
        // The first link is now 0 and the second is still the id read before the withdrawal.
        EXPECT_EQ(links(), QStringLiteral("0|") + antes.section(u'|', 1, 1));
        // The withdrawn row keeps its addendum number next to status 2 and the user, so it still
        // tells where the copy belonged.
        EXPECT_EQ(campo(QStringLiteral("SELECT concat_ws('|', Status, ID_RegFilho, ID_Usu_Exc) FROM Doctos_Anexo"
                                       " WHERE ID_DoctoAnexo = %1")
                            .arg(idBase)),
                  QStringLiteral("2|1|%1").arg(kChefe));
        EXPECT_EQ(link(kMapa, "PPRABase"), 0) << "the map's own slot was never linked";
        captura(&f, kPasta, "11-copia-do-adendo-retirada");
    });
    // The id comes from the links read before the withdrawal, as the addendum's own link is empty
    // by now.
    EXPECT_EQ(guardado(kMapa, antes.section(u'|', 0, 0).toInt(), QStringLiteral("pdf")),
              QByteArray("%PDF-1.4\n% adendo assinado\n%%EOF\n"))
        << "the withdrawn copy's file stays";
}

} // namespace
