#pragma once

#include <QFileInfo>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>

class MenuCommandControl;
class QAction;
class QCloseEvent;
class QEventLoop;
class QKeyEvent;
class QMoveEvent;
class QPushButton;
class QResizeEvent;

// The base of every window of the program.
//
// It takes the window-system events, keeps a little state of its own and then raises,
// for the concrete window, an event of the same name (the protected virtual functions
// Open, Close, Activate, ...): a concrete window overrides those, never the Qt event
// handlers below. It also serves the menu items named "WindowMinimize", "WindowZoom"
// and "FileClose" found in the window's own menus, keeps the window's document file and
// its unsaved-changes mark, and offers geometry helpers that keep a window on the
// screens.
//
// A closed window is deleted (Qt::WA_DeleteOnClose), as a closed window of the
// desktop is gone: create windows with new, hold them in a QPointer, and turn the
// attribute off for a window that must outlive its closing.
class WindowTVQ : public QMainWindow {
    Q_OBJECT

public:
    explicit WindowTVQ(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~WindowTVQ() override;

    // The window is zoomed: set by a maximize (title-bar button or MaximizeTVQ),
    // cleared by a restore; decides what the Zoom command does.
    bool IsMaximizedTVQ = false;
    // The window is listed in the Window menu.
    bool IncludeInWindowMenu = true;
    // Set just before Close is raised.
    bool bClosedForSure = false;
    // The window is the active window; set before its controls are repainted.
    bool IsActive = false;
    // Read once, right after Open was raised: true gives the window the grey
    // background. Only a value set in or before the window's Open counts.
    bool UseGreyBackdrop = false;
    // ShowWithinTVQ has hidden floating windows (shown again when this window closes).
    bool HasHiddenFloaters = false;
    // The window's frame type, set by the concrete window: 0 is a document window (the
    // kind whose native toolbar gets the toolbar button and the unified look).
    std::int32_t Frame = 0;

    // The program's shown windows, frontmost first: each comes to the front when it is
    // shown or activated, and leaves the list when it is hidden, closed or destroyed.
    // This is the window order that the menus and the application's commands walk.
    [[nodiscard]] static QList<WindowTVQ*> WindowList();

    // A number that names this window and no other for the whole run; a window made
    // after this one closed never takes it over, as it could take over its address.
    [[nodiscard]] quint64 WindowHandle() const { return handle_; }

    // The title as the user reads it: Qt's "[*]" placeholder for the unsaved-changes
    // mark left out, and a doubled one read as the literal text "[*]".
    [[nodiscard]] QString TitleTVQ() const;

    // The window's menu item of that name (and, for an item of an item array, that
    // index), from its menu bar or from the copy of the menus that a window without a
    // menu bar carries for their shortcuts; nullptr when it has none.
    [[nodiscard]] QAction* FindMenuItem(const QString& name, qint32 index = -1) const;
    // All the window's menu items of that name.
    [[nodiscard]] QList<QAction*> MenuItemsNamed(const QString& name) const;

    // Raises Open once. It runs by itself when the window is first shown; a creator
    // that needs the window set up before it shows it calls it after construction.
    void ensureOpen();

    // The window's document file; an empty QFileInfo when it has none.
    [[nodiscard]] virtual QFileInfo GetWindowFileTVQ() const;
    virtual void SetWindowFileTVQ(const QFileInfo& file);

    // The unsaved-changes mark of the title bar. Setting it raises Modified on every
    // call, changed or not. Safe to call from a worker thread: the change is then
    // handed to the window's thread and happens there.
    virtual void SetWindowModifiedTVQ(bool modified);
    [[nodiscard]] virtual bool GetWindowModifiedTVQ() const;

    virtual void MinimizeTVQ();
    virtual void MaximizeTVQ();
    [[nodiscard]] virtual bool IsMinimizedTVQ() const;
    // Shows the window (a minimised one restored) and brings it to the front.
    virtual void ShowTVQ();

    // Every undo-capable field of the window keeps its current text as its only undo
    // snapshot.
    virtual void ResetUndo();
    // Replaces the captions of the window's controls by their translations.
    virtual void LocalizeControls();
    // Tab order follows the order in which the controls were created.
    virtual void ResetTabIndexes();

    // The controls of the window's layout by control index, in the order the layout
    // created them (QObject::children() changes its order when a control is raised).
    // A control deleted since counts on, as nullptr.
    void AddControl(QWidget* control);
    [[nodiscard]] qint32 ControlCount() const;
    [[nodiscard]] QWidget* Control(qint32 index) const;

    // The commands of the menu items "WindowMinimize", "WindowZoom" and "FileClose";
    // each reports the command as handled.
    virtual bool _WindowMinimize_Action();
    virtual bool _WindowZoom_Action();
    virtual bool _FileClose_Action();

    // Geometry. Top, left, width and height are those of the window's content area in
    // global coordinates (QWidget::geometry()), in pixels.
    virtual void SetWindowCenterTVQ();
    [[nodiscard]] virtual std::int32_t GetWindowTitleBarHeightTVQ() const;
    [[nodiscard]] virtual std::int32_t GetWindowMenuBarHeightTVQ() const;
    // The height of the window's shown toolbar; 0 when it has none or it is hidden.
    [[nodiscard]] virtual std::int32_t GetToolbarHeightTVQ() const;
    [[nodiscard]] virtual bool IsMacTBToolbarVisibleTVQ() const;
    // Gives the content area new bounds and repaints the whole window.
    virtual void SmoothMovementTVQ(
        std::int32_t top, std::int32_t left, std::int32_t width, std::int32_t height);
    virtual void BringSelfForemostWin32TVQ();
    [[nodiscard]] virtual std::int32_t TopTVQ() const;
    [[nodiscard]] virtual std::int32_t HeightTVQ() const;
    [[nodiscard]] virtual std::int32_t WidthTVQ() const;
    // Hides the visible floating windows (shown again when this window closes) and
    // shows this window over parent, window-modal when modal is true: then as a sheet,
    // centred on the parent with its top at the top of the parent's content area.
    // Never blocks.
    virtual void ShowWithinTVQ(QWidget* parent, bool modal);
    // Shows the window application-modal and returns once it has closed (or has been
    // hidden or deleted). The window may be gone when the call returns: hold it in a
    // QPointer. Returns at once when the window does not stay shown.
    void ShowModal();
    // The same as a sheet of parent: window-modal to parent, which it is attached to.
    void ShowModalWithin(QWidget* parent);

    // The window's default button: Return and Enter press it wherever the focus is,
    // unless the focused control takes those keys itself (a multi-line field). It is
    // drawn as the default button. nullptr: no default button, and those keys press
    // nothing. A hidden or disabled button is not pressed.
    void SetDefaultButton(QPushButton* button);
    [[nodiscard]] QPushButton* DefaultButton() const;
    // The window's cancel button: Escape presses it, on the same terms.
    void SetCancelButton(QPushButton* button);
    [[nodiscard]] QPushButton* CancelButton() const;

    // Moves (resizes) the window to the numbers in the texts, an empty text keeping the
    // current value, after keeping the window on the screens. Never blocks: Qt reports
    // the move of a shown window before the call returns, and a window that is not
    // shown has it reported when it is shown.
    virtual void SetWaitWidthHeightTVQ(const QString& width, const QString& height);
    virtual void SetWaitTopLeftTVQ(const QString& top, const QString& left);

    // Runs the menu enabling now: the standard editing items follow what the focused
    // text widget can do, the focused control sets the items it answers (see
    // MenuCommandControl), the three window commands follow the window's buttons,
    // EnableMenuItems is raised, and then the application sets its own items (see
    // ApplicationHost). It also runs by itself whenever one of the window's menus is
    // about to show, when the window becomes active, and before a key press that may be
    // one of its menu items' shortcuts.
    //
    // A chosen item, or its shortcut, goes to the first that handles its name: the
    // focused control, the window's own handlers, Qt's focused text widget for the
    // standard editing items, then the application.
    void runMenuEnabling();

protected:
    // Events raised for the concrete window.
    virtual void Open() { }
    virtual void Close() { }
    virtual void Activate() { }
    virtual void Deactivate() { }
    virtual void Moved() { }
    virtual void Restore() { }
    // The concrete window sets its own menu items here (enables them, and disables
    // those that were not reset to disabled before; items whose "autoEnable" property
    // is false start the pass disabled).
    virtual void EnableMenuItems() { }
    virtual void Maximize() { }
    virtual void Modified() { }
    virtual void Resized() { }
    // A step of a live resize that the user drives; Resized follows when it ends.
    virtual void Resizing() { }
    // Asked before the window closes; true keeps it open.
    virtual bool CancelClose() { return false; }

    // The layout placement "centred on the screen of its parent window" (the primary
    // screen without a parent), for a window not yet shown: nothing else places a window
    // when the desktop has no window manager, or one that keeps a program's position.
    void CentreOnScreenOfParent();

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

public:
    void setVisible(bool visible) override;

private:
    void Event_Deactivate();
    void Event_Open();
    void Event_Moved();
    void Event_Maximize();
    void Event_Restore();
    void Event_EnableMenuItems();
    void Event_Close();
    void Event_Activate();
    void Event_Resized();
    void Event_Resizing();

    void ActivateDeactivate();
    void runModalLoop();
    void endModalLoop();

    void FixTopLeftTVQ(std::int32_t& top, std::int32_t& left) const;
    void FixWidthHeightTVQ(std::int32_t& width, std::int32_t& height);

    // The control with the keyboard focus in this window, when it answers menu items.
    [[nodiscard]] MenuCommandControl* focusedMenuControl() const;

    [[nodiscard]] QList<QAction*> menuActions() const;
    void bindMenus();
    void dispatchMenuItem();
    // A window without a menu bar of its own carries a copy of the program's menus as
    // window actions, so that their shortcuts work there too.
    void carryMenuCopy();
    void moveToFrontOfWindowList();
    void leaveWindowList();
    void scheduleMenuBinding();
    [[nodiscard]] bool isMenuShortcut(const QKeyCombination& key) const;
    void relayoutColumnControls();
    void finishLiveResize();

    const quint64 handle_;
    bool opened_ = false;
    bool menuCopyCarried_ = false;
    bool isRestoring = false;
    bool HasResized = false;
    bool HasMoved = false;
    bool menuBindingScheduled_ = false;
    // Floating windows that ShowWithinTVQ hid, in the order it hid them.
    QList<QPointer<QWidget>> HiddenWindowHandles;
    // The layout's controls in creation order.
    QList<QPointer<QWidget>> layoutControls_;
    // Ends a live resize once the user lets go of the window edge.
    QTimer liveResizeEnd_;
    // The loop of a running ShowModal or ShowModalWithin; it ends when the window is
    // hidden or destroyed.
    QEventLoop* modalLoop_ = nullptr;
    QPointer<QPushButton> defaultButton_;
    QPointer<QPushButton> cancelButton_;
};
