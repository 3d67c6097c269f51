#include "bkCob399.h"

#include "bkCNAB.h"

#include "platform/data/Errors.h"

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("399");

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

QString msgCodigoLongo(const TbkTitulo& t)
{
    return QStringLiteral("O código do cedente \"%1\" tem mais de 11 caracteres e não serve ao banco 399 - HSBC "
                          "(até 10 para a cobrança CNR, 11 para a CSB). Corrija o código na conta de cobrança e "
                          "tente de novo.")
        .arg(t.Cedente.CodigoCedente.trimmed());
}

QString digitoCNR(const TbkTitulo& t)
{
    const QString nn = n(t.NossoNumero, 13);
    const QString d1 = DigitoModulo11(nn, 9, false);
    const bool comVencimento = t.DataVencimento.isValid();
    const QString tipo = comVencimento ? QStringLiteral("4") : QStringLiteral("5");
    // Sums of up to 15 digits: 64-bit.
    qint64 soma = (nn + d1 + tipo).toLongLong() + n(t.Cedente.CodigoCedente, 10).toLongLong();
    if (comVencimento)
        soma += t.DataVencimento.toString(QStringLiteral("ddMMyy")).toLongLong();
    return d1 + tipo + DigitoModulo11(QString::number(soma), 9, false);
}

QString digitoCSB(const TbkTitulo& t)
{
    return DigitoModulo11(n(t.NossoNumero, 10), 7, false);
}

QString especie(TEspecieDocumento e)
{
    switch (e) {
    case edDuplicataMercantil: return QStringLiteral("01");
    case edNotaPromissoria: return QStringLiteral("02");
    case edNotaSeguro: return QStringLiteral("03");
    case edRecibo: return QStringLiteral("05");
    case edDuplicataServico: return QStringLiteral("10");
    default: return QStringLiteral("98");
    }
}

// The command of a detail by TipoOcorrencia (both modes); one the layout
// cannot say stops the file.
QString comando(const TbkTitulo& t)
{
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaAlterarNumeroControle: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    case toRemessaDispensarJuros: return QStringLiteral("11");
    default: throw Exception(fMsgOcorrenciaInvalida(t));
    }
}

QString endereco(const TbkEndereco& e)
{
    return e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento;
}

QString contaComDigito(const TbkContaBancaria& conta)
{
    return conta.NumeroConta.trimmed() + conta.DigitoConta.trimmed();
}

QString headerCNR(const TbkTitulo& t, const QDateTime& agora)
{
    // The header says who prints the slips; a reissue has no code there.
    if (t.EmissaoBoleto != ebBancoEmite && t.EmissaoBoleto != ebClienteEmite)
        throw Exception(fMsgEmissaoInvalida(t));
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 15, QStringLiteral("COBRANCA CNR")).N(27, 10, t.Cedente.CodigoCedente);
    r.Brancos(37, 10).A(47, 30, t.Cedente.Nome).N(77, 3, t.Cedente.ContaBancaria.Banco.Codigo());
    r.A(80, 15, TbkBanco399::GetNomeBanco()).D8(95, agora.date()).L(103, "01600").L(108, "BPI");
    r.H6(111, agora.time()).L(117, "0000").L(121, "0").L(122, " ").L(123, "09").L(125, "0");
    r.L(126, t.EmissaoBoleto == ebBancoEmite ? "2" : "1").L(127, "0").Brancos(128, 220).L(348, "Y2K");
    r.Brancos(351, 44).L(395, "000001");
    return r.Fim();
}

QString detalheCNR(const TbkTitulo& t, int sequencia)
{
    const TbkEndereco& e = t.Sacado.Endereco;
    TbkRegistro r(t);
    r.L(1, "1").L(2, "99").N(4, 10, t.Cedente.CodigoCedente).Brancos(14, 24).L(38, "000").N(41, 13, t.SeuNumero);
    r.Brancos(54, 54).L(108, "0").L(109, comando(t)).L(111, "001001001").L(120, " ").D8(121, t.DataVencimento);
    r.V(129, 12, t.ValorDocumento).N(141, 3, t.Cedente.ContaBancaria.Banco.Codigo()).Brancos(144, 4);
    r.L(148, "99").L(150, "N").Brancos(151, 30).Zeros(181, 12).Zeros(193, 8).Brancos(201, 18).L(219, "98");
    r.Brancos(221, 6).A0(227, 8, SomenteDigitos(e.CEP)).A(235, 40, t.Sacado.Nome).A(275, 40, endereco(e));
    r.A(315, 15, e.Bairro).Brancos(330, 5).A(335, 15, e.Cidade).A(350, 2, e.Estado).Brancos(352, 42);
    r.L(394, " ").N(395, 6, sequencia);
    return r.Fim();
}

QString headerCSB(const TbkTitulo& t, const QDateTime& agora)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 15, QStringLiteral("COBRANCA")).L(27, "0").N(28, 4, conta.CodigoAgencia);
    r.L(32, "55").N(34, 4, conta.CodigoAgencia).N(38, 7, contaComDigito(conta)).L(45, "  ");
    r.A(47, 30, t.Cedente.Nome).N(77, 3, conta.Banco.Codigo()).A(80, 15, TbkBanco399::GetNomeBanco());
    r.D6(95, agora.date()).L(101, "01600").L(106, "BPI").L(109, "  ").L(111, "LANCV08").Brancos(118, 277);
    r.L(395, "000001");
    return r.Fim();
}

QString detalheCSB(const TbkTitulo& t, int sequencia)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    const TbkEndereco& e = t.Sacado.Endereco;
    const auto tipo = [](TTipoInscricao ti) {
        return ti == tiPessoaFisica ? "01" : ti == tiPessoaJuridica ? "02" : "99";
    };
    TbkRegistro r(t);
    r.L(1, "1").L(2, tipo(t.Cedente.TipoInscricao)).N(4, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC)).L(18, "0");
    r.N(19, 4, conta.CodigoAgencia).L(23, "55").N(25, 4, conta.CodigoAgencia).N(29, 7, contaComDigito(conta));
    r.L(36, "  ").N(38, 25, t.SeuNumero).N(63, 11, n(t.NossoNumero, 10) + digitoCSB(t));
    r.Zeros(74, 6).Zeros(80, 11).Zeros(91, 6).Zeros(97, 11).N(108, 1, t.Carteira).L(109, comando(t));
    r.N(111, 10, t.SeuNumero).D6(121, t.DataVencimento).V(127, 13, t.ValorDocumento);
    r.N(140, 3, conta.Banco.Codigo()).L(143, "00000").L(148, especie(t.EspecieDocumento));
    r.L(150, t.AceiteDocumento == adSim ? "A" : "N").D6(151, t.DataDocumento);
    const bool protesto = t.DiasParaProtesto > 0;
    r.L(157, protesto ? "77" : "00").L(159, t.ValorMulta > Currency() ? "24" : "00");
    r.V(161, 13, t.ValorMoraJuros).D6(174, t.DataVencimento).V(180, 13, t.ValorDesconto).V(193, 13, t.ValorIOF);
    r.V(206, 10, t.ValorMulta).L(216, "000").L(219, tipo(t.Sacado.TipoInscricao));
    // The payer's number as the bank's layout places it: left-aligned,
    // zeros after a CPF.
    r.A0(221, 14, SomenteDigitos(t.Sacado.NumeroCPFCGC)).A(235, 40, t.Sacado.Nome).A(275, 38, endereco(e));
    r.Brancos(313, 2).A(315, 12, e.Bairro).A0(327, 8, SomenteDigitos(e.CEP)).A(335, 15, e.Cidade);
    r.A(350, 2, e.Estado).Brancos(352, 39).L(391, " ");
    if (protesto)
        r.N(392, 2, t.DiasParaProtesto);
    else
        r.Brancos(392, 2);
    r.L(394, "9").N(395, 6, sequencia);
    return r.Fim();
}

TTipoOcorrencia tipoRetorno(int codigo)
{
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    case 6: case 16: case 31: case 36: return toRetornoLiquidado;
    case 7: case 33: return toRetornoLiquidadoPorConta;
    case 9: case 10: return toRetornoBaixado;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: case 49: return toRetornoVencimentoAlterado;
    case 15: case 32: return toRetornoLiquidadoEmCartorio;
    case 17: return toRetornoEncaminhadoACartorio;
    case 18: return toRetornoRecebimentoInstrucaoProtestar;
    case 21: case 27: return toRetornoDadosAlterados;
    case 22: return toRetornoProtestado;
    case 23: return toRetornoProtestoSustado;
    case 37: return toRetornoBaixaPorProtesto;
    case 38: case 39: return toRetornoLiquidadoSemRegistro;
    case 69: return toRetornoDespesasProtesto;
    default: return toRetornoOutrasOcorrencias;
    }
}

} // namespace

QString TbkBanco399::GetNomeBanco()
{
    return QStringLiteral("HSBC");
}

TbkBanco399::TModo TbkBanco399::Modo(const TbkTitulo& t)
{
    const qsizetype tamanho = t.Cedente.CodigoCedente.trimmed().size();
    return tamanho <= 10 ? mdCNR : tamanho == 11 ? mdCSB : mdNenhum;
}

QString TbkBanco399::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    switch (Modo(t)) {
    case mdCNR: return digitoCNR(t);
    case mdCSB: return digitoCSB(t);
    default: return QString();
    }
}

QString TbkBanco399::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    switch (Modo(t)) {
    case mdCNR: {
        // Day of the year in three digits and the year's last digit.
        const QDate v = t.DataVencimento;
        const QString data = v.isValid() ? QStringLiteral("%1%2").arg(v.dayOfYear(), 3, 10, QLatin1Char('0')).arg(v.year() % 10)
                                         : QStringLiteral("0000");
        return n(t.Cedente.CodigoCedente, 7) + n(t.NossoNumero, 13) + data + QLatin1Char('2');
    }
    case mdCSB: {
        // The nosso número fitted to its 10 digits keeps the field at 25.
        const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
        return n(t.NossoNumero, 10) + digitoCSB(t) + n(conta.CodigoAgencia, 4) + n(contaComDigito(conta), 7)
            + QStringLiteral("001");
    }
    default:
        return QString();
    }
}

void TbkBanco399::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    especieDocumento.clear();
    const TModo modo = Modo(t);
    if (modo == mdNenhum)
        return;
    agenciaCodigoCedente = t.Cedente.CodigoCedente;
    nossoNumero = n(t.NossoNumero, modo == mdCNR ? 13 : 10) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    carteira = modo == mdCNR ? QStringLiteral("CNR") : QStringLiteral("CSB");
}

bool TbkBanco399::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    remessa.clear();
    if (cobranca.Titulos.Count() == 0)
        throw Exception(fMsgSemTitulos());
    const TbkTitulo& primeiro = cobranca.Titulos[0];
    const TModo modo = Modo(primeiro);
    if (modo == mdNenhum)
        throw Exception(msgCodigoLongo(primeiro));
    const QDateTime agora = QDateTime::currentDateTime();
    QStringList linhas;
    linhas << (modo == mdCNR ? headerCNR(primeiro, agora) : headerCSB(primeiro, agora));
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TbkTitulo& t = cobranca.Titulos[i];
        if (fCodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != kCodigo)
            throw Exception(fMsgTituloDeOutroBanco(kCodigo, GetNomeBanco()));
        linhas << (modo == mdCNR ? detalheCNR(t, i + 2) : detalheCSB(t, i + 2));
    }
    linhas << QStringLiteral("9") + QString(393, QLatin1Char(' ')) + fSequencia6(cobranca.Titulos.Count() + 2);
    remessa = linhas;
    return true;
}

bool TbkBanco399::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    cobranca.Titulos.Clear();
    if (retorno.isEmpty())
        throw Exception(fMsgRetornoVazio());
    const QString& header = retorno.first();
    if (fPosicoes(header, 1, 19) != QLatin1String("02RETORNO01COBRANCA"))
        throw Exception(cobranca.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança"));
    const QString banco = fPosicoes(header, 77, 79);
    if (banco != kCodigo)
        throw Exception(fMsgRetornoDeOutroBanco(kCodigo, GetNomeBanco()));
    const QString agencia = fPosicoes(header, 34, 37), numeroConta = fPosicoes(header, 38, 43);
    const QString digitoConta = fPosicoes(header, 45, 45);
    const QString nome = fLerHeaderRetorno400(cobranca, header, 395, 400);

    pLerDetalhesRetorno400(cobranca, retorno, [&](TbkTitulo& t, const QString& l) {
        const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
        TbkContaBancaria& conta = t.Cedente.ContaBancaria;
        conta.Banco.SetCodigo(banco);
        conta.CodigoAgencia = agencia;
        conta.NumeroConta = numeroConta;
        conta.DigitoConta = digitoConta;
        t.Cedente.Nome = nome;
        t.Cedente.TipoInscricao = fTipoInscricaoDe(p(2, 3));
        t.NumeroDocumento = p(63, 78);
        // The beneficiary's number of the title, by which a liquidation finds it.
        t.SeuNumero = t.NumeroDocumento;
        t.Carteira = p(108, 108);
        t.OcorrenciaOriginal = p(109, 110);
        const int ocorrencia = fLerInteiro(t.OcorrenciaOriginal);
        t.TipoOcorrencia = tipoRetorno(ocorrencia);
        t.DataOcorrencia = fLerDataDDMMAA(p(111, 116));
        static const QList<int> comCredito = {6, 7, 15, 31, 32, 33, 36, 38, 39};
        if (comCredito.contains(ocorrencia))
            t.DataCredito = t.DataOcorrencia;
        t.NossoNumero = p(127, 136);
        t.DataVencimento = fLerDataDDMMAA(p(147, 152));
        t.ValorDocumento = fLerValor(p(153, 165));
        t.ValorAbatimento = fLerValor(p(228, 240));
        t.ValorDesconto = fLerValor(p(241, 253));
        t.ValorLancamento = fLerValor(p(254, 266));
        t.ValorPago = t.ValorLancamento;
        t.ValorMoraJuros = fLerValor(p(267, 279));
        if (t.TipoOcorrencia == toRetornoRegistroRecusado || t.TipoOcorrencia == toRetornoComandoRecusado)
            t.MotivoRejeicaoComando = MotivoRejeicao(p(302, 303));
    });
    return true;
}

QString TbkBanco399::MotivoRejeicao(const QString& codigo)
{
    static const QHash<int, const char*> motivos = {
        {0, "00 - Ocorrencia aceita"},
        {1, "01 - Valor do desconto não informado/inválido."},
        {2, "02 - Inexistência de agência do HSBC na praça do sacado."},
        {3, "03 - CEP do sacado incorreto ou inválido."},
        {4, "04 - Cadastro do cedente não aceita banco correspondente."},
        {5, "05 - Tipo de moeda inválido."},
        {6, "06 - Prazo de protesto indefinido/inválido."},
        {7, "07 - Data do vencimento inválida."},
        {8, "08 - Nosso  número(número  bancário)  utilizado  não  possui vinculação com a conta cobrança."},
        {9, "09 - Taxa mensal de mora acima do permitido (170%)."},
        {10, "10 - Taxa de multa acima do permitido (10% ao mês)."},
        {11, "11 - Data limite de desconto inválida."},
        {12, "12 - Código da agência depositária do HSBC informado é inválido."},
        {13, "13 - Taxa de multa inválida."},
        {14, "14 - Valor diário da multa não informado."},
        {15, "15 - Quantidade de dias após vencimento para incidência da multa não informada."},
        {16, "16 - Outras irregularidades."},
        {17, "17 - Data de início da multa inválida."},
        {18, "18 - Nosso número (número bancário) já  existente  para  outro título."},
        {19, "19 - Valor do título inválido."},
        {20, "20 - Ausência do nome do sacado."},
        {21, "21 - Título sem borderô."},
        {22, "22 - Número da conta do cedente não cadastrado."},
        {23, "23 - Instrução não permitida para título em garantia de operação."},
        {24, "24 - Condição  de  desconto  não  permitida  para  titulo  em  garantia de Operação."},
        {25, "25 - Utilizada mais de uma instrução de multa."},
        {26, "26 - Ausência do endereço do sacado."},
        {27, "27 - Ausência do CEP do sacado."},
        {28, "28 - Ausência do CPF/CNPJ do sacado em título com instrução de protesto."},
        {29, "29 - Agência cedente informada inválida."},
        {30, "30 - Número da conta do cedente inválido."},
    };
    return fMotivoRejeicao(motivos, codigo);
}

void TbkBanco399::Registra()
{
    pRegistraBanco<TbkBanco399>("399");
}

} // namespace vemo::cobranca
