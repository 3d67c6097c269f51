#include "bkCobFamilia291.h"

#include "bkCNAB.h"

#include "platform/data/Errors.h"


namespace vemo::cobranca {

bool pGerarRemessaFamilia(TbkCobranca& cobranca, QStringList& remessa,
                          bool (*gerarCNAB400)(TbkCobranca&, QStringList&))
{
    if (cobranca.LayoutArquivo != laCNAB400)
        return false;
    return gerarCNAB400(cobranca, remessa);
}

void pNossoNumeroEsquerda(TbkRegistro& r, int inicio, int largura, const TbkTitulo& t, bool zeros)
{
    const QString nosso = t.NossoNumero.trimmed();
    if (nosso.size() > largura)
        throw Exception(QStringLiteral("O nosso número %1 do título %2 não cabe nos %3 caracteres do campo da posição "
                                       "%4 do arquivo remessa. O arquivo não foi gerado; corrija o título e gere a "
                                       "remessa de novo.")
                            .arg(nosso, fIdentificacaoTitulo(t))
                            .arg(largura)
                            .arg(inicio));
    if (zeros)
        r.A0(inicio, largura, nosso);
    else
        r.A(inicio, largura, nosso);
}

namespace {

QString codigoDe(const QHash<int, const char*>& tabela, int chave)
{
    const char* codigo = tabela.value(chave, nullptr);
    return QString::fromLatin1(codigo ? codigo : "00");
}

// The instruction's code; one the bank's layout has no code for refuses the
// title.
QString comandoDe(const TbkTitulo& t, const TbkRemessaFamilia& banco)
{
    const char* codigo = banco.codigos->comandos.value(t.TipoOcorrencia, nullptr);
    if (!codigo)
        throw Exception(fMsgOcorrenciaInvalida(t));
    return QString::fromLatin1(codigo);
}

// Positions 108-351, laid out alike by every bank of the family.
void detalheComum(TbkRegistro& r, const TbkTitulo& t, const TbkRemessaFamilia& banco)
{
    const TbkEndereco& e = t.Sacado.Endereco;
    r.A(108, 1, t.Carteira).L(109, comandoDe(t, banco));
    r.A(111, 10, t.NumeroDocumento).D6(121, t.DataVencimento).V(127, 13, t.ValorDocumento);
    r.N(140, 3, t.Cedente.ContaBancaria.Banco.Codigo()).L(143, "00000");
    r.L(148, codigoDe(banco.codigos->especies, t.EspecieDocumento));
    r.L(150, t.AceiteDocumento == adSim ? "A" : "N").D6(151, t.DataDocumento).L(157, "0000");
    r.V(161, 13, t.ValorMoraJuros).D6(174, t.DataDesconto).V(180, 13, t.ValorDesconto).V(193, 13, t.ValorIOF);
    r.V(206, 13, t.ValorAbatimento).L(219, fTipoInscricao2(t.Sacado.TipoInscricao));
    r.N(221, 14, SomenteDigitos(t.Sacado.NumeroCPFCGC)).A(235, 40, t.Sacado.Nome);
    r.A(275, 40, e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento);
    r.A(315, 12, e.Bairro).A0(327, 8, e.CEP).A(335, 15, e.Cidade).R(350, 2, e.Estado);
}

} // namespace

bool pGerarRemessaCNAB400Familia(TbkCobranca& cobranca, QStringList& remessa, const TbkRemessaFamilia& banco)
{
    remessa.clear();
    if (cobranca.Titulos.Count() == 0)
        throw Exception(fMsgSemTitulos());
    remessa.reserve(cobranca.Titulos.Count() + 2);
    remessa << banco.header(cobranca, cobranca.Titulos[0]);
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TbkTitulo& t = cobranca.Titulos[i];
        if (fCodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != banco.codigo)
            throw Exception(fMsgTituloDeOutroBanco(banco.codigo, banco.nome));
        pConfereVencimento(t);
        TbkRegistro r(t);
        banco.inicioDetalhe(r, t);
        detalheComum(r, t, banco);
        r.L(352, banco.fimDetalhe).L(395, fSequencia6(i + 2));
        remessa << r.Fim();
    }
    const int sequencia = cobranca.Titulos.Count() + 2;
    if (banco.trailer)
        remessa << banco.trailer(cobranca, sequencia);
    else
        remessa << QStringLiteral("9") + QString(393, QLatin1Char(' ')) + fSequencia6(sequencia);
    return true;
}

bool pLerRetornoFamilia(TbkCobranca& cobranca, const QStringList& retorno,
                        bool (*lerCNAB400)(TbkCobranca&, const QStringList&), const QString& codigo,
                        const QString& nome)
{
    pConfereRetorno400(cobranca, retorno,
                       QStringLiteral("A leitura de arquivo retorno no layout CNAB240 não está disponível para o "
                                      "banco %1 - %2")
                           .arg(codigo, nome));
    lerCNAB400(cobranca, retorno);
    return true;
}

bool pLerRetornoCNAB400Familia(TbkCobranca& cobranca, const QStringList& retorno, const TbkRetornoFamilia& banco)
{
    cobranca.Titulos.Clear();
    if (retorno.isEmpty())
        throw Exception(fMsgRetornoVazio());
    const QString& header = retorno.first();
    if (fPosicoes(header, 1, 19) != QLatin1String("02RETORNO01COBRANCA"))
        throw Exception(cobranca.NomeArquivo
                        + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB400"));
    const bool redFactor = banco.aceitaRedFactor && fPosicoes(header, 77, 79) == QLatin1String("000")
        && fPosicoes(header, 80, 88) == QLatin1String("REDFACTOR");
    if (!redFactor && fPosicoes(header, 77, 79) != banco.codigo)
        throw Exception(fMsgRetornoDeOutroBanco(banco.codigo, banco.nome));
    const QString nomeCedente = fPosicoes(header, 47, 76).trimmed();
    cobranca.DataArquivo = QDateTime(fLerDataDDMMAA(fPosicoes(header, 95, 100)), QTime());
    if (banco.inicioNumeroArquivo > 0)
        cobranca.NumeroArquivo =
            fLerInteiroOuZero(fPosicoes(header, banco.inicioNumeroArquivo, banco.fimNumeroArquivo));

    pLerDetalhesRetorno400(cobranca, retorno, banco.codigo, nomeCedente, [&banco](TbkTitulo& t, const QString& l) {
        const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
        t.SeuNumero = p(38, 62);
        t.Carteira = p(108, 108);
        t.OcorrenciaOriginal = p(109, 110);
        t.TipoOcorrencia = fTipoOcorrenciaRetorno(*banco.ocorrencias, t.OcorrenciaOriginal);
        t.DataOcorrencia = fLerDataDDMMAA(p(111, 116));
        t.DataCredito = t.DataOcorrencia;
        t.NumeroDocumento = p(117, 126);
        t.ValorDocumento = fLerValor(p(153, 165));
        t.ValorIOF = fLerValor(p(215, 227));
        t.ValorAbatimento = fLerValor(p(228, 240));
        t.ValorDesconto = fLerValor(p(241, 253));
        t.ValorLancamento = fLerValor(p(254, 266));
        t.ValorPago = t.ValorLancamento;
        t.ValorMoraJuros = fLerValor(p(267, 279));
        banco.lerDetalhe(t, l);
    });
    return true;
}

} // namespace vemo::cobranca
