#pragma once

#include "foundation/CanvasControl.h"
#include "foundation/ToolbarActivationControl.h"
#include "toolbar/VLToolbarItem.h"

#include <QList>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <memory>

class QPainter;

// The head of a drawn toolbar: a canvas whose children are the toolbar's items
// (VLToolbarItem kinds, ended by one VLToolbarEndcap). It collects its items into slots
// by their itemIndex, with the end cap last, and can slide the whole toolbar out of the
// window and back, telling the window how far so it can move its content.
//
// In this program the drawn toolbar is a fallback that windows set up and hide at once:
// it paints nothing, declines every press, offers no contextual menu and keeps view 0.
//
// The window's controls are walked in the order its layout created them
// (WindowTVQ::Control); a window of another kind is walked in child order.
class VLToolbarController : public QWidget, public CanvasControl, public ToolbarActivationControl {
    Q_OBJECT

public:
    explicit VLToolbarController(QWidget* parent = nullptr);
    ~VLToolbarController() override;

    // The text shown when the end cap is not in the last slot after loading.
    static const QString kEndcapError;
    // The text shown when the open handling fails.
    static const QString kOpenError;

    qint32 view = 0;
    // Slot n holds the item whose itemIndex is n; the last slot holds the end cap.
    QList<QPointer<VLToolbarItem>> ButtonArray { nullptr };
    std::unique_ptr<QMenu> CMMenu;
    // The Enabled state each slot's item had when it was stored.
    QList<bool> lastButtonState { false };
    qint32 oldWidth = 0;
    // The argument of the last Hide.
    bool IsHidden = false;
    bool showCM = false;
    bool blnInitial = false;
    bool PrefsStyle = false;
    bool ComplexWIndow = false;
    // The widest item caption LoadToolbar measured, in pixels; never reset.
    double dblVerticalWidth = 0.0;

    // Open and close handling, run by the window when its controls open and close.
    void Event_Open();
    void Event_Close();

    // The toolbar takes no press and offers no contextual menu.
    [[nodiscard]] bool Event_MouseDown(qint32 x, qint32 y);
    [[nodiscard]] bool Event_ConstructContextualMenu(QMenu* base, qint32 x, qint32 y);
    [[nodiscard]] bool ShowViewCM(qint32 x, qint32 y);

    // Loads the toolbar and checks that it ends with its end cap: without one, says so
    // and asks the application to quit (and goes on). The view has no effect.
    void InitWithView(qint32 newView);
    // Moves every drawn-toolbar control of the window up by this controller's height
    // (hidden) or back down, each exactly once whatever its parent, then raises
    // ToolbarHidden. Repeated calls move it again.
    void Hide(bool hidden);
    // Rebuilds the slots from the window's controls.
    void LoadToolbar();

    // Kept without effect: the toolbar has a single view and draws nothing.
    void ChangeView(qint32 newView);
    void Resized();
    void paintWindows(QPainter& g);
    void Enable(bool enabled) override;

signals:
    void Open();
    // Declared for the windows' handlers; never raised.
    void ViewChanged(qint32 view);
    void ToolbarHidden(bool hidden, qint32 height);
    void Close();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    std::unique_ptr<QMenu> PopupMenu;

private:
    // The window's controls in control-index order.
    [[nodiscard]] QList<QPointer<QWidget>> windowControls() const;
};
