/*
 * Finds a menu bar's recent-file items and refills them in place, creating and deleting none.
 * Rebuild gives each item its role by its position, so it relies on the index order that Items
 * returns.
 */
#include "app/RecentMenu.h"

#include "app/MenuCaption.h"
#include "foundation/MenuHelpers.h"

#include <QAction>
#include <QMenuBar>

#include <algorithm>

namespace RecentMenu {

QList<QAction*> Items(const QMenuBar* bar)
{
    if (bar == nullptr) {
        return {};
    }
    QList<QAction*> items = bar->findChildren<QAction*>(QStringLiteral("RecentArray"));
    const auto indexOf = [](const QAction* item) {
        return item->property(GlobalMethods::kMenuItemIndexProperty).toInt();
    };
    std::sort(items.begin(), items.end(),
        [&](const QAction* a, const QAction* b) { return indexOf(a) < indexOf(b); });
    return items;
}

void Rebuild(const QList<QAction*>& items, const QList<QFileInfo>& files)
{
    // Two items stay reserved for the divider and "Clear Menu"; the 0 keeps a shorter item list
    // from giving a negative count.
    const qsizetype fileCount
        = std::min<qsizetype>(files.size(), std::max<qsizetype>(items.size() - 2, 0));
    // With 3 files the divider is at 3 and "Clear Menu" at 4. With none both places are 0, and the
    // loop tests clearIndex first so that item 0 becomes "Clear Menu".
    const qsizetype clearIndex = ClearItemIndex(fileCount);
    for (qsizetype i = 0; i < items.size(); ++i) {
        QAction* item = items.at(i);
        // The item may have been the divider in an earlier rebuild.
        item->setSeparator(false);
        if (i < fileCount) {
            item->setText(MenuCaption(files.at(i).fileName()));
            item->setData(files.at(i).filePath());
            item->setVisible(true);
        } else if (i == clearIndex) {
            item->setText(QStringLiteral("Clear Menu"));
            item->setData(QString());
            item->setVisible(true);
        } else if (i == fileCount) {
            item->setSeparator(true);
            item->setText(QStringLiteral("-"));
            item->setData(QVariant());
            item->setVisible(true);
        } else {
            item->setVisible(false);
        }
    }
}

} // namespace RecentMenu
