// The finance catalogues' forms against a real server: an account saved with
// its settings and opening balance in one transaction (a refused settings
// row leaves no account) and its balance read back from the balances; the
// bank's abatements, duplicates, wallets and the rights of its lists; a
// payment condition's total; the chart of accounts' proposed codes; "Abrir"
// opening web sites only.

#include "FinanceiroTestSupport.h"

#include "core/UFuncoes.h"
#include "core/UFuncoesForm.h"
#include "core/UPermissao.h"
#include "finance/UCadBanc_Carteiras.h"
#include "finance/UCadBanc_Ocorrencias.h"
#include "finance/UCadBancos.h"
#include "finance/UCadCond_Pgto.h"
#include "finance/UCadCta_Bancarias.h"
#include "finance/UCadPla_Contas.h"
#include "finance/UFinanceiroRegras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Direitos.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/remote/RemoteProviderConnection.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/DBLookupComboBox.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>
#include <QTreeWidget>

#include <thread>
#include <vector>

using namespace vemo;
using namespace vemo::test;

namespace {

void valores(ClientDataSet* ds, std::initializer_list<std::pair<const char*, QVariant>> lista)
{
    if (!ds->IsEditing())
        ds->Edit();
    for (const auto& [campo, valor] : lista)
        ds->FieldByName(QString::fromLatin1(campo))->SetValue(valor);
}

QVariant moeda(const char* texto)
{
    return QVariant::fromValue(*Currency::parse(QString::fromLatin1(texto)));
}

class FormsFinanceiro : public FinanceiroServidor {
protected:
    // The chart's window with the chart loaded; fn works in it.
    void noPlano(const std::function<void(TFrmCadPla_Contas&)>& fn)
    {
        bool visto = false;
        ModalScope modal([&](QDialog* d) {
            auto* f = dynamic_cast<TFrmCadPla_Contas*>(d);
            if (!f)
                return int(mrCancel);
            visto = true;
            // Before it is loaded the chart says what opens it.
            EXPECT_TRUE(f->LbCarregar->isVisibleTo(f));
            EXPECT_TRUE(f->LbCarregar->text().contains(QStringLiteral("\"Carregar Plano de Contas\"")));
            EXPECT_FALSE(f->BtnInPla_Contas->isEnabled());
            f->LbTreeClick();
            EXPECT_FALSE(f->LbCarregar->isVisibleTo(f));
            fn(*f);
            f->reject();
            return int(mrCancel);
        });
        Guard([] { pManutencaoModulo(23, acEditar); });
        EXPECT_TRUE(visto);
    }
};

// --- Accounts ---------------------------------------------------------------------------------

TEST_F(FormsFinanceiro, ARefusedSettingsRowLeavesNoAccountAndTheBalanceIsReadFromTheBalances)
{
    vemo::testing::TestServer& servidor = vemo::testing::TestServer::shared();
    servidor.exec(QStringLiteral("ALTER TABLE Cta_BancCfg ADD CONSTRAINT CK_Teste_Local CHECK (Local_Pgto <> 'Recusado')"));
    const auto solta = qScopeGuard(
        [&servidor] { servidor.exec(QStringLiteral("ALTER TABLE Cta_BancCfg DROP CONSTRAINT IF EXISTS CK_Teste_Local")); });
    const QString conta = QStringLiteral("Ag_Codigo = '4321'");

    int id = 0;
    comForm<TFrmCadCta_Bancarias>(20, acIncluir, [&](TFrmCadCta_Bancarias& f) {
        ClientDataSet* ds = f.Cadastro();
        EXPECT_EQ(ds->FieldByName(QStringLiteral("ID_Correntista"))->AsInteger(), 1) << "held by the logged company";
        EXPECT_TRUE(f.Caption().endsWith(QStringLiteral(" - Incluindo novo registro")));
        valores(ds, {{"Cod_Banco", "237"}, {"Ag_Codigo", "4321"}, {"Ag_Digito", "0"}, {"Ag_Nome", "Centro"},
                     {"Cta_Numero", "998877"}, {"Cta_Digito", "5"}, {"Vlr_Limite", moeda("500")},
                     {"Dta_SaldoInicial", QDate(2025, 2, 3)}, {"Vlr_SaldoInicial", moeda("1000")}});
        EXPECT_EQ(f.EdDisponivel->text(), QStringLiteral("R$ 1.500,00"));
        valores(f.CdsCta_BancCfg, {{"Local_Pgto", "Recusado"}});
        log.clear();
        f.BtnOk->click();
        ASSERT_TRUE(f.isVisible()) << "the form stays open with what was typed";
        ASSERT_EQ(log.count(), 1);
        EXPECT_TRUE(log.texts()[0].contains(QStringLiteral("ck_teste_local"), Qt::CaseInsensitive))
            << log.texts()[0].toStdString();
        EXPECT_EQ(linhas(QStringLiteral("Cta_Bancarias"), conta), 0) << "no account without its settings";
        id = ds->FieldByName(QStringLiteral("ID_CtaBancaria"))->AsInteger();
        EXPECT_EQ(linhas(QStringLiteral("Cta_BancSaldos"), QStringLiteral("ID_CtaBancaria = %1").arg(id)), 0)
            << "nor its balance";

        // Corrected, the next Confirmar saves the three with the same key.
        valores(f.CdsCta_BancCfg, {{"Local_Pgto", "Pagável em qualquer banco"}});
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    ASSERT_GT(id, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_CtaBancaria FROM Cta_Bancarias WHERE %1").arg(conta)).toInt(), id);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Local_Pgto FROM Cta_BancCfg WHERE ID_CtaBancaria = %1").arg(id)).toString(),
              QStringLiteral("Pagável em qualquer banco"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Vlr_Saldo::text FROM Cta_BancSaldos WHERE ID_CtaBancaria = %1").arg(id)).toString(),
              QStringLiteral("1000.00"));

    // The balance of a saved account is the latest row of its balances.
    const auto saldos = [&](const char* atual, const char* disponivel) {
        pAbreCadastro(dm.CdsCta_Bancarias, 20, id, QStringLiteral("ID_CtaBancaria"), false);
        comForm<TFrmCadCta_Bancarias>(20, acEditar, [&](TFrmCadCta_Bancarias& f) {
            EXPECT_EQ(f.EdSaldo_Atual->text(), QString::fromUtf8(atual));
            EXPECT_EQ(f.EdDisponivel->text(), QString::fromUtf8(disponivel));
            EXPECT_TRUE(f.DBEdVlr_SaldoInicial->isReadOnly()) << "the opening balance is set once";
            EXPECT_TRUE(f.EdNome_Banco->isVisible());
        }, log);
    };
    saldos("R$ 1.000,00", "R$ 1.500,00");
    sql(QStringLiteral("INSERT INTO Cta_BancSaldos (ID_CtaBancaria, Dta_Saldo, Vlr_Saldo) VALUES (%1, '2025-02-10', 1234.56),"
                       " (%1, '2025-02-05', 1.00)")
            .arg(id));
    saldos("R$ 1.234,56", "R$ 1.734,56");
}

TEST_F(FormsFinanceiro, ACashAccountNeedsOnlyItsNameAndABankAccountIsUnique)
{
    comForm<TFrmCadCta_Bancarias>(20, acIncluir, [&](TFrmCadCta_Bancarias& f) {
        ClientDataSet* ds = f.Cadastro();
        valores(ds, {{"Cod_Banco", "237"}, {"Vlr_Limite", moeda("300")}});
        f.CmbTipo_CtaBancaria->setCurrentIndex(0);
        Q_EMIT f.CmbTipo_CtaBancaria->activated(0);
        EXPECT_EQ(f.LbAg_Codigo->text(), QStringLiteral("Nome"));
        EXPECT_TRUE(ds->FieldByName(QStringLiteral("Cod_Banco"))->IsNull()) << "a cash account has no bank";
        EXPECT_TRUE(ds->FieldByName(QStringLiteral("Vlr_Limite"))->AsCurrency().isZero());
        EXPECT_FALSE(f.PgcContas->isTabVisible(f.PgcContas->indexOf(f.TbsCobranca)));
        valores(ds, {{"Dta_SaldoInicial", QDate(2025, 1, 2)}, {"Vlr_SaldoInicial", moeda("50")}});
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Obrigatório o preenchimento do nome da conta.")});
        // The name takes no more than its column holds, typed as a user types it.
        f.DBEdAg_Codigo->setFocus();
        QTest::keyClicks(f.DBEdAg_Codigo, QStringLiteral("Caixa Recepcao"));
        EXPECT_EQ(f.DBEdAg_Codigo->maxLength(), 6);
        EXPECT_EQ(f.DBEdAg_Codigo->text(), QStringLiteral("Caixa "));
        // Pasted, the name is held to the column too, and what the edit shows
        // is what the row keeps.
        f.DBEdAg_Codigo->selectAll();
        QApplication::clipboard()->setText(QStringLiteral("Caixa Recepção"));
        QTest::keySequence(f.DBEdAg_Codigo, QKeySequence::Paste);
        EXPECT_EQ(f.DBEdAg_Codigo->text(), QStringLiteral("Caixa "));
        EXPECT_EQ(ds->FieldByName(QStringLiteral("Ag_Codigo"))->AsString(), f.DBEdAg_Codigo->text());
        // A longer name sent past the form (another program, an old client)
        // is refused by the server, never cut.
        {
            ClientDataSet longo;
            longo.SetRemoteServer(ds->RemoteServer());
            longo.SetProviderName(QStringLiteral("DspCta_Bancarias"));
            longo.FetchParams();
            longo.params()[0].value = -1;
            longo.Open();
            longo.Append();
            longo.FieldByName(QStringLiteral("ID_CtaBancaria"))->SetValue(95);
            longo.FieldByName(QStringLiteral("Tipo_CtaBancaria"))->SetValue(0);
            longo.FieldByName(QStringLiteral("Ag_Codigo"))->SetValue(QStringLiteral("Caixa"));
            longo.FieldByName(QStringLiteral("ID_Correntista"))->SetValue(1);
            longo.Post();
            Delta delta = longo.GetDelta();
            ASSERT_EQ(delta.rows.size(), 1);
            delta.rows[0].newValues[delta.fieldIndex(QStringLiteral("Ag_Codigo"))] = QStringLiteral("Caixa Recepção");
            const ApplyResult r = ds->RemoteServer()->ApplyUpdates(QStringLiteral("DspCta_Bancarias"), delta, 0, {});
            ASSERT_EQ(r.errorCount(), 1);
            EXPECT_TRUE(r.errors[0].message.contains(QStringLiteral("O texto informado tem mais caracteres do que o campo"
                                                                    " aceita (até 6). Corrija-o e tente novamente.")))
                << r.errors[0].message.toStdString();
            EXPECT_EQ(linhas(QStringLiteral("Cta_Bancarias"), QStringLiteral("ID_CtaBancaria = 95")), 0);
        }
        valores(ds, {{"Ag_Codigo", "Caixa"}});
        // The agency's phones take the mask of their number of digits.
        for (const auto& [fone, mascara] : {std::pair{"34567890", "(99)999-9999;0; "},
                                            std::pair{"1134567890", "(99)9999-9999;0; "}}) {
            valores(ds, {{"Fone", fone}});
            Q_EMIT f.DBEdFone->editingFinished();
            EXPECT_EQ(ds->FieldByName(QStringLiteral("Fone"))->EditMask(), QString::fromLatin1(mascara));
        }
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Cta_Bancarias"), QStringLiteral("Ag_Codigo = 'Caixa' AND Cod_Banco IS NULL"
                                                                     " AND Tipo_CtaBancaria = 0")),
              1);

    const int existente = valorSql(QStringLiteral("SELECT min(ID_CtaBancaria) FROM Cta_Bancarias WHERE Cod_Banco = '237'"))
                              .toInt();
    if (existente == 0) {
        sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Cod_Banco, Ag_Codigo, Cta_Numero, ID_Correntista)"
                           " VALUES (90, '237', '7777', '1111', 1)"));
    }
    const QString codigo = QString::number(existente == 0 ? 90 : existente);
    const QString agencia = valorSql(QStringLiteral("SELECT Ag_Codigo FROM Cta_Bancarias WHERE ID_CtaBancaria = ") + codigo)
                                .toString();
    const QString numero = valorSql(QStringLiteral("SELECT Cta_Numero FROM Cta_Bancarias WHERE ID_CtaBancaria = ") + codigo)
                               .toString();
    comForm<TFrmCadCta_Bancarias>(20, acIncluir, [&](TFrmCadCta_Bancarias& f) {
        valores(f.Cadastro(), {{"Cod_Banco", "237"}, {"Ag_Codigo", agencia}, {"Ag_Digito", "0"}, {"Ag_Nome", "Outra"},
                               {"Cta_Numero", numero}, {"Cta_Digito", "1"}, {"Dta_SaldoInicial", QDate(2025, 1, 2)},
                               {"Vlr_SaldoInicial", moeda("0")}});
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Conta já está cadastrado com o código ") + codigo});
        EXPECT_TRUE(f.isVisible());
    }, log);
}

// Bank 341's agencies and bank 748's cooperatives have no check digit: their
// accounts are saved without one, while a bank whose agencies have one still
// requires it.
TEST_F(FormsFinanceiro, TheAgencyDigitIsRequiredOnlyWhereTheBanksAgenciesHaveOne)
{
    comForm<TFrmCadCta_Bancarias>(20, acIncluir, [&](TFrmCadCta_Bancarias& f) {
        ClientDataSet* ds = f.Cadastro();
        const Field* digito = ds->FieldByName(QStringLiteral("Ag_Digito"));
        for (const auto& [banco, exige] : {std::pair{"237", true}, {"341", false}, {"001", true}, {"748", false},
                                           {"756", true}, {"399", false}}) {
            valores(ds, {{"Cod_Banco", banco}});
            EXPECT_EQ(digito->Required(), exige) << banco;
        }
        valores(ds, {{"Cod_Banco", "237"}});
        EXPECT_TRUE(digito->Required());
        valores(ds, {{"Cod_Banco", "341"}});
        EXPECT_FALSE(digito->Required());
        valores(ds, {{"Cod_Banco", "237"}});
        EXPECT_TRUE(digito->Required()) << "another bank asks for the digit again";
        valores(ds, {{"Cod_Banco", "341"}});
        valores(ds, {{"Ag_Codigo", "1572"}, {"Ag_Nome", "Paulista"}, {"Cta_Numero", "45678"}, {"Cta_Digito", "9"},
                     {"Dta_SaldoInicial", QDate(2025, 1, 2)}, {"Vlr_SaldoInicial", moeda("0")}});
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(linhas(QStringLiteral("Cta_Bancarias"), QStringLiteral("Cod_Banco = '341' AND Ag_Codigo = '1572'"
                                                                     " AND COALESCE(Ag_Digito, '') = ''")),
              1);
}

// --- Banks ------------------------------------------------------------------------------------

class FormsBancos : public FinanceiroServidor {
protected:
    void abreBanco(const char* codigo)
    {
        pAbreCadastro(dm.CdsBancos, 118, QString::fromLatin1(codigo), QStringLiteral("Cod_Banco"), false);
        ASSERT_EQ(dm.CdsBancos->RecordCount(), 1);
    }
};

TEST_F(FormsBancos, TheAbatementThatMayNotBeTypedIsSavedAs0)
{
    abreBanco("237");
    comForm<TFrmCadBancos>(118, acEditar, [&](TFrmCadBancos& f) {
        EXPECT_TRUE(f.DBEdCod_Banco->isReadOnly()) << "a saved bank keeps its code";
        valores(f.Cadastro(), {{"Abat_Ate", moeda("5")}});
        EXPECT_TRUE(f.DBEdAbat_AteVenc->isReadOnly());
        EXPECT_FALSE(f.DBEdAbat_Ate->isReadOnly());
        valores(f.Cadastro(), {{"Abat_Ate", moeda("0")}, {"Dias_AbatAte", 0}});
        EXPECT_FALSE(f.DBEdAbat_AteVenc->isReadOnly()) << "back to 0, the other opens again";
        // Both typed (as an older row could hold them): the early one wins.
        valores(f.Cadastro(), {{"Abat_AteVenc", moeda("2")}, {"Abat_Ate", moeda("3")}, {"Dias_AbatAte", 4},
                               {"Multa_AposVenc", moeda("2")}, {"Juros_DiaAtraso", moeda("0,033")}});
        EXPECT_EQ(f.Cadastro()->FieldByName(QStringLiteral("Juros_DiaAtraso"))->DisplayText(), QStringLiteral("0,033%"));
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Abat_Ate || '/' || Dias_AbatAte || '/' || Abat_AteVenc || '/' || Juros_DiaAtraso"
                                      " FROM Bancos WHERE Cod_Banco = '237'"))
                  .toString(),
              QStringLiteral("3.00/4/0.00/0.033"));
}

// The fine and the interest are shown as their units say: a rate with "%",
// an amount in reais without it.
TEST_F(FormsBancos, TheFineAndInterestBoxesFollowTheirUnits)
{
    abreBanco("237");
    comForm<TFrmCadBancos>(118, acEditar, [&](TFrmCadBancos& f) {
        valores(f.Cadastro(), {{"Multa_AposVenc", moeda("2")}, {"Juros_DiaAtraso", moeda("0,033")}});
        EXPECT_EQ(f.DBEdMulta_AposVenc->text(), QStringLiteral("2,000%"));
        EXPECT_EQ(f.DBEdJuros_DiaAtraso->text(), QStringLiteral("0,033%"));
        f.CmbUni_MultaAposVenc->setCurrentIndex(1);
        Q_EMIT f.CmbUni_MultaAposVenc->activated(1);
        EXPECT_EQ(f.Cadastro()->FieldByName(QStringLiteral("Uni_MultaAposVenc"))->AsInteger(), 1);
        EXPECT_EQ(f.DBEdMulta_AposVenc->text(), QStringLiteral("2,00"));
        EXPECT_EQ(f.DBEdJuros_DiaAtraso->text(), QStringLiteral("0,033%")) << "the interest keeps its own unit";
        valores(f.Cadastro(), {{"Uni_JurosDiaAtraso", 1}, {"Juros_DiaAtraso", moeda("1,5")}});
        EXPECT_EQ(f.DBEdJuros_DiaAtraso->text(), QStringLiteral("1,50"));
        f.CmbUni_MultaAposVenc->setCurrentIndex(0);
        Q_EMIT f.CmbUni_MultaAposVenc->activated(0);
        EXPECT_EQ(f.DBEdMulta_AposVenc->text(), QStringLiteral("2,000%"));
    }, log);
    EXPECT_EQ(finance::fFormatoTaxa(0), (finance::FormatoTaxa{QStringLiteral("##0.000%"), QStringLiteral("##0.000")}));
    EXPECT_EQ(finance::fFormatoTaxa(1), (finance::FormatoTaxa{QStringLiteral("#,##0.00"), QStringLiteral("0.00")}));
}

TEST_F(FormsBancos, ANewBankWithAnExistingCodeOrNameIsRefusedWithTheNameFound)
{
    for (const auto& [codigo, nome] : {std::pair{"001", "Banco Novo"}, std::pair{"X99", "banco do brasil s.a."}}) {
        SCOPED_TRACE(codigo);
        comForm<TFrmCadBancos>(118, acIncluir, [&](TFrmCadBancos& f) {
            EXPECT_FALSE(f.DBEdCod_Banco->isReadOnly());
            EXPECT_FALSE(f.PgcBancos->isTabVisible(f.PgcBancos->indexOf(f.OcorRetorno.Tab)));
            valores(f.Cadastro(), {{"Cod_Banco", codigo}, {"Nome", nome}});
            log.clear();
            f.BtnOk->click();
            EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Banco já está cadastrado no seu sistema. Banco do Brasil S.A.")});
        }, log);
    }
    EXPECT_EQ(linhas(QStringLiteral("Bancos"), QStringLiteral("Cod_Banco = 'X99'")), 0);
}

TEST_F(FormsBancos, AWalletOfBank001NeedsItsVariationAndDeletingAReturnCodeNeedsTheEditRight)
{
    abreBanco("001");
    // The codes the installation ships for the bank, and the one added here.
    const int enviados = linhas(QStringLiteral("Banc_Ocorrencias"), QStringLiteral("Cod_Banco = '001' AND Tipo_Ocorrencia = 2"));
    comForm<TFrmCadBancos>(118, acEditar, [&](TFrmCadBancos& f) {
        {
            ModalScope carteira([&](QDialog* d) {
                auto* c = dynamic_cast<TFrmCadBanc_Carteiras*>(d);
                if (!c)
                    return int(mrCancel);
                EXPECT_EQ(c->CmbID_EspecieDocumento->currentText(), QStringLiteral("Duplicata de Serviço - DS"));
                EXPECT_FALSE(c->DBEdCod_Variacao->isReadOnly());
                valores(c->Carteira(), {{"Cod_Carteira", "18"}, {"Descricao", "Simples"}});
                log.clear();
                c->Painel.BtnOk->click();
                EXPECT_TRUE(log.texts().value(0).contains(QStringLiteral("- Variação"))) << log.texts().join(u'|').toStdString();
                valores(c->Carteira(), {{"Cod_Variacao", "019"}});
                c->Painel.BtnOk->click();
                return c->result();
            });
            f.pAcaoLista(f.Carteiras, f.Carteiras.BtnIncluir);
        }
        EXPECT_EQ(linhas(QStringLiteral("Banc_Carteiras"), QStringLiteral("Cod_Banco = '001' AND Cod_Variacao = '019'")), 1);
        {
            ModalScope ocorrencia([&](QDialog* d) {
                auto* o = dynamic_cast<TFrmCadBanc_Ocorrencias*>(d);
                if (!o)
                    return int(mrCancel);
                EXPECT_EQ(o->Caption(), QStringLiteral("Vemo® q5 - Ocorrências Bancária - Retorno - Incluindo novo registro"));
                EXPECT_TRUE(o->CmbTipo_Operacao->isEnabled());
                valores(o->Ocorrencia(), {{"Cod_Ocorrencia", "77"}, {"Descricao", "Liquidação por Pix"}, {"Tipo_Operacao", 2}});
                o->Painel.BtnOk->click();
                return o->result();
            });
            f.PgcBancos->setCurrentWidget(f.OcorRetorno.Tab);
            f.pAcaoLista(f.OcorRetorno, f.OcorRetorno.BtnIncluir);
        }
        EXPECT_EQ(linhas(QStringLiteral("Banc_Ocorrencias"), QStringLiteral("Cod_Banco = '001' AND Tipo_Ocorrencia = 2")),
                  enviados + 1);

        // A user who may see the banks but not change them cannot delete a return code.
        const int usuario = vemo::testing::TestServer::testUserId();
        sql(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, 1, 0)").arg(usuario));
        sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                           " Excluir) VALUES (%1, 1, 118, 0, 0, 1, 0, 0)")
                .arg(usuario));
        const auto volta = qScopeGuard([&] {
            sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(usuario));
            sql(QStringLiteral("DELETE FROM Usu_PerfMenus WHERE ID_Usuario = %1").arg(usuario));
            logado(1, 1);
        });
        logado(usuario, 2);
        log.clear();
        Guard([&] { f.pAcaoLista(f.OcorRetorno, f.OcorRetorno.BtnExcluir); });
        EXPECT_EQ(log.texts(), QStringList{fMsgSemDireito(QStringLiteral("Cadastros"),
                                                          QStringLiteral("Bancos e Carteiras de Cobrança"),
                                                          QStringLiteral("Alterar"))});
        EXPECT_EQ(linhas(QStringLiteral("Banc_Ocorrencias"), QStringLiteral("Cod_Banco = '001' AND Tipo_Ocorrencia = 2")),
                  enviados + 1);
    }, log);
}

TEST_F(FormsBancos, AbrirOpensOnlyAWebSite)
{
    UrlRecorder navegador;
    abreBanco("341");
    comForm<TFrmCadBancos>(118, acEditar, [&](TFrmCadBancos& f) {
        struct Caso {
            const char* site;
            const char* aberto; // empty: refused
        } casos[] = {{"www.itau.com.br", "http://www.itau.com.br"}, {"https://itau.com.br/empresas", "https://itau.com.br/empresas"},
                     {"file:///etc/passwd", ""}, {"/etc/passwd", ""}, {"javascript:alert(1)", ""}, {"ftp://itau.com.br", ""}};
        for (const Caso& c : casos) {
            SCOPED_TRACE(c.site);
            navegador.urls.clear();
            log.clear();
            f.DBEdSite->setText(QString::fromLatin1(c.site));
            Q_EMIT f.LbAbrir->linkActivated(QStringLiteral("#"));
            if (*c.aberto) {
                EXPECT_EQ(navegador.urls, QList<QUrl>{QUrl(QString::fromLatin1(c.aberto))});
                EXPECT_TRUE(log.texts().isEmpty());
            } else {
                EXPECT_TRUE(navegador.urls.isEmpty());
                ASSERT_EQ(log.count(), 1);
                EXPECT_TRUE(log.texts()[0].contains(QStringLiteral("não é um site da internet")));
            }
        }
    }, log);
}

// --- Payment conditions -----------------------------------------------------------------------

TEST_F(FormsFinanceiro, AConditionIsSavedOnlyWhenItsInstalmentsShow100Percent)
{
    comForm<TFrmCadCond_Pgto>(21, acIncluir, [&](TFrmCadCond_Pgto& f) {
        valores(f.Cadastro(), {{"Descricao", "Três vezes"}});
        f.CmbFinanceiro->setCurrentIndex(1);
        Q_EMIT f.CmbFinanceiro->activated(1);
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Obrigatório o preenchimento das parcelas.")});
        for (const auto& [dias, pct] : {std::pair{30, "33,3333"}, std::pair{60, "33,3333"}, std::pair{90, "33,3433"}}) {
            f.BtnIncluirClick();
            valores(f.CdsCond_PgtoParc, {{"Qtde_Dias", dias}, {"Percentual", moeda(pct)}});
            f.CdsCond_PgtoParc->Post();
        }
        EXPECT_EQ(f.EdPct_Total->text(), QStringLiteral("100,01"));
        EXPECT_EQ(f.EdPct_Total->palette().color(QPalette::Text), QColor(Qt::red));
        EXPECT_EQ(f.EdQtde_Parcelas->text(), QStringLiteral("3"));
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Percentual total superior a 100%.")});
        valores(f.CdsCond_PgtoParc, {{"Percentual", moeda("33,3333")}});
        f.CdsCond_PgtoParc->Post();
        EXPECT_EQ(f.EdPct_Total->text(), QStringLiteral("100,00"));
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    const int id = valorSql(QStringLiteral("SELECT ID_CondPgto FROM Cond_Pgto WHERE Descricao = 'Três vezes'")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(linhas(QStringLiteral("Cond_PgtoParc"), QStringLiteral("ID_CondPgto = %1").arg(id)), 3);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Financeiro FROM Cond_PgtoEmp WHERE ID_CondPgto = %1 AND ID_Empresa = 1").arg(id))
                  .toInt(),
              1);

    // Charging in finance needs both accounts.
    pAbreCadastro(dm.CdsCond_Pgto, 21, id, QStringLiteral("ID_CondPgto"), false);
    comForm<TFrmCadCond_Pgto>(21, acEditar, [&](TFrmCadCond_Pgto& f) {
        EXPECT_EQ(f.CmbFinanceiro->currentIndex(), 1);
        f.CmbFinanceiro->setCurrentIndex(0);
        Q_EMIT f.CmbFinanceiro->activated(0);
        log.clear();
        f.BtnOk->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Obrigatório o preenchimento da conta bancária e conta recibo."
                                                          " Para cadastrar uma conta bancária, use Cadastros › Contas"
                                                          " Bancárias.")});

        // The days are part of a saved instalment's key: 30 becomes 45 and 90
        // takes the 30 freed in the same save.
        f.CmbFinanceiro->setCurrentIndex(1);
        Q_EMIT f.CmbFinanceiro->activated(1);
        for (const auto& [de, para] : {std::pair{30, 45}, std::pair{90, 30}}) {
            ASSERT_TRUE(f.CdsCond_PgtoParc->Locate(QStringLiteral("Qtde_Dias"), de));
            valores(f.CdsCond_PgtoParc, {{"Qtde_Dias", para}});
            f.CdsCond_PgtoParc->Post();
        }
        log.clear();
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(u'|').toStdString();
    }, log);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Qtde_Dias || ':' || Percentual, ' ' ORDER BY Qtde_Dias)"
                                      " FROM Cond_PgtoParc WHERE ID_CondPgto = %1")
                           .arg(id))
                  .toString(),
              QStringLiteral("30:33.3333 45:33.3333 60:33.3333"));
}

// The accounts a condition collects in and receives on are bank accounts: a
// cash account is not offered.
TEST_F(FormsFinanceiro, TheConditionsAccountListsOfferBankAccountsOnly)
{
    sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Ag_Codigo, ID_Correntista, Status,"
                       " Vlr_Limite) VALUES (9701, 0, 'Caixa2', 1, 0, 0)"));
    sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Ag_Digito,"
                       " Cta_Numero, Cta_Digito, ID_Correntista, Status) VALUES (9702, 1, '237', '1234', '5', '98765',"
                       " '4', 1, 0)"));
    const auto volta = qScopeGuard([&] { sql(QStringLiteral("DELETE FROM Cta_Bancarias WHERE ID_CtaBancaria IN (9701, 9702)")); });
    ClientDataSet contas;
    pRetornaDataSetServer(&contas, finance::fSQLContasCondicao()
                                       + QStringLiteral(" WHERE CB.ID_CtaBancaria IN (9701, 9702) ORDER BY DscConta"));
    ASSERT_EQ(contas.RecordCount(), 1);
    EXPECT_EQ(contas.FieldByName(QStringLiteral("ID_CtaBancaria"))->AsInteger(), 9702);
    EXPECT_TRUE(contas.FieldByName(QStringLiteral("DscConta"))->AsString().endsWith(QStringLiteral("  98765 - 4")));
}

// The condition's account lists stay empty while the provider company has
// no CNPJ (they list the accounts of the company with that CNPJ): dropped
// down, the list says so and what to do. With the CNPJ the company's bank
// account is offered and nothing is said.
TEST_F(FormsFinanceiro, AnEmptyAccountListSaysWhyWhenTheProviderCompanyHasNoCNPJ)
{
    const QString cnpj = QStringLiteral("93847562000110");
    const QVariant antes = valorSql(QStringLiteral("SELECT Nro_Docto FROM Pessoas WHERE ID_Pessoa = 1"));
    sql(QStringLiteral("UPDATE Pessoas SET Nro_Docto = '%1' WHERE ID_Pessoa = 1").arg(cnpj));
    sql(QStringLiteral("INSERT INTO Cta_Bancarias (ID_CtaBancaria, Tipo_CtaBancaria, Cod_Banco, Ag_Codigo, Ag_Digito,"
                       " Cta_Numero, Cta_Digito, ID_Correntista, Status) VALUES (9703, 1, '237', '4321', '5', '11223',"
                       " '4', 1, 0)"));
    const auto volta = qScopeGuard([&] {
        sql(QStringLiteral("DELETE FROM Cta_Bancarias WHERE ID_CtaBancaria = 9703"));
        sql(antes.isNull() ? QStringLiteral("UPDATE Pessoas SET Nro_Docto = NULL WHERE ID_Pessoa = 1")
                           : QStringLiteral("UPDATE Pessoas SET Nro_Docto = '%1' WHERE ID_Pessoa = 1").arg(antes.toString()));
    });
    for (const QString& documento : {QString(), cnpj}) {
        SCOPED_TRACE(documento.isEmpty() ? "no CNPJ" : "the CNPJ");
        DataPacket empresa;
        empresa.fields = {FieldDef{"ID_Empresa", FieldType::Integer}, FieldDef{"Nro_Docto", FieldType::String, 20}};
        empresa.rows = {{1, documento.isEmpty() ? QVariant() : QVariant(documento)}};
        dm.CdsEmpConn->SetData(empresa);
        comForm<TFrmCadCond_Pgto>(21, acIncluir, [&](TFrmCadCond_Pgto& f) {
            log.clear();
            f.LcbID_CtaBancaria->showPopup();
            f.LcbID_CtaBancaria->hidePopup();
            if (documento.isEmpty()) {
                EXPECT_EQ(f.LcbID_CtaBancaria->count(), 0);
                EXPECT_EQ(log.texts(), QStringList{finance::fMotivoSemContas(true, QString())});
                EXPECT_TRUE(log.texts().value(0).contains(QStringLiteral("não tem CNPJ")));
            } else {
                EXPECT_GE(f.LcbID_CtaBancaria->findText(QStringLiteral("11223"), Qt::MatchContains), 0);
                EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            }
        }, log);
    }
}

// --- Chart of accounts ------------------------------------------------------------------------

TEST_F(FormsFinanceiro, TheChartProposesTheNextCodeOfEachLevelAndRefusesBeyondTheLast)
{
    sql(QStringLiteral("DELETE FROM Pla_Contas"));
    const auto plano = [&](const std::function<void(TFrmCadPla_Contas&)>& fn) { noPlano(fn); };
    plano([&](TFrmCadPla_Contas& f) {
        const auto inclui = [&](const char* descricao) {
            log.clear();
            f.BtnInPla_ContasClick();
            const QString codigo = texto(f.CdsPla_Contas, "Cod_PlaConta");
            valores(f.CdsPla_Contas, {{"Descricao", descricao}});
            f.BtnConfirmarClick(f.BtnConfirmar);
            EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
            return codigo;
        };
        // An empty chart offers its first group; under it the first subgroup and account.
        EXPECT_TRUE(f.BtnInPla_Contas->isEnabled());
        EXPECT_EQ(inclui("Receitas"), QStringLiteral("01"));
        EXPECT_EQ(inclui("Serviços"), QStringLiteral("0101"));
        EXPECT_EQ(inclui("Consultas"), QStringLiteral("0101001"));
        EXPECT_FALSE(f.BtnInPla_Contas->isEnabled()) << "nothing goes below an account";
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Cod_PlaConta || '/' || Nivel, ' ' ORDER BY Cod_PlaConta)"
                                      " FROM Pla_Contas"))
                  .toString(),
              QStringLiteral("01/1 0101/2 0101001/3"));

    sql(QStringLiteral("INSERT INTO Pla_Contas (ID_PlaConta, Cod_PlaConta, Descricao, Nivel) VALUES"
                       " (990, '0109', 'Nove', 2), (991, '0199', 'Último', 2), (992, '0102', 'Dois', 2),"
                       " (993, '0102999', 'Cheia', 3), (994, '99', 'Grupo 99', 1), (995, '09', 'Grupo 9', 1)"));
    plano([&](TFrmCadPla_Contas& f) {
        const auto proposta = [&](const char* no) {
            f.Tvex1->setCurrentItem(f.fNo(QString::fromLatin1(no)));
            log.clear();
            Guard([&] { f.BtnInPla_ContasClick(); });
            const QString codigo = f.CdsPla_Contas->IsEditing() ? texto(f.CdsPla_Contas, "Cod_PlaConta") : QString();
            if (f.CdsPla_Contas->IsEditing())
                f.BtnConfirmarClick(f.BtnCancelar);
            return codigo;
        };
        EXPECT_EQ(proposta("0101"), QStringLiteral("0101002"));
        EXPECT_EQ(proposta("09"), QStringLiteral("0901"));
        // A level's numbers end.
        EXPECT_EQ(proposta("01"), QString());
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("O grupo 01 já tem o último subgrupo possível (01.99).")});
        EXPECT_EQ(proposta("0102"), QString());
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("O subgrupo 01.02 já tem a última conta possível (01.02.999).")});
        f.Tvex1->clearSelection();
        log.clear();
        Guard([&] { f.BtnInPla_ContasClick(); });
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("O plano de contas já tem o último grupo possível (99).")});

        // An account's code changed to one in use is refused.
        f.Tvex1->setCurrentItem(f.fNo(QStringLiteral("0102999")));
        f.BtnEdPla_ContasClick();
        f.LbAlt_CodPlaContaClick();
        EXPECT_FALSE(f.DBEdCod_PlaConta->isReadOnly());
        valores(f.CdsPla_Contas, {{"Cod_PlaConta", "0101001"}});
        log.clear();
        Guard([&] { f.BtnConfirmarClick(f.BtnConfirmar); });
        ASSERT_EQ(log.count(), 1);
        EXPECT_TRUE(log.texts()[0].startsWith(QStringLiteral("Plano de Conta já está cadastrado com o ID ")))
            << log.texts()[0].toStdString();
        f.BtnConfirmarClick(f.BtnCancelar);
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Cod_PlaConta FROM Pla_Contas WHERE ID_PlaConta = 993")).toString(),
              QStringLiteral("0102999"));
}

// Two workstations adding under one subgroup at once each get a code of
// their own: the code left as proposed is drawn by the server as the entry
// is saved, and the form shows the one stored. Here the form has proposed
// 0101002 when two other sessions add ten accounts under 0101 between its
// proposal and its save.
TEST_F(FormsFinanceiro, TwoWorkstationsAddingUnderOneSubgroupGetCodesOfTheirOwn)
{
    sql(QStringLiteral("DELETE FROM Pla_Contas"));
    sql(QStringLiteral("INSERT INTO Pla_Contas (ID_PlaConta, Cod_PlaConta, Descricao, Nivel) VALUES"
                       " (980, '01', 'Receitas', 1), (981, '0101', 'Serviços', 2), (982, '0101001', 'Consultas', 3)"));
    constexpr int kEstacoes = 2;
    constexpr int kContas = 5;
    const auto outrasEstacoes = [] {
        std::vector<QString> falhas(kEstacoes);
        vemo::testing::TestServer::shared().logIn();
        std::vector<std::thread> estacoes;
        for (int e = 0; e < kEstacoes; ++e) {
            estacoes.emplace_back([e, &falhas] {
                try {
                    remote::RemoteConnection conexao;
                    abreConexao(conexao);
                    remote::RemoteProviderConnection plano(&conexao, QStringLiteral("TDMPla_Contas"));
                    for (int i = 0; i < kContas; ++i) {
                        Delta d;
                        d.fields = {FieldDef{"ID_PlaConta", FieldType::Integer},
                                    FieldDef{"Cod_PlaConta", FieldType::String, 20},
                                    FieldDef{"Descricao", FieldType::String, 100}, FieldDef{"Nivel", FieldType::SmallInt},
                                    FieldDef{"Tipo_PlaConta", FieldType::SmallInt}};
                        const int id = 9000 + e * 100 + i;
                        // Each proposes what it saw last: 0101002.
                        d.rows << DeltaRow{RowState::Inserted, {},
                                           {id, QStringLiteral("0101002"), QStringLiteral("Conta %1").arg(id), 3, 1}};
                        const ApplyResult r = plano.ApplyUpdates(QStringLiteral("DspPla_Contas"), d, 0,
                                                                 QStringLiteral("N3;0101;"));
                        if (!r.committed || r.errorCount() > 0)
                            falhas[size_t(e)] = r.errors.value(0).message;
                    }
                } catch (const Exception& x) {
                    falhas[size_t(e)] = x.message();
                }
            });
        }
        for (std::thread& t : estacoes)
            t.join();
        return falhas;
    };
    QString mostrado;
    noPlano([&](TFrmCadPla_Contas& f) {
        f.Tvex1->setCurrentItem(f.fNo(QStringLiteral("0101")));
        f.BtnInPla_ContasClick();
        EXPECT_EQ(texto(f.CdsPla_Contas, "Cod_PlaConta"), QStringLiteral("0101002"));
        valores(f.CdsPla_Contas, {{"Descricao", "Exames"}});
        for (const QString& falha : outrasEstacoes())
            EXPECT_TRUE(falha.isEmpty()) << falha.toStdString();
        log.clear();
        Guard([&] { f.BtnConfirmarClick(f.BtnConfirmar); });
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        if (f.CdsPla_Contas->Active() && !f.CdsPla_Contas->IsEmpty())
            mostrado = texto(f.CdsPla_Contas, "Cod_PlaConta");
    });
    EXPECT_EQ(mostrado, QStringLiteral("0101012")) << "the form shows the code stored";
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Cod_PlaConta FROM Pla_Contas WHERE Descricao = 'Exames'")).toString(),
              QStringLiteral("0101012"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT count(DISTINCT Cod_PlaConta) || '/' || count(*) || ' ' || max(Cod_PlaConta)"
                                      " FROM Pla_Contas WHERE Nivel = 3"))
                  .toString(),
              QStringLiteral("12/12 0101012"));
}

} // namespace
