/*
 * Ties Qt main windows to handles of the layer's object table and attaches toolbars to them. A
 * window gets its handle on the first request, and a child object of the window keeps that handle
 * until the window dies. Attaching retains the toolbar, builds a hidden bar for it and links
 * toolbar, bar and window; detaching undoes these links. The calls that show, hide or query a
 * toolbar start from the window's handle and follow the same links. A window object can outlive
 * its Qt window if something else retains it, so calls that need the widget also check the
 * QPointer.
 */
#include "platform/toolbox/Window.h"

#include "platform/cf/CallFailures.h"
#include "platform/toolbox/ToolbarWidget.h"
#include "platform/toolbox/ToolboxObjects.h"

#include <QAction>
#include <QMainWindow>
#include <QObject>

namespace toolbox {

namespace {

cf::TypeId windowType()
{
    // Registered once, on first use; every window object shares the id.
    static const cf::TypeId type = cf::registerType(QStringLiteral("Window"));
    return type;
}

// Lives as a child of the window and holds the window's reference for the window's life.
class WindowRefHolder final : public QObject {
public:
    WindowRefHolder(QMainWindow* window, cf::Ref ref)
        : QObject(window)
        , ref_(ref)
    { }
    // Gives back the reference that cf::create returned in windowRef. Qt deletes children with
    // their parent, so this runs when the window is destroyed.
    ~WindowRefHolder() override { cf::release(ref_); }
    WindowRefHolder(const WindowRefHolder&) = delete;
    WindowRefHolder& operator=(const WindowRefHolder&) = delete;

    [[nodiscard]] cf::Ref ref() const { return ref_; }

private:
    cf::Ref ref_;
};

// Undoes setWindowToolbar and does nothing for a window without a toolbar. The toolbar keeps its
// items and loses only their actions, so it can be attached again if someone else still retains
// it.
void detachToolbar(detail::WindowObject& window)
{
    // Cleared first, so the window already reports no toolbar while the bar is taken apart.
    const cf::Ref attached = std::exchange(window.toolbar, 0);
    if (const auto toolbar = detail::toolbarObject(attached)) {
        // Read before the link is cleared, since removing the bar below still needs the window.
        QMainWindow* qtWindow = toolbar->window;
        toolbar->window.clear();
        if (ToolbarWidget* bar = toolbar->widget) {
            toolbar->widget.clear();
            // Out of the window at once (it no longer has a toolbar), deleted later: the
            // detaching may come from a click on one of the bar's own items.
            if (qtWindow != nullptr) {
                qtWindow->removeToolBar(bar);
            }
            bar->hide();
            bar->setParent(nullptr);
            bar->deleteLater();
        }
        for (const cf::Ref ref : toolbar->items) {
            if (const auto item = detail::itemObject(ref)) {
                detail::hideItem(*item);
            }
        }
    }
    if (attached != 0) {
        // Drops the window's retain last, as it may be the one that keeps the toolbar and its
        // items alive.
        cf::release(attached);
    }
}

} // namespace

namespace detail {

WindowObject::WindowObject()
    : EventTargetObject(windowType())
{ }

WindowObject::~WindowObject()
{
    if (toolbar != 0) {
        cf::release(toolbar);
    }
}

std::shared_ptr<WindowObject> windowObject(cf::Ref ref)
{
    // Asks isLive first, so that a handle that names nothing is answered with null and not counted
    // as misuse.
    return cf::isLive(ref) ? cf::lookupAs<WindowObject>(ref) : nullptr;
}

} // namespace detail

cf::Ref windowRef(QMainWindow* window)
{
    if (window == nullptr) {
        return 0;
    }
    // The holder among the window's direct children is the only record of its handle, which is how
    // repeated calls return the same one.
    for (const QObject* child : window->children()) {
        if (const auto* holder = dynamic_cast<const WindowRefHolder*>(child)) {
            return holder->ref();
        }
    }
    auto object = std::make_shared<detail::WindowObject>();
    object->window = window;
    const cf::Ref ref = cf::create(std::move(object));
    if (ref != 0) {
        // The window owns the holder. When no handle could be made there is no holder either, and
        // the next call tries again.
        new WindowRefHolder(window, ref);
    }
    return ref;
}

OSStatus setWindowToolbar(cf::Ref window, cf::Ref toolbar)
{
    if (const auto failure = cf::injectedFailure("setWindowToolbar")) {
        return *failure;
    }
    const auto windowBody = detail::windowObject(window);
    if (windowBody == nullptr || windowBody->window == nullptr) {
        return kInvalidWindowRefErr;
    }
    if (toolbar == 0) {
        detachToolbar(*windowBody);
        return kNoErr;
    }
    const auto toolbarBody = detail::toolbarObject(toolbar);
    if (toolbarBody == nullptr) {
        return kParamErr;
    }
    // Attaching the same toolbar again keeps its bar and its visibility as they are.
    if (windowBody->toolbar == toolbar) {
        return kNoErr;
    }
    // Still attached to another window. Refused before anything is detached, so this window keeps
    // the toolbar it has.
    if (toolbarBody->window != nullptr) {
        return kParamErr;
    }
    // Raises callDepth until the function returns. A bar shown meanwhile then postpones filling
    // itself, as ToolbarWidget::showEvent does for any depth above 0.
    const detail::ToolboxCall call(*toolbarBody);
    detachToolbar(*windowBody);
    windowBody->toolbar = cf::retain(toolbar);
    QMainWindow* qtWindow = windowBody->window;
    toolbarBody->window = qtWindow;

    auto* bar = new ToolbarWidget(toolbar, toolbarBody->identifier);
    // Hidden until shown through the layer, and not offered in the window's own menu of
    // bars: its visibility belongs to the window's Hide/Show Toolbar command.
    bar->hide();
    bar->toggleViewAction()->setVisible(false);
    qtWindow->addToolBar(Qt::TopToolBarArea, bar);
    // The window's toolbar is its first QToolBar child.
    bar->lower();
    // Set before rebuildBar, which is given only the toolbar object.
    toolbarBody->widget = bar;
    detail::rebuildBar(*toolbarBody);
    return kNoErr;
}

cf::Ref getWindowToolbar(cf::Ref window)
{
    const auto windowBody = detail::windowObject(window);
    return windowBody == nullptr ? 0 : windowBody->toolbar;
}

// The last parameter, animate, is ignored.
OSStatus showHideWindowToolbar(cf::Ref window, bool show, bool)
{
    if (const auto failure = cf::injectedFailure("showHideWindowToolbar")) {
        return *failure;
    }
    const auto windowBody = detail::windowObject(window);
    if (windowBody == nullptr || windowBody->window == nullptr) {
        return kInvalidWindowRefErr;
    }
    const auto toolbarBody = detail::toolbarObject(windowBody->toolbar);
    if (toolbarBody == nullptr || toolbarBody->widget == nullptr) {
        return kParamErr;
    }
    // Showing the bar can run its showEvent inside setVisible, so the call is marked first and the
    // items are asked for after it.
    const detail::ToolboxCall call(*toolbarBody);
    toolbarBody->widget->setVisible(show);
    return kNoErr;
}

bool isWindowToolbarVisible(cf::Ref window)
{
    const auto windowBody = detail::windowObject(window);
    if (windowBody == nullptr) {
        return false;
    }
    const auto toolbarBody = detail::toolbarObject(windowBody->toolbar);
    // Tests isHidden and not isVisible, so a bar that was told to show counts as visible even
    // while its window is not on screen.
    return toolbarBody != nullptr && toolbarBody->widget != nullptr
        && !toolbarBody->widget->isHidden();
}

OSStatus changeWindowAttributes(
    cf::Ref window, std::uint32_t setAttributes, std::uint32_t clearAttributes)
{
    if (const auto failure = cf::injectedFailure("changeWindowAttributes")) {
        return *failure;
    }
    const auto windowBody = detail::windowObject(window);
    if (windowBody == nullptr) {
        return kInvalidWindowRefErr;
    }
    // Clearing is applied last, so a bit in both masks ends up clear. With 0x40 recorded, setting
    // 0x80 and clearing 0x40 leaves 0x80.
    windowBody->attributes = (windowBody->attributes | setAttributes) & ~clearAttributes;
    return kNoErr;
}

std::uint32_t getWindowAttributes(cf::Ref window)
{
    const auto windowBody = detail::windowObject(window);
    return windowBody == nullptr ? 0 : windowBody->attributes;
}

OSStatus setAutomaticControlDragTrackingEnabledForWindow(cf::Ref window, bool enabled)
{
    if (const auto failure
        = cf::injectedFailure("setAutomaticControlDragTrackingEnabledForWindow")) {
        return *failure;
    }
    const auto windowBody = detail::windowObject(window);
    if (windowBody == nullptr) {
        return kInvalidWindowRefErr;
    }
    windowBody->dragTracking = enabled;
    return kNoErr;
}

} // namespace toolbox
