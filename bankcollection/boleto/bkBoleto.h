#pragma once
// The printed bank slip of a title: filled from the title, previewed,
// printed, written as PDF, turned into pictures, and e-mailed to the payer
// through the application server's mail road (the SMTP settings and their
// password stay on the server).

#include "bankcollection/cobranca/bkCobranca.h"

#include <QImage>

#include <functional>

namespace vemo::mail {
struct Message;
}

namespace vemo::cobranca {

class TBoleto;

// Fills the form from the title: the title's DataSet row first (when it has
// one), then every text, the logos and the bars. Raises the bank classes'
// messages.
void PrepararBoleto(TbkTitulo& titulo, TBoleto& boleto);

// The preview window of the slip; printing on the printer whose index is
// the title's Tag. A title with an empty DataSet: "Não existe nenhum boleto
// a ser impresso."
void Visualizar(TbkTitulo& titulo);
void Imprimir(TbkTitulo& titulo);
// The slip as a PDF file (replaced only when complete).
void GerarPDF(TbkTitulo& titulo, const QString& pArqNome);
// The prepared slip saved to the file named by the title's ArqNome, in the
// report engine's saved-report format (replaced only when complete). Fills
// the form directly from the title; file errors raise.
void GerarQRP(TbkTitulo& titulo);

// Page 1 of the slip as a monochrome picture at 96 dpi, and its
// compensation part (from (35, 720) down).
QImage ImagemBoleto(TbkTitulo& titulo);
QImage ImagemFichaCompensacao(TbkTitulo& titulo);

// The bars of a barcode, 50 pixels high, 1 pixel per narrow and 3 per wide
// element (405 pixels for 44 digits); "Erro" written instead of bars when the
// barcode holds a non-digit.
QImage ImagemCodigoBarras(const TbkCobCodBar& codigo);

// The bank's logo: "Imagens/<code>.bmp" in the program's folder, or a
// picture with the code written at its top-left corner.
QImage fLogoBanco(const QString& codigoBanco);

// The road an e-mailed slip takes: hands the message over, with the payer's
// tax number, and returns the user's text of a failure, empty when it was
// sent. The program's road sends through the application server
// (TDMFinanceiro.fEnviaEmailBoleto), which sends from its settings' account
// to the payer's registered addresses only.
using TEnvioEmailBoleto = std::function<QString(const mail::Message&, const QString& documentoSacado)>;
void pDefineEnvioEmailBoleto(TEnvioEmailBoleto envio);
// The road through the server of the program's connection (TDM1::SQLConn).
TEnvioEmailBoleto fEnvioEmailPeloServidor();

// The attachment's name: ArqNome's file name + ".pdf", else "boleto_" +
// payer's tax number + "_" + month and year of the due date + ".pdf".
QString fNomeAnexoBoleto(const TbkTitulo& titulo);

// Mails the slip to the payer as a PDF attachment (the message from the
// beneficiary's address; the server's road sends it from its settings'
// account, to the payer's registered addresses only). The PDF is written in a private temporary folder and removed
// whatever happens. Refusals, in order: "O assunto da mensagem não foi
// informado.", "O e-mail do cedente não foi informado.", "O e-mail do sacado
// não foi informado.", then the server's (host, connection, login, ...).
// True when the server took the message; every failure raises.
bool EnviarPorEMail(TbkTitulo& titulo, const QString& Assunto, const QStringList& Mensagem);

} // namespace vemo::cobranca
