// Banks 275 and 356 (two codes of one bank): worked digits, free field and
// slip texts, the remittance against the fixture and its refusals, and the
// return readers (356 reads the occurrences too).

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCNAB.h"
#include "bankcollection/bancos/bkCob275.h"
#include "bankcollection/bancos/bkCob356.h"
#include "bankcollection/bancos/bkRegistraBancos.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

// Turns titles into slip texts and remittance lines and return lines back into titles, for both
// codes of the bank. The tests share no objects: each builds its own collection from the helpers
// below, then reaches the bank's class by its code or calls the reader directly. The lookup by
// code relies on the registration done once in SetUpTestSuite, before the first test of the suite.
// Expected messages and slip texts are written out in full, so a change of wording in the bank
// classes must be repeated here.
class BancoReal : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraBancos(); }
};

// Base title that the tests vary one property at a time. Currency::fromRaw counts ten-thousandths,
// so 3300 is 0.33 and 5000 is 0.50. The due date is not set here but comes from pTituloBancoTeste;
// the protest cases below count from 10 January 2027, so changing it there shifts their day
// counts.
void tituloReal(TbkTitulo& t, const char* banco = "275")
{
    test::pTituloBancoTeste(t, {.banco = banco, .agencia = "1234", .conta = "1448", .digitoConta = "1", .carteira = "1",
                                .nossoNumero = "1234567", .valor = Currency::fromInt(10)});
    t.EspecieDocumento = edDuplicataMercantil;
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.DataDesconto = QDate(2027, 1, 5);
    t.ValorDesconto = Currency::fromInt(1);
    t.ValorAbatimento = Currency::fromRaw(5000);
}

// Valid file header data. The layout has to be CNAB400, because the refusal test shows both codes
// rejecting the others; the refusal cases start from this state so that a single change is what
// triggers the message.
void cobranca(TbkCobranca& c)
{
    c.LayoutArquivo = laCNAB400;
    c.NumeroArquivo = 7;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30));
}

TEST_F(BancoReal, WorkedDigitsFreeFieldAndSlipTexts)
{
    // The digits agree with a modulo 10 sum over nosso número, agency and seven-digit account,
    // weights 2 and 1 alternating from the right and the digits of a product added. For nosso
    // número 2 the account 0001448 gives 20, the agency 1234 gives 14 and the number itself 2; 36
    // needs 4 to reach 40, so the digit is 4. The free field is 25 long: agency in four, account
    // in seven, a 1, then the nosso número in thirteen, while the slip shows it in fifteen.
    struct Caso {
        const char* banco;
        const char* nosso;
        const char* digito;
        const char* campoLivre;
        const char* nossoNumero;
    } casos[] = {
        {"275", "1234567", "5", "1234000144810000001234567", "000000001234567-5"},
        {"275", "2", "4", "1234000144810000000000002", "000000000000002-4"},
        {"356", "3", "3", "1234000144810000000000003", "000000000000003-3"},
        {"356", "99", "8", "1234000144810000000000099", "000000000000099-8"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.banco) + " " + k.nosso);
        TbkTitulo t;
        tituloReal(t, k.banco);
        t.NossoNumero = QString::fromLatin1(k.nosso);
        // The class is looked up by code and an operation it must offer, so both codes run through
        // the same assertions and have to answer with the same bank name.
        const TbkClasseBanco& classe = fBancoComOperacao(QString::fromLatin1(k.banco), QStringLiteral("GetNomeBanco"));
        EXPECT_EQ(classe.GetNomeBanco(), "Banco Real S.A.");
        EXPECT_EQ(classe.CalcularDigitoNossoNumero(t), k.digito);
        EXPECT_EQ(classe.GetCampoLivreCodigoBarra(t), k.campoLivre);
        // The species goes in as "DM" and must come back empty, which proves that FormatarBoleto
        // clears the argument instead of leaving what the caller had put there.
        QString agencia, nosso, carteira, especie = QStringLiteral("DM");
        classe.FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, "1234/0001448-1");
        EXPECT_EQ(nosso, k.nossoNumero);
        EXPECT_EQ(carteira, "1");
        EXPECT_EQ(especie, "");
    }
}

// The lines of both codes are compared with one fixture, grouped by bank code. The 275 collection
// varies command, species, acceptance, protest and discount over three titles; the 356 one covers
// natural persons. A changed value in either collection needs the fixture changed with it.
TEST_F(BancoReal, RemittanceMatchesTheFixture)
{
    TbkCobranca real;
    cobranca(real);
    TbkTitulo t;
    tituloReal(t);
    real.Titulos.Add(t);
    // The same variable is changed and added again, so the scenario relies on Add having kept the
    // first title as it stood at that moment.
    t.NossoNumero = QStringLiteral("7654321");
    t.TipoOcorrencia = toRemessaBaixar;
    t.EspecieDocumento = edDuplicataServico;
    t.AceiteDocumento = adSim;
    t.DataProtesto = QDate(2027, 1, 13); // three days: no protest days
    t.DataDesconto = QDate();
    real.Titulos.Add(t);
    // Starting again from the base title brings back the discount date that the second title had
    // cleared; without it the discount command below would go out with no date.
    tituloReal(t);
    t.NossoNumero = QStringLiteral("12");
    t.TipoOcorrencia = toRemessaConcederDesconto;
    t.EspecieDocumento = edCheque;
    // Five days after the due date, against three for the title above, so the two lines take the
    // protest rule at different distances.
    t.DataProtesto = QDate(2027, 1, 15);
    t.ValorDocumento = Currency::fromRaw(55000);
    real.Titulos.Add(t);

    TbkCobranca pessoa;
    cobranca(pessoa);
    tituloReal(t, "356");
    t.Cedente.TipoInscricao = tiPessoaFisica;
    // One tax number is given with punctuation and the payer's without, so the lines cover both
    // ways in which a CPF may be typed.
    t.Cedente.NumeroCPFCGC = QStringLiteral("123.456.789-09");
    t.Sacado.TipoInscricao = tiPessoaFisica;
    t.Sacado.NumeroCPFCGC = QStringLiteral("98765432100");
    pessoa.Titulos.Add(t);

    test::pConfereFixture(QStringLiteral("cnab400_275.txt"),
                          {{QStringLiteral("275"), test::fLinhasRemessa(real)},
                           {QStringLiteral("356"), test::fLinhasRemessa(pessoa)}});
}

TEST_F(BancoReal, RemittanceRefusals)
{
    // Each row names the bank, a label for the trace, the one change that spoils a valid
    // collection and the exact message. Where a title is spoiled it is the second one, so a check
    // that looked at the first title alone would not pass.
    struct Caso {
        const char* banco;
        const char* nome;
        std::function<void(TbkCobranca&)> muda;
        const char* mensagem;
    } casos[] = {
        {"275", "CNAB240", [](TbkCobranca& c) { c.LayoutArquivo = laCNAB240; },
         "CNAB400 é o único layout de cobrança disponível para o banco 275 - Banco Real S.A."},
        {"356", "another layout", [](TbkCobranca& c) { c.LayoutArquivo = laOutro; },
         "CNAB400 é o único layout de cobrança disponível para o banco 356 - Banco Real S.A."},
        {"275", "a title of 356 in a file of 275",
         [](TbkCobranca& c) { c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("356")); },
         "Titulo não pertence ao banco 275 - Banco Real S.A."},
        {"356", "a command the bank has no code for",
         [](TbkCobranca& c) { c.Titulos[1].TipoOcorrencia = toRemessaDebitarEmConta; },
         "Ocorrência de remessa inválida ou não disponível para o banco 356 - Banco Real S.A."},
        // Two characters hold 99 days; 120 would be written "12".
        {"275", "protest 120 days after the due date",
         [](TbkCobranca& c) { c.Titulos[1].DataProtesto = QDate(2027, 5, 10); },
         "O protesto do título (Seu número: 123 / Nosso número: 1234567 / Documento: 1234/1) fica 120 dias depois do "
         "vencimento, mas o banco aceita no máximo 99 dias. O arquivo não foi gerado; corrija a data de protesto e "
         "gere a remessa de novo."},
        {"275", "no titles", [](TbkCobranca& c) { c.Titulos.Clear(); }, "Não há títulos para gerar remessa"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.banco) + ": " + k.nome);
        TbkCobranca c;
        cobranca(c);
        TbkTitulo t;
        tituloReal(t, k.banco);
        // Two equal titles are added because the changes index Titulos[1]; with a single title
        // those rows would reach past the end.
        c.Titulos.Add(t);
        c.Titulos.Add(t);
        k.muda(c);
        QStringList linhas{QStringLiteral("antes")};
        const auto& classe = fBancoComOperacao(QString::fromLatin1(k.banco), QStringLiteral("GerarRemessa"));
        EXPECT_EQ(erroDe([&] { classe.GerarRemessa(c, linhas); }), u8(k.mensagem));
    }
    // 99 days still fit.
    TbkCobranca c;
    cobranca(c);
    TbkTitulo t;
    tituloReal(t);
    // From 10 January to 19 April is 21 + 28 + 31 + 19 = 99 days, the largest value accepted, one
    // side of the limit whose other side is the 120-day row.
    t.DataProtesto = QDate(2027, 4, 19);
    c.Titulos.Add(t);
    // Index 1 is the first title's line, after the header. mid counts from zero, so 156 with
    // length 2 is positions 157 and 158 of the record.
    EXPECT_EQ(test::fLinhasRemessa(c)[1].mid(156, 2), "99");
}

// Builds a header by overwriting a base line. fLinhaRetorno takes positions counted from 1 while
// replace counts from 0, so the bank code sits in positions 77 to 79 and the file number in 109 to
// 116. A number must have eight characters, or the fields after it would shift.
QString headerReal(const char* banco, const char* numero = "00000042")
{
    QString h = fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {95, "141226"}});
    h.replace(76, 3, QString::fromLatin1(banco));
    h.replace(108, 8, QString::fromLatin1(numero));
    return h;
}

// A return detail with every field either code reads, each at its place.
QString detalheReal(const char* ocorrencia, const char* credito = "160127")
{
    // The two nosso números differ on purpose: 275 must take the fifteen digits at position 45 and
    // 356 the seven at position 65, so reading the other code's field is caught. Amounts are
    // thirteen digits in cents, so 0000000000250 at position 176 is 2.50.
    QString l = fLinhaRetorno({{1, "102"},
                               {4, "11222333000181"},
                               {19, "1234"},
                               {24, "0001448"},
                               {45, "000000001234567"},
                               {65, "7654321"},
                               {108, "1"},
                               {111, "150127"},
                               {117, "1234/1"},
                               {147, "100127"},
                               {153, "0000000001000"},
                               {176, "0000000000250"},
                               {189, "0000000000100"},
                               {215, "0000000000007"},
                               {228, "0000000000050"},
                               {241, "0000000000100"},
                               {267, "0000000000033"},
                               {280, "0000000000010"},
                               {342, "CEP INVALIDO"}});
    // Positions 109 and 110, right after the carteira at 108; both replacements must keep the
    // field's width so that later fields stay in place.
    l.replace(108, 2, QString::fromLatin1(ocorrencia));
    l.replace(295, 6, QString::fromLatin1(credito));
    return l;
}

TEST_F(BancoReal, ReturnsOfBothCodes)
{
    const QStringList linhas275{headerReal("275"), detalheReal("06"), detalheReal("03", "000000"),
                                test::fTrailerRetorno()};
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco275::LerRetorno(c, linhas275));
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 42);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
    ASSERT_EQ(c.Titulos.Count(), 2);
    // Both details carry the same data apart from occurrence and credit date, so the common fields
    // are checked in a loop. The document number, due date and rejection text are in the line but
    // are expected to stay empty for 275.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TbkTitulo& t = c.Titulos[i];
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "275");
        EXPECT_EQ(t.Cedente.Nome, "CLINICA EXEMPLO");
        EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
        EXPECT_EQ(t.Cedente.NumeroCPFCGC, "11222333000181");
        EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "1234");
        EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "0001448");
        EXPECT_EQ(t.Cedente.CodigoCedente, "0001448");
        EXPECT_EQ(t.NossoNumero, "000000001234567");
        EXPECT_EQ(t.Carteira, "1");
        EXPECT_EQ(t.DataOcorrencia, QDate(2027, 1, 15));
        EXPECT_EQ(t.ValorDocumento, Currency::fromInt(10));
        EXPECT_EQ(t.ValorIOF, Currency::fromRaw(700));
        EXPECT_EQ(t.ValorAbatimento, Currency::fromRaw(5000));
        EXPECT_EQ(t.ValorDesconto, Currency::fromInt(1));
        EXPECT_EQ(t.ValorMoraJuros, Currency::fromRaw(3300));
        EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromRaw(1000));
        // 275 reads no table of the answer, yet keeps it: the title is no longer a remittance.
        EXPECT_EQ(t.TipoOcorrencia, toRetornoOutrasOcorrencias);
        EXPECT_EQ(t.DescricaoOcorrenciaOriginal, "");
        EXPECT_EQ(t.MotivoRejeicaoComando, "");
        EXPECT_EQ(t.NumeroDocumento, "");
        EXPECT_FALSE(t.DataVencimento.isValid());
    }
    EXPECT_EQ(c.Titulos[0].OcorrenciaOriginal, "06");
    EXPECT_EQ(c.Titulos[0].DataCredito, QDate(2027, 1, 16));
    EXPECT_FALSE(c.Titulos[1].DataCredito.isValid()); // "000000" is no date

    // The rejection text is present in every detail line, yet it is expected for 03 alone, so the
    // reader must tie it to a refused registration. A code may have a text and still map to the
    // general type, as 30 does, while 11 and a blank code have neither.
    struct Caso {
        const char* ocorrencia;
        TTipoOcorrencia tipo;
        const char* descricao;
        const char* motivo;
    } casos[] = {
        {"02", toRetornoRegistroConfirmado, "02-Entrega Confirmada", ""},
        {"03", toRetornoRegistroRecusado, "03-Registro Recusado", "CEP INVALIDO"},
        {"06", toRetornoLiquidado, "06-Liquidação Normal", ""},
        {"23", toRetornoDadosAlterados, "22-Campo Especial Alterado", ""},
        {"30", toRetornoOutrasOcorrencias, "30-Multa Alterada", ""},
        {"34", toRetornoProtestoSustado, "34-Protesto Automático Cancelado", ""},
        {"11", toRetornoOutrasOcorrencias, "", ""},
        {"  ", toRetornoOutrasOcorrencias, "", ""},
    };
    QStringList linhas356{headerReal("356", "        ")};
    for (const Caso& k : casos)
        linhas356 << detalheReal(k.ocorrencia);
    linhas356 << test::fTrailerRetorno();
    // The collection just filled from 275 is reused without being emptied. The count must equal
    // the number of cases and the number 42 must give way to 0 from the blank field, so leftovers
    // from the previous reading would fail here.
    ASSERT_TRUE(TbkBanco356::LerRetorno(c, linhas356));
    EXPECT_EQ(c.NumeroArquivo, 0);
    ASSERT_EQ(c.Titulos.Count(), int(std::size(casos)));
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].ocorrencia);
        const TbkTitulo& t = c.Titulos[i];
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "356");
        EXPECT_EQ(t.NossoNumero, "7654321");
        EXPECT_EQ(t.OcorrenciaOriginal, casos[i].ocorrencia);
        EXPECT_EQ(t.TipoOcorrencia, casos[i].tipo);
        EXPECT_EQ(t.DescricaoOcorrenciaOriginal, u8(casos[i].descricao));
        EXPECT_EQ(t.MotivoRejeicaoComando.trimmed(), casos[i].motivo);
        EXPECT_EQ(t.NumeroDocumento.trimmed(), "1234/1");
        EXPECT_EQ(t.DataVencimento, QDate(2027, 1, 10));
        EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromRaw(25000));
        EXPECT_EQ(t.ValorOutrasDespesas, Currency::fromInt(1));
    }
}

TEST_F(BancoReal, ReturnRefusals)
{
    const QString trailer = test::fTrailerRetorno();
    // The rows go from the outside in: no lines, record length, kind of file, bank, then a field's
    // content. The layout column records what the collection must hold after the refusal, which
    // for 240-character records is laOutro.
    struct Caso {
        const char* banco;
        const char* nome;
        QStringList linhas;
        const char* mensagem;
        TLayoutArquivo layout;
    } casos[] = {
        {"275", "empty", {}, "O retorno está vazio. Não há dados para processar", laCNAB400},
        {"356", "CNAB240", {QString(240, QLatin1Char('0'))}, "Tamanho de registro diferente de 400 bytes. Tamanho = 240 bytes",
         laOutro},
        {"356", "a return of 275", {headerReal("275"), trailer}, "Este não é um retorno de cobrança do banco 356 - Banco Real S.A.",
         laCNAB400},
        {"275", "not a return", {fLinhaRetorno({{1, "01REMESSA01COBRANCA"}}), trailer},
         "retorno.ret não é um arquivo de retorno de cobrança", laCNAB400},
        {"275", "a malformed amount", {headerReal("275"), QString(detalheReal("06")).replace(152, 2, QStringLiteral("0A")), trailer},
         "Linha 2 do arquivo retorno, posições 153 a 165: \"0A00000001000\" não é um valor (só dígitos, com os centavos nos dois últimos)."
         " A leitura parou nesse ponto; confira se o arquivo é o retorno deste banco, sem alterações, "
         "e leia-o de novo.", laCNAB400},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.banco) + ": " + k.nome);
        TbkCobranca c;
        // The file name is quoted in the message for a file that is not a return, so it has to be
        // set even though the lines are passed in directly.
        c.NomeArquivo = QStringLiteral("retorno.ret");
        const auto& classe = fBancoComOperacao(QString::fromLatin1(k.banco), QStringLiteral("LerRetorno"));
        EXPECT_EQ(erroDe([&] { classe.LerRetorno(c, k.linhas); }), u8(k.mensagem));
        EXPECT_EQ(c.LayoutArquivo, k.layout);
        // A refusal must leave no titles behind, even in the last row, where the header is
        // accepted and the reading stops inside the detail.
        EXPECT_EQ(c.Titulos.Count(), 0);
    }
}

} // namespace
