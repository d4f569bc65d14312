#pragma once

#include <QString>

// The application's identity as the desktop and its own files know it, and where its
// vendor's web server is.
namespace ApplicationIdentity {

// Reverse-domain identifier of the application: names the preferences file and
// forms the identifiers of the toolbars.
[[nodiscard]] inline QString bundleIdentifier()
{
    return QStringLiteral("net.tavrel.quillreel");
}

// Scheme and host that every address of the vendor's web server starts with, without
// a closing "/": the build's setting (https and the vendor's host) unless a test has
// pointed it elsewhere.
[[nodiscard]] QString vendorServerBase();

// Points every vendor address at another server, such as a test's local one; an
// empty text restores the build's setting. User-interface thread only.
void setVendorServerBase(const QString& base);

// The vendor's page at `pathAndQuery` ("/versions.php?appname=..."), which starts
// with "/".
[[nodiscard]] QString vendorAddress(const QString& pathAndQuery);

} // namespace ApplicationIdentity
