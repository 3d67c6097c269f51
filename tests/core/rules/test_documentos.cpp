// Check digits of the document numbers, CNPJs with letters in their first
// 12 positions included, and the form a CNPJ is stored in.

#include "core/rules/UDocumentos.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vemo;

namespace {

struct NumberRow {
    const char* name;
    const char* number;
    bool valid;
};

void checkNumbers(const std::function<bool(const QString&)>& check, std::initializer_list<NumberRow> rows)
{
    for (const NumberRow& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(check(QString::fromUtf8(r.number)), r.valid) << r.number;
    }
}

TEST(CheckDigits, CPF)
{
    checkNumbers(fCPFValido, {
                                 {"valid cpf", "52998224725", true},
                                 {"last digit changed", "52998224726", false},
                                 {"first check digit changed", "52998224715", false},
                                 {"first check digit of remainder 10 is 0", "10000000108", true},
                                 {"all zeros", "00000000000", false},
                                 {"eleven ones fit their check digits", "11111111111", true},
                                 {"eleven twos fit their check digits", "22222222222", true},
                                 {"ten digits", "5299822472", false},
                                 {"twelve digits", "529982247250", false},
                                 {"with the mask's literals", "529.982.247-25", false},
                                 {"letter in place of a digit", "5299822472a", false},
                                 {"letters are not for a cpf", "5299822A725", false},
                                 {"blank in place of a digit", "529982247 5", false},
                                 {"empty", "", false},
                             });
}

// Numeric CNPJs judge as they always did; letters count their code minus 48
// in the first 12 positions. The lettered examples were computed by the
// rule (A = 17 ... Z = 42) and include the published "12.ABC.345/01DE-35".
TEST(CheckDigits, CNPJ)
{
    checkNumbers(fCNPJValido,
                 {
                     {"valid cnpj", "11222333000181", true},
                     {"another valid cnpj", "12345678000195", true},
                     {"last digit changed", "11222333000182", false},
                     {"first check digit changed", "11222333000171", false},
                     {"first check digit of remainder 10 is 0", "11222333000009", true},
                     {"all zeros", "00000000000000", false},
                     {"fourteen ones fail their check digits", "11111111111111", false},
                     {"thirteen digits", "1122233300018", false},
                     {"cpf length", "52998224725", false},
                     {"with the mask's literals", "11.222.333/0001-81", false},
                     {"letter in place of a check digit", "1122233300018x", false},
                     {"empty", "", false},
                     {"published example with letters", "12ABC34501DE35", true},
                     {"published example, last digit changed", "12ABC34501DE36", false},
                     {"published example, first check digit changed", "12ABC34501DE25", false},
                     {"letter in the branch changed", "12ABC34501DF35", false},
                     {"lower case reads as upper case", "12abc34501de35", true},
                     {"mixed case", "12aBc34501De35", true},
                     {"twelve letters", "ABCDEFGHIJKL80", true},
                     {"twelve Zs", "ZZZZZZZZZZZZ62", true},
                     {"letters and digits alternating", "1A2B3C4D5E6F34", true},
                     {"letters only in the branch", "00000000AAAA45", true},
                     {"letter counted as its digit value would fail", "00000000AAAA00", false},
                     {"letter in a check-digit position", "12ABC34501DE3A", false},
                     {"accented letter", "12ÁBC34501DE35", false},
                     {"punctuation in the root", "12-BC34501DE35", false},
                     {"blank in the root", "12 BC34501DE35", false},
                     {"letters with the mask's literals", "12.ABC.345/01DE-35", false},
                 });
}

TEST(CheckDigits, PIS)
{
    checkNumbers(fPISValido, {
                                 {"valid pis", "12056412545", true},
                                 {"surrounding blanks are ignored", " 12056412545 ", true},
                                 {"check digit changed", "12056412546", false},
                                 {"remainder 0 gives check digit 0", "12056412030", true},
                                 {"all zeros: only the check digit is tested", "00000000000", true},
                                 {"ten digits", "1205641254", false},
                                 {"with the mask's literals", "120.56412.54-5", false},
                                 {"letter in place of a digit", "1205641254x", false},
                                 {"letters are not for a pis", "1205641A545", false},
                                 {"empty", "", false},
                             });
}

TEST(CNPJ, StoredWithItsLettersInUpperCase)
{
    EXPECT_EQ(fCNPJMaiusculo(QStringLiteral("12abc34501de35")), QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(fCNPJMaiusculo(QStringLiteral("11222333000181")), QStringLiteral("11222333000181"));
    EXPECT_EQ(fCNPJMaiusculo(QString()), QString());
    // Only the letters A-Z change; anything else stays for the check to refuse.
    EXPECT_EQ(fCNPJMaiusculo(QStringLiteral("12.abc/ç")), QStringLiteral("12.ABC/ç"));
}

} // namespace
