#include "platform/media/MovieLibraries.h"

#include "platform/media/CompressionSettings.h"
#include "platform/media/VideoCodecCatalog.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace media {

bool movieLibrariesInstalled()
{
    return av_guess_format("mov", nullptr, nullptr) != nullptr
        && findVideoCodec(CompressionSettings {}.codec) != nullptr;
}

} // namespace media
