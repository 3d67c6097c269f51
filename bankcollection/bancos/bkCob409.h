#pragma once
// Bank 409 (Unibanco): the nosso-número check digit, the barcode's free
// field, the slip's texts and the CNAB400 remittance and return files.

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco409 {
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
    // The text of a rejection code (positions 380-381); empty for blanks or a
    // code without one.
    static QString VerificaMotivoRejeicaoComando(const QString& sMotivoRejeicaoComando);

    // The return's nosso número (63-72 of the eleven written from 63), aligned left and filled with
    // zeros as the remittance writes it, against the stored one.
    static bool NossoNumeroConfere(qint64 lido, qint64 armazenado);

    static void Registra();
};

} // namespace vemo::cobranca
