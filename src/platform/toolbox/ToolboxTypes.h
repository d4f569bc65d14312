#pragma once

#include <QString>

#include <cstdint>

// Codes and constants of the window-toolbar layer (see Toolbar.h).
namespace toolbox {

// The result of a call or of an event handler: 0 for success.
using OSStatus = std::int32_t;

inline constexpr OSStatus kNoErr = 0;
inline constexpr OSStatus kParamErr = -50;
// A handler's answer for an event it leaves to others.
inline constexpr OSStatus kEventNotHandledErr = -9874;
inline constexpr OSStatus kEventParameterNotFoundErr = -9870;
inline constexpr OSStatus kInvalidWindowRefErr = -5600;

// A four-character code: the value whose bytes, most significant first, are the
// codes of its four characters.
[[nodiscard]] constexpr std::uint32_t fourCharCode(const char (&code)[5])
{
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(code[0])) << 24)
        | (static_cast<std::uint32_t>(static_cast<unsigned char>(code[1])) << 16)
        | (static_cast<std::uint32_t>(static_cast<unsigned char>(code[2])) << 8)
        | static_cast<std::uint32_t>(static_cast<unsigned char>(code[3]));
}

// Event classes and kinds.
inline constexpr std::uint32_t kEventClassToolbar = fourCharCode("tbar");
inline constexpr std::uint32_t kEventClassToolbarItem = fourCharCode("tbit");

// Sent to a toolbar: asks for the identifiers of its default set; the handler appends
// strings to the mutable array of the parameter kEventParamMutableArray.
inline constexpr std::uint32_t kEventToolbarGetDefaultIdentifiers = 1;
// Asks for every identifier the toolbar allows, as above.
inline constexpr std::uint32_t kEventToolbarGetAllowedIdentifiers = 2;
// Asks for a new item of the identifier in kEventParamToolbarItemIdentifier; a handler
// that makes one sets it as kEventParamToolbarItem and hands its reference over.
inline constexpr std::uint32_t kEventToolbarCreateItemWithIdentifier = 3;
// Tell a toolbar what changed.
inline constexpr std::uint32_t kEventToolbarItemAdded = 5;
inline constexpr std::uint32_t kEventToolbarItemRemoved = 6;
inline constexpr std::uint32_t kEventToolbarDisplayModeChanged = 7;
inline constexpr std::uint32_t kEventToolbarDisplaySizeChanged = 8;
inline constexpr std::uint32_t kEventToolbarLayoutChanged = 9;
// Sent to an item that the user clicked. Left unhandled, the item's command is processed.
inline constexpr std::uint32_t kEventToolbarItemPerformAction = 8;

// Event parameter names and types.
inline constexpr std::uint32_t kEventParamMutableArray = fourCharCode("marr");
inline constexpr std::uint32_t kTypeMutableArrayRef = fourCharCode("cfma");
inline constexpr std::uint32_t kEventParamToolbarItemIdentifier = fourCharCode("tbii");
inline constexpr std::uint32_t kTypeStringRef = fourCharCode("cfst");
inline constexpr std::uint32_t kEventParamToolbarItem = fourCharCode("tbit");
inline constexpr std::uint32_t kTypeToolbarItemRef = fourCharCode("tbit");

// An event class and kind that a handler is installed for.
struct EventTypeSpec {
    std::uint32_t eventClass = 0;
    std::uint32_t eventKind = 0;
};

// Toolbar attributes.
inline constexpr std::uint32_t kToolbarAutoSavesConfig = 1U << 0;
inline constexpr std::uint32_t kToolbarIsConfigurable = 1U << 1;

// Item attributes.
inline constexpr std::uint32_t kItemAllowDuplicates = 1U << 0;
inline constexpr std::uint32_t kItemCantBeRemoved = 1U << 1;
inline constexpr std::uint32_t kItemAnchoredLeft = 1U << 2;
inline constexpr std::uint32_t kItemSelected = 1U << 7;

// Display modes and sizes.
inline constexpr std::int32_t kDisplayModeDefault = 0;
inline constexpr std::int32_t kDisplayModeIconAndLabel = 1;
inline constexpr std::int32_t kDisplayModeIconOnly = 2;
inline constexpr std::int32_t kDisplayModeLabelOnly = 3;
inline constexpr std::int32_t kDisplaySizeDefault = 0;
inline constexpr std::int32_t kDisplaySizeNormal = 1;
inline constexpr std::int32_t kDisplaySizeSmall = 2;

// Window attributes that the layer only records.
inline constexpr std::uint32_t kWindowToolbarButtonAttribute = 1U << 6;
inline constexpr std::uint32_t kWindowUnifiedTitleAndToolbarAttribute = 1U << 7;

// A command: what a menu item or a toolbar item asks the program to do.
struct HICommand {
    std::uint32_t attributes = 0;
    std::uint32_t commandID = 0;
    std::int32_t menuRef = 0;
    std::uint16_t menuItemIndex = 0;
};

// Opens the customization sheet of the focused window's toolbar.
inline constexpr std::uint32_t kCommandCustomizeToolbar = fourCharCode("tcfg");

// The identifiers of the items that the layer makes itself, when a toolbar's handlers
// leave a request for one of them unanswered.
inline const QString kToolbarSeparatorIdentifier = QStringLiteral("toolbox.separator");
inline const QString kToolbarSpaceIdentifier = QStringLiteral("toolbox.space");
inline const QString kToolbarFlexibleSpaceIdentifier = QStringLiteral("toolbox.flexiblespace");
inline const QString kToolbarCustomizeIdentifier = QStringLiteral("toolbox.customize");

} // namespace toolbox
