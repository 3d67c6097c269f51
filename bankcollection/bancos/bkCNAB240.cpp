/*
 * Builds CNAB240 remittances and reads CNAB240 returns for several banks, as fixed lines of 240
 * characters. The remittance writer puts out two headers, the segments of each title and two
 * trailers, taking sequence numbers and record counts from the size of its line list, so lines
 * must be appended in file order. The return reader checks the header first, then walks the lines
 * between headers and trailers and turns each T segment, with a U right after it, into a title.
 * Bank differences come in through the function hooks of the two bank structures. Refusals leave
 * as exceptions.
 */
#include "bkCNAB240.h"

#include "platform/data/Errors.h"

#include <QHash>

#include <memory>

namespace vemo::cobranca {

QString fTipoInscricao1(TTipoInscricao tipo, bool sacado)
{
    switch (tipo) {
    case tiPessoaFisica:
        return QStringLiteral("1");
    case tiPessoaJuridica:
        return QStringLiteral("2");
    default:
        return sacado ? QStringLiteral("9") : QStringLiteral("3");
    }
}

QString fCodigoMovimento240(const TbkTitulo& t)
{
    // Two occurrences share "31", so the code alone does not tell waived interest from a change of
    // the payer's name and address.
    static const QHash<int, const char*> codigos = {
        {toRemessaRegistrar, "01"},
        {toRemessaBaixar, "02"},
        {toRemessaConcederAbatimento, "04"},
        {toRemessaCancelarAbatimento, "05"},
        {toRemessaAlterarVencimento, "06"},
        {toRemessaConcederDesconto, "07"},
        {toRemessaCancelarDesconto, "08"},
        {toRemessaProtestar, "09"},
        {toRemessaCancelarInstrucaoProtesto, "10"},
        {toRemessaDispensarJuros, "31"},
        {toRemessaAlterarNomeEnderecoSacado, "31"},
    };
    // The null default marks an occurrence missing from the table, which then raises instead of
    // writing a blank movement code.
    const char* codigo = codigos.value(int(t.TipoOcorrencia), nullptr);
    if (!codigo)
        throw Exception(fMsgOcorrenciaInvalida(t));
    return QString::fromLatin1(codigo);
}

QString fCodigoEspecie240(TEspecieDocumento especie, bool comApolice)
{
    // The insurance policy kind is left out on purpose: its code depends on comApolice, and
    // without that flag it must fall to "99" like the other unlisted kinds.
    static const QHash<int, const char*> codigos = {
        {edCheque, "01"},
        {edDuplicataMercantil, "02"},
        {edDuplicataMercantialIndicacao, "03"},
        {edDuplicataServico, "04"},
        {edDuplicataServicoIndicacao, "05"},
        {edDuplicataRural, "06"},
        {edLetraCambio, "07"},
        {edNotaCreditoComercial, "08"},
        {edNotaCreditoExportacao, "09"},
        {edNotaCreditoIndustrial, "10"},
        {edNotaCreditoRural, "11"},
        {edNotaPromissoria, "12"},
        {edNotaPromissoriaRural, "13"},
        {edTriplicataMercantil, "14"},
        {edTriplicataServico, "15"},
        {edNotaSeguro, "16"},
        {edRecibo, "17"},
        {edFatura, "18"},
        {edNotaDebito, "19"},
        {edMensalidadeEscolar, "21"},
        {edParcelaConsorcio, "22"},
    };
    if (especie == edApoliceSeguro && comApolice)
        return QStringLiteral("20");
    return QString::fromLatin1(codigos.value(int(especie), "99"));
}

void pProtesto240(TbkRegistro& r, const TbkTitulo& t)
{
    // Both dates must be valid and the protest strictly later, so the count is at least 1. Due on
    // 10 March with protest on 15 March gives 5 days; protest on the due date itself counts as no
    // protest.
    const bool protesta = t.DataProtesto.isValid() && t.DataVencimento.isValid() && t.DataProtesto > t.DataVencimento;
    if (protesta)
        r.L(221, "1").N(222, 2, t.DataVencimento.daysTo(t.DataProtesto));
    else
        r.L(221, "3").L(222, "00");
}

void pBaixa240(TbkRegistro& r, const TbkTitulo& t)
{
    // Same rule as the protest, with three positions for the days: due on 1 March and written off
    // on 31 March gives 30.
    const bool baixa = t.DataBaixa.isValid() && t.DataVencimento.isValid() && t.DataBaixa > t.DataVencimento;
    if (baixa)
        r.L(224, "1").N(225, 3, t.DataVencimento.daysTo(t.DataBaixa));
    else
        r.L(224, "2").L(225, "000");
}

QString fSegmentoQ240(const QString& banco, const TbkTitulo& t, int sequencia, const char* pos210, bool comCedente)
{
    const TbkEndereco& e = t.Sacado.Endereco;
    TbkRegistro r(t, 240);
    r.L(1, banco).L(4, "0001").L(8, "3").N(9, 5, sequencia).L(14, "Q").Brancos(15, 1);
    // The movement code may raise here, so one title with an occurrence outside the table stops
    // the whole remittance.
    r.L(16, fCodigoMovimento240(t)).L(18, fTipoInscricao1(t.Sacado.TipoInscricao, true));
    r.N(19, 15, SomenteDigitos(t.Sacado.NumeroCPFCGC)).A(34, 40, t.Sacado.Nome);
    r.A(74, 40, e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento).A(114, 15, e.Bairro);
    r.A0(129, 8, SomenteDigitos(e.CEP)).A(137, 15, e.Cidade).R(152, 2, e.Estado);
    if (comCedente)
        r.L(154, fTipoInscricao1(t.Cedente.TipoInscricao, true)).N(155, 15, SomenteDigitos(t.Cedente.NumeroCPFCGC))
            .A(170, 40, t.Cedente.Nome);
    else
        r.L(154, "0").Zeros(155, 15).Brancos(170, 40);
    // The blanks run from just after pos210 to position 240. With "000", fim is 213 and 241 - 213
    // = 28 blanks fill 213-240; a longer pos210 shortens the run by as much.
    const int fim = 210 + int(qstrlen(pos210));
    r.L(210, pos210).Brancos(fim, 241 - fim);
    return r.Fim();
}

QString fTrailerLote240(const QString& banco, int registros, int titulos, qint64 centavos, bool caucionadaZeros)
{
    TbkRegistro r(240);
    r.L(1, banco).L(4, "0001").L(8, "5").Brancos(9, 9).N(18, 6, registros).N(24, 6, titulos).N(30, 17, centavos);
    // The other kinds of collection (47-52 and 53-69 "caucionada", 70-75 and
    // 76-92 "descontada"): no title of this system is one.
    if (caucionadaZeros)
        r.Zeros(47, 6).Zeros(53, 17);
    else
        r.Brancos(47, 23);
    // The widths must close the line exactly: 93 + 31 = 124 and 124 + 117 = 241, one past the last
    // position.
    r.Zeros(70, 6).Zeros(76, 17).Brancos(93, 31).Brancos(124, 117);
    return r.Fim();
}

QString fTrailerLote240Contagem(const QString& banco, int registros)
{
    TbkRegistro r(240);
    r.L(1, banco).L(4, "0001").L(8, "5").Brancos(9, 9).N(18, 6, registros).Brancos(24, 217);
    return r.Fim();
}

QString fTrailerArquivo240(const QString& banco, int linhas, bool contasZeros)
{
    TbkRegistro r(240);
    // The batch count is fixed at "000001" because the writer puts every title in a single batch.
    r.L(1, banco).L(4, "9999").L(8, "9").Brancos(9, 9).L(18, "000001").N(24, 6, linhas);
    if (contasZeros)
        r.L(30, "000000");
    else
        r.Brancos(30, 6);
    r.Brancos(36, 205);
    return r.Fim();
}

TTipoOcorrencia fTipoOcorrenciaRetorno240(int codigo)
{
    // Several codes may fold into one occurrence, as 3 and 30 do for a refused registration and 6
    // and 17 for a settlement. An unlisted code is no error; the title still keeps its original
    // text in OcorrenciaOriginal.
    switch (codigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3: case 30: return toRetornoRegistroRecusado;
    case 6: case 17: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 12: return toRetornoRecebimentoInstrucaoConcederAbatimento;
    case 13: return toRetornoRecebimentoInstrucaoCancelarAbatimento;
    case 14: return toRetornoRecebimentoInstrucaoAlterarVencimento;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 24: return toRetornoRetiradoDeCartorio;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoComandoRecusado;
    case 27: return toRetornoRecebimentoInstrucaoAlterarDados;
    case 28: return toRetornoDebitoTarifas;
    case 36: return toRetornoRecebimentoInstrucaoConcederDesconto;
    case 37: return toRetornoRecebimentoInstrucaoCancelarDesconto;
    case 43: return toRetornoProtestoOuSustacaoEstornado;
    case 44: return toRetornoBaixaOuLiquidacaoEstornada;
    case 45: return toRetornoDadosAlterados;
    default: return toRetornoOutrasOcorrencias;
    }
}

TTipoInscricao fTipoInscricaoDe1(const QString& codigo)
{
    // The way back from fTipoInscricao1 is not exact: both "3" and "9", like a blank, come back as
    // tiOutro.
    if (codigo == QLatin1String("1"))
        return tiPessoaFisica;
    if (codigo == QLatin1String("2"))
        return tiPessoaJuridica;
    return tiOutro;
}

namespace {

// The beneficiary as the file header gives it, on every title.
void cedente(TbkTitulo& t, const QString& h)
{
    // Positions count from 1 and include both ends, so p(1, 3) is the three-character bank code.
    const auto p = [&h](int de, int ate) { return fPosicoes(h, de, ate); };
    t.Cedente.TipoInscricao = fTipoInscricaoDe1(p(18, 18));
    t.Cedente.NumeroCPFCGC = p(19, 32);
    t.Cedente.Nome = p(73, 102).trimmed();
    TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    conta.Banco.SetCodigo(p(1, 3));
    conta.CodigoAgencia = p(53, 57);
    conta.DigitoAgencia = p(58, 58);
    conta.NumeroConta = p(59, 70);
    conta.DigitoConta = p(71, 71);
}

void ocorrenciaT(TbkTitulo& t, const QString& l)
{
    // The code is kept as text before it is converted, so it stays available even when the
    // conversion ends in the general "other" occurrence.
    t.OcorrenciaOriginal = fPosicoes(l, 16, 17);
    t.DescricaoOcorrenciaOriginal.clear();
    t.TipoOcorrencia = fTipoOcorrenciaRetorno240(fLerInteiro(t.OcorrenciaOriginal));
}

void segmentoT(TbkTitulo& t, const QString& l)
{
    // Runs only when the bank leaves CamposT on, and before the bank's own SegmentoT hook, which
    // can therefore replace any of these values.
    const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
    t.DataVencimento = fLerDataDDMMAAAA(p(74, 81));
    t.ValorDocumento = fLerValor(p(82, 96));
    t.Sacado.TipoInscricao = fTipoInscricaoDe1(p(133, 133));
    t.Sacado.Nome = p(149, 188).trimmed();
    t.ValorDespesaCobranca = fLerValor(p(199, 213));
}

void segmentoU(TbkTitulo& t, const QString& l)
{
    const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
    t.ValorMoraJuros = fLerValor(p(18, 32));
    t.ValorDesconto = fLerValor(p(33, 47));
    t.ValorAbatimento = fLerValor(p(48, 62));
    t.ValorIOF = fLerValor(p(63, 77));
    t.ValorOutrasDespesas = fLerValor(p(108, 122));
    t.ValorOutrosCreditos = fLerValor(p(123, 137));
    t.DataOcorrencia = fLerDataDDMMAAAA(p(138, 145));
}

QChar segmento(const QString& linha)
{
    // Index 13 is position 14, the segment letter. A shorter line gives a null character, which
    // matches neither T nor U, so the reader passes over it instead of reading out of bounds.
    return linha.size() >= 14 ? linha.at(13) : QChar();
}

} // namespace

TbkRemessa240 fRemessa240(const QString& codigo, const QString& nome,
                          const std::function<QString(const TbkCobranca&, const TbkTitulo&)>& headerArquivo,
                          const std::function<QString(const TbkCobranca&, const TbkTitulo&)>& headerLote,
                          const std::function<QString(const TbkTitulo&, int sequencia)>& segmentoP, const char* q210)
{
    TbkRemessa240 b;
    b.Codigo = codigo;
    b.Nome = nome;
    b.HeaderArquivo = headerArquivo;
    b.HeaderLote = headerLote;
    b.SegmentoP = segmentoP;
    // Only the pointer is stored, so the characters must outlive the structure, as a string
    // literal does.
    b.Q210 = q210;
    return b;
}

bool pGerarRemessaCNAB240(TbkCobranca& cobranca, QStringList& remessa, const TbkRemessa240& banco)
{
    // Emptied before any check, so a caller that catches an exception finds no lines from an
    // earlier run.
    remessa.clear();
    if (cobranca.Titulos.Count() == 0)
        throw Exception(fMsgSemTitulos());
    const TbkTitulo& primeiro = cobranca.Titulos[0];
    if (fCodigoBanco3(primeiro.Cedente.ContaBancaria.Banco.Codigo()) != banco.Codigo)
        throw Exception(fMsgTituloNaoPertence(primeiro, banco.Codigo, banco.Nome));
    QStringList linhas;
    // Both headers receive the first title, which stands for the whole batch. Each adds one line,
    // and the sequence numbers below count on exactly two.
    linhas << banco.HeaderArquivo(cobranca, primeiro) << banco.HeaderLote(cobranca, primeiro);
    qint64 centavos = 0;
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TbkTitulo& t = cobranca.Titulos[i];
        if (fCodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != banco.Codigo)
            throw Exception(banco.MsgTituloDeOutroBanco ? banco.MsgTituloDeOutroBanco(t)
                                                        : fMsgTituloNaoPertence(t, banco.Codigo, banco.Nome));
        pConfereVencimento(t);
        const int sequencia = int(linhas.size()) - 1; // after the two headers and the segments so far
        // The first title gets 2 - 1 = 1 for P and 2 for Q; the list then holds four lines, so the
        // next title starts at 3. With Segmentos the next start moves on by as many lines as the
        // hook returns.
        if (banco.Segmentos)
            linhas << banco.Segmentos(t, sequencia);
        else
            linhas << banco.SegmentoP(t, sequencia) << fSegmentoQ240(banco.Codigo, t, sequencia + 1, banco.Q210);
        // Summed as whole cents, so no fraction builds up over many titles. The amount is rounded
        // to two places first, so that the integer division drops nothing but zeros.
        centavos += t.ValorDocumento.rounded(2).raw() / 100;
    }
    // The list holds the file header, which is outside the batch, and still lacks the batch
    // trailer, which is inside it, so the two cancel out. One title with P and Q gives 4 lines
    // here, and the batch also has 4 records.
    const int registros = int(linhas.size());
    // Without the hook the title count and total are not passed on, and the shared trailer writes
    // them as zero.
    linhas << (banco.TrailerLote ? banco.TrailerLote(registros, cobranca.Titulos.Count(), centavos)
                                 : fTrailerLote240(banco.Codigo, registros));
    // The extra one is the file trailer itself: with one title of P and Q, 5 lines so far give 6.
    const int total = int(linhas.size()) + 1;
    linhas << (banco.TrailerArquivo ? banco.TrailerArquivo(total) : fTrailerArquivo240(banco.Codigo, total));
    remessa = linhas;
    return true;
}

bool pLerRetornoCNAB240(TbkCobranca& cobranca, const QStringList& retorno, const TbkRetorno240& banco)
{
    // Cleared before the checks, so a refused file leaves no titles of an earlier reading behind.
    cobranca.Titulos.Clear();
    const int linhas = int(retorno.size());
    // The test for zero stands apart from the bank's minimum because first() below needs a line
    // even if that minimum were set to 0.
    if (linhas < banco.MinimoLinhas || linhas == 0)
        throw Exception(fMsgRetornoVazio());
    const QString& header = retorno.first();
    if (header.size() != 240) {
        cobranca.LayoutArquivo = laOutro;
        throw Exception(QStringLiteral("Tamanho de registro diferente de 240 bytes. Tamanho = %1 bytes")
                            .arg(header.size()));
    }
    // Set before the remaining checks, so a file refused further down still leaves the layout
    // marked as CNAB240.
    cobranca.LayoutArquivo = laCNAB240;
    if (fPosicoes(header, 143, 143) != QLatin1String("2"))
        throw Exception(cobranca.NomeArquivo + QStringLiteral(" não é um arquivo de retorno de cobrança com layout CNAB240"));
    if (fPosicoes(header, 1, 3) != banco.Codigo)
        throw Exception(fMsgRetornoDeOutroBanco(banco.Codigo, banco.Nome));
    if (fPosicoes(header, 8, 8) != QLatin1String("0"))
        throw Exception(QStringLiteral("Este não é um registro HEADER válido para arquivo de retorno de cobrança com "
                                       "layout CNAB240"));
    // Header, batch header and the two trailers at the least.
    if (linhas < 4)
        throw Exception(fMsgRetornoVazio());
    if (fPosicoes(retorno[1], 9, 11) != QLatin1String("T01"))
        throw Exception(QStringLiteral("Este não é um lote de retorno de cobrança"));
    const QString& lote = retorno[1];
    // The hook replaces the shared reading of both date and number, so a bank that sets it must
    // fill in both.
    if (banco.Arquivo) {
        banco.Arquivo(cobranca, header, lote);
    } else {
        const QDate data = fLerDataDDMMAAAA(fPosicoes(lote, 192, 199));
        // A null time with a valid date means midnight; an unreadable date leaves the file date
        // null.
        cobranca.DataArquivo = data.isValid() ? QDateTime(data, QTime()) : QDateTime();
        cobranca.NumeroArquivo = fLerInteiroOuZero(fPosicoes(lote, 184, banco.FimNumeroArquivo));
    }

    int i = 2;
    // Starts after the two headers and stops before the two trailers: in a file of 6 lines only
    // indexes 2 and 3 are looked at.
    while (i < linhas - 2) {
        if (segmento(retorno[i]) != QLatin1Char('T')) {
            ++i; // a U without its T, or another segment: no title of its own
            continue;
        }
        // A fresh title for every pair: nothing of the previous one stays.
        auto novo = std::make_unique<TbkTitulo>();
        TbkTitulo& t = *novo;
        cedente(t, header);
        // Called without a test, like SegmentoT and SegmentoU, so the bank must set all three; an
        // empty std::function throws when called.
        banco.CodigoCedente(t, header);
        ocorrenciaT(t, retorno[i]);
        if (banco.CamposT)
            segmentoT(t, retorno[i]);
        banco.SegmentoT(t, retorno[i]);
        ++i;
        // The bound is checked again because i has just moved and may now stand on the batch
        // trailer. A T without its U is still added, with no U fields read.
        if (i < linhas - 2 && segmento(retorno[i]) == QLatin1Char('U')) {
            if (banco.CamposU)
                segmentoU(t, retorno[i]);
            banco.SegmentoU(t, retorno[i]);
            ++i;
        }
        // Until this point the unique_ptr frees the title if a hook throws; titles inserted
        // earlier stay in the collection.
        cobranca.Titulos.Insert(cobranca.Titulos.Count(), novo.release());
    }
    return true;
}

bool pGerarRemessa240Ou400(TbkCobranca& cobranca, QStringList& remessa,
                           bool (*gerarCNAB240)(TbkCobranca&, QStringList&),
                           bool (*gerarCNAB400)(TbkCobranca&, QStringList&))
{
    switch (cobranca.LayoutArquivo) {
    case laCNAB240:
        return gerarCNAB240(cobranca, remessa);
    case laCNAB400:
        return gerarCNAB400(cobranca, remessa);
    default:
        // The remessa list is left as it came, not emptied.
        return false;
    }
}

bool pLerRetorno240Ou400(TbkCobranca& cobranca, const QStringList& retorno,
                         bool (*lerCNAB240)(TbkCobranca&, const QStringList&),
                         bool (*lerCNAB400)(TbkCobranca&, const QStringList&))
{
    // Only the width of the first line decides here. An empty return takes the CNAB400 path, so
    // its refusal is left to that side's checks.
    if (!retorno.isEmpty() && retorno.first().size() == 240)
        return lerCNAB240(cobranca, retorno);
    pConfereRetorno400(cobranca, retorno, QString());
    return lerCNAB400(cobranca, retorno);
}

} // namespace vemo::cobranca
