#include "controls/ComboBoxUndo.h"

#include "controls/EditContextMenu.h"
#include "controls/KeyCharacter.h"
#include "foundation/PopupMenu.h"
#include "platform/system/SpeechSynthesis.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScopedValueRollback>

ComboBoxUndo::ComboBoxUndo(QWidget* parent)
    : ComboBoxBugFix(parent)
{ }

ComboBoxUndo::~ComboBoxUndo() = default;

// ---- Undo history ----

void ComboBoxUndo::ResetHistory()
{
    undoString.clear();
    undoString.append(currentText());
}

void ComboBoxUndo::TextChangedEvent()
{
    Event_TextChanged();
}

void ComboBoxUndo::Event_TextChanged()
{
    const QString text = currentText();
    if (!Undoing && text != sLastText) {
        undoString.append(text);
    }
    sLastText = text;
    emit TextChanged();
}

void ComboBoxUndo::UndoAction()
{
    if (undoString.size() < 2) {
        return;
    }
    const QScopedValueRollback undoing(Undoing, true);
    setEditText(undoString.at(undoString.size() - 2));
    undoString.removeLast();
    lineEdit()->setCursorPosition(static_cast<int>(currentText().size()));
}

// ---- Opening ----

void ComboBoxUndo::showEvent(QShowEvent* event)
{
    ComboBoxBugFix::showEvent(event);
    if (!opened_) {
        opened_ = true;
        Event_Open();
    }
}

void ComboBoxUndo::Event_Open()
{
    ResetHistory();
    emit Open();
}

// ---- Keys ----

bool ComboBoxUndo::event(QEvent* event)
{
    // Claimed here, so that the line edit's own undo never runs.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isUndoKey(*key) || isRedoKey(*key)) {
            key->accept();
            return true;
        }
    }
    return ComboBoxBugFix::event(event);
}

void ComboBoxUndo::keyPressEvent(QKeyEvent* event)
{
    if (isUndoKey(*event)) {
        UndoAction();
        return;
    }
    if (isRedoKey(*event)) {
        return;
    }
    ComboBoxBugFix::keyPressEvent(event);
}

// ---- Contextual menu ----

bool ComboBoxUndo::MouseDownEvent(qint32 x, qint32 y, bool contextualClick)
{
    return Event_MouseDown(x, y, contextualClick);
}

bool ComboBoxUndo::Event_MouseDown(qint32 x, qint32 y, bool contextualClick)
{
    if (!contextualClick) {
        return false;
    }
    QMenu menu(this);
    PopulateBase(&menu);
    const QAction* chosen = GlobalMethods::PopUpMenuTVQ(menu, mapToGlobal(QPoint(x, y)));
    if (chosen != nullptr) {
        HandleItem(chosen);
    }
    return true;
}

void ComboBoxUndo::PopulateBase(QMenu* menu)
{
    const QString text = currentText();
    const bool selection = SelLength() > 0;
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    EditContextMenu::ItemStates states;
    states.undo = undoString.size() >= 2;
    states.cut = selection;
    states.copy = selection;
    states.paste = clipboard != nullptr && clipboard->hasText();
    states.deleteSelection = selection;
    states.selectAll = !text.isEmpty() && SelLength() != text.size();
    states.startSpeaking = !text.isEmpty();
    EditContextMenu::append(menu, states);
}

void ComboBoxUndo::HandleItem(const QAction* item)
{
    const QString text = currentText();
    const qint32 start = SelStart();
    const QString selected = text.mid(start, SelLength());
    switch (EditContextMenu::commandOf(item)) {
    case EditContextMenu::Command::None:
        break;
    case EditContextMenu::Command::Undo:
        UndoAction();
        break;
    case EditContextMenu::Command::Cut:
        QGuiApplication::clipboard()->setText(selected);
        replaceSelection(QString());
        break;
    case EditContextMenu::Command::Copy:
        QGuiApplication::clipboard()->setText(selected);
        break;
    case EditContextMenu::Command::Paste:
        replaceSelection(QGuiApplication::clipboard()->text());
        break;
    case EditContextMenu::Command::Delete:
        replaceSelection(QString());
        break;
    case EditContextMenu::Command::SelectAll:
        lineEdit()->setSelection(0, static_cast<int>(text.size()));
        break;
    case EditContextMenu::Command::StartSpeaking:
        speakText(selected.isEmpty() ? text : selected, true);
        break;
    case EditContextMenu::Command::StopSpeaking:
        speakText(QStringLiteral(" "), true);
        break;
    }
}

void ComboBoxUndo::replaceSelection(const QString& inserted)
{
    const QString text = currentText();
    const qint32 start = SelStart();
    const qint32 length = SelLength();
    setEditText(text.left(start) + inserted + text.mid(start + length));
    lineEdit()->setCursorPosition(start + static_cast<int>(inserted.size()));
}
