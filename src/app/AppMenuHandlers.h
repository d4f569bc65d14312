#pragma once

// Registers the application object's menu handlers by item name: Preferences, About,
// Check for Updates, Help, Report a Bug, Special Characters, Open Recent, Bring All to
// Front, the window list, New and Open. Run once, after the application object exists and before
// the event loop starts.
void _ApplicationAddMenuHandlers();
