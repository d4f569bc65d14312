#pragma once

#include "controls/ComboBoxBugFix.h"
#include "foundation/UndoHistoryControl.h"

#include <QStringList>

class QAction;
class QMenu;

// The editable combo box with the undo history of the program's text fields (whole-text
// snapshots, no redo) in place of Qt's: the desktop's Undo key undoes one snapshot, its
// Redo keys do nothing, and its contextual menu is the program's ("Undo", "Cut",
// "Copy", "Paste", "Delete", "Select All", "Speech"). It answers no menu-bar item.
//
// The window hears TextChanged, Open, GotFocus and LostFocus; presses stay with the box.
class ComboBoxUndo : public ComboBoxBugFix, public UndoHistoryControl {
    Q_OBJECT

public:
    explicit ComboBoxUndo(QWidget* parent = nullptr);
    ~ComboBoxUndo() override;

    // The undo history holds the current text alone.
    void ResetHistory() override;
    // Appends the contextual menu's items to the menu.
    void PopulateBase(QMenu* menu);
    // Carries out a chosen item of that menu, told by its caption.
    void HandleItem(const QAction* item);

signals:
    // When the box is first shown, its text then being its only undo snapshot.
    void Open();

protected:
    void TextChangedEvent() override;
    [[nodiscard]] bool MouseDownEvent(qint32 x, qint32 y, bool contextualClick) override;

    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Event_Open();
    void Event_TextChanged();
    [[nodiscard]] bool Event_MouseDown(qint32 x, qint32 y, bool contextualClick);
    void UndoAction();
    // The text becomes before + inserted + after the selection, the caret after the
    // inserted text.
    void replaceSelection(const QString& inserted);

    bool opened_ = false;
    QStringList undoString;
    bool Undoing = false;
    QString sLastText;
};
