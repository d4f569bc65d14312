/*
 * Renders short transition previews to real movie files and reads them back to check their format,
 * pictures and clean-up. The fixture builds slides from single-colour pictures, wraps them in a
 * request and runs the job until it reports that it has stopped. The tests then look at the
 * outcome, the movie path and the decoded pictures. Two further tests check the static helpers for
 * transition codes and frame counts, which need no job.
 */
#include "moviebuild/ThreadTransitionPreview.h"

#include "platform/media/MovieProbe.h"
#include "support/TempDir.h"
#include "support/TempFolderScope.h"
#include "support/WaitFor.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <memory>

namespace {

using media::testing::decodePictures;
using media::testing::probeMovie;

// The slide pictures are 96 x 64 while the movie is 192 x 192, so the shapes differ and the sides
// may not belong to the picture. The centre is the spot to compare.
QColor centreOf(const QImage& picture)
{
    return picture.pixelColor(picture.width() / 2, picture.height() / 2);
}

// Allows 8 levels of difference per channel, which leaves room for rounding in the fade and in
// colour conversion. A fade that is one step of 60 off moves a channel by about 4 and still
// passes.
bool near(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8
        && std::abs(a.blue() - b.blue()) <= 8;
}

// Keeps the source pictures and the movies in separate folders, so that a test can count the files
// in the temporary folder and find nothing but previews there.
class ThreadTransitionPreviewTest : public ::testing::Test {
protected:
    QRLSlide slide(const QString& name, const QColor& colour, bool pictureExists = true)
    {
        QRLSlide s;
        s.UniqueID = ++lastID_;
        // A title drawn over the picture could change the colour read at the centre.
        s.TitleShow = false;
        s.BackColor = QColor(0, 0, 0);
        const QString path = pictures.file(name + QStringLiteral(".png"));
        if (pictureExists) {
            QImage picture(96, 64, QImage::Format_RGB32);
            picture.fill(colour);
            EXPECT_TRUE(picture.save(path, "PNG"));
        }
        // The path is set even when no picture was saved, which is how a test gets a slide whose
        // file is gone.
        s.mFile = QFileInfo(path);
        return s;
    }

    ThreadTransitionPreview::Request request(
        QRLSlide from, std::optional<QRLSlide> to, std::int32_t code = -1, double seconds = 2.0)
    {
        // The transition is read from the outgoing slide, so code and length go there and not on
        // the slide that follows. The slide is taken by value, which leaves the caller's own
        // untouched.
        from.Transition = code;
        from.TransitionDuration = seconds;
        ThreadTransitionPreview::Request r { std::move(from), std::move(to), 30.0,
            media::CompressionSettings { QStringLiteral("png "), 768, 0 } };
        return r;
    }

    // Runs a preview to its end.
    std::unique_ptr<ThreadTransitionPreview> run(ThreadTransitionPreview::Request r)
    {
        auto job = std::make_unique<ThreadTransitionPreview>(std::move(r));
        bool stopped = false;
        // Connected before Run, so that a job which ends at once cannot send its signal unheard
        // and leave the wait to time out.
        QObject::connect(job.get(), &ThreadTVQ::stopped, [&stopped] { stopped = true; });
        EXPECT_TRUE(job->Run());
        EXPECT_TRUE(waitFor([&] { return stopped; }, 60000));
        return job;
    }

    TempDir pictures;
    TempFolderScope temporary;

private:
    std::int32_t lastID_ = 0;
};

TEST(ThreadTransitionPreviewCodes, OnlyKnownEffectsArePreviewed)
{
    const struct {
        std::int32_t code;
        bool shows;
    } cases[] = { { 0, false }, { -1, true }, { 1, true }, { 409, true }, { 501, true },
        { 504, true }, { 12345, false }, { -7, false } };
    // Zero and unknown codes, positive or negative, must show nothing; -1 is the one negative code
    // here that counts as an effect.
    for (const auto& c : cases) {
        EXPECT_EQ(ThreadTransitionPreview::showsAnEffect(c.code), c.shows) << c.code;
    }
}

TEST(ThreadTransitionPreviewCodes, FrameCountIsTheWholePartOfLengthTimesRate)
{
    EXPECT_EQ(ThreadTransitionPreview::frameCount(2.0, 30.0), 60);
    EXPECT_EQ(ThreadTransitionPreview::frameCount(0.0, 30.0), 0);
    // 0.02 x 30 = 0.6, which is cut to 0 and not rounded to 1; likewise 1.29 x 10 = 12.9 gives 12
    // below. A negative length is held at 0.
    EXPECT_EQ(ThreadTransitionPreview::frameCount(0.02, 30.0), 0);
    EXPECT_EQ(ThreadTransitionPreview::frameCount(1.29, 10.0), 12);
    EXPECT_EQ(ThreadTransitionPreview::frameCount(-3.0, 30.0), 0);
}

// The cross-fade of the last row: 61 square samples of one frame period in the project's
// codec, in a ".mov" file of the temporary folder, from the slide into black.
TEST_F(ThreadTransitionPreviewTest, CrossFadeOfTheLastRowFadesIntoBlack)
{
    const auto job = run(request(slide(QStringLiteral("red"), Qt::red), std::nullopt));
    ASSERT_EQ(job->outcome(), ThreadTransitionPreview::Outcome::Written);
    const QFileInfo movie(job->moviePath());
    EXPECT_EQ(movie.suffix(), QStringLiteral("mov"));
    EXPECT_EQ(movie.absolutePath(), QFileInfo(temporary.path()).absoluteFilePath());
    // The movie must be the sole file, so a working file left beside it fails the test as well.
    EXPECT_EQ(temporary.files(), QStringList { movie.fileName() });

    const media::testing::ProbedMovie probed = probeMovie(movie.filePath());
    ASSERT_TRUE(probed.opened);
    const media::testing::ProbedStream* video = probed.firstOfType(AVMEDIA_TYPE_VIDEO);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(probed.countOfType(AVMEDIA_TYPE_AUDIO), 0);
    EXPECT_EQ(video->codecTag, QStringLiteral("png "));
    EXPECT_EQ(video->widthPixels, 192);
    EXPECT_EQ(video->heightPixels, 192);
    // One more than frameCount(2.0, 30.0), which is 60: both the untouched first picture and the
    // finished last one are in the movie.
    ASSERT_EQ(video->samples.size(), 61U);
    for (const auto& sample : video->samples) {
        EXPECT_NEAR(sample.durationSeconds, 1.0 / 30.0, 0.001);
    }
    const std::vector<QImage> frames = decodePictures(movie.filePath());
    ASSERT_EQ(frames.size(), 61U);
    EXPECT_TRUE(near(centreOf(frames.front()), Qt::red));
    // Picture 30 of 0 to 60 is halfway, so red has dropped from 255 to about 128.
    EXPECT_TRUE(near(centreOf(frames[30]), QColor(128, 0, 0)));
    EXPECT_TRUE(near(centreOf(frames.back()), Qt::black));
}

// The next row's slide is the second picture; a slide whose picture is gone shows black,
// and a length of 0 gives one picture.
TEST_F(ThreadTransitionPreviewTest, NextSlideMissingPicturesAndZeroLength)
{
    {
        // Same length and rate as the fade into black, so again 61 pictures, but the last one must
        // now show the second slide.
        const auto job = run(request(
            slide(QStringLiteral("red"), Qt::red), slide(QStringLiteral("blue"), Qt::blue)));
        const std::vector<QImage> frames = decodePictures(job->moviePath());
        ASSERT_EQ(frames.size(), 61U);
        EXPECT_TRUE(near(centreOf(frames.back()), Qt::blue));
    }
    {
        const auto job = run(request(slide(QStringLiteral("gone"), Qt::red, false),
            slide(QStringLiteral("green"), Qt::green)));
        ASSERT_EQ(job->outcome(), ThreadTransitionPreview::Outcome::Written);
        const std::vector<QImage> frames = decodePictures(job->moviePath());
        ASSERT_EQ(frames.size(), 61U);
        EXPECT_TRUE(near(centreOf(frames.front()), Qt::black));
        EXPECT_TRUE(near(centreOf(frames.back()), Qt::green));
    }
    {
        // frameCount is 0 here and the one extra picture remains, so the movie is still valid and
        // not empty.
        const auto job = run(request(slide(QStringLiteral("one"), Qt::red), std::nullopt, 1, 0.0));
        EXPECT_EQ(decodePictures(job->moviePath()).size(), 1U);
    }
    // Every preview is a file of its own; none is removed.
    EXPECT_EQ(temporary.files().size(), 3);
}

// A codec that cannot write leaves no file; a cancelled preview neither.
TEST_F(ThreadTransitionPreviewTest, FailedAndCancelledPreviewsLeaveNoFile)
{
    ThreadTransitionPreview::Request bad = request(slide(QStringLiteral("red"), Qt::red), {});
    // No encoder goes by this code, so the job fails while making the track. The path must then be
    // empty, and the delete error 0 shows that clean-up met no trouble.
    bad.compression.codec = QStringLiteral("????");
    const auto failed = run(std::move(bad));
    EXPECT_EQ(failed->outcome(), ThreadTransitionPreview::Outcome::TrackNotCreated);
    EXPECT_TRUE(failed->moviePath().isEmpty());
    EXPECT_EQ(failed->deleteErrorCode(), 0);

    // About 30000 pictures, far more than can be written before cancel is called right after Run.
    // A short preview could finish first and report Written.
    auto job = std::make_unique<ThreadTransitionPreview>(
        request(slide(QStringLiteral("long"), Qt::red), {}, -1, 999.9));
    bool stopped = false;
    QObject::connect(job.get(), &ThreadTVQ::stopped, [&stopped] { stopped = true; });
    ASSERT_TRUE(job->Run());
    job->cancel();
    // Cancelling only asks the job to end; the outcome and the folder are looked at once it has
    // stopped.
    ASSERT_TRUE(waitFor([&] { return stopped; }, 60000));
    EXPECT_EQ(job->outcome(), ThreadTransitionPreview::Outcome::Cancelled);
    EXPECT_TRUE(temporary.files().isEmpty());
}

} // namespace
