/*
 * Keeps a toolbar item's state in an object and mirrors it in a QAction that exists only while the
 * item is shown in a bar. Setters of visible state write the field first and then call
 * refreshAction, which copies the fields to the action if there is one; showItemIn builds the
 * action and copies them at once, so changes made while hidden still appear. Clicks run the other
 * way: the action holds the item's handle, deliverClick sends the item an event, and an unhandled
 * click passes the item's command to its toolbar.
 */
#include "platform/toolbox/ToolbarItem.h"

#include "platform/cf/CallFailures.h"
#include "platform/cf/String.h"
#include "platform/toolbox/ToolboxObjects.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>
#include <QWidgetAction>

namespace toolbox {

namespace {

cf::TypeId itemType()
{
    // The local static registers the type on the first call only, so every item shares one type
    // id.
    static const cf::TypeId type = cf::registerType(QStringLiteral("ToolbarItem"));
    return type;
}

// The width of a space item, in pixels.
constexpr int kSpaceWidthPx = 16;

// The item; nullptr, and a misuse, for a handle that names none.
std::shared_ptr<detail::ItemObject> findItem(cf::Ref ref)
{
    return cf::lookupAs<detail::ItemObject>(ref);
}

template <typename Work> OSStatus withItem(const char* call, cf::Ref item, Work work)
{
    return detail::withObject<detail::ItemObject>(call, item, work);
}

// Builds the action that suits the item's kind, with the bar as its parent; hideItem later finds
// the bar through that parent.
QAction* makeAction(detail::ItemObject& item, QToolBar& bar)
{
    switch (item.standard) {
    case detail::StandardItem::Separator: {
        auto* action = new QAction(&bar);
        action->setSeparator(true);
        return action;
    }
    case detail::StandardItem::Space:
    case detail::StandardItem::FlexibleSpace: {
        auto* action = new QWidgetAction(&bar);
        // The spacer needs no parent here: setDefaultWidget hands it to the action, which deletes
        // it with itself.
        auto* spacer = new QWidget;
        if (item.standard == detail::StandardItem::Space) {
            spacer->setFixedWidth(kSpaceWidthPx);
        } else {
            spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        }
        action->setDefaultWidget(spacer);
        return action;
    }
    // A customize item is an ordinary push action; it differs from other items in its label,
    // command and fallback icon, not in its kind of action.
    case detail::StandardItem::Customize:
    case detail::StandardItem::None:
        break;
    }
    auto* action = new QAction(&bar);
    // The connection captures the handle, not the object, so a click that arrives after the item
    // is gone finds no item in deliverClick and does nothing.
    QObject::connect(
        action, &QAction::triggered, action, [ref = item.self] { detail::deliverClick(ref); });
    return action;
}

} // namespace

namespace detail {

ItemObject::ItemObject(QString itemIdentifier, StandardItem standardKind)
    : EventTargetObject(itemType())
    , identifier(std::move(itemIdentifier))
    , standard(standardKind)
{ }

ItemObject::~ItemObject()
{
    // The action belongs to the bar and would outlive the item, so it is taken out of the bar
    // here.
    hideItem(*this);
}

std::shared_ptr<ItemObject> itemObject(cf::Ref ref)
{
    // The live check comes first because a stale handle is an expected case here, as after a late
    // click, while a failed lookupAs counts as a misuse.
    return cf::isLive(ref) ? cf::lookupAs<ItemObject>(ref) : nullptr;
}

StandardItem standardItemOf(const QString& identifier)
{
    if (identifier == kToolbarSeparatorIdentifier) {
        return StandardItem::Separator;
    }
    if (identifier == kToolbarSpaceIdentifier) {
        return StandardItem::Space;
    }
    if (identifier == kToolbarFlexibleSpaceIdentifier) {
        return StandardItem::FlexibleSpace;
    }
    if (identifier == kToolbarCustomizeIdentifier) {
        return StandardItem::Customize;
    }
    return StandardItem::None;
}

// The handle exists only once the object has been created in the table, so `self` is filled in
// last; makeAction copies it into the click connection, so it must be set before the item is
// shown.
cf::Ref makeItem(const QString& identifier, StandardItem standard)
{
    auto item = std::make_shared<ItemObject>(identifier, standard);
    switch (standard) {
    case StandardItem::Separator:
        item->label = QStringLiteral("Separator");
        item->attributes = kItemAllowDuplicates;
        break;
    case StandardItem::Space:
        item->label = QStringLiteral("Space");
        item->attributes = kItemAllowDuplicates;
        break;
    case StandardItem::FlexibleSpace:
        item->label = QStringLiteral("Flexible Space");
        item->attributes = kItemAllowDuplicates;
        break;
    case StandardItem::Customize:
        item->label = QStringLiteral("Customize");
        item->commandID = kCommandCustomizeToolbar;
        break;
    case StandardItem::None:
        break;
    }
    ItemObject* body = item.get();
    const cf::Ref ref = cf::create(std::move(item));
    body->self = ref;
    return ref;
}

void showItemIn(ItemObject& item, QToolBar& bar, QAction* before)
{
    // An item has at most one action, so showing it again, in the same bar or another, first drops
    // the old one. A null `before` appends at the end.
    hideItem(item);
    QAction* action = makeAction(item, bar);
    bar.insertAction(before, action);
    // Stored before the refresh, because refreshAction reaches the action through this field.
    item.action = action;
    refreshAction(item);
}

void refreshAction(ItemObject& item)
{
    QAction* action = item.action;
    // Separators and spacers show no text, icon or state, and a hidden item has no action to
    // update.
    if (action == nullptr || action->isSeparator() || qobject_cast<QWidgetAction*>(action)) {
        return;
    }
    // A label is plain text: an ampersand in it marks no shortcut.
    action->setText(QString(item.label).replace(QLatin1Char('&'), QStringLiteral("&&")));
    action->setToolTip(item.shortHelp);
    action->setStatusTip(item.longHelp);
    action->setEnabled(item.enabled);
    if (!item.image.isNull()) {
        action->setIcon(QIcon(QPixmap::fromImage(item.image)));
    } else if (item.standard == StandardItem::Customize) {
        action->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    } else {
        action->setIcon(QIcon());
    }
    // An unselected item is not checkable, so a click cannot leave it checked. Qt does toggle a
    // selected one on a click; deliverClick refreshes the action to undo that.
    const bool selected = (item.attributes & kItemSelected) != 0;
    action->setCheckable(selected);
    action->setChecked(selected);
}

void hideItem(ItemObject& item)
{
    if (QAction* action = item.action) {
        // The field is cleared first, so the item no longer refers to an action on its way out.
        // Removal from the bar is immediate, but deletion waits for the event loop, because a
        // click handler may remove the item while this very action is still emitting its signal.
        item.action.clear();
        if (auto* bar = qobject_cast<QWidget*>(action->parent())) {
            bar->removeAction(action);
        }
        action->deleteLater();
    }
}

void deliverClick(cf::Ref ref)
{
    const auto item = itemObject(ref);
    if (item == nullptr) {
        return;
    }
    // Handlers may close the window, remove the item or destroy the toolbar while the
    // click is delivered.
    const Retained keepItem(ref);
    // Read before the event is sent, so that the command goes to the toolbar that was clicked even
    // if a handler moves or removes the item.
    const cf::Ref toolbarRef = item->toolbar;
    const Retained keepToolbar(cf::isLive(toolbarRef) ? toolbarRef : 0);
    // A click does not select an item: only the selected attribute does.
    refreshAction(*item);

    Event click(kEventClassToolbarItem, kEventToolbarItemPerformAction);
    // Any result other than kEventNotHandledErr, an error included, ends the click. The command is
    // read after the handlers ran, so one they set meanwhile is the one that counts.
    if (sendEventToEventTarget(&click, ref) != kEventNotHandledErr || item->commandID == 0) {
        return;
    }
    if (const auto toolbar = toolbarObject(toolbarRef)) {
        (void)processCommandFor(*toolbar, item->commandID);
    }
}

OSStatus copyText(const QString& text, cf::Ref* out)
{
    // Checked before the string is made, so a refused call leaves no string without an owner.
    if (out == nullptr) {
        return kParamErr;
    }
    *out = cf::stringCreateWithCharacters(text);
    return kNoErr;
}

} // namespace detail

OSStatus itemCreate(cf::Ref identifier, std::uint32_t options, cf::Ref* item)
{
    if (const auto failure = cf::injectedFailure("itemCreate")) {
        return *failure;
    }
    const std::optional<QString> text = cf::stringText(identifier);
    if (!text || item == nullptr) {
        return kParamErr;
    }
    // The kind is None whatever the identifier says: an item created here under the separator's
    // identifier is still a plain clickable action.
    const cf::Ref made = detail::makeItem(*text, detail::StandardItem::None);
    if (made == 0) {
        return kParamErr;
    }
    detail::itemObject(made)->attributes = options;
    *item = made;
    return kNoErr;
}

EventTargetRef objectGetEventTarget(cf::Ref object)
{
    return cf::lookupAs<detail::EventTargetObject>(object) == nullptr ? 0 : object;
}

OSStatus itemCopyIdentifier(cf::Ref item, cf::Ref* identifier)
{
    return withItem("itemCopyIdentifier", item, [identifier](const detail::ItemObject& body) {
        return detail::copyText(body.identifier, identifier);
    });
}

OSStatus itemCopyLabel(cf::Ref item, cf::Ref* label)
{
    return withItem("itemCopyLabel", item,
        [label](const detail::ItemObject& body) { return detail::copyText(body.label, label); });
}

OSStatus itemSetLabel(cf::Ref item, cf::Ref label)
{
    return withItem("itemSetLabel", item, [label](detail::ItemObject& body) {
        const std::optional<QString> text = cf::stringText(label);
        if (!text) {
            return kParamErr;
        }
        body.label = *text;
        detail::refreshAction(body);
        return kNoErr;
    });
}

OSStatus itemSetHelpText(cf::Ref item, cf::Ref shortText, cf::Ref longText)
{
    return withItem("itemSetHelpText", item, [shortText, longText](detail::ItemObject& body) {
        // Both texts are read before either is stored, so a bad long text leaves the old short
        // help in place too. A long text of 0 clears the earlier one.
        const std::optional<QString> shortHelp = cf::stringText(shortText);
        const std::optional<QString> longHelp
            = longText == 0 ? std::optional<QString>(QString()) : cf::stringText(longText);
        if (!shortHelp || !longHelp) {
            return kParamErr;
        }
        body.shortHelp = *shortHelp;
        body.longHelp = *longHelp;
        detail::refreshAction(body);
        return kNoErr;
    });
}

bool itemIsEnabled(cf::Ref item)
{
    const auto body = findItem(item);
    return body != nullptr && body->enabled;
}

OSStatus itemSetEnabled(cf::Ref item, bool enabled)
{
    return withItem("itemSetEnabled", item, [enabled](detail::ItemObject& body) {
        body.enabled = enabled;
        detail::refreshAction(body);
        return kNoErr;
    });
}

OSStatus itemGetAttributes(cf::Ref item, std::uint32_t* attributes)
{
    return withItem("itemGetAttributes", item, [attributes](const detail::ItemObject& body) {
        return detail::readInto(body.attributes, attributes);
    });
}

OSStatus itemChangeAttributes(
    cf::Ref item, std::uint32_t setAttributes, std::uint32_t clearAttributes)
{
    return withItem("itemChangeAttributes", item, [=](detail::ItemObject& body) {
        // Clearing comes after setting, so a bit in both masks ends up clear: from 0b0001, setting
        // 0b0110 and clearing 0b0100 gives 0b0011.
        body.attributes = (body.attributes | setAttributes) & ~clearAttributes;
        detail::refreshAction(body);
        return kNoErr;
    });
}

OSStatus itemGetCommandID(cf::Ref item, std::uint32_t* commandID)
{
    return withItem("itemGetCommandID", item, [commandID](const detail::ItemObject& body) {
        return detail::readInto(body.commandID, commandID);
    });
}

OSStatus itemSetCommandID(cf::Ref item, std::uint32_t commandID)
{
    return withItem("itemSetCommandID", item, [commandID](detail::ItemObject& body) {
        // No refresh is needed: the action does not show the command, and deliverClick reads it at
        // each click.
        body.commandID = commandID;
        return kNoErr;
    });
}

cf::Ref itemGetToolbar(cf::Ref item)
{
    const auto body = findItem(item);
    // The item may still hold the handle of a destroyed toolbar, so a dead one is reported as
    // none.
    if (body == nullptr || !cf::isLive(body->toolbar)) {
        return 0;
    }
    return body->toolbar;
}

OSStatus itemSetImage(cf::Ref item, const QImage& picture)
{
    return withItem("itemSetImage", item, [&picture](detail::ItemObject& body) {
        // A refused picture leaves the current one in place, so this call cannot take an icon
        // away.
        if (picture.isNull()) {
            return kParamErr;
        }
        body.image = picture;
        detail::refreshAction(body);
        return kNoErr;
    });
}

} // namespace toolbox
