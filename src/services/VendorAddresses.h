#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

// The facts about this copy of the program and the system it runs on that the vendor's
// server is told. The defaults are the real ones; a test gives its own.
struct VendorRequestFacts {
    // The application's short version ("5.0.0").
    QString appVersion;
    // The system's name ("Linux") and version text.
    QString systemName;
    QString systemVersion;

    [[nodiscard]] static VendorRequestFacts current();
};

// What the crash-report form sends besides the program's and the system's facts.
struct CrashReportFields {
    QString name;
    QString email;
    QString message;
    QString crashLog;
};

// Every address of the vendor's web server that the program asks or opens, built in one
// place from the server base. An address is invalid (QUrl::isValid false) when the base
// is not an http or https address of a host alone, so a bad setting never sends the
// user's data elsewhere.
namespace VendorAddresses {

// A query value as the vendor's pages read it: every byte of its UTF-8 text but the
// ASCII letters, the digits and "!*-.@_" becomes "%" and two upper-case hexadecimal
// digits ("+" too, which the server would otherwise read as a space).
[[nodiscard]] QByteArray encodeQueryValue(const QString& value);

// The version page that the update check asks.
[[nodiscard]] QUrl versionPage(const VendorRequestFacts& facts);
// The feed of the update framework.
[[nodiscard]] QUrl updateFeed(const VendorRequestFacts& facts);
// The page that the desktop's crash-report agent sends its reports to.
[[nodiscard]] QUrl crashReportAgentPage();
// The page that the crash-report window posts its form to.
[[nodiscard]] QUrl crashReportPage();
// The crash-report form as an application/x-www-form-urlencoded body.
[[nodiscard]] QByteArray crashReportBody(
    const CrashReportFields& fields, const VendorRequestFacts& facts);
// The support page opened in the browser.
[[nodiscard]] QUrl supportPage();
// The vendor's home page: the root of the server base.
[[nodiscard]] QUrl homePage();
// The vendor's web site as the program names it to the user: the home page's host
// (empty, as every address is invalid, when the server base is not one).
[[nodiscard]] QString siteName();

} // namespace VendorAddresses
