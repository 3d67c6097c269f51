#pragma once
// What a server method or a provider sees of the server while it serves one
// call: the calling session (its database connection, its connection
// properties and its provider statement overrides) and the server-wide
// services (settings, file store, registry).

#include "platform/remote/Protocol.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>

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
    // DateStyle 'ISO, DMY').
    virtual QSqlDatabase& database() = 0;
    // Statement overrides set by the SetSQL methods, for this session only:
    // key "<ServerClass>.<Provider>" (case-insensitive), value the statement.
    virtual QHash<QString, QString>& providerStatements() = 0;
    virtual const ServerSettings& settings() const = 0;
    virtual FileStore& fileStore() = 0;
    virtual const Registry& registry() const = 0;
};

} // namespace vemo::server
