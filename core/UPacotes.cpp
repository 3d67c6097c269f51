#include "UPacotes.h"

#include "MainWindowState.h"
#include "UFuncoes.h"

#include "platform/packages/ClassRegistry.h"
#include "platform/packages/Package.h"
#include "platform/packages/PackageForm.h"
#include "platform/report/CompositeReport.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TagHint.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

#include <memory>

namespace vemo {

namespace {

// The report component of the form: a composite report when the name begins
// "QRC" (exactly), else a single report.
ReportBase* reportComponent(PackageForm& form, const QString& name)
{
    QObject* component = form.findChild<QObject*>(name);
    if (!component)
        throw PlatformError(QStringLiteral("EComponentError"), QStringLiteral("Component not found: ") + name);
    ReportBase* report = nullptr;
    if (name.startsWith(QLatin1StringView("QRC"), Qt::CaseSensitive))
        report = qobject_cast<CompositeReport*>(component);
    else
        report = qobject_cast<Report*>(component);
    if (!report)
        throw PlatformError(QStringLiteral("EInvalidCast"), QStringLiteral("Invalid class typecast"));
    return report;
}

// A new form of a registered class that packages launch; null when none is
// registered. A class that is no package form cannot be launched.
std::unique_ptr<PackageForm> fCriaPackageForm(const QString& sClasse)
{
    std::unique_ptr<FormBase> form = CreateClass(sClasse);
    if (!form)
        return nullptr;
    if (!qobject_cast<PackageForm*>(form.get()))
        throw PlatformError(QStringLiteral("EInvalidCast"), QStringLiteral("Invalid class typecast"));
    return std::unique_ptr<PackageForm>(static_cast<PackageForm*>(form.release()));
}

void runReport(PackageForm& form, ReportBase& report, qint16 iModo)
{
    switch (iModo) {
    case mpPreview:
        report.Preview();
        break;
    case mpImprime:
        report.Print();
        break;
    case mpPreparaPreview:
        SetTag(&report, report.Prepare());
        report.Preview();
        break;
    case mpPreparaImprime:
        SetTag(&report, report.Prepare());
        report.Print();
        break;
    case mpFormShow:
        form.RunFormShow();
        break;
    default:
        break;
    }
}

} // namespace

bool fNomePacoteValido(const QString& sPacote)
{
    return !sPacote.contains(QLatin1Char('/')) && !sPacote.contains(QLatin1Char('\\'))
           && !sPacote.contains(QLatin1StringView("..")) && !sPacote.contains(QLatin1Char(':'));
}

void pExecutaPacote(const QString& sPacote, const QString& sClasse, const QString& sComponente,
                    const QString& sParametros, qint16 iModo, qint16 iTag)
{
    pExecutaPacote(sPacote, sClasse, sComponente, sParametros, iModo, iTag, {});
}

void pExecutaPacote(const QString& sPacote, const QString& sClasse, const QString& sComponente,
                    const QString& sParametros, qint16 iModo, qint16 iTag, const PreparaPacote& pPrepara)
{
    const QString path = mainWindowState().FrmPrincipal.Hint + QStringLiteral("Packages") + QDir::separator()
                         + PackageFileName(sPacote);
    // A package is named by its file name alone: a name that reaches into
    // another folder is no package of the Packages folder.
    if (!fNomePacoteValido(sPacote) || !QFileInfo::exists(path))
        MsgBoxAbort(QStringLiteral("Pacote não encontrado: ") + path);

    // Declared in this order so that the form, whose code lives in the
    // package, goes before the package.
    const LoadedPackage package(path);
    const std::unique_ptr<PackageForm> form = fCriaPackageForm(sClasse);
    if (!form)
        return;
    SetTag(form.get(), iTag);
    SetHint(form.get(), sParametros);

    if (sComponente.isEmpty()) {
        ShowModal(form.get());
        return;
    }
    ReportBase& report = *reportComponent(*form, sComponente);
    if (pPrepara)
        pPrepara(*form, report);
    runReport(*form, report, iModo);
}

void pExecutaPacoteBoleto(const QString&, const QString&, const QString& sParametros, qint16 iTag)
{
    const QString slipClass = QStringLiteral("TFrmGera_Boleto");
    PackageForm* form = fCriaPackageForm(slipClass).release();
    if (!form)
        throw PlatformError(QStringLiteral("EClassNotFound"), QStringLiteral("Class %1 not found").arg(slipClass));
    const auto release = qScopeGuard([form] { form->deleteLater(); });
    SetHint(form, sParametros);
    SetTag(form, iTag);
    form->RunFormShow();
}

} // namespace vemo
