// The message text: header encoding, quoted-printable bodies, the checks
// that keep callers' texts from breaking the header, the multipart layout,
// and the mapping of the installation's settings.

#include "MimeReader.h"

#include "platform/mail/MailMessage.h"
#include "platform/mail/SmtpClient.h"
#include "support/PrintTexts.h"

#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

#include <ostream>

using namespace vemo::mail;
using vemo::test::DecodeQuotedPrintable;
using vemo::test::DecodeWords;
using vemo::test::ParseMime;

namespace {

Message sample()
{
    Message m;
    m.from = Address(QStringLiteral("clinica@exemplo.com.br"), QStringLiteral("Clínica Exemplo"));
    m.to = {Address(QStringLiteral("cliente@empresa.com.br"))};
    m.subject = QStringLiteral("Demonstrativo");
    m.body = QStringLiteral("Prezado Cliente");
    m.date = QDateTime(QDate(2024, 7, 15), QTime(9, 30), QTimeZone(-3 * 3600));
    return m;
}

} // namespace

TEST(MailHeader, TextsComeBackWholeAndWordsStayShort)
{
    const struct {
        const char* name;
        QString text;
        bool plain;
    } cases[] = {
        {"ascii as it is", QStringLiteral("Boleto Bancario"), true},
        {"accents", QStringLiteral("Relatório de exames – ação"), false},
        {"an encoded-word marker", QStringLiteral("=?UTF-8?B?abc?="), false},
        {"long accented text",
         QStringLiteral("Demonstrativo Financeiro - Medicina e Segurança do Trabalho - Atenção: cobrança de "
                        "serviços prestados em São Paulo"),
         false},
        {"characters outside the basic plane", QStringLiteral("Exames 😀😀😀😀😀😀😀😀😀😀😀😀😀 concluídos ✔"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray encoded = EncodeHeaderText(c.text);
        EXPECT_EQ(encoded == c.text.toLatin1(), c.plain);
        for (const QByteArray& line : encoded.split('\n')) {
            EXPECT_LE(line.trimmed().size(), 75);
            for (const char ch : line)
                EXPECT_TRUE(uchar(ch) < 0x80) << "8-bit byte in a header";
        }
        QByteArray unfolded = encoded;
        unfolded.replace("\r\n ", " ");
        EXPECT_EQ(DecodeWords(unfolded), c.text);
    }
}

TEST(MailBody, QuotedPrintableKeepsLinesShortAndTheTextWhole)
{
    const QString text = QStringLiteral("Prezado Cliente, em anexo estamos enviando o demonstrativo de cobrança "
                                        "correspondente aos serviços prestados pela Clínica São José Ltda.\n\n"
                                        "Total = R$ 1.500,00   \n"
                                        ".\n"
                                        "* Este e-mail foi enviado automaticamente pelo nosso Sistema.");
    const QByteArray qp = EncodeQuotedPrintable(text);
    for (const QByteArray& line : qp.split('\n')) {
        EXPECT_LE(line.size(), 77) << line.constData(); // 76 and the CR
        EXPECT_FALSE(line.endsWith(" \r")) << "blank left at a line's end";
    }
    EXPECT_FALSE(qp.contains("= R$")) << "an equals sign left unencoded";
    QString back = QString::fromUtf8(DecodeQuotedPrintable(qp));
    back.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    EXPECT_EQ(back, text + QLatin1Char('\n'));
}

TEST(MailCheck, RefusesWhatCannotBeSentOrWouldBreakTheHeader)
{
    const struct {
        const char* name;
        std::function<void(Message&)> change;
        QString expected; // empty: accepted
    } cases[] = {
        {"complete message", [](Message&) {}, {}},
        {"several recipients in every field",
         [](Message& m) {
             m.to = ParseAddressList(QStringLiteral("a@x.com.br; b@y.com"));
             m.cc = {Address(QStringLiteral("c@z.com"))};
             m.bcc = {Address(QStringLiteral("d@z.com"))};
         },
         {}},
        {"only a blind copy",
         [](Message& m) {
             m.to.clear();
             m.bcc = {Address(QStringLiteral("d@z.com"))};
         },
         {}},
        {"no sender", [](Message& m) { m.from = {}; }, QStringLiteral("O e-mail do remetente não foi informado.")},
        {"no recipient", [](Message& m) { m.to = {Address(QStringLiteral("  "))}; },
         QStringLiteral("O e-mail do destinatário não foi informado.")},
        {"no subject", [](Message& m) { m.subject = QStringLiteral(" "); },
         QStringLiteral("O assunto da mensagem não foi informado.")},
        {"a header smuggled into an address",
         [](Message& m) { m.cc = {Address(QStringLiteral("c@z.com\r\nBcc: espiao@fora.com"))}; },
         QStringLiteral("O endereço de e-mail \"c@z.com  Bcc: espiao@fora.com\" não é válido. Corrija o endereço e "
                        "envie novamente.")},
        {"two addresses in one", [](Message& m) { m.to = {Address(QStringLiteral("a@x.com b@y.com"))}; },
         QStringLiteral("O endereço de e-mail \"a@x.com b@y.com\" não é válido. Corrija o endereço e envie "
                        "novamente.")},
        {"accented address", [](Message& m) { m.replyTo = Address(QStringLiteral("joão@x.com")); },
         QStringLiteral("O endereço de e-mail \"joão@x.com\" não é válido. Corrija o endereço e envie novamente.")},
        {"no domain", [](Message& m) { m.from = Address(QStringLiteral("clinica@")); },
         QStringLiteral("O endereço de e-mail \"clinica@\" não é válido. Corrija o endereço e envie novamente.")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Message m = sample();
        c.change(m);
        EXPECT_EQ(CheckMessage(m), c.expected);
    }
}

TEST(MailCheck, AddressListsOfTheStoredTexts)
{
    const QList<Address> list = ParseAddressList(QStringLiteral(" a@x.com.br ;b@y.com,, c@z.com ; "));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].address, QStringLiteral("a@x.com.br"));
    EXPECT_EQ(list[1].address, QStringLiteral("b@y.com"));
    EXPECT_EQ(list[2].address, QStringLiteral("c@z.com"));
    EXPECT_TRUE(ParseAddressList(QStringLiteral(" ; ")).isEmpty());
}

TEST(MailMime, HeadersPartsAndBlindCopies)
{
    Message m = sample();
    m.from.name = QStringLiteral("Clínica \"Exemplo\"");
    m.replyTo = Address(QStringLiteral("resposta@exemplo.com.br"), QStringLiteral("Financeiro \"SP\""));
    m.cc = {Address(QStringLiteral("copia@exemplo.com.br"))};
    m.bcc = {Address(QStringLiteral("oculto@exemplo.com.br"))};
    m.subject = QStringLiteral("Boleto Bancário");
    m.attachments = {Attachment{QStringLiteral("boleto_julho.pdf"), {}, QByteArray("%PDF-1.4 teste")},
                     Attachment{QStringLiteral("relatório ção.txt"), {}, QByteArray("abc")},
                     Attachment{QStringLiteral("dados.bin"), QStringLiteral("text/plain\r\nX-Injetado: 1"),
                                QByteArray("\x00\x01", 2)}};

    const QByteArray text = BuildMime(m, "semente");
    const auto mime = ParseMime(text);
    EXPECT_EQ(mime.Header("date"), "Mon, 15 Jul 2024 09:30:00 -0300");
    EXPECT_EQ(DecodeWords(mime.Header("from")), QStringLiteral("Clínica \"Exemplo\" <clinica@exemplo.com.br>"));
    EXPECT_EQ(mime.Header("reply-to"), "\"Financeiro \\\"SP\\\"\" <resposta@exemplo.com.br>");
    EXPECT_EQ(mime.Header("to"), "cliente@empresa.com.br");
    EXPECT_EQ(mime.Header("cc"), "copia@exemplo.com.br");
    EXPECT_FALSE(mime.HasHeader("bcc"));
    EXPECT_FALSE(text.contains("oculto@")) << "a blind copy in the text";
    EXPECT_FALSE(text.contains("X-Injetado")) << "a content type with a line break reached the header";
    EXPECT_EQ(DecodeWords(mime.Header("subject")), QStringLiteral("Boleto Bancário"));
    EXPECT_EQ(mime.Header("message-id"), "<semente.1721046600@exemplo.com.br>");
    EXPECT_EQ(m.Recipients(),
              (QStringList{QStringLiteral("cliente@empresa.com.br"), QStringLiteral("copia@exemplo.com.br"),
                           QStringLiteral("oculto@exemplo.com.br")}));

    ASSERT_EQ(mime.parts.size(), 4);
    EXPECT_EQ(mime.parts[0].Header("content-type"), "text/plain; charset=UTF-8");
    EXPECT_EQ(QString::fromUtf8(mime.parts[0].Decoded()), QStringLiteral("Prezado Cliente\r\n"));
    EXPECT_EQ(mime.parts[1].Header("content-type"), "application/pdf; name=\"boleto_julho.pdf\"");
    EXPECT_EQ(mime.parts[1].Param("content-disposition", "filename"), "boleto_julho.pdf");
    EXPECT_EQ(mime.parts[1].Decoded(), QByteArray("%PDF-1.4 teste"));
    // A name outside ASCII: RFC 2231 for the file name, encoded words for the
    // older "name" parameter.
    EXPECT_EQ(QByteArray::fromPercentEncoding(mime.parts[2].Param("content-disposition", "filename*")),
              QByteArray("UTF-8''") + QStringLiteral("relatório ção.txt").toUtf8());
    EXPECT_EQ(DecodeWords(mime.parts[2].Param("content-type", "name")), QStringLiteral("relatório ção.txt"));
    EXPECT_EQ(mime.parts[3].Header("content-type"), "application/octet-stream; name=\"dados.bin\"");
    EXPECT_EQ(mime.parts[3].Decoded(), QByteArray("\x00\x01", 2));

    for (const QByteArray& line : text.split('\n'))
        EXPECT_LE(line.size(), 999);
}

TEST(MailSettings, SslAndPortPickTheTlsMode)
{
    const struct {
        int port;
        bool ssl;
        TlsMode expected;
    } cases[] = {
        {25, false, TlsMode::None},      {465, false, TlsMode::None},    {587, false, TlsMode::None},
        {465, true, TlsMode::Implicit},  {587, true, TlsMode::StartTls}, {25, true, TlsMode::StartTls},
        {2525, true, TlsMode::Implicit}, {0, true, TlsMode::Implicit},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("port %1 ssl %2").arg(c.port).arg(c.ssl).toStdString());
        EXPECT_EQ(TlsModeFor(c.port, c.ssl), c.expected);
    }
    const SmtpSettings s = SettingsFromCfg(QStringLiteral(" smtp.exemplo.com.br "), 587, true,
                                           QStringLiteral(" envio@exemplo.com.br"), QStringLiteral(" s e "), true);
    EXPECT_EQ(s.host, QStringLiteral("smtp.exemplo.com.br"));
    EXPECT_EQ(s.user, QStringLiteral("envio@exemplo.com.br"));
    EXPECT_EQ(s.password, QStringLiteral(" s e ")) << "a password is taken as typed";
    EXPECT_TRUE(s.authenticate);
    EXPECT_EQ(s.tls, TlsMode::StartTls);
}
