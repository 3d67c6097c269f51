/*
 * Turns a list of billing rows into printed, saved or mailed statements, one row at a time, with a
 * single report form loaded again for each row. fSaidaDemonstrativos loads a row's data and then
 * either prints it or writes its PDF, and for mail it sends the bytes read back from that file.
 * What goes wrong with a row is noted in the result and the loop moves on; a cancel or an
 * unreachable mail server ends the run early. fMensagemDemonstrativos then words the same result
 * for the user.
 */
#include "UDemoFinanceiro.h"

#include "UQR_DemoFinanceiro.h"

#include "core/UArquivos.h"
#include "core/UExcecoes.h"
#include "core/UServerClasses.h"
#include "platform/data/Errors.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressDialog>

namespace vemo::commercial {

namespace {

// A charge date of 5 March 2024 gives "032024"; an invalid date gives an empty text.
QString mesAno(const QDate& d) { return d.toString(QStringLiteral("MMyyyy")); }

// A name that is safe as part of a file name on any system: letters (accented
// too), digits, blanks, '-', '.' and '_'; blanks squeezed, no leading dot.
QString nomeSeguro(const QString& sNome)
{
    // Dropped characters leave nothing in their place: "Silva & Filhos/ME" becomes "Silva
    // FilhosME", the double blank left by the "&" being squeezed below.
    QString r;
    for (const QChar c : sNome) {
        if (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'.' || c == u'_')
            r += c;
    }
    r = r.simplified();
    while (r.startsWith(u'.'))
        r.remove(0, 1);
    // A name made only of dropped characters, such as "***", would leave the file name starting at
    // its underscore, hence the fixed word.
    return r.isEmpty() ? QStringLiteral("Cliente") : r;
}

// Keeps ASCII letters as well as digits, so a document containing letters keeps them;
// "12.345.678/0001-90" becomes "12345678000190".
QString digitos(const QString& s)
{
    QString r;
    for (const QChar c : s) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            r += c;
    }
    return r;
}

// The failure of a send that will fail again for every row: the mail server
// could not be reached or refused the login.
bool falhaConexao(const QString& sErro)
{
    // The test is on the start of the message text, so this wording, unaccented "possivel"
    // included, must stay equal to that of the message. Otherwise the run would go on and try the
    // mail server again for each remaining row.
    return sErro.startsWith(QStringLiteral("Não foi possivel conectar ao servidor de envio"));
}


} // namespace

QString fPastaDemonstrativos(const QString& sPastaPrograma, const QDate& dDta_Cobranca)
{
    return QDir(sPastaPrograma).filePath(QStringLiteral("BOLETOS/") + mesAno(dDta_Cobranca));
}

QString fArquivoDemonstrativo(const LinhaDemonstrativo& linha)
{
    QString nome = nomeSeguro(linha.sNome_Cliente) + u'_' + digitos(linha.sNro_Docto) + u'_'
        + mesAno(linha.dDta_Cobranca);
    // Keeps a site's file apart from the client's own of the same month. Site 7 gives
    // "_SubLotacao_007"; three is a minimum width, so site 1234 keeps its four digits.
    if (linha.iID_Local > 0)
        nome += QStringLiteral("_SubLotacao_%1").arg(linha.iID_Local, 3, 10, QLatin1Char('0'));
    return nome + QStringLiteral("_Demonstrativo.pdf");
}

QString fDestinatariosDemonstrativo(const LinhaDemonstrativo& linha)
{
    // A client without an e-mail gets no mail: his statement stays saved as
    // PDF, the copies going only with a mail to him.
    const QString email = linha.sEmail.trimmed();
    const QString copia = linha.sEmail_Copia.trimmed();
    if (email.isEmpty())
        return QString();
    return copia.isEmpty() ? email : email + u';' + copia;
}

ResultadoDemonstrativos fSaidaDemonstrativos(remote::RemoteConnection* Conexao, const QList<LinhaDemonstrativo>& linhas,
                                             const OpcoesDemonstrativo& opcoes, SaidaDemonstrativo saida)
{
    ResultadoDemonstrativos r;
    TQRFrm_DemoFinanceiro form;
    form.SetEmpresa(opcoes.sNomeEmpresa, opcoes.Logo);
    QProgressDialog progresso(QStringLiteral("Gerando os demonstrativos financeiros..."), QStringLiteral("Cancelar"), 0,
                              int(linhas.size()), QApplication::activeWindow());
    progresso.setWindowTitle(QStringLiteral("Vemo® q5 - Demonstrativo Financeiro"));
    progresso.setWindowModality(Qt::WindowModal);
    progresso.setMinimumDuration(500);
    for (int i = 0; i < linhas.size(); ++i) {
        // On a window-modal dialog setValue also processes pending events, which lets a click on
        // the cancel button arrive before the test below. The test comes before a row starts, so a
        // statement is not cut halfway.
        progresso.setValue(i);
        if (progresso.wasCanceled()) {
            // Row i has not been started: a cancel seen at i = 3 of 10 rows reports 7.
            r.falhas << QStringLiteral("Interrompido pelo usuário: %1 demonstrativo(s) não gerado(s).")
                            .arg(linhas.size() - i);
            break;
        }
        const LinhaDemonstrativo& l = linhas[i];
        const QString quem = l.sNome_Cliente.trimmed();
        ParametrosDemoFinanceiro p;
        p.iID_Empresa = opcoes.iID_Empresa;
        p.iID_Cliente = l.iID_Cliente;
        p.iID_Local = l.iID_Local;
        p.iTipo_Empresa = l.iTipo_Empresa;
        p.dDta_Inicio = l.dDta_Inicio;
        p.dDta_Cobranca = l.dDta_Cobranca;
        p.iPeriodo = opcoes.iPeriodicidade;
        try {
            form.pCarrega(Conexao, p);
        } catch (const Exception& e) {
            // Not output: a statement without its data would bill wrong.
            r.falhas << quem + QStringLiteral(": ") + fTextoDoErro(e.message());
            continue;
        }
        // Warnings do not hold the statement back; they are collected with the client's name, as
        // the next load reuses the form.
        for (const QString& a : form.Avisos())
            r.avisos << quem + QStringLiteral(": ") + a;
        if (saida == SaidaDemonstrativo::Imprimir) {
            if (opcoes.Impressora)
                form.QuickRep1->Print(*opcoes.Impressora);
            else
                form.QuickRep1->Print();
            ++r.iImpressos;
            continue;
        }
        // The folder is worked out per row, since the rows of one run may have different billing
        // months.
        const QString pasta = fPastaDemonstrativos(opcoes.sPastaPrograma, l.dDta_Cobranca);
        const QString arquivo = QDir(pasta).filePath(fArquivoDemonstrativo(l));
        try {
            // mkpath also succeeds when the folder already exists. The exception takes a refusal
            // to the same handler as a failed export.
            if (!QDir().mkpath(pasta))
                throw Exception(QStringLiteral("Não foi possível criar a pasta %1. Verifique se há permissão de "
                                               "gravação na pasta do programa.")
                                    .arg(QDir::toNativeSeparators(pasta)));
            // Removing the earlier PDF first means that a failed export does not leave an old
            // statement looking like the new one.
            QFile::remove(arquivo);
            pExportaPDF(form.QuickRep1, arquivo);
        } catch (const Exception& e) {
            r.falhas << quem + QStringLiteral(": ") + fTextoDoErro(e.message());
            continue;
        }
        // Counted before the mail is tried, so a row whose mail fails is in both the saved files
        // and the failures.
        ++r.iSalvos;
        r.arquivos << arquivo;
        if (saida != SaidaDemonstrativo::Email)
            continue;
        const QString para = fDestinatariosDemonstrativo(l);
        if (para.isEmpty()) {
            r.semEmail << quem;
            continue;
        }
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) {
            r.falhas << quem + QStringLiteral(": o arquivo %1 não pôde ser lido para o envio.")
                                   .arg(QDir::toNativeSeparators(arquivo));
            continue;
        }
        QString erro;
        try {
            // An empty answer means the mail was sent. An exception is turned into the same kind
            // of text, so one test below handles both.
            erro = TDMComercialClient(Conexao).fEnviaEmailDemonstrativo(opcoes.iID_Empresa, l.iID_Cliente, para,
                                                                        QFileInfo(arquivo).fileName(), f.readAll());
        } catch (const Exception& e) {
            erro = fTextoDoErro(e.message());
        }
        if (erro.isEmpty()) {
            ++r.iEnviados;
            continue;
        }
        r.falhas << quem + QStringLiteral(": ") + erro;
        if (falhaConexao(erro)) {
            // The failing row already has its own line, so it is left out here: a stop at i = 3 of
            // 10 rows reports 6.
            if (i + 1 < linhas.size())
                r.falhas << QStringLiteral("Envio interrompido: %1 demonstrativo(s) seguinte(s) não gerado(s).")
                                .arg(linhas.size() - i - 1);
            break;
        }
    }
    // Reaching the maximum resets and hides the dialog, also when the loop ended early.
    progresso.setValue(int(linhas.size()));
    return r;
}

QString fMensagemDemonstrativos(const ResultadoDemonstrativos& r, SaidaDemonstrativo saida)
{
    // Each part is a block of its own, parted by a blank line at the end. PDF and mail runs start
    // with their count even when it is zero; printing has no count line.
    QStringList m;
    if (saida == SaidaDemonstrativo::Pdf)
        m << QStringLiteral("Arquivo salvo com sucesso!. Quantidade: %1").arg(r.iSalvos);
    else if (saida == SaidaDemonstrativo::Email)
        m << QStringLiteral("E-mail enviado com sucesso!. Quantidade: %1").arg(r.iEnviados);
    if (!r.semEmail.isEmpty())
        m << QStringLiteral("Salvos e não enviados, sem e-mail no cadastro (%1): %2. Informe o e-mail do cliente e "
                            "envie de novo.")
                 .arg(r.semEmail.size())
                 .arg(r.semEmail.join(QStringLiteral(", ")));
    if (!r.falhas.isEmpty())
        m << QStringLiteral("Não gerados ou não enviados (%1):\n").arg(r.falhas.size()) + r.falhas.join(u'\n');
    if (!r.avisos.isEmpty())
        m << QStringLiteral("Avisos:\n") + r.avisos.join(u'\n');
    if (saida == SaidaDemonstrativo::Imprimir && r.falhas.isEmpty() && r.avisos.isEmpty())
        return QString();
    return m.join(QStringLiteral("\n\n"));
}

} // namespace vemo::commercial
