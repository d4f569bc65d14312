/*
 * Starts the program: it sets the application's identity, gathers the documents named on the
 * command line and claims the single instance with them. A launch that handed its documents over
 * returns 0, and one whose running copy does not answer returns 1. The primary goes on to set up
 * file types, menus and the App, which then also receives what later launches hand over.
 */
#include "app/App.h"
#include "app/AppMenuHandlers.h"
#include "app/CommandLineDocuments.h"
#include "app/QuillreelApplication.h"
#include "app/SingleInstance.h"
#include "app/menuMain.h"
#include "foundation/ApplicationIdentity.h"
#include "foundation/ApplicationVersion.h"
#include "foundation/myFileTypes.h"

#include "platform/cf/Bundle.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QuillreelApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillreel"));
    QApplication::setApplicationVersion(ApplicationVersion::ShortVersion());
    QGuiApplication::setDesktopFileName(QStringLiteral("quillreel"));
    cf::bundleSetMainIdentifier(ApplicationIdentity::bundleIdentifier());

    const QList<QFileInfo> documents
        = CommandLineDocuments(QCoreApplication::arguments().mid(1), QDir::currentPath());
    SingleInstance instance(SingleInstance::defaultFolder(), QDir::tempPath());
    switch (instance.claim(documents)) {
    case SingleInstance::Claim::HandedOver:
        return 0;
    case SingleInstance::Claim::Unanswered:
        QTextStream(stderr) << "Quillreel is already running but does not answer.\n";
        return 1;
    case SingleInstance::Claim::Primary:
        break;
    }

    myFileTypes::Initialize();
    // Every window's menu bar, from the first window on.
    menuMain menus;
    MenuBarBuilder::install(&menus);
    // Declared after menus, so it is destroyed first and the installed builder outlives it.
    App app;
    _ApplicationAddMenuHandlers();
    QObject::connect(&instance, &SingleInstance::handedOver, &app, &App::HandleHandover);
    return app.Run(documents);
}
