#include "foundation/SystemFonts.h"

#include <QGuiApplication>
#include <QWidget>

namespace GlobalMethods {

QFont FontWithPixelSize(QFont font, int pixels)
{
    font.setPixelSize(pixels);
    return font;
}

void SetLayoutFont(QWidget* control, int pixels)
{
    control->setFont(FontWithPixelSize(control->font(), pixels));
}

QFont SystemFont()
{
    return FontWithPixelSize(QGuiApplication::font(), kSystemFontPixels);
}

QFont SmallSystemFont()
{
    return FontWithPixelSize(QGuiApplication::font(), kSmallSystemFontPixels);
}

QFont FontNamed(const QString& name, qint32 sizePixels)
{
    QFont font;
    if (name.compare(kSmallSystemFontName, Qt::CaseInsensitive) == 0) {
        font = SmallSystemFont();
    } else if (name.compare(kSystemFontName, Qt::CaseInsensitive) == 0) {
        font = SystemFont();
    } else {
        font = QGuiApplication::font();
        if (!name.isEmpty()) {
            font.setFamily(name);
        }
    }
    if (sizePixels > 0) {
        font.setPixelSize(sizePixels);
    }
    return font;
}

} // namespace GlobalMethods
