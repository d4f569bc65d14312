#pragma once

#include <QFileInfo>
#include <QList>

class QAction;
class QMenuBar;

// The Open Recent submenu of one copy of the menus: twelve items of the item array
// "RecentArray", which show the recent files (text the file name, tag its path), a
// divider and "Clear Menu".
namespace RecentMenu {

// The number of items of the array: ten files, the divider and "Clear Menu".
inline constexpr int kItemCount = 12;

// The array's items of that menu bar in index order; empty when it has none.
[[nodiscard]] QList<QAction*> Items(const QMenuBar* bar);

// Shows the files, most recent first, then the divider and "Clear Menu"; with no files
// "Clear Menu" alone. Items beyond these are hidden. Files past the tenth are left out.
void Rebuild(const QList<QAction*>& items, const QList<QFileInfo>& files);

// The place of "Clear Menu" for a list of that many files.
[[nodiscard]] constexpr qsizetype ClearItemIndex(qsizetype fileCount)
{
    return fileCount == 0 ? 0 : fileCount + 1;
}

} // namespace RecentMenu
