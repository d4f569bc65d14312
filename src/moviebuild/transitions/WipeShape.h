#pragma once

#include <functional>
#include <numbers>
#include <optional>
#include <span>

namespace transitions {

struct FrameSize {
    float width = 1;
    float height = 1;
};

// A wipe before it becomes a map: for a pixel centre at (u, v), both 0..1 across and
// down the frame, a number that grows in step with the progress at which the pixel
// switches to the incoming picture. The map builder stretches the numbers of the whole
// frame onto 0..1, so the first pixel switches at progress 0 and the last at progress 1,
// and an edge moves as evenly as the numbers grow along its way.
struct WipeShape {
    std::function<float(float u, float v)> switchOrder;

    // Set where switchOrder is the larger of a number of u alone and one of v alone
    // (bars and barn doors have only one of them, boxes both): the map builder then works
    // from one row and one column of numbers instead of asking for every pixel.
    struct Separable {
        float (*across)(float u) = nullptr;
        float (*down)(float v) = nullptr;
    };
    std::optional<Separable> separable = std::nullopt;

    // The numbers of a whole row of pixel centres at v at once: row[x] is
    // switchOrder((x + 0.5) / width, v), width being the row's length. A shape that gives
    // it shares work between the pixels of a row and runs them in one loop with no call
    // per pixel; without it the map builder asks switchOrder pixel by pixel.
    std::function<void(float v, std::span<float> row)> rowOrders = nullptr;
};

// A shape from a function the compiler sees through: its rows run in one loop that it
// can inline, and vectorise where the function allows.
template <typename Order> [[nodiscard]] WipeShape wipeShapeOf(Order order)
{
    return WipeShape {
        order,
        std::nullopt,
        [order](float v, std::span<float> row) {
            const auto width = static_cast<float>(row.size());
            const auto count = static_cast<int>(row.size());
            for (int x = 0; x < count; ++x) {
                row[static_cast<std::size_t>(x)] = order((static_cast<float>(x) + 0.5f) / width, v);
            }
        },
    };
}

// The shape whose number at (u, v) is the larger of across(u) and down(v); either may be
// missing, not both.
[[nodiscard]] WipeShape separableWipeShape(WipeShape::Separable parts);

// One function per family; each gives nothing for a code outside its family.
[[nodiscard]] std::optional<WipeShape> edgeWipeShape(int code, FrameSize frame);
[[nodiscard]] std::optional<WipeShape> irisWipeShape(int code, FrameSize frame);
[[nodiscard]] std::optional<WipeShape> radialWipeShape(int code, FrameSize frame);
[[nodiscard]] std::optional<WipeShape> matrixWipeShape(int code, FrameSize frame);

inline constexpr float kPi = std::numbers::pi_v<float>;

} // namespace transitions
