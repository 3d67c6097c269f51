#pragma once
// The payment receipt's rules without a report: the caption and mask of the
// payer's document by person kind, and the receipt's statement with the
// runs set in bold.

#include <QDate>
#include <QString>
#include <QStringList>

namespace vemo::packs {

// "CPF" (0), "CNPJ" (1), "CAEPF" (2); empty for any other kind.
QString fRotuloDocumentoRecibo(int iTipoPessoa);
// The document's edit mask by person kind (CPF for any other kind).
QString fMascaraDocumentoRecibo(int iTipoPessoa);

// The payer's name in the heading: the client + " (Sede)" without a site
// (iID_Local 0); a site's name alone when the site is the client's own
// establishment (localAmb 1), else followed by " (Sublocação)".
QString fNomeClienteRecibo(const QString& sCliente, int iID_Local, const QString& sLocal, int iLocalAmb);

struct DadosRecibo {
    QDate dData;             // the settlement date (or the instalment's registration date)
    QString sCliente;
    int iTipoPessoa = 1;
    QString sDocumento;      // masked
    QString sTotal;          // in currency format
    QString sExtenso;        // the total in words, one trimmed line
    bool bSublocacao = false;
    QString sLocal;
    QString sDocumentoLocal; // masked
    int iCod_NF = 0;         // the service invoice's RPS number; 0: none
};

struct TextoRecibo {
    QString texto;
    QStringList negritos;
};

// "Recebemos no dia ... que estão mencionados nesse recibo." with the
// invoice's sentence when there is one; the bold runs: the date, the
// client, the document, the total, the words, "Sede" or the site and its
// document.
TextoRecibo fTextoRecibo(const DadosRecibo& d);

} // namespace vemo::packs
