#pragma once
// Bank 341 (Itaú): the nosso-número check digit, the barcode's free field,
// the slip's texts and the CNAB400 remittance and return files.

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco341 {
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

    // The description of a return occurrence ("02-ENTRADA CONFIRMADA"); a code
    // without one gives the trimmed code itself, a blank one the empty text.
    static QString VerificaOcorrenciaOriginal(const QString& sOcorrenciaOriginal);
    // The text of the last of the four two-digit groups that has one; empty
    // when none has (blank groups are skipped).
    static QString VerificaMotivoRejeicaoComando(const QString& sMotivoRejeicaoComando);
    // The two-digit command of TipoOcorrencia; one without a code is refused.
    static QString CodigoComando(const TbkTitulo& titulo);

    // Registers the class in the bank registry.
    static void Registra();
};

} // namespace vemo::cobranca
