#include "foundation/appPreferences.h"

#include "foundation/ApplicationHost.h"
#include "foundation/ErrorCodeHandler.h"
#include "foundation/FileReferences.h"
#include "foundation/GlobalPreferences.h"
#include "foundation/MessageBox.h"
#include "foundation/SafeFileReplacement.h"
#include "foundation/TagValueCodec.h"
#include "platform/files/RegularFile.h"
#include "platform/system/DebugLog.h"

#include <QByteArray>
#include <QList>

namespace appPreferences {

namespace {

// A preferences file is a few kilobytes; anything near this size is not one of ours,
// and is treated like a file that cannot be read.
constexpr qint64 kMaxPreferencesBytes = 16 * 1024 * 1024;

// The preferences file that could not be read at start-up. Writing the defaults over
// it at quit would destroy the user's settings and recent list, so it is left alone.
QString& unreadableFile()
{
    static QString path;
    return path;
}

QString eol()
{
    return ErrorCodeHandler::LineEnd();
}

QString value(const QByteArray& section, const char* key)
{
    return QString::fromUtf8(GlobalPreferences::GetXMLValue(section, QByteArray(key)));
}

void readPreferences(const QByteArray& preferences)
{
    using namespace GlobalPreferences;
    CompletedInitialSetup
        = SetBooleanWithDefault(value(preferences, "CompletedInitialSetup"), false);
    showUnsupportedWarning
        = SetBooleanWithDefault(value(preferences, "showUnsupportedWarning"), true);
    SCRInstallOnLaunch = SetBooleanWithDefault(value(preferences, "SCRInstallOnLaunch"), true);
    CheckUpdatesAtStartup
        = SetBooleanWithDefault(value(preferences, "CheckUpdatesAtStartup"), true);
    softwareUpdateLastCheck
        = SetFloatWithDefault(value(preferences, "softwareUpdateLastCheck"), 0.0);
    softwareUpdateLastMsg = SetStringWithDefault(
        value(preferences, "softwareUpdateLastMsg"), QStringLiteral("Not checked."));
    softwareUpdateIgnoreVersion
        = SetStringWithDefault(value(preferences, "softwareUpdateIgnoreVersion"), QString());
    winPrefsToolbarHidden
        = SetBooleanWithDefault(value(preferences, "winPrefsToolbarHidden"), false);
    winPrefsToolbarLastPanel
        = SetIntegerWithDefault(value(preferences, "winPrefsToolbarLastPanel"), 0);
    winPrefsToolbarView = SetIntegerWithDefault(value(preferences, "winPrefsToolbarView"), 0);
    winMainToolbarHidden = SetBooleanWithDefault(value(preferences, "winMainToolbarHidden"), false);
    winMainToolbarView = SetIntegerWithDefault(value(preferences, "winMainToolbarView"), 0);
    winMainToolbarLastPanel
        = SetIntegerWithDefault(value(preferences, "winMainToolbarLastPanel"), 0);
}

// The stored recent files, most recent first, decoded; empty entries included.
QStringList storedRecentEntries(const QByteArray& settings)
{
    const QByteArray list
        = GlobalPreferences::GetXMLValue(settings, QByteArrayLiteral("NSRecentDocuments"));
    QStringList entries;
    qsizetype from = list.indexOf("<path>");
    while (from >= 0) {
        from += 6;
        const qsizetype nextOpen = list.indexOf("<path>", from);
        const QByteArray piece = list.mid(from, nextOpen < 0 ? -1 : nextOpen - from);
        const qsizetype close = piece.indexOf("</path>");
        entries.append(GlobalMethods::DecodingFromURLTVQ(
            QString::fromUtf8(close < 0 ? piece : piece.left(close))));
        from = nextOpen;
    }
    return entries;
}

void giveRecentFiles(const QStringList& entries)
{
    ApplicationHost* host = ApplicationHost::instance();
    if (host == nullptr) {
        return;
    }
    // From the oldest to the newest: each addition goes to the top of the list.
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        if (entry->isEmpty()) {
            continue;
        }
        const QFileInfo file = GlobalMethods::GetRelFolderItemTVQ(*entry);
        if (file.filePath().isEmpty() || !QFileInfo::exists(file.filePath())) {
            continue;
        }
        host->AddFileToRecent(file);
    }
}

QByteArray preferencesText()
{
    using namespace GlobalPreferences;
    using GlobalMethods::BooleanText;
    using GlobalMethods::EncodingToURL;
    const QString end = eol();
    QString text;
    const auto line = [&text, &end](int tabs, const QString& content) {
        text += QString(tabs, QLatin1Char('\t')) + content + end;
    };
    const auto element = [&line](const char* key, const QString& stored) {
        const QString name = QString::fromLatin1(key);
        line(2,
            QLatin1Char('<') + name + QLatin1Char('>') + stored + QStringLiteral("</") + name
                + QLatin1Char('>'));
    };
    line(0, QStringLiteral("<?xml version='1.0'?>"));
    line(0, QStringLiteral("<settings>"));
    line(1, QStringLiteral("<preferences>"));
    element("CompletedInitialSetup", BooleanText(CompletedInitialSetup));
    element("showUnsupportedWarning", BooleanText(showUnsupportedWarning));
    element("SCRInstallOnLaunch", BooleanText(SCRInstallOnLaunch));
    element("CheckUpdatesAtStartup", BooleanText(CheckUpdatesAtStartup));
    element(
        "softwareUpdateLastCheck", GlobalMethods::FormatStoredNumber(softwareUpdateLastCheck, 0));
    element("softwareUpdateLastMsg", EncodingToURL(softwareUpdateLastMsg));
    element("softwareUpdateIgnoreVersion", EncodingToURL(softwareUpdateIgnoreVersion));
    element("winPrefsToolbarHidden", BooleanText(winPrefsToolbarHidden));
    element("winPrefsToolbarLastPanel", QString::number(winPrefsToolbarLastPanel));
    element("winPrefsToolbarView", QString::number(winPrefsToolbarView));
    element("winMainToolbarHidden", BooleanText(winMainToolbarHidden));
    element("winMainToolbarView", QString::number(winMainToolbarView));
    element("winMainToolbarLastPanel", QString::number(winMainToolbarLastPanel));
    line(1, QStringLiteral("</preferences>"));
    ApplicationHost* host = ApplicationHost::instance();
    const QList<QFileInfo> recent = host != nullptr ? host->RecentFiles() : QList<QFileInfo>();
    if (!recent.isEmpty()) {
        line(1, QStringLiteral("<NSRecentDocuments>"));
        for (const QFileInfo& file : recent) {
            if (file.filePath().isEmpty() || !QFileInfo::exists(file.filePath())) {
                continue;
            }
            line(2,
                QStringLiteral("<path>") + EncodingToURL(GlobalMethods::PathInfoTVQ(file))
                    + QStringLiteral("</path>"));
        }
        line(1, QStringLiteral("</NSRecentDocuments>"));
    }
    line(0, QStringLiteral("</settings>"));
    return text.toUtf8();
}

} // namespace

void Load()
{
    unreadableFile().clear();
    const QFileInfo file = GlobalPreferences::GetPreferencesFile();
    QByteArray text;
    if (!file.filePath().isEmpty() && file.exists()) {
        const PosixFiles::FileContent read
            = PosixFiles::readRegularFile(file.filePath(), kMaxPreferencesBytes);
        if (read.errnoValue != 0) {
            unreadableFile() = file.absoluteFilePath();
            GlobalMethods::MsgBoxUTF8(
                QStringLiteral(
                    "The preferences file for this application could not be opened for reading.")
                    + eol() + eol()
                    + QStringLiteral("The current user may not have permissions to read this file. "
                                     "Defaults will be used.")
                    + eol() + eol() + QStringLiteral("Debugging Information:") + eol()
                    + ErrorCodeHandler::RetrieveFolderItemErrMsg(
                        ErrorCodeHandler::FileErrorCodeFromErrno(read.errnoValue), false),
                false);
        } else {
            text = read.bytes;
        }
    }
    const QByteArray settings = GlobalPreferences::GetXMLValue(text, QByteArrayLiteral("settings"));
    readPreferences(GlobalPreferences::GetXMLValue(settings, QByteArrayLiteral("preferences")));
    giveRecentFiles(storedRecentEntries(settings));
}

void Save()
{
    const QFileInfo destination = GlobalPreferences::GetPreferencesFile();
    if (destination.filePath().isEmpty()) {
        GlobalMethods::MsgBoxUTF8(QStringLiteral("Failed to save preferences file as a folder item "
                                                 "for the destination could not be created.")
                + eol() + eol()
                + QStringLiteral("Please ensure a Preferences (Mac OS) or Application Data "
                                 "(Windows) folder for this user exists."),
            false);
        return;
    }
    if (!unreadableFile().isEmpty() && destination.absoluteFilePath() == unreadableFile()) {
        System::DebugLog(QStringLiteral("Preferences not saved: ") + destination.absoluteFilePath()
            + QStringLiteral(" could not be read at start-up and is left as it is."));
        return;
    }
    // Written straight into the file that replaces the old one; the replacement reports
    // its own failures.
    (void)GlobalMethods::ApplyTempFile(preferencesText(), destination, false,
        QStringLiteral("Failed to save preferences to disk."));
}

} // namespace appPreferences
