#include "model/ProjectDocument.h"

#include "foundation/ErrorCodeHandler.h"
#include "foundation/MessageBox.h"
#include "foundation/TagValueCodec.h"
#include "model/ProjectModel.h"
#include "model/StoredSlideValues.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using GlobalMethods::BooleanText;
using GlobalMethods::EncodingToURL;
using GlobalMethods::FormatStoredNumber;
using GlobalPreferences::GetXMLValue;
using GlobalPreferences::SetBooleanWithDefault;
using GlobalPreferences::SetIntegerWithDefault;
using GlobalPreferences::SetStringWithDefault;

namespace ProjectDocument {

namespace {

const QString kLineEnd = QStringLiteral("\n");

QString element(const QString& tabs, const char* name, const QString& value)
{
    const QString tag = QString::fromLatin1(name);
    return tabs + u'<' + tag + u'>' + value + QStringLiteral("</") + tag + u'>';
}

QStringList settingLines(const ProjectModel& project)
{
    const QString tabs = QStringLiteral("\t\t");
    QStringList lines;
    if (!project.BackTrackFile.filePath().isEmpty()) {
        lines << element(
            tabs, "BackTrackFile", StoredSlideValues::fileValue(project.BackTrackFile));
    }
    lines << element(tabs, "BackTrackLoops", BooleanText(project.BackTrackLoops))
          << element(tabs, "iTotalSlideCount", QString::number(project.iTotalSlideCount()))
          << element(tabs, "myCodec", EncodingToURL(project.myCodec))
          << element(tabs, "myDepth", QString::number(project.myDepth))
          << element(tabs, "myFrameRate", FormatStoredNumber(project.myFrameRate, 2))
          << element(tabs, "myMovieWidth", QString::number(project.myMovieWidth))
          << element(tabs, "myMovieHeight", QString::number(project.myMovieHeight))
          << element(tabs, "myQuality", QString::number(project.myQuality))
          << element(tabs, "mySoundBinSettings",
                 QString::fromLatin1(EncodingToURL(project.mySoundBinSettings)))
          << element(tabs, "mySoundType", EncodingToURL(project.mySoundType))
          << element(tabs, "mySoundVend", EncodingToURL(project.mySoundVend));
    return lines;
}

// The slides in row order; empty when there are no rows.
QStringList slideBlock(const ProjectModel& project)
{
    QStringList block;
    if (project.rowCount() == 0) {
        return block;
    }
    block << QStringLiteral("\t<slides>");
    for (const ProjectModel::SlideRow& row : project.rows()) {
        const std::shared_ptr<QRLSlide> slide = project.slideWithUID(row.uniqueID);
        if (!slide) {
            continue; // never index the slides with a failed lookup
        }
        block << QStringLiteral("\t\t<slide>");
        slide->writeLines(block);
        block << QStringLiteral("\t\t</slide>");
    }
    block << QStringLiteral("\t</slides>");
    return block;
}

std::int32_t movieSideFromValue(const QString& value, std::int32_t def)
{
    return std::max<std::int32_t>(1, SetIntegerWithDefault(value, def));
}

double frameRateFromValue(const QString& value)
{
    const double rate = GlobalPreferences::SetFloatWithDefault(value, kDefaultFrameRate);
    if (std::isnan(rate)) {
        return kDefaultFrameRate;
    }
    return std::clamp(rate, kMinFrameRate, kMaxFrameRate);
}

void readSettings(ProjectModel& project, const QString& settings)
{
    const auto value = [&settings](const char* name) {
        return GetXMLValue(settings, QString::fromLatin1(name));
    };
    project.BackTrackFile = StoredSlideValues::fileFromValue(value("BackTrackFile"));
    project.BackTrackLoops = SetBooleanWithDefault(value("BackTrackLoops"), kDefaultBackTrackLoops);
    project.setTotalSlideCount(SetIntegerWithDefault(value("iTotalSlideCount"), 0));
    project.myCodec = SetStringWithDefault(value("myCodec"), kDefaultCodec);
    project.myDepth = SetIntegerWithDefault(value("myDepth"), kDefaultDepth);
    project.myFrameRate = frameRateFromValue(value("myFrameRate"));
    project.myMovieWidth = movieSideFromValue(value("myMovieWidth"), kDefaultMovieWidth);
    project.myMovieHeight = movieSideFromValue(value("myMovieHeight"), kDefaultMovieHeight);
    project.myQuality = SetIntegerWithDefault(value("myQuality"), kDefaultQuality);
    project.mySoundBinSettings
        = GlobalMethods::DecodingFromURL(value("mySoundBinSettings").toUtf8());
    project.mySoundType = SetStringWithDefault(value("mySoundType"), kDefaultSoundType);
    project.mySoundVend = SetStringWithDefault(value("mySoundVend"), kDefaultSoundVend);
}

const QString kKeepFilesInPlace = QStringLiteral(
    "Please ensure all source files remain in the same position on the hard drive when using "
    "projects.");

// A document whose pictures have all gone can hold thousands of slides; one box each would
// keep the user clicking for hours. The first few are named, the rest summed up.
constexpr int kNamedDiscards = 5;

QString discardedMessage(const QRLSlide& slide)
{
    return QStringLiteral("The slide \"") + slide.sName
        + QStringLiteral("\" was discarded as its source file was not found.") + kLineEnd + kLineEnd
        + kKeepFilesInPlace;
}

QString moreDiscardedMessage(qsizetype count)
{
    const QString statement = count == 1
        ? QStringLiteral("1 more slide was discarded as its source file was not found.")
        : QStringLiteral("%1 more slides were discarded as their source files were not found.")
              .arg(count);
    return statement + kLineEnd + kLineEnd + kKeepFilesInPlace;
}

void readSlides(ProjectModel& project, const QString& slidesText)
{
    QStringList pieces = slidesText.split(QStringLiteral("<slide>"));
    pieces.removeFirst(); // the text before the first slide

    bool kept = false;
    std::int32_t largestID = 0;
    qsizetype discarded = 0;
    for (const QString& piece : pieces) {
        auto slide = std::make_shared<QRLSlide>();
        slide->setupFromXML(piece);
        if (slide->mFile.filePath().isEmpty() || !slide->mFile.exists()) {
            if (++discarded <= kNamedDiscards) {
                GlobalMethods::MsgBoxUTF8(discardedMessage(*slide), false);
            }
            continue;
        }
        // A slide whose ID an earlier one carries is given a fresh one.
        (void)project.addSlide(slide);
        largestID = kept ? std::max(largestID, slide->UniqueID) : slide->UniqueID;
        kept = true;
    }
    if (discarded > kNamedDiscards) {
        GlobalMethods::MsgBoxUTF8(moreDiscardedMessage(discarded - kNamedDiscards), false);
    }
    if (kept) {
        project.setTotalSlideCount(largestID);
    }
}

} // namespace

QString documentText(const ProjectModel& project)
{
    QStringList lines;
    lines << QStringLiteral("<?xml version='1.0'?>") << QStringLiteral("<root>")
          << QStringLiteral("\t<settings>");
    lines << settingLines(project);
    lines << QStringLiteral("\t</settings>");
    // With no rows the block is one empty line.
    lines << slideBlock(project).join(kLineEnd);
    lines << QStringLiteral("</root>");
    return lines.join(kLineEnd) + kLineEnd;
}

void load(ProjectModel& project, const QString& text)
{
    const QString root = GetXMLValue(text, QStringLiteral("root"));
    readSettings(project, GetXMLValue(root, QStringLiteral("settings")));
    readSlides(project, GetXMLValue(root, QStringLiteral("slides")));
}

} // namespace ProjectDocument
