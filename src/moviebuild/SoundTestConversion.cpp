/*
 * Runs one sound conversion on a worker thread, with a prompt object carrying the settings
 * question, and keeps its outcome in members.
 */
#include "moviebuild/SoundTestConversion.h"

#include "moviebuild/WorkerSettingsPrompt.h"

// request_ is initialised before prompt_, which reads the member because the parameter has been
// moved from.
SoundTestConversion::SoundTestConversion(Request request, QObject* parent)
    : ThreadTVQ(parent)
    , request_(std::move(request))
    , prompt_(
          std::make_unique<WorkerSettingsPrompt>(*this, request_.dialogParent, request_.answerer))
{ }

SoundTestConversion::~SoundTestConversion()
{
    // The thread must end before the prompt and the results it writes go.
    cancelAndWait();
}

bool SoundTestConversion::Thread_DoTasks()
{
    std::int32_t trackIndex = -1;
    sound_ = Engine::GetValidSoundTrack(request_.file, tempFile_, trackIndex, request_.soundType,
        request_.soundVend, request_.settings, errors_, { request_.exporters, prompt_.get() });
    return sound_.has_value();
}
