#pragma once
// The bank-slip runs without a screen: the slip row mapped onto the bank
// title, the message and item lines, the mail body and recipients, the PDF
// file names, the reading of the launcher's parameters and the report of a
// run's outcomes.

#include "bankcollection/cobranca/bkCobranca.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace vemo::finance {

// The slip form's run modes (its Tag).
enum ModoBoleto : int { mbVisualizar = 0, mbImprimir = 1, mbEmail = 2, mbPdf = 3 };

// A column of the current slip row by name (a null QVariant when empty).
using CampoBoleto = std::function<QVariant(const char* sCampo)>;

// A value of the row as text: a whole number kept as a floating-point one
// (the document number) without decimals or exponent.
QString fTextoValorBoleto(const QVariant& v);

// "Tipo_End Endereco", or Endereco alone when the type is empty.
QString fRuaBoleto(const QString& sTipo_End, const QString& sEndereco);

// The message lines: the service invoices of Cod_NFes without the final
// ", ", then the slip observation; empty ones are left out.
QStringList fMensagemBoleto(const QString& sCod_NFes, const QString& sObs_Boleto);

// The payer's addresses: SEmail, then SEmail_Copia when there is one.
QString fEmailSacado(const QString& sEmail, const QString& sEmail_Copia);

// Fills the title from a slip row: beneficiary, account, wallet, payer,
// amounts and dates, the bank's collection parameters, the account's
// collection settings, the item lines (Itens_Boleto, when Orig_Registro is
// above 0) and the message lines.
void pPreencheTituloBoleto(cobranca::TbkTitulo& Titulo, const CampoBoleto& Campo);

// The body of the slip's e-mail for the beneficiary sNomeCedente.
QStringList fCorpoEmailBoleto(const QString& sNomeCedente);

// The PDF of a slip: sPastaPrograma + "BOLETOS/" + mmyyyy of the due date +
// "/Boleto_" + payer + "_" + his document's digits + "_Venc_" + ddmmyyyy +
// ".pdf". The payer's name keeps letters, digits, blanks, ".", "-" and "_"
// only, so the file stays inside that folder whatever the name holds.
QString fArquivoPdfBoleto(const QString& sPastaPrograma, const QString& sNome_Sacado, const QString& sSCNPJ,
                          const QDate& dVencimento);

// The file of a slip in a run that already wrote the files of Usados: the
// name itself when it is new, else the name with "_" + the slip's document
// ("1234-2") before ".pdf", so that a payer's second slip due on the same day
// does not replace the first. The name returned joins Usados.
QString fArquivoPdfUnico(const QString& sArquivo, const QString& sDocumento, QSet<QString>& Usados);

// The launcher's parameters "empresa;titulo;parcela;": false unless all
// three are whole numbers.
struct ParametrosBoleto {
    int iEmpresa = 0;
    int iTitulo = 0;
    int iParcela = 0;
};
bool fLeParametrosBoleto(const QString& sHint, ParametrosBoleto& p);

// What became of each slip of a run.
struct ResultadoBoleto {
    QString sDocumento; // Nro_Docto-Parcela
    QString sSacado;
    QString sErro;      // empty: done
    QString sArquivo;   // the PDF written (saving as PDF)
};

// The end message of a run: with every slip done, the mode's own ("E-mail
// enviado com sucesso!", "Arquivo salvo com sucesso!. Quantidade: n"; none
// for preview and print); a single slip's failure, its reason alone; with
// failures among several, how many were done and each one
// that was not, with its reason (the first iMaxLinhas; then how many more).
// Saving as PDF, the folders the files went into follow ("Pasta: ...").
QString fResumoBoletos(int iModo, const QList<ResultadoBoleto>& Resultados, int iMaxLinhas = 15);

} // namespace vemo::finance
