#pragma once

#include "ScratchApp.h"
#include "app/App.h"
#include "foundation/ApplicationIdentity.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/ConfigFolderScope.h"
#include "foundation/GlobalMethodsState.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/MessageBox.h"
#include "foundation/QuitRequest.h"
#include "mainwindow/wndMain.h"
#include "services/LocalHttpServer.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Records the message boxes of a run with what the run's last window would do at that
// moment, and lets a test act while one is on screen.
class StartupMessages final : public MessagePresenter {
public:
    StartupMessages()
        : previous_(MessagePresenter::install(this))
    { }
    ~StartupMessages() override { MessagePresenter::install(previous_); }
    StartupMessages(const StartupMessages&) = delete;
    StartupMessages& operator=(const StartupMessages&) = delete;

    void showMessage(const QString& text) override
    {
        texts.append(text);
        quitOnLastWindowClosed.append(QApplication::quitOnLastWindowClosed());
        if (whileShown) {
            whileShown(text);
        }
    }
    MessageButton askQuestion(const MessageQuestion& question, QWidget* window) override
    {
        return previous_->askQuestion(question, window);
    }

    QStringList texts;
    QList<bool> quitOnLastWindowClosed;
    std::function<void(const QString&)> whileShown;

private:
    MessagePresenter* previous_;
};

// A whole run of the program in this process, with its support files (the source
// tree's, or a scratch copy), a scratch configuration folder and no person at the
// screen.
class ProgramFixture : public testing::Test {
protected:
    static QString sourceRoot()
    {
        return QDir::cleanPath(QStringLiteral(QUILLREEL_TEST_DATA_DIR "/../.."));
    }

    void SetUp() override
    {
        closeAllWindows();
        GlobalMethods::bStillLoading = true;
        GlobalMethods::HaltedDocuments.clear();
        // Stage and movie libraries of a release build whatever this build is, on a
        // supported system.
        app.startupEnvironment.stageCode = 3;
        app.startupEnvironment.movieLibrariesInstalled = [] { return true; };
        app.startupEnvironment.systemSupported = [] { return true; };
        // The update check at launch asks a local server, never the vendor's.
        vendor.response = LocalHttpServer::reply(200,
            "<root><quillreel><version>" + ApplicationVersion::ShortVersion().toUtf8()
                + "</version></quillreel></root>");
        ApplicationIdentity::setVendorServerBase(vendor.base());
        // An earlier run completed the first-run setup.
        writeStoredPreferences("\t\t<CompletedInitialSetup>True</CompletedInitialSetup>\n");
        // A run ends through the application's own quit.
        recordingQuit_ = QuitRequester::install(nullptr);
    }
    void TearDown() override
    {
        QuitRequester::install(recordingQuit_);
        closeAllWindows();
        QApplication::setQuitOnLastWindowClosed(true);
        ApplicationIdentity::setVendorServerBase(QString());
    }

    static void closeAllWindows()
    {
        // Closing a window may take others with it.
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            windows.append(window);
        }
        for (const QPointer<QWidget>& window : windows) {
            if (window) {
                window->close();
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the program as main() does. `onceStarted` runs once start-up has finished and
    // the program is active (and must end the run, by closing the last window); a run
    // that has not ended after `limitMs` (ten seconds unless given) ends with status 99.
    int run(const QList<QFileInfo>& documents, const std::function<void()>& onceStarted = {},
        int limitMs = 10000)
    {
        QTimer guard;
        guard.setSingleShot(true);
        guard.callOnTimeout([] { QCoreApplication::exit(99); });
        guard.start(limitMs);
        QTimer poll;
        bool acted = false;
        poll.callOnTimeout([&] {
            // Acting before the desktop has made the program active would race with its
            // activation, which opens an untitled project when none is open.
            if (!acted && !GlobalMethods::bStillLoading
                && QGuiApplication::applicationState() == Qt::ApplicationActive) {
                acted = true;
                if (onceStarted) {
                    onceStarted();
                }
            }
        });
        poll.start(5);
        return app.Run(documents);
    }

    // Writes the preferences file as an earlier run left it, holding these elements;
    // returns its text.
    QByteArray writeStoredPreferences(const QByteArray& elements) const
    {
        const QByteArray text = "<?xml version='1.0'?>\n<settings>\n\t<preferences>\n" + elements
            + "\t</preferences>\n</settings>\n";
        EXPECT_TRUE(QDir().mkpath(config.folder()));
        QFile file(config.file(GlobalPreferences::preferencesFileName()));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        return text;
    }

    // A project document on disk, with the given text.
    QFileInfo document(const QString& name, const QByteArray& text = {}) const
    {
        const QString path = files.file(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return QFileInfo(path);
    }

    static QStringList projectTitles()
    {
        QStringList titles;
        for (wndMain* window : App::ProjectWindows()) {
            titles.append(window->documentTitle());
        }
        titles.sort();
        return titles;
    }

    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    LocalHttpServer vendor;
    ConfigFolderScope config;
    TempDir files;
    RecordingUi ui;
    StartupMessages messages;
    ScratchApp app { sourceRoot() };

private:
    QuitRequester* recordingQuit_ = nullptr;
};
