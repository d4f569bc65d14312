#pragma once

#include "platform/cf/ObjectTable.h"

#include <QByteArrayView>
#include <QString>

// XML property lists of the core object layer. The reader takes outside input: it keeps
// to the bytes it is given, reads no external entity, and refuses containers nested
// deeper than the limit, integers outside 64 bits, invalid base64 and invalid dates.
namespace cf {

// How deep arrays and dictionaries may nest in a property list.
inline constexpr int kPropertyListMaxDepth = 256;

// The root object of an XML property list, owned by the caller; its arrays and
// dictionaries are immutable. 0 when the bytes are no property list, and then
// `errorText` says why and where; it is left alone on success.
[[nodiscard]] Ref propertyListCreateFromXml(QByteArrayView xml, QString& errorText);

} // namespace cf
