#pragma once

#include <QStringList>

// The rows of a title font list: "System" (the interface font) first, then every
// installed font family, sorted without regard to letter case.
[[nodiscard]] QStringList TitleFontNames();
