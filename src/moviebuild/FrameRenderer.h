#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <optional>

class QRLSlide;

namespace FrameRenderer {

// Renders one slide as a movie frame of exactly width x height pixels (Format_ARGB32, opaque):
// the slide's picture file, shown upright as its stored orientation says, turned by the slide's
// rotation (counter-clockwise), shrunk to fit without distortion (never enlarged), centred on the
// slide's background colour (an odd leftover pixel goes right or below), with the slide's title
// over it when the slide shows one.
//
// None when the slide is not a picture slide, its file does not open as a picture, or the frame
// cannot be made. Reports nothing and keeps nothing between calls: safe to call from several
// threads at once, each with its own slide.
[[nodiscard]] std::optional<QImage> PrepareFrame(
    const QRLSlide& slide, std::int32_t width, std::int32_t height);

// Gives the image a frame is painted into: of the size and format asked for, its pixels
// all overwritten; a null image when it cannot.
using FrameMaker = std::function<QImage(QSize size, QImage::Format format)>;

// The same, painted into an image from makeFrame, so that a caller making many frames can
// use its buffers again. The frame handed back shares that image's pixels.
[[nodiscard]] std::optional<QImage> PrepareFrame(
    const QRLSlide& slide, std::int32_t width, std::int32_t height, const FrameMaker& makeFrame);

} // namespace FrameRenderer
