// Form plumbing: Tag and Hint, the title prefix, the close query on every way
// of closing, the first-show hook, the modal entry answered by a responder,
// and the read-only look.

#include "platform/data/Errors.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormBase.h"
#include "platform/ui/ReadOnlyLook.h"
#include "platform/ui/TagHint.h"
#include "platform/ui/testing/MessageLog.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QGuiApplication>
#include <QScreen>
#include "UiTestSupport.h"

#include <gtest/gtest.h>

using namespace vemo;

namespace {

class SampleForm : public FormBase {
public:
    using FormBase::FormBase;
    int shows = 0;
    int queries = 0;
    bool mayClose = true;
    bool abortClose = false;

protected:
    void FormShow() override { ++shows; }
    bool FormCloseQuery() override
    {
        ++queries;
        if (abortClose)
            Abort();
        return mayClose;
    }
};

// Grows on its first show, as forms that hide what the user lacks do.
class GrowingForm : public FormBase {
public:
    using FormBase::FormBase;
    QSize grownTo;

protected:
    void FormShow() override { resize(grownTo); }
};

} // namespace

TEST(TagHint, StoredOnAnyObjectAndShownOnlyWhenAsked)
{
    QLabel label;
    QAction action(nullptr);
    EXPECT_EQ(Tag(&label), 0);
    EXPECT_EQ(Hint(&action), "");

    SetTag(&label, 7);
    SetHint(&label, "123;Empresa;");
    SetTag(&action, 3);
    EXPECT_EQ(Tag(&label), 7);
    EXPECT_EQ(Hint(&label), "123;Empresa;");
    EXPECT_EQ(Tag(&action), 3);
    EXPECT_EQ(label.toolTip(), "") << "a hint is storage until the widget shows hints";

    SetShowHint(&label, true);
    EXPECT_EQ(label.toolTip(), "123;Empresa;");
    SetHint(&label, "outro");
    EXPECT_EQ(label.toolTip(), "outro");
}

TEST(FormBase, CaptionGetsThePrefixOnce)
{
    FormBase form;
    form.SetCaption("Cadastro de Clientes");
    EXPECT_EQ(form.windowTitle(), "Vemo® q5 - Cadastro de Clientes");
    form.SetCaption("Vemo® q5 - Cadastro de Clientes");
    EXPECT_EQ(form.windowTitle(), "Vemo® q5 - Cadastro de Clientes");
}

TEST(FormBase, EveryWayOfClosingAsksTheCloseQuery)
{
    SampleForm form;
    form.show();
    EXPECT_EQ(form.shows, 1);

    form.mayClose = false;
    form.done(mrOk);
    form.reject();
    form.close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.queries, 3);

    form.mayClose = true;
    form.abortClose = true;
    form.accept();
    EXPECT_TRUE(form.isVisible()) << "an abort in the close query keeps the form open";

    form.abortClose = false;
    form.reject();
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.ModalResult(), mrCancel);

    form.show();
    EXPECT_EQ(form.shows, 1) << "the show hook runs once";
}

TEST(FormBase, AFormThatGrowsAtItsFirstShowStaysOnItsScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct {
        const char* name;
        QPoint at;     // where it stood before the show
        QSize grownTo; // its size after FormShow
    } cases[] = {
        {"low on the screen", {area.left() + 10, area.top() + area.height() / 2}, {area.width() / 2, area.height() - 40}},
        {"off to the right", {area.right() - 50, area.top() + 5}, {area.width() / 2, 100}},
        {"larger than the screen", {area.left() + 30, area.top() + 30}, {area.width() + 200, area.height() + 200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GrowingForm form;
        form.grownTo = c.grownTo;
        form.resize(100, 100);
        form.move(c.at);
        form.show();
        const QRect frame = form.frameGeometry();
        EXPECT_GE(frame.top(), area.top());
        EXPECT_GE(frame.left(), area.left());
        if (c.grownTo.height() < area.height() && c.grownTo.width() < area.width()) {
            EXPECT_LE(frame.bottom(), area.bottom());
            EXPECT_LE(frame.right(), area.right());
        }
        form.hide();
    }
}

TEST(ShowModal, AResponderAnswersTheShowAndMayClickButtons)
{
    SampleForm form;
    auto* ok = new QPushButton("&Confirmar", &form);
    QObject::connect(ok, &QPushButton::clicked, &form, &FormBase::accept);

    bool sawVisible = false;
    auto previous = SetModalResponder([&](QDialog* dialog) {
        sawVisible = dialog->isVisible();
        ok->click();
        return dialog->result();
    });
    EXPECT_EQ(ShowModal(&form), mrOk);
    SetModalResponder(std::move(previous));

    EXPECT_TRUE(sawVisible);
    EXPECT_EQ(form.shows, 1);
    EXPECT_FALSE(form.isVisible());
}

TEST(ReadOnlyLook, GreyNoTabStopAndReadOnlyThenBack)
{
    QLineEdit edit;
    QPlainTextEdit memo;
    for (QWidget* w : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&memo)}) {
        const QColor normal = w->palette().color(QPalette::Base);
        SetReadOnlyLook(w, true);
        EXPECT_EQ(w->palette().color(QPalette::Base).name(), "#ebebeb");
        EXPECT_FALSE(w->focusPolicy() & Qt::TabFocus);
        EXPECT_TRUE(w->focusPolicy() & Qt::ClickFocus);
        SetReadOnlyLook(w, false);
        EXPECT_EQ(w->palette().color(QPalette::Base), normal);
        EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus);
    }
    SetReadOnlyLook(&edit, true);
    EXPECT_TRUE(edit.isReadOnly());
    SetReadOnlyLook(&memo, true);
    EXPECT_TRUE(memo.isReadOnly());
    SetReadOnlyLook(&memo, false);
    EXPECT_FALSE(memo.isReadOnly());
}
