/*
 * Drives wndUpdateAvailable through its buttons, check boxes, layout, painting and menu commands,
 * and checks the effect on the preferences, on the recorded desktop and on the window's lifetime.
 * The tests get their windows from filledWindow, which lists them in windows for TearDown, and
 * hold them through QPointer so that a deletion reads as null. Closing hides a window at once, but
 * the object goes when deleteClosedWindows flushes the deferred deletions, so a check for null
 * comes after that call. Preferences, server base and menu bar builder are process-wide state and
 * must be put back before the next test.
 */
#include "services/wndUpdateAvailable.h"
#include "controls/ApplicationIconCanvas.h"
#include "foundation/ApplicationIdentity.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/MenuBarBuilder.h"
#include "services/FakeSoftwareUpdatePane.h"
#include "services/HTMLViewerTVQ.h"
#include "support/DesktopRecorder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <utility>

namespace {

class UpdateWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The stored version 4.8 differs from the versions the windows announce, so chkDoNotRemind
        // starts unticked unless a test stores another one first.
        GlobalPreferences::CheckUpdatesAtStartup = true;
        GlobalPreferences::softwareUpdateIgnoreVersion = QStringLiteral("4.8");
    }

    void TearDown() override
    {
        // A window that a test has already closed and flushed has a null QPointer here, and
        // deleting null does nothing, so tests need not unregister their windows.
        for (const QPointer<QWidget>& window : std::as_const(windows)) {
            delete window.data();
        }
        // Flushes objects still waiting in deleteLater, so they do not survive into the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GlobalPreferences::CheckUpdatesAtStartup = savedCheck_;
        GlobalPreferences::softwareUpdateIgnoreVersion = savedIgnore_;
        ApplicationIdentity::setVendorServerBase(QString());
    }

    // A window as the update check leaves it: created, filled and shown.
    QPointer<wndUpdateAvailable> filledWindow(const QString& version, const QString& address)
    {
        // The caller gets a QPointer while the list keeps another; neither owns the window, so it
        // lives until it is closed and flushed or until TearDown deletes it.
        auto* window = new wndUpdateAvailable;
        windows << window;
        // The label starts with a "^0" placeholder: for 5.2 the text ends in "5.2:" once it is
        // replaced.
        window->lblCurrentVersion()->setText(
            window->lblCurrentVersion()->text().replace(QStringLiteral("^0"), version));
        window->downloadURL = address;
        window->foundVersion = version;
        // The flag is up while the box is set by code, so that this is not taken for a click that
        // stores or clears the ignored version. The earlier value is put back rather than a plain
        // false.
        const bool wasAssigning = std::exchange(window->assigningValues, true);
        // The comparison ignores case and yields 0 on a match: stored 4.8 against 5.2 leaves the
        // box unticked, stored 5.2 ticks it.
        window->chkDoNotRemind()->setChecked(
            GlobalPreferences::softwareUpdateIgnoreVersion.compare(version, Qt::CaseInsensitive)
            == 0);
        window->assigningValues = wasAssigning;
        window->ShowTVQ();
        return window;
    }

    // Objects passed to deleteLater normally wait for an event loop, and none runs in these tests.
    // Asking for DeferredDelete events by type deletes them now.
    static void deleteClosedWindows()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QList<QPointer<QWidget>> windows;

private:
    // Initialised when the fixture is constructed, before SetUp overwrites the preferences, so
    // these hold the values from before the test.
    const bool savedCheck_ = GlobalPreferences::CheckUpdatesAtStartup;
    const QString savedIgnore_ = GlobalPreferences::softwareUpdateIgnoreVersion;
};

TEST_F(UpdateWindowTest, NamesTheProductTheRunningVersionAndTheNewOneAsPlainText)
{
    const QPointer<wndUpdateAvailable> window = filledWindow(QStringLiteral("5.2"), QString());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Update Available"));
    EXPECT_EQ(window->lblMessage()->text(),
        QStringLiteral("There is an update for Quillreel 5 available and ready for download!"));
    EXPECT_EQ(window->lblThixVersionName()->text(), QStringLiteral("This Version: 5.0.0"));
    EXPECT_EQ(
        window->lblCurrentVersion()->text(), QStringLiteral("What's new in Quillreel 5 5.2:"));
    EXPECT_TRUE(window->lblDetails()->text().contains(QStringLiteral("www.tavrel.net")));
    // Plain text matters because the version is put into a label: markup in it would otherwise be
    // rendered instead of shown literally.
    for (const QLabel* label : { window->lblMessage(), window->lblDetails(),
             window->lblThixVersionName(), window->lblCurrentVersion() }) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
    }
    EXPECT_TRUE(window->lblCurrentVersion()->font().bold());
    EXPECT_EQ(window->lblCurrentVersion()->font().pixelSize(), 12);
    EXPECT_EQ(window->DefaultButton(), window->btnClose());
    EXPECT_EQ(window->btnClose()->text(), QStringLiteral("Download"));
    EXPECT_EQ(window->CancelButton(), window->btnIgnore());
    EXPECT_EQ(window->btnIgnore()->text(), QStringLiteral("Ignore"));
    EXPECT_TRUE(window->IncludeInWindowMenu);
}

TEST_F(UpdateWindowTest, DownloadOpensOnlyAWebAddressElseTheHomePageAndCloses)
{
    const QUrl home(QStringLiteral("https://www.tavrel.net/"));
    const struct {
        const char* downloadURL;
        QUrl opened;
    } cases[] = {
        { "https://example.org/q.tar.gz", QUrl(QStringLiteral("https://example.org/q.tar.gz")) },
        { "http://example.org/get?v=5.2&os=linux",
            QUrl(QStringLiteral("http://example.org/get?v=5.2&os=linux")) },
        { "", home },
        { "file:///etc/passwd", home },
        { "javascript:x", home },
        { "ftp://example.org/q.tar.gz", home },
        { "https://", home },
        { "/q.tar.gz", home },
    };
    for (const auto& c : cases) {
        // A new recorder for each case starts with an empty list, so the size check counts this
        // click alone.
        DesktopRecorder desktop(true);
        const QPointer<wndUpdateAvailable> window
            = filledWindow(QStringLiteral("5.2"), QString::fromUtf8(c.downloadURL));
        window->btnClose()->click();
        ASSERT_EQ(desktop.opened.size(), 1) << c.downloadURL;
        // Comparing the encoded form checks the exact bytes handed over, for example that
        // "?v=5.2&os=linux" arrives unaltered.
        EXPECT_EQ(desktop.opened.front().toEncoded(), c.opened.toEncoded()) << c.downloadURL;
        // Must be read before the flush below, while the closed window still exists as a hidden
        // object.
        EXPECT_FALSE(window->isVisible()) << c.downloadURL;
        deleteClosedWindows();
        EXPECT_TRUE(window.isNull()) << c.downloadURL;
    }
}

TEST_F(UpdateWindowTest, TheHomePageFollowsTheServerBase)
{
    // The base has no trailing slash, yet the address opened ends in one. TearDown clears the base
    // again.
    ApplicationIdentity::setVendorServerBase(QStringLiteral("http://127.0.0.1:40123"));
    DesktopRecorder desktop(true);
    filledWindow(QStringLiteral("5.2"), QString())->btnClose()->click();
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_EQ(desktop.opened.front().toEncoded(), "http://127.0.0.1:40123/");
}

TEST_F(UpdateWindowTest, IgnoreAndTheCloseCommandOnlyClose)
{
    DesktopRecorder desktop(true);
    // 5.1 is neither the SetUp value nor the version shown, so storing 5.2 or clearing the
    // preference on close would both be noticed.
    GlobalPreferences::softwareUpdateIgnoreVersion = QStringLiteral("5.1");
    const QPointer<wndUpdateAvailable> ignored = filledWindow(QStringLiteral("5.2"), QString());
    ignored->btnIgnore()->click();
    const QPointer<wndUpdateAvailable> closed = filledWindow(QStringLiteral("5.2"), QString());
    EXPECT_TRUE(closed->_FileClose_Action());
    deleteClosedWindows();
    EXPECT_TRUE(ignored.isNull());
    EXPECT_TRUE(closed.isNull());
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_EQ(GlobalPreferences::softwareUpdateIgnoreVersion, QStringLiteral("5.1"));
    EXPECT_TRUE(GlobalPreferences::CheckUpdatesAtStartup);
}

TEST_F(UpdateWindowTest, DoNotRemindStoresTheShownVersionOrNothing)
{
    // Filled for the ignored version: ticked, nothing written.
    GlobalPreferences::softwareUpdateIgnoreVersion = QStringLiteral("5.2");
    const QPointer<wndUpdateAvailable> window = filledWindow(QStringLiteral("5.2"), QString());
    EXPECT_TRUE(window->chkDoNotRemind()->isChecked());
    EXPECT_EQ(GlobalPreferences::softwareUpdateIgnoreVersion, QStringLiteral("5.2"));

    // click() toggles like a user and runs with assigningValues down, so it writes: unticking
    // stores an empty string, ticking again stores 5.2.
    window->chkDoNotRemind()->click();
    EXPECT_EQ(GlobalPreferences::softwareUpdateIgnoreVersion, QString());
    window->chkDoNotRemind()->click();
    EXPECT_EQ(GlobalPreferences::softwareUpdateIgnoreVersion, QStringLiteral("5.2"));

    // Unticking forgets a version ignored before, whichever it was.
    GlobalPreferences::softwareUpdateIgnoreVersion = QStringLiteral("4.8");
    // 5.3 does not match the stored 4.8, so this window opens unticked; the first click replaces
    // 4.8 with 5.3 and the second clears it.
    const QPointer<wndUpdateAvailable> other = filledWindow(QStringLiteral("5.3"), QString());
    EXPECT_FALSE(other->chkDoNotRemind()->isChecked());
    other->chkDoNotRemind()->click();
    EXPECT_EQ(GlobalPreferences::softwareUpdateIgnoreVersion, QStringLiteral("5.3"));
    other->chkDoNotRemind()->click();
    EXPECT_EQ(GlobalPreferences::softwareUpdateIgnoreVersion, QString());
}

TEST_F(UpdateWindowTest, CheckAtLaunchOpensAsStoredAndSetsEveryPreferencesWindow)
{
    for (const bool stored : { true, false }) {
        GlobalPreferences::CheckUpdatesAtStartup = stored;
        const QPointer<wndUpdateAvailable> window = filledWindow(QStringLiteral("5.2"), QString());
        EXPECT_EQ(window->chkUpdates()->isChecked(), stored);
        // Reading the preference back shows that opening the window did not change it.
        EXPECT_EQ(GlobalPreferences::CheckUpdatesAtStartup, stored);
        window->close();
    }

    // Two panes are needed to show that the change reaches all of them and not just the first one
    // found.
    auto* first = new FakeSoftwareUpdatePane;
    auto* second = new FakeSoftwareUpdatePane;
    windows << first << second;
    first->show();
    second->show();
    // Both boxes start unticked, so a tick seen after the click below comes from the update
    // window.
    first->chkSUCheckAtStartup()->setChecked(false);
    second->chkSUCheckAtStartup()->setChecked(false);

    // The last pass of the loop left the preference false, so the box opens unticked and the first
    // click turns the check on.
    const QPointer<wndUpdateAvailable> window = filledWindow(QStringLiteral("5.2"), QString());
    window->chkUpdates()->click();
    EXPECT_TRUE(GlobalPreferences::CheckUpdatesAtStartup);
    EXPECT_TRUE(first->chkSUCheckAtStartup()->isChecked());
    EXPECT_TRUE(second->chkSUCheckAtStartup()->isChecked());
    window->chkUpdates()->click();
    EXPECT_FALSE(GlobalPreferences::CheckUpdatesAtStartup);
    EXPECT_FALSE(first->chkSUCheckAtStartup()->isChecked());
    EXPECT_FALSE(second->chkSUCheckAtStartup()->isChecked());
}

TEST_F(UpdateWindowTest, TwoFillsGiveTwoWindows)
{
    const QPointer<wndUpdateAvailable> first = filledWindow(QStringLiteral("5.2"), QString());
    const QPointer<wndUpdateAvailable> second = filledWindow(QStringLiteral("5.2"), QString());
    // A second fill for the same version must not reuse or replace the first window: both stay
    // visible and listed.
    EXPECT_NE(first.data(), second.data());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    const QList<WindowTVQ*> shown = WindowTVQ::WindowList();
    EXPECT_TRUE(shown.contains(first.data()));
    EXPECT_TRUE(shown.contains(second.data()));
}

// The pixels of the frame around the notes and of what is next to it.
void expectFrameAround(wndUpdateAvailable& window, const QRect& notes)
{
    // The image starts fully transparent, so alpha 0 later means that Event_Paint left a pixel
    // alone.
    QImage painted(window.content()->size(), QImage::Format_ARGB32);
    painted.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter g(&painted);
        window.Event_Paint(g);
    }
    // rgb() carries full alpha, so an equal pixel is also an opaque one.
    const QRgb frame = window.palette().color(QPalette::Dark).rgb();
    // The frame lies one pixel outside the notes. QRect's right() and bottom() are the last pixels
    // inside, so for (104, 157, 376, 163) the frame runs from 103 to 480 across and from 156 to
    // 320 down.
    const int left = notes.left() - 1;
    const int right = notes.right() + 1;
    const int top = notes.top() - 1;
    const int bottom = notes.bottom() + 1;
    // Both loops include the corners. The pixels one step further out must be untouched, which
    // limits the line to one pixel; the caller's rectangle therefore needs at least two pixels of
    // room on each side.
    for (int y = top; y <= bottom; ++y) {
        EXPECT_EQ(painted.pixel(left, y), frame) << y;
        EXPECT_EQ(painted.pixel(right, y), frame) << y;
        EXPECT_EQ(qAlpha(painted.pixel(left - 1, y)), 0) << y;
        EXPECT_EQ(qAlpha(painted.pixel(right + 1, y)), 0) << y;
    }
    for (int x = left; x <= right; ++x) {
        EXPECT_EQ(painted.pixel(x, top), frame) << x;
        EXPECT_EQ(painted.pixel(x, bottom), frame) << x;
        EXPECT_EQ(qAlpha(painted.pixel(x, top - 1)), 0) << x;
        EXPECT_EQ(qAlpha(painted.pixel(x, bottom + 1)), 0) << x;
    }
    // Two opposite inner corners stay transparent, so the frame is an outline and does not spread
    // over the notes.
    EXPECT_EQ(qAlpha(painted.pixel(notes.left(), notes.top())), 0);
    EXPECT_EQ(qAlpha(painted.pixel(notes.right(), notes.bottom())), 0);
}

TEST_F(UpdateWindowTest, ControlsFollowTheWindowAndTheFrameFollowsTheNotes)
{
    const QPointer<wndUpdateAvailable> window = filledWindow(QStringLiteral("5.2"), QString());
    QWidget* content = window->content();
    EXPECT_EQ(content->size(), QSize(500, 425));
    EXPECT_EQ(content->minimumSize(), QSize(500, 368));
    EXPECT_EQ(window->htmlReleaseNotes()->geometry(), QRect(104, 157, 376, 163));
    EXPECT_EQ(window->cvsAppIcon()->geometry(), QRect(20, 15, 64, 64));
    EXPECT_EQ(window->cvsAppIcon()->focusPolicy(), Qt::NoFocus);
    // The viewer has no frame of its own, as the window paints one around it.
    EXPECT_EQ(window->htmlReleaseNotes()->frameShape(), QFrame::NoFrame);
    {
        SCOPED_TRACE("design size");
        expectFrameAround(*window, QRect(104, 157, 376, 163));
    }

    // Growing by a difference avoids assuming that window and content have the same size: the
    // content goes from 500 by 425 to 600 by 475.
    window->resize(window->size() + QSize(100, 50));
    ASSERT_EQ(content->size(), QSize(600, 475));
    EXPECT_EQ(window->lblMessage()->geometry(), QRect(104, 15, 476, 32));
    EXPECT_EQ(window->lblDetails()->geometry(), QRect(104, 55, 476, 39));
    EXPECT_EQ(window->lblThixVersionName()->geometry(), QRect(104, 108, 476, 13));
    EXPECT_EQ(window->lblCurrentVersion()->geometry(), QRect(104, 137, 476, 16));
    EXPECT_EQ(window->chkUpdates()->geometry(), QRect(104, 383, 376, 18));
    EXPECT_EQ(window->chkDoNotRemind()->geometry(), QRect(104, 405, 376, 18));
    EXPECT_EQ(window->btnIgnore()->geometry(), QRect(104, 435, 75, 20));
    // The right edge is 476 + 104 = 580 and the bottom 435 + 20 = 455, both 20 pixels inside the
    // resized content.
    EXPECT_EQ(window->btnClose()->geometry(), QRect(476, 435, 104, 20));
    // The notes take up all of the growth: 376 + 100 = 476 wide and 163 + 50 = 213 high.
    EXPECT_EQ(window->htmlReleaseNotes()->geometry(), QRect(104, 157, 476, 213));
    EXPECT_EQ(window->cvsAppIcon()->geometry(), QRect(20, 15, 64, 64));
    {
        SCOPED_TRACE("resized");
        expectFrameAround(*window, QRect(104, 157, 476, 213));
    }

    // The window does not go below its minimum.
    window->resize(300, 200);
    EXPECT_EQ(content->size(), QSize(500, 368));
    // The content is 425 - 368 = 57 pixels lower than at first, and the notes give up all of it:
    // 163 - 57 = 106.
    EXPECT_EQ(window->htmlReleaseNotes()->geometry(), QRect(104, 157, 376, 106));
}

// A minimal menu bar with the three window commands. Each item's object name equals the name the
// test looks up.
struct WindowMenus final : MenuBarBuilder {
    QMenuBar* BuildMenuBar(QWidget* window) override
    {
        // The window is the parent, so the bar is deleted along with it.
        auto* bar = new QMenuBar(window);
        QMenu* menu = bar->addMenu(QStringLiteral("Window"));
        for (const char* name : { "WindowMinimize", "WindowZoom", "FileClose" }) {
            QAction* item = menu->addAction(QString::fromLatin1(name));
            item->setObjectName(QString::fromLatin1(name));
        }
        return bar;
    }
};

TEST_F(UpdateWindowTest, WithItsMenuBarTheContentKeepsItsSizeAndTheWindowCommandsWork)
{
    WindowMenus menus;
    MenuBarBuilder* previous = MenuBarBuilder::install(&menus);
    const QPointer<wndUpdateAvailable> window = filledWindow(QStringLiteral("5.2"), QString());
    // The builder is needed just while the window is made. It is put back before the first ASSERT,
    // because a failed one returns early and would leave a pointer to the local menus installed.
    MenuBarBuilder::install(previous);
    ASSERT_NE(window->menuBar(), nullptr);
    // The menu bar must add to the window's height instead of taking space from the content.
    EXPECT_EQ(window->content()->size(), QSize(500, 425));
    window->runMenuEnabling();
    for (const char* name : { "WindowMinimize", "WindowZoom", "FileClose" }) {
        QAction* item = window->FindMenuItem(QString::fromLatin1(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(item->isEnabled()) << name;
    }
    // trigger() does nothing on a disabled action, so the enabled state is checked first.
    window->FindMenuItem(QStringLiteral("FileClose"))->trigger();
    deleteClosedWindows();
    EXPECT_TRUE(window.isNull());
}

} // namespace
