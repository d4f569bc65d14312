#include "controls/EditFieldUndo.h"

#include "controls/EditFieldBody.h"
#include "controls/EditFieldMask.h"
#include "controls/KeyCharacter.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QValidator>

namespace {

constexpr QChar kReturn(13);
constexpr QChar kLineFeed(10);
constexpr QChar kEnter(3);

// Qt's own "no limit" of a line edit.
constexpr int kUnlimitedLength = 32767;

// The keys with these modifiers are commands (copy, paste, word moves, shortcuts), which
// the editor carries out itself; they are not typed keys of the field.
constexpr Qt::KeyboardModifiers kCommandModifiers
    = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

// How many characters of line end close the text: 2 for CR LF, 1 for CR or LF, else 0.
qsizetype trailingLineEnd(const QString& text)
{
    if (text.endsWith(QStringLiteral("\r\n"))) {
        return 2;
    }
    if (text.endsWith(kReturn) || text.endsWith(kLineFeed)) {
        return 1;
    }
    return 0;
}

bool isFocusMove(const QKeyEvent& event)
{
    // Qt moves the focus for these before the editor sees them; they stay its own.
    const bool plain = !(event.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    return plain && (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab);
}

} // namespace

EditFieldUndo::EditFieldUndo(QWidget* parent, Lines lines)
    : QWidget(parent)
{
    QWidget* editor = nullptr;
    if (lines == Lines::Multiple) {
        auto* edit = new QTextEdit(this);
        edit->setUndoRedoEnabled(false);
        edit->setTabChangesFocus(true);
        body_ = std::make_unique<TextEditBody>(edit);
        connect(edit, &QTextEdit::textChanged, this, &EditFieldUndo::Event_TextChange);
        connect(edit, &QTextEdit::selectionChanged, this, &EditFieldUndo::SelChangeEvent);
        editor = edit;
    } else {
        auto* edit = new QLineEdit(this);
        body_ = std::make_unique<LineEditBody>(edit);
        connect(edit, &QLineEdit::textChanged, this, &EditFieldUndo::Event_TextChange);
        connect(edit, &QLineEdit::selectionChanged, this, &EditFieldUndo::SelChangeEvent);
        editor = edit;
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editor);
    setFocusProxy(editor);
    setFocusPolicy(editor->focusPolicy());
    editor->installEventFilter(this);
    if (body_->mouseReceiver() != editor) {
        body_->mouseReceiver()->installEventFilter(this);
    }
}

EditFieldUndo::~EditFieldUndo() = default;

// ---- Text, selection and the field's kind ----

QString EditFieldUndo::Text() const
{
    return body_->text();
}

void EditFieldUndo::SetText(const QString& text)
{
    body_->setText(text);
}

qint32 EditFieldUndo::SelStart() const
{
    return body_->selStart();
}

qint32 EditFieldUndo::SelLength() const
{
    return body_->selLength();
}

void EditFieldUndo::SetSelection(qint32 start, qint32 length)
{
    body_->setSelection(start, length);
}

QString EditFieldUndo::SelText() const
{
    return body_->selectedText();
}

void EditFieldUndo::SetSelText(const QString& text)
{
    body_->replaceSelection(text);
}

bool EditFieldUndo::MultiLine() const
{
    return textEdit() != nullptr;
}

bool EditFieldUndo::ReadOnly() const
{
    return body_->isReadOnly();
}

void EditFieldUndo::SetReadOnly(bool readOnly)
{
    body_->setReadOnly(readOnly);
}

bool EditFieldUndo::Password() const
{
    const QLineEdit* edit = lineEdit();
    return edit != nullptr && edit->echoMode() != QLineEdit::Normal;
}

void EditFieldUndo::SetPassword(bool password)
{
    if (QLineEdit* edit = lineEdit()) {
        edit->setEchoMode(password ? QLineEdit::Password : QLineEdit::Normal);
    }
}

qint32 EditFieldUndo::LimitText() const
{
    const QLineEdit* edit = lineEdit();
    if (edit == nullptr || edit->maxLength() >= kUnlimitedLength) {
        return 0;
    }
    return edit->maxLength();
}

void EditFieldUndo::SetLimitText(qint32 characters)
{
    if (QLineEdit* edit = lineEdit()) {
        edit->setMaxLength(characters > 0 ? characters : kUnlimitedLength);
    }
}

QString EditFieldUndo::Mask() const
{
    return mask_;
}

void EditFieldUndo::SetMask(const QString& mask)
{
    QLineEdit* edit = lineEdit();
    if (edit == nullptr || mask == mask_) {
        return;
    }
    mask_ = mask;
    const QValidator* previous = edit->validator();
    edit->setValidator(createMaskValidator(mask, edit));
    delete previous;
}

QLineEdit* EditFieldUndo::lineEdit() const
{
    const auto* body = dynamic_cast<const LineEditBody*>(body_.get());
    return body != nullptr ? body->lineEdit() : nullptr;
}

QTextEdit* EditFieldUndo::textEdit() const
{
    const auto* body = dynamic_cast<const TextEditBody*>(body_.get());
    return body != nullptr ? body->textEdit() : nullptr;
}

qint32 EditFieldUndo::CharPosAtXY(qint32 x, qint32 y) const
{
    return body_->characterAt(body_->widget()->mapFrom(this, QPoint(x, y)));
}

// ---- Undo history ----

void EditFieldUndo::ResetHistory()
{
    undoString.clear();
    undoString.append(Text());
}

bool EditFieldUndo::canUndo() const
{
    return !ReadOnly() && undoString.size() >= 2;
}

void EditFieldUndo::UndoAction()
{
    if (!canUndo()) {
        return;
    }
    const QScopedValueRollback undoing(Undoing, true);
    SetText(undoString.at(undoString.size() - 2));
    undoString.removeLast();
    SetSelection(static_cast<qint32>(Text().size()), 0);
}

void EditFieldUndo::Event_TextChange()
{
    const QString text = Text();
    // A single-line field never keeps a closing line end, so a text that has one is
    // about to be replaced; recording it would make the next undo bring back a text
    // that is dropped again at once.
    const qsizetype lineEnd = MultiLine() ? 0 : trailingLineEnd(text);
    if (!Undoing && lineEnd == 0 && text != sLastText) {
        undoString.append(text);
    }
    if (lineEnd > 0) {
        // The editor reports this change, handled in full, before setText returns.
        SetText(text.left(text.size() - lineEnd));
        SetSelection(static_cast<qint32>(Text().size()), 0);
        body_->scrollToTop();
        emit Action();
    }
    sLastText = Text();
    emit TextChange();
}

// ---- Opening ----

void EditFieldUndo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!opened_) {
        opened_ = true;
        Event_Open();
    }
}

void EditFieldUndo::Event_Open()
{
    ResetHistory();
    emit Open();
}

// ---- Keys, mouse and focus of the editor ----

bool EditFieldUndo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != body_->widget() && watched != body_->mouseReceiver()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Claimed here, so that Qt's own undo never runs and the window's Undo item is
        // not needed for the key to work.
        auto* key = static_cast<QKeyEvent*>(event);
        if (isUndoKey(*key) || isRedoKey(*key)) {
            key->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        return keyPress(*static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        return mouseEvent(*static_cast<QMouseEvent*>(event));
    case QEvent::ContextMenu:
        ShowPopup();
        return true;
    case QEvent::FocusIn:
        if (!HasFocus) {
            Event_GotFocus();
        }
        break;
    case QEvent::FocusOut: {
        // A popup (the contextual menu) or another window only borrows the keyboard:
        // the selection stays for the menu's commands, and the focus comes back.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (HasFocus && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            Event_LostFocus();
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool EditFieldUndo::keyPress(const QKeyEvent& event)
{
    if (isFocusMove(event)) {
        return false;
    }
    if (isUndoKey(event)) {
        UndoAction();
        return true;
    }
    if (isRedoKey(event)) {
        return true;
    }
    if (event.modifiers() & kCommandModifiers) {
        return false;
    }
    const QString key = keyCharacter(event);
    if (key.isEmpty()) {
        return false;
    }
    return Event_KeyDown(key);
}

bool EditFieldUndo::mouseEvent(const QMouseEvent& event)
{
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // The contextual click is the ContextMenu event that follows the press.
        if (event.button() == Qt::RightButton) {
            return false;
        }
        const QPoint at = mapFromGlobal(event.globalPosition()).toPoint();
        pressTaken_ = Event_MouseDown(at.x(), at.y());
        return pressTaken_;
    }
    case QEvent::MouseMove:
        return pressTaken_;
    case QEvent::MouseButtonRelease: {
        const bool taken = pressTaken_;
        if (event.buttons() == Qt::NoButton) {
            pressTaken_ = false;
        }
        return taken;
    }
    default:
        return false;
    }
}

bool EditFieldUndo::Event_KeyDown(const QString& key)
{
    if (!MultiLine() && (key == kEnter || key == kReturn)) {
        emit Action();
    }
    return KeyDownEvent(key);
}

bool EditFieldUndo::Event_MouseDown(qint32 x, qint32 y)
{
    return MouseDownEvent(x, y);
}

void EditFieldUndo::Event_GotFocus()
{
    HasFocus = true;
    GotFocusEvent();
}

void EditFieldUndo::Event_LostFocus()
{
    HasFocus = false;
    if (SelLength() > 0) {
        SetSelection(SelStart(), 0);
    }
    LostFocusEvent();
}

bool EditFieldUndo::MouseDownEvent(qint32 x, qint32 y)
{
    emit MouseDown(x, y);
    return false;
}

bool EditFieldUndo::KeyDownEvent(const QString& key)
{
    emit KeyDown(key);
    return false;
}

void EditFieldUndo::GotFocusEvent()
{
    emit GotFocus();
}

void EditFieldUndo::LostFocusEvent()
{
    emit LostFocus();
}

void EditFieldUndo::SelChangeEvent()
{
    emit SelChange();
}
