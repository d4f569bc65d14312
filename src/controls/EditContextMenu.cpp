#include "controls/EditContextMenu.h"

#include "foundation/MenuHelpers.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QString>
#include <QVariant>

#include <array>
#include <utility>

namespace EditContextMenu {

namespace {

const QString kUndo = QStringLiteral("Undo");
const QString kCut = QStringLiteral("Cut");
const QString kCopy = QStringLiteral("Copy");
const QString kPaste = QStringLiteral("Paste");
const QString kDelete = QStringLiteral("Delete");
const QString kSelectAll = QStringLiteral("Select All");
const QString kSpeech = QStringLiteral("Speech");
const QString kStartSpeaking = QStringLiteral("Start Speaking");
const QString kStopSpeaking = QStringLiteral("Stop Speaking");

void appendItem(QMenu* menu, const QString& caption, bool enabled)
{
    GlobalMethods::AppendTVQ(menu, caption, QVariant(), enabled, QImage(), false, QString(), true);
}

} // namespace

void append(QMenu* menu, const ItemStates& states)
{
    appendItem(menu, kUndo, states.undo);
    GlobalMethods::AddSeparatorTVQ(menu);
    appendItem(menu, kCut, states.cut);
    appendItem(menu, kCopy, states.copy);
    appendItem(menu, kPaste, states.paste);
    appendItem(menu, kDelete, states.deleteSelection);
    GlobalMethods::AddSeparatorTVQ(menu);
    appendItem(menu, kSelectAll, states.selectAll);
    GlobalMethods::AddSeparatorTVQ(menu);
    QMenu* speech = menu->addMenu(kSpeech);
    appendItem(speech, kStartSpeaking, states.startSpeaking);
    appendItem(speech, kStopSpeaking, true);
}

Command commandOf(const QAction* item)
{
    if (item == nullptr) {
        return Command::None;
    }
    static const std::array<std::pair<const QString*, Command>, 8> kCommands { {
        { &kUndo, Command::Undo },
        { &kCut, Command::Cut },
        { &kCopy, Command::Copy },
        { &kPaste, Command::Paste },
        { &kDelete, Command::Delete },
        { &kSelectAll, Command::SelectAll },
        { &kStartSpeaking, Command::StartSpeaking },
        { &kStopSpeaking, Command::StopSpeaking },
    } };
    const QString caption = item->text();
    for (const auto& [text, command] : kCommands) {
        if (caption.compare(*text, Qt::CaseInsensitive) == 0) {
            return command;
        }
    }
    return Command::None;
}

} // namespace EditContextMenu
