#pragma once

// The objects of the window-toolbar layer and the work that its files share. Not for
// use outside the layer.

#include "platform/cf/CallFailures.h"
#include "platform/cf/ObjectTable.h"
#include "platform/toolbox/ToolboxEvent.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QAction;
class QMainWindow;
class QToolBar;

namespace toolbox {

class CustomizationSheet;
class ToolbarWidget;

namespace detail {

// An object that receives events.
class EventTargetObject : public cf::Object {
public:
    using Object::Object;

    struct Handler {
        EventHandlerProc proc = nullptr;
        std::vector<EventTypeSpec> types;
        std::int32_t userData = 0;
    };
    std::vector<Handler> handlers;
};

class WindowObject final : public EventTargetObject {
public:
    WindowObject();
    ~WindowObject() override;

    QPointer<QMainWindow> window;
    std::uint32_t attributes = 0;
    bool dragTracking = false;
    // The attached toolbar, retained.
    cf::Ref toolbar = 0;
};

enum class StandardItem { None, Separator, Space, FlexibleSpace, Customize };

class ItemObject final : public EventTargetObject {
public:
    ItemObject(QString itemIdentifier, StandardItem standardKind);
    ~ItemObject() override;

    cf::Ref self = 0;
    QString identifier;
    StandardItem standard;
    QString label;
    QString shortHelp;
    QString longHelp;
    bool enabled = true;
    std::uint32_t attributes = 0;
    std::uint32_t commandID = 0;
    QImage image;
    // The toolbar that holds the item (not retained); 0 when none.
    cf::Ref toolbar = 0;
    // The item's action in its toolbar's bar, while it is shown there.
    QPointer<QAction> action;
};

class ToolbarObject final : public EventTargetObject {
public:
    explicit ToolbarObject(QString toolbarIdentifier, std::uint32_t toolbarAttributes);
    ~ToolbarObject() override;

    cf::Ref self = 0;
    QString identifier;
    std::uint32_t attributes;
    std::int32_t displayMode = kDisplayModeDefault;
    std::int32_t displaySize = kDisplaySizeDefault;
    // The items in toolbar order, each retained.
    QList<cf::Ref> items;
    // The window the toolbar is attached to.
    QPointer<QMainWindow> window;
    QPointer<ToolbarWidget> widget;
    bool populated = false;
    // Attaching and showing happen inside such a call: a toolbar shown then is filled
    // only after the call has returned.
    int callDepth = 0;
    QPointer<CustomizationSheet> sheet;
};

// Live objects of a kind, counting no misuse for a handle that names nothing.
std::shared_ptr<WindowObject> windowObject(cf::Ref ref);
std::shared_ptr<ToolbarObject> toolbarObject(cf::Ref ref);
std::shared_ptr<ItemObject> itemObject(cf::Ref ref);

// Holds one retain of a reference for a scope (0 holds nothing).
class Retained {
public:
    explicit Retained(cf::Ref ref);
    ~Retained();
    Retained(const Retained&) = delete;
    Retained& operator=(const Retained&) = delete;

private:
    cf::Ref ref_;
};

// Marks a toolbox call on a toolbar for its duration (see ToolbarObject::callDepth).
class ToolboxCall {
public:
    explicit ToolboxCall(ToolbarObject& toolbar);
    ~ToolboxCall();
    ToolboxCall(const ToolboxCall&) = delete;
    ToolboxCall& operator=(const ToolboxCall&) = delete;

private:
    std::shared_ptr<ToolbarObject> toolbar_;
};

// Runs a call of the layer on a live object of kind T: a failure the test seam asks for
// first, then kParamErr for a handle that names no such object.
template <typename T, typename Work>
[[nodiscard]] OSStatus withObject(const char* call, cf::Ref ref, Work work)
{
    if (const auto failure = cf::injectedFailure(call)) {
        return *failure;
    }
    const std::shared_ptr<T> body = cf::lookupAs<T>(ref);
    return body == nullptr ? kParamErr : work(*body);
}

// Hands a value out through a caller's pointer; kParamErr for none.
template <typename T> [[nodiscard]] OSStatus readInto(T value, T* out)
{
    if (out == nullptr) {
        return kParamErr;
    }
    *out = value;
    return kNoErr;
}

// Hands out a new string of the text (the caller owns it); kParamErr for no pointer.
[[nodiscard]] OSStatus copyText(const QString& text, cf::Ref* out);

// Items.
[[nodiscard]] cf::Ref makeItem(const QString& identifier, StandardItem standard);
[[nodiscard]] StandardItem standardItemOf(const QString& identifier);
// Makes the item's action in the bar (at the end, or before `before`).
void showItemIn(ItemObject& item, QToolBar& bar, QAction* before);
// Gives the item's action the item's state.
void refreshAction(ItemObject& item);
// Removes the item's action from its bar.
void hideItem(ItemObject& item);
// Sends a click to the item and, left unhandled, processes its command.
void deliverClick(cf::Ref item);

// Toolbars.
// Fills the toolbar with its saved or default items, once.
void ensurePopulated(ToolbarObject& toolbar);
// The toolbar's default or allowed identifiers, as its handlers give them.
[[nodiscard]] QStringList askIdentifiers(ToolbarObject& toolbar, std::uint32_t kind);
// A new item for the identifier, owned by the caller: from the toolbar's handlers, else
// a standard item; 0 when neither makes one.
[[nodiscard]] cf::Ref createItemFor(ToolbarObject& toolbar, const QString& identifier);
// Whether the toolbar may hold one more item of that identifier.
[[nodiscard]] bool acceptsAnother(const ToolbarObject& toolbar, cf::Ref item);
// Puts an item the caller hands over (its retain included) at the index.
void placeItem(ToolbarObject& toolbar, qsizetype index, cf::Ref item);
// Takes the item at the index out; the caller owns the returned retain.
[[nodiscard]] cf::Ref takeItem(ToolbarObject& toolbar, qsizetype index);
// Tells the toolbar's handlers what changed, keeps the layout when the toolbar saves
// it, and brings an open customization sheet up to date.
void notify(ToolbarObject& toolbar, std::initializer_list<std::uint32_t> kinds);
// Makes the bar show the toolbar's items in its display mode and size.
void rebuildBar(ToolbarObject& toolbar);
void applyDisplay(ToolbarObject& toolbar);
// Replaces the items by the default set.
void useDefaultSet(ToolbarObject& toolbar);
// Opens (or brings forward) the customization sheet of a configurable, attached toolbar.
[[nodiscard]] bool openCustomizationSheet(ToolbarObject& toolbar);
// Carries out a command for a toolbar's window; false when the command is not one of the
// layer's.
[[nodiscard]] bool processCommandFor(ToolbarObject& toolbar, std::uint32_t commandID);

} // namespace detail

} // namespace toolbox
