#include "platform/system/SystemInformation.h"

#include <QSysInfo>

#include <sys/utsname.h>

namespace System {

QString OSName()
{
    struct utsname names { };
    if (::uname(&names) != 0 || names.sysname[0] == '\0') {
        return QStringLiteral("Linux");
    }
    return QString::fromLocal8Bit(names.sysname);
}

QString OSVersionString()
{
    const QString product = QSysInfo::prettyProductName();
    struct utsname names { };
    if (::uname(&names) != 0 || names.release[0] == '\0') {
        return product;
    }
    return product + QLatin1Char(' ') + QString::fromLocal8Bit(names.release);
}

} // namespace System
