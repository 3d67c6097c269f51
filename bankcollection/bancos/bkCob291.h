#pragma once
// Bank 291 (BCN): the nosso-número check digit, the barcode's free field,
// the slip's texts and the CNAB400 remittance and return files, on the
// pattern it shares with banks 320, 394 and 745 (bkCobFamilia291.h).

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco291 {
public:
    static QString GetNomeBanco();
    static QString CalcularDigitoNossoNumero(const TbkTitulo& titulo);
    static QString GetCampoLivreCodigoBarra(const TbkTitulo& titulo);
    static void FormatarBoleto(const TbkTitulo& titulo, QString& agenciaCodigoCedente, QString& nossoNumero,
                               QString& carteira, QString& especieDocumento);
    // CNAB400 only: another layout writes nothing and answers false.
    static bool GerarRemessa(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetorno(TbkCobranca& cobranca, const QStringList& retorno);

    static bool GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno);

    // "02-Entrada Confirmada"; empty for blanks or a code without a text.
    static QString VerificaOcorrenciaOriginal(const QString& codigo);
    // The text of the last code with a text among the ten pairs of a
    // 20-character field of rejection codes; blank pairs are skipped.
    static QString VerificaMotivoRejeicaoComando(const QString& codigos);

    // Registers the class in the bank registry.
    static void Registra();
};

} // namespace vemo::cobranca
