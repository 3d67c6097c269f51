#pragma once
// Bank 041 (Banrisul): the nosso número's two check digits, the barcode's
// free field, the slip's texts and the CNAB400 remittance and return files;
// the bank has no CNAB240 file here.

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco041 {
public:
    static QString GetNomeBanco();
    static QString CalcularDigitoNossoNumero(const TbkTitulo& titulo);
    static QString GetCampoLivreCodigoBarra(const TbkTitulo& titulo);
    static void FormatarBoleto(const TbkTitulo& titulo, QString& agenciaCodigoCedente, QString& nossoNumero,
                               QString& carteira, QString& especieDocumento);
    static bool GerarRemessa(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetorno(TbkCobranca& cobranca, const QStringList& retorno);

    static bool GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno);
    // The bank's text of a return occurrence code; empty for blanks or a code
    // without one.
    static QString VerificaOcorrenciaOriginal(const QString& sOcorrenciaOriginal);
    // The pair of check digits of a number: D1 modulo 10, D2 modulo 11 (base
    // 7) over the number and D1; a remainder of 1 raises D1 by one (9 becomes
    // 0) and D2 is computed again.
    static QString DigitosNC(const QString& numero);

    // The return's nosso número (the eight digits and their two check
    // digits, 63-72, read with the next position) against the stored one.
    static bool NossoNumeroConfere(qint64 lido, qint64 armazenado);

    static void Registra();
};

} // namespace vemo::cobranca
