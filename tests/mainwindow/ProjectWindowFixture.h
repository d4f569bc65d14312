/*
 * Sets up project windows for tests and takes them down again. The members install the test's own
 * configuration folder, recorded user interface and menu builder before a window is made, and the
 * constructor supplies toolbar pictures. newWindow() makes, loads and shows a window and keeps a
 * guarded pointer to it. Tests then read its toolbar or close it, and the destructor deletes the
 * windows still open while those members are alive.
 */
#pragma once

#include "mainwindow/wndMain.h"

#include "foundation/ConfigFolderScope.h"
#include "foundation/LocalImages.h"
#include "foundation/MenuBarBuilder.h"
#include "foundation/MenuHelpers.h"
#include "foundation/appPreferences.h"
#include "mainwindow/ProjectCommandIdentifiers.h"
#include "platform/cf/CallFailures.h"
#include "support/RecordingUi.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

// The items of the program's menu bar that a project window works with, named, with
// their shortcuts and without enabling themselves, as the application's menu bar has
// them.
class ProjectWindowMenus final : public MenuBarBuilder {
public:
    // Installing returns the builder that was there before, and the destructor puts it back.
    // Windows that need this menu bar must be made while this object lives.
    ProjectWindowMenus()
        : previous_(MenuBarBuilder::install(this))
    { }
    ~ProjectWindowMenus() override { MenuBarBuilder::install(previous_); }
    // A copy would put the previous builder back when it was destroyed, while the original was
    // still in use.
    ProjectWindowMenus(const ProjectWindowMenus&) = delete;
    ProjectWindowMenus& operator=(const ProjectWindowMenus&) = delete;

    // The window becomes the bar's parent and so owns the bar and its menus.
    QMenuBar* BuildMenuBar(QWidget* window) override
    {
        auto* bar = new QMenuBar(window);
        QMenu* file = bar->addMenu(QStringLiteral("File"));
        add(file, "FileAddFiles", QStringLiteral("Add Files..."), QStringLiteral("Ctrl+Shift+A"));
        add(file, "FileClose", QStringLiteral("Close"), QStringLiteral("Ctrl+W"));
        add(file, "FileSave", QStringLiteral("Save"), QStringLiteral("Ctrl+S"));
        add(file, "FileSaveAs", QStringLiteral("Save As..."), QStringLiteral("Ctrl+Shift+S"));
        QMenu* view = bar->addMenu(QStringLiteral("View"));
        add(view, "ViewCustomizeToolbar", QStringLiteral("Customize Toolbar..."), QString());
        add(view, "ViewHideShowToolbar", QStringLiteral("Show Toolbar"),
            QStringLiteral("Ctrl+Alt+T"));
        QMenu* windowMenu = bar->addMenu(QStringLiteral("Window"));
        add(windowMenu, "WindowMinimize", QStringLiteral("Minimize"), QStringLiteral("Ctrl+M"));
        add(windowMenu, "WindowZoom", QStringLiteral("Zoom"), QString());
        return bar;
    }

private:
    static void add(QMenu* menu, const char* name, const QString& text, const QString& shortcut)
    {
        QAction* item = GlobalMethods::AppendTVQ(
            menu, text, QVariant(), true, QImage(), false, QString::fromLatin1(name), false);
        // An empty shortcut text makes an empty key sequence, which leaves the item without a
        // shortcut.
        item->setShortcut(QKeySequence(shortcut));
    }

    MenuBarBuilder* previous_;
};

// A project window as the application makes one: menus, toolbars, a new untitled
// project, shown. Its preferences, configuration folder and pictures are the test's own.
class ProjectWindowFixture : public ::testing::Test {
protected:
    // The pictures are shared by the whole process, so they are filled in before a test can build
    // a toolbar and stay filled afterwards.
    ProjectWindowFixture()
    {
        for (QImage* picture : { &LocalImages::pToolbarAddSlide,
                 &LocalImages::pToolbarDuplicateSlide, &LocalImages::pToolbarRotateCCW,
                 &LocalImages::pToolbarRotateCW, &LocalImages::pToolbarDelete,
                 &LocalImages::pToolbarBuild, &LocalImages::pToolbarGeneral }) {
            *picture = QImage(32, 32, QImage::Format_ARGB32);
            picture->fill(Qt::darkGreen);
        }
    }

    // The members are destroyed after this body, so the windows go while config, ui and menus
    // still exist. The pointer to a window that has already gone is null, and deleting null does
    // nothing.
    ~ProjectWindowFixture() override
    {
        cf::clearCallFailures();
        for (const QPointer<wndMain>& window : windows_) {
            delete window.data();
        }
        // Delivers deletions that are still waiting, as there may be no event loop left to do it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The preference is shared by the whole process, so a test that hides the toolbar must not
        // affect the next one.
        appPreferences::winMainToolbarHidden = toolbarHiddenBefore_;
    }

    // A new project window, number `number`, set up and shown; it is deleted when it
    // closes, or at the end of the test.
    wndMain* newWindow(std::int32_t number = 1)
    {
        auto* window = new wndMain();
        windows_.append(window);
        window->iThisNewDocCount = number;
        window->ToolbarInitialize();
        window->LoadDataFromFileString(QString(), false);
        // Showing may happen later through the event loop. EXPECT is used because ASSERT cannot
        // stand in a function that returns a value.
        EXPECT_TRUE(waitFor([window] { return window->isVisible(); }));
        return window;
    }

    // Closes the window as the Close item does; true when it went.
    static bool closeWindow(QPointer<wndMain> window)
    {
        // The pointer is guarded, so it turns null once the window is deleted. A window deleted on
        // close waits for a deferred deletion, which the next line delivers at once. A window that
        // refuses to close stays, and the result is false.
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

    static QString id(const char* word)
    {
        return ProjectCommandIdentifiers::forWord(QString::fromLatin1(word));
    }

    // The window's native toolbar as shown: captions, "|" for separators, "_" for spaces.
    static QStringList toolbarShown(const wndMain& window)
    {
        QStringList shown;
        // Takes direct children alone, so a toolbar inside another widget of the window is not
        // mistaken for the window's own. Without a toolbar the result is an empty list.
        const QList<QToolBar*> bars
            = window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (bars.isEmpty()) {
            return shown;
        }
        for (const QAction* action : bars.first()->actions()) {
            // Separators are asked for first, because their text is normally empty too and they
            // would come out as spaces.
            shown << (action->isSeparator()    ? QStringLiteral("|")
                    : action->text().isEmpty() ? QStringLiteral("_")
                                               : action->text());
        }
        return shown;
    }

    // Gives the first action with this caption, or null when there is no toolbar or no match, so
    // callers must check it.
    static QAction* toolbarAction(const wndMain& window, const QString& caption)
    {
        const QList<QToolBar*> bars
            = window.findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
        for (QAction* action : bars.isEmpty() ? QList<QAction*>() : bars.first()->actions()) {
            if (action->text() == caption) {
                return action;
            }
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the menu builder goes first and the configuration
    // folder last.
    ConfigFolderScope config;
    RecordingUi ui;
    ProjectWindowMenus menus;

private:
    // Read before the constructor's body runs, so it holds the value from before the test.
    bool toolbarHiddenBefore_ = appPreferences::winMainToolbarHidden;
    QList<QPointer<wndMain>> windows_;
};
