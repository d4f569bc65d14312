#pragma once

#include <QString>

class QWidget;

enum class MessageIcon { Note, Caution, Stop, Question };

// Which button ended a question: the action (default) button, the cancel button (also
// Escape) or the alternate button.
enum class MessageButton { Action, Cancel, Alternate };

// A question with up to three buttons: the framework's message dialog, and its message
// box with buttons (Yes as the action button, No as the alternate).
struct MessageQuestion {
    QString title;
    QString message;
    QString explanation;
    MessageIcon icon = MessageIcon::Note;
    QString actionCaption = QStringLiteral("OK");
    bool cancelVisible = false;
    QString cancelCaption = QStringLiteral("Cancel");
    bool alternateVisible = false;
    QString alternateCaption;
};

// Every message box and message dialog of the program goes through the installed
// presenter, so a test can record what would have been shown and answer the questions.
// All texts are shown as plain text.
class MessagePresenter {
public:
    virtual ~MessagePresenter() = default;

    // A modal box with the text and one button that dismisses it.
    virtual void showMessage(const QString& text) = 0;
    // A modal question; with a window, modal to that window (a sheet).
    [[nodiscard]] virtual MessageButton askQuestion(
        const MessageQuestion& question, QWidget* window)
        = 0;

    // The installed presenter, else the desktop's own dialogs.
    [[nodiscard]] static MessagePresenter& current();
    // Installs a presenter (not owned; nullptr restores the desktop's own) and returns
    // the one that was installed before (nullptr for the desktop's own).
    static MessagePresenter* install(MessagePresenter* presenter);
};

// The framework's plain modal message box: the text as it stands, one OK button.
void showMessageBox(const QString& text);

// The framework's message dialog (and message box with buttons); returns the button.
[[nodiscard]] MessageButton askMessageDialog(
    const MessageQuestion& question, QWidget* window = nullptr);

namespace GlobalMethods {

// Shows a user-facing error or warning: NUL characters removed and, with swapQuotes,
// every apostrophe (') turned into a double quote, then the plain message box. Returns
// once the user has dismissed it. A worker (ThreadTVQ) may call it too: the box runs on
// the user-interface thread while the worker waits, and a worker torn down meanwhile
// stops waiting. The workers collect their texts instead.
void MsgBoxUTF8(const QString& message, bool swapQuotes);

} // namespace GlobalMethods
