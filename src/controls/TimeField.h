#pragma once

#include "controls/EditFieldUndo.h"

// A duration field whose text reads hh:mm:ss.ff (hours, minutes, seconds and
// hundredths, two digits each). While it has the focus its selection is always one
// two-digit part: a click selects the part under the pointer, Left and Right move to
// the neighbouring part, Up and Down step the part with wrap-around (0 to 59, the
// hundredths 0 to 99), and a digit shifts into the part from the right. Other plain
// keys do nothing; Tab and Shift+Tab move the focus on, and the Ctrl commands (copy,
// cut, paste, select all, undo) work as in any field. Everything else is EditFieldUndo's.
//
// The window hears TextChange, Action, Open and EnableMenuItems; the key, mouse, focus
// and selection events stay with the field.
class TimeField : public EditFieldUndo {
    Q_OBJECT

public:
    explicit TimeField(QWidget* parent = nullptr);

protected:
    [[nodiscard]] bool MouseDownEvent(qint32 x, qint32 y) override;
    [[nodiscard]] bool KeyDownEvent(const QString& key) override;
    void GotFocusEvent() override;
    void LostFocusEvent() override;
    void SelChangeEvent() override;

private:
    [[nodiscard]] bool Event_KeyDown(const QString& key);
    [[nodiscard]] bool Event_MouseDown(qint32 x, qint32 y);
    void Event_SelChange();

    // Start of the last part selected while the field had the focus.
    qint32 iLastSelStart = 0;
    // Set while the selection is being put back, so that the change this makes, which
    // Qt reports at once, is not put back again.
    bool snapping_ = false;
};
