// The window base's share of the program's menus: the window order, the copy of the
// menus that windows without a menu bar carry, the standard editing items and the
// application's turn in the enabling and in the commands.
#include "foundation/WindowTVQ.h"

#include "foundation/ApplicationHost.h"
#include "foundation/MenuBarBuilder.h"
#include "foundation/MenuHelpers.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QWindow>

#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <memory>

Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
    Qt::KeyboardModifiers modifiers, const QString& text = QString(), bool autorepeat = false,
    ushort count = 1);

namespace {

void pressKey(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    qt_handleKeyEvent(window->windowHandle(), QEvent::KeyPress, key, modifiers);
    qt_handleKeyEvent(window->windowHandle(), QEvent::KeyRelease, key, modifiers);
}

bool showAndActivate(QWidget* window)
{
    window->show();
    window->activateWindow();
    return waitFor([window] { return window->isActiveWindow(); });
}

QAction* addItem(QMenu* menu, const char* name, const char* shortcut, bool autoEnable)
{
    QAction* item = menu->addAction(QString::fromLatin1(name));
    item->setObjectName(QString::fromLatin1(name));
    item->setProperty(GlobalMethods::kAutoEnableProperty, autoEnable);
    if (shortcut != nullptr) {
        item->setShortcut(QKeySequence(QString::fromLatin1(shortcut), QKeySequence::PortableText));
    }
    return item;
}

// A small menu bar in the program's manner: File with Close and an application item,
// Edit with the standard editing items.
class SmallMenus : public MenuBarBuilder {
public:
    SmallMenus()
        : previous_(MenuBarBuilder::install(this))
    { }
    ~SmallMenus() override { MenuBarBuilder::install(previous_); }
    SmallMenus(const SmallMenus&) = delete;
    SmallMenus& operator=(const SmallMenus&) = delete;

    QMenuBar* BuildMenuBar(QWidget* window) override
    {
        ++built;
        auto* bar = new QMenuBar(window);
        QMenu* file = bar->addMenu(QStringLiteral("&File"));
        addItem(file, "FileNew", "Ctrl+N", false);
        addItem(file, "FileClose", "Ctrl+W", false);
        QMenu* recent = file->addMenu(QStringLiteral("Open Recent"));
        for (int i = 0; i < 2; ++i) {
            addItem(recent, "RecentArray", nullptr, false)
                ->setProperty(GlobalMethods::kMenuItemIndexProperty, i);
        }
        QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
        for (const char* name :
            { "EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll" }) {
            addItem(edit, name, nullptr, true);
        }
        return bar;
    }

    int built = 0;

private:
    MenuBarBuilder* previous_;
};

// The application object as far as the menus go: it enables "FileNew" and records what
// reaches it.
class MenuApplication : public ApplicationHost {
public:
    MenuApplication()
        : previous_(ApplicationHost::instance())
    {
        ApplicationHost::setInstance(this);
    }
    ~MenuApplication() override { ApplicationHost::setInstance(previous_); }
    MenuApplication(const MenuApplication&) = delete;
    MenuApplication& operator=(const MenuApplication&) = delete;

    QList<QFileInfo>& RecentFiles() override { return recent_; }
    void AddFileToRecent(const QFileInfo& /*file*/) override { }

    void EnableMenuItems(WindowTVQ& window) override
    {
        events << QStringLiteral("application enables");
        for (QAction* item : window.MenuItemsNamed(QStringLiteral("FileNew"))) {
            item->setEnabled(true);
        }
    }
    bool MenuItemAction(WindowTVQ& window, QAction& item) override
    {
        events << QStringLiteral("application ") + item.objectName();
        windows << window.WindowHandle();
        return true;
    }

    QStringList events;
    QList<quint64> windows;

private:
    ApplicationHost* previous_;
    QList<QFileInfo> recent_;
};

class EnablingWindow : public WindowTVQ {
public:
    using WindowTVQ::WindowTVQ;
    QStringList* events = nullptr;

protected:
    void EnableMenuItems() override
    {
        if (events != nullptr) {
            *events << QStringLiteral("window enables");
        }
    }
};

} // namespace

TEST(WindowTVQList, FrontmostFirstByShowingAndActivatingUntilHiddenOrClosed)
{
    auto a = std::make_unique<WindowTVQ>();
    auto b = std::make_unique<WindowTVQ>();
    a->setAttribute(Qt::WA_DeleteOnClose, false);
    b->setAttribute(Qt::WA_DeleteOnClose, false);
    using List = QList<WindowTVQ*>;
    EXPECT_TRUE(WindowTVQ::WindowList().isEmpty());
    a->show();
    b->show();
    EXPECT_EQ(WindowTVQ::WindowList(), List({ b.get(), a.get() }));
    ASSERT_TRUE(showAndActivate(a.get()));
    EXPECT_EQ(WindowTVQ::WindowList(), List({ a.get(), b.get() }));
    b->hide();
    EXPECT_EQ(WindowTVQ::WindowList(), List({ a.get() }));
    b->show();
    EXPECT_EQ(WindowTVQ::WindowList(), List({ b.get(), a.get() }));
    EXPECT_TRUE(b->close());
    EXPECT_EQ(WindowTVQ::WindowList(), List({ a.get() }));
    a.reset();
    EXPECT_TRUE(WindowTVQ::WindowList().isEmpty());
}

TEST(WindowTVQList, HandlesAreNeverReused)
{
    quint64 closedHandle = 0;
    {
        WindowTVQ closed;
        closedHandle = closed.WindowHandle();
    }
    // A new window may well be made at the address of the closed one.
    WindowTVQ next;
    WindowTVQ other;
    EXPECT_NE(next.WindowHandle(), closedHandle);
    EXPECT_NE(other.WindowHandle(), closedHandle);
    EXPECT_NE(next.WindowHandle(), other.WindowHandle());
}

TEST(WindowTVQList, TitleAsTheUserReadsIt)
{
    const struct {
        const char* raw;
        const char* shown;
    } cases[] = {
        { "untitled project[*]", "untitled project" },
        { "Tom & Jerry.qrl[*]", "Tom & Jerry.qrl" },
        { "a[*][*]b.qrl[*]", "a[*]b.qrl" },
        { "plain", "plain" },
        { "", "" },
    };
    WindowTVQ window;
    for (const auto& c : cases) {
        window.setWindowTitle(QString::fromUtf8(c.raw));
        EXPECT_EQ(window.TitleTVQ(), QString::fromUtf8(c.shown)) << c.raw;
    }
}

TEST(WindowTVQList, ShowRestoresAMinimisedWindow)
{
    WindowTVQ window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    window.MinimizeTVQ();
    ASSERT_TRUE(waitFor([&] { return window.IsMinimizedTVQ(); }));
    window.ShowTVQ();
    EXPECT_TRUE(waitFor([&] { return !window.IsMinimizedTVQ(); }));
}

// Ctrl+W and the application's commands work in every window, also in one that shows
// no menu bar; a floating window and a window with its own bar carry no copy.
TEST(WindowTVQMenuCopy, WindowsWithoutABarCarryTheMenusForTheirShortcuts)
{
    SmallMenus menus;
    MenuApplication application;

    auto* plain = new WindowTVQ;
    const QPointer<WindowTVQ> plainGuard(plain);
    ASSERT_TRUE(showAndActivate(plain));
    EXPECT_EQ(menus.built, 1);
    EXPECT_EQ(plain->menuWidget(), nullptr);
    ASSERT_NE(plain->FindMenuItem(QStringLiteral("FileNew")), nullptr);
    ASSERT_NE(plain->FindMenuItem(QStringLiteral("RecentArray"), 1), nullptr);
    EXPECT_EQ(plain->FindMenuItem(QStringLiteral("RecentArray")), nullptr);
    EXPECT_EQ(plain->FindMenuItem(QStringLiteral("RecentArray"), 2), nullptr);

    pressKey(plain, Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(application.events.filter(QStringLiteral("application File")),
        QStringList({ "application FileNew" }));
    EXPECT_EQ(application.windows, QList<quint64>({ plain->WindowHandle() }));

    // Showing it again builds no second copy.
    plain->hide();
    plain->show();
    EXPECT_EQ(menus.built, 1);

    pressKey(plain, Qt::Key_W, Qt::ControlModifier);
    EXPECT_TRUE(waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return plainGuard.isNull();
    }));

    WindowTVQ floating(nullptr, Qt::Tool);
    floating.show();
    EXPECT_EQ(floating.FindMenuItem(QStringLiteral("FileNew")), nullptr);

    WindowTVQ withBar;
    withBar.setMenuBar(menus.BuildMenuBar(&withBar));
    const int builtBefore = menus.built;
    withBar.show();
    EXPECT_EQ(menus.built, builtBefore);
    EXPECT_EQ(withBar.MenuItemsNamed(QStringLiteral("FileNew")).size(), 1);
}

TEST(WindowTVQMenuCopy, TheApplicationEnablesAfterTheWindowOnThatWindowsItems)
{
    SmallMenus menus;
    MenuApplication application;
    EnablingWindow first;
    EnablingWindow second;
    first.setAttribute(Qt::WA_DeleteOnClose, false);
    second.setAttribute(Qt::WA_DeleteOnClose, false);
    first.events = &application.events;
    first.show();
    second.show();

    application.events.clear();
    first.runMenuEnabling();
    EXPECT_EQ(application.events, QStringList({ "window enables", "application enables" }));
    EXPECT_TRUE(first.FindMenuItem(QStringLiteral("FileNew"))->isEnabled());
    EXPECT_FALSE(first.FindMenuItem(QStringLiteral("RecentArray"), 0)->isEnabled());
    EXPECT_NE(first.FindMenuItem(QStringLiteral("FileNew")),
        second.FindMenuItem(QStringLiteral("FileNew")));
}

// The standard editing items follow what the focused text widget can do, and are
// carried out by it; with no text widget in focus they stay disabled and the
// application gets the command.
TEST(WindowTVQMenuCopy, EditingItemsFollowTheFocusedTextWidget)
{
    SmallMenus menus;
    MenuApplication application;
    WindowTVQ window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    auto* central = new QWidget(&window);
    auto* layout = new QVBoxLayout(central);
    auto* line = new QLineEdit(central);
    auto* secret = new QLineEdit(central);
    secret->setEchoMode(QLineEdit::Password);
    auto* viewer = new QTextBrowser(central);
    auto* button = new QWidget(central);
    button->setFocusPolicy(Qt::StrongFocus);
    for (QWidget* w : { static_cast<QWidget*>(line), static_cast<QWidget*>(secret),
             static_cast<QWidget*>(viewer), button }) {
        layout->addWidget(w);
    }
    window.setCentralWidget(central);
    ASSERT_TRUE(showAndActivate(&window));

    const auto states = [&](QWidget* focus) {
        focus->setFocus();
        EXPECT_TRUE(waitFor([&] { return focus->hasFocus(); }));
        window.runMenuEnabling();
        QString out;
        for (const char* name :
            { "EditUndo", "EditCut", "EditCopy", "EditPaste", "EditClear", "EditSelectAll" }) {
            out += window.FindMenuItem(QString::fromLatin1(name))->isEnabled() ? QLatin1Char('1')
                                                                               : QLatin1Char('0');
        }
        return out;
    };
    QApplication::clipboard()->setText(QStringLiteral("pasted"));

    line->setText(QStringLiteral("hello"));
    line->setSelection(0, 2);
    EXPECT_EQ(states(line), "011111");
    line->setReadOnly(true);
    EXPECT_EQ(states(line), "001001");
    line->setReadOnly(false);

    secret->setText(QStringLiteral("hunter2"));
    secret->selectAll();
    EXPECT_EQ(states(secret), "000110") << "a password is never copied";

    viewer->setPlainText(QStringLiteral("a page"));
    EXPECT_EQ(states(viewer), "000001");
    EXPECT_EQ(states(button), "000000");

    // Chosen from the menu, the focused widget carries them out.
    line->setFocus();
    ASSERT_TRUE(waitFor([&] { return line->hasFocus(); }));
    window.runMenuEnabling();
    window.FindMenuItem(QStringLiteral("EditSelectAll"))->trigger();
    EXPECT_EQ(line->selectedText(), QStringLiteral("hello"));
    window.runMenuEnabling();
    window.FindMenuItem(QStringLiteral("EditCut"))->trigger();
    EXPECT_EQ(line->text(), QString());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("hello"));
    window.runMenuEnabling();
    window.FindMenuItem(QStringLiteral("EditPaste"))->trigger();
    EXPECT_EQ(line->text(), QStringLiteral("hello"));
    EXPECT_TRUE(application.events.filter(QStringLiteral("application Edit")).isEmpty());

    // Nothing a text widget does: the application is offered the item.
    button->setFocus();
    ASSERT_TRUE(waitFor([&] { return button->hasFocus(); }));
    QAction* copy = window.FindMenuItem(QStringLiteral("EditCopy"));
    copy->setEnabled(true);
    copy->trigger();
    EXPECT_EQ(application.events.filter(QStringLiteral("application Edit")),
        QStringList({ "application EditCopy" }));
}
