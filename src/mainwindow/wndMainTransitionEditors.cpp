// The transition editors: the transition chosen from the transition menu and its length.
#include "mainwindow/wndMain.h"

#include "controls/EditFieldUndo.h"
#include "foundation/PopupMenu.h"
#include "foundation/TagValueCodec.h"
#include "mainwindow/EditorTextNumbers.h"
#include "mainwindow/MouseDownPopupMenu.h"
#include "mainwindow/SlideListBox.h"

#include <QAction>
#include <QMenu>

bool wndMain::popSlideTransition_MouseDown(qint32 /*x*/, qint32 /*y*/)
{
    const std::shared_ptr<QRLSlide> shown = slideOfListRow(lstSlides()->ListIndex());
    if (!shown) {
        return true;
    }
    // No parent: the window may go while the menu is up, and the menu must not go with it.
    QMenu menu;
    QRLSlide::ConstructTransitionMenu(menu, shown->Transition);
    const QPointer<wndMain> self(this);
    const QAction* chosen
        = GlobalMethods::PopUpMenuTVQ(menu, popSlideTransition()->mapToGlobal(QPoint(0, 0)));
    if (!self || chosen == nullptr) {
        return true;
    }
    const QStringList fields = chosen->data().toString().split(u'_');
    if (fields.front().isEmpty()) {
        return true;
    }
    const std::int32_t code
        = GlobalMethods::DoubleToInt32(GlobalMethods::ReadStoredNumber(fields.value(1)));
    writeCurrentSlide([&](QRLSlide& slide) {
        slide.Transition = code;
        MouseDownPopupMenu* popup = popSlideTransition();
        popup->clear();
        popup->addItem(QRLSlide::TransitionName(code));
        popup->setCurrentIndex(0);
    });
    return true;
}

void wndMain::txtSlideTransitionDuration_TextChange()
{
    if (assigningValues) {
        return;
    }
    const double seconds
        = EditorTextNumbers::transitionSeconds(txtSlideTransitionDuration()->Text());
    writeCurrentSlide([seconds](QRLSlide& slide) { slide.TransitionDuration = seconds; });
}
