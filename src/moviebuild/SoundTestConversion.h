#pragma once

#include "foundation/ThreadTVQ.h"
#include "moviebuild/Engine.h"

#include <QByteArray>
#include <QFileInfo>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

class WorkerSettingsPrompt;

namespace media {
class AudioExporterRegistry;
class AudioSettingsPrompt;
} // namespace media

// Converts a chosen sound once with a project's export component, off the
// user-interface thread, to learn whether the build will be able to use it and to have
// the component's settings asked when none are stored. It works on copies of what it
// was given; read its results once it has stopped. Deleting it waits for the
// conversion to end.
class SoundTestConversion : public ThreadTVQ {
    Q_OBJECT

public:
    struct Request {
        QFileInfo file;
        QString soundType;
        QString soundVend;
        // The project's stored settings; empty lets the settings dialog decide.
        QByteArray settings;
        // Null for the standard exporters.
        const media::AudioExporterRegistry* exporters = nullptr;
        // The window the settings dialog opens over; while it is gone or hidden, the
        // question is answered "cancelled".
        QPointer<QWidget> dialogParent;
        // Answers the settings question in place of the dialog (tests). Not owned.
        media::AudioSettingsPrompt* answerer = nullptr;
    };

    explicit SoundTestConversion(Request request, QObject* parent = nullptr);
    ~SoundTestConversion() override;

    // The results: the converted sound or none, its temporary file (empty on failure),
    // the settings as they stand after the conversion, and the problems met.
    [[nodiscard]] const std::optional<Engine::ConvertedSound>& sound() const { return sound_; }
    [[nodiscard]] const QFileInfo& tempFile() const { return tempFile_; }
    [[nodiscard]] const QByteArray& settings() const { return request_.settings; }
    [[nodiscard]] const QStringList& errors() const { return errors_; }
    [[nodiscard]] const QFileInfo& file() const { return request_.file; }

protected:
    bool Thread_Initialize() override { return true; }
    bool Thread_DoTasks() override;
    void Thread_Finish(bool) override { }

private:
    Request request_;
    std::unique_ptr<WorkerSettingsPrompt> prompt_;
    std::optional<Engine::ConvertedSound> sound_;
    QFileInfo tempFile_;
    QStringList errors_;
};
