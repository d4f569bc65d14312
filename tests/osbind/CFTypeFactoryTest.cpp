/*
 * Follows raw references into typed wrappers and dictionaries through their walks. The factory
 * picks a wrapper class from the object's type and, if there is none, raises without leaving a
 * count behind. A walk wraps the key and value of an entry and passes them to an applier, which is
 * also reachable through a static slot of CoreFoundation. Since that slot outlives a test, the
 * walking tests clear it when done.
 */
#include "LiveObjects.h"

#include "osbind/CFData.h"
#include "osbind/CFDictionary.h"
#include "osbind/CFMutableDictionary.h"
#include "osbind/CFNumber.h"
#include "osbind/CFString.h"
#include "osbind/CoreFoundation.h"
#include "osbind/KeyNotFoundException.h"
#include "osbind/RuntimeException.h"
#include "osbind/iCFDictionaryApplier.h"

#include "platform/cf/Data.h"

#include <memory>

namespace {

using CFTypeFactory = LiveObjects;

// An object of a kind that has no wrapper class.
class Unwrapped final : public cf::Object {
public:
    // A static member may be called before the base exists, which is what lets the type id be its
    // argument.
    Unwrapped()
        : cf::Object(type())
    { }
    static cf::TypeId type()
    {
        // Registered on the first call only; later objects share the same id.
        static const cf::TypeId id = cf::registerType(QStringLiteral("Unwrapped"));
        return id;
    }
};

TEST_F(CFTypeFactory, WrapsEachTypeInTheImmutableClass)
{
    EXPECT_EQ(CoreFoundation::CreateObjectFromReference(0, true), nullptr);
    const CFMutableDictionary dictionary;
    const std::unique_ptr<CFObject> wrapped
        = CoreFoundation::CreateObjectFromReference(dictionary.Handle(), true);
    EXPECT_NE(dynamic_cast<CFDictionary*>(wrapped.get()), nullptr);
    // The type does not tell mutable from immutable, so even a mutable dictionary comes back in
    // the immutable class.
    EXPECT_EQ(dynamic_cast<CFMutableDictionary*>(wrapped.get()), nullptr);
    EXPECT_EQ(dictionary.GetRetainCount(), 2);

    const std::unique_ptr<CFObject> data
        = CoreFoundation::CreateObjectFromReference(cf::dataCreateMutable(), false);
    EXPECT_NE(dynamic_cast<CFData*>(data.get()), nullptr);
    // With false the count from creation passes to the wrapper and no other is added.
    EXPECT_EQ(data->GetRetainCount(), 1);
}

TEST_F(CFTypeFactory, ATypeWithoutAWrapperLeavesTheCountsAsTheyWere)
{
    const cf::Ref ref = cf::create(std::make_shared<Unwrapped>());
    EXPECT_THROW((void)CoreFoundation::CreateObjectFromReference(ref, true), KeyNotFoundException);
    // The failed call asked for a retain, yet the count is still 1: nothing of it may remain when
    // wrapping fails.
    EXPECT_EQ(cf::retainCount(ref), 1);
    // A handed-over reference that cannot be wrapped is released.
    EXPECT_THROW((void)CoreFoundation::CreateObjectFromReference(ref, false), KeyNotFoundException);
    EXPECT_FALSE(cf::isLive(ref));
}

class Collect : public iCFDictionaryApplier {
public:
    void Apply(CFObject& key, CFObject&, std::int32_t context) override
    {
        // The key is recorded before the nested walk and the throw, so the entry that stops a walk
        // is still in the list. The reference cast raises for a key that is not a string.
        keys.append(dynamic_cast<CFString&>(key).Value());
        contexts.append(context);
        if (inner != nullptr) {
            // The fresh applier has no inner dictionary of its own, which ends the nesting after
            // one level.
            inner->ApplyFunction(std::make_shared<Collect>(), 0);
        }
        if (keys.size() == throwAfter) {
            throw RuntimeException(QStringLiteral("stop"));
        }
    }
    QStringList keys;
    QList<std::int32_t> contexts;
    const CFDictionary* inner = nullptr;
    // No list has size -1, so by default nothing is thrown.
    qsizetype throwAfter = -1;
};

CFMutableDictionary threeEntries()
{
    CFMutableDictionary dictionary;
    for (const char* key : { "a", "b", "c" }) {
        const CFString k(QString::fromLatin1(key));
        const CFNumber v(1.0, 3);
        // The wrappers end with each round, so the dictionary must hold its entries by itself.
        dictionary.Value(&k, &v);
    }
    return dictionary;
}

TEST_F(CFTypeFactory, AWalkGivesEveryEntryEvenWhenItsApplierWalksAnother)
{
    const CFMutableDictionary outer = threeEntries();
    const CFMutableDictionary inner = threeEntries();
    const auto applier = std::make_shared<Collect>();
    applier->inner = &inner;
    outer.ApplyFunction(applier, 9);
    EXPECT_EQ(applier->keys, QStringList({ "a", "b", "c" }));
    EXPECT_EQ(applier->contexts, QList<std::int32_t>({ 9, 9, 9 }));
    // Each nested walk had its own applier; afterwards the slot must name the outer one again, or
    // the remaining outer entries would go to the wrong applier.
    EXPECT_EQ(CoreFoundation::CustomDictionaryApplier(), applier);
    CoreFoundation::CustomDictionaryApplier(nullptr);
}

TEST_F(CFTypeFactory, AnExceptionStopsTheWalkAndIsRaisedAfterIt)
{
    const CFMutableDictionary dictionary = threeEntries();
    const auto applier = std::make_shared<Collect>();
    applier->throwAfter = 2;
    EXPECT_THROW(dictionary.ApplyFunction(applier, 0), RuntimeException);
    // The third entry was never delivered.
    EXPECT_EQ(applier->keys.size(), 2);

    CFMutableDictionary withUnwrapped;
    const cf::Ref odd = cf::create(std::make_shared<Unwrapped>());
    // The key's temporary wrapper lives until the end of this statement, long enough for the
    // dictionary to take the handle.
    withUnwrapped.RawValue(CFString(QStringLiteral("k")).Handle(), odd);
    // The dictionary now keeps the object alive alone, and the walk below meets a value it cannot
    // wrap.
    cf::release(odd);
    EXPECT_THROW(withUnwrapped.ApplyFunction(applier, 0), KeyNotFoundException);
    EXPECT_THROW((void)withUnwrapped.GetValues(), KeyNotFoundException);
    CoreFoundation::CustomDictionaryApplier(nullptr);
    EXPECT_EQ(nilCheckOf([&] { dictionary.ApplyFunction(nullptr, 0); }),
        Names(QStringLiteral("ApplyFunction"), QStringLiteral("CFDictionary")));
}

TEST_F(CFTypeFactory, WrappedReadsOfADictionary)
{
    const CFMutableDictionary dictionary = threeEntries();
    QList<std::shared_ptr<CFObject>> keys;
    QList<std::shared_ptr<CFObject>> values;
    dictionary.GetKeysAndValues(keys, values);
    ASSERT_EQ(keys.size(), 3);
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(dynamic_cast<CFString&>(*keys[2]).Value(), QStringLiteral("c"));
    EXPECT_EQ(dictionary.GetKeys().size(), 3);
    EXPECT_DOUBLE_EQ(dynamic_cast<CFNumber&>(*dictionary.GetValues()[0]).Value(), 1.0);
    const CFString b(QStringLiteral("b"));
    EXPECT_NE(dictionary.Value(&b), nullptr);
    const CFString z(QStringLiteral("z"));
    // A key that is absent gives null, not an exception.
    EXPECT_EQ(dictionary.Value(&z), nullptr);
}

} // namespace
