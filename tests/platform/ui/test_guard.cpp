// The event guard: the silent abort ends quietly, every other exception
// reaches the application-wide handler with its message, nothing escapes a
// guarded handler or a guarded signal connection.

#include "platform/data/Errors.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/testing/MessageLog.h"

#include <QPushButton>
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace vemo;
using vemo::testing::MessageLog;

namespace {

// Records what reaches the application-wide handler while it lives.
class HandlerSpy {
public:
    HandlerSpy()
    {
        m_previous = SetApplicationExceptionHandler([this](const std::exception_ptr& e) {
            messages << ExceptionMessage(e);
        });
    }
    ~HandlerSpy() { SetApplicationExceptionHandler(std::move(m_previous)); }
    QStringList messages;

private:
    ApplicationExceptionHandler m_previous;
};

struct GuardCase {
    const char* name;
    std::function<void()> body;
    QStringList handled; // what reaches the handler
};

void PrintTo(const GuardCase& c, std::ostream* os)
{
    *os << c.name;
}

class GuardTest : public ::testing::TestWithParam<GuardCase> {};

} // namespace

TEST_P(GuardTest, RoutesTheException)
{
    const GuardCase& c = GetParam();
    HandlerSpy spy;
    MessageLog boxes;
    EXPECT_NO_THROW(Guard(c.body));
    EXPECT_EQ(spy.messages, c.handled);
    EXPECT_EQ(boxes.count(), 0) << "the installed handler replaces the default box";
}

INSTANTIATE_TEST_SUITE_P(
    Guard, GuardTest,
    ::testing::Values(
        GuardCase{"nothing_thrown", [] {}, {}},
        GuardCase{"silent_abort_is_swallowed", [] { Abort(); }, {}},
        GuardCase{"database_error_reaches_handler", [] { RaiseDatabaseError("Key violation."); }, {"Key violation."}},
        GuardCase{"std_exception_reaches_handler", [] { throw std::runtime_error("disk full"); }, {"disk full"}},
        GuardCase{"anything_else_reaches_handler", [] { throw 42; }, {"Unknown error"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Guard, DefaultHandlerShowsTheMessageInThePlainDialog)
{
    SetApplicationTitle("Vemo q5");
    MessageLog boxes;
    Guard([] { RaiseDatabaseError("Field 'Nome' must have a value"); });
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.last().text, "Field 'Nome' must have a value");
    EXPECT_EQ(boxes.last().title, "Vemo q5");
    EXPECT_TRUE(boxes.last().plainDialog);
    EXPECT_EQ(boxes.last().buttons, int(mbOK));
    SetApplicationTitle(QString());
}

TEST(Guard, AHandlerThatThrowsDoesNotEscape)
{
    auto previous = SetApplicationExceptionHandler([](const std::exception_ptr&) { throw std::logic_error("broken"); });
    EXPECT_NO_THROW(Guard([] { throw std::runtime_error("x"); }));
    SetApplicationExceptionHandler(std::move(previous));
}

TEST(ConnectGuarded, SignalHandlersRunGuardedWithAnyLeadingArguments)
{
    HandlerSpy spy;
    QPushButton button;
    button.setCheckable(true);
    bool checkedSeen = false;
    ConnectGuarded(&button, &QPushButton::clicked, &button, [&](bool checked) { checkedSeen = checked; });
    ConnectGuarded(&button, &QPushButton::clicked, &button, [] { RaiseDatabaseError("refused"); });
    ConnectGuarded(&button, &QPushButton::clicked, &button, [] { Abort(); });

    EXPECT_NO_THROW(button.click());
    EXPECT_TRUE(checkedSeen);
    EXPECT_EQ(spy.messages, QStringList{"refused"});
}
