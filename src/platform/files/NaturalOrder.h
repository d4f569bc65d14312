#pragma once

#include <QStringView>

// The order in which file managers list a folder: runs of digits compare as numbers
// ("img2" before "img10"), letter case is ignored ("IMG2" between "img1" and "img10"),
// and names that are still equal then are ordered by their exact text, so the order is
// total and does not depend on the order the folder gave them in.
namespace PosixFiles {

// Negative, zero or positive as a sorts before, equal to or after b.
[[nodiscard]] int naturalCompare(QStringView a, QStringView b);

} // namespace PosixFiles
