#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

// The documents named on the command line, as the desktop hands them over: paths
// (relative ones from the working folder) or "file://" addresses of local files. An
// argument that names no local file gives an empty QFileInfo, which opening reports
// as a project that cannot be found.
[[nodiscard]] QList<QFileInfo> CommandLineDocuments(
    const QStringList& arguments, const QString& workingFolder);
