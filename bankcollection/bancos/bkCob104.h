#pragma once
// Bank 104 (Caixa Econômica Federal): the nosso-número check digit, the
// barcode's free field, the slip's texts and the CNAB400 and CNAB240
// remittance and return files.

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco104 {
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

    // The wallet's digit: "1" for the registered wallet 01, "2" for the
    // unregistered 02; any other wallet is refused with a message (the bank
    // has no place for it in the nosso número, the barcode or the files).
    static QString DigitoCarteira(const TbkTitulo& titulo);
    // The check digit of the six-digit beneficiary code (modulo 11, base 9).
    static QString DigitoCodigoCedente(const TbkTitulo& titulo);
    // The check digit of the 5-digit agency followed by the 12-digit account.
    static QString DigitoAgenciaConta(const TbkContaBancaria& conta);
    // The reason of a refused title: the CNAB400 return's three-digit code
    // and the CNAB240 return's two-digit one, each with its text; a code
    // without one gives the characters read and " - Outros motivos".
    static QString MotivoRejeicao400(const QString& codigo);
    static QString MotivoRejeicao240(const QString& codigo);

    // Registers the class in the bank registry.
    static void Registra();
};

} // namespace vemo::cobranca
