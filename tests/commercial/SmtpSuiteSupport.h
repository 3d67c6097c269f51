#pragma once
// The suite's SMTP server as the installation's mail server of company 1: on
// a loopback port, in plain text, without a login; the installation's account
// clinica@exemplo.com.br.

#include "config/CadastrosTestSupport.h"
#include "platform/mail/SmtpTestServer.h"

namespace vemo::test {

inline SmtpServerOptions fSmtpSemTls()
{
    SmtpServerOptions o;
    o.offerStartTls = false;
    return o;
}

inline void pConfiguraSmtp(quint16 porta)
{
    sql(QStringLiteral("UPDATE Vemo_Cfg SET Servidor_SMTP = '127.0.0.1', Porta_SMTP = %1, Autent_SMTP = 1,"
                       " Login_SMTP = 'clinica@exemplo.com.br', Nro_AcessoCred = 1 WHERE ID_Empresa = 1")
            .arg(porta));
}

} // namespace vemo::test
