#include "controls/EditFieldBody.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

namespace {

qint32 clampedPosition(qint32 position, qint32 length)
{
    return std::clamp(position, 0, length);
}

} // namespace

// ---- Single line ----

LineEditBody::LineEditBody(QLineEdit* edit)
    : edit_(edit)
{ }

QWidget* LineEditBody::widget() const
{
    return edit_;
}

QWidget* LineEditBody::mouseReceiver() const
{
    return edit_;
}

QString LineEditBody::text() const
{
    return edit_->text();
}

void LineEditBody::setText(const QString& text)
{
    edit_->setText(text);
}

qint32 LineEditBody::selStart() const
{
    return edit_->hasSelectedText() ? edit_->selectionStart() : edit_->cursorPosition();
}

qint32 LineEditBody::selLength() const
{
    return edit_->selectionLength();
}

void LineEditBody::setSelection(qint32 start, qint32 length)
{
    const qint32 size = static_cast<qint32>(edit_->text().size());
    start = clampedPosition(start, size);
    if (length > 0) {
        edit_->setSelection(start, length);
    } else {
        edit_->setCursorPosition(start);
    }
}

QString LineEditBody::selectedText() const
{
    return edit_->selectedText();
}

void LineEditBody::replaceSelection(const QString& text)
{
    edit_->insert(text);
}

bool LineEditBody::isReadOnly() const
{
    return edit_->isReadOnly();
}

void LineEditBody::setReadOnly(bool readOnly)
{
    edit_->setReadOnly(readOnly);
}

qint32 LineEditBody::characterAt(QPoint point) const
{
    // Qt gives the gap nearest to the point: the gap after the character under the
    // point when the point is in the character's right half. The gap's x is found from
    // where Qt's answer turns to it, which lies half a character left of the gap.
    const qint32 gap = edit_->cursorPositionAt(point);
    if (gap == 0) {
        return 0;
    }
    qint32 low = 0;
    qint32 high = point.x();
    while (low < high) {
        const qint32 mid = low + (high - low) / 2;
        if (edit_->cursorPositionAt(QPoint(mid, point.y())) >= gap) {
            high = mid;
        } else {
            low = mid + 1;
        }
    }
    const QString text = edit_->displayText();
    const qreal before = gap - 1 < text.size()
        ? QFontMetricsF(edit_->font()).horizontalAdvance(text.at(gap - 1))
        : 0;
    const qreal gapX = low + before / 2;
    return point.x() >= gapX ? gap : gap - 1;
}

void LineEditBody::scrollToTop()
{
    // A single line has nothing to scroll vertically.
}

// ---- Several lines ----

TextEditBody::TextEditBody(QTextEdit* edit)
    : edit_(edit)
{ }

QWidget* TextEditBody::widget() const
{
    return edit_;
}

QWidget* TextEditBody::mouseReceiver() const
{
    return edit_->viewport();
}

QString TextEditBody::text() const
{
    return edit_->toPlainText();
}

void TextEditBody::setText(const QString& text)
{
    edit_->setPlainText(text);
}

qint32 TextEditBody::selStart() const
{
    return edit_->textCursor().selectionStart();
}

qint32 TextEditBody::selLength() const
{
    const QTextCursor cursor = edit_->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void TextEditBody::setSelection(qint32 start, qint32 length)
{
    const qint32 size = static_cast<qint32>(edit_->document()->characterCount()) - 1;
    QTextCursor cursor = edit_->textCursor();
    start = clampedPosition(start, size);
    cursor.setPosition(start);
    if (length > 0) {
        cursor.setPosition(clampedPosition(start + length, size), QTextCursor::KeepAnchor);
    }
    edit_->setTextCursor(cursor);
}

QString TextEditBody::selectedText() const
{
    // Qt marks paragraph ends in a selection with U+2029; the field's text has line ends.
    QString selected = edit_->textCursor().selectedText();
    selected.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    selected.replace(QChar::LineSeparator, QLatin1Char('\n'));
    return selected;
}

void TextEditBody::replaceSelection(const QString& text)
{
    QTextCursor cursor = edit_->textCursor();
    cursor.insertText(text);
    edit_->setTextCursor(cursor);
}

bool TextEditBody::isReadOnly() const
{
    return edit_->isReadOnly();
}

void TextEditBody::setReadOnly(bool readOnly)
{
    edit_->setReadOnly(readOnly);
}

qint32 TextEditBody::characterAt(QPoint point) const
{
    const QPoint inViewport = edit_->viewport()->mapFrom(edit_, point);
    const qint32 gap = edit_->cursorForPosition(inViewport).position();
    if (gap == 0) {
        return 0;
    }
    // The gap's own x, from the caret rectangle Qt gives for it.
    QTextCursor atGap = edit_->textCursor();
    atGap.setPosition(gap);
    return inViewport.x() >= edit_->cursorRect(atGap).left() ? gap : gap - 1;
}

void TextEditBody::scrollToTop()
{
    edit_->verticalScrollBar()->setValue(0);
}
