// Conversions and formatted texts: ages and elapsed times across month ends
// and leap days, amounts, SQL literals, colours, the bank-account
// condition, the one-line address, workstation identity and the web access
// code.

#include "core/UConversoes.h"

#include "core/MainWindowState.h"
#include "core/UFuncoes.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/UiTestSupport.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <functional>

using namespace vemo;

namespace {

// Checks the conversion and formatting functions, mostly with tables whose rows hold a case name,
// the input and the exact result expected; SCOPED_TRACE adds the name to a failure. Many tables
// keep their texts as UTF-8 literals, which u8 turns into QString. Where a call must fail, errorOf
// turns the exception into one text, so a single comparison covers its class and its message.
// Tests that change the USER variable or the main window captions restore them through a scope
// guard.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// "<class>: <message>" of the error fn raises ("" when it raises none).
QString errorOf(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const std::exception& e) {
        // Exception carries its message as a QString; another std::exception only has what(), read
        // here as UTF-8. Anything thrown that does not derive from std::exception passes through
        // and fails the test.
        const auto* ex = dynamic_cast<const Exception*>(&e);
        return ErrorClassName(e) + QStringLiteral(": ") + (ex ? ex->message() : QString::fromUtf8(e.what()));
    }
    return {};
}

// --- Dates and times --------------------------------------------------------------

TEST(Dates, AgeInYearsAndMonths)
{
    // A month counts only once its day is reached: 31 January to 29 February gives none, and to 1
    // March gives one, since the calendar distance of two loses one for day 1 being before 31. The
    // borrow also crosses the year: 15/12/2019 to 10/01/2021 is 13 months less one, so 12, shown
    // as one year. With years but no months the long text keeps its trailing blank, "1 Ano ".
    struct Row {
        const char* name;
        QDate earlier;
        QDate later;
        const char* text;
        const char* shortForm;
    } rows[] = {
        {"one day short of a year", {2000, 3, 10}, {2001, 3, 9}, "11 Meses", "0/11"},
        {"exactly a year", {2000, 3, 10}, {2001, 3, 10}, "1 Ano ", "1/00"},
        {"a year and five months", {2000, 3, 10}, {2001, 8, 15}, "1 Ano 5 Meses", "1/05"},
        {"years and two months", {1990, 5, 20}, {2024, 7, 20}, "34 Anos 2 Meses", "34/02"},
        {"two years, no month", {2010, 6, 1}, {2012, 6, 30}, "2 Anos ", "2/00"},
        {"one month", {2020, 1, 31}, {2020, 3, 1}, "1 Mês", "0/01"},
        {"ten months have two digits", {2023, 1, 1}, {2023, 11, 1}, "10 Meses", "0/10"},
        {"month end to a shorter month's end is no month", {2020, 1, 31}, {2020, 2, 29}, "", "0/00"},
        {"leap day to the next 28 February", {2000, 2, 29}, {2001, 2, 28}, "11 Meses", "0/11"},
        {"leap day to the next 1 March", {2000, 2, 29}, {2001, 3, 1}, "1 Ano ", "1/00"},
        {"leap day to the next leap day", {2000, 2, 29}, {2004, 2, 29}, "4 Anos ", "4/00"},
        {"day before in January borrows December", {2019, 12, 15}, {2021, 1, 10}, "1 Ano ", "1/00"},
        {"same day", {2024, 5, 5}, {2024, 5, 5}, "", "0/00"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The flag picks the form: true gives the words, false gives years, a slash and the months
        // in two digits.
        EXPECT_EQ(fIdadeAnoMes(true, r.earlier, r.later), u8(r.text));
        EXPECT_EQ(fIdadeAnoMes(false, r.earlier, r.later), u8(r.shortForm));
    }
}

TEST(Dates, ElapsedTime)
{
    // Hours are not folded into days: 1 January 08:00 to 5 January 13:00 is 4 x 24 + 5 = 101
    // hours. An end before the start gives an empty text, while equal instants give "00:00:00".
    // Milliseconds are cut from each time first, so 10:00:00.900 to 10:00:01.100 counts as a whole
    // second although only 200 ms pass, and .900 to .100 within the same second is zero, not an
    // end before the start.
    struct Row {
        const char* name;
        QDate startDate;
        QDate endDate;
        QTime startTime;
        QTime endTime;
        const char* expected;
    } rows[] = {
        {"exactly 101 hours", {2026, 1, 1}, {2026, 1, 5}, {8, 0}, {13, 0}, "101:00:00"},
        {"end before start", {2026, 1, 5}, {2026, 1, 1}, {8, 0}, {8, 0}, ""},
        {"end a second before start", {2026, 1, 1}, {2026, 1, 1}, {8, 0, 1}, {8, 0, 0}, ""},
        {"same instant", {2026, 1, 1}, {2026, 1, 1}, {8, 0}, {8, 0}, "00:00:00"},
        {"padded fields", {2026, 1, 1}, {2026, 1, 1}, {8, 0}, {13, 3, 7}, "05:03:07"},
        {"across midnight and a month end", {2026, 2, 28}, {2026, 3, 1}, {23, 59, 30}, {0, 0, 15}, "00:00:45"},
        {"across a leap day", {2024, 2, 28}, {2024, 3, 1}, {12, 0}, {12, 0}, "48:00:00"},
        {"across the year end", {2025, 12, 31}, {2026, 1, 1}, {22, 30}, {1, 15}, "02:45:00"},
        {"milliseconds are dropped", {2026, 1, 1}, {2026, 1, 1}, {10, 0, 0, 900}, {10, 0, 1, 100}, "00:00:01"},
        {"milliseconds are dropped before comparing", {2026, 1, 1}, {2026, 1, 1}, {10, 0, 0, 900}, {10, 0, 0, 100},
         "00:00:00"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(fTempoDecorrido(r.startDate, r.endDate, r.startTime, r.endTime), u8(r.expected));
    }
}

TEST(Dates, HourDifference)
{
    // When the second time sorts before the first as text, the span runs past midnight and the
    // result is one second less than the clock distance: 22:00 to 02:00 gives 03:59:59 instead of
    // 04:00:00. "9:00" sorts after "10:00", so that pair takes the same way and gives 00:59:59.
    struct Row {
        const char* name;
        const char* first;
        const char* second;
        const char* expected;
    } rows[] = {
        {"same day", "08:00", "17:30", "09:30:00"},
        {"with seconds", "08:00:10", "08:01:05", "00:00:55"},
        {"equal times", "12:00", "12:00", "00:00:00"},
        {"past midnight is one second short", "22:00", "02:00", "03:59:59"},
        {"to midnight", "23:00", "00:00", "00:59:59"},
        {"a one-digit hour compares as text", "9:00", "10:00", "00:59:59"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(fDiferencaHoras(u8(r.first), u8(r.second)), u8(r.expected));
    }
    // Either argument can be the bad one, and the message quotes the text that failed.
    EXPECT_EQ(errorOf([] { fDiferencaHoras(QStringLiteral("25:00"), QStringLiteral("10:00")); }),
              QStringLiteral("EConvertError: '25:00' is not a valid time"));
    EXPECT_EQ(errorOf([] { fDiferencaHoras(QStringLiteral("10:00"), QStringLiteral("dez")); }),
              QStringLiteral("EConvertError: 'dez' is not a valid time"));
}

// --- Numbers ------------------------------------------------------------------------

TEST(Numbers, AmountText)
{
    // Points are dropped and the comma becomes the decimal sign, so "R$ 1.234,56" gives 1234.56
    // but "1234.56" gives 123456. Nothing left after the currency symbol counts as zero, not as an
    // error.
    struct Row {
        const char* name;
        const char* text;
        double expected;
    } rows[] = {
        {"currency with thousands", "R$ 1.234,56", 1234.56},
        {"millions", "1.234.567,8", 1234567.8},
        {"negative with blanks", "  -12,5 ", -12.5},
        {"integer", "42", 42},
        {"empty", "", 0},
        {"only the currency symbol", "R$ ", 0},
        {"points are thousands separators", "1234.56", 123456},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_DOUBLE_EQ(fStrToValor(u8(r.text)), r.expected);
    }
    EXPECT_EQ(errorOf([] { fStrToValor(QStringLiteral("abc")); }),
              QStringLiteral("EConvertError: 'abc' is not a valid floating point value"));
    // A second comma is refused instead of being cut off at "1,2", and the message quotes the text
    // as it was given.
    EXPECT_EQ(errorOf([] { fStrToValor(QStringLiteral("1,2,3")); }),
              QStringLiteral("EConvertError: '1,2,3' is not a valid floating point value"));
}

// --- SQL literals ----------------------------------------------------------------------

TEST(SqlLiterals, Texts)
{
    // Only the empty text and exactly "0" become NULL; "00" and a blank are ordinary texts. Inner
    // quotes are doubled and the outer pair added, so two quotes become 2 x 2 + 2 = 6. Backslashes
    // are left alone, and a NUL character is removed, joining what stood on either side of it.
    struct Row {
        const char* name;
        QString text;
        QString expected;
    } rows[] = {
        {"plain text", QStringLiteral("Ana"), QStringLiteral("'Ana'")},
        {"inner quote doubled", QStringLiteral("O'Brien"), QStringLiteral("'O''Brien'")},
        {"quotes only", QStringLiteral("''"), QStringLiteral("''''''")},
        {"closing quote and a statement", QStringLiteral("x'; DROP TABLE x; --"),
         QStringLiteral("'x''; DROP TABLE x; --'")},
        {"backslash stays", QStringLiteral("C:\\dados\\'"), QStringLiteral("'C:\\dados\\'''")},
        {"NUL dropped", QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), QStringLiteral("'ab'")},
        {"zero", QStringLiteral("0"), QStringLiteral("NULL")},
        {"empty", QString(), QStringLiteral("NULL")},
        {"two zeros are a text", QStringLiteral("00"), QStringLiteral("'00'")},
        {"blank is a text", QStringLiteral(" "), QStringLiteral("' '")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(fTextoSQLNull(r.text), r.expected);
    }
    // Plain quoting has no NULL rule: the empty text and "0" stay quoted texts, so the NULL cases
    // above belong to fTextoSQLNull alone.
    EXPECT_EQ(QuotedStr(QString()), QStringLiteral("''"));
    EXPECT_EQ(QuotedStr(QStringLiteral("0")), QStringLiteral("'0'"));
}

TEST(SqlLiterals, Numbers)
{
    // Unlike fStrToValor, a point without a comma is kept as the decimal sign: "12.5" stays 12.5,
    // while in "1.234,56" the points go and the comma turns into one. The two functions differ
    // only for the empty, blank and "0" texts. NULL goes by the text and not by the value, so
    // "0,00" gives "0.00" from both.
    struct Row {
        const char* name;
        const char* text;
        const char* valor;
        const char* valorNull;
    } rows[] = {
        {"decimal comma", "1234,56", "1234.56", "1234.56"},
        {"thousands separators", "1.234,56", "1234.56", "1234.56"},
        {"decimal point", "12.5", "12.5", "12.5"},
        {"negative", "-0,5", "-0.5", "-0.5"},
        {"no integer digits", ",5", "0.5", "0.5"},
        {"integer", "15", "15", "15"},
        {"surrounding blanks", " 7,25 ", "7.25", "7.25"},
        {"zero", "0", "0", "NULL"},
        {"zero with decimals", "0,00", "0.00", "0.00"},
        {"empty", "", "0", "NULL"},
        {"blank", "  ", "0", "NULL"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(fValorSQL(u8(r.text)), u8(r.valor));
        EXPECT_EQ(fValorSQLNull(u8(r.text)), u8(r.valorNull));
    }
}

TEST(SqlLiterals, NumbersRefuseAnythingElse)
{
    // The result goes into a statement without quotes, so whatever is not a plain decimal number
    // must raise and not pass through. That includes exponent and hexadecimal forms, which a
    // general number parser might accept.
    const char* texts[] = {"1; DROP TABLE x", "1 OR 1=1", "1'", "1) --", "abc", "1,2,3", "1e5", "0x10"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const QString expected = QStringLiteral("EConvertError: '%1' is not a valid floating point value").arg(u8(text));
        EXPECT_EQ(errorOf([&] { fValorSQL(u8(text)); }), expected);
        // The NULL variant must refuse the same texts with the same message; turning them into
        // NULL would hide the bad input.
        EXPECT_EQ(errorOf([&] { fValorSQLNull(u8(text)); }), expected);
    }
}

TEST(Texts, RemoveSlashes)
{
    // Both kinds of slash go, wherever they stand, the last character included; a text without
    // them comes back unchanged.
    EXPECT_EQ(fRemoveBarras(QStringLiteral("01/02\\2026/")), QStringLiteral("01022026"));
    EXPECT_EQ(fRemoveBarras(QStringLiteral("sem barras")), QStringLiteral("sem barras"));
}

// --- Colours -------------------------------------------------------------------------------

TEST(Colours, HexText)
{
    // The byte order is reversed between the two forms: a TColor has red in its lowest byte, the
    // text starts with red. So 0x563412 has red 12, green 34 and blue 56 and reads "123456". The
    // grey row has equal bytes and cannot show a swap; the mixed row can.
    struct Row {
        const char* name;
        TColor colour; // 0x00BBGGRR
        const char* hex;
    } rows[] = {
        {"pure red", 0x0000FF, "FF0000"},
        {"pure green", 0x00FF00, "00FF00"},
        {"pure blue", 0xFF0000, "0000FF"},
        {"mixed", 0x563412, "123456"},
        {"grey", 0x6F6F6F, "6F6F6F"},
        {"black", 0, "000000"},
        {"white", 0xFFFFFF, "FFFFFF"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(TColorToHex(r.colour), u8(r.hex));
        EXPECT_EQ(HexToTColor(u8(r.hex)), r.colour);
    }
    // Lower-case digits are accepted too: red AB, green CD and blue EF make 0xEFCDAB.
    EXPECT_EQ(HexToTColor(QStringLiteral("abcdef")), TColor(0xEFCDAB));
    EXPECT_EQ(TColorToHex(0xFF0000FF), QStringLiteral("FF0000")); // system-colour flags ignored

    // Exactly six hexadecimal digits are required. "#12345" and " 12345" are six characters long,
    // so a check of the length alone would let them in.
    for (const char* bad : {"GG0000", "12345", "", "#12345", " 12345"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(errorOf([&] { HexToTColor(u8(bad)); }),
                  QStringLiteral("EConvertError: '%1' is not a valid integer value").arg(u8(bad)));
    }
}

TEST(Colours, QColorConversions)
{
    // QColor takes red, green and blue in that order, so the lowest byte of the TColor must arrive
    // as its first component.
    EXPECT_EQ(TColorToQColor(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(TColorToQColor(0x563412), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(QColorToTColor(QColor(0x12, 0x34, 0x56)), TColor(0x563412));
    // Blue reached from a QColor and from its hex text must be the same TColor, which ties the two
    // pairs of conversions together.
    EXPECT_EQ(QColorToTColor(QColor(Qt::blue)), HexToTColor(QStringLiteral("0000FF")));
}

// --- Conditions and formatted texts -------------------------------------------------------

TEST(BankAccounts, Condition)
{
    // The document is compared by its first ten characters, so "12345678000195" appears as
    // '1234567800'. The account holder's identifier goes in as a bare number.
    EXPECT_EQ(fFiltroCta_Bancarias(QStringLiteral("15"), QStringLiteral("12345678000195")),
              QStringLiteral("CB.Status = 0 AND CB.ID_CtaBancaria IN (SELECT CBi.ID_CtaBancaria FROM Cta_Bancarias "
                             "CBi INNER JOIN Pessoas E ON E.ID_Pessoa = CBi.ID_Correntista AND "
                             "LEFT(E.Nro_Docto,10) = '1234567800' WHERE CBi.ID_Correntista = 15 OR CBi.Cod_Banco <> "
                             "'000' )"));
    // A document shorter than ten characters is used whole, and its inner quote is doubled so that
    // it cannot close the literal.
    EXPECT_TRUE(fFiltroCta_Bancarias(QStringLiteral("15"), QStringLiteral("12'45"))
                    .contains(QStringLiteral("LEFT(E.Nro_Docto,10) = '12''45' WHERE")));
    // The identifier stands unquoted in the condition, so it must be an integer; anything else
    // raises before a condition is returned.
    EXPECT_EQ(errorOf([] { fFiltroCta_Bancarias(QStringLiteral("1 OR 1=1"), QStringLiteral("1")); }),
              QStringLiteral("EConvertError: '1 OR 1=1' is not a valid integer value"));
}

TEST(Address, OneLine)
{
    ClientDataSet cds;
    // The function reads these fields by name from the current record, so the dataset needs all
    // seven, even where a row leaves some empty or null.
    cds.FieldDefs() << FieldDef{"Tipo_End", FieldType::String, 10} << FieldDef{"Endereco", FieldType::String, 60}
                    << FieldDef{"End_Nro", FieldType::String, 10} << FieldDef{"Complemento", FieldType::String, 30}
                    << FieldDef{"Municipio", FieldType::String, 40} << FieldDef{"UF", FieldType::String, 2}
                    << FieldDef{"Fone1", FieldType::String, 15};
    cds.CreateDataSet();
    // Commas join street type, street and number; " - " joins the parts after them. An empty or
    // null part takes its separator with it, so no row starts or ends with a loose one. The phone
    // picks the mask: ten digits give (11)3456-7890 and eleven give (19)98765-4321, but
    // 08001234567, also eleven long, takes the toll-free form.
    struct Row {
        const char* name;
        QVariantList values;
        const char* address;
        const char* phoneMask;
    } rows[] = {
        {"every part",
         {"Rua", "das Flores", "100", "Sala 2", u8("São Paulo"), "SP", "1134567890"},
         "Rua, das Flores, 100 - Sala 2 - São Paulo - SP - (11)3456-7890",
         "(99)9999-9999;0; "},
        {"street only", {"Av.", "Paulista", "1000", "", "", "", ""}, "Av., Paulista, 1000", ""},
        {"null parts", {"Av.", "Paulista", "1000", QVariant(), QVariant(), QVariant(), QVariant()},
         "Av., Paulista, 1000", ""},
        {"mobile phone", {"Rua", "A", "1", "", "Campinas", "", "19987654321"},
         "Rua, A, 1 - Campinas - (19)98765-4321", "(99)99999-9999;0; "},
        {"toll-free phone", {"Rua", "B", "2", "", "", "RJ", "08001234567"}, "Rua, B, 2 - RJ - 0800 123 4567",
         "9999 999 9999;0; "},
        {"no address at all", {"", "", "", "", "", "", ""}, "", ""},
        {"null address, a municipality", {QVariant(), QVariant(), QVariant(), QVariant(), "Campinas", "SP", QVariant()},
         "Campinas - SP", ""},
        {"street without number, a phone", {"", "Rua C", "", "", "", "", "1134567890"}, "Rua C - (11)3456-7890",
         "(99)9999-9999;0; "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // The appended record becomes the current one, which is the one the next call formats.
        cds.AppendRecord(r.values);
        EXPECT_EQ(fEnderecoResumido(&cds), u8(r.address));
        // The call also sets the edit mask on the phone field as a side effect. The field is
        // shared by all rows, so "street only", coming right after a row with a phone, shows that
        // the earlier mask is cleared.
        EXPECT_EQ(cds.FieldByName(QStringLiteral("Fone1"))->EditMask(), u8(r.phoneMask));
    }
}

// --- Workstation identity --------------------------------------------------------------------

TEST(Workstation, LoggedUser)
{
    // An unset variable and an empty one both read as empty bytes, so whether it was set is kept
    // apart; the guard then unsets it again instead of leaving it empty.
    const QByteArray saved = qgetenv("USER");
    const bool had = qEnvironmentVariableIsSet("USER");
    const auto restore = qScopeGuard([&] { had ? qputenv("USER", saved) : qunsetenv("USER"); });

    qputenv("USER", "ana.souza");
    EXPECT_EQ(fUsuarioLogado(), QStringLiteral("ana.souza"));
    // The name is cut to 255 characters: 300 go in and the first 255 come back.
    qputenv("USER", QByteArray(300, 'u'));
    EXPECT_EQ(fUsuarioLogado(), QString(255, u'u'));
    qunsetenv("USER");
    EXPECT_FALSE(fUsuarioLogado().isEmpty()); // the account of the process
}

TEST(Workstation, ComputerAndAddress)
{
    const QString nome = fNomeComputador();
    EXPECT_LE(nome.size(), 256);

    // Empty, or an IPv4 address of one of this computer's interfaces that is
    // not a loopback address.
    const QString ip = fRetornaIP();
    // No address is a valid answer, for instance on a computer with only a loopback interface, so
    // the checks apply only to a text that is there.
    if (!ip.isEmpty()) {
        const QHostAddress address(ip);
        EXPECT_EQ(address.protocol(), QAbstractSocket::IPv4Protocol) << ip.toStdString();
        EXPECT_FALSE(address.isLoopback()) << ip.toStdString();
        EXPECT_TRUE(QNetworkInterface::allAddresses().contains(address)) << ip.toStdString();
        // Parsing and printing again must give the same text, so the address comes in its normal
        // dotted form with nothing around it.
        EXPECT_EQ(address.toString(), ip);
    }
}

// --- Web access code ---------------------------------------------------------------------------

TEST(WebAccessCode, SameInputsSameCode)
{
    const QDate dia(2026, 3, 14);
    // The day is passed in, so the result does not depend on when the test runs.
    const QString code = fCodigoAcessoWeb(u8("Olá Ana Souza"), QStringLiteral("Clínica Modelo"), dia);
    EXPECT_EQ(code.size(), 10);
    EXPECT_TRUE(std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        << code.toStdString();
    // A repeated call must give the same code: nothing random and no clock may enter it.
    EXPECT_EQ(fCodigoAcessoWeb(u8("Olá Ana Souza"), QStringLiteral("Clínica Modelo"), dia), code);

    // Only the first five characters of the account caption and the day of
    // the month count.
    EXPECT_EQ(fCodigoAcessoWeb(u8("Olá Ana Lima"), QStringLiteral("Clínica Modelo"), dia), code);
    // Another month and year, but again the 14th, so the code stays.
    EXPECT_EQ(fCodigoAcessoWeb(u8("Olá Ana Souza"), QStringLiteral("Clínica Modelo"), QDate(2027, 8, 14)), code);
    // The first five characters are now "Olá B" instead of "Olá A". They are counted as
    // characters: in UTF-8 the accented letter takes two bytes, and five bytes would end at the
    // blank, before the names differ.
    EXPECT_NE(fCodigoAcessoWeb(u8("Olá Bia Souza"), QStringLiteral("Clínica Modelo"), dia), code);
    // The company caption differs only at its very end, so it is not cut after five characters
    // like the account caption.
    EXPECT_NE(fCodigoAcessoWeb(u8("Olá Ana Souza"), QStringLiteral("Clínica Modelo 2"), dia), code);
    EXPECT_NE(fCodigoAcessoWeb(u8("Olá Ana Souza"), QStringLiteral("Clínica Modelo"), QDate(2026, 3, 15)), code);
}

TEST(WebAccessCode, ReadsTheMainWindowCaptions)
{
    MainWindowState& principal = mainWindowState();
    // The state is shared by the whole process, so a full copy is put back when the test leaves,
    // even through an exception.
    const MainWindowState saved = principal;
    const auto restore = qScopeGuard([&] { principal = saved; });
    principal.MinhaConta1.Caption = u8("Olá Ana Souza");
    principal.Empresa1.Caption = QStringLiteral("Empresa 42");

    const QString code = fCodigoAcessoWeb();
    // Without arguments the function takes both captions and today's date, so it must agree with
    // the explicit form given the same three values.
    EXPECT_EQ(code, fCodigoAcessoWeb(u8("Olá Ana Souza"), QStringLiteral("Empresa 42"), QDate::currentDate()));
    principal.Empresa1.Caption = QStringLiteral("Empresa 43");
    // The caption is read again on each call; a value kept from the first call would give the old
    // code here.
    EXPECT_NE(fCodigoAcessoWeb(), code);
}

} // namespace
