// The bank collection model on its own (Qt Core only): the field and
// check-digit helpers, bank codes, titles and their list, the barcode and
// digitable line with the due factor, the bank-class registry's messages,
// the remittance and return files, the text report and the slip's texts.

#include "BancosTeste.h"

#include "bankcollection/cobranca/bkArquivo.h"
#include "bankcollection/cobranca/bkBoletoTextos.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataPacket.h"
#include "platform/data/Errors.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vemo;
using namespace vemo::cobranca;
using vemo::test::erroDe;
using vemo::test::u8;

namespace {


// Registers the test banks for the tests that look a bank up by its code. Tests that need only the
// pure helpers use plain TEST and do without it.
class Cobranca : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first test of a suite. The fixture Arquivos below
    // inherits it, so when both suites run the same banks are registered twice in one process, and
    // registering has to bear that.
    static void SetUpTestSuite() { test::pRegistraBancosTeste(); }
};

// --- Field and check-digit helpers -------------------------------------------------------

TEST(Campos, AjustarCampoFitsEveryFieldOfABankFile)
{
    // With esquerda true the text starts the field, and both the fill and the cut are on the
    // right. With false the fill is on the left and the last characters are kept, so "123456" in 4
    // places gives "3456".
    struct Caso {
        const char* nome;
        const char* texto;
        int largura;
        bool esquerda;
        char preenche;
        const char* esperado;
    } casos[] = {
        {"accents replaced, blank fill", "São Paulo", 12, true, ' ', "SAO PAULO   "},
        {"the point is an allowed character", "12.345", 8, false, '0', "0012.345"},
        {"right-aligned keeps the last characters", "123456", 4, false, '0', "3456"},
        {"letter fill upper-cased", "ab", 4, true, 'x', "ABXX"},
        {"a hyphen as fill is a blank", "7", 3, false, '-', "  7"},
        {"question mark, ordinal and tab become blanks", "N\xC2\xBA?\t1", 5, true, ' ', "N   1"},
        {"other accented letters become blanks", "\xC3\x85rhus \xC3\xB1", 7, true, ' ', " RHUS N"},
        {"trimmed before fitting", "  abc  ", 5, false, '0', "00ABC"},
        {"left-aligned cut on the right", "BANCO DO BRASIL S.A.", 15, true, ' ', "BANCO DO BRASIL"},
        {"punctuation kept", "a@b#c$%&*()_+=|/\\{}[]:;,<>`~'\"!^", 32, true, ' ',
         "A@B#C$%&*()_+=|/\\{}[]:;,<>`~'\"!^"},
    };
    // The Å row also fixes an order: the text is trimmed before letters are replaced. Å turns into
    // a blank that stays in front, " RHUS N"; trimming afterwards would move the text one place to
    // the left.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The fill goes through the same rules as the text: 'x' is upper-cased to 'X' and '-'
        // becomes a blank. The texts are UTF-8 literals and need u8 to become characters, since
        // widths count characters and not bytes.
        EXPECT_EQ(AjustarCampo(u8(c.texto), c.largura, c.esquerda, QLatin1Char(c.preenche)), u8(c.esperado));
    }
}

TEST(Campos, CleanersAndMasks)
{
    // Digits are kept wherever they stand, even after a letter: the 9 of "x9" ends the result.
    EXPECT_EQ(SomenteDigitos(QStringLiteral("12.345-678/0001 x9")), QStringLiteral("123456780001" "9"));
    // Only some accents are replaced here, and the letter's case is kept: è and ñ come back
    // unchanged. AjustarCampo goes further and writes ñ as N, so the two are not interchangeable.
    EXPECT_EQ(RemoverAcentos(u8("ação É è ñ Ü")), u8("acao E è ñ U"));
    // The text brings only the digits and the mask supplies the punctuation: 11 digits fill its 3
    // + 3 + 3 + 2 places.
    EXPECT_EQ(FormatarMascara(QStringLiteral("!000.000.000-00;0; "), QStringLiteral("12345678909")),
              QStringLiteral("123.456.789-09"));
    EXPECT_EQ(FormatarMascara(QStringLiteral("00000-000;0; "), QStringLiteral("01001000")), QStringLiteral("01001-000"));
}

// These digits go into the barcode and the digitable line, so a change here shows up again in the
// worked title below. The rows 001905009 and 4014481606 are the first two fields of that title's
// line.
TEST(Campos, CheckDigits)
{
    struct Caso {
        const char* numero;
        const char* modulo10;
        const char* modulo11;
    } casos[] = {
        {"001", "8", "9"}, {"237", "8", "2"}, {"341", "8", "7"}, {"104", "0", "0"},
        {"033", "1", "7"}, {"748", "4", "0"}, {"001905009", "5", "7"}, {"4014481606", "9", "6"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        // Weights 2, 1, 2... run from the right and the digits of each product are added. For 237:
        // 7*2 = 14 gives 1 + 4, then 3, then 2*2 = 4; the sum is 12 and 20 - 12 = 8.
        EXPECT_EQ(DigitoModulo10(u8(c.numero)), u8(c.modulo10));
        // Weights run from 2 to 9 from the right, and false asks for 11 minus the remainder. For
        // 237: 14 + 9 + 8 = 31, remainder 9, digit 2. A result of 10 comes back as "0": 104 sums
        // to 12, remainder 1.
        EXPECT_EQ(DigitoModulo11(u8(c.numero), 9, false), u8(c.modulo11));
    }
    // The remainder itself, two characters for 10: 2*2 + 2*3 = 10.
    EXPECT_EQ(DigitoModulo11(QStringLiteral("22"), 9, true), QStringLiteral("10"));
    // A sum of zero leaves remainder 0, which is returned as a digit and not as an empty text.
    EXPECT_EQ(DigitoModulo11(QStringLiteral("0"), 9, true), QStringLiteral("0"));
    // Base 7 starts again from 2 after 7: 1*2+...+1*7 + 1*2 = 29, 29 mod 11 = 7.
    EXPECT_EQ(DigitoModulo11(QStringLiteral("1111111"), 7, true), QStringLiteral("7"));
    // erroDe runs the call and returns the message of the error it raised, or an empty text when
    // none was raised. The message names the single character that is no digit, and a blank inside
    // the number counts as one.
    EXPECT_EQ(erroDe([] { DigitoModulo10(QStringLiteral("12a")); }), QStringLiteral("'a' is not a valid integer value"));
    EXPECT_EQ(erroDe([] { DigitoModulo11(QStringLiteral("1 2")); }), QStringLiteral("' ' is not a valid integer value"));
}

// --- Bank, title and list ----------------------------------------------------------------

TEST(Titulo, BankCodeIsFittedAndItsDigitFollows)
{
    // A code is fitted to three places: short ones get zeros in front and long ones keep their
    // last three, so "12345" is read as "345". A code of nothing but zeros reads as empty, the
    // same as no code at all.
    struct Caso {
        const char* codigo;
        const char* lido;
        // A null pointer marks a code whose digit can't be worked out: "0AB" is accepted as a
        // code, but asking for its digit raises an error. An empty code has an empty digit and
        // raises none.
        const char* digito;
    } casos[] = {
        {"1", "001", "9"}, {"01", "001", "9"}, {"001", "001", "9"}, {"237", "237", "2"}, {"341", "341", "7"},
        {"104", "104", "0"}, {"033", "033", "7"}, {"748", "748", "0"}, {"12345", "345", "0"},
        {"", "", ""}, {"0", "", ""}, {"000", "", ""}, {"ab", "0AB", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        TbkBanco b;
        // Setting a code never fails in these rows, not even with letters. The complaint comes
        // only when the digit is asked for.
        b.SetCodigo(u8(c.codigo));
        EXPECT_EQ(b.Codigo(), u8(c.lido));
        if (c.digito)
            EXPECT_EQ(b.Digito(), u8(c.digito));
        else
            EXPECT_FALSE(erroDe([&] { b.Digito(); }).isEmpty());
    }
}

TEST(Titulo, DefaultsAssignAndTheListsCopies)
{
    TbkTitulo t;
    EXPECT_EQ(t.LocalPagamento, u8("PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO"));
    EXPECT_EQ(t.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(t.EspecieDocumento, edDuplicataMercantil);
    EXPECT_EQ(t.AceiteDocumento, adNao);
    EXPECT_EQ(t.EmissaoBoleto, ebClienteEmite);
    EXPECT_TRUE(t.ValorDocumento.isZero());
    EXPECT_FALSE(t.DataVencimento.isValid());

    // The example title supplies the values expected further down: bank 001, nosso número
    // 6060680935, due on 27/11/2007, worth 1,00. The fields set after it are given values so that
    // a copy that leaves one out is noticed.
    test::pTituloExemplo(t);
    t.MotivoRejeicaoComando = QStringLiteral("03");
    t.DescricaoMotivoRejeicaoComando = QStringLiteral("Vencimento inválido");
    t.CodigoLiquidacao = QStringLiteral("LQ");
    t.Convenio = QStringLiteral("1234567");
    t.Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias")};
    t.Logo = QByteArray("logo");
    // These three get values only so that the loop below can see them left out of the copies.
    t.ArqNome = QStringLiteral("boleto");
    t.Tag = 3;
    t.Name = QStringLiteral("bkTitulo1");

    TbkTituloList lista;
    // Add returns the index at which the title was placed. The same title is added twice, and each
    // call makes its own copy.
    EXPECT_EQ(lista.Add(t), 0);
    EXPECT_EQ(lista.Add(t), 1);
    // Changed after the two calls: the copies must still show the old name and the value 1,00.
    t.Sacado.Nome = QStringLiteral("Outro");
    t.ValorDocumento = Currency::fromInt(9);
    ASSERT_EQ(lista.Count(), 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const TbkTitulo& c = lista[i];
        EXPECT_EQ(c.Sacado.Nome, u8("Indústria Modelo S.A."));
        EXPECT_EQ(c.ValorDocumento, Currency::fromInt(1));
        EXPECT_EQ(c.MotivoRejeicaoComando, QStringLiteral("03"));
        EXPECT_EQ(c.DescricaoMotivoRejeicaoComando, u8("Vencimento inválido"));
        EXPECT_EQ(c.CodigoLiquidacao, QStringLiteral("LQ"));
        EXPECT_EQ(c.Convenio, QStringLiteral("1234567"));
        EXPECT_EQ(c.Cedente.ContaBancaria.Banco.Codigo(), QStringLiteral("001"));
        // Comparing with the working title is valid because its Instrucoes haven't been touched
        // since the copies were made.
        EXPECT_EQ(c.Instrucoes, t.Instrucoes);
        EXPECT_EQ(c.Logo, QByteArray("logo"));
        EXPECT_EQ(c.DataVencimento, QDate(2007, 11, 27));
        // What belongs to the working title stays with it.
        EXPECT_TRUE(c.ArqNome.isEmpty());
        EXPECT_EQ(c.Tag, 0);
        EXPECT_TRUE(c.Name.isEmpty());
    }
    // The two copies came from one title but share nothing that can be changed: writing to the
    // first leaves the second's number alone.
    lista[0].NossoNumero = QStringLiteral("1");
    EXPECT_EQ(lista[1].NossoNumero, QStringLiteral("6060680935"));

    auto* proprio = new TbkTitulo;
    // Unlike Add, Insert puts in the very object it is given, which is why IndexOf can find it by
    // its address. From here on the list owns it and the test must not delete it.
    lista.Insert(1, proprio);
    EXPECT_EQ(lista.IndexOf(proprio), 1);
    // Remove returns the index the title had and frees it. Afterwards the pointer serves only as a
    // value to compare with, never to reach the object.
    EXPECT_EQ(lista.Remove(proprio), 1);
    EXPECT_EQ(lista.IndexOf(proprio), -1);
    EXPECT_EQ(lista.Count(), 2);
}

// Titles of derived classes, as a caller may keep in the list.
struct TituloFilho : TbkTitulo {
    // Address of a flag that the destructor raises. It stays null in titles nobody watches, so the
    // destructor has to test it before writing.
    bool* destruido = nullptr;
    // The override compiles only because the base destructor is virtual. That is also what lets
    // the list free a derived title through a base pointer.
    ~TituloFilho() override
    {
        if (destruido)
            *destruido = true;
    }
};
// A second level of inheritance is needed to tell the two searches apart: a grandchild is a child
// by inheritance but not by exact class.
struct TituloNeto : TituloFilho {};

TEST(Titulo, FindInstanceOfByExactClassOrByInheritance)
{
    TbkTituloList lista;
    lista.Add(TbkTitulo());            // 0
    // Put in by pointer, so the object keeps its own class in the list. The base titles around it
    // go in through Add as copies.
    lista.Insert(1, new TituloNeto);   // 1
    lista.Insert(2, new TituloFilho);  // 2
    lista.Add(TbkTitulo());            // 3
    struct Caso {
        const char* nome;
        // The class searched for is a template argument and can't be a value in the table, so each
        // row carries its whole call.
        std::function<int()> procura;
        // Index of the first match at or after the start, or -1. With base, grandchild, child,
        // base in the list, an exact search for the base from 1 passes over 1 and 2 and stops at
        // 3, while a search by inheritance stops at 1 at once.
        int esperado;
    } casos[] = {
        {"the base, by default exact from the start", [&] { return lista.FindInstanceOf<TbkTitulo>(); }, 0},
        {"the base, exact, from 1", [&] { return lista.FindInstanceOf<TbkTitulo>(true, 1); }, 3},
        {"the base, inherited, from 1", [&] { return lista.FindInstanceOf<TbkTitulo>(false, 1); }, 1},
        {"the child, exact, skips the grandchild", [&] { return lista.FindInstanceOf<TituloFilho>(true); }, 2},
        {"the child, inherited, takes the grandchild", [&] { return lista.FindInstanceOf<TituloFilho>(false); }, 1},
        {"the grandchild, from past it", [&] { return lista.FindInstanceOf<TituloNeto>(false, 2); }, -1},
        {"from past the end", [&] { return lista.FindInstanceOf<TbkTitulo>(false, 4); }, -1},
        {"from below 0 is from the start", [&] { return lista.FindInstanceOf<TituloNeto>(true, -3); }, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.procura(), c.esperado);
    }

    // The list frees a derived title as what it is.
    bool destruido = false;
    // The cast is valid because the title at 2 was created as a TituloFilho. The flag is attached
    // now, since Remove destroys the object and nothing can be read from it later.
    static_cast<TituloFilho*>(lista.GetItem(2))->destruido = &destruido;
    EXPECT_EQ(lista.Remove(lista.GetItem(2)), 2);
    EXPECT_TRUE(destruido);
    // The grandchild is still in the list at 1, and an exact search for its parent class must not
    // accept it.
    EXPECT_EQ(lista.FindInstanceOf<TituloFilho>(true), -1);
}

TEST(Titulo, GetDataSetDataReadsTheRowByTheColumnNames)
{
    TbkTitulo t;
    // The checks run in order: first that there is a DataSet, then that it has a row.
    EXPECT_EQ(erroDe([&] { t.GetDataSetData(); }),
              QStringLiteral("A propriedade DataSet deve ser preenchida para poder executar este procedimento."));

    ClientDataSet ds;
    // The packet is loaded twice: first with its columns alone, to get the error for no rows, then
    // with one row.
    DataPacket p;
    p.fields = {FieldDef{QStringLiteral("Vencto"), FieldType::Date}, FieldDef{QStringLiteral("Valor"), FieldType::Currency},
                FieldDef{QStringLiteral("Nome"), FieldType::String, 60}, FieldDef{QStringLiteral("Tipo"), FieldType::Integer},
                FieldDef{QStringLiteral("CEP"), FieldType::String, 10}, FieldDef{QStringLiteral("UF"), FieldType::String, 10},
                FieldDef{QStringLiteral("Aceite"), FieldType::String, 1}};
    ds.SetData(p);
    // The title holds the pointer, so the data loaded into ds later is seen without assigning it
    // again.
    t.DataSet = &ds;
    // A marker: no column is ever named for this field, so the value has to survive both readings.
    t.NumeroDocumento = QStringLiteral("antes");
    EXPECT_EQ(erroDe([&] { t.GetDataSetData(); }),
              QStringLiteral("O DataSet deve conter pelo menos um registro para poder executar este procedimento."));

    // Values stand in the order of the fields above. Currency counts in ten-thousandths, so the
    // raw 1234500 is 123,45. The postal code and "SPX" are longer than what the title keeps, to
    // test how each is cut.
    p.rows = {{QDate(2026, 12, 20), QVariant::fromValue(Currency::fromRaw(1234500)), QStringLiteral("Ana"), 1,
               QStringLiteral("12345-678"), QStringLiteral("SPX"), QStringLiteral("S")}};
    ds.SetData(p);
    t.GetDataSetData(); // every column name blank: nothing changes
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("antes"));

    t.Campos.cDataVencimento = QStringLiteral("Vencto");
    // Column names are matched without regard to case: the field is "Valor".
    t.Campos.cValorDocumento = QStringLiteral("valor");
    t.Campos.cSacadoNome = QStringLiteral("Nome");
    t.Campos.cTipoInscricao = QStringLiteral("Tipo");
    // Blanks around a column name are ignored.
    t.Campos.cSacadoEnderecoCEP = QStringLiteral(" CEP ");
    t.Campos.cSacadoEnderecoEstado = QStringLiteral("UF");
    t.Campos.cAceiteDocumento = QStringLiteral("Aceite");
    t.GetDataSetData();
    EXPECT_EQ(t.DataVencimento, QDate(2026, 12, 20));
    EXPECT_EQ(t.ValorDocumento, Currency::fromRaw(1234500));
    EXPECT_EQ(t.Sacado.Nome, QStringLiteral("Ana"));
    // The integer 1 in the column is read as the legal person.
    EXPECT_EQ(t.Sacado.TipoInscricao, tiPessoaJuridica);
    // The postal code keeps all its digits, not the first 8 characters.
    EXPECT_EQ(t.Sacado.Endereco.CEP.Texto(), QStringLiteral("12345678"));
    // The state holds two characters, so the X of "SPX" is dropped.
    EXPECT_EQ(t.Sacado.Endereco.Estado.Texto(), QStringLiteral("SP"));
    EXPECT_EQ(t.AceiteDocumento, adSim);
    EXPECT_EQ(t.NumeroDocumento, QStringLiteral("antes"));
}

// --- Barcode and digitable line ----------------------------------------------------------

TEST(CodigoBarras, DueFactorStartsAgainAt1000)
{
    // The factor rises by one a day from 1000 on 03/07/2000, so 27/11/2007, 2703 days later, is
    // 3703. After 9999 it goes back to 1000, not to 0, which makes each later cycle 9000 days:
    // 22/02/2025 to 14/10/2049.
    struct Caso {
        QDate data;
        const char* fator;
    } casos[] = {
        {QDate(2000, 7, 3), "1000"},  {QDate(2007, 11, 27), "3703"}, {QDate(2025, 2, 21), "9999"},
        {QDate(2025, 2, 22), "1000"}, {QDate(2025, 2, 23), "1001"},  {QDate(2049, 10, 13), "9999"},
        {QDate(2049, 10, 14), "1000"}, {QDate(), "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString());
        // An invalid date gives "0", a single character. The barcode pads it to its four places.
        EXPECT_EQ(FatorVencimento(c.data), u8(c.fator));
    }
}

TEST_F(Cobranca, WorkedTitleGivesTheBarcodeAndTheLine)
{
    TbkTitulo t;
    test::pTituloExemplo(t);
    const TbkCobCodBar cb = t.CodigoBarra();
    // The code reads as bank 001, currency 9, general digit 8, factor 3703, value 0000000100 in
    // cents, and 25 digits of the bank's own free field: 3 + 1 + 1 + 4 + 10 + 25 = 44.
    EXPECT_EQ(cb.Codigo, QStringLiteral("00198370300000001000500940144816060680935031"));
    // The line takes the same digits in another order. The first field is 0019 and the free
    // field's first five, 05009, closed by their modulo 10 digit 5; the next ten close with 9 and
    // the last ten with 4. Then come the general digit, the factor and the value.
    EXPECT_EQ(cb.LinhaDigitavel(), QStringLiteral("00190.50095 40144.816069 06809.350314 8 37030000000100"));
    // 47 digits, three points and four blanks.
    EXPECT_EQ(cb.LinhaDigitavel().size(), 54);

    // Half a cent rounds away from zero; the factor of the new cycle; no date: "0000".
    t.ValorDocumento = Currency::fromRaw(12345); // 1,2345
    t.DataVencimento = QDate(2025, 2, 22);
    // From index 5 come the four places of the factor and the ten of the value; index 4 is the
    // general digit. 1,2345 is 123,45 cents and goes down to 123.
    EXPECT_EQ(t.CodigoBarra().Codigo.mid(5, 14), QStringLiteral("10000000000123"));
    t.ValorDocumento = Currency::fromRaw(12350);
    t.DataVencimento = QDate();
    // 1,2350 is 123,5 cents, the half that goes up to 124.
    EXPECT_EQ(t.CodigoBarra().Codigo.mid(5, 14), QStringLiteral("00000000000124"));
}

TEST_F(Cobranca, GeneralDigitIsNeverZeroAndTheValueHasALimit)
{
    TbkTitulo t;
    test::pTituloExemplo(t);
    // Every value from 1,00 to 60,00: the digit is 1 to 9, and the digit
    // checks with the modulo 11 of the other 43 digits (0, 10, 11 -> 1).
    for (int reais = 1; reais <= 60; ++reais) {
        t.ValorDocumento = Currency::fromInt(reais);
        const QString c = t.CodigoBarra().Codigo;
        // Leaving out index 4 gives the 43 digits that the general digit checks.
        const QString d = DigitoModulo11(c.left(4) + c.mid(5), 9, false);
        // DigitoModulo11 answers "0" where no digit from 1 to 9 comes out, and the barcode writes
        // "1" in its place. The value in reais is printed when a check fails.
        EXPECT_EQ(c.mid(4, 1), d == QLatin1String("0") ? QStringLiteral("1") : d) << reais;
    }
    // The limit is tested on the value after rounding. In cents it becomes 10000000000, eleven
    // digits for a field of ten, although the unrounded value is still below 100 million.
    t.ValorDocumento = Currency::fromRaw(Q_INT64_C(999999999999)); // 99.999.999,9999 -> rounds up
    EXPECT_EQ(erroDe([&] { t.CodigoBarra(); }),
              u8("O valor do título (R$ 100.000.000,00) passa do maior valor que um boleto pode cobrar "
                 "(R$ 99.999.999,99). Divida o valor em títulos menores."));
    // Exactly 99.999.999,99, the largest value that still fills the ten places.
    t.ValorDocumento = Currency::fromRaw(Q_INT64_C(999999999900));
    EXPECT_EQ(t.CodigoBarra().Codigo.mid(9, 10), QStringLiteral("9999999999"));
}

TEST_F(Cobranca, BarcodeRefusesAnEarlyDueDateOrANegativeValueNamingTheTitle)
{
    struct Caso {
        const char* nome;
        // Each row starts from the example title and changes only what it is about.
        std::function<void(TbkTitulo&)> muda;
        const char* mensagem; // empty: the barcode is made
    } casos[] = {
        {"due the day before the factor's first day", [](TbkTitulo& t) { t.DataVencimento = QDate(1997, 10, 6); },
         "O vencimento 06/10/1997 do título (Nosso número: 6060680935 / Documento: 1234/1) é anterior a "
         "07/10/1997, a data mais antiga que a cobrança bancária aceita. Corrija o vencimento do título."},
        {"due years before, every number named",
         [](TbkTitulo& t) {
             // With this number set, the message names all three, in the order seu número, nosso
             // número, documento. Numbers that are empty are left out of it.
             t.SeuNumero = QStringLiteral("77/2");
             t.DataVencimento = QDate(1990, 1, 1);
         },
         "O vencimento 01/01/1990 do título (Seu número: 77/2 / Nosso número: 6060680935 / Documento: 1234/1) é "
         "anterior a 07/10/1997, a data mais antiga que a cobrança bancária aceita. Corrija o vencimento do título."},
        {"due on the factor's first day", [](TbkTitulo& t) { t.DataVencimento = QDate(1997, 10, 7); }, ""},
        {"a negative value, a title without numbers",
         [](TbkTitulo& t) {
             // The example has no SeuNumero, so clearing these two leaves the title with no number
             // to be named by, and the message says so instead.
             t.NossoNumero.clear();
             t.NumeroDocumento.clear();
             // One cent below zero. Zero itself is accepted, as the last row shows.
             t.ValorDocumento = Currency::fromRaw(-100);
         },
         "O valor do título (sem número) é negativo (R$ -0,01). Corrija o valor do título."},
        {"a value of nothing", [](TbkTitulo& t) { t.ValorDocumento = Currency(); }, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TbkTitulo t;
        test::pTituloExemplo(t);
        c.muda(t);
        QString codigo;
        // An empty message in the table matches the empty text that erroDe gives when no error is
        // raised.
        EXPECT_EQ(erroDe([&] { codigo = t.CodigoBarra().Codigo; }), u8(c.mensagem));
        // Only checked where a barcode is made: after an error codigo was never assigned and is
        // still empty.
        if (!*c.mensagem)
            EXPECT_EQ(codigo.size(), 44);
    }
}

TEST(CodigoBarras, BarPattern)
{
    TbkCobCodBar cb;
    cb.Codigo = QStringLiteral("00198370300000001000500940144816060680935031");
    // The pattern has one character for each bar or space, in turn, beginning with a bar: 1 for a
    // wide one, 0 for a narrow one. Start is "0000" and stop is "100".
    const QString padrao = cb.GerarPadraoBarras();
    int largura = 0;
    for (QChar c : padrao)
        largura += c == QLatin1Char('1') ? 3 : 1;
    // A wide element counts as three narrow ones. Each digit has two wide and three narrow
    // elements, 9 units: 4 for the start + 44 * 9 + 5 for the stop = 405.
    EXPECT_EQ(largura, 405);
    EXPECT_EQ(padrao.size(), 4 + 44 * 5 + 3);
    EXPECT_TRUE(padrao.startsWith(QStringLiteral("0000")));
    EXPECT_TRUE(padrao.endsWith(QStringLiteral("100")));
    // "00": the two digits' elements interleaved, bars from the first.
    EXPECT_EQ(padrao.mid(4, 10), QStringLiteral("0000111100"));

    cb.Codigo = QStringLiteral("12");
    // The first digit of a pair goes into the bars and the second into the spaces. 1 is 10001 and
    // 2 is 01001; taken in turn they give 10 01 00 00 11.
    EXPECT_EQ(cb.GerarPadraoBarras(), QStringLiteral("0000" "1001000011" "100"));
    cb.Codigo = QStringLiteral("2"); // odd: a 0 in front
    EXPECT_EQ(cb.GerarPadraoBarras(), QStringLiteral("0000" "0001101001" "100"));
    cb.Codigo = QString();
    // No digits: start and stop alone, with no error.
    EXPECT_EQ(cb.GerarPadraoBarras(), QStringLiteral("0000100"));
    cb.Codigo = QStringLiteral("12A4");
    // A character that is no digit makes the whole result this word. Nothing is raised, so a
    // caller has to compare the text.
    EXPECT_EQ(cb.GerarPadraoBarras(), QStringLiteral("Erro"));
}

// --- Bank classes --------------------------------------------------------------------------

TEST_F(Cobranca, MissingClassOrOperationGivesTheCallersMessage)
{
    // A class that publishes nothing but its name.
    TbkClasseBanco so;
    // The class name ties a class to its bank: the code's three digits follow "TbkBanco", and that
    // is how code 901 reaches this one.
    so.NomeClasse = QStringLiteral("TbkBanco901");
    so.GetNomeBanco = [] { return QStringLiteral("Banco Só Nome"); };
    RegistraClasseBanco(so);
    TbkClasseBanco nada;
    // Registered, yet without even the name operation. It separates "the bank has no class" from
    // "the class lacks this operation", which have different messages.
    nada.NomeClasse = QStringLiteral("TbkBanco902");
    RegistraClasseBanco(nada);

    QTemporaryDir pasta;
    const QString retorno = pasta.filePath(QStringLiteral("ret.txt"));
    // Writes a CNAB400 return whose header names the given bank, starting at index 76. It has
    // three lines because a shorter file is answered with false before a bank is looked for.
    const auto retornoDoBanco = [&](const QString& banco) {
        QFile f(retorno);
        f.open(QIODevice::WriteOnly);
        const QString h = QStringLiteral("02RETORNO01COBRANCA").leftJustified(76, QLatin1Char(' ')) + banco;
        f.write(fBytesArquivo({h.leftJustified(400, QLatin1Char(' ')), QString(400, QLatin1Char('1')),
                               QString(400, QLatin1Char('9'))}));
    };

    struct Caso {
        const char* nome;
        const char* banco;
        std::function<void(TbkTitulo&)> chamada;
        const char* mensagem;
    } casos[] = {
        {"name, no class", "903", [](TbkTitulo& t) { t.Cedente.ContaBancaria.Banco.Nome(); },
         "O banco 903 não está disponível"},
        {"name, no operation", "902", [](TbkTitulo& t) { t.Cedente.ContaBancaria.Banco.Nome(); },
         "O nome do banco 902 não está disponível"},
        {"nosso número digit, no class", "903", [](TbkTitulo& t) { t.DigitoNossoNumero(); },
         "Os boletos para o banco 903 não estão disponíveis"},
        {"nosso número digit, no operation", "901", [](TbkTitulo& t) { t.DigitoNossoNumero(); },
         "O cálculo do dígito do nosso número para o banco 901 não está disponível"},
        {"barcode, no class", "903", [](TbkTitulo& t) { t.CodigoBarra(); },
         "Os boletos para o banco 903 não estão disponíveis"},
        {"barcode, no bank code", "", [](TbkTitulo& t) { t.CodigoBarra(); },
         "Os boletos para o banco 000 não estão disponíveis"},
        {"barcode, no operation", "901", [](TbkTitulo& t) { t.CodigoBarra(); },
         "A geração de código de barras para títulos do banco 901 não está disponível"},
        {"remittance, no class", "903",
         [](TbkTitulo& t) {
             // The bank is taken from the title in the list. No file name is set: the error has to
             // come before anything is saved.
             TbkCobranca c;
             c.Titulos.Add(t);
             c.GerarRemessa();
         },
         "Processamento de arquivos remessa / retorno para o banco 903 não está disponível"},
        {"remittance, no operation", "901",
         [](TbkTitulo& t) {
             TbkCobranca c;
             c.Titulos.Add(t);
             c.GerarRemessa();
         },
         "A geração de arquivo remessa para o banco 901 não está disponível"},
        {"return, no class", "903",
         [&](TbkTitulo&) {
             // For a return the bank comes from the file's header and the title isn't used, so the
             // file must be written before LerRetorno is called.
             retornoDoBanco(QStringLiteral("903"));
             TbkCobranca c;
             c.NomeArquivo = retorno;
             c.LerRetorno();
         },
         "Processamento de arquivos remessa / retorno para o banco 903 não está disponível"},
        {"return, no operation", "901",
         [&](TbkTitulo&) {
             retornoDoBanco(QStringLiteral("901"));
             TbkCobranca c;
             c.NomeArquivo = retorno;
             c.LerRetorno();
         },
         "O processamento de arquivo retorno do banco 901 não está disponível"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        TbkTitulo t;
        // The row with an empty code is reported as bank 000 in its message.
        t.Cedente.ContaBancaria.Banco.SetCodigo(QString::fromLatin1(c.banco));
        EXPECT_EQ(erroDe([&] { c.chamada(t); }), u8(c.mensagem));
    }
    // A code of 1 finds the class of 001.
    TbkBanco b;
    // The code is fitted to 001 first, and the class found is one of those the fixture registered.
    b.SetCodigo(QStringLiteral("1"));
    EXPECT_EQ(b.Nome(), QStringLiteral("Banco do Brasil"));
}

// --- Files -----------------------------------------------------------------------------------

TEST(BytesArquivo, Windows1252AndLineEnds)
{
    // The text mixes letters that Latin-1 also has, signs that only Windows-1252 puts between 0x80
    // and 0x9F, such as the euro and the curly quotes, and ą, which has no place in it.
    const QString texto = u8("AÇÃO é € “x” ŸŽ ą");
    const QByteArray bytes = fParaWindows1252(texto);
    // Each character becomes one byte, so field widths hold in the file. What the code page lacks
    // becomes a question mark, and reading it back can't restore it.
    EXPECT_EQ(bytes, QByteArray("A\xC7\xC3O \xE9 \x80 \x93x\x94 \x9F\x8E ?"));
    EXPECT_EQ(fDeWindows1252(bytes), u8("AÇÃO é € “x” ŸŽ ?"));
    // Every line is closed with CR LF, the last one too.
    EXPECT_EQ(fBytesArquivo({QStringLiteral("a"), u8("ç")}), QByteArray("a\r\n\xE7\r\n"));
    // CR LF, LF and a lone CR all end a line, even mixed in one file. The end after the last line
    // doesn't add an empty line.
    EXPECT_EQ(fLinhasArquivo(QByteArray("a\r\nb\nc\rd\r\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")}));
    // The byte order mark makes the file UTF-8 and isn't part of the first line.
    EXPECT_EQ(fLinhasArquivo(QByteArray("\xEF\xBB\xBF" "\xC3\xA7\r\n")), QStringList{u8("ç")});
    // A single 0xE7 isn't valid UTF-8, so without a mark it is read as Windows-1252.
    EXPECT_EQ(fLinhasArquivo(QByteArray("\xE7")), QStringList{u8("ç")});
    // A CR LF split where the reading of the file breaks is one line end.
    EXPECT_EQ(fLinhasArquivo(QByteArray(65535, 'a') + "\r\nb"), (QStringList{QString(65535, u'a'), QStringLiteral("b")}));
}

// GoogleTest creates a fixture object for each test, so every test has its own temporary folder,
// removed with it. File names can repeat between tests.
class Arquivos : public Cobranca {
protected:
    QTemporaryDir pasta;
    QString arquivo(const char* nome) const { return pasta.filePath(QString::fromLatin1(nome)); }
    // ASSERT_TRUE needs a function that returns void, and a failure leaves only this function, not
    // the calling test. The file is closed on return, so the caller can read it at once.
    static void grava(const QString& caminho, const QByteArray& bytes)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

TEST_F(Arquivos, RemittanceIsSavedAsTheBankWroteItOrNotAtAll)
{
    TbkClasseBanco b = test::fBancoTeste("905", "Banco Remessa");
    int chamadas = 0;
    QStringList linhas;
    bool gravar = true;
    // linhas and gravar are captured by reference, so the test changes the bank's next answer
    // without registering the class again. The lines travel back through remessa, and the return
    // value says whether to save them.
    b.GerarRemessa = [&](TbkCobranca& c, QStringList& remessa) {
        ++chamadas;
        EXPECT_EQ(c.TipoMovimento, tmRemessa);
        EXPECT_TRUE(remessa.isEmpty());
        remessa = linhas;
        return gravar;
    };
    RegistraClasseBanco(b);

    TbkCobranca c;
    c.NomeArquivo = arquivo("REM.TXT");
    // An empty list is refused before a bank is looked for, as there is no title to take it from.
    EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }),
              u8("Não há títulos para gerar arquivo remessa. A coleção de títulos está vazia"));
    TbkTitulo t;
    t.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("905"));
    c.Titulos.Add(t);
    // The layout fixes the length that each line is checked against: 400 here.
    c.LayoutArquivo = laCNAB400;

    linhas = {u8("0Ç").leftJustified(400, QLatin1Char(' ')), QString(400, QLatin1Char('9'))};
    EXPECT_TRUE(c.GerarRemessa());
    QFile f(c.NomeArquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // Two lines of 400 characters and two bytes of line end each. The Ç takes one byte; as UTF-8
    // the file would be one byte longer.
    EXPECT_EQ(bytes.size(), 2 * 402);
    EXPECT_EQ(bytes.left(2), QByteArray("0\xC7"));
    EXPECT_EQ(bytes.mid(400, 2), QByteArray("\r\n"));
    EXPECT_TRUE(bytes.endsWith("9\r\n"));

    // A line of 399 characters stops the save; the earlier file stays as it was.
    linhas = {QString(400, QLatin1Char('1')), QString(399, QLatin1Char('2'))};
    EXPECT_EQ(erroDe([&] { c.GerarRemessa(); }),
              u8("A linha 2 do arquivo remessa tem 399 caracteres, mas o layout CNAB400 exige 400. O arquivo não foi "
                 "gravado; informe o suporte do Vemo® q5."));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The same bytes as before: the lengths are checked before the file is opened for writing, or
    // the good file would already be cut short.
    EXPECT_EQ(f.readAll(), bytes);
    f.close();

    // CNAB240 lines are 240 long; a bank that answers false saves nothing.
    c.LayoutArquivo = laCNAB240;
    // A name not used before, so that the last check can tell that neither attempt created a file.
    c.NomeArquivo = arquivo("REM240.TXT");
    linhas = {QString(400, QLatin1Char('1'))};
    EXPECT_FALSE(erroDe([&] { c.GerarRemessa(); }).isEmpty());
    gravar = false;
    // The line still has the wrong length for CNAB240, yet no error is raised: the bank's false is
    // looked at before the lines are checked.
    EXPECT_FALSE(c.GerarRemessa());
    EXPECT_FALSE(QFile::exists(c.NomeArquivo));
}

TEST_F(Arquivos, ReturnFileIsRecognisedAndHandedToItsBank)
{
    QString bancoLido;
    int titulosLidos = 0;
    bool resultado = true;
    // One reader for each bank, each leaving its own code in bancoLido, so the test sees which one
    // was called.
    for (const char* codigo : {"291", "906", "907"}) {
        TbkClasseBanco b = test::fBancoTeste(codigo, "Banco Retorno");
        const QString c3 = QString::fromLatin1(codigo);
        // c3 is captured by value because it ends with each turn of the loop, while the reader
        // runs much later.
        b.LerRetorno = [&, c3](TbkCobranca& c, const QStringList& retorno) {
            bancoLido = c3;
            EXPECT_EQ(c.TipoMovimento, tmRetorno);
            // The header at 0 and the trailer at the end are skipped, so a file of three lines
            // gives one title.
            for (int i = 1; i + 1 < retorno.size(); ++i) {
                TbkTitulo t;
                t.SeuNumero = retorno[i].left(10).trimmed();
                c.Titulos.Add(t);
            }
            titulosLidos = c.Titulos.Count();
            return resultado;
        };
        RegistraClasseBanco(b);
    }
    // In CNAB400 the header begins with the file's identification and has the bank at index 76,
    // right after the padding.
    const auto cnab400 = [](const QString& inicio, const QString& banco) {
        return (inicio.leftJustified(76, QLatin1Char(' ')) + banco).leftJustified(400, QLatin1Char(' '));
    };
    // In CNAB240 the bank takes the first three characters; 139 more bring the header to 142, so
    // c143 is the 143rd. A '2' there marks a return and a '1' a remittance.
    const auto cnab240 = [](const QString& banco, QChar c143) {
        QString h = (banco + QString(139, QLatin1Char('0'))) + c143;
        return h.leftJustified(240, QLatin1Char(' '));
    };
    const QString detalhe400 = QStringLiteral("T1").leftJustified(400, QLatin1Char(' '));
    const QString detalhe240 = QStringLiteral("T1").leftJustified(240, QLatin1Char(' '));
    const QString trailer400 = QString(400, QLatin1Char('9'));
    const QString trailer240 = QString(240, QLatin1Char('9'));

    struct Caso {
        const char* nome;
        QStringList linhas;
        // Where the header's bank is 000, the text after it decides which bank gets the file.
        const char* banco;        // handed to, or nullptr
        const char* erro;         // after the file name, or nullptr
        // Expected after a refusal too: the length of the first line alone sets it. A remittance
        // header of 400 characters still leaves laCNAB400, and a line of 399 or 401 leaves
        // laOutro.
        TLayoutArquivo layout;
    } casos[] = {
        {"CNAB400 of bank 906", {cnab400(QStringLiteral("02RETORNO01COBRANCA"), QStringLiteral("906")), detalhe400, trailer400},
         "906", nullptr, laCNAB400},
        {"COBRANÇA with the cedilla", {cnab400(u8("02RETORNO01COBRANÇA"), QStringLiteral("906")), detalhe400, trailer400},
         "906", nullptr, laCNAB400},
        {"000 with REDFACTOR is bank 291",
         {cnab400(QStringLiteral("02RETORNO01COBRANCA"), QStringLiteral("000REDFACTOR")), detalhe400, trailer400}, "291",
         nullptr, laCNAB400},
        {"a remittance header is refused",
         {cnab400(QStringLiteral("01REMESSA01COBRANCA"), QStringLiteral("906")), detalhe400, trailer400}, nullptr,
         " não é um arquivo de retorno de cobrança com layout CNAB400", laCNAB400},
        {"CNAB240 return of bank 907", {cnab240(QStringLiteral("907"), QLatin1Char('2')), detalhe240, trailer240}, "907",
         nullptr, laCNAB240},
        {"CNAB240 remittance refused", {cnab240(QStringLiteral("907"), QLatin1Char('1')), detalhe240, trailer240},
         nullptr, " não é um arquivo de retorno de cobrança com layout CNAB240", laCNAB240},
        {"first line of 399", {QString(399, QLatin1Char('0')), detalhe400, trailer400}, nullptr,
         " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400", laOutro},
        {"first line of 401", {QString(401, QLatin1Char('0')), detalhe400, trailer400}, nullptr,
         " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400", laOutro},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Without this a refused file would show the bank of the row before it.
        bancoLido.clear();
        const QString caminho = arquivo("RET.TXT");
        grava(caminho, fBytesArquivo(c.linhas));
        TbkCobranca cob;
        cob.NomeArquivo = caminho;
        cob.Titulos.Add(TbkTitulo()); // an earlier reading goes
        // The inner check runs only if LerRetorno returns; when it raises an error, the message is
        // judged below instead.
        const QString erro = erroDe([&] { EXPECT_TRUE(cob.LerRetorno()); });
        EXPECT_EQ(cob.LayoutArquivo, c.layout);
        if (c.erro) {
            EXPECT_EQ(erro, caminho + u8(c.erro));
            EXPECT_TRUE(bancoLido.isEmpty());
            // The title put in beforehand is gone even when the file is refused, so the list is
            // emptied before the header is judged.
            EXPECT_EQ(cob.Titulos.Count(), 0);
        } else {
            EXPECT_EQ(erro, QString());
            EXPECT_EQ(bancoLido, QString::fromLatin1(c.banco));
            // ASSERT, because the next line reads the first title and can't do so on an empty
            // list.
            ASSERT_EQ(cob.Titulos.Count(), 1);
            EXPECT_EQ(cob.Titulos[0].SeuNumero, QStringLiteral("T1"));
        }
    }

    // The reader's own answer is the result.
    resultado = false;
    grava(arquivo("RET.TXT"),
          fBytesArquivo({cnab400(QStringLiteral("02RETORNO01COBRANCA"), QStringLiteral("906")), detalhe400, trailer400}));
    TbkCobranca cob;
    cob.NomeArquivo = arquivo("RET.TXT");
    EXPECT_FALSE(cob.LerRetorno());

    // Two lines: false, no error, the layout kept; a missing file: its message.
    grava(arquivo("CURTO.TXT"), fBytesArquivo({QString(240, QLatin1Char('0')), trailer240}));
    cob.NomeArquivo = arquivo("CURTO.TXT");
    // The short file has lines of 240, so a layout of CNAB400 afterwards proves that it wasn't
    // touched.
    cob.LayoutArquivo = laCNAB400;
    EXPECT_FALSE(cob.LerRetorno());
    EXPECT_EQ(cob.LayoutArquivo, laCNAB400);
    cob.NomeArquivo = arquivo("NAO.TXT");
    EXPECT_EQ(erroDe([&] { cob.LerRetorno(); }), u8("O arquivo %1 não foi localizado").arg(cob.NomeArquivo));
}

// A return file with a line longer than its layout is refused as soon as
// that line passes the layout's length, however long the line goes on.
TEST_F(Arquivos, AnOverlongLineOfAReturnFileIsRefusedWithoutReadingItWhole)
{
    // -1 means that the bank's reader was never called, which a count of 0 could not tell from a
    // file without titles.
    int titulosLidos = -1;
    TbkClasseBanco b = test::fBancoTeste("906", "Banco Retorno");
    b.LerRetorno = [&](TbkCobranca&, const QStringList& retorno) {
        titulosLidos = int(retorno.size()) - 2;
        return true;
    };
    // Bank 906 gets this test's own reader, the one that sets the counter above.
    RegistraClasseBanco(b);
    const QString header400 = (QStringLiteral("02RETORNO01COBRANCA").leftJustified(76, u' ') + QStringLiteral("906"))
                                  .leftJustified(400, u' ');
    const QString header240 = (QStringLiteral("906") + QString(139, u'0') + u'2').leftJustified(240, u' ');
    // Written again and again to build the long line, so that the test needn't hold 64 MB in
    // memory.
    const QByteArray megabyte(1024 * 1024, '7');

    struct Caso {
        const char* nome;
        QStringList antes;  // the lines before the long one
        int megabytes;      // the long line: this many MB, else
        int caracteres;     // this many characters
        QString erro;       // %1: the file
    } casos[] = {
        {"64 MB as the second line of a CNAB400 file", {header400}, 64, 0,
         u8("A linha 2 do arquivo retorno %1 tem mais de 400 caracteres, o tamanho das linhas do layout CNAB400. O "
            "arquivo não foi lido; confira se é o arquivo retorno do banco.")},
        {"one character too many in a CNAB240 file", {header240, QString(240, u'1')}, 0, 241,
         u8("A linha 3 do arquivo retorno %1 tem mais de 240 caracteres, o tamanho das linhas do layout CNAB240. O "
            "arquivo não foi lido; confira se é o arquivo retorno do banco.")},
        {"64 MB as the first line", {}, 64, 0,
         u8("%1 não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = arquivo("LONGO.TXT");
        {
            // The inner block closes the file before LerRetorno opens it.
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(fBytesArquivo(c.antes));
            for (int i = 0; i < c.megabytes; ++i)
                f.write(megabyte);
            f.write(QByteArray(c.caracteres, '7') + "\r\n" + fBytesArquivo({QString(400, u'9')}));
        }
        TbkCobranca cob;
        cob.NomeArquivo = caminho;
        titulosLidos = -1;
        QElapsedTimer relogio;
        // Started after the writing, so only the reading is measured.
        relogio.start();
        EXPECT_EQ(erroDe([&] { cob.LerRetorno(); }), c.erro.arg(caminho));
        // In milliseconds. The time must not grow with the 64 MB: the reading has to stop in the
        // first part of the long line.
        EXPECT_LT(relogio.elapsed(), 500);
        EXPECT_EQ(titulosLidos, -1) << "the bank read the file";
    }

    // A good file in UTF-8 (its accented lines longer in bytes than in
    // characters) and longer than one part of the reading is read whole.
    const QString detalhe = u8("DÉBITO ÇÃO").leftJustified(400, u' ');
    QStringList linhas = {(u8("02RETORNO01COBRANÇA").leftJustified(76, u' ') + QStringLiteral("906")).leftJustified(400, u' ')};
    // Each of these lines has 400 characters but 403 bytes, as three letters take two bytes. A
    // limit counted in bytes would refuse them all. With the line ends the 300 lines make 121500
    // bytes.
    for (int i = 0; i < 300; ++i)
        linhas << detalhe;
    linhas << QString(400, u'9');
    // join puts no line end after the trailer, so the last line must count without one. If it were
    // lost, the reader would find 299 titles and not 300.
    grava(arquivo("BOM.TXT"), "\xEF\xBB\xBF" + linhas.join(QStringLiteral("\r\n")).toUtf8());
    TbkCobranca cob;
    cob.NomeArquivo = arquivo("BOM.TXT");
    EXPECT_EQ(erroDe([&] { EXPECT_TRUE(cob.LerRetorno()); }), QString());
    EXPECT_EQ(titulosLidos, 300);
    EXPECT_EQ(cob.LayoutArquivo, laCNAB400);
}

TEST_F(Cobranca, TextReport)
{
    TbkCobranca c;
    c.NomeArquivo = QStringLiteral("RET.TXT");
    c.NumeroArquivo = 7;
    c.DataArquivo = QDateTime(QDate(2026, 12, 14), QTime(10, 30, 0));
    c.TipoMovimento = tmRetorno;
    TbkTitulo t;
    test::pTituloExemplo(t);
    t.TipoOcorrencia = toRetornoLiquidado;
    t.DataCredito = QDate(2007, 11, 28);
    // Raw values are ten-thousandths: the 25000 below is 2,50 and the 10000 is 1,00.
    t.ValorDocumento = Currency::fromInt(1000);
    t.ValorDespesaCobranca = Currency::fromRaw(25000);
    t.ValorMoraJuros = Currency::fromRaw(10000);
    t.ValorIOF = Currency::fromInt(5);
    c.Titulos.Add(t);
    // The first title is already in the list as a copy, so the same object can be changed and
    // added again. The report has no text of its own for this occurrence and uses a general one.
    t.TipoOcorrencia = toRetornoDebitoCustasAntecipadas;
    t.NossoNumero.clear();
    c.Titulos.Add(t);
    const QStringList r = c.Relatorio();
    // contains compares whole lines, so the padding before each colon is checked as well.
    const auto tem = [&r](const QString& linha) { return r.contains(linha); };
    EXPECT_EQ(r.at(0), QString(80, QLatin1Char('=')));
    EXPECT_TRUE(tem(u8("Número do arquivo: 7")));
    EXPECT_TRUE(tem(QStringLiteral("Data do arquivo  : 14/12/2026 10:30:00")));
    // The layout isn't set above: CNAB400 is what a new TbkCobranca starts with.
    EXPECT_TRUE(tem(QStringLiteral("Layout do arquivo: CNAB400")));
    EXPECT_TRUE(tem(QStringLiteral("Tipo de movimento: Retorno")));
    EXPECT_TRUE(tem(u8("Tipo ocorrência  : O título foi liquidado")));
    EXPECT_TRUE(tem(u8("Tipo ocorrência  : Outra ocorrência não identificada")));
    // The digit is 3: with weights 2 to 9 from the right the sum is 217, the remainder 8, and 11 -
    // 8 = 3.
    EXPECT_TRUE(tem(u8("Nosso número     : 6060680935-") + DigitoModulo11(QStringLiteral("6060680935"))));
    EXPECT_TRUE(tem(QStringLiteral("Valor documento  : 1.000,00")));
    EXPECT_TRUE(tem(QStringLiteral("Valor mora/juros : 1,00")));
    // The credit ignores the IOF: 1000 - 2,50 + 1,00.
    EXPECT_TRUE(tem(u8("Valor do crédito : 998,50")));
    EXPECT_TRUE(tem(u8(" Nome / CNPJ     : Indústria Modelo S.A. / 44.555.666/0001-99")));
    EXPECT_TRUE(tem(u8(" Endereço        : Av. Brasil 2000 Galpão 3 - Distrito Industrial - Campinas - SP - 13050-000")));
    EXPECT_TRUE(tem(u8(" Banco/Ag./Conta : 001-9 - Banco do Brasil / 0094 / 01448-1")));
    EXPECT_EQ(r.count(QString(80, QLatin1Char('-'))), 2);
    // The second title has no nosso número; its report must not show a line with only the hyphen.
    EXPECT_EQ(r.count(u8("Nosso número     : -")), 0);
}

// --- Slip texts ------------------------------------------------------------------------------

TEST_F(Cobranca, SlipTextsFollowTheUnitsAndTheBank)
{
    TbkTitulo t;
    test::pTituloExemplo(t);
    t.ValorDesconto = Currency::fromInt(10);
    t.UniValorDesconto = 0; // a percentage
    // Unit 1 makes the value an amount in reais and unit 0 a percentage. The fine below sets no
    // unit and comes out as a percentage, 2,000%.
    t.ValorAbatimento = Currency::fromInt(25);
    t.UniValorAbatimento = 1;
    // A date of its own replaces the due date in the sentence. The discount has none and reads
    // "até o vencimento".
    t.DataAbatimento = QDate(2007, 11, 20);
    t.ValorMulta = Currency::fromInt(2);
    t.ValorMoraJuros = Currency::fromRaw(3300); // 0,33 a day
    t.UniValorMoraJuros = 1;
    t.DataProtesto = QDate(2007, 12, 10);
    t.Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias.")};
    // The order is fixed: discount, abatement, fine, interest, protest, and the title's own
    // instructions last.
    EXPECT_EQ(fInstrucoesBoleto(t), (QStringList{u8("Conceder desconto de 10,00% para pagamento até o vencimento."),
                                                 u8("Conceder abatimento de R$ 25,00 para pagamento até 20/11/2007"),
                                                 u8("Cobrar multa por atraso de 2,000%."),
                                                 u8("Cobrar juros de mora de R$ 0,33 ao dia."),
                                                 u8("Protestar no dia 10/12/2007"), u8("Não receber após 30 dias.")}));
    // The percentage adds nothing to the receipt's discount box.
    EXPECT_EQ(fDescontoBoleto(t), Currency::fromInt(25));
    // Now the discount is an amount as well, and the box adds the two: 10 + 25 = 35.
    t.UniValorDesconto = 1;
    EXPECT_EQ(fDescontoBoleto(t), Currency::fromInt(35));

    TbkTextosBoleto x = fTextosBoleto(t);
    EXPECT_EQ(x.Titulo, u8("Cobrança - Banco do Brasil - Sacado: Indústria Modelo S.A."));
    EXPECT_EQ(x.Campos.value(QStringLiteral("txtValorDescontoAbatimento2")), QStringLiteral("35,00"));
    // The charged value stays at the title's 1,00; the 35,00 of the other box isn't taken from it.
    EXPECT_EQ(x.Campos.value(QStringLiteral("txtValorCobrado")), QStringLiteral("1,00"));
    EXPECT_EQ(x.Campos.value(QStringLiteral("txtCodigoBanco3")), QStringLiteral("001-9"));
    EXPECT_EQ(x.Campos.value(QStringLiteral("lblEspecieDocumento3")), QStringLiteral("PD"));
    EXPECT_EQ(x.Campos.value(QStringLiteral("txtEspecieDocumento3")), QStringLiteral("DS"));
    // Bank 001 formats its own number here: seven digits, 0500940, stand before the nosso número
    // and no check digit follows.
    EXPECT_EQ(x.Campos.value(QStringLiteral("txtNossoNumero3")), QStringLiteral("05009406060680935"));
    EXPECT_EQ(x.Campos.value(QStringLiteral("txtAgenciaCodigoCedente3")), QStringLiteral("0094-6/01448-1"));
    EXPECT_EQ(x.Campos.value(QStringLiteral("txtCpfCnpjCedente")),
              u8("CPF/CNPJ do Beneficiário: 11.222.333/0001-81 - Agência/Código do Beneficiário: 0094-6/01448-1"));
    EXPECT_EQ(x.Campos.value(QStringLiteral("txtEnderecoCedente")),
              u8("Rua das Flores,100 - B. Centro - São Paulo/SP - 01001000"));
    EXPECT_EQ(x.Campos.value(QStringLiteral("txtSacadoCPFCGC3")), QStringLiteral("CNPJ: 44.555.666/0001-99"));
    EXPECT_EQ(x.Campos.value(QStringLiteral("txtEnderecoSacado3")), u8("AV. BRASIL, 2000   GALPÃO 3"));
    EXPECT_EQ(x.Campos.value(QStringLiteral("txtLinhaDigitavel3")),
              QStringLiteral("00190.50095 40144.816069 06809.350314 8 37030000000100"));

    struct Caso {
        const char* banco;
        // The code as printed isn't always the modulo 11 one: 748 has the digit 0 by the table
        // above but is shown as 748-X.
        const char* codigo;
        const char* rotuloEspecie;
        // An empty text is an expected result: for bank 399 the slip leaves this title's kind
        // blank.
        const char* especie;
        const char* nossoNumero; // without FormatarBoleto: NossoNumero-digit
    } casos[] = {
        {"748", "748-X", "PD", "DS", "6060680935-3"},
        {"104", "104-0", "Espécie doc", "DS", "6060680935-3"},
        {"399", "399-9", "PD", "", "6060680935-3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.banco);
        // Only the bank changes between the rows, so every difference in the texts comes from it.
        t.Cedente.ContaBancaria.Banco.SetCodigo(QString::fromLatin1(c.banco));
        x = fTextosBoleto(t);
        EXPECT_EQ(x.Campos.value(QStringLiteral("txtCodigoBanco3")), u8(c.codigo));
        EXPECT_EQ(x.Campos.value(QStringLiteral("lblEspecieDocumento3")), u8(c.rotuloEspecie));
        EXPECT_EQ(x.Campos.value(QStringLiteral("txtEspecieDocumento3")), u8(c.especie));
        EXPECT_EQ(x.Campos.value(QStringLiteral("txtNossoNumero2")), u8(c.nossoNumero));
        // The box is filled by the bank's own formatting and stays empty for a bank that has none.
        EXPECT_TRUE(x.Campos.value(QStringLiteral("txtAgenciaCodigoCedente3")).isEmpty());
    }
    // Without a class: the nosso número's digit fails first.
    t.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("999"));
    EXPECT_EQ(erroDe([&] { fTextosBoleto(t); }), u8("Os boletos para o banco 999 não estão disponíveis"));
    // The kinds.
    EXPECT_EQ(fEspecieBoleto(QStringLiteral("001"), edNotaPromissoria), QStringLiteral("NP"));
    // Kinds can share a code: the invoice is printed as DP.
    EXPECT_EQ(fEspecieBoleto(QStringLiteral("001"), edFatura), QStringLiteral("DP"));
    // The kind for others gives a whole word, not a two-letter code.
    EXPECT_EQ(fEspecieBoleto(QStringLiteral("001"), edOutros), QStringLiteral("Outros"));
}

} // namespace
