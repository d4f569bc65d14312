#include "moviebuild/SlideshowBuild.h"

#include "SlideshowBuildFixture.h"
#include "foundation/ErrorCodeHandler.h"
#include "platform/media/MovieProbe.h"
#include "support/TempDir.h"
#include "support/TimeLimit.h"

#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

std::size_t videoSampleCount(const QString& path)
{
    const auto movie = media::testing::probeMovie(path);
    const auto* video = movie.firstOfType(AVMEDIA_TYPE_VIDEO);
    return video != nullptr ? video->samples.size() : 0;
}

bool isLink(const QString& path)
{
    struct stat st { };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

class SlideshowBuildHostileFiles : public ::testing::Test {
protected:
    TempDir pictures;
    TempDir temporary;
    TempDir output;
    buildtest::TemporaryFolderScope temporaryScope { temporary.path() };
};

} // namespace

// Pictures that are a FIFO, a terminal device, a link to an endless device or a folder
// never block the build: each such slide is left out with the usual text, the others
// are built.
TEST_F(SlideshowBuildHostileFiles, PicturesThatAreNotFilesAreLeftOutAtOnce)
{
    // The fixture names each slide's picture slide-<ID>.png; the first four get none and
    // something else is put in their place.
    ProjectModel project = buildtest::makeProject(pictures,
        { { "FIFO", Qt::red, 0.5, 0, 0.0, true }, { "Terminal", Qt::red, 0.5, 0, 0.0, true },
            { "Endless", Qt::red, 0.5, -1, 0.2, true }, { "Folder", Qt::red, 0.5, 0, 0.0, true },
            { "Fine", Qt::blue, 0.5 } });
    ASSERT_EQ(
        ::mkfifo(QFile::encodeName(pictures.file(QStringLiteral("slide-1.png"))).constData(), 0600),
        0);
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/dev/ptmx"), pictures.file(QStringLiteral("slide-2.png"))));
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/dev/zero"), pictures.file(QStringLiteral("slide-3.png"))));
    ASSERT_TRUE(QDir(pictures.path()).mkdir(QStringLiteral("slide-4.png")));

    const QString destination = output.file(QStringLiteral("show.mov"));
    SlideshowBuild build(std::move(project));
    ASSERT_EQ(build.prepareDestination(QFileInfo(destination)), 0);
    ASSERT_TRUE(build.createTrack()) << build.trackError();
    bool written = false;
    runWithinTimeLimit(
        "a build over pictures that are not files", 60s, [&] { written = build.run(nullptr); });

    EXPECT_TRUE(written);
    EXPECT_EQ(build.errors(),
        (QStringList { QStringLiteral("Failed to include slide: FIFO"),
            QStringLiteral("Failed to include slide: Terminal"),
            QStringLiteral("Failed to include slide: Endless"),
            QStringLiteral("Failed to include slide: Folder") }));
    EXPECT_EQ(videoSampleCount(destination), 1U);
    EXPECT_EQ(build.deleteTemporaryMovie(), 0);
}

// A destination that is a symbolic link: the movie replaces the file it leads to, and the
// link stays; a link that leads nowhere is refused before the build.
TEST_F(SlideshowBuildHostileFiles, ALinkedDestinationIsWrittenThroughAndStaysALink)
{
    ASSERT_TRUE(QDir(output.path()).mkpath(QStringLiteral("real")));
    ASSERT_TRUE(QDir(output.path()).mkpath(QStringLiteral("links")));
    const QString real = output.file(QStringLiteral("real/show.mov"));
    {
        QFile old(real);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old movie");
    }
    const QString link = output.file(QStringLiteral("links/show.mov"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../real/show.mov"), link));

    {
        SlideshowBuild build(buildtest::makeProject(pictures, { { "A", Qt::red, 1.0 } }));
        ASSERT_EQ(build.prepareDestination(QFileInfo(link)), 0);
        ASSERT_TRUE(build.createTrack()) << build.trackError();
        ASSERT_TRUE(build.run(nullptr));
        EXPECT_EQ(build.errors(), QStringList());
        EXPECT_EQ(build.deleteTemporaryMovie(), 0);
    }
    EXPECT_EQ(videoSampleCount(real), 1U);
    EXPECT_TRUE(isLink(link));
    EXPECT_EQ(buildtest::filesIn(output.file(QStringLiteral("real"))),
        QStringList { QStringLiteral("show.mov") });

    const QString dangling = output.file(QStringLiteral("links/gone.mov"));
    ASSERT_TRUE(QFile::link(QStringLiteral("../real/gone.mov"), dangling));
    SlideshowBuild refused(buildtest::makeProject(pictures, { { "A", Qt::red, 1.0 } }));
    EXPECT_EQ(refused.prepareDestination(QFileInfo(dangling)), ErrorCodeHandler::kDestDoesNotExist);
    EXPECT_FALSE(QFileInfo::exists(output.file(QStringLiteral("real/gone.mov"))));
    EXPECT_EQ(buildtest::filesIn(output.file(QStringLiteral("real"))),
        QStringList { QStringLiteral("show.mov") });
}
