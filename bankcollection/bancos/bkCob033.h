#pragma once
// Bank 033 (Santander): the nosso-número check digit, the barcode's free
// field, the slip's texts, the CNAB400 remittance and return files with
// their occurrence and reason texts, and the CNAB240 files. Bank 353 writes
// and reads CNAB400 files of the same family through the routines below.

#include "bankcollection/cobranca/bkCobranca.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco033 {
public:
    static QString GetNomeBanco();
    static QString CalcularDigitoNossoNumero(const TbkTitulo& titulo);
    static QString GetCampoLivreCodigoBarra(const TbkTitulo& titulo);
    static void FormatarBoleto(const TbkTitulo& titulo, QString& agenciaCodigoCedente, QString& nossoNumero,
                               QString& carteira, QString& especieDocumento);
    // Writes CNAB400 whatever layout was asked (and says so in the layout).
    static bool GerarRemessa(TbkCobranca& cobranca, QStringList& remessa);
    // Reads CNAB400 returns only.
    static bool LerRetorno(TbkCobranca& cobranca, const QStringList& retorno);

    static bool GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa);
    // Called by name only: GerarRemessa and LerRetorno never reach them.
    static bool GerarRemessaCNAB240(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetornoCNAB240(TbkCobranca& cobranca, const QStringList& retorno);

    // The text of a return occurrence in the layout's table; blanks or a code
    // without a text give an empty text.
    static QString VerificaOcorrenciaOriginal(const QString& ocorrencia, TLayoutArquivo layout);
    // The text of a reason code: CNAB400 by one table; CNAB240 by the
    // occurrence (refusals 02, 03, 26, 30; tariffs 28; settlement and
    // write-off 06, 09, 17). Blanks or "00" give an empty text.
    static QString VerificaMotivoRejeicaoComando(const QString& ocorrencia, const QString& motivo,
                                                 TLayoutArquivo layout);

    // The return's nosso número against the stored one: the CNAB400 return
    // gives the seven digits alone, the CNAB240 return (and bank 353's
    // CNAB400) the number followed by its check digit.
    static bool NossoNumeroConfere(qint64 lido, qint64 armazenado);

    static void Registra();
};

// What banks 033 and 353 share in CNAB400.
enum class TbkFamiliaSantander { Banco033, Banco353 };

// The nosso-número check digit of both banks: modulo 11 (base 9) of the
// number in 7 digits.
QString fDigitoNossoNumeroSantander(const TbkTitulo& titulo);
// The CNAB400 remittance of either bank: header, one detail per title and
// the trailer (every record 400 characters).
bool pGerarRemessaSantander400(TbkCobranca& cobranca, QStringList& remessa, TbkFamiliaSantander banco);
// The CNAB400 return of either bank.
bool pLerRetornoSantander400(TbkCobranca& cobranca, const QStringList& retorno, TbkFamiliaSantander banco);
// The return occurrence of a CNAB400 code of the family's table (2 entry
// confirmed, 3 refused, 6-8 settled, ...); codes above ateCodigo are other
// occurrences.
TTipoOcorrencia fTipoOcorrenciaSantander400(int codigo, int ateCodigo = 99);
// Bank 353's occurrence texts: bank 033's CNAB400 texts of codes 1 to 17
// written "02-ENTRADA TÍT. CONFIRMADA"; blanks or another code give an empty
// text.
QString fTextoOcorrencia353(const QString& ocorrencia);

} // namespace vemo::cobranca
