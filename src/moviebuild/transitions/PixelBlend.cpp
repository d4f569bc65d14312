/*
 * Builds one transition picture from an outgoing and an incoming one, either through a map of
 * per-pixel switch points or with one weight for the whole picture. The public calls turn progress
 * into an integer step or weight once, then hand bands of rows to runRows, which spreads them over
 * the pool's threads or does them in place. Each row goes through the widest vector loop
 * available, then narrower ones for the leftover pixels. An output row depends only on the same
 * row of the inputs, so bands need no order among themselves and the output may be one of the
 * inputs.
 */
#include "moviebuild/transitions/PixelBlend.h"

#include "moviebuild/transitions/RowPool.h"
#include "moviebuild/transitions/TransitionMap.h"
#include "moviebuild/transitions/WeightVectors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

namespace transitions {

namespace {

double clampedProgress(double progress)
{
    // NaN fails both comparisons in std::clamp and would pass straight through to lround, whose
    // result is then unspecified. It counts as 0 instead, which shows the outgoing picture.
    if (std::isnan(progress)) {
        return 0;
    }
    return std::clamp(progress, 0.0, 1.0);
}

// One pixel's four bytes, mixed by the incoming weight 0..256. The sum never passes
// 255 * 256, so 16-bit lanes hold it in the vector loops below.
inline void mixPixel(
    const std::uint8_t* from, const std::uint8_t* to, std::uint8_t* out, int weight)
{
    // The two weights add up to kFullWeight, so a byte equal in both pictures comes out unchanged.
    // With 100 and 200 at weight 64, the sum is 100 * 192 + 200 * 64 = 32000, and the shift gives
    // 125. The shift drops the fraction rather than rounding.
    const int keep = kFullWeight - weight;
    for (int channel = 0; channel < 4; ++channel) {
        out[channel]
            = static_cast<std::uint8_t>((from[channel] * keep + to[channel] * weight) >> 8);
    }
}

#if defined(QUILLREEL_X86_BLEND) && defined(__SSE2__)
// Four pixels at once; weights holds each pixel's weight repeated over its four bytes,
// pixels 0-1 in low and 2-3 in high.
inline void mixFourPixels(
    const std::uint8_t* from, const std::uint8_t* to, std::uint8_t* out, __m128i low, __m128i high)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i full = _mm_set1_epi16(kFullWeight);
    // Both inputs are in registers before anything is stored, which is what lets out be from or
    // to.
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    // A sum can reach 65280, which sets the top bit of its lane, so the shift has to be the
    // logical one; an arithmetic shift would take it for a negative number. After the shift each
    // lane is at most 255, so the later pack never saturates.
    const __m128i mixedLow = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(full, low)),
            _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), low)),
        8);
    const __m128i mixedHigh = _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(full, high)),
            _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), high)),
        8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(mixedLow, mixedHigh));
}
#endif

#if defined(QUILLREEL_X86_BLEND)
// The same sums eight pixels at a time where the processor has AVX2; the results are
// identical to the loops above.
__attribute__((target("avx2"))) inline void mixEightPixels(
    const std::uint8_t* from, const std::uint8_t* to, std::uint8_t* out, __m256i low, __m256i high)
{
    const __m256i full = _mm256_set1_epi16(kFullWeight);
    // Widening each 16-byte half separately keeps the pixels in order, 0-3 in the low sums and 4-7
    // in the high ones, matching the order in which spreadWeights lays out its weights.
    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 16));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + 16));
    const __m256i mixedLow = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(a0), _mm256_sub_epi16(full, low)),
            _mm256_mullo_epi16(_mm256_cvtepu8_epi16(b0), low)),
        8);
    const __m256i mixedHigh = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_cvtepu8_epi16(a1), _mm256_sub_epi16(full, high)),
            _mm256_mullo_epi16(_mm256_cvtepu8_epi16(b1), high)),
        8);
    // packus works within each 128-bit half; the permute puts the pixels back in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(mixedLow, mixedHigh), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), packed);
}

// Eight 16-bit weights, each repeated over its pixel's four bytes: pixels 0-3, then 4-7.
__attribute__((target("avx2"))) inline void spreadWeights(
    __m128i weights, __m256i& low, __m256i& high)
{
    // Doubling twice turns one weight per pixel into one per byte. Weights w0 w1 w2 w3 first
    // become w0 w0 w1 w1 w2 w2 w3 w3, then the 32-bit unpack makes four of each: w0 and w1 in the
    // lower half, w2 and w3 in the upper.
    const __m128i pairsLow = _mm_unpacklo_epi16(weights, weights);
    const __m128i pairsHigh = _mm_unpackhi_epi16(weights, weights);
    low = _mm256_set_m128i(
        _mm_unpackhi_epi32(pairsLow, pairsLow), _mm_unpacklo_epi32(pairsLow, pairsLow));
    high = _mm256_set_m128i(
        _mm_unpackhi_epi32(pairsHigh, pairsHigh), _mm_unpacklo_epi32(pairsHigh, pairsHigh));
}

// Returns how many pixels it has done, a multiple of eight, so that the caller's loops carry on
// from there. For a width of 21 it returns 16.
__attribute__((target("avx2"))) int blendMapEights(const std::uint8_t* from, const std::uint8_t* to,
    std::uint8_t* out, const SwitchPoint* points, int width, int progressStep)
{
    const __m256i step = _mm256_set1_epi32(progressStep);
    const __m256i full = _mm256_set1_epi32(kFullWeight);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i weights = eightWeights(points + x, step);
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(x) * 4;
        // Away from the edge all eight pixels come from one picture: the other is not
        // even read.
        if (_mm256_testz_si256(weights, weights) != 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + offset),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from + offset)));
            continue;
        }
        // The mask has one bit per byte, so -1 means that all eight weights are full.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(weights, full)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + offset),
                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(to + offset)));
            continue;
        }
        __m256i low;
        __m256i high;
        // The weights narrow from 32 to 16 bits, not to 8, because a full weight of 256 does not
        // fit in a byte. Packing the two 128-bit halves as separate registers keeps pixels 0-7 in
        // order.
        spreadWeights(
            _mm_packus_epi32(_mm256_castsi256_si128(weights), _mm256_extracti128_si256(weights, 1)),
            low, high);
        mixEightPixels(from + offset, to + offset, out + offset, low, high);
    }
    return x;
}

__attribute__((target("avx2"))) int crossFadeEights(
    const std::uint8_t* from, const std::uint8_t* to, std::uint8_t* out, int width, int weight)
{
    const __m256i weights = _mm256_set1_epi16(static_cast<short>(weight));
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(x) * 4;
        // The weight is the same for every byte, so one register serves as both halves.
        mixEightPixels(from + offset, to + offset, out + offset, weights, weights);
    }
    return x;
}

#endif

void blendMapRow(const std::uint8_t* from, const std::uint8_t* to, std::uint8_t* out,
    const SwitchPoint* points, int width, int progressStep)
{
    int x = 0;
#if defined(QUILLREEL_X86_BLEND)
    // The AVX2 functions are compiled for that instruction set whatever the build's own target, so
    // they may only be called after this check at run time.
    if (hasAvx2()) {
        x = blendMapEights(from, to, out, points, width, progressStep);
    }
#endif
#if defined(QUILLREEL_X86_BLEND) && defined(__SSE2__)
    // Takes over at the x where the eights stopped, or at 0 without AVX2. With a width of 21 after
    // 16 pixels done, it mixes pixels 16-19 and leaves pixel 20 to the last loop.
    for (; x + 4 <= width; x += 4) {
        const __m128i weights
            = _mm_setr_epi16(static_cast<short>(incomingWeight(points[x], progressStep)),
                static_cast<short>(incomingWeight(points[x + 1], progressStep)),
                static_cast<short>(incomingWeight(points[x + 2], progressStep)),
                static_cast<short>(incomingWeight(points[x + 3], progressStep)), 0, 0, 0, 0);
        // Only the lower four lanes carry weights, so the low unpack alone yields all four pairs.
        const __m128i pairs = _mm_unpacklo_epi16(weights, weights);
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(x) * 4;
        mixFourPixels(from + offset, to + offset, out + offset, _mm_unpacklo_epi32(pairs, pairs),
            _mm_unpackhi_epi32(pairs, pairs));
    }
#endif
    for (; x < width; ++x) {
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(x) * 4;
        mixPixel(from + offset, to + offset, out + offset, incomingWeight(points[x], progressStep));
    }
}

// How a whole group of pixels appears at one step: entirely one picture, or possibly crossed by
// the edge.
enum class GroupLook { Outgoing, Incoming, Mixed };

GroupLook lookAt(CrossingSpan span, int progressStep)
{
    // Both bounds are inclusive. With lastOutgoing 100 and firstIncoming 140, step 100 is still a
    // plain copy of the outgoing picture, steps 101 to 139 are mixed, and 140 is a copy of the
    // incoming one.
    if (progressStep <= span.lastOutgoing) {
        return GroupLook::Outgoing;
    }
    return progressStep >= span.firstIncoming ? GroupLook::Incoming : GroupLook::Mixed;
}

// count pixels of one picture's row; nothing to do where out is that row itself.
void copyPixels(const std::uint8_t* from, std::uint8_t* out, int count)
{
    // The test is needed because memcpy must not be given overlapping memory. Rows that are not
    // the same one therefore have to be disjoint.
    if (from != out) {
        std::memcpy(out, from, static_cast<std::size_t>(count) * 4);
    }
}

// A row as runs of groups that look alike: those on one side of the edge are copied
// from their picture, and only the groups the edge crosses read their switch points.
void blendMapRowByGroups(const std::uint8_t* from, const std::uint8_t* to, std::uint8_t* out,
    const SwitchPoint* points, const CrossingSpan* spans, int width, int groups, int progressStep)
{
    // The loop has no increment of its own: end starts one past group, so setting group to end
    // always moves on.
    for (int group = 0; group < groups;) {
        const GroupLook look = lookAt(spans[group], progressStep);
        int end = group + 1;
        while (end < groups && lookAt(spans[end], progressStep) == look) {
            ++end;
        }
        const int first = group * kGroupPixels;
        // The last group of a row may be cut short by the width. If groups had 16 pixels, a run of
        // groups 1 and 2 in a row of 40 would start at 16 and count min(40, 48) - 16 = 24.
        const int count = std::min(width, end * kGroupPixels) - first;
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(first) * 4;
        switch (look) {
        case GroupLook::Outgoing:
            copyPixels(from + offset, out + offset, count);
            break;
        case GroupLook::Incoming:
            copyPixels(to + offset, out + offset, count);
            break;
        case GroupLook::Mixed:
            // The switch points move along with the pixels, since blendMapRow counts x from 0 at
            // the start of the run.
            blendMapRow(
                from + offset, to + offset, out + offset, points + first, count, progressStep);
            break;
        }
        group = end;
    }
}

void crossFadeRow(
    const std::uint8_t* from, const std::uint8_t* to, std::uint8_t* out, int width, int weight)
{
    int x = 0;
#if defined(QUILLREEL_X86_BLEND)
    if (hasAvx2()) {
        x = crossFadeEights(from, to, out, width, weight);
    }
#endif
#if defined(QUILLREEL_X86_BLEND) && defined(__SSE2__)
    const __m128i weights = _mm_set1_epi16(static_cast<short>(weight));
    for (; x + 4 <= width; x += 4) {
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(x) * 4;
        mixFourPixels(from + offset, to + offset, out + offset, weights, weights);
    }
#endif
    for (; x < width; ++x) {
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(x) * 4;
        mixPixel(from + offset, to + offset, out + offset, weight);
    }
}

// Returns only once every row is done, with or without a pool, so callers can pass lambdas that
// capture their locals by reference. With a pool, work may run on several threads at once and must
// write only the rows it is given.
void runRows(RowPool* pool, int rows, const std::function<void(int, int)>& work)
{
    if (pool != nullptr) {
        pool->run(rows, work);
    } else {
        work(0, rows);
    }
}

} // namespace

void copyPicture(ConstPixelRows from, PixelRows out, int width, int height, RowPool* pool)
{
    if (from.bits == out.bits && from.bytesPerLine == out.bytesPerLine) {
        return;
    }
    // Only the pixels are copied; any padding between the end of a row and bytesPerLine stays as
    // it was in out.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    runRows(pool, height, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            std::memmove(
                out.bits + y * out.bytesPerLine, from.bits + y * from.bytesPerLine, rowBytes);
        }
    });
}

int crossFadeWeight(double progress)
{
    // Rounds to the nearest weight: 0.5 gives 128, while 0.999 gives 255.744 and so already the
    // full 256.
    return static_cast<int>(std::lround(clampedProgress(progress) * kFullWeight));
}

void blendWithMap(ConstPixelRows from, ConstPixelRows to, PixelRows out, const TransitionMap& map,
    double progress, RowPool* pool)
{
    const int step = progressStep(progress);
    // A pixel's crossing may reach past either end of the transition (beside a clock's
    // pivot it spans thousands of steps), so the ends are copied: the two pictures
    // themselves, byte for byte.
    if (step == 0 || step == kProgressSteps) {
        copyPicture(step == 0 ? from : to, out, map.width, map.height, pool);
        return;
    }
    // The threads share the map and only read it.
    runRows(pool, map.height, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            blendMapRowByGroups(from.bits + y * from.bytesPerLine, to.bits + y * to.bytesPerLine,
                out.bits + y * out.bytesPerLine, map.row(y), map.rowSpans(y), map.width,
                map.groupsPerRow, step);
        }
    });
}

void crossFade(ConstPixelRows from, ConstPixelRows to, PixelRows out, int width, int height,
    double progress, RowPool* pool)
{
    // No special case is needed for the ends as in blendWithMap: at weight 0 or 256 each byte is
    // multiplied by 256 and shifted back by 8, which returns that picture exactly.
    const int weight = crossFadeWeight(progress);
    runRows(pool, height, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            crossFadeRow(from.bits + y * from.bytesPerLine, to.bits + y * to.bytesPerLine,
                out.bits + y * out.bytesPerLine, width, weight);
        }
    });
}

} // namespace transitions
