/*
 * Composes the frames of a transition between two planar 4:2:0 pictures: a plain copy, a blend
 * steered by a wipe's switch points, or a cross-fade with one weight for the whole picture. Each
 * entry point hands composeRowPairs a function for one colour row and its luma rows; the rows run
 * in bands, on a pool when there is one, and the padding is filled from the composed samples
 * afterwards. A blend at either end of its range turns into a copy. For a wipe, MapRows copies the
 * groups that show one picture and mixes the rest through Kernels, deriving colour weights from
 * the luma weights.
 */
#include "moviebuild/transitions/Yuv420Blend.h"

#include "moviebuild/transitions/PixelBlend.h"
#include "moviebuild/transitions/RowPool.h"
#include "moviebuild/transitions/TransitionMap.h"
#include "moviebuild/transitions/WeightVectors.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace transitions {

namespace {

// Colour planes have half the luma columns, so group g starts at luma column g * kGroupPixels and
// colour column g * kChromaGroupSamples. The two stay aligned only while kGroupPixels is even.
constexpr int kChromaGroupSamples = kGroupPixels / 2;

// The colour samples that cover a luma width or height: an odd last column or row still gets one
// of its own, so 5 luma samples need 3 and 6 also need 3.
int halfRoundedUp(int lumaSamples)
{
    return (lumaSamples + 1) / 2;
}

const std::uint8_t* rowOf(const ConstYuv420Rows& picture, int plane, int y)
{
    // The row number is widened before the multiplication, so the offset is computed in ptrdiff_t
    // rather than int. Rows are bytesPerLine apart, which need not equal the picture's width.
    return picture.planes[plane] + static_cast<std::ptrdiff_t>(y) * picture.bytesPerLine[plane];
}

std::uint8_t* rowOf(const Yuv420Rows& picture, int plane, int y)
{
    return picture.planes[plane] + static_cast<std::ptrdiff_t>(y) * picture.bytesPerLine[plane];
}

void copyBytes(const std::uint8_t* from, std::uint8_t* out, int count)
{
    // When a picture is composed onto itself the bytes are already in place, and memcpy must not
    // be given overlapping memory.
    if (from != out && count > 0) {
        std::memcpy(out, from, static_cast<std::size_t>(count));
    }
}

// Calls work with half-open ranges of rows, as one range on the calling thread when there is no
// pool.
void runRows(RowPool* pool, int rows, const std::function<void(int, int)>& work)
{
    if (pool != nullptr) {
        pool->run(rows, work);
    } else if (rows > 0) {
        work(0, rows);
    }
}

// The sums every path gives, one sample at a time.
inline std::uint8_t mixSample(int from, int to, int weight)
{
    // The result is cut off, not rounded, yet both ends are exact: weight 0 gives from and weight
    // 256 gives to. For example, from 100 and to 200 at weight 64 give (100 * 192 + 200 * 64) >> 8
    // = 125.
    return static_cast<std::uint8_t>((from * (kFullWeight - weight) + to * weight) >> 8);
}

// A colour sample's weight: the rounded mean of its four pixels'.
inline std::uint16_t meanOfFour(int a, int b, int c, int d)
{
    // Adding 2 before the shift rounds to nearest. Four full weights give (1024 + 2) >> 2 = 256,
    // so a fully incoming block keeps the full weight exactly.
    return static_cast<std::uint16_t>((a + b + c + d + 2) >> 2);
}

#if defined(QUILLREEL_X86_BLEND)
// Sixteen samples widened to 16 bits, mixed by sixteen weights 0..256. The sums never pass
// 255 * 256, so 16-bit lanes hold them.
__attribute__((target("avx2"))) inline __m256i mixSixteen(__m256i from, __m256i to, __m256i weights)
{
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(kFullWeight), weights);
    // The shift has to be the logical one: a sum can reach 65280, which an arithmetic shift would
    // take for a negative 16-bit number.
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(from, keep), _mm256_mullo_epi16(to, weights)), 8);
}

// Loads sixteen bytes, at any alignment, and zero-extends them to 16-bit lanes.
__attribute__((target("avx2"))) inline __m256i widened(const std::uint8_t* samples)
{
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples)));
}

// Two sets of sixteen 16-bit results back to 32 bytes in order (packus works within each
// 128-bit half, the permute puts the halves back).
__attribute__((target("avx2"))) inline void storeThirtyTwo(
    std::uint8_t* out, __m256i low, __m256i high)
{
    // 0xD8 picks the 64-bit quarters in the order 0, 2, 1, 3, which undoes the interleaving of the
    // two packed halves.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
        _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8));
}

// Mixes whole blocks of 32 samples and returns how many it did, leaving the rest to the caller's
// scalar loop. Each block is loaded before it is stored, so out may be the same row as from or to.
__attribute__((target("avx2"))) int mixVectors(const std::uint8_t* from, const std::uint8_t* to,
    std::uint8_t* out, const std::uint16_t* weights, int count)
{
    int x = 0;
    for (; x + 32 <= count; x += 32) {
        const __m256i low = mixSixteen(widened(from + x), widened(to + x),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + x)));
        const __m256i high = mixSixteen(widened(from + x + 16), widened(to + x + 16),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(weights + x + 16)));
        storeThirtyTwo(out + x, low, high);
    }
    return x;
}

// Like mixVectors, but one weight fills all the lanes, so there is no weight array to load.
__attribute__((target("avx2"))) int mixUniformVectors(
    const std::uint8_t* from, const std::uint8_t* to, std::uint8_t* out, int count, int weight)
{
    const __m256i weights = _mm256_set1_epi16(static_cast<short>(weight));
    int x = 0;
    for (; x + 32 <= count; x += 32) {
        const __m256i low = mixSixteen(widened(from + x), widened(to + x), weights);
        const __m256i high = mixSixteen(widened(from + x + 16), widened(to + x + 16), weights);
        storeThirtyTwo(out + x, low, high);
    }
    return x;
}

// Turns switch points into 16-bit weights eight at a time and returns how many it did.
__attribute__((target("avx2"))) int weightVectors(
    const SwitchPoint* points, int count, int progressStep, std::uint16_t* weights)
{
    const __m256i step = _mm256_set1_epi32(progressStep);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        // The two 128-bit halves are packed by a 128-bit instruction, low half first, so the
        // weights come out in order and need no permute as the 256-bit packs do.
        const __m256i eight = eightWeights(points + x, step);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(weights + x),
            _mm_packus_epi32(_mm256_castsi256_si128(eight), _mm256_extracti128_si256(eight, 1)));
    }
    return x;
}

// Eight colour weights, in 32-bit lanes, from the sixteen weights of each of the two rows
// above them: the rows are added, madd adds each pair across, and the quarters are rounded.
__attribute__((target("avx2"))) inline __m256i eightChromaWeights(
    const std::uint16_t* upper, const std::uint16_t* lower)
{
    const __m256i rows
        = _mm256_add_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper)),
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower)));
    // The lanes have room to spare: two weights add up to at most 512 in 16 bits, and four plus
    // the rounding 2 to at most 1026 in 32 bits. The rounding matches meanOfFour.
    return _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(rows, _mm256_set1_epi16(1)), _mm256_set1_epi32(2)), 2);
}

__attribute__((target("avx2"))) int chromaWeightVectors(
    const std::uint16_t* upper, const std::uint16_t* lower, std::uint16_t* chroma, int count)
{
    int x = 0;
    // x counts colour samples, so a step of 16 reads 32 weights from each row, starting at 2 * x.
    // The loop never reads past 2 * count weights.
    for (; x + 16 <= count; x += 16) {
        const __m256i first = eightChromaWeights(upper + 2 * x, lower + 2 * x);
        const __m256i second = eightChromaWeights(upper + 2 * x + 16, lower + 2 * x + 16);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(chroma + x),
            _mm256_permute4x64_epi64(_mm256_packus_epi32(first, second), 0xD8));
    }
    return x;
}
#endif

// The loops of one compose, each starting in vector registers where it may and finishing
// one sample at a time with the same sums.
class Kernels {
public:
    // AVX2 loops run only if the caller asks for the fastest code and hasAvx2 agrees; any other
    // choice keeps to the scalar loops.
    explicit Kernels(VectorCode vectors)
        : avx2_(vectors == VectorCode::Fastest && hasAvx2())
    { }

    void mix(const std::uint8_t* from, const std::uint8_t* to, std::uint8_t* out,
        const std::uint16_t* weights, int count) const
    {
        int x = 0;
#if defined(QUILLREEL_X86_BLEND)
        if (avx2_) {
            x = mixVectors(from, to, out, weights, count);
        }
#endif
        // Picks up where the vector loop stopped, or at 0 without one: of 70 samples, vectors do
        // 64 and this loop the last 6.
        for (; x < count; ++x) {
            out[x] = mixSample(from[x], to[x], weights[x]);
        }
    }

    void mixUniform(const std::uint8_t* from, const std::uint8_t* to, std::uint8_t* out, int count,
        int weight) const
    {
        int x = 0;
#if defined(QUILLREEL_X86_BLEND)
        if (avx2_) {
            x = mixUniformVectors(from, to, out, count, weight);
        }
#endif
        for (; x < count; ++x) {
            out[x] = mixSample(from[x], to[x], weight);
        }
    }

    // Fills weights with each pixel's share of the incoming picture at this progress step, for mix
    // and chromaWeights to use.
    void weights(
        const SwitchPoint* points, int count, int progressStep, std::uint16_t* weights) const
    {
        int x = 0;
#if defined(QUILLREEL_X86_BLEND)
        if (avx2_) {
            x = weightVectors(points, count, progressStep, weights);
        }
#endif
        for (; x < count; ++x) {
            weights[x] = static_cast<std::uint16_t>(incomingWeight(points[x], progressStep));
        }
    }

    // count colour weights from 2 * count weights of each row.
    void chromaWeights(const std::uint16_t* upper, const std::uint16_t* lower,
        std::uint16_t* chroma, int count) const
    {
        int x = 0;
#if defined(QUILLREEL_X86_BLEND)
        if (avx2_) {
            x = chromaWeightVectors(upper, lower, chroma, count);
        }
#endif
        for (; x < count; ++x) {
            chroma[x] = meanOfFour(upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]);
        }
    }

private:
    // Fixed at construction and only read afterwards, so threads can share one Kernels.
    bool avx2_;
};

// Repeats the last composed column of the rows of one colour row (and its luma rows) out
// to the padded width, as the encoder's converter does.
void padColumns(const Yuv420Rows& out, int width, int height, int chromaRow)
{
    // A padded width smaller than the picture, such as an unset 0, counts as no padding.
    const int paddedWidth = std::max(out.paddedWidth, width);
    if (paddedWidth == width) {
        return;
    }
    const auto pad = [](std::uint8_t* row, int filled, int padded) {
        // Reads the last composed sample, so the row must be composed before it is padded, and
        // filled must be at least 1.
        std::memset(row + filled, row[filled - 1], static_cast<std::size_t>(padded - filled));
    };
    // The upper bound drops the second luma row when an odd height's last colour row has only one.
    for (int y = 2 * chromaRow; y < std::min(2 * chromaRow + 2, height); ++y) {
        pad(rowOf(out, 0, y), width, paddedWidth);
    }
    const int chromaWidth = halfRoundedUp(width);
    const int paddedChroma = halfRoundedUp(paddedWidth);
    // Luma padding does not always mean colour padding: width 5 padded to 6 needs 3 colour samples
    // either way, while padding to 8 needs a fourth.
    if (paddedChroma > chromaWidth) {
        pad(rowOf(out, 1, chromaRow), chromaWidth, paddedChroma);
        pad(rowOf(out, 2, chromaRow), chromaWidth, paddedChroma);
    }
}

// Repeats the last composed row of each plane down to the padded height.
void padRows(const Yuv420Rows& out, int width, int height)
{
    const int paddedWidth = std::max(out.paddedWidth, width);
    const int paddedHeight = std::max(out.paddedHeight, height);
    for (int plane = 0; plane < 3; ++plane) {
        // For height 5 padded to 8, luma rows 5 to 7 repeat row 4, and colour row 3 repeats row 2.
        const int filledHeight = plane == 0 ? height : halfRoundedUp(height);
        const int rows = plane == 0 ? paddedHeight : halfRoundedUp(paddedHeight);
        // Copies the padded width, so the corner right of and below the picture is filled too.
        // This relies on padColumns having finished the last row of each plane.
        const int rowBytes = plane == 0 ? paddedWidth : halfRoundedUp(paddedWidth);
        for (int y = filledHeight; y < rows; ++y) {
            std::memcpy(rowOf(out, plane, y), rowOf(out, plane, filledHeight - 1),
                static_cast<std::size_t>(rowBytes));
        }
    }
}

// Composes a picture as bands of colour rows, each with its two luma rows (one for the
// last colour row of an odd height), then fills the padding.
void composeRowPairs(const Yuv420Rows& out, int width, int height, RowPool* pool,
    const std::function<void(int)>& rowPair)
{
    // An empty picture has no last row or column for the padding to repeat.
    if (width <= 0 || height <= 0) {
        return;
    }
    // Work is split by colour row, not luma row: each colour row owns its luma rows, so no two
    // bands write the same row.
    runRows(pool, halfRoundedUp(height), [&](int first, int end) {
        for (int chromaRow = first; chromaRow < end; ++chromaRow) {
            rowPair(chromaRow);
            padColumns(out, width, height, chromaRow);
        }
    });
    // Has to follow all the bands, since it repeats the last composed rows, which any thread may
    // have written.
    padRows(out, width, height);
}

// What a group of pixels in one luma row shows at a given step: one of the pictures throughout, or
// a blend.
enum class GroupLook { Outgoing, Incoming, Mixed };

// Both limits are inclusive: with lastOutgoing 100 and firstIncoming 140, step 100 is Outgoing,
// 101 to 139 are Mixed and 140 is Incoming.
GroupLook lookAt(CrossingSpan span, int progressStep)
{
    if (progressStep <= span.lastOutgoing) {
        return GroupLook::Outgoing;
    }
    return progressStep >= span.firstIncoming ? GroupLook::Incoming : GroupLook::Mixed;
}

// One colour row of a wipe: runs of groups that both luma rows show from one picture are
// copied, plane by plane; in the others the luma rows mix by their points and the colour
// samples by the means of their pixels' weights.
class MapRows {
public:
    MapRows(ConstYuv420Rows from, ConstYuv420Rows to, Yuv420Rows out, const TransitionMap& map,
        int progressStep, VectorCode vectors)
        : from_(from)
        , to_(to)
        , out_(out)
        , map_(map)
        , step_(progressStep)
        , kernels_(vectors)
        , chromaWidth_(halfRoundedUp(map.width))
    { }

    void rowPair(int chromaRow) const
    {
        const int upper = 2 * chromaRow;
        // For an odd height's last colour row this is the upper row again, so the group's look is
        // decided by that row alone.
        const int lower = std::min(upper + 1, map_.height - 1);
        const CrossingSpan* upperSpans = map_.rowSpans(upper);
        const CrossingSpan* lowerSpans = map_.rowSpans(lower);
        const auto look = [&](int group) {
            // Rows that show different pictures make the group Mixed although neither row blends,
            // because their shared colour samples do: weights 0, 0, 256 and 256 average to 128.
            const GroupLook first = lookAt(upperSpans[group], step_);
            return first == lookAt(lowerSpans[group], step_) ? first : GroupLook::Mixed;
        };
        for (int group = 0; group < map_.groupsPerRow;) {
            const GroupLook groupLook = look(group);
            int end = group + 1;
            // Joins neighbouring groups of the same look, so a long stretch of one picture takes
            // one copy per row instead of one per group.
            while (end < map_.groupsPerRow && look(end) == groupLook) {
                ++end;
            }
            if (groupLook == GroupLook::Mixed) {
                for (int mixed = group; mixed < end; ++mixed) {
                    // Each luma row keeps its own look, so a row that shows one picture throughout
                    // is still copied inside a mixed group.
                    mixGroup(mixed, chromaRow, lookAt(upperSpans[mixed], step_),
                        lookAt(lowerSpans[mixed], step_));
                }
            } else {
                copyGroups(groupLook == GroupLook::Outgoing ? from_ : to_, group, end, chromaRow);
            }
            group = end;
        }
    }

private:
    void copyGroups(const ConstYuv420Rows& source, int group, int end, int chromaRow) const
    {
        const int first = group * kGroupPixels;
        // The last group may reach past the picture's edge, so the run is cut at the width; the
        // colour run below is cut at chromaWidth_ likewise.
        const int count = std::min(map_.width, end * kGroupPixels) - first;
        const int chromaFirst = group * kChromaGroupSamples;
        const int chromaCount = std::min(chromaWidth_, end * kChromaGroupSamples) - chromaFirst;
        for (int y = 2 * chromaRow; y < std::min(2 * chromaRow + 2, map_.height); ++y) {
            copyBytes(rowOf(source, 0, y) + first, rowOf(out_, 0, y) + first, count);
        }
        for (int plane = 1; plane < 3; ++plane) {
            copyBytes(rowOf(source, plane, chromaRow) + chromaFirst,
                rowOf(out_, plane, chromaRow) + chromaFirst, chromaCount);
        }
    }

    // Composes one luma row of a group and gives its pixels' weights.
    void lumaRow(int y, int first, int count, GroupLook look, std::uint16_t* weights) const
    {
        const std::uint8_t* from = rowOf(from_, 0, y) + first;
        const std::uint8_t* to = rowOf(to_, 0, y) + first;
        std::uint8_t* out = rowOf(out_, 0, y) + first;
        switch (look) {
        case GroupLook::Outgoing:
            // Copied rows need weights as well, since mixGroup averages them with the other row's
            // for the colour samples.
            std::fill_n(weights, count, std::uint16_t { 0 });
            copyBytes(from, out, count);
            break;
        case GroupLook::Incoming:
            std::fill_n(weights, count, static_cast<std::uint16_t>(kFullWeight));
            copyBytes(to, out, count);
            break;
        case GroupLook::Mixed:
            kernels_.weights(map_.row(y) + first, count, step_, weights);
            kernels_.mix(from, to, out, weights, count);
            break;
        }
    }

    void mixGroup(int group, int chromaRow, GroupLook upperLook, GroupLook lowerLook) const
    {
        const int first = group * kGroupPixels;
        const int count = std::min(kGroupPixels, map_.width - first);
        // One more for the column an odd width's last colour sample repeats, and room for
        // the vector loops' whole loads.
        std::uint16_t upper[kGroupPixels + 2];
        std::uint16_t lower[kGroupPixels + 2];
        const int upperRow = 2 * chromaRow;
        lumaRow(upperRow, first, count, upperLook, upper);
        // An odd height's last colour row covers its one luma row twice.
        const bool hasLower = upperRow + 1 < map_.height;
        if (hasLower) {
            lumaRow(upperRow + 1, first, count, lowerLook, lower);
        }
        // With no lower row, averaging the upper weights with themselves leaves the mean of each
        // pair across.
        const std::uint16_t* lowerWeights = hasLower ? lower : upper;
        // Only the last group of an odd width gets here. With count 5 there are 3 colour samples,
        // and the third reads weights 4 and 5, so weight 5 has to be a copy of weight 4.
        if (count % 2 != 0) {
            upper[count] = upper[count - 1];
            if (hasLower) {
                lower[count] = lower[count - 1];
            }
        }
        std::uint16_t chroma[kChromaGroupSamples];
        const int chromaFirst = group * kChromaGroupSamples;
        const int chromaCount = halfRoundedUp(count);
        kernels_.chromaWeights(upper, lowerWeights, chroma, chromaCount);
        // Both colour planes have the same layout, so one set of weights serves them.
        for (int plane = 1; plane < 3; ++plane) {
            kernels_.mix(rowOf(from_, plane, chromaRow) + chromaFirst,
                rowOf(to_, plane, chromaRow) + chromaFirst,
                rowOf(out_, plane, chromaRow) + chromaFirst, chroma, chromaCount);
        }
    }

    ConstYuv420Rows from_;
    ConstYuv420Rows to_;
    Yuv420Rows out_;
    // Held by reference: the map must outlive this object.
    const TransitionMap& map_;
    // Strictly between the two ends, because blendWithMap420 turns those into copies before it
    // makes a MapRows.
    int step_;
    Kernels kernels_;
    int chromaWidth_;
};

} // namespace

// Copies a picture and fills out's padding. If out is the same memory as from, the copies are
// skipped but the padding is still written.
void copyPicture420(ConstYuv420Rows from, Yuv420Rows out, int width, int height, RowPool* pool)
{
    const int chromaWidth = halfRoundedUp(width);
    composeRowPairs(out, width, height, pool, [&](int chromaRow) {
        for (int y = 2 * chromaRow; y < std::min(2 * chromaRow + 2, height); ++y) {
            copyBytes(rowOf(from, 0, y), rowOf(out, 0, y), width);
        }
        for (int plane = 1; plane < 3; ++plane) {
            copyBytes(rowOf(from, plane, chromaRow), rowOf(out, plane, chromaRow), chromaWidth);
        }
    });
}

void blendWithMap420(ConstYuv420Rows from, ConstYuv420Rows to, Yuv420Rows out,
    const TransitionMap& map, double progress, RowPool* pool, VectorCode vectors)
{
    const int step = progressStep(progress);
    // As for 32-bit pictures, the ends are the pictures themselves.
    if (step == 0 || step == kProgressSteps) {
        copyPicture420(step == 0 ? from : to, out, map.width, map.height, pool);
        return;
    }
    // One object serves all the threads: rowPair changes none of its fields and keeps its weights
    // on the stack.
    const MapRows rows(from, to, out, map, step, vectors);
    composeRowPairs(
        out, map.width, map.height, pool, [&](int chromaRow) { rows.rowPair(chromaRow); });
}

void crossFade420(ConstYuv420Rows from, ConstYuv420Rows to, Yuv420Rows out, int width, int height,
    double progress, RowPool* pool, VectorCode vectors)
{
    // The ends are tested on the weight, not on progress, so a progress close enough to an end to
    // give weight 0 or kFullWeight is also a plain copy.
    const int weight = crossFadeWeight(progress);
    if (weight == 0 || weight == kFullWeight) {
        copyPicture420(weight == 0 ? from : to, out, width, height, pool);
        return;
    }
    const Kernels kernels(vectors);
    const int chromaWidth = halfRoundedUp(width);
    composeRowPairs(out, width, height, pool, [&](int chromaRow) {
        for (int y = 2 * chromaRow; y < std::min(2 * chromaRow + 2, height); ++y) {
            // With one weight everywhere, the mean over four pixels is that same weight, so luma
            // and colour use it directly and no colour weights are worked out.
            kernels.mixUniform(rowOf(from, 0, y), rowOf(to, 0, y), rowOf(out, 0, y), width, weight);
        }
        for (int plane = 1; plane < 3; ++plane) {
            kernels.mixUniform(rowOf(from, plane, chromaRow), rowOf(to, plane, chromaRow),
                rowOf(out, plane, chromaRow), chromaWidth, weight);
        }
    });
}

} // namespace transitions
