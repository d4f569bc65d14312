/*
 * Checks the geometry and starting state of a project window by comparing live widgets with fixed
 * pixel positions. The fixture builds a window, initializes its toolbar, shows it and waits until
 * it is visible, so its tests start from a window whose drawn toolbar has already slid out above
 * the content. Positions are read relative to the content area or to the editor page that holds a
 * control, which keeps window decorations and the menu bar out of the numbers. The tests at the
 * end build their own windows, because they need a menu bar builder or the state before anything
 * is initialized or shown.
 */
#include "mainwindow/wndMain.h"

#include "controls/ComboBoxUndo.h"
#include "controls/EditFieldUndo.h"
#include "controls/RotateCanvas.h"
#include "controls/SegmentedControl.h"
#include "controls/TimeField.h"
#include "controls/UtilityButton.h"
#include "controls/UtilityButtonBar.h"
#include "foundation/EdgeLocks.h"
#include "foundation/MenuBarBuilder.h"
#include "mainwindow/MouseDownPopupMenu.h"
#include "mainwindow/SlideListBox.h"
#include "support/RecordingUi.h"
#include "support/WaitFor.h"
#include "toolbar/HIToolbar.h"
#include "toolbar/VLToolbarButton.h"
#include "toolbar/VLToolbarController.h"
#include "toolbar/VLToolbarEndcap.h"
#include "toolbar/VLToolbarSeparator.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A new project window as the application sets it up and shows it.
class ShownProjectWindow : public testing::Test {
protected:
    // The steps depend on their order: the ToolbarHidden connection is made before
    // ToolbarInitialize and ShowTVQ, so a report sent during either of them is recorded. A failed
    // wait is fatal here, and the test body is then not run.
    void SetUp() override
    {
        window = std::make_unique<wndMain>();
        // The unique_ptr owns the window. With delete-on-close left on, a test that closes the
        // window would have it deleted twice.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        QObject::connect(window->ToolbarControl(), &VLToolbarController::ToolbarHidden,
            [this](bool hidden, qint32 height) {
                hiddenReports.append({ hidden, height });
            });
        window->ToolbarInitialize();
        window->ShowTVQ();
        ASSERT_TRUE(waitFor([this] { return window->isVisible(); }));
    }

    // Asks for a window whose content has the size, and waits until the content has
    // the size expected (the request, or what the window's limits make of it).
    void resizeContent(QSize size, QSize expected = {})
    {
        // A default QSize is invalid, so leaving out the second argument means that the request
        // itself is expected. A request below the window's minimum must name the size it ends at,
        // or the wait can only time out.
        expected = expected.isValid() ? expected : size;
        // The window may be larger than its content, for example by a menu bar. Adding the
        // difference between the wanted and current content size keeps that extra: from 600 x 500
        // to 800 x 700 the window grows by 200 each way.
        window->resize(window->size() + size - window->Content()->size());
        // The result of the wait is not checked, so a caller that relies on the size has to test
        // it itself.
        waitFor([&] { return window->Content()->size() == expected; });
    }

    // Gives the control's rectangle in content coordinates, however deeply it is nested. The
    // control must be a descendant of Content(), as mapTo requires; a negative top means that it
    // stands above the visible content.
    [[nodiscard]] QRect inContent(const QWidget* control) const
    {
        return QRect(control->mapTo(window->Content(), QPoint(0, 0)), control->size());
    }

    RecordingUi ui;
    // Declared after ui, so it is destroyed first and the recording interface is still there while
    // the window goes away.
    std::unique_ptr<wndMain> window;
    QList<std::pair<bool, qint32>> hiddenReports;
};

} // namespace

// The expected rectangles tile the 600 x 500 content. Across, 250 for the list, 1 for the divider
// and 349 for the panel make 600. Down, 477 for the list and 23 for the bar make 500, as do 22 and
// 478 on the right. The bar's three 32-wide buttons and the 154-wide status fill the list's 250.
TEST_F(ShownProjectWindow, FrameSitsInTheContentAreaWithTheDrawnToolbarHidden)
{
    EXPECT_EQ(window->Content()->size(), QSize(600, 500));
    EXPECT_EQ(window->documentTitle(), QStringLiteral("untitled project"));
    EXPECT_TRUE(window->UseGreyBackdrop);
    EXPECT_EQ(inContent(window->lstSlides()), QRect(0, 0, 250, 477));
    EXPECT_EQ(inContent(window->cvsBarAdd()), QRect(0, 477, 32, 23));
    EXPECT_EQ(inContent(window->cvsBarRemove()), QRect(32, 477, 32, 23));
    EXPECT_FALSE(window->cvsBarRemove()->isEnabled());
    EXPECT_EQ(inContent(window->cvsBarAction()), QRect(64, 477, 32, 23));
    EXPECT_EQ(inContent(window->cvsBarStatus()), QRect(96, 477, 154, 23));
    EXPECT_EQ(window->cvsBarStatus()->Caption(), QStringLiteral("0 slides"));
    EXPECT_EQ(inContent(window->cvsPanels()), QRect(251, 0, 349, 22));
    EXPECT_EQ(inContent(window->panControls()), QRect(251, 22, 349, 478));
    EXPECT_EQ(window->panControls()->currentIndex(), 0);

    // The toolbar is 57 high, so a top of -57 puts its lower edge exactly at the content's top.
    // Its items are moved along with it, and they are checked one by one.
    EXPECT_EQ(inContent(window->ToolbarControl()).top(), -57);
    const QList<VLToolbarItem*> items = window->ToolbarControl()->findChildren<VLToolbarItem*>();
    EXPECT_EQ(items.size(), 12);
    for (const VLToolbarItem* item : items) {
        EXPECT_EQ(inContent(item).top(), -57) << item->objectName().toStdString();
    }
    // Exactly one report: the toolbar was hidden once, and its height came with the signal.
    EXPECT_EQ(hiddenReports, (QList<std::pair<bool, qint32>> { { true, 57 } }));
    EXPECT_TRUE(ui.messages.isEmpty());
    EXPECT_EQ(ui.quitRequests, 0);
}

TEST_F(ShownProjectWindow, DrawnToolbarLoadsFiveSlotsWithItsEndCapLast)
{
    const VLToolbarController* toolbar = window->ToolbarControl();
    // Slot 0 plus five loaded slots. The check is fatal because the lines below index up to 5.
    ASSERT_EQ(toolbar->ButtonArray.size(), 6);
    EXPECT_EQ(toolbar->ButtonArray[3].data(), window->cvsToolbarSepA());
    EXPECT_EQ(toolbar->ButtonArray[5].data(), window->EndToolbar());
    // Every button keeps index 0; the last one created keeps slot 0.
    EXPECT_EQ(toolbar->ButtonArray[0].data(), window->cvsToolbarPreferences());
    // Index 6 lies past the array's last slot, 5, so this separator has an index but no slot of
    // its own.
    EXPECT_EQ(window->cvsToolbarSepB()->itemIndex, 6);
    EXPECT_EQ(window->cvsToolbarAdd()->itemIndex, 0);
    EXPECT_FALSE(window->cvsToolbarDelete()->isEnabled());
}

// Only the list side stretches. At 800 wide the extra 200 goes to the list (250 to 450) and the
// status bar (154 to 354), while the right side keeps its 349 and moves to 451. The bottom bar
// keeps its height of 23 and follows the lower edge.
TEST_F(ShownProjectWindow, LockedEdgesFollowTheContentSize)
{
    resizeContent(QSize(800, 700));
    EXPECT_EQ(window->Content()->size(), QSize(800, 700));
    EXPECT_EQ(inContent(window->lstSlides()), QRect(0, 0, 450, 677));
    EXPECT_EQ(inContent(window->cvsBarAdd()).topLeft(), QPoint(0, 677));
    EXPECT_EQ(inContent(window->cvsBarRemove()).topLeft(), QPoint(32, 677));
    EXPECT_EQ(inContent(window->cvsBarAction()).topLeft(), QPoint(64, 677));
    EXPECT_EQ(inContent(window->cvsBarStatus()), QRect(96, 677, 354, 23));
    EXPECT_EQ(inContent(window->cvsPanels()), QRect(451, 0, 349, 22));
    EXPECT_EQ(inContent(window->panControls()), QRect(451, 22, 349, 678));
    EXPECT_EQ(inContent(window->ToolbarControl()), QRect(0, -57, 800, 57));

    // The request is below the minimum, so the content stops at 525 x 500. The list gives up the
    // missing 75 (250 to 175), and 175 + 1 + 349 is again 525.
    resizeContent(QSize(400, 300), QSize(525, 500));
    EXPECT_EQ(window->Content()->size(), QSize(525, 500));
    EXPECT_EQ(window->lstSlides()->width(), 175);
    EXPECT_EQ(inContent(window->cvsPanels()).left(), 176);
    EXPECT_EQ(window->Content()->maximumSize(), QSize(32000, 32000));
}

// The line is drawn on the content itself, in the one-pixel gap right of the list, so it is read
// from a rendered image at the first and last row. Image pixels match widget coordinates only at a
// device pixel ratio of 1.
TEST_F(ShownProjectWindow, DividerLineFollowsTheListWidth)
{
    const QColor divider(184, 184, 184);
    QImage grab = window->Content()->grab().toImage();
    EXPECT_EQ(grab.pixelColor(250, 0), divider);
    EXPECT_EQ(grab.pixelColor(250, 499), divider);

    resizeContent(QSize(800, 700));
    // The earlier image is a snapshot, so the content has to be rendered again after the resize.
    grab = window->Content()->grab().toImage();
    EXPECT_EQ(grab.pixelColor(450, 0), divider);
    EXPECT_EQ(grab.pixelColor(450, 699), divider);
}

TEST_F(ShownProjectWindow, EditorPagesHoldTheirControlsAtTheirPlaces)
{
    // The icon stands at (12, 12) on its page. The panel's place at (251, 22) brings it to (263,
    // 34) in the content.
    EXPECT_EQ(inContent(window->cvsIcon()), QRect(263, 34, 32, 32));
    EXPECT_EQ(window->cvsSlidePreview()->geometry(), QRect(79, 130, 192, 192));
    EXPECT_EQ(window->cvsSlidePreview()->parentWidget(), window->panControls()->widget(0));
    EXPECT_EQ(window->chkSlideTitleShow()->parentWidget(), window->panControls()->widget(1));
    EXPECT_EQ(window->chkSlideSoundLoop()->parentWidget(), window->panControls()->widget(2));

    // The position in the array is the label's index. The null entry at 10 marks the one label
    // that follows its field, "seconds", which is aligned left instead of right.
    const char* const right[] = { "Duration:", "Show Title:", "Text Color:", "Position:", "Font:",
        "Style:", "Color Backdrop:", "Text Size:", "Text Shadow:", "Background:", nullptr,
        "Transition:", "Duration:", "Sound:" };
    for (int i = 0; i < 14; ++i) {
        const QLabel* label = window->lblInfo(i);
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(label->height(), 16) << i;
        if (right[i] == nullptr) {
            EXPECT_EQ(label->text(), QStringLiteral("seconds"));
            EXPECT_TRUE(label->alignment() & Qt::AlignLeft);
        } else {
            EXPECT_EQ(label->text(), QString::fromUtf8(right[i])) << i;
            EXPECT_TRUE(label->alignment() & Qt::AlignRight) << i;
        }
    }
    // One past the last label gives null, which fixes the number of labels at 14.
    EXPECT_EQ(window->lblInfo(14), nullptr);
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(window->sepSlide(i), nullptr) << i;
        EXPECT_EQ(window->sepSlide(i)->height(), 2);
    }

    EXPECT_EQ(window->lblFileName()->text(), QStringLiteral("--"));
    EXPECT_EQ(window->lblFileSize()->text(), QStringLiteral("File Size: --"));
    EXPECT_EQ(window->lblMediaKind()->text(), QStringLiteral("Media Type: --"));
    EXPECT_EQ(window->lblMediaDimensions()->text(), QStringLiteral("Dimensions: --"));
    EXPECT_EQ(window->popSlideTitlePosition()->count(), 9);
    // The nine positions are loaded but none is chosen, since no slide is selected yet.
    EXPECT_EQ(window->popSlideTitlePosition()->currentIndex(), -1);
    EXPECT_EQ(window->popSlideTitlePosition()->itemText(8), QStringLiteral("Bottom-Right"));
    EXPECT_EQ(window->popSlideTitleFont()->count(), 0);
    EXPECT_EQ(window->popSlideTransition()->count(), 0);
    EXPECT_TRUE(window->chkSlideTitleBold()->font().bold());
    EXPECT_TRUE(window->chkSlideTitleItalic()->font().italic());
    EXPECT_TRUE(window->chkSlideTitleUnderline()->font().underline());
    EXPECT_EQ(window->lblFileSize()->font().pixelSize(), 11);
    EXPECT_EQ(window->chkSlideSoundLoop()->font().pixelSize(), 13);
}

TEST_F(ShownProjectWindow, EveryEditorControlStandsAtItsDesignPlace)
{
    // Design places are in the content area with the panel's top at 79, before the
    // drawn toolbar hid; a page child stands at its design place minus the panel's.
    const wndMain& w = *window;
    // The page number is the index in the panel's stack and is checked through the parent, so a
    // control at the right place on the wrong page still fails.
    const struct {
        const QWidget* control;
        int page;
        QRect design;
    } places[] = {
        { w.cvsIcon(), 0, { 263, 91, 32, 32 } },
        { w.lblFileName(), 0, { 303, 91, 285, 16 } },
        { w.txtFilePath(), 0, { 303, 111, 285, 19 } },
        { w.lblFileSize(), 0, { 303, 136, 285, 13 } },
        { w.lblMediaKind(), 0, { 303, 153, 285, 13 } },
        { w.lblMediaDimensions(), 0, { 303, 170, 285, 13 } },
        { w.sepSlide(0), 0, { 263, 195, 325, 2 } },
        { w.cvsSlideRotateCCW(), 0, { 286, 289, 32, 32 } },
        { w.cvsSlidePreview(), 0, { 330, 209, 192, 192 } },
        { w.cvsSlideRotateCW(), 0, { 534, 289, 32, 32 } },
        { w.sepSlide(3), 0, { 264, 413, 325, 2 } },
        { w.lblInfo(0), 0, { 339, 430, 82, 16 } },
        { w.txtSlideDuration(), 0, { 429, 427, 86, 22 } },
        { w.lblInfo(9), 0, { 339, 462, 82, 16 } },
        { w.btnSlideBackColor(), 0, { 429, 456, 53, 28 } },
        { w.lblFrameName(), 1, { 263, 91, 325, 13 } },
        { w.txtSlideTitle(), 1, { 263, 108, 325, 22 } },
        { w.sepSlide(2), 1, { 263, 142, 325, 2 } },
        { w.lblInfo(1), 1, { 264, 157, 106, 16 } },
        { w.chkSlideTitleShow(), 1, { 378, 156, 66, 18 } },
        { w.lblInfo(2), 1, { 264, 188, 106, 16 } },
        { w.btnSlideTitleTextColor(), 1, { 378, 182, 53, 28 } },
        { w.lblInfo(7), 1, { 447, 188, 63, 16 } },
        { w.lblInfo(3), 1, { 264, 220, 106, 16 } },
        { w.popSlideTitlePosition(), 1, { 378, 218, 135, 20 } },
        { w.lblInfo(4), 1, { 263, 248, 106, 16 } },
        { w.popSlideTitleFont(), 1, { 378, 246, 211, 20 } },
        { w.lblInfo(5), 1, { 264, 275, 106, 16 } },
        { w.chkSlideTitleBold(), 1, { 378, 274, 53, 18 } },
        { w.chkSlideTitleItalic(), 1, { 435, 274, 53, 18 } },
        { w.chkSlideTitleUnderline(), 1, { 492, 274, 88, 18 } },
        { w.sepSlide(1), 1, { 378, 304, 210, 2 } },
        { w.lblInfo(6), 1, { 264, 324, 106, 16 } },
        { w.chkSlideTitleBackdrop(), 1, { 378, 323, 110, 18 } },
        { w.btnSlideTitleBackdropColor(), 1, { 492, 318, 53, 28 } },
        { w.chkSlideTitleBackdropRounded(), 1, { 378, 350, 167, 18 } },
        { w.lblInfo(8), 1, { 264, 382, 106, 16 } },
        { w.chkSlideTitleShadow(), 1, { 378, 381, 110, 18 } },
        { w.btnSlideTitleShadowColor(), 1, { 492, 376, 53, 28 } },
        { w.cmbSlideTitleSize(), 1, { 518, 185, 51, 22 } },
        { w.lblInfo(11), 2, { 263, 93, 74, 16 } },
        { w.popSlideTransition(), 2, { 345, 91, 243, 20 } },
        { w.lblInfo(12), 2, { 263, 125, 74, 16 } },
        { w.btnSlideTransitionPreview(), 2, { 508, 123, 80, 20 } },
        { w.txtSlideTransitionDuration(), 2, { 345, 122, 46, 22 } },
        { w.lblInfo(10), 2, { 399, 125, 56, 16 } },
        { w.lblInfo(13), 2, { 263, 157, 74, 16 } },
        { w.cvsSlideSoundBar(), 2, { 345, 153, 178, 24 } },
        { w.cvsSlideSoundAdd(), 2, { 523, 153, 33, 24 } },
        { w.cvsSlideSoundRemove(), 2, { 556, 153, 32, 24 } },
        { w.chkSlideSoundLoop(), 2, { 345, 185, 243, 18 } },
    };
    // Keeps the table complete: a row added or dropped needs this number changed too.
    EXPECT_EQ(std::size(places), 51u);
    for (const auto& p : places) {
        ASSERT_NE(p.control, nullptr);
        SCOPED_TRACE(p.control->objectName().toStdString());
        EXPECT_EQ(p.control->parentWidget(), w.panControls()->widget(p.page));
        // Geometry is relative to the page, so the toolbar's hiding does not alter it. The icon's
        // design place (263, 91) becomes (12, 12); the panel itself moved from 79 up to 22, by the
        // toolbar's 57.
        EXPECT_EQ(p.control->geometry(), p.design.translated(-251, -79));
    }
}

TEST_F(ShownProjectWindow, EditorFieldsStartEmptyWithTheirLimits)
{
    EXPECT_TRUE(window->txtFilePath()->ReadOnly());
    EXPECT_EQ(window->txtFilePath()->font().pixelSize(), 11);
    EXPECT_EQ(window->txtSlideTransitionDuration()->Mask(), QStringLiteral("999.#"));
    EXPECT_EQ(window->txtSlideTransitionDuration()->LimitText(), 5);
    EXPECT_TRUE(window->txtSlideTitle()->Text().isEmpty());
    // The design top is 427; with the toolbar hidden it is 57 less, 370.
    EXPECT_EQ(inContent(window->txtSlideDuration()), QRect(429, 370, 86, 22));

    const ComboBoxUndo* sizes = window->cmbSlideTitleSize();
    ASSERT_EQ(sizes->count(), 12);
    EXPECT_EQ(sizes->itemText(0), QStringLiteral("8"));
    EXPECT_EQ(sizes->itemText(11), QStringLiteral("72"));
    // The combo box has sizes to offer but starts with no choice and no text.
    EXPECT_EQ(sizes->currentIndex(), -1);
    EXPECT_TRUE(sizes->currentText().isEmpty());
    // Created last of all, it still belongs to the Title page.
    EXPECT_EQ(window->Control(window->ControlCount() - 1), sizes);
    EXPECT_EQ(sizes->parentWidget(), window->panControls()->widget(1));

    EXPECT_EQ(window->cvsSlideSoundBar()->Caption(), QStringLiteral("None"));
    EXPECT_EQ(window->cvsSlideSoundBar()->CaptionAlignment, 1);
    EXPECT_TRUE(window->cvsSlideSoundAdd()->isEnabled());
    // There is no sound to remove yet, so only adding is enabled.
    EXPECT_FALSE(window->cvsSlideSoundRemove()->isEnabled());
    EXPECT_EQ(window->cvsSlideRotateCCW()->Type, 0);
    EXPECT_EQ(window->cvsSlideRotateCW()->Type, 1);
    EXPECT_EQ(window->cvsPanels()->PanelIndex, 0);
}

// The size box is created last but comes second in the tab order, so this fails if the order
// follows creation.
TEST_F(ShownProjectWindow, TitlePageTabOrderFollowsTabIndex)
{
    // Controls on a page that is not current are hidden and cannot take focus, and focus also
    // needs the window to be active. Both are arranged before the first Tab.
    window->panControls()->setCurrentIndex(1);
    window->activateWindow();
    ASSERT_TRUE(waitFor([this] { return window->isActiveWindow(); }));
    window->chkSlideTitleShow()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([this] { return window->chkSlideTitleShow()->hasFocus(); }));

    // Each call moves the focus on by one, so the expectations below depend on their order.
    // sendEvent delivers at once, and the new focus can be read without waiting.
    const auto tab = [] {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &press);
        return QApplication::focusWidget();
    };
    // A compound control may pass the focus to an inner widget, such as a combo box's line edit,
    // so a descendant counts as well.
    const auto within = [](const QWidget* control, const QWidget* focus) {
        return focus == control || control->isAncestorOf(focus);
    };
    EXPECT_TRUE(within(window->cmbSlideTitleSize(), tab()));
    EXPECT_TRUE(within(window->popSlideTitlePosition(), tab()));
    EXPECT_TRUE(within(window->popSlideTitleFont(), tab()));
}

TEST_F(ShownProjectWindow, ClosingRunsTheDrawnToolbarsCloseHandling)
{
    VLToolbarController* toolbar = window->ToolbarControl();
    int closes = 0;
    QObject::connect(toolbar, &VLToolbarController::Close, [&] { ++closes; });
    // The window outlives its close because the fixture turned delete-on-close off, so the toolbar
    // can still be examined below.
    ASSERT_TRUE(window->close());
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(toolbar->ButtonArray.size(), 1);
    EXPECT_EQ(toolbar->CMMenu, nullptr);
}

namespace {

// Installs itself as the menu bar builder for its lifetime and puts the previous one back at the
// end. Nested instances must therefore end in reverse order of creation, as local variables do.
class OneMenuBuilder : public MenuBarBuilder {
public:
    OneMenuBuilder()
        : previous_(MenuBarBuilder::install(this))
    { }
    ~OneMenuBuilder() override { MenuBarBuilder::install(previous_); }
    QMenuBar* BuildMenuBar(QWidget* window) override
    {
        ++built;
        // The window is the bar's parent and deletes it, so the builder keeps no pointer to it.
        auto* bar = new QMenuBar(window);
        bar->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Close"));
        return bar;
    }
    // Declared before previous_, so it is already zero when the constructor installs the builder.
    int built = 0;

private:
    MenuBarBuilder* previous_;
};

} // namespace

TEST(wndMainLayout, MenuBarComesFromTheInstalledBuilderAndTakesNoContent)
{
    RecordingUi ui;
    // Declared before the windows, so it is in place when they are constructed and outlives them.
    OneMenuBuilder builder;
    wndMain first;
    wndMain second;
    // QMainWindow::menuBar() creates an empty bar when there is none, so this count is what shows
    // that the bars came from the builder, one for each window.
    EXPECT_EQ(builder.built, 2);
    ASSERT_NE(first.menuBar(), nullptr);
    EXPECT_NE(first.menuBar(), second.menuBar());

    first.setAttribute(Qt::WA_DeleteOnClose, false);
    first.ToolbarInitialize();
    first.ShowTVQ();
    ASSERT_TRUE(waitFor([&] { return first.Content()->size() == QSize(600, 500); }));
    // The content keeps its full 500, and the menu bar's height is added to the window.
    EXPECT_GT(first.height(), 500);
    EXPECT_EQ(first.lstSlides()->geometry(), QRect(0, 0, 250, 477));
}

TEST(wndMainLayout, WithoutABuilderThereIsNoMenuBar)
{
    wndMain window;
    // Asks menuWidget() because menuBar() would create the very bar whose absence is tested.
    EXPECT_EQ(window.menuWidget(), nullptr);
}

// Only the constructor has run here, without ToolbarInitialize, ShowTVQ or the loading of a
// project, so these are the values that later steps start from.
TEST(wndMainLayout, ANewWindowHoldsNoProjectYet)
{
    wndMain window;
    EXPECT_TRUE(window.project().xSlides().empty());
    EXPECT_EQ(window.project().iTotalSlideCount(), 0);
    EXPECT_TRUE(window.pPreviewLargeNone.isNull());
    EXPECT_TRUE(window.pSlideIconNone.isNull());
    EXPECT_TRUE(window.myAddThread.isNull());
    EXPECT_TRUE(window.myBuildThread.isNull());
    EXPECT_TRUE(window.wMsg.isNull());
    // The native toolbar is there, not yet made for the window.
    ASSERT_NE(window.macToolbarMainRevision3(), nullptr);
    EXPECT_EQ(window.macToolbarMainRevision3()->Handle(), 0);
    EXPECT_FALSE(window.isVisible());
    // The first slide ID is 1, not 0.
    EXPECT_EQ(window.generatenewSlideUID(), 1);
}
