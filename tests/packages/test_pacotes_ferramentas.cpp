// The tool packages load from the build's Packages folder as the launcher
// loads them and register the classes the host and the launcher create.
#include "platform/packages/ClassRegistry.h"
#include "platform/packages/Package.h"

#include <gtest/gtest.h>

using namespace vemo;

TEST(PacotesFerramentas, EachPackageRegistersItsClasses)
{
    const struct {
        const char* arquivo;
        QStringList classes;
    } pacotes[] = {
        {"tool_upload.bpl", {"TFrmPrinc_Upload"}},
        {"rpt_annual_report.bpl", {"TFrmPrinc_RelAnual"}},
        {"tool_operations_admin.bpl", {"TFrmPrinc_AdmOpe", "TQRFrm_ListPessoas"}},
        {"rpt_company_report.bpl", {"TFrmImpressao"}},
    };
    for (const auto& p : pacotes) {
        SCOPED_TRACE(p.arquivo);
        for (const QString& c : p.classes)
            EXPECT_FALSE(ClassRegistered(c)) << c.toStdString();
        {
            LoadedPackage pacote(QStringLiteral(VEMO_PACOTES_DIR) + PackageFileName(QString::fromLatin1(p.arquivo)));
            for (const QString& c : p.classes)
                EXPECT_TRUE(ClassRegistered(c)) << c.toStdString();
        }
        for (const QString& c : p.classes)
            EXPECT_FALSE(ClassRegistered(c)) << c.toStdString();
    }
}
