#pragma once
// Helpers of the package suites: the program folder whose Packages folder
// holds the test package, the log the test package writes, and a modal
// responder that records what was shown.

#include "PackageConnectionSupport.h"

#include "core/MainWindowState.h"
#include "platform/remote/RemoteTestSupport.h" // PrintTo(QString)
#include "platform/ui/Dialogs.h"
#include "support/PrintTexts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QStringList>

#include <functional>
#include <ostream>

namespace packagetest {

inline QString programDir()
{
    return QStringLiteral(VEMO_TEST_PROGRAM_DIR);
}

inline QString testPackagePath()
{
    return programDir() + QStringLiteral("Packages/test_package.so");
}

// What the test package's forms wrote since the last clear.
inline QStringList packageLog()
{
    return qApp->property("vemoPackageLog").toStringList();
}

inline void clearPackageLog()
{
    qApp->setProperty("vemoPackageLog", QStringList());
}

// Answers every modal show with the handler's result (mrOk when none) and
// keeps the class names of the dialogs shown.
class ModalLog {
public:
    explicit ModalLog(std::function<int(QDialog*)> handler = {}) : m_handler(std::move(handler))
    {
        m_previous = vemo::SetModalResponder([this](QDialog* d) {
            m_shown << QString::fromLatin1(d->metaObject()->className());
            return m_handler ? m_handler(d) : vemo::mrOk;
        });
    }
    ~ModalLog() { vemo::SetModalResponder(m_previous); }
    const QStringList& shown() const { return m_shown; }

private:
    std::function<int(QDialog*)> m_handler;
    vemo::ModalResponder m_previous;
    QStringList m_shown;
};

} // namespace packagetest
