// A client's contract from the main window, as a user goes: the supervisor
// opens a client from "Cadastros", includes a contract for the client as a
// whole (start 31/01/2024, so it ends 30/01/2025), chooses the billing company,
// its account and the last charge made, and puts it into force ("em
// vigência"), which gives it its number. Reopened, the contract gets two
// additional services (one charged yearly in December), a scanned copy of
// the signed contract is uploaded and viewed, and it is cancelled with a
// reason. Last, the charges made for the client. With VEMO_CAPTURAS the
// windows are saved as pictures.

#include "PercursoClienteSupport.h"
#include "config/PercursoTestSupport.h"

#include "clients/Clientes.h"
#include "clients/UCadCli_Cobrancas.h"
#include "clients/UCadCli_ContrItens.h"
#include "clients/UCadCli_Contratos.h"
#include "clients/UCadClientes.h"
#include "clients/UCliListas.h"
#include "clients/UDoctos_Anexo.h"
#include "finance/Financeiro.h"
#include "finance/UCadCta_Bancarias.h"
#include "core/UConversoes.h"
#include "core/UPesquisa.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFocusEvent>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

using namespace vemo;
using namespace vemo::test;

namespace {

// Fixed keys of the supervisor and the client. SetUp deletes the client's rows by this number
// before each test and inserts them again, so rows of any other client stay untouched.
constexpr int kChefe = 960381;
constexpr int kCliente = 960382;
// Key of the cancellation reason in Mot_CancContr. The bank account inserted in SetUp has the same
// number in another table, so the last check of the contract row meets 938 three times: twice as
// an account, and at the end as this reason.
constexpr int kMotivo = 938;
// Given both to the supervisor's creation in SetUp and to the login of each test. SetUp creates
// the supervisor only when the row is missing, so after a change here an existing row keeps the
// password it has.
const QString kSenhaChefe = QStringLiteral("C0ntr4to");
const char* const kPasta = "38";

// Takes the place of the desktop's viewer for "file" addresses: while it is registered, opening a
// file through QDesktopServices calls abre, and no outside program starts. It needs Q_OBJECT
// because Qt finds the method by its name, and being declared in a .cpp it needs the .moc include
// at the end.
class Aberturas : public QObject {
    Q_OBJECT
public:
    // Local paths in the order they were opened. The long test expects exactly one, so a document
    // opened twice fails it.
    QStringList abertos;
    // Called by Qt through the text "abre" given to setUrlHandler. The compiler does not check
    // that text, so a new name or signature here has to be matched there.
    Q_INVOKABLE void abre(const QUrl& url) { abertos << url.toLocalFile(); }
};

// Fixture that puts one client, a bank account, two services and a cancellation reason into the
// database for each test. The windows are modal: a click that opens one returns only when it
// closes, so the tests work from inside, through resposta, which answers the window opened next.
class PercursoContratos : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        // Registers only the forms of the clients module. The accounts' form belongs to finance,
        // which novoContrato registers by itself.
        clients::registraForms();
    }

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        sql(QStringLiteral("DELETE FROM Cli_Cobrancas WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_Controle WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Doctos_Anexo WHERE ID_Cliente = %1").arg(kCliente));
        // The rows that hang from a contract are found through Cli_Contratos, so they go before
        // the contracts do. With the contracts deleted first this subquery would find nothing and
        // the items, observations and discount rows would stay behind.
        const QString contratos = QStringLiteral("(SELECT ID_Contrato FROM Cli_Contratos WHERE ID_Cliente = %1)").arg(kCliente);
        for (const char* t : {"Cli_ContrItens", "Cli_ContrObs", "Cli_ContrTabDesc"})
            sql(QStringLiteral("DELETE FROM %1 WHERE ID_Contrato IN ").arg(QString::fromLatin1(t)) + contratos);
        sql(QStringLiteral("DELETE FROM Cli_Contratos WHERE ID_Cliente = %1").arg(kCliente));
        sql(QStringLiteral("DELETE FROM Cli_AD WHERE ID_Cliente = %1").arg(kCliente));
        // Last of the client's deletions, after the rows that carry its number. The insert below
        // uses the same key again.
        sql(QStringLiteral("DELETE FROM Pessoas WHERE ID_Pessoa = %1").arg(kCliente));
        // An existing supervisor is kept as it is; only a missing one is created.
        if (linhas(QStringLiteral("Pessoas"), QStringLiteral("ID_Pessoa = %1").arg(kChefe)) == 0)
            fCriaSupervisor(kChefe, QStringLiteral("Rita Contratos"), QStringLiteral("rita38"), kSenhaChefe);
        // Company 1 is the provider in these tests, and the billing page lists accounts by the
        // provider's CNPJ. Without one the account below would not be offered. A number already
        // registered is left alone.
        sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '45723174000110' WHERE ID_Pessoa = 1 AND Nro_Docto IS NULL"));
        sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Nro_Docto, Tipo_Pessoa, Cliente, Status)"
                           " VALUES (%1, 'Fundição Percurso Ltda', 'Fundição', '11222333000181', 1, 1, 0)")
                .arg(kCliente));
        // "Com Contrato", closing day 10.
        sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, Atendimento, Dia_Fechamento, Tipo_Empresa)"
                           " VALUES (%1, 0, 10, 0)")
                .arg(kCliente));
        // The provider's account at bank 001 and two services it sells.
        sql(QStringLiteral("DELETE FROM Cta_Bancarias WHERE ID_CtaBancaria = 938"));
        // ID_Correntista 1 makes company 1 the holder, which ties the account to the provider
        // chosen in the contract. Two tests depend on this row being there, and the one about a
        // missing account deletes it again.
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Ag_Digito,"
                           " Cta_Numero, Cta_Digito, ID_Correntista, Status) VALUES (938, 1, '001', '1234', '5', '38001',"
                           " '7', 1, 0)"));
        // Both names begin with "Serviço Percurso", the text the product search is given later, so
        // a single search finds the two of them.
        for (const auto& [id, nome] : {std::pair{990381, "Serviço Percurso Treinamento NR-35"},
                                       std::pair{990382, "Serviço Percurso Laudo Ergonômico"}}) {
            // The company's price row goes before the product it refers to, and the inserts below
            // run the other way round.
            sql(QStringLiteral("DELETE FROM Prod_Emp WHERE ID_Produto = %1").arg(id));
            sql(QStringLiteral("DELETE FROM Produtos WHERE ID_Produto = %1").arg(id));
            sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto, Status) VALUES (%1, '%2', 2, 0)")
                    .arg(id)
                    .arg(QString::fromUtf8(nome)));
            // Sale price 350 and cost 120 for company 1. The final check of the contract's items
            // finds 350.00 in both rows, and 120.00 in the one that is not edited.
            sql(QStringLiteral("INSERT INTO Prod_Emp (ID_Empresa, ID_Produto, Vlr_Venda, Vlr_Custo) VALUES (1, %1, 350, 120)")
                    .arg(id));
        }
        // The description starts with "Encerramento", which is what the long test types to find
        // this reason.
        sql(QStringLiteral("DELETE FROM Mot_CancContr WHERE ID_MotCancContr = %1").arg(kMotivo));
        sql(QStringLiteral("INSERT INTO Mot_CancContr (ID_MotCancContr, Descricao, Status)"
                           " VALUES (%1, 'Encerramento das atividades', 0)")
                .arg(kMotivo));
    }

    // Every dialog goes to the responder of the step.
    std::function<int(QDialog*)> resposta;

    // Types and then emits editingFinished by hand. QLineEdit emits it on Return or when the focus
    // leaves, and neither is sure to happen in a test, so whatever the form does at the end of an
    // edit would otherwise be left out.
    static void escreve(QLineEdit* e, const QString& texto)
    {
        digita(e, texto);
        Q_EMIT e->editingFinished();
    }
    // A date chosen in the picker's calendar, the picker entered first.
    static void escolheIndice(QComboBox* c, int i)
    {
        // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user.
        // It is emitted here after the index is set, so a handler already reads the new choice.
        c->setCurrentIndex(i);
        Q_EMIT c->activated(i);
    }
    // First value of a query as text, read from the database and not from a form's dataset, so it
    // shows what was really stored. Inside it the parameter hides the helper sql().
    QString campo(const QString& sql) { return valorSql(sql).toString(); }
    // A new contract of the client as the supervisor includes it from the
    // client record's list: noContrato runs in the contract's form, which is
    // then left without saving; an accounts' form opened over it sets
    // contaAberta and is left without saving.
    void novoContrato(const std::function<void(TFrmCadCli_Contratos*)>& noContrato, bool& contaAberta)
    {
        // Needed before the contract can open the accounts' form when its offer to register one is
        // accepted.
        finance::registraForms();
        RespostaLogin chefe{QStringLiteral("rita38"), kSenhaChefe};
        auto frm = fIniciaPrograma(chefe);
        fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
        frm->EdTextoPesquisa->setText(QStringLiteral("Fundição Percurso"));
        Guard([&] { frm->BtnPesquisaClick(); });
        // A failed ASSERT leaves only this method and not the test that called it, which is why
        // the callers look at HasFatalFailure afterwards.
        ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);
        bool contratoVisto = false;
        ModalScope modal([&](QDialog* d) {
            // The responder is copied before it runs because it assigns a new function to resposta
            // on the way. Called directly, it would be destroyed while still running. With no
            // responder set, the window is cancelled.
            const std::function<int(QDialog*)> r = resposta;
            return r ? r(d) : int(mrCancel);
        });
        // First level: answers the client record. It names the responder of the second level
        // before it clicks anything that opens another window.
        resposta = [&](QDialog* d) {
            auto* f = dynamic_cast<TFrmCadClientes*>(d);
            auto* listas = f ? f->findChild<clients::TListasCliente*>() : nullptr;
            EXPECT_NE(listas, nullptr);
            if (!listas)
                return int(mrCancel);
            f->PgcCliente->setCurrentWidget(f->TbsFinanceiro);
            // Answers both the contract and an accounts' form opened over it. The second arrives
            // while noContrato is still running for the first, so this function is entered again
            // from within itself, and the type of the window decides the branch.
            resposta = [&](QDialog* c) {
                if (dynamic_cast<TFrmCadCta_Bancarias*>(c)) {
                    contaAberta = true;
                    return int(mrCancel);
                }
                auto* k = dynamic_cast<TFrmCadCli_Contratos*>(c);
                if (!k)
                    return int(mrCancel);
                // Proof that the contract's form did open. Without it the expectations in
                // noContrato could go unrun and the test would still pass.
                contratoVisto = true;
                noContrato(k);
                // The answer is put in the log before the click, since the question is asked and
                // answered while the click runs.
                log.answer(mbYes); // leave without saving
                k->Painel.BtnCancelar->click();
                return int(mrCancel);
            };
            // Returns only after the contract's window has closed, so noContrato has finished by
            // the next line.
            listas->Contratos.BtnIncluir->click();
            log.answer(mbYes);
            f->BtnCancelar->click();
            return f->result();
        };
        // The handler receives BtnEditar as its argument, and the record it opens is the client
        // the search left as the only row. All the windows run inside this call.
        Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
        // The stored function refers to locals of this method, such as contratoVisto, so it is
        // dropped before they go out of scope.
        resposta = nullptr;
        ASSERT_TRUE(contratoVisto) << log.texts().join(u'|').toStdString();
    }
};

// On an installation whose company has no bank account yet, the contract's
// billing refusal says where an account is registered and offers to register
// it there and then: the accounts' form opens over the contract, which keeps
// what was typed. The last charge shows no month until one is chosen, and its
// refusal says how to choose it.
TEST_F(PercursoContratos, AContractWithoutABankAccountSaysWhereToRegisterItAndKeepsWhatWasTyped)
{
    // Takes away the account SetUp has just inserted; the next SetUp puts it back.
    sql(QStringLiteral("DELETE FROM Cta_Bancarias WHERE ID_CtaBancaria = 938"));
    const QString empresa = campo(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 1"));
    QStringList recusas;
    bool contaAberta = false;
    novoContrato(
        [&](TFrmCadCli_Contratos* k) {
            digitaData(k->DtpDta_IniContrato, QDate(2024, 1, 31));
            // Page 1 holds the occupational medical services. The value typed there, with a
            // decimal comma, is one of the things that must outlive the two refusals.
            k->PgcContrato->setCurrentIndex(1);
            escreve(k->DBEdVlr_ServMed, QStringLiteral("32,50"));
            k->PgcContrato->setCurrentWidget(k->TbsFaturamento);
            // Both billing groups get a company, so the account is what remains to be refused. The
            // picker's own line edit is read to see what the user sees in place of a month.
            for (TFrmCadCli_Contratos::Grupo* g : {&k->ServMed, &k->ServMT}) {
                fEscolheComecando(g->Empresa, empresa);
                // No month is shown before one is chosen.
                EXPECT_EQ(g->UltCobranca->findChild<QLineEdit*>()->text(), QStringLiteral("Selecione »"));
            }
            // No account: the refusal says where one is registered; not now.
            log.clear();
            // Declines the offer, which leaves the contract open for a second try.
            log.answer(mbNo);
            k->Painel.BtnOk->click();
            // Saved before the log is cleared for the second try, and compared once the windows
            // have closed.
            recusas << log.texts();
            EXPECT_TRUE(k->isVisible());
            // Now: the accounts' form opens over the contract.
            log.clear();
            log.answer(mbYes);
            // The accounts' form opens and is cancelled within this click, by the responder in
            // novoContrato, which sets contaAberta. That is why the flag can be read on the next
            // line.
            k->Painel.BtnOk->click();
            EXPECT_TRUE(contaAberta) << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(k->isVisible());
            // What was typed is still there.
            EXPECT_EQ(k->DtpDta_IniContrato->date(), QDate(2024, 1, 31));
            EXPECT_EQ(k->DBEdVlr_ServMed->text(), QStringLiteral("32,50"));
            // Only the start is compared, because the list may show more text after the company's
            // name.
            EXPECT_EQ(k->ServMed.Empresa->currentText().left(empresa.size()), empresa);
        },
        contaAberta);
    if (HasFatalFailure())
        return;
    // first() may not be called on an empty list, so the test stops here if no message was shown.
    ASSERT_FALSE(recusas.isEmpty());
    EXPECT_EQ(recusas.first(),
              QStringLiteral("É obrigatório o preenchimento da conta bancária que será gerada o faturamento dos serviços"
                             " médicos ocupacionais. Para cadastrar uma conta bancária, use Cadastros › Contas Bancárias."
                             "\n\nDeseja cadastrar agora? O contrato continua aberto como está."));
}

// A provider company whose register has no CNPJ (as a new installation
// ships it; here the suite's company has its CNPJ taken away): its accounts are
// listed by that CNPJ, so the list stays empty even with the company's account
// registered. The refusal says why and where the CNPJ is completed, and offers
// no account registration (one registered there would not appear either).
TEST_F(PercursoContratos, AProviderCompanyWithoutCNPJIsNamedAsWhyTheAccountListIsEmpty)
{
    // Kept as a QVariant because NULL and an empty text have to be told apart when the value is
    // put back.
    const QVariant documento = valorSql(QStringLiteral("SELECT Nro_Docto FROM Pessoas WHERE ID_Pessoa = 1"));
    sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = NULL WHERE ID_Pessoa = 1"));
    // Puts the number back on every way out, including the early return below and a failed ASSERT.
    // Company 1 is shared with the other tests. A missing number is written as the bare word NULL,
    // any other as a quoted text.
    const auto volta = qScopeGuard([&] {
        sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = %1 WHERE ID_Pessoa = 1")
                .arg(documento.isNull() ? QStringLiteral("NULL") : QuotedStr(documento.toString())));
    });
    const QString empresa = campo(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 1"));
    QStringList recusa;
    bool contaAberta = false;
    // -1 means the list was not counted. Starting from 0, a window that did not get this far would
    // look like the empty list the test expects.
    int contas = -1;
    novoContrato(
        [&](TFrmCadCli_Contratos* k) {
            digitaData(k->DtpDta_IniContrato, QDate(2024, 1, 31));
            k->PgcContrato->setCurrentWidget(k->TbsFaturamento);
            fEscolheComecando(k->ServMed.Empresa, empresa);
            // The list is opened and closed before it is counted, so the count is of what a user
            // would find in it.
            k->ServMed.Conta->showPopup();
            k->ServMed.Conta->hidePopup();
            contas = k->ServMed.Conta->count();
            // Whatever the answer, the registration is not what mends it.
            log.clear();
            // Yes is the telling answer here: if the refusal did offer a registration, it would be
            // accepted and contaAberta would become true, failing the check further down.
            log.answer(mbYes);
            k->Painel.BtnOk->click();
            recusa = log.texts();
            EXPECT_TRUE(k->isVisible());
            EXPECT_EQ(k->ServMed.Empresa->currentText().left(empresa.size()), empresa);
        },
        contaAberta);
    if (HasFatalFailure())
        return;
    // The company's account is registered, yet the list has nothing to offer.
    ASSERT_EQ(linhas(QStringLiteral("Cta_Bancarias"), QStringLiteral("ID_CtaBancaria = 938 AND Status = 0")), 1);
    // One active account is in the table and none is in the list, so the missing CNPJ is what
    // keeps it out.
    EXPECT_EQ(contas, 0);
    EXPECT_FALSE(contaAberta);
    // Compared as a whole list, so a second message after this one would fail as well.
    EXPECT_EQ(recusa,
              QStringList{QStringLiteral("É obrigatório o preenchimento da conta bancária que será gerada o faturamento"
                                         " dos serviços médicos ocupacionais.\n\n")
                          + QStringLiteral("A lista de contas está vazia porque a empresa prestadora não tem CNPJ no"
                                           " cadastro: ela lista as contas bancárias da empresa com esse CNPJ. Informe"
                                           " o CNPJ da empresa prestadora em \"Empresas - Unidades\" e abra a lista"
                                           " de novo.")});
    // value(0) gives an empty text when the list is empty, so these checks fail in that case and
    // do not crash.
    EXPECT_TRUE(recusa.value(0).contains(QStringLiteral("não tem CNPJ")));
    EXPECT_TRUE(recusa.value(0).contains(QStringLiteral("\"Empresas - Unidades\"")));
}

// One long run in which each step needs the one before: the first save gives the number by which
// the contract is reopened twice, and the final queries look for that number. The responders are
// written in the order in which the windows open.
TEST_F(PercursoContratos, ASupervisorPutsAContractIntoForceAndKeepsItsServicesCopyAndCancellation)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString pdf = pasta.path() + QStringLiteral("/contrato-assinado.pdf");
    {
        // The block closes the file, so its bytes are on disk before the form reads it for the
        // upload.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n% contrato assinado\n%%EOF\n");
    }
    Aberturas aberturas;
    // The handler is set for the whole process. The guard below is declared after aberturas and
    // therefore runs before it is destroyed, so Qt is not left with a pointer to an object that is
    // gone.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &aberturas, "abre");
    const auto solta = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });

    RespostaLogin chefe;
    chefe.usuario = QStringLiteral("rita38");
    chefe.senha = kSenhaChefe;
    auto frm = fIniciaPrograma(chefe);
    // Makes sure of who is logged in, as this number is expected later as the user who registered
    // the contract.
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kChefe);

    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Clientes - Empresas"));
    ASSERT_EQ(mainWindowState().CpgModulos.Tag, 24);
    frm->EdTextoPesquisa->setText(QStringLiteral("Fundição Percurso"));
    Guard([&] { frm->BtnPesquisaClick(); });
    ASSERT_EQ(dm.CdsClientes->RecordCount(), 1);
    captura(frm.get(), kPasta, "01-cliente-encontrado");

    const QDate hoje = QDate::currentDate();
    // Counted from day 1 so that the length of a month does not matter. On 31/03/2024 this gives
    // 01/02/2024, and the line below 01/01/2024; from day 31 the date would be moved to the end of
    // February.
    const QDate ultimoMes = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
    const QDate penultimoMes = ultimoMes.addMonths(-1);
    const QString empresa = campo(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 1"));
    // Stays 0 until the first save, so the check after the windows close can tell whether there
    // was one.
    int contrato = 0;
    bool clienteVisto = false;

    // A copy runs: a responder may name the next one while it runs.
    ModalScope modal([&](QDialog* d) {
        const std::function<int(QDialog*)> r = resposta;
        return r ? r(d) : int(mrCancel);
    });
    // The client record, open for its lists.
    std::function<int(QDialog*)> noContrato;
    // Runs the whole visit to the client record. Before each click that opens a window it sets
    // resposta to the function that answers that window, and after the click it checks the result.
    resposta = [&](QDialog* d) {
        if (auto* f = dynamic_cast<TFrmCadClientes*>(d)) {
            clienteVisto = true;
            auto* listas = f->findChild<clients::TListasCliente*>();
            if (!listas) {
                // An ASSERT cannot be used here, because it returns without a value and this
                // function has to return an int. The failure is noted and the window cancelled.
                ADD_FAILURE() << "no client lists";
                return int(mrCancel);
            }
            f->PgcCliente->setCurrentWidget(f->TbsFinanceiro);
            captura(f, kPasta, "02-cliente-financeiro");

            // --- A new contract for the client as a whole ---
            noContrato = [&](QDialog* c) {
                auto* k = dynamic_cast<TFrmCadCli_Contratos*>(c);
                if (!k)
                    return int(mrCancel);
                EXPECT_FALSE(k->Existente());
                EXPECT_TRUE(k->windowTitle().endsWith(QStringLiteral(" - Incluindo novo registro")));
                EXPECT_TRUE(k->DBEdID_Contrato->text().isEmpty());
                // A copy belongs to a contract that is already stored, so its page is hidden while
                // a new one is included. The same page is expected to be visible when the contract
                // is reopened.
                EXPECT_FALSE(k->PgcContrato->isTabVisible(k->PgcContrato->indexOf(k->TbsDigitalizado)));
                // The client's own name in the place list stands for the client as a whole, which
                // is stored as ID_Local 0.
                EXPECT_EQ(k->LcbID_Local->currentText(), QStringLiteral("Fundição Percurso Ltda"));
                EXPECT_TRUE(k->LcbID_Empresa->currentText().startsWith(empresa));
                confereCabeNaTela(k, k->PgcContrato);
                digitaData(k->DtpDta_IniContrato, QDate(2024, 1, 31));
                // One year later less a day: 31/01/2024 gives 31/01/2025, and the day before is
                // 30/01/2025.
                EXPECT_EQ(k->DtpDta_FinContrato->date(), QDate(2025, 1, 30));
                captura(k, kPasta, "03-contrato-novo");
                k->PgcContrato->setCurrentIndex(1);
                EXPECT_EQ(k->LbVlr_ServMed->text(), QStringLiteral("Valor Per Capta"));
                escreve(k->DBEdVlr_ServMed, QStringLiteral("32,50"));
                captura(k, kPasta, "04-contrato-servicos-medicos");

                // Billing: the company, its account, the last charge made.
                k->PgcContrato->setCurrentWidget(k->TbsFaturamento);
                // Each group opens up step by step: the company gives the list of accounts and
                // enables the link, and the link, once confirmed, enables the month of the last
                // charge. The checks before each choice show that the later step was still closed.
                for (TFrmCadCli_Contratos::Grupo* g : {&k->ServMed, &k->ServMT}) {
                    EXPECT_FALSE(g->UltCobranca->isEnabled());
                    EXPECT_FALSE(g->Alterar->isEnabled()) << "no company yet";
                    // No account before a company is chosen.
                    g->Conta->showPopup();
                    g->Conta->hidePopup();
                    EXPECT_EQ(g->Conta->count(), 0);
                    fEscolheComecando(g->Empresa, empresa);
                    fEscolheComecando(g->Conta, QStringLiteral("Banco do Brasil"));
                    EXPECT_TRUE(g->Alterar->isEnabled());
                    // Answers the question asked by the link, so it has to come before the link is
                    // activated.
                    log.answer(mbYes);
                    Q_EMIT g->Alterar->linkActivated(QStringLiteral("#"));
                    EXPECT_TRUE(g->UltCobranca->isEnabled());
                    // The month typed at the keyboard over the one shown.
                    digitaData(g->UltCobranca, ultimoMes);
                    EXPECT_EQ(g->UltCobranca->date(), ultimoMes);
                    // The picker shows month and year only. The day 1 it holds here is not the one
                    // stored: the row in Cli_Controle gets the client's closing day.
                    EXPECT_EQ(g->UltCobranca->text(), ultimoMes.toString(QStringLiteral("MM/yyyy")));
                }
                captura(k, kPasta, "05-contrato-faturamento");
                log.clear();
                log.answer(mbYes);
                fConfirmaJanela(log, k, k->Painel.BtnOk);
                EXPECT_EQ(log.texts().value(0), QStringLiteral("Informamos que essa operação irá colocar este contrato "
                                                               "em vigência. Deseja realmente prosseguir?"));
                // The form's own result is returned, so the caller learns whether it was accepted
                // or left.
                return k->result();
            };
            resposta = noContrato;
            listas->Contratos.BtnIncluir->click();
            // The list has its new row by now, since the click returned after the contract was
            // saved. The number is kept for every later step.
            contrato = listas->CdsCli_Contratos->FieldByName(QStringLiteral("ID_Contrato"))->AsInteger();
            EXPECT_GT(contrato, 0);
            EXPECT_EQ(listas->CdsCli_Contratos->RecordCount(), 1);
            // Put into force, it is the client's contract in the record's
            // settings at once (the head office's risk map reads it there).
            EXPECT_EQ(f->CdsCli_Ad->FieldByName(QStringLiteral("ID_Contrato"))->AsInteger(), contrato);
            // What the user did not touch was stored with a new contract's
            // defaults: a flag 0 is yes, 1 is no.
            {
                // Columns of the contract and the number expected in each. The last one is the
                // contract's own number: a new contract refers to itself in ID_ContratoSub.
                const struct {
                    const char* coluna;
                    int padrao;
                } padroes[] = {
                    {"ID_Empresa", 1},      {"ID_Local", 0},         {"Status", 0},          {"Tipo_Contrato", 0},
                    {"Orig_Registro", 1},   {"ID_Usu_Cad", kChefe},  {"Cobr_Periodo", 0},    {"Cobr_FuncDem", 0},
                    {"ServMed", 0},         {"Cobr_ServMed", 0},     {"Pgto", 1},            {"Cobr_ExMedAdm", 1},
                    {"Cobr_ExMedPer", 1},   {"Cobr_ExMedRet", 1},    {"Cobr_ExMedMud", 1},   {"Cobr_ExMedDem", 1},
                    {"Cob_ExComplAdm", 1},  {"Cob_ExComplPer", 1},   {"Cob_ExComplRet", 1},  {"Cob_ExComplMud", 1},
                    {"Cob_ExComplDem", 1},  {"Cobr_ExSemRes", 1},    {"ServMed_Periodo", 1}, {"Cobr_ExMedMes", 1},
                    {"Cobr_ExComplMes", 1}, {"Tipo_TabDesc", 0},     {"AdExced_TabDesc", 1}, {"Reajuste", 1},
                    {"ID_ContratoSub", contrato},
                };
                // NULL is turned into 'vazio', so a column that was not filled shows up as such in
                // the failure, next to its name.
                for (const auto& p : padroes)
                    EXPECT_EQ(campo(QStringLiteral("SELECT COALESCE(%1::text, 'vazio') FROM Cli_Contratos"
                                                   " WHERE ID_Contrato = %2")
                                        .arg(QString::fromLatin1(p.coluna))
                                        .arg(contrato)),
                              QString::number(p.padrao))
                        << p.coluna;
            }
            captura(f, kPasta, "06-cliente-contrato-em-vigencia");

            // --- Reopened for an observation and an earlier last charge only:
            // the contract row is not changed, the last charge is saved all
            // the same ---
            resposta = [&](QDialog* c) {
                auto* k = dynamic_cast<TFrmCadCli_Contratos*>(c);
                if (!k)
                    return int(mrCancel);
                k->PgcContrato->setCurrentWidget(k->TbsFaturamento);
                log.answer(mbYes);
                Q_EMIT k->ServMed.Alterar->linkActivated(QStringLiteral("#"));
                EXPECT_TRUE(k->ServMed.UltCobranca->isEnabled());
                // One month earlier than what the first save stored, so the check below can tell
                // the second save from the first.
                digitaData(k->ServMed.UltCobranca, penultimoMes);
                ClientDataSet* obs = k->CdsCli_ContrObs;
                // The observation has a row of its own, which may not exist yet, so it is added or
                // edited as the case may be.
                if (obs->IsEmpty())
                    obs->Append();
                else
                    obs->Edit();
                obs->FieldByName(QStringLiteral("Obs"))->SetAsString(QStringLiteral("Cobrança revista com o cliente."));
                fConfirmaJanela(log, k, k->Painel.BtnOk);
                return k->result();
            };
            listas->Contratos.BtnEditar->click();
            // All the client's rows are joined into one text, so an extra row would show as well
            // as a wrong value. The month chosen is stored with closing day 10: for January 2024
            // the result is 0|1|2024-01-10.
            EXPECT_EQ(campo(QStringLiteral("SELECT string_agg(concat_ws('|', ID_Local, ID_Empresa, Dta_UltCobranca), ',')"
                                           " FROM Cli_Controle WHERE ID_Cliente = %1")
                                .arg(kCliente)),
                      QStringLiteral("0|1|%1").arg(QDate(penultimoMes.year(), penultimoMes.month(), 10)
                                                       .toString(Qt::ISODate)));
            EXPECT_EQ(campo(QStringLiteral("SELECT Obs FROM Cli_ContrObs WHERE ID_Contrato = %1").arg(contrato)),
                      QStringLiteral("Cobrança revista com o cliente."));

            // --- Reopened: services, the scanned copy, the cancellation ---
            resposta = [&](QDialog* c) {
                auto* k = dynamic_cast<TFrmCadCli_Contratos*>(c);
                if (!k)
                    return int(mrCancel);
                EXPECT_TRUE(k->Existente());
                EXPECT_EQ(k->DBEdID_Contrato->text(), QString::number(contrato));
                // The place can be chosen only while the contract is new.
                EXPECT_FALSE(k->LcbID_Local->isEnabled());
                EXPECT_TRUE(k->PgcContrato->isTabVisible(k->PgcContrato->indexOf(k->TbsDigitalizado)));

                // Two additional services from the product search.
                k->PgcContrato->setCurrentWidget(k->TbsItens);
                // From here on resposta answers the windows opened from the contract, one after
                // another. The function running for the contract is a copy, so replacing it does
                // no harm.
                resposta = [&](QDialog* p) {
                    auto* pesquisa = dynamic_cast<TFrmPesquisa*>(p);
                    if (!pesquisa)
                        return int(mrCancel);
                    pesquisa->EdTextoPesquisa->setText(QStringLiteral("Serviço Percurso"));
                    pesquisa->BtnPesquisa->click();
                    // With both services selected, one OK brings two items into the contract.
                    pesquisa->DBGridPesquisa->SelectAll();
                    captura(pesquisa, kPasta, "07-pesquisa-servicos");
                    pesquisa->BtnOk->click();
                    return pesquisa->result();
                };
                log.clear();
                k->BtnInItens->click();
                EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                EXPECT_EQ(k->CdsCli_ContrItens->RecordCount(), 2);
                // The ergonomic report charged yearly in December.
                EXPECT_TRUE(k->CdsCli_ContrItens->Locate(QStringLiteral("ID_Produto"), 990382));
                resposta = [&](QDialog* i) {
                    auto* item = dynamic_cast<TFrmCadCli_ContrItens*>(i);
                    if (!item)
                        return int(mrCancel);
                    // Index 3 is stored as Tipo_Cobr 3 and opens the month field for typing, as
                    // the next line checks. The other service keeps type 1 and has no month.
                    escolheIndice(item->CmbTipo_Cobr, 3);
                    EXPECT_FALSE(item->DBEdMesCobr->isReadOnly());
                    escreve(item->DBEdMesCobr, QStringLiteral("12"));
                    captura(item, kPasta, "08-servico-anual");
                    fConfirmaJanela(log, item, item->Painel.BtnOk);
                    return item->result();
                };
                k->BtnEdItens->click();
                captura(k, kPasta, "09-contrato-servicos-adicionais");

                // The signed copy: a document, its upload, its view.
                k->PgcContrato->setCurrentWidget(k->TbsDigitalizado);
                resposta = [&](QDialog* x) {
                    auto* doc = dynamic_cast<TFrmDoctos_Anexo*>(x);
                    if (!doc)
                        return int(mrCancel);
                    // The type is not asked when the document belongs to a contract. The query at
                    // the end finds it stored as 1.
                    EXPECT_TRUE(doc->CmbTipo_Docto->isHidden());
                    escreve(doc->DBEdDescricao, QStringLiteral("Contrato assinado"));
                    digitaData(doc->DtpDta_Docto, QDate(2024, 1, 31));
                    captura(doc, kPasta, "10-documento");
                    fConfirmaJanela(log, doc, doc->Painel.BtnOk);
                    return doc->result();
                };
                k->Doctos->BtnIncluir->click();
                EXPECT_EQ(k->Doctos->CdsDoctos_Anexo->RecordCount(), 1);
                resposta = [&](QDialog* a) {
                    auto* arquivo = qobject_cast<QFileDialog*>(a);
                    if (!arquivo)
                        return int(mrCancel);
                    EXPECT_EQ(arquivo->windowTitle(), QStringLiteral("Capturar Resultado"));
                    // Picks the file by its path, as if the user had browsed to it; mrOk then
                    // accepts the choice.
                    arquivo->selectFile(pdf);
                    return int(mrOk);
                };
                log.clear();
                k->Doctos->BtnUpLoad->click();
                EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
                EXPECT_TRUE(k->Doctos->BtnVisualizar->isEnabled());
                // Opens the document through QDesktopServices, which hands its path to aberturas.
                // The path is examined after all the windows have closed.
                k->Doctos->BtnVisualizar->click();
                captura(k, kPasta, "11-contrato-digitalizado");

                // Cancelled: the date is required, then a reason from the search.
                k->PgcContrato->setCurrentIndex(0);
                // Marks the contract as cancelled with the date still empty, so the OK below must
                // be refused and the window must stay open for the date.
                k->DBCkbStatus->click();
                log.clear();
                k->Painel.BtnOk->click();
                EXPECT_TRUE(k->isVisible());
                EXPECT_TRUE(log.texts().join(u'|').contains(QStringLiteral("Data Cancelamento")))
                    << log.texts().join(u'|').toStdString();
                // Yesterday, so that the date stored cannot be mistaken for a default of today.
                digitaData(k->DtpDta_Cancelamento, hoje.addDays(-1));
                resposta = [&](QDialog* p) { return fEscolhePesquisa(p, QStringLiteral("Encerramento")); };
                Q_EMIT k->LbPesqMotCancContr->linkActivated(QStringLiteral("#"));
                EXPECT_EQ(k->EdDsc_MotCancContr->text(), QStringLiteral("Encerramento das atividades"));
                captura(k, kPasta, "12-contrato-cancelado");
                fConfirmaJanela(log, k, k->Painel.BtnOk);
                return k->result();
            };
            listas->Contratos.BtnEditar->click();

            // --- The charges made ---
            resposta = [&](QDialog* c) {
                auto* cob = dynamic_cast<TFrmCadCli_Cobrancas*>(c);
                if (!cob)
                    return int(mrCancel);
                EXPECT_EQ(cob->CdsCli_Cobrancas->RecordCount(), 1);
                captura(cob, kPasta, "13-cobrancas-realizadas");
                cob->BtnFechar->click();
                return cob->result();
            };
            listas->BtnCobrancas->click();
            // No further window is expected. With the responder empty, one that did open would be
            // cancelled.
            resposta = {};
            f->BtnCancelar->click();
            return f->result();
        }
        return int(mrCancel);
    };
    // Runs before all the responders above, which are only defined so far and start with the click
    // below. The window of charges therefore finds this one row.
    sql(QStringLiteral("INSERT INTO Cli_Cobrancas (ID_Cliente, ID_Empresa, Dta_Inicio, Dta_Cobranca, ID_Local,"
                       " ID_Contrato, ServMedCalc, ServMTCalc) VALUES (%1, 1, '2024-01-01', '2024-01-31', 0, NULL, 0, 1)")
            .arg(kCliente));
    // Everything from the client record to the charges happens inside this call, so the checks
    // below see the final state of the database.
    Guard([&] { frm->BtnIncluirClick(frm->BtnEditar); });
    ASSERT_TRUE(clienteVisto);
    ASSERT_GT(contrato, 0);

    // concat_ws leaves out NULLs, so an empty column would shift the rest and fail the comparison.
    // After the dates and 32.50 come ServMed_Periodo 1, company 1 with account 938 for each of the
    // two groups, then Status 1 for cancelled, yesterday's date and the reason.
    EXPECT_EQ(campo(QStringLiteral("SELECT concat_ws('|', ID_ContratoSub, ID_Local, ID_Empresa, Dta_IniContrato::date,"
                                   " Dta_FinContrato::date, Vlr_ServMed, ServMed_Periodo, ID_EmpServMed, ID_CtaServMed,"
                                   " ID_EmpServMT, ID_CtaServMT, Status, Dta_Cancelamento::date, ID_MotCancContr)"
                                   " FROM Cli_Contratos WHERE ID_Contrato = %1")
                        .arg(contrato)),
              QStringLiteral("%1|0|1|2024-01-31|2025-01-30|32.50|1|1|938|1|938|1|%2|%3")
                  .arg(contrato)
                  .arg(hoje.addDays(-1).toString(Qt::ISODate))
                  .arg(kMotivo));
    // One company bills both groups: one last-charge row, on the closing day,
    // as the second save left it.
    EXPECT_EQ(campo(QStringLiteral("SELECT string_agg(concat_ws('|', ID_Local, ID_Empresa, Dta_UltCobranca), ',')"
                                   " FROM Cli_Controle WHERE ID_Cliente = %1")
                        .arg(kCliente)),
              QStringLiteral("0|1|%1").arg(QDate(penultimoMes.year(), penultimoMes.month(), 10).toString(Qt::ISODate)));
    EXPECT_EQ(campo(QStringLiteral("SELECT string_agg(concat_ws('|', ID_Produto, Tipo_Cobr, Vlr_Venda,"
                                   " coalesce(MesCobr::text, '-'), Vlr_Custo), ',' ORDER BY ID_Produto)"
                                   " FROM Cli_ContrItens WHERE ID_Contrato = %1")
                        .arg(contrato)),
              QStringLiteral("990381|1|350.00|-|120.00,990382|3|350.00|12|0.00"));
    // With no such row the value converts to 0, which the next check refuses. The number is also
    // part of the file name expected below.
    const int docto = valorSql(QStringLiteral("SELECT ID_DoctoAnexo FROM Doctos_Anexo WHERE ID_Cliente = %1 AND"
                                              " ID_Registro = %2 AND Tipo_Docto = 1 AND trim(Extensao) = 'pdf'")
                                   .arg(kCliente)
                                   .arg(contrato))
                          .toInt();
    ASSERT_GT(docto, 0);
    // Viewed from the user's private temporary folder, under its stored name.
    ASSERT_EQ(aberturas.abertos.size(), 1);
    const QFileInfo aberto(aberturas.abertos.first());
    // The name is built from the numbers of the contract and the document, not from the
    // contrato-assinado.pdf that was uploaded.
    EXPECT_EQ(aberto.fileName(), QStringLiteral("Contrato_%1_%2.pdf").arg(contrato).arg(docto));
    EXPECT_TRUE(aberto.exists());
    // Nothing may remain after masking the folder's permissions with those of group and others. A
    // folder with mode 0700 passes; one with 0755 still has read and execute for both and fails.
    EXPECT_EQ(QFileInfo(aberto.absolutePath()).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther
                                                               | QFileDevice::ExeGroup | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    QFile aberto2(aberto.absoluteFilePath());
    ASSERT_TRUE(aberto2.open(QIODevice::ReadOnly));
    // The same bytes as written at the start, so the upload, the storage and the copy for viewing
    // changed nothing.
    EXPECT_EQ(aberto2.readAll(), QByteArray("%PDF-1.4\n% contrato assinado\n%%EOF\n"));
}

} // namespace

#include "test_percurso_contratos.moc"
