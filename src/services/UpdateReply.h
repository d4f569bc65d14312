#pragma once

#include <QByteArray>
#include <QString>

// The vendor's version page as the update check reads it: the body alone (its status and
// headers say nothing), tag-delimited text in which the element of this product, inside
// "root", holds the posted version, the download address and the release notes.
struct UpdateReply {
    // The posted version, exactly as it stands between its tags (empty when missing).
    QString version;
    // The download address as the reply gives it; the update window opens only a web
    // address.
    QString macpath;
    // The release notes as they came: HTML written with its markup as character
    // references, in UTF-8.
    QByteArray releaseNotes;

    [[nodiscard]] static UpdateReply read(const QByteArray& body);
};

// A version as its major, minor and bug numbers.
struct VersionNumbers {
    double major = 0;
    double minor = 0;
    double bug = 0;

    // This build's version.
    [[nodiscard]] static VersionNumbers running();
};

// How a posted version stands against the running one.
enum class VersionStanding {
    // Empty, or its first field does not start with a number.
    Malformed,
    Same,
    RunningIsNewer,
    PostedIsNewer,
};

// Compares the posted text field by field: the text is split at its points and each of
// the first three fields reads as its leading number (a missing or non-numeric field as
// 0); later fields are ignored.
[[nodiscard]] VersionStanding compareVersions(const QString& posted, const VersionNumbers& running);
