#pragma once

#include <QString>

namespace System {

// The running system's name as its kernel gives it ("Linux"); "Linux" when the kernel
// cannot be asked.
[[nodiscard]] QString OSName();

// The running system's version text: the distribution's name for itself and the kernel
// release ("Debian GNU/Linux 12 (bookworm) 6.1.0-18-amd64"); the distribution's name
// alone when the kernel cannot be asked.
[[nodiscard]] QString OSVersionString();

} // namespace System
