#pragma once
// Bank 356 (Banco Real under its other code): the slip and the remittance
// of bank 275 (bkCob275.h), and a return reader that reads the occurrences,
// the due date and the expenses too.

#include "bkCob275.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco356 {
public:
    static QString GetNomeBanco() { return TbkBanco275::GetNomeBanco(); }
    static QString CalcularDigitoNossoNumero(const TbkTitulo& t) { return TbkBanco275::CalcularDigitoNossoNumero(t); }
    static QString GetCampoLivreCodigoBarra(const TbkTitulo& t) { return TbkBanco275::GetCampoLivreCodigoBarra(t); }
    static void FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                               QString& carteira, QString& especieDocumento)
    {
        TbkBanco275::FormatarBoleto(t, agenciaCodigoCedente, nossoNumero, carteira, especieDocumento);
    }
    // CNAB400 only; another layout is refused.
    static bool GerarRemessa(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetorno(TbkCobranca& cobranca, const QStringList& retorno);

    // "06-Liquidação Normal"; empty for blanks or a code without a text.
    static QString VerificaOcorrenciaOriginal(const QString& codigo);

    // Registers the class in the bank registry.
    static void Registra();
};

} // namespace vemo::cobranca
