#pragma once
// Bank 422 (Banco Safra): the nosso-número check digit, the barcode's free
// field, the slip's texts and the CNAB400 remittance and return files.

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco422 {
public:
    static QString GetNomeBanco();
    static QString CalcularDigitoNossoNumero(const TbkTitulo& titulo);
    static QString GetCampoLivreCodigoBarra(const TbkTitulo& titulo);
    static void FormatarBoleto(const TbkTitulo& titulo, QString& agenciaCodigoCedente, QString& nossoNumero,
                               QString& carteira, QString& especieDocumento);
    // CNAB400 only: another layout writes nothing and answers false.
    static bool GerarRemessa(TbkCobranca& cobranca, QStringList& remessa);
    // CNAB400 only: a CNAB240 return is refused with a message.
    static bool LerRetorno(TbkCobranca& cobranca, const QStringList& retorno);

    static bool GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno);
    // The bank's text of a return occurrence code; empty for blanks or a code
    // it has no text for.
    static QString VerificaOcorrenciaOriginal(const QString& sOcorrenciaOriginal);
    // The text of a rejection code (three digits, positions 105-107); empty for blanks or a
    // code without one.
    static QString VerificaMotivoRejeicaoComando(const QString& sMotivoRejeicaoComando);

    static void Registra();
};

} // namespace vemo::cobranca
