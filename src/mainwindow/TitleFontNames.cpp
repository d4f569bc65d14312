/*
 * Sorts the installed families before prepending the system font name, so sorting cannot move it
 * from the top.
 */
#include "mainwindow/TitleFontNames.h"

#include "foundation/SystemFonts.h"

#include <QFontDatabase>

#include <algorithm>

QStringList TitleFontNames()
{
    QStringList families = QFontDatabase::families();
    std::sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
        // Names differing only in case still get a fixed order.
        const int folded = a.compare(b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    families.prepend(GlobalMethods::kSystemFontName);
    return families;
}
