// Bank 104: the nosso-número digit, the free field and slip texts, the
// CNAB400 and CNAB240 remittances against their fixtures, the refusals, and
// both return readers on records made from the remittance's titles.

#include "CNABTeste.h"

#include "bankcollection/bancos/bkCob104.h"
#include "bankcollection/bancos/bkRegistraBancos.h"
#include "bankcollection/cobranca/bkArquivo.h"

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::fLinhaRetorno;
using vemo::test::u8;

namespace {

// Checks the remittance and the return of the bank in both layouts, along with the digits and
// texts they share. titulo104 and cobranca give the common title and collection, which titulos400
// and titulos240 vary for the fixtures. The return tests go the other way: header400 and
// detalhe400, or header240, lote240, par240 and trailer240, build records that LerRetorno turns
// back into titles. The banks must be registered before a title or a collection is asked for
// anything that depends on its bank, so the suite does it once at the start. Refusal tests start
// from valid data and change one thing per case.
class Banco104 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registraBancos(); }
};

void titulo104(TbkTitulo& t)
{
    // The account 1448 and the cedente code 200456 are separate numbers. The slip text and the
    // free field use the code, while DigitoAgenciaConta works on the agency and the account.
    test::pTituloBancoTeste(t, {.banco = "104", .agencia = "1234", .digitoAgencia = "5", .conta = "1448",
                                .digitoConta = "1", .cedente = "200456", .digitoCedente = "9",
                                .cnpjCedente = test::kCnpjCedenteTeste, .cnpjSacado = test::kCnpjSacadoTeste,
                                .carteira = "01", .nossoNumero = "123", .clienteEmite = true,
                                .valor = Currency::fromRaw(12345600)});
    t.Sacado.ContaBancaria.CodigoAgencia = QStringLiteral("321");
}

// The number and the time are fixed because they would otherwise change the remittance from run to
// run and break the comparison with the fixtures. The movement is set here as well, so a test that
// wants another one has to set it after this call.
void cobranca(TbkCobranca& c, TLayoutArquivo layout)
{
    c.LayoutArquivo = layout;
    c.NumeroArquivo = 7;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 15));
    c.TipoMovimento = tmRemessa;
}

TEST_F(Banco104, WorkedValuesOfTheDigitsAndTheFreeField)
{
    struct Caso {
        const char* carteira;
        const char* nosso;
        const char* digito;
        const char* campoLivre;
    } casos[] = {
        // B = 1, 4, twelve zeros and 123: "000" "1" "000" "4" "000000123".
        {"01", "123", "1", "2004569000100040000001231"},
        {"1", "123", "1", "2004569000100040000001231"},
        {"02", "987654321012345", "9", "2004569987265443210123452"},
        // Seventeen characters are the whole number: the wallet does not enter.
        {"01", "24000000000000777", "7", nullptr},
    };
    // The digit is modulus 11 with weights 2 to 9 from the right over wallet, issuer and fifteen
    // digits. For 14000000000000123 the sum is 6 + 6 + 4 + 36 + 2 = 54, which leaves 10, and 11 -
    // 10 = 1.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        TbkTitulo t;
        titulo104(t);
        // Wallets "01" and "1" must give the same digit and the same free field, so the wallet is
        // compared without regard to its leading zero.
        t.Carteira = QString::fromLatin1(c.carteira);
        t.NossoNumero = QString::fromLatin1(c.nosso);
        EXPECT_EQ(TbkBanco104::CalcularDigitoNossoNumero(t), c.digito);
        EXPECT_EQ(t.DigitoNossoNumero(), c.digito); // through the registry
        if (c.campoLivre) {
            // The field is the cedente code 200456 with its digit 9, then the number cut in three
            // with the wallet and issuer digits between the parts, then a digit over the 24 before
            // it. For 987654321012345 the parts are 987, 654 and 321012345, with 2 and 4 between
            // them.
            EXPECT_EQ(TbkBanco104::GetCampoLivreCodigoBarra(t), c.campoLivre);
            EXPECT_EQ(t.CodigoBarra().Codigo.mid(19), c.campoLivre);
        }
    }
    TbkTitulo t;
    titulo104(t);
    // 6*2 + 5*3 + 4*4 + 2*7 = 57 leaves 2 in modulus 11, and 11 - 2 = 9, the same digit titulo104
    // sets by hand.
    EXPECT_EQ(TbkBanco104::DigitoCodigoCedente(t), "9");
    // The agency is padded to five digits and the account to twelve before the sum. It comes to
    // 119, which leaves 9, so the digit is 2; other widths would move the weights of the agency.
    EXPECT_EQ(TbkBanco104::DigitoAgenciaConta(t.Cedente.ContaBancaria), "2"); // 01234 000000001448
    EXPECT_EQ(TbkBanco104::GetNomeBanco(), "Caixa Econ. Federal");
}

TEST_F(Banco104, SlipTexts)
{
    // The wallet decides both the first digit of the printed number and the letters RG or SR. A
    // kind without an abbreviation, as edWarrant here, gives an empty text and no error.
    struct Caso {
        const char* carteira;
        TEspecieDocumento especie;
        const char* nosso;
        const char* textoCarteira;
        const char* textoEspecie;
    } casos[] = {
        {"01", edDuplicataServico, "14000000000000123-1", "RG", "DS"},
        {"02", edDuplicataMercantialIndicacao, "24000000000000123-0", "SR", "DMI"},
        {"01", edApoliceSeguro, "14000000000000123-1", "RG", "AP"},
        {"01", edWarrant, "14000000000000123-1", "RG", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.textoEspecie);
        TbkTitulo t;
        titulo104(t);
        t.Carteira = QString::fromLatin1(c.carteira);
        t.EspecieDocumento = c.especie;
        QString agencia, nosso, carteira, especie;
        TbkBanco104::FormatarBoleto(t, agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, "1234/200456-9");
        // The second case covers a remainder of 1: 24000000000000123 sums to 56, 11 - 1 would be
        // 10, and the digit is written as 0.
        EXPECT_EQ(nosso, c.nosso);
        EXPECT_EQ(carteira, c.textoCarteira);
        EXPECT_EQ(especie, c.textoEspecie);
    }
}

TEST_F(Banco104, AWalletOfAnotherBankIsRefusedEverywhere)
{
    TbkTitulo t;
    titulo104(t);
    t.Carteira = QStringLiteral("14");
    // The three refusals below must give this same text, which names the title by its numbers and
    // says which wallets are accepted.
    const QString msg = u8("A carteira \"14\" do título (Seu número: 123 / Nosso número: 123 / Documento: 1234/1) não é "
                           "uma carteira do banco 104 - Caixa Econ. Federal. Use a carteira 01 (registrada) ou 02 (sem "
                           "registro) na conta de cobrança e tente de novo.");
    QString a, b, c, d;
    // The digit alone goes without the wallet (a returned title has none).
    EXPECT_EQ(TbkBanco104::CalcularDigitoNossoNumero(t), "3"); // 4 and 000000000000123
    EXPECT_EQ(erroDe([&] { TbkBanco104::GetCampoLivreCodigoBarra(t); }), msg);
    EXPECT_EQ(erroDe([&] { TbkBanco104::FormatarBoleto(t, a, b, c, d); }), msg);
    TbkCobranca cob;
    cobranca(cob, laCNAB400);
    cob.Titulos.Add(t);
    QStringList linhas;
    // The remittance is refused as a whole, not written without the title.
    EXPECT_EQ(erroDe([&] { TbkBanco104::GerarRemessa(cob, linhas); }), msg);
}

// Three titles of the CNAB400 remittance: a registration with instructions,
// fine, interest, discount and protest; a write-off of a title the bank
// numbers (its nosso número is not sent) without protest days; a due-date
// change of a cheque with one protest day.
void titulos400(TbkCobranca& c)
{
    cobranca(c, laCNAB400);
    TbkTitulo t;
    titulo104(t);
    // Two free-text instructions go with the first title, so the fixture also shows where their
    // texts land in the file.
    t.Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias"), QStringLiteral("Multa de 2%")};
    t.ValorMulta = Currency::fromInt(2);
    t.ValorMoraJuros = Currency::fromRaw(3300);
    t.ValorDesconto = Currency::fromInt(10);
    t.ValorIOF = Currency::fromRaw(1200);
    t.ValorAbatimento = Currency::fromInt(1);
    t.DiasParaProtesto = 5;
    t.EspecieDocumento = edDuplicataServico;
    t.AceiteDocumento = adSim;
    c.Titulos.Add(t);

    titulo104(t);
    t.Carteira = QStringLiteral("02");
    // The issuer decides whether the number is sent, so 999 is there to show that it stays out of
    // the record.
    t.EmissaoBoleto = ebBancoEmite;
    t.NossoNumero = QStringLiteral("999");
    t.SeuNumero = QStringLiteral("124");
    t.TipoOcorrencia = toRemessaBaixar;
    t.EspecieDocumento = edDuplicataMercantil;
    t.Sacado.TipoInscricao = tiPessoaFisica;
    // The document number is given with its punctuation, as a user may type it, and the payer type
    // is changed along with it so that the two agree.
    t.Sacado.NumeroCPFCGC = QStringLiteral("123.456.789-09");
    c.Titulos.Add(t);

    titulo104(t);
    t.NossoNumero = QStringLiteral("125");
    t.SeuNumero = QStringLiteral("125");
    t.TipoOcorrencia = toRemessaAlterarVencimento;
    t.EspecieDocumento = edCheque;
    t.DiasParaProtesto = 1;
    c.Titulos.Add(t);
}

TEST_F(Banco104, Cnab400RemittanceMatchesTheFixture)
{
    TbkCobranca c;
    titulos400(c);
    // The fixture is compared under the section name "titulos". A change to titulos400 or to the
    // layout needs the stored lines changed with it.
    test::pConfereFixture(QStringLiteral("cnab400_104.txt"), {{QStringLiteral("titulos"), test::fLinhasRemessa(c)}});
}

TEST_F(Banco104, Cnab400RemittanceRefusals)
{
    // muda receives the title before it is added to the collection, so each case spoils only the
    // second title.
    struct Caso {
        const char* nome;
        std::function<void(TbkTitulo&)> muda;
        const char* mensagem;
    } casos[] = {
        {"a title of another bank", [](TbkTitulo& o) { o.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("237")); },
         "Titulo não pertence ao banco 104 - Caixa Econ. Federal"},
        {"a command the layout cannot say", [](TbkTitulo& o) { o.TipoOcorrencia = toRemessaProtestar; },
         "Ocorrência inválida em remessa - Nosso número: 123 / Seu número: 123"},
        {"a reissue by the bank", [](TbkTitulo& o) { o.EmissaoBoleto = ebBancoReemite; },
         "Identificação inválida de emissão de boleto em remessa - Nosso número: 123 / Seu número: 123"},
        {"negative protest days", [](TbkTitulo& o) { o.DiasParaProtesto = -3; },
         "O valor -3 do título (Seu número: 123 / Nosso número: 123 / Documento: 1234/1) é negativo e não pode ser "
         "escrito no campo da posição 392 do arquivo remessa. O arquivo não foi gerado; corrija o título e gere a "
         "remessa de novo."},
    };
    QTemporaryDir pasta;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        TbkCobranca c;
        cobranca(c, laCNAB400);
        c.NomeArquivo = pasta.filePath(QStringLiteral("remessa.txt"));
        TbkTitulo t;
        titulo104(t);
        // A valid title goes in first. The refusal of the second must still stop the whole
        // remittance, so no file may hold just the first one.
        c.Titulos.Add(t);
        k.muda(t);
        c.Titulos.Add(t);
        EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }), u8(k.mensagem));
        // The name points into an empty temporary folder, so a file found here can only have been
        // written by a refused remittance.
        EXPECT_FALSE(QFile::exists(c.NomeArquivo));
    }
    TbkCobranca vazia;
    QStringList linhas;
    vazia.LayoutArquivo = laOutro;
    // With no titles and an unknown layout the answer is false and not an error, so the layout is
    // looked at before the titles are counted. With laCNAB400 the same empty collection raises the
    // error below.
    EXPECT_FALSE(TbkBanco104::GerarRemessa(vazia, linhas));
    vazia.LayoutArquivo = laCNAB400;
    EXPECT_EQ(erroDe([&] { TbkBanco104::GerarRemessa(vazia, linhas); }), u8("Não há títulos para gerar remessa"));
}

QString header400(const char* data = "141226", const char* banco = "104")
{
    // In this layout the file number stands at position 390, near the end of the record.
    QString h = fLinhaRetorno({{1, "02RETORNO01COBRANCA"}, {47, "CLINICA EXEMPLO"}, {80, "C ECON FEDERAL"},
                               {95, data}, {390, "00007"}});
    h.replace(76, 3, QString::fromLatin1(banco));
    return h;
}

// The return detail of a title as the bank sends it back: the numbers and
// amounts of the remittance's titles at the return's positions.
QString detalhe400(const char* seuNumero, const char* nosso, const char* carteira, const char* ocorrencia,
                   const char* vencimento, const char* valor, const char* juros, const char* desconto)
{
    // These fields are the same for each title. The amounts are cents in thirteen digits, so
    // 0000000123000 at position 254 is 1230.00; the agency 1234 and the code 200456 follow one
    // another from position 18.
    QString l = fLinhaRetorno({{1, "1"},
                               {2, "02"},
                               {4, "11222333000181"},
                               {18, "1234"},
                               {22, "200456"},
                               {111, "150127"},
                               {176, "0000000000250"},
                               {215, "0000000000012"},
                               {228, "0000000000100"},
                               {254, "0000000123000"},
                               {280, "0000000000010"},
                               {294, "160127"}});
    // Takes positions counted from 1, as fLinhaRetorno does, and replaces text of equal length so
    // that the record stays at its size.
    const auto poe = [&l](int inicio, const char* texto) {
        const QString t = QString::fromLatin1(texto);
        l.replace(inicio - 1, t.size(), t);
    };
    poe(32, seuNumero);
    poe(59, nosso);
    poe(107, carteira);
    poe(109, ocorrencia);
    // The 25 characters given by the tests run on to position 141, which still ends before the due
    // date at 147.
    poe(117, seuNumero);
    poe(147, vencimento);
    poe(153, valor);
    poe(241, desconto);
    poe(267, juros);
    return l;
}

TEST_F(Banco104, Cnab400ReturnReadsBackTheRemittedTitles)
{
    const QStringList linhas{
        header400(),
        detalhe400("0000000000000000000000123", "000000000000123", "01", "21", "100127", "0000000123456",
                   "0000000000033", "0000000001000"),
        detalhe400("0000000000000000000000124", "000000000000999", "02", "02", "000000", "0000000123456",
                   "0000000000000", "0000000000000"),
        detalhe400("0000000000000000000000125", "000000000000125", "01", "05", "200127", "0000000123456",
                   "0000000000000", "0000000000000"),
        test::fTrailerRetorno()};
    TbkCobranca c;
    // The collection starts empty, so the layout, number and date checked below have to come from
    // the records.
    ASSERT_TRUE(TbkBanco104::LerRetorno(c, linhas));
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 7);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
    // Holds what differs between the three titles. The values that are alike are compared directly
    // in the loop.
    struct Esperado {
        const char* seuNumero;
        const char* nosso;
        const char* carteira;
        TTipoOcorrencia tipo;
        QDate vencimento;
        Currency juros, desconto;
    } esperados[] = {
        {"0000000000000000000000123", "000000000000123", "01", toRetornoLiquidado, QDate(2027, 1, 10),
         Currency::fromRaw(3300), Currency::fromInt(10)},
        // A due date of zeros is no date.
        {"0000000000000000000000124", "000000000000999", "02", toRetornoBaixado, QDate(), Currency(), Currency()},
        {"0000000000000000000000125", "000000000000125", "01", toRetornoVencimentoAlterado, QDate(2027, 1, 20),
         Currency(), Currency()},
    };
    ASSERT_EQ(c.Titulos.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const TbkTitulo& t = c.Titulos[i];
        const Esperado& e = esperados[i];
        EXPECT_EQ(t.SeuNumero, e.seuNumero);
        // Only ten characters are kept here, and for these zero-padded numbers all ten are zeros.
        // The full number is in SeuNumero.
        EXPECT_EQ(t.NumeroDocumento, QString::fromLatin1(e.seuNumero).left(10));
        EXPECT_EQ(t.NossoNumero, e.nosso);
        EXPECT_EQ(t.Carteira, e.carteira);
        EXPECT_EQ(t.TipoOcorrencia, e.tipo);
        EXPECT_EQ(t.DataVencimento, e.vencimento);
        EXPECT_EQ(t.ValorDocumento, Currency::fromRaw(12345600));
        EXPECT_EQ(t.ValorMoraJuros, e.juros);
        EXPECT_EQ(t.ValorDesconto, e.desconto);
        EXPECT_EQ(t.ValorIOF, Currency::fromRaw(1200));
        EXPECT_EQ(t.ValorAbatimento, Currency::fromInt(1));
        // 1230.00 is the amount credited, which is not the face value of 1234.56, so a reader that
        // mixed the two fields would fail here.
        EXPECT_EQ(t.ValorLancamento, Currency::fromInt(1230));
        EXPECT_EQ(t.ValorOutrosCreditos, Currency::fromRaw(1000));
        EXPECT_EQ(t.ValorDespesaCobranca, Currency::fromRaw(25000));
        EXPECT_EQ(t.DataOcorrencia, QDate(2027, 1, 15));
        EXPECT_EQ(t.DataCredito, QDate(2027, 1, 16));
        EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaJuridica);
        EXPECT_EQ(t.Cedente.NumeroCPFCGC, "11222333000181");
        EXPECT_EQ(t.Cedente.Nome, "CLINICA EXEMPLO");
        EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Codigo(), "104");
        EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "1234");
        // The account is expected to hold the cedente code, since the record carries no separate
        // account number.
        EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "200456");
        EXPECT_EQ(t.Cedente.CodigoCedente, "200456");
        EXPECT_TRUE(t.MotivoRejeicaoComando.isEmpty());
    }
}

TEST_F(Banco104, Cnab400RejectionReasonIsTheRawCodeAt80)
{
    // Codes come as three digits. Those with a known text are shown with two, so 009 gives "09 -
    // ...", while 007 has no text of its own and keeps all three before "Outros motivos".
    struct Caso {
        const char* ocorrencia;
        const char* codigo;
        const char* motivo;
    } casos[] = {
        {"99", "009", "09 - Nosso Numero nao Pertence ao Beneficiário"},
        {"99", "082", "82 - CNPJ/CPF  do  Pagador  Inválido  (Dígito  não  Confere)"},
        {"99", "007", "007 - Outros motivos"},
        {"21", "009", ""}, // only a refusal has a reason
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.codigo);
        QString d = detalhe400("0000000000000000000000123", "000000000000123", "01", k.ocorrencia, "100127",
                               "0000000123456", "0000000000033", "0000000001000");
        // Index 79 is position 80. The code is written over the finished record because detalhe400
        // leaves those three characters alone.
        d.replace(79, 3, QString::fromLatin1(k.codigo));
        TbkCobranca c;
        ASSERT_TRUE(TbkBanco104::LerRetorno(c, {header400(), d, test::fTrailerRetorno()}));
        ASSERT_EQ(c.Titulos.Count(), 1);
        EXPECT_EQ(c.Titulos[0].MotivoRejeicaoComando, QString::fromUtf8(k.motivo));
    }
}

TEST_F(Banco104, ReturnRefusalsAndEmptyFields)
{
    TbkCobranca c;
    // The name is set without any such file existing, because the refusal of a wrong header quotes
    // it. The lines are passed in directly.
    c.NomeArquivo = QStringLiteral("retorno.ret");
    const QString trailer = test::fTrailerRetorno();
    // The last field is the layout the collection must hold after the refusal. The cases meant to
    // reach the header checks carry two trailers, because a header alone is refused as empty.
    struct Caso {
        const char* nome;
        QStringList linhas;
        const char* mensagem;
        TLayoutArquivo layout;
    } casos[] = {
        {"no lines", {}, "O retorno está vazio. Não há dados para processar", laCNAB400},
        {"another length", {QString(399, QLatin1Char(' '))}, "Tamanho de registro inválido: 399", laOutro},
        {"a header alone", {header400()}, "O retorno está vazio. Não há dados para processar", laCNAB400},
        {"not a return", {fLinhaRetorno({{1, "01REMESSA01COBRANCA"}}), trailer, trailer},
         "retorno.ret não é um arquivo de retorno de cobrança com layout CNAB400", laCNAB400},
        {"another bank", {header400("141226", "237"), trailer, trailer},
         "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal", laCNAB400},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Set again for each case, since the record of 399 characters leaves the collection at
        // laOutro. With no lines there is no length to judge by, and the layout stays as it was.
        c.LayoutArquivo = laCNAB400;
        EXPECT_EQ(erroDe([&] { TbkBanco104::LerRetorno(c, k.linhas); }), u8(k.mensagem));
        EXPECT_EQ(c.LayoutArquivo, k.layout);
    }
    // A header date of zeros or blanks is no date; a file number of blanks is 0.
    for (const char* data : {"000000", "      "}) {
        QString h = header400(data);
        h.replace(389, 5, QStringLiteral("     "));
        ASSERT_TRUE(TbkBanco104::LerRetorno(c, {h, trailer, trailer}));
        EXPECT_FALSE(c.DataArquivo.isValid());
        EXPECT_EQ(c.NumeroArquivo, 0);
        // Trailers give no titles, and a return without titles is still read with success once it
        // has enough lines.
        EXPECT_EQ(c.Titulos.Count(), 0);
    }
}

// Two titles of the CNAB240 remittance: a registration with interest from
// its own date, a dated discount, a rebate, protest 5 days and write-off 30
// days after the due date; a write-off of a title the bank issues, without
// interest or discount, a protest date before the due date and an insurance
// policy.
void titulos240(TbkCobranca& c)
{
    cobranca(c, laCNAB240);
    TbkTitulo t;
    titulo104(t);
    t.ValorMoraJuros = Currency::fromRaw(3300);
    // The interest date is the day after the due date of 10 January, so the fixture shows that the
    // title's own date is sent.
    t.DataMoraJuros = QDate(2027, 1, 11);
    t.ValorDesconto = Currency::fromInt(10);
    t.DataDesconto = QDate(2027, 1, 5);
    t.ValorAbatimento = Currency::fromInt(1);
    t.DataProtesto = QDate(2027, 1, 15);
    // From 10 January to 9 February there are 21 + 9 = 30 days, the count the write-off has to
    // give.
    t.DataBaixa = QDate(2027, 2, 9);
    t.EspecieDocumento = edDuplicataServico;
    t.AceiteDocumento = adSim;
    c.Titulos.Add(t);

    // The second title starts again from titulo104, and only then are the fields that make it a
    // write-off changed.
    titulo104(t);
    t.EmissaoBoleto = ebBancoEmite;
    t.NossoNumero = QStringLiteral("124");
    t.SeuNumero = QStringLiteral("124");
    t.TipoOcorrencia = toRemessaBaixar;
    t.EspecieDocumento = edApoliceSeguro;
    t.DataProtesto = QDate(2027, 1, 10);
    t.Sacado.TipoInscricao = tiOutro;
    c.Titulos.Add(t);
}

TEST_F(Banco104, Cnab240RemittanceMatchesTheFixture)
{
    TbkCobranca dois;
    titulos240(dois);
    TbkCobranca teste;
    cobranca(teste, laCNAB240);
    // This has to follow cobranca, which sets tmRemessa and would undo it.
    teste.TipoMovimento = tmRemessaTeste;
    TbkTitulo t;
    titulo104(t);
    teste.Titulos.Add(t);
    const QStringList um = test::fLinhasRemessa(teste);
    // Four records frame the file and its batch, and the single title adds two, so 4 + 2 = 6.
    EXPECT_EQ(um.size(), 6); // header, batch header, P, Q, batch trailer, file trailer
    // The last argument is the record width, given here because this layout uses lines of 240
    // characters.
    test::pConfereFixture(QStringLiteral("cnab240_104.txt"),
                          {{QStringLiteral("titulos"), test::fLinhasRemessa(dois)}, {QStringLiteral("teste"), um}}, 240);
}

TEST_F(Banco104, Cnab240RemittanceRefusals)
{
    TbkCobranca c;
    cobranca(c, laCNAB240);
    QStringList linhas;
    // The empty collection is tried first; the same collection then gets its titles for the
    // refusals that follow.
    EXPECT_EQ(erroDe([&] { TbkBanco104::GerarRemessa(c, linhas); }), u8("Não há títulos para gerar remessa"));
    TbkTitulo t;
    titulo104(t);
    c.Titulos.Add(t);
    // The number 77 sets the second title apart, so the messages prove which of the two was
    // refused.
    t.NossoNumero = QStringLiteral("77");
    t.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("001"));
    c.Titulos.Add(t);
    EXPECT_EQ(erroDe([&] { TbkBanco104::GerarRemessa(c, linhas); }),
              u8("O título (Nosso Número: 77) não pertence ao banco 104 (Caixa Econ. Federal)"));
    // The bank is put right before the command is spoiled, otherwise the title would still have
    // two faults and the bank refusal could come instead.
    c.Titulos[1].Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("104"));
    c.Titulos[1].TipoOcorrencia = toRemessaDebitarEmConta;
    EXPECT_EQ(erroDe([&] { TbkBanco104::GerarRemessa(c, linhas); }),
              u8("Ocorrência inválida em remessa - Nosso número: 77 / Seu número: 123"));
}

// The parameters let a refusal test spoil one mark at a time: the bank, the type that tells a
// return ('2') from a remittance ('1'), or the record type that makes the line a header ('0').
QString header240(const char* banco = "104", char tipo = '2', char registro = '0')
{
    return test::fHeaderRetorno240(banco, {{18, "2"},
                                     {19, "11222333000181"},
                                     {33, "00000000000000000000"},
                                     {53, "01234"},
                                     {58, "5"},
                                     {59, "200456"},
                                     {65, "00000000"},
                                     {73, "CLINICA EXEMPLO"}}, tipo, registro);
}

// The date and number of the file are read from the batch header in this layout: zeros in this
// date leave DataArquivo without a date. Dates here have four digits for the year, unlike those of
// CNAB400.
QString lote240(const char* data = "14122026", const char* numero = "00000007")
{
    return test::fLoteRetorno240("104", data, numero);
}

// '5' closes the batch and '9' closes the file; a complete return needs both, in that order.
QString trailer240(char tipo)
{
    return test::fTrailerRetorno240("104", tipo);
}

// The texts must already have the width of their fields, since they are placed as they are:
// amounts in fifteen digits of cents, dates as day, month and four-digit year.
struct Par {
    const char* ocorrencia;
    const char* motivo;
    const char* nosso;
    const char* seuNumero;
    const char* vencimento;
    const char* valor;
    const char* juros;
    const char* desconto;
    const char* credito;
};

// A T and a U segment of a title at the return's positions.
QStringList par240(const Par& p)
{
    // The record starts with bank 104, batch 0001 and record type 3. This segment says which title
    // it is and holds the occurrence, due date, face value, payer, bank fee and reason codes.
    const QString t = fLinhaRetorno({{1, "10400013"},
                                     {14, "T"},
                                     {16, p.ocorrencia},
                                     {40, "14"},
                                     {42, p.nosso},
                                     {59, p.seuNumero},
                                     {74, p.vencimento},
                                     {82, p.valor},
                                     {133, "2"},
                                     {135, "44555666000199"},
                                     {149, "INDUSTRIA MODELO SA"},
                                     {199, "000000000000250"},
                                     {214, p.motivo}},
                                    240);
    // The money that moved is in this segment: interest, discount, rebate and other credits, with
    // the dates of the occurrence and of the credit. It carries no title number, so it belongs to
    // the T segment before it.
    const QString u = fLinhaRetorno({{1, "10400013"},
                                     {14, "U"},
                                     {18, p.juros},
                                     {33, p.desconto},
                                     {48, "000000000000100"},
                                     {63, "000000000000000"},
                                     {108, "000000000000000"},
                                     {123, "000000000000010"},
                                     {138, "15012027"},
                                     {146, p.credito}},
                                    240);
    return {t, u};
}

TEST_F(Banco104, Cnab240ReturnReadsEachPairIntoItsOwnTitle)
{
    // The remittance's two titles come back: the first settled with its
    // interest and discount, the second written off without them (its
    // credit date of zeros is no date).
    QStringList linhas{header240(), lote240()};
    // This pair has interest and discount and the next has none, so a value carried over from one
    // title to the other would show.
    linhas << par240({"06", "  ", "000000000000123", "00000000123", "10012027", "000000000123456", "000000000000033",
                      "000000000001000", "16012027"});
    linhas << fLinhaRetorno({{1, "10400013"}, {14, "Y"}}, 240); // another segment: passed over
    linhas << par240({"09", "  ", "000000000000124", "00000000124", "10012027", "000000000123456", "000000000000000",
                      "000000000000000", "00000000"});
    linhas << trailer240('5') << trailer240('9');
    TbkCobranca c;
    ASSERT_TRUE(TbkBanco104::LerRetorno(c, linhas));
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(c.NumeroArquivo, 7);
    EXPECT_EQ(c.DataArquivo.date(), QDate(2026, 12, 14));
    // Five records lie between the headers and trailers: two pairs and the Y segment, which must
    // neither add a title nor break the pairing.
    ASSERT_EQ(c.Titulos.Count(), 2);
    // References into the collection; adding or removing titles while they are in use could leave
    // them invalid.
    const TbkTitulo& a = c.Titulos[0];
    const TbkTitulo& b = c.Titulos[1];
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(b.TipoOcorrencia, toRetornoBaixado);
    EXPECT_EQ(a.OcorrenciaOriginal, "06");
    EXPECT_EQ(a.NossoNumero, "000000000000123");
    EXPECT_EQ(b.NossoNumero, "000000000000124");
    EXPECT_EQ(a.SeuNumero, "00000000123");
    EXPECT_EQ(b.SeuNumero, "00000000124");
    EXPECT_EQ(a.ValorMoraJuros, Currency::fromRaw(3300));
    EXPECT_EQ(b.ValorMoraJuros, Currency());
    EXPECT_EQ(a.ValorDesconto, Currency::fromInt(10));
    EXPECT_EQ(b.ValorDesconto, Currency());
    EXPECT_EQ(a.DataCredito, QDate(2027, 1, 16));
    EXPECT_FALSE(b.DataCredito.isValid());
    for (const TbkTitulo* t : {&a, &b}) {
        EXPECT_EQ(t->DataVencimento, QDate(2027, 1, 10));
        EXPECT_EQ(t->ValorDocumento, Currency::fromRaw(12345600));
        EXPECT_EQ(t->ValorAbatimento, Currency::fromInt(1));
        EXPECT_EQ(t->ValorOutrosCreditos, Currency::fromRaw(1000));
        EXPECT_EQ(t->ValorDespesaCobranca, Currency::fromRaw(25000));
        EXPECT_EQ(t->DataOcorrencia, QDate(2027, 1, 15));
        EXPECT_EQ(t->Sacado.TipoInscricao, tiPessoaJuridica);
        EXPECT_EQ(t->Sacado.NumeroCPFCGC, "44555666000199");
        EXPECT_EQ(t->Sacado.Nome, "INDUSTRIA MODELO SA");
        EXPECT_EQ(t->Cedente.TipoInscricao, tiPessoaJuridica);
        // The cedente's data stand only in the file header, so both titles must receive the same
        // copy of them.
        EXPECT_EQ(t->Cedente.NumeroCPFCGC, "11222333000181");
        EXPECT_EQ(t->Cedente.CodigoCedente, "200456");
        // The header built here gives a digit for the agency alone, so the digits of the code and
        // of the account stay empty.
        EXPECT_EQ(t->Cedente.DigitoCodigoCedente, "");
        EXPECT_EQ(t->Cedente.Nome, "CLINICA EXEMPLO");
        EXPECT_EQ(t->Cedente.ContaBancaria.Banco.Codigo(), "104");
        // Here the agency keeps the five characters of its field, leading zero included, whereas
        // the CNAB400 return gives 1234.
        EXPECT_EQ(t->Cedente.ContaBancaria.CodigoAgencia, "01234");
        EXPECT_EQ(t->Cedente.ContaBancaria.DigitoAgencia, "5");
        EXPECT_EQ(t->Cedente.ContaBancaria.NumeroConta, "200456");
        EXPECT_EQ(t->Cedente.ContaBancaria.DigitoConta, "");
    }
}

TEST_F(Banco104, Cnab240RejectionsAndRefusals)
{
    // The occurrence decides whether the code is a reason at all: 08 is a text under 03 but gives
    // nothing under 02 or 50. Occurrence 50 must still give a title, of the type for other
    // occurrences.
    struct Caso {
        const char* ocorrencia;
        const char* codigo;
        TTipoOcorrencia tipo;
        const char* motivo;
    } casos[] = {
        {"03", "08", toRetornoRegistroRecusado, "08 - Nosso numero invalido"},
        {"30", "16", toRetornoRegistroRecusado, "16 - Data de vencimento invalida"},
        {"26", "88", toRetornoComandoRecusado, "88 - Numero da remessa menor/igual que da remessa anterior"},
        {"03", "99", toRetornoRegistroRecusado, "99 - Outros motivos"},
        {"02", "08", toRetornoRegistroConfirmado, ""},
        {"50", "08", toRetornoOutrasOcorrencias, ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.codigo);
        QStringList linhas{header240(), lote240()};
        linhas << par240({k.ocorrencia, k.codigo, "0000000123", "00000000123", "10012027", "000000000123456",
                          "000000000000000", "000000000000000", "00000000"});
        linhas << trailer240('5') << trailer240('9');
        TbkCobranca c;
        ASSERT_TRUE(TbkBanco104::LerRetorno(c, linhas));
        ASSERT_EQ(c.Titulos.Count(), 1);
        EXPECT_EQ(c.Titulos[0].TipoOcorrencia, k.tipo);
        EXPECT_EQ(c.Titulos[0].MotivoRejeicaoComando, k.motivo);
    }

    TbkCobranca c;
    // The refusals further down quote this name; no file is read.
    c.NomeArquivo = QStringLiteral("retorno.ret");
    // Only headers and trailers: no title; a batch date of zeros is no date.
    ASSERT_TRUE(TbkBanco104::LerRetorno(c, {header240(), lote240("00000000"), trailer240('5'), trailer240('9')}));
    EXPECT_EQ(c.Titulos.Count(), 0);
    EXPECT_FALSE(c.DataArquivo.isValid());

    // The case of three lines leaves out the batch trailer and is refused as empty, while the four
    // lines read above are accepted without any title.
    const QString t5 = trailer240('5'), t9 = trailer240('9');
    QString loteErrado = lote240();
    // Index 8 is position 9. Only the marks of the batch change, so the file header is accepted
    // and the refusal has to come from the batch check.
    loteErrado.replace(8, 3, QStringLiteral("R01"));
    struct Recusa {
        const char* nome;
        QStringList linhas;
        const char* mensagem;
    } recusas[] = {
        {"three lines", {header240(), lote240(), t9}, "O retorno está vazio. Não há dados para processar"},
        {"a remittance", {header240("104", '1'), lote240(), t5, t9},
         "retorno.ret não é um arquivo de retorno de cobrança com layout CNAB240"},
        {"another bank", {header240("237"), lote240(), t5, t9},
         "Este não é um retorno de cobrança do banco 104 - Caixa Econ. Federal"},
        {"not a header", {header240("104", '2', '1'), lote240(), t5, t9},
         "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"},
        {"not a collection batch", {header240(), loteErrado, t5, t9}, "Este não é um lote de retorno de cobrança"},
    };
    // One collection serves all the cases, since each call is expected to end in an error and only
    // its message is compared.
    for (const Recusa& r : recusas) {
        SCOPED_TRACE(r.nome);
        EXPECT_EQ(erroDe([&] { TbkBanco104::LerRetorno(c, r.linhas); }), u8(r.mensagem));
    }
}

TEST_F(Banco104, ReturnFileThroughTheCollection)
{
    QTemporaryDir pasta;
    TbkCobranca c;
    // Only the name is set. The bank and the layout have to be found from the content of the file.
    c.NomeArquivo = pasta.filePath(QStringLiteral("retorno.ret"));
    QFile f(c.NomeArquivo);
    // Opened without text mode, so the line ends from fBytesArquivo reach the disk as they are on
    // each platform.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QStringList linhas{header240(), lote240()};
    linhas << par240({"06", "  ", "000000000000123", "00000000123", "10012027", "000000000123456", "000000000000033",
                      "000000000001000", "16012027"});
    linhas << trailer240('5') << trailer240('9');
    f.write(fBytesArquivo(linhas));
    // Closed before reading, since bytes still in the buffer would be missing from the file
    // LerRetorno opens.
    f.close();
    ASSERT_TRUE(c.LerRetorno());
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.Titulos[0].TipoOcorrencia, toRetornoLiquidado);
    // The report has to name the bank, which shows that the collection knows it after reading the
    // return.
    EXPECT_TRUE(c.Relatorio().join(QLatin1Char('\n')).contains(u8("Caixa Econ. Federal")));
}

} // namespace
