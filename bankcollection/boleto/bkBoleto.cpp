/*
 * Turns a title into its bank slip and sends it to the preview window, a printer, a PDF or
 * saved-report file, a picture or an e-mail. PrepararBoleto fills the form: GerarQRP calls it
 * directly, while Visualizar, Imprimir, GerarPDF and ImagemBoleto hand the title over with
 * SetTitulo and the form calls back during its pass. EnviarPorEMail builds on GerarPDF and gives
 * the message to the road kept by envioEmail, or to the server's road when none is set.
 */
#include "bkBoleto.h"

#include "bkBoleto2k10.h"

#include "bankcollection/cobranca/bkBoletoTextos.h"
#include "core/UDM1.h"
#include "core/UServerClasses.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/mail/MailMessage.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/Printers.h"
#include "platform/report/ReportExport.h"
#include "platform/report/ReportImage.h"
#include "platform/report/ReportLabel.h"
#include "platform/report/ReportMemo.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>

namespace vemo::cobranca {

namespace {

// The hourglass while the slip is filled, back on every way out.
struct CursorEspera {
    CursorEspera()
    {
        // Only a QApplication has a cursor to override. In a program without one, ativo goes false
        // so that the destructor does not restore a cursor that was never set.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            ativo = false;
    }
    ~CursorEspera()
    {
        if (ativo)
            QApplication::restoreOverrideCursor();
    }
    bool ativo = true;
};

// Puts a text in the control of that name, as a label's caption or as a memo's lines. A name the
// form does not have gives a null control, both casts fail and the text is dropped without an
// error. An empty text gives a memo no lines at all, where split would give it one blank line.
void recebeTexto(TBoleto& boleto, const QString& nome, const QString& texto)
{
    ReportControl* c = boleto.Campo(nome);
    if (auto* l = qobject_cast<ReportLabel*>(c))
        l->SetCaption(texto);
    else if (auto* m = qobject_cast<ReportMemo*>(c))
        m->SetLines(texto.isEmpty() ? QStringList() : texto.split(QLatin1Char('\n')));
}

// Bank 104 prints no beneficiary logo: the beneficiary's lines and the
// receipt's title take the whole width from the left edge.
void arrumaCabecalho(TBoleto& boleto, bool banco104)
{
    if (auto* logo = boleto.Campo(QStringLiteral("imgLogo")))
        logo->SetEnabled(!banco104);
    for (const char* nome : {"txtNomeCedente2", "txtCpfCnpjCedente", "txtEnderecoCedente"}) {
        auto* l = qobject_cast<ReportLabel*>(boleto.Campo(QString::fromLatin1(nome)));
        if (!l)
            continue;
        // Both cases are written out, so a form filled again for another bank gets its usual
        // layout back. The values for the other banks repeat those in the TBoleto constructor and
        // must change together with them.
        l->SetLeft(FromMm(banco104 ? 1.3 : 40.2));
        l->SetWidth(FromMm(banco104 ? 185.5 : 146.8));
        l->SetAlignment(banco104 ? Qt::AlignLeft : Qt::AlignRight);
    }
    if (auto* l = qobject_cast<ReportLabel*>(boleto.Campo(QStringLiteral("lblFichaCaixa")))) {
        l->SetLeft(FromMm(banco104 ? 1.3 : 59.5));
        l->SetAlignment(banco104 ? Qt::AlignLeft : Qt::AlignRight);
    }
}

// Lets a title without a DataSet through, since its data is already in its own fields. A closed
// DataSet is opened here and stays open, because IsEmpty needs its rows.
void exigeRegistro(TbkTitulo& titulo)
{
    if (!titulo.DataSet)
        return;
    if (!titulo.DataSet->Active())
        titulo.DataSet->Open();
    if (titulo.DataSet->IsEmpty())
        throw Exception(QStringLiteral("Não existe nenhum boleto a ser impresso."));
}

TEnvioEmailBoleto& envioEmail()
{
    // One road for the whole program, created empty on first use. It is returned by reference so
    // that pDefineEnvioEmailBoleto can assign to it.
    static TEnvioEmailBoleto envio;
    return envio;
}

} // namespace

QImage fLogoBanco(const QString& codigoBanco)
{
    const QString pasta = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Imagens"));
    QImage logo(QDir(pasta).filePath(codigoBanco + QStringLiteral(".bmp")));
    // A missing file and one that cannot be decoded both leave a null image, and both fall through
    // to the picture with the code.
    if (!logo.isNull())
        return logo;
    QImage vazio(124, 30, QImage::Format_RGB32);
    vazio.fill(Qt::white);
    QPainter p(&vazio);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
    p.drawText(QRect(2, 2, 120, 26), Qt::AlignLeft | Qt::AlignTop, codigoBanco);
    return vazio;
}

void PrepararBoleto(TbkTitulo& titulo, TBoleto& boleto)
{
    CursorEspera espera;
    // The row must be loaded before fTextosBoleto runs, or the slip would carry the title's
    // earlier values.
    if (titulo.DataSet)
        titulo.GetDataSetData();
    const TbkTextosBoleto textos = fTextosBoleto(titulo);
    boleto.SetReportTitle(textos.Titulo);
    for (auto it = textos.Campos.cbegin(); it != textos.Campos.cend(); ++it)
        recebeTexto(boleto, it.key(), it.value());

    const bool banco104 = textos.CodigoBanco == QLatin1String("104");
    arrumaCabecalho(boleto, banco104);
    if (auto* logo = qobject_cast<ReportImage*>(boleto.Campo(QStringLiteral("imgLogo")))) {
        // With no logo, or one that cannot be loaded, the control is cleared so that a form filled
        // before does not keep the previous picture.
        if (titulo.Logo.isEmpty() || !logo->LoadFromData(titulo.Logo))
            logo->Clear();
    }
    if (auto* logoBanco = qobject_cast<ReportImage*>(boleto.Campo(QStringLiteral("imgLogoBanco3"))))
        logoBanco->SetPicture(fLogoBanco(textos.CodigoBanco));
    // The pattern may be the word "Erro" instead of ones and zeros. It is passed on as it is, and
    // TbkBarras::Print writes the word in place of bars.
    if (auto* barras = qobject_cast<TbkBarras*>(boleto.Campo(QStringLiteral("imgCodigoBarras3"))))
        barras->Padrao = textos.CodigoBarras.GerarPadraoBarras();
}

void Visualizar(TbkTitulo& titulo)
{
    exigeRegistro(titulo);
    TBoleto boleto;
    boleto.SetTitulo(&titulo);
    boleto.Preview();
}

void Imprimir(TbkTitulo& titulo)
{
    exigeRegistro(titulo);
    TBoleto boleto;
    boleto.SetTitulo(&titulo);
    const QStringList impressoras = PrinterNames();
    // Tag counts from 0: with three printers, 0 to 2 choose one, and other values leave the form's
    // printer setting untouched.
    if (titulo.Tag >= 0 && titulo.Tag < impressoras.size())
        boleto.SetPrinterName(impressoras.at(int(titulo.Tag)));
    boleto.Print();
}

// The pass fills the form from the title (QuickRepNeedData) before a page
// is laid out, so its refusals come before any file is written.
void GerarPDF(TbkTitulo& titulo, const QString& pArqNome)
{
    TBoleto boleto;
    boleto.SetTitulo(&titulo);
    ExportPDF(boleto, pArqNome);
}

void GerarQRP(TbkTitulo& titulo)
{
    // SetTitulo is not called, so the form has no title to fill itself from during Prepare and
    // keeps what PrepararBoleto put there.
    TBoleto boleto;
    PrepararBoleto(titulo, boleto);
    boleto.Prepare();
    SaveReportPages(boleto.Pages(), titulo.ArqNome);
}

QImage ImagemBoleto(TbkTitulo& titulo)
{
    TBoleto boleto;
    boleto.SetTitulo(&titulo);
    boleto.Prepare();
    if (boleto.Pages().isEmpty())
        return {};
    return RenderPageImage(boleto.Pages().first(), 96).convertToFormat(QImage::Format_Mono);
}

QImage ImagemFichaCompensacao(TbkTitulo& titulo)
{
    const QImage pagina = ImagemBoleto(titulo);
    // The cut starts at row 720, so a page must be higher than that to leave at least one row. A
    // null or shorter page gives a null image.
    if (pagina.isNull() || pagina.height() <= 720)
        return {};
    // The picture is one row higher than the part copied: a page of 1123 rows gives 404, of which
    // 403 are drawn and the last stays white. The copied strip is 727 pixels wide and moves to the
    // left edge, so the columns to its right stay white too.
    QImage ficha(pagina.width(), pagina.height() - 719, QImage::Format_RGB32);
    ficha.fill(Qt::white);
    QPainter p(&ficha);
    p.drawImage(QPoint(0, 0), pagina, QRect(35, 720, 762 - 35, pagina.height() - 720));
    p.end();
    return ficha.convertToFormat(QImage::Format_Mono);
}

QImage ImagemCodigoBarras(const TbkCobCodBar& codigo)
{
    const QString padrao = codigo.GerarPadraoBarras();
    if (padrao == QLatin1String("Erro")) {
        QImage erro(40, 50, QImage::Format_RGB32);
        erro.fill(Qt::white);
        QPainter p(&erro);
        p.setFont(QFont(QStringLiteral("Liberation Sans"), 9));
        p.drawText(QRect(0, 0, 40, 20), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Erro"));
        return erro;
    }
    // The width is summed first because the image needs its final size when it is created. The
    // pattern "100" gives 3 + 1 + 1 = 5 pixels: a wide bar, a narrow space and a narrow bar. An
    // empty pattern gives width 0 and so a null image.
    int largura = 0;
    for (QChar c : padrao)
        largura += c == QLatin1Char('1') ? 3 : 1;
    QImage imagem(largura, 50, QImage::Format_RGB32);
    imagem.fill(Qt::white);
    int x = 0;
    for (int i = 0; i < padrao.size(); ++i) {
        const int w = padrao.at(i) == QLatin1Char('1') ? 3 : 1;
        // Elements alternate, starting with a bar: even positions are painted black, odd ones are
        // spaces that only move x forward.
        if (i % 2 == 0) {
            for (int col = x; col < x + w; ++col)
                for (int y = 0; y < 50; ++y)
                    imagem.setPixel(col, y, qRgb(0, 0, 0));
        }
        x += w;
    }
    return imagem;
}

void pDefineEnvioEmailBoleto(TEnvioEmailBoleto envio)
{
    // Replaces the road for later e-mails. An empty function brings back the server's road.
    envioEmail() = std::move(envio);
}

TEnvioEmailBoleto fEnvioEmailPeloServidor()
{
    return [](const mail::Message& m, const QString& documentoSacado) -> QString {
        // The connection is checked when a message is sent, not when the road is created, so the
        // road can be obtained before the user logs in.
        if (!DM1 || !DM1->SQLConn)
            return QStringLiteral("O Vemo® q5 não está conectado ao servidor. Entre no sistema e tente de novo.");
        // The message must carry at least one attachment, as first() has no answer for an empty
        // list. Only the first is sent.
        const mail::Attachment& anexo = m.attachments.first();
        QStringList para;
        // Only the bare addresses go to the server, joined with semicolons; the display names are
        // dropped.
        for (const mail::Address& a : m.to)
            para << a.address;
        // The server sends from its settings' account: the message's sender is not sent.
        return TDMFinanceiroClient(DM1->SQLConn)
            .fEnviaEmailBoleto(documentoSacado, para.join(QLatin1Char(';')), m.subject, m.body, anexo.fileName,
                               anexo.content);
    };
}

QString fNomeAnexoBoleto(const TbkTitulo& titulo)
{
    QString nome;
    // The folder part of ArqNome is dropped but its extension stays: "slips/a.qrp" becomes
    // "a.qrp.pdf".
    if (!titulo.ArqNome.isEmpty())
        nome = QFileInfo(titulo.ArqNome).fileName() + QStringLiteral(".pdf");
    else {
        const QDate& v = titulo.DataVencimento;
        // A due date in March 2030 gives "032030"; a title without a valid date gets "000000", so
        // the name keeps its shape.
        const QString mesAno = v.isValid() ? v.toString(QStringLiteral("MMyyyy")) : QStringLiteral("000000");
        nome = QStringLiteral("boleto_") + titulo.Sacado.NumeroCPFCGC + QLatin1Char('_') + mesAno
            + QStringLiteral(".pdf");
    }
    // A file name, never a path.
    for (QChar& c : nome) {
        // Covers the characters Windows refuses in file names, and control characters. A tax
        // number written with a slash is affected too: "12/34" comes out as "12_34".
        if (QStringLiteral("/\\:*?\"<>|").contains(c) || c.unicode() < 32)
            c = QLatin1Char('_');
    }
    return nome;
}

bool EnviarPorEMail(TbkTitulo& titulo, const QString& Assunto, const QStringList& Mensagem)
{
    if (Assunto.trimmed().isEmpty())
        throw Exception(QStringLiteral("O assunto da mensagem não foi informado."));

    // The folder is deleted when this object goes out of scope, on a return or an exception alike,
    // so the PDF must be read into the attachment before the method ends.
    QTemporaryDir pasta;
    if (!pasta.isValid())
        throw Exception(QStringLiteral("Não foi possível criar a pasta temporária do boleto: %1. Verifique o espaço "
                                       "em disco.")
                            .arg(pasta.errorString()));
    const QString nome = fNomeAnexoBoleto(titulo);
    const QString arquivo = pasta.filePath(nome);
    GerarPDF(titulo, arquivo);

    // The addresses are checked after GerarPDF because its pass loads the title's DataSet row;
    // checked earlier, they would be those from before the load.
    const QString deEmail = titulo.Cedente.Endereco.EMail.trimmed();
    if (deEmail.isEmpty())
        throw Exception(QStringLiteral("O e-mail do cedente não foi informado."));
    if (titulo.Sacado.Endereco.EMail.trimmed().isEmpty())
        throw Exception(QStringLiteral("O e-mail do sacado não foi informado."));

    mail::Message m;
    // A beneficiary without a name is shown by the address itself.
    m.from = mail::Address(deEmail, titulo.Cedente.Nome.trimmed().isEmpty() ? deEmail : titulo.Cedente.Nome);
    m.replyTo = mail::Address(deEmail);
    m.to = mail::ParseAddressList(titulo.Sacado.Endereco.EMail);
    m.subject = Assunto;
    m.body = Mensagem.join(QLatin1Char('\n'));
    mail::Attachment anexo;
    if (!mail::Attachment::FromFile(arquivo, anexo))
        throw Exception(QStringLiteral("Não foi possível ler o boleto gerado em %1.").arg(arquivo));
    anexo.fileName = nome;
    anexo.contentType = QStringLiteral("application/pdf");
    m.attachments << anexo;

    // The road is copied before the call, so the one in use stays alive even if another is defined
    // meanwhile.
    const TEnvioEmailBoleto envio = envioEmail() ? envioEmail() : fEnvioEmailPeloServidor();
    const QString falha = envio(m, titulo.Sacado.NumeroCPFCGC);
    // The road reports a failure as text ready for the user, so it is raised unchanged; an empty
    // text means the message was taken.
    if (!falha.isEmpty())
        throw Exception(falha);
    return true;
}

} // namespace vemo::cobranca
