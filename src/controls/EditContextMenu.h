#pragma once

class QAction;
class QMenu;

// The contextual menu that the undo-capable text field and combo box share: "Undo",
// "Cut", "Copy", "Paste", "Delete", "Select All" and a "Speech" submenu with "Start
// Speaking" and "Stop Speaking", with separators between the groups. Each control
// decides which items are enabled and what they do.
namespace EditContextMenu {

struct ItemStates {
    bool undo = false;
    bool cut = false;
    bool copy = false;
    bool paste = false;
    bool deleteSelection = false;
    bool selectAll = false;
    bool startSpeaking = false;
};

enum class Command { None, Undo, Cut, Copy, Paste, Delete, SelectAll, StartSpeaking, StopSpeaking };

// Appends the items to the menu ("Stop Speaking" is always enabled).
void append(QMenu* menu, const ItemStates& states);

// The command of a chosen item, told by its caption; None for no item or another caption.
[[nodiscard]] Command commandOf(const QAction* item);

} // namespace EditContextMenu
