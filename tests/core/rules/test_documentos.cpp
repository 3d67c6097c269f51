// Check digits of the document numbers.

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

TEST(CheckDigits, CNPJ)
{
    checkNumbers(fCNPJValido,
                 {
                     {"valid cnpj", "11222333000181", true},
                     {"last digit changed", "11222333000182", false},
                     {"first check digit changed", "11222333000171", false},
                     {"first check digit of remainder 10 is 0", "11222333000009", true},
                     {"all zeros", "00000000000000", false},
                     {"fourteen ones fail their check digits", "11111111111111", false},
                     {"thirteen digits", "1122233300018", false},
                     {"cpf length", "52998224725", false},
                     {"with the mask's literals", "11.222.333/0001-81", false},
                     {"letter in place of a digit", "1122233300018x", false},
                     {"empty", "", false},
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

} // namespace
