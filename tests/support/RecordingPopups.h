#pragma once

#include "foundation/PopupMenu.h"

#include <QAction>
#include <QList>
#include <QMenu>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <deque>

// Stands in for the person choosing from contextual menus while it lives: records
// every menu shown (its items in order, a submenu's items right after the submenu's
// own item) and where, and chooses the next caption of its queue, or nothing once the
// queue is empty. A caption is the first item of that text anywhere in the menu, or a
// path of captions joined by " > " ("Slide Title > Text Style > Bold > No"). A caption
// is chosen even when its item is disabled, so a test can check that the command
// refuses on its own.
class RecordingPopups final : public PopupMenuPresenter {
public:
    struct Item {
        QString caption;
        bool enabled = false;
        bool checked = false;
    };

    RecordingPopups()
        : previous_(PopupMenuPresenter::install(this))
    { }
    ~RecordingPopups() override { PopupMenuPresenter::install(previous_); }
    RecordingPopups(const RecordingPopups&) = delete;
    RecordingPopups& operator=(const RecordingPopups&) = delete;

    QList<QList<Item>> menus;
    QList<QPoint> positions;
    std::deque<QString> choices;

    QAction* popUp(QMenu& menu, const QPoint& globalPosition) override
    {
        QList<Item> items;
        record(menu, items);
        menus.append(items);
        positions.append(globalPosition);
        if (choices.empty()) {
            return nullptr;
        }
        const QString caption = choices.front();
        choices.pop_front();
        const QStringList path = caption.split(QStringLiteral(" > "));
        return path.size() > 1 ? findPath(menu, path) : find(menu, caption);
    }

    // Whether the item of that caption was enabled in the last menu shown.
    [[nodiscard]] bool enabledInLastMenu(const QString& caption) const
    {
        if (menus.isEmpty()) {
            return false;
        }
        for (const Item& item : menus.last()) {
            if (item.caption == caption) {
                return item.enabled;
            }
        }
        return false;
    }

private:
    static void record(const QMenu& menu, QList<Item>& items)
    {
        for (QAction* action : menu.actions()) {
            items.append({ action->isSeparator() ? QStringLiteral("-") : action->text(),
                action->isEnabled(), action->isChecked() });
            if (action->menu() != nullptr) {
                record(*action->menu(), items);
            }
        }
    }

    static QAction* find(const QMenu& menu, const QString& caption)
    {
        for (QAction* action : menu.actions()) {
            if (action->text() == caption && action->menu() == nullptr) {
                return action;
            }
            if (action->menu() != nullptr) {
                if (QAction* inner = find(*action->menu(), caption)) {
                    return inner;
                }
            }
        }
        return nullptr;
    }

    static QAction* findPath(const QMenu& menu, const QStringList& path)
    {
        const QMenu* level = &menu;
        for (qsizetype i = 0; i < path.size(); ++i) {
            QAction* next = nullptr;
            for (QAction* action : level->actions()) {
                if (action->text() == path[i]) {
                    next = action;
                    break;
                }
            }
            if (next == nullptr) {
                return nullptr;
            }
            if (i + 1 == path.size()) {
                return next->menu() == nullptr ? next : nullptr;
            }
            level = next->menu();
            if (level == nullptr) {
                return nullptr;
            }
        }
        return nullptr;
    }

    PopupMenuPresenter* previous_;
};
