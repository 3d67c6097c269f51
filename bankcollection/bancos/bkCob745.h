#pragma once
// Bank 745 (CITIBANK): the slip of bank 320 (check digit, free field, texts) and
// the CNAB400 remittance and return files on the pattern of bank 291
// (bkCobFamilia291.h); its detail carries the discount twice.

#include "bkCob320.h"

namespace vemo::cobranca {

// No state: every operation works on the title or collection it is given.
class TbkBanco745 {
public:
    static QString GetNomeBanco();
    static QString CalcularDigitoNossoNumero(const TbkTitulo& t) { return TbkBanco320::CalcularDigitoNossoNumero(t); }
    static QString GetCampoLivreCodigoBarra(const TbkTitulo& t) { return TbkBanco320::GetCampoLivreCodigoBarra(t); }
    static void FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                               QString& carteira, QString& especieDocumento)
    {
        TbkBanco320::FormatarBoleto(t, agenciaCodigoCedente, nossoNumero, carteira, especieDocumento);
    }
    // CNAB400 only: another layout writes nothing and answers false.
    static bool GerarRemessa(TbkCobranca& cobranca, QStringList& remessa);
    static bool GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa);
    static bool LerRetorno(TbkCobranca& cobranca, const QStringList& retorno);
    static bool LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno);

    // The text of a return occurrence code; empty for blanks or a code
    // without a text.
    static QString VeriOcorrencia(const QString& codigo);
    // The texts of up to ten two-digit rejection codes, each followed by a
    // blank; blank pairs and codes without a text add nothing.
    static QString VerificaMotivoRejeicaoComando(const QString& codigos);

    // Registers the class in the bank registry.
    // The return's nosso número (65-76), aligned left and filled with
    // zeros as the remittance writes it, against the stored one.
    static bool NossoNumeroConfere(qint64 lido, qint64 armazenado);

    static void Registra();
};

} // namespace vemo::cobranca
