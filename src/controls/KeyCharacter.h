#pragma once

#include <QString>

class QKeyEvent;

// A key as the one character that the controls' key handlers see: the typed text, or
// for the keys that type none the desktop's control characters (Home 1, Enter 3, End 4,
// Backspace 8, Tab 9, Page Up 11, Page Down 12, Return 13, Escape 27, the arrows left,
// right, up and down 28 to 31, forward Delete 127).
[[nodiscard]] QString keyCharacter(const QKeyEvent& event);

// The text controls keep an undo history of their own and have no redo, so the
// desktop's Undo and Redo keys are theirs to take.
[[nodiscard]] bool isUndoKey(const QKeyEvent& event);
[[nodiscard]] bool isRedoKey(const QKeyEvent& event);
