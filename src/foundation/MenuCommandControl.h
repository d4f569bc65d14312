#pragma once

#include <QString>

#include <functional>

// A control that answers menu-bar commands while it has the keyboard focus (the
// undo-capable text fields: Undo, Select All and the two speech items). Its window asks
// it first: in every enabling pass, before the window's own enabling, and whenever one
// of the window's named menu items is chosen, before anyone else acts on the item.
class MenuCommandControl {
public:
    // Sets the enabled state of every item of that name in the window's menus.
    using MenuItemEnabler = std::function<void(const QString& itemName, bool enabled)>;

    virtual ~MenuCommandControl() = default;

    // Sets the enabled states of the items that the control serves.
    virtual void Event_EnableMenuItems(const MenuItemEnabler& setEnabled) = 0;
    // Carries out the item's command; true when the control has handled it.
    [[nodiscard]] virtual bool MenuItemAction(const QString& itemName) = 0;
};
