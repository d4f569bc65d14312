/*
 * Checks the error log window from the outside: its title and rows, which logs go when a project
 * window closes them, how the list fills the window and where a log appears on screen. The tests
 * use plain widgets as project windows, open logs with Engine::ShowErrors and look them up again
 * with wndErrors::LogsFor. The ProjectWindow helper closes what a test opened, so no log is left
 * over for the next one.
 */
#include "moviebuild/wndErrors.h"
#include "controls/ListBoxStriped.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QScreen>

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

QStringList rowsOf(const wndErrors* log)
{
    QStringList rows;
    for (int row = 0; row < log->lstErrors->ListCount(); ++row) {
        rows.append(log->lstErrors->topLevelItem(row)->text(0));
    }
    return rows;
}

// A project window whose error logs are closed when the test ends.
struct ProjectWindow {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    ~ProjectWindow()
    {
        // The destructor body runs before the members are destroyed, so the window still exists
        // while its logs are looked up.
        wndErrors::CloseAllFor(window.get());
        // Qt carries out deleteLater from an event loop, and none is running here, so pending
        // deletions are delivered by hand; the null receiver means every object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

} // namespace

TEST(wndErrors, TitleCountsTheEntriesAndRowsKeepTheirOrder)
{
    struct Case {
        QStringList entries;
        QString title;
    };
    // One entry takes the singular. The last case gives 3 because repeated and empty entries count
    // too, and the third would fail if the rows were sorted.
    const QList<Case> cases {
        { { "Could not read \"a.jpg\"" }, "Error Log: 1 error" },
        { { "one", "two" }, "Error Log: 2 errors" },
        { { "third <b>not markup</b>", "first", "second" }, "Error Log: 3 errors" },
        { { "same", "same", "" }, "Error Log: 3 errors" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        ProjectWindow project;
        Engine::ShowErrors(project.window.get(), c.entries);
        const QList<wndErrors*> logs = wndErrors::LogsFor(project.window.get());
        // An assertion rather than an expectation, because first() must not be called on an empty
        // list.
        ASSERT_EQ(logs.size(), 1);
        EXPECT_EQ(logs.first()->windowTitle(), c.title);
        EXPECT_EQ(rowsOf(logs.first()), c.entries);
        EXPECT_TRUE(logs.first()->isVisible());
        EXPECT_EQ(logs.first()->wParent, project.window.get());
    }
}

TEST(wndErrors, ClosingAProjectWindowClosesOnlyItsOwnLogs)
{
    ProjectWindow first;
    ProjectWindow second;
    Engine::ShowErrors(first.window.get(), { QStringLiteral("a") });
    Engine::ShowErrors(first.window.get(), { QStringLiteral("b") });
    Engine::ShowErrors(second.window.get(), { QStringLiteral("c") });
    EXPECT_EQ(wndErrors::LogsFor(first.window.get()).size(), 2);

    // A QPointer becomes null when its log is deleted, so the checks below can't touch freed
    // memory.
    QPointer<wndErrors> other = wndErrors::LogsFor(second.window.get()).value(0);
    wndErrors::CloseAllFor(first.window.get());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(wndErrors::LogsFor(first.window.get()).isEmpty());
    ASSERT_FALSE(other.isNull());
    EXPECT_TRUE(other->isVisible());
    EXPECT_EQ(wndErrors::LogsFor(second.window.get()).size(), 1);
}

TEST(wndErrors, TheListCoversTheWindowAndFollowsItsSize)
{
    ProjectWindow project;
    Engine::ShowErrors(project.window.get(), { QStringLiteral("only") });
    wndErrors* log = wndErrors::LogsFor(project.window.get()).value(0);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->minimumSize(), QSize(64, 64));
    EXPECT_EQ(log->lstErrors->DefaultRowHeight(), 18);
    EXPECT_FALSE(log->lstErrors->KeydownSearch);
    EXPECT_EQ(log->lstErrors->columnCount(), 1);
    EXPECT_TRUE(log->lstErrors->isHeaderHidden());
    // The list starts one pixel outside the window and is two pixels larger each way: 425 by 251
    // fits a window of 423 by 249, and 600 by 400 gives 602 by 402 below.
    EXPECT_EQ(log->lstErrors->geometry(), QRect(-1, -1, 425, 251));

    log->resize(600, 400);
    ASSERT_TRUE(waitFor([log] { return log->lstErrors->width() == 602; }));
    EXPECT_EQ(log->lstErrors->geometry(), QRect(-1, -1, 602, 402));
}

TEST(wndErrors, ALogComesUpOverItsProjectWindowAndTheNextOneAStepAside)
{
    ProjectWindow project;
    const QRect area = project.window->screen()->availableGeometry();
    // The offset leaves room for a centred log: at 423 wide it starts near 100 + 200 - 211 = 89
    // pixels from the left edge, so the screen's edge doesn't affect the result.
    project.window->setGeometry(area.left() + 100, area.top() + 80, 400, 300);
    project.window->show();
    Engine::ShowErrors(project.window.get(), { QStringLiteral("first") });
    Engine::ShowErrors(project.window.get(), { QStringLiteral("second") });
    const QList<wndErrors*> logs = wndErrors::LogsFor(project.window.get());
    ASSERT_EQ(logs.size(), 2);
    // Logs are found by their rows, so the test doesn't depend on the order LogsFor returns.
    const auto firstLog = std::find_if(logs.cbegin(), logs.cend(),
        [](const wndErrors* log) { return rowsOf(log) == QStringList { "first" }; });
    const auto secondLog = std::find_if(logs.cbegin(), logs.cend(),
        [](const wndErrors* log) { return rowsOf(log) == QStringList { "second" }; });
    ASSERT_NE(firstLog, logs.cend());
    ASSERT_NE(secondLog, logs.cend());
    // Centred, give or take the window frame the platform adds.
    EXPECT_LE(
        ((*firstLog)->geometry().center() - project.window->geometry().center()).manhattanLength(),
        8);
    EXPECT_EQ((*secondLog)->pos() - (*firstLog)->pos(), QPoint(22, 22));

    // Near a screen's edge the log stays on the screen.
    ProjectWindow corner;
    // Centred on this window, a log 423 by 249 would start near -111, -49 relative to the area, so
    // both coordinates have to be pulled back to the corner.
    corner.window->setGeometry(area.left(), area.top(), 200, 150);
    corner.window->show();
    Engine::ShowErrors(corner.window.get(), { QStringLiteral("only") });
    const wndErrors* log = wndErrors::LogsFor(corner.window.get()).value(0);
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(log->pos(), area.topLeft());
}
