#pragma once

#include "moviebuild/transitions/PixelBlend.h"
#include "moviebuild/transitions/TransitionMap.h"
#include "moviebuild/transitions/Yuv420Blend.h"

#include <QImage>
#include <QSize>
#include <memory>
#include <optional>

namespace transitions {

class RowPool;

// One transition effect made ready for one picture size: the cross-fade (-1), no
// transition (0, the incoming picture replaces the outgoing one at the end), or a wipe
// with its map built once. Composing a picture is then one pass over the pixels, safe to
// run on any thread; copies share the map.
class TransitionEffect {
public:
    // effectCode is a resolved code (see resolveTransitionCode); nothing for a code that
    // names no effect or an empty size.
    [[nodiscard]] static std::optional<TransitionEffect> prepare(
        int effectCode, QSize size, RowPool* pool = nullptr);

    [[nodiscard]] int code() const { return code_; }
    [[nodiscard]] QSize size() const { return size_; }
    // The wipe's map; nullptr for the cross-fade and no transition.
    [[nodiscard]] const TransitionMap* map() const { return map_.get(); }

    // The picture at progress 0..1 into out; all three are size() pixels of 32 bits.
    void compose(ConstPixelRows from, ConstPixelRows to, PixelRows out, double progress,
        RowPool* pool = nullptr) const;

    // The same in 8-bit 4:2:0, for pictures of size() luma samples; out's padding is filled
    // as Yuv420Rows says.
    void compose420(ConstYuv420Rows from, ConstYuv420Rows to, Yuv420Rows out, double progress,
        RowPool* pool = nullptr, VectorCode vectors = VectorCode::Fastest) const;

    // The same for pictures: both must be size(); a null image otherwise. The result has
    // the outgoing picture's format when that is a 32-bit RGB format, else ARGB32. It is
    // composed into `into` when that has this size and format, so its buffer serves again.
    [[nodiscard]] QImage picture(const QImage& from, const QImage& to, double progress,
        RowPool* pool = nullptr, QImage into = {}) const;

private:
    TransitionEffect(int code, QSize size, std::shared_ptr<const TransitionMap> map);

    int code_ = 0;
    QSize size_;
    std::shared_ptr<const TransitionMap> map_;
};

} // namespace transitions
