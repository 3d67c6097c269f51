#pragma once
// Bank 237 (Bradesco): the nosso-número check digit, the barcode's free field,
// the slip's texts and the CNAB400 remittance and return files.

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco237 {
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

    // "02-Entrada Confirmada"; empty for a code without a label or a blank one.
    static QString VerificaOcorrenciaOriginal(const QString& sOcorrenciaOriginal);
    // "05 - Outros motivos" for a code outside the table.
    static QString MotivoRejeicao(const QString& sMotivo);

    // Registers the class in the bank registry.
    static void Registra();
};

} // namespace vemo::cobranca
