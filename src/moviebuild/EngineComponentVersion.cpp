#include "moviebuild/Engine.h"

#include "platform/media/AudioExporter.h"

namespace Engine {

QString GetComponentVersionString(std::int32_t version)
{
    // C++ division truncates toward zero, as the version text wants for any sign.
    const std::int32_t major = version / 65536;
    const std::int32_t rest = version % 65536;
    const std::int32_t middle = rest / 256;
    const std::int32_t low = rest % 256;
    return QStringLiteral("%1.%2.%3").arg(major).arg(low).arg(middle);
}

QString GetComponentVersionString(const media::AudioExporter& component)
{
    return GetComponentVersionString(component.version());
}

} // namespace Engine
