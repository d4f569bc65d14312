// The undo-capable text field's menus: its contextual menu, the window's menu items it
// answers, and the replace commands that work through the selection.
#include "controls/EditFieldUndo.h"

#include "controls/EditContextMenu.h"
#include "foundation/PopupMenu.h"
#include "platform/system/SpeechSynthesis.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>

namespace {

const QString kEditUndo = QStringLiteral("EditUndo");
const QString kEditSelectAll = QStringLiteral("EditSelectAll");
const QString kStartSpeaking = QStringLiteral("SpeechStartSpeaking");
const QString kStopSpeaking = QStringLiteral("SpeechStopSpeaking");

bool clipboardHoldsText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

} // namespace

bool EditFieldUndo::selectAllApplies() const
{
    const QString text = Text();
    return !text.isEmpty() && SelLength() != text.size();
}

// ---- Contextual menu ----

void EditFieldUndo::ShowPopup()
{
    const bool editable = !ReadOnly();
    const bool selection = SelLength() > 0;
    EditContextMenu::ItemStates states;
    states.undo = canUndo();
    states.cut = editable && selection && !Password();
    states.copy = selection && !Password();
    states.paste = editable && clipboardHoldsText();
    states.deleteSelection = editable && selection;
    states.selectAll = selectAllApplies();
    // A password is never read aloud, as it is never copied.
    states.startSpeaking = !Text().isEmpty() && !Password();

    QMenu menu(this);
    EditContextMenu::append(&menu, states);
    const QAction* chosen = GlobalMethods::PopUpMenuTVQ(menu, QCursor::pos());

    switch (EditContextMenu::commandOf(chosen)) {
    case EditContextMenu::Command::None:
        break;
    case EditContextMenu::Command::Undo:
        UndoAction();
        break;
    case EditContextMenu::Command::Cut:
        if (editable && !Password()) {
            QGuiApplication::clipboard()->setText(SelText());
            SetSelText(QString());
        }
        break;
    case EditContextMenu::Command::Copy:
        if (!Password()) {
            QGuiApplication::clipboard()->setText(SelText());
        }
        break;
    case EditContextMenu::Command::Paste:
        if (editable) {
            SetSelText(QGuiApplication::clipboard()->text());
        }
        break;
    case EditContextMenu::Command::Delete:
        if (editable) {
            SetSelText(QString());
        }
        break;
    case EditContextMenu::Command::SelectAll:
        _EditSelectAll_Action();
        break;
    case EditContextMenu::Command::StartSpeaking:
        _SpeechStartSpeaking_Action();
        break;
    case EditContextMenu::Command::StopSpeaking:
        _SpeechStopSpeaking_Action();
        break;
    }
}

// ---- The window's menu items ----

void EditFieldUndo::Event_EnableMenuItems(const MenuItemEnabler& setEnabled)
{
    // Undo and Start Speaking are set both ways: the window's enabling pass does not
    // start them disabled, and another field may have enabled them before.
    setEnabled(kEditUndo, canUndo());
    setEnabled(kEditSelectAll, selectAllApplies());
    setEnabled(kStartSpeaking, !Text().isEmpty() && !Password());
    setEnabled(kStopSpeaking, true);
    emit EnableMenuItems();
}

bool EditFieldUndo::MenuItemAction(const QString& itemName)
{
    if (itemName == kEditUndo) {
        return _EditUndo_Action();
    }
    if (itemName == kEditSelectAll) {
        return _EditSelectAll_Action();
    }
    if (itemName == kStartSpeaking) {
        return _SpeechStartSpeaking_Action();
    }
    if (itemName == kStopSpeaking) {
        return _SpeechStopSpeaking_Action();
    }
    return false;
}

bool EditFieldUndo::_EditSelectAll_Action()
{
    SetSelection(0, static_cast<qint32>(Text().size()));
    return true;
}

bool EditFieldUndo::_EditUndo_Action()
{
    UndoAction();
    return true;
}

bool EditFieldUndo::_SpeechStartSpeaking_Action()
{
    if (!Password()) {
        const QString selected = SelText();
        speakText(selected.isEmpty() ? Text() : selected, true);
    }
    return true;
}

bool EditFieldUndo::_SpeechStopSpeaking_Action()
{
    // Speaking a blank with interruption cuts off the speech in progress.
    speakText(QStringLiteral(" "), true);
    return true;
}

// ---- Replacing through the selection ----

void EditFieldUndo::StyleReplace(const QString& find, const QString& replace)
{
    if (ReadOnly() || find.isEmpty()) {
        return;
    }
    const qsizetype at = Text().indexOf(find, 0, Qt::CaseInsensitive);
    if (at < 0) {
        return;
    }
    SetSelection(static_cast<qint32>(at), static_cast<qint32>(find.size()));
    SetSelText(replace);
}

void EditFieldUndo::StyleReplaceAll(const QString& find, const QString& replace)
{
    if (ReadOnly() || find.isEmpty()) {
        return;
    }
    qsizetype from = 0;
    for (;;) {
        const QString before = Text();
        const qsizetype at = before.indexOf(find, from, Qt::CaseInsensitive);
        if (at < 0) {
            return;
        }
        SetSelection(static_cast<qint32>(at), static_cast<qint32>(find.size()));
        SetSelText(replace);
        // A replacement that the field refused (its mask or length limit) leaves the
        // occurrence in place: the search goes on after it instead of finding it again.
        from = Text() == before ? at + find.size() : at + replace.size();
    }
}
