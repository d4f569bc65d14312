/*
 * Builds a slide row's lines by joining fixed English labels to the slide's own formatted values.
 */
#include "mainwindow/SlideRowTexts.h"

#include "model/QRLSlide.h"

namespace {

constexpr std::int32_t kPictureKind = 0;
constexpr std::int32_t kMovieKind = 1;
constexpr std::int32_t kNoTransition = 0;

// Each prefix carries its own comma and space, so the empty one leaves no stray separator before
// the duration.
QString kindPrefix(std::int32_t kind)
{
    switch (kind) {
    case kPictureKind:
        return QStringLiteral("Picture, ");
    case kMovieKind:
        return QStringLiteral("Movie, ");
    default:
        return {};
    }
}

} // namespace

SlideRowTexts slideRowTexts(const QRLSlide& slide)
{
    SlideRowTexts texts;
    texts.title = slide.FormattedTitle();
    texts.kind = kindPrefix(slide.Kind) + slide.FormattedDuration();
    // A slide 640 wide and 480 high gives "Dimensions: 640x480".
    texts.size = QStringLiteral("Dimensions: ") + QString::number(slide.Width) + u'x'
        + QString::number(slide.Height);
    texts.transition = QStringLiteral("Transition: ") + QRLSlide::TransitionName(slide.Transition);
    if (slide.Transition != kNoTransition) {
        texts.transition += QStringLiteral(", ") + slide.FormattedTransitionDuration();
    }
    return texts;
}
