#include "controls/KeyCharacter.h"

#include <QKeyEvent>
#include <QKeySequence>

QString keyCharacter(const QKeyEvent& event)
{
    const auto control = [](int code) { return QString(QChar(code)); };
    switch (event.key()) {
    case Qt::Key_Home:
        return control(1);
    case Qt::Key_Enter:
        return control(3);
    case Qt::Key_End:
        return control(4);
    case Qt::Key_Backspace:
        return control(8);
    case Qt::Key_Tab:
        return control(9);
    case Qt::Key_PageUp:
        return control(11);
    case Qt::Key_PageDown:
        return control(12);
    case Qt::Key_Return:
        return control(13);
    case Qt::Key_Escape:
        return control(27);
    case Qt::Key_Left:
        return control(28);
    case Qt::Key_Right:
        return control(29);
    case Qt::Key_Up:
        return control(30);
    case Qt::Key_Down:
        return control(31);
    case Qt::Key_Delete:
        return control(127);
    default:
        return event.text().left(1);
    }
}

bool isUndoKey(const QKeyEvent& event)
{
    return event.matches(QKeySequence::Undo);
}

bool isRedoKey(const QKeyEvent& event)
{
    // Both usual redo keys, whichever of them the desktop's key scheme binds.
    const QKeyCombination key = event.keyCombination();
    return event.matches(QKeySequence::Redo) || key == (Qt::ControlModifier | Qt::Key_Y)
        || key == (Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Z);
}
