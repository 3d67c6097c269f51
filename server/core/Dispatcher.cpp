#include "Dispatcher.h"

#include "DbErrors.h"
#include "Log.h"
#include "ProviderEngine.h"
#include "Registry.h"
#include "SharedConnection.h"

#include "platform/data/Errors.h"

namespace vemo::server {

namespace {

using remote::Request;
using remote::RequestKind;
using remote::Value;

[[noreturn]] void refuse(const QString& message)
{
    throw Exception(message);
}

QString describe(const Request& r)
{
    return r.kind == RequestKind::Provider ? QStringLiteral("%1 %2").arg(r.className, r.method)
                                           : QStringLiteral("%1.%2").arg(r.className, r.method);
}

// The connection properties; the login session's token, when the client
// presents one, goes to token (it is never logged).
SessionProperties readProperties(const QList<Value>& params, QString& token)
{
    if (params.size() % 2 != 0)
        refuse(QStringLiteral("Mensagem inválida: propriedades da conexão sem valor"));
    SessionProperties p;
    for (qsizetype i = 0; i < params.size(); i += 2) {
        const QString name = params.at(i).toText();
        const QString value = params.at(i + 1).toText();
        if (name.compare(QLatin1String("IP"), Qt::CaseInsensitive) == 0)
            p.ip = value;
        else if (name.compare(QLatin1String("Computador"), Qt::CaseInsensitive) == 0)
            p.computador = value;
        else if (name.compare(QLatin1String("UsuarioLogado"), Qt::CaseInsensitive) == 0)
            p.usuarioLogado = value;
        else if (name.compare(QLatin1String("App"), Qt::CaseInsensitive) == 0)
            p.app = value;
        else if (name.compare(remote::kSessionTokenProperty, Qt::CaseInsensitive) == 0)
            token = value;
    }
    return p;
}

// Takes the login session of the token up again: the new connection belongs
// to its user. A token that does not lead to a user who may still log in
// ends the connection; one that could not be judged (the database busy or
// out of reach) is refused with the reason, and the client may try again.
void resume(ServerSession& session, const QString& token)
{
    const SessionResumer& resumer = session.registry().sessionResumer();
    SharedConnection* server = session.services().serverConnection;
    if (!resumer || !server)
        refuse(remote::kSessionEnded);
    SessionUser user;
    try {
        // On the connection every session shares: a new connection does not
        // open one of the server's role for this alone.
        server->run([&](QSqlDatabase& db) { user = resumer(db, session, token); });
    } catch (const Exception& e) {
        qWarning().noquote() << QStringLiteral("session %1: login session not taken up: %2").arg(session.id()).arg(e.message());
        throw;
    }
    if (user.id == 0)
        refuse(remote::kSessionEnded);
    session.setUser(user);
    qInfo().noquote() << QStringLiteral("session %1: user %2 (%3) taken up by a new connection")
                             .arg(session.id())
                             .arg(user.id)
                             .arg(user.login);
}

// A logged user, unless the registry needs none or the method may be called
// before the login. A user whose password change is due reaches nothing else
// until he changed it.
void requireUser(const ServerSession& session, const Request& r)
{
    const Registry& registry = session.registry();
    if (!registry.userLoginRequired())
        return;
    if (session.user().id != 0 && session.user().passwordChangeDue) {
        if (r.kind == RequestKind::Method
            && (registry.allowedBeforeLogin(r.className, r.method)
                || registry.allowedWhilePasswordChangeDue(r.className, r.method)))
            return;
        refuse(QStringLiteral("A sua senha deve ser alterada antes de continuar."));
    }
    if (session.user().id != 0)
        return;
    if (r.kind == RequestKind::Method && registry.allowedBeforeLogin(r.className, r.method))
        return;
    refuse(QStringLiteral("Acesso negado: nenhum usuário conectado nesta sessão"));
}

QList<Value> hello(ServerSession& session, const Request& r)
{
    const ServerSettings& s = session.settings();
    if (r.className != s.authUser || r.method != s.authPassword)
        refuse(QStringLiteral("Acesso negado: usuário ou senha de autenticação inválidos"));
    QString token;
    session.open(readProperties(r.params, token));
    const SessionProperties& p = session.properties();
    // The address the connection comes from, then what the client says.
    qInfo().noquote() << QStringLiteral("session %1 opened from %2: IP=%3 Computador=%4 UsuarioLogado=%5 App=%6")
                             .arg(session.id())
                             .arg(session.peerAddress(), logText(p.ip), logText(p.computador),
                                  logText(p.usuarioLogado), logText(p.app));
    if (!token.isEmpty())
        resume(session, token);
    return {};
}

void requireClass(const Session& session, const QString& name)
{
    if (!session.registry().findClass(name))
        refuse(QStringLiteral("Classe %1 não encontrada").arg(name));
}

QList<Value> method(ServerSession& session, const Request& r)
{
    requireClass(session, r.className);
    const MethodHandler* handler = session.registry().findMethod(r.className, r.method);
    if (!handler)
        refuse(QStringLiteral("Método %1.%2 não encontrado").arg(r.className, r.method));
    CallScope call(session);
    QList<Value> results = (*handler)(session, r.params);
    call.commit();
    return results;
}

QList<Value> provider(ServerSession& session, const Request& r)
{
    requireClass(session, r.className);
    const qsizetype dot = r.method.lastIndexOf(QLatin1Char('.'));
    const QString providerName = dot < 0 ? r.method : r.method.left(dot);
    if (dot <= 0 || dot == r.method.size() - 1)
        refuse(QStringLiteral("Mensagem inválida: operação de provider '%1'").arg(r.method));
    if (!session.registry().findProvider(r.className, providerName))
        refuse(fMsgProvedorNaoExportado(providerName));
    CallScope call(session);
    QList<Value> results = serveProvider(session, r.className, r.method, r.params);
    call.commit();
    return results;
}

} // namespace

DispatchResult dispatch(ServerSession& session, const Request& request)
{
    DispatchResult out;
    out.answer.id = request.id;
    session.takePacketPartCount();
    try {
        if (request.kind == RequestKind::Hello) {
            out.closeSession = true; // unless the credentials are right
            out.answer.results = hello(session, request);
            out.closeSession = false;
            return out;
        }
        if (request.kind == RequestKind::Bye) {
            out.closeSession = true;
            return out;
        }
        if (!session.isOpen()) {
            out.closeSession = true;
            refuse(QStringLiteral("Sessão não iniciada"));
        }
        if (session.loginEnded()) {
            // Logged out, its password reset or its user blocked on another
            // connection: this one ends too.
            const SessionUser user = session.user();
            session.setUser(SessionUser{});
            qInfo().noquote() << QStringLiteral("session %1: user %2 (%3) logged out: the login session was ended")
                                     .arg(session.id())
                                     .arg(user.id)
                                     .arg(user.login);
            out.closeSession = true;
            refuse(remote::kSessionEnded);
        }
        requireUser(session, request);
        out.answer.results = request.kind == RequestKind::Provider ? provider(session, request) : method(session, request);
        // Packet parts lead the answer's last value, which must be their packet.
        if (session.takePacketPartCount() > 0
            && (out.answer.results.isEmpty() || out.answer.results.last().kind() != remote::ValueKind::DataPacket))
            throw Exception(QStringLiteral("Erro interno do servidor: partes de pacote sem o pacote"));
        return out;
    } catch (const Exception& e) {
        out.answer.ok = false;
        out.answer.message = e.message();
    } catch (const std::exception& e) {
        out.answer.ok = false;
        out.answer.message = QString::fromUtf8(e.what());
    } catch (...) {
        out.answer.ok = false;
        out.answer.message = QStringLiteral("Erro interno do servidor");
    }
    out.answer.results.clear();
    const QString who = session.user().id != 0 ? QStringLiteral(" (user %1)").arg(session.user().id) : QString();
    const QString line = QStringLiteral("session %1%2: %3: %4")
                             .arg(session.id())
                             .arg(who,
                                  request.kind == RequestKind::Hello ? QStringLiteral("hello refused")
                                                                     : logText(describe(request)),
                                  logText(out.answer.message, 1000));
    // Before a login anyone may ask: those refusals are summarised per address.
    if (session.user().id == 0)
        RefusalLog::shared().note(session.peerAddress(), line);
    else
        qWarning().noquote() << line;
    return out;
}

} // namespace vemo::server
