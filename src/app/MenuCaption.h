#pragma once

#include <QString>

// A text that comes from outside (a file name, a window's title) as a menu item's
// caption: every "&" doubled, so that Qt shows it instead of taking the next letter as
// the item's access key.
[[nodiscard]] inline QString MenuCaption(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}
