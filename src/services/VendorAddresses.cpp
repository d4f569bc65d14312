/*
 * Builds the addresses and the form body that go to the vendor's server. A page function hands its
 * path and query to address(), which puts them behind the checked server base or gives an invalid
 * QUrl when that base is refused. The queries and the crash-report body share joinPairs(), so
 * their values are escaped in the same way.
 */
#include "services/VendorAddresses.h"

#include "foundation/ApplicationIdentity.h"
#include "foundation/ApplicationVersion.h"
#include "platform/system/SystemInformation.h"

#include <initializer_list>
#include <utility>

namespace {

// The product's key on the vendor's server: its name run together in lower case.
constexpr char kProductKey[] = "quillreel";

using QueryPair = std::pair<const char*, QString>;

// Only the values are escaped; a key goes in as it stands, so it must be plain text. For example,
// "a" with "x y" and "b" with "1" give "a=x%20y&b=1".
QByteArray joinPairs(std::initializer_list<QueryPair> pairs)
{
    QByteArray out;
    for (const auto& [key, value] : pairs) {
        if (!out.isEmpty()) {
            out.append('&');
        }
        out.append(key);
        out.append('=');
        out.append(VendorAddresses::encodeQueryValue(value));
    }
    return out;
}

// The server base as an address of a scheme and a host (and port) alone; empty when the
// setting is anything else.
QByteArray checkedServerBase()
{
    const QUrl base(ApplicationIdentity::vendorServerBase(), QUrl::StrictMode);
    const QString scheme = base.scheme();
    // Even a lone "/" counts as a path and is refused: the paths added later begin with their own
    // slash.
    if (!base.isValid() || (scheme != u"http" && scheme != u"https") || base.host().isEmpty()
        || !base.userInfo().isEmpty() || !base.path().isEmpty() || base.hasQuery()
        || base.hasFragment()) {
        return {};
    }
    return base.toEncoded();
}

QUrl address(const QByteArray& pathAndQuery)
{
    const QByteArray base = checkedServerBase();
    if (base.isEmpty()) {
        return {};
    }
    // The path must begin with "/", or it would run on into the host or port. The values are
    // already escaped, hence fromEncoded().
    return QUrl::fromEncoded(base + pathAndQuery, QUrl::StrictMode);
}

} // namespace

VendorRequestFacts VendorRequestFacts::current()
{
    return { ApplicationVersion::ShortVersion(), System::OSName(), System::OSVersionString() };
}

namespace VendorAddresses {

QByteArray encodeQueryValue(const QString& value)
{
    // Letters, digits and "!*-.@_" stay plain; everything else, "+" and "~" included, is
    // escaped, since the server reads a plain "+" as a space.
    return value.toUtf8().toPercentEncoding("!*@", "~");
}

QUrl versionPage(const VendorRequestFacts& facts)
{
    return address("/versions.php?"
        + joinPairs({ { "fullappname", ApplicationVersion::ProductTitle() },
            { "appversion", facts.appVersion }, { "sysplatform", facts.systemName },
            { "sysversion", facts.systemVersion } }));
}

QUrl updateFeed(const VendorRequestFacts& facts)
{
    return address("/versions-sparkle.php?"
        + joinPairs(
            { { "appname", QString::fromLatin1(kProductKey) }, { "appversion", facts.appVersion },
                { "sysplatform", facts.systemName }, { "sysversion", facts.systemVersion } }));
}

QUrl crashReportAgentPage()
{
    return address("/support/autocrashreporter.php?method=scr");
}

QUrl crashReportPage()
{
    return address("/support/autocrashreporter.php?method=get");
}

QByteArray crashReportBody(const CrashReportFields& fields, const VendorRequestFacts& facts)
{
    // This form has no field for the system's name alone: "Linux" and "6.1" go out together as
    // "Linux%206.1".
    return joinPairs(
        { { "appname", ApplicationVersion::ProductTitle() }, { "appversion", facts.appVersion },
            { "sysversion", facts.systemName + QLatin1Char(' ') + facts.systemVersion },
            { "name", fields.name }, { "email", fields.email }, { "message", fields.message },
            { "crashlog", fields.crashLog } });
}

QUrl supportPage()
{
    return address(
        "/support/index.php?" + joinPairs({ { "autosetapp", QString::fromLatin1(kProductKey) } }));
}

QUrl homePage()
{
    return address("/");
}

QString siteName()
{
    return homePage().host();
}

} // namespace VendorAddresses
