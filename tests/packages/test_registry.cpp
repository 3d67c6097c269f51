// The class registry, package files and loading, and the reader of the
// packages' parameter strings.

#include "PackageTestSupport.h"

#include "core/UPacotes.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/packages/Package.h"
#include "platform/packages/PackageForm.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace vemo;
using namespace packagetest;

namespace {

class FormA : public PackageForm {
public:
    FormA() { setObjectName("A"); }
};

class FormB : public PackageForm {
public:
    FormB() { setObjectName("B"); }
};

} // namespace

TEST(ClassRegistry, LaterRegistrationHidesTheEarlierUntilRemoved)
{
    const FormFactory a = &CreateFormOf<FormA>;
    const FormFactory b = &CreateFormOf<FormB>;
    RegisterClass("TFrmRegistro", a);
    EXPECT_EQ(GetClass("TFrmRegistro"), a);
    EXPECT_EQ(GetClass("tfrmregistro"), a) << "names compare without regard to case";
    RegisterClass("TFrmRegistro", b);
    EXPECT_EQ(GetClass("TFrmRegistro"), b);
    UnRegisterClass("TFrmRegistro", b);
    EXPECT_EQ(GetClass("TFrmRegistro"), a);
    UnRegisterClass("TFrmRegistro", b); // not registered any more: nothing happens
    EXPECT_EQ(GetClass("TFrmRegistro"), a);
    UnRegisterClass("TFrmRegistro", a);
    EXPECT_EQ(GetClass("TFrmRegistro"), nullptr);
}

TEST(ClassRegistry, RegistrationObjectKeepsTheClassWhileItLives)
{
    {
        const ClassRegistration<FormA> registration("TFrmEscopo");
        const FormFactory create = GetClass("TFrmEscopo");
        ASSERT_NE(create, nullptr);
        std::unique_ptr<PackageForm> form(create());
        EXPECT_EQ(form->objectName(), "A");
    }
    EXPECT_EQ(GetClass("TFrmEscopo"), nullptr);
}

TEST(PackageFiles, FileNamesOfThisPlatform)
{
    struct Row {
        const char* name;
        const char* given;
        const char* file;
    } rows[] = {
        {"bpl becomes so", "tool_upload.bpl", "tool_upload.so"},
        {"extension in any case", "rpt_aso.BPL", "rpt_aso.so"},
        {"computed name", "tool_nfse_3550308.bpl", "tool_nfse_3550308.so"},
        {"other extension kept", "DLV.so", "DLV.so"},
        {"no extension kept", "rpt_aso", "rpt_aso"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(PackageFileName(r.given), QString(r.file));
    }
}

TEST(PackageFiles, LoadingRegistersAndUnloadingRemovesTheClasses)
{
    const QString path = testPackagePath();
    ASSERT_TRUE(QFile::exists(path)) << path.toStdString();
    ASSERT_FALSE(PackageLoaded(path));
    ASSERT_EQ(GetClass("TQRFrm_Teste"), nullptr);
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        PackageHandle handle = LoadPackage(path);
        EXPECT_TRUE(PackageLoaded(path));
        for (const char* name : {"TQRFrm_Teste", "TQRFrm_Erro", "TFrmPrinc_Ferramenta", "TQRFrm_CEP"})
            EXPECT_NE(GetClass(name), nullptr) << name;
        UnloadPackage(handle);
        EXPECT_FALSE(PackageLoaded(path));
        EXPECT_EQ(GetClass("TQRFrm_Teste"), nullptr);
    }
}

TEST(PackageFiles, AFileThatIsNoLibraryDoesNotLoad)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("quebrado.so");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a shared library");
    file.close();
    try {
        LoadPackage(path);
        FAIL() << "loaded";
    } catch (const PackageError& e) {
        EXPECT_TRUE(e.message().startsWith("Can't load package " + path + ".\n")) << e.message().toStdString();
    }
    EXPECT_FALSE(PackageLoaded(path));
}

TEST(ParameterString, ValuesReadInOrder)
{
    const QString text = "12;;5;";
    int position = 1;
    QString value = "x";
    pLerSQL_Where(position, value, text);
    EXPECT_EQ(value, "12");
    EXPECT_EQ(position, 4);
    pLerSQL_Where(position, value, text);
    EXPECT_EQ(value, "");
    EXPECT_EQ(position, 5);
    pLerSQL_Where(position, value, text);
    EXPECT_EQ(value, "5");
    EXPECT_EQ(position, 7);
    pLerSQL_Where(position, value, text);
    EXPECT_EQ(value, "") << "no value after the last ';'";
    EXPECT_EQ(position, 7) << "the position stays";
}

TEST(ParameterString, ValueWithoutItsClosingSemicolonIsNeverRead)
{
    int position = 1;
    QString value;
    pLerSQL_Where(position, value, "7;8");
    EXPECT_EQ(value, "7");
    pLerSQL_Where(position, value, "7;8");
    EXPECT_EQ(value, "");
    EXPECT_EQ(position, 3);
}
