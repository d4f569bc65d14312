#include "app/App.h"

#include "app/ExceptionHandling.h"
#include "app/wndPreferences.h"
#include "foundation/FileReferences.h"
#include "foundation/GlobalMethodsState.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/MessageBox.h"
#include "foundation/appPreferences.h"

App::App(QObject* parent)
    : QObject(parent)
{
    ApplicationHost::setInstance(this);
    // The project window's Preferences command and Edit > Preferences... reach the
    // window through the foundation.
    GlobalPreferences::installPreferencesWindowShower(&wndPreferences::ShowPreferencesWindow);
}

App::~App()
{
    if (ApplicationHost::instance() == this) {
        ApplicationHost::setInstance(nullptr);
    }
    GlobalPreferences::installPreferencesWindowShower({});
    // The application-wide state lives as long as the application object, so nothing
    // of it outlasts the run.
    GlobalMethods::bStillLoading = true;
    GlobalMethods::HaltedDocuments.clear();
}

App* App::instance()
{
    return dynamic_cast<App*>(ApplicationHost::instance());
}

QList<QFileInfo>& App::RecentFiles()
{
    return mRecentFiles;
}

void App::AddFileToRecent(const QFileInfo& f)
{
    if (f.filePath().isEmpty() || !QFileInfo::exists(f.filePath())) {
        GlobalMethods::MsgBoxUTF8(QStringLiteral("Could not add the requested file to the Recent "
                                                 "menu as it could no longer be found."),
            false);
        return;
    }
    // From the oldest entry up: gone files drop out until the file itself is met.
    for (qsizetype i = mRecentFiles.size() - 1; i >= 0; --i) {
        const QFileInfo& entry = mRecentFiles.at(i);
        if (entry.filePath().isEmpty() || !QFileInfo::exists(entry.filePath())) {
            mRecentFiles.removeAt(i);
            continue;
        }
        if (GlobalMethods::IsSameFileTVQ(entry, f)) {
            // The menu follows at once: entries dropped on the way must not stay in
            // it, where they would be taken for other items.
            mRecentFiles[i] = f;
            emit recentMenuChanged();
            return;
        }
    }
    mRecentFiles.prepend(f);
    if (mRecentFiles.size() > kMaxRecentFiles) {
        mRecentFiles.resize(kMaxRecentFiles);
    }
    emit recentMenuChanged();
}

void App::InitializeRecentMenu()
{
    mRecentFiles.clear();
    emit recentMenuChanged();
}

void App::Event_Close()
{
    if (!quitWithoutSaving) {
        appPreferences::Save();
    }
}

bool App::Event_CancelClose()
{
    return false;
}

bool App::Event_UnhandledException(const UnhandledException& error)
{
    return GlobalMethods::HandleException(error);
}
