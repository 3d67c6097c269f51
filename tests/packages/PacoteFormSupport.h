#pragma once
// A package's report form loaded and created as the launcher does, its page
// dump read by control name, its text as a PDF, and the suites' fixture that
// points the packages' connection file at the suite's server.

#include "PastaPacotesSupport.h"

#include "packages/support/VOSystem.h"
#include "platform/data/Errors.h"
#include "platform/packages/ClassRegistry.h"
#include "platform/packages/Package.h"
#include "platform/packages/PackageForm.h"
#include "platform/report/Report.h"
#include "platform/report/ReportExport.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"
#include "support/PdfTexts.h"
#include "support/TestServer.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace packagetest {

using namespace vemo;

// A package's report form, loaded and created as the launcher does.
class Formulario {
public:
    Formulario(const char* pacote, const char* classe, const QString& parametros)
      : m_pacote(QStringLiteral(VEMO_PACOTES_DIR) + PackageFileName(QString::fromLatin1(pacote))),
        m_form(CreateClass(QString::fromLatin1(classe)))
    {
        if (m_form)
            SetHint(m_form.get(), parametros);
    }
    ~Formulario() { m_form.reset(); }

    bool criado() const { return m_form != nullptr; }
    FormBase* form() const { return m_form.get(); }
    Report* relatorio() const { return m_form->findChild<Report*>(QStringLiteral("QuickRep1")); }
    ClientDataSet* dados(const char* nome) const
    {
        return m_form->findChild<ClientDataSet*>(QString::fromLatin1(nome));
    }
    // The launcher's mode 2: a prepare whose page count goes into the
    // report's Tag, then the pass the preview shows. A report that stopped
    // (its loading failed and said why) shows nothing: no pages.
    QList<ReportPage> imprime() const
    {
        Report* r = relatorio();
        try {
            SetTag(r, r->Prepare());
            r->Prepare();
        } catch (const AbortException&) {
            return {};
        }
        return r->Pages();
    }

private:
    LoadedPackage m_pacote;
    std::unique_ptr<FormBase> m_form;
};

// The suite's user holds only one module (its menu and the module with every
// right) while the object lives: a print checked as that module's user.
class SoModulo {
public:
    SoModulo(int iMenu, int iModulo)
    {
        const int u = vemo::testing::TestServer::testUserId();
        auto& s = vemo::testing::TestServer::shared();
        s.exec(QStringLiteral("INSERT INTO Usu_PerfMenus (ID_Usuario, ID_Menu, CA) VALUES (%1, %2, 0)").arg(u).arg(iMenu));
        s.exec(QStringLiteral("INSERT INTO Usu_PerfModulos (ID_Usuario, ID_Menu, ID_Modulo, CA, Consultar, Alterar,"
                              " Incluir, Excluir) VALUES (%1, %2, %3, 0, 0, 1, 1, 1)")
                   .arg(u)
                   .arg(iMenu)
                   .arg(iModulo));
    }
    ~SoModulo()
    {
        const int u = vemo::testing::TestServer::testUserId();
        auto& s = vemo::testing::TestServer::shared();
        try {
            s.exec(QStringLiteral("DELETE FROM Usu_PerfModulos WHERE ID_Usuario = %1").arg(u));
            s.exec(QStringLiteral("DELETE FROM Usu_PerfMenus WHERE ID_Usuario = %1").arg(u));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
    }
    SoModulo(const SoModulo&) = delete;
    SoModulo& operator=(const SoModulo&) = delete;
};

inline QString texto(const ReportPage& p, const char* nome)
{
    const PageItem* i = p.FindItem(QString::fromLatin1(nome));
    return i ? i->text : QStringLiteral("<nada>");
}

inline QStringList textos(const ReportPage& p, const char* nome)
{
    QStringList t;
    for (const PageItem* i : p.ItemsOf(QString::fromLatin1(nome)))
        t << i->text;
    return t;
}

// The text of a report exported to PDF (poppler's pdftotext), page by page,
// blanks folded; the file goes into VEMO_CAPTURAS when set.
inline QStringList textoPdf(Report& r, const char* nome)
{
    QTemporaryDir temporaria;
    const QByteArray capturas = qgetenv("VEMO_CAPTURAS");
    const QString pasta = capturas.isEmpty() ? temporaria.path() : QString::fromLocal8Bit(capturas);
    QDir().mkpath(pasta);
    const QString pdf = pasta + u'/' + QLatin1String(nome) + QStringLiteral(".pdf");
    ExportPDF(r, pdf);
    return PaginasPdf(pdf);
}

// Each test's packages connect to the suite's server: a connection file in a
// folder of the test's own, the program folder pointed at it meanwhile.
class PacoteServidor : public ::testing::Test {
protected:
    PastaPacotesServidor m_pasta;
    vemo::testing::MessageLog messages;
};

} // namespace packagetest
