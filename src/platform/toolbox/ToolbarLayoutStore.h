#pragma once

// Where toolbars that save their layout keep it: the program's preferences domain, one
// value under each toolbar identifier. Not for use outside the layer.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace toolbox::detail {

struct SavedLayout {
    QStringList items;
    std::int32_t displayMode = 0;
    std::int32_t displaySize = 0;
};

// The stored layout; nothing when none is stored or it cannot be read. Entries that are
// no identifier, and display values out of range, are dropped.
[[nodiscard]] std::optional<SavedLayout> loadLayout(const QString& toolbarIdentifier);
void saveLayout(const QString& toolbarIdentifier, const SavedLayout& layout);

} // namespace toolbox::detail
