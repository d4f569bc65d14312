#pragma once

#include "platform/toolbox/ToolboxEvent.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class HIToolbar;
class WindowTVQ;

// Joins the toolbar layer's events to the program's toolbar objects. HIToolbar installs
// the first four functions on its toolbar and HIToolbarItem the last on each item it
// makes; each finds the HIToolbar behind the reference it is given (the user data) in
// the registry of live toolbars and turns the event into a call of that object, which
// raises the toolbar's events to its window. A callback answers 0 for an event it
// handled and kEventNotHandledErr otherwise, so that the layer goes on to its own
// handling; nothing the toolbar's window does, an exception included, leaves a callback.
namespace HIToolbarModule {

// 'tbar' 1: fills the request's array with the toolbar's default identifiers.
toolbox::OSStatus GetDefaultIdentifiers(toolbox::EventRef event, std::int32_t userData) noexcept;
// 'tbar' 2: fills the request's array with the toolbar's registered identifiers.
toolbox::OSStatus GetAllowedIdentifiers(toolbox::EventRef event, std::int32_t userData) noexcept;
// 'tbar' 3: makes an item of the requested identifier when the window accepts it.
toolbox::OSStatus CreateToolbarItem(toolbox::EventRef event, std::int32_t userData) noexcept;
// 'tbar' 5 to 9 on a toolbar: raises the matching change event. 'tbit' 8 on an item:
// raises the toolbar's ItemClicked with the item's identifier.
toolbox::OSStatus ToolbarDelegate(toolbox::EventRef event, std::int32_t userData) noexcept;

// The registry of live toolbars, matched by toolbar reference.
[[nodiscard]] std::int32_t IndexOf(const HIToolbar& toolbar);
void Append(HIToolbar& toolbar);
void Remove(const HIToolbar& toolbar);
[[nodiscard]] HIToolbar* FindToolbar(std::int32_t handle);

// The value of a four-character code: its first four bytes, the first the most
// significant, on any processor. A code of fewer than four bytes is shown as a fault of
// the program and its missing bytes count as 0.
[[nodiscard]] std::uint32_t OSTypeToUInt32(const QByteArray& code);
// The four characters of a code in the order its bytes lie in memory on this processor
// (reversed where the least significant byte comes first), and back.
[[nodiscard]] QString SmartReverse(const QString& s);

// Records the unified title-and-toolbar look on the window.
void SetHasUnifiedLook(WindowTVQ& window, bool value);

} // namespace HIToolbarModule
