// The project window's toolbars.
#include "mainwindow/wndMain.h"

#include "controls/SegmentedControl.h"
#include "controls/UtilityButtonBar.h"
#include "foundation/EdgeLocks.h"
#include "foundation/LocalImages.h"
#include "foundation/appPreferences.h"
#include "mainwindow/ProjectWindowToolbar.h"
#include "mainwindow/SlideListBox.h"
#include "toolbar/VLToolbarButton.h"
#include "toolbar/VLToolbarController.h"
#include "toolbar/VLToolbarFlexibleSpace.h"
#include "toolbar/VLToolbarSeparator.h"

#include <QStackedWidget>

void wndMain::ToolbarInitialize()
{
    ToolbarControl()->InitWithView(appPreferences::winMainToolbarView);
    ToolbarControl()->Hide(true);
}

void wndMain::macToolbarMainRevision3_Error(std::int32_t /*code*/) { }

void wndMain::macToolbarMainRevision3_DefaultItems(QStringList& /*identifiers*/) { }

bool wndMain::macToolbarMainRevision3_ItemCreated(HIToolbarItem& /*item*/)
{
    return false;
}

void wndMain::macToolbarMainRevision3_ItemClicked(const QString& /*identifier*/) { }

void wndMain::ToolbarControl_ViewChanged(qint32 /*view*/) { }

void wndMain::ToolbarControl_ToolbarHidden(bool hidden, qint32 height)
{
    // The content's own size changes are applied first, so the heights below are the
    // final ones.
    locks_->Apply();
    const int shift = hidden ? -height : height;
    for (QWidget* control : { static_cast<QWidget*>(lstSlides()),
             static_cast<QWidget*>(cvsPanels()), static_cast<QWidget*>(panControls()) }) {
        control->move(control->x(), control->y() + shift);
    }
    const int windowHeight = content_->height();
    lstSlides()->resize(
        lstSlides()->width(), windowHeight - cvsBarStatus()->height() - lstSlides()->y());
    panControls()->resize(panControls()->width(), windowHeight - panControls()->y());
}

// The drawn buttons are numbered by the slots they would take; the drawn toolbar takes
// neither the pictures nor the labels.
void wndMain::cvsToolbarAdd_Open()
{
    cvsToolbarAdd()->SetupButton(
        1, LocalImages::pToolbarAddSlide, QStringLiteral("Add Files"), QString());
}

void wndMain::cvsToolbarDuplicate_Open()
{
    cvsToolbarDuplicate()->SetupButton(
        2, LocalImages::pToolbarDuplicateSlide, QStringLiteral("Duplicate"), QString());
}

void wndMain::cvsToolbarRotateCCW_Open()
{
    cvsToolbarRotateCCW()->SetupButton(
        4, LocalImages::pToolbarRotateCCW, QStringLiteral("Rotate 90° CCW"), QString());
}

void wndMain::cvsToolbarRotateCW_Open()
{
    cvsToolbarRotateCW()->SetupButton(
        5, LocalImages::pToolbarRotateCW, QStringLiteral("Rotate 90° CW"), QString());
}

void wndMain::cvsToolbarDelete_Open()
{
    cvsToolbarDelete()->SetupButton(
        7, LocalImages::pToolbarDelete, QStringLiteral("Delete"), QString());
}

void wndMain::cvsToolbarBuild_Open()
{
    cvsToolbarBuild()->SetupButton(
        9, LocalImages::pToolbarBuild, QStringLiteral("Build"), QString());
}

void wndMain::cvsToolbarPreferences_Open()
{
    cvsToolbarPreferences()->SetupButton(
        11, LocalImages::pToolbarGeneral, QStringLiteral("Preferences"), QString());
}

void wndMain::cvsToolbarSepA_Open()
{
    cvsToolbarSepA()->itemIndex = 3;
}

void wndMain::cvsToolbarSepB_Open()
{
    cvsToolbarSepB()->itemIndex = 6;
}

void wndMain::cvsToolbarFlex_Open()
{
    cvsToolbarFlex()->itemIndex = 8;
}

void wndMain::cvsToolbarSepC_Open()
{
    cvsToolbarSepC()->itemIndex = 10;
}

// A drawn button never reports a click and the flexible space never asks for the items
// after it.
void wndMain::cvsToolbarAdd_Action() { }
void wndMain::cvsToolbarDuplicate_Action() { }
void wndMain::cvsToolbarRotateCCW_Action() { }
void wndMain::cvsToolbarRotateCW_Action() { }
void wndMain::cvsToolbarDelete_Action() { }
void wndMain::cvsToolbarBuild_Action() { }
void wndMain::cvsToolbarPreferences_Action() { }
void wndMain::cvsToolbarFlex_CalcSubWidth(
    VLToolbarItem*& /*first*/, VLToolbarItem*& /*second*/, VLToolbarItem*& /*third*/)
{ }
