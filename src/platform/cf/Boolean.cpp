#include "platform/cf/Boolean.h"

#include <memory>

namespace cf {

namespace {

class BooleanObject final : public Object {
public:
    explicit BooleanObject(bool v)
        : Object(booleanTypeId())
        , value(v)
    { }

    bool equals(const Object& other) const override
    {
        return value == static_cast<const BooleanObject&>(other).value;
    }
    std::uint32_t hash() const override { return value ? 1U : 0U; }
    QString description() const override
    {
        return value ? QStringLiteral("true") : QStringLiteral("false");
    }

    const bool value;
};

} // namespace

TypeId booleanTypeId()
{
    static const TypeId type = registerType(QStringLiteral("Boolean"));
    return type;
}

Ref booleanTrue()
{
    static const Ref constant = createImmortal(std::make_shared<BooleanObject>(true));
    return constant;
}

Ref booleanFalse()
{
    static const Ref constant = createImmortal(std::make_shared<BooleanObject>(false));
    return constant;
}

bool booleanGetValue(Ref boolean)
{
    const std::shared_ptr<BooleanObject> b = lookupAs<BooleanObject>(boolean);
    return b != nullptr && b->value;
}

} // namespace cf
