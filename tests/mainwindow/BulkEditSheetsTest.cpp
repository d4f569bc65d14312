/*
 * Checks four small sheets that each ask for one value: a text size, a text font, a slide duration
 * and a transition duration. The fixture shows a plain widget as owner, opens the sheets over it
 * and counts their closed signals. A test then fills in a control, ends the sheet by Set, Cancel,
 * a key or a close, and reads the result field. Those fields are read after the close, so sheets
 * do not delete themselves and the tests delete them. A result of -1, or an empty string for the
 * font, means no value was given.
 */
#include "controls/ComboBoxUndo.h"
#include "controls/EditFieldUndo.h"
#include "controls/TimeField.h"
#include "mainwindow/TitleFontNames.h"
#include "mainwindow/wndSetSlideDuration.h"
#include "mainwindow/wndSetTextFont.h"
#include "mainwindow/wndSetTextSize.h"
#include "mainwindow/wndSetTransDuration.h"
#include "support/WaitFor.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>

namespace {

// Both events are delivered before this returns, so a test can check the effect on its next line.
// A line edit inserts the event's text, not its key, so typing a character needs the text
// argument, while Return or Escape can do without it.
void press(QWidget* target, Qt::Key key, const QString& text = QString())
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

// A project window stand-in that the sheets are shown over.
class Sheets : public testing::Test {
protected:
    // The test framework makes a new fixture object for each test, so every test has its own owner
    // and a closings count that starts at 0.
    void SetUp() override
    {
        owner = std::make_unique<QWidget>();
        owner->resize(600, 500);
        owner->show();
    }

    // A sheet shown as the project window shows it; it stays readable once closed.
    template <typename Sheet> Sheet* open()
    {
        auto* sheet = new Sheet(owner.get());
        // Qt deletes a widget that has this attribute after it closes. The tests read the result
        // fields and isVisible() after the close and then delete the sheet themselves.
        sheet->setAttribute(Qt::WA_DeleteOnClose, false);
        sheet->wParent = owner.get();
        // Connected before the sheet is shown, so no close can be missed. The sheet is also the
        // context object, so the connection ends with it.
        QObject::connect(sheet, &BulkEditSheet::closed, sheet, [this] { ++closings; });
        sheet->ShowAsSheet(owner.get());
        return sheet;
    }

    std::unique_ptr<QWidget> owner;
    // Counts the closed signals of all the sheets a test opens. It is not reset between them, so
    // the tests compare running totals.
    int closings = 0;
};

// A control's object name and the geometry it should have, relative to its parent widget.
struct Place {
    const char* name;
    QRect at;
};

// Checks what the four sheets have in common, then each listed control. The ASSERT in the loop
// returns from this helper alone, so after a missing control the calling test still goes on. A
// control that is not listed is not noticed.
void expectPlaces(const BulkEditSheet& sheet, QSize size, const QString& caption,
    std::initializer_list<Place> places)
{
    EXPECT_EQ(sheet.size(), size);
    EXPECT_EQ(sheet.lblBigInfo->text(), caption);
    // Tests the one flag, so the vertical alignment is left open.
    EXPECT_TRUE(sheet.lblBigInfo->alignment() & Qt::AlignRight);
    EXPECT_EQ(sheet.btnCancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(sheet.btnSet->text(), QStringLiteral("Set"));
    EXPECT_TRUE(sheet.btnSet->isDefault());
    for (const Place& place : places) {
        // Looks the control up by object name and as a plain QWidget, so labels, buttons, combo
        // boxes and fields are all found the same way.
        const auto* control = sheet.findChild<QWidget*>(QString::fromLatin1(place.name));
        ASSERT_NE(control, nullptr) << place.name;
        EXPECT_EQ(control->geometry(), place.at) << place.name;
    }
}

TEST_F(Sheets, SizesTitlesAndPlaces)
{
    auto* size = open<wndSetTextSize>();
    EXPECT_EQ(size->windowTitle(), QStringLiteral("Set Text Size"));
    expectPlaces(*size, QSize(212, 96), QStringLiteral("Text Size:"),
        { { "lblBigInfo", QRect(20, 17, 63, 16) }, { "cmbSlideTitleSize", QRect(89, 14, 51, 22) },
            { "btnCancel", QRect(20, 56, 80, 20) }, { "btnSet", QRect(112, 56, 80, 20) } });
    EXPECT_EQ(size->cmbSlideTitleSize->count(), 12);
    EXPECT_EQ(size->cmbSlideTitleSize->currentText(), QStringLiteral("18"));
    // A completer could extend a typed 1 to a listed size that begins with it, such as 18.
    EXPECT_EQ(size->cmbSlideTitleSize->completer(), nullptr);
    EXPECT_EQ(size->windowModality(), Qt::WindowModal);
    // Window modality has an effect on windows alone, so the sheet must be a window of its own
    // even though it belongs to the owner.
    EXPECT_TRUE(size->isWindow());
    delete size;

    auto* font = open<wndSetTextFont>();
    EXPECT_EQ(font->windowTitle(), QStringLiteral("Set Text Font"));
    expectPlaces(*font, QSize(322, 96), QStringLiteral("Text Font:"),
        { { "lblBigInfo", QRect(17, 17, 66, 16) }, { "popSlideTitleFont", QRect(91, 14, 211, 20) },
            { "btnCancel", QRect(130, 56, 80, 20) }, { "btnSet", QRect(222, 56, 80, 20) } });
    // The list stays empty until setupControls() is called, which open() does not do.
    EXPECT_EQ(font->popSlideTitleFont->count(), 0);
    delete font;

    auto* slide = open<wndSetSlideDuration>();
    EXPECT_EQ(slide->windowTitle(), QStringLiteral("Set Duration"));
    expectPlaces(*slide, QSize(209, 85), QStringLiteral("Duration:"),
        { { "lblBigInfo", QRect(17, 14, 66, 16) }, { "txtDuration", QRect(91, 11, 86, 22) },
            { "btnCancel", QRect(17, 45, 80, 20) }, { "btnSet", QRect(109, 45, 80, 20) } });
    EXPECT_EQ(slide->txtDuration->Text(), QStringLiteral("00:00:00.00"));
    delete slide;

    auto* transition = open<wndSetTransDuration>();
    EXPECT_EQ(transition->windowTitle(), QStringLiteral("Set Duration"));
    expectPlaces(*transition, QSize(221, 85), QStringLiteral("Duration:"),
        { { "lblBigInfo", QRect(17, 14, 66, 16) },
            { "txtSlideTransitionDuration", QRect(91, 11, 46, 22) },
            { "StaticText1", QRect(145, 14, 56, 16) }, { "btnCancel", QRect(29, 45, 80, 20) },
            { "btnSet", QRect(121, 45, 80, 20) } });
    EXPECT_EQ(transition->txtSlideTransitionDuration->Text(), QStringLiteral("2.0"));
    EXPECT_EQ(transition->txtSlideTransitionDuration->Mask(), QStringLiteral("999.#"));
    // Five characters are just enough for 999.9, the largest length the tests enter.
    EXPECT_EQ(transition->txtSlideTransitionDuration->LimitText(), 5);
    EXPECT_EQ(transition->StaticText1->text(), QStringLiteral("seconds"));
    delete transition;
}

// Set cuts a fraction off instead of rounding, so 12.7 gives 12. Leading space is skipped and
// reading stops at the first character that cannot belong to the number, so " 24pt" gives 24. Text
// without a leading number gives 0, but an empty field gives -1, no value. Numbers outside 32 bits
// stop at the nearest limit: 99999999999 becomes 2147483647 instead of wrapping round.
TEST_F(Sheets, TextSizeReadsTheLeadingNumberWithoutItsFraction)
{
    struct Case {
        // Null leaves the sheet's preset, 18, untouched.
        const char* text;
        std::int32_t size;
    };
    for (const Case& c : { Case { nullptr, 18 }, Case { "", -1 }, Case { "12.7", 12 },
             Case { "abc", 0 }, Case { " 24pt", 24 }, Case { "99999999999", 2147483647 },
             Case { "-99999999999", std::numeric_limits<std::int32_t>::min() } }) {
        auto* sheet = open<wndSetTextSize>();
        if (c.text != nullptr) {
            // Changes the edit line without choosing a row, so text that is not in the list can be
            // tried.
            sheet->cmbSlideTitleSize->setEditText(QString::fromLatin1(c.text));
        }
        sheet->btnSet_Action();
        EXPECT_EQ(sheet->iNewSize, c.size) << (c.text ? c.text : "preset");
        EXPECT_FALSE(sheet->isVisible());
        delete sheet;
    }
}

TEST_F(Sheets, TypingOneIntoTheSizeIsOneNotACompletedTen)
{
    auto* sheet = open<wndSetTextSize>();
    QLineEdit* edit = sheet->cmbSlideTitleSize->lineEdit();
    // A combo box that is not editable has no line edit and returns null here.
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    // The typed character replaces the selection. Without this the 1 would be added to the preset
    // 18.
    edit->selectAll();
    press(edit, Qt::Key_1, QStringLiteral("1"));
    EXPECT_EQ(sheet->cmbSlideTitleSize->currentText(), QStringLiteral("1"));
    sheet->btnSet_Action();
    EXPECT_EQ(sheet->iNewSize, 1);
    delete sheet;
}

TEST_F(Sheets, FontListIsTheEditorsAndOpensOnSystem)
{
    auto* sheet = open<wndSetTextFont>();
    sheet->setupControls();
    QStringList rows;
    for (int i = 0; i < sheet->popSlideTitleFont->count(); ++i) {
        rows.append(sheet->popSlideTitleFont->itemText(i));
    }
    // Compares the rows one by one, so their order counts as well as their names.
    EXPECT_EQ(rows, TitleFontNames());
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.first(), QStringLiteral("System"));
    // No row was chosen by the test, so this result also shows that the list opens on its first
    // row.
    sheet->btnSet_Action();
    EXPECT_EQ(sheet->sNewFont, QStringLiteral("System"));
    delete sheet;

    sheet = open<wndSetTextFont>();
    sheet->setupControls();
    // Chooses a row other than the preset, if there is one, so that Cancel has a choice to drop.
    sheet->popSlideTitleFont->setCurrentIndex(sheet->popSlideTitleFont->count() - 1);
    sheet->btnCancel_Action();
    // A null and an empty QString compare equal, so either passes.
    EXPECT_EQ(sheet->sNewFont, QString());
    delete sheet;

    // Set with no row chosen gives no font.
    sheet = open<wndSetTextFont>();
    sheet->btnSet_Action();
    EXPECT_EQ(sheet->sNewFont, QString());
    delete sheet;
}

// The fields are hours, minutes and seconds: 01:02:03.04 is 3600 + 120 + 3.04 = 3723.04. A time of
// zero and an empty field both give -1, so a caller does not receive a duration of 0. The
// comparison allows for the last bits of a double, as 3723.04 has no exact binary form.
TEST_F(Sheets, SlideDurationIsTheTimeInSecondsAndNothingWhenNotAboveZero)
{
    struct Case {
        const char* text;
        double seconds;
    };
    for (const Case& c : { Case { "00:00:05.50", 5.5 }, Case { "01:02:03.04", 3723.04 },
             Case { "00:10:00.00", 600.0 }, Case { "00:00:00.05", 0.05 },
             Case { "00:00:00.00", -1.0 }, Case { "", -1.0 } }) {
        auto* sheet = open<wndSetSlideDuration>();
        sheet->txtDuration->SetText(QString::fromLatin1(c.text));
        sheet->btnSet_Action();
        EXPECT_DOUBLE_EQ(sheet->dNewDuration, c.seconds) << c.text;
        delete sheet;
    }
    // With fields missing, counting still starts at the hours: 00:01 is no hours and one minute,
    // so 60 and not 1.
    EXPECT_DOUBLE_EQ(wndSetSlideDuration::SecondsOf(QStringLiteral("00:01")), 60.0);
}

// A result must be above zero. "0", "0.0" and a lone point, which holds no digits, all end as -1,
// the same as an empty field. Null keeps the preset 2.0.
TEST_F(Sheets, TransitionDurationIsTheNumberAndNothingForEmptyOrZero)
{
    struct Case {
        const char* text;
        double seconds;
    };
    for (const Case& c : { Case { nullptr, 2.0 }, Case { "0.5", 0.5 }, Case { "999.9", 999.9 },
             Case { "", -1.0 }, Case { "0", -1.0 }, Case { "0.0", -1.0 }, Case { ".", -1.0 } }) {
        auto* sheet = open<wndSetTransDuration>();
        if (c.text != nullptr) {
            sheet->txtSlideTransitionDuration->SetText(QString::fromLatin1(c.text));
        }
        sheet->btnSet_Action();
        EXPECT_DOUBLE_EQ(sheet->dNewDuration, c.seconds) << (c.text ? c.text : "preset");
        delete sheet;
    }
}

// However a sheet ends other than by Set (Cancel, Escape, the window manager, its project
// window closing) it leaves no value, and its opener hears of it exactly once.
TEST_F(Sheets, EveryCloseButSetLeavesNoValue)
{
    auto* slide = open<wndSetSlideDuration>();
    // A valid time is entered first, so the -1 below shows that Cancel dropped it.
    slide->txtDuration->SetText(QStringLiteral("00:00:05.00"));
    slide->btnCancel_Action();
    EXPECT_DOUBLE_EQ(slide->dNewDuration, -1.0);
    EXPECT_EQ(closings, 1);
    delete slide;

    auto* transition = open<wndSetTransDuration>();
    // Closes the sheet without either button. The preset 2.0 would be a valid answer, so -1 shows
    // that it was not taken.
    EXPECT_TRUE(transition->close());
    EXPECT_DOUBLE_EQ(transition->dNewDuration, -1.0);
    EXPECT_EQ(closings, 2);
    delete transition;

    auto* size = open<wndSetTextSize>();
    auto* font = open<wndSetTextFont>();
    font->setupControls();
    slide = open<wndSetSlideDuration>();
    // The two sheets ended above are no longer counted, which leaves the three just opened.
    EXPECT_EQ(BulkEditSheet::SheetsFor(owner.get()).size(), 3);
    BulkEditSheet::CloseAllFor(owner.get());
    EXPECT_FALSE(size->isVisible());
    EXPECT_FALSE(font->isVisible());
    EXPECT_FALSE(slide->isVisible());
    EXPECT_EQ(size->iNewSize, -1);
    EXPECT_EQ(font->sNewFont, QString());
    EXPECT_DOUBLE_EQ(slide->dNewDuration, -1.0);
    // Two closings from before and one for each of the three sheets.
    EXPECT_EQ(closings, 5);
    // The closed sheets leave the owner's list although their objects still exist.
    EXPECT_TRUE(BulkEditSheet::SheetsFor(owner.get()).isEmpty());
    delete size;
    delete font;
    delete slide;
}

TEST_F(Sheets, ReturnIsSetAndEscapeIsCancelWhereverTheFocusIs)
{
    auto* transition = open<wndSetTransDuration>();
    transition->activateWindow();
    QApplication::setActiveWindow(transition);
    // Activation can arrive later through the event loop, and keyboard focus belongs to the active
    // window, so the test waits before it uses the keys.
    ASSERT_TRUE(waitFor([&] { return transition->isActiveWindow(); }));
    QLineEdit* edit = transition->txtSlideTransitionDuration->lineEdit();
    edit->setFocus();
    transition->txtSlideTransitionDuration->SetText(QStringLiteral("3.5"));
    // The key goes to the edit that has the focus and not to the sheet, so the sheet has to act on
    // it from there.
    press(edit, Qt::Key_Return);
    EXPECT_FALSE(transition->isVisible());
    EXPECT_DOUBLE_EQ(transition->dNewDuration, 3.5);
    delete transition;

    auto* size = open<wndSetTextSize>();
    size->activateWindow();
    QApplication::setActiveWindow(size);
    ASSERT_TRUE(waitFor([&] { return size->isActiveWindow(); }));
    size->cmbSlideTitleSize->setFocus();
    // Key_Enter is the keypad's key, a different code from Key_Return above. Both must work as
    // Set.
    press(size->cmbSlideTitleSize->lineEdit(), Qt::Key_Enter);
    EXPECT_FALSE(size->isVisible());
    EXPECT_EQ(size->iNewSize, 18);
    // Return set the value; the box did not take the text into its list.
    EXPECT_EQ(size->cmbSlideTitleSize->count(), 12);
    delete size;

    auto* slide = open<wndSetSlideDuration>();
    slide->activateWindow();
    QApplication::setActiveWindow(slide);
    ASSERT_TRUE(waitFor([&] { return slide->isActiveWindow(); }));
    // A valid time again, so that Escape has something to drop.
    slide->txtDuration->SetText(QStringLiteral("00:00:07.00"));
    slide->txtDuration->lineEdit()->setFocus();
    press(slide->txtDuration->lineEdit(), Qt::Key_Escape);
    EXPECT_FALSE(slide->isVisible());
    EXPECT_DOUBLE_EQ(slide->dNewDuration, -1.0);
    delete slide;
}

} // namespace
