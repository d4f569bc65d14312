/*
 * Drives a three-segment SegmentedControl by press and release and checks its layout, its
 * selection and the old and new index that PanelChanged reports. Looks are judged by sampling one
 * pixel of a segment and comparing it with the matching pixel of the segment pictures. The fixture
 * initialises the bar before its window is shown, and its signal handler grabs the bar while the
 * signal is being delivered, so a test can tell what was visible at that moment.
 */
#include "controls/SegmentedControl.h"
#include "controls/SegmentedControlPictures.h"

#include "support/WaitFor.h"
#include "support/WindowSystemInput.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace WindowSystemInput;

namespace {

using Change = std::pair<qint32, qint32>;

// The project window's bar: 349 by 22, initialised while its window is being built.
class SegmentedBar : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(picSepControlDivider().width(), 1) << "the program's resources are missing";
        window = new QWidget;
        guard = window;
        window->resize(400, 60);
        bar = new SegmentedControl(window);
        bar->setGeometry(10, 10, 349, 22);
        bar->Initialize(
            0, { QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("Effect") });
        QObject::connect(
            bar, &SegmentedControl::PanelChanged, [this](qint32 index, qint32 newIndex) {
                changes.append({ index, newIndex });
                lookDuringChange = bar->grab().toImage();
            });
    }

    void TearDown() override { delete guard.data(); }

    void show()
    {
        window->show();
        ASSERT_TRUE(waitFor([this] { return bar->isVisible(); }));
    }

    // The colour the bar shows just right of a segment's divider, clear of its caption.
    QRgb segmentLook(qint32 segment) const
    {
        // For segment 1, whose offset is 115, this reads column 117.
        return bar->grab().toImage().pixel(bar->PanelOffsets.at(segment) + 2, 2);
    }

    // The colour of a segment picture where segmentLook reads it (the pictures start one
    // row above the bar).
    static QRgb pictureLook(const QImage& picture)
    {
        // Row 3 of the picture is row 2 of the bar. RGB32 makes the value opaque, as the grabbed
        // pixel is.
        return picture.convertToFormat(QImage::Format_RGB32).pixel(0, 3);
    }

    QWidget* window = nullptr;
    QPointer<QWidget> guard;
    SegmentedControl* bar = nullptr;
    QList<Change> changes;
    QImage lookDuringChange;
};

TEST_F(SegmentedBar, InitialisedBeforeShowingItIsLaidOutAndDrawn)
{
    EXPECT_EQ(bar->PanelOffsets, QList<qint32>({ 0, 115, 231 }));
    EXPECT_EQ(bar->PanelIndex, 0);
    show();
    EXPECT_EQ(segmentLook(0), pictureLook(picSepControlSelected()));
    EXPECT_EQ(segmentLook(1), pictureLook(picSepControlNormal()));
    EXPECT_EQ(segmentLook(2), pictureLook(picSepControlNormal()));
}

TEST_F(SegmentedBar, PressPicksTheSegmentFromItsDividerOn)
{
    show();
    // Column 114 is the last of segment 0 and 115 the first of segment 1. A click on the segment
    // already selected still raises the signal, with 0 as both the old and the new index.
    click(bar, QPoint(114, 11));
    click(bar, QPoint(115, 11));
    click(bar, QPoint(348, 11));
    EXPECT_EQ(changes, QList<Change>({ { 0, 0 }, { 0, 1 }, { 1, 2 } }));
    EXPECT_EQ(bar->PanelIndex, 2);
    EXPECT_EQ(segmentLook(2), pictureLook(picSepControlSelected()));
    EXPECT_EQ(segmentLook(0), pictureLook(picSepControlNormal()));
}

TEST_F(SegmentedBar, ReleaseCountsUpToTheFarEdgesOnly)
{
    show();
    press(bar, QPoint(200, 11));
    EXPECT_EQ(segmentLook(1), pictureLook(picSepControlPressed()));
    // This point lies over segment 2, yet segment 1, where the press was, gets selected: the
    // release is tested against the bar as a whole, not against the segment.
    release(bar, QPoint(349, 22));
    ASSERT_EQ(changes, QList<Change>({ { 0, 1 } }));
    EXPECT_EQ(
        lookDuringChange.pixel(bar->PanelOffsets.at(1) + 2, 2), pictureLook(picSepControlPressed()))
        << "the pressed look stays while the window hears of the change";

    press(bar, QPoint(300, 11));
    release(bar, QPoint(350, 11));
    press(bar, QPoint(300, 11));
    release(bar, QPoint(300, -1));
    EXPECT_EQ(changes.size(), 1) << "released outside";
    EXPECT_EQ(bar->PanelIndex, 1);
    EXPECT_EQ(segmentLook(2), pictureLook(picSepControlNormal())) << "the pressed look is gone";
}

TEST_F(SegmentedBar, IndexBeyondTheNamesSelectsTheLastAndNamesAccumulate)
{
    // On the stack yet a child of the window: it is destroyed before TearDown deletes the window
    // and takes itself out of the parent's children.
    SegmentedControl other(window);
    other.setGeometry(0, 30, 300, 22);
    other.Initialize(7, { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") });
    EXPECT_EQ(other.PanelIndex, 2);
    // A second call appends its names but replaces the index. Unlike 7, which was cut to the last
    // segment, -1 is kept and means no selection.
    other.Initialize(-1, { QStringLiteral("d") });
    EXPECT_EQ(other.PanelNames, QStringList({ "a", "b", "c", "d" }));
    EXPECT_EQ(other.PanelIndex, -1);
    EXPECT_EQ(other.PanelOffsets.size(), 4);
}

TEST_F(SegmentedBar, PressOnTheOuterDividerSelectsNoSegment)
{
    bar->ShowSides = true;
    bar->ReDraw();
    // The outer divider takes column 0 and moves each offset one to the right, so a click at 0
    // falls before the first segment.
    EXPECT_EQ(bar->PanelOffsets, QList<qint32>({ 1, 116, 232 }));
    show();
    click(bar, QPoint(0, 11));
    EXPECT_EQ(changes, QList<Change>({ { 0, -1 } }));
    EXPECT_EQ(bar->PanelIndex, -1);
}

TEST_F(SegmentedBar, HiddenBarKeepsNoSegments)
{
    // An explicit hide() empties the layout, whereas a bar that is merely not shown yet has one,
    // as the first test checks.
    bar->hide();
    bar->ReDraw();
    EXPECT_TRUE(bar->PanelOffsets.isEmpty());
}

} // namespace
