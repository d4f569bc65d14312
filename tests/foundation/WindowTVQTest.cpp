#include "foundation/WindowTVQ.h"

#include "foundation/CanvasControl.h"
#include "foundation/ColumnRelayoutControl.h"
#include "foundation/MenuCommandControl.h"
#include "foundation/MenuHelpers.h"
#include "foundation/SystemHelpers.h"
#include "foundation/ToolbarActivationControl.h"
#include "foundation/UndoHistoryControl.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryFile>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

// Qt's own entry for a key from the window system, the one its test library uses: the
// key reaches the shortcut map exactly as a typed one does.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
    Qt::KeyboardModifiers modifiers, const QString& text = QString(), bool autorepeat = false,
    ushort count = 1);

namespace {

// A window that writes down the events raised for it.
class RecordingWindow : public WindowTVQ {
public:
    explicit RecordingWindow(Qt::WindowFlags flags = {})
        : WindowTVQ(nullptr, flags)
    { }

    QStringList events;
    int modifiedEvents = 0;
    bool modifiedOffUiThread = false;
    bool greyAtOpen = false;
    std::function<void()> onEnableMenuItems;
    std::function<void()> onClose;

protected:
    void Open() override
    {
        events << "Open";
        UseGreyBackdrop = greyAtOpen;
    }
    void Close() override
    {
        events << "Close";
        if (onClose) {
            onClose();
        }
    }
    void Activate() override { events << "Activate"; }
    void Deactivate() override { events << "Deactivate"; }
    void Moved() override { events << "Moved"; }
    void Restore() override { events << "Restore"; }
    void Maximize() override { events << "Maximize"; }
    void Resized() override { events << "Resized"; }
    void EnableMenuItems() override
    {
        events << "EnableMenuItems";
        if (onEnableMenuItems) {
            onEnableMenuItems();
        }
    }
    void Modified() override
    {
        ++modifiedEvents;
        modifiedOffUiThread = modifiedOffUiThread || QThread::currentThread() != qApp->thread();
    }
};

struct WindowMenu {
    QAction* minimize = nullptr;
    QAction* zoom = nullptr;
    QAction* close = nullptr;
};

// The menu bar's File and Window menus, as far as the window commands go.
WindowMenu addWindowMenus(QMainWindow* window)
{
    WindowMenu items;
    QMenu* file = window->menuBar()->addMenu(QStringLiteral("File"));
    items.close = file->addAction(QStringLiteral("Close"));
    items.close->setObjectName(QStringLiteral("FileClose"));
    items.close->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    QMenu* windows = window->menuBar()->addMenu(QStringLiteral("Window"));
    items.minimize = windows->addAction(QStringLiteral("Minimize"));
    items.minimize->setObjectName(QStringLiteral("WindowMinimize"));
    items.minimize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    items.zoom = windows->addAction(QStringLiteral("Zoom"));
    items.zoom->setObjectName(QStringLiteral("WindowZoom"));
    return items;
}

// Whether the window has been deleted once the deletions it asked for have run.
bool isDeleted(const QPointer<RecordingWindow>& window)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return window.isNull();
}

bool showAndActivate(QWidget* window)
{
    window->show();
    window->activateWindow();
    return waitFor([window] { return window->isActiveWindow(); });
}

void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    qt_handleKeyEvent(window->windowHandle(), QEvent::KeyPress, key, modifiers);
    qt_handleKeyEvent(window->windowHandle(), QEvent::KeyRelease, key, modifiers);
}

TEST(WindowTVQ, ModifiedMarkIsTheWindowsOwnAndRaisesModifiedOnEveryCall)
{
    RecordingWindow window;
    EXPECT_FALSE(window.GetWindowModifiedTVQ());

    const bool sequence[] = { false, true, true, false };
    int calls = 0;
    for (const bool modified : sequence) {
        window.SetWindowModifiedTVQ(modified);
        ++calls;
        EXPECT_EQ(window.GetWindowModifiedTVQ(), modified);
        EXPECT_EQ(window.isWindowModified(), modified);
        EXPECT_EQ(window.modifiedEvents, calls);
    }

    // A worker's call is carried out on the window's own thread.
    std::thread worker([&window] { window.SetWindowModifiedTVQ(true); });
    worker.join();
    ASSERT_TRUE(waitFor([&] { return window.modifiedEvents == calls + 1; }));
    EXPECT_TRUE(window.GetWindowModifiedTVQ());
    EXPECT_FALSE(window.modifiedOffUiThread);
}

TEST(WindowTVQ, DocumentFileIsKeptWithTheWindow)
{
    RecordingWindow window;
    EXPECT_TRUE(window.GetWindowFileTVQ().filePath().isEmpty());

    QTemporaryFile document;
    ASSERT_TRUE(document.open());
    window.SetWindowFileTVQ(QFileInfo(document.fileName()));
    EXPECT_EQ(window.GetWindowFileTVQ().absoluteFilePath(), QFileInfo(document).absoluteFilePath());
    EXPECT_EQ(window.windowFilePath(), QFileInfo(document).absoluteFilePath());

    window.SetWindowFileTVQ(QFileInfo());
    EXPECT_TRUE(window.GetWindowFileTVQ().filePath().isEmpty());
}

struct ButtonsCase {
    const char* name;
    Qt::WindowFlags flags;
    bool minimize;
    bool zoom;
    bool close;
};

class WindowCommandsEnabling : public testing::TestWithParam<ButtonsCase> { };

TEST_P(WindowCommandsEnabling, FollowTheWindowsButtons)
{
    const ButtonsCase& c = GetParam();
    auto* window = new RecordingWindow(c.flags);
    const QPointer<RecordingWindow> guard(window);
    const WindowMenu items = addWindowMenus(window);
    // States left from another window must not survive the pass.
    items.minimize->setEnabled(true);
    items.zoom->setEnabled(true);
    items.close->setEnabled(true);
    bool seenBeforeEnableMenuItems = false;
    window->onEnableMenuItems = [&] {
        seenBeforeEnableMenuItems = items.minimize->isEnabled() == c.minimize
            && items.zoom->isEnabled() == c.zoom && items.close->isEnabled() == c.close;
    };

    window->runMenuEnabling();

    EXPECT_EQ(items.minimize->isEnabled(), c.minimize);
    EXPECT_EQ(items.zoom->isEnabled(), c.zoom);
    EXPECT_EQ(items.close->isEnabled(), c.close);
    EXPECT_TRUE(seenBeforeEnableMenuItems) << "EnableMenuItems comes after the commands";
    delete guard.data();
}

constexpr Qt::WindowFlags kCustom = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

INSTANTIATE_TEST_SUITE_P(Cases, WindowCommandsEnabling,
    testing::Values(ButtonsCase { "DocumentWindow", Qt::Window, true, true, true },
        ButtonsCase { "DialogWindow", Qt::Dialog, false, false, true },
        ButtonsCase { "NoButtons", kCustom, false, false, false },
        ButtonsCase { "OnlyMinimize", kCustom | Qt::WindowMinimizeButtonHint, true, false, false },
        ButtonsCase { "OnlyZoom", kCustom | Qt::WindowMaximizeButtonHint, false, true, false },
        ButtonsCase { "OnlyClose", kCustom | Qt::WindowCloseButtonHint, false, false, true },
        ButtonsCase { "NoMinimize",
            kCustom | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint, false, true,
            true }),
    [](const testing::TestParamInfo<ButtonsCase>& c) { return std::string(c.param.name); });

TEST(WindowTVQ, WindowCommandsMinimizeZoomAndClose)
{
    auto* window = new RecordingWindow;
    const QPointer<RecordingWindow> guard(window);
    const WindowMenu items = addWindowMenus(window);
    bool closed = false;
    window->onClose = [&] { closed = window->bClosedForSure; };
    window->resize(300, 200);
    window->show();
    window->runMenuEnabling();

    items.zoom->trigger();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(window->IsMaximizedTVQ);
    EXPECT_EQ(window->events.count("Maximize"), 1);

    items.zoom->trigger();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_FALSE(window->IsMaximizedTVQ);
    EXPECT_EQ(window->events.count("Restore"), 1);

    items.minimize->trigger();
    EXPECT_TRUE(window->IsMinimizedTVQ());
    window->showNormal();

    items.close->trigger();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(isDeleted(guard)) << "a closed window is gone";
}

TEST(WindowTVQ, MenusBuiltAfterShowingRunTheEnablingWhenTheyOpen)
{
    auto* window = new RecordingWindow;
    const QPointer<RecordingWindow> guard(window);
    window->show();
    const WindowMenu items = addWindowMenus(window);
    QCoreApplication::sendPostedEvents();
    items.close->setEnabled(false);
    window->events.clear();

    QMenu* file = items.close->associatedObjects().isEmpty()
        ? nullptr
        : qobject_cast<QMenu*>(items.close->associatedObjects().first());
    ASSERT_NE(file, nullptr);
    file->popup(QPoint(0, 0));
    file->hide();

    EXPECT_EQ(window->events, QStringList({ "EnableMenuItems" }));
    EXPECT_TRUE(items.close->isEnabled());
    items.close->trigger();
    EXPECT_TRUE(isDeleted(guard)) << "the item is bound to the Close command";
}

TEST(WindowTVQ, ZoomRestoresAWindowZoomedByTheWindowSystem)
{
    auto* window = new RecordingWindow;
    const QPointer<RecordingWindow> guard(window);
    const WindowMenu items = addWindowMenus(window);
    window->show();
    window->runMenuEnabling();

    window->setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(window->IsMaximizedTVQ);
    items.zoom->trigger();
    EXPECT_FALSE(window->isMaximized());
    delete guard.data();
}

TEST(WindowTVQ, ShortcutNeverRunsACommandTheMenuWouldShowDisabled)
{
    auto* window = new RecordingWindow;
    const QPointer<RecordingWindow> guard(window);
    addWindowMenus(window);
    QMenu* file = window->menuBar()->actions().first()->menu();
    QAction* save = GlobalMethods::AppendTVQ(file, QStringLiteral("Save"), QVariant(), false,
        QImage(), false, QStringLiteral("FileSave"), false);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    int saves = 0;
    QObject::connect(save, &QAction::triggered, [&] { ++saves; });
    // Like the project window: Save only for a modified project.
    window->onEnableMenuItems = [&] {
        if (window->GetWindowModifiedTVQ()) {
            save->setEnabled(true);
        }
    };
    ASSERT_TRUE(showAndActivate(window));

    window->SetWindowModifiedTVQ(true);
    pressKey(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1) << "enabled by a pass the menu never showed";

    window->SetWindowModifiedTVQ(false);
    pressKey(window, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saves, 1) << "the item the menu would show disabled stayed enabled";

    pressKey(window, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(isDeleted(guard)) << "the Close shortcut works";
}

TEST(WindowTVQ, ASubmenuThatDoesNotEnableItselfOpensWhileOneOfItsItemsIsEnabled)
{
    RecordingWindow window;
    QMenu* edit = window.menuBar()->addMenu(QStringLiteral("Edit"));
    QMenu* speech = edit->addMenu(QStringLiteral("Speech"));
    speech->menuAction()->setProperty(GlobalMethods::kAutoEnableProperty, false);
    QAction* start = GlobalMethods::AppendTVQ(speech, QStringLiteral("Start Speaking"), QVariant(),
        false, QImage(), false, QStringLiteral("SpeechStartSpeaking"), false);
    GlobalMethods::AddSeparatorTVQ(speech);
    QMenu* inner = speech->addMenu(QStringLiteral("Inner"));
    inner->menuAction()->setProperty(GlobalMethods::kAutoEnableProperty, false);
    QAction* deep = GlobalMethods::AppendTVQ(inner, QStringLiteral("Deep"), QVariant(), false,
        QImage(), false, QStringLiteral("Deep"), false);
    bool enableStart = false;
    bool enableDeep = false;
    window.onEnableMenuItems = [&] {
        start->setEnabled(enableStart);
        deep->setEnabled(enableDeep);
    };

    window.runMenuEnabling();
    EXPECT_FALSE(speech->menuAction()->isEnabled()) << "the separator does not count";
    EXPECT_FALSE(inner->menuAction()->isEnabled());
    enableStart = true;
    window.runMenuEnabling();
    EXPECT_TRUE(speech->menuAction()->isEnabled());
    EXPECT_FALSE(inner->menuAction()->isEnabled());
    enableStart = false;
    enableDeep = true;
    window.runMenuEnabling();
    EXPECT_TRUE(inner->menuAction()->isEnabled());
    EXPECT_TRUE(speech->menuAction()->isEnabled()) << "through its enabled submenu";
    EXPECT_TRUE(edit->menuAction()->isEnabled()) << "a menu that enables itself is left alone";
}

struct BackdropCase {
    const char* name;
    bool inOpen;
    bool afterOpen;
    bool grey;
};

class GreyBackdrop : public testing::TestWithParam<BackdropCase> { };

TEST_P(GreyBackdrop, OnlyWhenAskedForAtOpen)
{
    const BackdropCase& c = GetParam();
    RecordingWindow window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.greyAtOpen = c.inOpen;
    const QColor before = window.palette().color(QPalette::Window);

    window.ensureOpen();
    window.UseGreyBackdrop = window.UseGreyBackdrop || c.afterOpen;
    window.show();

    const QColor expected
        = GlobalMethods::IsLeopard() ? QColor(232, 232, 232) : QColor(242, 242, 242);
    EXPECT_EQ(window.autoFillBackground(), c.grey);
    EXPECT_EQ(window.palette().color(QPalette::Window), c.grey ? expected : before);
    EXPECT_EQ(window.events.count("Open"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GreyBackdrop,
    testing::Values(BackdropCase { "AskedAtOpen", true, false, true },
        BackdropCase { "NotAsked", false, false, false },
        BackdropCase { "AskedTooLate", false, true, false }),
    [](const testing::TestParamInfo<BackdropCase>& c) { return std::string(c.param.name); });

class FakeUndoField : public QWidget, public UndoHistoryControl {
public:
    using QWidget::QWidget;
    int resets = 0;
    void ResetHistory() override { ++resets; }
};

class FakeStripedList : public QWidget, public ColumnRelayoutControl {
public:
    FakeStripedList(QWidget* parent, QStringList* log)
        : QWidget(parent)
        , log_(log)
    { }
    void Resized() override { *log_ << "list Resized"; }

private:
    QStringList* log_;
};

class FakeDrawnToolbar : public QWidget, public ToolbarActivationControl {
public:
    FakeDrawnToolbar(QWidget* parent, const WindowTVQ* window)
        : QWidget(parent)
        , window_(window)
    { }
    QList<bool> enables;
    bool windowStateMatched = true;
    void Enable(bool enabled) override
    {
        enables << enabled;
        windowStateMatched = windowStateMatched && window_->IsActive == enabled;
    }

private:
    const WindowTVQ* window_;
};

class FakeCanvas : public QWidget, public CanvasControl {
public:
    using QWidget::QWidget;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(WindowTVQ, ReachesTheCustomControlsThroughTheirInterfaces)
{
    auto* window = new RecordingWindow;
    const QPointer<RecordingWindow> guard(window);
    auto* central = new QWidget(window);
    auto* layout = new QVBoxLayout(central);
    auto* field = new FakeUndoField(central);
    auto* nestedField = new FakeUndoField(new QWidget(central));
    auto* list = new FakeStripedList(central, &window->events);
    auto* toolbar = new FakeDrawnToolbar(central, window);
    auto* canvas = new FakeCanvas(central);
    layout->addWidget(field);
    layout->addWidget(list);
    layout->addWidget(toolbar);
    layout->addWidget(canvas);
    window->setCentralWidget(central);
    window->resize(300, 200);
    window->show();
    ASSERT_TRUE(waitFor([&] { return canvas->paints > 0; }));

    window->ResetUndo();
    EXPECT_EQ(field->resets, 1);
    EXPECT_EQ(nestedField->resets, 1);

    window->events.clear();
    window->resize(320, 240);
    EXPECT_EQ(window->events, QStringList({ "Resized", "list Resized" }));

    // The window became active when it was shown; what counts is what each change tells.
    toolbar->enables.clear();
    window->events.clear();
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(window, &deactivate);
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window, &activate);
    EXPECT_EQ(toolbar->enables, QList<bool>({ false, true }));
    EXPECT_TRUE(toolbar->windowStateMatched) << "IsActive is set before the controls hear";
    EXPECT_EQ(window->events, QStringList({ "Deactivate", "EnableMenuItems", "Activate" }));

    const int paints = canvas->paints;
    QApplication::sendEvent(window, &activate);
    EXPECT_TRUE(waitFor([&] { return canvas->paints > paints; }));
    delete guard.data();
}

TEST(WindowTVQ, RestoreFromZoomPullsTheWindowBackOntoTheScreens)
{
    auto* window = new RecordingWindow;
    const QPointer<RecordingWindow> guard(window);
    window->show();
    window->setGeometry(100, 100, 300, 200);
    window->showMaximized();
    window->showNormal();
    EXPECT_EQ(window->events.count("Restore"), 1);

    // The next move, however caused, runs the correction first: only 10 pixels of
    // the 300-pixel window may stay on the left of the screens.
    window->events.clear();
    window->setGeometry(-2000, 100, 300, 200);
    EXPECT_EQ(window->geometry().x(), -290);
    EXPECT_EQ(window->geometry().y(), 100);
    EXPECT_EQ(window->events.count("Moved"), 2) << "the correcting move and the original one";

    // Once corrected, a move is only a move.
    window->setGeometry(-2000, 100, 300, 200);
    EXPECT_EQ(window->geometry().x(), -2000);
    delete guard.data();
}

TEST(WindowTVQ, WaitingForAMoveNeverHangsOnAWindowThatIsNotShown)
{
    RecordingWindow window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.setGeometry(-5000, 100, 300, 200);

    // Nothing reports this move until the window is shown.
    window.SetWaitTopLeftTVQ(QString(), QString());
    EXPECT_EQ(window.geometry().x(), -290);
    EXPECT_EQ(window.geometry().y(), 100);

    window.SetWaitTopLeftTVQ(QStringLiteral("120.9"), QStringLiteral("40px"));
    EXPECT_EQ(window.geometry().y(), 120);
    EXPECT_EQ(window.geometry().x(), 40);
}

TEST(WindowTVQ, ClosingShowsAgainOnlyTheFloatingWindowsItHid)
{
    QWidget parent;
    QWidget shownPalette(nullptr, Qt::Tool);
    QWidget hiddenPalette(nullptr, Qt::Tool);
    parent.show();
    shownPalette.show();

    auto* sheet = new RecordingWindow;
    sheet->ShowWithinTVQ(&parent, true);
    EXPECT_TRUE(sheet->HasHiddenFloaters);
    EXPECT_FALSE(shownPalette.isVisible());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);

    EXPECT_TRUE(sheet->close());
    EXPECT_TRUE(shownPalette.isVisible());
    EXPECT_FALSE(hiddenPalette.isVisible());
}

// A sheet comes out under the parent's menu bar and toolbar, centred on the parent,
// wherever the sheet stood before.
TEST(WindowTVQ, ASheetIsCentredOnItsParentBelowItsToolbar)
{
    RecordingWindow parent;
    parent.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* bar = new QToolBar(&parent);
    bar->addAction(QStringLiteral("Build"));
    parent.addToolBar(bar);
    parent.setCentralWidget(new QWidget(&parent));
    parent.setGeometry(100, 50, 600, 500);
    parent.show();
    ASSERT_TRUE(waitFor([&] { return parent.isVisible(); }));
    const int contentTop = parent.centralWidget()->mapToGlobal(QPoint(0, 0)).y();
    ASSERT_GT(contentTop, 50);

    auto* sheet = new RecordingWindow;
    sheet->resize(300, 200);
    sheet->move(0, 0);
    sheet->ShowWithinTVQ(&parent, true);
    EXPECT_EQ(sheet->frameGeometry().topLeft(), QPoint(250, contentTop));
    EXPECT_TRUE(sheet->close());
}

// A control that answers the menu item "Answered" while it has the focus.
class FakeMenuControl : public QLineEdit, public MenuCommandControl {
public:
    FakeMenuControl(QWidget* parent, QStringList* log)
        : QLineEdit(parent)
        , log_(log)
    { }
    void Event_EnableMenuItems(const MenuItemEnabler& setEnabled) override
    {
        *log_ << "control enables";
        setEnabled(QStringLiteral("Answered"), true);
    }
    bool MenuItemAction(const QString& itemName) override
    {
        *log_ << "control " + itemName;
        return itemName == QStringLiteral("Answered");
    }

private:
    QStringList* log_;
};

TEST(WindowTVQ, FocusedControlAnswersMenuItemsFirst)
{
    auto* window = new RecordingWindow;
    const QPointer<RecordingWindow> guard(window);
    QMenu* edit = window->menuBar()->addMenu(QStringLiteral("Edit"));
    QAction* answered = GlobalMethods::AppendTVQ(edit, QStringLiteral("Answered"), QVariant(),
        false, QImage(), false, QStringLiteral("Answered"), false);
    auto* central = new QWidget(window);
    auto* layout = new QVBoxLayout(central);
    auto* control = new FakeMenuControl(central, &window->events);
    auto* plain = new QLineEdit(central);
    layout->addWidget(control);
    layout->addWidget(plain);
    window->setCentralWidget(central);
    ASSERT_TRUE(showAndActivate(window));
    control->setFocus();
    ASSERT_TRUE(waitFor([&] { return control->hasFocus(); }));

    window->events.clear();
    window->runMenuEnabling();
    EXPECT_EQ(window->events, QStringList({ "control enables", "EnableMenuItems" }));
    EXPECT_TRUE(answered->isEnabled());
    window->events.clear();
    answered->trigger();
    EXPECT_EQ(window->events, QStringList({ "control Answered" }));

    plain->setFocus();
    ASSERT_TRUE(waitFor([&] { return plain->hasFocus(); }));
    window->events.clear();
    window->runMenuEnabling();
    answered->trigger();
    EXPECT_EQ(window->events, QStringList({ "EnableMenuItems" })) << "only while it has the focus";
    EXPECT_FALSE(answered->isEnabled());
    delete guard.data();
}

} // namespace
