#include "moviebuild/transitions/RowPool.h"
#include "moviebuild/transitions/TransitionCodes.h"
#include "moviebuild/transitions/TransitionEffect.h"
#include "moviebuild/transitions/TransitionMap.h"
#include "moviebuild/transitions/Yuv420Blend.h"
#include "platform/media/PictureConverter.h"
#include "platform/media/VideoEncoder.h"

#include <QImage>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace transitions;

int half(int samples)
{
    return (samples + 1) / 2;
}

// A 4:2:0 picture in its own buffers, rows of any length apart, with padding around.
struct Planes {
    Planes(int shownWidth, int shownHeight, int extraBytesPerLine, int paddingColumns = 0,
        int paddingRows = 0)
        : width(shownWidth)
        , height(shownHeight)
        , paddedWidth(shownWidth + paddingColumns)
        , paddedHeight(shownHeight + paddingRows)
    {
        for (int plane = 0; plane < 3; ++plane) {
            const int samples = plane == 0 ? paddedWidth : half(paddedWidth);
            const int rows = plane == 0 ? paddedHeight : half(paddedHeight);
            bytesPerLine[plane] = samples + extraBytesPerLine + plane;
            bytes[plane].assign(static_cast<std::size_t>(bytesPerLine[plane] * rows), 0xA5);
        }
    }

    std::uint8_t& at(int plane, int x, int y)
    {
        return bytes[plane][static_cast<std::size_t>(y * bytesPerLine[plane] + x)];
    }
    [[nodiscard]] std::uint8_t at(int plane, int x, int y) const
    {
        return bytes[plane][static_cast<std::size_t>(y * bytesPerLine[plane] + x)];
    }
    [[nodiscard]] int planeWidth(int plane) const { return plane == 0 ? width : half(width); }
    [[nodiscard]] int planeHeight(int plane) const { return plane == 0 ? height : half(height); }

    [[nodiscard]] ConstYuv420Rows rows() const
    {
        return { { bytes[0].data(), bytes[1].data(), bytes[2].data() },
            { bytesPerLine[0], bytesPerLine[1], bytesPerLine[2] } };
    }
    [[nodiscard]] Yuv420Rows rowsToWrite()
    {
        return { { bytes[0].data(), bytes[1].data(), bytes[2].data() },
            { bytesPerLine[0], bytesPerLine[1], bytesPerLine[2] }, paddedWidth, paddedHeight };
    }

    int width;
    int height;
    int paddedWidth;
    int paddedHeight;
    std::array<std::ptrdiff_t, 3> bytesPerLine {};
    std::array<std::vector<std::uint8_t>, 3> bytes;
};

Planes noisePlanes(int width, int height, int extraBytesPerLine, quint32 seed)
{
    Planes planes(width, height, extraBytesPerLine);
    quint32 state = seed;
    for (auto& plane : planes.bytes) {
        for (auto& byte : plane) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<std::uint8_t>(state >> 24);
        }
    }
    return planes;
}

std::uint8_t mixed(int from, int to, int weight)
{
    return static_cast<std::uint8_t>((from * (256 - weight) + to * weight) >> 8);
}

// Checks every sample of out against the weights its pixels get, one at a time, and
// that the padding repeats the last row and column of each plane.
void expectComposedSampleBySample(const Planes& from, const Planes& to, const Planes& out,
    const std::function<int(int, int)>& weightAt)
{
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            ASSERT_EQ(out.at(0, x, y), mixed(from.at(0, x, y), to.at(0, x, y), weightAt(x, y)))
                << "luma at " << x << "," << y;
        }
    }
    for (int y = 0; y < half(out.height); ++y) {
        for (int x = 0; x < half(out.width); ++x) {
            const int right = std::min(2 * x + 1, out.width - 1);
            const int below = std::min(2 * y + 1, out.height - 1);
            const int weight = (weightAt(2 * x, 2 * y) + weightAt(right, 2 * y)
                                   + weightAt(2 * x, below) + weightAt(right, below) + 2)
                >> 2;
            for (int plane = 1; plane < 3; ++plane) {
                ASSERT_EQ(
                    out.at(plane, x, y), mixed(from.at(plane, x, y), to.at(plane, x, y), weight))
                    << "plane " << plane << " at " << x << "," << y;
            }
        }
    }
    for (int plane = 0; plane < 3; ++plane) {
        const int lastColumn = out.planeWidth(plane) - 1;
        const int lastRow = out.planeHeight(plane) - 1;
        const int paddedWidth = plane == 0 ? out.paddedWidth : half(out.paddedWidth);
        const int paddedHeight = plane == 0 ? out.paddedHeight : half(out.paddedHeight);
        for (int y = 0; y < paddedHeight; ++y) {
            for (int x = 0; x < paddedWidth; ++x) {
                if (x <= lastColumn && y <= lastRow) {
                    continue;
                }
                ASSERT_EQ(out.at(plane, x, y),
                    out.at(plane, std::min(x, lastColumn), std::min(y, lastRow)))
                    << "padding of plane " << plane << " at " << x << "," << y;
            }
        }
    }
}

// Every sample of a wipe and of the cross-fade is mixed by its pixels' weights, on frames
// whose rows end inside a group of 64, of 32 and of a vector's width, at odd sizes and
// with padding, whether the vector code or the plain loops did it, on one thread or many.
TEST(TransitionYuv420, EverySampleMixesByItsPixelsWeightsWithOrWithoutVectorCode)
{
    struct Size {
        int width;
        int height;
        bool everyCode;
    };
    RowPool pool(3);
    for (const Size size : { Size { 333, 61, true }, Size { 1, 1, false }, Size { 65, 3, false },
             Size { 130, 2, false }, Size { 97, 7, false } }) {
        const Planes from = noisePlanes(size.width, size.height, 5, 11);
        const Planes to = noisePlanes(size.width, size.height, 9, 12);
        std::vector<int> codes { kCrossFadeCode, 1, 3, 41, 119, 201, 301, 350 };
        if (size.everyCode) {
            codes.assign(allWipeCodes().begin(), allWipeCodes().end());
            codes.push_back(kCrossFadeCode);
        }
        for (const int code : codes) {
            const auto effect = TransitionEffect::prepare(code, QSize(size.width, size.height));
            ASSERT_TRUE(effect.has_value()) << code;
            for (const double progress : { 0.25, 0.5, 0.8 }) {
                const int step = progressStep(progress);
                const auto weightAt = [&](int x, int y) {
                    return effect->map() != nullptr ? incomingWeight(effect->map()->row(y)[x], step)
                                                    : crossFadeWeight(progress);
                };
                for (const VectorCode vectors : { VectorCode::Fastest, VectorCode::None }) {
                    SCOPED_TRACE(testing::Message()
                        << size.width << "x" << size.height << " code " << code << " progress "
                        << progress << (vectors == VectorCode::None ? " plain" : " vectors"));
                    Planes out(size.width, size.height, 3, size.width % 2 + 2, 3);
                    effect->compose420(from.rows(), to.rows(), out.rowsToWrite(), progress,
                        vectors == VectorCode::Fastest ? &pool : nullptr, vectors);
                    expectComposedSampleBySample(from, to, out, weightAt);
                    if (HasFatalFailure()) {
                        return;
                    }
                }
            }
        }
    }
}

// A movie-like picture: smooth colours with a little grain, as photos have.
QImage photo(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 state = static_cast<quint32>(seed) * 7919u + 3u;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            const int grain = static_cast<int>(state >> 29) - 4;
            const double u = static_cast<double>(x) / width;
            const double v = static_cast<double>(y) / height;
            const auto channel
                = [&](double value) { return std::clamp(static_cast<int>(value) + grain, 0, 255); };
            line[x] = seed % 2 == 0
                ? qRgb(channel(40 + 180 * u), channel(200 - 150 * v), channel(90 + 50 * (u + v)))
                : qRgb(channel(220 - 160 * v), channel(60 + 150 * u), channel(200 - 120 * u));
        }
    }
    return image;
}

// An encoder's converter, for the frames a build composes into. H.264 pads an odd size to
// an even one.
class EncoderFrames {
public:
    explicit EncoderFrames(QSize size, const QString& codec = QStringLiteral("mp4v"))
        : encoder_(media::openVideoEncoder(
            { media::CompressionSettings { codec }, size.width(), size.height() }))
    {
        if (encoder_) {
            converter_ = std::make_unique<media::PictureConverter>(encoder_);
        }
    }

    [[nodiscard]] bool ready() const
    {
        return converter_ && converter_->makesYuv420(encoder_.widthPixels, encoder_.heightPixels);
    }
    [[nodiscard]] QSize codedSize() const
    {
        return { encoder_.codedWidth(), encoder_.codedHeight() };
    }
    [[nodiscard]] media::FramePtr convert(const QImage& picture) const
    {
        return converter_->convert(picture);
    }

    // The picture composed straight in 4:2:0 into a frame of the converter's.
    [[nodiscard]] media::FramePtr composed(const TransitionEffect& effect, const AVFrame& from,
        const AVFrame& to, double progress) const
    {
        media::FramePtr out = converter_->emptyFrame();
        if (out) {
            std::fill_n(out->buf[0]->data, out->buf[0]->size, 0x5A);
            effect.compose420(rowsOf(from), rowsOf(to),
                { { out->data[0], out->data[1], out->data[2] },
                    { out->linesize[0], out->linesize[1], out->linesize[2] }, out->width,
                    out->height },
                progress);
        }
        return out;
    }

    static ConstYuv420Rows rowsOf(const AVFrame& frame)
    {
        return { { frame.data[0], frame.data[1], frame.data[2] },
            { frame.linesize[0], frame.linesize[1], frame.linesize[2] } };
    }

private:
    media::VideoEncoder encoder_;
    std::unique_ptr<media::PictureConverter> converter_;
};

// The largest difference between two frames in each plane, over every byte the encoder
// reads (the coded size, padding included).
std::array<int, 3> largestDifferences(const AVFrame& a, const AVFrame& b)
{
    std::array<int, 3> largest {};
    for (int plane = 0; plane < 3; ++plane) {
        const int width = plane == 0 ? a.width : half(a.width);
        const int height = plane == 0 ? a.height : half(a.height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                largest[plane] = std::max(largest[plane],
                    std::abs(a.data[plane][y * a.linesize[plane] + x]
                        - b.data[plane][y * b.linesize[plane] + x]));
            }
        }
    }
    return largest;
}

// At progress 0 and 1 (and before 1 for no transition) the composed frame is the
// converted outgoing or incoming picture, every byte the encoder reads, padding included.
TEST(TransitionYuv420, TheEndsAreTheConvertedPicturesByteForByte)
{
    struct End {
        double progress;
        bool incoming;
    };
    const int randomMatrix = *resolveTransitionCode(
        kRandomMatrixGroupCode, [](std::size_t count) { return count / 2; });
    for (const auto& [size, codec] : { std::pair(QSize(333, 61), QStringLiteral("avc1")),
             std::pair(QSize(64, 48), QStringLiteral("mp4v")) }) {
        const EncoderFrames frames(size, codec);
        ASSERT_TRUE(frames.ready());
        ASSERT_EQ(
            frames.codedSize(), QSize((size.width() + 1) / 2 * 2, (size.height() + 1) / 2 * 2));
        const media::FramePtr from = frames.convert(photo(size.width(), size.height(), 1));
        const media::FramePtr to = frames.convert(photo(size.width(), size.height(), 2));
        ASSERT_TRUE(from && to);
        for (const int code :
            { kCrossFadeCode, kNoTransitionCode, 1, 3, 201, 105, 301, randomMatrix }) {
            const auto effect = TransitionEffect::prepare(code, size);
            ASSERT_TRUE(effect.has_value()) << code;
            std::vector<End> ends { { 0.0, false }, { 1.0, true } };
            if (code == kNoTransitionCode) {
                ends.push_back({ 0.5, false });
            }
            for (const End end : ends) {
                const media::FramePtr out = frames.composed(*effect, *from, *to, end.progress);
                ASSERT_TRUE(out);
                EXPECT_EQ(largestDifferences(*out, end.incoming ? *to : *from),
                    (std::array<int, 3> { 0, 0, 0 }))
                    << size.width() << "x" << size.height() << " code " << code << " progress "
                    << end.progress;
            }
        }
    }
}

// Composing in 4:2:0 gives the movie the 32-bit composition would have given, within
// rounding. Luma: a pixel's luma is linear in its colour, so the two differ only by the
// rounding of the mix and of the conversion, at most 1 level. Colour: where a picture's
// colour is even over a sample's pixels, the two differ only in how the weights of the
// pixels around it are averaged. The converter filters colour down with weights 1, 3,
// 3, 1 over four rows, the composition takes the mean of the sample's two rows, so at a
// sharp edge between its rows the two weights differ by up to 1/8 of the pictures' colour
// difference there, plus 3 levels for the rounding of both roads and the grain within
// a sample's pixels. At an odd size the converter's
// general path spaces its colour samples unevenly (333 pixels into 167 samples) and
// its last column reads past the row, so there only luma is compared.
TEST(TransitionYuv420, IsTheRgbCompositionConvertedWithinRounding)
{
    struct Case {
        QSize size;
        std::vector<int> codes;
        QString codec;
        bool compareColour;
    };
    std::vector<int> every(allWipeCodes().begin(), allWipeCodes().end());
    every.push_back(kCrossFadeCode);
    const std::vector<Case> cases { { QSize(334, 62), every, QStringLiteral("mp4v"), true },
        { QSize(333, 61), every, QStringLiteral("avc1"), false },
        { QSize(1920, 1080), { kCrossFadeCode, 1, 201 }, QStringLiteral("mp4v"), true } };
    RowPool pool;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width() << "x" << c.size.height());
        const EncoderFrames frames(c.size, c.codec);
        ASSERT_TRUE(frames.ready());
        const QImage a = photo(c.size.width(), c.size.height(), 4);
        const QImage b = photo(c.size.width(), c.size.height(), 5);
        const media::FramePtr from = frames.convert(a);
        const media::FramePtr to = frames.convert(b);
        ASSERT_TRUE(from && to);
        const std::array<int, 3> apart = largestDifferences(*from, *to);
        const auto colourBound
            = [&](int plane) { return c.compareColour ? (apart[plane] + 7) / 8 + 3 : 255; };
        const std::array<int, 3> bounds { 1, colourBound(1), colourBound(2) };
        for (const int code : c.codes) {
            const auto effect = TransitionEffect::prepare(code, c.size, &pool);
            ASSERT_TRUE(effect.has_value()) << code;
            for (const double progress : { 0.3, 0.5, 0.8 }) {
                const media::FramePtr out = frames.composed(*effect, *from, *to, progress);
                const media::FramePtr reference
                    = frames.convert(effect->picture(a, b, progress, &pool));
                ASSERT_TRUE(out && reference);
                const std::array<int, 3> differences = largestDifferences(*out, *reference);
                for (int plane = 0; plane < 3; ++plane) {
                    EXPECT_LE(differences[plane], bounds[plane])
                        << "plane " << plane << " code " << code << " progress " << progress;
                }
            }
        }
    }
}

} // namespace
