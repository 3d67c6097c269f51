#pragma once
// Bank 244 (Banco Cidade): the nosso-número check digit, the barcode's free field
// and the slip's texts. The system exchanges no files with this bank: both
// file operations refuse with a message.

#include "bankcollection/cobranca/bkCobranca.h"

#include <QHash>

namespace vemo::cobranca {

// No state: every operation works on the title it is given.
class TbkBanco244 {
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

// The slip texts banks 244 and 347 lay out alike: agency (4) "." code (11)
// "." its digit; nosso número (10) "." digit; the wallet in two characters;
// the document kind's code from the bank's table (TEspecieDocumento to
// code), empty for a kind the table does not name.
void pFormatarBoletoCodigo11(const TbkTitulo& titulo, const QString& digito, const QHash<int, const char*>& especies,
                             QString& agenciaCodigoCedente, QString& nossoNumero, QString& carteira,
                             QString& especieDocumento);

} // namespace vemo::cobranca
