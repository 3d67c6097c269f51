#pragma once
// Bank 275 (Banco Real): the nosso-número check digit, the barcode's free
// field, the slip's texts and the CNAB400 remittance and return files. Bank
// 356 is another code of the same bank (bkCob356.h): it shares all of it and
// reads more of a return.

#include "bankcollection/cobranca/bkCobranca.h"

#include <functional>

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco275 {
public:
    static QString GetNomeBanco();
    static QString CalcularDigitoNossoNumero(const TbkTitulo& titulo);
    static QString GetCampoLivreCodigoBarra(const TbkTitulo& titulo);
    static void FormatarBoleto(const TbkTitulo& titulo, QString& agenciaCodigoCedente, QString& nossoNumero,
                               QString& carteira, QString& especieDocumento);
    // CNAB400 only; another layout is refused.
    static bool GerarRemessa(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetorno(TbkCobranca& cobranca, const QStringList& retorno);

    // Registers the class in the bank registry.
    static void Registra();
};

// The CNAB400 remittance of the bank under one of its codes.
bool pGerarRemessaReal(TbkCobranca& cobranca, QStringList& remessa, const QString& codigo);
// The CNAB400 return of the bank under one of its codes: the fields both
// codes read, then those of lerMais (the nosso número included).
bool pLerRetornoReal(TbkCobranca& cobranca, const QStringList& retorno, const QString& codigo,
                     const std::function<void(TbkTitulo&, const QString& linha)>& lerMais);

} // namespace vemo::cobranca
