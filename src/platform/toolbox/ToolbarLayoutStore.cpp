/*
 * Stores a toolbar's layout as compact JSON text in one preferences value, and reads it back.
 * Damage to the whole, such as a missing value, unparsable text or no item array, yields no
 * layout; damage to a part costs only that part, as a bad entry is skipped and a bad mode or size
 * becomes 0. Whether an identifier is allowed is not checked here.
 */
#include "platform/toolbox/ToolbarLayoutStore.h"

#include "platform/cf/Preferences.h"
#include "platform/toolbox/ToolboxTypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace toolbox::detail {

namespace {

const QString kItemsKey = QStringLiteral("items");
const QString kDisplayModeKey = QStringLiteral("displayMode");
const QString kDisplaySizeKey = QStringLiteral("displaySize");

// Bounds on what a stored layout may hold, so that a damaged file cannot make a toolbar
// ask for items without end.
constexpr qsizetype kMaxItems = 1000;
constexpr qsizetype kMaxIdentifierLength = 1000;

// Accepts whole numbers from 0 to `highest`, else gives 0: with a highest of 3, 2 stays 2, while
// 2.5 and 7 become 0. The range is tested before the cast, since converting a double that does not
// fit an int is undefined.
std::int32_t storedChoice(const QJsonObject& object, const QString& key, int highest)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble()) {
        return 0;
    }
    const double number = value.toDouble();
    return number >= 0 && number <= highest && number == static_cast<int>(number)
        ? static_cast<std::int32_t>(number)
        : 0;
}

} // namespace

std::optional<SavedLayout> loadLayout(const QString& toolbarIdentifier)
{
    const QVariant stored = cf::preferencesValue(toolbarIdentifier, cf::currentApplication());
    if (stored.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(stored.toString().toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const QJsonValue items = object.value(kItemsKey);
    if (!items.isArray()) {
        return std::nullopt;
    }
    SavedLayout layout;
    for (const QJsonValue& item : items.toArray()) {
        // The bound counts the entries kept, not those skipped.
        if (layout.items.size() == kMaxItems) {
            break;
        }
        // An entry that is not a string reads as empty and is dropped by the test below.
        const QString identifier = item.toString();
        if (!identifier.isEmpty() && identifier.size() <= kMaxIdentifierLength) {
            layout.items.append(identifier);
        }
    }
    layout.displayMode = storedChoice(object, kDisplayModeKey, kDisplayModeLabelOnly);
    layout.displaySize = storedChoice(object, kDisplaySizeKey, kDisplaySizeSmall);
    return layout;
}

void saveLayout(const QString& toolbarIdentifier, const SavedLayout& layout)
{
    QJsonObject object;
    object.insert(kItemsKey, QJsonArray::fromStringList(layout.items));
    object.insert(kDisplayModeKey, layout.displayMode);
    object.insert(kDisplaySizeKey, layout.displaySize);
    cf::setPreferencesValue(toolbarIdentifier,
        QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)),
        cf::currentApplication());
}

} // namespace toolbox::detail
