/*
 * Checks how transition codes are grouped and resolved, and how a sequence turns a code, two
 * pictures and a frame count into numbered pictures. Plain coloured pictures make expected pixels
 * easy to work out, and a random source with a fixed answer makes the draws repeatable. That
 * source also counts its calls, so the tests can tell when a draw happens as well as what it
 * yields.
 */
#include "moviebuild/transitions/TransitionSequence.h"
#include "moviebuild/transitions/TransitionCodes.h"

#include <QImage>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using namespace transitions;

QImage solid(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Always picks the given index, and counts how often it was asked.
struct FixedRandom {
    std::size_t index = 0;
    // The count lives in the caller's variable, so it survives copies of this object and can be
    // raised from the const call operator. It must be set before the first call, which
    // dereferences it unchecked.
    int* calls = nullptr;
    std::size_t operator()(std::size_t count) const
    {
        ++*calls;
        // Clamps to the last index: 1000 with a count of 26 gives 25. The count must be at least
        // 1, because 0 - 1 wraps round in an unsigned type.
        return std::min(index, count - 1);
    }
};

TEST(TransitionCodes, GroupsHoldTheirCodes)
{
    // The total is the sum of the four group sizes below: 34 + 26 + 39 + 34 = 133.
    EXPECT_EQ(allWipeCodes().size(), 133u);
    const struct {
        WipeGroup group;
        std::size_t count;
        int first;
        int last;
    } groups[] = {
        { WipeGroup::Wipe, 34, 1, 74 },
        { WipeGroup::Iris, 26, 101, 131 },
        { WipeGroup::Radial, 39, 201, 264 },
        { WipeGroup::Matrix, 34, 301, 353 },
    };
    for (const auto& g : groups) {
        const auto codes = wipeCodesOf(g.group);
        ASSERT_EQ(codes.size(), g.count);
        EXPECT_EQ(codes.front(), g.first);
        EXPECT_EQ(codes.back(), g.last);
        for (const int code : codes) {
            EXPECT_EQ(wipeGroupOf(code), g.group) << code;
        }
    }
    // These include gaps inside the groups' ranges, such as 9 and 126, and the random codes 409
    // and 501, which stand for a draw and are not wipes themselves.
    for (const int code : { -2, 9, 20, 75, 115, 126, 208, 300, 318, 354, 409, 501 }) {
        EXPECT_FALSE(isWipeCode(code)) << code;
    }
}

TEST(TransitionCodes, RandomCodesDrawOneWipeOfTheirKind)
{
    // The index counts within the drawn group, not from the code's number: 132 is the last of all
    // 133 wipes, 33 the last of a group of 34.
    const struct {
        int code;
        std::size_t index;
        int expected;
    } cases[] = {
        { 409, 0, 1 },
        { 409, 132, 353 },
        { 501, 33, 74 },
        { 502, 0, 101 },
        { 502, 25, 131 },
        { 503, 6, 207 },
        { 504, 33, 353 },
    };
    for (const auto& c : cases) {
        int calls = 0;
        EXPECT_EQ(resolveTransitionCode(c.code, FixedRandom { c.index, &calls }), c.expected)
            << c.code;
        EXPECT_EQ(calls, 1) << c.code;
    }
    // A random source that answers out of range still gives a code of the group.
    int calls = 0;
    EXPECT_EQ(resolveTransitionCode(502, FixedRandom { 1000, &calls }), 131);

    // Shared by both loops below, so it stays 0 only if neither a fixed code nor a refused one
    // asks the random source.
    int untouched = 0;
    for (const int code : { -1, 0, 1, 131, 264, 353 }) {
        EXPECT_EQ(resolveTransitionCode(code, FixedRandom { 0, &untouched }), code);
    }
    for (const int code : { -2, 9, 75, 126, 400, 505 }) {
        EXPECT_FALSE(resolveTransitionCode(code, FixedRandom { 0, &untouched }).has_value())
            << code;
    }
    EXPECT_EQ(untouched, 0);
    // The real source's answers can't be predicted, so only the group of each draw is checked.
    for (int i = 0; i < 20; ++i) {
        const auto drawn = resolveTransitionCode(503, systemRandomIndex());
        ASSERT_TRUE(drawn.has_value());
        EXPECT_EQ(wipeGroupOf(*drawn), WipeGroup::Radial);
    }
}

TEST(TransitionSequence, PicturesRunFromTheFirstToTheSecondPicture)
{
    const QSize size(40, 30);
    const QImage first = solid(size, qRgb(250, 0, 0));
    const QImage second = solid(size, qRgb(0, 0, 250));
    // A frame count of 60 means 61 pictures, 0 to 60, so picture 30 lies exactly half way and
    // mixes 250 and 0 to 125.
    const auto sequence = TransitionSequence::create(kCrossFadeCode, first, second, 60);
    ASSERT_TRUE(sequence.has_value());
    EXPECT_EQ(sequence->frameCount(), 60);
    EXPECT_DOUBLE_EQ(sequence->progressAt(30), 0.5);
    EXPECT_EQ(sequence->picture(0), first);
    EXPECT_EQ(sequence->picture(60), second);
    EXPECT_EQ(sequence->picture(30).pixel(5, 5), qRgb(125, 0, 125));
    // Out of range indices stay on the ends.
    EXPECT_EQ(sequence->picture(-4), first);
    EXPECT_EQ(sequence->picture(99), second);
}

TEST(TransitionSequence, ComposesIntoAGivenPictureOfItsSizeAndFormat)
{
    const QSize size(40, 30);
    const auto sequence = TransitionSequence::create(
        1, solid(size, qRgb(250, 0, 0)), solid(size, qRgb(0, 0, 250)), 10);
    ASSERT_TRUE(sequence.has_value());
    const QImage expected = sequence->picture(4);

    QImage into = solid(size, qRgb(7, 7, 7));
    // Taken with constBits, which doesn't detach the image, and before the move, so it can be
    // compared with the result's buffer.
    const uchar* buffer = into.constBits();
    // Moving hands over the only reference to the pixels. A copy kept here would make QImage
    // detach on writing, and the buffer would change.
    const QImage composed = sequence->picture(4, std::move(into));
    EXPECT_EQ(composed, expected);
    EXPECT_EQ(composed.constBits(), buffer);

    // Another size or format is left alone and the picture made afresh.
    for (const QImage& unfit : { solid(QSize(41, 30), 0), QImage(size, QImage::Format_RGB888) }) {
        const QImage made = sequence->picture(4, unfit);
        EXPECT_EQ(made, expected);
        EXPECT_NE(made.constBits(), unfit.constBits());
    }
}

TEST(TransitionSequence, ASinglePictureTransitionShowsTheFirstPicture)
{
    const QSize size(8, 8);
    const auto sequence
        = TransitionSequence::create(1, solid(size, qRgb(1, 2, 3)), solid(size, qRgb(4, 5, 6)), 0);
    ASSERT_TRUE(sequence.has_value());
    // With a frame count of 0, dividing index by count would be 0 / 0, so progress has to be given
    // as 0.
    EXPECT_DOUBLE_EQ(sequence->progressAt(0), 0.0);
    EXPECT_EQ(sequence->picture(0).pixel(3, 3), qRgb(1, 2, 3));
}

TEST(TransitionSequence, ARandomCodeIsDrawnOnceForAllItsPictures)
{
    const QSize size(32, 18);
    int calls = 0;
    const auto sequence = TransitionSequence::create(kRandomRadialGroupCode,
        solid(size, qRgb(250, 0, 0)), solid(size, qRgb(0, 0, 250)), 10, FixedRandom { 0, &calls });
    ASSERT_TRUE(sequence.has_value());
    EXPECT_EQ(sequence->effectCode(), 201);
    for (int k = 0; k <= 10; ++k) {
        EXPECT_FALSE(sequence->picture(k).isNull());
    }
    // Checked after the pictures are made, so a fresh draw for any of them would show up here.
    EXPECT_EQ(calls, 1);
}

TEST(TransitionSequence, RefusesWhatItCannotShow)
{
    const QImage picture = solid(QSize(10, 10), qRgb(9, 9, 9));
    EXPECT_FALSE(TransitionSequence::create(9, picture, picture, 5).has_value());
    EXPECT_FALSE(
        TransitionSequence::create(1, picture, solid(QSize(10, 11), qRgb(0, 0, 0)), 5).has_value());
    EXPECT_FALSE(TransitionSequence::create(1, QImage(), picture, 5).has_value());
    // Only a negative count is refused here; 0 is accepted as a single picture.
    EXPECT_FALSE(TransitionSequence::create(1, picture, picture, -1).has_value());
}

} // namespace
