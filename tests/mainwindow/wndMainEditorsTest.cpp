/*
 * Checks the panel that shows and edits the selected slide, by driving a window through its list
 * and reading back the controls. A change of selection, or a direct call to
 * PerformSelectionChange(), copies the slide's fields into the editors; with no row or several
 * rows selected, the panel takes on one fixed empty state. The editors also write to the slide
 * when the user changes them, so a load must not let them write back, and assigningValues must be
 * false once it is over. Assigning a slide's field does not refresh the panel, so tests that do
 * this ask for a reload.
 */
#include "SlideWindowFixture.h"

#include "controls/ComboBoxUndo.h"
#include "controls/EditFieldUndo.h"
#include "controls/SegmentedControl.h"
#include "controls/TimeField.h"
#include "controls/UtilityButton.h"
#include "controls/UtilityButtonBar.h"
#include "mainwindow/MouseDownPopupMenu.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>

namespace {

class EditorPanel : public SlideWindow {
protected:
    // What the canvas shows, in one pixel format for comparing.
    static QImage picture(const QLabel* canvas)
    {
        return canvas->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // Brings the window's stored images to the format picture() uses, since QImage's equality
    // compares the format as well as the pixels.
    static QImage argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

    // Reads the centre of the 45 x 20 icon, pixel (22, 10), so a test sees the colour that is
    // painted and not the one the slide holds.
    static QColor swatchColor(const QPushButton* button)
    {
        const QImage swatch = button->icon().pixmap(QSize(45, 20)).toImage();
        return swatch.pixelColor(22, 10);
    }

    // The four swatches, in the order the panel shows them.
    [[nodiscard]] std::vector<QColor> swatches() const
    {
        return { swatchColor(window->btnSlideBackColor()),
            swatchColor(window->btnSlideTitleTextColor()),
            swatchColor(window->btnSlideTitleBackdropColor()),
            swatchColor(window->btnSlideTitleShadowColor()) };
    }

    // Expected lists are matched by position, in the order show, bold, italic, underline,
    // backdrop, rounded, shadow, sound loop. A box added here needs an entry in each such list and
    // in the count of 8 for the empty state.
    [[nodiscard]] std::vector<bool> checkBoxes() const
    {
        std::vector<bool> values;
        for (const QCheckBox* box : { window->chkSlideTitleShow(), window->chkSlideTitleBold(),
                 window->chkSlideTitleItalic(), window->chkSlideTitleUnderline(),
                 window->chkSlideTitleBackdrop(), window->chkSlideTitleBackdropRounded(),
                 window->chkSlideTitleShadow(), window->chkSlideSoundLoop() }) {
            values.push_back(box->isChecked());
        }
        return values;
    }

    // Used on a new window and again after a slide has been shown, where any value left over from
    // that slide would fail.
    void expectNoSlideState() const
    {
        EXPECT_FALSE(window->panControls()->isEnabled());
        EXPECT_EQ(window->lblFileName()->text(), QStringLiteral("--"));
        EXPECT_EQ(window->txtFilePath()->Text(), QString());
        EXPECT_EQ(window->lblFileSize()->text(), QStringLiteral("File Size: --"));
        EXPECT_EQ(window->lblMediaKind()->text(), QStringLiteral("Media Type: --"));
        EXPECT_EQ(window->lblMediaDimensions()->text(), QStringLiteral("Dimensions: --"));
        EXPECT_EQ(window->txtSlideDuration()->Text(), QStringLiteral("00:00:00.00"));
        EXPECT_EQ(swatches(),
            (std::vector<QColor> { QColor(0, 0, 0), QColor(255, 255, 255), QColor(102, 102, 102),
                QColor(76, 76, 76) }));
        EXPECT_EQ(window->txtSlideTitle()->Text(), QString());
        EXPECT_EQ(window->cmbSlideTitleSize()->currentText(), QString());
        EXPECT_EQ(window->popSlideTitlePosition()->currentText(), QStringLiteral("Bottom-Center"));
        EXPECT_EQ(window->popSlideTitleFont()->currentText(), QStringLiteral("System"));
        EXPECT_EQ(window->popSlideTransition()->count(), 1);
        EXPECT_EQ(window->popSlideTransition()->currentText(), QStringLiteral("None"));
        EXPECT_EQ(window->txtSlideTransitionDuration()->Text(), QString());
        EXPECT_EQ(window->cvsSlideSoundBar()->Caption(), QStringLiteral("None"));
        EXPECT_FALSE(window->cvsSlideSoundRemove()->isEnabled());
        EXPECT_EQ(checkBoxes(), std::vector<bool>(8, false));
        EXPECT_EQ(picture(window->cvsIcon()), argb(window->pSlideIconNone));
        EXPECT_EQ(picture(window->cvsSlidePreview()), argb(window->pPreviewLargeNone));
    }

    // The row's slide shown alone in the panel.
    void select(qint32 row) { list()->SetListIndex(row); }
};

// A grey outline on every edge pixel, white inside.
void expectPlaceholder(const QImage& picture, int side)
{
    // The reads below would fall outside a picture of the wrong size. An ASSERT in a helper ends
    // just the helper, so the calling test still goes on.
    ASSERT_EQ(picture.size(), QSize(side, side));
    const QColor grey(150, 150, 150);
    for (int i = 0; i < side; ++i) {
        EXPECT_EQ(picture.pixelColor(i, 0), grey) << i;
        EXPECT_EQ(picture.pixelColor(i, side - 1), grey) << i;
        EXPECT_EQ(picture.pixelColor(0, i), grey) << i;
        EXPECT_EQ(picture.pixelColor(side - 1, i), grey) << i;
    }
    // One step in from two opposite corners, (1, 1) and (30, 30) for a side of 32, the picture is
    // already white, so the outline is one pixel thick there.
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(side / 2, side / 2), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(side - 2, side - 2), QColor(Qt::white));
}

} // namespace

TEST_F(EditorPanel, ANewWindowShowsTheNoSlideState)
{
    expectNoSlideState();
    EXPECT_FALSE(window->cvsBarRemove()->isEnabled());
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("0 slides"));
    EXPECT_EQ(window->cvsPanels()->PanelNames,
        (QStringList {
            QStringLiteral("General"), QStringLiteral("Title"), QStringLiteral("Effect") }));
    EXPECT_EQ(window->cvsPanels()->PanelIndex, 0);
    EXPECT_EQ(window->panControls()->currentIndex(), 0);
    EXPECT_EQ(list()->DefaultRowHeight(), 68);
    EXPECT_TRUE(list()->acceptDrops());
    EXPECT_FALSE(window->assigningValues);
    EXPECT_FALSE(window->GetWindowModifiedTVQ());

    expectPlaceholder(window->pSlideIconNone, 32);
    expectPlaceholder(window->pPreviewLargeNone, 192);
    for (const QPushButton* button :
        { window->btnSlideBackColor(), window->btnSlideTitleTextColor(),
            window->btnSlideTitleBackdropColor(), window->btnSlideTitleShadowColor() }) {
        EXPECT_EQ(button->iconSize(), QSize(45, 20));
        const QImage swatch = button->icon().pixmap(QSize(45, 20)).toImage();
        EXPECT_EQ(swatch.size(), QSize(45, 20));
        EXPECT_EQ(swatch.pixelColor(0, 0), swatch.pixelColor(44, 19));
    }

    const QImage red = window->GetColorButtonImage(QColor(255, 0, 0));
    ASSERT_EQ(red.size(), QSize(45, 20));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 45; ++x) {
            // ASSERT stops at the first wrong pixel, where EXPECT could report 45 x 20 = 900
            // failures for one bad fill.
            ASSERT_EQ(red.pixelColor(x, y), QColor(255, 0, 0)) << x << "," << y;
        }
    }
}

TEST_F(EditorPanel, FontPopupHasSystemThenTheInstalledFontsSorted)
{
    const QComboBox* fonts = window->popSlideTitleFont();
    ASSERT_EQ(fonts->count(), QFontDatabase::families().size() + 1);
    EXPECT_EQ(fonts->itemText(0), QStringLiteral("System"));
    // Starting at 2 makes the first comparison row 1 with row 2. System in row 0 is outside the
    // sort: a family such as Arial comes earlier in the alphabet but is listed after it.
    for (int i = 2; i < fonts->count(); ++i) {
        EXPECT_LE(fonts->itemText(i - 1).compare(fonts->itemText(i), Qt::CaseInsensitive), 0)
            << qPrintable(fonts->itemText(i));
    }
}

// The fields are set before the slide is added and selected, so the selection alone has to bring
// them into the panel. The 2048 bytes come out as 2 KB (2048 / 1024) and 7.5 seconds as
// 00:00:07.50.
TEST_F(EditorPanel, OneSelectedRowShowsItsSlide)
{
    const auto slide = makeSlide(QStringLiteral("b.png"), 640, 480, 2048);
    slide->sName = QStringLiteral("Harbour");
    slide->TitleTextSize = 36;
    // The lower-case text still finds its row, and the popup shows its own spelling, Middle-Left.
    slide->TitlePosition = QStringLiteral("middle-left");
    slide->BackColor = QColor(1, 2, 3);
    slide->TitleItalic = true;
    slide->Duration = 7.5;
    addSlide(slide);
    select(0);

    EXPECT_TRUE(window->panControls()->isEnabled());
    EXPECT_TRUE(window->cvsBarRemove()->isEnabled());
    EXPECT_EQ(window->lblFileName()->text(), QStringLiteral("b.png"));
    EXPECT_EQ(window->txtFilePath()->Text(), slide->mFile.absoluteFilePath());
    EXPECT_EQ(window->lblFileSize()->text(), QStringLiteral("File Size: 2 KB"));
    EXPECT_EQ(window->lblMediaKind()->text(), QStringLiteral("Media Type: Picture"));
    EXPECT_EQ(window->lblMediaDimensions()->text(), QStringLiteral("Dimensions: 640x480"));
    EXPECT_EQ(window->txtSlideDuration()->Text(), QStringLiteral("00:00:07.50"));
    EXPECT_EQ(swatchColor(window->btnSlideBackColor()), QColor(1, 2, 3));
    EXPECT_EQ(window->txtSlideTitle()->Text(), QStringLiteral("Harbour"));
    EXPECT_EQ(window->cmbSlideTitleSize()->currentText(), QStringLiteral("36"));
    EXPECT_EQ(window->popSlideTitlePosition()->currentText(), QStringLiteral("Middle-Left"));
    // Still one row: the slide's transition takes the place of None and is not added below it.
    EXPECT_EQ(window->popSlideTransition()->count(), 1);
    EXPECT_EQ(window->popSlideTransition()->currentText(), QStringLiteral("Crossfade"));
    EXPECT_EQ(window->txtSlideTransitionDuration()->Text(), QStringLiteral("2.0"));
    EXPECT_EQ(
        checkBoxes(), (std::vector<bool> { true, true, true, false, true, true, true, true }));
    EXPECT_EQ(window->cvsSlideSoundBar()->Caption(), QStringLiteral("None"));
    EXPECT_FALSE(window->cvsSlideSoundRemove()->isEnabled());

    // The size is read afresh: the file grew since the slide was made.
    QFile file(slide->mFile.filePath());
    // The 500 bytes must be on disk before the reload reads the size, and without the close they
    // could still sit in the buffer. This size is shown in bytes, not KB.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray(500, 'y'));
    file.close();
    slide->SoundFile = QFileInfo(dir.file(QStringLiteral("waves.mp3")));
    window->PerformSelectionChange();
    EXPECT_EQ(window->lblFileSize()->text(), QStringLiteral("File Size: 500 bytes"));
    EXPECT_EQ(window->cvsSlideSoundBar()->Caption(), QStringLiteral("waves.mp3"));
    EXPECT_TRUE(window->cvsSlideSoundRemove()->isEnabled());
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
}

// Values are rounded to one decimal and a zero before the point is dropped, so 0.5 gives .5 and
// 0.04 gives .0. As 1.25 is exact in binary, 1.3 shows that a half goes up; 12.96 carries over
// into 13.0.
TEST_F(EditorPanel, TransitionDurationsShowOneDecimal)
{
    const auto slide = addSlide(QStringLiteral("b.png"));
    select(0);
    const struct {
        double seconds;
        const char* shown;
    } cases[] = { { 2, "2.0" }, { 0.5, ".5" }, { 1.25, "1.3" }, { 0, ".0" }, { 0.04, ".0" },
        { 12.96, "13.0" }, { 999.9, "999.9" } };
    for (const auto& c : cases) {
        slide->TransitionDuration = c.seconds;
        window->PerformSelectionChange();
        EXPECT_EQ(window->txtSlideTransitionDuration()->Text(), QString::fromLatin1(c.shown))
            << c.seconds;
    }
    slide->Transition = 0;
    slide->TransitionDuration = 2;
    window->PerformSelectionChange();
    EXPECT_EQ(window->popSlideTransition()->currentText(), QStringLiteral("None"));
    // A number that matches no transition still leaves one row, but the text shown is empty, which
    // sets it apart from None.
    slide->Transition = 12345;
    window->PerformSelectionChange();
    EXPECT_EQ(window->popSlideTransition()->count(), 1);
    EXPECT_EQ(window->popSlideTransition()->currentText(), QString());
}

// Texts that match no row fall back to a row of their popup; the slide keeps its own.
TEST_F(EditorPanel, UnknownPositionAndFontFallBackWithoutChangingTheSlide)
{
    const auto first = addSlide(QStringLiteral("a.png"));
    // An unknown position falls back to Top-Center, which differs from the Bottom-Center of the
    // empty state.
    first->TitlePosition = QStringLiteral("Somewhere");
    first->TitleFont = QStringLiteral("No Such Font Family 1234");
    const auto second = addSlide(QStringLiteral("b.png"));
    // The upper-case name must still find row 1, so the font lookup has to ignore case.
    second->TitleFont = window->popSlideTitleFont()->itemText(1).toUpper();

    select(0);
    EXPECT_EQ(window->popSlideTitlePosition()->currentText(), QStringLiteral("Top-Center"));
    EXPECT_EQ(window->popSlideTitleFont()->currentText(), QStringLiteral("System"));
    select(1);
    EXPECT_EQ(window->popSlideTitleFont()->currentIndex(), 1);
    // Loads the fallback rows once more. If the popups wrote back while loading, the slide's own
    // texts would now be Top-Center and System.
    select(0);
    EXPECT_EQ(first->TitlePosition, QStringLiteral("Somewhere"));
    EXPECT_EQ(first->TitleFont, QStringLiteral("No Such Font Family 1234"));
}

TEST_F(EditorPanel, PreviewIsCentredTurnedAndOutlined)
{
    const auto slide = addSlide(QStringLiteral("b.png")); // a 192 x 144 preview
    const QColor grey(150, 150, 150);
    select(0);
    QImage shown = picture(window->cvsSlidePreview());
    ASSERT_EQ(shown.size(), QSize(192, 192));
    // The 192 x 144 picture is centred in a square of 192, which leaves (192 - 144) / 2 = 24 clear
    // rows above and below. It fills rows 24 to 167, so these two points are opposite corners of
    // its outline.
    EXPECT_EQ(shown.pixelColor(0, 24), grey);
    EXPECT_EQ(shown.pixelColor(191, 167), grey);
    EXPECT_EQ(shown.pixelColor(96, 96), kPreview);
    EXPECT_EQ(qAlpha(shown.pixel(96, 10)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(96, 180)), 0);

    // A quarter turn makes the picture 144 x 192, so the clear bands move to the sides and it
    // fills columns 24 to 167.
    slide->RotateAngle = 90;
    window->PerformSelectionChange();
    shown = picture(window->cvsSlidePreview());
    for (int y : { 0, 96, 191 }) {
        EXPECT_EQ(shown.pixelColor(24, y), grey) << y;
        EXPECT_EQ(shown.pixelColor(167, y), grey) << y;
    }
    EXPECT_EQ(shown.pixelColor(96, 96), kPreview);
    EXPECT_EQ(qAlpha(shown.pixel(10, 96)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(180, 96)), 0);
    // Columns 23 and 168 are the first ones outside the outline, which fixes its position to the
    // pixel.
    EXPECT_EQ(qAlpha(shown.pixel(23, 96)), 0);
    EXPECT_EQ(qAlpha(shown.pixel(168, 96)), 0);

    // A preview the document could not restore: the placeholder stands in.
    slide->pPreviewLarge = QImage();
    window->PerformSelectionChange();
    EXPECT_EQ(picture(window->cvsSlidePreview()), argb(window->pPreviewLargeNone));
}

TEST_F(EditorPanel, SeveralSelectedRowsEnableTheCommandsButNotThePanel)
{
    addSlide(QStringLiteral("a.png"));
    addSlide(QStringLiteral("b.png"));
    select(1);
    // The panel must be enabled and filled first, or the empty state below would not prove that
    // anything was cleared.
    ASSERT_TRUE(window->panControls()->isEnabled());
    list()->SetSelected(0, true);
    EXPECT_TRUE(window->cvsBarRemove()->isEnabled());
    expectNoSlideState();
    // Here -1 clears the selection. The panel looks the same as with two rows, but Remove needs at
    // least one row and is now disabled.
    list()->SetListIndex(-1);
    EXPECT_FALSE(window->cvsBarRemove()->isEnabled());
    expectNoSlideState();
}

// Qt's current row is where the last click was; the panel shows the first selected row.
TEST_F(EditorPanel, TheCurrentSlideIsTheFirstSelectedRow)
{
    for (const char* name : { "0.png", "1.png", "2.png", "3.png" }) {
        addSlide(QString::fromLatin1(name));
    }
    window->ShowTVQ();
    // Sends a press and a release to the viewport, where an item view takes its mouse events. Qt's
    // buttons argument is the state after the event, so the release reports no button held.
    const auto click = [&](qint32 row, Qt::KeyboardModifiers modifiers) {
        const QPoint at = list()->visualRect(list()->model()->index(row, 0)).center();
        for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
            QMouseEvent event(type, at, list()->viewport()->mapToGlobal(at), Qt::LeftButton,
                type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, modifiers);
            QApplication::sendEvent(list()->viewport(), &event);
        }
    };
    click(3, Qt::NoModifier);
    click(1, Qt::ControlModifier);
    EXPECT_EQ(list()->SelCount(), 2);
    // Control-click toggles a row, so the selection goes from {3} to {1, 3} and back to {3}, while
    // the current row stays at 1. Taking the slide from currentIndex() would show 1.png, which is
    // no longer selected.
    click(1, Qt::ControlModifier);
    ASSERT_EQ(list()->SelectedRows(), QList<qint32> { 3 });
    EXPECT_EQ(list()->currentIndex().row(), 1);
    EXPECT_TRUE(window->panControls()->isEnabled());
    EXPECT_EQ(window->lblFileName()->text(), QStringLiteral("3.png"));
}

// Loading raises the editors' change events; none of them may write or mark anything,
// and the fields' undo starts again from what was loaded.
TEST_F(EditorPanel, ASelectionChangeWritesNothing)
{
    const auto first = addSlide(QStringLiteral("a.png"));
    first->sName = QStringLiteral("Alpha");
    const auto second = addSlide(QStringLiteral("b.png"));
    second->sName = QStringLiteral("Beta");
    // Settings that are the second slide's own make the switches below change a check box and a
    // popup as well as the text.
    second->TitleBold = false;
    second->TitlePosition = QStringLiteral("Top-Left");
    select(0);
    // The user's typing writes; what follows it must not.
    window->txtSlideTitle()->lineEdit()->insert(QStringLiteral(" typed"));
    ASSERT_EQ(first->sName, QStringLiteral("Alpha typed"));
    // The mark is cleared and the copies are taken after the typing, so any later difference comes
    // from the selection changes alone.
    window->SetWindowModifiedTVQ(false);
    const QRLSlide firstBefore = first->duplicateMe();
    const QRLSlide secondBefore = second->duplicateMe();
    select(1);
    select(0);
    select(1);
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
    EXPECT_TRUE(*first == firstBefore);
    EXPECT_TRUE(*second == secondBefore);
    EXPECT_FALSE(window->assigningValues);

    // Undo straight after a load must not bring back the text of the slide shown before, so the
    // field keeps Beta.
    EXPECT_TRUE(window->txtSlideTitle()->_EditUndo_Action());
    EXPECT_EQ(window->txtSlideTitle()->Text(), QStringLiteral("Beta"));
}

// The list names the rows that changed, and a list with rows in it marks the window. The panel
// reloads just when the shown row is in the list and the second argument is false.
TEST_F(EditorPanel, ArrayChangesRepaintMarkAndReloadOnlyWhenAsked)
{
    const auto slide = addSlide(QStringLiteral("a.png"));
    addSlide(QStringLiteral("b.png"));
    select(0);

    window->HandleArrayChanged({}, false);
    EXPECT_FALSE(window->GetWindowModifiedTVQ());

    slide->sName = QStringLiteral("Changed");
    window->HandleArrayChanged({ 0 }, true);
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    // The slide already says Changed; the field still says a.png because true held the reload
    // back.
    EXPECT_EQ(window->txtSlideTitle()->Text(), QStringLiteral("a.png"));

    window->SetWindowModifiedTVQ(false);
    // Row 1 is not the row shown, so the field keeps its old text even with false.
    window->HandleArrayChanged({ 1 }, false);
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    EXPECT_EQ(window->txtSlideTitle()->Text(), QStringLiteral("a.png"));
    // The shown row 0 comes second in this list, so its place in the list does not matter.
    window->HandleArrayChanged({ 1, 0 }, false);
    EXPECT_EQ(window->txtSlideTitle()->Text(), QStringLiteral("Changed"));
}

TEST_F(EditorPanel, TheChosenPageStaysAcrossSelectionChanges)
{
    addSlide(QStringLiteral("a.png"));
    addSlide(QStringLiteral("b.png"));
    window->ShowTVQ();
    SegmentedControl* panels = window->cvsPanels();
    // A point 20 pixels in from the right edge falls in the last segment, Effect, which is page 2.
    const QPoint effect(panels->width() - 20, panels->height() / 2);
    for (QEvent::Type type : { QEvent::MouseButtonPress, QEvent::MouseButtonRelease }) {
        QMouseEvent event(type, effect, panels->mapToGlobal(effect), Qt::LeftButton,
            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(panels, &event);
    }
    EXPECT_EQ(window->panControls()->currentIndex(), 2);
    select(0);
    select(1);
    // Clearing the selection empties the editors but must not turn the panel back to its first
    // page.
    list()->SetListIndex(-1);
    EXPECT_EQ(window->panControls()->currentIndex(), 2);

    // The second argument picks the page: -1 leaves the panel on page 2, and 1 then turns it to
    // page 1.
    window->cvsPanels_PanelChanged(2, -1);
    EXPECT_EQ(window->panControls()->currentIndex(), 2);
    window->cvsPanels_PanelChanged(2, 1);
    EXPECT_EQ(window->panControls()->currentIndex(), 1);
}
