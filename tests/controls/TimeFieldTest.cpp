/*
 * Clicks, types and tabs in a TimeField holding a text such as 12:34:56.78 and checks which
 * two-digit part is selected and how keys change it. The parts start at characters 0, 3, 6 and 9.
 * The fixture puts the field between two plain line edits in an active window, so that focus has
 * somewhere to come from and go to. Its signals are counted, and tests that check the text count
 * reset it once their text and selection are in place. A table of StepCase rows runs one keystroke
 * each, followed by an undo.
 */
#include "controls/TimeField.h"

#include "foundation/WindowTVQ.h"

#include "support/WaitFor.h"
#include "support/WindowSystemInput.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace WindowSystemInput;

namespace {

class TimeFieldWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window = new WindowTVQ;
        guard = window;
        auto* central = new QWidget(window);
        auto* layout = new QVBoxLayout(central);
        // The three edits are created in tab order, because Qt's default tab chain follows
        // construction: Tab leads from the field to after, Backtab to before.
        before = new QLineEdit(central);
        field = new TimeField(central);
        after = new QLineEdit(central);
        layout->addWidget(before);
        layout->addWidget(field);
        layout->addWidget(after);
        window->setCentralWidget(central);
        // Set before the signals are connected, so this change is not counted.
        field->SetText(QStringLiteral("12:34:56.78"));
        QObject::connect(field, &EditFieldUndo::TextChange, [this] { ++textChanges; });
        QObject::connect(field, &EditFieldUndo::Action, [this] { ++actions; });
        window->show();
        window->activateWindow();
        // A widget has focus only while its window is active, so the focus checks depend on this
        // wait.
        ASSERT_TRUE(waitFor([this] { return window->isActiveWindow(); }));
    }

    void TearDown() override { delete guard.data(); }

    void focusField()
    {
        field->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([this] { return field->hasFocus(); }));
    }

    // Selects the part that starts at start, as a click would.
    void selectPart(qint32 start)
    {
        // Focus comes first because gaining it can itself set a selection, as tabbing in does.
        focusField();
        field->SetSelection(start, 2);
        ASSERT_EQ(field->SelStart(), start);
    }

    // The middle of character i in the field's coordinates: where Qt's nearest gap
    // turns from i to i + 1.
    QPoint middleOfCharacter(qint32 i) const
    {
        QLineEdit* edit = field->lineEdit();
        const int y = edit->height() / 2;
        // Walks right until the nearest gap lies past character i. At the point returned the gap
        // is i + 1, and one pixel to the left it is still at most i, which lets callers test both
        // halves with an offset of 1 and -1. If no such column exists, the null point comes back.
        for (int x = 0; x < edit->width(); ++x) {
            if (edit->cursorPositionAt(QPoint(x, y)) > i) {
                // The clicks are sent to the field, not to its inner line edit, so the point is
                // converted.
                return edit->mapTo(field, QPoint(x, y));
            }
        }
        return {};
    }

    WindowTVQ* window = nullptr;
    QPointer<WindowTVQ> guard;
    QLineEdit* before = nullptr;
    TimeField* field = nullptr;
    QLineEdit* after = nullptr;
    int textChanges = 0;
    int actions = 0;
};

TEST_F(TimeFieldWindow, ClickSelectsThePartUnderThePointer)
{
    struct Case {
        qint32 character;
        int dx;
        qint32 part;
    };
    // Each side of a character's middle, the separators belonging to the part before.
    for (const Case c : { Case { 3, -1, 3 }, Case { 4, 1, 3 }, Case { 5, -1, 3 }, Case { 5, 1, 3 },
             Case { 2, 1, 0 }, Case { 6, -1, 6 }, Case { 10, 1, 9 } }) {
        // The nearest gap alone does not settle the part. Right of the middle of character 5, a
        // colon, the gap is 6 and part 3 is expected; left of the middle of character 6 the gap is
        // also 6, but part 6 is expected.
        const QPoint at = middleOfCharacter(c.character) + QPoint(c.dx, 0);
        click(field, at);
        EXPECT_EQ(field->SelStart(), c.part) << "character " << c.character << " " << c.dx;
        EXPECT_EQ(field->SelLength(), 2);
    }
    click(field, QPoint(field->width() - 3, field->height() / 2));
    EXPECT_EQ(field->SelStart(), 9) << "past the end: the hundredths";
    EXPECT_EQ(field->SelText(), QStringLiteral("78"));
}

TEST_F(TimeFieldWindow, PressIsTheFieldsWithItsDragAndDoubleClick)
{
    const QPoint hours = middleOfCharacter(0);
    press(field, hours);
    // In a plain line edit this drag would select nearly the whole text; here the part pressed
    // first stays selected.
    drag(field, middleOfCharacter(10));
    release(field, middleOfCharacter(10));
    EXPECT_EQ(field->SelStart(), 0);
    EXPECT_EQ(field->SelLength(), 2) << "no drag selection";
    mouse(field, QEvent::MouseButtonPress, middleOfCharacter(7), Qt::LeftButton, Qt::LeftButton);
    mouse(field, QEvent::MouseButtonRelease, middleOfCharacter(7), Qt::LeftButton, Qt::NoButton,
        true);
    // The second press at the same point makes the double click, which in a plain line edit would
    // select a word.
    mouse(field, QEvent::MouseButtonPress, middleOfCharacter(7), Qt::LeftButton, Qt::LeftButton,
        true);
    mouse(field, QEvent::MouseButtonRelease, middleOfCharacter(7), Qt::LeftButton, Qt::NoButton,
        true);
    EXPECT_EQ(field->SelStart(), 6) << "a double click selects no word";
    EXPECT_EQ(field->SelLength(), 2);
}

// One keystroke: the text and the selected part before it, the key with the character it types
// (empty for the arrows) and the text expected after it. The name becomes part of the test's name,
// so it must be unique and hold only characters that GoogleTest accepts there.
struct StepCase {
    const char* name;
    QString text;
    qint32 part;
    int key;
    QString typed;
    QString result;
};

class TimeFieldKeys : public TimeFieldWindow, public testing::WithParamInterface<StepCase> { };

TEST_P(TimeFieldKeys, ChangeThePartAsOneUndoStep)
{
    const StepCase& c = GetParam();
    field->SetText(c.text);
    // Starts the history afresh at this text, so that the single undo below shows that the
    // keystroke made exactly one step.
    field->ResetHistory();
    selectPart(c.part);
    // Reset after the setup, because setting the text may have counted as a change.
    textChanges = 0;
    typeKey(field, c.key, {}, c.typed);
    EXPECT_EQ(field->Text(), c.result);
    EXPECT_EQ(field->SelStart(), c.part) << "the selection stays on the part";
    EXPECT_EQ(field->SelLength(), 2);
    EXPECT_EQ(textChanges, 1);
    typeKey(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), c.text) << "one snapshot";
}

// Parts wrap without a carry: minutes go from 59 to 00 and leave the hours alone, hours go down
// from 00 to 59, and hundredths wrap at 99. A digit shifts in from the right, so 01 and 5 give 15.
// With 08 and 7 the result would be 87, over the maximum for minutes, so the digit stands alone as
// 07. In the hundredths 08 and 9 give 89, which fits.
INSTANTIATE_TEST_SUITE_P(Cases, TimeFieldKeys,
    testing::Values(StepCase { "UpWrapsMinutes", "00:59:00.00", 3, Qt::Key_Up, {}, "00:00:00.00" },
        StepCase { "UpWrapsHundredths", "00:00:00.99", 9, Qt::Key_Up, {}, "00:00:00.00" },
        StepCase { "DownWrapsHours", "00:00:00.00", 0, Qt::Key_Down, {}, "59:00:00.00" },
        StepCase { "DownWrapsHundredths", "00:00:00.00", 9, Qt::Key_Down, {}, "00:00:00.99" },
        StepCase { "UpSteps", "00:00:41.00", 6, Qt::Key_Up, {}, "00:00:42.00" },
        StepCase { "DigitShiftsIn", "01:00:00.00", 0, Qt::Key_5, "5", "15:00:00.00" },
        StepCase { "DigitOverMaximum", "00:08:00.00", 3, Qt::Key_7, "7", "00:07:00.00" },
        StepCase { "DigitInHundredths", "00:00:00.08", 9, Qt::Key_9, "9", "00:00:00.89" }),
    [](const testing::TestParamInfo<StepCase>& c) { return std::string(c.param.name); });

TEST_F(TimeFieldWindow, DigitsTypedInTurnFillThePart)
{
    field->SetText(QStringLiteral("00:00:00.00"));
    selectPart(0);
    typeKey(field, Qt::Key_1, {}, QStringLiteral("1"));
    EXPECT_EQ(field->Text(), QStringLiteral("01:00:00.00"));
    // The part is still selected after the first digit, so 01 moves left and becomes 15 rather
    // than the caret going on to the next part.
    typeKey(field, Qt::Key_5, {}, QStringLiteral("5"));
    EXPECT_EQ(field->Text(), QStringLiteral("15:00:00.00"));
}

TEST_F(TimeFieldWindow, ArrowsMoveBetweenPartsAndStopAtTheEnds)
{
    selectPart(0);
    // Each pair is a key and the start expected after it. Left at 0 and the second Right at 9 stay
    // where they are instead of wrapping round.
    const QList<std::pair<int, qint32>> moves = { { Qt::Key_Left, 0 }, { Qt::Key_Right, 3 },
        { Qt::Key_Right, 6 }, { Qt::Key_Right, 9 }, { Qt::Key_Right, 9 }, { Qt::Key_Left, 6 } };
    for (const auto& [key, start] : moves) {
        typeKey(field, key);
        EXPECT_EQ(field->SelStart(), start);
        EXPECT_EQ(field->SelLength(), 2);
    }
    EXPECT_EQ(field->Text(), QStringLiteral("12:34:56.78"));
}

TEST_F(TimeFieldWindow, OtherKeysChangeNothing)
{
    selectPart(3);
    textChanges = 0;
    typeKey(field, Qt::Key_Backspace);
    typeKey(field, Qt::Key_Delete);
    typeKey(field, Qt::Key_A, {}, QStringLiteral("a"));
    typeKey(field, Qt::Key_Space, {}, QStringLiteral(" "));
    typeKey(field, Qt::Key_Home);
    // Return types a carriage return, which must not enter the text. It alone accounts for the one
    // Action counted below, so the keys before it raise none.
    typeKey(field, Qt::Key_Return, {}, QStringLiteral("\r"));
    EXPECT_EQ(field->Text(), QStringLiteral("12:34:56.78"));
    EXPECT_EQ(field->SelStart(), 3);
    EXPECT_EQ(field->SelLength(), 2);
    EXPECT_EQ(textChanges, 0);
    EXPECT_EQ(actions, 1) << "Return still raises Action";
}

TEST_F(TimeFieldWindow, TabLeavesAFilledAndAnEmptyFieldAlike)
{
    // An empty field has no part to select, so leaving it is checked as a case of its own.
    for (const QString& text : { QStringLiteral("12:34:56.78"), QString() }) {
        field->SetText(text);
        focusField();
        typeKey(field, Qt::Key_Tab);
        EXPECT_TRUE(waitFor([this] { return after->hasFocus(); })) << text.toStdString();
        focusField();
        // Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier set.
        typeKey(field, Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_TRUE(waitFor([this] { return before->hasFocus(); })) << text.toStdString();
    }
}

TEST_F(TimeFieldWindow, TabbingInSelectsTheLastPartAndLeavingPutsTheCaretFirst)
{
    selectPart(6);
    after->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([this] { return after->hasFocus(); }));
    EXPECT_EQ(field->SelStart(), 0);
    EXPECT_EQ(field->SelLength(), 0);

    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([this] { return field->hasFocus(); }));
    // Leaving reset the selection to 0, yet part 6 comes back, so the field remembers its last
    // part apart from the visible selection.
    EXPECT_EQ(field->SelStart(), 6);
    EXPECT_EQ(field->SelLength(), 2);
}

TEST_F(TimeFieldWindow, EditCommandsKeepOnePartSelected)
{
    selectPart(3);
    // In a plain line edit this would select all 11 characters.
    typeKey(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->SelStart(), 3) << "Select All leaves the part selected";
    EXPECT_EQ(field->SelLength(), 2);

    // A different text goes on the clipboard first, so that 34 can only come from the copy.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    typeKey(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("34"));
    // The cut takes the two digits and leaves both colons standing. One undo restores the digits
    // and a two-character selection.
    typeKey(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), QStringLiteral("12::56.78")) << "the field does not repair a cut";
    typeKey(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), QStringLiteral("12:34:56.78"));
    EXPECT_EQ(field->SelLength(), 2);
}

} // namespace
