#pragma once
// The package data module: every package form creates one when it is
// created; it connects its own session to the application server named in
// the main program's connection file and offers the one routine through
// which package code reads data (SQL text in, a filled client dataset out).
//
// Connection file: Client.Connection in gsAppPath (VOSystem.h), written by
// the main program (core/UConnectionFile.h); its fields HostPack and
// PortPack name the application server. The transport credentials come from the settings
// (remote::TransportCredentials), as the main program's.

#include "platform/data/ClientDataSet.h"
#include "platform/remote/RemoteConnection.h"
#include "platform/remote/RemoteProviderConnection.h"

#include <QObject>

namespace vemo::packs {

using remote::RemoteProviderConnection;

class TDM1 : public QObject {
    Q_OBJECT
public:
    // Creates the components and connects (OpenServer). A failure does not
    // stop the creation: its error goes to the application's exception
    // handler and the module stays unconnected.
    explicit TDM1(QObject* owner = nullptr);
    ~TDM1() override;

    remote::RemoteConnection* SQLConn;
    RemoteProviderConnection* GlobalMethods; // TServerMethods
    // TServerMethods until a caller points it at another server data module
    // (TDMClientes before opening CdsClientes).
    RemoteProviderConnection* DMServidor;

    ClientDataSet* CdsTmp;      // scratch rows of the shared functions and of tool packages
    ClientDataSet* CdsClientes; // client companies, provider DspClientes through DMServidor
    ClientDataSet* CdsUsuConn;  // the logged user (on GlobalMethods; opened by no package code)
    ClientDataSet* CdsEmpConn;  // the provider company (on GlobalMethods; opened by no package code)

    // Connects SQLConn to the server of the connection file. Raises
    // DatabaseError "Arquivo de Configuração Inexistente" without the file,
    // and "Servidor não conectado" for any failure after reading it (a
    // missing field, a server that does not answer, refused credentials).
    void OpenServer();
    // Closes the module's datasets, then SQLConn.
    void CloseServer();
    void ReOpenServer();

    // Fills CdsTabela (closed first) with the rows of sSQL on this module's
    // connection, or of its own CommandText when sSQL is empty. Errors reach
    // the caller.
    void pRetornaDataSetServer(ClientDataSet* CdsTabela, const QString& sSQL);
    // The same with the statement's :name parameters bound to the values of
    // the map, by name (fParametrosSQL): no value is pasted into the text.
    void pRetornaDataSetServer(ClientDataSet* CdsTabela, const QString& sSQL, const QVariantMap& Valores);

private:
    ClientDataSet* dataSet(const char* name);
    void defineClientes();
};

// The data module of the current package form (null when none).
extern TDM1* DM1;

} // namespace vemo::packs
