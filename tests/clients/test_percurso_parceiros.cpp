// Partners from the main window, as a user goes, with the release gateway of
// the installation's connection file: the supervisor includes an accredited
// clinic from its CNPJ, sets its hours and exam prices (saving it publishes
// it at the gateway); a provider partner with its logo and billing; an
// accounting office with an A1 certificate (published as such); then prices a
// client contract's clinical exam at the clinic and gives the client its
// web-service access, and disables it. With VEMO_CAPTURAS the windows are
// saved as pictures.

#include "PercursoClienteSupport.h"
#include "config/PercursoTestSupport.h"
#include "startup/StartupTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadCli_Contratos.h"
#include "clients/UCadCli_ExMedFor.h"
#include "clients/UCadCli_WebService.h"
#include "clients/UCadClientes.h"
#include "clients/UCadParceiros.h"
#include "../core/PfxTestSupport.h"
#include "clients/UCliListas.h"
#include "core/UPesquisa.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBMemo.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::test;

namespace {

// These ids are fixed because SetUp inserts rows under them and limpa deletes by them. A new id
// must be one that no other data of the shared database uses, or limpa would delete rows that are
// not this test's.
constexpr int kChefe = 960401;
constexpr int kCliente = 960402;
constexpr int kContrato = 960403;
const QString kSenhaChefe = QStringLiteral("P4rc31r0");
const QString kProvedor = QStringLiteral("45723174000110"); // the installation's contract: company 1's CNPJ
// The three partners are created through the windows, so their ids are not known in advance. The
// CNPJ is what ties the rows together: the test reads each id back by it, and limpa deletes by it
// both locally and at the gateway.
const QString kCNPJClinica = QStringLiteral("40040040000181");
const QString kCNPJPrestador = QStringLiteral("40040040000262");
const QString kCNPJContabil = QStringLiteral("40040040000343");
const char* const kPasta = "40";
// The index pairs this array with nomes in SetUp and precos in the test: kExames[0] is 990401, the
// audiometry, priced at 45.0. Keep the three in the same order and of the same length.
const int kExames[] = {990401, 990402};

// Fixture for one long walk through modal windows. A click that opens a dialog does not return
// until the dialog is answered, so the test puts a handler into resposta first and then clicks.
// The handler checks and fills the window, may itself replace resposta before opening a further
// dialog, and returns the modal result. SetUp prepares what the windows need to find, limpa
// removes what they leave, and the results are read back by SQL from the local database and from
// the gateway.
class PercursoParceiros : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        clients::registraForms();
        // The provider is registered once for the suite, under the same CNPJ that the
        // installation's key and connection file carry. The check after the clinic is saved joins
        // gateway.PESSOAS on this CNPJ, so a different one here would leave that query without a
        // row.
        GatewayServer::shared().cliente(kProvedor, QStringLiteral("Provedor Percurso"), {QStringLiteral("127.0.0.1:1")});
    }

    // A folder for each fixture object, holding the settings file, the connection file, the logo
    // and the certificate. QTemporaryDir removes it when the fixture is destroyed, which is after
    // TearDown.
    QTemporaryDir pasta;

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // Cleaning before as well as after: a run that stopped halfway leaves its partners and
        // client behind, and the plain INSERTs below and the searches that expect exactly one
        // record would then fail.
        limpa();
        // The installation: its settings hold the contract's key, its
        // connection file names the gateway.
        qputenv("VEMO_SETTINGS_FILE", QFile::encodeName(pasta.filePath(QStringLiteral("VemoQ5.ini"))));
        chaveNaInstalacao(pasta.path() + u'/', GatewayServer::chave(kProvedor));
        fCriaSupervisor(kChefe, QStringLiteral("Paula Parceiros"), QStringLiteral("paula40"), kSenhaChefe);
        // Company 1 receives the provider's CNPJ only where it has none. A number already there is
        // left alone, and limpa does not take this one back.
        sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '%1' WHERE ID_Pessoa = 1 AND Nro_Docto IS NULL").arg(kProvedor));
        // Both names begin with "Percurso Parceiro", the text the exam search uses later, where
        // exactly two rows are expected. limpa leaves the products in place, hence ON CONFLICT DO
        // NOTHING for the next run.
        const char* nomes[] = {"Percurso Parceiro Audiometria", "Percurso Parceiro Acuidade"};
        for (int i = 0; i < 2; ++i)
            sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (%1, '%2', 0, 0)"
                               " ON CONFLICT DO NOTHING")
                    .arg(kExames[i])
                    .arg(QString::fromUtf8(nomes[i])));
        // The catalogue's prices of the exams, which the partner's list does not take.
        for (const int exame : kExames) {
            // Neither 99.90 nor 199.90 occurs among the partner's prices, so a catalogue value
            // that slipped into the clinic's list could not be mistaken for a typed one.
            sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, Vlr_Custo) VALUES (1, %1, 99.90)").arg(exame));
            sql(QStringLiteral("INSERT INTO Tab_PrecosProd (ID_Empresa, ID_TabPreco, ID_Produto, Vlr_Venda)"
                               " VALUES (1, 1, %1, 199.90)")
                    .arg(exame));
        }
        // limpa does not remove account 940, so it is deleted here and inserted afresh with known
        // values. The client's contract below refers to it, and the provider partner's billing
        // page is expected to store this same id.
        sql(QStringLiteral("DELETE FROM Cta_Bancarias WHERE ID_CtaBancaria = 940"));
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Ag_Digito,"
                           " Cta_Numero, Cta_Digito, ID_Correntista, Status) VALUES (940, 1, '001', '4040', '4', '40001',"
                           " '7', 1, 0)"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Nro_Docto, Tipo_Pessoa, Cliente, Status)"
                           " VALUES (%1, 'Siderúrgica Percurso Ltda', 'Siderúrgica', '11222333000181', 1, 1, 0)")
                .arg(kCliente));
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Atendimento, Dia_Fechamento, Tipo_Empresa) VALUES (%1, 0, 10, 0)")
                .arg(kCliente));
        // QString::arg fills every occurrence of the lowest marker at once, so the first arg
        // writes 960403 into both ID_Contrato and ID_ContratoSub, and the second writes the
        // client's id into %2.
        sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_ContratoSub, ID_Cliente, ID_Local, ID_Empresa,"
                           " ID_EmpServMed, ID_EmpServMT, ID_CtaServMed, ID_CtaServMT, Status, Dta_IniContrato, ServMed,"
                           " Cobr_ServMed, Vlr_ServMed) VALUES (%1, %1, %2, 0, 1, 1, 1, 940, 940, 0, '2026-01-01', 0, 1, 30)")
                .arg(kContrato)
                .arg(kCliente));
    }

    void TearDown() override
    {
        limpa();
        // The environment belongs to the whole process. Left set, the variable would send later
        // tests to a settings file in a folder that is removed together with this fixture.
        qunsetenv("VEMO_SETTINGS_FILE");
        CadastrosServidor::TearDown();
    }

    static QString parceiros()
    {
        // A subselect rather than a list of ids, evaluated anew by each DELETE that uses it. It
        // finds the partners through their rows in Pessoas, so it yields nothing once those rows
        // are gone.
        return QStringLiteral("(SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto IN ('%1', '%2', '%3'))")
            .arg(kCNPJClinica, kCNPJPrestador, kCNPJContabil);
    }

    static void limpa()
    {
        // Dependent rows go first and Pessoas last. With the order reversed, parceiros() would
        // come back empty and the later deletes would match nothing, leaving the partners'
        // settings, prices and certificates behind under ids nobody looks up again.
        for (const int exame : kExames) {
            for (const char* t : {"Prod_Emp", "Tab_PrecosProd"})
                sql(QStringLiteral("DELETE FROM %1 WHERE ID_Produto = %2").arg(QString::fromLatin1(t)).arg(exame));
        }
        sql(QStringLiteral("DELETE FROM Cli_ExMedFor WHERE ID_Contrato = %1").arg(kContrato));
        // Partners have rows in the client tables too: the provider partner's billing page writes
        // its contract, closing control and e-mails with the partner's id as ID_Cliente.
        for (const char* t : {"Cli_Controle", "Cli_Contratos", "Cli_AD", "Cli_Obs"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Cliente IN ").arg(QString::fromLatin1(t)) + parceiros());
        sql(QStringLiteral("DELETE FROM For_Produtos WHERE ID_Fornecedor IN ") + parceiros());
        for (const char* t : {"Parc_Produtos", "Parc_Cfg", "Parc_Obs"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Parceiro IN ").arg(QString::fromLatin1(t)) + parceiros());
        for (const char* t : {"Pess_Juridica", "Pess_Obs", "Pess_Certs", "Pess_CtaBancarias"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Pessoa IN ").arg(QString::fromLatin1(t)) + parceiros());
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa IN ") + parceiros());
        sql(QStringLiteral("DELETE FROM Cli_Contratos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kCliente));
        // The gateway keeps its own PESSOAS with its own ids, so parceiros() is of no use there
        // and the CNPJs are listed literally. As with the local tables, the links in
        // Parc_Contratos are deleted before the people they are found through.
        const QString cnpjs = QStringLiteral("('%1', '%2', '%3')").arg(kCNPJClinica, kCNPJPrestador, kCNPJContabil);
        gateway(QStringLiteral("DELETE FROM gateway.Parc_Contratos WHERE ID_Parceiro IN (SELECT ID_Pessoa FROM"
                               " gateway.PESSOAS WHERE Nro_Docto IN %1)").arg(cnpjs));
        gateway(QStringLiteral("DELETE FROM gateway.PESSOAS WHERE Nro_Docto IN %1").arg(cnpjs));
        // The web-service row is the exception at the gateway: it carries the local client's id in
        // ID_ClienteFinal and is deleted by that.
        gateway(QStringLiteral("DELETE FROM gateway.Cli_WebService WHERE ID_ClienteFinal = %1").arg(kCliente));
    }

    // A statement on the gateway's database; the first column of its first row.
    static QString gateway(const QString& sql)
    {
        QSqlQuery q(GatewayServer::shared().server.database());
        // Throwing stops the step with the SQL text as the message. Returning an empty string
        // instead would make a broken statement look like a query that found no row.
        if (!q.exec(sql))
            throw std::runtime_error(sql.toStdString());
        // A DELETE has no row to move to and gives a null string, which its callers ignore. A
        // SELECT without a row gives the same, so comparing it with an expected text fails as it
        // should.
        return q.next() ? q.value(0).toString() : QString();
    }

    // The handler for the next dialog to open, read by the ModalScope of the test at the moment
    // the dialog opens. It has to be set before the click, and set back by whoever replaced it for
    // a nested dialog.
    std::function<int(QDialog*)> resposta;

    static void escreve(QLineEdit* e, const QString& texto)
    {
        // The text is followed by neither Enter nor a change of focus, the two things that make a
        // QLineEdit report the end of editing. The signal is therefore emitted by hand, for
        // whatever the window does on it.
        e->setFocus();
        digita(e, texto);
        Q_EMIT e->editingFinished();
    }
    // The search dialog: the text searched, every row found chosen.
    static std::function<int(QDialog*)> escolheTodos(const QString& texto, const char* captura_, int linhas)
    {
        return fEscolheTodos(texto, kPasta, captura_, linhas);
    }
    // A file chosen in the open dialog.
    static std::function<int(QDialog*)> escolheArquivo(const QString& arquivo)
    {
        // The path is captured by value, since the handler runs after this function has returned.
        // A dialog of another kind is cancelled, so the file is not chosen and the checks after
        // the selection fail.
        return [arquivo](QDialog* a) {
            auto* dialogo = qobject_cast<QFileDialog*>(a);
            if (!dialogo)
                return int(mrCancel);
            dialogo->selectFile(arquivo);
            return int(mrOk);
        };
    }
    static void preencheEmpresa(TFrmCadParceiros* f, const QString& nome)
    {
        // The values go straight into the window's dataset and not through its edits, so this
        // needs a dataset that is already inserting or editing. Fantasia takes the first 20
        // characters of the name: "Clínica Percurso Credenciada Ltda" gives "Clínica Percurso
        // Cre".
        ClientDataSet* p = f->Cadastro();
        for (const auto& [campo, valor] :
             {std::pair{"Nome", nome}, std::pair{"Fantasia", nome.left(20)},
              std::pair{"IE_RG", QStringLiteral("110042490114")}, std::pair{"Tipo_End", QStringLiteral("R")},
              std::pair{"Endereco", QStringLiteral("dos Parceiros")}, std::pair{"End_Nro", QStringLiteral("40")},
              std::pair{"Bairro", QStringLiteral("Centro")}, std::pair{"Cep", QStringLiteral("01001000")},
              std::pair{"UF", QStringLiteral("SP")}, std::pair{"Fone1", QStringLiteral("1140404040")}})
            p->FieldByName(QString::fromLatin1(campo))->SetAsString(valor);
        p->FieldByName(QStringLiteral("Cod_Municipio"))->SetAsInteger(3550308);
    }
    // The installation's gateway, as the start-up left it: the connection
    // file's host.
    void instalacao()
    {
        // The folder has to be in Hint first, because arquivoConexao writes the connection file to
        // the path read from it two lines below. The remote connection is then given the same host
        // and port directly.
        mainWindowState().FrmPrincipal.Hint = pasta.path() + u'/';
        mainWindowState().MinhaConta1.Hint = kProvedor;
        arquivoConexao(mainWindowState().FrmPrincipal.Hint, GatewayServer::shared().gatewayPort(), kProvedor);
        dm.SQLConnQRTN->SetHostName(QStringLiteral("127.0.0.1"));
        dm.SQLConnQRTN->SetPort(GatewayServer::shared().gatewayPort());
    }
    // A partner of the main window's list opened for editing.
    void editaParceiro(TFrmPrincipal& frm, const QString& nome)
    {
        frm.EdTextoPesquisa->setText(nome);
        Guard([&] { frm.BtnPesquisaClick(); });
        // An ASSERT inside this helper leaves only the helper, not the test. With no match or
        // several, the edit button is not pressed and the handler does not run, which is why each
        // caller asserts its own "vista" flag afterwards.
        ASSERT_EQ(dm.CdsParceiros->RecordCount(), 1) << nome.toStdString();
        // Including and editing share one click handler, and the button passed in tells it which
        // was meant. The dialog opens and closes within this call, so resposta must already hold
        // the handler for the edit window.
        Guard([&] { frm.BtnIncluirClick(frm.BtnEditar); });
    }
};

// One test and not four, because the stages feed each other: the last one searches for the clinic
// the first one saved and compares with its id, and the edits of the provider and of the
// accounting office open the records their inclusions made.
TEST_F(PercursoParceiros, ThreePartnersPublishedPricedAndBilledAndAClientsWebServiceAccess)
{
    RespostaLogin chefe;
    chefe.usuario = QStringLiteral("paula40");
    chefe.senha = kSenhaChefe;
    auto frm = fIniciaPrograma(chefe);
    instalacao();
    ModalScope modal([&](QDialog* d) {
        // The function is copied before it is called. Handlers assign to resposta while they run,
        // which would destroy the very function being executed, with its captures, if it were
        // called in place. With no handler set, a dialog is cancelled instead of waiting for a
        // user.
        const std::function<int(QDialog*)> r = resposta;
        return r ? r(d) : int(mrCancel);
    });
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Parceiros"));
    ASSERT_EQ(mainWindowState().CpgModulos.Tag, 19);

    // --- The accredited clinic, from its CNPJ ---
    bool clinicaVista = false;
    // It has a name and the type std::function because it must put itself back into resposta after
    // the exam search has taken its place. It meets two dialogs in turn: the one asking for the
    // CNPJ, answered by fPreCadastro, and then the partner's window.
    std::function<int(QDialog*)> naClinica = [&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadParceiros*>(d);
        if (!f)
            return fPreCadastro(kCNPJClinica, 1)(d);
        clinicaVista = true;
        // Modo is 0 while the partner is new and 1 once it is saved. The same window goes from 0
        // to 1 further down, when the exams force the save, and a partner opened for editing
        // starts at 1.
        EXPECT_EQ(f->Modo(), 0);
        EXPECT_TRUE(f->DBCkbCredenciada->isEnabled()) << "the gateway of the connection file";
        EXPECT_TRUE(f->Marcados().credenciado);
        EXPECT_FALSE(f->DBCkbContabilidade->isEnabled()) << "an accredited partner is no accounting office";
        EXPECT_FALSE(f->PgcParceiro->isTabVisible(f->PgcParceiro->indexOf(f->TbsCredenciamento)));
        confereCabeNaTela(f, f->PgcParceiro);
        // The partner's captions, not those of the supplier's shared form.
        for (const auto& [rotulo, texto] :
             {std::pair{"LbNome", QStringLiteral("Nome")}, std::pair{"LbEndereco", QStringLiteral("Logradouro")},
              std::pair{"LbEnd_Nro", QStringLiteral("Número")}, std::pair{"LbFone2", QStringLiteral("Telefone 2")},
              std::pair{"LbTipo_Certificado", QStringLiteral("Tipo de Certificado")},
              std::pair{"LbDta_Validode", QStringLiteral("Validade de")}, std::pair{"LbDta_Validoate", QStringLiteral("Até")}})
            EXPECT_EQ(f->findChild<QLabel*>(QString::fromLatin1(rotulo))->text(), texto) << rotulo;
        EXPECT_EQ(f->PgcGeral->tabText(f->PgcGeral->indexOf(f->TbsObservacao)), QStringLiteral("Observação"));
        // The space at the end belongs to the expected hint, as the comparison is exact.
        EXPECT_EQ(f->DBEdCCM_NIT->toolTip(), QStringLiteral("Cadastro de Contribuinte Mobiliários "));
        preencheEmpresa(f, QStringLiteral("Clínica Percurso Credenciada Ltda"));
        // Only accredited: "Prestador" unticked; "Credenciado" toggled shows its page.
        f->DBCkbPrestadora->click();
        // Two clicks leave the box ticked as it was, but run its click handling. The window opens
        // with the partner marked as accredited and the page still hidden, and only the toggling
        // brings the page up.
        f->DBCkbCredenciada->click();
        f->DBCkbCredenciada->click();
        EXPECT_TRUE(f->Marcados().credenciado);
        EXPECT_FALSE(f->Marcados().prestador);
        EXPECT_TRUE(f->PgcParceiro->isTabVisible(f->PgcParceiro->indexOf(f->TbsCredenciamento)));
        captura(f, kPasta, "01-clinica-geral");
        f->PgcParceiro->setCurrentWidget(f->TbsCredenciamento);
        EXPECT_EQ(f->CdsParc_Cfg->FieldByName(QStringLiteral("Atend_Hora_Ini"))->DisplayText(), QStringLiteral("08:00"));
        // Fields 1 and 4 are the opening and closing hours. The hour is shown as a time but stored
        // as a number without its leading zero: "0730" typed here is read back below as 730, and
        // "1700" as 1700.
        escreve(f->DBEdAtendimento[1], QStringLiteral("0730"));
        escreve(f->DBEdAtendimento[4], QStringLiteral("1700"));
        // The exams: the partner is saved first, and published.
        resposta = escolheTodos(QStringLiteral("Percurso Parceiro"), "02-pesquisa-exames", 2);
        log.clear();
        // The answer is queued before the click, since the question about saving appears while the
        // click is still being processed.
        log.answer(mbYes);
        // Within this one click the window asks to save, takes the queued yes, saves the partner
        // and opens the exam search, which the handler set above answers with both rows. That is
        // why Modo is already 1 and the list has two records on return.
        f->BtnInCredenciada->click();
        resposta = naClinica;
        EXPECT_EQ(log.texts().value(0), QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?"));
        EXPECT_EQ(f->Modo(), 1) << log.texts().join(u'|').toStdString();
        EXPECT_EQ(f->CdsFor_Produtos->RecordCount(), 2);
        const double precos[] = {45.0, 20.0};
        for (int i = 0; i < 2; ++i) {
            // Locate also moves the dataset to the exam found, and the Edit below works on that
            // record. The order in which the search added the exams therefore does not matter.
            EXPECT_TRUE(f->CdsFor_Produtos->Locate(QStringLiteral("ID_Produto"), kExames[i]));
            // The partner's prices are typed: the catalogue's are not taken.
            for (const char* valor : {"Vlr_Custo", "Vlr_Venda"})
                EXPECT_TRUE(f->CdsFor_Produtos->FieldByName(QString::fromLatin1(valor))->IsNull()) << valor;
            f->CdsFor_Produtos->Edit();
            // The cost is half the sale price, so a swap of the two columns would show: 45.0 gives
            // 22.50 and 20.0 gives 10.00, the figures expected from For_Produtos.
            f->CdsFor_Produtos->FieldByName(QStringLiteral("Vlr_Custo"))->SetAsFloat(precos[i] / 2);
            f->CdsFor_Produtos->FieldByName(QStringLiteral("Vlr_Venda"))->SetAsFloat(precos[i]);
            f->CdsFor_Produtos->Post();
        }
        captura(f, kPasta, "03-clinica-credenciamento");
        fConfirmaJanela(log, f, f->BtnOk);
        return f->result();
    };
    resposta = naClinica;
    Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    // The checks inside a handler run only if its window opens. Without this flag a dialog that
    // did not appear would skip them all silently.
    ASSERT_TRUE(clinicaVista);
    const int clinica = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCNPJClinica)).toInt();
    ASSERT_GT(clinica, 0);
    // The ticked box is stored as 0 here: accredited reads 0, provider and accounting office read
    // 1. concat_ws leaves out NULLs, so a column that was not filled shortens the text and fails
    // the comparison as well.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', Credenciada, Prestadora, Contabilidade, Atend_Hora_Ini,"
                                      " Atend_Hora_Fin) FROM Parc_Cfg WHERE ID_Parceiro = %1")
                           .arg(clinica))
                  .toString(),
              QStringLiteral("0|1|1|730|1700"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(concat_ws('|', ID_Produto, Vlr_Custo, Vlr_Venda), ','"
                                      " ORDER BY ID_Produto) FROM For_Produtos WHERE ID_Fornecedor = %1")
                           .arg(clinica))
                  .toString(),
              QStringLiteral("990401|22.50|45.00,990402|10.00|20.00"));
    // At the gateway: the company, accredited, linked to this provider.
    EXPECT_EQ(gateway(QStringLiteral("SELECT concat_ws('|', P.Nome, P.Credenciado, P.Contabilidade, PC.Credenciado,"
                                     " PC.Contabilidade) FROM gateway.PESSOAS P JOIN gateway.Parc_Contratos PC"
                                     " ON PC.ID_Parceiro = P.ID_Pessoa JOIN gateway.PESSOAS Prov ON Prov.ID_Pessoa ="
                                     " PC.ID_Prestador AND Prov.Nro_Docto = '%1' WHERE P.Nro_Docto = '%2'")
                          .arg(kProvedor, kCNPJClinica)),
              QStringLiteral("Clínica Percurso Credenciada Ltda|1|0|0|1"));

    // --- The provider partner: saved, then its logo and billing ---
    bool prestadorVisto = false;
    resposta = [&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadParceiros*>(d);
        if (!f)
            return fPreCadastro(kCNPJPrestador, 1)(d);
        prestadorVisto = true;
        preencheEmpresa(f, QStringLiteral("Prestadora Percurso Saúde Ltda"));
        // A new partner starts as both accredited and provider, as the clinic's window showed, so
        // one click on the first box leaves a provider only.
        f->DBCkbCredenciada->click();
        EXPECT_FALSE(f->PgcParceiro->isTabVisible(f->PgcParceiro->indexOf(f->TbsPrestParametros)))
            << "a new partner's provider pages wait for the box";
        fConfirmaJanela(log, f, f->BtnOk);
        return f->result();
    };
    Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    ASSERT_TRUE(prestadorVisto);
    EXPECT_EQ(gateway(QStringLiteral("SELECT count(*) FROM gateway.PESSOAS WHERE Nro_Docto = '%1'").arg(kCNPJPrestador)),
              QStringLiteral("0"))
        << "neither accredited nor accounting: nothing published";
    const int prestador = valorSql(QStringLiteral("SELECT ID_Pessoa FROM Pessoas WHERE Nro_Docto = '%1'").arg(kCNPJPrestador)).toInt();
    ASSERT_GT(prestador, 0);

    const QString logo = pasta.filePath(QStringLiteral("logo.jpg"));
    {
        QImage imagem(254, 166, QImage::Format_RGB32);
        imagem.fill(QColor(30, 90, 160));
        ASSERT_TRUE(imagem.save(logo, "JPG"));
    }
    const QDate hoje = QDate::currentDate();
    // The first day of the previous month: on 2026-03-31 this is 2026-02-01. The day is
    // deliberately not the one expected in the database, where the last day of that month should
    // appear.
    const QDate ultimoMes = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    // The company is chosen in the billing page by the beginning of its text, so the name is read
    // from the database and not assumed. The id saved must then be 1.
    const QString empresa = valorSql(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 1")).toString();
    bool edicaoVista = false;
    resposta = [&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadParceiros*>(d);
        if (!f)
            return int(mrCancel);
        edicaoVista = true;
        EXPECT_EQ(f->Modo(), 1);
        EXPECT_TRUE(f->PgcParceiro->isTabVisible(f->PgcParceiro->indexOf(f->TbsPrestParametros)));
        EXPECT_TRUE(f->PgcParceiro->isTabVisible(f->PgcParceiro->indexOf(f->TbsPrestFinanceiro)));
        EXPECT_TRUE(f->PgcParceiro->isTabVisible(f->PgcParceiro->indexOf(f->TbsPrestClientes)));
        EXPECT_FALSE(f->PgcParceiro->isTabVisible(f->PgcParceiro->indexOf(f->TbsCredenciamento)));
        confereCabeNaTela(f, f->PgcParceiro);
        f->PgcParceiro->setCurrentWidget(f->TbsPrestParametros);
        {
            // For this block the file dialog is answered by its own handler, and resposta stays as
            // it is for the rest of the window.
            ModalScope escolha(escolheArquivo(logo));
            log.clear();
            QMouseEvent clique(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                               Qt::NoModifier);
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack, and the file has been chosen and loaded by the time the log is read.
            QCoreApplication::sendEvent(f->Logo.ImgLogo, &clique);
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        }
        captura(f, kPasta, "04-prestador-parametros");
        f->PgcParceiro->setCurrentWidget(f->TbsPrestFinanceiro);
        fEscolheComecando(f->LcbEmpServMed, empresa);
        fEscolheComecando(f->LcbCtaServMed, QStringLiteral("Banco do Brasil"));
        // The contract row the first choice made has its defaults.
        EXPECT_EQ(f->CdsCli_Contratos->FieldByName(QStringLiteral("Cobr_ExSemRes"))->AsInteger(), 1);
        EXPECT_EQ(f->CdsCli_Contratos->FieldByName(QStringLiteral("Status"))->AsInteger(), 0);
        EXPECT_EQ(f->CmbCobr_ExSemRes->currentText(), QStringLiteral("Todos Com Resultado"));
        EXPECT_TRUE(f->LbAlterarCobranca->isEnabled());
        // Changing the last billing date asks for confirmation. The yes is queued first, and the
        // date field becomes enabled only through it.
        log.answer(mbYes);
        Q_EMIT f->LbAlterarCobranca->linkActivated(QStringLiteral("#"));
        EXPECT_TRUE(f->DtpUltCobranca->isEnabled());
        f->DtpUltCobranca->setDate(ultimoMes);
        // The copy list fails on the empty part after a final ";".
        f->DBMemoEmail_Copia->setFocus();
        f->DBMemoEmail_Copia->setPlainText(QStringLiteral("a@percurso.com.br;b@percurso.com.br;"));
        f->CdsCli_Obs->Edit();
        f->CdsCli_Obs->FieldByName(QStringLiteral("Email_Financeiro"))
            ->SetAsString(QStringLiteral("a@percurso.com.br;b@percurso.com.br;"));
        log.clear();
        QFocusEvent sai(QEvent::FocusOut);
        // The event is sent directly because a real loss of focus depends on the window being
        // active, which a test run cannot count on. The memo and the field were both given the
        // text with the final ";" beforehand.
        QCoreApplication::sendEvent(f->DBMemoEmail_Copia, &sai);
        EXPECT_EQ(log.texts().value(0), QStringLiteral("E-mail inválido ")) << log.texts().join(u'|').toStdString();
        // The dataset is still in edit from above, so the corrected list can be set without
        // another Edit. This is the value the saved Email_Financeiro is compared with.
        f->CdsCli_Obs->FieldByName(QStringLiteral("Email_Financeiro"))
            ->SetAsString(QStringLiteral("a@percurso.com.br;b@percurso.com.br"));
        captura(f, kPasta, "05-prestador-financeiro");
        f->PgcParceiro->setCurrentWidget(f->TbsPrestClientes);
        captura(f, kPasta, "06-prestador-clientes");
        fConfirmaJanela(log, f, f->BtnOk);
        return f->result();
    };
    editaParceiro(*frm, QStringLiteral("Prestadora Percurso"));
    ASSERT_TRUE(edicaoVista);
    // Only one account was chosen, for ServMed, yet ID_CtaServMT must be 940 too. The "t" is the
    // comparison of the two contract ids, showing that Cli_AD points to the contract made here.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', CC.ID_EmpServMed, CC.ID_CtaServMed, CC.ID_CtaServMT,"
                                      " CA.ID_Contrato = CC.ID_Contrato, CA.Logotipop, CO.Email_Financeiro)"
                                      " FROM Cli_Contratos CC JOIN Cli_AD CA ON CA.ID_Cliente = CC.ID_Cliente"
                                      " LEFT JOIN Cli_Obs CO ON CO.ID_Cliente = CC.ID_Cliente WHERE CC.ID_Cliente = %1")
                           .arg(prestador))
                  .toString(),
              QStringLiteral("1|940|940|t|0|a@percurso.com.br;b@percurso.com.br"));
    // The date kept is not the one set but the last day of its month: 2026-02-01 set in the window
    // is expected here as 2026-02-28.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Dta_UltCobranca FROM Cli_Controle WHERE ID_Cliente = %1 AND ID_Empresa = 1")
                           .arg(prestador))
                  .toDate(),
              QDate(ultimoMes.year(), ultimoMes.month(), qMin(31, ultimoMes.daysInMonth())));

    // --- The accounting office with its A1 certificate ---
    bool contabilVista = false;
    resposta = [&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadParceiros*>(d);
        if (!f)
            return fPreCadastro(kCNPJContabil, 1)(d);
        contabilVista = true;
        preencheEmpresa(f, QStringLiteral("Contabilidade Percurso Ltda"));
        // Accredited and accounting office exclude each other. The first box has to be cleared
        // before the third is clicked, as click() on a disabled button does nothing; once the
        // third is ticked, the first is disabled in turn.
        f->DBCkbCredenciada->click();
        f->DBCkbPrestadora->click();
        EXPECT_TRUE(f->DBCkbContabilidade->isEnabled());
        f->DBCkbContabilidade->click();
        EXPECT_FALSE(f->DBCkbCredenciada->isEnabled());
        EXPECT_FALSE(f->PgcParceiro->isTabVisible(f->PgcParceiro->indexOf(f->TbsESocial)))
            << "a new person's certificate waits for its first save";
        fConfirmaJanela(log, f, f->BtnOk);
        return f->result();
    };
    Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    ASSERT_TRUE(contabilVista);
    EXPECT_EQ(gateway(QStringLiteral("SELECT concat_ws('|', P.Credenciado, P.Contabilidade, PC.Credenciado, PC.Contabilidade)"
                                     " FROM gateway.PESSOAS P JOIN gateway.Parc_Contratos PC ON PC.ID_Parceiro = P.ID_Pessoa"
                                     " WHERE P.Nro_Docto = '%1'")
                          .arg(kCNPJContabil)),
              QStringLiteral("0|1|1|0"));
    QString erroPfx;
    // The name and the 365 days given here come back later as EmitidoPara and Dta_Validoate, so
    // they must change together with those checks.
    const QString gerado = teste::fGeraPfx(pasta.path(), QStringLiteral("Contabilidade Percurso Ltda"),
                                           QStringLiteral("senha-do-a1"), 365, &erroPfx);
    ASSERT_FALSE(gerado.isEmpty()) << erroPfx.toStdString();
    const QString pfx = pasta.filePath(QStringLiteral("contabilidade.pfx"));
    // The copy gives the file a known name, which is the one expected in Nome_Arquivo. QFile::copy
    // does not overwrite, so a file already there would fail the assertion.
    ASSERT_TRUE(QFile::copy(gerado, pfx));
    bool certificadoVisto = false;
    resposta = [&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadParceiros*>(d);
        if (!f)
            return int(mrCancel);
        certificadoVisto = true;
        EXPECT_TRUE(f->PgcParceiro->isTabVisible(f->PgcParceiro->indexOf(f->TbsESocial)));
        f->PgcParceiro->setCurrentWidget(f->TbsESocial);
        f->Certificado.CmbTipo_Certificado->setFocus();
        f->Certificado.CmbTipo_Certificado->setCurrentIndex(1);
        // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex,
        // so the signal is sent by hand for the window to react to A1.
        Q_EMIT f->Certificado.CmbTipo_Certificado->activated(1);
        // A1 without its password and file is refused.
        log.clear();
        // The refusal leaves the window open, so the same handler carries on with the password and
        // the file and confirms at the end.
        f->BtnOk->click();
        EXPECT_TRUE(log.texts().value(0).startsWith(QStringLiteral("Preencha os campos obrigatórios ou inválidos:")))
            << log.texts().join(u'|').toStdString();
        // The file is read with the password typed: a wrong one is refused,
        // the right one fills what the certificate says of itself.
        const auto seleciona = [&] {
            ModalScope escolha(escolheArquivo(pfx));
            QMouseEvent clique(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                               Qt::NoModifier);
            QCoreApplication::sendEvent(f->Certificado.LbSelecionar, &clique);
        };
        escreve(f->Certificado.DBEdSenha, QStringLiteral("outra-senha"));
        log.clear();
        seleciona();
        EXPECT_TRUE(log.texts().value(0).startsWith(QStringLiteral("Não foi possível abrir o certificado")))
            << log.texts().join(u'|').toStdString();
        EXPECT_TRUE(f->CdsPess_Certs->FieldByName(QStringLiteral("Nome_Arquivo"))->AsString().isEmpty());
        escreve(f->Certificado.DBEdSenha, QStringLiteral("senha-do-a1"));
        seleciona();
        EXPECT_EQ(f->CdsPess_Certs->FieldByName(QStringLiteral("EmitidoPara"))->AsString(),
                  QStringLiteral("Contabilidade Percurso Ltda"));
        EXPECT_EQ(f->CdsPess_Certs->FieldByName(QStringLiteral("EmitidoPor"))->AsString(), QStringLiteral("AC Teste Vemo"));
        EXPECT_EQ(f->CdsPess_Certs->FieldByName(QStringLiteral("Dta_Validoate"))->AsDateTime().date(),
                  QDate::currentDate().addDays(365));
        captura(f, kPasta, "07-contabilidade-esocial");
        fConfirmaJanela(log, f, f->BtnOk);
        return f->result();
    };
    editaParceiro(*frm, QStringLiteral("Contabilidade Percurso"));
    ASSERT_TRUE(certificadoVisto);
    // The password is compared by its prefix only, which is enough to show that it was not stored
    // as typed. The "%" before the quote has no digit after it, so QString::arg leaves it to LIKE.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', C.Tipo_Certificado, C.Nome_Arquivo, C.Senha LIKE 'vemo-sb1:%')"
                                      " FROM Pess_Certs C JOIN Pessoas P ON P.ID_Pessoa = C.ID_Pessoa WHERE P.Nro_Docto = '%1'")
                           .arg(kCNPJContabil))
                  .toString(),
              QStringLiteral("1|contabilidade.pfx|t"));

    // --- The client: its contract's clinical exam at the clinic, its web-service access ---
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    ASSERT_EQ(mainWindowState().CpgModulos.Tag, 24);
    frm->EdTextoPesquisa->setText(QStringLiteral("Siderúrgica Percurso"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);
    bool clienteVisto = false;
    bool precoVisto = false;
    int acessos = 0;
    QString senhaGerada;
    resposta = [&](QDialog* d) {
        auto* f = dynamic_cast<TFrmCadClientes*>(d);
        if (!f)
            return int(mrCancel);
        clienteVisto = true;
        auto* listas = f->findChild<clients::TListasCliente*>();
        // An ASSERT contains a plain return and would not compile in a function that returns int.
        // The failure is therefore recorded by hand and the window cancelled before the null
        // pointer is used.
        if (!listas) {
            ADD_FAILURE() << "no client lists";
            return int(mrCancel);
        }
        // The contract: "Exames Médicos por Credenciada".
        std::function<int(QDialog*)> noCliente = resposta;
        // Three more dialogs open inside one another from here: the contract, its prices per
        // clinic and the search. Each level replaces resposta just before the click that opens the
        // next, and the references captured stay valid because every outer handler is still
        // waiting on the stack.
        resposta = [&](QDialog* c) {
            auto* k = dynamic_cast<TFrmCadCli_Contratos*>(c);
            if (!k)
                return int(mrCancel);
            resposta = [&](QDialog* e) {
                auto* t = dynamic_cast<TFrmCadCli_ExMedFor*>(e);
                if (!t)
                    return int(mrCancel);
                precoVisto = true;
                EXPECT_FALSE(t->BtnExcluir->isEnabled()) << "an empty list";
                resposta = escolheTodos(QStringLiteral("Clínica Percurso"), "08-pesquisa-credenciadas", 1);
                t->BtnIncluir->click();
                EXPECT_EQ(t->CdsCli_ExMedFor->RecordCount(), 1);
                EXPECT_EQ(t->CdsCli_ExMedFor->FieldByName(QStringLiteral("ID_Fornecedor"))->AsInteger(), clinica);
                // The first field is stored as Vlr_Venda and the second as Vlr_ExMedAdm. They are
                // typed with a decimal comma and read back at the end as 80.00 and 95.00.
                escreve(t->DBEdVlr[0], QStringLiteral("80,00"));
                escreve(t->DBEdVlr[1], QStringLiteral("95,00"));
                EXPECT_EQ(t->BtnIncluir->text(), QStringLiteral("Confirmar"));
                // The same button includes and confirms. While the new row is pending its text is
                // "Confirmar", and this second click is the one that keeps the prices.
                t->BtnIncluir->click();
                captura(t, kPasta, "09-contrato-exame-credenciada");
                t->BtnFechar->click();
                return t->result();
            };
            k->BtnExMedCred->click();
            resposta = noCliente;
            // The contract is cancelled on purpose without losing the price: Cli_ExMedFor still
            // holds the row at the end, so the inner window saves on its own.
            k->Painel.BtnCancelar->click();
            return k->result();
        };
        f->PgcCliente->setCurrentWidget(listas->Contratos.Pagina);
        listas->Contratos.BtnEditar->click();
        // The web-service access: given, then disabled.
        for (const bool habilita : {true, false}) {
            // habilita is captured by value because resposta outlives the loop iteration the
            // variable belongs to.
            resposta = [&, habilita](QDialog* w) {
                auto* s = dynamic_cast<TFrmCadCli_WebService*>(w);
                if (!s)
                    return int(mrCancel);
                ++acessos;
                if (habilita) {
                    EXPECT_TRUE(s->RbNao->isChecked());
                    EXPECT_TRUE(s->EdUsuario->text().isEmpty());
                    s->RbSim->click();
                    EXPECT_EQ(s->EdUsuario->text(), QStringLiteral("11222333000181"));
                    EXPECT_EQ(s->EdSenha->text().size(), 15);
                    // Kept outside the handler so that the second opening can be compared with it:
                    // the window must show the same password again, not generate another.
                    senhaGerada = s->EdSenha->text();
                    captura(s, kPasta, "10-web-service");
                } else {
                    EXPECT_TRUE(s->RbSim->isChecked());
                    EXPECT_EQ(s->EdSenha->text(), senhaGerada) << "its contract reads the password back";
                    s->RbNao->click();
                }
                fConfirmaJanela(log, s, s->BtnOk);
                return s->result();
            };
            f->BtnWebService->click();
            // Status is 0 while the access is enabled and 1 after it is disabled; the row stays in
            // both cases. The "t" says that the gateway holds something other than the password
            // shown in the window.
            EXPECT_EQ(gateway(QStringLiteral("SELECT concat_ws('|', Usuario, Status, Senha <> '%1') FROM gateway.Cli_WebService"
                                             " WHERE ID_ClienteFinal = %2")
                                  .arg(senhaGerada)
                                  .arg(kCliente)),
                      QStringLiteral("11222333000181|%1|t").arg(habilita ? 0 : 1));
        }
        // With no handler left, anything the closing window might still ask is answered by the
        // ModalScope with a cancel.
        resposta = {};
        f->BtnCancelar->click();
        return f->result();
    };
    Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    ASSERT_TRUE(clienteVisto);
    EXPECT_TRUE(precoVisto);
    EXPECT_EQ(acessos, 2);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('|', ID_Fornecedor, Vlr_Venda, Vlr_ExMedAdm, Tipo_TabVenda)"
                                      " FROM Cli_ExMedFor WHERE ID_Contrato = %1")
                           .arg(kContrato))
                  .toString(),
              QStringLiteral("%1|80.00|95.00|1").arg(clinica));
}

} // namespace
