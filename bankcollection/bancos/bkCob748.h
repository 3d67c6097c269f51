#pragma once
// Bank 748 (SICREDI): the year-based nosso número and its check digit, the
// barcode's free field, the slip's texts, the CNAB400 and CNAB240
// remittances and the CNAB400 return file.

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco748 {
public:
    static QString GetNomeBanco();
    static QString CalcularDigitoNossoNumero(const TbkTitulo& titulo);
    static QString GetCampoLivreCodigoBarra(const TbkTitulo& titulo);
    static void FormatarBoleto(const TbkTitulo& titulo, QString& agenciaCodigoCedente, QString& nossoNumero,
                               QString& carteira, QString& especieDocumento);
    static bool GerarRemessa(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetorno(TbkCobranca& cobranca, const QStringList& retorno);

    static bool GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa);
    static bool GerarRemessaCNAB240(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno);

    // The two digits of the year in the nosso número: the year of the
    // title's DataDocumento (the current year for a title without one), so
    // the slip, the barcode and the files of a title always agree, whenever
    // they are made.
    static QString AnoNossoNumero(const TbkTitulo& titulo);
    // The text of a return's occurrence code ("06" -> "06-Liquidação
    // Normal"); blanks or a code without a text give an empty text; a code
    // that is not a number raises the conversion error.
    static QString VerificaOcorrenciaOriginal(const QString& codigo);
    // The text of a rejection reason: a numeric code or one of the bank's
    // letter codes; blanks or an unknown code give an empty text.
    static QString VerificaMotivoRejeicaoComando(const QString& codigo);

    // Registers the class in the bank registry.
    // The return's nosso número (the generation byte and the five-digit
    // sequence, positions 50-55) against the stored sequence.
    static bool NossoNumeroConfere(qint64 lido, qint64 armazenado);

    static void Registra();
};

} // namespace vemo::cobranca
