#pragma once

#include "foundation/ThreadTVQ.h"

#include <QByteArray>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class ProgressReporter;
class SlideshowBuild;
class wndProgress;

namespace media {
class AudioSettingsPrompt;
}

// The worker of a movie build. The build start fills it (the project window, the build
// with its copy of the project, its temporary movie and its reserved destination) and
// runs it; it shows the progress sheet over the project window, builds the movie, opens
// the finished movie in the desktop's default application, deletes the temporary movie
// and leaves the rest to the sheet's finish step: the error log and the release of the
// job. It never shows a message box; every problem becomes one text of sErrors.
class ThreadBuildSlideshow : public ThreadTVQ {
    Q_OBJECT

public:
    explicit ThreadBuildSlideshow(QObject* parent = nullptr);
    ~ThreadBuildSlideshow() override;

    // The project window; it implements wndProgress::JobHost.
    QPointer<QWidget> wParent;
    // The error list, in the order met; read once the thread has stopped.
    QStringList sErrors;
    // The build, given before the thread runs.
    std::unique_ptr<SlideshowBuild> build;
    // Keeps the audio export settings in the project window's project after a
    // conversion changed them. Runs on the user-interface thread.
    std::function<void(const QByteArray&)> StoreSoundSettings;

    // Asks for a sound's export settings on the user-interface thread and waits for the
    // answer, for the build's sound conversions to use.
    [[nodiscard]] media::AudioSettingsPrompt& SettingsPrompt();
    // What that prompt asks on the user-interface thread: null for the export
    // component's own dialog over wParent. Tests answer through their own.
    media::AudioSettingsPrompt* SettingsPromptOnUi = nullptr;

    // The progress sheet, once it is shown.
    [[nodiscard]] wndProgress* Sheet() const { return wProg.data(); }

protected:
    [[nodiscard]] bool Thread_Initialize() override;
    [[nodiscard]] bool Thread_DoTasks() override;
    void Thread_Finish(bool result) override;

private:
    class Observer;
    class UiSettingsPrompt;

    [[nodiscard]] bool cancelRequested() const;
    // Opens the finished movie: 0, or the file-system code of why it was not opened.
    [[nodiscard]] std::int32_t launchMovie();

    QPointer<wndProgress> wProg;
    std::shared_ptr<ProgressReporter> reporter_;
    std::unique_ptr<UiSettingsPrompt> prompt_;
};
