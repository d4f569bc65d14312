/*
 * Drives an editable combo box in a real window with simulated keys and clicks, and checks its
 * undo history, context menu, spoken text and focus events. The fixture starts with the focus in a
 * neighbouring line edit, so a test decides when the box gains or loses it. Popup menus are
 * answered by a recorder: a test queues the caption to choose before the click that opens the
 * menu, then reads the recorded menu.
 */
#include "controls/ComboBoxUndo.h"

#include "foundation/WindowTVQ.h"

#include "support/RecordingPopups.h"
#include "support/RecordingSpeech.h"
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

class ComboWindow : public testing::Test {
protected:
    void SetUp() override
    {
        window = new WindowTVQ;
        // Turns null if a test destroys the window itself, so the delete in TearDown() cannot hit
        // it twice.
        guard = window;
        auto* central = new QWidget(window);
        auto* layout = new QVBoxLayout(central);
        other = new QLineEdit(central);
        box = new ComboBoxUndo(central);
        box->addItems({ "8", "10", "12", "1234" });
        // Adding items to an empty combo box selects the first one. Clearing that lets the tests
        // start without a chosen item.
        box->setCurrentIndex(-1);
        layout->addWidget(other);
        layout->addWidget(box);
        window->setCentralWidget(central);
        // Both signals go into one list, so a test can check their order as well as their number.
        QObject::connect(box, &ComboBoxUndo::TextChanged, [this] { events << "TextChanged"; });
        QObject::connect(box, &ComboBoxUndo::LostFocus, [this] { events << "LostFocus"; });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(waitFor([this] { return window->isActiveWindow(); }));
        other->setFocus();
        ASSERT_TRUE(waitFor([this] { return other->hasFocus(); }));
    }

    void TearDown() override { delete guard.data(); }

    void focusBox()
    {
        box->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([this] { return box->hasFocus(); }));
    }

    // 1234 with 23 selected.
    void selectMiddle()
    {
        box->setEditText(QStringLiteral("1234"));
        box->ResetHistory();
        focusBox();
        // Start 1 and length 2 in "1234" cover "23", leaving "1" before the selection and "4"
        // after it.
        box->lineEdit()->setSelection(1, 2);
    }

    WindowTVQ* window = nullptr;
    QPointer<WindowTVQ> guard;
    QLineEdit* other = nullptr;
    ComboBoxUndo* box = nullptr;
    QStringList events;
    RecordingPopups popups;
    RecordingSpeech speech;
};

// One menu item and the state expected after choosing it. The name becomes part of the gtest name,
// so it must be unique and made of letters, digits or underscores.
struct ItemCase {
    const char* name;
    const char* caption;
    QString text;
    qint32 caret;
    QString clipboard;
};

class ComboMenuItem : public ComboWindow, public testing::WithParamInterface<ItemCase> { };

TEST_P(ComboMenuItem, WorksOnTheSelection)
{
    const ItemCase& c = GetParam();
    selectMiddle();
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    // The choice must be queued before the click, since the menu is answered while the click is
    // being handled.
    popups.choices.push_back(QString::fromLatin1(c.caption));
    click(box->lineEdit(), QPoint(4, 4), Qt::RightButton);
    ASSERT_EQ(popups.menus.size(), 1);
    EXPECT_EQ(box->currentText(), c.text);
    EXPECT_EQ(box->lineEdit()->cursorPosition(), c.caret);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), c.clipboard);
}

// The clipboard holds "9" beforehand. Cut takes "23" out of "1234" and puts it there; Paste gives
// 1, 9, 4 with the caret behind the 9; Delete gives "14" too but leaves the clipboard at "9".
INSTANTIATE_TEST_SUITE_P(Cases, ComboMenuItem,
    testing::Values(ItemCase { "Cut", "Cut", "14", 1, "23" },
        ItemCase { "Paste", "Paste", "194", 2, "9" },
        ItemCase { "Delete", "Delete", "14", 1, "9" }),
    [](const testing::TestParamInfo<ItemCase>& c) { return std::string(c.param.name); });

TEST_F(ComboWindow, StartSpeakingSpeaksTheSelection)
{
    selectMiddle();
    popups.choices.push_back(QStringLiteral("Start Speaking"));
    click(box->lineEdit(), QPoint(4, 4), Qt::RightButton);
    EXPECT_EQ(speech.texts(), QStringList({ "23" }));
}

TEST_F(ComboWindow, ContextualClickTakesTheFocusAndShowsOneMenu)
{
    ASSERT_FALSE(box->pHasFocus);
    click(box->lineEdit(), QPoint(4, 4), Qt::RightButton);
    EXPECT_TRUE(box->hasFocus());
    EXPECT_TRUE(box->pHasFocus);
    ASSERT_EQ(popups.menus.size(), 1) << "the program's menu only, not Qt's as well";
    EXPECT_EQ(popups.menus.first().first().caption, QStringLiteral("Undo"));
    EXPECT_FALSE(popups.menus.first().first().enabled) << "nothing to undo yet";
}

TEST_F(ComboWindow, UndoGoesBackThroughTypedTextsCaseChangesIncluded)
{
    box->setEditText(QStringLiteral("ab"));
    box->ResetHistory();
    focusBox();
    // With everything selected the paste turns "ab" into "AB" in one change, which differs in
    // letter case alone.
    box->lineEdit()->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("AB"));
    typeKey(box, Qt::Key_V, Qt::ControlModifier);
    typeText(box, QStringLiteral("c"));
    ASSERT_EQ(box->currentText(), QStringLiteral("ABc"));
    // The first undo takes back the "c", the second the change of case; the third finds no earlier
    // text and leaves "ab".
    for (const QString& expected :
        { QStringLiteral("AB"), QStringLiteral("ab"), QStringLiteral("ab") }) {
        typeKey(box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box->currentText(), expected);
    }
    typeKey(box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(box->currentText(), QStringLiteral("ab")) << "no redo";

    box->ResetHistory();
    popups.choices.push_back(QStringLiteral("Undo"));
    click(box->lineEdit(), QPoint(4, 4), Qt::RightButton);
    EXPECT_FALSE(popups.enabledInLastMenu(QStringLiteral("Undo")));
}

TEST_F(ComboWindow, ChoosingFromTheListIsAChange)
{
    events.clear();
    // Index 2 is the third item, "12". A choice made in code raises TextChanged once, just as an
    // edit does.
    box->setCurrentIndex(2);
    EXPECT_EQ(box->currentText(), QStringLiteral("12"));
    EXPECT_EQ(events, QStringList({ "TextChanged" }));
}

TEST_F(ComboWindow, AMissedChangeIsReportedWhenTheFocusLeaves)
{
    focusBox();
    // Makes the last reported text differ from the box's own, as if a change had gone unnoticed.
    // Leaving the box then reports it, ahead of LostFocus.
    box->LastChangedText = QStringLiteral("stale");
    events.clear();
    other->setFocus();
    ASSERT_TRUE(waitFor([this] { return other->hasFocus(); }));
    EXPECT_EQ(events, QStringList({ "TextChanged", "LostFocus" }));
    EXPECT_FALSE(box->pHasFocus);
}

} // namespace
