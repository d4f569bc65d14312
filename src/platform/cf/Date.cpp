/*
 * Wraps a double in an immutable table object, so that a time can be handed round as a counted
 * handle. dateCreate stores the value unchecked and dateGetAbsoluteTime reads it back through a
 * typed lookup.
 */
#include "platform/cf/Date.h"

#include <QHash>

#include <memory>

namespace cf {

namespace {

class DateObject final : public Object {
public:
    explicit DateObject(double seconds)
        : Object(dateTypeId())
        , absoluteTime(seconds)
    { }

    bool equals(const Object& other) const override
    {
        // Compares the exact doubles with no tolerance, though description rounds to three
        // decimals: 1.0001 and 1.0002 both print as 1.000 yet differ.
        return absoluteTime == static_cast<const DateObject&>(other).absoluteTime;
    }
    std::uint32_t hash() const override { return static_cast<std::uint32_t>(qHash(absoluteTime)); }
    QString description() const override { return QString::number(absoluteTime, 'f', 3); }

    const double absoluteTime;
};

} // namespace

TypeId dateTypeId()
{
    static const TypeId type = registerType(QStringLiteral("Date"));
    return type;
}

Ref dateCreate(double absoluteTime)
{
    return create(std::make_shared<DateObject>(absoluteTime));
}

std::optional<double> dateGetAbsoluteTime(Ref date)
{
    const std::shared_ptr<DateObject> d = lookupAs<DateObject>(date);
    if (d == nullptr) {
        return std::nullopt;
    }
    return d->absoluteTime;
}

} // namespace cf
