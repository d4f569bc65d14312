/*
 * Types, pastes and clicks into undo-capable edit fields in a real window and checks their text,
 * selection, events, menus and speech. The fixture holds a single-line field, a multi-line one and
 * a plain line edit that can take the focus away; signals are logged as strings in one list, so
 * their order can be compared. A test that needs menu bar items adds them first, shows the window
 * with a focused field, and calls runMenuEnabling() before reading an item's enabled state.
 * Context menus and speech go to recorders instead of the screen and the speakers.
 */
#include "controls/EditFieldUndo.h"

#include "foundation/MenuHelpers.h"
#include "foundation/WindowTVQ.h"

#include "support/RecordingPopups.h"
#include "support/RecordingSpeech.h"
#include "support/WaitFor.h"
#include "support/WindowSystemInput.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace WindowSystemInput;

namespace {

// The Edit menu's items that the fields answer, named and enabled as the menu bar
// builds them.
struct EditMenu {
    QAction* undo = nullptr;
    QAction* selectAll = nullptr;
    QAction* startSpeaking = nullptr;
    QAction* stopSpeaking = nullptr;
};

// Builds the items in the window's menu bar and returns pointers to them; the menus stay the
// owners. Tests that skip this run without an Edit menu.
EditMenu addEditMenu(QMainWindow* window)
{
    QMenu* edit = window->menuBar()->addMenu(QStringLiteral("&Edit"));
    EditMenu items;
    items.undo = GlobalMethods::AppendTVQ(
        edit, QStringLiteral("&Undo"), {}, true, {}, false, QStringLiteral("EditUndo"), true);
    // The same key the field handles itself, so a test can find out which of the two answers it.
    items.undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    items.selectAll = GlobalMethods::AppendTVQ(edit, QStringLiteral("Select &All"), {}, true, {},
        false, QStringLiteral("EditSelectAll"), true);
    items.selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    QMenu* speech = edit->addMenu(QStringLiteral("Speech"));
    items.startSpeaking = GlobalMethods::AppendTVQ(speech, QStringLiteral("Start Speaking"), {},
        false, {}, false, QStringLiteral("SpeechStartSpeaking"), false);
    items.stopSpeaking = GlobalMethods::AppendTVQ(speech, QStringLiteral("Stop Speaking"), {},
        false, {}, false, QStringLiteral("SpeechStopSpeaking"), false);
    return items;
}

// A window with a single-line field, a multi-line field and a plain line edit to take
// the focus away.
class FieldWindow : public testing::Test {
protected:
    // Leaves the window hidden, so that a test can add menus and set texts before the field gets
    // the focus.
    void SetUp() override
    {
        window = new WindowTVQ;
        guard = window;
        auto* central = new QWidget(window);
        auto* layout = new QVBoxLayout(central);
        field = new EditFieldUndo(central);
        lines = new EditFieldUndo(central, EditFieldUndo::Lines::Multiple);
        other = new QLineEdit(central);
        layout->addWidget(field);
        layout->addWidget(lines);
        layout->addWidget(other);
        window->setCentralWidget(central);
        QObject::connect(field, &EditFieldUndo::TextChange, [this] { events << "TextChange"; });
        QObject::connect(field, &EditFieldUndo::Action, [this] { events << "Action"; });
        // Logs the character's code, because a control character such as Return would be
        // unreadable in a failure message; Return appears as 13.
        QObject::connect(field, &EditFieldUndo::KeyDown, [this](const QString& key) {
            events << "KeyDown " + QString::number(key.at(0).unicode());
        });
        QObject::connect(field, &EditFieldUndo::LostFocus, [this] { events << "LostFocus"; });
        // The multi-line field's entries carry a prefix to keep them apart. Its TextChange is not
        // connected, so its text changes leave no trace in the list.
        QObject::connect(lines, &EditFieldUndo::Action, [this] { events << "lines Action"; });
        QObject::connect(lines, &EditFieldUndo::KeyDown, [this](const QString& key) {
            events << "lines KeyDown " + QString::number(key.at(0).unicode());
        });
    }

    void TearDown() override { delete guard.data(); }

    // Shows the window and gives the focus to the widget.
    void showWithFocus(QWidget* widget)
    {
        // A field can hold the keyboard focus only in an active window, so activation is awaited
        // before the focus is set.
        window->show();
        window->activateWindow();
        ASSERT_TRUE(waitFor([this] { return window->isActiveWindow(); }));
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([widget] { return widget->hasFocus(); }));
    }

    // Pastes into the single-line field with the key, as a user would. It replaces the clipboard's
    // content, so a test that checks the clipboard has to set it itself.
    void paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        typeKey(field, Qt::Key_V, Qt::ControlModifier);
    }

    WindowTVQ* window = nullptr;
    QPointer<WindowTVQ> guard;
    EditFieldUndo* field = nullptr;
    EditFieldUndo* lines = nullptr;
    QLineEdit* other = nullptr;
    QStringList events;
    RecordingPopups popups;
    RecordingSpeech speech;
};

TEST_F(FieldWindow, UndoKeyStepsBackThroughTheTypedTextsAndRedoDoesNothing)
{
    const EditMenu menu = addEditMenu(window);
    int undoItemRuns = 0;
    // Counts runs of the menu item, which has the same shortcut: if the key reached it as well,
    // one press could undo two steps.
    QObject::connect(menu.undo, &QAction::triggered, [&] { ++undoItemRuns; });
    showWithFocus(field);
    typeText(field, QStringLiteral("abc"));
    ASSERT_EQ(field->Text(), QStringLiteral("abc"));

    // Each typed letter is a step of its own, so the text goes from "abc" to "ab", "a" and empty,
    // with the caret at 2, 1 and 0.
    for (const QString& expected : { QStringLiteral("ab"), QStringLiteral("a"), QString() }) {
        typeKey(field, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(field->Text(), expected);
        EXPECT_EQ(field->SelStart(), expected.size()) << "the caret goes to the end";
    }
    typeKey(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), QString()) << "nothing is left to undo";
    EXPECT_EQ(undoItemRuns, 0) << "the key undoes through the field alone, once";

    window->runMenuEnabling();
    EXPECT_FALSE(menu.undo->isEnabled());
    field->ShowPopup();
    EXPECT_FALSE(popups.enabledInLastMenu(QStringLiteral("Undo")));

    // After the undos above, a working redo would bring back "a", so an empty text shows that
    // neither key combination does anything.
    for (const auto redo : { Qt::CTRL | Qt::Key_Y, Qt::CTRL | Qt::SHIFT | Qt::Key_Z }) {
        typeKey(field, redo.key(), redo.keyboardModifiers());
        EXPECT_EQ(field->Text(), QString()) << "no redo, Qt's included";
    }
}

TEST_F(FieldWindow, UndoKeyWorksInAWindowWithoutAMenuBar)
{
    showWithFocus(field);
    typeText(field, QStringLiteral("xy"));
    // With no menu item to carry the shortcut, the field has to handle the key by itself.
    typeKey(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), QStringLiteral("x"));
}

TEST_F(FieldWindow, UndoItemOfTheMenuBarIsTheFocusedFieldsWhileItCanUndo)
{
    const EditMenu menu = addEditMenu(window);
    showWithFocus(field);
    window->runMenuEnabling();
    EXPECT_FALSE(menu.undo->isEnabled()) << "nothing typed yet";

    typeText(field, QStringLiteral("ab"));
    window->runMenuEnabling();
    ASSERT_TRUE(menu.undo->isEnabled());
    // Takes the other route to the same history: the menu item undoes one letter of "ab" in the
    // focused field.
    menu.undo->trigger();
    EXPECT_EQ(field->Text(), QStringLiteral("a"));

    // The letter "a" could still be undone, so it is the read-only state that turns the item off,
    // not an empty history.
    field->SetReadOnly(true);
    window->runMenuEnabling();
    EXPECT_FALSE(menu.undo->isEnabled()) << "a read-only field does not undo";
    menu.undo->trigger();
    EXPECT_EQ(field->Text(), QStringLiteral("a"));
}

TEST_F(FieldWindow, ChangeOfLetterCaseAloneIsAnUndoStep)
{
    field->SetText(QStringLiteral("ABC"));
    // Makes "ABC" the starting point, so the paste below is the one change that can be undone.
    field->ResetHistory();
    showWithFocus(field);
    // All three letters are selected, so the paste replaces them in one change and nothing but the
    // letter case differs.
    field->SetSelection(0, 3);
    paste(QStringLiteral("abc"));
    ASSERT_EQ(field->Text(), QStringLiteral("abc"));
    typeKey(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), QStringLiteral("ABC"));
}

// A pasted text and the events it should raise, in order. The name ends up in the gtest name and
// so must be unique and free of spaces and punctuation.
struct LineEndCase {
    const char* name;
    QString pasted;
    QStringList events;
};

class PastedLineEnd : public FieldWindow, public testing::WithParamInterface<LineEndCase> { };

TEST_P(PastedLineEnd, IsDroppedAndNeverAnUndoStep)
{
    const LineEndCase& c = GetParam();
    showWithFocus(field);
    paste(c.pasted);
    EXPECT_EQ(field->Text(), QStringLiteral("abc"));
    EXPECT_EQ(field->SelStart(), 3);
    EXPECT_EQ(events, c.events);
    // Neither the text with the line end nor its removal may become a step of its own; otherwise
    // this undo would stop at "abc".
    typeKey(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->Text(), QString()) << "one undo goes back to before the paste";
}

// A carriage return with its line feed counts as one line end and raises Action once, just like a
// lone line feed. Two carriage returns are two line ends: Action comes twice, with a TextChange
// following each.
INSTANTIATE_TEST_SUITE_P(Cases, PastedLineEnd,
    testing::Values(
        LineEndCase { "CrLf", QStringLiteral("abc\r\n"), { "TextChange", "Action", "TextChange" } },
        LineEndCase { "Lf", QStringLiteral("abc\n"), { "TextChange", "Action", "TextChange" } },
        LineEndCase { "TwoCr", QStringLiteral("abc\r\r"),
            { "TextChange", "Action", "TextChange", "Action", "TextChange" } }),
    [](const testing::TestParamInfo<LineEndCase>& c) { return std::string(c.param.name); });

TEST_F(FieldWindow, MultiLineFieldKeepsItsLineEnds)
{
    lines->SetText(QStringLiteral("abc\n"));
    EXPECT_EQ(lines->Text(), QStringLiteral("abc\n"));
    // Since the field's TextChange is not logged, an empty list means that the line end raised
    // neither Action nor KeyDown.
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(FieldWindow, ReturnRaisesActionInASingleLineFieldOnly)
{
    showWithFocus(field);
    typeKey(field, Qt::Key_Return, {}, QStringLiteral("\r"));
    lines->setFocus();
    ASSERT_TRUE(waitFor([this] { return lines->hasFocus(); }));
    typeKey(lines, Qt::Key_Return, {}, QStringLiteral("\r"));
    // In the single-line field Action comes before KeyDown. LostFocus stems from the move to the
    // multi-line field, where Return gives KeyDown alone.
    EXPECT_EQ(events, QStringList({ "Action", "KeyDown 13", "LostFocus", "lines KeyDown 13" }));
}

TEST_F(FieldWindow, ContextMenuOfAReadOnlyFieldOnlyReadsAndSpeaks)
{
    field->SetText(QStringLiteral("abc"));
    field->ResetHistory();
    field->SetReadOnly(true);
    // Puts a newer text over the "abc" of the fresh history, so there is an earlier text and Undo
    // is refused because the field is read-only.
    field->SetText(QStringLiteral("abcd"));
    showWithFocus(field);
    field->SetSelection(1, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("zz"));
    click(field, QPoint(5, 5), Qt::RightButton);
    ASSERT_EQ(popups.menus.size(), 1) << "one menu, the field's own";
    QStringList captions;
    QStringList enabled;
    // The recorder lists the entries in one flat row: a separator appears as "-", and the Speech
    // submenu's items follow its own entry.
    for (const RecordingPopups::Item& item : popups.menus.first()) {
        captions << item.caption;
        if (item.enabled) {
            enabled << item.caption;
        }
    }
    EXPECT_EQ(captions,
        QStringList({ "Undo", "-", "Cut", "Copy", "Paste", "Delete", "-", "Select All", "-",
            "Speech", "Start Speaking", "Stop Speaking" }));
    EXPECT_EQ(enabled,
        QStringList({ "Copy", "Select All", "Speech", "Start Speaking", "Stop Speaking" }));

    // Chooses the disabled items all the same, so the field is tested for refusing the command
    // itself and not just for greying it out.
    for (const char* chosen : { "Undo", "Cut", "Paste", "Delete" }) {
        popups.choices.push_back(QString::fromLatin1(chosen));
        field->ShowPopup();
        EXPECT_EQ(field->Text(), QStringLiteral("abcd")) << chosen;
    }
    popups.choices.push_back(QStringLiteral("Copy"));
    field->ShowPopup();
    // The selection from 1 with length 2 in "abcd" is "bc"; copying works because it leaves the
    // text alone.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));
}

TEST_F(FieldWindow, PasswordIsNeverCopiedNorSpoken)
{
    const EditMenu menu = addEditMenu(window);
    field->SetPassword(true);
    field->SetText(QStringLiteral("secret"));
    showWithFocus(field);
    // Selects "sec", so Cut, Copy and speaking would have something to work on if the password
    // state did not forbid them.
    field->SetSelection(0, 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));

    field->ShowPopup();
    for (const char* refused : { "Cut", "Copy", "Start Speaking" }) {
        EXPECT_FALSE(popups.enabledInLastMenu(QString::fromLatin1(refused))) << refused;
    }
    EXPECT_TRUE(popups.enabledInLastMenu(QStringLiteral("Paste")));
    EXPECT_TRUE(popups.enabledInLastMenu(QStringLiteral("Delete")));
    // Chosen in spite of being disabled: the text and the clipboard must both stay as they were.
    for (const char* refused : { "Cut", "Copy", "Start Speaking" }) {
        popups.choices.push_back(QString::fromLatin1(refused));
        field->ShowPopup();
    }
    EXPECT_EQ(field->Text(), QStringLiteral("secret"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("clip"));

    window->runMenuEnabling();
    EXPECT_FALSE(menu.startSpeaking->isEnabled());
    // Tries speaking through the menu bar too, which reaches the field by another path than its
    // context menu.
    menu.startSpeaking->trigger();
    EXPECT_TRUE(speech.spoken.isEmpty());

    popups.choices.push_back(QStringLiteral("Delete"));
    field->ShowPopup();
    // Delete takes "sec" out of "secret". It is allowed because the removed letters do not go to
    // the clipboard.
    EXPECT_EQ(field->Text(), QStringLiteral("ret"));
}

TEST_F(FieldWindow, ContextMenuKeepsTheSelectionItWorksOn)
{
    field->SetText(QStringLiteral("abcd"));
    showWithFocus(field);
    field->SetSelection(1, 2);
    // A real popup takes the keyboard while it is open; that is no loss of focus.
    QMenu borrowed;
    borrowed.addAction(QStringLiteral("item"));
    // Opens a genuine QMenu, since the recorded popups would not take the keyboard from the field.
    borrowed.popup(field->mapToGlobal(QPoint(2, 2)));
    ASSERT_TRUE(waitFor([&] { return borrowed.isVisible(); }));
    borrowed.close();
    EXPECT_TRUE(field->HasFocus);
    EXPECT_FALSE(events.contains(QStringLiteral("LostFocus")));

    popups.choices.push_back(QStringLiteral("Cut"));
    field->ShowPopup();
    // Cut still finds "bc" selected in "abcd" and leaves "ad"; had the popup counted as a loss of
    // focus, the selection would have collapsed first.
    EXPECT_EQ(field->Text(), QStringLiteral("ad"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("bc"));
}

TEST_F(FieldWindow, LosingTheFocusLeavesTheCaretAtTheSelectionsStart)
{
    field->SetText(QStringLiteral("abc"));
    showWithFocus(field);
    EXPECT_TRUE(field->HasFocus);
    field->SetSelection(1, 2);
    // Drops the events of the set-up, so the comparison at the end sees what the focus change
    // alone raised.
    events.clear();
    other->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([this] { return other->hasFocus(); }));
    EXPECT_FALSE(field->HasFocus);
    // The selection ran from 1 to 3; the caret goes to its start and not to its end.
    EXPECT_EQ(field->SelStart(), 1);
    EXPECT_EQ(field->SelLength(), 0);
    EXPECT_EQ(events, QStringList({ "LostFocus" }));
}

TEST_F(FieldWindow, MenuBarItemsFollowTheFocusedField)
{
    const EditMenu menu = addEditMenu(window);
    field->SetText(QStringLiteral("hello world"));
    showWithFocus(field);
    // Start 6 and length 5 pick "world" out of "hello world".
    field->SetSelection(6, 5);
    window->runMenuEnabling();
    EXPECT_TRUE(menu.selectAll->isEnabled());
    EXPECT_TRUE(menu.startSpeaking->isEnabled());
    EXPECT_TRUE(menu.stopSpeaking->isEnabled());

    menu.startSpeaking->trigger();
    menu.stopSpeaking->trigger();
    // With nothing selected, speaking falls back on the whole text.
    field->SetSelection(0, 0);
    menu.startSpeaking->trigger();
    ASSERT_EQ(speech.spoken.size(), 3);
    // Stopping is itself a request to speak a single space, which is why three entries are
    // recorded for two starts and one stop.
    EXPECT_EQ(speech.texts(), QStringList({ "world", " ", "hello world" }));
    EXPECT_TRUE(speech.spoken.at(0).interrupt);

    menu.selectAll->trigger();
    // "hello world" has 11 characters, so the whole text is selected and the item has nothing left
    // to do.
    EXPECT_EQ(field->SelLength(), 11);
    window->runMenuEnabling();
    EXPECT_FALSE(menu.selectAll->isEnabled()) << "all is selected already";

    // Moves the focus to the plain line edit; the count of three requests must not grow after
    // that.
    other->setFocus();
    ASSERT_TRUE(waitFor([this] { return other->hasFocus(); }));
    menu.startSpeaking->trigger();
    EXPECT_EQ(speech.spoken.size(), 3) << "a field without the focus answers nothing";
}

TEST_F(FieldWindow, ReplaceAllWorksThroughTheSelectionOneChangeEach)
{
    field->SetText(QStringLiteral("aaa"));
    showWithFocus(field);
    // The replacement contains the text searched for, so the search must go on behind each
    // insertion or it would never end: "aaa" becomes "abaa", "ababa" and then "ababab".
    field->StyleReplaceAll(QStringLiteral("a"), QStringLiteral("ab"));
    EXPECT_EQ(field->Text(), QStringLiteral("ababab"));
    // Every replacement is a change of its own, so three undos are needed to get back to "aaa".
    for (int undo = 0; undo < 3; ++undo) {
        typeKey(field, Qt::Key_Z, Qt::ControlModifier);
    }
    EXPECT_EQ(field->Text(), QStringLiteral("aaa")) << "three snapshots";

    field->SetText(QStringLiteral("abcb"));
    // The search ignores letter case, so "B" finds the first "b" of "abcb"; the second one stays
    // because this call replaces a single match.
    field->StyleReplace(QStringLiteral("B"), QStringLiteral("x"));
    EXPECT_EQ(field->Text(), QStringLiteral("axcb"));
}

TEST_F(FieldWindow, ReplaceAllEndsWhenTheFieldRefusesTheReplacement)
{
    field->SetMask(QStringLiteral("999.#"));
    field->SetText(QStringLiteral("1.5"));
    // The mask keeps the "x" out, so the "1" is still there to be found after the attempt. The
    // loop must end on the refusal instead of waiting for the matches to run out.
    field->StyleReplaceAll(QStringLiteral("1"), QStringLiteral("x"));
    EXPECT_EQ(field->Text(), QStringLiteral("1.5"));
}

// What is typed and what the masked field should keep of it. As above, the name must suit a gtest
// name.
struct MaskCase {
    const char* name;
    QString typed;
    QString kept;
};

class DurationMask : public FieldWindow, public testing::WithParamInterface<MaskCase> { };

TEST_P(DurationMask, TakesUpToThreeDigitsAndOneDecimal)
{
    field->SetMask(QStringLiteral("999.#"));
    // Five characters are just enough for the longest value, three digits, a point and one
    // decimal, as in "120.5".
    field->SetLimitText(5);
    showWithFocus(field);
    typeText(field, GetParam().typed);
    EXPECT_EQ(field->Text(), GetParam().kept);
}

// In "1234" the 4 is dropped although the length limit has room for it, so the mask alone stops
// it. "1.25" loses its second decimal, "a1b" its letters, and ".5" shows that digits before the
// point are optional.
INSTANTIATE_TEST_SUITE_P(Cases, DurationMask,
    testing::Values(MaskCase { "PointFive", "2.0", "2.0" },
        MaskCase { "ThreeDigits", "120.5", "120.5" }, MaskCase { "NoFourthDigit", "1234", "123" },
        MaskCase { "OneDecimalOnly", "1.25", "1.2" }, MaskCase { "NoLetters", "a1b", "1" },
        MaskCase { "LeadingPoint", ".5", ".5" }),
    [](const testing::TestParamInfo<MaskCase>& c) { return std::string(c.param.name); });

} // namespace
