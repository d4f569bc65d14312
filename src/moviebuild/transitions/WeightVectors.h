#pragma once

// Vector forms of the map's weight sums, shared by the composers of each pixel layout.

#include "moviebuild/transitions/TransitionMap.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define QUILLREEL_X86_BLEND 1
#endif

namespace transitions {

#if defined(QUILLREEL_X86_BLEND)
// Eight switch points to eight incoming weights 0..256 in 32-bit lanes, the same sums as
// incomingWeight.
__attribute__((target("avx2"))) inline __m256i eightWeights(const SwitchPoint* points, __m256i step)
{
    const __m256i cells = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(points));
    const __m256i middle = _mm256_and_si256(cells, _mm256_set1_epi32(0xFFFF));
    const __m256i mantissa
        = _mm256_or_si256(_mm256_and_si256(_mm256_srli_epi32(cells, 16), _mm256_set1_epi32(0x7FF)),
            _mm256_set1_epi32(0x800));
    const __m256i shift = _mm256_srli_epi32(cells, 27);
    __m256i weight
        = _mm256_srav_epi32(_mm256_mullo_epi32(_mm256_sub_epi32(step, middle), mantissa), shift);
    weight = _mm256_add_epi32(weight, _mm256_set1_epi32(kFullWeight / 2));
    return _mm256_min_epi32(
        _mm256_max_epi32(weight, _mm256_setzero_si256()), _mm256_set1_epi32(kFullWeight));
}

// Asked once: the answer cannot change while the program runs.
[[nodiscard]] inline bool hasAvx2()
{
    static const bool supported = __builtin_cpu_supports("avx2") != 0;
    return supported;
}
#else
[[nodiscard]] inline bool hasAvx2()
{
    return false;
}
#endif

} // namespace transitions
