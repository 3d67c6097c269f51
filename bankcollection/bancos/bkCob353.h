#pragma once
// Bank 353 (Santander): the nosso-número check digit, the barcode's free
// field, the slip's texts and the CNAB400 remittance and return files, of
// bank 033's family.

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco353 {
public:
    static QString GetNomeBanco();
    static QString CalcularDigitoNossoNumero(const TbkTitulo& titulo);
    static QString GetCampoLivreCodigoBarra(const TbkTitulo& titulo);
    static void FormatarBoleto(const TbkTitulo& titulo, QString& agenciaCodigoCedente, QString& nossoNumero,
                               QString& carteira, QString& especieDocumento);
    // CNAB400 only; any other layout writes nothing (false).
    static bool GerarRemessa(TbkCobranca& cobranca, QStringList& remessa);
    // A CNAB400 return; a CNAB240 one is refused with a message.
    static bool LerRetorno(TbkCobranca& cobranca, const QStringList& retorno);

    static bool GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno);
    // The occurrence's text ("02-ENTRADA TÍT. CONFIRMADA").
    static QString VerificaOcorrenciaOriginal(const QString& ocorrencia);

    // As bank 033's: the number, or the number followed by its check digit.
    static bool NossoNumeroConfere(qint64 lido, qint64 armazenado);

    static void Registra();
};

} // namespace vemo::cobranca
