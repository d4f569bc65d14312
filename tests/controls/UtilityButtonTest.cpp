/*
 * Checks the pixels and the Action signal of a UtilityButton, using pictures of one solid colour
 * for each state, so that a single sampled pixel tells which picture is drawn. The first test goes
 * through combinations of type, size and borders in a table. The others mostly use the Sound
 * helper, which holds one bordered button in an active window. Its record() has to be called
 * before input is sent, or the actions go unrecorded.
 */
#include "controls/UtilityButton.h"

#include "DrawnControlFixture.h"

#include <gtest/gtest.h>

namespace {

using Pictures = SolidUtilityPictures;

struct Sound {
    // Constructed before the control and destroyed after it, by the order of declaration.
    Pictures pictures;
    ShownControl<UtilityButton> shown;

    // A sound-row button: add (33 wide) or remove (32 wide), 24 high, both borders.
    explicit Sound(qint32 type)
        : shown(QSize(type == 0 ? 33 : 32, 24))
    {
        shown.control->Type = type;
        shown.control->HasBorder = true;
        shown.control->HasTopBorder = true;
        shown.activate();
    }

    QList<QPoint> actions;
    void record()
    {
        // The handler keeps a pointer to this object, so a Sound has to stay in place once it
        // records.
        QObject::connect(shown.control, &UtilityButton::Action,
            [this](qint32 x, qint32 y) { actions.append(QPoint(x, y)); });
    }
};

} // namespace

TEST(UtilityButtonPaint, PicturePlacementAndBorderLinesFollowTypeAndBorders)
{
    struct Case {
        const char* name;
        qint32 type;
        QSize size;
        bool hasBorder;
        bool hasTopBorder;
        QPoint pictureAt;
        bool leftLine;
        bool bottomLine;
    };
    // The bottom line needs HasBorder, and the left line needs HasBorder and type 0 together. The
    // top line depends on HasTopBorder alone and moves the picture down by one row.
    const QList<Case> cases {
        { "add, both borders", 0, { 33, 24 }, true, true, { 1, 1 }, true, true },
        { "remove, both borders", 1, { 32, 24 }, true, true, { 0, 1 }, false, true },
        { "action, both borders", 2, { 32, 24 }, true, true, { 0, 1 }, false, true },
        { "list bar add, top only", 0, { 32, 23 }, false, true, { 0, 1 }, false, false },
        { "no borders", 0, { 32, 22 }, false, false, { 0, 0 }, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pictures pictures;
        ShownControl<UtilityButton> shown(c.size);
        shown.control->Type = c.type;
        shown.control->HasBorder = c.hasBorder;
        shown.control->HasTopBorder = c.hasTopBorder;
        // An inactive window would show the disabled picture instead of the normal one.
        shown.activate();
        const QImage image = shown.paint();
        const auto colour = [&](int x, int y) { return image.pixelColor(x, y).toRgb(); };

        // The picture's corners, and nothing of it left of or above its origin.
        EXPECT_EQ(colour(c.pictureAt.x(), c.pictureAt.y() + 1), Pictures::kNormal);
        EXPECT_EQ(colour(c.pictureAt.x() + Pictures::kPictureWidth - 1,
                      c.pictureAt.y() + Pictures::kPictureHeight - 1),
            Pictures::kNormal);
        if (c.pictureAt.x() > 0) {
            EXPECT_NE(colour(c.pictureAt.x() - 1, 12), Pictures::kNormal);
        }
        const int H = c.size.height();
        const int W = c.size.width();
        // Comparing with the flag checks both directions: a missing line fails, and so does one
        // that should not be there.
        EXPECT_EQ(colour(W / 2, 0) == kLightLine, c.hasTopBorder);
        EXPECT_EQ(colour(0, H / 2) == kLightLine, c.leftLine);
        EXPECT_EQ(colour(W / 2, H - 1) == kLightLine, c.bottomLine);
        // The bottom line runs through to the last column.
        EXPECT_EQ(colour(W - 1, H - 1) == kLightLine, c.bottomLine);
    }
}

TEST(UtilityButtonPaint, DisabledButtonOrInactiveWindowShowsTheDisabledPicture)
{
    Sound sound(0);
    UtilityButton* button = sound.shown.control;
    EXPECT_EQ(sound.shown.at(10, 10), Pictures::kNormal);

    button->SetEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(sound.shown.at(10, 10), Pictures::kDisabled);
    // The line stays light: disabling changes the picture but not the border.
    EXPECT_EQ(sound.shown.at(0, 10), kLightLine);

    // A disabled button gets no presses at all.
    sound.record();
    sound.shown.mouse(QEvent::MouseButtonPress, { 5, 5 });
    sound.shown.mouse(QEvent::MouseButtonRelease, { 5, 5 });
    EXPECT_TRUE(sound.actions.isEmpty());

    button->SetEnabled(true);
    EXPECT_EQ(sound.shown.at(10, 10), Pictures::kNormal);
    // The button is enabled again by now, so the disabled picture can only come from the inactive
    // window.
    sound.shown.deactivate();
    EXPECT_EQ(sound.shown.at(10, 10), Pictures::kDisabled);
}

TEST(UtilityButtonPress, PressedLookFollowsThePointerAndReleaseOutsideDoesNothing)
{
    Sound sound(0);
    sound.record();
    auto& shown = sound.shown;

    shown.mouse(QEvent::MouseButtonPress, { 10, 10 });
    EXPECT_EQ(shown.at(10, 10), Pictures::kPressed);
    // The border lines take part in the pressed look: dark while pressed, light again once the
    // pointer has left.
    EXPECT_EQ(shown.at(0, 10), kDarkLine);
    EXPECT_EQ(shown.at(10, 0), kDarkLine);

    shown.mouse(QEvent::MouseMove, { 50, 10 });
    EXPECT_EQ(shown.at(10, 10), Pictures::kNormal);
    EXPECT_EQ(shown.at(0, 10), kLightLine);

    shown.mouse(QEvent::MouseMove, { 20, 20 });
    EXPECT_EQ(shown.at(10, 10), Pictures::kPressed);

    // Row -1 is just above the button. The look was pressed again a moment before, so it is the
    // place of the release that decides, not the fact that the pointer had left earlier.
    shown.mouse(QEvent::MouseMove, { 20, -1 });
    shown.mouse(QEvent::MouseButtonRelease, { 20, -1 });
    EXPECT_TRUE(sound.actions.isEmpty());
    EXPECT_EQ(shown.at(10, 10), Pictures::kNormal);
}

TEST(UtilityButtonPress, ReleaseOnTheFarEdgesCountsAsInside)
{
    // The button is 33 by 24, so its last pixel is 32, 23; the points at 33 or 24 lie one past it
    // and still count.
    for (const QPoint release : { QPoint(33, 5), QPoint(7, 24), QPoint(33, 24), QPoint(0, 0) }) {
        // Packs the point into one number for the failure message: 33, 5 becomes 3305.
        SCOPED_TRACE(release.x() * 100 + release.y());
        // A fresh button for each point, so no state carries over from the release before.
        Sound sound(0);
        sound.record();
        sound.shown.mouse(QEvent::MouseButtonPress, { 3, 3 });
        sound.shown.mouse(QEvent::MouseMove, release);
        sound.shown.mouse(QEvent::MouseButtonRelease, release);
        EXPECT_EQ(sound.actions, QList<QPoint> { release });
        EXPECT_EQ(sound.shown.at(10, 10), Pictures::kNormal);
    }
    // Type 1 is 32 wide, so column 33, still inside for the wider button above, is outside here.
    Sound sound(1);
    sound.record();
    sound.shown.mouse(QEvent::MouseButtonPress, { 3, 3 });
    sound.shown.mouse(QEvent::MouseButtonRelease, { 33, 5 });
    EXPECT_TRUE(sound.actions.isEmpty()) << "one column beyond the far edge is outside";
}

TEST(UtilityButtonPress, OnlyTheLeftButtonPresses)
{
    Sound sound(1);
    sound.record();
    for (const Qt::MouseButton other : { Qt::RightButton, Qt::MiddleButton }) {
        sound.shown.mouse(QEvent::MouseButtonPress, { 10, 10 }, other);
        // Checked while the other button is held, because after its release the normal look would
        // prove nothing.
        EXPECT_EQ(sound.shown.at(10, 10), Pictures::kNormal);
        sound.shown.mouse(QEvent::MouseButtonRelease, { 10, 10 }, other);
    }
    EXPECT_TRUE(sound.actions.isEmpty());
}

TEST(DrawnControls, UtilityButtonTakesNoFocusAndNeedsNoErasing)
{
    UtilityButton button;
    // Without a focus policy, clicking the button leaves the keyboard focus where it was.
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(button.testAttribute(Qt::WA_OpaquePaintEvent));
}
