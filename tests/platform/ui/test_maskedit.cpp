// The masked edit with the system's masks: what is shown while typing and
// what is stored, both for typed text and for a stored value put back.

#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"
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

// A click right of what was typed (or on the empty mask's end) puts the
// cursor on the first unfilled position: every digit typed then lands in the
// value, none falls past the mask's end. A click inside what was typed stays.
TEST(MaskEdit, AClickPastTheFilledPartTypesFromTheFirstEmptyPosition)
{
    const struct {
        const char* name;
        QString mask;
        QString before; // typed before the click
        int clicked;    // the position clicked
        int cursor;     // where the cursor is then
        QString typed;
        QString stored;
    } cases[] = {
        {"empty CPF, click at its end", "999.999.999-99;0; ", "", 14, 0, "52998224725", "52998224725"},
        {"empty CNPJ, click in the middle", "99.999.999/9999-99;0; ", "", 9, 0, "11222333000181", "11222333000181"},
        {"half typed CPF, click past it", "999.999.999-99;0; ", "529", 12, 4, "98224725", "52998224725"},
        {"click inside the typed part", "999.999.999-99;0; ", "529982", 1, 1, "", "529982"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget form;
        auto* edit = new MaskEdit(&form);
        auto* dbedit = new DBEdit(&form);
        ClientDataSet ds;
        DataPacket p;
        p.fields = {FieldDef{"Nro_Docto", FieldType::String, 15}};
        p.rows = {{QString()}};
        ds.SetData(p);
        ds.FieldByName("Nro_Docto")->SetEditMask(c.mask);
        DataSource source(&ds);
        dbedit->setDataSource(&source);
        dbedit->setDataField("Nro_Docto");
        edit->SetEditMask(c.mask);
        edit->setGeometry(0, 0, 220, 24);
        dbedit->setGeometry(0, 30, 220, 24);
        form.resize(240, 60);
        form.show();
        for (QLineEdit* e : {static_cast<QLineEdit*>(edit), static_cast<QLineEdit*>(dbedit)}) {
            SCOPED_TRACE(e == edit ? "MaskEdit" : "DBEdit");
            e->setFocus();
            e->setCursorPosition(0);
            QTest::keyClicks(e, c.before);
            // A point of the edit that is the position clicked, then the click.
            QPoint ponto(0, e->height() / 2);
            while (ponto.x() < e->width() && e->cursorPositionAt(ponto) < c.clicked)
                ponto.rx() += 1;
            e->setCursorPosition(0);
            QTest::mouseClick(e, Qt::LeftButton, {}, ponto);
            EXPECT_EQ(e->cursorPosition(), c.cursor);
            QTest::keyClicks(e, c.typed);
        }
        EXPECT_EQ(edit->Text(), c.stored);
        EXPECT_EQ(ds.FieldByName("Nro_Docto")->AsString(), c.stored);
    }
}
