#include "moviebuild/TitleLayout.h"

#include "foundation/TagValueCodec.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Toward zero, saturated, NaN giving 0: font widths and frame sizes come from outside.
using GlobalMethods::DoubleToInt32;

enum class Column { Left, Center, Right };
enum class Row { Top, Middle, Bottom };

Column columnOf(TitleAnchor anchor)
{
    switch (anchor) {
    case TitleAnchor::TopCenter:
    case TitleAnchor::MiddleCenter:
    case TitleAnchor::BottomCenter:
        return Column::Center;
    case TitleAnchor::TopRight:
    case TitleAnchor::MiddleRight:
    case TitleAnchor::BottomRight:
        return Column::Right;
    default:
        return Column::Left;
    }
}

Row rowOf(TitleAnchor anchor)
{
    switch (anchor) {
    case TitleAnchor::MiddleLeft:
    case TitleAnchor::MiddleCenter:
    case TitleAnchor::MiddleRight:
        return Row::Middle;
    case TitleAnchor::BottomLeft:
    case TitleAnchor::BottomCenter:
    case TitleAnchor::BottomRight:
        return Row::Bottom;
    default:
        return Row::Top;
    }
}

} // namespace

TitleAnchor titleAnchorFromText(const QString& positionText)
{
    static constexpr std::array<std::pair<const char*, TitleAnchor>, 9> names { {
        { "Top-Left", TitleAnchor::TopLeft },
        { "Top-Center", TitleAnchor::TopCenter },
        { "Top-Right", TitleAnchor::TopRight },
        { "Middle-Left", TitleAnchor::MiddleLeft },
        { "Middle-Center", TitleAnchor::MiddleCenter },
        { "Middle-Right", TitleAnchor::MiddleRight },
        { "Bottom-Left", TitleAnchor::BottomLeft },
        { "Bottom-Center", TitleAnchor::BottomCenter },
        { "Bottom-Right", TitleAnchor::BottomRight },
    } };
    for (const auto& [name, anchor] : names) {
        if (positionText.compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
            return anchor;
        }
    }
    return TitleAnchor::TopLeft;
}

TitleLayout layoutTitle(
    const TitleMetrics& metrics, TitleAnchor anchor, bool withBackdrop, QSize frameSize)
{
    // 64-bit and double arithmetic throughout: the frame size and font metrics are outside
    // values, and only the final pixel positions need to fit an int.
    const double frameWidth = frameSize.width();
    const double frameHeight = frameSize.height();
    const double lineHeight = metrics.lineHeightPixels;
    const double textWidth = metrics.textWidthPixels;

    TitleLayout layout;
    layout.marginPixels = withBackdrop ? DoubleToInt32(lineHeight * 0.5) : 0;
    const double margin = layout.marginPixels;
    const double roomWidth = frameWidth - 2.0 * margin;
    layout.widthLimitPixels = DoubleToInt32(std::min(textWidth, roomWidth));
    layout.shortened = textWidth > roomWidth;

    // Across, the full text width places the box; down, the margin counts once, matching a box
    // that has the whole margin on both sides but splits it above and below the text.
    int x = 0;
    switch (columnOf(anchor)) {
    case Column::Left:
        x = 0;
        break;
    case Column::Center:
        x = DoubleToInt32((roomWidth - textWidth) / 2.0);
        break;
    case Column::Right:
        x = DoubleToInt32(roomWidth - textWidth);
        break;
    }
    int y = 0;
    switch (rowOf(anchor)) {
    case Row::Top:
        y = 0;
        break;
    case Row::Middle:
        y = DoubleToInt32(((frameHeight - margin) - lineHeight) / 2.0);
        break;
    case Row::Bottom:
        y = DoubleToInt32((frameHeight - margin) - lineHeight);
        break;
    }
    // Only the top and left edges hold the title in; a title too large runs off the others.
    x = std::max(x, 0);
    y = std::max(y, 0);

    const long long boxWidth
        = static_cast<long long>(layout.widthLimitPixels) + 2LL * layout.marginPixels;
    const long long boxHeight
        = static_cast<long long>(metrics.lineHeightPixels) + layout.marginPixels;
    layout.box = QRect(x, y, DoubleToInt32(static_cast<double>(boxWidth)),
        DoubleToInt32(static_cast<double>(boxHeight)));

    // The text starts a whole margin in from the box's left edge and half a margin below its top.
    const int textLeft = DoubleToInt32(static_cast<double>(x) + margin);
    const int textTop = DoubleToInt32(static_cast<double>(y) + margin / 2.0);
    layout.baseline
        = QPoint(textLeft, DoubleToInt32(static_cast<double>(textTop) + metrics.ascentPixels));
    return layout;
}
