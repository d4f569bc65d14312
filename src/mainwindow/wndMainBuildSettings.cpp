/*
 * Opens a build settings sheet for the project window.
 */
#include "mainwindow/wndMain.h"

#include "moviebuild/wndBuildSettings.h"

void wndMain::ShowBuildSettings()
{
    auto* sheet = new wndBuildSettings(this);
    sheet->wParent = this;
    // The project's track goes in before the controls are set up.
    sheet->FTempBackTrack = project_.BackTrackFile;
    sheet->setupControls();
    sheet->ShowWithinTVQ(this, true);
}
