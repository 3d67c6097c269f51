#pragma once
// The base of the system's forms (dialogs shown through ShowModal).
//
// - Titles: every window title but the main window's begins "Vemo® q5 - ";
//   SetCaption adds the prefix unless the text already has it.
// - Modal result: done(mrOk) / done(mrCancel) (Dialogs.h); accept() is mrOk
//   and reject() (Esc, the title bar's close button) is mrCancel.
// - Closing: every way of closing (done with any result, reject, close)
//   first asks FormCloseQuery(), inside the event guard; false or an abort
//   keeps the form open; once a close is accepted, FormClose() runs.
// - Showing: FormShow() runs once, on the first show, inside the guard.
// - Tag and Hint: through the helper (Tag(this), SetHint(this, ...)).

#include <QDialog>

namespace vemo {

// The most a form may be high under its title bar: with the title bar it
// keeps within the 700 pixels a 1366x768 screen leaves above its taskbar.
constexpr int kMaxFormHeight = 670;

class FormBase : public QDialog {
    Q_OBJECT
public:
    explicit FormBase(QWidget* parent = nullptr);

    static QString TitlePrefix();
    QString Caption() const { return windowTitle(); }
    void SetCaption(const QString& text);

    int ModalResult() const { return result(); }
    // Moves the form, its title bar included, within its screen's free
    // area (done once FormShow has run at the first show).
    void KeepOnScreen();

    void done(int result) override;
    void accept() override;
    void reject() override;

protected:
    // Whether the form may close; the default allows it.
    virtual bool FormCloseQuery();
    // Runs once, when the form is first shown.
    virtual void FormShow();
    // Runs when a close was accepted, before the form hides (inside the
    // guard: an error is reported and the form closes all the same).
    virtual void FormClose();

    void showEvent(QShowEvent* event) override;

private:
    bool m_shown = false;
};

} // namespace vemo
