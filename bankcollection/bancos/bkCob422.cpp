#include "bkCob422.h"

#include "bkCNAB.h"

#include "platform/data/Errors.h"

#include <iterator>

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("422");

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

// An instruction the layout has no code for refuses the title.
QString comando(const TbkTitulo& t)
{
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaProtestar: return QStringLiteral("09");
    default: throw Exception(fMsgOcorrenciaInvalida(t));
    }
}

QString especie(TEspecieDocumento e)
{
    switch (e) {
    case edDuplicataMercantil: return QStringLiteral("01");
    case edOutros: return QStringLiteral("07");
    default: return QStringLiteral("00");
    }
}

QString header(const TbkCobranca& c, const TbkTitulo& t)
{
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 8, QStringLiteral("COBRANCA")).Brancos(20, 7).A(27, 14, t.Cedente.CodigoCedente);
    r.Brancos(41, 6).A(47, 30, t.Cedente.Nome).N(77, 3, t.Cedente.ContaBancaria.Banco.Codigo());
    r.A(80, 11, QStringLiteral("BANCO SAFRA")).Brancos(91, 4).D6(95, t.DataProcessamento).Brancos(101, 291);
    r.N(392, 3, c.NumeroArquivo % 1000).L(395, "000001");
    return r.Fim();
}

QString detalhe(const TbkCobranca& c, const TbkTitulo& t, int sequencia)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    const TbkEndereco& e = t.Sacado.Endereco;
    TbkRegistro r(t);
    r.L(1, "1").L(2, fTipoInscricao2(t.Cedente.TipoInscricao)).N(4, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    r.A(18, 14, t.Cedente.CodigoCedente).Brancos(32, 6).A(38, 25, t.SeuNumero).N(63, 9, t.NossoNumero);
    r.Brancos(72, 30).L(102, "0").L(103, "00").L(105, " ").L(106, "00").A(108, 1, t.Carteira);
    r.L(109, comando(t)).A(111, 10, t.NumeroDocumento).D6(121, t.DataVencimento);
    r.V(127, 13, t.ValorDocumento).N(140, 3, conta.Banco.Codigo()).A(143, 4, conta.CodigoAgencia);
    r.R(147, 1, conta.DigitoAgencia).L(148, especie(t.EspecieDocumento));
    r.L(150, t.AceiteDocumento == adSim ? "A" : "N").D6(151, t.DataDocumento).L(157, "0000");
    r.V(161, 13, t.ValorMoraJuros);
    if (t.DataDesconto.isValid())
        r.D6(174, t.DataDesconto);
    else
        r.Brancos(174, 6);
    r.V(180, 13, t.ValorDesconto).V(193, 13, t.ValorIOF).V(206, 13, t.ValorAbatimento);
    r.L(219, fTipoInscricao2(t.Sacado.TipoInscricao)).N(221, 14, SomenteDigitos(t.Sacado.NumeroCPFCGC));
    r.A(235, 40, t.Sacado.Nome).A(275, 40, e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento);
    r.A(315, 10, e.Bairro).L(325, "  ").A0(327, 8, SomenteDigitos(e.CEP)).A(335, 15, e.Cidade);
    r.R(350, 2, e.Estado).Brancos(352, 37).N(389, 3, conta.Banco.Codigo()).N(392, 3, c.NumeroArquivo % 1000);
    r.N(395, 6, sequencia);
    return r.Fim();
}

// The bank's occurrence codes, each with its text and what it means for the
// title: a payment comes back paid, a refusal refused.
const TbkTabelaOcorrencias& ocorrencias()
{
    static const TbkTabelaOcorrencias tabela = {
        {2, {"02-ENTRADA CONFIRMADA", toRetornoRegistroConfirmado}},
        {3, {"03-ENTRADA REJEITADA", toRetornoRegistroRecusado}},
        {4, {"04-TRANSFERÊNCIA DE CARTEIRA (ENTRADA)", toRetornoAlteracaoDadosNovaEntrada}},
        {5, {"05-TRANSFERÊNCIA DE CARTEIRA (BAIXA)", toRetornoAlteracaoDadosBaixa}},
        {6, {"06-LIQUIDAÇÃO NORMAL", toRetornoLiquidado}},
        {7, {"07-LIQUIDAÇÃO PARCIAL", toRetornoLiquidadoParcialmente}},
        {9, {"09-BAIXADO AUTOMATICAMENTE", toRetornoBaixado}},
        {10, {"10-BAIXADO CONFORME INSTRUÇÕES", toRetornoBaixado}},
        {11, {"11-TÍTULOS EM SER (PARA ARQUIVO MENSAL)", toRetornoTituloEmSer}},
        {12, {"12-ABATIMENTO CONCEDIDO", toRetornoAbatimentoConcedido}},
        {13, {"13-ABATIMENTO CANCELADO", toRetornoAbatimentoCancelado}},
        {14, {"14-VENCIMENTO ALTERADO", toRetornoVencimentoAlterado}},
        {15, {"15-LIQUIDAÇÃO EM CARTÓRIO", toRetornoLiquidadoEmCartorio}},
        {16, {"16-BAIXADO POR ENTREGA FRANCO DE PAGAMENTO", toRetornoBaixadoFrancoPagamento}},
        {19, {"19-CONFIRMAÇÃO DE INSTRUÇÃO DE PROTESTO", toRetornoRecebimentoInstrucaoProtestar}},
        {20, {"20-CONFIRMAÇÃO DE SUSTAR PROTESTO", toRetornoRecebimentoInstrucaoSustarProtesto}},
        {21, {"21-TRANSFERÊNCIA DE CEDENTE", toRetornoDadosAlterados}},
        {23, {"23-TÍTULO ENVIADO A CARTÓRIO", toRetornoEncaminhadoACartorio}},
        {40, {"40-BAIXA DE TÍTULO PROTESTADO", toRetornoBaixaPorProtesto}},
        {41, {"41-LIQUIDAÇÃO DE TÍTULO BAIXADO", toRetornoLiquidadoSemRegistro}},
        {42, {"42-TÍTULO RETIRADO DO CARTÓRIO", toRetornoRetiradoDeCartorio}},
        {43, {"43-DESPESA DE CARTÓRIO", toRetornoCustasCartorioDistribuidor}},
        {51, {"51-VALOR DO TÍTULO ALTERADO", toRetornoDadosAlterados}},
    };
    return tabela;
}

} // namespace

QString TbkBanco422::GetNomeBanco()
{
    return QStringLiteral("Banco Safra");
}

QString TbkBanco422::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    return DigitoModulo11(n(t.NossoNumero, 8), 9, false);
}

QString TbkBanco422::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    return QLatin1Char('7') + n(t.Cedente.ContaBancaria.CodigoAgencia, 4)
        + n(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente, 10) + n(t.NossoNumero, 9) + QLatin1Char('2');
}

void TbkBanco422::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    agenciaCodigoCedente = t.Cedente.ContaBancaria.CodigoAgencia + QLatin1Char('/') + t.Cedente.CodigoCedente;
    nossoNumero = n(t.NossoNumero, 9) + QLatin1Char('-') + t.DigitoNossoNumero();
    carteira = n(t.Carteira, 1);
    especieDocumento.clear();
}

bool TbkBanco422::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    return cobranca.LayoutArquivo == laCNAB400 && GerarRemessaCNAB400(cobranca, remessa);
}

bool TbkBanco422::GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa)
{
    remessa.clear();
    if (cobranca.Titulos.Count() == 0)
        throw Exception(fMsgSemTitulos());
    QStringList linhas{header(cobranca, cobranca.Titulos[0])};
    Currency total;
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TbkTitulo& t = cobranca.Titulos[i];
        if (fCodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != kCodigo)
            throw Exception(fMsgTituloDeOutroBanco(kCodigo, GetNomeBanco()));
        linhas << detalhe(cobranca, t, i + 2);
        total = total + t.ValorDocumento;
    }
    // The file's total in cents, as every amount of the file.
    TbkRegistro trailer;
    trailer.L(1, "9").Brancos(2, 367).N(369, 8, cobranca.Titulos.Count());
    trailer.V(377, 15, total).N(392, 3, cobranca.NumeroArquivo % 1000);
    trailer.N(395, 6, cobranca.Titulos.Count() + 2);
    linhas << trailer.Fim();
    remessa = linhas;
    return true;
}

bool TbkBanco422::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    pConfereRetorno400(cobranca, retorno, fMsgRetornoCNAB240Indisponivel(GetNomeBanco()));
    return LerRetornoCNAB400(cobranca, retorno);
}

bool TbkBanco422::LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    pConfereHeaderRetorno400(cobranca, retorno, kCodigo, GetNomeBanco(), 1);
    const QString nome = fLerHeaderRetorno400(cobranca, retorno.first(), 392, 394);
    pLerDetalhesRetorno400(cobranca, retorno, kCodigo, nome, [&](TbkTitulo& t, const QString& l) {
        const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
        pLerDetalheRetorno400Tabela(t, l, ocorrencias());
        t.NossoNumero = p(63, 71);
        t.MotivoRejeicaoComando = VerificaMotivoRejeicaoComando(p(105, 107));
        t.Cedente.ContaBancaria.CodigoAgencia = p(169, 172);
        t.Cedente.ContaBancaria.DigitoConta = p(173, 173);
        t.ValorIOF = fLerValor(p(215, 227));
        t.ValorOutrosCreditos = fLerValor(p(280, 292));
    });
    return true;
}

QString TbkBanco422::VerificaOcorrenciaOriginal(const QString& sOcorrenciaOriginal)
{
    return fTextoOcorrenciaRetorno(ocorrencias(), sOcorrenciaOriginal);
}

QString TbkBanco422::VerificaMotivoRejeicaoComando(const QString& sMotivoRejeicaoComando)
{
    // Codes 001 to 099 in order.
    static const char* const motivos[] = {
        "001-MOEDA INVÁLIDA", "002-MOEDA INVÁLIDA PARA CARTEIRA", "003-CARTEIRA 3 INVÁLIDA PARA TIPO DE MOEDA",
        "004-TIPO DE IOF. INVÁLIDO PARA COBRANÇA DE SEGUROS", "005-TIPO DE IOF. INVÁLIDO PARA VALOR DE IOF (SEGUROS)",
        "006-VALOR DE IOF INVÁLIDO (SEGUROS)", "007-CEP NÃO CORRESPONDE UF",
        "008-VALOR JUROS MAIOR QUE 5% DO VALOR DO TÍTULO", "009-USO EXCLUSIVO NÃO NUMÉRICO PARA COBRANCA EXPRESS",
        "010-SEU NUMERO - NÃO NUMÉRICO PARA CHEQUE", "011-NOSSO NÚMERO FORA DA FAIXA",
        "012-CEP DE CIDADE INEXISTENTE", "013-CEP FORA DE FAIXA DA CIDADE", "014-UF INVALIDO PARA CEP DA CIDADE",
        "015-CEP ZERADO", "016-CEP NÃO CONSTA NA TABELA SAFRA", "017-CEP NÃO CONSTA TABELA BCO. CORRESPONDENTE",
        "018-DADOS DO CHEQUE NÃO NÚMERICO", "019-PROTESTO IMPRATICÁVEL", "020-PRIMEIRA INSTRUÇÃO DE COBRANÇA INVALIDA",
        "021-SEGUNDA INSTRUÇÃO DE COBRANÇA INVÁLIDA", "022-SEGUNDA INSTR. ( 10 ) E TERCEIRA INSTR. INVALIDA",
        "023-TERCEIRA INSTRUÇÃO DE COBRANÇA INVÁLIDA", "024-DIGITO VERIFICADOR  C1 INVÁLIDO",
        "025-DIGITO VERIFICADOR  C2 INVÁLIDO", "026-CÓDIGO DE OPERAÇÃO/OCORRÊNCIA INVÁLIDO",
        "027-OPERAÇÃO INVÁLIDA PARA O CLIENTE", "028-NOSSO NÚMERO NÃO NUMÉRICO OU ZERADO",
        "029-NOSSO NÚMERO COM DÍGITO DE CONTROLE ERRADO", "030-VALOR DO ABATIMENTO NÃO NUMÉRICO OU ZERADO",
        "031-SEU NÚMERO EM BRANCO", "032-CÓDIGO DA CARTEIRA INVÁLIDO", "033-DIGITO VERIFICADOR C3 INVÁLIDO",
        "034-CÓDIGO DO TÍTULO INVÁLIDO", "035-DATA DE MOVIMENTO INVÁLIDA", "036-DATA DE EMISSÃO INVÁLIDA",
        "037-DATA DE VENCIMENTO INVÁLIDA", "038-DEPOSITÁRIA INVÁLIDA", "039-DEPOSITÁRIA INVÁLIDA PARA O CLIENTE",
        "040-DEPOSITÁRIA NÃO CADASTRADA NO BANCO", "041-CÓDIGO DE ACEITE INVÁLIDO", "042-ESPÉCIE DE TÍTULO INVÁLIDO",
        "043-INSTRUÇÃO DE COBRANÇA INVÁLIDA", "044-VALOR DO TÍTULO NÃO NUMÉRICO OU ZERADO",
        "045-DATA  DE OPERAÇÃO INVALIDA", "046-VALOR DE JUROS NÃO NUMÉRICO OU ZERADO",
        "047-DATA LIMITE PARA DESCONTO INVÁLIDA", "048-VALOR DO DESCONTO INVÁLIDO",
        "049-VALOR IOF. NÃO NUMÉRICO OU ZERADO (SEGUROS)",
        "050-ABATIMENTO COM VALOR PARA OPERAÇÃO \"01\"  (Entrada de Título)",
        "051-CÓDIGO DE INSCRIÇÃO DO SACADO INVÁLIDO",
        "052-CÓDIGO DE INSCRIÇÃO / NÚMERO DE INSCRIÇÃO DO SACADO INVÁLIDO",
        "053-NÚMERO DE INSCRIÇÃO DO SACADO NÃO NUMÉRICO OU DÍGITO ERRADO", "054-NOME DO SACADO EM BRANCO",
        "055-ENDEREÇO DO SACADO EM BRANCO", "056-CLIENTE NAO RECADASTRADO", "057-CLIENTE BLOQUEADO",
        "058-PROCESSO DE CARTÓRIO INVÁLIDO", "059-ESTADO DO SACADO INVÁLIDO", "060-CEP / ENDEREÇO DIVERGEM DO CORREIO",
        "061-INSTRUÇÃO AGENDADA PARA AGÊNCIA", "062-OPERAÇÃO INVÁLIDA PARA A CARTEIRA", "063-CÓDIGO NÃO PREVISTO",
        "064-TÍTULO INEXISTENTE (TFC)", "065-OPERAÇÃO JÁ EXISTENTE PARA O TÍTULO", "066-TÍTULO JÁ EXISTE       (TFC)",
        "067-DATA DE VENCIMENTO INVÁLIDA PARA PROTESTO", "068-CEP DO SACADO NÃO CONSTA NA TABELA",
        "069-PRAÇA NÃO ATENDIDA PELO SERVIÇO CARTÓRIO", "070-AGÊNCIA INVÁLIDA", "071-CLIENTE NÃO CADASTRADO",
        "072-TÍTULO JÁ EXISTE (COB)", "073-TAXA OPERAÇÃO NÃO NUMÉRICA OU ZERADA  (VENDOR)",
        "074-TÍTULO FORA DE SEQÜÊNCIA", "075-TAXA DE OPERAÇÃO ZERADA   (VENDOR)",
        "076-EQUALIZAÇÃO NÃO NUMÉRICA OU INVÁLIDA  (VENDOR)", "077-TAXA NEGOCIADA NÃO NUMÉRICA OU ZERADA  (VENDOR)",
        "078-TÍTULO INEXISTENTE (COB)", "079-OPERAÇÃO NÃO CONCLUIDA", "080-TÍTULO JÁ CADASTRADO",
        "081-TÍTULO NÃO DESCONTADO", "082-CÓDIGO NÃO PREVISTO", "083-PRORROGAÇÃO / ALTERAÇÃO DE VENCIMENTO INVÁLIDA",
        "084-MOVIMENTO IGUAL AO CADASTRO DE EXISTÊNCIA DO COB",
        "085-CÓDIGO OPERAÇÃO COM PCB INVÁLIDO  ( OPERAÇÃO INVÁLIDA P/ CARTEIRA )",
        "086-ABATIMENTO MAIOR QUE VALOR DO TÍTULO", "087-ALTERAÇÃO DE CARTÓRIO INVÁLIDA", "088-CÓDIGO NÃO PREVISTO",
        "089-ALTERAÇÃO DE DATA DE PROTESTO INVÁLIDA", "090-MODALIDADE DE VENDOR INVALIDO", "091-PCB CTO INVALIDA",
        "092-DATA DE OPERAÇÃO CTO INVÁLIDA", "093-BAIXA DE TÍTULO DE OUTRA AGÊNCIA",
        "094-ENTRADA TÍTULO COBRANÇA DIRETA INVÁLIDA", "095-BAIXA TÍTULO COBRANÇA DIRETA INVÁLIDA",
        "096-VALOR DO TÍTULO INVÁLIDO", "097-MOEDA INVÁLIDA PARA BANCO CORRESPONDENTE",
        "098-PCB DO TFC DIVERGEM DA PCB DO COB", "099-INCLUSÃO DE TERCEIRA MOEDA INVÁLIDA",
    };
    static_assert(std::size(motivos) == 99);
    if (sMotivoRejeicaoComando.trimmed().isEmpty())
        return QString();
    const int codigo = fLerInteiro(sMotivoRejeicaoComando);
    return codigo >= 1 && codigo <= 99 ? QString::fromUtf8(motivos[codigo - 1]) : QString();
}

void TbkBanco422::Registra()
{
    pRegistraBanco<TbkBanco422>("422");
}

} // namespace vemo::cobranca
