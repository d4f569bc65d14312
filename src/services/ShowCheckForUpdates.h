#pragma once

namespace GlobalMethods {

// Starts an update check, through the update framework when it loaded at start-up and
// over HTTP otherwise, and returns at once: the outcome arrives later. A check asked for
// while another runs is refused (with a message when the user asked for it).
// userInitiated: the user asked for the check, so every outcome is told.
void ShowCheckForUpdates(bool userInitiated);

} // namespace GlobalMethods
