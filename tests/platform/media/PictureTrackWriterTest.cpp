#include "platform/media/PictureTrackWriter.h"
#include "MovieProbe.h"
#include "platform/media/MovieTimeScale.h"
#include "platform/media/PictureConverter.h"
#include "platform/media/VideoCodecCatalog.h"
#include "platform/media/VideoEncoder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <cmath>
#include <future>

using namespace media;
using namespace media::testing;

namespace {

struct SlideshowCase {
    const char* code;
    AVCodecID codecId;
    const char* tag;
    int widthPixels;
    int heightPixels;
    double maxMeanDifference;
    int storedWidthPixels = 0; // when the codec stores another size
    int storedHeightPixels = 0;
};

void PrintTo(const SlideshowCase& c, std::ostream* os)
{
    *os << c.code << " " << c.widthPixels << "x" << c.heightPixels;
}

class SlideshowMovie : public ::testing::TestWithParam<SlideshowCase> { };

constexpr double kTick = 1e-6;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 5-second slide, a 2-second transition at 30 fps (61 pictures of 1/30 s) and a
// 3-second slide, as a build writes them.
TEST_P(SlideshowMovie, HoldsOneSamplePerSlideAndOnePerTransitionPicture)
{
    const auto& param = GetParam();
    TempDir dir;
    const QString path = dir.file(QStringLiteral("movie.mov"));
    const QImage first = testPicture(param.widthPixels, param.heightPixels, 0);
    const QImage second = testPicture(param.widthPixels, param.heightPixels, 1);

    PictureTrackWriter writer;
    writer.setCompressionCodec(QString::fromLatin1(param.code));
    writer.setQuality(quality::High);
    writer.setDepth(depth::CodecDefault);
    ASSERT_TRUE(writer.createTrack(path, param.widthPixels, param.heightPixels, 30.0))
        << errorText(writer.lastError());

    writer.setFrameDuration(5.0);
    EXPECT_DOUBLE_EQ(writer.frameDuration(), 5.0);
    ASSERT_TRUE(writer.addPicture(first));
    writer.setFrameDuration(1.0 / 30.0);
    const int transitionPictures = 61;
    for (int k = 0; k < transitionPictures; ++k) {
        ASSERT_TRUE(writer.addPicture(k < transitionPictures / 2 ? first : second));
    }
    writer.setFrameDuration(3.0);
    ASSERT_TRUE(writer.addPicture(second));
    ASSERT_TRUE(writer.closeTrack()) << errorText(writer.lastError());
    EXPECT_NEAR(writer.durationSeconds(), 5.0 + 61.0 / 30.0 + 3.0, kTick);

    const ProbedMovie movie = probeMovie(path);
    ASSERT_TRUE(movie.opened);
    ASSERT_EQ(movie.streams.size(), 1U);
    const ProbedStream& video = movie.streams[0];
    EXPECT_EQ(video.type, AVMEDIA_TYPE_VIDEO);
    EXPECT_EQ(video.codecId, param.codecId);
    EXPECT_EQ(video.codecTag, QString::fromLatin1(param.tag));
    const QSize stored = param.storedWidthPixels > 0
        ? QSize(param.storedWidthPixels, param.storedHeightPixels)
        : QSize(param.widthPixels, param.heightPixels);
    EXPECT_EQ(video.widthPixels, stored.width());
    EXPECT_EQ(video.heightPixels, stored.height());

    ASSERT_EQ(video.samples.size(), std::size_t(1 + transitionPictures + 1));
    EXPECT_NEAR(video.samples.front().startSeconds, 0.0, kTick);
    EXPECT_NEAR(video.samples.front().durationSeconds, 5.0, kTick);
    for (int k = 1; k <= transitionPictures; ++k) {
        EXPECT_NEAR(video.samples[std::size_t(k)].durationSeconds, 1.0 / 30.0, kTick) << k;
        EXPECT_NEAR(video.samples[std::size_t(k)].startSeconds, 5.0 + (k - 1) / 30.0, kTick) << k;
    }
    EXPECT_NEAR(video.samples.back().durationSeconds, 3.0, kTick);
    EXPECT_TRUE(video.samples.front().keyFrame);

    std::vector<QImage> pictures = decodePictures(path);
    ASSERT_EQ(pictures.size(), video.samples.size());
    EXPECT_EQ(pictures.front().size(), stored);
    for (auto& picture : pictures) {
        picture = picture.copy(0, 0, param.widthPixels, param.heightPixels);
    }
    EXPECT_LE(meanChannelDifference(pictures.front(), first), param.maxMeanDifference);
    EXPECT_LE(meanChannelDifference(pictures.back(), second), param.maxMeanDifference);
    // The picture is neither shifted nor cropped: its right edge stripe ends where it did.
    const QRgb edge = pictures.front().pixel(param.widthPixels - 1, param.heightPixels / 3);
    const QRgb inside = pictures.front().pixel(param.widthPixels - 6, param.heightPixels / 3);
    EXPECT_GT(qRed(edge), 200);
    EXPECT_GT(qGreen(edge), 200);
    EXPECT_LT(qGreen(inside), 120);
    // The transition's pictures are the ones appended, in order.
    EXPECT_LE(meanChannelDifference(pictures[1], first), param.maxMeanDifference);
    EXPECT_LE(meanChannelDifference(pictures[std::size_t(transitionPictures)], second),
        param.maxMeanDifference);
}

INSTANTIATE_TEST_SUITE_P(Codecs, SlideshowMovie,
    ::testing::Values(SlideshowCase { "mp4v", AV_CODEC_ID_MPEG4, "mp4v", 320, 240, 4.0 },
        SlideshowCase { "mp4v", AV_CODEC_ID_MPEG4, "mp4v", 321, 241, 4.0 },
        SlideshowCase { "avc1", AV_CODEC_ID_H264, "avc1", 320, 240, 4.0 },
        SlideshowCase { "avc1", AV_CODEC_ID_H264, "avc1", 321, 241, 4.0, 322, 242 },
        SlideshowCase { "avc1", AV_CODEC_ID_H264, "avc1", 101, 76, 8.0, 102, 76 },
        SlideshowCase { "jpeg", AV_CODEC_ID_MJPEG, "jpeg", 320, 240, 4.0 },
        SlideshowCase { "jpeg", AV_CODEC_ID_MJPEG, "jpeg", 321, 241, 4.0 },
        SlideshowCase { "png ", AV_CODEC_ID_PNG, "png ", 320, 240, 0.0 },
        SlideshowCase { "png", AV_CODEC_ID_PNG, "png ", 321, 241, 0.0 }));

} // namespace

namespace {

TEST(PictureTrackWriter, RefusesWhatItCannotWrite)
{
    TempDir dir;
    struct FailureCase {
        const char* name;
        const char* codec;
        QString path;
        int width;
        int height;
        int expectedError; // 0: any AVERROR
    };
    const FailureCase cases[] = {
        { "unknown codec", "zzzz", dir.file("a.mov"), 320, 240, AVERROR_ENCODER_NOT_FOUND },
        { "empty size", "mp4v", dir.file("b.mov"), 0, 240, AVERROR(EINVAL) },
        { "negative size", "mp4v", dir.file("c.mov"), 320, -2, AVERROR(EINVAL) },
        { "size the codec refuses", "h263", dir.file("d.mov"), 320, 240, 0 },
        { "missing folder", "mp4v", dir.file("missing/e.mov"), 320, 240, AVERROR(ENOENT) },
    };
    for (const auto& c : cases) {
        PictureTrackWriter writer;
        writer.setCompressionCodec(QString::fromLatin1(c.codec));
        EXPECT_FALSE(writer.createTrack(c.path, c.width, c.height, 30.0)) << c.name;
        EXPECT_LT(writer.lastError(), 0) << c.name;
        if (c.expectedError != 0) {
            EXPECT_EQ(writer.lastError(), c.expectedError) << c.name;
        }
        EXPECT_FALSE(writer.isOpen()) << c.name;
    }

    PictureTrackWriter closed;
    EXPECT_FALSE(closed.addPicture(testPicture(8, 8, 0)));
    EXPECT_FALSE(closed.closeTrack());

    PictureTrackWriter open;
    ASSERT_TRUE(open.createTrack(dir.file("f.mov"), 64, 48, 30.0));
    EXPECT_FALSE(open.addPicture(QImage()));
    EXPECT_EQ(open.lastError(), AVERROR(EINVAL));
    EXPECT_FALSE(open.createTrack(dir.file("g.mov"), 64, 48, 30.0)) << "already open";
    EXPECT_TRUE(open.closeTrack());
}

TEST(PictureTrackWriter, TimeScaleHoldsMillisecondsAndTheFramePeriod)
{
    struct ScaleCase {
        double framesPerSecond;
        int limit;
        int expected;
    };
    for (const ScaleCase& c : { ScaleCase { 30.0, 10000000, 3000 },
             ScaleCase { 25.0, 10000000, 1000 }, ScaleCase { 24.0, 10000000, 3000 },
             ScaleCase { 0.5, 10000000, 1000 }, ScaleCase { 0.01, 10000000, 1000 },
             ScaleCase { 29.97, 10000000, 2997000 }, ScaleCase { 30000.0 / 1001.0, 65535, 30000 },
             ScaleCase { 29.97, 65535, 60000 }, ScaleCase { std::nan(""), 65535, 60000 },
             ScaleCase { -1.0, 10000000, 6000000 }, ScaleCase { 1e300, 65535, 60000 } }) {
        EXPECT_EQ(movieTimeScale(c.framesPerSecond, c.limit), c.expected)
            << c.framesPerSecond << " under " << c.limit;
    }
    EXPECT_EQ(secondsToTicks(std::nan(""), 3000), 0);
    EXPECT_EQ(secondsToTicks(1e300, 3000), std::int64_t(9.0e18));
    EXPECT_EQ(secondsToTicks(-1e300, 3000), -std::int64_t(9.0e18));
    EXPECT_EQ(secondsToTicks(0.004, 3000), 12);
}

TEST(PictureTrackWriter, FrameDurationReadBackIsTheDurationInForce)
{
    TempDir dir;
    PictureTrackWriter writer;
    ASSERT_TRUE(writer.createTrack(dir.file("m.mov"), 32, 32, 30.0));
    struct DurationCase {
        double asked;
        double inForce;
    };
    const double tick = 1.0 / 3000.0;
    for (const DurationCase& c : { DurationCase { 0.004, 0.004 }, DurationCase { 5.0, 5.0 },
             DurationCase { 1.0 / 30.0, 1.0 / 30.0 }, DurationCase { 0.0, tick },
             DurationCase { -3.0, tick }, DurationCase { std::nan(""), tick },
             DurationCase { 1e300, PictureTrackWriter::kMaxPictureSeconds } }) {
        writer.setFrameDuration(c.asked);
        EXPECT_NEAR(writer.frameDuration(), c.inForce, 1e-9) << c.asked;
    }
    EXPECT_TRUE(writer.closeTrack());
}

// At 29.97 frames per second no tick holds a frame period exactly under MPEG-4's
// limit; the pictures must still end where the asked-for time ends.
TEST(PictureTrackWriter, RoundingDoesNotAccumulate)
{
    TempDir dir;
    const QString path = dir.file("m.mov");
    PictureTrackWriter writer;
    ASSERT_TRUE(writer.createTrack(path, 32, 32, 29.97));
    writer.setFrameDuration(1.0 / 29.97);
    const QImage picture = testPicture(32, 32, 0);
    for (int k = 0; k < 300; ++k) {
        ASSERT_TRUE(writer.addPicture(picture));
    }
    ASSERT_TRUE(writer.closeTrack());
    const ProbedMovie movie = probeMovie(path);
    ASSERT_EQ(movie.streams.size(), 1U);
    ASSERT_EQ(movie.streams[0].samples.size(), 300U);
    const auto& last = movie.streams[0].samples.back();
    EXPECT_NEAR(last.startSeconds + last.durationSeconds, 300.0 / 29.97, 1.0 / 60000.0);
}

TEST(PictureTrackWriter, PictureLongerThanASampleHoldsIsSplit)
{
    TempDir dir;
    const QString path = dir.file("m.mov");
    PictureTrackWriter writer;
    writer.setCompressionCodec(QStringLiteral("jpeg"));
    ASSERT_TRUE(writer.createTrack(path, 32, 32, 30.0));
    const double sixtyHours = 60.0 * 3600.0;
    writer.setFrameDuration(sixtyHours);
    ASSERT_TRUE(writer.addPicture(testPicture(32, 32, 0)));
    writer.setFrameDuration(2.0);
    ASSERT_TRUE(writer.addPicture(testPicture(32, 32, 1)));
    ASSERT_TRUE(writer.closeTrack());

    const ProbedMovie movie = probeMovie(path);
    ASSERT_EQ(movie.streams.size(), 1U);
    const auto& samples = movie.streams[0].samples;
    ASSERT_GE(samples.size(), 3U);
    double total = 0.0;
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        total += samples[i].durationSeconds;
    }
    EXPECT_NEAR(total, sixtyHours, 1e-3);
    EXPECT_NEAR(samples.back().durationSeconds, 2.0, 1e-6);
    EXPECT_EQ(decodePictures(path).size(), samples.size());
}

// Pictures may be converted where they are made, on another thread, while the writer
// encodes: the movie is the same, and a frame made for another track is refused.
TEST(PictureTrackWriter, PicturesConvertedElsewhereMakeTheSameMovie)
{
    TempDir dir;
    const QString here = dir.file(QStringLiteral("here.mov"));
    const QString elsewhere = dir.file(QStringLiteral("elsewhere.mov"));
    std::vector<QImage> pictures;
    for (int k = 0; k < 3; ++k) {
        pictures.push_back(testPicture(64, 48, k));
    }

    PictureTrackWriter direct;
    ASSERT_TRUE(direct.createTrack(here, 64, 48, 30.0));
    for (const QImage& picture : pictures) {
        ASSERT_TRUE(direct.addPicture(picture));
    }
    ASSERT_TRUE(direct.closeTrack());

    PictureTrackWriter writer;
    ASSERT_TRUE(writer.createTrack(elsewhere, 64, 48, 30.0));
    const std::shared_ptr<PictureConverter> converter = writer.pictureConverter();
    ASSERT_NE(converter, nullptr);
    std::future<FramePtr> next
        = std::async(std::launch::async, [&] { return converter->convert(pictures[0]); });
    for (std::size_t k = 0; k < pictures.size(); ++k) {
        FramePtr frame = next.get();
        if (k + 1 < pictures.size()) {
            next = std::async(
                std::launch::async, [&, k] { return converter->convert(pictures[k + 1]); });
        }
        ASSERT_TRUE(writer.addConvertedPicture(std::move(frame)));
    }

    PictureTrackWriter other;
    ASSERT_TRUE(other.createTrack(dir.file(QStringLiteral("other.mov")), 32, 32, 30.0));
    EXPECT_FALSE(writer.addConvertedPicture(other.pictureConverter()->convert(pictures[0])));
    EXPECT_EQ(writer.lastError(), AVERROR(EINVAL));
    EXPECT_FALSE(writer.addConvertedPicture(nullptr));
    EXPECT_EQ(writer.lastError(), AVERROR(ENOMEM));
    ASSERT_TRUE(writer.closeTrack());
    EXPECT_EQ(writer.pictureConverter(), nullptr);
    EXPECT_TRUE(other.closeTrack());

    EXPECT_EQ(probeMovie(elsewhere).streams.at(0).samples.size(), pictures.size());
    EXPECT_EQ(readAll(elsewhere), readAll(here));
}

TEST(PictureTrackWriter, PicturesOfAnotherSizeOrFormatAreConverted)
{
    TempDir dir;
    const QString path = dir.file("m.mov");
    PictureTrackWriter writer;
    writer.setCompressionCodec(QStringLiteral("png "));
    ASSERT_TRUE(writer.createTrack(path, 40, 30, 30.0));
    QImage large(80, 60, QImage::Format_RGB888);
    large.fill(QColor(10, 200, 30));
    QImage premultiplied(40, 30, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(QColor(200, 100, 50));
    ASSERT_TRUE(writer.addPicture(large));
    ASSERT_TRUE(writer.addPicture(premultiplied));
    ASSERT_TRUE(writer.closeTrack());
    const std::vector<QImage> pictures = decodePictures(path);
    ASSERT_EQ(pictures.size(), 2U);
    EXPECT_EQ(pictures[0].size(), QSize(40, 30));
    EXPECT_EQ(pictures[0].pixel(20, 15), qRgb(10, 200, 30));
    EXPECT_EQ(pictures[1].pixel(20, 15), qRgb(200, 100, 50));
}

TEST(PictureTrackWriter, QualityReachesTheEncoder)
{
    for (const char* code : { "mp4v", "avc1", "jpeg" }) {
        qint64 previousSize = 0;
        for (const int qualityValue :
            { quality::Minimum, quality::Low, quality::High, quality::Lossless }) {
            TempDir dir;
            const QString path = dir.file("m.mov");
            PictureTrackWriter writer;
            writer.setSettings({ QString::fromLatin1(code), qualityValue, 0 });
            ASSERT_TRUE(writer.createTrack(path, 160, 120, 30.0));
            ASSERT_TRUE(writer.addPicture(testPicture(160, 120, 2)));
            ASSERT_TRUE(writer.closeTrack());
            const qint64 size = QFileInfo(path).size();
            EXPECT_GT(size, previousSize) << code << " at " << qualityValue;
            previousSize = size;
        }
    }
}

} // namespace

// A copy of the writer's timeline, planned ahead, ends every picture exactly where the
// writer then ends it, whatever the durations asked for (rounded, too short, not a
// number), and says as the writer does how long each picture lasts on its own.
TEST(PictureTimeline, APlanEndsWhereTheWriterEnds)
{
    TempDir dir;
    PictureTrackWriter writer;
    writer.setCompressionCodec(QStringLiteral("png "));
    ASSERT_TRUE(writer.createTrack(dir.file(QStringLiteral("movie.mov")), 16, 16, 29.97));
    const QImage picture = testPicture(16, 16, 0);
    PictureTimeline plan = writer.timeline();
    const double asked[] = { 1.2345, 1.0 / 29.97, 1.0 / 29.97, 0.004, 1e-9, std::nan(""), -3.0, 0.7,
        1.0 / 29.97, 3.333333 };
    for (const double seconds : asked) {
        SCOPED_TRACE(seconds);
        writer.setFrameDuration(seconds);
        EXPECT_EQ(plan.lastingSeconds(seconds), writer.frameDuration());
        const std::int64_t end = plan.append(seconds);
        ASSERT_TRUE(writer.addPicture(picture));
        EXPECT_EQ(plan.endSeconds(), writer.durationSeconds());
        EXPECT_EQ(double(end) / plan.timeScale(), writer.durationSeconds());
    }
}
