#pragma once

#include "platform/cf/ObjectTable.h"
#include "platform/toolbox/ToolboxEvent.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <cstdint>

// The window-toolbar layer: window toolbars of identified items shown as a QToolBar of
// QActions.
//
// Toolbars and items are objects of the core object layer (cf). A toolbar learns its
// items from events sent to the handlers installed on it: which identifiers form its
// default set, which it allows, and a new item for an identifier. A request for a new
// item that no handler answers is answered by the layer itself for its standard
// identifiers (separator, space, flexible space, customize; ToolboxTypes.h). A toolbar
// is filled once, when it first shows in its window or its items are first asked for:
// from the layout it saved when it saves its layout (kToolbarAutoSavesConfig) and one is
// stored, else from its default set. A saved layout is outside input: identifiers that
// are neither allowed nor standard are dropped, and an unreadable layout means the
// default set.
//
// A configurable toolbar (kToolbarIsConfigurable) opens a customization sheet on the
// command kCommandCustomizeToolbar: add, remove and order the allowed items, choose the
// display mode and size, or go back to the default set. A toolbar that saves its layout
// keeps it in the program's preferences domain under the toolbar's identifier after
// every change; the next toolbar of that identifier starts from it.
//
// Only the user-interface thread calls the layer. Calls with a handle that names no
// object of the right kind fail with kParamErr.
namespace toolbox {

// A new toolbar of the identifier (a string), owned by the caller. Test seam:
// "toolbarCreate".
[[nodiscard]] OSStatus toolbarCreate(
    cf::Ref identifier, std::uint32_t attributes, cf::Ref* toolbar);
// The toolbar as the target of its events; 0 for a handle that names no toolbar.
[[nodiscard]] EventTargetRef getControlEventTarget(cf::Ref toolbar);
// A new string the caller owns. Test seam: "toolbarCopyIdentifier".
[[nodiscard]] OSStatus toolbarCopyIdentifier(cf::Ref toolbar, cf::Ref* identifier);

// kDisplayMode... and kDisplaySize... values. Test seams: "toolbarSetDisplayMode",
// "toolbarGetDisplayMode", "toolbarSetDisplaySize", "toolbarGetDisplaySize".
[[nodiscard]] OSStatus toolbarSetDisplayMode(cf::Ref toolbar, std::int32_t mode);
[[nodiscard]] OSStatus toolbarGetDisplayMode(cf::Ref toolbar, std::int32_t* mode);
[[nodiscard]] OSStatus toolbarSetDisplaySize(cf::Ref toolbar, std::int32_t size);
[[nodiscard]] OSStatus toolbarGetDisplaySize(cf::Ref toolbar, std::int32_t* size);

// Test seams: "toolbarChangeAttributes", "toolbarGetAttributes".
[[nodiscard]] OSStatus toolbarChangeAttributes(
    cf::Ref toolbar, std::uint32_t setAttributes, std::uint32_t clearAttributes);
[[nodiscard]] OSStatus toolbarGetAttributes(cf::Ref toolbar, std::uint32_t* attributes);

// A new array (owned by the caller) of the items now in the toolbar, in order; the array
// retains them. Test seam: "toolbarCopyItems".
[[nodiscard]] OSStatus toolbarCopyItems(cf::Ref toolbar, cf::Ref* items);
// The toolbar retains the item; an item serves one toolbar. Test seams:
// "toolbarAppendItem", "toolbarInsertItemAtIndex", "toolbarRemoveItemAtIndex".
[[nodiscard]] OSStatus toolbarAppendItem(cf::Ref toolbar, cf::Ref item);
[[nodiscard]] OSStatus toolbarInsertItemAtIndex(cf::Ref toolbar, cf::Ref item, std::int32_t index);
[[nodiscard]] OSStatus toolbarRemoveItemAtIndex(cf::Ref toolbar, std::int32_t index);

// Carries out a command of the layer (kCommandCustomizeToolbar) for the active window;
// kEventNotHandledErr for any other command, or when the active window has no toolbar
// that takes it. Test seam: "processHICommand".
[[nodiscard]] OSStatus processHICommand(const HICommand& command);

} // namespace toolbox
