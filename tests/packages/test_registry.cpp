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

// The object name of a new form of the class; empty when none is registered.
QString created(const char* name)
{
    const std::unique_ptr<FormBase> form = CreateClass(QString::fromLatin1(name));
    return form ? form->objectName() : QString();
}

TEST(ClassRegistry, LaterRegistrationHidesTheEarlierUntilRemoved)
{
    const int a = RegisterFormClass<FormA>("TFrmRegistro");
    EXPECT_EQ(created("TFrmRegistro"), "A");
    EXPECT_EQ(created("tfrmregistro"), "A") << "names compare without regard to case";
    const int b = RegisterFormClass<FormB>("TFrmRegistro");
    EXPECT_EQ(created("TFrmRegistro"), "B");
    UnRegisterClass(b);
    EXPECT_EQ(created("TFrmRegistro"), "A");
    UnRegisterClass(b); // not registered any more: nothing happens
    EXPECT_EQ(created("TFrmRegistro"), "A");
    UnRegisterClass(a);
    EXPECT_FALSE(ClassRegistered("TFrmRegistro"));
    EXPECT_EQ(CreateClass("TFrmRegistro"), nullptr);
}

TEST(ClassRegistry, RegistrationObjectKeepsTheClassWhileItLives)
{
    {
        const ClassRegistration<FormA> registration("TFrmEscopo");
        EXPECT_EQ(created("TFrmEscopo"), "A");
    }
    EXPECT_FALSE(GetClass("TFrmEscopo"));
}

TEST(ClassRegistry, FactoriesMayCarryTheirOwnState)
{
    int criados = 0;
    const int r = RegisterClass("TFrmContado", [&criados] {
        ++criados;
        return static_cast<FormBase*>(new FormA);
    });
    EXPECT_EQ(created("TFrmContado"), "A");
    EXPECT_EQ(criados, 1);
    UnRegisterClass(r);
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
    ASSERT_FALSE(ClassRegistered("TQRFrm_Teste"));
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE(round);
        PackageHandle handle = LoadPackage(path);
        EXPECT_TRUE(PackageLoaded(path));
        for (const char* name : {"TQRFrm_Teste", "TQRFrm_Erro", "TFrmPrinc_Ferramenta", "TQRFrm_CEP"})
            EXPECT_TRUE(ClassRegistered(name)) << name;
        UnloadPackage(handle);
        EXPECT_FALSE(PackageLoaded(path));
        EXPECT_FALSE(ClassRegistered("TQRFrm_Teste"));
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
