// The finance catalogues from the main window as a user goes, on a new
// installation: its first supervisor completes the provider company in
// "Empresas - Unidades" (its CNPJ, by which its accounts are listed), then
// includes the company's account at bank 001 and, from its bank search,
// sets the bank's fine, late interest and protest, gives it wallet 17
// (variation 019, slips issued by the company) and return code 06; the
// account holds the beneficiary code, agreement 1234567, wallet 17, three
// slip instructions, layout 400 and an opening balance of R$ 1.000,00. Then
// the payment condition "30/60" at 50 % each, the chart of accounts 01 /
// 01.01 / 01.01.001 of revenue, and a history of titles (through the search
// dialog on its module, as the title forms reach it). With VEMO_CAPTURAS the
// windows are saved as pictures.

#include "../clinic/PercursoInstalacaoSupport.h"

#include "core/MainWindowState.h"
#include "core/UPesquisa.h"
#include "finance/UCadBanc_Carteiras.h"
#include "finance/UCadBanc_Ocorrencias.h"
#include "finance/UCadBancos.h"
#include "finance/UCadCond_Pgto.h"
#include "finance/UCadCta_Bancarias.h"
#include "finance/UCadHist_Titulo.h"
#include "finance/UCadPla_Contas.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"
#include "platform/ui/DBRadioGroup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using namespace vemo;
using namespace vemo::test;

namespace {

// The login must yield this very user id: the test compares it with ID_Usuario of the open session
// before it goes on.
constexpr int kChefe = 960371;
const QString kSenhaChefe = QStringLiteral("F1nanc4s");
// Handed to the base fixture and to the captura calls alike. The picture names count up in the
// order the windows are reached, so a step added in between shifts the numbers after it.
const char* const kPasta = "37";

// Fixture for one supervisor whose login and password go to two places: the base constructor and
// the user created in SetUp. The two must stay equal, or the login answered later would not be the
// account that exists.
class PercursoFinanceiro : public PercursoInstalacao {
protected:
    PercursoFinanceiro() : PercursoInstalacao(kPasta, QStringLiteral("lucia37"), kSenhaChefe, {}) {}

    void SetUp() override
    {
        // An override replaces the base SetUp, so the base has to be called by hand, and before
        // the user is created on top of what it prepares.
        PercursoInstalacao::SetUp();
        // A new installation's first supervisor.
        fCriaSupervisor(kChefe, QStringLiteral("Lúcia Financeiro"), QStringLiteral("lucia37"), kSenhaChefe);
    }
};

TEST_F(PercursoFinanceiro, BankAccountConditionChartAndHistoryFromTheMainWindow)
{
    RespostaLogin chefe{QStringLiteral("lucia37"), kSenhaChefe};
    auto frm = fIniciaPrograma(chefe);
    // The login is checked with ASSERT because the later steps act in the name of this supervisor;
    // with another user their failures would say little.
    ASSERT_EQ(dm.CdsUsuConn->FieldByName(QStringLiteral("ID_Usuario"))->AsInteger(), kChefe);
    // The provider company completed first, its CNPJ with it.
    registraEmpresa(*frm);
    // A fatal assertion inside a helper such as registraEmpresa ends that helper alone, not the
    // test. This check carries the stop up to here, since the account is later held by that
    // company.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Nro_Docto FROM Pessoas WHERE ID_Pessoa = 1")).toString(),
              QStringLiteral("45723174000110"));

    // --- The account, and its bank on the way ---
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Contas Bancárias"));
    // The include button of the main window serves whichever list is current, so the test stops
    // here if the accounts did not become the current module.
    ASSERT_EQ(mainWindowState().CpgModulos.Tag, 20);
    captura(frm.get(), kPasta, "01-lista-contas");
    // Collects the object name of each dialog the handler receives. It lives outside the scope
    // below so that it can still be read once the windows are gone.
    QStringList vistos;
    {
        // One handler serves a whole stack of windows. The account form opens the bank search, the
        // search opens the bank form, and that one opens the wallet and return code forms; each
        // time the handler is entered again while the outer call waits inside its click. The value
        // returned is the result of the window just handled, so a branch must finish its own
        // window before it returns.
        ModalScope modal([&](QDialog* d) -> int {
            vistos << d->objectName();
            if (auto* p = dynamic_cast<TFrmPesquisa*>(d)) {
                EXPECT_EQ(p->windowTitle(), QStringLiteral("Vemo® q5 - Pesquisa - Bancos"));
                // The count always tells the rows the grid shows.
                const auto contagem = [p] {
                    // The search may come up with its data set still closed; that counts as zero
                    // rows, the same as an open but empty one.
                    const ClientDataSet* ds = p->DsPesquisa->DataSet();
                    return QString::number(ds->Active() ? ds->RecordCount() : 0) + QStringLiteral(" Registro(s)");
                };
                EXPECT_EQ(p->LbQtdeRegistros->text(), contagem());
                QTest::keyClicks(p->EdTextoPesquisa, QStringLiteral("Banco do Brasil"));
                QTest::keyClick(p->EdTextoPesquisa, Qt::Key_Return);
                EXPECT_EQ(p->DsPesquisa->DataSet()->RecordCount(), 1);
                EXPECT_EQ(p->LbQtdeRegistros->text(), QStringLiteral("1 Registro(s)"));
                captura(p, kPasta, "03-pesquisa-bancos");
                // This click comes back only after the bank form has been filled in and closed by
                // the branch below. OK then hands the edited bank to the account form.
                p->BtnEditar->click();
                p->BtnOk->click();
                return p->result();
            }
            if (auto* b = dynamic_cast<TFrmCadBancos*>(d)) {
                EXPECT_EQ(b->DBEdCod_Banco->text(), QStringLiteral("001"));
                EXPECT_TRUE(b->DBEdCod_Banco->isReadOnly());
                // The amounts are typed with a decimal comma and end up in the table as numbers:
                // "2,000" is read back as 2.000 and "0,033" as 0.033.
                digitaConfirma(b->DBEdMulta_AposVenc, QStringLiteral("2,000"));
                digitaConfirma(b->DBEdJuros_DiaAtraso, QStringLiteral("0,033"));
                digitaConfirma(b->DBEdDias_Protestar, QStringLiteral("5"));
                // The unit is left as the form proposes it. The query after the scope finds "%"
                // stored as 0, for the fine and for the late interest.
                EXPECT_EQ(b->CmbUni_MultaAposVenc->currentText(), QStringLiteral("%"));
                // The bank being changed is saved before its lists change.
                log.answer(mbYes);
                // The yes queued just above must be there before this click, because the question
                // comes up during it. The click returns once the wallet form is closed, so the row
                // count below already includes wallet 17.
                b->Carteiras.BtnIncluir->click();
                EXPECT_TRUE(log.texts().contains(QStringLiteral("Deseja salvar (Gravar) as informações e prosseguir?")));
                EXPECT_EQ(b->Carteiras.Cds->RecordCount(), 1);
                b->PgcBancos->setCurrentWidget(b->OcorRetorno.Tab);
                // The codes the installation ships for the bank, and one added.
                const int enviados = b->OcorRetorno.Cds->RecordCount();
                // The count is compared with the one taken before, not with a fixed number, so a
                // change in the codes the installation brings does not break this step.
                b->OcorRetorno.BtnIncluir->click();
                EXPECT_EQ(b->OcorRetorno.Cds->RecordCount(), enviados + 1);
                b->PgcBancos->setCurrentWidget(b->Carteiras.Tab);
                confereCabeNaTela(b, b->PgcBancos);
                captura(b, kPasta, "04-banco-001");
                b->PgcBancos->setCurrentWidget(b->OcorRetorno.Tab);
                captura(b, kPasta, "05-banco-001-retorno");
                fConfirmaJanela(log, b, b->BtnOk);
                return b->result();
            }
            if (auto* c = dynamic_cast<TFrmCadBanc_Carteiras*>(d)) {
                EXPECT_TRUE(c->Caption().endsWith(QStringLiteral(" - Incluindo novo registro")));
                digitaConfirma(c->DBEdCod_Carteira, QStringLiteral("17"));
                digitaConfirma(c->DBEdCod_Variacao, QStringLiteral("019"));
                digitaConfirma(c->DBEdDescricao, QStringLiteral("Cobrança Simples com Registro"));
                // The issuer is not chosen here but expected as the default; "Empresa" is the 0 at
                // the end of 17/019/0 in the query below.
                EXPECT_EQ(c->CmbImpr_Boleto->currentText(), QStringLiteral("Empresa"));
                captura(c, kPasta, "06-carteira-17");
                fConfirmaJanela(log, c, c->Painel.BtnOk);
                return c->result();
            }
            if (auto* o = dynamic_cast<TFrmCadBanc_Ocorrencias*>(d)) {
                // Code 77 is entered beside the installed ones. Of the stored 77/2/2 the last 2 is
                // the "Liquidação" picked here; the middle one is typed nowhere, so it has to come
                // with the page the form was opened from.
                digitaConfirma(o->DBEdCod_Ocorrencia, QStringLiteral("77"));
                digitaConfirma(o->DBEdDescricao, QStringLiteral("Liquidação por Pix"));
                escolhe(o->CmbTipo_Operacao, QStringLiteral("Liquidação"));
                captura(o, kPasta, "07-ocorrencia-retorno-77");
                fConfirmaJanela(log, o, o->Painel.BtnOk);
                return o->result();
            }
            // The account form is the first window to open though it is tested for last. Whatever
            // matches no branch is cancelled, so an unexpected window ends instead of waiting for
            // input.
            auto* f = dynamic_cast<TFrmCadCta_Bancarias*>(d);
            if (!f)
                return int(mrCancel);
            EXPECT_TRUE(f->LcbID_Correntista->currentText().startsWith(
                valorSql(QStringLiteral("SELECT Nome FROM Pessoas WHERE ID_Pessoa = 1")).toString()))
                << "held by the logged company";
            captura(f, kPasta, "02-conta-nova");
            // The bank search and everything beneath it run inside this call, which is why picture
            // 02 is taken before it and 03 to 07 during it. On return the chosen bank must already
            // stand in the account's own record.
            f->LbCadastroBancoClick();
            EXPECT_EQ(texto(f->Cadastro(), "Cod_Banco"), QStringLiteral("001"));
            digitaConfirma(f->DBEdAg_Codigo, QStringLiteral("1234"));
            digitaConfirma(f->DBEdAg_Digito, QStringLiteral("5"));
            digitaConfirma(f->DBEdAg_Nome, QStringLiteral("Centro"));
            digitaConfirma(f->DBEdCta_Numero, QStringLiteral("56789"));
            digitaConfirma(f->DBEdCta_Digito, QStringLiteral("0"));
            f->PgcContas->setCurrentWidget(f->TbsCobranca);
            digitaConfirma(f->DBEdCed_Codigo, QStringLiteral("123456"));
            digitaConfirma(f->DBEdCed_Digito, QStringLiteral("7"));
            digitaConfirma(f->DBEdNro_Contrato, QStringLiteral("1234567"));
            // Wallet 17 can be offered only because the bank form included it a moment ago. The
            // space after the number keeps a longer code that starts with 17 from matching.
            fEscolheComecando(f->LcbID_Carteira, QStringLiteral("17 "));
            digitaConfirma(f->DBEdLocal_Pgto, QStringLiteral("Pagável em qualquer banco até o vencimento"));
            digitaConfirma(f->DBEdInstrucao1, QStringLiteral("Não receber após 30 dias do vencimento"));
            digitaConfirma(f->DBEdInstrucao2, QStringLiteral("Multa de 2% após o vencimento"));
            digitaConfirma(f->DBEdInstrucao3, QStringLiteral("Juros de 0,033% ao dia"));
            // The layout stays at its default, which the joined query below reads back as 0.
            EXPECT_EQ(f->CmbLayoutArquivo->currentText(), QStringLiteral("400 Posições"));
            captura(f, kPasta, "08-conta-cobranca");
            f->PgcContas->setCurrentWidget(f->TbsSaldos);
            digitaData(f->DtpDta_SaldoInicial, QDate(2025, 3, 1));
            digitaConfirma(f->DBEdVlr_SaldoInicial, QStringLiteral("1000,00"));
            // A new account has no movements, so the opening balance alone makes the current one:
            // "1000,00" typed gives R$ 1.000,00 here and 1000.00 in the balances table.
            EXPECT_EQ(f->EdSaldo_Atual->text(), QStringLiteral("R$ 1.000,00"));
            confereCabeNaTela(f, f->PgcContas);
            captura(f, kPasta, "09-conta-saldos");
            fConfirmaJanela(log, f, f->BtnOk);
            return f->result();
        });
        Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    }
    // Expectations inside the handler count only if their window opened. Finding the bank form
    // among the names proves that the nested path was really walked.
    EXPECT_TRUE(vistos.contains(QStringLiteral("FrmCadBancos"))) << vistos.join(u',').toStdString();
    // In PostgreSQL "||" with a NULL operand gives NULL, so one missing column spoils the whole
    // text and the comparison fails. No field can be absent unnoticed.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Multa_AposVenc || '/' || Uni_MultaAposVenc || '/' || Juros_DiaAtraso || '/'"
                                      " || Uni_JurosDiaAtraso || '/' || Dias_Protestar FROM Bancos WHERE Cod_Banco = '001'"))
                  .toString(),
              QStringLiteral("2.000/0/0.033/0/5"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Cod_Carteira || '/' || Cod_Variacao || '/' || Impr_Boleto FROM Banc_Carteiras"
                                      " WHERE Cod_Banco = '001'"))
                  .toString(),
              QStringLiteral("17/019/0"));
    // The bank has installed codes as well; the condition on Cod_Comando narrows the query to the
    // row entered by hand.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Cod_Ocorrencia || '/' || Tipo_Ocorrencia || '/' || Tipo_Operacao"
                                      " FROM Banc_Ocorrencias WHERE Cod_Banco = '001' AND Cod_Comando IS NULL"))
                  .toString(),
              QStringLiteral("77/2/2"));
    const int conta = valorSql(QStringLiteral("SELECT ID_CtaBancaria FROM Cta_Bancarias WHERE Cod_Banco = '001'"
                                              " AND Ag_Codigo = '1234'"))
                          .toInt();
    // A missing row reads as 0. The id found here goes into the next query and into the payment
    // condition's expected accounts, so the test cannot usefully continue without it.
    ASSERT_GT(conta, 0);
    // Inner joins demand that the wallet, the slip settings and the balance all exist for the
    // account; if one is missing there is no row and the text comes back empty. The "t" is the
    // three instructions being present together.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('/', CB.ID_Correntista, CB.Ced_Codigo, CB.Nro_Contrato, BC.Cod_Carteira,"
                                      " CFG.Instrucao1 IS NOT NULL AND CFG.Instrucao2 IS NOT NULL AND CFG.Instrucao3 IS NOT NULL,"
                                      " CFG.LayoutArquivo, S.Vlr_Saldo, S.Dta_Saldo) FROM Cta_Bancarias CB"
                                      " JOIN Banc_Carteiras BC ON BC.ID_Carteira = CB.ID_Carteira"
                                      " JOIN Cta_BancCfg CFG ON CFG.ID_CtaBancaria = CB.ID_CtaBancaria"
                                      " JOIN Cta_BancSaldos S ON S.ID_CtaBancaria = CB.ID_CtaBancaria"
                                      " WHERE CB.ID_CtaBancaria = %1")
                           .arg(conta))
                  .toString(),
              QStringLiteral("1/123456/1234567/17/t/0/1000.00/2025-03-01"));
    frm->EdTextoPesquisa->setText(QStringLiteral("1234"));
    Guard([&] { frm->BtnPesquisaClick(); });
    EXPECT_EQ(dm.CdsCta_Bancarias->RecordCount(), 1) << "the logged company's account is listed";
    captura(frm.get(), kPasta, "10-conta-na-lista");

    // --- The payment condition ---
    fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Condições de Pagamento"));
    {
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmCadCond_Pgto*>(d);
            if (!f)
                return int(mrCancel);
            digitaConfirma(f->DBEdDescricao, QStringLiteral("30/60"));
            // Each instalment is posted before the next include adds its row. The fields are set
            // in the data set itself, and the total must follow: 50 + 50 = 100,00.
            for (const int dias : {30, 60}) {
                f->BtnIncluir->click();
                f->CdsCond_PgtoParc->FieldByName(QStringLiteral("Qtde_Dias"))->SetAsInteger(dias);
                f->CdsCond_PgtoParc->FieldByName(QStringLiteral("Percentual"))->SetAsCurrency(Currency::fromInt(50));
                f->CdsCond_PgtoParc->Post();
            }
            EXPECT_EQ(f->EdPct_Total->text(), QStringLiteral("100,00"));
            EXPECT_EQ(f->CmbFinanceiro->currentText(), QStringLiteral("Sim"));
            // The account is listed under the name of its bank, so its beginning is enough to pick
            // the account created above. The same account is chosen for both purposes.
            fEscolheComecando(f->LcbID_CtaBancaria, QStringLiteral("Banco do Brasil"));
            fEscolheComecando(f->LcbID_CtaRecibo, QStringLiteral("Banco do Brasil"));
            captura(f, kPasta, "11-condicao-30-60");
            fConfirmaJanela(log, f, f->BtnOk);
            return f->result();
        });
        Guard([&] { frm->BtnIncluirClick(frm->BtnIncluir); });
    }
    const int condicao = valorSql(QStringLiteral("SELECT ID_CondPgto FROM Cond_Pgto WHERE Descricao = '30/60'")).toInt();
    ASSERT_GT(condicao, 0);
    // The order inside string_agg fixes the sequence by days; without it the two instalments could
    // come back in either order.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Qtde_Dias || ':' || Percentual, ' ' ORDER BY Qtde_Dias)"
                                      " FROM Cond_PgtoParc WHERE ID_CondPgto = %1")
                           .arg(condicao))
                  .toString(),
              QStringLiteral("30:50.0000 60:50.0000"));
    // arg() replaces each occurrence of %1, so the one account id fills both places: account 5
    // would give "0/5/5". The leading 0 is the "Sim" the form showed by itself.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('/', Financeiro, ID_CtaBancaria, ID_CtaRecibo) FROM Cond_PgtoEmp"
                                      " WHERE ID_CondPgto = %1 AND ID_Empresa = 1")
                           .arg(condicao))
                  .toString(),
              QStringLiteral("0/%1/%1").arg(conta));

    // --- The chart of accounts ---
    EXPECT_EQ(linhas(QStringLiteral("Pla_Contas")), 0) << "a new installation ships no chart of accounts";
    {
        // Here the menu entry itself opens the modal form, with no list and include button
        // between. The handler must therefore be in place before the entry is chosen, unlike in
        // the two blocks above.
        ModalScope modal([&](QDialog* d) -> int {
            auto* f = dynamic_cast<TFrmCadPla_Contas*>(d);
            if (!f)
                return int(mrCancel);
            f->LbTreeClick();
            // Includes one item and confirms it. No code is typed: each item goes beneath the one
            // included before it, so three calls in a row yield 01, 0101 and 0101001 at levels 1,
            // 2 and 3. The order of the calls is what shapes the tree.
            const auto inclui = [&](const char* descricao, const char* pasta) {
                f->BtnInPla_Contas->click();
                digitaConfirma(f->DBEdDescricao, QString::fromUtf8(descricao));
                // The second button is revenue, stored as 1. value(1) gives a null pointer if
                // there are fewer buttons, and the choice is made only while the group is enabled;
                // the query below expects type 1 on all three levels.
                if (QRadioButton* receita = f->DBRgpTipo_PlaConta->findChildren<QRadioButton*>().value(1);
                    receita && f->DBRgpTipo_PlaConta->isEnabled())
                    receita->click();
                captura(f, kPasta, pasta);
                // Emptied right before the confirmation, so that a message found afterwards can
                // only come from it. A text there means the item was refused, and it is printed.
                log.clear();
                f->BtnConfirmar->click();
                EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            };
            inclui("Receitas", "12-plano-grupo");
            inclui("Serviços de Saúde Ocupacional", "13-plano-subgrupo");
            inclui("Exames Ocupacionais", "14-plano-conta");
            f->LbTreeClick(); // every item shown
            // One root for three items shows that the second and third were nested and did not
            // become roots of their own.
            EXPECT_EQ(f->Tvex1->topLevelItemCount(), 1);
            captura(f, kPasta, "15-plano-arvore");
            confereNaTela(f);
            // Leaving by cancel loses nothing, since each item was already saved by its own
            // confirmation.
            f->reject();
            return int(mrCancel);
        });
        fEscolheEntrada(*frm, frm->LvCadastro, QStringLiteral("Plano de Contas"));
    }
    // The table keeps the codes without dots, so what is written 01.01.001 is compared as 0101001.
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Cod_PlaConta || ':' || Nivel || ':' || Tipo_PlaConta, ' '"
                                      " ORDER BY Cod_PlaConta) FROM Pla_Contas"))
                  .toString(),
              QStringLiteral("01:1:1 0101:2:1 0101001:3:1"));

    // --- A history, through the search dialog of its module ---
    {
        ModalScope modal([&](QDialog* d) -> int {
            if (auto* h = dynamic_cast<TFrmCadHist_Titulo*>(d)) {
                digitaConfirma(h->DBEdDescricao, QStringLiteral("Recebimento de exames"));
                EXPECT_TRUE(h->DBCkbCta_Receber->isChecked()) << "a new history is usable everywhere";
                // The boxes start ticked, so this click takes payables away. The table stores a
                // ticked box as 0 and an unticked one as 1, hence 1/0/0 at the end of the test.
                h->DBCkbCta_Pagar->click();
                captura(h, kPasta, "16-historico");
                fConfirmaJanela(log, h, h->BtnOk);
                return h->result();
            }
            auto* p = dynamic_cast<TFrmPesquisa*>(d);
            if (!p)
                return int(mrCancel);
            // Opens the history form, handled by the branch above, and returns when it is closed.
            // The search that follows must then find the new row by the start of its description.
            p->BtnIncluir->click();
            p->EdTextoPesquisa->setText(QStringLiteral("Recebimento"));
            p->BtnPesquisa->click();
            EXPECT_EQ(p->DsPesquisa->DataSet()->RecordCount(), 1);
            captura(p, kPasta, "17-pesquisa-historicos");
            p->BtnOk->click();
            return p->result();
        });
        Guard([&] {
            EXPECT_EQ(fPesquisar(136, dm.CdsHist_Titulo, {}, QStringLiteral("Descrição"),
                                 QStringLiteral("Históricos de Lançamento de Títulos"), 1, 1, 1),
                      1);
        });
        // The search worked on a data set of the shared data module, so it is closed here instead
        // of being left open behind the test.
        dm.CdsHist_Titulo->Close();
    }
    EXPECT_EQ(valorSql(QStringLiteral("SELECT concat_ws('/', Cta_Pagar, Cta_Receber, Mov_Financeiro) FROM Hist_Titulo"
                                      " WHERE Descricao = 'Recebimento de exames'"))
                  .toString(),
              QStringLiteral("1/0/0"));
}

} // namespace
