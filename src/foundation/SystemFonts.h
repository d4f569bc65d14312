#pragma once

#include <QFont>

class QWidget;

// The desktop's two interface fonts that layouts name: "System" and "SmallSystem". The
// sizes are pixel sizes; the family is the application's own.
namespace GlobalMethods {

inline constexpr int kSystemFontPixels = 13;
inline constexpr int kSmallSystemFontPixels = 11;

// The font at that pixel size, in the family of the given one.
[[nodiscard]] QFont FontWithPixelSize(QFont font, int pixels);

// Gives the control the layout font of that pixel size, keeping its other attributes.
void SetLayoutFont(QWidget* control, int pixels);

} // namespace GlobalMethods
