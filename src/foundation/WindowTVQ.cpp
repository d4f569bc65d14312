#include "foundation/WindowTVQ.h"

#include "foundation/ApplicationHost.h"
#include "foundation/CanvasControl.h"
#include "foundation/ColumnRelayoutControl.h"
#include "foundation/MenuBarBuilder.h"
#include "foundation/MenuCommandControl.h"
#include "foundation/MenuHelpers.h"
#include "foundation/SystemHelpers.h"
#include "foundation/TagValueCodec.h"
#include "foundation/TextEditingCommands.h"
#include "foundation/ToolbarActivationControl.h"
#include "foundation/UndoHistoryControl.h"
#include "foundation/WindowTVQPlacement.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <QToolBar>
#include <QWindowStateChangeEvent>

#include <algorithm>

namespace {

const QString kMinimizeItem = QStringLiteral("WindowMinimize");
const QString kZoomItem = QStringLiteral("WindowZoom");
const QString kCloseItem = QStringLiteral("FileClose");

// How long the window edge must rest, with no button held, before a live resize counts
// as finished.
constexpr int kLiveResizeSettleMs = 150;

constexpr Qt::WindowStates kZoomOrMinimize
    = Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen;

// The window's controls in creation order, without those of the sheets and dialogs it
// owns, guarded: a control's own handling may delete another while a loop walks them.
QList<QPointer<QWidget>> controlsOf(const QWidget* window)
{
    QList<QPointer<QWidget>> controls;
    const QList<QWidget*> children = window->findChildren<QWidget*>();
    controls.reserve(children.size());
    for (QWidget* child : children) {
        if (child->window() == window) {
            controls.append(child);
        }
    }
    return controls;
}

bool isOwnedBy(const QObject* object, const QObject* owner)
{
    for (const QObject* o = object; o != nullptr; o = o->parent()) {
        if (o == owner) {
            return true;
        }
    }
    return false;
}

std::int32_t numberOrCurrent(const QString& text, std::int32_t current)
{
    if (text.isEmpty()) {
        return current;
    }
    return GlobalMethods::DoubleToInt32(GlobalMethods::ReadStoredNumber(text));
}

std::int32_t truncated(double value)
{
    return GlobalMethods::DoubleToInt32(value);
}

// The shown windows, frontmost first.
QList<WindowTVQ*>& windowOrder()
{
    static QList<WindowTVQ*> windows;
    return windows;
}

quint64 nextWindowHandle()
{
    static quint64 last = 0;
    return ++last;
}

const QString kModifiedPlaceholder = QStringLiteral("[*]");

QToolBar* windowToolbar(const QMainWindow* window)
{
    const QList<QToolBar*> toolbars
        = window->findChildren<QToolBar*>(QString(), Qt::FindDirectChildrenOnly);
    return toolbars.isEmpty() ? nullptr : toolbars.first();
}

} // namespace

WindowTVQ::WindowTVQ(QWidget* parent, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
    , handle_(nextWindowHandle())
{
    setAttribute(Qt::WA_DeleteOnClose);
    liveResizeEnd_.setSingleShot(true);
    liveResizeEnd_.setInterval(kLiveResizeSettleMs);
    connect(&liveResizeEnd_, &QTimer::timeout, this, &WindowTVQ::finishLiveResize);
}

WindowTVQ::~WindowTVQ()
{
    endModalLoop();
    leaveWindowList();
}

QList<WindowTVQ*> WindowTVQ::WindowList()
{
    return windowOrder();
}

void WindowTVQ::moveToFrontOfWindowList()
{
    QList<WindowTVQ*>& windows = windowOrder();
    windows.removeOne(this);
    windows.prepend(this);
}

void WindowTVQ::leaveWindowList()
{
    windowOrder().removeOne(this);
}

QString WindowTVQ::TitleTVQ() const
{
    const QString raw = windowTitle();
    const QString doubled = kModifiedPlaceholder + kModifiedPlaceholder;
    QString title;
    title.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size();) {
        const QStringView rest = QStringView(raw).mid(i);
        if (rest.startsWith(doubled)) {
            title += kModifiedPlaceholder;
            i += doubled.size();
        } else if (rest.startsWith(kModifiedPlaceholder)) {
            i += kModifiedPlaceholder.size();
        } else {
            title += raw[i++];
        }
    }
    return title;
}

void WindowTVQ::ensureOpen()
{
    if (opened_) {
        return;
    }
    opened_ = true;
    Event_Open();
}

void WindowTVQ::setVisible(bool visible)
{
    if (visible) {
        ensureOpen();
        carryMenuCopy();
    }
    QMainWindow::setVisible(visible);
    if (visible) {
        moveToFrontOfWindowList();
        scheduleMenuBinding();
    } else {
        endModalLoop();
        leaveWindowList();
    }
}

// ---- Modal showing ----

void WindowTVQ::ShowModal()
{
    if (modalLoop_ != nullptr) {
        return;
    }
    const QPointer<WindowTVQ> self(this);
    // Modality is taken into account when a window is shown, not while it is on screen.
    if (isVisible()) {
        hide();
    }
    setWindowModality(Qt::ApplicationModal);
    ShowTVQ();
    if (self) {
        runModalLoop();
    }
}

void WindowTVQ::ShowModalWithin(QWidget* parent)
{
    if (parent == nullptr) {
        ShowModal();
        return;
    }
    if (modalLoop_ != nullptr) {
        return;
    }
    const QPointer<WindowTVQ> self(this);
    if (isVisible()) {
        hide();
    }
    ShowWithinTVQ(parent, true);
    if (self) {
        runModalLoop();
    }
}

void WindowTVQ::runModalLoop()
{
    // The window's own Open may have closed it again.
    if (!isVisible()) {
        return;
    }
    const QPointer<WindowTVQ> self(this);
    QEventLoop loop;
    modalLoop_ = &loop;
    loop.exec(QEventLoop::DialogExec);
    // A window closed in the loop is usually deleted in it too.
    if (self) {
        modalLoop_ = nullptr;
    }
}

void WindowTVQ::endModalLoop()
{
    if (modalLoop_ != nullptr) {
        modalLoop_->quit();
        modalLoop_ = nullptr;
    }
}

// ---- Default and cancel buttons ----

void WindowTVQ::SetDefaultButton(QPushButton* button)
{
    if (defaultButton_ && defaultButton_ != button) {
        defaultButton_->setDefault(false);
    }
    defaultButton_ = button;
    if (button != nullptr) {
        button->setDefault(true);
    }
}

QPushButton* WindowTVQ::DefaultButton() const
{
    return defaultButton_;
}

void WindowTVQ::SetCancelButton(QPushButton* button)
{
    cancelButton_ = button;
}

QPushButton* WindowTVQ::CancelButton() const
{
    return cancelButton_;
}

// ---- Document file and modified mark ----

QFileInfo WindowTVQ::GetWindowFileTVQ() const
{
    const QString path = windowFilePath();
    return path.isEmpty() ? QFileInfo() : QFileInfo(path);
}

void WindowTVQ::SetWindowFileTVQ(const QFileInfo& file)
{
    setWindowFilePath(file.filePath().isEmpty() ? QString() : file.absoluteFilePath());
}

void WindowTVQ::SetWindowModifiedTVQ(bool modified)
{
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, modified] { SetWindowModifiedTVQ(modified); }, Qt::QueuedConnection);
        return;
    }
    setWindowModified(modified);
    Modified();
}

bool WindowTVQ::GetWindowModifiedTVQ() const
{
    return isWindowModified();
}

// ---- Window state and commands ----

void WindowTVQ::MinimizeTVQ()
{
    showMinimized();
}

void WindowTVQ::MaximizeTVQ()
{
    showMaximized();
    IsMaximizedTVQ = true;
}

bool WindowTVQ::IsMinimizedTVQ() const
{
    return isMinimized();
}

void WindowTVQ::ShowTVQ()
{
    if (isMinimized()) {
        setWindowState(windowState() & ~Qt::WindowMinimized);
    }
    show();
    raise();
    activateWindow();
}

bool WindowTVQ::_WindowMinimize_Action()
{
    MinimizeTVQ();
    return true;
}

bool WindowTVQ::_WindowZoom_Action()
{
    if (IsMaximizedTVQ) {
        showNormal();
    } else {
        MaximizeTVQ();
    }
    return true;
}

bool WindowTVQ::_FileClose_Action()
{
    close();
    return true;
}

// ---- Operations over the controls ----

void WindowTVQ::ResetUndo()
{
    for (const QPointer<QWidget>& control : controlsOf(this)) {
        if (auto* field = dynamic_cast<UndoHistoryControl*>(control.data())) {
            field->ResetHistory();
        }
    }
}

void WindowTVQ::LocalizeControls()
{
    for (const QPointer<QWidget>& control : controlsOf(this)) {
        if (control) {
            GlobalMethods::LocalizeTVQ(control);
        }
    }
}

void WindowTVQ::ResetTabIndexes()
{
    // The inner editors of compound controls (spin boxes, combo boxes) stand behind
    // their control as its focus proxy and take no place of their own.
    QSet<const QWidget*> proxies;
    const QList<QPointer<QWidget>> controls = controlsOf(this);
    for (const QPointer<QWidget>& control : controls) {
        if (control && control->focusProxy() != nullptr) {
            proxies.insert(control->focusProxy());
        }
    }
    QWidget* previous = nullptr;
    for (const QPointer<QWidget>& control : controls) {
        if (!control || proxies.contains(control) || !(control->focusPolicy() & Qt::TabFocus)) {
            continue;
        }
        if (previous != nullptr) {
            setTabOrder(previous, control);
        }
        previous = control;
    }
}

void WindowTVQ::AddControl(QWidget* control)
{
    layoutControls_.append(control);
}

qint32 WindowTVQ::ControlCount() const
{
    return static_cast<qint32>(layoutControls_.size());
}

QWidget* WindowTVQ::Control(qint32 index) const
{
    if (index < 0 || index >= layoutControls_.size()) {
        return nullptr;
    }
    return layoutControls_.at(index);
}

void WindowTVQ::ActivateDeactivate()
{
    const QList<QPointer<QWidget>> controls = controlsOf(this);
    for (auto it = controls.crbegin(); it != controls.crend(); ++it) {
        QWidget* control = *it;
        if (control == nullptr) {
            continue;
        }
        if (auto* toolbar = dynamic_cast<ToolbarActivationControl*>(control)) {
            toolbar->Enable(IsActive);
        } else if (dynamic_cast<CanvasControl*>(control) != nullptr) {
            control->update();
        } else if (auto* list = qobject_cast<QAbstractItemView*>(control)) {
            list->viewport()->update();
        }
    }
}

void WindowTVQ::relayoutColumnControls()
{
    for (const QPointer<QWidget>& control : controlsOf(this)) {
        if (auto* list = dynamic_cast<ColumnRelayoutControl*>(control.data())) {
            list->Resized();
        }
    }
}

// ---- Qt events ----

bool WindowTVQ::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Qt checks an action's enabled state when its shortcut is pressed and has no
        // enabling pass of its own, so bring the states up to date first.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isMenuShortcut(key->keyCombination())) {
            runMenuEnabling();
        }
        break;
    }
    case QEvent::ChildAdded:
        // A menu bar arriving after the window was built.
        scheduleMenuBinding();
        break;
    default:
        break;
    }

    const bool handled = QMainWindow::event(event);

    if (event->type() == QEvent::WindowActivate) {
        Event_Activate();
    } else if (event->type() == QEvent::WindowDeactivate) {
        Event_Deactivate();
    }
    return handled;
}

bool WindowTVQ::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ChildAdded) {
        scheduleMenuBinding();
    }
    return QMainWindow::eventFilter(watched, event);
}

void WindowTVQ::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) {
        return;
    }
    const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
    const Qt::WindowStates now = windowState();
    const bool zoomedNow = (now & Qt::WindowMaximized) && !(now & Qt::WindowMinimized);
    if (zoomedNow && !(before & Qt::WindowMaximized)) {
        Event_Maximize();
    } else if (!(now & kZoomOrMinimize) && (before & kZoomOrMinimize)) {
        Event_Restore();
    }
}

void WindowTVQ::closeEvent(QCloseEvent* event)
{
    if (CancelClose()) {
        event->ignore();
        return;
    }
    Event_Close();
    event->accept();
    leaveWindowList();
}

void WindowTVQ::keyPressEvent(QKeyEvent* event)
{
    // Keys reach the window when the focused control leaves them: a line field passes
    // Return on, a multi-line field keeps it.
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const int key = event->key();
    const bool plain = modifiers == Qt::NoModifier;
    QPushButton* target = nullptr;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter)
        && (plain || (modifiers == Qt::KeypadModifier && key == Qt::Key_Enter))) {
        target = defaultButton_;
    } else if (key == Qt::Key_Escape && plain) {
        target = cancelButton_;
    }
    if (target != nullptr && target->window() == this && target->isVisibleTo(this)
        && target->isEnabled()) {
        event->accept();
        target->click();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void WindowTVQ::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    Event_Moved();
}

void WindowTVQ::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A resize that the window system reports while a mouse button is held is a step of
    // the user's live resize; the end of it is the first quiet moment after the button
    // was let go. Any other resize is complete at once.
    if (event->spontaneous() && QGuiApplication::mouseButtons() != Qt::NoButton) {
        Event_Resizing();
        liveResizeEnd_.start();
        return;
    }
    liveResizeEnd_.stop();
    Event_Resized();
}

void WindowTVQ::finishLiveResize()
{
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        liveResizeEnd_.start();
        return;
    }
    Event_Resized();
}

// ---- Event handlers ----

void WindowTVQ::Event_Open()
{
    Open();
    if (UseGreyBackdrop) {
        QPalette grey = palette();
        grey.setColor(QPalette::Window,
            GlobalMethods::IsLeopard() ? QColor(232, 232, 232) : QColor(242, 242, 242));
        setPalette(grey);
        setAutoFillBackground(true);
    }
}

void WindowTVQ::Event_Close()
{
    for (qsizetype i = 0; i < QApplication::topLevelWidgets().size(); ++i) {
        QWidget* window = QApplication::topLevelWidgets().at(i);
        if (!window->isVisible() && HiddenWindowHandles.contains(window)) {
            window->show();
        }
    }
    bClosedForSure = true;
    Close();
}

void WindowTVQ::Event_Activate()
{
    moveToFrontOfWindowList();
    IsActive = true;
    ActivateDeactivate();
    runMenuEnabling();
    Activate();
}

void WindowTVQ::Event_Deactivate()
{
    IsActive = false;
    ActivateDeactivate();
    Deactivate();
}

void WindowTVQ::Event_Moved()
{
    if (isRestoring) {
        isRestoring = false;
        SetWaitTopLeftTVQ(QString::number(TopTVQ()), QString::number(geometry().x()));
    }
    Moved();
    HasMoved = true;
}

void WindowTVQ::Event_Maximize()
{
    IsMaximizedTVQ = true;
    Maximize();
}

void WindowTVQ::Event_Restore()
{
    isRestoring = true;
    IsMaximizedTVQ = false;
    Restore();
}

void WindowTVQ::Event_EnableMenuItems()
{
    // What the desktop's menu enabling does before it asks the window: items that do
    // not enable themselves start the pass disabled, the three window commands among
    // them; the standard editing items follow the focused text widget.
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus->window() != this) {
        focus = nullptr;
    }
    for (QAction* action : menuActions()) {
        const QVariant autoEnable = action->property(GlobalMethods::kAutoEnableProperty);
        const QString name = action->objectName();
        if ((autoEnable.isValid() && !autoEnable.toBool()) || name == kMinimizeItem
            || name == kZoomItem || name == kCloseItem) {
            action->setEnabled(false);
        } else if (TextEditingCommands::isEditItem(name)) {
            action->setEnabled(TextEditingCommands::canPerform(focus, name));
        }
    }

    if (MenuCommandControl* control = focusedMenuControl()) {
        control->Event_EnableMenuItems([this](const QString& name, bool enabled) {
            for (QAction* action : MenuItemsNamed(name)) {
                action->setEnabled(enabled);
            }
        });
    }

    const Qt::WindowFlags flags = windowFlags();
    const auto enableNamed = [this](const QString& name) {
        for (QAction* action : MenuItemsNamed(name)) {
            action->setEnabled(true);
        }
    };
    if (flags & Qt::WindowMinimizeButtonHint) {
        enableNamed(kMinimizeItem);
    }
    if (flags & Qt::WindowMaximizeButtonHint) {
        enableNamed(kZoomItem);
    }
    if (flags & Qt::WindowCloseButtonHint) {
        enableNamed(kCloseItem);
    }
    EnableMenuItems();
    if (ApplicationHost* application = ApplicationHost::instance()) {
        application->EnableMenuItems(*this);
    }

    // A submenu that does not enable itself opens whenever one of its items is enabled.
    // Deepest submenus come last in the walk, so they are decided from the end.
    const QList<QAction*> actions = menuActions();
    for (auto it = actions.crbegin(); it != actions.crend(); ++it) {
        QAction* submenu = *it;
        const QVariant autoEnable = submenu->property(GlobalMethods::kAutoEnableProperty);
        if (submenu->menu() == nullptr || !autoEnable.isValid() || autoEnable.toBool()) {
            continue;
        }
        const QList<QAction*> items = submenu->menu()->actions();
        submenu->setEnabled(std::any_of(items.cbegin(), items.cend(), [](const QAction* item) {
            return !item->isSeparator() && item->isVisible() && item->isEnabled();
        }));
    }
}

void WindowTVQ::Event_Resized()
{
    Resized();
    HasResized = true;
    relayoutColumnControls();
}

void WindowTVQ::Event_Resizing()
{
    Resizing();
    relayoutColumnControls();
}

// ---- Menu items ----

void WindowTVQ::runMenuEnabling()
{
    bindMenus();
    Event_EnableMenuItems();
    // Items that the pass itself added (the Window menu's list) are chosen next.
    bindMenus();
}

QList<QAction*> WindowTVQ::menuActions() const
{
    QList<QAction*> found;
    QSet<const QAction*> seen;
    QSet<const QWidget*> walked;
    const auto walk = [&](const auto& self, const QWidget* holder) -> void {
        if (holder == nullptr || walked.contains(holder)) {
            return;
        }
        walked.insert(holder);
        for (QAction* action : holder->actions()) {
            if (seen.contains(action)) {
                continue;
            }
            seen.insert(action);
            // Only the window's own items: an action shared with other windows is not
            // this window's to enable or to answer.
            if (isOwnedBy(action, this)) {
                found.append(action);
            }
            self(self, action->menu());
        }
    };
    walk(walk, qobject_cast<const QMenuBar*>(menuWidget()));
    walk(walk, this);
    return found;
}

QList<QAction*> WindowTVQ::MenuItemsNamed(const QString& name) const
{
    QList<QAction*> named;
    for (QAction* action : menuActions()) {
        if (action->objectName() == name) {
            named.append(action);
        }
    }
    return named;
}

QAction* WindowTVQ::FindMenuItem(const QString& name, qint32 index) const
{
    for (QAction* action : MenuItemsNamed(name)) {
        const QVariant itemIndex = action->property(GlobalMethods::kMenuItemIndexProperty);
        if (index < 0 ? !itemIndex.isValid() : itemIndex.isValid() && itemIndex.toInt() == index) {
            return action;
        }
    }
    return nullptr;
}

void WindowTVQ::carryMenuCopy()
{
    MenuBarBuilder* builder = MenuBarBuilder::current();
    // Floating windows and the modal ones (sheets, dialogs) go without: a command there
    // would act behind the user's back on what the modal window is about.
    if (menuCopyCarried_ || builder == nullptr || menuWidget() != nullptr
        || windowType() == Qt::Tool || windowModality() != Qt::NonModal) {
        return;
    }
    menuCopyCarried_ = true;
    QMenuBar* copy = builder->BuildMenuBar(this);
    // Never shown, and never handed to a desktop's global menu: only its items'
    // shortcuts are wanted, which Qt offers for the actions of a shown widget.
    copy->setNativeMenuBar(false);
    copy->hide();
    const auto carry = [this](const auto& self, const QWidget* holder) -> void {
        for (QAction* action : holder->actions()) {
            if (action->menu() != nullptr) {
                self(self, action->menu());
            } else if (!action->isSeparator()) {
                addAction(action);
            }
        }
    };
    carry(carry, copy);
}

void WindowTVQ::bindMenus()
{
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    if (bar != nullptr) {
        bar->installEventFilter(this);
    }
    for (QAction* action : menuActions()) {
        if (QMenu* menu = action->menu()) {
            menu->installEventFilter(this);
            connect(
                menu, &QMenu::aboutToShow, this, &WindowTVQ::runMenuEnabling, Qt::UniqueConnection);
        }
        const QString name = action->objectName();
        if (!name.isEmpty() && action->menu() == nullptr) {
            connect(action, &QAction::triggered, this, &WindowTVQ::dispatchMenuItem,
                Qt::UniqueConnection);
        }
        if (name == kMinimizeItem) {
            connect(action, &QAction::triggered, this, &WindowTVQ::_WindowMinimize_Action,
                Qt::UniqueConnection);
        } else if (name == kZoomItem) {
            connect(action, &QAction::triggered, this, &WindowTVQ::_WindowZoom_Action,
                Qt::UniqueConnection);
        } else if (name == kCloseItem) {
            connect(action, &QAction::triggered, this, &WindowTVQ::_FileClose_Action,
                Qt::UniqueConnection);
        }
    }
}

MenuCommandControl* WindowTVQ::focusedMenuControl() const
{
    // The focus may sit in an editor inside the control (a line edit in a field).
    for (QWidget* w = QApplication::focusWidget(); w != nullptr && w->window() == this;
         w = w->parentWidget()) {
        if (auto* control = dynamic_cast<MenuCommandControl*>(w)) {
            return control;
        }
    }
    return nullptr;
}

void WindowTVQ::dispatchMenuItem()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (action == nullptr) {
        return;
    }
    const QString name = action->objectName();
    // The window's own handlers are connected to their items directly, and the
    // application serves other items than the window does.
    if (name == kMinimizeItem || name == kZoomItem || name == kCloseItem) {
        return;
    }
    if (MenuCommandControl* control = focusedMenuControl()) {
        if (control->MenuItemAction(name)) {
            return;
        }
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && focus->window() == this && TextEditingCommands::perform(focus, name)) {
        return;
    }
    if (ApplicationHost* application = ApplicationHost::instance()) {
        static_cast<void>(application->MenuItemAction(*this, *action));
    }
}

void WindowTVQ::scheduleMenuBinding()
{
    // Items are usually named and given shortcuts right after they are added, so the
    // binding waits until the code that builds the menus has finished.
    if (menuBindingScheduled_) {
        return;
    }
    menuBindingScheduled_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            menuBindingScheduled_ = false;
            bindMenus();
            if (isActiveWindow()) {
                Event_EnableMenuItems();
            }
        },
        Qt::QueuedConnection);
}

bool WindowTVQ::isMenuShortcut(const QKeyCombination& key) const
{
    // Compared by key alone: Qt's matching forgives some modifier differences (shifted
    // symbols, the keypad), and an extra enabling pass costs little.
    for (const QAction* action : menuActions()) {
        for (const QKeySequence& shortcut : action->shortcuts()) {
            if (!shortcut.isEmpty() && shortcut[0].key() == key.key()) {
                return true;
            }
        }
    }
    return false;
}

// ---- Geometry ----

void WindowTVQ::SetWindowCenterTVQ()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const double toolbar = GetToolbarHeightTVQ();
    const double titleBar = GetWindowTitleBarHeightTVQ();
    const double menuBar = GlobalMethods::GetMenuBarHeight();
    const QRect available = screen->availableGeometry();
    const double freeHeight = available.height() - HeightTVQ() - toolbar - titleBar;
    double top = freeHeight / 3 + toolbar + menuBar + titleBar;
    top = std::max(top, available.top() + titleBar + toolbar);
    const double left = screen->geometry().width() / 2.0 - WidthTVQ() / 2.0;
    setGeometry(truncated(left), truncated(top), width(), height());
}

void WindowTVQ::CentreOnScreenOfParent()
{
    const QScreen* screen
        = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    // A window whose layout fixes its size has that size only once the layout has run.
    if (layout() != nullptr) {
        layout()->activate();
    }
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

std::int32_t WindowTVQ::GetWindowTitleBarHeightTVQ() const
{
    return geometry().top() - frameGeometry().top();
}

std::int32_t WindowTVQ::GetWindowMenuBarHeightTVQ() const
{
    return 0;
}

std::int32_t WindowTVQ::GetToolbarHeightTVQ() const
{
    if (!IsMacTBToolbarVisibleTVQ()) {
        return 0;
    }
    const QToolBar* toolbar = windowToolbar(this);
    return toolbar->orientation() == Qt::Horizontal ? toolbar->height() : 0;
}

bool WindowTVQ::IsMacTBToolbarVisibleTVQ() const
{
    const QToolBar* toolbar = windowToolbar(this);
    return toolbar != nullptr && toolbar->isVisibleTo(this);
}

void WindowTVQ::SmoothMovementTVQ(
    std::int32_t top, std::int32_t left, std::int32_t width, std::int32_t height)
{
    // The window manager animates a change of bounds where it wants to.
    setGeometry(left, top, width, height);
    update();
}

void WindowTVQ::BringSelfForemostWin32TVQ() { }

std::int32_t WindowTVQ::TopTVQ() const
{
    return geometry().top();
}

std::int32_t WindowTVQ::HeightTVQ() const
{
    return geometry().height();
}

std::int32_t WindowTVQ::WidthTVQ() const
{
    return geometry().width();
}

void WindowTVQ::ShowWithinTVQ(QWidget* parent, bool modal)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
        QWidget* window = *it;
        // Only what was on screen is hidden, so that closing this window never brings
        // back a floating window that had been hidden for its own reasons.
        if (window != this && window->windowType() == Qt::Tool && window->isVisible()) {
            window->hide();
            HiddenWindowHandles.append(window);
        }
    }
    HasHiddenFloaters = true;

    if (parent != nullptr && parentWidget() != parent) {
        setParent(parent, windowFlags());
    }
    setWindowModality(
        modal ? (parent != nullptr ? Qt::WindowModal : Qt::ApplicationModal) : Qt::NonModal);
    if (parent != nullptr && modal) {
        // A sheet slides out from under the parent's toolbar, centred on the parent. A
        // window is no dialog, so nothing else would place it, and a window manager
        // leaves a position the program gives as it is.
        const QWidget* over = parent->window();
        const auto* main = qobject_cast<const QMainWindow*>(over);
        const QWidget* content = main != nullptr ? main->centralWidget() : nullptr;
        const QRect bounds = over->geometry();
        const int top = content != nullptr ? content->mapToGlobal(QPoint(0, 0)).y() : bounds.y();
        move(bounds.x() + (bounds.width() - width()) / 2, top);
    }
    show();
}

void WindowTVQ::FixTopLeftTVQ(std::int32_t& top, std::int32_t& left) const
{
    WindowPlacementFigures figures;
    figures.menuBarHeight = GlobalMethods::GetMenuBarHeight();
    figures.titleBarHeight = GetWindowTitleBarHeightTVQ();
    figures.toolbarHeight = GetToolbarHeightTVQ();
    figures.contentWidth = WidthTVQ();
    for (const QScreen* screen : QGuiApplication::screens()) {
        figures.screenSizes.append(screen->geometry().size());
    }
    clampTopLeftToScreens(top, left, figures);
}

void WindowTVQ::FixWidthHeightTVQ(std::int32_t& width, std::int32_t& height)
{
    std::int64_t totalWidth = 0;
    std::int64_t totalHeight = 0;
    for (const QScreen* screen : QGuiApplication::screens()) {
        totalWidth += screen->geometry().width();
        totalHeight += screen->geometry().height();
    }
    std::int64_t newWidth = std::max(width, minimumWidth());
    std::int64_t newHeight = std::max(height, minimumHeight());
    if (newHeight > totalHeight) {
        newHeight = totalHeight - GetWindowTitleBarHeightTVQ() - GlobalMethods::GetMenuBarHeight();
    }
    if (newWidth > totalWidth) {
        newWidth = totalWidth;
    }
    width = static_cast<std::int32_t>(newWidth);
    height = static_cast<std::int32_t>(newHeight);
    if (geometry().x() < -newWidth) {
        setGeometry(10 - width, geometry().y(), this->width(), this->height());
    }
}

void WindowTVQ::SetWaitTopLeftTVQ(const QString& top, const QString& left)
{
    std::int32_t newTop = numberOrCurrent(top, TopTVQ());
    std::int32_t newLeft = numberOrCurrent(left, geometry().x());
    FixTopLeftTVQ(newTop, newLeft);
    if (TopTVQ() == newTop && geometry().x() == newLeft) {
        return;
    }
    // A shown window has its move reported (HasMoved set) before setGeometry returns; a
    // window that is not shown has it reported when it is shown. Either way nothing
    // here waits for the window system, which may ignore the request altogether.
    HasMoved = false;
    setGeometry(newLeft, newTop, width(), height());
}

void WindowTVQ::SetWaitWidthHeightTVQ(const QString& width, const QString& height)
{
    std::int32_t newWidth = numberOrCurrent(width, WidthTVQ());
    std::int32_t newHeight = numberOrCurrent(height, HeightTVQ());
    FixWidthHeightTVQ(newWidth, newHeight);
    if (newWidth == WidthTVQ() && newHeight == HeightTVQ()) {
        return;
    }
    HasResized = false;
    resize(newWidth, newHeight);
}
