// Sending through an SMTP server on loopback (SmtpTestServer): what arrives
// (TLS, login, recipients, subject, body and attachment taken apart as a mail
// reader would) and what the user reads when the server or the settings
// refuse.

#include "MimeReader.h"
#include "SmtpTestServer.h"

#include "platform/mail/SmtpClient.h"
#include "support/PrintTexts.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTcpServer>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace vemo::mail;
using namespace vemo::test;

namespace {

const QString kUser = QStringLiteral("envio@clinica.com.br");
const QString kPassword = QStringLiteral("s3nh@-Secreta");
const QString kSemConexao = QStringLiteral("Não foi possivel conectar ao servidor de envio.\r\n");

SmtpServerOptions options(const std::function<void(SmtpServerOptions&)>& set)
{
    SmtpServerOptions o;
    set(o);
    return o;
}

SmtpSettings settingsFor(const SmtpTestServer& server, TlsMode tls)
{
    SmtpSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = server.Port();
    s.tls = tls;
    s.authenticate = true;
    s.user = kUser;
    s.password = kPassword;
    s.caFile = TestCertificateFile();
    s.connectTimeout = 10;
    s.idleTimeout = 10;
    return s;
}

Message message()
{
    Message m;
    m.from = Address(QStringLiteral("clinica@clinica.com.br"), QStringLiteral("Clínica São José"));
    m.replyTo = m.from;
    m.to = ParseAddressList(QStringLiteral("cliente@empresa.com.br; financeiro@empresa.com.br"));
    m.cc = {Address(kUser)};
    m.bcc = {Address(QStringLiteral("arquivo@clinica.com.br"))};
    m.subject = QStringLiteral("Relatório de exames – atenção à cobrança");
    m.body = QStringLiteral("Prezado Cliente,\n.\n..ponto no início\nAtenciosamente,\nDepartamento Financeiro");
    return m;
}

} // namespace

TEST(SmtpSend, StartTlsWithLoginDeliversEveryRecipientTheSubjectAndTheAttachment)
{
    SmtpTestServer server(options([](SmtpServerOptions& o) {
        o.requireTls = true;
        o.user = kUser;
        o.password = kPassword;
        o.mechanisms = {QStringLiteral("LOGIN")};
        o.requireAuth = true;
    }));
    ASSERT_TRUE(server.Start());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Demonstrativo_072024.pdf"));
    QByteArray pdf = "%PDF-1.4\n";
    for (int i = 0; i < 20000; ++i)
        pdf += char(QRandomGenerator::global()->bounded(256));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf);
    }
    Message m = message();
    Attachment pdfAttachment;
    ASSERT_TRUE(Attachment::FromFile(path, pdfAttachment));
    m.attachments << pdfAttachment;

    const SendResult r = Send(settingsFor(server, TlsMode::StartTls), m);
    ASSERT_TRUE(r.Ok()) << r.message.toStdString();

    const QList<ReceivedMail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 1);
    const ReceivedMail& got = mails[0];
    EXPECT_TRUE(got.tls);
    EXPECT_EQ(got.authUser, kUser);
    EXPECT_EQ(got.authMechanism, QStringLiteral("LOGIN"));
    EXPECT_EQ(server.Commands().mid(0, 3),
              (QStringList{QStringLiteral("EHLO"), QStringLiteral("STARTTLS"), QStringLiteral("EHLO")}));
    EXPECT_EQ(got.mailFrom, QStringLiteral("clinica@clinica.com.br"));
    EXPECT_EQ(got.recipients,
              (QStringList{QStringLiteral("cliente@empresa.com.br"), QStringLiteral("financeiro@empresa.com.br"), kUser,
                           QStringLiteral("arquivo@clinica.com.br")}));

    const MimePart mime = ParseMime(got.data);
    EXPECT_EQ(DecodeWords(mime.Header("subject")), QStringLiteral("Relatório de exames – atenção à cobrança"));
    EXPECT_EQ(DecodeWords(mime.Header("from")), QStringLiteral("Clínica São José <clinica@clinica.com.br>"));
    EXPECT_EQ(mime.Header("to"), "cliente@empresa.com.br, financeiro@empresa.com.br");
    EXPECT_EQ(mime.Header("cc"), kUser.toLatin1());
    EXPECT_FALSE(got.data.contains("arquivo@clinica.com.br")) << "the blind copy shows in the message";
    ASSERT_EQ(mime.parts.size(), 2);
    // Lines made only of dots survive the transfer's dot-stuffing.
    EXPECT_EQ(QString::fromUtf8(mime.parts[0].Decoded()),
              QStringLiteral("Prezado Cliente,\r\n.\r\n..ponto no início\r\nAtenciosamente,\r\nDepartamento "
                             "Financeiro\r\n"));
    EXPECT_EQ(mime.parts[1].Param("content-disposition", "filename"), "Demonstrativo_072024.pdf");
    EXPECT_TRUE(mime.parts[1].Header("content-type").startsWith("application/pdf"));
    EXPECT_EQ(mime.parts[1].Decoded(), pdf);
}

TEST(SmtpSend, ImplicitTlsWithPlainLogin)
{
    SmtpTestServer server(options([](SmtpServerOptions& o) {
        o.implicitTls = true;
        o.user = kUser;
        o.password = kPassword;
        o.mechanisms = {QStringLiteral("PLAIN")};
        o.requireAuth = true;
    }));
    ASSERT_TRUE(server.Start());

    const SendResult r = Send(settingsFor(server, TlsMode::Implicit), message());
    ASSERT_TRUE(r.Ok()) << r.message.toStdString();
    const QList<ReceivedMail> mails = server.Mails();
    ASSERT_EQ(mails.size(), 1);
    EXPECT_TRUE(mails[0].tls);
    EXPECT_EQ(mails[0].authMechanism, QStringLiteral("PLAIN"));
    EXPECT_FALSE(server.Commands().contains(QStringLiteral("STARTTLS")));
}

// "Requer Conexão SSL" cleared: a server that offers STARTTLS still gets the
// login only after the connection is encrypted; one that offers nothing
// gets it in plain text, as the settings window warns.
TEST(SmtpSend, WithoutTheSslTickTheLoginGoesEncryptedWheneverTheServerOffersIt)
{
    for (const bool oferece : {true, false}) {
        SCOPED_TRACE(oferece ? "STARTTLS offered" : "no STARTTLS");
        SmtpTestServer server(options([oferece](SmtpServerOptions& o) {
            o.offerStartTls = oferece;
            o.user = kUser;
            o.password = kPassword;
            o.requireAuth = true;
        }));
        ASSERT_TRUE(server.Start());
        const SendResult r = Send(settingsFor(server, TlsMode::None), message());
        ASSERT_TRUE(r.Ok()) << r.message.toStdString();
        ASSERT_EQ(server.AuthAttempts().size(), 1);
        EXPECT_EQ(server.AuthAttempts()[0].tls, oferece);
        EXPECT_TRUE(server.AuthAttempts()[0].accepted);
        ASSERT_EQ(server.Mails().size(), 1);
        EXPECT_EQ(server.Mails()[0].tls, oferece);
        const QStringList comandos = server.Commands();
        if (oferece) {
            EXPECT_EQ(comandos.mid(0, 3), (QStringList{QStringLiteral("EHLO"), QStringLiteral("STARTTLS"),
                                                       QStringLiteral("EHLO")}));
            EXPECT_LT(comandos.indexOf(QStringLiteral("STARTTLS")), comandos.indexOf(QStringLiteral("AUTH")));
        } else {
            EXPECT_FALSE(comandos.contains(QStringLiteral("STARTTLS")));
        }
    }
}

TEST(SmtpSend, WithoutTheLoginTickNoCredentialsAreSent)
{
    SmtpTestServer server(options([](SmtpServerOptions& o) {
        o.offerStartTls = false;
        o.user = kUser;
        o.password = kPassword;
    }));
    ASSERT_TRUE(server.Start());
    SmtpSettings s = settingsFor(server, TlsMode::None);
    s.authenticate = false;

    const SendResult r = Send(s, message());
    ASSERT_TRUE(r.Ok()) << r.message.toStdString();
    EXPECT_TRUE(server.AuthAttempts().isEmpty());
    ASSERT_EQ(server.Mails().size(), 1);
    EXPECT_FALSE(server.Mails()[0].tls);
}

TEST(SmtpSend, WrongPasswordIsRefusedWithTheUsersTextAndNeverShown)
{
    SmtpTestServer server(options([](SmtpServerOptions& o) {
        o.user = kUser;
        o.password = kPassword;
        o.requireAuth = true;
    }));
    ASSERT_TRUE(server.Start());
    SmtpSettings s = settingsFor(server, TlsMode::StartTls);
    s.password = QStringLiteral("senha-errada-123");

    const SendResult r = Send(s, message());
    EXPECT_EQ(r.error, SendError::Authentication);
    EXPECT_EQ(r.message, QStringLiteral("O servidor SMTP recusou o login ou a senha. Verifique o login e a senha "
                                        "SMTP nas Configurações Gerais.\r\nResposta do servidor: 535 5.7.8 "
                                        "Authentication credentials invalid"));
    EXPECT_EQ(r.serverReply, QStringLiteral("535 5.7.8 Authentication credentials invalid"));
    EXPECT_TRUE(server.Mails().isEmpty());
    ASSERT_FALSE(server.AuthAttempts().isEmpty());
    EXPECT_FALSE(server.AuthAttempts()[0].accepted);
    EXPECT_TRUE(server.AuthAttempts()[0].tls) << "credentials went out before TLS";
    for (const QString& secret : {s.password, QString::fromLatin1(s.password.toUtf8().toBase64())})
        EXPECT_FALSE(r.message.contains(secret) || r.serverReply.contains(secret));
}

// Failures the user must be able to act on: one row per server behaviour and
// setting that causes it.
TEST(SmtpSend, RefusalsAndFailuresTellTheUserWhatToCheck)
{
    const struct {
        const char* name;
        SmtpServerOptions server;
        std::function<void(SmtpSettings&, Message&)> change;
        SendError error;
        QString begins;
    } cases[] = {
        {"server wants a login the settings do not send", options([](SmtpServerOptions& o) {
             o.offerStartTls = false;
             o.user = kUser;
             o.password = kPassword;
             o.requireAuth = true;
         }),
         [](SmtpSettings& s, Message&) {
             s.tls = TlsMode::None;
             s.authenticate = false;
         },
         SendError::AuthRequired,
         QStringLiteral("O servidor SMTP exige autenticação. Marque \"Exige Autenticação\" e informe o login e a "
                        "senha SMTP nas Configurações Gerais.\r\nResposta do servidor: 530 5.7.0 Authentication "
                        "required")},
        {"server wants TLS it does not offer and the SSL tick is off", options([](SmtpServerOptions& o) {
             o.requireTls = true;
             o.offerStartTls = false;
         }),
         [](SmtpSettings& s, Message&) {
             s.tls = TlsMode::None;
             s.authenticate = false;
         },
         SendError::Tls,
         QStringLiteral("O servidor SMTP exige conexão segura. Marque \"Requer Conexão SSL\" nas Configurações "
                        "Gerais.")},
        {"SSL required on a port without STARTTLS", options([](SmtpServerOptions& o) { o.offerStartTls = false; }),
         [](SmtpSettings& s, Message&) { s.authenticate = false; }, SendError::Tls,
         kSemConexao + QStringLiteral("O servidor SMTP não oferece conexão segura (STARTTLS) nesta porta. Verifique "
                                      "a porta e a opção \"Requer Conexão SSL\" nas Configurações Gerais.")},
        {"certificate not trusted", options([](SmtpServerOptions& o) { o.implicitTls = true; }),
         [](SmtpSettings& s, Message&) {
             s.tls = TlsMode::Implicit;
             s.caFile.clear();
             s.authenticate = false;
         },
         SendError::Certificate,
         kSemConexao + QStringLiteral("O certificado de segurança do servidor SMTP \"127.0.0.1\" não é válido ou não "
                                      "é confiável.")},
        {"recipient refused",
         options([](SmtpServerOptions& o) { o.refusedRecipients = {QStringLiteral("financeiro@empresa.com.br")}; }),
         [](SmtpSettings& s, Message&) { s.authenticate = false; }, SendError::Recipient,
         QStringLiteral("O servidor SMTP recusou o destinatário \"financeiro@empresa.com.br\". Verifique o endereço "
                        "de e-mail do destinatário.\r\nResposta do servidor: 550 5.1.1")},
        {"message refused before sending",
         {},
         [](SmtpSettings&, Message& m) { m.to = {Address(QStringLiteral("sem arroba"))}; },
         SendError::Message,
         QStringLiteral("O endereço de e-mail \"sem arroba\" não é válido.")},
        {"no host",
         {},
         [](SmtpSettings& s, Message&) { s.host = QStringLiteral("  "); },
         SendError::Settings,
         QStringLiteral("O servidor SMTP não foi informado. Informe o \"Nome ou IP do Servidor SMTP\" nas Configurações"
                        " Gerais.")},
        {"login tick without a login",
         {},
         [](SmtpSettings& s, Message&) { s.user.clear(); },
         SendError::Settings,
         QStringLiteral("O login SMTP não foi informado. Informe o login e a senha SMTP nas Configurações Gerais.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SmtpTestServer server(c.server);
        ASSERT_TRUE(server.Start());
        SmtpSettings s = settingsFor(server, TlsMode::StartTls);
        Message m = message();
        c.change(s, m);
        const SendResult r = Send(s, m);
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(r.message.startsWith(c.begins)) << r.message.toStdString();
        EXPECT_TRUE(server.Mails().isEmpty());
    }
}

TEST(SmtpSend, NobodyListeningIsAConnectionFailure)
{
    quint16 port = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        port = probe.serverPort();
    }
    SmtpSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = port;
    const SendResult r = Send(s, message());
    EXPECT_EQ(r.error, SendError::Connection);
    EXPECT_EQ(r.message, kSemConexao + QStringLiteral("O servidor SMTP \"127.0.0.1\" não aceitou a conexão na porta "
                                                      "%1. Verifique o servidor e a porta nas Configurações Gerais e "
                                                      "a conexão com a internet.")
                                           .arg(port));
}
