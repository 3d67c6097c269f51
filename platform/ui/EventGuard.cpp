#include "EventGuard.h"

#include "Dialogs.h"
#include "platform/data/Errors.h"

#include <QtGlobal>

namespace vemo {

namespace {

ApplicationExceptionHandler& installedHandler()
{
    static ApplicationExceptionHandler handler;
    return handler;
}

void defaultHandler(const std::exception_ptr& error)
{
    MessageRequest request;
    request.title = ApplicationTitle();
    request.text = ExceptionMessage(error);
    request.icon = MsgIcon::Error;
    request.buttons = mbOK;
    request.defaultButton = mbOK;
    request.plainDialog = true;
    ShowMessage(request);
}

} // namespace

ApplicationExceptionHandler SetApplicationExceptionHandler(ApplicationExceptionHandler handler)
{
    return std::exchange(installedHandler(), std::move(handler));
}

QString ExceptionMessage(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        return e.message();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void HandleException(const std::exception_ptr& error)
{
    try {
        // A copy: the handler may replace itself while it runs.
        const ApplicationExceptionHandler handler = installedHandler();
        if (handler)
            handler(error);
        else
            defaultHandler(error);
    } catch (const AbortException&) {
        // A handler that ends with the silent abort has done its job.
    } catch (...) {
        qWarning("vemo: the application exception handler failed: %s",
                 qUtf8Printable(ExceptionMessage(std::current_exception())));
    }
}

void Guard(const std::function<void()>& fn)
{
    try {
        fn();
    } catch (const AbortException&) {
        // The silent abort: the action ends here without a word.
    } catch (...) {
        HandleException(std::current_exception());
    }
}

} // namespace vemo
