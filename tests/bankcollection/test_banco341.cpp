// Bank 341: the modulo-10 digits, the free field and slip texts, the CNAB400
// remittance with its fine records against the fixture, the command table
// and its refusal, and the return reader with its occurrence texts, its
// rejection groups and the settlement code.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob341.h"
#include "bankcollection/bancos/bkRegistraBancos.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

class Banco341 : public ::testing::Test {
protected:
    // GoogleTest runs this once, before the first test of the suite. CodigoBarra and the
    // cobrança's GerarRemessa are called below without naming the bank class, so the banks must be
    // registered by then.
    static void SetUpTestSuite() { registraBancos(); }
};

// Fills t with the title the tests share. Currency's raw values carry four decimals, so
// fromRaw(3300) is 0.33 while fromInt(2) is 2.00. A test that needs other values must set them
// after this call, or they are overwritten.
void titulo341(TbkTitulo& t)
{
    test::pTituloBancoTeste(t, {.banco = "341", .agencia = "0057", .conta = "12345", .digitoConta = "7",
                                .cedente = "12345", .digitoCedente = "7", .carteira = "109",
                                .nossoNumero = "12345678", .valor = Currency::fromInt(2)});
    t.DataVencimento = QDate(2026, 12, 31);
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.ValorDesconto = Currency::fromInt(10);
    t.ValorMulta = Currency::fromInt(2);
    t.Instrucoes = {QStringLiteral("Linha 1"), QStringLiteral("Linha 2")};
}

TEST_F(Banco341, WorkedDigitsFreeFieldAndSlipTexts)
{
    TbkTitulo t;
    titulo341(t);
    // Modulo 10 over agency, account, carteira and number: 0057 12345 109 12345678, weighted 2 and
    // 1 in turn from the right with the digits of each product added, sums to 80, hence 0.
    // Carteira and number alone would sum to 49 and give 1, so the value also shows that agency
    // and account take part.
    EXPECT_EQ(TbkBanco341::CalcularDigitoNossoNumero(t), "0");                                  // D1
    // The weighted digits sum to 23, and 7 more reach 30. The result equals the account digit of
    // the test title.
    EXPECT_EQ(DigitoModulo10(QStringLiteral("005712345")), "7");                                // D2
    // Reads as 109, 12345678, its digit 0, 0057, 12345, the digit 7 and 000. These 25 places end
    // the 44-digit bar code, which is why the next check cuts at index 19.
    EXPECT_EQ(TbkBanco341::GetCampoLivreCodigoBarra(t), "1091234567800057123457000");
    EXPECT_EQ(t.CodigoBarra().Codigo.mid(19), "1091234567800057123457000");
    // The kind goes in as DM to show that FormatarBoleto empties it; an empty start could not tell
    // that from leaving it alone.
    QString agencia, nosso, carteira, especie = QStringLiteral("DM");
    TbkBanco341::FormatarBoleto(t, agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, "0057/12345-7");
    EXPECT_EQ(nosso, "109/12345678-0");
    EXPECT_EQ(carteira, "109");
    EXPECT_EQ(especie, "");
}

TEST_F(Banco341, RemittanceMatchesTheFixture)
{
    TbkCobranca c;
    c.LayoutArquivo = laCNAB400;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30));
    TbkTitulo t;
    titulo341(t);
    t.EspecieDocumento = edDuplicataServico;
    c.Titulos.Add(t);
    // The same t is refilled after being added, which relies on the list holding its own copy;
    // otherwise both entries would show the second title.
    titulo341(t);
    // A title without a fine follows one whose fine is 2.00, so the fixture covers both forms.
    t.ValorMulta = Currency();
    t.ValorDocumento = Currency::fromRaw(12345600);
    t.TipoOcorrencia = toRemessaCancelarInstrucaoProtesto;
    t.EspecieDocumento = edFatura;
    t.InstrucaoCodificada01 = QStringLiteral("05");
    t.InstrucaoCodificada02 = QStringLiteral("10");
    // Four digits, short of the eight of a CEP, so the fixture also pins down how a short one is
    // written.
    t.Sacado.Endereco.CEP = QStringLiteral("1234");
    t.DiasParaProtesto = 3;
    c.Titulos.Add(t);
    test::pConfereFixture(QStringLiteral("cnab400_341.txt"), {{QStringLiteral("dois_titulos"), test::fLinhasRemessa(c)}});
}

TEST_F(Banco341, CommandTableAndItsRefusal)
{
    TbkTitulo t;
    titulo341(t);
    struct Caso {
        TTipoOcorrencia tipo;
        const char* codigo;
    } casos[] = {{toRemessaRegistrar, "01"},          {toRemessaBaixar, "02"},
                 {toRemessaConcederAbatimento, "04"}, {toRemessaCancelarAbatimento, "05"},
                 {toRemessaAlterarVencimento, "06"},  {toRemessaProtestar, "09"},
                 {toRemessaCancelarInstrucaoProtesto, "18"}, {toRemessaDispensarJuros, "47"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        t.TipoOcorrencia = c.tipo;
        EXPECT_EQ(TbkBanco341::CodigoComando(t), c.codigo);
    }

    QTemporaryDir pasta;
    TbkCobranca c;
    c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
    t.TipoOcorrencia = toRemessaConcederDesconto;
    c.Titulos.Add(t);
    EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }),
              u8("Ocorrência inválida em remessa - Nosso número: 12345678 / Seu número: 123"));
    // A valid command goes back in first; with the refused one still there, the next error could
    // come from the command and not from the bank code.
    c.Titulos[0].TipoOcorrencia = toRemessaRegistrar;
    c.Titulos[0].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("237"));
    QStringList linhas;
    // The bank class is called directly, so its own check of the title's bank answers, whatever
    // the code 237 would lead to.
    EXPECT_EQ(erroDe([&] { TbkBanco341::GerarRemessa(c, linhas); }), u8("Titulo não pertence ao banco 341 - Banco Itaú SA"));
    c.LayoutArquivo = laCNAB240;
    c.Titulos[0].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("341"));
    // With the bank code back at 341, the layout alone is the reason for the false, which comes
    // without an error.
    EXPECT_FALSE(c.GerarRemessa());
    // The refused command above used the same path, so this also shows that it left no file
    // behind.
    EXPECT_FALSE(QFile::exists(c.NomeArquivo));
}

TEST_F(Banco341, RejectionGroupsAndOccurrenceTexts)
{
    // The field is eight columns, read as four codes of two. In 03  1499 the text of 99 replaces
    // those before it; in 140001 the text of 14 stays because 00 and 01 have none.
    struct Grupo {
        const char* nome;
        const char* campo;
        const char* texto;
    } grupos[] = {
        {"the last group with a text wins", "03  1499",
         "FLASH INVÁLIDO - CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE"},
        {"a later group without a text keeps the earlier", "140001  ",
         "NOSSO NÚMERO - NOSSO NÚMERO JÁ REGISTRADO NO CADASTRO DO BANCO OU FORA DA FAIXA"},
        {"no group with a text", "  0000  ", ""},
        {"eight blanks", "        ", ""},
        {"the tab of code 11", "11      ", "CEP\t- CEP NÃO NUMÉRICO"},
    };
    for (const Grupo& g : grupos) {
        SCOPED_TRACE(g.nome);
        EXPECT_EQ(TbkBanco341::VerificaMotivoRejeicaoComando(QString::fromLatin1(g.campo)), u8(g.texto));
    }
    // A group that is neither blank nor a number stops the reading with an error that quotes it,
    // unlike a numeric code without a text, which is passed over.
    EXPECT_EQ(erroDe([] { TbkBanco341::VerificaMotivoRejeicaoComando(QStringLiteral("03AB    ")); }),
              u8("Arquivo retorno: \"AB\" não é um número."
                 " A leitura parou nesse ponto; confira se o arquivo é o retorno deste banco, sem alterações, "
                 "e leia-o de novo."));

    EXPECT_EQ(TbkBanco341::VerificaOcorrenciaOriginal(QStringLiteral("02")), "02-ENTRADA CONFIRMADA");
    EXPECT_EQ(TbkBanco341::VerificaOcorrenciaOriginal(QStringLiteral("54")),
              u8("54-TARIFA MENSAL  DE LIQUIDAÇÕES NA CARTEIRA"));
    // The code is trimmed first. 07 has no text, so the bare code comes back without a dash.
    EXPECT_EQ(TbkBanco341::VerificaOcorrenciaOriginal(QStringLiteral(" 07")), "07");
    EXPECT_EQ(TbkBanco341::VerificaOcorrenciaOriginal(QStringLiteral("  ")), "");
}

// Builds the header record. Layout positions count from 1 and QString indexes from 0, so the
// replace at 76 writes positions 77 to 79. The bank code must have three characters, or the
// record's width changes.
QString header341(const char* banco = "341")
{
    QString h = fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {80, "BANCO ITAU SA"},
                               {95, "141226"}, {109, "00042"}});
    h.replace(76, 3, QString::fromLatin1(banco));
    return h;
}

// Builds a detail record around the fields that vary. Each argument must fill its field exactly,
// two characters for ocorrencia and especie, six for vencimento and eight for motivos: another
// length would shift the columns after it and break the 400-column width.
QString detalhe341(const char* ocorrencia, const char* motivos, const char* especie = "08",
                   const char* vencimento = "311226")
{
    // Amounts are in cents, and they agree with each other: 1234.56 less 3.00 and 2.00 plus 0.33
    // gives the 1229.89 at position 254. At position 24, 123457 is the account 12345 followed by
    // its digit 7.
    QString l = fLinhaRetorno({{1, "102"},
                               {4, "11222333000181"},
                               {18, "0057"},
                               {24, "123457"},
                               {38, "123"},
                               {63, "12345678"},
                               {83, "109"},
                               {111, "150127"},
                               {117, "1234/1"},
                               {153, "0000000123456"},
                               {176, "0000000000250"},
                               {215, "0000000000000"},
                               {228, "0000000000300"},
                               {241, "0000000000200"},
                               {254, "0000000122989"},
                               {267, "0000000000033"},
                               {280, "0000000000010"},
                               {296, "160127"},
                               {325, "INDUSTRIA MODELO S.A."},
                               {393, "AA"}});
    l.replace(108, 2, QString::fromLatin1(ocorrencia));
    l.replace(146, 6, QString::fromLatin1(vencimento));
    l.replace(173, 2, QString::fromLatin1(especie));
    l.replace(377, 8, QString::fromLatin1(motivos));
    return l;
}

TEST_F(Banco341, ReturnRecordsBecomeTitles)
{
    // Each row makes one detail record and states what its title must hold. Occurrence 08 ends as
    // toRetornoLiquidado although its text speaks of a cartório, and the kinds blank and 10 both
    // become edOutros. Two-digit years turn at 70.
    struct Caso {
        const char* nome;
        const char* ocorrencia;
        const char* motivos;
        const char* especie;
        const char* vencimento;
        TTipoOcorrencia tipo;
        const char* descricao;
        const char* motivo;
        TEspecieDocumento especieLida;
        QDate dataVencimento;
    } casos[] = {
        {"02 confirmed", "02", "        ", "08", "311226", toRetornoRegistroConfirmado, "02-ENTRADA CONFIRMADA", "",
         edDuplicataServico, QDate(2026, 12, 31)},
        {"03 refused, the last group's text", "03", "03  1499", "01", "311226", toRetornoRegistroRecusado,
         "03-ENTRADA REJEITADA (NOTA 20 - TABELA 1)",
         "FLASH INVÁLIDO - CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE",
         edDuplicataMercantil, QDate(2026, 12, 31)},
        {"08 settled", "08", "        ", "13", "311226", toRetornoLiquidado, "08-LIQUIDAÇÃO EM CARTÓRIO", "",
         edNotaDebito, QDate(2026, 12, 31)},
        {"17 refused command", "17", "  0000  ", "  ", "311226", toRetornoComandoRecusado,
         "17-ALTERAÇÃO DE DADOS REJEITADOS (NOTA 20 - TABELA 2)", "", edOutros, QDate(2026, 12, 31)},
        {"07 has no description", "07", "        ", "10", "311226", toRetornoOutrasOcorrencias, "07", "", edOutros,
         QDate(2026, 12, 31)},
        {"45 protest costs", "45", "        ", "08", "311226", toRetornoDespesasProtesto,
         "45-DÉBITO MENSAL DE TARIFAS - PROTESTO", "", edDuplicataServico, QDate(2026, 12, 31)},
        {"51 fees", "51", "        ", "08", "311226", toRetornoDebitoTarifas,
         "51-TARIFA MENSAL REF A ENTRADAS BANCOS CORRESPONDENTES NA CARTEIRA", "", edDuplicataServico,
         QDate(2026, 12, 31)},
        {"zero due date stays empty", "06", "        ", "08", "000000", toRetornoLiquidado, "06-LIQUIDAÇÃO NORMAL", "",
         edDuplicataServico, QDate()},
        {"year 69 is 2069", "06", "        ", "08", "010169", toRetornoLiquidado, "06-LIQUIDAÇÃO NORMAL", "",
         edDuplicataServico, QDate(2069, 1, 1)},
        {"year 70 is 1970", "06", "        ", "08", "010170", toRetornoLiquidado, "06-LIQUIDAÇÃO NORMAL", "",
         edDuplicataServico, QDate(1970, 1, 1)},
    };
    // The rows go into a single return, in order between header and trailer, so a title's index is
    // also its row's index.
    QStringList linhas{header341()};
    for (const Caso& k : casos)
        linhas << detalhe341(k.ocorrencia, k.motivos, k.especie, k.vencimento);
    linhas << test::fTrailerRetorno();

    TbkCobranca c;
    ASSERT_TRUE(TbkBanco341::LerRetorno(c, linhas));
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 42);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
    // An ASSERT, because the loop below indexes casos by title and would read past the array if
    // there were more titles than rows.
    ASSERT_EQ(c.Titulos.Count(), int(std::size(casos)));
    for (int i = 0; i < c.Titulos.Count(); ++i) {
        SCOPED_TRACE(casos[i].nome);
        const TbkTitulo& t = c.Titulos[i];
        EXPECT_EQ(t.TipoOcorrencia, casos[i].tipo);
        EXPECT_EQ(t.OcorrenciaOriginal, casos[i].ocorrencia);
        EXPECT_EQ(t.DescricaoOcorrenciaOriginal, u8(casos[i].descricao));
        EXPECT_EQ(t.MotivoRejeicaoComando, u8(casos[i].motivo));
        EXPECT_EQ(t.EspecieDocumento, casos[i].especieLida);
        EXPECT_EQ(t.DataVencimento, casos[i].dataVencimento);
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "341");
        EXPECT_EQ(t.Cedente.Nome, "CLINICA EXEMPLO");
        EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
        EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "0057");
        EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "12345");
        // The record has one account field; the cedente code and its digit are expected to repeat
        // the account and its digit.
        EXPECT_EQ(t.Cedente.CodigoCedente, "12345");
        EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "7");
        EXPECT_EQ(t.Cedente.DigitoCodigoCedente, "7");
        EXPECT_EQ(t.NossoNumero, "12345678");
        EXPECT_EQ(t.Carteira, "109");
        EXPECT_EQ(t.DataOcorrencia, QDate(2027, 1, 15));
        EXPECT_EQ(t.DataCredito, QDate(2027, 1, 16));
        EXPECT_EQ(t.ValorDocumento, Currency::fromRaw(12345600));
        EXPECT_EQ(t.ValorLancamento, Currency::fromRaw(12298900));
        EXPECT_EQ(t.Sacado.Nome.trimmed(), "INDUSTRIA MODELO S.A.");
        EXPECT_EQ(t.Sacado.TipoInscricao, tiOutro);
        EXPECT_EQ(t.CodigoLiquidacao, "AA"); // kept by the list's copy
    }
}

TEST_F(Banco341, ReturnRefusals)
{
    // One TbkCobranca serves all the cases, so each refusal must leave it without titles.
    // NomeArquivo is set because the message for a file that is not a return quotes it.
    TbkCobranca c;
    c.NomeArquivo = QStringLiteral("retorno.ret");
    const QString trailer = test::fTrailerRetorno();
    struct Caso {
        const char* nome;
        QStringList linhas;
        const char* mensagem;
        TLayoutArquivo layout;
    } casos[] = {
        {"empty", {}, "O retorno está vazio. Não há dados para processar", laCNAB400},
        {"CNAB240 is refused, not read as empty", {QString(240, QLatin1Char('0')), trailer},
         "A leitura de arquivo retorno no layout CNAB240 do banco 341 - Banco Itaú SA não está disponível. Peça ao "
         "banco o retorno no layout CNAB400.",
         laCNAB240},
        {"another length", {QString(300, QLatin1Char(' '))}, "Tamanho de registro inválido: 300", laOutro},
        {"not a return", {fLinhaRetorno({{1, "01REMESSA01COBRANCA"}}), trailer},
         "retorno.ret não é um arquivo de retorno de cobrança", laCNAB400},
        {"a header of another bank", {header341("001"), trailer},
         "Este não é um retorno de cobrança do banco 341 - Banco Itaú SA", laCNAB400},
        {"a malformed document kind", {header341(), detalhe341("02", "        ", "0X"), trailer},
         "Linha 2 do arquivo retorno, posições 174 a 175: \"0X\" não é um número."
         " A leitura parou nesse ponto; confira se o arquivo é o retorno deste banco, sem alterações, "
         "e leia-o de novo.", laCNAB400},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Put back before each case, so that the laOutro left by the 300-column case cannot reach
        // the check of the next one.
        c.LayoutArquivo = laCNAB400;
        EXPECT_EQ(erroDe([&] { TbkBanco341::LerRetorno(c, k.linhas); }), u8(k.mensagem));
        EXPECT_EQ(c.LayoutArquivo, k.layout);
        EXPECT_EQ(c.Titulos.Count(), 0);
    }
    // LerRetorno settles the layout by the record's width, so the 399-column header goes straight
    // to the CNAB400 reader to reach that reader's own length check. The loop ended with
    // laCNAB400, so the laOutro checked below comes from this call.
    QString curta = header341().left(399);
    EXPECT_EQ(erroDe([&] { TbkBanco341::LerRetornoCNAB400(c, {curta, trailer}); }),
              "Tamanho de registro diferente de 400 bytes. Tamanho = 399 bytes");
    EXPECT_EQ(c.LayoutArquivo, laOutro);
}

} // namespace
