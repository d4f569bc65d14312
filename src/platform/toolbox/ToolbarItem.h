#pragma once

#include "platform/cf/ObjectTable.h"
#include "platform/toolbox/ToolboxEvent.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <cstdint>

class QImage;

// Items of the window-toolbar layer (see Toolbar.h). An item's state shows in its
// action while the item is in a shown toolbar: the label as the text, the short help as
// the tool tip, the long help as the status tip, the enabled state, the picture as the
// icon, and the selected attribute (kItemSelected) as a checked action.
namespace toolbox {

// A new item of the identifier (a string), owned by the caller until it hands it to a
// toolbar. Test seam: "itemCreate".
[[nodiscard]] OSStatus itemCreate(cf::Ref identifier, std::uint32_t options, cf::Ref* item);
// The item (or any object of the layer) as the target of its events.
[[nodiscard]] EventTargetRef objectGetEventTarget(cf::Ref object);

// New strings the caller owns. Test seams: "itemCopyIdentifier", "itemCopyLabel".
[[nodiscard]] OSStatus itemCopyIdentifier(cf::Ref item, cf::Ref* identifier);
[[nodiscard]] OSStatus itemCopyLabel(cf::Ref item, cf::Ref* label);
// Test seams: "itemSetLabel", "itemSetHelpText".
[[nodiscard]] OSStatus itemSetLabel(cf::Ref item, cf::Ref label);
// `longText` may be 0 (none).
[[nodiscard]] OSStatus itemSetHelpText(cf::Ref item, cf::Ref shortText, cf::Ref longText);

[[nodiscard]] bool itemIsEnabled(cf::Ref item);
// Test seam: "itemSetEnabled".
[[nodiscard]] OSStatus itemSetEnabled(cf::Ref item, bool enabled);

// kItem... bits. Test seams: "itemGetAttributes", "itemChangeAttributes".
[[nodiscard]] OSStatus itemGetAttributes(cf::Ref item, std::uint32_t* attributes);
[[nodiscard]] OSStatus itemChangeAttributes(
    cf::Ref item, std::uint32_t setAttributes, std::uint32_t clearAttributes);

// The command processed when a click on the item is left unhandled; 0 for none. Test
// seams: "itemGetCommandID", "itemSetCommandID".
[[nodiscard]] OSStatus itemGetCommandID(cf::Ref item, std::uint32_t* commandID);
[[nodiscard]] OSStatus itemSetCommandID(cf::Ref item, std::uint32_t commandID);

// The toolbar that holds the item (not retained); 0 when none.
[[nodiscard]] cf::Ref itemGetToolbar(cf::Ref item);

// The item's picture; its alpha channel is the mask. A null picture is refused. Test
// seam: "itemSetImage".
[[nodiscard]] OSStatus itemSetImage(cf::Ref item, const QImage& picture);

} // namespace toolbox
