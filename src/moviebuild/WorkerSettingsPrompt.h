#pragma once

#include "platform/media/AudioSettingsPrompt.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class ThreadTVQ;

// The export settings question of a worker's sound conversion: it is put on the
// user-interface thread through the worker's hand-off, while the worker waits. The
// export component's own dialog opens over the dialog parent, or a test's answerer
// answers. No parent (the window has gone or been hidden) answers "cancelled", and so
// does a worker being torn down before the question was put.
class WorkerSettingsPrompt : public media::AudioSettingsPrompt {
public:
    // answerer: null for the component's own dialog. Neither is owned.
    WorkerSettingsPrompt(ThreadTVQ& worker, QPointer<QWidget> dialogParent,
        media::AudioSettingsPrompt* answerer = nullptr);

    [[nodiscard]] std::optional<media::AudioExportSettings> ask(
        const media::AudioExporter& exporter, const media::AudioStreamFormat& source) override;

private:
    ThreadTVQ& worker_;
    QPointer<QWidget> dialogParent_;
    media::AudioSettingsPrompt* answerer_;
};
