#pragma once

#include "platform/cf/ObjectTable.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <cstdint>

class QMainWindow;

// Windows as the window-toolbar layer knows them. Only the user-interface thread calls
// these.
namespace toolbox {

// The window's reference: a handle of the layer's table that names the window for as
// long as it lives (the window holds it and releases it when it is destroyed). Always
// the same for one window; 0 for no window.
[[nodiscard]] cf::Ref windowRef(QMainWindow* window);

// Attaches the toolbar to the window (the window retains it), hidden, as the window's
// first QToolBar, neither movable nor floatable; 0 detaches the window's toolbar. A
// toolbar serves one window. The toolbar's items are made when it first shows, or when
// they are first asked for, never inside this call. Test seam: "setWindowToolbar".
[[nodiscard]] OSStatus setWindowToolbar(cf::Ref window, cf::Ref toolbar);
// The attached toolbar (not retained); 0 when none.
[[nodiscard]] cf::Ref getWindowToolbar(cf::Ref window);
// Shows or hides the attached toolbar; the window manager decides on animation. Test
// seam: "showHideWindowToolbar".
[[nodiscard]] OSStatus showHideWindowToolbar(cf::Ref window, bool show, bool animate);
[[nodiscard]] bool isWindowToolbarVisible(cf::Ref window);

// Window attributes (kWindowToolbarButtonAttribute, ...), recorded and read back; they
// change nothing on this desktop. Test seam: "changeWindowAttributes".
[[nodiscard]] OSStatus changeWindowAttributes(
    cf::Ref window, std::uint32_t setAttributes, std::uint32_t clearAttributes);
[[nodiscard]] std::uint32_t getWindowAttributes(cf::Ref window);

// Recorded; Qt tracks drags of the window's controls by itself. Test seam:
// "setAutomaticControlDragTrackingEnabledForWindow".
[[nodiscard]] OSStatus setAutomaticControlDragTrackingEnabledForWindow(
    cf::Ref window, bool enabled);

} // namespace toolbox
