// The slide list's handlers.
#include "mainwindow/wndMain.h"

void wndMain::lstSlides_CellBackgroundPaint(
    QPainter& /*g*/, QSize /*cell*/, qint32 /*row*/, qint32 /*column*/)
{ }

bool wndMain::lstSlides_CellTextPaint(
    QPainter& /*g*/, QSize /*cell*/, qint32 /*row*/, qint32 /*column*/, qint32 /*x*/, qint32 /*y*/)
{
    return false;
}

bool wndMain::lstSlides_KeyDown(const QString& /*key*/)
{
    return false;
}

void wndMain::lstSlides_Change() { }

bool wndMain::lstSlides_ConstructContextualMenu(QMenu* /*base*/, qint32 /*x*/, qint32 /*y*/)
{
    return false;
}

void wndMain::cvsBarAdd_Action(qint32 /*x*/, qint32 /*y*/) { }

void wndMain::cvsBarRemove_Action(qint32 /*x*/, qint32 /*y*/) { }

void wndMain::cvsBarAction_Action(qint32 /*x*/, qint32 /*y*/) { }

void wndMain::cvsPanels_PanelChanged(qint32 /*index*/, qint32 /*newIndex*/) { }

void wndMain::cvsSlideRotateCCW_Action(qint32 /*x*/, qint32 /*y*/) { }

void wndMain::cvsSlideRotateCW_Action(qint32 /*x*/, qint32 /*y*/) { }
