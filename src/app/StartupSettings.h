#pragma once

#include <QString>

// Values the start-up checks compare with or name, chosen for the systems the program
// is built for.
namespace StartupSettings {

// Where the movie libraries can be had, named when they are missing.
inline const QString kMovieLibrariesAddress = QStringLiteral("https://ffmpeg.org/download.html");

// The oldest kernel the program is supported on: Debian 12's.
inline constexpr int kMinimumKernelMajor = 6;
inline constexpr int kMinimumKernelMinor = 1;

} // namespace StartupSettings
