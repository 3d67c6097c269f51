#pragma once
// Bank 001 (Banco do Brasil): the nosso-número check digit, the barcode's free field,
// the slip's texts and the CNAB400 and CNAB240 remittance and return files.

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco001 {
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
    static bool GerarRemessaCNAB240(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetornoCNAB240(TbkCobranca& cobranca, const QStringList& retorno);

    // The weighted modulo-11 digit of a number text: its first eleven
    // characters times 7, 8, 9, 2, 3, ..., 9 (a missing one counts 0); the
    // remainder by 11, "X" for 10.
    static QString Calcula_NossoNum(const QString& numero);
    // The two-digit command of a CNAB400 detail: Comando when it is set, else
    // the code of TipoOcorrencia; a command the layout has no code for is
    // refused ("Ocorrência inválida em remessa - ...").
    static QString Comando(const TbkTitulo& titulo);

    // Registers the class in the bank registry.
    static void Registra();
};

} // namespace vemo::cobranca
