#include "foundation/WindowTVQ.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

#include "support/TimeLimit.h"
#include "support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

// Qt's own entry for a key from the window system: the key reaches the focused control
// and the shortcut map exactly as a typed one does.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
    Qt::KeyboardModifiers modifiers, const QString& text = QString(), bool autorepeat = false,
    ushort count = 1);

namespace {

using namespace std::chrono_literals;

constexpr auto kLimit = 20s;

class ModalWindow : public WindowTVQ {
public:
    explicit ModalWindow(QWidget* parent = nullptr)
        : WindowTVQ(parent)
    {
        resize(200, 120);
    }

    bool refuseClose = false;
    bool closeInOpen = false;

protected:
    void Open() override
    {
        if (closeInOpen) {
            close();
        }
    }
    bool CancelClose() override { return refuseClose; }
};

// Runs `action` once the loop of a modal call is running.
void whenRunning(QObject* context, const std::function<void()>& action)
{
    QTimer::singleShot(0, context, action);
}

TEST(WindowTVQModal, ShowModalRunsUntilTheWindowHasClosedThenTheWindowIsGone)
{
    auto* window = new ModalWindow;
    const QPointer<ModalWindow> guard(window);
    Qt::WindowModality modalityWhileShown = Qt::NonModal;
    int closeAttempts = 0;
    window->refuseClose = true;
    // A refused close keeps the call running; the next close ends it.
    const std::function<void()> tryClose = [&] {
        modalityWhileShown = window->windowModality();
        ++closeAttempts;
        window->close();
        if (closeAttempts == 1) {
            EXPECT_TRUE(window->isVisible());
            window->refuseClose = false;
            whenRunning(window, tryClose);
        }
    };
    whenRunning(window, tryClose);

    runWithinTimeLimit("ShowModal", kLimit, [&] { window->ShowModal(); });

    EXPECT_EQ(closeAttempts, 2);
    EXPECT_EQ(modalityWhileShown, Qt::ApplicationModal);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "a closed window is gone";
}

TEST(WindowTVQModal, ShowModalReturnsWhenTheWindowIsHiddenAndKeepsAWindowThatIsNotDeletedOnClose)
{
    ModalWindow window;
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    whenRunning(&window, [&] { window.hide(); });
    runWithinTimeLimit("ShowModal", kLimit, [&] { window.ShowModal(); });
    EXPECT_FALSE(window.isVisible());

    // It can be shown modally again.
    whenRunning(&window, [&] { window.close(); });
    runWithinTimeLimit("ShowModal again", kLimit, [&] { window.ShowModal(); });
    EXPECT_FALSE(window.isVisible());
}

TEST(WindowTVQModal, AWindowThatClosesWhileOpeningReturnsAtOnce)
{
    auto* window = new ModalWindow;
    window->closeInOpen = true;
    const QPointer<ModalWindow> guard(window);
    runWithinTimeLimit("ShowModal", kLimit, [&] { window->ShowModal(); });
    if (guard) {
        EXPECT_FALSE(guard->isVisible());
        delete guard.data();
    }
}

TEST(WindowTVQModal, ASheetIsWindowModalToItsParentAndNestsInsideAModalWindow)
{
    auto* parent = new ModalWindow;
    const QPointer<ModalWindow> parentGuard(parent);
    QPointer<ModalWindow> sheet;
    QWidget* sheetParent = nullptr;
    Qt::WindowModality sheetModality = Qt::NonModal;
    QStringList order;

    whenRunning(parent, [&] {
        sheet = new ModalWindow;
        whenRunning(sheet, [&] {
            sheetParent = sheet->parentWidget();
            sheetModality = sheet->windowModality();
            EXPECT_TRUE(sheet->isWindow());
            sheet->close();
        });
        sheet->ShowModalWithin(parent);
        order << QStringLiteral("sheet returned");
        EXPECT_TRUE(parent->isVisible()) << "the sheet's end leaves its parent running";
        parent->close();
    });
    runWithinTimeLimit("ShowModal", kLimit, [&] { parent->ShowModal(); });
    order << QStringLiteral("window returned");

    EXPECT_EQ(sheetParent, parentGuard.data());
    EXPECT_EQ(sheetModality, Qt::WindowModal);
    EXPECT_EQ(order, (QStringList { "sheet returned", "window returned" }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull());
    EXPECT_TRUE(parentGuard.isNull());
}

TEST(WindowTVQModal, ASheetWhoseParentIsDeletedReturns)
{
    auto* parent = new ModalWindow;
    parent->show();
    auto* sheet = new ModalWindow;
    const QPointer<ModalWindow> sheetGuard(sheet);
    whenRunning(sheet, [parent] { parent->deleteLater(); });
    runWithinTimeLimit("ShowModalWithin", kLimit, [&] { sheet->ShowModalWithin(parent); });
    EXPECT_TRUE(sheetGuard.isNull()) << "the sheet went with its parent";
}

// A window with a line field, a multi-line field, a check box and both buttons.
class ButtonWindow : public WindowTVQ {
public:
    ButtonWindow()
    {
        auto* content = new QWidget(this);
        setCentralWidget(content);
        line = new QLineEdit(content);
        line->setGeometry(10, 10, 150, 22);
        multiLine = new QPlainTextEdit(content);
        multiLine->setGeometry(10, 40, 150, 60);
        check = new QCheckBox(QStringLiteral("Option"), content);
        check->setGeometry(10, 110, 150, 18);
        cancel = new QPushButton(QStringLiteral("Cancel"), content);
        cancel->setGeometry(10, 140, 80, 24);
        done = new QPushButton(QStringLiteral("Done"), content);
        done->setGeometry(100, 140, 80, 24);
        connect(cancel, &QPushButton::clicked, this, [this] { ++cancelClicks; });
        connect(done, &QPushButton::clicked, this, [this] { ++doneClicks; });
        resize(200, 180);
    }

    QLineEdit* line = nullptr;
    QPlainTextEdit* multiLine = nullptr;
    QCheckBox* check = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* done = nullptr;
    int cancelClicks = 0;
    int doneClicks = 0;
};

bool showAndActivate(QWidget* window)
{
    window->show();
    window->activateWindow();
    return waitFor([window] { return window->isActiveWindow(); });
}

void pressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers)
{
    qt_handleKeyEvent(window->windowHandle(), QEvent::KeyPress, key, modifiers);
    qt_handleKeyEvent(window->windowHandle(), QEvent::KeyRelease, key, modifiers);
}

enum class Focus { Line, MultiLine, Check, CancelButton };

struct KeyCase {
    const char* name;
    Focus focus;
    int key;
    Qt::KeyboardModifiers modifiers;
    int doneClicks;
    int cancelClicks;
};

class DefaultAndCancelButtons : public testing::TestWithParam<KeyCase> { };

TEST_P(DefaultAndCancelButtons, AreTheWindowsReturnAndEscape)
{
    const KeyCase& c = GetParam();
    ButtonWindow window;
    window.SetDefaultButton(window.done);
    window.SetCancelButton(window.cancel);
    ASSERT_TRUE(showAndActivate(&window));
    QWidget* focus = c.focus == Focus::Line ? static_cast<QWidget*>(window.line)
        : c.focus == Focus::MultiLine       ? window.multiLine
        : c.focus == Focus::Check           ? static_cast<QWidget*>(window.check)
                                            : window.cancel;
    focus->setFocus();
    ASSERT_TRUE(waitFor([focus] { return focus->hasFocus(); }));

    pressKey(&window, c.key, c.modifiers);

    EXPECT_EQ(window.doneClicks, c.doneClicks);
    EXPECT_EQ(window.cancelClicks, c.cancelClicks);
}

INSTANTIATE_TEST_SUITE_P(Keys, DefaultAndCancelButtons,
    testing::Values(KeyCase { "ReturnInALineField", Focus::Line, Qt::Key_Return, {}, 1, 0 },
        KeyCase { "KeypadEnter", Focus::Line, Qt::Key_Enter, Qt::KeypadModifier, 1, 0 },
        KeyCase { "ReturnOnACheckBox", Focus::Check, Qt::Key_Return, {}, 1, 0 },
        KeyCase { "ReturnOnAnotherButton", Focus::CancelButton, Qt::Key_Return, {}, 1, 0 },
        KeyCase { "ReturnInAMultiLineField", Focus::MultiLine, Qt::Key_Return, {}, 0, 0 },
        KeyCase { "ShiftReturn", Focus::Line, Qt::Key_Return, Qt::ShiftModifier, 0, 0 },
        KeyCase { "Escape", Focus::Line, Qt::Key_Escape, {}, 0, 1 },
        KeyCase { "EscapeInAMultiLineField", Focus::MultiLine, Qt::Key_Escape, {}, 0, 1 }),
    [](const testing::TestParamInfo<KeyCase>& c) { return std::string(c.param.name); });

TEST(WindowTVQButtons, HiddenDisabledOrUnsetButtonsArePressedByNoKey)
{
    ButtonWindow window;
    ASSERT_TRUE(showAndActivate(&window));
    window.line->setFocus();
    ASSERT_TRUE(waitFor([&] { return window.line->hasFocus(); }));

    // A main window gives the keys to no button by itself.
    pressKey(&window, Qt::Key_Return, {});
    pressKey(&window, Qt::Key_Escape, {});
    EXPECT_EQ(window.doneClicks + window.cancelClicks, 0);

    window.SetDefaultButton(window.done);
    window.SetCancelButton(window.cancel);
    window.done->setEnabled(false);
    window.cancel->hide();
    pressKey(&window, Qt::Key_Return, {});
    pressKey(&window, Qt::Key_Escape, {});
    EXPECT_EQ(window.doneClicks + window.cancelClicks, 0);

    window.done->setEnabled(true);
    window.cancel->show();
    pressKey(&window, Qt::Key_Return, {});
    pressKey(&window, Qt::Key_Escape, {});
    EXPECT_EQ(window.doneClicks, 1);
    EXPECT_EQ(window.cancelClicks, 1);

    // Cleared: the keys press nothing again, and the button loses the default look.
    window.SetDefaultButton(nullptr);
    window.SetCancelButton(nullptr);
    EXPECT_FALSE(window.done->isDefault());
    pressKey(&window, Qt::Key_Return, {});
    pressKey(&window, Qt::Key_Escape, {});
    EXPECT_EQ(window.doneClicks, 1);
    EXPECT_EQ(window.cancelClicks, 1);
}

TEST(WindowTVQButtons, ANewDefaultButtonTakesTheLookFromTheOldAndADeletedOneIsForgotten)
{
    ButtonWindow window;
    window.SetDefaultButton(window.cancel);
    EXPECT_TRUE(window.cancel->isDefault());
    window.SetDefaultButton(window.done);
    EXPECT_FALSE(window.cancel->isDefault());
    EXPECT_TRUE(window.done->isDefault());
    EXPECT_EQ(window.DefaultButton(), window.done);

    window.SetCancelButton(window.cancel);
    delete window.done;
    delete window.cancel;
    EXPECT_EQ(window.DefaultButton(), nullptr);
    EXPECT_EQ(window.CancelButton(), nullptr);
    ASSERT_TRUE(showAndActivate(&window));
    window.line->setFocus();
    pressKey(&window, Qt::Key_Return, {});
    pressKey(&window, Qt::Key_Escape, {});
}

} // namespace
