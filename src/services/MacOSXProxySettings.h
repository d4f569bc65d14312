#pragma once

#include <QString>

#include <cstdint>

class HTTPSocket;
class QUrl;

// The system's proxy settings as they are when the object is made: for HTTP, HTTPS and
// FTP whether a proxy is used, its host and its port, read from the usual proxy
// environment variables. Each scheme's three values come from one variable, and a proxy
// without a usable host and port is not enabled. Make a new one before each request so
// that it sees the settings of that moment.
class MacOSXProxySettings {
public:
    MacOSXProxySettings();

    std::int32_t HTTPPort = 0;
    QString HTTPProxy;
    bool HTTPEnable = false;
    bool FTPEnable = false;
    std::int32_t FTPPort = 0;
    QString FTPProxy;
    // The environment has no passive-mode setting.
    bool FTPPassive = false;
    bool HTTPSEnable = false;
    std::int32_t HTTPSPort = 0;
    QString HTTPSProxy;

    // Gives the socket the proxy of the address's scheme (the HTTPS values for an https
    // address), or no proxy at all when that one is not enabled, so that no earlier
    // request's proxy stays on it.
    void ApplyTo(HTTPSocket& socket, const QUrl& address) const;

private:
    void FindProxy();
};
