/*
 * Gathers the toolbar items among a window's controls into numbered slots and shifts the drawn
 * toolbar controls up or down on request. InitWithView drives the loading: LoadToolbar rebuilds
 * the slots, then the last one is tested for the end cap. ButtonArray and lastButtonState are
 * resized and filled side by side, so one index fits both. LoadToolbar and Hide both walk
 * windowControls, but the first keeps direct children of this controller while the second moves
 * any drawn-toolbar control of the window.
 */
#include "toolbar/VLToolbarController.h"

#include "foundation/MessageBox.h"
#include "foundation/QuitRequest.h"
#include "foundation/WindowTVQ.h"
#include "toolbar/VLToolbarEndcap.h"
#include "toolbar/VLToolbarItem.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMouseEvent>

#include <algorithm>

const QString VLToolbarController::kEndcapError = QStringLiteral(
    "Vanterlow Error: The toolbar controller either found the button index order to be "
    "incorrect or it could not find the ToolbarEndcap.");

const QString VLToolbarController::kOpenError = QStringLiteral(
    "An error occurred while trying to initalize the ToolbarController class, please make sure "
    "you have the correct resources and files needed.");

namespace {

// How many widgets lie between the control and its window.
int depthOf(const QWidget* control)
{
    // The control itself counts: a direct child of the window gives 1, a child of that gives 2,
    // and a window gives 0. Hide sorts by this number.
    int depth = 0;
    for (const QWidget* w = control; !w->isWindow(); w = w->parentWidget()) {
        ++depth;
    }
    return depth;
}

int windowTop(const QWidget* control)
{
    return control->isWindow() ? 0 : control->mapTo(control->window(), QPoint(0, 0)).y();
}

bool isDrawnToolbarControl(const QWidget* control)
{
    return qobject_cast<const VLToolbarItem*>(control) != nullptr
        || qobject_cast<const VLToolbarController*>(control) != nullptr;
}

} // namespace

VLToolbarController::VLToolbarController(QWidget* parent)
    : QWidget(parent)
{ }

VLToolbarController::~VLToolbarController() = default;

void VLToolbarController::Event_Open()
{
    try {
        view = 0;
        showCM = true;
        CMMenu = std::make_unique<QMenu>();
        PopupMenu = std::make_unique<QMenu>();
        oldWidth = width();
        emit Open();
    } catch (...) {
        // Nothing may escape into the window's construction.
        showMessageBox(kOpenError);
        requestApplicationQuit();
    }
}

void VLToolbarController::Event_Close()
{
    // Close is raised first, while its handlers can still reach the slots and menus.
    emit Close();
    ButtonArray.resize(1);
    lastButtonState.resize(1);
    PopupMenu.reset();
    CMMenu.reset();
}

bool VLToolbarController::Event_MouseDown(qint32 /*x*/, qint32 /*y*/)
{
    return false;
}

bool VLToolbarController::Event_ConstructContextualMenu(QMenu* /*base*/, qint32 /*x*/, qint32 /*y*/)
{
    return false;
}

bool VLToolbarController::ShowViewCM(qint32 /*x*/, qint32 /*y*/)
{
    return false;
}

void VLToolbarController::InitWithView(qint32 newView)
{
    LoadToolbar();
    ChangeView(newView);
    // LoadToolbar leaves at least two slots, so last() has an element. The cast fails on an empty
    // slot, and also when an ordinary item took the cap's place: items numbered 0, 1 and 3 with a
    // cap left at 0 give last = 3, and item 3 lands there if it is walked after the cap.
    if (qobject_cast<VLToolbarEndcap*>(ButtonArray.last().data()) == nullptr) {
        showMessageBox(kEndcapError);
        requestApplicationQuit();
    }
    Enable(true);
}

void VLToolbarController::LoadToolbar()
{
    // Cuts both lists back to slot 0, whose old value stays until an item numbered 0 is stored.
    ButtonArray.resize(1);
    lastButtonState.resize(1);
    blnInitial = true;

    const QList<QPointer<QWidget>> controls = windowControls();
    for (const QPointer<QWidget>& control : controls) {
        const auto* item = qobject_cast<VLToolbarItem*>(control.data());
        if (item != nullptr && item->parentWidget() == this && item->itemIndex > 0) {
            // One slot is added per own item numbered above 0, as slot 0 exists already, and one
            // more follows for the cap. Buttons numbered 0, 1 and 2 with a cap left at 0 give 1 +
            // 2 + 1 = 4 slots, so last is 3.
            ButtonArray.append(nullptr);
            lastButtonState.append(false);
        }
    }
    ButtonArray.append(nullptr);
    lastButtonState.append(false);
    const qsizetype last = ButtonArray.size() - 1;

    for (const QPointer<QWidget>& control : controls) {
        auto* item = qobject_cast<VLToolbarItem*>(control.data());
        if (item == nullptr || item->parentWidget() != this) {
            continue;
        }
        if (auto* endcap = qobject_cast<VLToolbarEndcap*>(item)) {
            ButtonArray[last] = endcap;
            lastButtonState[last] = endcap->isEnabled();
            endcap->parentController = this;
            continue;
        }
        // An item numbered below 0 has no slot: it was not counted either.
        if (item->itemIndex < 0 || item->itemIndex > last) {
            continue;
        }
        const double captionWidth
            = QFontMetricsF(item->font(), item).horizontalAdvance(item->caption);
        dblVerticalWidth = std::max(dblVerticalWidth, captionWidth);
        ButtonArray[item->itemIndex] = item;
        lastButtonState[item->itemIndex] = item->isEnabled();
        item->parentController = this;
    }
}

void VLToolbarController::Hide(bool hidden)
{
    IsHidden = hidden;
    const int shift = hidden ? -height() : height();

    // Each control's new place is worked out in window coordinates before anything
    // moves, and parents move before their children: a child moves with its parent,
    // so it ends shifted once, not once for itself and again with its parent.
    struct Move {
        QWidget* control;
        int top;
        int depth;
    };
    QList<Move> moves;
    for (const QPointer<QWidget>& control : windowControls()) {
        if (control != nullptr && isDrawnToolbarControl(control)) {
            moves.append({ control, windowTop(control) + shift, depthOf(control) });
        }
    }
    std::stable_sort(
        moves.begin(), moves.end(), [](const Move& a, const Move& b) { return a.depth < b.depth; });
    for (const Move& move : moves) {
        // The parent's top is read after the parent's own move. Hiding with height 40, a
        // controller at window top 0 and its item at 5 aim for -40 and -35; the controller goes
        // first, so the item's y becomes -35 - (-40) = 5, its old place inside the parent.
        const int parentTop = windowTop(move.control->parentWidget());
        move.control->move(move.control->x(), move.top - parentTop);
    }
    emit ToolbarHidden(hidden, height());
}

void VLToolbarController::ChangeView(qint32 /*newView*/) { }

void VLToolbarController::Resized() { }

void VLToolbarController::paintWindows(QPainter& /*g*/) { }

void VLToolbarController::Enable(bool /*enabled*/) { }

void VLToolbarController::contextMenuEvent(QContextMenuEvent* event)
{
    event->ignore();
}

void VLToolbarController::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
}

void VLToolbarController::paintEvent(QPaintEvent* /*event*/) { }

QList<QPointer<QWidget>> VLToolbarController::windowControls() const
{
    // Guarded pointers turn null when their widget is destroyed, which is why Hide tests for null.
    QList<QPointer<QWidget>> controls;
    const QWidget* owner = window();
    if (const auto* tvq = qobject_cast<const WindowTVQ*>(owner)) {
        for (qint32 i = 0; i < tvq->ControlCount(); ++i) {
            controls.append(tvq->Control(i));
        }
        return controls;
    }
    for (QWidget* child : owner->findChildren<QWidget*>()) {
        controls.append(child);
    }
    return controls;
}
