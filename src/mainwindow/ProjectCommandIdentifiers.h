#pragma once

#include "foundation/ApplicationIdentity.h"

#include <QString>

// The project window's commands are named by toolbar item identifiers: the application's
// identifier, the toolbar's name and the command word, joined by points.
namespace ProjectCommandIdentifiers {

inline const QString kToolbarName = QStringLiteral("macToolbarMainRevision3");

// The native toolbar's identifier.
[[nodiscard]] inline QString toolbarIdentifier()
{
    return ApplicationIdentity::bundleIdentifier() + u'.' + kToolbarName;
}

// The identifier of a command word ("delete").
[[nodiscard]] inline QString forWord(const QString& word)
{
    return toolbarIdentifier() + u'.' + word;
}

} // namespace ProjectCommandIdentifiers
