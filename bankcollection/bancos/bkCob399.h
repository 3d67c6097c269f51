#pragma once
// Bank 399 (HSBC): two collection modes chosen by the beneficiary code's
// length, CNR (up to 10 characters, not registered) and CSB (11, registered),
// each with its nosso-número check, free field, slip texts and CNAB400
// remittance; one CNAB400 return reader for both.

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco399 {
public:
    static QString GetNomeBanco();
    static QString CalcularDigitoNossoNumero(const TbkTitulo& titulo);
    static QString GetCampoLivreCodigoBarra(const TbkTitulo& titulo);
    static void FormatarBoleto(const TbkTitulo& titulo, QString& agenciaCodigoCedente, QString& nossoNumero,
                               QString& carteira, QString& especieDocumento);
    // Always CNAB400, in the mode of title 0, whatever the collection's layout.
    static bool GerarRemessa(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetorno(TbkCobranca& cobranca, const QStringList& retorno);

    enum TModo { mdCNR, mdCSB, mdNenhum };
    // CNR up to 10 characters of beneficiary code, CSB with 11, none above.
    static TModo Modo(const TbkTitulo& titulo);
    // The text of a rejection reason of the return (positions 302-303).
    static QString MotivoRejeicao(const QString& codigo);

    static void Registra();
};

} // namespace vemo::cobranca
