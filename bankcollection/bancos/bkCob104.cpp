#include "bkCob104.h"

#include "bkCNAB240.h"

#include "platform/data/Errors.h"

#include <QHash>

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("104");

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

// The wallet digit, "4" (the beneficiary numbers the title) and the nosso
// número in 15 digits.
QString nossoNumero17(const TbkTitulo& t)
{
    return TbkBanco104::DigitoCarteira(t) + QLatin1Char('4') + n(t.NossoNumero, 15);
}

bool bancoEmite(const TbkTitulo& t)
{
    return t.EmissaoBoleto == ebBancoEmite;
}

// The issue of the slip (bank or beneficiary) of a CNAB400 detail; the
// layout has no code for a reissue.
void confereEmissao400(const TbkTitulo& t)
{
    if (t.EmissaoBoleto != ebBancoEmite && t.EmissaoBoleto != ebClienteEmite)
        throw Exception(fMsgEmissaoInvalida(t));
}

// The command of a CNAB400 detail by TipoOcorrencia; one the layout cannot
// say is refused rather than sent as a new registration.
QString comando400(const TbkTitulo& t)
{
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("03");
    case toRemessaCancelarAbatimento: return QStringLiteral("04");
    case toRemessaAlterarVencimento: return QStringLiteral("05");
    default:
        throw Exception(fMsgOcorrenciaInvalida(t));
    }
}

QString especie400(TEspecieDocumento especie)
{
    switch (especie) {
    case edDuplicataMercantil: return QStringLiteral("01");
    case edNotaPromissoria: return QStringLiteral("02");
    case edDuplicataServico: return QStringLiteral("03");
    case edNotaSeguro: return QStringLiteral("05");
    case edLetraCambio: return QStringLiteral("06");
    default: return QStringLiteral("09"); // "outros"
    }
}

QString header400(const TbkCobranca& c, const TbkTitulo& t)
{
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 15, QStringLiteral("COBRANCA")).N(27, 4, t.Cedente.ContaBancaria.CodigoAgencia);
    r.N(31, 6, t.Cedente.CodigoCedente).Brancos(37, 10).A(47, 30, t.Cedente.Nome);
    r.N(77, 3, t.Cedente.ContaBancaria.Banco.Codigo()).A(80, 15, QStringLiteral("C ECON FEDERAL"));
    r.D6(95, c.DataArquivo.date()).Brancos(101, 289).N(390, 5, c.NumeroArquivo).L(395, "000001");
    return r.Fim();
}

QString detalhe400(const TbkTitulo& t, int sequencia)
{
    confereEmissao400(t);
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    const TbkEndereco& e = t.Sacado.Endereco;
    TbkRegistro r(t);
    r.L(1, "1").L(2, fTipoInscricao2(t.Cedente.TipoInscricao)).N(4, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    r.N(18, 4, conta.CodigoAgencia).N(22, 6, t.Cedente.CodigoCedente);
    r.L(28, bancoEmite(t) ? "1" : "2").L(29, bancoEmite(t) ? "1" : "0").L(30, "00").N(32, 25, t.SeuNumero);
    r.L(57, TbkBanco104::DigitoCarteira(t) + (bancoEmite(t) ? QLatin1Char('1') : QLatin1Char('4')));
    if (bancoEmite(t))
        r.Zeros(59, 15);
    else
        r.N(59, 15, t.NossoNumero);
    r.Brancos(74, 3).A(77, 30, t.Instrucoes.join(QLatin1Char(' ')));
    r.N(107, 2, t.Carteira).L(109, comando400(t)).N(111, 10, t.SeuNumero).D6(121, t.DataVencimento);
    r.V(127, 13, t.ValorDocumento).N(140, 3, conta.Banco.Codigo()).N(143, 5, t.Sacado.ContaBancaria.CodigoAgencia);
    r.L(148, especie400(t.EspecieDocumento)).L(150, t.AceiteDocumento == adSim ? "A" : "N");
    r.D6(151, t.DataDocumento).L(157, t.DiasParaProtesto > 0 ? "01" : "02").L(159, "00");
    r.V(161, 13, t.ValorMoraJuros).D6(174, t.ValorDesconto != Currency() ? fDataLimiteDesconto(t) : QDate());
    r.V(180, 13, t.ValorDesconto).V(193, 13, t.ValorIOF).V(206, 13, t.ValorAbatimento);
    r.L(219, fTipoInscricao2(t.Sacado.TipoInscricao)).N(221, 14, SomenteDigitos(t.Sacado.NumeroCPFCGC));
    r.A(235, 40, t.Sacado.Nome).A(275, 40, e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento);
    r.A(315, 12, e.Bairro).A0(327, 8, SomenteDigitos(e.CEP)).A(335, 15, e.Cidade).R(350, 2, e.Estado);
    const bool multa = t.ValorMulta > Currency();
    r.D6(352, multa && t.DataVencimento.isValid() ? t.DataVencimento.addDays(1) : QDate()).V(358, 10, t.ValorMulta);
    r.Brancos(368, 22).L(390, "00");
    // No protest days: the bank's 45 days for returning the title; one day
    // is not accepted, so 2. A negative count stops the file.
    const int dias = t.DiasParaProtesto == 0 ? 45 : t.DiasParaProtesto == 1 ? 2 : t.DiasParaProtesto;
    r.N(392, 2, dias).L(394, "1").N(395, 6, sequencia);
    return r.Fim();
}

TTipoOcorrencia tipoRetorno400(int codigo)
{
    switch (codigo) {
    case 1: return toRetornoRegistroConfirmado;
    case 2: return toRetornoBaixado;
    case 3: return toRetornoAbatimentoConcedido;
    case 4: return toRetornoAbatimentoCancelado;
    case 5: return toRetornoVencimentoAlterado;
    case 6: case 7: case 8: case 9: case 10: case 11: case 12: return toRetornoDadosAlterados;
    case 20: return toRetornoTituloEmSer;
    case 21: return toRetornoLiquidado;
    case 22: return toRetornoLiquidadoEmCartorio;
    case 23: return toRetornoBaixadoPorDevolucao;
    case 24: return toRetornoBaixadoFrancoPagamento;
    case 25: return toRetornoBaixaPorProtesto;
    case 26: return toRetornoEncaminhadoACartorio;
    case 27: return toRetornoProtestoSustado;
    case 28: case 29: return toRetornoProtestoOuSustacaoEstornado;
    case 30: return toRetornoDadosAlterados;
    case 31: return toRetornoManutencaoTituloVencido;
    case 32: return toRetornoDebitoTarifas;
    case 33: return toRetornoBaixaOuLiquidacaoEstornada;
    case 99: return toRetornoRegistroRecusado;
    default: return toRetornoOutrasOcorrencias;
    }
}

bool recusado(const TbkTitulo& t)
{
    return t.TipoOcorrencia == toRetornoRegistroRecusado || t.TipoOcorrencia == toRetornoComandoRecusado;
}

// Agency and its digit, the beneficiary's code and eight zeros of the
// bank's own: the 20 positions the headers and segment P give the
// beneficiary from the agency on.
void beneficiarioCNAB240(TbkRegistro& r, int inicio, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    r.N(inicio, 5, conta.CodigoAgencia).N(inicio + 5, 1, conta.DigitoAgencia);
    r.N(inicio + 6, 6, t.Cedente.CodigoCedente).Zeros(inicio + 12, 8);
}

QString headerArquivo240(const TbkCobranca& c, const TbkTitulo& t)
{
    TbkRegistro r(240);
    r.L(1, kCodigo).L(4, "0000").L(8, "0").Brancos(9, 9).L(18, fTipoInscricao1(t.Cedente.TipoInscricao, false));
    // 33-52 are the bank's own, in zeros.
    r.N(19, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC)).Zeros(33, 20);
    beneficiarioCNAB240(r, 53, t);
    r.A(73, 30, t.Cedente.Nome).A(103, 30, QStringLiteral("CAIXA ECONOMICA FEDERAL")).Brancos(133, 10).L(143, "1");
    r.D8(144, c.DataArquivo.date()).H6(152, c.DataArquivo.time()).N(158, 6, c.NumeroArquivo);
    r.L(164, "030").L(167, "00000").Brancos(172, 20);
    r.A(192, 20, c.TipoMovimento == tmRemessaTeste ? QStringLiteral("REMESSA-TESTE") : QString()).Brancos(212, 29);
    return r.Fim();
}

QString headerLote240(const TbkCobranca& c, const TbkTitulo& t)
{
    TbkRegistro r(240);
    r.L(1, kCodigo).L(4, "0001").L(8, "1").L(9, "R").L(10, "01").L(12, "00").L(14, "020").Brancos(17, 1);
    r.L(18, fTipoInscricao1(t.Cedente.TipoInscricao, false)).N(19, 15, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    // The beneficiary's code, then the bank's own positions in zeros.
    r.N(34, 6, t.Cedente.CodigoCedente).Zeros(40, 14);
    beneficiarioCNAB240(r, 54, t);
    r.A(74, 30, t.Cedente.Nome).Brancos(104, 40).Brancos(144, 40).N(184, 8, c.NumeroArquivo);
    r.D8(192, c.DataArquivo.date()).D8(200, c.DataArquivo.date()).Brancos(208, 33);
    return r.Fim();
}

QString segmentoP240(const TbkTitulo& t, int sequencia)
{
    static const char* const emissao[] = {"11", "22", "41", "52"}; // issue and delivery by EmissaoBoleto
    TbkRegistro r(t, 240);
    r.L(1, kCodigo).L(4, "0001").L(8, "3").N(9, 5, sequencia).L(14, "P").Brancos(15, 1);
    r.L(16, fCodigoMovimento240(t));
    beneficiarioCNAB240(r, 18, t);
    // The bank's own positions (30-40) in zeros, the modality (the wallet's digit and
    // "4": the beneficiary numbers the title) and the nosso número as the
    // slip carries it.
    r.Zeros(38, 3).L(41, TbkBanco104::DigitoCarteira(t)).L(42, "4").N(43, 15, t.NossoNumero);
    r.L(58, "1").L(59, "1").L(60, "2");
    r.L(61, emissao[qMin<int>(t.EmissaoBoleto, 3)]).N(63, 11, t.SeuNumero).Brancos(74, 4);
    r.D8(78, t.DataVencimento).V(86, 15, t.ValorDocumento).L(101, "00000").L(106, "0");
    r.L(107, fCodigoEspecie240(t.EspecieDocumento, true)).L(109, t.AceiteDocumento == adSim ? "A" : "N");
    r.D8(110, t.DataDocumento);
    const bool juros = t.ValorMoraJuros > Currency();
    r.L(118, juros ? "1" : "4").D8(119, juros ? t.DataMoraJuros : QDate());
    r.V(127, 15, juros ? t.ValorMoraJuros : Currency());
    const bool desconto = t.ValorDesconto > Currency();
    r.L(142, desconto ? "1" : "0").D8(143, fDataLimiteDesconto(t));
    r.V(151, 15, desconto ? t.ValorDesconto : Currency());
    r.V(166, 15, t.ValorIOF).V(181, 15, t.ValorAbatimento).A(196, 25, t.SeuNumero);
    pProtesto240(r, t);
    pBaixa240(r, t);
    r.L(228, "09").Brancos(230, 10).Brancos(240, 1);
    return r.Fim();
}

const TbkRetorno240& retorno240()
{
    static const TbkRetorno240 banco = [] {
        TbkRetorno240 b;
        b.Codigo = kCodigo;
        b.Nome = TbkBanco104::GetNomeBanco();
        b.MinimoLinhas = 4;
        b.FimNumeroArquivo = 191;
        b.CodigoCedente = [](TbkTitulo& t, const QString& h) {
            // 59-64 the beneficiary's code, kept as the account as the
            // CNAB400 return does; 65-72 are the bank's own.
            t.Cedente.CodigoCedente = fPosicoes(h, 59, 64);
            t.Cedente.ContaBancaria.NumeroConta = t.Cedente.CodigoCedente;
            t.Cedente.ContaBancaria.DigitoConta.clear();
        };
        b.SegmentoT = [](TbkTitulo& t, const QString& l) {
            const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
            if (recusado(t))
                t.MotivoRejeicaoComando = TbkBanco104::MotivoRejeicao240(p(214, 215));
            // 40-41 the modality, 42-56 the nosso número of 15 digits.
            t.NossoNumero = p(42, 56);
            t.SeuNumero = p(59, 69);
            t.Sacado.NumeroCPFCGC = p(135, 148);
        };
        b.SegmentoU = [](TbkTitulo& t, const QString& l) {
            // The amount paid (78-92) and the amount credited (93-107).
            t.ValorPago = fLerValor(fPosicoes(l, 78, 92));
            t.ValorLancamento = fLerValor(fPosicoes(l, 93, 107));
            t.ValorCreditado = t.ValorLancamento;
            t.DataCredito = fLerDataDDMMAAAA(fPosicoes(l, 146, 153));
        };
        return b;
    }();
    return banco;
}

} // namespace

QString TbkBanco104::GetNomeBanco()
{
    return QStringLiteral("Caixa Econ. Federal");
}

QString TbkBanco104::DigitoCarteira(const TbkTitulo& t)
{
    const QString carteira = n(t.Carteira, 2);
    if (carteira == QLatin1String("01"))
        return QStringLiteral("1");
    if (carteira == QLatin1String("02"))
        return QStringLiteral("2");
    throw Exception(QStringLiteral("A carteira \"%1\" do título %2 não é uma carteira do banco 104 - Caixa Econ. "
                                   "Federal. Use a carteira 01 (registrada) ou 02 (sem registro) na conta de "
                                   "cobrança e tente de novo.")
                        .arg(t.Carteira.trimmed(), fIdentificacaoTitulo(t)));
}

QString TbkBanco104::DigitoCodigoCedente(const TbkTitulo& t)
{
    return DigitoModulo11(n(t.Cedente.CodigoCedente, 6), 9, false);
}

QString TbkBanco104::DigitoAgenciaConta(const TbkContaBancaria& conta)
{
    return DigitoModulo11(n(conta.CodigoAgencia, 5) + n(conta.NumeroConta, 12), 9, false);
}

QString TbkBanco104::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    // A number of 17 characters is already whole: wallet, "4" and 15 digits.
    if (t.NossoNumero.size() == 17)
        return DigitoModulo11(t.NossoNumero, 9, false);
    // A title read from a return has no wallet: its digit goes without one
    // (the report shows it); the slip and the files refuse such a title.
    const QString carteira = n(t.Carteira, 2);
    const QString digito = carteira == QLatin1String("01") ? QStringLiteral("1")
        : carteira == QLatin1String("02")                  ? QStringLiteral("2")
                                                           : QString();
    return DigitoModulo11(digito + QLatin1Char('4') + n(t.NossoNumero, 15), 9, false);
}

QString TbkBanco104::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    const QString b = nossoNumero17(t);
    const QString campo = n(t.Cedente.CodigoCedente, 6) + DigitoCodigoCedente(t) + b.mid(2, 3) + b.at(0)
        + b.mid(5, 3) + b.at(1) + b.mid(8, 9);
    return campo + DigitoModulo11(campo, 9, false);
}

void TbkBanco104::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    agenciaCodigoCedente = n(t.Cedente.ContaBancaria.CodigoAgencia, 4) + QLatin1Char('/')
        + n(t.Cedente.CodigoCedente, 6) + QLatin1Char('-') + DigitoCodigoCedente(t);
    const QString digito = DigitoCarteira(t);
    carteira = digito == QLatin1String("1") ? QStringLiteral("RG") : QStringLiteral("SR");
    nossoNumero = digito + QLatin1Char('4') + n(t.NossoNumero, 15) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    static const QHash<int, const char*> especies = {
        {edApoliceSeguro, "AP"},        {edCheque, "CH"},
        {edDuplicataMercantil, "DM"},   {edDuplicataMercantialIndicacao, "DMI"},
        {edDuplicataRural, "DR"},       {edDuplicataServico, "DS"},
        {edDuplicataServicoIndicacao, "DSI"}, {edFatura, "FAT"},
        {edLetraCambio, "LC"},          {edMensalidadeEscolar, "ME"},
        {edNotaCreditoComercial, "NCC"}, {edNotaCreditoExportacao, "NCE"},
        {edNotaCreditoIndustrial, "NCI"}, {edNotaCreditoRural, "NCR"},
        {edNotaDebito, "ND"},           {edNotaPromissoria, "NP"},
        {edNotaPromissoriaRural, "NPR"}, {edNotaSeguro, "NS"},
        {edParcelaConsorcio, "PC"},     {edRecibo, "RC"},
        {edTriplicataMercantil, "TM"},  {edTriplicataServico, "TS"},
    };
    especieDocumento = QString::fromLatin1(especies.value(int(t.EspecieDocumento), ""));
}

bool TbkBanco104::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessa240Ou400(cobranca, remessa, &GerarRemessaCNAB240, &GerarRemessaCNAB400);
}

bool TbkBanco104::GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaCNAB400(cobranca, remessa, kCodigo, GetNomeBanco(), header400, detalhe400);
}

bool TbkBanco104::GerarRemessaCNAB240(TbkCobranca& cobranca, QStringList& remessa)
{
    static const TbkRemessa240 banco = [] {
        TbkRemessa240 b = fRemessa240(kCodigo, GetNomeBanco(), headerArquivo240, headerLote240, segmentoP240, "   ");
        b.TrailerLote = [](int registros, int titulos, qint64 centavos) {
            return fTrailerLote240(kCodigo, registros, titulos, centavos, true);
        };
        return b;
    }();
    return pGerarRemessaCNAB240(cobranca, remessa, banco);
}

bool TbkBanco104::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetorno240Ou400(cobranca, retorno, &LerRetornoCNAB240, &LerRetornoCNAB400);
}

bool TbkBanco104::LerRetornoCNAB240(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoCNAB240(cobranca, retorno, retorno240());
}

bool TbkBanco104::LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    pConfereHeaderRetorno400(cobranca, retorno, kCodigo, GetNomeBanco(), 3);
    const QString nomeCedente = fLerHeaderRetorno400(cobranca, retorno.first(), 390, 394);
    pLerDetalhesRetorno400(cobranca, retorno, kCodigo, nomeCedente, [](TbkTitulo& t, const QString& l) {
        const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
        TbkContaBancaria& conta = t.Cedente.ContaBancaria;
        conta.CodigoAgencia = p(18, 21);
        conta.NumeroConta = p(22, 27);
        t.Cedente.CodigoCedente = conta.NumeroConta;
        t.SeuNumero = p(32, 56);
        t.NossoNumero = p(59, 73);
        t.Carteira = p(107, 108);
        pLerDatasEValoresRetorno400(t, l, 294);
        t.OcorrenciaOriginal = p(109, 110);
        t.TipoOcorrencia = tipoRetorno400(fLerInteiro(t.OcorrenciaOriginal));
        if (recusado(t))
            t.MotivoRejeicaoComando = MotivoRejeicao400(p(80, 82));
    });
    return true;
}

QString TbkBanco104::MotivoRejeicao400(const QString& codigo)
{
    static const QHash<int, const char*> motivos = {
        {1, "01 - Movimento sem Cedente Correspondente"},
        {2, "02 - Movimento sem Titulo Correspondente"},
        {8, "08 - Movimento para Titulo já com Movimentacao no dia"},
        {9, "09 - Nosso Numero nao Pertence ao Beneficiário"},
        {10, "10 - Inclusao de Titulo ja Existente"},
        {12, "12 - Movimento  Duplicado"},
        {13, "13 - Entrada Invalida para Cobranca Caucionada (Cedente nao possui conta Caucao)"},
        {20, "20 - CEP do Sacado nao Encontrado (Nao foi possivel a Determinacao da Agencia Cobradora para o Titulo)"},
        {21, "21 - Agencia Cobradora nao Encontrada (Agencia Designada para Cobradora nao Cadastrada no Sistema)"},
        {22, "22 - Agencia Cedente nao Encontrada (Agencia do Cedente nao Cadastrada no Sistema)"},
        {45, "45 - Data de Vencimento com prazo superior ao limite"},
        {49, "49 - Movimento Inválido para Titulo Baixado/Liquidado"},
        {50, "50 - Movimento Inválido para Titulo Protestado"},
        {54, "54 - Faixa de CEP da Agencia Cobradora nao Abrange CEP do Sacado"},
        {55, "55 - Titulo com Opcao de Devolução"},
        {56, "56 - Processo de Protesto em Andamento"},
        {57, "57 - Titulo com Opção de Protesto"},
        {58, "58 - Processo de Devolução em Andamento"},
        {59, "59 - Novo Prazo p/ Protesto/ Devolução Inválido"},
        {76, "76 - Alteração de Prazo de Protesto Inválida"},
        {77, "77 - Alteração de  Prazo  de  Devolução  Inválida"},
        {81, "81 - CEP  do  Pagador  Inválido"},
        {82, "82 - CNPJ/CPF  do  Pagador  Inválido  (Dígito  não  Confere)"},
        {83, "83 - Número do Documento (seu número) inválido"},
        {84, "84 - Protesto inválido para título sem Número do documento (seu número)"},
    };
    return fMotivoRejeicao(motivos, codigo);
}

QString TbkBanco104::MotivoRejeicao240(const QString& codigo)
{
    static const QHash<int, const char*> motivos = {
        {1, "01 - Codigo do banco invalido"},
        {2, "02 - Codigo do registro detalhe invalido"},
        {3, "03 - Codigo do segmento invalido"},
        {5, "05 - Codigo de movimento invalido"},
        {6, "06 - Tipo/numero de inscricao do beneficiario invalido"},
        {7, "07 - Agencia/conta/DV invalido"},
        {8, "08 - Nosso numero invalido"},
        {9, "09 - Nosso numero duplicado"},
        {10, "10 - Carteira invalida"},
        {11, "11 - Forma de cadastramento do titulo invalida"},
        {12, "12 - Tipo de documento invalido"},
        {13, "13 - Identificacao da emissao do boleto invalida"},
        {14, "14 - Identificacao da distribuicao do boleto invalida"},
        {15, "15 - Caracteristicas da cobranca incompativeis"},
        {16, "16 - Data de vencimento invalida"},
        {20, "20 - Valor do titulo invalido"},
        {21, "21 - Especie do titulo invalida"},
        {48, "48 - CEP invalido"},
        {63, "63 - Entrada para titulo ja cadastrado"},
        {81, "81 - Literal 'REMESSA-TESTE' valida somente para fase de testes"},
        {88, "88 - Numero da remessa menor/igual que da remessa anterior"},
        {98, "98 - Quantidade de registros no arquivo divergente"},
    };
    return fMotivoRejeicao(motivos, codigo);
}

void TbkBanco104::Registra()
{
    pRegistraBanco<TbkBanco104>("104");
}

} // namespace vemo::cobranca
