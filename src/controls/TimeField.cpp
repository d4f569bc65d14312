#include "controls/TimeField.h"

#include <QScopedValueRollback>

namespace {

// Where the parts start: hours, minutes, seconds, hundredths.
constexpr qint32 kHours = 0;
constexpr qint32 kMinutes = 3;
constexpr qint32 kSeconds = 6;
constexpr qint32 kHundredths = 9;
constexpr qint32 kPartLength = 2;

constexpr QChar kLeftArrow(28);
constexpr QChar kRightArrow(29);
constexpr QChar kUpArrow(30);
constexpr QChar kDownArrow(31);

qint32 maximumOfPart(qint32 start)
{
    return start == kHundredths ? 99 : 59;
}

// A part's two characters as a number; what does not read as one counts as 0.
qint32 valueOf(const QString& digits)
{
    bool ok = false;
    const qint32 value = digits.toInt(&ok);
    return ok ? value : 0;
}

QString twoDigits(qint32 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

qint32 partLeftOf(qint32 start)
{
    switch (start) {
    case kMinutes:
        return kHours;
    case kSeconds:
        return kMinutes;
    case kHundredths:
        return kSeconds;
    default:
        return kHours;
    }
}

qint32 partRightOf(qint32 start)
{
    switch (start) {
    case kHours:
        return kMinutes;
    case kMinutes:
        return kSeconds;
    case kSeconds:
    case kHundredths:
        return kHundredths;
    default:
        return kHours;
    }
}

// The part that holds a character position (its separator after it included); a
// position past the text stays as it is.
qint32 partAt(qint32 position)
{
    if (position >= 0 && position <= 11) {
        return position / 3 * 3;
    }
    return position;
}

bool isDecimalDigit(const QString& key)
{
    return key.size() == 1 && key.at(0) >= QLatin1Char('0') && key.at(0) <= QLatin1Char('9');
}

} // namespace

TimeField::TimeField(QWidget* parent)
    : EditFieldUndo(parent, Lines::Single)
{ }

bool TimeField::KeyDownEvent(const QString& key)
{
    return Event_KeyDown(key);
}

bool TimeField::MouseDownEvent(qint32 x, qint32 y)
{
    return Event_MouseDown(x, y);
}

void TimeField::GotFocusEvent()
{
    // HasFocus is already set; the event stops here.
}

void TimeField::LostFocusEvent()
{
    // HasFocus is already cleared, and the collapsed selection has been put at the
    // start of the text as it was reported; the event stops here.
}

void TimeField::SelChangeEvent()
{
    if (snapping_) {
        return;
    }
    const QScopedValueRollback snapping(snapping_, true);
    Event_SelChange();
}

bool TimeField::Event_KeyDown(const QString& key)
{
    // Tab and Shift+Tab never get here: they always move the focus on, so an empty or
    // damaged field cannot hold it.
    if (SelLength() != kPartLength) {
        return true;
    }
    const qint32 start = SelStart();
    const qint32 maximum = maximumOfPart(start);
    qint32 newStart = start;
    const QChar code = key.isEmpty() ? QChar() : key.at(0);

    if (code == kLeftArrow) {
        newStart = partLeftOf(start);
    } else if (code == kRightArrow) {
        newStart = partRightOf(start);
    } else if (code == kUpArrow) {
        const qint32 value = valueOf(SelText());
        SetSelText(twoDigits(value == maximum ? 0 : value + 1));
    } else if (code == kDownArrow) {
        const qint32 value = valueOf(SelText());
        SetSelText(twoDigits(value == 0 ? maximum : value - 1));
    } else if (isDecimalDigit(key)) {
        const qint32 typed = valueOf(key);
        const qint32 shifted = 10 * valueOf(Text().mid(start + 1, 1)) + typed;
        SetSelText(shifted > maximum ? QStringLiteral("0") + key : twoDigits(shifted));
    } else {
        return true;
    }
    SetSelection(newStart, kPartLength);
    return true;
}

bool TimeField::Event_MouseDown(qint32 x, qint32 y)
{
    const qint32 start = partAt(CharPosAtXY(x, y));
    setFocus(Qt::MouseFocusReason);
    SetSelection(start, kPartLength);
    return true;
}

void TimeField::Event_SelChange()
{
    if (!HasFocus) {
        SetSelection(0, 0);
        return;
    }
    if (SelLength() != kPartLength) {
        SetSelection(iLastSelStart, kPartLength);
    }
    iLastSelStart = SelStart();
}
