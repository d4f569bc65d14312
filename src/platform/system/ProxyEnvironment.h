#pragma once

#include <QString>

#include <cstdint>

// The proxy that the usual environment variables name for one scheme of request
// (http_proxy, HTTPS_PROXY, ...). All three values come from one variable.
namespace System {

struct ProxyEntry {
    bool enabled = false;
    QString host;
    std::int32_t port = 0;
};

// Reads "[scheme://][user:password@]host[:port][/]": no port means 80. Anything else
// (no host, a port that is not a number from 1 to 65535, a scheme other than http, a
// path) names no proxy: disabled, "" and 0. The user name and password are not kept.
[[nodiscard]] ProxyEntry parseProxyVariable(const QString& value);

// The proxy of the lower-case variable when it is set and not empty, else of the
// upper-case one; disabled when neither is set.
[[nodiscard]] ProxyEntry proxyFromEnvironment(const char* lowerCaseName, const char* upperCaseName);

} // namespace System
