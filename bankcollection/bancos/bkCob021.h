#pragma once
// Bank 021 (Banestes): the two nosso-número check digits, the barcode's free
// field with the double digit of the interbank key, the slip's texts and the
// CNAB400 remittance and return files.

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco021 {
public:
    static QString GetNomeBanco();
    // Two digits: modulo 11 (base 9) of the number in 8 digits, then modulo
    // 11 (base 10) of the number and the first digit.
    static QString CalcularDigitoNossoNumero(const TbkTitulo& titulo);
    static QString GetCampoLivreCodigoBarra(const TbkTitulo& titulo);
    static void FormatarBoleto(const TbkTitulo& titulo, QString& agenciaCodigoCedente, QString& nossoNumero,
                               QString& carteira, QString& especieDocumento);
    // CNAB400 whatever the layout.
    static bool GerarRemessa(TbkCobranca& cobranca, QStringList& remessa);
    // A CNAB400 return.
    static bool LerRetorno(TbkCobranca& cobranca, const QStringList& retorno);

    static void Registra();
};

} // namespace vemo::cobranca
