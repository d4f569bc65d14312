/*
 * Runs the main window's slide actions menu from opening to effect, without a user. The fixture
 * adds slides, selects list rows and queues a menu path; the recording popup then notes the menu
 * it was asked to show and picks that path, and the window carries out the command. The checks
 * read the slides, the list, the window's modified flag and the dialogs, questions and messages
 * noted in ui. Commands that need a value open a bulk edit sheet or the colour picker, and a
 * cancelled one must leave the slides and the flag alone.
 */
#include "SlideWindowFixture.h"
#include "controls/ComboBoxUndo.h"
#include "controls/TimeField.h"
#include "controls/UtilityButton.h"
#include "mainwindow/wndSetSlideDuration.h"
#include "mainwindow/wndSetTextFont.h"
#include "mainwindow/wndSetTextSize.h"
#include "mainwindow/wndSetTransDuration.h"
#include "support/RecordingPopups.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLocale>

#include <gtest/gtest.h>

namespace {

// An index into slides equals the list row only while no row has been duplicated or deleted, so
// tests that do either should not index slides by row afterwards.
class SlideActionsMenu : public SlideWindow {
protected:
    // Names count from 0 on each call, so a second call in one test would repeat them.
    void addSlides(int count)
    {
        for (int i = 0; i < count; ++i) {
            slides.push_back(addSlide(QStringLiteral("slide%1.png").arg(i)));
        }
    }

    // Replaces the whole selection: old rows are cleared first, then the given ones are added one
    // by one. An empty list leaves nothing selected.
    void select(std::initializer_list<qint32> rows)
    {
        list()->clearSelection();
        for (const qint32 row : rows) {
            list()->SetSelected(row, true);
        }
    }

    // Opens the menu as a contextual click does and chooses the item at that path.
    void choose(const QString& path)
    {
        // The choice has to be queued before the menu opens, because the popup is answered inside
        // the call on the next line. Levels of the path are separated by " > ".
        popups.choices.push_back(path);
        window->ShowSlideActionsMenu(10, 20);
    }

    // Captions of one recorded menu, by default the latest. Submenu items are in the same flat
    // list and a separator reads "-". If no menu was shown, the index becomes -1 and value() gives
    // an empty list rather than failing.
    [[nodiscard]] QStringList captions(qsizetype menu = -1) const
    {
        QStringList texts;
        for (const RecordingPopups::Item& item :
            popups.menus.value(menu < 0 ? popups.menus.size() - 1 : menu)) {
            texts.append(item.caption);
        }
        return texts;
    }

    // Needs at least one recorded menu, since last() has no fallback for an empty list.
    [[nodiscard]] QStringList checkedCaptions() const
    {
        QStringList texts;
        for (const RecordingPopups::Item& item : popups.menus.last()) {
            if (item.checked) {
                texts.append(item.caption);
            }
        }
        return texts;
    }

    template <typename Sheet> [[nodiscard]] Sheet* openSheet() const
    {
        // A null result means no sheet, more than one sheet, or one of another type. A non-null
        // result therefore also proves that sheets opened earlier in the test are gone.
        const QList<BulkEditSheet*> sheets = BulkEditSheet::SheetsFor(window.get());
        return sheets.size() == 1 ? qobject_cast<Sheet*>(sheets.first()) : nullptr;
    }

    // Menus and positions add up over the whole test, so counts include each earlier opening.
    RecordingPopups popups;
    std::vector<std::shared_ptr<QRLSlide>> slides;
};

TEST_F(SlideActionsMenu, WithoutSelectionOnlyTheAddAndBuildCommands)
{
    // Slides exist here but none is selected, so it is the missing selection that shortens the
    // menu, not an empty list.
    addSlides(2);
    window->ShowSlideActionsMenu(0, 0);
    EXPECT_EQ(captions(),
        QStringList({ QStringLiteral("Add Multiple Files"), QStringLiteral("Add Single File"),
            QStringLiteral("-"), QStringLiteral("Build Settings..."),
            QStringLiteral("Build Slideshow") }));
}

TEST_F(SlideActionsMenu, WithASelectionTheEditingBlockInItsOrder)
{
    addSlides(1);
    select({ 0 });
    window->ShowSlideActionsMenu(0, 0);
    const QStringList texts = captions();
    ASSERT_GE(texts.size(), 10);
    // Only the first ten and the last three captions are tied to their order; those between are
    // merely looked up, so they may move without breaking this test.
    EXPECT_EQ(texts.mid(0, 10),
        QStringList({ QStringLiteral("Add Multiple Files"), QStringLiteral("Add Single File"),
            QStringLiteral("Duplicate"), QStringLiteral("-"), QStringLiteral("Rotate 90° CCW"),
            QStringLiteral("Rotate 90° CW"), QStringLiteral("-"), QStringLiteral("Delete..."),
            QStringLiteral("-"), QStringLiteral("Slide Title") }));
    EXPECT_EQ(texts.mid(texts.size() - 3),
        QStringList({ QStringLiteral("-"), QStringLiteral("Build Settings..."),
            QStringLiteral("Build Slideshow") }));
    for (const char* caption : { "Slide Duration", "Transition", "Transition Duration",
             "Text Style", "Text Shadow", "Color Backdrop", "Position", "Set Duration...",
             "Set Text Color...", "Set Text Size...", "Set Text Font...", "Enable Round Edges",
             "Middle-Right", "Random Effect" }) {
        EXPECT_TRUE(texts.contains(QString::fromUtf8(caption))) << caption;
    }
    // Separators are exempt, as they may be recorded as disabled.
    for (const RecordingPopups::Item& item : popups.menus.last()) {
        EXPECT_TRUE(item.enabled || item.caption == QStringLiteral("-"))
            << item.caption.toStdString();
    }
}

TEST_F(SlideActionsMenu, OneSlideChecksItsValuesAndSeveralCheckNothing)
{
    addSlides(2);
    // Both slides get equal values, which matters for the two-row check further down.
    for (const auto& slide : slides) {
        slide->Duration = 3.0;
        slide->Transition = -1;
        slide->TransitionDuration = 2.0;
    }
    select({ 1 });
    window->ShowSlideActionsMenu(0, 0);
    EXPECT_EQ(checkedCaptions(),
        QStringList({ QStringLiteral("3 seconds"), QStringLiteral("Crossfade"),
            QStringLiteral("2 seconds") }));

    // The two slides agree in all three values, so the empty result shows that the number of
    // selected rows decides, not a difference between the slides.
    select({ 0, 1 });
    window->ShowSlideActionsMenu(0, 0);
    EXPECT_TRUE(checkedCaptions().isEmpty());

    // A duration between the steps checks none of them.
    slides[0]->Duration = 2.2;
    select({ 0 });
    window->ShowSlideActionsMenu(0, 0);
    EXPECT_EQ(checkedCaptions(),
        QStringList({ QStringLiteral("Crossfade"), QStringLiteral("2 seconds") }));
}

TEST_F(SlideActionsMenu, TitleStyleGoesToTheSelectedSlidesOnly)
{
    addSlides(5);
    for (const auto& slide : slides) {
        slide->TitleBold = true;
    }
    // Slide 3 starts without bold to tell setting from toggling. From true, true, true, false,
    // true, the command "No" on rows 1, 3 and 4 gives true, false, true, false, false; a toggle
    // would have turned slide 3 on.
    slides[3]->TitleBold = false;
    select({ 1, 3, 4 });
    // Setup must leave the flag clear, or the later check could not credit the command with
    // setting it.
    ASSERT_FALSE(window->GetWindowModifiedTVQ());
    choose(QStringLiteral("Slide Title > Text Style > Bold > No"));
    const std::vector<bool> bold { slides[0]->TitleBold, slides[1]->TitleBold, slides[2]->TitleBold,
        slides[3]->TitleBold, slides[4]->TitleBold };
    EXPECT_EQ(bold, std::vector<bool>({ true, false, true, false, false }));
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    // The selection has to survive a command, and the next choice relies on it.
    EXPECT_EQ(list()->SelectedRows(), QList<qint32>({ 1, 3, 4 }));

    choose(QStringLiteral("Slide Title > Position > Middle-Right"));
    for (const qint32 row : { 1, 3, 4 }) {
        EXPECT_EQ(
            slides[static_cast<std::size_t>(row)]->TitlePosition, QStringLiteral("Middle-Right"));
    }
    EXPECT_EQ(slides[0]->TitlePosition, QRLSlide::kDefaultTitlePosition);
}

// Every title command, by its caption, on one slide: the editors show the new value.
TEST_F(SlideActionsMenu, TitleCommandsTakeTheirValueFromTheCaption)
{
    addSlides(1);
    QRLSlide& s = *slides[0];
    select({ 0 });
    struct Case {
        const char* path;
        bool QRLSlide::*flag;
        bool expected;
    };
    // The cases share one slide and are not reset between them. Show Title and the round edges are
    // first switched off and then on, so the second step of each pair has a real change to make.
    for (const Case& c : {
             Case { "Slide Title > Show Title > No", &QRLSlide::TitleShow, false },
             Case { "Slide Title > Show Title > Yes", &QRLSlide::TitleShow, true },
             Case { "Slide Title > Text Style > Bold > No", &QRLSlide::TitleBold, false },
             Case { "Slide Title > Text Style > Italic > Yes", &QRLSlide::TitleItalic, true },
             Case { "Slide Title > Text Style > Underline > Yes", &QRLSlide::TitleUnderline, true },
             Case { "Slide Title > Text Style > Text Shadow > Disable", &QRLSlide::TitleShadow,
                 false },
             Case { "Slide Title > Color Backdrop > Disable", &QRLSlide::TitleBackdropShow, false },
             Case { "Slide Title > Color Backdrop > Disable Round Edges",
                 &QRLSlide::TitleBackdropRounded, false },
             Case { "Slide Title > Color Backdrop > Enable Round Edges",
                 &QRLSlide::TitleBackdropRounded, true },
         }) {
        choose(QString::fromLatin1(c.path));
        EXPECT_EQ(s.*c.flag, c.expected) << c.path;
    }
    // The current row was written, so the editors were reloaded.
    EXPECT_FALSE(window->chkSlideTitleBold()->isChecked());
    // Italic was switched on by its only case, and Show Title ends on because "Yes" ran after
    // "No".
    EXPECT_TRUE(window->chkSlideTitleItalic()->isChecked());
    EXPECT_TRUE(window->chkSlideTitleShow()->isChecked());
}

TEST_F(SlideActionsMenu, TransitionsAndDurationsReadWithAPointWhateverTheLocale)
{
    const QLocale before;
    // German writes decimals with a comma, so reading "2.5 seconds" by the default locale would go
    // wrong. The default is shared by the whole process and must be put back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    addSlides(3);
    select({ 0, 2 });
    choose(QStringLiteral("Slide Duration > 2.5 seconds"));
    choose(QStringLiteral("Transition Duration > 0.5 seconds"));
    // Restored before the first check, so a failing one cannot leave the German default to later
    // tests.
    QLocale::setDefault(before);
    EXPECT_DOUBLE_EQ(slides[0]->Duration, 2.5);
    EXPECT_DOUBLE_EQ(slides[2]->Duration, 2.5);
    EXPECT_DOUBLE_EQ(slides[1]->Duration, QRLSlide::kDefaultDurationSeconds);
    EXPECT_DOUBLE_EQ(slides[2]->TransitionDuration, 0.5);

    struct Case {
        const char* path;
        std::int32_t code;
    };
    // The codes are compared on both selected slides, and the last case lies one submenu deeper.
    for (const Case& c : { Case { "Transition > None", 0 }, Case { "Transition > Crossfade", -1 },
             Case { "Transition > Random Effect", 409 },
             Case { "Transition > Wipe > Random Wipe", 501 } }) {
        choose(QString::fromLatin1(c.path));
        EXPECT_EQ(slides[0]->Transition, c.code) << c.path;
        EXPECT_EQ(slides[2]->Transition, c.code) << c.path;
    }
}

TEST_F(SlideActionsMenu, ADismissedMenuOrAnUnknownCommandChangesNothing)
{
    addSlides(1);
    select({ 0 });
    window->ShowSlideActionsMenu(0, 0);
    // An empty command stands for a dismissed menu: it is ignored without a message, even when a
    // text comes with it.
    window->RunSlideAction(QString(), QString(), QStringLiteral("x"));
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
    EXPECT_TRUE(ui.messages.isEmpty());
    // A command that is not empty but unknown does report itself, yet still leaves the project
    // unmodified.
    window->RunSlideAction(QStringLiteral("SOMETHING"), QString(), QString());
    EXPECT_EQ(ui.messages, QStringList({ QStringLiteral("Action unhandled.") }));
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
}

TEST_F(SlideActionsMenu, ManualSlideDurationOnlyWithSet)
{
    addSlides(3);
    select({ 0, 1 });
    // Returns null if an earlier sheet is still open, so each call also checks that the previous
    // way of closing worked.
    const auto open = [this]() -> wndSetSlideDuration* {
        choose(QStringLiteral("Slide Duration > Set Duration..."));
        return openSheet<wndSetSlideDuration>();
    };

    wndSetSlideDuration* sheet = open();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->wParent, window.get());
    EXPECT_EQ(sheet->windowModality(), Qt::WindowModal);
    // Nine seconds is typed before each of the three ways of leaving the sheet. The durations are
    // checked once, after all three, because none may write.
    sheet->txtDuration->SetText(QStringLiteral("00:00:09.00"));
    sheet->btnCancel_Action();
    // Closed as a window-manager close or Escape would.
    sheet = open();
    ASSERT_NE(sheet, nullptr);
    sheet->txtDuration->SetText(QStringLiteral("00:00:09.00"));
    EXPECT_TRUE(sheet->close());
    sheet = open();
    ASSERT_NE(sheet, nullptr);
    sheet->txtDuration->SetText(QStringLiteral("00:00:09.00"));
    // The project window closes with the sheet open.
    EXPECT_TRUE(window->close());
    // Closing the window takes its sheet along without applying the typed value.
    EXPECT_TRUE(BulkEditSheet::SheetsFor(window.get()).isEmpty());
    for (const auto& slide : slides) {
        EXPECT_DOUBLE_EQ(slide->Duration, QRLSlide::kDefaultDurationSeconds);
    }
    EXPECT_FALSE(window->GetWindowModifiedTVQ());

    // The window object outlives its close and keeps the selection, so rows 0 and 1 are still the
    // targets.
    window->show();
    sheet = open();
    ASSERT_NE(sheet, nullptr);
    // The text reads hours, minutes and seconds, so this is 5.5 seconds.
    sheet->txtDuration->SetText(QStringLiteral("00:00:05.50"));
    sheet->btnSet_Action();
    EXPECT_DOUBLE_EQ(slides[0]->Duration, 5.5);
    EXPECT_DOUBLE_EQ(slides[1]->Duration, 5.5);
    EXPECT_DOUBLE_EQ(slides[2]->Duration, QRLSlide::kDefaultDurationSeconds);
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
}

TEST_F(SlideActionsMenu, ManualTransitionDurationTextSizeAndFont)
{
    addSlides(2);
    select({ 1 });

    choose(QStringLiteral("Transition Duration > Set Duration..."));
    auto* transition = openSheet<wndSetTransDuration>();
    ASSERT_NE(transition, nullptr);
    // Each sheet must be closed before the next opens, as openSheet accepts only a single one.
    transition->btnCancel_Action();
    choose(QStringLiteral("Slide Title > Text Style > Set Text Size..."));
    auto* size = openSheet<wndSetTextSize>();
    ASSERT_NE(size, nullptr);
    size->btnCancel_Action();
    choose(QStringLiteral("Slide Title > Text Style > Set Text Font..."));
    auto* font = openSheet<wndSetTextFont>();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->popSlideTitleFont->currentText(), QStringLiteral("System"));
    font->btnCancel_Action();
    EXPECT_FALSE(window->GetWindowModifiedTVQ());

    choose(QStringLiteral("Transition Duration > Set Duration..."));
    transition = openSheet<wndSetTransDuration>();
    ASSERT_NE(transition, nullptr);
    // Set is pressed on an untouched sheet, so it applies the value the sheet opened with. The
    // modified flag shows that it was carried out.
    transition->btnSet_Action();
    EXPECT_DOUBLE_EQ(slides[1]->TransitionDuration, 2.0);
    EXPECT_TRUE(window->GetWindowModifiedTVQ());

    choose(QStringLiteral("Slide Title > Text Style > Set Text Size..."));
    size = openSheet<wndSetTextSize>();
    ASSERT_NE(size, nullptr);
    // Zero is accepted as a text size and written as it is.
    size->cmbSlideTitleSize->setEditText(QStringLiteral("0"));
    size->btnSet_Action();
    EXPECT_EQ(slides[1]->TitleTextSize, 0);

    choose(QStringLiteral("Slide Title > Text Style > Set Text Font..."));
    font = openSheet<wndSetTextFont>();
    ASSERT_NE(font, nullptr);
    font->btnSet_Action();
    EXPECT_EQ(slides[1]->TitleFont, QStringLiteral("System"));
    EXPECT_EQ(slides[0]->TitleFont, QRLSlide::kDefaultTitleFont);
}

TEST_F(SlideActionsMenu, ColoursStartFromBlackAndCancelChangesNothing)
{
    addSlides(2);
    // A colour other than black on the first slide shows that the picker does not start from a
    // slide's own value.
    slides[0]->TitleTextColor = QColor(10, 20, 30);
    select({ 0, 1 });
    choose(QStringLiteral("Slide Title > Text Style > Set Text Color..."));
    // No answer was queued, so the picker counts as cancelled.
    ASSERT_EQ(ui.colorRequests.size(), 1);
    EXPECT_EQ(ui.colorRequests[0].start, QColor(0, 0, 0));
    EXPECT_EQ(ui.colorRequests[0].prompt, QString());
    EXPECT_EQ(slides[0]->TitleTextColor, QColor(10, 20, 30));
    EXPECT_FALSE(window->GetWindowModifiedTVQ());

    const QColor red(200, 0, 0);
    struct Case {
        const char* path;
        QColor QRLSlide::*property;
    };
    for (const Case& c :
        { Case { "Slide Title > Text Style > Set Text Color...", &QRLSlide::TitleTextColor },
            Case { "Slide Title > Text Style > Text Shadow > Set Color...",
                &QRLSlide::TitleShadowColor },
            Case {
                "Slide Title > Color Backdrop > Set Color...", &QRLSlide::TitleBackdropColor } }) {
        // One answer is queued per command, yet both slides turn red: the picker is asked once for
        // the whole selection.
        ui.colorAnswers.push_back(red);
        choose(QString::fromLatin1(c.path));
        EXPECT_EQ((*slides[0]).*c.property, red) << c.path;
        EXPECT_EQ((*slides[1]).*c.property, red) << c.path;
    }
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
}

// The utility bar's add and remove buttons and the menu's slide and build commands reach
// their actions through the dispatcher, as the toolbar items of the same words do.
TEST_F(SlideActionsMenu, CommandsGoThroughTheDispatcher)
{
    using Kind = RecordingUi::FileDialogRequest::Kind;
    window->cvsBarAdd_Action(1, 1);
    choose(QStringLiteral("Add Multiple Files"));
    choose(QStringLiteral("Add Single File"));
    // The first two requests come from the bar button and "Add Multiple Files", the third from
    // "Add Single File". They go unanswered and add no slide, which the refused build below
    // depends on.
    ASSERT_EQ(ui.fileDialogs.size(), 3);
    for (const int i : { 0, 1 }) {
        EXPECT_EQ(ui.fileDialogs[i].kind, Kind::Folder);
        EXPECT_EQ(ui.fileDialogs[i].title, QStringLiteral("Choose a Folder of Media"));
    }
    EXPECT_EQ(ui.fileDialogs[2].kind, Kind::Open);
    EXPECT_EQ(ui.fileDialogs[2].title, QStringLiteral("Choose a Media File"));

    // With no slide the build refuses with its message.
    choose(QStringLiteral("Build Slideshow"));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].startsWith(
        QStringLiteral("Could not build this slideshow as there are no slides available.")));

    addSlides(2);
    select({ 1 });
    choose(QStringLiteral("Rotate 90° CCW"));
    // Counter-clockwise adds 90. Two clockwise turns then go from 90 to 0 and on to 270, so the
    // angle wraps instead of turning negative.
    EXPECT_EQ(slides[1]->RotateAngle, 90);
    choose(QStringLiteral("Rotate 90° CW"));
    choose(QStringLiteral("Rotate 90° CW"));
    EXPECT_EQ(slides[1]->RotateAngle, 270);
    choose(QStringLiteral("Duplicate"));
    EXPECT_EQ(list()->ListCount(), 3);

    // Answers are used in order: the bar button's question is cancelled and keeps three rows, the
    // menu's is confirmed and leaves two.
    ui.questionAnswers = { MessageButton::Cancel, MessageButton::Action };
    window->cvsBarRemove_Action(1, 1);
    ASSERT_EQ(ui.questions.size(), 1);
    EXPECT_EQ(ui.questions[0].title, QStringLiteral("Delete Slide?"));
    EXPECT_EQ(list()->ListCount(), 3);
    choose(QStringLiteral("Delete..."));
    EXPECT_EQ(ui.questions.size(), 2);
    EXPECT_EQ(list()->ListCount(), 2);
    EXPECT_EQ(ui.beeps, 0);
    // Still only the message from the refused build.
    EXPECT_EQ(ui.messages.size(), 1);
}

TEST_F(SlideActionsMenu, TheActionButtonOpensTheMenuOnItsBottomLeftPixel)
{
    // Shown first so that the button has its place on screen before positions are compared.
    window->show();
    UtilityButton* button = window->cvsBarAction();
    window->cvsBarAction_Action(5, 7);
    ASSERT_EQ(popups.positions.size(), 1);
    // The point passed to the action plays no part. Rows count from 0, so a button 30 pixels high
    // has its last one at 29.
    EXPECT_EQ(popups.positions[0], button->mapToGlobal(QPoint(0, button->height() - 1)));

    QMenu base;
    // The handler shows the window's own menu, the second recorded, and returns false with the
    // given menu left empty.
    EXPECT_FALSE(window->lstSlides_ConstructContextualMenu(&base, 1, 2));
    EXPECT_TRUE(base.isEmpty());
    EXPECT_EQ(popups.menus.size(), 2);

    // A contextual click on the list opens it at the mouse, wherever the click's own
    // point says.
    QCursor::setPos(window->mapToGlobal(QPoint(120, 140)));
    // Read back instead of assumed, since the platform may not put the cursor exactly where asked.
    const QPoint mouse = QCursor::pos();
    // Both points in the event differ from the mouse position, so a menu placed by either would be
    // noticed.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(900, 900));
    QApplication::sendEvent(list()->viewport(), &click);
    ASSERT_EQ(popups.menus.size(), 3);
    EXPECT_EQ(popups.positions.last(), mouse);
}

} // namespace
