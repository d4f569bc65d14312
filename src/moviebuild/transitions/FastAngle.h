#pragma once

#include <cmath>
#include <numbers>

namespace transitions {

// atan2(y, x) in -pi..pi, within a float's rounding (3e-7) of the exact angle: a polynomial over
// the octant and selects instead of the library's branches and call, so that a loop over a row of
// pixels runs in vector registers. Signed zeros and the origin give what std::atan2 gives.
[[nodiscard]] inline float fastAtan2(float y, float x)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    const float ax = std::abs(x);
    const float ay = std::abs(y);
    const float big = ax > ay ? ax : ay;
    const float small = ax > ay ? ay : ax;
    const float t = big > 0 ? small / big : 0.0f;
    const float t2 = t * t;
    // Minimax odd polynomial for atan on 0..1 (error below 2e-8).
    float angle = t
        * (1.0f
            + t2
                * (-0.3333314528f
                    + t2
                        * (0.1999355085f
                            + t2
                                * (-0.1420889944f
                                    + t2
                                        * (0.1065626393f
                                            + t2
                                                * (-0.0752896400f
                                                    + t2
                                                        * (0.0429096138f
                                                            + t2
                                                                * (-0.0161657367f
                                                                    + t2 * 0.0028662257f))))))));
    angle = ay > ax ? kPi / 2 - angle : angle;
    angle = std::signbit(x) ? kPi - angle : angle;
    return std::signbit(y) ? -angle : angle;
}

} // namespace transitions
