/*
 * Puts modal dialogs and message boxes behind two functions that either run Qt's own loop or hand
 * the request to an installed responder. The responders and the application title live in
 * function-local statics, created on first use and shared by the whole process. Without a
 * responder, a message request becomes a QMessageBox whose clicked button is mapped back to its
 * flag. The translation setup needs an existing application object.
 */
#include "Dialogs.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>

#include <utility>

namespace vemo {

namespace {

ModalResponder& modalResponder()
{
    static ModalResponder responder;
    return responder;
}

MessageResponder& messageResponder()
{
    static MessageResponder responder;
    return responder;
}

QString& applicationTitle()
{
    static QString title;
    return title;
}

QMessageBox::Icon toQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

constexpr std::pair<int, QMessageBox::StandardButton> kButtons[] = {
    {mbOK, QMessageBox::Ok},
    {mbYes, QMessageBox::Yes},
    {mbNo, QMessageBox::No},
    {mbCancel, QMessageBox::Cancel},
};

// The answer when the box is closed without a button: Cancel, else No, else OK.
int escapeAnswer(int buttons)
{
    for (int b : {int(mbCancel), int(mbNo), int(mbOK)})
        if (buttons & b)
            return b;
    // Reached only without Cancel, No and OK: a box with Yes alone answers 2, one with no known
    // flag answers 0.
    return buttons & mbYes;
}

int execMessageBox(const MessageRequest& request)
{
    // A request without flags still gets an OK button.
    const int buttons = request.buttons ? request.buttons : int(mbOK);
    QMessageBox box(toQtIcon(request.icon), request.title, request.text, QMessageBox::NoButton, MessageOwner());
    for (const auto& [flag, standard] : kButtons) {
        if (!(buttons & flag))
            continue;
        QPushButton* button = box.addButton(standard);
        if (flag == request.defaultButton)
            box.setDefaultButton(button);
        // With Yes and No (2 + 4 = 6) this is No, so Esc or closing the window counts as No.
        if (flag == escapeAnswer(buttons))
            box.setEscapeButton(button);
    }
    box.exec();
    // The flag is tested first because button() gives null for a button not in the box, which
    // would equal a null clickedButton().
    for (const auto& [flag, standard] : kButtons)
        if ((buttons & flag) && box.clickedButton() == box.button(standard))
            return flag;
    return escapeAnswer(buttons);
}

} // namespace

int ShowModal(QDialog* dialog)
{
    if (!dialog)
        return mrNone;
    // A copy: the responder may install another one while it runs.
    const ModalResponder responder = modalResponder();
    if (!responder)
        return dialog->exec();
    // Clears the result of an earlier show before the responder can read it.
    dialog->setResult(mrNone);
    dialog->show();
    const int result = responder(dialog);
    if (dialog->isVisible())
        dialog->hide();
    // Stored last, so the responder's answer replaces a result the dialog set itself when a
    // clicked button closed it.
    dialog->setResult(result);
    return result;
}

ModalResponder SetModalResponder(ModalResponder responder)
{
    return std::exchange(modalResponder(), std::move(responder));
}

int ShowMessage(const MessageRequest& request)
{
    // Copied as in ShowModal: a responder that installs another would otherwise destroy the
    // function being run.
    const MessageResponder responder = messageResponder();
    if (responder)
        return responder(request);
    return execMessageBox(request);
}

MessageResponder SetMessageResponder(MessageResponder responder)
{
    return std::exchange(messageResponder(), std::move(responder));
}

void SetApplicationTitle(const QString& title)
{
    applicationTitle() = title;
}

QString ApplicationTitle()
{
    // Only a null title falls back to the application's name; an empty but non-null one is kept.
    return applicationTitle().isNull() ? QCoreApplication::applicationName() : applicationTitle();
}

QWidget* MessageOwner()
{
    // A modal form in use (a record being edited) keeps its box above it,
    // whichever window the window system left active underneath.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(top))
            return top;
    return nullptr;
}

bool InstallTranslations()
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    // Month and day names (calendars), and the other texts a locale gives,
    // in Brazilian Portuguese whatever the machine's language.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // The named child marks an earlier successful load; the default locale above is set again on
    // each call.
    if (app->findChild<QTranslator*>(QStringLiteral("vemoQtTranslations"), Qt::FindDirectChildrenOnly))
        return true;
    auto* translator = new QTranslator(app);
    translator->setObjectName(QStringLiteral("vemoQtTranslations"));
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        // Deleting it also removes the marker, so a later call tries the load again.
        delete translator;
        return false;
    }
    return true;
}

} // namespace vemo
