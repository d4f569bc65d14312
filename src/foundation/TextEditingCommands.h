#pragma once

#include <QString>

class QWidget;

// The standard editing items of the Edit menu ("EditUndo", "EditCut", "EditCopy",
// "EditPaste", "EditClear", "EditSelectAll") as Qt's own text widgets carry them out:
// line edits, text edits and their read-only viewers, plain-text edits, and the line
// edits inside spin boxes and editable combo boxes.
namespace TextEditingCommands {

// True when the name is one of those items.
[[nodiscard]] bool isEditItem(const QString& itemName);

// Whether the text widget `focus` can carry out the item now; false for anything that
// is no text widget.
[[nodiscard]] bool canPerform(const QWidget* focus, const QString& itemName);

// Carries the item out on the text widget `focus`; false when it is no text widget or
// cannot do it now.
bool perform(QWidget* focus, const QString& itemName);

} // namespace TextEditingCommands
