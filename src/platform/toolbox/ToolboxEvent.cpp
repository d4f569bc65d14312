/*
 * Carries typed events from senders to the handlers installed on a target object. A handler is
 * stored on its target with the event types it wants; sending walks that list backwards and stops
 * at the first answer other than kEventNotHandledErr. Parameters travel in the event itself, so a
 * handler can reply by setting one that the sender reads afterwards.
 */
#include "platform/toolbox/ToolboxEvent.h"

#include "platform/cf/CallFailures.h"
#include "platform/toolbox/ToolboxObjects.h"

#include <algorithm>

namespace toolbox {

std::uint32_t getEventClass(const Event* event)
{
    return event == nullptr ? 0 : event->eventClass();
}

std::uint32_t getEventKind(const Event* event)
{
    return event == nullptr ? 0 : event->eventKind();
}

// A parameter stored under the name with another type counts as not found. On failure the caller's
// value is left untouched.
OSStatus getEventParameter(
    const Event* event, std::uint32_t name, std::uint32_t type, std::int32_t* value)
{
    if (event == nullptr || value == nullptr) {
        return kParamErr;
    }
    const std::optional<std::int32_t> found = event->parameter(name, type);
    if (!found) {
        return kEventParameterNotFoundErr;
    }
    *value = *found;
    return kNoErr;
}

OSStatus setEventParameter(Event* event, std::uint32_t name, std::uint32_t type, std::int32_t value)
{
    if (const auto failure = cf::injectedFailure("setEventParameter")) {
        return *failure;
    }
    if (event == nullptr) {
        return kParamErr;
    }
    // Replaces a parameter already held under this name, even one of another type.
    event->setParameter(name, type, value);
    return kNoErr;
}

OSStatus installEventHandler(EventTargetRef target, EventHandlerProc handler,
    std::span<const EventTypeSpec> types, std::int32_t userData)
{
    if (const auto failure = cf::injectedFailure("installEventHandler")) {
        return *failure;
    }
    const auto object = cf::lookupAs<detail::EventTargetObject>(target);
    if (object == nullptr || handler == nullptr || types.empty()) {
        return kParamErr;
    }
    // The types are copied, so the caller's array need not outlive the call. Installing the same
    // handler twice makes two entries, each asked in turn.
    object->handlers.push_back({ handler, { types.begin(), types.end() }, userData });
    return kNoErr;
}

OSStatus sendEventToEventTarget(EventRef event, EventTargetRef target)
{
    if (event == nullptr || !cf::isLive(target)) {
        return kParamErr;
    }
    const auto object = cf::lookupAs<detail::EventTargetObject>(target);
    if (object == nullptr) {
        return kParamErr;
    }
    // Handlers may install further handlers or release the target while they run.
    const detail::Retained keep(target);
    // Walks a copy, because a handler that installs another one may reallocate the target's
    // vector. The newcomer is first asked at the next sending.
    const std::vector<detail::EventTargetObject::Handler> handlers = object->handlers;
    for (auto handler = handlers.rbegin(); handler != handlers.rend(); ++handler) {
        const bool listed = std::any_of(
            handler->types.begin(), handler->types.end(), [event](const EventTypeSpec& spec) {
                return spec.eventClass == getEventClass(event)
                    && spec.eventKind == getEventKind(event);
            });
        if (!listed) {
            continue;
        }
        const OSStatus status = handler->proc(event, handler->userData);
        // An error code ends the sending just as kNoErr does.
        if (status != kEventNotHandledErr) {
            return status;
        }
    }
    return kEventNotHandledErr;
}

} // namespace toolbox
