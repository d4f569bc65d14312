/*
 * Keeps a process-wide register of file types by name and answers the questions of dialogs and
 * drop targets from it. toString puts a type in; typesNamedIn splits a filter text and copies out
 * the types it finds, and the static methods then ask each copy about its extensions. A type
 * therefore has to be turned into text before its name can be found.
 */
#include "platform/files/FileType.h"

#include <QHash>
#include <QMutex>

#include <utility>

namespace {

struct Registry {
    QMutex mutex;
    QHash<QString, FileType> byName;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

// Returns copies, so callers work on them after the lock is released. The order of the text is
// kept, spaces around a name are ignored, and letter case counts.
QList<FileType> typesNamedIn(const QString& filterText)
{
    QList<FileType> types;
    Registry& reg = registry();
    const QMutexLocker lock(&reg.mutex);
    for (const QString& part : filterText.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const auto it = reg.byName.constFind(part.trimmed());
        if (it != reg.byName.constEnd()) {
            types.append(it.value());
        }
    }
    return types;
}

} // namespace

FileType::FileType(QString name, QString extensions, QString macType, QString macCreator)
    : name_(std::move(name))
    , extensions_(std::move(extensions))
    , macType_(std::move(macType))
    , macCreator_(std::move(macCreator))
{ }

QString FileType::toString() const
{
    Registry& reg = registry();
    const QMutexLocker lock(&reg.mutex);
    reg.byName.insert(name_, *this);
    return name_;
}

bool FileType::isRegistered() const
{
    Registry& reg = registry();
    const QMutexLocker lock(&reg.mutex);
    const auto it = reg.byName.constFind(name_);
    // Compares all four strings, so a type whose name was later taken by one with other extensions
    // no longer counts as registered.
    return it != reg.byName.constEnd() && it.value() == *this;
}

QStringList FileType::extensionList() const
{
    QStringList list;
    for (QString ext : extensions_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        ext = ext.trimmed();
        // Every leading point goes, so "..qrl" gives qrl, and a part made only of points ends up
        // empty and is dropped.
        while (ext.startsWith(QLatin1Char('.'))) {
            ext.remove(0, 1);
        }
        if (!ext.isEmpty()) {
            list.append(ext.toLower());
        }
    }
    return list;
}

bool FileType::matches(const QFileInfo& file) const
{
    const QStringList list = extensionList();
    if (list.isEmpty()) {
        return true;
    }
    const QString name = file.fileName().toLower();
    for (const QString& ext : list) {
        // The size test asks for something before the point: for qrl, "a.qrl" has 5 characters,
        // more than 4, and matches, while a file called just ".qrl" does not.
        if (name.endsWith(QLatin1Char('.') + ext) && name.size() > ext.size() + 1) {
            return true;
        }
    }
    return false;
}

QString FileType::nameFilter() const
{
    const QStringList list = extensionList();
    if (list.isEmpty()) {
        return name_ + QStringLiteral(" (*)");
    }
    QStringList patterns;
    for (const QString& ext : list) {
        patterns.append(QStringLiteral("*.") + ext);
    }
    return name_ + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

QStringList FileType::nameFiltersFor(const QString& filterText)
{
    QStringList filters;
    for (const FileType& type : typesNamedIn(filterText)) {
        filters.append(type.nameFilter());
    }
    return filters;
}

QString FileType::defaultSuffixFor(const QString& filterText)
{
    for (const FileType& type : typesNamedIn(filterText)) {
        const QStringList list = type.extensionList();
        if (!list.isEmpty()) {
            return list.front();
        }
    }
    return {};
}

bool FileType::filterAccepts(const QString& filterText, const QFileInfo& file)
{
    // Only a blank text lets everything through; one that names no registered type falls past the
    // loop and refuses every file.
    if (filterText.trimmed().isEmpty()) {
        return true;
    }
    for (const FileType& type : typesNamedIn(filterText)) {
        if (type.matches(file)) {
            return true;
        }
    }
    return false;
}
