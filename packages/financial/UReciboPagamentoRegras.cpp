/*
 * Turns plain receipt data into the texts that the payment receipt prints, without touching the
 * report. The functions share no state. The statement takes its document caption from the same
 * person kind that picks the mask, and expects documents, total and amount in words already
 * formatted.
 */
#include "UReciboPagamentoRegras.h"

namespace vemo::packs {

QString fRotuloDocumentoRecibo(int iTipoPessoa)
{
    switch (iTipoPessoa) {
    case 0:
        return QStringLiteral("CPF");
    case 1:
        return QStringLiteral("CNPJ");
    case 2:
        return QStringLiteral("CAEPF");
    default:
        return QString();
    }
}

QString fNomeClienteRecibo(const QString& sCliente, int iID_Local, const QString& sLocal, int iLocalAmb)
{
    if (iID_Local == 0)
        return sCliente + QStringLiteral(" (Sede)");
    return iLocalAmb == 1 ? sLocal : sLocal + QStringLiteral(" (Sublocação)");
}

QString fMascaraDocumentoRecibo(int iTipoPessoa)
{
    if (iTipoPessoa == 1)
        return QStringLiteral("99.999.999/9999-99;0;_");
    // The doubled backslash is C++ escaping: the mask itself holds one, which makes the slash
    // after it a literal character.
    if (iTipoPessoa == 2)
        return QStringLiteral("999.999.999\\/999-99;0;_");
    return QStringLiteral("999.999.999-99;0;_");
}

TextoRecibo fTextoRecibo(const DadosRecibo& d)
{
    TextoRecibo r;
    const QString data = d.dData.toString(QStringLiteral("dd/MM/yyyy"));
    r.texto = QStringLiteral("Recebemos no dia ") + data + QStringLiteral(" da empresa ") + d.sCliente
              + QStringLiteral(", inscrita sob o ") + fRotuloDocumentoRecibo(d.iTipoPessoa) + QStringLiteral(" nº ")
              + d.sDocumento + QStringLiteral(" o pagamento da quantia de ") + d.sTotal + QStringLiteral(" (")
              + d.sExtenso + QStringLiteral(")");
    if (d.bSublocacao)
        r.texto += QStringLiteral(" na Sublocação ") + d.sLocal + QStringLiteral(", incrita sob o CNPJ nº ")
                   + d.sDocumentoLocal;
    else
        r.texto += QStringLiteral(" na sua própria Sede ");
    r.texto += QStringLiteral(" que estão mencionados nesse recibo.");
    if (d.iCod_NF > 0)
        r.texto += QStringLiteral(" Conforme nota fiscal emitida, RPS Nº ") + QString::number(d.iCod_NF);
    // These are the same strings joined into the text above, so each run matches its place there
    // character for character.
    r.negritos = {data, d.sCliente, d.sDocumento, d.sTotal, d.sExtenso};
    if (d.bSublocacao)
        r.negritos << d.sLocal << d.sDocumentoLocal;
    else
        r.negritos << QStringLiteral("Sede");
    // An invalid date or a blank field would leave an empty run; Qt compares null and empty
    // strings as equal, so both kinds go.
    r.negritos.removeAll(QString());
    return r;
}

} // namespace vemo::packs
