/*
 * Serves bank 353's slips and CNAB400 files, mostly by handing the work to the Santander routines
 * shared with bank 033. The public entry points decide on the layout first and then pass the
 * collection on, marked as Banco353 so that the shared code knows which bank it is working for.
 * Only the free field and the slip texts are put together here.
 */
#include "bkCob353.h"

#include "bkCNAB.h"
#include "bkCob033.h"

namespace vemo::cobranca {

namespace {

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

} // namespace

QString TbkBanco353::GetNomeBanco()
{
    return QStringLiteral("Banco Santander");
}

QString TbkBanco353::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    return fDigitoNossoNumeroSantander(t);
}

// The 25 positions are agency (4), account (8), nosso número (7), its digit (1) and five zeros.
// The digit is asked of the title, as FormatarBoleto does, so the barcode and the printed number
// agree.
QString TbkBanco353::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    return n(conta.CodigoAgencia, 4) + n(conta.NumeroConta, 8) + n(t.NossoNumero, 7) + n(t.DigitoNossoNumero(), 1)
        + QStringLiteral("00000");
}

void TbkBanco353::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    agenciaCodigoCedente =
        n(conta.CodigoAgencia, 4) + QLatin1Char('/') + n(conta.NumeroConta, 8) + QLatin1Char('-') + conta.DigitoConta;
    nossoNumero = n(t.NossoNumero, 7) + QLatin1Char('-') + t.DigitoNossoNumero();
    carteira = AjustarCampo(t.Carteira, 3);
    especieDocumento.clear();
}

bool TbkBanco353::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    if (cobranca.LayoutArquivo != laCNAB400)
        return false;
    return GerarRemessaCNAB400(cobranca, remessa);
}

// Does not look at LayoutArquivo; GerarRemessa is the one that checks it.
bool TbkBanco353::GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaSantander400(cobranca, remessa, TbkFamiliaSantander::Banco353);
}

// The layout check has to come before the reading, which handles CNAB400 records only.
bool TbkBanco353::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    // The bank reads no CNAB240 return: say so rather than give no titles.
    pConfereRetorno400(cobranca, retorno,
                       QStringLiteral("Processamento de arquivo retorno CNAB240 não está disponível para o banco 353 "
                                      "- Banco Santander"));
    return LerRetornoCNAB400(cobranca, retorno);
}

bool TbkBanco353::LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoSantander400(cobranca, retorno, TbkFamiliaSantander::Banco353);
}

QString TbkBanco353::VerificaOcorrenciaOriginal(const QString& ocorrencia)
{
    return fTextoOcorrencia353(ocorrencia);
}

// Delegated so that both banks match a returned number to a stored one by the same rule.
bool TbkBanco353::NossoNumeroConfere(qint64 lido, qint64 armazenado)
{
    return TbkBanco033::NossoNumeroConfere(lido, armazenado);
}

void TbkBanco353::Registra()
{
    pRegistraBanco<TbkBanco353>("353");
}

} // namespace vemo::cobranca
