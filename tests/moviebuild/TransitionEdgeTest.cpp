// Follows the moving edge of a bar, an iris and a clock wipe through every picture of a long
// transition at full HD: it must move by the same amount each picture, stay narrow and
// soft, and sit where the progress puts it.
#include "moviebuild/transitions/RowPool.h"
#include "moviebuild/transitions/TransitionCodes.h"
#include "moviebuild/transitions/TransitionSequence.h"
#include "moviebuild/transitions/WipeMapBuilder.h"
#include "moviebuild/transitions/WipeShape.h"

#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <vector>

namespace {

using namespace transitions;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr int kFrameCount = 149; // 150 pictures, progress k / 149
constexpr double kCentreX = kWidth / 2.0;
constexpr double kCentreY = kHeight / 2.0;
constexpr double kPi = std::numbers::pi;

QImage solid(QRgb colour)
{
    QImage image(kWidth, kHeight, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// How much of the incoming white a pixel shows over the outgoing black, 0..1.
double coverage(const QImage& picture, int x, int y)
{
    return qBlue(reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x]) / 255.0;
}

bool isMixed(const QImage& picture, int x, int y)
{
    const int blue = qBlue(reinterpret_cast<const QRgb*>(picture.constScanLine(y))[x]);
    return blue != 0 && blue != 255;
}

struct EdgeReading {
    double position = 0; // pixels along the edge's way
    // From the outermost mixed pixel to the other, measured square to the edge and
    // counting both pixels whole.
    double bandWidth = 0;
};

struct EdgeCase {
    int code;
    const char* name;
    // Where the edge should be at a progress, in the same pixels as the reading; nothing
    // where this measure cannot follow it (an iris that has grown past the frame's sides).
    std::function<std::optional<double>(double progress)> expected;
    std::function<EdgeReading(const QImage&, double progress)> read;
};

// A bar from the left: on a row, the incoming part's length is the sum of the coverages.
// Rows at the top, the middle and the bottom must agree.
EdgeReading readBar(const QImage& picture, double)
{
    EdgeReading reading;
    std::vector<double> lengths;
    for (const int y : { 0, kHeight / 2, kHeight - 1 }) {
        double length = 0;
        int firstMixed = kWidth;
        int lastMixed = -1;
        for (int x = 0; x < kWidth; ++x) {
            length += coverage(picture, x, y);
            if (isMixed(picture, x, y)) {
                firstMixed = std::min(firstMixed, x);
                lastMixed = std::max(lastMixed, x);
            }
        }
        lengths.push_back(length);
        reading.bandWidth = std::max(reading.bandWidth, double(lastMixed - firstMixed + 1));
    }
    EXPECT_DOUBLE_EQ(lengths.front(), lengths.back());
    reading.position = lengths[1];
    return reading;
}

// A circle from the centre: along the row below the centre, its radius.
EdgeReading readCircle(const QImage& picture, double)
{
    EdgeReading reading;
    const int y = kHeight / 2;
    int firstMixed = kWidth;
    int lastMixed = -1;
    for (int x = kWidth / 2; x < kWidth; ++x) {
        reading.position += coverage(picture, x, y);
        if (isMixed(picture, x, y)) {
            firstMixed = std::min(firstMixed, x);
            lastMixed = std::max(lastMixed, x);
        }
    }
    reading.bandWidth = std::max(0, lastMixed - firstMixed + 1);
    return reading;
}

// A clock hand from twelve o'clock: the swept share of a disc round the centre gives the
// hand's angle, read as the arc it has travelled on the disc's rim. The band is read in
// a ring half way out, square to the hand.
constexpr double kDiscRadius = 500;
constexpr double kRingRadius = 300;

EdgeReading readClock(const QImage& picture, double progress)
{
    const double hand = 2 * kPi * progress;
    const double handX = std::sin(hand);
    const double handY = -std::cos(hand);
    double swept = 0;
    int pixels = 0;
    double nearest = HUGE_VAL;
    double farthest = -HUGE_VAL;
    for (int y = static_cast<int>(kCentreY - kDiscRadius);
         y < static_cast<int>(kCentreY + kDiscRadius); ++y) {
        for (int x = static_cast<int>(kCentreX - kDiscRadius);
             x < static_cast<int>(kCentreX + kDiscRadius); ++x) {
            const double dx = x + 0.5 - kCentreX;
            const double dy = y + 0.5 - kCentreY;
            const double radius = std::hypot(dx, dy);
            if (radius >= kDiscRadius) {
                continue;
            }
            ++pixels;
            swept += coverage(picture, x, y);
            // Square to the hand, on its side of the centre; the starting line at twelve
            // o'clock is a seam, not the moving edge.
            const bool onHandSide = dx * handX + dy * handY > 0;
            const bool onSeam = dy < 0 && std::abs(dx) < 3;
            if (std::abs(radius - kRingRadius) < 10 && onHandSide && !onSeam
                && isMixed(picture, x, y)) {
                const double across = dx * -handY + dy * handX;
                nearest = std::min(nearest, across);
                farthest = std::max(farthest, across);
            }
        }
    }
    EdgeReading reading;
    reading.position = 2 * kPi * swept / pixels * kDiscRadius;
    reading.bandWidth = farthest >= nearest ? farthest - nearest + 1 : 0;
    return reading;
}

TEST(TransitionEdge, MovesEvenlyStaysNarrowAndFollowsTheProgressAtFullHd)
{
    const double cornerDistance = std::hypot(kCentreX - 0.5, kCentreY - 0.5);
    const std::vector<EdgeCase> cases {
        { 1, "bar", [](double p) { return std::optional(p * kWidth); }, readBar },
        { 119, "circle",
            [cornerDistance](double p) {
                const double radius = p * cornerDistance;
                return radius < kCentreX - 10 ? std::optional(radius) : std::nullopt;
            },
            readCircle },
        { 201, "clock", [](double p) { return std::optional(p * 2 * kPi * kDiscRadius); },
            readClock },
    };
    const QImage black = solid(qRgb(0, 0, 0));
    const QImage white = solid(qRgb(255, 255, 255));
    for (const EdgeCase& edge : cases) {
        SCOPED_TRACE(edge.name);
        const auto sequence = TransitionSequence::create(edge.code, black, white, kFrameCount);
        ASSERT_TRUE(sequence.has_value());
        std::vector<double> steps;
        std::optional<double> previous;
        for (int k = 0; k <= kFrameCount; ++k) {
            const double progress = sequence->progressAt(k);
            const std::optional<double> expected = edge.expected(progress);
            if (!expected) {
                break;
            }
            const EdgeReading reading = edge.read(sequence->picture(k), progress);
            EXPECT_NEAR(reading.position, *expected, 1.0) << "picture " << k;
            EXPECT_LE(reading.bandWidth, 3.0) << "picture " << k;
            if (previous) {
                steps.push_back(reading.position - *previous);
            }
            previous = reading.position;
        }
        ASSERT_GT(steps.size(), 100u);
        const auto [smallest, largest] = std::minmax_element(steps.begin(), steps.end());
        EXPECT_LE(*largest - *smallest, 1.0)
            << "steps of " << *smallest << " to " << *largest << " pixels";
        EXPECT_GT(*smallest, 0.0);
    }
}

TEST(TransitionEdge, MovesEvenlyOnTheLargestFramesAcrossAndDown)
{
    // A line of pixels 4096 long is enough to show the steps of a coarse map: a bar across
    // a wide frame and one down a tall frame, each read as the incoming part's length.
    constexpr int kLength = 4096;
    struct Line {
        int code;
        QSize size;
    };
    for (const Line line : { Line { 1, QSize(kLength, 2) }, Line { 2, QSize(2, kLength) } }) {
        SCOPED_TRACE(line.code);
        QImage black(line.size, QImage::Format_ARGB32);
        black.fill(qRgb(0, 0, 0));
        QImage white(line.size, QImage::Format_ARGB32);
        white.fill(qRgb(255, 255, 255));
        const auto sequence = TransitionSequence::create(line.code, black, white, kFrameCount);
        ASSERT_TRUE(sequence.has_value());
        std::vector<double> steps;
        double previous = 0;
        for (int k = 1; k <= kFrameCount; ++k) {
            const QImage picture = sequence->picture(k);
            double length = 0;
            int mixed = 0;
            for (int i = 0; i < kLength; ++i) {
                const int x = line.code == 1 ? i : 0;
                const int y = line.code == 1 ? 0 : i;
                length += coverage(picture, x, y);
                mixed += isMixed(picture, x, y) ? 1 : 0;
            }
            EXPECT_NEAR(length, sequence->progressAt(k) * kLength, 1.0) << "picture " << k;
            EXPECT_LE(mixed, 3) << "picture " << k;
            steps.push_back(length - previous);
            previous = length;
        }
        const auto [smallest, largest] = std::minmax_element(steps.begin(), steps.end());
        EXPECT_LE(*largest - *smallest, 1.0)
            << "steps of " << *smallest << " to " << *largest << " pixels";
    }
}

TEST(TransitionEdge, BarsBoxesAndBarnDoorsBuiltFromARowAndAColumnMatchPixelByPixel)
{
    // Sizes with one row or column, odd ones, and one where the boxes' corners meet on
    // many rows at once.
    RowPool pool(3);
    for (const QSize size :
        { QSize(1, 1), QSize(2, 1), QSize(1, 9), QSize(7, 5), QSize(37, 100), QSize(640, 360) }) {
        const FrameSize frame { static_cast<float>(size.width()),
            static_cast<float>(size.height()) };
        for (const int code : { 1, 2, 3, 4, 5, 6, 7, 8, 21, 22, 23, 24, 25, 26 }) {
            const std::optional<WipeShape> shape = edgeWipeShape(code, frame);
            ASSERT_TRUE(shape.has_value() && shape->separable.has_value()) << code;
            WipeShape pixelByPixel = *shape;
            pixelByPixel.separable.reset();
            const TransitionMap fast = buildShapeMap(*shape, size, &pool);
            const TransitionMap slow = buildShapeMap(pixelByPixel, size, &pool);
            const auto pixels = static_cast<std::size_t>(size.width()) * size.height();
            const auto mismatch
                = std::mismatch(fast.points.get(), fast.points.get() + pixels, slow.points.get());
            ASSERT_EQ(mismatch.first, fast.points.get() + pixels)
                << "code " << code << " at " << size.width() << "x" << size.height() << ", pixel "
                << (mismatch.first - fast.points.get());
            const auto groups = static_cast<std::size_t>(fast.groupsPerRow) * size.height();
            for (std::size_t i = 0; i < groups; ++i) {
                ASSERT_EQ(fast.spans[i].lastOutgoing, slow.spans[i].lastOutgoing) << code;
                ASSERT_EQ(fast.spans[i].firstIncoming, slow.spans[i].firstIncoming) << code;
            }
        }
    }
}

TEST(TransitionEdge, AShapesRowsHoldTheOrdersItGivesPixelByPixel)
{
    // Pivots and centres fall on pixel centres at odd sizes, and some halves of the
    // frame hold a single column or row.
    for (const QSize size : { QSize(1, 9), QSize(7, 5), QSize(2, 3), QSize(333, 61) }) {
        const FrameSize frame { static_cast<float>(size.width()),
            static_cast<float>(size.height()) };
        for (const int code : allWipeCodes()) {
            std::optional<WipeShape> shape = edgeWipeShape(code, frame);
            for (const auto& family : { irisWipeShape, radialWipeShape, matrixWipeShape }) {
                shape = shape ? shape : family(code, frame);
            }
            ASSERT_TRUE(shape.has_value()) << code;
            if (!shape->rowOrders) {
                continue;
            }
            std::vector<float> row(static_cast<std::size_t>(size.width()));
            for (int y = 0; y < size.height(); ++y) {
                const float v = (static_cast<float>(y) + 0.5f) / frame.height;
                shape->rowOrders(v, row);
                for (int x = 0; x < size.width(); ++x) {
                    const float u = (static_cast<float>(x) + 0.5f) / frame.width;
                    const float expected = shape->switchOrder(u, v);
                    const float got = row[static_cast<std::size_t>(x)];
                    ASSERT_TRUE(got == expected || (std::isnan(got) && std::isnan(expected)))
                        << "code " << code << " at " << size.width() << "x" << size.height()
                        << ", pixel " << x << "," << y << ": " << got << " for " << expected;
                }
            }
        }
    }
}

TEST(TransitionEdge, AMapIsTheSameWhicheverThreadsBuildItsRows)
{
    // A bar from the top: every pixel of a row alike, every row one even step further,
    // also where the builder's bands of rows meet.
    const QSize size(37, 100);
    RowPool pool(4);
    const auto map = buildWipeMap(2, size, &pool);
    ASSERT_TRUE(map.has_value());
    for (int y = 0; y < size.height(); ++y) {
        const SwitchPoint first = map->row(y)[0];
        for (int x = 1; x < size.width(); ++x) {
            ASSERT_EQ(map->row(y)[x], first) << x << "," << y;
        }
        EXPECT_EQ(first >> 16, map->row(0)[0] >> 16) << "row " << y << " crosses differently";
        EXPECT_NEAR(first & 0xFFFFu, y * double { kProgressSteps } / (size.height() - 1), 1)
            << "row " << y;
    }
    // A clock on a frame of odd sizes, by one thread and by several.
    const QSize odd(101, 77);
    const auto alone = buildWipeMap(201, odd);
    const auto shared = buildWipeMap(201, odd, &pool);
    ASSERT_TRUE(alone.has_value() && shared.has_value());
    EXPECT_TRUE(std::equal(alone->row(0), alone->row(odd.height()), shared->row(0)));
}

} // namespace
