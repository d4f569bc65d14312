#pragma once

#include <QComboBox>
#include <QString>

// The program's editable combo box. It remembers the text of the latest change that Qt
// reported and, when the box loses the focus with another text (letter case aside),
// reports the change late; it takes the keyboard focus on every press; and it keeps a
// focus flag of its own.
//
// Its events reach the window as the signals below; a subclass takes one over by
// overriding its protected ...Event function.
class ComboBoxBugFix : public QComboBox {
    Q_OBJECT

public:
    explicit ComboBoxBugFix(QWidget* parent = nullptr);
    ~ComboBoxBugFix() override;

    // The text at Qt's latest report of a change.
    QString LastChangedText;
    // True from the moment the box gains the keyboard focus until it loses it; its own
    // list or contextual menu opening is no loss.
    bool pHasFocus = false;

    // Reports the change when the text differs (letter case aside) from LastChangedText.
    void RaiseNeededTextChange();

    // The selection in the text, in character positions from 0 (start is the caret
    // when nothing is selected).
    [[nodiscard]] qint32 SelStart() const;
    [[nodiscard]] qint32 SelLength() const;

signals:
    // After every change of the text, and late when the box loses the focus with a text
    // that Qt did not report.
    void TextChanged();
    // A press on the box, once it has the focus; contextualClick for the contextual
    // click (right button or the menu key).
    void MouseDown(qint32 x, qint32 y, bool contextualClick);
    void LostFocus();
    void GotFocus();

protected:
    virtual void TextChangedEvent();
    // True takes the press.
    [[nodiscard]] virtual bool MouseDownEvent(qint32 x, qint32 y, bool contextualClick);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Event_TextChanged();
    void Event_LostFocus();
    void Event_GotFocus();
    [[nodiscard]] bool Event_MouseDown(qint32 x, qint32 y, bool contextualClick);
};
