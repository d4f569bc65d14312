#include "app/App.h"

#include "app/StandardInitialize.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/GlobalMethodsState.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/LocalImages.h"
#include "foundation/MessageBox.h"
#include "foundation/QuitRequest.h"
#include "services/ShowCheckForUpdates.h"

#include <QApplication>

int App::Run(const QList<QFileInfo>& documents)
{
    // Until start-up has finished, the only windows are its messages: closing one must
    // not end the run under the start-up that is waiting for it.
    QApplication::setQuitOnLastWindowClosed(false);
    const QMetaObject::Connection activation = connect(
        qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) {
                Event_Activate();
            }
        });
    for (const QFileInfo& document : documents) {
        Event_OpenDocument(document);
    }
    // Ending the run only works once the loop runs, so start-up runs inside it.
    QMetaObject::invokeMethod(this, &App::Event_Open, Qt::QueuedConnection);
    const int status = QApplication::exec();
    disconnect(activation);
    Event_Close();
    return status;
}

void App::Event_Open()
{
    InitializeRecentMenu();
    bool started = LocalImages::Initialize();
    if (!started) {
        GlobalMethods::MsgBoxUTF8(
            QStringLiteral("Failed to load required local images from resources.\n\n"
                           "Please try redownloading ")
                + ApplicationVersion::ProductTitle() + QLatin1Char('.'),
            false);
    } else {
        started = GlobalMethods::StandardInitialize(true, true);
    }
    if (started) {
        if (GlobalPreferences::CheckUpdatesAtStartup) {
            GlobalMethods::ShowCheckForUpdates(false);
        }
        return;
    }
    quitWithoutSaving = true;
    GlobalMethods::bStillLoading = true;
    requestApplicationQuit();
}
