/*
 * Checks the pixel mixing behind slide transitions and the pool that shares out its rows. A
 * transition map holds one switch point per pixel, and blendWithMap turns the progress and that
 * point into a weight between the outgoing and the incoming picture. The tests recompute the
 * result one byte at a time, or compare two ways of reaching it, and demand exact equality.
 * Pictures and maps come from fixed seeds, so a failure repeats on the next run. The last tests
 * run the pool alone, first from one thread and then from several at once.
 */
#include "moviebuild/transitions/PixelBlend.h"
#include "moviebuild/transitions/RowPool.h"
#include "moviebuild/transitions/TransitionMap.h"
#include "moviebuild/transitions/WipeMapBuilder.h"

#include <QImage>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using namespace transitions;

// Fills all four bytes of a pixel, alpha included, because the blend treats alpha like any other
// byte. The state wraps at 32 bits, and different seeds give the two pictures different contents.
QImage noise(int width, int height, quint32 seed)
{
    QImage image(width, height, QImage::Format_ARGB32);
    quint32 state = seed;
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            line[x] = state;
        }
    }
    return image;
}

// The mix every pixel must get, one byte at a time, whichever vector width did the work.
std::uint8_t expectedByte(int from, int to, int weight)
{
    // Weight runs from 0 to 256, not 255, so that both ends are exact: at 256 the shift gives back
    // the incoming byte unchanged. Between them the result is cut, not rounded: from 0 to 255 at
    // weight 77 is 19635 >> 8 = 76.
    return static_cast<std::uint8_t>((from * (256 - weight) + to * weight) >> 8);
}

// Switch points of every kind: middles across the whole progress, crossings from an
// instant to longer than the transition.
TransitionMap scatteredMap(int width, int height)
{
    TransitionMap map(width, height);
    quint32 state = 5;
    for (int i = 0; i < width * height; ++i) {
        state = state * 1664525u + 1013904223u;
        // Takes the upper half of the state for the middle, while the crossing below uses the
        // remainder by 18. That gives lengths of 0, 1, 3, 7 and so on up to 131071 steps.
        const auto middle = static_cast<float>((state >> 16) % (kProgressSteps + 1));
        const float crossing = std::ldexp(1.0f, static_cast<int>(state % 18)) - 1;
        // Fills in the switch points alone; the spans that describe groups of pixels stay as the
        // constructor left them.
        map.points[static_cast<std::size_t>(i)] = packSwitchPoint(middle, crossing);
    }
    return map;
}

TEST(TransitionBlend, EveryPixelGetsTheWeightOfItsSwitchPointWhateverTheRowWidth)
{
    // Widths that end on a group of eight, of four, and between them.
    for (const int width : { 1, 3, 8, 13, 64, 71 }) {
        const int height = 5;
        const TransitionMap map = scatteredMap(width, height);
        const QImage from = noise(width, height, 11);
        const QImage to = noise(width, height, 12);
        QImage out(width, height, QImage::Format_ARGB32);
        for (const double progress : { 0.2, 0.5, 0.77 }) {
            blendWithMap({ from.constBits(), from.bytesPerLine() },
                { to.constBits(), to.bytesPerLine() }, { out.bits(), out.bytesPerLine() }, map,
                progress);
            // Progress is turned into a step in the same way for the whole picture, and the weight
            // then depends on that step and the pixel's own switch point.
            const int step = progressStep(progress);
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    const int weight = incomingWeight(map.row(y)[x], step);
                    for (int byte = 0; byte < 4; ++byte) {
                        // Four bytes per pixel, so byte 2 of pixel 5 is at 22.
                        const int at = x * 4 + byte;
                        ASSERT_EQ(out.constScanLine(y)[at],
                            expectedByte(
                                from.constScanLine(y)[at], to.constScanLine(y)[at], weight))
                            << "width " << width << " progress " << progress << " at " << x << ","
                            << y;
                    }
                }
            }
        }
    }
}

TEST(TransitionBlend, APixelIsWhollyOutgoingOrIncomingBeyondItsCrossingsReach)
{
    quint32 state = 9;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        const auto middle = static_cast<float>((state >> 16) % (kProgressSteps + 1));
        // A power of two from 1 to 131072, stretched by up to 1.999, less one. Lengths between the
        // powers are included, where rounding in the packed form would show.
        const float crossing = std::ldexp(1.0f + (state % 1000) / 1000.0f, (state >> 8) % 18) - 1;
        const SwitchPoint point = packSwitchPoint(middle, crossing);
        const int reach = crossingReach(point);
        // The low 16 bits of a packed point hold its middle.
        const int at = static_cast<int>(point & 0xFFFFu);
        // The step before the crossing is checked only when it lies within the progress; a middle
        // near 0 has no such step. The same goes for the far end below.
        if (at - reach >= 0) {
            ASSERT_EQ(incomingWeight(point, at - reach), 0) << middle << " " << crossing;
        }
        if (at + reach <= kProgressSteps) {
            ASSERT_EQ(incomingWeight(point, at + reach), kFullWeight) << middle << " " << crossing;
        }
        // Not so far out that whole groups of pixels are mixed for nothing.
        ASSERT_LE(reach, crossing / 2 * 1.002 + 3) << middle << " " << crossing;
    }
}

TEST(TransitionBlend, GroupsAwayFromTheEdgeAreCopiedWithTheSamePixelsAsMixed)
{
    // Real wipes at an odd size, composed with each row's crossings measured and with
    // every group mixed pixel by pixel, over a sweep of progress fine enough to land on
    // the steps where groups start and stop crossing.
    const int width = 333;
    const int height = 61;
    // A width of 333 is a multiple of neither 8 nor 4, so the last pixels of a row do not fill a
    // group.
    const QImage from = noise(width, height, 41);
    const QImage to = noise(width, height, 42);
    QImage skipping(width, height, QImage::Format_ARGB32);
    QImage mixing(width, height, QImage::Format_ARGB32);
    for (const int code : { 1, 2, 7, 41, 119, 201, 301 }) {
        const auto measured = buildWipeMap(code, QSize(width, height));
        ASSERT_TRUE(measured.has_value()) << code;
        // Takes over the points but not the measured spans, so nothing tells the blend that a
        // group may be copied whole. row(height) is one past the last row and serves as the end of
        // the copy.
        TransitionMap unmeasured(width, height);
        std::copy(measured->row(0), measured->row(height), unmeasured.row(0));
        int copiedGroups = 0;
        // Runs from 1 to 499 and leaves out both ends, where no mixing is needed. The 499 in the
        // count after the loops must follow if this range is changed.
        for (int k = 1; k < 500; ++k) {
            const double progress = k / 500.0;
            blendWithMap({ from.constBits(), from.bytesPerLine() },
                { to.constBits(), to.bytesPerLine() }, { skipping.bits(), skipping.bytesPerLine() },
                *measured, progress);
            blendWithMap({ from.constBits(), from.bytesPerLine() },
                { to.constBits(), to.bytesPerLine() }, { mixing.bits(), mixing.bytesPerLine() },
                unmeasured, progress);
            // A span that is one step too generous would copy a group with a pixel still crossing,
            // and the two pictures would differ here.
            ASSERT_EQ(skipping, mixing) << code << " at " << progress;
            const int step = progressStep(progress);
            for (int y = 0; y < height; ++y) {
                for (int group = 0; group < measured->groupsPerRow; ++group) {
                    const CrossingSpan span = measured->rowSpans(y)[group];
                    // Adds 1 when the group is still wholly outgoing or already wholly incoming at
                    // this step. Without this count the test would also pass if nothing was ever
                    // copied.
                    copiedGroups += step <= span.lastOutgoing || step >= span.firstIncoming;
                }
            }
        }
        // Most groups lie wholly on one side of the edge at most steps.
        EXPECT_GT(copiedGroups, 499 * height * measured->groupsPerRow / 2) << code;
    }
}

// Weights alone would not give this result: a pixel whose middle is at step 0 already has half
// weight there. The blend must therefore hand over the whole picture at the ends, or a transition
// would jump at its first and last frame. Progress that is not a number counts as the start.
TEST(TransitionBlend, TheEndsAreThePicturesWhateverTheSwitchPoints)
{
    const TransitionMap map = scatteredMap(29, 7);
    const QImage from = noise(29, 7, 13);
    const QImage to = noise(29, 7, 14);
    QImage out(29, 7, QImage::Format_ARGB32);
    for (const double progress : { -1.0, 0.0, std::nan("") }) {
        blendWithMap({ from.constBits(), from.bytesPerLine() },
            { to.constBits(), to.bytesPerLine() }, { out.bits(), out.bytesPerLine() }, map,
            progress);
        EXPECT_EQ(out, from) << progress;
    }
    for (const double progress : { 1.0, 3.0 }) {
        blendWithMap({ from.constBits(), from.bytesPerLine() },
            { to.constBits(), to.bytesPerLine() }, { out.bits(), out.bytesPerLine() }, map,
            progress);
        EXPECT_EQ(out, to) << progress;
    }
}

TEST(TransitionBlend, APixelCrossesInAStraightRampThroughHalfWeightAtItsMiddle)
{
    // Crossings as short as a bar's on a 4096-pixel frame and as long as beside a pivot.
    for (const float crossing : { 3.0f, 24.0f, 100.0f, 1000.0f, 30000.0f }) {
        // Far enough from both ends for the longest crossing tried, 30000, to start at step 17000
        // and run its full length.
        const float middle = 32000;
        const SwitchPoint point = packSwitchPoint(middle, crossing);
        int previous = 0;
        for (int step = 0; step <= kProgressSteps; ++step) {
            const int weight = incomingWeight(point, step);
            // The weight may stay level but must not fall, or a pixel would flicker back towards
            // the outgoing picture.
            ASSERT_GE(weight, previous) << crossing << " " << step;
            previous = weight;
            // With a crossing of 1000, step 32250 is a quarter of the crossing past the middle, so
            // the weight is 0.5 + 0.25 = 0.75 of the full one. The tolerance allows one unit plus
            // a thousandth for the packed length.
            const double expected
                = std::clamp(0.5 + (step - middle) / crossing, 0.0, 1.0) * kFullWeight;
            ASSERT_NEAR(weight, expected, 1.0 + expected / 1000) << crossing << " " << step;
        }
    }
    // A crossing of no steps switches at its middle.
    const SwitchPoint sudden = packSwitchPoint(500, 0);
    // Checked one step to either side, since a sudden pixel has half weight on its middle itself,
    // as the lines below show.
    EXPECT_EQ(incomingWeight(sudden, 499), 0);
    EXPECT_EQ(incomingWeight(sudden, 501), kFullWeight);
    // Middles outside the progress are held at its ends.
    EXPECT_EQ(incomingWeight(packSwitchPoint(-50, 0), 0), kFullWeight / 2);
    // Half weight at the last step proves that the middle was held there; left at 1e9 it would
    // give 0. A middle that is not a number goes to step 0.
    EXPECT_EQ(incomingWeight(packSwitchPoint(1e9f, 0), kProgressSteps), kFullWeight / 2);
    EXPECT_EQ(incomingWeight(packSwitchPoint(std::nanf(""), 0), 0), kFullWeight / 2);
}

TEST(TransitionBlend, CrossFadeGivesEveryByteTheSameWeight)
{
    for (const int width : { 5, 12, 67 }) {
        const QImage from = noise(width, 3, 21);
        const QImage to = noise(width, 3, 22);
        QImage out(width, 3, QImage::Format_ARGB32);
        crossFade({ from.constBits(), from.bytesPerLine() }, { to.constBits(), to.bytesPerLine() },
            { out.bits(), out.bytesPerLine() }, width, 3, 0.3);
        // 0.3 x 256 = 76.8, rounded to 77. The fade uses this one weight for the whole picture and
        // needs no map.
        const int weight = crossFadeWeight(0.3);
        EXPECT_EQ(weight, 77);
        for (int y = 0; y < 3; ++y) {
            for (int at = 0; at < width * 4; ++at) {
                ASSERT_EQ(out.constScanLine(y)[at],
                    expectedByte(from.constScanLine(y)[at], to.constScanLine(y)[at], weight))
                    << width << " " << at;
            }
        }
    }
}

TEST(TransitionBlend, ProgressOutsideZeroToOneIsHeldAtTheEnds)
{
    EXPECT_EQ(crossFadeWeight(-3), 0);
    // 256 is the full weight of a fade, while progressStep below has its own, finer scale with
    // 32768 at the middle.
    EXPECT_EQ(crossFadeWeight(7), 256);
    EXPECT_EQ(crossFadeWeight(std::nan("")), 0);
    EXPECT_EQ(progressStep(-3), 0);
    EXPECT_EQ(progressStep(std::nan("")), 0);
    EXPECT_EQ(progressStep(0.5), 32768);
    EXPECT_EQ(progressStep(2.0), kProgressSteps);
}

TEST(TransitionBlend, SharingRowsAmongThreadsChangesNothing)
{
    // 97 is prime, so the rows cannot be split into equal shares whatever the number of threads.
    const int width = 333;
    const int height = 97;
    const TransitionMap map = scatteredMap(width, height);
    const QImage from = noise(width, height, 31);
    const QImage to = noise(width, height, 32);
    QImage alone(width, height, QImage::Format_ARGB32);
    QImage shared(width, height, QImage::Format_ARGB32);
    RowPool pool(5);
    for (const double progress : { 0.1, 0.45, 0.9 }) {
        blendWithMap({ from.constBits(), from.bytesPerLine() },
            { to.constBits(), to.bytesPerLine() }, { alone.bits(), alone.bytesPerLine() }, map,
            progress);
        // Differs from the call above only in the pool. The target is not filled beforehand, so a
        // row that was left out would keep unset bytes and almost surely differ.
        blendWithMap({ from.constBits(), from.bytesPerLine() },
            { to.constBits(), to.bytesPerLine() }, { shared.bits(), shared.bytesPerLine() }, map,
            progress, &pool);
        EXPECT_EQ(alone, shared) << progress;
    }
}

TEST(TransitionBlend, RowPoolVisitsEveryRowOnceInEveryRun)
{
    RowPool pool(4);
    // 1 and 3 are below the pool's size of 4, so there is not enough work to go round; 1080 gives
    // many rows to share.
    for (const int rows : { 1, 3, 17, 1080 }) {
        for (int run = 0; run < 50; ++run) {
            // The counters start at zero and live for one run. The pool must be done with the
            // callback when run returns, because a late call would write to counters that no
            // longer exist.
            std::vector<std::atomic<int>> visits(static_cast<std::size_t>(rows));
            pool.run(rows, [&](int first, int end) {
                // The range is half open: end belongs to the next share. Counting it here too
                // would show as a row visited twice.
                for (int row = first; row < end; ++row) {
                    visits[static_cast<std::size_t>(row)].fetch_add(1);
                }
            });
            for (int row = 0; row < rows; ++row) {
                ASSERT_EQ(visits[static_cast<std::size_t>(row)].load(), 1)
                    << rows << " rows, row " << row;
            }
        }
    }
}

// Callers sharing one pool, some of them coming back after the helpers have gone to
// sleep: a helper still on an earlier picture must never take rows of a later one, and
// every caller must get each of its rows exactly once, from the helpers or on its own.
TEST(TransitionBlend, RowPoolSharedByCallersVisitsEveryRowOnce)
{
    RowPool pool(4);
    // Adds up the wrong rows of the three callers; it is atomic because they write to it at the
    // same time.
    std::atomic<int> faults { 0 };
    const auto caller = [&](int seed) {
        for (int run = 0; run < 200; ++run) {
            // Gives 1 to 300 rows, changing from run to run: seed 1 at run 10 gives 1 + 301 % 300
            // = 2. A helper that mixed up two jobs would then often go past the end or miss rows.
            const int rows = 1 + (seed * 131 + run * 17) % 300;
            std::vector<std::atomic<int>> visits(static_cast<std::size_t>(rows));
            pool.run(rows, [&](int first, int end) {
                for (int row = first; row < end; ++row) {
                    visits[static_cast<std::size_t>(row)].fetch_add(1);
                }
            });
            faults += static_cast<int>(std::count_if(
                visits.begin(), visits.end(), [](const std::atomic<int>& v) { return v != 1; }));
            // Each caller pauses four times in 200 runs, and at different runs: seed 0 at 0, 50,
            // 100 and 150, seed 1 at 1, 51, 101 and 151.
            if (run % 50 == seed) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    };
    std::vector<std::thread> callers;
    for (int seed = 0; seed < 3; ++seed) {
        callers.emplace_back(caller, seed);
    }
    // The threads use the pool and the fault counter by reference, so they must end before either
    // goes out of scope and before the total is read.
    for (std::thread& thread : callers) {
        thread.join();
    }
    EXPECT_EQ(faults.load(), 0);
}

} // namespace
