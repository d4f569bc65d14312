#include "platform/system/ProxyEnvironment.h"

#include <QByteArray>

namespace System {

namespace {

constexpr std::int32_t kDefaultProxyPort = 80;

// A port text of digits alone, 1 to 65535; 0 otherwise.
std::int32_t readPort(QStringView text)
{
    if (text.isEmpty() || text.size() > 5) {
        return 0;
    }
    std::int32_t port = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return 0;
        }
        port = port * 10 + (c.unicode() - u'0');
    }
    return port <= 65535 ? port : 0;
}

bool isPlainHost(QStringView host)
{
    if (host.isEmpty()) {
        return false;
    }
    for (const QChar c : host) {
        if (c.isSpace() || c == u'/' || c == u'?' || c == u'#' || c == u'@' || c == u'['
            || c == u']') {
            return false;
        }
    }
    return true;
}

} // namespace

ProxyEntry parseProxyVariable(const QString& value)
{
    QStringView rest = QStringView(value).trimmed();
    const qsizetype schemeEnd = rest.indexOf(u"://");
    if (schemeEnd >= 0) {
        if (rest.left(schemeEnd).compare(u"http", Qt::CaseInsensitive) != 0) {
            return {};
        }
        rest = rest.mid(schemeEnd + 3);
    }
    if (rest.endsWith(u'/')) {
        rest.chop(1);
    }
    const qsizetype userEnd = rest.lastIndexOf(u'@');
    if (userEnd >= 0) {
        rest = rest.mid(userEnd + 1);
    }

    QStringView host;
    QStringView portText;
    bool hasPort = false;
    if (rest.startsWith(u'[')) {
        const qsizetype close = rest.indexOf(u']');
        if (close < 0) {
            return {};
        }
        host = rest.mid(1, close - 1);
        const QStringView after = rest.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(u':')) {
                return {};
            }
            hasPort = true;
            portText = after.mid(1);
        }
        if (host.isEmpty() || host.contains(u'/') || host.contains(u' ')) {
            return {};
        }
    } else {
        const qsizetype colon = rest.lastIndexOf(u':');
        if (colon >= 0) {
            host = rest.left(colon);
            hasPort = true;
            portText = rest.mid(colon + 1);
        } else {
            host = rest;
        }
        if (!isPlainHost(host) || host.contains(u':')) {
            return {};
        }
    }

    const std::int32_t port = hasPort ? readPort(portText) : kDefaultProxyPort;
    if (port == 0) {
        return {};
    }
    return { true, host.toString(), port };
}

ProxyEntry proxyFromEnvironment(const char* lowerCaseName, const char* upperCaseName)
{
    QByteArray value = qgetenv(lowerCaseName);
    if (value.isEmpty()) {
        value = qgetenv(upperCaseName);
    }
    if (value.isEmpty()) {
        return {};
    }
    return parseProxyVariable(QString::fromLocal8Bit(value));
}

} // namespace System
