#pragma once

#include <functional>

namespace media {

// Runs a job on some other thread, soon. The media layer owns no threads; whoever owns a
// pool hands one in. A job may be dropped unrun when its pool goes away first.
using JobRunner = std::function<void(std::function<void()> job)>;

} // namespace media
