#include "moviebuild/SlideshowBuild.h"

#include "EngineTestDoubles.h"
#include "SlideshowBuildFixture.h"
#include "foundation/ErrorCodeHandler.h"
#include "moviebuild/BuildObserver.h"
#include "platform/media/AudioFixtures.h"
#include "platform/media/MovieProbe.h"
#include "support/TempDir.h"

#include <QFile>
#include <QFileDevice>

#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

using audiofixtures::Tone;
using buildtest::SlideSpec;
using media::testing::decodePictures;
using media::testing::probeMovie;

constexpr double kFrame = 1.0 / 30.0;

// Records what the build reports and cancels when asked to.
class RecordingObserver : public BuildObserver {
public:
    QStringList messages;
    QStringList statuses;
    QStringList miniStatuses;
    QList<int> values;
    QList<int> maximums;
    QList<QByteArray> settings;
    int cancelAtPoll = -1; // the poll (from 0) that first answers "cancelled"
    int polls = 0;

    void buildMessage(const QString& text) override { messages << text; }
    void buildStatus(const QString& text) override { statuses << text; }
    void buildMiniStatus(const QString& text) override { miniStatuses << text; }
    void buildProgressValue(int value) override { values << value; }
    void buildProgressMaximum(int maximum) override { maximums << maximum; }
    bool buildCancelled() override { return cancelAtPoll >= 0 && polls++ >= cancelAtPoll; }
    void soundSettingsChanged(const QByteArray& bytes) override { settings << bytes; }
};

std::vector<double> videoSampleDurations(const QString& path)
{
    std::vector<double> durations;
    const auto movie = probeMovie(path);
    if (const auto* video = movie.firstOfType(AVMEDIA_TYPE_VIDEO)) {
        for (const auto& sample : video->samples) {
            durations.push_back(sample.durationSeconds);
        }
    }
    return durations;
}

void expectDurations(const std::vector<double>& actual, const std::vector<double>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 0.0011) << "sample " << i;
    }
}

// Everything but the run: destination reserved and track created.
struct PreparedBuild {
    std::unique_ptr<SlideshowBuild> build;
    QString destination;
};

PreparedBuild prepare(
    ProjectModel project, const QString& destination, SlideshowBuildOptions options = {})
{
    PreparedBuild prepared { std::make_unique<SlideshowBuild>(std::move(project), options),
        destination };
    EXPECT_EQ(prepared.build->prepareDestination(QFileInfo(destination)), 0);
    EXPECT_TRUE(prepared.build->createTrack()) << prepared.build->trackError();
    return prepared;
}

class SlideshowBuildTest : public ::testing::Test {
protected:
    TempDir pictures;
    TempDir temporary;
    TempDir output;
    buildtest::TemporaryFolderScope temporaryScope { temporary.path() };

    QString destination() const { return output.file(QStringLiteral("show.mov")); }

    // No file of the build is left anywhere but the destination.
    void expectNothingLeftBehind(bool destinationWritten)
    {
        EXPECT_EQ(buildtest::filesIn(temporary.path()), QStringList());
        EXPECT_EQ(buildtest::filesIn(output.path()),
            destinationWritten ? QStringList { QStringLiteral("show.mov") } : QStringList());
    }
};

} // namespace

// Three slides with sounds, a cross-fade and a wipe, and a looped background: the
// pictures, their durations and the sounds are where the build puts them, and the
// progress reaches the sheet's texts.
TEST_F(SlideshowBuildTest, ThreeSlidesWithSoundsCrossFadeAndWipe)
{
    const QString toneA = pictures.file(QStringLiteral("a.wav"));
    const QString toneB = pictures.file(QStringLiteral("b.wav"));
    const QString back = pictures.file(QStringLiteral("back.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(toneA, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 0.5, 440));
    ASSERT_TRUE(audiofixtures::writeTone(toneB, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 0.6, 880));
    ASSERT_TRUE(audiofixtures::writeSound(
        back, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 1.0, { Tone { 1000.0, 0.5, 0.0, 0.4 } }));

    ProjectModel project = buildtest::makeProject(pictures,
        { SlideSpec { QStringLiteral("Red"), Qt::red, 1.0, -1, 0.2, false, toneA },
            SlideSpec { QStringLiteral("Green"), Qt::green, 1.0, 1, 0.1, false, toneB },
            SlideSpec { QStringLiteral("Blue"), Qt::blue, 0.5 } });
    project.BackTrackFile = QFileInfo(back);
    project.BackTrackLoops = true;
    auto prepared = prepare(std::move(project), destination());

    RecordingObserver observer;
    ASSERT_TRUE(prepared.build->run(&observer));
    EXPECT_EQ(prepared.build->errors(), QStringList());
    EXPECT_EQ(prepared.build->deleteTemporaryMovie(), 0);
    expectNothingLeftBehind(true);

    // n = trunc(0.2 x 30) = 6 gives 7 pictures, n = trunc(0.1 x 30) = 3 gives 4.
    std::vector<double> expected { 1.0 };
    expected.insert(expected.end(), 7, kFrame);
    expected.push_back(1.0);
    expected.insert(expected.end(), 4, kFrame);
    expected.push_back(0.5);
    expectDurations(videoSampleDurations(destination()), expected);
    EXPECT_EQ(prepared.build->framesCompiled(), 14);

    const auto shown = decodePictures(destination());
    ASSERT_EQ(shown.size(), 14U);
    EXPECT_EQ(buildtest::centre(shown[0]), QColor(Qt::red));
    EXPECT_EQ(buildtest::centre(shown[1]), QColor(Qt::red)); // the fade's first picture
    const QColor halfway = buildtest::centre(shown[4]);
    EXPECT_NEAR(halfway.red(), 127, 3);
    EXPECT_NEAR(halfway.green(), 128, 3);
    EXPECT_EQ(buildtest::centre(shown[7]), QColor(Qt::green)); // the fade's last picture
    EXPECT_EQ(buildtest::centre(shown[8]), QColor(Qt::green));
    EXPECT_EQ(buildtest::centre(shown[12]), QColor(Qt::blue)); // the wipe's last picture
    EXPECT_EQ(buildtest::centre(shown[13]), QColor(Qt::blue));

    // One sound track, in which the slide sounds play over the background.
    const auto movie = probeMovie(destination());
    EXPECT_EQ(movie.countOfType(AVMEDIA_TYPE_AUDIO), 1);
    const double movieSeconds = 2.5 + 11.0 * kFrame;
    const auto sound = audiofixtures::decodeSound(destination());
    ASSERT_TRUE(sound.has_value());
    EXPECT_NEAR(sound->seconds(), movieSeconds, 0.05);

    // Slide sounds start with their slides: the second one after the fade's pictures.
    EXPECT_NEAR(sound->toneAmplitude(0.05, 0.45, 440.0), 0.5, 0.1);
    EXPECT_LT(sound->toneAmplitude(0.55, 1.2, 440.0), 0.02);
    const double greenStart = 1.0 + 7.0 * kFrame;
    EXPECT_LT(sound->toneAmplitude(greenStart - 0.15, greenStart - 0.03, 880.0), 0.02);
    EXPECT_NEAR(sound->toneAmplitude(greenStart + 0.05, greenStart + 0.55, 880.0), 0.5, 0.1);

    // The looped background covers the whole movie, under the slide sounds.
    for (const double start : { 0.0, 1.0, 2.0 }) {
        EXPECT_NEAR(sound->toneAmplitude(start + 0.05, start + 0.35, 1000.0), 0.5, 0.1) << start;
        EXPECT_LT(sound->toneAmplitude(start + 0.45, start + 0.95, 1000.0), 0.02) << start;
    }

    EXPECT_EQ(observer.statuses.mid(0, 3),
        (QStringList { QStringLiteral("Slides built: 0"), QStringLiteral("Slides built: 1"),
            QStringLiteral("Slides built: 2") }));
    EXPECT_EQ(observer.values.mid(0, 3), (QList<int> { 0, 50, 100 }));
    EXPECT_TRUE(observer.miniStatuses.contains(QStringLiteral("Total frames compiled: 8")));
    EXPECT_EQ(observer.messages, QStringList { QStringLiteral("Saving slideshow to disk...") });
    EXPECT_EQ(observer.statuses.last(), QString());
    EXPECT_EQ(observer.maximums, QList<int> { 0 });
    EXPECT_TRUE(observer.settings.isEmpty());
}

// Every transition's pictures last a whole number of frame periods, longer than the
// transition's duration: the slides after them, their sounds and the background's end
// follow the pictures, not the durations.
TEST_F(SlideshowBuildTest, SoundsFollowThePicturesAfterManyTransitions)
{
    const QString tone = pictures.file(QStringLiteral("tone.wav"));
    const QString back = pictures.file(QStringLiteral("back.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(tone, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 1, 0.2, 660));
    ASSERT_TRUE(audiofixtures::writeTone(back, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 1, 10.0, 220));
    // At 10 frames per second a 0.05-second transition is one picture of 0.1 seconds.
    std::vector<SlideSpec> specs;
    for (int i = 0; i < 5; ++i) {
        specs.push_back(SlideSpec { QStringLiteral("S%1").arg(i), QColor::fromHsv(i * 60, 255, 255),
            0.5, -1, 0.05, false, i == 4 ? tone : QString() });
    }
    specs.back().transition = 0;
    ProjectModel project = buildtest::makeProject(pictures, specs, 10.0);
    project.BackTrackFile = QFileInfo(back);
    auto prepared = prepare(std::move(project), destination());
    ASSERT_TRUE(prepared.build->run(nullptr));

    const double lastStart = 4 * 0.5 + 4 * 0.1;
    const auto sound = audiofixtures::decodeSound(destination());
    ASSERT_TRUE(sound.has_value());
    EXPECT_LT(sound->toneAmplitude(lastStart - 0.2, lastStart - 0.02, 660.0), 0.02);
    EXPECT_NEAR(sound->toneAmplitude(lastStart + 0.02, lastStart + 0.18, 660.0), 0.5, 0.1);
    EXPECT_NEAR(sound->toneAmplitude(0.0, lastStart + 0.48, 220.0), 0.5, 0.1);
    EXPECT_NEAR(sound->seconds(), lastStart + 0.5, 0.03) << "the background ends with the movie";
}

// The rows' roads through the build, each checked by the samples of the movie.
TEST_F(SlideshowBuildTest, RowsTransitionsAndTheirEdges)
{
    struct Case {
        const char* what;
        std::vector<SlideSpec> slides;
        std::vector<double> durations;
        QColor lastPicture;
    };
    const auto frames = [](int count) { return std::vector<double>(std::size_t(count), kFrame); };
    const auto join = [](std::initializer_list<std::vector<double>> parts) {
        std::vector<double> all;
        for (const auto& part : parts) {
            all.insert(all.end(), part.begin(), part.end());
        }
        return all;
    };
    const std::vector<Case> cases {
        { "one row fading into black", { { "A", Qt::red, 1.0, -1, 0.1 } },
            join({ { 1.0 }, frames(4) }), Qt::black },
        { "a very short slide lasts 0.01 seconds", { { "A", Qt::red, 0.004 } }, { 0.01 }, Qt::red },
        { "n = 0 gives one picture", { { "A", Qt::red, 1.0, -1, 0.02 } }, { 1.0, kFrame },
            Qt::red },
        { "no transition and no black ending without a code",
            { { "A", Qt::red, 1.0, 0, 1.0 }, { "B", Qt::green, 1.0, 0, 1.0 } }, { 1.0, 1.0 },
            Qt::green },
        { "no transition for a negative duration", { { "A", Qt::red, 1.0, -1, -1.0 } }, { 1.0 },
            Qt::red },
        { "a transition into a slide that is left out",
            { { "A", Qt::red, 1.0, -1, 0.1 }, { "B", Qt::green, 0.0 }, { "C", Qt::blue, 1.0 } },
            join({ { 1.0 }, frames(4), { 1.0 } }), Qt::blue },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const QString movie = folder.file(QStringLiteral("movie.mov"));
        auto prepared = prepare(buildtest::makeProject(pictures, c.slides), movie);
        ASSERT_TRUE(prepared.build->run(nullptr));
        EXPECT_EQ(prepared.build->errors(), QStringList());
        expectDurations(videoSampleDurations(movie), c.durations);
        const auto shown = decodePictures(movie);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(buildtest::centre(shown.back()), c.lastPicture);
        if (std::string(c.what) == "a transition into a slide that is left out") {
            EXPECT_EQ(buildtest::centre(shown[4]), QColor(Qt::green));
        }
    }
}

// A slide whose picture is missing is named (once as the picture a transition leads
// into, once for its own row) and left out; the rest of the movie is built.
TEST_F(SlideshowBuildTest, MissingPictureIsNamedAndTheRestIsBuilt)
{
    auto prepared = prepare(
        buildtest::makeProject(pictures,
            { { "First", Qt::red, 1.0, -1, 0.1 }, { "Lost slide", Qt::green, 1.0, -1, 0.1, true },
                { "Last", Qt::blue, 1.0 } }),
        destination());
    ASSERT_TRUE(prepared.build->run(nullptr));
    EXPECT_EQ(prepared.build->errors(),
        (QStringList { QStringLiteral("Failed to include slide: Lost slide"),
            QStringLiteral("Failed to include slide: Lost slide") }));
    expectDurations(videoSampleDurations(destination()), { 1.0, 1.0 });
}

// A project whose every row lasts 0 seconds flattens an empty movie, silently.
TEST_F(SlideshowBuildTest, NothingToShowGivesAnEmptyMovie)
{
    auto prepared = prepare(
        buildtest::makeProject(pictures, { { "A", Qt::red, 0.0, -1, 1.0 }, { "B", Qt::blue, -2 } }),
        destination());
    ASSERT_TRUE(prepared.build->run(nullptr));
    EXPECT_EQ(prepared.build->errors(), QStringList());
    EXPECT_TRUE(QFileInfo::exists(destination()));
    EXPECT_TRUE(videoSampleDurations(destination()).empty());
    EXPECT_EQ(prepared.build->framesCompiled(), 0);
}

// Cancel, at the start of a row or after a transition picture, stops the build with no
// movie written, the old destination as it was and no temporary file anywhere.
TEST_F(SlideshowBuildTest, CancelKeepsTheOldDestinationAndLeavesNoFiles)
{
    for (const int poll : { 0, 1, 3 }) {
        SCOPED_TRACE(poll);
        {
            QFile old(destination());
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("the old movie");
        }
        auto prepared = prepare(buildtest::makeProject(pictures,
                                    { { "A", Qt::red, 1.0, -1, 0.2 }, { "B", Qt::blue, 1.0 } }),
            destination());
        RecordingObserver observer;
        observer.cancelAtPoll = poll;
        EXPECT_FALSE(prepared.build->run(&observer));
        EXPECT_EQ(prepared.build->errors(), QStringList());
        EXPECT_EQ(prepared.build->framesCompiled(), poll == 0 ? 0 : poll + 1);
        EXPECT_EQ(prepared.build->deleteTemporaryMovie(), 0);
        QFile old(destination());
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), QByteArray("the old movie"));
        expectNothingLeftBehind(true);
        EXPECT_TRUE(observer.messages.isEmpty());
    }
}

// A finished movie takes the old destination's place and its mode; a folder that cannot
// take the new file is reported before the build, a destination that cannot be replaced
// at the end, both with the old destination untouched.
TEST_F(SlideshowBuildTest, DestinationIsReplacedOnlyByAFinishedMovie)
{
    {
        QFile old(destination());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    ASSERT_TRUE(QFile::setPermissions(
        destination(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    {
        auto prepared
            = prepare(buildtest::makeProject(pictures, { { "A", Qt::red, 1.0 } }), destination());
        ASSERT_TRUE(prepared.build->run(nullptr));
    }
    EXPECT_EQ(videoSampleDurations(destination()).size(), 1U);
    struct stat replaced { };
    ASSERT_EQ(::stat(QFile::encodeName(destination()).constData(), &replaced), 0);
    EXPECT_EQ(replaced.st_mode & 0777, 0640U);
    expectNothingLeftBehind(true);

    struct Refused {
        const char* what;
        QString destination;
        std::int32_t code;
    };
    ASSERT_TRUE(QDir(output.path()).mkdir(QStringLiteral("folder.mov")));
    for (const Refused& refused :
        { Refused { "missing folder", output.file(QStringLiteral("gone/show.mov")),
              ErrorCodeHandler::kDestDoesNotExist },
            Refused { "a folder in the way", output.file(QStringLiteral("folder.mov")),
                ErrorCodeHandler::FileErrorCodeFromErrno(EISDIR) } }) {
        SCOPED_TRACE(refused.what);
        SlideshowBuild build(buildtest::makeProject(pictures, { { "A", Qt::red, 1.0 } }));
        EXPECT_EQ(build.prepareDestination(QFileInfo(refused.destination)), refused.code);
    }
    ASSERT_TRUE(QDir(output.path()).rmdir(QStringLiteral("folder.mov")));

    // The destination turns into a folder while the movie is built.
    auto prepared = prepare(buildtest::makeProject(pictures, { { "A", Qt::red, 1.0 } }),
        output.file(QStringLiteral("late.mov")));
    ASSERT_TRUE(QDir(output.path()).mkdir(QStringLiteral("late.mov")));
    EXPECT_FALSE(prepared.build->run(nullptr));
    EXPECT_EQ(prepared.build->errors(),
        QStringList { QStringLiteral("Failed to compile movie as the destination could not be "
                                     "overwritten.\n\nError Code: ")
            + QString::number(ErrorCodeHandler::FileErrorCodeFromErrno(EISDIR)) });
    ASSERT_TRUE(QDir(output.path()).rmdir(QStringLiteral("late.mov")));
    EXPECT_EQ(prepared.build->deleteTemporaryMovie(), 0);
    expectNothingLeftBehind(true);
}

// A movie that cannot be flattened into place is reported with its status and the
// stand-in movie handle, and nothing is written.
TEST_F(SlideshowBuildTest, FlatteningFailureIsReported)
{
    const QString folder = output.file(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkpath(folder));
    auto prepared = prepare(buildtest::makeProject(pictures, { { "A", Qt::red, 1.0 } }),
        folder + QStringLiteral("/show.mov"));
    ASSERT_TRUE(QDir(folder).removeRecursively());

    EXPECT_FALSE(prepared.build->run(nullptr));
    EXPECT_EQ(prepared.build->errors(),
        QStringList { QStringLiteral("Could not save movie to destination.\n\nError Code: ")
            + QString::number(AVERROR(ENOENT)) + QStringLiteral("\nMovie Handle: 0") });
    EXPECT_EQ(prepared.build->deleteTemporaryMovie(), 0);
    expectNothingLeftBehind(false);
}

// Without stored export settings the first conversion asks, and the choice is handed
// back once for the project to keep; the later sounds reuse it.
TEST_F(SlideshowBuildTest, ChosenSoundSettingsAreHandedBack)
{
    const QString tone = pictures.file(QStringLiteral("tone.wav"));
    ASSERT_TRUE(audiofixtures::writeTone(tone, "wav", AV_CODEC_ID_PCM_S16LE, 44100, 2, 0.3));
    ProjectModel project = buildtest::makeProject(pictures,
        { { "A", Qt::red, 0.5, 0, 0, false, tone }, { "B", Qt::blue, 0.5, 0, 0, false, tone } });
    project.mySoundBinSettings.clear();
    ScriptedSettingsPrompt prompt;
    prompt.answer = media::AudioExportSettings::fromBytes(buildtest::aacSettings());
    SlideshowBuildOptions options;
    options.sound.prompt = &prompt;
    auto prepared = prepare(std::move(project), destination(), options);

    RecordingObserver observer;
    ASSERT_TRUE(prepared.build->run(&observer));
    EXPECT_EQ(prompt.timesAsked, 1);
    ASSERT_EQ(observer.settings.size(), 1);
    EXPECT_EQ(observer.settings.front(), buildtest::aacSettings());
}
