#pragma once

#include <QString>

// The version of this build, as the desktop framework's application object gave it:
// every text names the major version ("Quillreel 5"), and the update check compares
// the short version with the newest one the vendor offers.
namespace ApplicationVersion {

// The release stages a build can be in; only a final build is meant for the public.
inline constexpr int kStageDevelopment = 0;
inline constexpr int kStageAlpha = 1;
inline constexpr int kStageBeta = 2;
inline constexpr int kStageFinal = 3;

[[nodiscard]] int MajorVersion();
[[nodiscard]] int MinorVersion();
[[nodiscard]] int BugVersion();
// "5.0.0": major, minor and bug version separated by points.
[[nodiscard]] QString ShortVersion();
// The product's name with its major version, as the program's texts name it:
// "Quillreel 5".
[[nodiscard]] QString ProductTitle();
// The build's release stage, one of the kStage values.
[[nodiscard]] int StageCode();

} // namespace ApplicationVersion
