#include "EmailDocumentos.h"

#include "Pedidos.h"

#include "server/config/Vemo_Cfg.h"
#include "server/core/DbErrors.h"
#include "server/core/PgQuery.h"
#include "server/core/Registry.h"
#include "server/core/ServerContext.h"
#include "server/core/UserRights.h"

#include "core/rules/UTextos.h"
#include "platform/data/Direitos.h"
#include "platform/data/EditMask.h"

#include <QSet>

namespace vemo::server {

namespace {

const QString kComercial = QStringLiteral("TDMComercial");

// The last line of the covering letters names where a PDF reader is had for free.
const QString kLeitorPdf = QStringLiteral("https://get.adobe.com/br/reader/");

QString numero7(qint64 iNumero)
{
    return QStringLiteral("%1").arg(iNumero, 7, 10, QLatin1Char('0'));
}

// Adds each address of the list once (case aside), in order.
void pAcrescenta(QList<mail::Address>& Lista, const QString& sEnderecos)
{
    for (const mail::Address& a : mail::ParseAddressList(sEnderecos)) {
        const bool repetido = std::any_of(Lista.cbegin(), Lista.cend(), [&a](const mail::Address& b) {
            return b.address.compare(a.address, Qt::CaseInsensitive) == 0;
        });
        if (!repetido)
            Lista << a;
    }
}

// The letter's end, from "Atenciosamente," on: the signer, the department,
// the company's phone, the signer's e-mail, the company and the notes.
QStringList fAssinatura(bool bTemSignatario, const QString& sSignatario, const QString& sEmailSignatario,
                        const QString& sFoneEmpresa, const QString& sNomeEmpresa)
{
    QStringList l{QStringLiteral("Atenciosamente,"), QString(), QString()};
    if (bTemSignatario)
        l << sSignatario;
    l << QStringLiteral("Sales Department") << QStringLiteral("Departamento Comercial");
    const QString fone = sFoneEmpresa.trimmed();
    if (!fone.isEmpty())
        l << QStringLiteral("Tel.: ") + EditMask::formatMaskText(fMaskTelefone(fone), fone);
    if (!sEmailSignatario.trimmed().isEmpty())
        l << QStringLiteral("Email: ") + sEmailSignatario.trimmed();
    l << sNomeEmpresa << QString() << QString() << QString()
      << QStringLiteral("* Este e-mail foi enviado automaticamente pelo nosso Sistema. Favor não responder.")
      << QStringLiteral("* Para visualização do arquivo, é necessário ter instalado um leitor de arquivos PDF. ") + kLeitorPdf;
    return l;
}

// The attachment must be a PDF under a plain file name.
void pConfereAnexo(const QString& sNome, const QByteArray& Pdf)
{
    if (!Pdf.startsWith("%PDF-") || sNome.isEmpty() || sNome.contains(QLatin1Char('/')) || sNome.contains(QLatin1Char('\\'))
        || !sNome.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        raiseUserMessage(QStringLiteral("O anexo do e-mail não é o PDF do documento. Gere o documento de novo e tente "
                                        "outra vez."));
}

QList<remote::Value> fEnviaEmailPedido(Session& s, const QList<remote::Value>& args)
{
    const qint64 empresa = argInt(args, 0);
    const qint64 pedido = argInt(args, 1);
    checkCompanyAccess(s, {empresa});
    const PgResult r = pgExec(
        s.connection(DbRole::Reader),
        QStringLiteral("SELECT P.Status, P.ID_Contato, CASE WHEN P.Tipo_Contato = 1 THEN P.Nome_Contato ELSE CON.Nome END,"
                       " COALESCE(CONPF.Sexo, 0), CON.Email, C.Email, P.ID_Vendedor, V.Nome, V.Email, E.Nome, E.Email,"
                       " E.Fone1"
                       " FROM Pedidos P INNER JOIN Pessoas C ON C.ID_Pessoa = P.ID_Cliente"
                       " LEFT JOIN Pessoas V ON V.ID_Pessoa = P.ID_Vendedor"
                       " LEFT JOIN Pessoas CON ON CON.ID_Pessoa = P.ID_Contato"
                       " LEFT JOIN Pess_Fisica CONPF ON CONPF.ID_Pessoa = P.ID_Contato"
                       " LEFT JOIN Pessoas E ON E.ID_Pessoa = P.ID_Empresa"
                       " WHERE P.ID_Empresa = $1 AND P.ID_Pedido = $2"),
        {empresa, pedido});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("O orçamento ou pedido nº %1 não foi encontrado. Confira o número e tente outra "
                                        "vez.")
                             .arg(numero7(pedido)));
    DadosEmailPedido d;
    d.iStatus = r.value(0, 0).toInt();
    checkModuleRights(s, {moduloDoPedido(d.iStatus)}, {opConsultar});
    d.iID_Pedido = pedido;
    d.bTemContato = !r.isNull(0, 1);
    d.sNome_Contato = r.text(0, 2).trimmed();
    d.iSexoContato = r.value(0, 3).toInt();
    d.sEmailContato = r.text(0, 4).trimmed();
    d.sEmailCliente = r.text(0, 5).trimmed();
    d.bTemVendedor = !r.isNull(0, 6);
    d.sVendedor = r.text(0, 7).trimmed();
    d.sEmailVendedor = r.text(0, 8).trimmed();
    d.sNomeEmpresa = r.text(0, 9).trimmed();
    d.sEmailEmpresa = r.text(0, 10).trimmed();
    d.sFoneEmpresa = r.text(0, 11).trimmed();

    const QString nomeAnexo = argText(args, 2).trimmed();
    const QByteArray pdf = args.size() > 3 && !args[3].isNull() ? args[3].toBytes() : QByteArray();
    pConfereAnexo(nomeAnexo, pdf);
    const mail::SmtpSettings smtp = fSmtpInstalacao(s);
    MensagemDocumento m = fMensagemPedido(d, smtp.user);
    if (!m.sErro.isEmpty())
        raiseUserMessage(m.sErro);
    m.Mensagem.attachments << mail::Attachment{nomeAnexo, QStringLiteral("application/pdf"), pdf};
    const mail::SendResult enviado = mail::Send(smtp, m.Mensagem);
    return {remote::Value::text(enviado.Ok() ? QString() : fTextoFalhaEnvio(enviado.error, enviado.message))};
}

} // namespace

MensagemDocumento fMensagemPedido(const DadosEmailPedido& d, const QString& sConta)
{
    MensagemDocumento r;
    mail::Message& m = r.Mensagem;
    const bool pedido = d.iStatus != 0;
    // The seller signs when he has an e-mail; else the company.
    if (!d.sEmailVendedor.isEmpty())
        m.replyTo = mail::Address(mail::ParseAddressList(d.sEmailVendedor).value(0).address, d.sVendedor);
    else
        m.replyTo = mail::Address(mail::ParseAddressList(d.sEmailEmpresa).value(0).address, d.sNomeEmpresa);
    // The installation's account sends; the signer is who the reply goes to.
    m.from = mail::Address(mail::IsValidAddress(sConta.trimmed()) ? sConta.trimmed() : m.replyTo.address,
                           m.replyTo.name);
    const QString destino = !d.sEmailContato.isEmpty() ? d.sEmailContato : d.sEmailCliente;
    if (mail::ParseAddressList(destino).isEmpty()) {
        r.sErro = QStringLiteral("O e-mail do contato e do cliente não foram informados.");
        return r;
    }
    pAcrescenta(m.to, m.from.address);
    pAcrescenta(m.to, d.sEmailVendedor);
    pAcrescenta(m.to, destino);
    m.subject = (pedido ? QStringLiteral("Pedido nº ") : QStringLiteral("Proposta Comercial nº ")) + numero7(d.iID_Pedido)
                + QStringLiteral(" - ") + d.sNomeEmpresa;

    QStringList l;
    if (!d.bTemContato)
        l << QStringLiteral("Prezados Senhores,");
    else if (d.iSexoContato != 0)
        l << QStringLiteral("Prezada Sra. ") + d.sNome_Contato + u',';
    else
        l << QStringLiteral("Prezado Sr. ") + d.sNome_Contato + u',';
    l << QString()
      << QStringLiteral("Queremos neste momento expressar nossos agradecimentos pela oportunidade que nos foi concedida, "
                        "de oferecer nossas soluções em Medicina e Segurança do Trabalho para a gestão e administração da "
                        "sua empresa.")
      << QString()
      << (pedido ? QStringLiteral("Temos a satisfação de apresentar nosso pedido nº ")
                 : QStringLiteral("Temos a satisfação de apresentar nosso orçamento nº "))
             + numero7(d.iID_Pedido) + QStringLiteral(", acompanhado das condições comerciais previstas. ")
      << QString() << QString()
      << QStringLiteral("Certos de estarmos apresentando uma solução que atenda suas necessidades e nos colocamos à "
                        "disposição para esclarecer eventuais dúvidas.")
      << QString() << QString();
    l << fAssinatura(d.bTemVendedor, d.sVendedor, d.sEmailVendedor, d.sFoneEmpresa, d.sNomeEmpresa);
    m.body = l.join(u'\n');
    return r;
}

QString fTextoFalhaEnvio(mail::SendError Erro, const QString& sDetalhe)
{
    switch (Erro) {
    case mail::SendError::Settings:
    case mail::SendError::Connection:
    case mail::SendError::Tls:
    case mail::SendError::Certificate:
    case mail::SendError::Authentication:
    case mail::SendError::AuthRequired:
        return QStringLiteral("Não foi possivel conectar ao servidor de envio de e-mail. \nPor favor verifique as "
                              "configurações do servidor SMTP.\n")
               + sDetalhe;
    default:
        return QStringLiteral("Não foi possivel enviar o e-mail. \nPor favor verifique o e-mail do destinatário.\n\n"
                              "Mensagem de Erro: ")
               + sDetalhe;
    }
}

void registerEmailDocumentos(Registry& registry)
{
    registry.addMethod(kComercial, QStringLiteral("fEnviaEmailPedido"), fEnviaEmailPedido);
}

} // namespace vemo::server
