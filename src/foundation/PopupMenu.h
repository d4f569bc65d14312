#pragma once

class QAction;
class QMenu;
class QPoint;

// Every contextual menu of the program is shown through the installed presenter, so a
// test can see which items a menu offers and choose one without a person.
class PopupMenuPresenter {
public:
    virtual ~PopupMenuPresenter() = default;

    // Shows the menu at the global position until the user chooses an item or dismisses
    // it; returns the chosen item, or nullptr.
    [[nodiscard]] virtual QAction* popUp(QMenu& menu, const QPoint& globalPosition) = 0;

    // The installed presenter, else the desktop's own popup.
    [[nodiscard]] static PopupMenuPresenter& current();
    // Installs a presenter (not owned; nullptr restores the desktop's own) and returns
    // the one installed before (nullptr for the desktop's own).
    static PopupMenuPresenter* install(PopupMenuPresenter* presenter);
};

namespace GlobalMethods {

// Shows the menu at the global position; the chosen item, or nullptr.
[[nodiscard]] QAction* PopUpMenuTVQ(QMenu& menu, const QPoint& globalPosition);

} // namespace GlobalMethods
