#include "moviebuild/transitions/TransitionMap.h"

#include <algorithm>
#include <cmath>

namespace transitions {

int progressStep(double progress)
{
    if (std::isnan(progress)) {
        return 0;
    }
    return static_cast<int>(std::lround(std::clamp(progress, 0.0, 1.0) * kProgressSteps));
}

} // namespace transitions
