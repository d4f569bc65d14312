#include "app/App.h"
#include "foundation/LeftoverTemporaryFiles.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillreel"));
    const auto runLock = LeftoverTemporaryFiles::claimRunAndRemoveLeftovers();
    App app;
    QTextStream(stdout) << "Quillreel: the application window is not built yet.\n";
    return 0;
}
