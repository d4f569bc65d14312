/*
 * Paints a UtilityButtonBar with solid-colour pictures and checks its lines, tile, caption and
 * button behaviour by reading pixels. Caption tests draw the expected text separately and compare
 * both images as masks, in which a pixel is set when it is neither tile nor border line. The Bar
 * helper applies one layout, activates the window and records the Action signals. Press tests read
 * the tile colour to see whether the bar looks pressed; a bar acts as a button only once IsButton
 * is set.
 */
#include "controls/UtilityButtonBar.h"

#include "DrawnControlFixture.h"
#include "foundation/SystemFonts.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Pictures = SolidUtilityPictures;

// The flags stand in the order top, left, bottom, right, on which the brace initialisers below
// rely. Alignment 1 puts the caption at the left, 0 centres it.
struct BarLayout {
    QSize size;
    bool top = false;
    bool left = false;
    bool bottom = false;
    bool right = false;
    qint32 alignment = 0;
};

// The sound-file bar of the sound rows, and the status bar under the slide list.
const BarLayout kSoundBar { { 178, 24 }, true, true, true, false, 1 };
const BarLayout kStatusBar { { 154, 23 }, true, false, false, false, 0 };

struct Bar {
    // Declared ahead of the control, so the pictures are constructed before it and destroyed after
    // it.
    Pictures pictures;
    ShownControl<UtilityButtonBar> shown;
    QList<QPoint> actions;

    explicit Bar(const BarLayout& layout, const QString& caption = QString())
        : shown(layout.size)
    {
        UtilityButtonBar* bar = shown.control;
        // The same font that expectedCaption() draws with; with another the masks could not match.
        bar->TextFont = QStringLiteral("SmallSystem");
        bar->HasTopBorder = layout.top;
        bar->HasLeftBorder = layout.left;
        bar->HasBottomBorder = layout.bottom;
        bar->HasRightBorder = layout.right;
        bar->CaptionAlignment = layout.alignment;
        bar->SetCaption(caption);
        QObject::connect(bar, &UtilityButtonBar::Action,
            [this](qint32 x, qint32 y) { actions.append(QPoint(x, y)); });
        // The window must be active for the normal look, since an inactive one gives the caption
        // the disabled colour.
        shown.activate();
    }

    [[nodiscard]] QColor textColour(QPalette::ColorGroup group) const
    {
        // Read from the control's own palette, so the expectation follows whatever palette is in
        // force.
        return shown.control->palette().color(group, QPalette::WindowText);
    }
};

// The pixels of an image that the caption changed: everything but the tile colour and
// the border lines, as a mask.
QImage captionPixels(const QImage& image)
{
    // One bit for each pixel, so only the shape of the caption counts and not its colour: black
    // expected text can be compared with text in the palette's colour.
    QImage mask(image.size(), QImage::Format_Mono);
    mask.fill(0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y).toRgb();
            // Any further colour counts as caption too, including that of the popup end, which the
            // popup test has to clear.
            if (c != Pictures::kTile && c != kLightLine) {
                mask.setPixel(x, y, 1);
            }
        }
    }
    return mask;
}

// What the caption must look like: the text alone, in black on the tile colour, at
// the given origin of its baseline.
QImage expectedCaption(QSize size, const QString& text, QPoint baseline)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The same ground as in the bar, so smoothed glyph edges differ from it in the same places.
    image.fill(Pictures::kTile);
    QPainter p(&image);
    p.setFont(GlobalMethods::SmallSystemFont());
    p.setPen(Qt::black);
    p.drawText(baseline, text);
    // Painting has to be finished before the image is read.
    p.end();
    return captionPixels(image);
}

int baselineCentredOn(int height)
{
    const QFontMetrics metrics(GlobalMethods::SmallSystemFont());
    // Centres the font's line box in the height, then goes down by the ascent, because drawText()
    // takes the baseline. With a height of 24, a line height of 15 and an ascent of 12 this is 4.5
    // + 12, cut to 16.
    return static_cast<int>((height - metrics.height()) / 2.0 + metrics.ascent());
}

const QString kLongName = QStringLiteral("A rather long background track name for the movie.m4a");

} // namespace

TEST(UtilityButtonBarPaint, SoundBarCaptionIsLeftAlignedAndShortenedToItsWidth)
{
    for (const QString& caption : { QStringLiteral("None"), kLongName }) {
        SCOPED_TRACE(caption.toStdString());
        Bar bar(kSoundBar, caption);
        const QImage image = bar.shown.paint();
        const QFontMetrics metrics(GlobalMethods::SmallSystemFont());
        // Of the 178 columns 153 are for text; the other 25 are margin, 13 of them ahead of the
        // text.
        const QString shown = metrics.elidedText(caption, Qt::ElideRight, 153);
        EXPECT_EQ(captionPixels(image),
            expectedCaption(image.size(), shown, QPoint(13, baselineCentredOn(24))));
        // Makes sure that the long name really is too wide, or the shortening would go untested.
        if (caption == kLongName) {
            EXPECT_NE(shown, caption);
        }
        // Top, left and bottom lines; the strip shows at the right edge.
        EXPECT_EQ(image.pixelColor(100, 0).toRgb(), kLightLine);
        EXPECT_EQ(image.pixelColor(0, 12).toRgb(), kLightLine);
        EXPECT_EQ(image.pixelColor(100, 23).toRgb(), kLightLine);
        EXPECT_EQ(image.pixelColor(177, 12).toRgb(), Pictures::kTile);
    }
}

TEST(UtilityButtonBarPaint, StatusBarCaptionIsCentredOnTheWidthAndOnOneMoreRow)
{
    Bar bar(kStatusBar, QStringLiteral("12 slides"));
    const QImage image = bar.shown.paint();
    const QFontMetrics metrics(GlobalMethods::SmallSystemFont());
    // Half columns are cut off: a caption 55 wide would start at (154 - 55) / 2 = 49.5, so at 49.
    const int x
        = static_cast<int>((154 - metrics.horizontalAdvance(bar.shown.control->Caption())) / 2.0);
    // The bar is 23 high, but its text is centred as if it had 24 rows.
    EXPECT_EQ(captionPixels(image),
        expectedCaption(
            image.size(), QStringLiteral("12 slides"), QPoint(x, baselineCentredOn(24))));
    EXPECT_EQ(image.pixelColor(77, 0).toRgb(), kLightLine);
    // Drawn from y 1 down to the last row: the tile, not a line.
    EXPECT_EQ(image.pixelColor(2, 22).toRgb(), Pictures::kTile);
    EXPECT_EQ(image.pixelColor(0, 12).toRgb(), Pictures::kTile);
}

TEST(UtilityButtonBarPaint, NoCaptionWhereNoneFitsOrNoneIsSet)
{
    // A width of 25 is used up by the margins of a left-aligned caption, which leaves no column
    // for text.
    const BarLayout narrow { { 25, 24 }, false, true, false, false, 1 };
    Bar tooNarrow(narrow, QStringLiteral("Anything"));
    // An empty text gives an empty mask, so equality means that not one caption pixel was drawn.
    EXPECT_EQ(captionPixels(tooNarrow.shown.paint()), expectedCaption(narrow.size, {}, {}));
    for (const BarLayout& layout : { kSoundBar, kStatusBar }) {
        Bar bar(layout);
        EXPECT_EQ(captionPixels(bar.shown.paint()), expectedCaption(layout.size, {}, {}));
    }
}

TEST(UtilityButtonBarPaint, CaptionTakesTheDisabledTextColourInAnInactiveWindow)
{
    Bar bar(kStatusBar, QStringLiteral("WWWWWWWW"));
    // The darkest caption pixel: the text colour, give or take the edge smoothing.
    const auto darkest = [&bar] {
        // Painted afresh on each call, so that each check sees the state just set.
        const QImage image = bar.shown.paint();
        QColor best = Pictures::kTile;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y).toRgb();
                // The search starts from the tile's lightness, so only pixels darker than the
                // ground can win. Line pixels are left out, as they are not text.
                if (c.lightness() < best.lightness() && c != kLightLine) {
                    best = c;
                }
            }
        }
        return best.lightness();
    };
    const auto near = [](int lightness, const QColor& expected) {
        return std::abs(lightness - expected.lightness()) <= 12;
    };
    const QColor active = bar.textColour(QPalette::Active);
    const QColor disabled = bar.textColour(QPalette::Disabled);
    // The colours must lie more than 40 apart. With the tolerance of 12 on either side, one
    // reading can then never pass for both.
    ASSERT_GT(std::abs(active.lightness() - disabled.lightness()), 40);
    EXPECT_TRUE(near(darkest(), active));
    bar.shown.deactivate();
    EXPECT_TRUE(near(darkest(), disabled));
    bar.shown.activate();
    EXPECT_TRUE(near(darkest(), active));
    // The window is active again at this point, so the disabled colour can only come from the
    // control itself.
    bar.shown.control->setEnabled(false);
    EXPECT_TRUE(near(darkest(), disabled));
}

TEST(UtilityButtonBarPaint, WritingTheSameCaptionRepaints)
{
    Bar bar(kSoundBar, QStringLiteral("None"));
    int paints = 0;
    // Counts paint events before the bar gets them and returns false, so that the bar still
    // handles each one.
    struct Counter : QObject {
        int* count;
        explicit Counter(int* c)
            : count(c)
        { }
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint) {
                ++*count;
            }
            return false;
        }
    } counter(&paints);
    // The counter is declared after the bar and so destroyed before it; Qt drops a destroyed
    // filter from the object it watched.
    bar.shown.control->installEventFilter(&counter);
    // Let the paints of showing it pass first.
    (void)waitFor([] { return false; }, 100);
    paints = 0;
    bar.shown.control->SetCaption(QStringLiteral("None"));
    EXPECT_TRUE(waitFor([&] { return paints > 0; }));
    EXPECT_EQ(bar.shown.control->Caption(), QStringLiteral("None"));
}

TEST(UtilityButtonBarPress, APassiveBarTakesNoPressAndPushDoesNothing)
{
    // IsButton is left at its default here, and with that neither a press nor Push() raises
    // Action.
    Bar bar(kSoundBar, QStringLiteral("None"));
    bar.shown.mouse(QEvent::MouseButtonPress, { 50, 10 });
    EXPECT_EQ(bar.shown.at(50, 3), Pictures::kTile);
    bar.shown.mouse(QEvent::MouseButtonRelease, { 50, 10 });
    bar.shown.control->Push();
    EXPECT_TRUE(bar.actions.isEmpty());
}

TEST(UtilityButtonBarPress, AsAButtonItTracksThePressAndActsOnReleaseInside)
{
    // Without a caption the sampled points show the tile alone.
    Bar bar(kStatusBar);
    bar.shown.control->IsButton = true;
    auto& shown = bar.shown;

    shown.mouse(QEvent::MouseButtonPress, { 50, 10 });
    EXPECT_EQ(shown.at(50, 5), Pictures::kTilePressed);
    // For a width of 154, column 154 still counts as inside and 155 is the first outside. The
    // pressed look goes and comes back with the pointer for as long as the button is held.
    shown.mouse(QEvent::MouseMove, { 155, 10 });
    EXPECT_EQ(shown.at(50, 5), Pictures::kTile);
    shown.mouse(QEvent::MouseMove, { 154, 23 });
    EXPECT_EQ(shown.at(50, 5), Pictures::kTilePressed);
    shown.mouse(QEvent::MouseButtonRelease, { 154, 23 });
    EXPECT_EQ(bar.actions, QList<QPoint> { QPoint(154, 23) });
    EXPECT_EQ(shown.at(50, 5), Pictures::kTile);

    shown.mouse(QEvent::MouseButtonPress, { 50, 10 });
    // The far edge is row 23, so row 25 is outside and the action count stays at one.
    shown.mouse(QEvent::MouseButtonRelease, { 50, 24 + 1 });
    EXPECT_EQ(bar.actions.size(), 1);

    shown.mouse(QEvent::MouseButtonPress, { 50, 10 }, Qt::RightButton);
    EXPECT_EQ(shown.at(50, 5), Pictures::kTile);

    // Push() has no pointer position to report and raises Action with 0, 0.
    shown.control->Push();
    EXPECT_EQ(bar.actions, (QList<QPoint> { QPoint(154, 23), QPoint(0, 0) }));
}

TEST(UtilityButtonBarPaint, PopupEndSitsAtTheRightAndShortensTheCaption)
{
    Bar bar(kStatusBar, kLongName);
    bar.shown.control->IsPopupButton = true;
    const QImage image = bar.shown.paint();
    // The popup end covers columns 135 to 152, 18 in all, and leaves the last column, 153, to the
    // tile.
    EXPECT_EQ(image.pixelColor(154 - 18 - 1, 5).toRgb(), Pictures::kPopup);
    EXPECT_EQ(image.pixelColor(154 - 2, 5).toRgb(), Pictures::kPopup);
    EXPECT_EQ(image.pixelColor(154 - 1, 5).toRgb(), Pictures::kTile);
    const QFontMetrics metrics(GlobalMethods::SmallSystemFont());
    // 154 less 20 for margins, 10 of them ahead of the text, and less 18 for the popup end leaves
    // 116 columns.
    const QString shown = metrics.elidedText(kLongName, Qt::ElideRight, 154 - 20 - 18);
    QImage expected = expectedCaption(image.size(), shown, QPoint(10, baselineCentredOn(24)));
    QImage drawn = captionPixels(image);
    // Leave the popup end out of the comparison.
    for (int y = 0; y < image.height(); ++y) {
        // Clears columns 135 to 153. Nothing expected is lost, since the shortened text starts at
        // 10 and may take 116 columns, so it ends before them.
        for (int x = 154 - 19; x < 154; ++x) {
            drawn.setPixel(x, y, 0);
        }
    }
    EXPECT_EQ(drawn, expected);
}

TEST(DrawnControls, TakeNoFocusAndNeedNoErasing)
{
    UtilityButtonBar bar;
    EXPECT_EQ(bar.focusPolicy(), Qt::NoFocus);
    // The attribute promises Qt that the control paints all of its pixels, so Qt does not clear
    // the ground first.
    EXPECT_TRUE(bar.testAttribute(Qt::WA_OpaquePaintEvent));
}
