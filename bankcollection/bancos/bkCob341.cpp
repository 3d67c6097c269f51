/*
 * Builds what a slip, a remittance and a return need for bank 341, working on the title or
 * collection passed in and keeping no state of its own. A remittance starts in GerarRemessa, which
 * accepts CNAB400 alone, and becomes one header, a detail per title with an optional fine record
 * behind it, and a trailer, all numbered in a single sequence. A return takes the opposite path:
 * the header is checked first, then each detail line becomes a new title whose occurrence and
 * rejection codes are turned into types and texts. The check digit feeds both the slip text and
 * the barcode's free field.
 */
#include "bkCob341.h"

#include "bkCNAB.h"

#include "platform/data/Errors.h"

#include <QHash>

#include <memory>

namespace vemo::cobranca {

namespace {

// Compared with the bank of each title when writing and with columns 77-79 of the header when
// reading, so that a file never mixes in another bank's titles.
const QString kCodigo = QStringLiteral("341");

// Gives a number a fixed width by filling with zeros. The check digit and the free field are plain
// concatenations, so a part of the wrong width would shift all the digits after it.
QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

// Several kinds share a code, so the way back through especieDe is lossy: edNotaPromissoriaRural
// is written as 02 and read as edNotaPromissoria. A kind without a code of its own goes out as 99,
// which especieDe reads as edOutros.
QString especie(TEspecieDocumento e)
{
    switch (e) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao:
        return QStringLiteral("01");
    case edNotaPromissoria:
    case edNotaPromissoriaRural:
        return QStringLiteral("02");
    case edNotaSeguro:
        return QStringLiteral("03");
    case edMensalidadeEscolar:
        return QStringLiteral("04");
    case edRecibo:
        return QStringLiteral("05");
    case edContrato:
        return QStringLiteral("06");
    case edCosseguros:
        return QStringLiteral("07");
    case edDuplicataServico:
    case edDuplicataServicoIndicacao:
        return QStringLiteral("08");
    case edLetraCambio:
        return QStringLiteral("09");
    case edNotaDebito:
        return QStringLiteral("13");
    default:
        return QStringLiteral("99");
    }
}

TEspecieDocumento especieDe(const QString& codigo)
{
    // Blank columns are answered here, before the text is converted to a number.
    if (codigo.trimmed().isEmpty())
        return edOutros;
    static const QHash<int, TEspecieDocumento> especies = {
        {1, edDuplicataMercantil}, {2, edNotaPromissoria}, {3, edNotaSeguro}, {4, edMensalidadeEscolar},
        {5, edRecibo},             {6, edContrato},        {7, edCosseguros}, {8, edDuplicataServico},
        {9, edLetraCambio},        {13, edNotaDebito},
    };
    return especies.value(fLerInteiro(codigo), edOutros);
}

// Reduces the bank's code to the type the rest of the program works with. Many codes fall on one
// type, so the exact code survives only in the title's OcorrenciaOriginal. A code may have a
// description and still no type of its own: 10 is described as a write-off for a settled title,
// yet gives toRetornoOutrasOcorrencias.
TTipoOcorrencia tipoRetorno(int codigo)
{
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: return toRetornoRegistroRecusado;
    // Ordinary settlement (6) and settlement at the notary's office (8) both count as paid.
    case 6: case 8: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 11: return toRetornoTituloEmSer;
    case 12: return toRetornoAbatimentoConcedido;
    case 13: return toRetornoAbatimentoCancelado;
    case 14: return toRetornoVencimentoAlterado;
    case 16: case 17: return toRetornoComandoRecusado;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 32: return toRetornoProtestado;
    case 34: case 45: return toRetornoDespesasProtesto;
    case 35: case 46: return toRetornoDespesasSustacaoProtesto;
    // These charges share one type; the description is what tells them apart.
    case 26: case 27: case 28: case 29: case 30: case 33: case 36: case 37: case 38: case 39: case 40:
    case 41: case 42: case 43: case 44: case 48: case 51: case 52: case 53: case 54: case 55: case 56:
        return toRetornoDebitoTarifas;
    default:
        return toRetornoOutrasOcorrencias;
    }
}

// The first record of the remittance. The pieces must cover the columns without a gap: for example
// the blanks from 101 run for 294 columns, to 394, and the sequence number starts at 395. It is
// always 000001 because the header is always the first line.
QString registroHeader(const TbkCobranca& c, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 15, QStringLiteral("COBRANCA")).N(27, 4, conta.CodigoAgencia).L(31, "00");
    r.N(33, 5, conta.NumeroConta).A(38, 1, conta.DigitoConta).Brancos(39, 8).A(47, 30, t.Cedente.Nome);
    r.N(77, 3, conta.Banco.Codigo()).A(80, 15, TbkBanco341::GetNomeBanco()).D6(95, c.DataArquivo.date());
    r.Brancos(101, 294).L(395, "000001");
    return r.Fim();
}

// The default applies to a blank instruction only; one filled with any other text, zeros included,
// is passed on as it stands.
QString instrucaoOuPadrao(const QString& instrucao, const char* padrao)
{
    return instrucao.trimmed().isEmpty() ? QString::fromLatin1(padrao) : instrucao;
}

// One title's record, written left to right. Each call names its first column and its width, so
// changing a width means moving everything after it: the 13 columns from 127 end at 139, and the
// bank code follows at 140. The agency, account and nosso número go to the same columns that
// LerRetornoCNAB400 reads them from. A title whose TipoOcorrencia has no command throws from
// CodigoComando, and no record is made.
QString registroDetalhe(const TbkTitulo& t, int sequencia)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r(t);
    r.L(1, "1").L(2, fTipoInscricao2(t.Cedente.TipoInscricao)).N(4, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    r.N(18, 4, conta.CodigoAgencia).L(22, "00").N(24, 5, conta.NumeroConta).A(29, 1, conta.DigitoConta);
    r.Brancos(30, 4).L(34, "0000").A(38, 25, t.SeuNumero).N(63, 8, t.NossoNumero).Zeros(71, 13);
    r.N(84, 3, t.Carteira).Brancos(87, 21).L(108, "I").L(109, TbkBanco341::CodigoComando(t));
    r.A(111, 10, t.NumeroDocumento).D6(121, t.DataVencimento).V(127, 13, t.ValorDocumento);
    r.N(140, 3, conta.Banco.Codigo()).Zeros(143, 5).L(148, especie(t.EspecieDocumento));
    r.L(150, t.AceiteDocumento == adSim ? "A" : "N").D6(151, t.DataDocumento);
    // The two instructions have different defaults, 93 for the first and 00 for the second.
    r.N(157, 2, instrucaoOuPadrao(t.InstrucaoCodificada01, "93"));
    r.N(159, 2, instrucaoOuPadrao(t.InstrucaoCodificada02, "00"));
    r.V(161, 13, t.ValorMoraJuros).D6(174, fDataLimiteDesconto(t)).V(180, 13, t.ValorDesconto);
    r.V(193, 13, t.ValorIOF).V(206, 13, t.ValorAbatimento).L(219, fTipoInscricao2(t.Sacado.TipoInscricao));
    r.N(221, 14, SomenteDigitos(t.Sacado.NumeroCPFCGC)).A(235, 30, t.Sacado.Nome).Brancos(265, 10);
    const TbkEndereco& e = t.Sacado.Endereco;
    r.A(275, 40, QStringList{e.Rua, e.Numero, e.Complemento}.join(QLatin1Char(' '))).A(315, 12, e.Bairro);
    r.A0(327, 8, e.CEP).A(335, 15, e.Cidade).R(350, 2, e.Estado);
    // All the instruction lines are run together, two spaces after each, because they share a
    // single field of 30 columns.
    QString instrucoes;
    for (const QString& linha : t.Instrucoes)
        instrucoes += linha + QStringLiteral("  ");
    // The due date appears a second time here, besides columns 121-126; a change to one of them
    // has to consider the other.
    r.A(352, 30, instrucoes).Brancos(382, 4).D6(386, t.DataVencimento).N(392, 2, t.DiasParaProtesto);
    r.L(394, " ").L(395, fSequencia6(sequencia));
    return r.Fim();
}

// The fine from the day after the due date, in cents as the bank reads it
// (two implied decimals).
QString registroMulta(const TbkTitulo& t, int sequencia)
{
    // With a due date of 31/01/2024 the record carries 01022024. Unlike the six-digit dates of the
    // detail record, this one has a four-digit year and so takes eight columns. An invalid QDate
    // would format as an empty text, hence the eight zeros that keep columns 3-10 filled.
    const QDate dia = t.DataVencimento.isValid() ? t.DataVencimento.addDays(1) : QDate();
    TbkRegistro r(t);
    r.L(1, "22").L(3, dia.isValid() ? dia.toString(QStringLiteral("ddMMyyyy")) : QStringLiteral("00000000"));
    r.V(11, 13, t.ValorMulta).Brancos(24, 371).L(395, fSequencia6(sequencia));
    return r.Fim();
}

} // namespace

QString TbkBanco341::GetNomeBanco()
{
    return QStringLiteral("Banco Itaú SA");
}

// Modulo 10 over 20 digits: agency (4), account (5), carteira (3) and nosso número (8). Agency
// 0057, account 12345, carteira 110 and number 12345678 give the text 00571234511012345678. The
// order and the widths are part of the calculation; the account's own digit is left out.
QString TbkBanco341::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    return DigitoModulo10(n(conta.CodigoAgencia, 4) + n(conta.NumeroConta, 5) + n(t.Carteira, 3)
                          + n(t.NossoNumero, 8));
}

// The parts add up to the 25 positions a barcode's free field has: 3 + 8 + 1 + 9 + 1 + 3. It holds
// two check digits: the nosso número's, which also covers the agency and account, and a second one
// over the agency and account alone, calculated here rather than taken from DigitoConta.
QString TbkBanco341::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    const QString agenciaConta = n(conta.CodigoAgencia, 4) + n(conta.NumeroConta, 5);
    return n(t.Carteira, 3) + n(t.NossoNumero, 8) + CalcularDigitoNossoNumero(t) + agenciaConta
        + DigitoModulo10(agenciaConta) + QStringLiteral("000");
}

// With carteira 110 and number 12345678 the nosso número reads 110/12345678- followed by its check
// digit, the same digit that goes into the barcode. The beneficiary is shown by CodigoCedente, not
// by the account number. The document kind is returned empty, so a value left in the caller's
// string does not survive.
void TbkBanco341::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    agenciaCodigoCedente = n(t.Cedente.ContaBancaria.CodigoAgencia, 4) + QLatin1Char('/')
        + n(t.Cedente.CodigoCedente, 5) + QLatin1Char('-') + t.Cedente.DigitoCodigoCedente;
    nossoNumero = n(t.Carteira, 3) + QLatin1Char('/') + n(t.NossoNumero, 8) + QLatin1Char('-')
        + CalcularDigitoNossoNumero(t);
    carteira = n(t.Carteira, 3);
    especieDocumento.clear();
}

// Throws rather than falling back to a default, since a wrong command would have the bank carry
// out something nobody asked for. Return types end up there too, so a title that came from
// LerRetorno needs a remittance type set before it can be sent.
QString TbkBanco341::CodigoComando(const TbkTitulo& t)
{
    switch (t.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("18");
    case toRemessaDispensarJuros: return QStringLiteral("47");
    default:
        throw Exception(fMsgOcorrenciaInvalida(t));
    }
}

bool TbkBanco341::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    if (cobranca.LayoutArquivo != laCNAB400)
        return false;
    return GerarRemessaCNAB400(cobranca, remessa);
}

// Every record takes its number from the lines already in the list, plus one. Two titles of which
// only the first has a fine give header 1, detail 2, fine 3, detail 4 and trailer 5. An empty
// collection answers false with remessa cleared. A title that is refused throws halfway, and
// remessa then holds the records made before it, so the list is complete only when the method
// returns true.
bool TbkBanco341::GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa)
{
    remessa.clear();
    if (cobranca.Titulos.Count() == 0)
        return false;
    // Room for the largest case: a detail and a fine for each title, plus header and trailer.
    remessa.reserve(2 * cobranca.Titulos.Count() + 2);
    // The company and account in the header are those of the first title; the details use each
    // title's own.
    remessa << registroHeader(cobranca, cobranca.Titulos[0]);
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TbkTitulo& t = cobranca.Titulos[i];
        // Checked title by title, because the collection may hold titles of several banks while
        // the header names just one.
        if (fCodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != kCodigo)
            throw Exception(fMsgTituloDeOutroBanco(kCodigo, GetNomeBanco()));
        pConfereVencimento(t);
        remessa << registroDetalhe(t, int(remessa.size()) + 1);
        if (t.ValorMulta > Currency())
            remessa << registroMulta(t, int(remessa.size()) + 1);
    }
    // 1 + 393 + 6 columns make up the 400 of the trailer.
    remessa << QStringLiteral("9") + QString(393, QLatin1Char(' ')) + fSequencia6(int(remessa.size()) + 1);
    return true;
}

// The lookup goes by number, so "2" and "02" find the same text. Codes outside the table come back
// as they were, trimmed: "22" gives "22".
QString TbkBanco341::VerificaOcorrenciaOriginal(const QString& sOcorrenciaOriginal)
{
    static const QHash<int, const char*> descricoes = {
        {2, "02-ENTRADA CONFIRMADA"},
        {3, "03-ENTRADA REJEITADA (NOTA 20 - TABELA 1)"},
        {4, "04-ALTERAÇÃO DE DADOS - NOVA ENTRADA"},
        {5, "05-ALTERAÇÃO DE DADOS - BAIXA"},
        {6, "06-LIQUIDAÇÃO NORMAL"},
        {8, "08-LIQUIDAÇÃO EM CARTÓRIO"},
        {9, "09-BAIXA SIMPLES"},
        {10, "10-BAIXA POR TER SIDO LIQUIDADO"},
        {11, "11-EM SER (SÓ NO RETORNO MENSAL)"},
        {12, "12-ABATIMENTO CONCEDIDO"},
        {13, "13-ABATIMENTO CANCELADO"},
        {14, "14-VENCIMENTO ALTERADO"},
        {15, "15-BAIXAS REJEITADAS (NOTA 20 - TABELA 4)"},
        {16, "16-INSTRUÇÕES REJEITADAS (NOTA 20 - TABELA 3)"},
        {17, "17-ALTERAÇÃO DE DADOS REJEITADOS (NOTA 20 - TABELA 2)"},
        {18, "18-COBRANÇA CONTRATUAL - ABATIMENTO E BAIXA BLOQUEADOS(NOTA 20 - TABELA 5)"},
        {19, "19-CONFIRMA RECEBIMENTO DE INSTRUÇÃO DE PROTESTO"},
        {20, "20-CONFIRMA RECEBIMENTO DE INSTRUÇÃO DE SUSTAÇÃO DE PROTESTO /TARIFA"},
        {21, "21-CONFIRMA RECEBIMENTO DE INSTRUÇÃO DE NÃO PROTESTAR"},
        {23, "23-PROTESTO ENVIADO A CARTÓRIO/TARIFA"},
        {24, "24-INSTRUÇÃO DE PROTESTO REJEITADA / SUSTADA / PENDENTE (NOTA 20 - TABELA 7)"},
        {25, "25-ALEGAÇÕES DO SACADO (NOTA 20 - TABELA 6)"},
        {26, "26-TARIFA DE AVISO DE COBRANÇA"},
        {27, "27-TARIFA DE EXTRATO POSIÇÃO (B40X)"},
        {28, "28-TARIFA DE RELAÇÃO DAS LIQUIDAÇÕES"},
        {29, "29-TARIFA DE MANUTENÇÃO DE TÍTULOS VENCIDOS"},
        {30, "30-DÉBITO MENSAL DE TARIFAS (PARA ENTRADAS E BAIXAS)"},
        {32, "32-BAIXA POR TER SIDO PROTESTADO"},
        {33, "33-CUSTAS DE PROTESTO"},
        {34, "34-CUSTAS DE SUSTAÇÃO"},
        {35, "35-CUSTAS DE CARTÓRIO DISTRIBUIDOR"},
        {36, "36-CUSTAS DE EDITAL"},
        {37, "37-TARIFA DE EMISSÃO DE BLOQUETO/TARIFA DE ENVIO DE DUPLICATA"},
        {38, "38-TARIFA DE INSTRUÇÃO"},
        {39, "39-TARIFA DE OCORRÊNCIAS"},
        {40, "40-TARIFA MENSAL DE EMISSÃO DE BLOQUETO/TARIFA MENSAL DE ENVIO DE DUPLICATA"},
        {41, "41-DÉBITO MENSAL DE TARIFAS - EXTRATO DE POSIÇÃO (B4EP/B4OX)"},
        {42, "42-DÉBITO MENSAL DE TARIFAS - OUTRAS INSTRUÇÕES"},
        {43, "43-DÉBITO MENSAL DE TARIFAS - MANUTENÇÃO DE TÍTULOS VENCIDOS"},
        {44, "44-DÉBITO MENSAL DE TARIFAS - OUTRAS OCORRÊNCIAS"},
        {45, "45-DÉBITO MENSAL DE TARIFAS - PROTESTO"},
        {46, "46-DÉBITO MENSAL DE TARIFAS - SUSTAÇÃO DE PROTESTO"},
        {47, "47-BAIXA COM TRANSFERÊNCIA PARA DESCONTO"},
        {48, "48-CUSTAS DE SUSTAÇÃO JUDICIAL"},
        {51, "51-TARIFA MENSAL REF A ENTRADAS BANCOS CORRESPONDENTES NA CARTEIRA"},
        {52, "52-TARIFA MENSAL BAIXAS NA CARTEIRA"},
        {53, "53-TARIFA MENSAL BAIXAS EM BANCOS CORRESPONDENTES NA CARTEIRA"},
        {54, "54-TARIFA MENSAL  DE LIQUIDAÇÕES NA CARTEIRA"},
        {55, "55-TARIFA MENSAL DE LIQUIDAÇÕES EM BANCOS CORRESPONDENTES NA CARTEIRA"},
        {56, "56-CUSTAS DE IRREGULARIDADE"},
        {57, "57-INSTRUÇÃO CANCELADA(NOTA 20 - TABELA 8)"},
    };
    const QString codigo = sOcorrenciaOriginal.trimmed();
    if (codigo.isEmpty())
        return QString();
    // The texts hold accented letters, so they are kept as UTF-8 bytes and must be decoded with
    // fromUtf8.
    const char* descricao = descricoes.value(fLerInteiro(codigo), nullptr);
    return descricao ? QString::fromUtf8(descricao) : codigo;
}

// Each group that has a text replaces the one found before it. In "03190000" the group 03 gives a
// text, 19 replaces it, and the two 00 groups have none, so the result is the text of 19.
QString TbkBanco341::VerificaMotivoRejeicaoComando(const QString& sMotivoRejeicaoComando)
{
    static const QHash<int, const char*> textos = {
        {3, "AG. COBRADORA - NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA  PELO CEP OU CEP INVÁLIDO"},
        {4, "ESTADO - SIGLA DO ESTADO INVÁLIDA"},
        {5, "DATA VENCIMENTO - PRAZO DA OPERAÇÃO MENOR QUE PRAZO MÍNIMO OU MAIOR QUE O MÁXIMO"},
        {7, "VALOR DO TÍTULO - VALOR DO TÍTULO MAIOR QUE 10.000.000,00"},
        {8, "NOME DO SACADO - NÃO INFORMADO OU DESLOCADO"},
        {9, "AGÊNCIA/CONTA - AGÊNCIA ENCERRADA"},
        {10, "LOGRADOURO - NÃO INFORMADO OU DESLOCADO"},
        {11, "CEP\t- CEP NÃO NUMÉRICO"},
        {12, "SACADOR / AVALISTA - NOME NÃO INFORMADO OU DESLOCADO (BANCOS CORRESPONDENTES)"},
        {13, "ESTADO/CEP - CEP INCOMPATÍVEL COM A SIGLA DO ESTADO"},
        {14, "NOSSO NÚMERO - NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
        {15, "NOSSO NÚMERO - NOSSO NÚMERO EM DUPLICIDADE NO MESMO MOVIMENTO"},
        {18, "DATA DE ENTRADA - DATA DE ENTRADA INVÁLIDA PARA OPERAR COM ESTA CARTEIRA"},
        {19, "OCORRÊNCIA - OCORRÊNCIA INVÁLIDA"},
        {21, "AG. COBRADORA - CARTEIRA NÃO ACEITA DEPOSITÁRIA CORRESPONDENTE/ESTADO DA AGÊNCIA DIFERENTE DO "
             "ESTADO DO SACADO/AG. COBRADORA NÃO CONSTA NO CADASTRO OU  ENCERRANDO"},
        {22, "CARTEIRA - CARTEIRA NÃO PERMITIDA (NECESSÁRIO CADASTRAR FAIXA LIVRE)"},
        {27, "CGC INAPTO - CGC DO CEDENTE INAPTO"},
        {29, "CÓDIGO EMPRESA - CATEGORIA DA CONTA INVÁLIDA"},
        {35, "VALOR DO IOF - IOF MAIOR QUE 5%"},
        {36, "QTDADE DE MOEDA - QUANTIDADE DE MOEDA INCOMPATÍVEL COM VALOR DO TÍTULO"},
        {37, "CGC/CPF DO SACADO - NÃO NUMÉRICO OU IGUAL A ZEROS"},
        {42, "NOSSO NÚMERO - NOSSO NÚMERO FORA DE FAIXA"},
        {52, "AG. COBRADORA - EMPRESA NÃO ACEITA BANCO CORRESPONDENTE"},
        {53, "AG. COBRADORA - EMPRESA NÃO ACEITA BANCO CORRESPONDENTE  - COBRANÇA MENSAGEM"},
        {54, "DATA DE VENCTO - BANCO CORRESPONDENTE - TÍTULO COM VENCIMENTO INFERIOR A 15 DIAS"},
        {55, "DEP/BCO CORRESP - CEP NÃO PERTENCE A DEPOSITÁRIA INFORMADA"},
        {56, "DT VENCTO/BCO CORRESP - VENCTO SUPERIOR A 180 DIAS DA DATA DE ENTRADA"},
        {57, "DATA DE VENCTO - CEP SÓ DEPOSITÁRIA BCO DO BRASIL COM VENCTO INFERIOR A 8 DIAS"},
        {60, "ABATIMENTO - VALOR DO ABATIMENTO INVÁLIDO"},
        {61, "JUROS DE MORA - JUROS DE MORA MAIOR QUE O PERMITIDO"},
        {62, "DESCONTO - VALOR DO DESCONTO MAIOR QUE O VALOR DO TÍTULO"},
        {63, "IMPORTÂNCIA POR DIA DE DESCONTO - NÃO PERMITIDO"},
        {64, "EMISSÃO DO TÍTULO - DATA DE EMISSÃO DO TÍTULO INVÁLIDA (VENDOR)"},
        {65, "TAXA FINANCTO - TAXA INVÁLIDA (VENDOR)"},
        {66, "DATA DE VENCTO - INVALIDA/FORA DE PRAZO DE OPERAÇÃO (MÍNIMO OU MÁXIMO)"},
        {67, "VALOR/QTIDADE - VALOR DO TÍTULO/QUANTIDADE DE MOEDA INVÁLIDO"},
        {68, "CARTEIRA - CARTEIRA INVÁLIDA"},
        {98, "FLASH INVÁLIDO - REGISTRO MENSAGEM SEM FLASH CADASTRADO OU FLASH INFORMADO DIFERENTE DO CADASTRADO"},
        {99, "FLASH INVÁLIDO - CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE"},
    };
    QString resultado;
    if (sMotivoRejeicaoComando.trimmed().isEmpty())
        return resultado;
    // The text is walked untrimmed, since cutting leading blanks would shift the pairs. A text
    // shorter than eight characters just ends the loop sooner, and characters past the eighth are
    // ignored.
    for (int i = 0; i < 8 && i < sMotivoRejeicaoComando.size(); i += 2) {
        const QString grupo = sMotivoRejeicaoComando.mid(i, 2);
        if (grupo.trimmed().isEmpty())
            continue;
        if (const char* texto = textos.value(fLerInteiro(grupo), nullptr))
            resultado = QString::fromUtf8(texto);
    }
    return resultado;
}

bool TbkBanco341::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    // A CNAB240 return is refused: answering true with no titles would tell
    // the screen that the bank had nothing to settle.
    pConfereRetorno400(cobranca, retorno,
                       QStringLiteral("A leitura de arquivo retorno no layout CNAB240 do banco 341 - Banco Itaú SA "
                                       "não está disponível. Peça ao banco o retorno no layout CNAB400."));
    return LerRetornoCNAB400(cobranca, retorno);
}

// The list is cleared before any check, so a refused file leaves no titles from an earlier
// reading. The header checks run from general to specific: is it a collection return, is it 400
// columns wide, is it from this bank. Only then are the details read.
bool TbkBanco341::LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    cobranca.Titulos.Clear();
    if (retorno.isEmpty())
        throw Exception(fMsgRetornoVazio());
    const QString& header = retorno.first();
    if (fPosicoes(header, 1, 19) != QLatin1String("02RETORNO01COBRANCA"))
        throw Exception(cobranca.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança"));
    if (header.size() != 400) {
        // The layout is set before throwing, so the collection does not keep a layout that this
        // file does not have.
        cobranca.LayoutArquivo = laOutro;
        throw Exception(fMsgTamanhoDiferente400(int(header.size())));
    }
    cobranca.LayoutArquivo = laCNAB400;
    if (fPosicoes(header, 77, 79) != kCodigo)
        throw Exception(fMsgRetornoDeOutroBanco(kCodigo, GetNomeBanco()));
    const QString nomeCedente = fPosicoes(header, 47, 76).trimmed();
    // With a valid date and an empty QTime, QDateTime takes midnight.
    cobranca.DataArquivo = QDateTime(fLerDataDDMMAA(fPosicoes(header, 95, 100)), QTime());
    cobranca.NumeroArquivo = fLerInteiro(fPosicoes(header, 109, 113));

    for (int i : fLinhasDetalhe(retorno, QLatin1Char('1'))) {
        const QString& l = retorno[i];
        // Columns count from 1 and both ends are included, as in the bank's layout: p(63, 70) is
        // eight characters.
        const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
        // Filled, then adopted by the list: a record that fails to convert
        // leaves no half-read title behind.
        auto novo = std::make_unique<TbkTitulo>();
        TbkTitulo& t = *novo;
        TbkContaBancaria& conta = t.Cedente.ContaBancaria;
        conta.Banco.SetCodigo(kCodigo);
        t.Cedente.Nome = nomeCedente;
        t.Cedente.TipoInscricao = fTipoInscricaoDe(p(2, 3));
        t.Cedente.NumeroCPFCGC = p(4, 17);
        conta.CodigoAgencia = p(18, 21);
        conta.NumeroConta = p(24, 28);
        // The return's account serves as the beneficiary code as well, digit included.
        // FormatarBoleto prints CodigoCedente, so without these copies a title read from a return
        // would show an empty beneficiary.
        t.Cedente.CodigoCedente = conta.NumeroConta;
        conta.DigitoConta = p(29, 29);
        t.Cedente.DigitoCodigoCedente = conta.DigitoConta;
        t.SeuNumero = p(38, 62);
        t.NossoNumero = p(63, 70);
        t.Carteira = p(83, 85);
        t.OcorrenciaOriginal = p(109, 110);
        t.DescricaoOcorrenciaOriginal = VerificaOcorrenciaOriginal(t.OcorrenciaOriginal);
        // Type and description come from the same code through separate tables: 06 gives
        // toRetornoLiquidado and "06-LIQUIDAÇÃO NORMAL". A new code has to be added to both.
        t.TipoOcorrencia = tipoRetorno(fLerInteiro(t.OcorrenciaOriginal));
        pLerDatasEValoresRetorno400(t, l);
        t.EspecieDocumento = especieDe(p(174, 175));
        t.Sacado.Nome = p(325, 354);
        t.Sacado.TipoInscricao = tiOutro;
        // Eight columns, that is, the four two-digit groups the method expects.
        t.MotivoRejeicaoComando = VerificaMotivoRejeicaoComando(p(378, 385));
        t.CodigoLiquidacao = p(393, 394);
        // Inserting at Count() appends, so the titles keep the order of the file. release() hands
        // the title over to the list, which owns it from here on.
        cobranca.Titulos.Insert(cobranca.Titulos.Count(), novo.release());
    }
    return true;
}

void TbkBanco341::Registra()
{
    pRegistraBanco<TbkBanco341>("341");
}

} // namespace vemo::cobranca
