// The slip by e-mail against a real server and the suite's SMTP server: the
// workstation hands the message and the PDF to the server, which sends them
// with the installation's settings (its password never leaves the server);
// the refusals in their order; the server's right check; and no PDF left in
// the temporary folder whatever happened.

#include "support/RecusaDireito.h"
#include "BancosTeste.h"

#include "bankcollection/boleto/bkBoleto.h"
#include "config/CadastrosTestSupport.h"
#include "platform/data/Direitos.h"
#include "platform/data/Errors.h"
#include "platform/mail/MimeReader.h"
#include "platform/mail/SmtpTestServer.h"

#include <QDir>
#include <QTemporaryDir>

using namespace vemo;
using namespace vemo::cobranca;
using namespace vemo::test;

namespace {


// The settings' mail server (the suite's), its account and the password as
// the settings window stores it: sealed by the server.
void pConfiguraEnvio(ClientDataSet& cfg, ProviderConnection* dmVemoCfg, const SmtpTestServer& smtp)
{
    sql(QStringLiteral("UPDATE Vemo_Cfg SET Servidor_SMTP = '127.0.0.1', Porta_SMTP = %1, Autent_SMTP = 0,"
                       " Login_SMTP = 'clinica@exemplo.com.br', Nro_AcessoCred = 1")
            .arg(smtp.Port()));
    cfg.SetRemoteServer(dmVemoCfg);
    cfg.SetProviderName(QStringLiteral("DspVemo_Cfg"));
    cfg.Open();
    cfg.Edit();
    cfg.FieldByName(QStringLiteral("Senha_SMTP"))->SetAsString(QStringLiteral("c0rreio!"));
    cfg.Post();
    ASSERT_EQ(cfg.ApplyUpdates(0), 0);
}

SmtpServerOptions fContaClinica()
{
    SmtpServerOptions opcoes;
    opcoes.user = QStringLiteral("clinica@exemplo.com.br");
    opcoes.password = QStringLiteral("c0rreio!");
    opcoes.requireAuth = true;
    opcoes.offerStartTls = false;
    return opcoes;
}

// The worked title's payer as the register keeps it: its company e-mail
// and the finance e-mail of the client's observations.
void pCadastraSacado()
{
    sql(QStringLiteral("INSERT INTO Pessoas (ID_Pessoa, Nome, Nro_Docto, Email, Cliente) VALUES (9101,"
                       " 'Indústria Modelo S.A.', '44555666000199', 'geral@modelo.exemplo.com.br', 1)"
                       " ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Pess_Juridica (ID_Pessoa, Email) VALUES (9101, 'financeiro@modelo.exemplo.com.br')"
                       " ON CONFLICT DO NOTHING"));
    sql(QStringLiteral("INSERT INTO Cli_Obs (ID_Cliente, Email_Financeiro) VALUES (9101,"
                       " 'nfe@modelo.exemplo.com.br; contas@modelo.exemplo.com.br') ON CONFLICT DO NOTHING"));
}

class BoletoEmail : public CadastrosServidor {
protected:
    static void SetUpTestSuite()
    {
        CadastrosServidor::SetUpTestSuite();
        pRegistraBancosTeste();
    }

    QTemporaryDir temporaria;
    QByteArray tmpAntes;
    TbkTitulo t;

    void SetUp() override
    {
        CadastrosServidor::SetUp();
        // The slip's private folder goes under the suite's own temporary folder.
        tmpAntes = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(temporaria.path()));
        pTituloExemplo(t);
        pDefineEnvioEmailBoleto(nullptr); // the program's road: the server of DM1
    }
    void TearDown() override
    {
        qputenv("TMPDIR", tmpAntes);
        CadastrosServidor::TearDown();
    }
    // The suite's mail server started, the settings sending through it, the
    // worked title's payer in the register.
    void preparaEnvio(SmtpTestServer& smtp, ClientDataSet& cfg)
    {
        ASSERT_TRUE(smtp.Start());
        ASSERT_NO_FATAL_FAILURE(pConfiguraEnvio(cfg, dm.DMVemo_CFG, smtp));
        pCadastraSacado();
    }
    QStringList sobras() const
    {
        return QDir(temporaria.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(BoletoEmail, SlipGoesOutThroughTheServerWithThePdfAttached)
{
    SmtpTestServer smtp(fContaClinica());
    ClientDataSet cfg;
    ASSERT_NO_FATAL_FAILURE(preparaEnvio(smtp, cfg));

    // The payer's addresses, and the settings' account as the copy.
    t.Sacado.Endereco.EMail = QStringLiteral("financeiro@modelo.exemplo.com.br; Contas@Modelo.exemplo.com.br;"
                                             " clinica@exemplo.com.br");
    EXPECT_TRUE(EnviarPorEMail(t, u8("Boleto Bancário"), {u8("Prezado cliente,"), u8("segue o boleto.")}));
    EXPECT_TRUE(sobras().isEmpty()) << sobras().join(u' ').toStdString();

    const QList<ReceivedMail> mails = smtp.Mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails[0].authUser, QStringLiteral("clinica@exemplo.com.br"));
    // From the settings' account, not from the beneficiary's address the title names.
    EXPECT_EQ(mails[0].mailFrom, QStringLiteral("clinica@exemplo.com.br"));
    EXPECT_EQ(mails[0].recipients, (QStringList{QStringLiteral("financeiro@modelo.exemplo.com.br"),
                                                QStringLiteral("Contas@Modelo.exemplo.com.br"),
                                                QStringLiteral("clinica@exemplo.com.br")}));
    const MimePart m = ParseMime(mails[0].data);
    EXPECT_EQ(DecodeWords(m.Header("subject")), u8("Boleto Bancário"));
    EXPECT_TRUE(m.Header("from").contains("clinica@exemplo.com.br"));
    EXPECT_TRUE(m.Header("reply-to").contains("clinica@exemplo.com.br"));
    ASSERT_EQ(m.parts.size(), 2);
    EXPECT_TRUE(QString::fromUtf8(m.parts[0].Decoded()).contains(u8("segue o boleto.")));
    EXPECT_EQ(m.parts[1].Param("content-disposition", "filename"), QByteArray("boleto_44555666000199_112007.pdf"));
    const QByteArray pdf = m.parts[1].Decoded();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_GT(pdf.size(), 2000);

    // ArqNome names the attachment (its file name only, ".pdf" added).
    t.ArqNome = QStringLiteral("/algum/lugar/Boleto Dezembro");
    EXPECT_TRUE(EnviarPorEMail(t, u8("Boleto Bancário"), {}));
    ASSERT_EQ(smtp.Mails().size(), 2);
    EXPECT_EQ(ParseMime(smtp.Mails()[1].data).parts.value(1).Param("content-disposition", "filename"),
              QByteArray("Boleto Dezembro.pdf"));
    EXPECT_TRUE(sobras().isEmpty());
}

TEST_F(BoletoEmail, RefusalsInOrderLeaveNoFile)
{
    struct Caso {
        const char* nome;
        std::function<void(TbkTitulo&, QString&)> prepara;
        const char* mensagem;
    } casos[] = {
        {"no subject", [](TbkTitulo&, QString& assunto) { assunto.clear(); },
         "O assunto da mensagem não foi informado."},
        {"no beneficiary e-mail, no payer e-mail",
         [](TbkTitulo& t, QString&) {
             t.Cedente.Endereco.EMail.clear();
             t.Sacado.Endereco.EMail.clear();
         },
         "O e-mail do cedente não foi informado."},
        {"no payer e-mail", [](TbkTitulo& t, QString&) { t.Sacado.Endereco.EMail = QStringLiteral("  "); },
         "O e-mail do sacado não foi informado."},
        {"no host in the settings", [](TbkTitulo&, QString&) { sql(QStringLiteral("UPDATE Vemo_Cfg SET Servidor_SMTP = ''")); },
         "O servidor SMTP não foi informado. Informe o \"Nome ou IP do Servidor SMTP\" nas Configurações Gerais."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TbkTitulo titulo;
        pTituloExemplo(titulo);
        QString assunto = u8("Boleto Bancário");
        c.prepara(titulo, assunto);
        EXPECT_EQ(erroDe([&] { EnviarPorEMail(titulo, assunto, {}); }), u8(c.mensagem));
        EXPECT_TRUE(sobras().isEmpty()) << sobras().join(u' ').toStdString();
    }
}

// A caller of the server's method, not the program, names the recipients:
// only the payer's registered addresses and the settings' account are taken,
// and nothing goes out when another is named.
TEST_F(BoletoEmail, TheServerSendsOnlyToThePayersRegisteredAddresses)
{
    SmtpTestServer smtp(fContaClinica());
    ClientDataSet cfg;
    ASSERT_NO_FATAL_FAILURE(preparaEnvio(smtp, cfg));
    const auto envia = [this](const QString& documento, const QString& para) {
        log.clear();
        QString falha;
        Guard([&] {
            falha = TDMFinanceiroClient(dm.SQLConn)
                        .fEnviaEmailBoleto(documento, para, QStringLiteral("Boleto"), QString(),
                                           QStringLiteral("boleto.pdf"), QByteArray("%PDF-1.4 boleto"));
        });
        return log.texts().isEmpty() ? falha : log.last().text;
    };
    const struct {
        const char* nome;
        const char* documento;
        const char* para;
        QString erro;
    } casos[] = {
        {"another recipient beside the payer", "44555666000199",
         "financeiro@modelo.exemplo.com.br;vitima@outro.exemplo.com",
         u8("O endereço vitima@outro.exemplo.com não é um e-mail do sacado de CPF/CNPJ 44555666000199 no cadastro, nem "
            "o e-mail de envio das Configurações Gerais: o boleto não foi enviado. Confira os e-mails no cadastro do "
            "sacado.")},
        {"another payer's address", "44555666000199", "alguem@cliente.exemplo.com.br",
         u8("O endereço alguem@cliente.exemplo.com.br não é um e-mail do sacado de CPF/CNPJ 44555666000199 no "
            "cadastro, nem o e-mail de envio das Configurações Gerais: o boleto não foi enviado. Confira os e-mails "
            "no cadastro do sacado.")},
        {"a payer the register lacks", "99888777000166", "financeiro@modelo.exemplo.com.br",
         u8("O sacado de CPF/CNPJ 99888777000166 não foi encontrado no cadastro. Confira o documento do sacado e gere "
            "o boleto de novo.")},
        {"no recipient", "44555666000199", " ; ", u8("O e-mail do sacado não foi informado.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(envia(QString::fromLatin1(c.documento), QString::fromLatin1(c.para)), c.erro);
    }
    EXPECT_TRUE(smtp.Mails().isEmpty());

    // The settings' account that is no address cannot send a slip.
    sql(QStringLiteral("UPDATE Vemo_Cfg SET Login_SMTP = 'clinica'"));
    EXPECT_EQ(envia(QStringLiteral("44555666000199"), QStringLiteral("financeiro@modelo.exemplo.com.br")),
              u8("O login de e-mail das Configurações Gerais não é um endereço de e-mail, e os boletos são enviados "
                 "por ele. Informe nas Configurações Gerais o e-mail que envia os boletos."));
    EXPECT_TRUE(smtp.Mails().isEmpty());
    // The payer's own address goes.
    sql(QStringLiteral("UPDATE Vemo_Cfg SET Login_SMTP = 'clinica@exemplo.com.br'"));
    EXPECT_EQ(envia(QStringLiteral("44555666000199"), QStringLiteral("geral@modelo.exemplo.com.br")), QString());
    ASSERT_EQ(smtp.Mails().size(), 1);
    EXPECT_EQ(smtp.Mails()[0].mailFrom, QStringLiteral("clinica@exemplo.com.br"));
    EXPECT_EQ(smtp.Mails()[0].recipients, QStringList{QStringLiteral("geral@modelo.exemplo.com.br")});
}

TEST_F(BoletoEmail, TheServerTakesOnlyAPdfUnderAPlainName)
{
    // As the user reads it: the server's text through the program's handler.
    const auto envia = [this](const QByteArray& anexo, const QString& nome) {
        Guard([&] {
            TDMFinanceiroClient(dm.SQLConn)
                .fEnviaEmailBoleto(QStringLiteral("44555666000199"), QStringLiteral("c@d.com.br"),
                                   QStringLiteral("x"), QString(), nome, anexo);
        });
        return log.texts().isEmpty() ? QString() : log.last().text;
    };
    const QString recusa = u8("O anexo do e-mail não é o PDF de um boleto. Gere o boleto de novo e tente outra vez.");
    EXPECT_EQ(envia(QByteArray("MZ"), QStringLiteral("x.pdf")), recusa);
    EXPECT_EQ(envia(QByteArray("%PDF-1.4"), QStringLiteral("../x.pdf")), recusa);
    EXPECT_EQ(envia(QByteArray("%PDF-1.4"), QStringLiteral("x.exe")), recusa);
}

TEST_F(BoletoEmail, AUserWithoutAccessToTheSlipsMayNotSendOne)
{
    // Access to "Boletos em Lote" (menu 5, module 342) and to the
    // receivables (menu 7, module 363) taken away before the session reads
    // its rights: either would let the slip go.
    sql(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar, Incluir,"
                       " Excluir) VALUES (%1, 5, 342, 1, 1, 1, 1, 1), (%1, 7, 363, 1, 1, 1, 1, 1)")
            .arg(vemo::testing::TestServer::testUserId()));
    Guard([&] { EnviarPorEMail(t, u8("Boleto Bancário"), {}); });
    EXPECT_EQ(vemo::test::fSemNomeDireito(log.last().text), fMsgSemPermissao());
    EXPECT_TRUE(sobras().isEmpty());
    sql(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(vemo::testing::TestServer::testUserId()));
}

} // namespace
