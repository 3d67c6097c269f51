#include "SmtpClient.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace vemo::mail {

namespace {

const QString kSemConexao = QStringLiteral("Não foi possivel conectar ao servidor de envio.");
const QString kQuebra = QStringLiteral("\r\n");
const QString kConfig = QStringLiteral(" nas Configurações Gerais");

void initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the conversation with the server showed: the verb of the last command
// sent (never its argument: AUTH carries the credentials), the recipient of
// the last RCPT, and the server's last reply line.
struct Conversation {
    QByteArray verb;
    QString recipient;
    QString reply;
    int replyCode = 0;
    bool inAuth = false;   // lines sent during AUTH are credentials: not read
    bool quitting = false; // after QUIT (also after a failure) nothing counts
};

int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* userp)
{
    auto* c = static_cast<Conversation*>(userp);
    const QByteArray text = QByteArray(data, qsizetype(size)).trimmed();
    if (c->quitting)
        return 0;
    if (type == CURLINFO_HEADER_OUT) {
        if (c->inAuth)
            return 0;
        if (text.toUpper() == "QUIT") {
            c->quitting = true;
            return 0;
        }
        const QByteArray upper = text.left(10).toUpper();
        static const char* verbs[] = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT", "DATA", "RSET"};
        for (const char* v : verbs) {
            if (upper.startsWith(v)) {
                c->verb = v;
                c->inAuth = c->verb == "AUTH";
                if (c->verb == "RCPT") {
                    const qsizetype open = text.indexOf('<');
                    const qsizetype close = text.indexOf('>', open);
                    c->recipient = QString::fromLatin1(text.mid(open + 1, close - open - 1));
                }
                break;
            }
        }
    } else if (type == CURLINFO_HEADER_IN) {
        // Multi-line replies arrive line by line; the last one counts.
        const QString line = QString::fromUtf8(text).left(300);
        c->reply = line;
        c->replyCode = line.left(3).toInt();
        if (c->replyCode != 334)
            c->inAuth = false;
    }
    return 0;
}

struct Upload {
    QByteArray data;
    qsizetype offset = 0;
};

size_t onRead(char* buffer, size_t size, size_t count, void* userp)
{
    auto* up = static_cast<Upload*>(userp);
    const qsizetype room = qsizetype(size * count);
    const qsizetype n = qMin(room, up->data.size() - up->offset);
    if (n > 0) {
        std::memcpy(buffer, up->data.constData() + up->offset, size_t(n));
        up->offset += n;
    }
    return size_t(n);
}

// The name this machine gives itself in EHLO.
QString ehloName()
{
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z0-9.-]{1,63}$"));
    const QString host = QSysInfo::machineHostName();
    return valid.match(host).hasMatch() ? host : QStringLiteral("localhost");
}

SendResult failure(SendError error, const QString& message, const Conversation& c = {})
{
    SendResult r;
    r.error = error;
    r.message = message;
    r.serverReply = c.reply;
    return r;
}

// A failure in reaching the server: the fixed first line, then why.
SendResult connectFailure(SendError error, const QString& why, const Conversation& c = {})
{
    return failure(error, kSemConexao + kQuebra + why, c);
}

QString withReply(const QString& text, const Conversation& c)
{
    return c.reply.isEmpty() ? text : text + kQuebra + QStringLiteral("Resposta do servidor: ") + c.reply;
}

SendResult classify(CURLcode code, const SmtpSettings& s, const Message& m, const Conversation& c)
{
    const QString servidor = QStringLiteral("\"%1\"").arg(s.host);
    const QString verifiquePortaSsl =
        QStringLiteral("Verifique a porta e a opção \"Requer Conexão SSL\"") + kConfig + QLatin1Char('.');

    // A reply that asks for what the settings did not give.
    if (c.replyCode == 530 || c.reply.contains(QStringLiteral("5.7.0"))) {
        if (c.reply.contains(QStringLiteral("STARTTLS"), Qt::CaseInsensitive))
            return failure(SendError::Tls,
                           withReply(QStringLiteral("O servidor SMTP exige conexão segura. Marque \"Requer Conexão "
                                                    "SSL\"") +
                                         kConfig + QLatin1Char('.'),
                                     c),
                           c);
        if (!s.authenticate)
            return failure(SendError::AuthRequired,
                           withReply(QStringLiteral("O servidor SMTP exige autenticação. Marque \"Exige "
                                                    "Autenticação\" e informe o login e a senha SMTP") +
                                         kConfig + QLatin1Char('.'),
                                     c),
                           c);
    }

    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
        return connectFailure(
            SendError::Connection,
            QStringLiteral("O servidor SMTP %1 não foi encontrado. Verifique o nome do servidor").arg(servidor) +
                kConfig + QStringLiteral(" e a conexão com a internet."));
    case CURLE_COULDNT_CONNECT:
        return connectFailure(SendError::Connection,
                              QStringLiteral("O servidor SMTP %1 não aceitou a conexão na porta %2. Verifique o "
                                             "servidor e a porta")
                                      .arg(servidor)
                                      .arg(s.port) +
                                  kConfig + QStringLiteral(" e a conexão com a internet."));
    case CURLE_OPERATION_TIMEDOUT:
        if (c.reply.isEmpty())
            return connectFailure(SendError::Connection,
                                  QStringLiteral("O servidor SMTP %1 não respondeu a tempo. ").arg(servidor) +
                                      verifiquePortaSsl);
        return failure(SendError::Connection,
                       QStringLiteral("O servidor SMTP parou de responder durante o envio. Tente novamente mais "
                                      "tarde."),
                       c);
    case CURLE_SSL_CONNECT_ERROR:
        return connectFailure(SendError::Tls,
                              QStringLiteral("Não foi possível estabelecer a conexão segura (SSL/TLS) com o "
                                             "servidor SMTP. ") +
                                  verifiquePortaSsl,
                              c);
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_ISSUER_ERROR:
        return connectFailure(SendError::Certificate,
                              QStringLiteral("O certificado de segurança do servidor SMTP %1 não é válido ou não é "
                                             "confiável. Verifique se o nome do servidor está correto; se estiver, "
                                             "consulte o provedor de e-mail.")
                                  .arg(servidor),
                              c);
    case CURLE_USE_SSL_FAILED:
        return connectFailure(SendError::Tls,
                              QStringLiteral("O servidor SMTP não oferece conexão segura (STARTTLS) nesta porta. ") +
                                  verifiquePortaSsl,
                              c);
    case CURLE_LOGIN_DENIED:
        return failure(SendError::Authentication,
                       withReply(QStringLiteral("O servidor SMTP recusou o login ou a senha. Verifique o login e a "
                                                "senha SMTP") +
                                     kConfig + QLatin1Char('.'),
                                 c),
                       c);
    case CURLE_AUTH_ERROR:
        return failure(SendError::Authentication,
                       withReply(QStringLiteral("Não foi possível autenticar no servidor SMTP: o servidor não aceita "
                                                "as formas de autenticação disponíveis. Verifique o login, a senha e "
                                                "a opção \"Exige Autenticação\"") +
                                     kConfig + QLatin1Char('.'),
                                 c),
                       c);
    default:
        break;
    }

    if (c.verb.isEmpty() || c.verb == "EHLO" || c.verb == "HELO" || c.verb == "STARTTLS") {
        if (code == CURLE_WEIRD_SERVER_REPLY && c.verb.isEmpty())
            return connectFailure(SendError::Connection,
                                  withReply(QStringLiteral("O servidor %1 não respondeu como um servidor de e-mail "
                                                           "(SMTP) na porta %2. ")
                                                    .arg(servidor)
                                                    .arg(s.port) +
                                                verifiquePortaSsl,
                                            c),
                                  c);
        return connectFailure(
            SendError::Connection,
            withReply(QStringLiteral("A conexão com o servidor SMTP foi interrompida. ") + verifiquePortaSsl, c), c);
    }
    if (c.verb == "MAIL")
        return failure(SendError::Sender,
                       withReply(QStringLiteral("O servidor SMTP recusou o remetente \"%1\". Verifique o e-mail do "
                                                "remetente: muitos servidores só aceitam o endereço da própria conta "
                                                "SMTP.")
                                     .arg(m.from.address.trimmed()),
                                 c),
                       c);
    if (c.verb == "RCPT")
        return failure(SendError::Recipient,
                       withReply(QStringLiteral("O servidor SMTP recusou o destinatário \"%1\". Verifique o endereço "
                                                "de e-mail do destinatário.")
                                     .arg(c.recipient),
                                 c),
                       c);
    if (c.verb == "DATA" && c.replyCode >= 400)
        return failure(SendError::Rejected,
                       withReply(QStringLiteral("O servidor SMTP recusou a mensagem. Verifique o tamanho dos anexos "
                                                "e tente novamente."),
                                 c),
                       c);
    if (c.verb == "DATA" && (code == CURLE_SEND_ERROR || code == CURLE_RECV_ERROR || code == CURLE_GOT_NOTHING))
        return failure(SendError::Connection,
                       QStringLiteral("A conexão com o servidor SMTP foi interrompida durante o envio da mensagem. "
                                      "Tente novamente."),
                       c);
    return failure(SendError::Other,
                   withReply(QStringLiteral("Não foi possível enviar o e-mail (%1). Tente novamente; se o erro "
                                            "continuar, verifique as configurações de e-mail.")
                                 .arg(QString::fromUtf8(curl_easy_strerror(code))),
                             c),
                   c);
}

struct CurlDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct SlistDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

} // namespace

TlsMode TlsModeFor(int port, bool sslRequired)
{
    if (!sslRequired)
        return TlsMode::None;
    return port == 25 || port == 587 ? TlsMode::StartTls : TlsMode::Implicit;
}

SmtpSettings SettingsFromCfg(const QString& host, int port, bool authRequired, const QString& login,
                             const QString& password, bool sslRequired)
{
    SmtpSettings s;
    s.host = host.trimmed();
    s.port = port;
    s.tls = TlsModeFor(port, sslRequired);
    s.authenticate = authRequired;
    s.user = login.trimmed();
    s.password = password;
    return s;
}

SendResult Send(const SmtpSettings& settings, const Message& message)
{
    if (settings.host.trimmed().isEmpty())
        return failure(SendError::Settings, QStringLiteral("O servidor SMTP não foi informado. Informe o \"Nome ou IP do"
                                                           " Servidor SMTP\"") +
                                                kConfig + QLatin1Char('.'));
    if (settings.authenticate && settings.user.trimmed().isEmpty())
        return failure(SendError::Settings, QStringLiteral("O login SMTP não foi informado. Informe o login e a "
                                                           "senha SMTP") +
                                                kConfig + QLatin1Char('.'));
    if (const QString fault = CheckMessage(message); !fault.isEmpty())
        return failure(SendError::Message, fault);

    initCurl();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl)
        return failure(SendError::Other, QStringLiteral("Não foi possível preparar o envio do e-mail."));
    CURL* h = curl.get();

    QUrl url;
    url.setScheme(settings.tls == TlsMode::Implicit ? QStringLiteral("smtps") : QStringLiteral("smtp"));
    url.setHost(settings.host.trimmed());
    if (settings.port > 0)
        url.setPort(settings.port);
    url.setPath(QLatin1Char('/') + ehloName());
    if (!url.isValid())
        return connectFailure(SendError::Connection,
                              QStringLiteral("O nome do servidor SMTP \"%1\" não é válido. Verifique o nome do "
                                             "servidor")
                                      .arg(settings.host.trimmed()) +
                                  kConfig + QLatin1Char('.'));
    const QByteArray urlText = url.toEncoded();

    Conversation conversation;
    Upload upload{BuildMime(message), 0};
    char errorBuffer[CURL_ERROR_SIZE] = {};

    curl_slist* list = nullptr;
    for (const QString& r : message.Recipients())
        list = curl_slist_append(list, ('<' + r.toLatin1() + '>').constData());
    const std::unique_ptr<curl_slist, SlistDeleter> recipients(list);
    if (!list)
        return failure(SendError::Other, QStringLiteral("Não foi possível preparar o envio do e-mail."));
    const QByteArray from = '<' + message.from.address.trimmed().toLatin1() + '>';

    curl_easy_setopt(h, CURLOPT_URL, urlText.constData());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    curl_easy_setopt(h, CURLOPT_PROXY, ""); // never through a proxy of the environment
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(qMax(1, settings.connectTimeout)));
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(qMax(1, settings.idleTimeout)));
    curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(qMax(1, settings.idleTimeout)));
    // The conversation is watched for the replies and the verbs only.
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &conversation);

    // Nothing older than TLS 1.2, whatever the library would still allow,
    // and always the server's certificate and name checked: also when the
    // settings ask for no encryption and the server offers it.
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings.caFile.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, settings.caFile.toLocal8Bit().constData());
    // STARTTLS when required; without it, whenever the server offers it, so
    // that the login and the message go encrypted to every server that can.
    if (settings.tls == TlsMode::StartTls)
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
    else if (settings.tls == TlsMode::None)
        curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));

    if (settings.authenticate) {
        curl_easy_setopt(h, CURLOPT_USERNAME, settings.user.trimmed().toUtf8().constData());
        QByteArray password = settings.password.toUtf8();
        curl_easy_setopt(h, CURLOPT_PASSWORD, password.constData()); // curl takes its own copy
        password.fill('\0');
    }

    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(h, CURLOPT_READFUNCTION, onRead);
    curl_easy_setopt(h, CURLOPT_READDATA, &upload);
    curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);

    const CURLcode code = curl_easy_perform(h);
    if (code == CURLE_OK)
        return {};
    return classify(code, settings, message, conversation);
}

} // namespace vemo::mail
