/*
 * Checks EditMask, which reads a mask of three parts split by semicolons: the positions, whether
 * literals are stored with the value (0 or 1), and the character shown for a blank. The tests
 * cover the parsing first, then the rules for single positions, and then whole texts. formatText
 * turns a stored value into the shown text and valueFromText goes back, so one table serves both
 * directions. The last tests cover completeness and the translation to the input mask syntax of
 * Qt.
 */
#include "platform/data/EditMask.h"
#include "support/PrintTexts.h"

#include <gtest/gtest.h>

#include <ostream>

using vemo::EditMask;

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

TEST(EditMask, Sections)
{
    const EditMask cnpj(QStringLiteral("99.999.999/9999-99;0; "));
    EXPECT_FALSE(cnpj.isEmpty());
    EXPECT_EQ(cnpj.mask(), QStringLiteral("99.999.999/9999-99;0; "));
    EXPECT_FALSE(cnpj.saveLiterals());
    EXPECT_EQ(cnpj.blank(), QChar(u' '));
    // Literals count as positions: 14 digits plus two points, a slash and a hyphen.
    EXPECT_EQ(cnpj.length(), 18);

    const EditMask date(QStringLiteral("!99/99/9999;1;_"));
    EXPECT_TRUE(date.saveLiterals());
    EXPECT_EQ(date.blank(), QChar(u'_'));
    EXPECT_EQ(date.length(), 10); // '!' takes no position

    // With the later sections left out, literals are saved and the blank is an underscore.
    const EditMask bare(QStringLiteral("(99)9999-9999"));
    EXPECT_TRUE(bare.saveLiterals());
    EXPECT_EQ(bare.blank(), QChar(u'_'));

    // The mask text is 9\;9;0;* once C++ has read the literal. The escaped semicolon is a position
    // of its own and does not end the first section, which leaves three positions.
    const EditMask escapedSemicolon(QStringLiteral("9\\;9;0;*"));
    EXPECT_EQ(escapedSemicolon.length(), 3);
    EXPECT_EQ(escapedSemicolon.literalAt(1), QChar(u';'));
    EXPECT_FALSE(escapedSemicolon.saveLiterals());
    EXPECT_EQ(escapedSemicolon.blank(), QChar(u'*'));

    EXPECT_TRUE(EditMask().isEmpty());
    // An empty first section makes the mask empty, even when the other sections are given.
    EXPECT_TRUE(EditMask(QStringLiteral(";0; ")).isEmpty());
}

TEST(EditMask, Positions)
{
    // Case marks and escapes take no position: L 0 9 # - x ' '
    const EditMask m(QStringLiteral(">L<09#-\\x_;0; "));
    ASSERT_EQ(m.length(), 7);
    EXPECT_FALSE(m.isLiteral(0));
    EXPECT_TRUE(m.isRequired(0));
    EXPECT_TRUE(m.isRequired(1));
    EXPECT_FALSE(m.isRequired(2));
    EXPECT_FALSE(m.isRequired(3));
    EXPECT_TRUE(m.isLiteral(4));
    EXPECT_EQ(m.literalAt(4), QChar(u'-'));
    EXPECT_TRUE(m.isLiteral(5));
    EXPECT_EQ(m.literalAt(5), QChar(u'x'));
    EXPECT_TRUE(m.isLiteral(6));
    // An unescaped underscore in the mask stands for a literal space, not for the blank character.
    EXPECT_EQ(m.literalAt(6), QChar(u' '));
    // An input position answers with a null QChar. Positions outside the mask, on either side, are
    // answered with false in the checks below.
    EXPECT_EQ(m.literalAt(0), QChar());
    EXPECT_FALSE(m.isLiteral(7));
    EXPECT_FALSE(m.isRequired(-1));
}

TEST(EditMask, Accepts)
{
    // One position per mask character, so pos in the rows is an index into this string. The
    // upper-case letters and 0 demand a character, while their lower-case partners and 9 also take
    // a blank.
    const EditMask m(QStringLiteral("LlAaCc09#-"));
    struct Row {
        const char* name;
        int pos;
        char16_t c;
        bool accepted;
    };
    const Row rows[] = {
        {"L takes a letter", 0, u'x', true},
        {"L takes an accented letter", 0, u'ç', true},
        {"L refuses a digit", 0, u'1', false},
        {"L refuses a blank", 0, u' ', false},
        {"l takes a blank", 1, u' ', true},
        {"A takes a digit", 2, u'7', true},
        {"A refuses a sign", 2, u'-', false},
        {"a takes a letter", 3, u'q', true},
        {"C takes punctuation", 4, u'-', true},
        {"C refuses a blank", 4, u' ', false},
        {"c takes a blank", 5, u' ', true},
        {"0 takes a digit", 6, u'5', true},
        {"0 refuses a letter", 6, u'a', false},
        {"9 takes a blank", 7, u' ', true},
        {"9 refuses a letter", 7, u'a', false},
        {"# takes a sign", 8, u'+', true},
        {"# takes a digit", 8, u'3', true},
        {"# refuses a letter", 8, u'e', false},
        {"literal takes itself", 9, u'-', true},
        {"literal refuses another", 9, u'/', false},
        {"outside the mask", 10, u'1', false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(m.accepts(r.pos, QChar(r.c)), r.accepted);
    }
}

TEST(EditMask, CaseRules)
{
    // The marks > and < hold until the next mark, and the pair <> turns case changes off. So
    // position 0 goes to upper case, 1 is left alone, and 2 and 4 go to lower case.
    const EditMask m(QStringLiteral(">L<>l<c-L;0;_"));
    EXPECT_EQ(m.transform(0, u'a'), QChar(u'A'));
    EXPECT_EQ(m.transform(1, u'b'), QChar(u'b'));
    EXPECT_EQ(m.transform(1, u'B'), QChar(u'B'));
    EXPECT_EQ(m.transform(2, u'C'), QChar(u'c'));
    EXPECT_EQ(m.transform(3, u'-'), QChar(u'-'));
    EXPECT_EQ(m.transform(4, u'D'), QChar(u'd')); // lower case lasts past the literal
    // The value holds no hyphen, so its fourth character skips the literal at 3 and lands at
    // position 4.
    EXPECT_EQ(m.formatText(QStringLiteral("aBCD")), QStringLiteral("ABc-d"));
}

// A row is read in both directions. readBack is needed where formatting loses something: "sp" is
// shown as "SP" and can only be read back as "SP".
struct MaskRow {
    const char* name;
    const char* mask;
    const char* value;
    const char* shown;
    const char* readBack = nullptr; // what valueFromText gives for shown, when not value
};

// Characters are placed from the left and unfilled positions show the blank, so "113333" becomes
// "(11)3333-____". When literals are saved, the value already has a character for each position,
// as in "13/1 /    ". An empty date therefore reads back as "  /  /    " and not as an empty text.
const MaskRow kMaskRows[] = {
    {"CNPJ", "99.999.999/9999-99;0; ", "12345678000195", "12.345.678/0001-95"},
    {"CNPJ empty", "99.999.999/9999-99;0; ", "", "  .   .   /    -  "},
    {"CNPJ with escaped literals", "!##\\.###\\.###\\/####\\-##;0; ", "12345678000195", "12.345.678/0001-95"},
    {"CPF", "999.999.999-99;0; ", "12345678909", "123.456.789-09"},
    {"CPF with required digits", "!000.000.000-00;0; ", "12345678909", "123.456.789-09"},
    {"CEP", "99999-999;0; ", "01310100", "01310-100"},
    {"CEP empty", "99999-999;0; ", "", "     -   "},
    {"phone", "(99)9999-9999;0;_", "1133334444", "(11)3333-4444"},
    {"phone empty", "(99)9999-9999;0;_", "", "(__)____-____"},
    {"phone partly typed", "(99)9999-9999;0;_", "113333", "(11)3333-____"},
    {"mobile phone", "(99)99999-9999;0;_", "11987654321", "(11)98765-4321"},
    {"blank inside the value stays a blank", "99999;0;_", "1 3", "1_3__"},
    {"date empty", "!99/99/9999;1; ", "", "  /  /    ", "  /  /    "},
    {"date empty with underscore", "!99/99/9999;1;_", "", "__/__/____", "  /  /    "},
    {"date", "!99/99/9999;1; ", "13/12/2026", "13/12/2026"},
    {"date partly typed", "!99/99/9999;1;_", "13/1 /    ", "13/1_/____"},
    {"upper-case state", ">LL;0; ", "sp", "SP", "SP"},
    {"no case change", "<>LL;0; ", "sP", "sP"},
    {"letters and digits group", "a-aa;0; ", "1AB", "1-AB"},
    {"underscore is a literal blank", "999_999;0;*", "123456", "123 456"},
    {"underscore literal with empty value", "999_999;0;*", "", "*** ***"},
    {"chart of accounts", "9.9.9.999.99999;0; ", "1010010001", "1.0.1.001.0001 "},
};

TEST(EditMask, FormatText)
{
    for (const MaskRow& r : kMaskRows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(EditMask(u8(r.mask)).formatText(u8(r.value)), u8(r.shown)) << r.mask;
        // The static shortcut must give the same result as a constructed mask.
        EXPECT_EQ(EditMask::formatMaskText(u8(r.mask), u8(r.value)), u8(r.shown));
    }
}

TEST(EditMask, ValueFromTextReadsBackTheStoredValue)
{
    for (const MaskRow& r : kMaskRows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(EditMask(u8(r.mask)).valueFromText(u8(r.shown)), u8(r.readBack ? r.readBack : r.value)) << r.mask;
    }
}

TEST(EditMask, ValueFromText)
{
    struct Row {
        const char* name;
        const char* mask;
        const char* shown;
        const char* value;
    };
    // The '!' flag chooses which end loses its blanks: without it trailing blanks go and leading
    // ones stay, with it the reverse. Masks that save literals trim neither end, so the value
    // keeps its full length. There a text that is too short is filled up, literals included:
    // "13/12" becomes "13/12/    ".
    const Row rows[] = {
        {"literals dropped", "99.999.999/9999-99;0; ", "12.345.678/0001-95", "12345678000195"},
        {"trailing blanks trimmed", "(99)9999-9999;0;_", "(11)3333-44__", "11333344"},
        {"all blank gives empty", "99999-999;0; ", "     -   ", ""},
        {"leading blank kept without '!'", "99999;0; ", "  123", "  123"},
        {"leading blanks trimmed with '!'", "!99999;0; ", "  123", "123"},
        {"trailing blank kept with '!'", "!99999;0; ", "123  ", "123  "},
        {"inner blank kept", "99999;0; ", "1 3  ", "1 3"},
        {"literals kept", "!99/99/9999;1; ", "13/12/2026", "13/12/2026"},
        {"empty date keeps its literals", "!99/99/9999;1; ", "  /  /    ", "  /  /    "},
        {"blank character becomes a space", "!99/99/9999;1;_", "13/1_/____", "13/1 /    "},
        {"short text fills with blanks", "!99/99/9999;1; ", "13/12", "13/12/    "},
        {"no mask passes the text", "", "abc ", "abc "},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(EditMask(u8(r.mask)).valueFromText(u8(r.shown)), u8(r.value)) << r.mask;
    }
}

TEST(EditMask, Completeness)
{
    struct Row {
        const char* name;
        const char* mask;
        const char* shown;
        int firstInvalid;
    };
    // The result is an index into the shown text, literals included, or -1 when nothing is wrong.
    // For "01310" the first absent position, 5, is the hyphen, which needs no typing, so the
    // answer is 6. An underscore counts as not typed when it is the blank character, even for C,
    // which otherwise takes punctuation.
    const Row rows[] = {
        {"required digits all typed", "00000-000;0;_", "01310-100", -1},
        {"required digit missing", "00000-000;0;_", "01310-1__", 7},
        {"letter in a digit position", "00000-000;0;_", "0a310-100", 1},
        {"short text misses the last positions", "00000-000;0;_", "01310", 6},
        {"optional digits may stay blank", "99999-999;0; ", "     -   ", -1},
        {"optional position refuses a letter", "!99/99/9999;1; ", "1a/  /    ", 1},
        {"required letters", ">LL;0;_", "SP", -1},
        {"required letter missing", ">LL;0;_", "S_", 1},
        {"digit where a letter is required", ">LL;0;_", "S1", 1},
        {"required any character", "C;0;_", "_", 0},
        {"no mask is always complete", "", "", -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const EditMask m(u8(r.mask));
        EXPECT_EQ(m.firstInvalidPosition(u8(r.shown)), r.firstInvalid) << r.mask << " " << r.shown;
        EXPECT_EQ(m.isComplete(u8(r.shown)), r.firstInvalid < 0);
    }
}

TEST(EditMask, QtInputMask)
{
    struct Row {
        const char* name;
        const char* mask;
        const char* qt;
    };
    // Digits trade places: in Qt 9 is the required digit and 0 the optional one, so copying them
    // unchanged would reverse the rule. The pair <> becomes '!', which in Qt ends case conversion;
    // for that reason the leading '!' of a mask has to be dropped, not passed on. Plain letters
    // such as N or x get a backslash, or Qt would take them as input positions. The flag for
    // saving literals has no place in the Qt text.
    const Row rows[] = {
        {"optional digits", "99.999.999/9999-99;0; ", "00.000.000/0000-00; "},
        {"required digits", "00000-000;0; ", "99999-999; "},
        {"blank character kept", "(99)9999-9999;0;_", "(00)0000-0000;_"},
        {"default blank character", "99", "00;_"},
        {"leading-blank flag has no Qt form", "!99/99/9999;1; ", "00/00/0000; "},
        {"letters upper-cased", ">LL;0; ", ">AA; "},
        {"case changes", ">L<>l<c;1;*", ">A!a<x;*"},
        {"other mask characters", "aA#Cc;0;_", "nN#Xx;_"},
        {"escaped mask character", "\\A-99;0; ", "\\A-00; "},
        {"literal that Qt reads as a mask character", "N-x-D-h-b;0; ", "\\N-\\x-\\D-\\h-\\b; "},
        {"literal blank", "9_9", "0 0;_"},
        {"no mask", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(EditMask(u8(r.mask)).toQtInputMask(), u8(r.qt)) << r.mask;
    }
}

} // namespace
