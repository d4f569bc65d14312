/*
 * Carries a settings question from a worker thread to the user-interface thread and brings the
 * answer back: ask() copies the exporter, hands a closure to callOnUiThread and merges the kinds
 * of empty answer into one.
 */
#include "moviebuild/WorkerSettingsPrompt.h"

#include "foundation/ThreadTVQ.h"
#include "platform/media/AudioExporter.h"

#include <memory>

WorkerSettingsPrompt::WorkerSettingsPrompt(
    ThreadTVQ& worker, QPointer<QWidget> dialogParent, media::AudioSettingsPrompt* answerer)
    : worker_(worker)
    , dialogParent_(std::move(dialogParent))
    , answerer_(answerer)
{ }

std::optional<media::AudioExportSettings> WorkerSettingsPrompt::ask(
    const media::AudioExporter& exporter, const media::AudioStreamFormat& source)
{
    // The question may be put after the worker stopped waiting, so it owns what it shows.
    auto shown
        = std::make_shared<const media::AudioExporter>(exporter.subType(), exporter.manufacturer(),
            exporter.name(), exporter.info(), exporter.version(), exporter.muxerName(),
            exporter.fileExtension(), exporter.codecChoices(), exporter.defaultSettings());
    auto answer = worker_.callOnUiThread(
        [shown, source, answerer = answerer_,
            parent = dialogParent_]() -> std::optional<media::AudioExportSettings> {
            // Looked at when the question is put, not when it is queued, because the window may
            // close or hide in between.
            if (!parent || !parent->isVisible()) {
                return std::nullopt;
            }
            if (answerer != nullptr) {
                return answerer->ask(*shown, source);
            }
            media::DialogAudioSettingsPrompt dialog(parent.data());
            return dialog.ask(*shown, source);
        });
    // The outer optional is empty when the call gave no result, the inner one when no settings
    // were chosen.
    return answer ? *answer : std::nullopt;
}
