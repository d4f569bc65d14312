#include "platform/media/PictureConverter.h"

#include "platform/media/VideoEncoder.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <cstdlib>

using namespace media;

namespace {

struct OddSizeCase {
    const char* codec;
    int widthPixels;
    int heightPixels;
};

void PrintTo(const OddSizeCase& c, std::ostream* os)
{
    *os << c.codec << " " << c.widthPixels << "x" << c.heightPixels;
}

class PictureConverterOddWidth : public ::testing::TestWithParam<OddSizeCase> { };

// 4:2:0 colour is taken from pairs of pixels. On a picture of odd width (H.264 pads it to
// an even coded width) the last pair has one pixel only; its colour must be that pixel's,
// never the first pixel of the row below, nor whatever lies past the picture's last row.
TEST_P(PictureConverterOddWidth, LastColourColumnTakesTheRowsOwnLastPixel)
{
    const OddSizeCase c = GetParam();
    const VideoEncoder encoder = openVideoEncoder(
        { CompressionSettings { QString::fromLatin1(c.codec) }, c.widthPixels, c.heightPixels });
    ASSERT_TRUE(encoder) << encoder.error;
    PictureConverter converter(encoder);

    // Grey everywhere, the last column green, and the first column (read by mistake as
    // the last column's partner) bright blue.
    QImage picture(c.widthPixels, c.heightPixels, QImage::Format_RGB32);
    picture.fill(QColor(128, 128, 128));
    for (int y = 0; y < picture.height(); ++y) {
        picture.setPixel(picture.width() - 1, y, qRgb(0, 160, 0));
        picture.setPixel(0, y, qRgb(0, 0, 255));
    }
    const FramePtr frame = converter.convert(picture);
    ASSERT_NE(frame, nullptr);

    // Green has Cb below the middle; blue's is far above it. Mixed with blue, the last
    // column's Cb rises past the middle.
    const int lastColour = (c.widthPixels - 1) / 2;
    for (const int row : { c.heightPixels / 4, (c.heightPixels - 1) / 2 }) {
        EXPECT_LT(frame->data[1][row * frame->linesize[1] + lastColour], 110) << "row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Codecs, PictureConverterOddWidth,
    ::testing::Values(OddSizeCase { "avc1", 333, 61 }, OddSizeCase { "avc1", 333, 62 }));

} // namespace
