#pragma once

#include <QString>
#include <QVariant>

// Application preference domains of the core object layer. The domain of an
// application is an INI file named after its identifier ("<identifier>.ini") in the
// user's configuration folder. A value set is written to that file at once when the file
// can be written; synchronising writes what is still pending, reads what was written
// elsewhere and says whether the file could be had. An identifier that is not a
// plain file name names no domain: nothing is read from or written to it.
namespace cf {

// The identifier of the running program's own domain: its desktop file name, else its
// application name.
[[nodiscard]] QString currentApplication();

// The value stored under `key` (any text); an invalid value when there is none or the
// domain's file cannot be read.
[[nodiscard]] QVariant preferencesValue(const QString& key, const QString& applicationId);
void setPreferencesValue(const QString& key, const QVariant& value, const QString& applicationId);

// Writes the domain's changes and reads those made elsewhere; false when the domain
// cannot be had or written. Test seam: "preferencesAppSynchronize".
[[nodiscard]] bool preferencesAppSynchronize(const QString& applicationId);

} // namespace cf
