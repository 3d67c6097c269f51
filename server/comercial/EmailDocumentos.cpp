#include "EmailDocumentos.h"

#include "Pedidos.h"

#include "server/comum/EmailsCadastro.h"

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
constexpr int kModuloOS = 309;
constexpr int kModuloFatContratos = 341; // Mensalidades de Contratos (menu 5)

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

// Sender and recipients: the signer (when he has an e-mail, else the
// company) is the sender's name and the reply-to address; the installation's
// account sends when it is an address; the recipients are the sender, the
// signer and the destination. No destination address: nothing to send.
MensagemDocumento fRemetentes(const QString& sConta, const QString& sSignatario, const QString& sEmailSignatario,
                              const QString& sNomeEmpresa, const QString& sEmailEmpresa, const QString& sDestino)
{
    MensagemDocumento r;
    mail::Message& m = r.Mensagem;
    if (!sEmailSignatario.isEmpty())
        m.replyTo = mail::Address(mail::ParseAddressList(sEmailSignatario).value(0).address, sSignatario);
    else
        m.replyTo = mail::Address(mail::ParseAddressList(sEmailEmpresa).value(0).address, sNomeEmpresa);
    m.from = mail::Address(mail::IsValidAddress(sConta.trimmed()) ? sConta.trimmed() : m.replyTo.address,
                           m.replyTo.name);
    if (mail::ParseAddressList(sDestino).isEmpty()) {
        r.sErro = QStringLiteral("O e-mail do contato e do cliente não foram informados.");
        return r;
    }
    pAcrescenta(m.to, m.from.address);
    pAcrescenta(m.to, sEmailSignatario);
    pAcrescenta(m.to, sDestino);
    return r;
}

// The opening of the letters, from the line after the greeting to the empty
// lines before "Atenciosamente,".
QStringList fAbertura(const QString& sSaudacao, const QString& sApresentacao, const QString& sCertos)
{
    return {sSaudacao,
            QString(),
            QStringLiteral("Queremos neste momento expressar nossos agradecimentos pela oportunidade que nos foi "
                           "concedida, de oferecer nossas soluções em Medicina e Segurança do Trabalho para a gestão e "
                           "administração da sua empresa."),
            QString(),
            sApresentacao,
            QString(),
            QString(),
            sCertos,
            QString(),
            QString()};
}

// The attachment must be a PDF under a plain file name.
void pConfereAnexo(const QString& sNome, const QByteArray& Pdf)
{
    if (!Pdf.startsWith("%PDF-") || sNome.isEmpty() || sNome.contains(QLatin1Char('/')) || sNome.contains(QLatin1Char('\\'))
        || !sNome.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        raiseUserMessage(QStringLiteral("O anexo do e-mail não é o PDF do documento. Gere o documento de novo e tente "
                                        "outra vez."));
}

// The message of the document's data, its PDF (arguments 2 and 3: name and
// bytes) attached, sent with the installation's settings.
template <typename Dados>
QList<remote::Value> fEnviaMensagem(Session& s, MensagemDocumento (*fMensagem)(const Dados&, const QString&),
                                    const Dados& d, const QList<remote::Value>& args)
{
    const QString nomeAnexo = argText(args, 2).trimmed();
    const QByteArray pdf = args.size() > 3 && !args[3].isNull() ? args[3].toBytes() : QByteArray();
    pConfereAnexo(nomeAnexo, pdf);
    const mail::SmtpSettings smtp = fSmtpInstalacao(s);
    MensagemDocumento m = fMensagem(d, smtp.user);
    if (!m.sErro.isEmpty())
        raiseUserMessage(m.sErro);
    m.Mensagem.attachments << mail::Attachment{nomeAnexo, QStringLiteral("application/pdf"), pdf};
    const mail::SendResult enviado = mail::Send(smtp, m.Mensagem);
    return {remote::Value::text(enviado.Ok() ? QString() : fTextoFalhaEnvio(enviado.error, enviado.message))};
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

    return fEnviaMensagem(s, fMensagemPedido, d, args);
}

QList<remote::Value> fEnviaEmailOS(Session& s, const QList<remote::Value>& args)
{
    const qint64 empresa = argInt(args, 0);
    const qint64 os = argInt(args, 1);
    checkCompanyAccess(s, {empresa});
    checkModuleRights(s, {kModuloOS}, {opConsultar});
    const PgResult r = pgExec(s.connection(DbRole::Reader),
                              QStringLiteral("SELECT OS.Status, OS.ID_Contato, CON.Nome, CON.Email, OS.ID_Responsavel, R.Nome,"
                                             " R.Email, E.Nome, E.Email, E.Fone1"
                                             " FROM OS LEFT JOIN Pessoas CON ON CON.ID_Pessoa = OS.ID_Contato"
                                             " LEFT JOIN Pessoas R ON R.ID_Pessoa = OS.ID_Responsavel"
                                             " LEFT JOIN Pessoas E ON E.ID_Pessoa = OS.ID_Empresa"
                                             " WHERE OS.ID_Empresa = $1 AND OS.ID_OS = $2"),
                              {empresa, os});
    if (r.rowCount() == 0)
        raiseUserMessage(QStringLiteral("A ordem de serviço nº %1 não foi encontrada. Confira o número e tente outra "
                                        "vez.")
                             .arg(numero7(os)));
    DadosEmailOS d;
    d.iStatus = r.value(0, 0).toInt();
    d.iID_OS = os;
    d.bTemContato = !r.isNull(0, 1);
    d.sNome_Contato = r.text(0, 2).trimmed();
    d.sEmailContato = r.text(0, 3).trimmed();
    d.bTemResponsavel = !r.isNull(0, 4);
    d.sResponsavel = r.text(0, 5).trimmed();
    d.sEmailResponsavel = r.text(0, 6).trimmed();
    d.sNomeEmpresa = r.text(0, 7).trimmed();
    d.sEmailEmpresa = r.text(0, 8).trimmed();
    d.sFoneEmpresa = r.text(0, 9).trimmed();
    return fEnviaMensagem(s, fMensagemOS, d, args);
}

// A client's financial statement: the PDF goes to the addresses the
// workstation names, each of which must be one the register keeps for the
// client; the contract invoicing's consult right (module 62) and the
// company's access are needed.
QList<remote::Value> fEnviaEmailDemonstrativo(Session& s, const QList<remote::Value>& args)
{
    const qint64 empresa = argInt(args, 0);
    const qint64 cliente = argInt(args, 1);
    checkCompanyAccess(s, {empresa});
    checkModuleRights(s, {kModuloFatContratos}, {opConsultar});
    const QString nomeAnexo = argText(args, 3).trimmed();
    const QByteArray pdf = args.size() > 4 && !args[4].isNull() ? args[4].toBytes() : QByteArray();
    pConfereAnexo(nomeAnexo, pdf);
    const QString para = argText(args, 2);
    const QSet<QString> permitidos = fEmailsCadastro(s, false, cliente).value_or(QSet<QString>());
    for (const mail::Address& a : mail::ParseAddressList(para)) {
        if (!permitidos.contains(a.address.toLower()))
            raiseUserMessage(QStringLiteral("O endereço %1 não é um e-mail do cliente no cadastro: o demonstrativo não "
                                            "foi enviado. Confira os e-mails no cadastro do cliente.")
                                 .arg(a.address));
    }
    const PgResult e = pgExec(s.connection(DbRole::Reader),
                              QStringLiteral("SELECT Nome, Email FROM Pessoas WHERE ID_Pessoa = $1"), {empresa});
    const mail::SmtpSettings smtp = fSmtpInstalacao(s);
    MensagemDocumento m = fMensagemDemonstrativo(e.rowCount() ? e.text(0, 0).trimmed() : QString(),
                                                 e.rowCount() ? e.text(0, 1).trimmed() : QString(), smtp.user, para);
    if (!m.sErro.isEmpty())
        raiseUserMessage(m.sErro);
    m.Mensagem.attachments << mail::Attachment{nomeAnexo, QStringLiteral("application/pdf"), pdf};
    const mail::SendResult enviado = mail::Send(smtp, m.Mensagem);
    return {remote::Value::text(enviado.Ok() ? QString() : fTextoFalhaEnvio(enviado.error, enviado.message))};
}

} // namespace

MensagemDocumento fMensagemPedido(const DadosEmailPedido& d, const QString& sConta)
{
    MensagemDocumento r = fRemetentes(sConta, d.sVendedor, d.sEmailVendedor, d.sNomeEmpresa, d.sEmailEmpresa,
                                      !d.sEmailContato.isEmpty() ? d.sEmailContato : d.sEmailCliente);
    if (!r.sErro.isEmpty())
        return r;
    mail::Message& m = r.Mensagem;
    const bool pedido = d.iStatus != 0;
    m.subject = (pedido ? QStringLiteral("Pedido nº ") : QStringLiteral("Proposta Comercial nº ")) + numero7(d.iID_Pedido)
                + QStringLiteral(" - ") + d.sNomeEmpresa;

    const QString saudacao = !d.bTemContato        ? QStringLiteral("Prezados Senhores,")
                             : d.iSexoContato != 0 ? QStringLiteral("Prezada Sra. ") + d.sNome_Contato + u','
                                                   : QStringLiteral("Prezado Sr. ") + d.sNome_Contato + u',';
    QStringList l = fAbertura(
        saudacao,
        (pedido ? QStringLiteral("Temos a satisfação de apresentar nosso pedido nº ")
                : QStringLiteral("Temos a satisfação de apresentar nosso orçamento nº "))
            + numero7(d.iID_Pedido) + QStringLiteral(", acompanhado das condições comerciais previstas. "),
        QStringLiteral("Certos de estarmos apresentando uma solução que atenda suas necessidades e nos colocamos à "
                       "disposição para esclarecer eventuais dúvidas."));
    l << fAssinatura(d.bTemVendedor, d.sVendedor, d.sEmailVendedor, d.sFoneEmpresa, d.sNomeEmpresa);
    m.body = l.join(u'\n');
    return r;
}

MensagemDocumento fMensagemOS(const DadosEmailOS& d, const QString& sConta)
{
    MensagemDocumento r = fRemetentes(sConta, d.sResponsavel, d.sEmailResponsavel, d.sNomeEmpresa, d.sEmailEmpresa,
                                      d.sEmailContato);
    if (!r.sErro.isEmpty())
        return r;
    mail::Message& m = r.Mensagem;
    const QString numero = numero7(d.iID_OS);
    switch (d.iStatus) {
    case 0:
        m.subject = QStringLiteral("Solicitação de Ordem de Serviço nº ") + numero;
        break;
    case 1:
        m.subject = QStringLiteral("Andamento - Ordem de Serviço nº ") + numero;
        break;
    case 2:
        m.subject = QStringLiteral("Conclusão - Ordem de Serviço nº ") + numero;
        break;
    default:
        break;
    }
    QStringList l = fAbertura(
        d.bTemContato ? QStringLiteral("Prezado Sr(a). ") + d.sNome_Contato + u',' : QStringLiteral("Prezados Senhores,"),
        QStringLiteral("Temos a satisfação de apresentar nossa OS nº ") + numero
            + QStringLiteral(", acompanhado das condições comerciais previstas. "),
        QStringLiteral("Certos de estarmos apresentando uma solução que atenda suas necessidades nos colocamos á "
                       "disposição para esclarecer eventuais dúvidas."));
    l << fAssinatura(d.bTemResponsavel, d.sResponsavel, d.sEmailResponsavel, d.sFoneEmpresa, d.sNomeEmpresa);
    m.body = l.join(u'\n');
    return r;
}

MensagemDocumento fMensagemDemonstrativo(const QString& sNomeEmpresa, const QString& sEmailEmpresa,
                                         const QString& sConta, const QString& sPara)
{
    MensagemDocumento r;
    mail::Message& m = r.Mensagem;
    m.replyTo = mail::Address(mail::ParseAddressList(sEmailEmpresa).value(0).address, sNomeEmpresa);
    m.from = mail::Address(mail::IsValidAddress(sConta.trimmed()) ? sConta.trimmed() : m.replyTo.address, sNomeEmpresa);
    m.to = mail::ParseAddressList(sPara);
    if (m.to.isEmpty()) {
        r.sErro = QStringLiteral("O e-mail do cliente não foi informado.");
        return r;
    }
    if (mail::IsValidAddress(sConta.trimmed()))
        m.cc = {mail::Address(sConta.trimmed())};
    m.subject = QStringLiteral("Demonstrativo Financeiro - Medicina e Segurança do Trabalho");
    m.body = (QStringList{}
              << QStringLiteral("Prezado Cliente, em anexo estamos enviando o demonstrativo de cobrança correspondente "
                                "aos serviços prestados pela ")
                     + sNomeEmpresa + u'.'
              << QString()
              << QStringLiteral("Caso você já tenha efetuado o pagamento, favor desconsiderar esta mensagem. Obrigado "
                                "por sua atenção!")
              << QString() << QString() << QStringLiteral("Atenciosamente,") << QString() << QString()
              << QStringLiteral("Departamento Financeiro") << QString() << QString() << sNomeEmpresa << QString()
              << QString() << QString()
              << QStringLiteral("* Este e-mail foi enviado automaticamente pelo nosso Sistema. Favor não responder.")
              << QStringLiteral("* Para visualização do arquivo é necessário ter instalado um leitor de arquivos PDF. "
                                "Caso você ainda não tenha, o download pode ser feito gratuitamente clicando aqui. ")
                     + kLeitorPdf)
                 .join(u'\n');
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
    registry.addMethod(kComercial, QStringLiteral("fEnviaEmailOS"), fEnviaEmailOS);
    registry.addMethod(kComercial, QStringLiteral("fEnviaEmailDemonstrativo"), fEnviaEmailDemonstrativo);
}

} // namespace vemo::server
