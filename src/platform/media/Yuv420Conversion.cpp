#include "platform/media/Yuv420Conversion.h"

#include <algorithm>
#include <array>
#include <memory>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QUILLREEL_YUV420_AVX2 1
#include <immintrin.h>
#endif

namespace media {

namespace {

// swscale's table for BT.601 from RGB, in 15 fractional bits and scaled to video range:
// int(weight * 219 / 255 * 32768 + 0.5) for luma, with 224 in place of 219 for colour.
constexpr int kRedToLuma = 8414;
constexpr int kGreenToLuma = 16519;
constexpr int kBlueToLuma = 3208;
constexpr int kRedToBlue = -4865;
constexpr int kGreenToBlue = -9528;
constexpr int kBlueToBlue = 14392;
constexpr int kRedToRed = 14392;
constexpr int kGreenToRed = -12061;
constexpr int kBlueToRed = -2332;

// swscale reads luma in with 6 fractional bits, adding the video-range black level, and
// doubles it into its 7-bit intermediate. Colour is read from the sums of pixel pairs,
// centred on 128, with one bit less. Read values stay within 1024..15360, so the doubled
// intermediate never reaches swscale's 15-bit clamp and that clamp is left out here.
constexpr int kLumaReadOffset = (16 << 15) + (1 << 8);
constexpr int kChromaReadOffset = (1 << 23) + (1 << 9);

// Luma in video range is written as (2 * read + 64) >> 7, always within 16..235; the two
// roundings fold into one because every step before is a shift of a non-negative sum.
constexpr int kVideoLumaOffset = kLumaReadOffset + (32 << 9);

// swscale's stretch of its intermediate to full range ((v * 19077 - 39057361) >> 14 for
// luma, (v * 4663 - 9289992) >> 12 for colour), whose clamps the read range never reaches
// either. For luma the write's rounding folds in as above; the result stays within 0..255.
constexpr int kFullLumaScale = 19077;
constexpr int kFullLumaOffset = -39057361 + (64 << 14);
constexpr int kFullChromaScale = 4663;
constexpr int kFullChromaOffset = -9289992;

// ---- One pixel at a time: the ends of rows, and processors without AVX2 ----

inline int red(std::uint32_t pixel)
{
    return int((pixel >> 16) & 0xFF);
}
inline int green(std::uint32_t pixel)
{
    return int((pixel >> 8) & 0xFF);
}
inline int blue(std::uint32_t pixel)
{
    return int(pixel & 0xFF);
}

inline std::uint8_t lumaOf(std::uint32_t pixel, bool fullRange)
{
    const int sum
        = kRedToLuma * red(pixel) + kGreenToLuma * green(pixel) + kBlueToLuma * blue(pixel);
    if (!fullRange) {
        return std::uint8_t((sum + kVideoLumaOffset) >> 15);
    }
    const int doubled = ((sum + kLumaReadOffset) >> 9) * 2;
    return std::uint8_t((doubled * kFullLumaScale + kFullLumaOffset) >> 21);
}

// swscale's colour intermediate (7 fractional bits) of one pixel pair.
inline std::int16_t chromaOf(
    int toRed, int toGreen, int toBlue, std::uint32_t left, std::uint32_t right, bool fullRange)
{
    const int sum = toRed * (red(left) + red(right)) + toGreen * (green(left) + green(right))
        + toBlue * (blue(left) + blue(right));
    const int doubled = ((sum + kChromaReadOffset) >> 10) * 2;
    return std::int16_t(
        fullRange ? (doubled * kFullChromaScale + kFullChromaOffset) >> 12 : doubled);
}

// Reads pixels [from, width) of one picture row; writes their luma when luma is not null,
// and the colour intermediate of their pairs.
void convertRowFrom(int from, const std::uint32_t* pixels, int width, std::uint8_t* luma,
    std::int16_t* blueRow, std::int16_t* redRow, bool fullRange)
{
    if (luma != nullptr) {
        for (int x = from; x < width; ++x) {
            luma[x] = lumaOf(pixels[x], fullRange);
        }
    }
    for (int x = from / 2; x < width / 2; ++x) {
        const std::uint32_t left = pixels[2 * x];
        const std::uint32_t right = pixels[2 * x + 1];
        blueRow[x] = chromaOf(kRedToBlue, kGreenToBlue, kBlueToBlue, left, right, fullRange);
        redRow[x] = chromaOf(kRedToRed, kGreenToRed, kBlueToRed, left, right, fullRange);
    }
}

// swscale's vertical colour filter: weights 512, 1536, 1536, 512 of 4096 over the rows
// above, at, and below a pair of picture rows, rounded into 19 fractional bits.
void filterRowFrom(
    int from, const std::array<const std::int16_t*, 4>& rows, int count, std::uint8_t* out)
{
    for (int x = from; x < count; ++x) {
        const int sum = rows[0][x] + 3 * (rows[1][x] + rows[2][x]) + rows[3][x];
        out[x] = std::uint8_t(std::min((sum + 512) >> 10, 255));
    }
}

// ---- AVX2: the same arithmetic on 16 pixels at once ----
//
// Pixels are split into 16-bit [blue, red] and [green, alpha] pairs, so that one
// multiply-add per pair gives each 32-bit sum of products exactly as above.

#ifdef QUILLREEL_YUV420_AVX2

bool hasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2") != 0;
    return has;
}

__attribute__((target("avx2"))) inline __m256i weights(int low, int high)
{
    return _mm256_set1_epi32(int((std::uint32_t(high) << 16) | (std::uint32_t(low) & 0xFFFF)));
}

__attribute__((target("avx2"))) inline __m256i weightedSum(
    __m256i blueRed, __m256i greenAlpha, __m256i blueRedWeights, __m256i greenWeights)
{
    return _mm256_add_epi32(
        _mm256_madd_epi16(blueRed, blueRedWeights), _mm256_madd_epi16(greenAlpha, greenWeights));
}

// Luma of 8 pixels as 32-bit lanes.
__attribute__((target("avx2"))) inline __m256i lumaOf8(
    __m256i blueRed, __m256i greenAlpha, bool fullRange)
{
    const __m256i sum = weightedSum(
        blueRed, greenAlpha, weights(kBlueToLuma, kRedToLuma), weights(kGreenToLuma, 0));
    if (!fullRange) {
        return _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(kVideoLumaOffset)), 15);
    }
    const __m256i doubled = _mm256_slli_epi32(
        _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(kLumaReadOffset)), 9), 1);
    // The doubled value fits 15 bits, so a 16-bit multiply-add against (scale, 0) is exact.
    const __m256i scaled = _mm256_madd_epi16(doubled, _mm256_set1_epi32(kFullLumaScale));
    return _mm256_srai_epi32(_mm256_add_epi32(scaled, _mm256_set1_epi32(kFullLumaOffset)), 21);
}

// Colour intermediate of 8 pixel pairs as 32-bit lanes.
__attribute__((target("avx2"))) inline __m256i chromaOf8(
    __m256i blueRed, __m256i greenAlpha, int toRed, int toGreen, int toBlue, bool fullRange)
{
    const __m256i sum
        = weightedSum(blueRed, greenAlpha, weights(toBlue, toRed), weights(toGreen, 0));
    const __m256i doubled = _mm256_slli_epi32(
        _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(kChromaReadOffset)), 10), 1);
    if (!fullRange) {
        return doubled;
    }
    const __m256i scaled = _mm256_madd_epi16(doubled, _mm256_set1_epi32(kFullChromaScale));
    return _mm256_srai_epi32(_mm256_add_epi32(scaled, _mm256_set1_epi32(kFullChromaOffset)), 12);
}

// The sums of the channel pairs of 16 pixels: the first 8 pixels' in the even lanes, the
// second 8's in the odd ones.
__attribute__((target("avx2"))) inline __m256i pairSums(__m256i firstEight, __m256i secondEight)
{
    return _mm256_blend_epi32(_mm256_add_epi32(firstEight, _mm256_srli_epi64(firstEight, 32)),
        _mm256_add_epi32(secondEight, _mm256_slli_epi64(secondEight, 32)), 0xAA);
}

// Returns how many pixels it did (a multiple of 16); the rest is left to convertRowFrom.
__attribute__((target("avx2"))) int convertRowAvx2(const std::uint32_t* pixels, int width,
    std::uint8_t* luma, std::int16_t* blueRow, std::int16_t* redRow, bool fullRange)
{
    const __m256i lowBytes = _mm256_set1_epi32(0x00FF00FF);
    // Pair j of 16 pixels comes out of the sums below in lane [0, 4, 1, 5, 2, 6, 3, 7][j].
    const __m256i pairOrder = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
    int x = 0;
    for (; x + 16 <= width; x += 16) {
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + x));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels + x + 8));
        const __m256i blueRed1 = _mm256_and_si256(first, lowBytes);
        const __m256i greenAlpha1 = _mm256_and_si256(_mm256_srli_epi32(first, 8), lowBytes);
        const __m256i blueRed2 = _mm256_and_si256(second, lowBytes);
        const __m256i greenAlpha2 = _mm256_and_si256(_mm256_srli_epi32(second, 8), lowBytes);

        if (luma != nullptr) {
            // Packing works within 128-bit halves; the permute puts the pixels back in order.
            const __m256i words = _mm256_permute4x64_epi64(
                _mm256_packs_epi32(lumaOf8(blueRed1, greenAlpha1, fullRange),
                    lumaOf8(blueRed2, greenAlpha2, fullRange)),
                0xD8);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(luma + x),
                _mm_packus_epi16(
                    _mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1)));
        }

        const __m256i blueRed = pairSums(blueRed1, blueRed2);
        const __m256i greenAlpha = pairSums(greenAlpha1, greenAlpha2);
        const __m256i blues = _mm256_permutevar8x32_epi32(
            chromaOf8(blueRed, greenAlpha, kRedToBlue, kGreenToBlue, kBlueToBlue, fullRange),
            pairOrder);
        const __m256i reds = _mm256_permutevar8x32_epi32(
            chromaOf8(blueRed, greenAlpha, kRedToRed, kGreenToRed, kBlueToRed, fullRange),
            pairOrder);
        const __m256i both = _mm256_permute4x64_epi64(_mm256_packs_epi32(blues, reds), 0xD8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(blueRow + x / 2), _mm256_castsi256_si128(both));
        _mm_storeu_si128(
            reinterpret_cast<__m128i*>(redRow + x / 2), _mm256_extracti128_si256(both, 1));
    }
    return x;
}

// The filter of 8 samples from (above, upper) and (lower, below) interleaved in 16 bits.
__attribute__((target("avx2"))) inline __m256i filter8(__m256i aboveUpper, __m256i lowerBelow)
{
    const __m256i sum = _mm256_add_epi32(
        _mm256_madd_epi16(aboveUpper, weights(1, 3)), _mm256_madd_epi16(lowerBelow, weights(3, 1)));
    return _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_set1_epi32(512)), 10);
}

// 16 filtered colour samples as 16-bit lanes, in order.
__attribute__((target("avx2"))) inline __m256i filter16(
    const std::array<const std::int16_t*, 4>& rows, int x)
{
    const __m256i above = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[0] + x));
    const __m256i upper = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[1] + x));
    const __m256i lower = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[2] + x));
    const __m256i below = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rows[3] + x));
    // Interleaving and packing both work within 128-bit halves, so the order comes back.
    return _mm256_packs_epi32(
        filter8(_mm256_unpacklo_epi16(above, upper), _mm256_unpacklo_epi16(lower, below)),
        filter8(_mm256_unpackhi_epi16(above, upper), _mm256_unpackhi_epi16(lower, below)));
}

// Returns how many samples it did (a multiple of 32); the rest is left to filterRowFrom.
__attribute__((target("avx2"))) int filterRowAvx2(
    const std::array<const std::int16_t*, 4>& rows, int count, std::uint8_t* out)
{
    int x = 0;
    for (; x + 32 <= count; x += 32) {
        // Saturating to bytes is the clamp to 255.
        const __m256i bytes = _mm256_permute4x64_epi64(
            _mm256_packus_epi16(filter16(rows, x), filter16(rows, x + 16)), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), bytes);
    }
    return x;
}

#endif

void convertRow(const std::uint32_t* pixels, int width, std::uint8_t* luma, std::int16_t* blueRow,
    std::int16_t* redRow, bool fullRange)
{
    int done = 0;
#ifdef QUILLREEL_YUV420_AVX2
    if (hasAvx2()) {
        done = convertRowAvx2(pixels, width, luma, blueRow, redRow, fullRange);
    }
#endif
    convertRowFrom(done, pixels, width, luma, blueRow, redRow, fullRange);
}

void filterRow(const std::array<const std::int16_t*, 4>& rows, int count, std::uint8_t* out)
{
    int done = 0;
#ifdef QUILLREEL_YUV420_AVX2
    if (hasAvx2()) {
        done = filterRowAvx2(rows, count, out);
    }
#endif
    filterRowFrom(done, rows, count, out);
}

} // namespace

Yuv420Conversion::Yuv420Conversion(bool fullRange)
    : fullRange_(fullRange)
{ }

bool Yuv420Conversion::handlesSize(int widthPixels, int heightPixels)
{
    return widthPixels >= 8 && heightPixels >= 8 && widthPixels % 2 == 0 && heightPixels % 2 == 0;
}

void Yuv420Conversion::convertRows(const Rgb32Pixels& source, const Yuv420Planes& target,
    int firstChromaRow, int endChromaRow) const
{
    const int width = source.widthPixels;
    const int height = source.heightPixels;
    const int chromaWidth = width / 2;
    firstChromaRow = std::max(firstChromaRow, 0);
    endChromaRow = std::min(endChromaRow, height / 2);
    if (!handlesSize(width, height) || firstChromaRow >= endChromaRow) {
        return;
    }

    // Chroma row k filters the colour of picture rows 2k - 1 to 2k + 2 (the edge rows
    // repeated), so each row's colour is kept while the four rows around it need it: a
    // ring of four rows, small enough to stay in the cache.
    const std::size_t ringRowSize = std::size_t(chromaWidth);
    const auto ring = std::make_unique_for_overwrite<std::int16_t[]>(8 * ringRowSize);
    const auto colourRow = [&](int plane, int y) {
        return ring.get() + (std::size_t(plane) * 4 + std::size_t(y & 3)) * ringRowSize;
    };
    const auto clampedRow = [height](int y) { return std::clamp(y, 0, height - 1); };
    // Reads picture row y; its luma is written only when the row belongs to this band.
    const auto readRow = [&](int y) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(
            source.bits + std::ptrdiff_t(y) * source.bytesPerLine);
        const bool ownsLuma = y >= 2 * firstChromaRow && y < 2 * endChromaRow;
        std::uint8_t* luma
            = ownsLuma ? target.luma + std::ptrdiff_t(y) * target.lumaBytesPerLine : nullptr;
        convertRow(pixels, width, luma, colourRow(0, y), colourRow(1, y), fullRange_);
    };

    if (firstChromaRow > 0) {
        readRow(2 * firstChromaRow - 1);
    }
    readRow(2 * firstChromaRow);
    for (int k = firstChromaRow; k < endChromaRow; ++k) {
        readRow(2 * k + 1);
        if (2 * k + 2 < height) {
            readRow(2 * k + 2);
        }
        std::uint8_t* const outs[] = {
            target.blueDifference + std::ptrdiff_t(k) * target.blueBytesPerLine,
            target.redDifference + std::ptrdiff_t(k) * target.redBytesPerLine,
        };
        for (int plane = 0; plane < 2; ++plane) {
            const std::array<const std::int16_t*, 4> rows { colourRow(plane, clampedRow(2 * k - 1)),
                colourRow(plane, 2 * k), colourRow(plane, 2 * k + 1),
                colourRow(plane, clampedRow(2 * k + 2)) };
            filterRow(rows, chromaWidth, outs[plane]);
        }
    }
}

} // namespace media
