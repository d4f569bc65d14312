#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace transitions {

class RowPool;
struct TransitionMap;

// The three planes of an 8-bit 4:2:0 picture (luma, then the two colour differences at
// half the width and height, rounded up), each as rows that start bytesPerLine apart.
struct ConstYuv420Rows {
    std::array<const std::uint8_t*, 3> planes {};
    std::array<std::ptrdiff_t, 3> bytesPerLine {};
};

// A picture to compose into. An encoder may want its pictures larger than they are shown:
// the planes' rows and columns beyond the map's size, up to paddedWidth x paddedHeight
// luma samples, repeat the last ones composed (0 for no padding).
struct Yuv420Rows {
    std::array<std::uint8_t*, 3> planes {};
    std::array<std::ptrdiff_t, 3> bytesPerLine {};
    int paddedWidth = 0;
    int paddedHeight = 0;
};

// Whether the processor's vector instructions may be used; the bytes are the same either
// way, and the choice is there so that they can be compared.
enum class VectorCode { Fastest, None };

// The pictures of a transition composed straight in 4:2:0, with the weights of the
// 32-bit composers: a luma sample mixes as its pixel does, a colour sample by the mean
// of its four pixels' weights, and every byte is (a * (256 - w) + b * w) >> 8. Progress 0
// and 1 give the two pictures byte for byte. Sizes are in luma samples; out may be from
// or to for copies only.
void blendWithMap420(ConstYuv420Rows from, ConstYuv420Rows to, Yuv420Rows out,
    const TransitionMap& map, double progress, RowPool* pool = nullptr,
    VectorCode vectors = VectorCode::Fastest);

void crossFade420(ConstYuv420Rows from, ConstYuv420Rows to, Yuv420Rows out, int width, int height,
    double progress, RowPool* pool = nullptr, VectorCode vectors = VectorCode::Fastest);

void copyPicture420(
    ConstYuv420Rows from, Yuv420Rows out, int width, int height, RowPool* pool = nullptr);

} // namespace transitions
