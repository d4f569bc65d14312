#pragma once

#include <QFileInfo>
#include <QString>

#include <functional>

// The user's preferences for the whole run. They hold their type's zero value until
// appPreferences::Load gives them the stored values (or their defaults), are read and
// assigned in place by their users, and reach the disk only when appPreferences::Save
// runs at quit.
namespace GlobalPreferences {

inline bool CompletedInitialSetup = false;
inline bool showUnsupportedWarning = false;
inline bool SCRInstallOnLaunch = false;
inline bool CheckUpdatesAtStartup = false;
// Seconds since 1 January 1904 00:00 local time of the last update reply; 0 is never
// (see DateTotalSeconds.h).
inline double softwareUpdateLastCheck = 0.0;
inline QString softwareUpdateLastMsg;
inline QString softwareUpdateIgnoreVersion;
inline bool winPrefsToolbarHidden = false;
inline qint32 winPrefsToolbarLastPanel = 0;
inline qint32 winPrefsToolbarView = 0;

// The preferences file: the one next to the program when a file (not a folder) of
// that name is there, else the one in the user's configuration folder. The result
// need not exist; it is empty when the configuration folder cannot be had.
[[nodiscard]] QFileInfo GetPreferencesFile();

// "<bundle identifier>.xml".
[[nodiscard]] QString preferencesFileName();

// Brings the open preferences window to the front, or makes, sets up and shows one. The
// window is the application shell's, which installs the way to show it at start-up;
// until then this does nothing.
void ShowPreferencesWindow();
// Installs what ShowPreferencesWindow runs (an empty function removes it) and returns
// the one installed before.
std::function<void()> installPreferencesWindowShower(std::function<void()> shower);

} // namespace GlobalPreferences
