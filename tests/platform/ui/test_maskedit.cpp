// The masked edit with the system's masks: what is shown while typing and
// what is stored, both for typed text and for a stored value put back.

#include "platform/ui/MaskEdit.h"

#include <QTest>
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace vemo;

namespace {

struct MaskCase {
    const char* name;
    QString mask;
    QString typed;
    QString stored;
    QString shown;
};

void PrintTo(const MaskCase& c, std::ostream* os)
{
    *os << c.name;
}

class MaskEditCases : public ::testing::TestWithParam<MaskCase> {};

} // namespace

TEST_P(MaskEditCases, TypedTextAndStoredValueAgree)
{
    const MaskCase& c = GetParam();
    MaskEdit typed;
    typed.SetEditMask(c.mask);
    typed.setCursorPosition(0);
    QTest::keyClicks(&typed, c.typed);
    EXPECT_EQ(typed.Text(), c.stored);
    EXPECT_EQ(typed.EditText(), c.shown);

    MaskEdit loaded;
    loaded.SetEditMask(c.mask);
    loaded.SetText(c.stored);
    EXPECT_EQ(loaded.EditText(), c.shown);
    EXPECT_EQ(loaded.Text(), c.stored);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, MaskEditCases,
    ::testing::Values(
        MaskCase{"cnpj_stores_the_14_digits", "99.999.999/9999-99;0; ", "12345678000199", "12345678000199",
                 "12.345.678/0001-99"},
        MaskCase{"cep_stores_the_8_digits", "99999-999;0; ", "01310100", "01310100", "01310-100"},
        MaskCase{"phone_with_underscore_blank", "(99)9999-9999;0;_", "1133334444", "1133334444", "(11)3333-4444"},
        MaskCase{"phone_half_typed_keeps_the_blanks_shown", "(99)9999-9999;0;_", "11333", "11333",
                 "(11)333_-____"},
        MaskCase{"date_keeps_its_literals", "!99/99/9999;1; ", "13122026", "13/12/2026", "13/12/2026"},
        MaskCase{"empty_date_is_the_blank_mask", "!99/99/9999;1; ", "", "  /  /    ", "  /  /    "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaskEdit, WithoutAMaskTextPassesUnchanged)
{
    MaskEdit edit;
    edit.SetText("livre 123");
    EXPECT_EQ(edit.Text(), "livre 123");
    EXPECT_EQ(edit.EditText(), "livre 123");
}
