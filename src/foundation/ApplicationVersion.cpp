#include "foundation/ApplicationVersion.h"

#if !defined(QUILLREEL_VERSION_MAJOR) || !defined(QUILLREEL_STAGE_CODE)
#error "the build gives the version and the release stage"
#endif

namespace ApplicationVersion {

int MajorVersion()
{
    return QUILLREEL_VERSION_MAJOR;
}

int MinorVersion()
{
    return QUILLREEL_VERSION_MINOR;
}

int BugVersion()
{
    return QUILLREEL_VERSION_PATCH;
}

QString ShortVersion()
{
    return QStringLiteral("%1.%2.%3").arg(MajorVersion()).arg(MinorVersion()).arg(BugVersion());
}

QString ProductTitle()
{
    return QStringLiteral("Quillreel ") + QString::number(MajorVersion());
}

int StageCode()
{
    return QUILLREEL_STAGE_CODE;
}

} // namespace ApplicationVersion
