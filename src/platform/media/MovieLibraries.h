#pragma once

namespace media {

// Whether the movie libraries can write what the program makes: a QuickTime movie
// muxer and an encoder for the default video codec.
[[nodiscard]] bool movieLibrariesInstalled();

} // namespace media
