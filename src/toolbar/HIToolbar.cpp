/*
 * Drives one native window toolbar and turns the toolbar layer's events into virtual methods that
 * a window's class overrides. Create sets up the handle, the event handlers and the registry entry
 * in that order, and abandon takes them down when a step fails. Callbacks carry only the handle,
 * so a request finds the object through the registry and enters through GetDefaultItems,
 * CreateItem, ClickItem or TriggerEvent. Operations on the native toolbar test pHandle first, and
 * a failed status normally goes through succeeded to Error.
 */
#include "toolbar/HIToolbar.h"

#include "toolbar/HIToolbarModule.h"

#include "foundation/SystemHelpers.h"
#include "foundation/WindowTVQ.h"

#include "osbind/CFArray.h"
#include "osbind/CFString.h"

#include "platform/cf/ObjectTable.h"
#include "platform/cf/Preferences.h"
#include "platform/toolbox/Toolbar.h"
#include "platform/toolbox/Window.h"

#include <algorithm>
#include <vector>

namespace {

using toolbox::kNoErr;

} // namespace

// Leaving the registry comes before the release, so that no callback finds an object whose toolbar
// is already given up.
HIToolbar::~HIToolbar()
{
    Destroy();
    if (pHandle != 0) {
        cf::release(pHandle);
    }
}

bool HIToolbar::Create(WindowTVQ* w, const QString& identifier,
    const QString& applicationIdentifier, bool visible, bool autoSaveConfig)
{
    // A second Create starts over: the registry must never keep an entry whose toolbar
    // the object no longer holds.
    if (pHandle != 0) {
        // The old toolbar is detached only if the window still carries it; one that has taken its
        // place stays.
        abandon(toolbox::getWindowToolbar(toolbox::windowRef(pWindow)) == pHandle);
    }
    const std::uint32_t attributes = autoSaveConfig ? kAutoSavesConfig() : 0;
    pWindow = w;
    pApplicationIdentifier = applicationIdentifier;

    std::int32_t made = 0;
    if (!succeeded(toolbox::toolbarCreate(CFString(identifier).Handle(), attributes, &made))) {
        return false;
    }
    pHandle = made;
    if (!InstallCarbonEventsHandler()) {
        abandon(false);
        return false;
    }
    // Joining must come before the toolbar is attached and shown, since requests for items are
    // answered only for a registered handle.
    HIToolbarModule::Append(*this);

    const std::int32_t window = toolbox::windowRef(w);
    if (!succeeded(toolbox::setWindowToolbar(window, pHandle))) {
        abandon(false);
        return false;
    }
    // A failure here, or in adding the toolbar button, raises Error but does not fail Create. The
    // last argument turns off the animation that SetVisible asks for.
    succeeded(toolbox::showHideWindowToolbar(window, visible, false));
    if (w->Frame == 0) {
        succeeded(
            toolbox::changeWindowAttributes(window, toolbox::kWindowToolbarButtonAttribute, 0));
        HIToolbarModule::SetHasUnifiedLook(*w, true);
    }
    if (!succeeded(toolbox::setAutomaticControlDragTrackingEnabledForWindow(window, true))) {
        abandon(true);
        return false;
    }
    // The toolbar works whether or not its saved configuration could be flushed.
    (void)SynchronizePreferences();
    return true;
}

// Remove looks the entry up by handle, so it has to run while pHandle is still set. The final 0
// makes later operations do nothing and keeps the destructor from releasing the toolbar a second
// time.
void HIToolbar::abandon(bool attached)
{
    HIToolbarModule::Remove(*this);
    if (attached) {
        (void)toolbox::setWindowToolbar(toolbox::windowRef(pWindow), 0);
    }
    cf::release(pHandle);
    pHandle = 0;
}

// Kinds 1 to 3 are requests that need an answer; 5 to 9 are notices that end in TriggerEvent. The
// user data is the handle, not a pointer to this object, so an event that arrives after Destroy
// finds nothing in the registry.
bool HIToolbar::InstallCarbonEventsHandler()
{
    struct Row {
        toolbox::EventHandlerProc callback;
        std::vector<std::uint32_t> kinds;
    };
    const Row rows[] = {
        { &HIToolbarModule::GetDefaultIdentifiers, { 1 } },
        { &HIToolbarModule::GetAllowedIdentifiers, { 2 } },
        { &HIToolbarModule::CreateToolbarItem, { 3 } },
        { &HIToolbarModule::ToolbarDelegate, { 7, 8, 5, 6, 9 } },
    };
    const toolbox::EventTargetRef target = toolbox::getControlEventTarget(pHandle);
    for (const Row& row : rows) {
        std::vector<toolbox::EventTypeSpec> types;
        for (const std::uint32_t kind : row.kinds) {
            types.push_back({ toolbox::kEventClassToolbar, kind });
        }
        if (!succeeded(toolbox::installEventHandler(target, row.callback, types, pHandle))) {
            return false;
        }
    }
    return true;
}

bool HIToolbar::SynchronizePreferences()
{
    return cf::preferencesAppSynchronize(pApplicationIdentifier);
}

// pHandle stays set, so the native toolbar is kept until the destructor or another Create releases
// it. A second call finds no registry entry and only synchronises again.
void HIToolbar::Destroy()
{
    (void)SynchronizePreferences();
    HIToolbarModule::Remove(*this);
}

QString HIToolbar::Identifier()
{
    if (pHandle == 0) {
        return {};
    }
    std::int32_t copied = 0;
    if (!succeeded(toolbox::toolbarCopyIdentifier(pHandle, &copied))) {
        return {};
    }
    // A copy call hands over a reference of its own, which is wrapped with false; the module wraps
    // references that belong to an event with true.
    return CFString(copied, false).Value();
}

void HIToolbar::SetDisplayMode(std::int32_t mode)
{
    if (pHandle == 0) {
        return;
    }
    succeeded(toolbox::toolbarSetDisplayMode(pHandle, mode));
}

std::int32_t HIToolbar::DisplayMode()
{
    if (pHandle == 0) {
        return 0;
    }
    std::int32_t mode = 0;
    if (!succeeded(toolbox::toolbarGetDisplayMode(pHandle, &mode))) {
        return 0;
    }
    return mode;
}

void HIToolbar::SetDisplaySize(std::int32_t size)
{
    if (pHandle == 0) {
        return;
    }
    succeeded(toolbox::toolbarSetDisplaySize(pHandle, size));
}

std::int32_t HIToolbar::DisplaySize()
{
    if (pHandle == 0) {
        return 0;
    }
    std::int32_t size = 0;
    if (!succeeded(toolbox::toolbarGetDisplaySize(pHandle, &size))) {
        return 0;
    }
    return size;
}

// The call takes the bits to set, then the bits to clear: true passes 2 and 0, false passes 0 and
// 2. The auto-save bit, 1, is in neither and keeps its value.
void HIToolbar::SetIsCustomizable(bool value)
{
    if (pHandle == 0) {
        return;
    }
    const std::uint32_t bit = kIsConfigurable();
    succeeded(toolbox::toolbarChangeAttributes(pHandle, value ? bit : 0, value ? 0 : bit));
}

bool HIToolbar::IsCustomizable()
{
    if (pHandle == 0) {
        return false;
    }
    std::uint32_t attributes = 0;
    if (!succeeded(toolbox::toolbarGetAttributes(pHandle, &attributes))) {
        return false;
    }
    const std::uint32_t bit = kIsConfigurable();
    return (attributes & bit) == bit;
}

void HIToolbar::SetVisible(bool value)
{
    if (pHandle == 0) {
        return;
    }
    succeeded(toolbox::showHideWindowToolbar(toolbox::windowRef(pWindow), value, true));
}

bool HIToolbar::Visible() const
{
    return pHandle != 0 && toolbox::isWindowToolbarVisible(toolbox::windowRef(pWindow));
}

// Works before Create too. The list is read anew at each request for the allowed identifiers, and
// the comparison is case-sensitive.
void HIToolbar::RegisterToolbarItem(const QString& identifier)
{
    if (IndexOf(identifier) == -1) {
        pIdentifiers.append(identifier);
    }
}

std::int32_t HIToolbar::IndexOf(const QString& identifier) const
{
    return static_cast<std::int32_t>(pIdentifiers.indexOf(identifier));
}

std::int32_t HIToolbar::Count() const
{
    return static_cast<std::int32_t>(pIdentifiers.size());
}

QString HIToolbar::Item(std::int32_t index) const
{
    return index >= 0 && index < pIdentifiers.size() ? pIdentifiers.at(index) : QString();
}

QList<HIToolbarItem> HIToolbar::Items()
{
    QList<HIToolbarItem> items;
    if (pHandle == 0) {
        return items;
    }
    std::int32_t copied = 0;
    if (toolbox::toolbarCopyItems(pHandle, &copied) != kNoErr) {
        return items;
    }
    const CFArray array(copied, false);
    const std::int32_t count = array.Count();
    for (std::int32_t i = 0; i < count; ++i) {
        items.append(HIToolbarItem(array.RawValue(i)));
    }
    return items;
}

std::optional<HIToolbarItem> HIToolbar::Item(const QString& identifier)
{
    for (const HIToolbarItem& item : Items()) {
        if (item.Identifier() == identifier) {
            return item;
        }
    }
    return std::nullopt;
}

void HIToolbar::AppendItem(const QString& identifier)
{
    addItem(-1, identifier);
}

// A negative index becomes 0 because addItem takes a negative one as a request to append: -3 puts
// the item first.
void HIToolbar::InsertItem(std::int32_t index, const QString& identifier)
{
    addItem(std::max(index, 0), identifier);
}

void HIToolbar::addItem(std::int32_t index, const QString& identifier)
{
    if (pHandle == 0) {
        return;
    }
    // As in CreateToolbarItem, the window fills in the item or refuses it; a refusal raises no
    // Error.
    HIToolbarItem item(identifier);
    // The toolbar takes its own reference to an item it keeps; the one made here is
    // given back however the call ends.
    struct Made {
        std::int32_t ref;
        ~Made()
        {
            if (ref != 0) {
                cf::release(ref);
            }
        }
    } made { item.Handle() };
    // An item that could not be made is not added as a blank one.
    if (!CreateItem(item) || item.Handle() == 0) {
        return;
    }
    succeeded(index < 0 ? toolbox::toolbarAppendItem(pHandle, item.Handle())
                        : toolbox::toolbarInsertItemAtIndex(pHandle, item.Handle(), index));
}

void HIToolbar::RemoveItem(std::int32_t index)
{
    if (pHandle == 0) {
        return;
    }
    succeeded(toolbox::toolbarRemoveItemAtIndex(pHandle, index));
}

void HIToolbar::ShowCustomizationSheet()
{
    if (pHandle == 0) {
        return;
    }
    toolbox::HICommand command;
    command.commandID
        = static_cast<std::uint32_t>(GlobalMethods::StringToIntegerTVQ(QStringLiteral("tcfg")));
    succeeded(toolbox::processHICommand(command));
}

QStringList HIToolbar::GetDefaultItems()
{
    QStringList ids;
    DefaultItems(ids);
    return ids;
}

bool HIToolbar::CreateItem(HIToolbarItem& item)
{
    return ItemCreated(item);
}

void HIToolbar::ClickItem(const QString& identifier)
{
    ItemClicked(identifier);
}

// These numbers must agree with the kinds in InstallCarbonEventsHandler and with the range that
// ToolbarDelegate lets through.
void HIToolbar::TriggerEvent(std::int32_t kind)
{
    switch (kind) {
    case 5:
        ItemAdded();
        break;
    case 6:
        ItemRemoved();
        break;
    case 7:
        DisplayModeChanged();
        break;
    case 8:
        DisplaySizeChanged();
        break;
    case 9:
        LayoutChanged();
        break;
    default:
        break;
    }
}

void HIToolbar::HandleError(std::int32_t status)
{
    Error(status);
}

// Callers that ignore the answer use it only to raise Error. In Create, Error runs before abandon,
// so its handler still sees the handle.
bool HIToolbar::succeeded(std::int32_t status)
{
    if (status == 0) {
        return true;
    }
    HandleError(status);
    return false;
}
