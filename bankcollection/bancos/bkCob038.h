#pragma once
// Bank 038 (BANESTADO): the nosso-número check digit, the barcode's free field
// and the slip's texts. The system exchanges no files with this bank: both
// file operations refuse with a message.

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title it is given.
class TbkBanco038 {
public:
    static QString GetNomeBanco();
    static QString CalcularDigitoNossoNumero(const TbkTitulo& titulo);
    static QString GetCampoLivreCodigoBarra(const TbkTitulo& titulo);
    static void FormatarBoleto(const TbkTitulo& titulo, QString& agenciaCodigoCedente, QString& nossoNumero,
                               QString& carteira, QString& especieDocumento);
    static bool GerarRemessa(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetorno(TbkCobranca& cobranca, const QStringList& retorno);

    // Registers the class in the bank registry.
    static void Registra();
};

} // namespace vemo::cobranca
