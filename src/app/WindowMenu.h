#pragma once

class WindowTVQ;

namespace GlobalMethods {

// Rebuilds the window list at the end of that window's Window menu from the program's
// window order, frontmost first: one entry per window that is neither floating nor a
// sheet and wants to be listed, its text the title as the user reads it, its tag the
// window's handle, the frontmost window checked unless it is minimised. Enables Bring
// All to Front while a window that is not floating is not minimised.
void CreateWindowMenuEnable(WindowTVQ& window);

} // namespace GlobalMethods
