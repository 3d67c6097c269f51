#pragma once
// The financial statements of the contract invoicing screen: for each listed
// row (a client or one of its sites, a billing period) the statement is
// printed, saved as PDF into the program folder's "BOLETOS\MMYYYY" or saved and
// mailed to the client. A statement whose data fails to load is not output;
// the answer counts what was printed, saved and mailed, names the rows not
// mailed for want of an address apart from the failures, and carries the
// warnings of the data (products without the company's row).

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

class QPrinter;

namespace vemo::remote {
class RemoteConnection;
}

namespace vemo::commercial {

enum class SaidaDemonstrativo { Imprimir, Pdf, Email };

// A row of the invoicing list (fPesq_CliCobrancas).
struct LinhaDemonstrativo {
    int iID_Cliente = 0;
    int iID_Local = 0;     // 0: the client itself
    int iTipo_Empresa = 0; // 1: the statement adds the branches
    QDate dDta_Inicio;
    QDate dDta_Cobranca;
    QString sTipo_Cliente; // "Cliente" or another kind
    QString sNome_Cliente;
    QString sNro_Docto;
    QString sEmail;
    QString sEmail_Copia;
};

struct OpcoesDemonstrativo {
    int iID_Empresa = 0;      // the logged company, which bills
    QString sNomeEmpresa;     // its name, on the statement and in the e-mail
    QImage Logo;              // its logo on the statement (none: empty)
    int iPeriodicidade = 1;   // 1, 2, 3, 6, 12, or 5 exams only
    QString sPastaPrograma;   // the program folder ("BOLETOS" goes under it)
    QPrinter* Impressora = nullptr; // the printer chosen, for Imprimir
};

struct ResultadoDemonstrativos {
    int iImpressos = 0;
    int iSalvos = 0;
    int iEnviados = 0;
    QStringList semEmail; // rows saved but not mailed: no address (client names)
    QStringList falhas;   // "<client>: <what happened>" of the rows not output
    QStringList avisos;   // warnings of the statements' data
    QStringList arquivos; // the PDF files written
};

// The folder of a billing month: <program folder>/BOLETOS/<MMYYYY>.
QString fPastaDemonstrativos(const QString& sPastaPrograma, const QDate& dDta_Cobranca);

// The statement's file name: the client's name (only letters, digits,
// blanks, '-', '.' and '_' kept), "_", the document's digits, "_MMYYYY",
// "_SubLotacao_" + the site in three digits when it is one, "_Demonstrativo.pdf".
QString fArquivoDemonstrativo(const LinhaDemonstrativo& linha);

// The recipients of a row: the e-mail, and the copy addresses when there are;
// none without the e-mail (the statement is only saved).
QString fDestinatariosDemonstrativo(const LinhaDemonstrativo& linha);

// Outputs the rows' statements one by one (a progress dialog while they run);
// the e-mail goes through the server with the installation's settings.
ResultadoDemonstrativos fSaidaDemonstrativos(remote::RemoteConnection* Conexao, const QList<LinhaDemonstrativo>& linhas,
                                             const OpcoesDemonstrativo& opcoes, SaidaDemonstrativo saida);

// The closing message of a run: the counts, the rows not mailed, the failures
// and the warnings (empty when there is nothing to say, as after printing).
QString fMensagemDemonstrativos(const ResultadoDemonstrativos& r, SaidaDemonstrativo saida);

} // namespace vemo::commercial
