// The exam road as a doctor walks it from the main window: an admissional
// opened at the desk with an audiometry and a blood test; the consulting room
// (module 53) shows the patient in the doctor's queue; "Atender Paciente"
// opens the attendance record, where the blood test gets its result
// "Alterado", date, unit, professional, a specialty and two scanned pages (a
// PDF and a JPEG, viewed back), and the specialist referral prints from its
// preview to a PDF; the medical exam's result turns the queue row's mark to
// released; the audiometry's evaluation opens its form; a page of the
// employee's digitised record is added and withdrawn (its file stays).
// Module 55 then finds the blood test by client and period with its result
// (VEMO_CAPTURAS: a folder for the pictures).

#include "PercursoImpressoesSupport.h"
#include "../core/UtilTestSupport.h"

#include "clients/UDoctos_Anexo.h"
#include "clinic/UAtend_Audio.h"
#include "clinic/UAtend_Procedimentos.h"
#include "clinic/UAtendProcedimentosRegras.h"
#include "clinic/UConsultorio.h"
#include "clinic/UConsultorioRegras.h"
#include "clinic/UNovoAtend.h"
#include "clinic/UResultadoExames.h"
#include "core/UFuncoes.h"
#include "core/UPesquisa.h"
#include "employees/UPront_Anexo.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"
#include "platform/ui/DataSource.h"

#include <QFileDialog>
#include <QLabel>
#include <QRadioButton>
#include <QTest>

#include <utility>

using namespace vemo;
using namespace vemo::test;

namespace {

// The fixture's rows carry fixed ids, so the test can compare stored values and build file paths
// without looking them up. The doctor, the client and the employee all live in Pessoas, so their
// three ids must stay different from each other.
constexpr int kMedico = 957001;
constexpr int kCliente = 957010;
constexpr int kContrato = 957011;
constexpr int kAmbiente = 957012;
constexpr int kCargo = 957013;
constexpr int kFuncionario = 957020;
constexpr int kHemograma = 957030;
const QString kSenha = QStringLiteral("M3dico");
const char* const kPasta = "exames";

// Holds the rows that the walk needs and the helpers that drive the procedure form. The base class
// gives the main window, the message log and the temporary folder used below.
class PercursoExames : public PercursoImpressoes {
protected:
    // The login and password given here must match those that SetUp hands to fCriaSupervisor, for
    // inicia() is later called with no user of its own.
    PercursoExames() : PercursoImpressoes(kPasta, QStringLiteral("paulo"), kSenha, QStringLiteral("Vértice")) { }

    // The base's SetUp runs for each test, but the rows below go in once per process:
    // std::exchange returns the old flag, so the first call sees false and goes on, and later
    // calls see true and return. A further test in this class would therefore find whatever the
    // earlier one left behind.
    void SetUp() override
    {
        PercursoImpressoes::SetUp();
        static bool feito = false;
        if (std::exchange(feito, true))
            return;
        // The logged doctor: a user of the provider with his CRM.
        fCriaSupervisor(kMedico, QStringLiteral("Paulo Prado"), QStringLiteral("paulo"), kSenha);
        // This has to come after fCriaSupervisor: an UPDATE that matches no row succeeds without a
        // word, and the doctor would then be missing from the professionals without any error
        // here.
        sql(QStringLiteral("UPDATE Pessoas SET Profissional = 1 WHERE ID_Pessoa = %1").arg(kMedico));
        sql(QStringLiteral("INSERT INTO Prof_Cfg (ID_Profissional, Medico, Nro_CRM, UF_CRM) VALUES (%1, 0, '54321',"
                           " 'SP')")
                .arg(kMedico));
        // Person 1 is the provider company. The contract below names it as ID_Empresa, and the
        // test later picks it as the attendance unit.
        sql(QStringLiteral("UPDATE Pessoas SET Empresa = 1 WHERE ID_Pessoa = 1"));
        sql(QStringLiteral("UPDATE Vemo_Cfg SET ProntAnexo = 1 WHERE ID_Empresa = 1"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Cliente, Status)"
                           " VALUES (%1, 'Metalúrgica Vértice Ltda', 'Vértice', 1, '11222333000181', 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, Status) VALUES (%1, %2, 1, 0)")
                .arg(kContrato)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, eSocial, Atendimento) VALUES (%1, %2, 1, 0)")
                .arg(kCliente)
                .arg(kContrato));
        // Description and code are shown together in the desk's form: 'Usinagem' with 'AMB-57' is
        // picked there as "Usinagem (AMB-57)", and the position below as "Torneiro Mecânico
        // (CG-57)". Changing either text here means changing the choice in the test.
        sql(QStringLiteral("INSERT INTO Cli_Lotacoes (ID_Lotacao, ID_Cliente, Tipo_Lotacao, localAmb, Descricao, codAmb,"
                           " ID_Estabelecimento, Status) VALUES (%1, %2, 2, 1, 'Usinagem', 'AMB-57', 0, 0)")
                .arg(kAmbiente)
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_Cargos (ID_Cargo, ID_Cliente, Descricao, Cod_Cargo, Status) VALUES"
                           " (%1, %2, 'Torneiro Mecânico', 'CG-57', 0)")
                .arg(kCargo)
                .arg(kCliente));
        // The employee takes three rows: the person, the personal data (birth date and sex) and
        // the link to the client. The name is written both in Pessoas and in the link, so a new
        // name must go into both.
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Tipo_Pessoa, Nro_Docto, Funcionario, Status)"
                           " VALUES (%1, 'Caio Torneiro', 0, '12345678909', 1, 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Pess_Fisica (ID_Pessoa, Dta_Nascimento, Sexo) VALUES (%1, '1985-07-08', 0)")
                .arg(kFuncionario));
        sql(QStringLiteral("INSERT INTO Cli_Funcionarios (ID_Cliente, ID_Funcionario, Cod_Funcionario,"
                           " Nome_Funcionario, Cliente, Status, Vinculo) VALUES (%1, %2, 57, 'Caio Torneiro', 1, 0, 0)")
                .arg(kCliente)
                .arg(kFuncionario));
        // The catalogue: the audiometry (product 8) and a blood test.
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, procRealizado, Status) VALUES"
                           " (8, 'Audiometria Tonal', 0, '0281', 0) ON CONFLICT DO NOTHING"));
        // Product 8 above may already be in the catalogue, so its insert gives way to an existing
        // row. The blood test has an id of the fixture's own and is inserted plainly, so a clash
        // would show.
        sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, procRealizado, Status) VALUES"
                           " (%1, 'Hemograma Completo Vértice', 0, '0202', 0)")
                .arg(kHemograma));
    }

    // A scanned page of the given bytes, in the suite's temporary folder.
    QString arquivo(const char* nome, const QByteArray& bytes)
    {
        const QString caminho = m_pasta.filePath(QString::fromLatin1(nome));
        // The file is closed when this object goes out of scope, so its bytes are complete on disk
        // by the time the caller uses the path. A second call with the same name replaces the
        // content.
        QFile file(caminho);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return caminho;
    }

    // The bytes of a file of the server's store, fetched anew.
    static QByteArray baixa(const QString& pasta, const QString& nome)
    {
        // The folder is deleted when the method returns, so the bytes are read into memory first.
        // An empty result stands for a failed download, an unreadable file or an empty one;
        // callers that expect a page compare it with bytes that are not empty.
        QTemporaryDir destino;
        // The slash is added by hand because QTemporaryDir::path() ends without one.
        if (!fExcDownLoadFileServer(pasta, destino.path() + u'/', nome))
            return QByteArray();
        QFile file(destino.filePath(nome));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The exam row's procedure form from the record's list; fn runs in it.
    void noProcedimento(TFrmAtendimentos& a, int iExame, const std::function<int(TFrmAtend_Procedimentos&)>& fn)
    {
        a.PgcAtendimento->setCurrentWidget(a.TabShtProcedimentos);
        // Locate makes the exam's row current, and the edit button then works on that row. A
        // failed ASSERT leaves only this helper, not the test, which goes on with its next step.
        ASSERT_TRUE(a.CdsAtend_Exames->Locate(QStringLiteral("ID_Exame"), iExame)) << iExame;
        bool visto = false;
        // The handler is set before the click because the click opens the form modally and returns
        // only after it closes. Any other dialog is cancelled and leaves visto false, which the
        // last check reports. fn has to finish the form itself, by OK or Cancel, and return its
        // result.
        ModalScope procedimento([&](QDialog* d) -> int {
            auto* p = dynamic_cast<TFrmAtend_Procedimentos*>(d);
            if (!p)
                return int(mrCancel);
            visto = true;
            return fn(*p);
        });
        a.BtnEdExames->click();
        EXPECT_TRUE(visto) << iExame << log.texts().join(u'|').toStdString();
    }

    // iResultado is the zero-based place of the button in the group, and the same number is stored
    // as Resultado: choosing 3 for the blood test is later read back as 3. The size check keeps
    // at() within the list.
    static void escolheResultado(TFrmAtend_Procedimentos& p, int iResultado)
    {
        const auto botoes = p.DBRgpResultado->findChildren<QRadioButton*>();
        ASSERT_GT(botoes.size(), iResultado);
        botoes.at(iResultado)->click();
    }
};

// The forms open inside one another: each handler runs within the click that opened its form, and
// an inner ModalScope takes over until its block ends. The locals captured by reference are
// therefore filled when the outermost call returns, and are checked after it.
TEST_F(PercursoExames, TheBloodTestIsAttendedFromTheQueueReferredAndFound)
{
    auto frm = inicia();
    const QDate hoje = QDate::currentDate();
    // Rebuilds the text by which the unit is chosen in the lists. A null or blank Fantasia gives
    // Nome alone; otherwise Nome 'Alfa' with Fantasia ' Beta ' gives "Alfa (Beta)".
    const QString unidade = valorSql(QStringLiteral("SELECT CASE WHEN COALESCE(TRIM(Fantasia), '') = '' THEN Nome"
                                                    " ELSE Nome || ' (' || TRIM(Fantasia) || ')' END FROM Pessoas"
                                                    " WHERE ID_Pessoa = 1"))
                                .toString();
    // Read from the table rather than written out, because an existing product 8 keeps its own
    // description and the search below goes by that text.
    const QString audiometria = valorSql(QStringLiteral("SELECT Descricao FROM Produtos WHERE ID_Produto = 8")).toString();

    // --- At the desk: the admissional with its two exams ---
    int id = 0;
    naAbaAtendimentos(*frm, QStringLiteral("Vértice"), QStringLiteral("Caio"), [&](TFrmCadFuncionarios& func) {
        // One handler serves both forms that follow the button: first the new attendance, where
        // environment and position are chosen, then the attendance record. It tells them apart by
        // type on each call.
        ModalScope modal([&](QDialog* d) {
            if (auto* n = dynamic_cast<TFrmNovoAtend*>(d)) {
                escolhe(n->DBLkpCmbLotacoes, QStringLiteral("Usinagem (AMB-57)"));
                escolhe(n->DBLkpCmbCargos, QStringLiteral("Torneiro Mecânico (CG-57)"));
                n->BtnOk->click();
                EXPECT_EQ(n->result(), 1) << log.texts().join(u'|').toStdString();
                return n->result();
            }
            auto* a = dynamic_cast<TFrmAtendimentos*>(d);
            if (!a)
                return int(mrCancel);
            // Taken while the record is open, since the rest of the test finds the attendance by
            // this id. If the record never opens, id stays 0 and the ASSERT after this block stops
            // the test.
            id = fInteiroCampo(a->Atendimento(), "ID_Atendimento", 0);
            escolhe(a->DBLkpCmbUnidAtend, unidade);
            escolhe(a->DBLkpCmbMedico, QStringLiteral("Paulo Prado"));
            a->PgcAtendimento->setCurrentWidget(a->TabShtProcedimentos);
            for (const QString& exame : {QStringLiteral("Hemograma Completo Vértice"), audiometria}) {
                // Each pass needs its own search handler and its own queued answer, both in place
                // before the click that uses them. The handler goes away at the end of the pass,
                // which gives the record's handler its turn again.
                ModalScope pesquisa(fEscolheTodos(exame, kPasta, nullptr, 1));
                log.answer(mbYes); // saved first
                a->BtnInExames->click();
            }
            // Two exams were added, yet three are expected: the record already had the medical
            // exam, which is opened later as ID_Exame 2.
            EXPECT_EQ(a->CdsAtend_Exames->RecordCount(), 3) << log.texts().join(u'|').toStdString();
            a->BtnOk->click();
            EXPECT_EQ(a->result(), mrOk) << log.texts().join(u'|').toStdString();
            return a->result();
        });
        func.BtnInAtendimentos->click();
    });
    ASSERT_GT(id, 0);

    // --- The consulting room ---
    const QByteArray pdf = QByteArray("%PDF-1.4\n") + QByteArray(200, 'p');
    const QByteArray jpg = QByteArray::fromHex("FFD8FFE0") + QByteArray(200, 'j');
    const QByteArray anexo = QByteArray("%PDF-1.4\n") + QByteArray(120, 'a');
    ImpressaoVista encaminhamento;
    int idAnexo = 0;
    bool consultorio = false, registro = false;
    // Takes three readings of the queue row's mark: before the record opens, after the medical
    // exam gets its result, and after the record is closed.
    QList<clinic::MarcaStatus> marcas;
    {
        // Inside these handlers the checks are EXPECT and not ASSERT, because a failed ASSERT does
        // a plain return, which a lambda returning int does not allow. The flags let the ASSERTs
        // after the block stop the test when a form never came up.
        ModalScope modal([&](QDialog* d) {
            auto* c = dynamic_cast<TFrmConsultorio*>(d);
            if (!c)
                return int(mrCancel);
            consultorio = true;
            EXPECT_EQ(c->LbConsultorio->text(), QStringLiteral("Consultório - Dr(a). Paulo Prado"));
            EXPECT_EQ(c->Lista(), c->CdsAtendimentosMed) << "the doctor's own queue";
            // Locates the row on each call, since the steps between readings may have moved the
            // dataset to another one; the mark is then worked out from that row's RExMedico.
            const auto marca = [c, id] {
                EXPECT_TRUE(c->Lista()->Locate(QStringLiteral("ID_Atendimento"), id));
                return clinic::fMarcaStatus(c->Lista()->FieldByName(QStringLiteral("RExMedico"))->Value());
            };
            // Also leaves the patient's row current, which the exam type shown below and the
            // "Atender Paciente" button depend on.
            EXPECT_TRUE(c->Lista()->Locate(QStringLiteral("ID_Atendimento"), id)) << "the patient waits in the queue";
            marcas << marca();
            EXPECT_EQ(c->EdTipoExame->text(), QStringLiteral("Admissional"));
            captura(c, kPasta, "01-consultorio");

            ModalScope noRegistro([&](QDialog* d2) {
                auto* a = dynamic_cast<TFrmAtendimentos*>(d2);
                if (!a)
                    return int(mrCancel);
                registro = true;
                // The record works on the queue's own dataset, not on a copy. That is why marca()
                // can be read while the record is still open, and why moving the queue to another
                // row at that time would move the record too.
                EXPECT_EQ(a->DsAtendimentos->DataSet(), c->CdsAtendimentosMed);
                EXPECT_EQ(fInteiroCampo(a->Atendimento(), "ID_Atendimento"), id);
                a->PgcAtendimento->setCurrentWidget(a->TabShtProcedimentos);
                EXPECT_EQ(a->CdsAtend_Exames->RecordCount(), 3);
                captura(a, kPasta, "02-procedimentos");

                // The blood test: result, date, unit, professional, specialty, pages.
                noProcedimento(*a, kHemograma, [&](TFrmAtend_Procedimentos& p) -> int {
                    EXPECT_EQ(p.EdDsc_Exame->text(), QStringLiteral("Hemograma Completo Vértice"));
                    EXPECT_FALSE(p.DBLkpCmbEspecialista->isEnabled()) << "a specialty for an altered result only";
                    // The result has to be chosen first: the specialty list is disabled until the
                    // result is the altered one, so the choice of "Cardiologia" below depends on
                    // this click.
                    escolheResultado(p, 3);
                    EXPECT_TRUE(p.DBLkpCmbEspecialista->isEnabled());
                    digitaData(p.DtpDta_Exame, hoje);
                    escolhe(p.DBLkpCmbUnidAtend, unidade);
                    escolhe(p.DBLkpCmbProfissional, QStringLiteral("Paulo Prado"));
                    p.RbtnOcupacional->click();
                    escolhe(p.DBLkpCmbEspecialista, QStringLiteral("Cardiologia"));
                    captura(&p, kPasta, "03-hemograma");

                    p.PgcProcedimento->setCurrentWidget(p.TabShtDigitalizado);
                    log.clear();
                    // The pages are sent by calling the form's method with a path, without going
                    // through a file dialog. The log was emptied just before, so a message found
                    // after the two calls comes from them.
                    Guard([&] { p.pEnviaPagina(1, arquivo("hemograma.pdf", pdf)); });
                    Guard([&] { p.pEnviaPagina(2, arquivo("hemograma.jpg", jpg)); });
                    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                    // Pages are numbered from 1 but the panels from 0, so PanelDig[0] belongs to
                    // page 1, the PDF, and PanelDig[1] to page 2, the JPEG.
                    EXPECT_EQ(p.PanelDig[0]->text(), QStringLiteral("Visualizar"));
                    EXPECT_EQ(p.PanelDig[1]->text(), QStringLiteral("Visualizar"));
                    {
                        // Viewed back: the first view saves the changed exam first.
                        UrlRecorder desktop;
                        // One answer for two clicks: only the first view finds unsaved changes and
                        // asks. The exact list of messages below would fail if the second view
                        // asked again.
                        log.answer(mbYes);
                        p.PanelDig[0]->click();
                        p.PanelDig[1]->click();
                        EXPECT_EQ(log.texts(),
                                  QStringList{QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")});
                        EXPECT_EQ(desktop.urls.size(), 2) << log.texts().join(u'|').toStdString();
                        // value() gives an empty URL when fewer files were opened, so the loop
                        // reports a failed open instead of reading past the end of the list.
                        for (const auto& [url, bytes] :
                             {std::pair{desktop.urls.value(0), pdf}, std::pair{desktop.urls.value(1), jpg}}) {
                            QFile aberto(url.toLocalFile());
                            EXPECT_TRUE(aberto.open(QIODevice::ReadOnly)) << url.toString().toStdString();
                            EXPECT_EQ(aberto.readAll(), bytes) << url.toString().toStdString();
                        }
                    }
                    captura(&p, kPasta, "04-paginas");

                    // The referral's preview, printed to a PDF.
                    const QString impresso = m_pasta.path() + QStringLiteral("/impresso.pdf");
                    // Any earlier print is removed first, so that finding the file afterwards
                    // proves that this print made it.
                    QFile::remove(impresso);
                    {
                        // Title and page texts are collected before the print button is clicked,
                        // so the preview and the PDF can be checked separately at the end.
                        ModalScope previa([&](QDialog* d3) {
                            auto* v = qobject_cast<ReportPreview*>(d3);
                            if (!v)
                                return int(mrCancel);
                            encaminhamento.titulos << v->windowTitle();
                            for (const ReportPage& pg : v->Pages())
                                encaminhamento.textos << pg.Texts();
                            v->show();
                            v->resize(kLarguraTela, kAlturaSobBarra);
                            captura(v, kPasta, "05-encaminhamento");
                            v->hide();
                            v->findChild<QPushButton*>(QStringLiteral("BtnImprimir"))->click();
                            return int(mrCancel);
                        });
                        log.clear();
                        p.PgcProcedimento->setCurrentWidget(p.TabShtProcedimento);
                        p.BtnEnc_Especialista->click();
                    }
                    encaminhamento.mensagens = log.texts();
                    // Without a PDF the text stays empty and the checks at the end fail there. The
                    // copy is made only when the pictures' folder is set; QFile::copy never
                    // overwrites, so a PDF already there stays as it was.
                    if (QFile::exists(impresso)) {
                        encaminhamento.pdf = fTextoPdf(impresso);
                        const QString destino = qEnvironmentVariable("VEMO_CAPTURAS");
                        if (!destino.isEmpty())
                            QFile::copy(impresso, destino + QStringLiteral("/%1/06-encaminhamento.pdf")
                                                              .arg(QLatin1String(kPasta)));
                    }
                    p.BtnOk->click();
                    return p.result();
                });
                // Expected is 3|t|0|1|957001|0|Cardiologia: altered, dated today, unit type 0 with
                // id 1 (the provider), the doctor, Ocupacional 0 and the specialty. concat_ws
                // leaves nulls out, so a field not saved shortens the text and fails; without a
                // stored specialty the join gives no row at all.
                EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Resultado, Dta_Exame = CURRENT_DATE,"
                                                  " Tipo_UnidAtend, ID_UnidAtend, ID_Profissional, Ocupacional,"
                                                  " Especialidades.Descricao) FROM Atend_Exames INNER JOIN"
                                                  " Especialidades ON ID_Especialidade = ID_Especialista"
                                                  " WHERE ID_Atendimento = %1 AND ID_Exame = %2")
                                       .arg(id)
                                       .arg(kHemograma))
                              .toString(),
                          QStringLiteral("3|t|0|1|%1|0|Cardiologia").arg(kMedico));
                // The pages are downloaded again from the server's store under the names built
                // from attendance, exam, page and extension, so the copies opened for viewing
                // above cannot satisfy this check.
                const QString pasta = clinic::fPastaResultadoExame(kCliente);
                EXPECT_EQ(baixa(pasta, clinic::fArquivoPagina(id, kHemograma, 1, QStringLiteral("pdf"))), pdf);
                EXPECT_EQ(baixa(pasta, clinic::fArquivoPagina(id, kHemograma, 2, QStringLiteral("jpg"))), jpg);

                // The medical exam's result releases the queue row.
                noProcedimento(*a, 2, [&](TFrmAtend_Procedimentos& p) -> int {
                    escolheResultado(p, 2);
                    digitaData(p.DtpDta_Exame, hoje);
                    p.BtnOk->click();
                    return p.result();
                });
                // Read before the record's own OK, which shows that saving the procedure form is
                // enough to change the mark.
                marcas << marca();

                // The audiometry's evaluation opens its form.
                noProcedimento(*a, 8, [&](TFrmAtend_Procedimentos& p) -> int {
                    // isVisibleTo asks whether the button would show if the form did. The handler
                    // has not shown the form, so isVisible() could be false for a button that is
                    // meant to be there.
                    EXPECT_TRUE(p.BtnAvaliacao->isVisibleTo(&p));
                    EXPECT_EQ(p.BtnAvaliacao->text(), QStringLiteral("Avaliação Audiológica"));
                    bool audio = false;
                    ModalScope avaliacao([&](QDialog* d4) {
                        // Only the type of the form matters here: whatever opens is cancelled at
                        // once, and the procedure form is then cancelled too, so the audiometry
                        // gets no result from this step.
                        audio = dynamic_cast<TFrmAtend_Audio*>(d4) != nullptr;
                        return int(mrCancel);
                    });
                    log.clear();
                    p.BtnAvaliacao->click();
                    EXPECT_TRUE(audio);
                    EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                    captura(&p, kPasta, "07-audiometria");
                    p.BtnCancelar->click();
                    return p.result();
                });

                // A page of the employee's digitised record, added and withdrawn.
                a->PgcAtendimento->setCurrentWidget(a->TabShtPont_Anexo);
                TListaDoctos_Anexo* l = a->ListaPront_Anexo;
                EXPECT_NE(l, nullptr);
                // The pointer is tested again because the EXPECT above only records the failure
                // and goes on; without the test a missing list would crash the run.
                if (l) {
                    {
                        ModalScope pagina([&](QDialog* d3) {
                            auto* f = dynamic_cast<TFrmPront_Anexo*>(d3);
                            if (!f)
                                return int(mrCancel);
                            f->DBEdDescricao->setFocus();
                            QTest::keyClicks(f->DBEdDescricao, QStringLiteral("Eletrocardiograma externo"));
                            digitaData(f->DtpDta_Docto, hoje);
                            f->DBRgpTipo_Documento->findChildren<QRadioButton*>().at(1)->click();
                            captura(f, kPasta, "08-anexo");
                            f->Painel.BtnOk->click();
                            EXPECT_EQ(f->result(), mrOk) << log.texts().join(u'|').toStdString();
                            return f->result();
                        });
                        l->BtnIncluir->click();
                    }
                    EXPECT_EQ(l->CdsDoctos_Anexo->RecordCount(), 1);
                    // The id is read now because the row leaves the list on withdrawal; it is
                    // needed later to find both the database row and the stored file.
                    idAnexo = fInteiroCampo(l->CdsDoctos_Anexo, "ID_ProntAnexo", 0);
                    {
                        const QString caminho = arquivo("ecg.pdf", anexo);
                        // Within this block the name escolhe is this scope object and hides the
                        // helper that picks from a list.
                        ModalScope escolhe([&](QDialog* d3) {
                            auto* f = qobject_cast<QFileDialog*>(d3);
                            if (!f)
                                return int(mrCancel);
                            f->selectFile(caminho);
                            // accept() is protected in QFileDialog but public in QDialog, hence
                            // the cast. The call is virtual, so the file dialog's own version
                            // still runs.
                            static_cast<QDialog*>(f)->accept();
                            return f->result();
                        });
                        log.clear();
                        l->BtnUpLoad->click();
                        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                    }
                    captura(a, kPasta, "09-prontuario-digitalizado");
                    log.clear();
                    log.answer(mbYes);
                    l->BtnExcluir->click();
                    // Exactly one message is expected, the question answered with yes above; a
                    // second one, such as an error, would fail here.
                    EXPECT_EQ(log.count(), 1) << log.texts().join(u'|').toStdString();
                    EXPECT_EQ(l->CdsDoctos_Anexo->RecordCount(), 0);
                }
                a->BtnOk->click();
                EXPECT_EQ(a->result(), mrOk) << log.texts().join(u'|').toStdString();
                return a->result();
            });
            // Returns only after the record has closed, so the reading on the next line shows the
            // row as the queue has it once the doctor is back.
            c->BtnAtender->click();
            marcas << marca();
            c->close();
            return c->result();
        });
        fEscolheEntrada(*frm, frm->LvAtendimento, QStringLiteral("Consultório"));
    }
    ASSERT_TRUE(consultorio) << log.texts().join(u'|').toStdString();
    ASSERT_TRUE(registro) << log.texts().join(u'|').toStdString();
    // Open at first, released once the medical exam is saved, and still released after the record
    // is closed. A reading that is missing or doubled fails as well, since whole lists are
    // compared.
    EXPECT_EQ(marcas, (QList<clinic::MarcaStatus>{clinic::MarcaStatus::EmAberto, clinic::MarcaStatus::Liberado,
                                                  clinic::MarcaStatus::Liberado}));

    // The referral: its preview and the printed PDF.
    EXPECT_TRUE(encaminhamento.mensagens.isEmpty()) << encaminhamento.mensagens.join(u'|').toStdString();
    EXPECT_EQ(encaminhamento.titulos, QStringList{QStringLiteral("Vemo® q5 - Encaminhamento ao Especialista")});
    for (const char* trecho : {"ENCAMINHAMENTO AO ESPECIALISTA", "Caio Torneiro", "Cardiologia"}) {
        EXPECT_TRUE(fContem(encaminhamento.textos, QString::fromUtf8(trecho))) << trecho;
        EXPECT_TRUE(encaminhamento.pdf.contains(QString::fromUtf8(trecho))) << trecho << encaminhamento.pdf.toStdString();
    }

    // The withdrawn page: marked, its file kept.
    ASSERT_GT(idAnexo, 0);
    // Status 2 marks the withdrawn page; the row itself remains, with the extension taken from the
    // uploaded file and the attendance from which it was added. The trim keeps padding around the
    // extension from mattering.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Status, trim(Extensao), ID_Atendimento) FROM Pront_Anexo"
                                      " WHERE ID_ProntAnexo = %1")
                           .arg(idAnexo))
                  .toString(),
              QStringLiteral("2|pdf|%1").arg(id));
    // The store keeps it, and no longer hands it out.
    QFile guardado(vemo::testing::TestServer::shared().dataDir()
                   + QStringLiteral("/files/Funcionarios/ID_Func%1/Prontuario_Anexo/%2.pdf").arg(kFuncionario).arg(idAnexo));
    // Read straight from the server's data folder, because the download just below must return
    // nothing for the same page. The two checks together tell a withdrawn page from a deleted one.
    ASSERT_TRUE(guardado.open(QIODevice::ReadOnly)) << guardado.fileName().toStdString();
    EXPECT_EQ(guardado.readAll(), anexo);
    log.clear();
    EXPECT_TRUE(baixa(fPastaProntuario(kFuncionario), QStringLiteral("%1.pdf").arg(idAnexo)).isEmpty());

    // --- Module 55: the blood test by client and period, "Alterado" ---
    bool resultados = false;
    {
        ModalScope modal([&](QDialog* d) {
            auto* r = dynamic_cast<TFrmResultadoExames*>(d);
            if (!r)
                return int(mrCancel);
            resultados = true;
            digita(r->EdID_Cliente, QString::number(kCliente));
            // The field's exit handler is called directly instead of moving the focus away; it
            // looks up the typed client and fills in the name checked next.
            Guard([&] { r->EdID_ClienteExit(); });
            EXPECT_EQ(r->EdNome_Empresa->text(), QStringLiteral("Metalúrgica Vértice Ltda"));
            digitaData(r->DtpDta_Inicial, hoje.addDays(-1));
            digitaData(r->DtpDta_Final, hoje);
            // Button 3 filters by the altered result. Of the attendance's three exams only the
            // blood test has it: the medical exam was saved with 2 and the audiometry was
            // cancelled, so one row is expected.
            r->RgpResutado->findChildren<QRadioButton*>().at(3)->click();
            log.clear();
            r->BtnPesquisa->click();
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(r->LbQtde->text(), QStringLiteral("Quantidade: 1"));
            EXPECT_EQ(fInteiroCampo(r->CdsExames, "ID_Exame", 0), kHemograma);
            EXPECT_EQ(fInteiroCampo(r->CdsExames, "ID_Atendimento", 0), id);
            // The fallback differs from the expected 3, so an empty field cannot pass for the
            // right result.
            EXPECT_EQ(fInteiroCampo(r->CdsExames, "Resultado", -1), 3);
            captura(r, kPasta, "10-resultado-exames");
            r->close();
            return r->result();
        });
        fEscolheEntrada(*frm, frm->LvAtendimento, QStringLiteral("Resultado de Exames"));
    }
    EXPECT_TRUE(resultados) << log.texts().join(u'|').toStdString();
}

} // namespace
