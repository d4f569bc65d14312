#pragma once

#include <QFont>
#include <QString>
#include <QtGlobal>

class QWidget;

// The desktop's two interface fonts that layouts name: "System" and "SmallSystem". The
// sizes are pixel sizes; the family is the application's own.
namespace GlobalMethods {

inline constexpr int kSystemFontPixels = 13;
inline constexpr int kSmallSystemFontPixels = 11;

inline const QString kSystemFontName = QStringLiteral("System");
inline const QString kSmallSystemFontName = QStringLiteral("SmallSystem");

// The font at that pixel size, in the family of the given one.
[[nodiscard]] QFont FontWithPixelSize(QFont font, int pixels);

// Gives the control the layout font of that pixel size, keeping its other attributes.
void SetLayoutFont(QWidget* control, int pixels);

// The two interface fonts in the application's family.
[[nodiscard]] QFont SystemFont();
[[nodiscard]] QFont SmallSystemFont();

// The font a control names: "System" and "SmallSystem" (any letter case) are the two
// interface fonts, any other name is a font family. sizePixels 0 keeps the font's own
// size.
[[nodiscard]] QFont FontNamed(const QString& name, qint32 sizePixels);

} // namespace GlobalMethods
