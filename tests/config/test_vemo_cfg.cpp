// The general settings against a real server: the required settings in
// their order, the reminder times in minutes, the documentation kind, the
// SMTP password kept sealed and never sent back, the test message through
// the suite's SMTP server, the print layout saved with its items in one
// transaction by the maintenance user only, an area's topic text, the lists
// of the settings (holidays, areas, proposal validity, models) and the
// layout window's panels.

#include "platform/data/DireitoFaltante.h"
#include "CadastrosTestSupport.h"

#include "config/UCadAreas_Atuacao.h"
#include "config/URegrasVemo_Cfg.h"
#include "config/UVemo_Cfg.h"
#include "config/UVemo_CfgImpressao.h"
#include "core/UArquivos.h"
#include "core/UCadastro.h"
#include "core/UCabecalhoImpressao.h"
#include "core/UFuncoes.h"
#include "core/UServerClasses.h"
#include "platform/data/Direitos.h"
#include "platform/mail/MailMessage.h"
#include "platform/report/Report.h"
#include "platform/report/ReportFont.h"
#include "platform/ui/DBCheckBox.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBIndexComboBox.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/TagHint.h"
#include "platform/mail/SmtpTestServer.h"

#include <QColor>
#include <QFile>
#include <QLineEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QScopeGuard>
#include <QTextEdit>
#include <QTextList>
#include <QTimeEdit>
#include <QToolButton>

using namespace vemo;
using namespace vemo::test;

namespace {

// --- Rules without a server -------------------------------------------------------------------

void cfgCompleta(ClientDataSet& ds)
{
    DataPacket p;
    for (const ObrigatorioCfg& o : fObrigatoriosCfg())
        p.fields.append(FieldDef{o.campo, FieldType::Integer});
    p.rows = {{7, 8, 9, 10, 15, 90, 30}};
    ds.SetData(p);
}

TEST(RegrasVemoCfg, RequiredSettingsAreCheckedInOrderWithTheirMessagesAndPages)
{
    struct Caso {
        const char* campo;
        PaginaCfg pagina;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"ID_PlaContaContratos", pgFinanceiro,
         "É obrigatório o preenchimento do plano de conta para faturamento de contratos."},
        {"ID_PlaContaPedVendas", pgFinanceiro,
         "É obrigatório o preenchimento do plano de conta para faturamento de pedidos de vendas."},
        {"ID_PlaContaCaixa", pgFinanceiro,
         "É obrigatório o preenchimento do plano de conta para faturamento de atendimentos no caixa."},
        {"Dias_BloqCli", pgFinanceiro,
         "É obrigatório o preenchimento da quantidade de dias para que o cliente seja considerado inadimplente."},
        {"Cml_ValProposta", pgComercial,
         "É obrigatório o preenchimento da quantidade de dias da validade da proposta comercial."},
        {"Val_DemReint", pgOperacional,
         "É obrigatório o preenchimento da validade do exame demissional para efeito de reintegração."},
        {"Val_ExCompl", pgOperacional,
         "É obrigatório o preenchimento da quantidade de dias antes para realizar exames vencendo."},
    };
    ClientDataSet ds;
    cfgCompleta(ds);
    EXPECT_FALSE(fFaltaObrigatorioCfg(ds).has_value());
    // With every setting empty the first is reported; filling it reports the next.
    ds.Edit();
    for (const Caso& c : casos)
        ds.FieldByName(QString::fromLatin1(c.campo))->Clear();
    for (const Caso& c : casos) {
        const auto falta = fFaltaObrigatorioCfg(ds);
        ASSERT_TRUE(falta.has_value()) << c.campo;
        EXPECT_EQ(falta->campo, QString::fromLatin1(c.campo));
        EXPECT_EQ(falta->pagina, c.pagina) << c.campo;
        EXPECT_EQ(falta->mensagem, QString::fromUtf8(c.mensagem));
        ds.FieldByName(QString::fromLatin1(c.campo))->SetAsInteger(5);
    }
    EXPECT_FALSE(fFaltaObrigatorioCfg(ds).has_value());
    // An account of id 0 is no account.
    ds.FieldByName(QStringLiteral("ID_PlaContaCaixa"))->SetAsInteger(0);
    EXPECT_EQ(fFaltaObrigatorioCfg(ds)->campo, QStringLiteral("ID_PlaContaCaixa"));
}

TEST(RegrasVemoCfg, ReminderTimesAreMinutes)
{
    const struct {
        QTime hora;
        int minutos;
    } casos[] = {{QTime(0, 45), 45}, {QTime(0, 15), 15}, {QTime(1, 0), 60}, {QTime(1, 30), 90}, {QTime(0, 0), 0}};
    for (const auto& c : casos) {
        EXPECT_EQ(fMinutosDaHora(c.hora), c.minutos) << c.hora.toString().toStdString();
        EXPECT_EQ(fHoraDosMinutos(c.minutos), c.hora);
    }
    const QString recusa = QStringLiteral("O tempo para verificação de lembrete não pode ser inferior a 5 minutos.");
    EXPECT_EQ(fRecusaIntervaloLembrete(true, 4), recusa);
    EXPECT_EQ(fRecusaIntervaloLembrete(true, 5), QString());
    EXPECT_EQ(fRecusaIntervaloLembrete(false, 0), QString());
}

TEST(RegrasVemoCfg, DocumentationKindMovesOnlyFromStandardToCustomised)
{
    EXPECT_TRUE(fPassaParaPersonalizada(0, 1));
    EXPECT_FALSE(fPassaParaPersonalizada(0, 0));
    EXPECT_FALSE(fPassaParaPersonalizada(1, 1));
    EXPECT_FALSE(fPassaParaPersonalizada(1, 0));
    EXPECT_EQ(fMsgAdendosAndamento({{QStringLiteral("Alfa Ltda"), QStringLiteral("Filial Sul"), QStringLiteral("12345678000195")}}),
              QStringLiteral("*Finalize os adendos em andamento antes de prosseguir, segue a lista de adendo(s) em "
                             "andamento:\n\nCliente: Alfa Ltda\nEstabelecimento: Filial Sul\nCNPJ: 12345678000195\n"));
}

// --- On the server -----------------------------------------------------------------------------

class VemoCfg : public CadastrosServidor {
protected:
    void SetUp() override
    {
        // The server trusts the suite's SMTP server's certificate.
        static bool configurado = false;
        if (!std::exchange(configurado, true)) {
            vemo::testing::TestServer& server = vemo::testing::TestServer::shared();
            server.stop();
            server.setSettings(QStringLiteral("[Login]\nBackoffMs=0\n[Mail]\nCaFile=%1\n").arg(TestCertificateFile()));
            server.start();
        }
        CadastrosServidor::SetUp();
        static bool contas = false;
        if (!std::exchange(contas, true))
            sql(QStringLiteral("INSERT INTO Pla_Contas (ID_PlaConta, Cod_PlaConta, Descricao, Tipo_PlaConta, Nivel) VALUES"
                               " (11, '0101001', 'Contratos', 1, 3), (12, '0101002', 'Pedidos', 1, 3),"
                               " (13, '0101003', 'Caixa', 1, 3), (14, '0101', 'Receitas', 1, 2)"));
        // A settings row that can be confirmed.
        sql(QStringLiteral("UPDATE Vemo_Cfg SET ID_PlaContaContratos = 11, ID_PlaContaPedVendas = 12,"
                           " ID_PlaContaCaixa = 13, Dias_BloqCli = 5, Cml_ValProposta = 15, Val_DemReint = 90,"
                           " Val_ExCompl = 30, Lemb_Compromisso = 1, tpDocumentacao = 0 WHERE ID_Empresa = 1"));
    }

    // Shows the settings window; fn sees it while it is shown.
    void comCfg(const std::function<void(TFrmVemo_Cfg&)>& fn) { comForm<TFrmVemo_Cfg>(203, acEditar, fn, log); }

    static QString senhaGravada()
    {
        return valorSql(QStringLiteral("SELECT COALESCE(Senha_SMTP, '') FROM Vemo_Cfg WHERE ID_Empresa = 1")).toString();
    }
};

// Confirm names every missing setting at once, each with its page and
// control, and shows the first one's page.
TEST_F(VemoCfg, ConfirmNamesEveryMissingSettingAndWhereItIsSetUp)
{
    sql(QStringLiteral("UPDATE Vemo_Cfg SET ID_PlaContaPedVendas = NULL, Cml_ValProposta = NULL WHERE ID_Empresa = 1"));
    comCfg([&](TFrmVemo_Cfg& f) {
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(log.last().text,
                  QStringLiteral("As configurações não foram gravadas. Faltam 2 preenchimentos obrigatórios:\n\n"
                                 "É obrigatório o preenchimento do plano de conta para faturamento de pedidos de vendas."
                                 " Preencha \"Plano de Conta para Faturamento de Pedidos de Vendas\" na página"
                                 " \"Financeiro\".\n"
                                 "É obrigatório o preenchimento da quantidade de dias da validade da proposta comercial."
                                 " Preencha \"Validade da Proposta Comercial\" na página \"Comercial\".\n\n"
                                 "Os planos de conta são as contas de receita de nível 3 do Plano de Contas: se a lista"
                                 " estiver vazia, cadastre-as primeiro no Plano de Contas."));
        EXPECT_EQ(f.PgcCfg->currentIndex(), int(pgFinanceiro));
        // The code of a level-2 account is refused; a level-3 one is taken.
        auto* codigo = static_cast<MaskEdit*>(f.EdCod_Conta[1]);
        codigo->SetText(QStringLiteral("0101"));
        Guard([&] { Q_EMIT codigo->editingFinished(); });
        EXPECT_EQ(log.last().text, QStringLiteral("Código não encontrado. Favor digitar novamente!"));
        codigo->SetText(QStringLiteral("0101002"));
        Guard([&] { Q_EMIT codigo->editingFinished(); });
        EXPECT_EQ(f.CdsVemo_Cfg->FieldByName(QStringLiteral("ID_PlaContaPedVendas"))->AsInteger(), 12);
        f.BtnOk->click();
        EXPECT_EQ(log.last().text,
                  QStringLiteral("É obrigatório o preenchimento da quantidade de dias da validade da proposta comercial."
                                 " Preencha \"Validade da Proposta Comercial\" na página \"Comercial\"."));
        EXPECT_EQ(f.PgcCfg->currentIndex(), int(pgComercial));
    });
    EXPECT_TRUE(valorSql(QStringLiteral("SELECT ID_PlaContaPedVendas IS NULL FROM Vemo_Cfg")).toBool());
}

TEST_F(VemoCfg, ReminderTimesAreStoredAsMinutesAndTheProgramReadsThemAtOnce)
{
    pRetornaDataSetServer(dm.CdsCfgConn, QString());
    comCfg([&](TFrmVemo_Cfg& f) {
        f.DBCkbLemb_Compromisso->click(); // reminders on (0)
        f.EdLemb_MinAnt->setTime(QTime(0, 4));
        f.EdComp_MinAnt->setTime(QTime(0, 15));
        f.BtnOk->click();
        EXPECT_EQ(log.last().text, QStringLiteral("O tempo para verificação de lembrete não pode ser inferior a 5 minutos."));
        EXPECT_EQ(f.PgcCfg->currentIndex(), int(pgLembretes));
        f.EdLemb_MinAnt->setTime(QTime(1, 30));
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(f.result(), int(mrOk));
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Lemb_MinAnt FROM Vemo_Cfg")).toInt(), 90);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Comp_MinAnt FROM Vemo_Cfg")).toInt(), 15);
    EXPECT_EQ(texto(dm.CdsCfgConn, "Lemb_MinAnt"), QStringLiteral("90"));
    EXPECT_EQ(texto(dm.CdsCfgConn, "Lemb_Compromisso"), QStringLiteral("0"));
    // Shown again as the time it was typed.
    comCfg([&](TFrmVemo_Cfg& f) { EXPECT_EQ(f.EdLemb_MinAnt->time(), QTime(1, 30)); });
}

TEST_F(VemoCfg, CustomisedDocumentationIsPermanentAndCapsThePrioritiesWhenSaved)
{
    sql(QStringLiteral("INSERT INTO Med_Controle (ID_MedControle, Descricao, Tipo_Medida, Prioridade) VALUES"
                       " (9101, 'Medida anual', 1, 13), (9102, 'Medida semanal', 1, 14), (9103, 'Medida 6 meses', 1, 6)"));
    comCfg([&](TFrmVemo_Cfg& f) {
        f.PgcCfg->setCurrentIndex(pgDocumentacao);
        EXPECT_TRUE(f.CmbtpDocumentacao->isEnabled());
        f.CmbtpDocumentacao->setFocus();
        f.CmbtpDocumentacao->setCurrentIndex(1);
        Guard([&] { Q_EMIT f.CmbtpDocumentacao->activated(1); });
        EXPECT_TRUE(f.LbPersonalizacao->isVisibleTo(&f));
        log.answer(mbNo);
        f.BtnOk->click();
        EXPECT_EQ(log.last().text, fPerguntaDocumentacaoPersonalizada());
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(linhas(QStringLiteral("Med_Controle"), QStringLiteral("Prioridade > 12")), 2);
        log.answer(mbYes);
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(QStringLiteral(" | ")).toStdString();
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT tpDocumentacao FROM Vemo_Cfg")).toInt(), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT string_agg(Prioridade::text, ',' ORDER BY ID_MedControle) FROM Med_Controle"
                                      " WHERE ID_MedControle > 9100"))
                  .toString(),
              QStringLiteral("12,12,6"));
    comCfg([&](TFrmVemo_Cfg& f) {
        f.PgcCfg->setCurrentIndex(pgDocumentacao);
        EXPECT_FALSE(f.CmbtpDocumentacao->isEnabled());
        // A client that sends the standard kind back is refused by the server.
        f.CdsVemo_Cfg->Edit();
        f.CdsVemo_Cfg->FieldByName(QStringLiteral("tpDocumentacao"))->SetAsInteger(0);
        f.BtnOk->click();
        EXPECT_TRUE(log.last().text.contains(QStringLiteral("permanente"))) << log.last().text.toStdString();
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT tpDocumentacao FROM Vemo_Cfg")).toInt(), 1);
    sql(QStringLiteral("DELETE FROM Med_Controle WHERE ID_MedControle > 9100"));
}

TEST_F(VemoCfg, SmtpPasswordIsSealedAndNeverSentBackInClear)
{
    const QString clara = QStringLiteral("S3nh@-Muito-Secreta");
    comCfg([&](TFrmVemo_Cfg& f) {
        EXPECT_EQ(f.EdSenha_SMTP->echoMode(), QLineEdit::Password);
        f.EdSenha_SMTP->setText(clara);
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(QStringLiteral(" | ")).toStdString();
    });
    const QString gravada = senhaGravada();
    EXPECT_TRUE(gravada.startsWith(QStringLiteral("vemo-sb1:"))) << gravada.toStdString();
    EXPECT_FALSE(gravada.contains(clara));

    // Read back through the provider: a marker; through the client's SQL: the sealed text.
    ClientDataSet cfg;
    cfg.SetRemoteServer(dm.DMVemo_CFG);
    cfg.SetProviderName(QStringLiteral("DspVemo_Cfg"));
    cfg.Open();
    EXPECT_EQ(texto(&cfg, "Senha_SMTP"), QStringLiteral("********"));
    ClientDataSet lido;
    pRetornaDataSetServer(&lido, QStringLiteral("SELECT Senha_SMTP FROM Vemo_Cfg WHERE ID_Empresa = 1"));
    EXPECT_FALSE(texto(&lido, "Senha_SMTP").contains(clara));
    pRetornaDataSetServer(dm.CdsCfgConn, QString());
    EXPECT_EQ(dm.CdsCfgConn->FindField(QStringLiteral("Senha_SMTP")), nullptr);

    // Untouched, it is kept while other settings change; emptied, it goes.
    comCfg([&](TFrmVemo_Cfg& f) {
        EXPECT_EQ(f.EdSenha_SMTP->text(), QStringLiteral("********"));
        f.DBEdServidor_SMTP->setFocus();
        f.CdsVemo_Cfg->Edit();
        f.CdsVemo_Cfg->FieldByName(QStringLiteral("Servidor_SMTP"))->SetAsString(QStringLiteral("smtp.exemplo.com.br"));
        f.BtnOk->click();
    });
    EXPECT_EQ(senhaGravada(), gravada);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Servidor_SMTP FROM Vemo_Cfg")).toString(), QStringLiteral("smtp.exemplo.com.br"));
    comCfg([&](TFrmVemo_Cfg& f) {
        f.EdSenha_SMTP->setText(QStringLiteral("   "));
        f.BtnOk->click();
    });
    EXPECT_EQ(senhaGravada(), QString());
}

TEST_F(VemoCfg, TestMessageGoesOutWithTheStoredSettings)
{
    SmtpServerOptions opcoes;
    opcoes.implicitTls = true;
    opcoes.user = QStringLiteral("clinica@exemplo.com.br");
    opcoes.password = QStringLiteral("c0rreio!");
    opcoes.requireAuth = true;
    SmtpTestServer smtp(opcoes);
    ASSERT_TRUE(smtp.Start());
    sql(QStringLiteral("UPDATE Vemo_Cfg SET Servidor_SMTP = '127.0.0.1', Porta_SMTP = %1, Autent_SMTP = 0,"
                       " Login_SMTP = 'clinica@exemplo.com.br', Nro_AcessoCred = 0")
            .arg(smtp.Port()));
    comCfg([&](TFrmVemo_Cfg& f) {
        f.EdSenha_SMTP->setText(QStringLiteral("errada"));
        f.BtnOk->click();
    });
    comCfg([&](TFrmVemo_Cfg& f) {
        Guard([&] { f.pEnviaEmailTeste(QStringLiteral("destino@exemplo.com.br")); });
        EXPECT_TRUE(log.last().text.contains(QStringLiteral("login"))) << log.texts().join(QStringLiteral(" | ")).toStdString();
        EXPECT_TRUE(smtp.Mails().isEmpty());
        // Unsaved settings are not what the server would use.
        f.EdSenha_SMTP->setText(QStringLiteral("c0rreio!"));
        Guard([&] { f.pEnviaEmailTeste(QStringLiteral("destino@exemplo.com.br")); });
        EXPECT_EQ(log.last().text,
                  QStringLiteral("Confirme as alterações das configurações antes de enviar a mensagem de teste."));
        f.BtnOk->click();
    });
    comCfg([&](TFrmVemo_Cfg& f) {
        Guard([&] { f.pEnviaEmailTeste(QStringLiteral("destino@exemplo.com.br")); });
        EXPECT_EQ(log.last().text, QStringLiteral("Mensagem de teste enviada para destino@exemplo.com.br."));
    });
    const QList<ReceivedMail> mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 1) << log.texts().join(QStringLiteral(" | ")).toStdString() << " commands "
                               << smtp.Commands().join(u',').toStdString();
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].authUser, QStringLiteral("clinica@exemplo.com.br"));
    EXPECT_EQ(mails[0].recipients, QStringList{QStringLiteral("destino@exemplo.com.br")});
    EXPECT_TRUE(mails[0].data.contains("Subject:"));
}

// "Enviar e-mail de Teste" names the missing server before it asks for an
// address; under "Requer Conexão SSL" the window says what goes without it.
TEST_F(VemoCfg, TheTestMessageNeedsTheServerAndTheWindowSaysWhatGoesWithoutSsl)
{
    sql(QStringLiteral("UPDATE Vemo_Cfg SET Servidor_SMTP = NULL WHERE ID_Empresa = 1"));
    comCfg([&](TFrmVemo_Cfg& f) {
        EXPECT_TRUE(f.LbAvisoSSL->isVisibleTo(&f));
        EXPECT_TRUE(f.LbAvisoSSL->text().contains(QStringLiteral("o login, a senha e as mensagens seguem sem"
                                                                 " criptografia")));
        log.clear();
        f.BtnEmailTeste->click();
        EXPECT_EQ(log.texts(), QStringList{QStringLiteral("Informe o \"Nome ou IP do Servidor SMTP\" e confirme as"
                                                          " configurações antes de enviar a mensagem de teste.")});
    });
}

TEST_F(VemoCfg, TheServerChecksTheRightToChangeTheSettings)
{
    // The suite's user without the edit right of the settings (menu 30, module 203).
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir) VALUES (%1, 30, 203, 0, 0, 1, 1, 1)")
            .arg(vemo::testing::TestServer::testUserId()));
    ClientDataSet cfg;
    cfg.SetRemoteServer(dm.DMVemo_CFG);
    cfg.SetProviderName(QStringLiteral("DspVemo_Cfg"));
    cfg.Open();
    cfg.Edit();
    cfg.FieldByName(QStringLiteral("Dias_BloqCli"))->SetAsInteger(77);
    cfg.Post();
    // The refusals name the first box of the rights editor he lacks: his
    // rows give him no access to the settings' menu group.
    const QString semDireito = fMsgSemDireito(QStringLiteral("Configurações do Vemo® q5"),
                                              QStringLiteral("Configurações do Vemo® q5"), QStringLiteral("Habilitar"));
    Guard([&] { pAplicaJuntos({&cfg}); });
    EXPECT_EQ(log.last().text, semDireito);
    Guard([&] { TDMVemo_CfgClient(dm.SQLConn).fEnviaEmailTeste(QStringLiteral("destino@exemplo.com.br")); });
    EXPECT_EQ(log.last().text, semDireito);
    sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(vemo::testing::TestServer::testUserId()));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Dias_BloqCli FROM Vemo_Cfg")).toInt(), 5);
}

TEST_F(VemoCfg, LayoutAndItemsAreSavedTogetherByTheMaintenanceUserOnly)
{
    // Another user's change of an item is refused by the server.
    {
        ClientDataSet item;
        item.SetRemoteServer(dm.DMVemo_CFG);
        item.SetProviderName(QStringLiteral("DspVemo_ForTitulo"));
        item.FetchParams();
        item.params()[0].value = 1;
        item.params()[1].value = 2;
        item.Open();
        item.Edit();
        item.FieldByName(QStringLiteral("Fonte_Tamanho"))->SetAsInteger(30);
        item.Post();
        Guard([&] { pAplicaJuntos({&item}); });
        EXPECT_TRUE(log.last().text.contains(QStringLiteral("Não é possível efetuar esta operação")));
        EXPECT_NE(valorSql(QStringLiteral("SELECT Fonte_Tamanho FROM Vemo_Formatacao WHERE ID_Impressao = 1"
                                          " AND ID_Formatacao = 2"))
                      .toInt(),
                  30);
    }
    comCfg([&](TFrmVemo_Cfg& f) {
        f.PgcCfg->setCurrentIndex(pgGeral);
        EXPECT_FALSE(f.BtnPersonalizar->isVisibleTo(&f));
    });

    manutencao();
    ClientDataSet layouts;
    layouts.SetRemoteServer(dm.DMVemo_CFG);
    layouts.SetProviderName(QStringLiteral("DspVemo_Impressao"));
    layouts.Open();
    ASSERT_TRUE(layouts.Locate(QStringLiteral("ID_Impressao"), 1));
    const QString negritoAntes = valorSql(QStringLiteral("SELECT Fonte_Negrito FROM Vemo_Formatacao WHERE ID_Impressao = 1"
                                                         " AND ID_Formatacao = 3"))
                                     .toString();
    auto mostra = [&](const std::function<void(TFrmVemo_CfgImpressao&)>& fn) {
        TFrmVemo_CfgImpressao f(&layouts);
        ModalScope modal([&](QDialog*) {
            fn(f);
            if (f.isVisible()) {
                log.answer(mbYes);
                f.BtnCancelar->click();
            }
            return f.result();
        });
        ShowModal(&f);
    };
    // One item the database refuses: nothing of the layout is saved.
    mostra([&](TFrmVemo_CfgImpressao& f) {
        auto& empresa = f.Itens[TFrmVemo_CfgImpressao::itEmpresa];
        f.pEstilo(TFrmVemo_CfgImpressao::itEmpresa, 0);
        f.Itens[TFrmVemo_CfgImpressao::itContato].Cds->Edit();
        f.Itens[TFrmVemo_CfgImpressao::itContato].Cds->FieldByName(QStringLiteral("Fonte_Cor"))->SetAsString(QStringLiteral("ZZZZZZ"));
        f.BtnOk->click();
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(empresa.Cds->FieldByName(QStringLiteral("Fonte_Negrito"))->AsString(),
                  negritoAntes == QLatin1String("0") ? QStringLiteral("1") : QStringLiteral("0"));
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Fonte_Negrito FROM Vemo_Formatacao WHERE ID_Impressao = 1 AND ID_Formatacao = 3"))
                  .toString(),
              negritoAntes);
    // The company name without bold, in red; the contact line without the site.
    mostra([&](TFrmVemo_CfgImpressao& f) {
        auto& empresa = f.Itens[TFrmVemo_CfgImpressao::itEmpresa];
        EXPECT_EQ(empresa.Estilo[0]->font().bold(), negritoAntes == QLatin1String("0"));
        f.pEstilo(TFrmVemo_CfgImpressao::itEmpresa, 0);
        f.pEstilo(TFrmVemo_CfgImpressao::itTitulo, 1);
        f.pEstilo(TFrmVemo_CfgImpressao::itTitulo, 1);
        f.pCor(TFrmVemo_CfgImpressao::itEmpresa, QColor(255, 0, 0));
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(QStringLiteral(" | ")).toStdString();
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Fonte_Negrito || '/' || Fonte_Cor FROM Vemo_Formatacao WHERE ID_Impressao = 1"
                                      " AND ID_Formatacao = 3"))
                  .toString(),
              QStringLiteral("%1/FF0000").arg(negritoAntes == QLatin1String("0") ? 1 : 0));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Fonte_Italico FROM Vemo_Formatacao WHERE ID_Impressao = 1 AND ID_Formatacao = 2"))
                  .toInt(),
              1);
    // The next print follows it.
    Report r;
    ASSERT_TRUE(pCabecalhoRodapeEmpresa(r, 1, QStringLiteral("Prontuário")));
    ASSERT_EQ(r.Prepare(), 1);
    const PageItem* nome = r.Pages()[0].FindItem(QStringLiteral("QRLbNome_Empresa"));
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(nome->font.bold(), negritoAntes != QLatin1String("0"));
    sql(QStringLiteral("UPDATE Vemo_Formatacao SET Fonte_Negrito = %1, Fonte_Cor = '000000' WHERE ID_Impressao = 1"
                       " AND ID_Formatacao = 3")
            .arg(negritoAntes));
}

// A new area whose first save the server refused is saved by the next
// "Confirmar", with the same key and its font row, without a change in
// between (no "Dataset not in edit or insert mode").
TEST_F(VemoCfg, ANewAreaRefusedAtItsFirstSaveIsSavedByTheNextConfirm)
{
    ClientDataSet areas;
    areas.SetRemoteServer(dm.DMVemo_CFG);
    areas.SetProviderName(QStringLiteral("DspAreas_Atuacao"));
    areas.Open();
    areas.Append();
    // The server refuses the font row of the first save only.
    sql(QStringLiteral("ALTER TABLE Cfg_DocFonte ADD CONSTRAINT CK_Teste_Recusa CHECK (Fonte <> 'Times New Roman')"));
    auto remove = qScopeGuard([] { sql(QStringLiteral("ALTER TABLE Cfg_DocFonte DROP CONSTRAINT IF EXISTS CK_Teste_Recusa")); });
    TFrmCadAreas_Atuacao f;
    SetTag(f.LbCfg_TopicoDoc, 1);
    f.SetAreas(&areas);
    int chave = 0;
    ModalScope modal([&](QDialog* d) {
        auto& a = *static_cast<TFrmCadAreas_Atuacao*>(d);
        a.DsAreas_Atuacao->DataSet()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Construção Pesada"));
        log.clear();
        a.BtnOk->click();
        EXPECT_TRUE(a.isVisible()) << "refused: the form stays open";
        EXPECT_EQ(log.texts().size(), 1);
        chave = areas.FieldByName(QStringLiteral("ID_AreaAtuacao"))->AsInteger();
        EXPECT_GT(chave, 0);
        remove.dismiss();
        sql(QStringLiteral("ALTER TABLE Cfg_DocFonte DROP CONSTRAINT CK_Teste_Recusa"));
        log.clear();
        a.BtnOk->click();
        EXPECT_TRUE(log.texts().isEmpty()) << log.texts().join(u'|').toStdString();
        EXPECT_FALSE(a.isVisible());
        return a.result();
    });
    ShowModal(&f);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT A.Descricao || '/' || F.Fonte FROM Areas_Atuacao A JOIN Cfg_DocFonte F"
                                      " ON F.ID_Registro = A.ID_AreaAtuacao AND F.tpDocumento = 1"
                                      " WHERE A.ID_AreaAtuacao = %1")
                           .arg(chave))
                  .toString(),
              QStringLiteral("Construção Pesada/Times New Roman"));
    // The other tests start without areas.
    sql(QStringLiteral("DELETE FROM Cfg_DocFonte WHERE ID_Registro = %1").arg(chave));
    sql(QStringLiteral("DELETE FROM Areas_Atuacao WHERE ID_AreaAtuacao = %1").arg(chave));
}

TEST_F(VemoCfg, AreaWithATopicTextSavedAndReadBackUnchanged)
{
    ClientDataSet areas;
    areas.SetRemoteServer(dm.DMVemo_CFG);
    areas.SetProviderName(QStringLiteral("DspAreas_Atuacao"));
    areas.Open();
    auto mostra = [&](int tipoDoc, const std::function<void(QDialog*)>& fn) {
        TFrmCadAreas_Atuacao f;
        SetTag(f.LbCfg_TopicoDoc, tipoDoc);
        f.SetAreas(&areas);
        ModalScope modal([&](QDialog* d) {
            fn(d);
            return d->result();
        });
        ShowModal(&f);
    };
    // Standard documentation: no topic can be added.
    areas.Append();
    mostra(0, [&](QDialog* d) {
        auto& f = *static_cast<TFrmCadAreas_Atuacao*>(d);
        for (int p = 0; p < 5; ++p)
            EXPECT_FALSE(f.BtnIncluir[p]->isEnabled());
        log.answer(mbYes);
        f.BtnCancelar->click();
    });
    EXPECT_EQ(areas.RecordCount(), 0);

    // Customised: the first topic of a new area saves the area (with its font) first.
    areas.Append();
    QString rtf;
    mostra(1, [&](QDialog* d) {
        if (auto* t = dynamic_cast<TFrmCfg_TopicoDoc*>(d)) {
            EXPECT_EQ(t->windowTitle(), QStringLiteral("Vemo® q5 - Tópicos e Considerações - PCMSO - Incluindo novo registro"));
            EXPECT_EQ(t->CmbPosicao->itemText(0), QStringLiteral("Antes do Monitoramento da Exposição"));
            t->DsCfg_TopicoDoc->DataSet()->FieldByName(QStringLiteral("Titulo"))->SetAsString(QStringLiteral("Objetivo"));
            // Bold, a list and justified text.
            QTextCursor c(t->RichTexto->document());
            QTextCharFormat negrito;
            negrito.setFontWeight(QFont::Bold);
            c.insertText(QStringLiteral("Título em negrito"), negrito);
            c.insertList(QTextListFormat::ListDisc);
            c.insertText(QStringLiteral("Item da lista"), QTextCharFormat());
            c.insertBlock();
            c.currentList()->remove(c.block());
            QTextBlockFormat justificado;
            justificado.setAlignment(Qt::AlignJustify);
            justificado.setIndent(0);
            c.setBlockFormat(justificado);
            c.insertText(QStringLiteral("Parágrafo justificado."));
            t->BtnOk->click();
            EXPECT_FALSE(t->isVisible());
            return;
        }
        auto& f = *static_cast<TFrmCadAreas_Atuacao*>(d);
        f.DsAreas_Atuacao->DataSet()->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Indústria"));
        f.PgcTopicos->setCurrentIndex(3); // PCMSO
        log.answer(mbYes); // save the area first
        f.BtnIncluir[3]->click();
        EXPECT_EQ(f.CdsCfg_TopicoDoc->RecordCount(), 1);
        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(QStringLiteral(" | ")).toStdString();
    });
    const int area = valorSql(QStringLiteral("SELECT ID_AreaAtuacao FROM Areas_Atuacao WHERE Descricao = 'Indústria'")).toInt();
    ASSERT_GT(area, 0);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Fonte || Fonte_Negrito FROM Cfg_DocFonte WHERE ID_Registro = %1 AND"
                                      " tpDocumento = 1")
                           .arg(area))
                  .toString(),
              QStringLiteral("Times New Roman1"));
    EXPECT_EQ(valorSql(QStringLiteral("SELECT tpDocumento || '/' || Ordem || '/' || Posicao || '/' || NovaPagina FROM"
                                      " Cfg_TopicoDoc WHERE ID_AreaAtuacao = %1")
                           .arg(area))
                  .toString(),
              QStringLiteral("5/1/0/0"));

    // Read back into a rich-text box: bold, the list and the justified paragraph.
    ClientDataSet topico;
    pRetornaDataSetServer(&topico, QStringLiteral("SELECT Texto FROM Cfg_TopicoDoc WHERE ID_AreaAtuacao = %1").arg(area));
    QTextEdit caixa;
    ASSERT_TRUE(pCampoParaRichEdit(topico.FieldByName(QStringLiteral("Texto")), &caixa));
    QTextBlock b = caixa.document()->begin();
    EXPECT_EQ(b.text(), QStringLiteral("Título em negrito"));
    EXPECT_GE(b.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));
    b = b.next();
    EXPECT_EQ(b.text(), QStringLiteral("Item da lista"));
    EXPECT_NE(b.textList(), nullptr);
    b = b.next();
    EXPECT_EQ(b.text(), QStringLiteral("Parágrafo justificado."));
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    EXPECT_EQ(b.textList(), nullptr);
}

} // namespace

TEST_F(VemoCfg, ListsOfTheSettingsShowHolidaysAreasAndProposalValidityAsChosen)
{
    sql(QStringLiteral("INSERT INTO Feriados (Cod_Feriado, Descricao, UF, Cod_Municipio, Tipo_Feriado) VALUES"
                       " (101, 'Confraternização Universal', NULL, NULL, 0), (120, 'São Sebastião', 'RJ', 3304557, 2),"
                       " (1225, 'Natal', NULL, NULL, 0)"));
    sql(QStringLiteral("INSERT INTO Areas_Atuacao (ID_AreaAtuacao, Descricao, Status) VALUES"
                       " (901, 'Construção civil', 1), (902, 'Indústria', 0)"));
    sql(QStringLiteral("INSERT INTO Pack_Cfg (ID_Pack, ID_Form, Descricao) VALUES (81, 1, 'Proposta Simples'),"
                       " (81, 2, 'Proposta Detalhada'), (82, 1, 'Contrato Anual'), (83, 1, 'OS Padrão')"));
    sql(QStringLiteral("UPDATE Vemo_Cfg SET ID_FrmProposta = 2, ID_FrmContrato = 1, ID_FrmOS = 1 WHERE ID_Empresa = 1"));
    comCfg([&](TFrmVemo_Cfg& f) {
        // Holidays: month and day as "MM/DD", typed as four digits; the kind by its name.
        f.PgcCfg->setCurrentIndex(pgFinanceiro);
        QAbstractItemModel* m = f.DBGridFeriados->model();
        const int dia = f.DBGridFeriados->ColumnOf(QStringLiteral("Cod_Feriado"));
        const int tipo = f.DBGridFeriados->ColumnOf(QStringLiteral("Tipo_Feriado"));
        ASSERT_EQ(m->rowCount(), 3);
        struct Linha {
            const char* dia;
            const char* tipo;
        };
        const Linha esperadas[] = {{"01/01", "Nacional"}, {"01/20", "Municipal"}, {"12/25", "Nacional"}};
        for (int l = 0; l < 3; ++l) {
            EXPECT_EQ(m->index(l, dia).data().toString(), QString::fromLatin1(esperadas[l].dia));
            EXPECT_EQ(m->index(l, tipo).data().toString(), QString::fromLatin1(esperadas[l].tipo));
        }
        EXPECT_EQ(m->headerData(tipo, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Tipo"));
        EXPECT_EQ(m->index(1, dia).data(Qt::EditRole).toString(), QStringLiteral("0120"));
        f.CdsFeriados->Append();
        const int nova = f.CdsFeriados->currentRow();
        EXPECT_TRUE(m->setData(m->index(nova, dia), QStringLiteral("0421"), Qt::EditRole));
        f.CdsFeriados->FieldByName(QStringLiteral("Descricao"))->SetAsString(QStringLiteral("Tiradentes"));
        EXPECT_TRUE(m->setData(m->index(nova, tipo), QStringLiteral("1"), Qt::EditRole));
        EXPECT_EQ(m->index(nova, dia).data().toString(), QStringLiteral("04/21"));
        EXPECT_EQ(m->index(nova, tipo).data().toString(), QStringLiteral("Estadual"));

        // Proposal validity: the list 5, 10, 15, 30 over the stored number.
        f.PgcCfg->setCurrentIndex(pgComercial);
        QStringList itens;
        for (int i = 0; i < f.CmbCml_ValProposta->count(); ++i)
            itens << f.CmbCml_ValProposta->itemText(i);
        EXPECT_EQ(itens, (QStringList{"5", "10", "15", "30"}));
        EXPECT_EQ(f.CmbCml_ValProposta->currentText(), QStringLiteral("15"));
        Q_EMIT f.CmbCml_ValProposta->activated(3);
        // The models: each list holds its own pack's rows by description; the
        // stored number is the position, from 1.
        EXPECT_EQ(f.CmbModelo[0]->count(), 2);
        EXPECT_EQ(f.CmbModelo[0]->itemText(0), QStringLiteral("Proposta Detalhada"));
        EXPECT_EQ(f.CmbModelo[0]->currentText(), QStringLiteral("Proposta Simples"));
        EXPECT_EQ(f.CmbModelo[1]->currentText(), QStringLiteral("Contrato Anual"));
        EXPECT_EQ(f.CmbModelo[2]->currentText(), QStringLiteral("OS Padrão"));
        Q_EMIT f.CmbModelo[0]->activated(0);

        // Areas: by description, the deactivated one in grey.
        f.PgcCfg->setCurrentIndex(pgDocumentacao);
        QAbstractItemModel* a = f.DBGridAreas->model();
        QStringList nomes;
        for (int l = 0; l < a->rowCount(); ++l)
            nomes << a->index(l, 0).data().toString();
        const int inativa = int(nomes.indexOf(QStringLiteral("Construção civil")));
        const int ativa = int(nomes.indexOf(QStringLiteral("Indústria")));
        ASSERT_GE(inativa, 0);
        EXPECT_GT(ativa, inativa);
        EXPECT_EQ(a->index(inativa, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0xA0, 0xA0, 0xA4));
        EXPECT_FALSE(a->index(ativa, 0).data(Qt::ForegroundRole).isValid());

        f.BtnOk->click();
        EXPECT_FALSE(f.isVisible()) << log.texts().join(QStringLiteral(" | ")).toStdString();
    });
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Cml_ValProposta FROM Vemo_Cfg WHERE ID_Empresa = 1")).toInt(), 30);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT ID_FrmProposta FROM Vemo_Cfg WHERE ID_Empresa = 1")).toInt(), 1);
    EXPECT_EQ(valorSql(QStringLiteral("SELECT Descricao || '/' || Tipo_Feriado FROM Feriados WHERE Cod_Feriado = 421"))
                  .toString(),
              QStringLiteral("Tiradentes/1"));
    sql(QStringLiteral("DELETE FROM Feriados WHERE Cod_Feriado IN (101, 120, 421, 1225)"));
    sql(QStringLiteral("DELETE FROM Areas_Atuacao WHERE ID_AreaAtuacao IN (901, 902)"));
    sql(QStringLiteral("DELETE FROM Pack_Cfg WHERE ID_Pack IN (81, 82, 83)"));
}

TEST_F(VemoCfg, LayoutPanelsShowClosedAndOpenByTheirTitles)
{
    manutencao();
    ClientDataSet layouts;
    layouts.SetRemoteServer(dm.DMVemo_CFG);
    layouts.SetProviderName(QStringLiteral("DspVemo_Impressao"));
    layouts.Open();
    TFrmVemo_CfgImpressao f(&layouts);
    QStringList titulos;
    for (const auto& p : f.Paineis)
        titulos << p.Titulo->text();
    EXPECT_EQ(titulos, (QStringList{"Cabeçalho", "Nome da Empresa", "Endereço", "Contato", "Data e Hora",
                                    "Número de Páginas"}));
    // Left open by the user, they are closed again at the next show.
    f.Paineis[2].Titulo->click();
    ModalScope modal([&](QDialog*) {
        for (const auto& p : f.Paineis)
            EXPECT_TRUE(p.Conteudo->isHidden()) << p.Titulo->text().toStdString();
        f.Paineis[0].Titulo->click();
        EXPECT_TRUE(f.Paineis[0].Conteudo->isVisible());
        EXPECT_TRUE(f.DBCkbExibe_Cabecalho->isVisible());
        EXPECT_TRUE(f.Paineis[1].Conteudo->isHidden());
        f.Paineis[0].Titulo->click();
        EXPECT_TRUE(f.Paineis[0].Conteudo->isHidden());
        f.BtnCancelar->click();
        return f.result();
    });
    ShowModal(&f);
}
