// Document numbers on the screens: the checks that end the action with a
// message, the CNPJ typed through its mask, and the mask and caption
// routines of the document fields.

#include "core/UValidacao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MaskEdit.h"
#include "platform/ui/UiTestSupport.h"
#include "platform/ui/testing/MessageLog.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace vemo;

namespace {

// Passes document numbers through their validators and masks, and checks the messages, the texts
// and the stored values that result. The validators share one table-driven helper, which expects
// either a silent true or one message and an abort. The mask tests send real key strokes to an
// edit and compare what it shows with what it stores. The last tests share one in-memory record:
// they write a kind into it, call the mask routine, and read the masks from the fields and the
// captions from the labels.
QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// --- Check digits ---------------------------------------------------------------

struct NumberRow {
    const char* name;
    const char* number;
    // Chooses the outcome expected: true for a silent pass, false for the message and the abort.
    bool valid;
};

// A valid number returns true without a message; an invalid one shows the
// routine's message in the "Atenção !" box and aborts.
void checkNumbers(const std::function<bool(const QString&)>& check, const char* message,
                  std::initializer_list<NumberRow> rows)
{
    for (const NumberRow& r : rows) {
        SCOPED_TRACE(r.name);
        // Each row gets a new log, so a message shown for the row before is not counted against
        // this one.
        vemo::testing::MessageLog log;
        if (r.valid) {
            EXPECT_TRUE(check(u8(r.number)));
            EXPECT_EQ(log.count(), 0);
        } else {
            EXPECT_THROW(check(u8(r.number)), AbortException);
            // The whole list is compared, so a second message for the same number would fail too.
            EXPECT_EQ(log.texts(), QStringList{u8(message)});
            EXPECT_EQ(log.last().title, u8("Atenção !"));
        }
    }
}

// The check digits themselves are the rules library's (its own tests hold
// the tables); here, that each routine lets a valid number through and ends
// the action on an invalid one with its message.
TEST(CheckDigits, MessageAndAbort)
{
    // For 529982247 the weights 10 to 2 sum to 295, which leaves 9 when divided by 11, so the
    // first digit is 11 - 9 = 2; with it the weights 11 to 2 sum to 347, which leaves 6, so the
    // second is 5. All zeros would satisfy this sum, so that number needs a refusal of its own.
    checkNumbers(fValidaCPF, "Número do CPF inválido!",
                 {{"valid cpf", "52998224725", true}, {"cpf with a wrong check digit", "52998224726", false},
                  {"all-zero cpf", "00000000000", false}});
    // The invalid number with letters differs from the valid one only in its last digit, so it is
    // refused for the digit and not for the letters.
    checkNumbers(fValidaCNPJ, "Número do CNPJ inválido!",
                 {{"valid cnpj", "11222333000181", true},
                  {"valid cnpj with letters", "12ABC34501DE35", true},
                  {"cnpj with letters, wrong check digit", "12ABC34501DE36", false},
                  {"all-zero cnpj", "00000000000000", false}});
    checkNumbers(fValidaPIS, "Número do PIS inválido!",
                 {{"valid pis", "12056412545", true}, {"pis with a wrong check digit", "12056412546", false}});
}

// A CNPJ typed through its mask: letters in the 12 positions of the root and
// the branch, typed lower case shown and stored in upper case, the check
// digits numeric, and the 14 characters stored without the literals; a
// numeric CNPJ as before.
TEST(CnpjMask, TakesLettersInTheRootAndTheBranch)
{
    struct Row {
        const char* name;
        const char* typed;
        const char* shown;
        const char* stored;
    } rows[] = {
        {"numeric cnpj", "11222333000181", "11.222.333/0001-81", "11222333000181"},
        {"letters typed in lower case", "12abc34501de35", "12.ABC.345/01DE-35", "12ABC34501DE35"},
        {"letters typed in upper case", "12ABC34501DE35", "12.ABC.345/01DE-35", "12ABC34501DE35"},
        {"a letter where a check digit goes is refused", "12ABC34501DEA5", "12.ABC.345/01DE-5 ", "12ABC34501DE5"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MaskEdit edit;
        edit.SetEditMask(fMascaraCNPJ());
        // Typing starts at the cursor, so it is put on the first position of the mask.
        edit.setCursorPosition(0);
        QTest::keyClicks(&edit, QString::fromLatin1(r.typed));
        // In the last row the A is refused and takes up no position: the 5 after it becomes the
        // first check digit and the second stays blank, giving "-5 " on screen and 13 characters
        // stored.
        EXPECT_EQ(edit.EditText(), QString::fromLatin1(r.shown));
        EXPECT_EQ(edit.Text(), QString::fromLatin1(r.stored));
    }

    // A data-aware edit stores the typed CNPJ in its field, which shows it
    // with its mask and passes the check.
    ClientDataSet cds;
    // The field holds 15 characters: enough for the 14 of the number but not for the 18 it has
    // with its literals.
    cds.FieldDefs() << FieldDef{"Nro_Docto", FieldType::String, 15};
    cds.CreateDataSet();
    // The mask is set on the field, and the edit takes it from there when it is bound below.
    cds.FieldByName(QStringLiteral("Nro_Docto"))->SetEditMask(fMascaraCNPJ());
    cds.Append();
    DataSource source(&cds);
    DBEdit edit;
    edit.setDataSource(&source);
    edit.setDataField(QStringLiteral("Nro_Docto"));
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, QStringLiteral("12abc34501de35"));
    // The focus never leaves the edit, so Post itself has to bring the typed text into the field.
    cds.Post();
    const Field* nro = cds.FieldByName(QStringLiteral("Nro_Docto"));
    EXPECT_EQ(nro->AsString(), QStringLiteral("12ABC34501DE35"));
    EXPECT_EQ(nro->DisplayText(), QStringLiteral("12.ABC.345/01DE-35"));
    // An invalid number would raise an abort here, so this also shows that the stored form is one
    // the validator accepts.
    EXPECT_TRUE(fValidaCNPJ(nro->AsString()));
}

// --- Masks and captions of the document fields ----------------------------------------------

class DocumentFields : public ::testing::Test {
protected:
    ClientDataSet cds;
    // The widgets below are created as children of this form, which deletes them; it has to be
    // declared before them.
    QWidget form;
    QLabel* lbDocto = new QLabel(QStringLiteral("Documento"), &form);
    QLabel* lbRegistro = new QLabel(QStringLiteral("Registro"), &form);
    QLabel* lbTerceiro = new QLabel(QStringLiteral("Terceiro"), &form);
    QWidget* asterisco = new QWidget(&form);
    QComboBox* cbxTipoSociedade = new QComboBox(&form);
    QComboBox* cbxEnquadramento = new QComboBox(&form);

    void SetUp() override
    {
        cds.FieldDefs() << FieldDef{"Tipo", FieldType::SmallInt} << FieldDef{"Nro_Docto", FieldType::String, 20}
                        << FieldDef{"IE_RG", FieldType::String, 20} << FieldDef{"CCM_NIT", FieldType::String, 20};
        cds.CreateDataSet();
        cds.AppendRecord({0, QString(), QString(), QString()});
        // The label's left edge at 10 is the base of the mark's expected position in the tests
        // below.
        lbDocto->move(10, 20);
        asterisco->move(200, 20);
        // A recognisable mask is put in first, so that a routine that clears it can be told from
        // one that leaves it alone.
        field("Nro_Docto")->SetEditMask(QStringLiteral("previous"));
        field("CCM_NIT")->SetEditMask(QStringLiteral("previous"));
    }

    Field* field(const char* name) { return cds.FieldByName(QString::fromLatin1(name)); }
    void setKind(int kind)
    {
        // The record is posted again after the change, so the routines find it as a stored record
        // and not in the middle of an edit.
        cds.Edit();
        field("Tipo")->SetAsInteger(kind);
        cds.Post();
    }
};

TEST_F(DocumentFields, InscriptionKindSetsCaptionAndMask)
{
    struct Row {
        const char* name;
        int kind;
        const char* caption;
        const char* mask;
    } rows[] = {
        {"cpf", 0, "Número CPF", "999.999.999-99;0; "},
        {"cnpj", 1, "Número CNPJ", ">aa.aaa.aaa/aaaa-99;0; "},
        {"caepf", 2, "Número CAEPF", "999.999.999/999-99;0; "},
        {"cno has no mask", 3, "Número CNO", ""},
    };
    // The rows run on the same record, so each starts with the mask of the one before: kind 3 has
    // to clear the CAEPF mask, not just set none.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        setKind(r.kind);
        pMasktpInsc(field("Tipo"), field("Nro_Docto"), lbDocto, asterisco);
        EXPECT_EQ(lbDocto->text(), u8(r.caption));
        EXPECT_EQ(field("Nro_Docto")->EditMask(), u8(r.mask));
        // The label fits its caption and the mark follows it 5 pixels on.
        EXPECT_EQ(lbDocto->width(), lbDocto->sizeHint().width());
        // The label starts at 10, so a caption 80 pixels wide would put the mark at 10 + 80 + 5 =
        // 95.
        EXPECT_EQ(asterisco->x(), 10 + lbDocto->width() + 5);
        EXPECT_EQ(asterisco->y(), 20);
    }
}

TEST_F(DocumentFields, UnknownInscriptionKindStillMovesTheMark)
{
    setKind(1);
    pMasktpInsc(field("Tipo"), field("Nro_Docto"), lbDocto, asterisco);
    // A width that no caption would give is forced on the label, to show that kind 7 does not fit
    // it again.
    lbDocto->resize(300, lbDocto->height());
    setKind(7);
    pMasktpInsc(field("Tipo"), field("Nro_Docto"), lbDocto, asterisco);
    EXPECT_EQ(lbDocto->text(), u8("Número CNPJ"));
    EXPECT_EQ(field("Nro_Docto")->EditMask(), QStringLiteral(">aa.aaa.aaa/aaaa-99;0; "));
    // The mark is still placed from the label's present width, at 315, while the caption and mask
    // of the CNPJ stay.
    EXPECT_EQ(asterisco->x(), 10 + 300 + 5);
}

TEST_F(DocumentFields, PersonKindSetsCaptionsLabelsAndMasks)
{
    struct Row {
        const char* name;
        int kind;
        const char* docto;
        const char* registro;
        const char* terceiro;
        const char* maskDocto;
        const char* maskTerceiro;
        bool combos;
    } rows[] = {
        {"natural person", 0, "Nº CPF", "Nº do RG", "Nº NIT", "999.999.999-99;0; ", "999.99999.99-9;0; ", false},
        {"company", 1, "Nº CNPJ", "Nº Insc. Estadual", "Nº CCM", ">aa.aaa.aaa/aaaa-99;0; ", "", true},
        {"caepf holder", 2, "Nº CAEPF", "Nº Insc. Estadual", "Nº CCM", "999.999.999/999-99;0; ", "", true},
    };
    // The natural person comes first and sets a mask on CCM_NIT and disables the combos; the
    // company row must then undo both.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        setKind(r.kind);
        pMaskTipoPessoa(field("Tipo"), field("Nro_Docto"), field("IE_RG"), field("CCM_NIT"), lbDocto, lbRegistro,
                        lbTerceiro, cbxTipoSociedade, cbxEnquadramento);
        EXPECT_EQ(lbDocto->text(), u8(r.docto));
        EXPECT_EQ(field("Nro_Docto")->DisplayLabel(), u8(r.docto));
        EXPECT_EQ(lbRegistro->text(), u8(r.registro));
        EXPECT_EQ(field("IE_RG")->DisplayLabel(), u8(r.registro));
        EXPECT_EQ(lbTerceiro->text(), u8(r.terceiro));
        // Only the label on the screen changes for the third field; its display label stays the
        // field's name, unlike those of the other two.
        EXPECT_EQ(field("CCM_NIT")->DisplayLabel(), QStringLiteral("CCM_NIT"));
        EXPECT_EQ(field("Nro_Docto")->EditMask(), u8(r.maskDocto));
        EXPECT_EQ(field("CCM_NIT")->EditMask(), u8(r.maskTerceiro));
        EXPECT_EQ(cbxTipoSociedade->isEnabled(), r.combos);
        EXPECT_EQ(cbxEnquadramento->isEnabled(), r.combos);
    }
}

TEST_F(DocumentFields, UnknownPersonKindOnlyEnablesTheCombos)
{
    setKind(5);
    pMaskTipoPessoa(field("Tipo"), field("Nro_Docto"), field("IE_RG"), field("CCM_NIT"), lbDocto, lbRegistro,
                    lbTerceiro, cbxTipoSociedade, cbxEnquadramento);
    // Kind 5 matches no row of the table above, so the captions are still the ones the fixture
    // gave the labels.
    EXPECT_EQ(lbDocto->text(), QStringLiteral("Documento"));
    EXPECT_EQ(lbRegistro->text(), QStringLiteral("Registro"));
    EXPECT_EQ(lbTerceiro->text(), QStringLiteral("Terceiro"));
    EXPECT_EQ(field("Nro_Docto")->DisplayLabel(), QStringLiteral("Nro_Docto"));
    // The marker mask from SetUp is still there, so the routine neither replaced nor cleared it.
    EXPECT_EQ(field("Nro_Docto")->EditMask(), QStringLiteral("previous"));
    EXPECT_EQ(field("CCM_NIT")->EditMask(), QStringLiteral("previous"));
    // Of the kinds tried in these tests only 0 disables the combos; an unknown one is treated like
    // a company here.
    EXPECT_TRUE(cbxTipoSociedade->isEnabled());
    EXPECT_TRUE(cbxEnquadramento->isEnabled());
}

} // namespace
