// Document numbers, masks and text checks: check digits (with the message
// that ends the action), e-mail format, the mask and caption routines, the
// phone mask, the decimal key filter and accent removal.

#include "core/UValidacao.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/ui/UiTestSupport.h"
#include "platform/ui/testing/MessageLog.h"

#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

using namespace vemo;

namespace {

QString u8(const char* s)
{
    return QString::fromUtf8(s);
}

// --- Check digits ---------------------------------------------------------------

struct NumberRow {
    const char* name;
    const char* number;
    bool valid;
};

// A valid number returns true without a message; an invalid one shows the
// routine's message in the "Atenção !" box and aborts.
void checkNumbers(const std::function<bool(const QString&)>& check, const char* message,
                  std::initializer_list<NumberRow> rows)
{
    for (const NumberRow& r : rows) {
        SCOPED_TRACE(r.name);
        vemo::testing::MessageLog log;
        if (r.valid) {
            EXPECT_TRUE(check(u8(r.number)));
            EXPECT_EQ(log.count(), 0);
        } else {
            EXPECT_THROW(check(u8(r.number)), AbortException);
            EXPECT_EQ(log.texts(), QStringList{u8(message)});
            EXPECT_EQ(log.last().title, u8("Atenção !"));
        }
    }
}

TEST(CheckDigits, CPF)
{
    checkNumbers(fValidaCPF, "Número do CPF inválido!",
                 {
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
                     {"blank in place of a digit", "529982247 5", false},
                     {"empty", "", false},
                 });
}

TEST(CheckDigits, CNPJ)
{
    checkNumbers(fValidaCNPJ, "Número do CNPJ inválido!",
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
    checkNumbers(fValidaPIS, "Número do PIS inválido!",
                 {
                     {"valid pis", "12056412545", true},
                     {"surrounding blanks are ignored", " 12056412545 ", true},
                     {"check digit changed", "12056412546", false},
                     {"remainder 0 gives check digit 0", "12056412030", true},
                     {"all zeros: only the check digit is tested", "00000000000", true},
                     {"ten digits", "1205641254", false},
                     {"with the mask's literals", "120.56412.54-5", false},
                     {"letter in place of a digit", "1205641254x", false},
                     {"empty", "", false},
                 });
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

// --- Masks and captions of the document fields ----------------------------------------------

class DocumentFields : public ::testing::Test {
protected:
    ClientDataSet cds;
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
        lbDocto->move(10, 20);
        asterisco->move(200, 20);
        field("Nro_Docto")->SetEditMask(QStringLiteral("previous"));
        field("CCM_NIT")->SetEditMask(QStringLiteral("previous"));
    }

    Field* field(const char* name) { return cds.FieldByName(QString::fromLatin1(name)); }
    void setKind(int kind)
    {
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
        {"cnpj", 1, "Número CNPJ", "99.999.999/9999-99;0; "},
        {"caepf", 2, "Número CAEPF", "999.999.999/999-99;0; "},
        {"cno has no mask", 3, "Número CNO", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        setKind(r.kind);
        pMasktpInsc(field("Tipo"), field("Nro_Docto"), lbDocto, asterisco);
        EXPECT_EQ(lbDocto->text(), u8(r.caption));
        EXPECT_EQ(field("Nro_Docto")->EditMask(), u8(r.mask));
        // The label fits its caption and the mark follows it 5 pixels on.
        EXPECT_EQ(lbDocto->width(), lbDocto->sizeHint().width());
        EXPECT_EQ(asterisco->x(), 10 + lbDocto->width() + 5);
        EXPECT_EQ(asterisco->y(), 20);
    }
}

TEST_F(DocumentFields, UnknownInscriptionKindStillMovesTheMark)
{
    setKind(1);
    pMasktpInsc(field("Tipo"), field("Nro_Docto"), lbDocto, asterisco);
    lbDocto->resize(300, lbDocto->height());
    setKind(7);
    pMasktpInsc(field("Tipo"), field("Nro_Docto"), lbDocto, asterisco);
    EXPECT_EQ(lbDocto->text(), u8("Número CNPJ"));
    EXPECT_EQ(field("Nro_Docto")->EditMask(), QStringLiteral("99.999.999/9999-99;0; "));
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
        {"company", 1, "Nº CNPJ", "Nº Insc. Estadual", "Nº CCM", "99.999.999/9999-99;0; ", "", true},
        {"caepf holder", 2, "Nº CAEPF", "Nº Insc. Estadual", "Nº CCM", "999.999.999/999-99;0; ", "", true},
    };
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
    EXPECT_EQ(lbDocto->text(), QStringLiteral("Documento"));
    EXPECT_EQ(lbRegistro->text(), QStringLiteral("Registro"));
    EXPECT_EQ(lbTerceiro->text(), QStringLiteral("Terceiro"));
    EXPECT_EQ(field("Nro_Docto")->DisplayLabel(), QStringLiteral("Nro_Docto"));
    EXPECT_EQ(field("Nro_Docto")->EditMask(), QStringLiteral("previous"));
    EXPECT_EQ(field("CCM_NIT")->EditMask(), QStringLiteral("previous"));
    EXPECT_TRUE(cbxTipoSociedade->isEnabled());
    EXPECT_TRUE(cbxEnquadramento->isEnabled());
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
