#include "foundation/TextEditingCommands.h"

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextEdit>

namespace {

enum class Item { None, Undo, Cut, Copy, Paste, Clear, SelectAll };

Item itemNamed(const QString& name)
{
    static const struct {
        const char* name;
        Item item;
    } items[] = {
        { "EditUndo", Item::Undo },
        { "EditCut", Item::Cut },
        { "EditCopy", Item::Copy },
        { "EditPaste", Item::Paste },
        { "EditClear", Item::Clear },
        { "EditSelectAll", Item::SelectAll },
    };
    for (const auto& entry : items) {
        if (name == QLatin1String(entry.name)) {
            return entry.item;
        }
    }
    return Item::None;
}

bool clipboardHoldsText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

// The line edit that does the typing for the focused widget, when it has one.
QLineEdit* lineEditOf(const QWidget* focus)
{
    if (auto* line = qobject_cast<QLineEdit*>(const_cast<QWidget*>(focus))) {
        return line;
    }
    if (auto* combo = qobject_cast<const QComboBox*>(focus)) {
        return combo->lineEdit();
    }
    if (qobject_cast<const QAbstractSpinBox*>(focus) != nullptr) {
        return focus->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    }
    return nullptr;
}

// What a line edit can do; a password field gives its text to no clipboard.
bool lineCan(const QLineEdit* line, Item item)
{
    const bool editable = !line->isReadOnly();
    const bool selection = line->hasSelectedText();
    const bool secret = line->echoMode() != QLineEdit::Normal;
    switch (item) {
    case Item::Undo:
        return editable && line->isUndoAvailable();
    case Item::Cut:
        return editable && selection && !secret;
    case Item::Copy:
        return selection && !secret;
    case Item::Paste:
        return editable && clipboardHoldsText();
    case Item::Clear:
        return editable && selection;
    case Item::SelectAll:
        return !line->text().isEmpty() && line->selectedText().size() != line->text().size();
    case Item::None:
        break;
    }
    return false;
}

void lineDo(QLineEdit* line, Item item)
{
    switch (item) {
    case Item::Undo:
        line->undo();
        break;
    case Item::Cut:
        line->cut();
        break;
    case Item::Copy:
        line->copy();
        break;
    case Item::Paste:
        line->paste();
        break;
    case Item::Clear:
        line->del();
        break;
    case Item::SelectAll:
        line->selectAll();
        break;
    case Item::None:
        break;
    }
}

// QTextEdit and QPlainTextEdit share these members without a common base.
template <typename Edit> bool documentCan(const Edit* edit, Item item)
{
    const bool editable = !edit->isReadOnly();
    const QTextCursor cursor = edit->textCursor();
    const bool selection = cursor.hasSelection();
    switch (item) {
    case Item::Undo:
        return editable && edit->document()->isUndoAvailable();
    case Item::Cut:
        return editable && selection;
    case Item::Copy:
        return selection;
    case Item::Paste:
        return editable && edit->canPaste();
    case Item::Clear:
        return editable && selection;
    case Item::SelectAll: {
        const int length = edit->document()->characterCount() - 1;
        return length > 0 && cursor.selectionEnd() - cursor.selectionStart() != length;
    }
    case Item::None:
        break;
    }
    return false;
}

template <typename Edit> void documentDo(Edit* edit, Item item)
{
    switch (item) {
    case Item::Undo:
        edit->undo();
        break;
    case Item::Cut:
        edit->cut();
        break;
    case Item::Copy:
        edit->copy();
        break;
    case Item::Paste:
        edit->paste();
        break;
    case Item::Clear: {
        QTextCursor cursor = edit->textCursor();
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
        break;
    }
    case Item::SelectAll:
        edit->selectAll();
        break;
    case Item::None:
        break;
    }
}

} // namespace

namespace TextEditingCommands {

bool isEditItem(const QString& itemName)
{
    return itemNamed(itemName) != Item::None;
}

bool canPerform(const QWidget* focus, const QString& itemName)
{
    const Item item = itemNamed(itemName);
    if (focus == nullptr || item == Item::None || !focus->isEnabled()) {
        return false;
    }
    if (const QLineEdit* line = lineEditOf(focus)) {
        return lineCan(line, item);
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(focus)) {
        return documentCan(text, item);
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus)) {
        return documentCan(plain, item);
    }
    return false;
}

bool perform(QWidget* focus, const QString& itemName)
{
    if (!canPerform(focus, itemName)) {
        return false;
    }
    const Item item = itemNamed(itemName);
    if (QLineEdit* line = lineEditOf(focus)) {
        lineDo(line, item);
    } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
        documentDo(text, item);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
        documentDo(plain, item);
    }
    return true;
}

} // namespace TextEditingCommands
