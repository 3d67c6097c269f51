#pragma once
// The one entry point for modal shows and the one for message boxes.
//
// Both can be answered by a responder instead of a person: tests install one
// and get every request without a screen. Without a responder the dialog runs
// its own modal loop and message boxes are QMessageBoxes owned by the main
// window.

#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace vemo {

// Modal results of forms (QDialog::done / ShowModal).
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

// --- Modal shows ---------------------------------------------------------------

using ModalResponder = std::function<int(QDialog*)>;

// Shows the dialog modally and returns its result. With a responder the
// dialog is shown without a modal loop, the responder runs (it may fill
// controls and click buttons) and its answer is the result; the dialog is
// hidden afterwards when it is still visible.
int ShowModal(QDialog* dialog);
// Installs the responder (nullptr removes it); returns the previous one.
ModalResponder SetModalResponder(ModalResponder responder);

// --- Message boxes -------------------------------------------------------------

enum class MsgIcon { Information, Question, Warning, Error, None };

enum MsgButton : int {
    mbOK = 1,
    mbYes = 2,
    mbNo = 4,
    mbCancel = 8,
};

struct MessageRequest {
    QString title;
    QString text;
    MsgIcon icon = MsgIcon::Information;
    int buttons = mbOK;       // MsgButton flags
    int defaultButton = mbOK; // the button Enter chooses
    bool plainDialog = false; // the plain message dialog (title: the application title)
};

using MessageResponder = std::function<int(const MessageRequest&)>;

// Shows a modal message box and returns the button chosen (a MsgButton).
int ShowMessage(const MessageRequest& request);
// Installs the responder (nullptr removes it); returns the previous one.
MessageResponder SetMessageResponder(MessageResponder responder);

// --- Application -----------------------------------------------------------------

// The title of the plain message dialog; by default the application's name.
void SetApplicationTitle(const QString& title);
QString ApplicationTitle();

// The owner of message boxes: the modal window on top, else the active
// window, else the first top-level main window, else none.
QWidget* MessageOwner();

// Loads Qt's Brazilian Portuguese translations (qtbase_pt_BR from Qt's
// translations folder) into the application, so that the standard buttons of
// message boxes and dialogs read "Sim", "Não", "OK", "Cancelar". Every
// program with windows calls it right after creating its application object;
// a second call does nothing. False when the translations are not installed
// (the texts stay in English). The default locale becomes Brazilian
// Portuguese, so that calendars name months and days in Portuguese.
bool InstallTranslations();

} // namespace vemo
