#pragma once
// Bank 320 (BICBANCO): the nosso-número check digit, the barcode's free
// field and the slip's texts (which banks 394 and 745 share), and the CNAB400
// remittance and return files on the pattern of bank 291
// (bkCobFamilia291.h).

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco320 {
public:
    static QString GetNomeBanco();
    static QString CalcularDigitoNossoNumero(const TbkTitulo& titulo);
    static QString GetCampoLivreCodigoBarra(const TbkTitulo& titulo);
    static void FormatarBoleto(const TbkTitulo& titulo, QString& agenciaCodigoCedente, QString& nossoNumero,
                               QString& carteira, QString& especieDocumento);
    // CNAB400 only: another layout writes nothing and answers false.
    static bool GerarRemessa(TbkCobranca& cobranca, QStringList& remessa);
    static bool GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetorno(TbkCobranca& cobranca, const QStringList& retorno);
    static bool LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno);

    // The text of a return occurrence code; empty for blanks or a code
    // without a text.
    static QString VeriOcorrencia(const QString& codigo);
    // The text of a rejection code; empty for blanks or a code without one.
    static QString VeriRejeicao(const QString& codigo);

    // Registers the class in the bank registry.
    // The return's nosso número (63-70), aligned left and filled with
    // zeros as the remittance writes it, against the stored one.
    static bool NossoNumeroConfere(qint64 lido, qint64 armazenado);

    static void Registra();
};

} // namespace vemo::cobranca
