#include "platform/media/Yuv420Conversion.h"

#include "platform/media/FfmpegPtr.h"

extern "C" {
#include <libavutil/opt.h>
}

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <random>
#include <vector>

using namespace media;

namespace {

struct Planes {
    int widthPixels = 0;
    int heightPixels = 0;
    std::vector<std::uint8_t> luma;
    std::vector<std::uint8_t> blue;
    std::vector<std::uint8_t> red;

    Planes(int width, int height)
        : widthPixels(width)
        , heightPixels(height)
        , luma(std::size_t(width) * std::size_t(height))
        , blue(std::size_t(width / 2) * std::size_t(height / 2))
        , red(blue.size())
    { }

    [[nodiscard]] Yuv420Planes target()
    {
        return { luma.data(), widthPixels, blue.data(), widthPixels / 2, red.data(),
            widthPixels / 2 };
    }
};

Rgb32Pixels pixelsOf(const QImage& picture)
{
    return { picture.constBits(), picture.bytesPerLine(), picture.width(), picture.height() };
}

enum class Pattern { Noise, Gradient, HardEdges };

// Noise reaches every rounding case; hard edges of saturated colours reach the ends of
// the ranges, where the clamps matter.
QImage drawPicture(int width, int height, Pattern pattern)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    std::mt19937 random(7);
    static const QRgb saturated[] = { qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255),
        qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 0, 255) };
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < width; ++x) {
            switch (pattern) {
            case Pattern::Noise:
                row[x] = QRgb(random());
                break;
            case Pattern::Gradient:
                row[x] = qRgba(x * 255 / width, y * 255 / height, (x + y) & 0xFF, 128);
                break;
            case Pattern::HardEdges:
                row[x] = saturated[(x / 3 + y / 5) % 6];
                break;
            }
        }
    }
    return picture;
}

// The same conversion through swscale, set up as the picture converter sets it up.
Planes swscaleConversion(const QImage& picture, bool fullRange)
{
    const int width = picture.width();
    const int height = picture.height();
    Planes planes(width, height);
    SwsContextPtr scaler(sws_alloc_context());
    SwsContext* context = scaler.get();
    const bool configured = context != nullptr && av_opt_set_int(context, "srcw", width, 0) >= 0
        && av_opt_set_int(context, "srch", height, 0) >= 0
        && av_opt_set_int(context, "src_format", AV_PIX_FMT_RGB32, 0) >= 0
        && av_opt_set_int(context, "dstw", width, 0) >= 0
        && av_opt_set_int(context, "dsth", height, 0) >= 0
        && av_opt_set_int(context, "dst_format", AV_PIX_FMT_YUV420P, 0) >= 0
        && av_opt_set_int(
               context, "sws_flags", SWS_BILINEAR | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, 0)
            >= 0
        && sws_init_context(context, nullptr, nullptr) >= 0;
    EXPECT_TRUE(configured);
    if (!configured) {
        return planes;
    }
    const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
    sws_setColorspaceDetails(
        context, coefficients, 1, coefficients, fullRange ? 1 : 0, 0, 1 << 16, 1 << 16);
    const std::uint8_t* source[4] = { picture.constBits(), nullptr, nullptr, nullptr };
    const int sourceStrides[4] = { int(picture.bytesPerLine()), 0, 0, 0 };
    std::uint8_t* target[4]
        = { planes.luma.data(), planes.blue.data(), planes.red.data(), nullptr };
    const int targetStrides[4] = { width, width / 2, width / 2, 0 };
    sws_scale(context, source, sourceStrides, 0, height, target, targetStrides);
    return planes;
}

Planes directConversion(const QImage& picture, bool fullRange, int bandChromaRows)
{
    Planes planes(picture.width(), picture.height());
    const Yuv420Conversion conversion(fullRange);
    const int chromaRows = picture.height() / 2;
    // Bands from the bottom up, so no band leans on another having run first.
    const int bands = (chromaRows + bandChromaRows - 1) / bandChromaRows;
    for (int band = bands - 1; band >= 0; --band) {
        conversion.convertRows(pixelsOf(picture), planes.target(), band * bandChromaRows,
            std::min(chromaRows, (band + 1) * bandChromaRows));
    }
    return planes;
}

int largestDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    int largest = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        largest = std::max(largest, std::abs(int(a[i]) - int(b[i])));
    }
    return largest;
}

struct ConversionCase {
    int widthPixels;
    int heightPixels;
    Pattern pattern;
    bool fullRange;
    int bandChromaRows;
};

void PrintTo(const ConversionCase& c, std::ostream* os)
{
    *os << c.widthPixels << "x" << c.heightPixels << " pattern " << int(c.pattern)
        << (c.fullRange ? " full range" : " video range") << " bands of " << c.bandChromaRows;
}

class Yuv420ConversionMatchesSwscale : public ::testing::TestWithParam<ConversionCase> { };

// The movies must not change when the conversion does: every plane is swscale's, to the
// last bit, however the rows are shared out.
TEST_P(Yuv420ConversionMatchesSwscale, EveryPlaneToTheBit)
{
    const ConversionCase& param = GetParam();
    const QImage picture = drawPicture(param.widthPixels, param.heightPixels, param.pattern);
    ASSERT_TRUE(Yuv420Conversion::handlesSize(param.widthPixels, param.heightPixels));
    const Planes expected = swscaleConversion(picture, param.fullRange);
    const Planes converted = directConversion(picture, param.fullRange, param.bandChromaRows);
    EXPECT_EQ(largestDifference(converted.luma, expected.luma), 0);
    EXPECT_EQ(largestDifference(converted.blue, expected.blue), 0);
    EXPECT_EQ(largestDifference(converted.red, expected.red), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Yuv420ConversionMatchesSwscale,
    ::testing::Values(ConversionCase { 1920, 1080, Pattern::Noise, false, 1000 },
        ConversionCase { 1920, 1080, Pattern::Gradient, true, 17 },
        ConversionCase { 640, 480, Pattern::HardEdges, false, 3 },
        ConversionCase { 640, 480, Pattern::HardEdges, true, 1 },
        ConversionCase { 1278, 722, Pattern::Noise, true, 7 },
        ConversionCase { 8, 8, Pattern::Noise, false, 1 },
        ConversionCase { 18, 10, Pattern::Gradient, false, 2 },
        // Rows that end part way through the blocks that are converted at once.
        ConversionCase { 1950, 40, Pattern::Noise, false, 5 },
        ConversionCase { 1950, 40, Pattern::Noise, true, 6 },
        ConversionCase { 34, 12, Pattern::HardEdges, true, 4 }));

// Below these sizes swscale filters otherwise, and odd sizes need its edge handling:
// those pictures stay with swscale.
TEST(Yuv420Conversion, HandlesEvenSizesFromEightUp)
{
    EXPECT_TRUE(Yuv420Conversion::handlesSize(8, 8));
    EXPECT_TRUE(Yuv420Conversion::handlesSize(1920, 1080));
    EXPECT_FALSE(Yuv420Conversion::handlesSize(6, 100));
    EXPECT_FALSE(Yuv420Conversion::handlesSize(100, 6));
    EXPECT_FALSE(Yuv420Conversion::handlesSize(1921, 1080));
    EXPECT_FALSE(Yuv420Conversion::handlesSize(1920, 1081));
}

} // namespace
