#include "app/WindowMenu.h"

#include "app/MenuCaption.h"
#include "foundation/MenuHelpers.h"
#include "foundation/WindowTVQ.h"

#include <QAction>
#include <QMenu>

namespace {

const QString kWindowArray = QStringLiteral("WindowArray");

bool isFloating(const WindowTVQ* window)
{
    return window->windowType() == Qt::Tool;
}

bool isSheet(const WindowTVQ* window)
{
    return window->windowType() == Qt::Sheet || window->windowModality() == Qt::WindowModal;
}

QMenu* menuHolding(const QAction* item)
{
    for (QObject* holder : item->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(holder)) {
            return menu;
        }
    }
    return nullptr;
}

} // namespace

namespace GlobalMethods {

void CreateWindowMenuEnable(WindowTVQ& window)
{
    QAction* templateItem = window.FindMenuItem(kWindowArray, 0);
    QMenu* menu = templateItem != nullptr ? menuHolding(templateItem) : nullptr;
    if (menu == nullptr) {
        return;
    }
    templateItem->setVisible(false);

    // The entries of the last build go. One of them may be the item being chosen right
    // now (choosing it activates its window, which runs this), so they are deleted
    // only once that is over.
    for (QAction* item : menu->actions()) {
        if (item != templateItem && item->objectName() == kWindowArray) {
            menu->removeAction(item);
            item->deleteLater();
        }
    }

    const QList<WindowTVQ*> windows = WindowTVQ::WindowList();
    bool bringAllApplies = false;
    for (const WindowTVQ* listed : windows) {
        if (!isFloating(listed) && !listed->IsMinimizedTVQ()) {
            bringAllApplies = true;
            break;
        }
    }
    if (QAction* bringAll = window.FindMenuItem(QStringLiteral("WindowBringAlltoFront"))) {
        bringAll->setEnabled(bringAllApplies);
    }

    qint32 nextIndex = 1;
    for (qsizetype i = 0; i < windows.size(); ++i) {
        const WindowTVQ* listed = windows.at(i);
        if (isFloating(listed) || isSheet(listed) || !listed->IncludeInWindowMenu) {
            continue;
        }
        auto* entry = new QAction(MenuCaption(listed->TitleTVQ()), menu);
        entry->setObjectName(kWindowArray);
        entry->setProperty(GlobalMethods::kAutoEnableProperty, false);
        entry->setProperty(GlobalMethods::kMenuItemIndexProperty, nextIndex++);
        // Only the mark is shown, never an empty box beside the other entries.
        const bool front = i == 0 && !listed->IsMinimizedTVQ();
        entry->setCheckable(front);
        entry->setChecked(front);
        entry->setData(listed->WindowHandle());
        entry->setEnabled(true);
        menu->addAction(entry);
    }
}

} // namespace GlobalMethods
