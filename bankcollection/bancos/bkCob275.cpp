/*
 * Turns a collection into Banco Real's 400-column remittance, reads the bank's return into titles,
 * and builds the check digit, free field and slip texts. The two file routines take the bank code
 * as a parameter so that codes 275 and 356 can share them; the class methods pass "275". A
 * remittance is a header, one detail per title and a trailer, numbered in sequence, and a title
 * that cannot be written stops the run with an exception. Reading checks the header first, then
 * fills each title and leaves the nosso número to a callback from the caller.
 */
#include "bkCob275.h"

#include "bkCNAB.h"

#include "platform/data/Errors.h"

#include <QHash>


namespace vemo::cobranca {

namespace {

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

// Gives the command for columns 109-110 of the detail. An occurrence outside the table throws,
// because falling back to some default would send the bank an order the title did not ask for. The
// code is a parameter for the message's sake, so bank 356 is named by its own number.
QString comando(const TbkTitulo& t, const QString& codigo)
{
    static const QHash<int, const char*> comandos = {
        {toRemessaRegistrar, "01"},
        {toRemessaBaixar, "02"},
        {toRemessaConcederAbatimento, "04"},
        {toRemessaCancelarAbatimento, "05"},
        {toRemessaAlterarVencimento, "06"},
        {toRemessaAlterarNumeroControle, "07"},
        {toRemessaProtestar, "09"},
        {toRemessaCancelarInstrucaoProtesto, "10"},
        {toRemessaConcederDesconto, "17"},
    };
    const char* c = comandos.value(t.TipoOcorrencia, nullptr);
    if (!c)
        throw Exception(QStringLiteral("Ocorrência de remessa inválida ou não disponível para o banco %1 - %2")
                            .arg(codigo, TbkBanco275::GetNomeBanco()));
    return QString::fromLatin1(c);
}

// Groups the document kinds into the bank's codes for columns 148-149: a rural duplicata goes out
// as "01", a service one as "08". An unlisted kind becomes "99" and does not stop the file, unlike
// an unlisted command.
QString especie(TEspecieDocumento e)
{
    switch (e) {
    case edDuplicataMercantil:
    case edDuplicataMercantialIndicacao:
    case edDuplicataRural:
        return QStringLiteral("01");
    case edNotaPromissoria:
    case edNotaPromissoriaRural:
        return QStringLiteral("02");
    case edNotaSeguro:
        return QStringLiteral("03");
    case edRecibo:
        return QStringLiteral("05");
    case edDuplicataServico:
    case edDuplicataServicoIndicacao:
        return QStringLiteral("08");
    default:
        return QStringLiteral("99");
    }
}

// A person's tax number: a natural person's CPF as its nine first digits,
// "000" and its two check digits; any other as 14 digits.
void inscricao(TbkRegistro& r, int inicio, const TbkPessoa& p)
{
    // Punctuation has to go first, since left(9) and mid(9, 2) count characters. For a natural
    // person, 12345678901 is written as 123456789, 000 and 01: the same 14 columns as the other
    // branch, so the fields that follow keep their place.
    const QString numero = SomenteDigitos(p.NumeroCPFCGC);
    if (p.TipoInscricao == tiPessoaFisica)
        r.N(inicio, 9, numero.left(9)).L(inicio + 9, "000").N(inicio + 12, 2, numero.mid(9, 2));
    else
        r.N(inicio, 14, numero);
}

// Days from the due date to the protest date, "00" for none or three days
// or less; the field holds two characters.
void diasProtesto(TbkRegistro& r, const TbkTitulo& t)
{
    const qint64 dias = t.DataProtesto.isValid() && t.DataVencimento.isValid()
        ? qAbs(t.DataVencimento.daysTo(t.DataProtesto))
        : 0;
    // With a due date on the 10th, a protest on the 13th is 3 days away and gives "00"; one on the
    // 14th gives 4.
    if (dias <= 3) {
        r.L(157, "00");
        return;
    }
    if (dias > 99)
        throw Exception(QStringLiteral("O protesto do título %1 fica %2 dias depois do vencimento, mas o banco aceita "
                                       "no máximo 99 dias. O arquivo não foi gerado; corrija a data de protesto e "
                                       "gere a remessa de novo.")
                            .arg(fIdentificacaoTitulo(t))
                            .arg(dias));
    r.A(157, 2, QString::number(dias));
}

QString registroHeader(const TbkCobranca& c, const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    TbkRegistro r;
    r.L(1, "0").A(2, 25, QStringLiteral("1REMESSA01COBRANCA")).L(27, "0").N(28, 4, conta.CodigoAgencia);
    r.L(32, "0").N(33, 7, conta.NumeroConta).Brancos(40, 7).A(47, 30, t.Cedente.Nome);
    r.N(77, 3, conta.Banco.Codigo()).A(80, 15, TbkBanco275::GetNomeBanco()).D6(95, c.DataArquivo.date());
    r.L(101, "01600BPI").Brancos(109, 286).L(395, "000001");
    return r.Fim();
}

// Fills the record from left to right; each field starts where the previous one ends, so N(65, 7)
// is followed by L(72, ...). SeuNumero goes in twice, 25 wide at 38 and 10 wide at 111. Both
// comando and diasProtesto may throw, and then no line is produced.
QString registroDetalhe(const TbkTitulo& t, const QString& codigo, int sequencia)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    const TbkEndereco& e = t.Sacado.Endereco;
    TbkRegistro r(t);
    r.L(1, "1").L(2, fTipoInscricao2(t.Cedente.TipoInscricao));
    inscricao(r, 4, t.Cedente);
    r.L(18, "0").N(19, 4, conta.CodigoAgencia).L(23, "0").N(24, 7, conta.NumeroConta).Brancos(31, 7);
    r.A(38, 25, t.SeuNumero).L(63, "00").N(65, 7, t.NossoNumero).L(72, "0000").Zeros(76, 13).Brancos(89, 7);
    r.Zeros(96, 9).Brancos(105, 3).N(108, 1, t.Carteira).L(109, comando(t, codigo)).A(111, 10, t.SeuNumero);
    r.D6(121, t.DataVencimento).V(127, 13, t.ValorDocumento).N(140, 3, conta.Banco.Codigo()).L(143, "00000");
    r.L(148, especie(t.EspecieDocumento)).L(150, t.AceiteDocumento == adSim ? "A" : "N").D6(151, t.DataDocumento);
    diasProtesto(r, t);
    r.Brancos(159, 2).L(161, "0").V(162, 12, t.ValorMoraJuros);
    // Without a discount date its six columns carry 999999; the discount value at 180 is written
    // in either case.
    if (t.DataDesconto.isValid())
        r.D6(174, t.DataDesconto);
    else
        r.L(174, "999999");
    r.V(180, 13, t.ValorDesconto).V(193, 13, t.ValorIOF).V(206, 13, t.ValorAbatimento);
    r.L(219, fTipoInscricao2(t.Sacado.TipoInscricao));
    inscricao(r, 221, t.Sacado);
    r.A(235, 40, t.Sacado.Nome).A(275, 40, e.Rua + QLatin1Char(' ') + e.Numero + QLatin1Char(' ') + e.Complemento);
    r.A(315, 12, e.Bairro).A0(327, 8, e.CEP).A(335, 15, e.Cidade).R(350, 2, e.Estado).Brancos(352, 40);
    r.L(392, "007").L(395, fSequencia6(sequencia));
    return r.Fim();
}

} // namespace

// Refuses another layout or an empty collection before writing anything. A title refused inside
// the loop leaves the earlier lines in remessa, so the list is a complete file only when the call
// returns true.
bool pGerarRemessaReal(TbkCobranca& cobranca, QStringList& remessa, const QString& codigo)
{
    remessa.clear();
    if (cobranca.LayoutArquivo != laCNAB400)
        throw Exception(QStringLiteral("CNAB400 é o único layout de cobrança disponível para o banco %1 - %2")
                            .arg(codigo, TbkBanco275::GetNomeBanco()));
    if (cobranca.Titulos.Count() == 0)
        throw Exception(fMsgSemTitulos());
    remessa << registroHeader(cobranca, cobranca.Titulos[0]);
    Currency total;
    for (int i = 0; i < cobranca.Titulos.Count(); ++i) {
        const TbkTitulo& t = cobranca.Titulos[i];
        // The comparison uses the code of this run, so a title registered under 275 is refused in
        // a remittance for 356, although both belong to the same bank.
        if (fCodigoBanco3(t.Cedente.ContaBancaria.Banco.Codigo()) != codigo)
            throw Exception(fMsgTituloDeOutroBanco(codigo, TbkBanco275::GetNomeBanco()));
        pConfereVencimento(t);
        // The header holds sequence 1, so title i takes i + 2. Three titles give details 2, 3 and
        // 4, and the trailer gets 3 + 2 = 5.
        remessa << registroDetalhe(t, codigo, i + 2);
        total += t.ValorDocumento;
    }
    TbkRegistro r;
    r.L(1, "9").N(2, 6, cobranca.Titulos.Count()).V(8, 13, total).Brancos(21, 374);
    r.L(395, fSequencia6(cobranca.Titulos.Count() + 2));
    remessa << r.Fim();
    return true;
}

bool pLerRetornoReal(TbkCobranca& cobranca, const QStringList& retorno, const QString& codigo,
                     const std::function<void(TbkTitulo&, const QString& linha)>& lerMais)
{
    // This check stays ahead of the header reads: retorno.first() needs a list with at least one
    // line.
    pConfereHeaderRetorno400(cobranca, retorno, codigo, TbkBanco275::GetNomeBanco(), 1, false);
    const QString& header = retorno.first();
    // Given a null QTime, Qt sets the time of a valid date to midnight.
    cobranca.DataArquivo = QDateTime(fLerDataDDMMAA(fPosicoes(header, 95, 100)), QTime());
    cobranca.NumeroArquivo = fLerInteiroOuZero(fPosicoes(header, 109, 116));
    // Columns 47-76 are where the remittance header writes the beneficiary's name, padded to 30,
    // hence the trim.
    pLerDetalhesRetorno400(cobranca, retorno, codigo, fPosicoes(header, 47, 76).trimmed(),
                           [&lerMais](TbkTitulo& t, const QString& l) {
                               const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
                               t.Cedente.ContaBancaria.CodigoAgencia = p(19, 22);
                               t.Cedente.ContaBancaria.NumeroConta = p(24, 30);
                               // The account stands in for the beneficiary code, in line with the
                               // free field and the slip, which also use the account.
                               t.Cedente.CodigoCedente = t.Cedente.ContaBancaria.NumeroConta;
                               t.Carteira = p(108, 108);
                               // The beneficiary's number of the title, as the remittance
                               // wrote it at 111-120.
                               t.SeuNumero = p(117, 126);
                               pLerOcorrenciaEValoresRetorno400(t, l);
                               // The collection fee and the amount paid.
                               t.ValorDespesaCobranca = fLerValor(p(176, 188));
                               t.ValorLancamento = fLerValor(p(254, 266));
                               // Runs last, so the callback sees the fields read above and may
                               // replace them.
                               lerMais(t, l);
                           });
    return true;
}

QString TbkBanco275::GetNomeBanco()
{
    return QStringLiteral("Banco Real S.A.");
}

QString TbkBanco275::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    // The digit covers 26 positions: 15 of nosso número, 4 of agency and 7 of account. The digit
    // therefore depends on the account as well as on the title's number.
    return DigitoModulo10(n(t.NossoNumero, 15) + n(conta.CodigoAgencia, 4) + n(conta.NumeroConta, 7));
}

QString TbkBanco275::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    // The widths add up to 25 (4 + 7 + 1 + 13). The nosso número has 13 positions here but 15 in
    // the check digit and on the slip.
    return n(conta.CodigoAgencia, 4) + n(conta.NumeroConta, 7) + n(conta.DigitoConta, 1) + n(t.NossoNumero, 13);
}

void TbkBanco275::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    const TbkContaBancaria& conta = t.Cedente.ContaBancaria;
    agenciaCodigoCedente =
        n(conta.CodigoAgencia, 4) + QLatin1Char('/') + n(conta.NumeroConta, 7) + QLatin1Char('-') + conta.DigitoConta;
    nossoNumero = n(t.NossoNumero, 15) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    carteira = n(t.Carteira, 1);
    // Cleared so that the caller's variable does not keep the kind of an earlier title.
    especieDocumento.clear();
}

bool TbkBanco275::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaReal(cobranca, remessa, QStringLiteral("275"));
}

bool TbkBanco275::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    // Not used by name: what counts is its lifetime, so it must stay a named local that lives
    // until the read returns. The shared routine below creates none of its own.
    const TbkLeituraRetorno leitura(retorno);
    // Columns 45-59 hold 15 characters, the width CalcularDigitoNossoNumero works on.
    return pLerRetornoReal(cobranca, retorno, QStringLiteral("275"),
                           [](TbkTitulo& t, const QString& l) { t.NossoNumero = fPosicoes(l, 45, 59); });
}

void TbkBanco275::Registra()
{
    pRegistraBanco<TbkBanco275>("275");
}

} // namespace vemo::cobranca
