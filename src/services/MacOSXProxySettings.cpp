/*
 * Takes the proxy settings for three schemes from the environment once, at construction, and hands
 * the matching one to a socket. ApplyTo must run before Get or Post, because the socket reads its
 * two proxy fields when a request starts.
 */
#include "services/MacOSXProxySettings.h"

#include "platform/system/ProxyEnvironment.h"
#include "services/HTTPSocket.h"

#include <QUrl>

MacOSXProxySettings::MacOSXProxySettings()
{
    FindProxy();
}

void MacOSXProxySettings::FindProxy()
{
    const System::ProxyEntry http = System::proxyFromEnvironment("http_proxy", "HTTP_PROXY");
    HTTPEnable = http.enabled;
    HTTPProxy = http.host;
    HTTPPort = http.port;

    const System::ProxyEntry https = System::proxyFromEnvironment("https_proxy", "HTTPS_PROXY");
    HTTPSEnable = https.enabled;
    HTTPSProxy = https.host;
    HTTPSPort = https.port;

    const System::ProxyEntry ftp = System::proxyFromEnvironment("ftp_proxy", "FTP_PROXY");
    FTPEnable = ftp.enabled;
    FTPProxy = ftp.host;
    FTPPort = ftp.port;
}

void MacOSXProxySettings::ApplyTo(HTTPSocket& socket, const QUrl& address) const
{
    // Any scheme but https takes the HTTP values; the FTP ones are not used here.
    const bool secure = address.scheme().compare(u"https", Qt::CaseInsensitive) == 0;
    const bool enabled = secure ? HTTPSEnable : HTTPEnable;
    if (enabled) {
        socket.HTTPProxyAddress = secure ? HTTPSProxy : HTTPProxy;
        socket.HTTPProxyPort = secure ? HTTPSPort : HTTPPort;
    } else {
        // An empty address and port 0 both make the socket go straight to the server.
        socket.HTTPProxyAddress.clear();
        socket.HTTPProxyPort = 0;
    }
}
