#pragma once

#include "foundation/Beep.h"
#include "foundation/ColorPicker.h"
#include "foundation/FileDialogs.h"
#include "foundation/MessageBox.h"
#include "foundation/QuitRequest.h"

#include <QColor>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QWidget>

#include <deque>
#include <functional>
#include <optional>

// Stands in for the person at the screen while it lives: records every message box,
// question, file dialog, colour picker, beep and quit request, answers questions, dialogs and
// pickers from preset queues (questions with the action button, dialogs and pickers with
// "cancelled" once a queue is empty),
// and puts the previous presenters back when it goes.
class RecordingUi final : public MessagePresenter,
                          public FileDialogPresenter,
                          public ColorPickerPresenter,
                          public BeepPlayer,
                          public QuitRequester {
public:
    struct FileDialogRequest {
        enum class Kind { Open, Save, Folder } kind;
        QString title;
        QString prompt;
        QString filter;
        QString suggestedName;
    };

    RecordingUi()
        : previousMessages_(MessagePresenter::install(this))
        , previousDialogs_(FileDialogPresenter::install(this))
        , previousColors_(ColorPickerPresenter::install(this))
        , previousBeep_(BeepPlayer::install(this))
        , previousQuit_(QuitRequester::install(this))
    { }
    ~RecordingUi() override
    {
        MessagePresenter::install(previousMessages_);
        FileDialogPresenter::install(previousDialogs_);
        ColorPickerPresenter::install(previousColors_);
        BeepPlayer::install(previousBeep_);
        QuitRequester::install(previousQuit_);
    }
    RecordingUi(const RecordingUi&) = delete;
    RecordingUi& operator=(const RecordingUi&) = delete;

    // What was shown, in order.
    QList<QString> messages;
    QList<MessageQuestion> questions;
    QList<QWidget*> questionWindows;
    QList<FileDialogRequest> fileDialogs;
    struct ColorRequest {
        QColor start;
        QString prompt;
    };
    QList<ColorRequest> colorRequests;
    int beeps = 0;
    int quitRequests = 0;

    // The next answers; an empty queue answers questions with the action button and
    // dialogs as cancelled.
    std::deque<MessageButton> questionAnswers;
    std::deque<QFileInfo> fileAnswers;
    // Colour pickers: a colour confirms it, nullopt cancels.
    std::deque<std::optional<QColor>> colorAnswers;
    // Runs while each file dialog is open, before it is answered (a test closes a
    // window there, as a person could).
    std::function<void()> whileFileDialogOpen;
    // Runs while each question is open, before it is answered.
    std::function<void()> whileQuestionOpen;

    void showMessage(const QString& text) override { messages.append(text); }

    MessageButton askQuestion(const MessageQuestion& question, QWidget* window) override
    {
        questions.append(question);
        questionWindows.append(window);
        if (whileQuestionOpen) {
            whileQuestionOpen();
        }
        return pop(questionAnswers, MessageButton::Action);
    }

    QFileInfo chooseFileToOpen(
        const QString& title, const QString& prompt, const QString& filter) override
    {
        fileDialogs.append({ FileDialogRequest::Kind::Open, title, prompt, filter, {} });
        if (whileFileDialogOpen) {
            whileFileDialogOpen();
        }
        return pop(fileAnswers, QFileInfo());
    }

    QFileInfo chooseFileToSave(const QString& title, const QString& prompt, const QString& filter,
        const QString& suggestedName) override
    {
        fileDialogs.append({ FileDialogRequest::Kind::Save, title, prompt, filter, suggestedName });
        if (whileFileDialogOpen) {
            whileFileDialogOpen();
        }
        return pop(fileAnswers, QFileInfo());
    }

    QFileInfo chooseFolder(const QString& title, const QString& prompt) override
    {
        fileDialogs.append({ FileDialogRequest::Kind::Folder, title, prompt, {}, {} });
        if (whileFileDialogOpen) {
            whileFileDialogOpen();
        }
        return pop(fileAnswers, QFileInfo());
    }

    std::optional<QColor> pickColor(const QColor& start, const QString& prompt) override
    {
        colorRequests.append({ start, prompt });
        return pop(colorAnswers, std::optional<QColor>());
    }

    void beep() override { ++beeps; }

    void requestQuit() override { ++quitRequests; }

private:
    template <typename T> static T pop(std::deque<T>& queue, T fallback)
    {
        if (queue.empty()) {
            return fallback;
        }
        T next = queue.front();
        queue.pop_front();
        return next;
    }

    MessagePresenter* previousMessages_;
    FileDialogPresenter* previousDialogs_;
    ColorPickerPresenter* previousColors_;
    BeepPlayer* previousBeep_;
    QuitRequester* previousQuit_;
};
