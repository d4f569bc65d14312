#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

// The nine places a slide's title can take in its frame.
enum class TitleAnchor {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

// The anchor named by a slide's position text ("Bottom-Center" ...), in any letter case. Any
// other text, the empty one included, puts the title at the top-left corner.
[[nodiscard]] TitleAnchor titleAnchorFromText(const QString& positionText);

// What the frame's font reports for the title.
struct TitleMetrics {
    int lineHeightPixels = 0;
    int ascentPixels = 0;
    double textWidthPixels = 0.0;
};

// Where the title's pieces go in a frame, in whole pixels.
struct TitleLayout {
    // The backdrop margin: half the line height with a backdrop, else 0.
    int marginPixels = 0;
    // The text is drawn no wider than this; zero or less leaves no room for it.
    int widthLimitPixels = 0;
    // The backdrop box; without a backdrop, the box the text itself takes.
    QRect box;
    // Baseline start of the text; the shadow goes one pixel right of and below it.
    QPoint baseline;
    // The text is wider than the frame leaves it and must be shortened with an ellipsis.
    bool shortened = false;
};

[[nodiscard]] TitleLayout layoutTitle(
    const TitleMetrics& metrics, TitleAnchor anchor, bool withBackdrop, QSize frameSize);
