#pragma once
// The commercial documents by e-mail: a quote or order and a service order go
// to the client's contact as the PDF the print package exported. The package
// hands the server the document's key and the PDF; the server reads who
// sends and who receives from the document itself, writes the covering
// letter and sends it with the installation's SMTP settings (whose password
// never leaves it). A client names no recipient.
//
// Server methods (class TDMComercial), each answering the user's text of a
// failure, empty when the message was sent:
//   fEnviaEmailPedido(iID_Empresa, iID_Pedido, sNomeAnexo, Anexo)
//       the quote or order, under the consult right of its module (307 a
//       quote, 308 an order);
//   fEnviaEmailOS(iID_Empresa, iID_OS, sNomeAnexo, Anexo)
//       the service order, under the consult right of module 309;
//   fEnviaEmailDemonstrativo(iID_Empresa, iID_Cliente, sPara, sNomeAnexo, Anexo)
//       a client's financial statement to addresses the register keeps for
//       the client, under the consult right of module 62.
//
// Message of a quote or order: sender name and reply-to the seller when he
// has an e-mail, else the provider company; sent from the settings' account
// when it is an e-mail address (else from the reply-to address); recipients
// the sender's address, the seller's e-mail and the contact's e-mail (the
// client's when the contact has none); subject "Proposta Comercial nº " (a
// quote) or "Pedido nº " and the number in seven digits + " - " + company.
// Message of a service order: the same with the responsible in the seller's
// place and only the contact's e-mail as destination; subject by status:
// "Solicitação de Ordem de Serviço nº ", "Andamento - Ordem de Serviço nº ",
// "Conclusão - Ordem de Serviço nº " and the number in seven digits.

#include "platform/mail/SmtpClient.h"

#include <QString>

namespace vemo::server {

class Registry;

// What the covering letter of a quote or order is made of.
struct DadosEmailPedido {
    int iStatus = 0;
    qint64 iID_Pedido = 0;
    bool bTemContato = false;  // the order names a contact person (ID_Contato)
    QString sNome_Contato;
    int iSexoContato = 0;      // 0 male, anything else female
    QString sEmailContato;
    QString sEmailCliente;
    bool bTemVendedor = false; // the order names a seller (ID_Vendedor)
    QString sVendedor;
    QString sEmailVendedor;
    QString sNomeEmpresa;
    QString sEmailEmpresa;
    QString sFoneEmpresa;      // digits
};

// What the covering letter of a service order is made of.
struct DadosEmailOS {
    int iStatus = 0;
    qint64 iID_OS = 0;
    bool bTemContato = false;
    QString sNome_Contato;
    QString sEmailContato;
    bool bTemResponsavel = false;
    QString sResponsavel;
    QString sEmailResponsavel;
    QString sNomeEmpresa;
    QString sEmailEmpresa;
    QString sFoneEmpresa;
};

struct MensagemDocumento {
    QString sErro; // why nothing can be sent; empty when the message is ready
    mail::Message Mensagem;
};

// The message of a quote or order, sent from sConta (the settings' login)
// when that is an address; the attachment is the caller's.
MensagemDocumento fMensagemPedido(const DadosEmailPedido& d, const QString& sConta);

MensagemDocumento fMensagemOS(const DadosEmailOS& d, const QString& sConta);

// The financial statement's message: from the settings' account (sConta)
// when it is an address, under the company's name, replying to the
// company's e-mail, a copy to the account, to the addresses of sPara.
MensagemDocumento fMensagemDemonstrativo(const QString& sNomeEmpresa, const QString& sEmailEmpresa,
                                         const QString& sConta, const QString& sPara);

// The user's text of a failed send: a server that could not be reached or
// refused the login, or a message the server did not take.
QString fTextoFalhaEnvio(mail::SendError Erro, const QString& sDetalhe);

void registerEmailDocumentos(Registry& registry);

} // namespace vemo::server
