#include "bkCob409.h"

#include "bkCNAB.h"

#include "platform/data/Errors.h"

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("409");

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

// An instruction the layout has no code for refuses the title.
QString comando(const TbkTitulo& t)
{
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    default: throw Exception(fMsgOcorrenciaInvalida(t));
    }
}

QString especie(TEspecieDocumento e)
{
    switch (e) {
    case edDuplicataMercantil: return QStringLiteral("01");
    case edNotaPromissoria: return QStringLiteral("02");
    case edRecibo: return QStringLiteral("05");
    case edLetraCambio: return QStringLiteral("10");
    case edDuplicataServico: return QStringLiteral("11");
    case edOutros: return QStringLiteral("99");
    default: return QStringLiteral("00");
    }
}

QString header(const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 8, QStringLiteral("COBRANCA")).Brancos(20, 7).N(27, 3, conta.CodigoAgencia);
    r.N(30, 1, conta.DigitoAgencia).N(31, 6, conta.NumeroConta).A(37, 1, conta.DigitoConta).Zeros(38, 9);
    r.A(47, 30, t.Cedente.Nome).N(77, 3, conta.Banco.Codigo()).A(80, 8, QStringLiteral("UNIBANCO"));
    r.Brancos(88, 7).D6(95, t.DataProcessamento).L(101, "01600").L(106, "BPI").Zeros(109, 286).L(395, "000001");
    return r.Fim();
}

QString detalhe(const TbkTitulo& t, int sequencia)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    const TbkEndereco& e = t.Sacado.Endereco;
    TbkRegistro r(t);
    r.L(1, "1").L(2, fTipoInscricao2(t.Cedente.TipoInscricao)).N(4, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    // Account and nosso número left-aligned, zeros after, as the layout
    // places them (the header right-aligns the account).
    r.N(18, 3, conta.CodigoAgencia).N(21, 1, conta.DigitoAgencia).A0(22, 6, conta.NumeroConta);
    r.A(28, 1, conta.DigitoConta).Zeros(29, 9).A(38, 25, t.SeuNumero).A0(63, 11, t.NossoNumero);
    r.R(74, 30, t.Instrucoes.join(QStringLiteral("  "))).L(104, "R$14").A(108, 1, t.Carteira);
    r.L(109, comando(t)).A(111, 10, t.NumeroDocumento).D6(121, t.DataVencimento);
    r.V(127, 13, t.ValorDocumento).N(140, 3, conta.Banco.Codigo()).L(143, "0").L(144, "0000");
    r.L(148, especie(t.EspecieDocumento)).L(150, t.AceiteDocumento == adSim ? "A" : "N").D6(151, t.DataDocumento);
    r.L(157, "01").L(159, "00").V(161, 13, t.ValorMoraJuros).D6(174, t.DataDesconto);
    r.V(180, 13, t.ValorDesconto).V(193, 13, t.ValorIOF).V(206, 13, t.ValorAbatimento);
    r.L(219, fTipoInscricao2(t.Sacado.TipoInscricao)).N(221, 14, SomenteDigitos(t.Sacado.NumeroCPFCGC));
    r.A(235, 30, t.Sacado.Nome).Zeros(265, 10);
    r.A(275, 40, e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento).A(315, 12, e.Bairro);
    r.A0(327, 8, SomenteDigitos(e.CEP)).A(335, 15, e.Cidade).R(350, 2, e.Estado).Brancos(352, 30);
    r.Zeros(382, 10).L(392, "00").L(394, "0").N(395, 6, sequencia);
    return r.Fim();
}

// The bank's occurrence codes, each with its text and what it means for the
// title: a payment comes back paid, a refusal refused.
const TbkTabelaOcorrencias& ocorrencias()
{
    static const TbkTabelaOcorrencias tabela = {
        {2, {"02-ENTRADA CONFIRMADA", toRetornoRegistroConfirmado}},
        {3, {"03-ENTRADA REJEITADA", toRetornoRegistroRecusado}},
        {6, {"06-LIQUIDAÇÃO NORMAL", toRetornoLiquidado}},
        {7, {"07-LIQUIDAÇÃO POR CONTA", toRetornoLiquidadoPorConta}},
        {8, {"08-LIQUIDAÇÃO POR SALDO", toRetornoLiquidadoSaldoRestante}},
        {9, {"09-BAIXADO AUTOMATICAMENTE", toRetornoBaixado}},
        {10, {"10-BAIXADO CONFORME INSTRUÇÃO", toRetornoBaixado}},
        {12, {"12-ABATIMENTO CONCEDIDO", toRetornoAbatimentoConcedido}},
        {14, {"14-VENCIMENTO ALTERADO", toRetornoVencimentoAlterado}},
        {16, {"16-SEU NUMERO ALTERADO", toRetornoDadosAlterados}},
        {18, {"18-DESPESA DE PROTESTO EFETIVADO", toRetornoDespesasProtesto}},
        {19, {"19-DESPESA DE SUSTAÇÃO DE TÍTULO", toRetornoDespesasSustacaoProtesto}},
        {20, {"20-DESPESA COM ENTRADA EM CARTÓRIO", toRetornoCustasCartorioDistribuidor}},
        {21, {"21-SOLICITAÇÃO DE SUSTAÇÃO CONFIRMADA", toRetornoRecebimentoInstrucaoSustarProtesto}},
        {22, {"22-ENTRADA POR TRANSFERÊNCIA", toRetornoRegistroConfirmado}},
        {23, {"23-EMISSÇO DE CARTA DE PROTESTO", toRetornoOutrasOcorrencias}},
        {30, {"30-BAIXA POR TRANSFERÉNCIA", toRetornoBaixado}},
        {31, {"31-SUSTAÇÃO EFETIVADA", toRetornoProtestoSustado}},
        {33, {"33-PEDIDO DE PROTESTO CONFIRMADO", toRetornoRecebimentoInstrucaoProtestar}},
        {34, {"34-INÍCIO DO PROCESSO DE PROTESTO", toRetornoEncaminhadoACartorio}},
        {35, {"35-TARIFA DE SUSTAÇÃO DE PROTESTO", toRetornoDebitoTarifas}},
        {36, {"36-TARIFA DE PROTESTO", toRetornoDebitoTarifas}},
        {37, {"37-TARIFA DE PERMANÊNCIA EM CARTEIRA", toRetornoDebitoTarifas}},
        {38, {"38-TARIFA DE REAPRESENTAÇÃO", toRetornoDebitoTarifas}},
        {39, {"39-TARIFA DE GARANTIA DE CRÉDITO", toRetornoDebitoTarifas}},
        {41, {"41-ENTRADA EM CARTÓRIO CONFIRMADA", toRetornoEncaminhadoACartorio}},
        {45, {"45-DÉBITO DE TARIFA ACUMULADA", toRetornoDebitoTarifas}},
        {77, {"77-INSTRUÇÃO REJEITADA", toRetornoComandoRecusado}},
        {86, {"86-PAGAMENTO INFORMATIVO", toRetornoLiquidado}},
        {87, {"87-PAGAMENTO PARCIAL INFORMATIVO", toRetornoLiquidadoParcialmente}},
        {88, {"88-PAGAMENTO APÓS BAIXA INFORMATIVO", toRetornoLiquidadoSemRegistro}},
        {89, {"89-TÍTULO PAGO EM CARTÓRIO INFORMATIVO", toRetornoLiquidadoEmCartorio}},
        {98, {"98-PAGAMENTO APÓS BAIXA", toRetornoLiquidadoSemRegistro}},
        {99, {"99-PAGAMENTO EM CARTÓRIO", toRetornoLiquidadoEmCartorio}},
    };
    return tabela;
}

} // namespace

QString TbkBanco409::GetNomeBanco()
{
    return QStringLiteral("UNIBANCO");
}

QString TbkBanco409::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    return DigitoModulo11(n(t.NossoNumero, 14), 9, false);
}

QString TbkBanco409::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    return QLatin1Char('5') + n(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente, 7) + QStringLiteral("00")
        + n(t.NossoNumero, 15);
}

void TbkBanco409::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    agenciaCodigoCedente = t.Cedente.ContaBancaria.CodigoAgencia + QLatin1Char('/') + t.Cedente.CodigoCedente;
    nossoNumero = n(t.NossoNumero, 15) + QLatin1Char('-') + t.DigitoNossoNumero();
    carteira = AjustarCampo(t.Carteira, 3);
    especieDocumento.clear();
}

bool TbkBanco409::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    return cobranca.LayoutArquivo == laCNAB400 && GerarRemessaCNAB400(cobranca, remessa);
}

bool TbkBanco409::GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa)
{
    remessa.clear();
    if (cobranca.Titulos.Count() == 0)
        throw Exception(fMsgSemTitulos());
    QStringList linhas{header(cobranca.Titulos[0])};
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TbkTitulo& t = cobranca.Titulos[i];
        if (fCodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != kCodigo)
            throw Exception(fMsgTituloDeOutroBanco(kCodigo, GetNomeBanco()));
        linhas << detalhe(t, i + 2);
    }
    TbkRegistro trailer;
    trailer.L(1, "9").Zeros(2, 390).N(392, 3, cobranca.NumeroArquivo % 1000).N(395, 6, cobranca.Titulos.Count() + 2);
    linhas << trailer.Fim();
    remessa = linhas;
    return true;
}

bool TbkBanco409::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    pConfereRetorno400(cobranca, retorno, fMsgRetornoCNAB240Indisponivel(GetNomeBanco()));
    return LerRetornoCNAB400(cobranca, retorno);
}

bool TbkBanco409::LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    pConfereHeaderRetorno400(cobranca, retorno, kCodigo, GetNomeBanco(), 1);
    const QString nome = fLerHeaderRetorno400(cobranca, retorno.first(), 392, 394);
    pLerDetalhesRetorno400(cobranca, retorno, kCodigo, nome, [&](TbkTitulo& t, const QString& l) {
        const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
        pLerDetalheRetorno400Tabela(t, l, ocorrencias());
        TbkContaBancaria& conta = t.Cedente.ContaBancaria;
        conta.CodigoAgencia = p(18, 21);
        conta.NumeroConta = p(22, 27);
        conta.DigitoConta = p(28, 28);
        t.NossoNumero = p(63, 72);
        t.Sacado.Nome = p(347, 376).trimmed();
        t.MotivoRejeicaoComando = VerificaMotivoRejeicaoComando(p(380, 381));
    });
    return true;
}

QString TbkBanco409::VerificaOcorrenciaOriginal(const QString& sOcorrenciaOriginal)
{
    return fTextoOcorrenciaRetorno(ocorrencias(), sOcorrenciaOriginal);
}

QString TbkBanco409::VerificaMotivoRejeicaoComando(const QString& sMotivoRejeicaoComando)
{
    static const QHash<int, const char*> motivos = {
        {5, "05-Tipo de transação / código do movimento inválido"},
        {7, "07-Agência / conta e dígito inválido"},
        {8, "08-Nosso número inválido"},
        {9, "09-Nosso número duplicado"},
        {10, "10-Carteira inválida"},
        {11, "11-Forma de cadastramento do título inválida (Cliente não é troca de fitas)"},
        {12, "12-Tipo de documento inválido"},
        {13, "13-Identificação de emissão de bloqueto inválido"},
        {15, "15-Características cobrança incompatível"},
        {16, "16-Data de vencimento inválida"},
        {18, "18-Vencimento fora do prazo de operação"},
    };
    if (sMotivoRejeicaoComando.trimmed().isEmpty())
        return QString();
    return QString::fromUtf8(motivos.value(fLerInteiro(sMotivoRejeicaoComando), ""));
}

bool TbkBanco409::NossoNumeroConfere(qint64 lido, qint64 armazenado)
{
    return fNossoNumeroEsquerdaConfere(lido, armazenado, 10);
}

void TbkBanco409::Registra()
{
    pRegistraBanco<TbkBanco409>("409");
}

} // namespace vemo::cobranca
