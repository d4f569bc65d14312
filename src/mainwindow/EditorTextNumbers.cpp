#include "mainwindow/EditorTextNumbers.h"

#include "foundation/TagValueCodec.h"

#include <QStringList>

namespace EditorTextNumbers {

double durationSeconds(const QString& text)
{
    const QStringList parts = text.split(u'.');
    const QStringList clock = parts.front().split(u':');
    const auto field = [&clock](qsizetype index) {
        return index < clock.size() ? GlobalMethods::ReadStoredNumber(clock[index]) : 0.0;
    };
    const QString fraction = parts.size() > 1 ? parts[1] : QString();
    const double hours = field(0);
    const double minutes = field(1);
    const double seconds = field(2);
    const double hundredths = GlobalMethods::ReadStoredNumber(QStringLiteral("0.") + fraction);
    // Added in this order, so the sum is the one the time field's text always gave.
    return hours * 3600.0 + minutes * 60.0 + seconds + hundredths;
}

std::int32_t titleSize(const QString& text)
{
    return GlobalMethods::DoubleToInt32(GlobalMethods::ReadStoredNumber(text));
}

double transitionSeconds(const QString& text)
{
    return GlobalMethods::ReadStoredNumber(text);
}

} // namespace EditorTextNumbers
