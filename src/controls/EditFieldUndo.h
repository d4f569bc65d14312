#pragma once

#include "foundation/MenuCommandControl.h"
#include "foundation/UndoHistoryControl.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class EditFieldBody;
class QKeyEvent;
class QLineEdit;
class QMouseEvent;
class QTextEdit;

// The program's text field, single-line (on a QLineEdit, with password, read-only, a
// length limit and a digit mask) or multi-line (on a QTextEdit, for styled, read-only
// texts). It keeps its own undo history of whole-text snapshots, without redo, in place
// of Qt's: the desktop's Undo key undoes one snapshot, its Redo keys do nothing, and its
// contextual menu is the program's ("Undo", "Cut", "Copy", "Paste", "Delete", "Select
// All", "Speech"). While it has the keyboard focus it answers the window's menu items
// "EditUndo", "EditSelectAll", "SpeechStartSpeaking" and "SpeechStopSpeaking". A
// single-line field raises Action for Return and Enter and drops a line end that
// reaches the end of its text.
//
// Its events reach the window as the signals below. A subclass takes an event over by
// overriding its protected ...Event function; the window then no longer hears it.
class EditFieldUndo : public QWidget, public UndoHistoryControl, public MenuCommandControl {
    Q_OBJECT

public:
    enum class Lines { Single, Multiple };

    explicit EditFieldUndo(QWidget* parent = nullptr, Lines lines = Lines::Single);
    ~EditFieldUndo() override;

    // True from the moment the field gains the keyboard focus until it loses it. A
    // contextual menu or another window taking the keyboard for a while is no loss.
    bool HasFocus = false;

    // The text and the selection, in character positions from 0.
    [[nodiscard]] QString Text() const;
    void SetText(const QString& text);
    [[nodiscard]] qint32 SelStart() const;
    [[nodiscard]] qint32 SelLength() const;
    // One change of the selection: start and length together. A length of 0 leaves
    // the caret at start.
    void SetSelection(qint32 start, qint32 length);
    [[nodiscard]] QString SelText() const;
    // Replaces the selection as typing would.
    void SetSelText(const QString& text);

    [[nodiscard]] bool MultiLine() const;
    [[nodiscard]] bool ReadOnly() const;
    void SetReadOnly(bool readOnly);
    // A password field shows bullets and never gives its text away (no Cut, Copy or
    // speech). Single-line fields only.
    [[nodiscard]] bool Password() const;
    void SetPassword(bool password);
    // The most characters the field takes; 0 for no limit. Single-line fields only.
    [[nodiscard]] qint32 LimitText() const;
    void SetLimitText(qint32 characters);
    // The digit mask of typed text ("999.#": up to three digits, then optionally a point
    // and one digit); empty for none. Text set by the program is not checked.
    // Single-line fields only.
    [[nodiscard]] QString Mask() const;
    void SetMask(const QString& mask);

    // The editor inside: the line edit of a single-line field, the text edit of a
    // multi-line one (for styled text); nullptr for the other kind.
    [[nodiscard]] QLineEdit* lineEdit() const;
    [[nodiscard]] QTextEdit* textEdit() const;

    // The undo history holds the current text alone.
    void ResetHistory() override;
    // Shows the contextual menu at the mouse and carries out the chosen item.
    void ShowPopup();
    // Replaces the first occurrence of find (letter case ignored) through the
    // selection, so a styled text keeps the styles around it.
    void StyleReplace(const QString& find, const QString& replace);
    // Replaces every occurrence, each as a change of its own; inserted text is never
    // searched again.
    void StyleReplaceAll(const QString& find, const QString& replace);

    // The menu commands; each reports itself handled.
    bool _EditSelectAll_Action();
    bool _EditUndo_Action();
    bool _SpeechStartSpeaking_Action();
    bool _SpeechStopSpeaking_Action();

    void Event_EnableMenuItems(const MenuItemEnabler& setEnabled) override;
    [[nodiscard]] bool MenuItemAction(const QString& itemName) override;

signals:
    // After every change of the text, by the user or the program.
    void TextChange();
    // After the field has set the window's menu items.
    void EnableMenuItems();
    // When the field is first shown, its text then being its only undo snapshot.
    void Open();
    // Return or Enter in a single-line field, and a line end dropped from its text.
    void Action();
    // A press that is not a contextual click, in the field's coordinates.
    void MouseDown(qint32 x, qint32 y);
    // A key that is not a command (no Ctrl, Alt or Meta) and not a focus move.
    void KeyDown(const QString& key);
    void GotFocus();
    void LostFocus();
    void SelChange();

protected:
    // The events a subclass may take over. The defaults emit the signal of the same
    // name; MouseDownEvent and KeyDownEvent then answer false. True from MouseDownEvent
    // takes the press with its drag, release and double-click; true from KeyDownEvent
    // uses the key up.
    [[nodiscard]] virtual bool MouseDownEvent(qint32 x, qint32 y);
    [[nodiscard]] virtual bool KeyDownEvent(const QString& key);
    virtual void GotFocusEvent();
    virtual void LostFocusEvent();
    virtual void SelChangeEvent();

    // The position of the character under a point in the field's coordinates; past
    // the end of the text, the text's length.
    [[nodiscard]] qint32 CharPosAtXY(qint32 x, qint32 y) const;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Event_Open();
    void Event_TextChange();
    [[nodiscard]] bool Event_MouseDown(qint32 x, qint32 y);
    [[nodiscard]] bool Event_KeyDown(const QString& key);
    void Event_GotFocus();
    void Event_LostFocus();
    void UndoAction();

    [[nodiscard]] bool keyPress(const QKeyEvent& event);
    [[nodiscard]] bool mouseEvent(const QMouseEvent& event);
    [[nodiscard]] bool canUndo() const;
    [[nodiscard]] bool selectAllApplies() const;

    std::unique_ptr<EditFieldBody> body_;
    QString mask_;
    bool opened_ = false;
    // A press that MouseDownEvent took: its drag and release are the field's too.
    bool pressTaken_ = false;

    // Whole texts, oldest first; the last is the text of the latest recorded change.
    QStringList undoString;
    // Set while an undo restores a text, which is then not recorded again.
    bool Undoing = false;
    // The text as it stood after the previous text change.
    QString sLastText;
};
