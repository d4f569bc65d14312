#include "controls/ComboBoxBugFix.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>

ComboBoxBugFix::ComboBoxBugFix(QWidget* parent)
    : QComboBox(parent)
{
    setEditable(true);
    // Typing never adds rows: the list is the window's.
    setInsertPolicy(QComboBox::NoInsert);
    lineEdit()->installEventFilter(this);
    connect(this, &QComboBox::editTextChanged, this, &ComboBoxBugFix::Event_TextChanged);
}

ComboBoxBugFix::~ComboBoxBugFix() = default;

qint32 ComboBoxBugFix::SelStart() const
{
    const QLineEdit* edit = lineEdit();
    return edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
}

qint32 ComboBoxBugFix::SelLength() const
{
    return lineEdit()->selectionLength();
}

void ComboBoxBugFix::RaiseNeededTextChange()
{
    if (currentText().compare(LastChangedText, Qt::CaseInsensitive) != 0) {
        TextChangedEvent();
    }
}

void ComboBoxBugFix::Event_TextChanged()
{
    LastChangedText = currentText();
    TextChangedEvent();
}

void ComboBoxBugFix::Event_LostFocus()
{
    pHasFocus = false;
    RaiseNeededTextChange();
    emit LostFocus();
}

void ComboBoxBugFix::Event_GotFocus()
{
    pHasFocus = true;
    emit GotFocus();
}

bool ComboBoxBugFix::Event_MouseDown(qint32 x, qint32 y, bool contextualClick)
{
    if (!pHasFocus) {
        setFocus(Qt::MouseFocusReason);
    }
    return MouseDownEvent(x, y, contextualClick);
}

void ComboBoxBugFix::TextChangedEvent()
{
    emit TextChanged();
}

bool ComboBoxBugFix::MouseDownEvent(qint32 x, qint32 y, bool contextualClick)
{
    emit MouseDown(x, y, contextualClick);
    return false;
}

// ---- Qt events ----

bool ComboBoxBugFix::eventFilter(QObject* watched, QEvent* event)
{
    // Presses on the text land on the line edit inside the box. The right button's
    // press is left to the contextual click that follows it.
    if (watched == lineEdit()
        && (event->type() == QEvent::MouseButtonPress
            || event->type() == QEvent::MouseButtonDblClick)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::RightButton) {
            const QPoint at = mapFromGlobal(mouse->globalPosition()).toPoint();
            return Event_MouseDown(at.x(), at.y(), false);
        }
    }
    return QComboBox::eventFilter(watched, event);
}

void ComboBoxBugFix::mousePressEvent(QMouseEvent* event)
{
    // A press beside the text (the arrow, the frame).
    if (event->button() != Qt::RightButton) {
        const QPoint at = event->position().toPoint();
        if (Event_MouseDown(at.x(), at.y(), false)) {
            return;
        }
    }
    QComboBox::mousePressEvent(event);
}

void ComboBoxBugFix::focusInEvent(QFocusEvent* event)
{
    if (!pHasFocus) {
        Event_GotFocus();
    }
    QComboBox::focusInEvent(event);
}

void ComboBoxBugFix::focusOutEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    if (pHasFocus && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
        Event_LostFocus();
    }
    QComboBox::focusOutEvent(event);
}

void ComboBoxBugFix::contextMenuEvent(QContextMenuEvent* event)
{
    // The contextual click of the line edit comes here too; Qt's own menu is not shown.
    const QPoint at = mapFromGlobal(event->globalPos());
    static_cast<void>(Event_MouseDown(at.x(), at.y(), true));
    event->accept();
}
