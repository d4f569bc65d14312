#pragma once

#include "platform/cf/ObjectTable.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <QHash>

#include <cstdint>
#include <optional>
#include <span>

// Events of the window-toolbar layer: a class, a kind and typed 32-bit parameters, sent
// to the handlers installed on a target (a toolbar, an item or a window). Only the
// user-interface thread sends and handles them.
namespace toolbox {

class Event {
public:
    Event(std::uint32_t eventClass, std::uint32_t eventKind)
        : class_(eventClass)
        , kind_(eventKind)
    { }

    [[nodiscard]] std::uint32_t eventClass() const { return class_; }
    [[nodiscard]] std::uint32_t eventKind() const { return kind_; }
    void setParameter(std::uint32_t name, std::uint32_t type, std::int32_t value)
    {
        parameters_.insert(name, { type, value });
    }
    // The value of the parameter of that name, when it has that type.
    [[nodiscard]] std::optional<std::int32_t> parameter(
        std::uint32_t name, std::uint32_t type) const
    {
        const auto found = parameters_.constFind(name);
        if (found == parameters_.constEnd() || found->type != type) {
            return std::nullopt;
        }
        return found->value;
    }

private:
    struct Parameter {
        std::uint32_t type = 0;
        std::int32_t value = 0;
    };
    std::uint32_t class_;
    std::uint32_t kind_;
    QHash<std::uint32_t, Parameter> parameters_;
};

using EventRef = Event*;
// An installed object (a toolbar, an item, a window) receives events.
using EventTargetRef = cf::Ref;
// A handler answers kEventNotHandledErr for an event it leaves to the next handler (and
// at last to the layer itself); any other answer ends the sending. It must not throw.
using EventHandlerProc = OSStatus (*)(EventRef event, std::int32_t userData) noexcept;

[[nodiscard]] std::uint32_t getEventClass(const Event* event);
[[nodiscard]] std::uint32_t getEventKind(const Event* event);
// The parameter's value, when the event holds one of that name and type; parameters that
// are references lend them (not retained).
[[nodiscard]] OSStatus getEventParameter(
    const Event* event, std::uint32_t name, std::uint32_t type, std::int32_t* value);
// Test seam: "setEventParameter".
[[nodiscard]] OSStatus setEventParameter(
    Event* event, std::uint32_t name, std::uint32_t type, std::int32_t value);

// Installs a handler for the listed events of the target; handlers stay for the target's
// life and the latest installed is asked first. Test seam: "installEventHandler".
[[nodiscard]] OSStatus installEventHandler(EventTargetRef target, EventHandlerProc handler,
    std::span<const EventTypeSpec> types, std::int32_t userData);

// Hands the event to the target's handlers, latest first, until one answers other than
// kEventNotHandledErr; returns that answer, kEventNotHandledErr when none did.
OSStatus sendEventToEventTarget(EventRef event, EventTargetRef target);

} // namespace toolbox
