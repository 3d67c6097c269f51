#include "bkCob038.h"

#include "bkCNAB.h"

namespace vemo::cobranca {

namespace {

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

} // namespace

QString TbkBanco038::GetNomeBanco()
{
    return QStringLiteral("BANESTADO");
}

QString TbkBanco038::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    return DigitoModulo11(n(t.NossoNumero, 11), 9, false);
}

QString TbkBanco038::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    return QStringLiteral("1") + n(conta.CodigoAgencia, 3) + n(conta.NumeroConta, 6) + n(conta.DigitoConta, 1)
        + n(t.NossoNumero, 11) + CalcularDigitoNossoNumero(t) + QStringLiteral("00");
}

void TbkBanco038::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    agenciaCodigoCedente =
        n(conta.CodigoAgencia, 3) + QLatin1Char('/') + n(conta.NumeroConta, 6) + QLatin1Char('-') + conta.DigitoConta;
    nossoNumero = n(t.NossoNumero, 11) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    carteira = AjustarCampo(t.Carteira, 3);
    especieDocumento.clear();
}

bool TbkBanco038::GerarRemessa(TbkCobranca&, QStringList&)
{
    pRecusaRemessa(QStringLiteral("038"), GetNomeBanco());
}

bool TbkBanco038::LerRetorno(TbkCobranca&, const QStringList&)
{
    pRecusaRetorno(QStringLiteral("038"), GetNomeBanco());
}

void TbkBanco038::Registra()
{
    pRegistraBanco<TbkBanco038>("038");
}

} // namespace vemo::cobranca
