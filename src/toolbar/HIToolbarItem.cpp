/*
 * Wraps one native toolbar item: setters pass a value straight to the platform item and getters
 * read it back on each call, so several wrappers of one item agree. The two help texts are the
 * exception, being kept here and sent as a pair. A new item gets a click handler that ends in the
 * module's ToolbarDelegate, which finds the window's toolbar through Toolbar and the registry.
 */
#include "toolbar/HIToolbarItem.h"

#include "toolbar/HIToolbarModule.h"

#include "osbind/CFString.h"
#include "osbind/NilObjectException.h"
#include "osbind/TextEncoding.h"

#include "platform/toolbox/ToolbarItem.h"

#include <QImage>

#include <array>

// The result of installing the click handler is ignored: without it the item can still be used but
// reports no clicks.
HIToolbarItem::HIToolbarItem(const QString& identifier)
{
    const CFString text(identifier);
    std::int32_t made = 0;
    if (!succeeded(toolbox::itemCreate(text.Handle(), 0, &made))) {
        return;
    }
    pHandle = made;
    InstallCarbonEventsHandler();
}

HIToolbarItem::HIToolbarItem(std::int32_t handle)
    : pHandle(handle)
{ }

bool HIToolbarItem::InstallCarbonEventsHandler()
{
    const toolbox::EventTypeSpec click { toolbox::kEventClassToolbarItem,
        toolbox::kEventToolbarItemPerformAction };
    // The user data is the item's own handle, not the toolbar's; ToolbarDelegate relies on that
    // for a click.
    return toolbox::installEventHandler(toolbox::objectGetEventTarget(pHandle),
               &HIToolbarModule::ToolbarDelegate, { &click, 1 }, pHandle)
        == toolbox::kNoErr;
}

QString HIToolbarItem::Identifier() const
{
    if (pHandle == 0) {
        return {};
    }
    std::int32_t copied = 0;
    if (!succeeded(toolbox::itemCopyIdentifier(pHandle, &copied))) {
        return {};
    }
    return CFString(copied, false).Value();
}

void HIToolbarItem::SetCaption(const QString& value)
{
    if (pHandle == 0) {
        return;
    }
    const CFString label(value);
    succeeded(toolbox::itemSetLabel(pHandle, label.Handle()));
}

QString HIToolbarItem::Caption() const
{
    if (pHandle == 0) {
        return {};
    }
    std::int32_t copied = 0;
    if (!succeeded(toolbox::itemCopyLabel(pHandle, &copied))) {
        return {};
    }
    return CFString(copied, false).Value();
}

void HIToolbarItem::SetHelpTag(const QString& value)
{
    // Kept even when there is no platform item, so HelpTag still gives the text back.
    pShortHelpTag = value;
    SetHelpTags();
}

void HIToolbarItem::SetLongHelpTag(const QString& value)
{
    pLongHelpTag = value;
    SetHelpTags();
}

// A wrapper made from a handle starts with both texts empty, so setting one there sends the other
// as empty. An empty long text goes as reference 0, not as an empty string.
void HIToolbarItem::SetHelpTags()
{
    if (pHandle == 0) {
        return;
    }
    // Both texts always go together.
    const CFString shortText(pShortHelpTag);
    if (pLongHelpTag.isEmpty()) {
        succeeded(toolbox::itemSetHelpText(pHandle, shortText.Handle(), 0));
    } else {
        const CFString longText(pLongHelpTag);
        succeeded(toolbox::itemSetHelpText(pHandle, shortText.Handle(), longText.Handle()));
    }
}

bool HIToolbarItem::Enabled() const
{
    return pHandle != 0 && toolbox::itemIsEnabled(pHandle);
}

void HIToolbarItem::SetEnabled(bool value)
{
    if (pHandle == 0) {
        return;
    }
    succeeded(toolbox::itemSetEnabled(pHandle, value));
}

std::int32_t HIToolbarItem::GetAttributes() const
{
    if (pHandle == 0) {
        return 0;
    }
    std::uint32_t attributes = 0;
    if (!succeeded(toolbox::itemGetAttributes(pHandle, &attributes))) {
        return 0;
    }
    return static_cast<std::int32_t>(attributes);
}

void HIToolbarItem::ChangeAttributes(std::int32_t setBits, std::int32_t clearBits)
{
    if (pHandle == 0) {
        return;
    }
    succeeded(toolbox::itemChangeAttributes(
        pHandle, static_cast<std::uint32_t>(setBits), static_cast<std::uint32_t>(clearBits)));
}

// With attributes 130 (128 + 2), kSelected gives 128 == 128, true, and kAnchoredLeft gives 0 == 4,
// false. A failed read counts as 0, so the flags then read false.
bool HIToolbarItem::hasBit(std::int32_t bit) const
{
    return (GetAttributes() & bit) == bit;
}

// Sends only the bit concerned instead of writing back a value read earlier, so the other flags
// stay as they are.
void HIToolbarItem::setBit(std::int32_t bit, bool value)
{
    if (value) {
        ChangeAttributes(bit, 0);
    } else {
        ChangeAttributes(0, bit);
    }
}

bool HIToolbarItem::CantBeRemoved() const
{
    return hasBit(kCantBeRemoved());
}

void HIToolbarItem::SetCantBeRemoved(bool value)
{
    setBit(kCantBeRemoved(), value);
}

bool HIToolbarItem::AllowDuplicates() const
{
    return hasBit(kAllowDuplicates());
}

void HIToolbarItem::SetAllowDuplicates(bool value)
{
    setBit(kAllowDuplicates(), value);
}

bool HIToolbarItem::AnchoredLeft() const
{
    return hasBit(kAnchoredLeft());
}

void HIToolbarItem::SetAnchoredLeft(bool value)
{
    setBit(kAnchoredLeft(), value);
}

bool HIToolbarItem::Selected() const
{
    return hasBit(kSelected());
}

void HIToolbarItem::SetSelected(bool value)
{
    setBit(kSelected(), value);
}

std::int32_t HIToolbarItem::ToolbarHandle() const
{
    return pHandle == 0 ? 0 : toolbox::itemGetToolbar(pHandle);
}

// A toolbar that has left the registry gives nullptr even if the item still sits in it, which is
// how clicks stop after Destroy.
HIToolbar* HIToolbarItem::Toolbar() const
{
    const std::int32_t toolbar = ToolbarHandle();
    return toolbar == 0 ? nullptr : HIToolbarModule::FindToolbar(toolbar);
}

QString HIToolbarItem::CommandID() const
{
    if (pHandle == 0) {
        return {};
    }
    std::uint32_t code = 0;
    if (!succeeded(toolbox::itemGetCommandID(pHandle, &code))) {
        return {};
    }
    // The shifts give the same order on either kind of processor: 0x74636667 becomes 74 63 66 67,
    // the text tcfg. The size is passed so that zero bytes are kept.
    const std::array<char, 4> bytes { static_cast<char>(code >> 24), static_cast<char>(code >> 16),
        static_cast<char>(code >> 8), static_cast<char>(code) };
    return decodeText(QByteArray(bytes.data(), bytes.size()), TextEncoding::MacRoman);
}

void HIToolbarItem::SetCommandID(const QString& value)
{
    if (pHandle == 0) {
        return;
    }
    // Mac Roman has one byte for each character, so four characters fill the code; later ones are
    // ignored.
    const std::uint32_t code
        = HIToolbarModule::OSTypeToUInt32(encodeText(value, TextEncoding::MacRoman));
    succeeded(toolbox::itemSetCommandID(pHandle, code));
}

void HIToolbarItem::SetImage(const QImage& picture)
{
    // Tested before the handle, so a null picture raises even on a wrapper without an item.
    if (picture.isNull()) {
        throw NilObjectException();
    }
    if (pHandle == 0) {
        return;
    }
    succeeded(toolbox::itemSetImage(pHandle, picture));
}

// The numbers are dropped: the conversion is called only for its message about a code of fewer
// than four bytes.
void HIToolbarItem::SetImageFromIcon(const QString& creator, const QString& iconType)
{
    (void)HIToolbarModule::OSTypeToUInt32(encodeText(creator, TextEncoding::MacRoman));
    (void)HIToolbarModule::OSTypeToUInt32(encodeText(iconType, TextEncoding::MacRoman));
}

void HIToolbarItem::HandleError(std::int32_t) const { }

bool HIToolbarItem::succeeded(std::int32_t status) const
{
    if (status == 0) {
        return true;
    }
    HandleError(status);
    return false;
}
