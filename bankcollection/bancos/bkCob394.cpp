#include "bkCob394.h"

#include "bkCNAB.h"
#include "bkCobFamilia291.h"

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("394");

// The bank's occurrence codes, each read by its text. The bank lists 58
// codes (2 to 46, 49 to 56, 86 to 88, 98, 99); those whose wording is not
// held here print their code and "Outras ocorrências".
const TbkTabelaOcorrencias& ocorrencias()
{
    static const TbkTabelaOcorrencias tabela = [] {
        TbkTabelaOcorrencias t;
        const auto outra = [&t](int codigo) {
            t.insert(codigo, {QStringLiteral("%1-Outras ocorrências").arg(codigo, 2, 10, QLatin1Char('0')),
                              toRetornoOutrasOcorrencias});
        };
        for (int c = 2; c <= 46; ++c)
            outra(c);
        for (int c = 49; c <= 56; ++c)
            outra(c);
        for (int c : {86, 87, 88, 98, 99})
            outra(c);
        t.insert(2, {"02-Entrada confirmada", toRetornoRegistroConfirmado});
        t.insert(3, {"03-Transação rejeitada", toRetornoRegistroRecusado});
        t.insert(6, {"06-Liquidação normal", toRetornoLiquidado});
        t.insert(11, {"11-Em ser", toRetornoTituloEmSer});
        t.insert(42, {"42-Liquidação parcial", toRetornoLiquidadoParcialmente});
        t.insert(46, {"46-Baixa por ter sido protestado", toRetornoBaixaPorProtesto});
        t.insert(49, {"47-Pedido de baixa acatado", toRetornoBaixaSolicitada});
        t.insert(56, {"54-Alteração da opção de devolução para protesto confirmada", toRetornoDadosAlterados});
        t.insert(86, {"55-Pagamento", toRetornoLiquidado});
        t.insert(88, {"57-Pagamento após a baixa", toRetornoLiquidadoSemRegistro});
        t.insert(98, {"58-Amortizações", toRetornoOutrasOcorrencias});
        t.insert(99, {"59-Outros", toRetornoOutrasOcorrencias});
        return t;
    }();
    return tabela;
}

const TbkCodigosRemessa& codigos()
{
    static const TbkCodigosRemessa c{{{toRemessaRegistrar, "01"},
                                      {toRemessaBaixar, "02"},
                                      {toRemessaConcederAbatimento, "04"},
                                      {toRemessaCancelarAbatimento, "05"},
                                      {toRemessaAlterarVencimento, "06"},
                                      {toRemessaProtestar, "09"},
                                      {toRemessaCancelarInstrucaoProtesto, "10"},
                                      {toRemessaConcederDesconto, "18"},
                                      {toRemessaCancelarDesconto, "19"}},
                                     {{edDuplicataMercantil, "01"}, {edOutros, "07"}}};
    return c;
}

QString registroHeader(const TbkCobranca& c, const TbkTitulo& t)
{
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 15, QStringLiteral("COBRANCA")).A(27, 20, t.Cedente.CodigoCedente);
    r.A(47, 30, t.Cedente.Nome).N(77, 3, t.Cedente.ContaBancaria.Banco.Codigo());
    r.A(80, 15, QStringLiteral("BMC")).D6(95, t.DataProcessamento).A(101, 5, QStringLiteral("01600"));
    r.A(106, 3, QStringLiteral("BPI")).N(109, 6, c.NumeroArquivo).Brancos(115, 280).L(395, "000001");
    return r.Fim();
}

void inicioDetalhe(TbkRegistro& r, const TbkTitulo& t)
{
    r.L(1, "1").L(2, fTipoInscricao2(t.Cedente.TipoInscricao)).N(4, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    r.A(18, 20, t.Cedente.CodigoCedente).A(38, 25, t.SeuNumero);
    pNossoNumeroEsquerda(r, 63, 14, t, true);
    r.Brancos(77, 31);
}

// The count, the total and the file number's last three digits.
QString registroTrailer(const TbkCobranca& c, int sequencia)
{
    Currency total;
    for (int i = 0; i < c.Titulos.Count(); ++i)
        total += c.Titulos[i].ValorDocumento;
    TbkRegistro r;
    r.L(1, "91").N(3, 8, c.Titulos.Count()).V(11, 13, total).Brancos(24, 368);
    r.L(392, AjustarCampo(QString::number(c.NumeroArquivo), 3, false, QLatin1Char('0')));
    r.L(395, fSequencia6(sequencia));
    return r.Fim();
}

void lerDetalhe(TbkTitulo& t, const QString& l)
{
    const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
    t.NossoNumero = p(63, 76);
    t.Cedente.ContaBancaria.CodigoAgencia = p(169, 172);
    t.Cedente.ContaBancaria.DigitoConta = p(173, 173);
    t.ValorDespesaCobranca = fLerValor(p(176, 188));
    t.ValorOutrosCreditos = fLerValor(p(280, 292));
    t.MotivoRejeicaoComando = p(302, 351);
    t.DescricaoOcorrenciaOriginal = TbkBanco394::VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
}

} // namespace

QString TbkBanco394::GetNomeBanco()
{
    return QStringLiteral("BMC");
}

bool TbkBanco394::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaFamilia(cobranca, remessa, &GerarRemessaCNAB400);
}

bool TbkBanco394::GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaCNAB400Familia(cobranca, remessa,
                                       {kCodigo, GetNomeBanco(), &codigos(), &registroHeader, &inicioDetalhe,
                                        QString(42, QLatin1Char(' ')) + QStringLiteral("9"), &registroTrailer});
}

bool TbkBanco394::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoFamilia(cobranca, retorno, &LerRetornoCNAB400, kCodigo, GetNomeBanco());
}

bool TbkBanco394::LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoCNAB400Familia(cobranca, retorno,
                                     {kCodigo, GetNomeBanco(), &ocorrencias(), 109, 114, false, &lerDetalhe});
}

QString TbkBanco394::VerificaOcorrenciaOriginal(const QString& codigo)
{
    return fTextoOcorrenciaRetorno(ocorrencias(), codigo);
}

bool TbkBanco394::NossoNumeroConfere(qint64 lido, qint64 armazenado)
{
    return fNossoNumeroEsquerdaConfere(lido, armazenado, 14);
}

void TbkBanco394::Registra()
{
    pRegistraBanco<TbkBanco394>("394");
}

} // namespace vemo::cobranca
