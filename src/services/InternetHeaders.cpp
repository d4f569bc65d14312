/*
 * Looks up stored header lines by position or by name, turning bytes into text as Latin-1, which
 * has a character for any byte.
 */
#include "services/InternetHeaders.h"

QString InternetHeaders::Name(std::int32_t index) const
{
    if (index < 0 || index >= lines_.size()) {
        return {};
    }
    return QString::fromLatin1(lines_[index].first);
}

QString InternetHeaders::Value(std::int32_t index) const
{
    if (index < 0 || index >= lines_.size()) {
        return {};
    }
    return QString::fromLatin1(lines_[index].second);
}

QString InternetHeaders::Value(const QString& name) const
{
    const QByteArray wanted = name.toLatin1();
    // With the lines A: 1 and a: 2, both names give 1; the second line is reached only by index.
    for (const auto& [lineName, value] : lines_) {
        if (lineName.compare(wanted, Qt::CaseInsensitive) == 0) {
            return QString::fromLatin1(value);
        }
    }
    return {};
}
