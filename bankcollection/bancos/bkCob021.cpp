#include "bkCob021.h"

#include "bkCNAB.h"

#include "platform/data/Errors.h"

#include <memory>

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("021");

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

QString header400(const TbkCobranca& c, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 15, QStringLiteral("COBRANCA")).N(27, 10, conta.NumeroConta);
    r.A(37, 1, conta.DigitoConta).Brancos(38, 9).A(47, 30, t.Cedente.Nome).N(77, 3, conta.Banco.Codigo());
    r.A(80, 8, conta.Banco.Nome()).Brancos(88, 7).D6(95, c.DataArquivo.date()).Brancos(101, 294).L(395, "000001");
    return r.Fim();
}

QString detalhe400(const TbkTitulo& t, int sequencia)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    const TbkEndereco& e = t.Sacado.Endereco;
    TbkRegistro r(t);
    r.L(1, "1").L(2, fTipoInscricao2(t.Cedente.TipoInscricao)).N(4, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    r.N(18, 10, conta.NumeroConta).A(28, 1, conta.DigitoConta).Brancos(29, 9).A(38, 25, t.SeuNumero);
    r.N(63, 8, t.NossoNumero).L(71, TbkBanco021::CalcularDigitoNossoNumero(t)).Brancos(73, 16).Zeros(89, 4);
    // The wallet's last character; the title's own command.
    r.Brancos(93, 15).L(108, n(t.Carteira, 1)).L(109, fComandoRemessa(t)).A(111, 10, t.SeuNumero);
    r.D6(121, t.DataVencimento).L(127, "000").V(130, 10, t.ValorDocumento).N(140, 3, conta.Banco.Codigo());
    r.Zeros(143, 5).L(148, "05").L(150, "N").D6(151, t.DataDocumento).L(157, "00009").Zeros(162, 12);
    r.Brancos(174, 6).Zeros(180, 39);
    r.L(219, fTipoInscricao2(t.Sacado.TipoInscricao)).N(221, 14, SomenteDigitos(t.Sacado.NumeroCPFCGC));
    r.A(235, 40, t.Sacado.Nome).A(275, 40, e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento);
    r.A(315, 12, e.Bairro).A0(327, 8, SomenteDigitos(e.CEP)).A(335, 15, e.Cidade).R(350, 2, e.Estado);
    r.A(352, 40, t.Instrucoes.join(QLatin1Char(' '))).L(392, "000").N(395, 6, sequencia);
    return r.Fim();
}

} // namespace

QString TbkBanco021::GetNomeBanco()
{
    return QStringLiteral("BANESTES");
}

QString TbkBanco021::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    const QString numero = n(t.NossoNumero, 8);
    const QString d1 = DigitoModulo11(numero, 9, false);
    return d1 + DigitoModulo11(numero + d1, 10, false);
}

QString TbkBanco021::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    const QString chave = n(t.NossoNumero, 8) + n(t.Cedente.ContaBancaria.NumeroConta, 11) + QStringLiteral("2")
        + kCodigo;
    return chave + fDigitosASBACE(chave);
}

void TbkBanco021::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    agenciaCodigoCedente = n(t.Cedente.ContaBancaria.CodigoAgencia, 4) + QLatin1Char('/')
        + n(t.Cedente.CodigoCedente, 11) + QLatin1Char('-') + t.Cedente.DigitoCodigoCedente;
    nossoNumero = n(t.NossoNumero, 8) + QLatin1Char('-') + t.DigitoNossoNumero();
    carteira = n(t.Carteira, 1);
    especieDocumento.clear();
}

bool TbkBanco021::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    pGerarRemessaCNAB400(cobranca, remessa, kCodigo, GetNomeBanco(), header400, detalhe400);
    cobranca.LayoutArquivo = laCNAB400;
    return true;
}

bool TbkBanco021::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    cobranca.Titulos.Clear();
    if (retorno.isEmpty())
        throw Exception(fMsgRetornoVazio());
    const QString& header = retorno.first();
    if (fPosicoes(header, 1, 19) != QLatin1String("02RETORNO01COBRANCA"))
        throw Exception(cobranca.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança"));
    if (fPosicoes(header, 77, 79) != kCodigo)
        throw Exception(fMsgRetornoDeOutroBanco(kCodigo, GetNomeBanco()));
    const QString nome = fLerHeaderRetorno400(cobranca, header, 101, 107);
    pLerDetalhesRetorno400(cobranca, retorno, kCodigo, nome, [](TbkTitulo& t, const QString& l) {
        const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
        t.Cedente.CodigoCedente = p(18, 28);
        t.Cedente.ContaBancaria.NumeroConta = t.Cedente.CodigoCedente;
        t.SeuNumero = p(38, 62);
        t.NossoNumero = p(63, 70);
        // The bank's occurrence as it came: a returned title is never left
        // with a remittance command.
        t.OcorrenciaOriginal = p(109, 110);
        t.TipoOcorrencia = toRetornoOutrasOcorrencias;
        t.DataOcorrencia = fLerDataDDMMAA(p(111, 116));
        t.ValorDocumento = fLerValor(p(153, 165));
        t.ValorDespesaCobranca = fLerValor(p(176, 188));
        t.ValorOutrasDespesas = fLerValor(p(189, 201));
        t.ValorIOF = fLerValor(p(215, 227));
        t.ValorAbatimento = fLerValor(p(228, 240));
        t.ValorDesconto = fLerValor(p(241, 253));
        // The amount paid and the credit date where the CNAB400 returns
        // keep them.
        t.ValorPago = fLerValor(p(254, 266));
        t.ValorLancamento = t.ValorPago;
        t.ValorMoraJuros = fLerValor(p(267, 279));
        t.ValorOutrosCreditos = fLerValor(p(280, 292).trimmed());
        t.DataCredito = fLerDataDDMMAA(p(296, 301));
    });
    return true;
}

void TbkBanco021::Registra()
{
    pRegistraBanco<TbkBanco021>("021");
}

} // namespace vemo::cobranca
