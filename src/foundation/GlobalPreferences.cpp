#include "foundation/GlobalPreferences.h"

#include "foundation/ApplicationIdentity.h"
#include "foundation/SupportFiles.h"

#include <QDir>
#include <QStandardPaths>

#include <utility>

namespace GlobalPreferences {

namespace {

// The user's configuration folder, made when it is not there yet (a new account may
// not have one), so that the first quit can write the preferences.
QFileInfo userConfigurationFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        return {};
    }
    return QFileInfo(folder);
}

std::function<void()>& installedShower()
{
    static std::function<void()> shower;
    return shower;
}

} // namespace

void ShowPreferencesWindow()
{
    // A copy: showing the window may install another shower.
    const std::function<void()> shower = installedShower();
    if (shower) {
        shower();
    }
}

std::function<void()> installPreferencesWindowShower(std::function<void()> shower)
{
    return std::exchange(installedShower(), std::move(shower));
}

QString preferencesFileName()
{
    return ApplicationIdentity::bundleIdentifier() + QStringLiteral(".xml");
}

QFileInfo GetPreferencesFile()
{
    const QFileInfo besideProgram = GlobalMethods::GetSubFolderItem(
        QFileInfo(GlobalMethods::ProgramFolder()), { preferencesFileName() });
    if (!besideProgram.filePath().isEmpty() && besideProgram.exists() && !besideProgram.isDir()) {
        return besideProgram;
    }
    return GlobalMethods::GetSubFolderItem(userConfigurationFolder(), { preferencesFileName() });
}

} // namespace GlobalPreferences
