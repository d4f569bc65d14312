#include "platform/toolbox/Toolbar.h"

#include "platform/cf/Array.h"
#include "platform/cf/CallFailures.h"
#include "platform/cf/String.h"
#include "platform/toolbox/CustomizationSheet.h"
#include "platform/toolbox/ToolbarLayoutStore.h"
#include "platform/toolbox/ToolbarWidget.h"
#include "platform/toolbox/ToolboxObjects.h"
#include "platform/toolbox/Window.h"

#include <QApplication>
#include <QMainWindow>

#include <algorithm>
#include <limits>

namespace toolbox {

namespace {

cf::TypeId toolbarType()
{
    static const cf::TypeId type = cf::registerType(QStringLiteral("Toolbar"));
    return type;
}

// Icon sizes of the display sizes, in pixels.
constexpr int kNormalIconPx = 32;
constexpr int kSmallIconPx = 24;

std::shared_ptr<detail::ToolbarObject> findToolbar(cf::Ref ref)
{
    return cf::lookupAs<detail::ToolbarObject>(ref);
}

void saveLayoutOf(const detail::ToolbarObject& toolbar)
{
    detail::SavedLayout layout;
    for (const cf::Ref ref : toolbar.items) {
        if (const auto item = detail::itemObject(ref)) {
            layout.items.append(item->identifier);
        }
    }
    layout.displayMode = toolbar.displayMode;
    layout.displaySize = toolbar.displaySize;
    detail::saveLayout(toolbar.identifier, layout);
}

template <typename Work> OSStatus withToolbar(const char* call, cf::Ref toolbar, Work work)
{
    return detail::withObject<detail::ToolbarObject>(call, toolbar, work);
}

// Sets a display mode or size (0 to `highest`), telling the toolbar when it changed.
OSStatus changeDisplay(detail::ToolbarObject& toolbar, std::int32_t& setting, std::int32_t value,
    std::int32_t highest, std::uint32_t changeKind)
{
    if (value < 0 || value > highest) {
        return kParamErr;
    }
    if (setting != value) {
        setting = value;
        detail::applyDisplay(toolbar);
        detail::notify(toolbar, { changeKind });
    }
    return kNoErr;
}

OSStatus insertItem(detail::ToolbarObject& toolbar, cf::Ref item, qsizetype index)
{
    const auto itemBody = cf::lookupAs<detail::ItemObject>(item);
    if (itemBody == nullptr || cf::isLive(itemBody->toolbar)) {
        return kParamErr;
    }
    detail::ensurePopulated(toolbar);
    // Filling the toolbar runs the window's handlers, which may have placed the item.
    if (cf::isLive(itemBody->toolbar)) {
        return kParamErr;
    }
    detail::placeItem(
        toolbar, std::clamp<qsizetype>(index, 0, toolbar.items.size()), cf::retain(item));
    detail::notify(toolbar, { kEventToolbarItemAdded, kEventToolbarLayoutChanged });
    return kNoErr;
}

} // namespace

namespace detail {

ToolbarObject::ToolbarObject(QString toolbarIdentifier, std::uint32_t toolbarAttributes)
    : EventTargetObject(toolbarType())
    , identifier(std::move(toolbarIdentifier))
    , attributes(toolbarAttributes)
{ }

ToolbarObject::~ToolbarObject()
{
    if (sheet != nullptr) {
        sheet->deleteLater();
    }
    if (widget != nullptr) {
        widget->deleteLater();
    }
    const QList<cf::Ref> held = std::exchange(items, {});
    for (const cf::Ref ref : held) {
        if (const auto item = itemObject(ref)) {
            item->toolbar = 0;
            hideItem(*item);
        }
        cf::release(ref);
    }
}

std::shared_ptr<ToolbarObject> toolbarObject(cf::Ref ref)
{
    return cf::isLive(ref) ? cf::lookupAs<ToolbarObject>(ref) : nullptr;
}

Retained::Retained(cf::Ref ref)
    : ref_(ref == 0 ? 0 : cf::retain(ref))
{ }

Retained::~Retained()
{
    if (ref_ != 0) {
        cf::release(ref_);
    }
}

ToolboxCall::ToolboxCall(ToolbarObject& toolbar)
    : toolbar_(toolbarObject(toolbar.self))
{
    if (toolbar_ != nullptr) {
        ++toolbar_->callDepth;
    }
}

ToolboxCall::~ToolboxCall()
{
    if (toolbar_ != nullptr) {
        --toolbar_->callDepth;
    }
}

QStringList askIdentifiers(ToolbarObject& toolbar, std::uint32_t kind)
{
    const cf::Ref array = cf::arrayCreateMutable(&cf::typeArrayCallBacks());
    Event request(kEventClassToolbar, kind);
    request.setParameter(kEventParamMutableArray, kTypeMutableArrayRef, array);
    QStringList identifiers;
    if (sendEventToEventTarget(&request, toolbar.self) == kNoErr) {
        const std::int32_t count = cf::arrayCount(array);
        for (std::int32_t i = 0; i < count; ++i) {
            const cf::Ref value = cf::arrayValueAt(array, i);
            if (cf::typeOf(value) == cf::stringTypeId()) {
                identifiers.append(cf::stringText(value).value_or(QString()));
            }
        }
    }
    cf::release(array);
    return identifiers;
}

cf::Ref createItemFor(ToolbarObject& toolbar, const QString& identifier)
{
    const cf::Ref identifierString = cf::stringCreateWithCharacters(identifier);
    Event request(kEventClassToolbar, kEventToolbarCreateItemWithIdentifier);
    request.setParameter(kEventParamToolbarItemIdentifier, kTypeStringRef, identifierString);
    const OSStatus status = sendEventToEventTarget(&request, toolbar.self);
    cf::release(identifierString);

    if (status == kEventNotHandledErr) {
        const StandardItem standard = standardItemOf(identifier);
        return standard == StandardItem::None ? 0 : makeItem(identifier, standard);
    }
    const cf::Ref item = request.parameter(kEventParamToolbarItem, kTypeToolbarItemRef).value_or(0);
    if (status != kNoErr || item == 0) {
        return 0;
    }
    // The handler handed its reference over with the answer.
    const auto body = itemObject(item);
    if (body == nullptr || cf::isLive(body->toolbar)) {
        if (body != nullptr) {
            cf::release(item);
        }
        return 0;
    }
    return item;
}

bool acceptsAnother(const ToolbarObject& toolbar, cf::Ref item)
{
    const auto body = itemObject(item);
    if (body == nullptr) {
        return false;
    }
    if ((body->attributes & kItemAllowDuplicates) != 0) {
        return true;
    }
    return std::none_of(toolbar.items.begin(), toolbar.items.end(), [&body](cf::Ref held) {
        const auto other = itemObject(held);
        return other != nullptr && other->identifier == body->identifier;
    });
}

void placeItem(ToolbarObject& toolbar, qsizetype index, cf::Ref item)
{
    const auto body = itemObject(item);
    if (body == nullptr) {
        return;
    }
    index = std::clamp<qsizetype>(index, 0, toolbar.items.size());
    toolbar.items.insert(index, item);
    body->toolbar = toolbar.self;
    if (toolbar.widget != nullptr) {
        QAction* before = nullptr;
        if (index + 1 < toolbar.items.size()) {
            if (const auto next = itemObject(toolbar.items[index + 1])) {
                before = next->action;
            }
        }
        showItemIn(*body, *toolbar.widget, before);
    }
}

cf::Ref takeItem(ToolbarObject& toolbar, qsizetype index)
{
    const cf::Ref item = toolbar.items.takeAt(index);
    if (const auto body = itemObject(item)) {
        body->toolbar = 0;
        hideItem(*body);
    }
    return item;
}

void ensurePopulated(ToolbarObject& toolbar)
{
    if (toolbar.populated) {
        return;
    }
    // Set first: the handlers asked below may ask for the items again.
    toolbar.populated = true;
    const Retained keep(toolbar.self);

    QStringList identifiers;
    std::optional<SavedLayout> saved;
    if ((toolbar.attributes & kToolbarAutoSavesConfig) != 0) {
        saved = loadLayout(toolbar.identifier);
    }
    if (saved) {
        const QStringList allowed = askIdentifiers(toolbar, kEventToolbarGetAllowedIdentifiers);
        for (const QString& identifier : saved->items) {
            if (allowed.contains(identifier) || standardItemOf(identifier) != StandardItem::None) {
                identifiers.append(identifier);
            }
        }
        toolbar.displayMode = saved->displayMode;
        toolbar.displaySize = saved->displaySize;
    } else {
        identifiers = askIdentifiers(toolbar, kEventToolbarGetDefaultIdentifiers);
    }
    for (const QString& identifier : identifiers) {
        const cf::Ref item = createItemFor(toolbar, identifier);
        if (item == 0) {
            continue;
        }
        if (!acceptsAnother(toolbar, item)) {
            cf::release(item);
            continue;
        }
        placeItem(toolbar, toolbar.items.size(), item);
    }
    applyDisplay(toolbar);
}

void notify(ToolbarObject& toolbar, std::initializer_list<std::uint32_t> kinds)
{
    const Retained keep(toolbar.self);
    for (const std::uint32_t kind : kinds) {
        Event change(kEventClassToolbar, kind);
        sendEventToEventTarget(&change, toolbar.self);
    }
    if ((toolbar.attributes & kToolbarAutoSavesConfig) != 0 && toolbar.populated) {
        saveLayoutOf(toolbar);
    }
    if (toolbar.sheet != nullptr) {
        toolbar.sheet->refresh();
    }
}

void rebuildBar(ToolbarObject& toolbar)
{
    if (toolbar.widget == nullptr) {
        return;
    }
    for (const cf::Ref ref : toolbar.items) {
        if (const auto item = itemObject(ref)) {
            showItemIn(*item, *toolbar.widget, nullptr);
        }
    }
    applyDisplay(toolbar);
}

void applyDisplay(ToolbarObject& toolbar)
{
    ToolbarWidget* bar = toolbar.widget;
    if (bar == nullptr) {
        return;
    }
    switch (toolbar.displayMode) {
    case kDisplayModeIconOnly:
        bar->setToolButtonStyle(Qt::ToolButtonIconOnly);
        break;
    case kDisplayModeLabelOnly:
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        break;
    default:
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        break;
    }
    const int side = toolbar.displaySize == kDisplaySizeSmall ? kSmallIconPx : kNormalIconPx;
    bar->setIconSize(QSize(side, side));
}

void useDefaultSet(ToolbarObject& toolbar)
{
    const Retained keep(toolbar.self);
    while (!toolbar.items.isEmpty()) {
        cf::release(takeItem(toolbar, toolbar.items.size() - 1));
        notify(toolbar, { kEventToolbarItemRemoved });
    }
    for (const QString& identifier : askIdentifiers(toolbar, kEventToolbarGetDefaultIdentifiers)) {
        const cf::Ref item = createItemFor(toolbar, identifier);
        if (item == 0) {
            continue;
        }
        if (!acceptsAnother(toolbar, item)) {
            cf::release(item);
            continue;
        }
        placeItem(toolbar, toolbar.items.size(), item);
        notify(toolbar, { kEventToolbarItemAdded });
    }
    notify(toolbar, { kEventToolbarLayoutChanged });
}

bool openCustomizationSheet(ToolbarObject& toolbar)
{
    if ((toolbar.attributes & kToolbarIsConfigurable) == 0 || toolbar.window == nullptr) {
        return false;
    }
    if (toolbar.sheet == nullptr) {
        ensurePopulated(toolbar);
        toolbar.sheet = new CustomizationSheet(toolbar.self, toolbar.window);
        toolbar.sheet->open();
    } else {
        toolbar.sheet->raise();
        toolbar.sheet->activateWindow();
    }
    return true;
}

bool processCommandFor(ToolbarObject& toolbar, std::uint32_t commandID)
{
    return commandID == kCommandCustomizeToolbar && openCustomizationSheet(toolbar);
}

} // namespace detail

OSStatus toolbarCreate(cf::Ref identifier, std::uint32_t attributes, cf::Ref* toolbar)
{
    if (const auto failure = cf::injectedFailure("toolbarCreate")) {
        return *failure;
    }
    const std::optional<QString> text = cf::stringText(identifier);
    if (!text || toolbar == nullptr) {
        return kParamErr;
    }
    auto body = std::make_shared<detail::ToolbarObject>(*text, attributes);
    detail::ToolbarObject* object = body.get();
    const cf::Ref made = cf::create(std::move(body));
    if (made == 0) {
        return kParamErr;
    }
    object->self = made;
    *toolbar = made;
    return kNoErr;
}

EventTargetRef getControlEventTarget(cf::Ref toolbar)
{
    return findToolbar(toolbar) == nullptr ? 0 : toolbar;
}

OSStatus toolbarCopyIdentifier(cf::Ref toolbar, cf::Ref* identifier)
{
    return withToolbar("toolbarCopyIdentifier", toolbar, [identifier](detail::ToolbarObject& body) {
        return detail::copyText(body.identifier, identifier);
    });
}

OSStatus toolbarSetDisplayMode(cf::Ref toolbar, std::int32_t mode)
{
    return withToolbar("toolbarSetDisplayMode", toolbar, [mode](detail::ToolbarObject& body) {
        return changeDisplay(
            body, body.displayMode, mode, kDisplayModeLabelOnly, kEventToolbarDisplayModeChanged);
    });
}

OSStatus toolbarGetDisplayMode(cf::Ref toolbar, std::int32_t* mode)
{
    return withToolbar("toolbarGetDisplayMode", toolbar, [mode](const detail::ToolbarObject& body) {
        return detail::readInto(body.displayMode, mode);
    });
}

OSStatus toolbarSetDisplaySize(cf::Ref toolbar, std::int32_t size)
{
    return withToolbar("toolbarSetDisplaySize", toolbar, [size](detail::ToolbarObject& body) {
        return changeDisplay(
            body, body.displaySize, size, kDisplaySizeSmall, kEventToolbarDisplaySizeChanged);
    });
}

OSStatus toolbarGetDisplaySize(cf::Ref toolbar, std::int32_t* size)
{
    return withToolbar("toolbarGetDisplaySize", toolbar, [size](const detail::ToolbarObject& body) {
        return detail::readInto(body.displaySize, size);
    });
}

OSStatus toolbarChangeAttributes(
    cf::Ref toolbar, std::uint32_t setAttributes, std::uint32_t clearAttributes)
{
    return withToolbar("toolbarChangeAttributes", toolbar, [=](detail::ToolbarObject& body) {
        body.attributes = (body.attributes | setAttributes) & ~clearAttributes;
        return kNoErr;
    });
}

OSStatus toolbarGetAttributes(cf::Ref toolbar, std::uint32_t* attributes)
{
    return withToolbar(
        "toolbarGetAttributes", toolbar, [attributes](const detail::ToolbarObject& body) {
            return detail::readInto(body.attributes, attributes);
        });
}

OSStatus toolbarCopyItems(cf::Ref toolbar, cf::Ref* items)
{
    return withToolbar("toolbarCopyItems", toolbar, [items](detail::ToolbarObject& body) {
        if (items == nullptr) {
            return kParamErr;
        }
        detail::ensurePopulated(body);
        const std::vector<cf::Ref> held(body.items.begin(), body.items.end());
        *items = cf::arrayCreate(held, &cf::typeArrayCallBacks());
        return *items == 0 ? kParamErr : kNoErr;
    });
}

OSStatus toolbarAppendItem(cf::Ref toolbar, cf::Ref item)
{
    return withToolbar("toolbarAppendItem", toolbar, [item](detail::ToolbarObject& body) {
        return insertItem(body, item, std::numeric_limits<qsizetype>::max());
    });
}

OSStatus toolbarInsertItemAtIndex(cf::Ref toolbar, cf::Ref item, std::int32_t index)
{
    return withToolbar("toolbarInsertItemAtIndex", toolbar,
        [item, index](detail::ToolbarObject& body) { return insertItem(body, item, index); });
}

OSStatus toolbarRemoveItemAtIndex(cf::Ref toolbar, std::int32_t index)
{
    return withToolbar("toolbarRemoveItemAtIndex", toolbar, [index](detail::ToolbarObject& body) {
        detail::ensurePopulated(body);
        if (index < 0 || index >= body.items.size()) {
            return kParamErr;
        }
        const cf::Ref item = detail::takeItem(body, index);
        detail::notify(body, { kEventToolbarItemRemoved, kEventToolbarLayoutChanged });
        cf::release(item);
        return kNoErr;
    });
}

OSStatus processHICommand(const HICommand& command)
{
    if (const auto failure = cf::injectedFailure("processHICommand")) {
        return *failure;
    }
    auto* window = qobject_cast<QMainWindow*>(QApplication::activeWindow());
    const auto toolbar = detail::toolbarObject(getWindowToolbar(windowRef(window)));
    if (toolbar == nullptr || !detail::processCommandFor(*toolbar, command.commandID)) {
        return kEventNotHandledErr;
    }
    return kNoErr;
}

} // namespace toolbox
