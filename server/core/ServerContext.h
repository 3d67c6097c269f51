#pragma once
// What a server method or a provider sees of the server while it serves one
// call: the calling session (its database connection, its connection
// properties and its provider statement overrides) and the server-wide
// services (settings, file store, registry).

#include "platform/remote/Protocol.h"

#include <QByteArrayView>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariantHash>

#include <functional>

namespace vemo::server {

struct ServerSettings;
class FileStore;
class Registry;

// The connection properties a client sends when it opens a session.
struct SessionProperties {
    QString ip;            // IP
    QString computador;    // Computador
    QString usuarioLogado; // UsuarioLogado
    QString app;           // App
};

class Session {
public:
    virtual ~Session() = default;
    virtual int id() const = 0;
    virtual const SessionProperties& properties() const = 0;
    // This session's own database connection (opened on first use, with
    // DateStyle 'ISO, DMY'), inside the transaction of the call being served:
    // the first use in a call begins it, and the call commits or rolls it back.
    virtual QSqlDatabase& database() = 0;
    // The same connection without beginning the call's transaction, for a
    // call that runs one single statement (which is its own transaction).
    // Inside a call that has already begun its transaction, it is that one.
    virtual QSqlDatabase& connection() = 0;
    // Statement overrides set by the SetSQL methods, for this session only:
    // key "<ServerClass>.<Provider>" (case-insensitive), value the statement.
    virtual QHash<QString, QString>& providerStatements() = 0;
    virtual const ServerSettings& settings() const = 0;
    virtual FileStore& fileStore() = 0;
    virtual const Registry& registry() const = 0;
    // What a role keeps for this session from one call to the next (the
    // release gateway: the files the session's feed named).
    virtual QVariantHash& values() = 0;
    // The user whose login and password TDMUsuarios.fLogin_Usuario last
    // accepted on this session (Usu_Cfg.ID_Usuario); 0 before that.
    virtual int idUsuarioLogado() const { return 0; }
    virtual void setIdUsuarioLogado(int idUsuario) { Q_UNUSED(idUsuario); }
    // Sends leading bytes of the data packet this call's answer ends with
    // ahead of the answer, so that the client reads them while the rest is
    // produced (packet parts, Protocol.h). False when this session cannot;
    // the caller then keeps the bytes for the answer.
    virtual bool sendPacketPart(QByteArrayView bytes)
    {
        Q_UNUSED(bytes);
        return false;
    }
};

} // namespace vemo::server
