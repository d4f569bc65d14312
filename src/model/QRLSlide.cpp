#include "model/QRLSlide.h"

#include "foundation/TagValueCodec.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// At least two digits, the minus sign (if any) before them.
QString twoDigits(std::int64_t value)
{
    const QString digits = QString::number(value < 0 ? -value : value).rightJustified(2, u'0');
    return value < 0 ? QStringLiteral("-") + digits : digits;
}

} // namespace

const QStringList& QRLSlide::TitlePositions()
{
    static const QStringList positions {
        QStringLiteral("Top-Left"),
        QStringLiteral("Top-Center"),
        QStringLiteral("Top-Right"),
        QStringLiteral("Middle-Left"),
        QStringLiteral("Middle-Center"),
        QStringLiteral("Middle-Right"),
        QStringLiteral("Bottom-Left"),
        QStringLiteral("Bottom-Center"),
        QStringLiteral("Bottom-Right"),
    };
    return positions;
}

// The member initialisers hold the defaults; setupFromXML passes the same
// constants, so a new slide and a slide read without an element agree.
QRLSlide::QRLSlide() = default;

QRLSlide QRLSlide::duplicateMe() const
{
    // Pictures are copy-on-write, so the copy's previews change independently.
    return *this;
}

bool operator==(const QRLSlide& a, const QRLSlide& b)
{
    const auto sameFile
        = [](const QFileInfo& x, const QFileInfo& y) { return x.filePath() == y.filePath(); };
    return a.pPreview == b.pPreview && sameFile(a.mFile, b.mFile) && a.UniqueID == b.UniqueID
        && a.sName == b.sName && a.Width == b.Width && a.Height == b.Height
        && a.Duration == b.Duration && a.Kind == b.Kind && a.Transition == b.Transition
        && a.TransitionDuration == b.TransitionDuration && a.pPreviewLarge == b.pPreviewLarge
        && a.RotateAngle == b.RotateAngle && a.TitleShow == b.TitleShow
        && a.TitleTextColor == b.TitleTextColor && a.TitleTextSize == b.TitleTextSize
        && a.TitlePosition == b.TitlePosition && a.TitleFont == b.TitleFont
        && a.TitleBold == b.TitleBold && a.TitleItalic == b.TitleItalic
        && a.TitleUnderline == b.TitleUnderline && a.TitleBackdropShow == b.TitleBackdropShow
        && a.TitleBackdropColor == b.TitleBackdropColor
        && a.TitleBackdropRounded == b.TitleBackdropRounded && a.TitleShadow == b.TitleShadow
        && a.TitleShadowColor == b.TitleShadowColor && a.BackColor == b.BackColor
        && a.SoundLoop == b.SoundLoop && sameFile(a.SoundFile, b.SoundFile);
}

QString QRLSlide::FormattedTitle() const
{
    return sName.isEmpty() ? QStringLiteral("untitled slide") : sName;
}

QString QRLSlide::FormattedDuration() const
{
    // Whole seconds are rounded down and the hundredths rounded on their own, so
    // 59.999 reads 00:00:59.00 rather than carrying into the next second.
    std::int64_t hundredths = 0;
    if (std::isfinite(Duration)) {
        const double scaled = std::round(std::fabs(Duration) * 100.0);
        hundredths = scaled < 1e15 ? static_cast<std::int64_t>(scaled) % 100 : 0;
    }
    const std::int64_t t = GlobalMethods::DoubleToInt32(std::floor(Duration));
    const std::int64_t seconds = t % 60;
    const std::int64_t minutes = (t / 60) % 60;
    const std::int64_t hours = t / 60 / 60;
    return twoDigits(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(seconds) + u'.'
        + twoDigits(hundredths);
}

QString QRLSlide::FormattedTransitionDuration() const
{
    return QString::number(TransitionDuration) + QStringLiteral(" sec");
}
