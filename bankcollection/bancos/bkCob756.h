#pragma once
// Bank 756 (SICOOB): the nosso número and its check digit, the barcode's
// free field, the slip's texts, the CNAB400 and CNAB240 remittances and the
// return files of both layouts.

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco756 {
public:
    static QString GetNomeBanco();
    // Agency (4), beneficiary code and its digit (10) and sequence (7).
    static QString GetNossoNumero(const TbkTitulo& titulo);
    static QString CalcularDigitoNossoNumero(const TbkTitulo& titulo);
    static QString GetCampoLivreCodigoBarra(const TbkTitulo& titulo);
    static void FormatarBoleto(const TbkTitulo& titulo, QString& agenciaCodigoCedente, QString& nossoNumero,
                               QString& carteira, QString& especieDocumento);
    static bool GerarRemessa(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetorno(TbkCobranca& cobranca, const QStringList& retorno);

    static bool GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa);
    static bool GerarRemessaCNAB240(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno);
    static bool LerRetornoCNAB240(TbkCobranca& cobranca, const QStringList& retorno);

    // The text of a return's occurrence code: the same texts as bank 748's.
    static QString VerificaOcorrenciaOriginal(const QString& codigo);

    // Registers the class in the bank registry.
    static void Registra();
};

} // namespace vemo::cobranca
