#include "bkCob479.h"

#include "bkCNAB.h"

#include "platform/data/Errors.h"

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("479");

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

QString comando(const TbkTitulo& t)
{
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaDispensarJuros: return QStringLiteral("14");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("18");
    case toRemessaConcederDesconto: return QStringLiteral("71");
    case toRemessaCancelarDesconto: return QStringLiteral("72");
    case toRemessaAlterarVencimento: return QStringLiteral("74");
    default:
        throw Exception(QStringLiteral("Ocorrência não disponível para %1").arg(TbkBanco479::GetNomeBanco()));
    }
}

QString especie(TEspecieDocumento e)
{
    switch (e) {
    case edDuplicataMercantil: return QStringLiteral("DM");
    case edDuplicataServico: return QStringLiteral("DS");
    case edMensalidadeEscolar: case edRecibo: return QStringLiteral("RE");
    case edNotaDebito: return QStringLiteral("ND");
    case edNotaSeguro: return QStringLiteral("NS");
    default: return QStringLiteral("OT");
    }
}

QString header(const TbkCobranca& c, const TbkTitulo& t)
{
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 15, QStringLiteral("COBRANCA")).L(27, "001").N(30, 8, t.Cedente.CodigoCedente);
    r.Brancos(38, 9).A(47, 30, t.Cedente.Nome).L(77, kCodigo).A(80, 15, QStringLiteral("BANKBOSTON"));
    r.D6(95, c.DataArquivo.date()).L(101, "01600BPI").Brancos(109, 91).Zeros(200, 8).Brancos(208, 187);
    r.L(395, "000001");
    return r.Fim();
}

// The layout's fields take positions 1-378; blanks then fill the record to
// 400 and the record number takes 395-400, as in every CNAB400 file.
QString detalhe(const TbkTitulo& t, int sequencia)
{
    const TbkEndereco& e = t.Sacado.Endereco;
    TbkRegistro r(t);
    r.L(1, "1").L(2, fTipoInscricao2(t.Cedente.TipoInscricao)).N(4, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    r.Brancos(18, 20).A(38, 25, t.SeuNumero).N(63, 9, t.NossoNumero).V(72, 9, t.ValorDesconto).Brancos(81, 1);
    r.A(82, 4, QStringLiteral("R$")).Brancos(86, 20).L(106, "3").L(107, comando(t)).A(109, 10, t.SeuNumero);
    r.D6(119, t.DataVencimento).V(125, 13, t.ValorDocumento).N(138, 3, t.Cedente.ContaBancaria.Banco.Codigo());
    r.Zeros(141, 5).L(146, especie(t.EspecieDocumento)).L(148, "N").D6(149, t.DataDocumento).L(155, "00");
    // No discount date: zeros (D6), not a date of 1899.
    r.Brancos(157, 2).D6(159, t.DataDesconto).V(165, 13, t.ValorDesconto).V(178, 13, t.ValorIOF);
    r.V(191, 13, t.ValorAbatimento).L(204, fTipoInscricao2(t.Sacado.TipoInscricao));
    r.N(206, 14, SomenteDigitos(t.Sacado.NumeroCPFCGC)).A(220, 40, t.Sacado.Nome);
    r.A(260, 37, e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento + QStringLiteral(" - ") + e.Bairro);
    r.Brancos(297, 12).A0(309, 8, SomenteDigitos(e.CEP)).A(317, 15, e.Cidade).R(332, 2, e.Estado);
    r.Brancos(334, 43).L(377, "07").Brancos(379, 16).N(395, 6, sequencia);
    return r.Fim();
}

TTipoOcorrencia tipoRetorno(int codigo)
{
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 6: return toRetornoLiquidado;
    case 9: case 90: return toRetornoBaixado;
    case 10: case 14: case 16: case 18: case 20: case 21: case 23: case 26: case 28: case 30: case 32:
        return toRetornoComandoRecusado;
    case 11: return toRetornoTituloEmSer;
    case 13: return toRetornoVencimentoAlterado;
    case 15: return toRetornoProtestado;
    case 17: return toRetornoAbatimentoConcedido;
    case 19: return toRetornoProtestoSustado;
    case 22: return toRetornoAbatimentoCancelado;
    case 24: return toRetornoLiquidadoEmCartorio;
    case 25: return toRetornoDadosAlterados;
    case 29: return toRetornoLiquidadoParcialmente;
    case 31: return toRetornoJurosDispensados;
    case 33: return toRetornoEncaminhadoACartorio;
    case 36: return toRetornoDespesasProtesto;
    case 91: return toRetornoBaixaSolicitada;
    case 92: return toRetornoBaixaPorProtesto;
    default: return toRetornoOutrasOcorrencias;
    }
}

} // namespace

QString TbkBanco479::GetNomeBanco()
{
    return QStringLiteral("Bank Boston");
}

QString TbkBanco479::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    return DigitoModulo11(n(t.NossoNumero, 8), 9, false);
}

QString TbkBanco479::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    return n(t.Cedente.CodigoCedente, 9) + n(t.NossoNumero, 15) + QLatin1Char('9');
}

void TbkBanco479::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    agenciaCodigoCedente = t.Cedente.ContaBancaria.CodigoAgencia + QLatin1Char('/') + t.Cedente.CodigoCedente
        + QLatin1Char('-') + t.Cedente.DigitoCodigoCedente;
    nossoNumero = n(t.NossoNumero, 14) + QLatin1Char('-') + t.DigitoNossoNumero();
    carteira = AjustarCampo(t.Carteira, 3);
    especieDocumento.clear();
}

bool TbkBanco479::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    remessa.clear();
    if (cobranca.LayoutArquivo != laCNAB400)
        throw Exception(QStringLiteral("CNAB400 é o único layout de cobrança disponível para o banco 479 - Bank Boston"));
    if (cobranca.Titulos.Count() == 0)
        throw Exception(fMsgSemTitulos());
    QStringList linhas{header(cobranca, cobranca.Titulos[0])};
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TbkTitulo& t = cobranca.Titulos[i];
        if (fCodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != kCodigo)
            throw Exception(fMsgTituloDeOutroBanco(kCodigo, GetNomeBanco()));
        linhas << detalhe(t, i + 2);
    }
    linhas << QStringLiteral("9") + QString(393, QLatin1Char(' ')) + fSequencia6(cobranca.Titulos.Count() + 2);
    remessa = linhas;
    return true;
}

bool TbkBanco479::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    cobranca.Titulos.Clear();
    if (retorno.isEmpty())
        throw Exception(fMsgRetornoVazio());
    const QString& h = retorno.first();
    if (fPosicoes(h, 1, 19) != QLatin1String("02RETORNO01COBRANCA"))
        throw Exception(cobranca.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança"));
    if (fPosicoes(h, 77, 79) != kCodigo)
        throw Exception(fMsgRetornoDeOutroBanco(kCodigo, GetNomeBanco()));
    const QString codigoCedente = fPosicoes(h, 30, 37), nome = fPosicoes(h, 38, 76).trimmed();
    const QDate data = fLerDataDDMMAA(fPosicoes(h, 95, 100));
    cobranca.DataArquivo = data.isValid() ? QDateTime(data, QTime()) : QDateTime();
    cobranca.NumeroArquivo = fLerInteiroOuZero(fPosicoes(h, 391, 394));
    pLerDetalhesRetorno400(cobranca, retorno, [&](TbkTitulo& t, const QString& l) {
        const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
        t.Cedente.ContaBancaria.Banco.SetCodigo(kCodigo);
        t.Cedente.CodigoCedente = codigoCedente;
        t.Cedente.Nome = nome;
        t.Cedente.TipoInscricao = fTipoInscricaoDe(p(2, 3));
        t.Cedente.NumeroCPFCGC = p(4, 17);
        t.SeuNumero = p(38, 62);
        t.NossoNumero = p(63, 71);
        // The bank's code as it came, by which the return's catalogue finds it.
        t.OcorrenciaOriginal = p(109, 110);
        t.TipoOcorrencia = tipoRetorno(fLerInteiro(t.OcorrenciaOriginal));
        t.DataOcorrencia = fLerDataDDMMAA(p(111, 116));
        t.ValorDocumento = fLerValor(p(153, 165));
        t.ValorDespesaCobranca = fLerValor(p(176, 188));
        t.ValorIOF = fLerValor(p(215, 227));
        t.ValorDesconto = fLerValor(p(228, 240));
        t.ValorPago = fLerValor(p(254, 266));
        t.ValorLancamento = t.ValorPago;
        t.ValorMoraJuros = fLerValor(p(267, 279));
        t.DataCredito = fLerDataDDMMAA(p(286, 291));
        t.Sacado.Nome = p(292, 331).trimmed();
    });
    return true;
}

void TbkBanco479::Registra()
{
    pRegistraBanco<TbkBanco479>("479");
}

} // namespace vemo::cobranca
