/*
 * Converts between local date-times and core-object dates by subtracting or adding one shared
 * reference count of seconds.
 */
#include "osbind/CFDate.h"

#include "foundation/DateTotalSeconds.h"

#include "platform/cf/Date.h"

namespace {

const QString kClass = QStringLiteral("CFDate");

double referenceTotalSeconds()
{
    return DateTotalSeconds::fromDateTime(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::LocalTime));
}

} // namespace

CFDate::CFDate(const QDateTime& date)
{
    // An invalid date creates nothing, so the check below raises.
    if (date.isValid()) {
        pCFObjectRef
            = cf::dateCreate(DateTotalSeconds::fromDateTime(date) - referenceTotalSeconds());
    }
    AssertValidObject(QStringLiteral("Constructor"), kClass);
}

CFDate::CFDate(std::int32_t reference, bool retain)
    : CFObject(reference, retain)
{ }

QDateTime CFDate::Operator_Convert() const
{
    AssertValidObject(QStringLiteral("Operator_Convert"), kClass);
    // A missing absolute time counts as 0.0, which gives 1 January 2001 00:00:00.
    const double absoluteTime = cf::dateGetAbsoluteTime(pCFObjectRef).value_or(0.0);
    return DateTotalSeconds::toDateTime(referenceTotalSeconds() + absoluteTime);
}
