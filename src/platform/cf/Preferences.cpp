/*
 * Keeps preference values in INI files through QSettings objects that live for a single call. A
 * call first turns the identifier into a file in the shared configuration folder and gives up
 * quietly when that yields none. Reading and writing escape the key the same way, so a value is
 * found under the name it was stored with. Nothing is cached here, and a write reports no failure;
 * synchronising does.
 */
#include "platform/cf/Preferences.h"

#include "platform/cf/CallFailures.h"

#include <QDir>
#include <QGuiApplication>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace cf {

namespace {

bool isPlainFileName(const QString& name)
{
    // A separator or a dot name could lead out of the configuration folder, as "../other" would.
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && !name.contains(QChar(0));
}

// The domain's settings; nullptr when the identifier names no domain. Settings of one
// file share their state within the process, so each call may open its own.
std::unique_ptr<QSettings> openDomain(const QString& applicationId)
{
    if (!isPlainFileName(applicationId)) {
        return nullptr;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) {
        return nullptr;
    }
    return std::make_unique<QSettings>(
        QDir(folder).filePath(applicationId + QStringLiteral(".ini")), QSettings::IniFormat);
}

// A key is one name: a slash in it must not open a group.
QString flatKey(const QString& key)
{
    QString flat = key;
    // The percent sign goes first, or the escapes made below would be escaped again. "a/b" becomes
    // "a%2Fb" while a literal "a%2Fb" becomes "a%252Fb", so the two keys stay apart.
    flat.replace(QLatin1Char('%'), QStringLiteral("%25"));
    flat.replace(QLatin1Char('/'), QStringLiteral("%2F"));
    flat.replace(QLatin1Char('\\'), QStringLiteral("%5C"));
    return flat;
}

} // namespace

QString currentApplication()
{
    const QString desktopName = QGuiApplication::desktopFileName();
    return desktopName.isEmpty() ? QCoreApplication::applicationName() : desktopName;
}

QVariant preferencesValue(const QString& key, const QString& applicationId)
{
    const std::unique_ptr<QSettings> domain = openDomain(applicationId);
    if (domain == nullptr || domain->status() != QSettings::NoError) {
        return {};
    }
    return domain->value(flatKey(key));
}

void setPreferencesValue(const QString& key, const QVariant& value, const QString& applicationId)
{
    const std::unique_ptr<QSettings> domain = openDomain(applicationId);
    if (domain != nullptr) {
        domain->setValue(flatKey(key), value);
    }
}

bool preferencesAppSynchronize(const QString& applicationId)
{
    if (injectedFailure("preferencesAppSynchronize")) {
        return false;
    }
    const std::unique_ptr<QSettings> domain = openDomain(applicationId);
    if (domain == nullptr) {
        return false;
    }
    // The status is read after the sync, so it covers this attempt to read and write the file.
    domain->sync();
    return domain->status() == QSettings::NoError;
}

} // namespace cf
