#pragma once

#include <cstdint>
#include <vector>

namespace transitions {

// A wipe made ready for one picture size: for each pixel a level 0..255, the progress
// (level / 255) at which the pixel turns to the incoming picture. Each picture of the
// transition is then one pass comparing the levels with the progress.
struct TransitionMap {
    int width = 0;
    int height = 0;
    // How many levels the blended edge spans: 1 switches pixels whole, larger powers of
    // two soften the edge.
    int rampLevels = 1;
    std::vector<std::uint8_t> levels; // row after row, width per row

    [[nodiscard]] const std::uint8_t* row(int y) const
    {
        return levels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    }
};

} // namespace transitions
