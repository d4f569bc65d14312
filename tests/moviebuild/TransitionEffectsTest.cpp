/*
 * Checks the pictures TransitionEffect composes, at both ends of a transition and on the way. The
 * tests prepare an effect for a code and a frame size, ask it for the picture at a progress from 0
 * to 1 and compare pixels. Noise serves where the result must equal an input exactly, flat colours
 * where it matters which picture a place shows. The shape test walks a table of probe points and
 * fails when a wipe code has no entry there. The other tests pin down the keyhole's pace, the
 * cross fade's rounding, the late cut, refused input and the output format.
 */
#include "moviebuild/transitions/RowPool.h"
#include "moviebuild/transitions/TransitionCodes.h"
#include "moviebuild/transitions/TransitionEffect.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace transitions;

// The two colours differ in red, green and blue, and qRgb makes both opaque, so a pixel midway
// through its change equals neither of them.
const QRgb kOutgoing = qRgb(200, 30, 30);
const QRgb kIncoming = qRgb(20, 40, 220);

QImage solid(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// Busy pictures, so a pixel taken from the wrong place or mixed wrongly shows.
QImage noise(QSize size, quint32 seed)
{
    // A new QImage starts with undefined contents, which is harmless here because the loops below
    // write every pixel.
    QImage image(size, QImage::Format_ARGB32);
    quint32 state = seed;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Unsigned arithmetic wraps, so the sequence is the same on every run. The multiplier
            // is odd, so two different seeds never meet: pictures of the same size made from seeds
            // 1 and 2 differ at every single position, and a pixel taken from the wrong picture
            // cannot go unnoticed.
            state = state * 1664525u + 1013904223u;
            // The whole 32-bit value becomes the pixel, alpha included, so the tests that compare
            // noise pictures also check that transparency comes through unchanged.
            line[x] = state;
        }
    }
    return image;
}

// Joins the cross fade to the wipe codes, because allWipeCodes alone does not supply it. The code
// for no transition is not added here; it has a test of its own, since it changes pictures in one
// jump.
std::vector<int> everyEffect()
{
    std::vector<int> codes { kCrossFadeCode };
    for (const int code : allWipeCodes()) {
        codes.push_back(code);
    }
    return codes;
}

// Progress 0 and 1 must give back the inputs bit for bit, not just nearly, or a film would show a
// small jump where the transition meets the plain pictures before and after it. One prepared
// effect serves both ends.
TEST(TransitionEffects, EveryEffectStartsOnTheOutgoingAndEndsOnTheIncomingPicture)
{
    // An odd width leaves pixels after the last group of four.
    const QSize size(67, 39);
    const QImage from = noise(size, 1);
    const QImage to = noise(size, 2);
    // Preparing and composing both take the pool here, while the other tests in this file leave it
    // out, so both ways of calling are used.
    RowPool pool(4);
    const std::vector<int> codes = everyEffect();
    // One cross fade and 133 wipes. The fixed number catches a code that drops out of
    // allWipeCodes, which the loop below could not notice; adding or removing a wipe means
    // changing it.
    ASSERT_EQ(codes.size(), 134u);
    for (const int code : codes) {
        const auto effect = TransitionEffect::prepare(code, size, &pool);
        ASSERT_TRUE(effect.has_value()) << code;
        EXPECT_EQ(effect->picture(from, to, 0.0, &pool), from) << code;
        EXPECT_EQ(effect->picture(from, to, 1.0, &pool), to) << code;
    }
}

// A place in the frame as fractions of its width and height, from the top left corner. Both must
// stay below 1, because 1.0 would name the pixel just past the last one.
struct Probe {
    double u;
    double v;
};

// One moment of one wipe, with places that must already show the incoming picture and places that
// must still show the outgoing one. The probes are compared exactly, so they have to keep clear of
// the soft edge. A code may have several entries at different progresses, as 201 has at 0.25 and
// 0.5.
struct HalfwayShape {
    int code;
    // Not always a half. The irises are read at 0.3, and many matrix wipes at 0.1, where about 4.8
    // of the 48 cells have changed. That is early enough to tell paths from the same corner apart:
    // 310 and 314 both begin at cell(0, 0), but only 310 has reached cell(3, 0) and only 314
    // cell(0, 3).
    double progress;
    std::vector<Probe> incoming;
    std::vector<Probe> outgoing;
};

// Matrix probes name grid cells (8 across, 6 down) by their centres.
Probe cell(int column, int row)
{
    // Adding a half aims at the middle of the cell, away from its borders. For example, cell(3, 1)
    // is (0.4375, 0.25), which is pixel (140, 45) in the 320 by 180 frame of the shape test.
    return { (column + 0.5) / 8, (row + 0.5) / 6 };
}

// The expected look of each wipe, as a table the shape test reads. An entry with two empty lists
// is still a check for an iris, because the test adds the centre and the four corners itself. For
// the clock, 201 at 0.25, the probe just right of twelve has changed, while the ones just left of
// twelve and just below three o'clock have not.
const std::vector<HalfwayShape>& shapes()
{
    // Built at the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<HalfwayShape> table {
        // Edge wipes: the incoming picture comes in from the side the name gives.
        { 1, 0.5, { { 0.1, 0.5 } }, { { 0.9, 0.5 } } },
        { 2, 0.5, { { 0.5, 0.1 } }, { { 0.5, 0.9 } } },
        { 3, 0.5, { { 0.1, 0.1 }, { 0.3, 0.3 } }, { { 0.7, 0.3 }, { 0.9, 0.9 } } },
        { 4, 0.5, { { 0.9, 0.1 } }, { { 0.1, 0.1 }, { 0.1, 0.9 } } },
        { 5, 0.5, { { 0.9, 0.9 } }, { { 0.1, 0.1 }, { 0.9, 0.1 } } },
        { 6, 0.5, { { 0.1, 0.9 } }, { { 0.9, 0.1 }, { 0.1, 0.1 } } },
        { 7, 0.5, { { 0.05, 0.05 }, { 0.95, 0.95 }, { 0.95, 0.05 } }, { { 0.5, 0.5 } } },
        { 8, 0.5, { { 0.25, 0.25 }, { 0.75, 0.75 } }, { { 0.5, 0.5 }, { 0.02, 0.02 } } },
        { 21, 0.5, { { 0.5, 0.5 }, { 0.5, 0.1 } }, { { 0.05, 0.5 }, { 0.95, 0.5 } } },
        { 22, 0.5, { { 0.5, 0.5 }, { 0.1, 0.5 } }, { { 0.5, 0.05 }, { 0.5, 0.95 } } },
        { 23, 0.5, { { 0.5, 0.1 } }, { { 0.05, 0.1 }, { 0.5, 0.9 } } },
        { 24, 0.5, { { 0.9, 0.5 } }, { { 0.9, 0.05 }, { 0.1, 0.5 } } },
        { 25, 0.5, { { 0.5, 0.9 } }, { { 0.5, 0.1 }, { 0.05, 0.9 } } },
        { 26, 0.5, { { 0.1, 0.5 } }, { { 0.9, 0.5 }, { 0.1, 0.05 } } },
        { 41, 0.5, { { 0.1, 0.1 } }, { { 0.9, 0.9 } } },
        { 42, 0.5, { { 0.9, 0.1 } }, { { 0.1, 0.9 } } },
        { 43, 0.5, { { 0.5, 0.1 }, { 0.5, 0.9 } }, { { 0.05, 0.5 }, { 0.95, 0.5 } } },
        { 44, 0.5, { { 0.1, 0.5 }, { 0.9, 0.5 } }, { { 0.5, 0.05 }, { 0.5, 0.95 } } },
        { 45, 0.5, { { 0.9, 0.1 }, { 0.1, 0.9 }, { 0.5, 0.5 } },
            { { 0.05, 0.05 }, { 0.95, 0.95 } } },
        { 46, 0.5, { { 0.1, 0.1 }, { 0.9, 0.9 }, { 0.5, 0.5 } },
            { { 0.95, 0.05 }, { 0.05, 0.95 } } },
        { 47, 0.5, { { 0.5, 0.5 }, { 0.1, 0.1 }, { 0.9, 0.1 } }, { { 0.5, 0.02 }, { 0.02, 0.5 } } },
        { 48, 0.5, { { 0.25, 0.25 }, { 0.5, 0.02 } }, { { 0.5, 0.5 }, { 0.02, 0.02 } } },
        { 61, 0.5, { { 0.5, 0.5 }, { 0.5, 0.1 } }, { { 0.05, 0.5 }, { 0.5, 0.95 } } },
        { 62, 0.5, { { 0.5, 0.5 }, { 0.9, 0.5 } }, { { 0.5, 0.05 }, { 0.05, 0.5 } } },
        { 63, 0.5, { { 0.5, 0.5 }, { 0.5, 0.9 } }, { { 0.05, 0.5 }, { 0.5, 0.05 } } },
        { 64, 0.5, { { 0.5, 0.5 }, { 0.1, 0.5 } }, { { 0.5, 0.05 }, { 0.95, 0.5 } } },
        { 65, 0.5, { { 0.5, 0.95 }, { 0.25, 0.5 } }, { { 0.5, 0.05 }, { 0.02, 0.98 } } },
        { 66, 0.5, { { 0.05, 0.5 }, { 0.5, 0.25 } }, { { 0.95, 0.5 }, { 0.02, 0.02 } } },
        { 67, 0.5, { { 0.5, 0.05 }, { 0.25, 0.5 } }, { { 0.5, 0.95 }, { 0.02, 0.02 } } },
        { 68, 0.5, { { 0.95, 0.5 }, { 0.5, 0.25 } }, { { 0.05, 0.5 }, { 0.98, 0.02 } } },
        { 71, 0.5, { { 0.1, 0.3 }, { 0.1, 0.7 } }, { { 0.9, 0.3 }, { 0.9, 0.7 } } },
        { 72, 0.5, { { 0.3, 0.1 }, { 0.7, 0.1 } }, { { 0.3, 0.9 }, { 0.7, 0.9 } } },
        { 73, 0.5, { { 0.5, 0.3 }, { 0.5, 0.7 } }, { { 0.02, 0.5 }, { 0.98, 0.5 } } },
        { 74, 0.5, { { 0.3, 0.5 }, { 0.7, 0.5 } }, { { 0.5, 0.02 }, { 0.5, 0.98 } } },
        // Iris wipes: the shape grows from the centre and points the way its name says.
        { 101, 0.3, { { 0.63, 0.63 } }, { { 0.5, 0.75 } } },
        { 102, 0.3, { { 0.5, 0.75 } }, { { 0.64, 0.7 } } },
        { 103, 0.3, { { 0.5, 0.1 } }, { { 0.5, 0.9 } } },
        { 104, 0.3, { { 0.75, 0.5 } }, { { 0.3, 0.5 } } },
        { 105, 0.3, { { 0.5, 0.9 } }, { { 0.5, 0.1 } } },
        { 106, 0.3, { { 0.25, 0.5 } }, { { 0.7, 0.5 } } },
        { 107, 0.3, { { 0.5, 0.1 } }, { { 0.5, 0.9 } } },
        { 108, 0.3, { { 0.8, 0.5 } }, { { 0.2, 0.5 } } },
        { 109, 0.3, { { 0.5, 0.9 } }, { { 0.5, 0.1 } } },
        { 110, 0.3, { { 0.2, 0.5 } }, { { 0.8, 0.5 } } },
        { 111, 0.3, {}, {} },
        { 112, 0.3, {}, {} },
        { 113, 0.3, {}, {} },
        { 114, 0.3, {}, {} },
        { 119, 0.3, {}, {} },
        { 120, 0.3, { { 0.68, 0.5 } }, { { 0.5, 0.25 } } },
        { 121, 0.3, { { 0.5, 0.1 } }, { { 0.75, 0.5 } } },
        { 122, 0.3, {}, {} },
        { 123, 0.3, {}, {} },
        { 124, 0.3, {}, {} },
        { 125, 0.3, {}, {} },
        { 127, 0.3, {}, {} },
        { 128, 0.3, {}, {} },
        { 129, 0.3, {}, {} },
        { 130, 0.3, {}, {} },
        { 131, 0.3, {}, {} },
        // Radial wipes: hands sweep round their pivots.
        { 201, 0.25, { { 0.55, 0.1 } }, { { 0.45, 0.1 }, { 0.9, 0.6 } } },
        { 201, 0.5, { { 0.9, 0.5 }, { 0.6, 0.1 } }, { { 0.1, 0.5 }, { 0.4, 0.1 } } },
        { 202, 0.5, { { 0.5, 0.9 } }, { { 0.5, 0.1 } } },
        { 203, 0.5, { { 0.1, 0.5 } }, { { 0.9, 0.5 } } },
        { 204, 0.5, { { 0.5, 0.1 } }, { { 0.5, 0.9 } } },
        { 205, 0.5, { { 0.75, 0.25 }, { 0.25, 0.75 } }, { { 0.25, 0.25 }, { 0.75, 0.75 } } },
        { 206, 0.5, { { 0.75, 0.75 }, { 0.25, 0.25 } }, { { 0.75, 0.25 }, { 0.25, 0.75 } } },
        { 207, 0.5, { { 0.55, 0.05 }, { 0.95, 0.55 } }, { { 0.95, 0.45 }, { 0.55, 0.95 } } },
        { 211, 0.5, { { 0.5, 0.1 }, { 0.1, 0.3 } }, { { 0.5, 0.9 } } },
        { 212, 0.5, { { 0.9, 0.5 }, { 0.7, 0.1 } }, { { 0.1, 0.5 } } },
        { 213, 0.5, { { 0.5, 0.1 }, { 0.5, 0.9 } }, { { 0.05, 0.5 }, { 0.95, 0.5 } } },
        { 214, 0.5, { { 0.05, 0.5 }, { 0.95, 0.5 } }, { { 0.5, 0.05 }, { 0.5, 0.95 } } },
        { 221, 0.5, { { 0.9, 0.5 } }, { { 0.1, 0.5 } } },
        { 222, 0.5, { { 0.5, 0.9 } }, { { 0.5, 0.1 } } },
        { 223, 0.5, { { 0.1, 0.5 } }, { { 0.9, 0.5 } } },
        { 224, 0.5, { { 0.5, 0.1 } }, { { 0.5, 0.9 } } },
        { 225, 0.5, { { 0.9, 0.2 }, { 0.1, 0.8 } }, { { 0.9, 0.9 }, { 0.1, 0.1 } } },
        { 226, 0.5, { { 0.1, 0.1 }, { 0.9, 0.9 } }, { { 0.9, 0.1 }, { 0.1, 0.9 } } },
        { 227, 0.5, { { 0.9, 0.5 } }, { { 0.1, 0.5 }, { 0.2, 0.5 } } },
        { 228, 0.5, { { 0.3, 0.1 }, { 0.7, 0.1 } }, { { 0.5, 0.9 } } },
        { 231, 0.5, { { 0.5, 0.9 } }, { { 0.05, 0.1 }, { 0.95, 0.1 } } },
        { 232, 0.5, { { 0.1, 0.5 } }, { { 0.9, 0.05 }, { 0.9, 0.95 } } },
        { 233, 0.5, { { 0.5, 0.1 } }, { { 0.05, 0.9 }, { 0.95, 0.9 } } },
        { 234, 0.5, { { 0.9, 0.5 } }, { { 0.1, 0.05 }, { 0.1, 0.95 } } },
        { 235, 0.5, { { 0.5, 0.3 }, { 0.5, 0.7 } }, { { 0.05, 0.5 }, { 0.95, 0.5 } } },
        { 236, 0.5, { { 0.3, 0.5 }, { 0.7, 0.5 } }, { { 0.05, 0.05 }, { 0.95, 0.95 } } },
        { 241, 0.5, { { 0.9, 0.1 } }, { { 0.1, 0.9 } } },
        { 242, 0.5, { { 0.9, 0.9 } }, { { 0.1, 0.1 } } },
        { 243, 0.5, { { 0.1, 0.9 } }, { { 0.9, 0.1 } } },
        { 244, 0.5, { { 0.1, 0.1 } }, { { 0.9, 0.9 } } },
        { 245, 0.5, { { 0.9, 0.05 }, { 0.1, 0.95 } }, { { 0.5, 0.5 }, { 0.1, 0.1 } } },
        { 246, 0.5, { { 0.9, 0.95 }, { 0.1, 0.05 } }, { { 0.5, 0.5 }, { 0.1, 0.9 } } },
        { 251, 0.5, { { 0.1, 0.05 }, { 0.9, 0.05 } }, { { 0.5, 0.9 } } },
        { 252, 0.5, { { 0.05, 0.1 }, { 0.05, 0.9 } }, { { 0.9, 0.5 } } },
        { 253, 0.5, { { 0.1, 0.95 }, { 0.9, 0.95 } }, { { 0.5, 0.1 } } },
        { 254, 0.5, { { 0.95, 0.1 }, { 0.95, 0.9 } }, { { 0.1, 0.5 } } },
        // Windshield wipers open from the middle of their side: a box there at a quarter, the
        // whole half at a half.
        { 261, 0.25, { { 0.75, 0.5 }, { 0.9, 0.3 }, { 0.9, 0.7 }, { 0.55, 0.45 } },
            { { 0.45, 0.5 }, { 0.75, 0.2 }, { 0.75, 0.8 }, { 0.25, 0.5 } } },
        { 261, 0.5, { { 0.75, 0.05 }, { 0.75, 0.95 }, { 0.55, 0.5 }, { 0.95, 0.5 } },
            { { 0.45, 0.5 }, { 0.25, 0.05 }, { 0.25, 0.95 } } },
        { 262, 0.25, { { 0.5, 0.25 }, { 0.3, 0.1 }, { 0.7, 0.1 }, { 0.45, 0.45 } },
            { { 0.5, 0.55 }, { 0.2, 0.25 }, { 0.8, 0.25 }, { 0.5, 0.75 } } },
        { 262, 0.5, { { 0.05, 0.25 }, { 0.95, 0.25 }, { 0.5, 0.45 }, { 0.5, 0.05 } },
            { { 0.5, 0.55 }, { 0.05, 0.95 }, { 0.95, 0.95 } } },
        { 263, 0.5, { { 0.3, 0.05 }, { 0.3, 0.95 } }, { { 0.5, 0.45 }, { 0.5, 0.55 } } },
        { 264, 0.5, { { 0.05, 0.3 }, { 0.95, 0.3 } }, { { 0.45, 0.5 }, { 0.55, 0.5 } } },
        // Matrix wipes: cells in the order the name gives.
        { 301, 0.5, { cell(0, 0), cell(3, 1) }, { cell(4, 4), cell(7, 5) } },
        { 302, 0.5, { cell(0, 0), cell(1, 3) }, { cell(6, 2), cell(7, 5) } },
        { 303, 0.5, { cell(1, 1), cell(2, 2) }, { cell(7, 5), cell(5, 4) } },
        { 304, 0.5, { cell(6, 1), cell(5, 2) }, { cell(0, 5), cell(2, 4) } },
        { 305, 0.5, { cell(6, 4), cell(5, 3) }, { cell(0, 0), cell(2, 1) } },
        { 306, 0.5, { cell(1, 4), cell(2, 3) }, { cell(7, 0), cell(5, 1) } },
        { 310, 0.1, { cell(0, 0), cell(3, 0) }, { cell(0, 3), cell(7, 5) } },
        { 311, 0.1, { cell(7, 0), cell(7, 3) }, { cell(4, 0) } },
        { 312, 0.1, { cell(7, 5), cell(4, 5) }, { cell(7, 2) } },
        { 313, 0.1, { cell(0, 5), cell(0, 2) }, { cell(3, 5) } },
        { 314, 0.1, { cell(0, 0), cell(0, 3) }, { cell(3, 0) } },
        { 315, 0.1, { cell(7, 0), cell(4, 0) }, { cell(7, 3) } },
        { 316, 0.1, { cell(7, 5), cell(7, 2) }, { cell(4, 5) } },
        { 317, 0.1, { cell(0, 5), cell(3, 5) }, { cell(0, 2) } },
        { 320, 0.1, { cell(0, 0), cell(0, 1), cell(7, 0), cell(7, 1) },
            { cell(0, 5), cell(7, 5) } },
        { 321, 0.1, { cell(0, 5), cell(7, 5) }, { cell(0, 0), cell(7, 0) } },
        { 322, 0.1, { cell(0, 0), cell(7, 5) }, { cell(0, 5), cell(7, 0) } },
        { 323, 0.1, { cell(0, 5), cell(7, 0) }, { cell(0, 0), cell(7, 5) } },
        { 324, 0.1, { cell(0, 0), cell(1, 0), cell(0, 5), cell(1, 5) },
            { cell(7, 0), cell(7, 5) } },
        { 325, 0.1, { cell(7, 0), cell(7, 5) }, { cell(0, 0), cell(0, 5) } },
        { 326, 0.1, { cell(0, 0), cell(7, 5) }, { cell(7, 0), cell(0, 5) } },
        { 327, 0.1, { cell(7, 0), cell(0, 5) }, { cell(0, 0), cell(7, 5) } },
        { 328, 0.1, { cell(0, 5), cell(7, 0) }, { cell(0, 0), cell(7, 5) } },
        { 329, 0.1, { cell(0, 0), cell(7, 5) }, { cell(7, 0), cell(0, 5) } },
        { 340, 0.1, { cell(0, 0), cell(1, 0), cell(7, 0), cell(6, 0) },
            { cell(0, 5), cell(7, 5), cell(3, 3) } },
        { 341, 0.1, { cell(0, 5), cell(1, 5), cell(7, 5), cell(6, 5) },
            { cell(0, 0), cell(7, 0) } },
        { 342, 0.1, { cell(0, 0), cell(0, 1), cell(0, 5), cell(0, 4) },
            { cell(7, 0), cell(7, 5) } },
        { 343, 0.1, { cell(7, 0), cell(7, 1), cell(7, 5), cell(7, 4) },
            { cell(0, 0), cell(0, 5) } },
        { 344, 0.2,
            { cell(0, 0), cell(0, 1), cell(7, 0), cell(7, 1), cell(0, 5), cell(0, 4), cell(7, 5),
                cell(7, 4) },
            { cell(1, 0), cell(6, 0), cell(1, 5), cell(6, 5) } },
        { 345, 0.2,
            { cell(0, 0), cell(1, 0), cell(7, 0), cell(6, 0), cell(0, 5), cell(1, 5), cell(7, 5),
                cell(6, 5) },
            { cell(0, 1), cell(7, 1), cell(0, 4), cell(7, 4) } },
        { 350, 0.5, { cell(0, 0), cell(0, 5), cell(2, 3) }, { cell(7, 0), cell(4, 5) } },
        { 351, 0.5, { cell(7, 0), cell(7, 5), cell(5, 3) }, { cell(0, 0), cell(3, 5) } },
        { 352, 0.5, { cell(0, 0), cell(7, 0), cell(0, 2) }, { cell(0, 5), cell(7, 5) } },
        { 353, 0.5, { cell(7, 0), cell(0, 0), cell(7, 2) }, { cell(7, 5), cell(0, 5) } },
    };
    return table;
}

// Composes each table entry from two flat colours and looks at single pixels, so a failure names
// the code, the progress and the place. Failed probes do not stop the loop, and one run reports
// them all.
TEST(TransitionEffects, EveryWipeOnTheWayHasTheShapeItsNameSays)
{
    const QSize size(320, 180);
    const QImage from = solid(size, kOutgoing);
    const QImage to = solid(size, kIncoming);
    // Turns fractions into a pixel by cutting off the decimals: (0.1, 0.5) becomes (32, 90), and
    // (0.99, 0.99) becomes (316, 178), still inside the frame.
    const auto at = [&](Probe probe) {
        return QPoint(
            static_cast<int>(probe.u * size.width()), static_cast<int>(probe.v * size.height()));
    };
    std::vector<int> covered;
    for (const HalfwayShape& shape : shapes()) {
        covered.push_back(shape.code);
        const auto effect = TransitionEffect::prepare(shape.code, size);
        ASSERT_TRUE(effect.has_value()) << shape.code;
        const QImage picture = effect->picture(from, to, shape.progress);
        // Copies, because the table is shared and constant while the irises need extra probes.
        std::vector<Probe> incoming = shape.incoming;
        std::vector<Probe> outgoing = shape.outgoing;
        // The hundreds of a code stand for its family in the table, and the irises there run from
        // 101 to 131. A wipe of another kind numbered in this range would wrongly get the iris
        // probes.
        if (shape.code > 100 && shape.code < 200) {
            // Every iris starts in the middle and reaches the corners last.
            incoming.push_back({ 0.5, 0.5 });
            outgoing.insert(
                outgoing.end(), { { 0.01, 0.01 }, { 0.99, 0.01 }, { 0.01, 0.99 }, { 0.99, 0.99 } });
        }
        for (const Probe probe : incoming) {
            EXPECT_EQ(picture.pixel(at(probe)), kIncoming)
                << shape.code << " at " << shape.progress << ": (" << probe.u << ", " << probe.v
                << ") should show the incoming picture";
        }
        for (const Probe probe : outgoing) {
            EXPECT_EQ(picture.pixel(at(probe)), kOutgoing)
                << shape.code << " at " << shape.progress << ": (" << probe.u << ", " << probe.v
                << ") should still show the outgoing picture";
        }
    }
    // The loop above only proves what the table lists. This one goes the other way, so a wipe
    // added to allWipeCodes without an entry in shapes() fails here.
    for (const int code : allWipeCodes()) {
        EXPECT_NE(std::find(covered.begin(), covered.end(), code), covered.end()) << code;
    }
}

// Bounds the area that code 131 has uncovered a quarter of the way in, on a 16:9 and a 4:3 frame,
// since the pace could suit one shape of frame and not the other.
TEST(TransitionEffects, TheKeyholeGrowsAtTheIrisesPace)
{
    // At a quarter of the way the other irises show a tenth to a quarter of the incoming
    // picture; a keyhole that shot up the frame's height and then spent most of its time
    // on the bottom corners showed two fifths.
    for (const QSize size : { QSize(1920, 1080), QSize(320, 240) }) {
        const auto effect = TransitionEffect::prepare(131, size);
        ASSERT_TRUE(effect.has_value());
        const QImage picture
            = effect->picture(solid(size, qRgb(0, 0, 0)), solid(size, qRgb(255, 255, 255)), 0.25);
        // With white coming in over black, a pixel's green value divided by 255 is the part of it
        // that has changed. Soft edge pixels thus count by their share, and the sum is an area in
        // pixels. At 320 by 240 it must lie between 7680 and 19200 of 76800.
        double shown = 0;
        for (int y = 0; y < size.height(); ++y) {
            const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < size.width(); ++x) {
                shown += qGreen(line[x]) / 255.0;
            }
        }
        const double share = shown / (size.width() * size.height());
        EXPECT_GE(share, 0.10) << size.width() << "x" << size.height();
        EXPECT_LE(share, 0.25) << size.width() << "x" << size.height();
    }
}

TEST(TransitionEffects, CrossFadeMixesEveryPixelEvenly)
{
    // Nine pixels a row leave one over after two groups of four, so the odd pixel at the end of
    // each row is checked too.
    const QSize size(9, 5);
    const auto effect = TransitionEffect::prepare(kCrossFadeCode, size);
    ASSERT_TRUE(effect.has_value());
    const QImage half
        = effect->picture(solid(size, qRgb(0, 100, 255)), solid(size, qRgb(255, 200, 0)), 0.5);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Halfway between 0 and 255 is 127.5, and both red, which rises, and blue, which
            // falls, must give 127: the fraction is dropped whichever way a channel moves. Green
            // goes from 100 to 200 and gives exactly 150.
            EXPECT_EQ(half.pixel(x, y), qRgb(127, 150, 127)) << x << "," << y;
        }
    }
}

// Without a transition the outgoing picture stays untouched right up to the end, and the incoming
// one appears only at progress 1. Nothing is mixed in between, which is why 0.99 must still equal
// the first picture exactly.
TEST(TransitionEffects, NoTransitionCutsAtTheEnd)
{
    const QSize size(8, 4);
    const auto effect = TransitionEffect::prepare(kNoTransitionCode, size);
    ASSERT_TRUE(effect.has_value());
    const QImage from = noise(size, 3);
    const QImage to = noise(size, 4);
    EXPECT_EQ(effect->picture(from, to, 0.99), from);
    EXPECT_EQ(effect->picture(from, to, 1.0), to);
}

// Unusable input is answered with an empty result that the caller has to test for: prepare gives
// an empty optional for a code or size it cannot handle, and picture gives a null image.
TEST(TransitionEffects, RefusesWhatItCannotCompose)
{
    EXPECT_FALSE(TransitionEffect::prepare(9, QSize(10, 10)).has_value());
    EXPECT_FALSE(
        TransitionEffect::prepare(409, QSize(10, 10)).has_value()); // resolve random codes first
    EXPECT_FALSE(TransitionEffect::prepare(1, QSize(0, 10)).has_value());
    // The effect is prepared for 10 by 10, and an incoming picture only one pixel wider is enough
    // to be refused; it is neither scaled nor cropped to fit.
    const auto effect = TransitionEffect::prepare(1, QSize(10, 10));
    ASSERT_TRUE(effect.has_value());
    EXPECT_TRUE(
        effect->picture(solid(QSize(10, 10), kOutgoing), solid(QSize(11, 10), kIncoming), 0.5)
            .isNull());
}

TEST(TransitionEffects, OtherPictureFormatsAreComposedAsArgb)
{
    const QSize size(6, 3);
    const auto effect = TransitionEffect::prepare(kCrossFadeCode, size);
    ASSERT_TRUE(effect.has_value());
    // RGB888 has three bytes a pixel where ARGB32 has four, so such a picture cannot be read as
    // rows of QRgb without being converted first.
    QImage from = solid(size, kOutgoing).convertToFormat(QImage::Format_RGB888);
    const QImage end = effect->picture(from, solid(size, kIncoming), 1.0);
    EXPECT_EQ(end.format(), QImage::Format_ARGB32);
    // The last pixel of the 6 by 3 frame, which at progress 1 must show the incoming colour.
    EXPECT_EQ(end.pixel(5, 2), kIncoming);
}

} // namespace
