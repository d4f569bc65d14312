#include "model/ProjectDocument.h"
#include "model/ProjectModel.h"

#include "model/SlidePrinting.h"
#include "support/RecordingUi.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

const char* const kDefaultDocument = "<?xml version='1.0'?>\n"
                                     "<root>\n"
                                     "\t<settings>\n"
                                     "\t\t<BackTrackLoops>True</BackTrackLoops>\n"
                                     "\t\t<iTotalSlideCount>0</iTotalSlideCount>\n"
                                     "\t\t<myCodec>mp4v</myCodec>\n"
                                     "\t\t<myDepth>0</myDepth>\n"
                                     "\t\t<myFrameRate>30</myFrameRate>\n"
                                     "\t\t<myMovieWidth>320</myMovieWidth>\n"
                                     "\t\t<myMovieHeight>240</myMovieHeight>\n"
                                     "\t\t<myQuality>768</myQuality>\n"
                                     "\t\t<mySoundBinSettings></mySoundBinSettings>\n"
                                     "\t\t<mySoundType>mpg4</mySoundType>\n"
                                     "\t\t<mySoundVend>appl</mySoundVend>\n"
                                     "\t</settings>\n"
                                     "\n"
                                     "</root>\n";

QString existingFile(const TempDir& dir, const QString& name)
{
    const QString path = dir.file(name);
    QImage(4, 3, QImage::Format_RGB32).save(path, "PNG");
    return path;
}

// A slides element holding one slide per (ID, picture file) pair.
QString slidesDocument(const QList<QPair<QString, QString>>& slides, const QString& counter)
{
    QString text = QStringLiteral("<root><settings><iTotalSlideCount>") + counter
        + QStringLiteral("</iTotalSlideCount></settings><slides>");
    for (const auto& [id, file] : slides) {
        text += QStringLiteral("<slide>");
        if (!id.isNull()) {
            text += QStringLiteral("<UniqueID>") + id + QStringLiteral("</UniqueID>");
        }
        text += QStringLiteral("<mFile>") + file + QStringLiteral("</mFile></slide>");
    }
    return text + QStringLiteral("</slides></root>");
}

std::vector<std::int32_t> rowIds(const ProjectModel& project)
{
    std::vector<std::int32_t> ids;
    for (const auto& row : project.rows()) {
        ids.push_back(row.uniqueID);
    }
    return ids;
}

QImage opaquePicture(int w, int h, QColor colour)
{
    QImage picture(w, h, QImage::Format_RGB32);
    picture.fill(colour);
    picture.setPixelColor(0, 0, QColor(1, 2, 3));
    return picture;
}

} // namespace

TEST(ProjectDocument, NewProjectSavesTheDefaultDocument)
{
    ProjectModel project;
    ProjectDocument::load(project, QString());
    EXPECT_EQ(ProjectDocument::documentText(project).toStdString(), std::string(kDefaultDocument));
    EXPECT_TRUE(project.xSlides().empty());
}

TEST(ProjectDocument, EverythingSurvivesSaveAndLoad)
{
    TempDir dir;
    RecordingUi ui;
    ProjectModel project;
    ProjectDocument::load(project, QString());
    project.BackTrackFile = QFileInfo(existingFile(dir, QStringLiteral("back track.aiff")));
    project.BackTrackLoops = false;
    project.myCodec = QStringLiteral("rle "); // a code ending in a space
    project.myDepth = 24;
    project.myFrameRate = 12.5;
    project.myMovieWidth = 640;
    project.myMovieHeight = 480;
    project.myQuality = 1023;
    project.mySoundBinSettings = QByteArray("\x00\x01<set>\xff+%", 9);
    project.mySoundType = QStringLiteral("AIFF");
    project.mySoundVend = QStringLiteral("soun");

    QRLSlide full;
    full.mFile = QFileInfo(existingFile(dir, QStringLiteral("Café photo+1.png")));
    full.SoundFile = QFileInfo(existingFile(dir, QStringLiteral("gulls.wav")));
    full.sName = QStringLiteral("Ça & <tag> + 日本 %20");
    full.pPreview = opaquePicture(64, 42, QColor(200, 100, 50));
    full.pPreviewLarge = opaquePicture(192, 128, QColor(10, 20, 30));
    full.Width = 3000;
    full.Height = 2000;
    full.Duration = 0.123456;
    full.Kind = 1;
    full.Transition = 326;
    full.TransitionDuration = 4.5;
    full.RotateAngle = 270;
    full.TitleShow = false;
    full.TitleTextColor = QColor(1, 2, 3);
    full.TitleTextSize = 36;
    full.TitlePosition = QStringLiteral("Top-Left");
    full.TitleFont = QStringLiteral("DejaVu Sans");
    full.TitleBold = false;
    full.TitleItalic = true;
    full.TitleUnderline = true;
    full.TitleBackdropShow = false;
    full.TitleBackdropColor = QColor(255, 255, 255);
    full.TitleBackdropRounded = false;
    full.TitleShadow = false;
    full.TitleShadowColor = QColor(0, 128, 255);
    full.BackColor = QColor(255, 0, 0);
    full.SoundLoop = false;

    QRLSlide plain;
    plain.mFile = QFileInfo(existingFile(dir, QStringLiteral("plain.png")));

    // xSlides holds them in one order, the rows in the other.
    for (QRLSlide* slide : { &full, &plain }) {
        slide->UniqueID = project.generatenewSlideUID();
        project.addSlide(std::make_shared<QRLSlide>(*slide));
    }
    ASSERT_TRUE(project.moveRow(1, 0));

    const QString text = ProjectDocument::documentText(project);
    EXPECT_TRUE(text.contains(QStringLiteral("<myCodec>rle%20</myCodec>")));
    EXPECT_FALSE(text.contains(QStringLiteral("%2B")));
    const bool printableAscii = std::all_of(text.begin(), text.end(),
        [](QChar c) { return c == u'\t' || c == u'\n' || (c >= u' ' && c <= u'~'); });
    EXPECT_TRUE(printableAscii);

    ProjectModel loaded;
    ProjectDocument::load(loaded, text);
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join(u'|').toStdString();
    EXPECT_EQ(loaded.BackTrackFile, project.BackTrackFile);
    EXPECT_EQ(loaded.BackTrackLoops, false);
    EXPECT_EQ(loaded.iTotalSlideCount(), 2);
    EXPECT_EQ(loaded.myCodec, QStringLiteral("rle "));
    EXPECT_EQ(loaded.myDepth, 24);
    EXPECT_EQ(loaded.myFrameRate, 12.5);
    EXPECT_EQ(loaded.myMovieWidth, 640);
    EXPECT_EQ(loaded.myMovieHeight, 480);
    EXPECT_EQ(loaded.myQuality, 1023);
    EXPECT_EQ(loaded.mySoundBinSettings, project.mySoundBinSettings);
    EXPECT_EQ(loaded.mySoundType, QStringLiteral("AIFF"));
    EXPECT_EQ(loaded.mySoundVend, QStringLiteral("soun"));

    ASSERT_EQ(loaded.xSlides().size(), 2u);
    EXPECT_EQ(rowIds(loaded), rowIds(project));
    EXPECT_EQ(*loaded.slideWithUID(plain.UniqueID), plain);
    EXPECT_EQ(*loaded.slideWithUID(full.UniqueID), full);
    // Loaded in document order, which is the row order.
    EXPECT_EQ(loaded.xSlides()[0]->UniqueID, plain.UniqueID);

    EXPECT_EQ(ProjectDocument::documentText(loaded), text);
}

TEST(ProjectDocument, SlideLinesAndBlock)
{
    TempDir dir;
    ProjectModel project;
    ProjectDocument::load(project, QString());
    auto withSound = std::make_shared<QRLSlide>();
    withSound->UniqueID = project.generatenewSlideUID();
    withSound->mFile = QFileInfo(existingFile(dir, QStringLiteral("a.png")));
    withSound->SoundFile = QFileInfo(existingFile(dir, QStringLiteral("a.wav")));
    auto without = std::make_shared<QRLSlide>();
    without->UniqueID = project.generatenewSlideUID();
    without->mFile = QFileInfo(existingFile(dir, QStringLiteral("b.png")));

    QStringList lines;
    withSound->writeLines(lines);
    EXPECT_EQ(lines.size(), 28);
    lines.clear();
    without->writeLines(lines);
    ASSERT_EQ(lines.size(), 27);
    EXPECT_EQ(lines.first(), QStringLiteral("\t\t\t<BackColor>0</BackColor>"));
    EXPECT_EQ(lines.last(), QStringLiteral("\t\t\t<Width>0</Width>"));
    EXPECT_TRUE(lines.contains(QStringLiteral("\t\t\t<TitleTextColor>16777215</TitleTextColor>")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("\t\t\t<TitleBackdropColor>6710886</TitleBackdropColor>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("\t\t\t<pPreview></pPreview>")));
    EXPECT_TRUE(lines.contains(QStringLiteral("\t\t\t<Duration>5</Duration>")));

    project.addSlide(withSound);
    project.addSlide(without);
    // A removed slide takes its row with it.
    ASSERT_TRUE(project.removeSlide(withSound->UniqueID));
    const QStringList text = ProjectDocument::documentText(project).split(u'\n');
    const qsizetype settingsEnd = text.indexOf(QStringLiteral("\t</settings>"));
    ASSERT_GT(settingsEnd, 0);
    EXPECT_EQ(text[settingsEnd + 1], QStringLiteral("\t<slides>"));
    EXPECT_EQ(text[settingsEnd + 2], QStringLiteral("\t\t<slide>"));
    EXPECT_EQ(text[settingsEnd + 30], QStringLiteral("\t\t</slide>"));
    EXPECT_EQ(text[settingsEnd + 31], QStringLiteral("\t</slides>"));
    EXPECT_EQ(text[settingsEnd + 32], QStringLiteral("</root>"));
    EXPECT_EQ(text.count(QStringLiteral("\t\t<slide>")), 1);
}

TEST(ProjectDocument, MissingElementsGiveDefaults)
{
    QRLSlide changed;
    changed.sName = QStringLiteral("x");
    changed.Duration = 1;
    changed.TitleTextColor = Qt::red;
    changed.pPreview = QImage(2, 2, QImage::Format_RGB32);
    changed.setupFromXML(QString());
    EXPECT_EQ(changed, QRLSlide());

    QRLSlide fromEmptyElements;
    fromEmptyElements.setupFromXML(QStringLiteral(
        "<Duration></Duration><TitleFont></TitleFont><TitleTextColor></TitleTextColor>"));
    EXPECT_EQ(fromEmptyElements, QRLSlide());

    for (const char* text : { "", "<root></root>", "<root><slides></slides></root>" }) {
        ProjectModel project;
        ProjectDocument::load(project, QString::fromLatin1(text));
        EXPECT_EQ(
            ProjectDocument::documentText(project).toStdString(), std::string(kDefaultDocument))
            << text;
    }
}

TEST(ProjectDocument, StoredValueForms)
{
    const struct {
        const char* element;
        const char* stored;
        double duration;
    } durations[] = {
        { "Duration", "2.5", 2.5 },
        { "Duration", ".5", 0.5 },
        { "Duration", "3.", 3.0 },
        { "Duration", "-4", 0.0 }, // brought into range: never negative
        { "Duration", "99999999999999999999", 360000.0 },
        { "TransitionDuration", "-0.5", 0.0 },
        { "TransitionDuration", "", 2.0 },
    };
    for (const auto& c : durations) {
        QRLSlide slide;
        slide.setupFromXML(QStringLiteral("<%1>%2</%1>")
                               .arg(QString::fromLatin1(c.element), QString::fromLatin1(c.stored)));
        const double read = QString::fromLatin1(c.element) == QStringLiteral("Duration")
            ? slide.Duration
            : slide.TransitionDuration;
        EXPECT_EQ(read, c.duration) << c.element << " " << c.stored;
    }

    QRLSlide slide;
    slide.setupFromXML(
        QStringLiteral("<TitleTextColor>16777215</TitleTextColor><sName>a+b%20c</sName>"
                       "<TitleFont>%C3%A9</TitleFont><Kind>7</Kind>"
                       "<pPreview>PPIC</pPreview>"));
    EXPECT_EQ(slide.TitleTextColor, QColor(255, 255, 255));
    EXPECT_EQ(slide.sName, QStringLiteral("a+b c"));
    EXPECT_EQ(slide.TitleFont, QStringLiteral("é"));
    EXPECT_EQ(slide.Kind, 7);
    EXPECT_TRUE(slide.pPreview.isNull());
}

TEST(ProjectDocument, SettingsBroughtIntoRange)
{
    const struct {
        const char* settings;
        int width, height;
        double frameRate;
    } cases[] = {
        { "<myFrameRate>23.976</myFrameRate>", 320, 240, 23.976 },
        { "<myMovieWidth>0</myMovieWidth><myMovieHeight>-7</myMovieHeight>", 1, 1, 30 },
        { "<myFrameRate>0</myFrameRate>", 320, 240, 0.01 },
        { "<myFrameRate>-25</myFrameRate>", 320, 240, 0.01 },
        { "<myFrameRate>nan</myFrameRate>", 320, 240, 0.01 },
        { "<myFrameRate>1000000000000</myFrameRate>", 320, 240, 1000 },
    };
    for (const auto& c : cases) {
        ProjectModel project;
        ProjectDocument::load(project,
            QStringLiteral("<root><settings>%1</settings></root>")
                .arg(QString::fromLatin1(c.settings)));
        EXPECT_EQ(project.myMovieWidth, c.width) << c.settings;
        EXPECT_EQ(project.myMovieHeight, c.height) << c.settings;
        EXPECT_DOUBLE_EQ(project.myFrameRate, c.frameRate) << c.settings;
    }

    // Stored with two decimals.
    ProjectModel project;
    ProjectDocument::load(project, QString());
    project.myFrameRate = 23.976;
    ProjectModel again;
    ProjectDocument::load(again, ProjectDocument::documentText(project));
    EXPECT_EQ(again.myFrameRate, 23.98);
}

TEST(ProjectDocument, LoadingIssuesUniqueIds)
{
    TempDir dir;
    const QString a = existingFile(dir, QStringLiteral("a.png"));
    const QString b = existingFile(dir, QStringLiteral("b.png"));
    const QString c = existingFile(dir, QStringLiteral("c.png"));
    const QString none; // a null ID: no UniqueID element
    const QString max = QString::number(std::numeric_limits<std::int32_t>::max());

    const struct {
        const char* what;
        QList<QPair<QString, QString>> slides;
        QString counter;
        std::vector<std::int32_t> ids;
        std::int32_t counterAfter;
        std::int32_t nextId;
    } cases[] = {
        { "duplicate 3, counter 3", { { "3", a }, { "3", b } }, "3", { 3, 4 }, 4, 5 },
        { "IDs 1 and 5, counter 9", { { "1", a }, { "5", b } }, "9", { 1, 5 }, 5, 6 },
        { "no stored IDs", { { none, a }, { none, b }, { none, c } }, "0", { 0, 1, 2 }, 2, 3 },
        { "fresh ID already in use", { { "2", a }, { "1", b }, { "2", c } }, "0", { 2, 1, 3 }, 3,
            4 },
        { "counter at the limit", { { max, a }, { max, b }, { "1", c } }, max,
            { std::numeric_limits<std::int32_t>::max(), 1, 2 },
            std::numeric_limits<std::int32_t>::max(), 3 },
    };
    for (const auto& test : cases) {
        RecordingUi ui;
        ProjectModel project;
        ProjectDocument::load(project, slidesDocument(test.slides, test.counter));
        EXPECT_TRUE(ui.messages.isEmpty()) << test.what;
        EXPECT_EQ(rowIds(project), test.ids) << test.what;
        ASSERT_EQ(project.xSlides().size(), test.ids.size()) << test.what;
        for (std::size_t i = 0; i < test.ids.size(); ++i) {
            EXPECT_EQ(project.xSlides()[i]->UniqueID, test.ids[i]) << test.what;
        }
        EXPECT_EQ(project.iTotalSlideCount(), test.counterAfter) << test.what;
        EXPECT_EQ(project.generatenewSlideUID(), test.nextId) << test.what;
    }
}

TEST(ProjectDocument, SlidesWithoutTheirPictureAreDiscarded)
{
    TempDir dir;
    const QString kept = existingFile(dir, QStringLiteral("kept.png"));
    const QString gone = dir.file(QStringLiteral("gone.png"));
    const QString text = QStringLiteral(
        "<root>\r\n<settings>\r\n<iTotalSlideCount>12</iTotalSlideCount></settings>\r"
        "<slides><slide><sName>Lost%20one</sName><mFile>%1</mFile><UniqueID>4</UniqueID></slide>"
        "<slide><UniqueID>5</UniqueID></slide>"
        "<slide><mFile>%2</mFile><SoundFile>%3</SoundFile><UniqueID>6</UniqueID></slide>"
        "</slides></root>")
                             .arg(gone, kept, dir.file(QStringLiteral("no sound.wav")));
    RecordingUi ui;
    ProjectModel project;
    ProjectDocument::load(project, text);

    const QString advice = QStringLiteral("\n\nPlease ensure all source files remain in the same "
                                          "position on the hard drive when using projects.");
    ASSERT_EQ(ui.messages.size(), 2);
    EXPECT_EQ(ui.messages[0],
        QStringLiteral("The slide \"Lost one\" was discarded as its source file was not found.")
            + advice);
    EXPECT_EQ(ui.messages[1],
        QStringLiteral("The slide \"\" was discarded as its source file was not found.") + advice);
    EXPECT_EQ(rowIds(project), std::vector<std::int32_t> { 6 });
    EXPECT_EQ(project.iTotalSlideCount(), 6);
    EXPECT_FALSE(project.xSlides()[0]->SoundFile.exists()); // kept without a word

    RecordingUi allGone;
    ProjectModel empty;
    ProjectDocument::load(empty, slidesDocument({ { "1", gone }, { "2", gone } }, "9"));
    EXPECT_EQ(allGone.messages.size(), 2);
    EXPECT_EQ(empty.rowCount(), 0);
    EXPECT_EQ(empty.iTotalSlideCount(), 9);
}

TEST(ProjectDocument, ManyDiscardedSlidesRaiseAHandfulOfMessages)
{
    TempDir dir;
    const QString kept = existingFile(dir, QStringLiteral("kept.png"));
    const QString advice = QStringLiteral("\n\nPlease ensure all source files remain in the same "
                                          "position on the hard drive when using projects.");
    const struct {
        int discarded;
        int messages;
        QString summary;
    } cases[] = {
        { 5, 5, QString() },
        { 6, 6,
            QStringLiteral("1 more slide was discarded as its source file was not found.")
                + advice },
        { 100000, 6,
            QStringLiteral("99995 more slides were discarded as their source files were not found.")
                + advice },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.discarded);
        QString text = QStringLiteral("<root><slides>");
        for (int i = 0; i < c.discarded; ++i) {
            text += QStringLiteral("<slide><sName>n%1</sName></slide>").arg(i);
        }
        text += QStringLiteral("<slide><mFile>%1</mFile></slide></slides></root>").arg(kept);
        RecordingUi ui;
        ProjectModel project;
        ProjectDocument::load(project, text);

        ASSERT_EQ(ui.messages.size(), c.messages);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(ui.messages[i],
                QStringLiteral("The slide \"n%1\" was discarded as its source file was not found.")
                        .arg(i)
                    + advice);
        }
        if (!c.summary.isEmpty()) {
            EXPECT_EQ(ui.messages.last(), c.summary);
        }
        EXPECT_EQ(project.rowCount(), 1);
    }
}
