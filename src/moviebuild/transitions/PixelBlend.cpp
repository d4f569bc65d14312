#include "moviebuild/transitions/PixelBlend.h"

#include "moviebuild/transitions/RowPool.h"
#include "moviebuild/transitions/TransitionMap.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLREEL_X86_BLEND 1
#endif

namespace transitions {

namespace {

constexpr int kFullWeight = 256;

double clampedProgress(double progress)
{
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
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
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
    const __m128i pairsLow = _mm_unpacklo_epi16(weights, weights);
    const __m128i pairsHigh = _mm_unpackhi_epi16(weights, weights);
    low = _mm256_set_m128i(
        _mm_unpackhi_epi32(pairsLow, pairsLow), _mm_unpacklo_epi32(pairsLow, pairsLow));
    high = _mm256_set_m128i(
        _mm_unpackhi_epi32(pairsHigh, pairsHigh), _mm_unpacklo_epi32(pairsHigh, pairsHigh));
}

__attribute__((target("avx2"))) int blendMapEights(const std::uint8_t* from, const std::uint8_t* to,
    std::uint8_t* out, const std::uint8_t* levels, int width, int threshold, int rampLevels,
    int weightShift)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i limit = _mm_set1_epi16(static_cast<short>(threshold));
    const __m128i ramp = _mm_set1_epi16(static_cast<short>(rampLevels));
    const __m128i shift = _mm_cvtsi32_si128(weightShift);
    int x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m128i level
            = _mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(levels + x)));
        __m128i weight = _mm_sub_epi16(limit, level);
        weight = _mm_sll_epi16(_mm_min_epi16(_mm_max_epi16(weight, zero), ramp), shift);
        __m256i low;
        __m256i high;
        spreadWeights(weight, low, high);
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(x) * 4;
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
        mixEightPixels(from + offset, to + offset, out + offset, weights, weights);
    }
    return x;
}

bool hasAvx2()
{
    static const bool supported = __builtin_cpu_supports("avx2") != 0;
    return supported;
}
#endif

void blendMapRow(const std::uint8_t* from, const std::uint8_t* to, std::uint8_t* out,
    const std::uint8_t* levels, int width, int threshold, int rampLevels, int weightShift)
{
    int x = 0;
#if defined(QUILLREEL_X86_BLEND)
    if (hasAvx2()) {
        x = blendMapEights(from, to, out, levels, width, threshold, rampLevels, weightShift);
    }
#endif
#if defined(QUILLREEL_X86_BLEND) && defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i limit = _mm_set1_epi16(static_cast<short>(threshold));
    const __m128i ramp = _mm_set1_epi16(static_cast<short>(rampLevels));
    const __m128i shift = _mm_cvtsi32_si128(weightShift);
    for (; x + 4 <= width; x += 4) {
        std::int32_t fourLevels = 0;
        std::memcpy(&fourLevels, levels + x, sizeof fourLevels);
        const __m128i level = _mm_unpacklo_epi8(_mm_cvtsi32_si128(fourLevels), zero);
        __m128i weight = _mm_sub_epi16(limit, level);
        weight = _mm_min_epi16(_mm_max_epi16(weight, zero), ramp);
        weight = _mm_sll_epi16(weight, shift);
        const __m128i pairs = _mm_unpacklo_epi16(weight, weight);
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(x) * 4;
        mixFourPixels(from + offset, to + offset, out + offset, _mm_unpacklo_epi32(pairs, pairs),
            _mm_unpackhi_epi32(pairs, pairs));
    }
#endif
    for (; x < width; ++x) {
        const int weight = std::clamp(threshold - levels[x], 0, rampLevels) << weightShift;
        const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(x) * 4;
        mixPixel(from + offset, to + offset, out + offset, weight);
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

void runRows(RowPool* pool, int rows, const std::function<void(int, int)>& work)
{
    if (pool != nullptr) {
        pool->run(rows, work);
    } else {
        work(0, rows);
    }
}

} // namespace

int mapThreshold(double progress, int rampLevels)
{
    return static_cast<int>(std::lround(clampedProgress(progress) * (255 + rampLevels)));
}

int crossFadeWeight(double progress)
{
    return static_cast<int>(std::lround(clampedProgress(progress) * kFullWeight));
}

void blendWithMap(ConstPixelRows from, ConstPixelRows to, PixelRows out, const TransitionMap& map,
    double progress, RowPool* pool)
{
    const int rampLevels = std::clamp(
        static_cast<int>(std::bit_floor(static_cast<unsigned>(std::max(map.rampLevels, 1)))), 1,
        kFullWeight);
    const int weightShift = std::countr_zero(static_cast<unsigned>(kFullWeight / rampLevels));
    const int threshold = mapThreshold(progress, rampLevels);
    runRows(pool, map.height, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            blendMapRow(from.bits + y * from.bytesPerLine, to.bits + y * to.bytesPerLine,
                out.bits + y * out.bytesPerLine, map.row(y), map.width, threshold, rampLevels,
                weightShift);
        }
    });
}

void crossFade(ConstPixelRows from, ConstPixelRows to, PixelRows out, int width, int height,
    double progress, RowPool* pool)
{
    const int weight = crossFadeWeight(progress);
    runRows(pool, height, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            crossFadeRow(from.bits + y * from.bytesPerLine, to.bits + y * to.bytesPerLine,
                out.bits + y * out.bytesPerLine, width, weight);
        }
    });
}

} // namespace transitions
