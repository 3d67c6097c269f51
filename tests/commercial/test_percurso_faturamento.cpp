// Invoicing and readjustment from the main window as a user goes: on
// "Contratos" the supervisor lists a client with a monthly contract due (per
// capita R$ 30,00, 12 employees, last charge last month), saves its statement
// as PDF and mails it to the suite's SMTP server from the statement panel, and
// invoices it; "Pedidos de Vendas" finds an approved order; on "Reajuste de
// Contratos" the contract is readjusted by the company's 5 % and its new values
// are read back. With VEMO_CAPTURAS the windows are saved as pictures.
// Then, each on a client of its own: an order linked to a contract charged
// once over two periods, and an invoice cancelled on "Notas Fiscais Emitidas
// (NF-e)" whose period "Contratos" invoices again.

#include "ComercialTestSupport.h"
#include "SmtpSuiteSupport.h"

#include "commercial/UFatContratos.h"
#include "commercial/UFatPedidos.h"
#include "commercial/UReaj_Contratos.h"
#include "commercial/UDemoFinanceiro.h"
#include "finance/Financeiro.h"
#include "finance/UModNF_Emitidas.h"
#include "finance/UNF.h"
#include "config/PercursoTestSupport.h"
#include "platform/mail/MimeReader.h"
#include "platform/ui/DBGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

using namespace vemo;
using namespace vemo::test;

namespace {

// Three user journeys run against the real main window and a database seeded by SQL. Each one
// inserts its client through contratoMensal, logs in with a supervisor of its own, and installs a
// ModalScope handler before fEscolheEntrada opens a screen, so the handler drives the dialog while
// that call is still running. The handler closes the dialog itself, and the effects are then read
// back from the database, the message log or the mail server. The log carries state between steps:
// an answer has to be given before the action that asks for it, and old texts have to be cleared
// before an exact comparison.
constexpr int kSupervisorFat = 960870;
constexpr int kClienteFat = 960871;
// Folder name handed to captura with every picture of the first test; the numeric prefixes of the
// picture names follow the order of the steps.
const char* const kPastaFat = "86";

// A client with a monthly per-capita contract (R$ 30,00, 12 employees) last
// charged on the given day, and the company's 2 % service code.
void contratoMensal(int cliente, const QString& nome, const QString& cnpj, const QDate& ultCobranca)
{
    // Today comes from the database and not from the local clock, so the seeded dates agree with
    // what the server itself calls CURRENT_DATE.
    const QDate hoje = valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate();
    // The trade name is the first word of the name, so "Boreal Transportes Ltda" gives "Boreal".
    // Cod_Cliente is the id less 960000, 871 for client 960871, so ids passed in should stay above
    // 960000. The e-mail is the address the mail check of the first test looks for.
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Fantasia, Tipo_Pessoa, Nro_Docto, Fone1, Email, Cliente,"
                       " Status, Cod_Cliente) VALUES (%1, '%2', '%3', 1, '%4', '1140041234', 'financeiro@boreal.com.br',"
                       " 1, 0, %5)")
            .arg(cliente)
            .arg(nome, nome.section(u' ', 0, 0), cnpj)
            .arg(cliente - 960000));
    // The client's id doubles as its contract's id, here and in Cli_Contratos, which lets the
    // tests look the contract up by the client constant. The closing day is the length of the last
    // charged month, for example 30 when that was April. Qtde_Func 12 is the multiplier behind the
    // expected 12 x 30.00 = 360.00.
    sql(QStringLiteral("INSERT INTO Cli_AD (ID_Cliente, ID_Contrato, Recibo, Dia_Fechamento, Dia_Vencimento,"
                       " Tipo_Empresa, Qtde_Func) VALUES (%1, %1, 1, %2, 10, 0, 12)")
            .arg(cliente)
            .arg(ultCobranca.daysInMonth()));
    // The contract ends today, so it still covers the current date whenever the suite runs. The
    // two prices are the base values the readjustment test later expects to find raised.
    sql(QStringLiteral("INSERT INTO Cli_Contratos (ID_Contrato, ID_Cliente, ID_Empresa, ID_Local, Status, Reajuste,"
                       " Cobr_Periodo, ID_EmpServMed, Dta_IniContrato, Dta_FinContrato, ServMed, Cobr_ServMed,"
                       " Vlr_ServMed, Vlr_Consulta) VALUES (%1, %1, 1, 0, 0, 0, 0, 1, DATE '2024-01-01', '%2', 0, 0,"
                       " 30.00, 80.00)")
            .arg(cliente)
            .arg(hoje.toString(Qt::ISODate)));
    // Dta_UltCobranca decides which period is due next: with 30 April here, the next one starts on
    // 1 May.
    sql(QStringLiteral("INSERT INTO Cli_Controle (ID_Cliente, ID_Local, ID_Empresa, Dta_UltCobranca)"
                       " VALUES (%1, 0, 1, '%2')")
            .arg(cliente)
            .arg(ultCobranca.toString(Qt::ISODate)));
    // The service code has a fixed id shared by all clients of this helper, so a row left by an
    // earlier call is kept instead of failing on the duplicate key.
    sql(QStringLiteral("INSERT INTO Tab_CodServico (ID_TabCodServico, ID_Empresa, Cod_Servico, Descricao, Pct_Aliquota)"
                       " VALUES (91, 1, '4.03', 'Serviços médicos', 2) ON CONFLICT DO NOTHING"));
    // The insert only guarantees that company 1 has a row; the update after it then sets the
    // values whether the row is new or was already there.
    sql(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa) VALUES (1) ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("UPDATE Emp_Cfg SET ID_TabCodServico = 91, Tipo_NF = 0 WHERE ID_Empresa = 1"));
}

// The last day of the month of the given day.
QDate fimDoMes(const QDate& dia)
{
    // Callers pass a day already moved by addMonths, which keeps the day number or cuts it to a
    // shorter month: 30 April less one month is 30 March, and this makes it 31 March. Without it
    // the last charge would fall inside a month on some run dates.
    return QDate(dia.year(), dia.month(), dia.daysInMonth());
}

// Fixture of the long journey: one supervisor, one client with a contract due, one approved order
// and the company's readjustment percentage, all in place before the program starts.
class PercursoFaturamento : public ComercialServidor {
protected:
    // The base SetUp runs first, since everything after it writes to the database. The last charge
    // is put at the end of the previous month, so the period due starts on the first day of the
    // current one.
    void SetUp() override
    {
        ComercialServidor::SetUp();
        fCriaSupervisor(kSupervisorFat, QStringLiteral("Vera Faturamento"), QStringLiteral("vera86"),
                        QStringLiteral("V3raFat86"));
        const QDate hoje = valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate();
        contratoMensal(kClienteFat, QStringLiteral("Boreal Transportes Ltda"), QStringLiteral("12345678000195"),
                       fimDoMes(hoje.addMonths(-1)));
        // An order approved today, to be invoiced with a sale invoice.
        sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, Status, Situacao, Tipo_Pedido,"
                           " Tipo_Fatura, Dta_Aprovacao, Dta_Cad, Vlr_TotalCalc) VALUES (1, 98701, %1, 1, 0, 2, 1, '%2',"
                           " '%2', 245.50)")
                .arg(kClienteFat)
                .arg(hoje.toString(Qt::ISODate)));
        // contratoMensal has already made sure of the row for company 1, so here the conflict
        // branch does the work and changes the percentage alone, leaving the service code set
        // before untouched.
        sql(QStringLiteral("INSERT INTO Emp_Cfg (ID_Empresa, Pct_Reajuste) VALUES (1, 5)"
                           " ON CONFLICT (ID_Empresa) DO UPDATE SET Pct_Reajuste = 5"));
    }
};

// The steps share one program session and one client, so their order matters: the contract is
// invoiced at its original price before the readjustment raises it. Each screen has its own
// ModalScope in a block of its own, so one handler is gone before the next is installed.
TEST_F(PercursoFaturamento, ContractsDueTheOrdersScreenAndAReadjustmentByFivePercent)
{
    RespostaLogin vera{QStringLiteral("vera86"), QStringLiteral("V3raFat86")};
    auto frm = fIniciaPrograma(vera);
    // Confirms that the session belongs to the supervisor created in SetUp before any screen is
    // opened; the rest would mean nothing under another user.
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kSupervisorFat);
    // The installation's mail server: the suite's.
    SmtpTestServer smtp(fSmtpSemTls());
    // The port is written to the mail settings only after the server has started, and a failed
    // start ends the test here.
    ASSERT_TRUE(smtp.Start());
    pConfiguraSmtp(smtp.Port());
    // Its path is the program folder from which the expected place of the saved statement is
    // worked out below.
    const PastaProgramaScope programa;
    // Declared outside the handler because the attachment's name is compared with it after the
    // dialog has closed.
    QString demonstrativo;

    // --- "Contratos": the monthly contract due, its statement panel ---
    {
        // The handler answers any other dialog with mrCancel, so an unexpected window does not
        // block the run. It returns an int, which rules out the ASSERT macros inside it, as they
        // need a void function; checks here are EXPECT and the steps go on after a failure.
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmFatContratos*>(d);
            if (!f)
                return int(mrCancel);
            fNaTela(f);
            confereNaTela(f);
            EXPECT_EQ(f->CmbFatura->currentText(), QStringLiteral("Notas Fiscais"));
            EXPECT_EQ(f->LbInicial->text(), QStringLiteral("Vencimento Inicial"));
            captura(f, kPastaFat, "01-contratos-filtro");
            // Days 1 to 31 span every possible due day, so the contract's due day 10 is inside the
            // range whatever the month.
            digita(f->EdDiaInicial, QStringLiteral("1"));
            digita(f->EdDiaFinal, QStringLiteral("31"));
            f->BtnPesquisa->click();
            // The caption tells the state of the button: "Nova Pesquisa" means a result is being
            // shown, and the next click discards it, as the end of this block does.
            EXPECT_EQ(f->BtnPesquisa->text(), QStringLiteral("Nova Pesquisa")) << log.texts().join(u'|').toStdString();
            // Besides proving that the client is listed, Locate leaves the dataset on its row; the
            // field reads below, including those that build the statement's path, depend on that
            // position.
            EXPECT_TRUE(f->CdsCli_Cobrancas->Locate(QStringLiteral("ID_Cliente"), kClienteFat));
            EXPECT_EQ(f->CdsCli_Cobrancas->FieldByName(QStringLiteral("Nome_Cliente"))->AsString(),
                      QStringLiteral("Boreal Transportes Ltda"));
            EXPECT_TRUE(f->Barra.BtnFaturar->isEnabled());
            EXPECT_FALSE(f->CmbPeriodicidade->isEnabled());
            EXPECT_TRUE(f->PnlDemonstrativo->isVisible());
            captura(f, kPastaFat, "02-contratos-lista");
            // Emits the label's signal directly, as a click on its link would, to open the
            // statement panel whose buttons are used next.
            f->LbDemonstrativo->linkActivated(QStringLiteral("#"));
            EXPECT_TRUE(f->BtnSal_PDF->isVisible());
            captura(f, kPastaFat, "03-contratos-demonstrativo");
            // The statement saved as PDF in BOLETOS/MMYYYY of the program
            // folder, then mailed to the client's financial address.
            {
                // The expected path is built from the current row with the same folder and file
                // name functions the application offers, so a change of naming rule in them needs
                // no change here.
                commercial::LinhaDemonstrativo l;
                l.sNome_Cliente = f->CdsCli_Cobrancas->FieldByName(QStringLiteral("Nome_Cliente"))->AsString();
                l.sNro_Docto = f->CdsCli_Cobrancas->FieldByName(QStringLiteral("Nro_Docto"))->AsString();
                l.dDta_Cobranca = f->CdsCli_Cobrancas->FieldByName(QStringLiteral("Dta_Cobranca"))->AsDateTime().date();
                demonstrativo = QDir(commercial::fPastaDemonstrativos(programa.path(),
                                                                      l.dDta_Cobranca))
                                    .filePath(commercial::fArquivoDemonstrativo(l));
            }
            // The log is emptied before each button so that the exact comparison sees the messages
            // of that one action and would notice an extra one.
            log.clear();
            f->BtnSal_PDF->click();
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Arquivo salvo com sucesso!. Quantidade: 1")});
            EXPECT_TRUE(QFile::exists(demonstrativo)) << demonstrativo.toStdString();
            log.clear();
            f->BtnSal_Email->click();
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("E-mail enviado com sucesso!. Quantidade: 1")});
            captura(f, kPastaFat, "03a-contratos-demonstrativo-enviado");
            // "Faturar": the batch's invoice with its taxes and net.
            log.answer(mbYes);
            // The yes was given on the line before because the question comes up during this call.
            // The click handler is called directly, not through the toolbar button.
            Guard([&] { f->BtnFaturarClick(); });
            EXPECT_TRUE(f->Barra.LbLote->text().startsWith(QStringLiteral("Lote de Fatura: 0")))
                << log.texts().join(u'|').toStdString();
            EXPECT_EQ(f->Barra.LbQtde->text(), QStringLiteral("Quantidade: 1")) << log.texts().join(u'|').toStdString();
            // The dataset's Tag carries the number of the batch just made, so a value above zero
            // means that a batch exists. faturaContrato returns this same value, and it is matched
            // against NF.ID_LoteFatura.
            EXPECT_GT(f->CdsNFs->Tag(), 0);
            // Once invoiced, the list can't be invoiced a second time from this state; a new
            // search has to come first.
            EXPECT_FALSE(f->Barra.BtnFaturar->isEnabled());
            EXPECT_TRUE(f->Barra.LbTotalLiquido->isVisible());
            captura(f, kPastaFat, "03b-contratos-faturados");
            // This click leaves the result instead of searching: the count falls back to zero and
            // invoicing stays disabled.
            f->BtnPesquisa->click();
            EXPECT_EQ(f->Barra.LbQtde->text(), QStringLiteral("Quantidade: 0"));
            EXPECT_FALSE(f->Barra.BtnFaturar->isEnabled());
            f->reject();
            return int(mrCancel);
        });
        // Opens the screen and runs the handler above, so the checks inside it have finished when
        // this call returns.
        fEscolheEntrada(*frm, frm->LvFaturamento, QStringLiteral("Contratos"));
    }
    {
        const QList<ReceivedMail> mails = smtp.Mails();
        // Exactly one message also shows that saving the PDF and invoicing sent no mail of their
        // own. It is an ASSERT because the first element is read next.
        ASSERT_EQ(mails.size(), 1);
        EXPECT_TRUE(mails[0].recipients.contains(QStringLiteral("financeiro@boreal.com.br")))
            << mails[0].recipients.join(u',').toStdString();
        const MimePart m = ParseMime(mails[0].data);
        // The body comes first and the attached PDF second; the size has to be certain before
        // either index is used.
        ASSERT_EQ(m.parts.size(), 2);
        EXPECT_EQ(QString::fromUtf8(m.parts[1].Param("content-disposition", "filename")),
                  QFileInfo(demonstrativo).fileName());
        EXPECT_TRUE(QString::fromUtf8(m.parts[0].Decoded()).contains(QStringLiteral("Departamento Financeiro")));
    }

    // --- "Pedidos de Vendas": the screen on its filter ---
    {
        // Follows the same pattern as the contracts screen, this time with the order 98701 seeded
        // in SetUp.
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmFatPedidos*>(d);
            if (!f)
                return int(mrCancel);
            fNaTela(f);
            EXPECT_EQ(f->CmbTipo_Fatura->currentText(), QStringLiteral("Notas Vendas"));
            EXPECT_EQ(f->CmbFiltro->itemText(0), QStringLiteral("Data Aprovação"));
            captura(f, kPastaFat, "04-pedidos-filtro");
            // The approved order by its number.
            escolhe(f->CmbFiltro, QStringLiteral("Número Pedido"));
            // Choosing the filter by number is what brings up the number field, so the filter has
            // to be chosen before anything is typed.
            EXPECT_TRUE(f->EdNumInicial->isVisible());
            digita(f->EdNumInicial, QStringLiteral("98701"));
            f->BtnPesquisa->click();
            EXPECT_EQ(f->BtnPesquisa->text(), QStringLiteral("Nova Pesquisa")) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(f->Barra.LbQtde->text(), QStringLiteral("Quantidade: 1"));
            // The seeded 245.50 in Brazilian format. The same count and total are expected again
            // after invoicing, which shows that the order went into the invoice whole.
            EXPECT_EQ(f->Barra.LbTotal->text(), QStringLiteral("Total: R$ 245,50"));
            EXPECT_TRUE(f->Barra.BtnFaturar->isEnabled());
            captura(f, kPastaFat, "05-pedidos-lista");
            log.answer(mbYes);
            Guard([&] { f->BtnFaturarClick(); });
            EXPECT_GT(f->CdsNFs->Tag(), 0) << log.texts().join(u'|').toStdString();
            EXPECT_EQ(f->Barra.LbQtde->text(), QStringLiteral("Quantidade: 1"));
            EXPECT_EQ(f->Barra.LbTotal->text(), QStringLiteral("Total: R$ 245,50"));
            EXPECT_TRUE(f->Barra.LbTotalLiquido->isVisible());
            captura(f, kPastaFat, "05b-pedidos-faturados");
            f->reject();
            return int(mrCancel);
        });
        fEscolheEntrada(*frm, frm->LvFaturamento, QStringLiteral("Pedidos de Vendas"));
    }

    // --- "Reajuste de Contratos": 5 % on the contract's base values ---
    log.clear();
    {
        // Two attempts in one dialog: the first with nothing ticked must change nothing and ask
        // nothing, the second applies the percentage to the base values.
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmReaj_Contratos*>(d);
            if (!f)
                return int(mrCancel);
            confereNaTela(f);
            // The screen proposes the percentage stored for the company in SetUp; nothing is typed
            // here.
            EXPECT_EQ(f->LbPct_Reajuste->text(), QStringLiteral("5"));
            // Nothing of "Reajustar também" ticked: told what to tick, not asked.
            f->BtnFrmPPRABase->click();
            // A single text means that the hint appeared without the confirmation question. No
            // answer has been given for this click.
            EXPECT_EQ(log.texts().size(), 1) << log.texts().join(u'|').toStdString();
            EXPECT_TRUE(log.texts().value(0).startsWith(
                QStringLiteral("Nada a reajustar: marque em \"Reajustar também\" o que deseja reajustar")))
                << log.texts().join(u'|').toStdString();
            // Removes the hint, so that the comparison after the dialog holds just the question
            // and the result of the second attempt.
            log.clear();
            f->ChkValoresBase->setChecked(true);
            captura(f, kPastaFat, "06-reajuste");
            log.answer(mbYes);
            f->BtnFrmPPRABase->click();
            f->reject();
            return int(mrCancel);
        });
        fEscolheEntrada(*frm, frm->LvFinanceiro, QStringLiteral("Reajuste de Contratos"));
    }
    // Compares the whole log in order: the question first, then the success message. The count of
    // one record shows that no other contract was touched.
    EXPECT_EQ(log.texts(), (QStringList{QStringLiteral("Deseja realmente aplicar este reajuste?"),
                                        QStringLiteral("Reajuste realizado com sucesso!\n1 registro(s) alterado(s).")}));
    // Both prices rise by 5 %: 30.00 x 1.05 = 31.50 and 80.00 x 1.05 = 84.00. They are read from
    // the table, not from the screen.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_ServMed || '/' || Vlr_Consulta FROM Cli_Contratos WHERE ID_Contrato = %1")
                           .arg(kClienteFat))
                  .toString(),
              QStringLiteral("31.50/84.00"));
}

// Fixture without data of its own: each test seeds its supervisor and client, and shares the
// invoicing step below, which can be run several times in one session.
class PercursoContratoVinculado : public ComercialServidor {
protected:
    // "Contratos" from the main window: the client's due period found by its
    // days and invoiced. The batch, and the period's first day in inicio.
    int faturaContrato(TFrmPrincipal& frm, int cliente, QDate& inicio)
    {
        // Stays 0, with inicio left as the caller passed it, when the contracts screen never
        // opens; callers can therefore tell failure from a real batch number.
        int lote = 0;
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmFatContratos*>(d);
            if (!f)
                return int(mrCancel);
            fNaTela(f);
            digita(f->EdDiaInicial, QStringLiteral("1"));
            digita(f->EdDiaFinal, QStringLiteral("31"));
            f->BtnPesquisa->click();
            EXPECT_TRUE(f->CdsCli_Cobrancas->Locate(QStringLiteral("ID_Cliente"), cliente))
                << log.texts().join(u'|').toStdString();
            // Taken from the row Locate has just selected, before invoicing changes what the
            // screen shows.
            inicio = f->CdsCli_Cobrancas->FieldByName(QStringLiteral("Dta_Inicio"))->AsDateTime().date();
            log.answer(mbYes);
            Guard([&] { f->BtnFaturarClick(); });
            EXPECT_EQ(f->Barra.LbQtde->text(), QStringLiteral("Quantidade: 1")) << log.texts().join(u'|').toStdString();
            // Has to be read while the dialog is still open, since the dataset belongs to it.
            lote = f->CdsNFs->Tag();
            f->reject();
            return int(mrCancel);
        });
        fEscolheEntrada(frm, frm.LvFaturamento, QStringLiteral("Contratos"));
        return lote;
    }
};

// A contract with an order linked to it ("Vinculado ao Contrato", one
// instalment), invoiced from "Contratos" over two periods in a row as the
// user goes: the per-capita line each period (its product the
// installation's own), the linked order on the first invoice only.

TEST_F(PercursoContratoVinculado, ALinkedOrderIsChargedOnceOverTwoPeriods)
{
    // These local constants hide the ones of the same name at the top, giving this test a client
    // and supervisor apart from those of the first journey.
    constexpr int kSupervisorFat = 960950;
    constexpr int kClienteFat = 960951;
    fCriaSupervisor(kSupervisorFat, QStringLiteral("Vera Vinculado"), QStringLiteral("vera88"),
                    QStringLiteral("V3raFat88"));
    const QDate hoje = valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate();
    const QDate doisMeses = hoje.addMonths(-2);
    // The last charge lies at the end of the month before last, which leaves two periods to
    // invoice. On 15 June it is 30 April, and the periods start on 1 May and 1 June.
    contratoMensal(kClienteFat, QStringLiteral("Austral Cargas Ltda"), QStringLiteral("11444777000161"),
                   fimDoMes(doisMeses));
    sql(QStringLiteral("INSERT INTO Produtos (ID_Produto, Descricao, Tipo_Produto) VALUES (960952, 'Treinamento CIPA', 2)"));
    sql(QStringLiteral("INSERT INTO Cond_Pgto (ID_CondPgto, Descricao) VALUES (872, 'À vista vinculado')"));
    // One instalment of 100 % after 30 days; this is why the order is expected to end with one
    // instalment invoiced out of one.
    sql(QStringLiteral("INSERT INTO Cond_PgtoParc (ID_CondPgto, Qtde_Dias, Percentual) VALUES (872, 30, 100)"));
    sql(QStringLiteral("INSERT INTO Cond_PgtoEmp (ID_Empresa, ID_CondPgto) VALUES (1, 872)"));
    // Approval 90 days back falls before the first of the two periods begins, as that start is at
    // most 61 days ago. The order is therefore already approved for both, and charging it once
    // can't be put down to its date.
    sql(QStringLiteral("INSERT INTO Pedidos (ID_Empresa, ID_Pedido, ID_Cliente, ID_Local, Tipo_Pedido, Tipo_Fatura,"
                       " Status, ID_CondPgto, Vlr_Total, Vlr_TotalCalc, Dta_Aprovacao) VALUES (1, 98702, %1, 0, 3, 1,"
                       " 1, 872, 200, 200, CURRENT_DATE - 90)")
            .arg(kClienteFat));
    sql(QStringLiteral("INSERT INTO Ped_Itens (ID_Empresa, ID_Pedido, ID_Item, ID_Produto, Qtde, Vlr_Unitario,"
                       " Vlr_SubTotal, Tipo_Item) VALUES (1, 98702, 1, 960952, 1, 200, 200, 1)"));
    RespostaLogin vera{QStringLiteral("vera88"), QStringLiteral("V3raFat88")};
    auto frm = fIniciaPrograma(vera);
    // Describes a batch's invoice for this client as "product=subtotal" pairs in item order. With
    // no matching rows the aggregate is NULL and the text empty, so a missing invoice fails the
    // comparison. The lambda needs no capture because kClienteFat is a constant expression.
    const auto itens = [](int lote) {
        return valorSql(QStringLiteral("SELECT string_agg(I.ID_Produto || '=' || I.Vlr_SubTotal, ',' ORDER BY I.ID_Item)"
                                       " FROM NF INNER JOIN NF_Itens I ON I.ID_NF = NF.ID_NF WHERE NF.ID_Cliente = %1"
                                       " AND NF.ID_LoteFatura = %2")
                            .arg(kClienteFat)
                            .arg(lote))
            .toString();
    };
    QList<int> lotes;
    QList<QDate> inicios;
    // Nothing is reset between the two rounds: the second can find a new period only through what
    // the first one recorded.
    for (int periodo = 0; periodo < 2; ++periodo) {
        QDate inicio;
        lotes << faturaContrato(*frm, kClienteFat, inicio);
        inicios << inicio;
    }
    ASSERT_EQ(lotes.size(), 2);
    ASSERT_EQ(inicios.size(), 2);
    // The first period starts on the day after the last charge, the second a month later. Going
    // through day 1 avoids the cut that addMonths makes at the end of short months.
    EXPECT_EQ(inicios[0], QDate(doisMeses.year(), doisMeses.month(), 1).addMonths(1));
    EXPECT_EQ(inicios[1], inicios[0].addMonths(1));
    // Line one is 12 employees x 30.00 = 360.00, line two the linked order's 200.00. The second
    // batch must hold the first line alone.
    EXPECT_EQ(itens(lotes[0]), QStringLiteral("30=360.00,960952=200.00"));
    EXPECT_EQ(itens(lotes[1]), QStringLiteral("30=360.00"));
    // Checked after both rounds, so a counter of 1 also shows that the second invoice did not
    // count the order again.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Status || ' ' || Parc_Faturada || '/' || Parcelas FROM Pedidos"
                                      " WHERE ID_Empresa = 1 AND ID_Pedido = 98702"))
                  .toString(),
              QStringLiteral("3 1/1"));
}

// From "Contratos" a period is invoiced; on "Notas Fiscais Emitidas (NF-e)"
// its invoice is cancelled with a shipped reason, which cancels its open
// title and frees the period; "Contratos" lists the period again and
// invoices it anew.
TEST_F(PercursoContratoVinculado, AnInvoiceCancelledFreesItsPeriodToBeInvoicedAgain)
{
    // This test goes on to the finance windows, so their forms are registered before the program
    // starts.
    finance::registraForms();
    constexpr int kSupervisorNF = 960953;
    constexpr int kClienteNF = 960954;
    fCriaSupervisor(kSupervisorNF, QStringLiteral("Vera Cancela"), QStringLiteral("vera89"), QStringLiteral("V3raFat89"));
    const QDate hoje = valorSql(QStringLiteral("SELECT CURRENT_DATE")).toDate();
    contratoMensal(kClienteNF, QStringLiteral("Meridional Logística Ltda"), QStringLiteral("22333444000181"),
                   fimDoMes(hoje.addMonths(-1)));
    RespostaLogin vera{QStringLiteral("vera89"), QStringLiteral("V3raFat89")};
    auto frm = fIniciaPrograma(vera);
    QList<QDate> periodos;
    // Invoices the client's due period and keeps its first day. It runs once before and once after
    // the cancellation, so the two entries of periodos can be compared.
    const auto fatura = [&] {
        QDate inicio;
        EXPECT_GT(faturaContrato(*frm, kClienteNF, inicio), 0);
        periodos << inicio;
    };
    fatura();
    // The client alone identifies the invoice here because it has just one at this point; the
    // query would be ambiguous after the second invoicing.
    const int nf = valorSql(QStringLiteral("SELECT ID_NF FROM NF WHERE ID_Cliente = %1").arg(kClienteNF)).toInt();
    ASSERT_GT(nf, 0);

    // Set inside the record window, so it also stays false if that window never opened.
    bool cancelada = false;
    {
        // One handler serves two nested dialogs: the list of invoices, and the invoice record that
        // AbreNF opens from within it. The record is tested for first, and whatever is neither of
        // the two is cancelled.
        ModalScope modal([&](QDialog* d) -> int {
            if (auto* n = dynamic_cast<TFrmNF*>(d)) {
                // Lets pending events run before the state of the button is read.
                QCoreApplication::processEvents();
                EXPECT_TRUE(n->BtnCanc_NF->isEnabled());
                // The reason and date are written straight into the dataset, which has to be in
                // edit mode first, and must be there before the cancel handler is called.
                n->CdsNF->Edit();
                n->CdsNF->FieldByName(QStringLiteral("ID_MotCancNF"))->SetAsInteger(1);
                n->CdsNF->FieldByName(QStringLiteral("Dta_Canc"))->SetAsDateTime(hoje.startOfDay());
                log.answer(mbYes);
                n->BtnCanc_NFClick();
                // The button going disabled is taken as the sign that the cancellation went
                // through; it is read before the window closes.
                cancelada = !n->BtnCanc_NF->isEnabled();
                n->close();
                return int(mrOk);
            }
            auto* l = dynamic_cast<TFrmModNF_Emitidas*>(d);
            if (!l)
                return int(mrCancel);
            escolhe(l->CmbTipo_Pesquisa, QStringLiteral("Data Fatura (RPS)"));
            l->BtnPesquisaClick();
            // Selects the invoice by its id, so AbreNF on the next step opens this one and not
            // whichever row came first.
            EXPECT_TRUE(l->CdsNFs->Locate(QStringLiteral("ID_NF"), QVariantList{nf}))
                << log.texts().join(u'|').toStdString();
            l->AbreNF();
            l->reject();
            return int(mrCancel);
        });
        fEscolheEntrada(*frm, frm->LvFinanceiro, QStringLiteral("Notas Fiscais Emitidas (NF-e)"));
    }
    EXPECT_TRUE(cancelada) << log.texts().join(u'|').toStdString();
    // Situation 1 together with the reason 1 chosen in the record window shows that both were
    // saved to the table.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Situacao || '/' || ID_MotCancNF FROM NF WHERE ID_NF = %1").arg(nf)).toString(),
              QStringLiteral("1/1"));
    // Counted before invoicing again, while the client's titles can come only from the cancelled
    // invoice.
    EXPECT_EQ(linhas(QStringLiteral("Titulos"), QStringLiteral("ID_Pessoa = %1 AND Status = 1").arg(kClienteNF)), 1);

    fatura();
    ASSERT_EQ(periodos.size(), 2);
    // Equal start days prove that the freed period was offered again, not the month after it.
    EXPECT_EQ(periodos[1], periodos[0]);
    // In order of creation by id, the cancelled invoice keeps situation 1 and the new one has 0:
    // invoicing again adds a row and leaves the old one in place.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Situacao::text, ',' ORDER BY ID_NF) FROM NF WHERE ID_Cliente = %1")
                           .arg(kClienteNF))
                  .toString(),
              QStringLiteral("1,0"));
}

} // namespace
