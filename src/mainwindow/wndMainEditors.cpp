// The editor pages' handlers.
#include "mainwindow/wndMain.h"

void wndMain::txtSlideDuration_TextChange() { }
void wndMain::btnSlideBackColor_Action() { }
void wndMain::txtSlideTitle_TextChange() { }
void wndMain::chkSlideTitleShow_Action() { }
void wndMain::btnSlideTitleTextColor_Action() { }
void wndMain::popSlideTitlePosition_Change() { }
void wndMain::popSlideTitleFont_Change() { }
void wndMain::chkSlideTitleBold_Action() { }
void wndMain::chkSlideTitleItalic_Action() { }
void wndMain::chkSlideTitleUnderline_Action() { }
void wndMain::chkSlideTitleBackdrop_Action() { }
void wndMain::btnSlideTitleBackdropColor_Action() { }
void wndMain::chkSlideTitleBackdropRounded_Action() { }
void wndMain::chkSlideTitleShadow_Action() { }
void wndMain::btnSlideTitleShadowColor_Action() { }

bool wndMain::popSlideTransition_MouseDown(qint32 /*x*/, qint32 /*y*/)
{
    return false;
}

void wndMain::btnSlideTransitionPreview_Action() { }
void wndMain::txtSlideTransitionDuration_TextChange() { }
void wndMain::cvsSlideSoundAdd_Action(qint32 /*x*/, qint32 /*y*/) { }
void wndMain::cvsSlideSoundRemove_Action(qint32 /*x*/, qint32 /*y*/) { }
void wndMain::chkSlideSoundLoop_Action() { }
void wndMain::cmbSlideTitleSize_TextChanged() { }

void wndMain::setupControls()
{
    const bool wasAssigning = assigningValues;
    assigningValues = true;
    // The slide list and the editor pages are set up here once they are placed.
    assigningValues = wasAssigning;
}
