/*
 * Checks what becomes of an exception that escapes a delivery: it is described, shown in the
 * crash-report window, and the process is ended. The fixture replaces the end of the process with
 * a counter and resets the appCrashed flag, as both are global state that would reach the next
 * test. The window holds up the delivering call until it is closed, so a timer started beforehand
 * does the reading and clicking. The last test lets a child process end for real.
 */
#include "app/ExceptionHandling.h"
#include "app/UnhandledException.h"
#include "foundation/GlobalMethodsState.h"
#include "osbind/RuntimeException.h"
#include "services/wndCrashReporter.h"
#include "support/RecordingUi.h"
#include "support/TimeLimit.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>

namespace {

using namespace std::chrono_literals;

// The description is taken inside the handler, while the exception is still the current one. If
// nothing is thrown, a default one comes back.
UnhandledException caught(const std::function<void()>& raise)
{
    try {
        raise();
    } catch (...) {
        return UnhandledException::current();
    }
    return {};
}

TEST(UnhandledException, NamesTheDynamicTypeItsTextAndWhereItWasCaught)
{
    const UnhandledException standard = caught([] { throw std::runtime_error("boom"); });
    EXPECT_EQ(standard.typeName, "std::runtime_error");
    EXPECT_EQ(standard.message, "boom");
    EXPECT_FALSE(standard.stack.isEmpty());
    // The report has the type on its first line, the message on the second and the stack from the
    // third on.
    const QStringList lines = standard.reportText().split(u'\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "Error Type: std::runtime_error");
    EXPECT_EQ(lines[1], "boom");
    EXPECT_EQ(lines.mid(2), standard.stack);

    const UnhandledException own
        = caught([] { throw RuntimeException(QStringLiteral("Zoë's file")); });
    EXPECT_EQ(own.typeName, "RuntimeException");
    EXPECT_EQ(own.message, "Zoë's file");

    // A thrown int carries no text, so the message stays empty while the type is still named.
    const UnhandledException other = caught([] { throw 42; });
    EXPECT_EQ(other.typeName, "int");
    EXPECT_TRUE(other.message.isEmpty());
    EXPECT_TRUE(other.reportText().startsWith("Error Type: int\n"));
}

// Replaces the end of the process for one test, counting the ends instead.
class ExceptionRoad : public testing::Test {
protected:
    void SetUp() override
    {
        GlobalMethods::appCrashed = false;
        // Setting a replacement hands back the previous one, which TearDown puts back.
        previous_ = GlobalMethods::SetForceQuitForTesting([this] { ++ends; });
    }
    void TearDown() override
    {
        GlobalMethods::SetForceQuitForTesting(previous_);
        GlobalMethods::appCrashed = false;
    }

    static wndCrashReporter* openReporter()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* reporter = qobject_cast<wndCrashReporter*>(widget);
            // Hidden windows are skipped, so a closed reporter that still exists does not count as
            // open.
            if (reporter != nullptr && reporter->isVisible()) {
                return reporter;
            }
        }
        return nullptr;
    }

    RecordingUi ui;
    int ends = 0;

private:
    std::function<void()> previous_;
};

TEST_F(ExceptionRoad, AnEscapedExceptionShowsTheReportAndClosingItEndsTheProcess)
{
    QString shownReport;
    // No real count is -1, so the value shows when the timer never got to the window.
    int endsWhileOpen = -1;
    bool secondResult = false;
    // Once the window is up: a second exception ends the process at once, then Quit.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        wndCrashReporter* reporter = openReporter();
        if (reporter == nullptr) {
            return;
        }
        // Stopped before anything else, so a further tick cannot run these steps a second time.
        poll.stop();
        shownReport = reporter->txtCrashReport->toPlainText();
        // The counter lets control come back here, where the real end would not. The first count
        // therefore falls while the window is open, and the Quit click adds the second.
        secondResult = GlobalMethods::DeliverReportingExceptions(
            []() -> bool { throw std::logic_error("again"); });
        endsWhileOpen = ends;
        reporter->btnQuit->click();
    });
    poll.start(10);

    bool result = false;
    runWithinTimeLimit("the crash-report window", 20s, [&] {
        result = GlobalMethods::DeliverReportingExceptions(
            []() -> bool { throw std::runtime_error("boom"); });
    });
    EXPECT_TRUE(result);
    EXPECT_TRUE(secondResult);
    EXPECT_TRUE(shownReport.startsWith("Error Type: std::runtime_error\nboom\n"));
    EXPECT_EQ(endsWhileOpen, 1);
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(GlobalMethods::appCrashed);
    EXPECT_EQ(openReporter(), nullptr);
}

TEST_F(ExceptionRoad, ADeliveryThatDoesNotThrowKeepsItsResult)
{
    EXPECT_TRUE(GlobalMethods::DeliverReportingExceptions([] { return true; }));
    EXPECT_FALSE(GlobalMethods::DeliverReportingExceptions([] { return false; }));
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(GlobalMethods::appCrashed);
}

TEST(ForceQuit, EndsTheProcessAtOnceWithoutDestructors)
{
    // This style runs the test program afresh for the child, rather than carrying on in a fork of
    // a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Passes when the child exits with code 1 and its error output lacks the destructor's text.
    EXPECT_EXIT(
        {
            struct Noisy {
                ~Noisy() { std::fputs("destructor ran", stderr); }
            };
            // A static object: exit() would destroy it, _exit() does not.
            static Noisy noisy;
            static_cast<void>(noisy);
            GlobalMethods::ForceQuit();
        },
        testing::ExitedWithCode(1), testing::Not(testing::HasSubstr("destructor ran")));
}

} // namespace
