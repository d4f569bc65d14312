#include "services/UpdateReply.h"

#include "foundation/ApplicationVersion.h"
#include "foundation/TagValueCodec.h"

#include <QStringList>

#include <tuple>

namespace {

// The product's element: its name run together in lower case.
constexpr char kProductElement[] = "quillreel";

// Whether a field starts as a number does: blanks, an optional sign, then a digit.
bool startsWithNumber(const QString& field)
{
    qsizetype i = 0;
    while (i < field.size() && (field.at(i) == u' ' || field.at(i) == u'\t')) {
        ++i;
    }
    if (i < field.size() && (field.at(i) == u'+' || field.at(i) == u'-')) {
        ++i;
    }
    return i < field.size() && field.at(i).isDigit() && field.at(i).unicode() < 128;
}

} // namespace

UpdateReply UpdateReply::read(const QByteArray& body)
{
    const QByteArray root = GlobalPreferences::GetXMLValue(body, QByteArrayLiteral("root"));
    const QByteArray product = GlobalPreferences::GetXMLValue(root, kProductElement);
    UpdateReply reply;
    reply.version
        = QString::fromUtf8(GlobalPreferences::GetXMLValue(product, QByteArrayLiteral("version")));
    reply.macpath
        = QString::fromUtf8(GlobalPreferences::GetXMLValue(product, QByteArrayLiteral("macpath")));
    reply.releaseNotes = GlobalPreferences::GetXMLValue(product, QByteArrayLiteral("releasenotes"));
    return reply;
}

VersionNumbers VersionNumbers::running()
{
    return { static_cast<double>(ApplicationVersion::MajorVersion()),
        static_cast<double>(ApplicationVersion::MinorVersion()),
        static_cast<double>(ApplicationVersion::BugVersion()) };
}

VersionStanding compareVersions(const QString& posted, const VersionNumbers& running)
{
    const QStringList fields = posted.split(u'.');
    // A version that does not even start with a number is no version: reading it as 0
    // would tell the user that this copy is newer than the one posted.
    if (!startsWithNumber(fields.constFirst())) {
        return VersionStanding::Malformed;
    }
    const auto field = [&fields](qsizetype index) {
        return index < fields.size() ? GlobalMethods::ReadStoredNumber(fields.at(index)) : 0.0;
    };
    const auto postedNumbers = std::make_tuple(field(0), field(1), field(2));
    const auto runningNumbers = std::make_tuple(running.major, running.minor, running.bug);
    if (postedNumbers == runningNumbers) {
        return VersionStanding::Same;
    }
    return runningNumbers > postedNumbers ? VersionStanding::RunningIsNewer
                                          : VersionStanding::PostedIsNewer;
}
