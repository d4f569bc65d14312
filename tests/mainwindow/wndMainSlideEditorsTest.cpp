// The slide property and transition editors: each writes one property of the current
// row's slide, through the row's unique ID, and marks the project modified.
#include "mainwindow/SlideWindowFixture.h"

#include "controls/ComboBoxUndo.h"
#include "controls/EditFieldUndo.h"
#include "controls/TimeField.h"
#include "mainwindow/MouseDownPopupMenu.h"
#include "support/RecordingPopups.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

class SlideEditors : public SlideWindow {
protected:
    void SetUp() override
    {
        SlideWindow::SetUp();
        for (const char* name : { "a.png", "b.png", "c.png" }) {
            slides.push_back(addSlide(QString::fromLatin1(name)));
        }
        // Rows c, a, b: the selected row 1 shows the first slide of xSlides.
        window->moveSlideRows({ 2 }, 0);
        list()->SetListIndex(1);
        edited = slides[0];
        window->SetWindowModifiedTVQ(false);
    }

    // The slides as they are now, to see which ones an edit changed.
    [[nodiscard]] std::vector<QRLSlide> snapshot() const
    {
        std::vector<QRLSlide> copies;
        for (const auto& slide : slides) {
            copies.push_back(slide->duplicateMe());
        }
        return copies;
    }

    // Every slide but the edited one is as it was.
    void expectOthersUnchanged(const std::vector<QRLSlide>& before) const
    {
        for (std::size_t i = 0; i < slides.size(); ++i) {
            if (slides[i] != edited) {
                EXPECT_TRUE(*slides[i] == before[i]) << i;
            }
        }
    }

    static void type(QWidget* target, const QString& text)
    {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
        }
    }

    std::vector<std::shared_ptr<QRLSlide>> slides;
    std::shared_ptr<QRLSlide> edited;
};

struct EditorCase {
    const char* name;
    // What the user does with the control.
    std::function<void(wndMain&)> edit;
    // Whether the edited slide holds the new value.
    std::function<bool(const QRLSlide&)> written;
};

const std::vector<EditorCase>& editorCases()
{
    static const std::vector<EditorCase> cases {
        { "duration",
            [](wndMain& w) { w.txtSlideDuration()->SetText(QStringLiteral("00:01:30.25")); },
            [](const QRLSlide& s) { return s.Duration == 90.25; } },
        { "title", [](wndMain& w) { w.txtSlideTitle()->SetText(QStringLiteral("Hello")); },
            [](const QRLSlide& s) { return s.sName == QStringLiteral("Hello"); } },
        { "show title", [](wndMain& w) { w.chkSlideTitleShow()->click(); },
            [](const QRLSlide& s) { return !s.TitleShow; } },
        { "size", [](wndMain& w) { w.cmbSlideTitleSize()->setCurrentIndex(9); },
            [](const QRLSlide& s) { return s.TitleTextSize == 48; } },
        { "position", [](wndMain& w) { w.popSlideTitlePosition()->setCurrentIndex(4); },
            [](const QRLSlide& s) { return s.TitlePosition == QStringLiteral("Middle-Center"); } },
        { "font",
            [](wndMain& w) {
                w.popSlideTitleFont()->setCurrentIndex(w.popSlideTitleFont()->count() - 1);
            },
            [](const QRLSlide& s) { return s.TitleFont != QRLSlide().TitleFont; } },
        { "bold", [](wndMain& w) { w.chkSlideTitleBold()->click(); },
            [](const QRLSlide& s) { return s.TitleBold != QRLSlide().TitleBold; } },
        { "italic", [](wndMain& w) { w.chkSlideTitleItalic()->click(); },
            [](const QRLSlide& s) { return s.TitleItalic != QRLSlide().TitleItalic; } },
        { "underline", [](wndMain& w) { w.chkSlideTitleUnderline()->click(); },
            [](const QRLSlide& s) { return s.TitleUnderline != QRLSlide().TitleUnderline; } },
        { "backdrop", [](wndMain& w) { w.chkSlideTitleBackdrop()->click(); },
            [](const QRLSlide& s) { return s.TitleBackdropShow != QRLSlide().TitleBackdropShow; } },
        { "rounded", [](wndMain& w) { w.chkSlideTitleBackdropRounded()->click(); },
            [](const QRLSlide& s) {
                return s.TitleBackdropRounded != QRLSlide().TitleBackdropRounded;
            } },
        { "shadow", [](wndMain& w) { w.chkSlideTitleShadow()->click(); },
            [](const QRLSlide& s) { return s.TitleShadow != QRLSlide().TitleShadow; } },
        { "loop", [](wndMain& w) { w.chkSlideSoundLoop()->click(); },
            [](const QRLSlide& s) { return s.SoundLoop != QRLSlide().SoundLoop; } },
        { "transition length",
            [](wndMain& w) { w.txtSlideTransitionDuration()->SetText(QStringLiteral(".5")); },
            [](const QRLSlide& s) { return s.TransitionDuration == 0.5; } },
    };
    return cases;
}

// Each editor writes its one property of the selected row's slide only, marks the project
// modified and leaves the editors as the user left them; under assigningValues none writes.
TEST_F(SlideEditors, EachEditorWritesItsPropertyOfTheSelectedRowsSlideOnly)
{
    // The defaults the checks compare with must be what the slides start from.
    ASSERT_TRUE(edited->TitleShow);
    for (const EditorCase& c : editorCases()) {
        SCOPED_TRACE(c.name);
        list()->SetListIndex(1);
        window->SetWindowModifiedTVQ(false);

        const std::vector<QRLSlide> before = snapshot();
        window->assigningValues = true;
        c.edit(*window);
        window->assigningValues = false;
        EXPECT_FALSE(c.written(*edited));
        EXPECT_FALSE(window->GetWindowModifiedTVQ());

        // The controls show the slide again, as a load leaves them.
        window->PerformSelectionChange();
        c.edit(*window);
        EXPECT_TRUE(c.written(*edited));
        EXPECT_TRUE(window->GetWindowModifiedTVQ());
        expectOthersUnchanged(before);

        // Back to the slide's own values for the next case.
        *edited = before[0];
        list()->SetListIndex(-1);
    }
}

// Without a current row nothing is written.
TEST_F(SlideEditors, NoRowNoWrite)
{
    list()->SetListIndex(-1);
    const std::vector<QRLSlide> before = snapshot();
    window->chkSlideTitleBold()->click();
    window->txtSlideTitle()->SetText(QStringLiteral("x"));
    ui.colorAnswers.push_back(QColor(1, 2, 3));
    window->btnSlideBackColor()->click();
    for (std::size_t i = 0; i < slides.size(); ++i) {
        EXPECT_TRUE(*slides[i] == before[i]);
    }
    EXPECT_FALSE(window->GetWindowModifiedTVQ());
}

// Typing goes through the field as it stands: every keystroke writes, and the text is not
// reloaded under the caret.
TEST_F(SlideEditors, TypedTextsWriteAtEveryKeystroke)
{
    QComboBox* size = window->cmbSlideTitleSize();
    size->lineEdit()->clear();
    EXPECT_EQ(edited->TitleTextSize, 0);
    size->lineEdit()->setFocus();
    type(size->lineEdit(), QStringLiteral("3"));
    EXPECT_EQ(edited->TitleTextSize, 3);
    type(size->lineEdit(), QStringLiteral("6"));
    EXPECT_EQ(edited->TitleTextSize, 36);
    EXPECT_EQ(size->currentText(), QStringLiteral("36"));

    // "1" is never completed to "10".
    size->lineEdit()->clear();
    type(size->lineEdit(), QStringLiteral("1"));
    EXPECT_EQ(size->currentText(), QStringLiteral("1"));
    EXPECT_EQ(edited->TitleTextSize, 1);
    size->setCurrentText(QStringLiteral("99999999999"));
    EXPECT_EQ(edited->TitleTextSize, 2147483647);

    QLineEdit* title = window->txtSlideTitle()->lineEdit();
    title->setText(QStringLiteral("Ab"));
    title->setCursorPosition(1);
    type(title, QStringLiteral("x"));
    EXPECT_EQ(edited->sName, QStringLiteral("Axb"));
    EXPECT_EQ(title->cursorPosition(), 2);

    // The length field takes what the loader writes and what the user types.
    for (const auto& [text, seconds] :
        std::vector<std::pair<QString, double>> { { QStringLiteral("2."), 2.0 },
            { QStringLiteral(".5"), 0.5 }, { QStringLiteral("1.3"), 1.3 }, { QString(), 0.0 } }) {
        window->txtSlideTransitionDuration()->SetText(text);
        EXPECT_EQ(window->txtSlideTransitionDuration()->Text(), text);
        EXPECT_DOUBLE_EQ(edited->TransitionDuration, seconds) << text.toStdString();
    }
}

// A cancelled picker changes nothing; a confirmed one writes even the same colour again,
// renews the swatch and marks the project modified.
TEST_F(SlideEditors, ColourButtonsAskThePickerAndWriteWhatIsConfirmed)
{
    const struct {
        QPushButton* (wndMain::*button)() const;
        QColor QRLSlide::*property;
        const char* prompt;
    } cases[] = {
        { &wndMain::btnSlideBackColor, &QRLSlide::BackColor, "Choose a Background Color" },
        { &wndMain::btnSlideTitleTextColor, &QRLSlide::TitleTextColor,
            "Choose a Title Text Color" },
        { &wndMain::btnSlideTitleBackdropColor, &QRLSlide::TitleBackdropColor,
            "Choose a Title Backdrop Color" },
        { &wndMain::btnSlideTitleShadowColor, &QRLSlide::TitleShadowColor,
            "Choose a Title Text Shadow Color" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prompt);
        QPushButton* button = ((*window).*c.button)();
        const QColor start = (*edited).*c.property;
        const std::vector<QRLSlide> before = snapshot();
        window->SetWindowModifiedTVQ(false);
        const qint64 swatch = button->icon().cacheKey();

        ui.colorRequests.clear();
        button->click();
        ASSERT_EQ(ui.colorRequests.size(), 1);
        EXPECT_EQ(ui.colorRequests[0].start, start);
        EXPECT_EQ(ui.colorRequests[0].prompt, QString::fromLatin1(c.prompt));
        EXPECT_EQ((*edited).*c.property, start);
        EXPECT_EQ(button->icon().cacheKey(), swatch);
        EXPECT_FALSE(window->GetWindowModifiedTVQ());

        ui.colorAnswers.push_back(start);
        button->click();
        EXPECT_EQ((*edited).*c.property, start);
        EXPECT_NE(button->icon().cacheKey(), swatch);
        EXPECT_TRUE(window->GetWindowModifiedTVQ());

        ui.colorAnswers.push_back(QColor(12, 34, 56, 78));
        button->click();
        EXPECT_EQ((*edited).*c.property, QColor(12, 34, 56));
        EXPECT_EQ(button->icon().pixmap(45, 20).toImage().pixelColor(10, 10), QColor(12, 34, 56));
        expectOthersUnchanged(before);
    }
}

// The transition popup shows the menu at its own top-left and writes the chosen code.
TEST_F(SlideEditors, TheTransitionMenuWritesTheChosenCode)
{
    RecordingPopups popups;
    MouseDownPopupMenu* popup = window->popSlideTransition();
    const QString shownBefore = popup->currentText();

    EXPECT_TRUE(window->popSlideTransition_MouseDown(5, 5));
    ASSERT_EQ(popups.menus.size(), 1);
    EXPECT_EQ(popups.positions[0], popup->mapToGlobal(QPoint(0, 0)));
    QStringList checked;
    for (const RecordingPopups::Item& item : popups.menus[0]) {
        if (item.checked) {
            checked << item.caption;
        }
    }
    EXPECT_EQ(checked, QStringList { QStringLiteral("Crossfade") });
    EXPECT_EQ(edited->Transition, -1);
    EXPECT_EQ(popup->currentText(), shownBefore);
    EXPECT_FALSE(window->GetWindowModifiedTVQ());

    const std::vector<QRLSlide> before = snapshot();
    const struct {
        const char* item;
        std::int32_t code;
        const char* shown;
    } cases[] = { { "Random Effect", 409, "Random Effect" }, { "Random Wipe", 501, nullptr },
        { "None", 0, "None" }, { "Crossfade", -1, "Crossfade" } };
    for (const auto& c : cases) {
        window->SetWindowModifiedTVQ(false);
        popups.choices.push_back(QString::fromLatin1(c.item));
        EXPECT_TRUE(window->popSlideTransition_MouseDown(5, 5));
        EXPECT_EQ(edited->Transition, c.code) << c.item;
        EXPECT_EQ(popup->count(), 1);
        EXPECT_EQ(popup->currentText(), QRLSlide::TransitionName(c.code));
        if (c.shown != nullptr) {
            EXPECT_EQ(popup->currentText(), QString::fromLatin1(c.shown));
        }
        EXPECT_TRUE(window->GetWindowModifiedTVQ());
    }
    // A wipe of a submenu shows its group's name in front.
    const QString wipe = QRLSlide::TransitionName(1);
    ASSERT_TRUE(wipe.startsWith(QStringLiteral("Wipe - ")));
    popups.choices.push_back(wipe.mid(7));
    EXPECT_TRUE(window->popSlideTransition_MouseDown(5, 5));
    EXPECT_EQ(edited->Transition, 1);
    EXPECT_EQ(popup->currentText(), wipe);

    // The checked item chosen again still marks the project modified.
    window->SetWindowModifiedTVQ(false);
    popups.choices.push_back(QStringLiteral("Random Wipe"));
    EXPECT_TRUE(window->popSlideTransition_MouseDown(5, 5));
    EXPECT_EQ(edited->Transition, 501);
    EXPECT_TRUE(window->GetWindowModifiedTVQ());
    expectOthersUnchanged(before);
}

} // namespace
