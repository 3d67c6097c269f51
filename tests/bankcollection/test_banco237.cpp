// Bank 237: the "P" digit, the free field and slip texts, the CNAB400
// remittance with its message records against the fixture, the refusals,
// and the return reader with its occurrence and rejection tables.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob237.h"
#include "bankcollection/bancos/bkRegistraBancos.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

class Banco237 : public ::testing::Test {
protected:
    // Registers the banks once, before the first test, since the refusals test reaches this bank
    // through the collection's own GerarRemessa().
    static void SetUpTestSuite() { registraBancos(); }
};

// Fills the base title. Agency, account, carteira and number are given short, so the tests also
// cover the zeros added on the left: account 1448 becomes 0001448, and carteira 9 becomes 09 or
// 009 depending on the field. The value is 1234.56, as raw amounts count ten-thousandths.
void titulo237(TbkTitulo& t)
{
    test::pTituloBancoTeste(t, {.banco = "237", .agencia = "1234", .digitoAgencia = "5", .conta = "1448",
                                .digitoConta = "1", .cedente = "4567", .digitoCedente = "8", .carteira = "9",
                                .nossoNumero = "1", .clienteEmite = true, .valor = Currency::fromRaw(12345600)});
    t.EspecieDocumento = edDuplicataMercantil;
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.ValorDesconto = Currency::fromInt(10);
    t.ValorMulta = Currency::fromInt(2);
    t.DiasParaProtesto = 4;
}

// Number, date and time are constants, so that the header compares equal to the fixture on any
// day.
void cobranca(TbkCobranca& c)
{
    c.LayoutArquivo = laCNAB400;
    c.NumeroArquivo = 7;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30));
}

TEST_F(Banco237, WorkedDigitsFreeFieldAndSlipTexts)
{
    TbkTitulo t;
    titulo237(t);
    // Modulo 11 over carteira 09 and the number in 11 digits, with weights 2 to 7 from the right.
    // The 9 weighs 7 and adds 63; the last digit weighs 2. Number 1 gives 65, remainder 10, digit
    // 1. Number 2 gives 67, remainder 1, where 11 - 1 has two digits and P is used. Number 7 gives
    // 77, remainder 0, digit 0.
    struct Caso {
        const char* nosso;
        const char* digito;
    } casos[] = {{"1", "1"}, {"2", "P"}, {"7", "0"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        t.NossoNumero = QString::fromLatin1(c.nosso);
        EXPECT_EQ(TbkBanco237::CalcularDigitoNossoNumero(t), c.digito);
    }
    // Number 2 is chosen again because its digit is the letter P, which may appear on the slip but
    // not in the numeric free field.
    t.NossoNumero = QStringLiteral("2");
    // Agency 1234, carteira 09, number 00000000002, account 0001448 and a closing 0: 4 + 2 + 11 +
    // 7 + 1 = 25 digits. No check digit of the agency, the account or the number goes in.
    EXPECT_EQ(TbkBanco237::GetCampoLivreCodigoBarra(t), "1234090000000000200014480");
    // The species enters as DM and must leave empty, which shows that the call overwrites it and
    // does not merely leave it unset.
    QString agencia, nosso, carteira, especie = QStringLiteral("DM");
    TbkBanco237::FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, "1234-5/0001448-1");
    EXPECT_EQ(nosso, "009/00000000002-P");
    // Three digits on the slip, against two in the free field.
    EXPECT_EQ(carteira, "009");
    EXPECT_EQ(especie, "");
}

// Builds three remittances that differ in their instructions, since these decide whether a message
// record follows the title's detail record. The line counts are checked first, then the full text
// against the fixture.
TEST_F(Banco237, RemittanceMatchesTheFixture)
{
    TbkTitulo t;
    TbkCobranca sem;
    cobranca(sem);
    titulo237(t);
    sem.Titulos.Add(t);

    TbkCobranca com;
    cobranca(com);
    // The same title as before, now with another protest term and two instructions, so the extra
    // line in this file comes from the instructions.
    t.DiasParaProtesto = 5;
    t.Instrucoes = {u8("Não receber após 30 dias do vencimento"), u8("Multa de 2% após o vencimento")};
    com.Titulos.Add(t);

    TbkCobranca varios;
    cobranca(varios);
    titulo237(t);
    // Five instructions, and the count of 7 below leaves room for just one message record for this
    // title.
    t.Instrucoes = {QStringLiteral("Linha 1"), QStringLiteral("Linha 2"), QStringLiteral("Linha 3"),
                    QStringLiteral("Linha 4"), QStringLiteral("Linha 5")};
    t.ValorMulta = Currency();
    varios.Titulos.Add(t);
    // Filling the title again also clears its instructions. If they stayed, the second title would
    // bring a message record of its own and the file would have 8 lines.
    titulo237(t);
    t.EspecieDocumento = edCheque;
    t.EmissaoBoleto = ebBancoEmite;
    t.DiasParaProtesto = 30;
    varios.Titulos.Add(t);
    titulo237(t);
    t.EmissaoBoleto = ebBancoReemite;
    t.Instrucoes = {QStringLiteral("Linha única")};
    varios.Titulos.Add(t);

    const QStringList linhasSem = test::fLinhasRemessa(sem);
    const QStringList linhasCom = test::fLinhasRemessa(com);
    const QStringList linhasVarios = test::fLinhasRemessa(varios);
    // Header, one detail and trailer.
    EXPECT_EQ(linhasSem.size(), 3);
    // The two instructions share one message record, which makes the fourth line.
    EXPECT_EQ(linhasCom.size(), 4);
    // Header, detail and message, detail alone, detail and message, trailer: 1 + 2 + 1 + 2 + 1.
    EXPECT_EQ(linhasVarios.size(), 7);
    // The names in the list select the sections of the fixture file, so they must match the ones
    // stored there.
    test::pConfereFixture(QStringLiteral("cnab400_237.txt"), {{QStringLiteral("sem_instrucoes"), linhasSem},
                                                             {QStringLiteral("com_instrucoes"), linhasCom},
                                                             {QStringLiteral("varios"), linhasVarios}});
}

// One collection is carried through the refusals in turn. After a check, the setting that caused
// it is replaced by the next wrong one, so the order of these steps matters.
TEST_F(Banco237, RemittanceRefusals)
{
    QTemporaryDir pasta;
    TbkCobranca c;
    cobranca(c);
    c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
    TbkTitulo t;
    titulo237(t);
    c.Titulos.Add(t);
    t.TipoOcorrencia = toRemessaBaixar; // the detail would say "01": register
    t.NossoNumero = QStringLiteral("2");
    // The first title stays valid. The faulty one comes second, so the refusal happens when there
    // is already a good title to write.
    c.Titulos.Add(t);
    EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }), u8("Ocorrência inválida em remessa - Nosso número: 2 / Seu número: 123"));
    // The occurrence is put right before the bank is changed; otherwise the earlier message would
    // come back and hide this one.
    c.Titulos[1].TipoOcorrencia = toRemessaRegistrar;
    c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("341"));
    EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }), u8("Titulo não pertence ao banco 237 - BRADESCO"));
    c.LayoutArquivo = laCNAB240;
    EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }),
              u8("A geração de arquivo de remessa para o BRADESCO não está está disponível para o layout laCNAB240"));
    c.LayoutArquivo = laOutro;
    EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }), u8("Layout de arquivo inválido. Diferente de laCNAB400"));
    // After four refusals the target file must not exist: nothing may be written before the whole
    // remittance is accepted.
    EXPECT_FALSE(QFile::exists(c.NomeArquivo));

    c.LayoutArquivo = laCNAB400;
    // Drops the title that still belongs to bank 341. With the layout back to CNAB400, the
    // remaining title can go through.
    c.Titulos.Remove(c.Titulos.GetItem(1));
    c.Titulos[0].EmissaoBoleto = ebBancoNaoReemite;
    c.Titulos[0].Instrucoes = {QStringLiteral("Uma linha")};
    EXPECT_TRUE(c.GerarRemessa()); // every record 400 long, or nothing is saved
    EXPECT_TRUE(QFile::exists(c.NomeArquivo));
}

// Columns in the list count from 1, while replace() counts from 0, so index 76 is column 77. The
// bank is a parameter for the refusal test. The date in column 95 is ddmmyy, and the file number
// in column 109 is read as 42.
QString header237(const char* banco = "237")
{
    QString h = fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {80, "BRADESCO"},
                               {95, "141226"}, {109, "00042"}});
    h.replace(76, 3, QString::fromLatin1(banco));
    return h;
}

// Builds one detail record. The parameters are the fields the tests vary; the rest is the same in
// each record, so one set of expected values serves them all.
QString detalhe237(const char* ocorrencia, const char* motivo, const char* data = "150127",
                   const char* vencimento = "100127", const char* credito = "160127")
{
    // Column 22 joins carteira 009, agency 01234 and account 0001448, with the account's digit in
    // column 37. Amounts are in cents and the non-zero ones differ, so two swapped fields would
    // show. They also agree: 1234.56 - 3.00 - 2.00 + 0.33 gives the 1229.89 of column 254.
    QString l = fLinhaRetorno({{1, "102"},
                               {4, "11222333000181"},
                               {22, "009012340001448"},
                               {37, "1"},
                               {38, "123"},
                               {71, "00000000001"},
                               {117, "1234/1"},
                               {153, "0000000123456"},
                               {176, "0000000000250"},
                               {189, "0000000000100"},
                               {215, "0000000000000"},
                               {228, "0000000000300"},
                               {241, "0000000000200"},
                               {254, "0000000122989"},
                               {267, "0000000000033"},
                               {280, "0000000000010"}});
    // Indexes count from 0: 108 is column 109. An argument must have exactly the width it
    // replaces, two characters or six, or the columns after it shift and the record is no longer
    // 400 long.
    l.replace(108, 2, QString::fromLatin1(ocorrencia));
    l.replace(110, 6, QString::fromLatin1(data));
    l.replace(146, 6, QString::fromLatin1(vencimento));
    l.replace(295, 6, QString::fromLatin1(credito));
    l.replace(318, 2, QString::fromLatin1(motivo));
    return l;
}

TEST_F(Banco237, ReturnRecordsBecomeTitles)
{
    // The reason is read for refusals and left empty for other occurrences, even when the record
    // has a code there, as in the 06 with reason 05. A code outside the table keeps its number
    // with a general text. Two-digit years up to 69 fall in 2069 and from 70 in 1970.
    struct Caso {
        const char* nome;
        const char* ocorrencia;
        const char* motivo;
        const char* vencimento;
        TTipoOcorrencia tipo;
        const char* descricao;
        const char* motivoLido;
        QDate dataVencimento;
    } casos[] = {
        {"02 confirmed", "02", "00", "100127", toRetornoRegistroConfirmado, "02-Entrada Confirmada", "", QDate(2027, 1, 10)},
        {"03 refused reads its reason", "03", "48", "100127", toRetornoRegistroRecusado, "03-Entrada Rejeitada",
         "48 - CEP irregular", QDate(2027, 1, 10)},
        {"24 is a rejection: reason outside the table", "24", "05", "100127", toRetornoRegistroRecusado,
         "24-Entrada rejeitada por CEP Irregular", "05 - Outros motivos", QDate(2027, 1, 10)},
        {"the next title's reason is empty", "06", "05", "100127", toRetornoLiquidado, "06-Liquidação  normal", "",
         QDate(2027, 1, 10)},
        {"32 refused command", "32", "00", "100127", toRetornoComandoRecusado, "32-Instrução Rejeitada",
         "00 - Ocorrencia aceita", QDate(2027, 1, 10)},
        {"99 refused without a description", "99", "86", "100127", toRetornoRegistroRecusado, "",
         "86 - Seu número do documento inválido", QDate(2027, 1, 10)},
        {"an unknown code", "45", "00", "100127", toRetornoOutrasOcorrencias, "", "", QDate(2027, 1, 10)},
        {"blank occurrence", "  ", "00", "100127", toRetornoOutrasOcorrencias, "", "", QDate(2027, 1, 10)},
        {"zero due date stays empty", "06", "00", "000000", toRetornoLiquidado, "06-Liquidação  normal", "", QDate()},
        {"year 69 is 2069", "06", "00", "010169", toRetornoLiquidado, "06-Liquidação  normal", "", QDate(2069, 1, 1)},
        {"year 70 is 1970", "06", "00", "010170", toRetornoLiquidado, "06-Liquidação  normal", "", QDate(1970, 1, 1)},
    };
    QStringList linhas{header237()};
    for (const Caso& k : casos)
        linhas << detalhe237(k.ocorrencia, k.motivo, "150127", k.vencimento);
    // The record with all its dates zeroed goes after the table cases, because the loop below
    // expects a valid occurrence and credit date in each of them.
    linhas << detalhe237("02", "00", "000000", "000000", "000000") << test::fTrailerRetorno();

    TbkCobranca c;
    ASSERT_TRUE(TbkBanco237::LerRetorno(c, linhas));
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 42);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
    // One title for each case, plus the extra record with zeroed dates.
    ASSERT_EQ(c.Titulos.Count(), int(std::size(casos)) + 1);
    for (int i = 0; i < int(std::size(casos)); ++i) {
        SCOPED_TRACE(casos[i].nome);
        // Titles keep the order of the records, so title i can be compared with case i.
        const TbkTitulo& t = c.Titulos[i];
        EXPECT_EQ(t.TipoOcorrencia, casos[i].tipo);
        // The comparison is exact, including the two spaces inside the text for code 06.
        EXPECT_EQ(t.DescricaoOcorrenciaOriginal, u8(casos[i].descricao));
        EXPECT_EQ(t.MotivoRejeicaoComando, u8(casos[i].motivoLido));
        EXPECT_EQ(t.DataVencimento, casos[i].dataVencimento);
        EXPECT_EQ(t.OcorrenciaOriginal, casos[i].ocorrencia);
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "237");
        // The name comes from the file header, while the cedente's CNPJ, agency and account come
        // from each detail record.
        EXPECT_EQ(t.Cedente.Nome, "CLINICA EXEMPLO");
        EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
        EXPECT_EQ(t.Cedente.NumeroCPFCGC, "11222333000181");
        EXPECT_EQ(t.Carteira, "009");
        EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "01234");
        EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "0001448");
        EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "1");
        EXPECT_EQ(t.SeuNumero.trimmed(), "123");
        EXPECT_EQ(t.NossoNumero, "00000000001");
        EXPECT_EQ(t.NumeroDocumento.trimmed(), "1234/1");
        EXPECT_EQ(t.DataOcorrencia, QDate(2027, 1, 15));
        EXPECT_EQ(t.DataCredito, QDate(2027, 1, 16));
        EXPECT_EQ(t.ValorDocumento, Currency::fromRaw(12345600));
        EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromRaw(25000));
        EXPECT_EQ(t.ValorOutrasDespesas, Currency::fromInt(1));
        EXPECT_EQ(t.ValorAbatimento, Currency::fromInt(3));
        EXPECT_EQ(t.ValorDesconto, Currency::fromInt(2));
        EXPECT_EQ(t.ValorLancamento, Currency::fromRaw(12298900));
        EXPECT_EQ(t.ValorMoraJuros, Currency::fromRaw(3300));
        EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromRaw(1000));
    }
    // Zeros mean no date: the title is read and the field stays invalid. A malformed date, in
    // contrast, stops the reading, as the next test shows.
    const TbkTitulo& zeros = c.Titulos[c.Titulos.Count() - 1];
    EXPECT_FALSE(zeros.DataOcorrencia.isValid());
    EXPECT_FALSE(zeros.DataCredito.isValid());
}

TEST_F(Banco237, ReturnRefusalsAndAnEmptyReturn)
{
    TbkCobranca c;
    // No such file is opened: the lines are passed in directly, and the name is used for the text
    // of one refusal.
    c.NomeArquivo = QStringLiteral("retorno.ret");
    // A header followed at once by the trailer is a valid return without titles, not an error,
    // unlike a return with no lines at all.
    ASSERT_TRUE(TbkBanco237::LerRetorno(c, {header237(), test::fTrailerRetorno()}));
    EXPECT_EQ(c.Titulos.Count(), 0);

    const QString trailer = test::fTrailerRetorno();
    struct Caso {
        const char* nome;
        QStringList linhas;
        const char* mensagem;
    } casos[] = {
        {"empty", {}, "O retorno está vazio. Não há dados para processar"},
        {"CNAB240", {QString(240, QLatin1Char('0'))},
         "A leitura de arquivo de retorno para o BRADESCO não está está disponível para o layout laCNAB240"},
        {"another length", {QString(401, QLatin1Char(' '))}, "Tamanho de registro inválido: 401"},
        {"not a return", {fLinhaRetorno({{1, "01REMESSA01COBRANCA"}}), trailer},
         "retorno.ret não é um arquivo de retorno de cobrança"},
        {"a header of another bank", {header237("341"), trailer},
         "Este não é um retorno de cobrança do banco 237 - BRADESCO"},
        {"a malformed date", {header237(), detalhe237("02", "00", "311327"), trailer},
         "Linha 2 do arquivo retorno, posições 111 a 116: \"311327\" não é uma data no formato ddmmaa."
         " A leitura parou nesse ponto; confira se o arquivo é o retorno deste banco, sem alterações, "
         "e leia-o de novo."},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // The full text is compared, so the line, the columns and the offending value in the date
        // message are part of what must be kept.
        EXPECT_EQ(erroDe([&] { TbkBanco237::LerRetorno(c, k.linhas); }), u8(k.mensagem));
    }
}

} // namespace
