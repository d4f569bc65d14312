#include "foundation/SystemFonts.h"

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

} // namespace GlobalMethods
