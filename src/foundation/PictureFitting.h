#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>

namespace GlobalMethods {

// Fits a picture, with its alpha channel (the mask), into a box of maxWidth x
// maxHeight pixels, keeping its aspect ratio. A picture that already fits keeps
// its own size unless enlarge is set. The side that limits the fit comes out
// exactly as long as the box side; the other side is the exact ratio, truncated
// and at least 1. The result is as large as the fitted picture, or as the box
// with fullBox (placed at the top-left, or centred with centre).
//
// A null picture, a box side below 1 or a failed allocation give a null QImage.
// The result is 32-bit: ARGB32 when the source has an alpha channel, else RGB32.
// depth and the last flag are accepted for the callers' sake and ignored.
// Safe to call from any thread.
[[nodiscard]] QImage ScalePictureWithMask(const QImage& pic, std::int32_t maxWidth,
    std::int32_t maxHeight, std::int32_t depth, bool enlarge, bool centre, bool fullBox,
    bool unused);

// The size ScalePictureWithMask gives a picture of that size (without fullBox); an empty
// size for an empty picture or a box side below 1.
[[nodiscard]] QSize FittedPictureSize(
    QSize picture, std::int32_t maxWidth, std::int32_t maxHeight, bool enlarge);

} // namespace GlobalMethods
