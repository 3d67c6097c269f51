#pragma once
// Bank 151 (Nossa Caixa): the nosso-número check digit, the barcode's free
// field with the two digits of the interbank key, the slip's texts and the
// CNAB240 remittance and return files (CNAB400 is refused both ways).

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco151 {
public:
    static QString GetNomeBanco();
    static QString CalcularDigitoNossoNumero(const TbkTitulo& titulo);
    static QString GetCampoLivreCodigoBarra(const TbkTitulo& titulo);
    static void FormatarBoleto(const TbkTitulo& titulo, QString& agenciaCodigoCedente, QString& nossoNumero,
                               QString& carteira, QString& especieDocumento);
    static bool GerarRemessa(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetorno(TbkCobranca& cobranca, const QStringList& retorno);

    static bool GerarRemessaCNAB240(TbkCobranca& cobranca, QStringList& remessa);
    // Refused with the bank's message.
    static bool GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetornoCNAB240(TbkCobranca& cobranca, const QStringList& retorno);
    // Refused with the bank's message.
    static bool LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno);

    // The first digit of the 23-digit key (weights 2121..., a product above
    // 9 less 9, modulo 10).
    static QString Digito1ASBACE(const QString& valor);
    // The second digit of the key followed by its first digit (weights
    // 765432..., modulo 11); a remainder of 1 raises the first digit, which
    // valor then carries, and computes again.
    static QString Digito2ASBACE(QString& valor);

    static void Registra();
};

} // namespace vemo::cobranca
