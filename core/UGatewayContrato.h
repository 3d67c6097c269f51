#pragma once
// The release gateway as this installation's contract reaches it: the gateway
// connection (TDM1::SQLConnQRTN) opened on the connection file's host, else
// the fallback host, with the contract of the installation and its key
// ([Gateway] ContractKey of VemoQ5.ini). Every named gateway method that acts
// for the contract goes through it; the connection is closed when it ends.

#include "core/UServerClassesQRTN.h"

#include <QString>

namespace vemo {

class GatewayContrato {
public:
    // Raises DatabaseError: the key missing ("A chave do contrato ... não está
    // configurada ..."), or the gateway not reached ("Servidor não
    // conectado.").
    GatewayContrato();
    ~GatewayContrato();
    GatewayContrato(const GatewayContrato&) = delete;
    GatewayContrato& operator=(const GatewayContrato&) = delete;

    const QString& Contrato() const { return m_contrato; }
    const QString& Chave() const { return m_chave; }
    TServerMethodsClientQRTN& Metodos() { return m_metodos; }

private:
    QString m_contrato;
    QString m_chave;
    TServerMethodsClientQRTN m_metodos;
};

// Whether the gateway connection is addressed to the gateway host named in
// the connection file (not the fixed fallback host); false without a
// readable connection file.
bool fGatewayNoHostDoArquivo();

} // namespace vemo
