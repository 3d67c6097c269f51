// Text rules: the e-mail format, the characters an address may hold, the
// phone number's mask, the decimal key filter and the removal of accents.

#include "core/rules/UTextos.h"

#include <gtest/gtest.h>

using namespace vemo;

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// --- E-mail ------------------------------------------------------------------------------

TEST(Email, FormatCheck)
{
    struct Row {
        const char* name;
        const char* address;
        bool valid;
    } rows[] = {
        {"plain address", "ana.souza@empresa.com.br", true},
        {"five-character domain", "a@b.com", true},
        {"name with dash and underscore", "ana-maria_s@x-y.org", true},
        {"first dot followed by two characters", "ana@abc.de", true},
        {"no at-sign", "ana.empresa.com", false},
        {"empty name", "@empresa.com", false},
        {"four-character domain", "ana@b.co", false},
        {"domain without a dot", "ana@empresacom", false},
        {"domain ends with its first dot", "ana@abcd.", false},
        {"one character after the first dot", "ana@abcd.e", false},
        {"second at-sign", "ana@souza@empresa.com", false},
        {"blank in the name", "ana souza@empresa.com", false},
        {"blank in the domain", "ana@empresa .com", false},
        {"trailing blank", "ana@empresa.com ", false},
        {"accented letter", "joão@empresa.com", false},
        {"empty", "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(fValidaEmail(u8(r.address)), r.valid) << r.address;
    }
}

TEST(Email, ValidCharacters)
{
    EXPECT_TRUE(fCaracteresValidos(QStringLiteral("AZaz09-._")));
    EXPECT_TRUE(fCaracteresValidos(QString()));
    EXPECT_FALSE(fCaracteresValidos(QStringLiteral("a b")));
    EXPECT_FALSE(fCaracteresValidos(QStringLiteral("a@b")));
    EXPECT_FALSE(fCaracteresValidos(u8("ç")));
    EXPECT_FALSE(fCaracteresValidos(u8("٣"))); // a digit of another script
}

// --- Phone mask, key filter, accents ------------------------------------------------------------

TEST(PhoneMask, ByDigits)
{
    struct Row {
        const char* name;
        const char* phone;
        const char* mask;
    } rows[] = {
        {"empty", "", ""},
        {"eleven digits beginning with 0", "08001234567", "9999 999 9999;0; "},
        {"short number beginning with 0", "0800", "9999 999 9999;0; "},
        {"ten digits", "1134567890", "(99)9999-9999;0; "},
        {"eleven digits", "11987654321", "(99)99999-9999;0; "},
        {"twelve digits", "119876543210", "(99)99999-9999;0; "},
        {"eight digits", "34567890", "(99)9999-9999;0; "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(fMaskTelefone(u8(r.phone)), u8(r.mask));
    }
}

// A bank agency's phones: by their number of digits alone, down to nine.
TEST(PhoneMask, AgencyPhonesByNumberOfDigits)
{
    struct Row {
        const char* phone;
        const char* mask;
    } rows[] = {
        {"", ""},
        {"11987654321", "(99)99999-9999;0; "},
        {"119876543210", "(99)99999-9999;0; "},
        {"1134567890", "(99)9999-9999;0; "},
        {"113456789", "(99)999-9999;0; "},
        {"34567890", "(99)999-9999;0; "},
        {"08001234567", "(99)99999-9999;0; "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.phone);
        EXPECT_EQ(fMaskTelefoneDigitos(u8(r.phone)), u8(r.mask));
    }
}

TEST(DecimalKeyFilter, Keys)
{
    struct Row {
        const char* name;
        QChar in;
        QChar out;
    } rows[] = {
        {"point becomes comma", u'.', u','},
        {"comma passes", u',', u','},
        {"digit passes", u'7', u'7'},
        {"zero passes", u'0', u'0'},
        {"backspace passes", u'\b', u'\b'},
        {"letter dropped", u'a', QChar()},
        {"minus dropped", u'-', QChar()},
        {"blank dropped", u' ', QChar()},
        {"digit of another script dropped", QChar(0x0663), QChar()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QChar key = r.in;
        pPontoDecimal(key);
        EXPECT_EQ(key, r.out) << int(key.unicode());
    }
}

TEST(RemoveAccents, Letters)
{
    struct Row {
        const char* name;
        const char* text;
        const char* expected;
    } rows[] = {
        {"the system's accented letters",
         "àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ", "aaeouaoaeioucuAAEOUAOAEIOUCU"},
        {"words", "Ação São João Éder", "Acao Sao Joao Eder"},
        {"accented letters outside the list stay", "èìòùñÿÄÖÑÈ", "èìòùñÿÄÖÑÈ"},
        {"letter with two accents stays", "ǘ", "ǘ"},
        {"decomposed accent stays", "a\u0301", "a\u0301"},
        {"plain text unchanged", "Rua 7, nº 10 - sala_2", "Rua 7, nº 10 - sala_2"},
        {"non-accented symbols unchanged", "ºª°€ßØæ", "ºª°€ßØæ"},
        {"other scripts unchanged", "ά日本", "ά日本"},
        {"empty", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(fRemoveAcentos(u8(r.text)), u8(r.expected));
    }
}

} // namespace
