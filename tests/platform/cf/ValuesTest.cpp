/*
 * Checks boolean constants, number creation from raw bytes, and a dictionary walk whose callback
 * changes the dictionary. The common concern is lifetime: constants survive surplus releases,
 * refused numbers give a null handle, and a walk keeps its entries alive until it is done.
 */
#include "platform/cf/Boolean.h"
#include "platform/cf/Dictionary.h"
#include "platform/cf/Number.h"
#include "platform/cf/String.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

TEST(CfBoolean, ConstantsOutliveEveryRelease)
{
    const cf::Ref yes = cf::booleanTrue();
    const std::int64_t live = cf::liveObjectCount();
    // The test never retained the constant, so an ordinary object would be freed here.
    cf::release(yes);
    cf::release(yes);
    EXPECT_TRUE(cf::isLive(yes));
    EXPECT_TRUE(cf::booleanGetValue(yes));
    EXPECT_FALSE(cf::booleanGetValue(cf::booleanFalse()));
    EXPECT_EQ(cf::booleanTrue(), yes);
    EXPECT_EQ(cf::liveObjectCount(), live);
}

TEST(CfNumber, ABufferOfTheWrongSizeOrAnUnknownTypeMakesNothing)
{
    const std::int64_t misuses = cf::misuseCount();
    const std::array<char, 8> bytes {};
    // Eight bytes do not fit a 32-bit type, and the type 0 in the next call is unknown. Each
    // refusal counts one misuse.
    EXPECT_EQ(cf::numberCreate(cf::kNumberSInt32, QByteArrayView(bytes.data(), 8)), 0);
    EXPECT_EQ(cf::numberCreate(0, QByteArrayView(bytes.data(), 8)), 0);
    EXPECT_EQ(cf::misuseCount(), misuses + 2);
}

// Walks a dictionary, removing every entry from it on the first visit.
struct Walk {
    // Static, because apply is passed as a plain function and its context is just a 32-bit number.
    static inline cf::Ref dictionary = 0;
    static inline int visits = 0;
    static void apply(cf::Ref key, cf::Ref, std::int32_t context)
    {
        ++visits;
        EXPECT_EQ(context, 7);
        // On the second and third visits the dictionary is already empty, so just the walk itself
        // can still be holding the key.
        EXPECT_TRUE(cf::isLive(key));
        cf::dictionaryRemoveAllValues(dictionary);
    }
};

TEST(CfDictionary, AWalkHoldsItsEntriesWhileTheApplierChangesTheDictionary)
{
    const cf::DictionaryKeyCallBacks keys { 0, &cf::retain, &cf::release, nullptr, &cf::equal,
        &cf::hash };
    const cf::DictionaryValueCallBacks values { 0, &cf::retain, &cf::release, nullptr, &cf::equal };
    const std::int64_t live = cf::liveObjectCount();
    Walk::dictionary = cf::dictionaryCreateMutable(&keys, &values);
    for (const char16_t* text : { u"a", u"b", u"c" }) {
        const cf::Ref s = cf::stringCreateWithCharacters(text);
        cf::dictionarySetValue(Walk::dictionary, s, s);
        // Drops the test's own reference; from here the string lives through the dictionary, which
        // holds it as key and as value.
        cf::release(s);
    }
    cf::dictionaryApplyFunction(Walk::dictionary, &Walk::apply, 7);
    // Clearing on the first visit does not shorten the walk: all three entries are still visited.
    EXPECT_EQ(Walk::visits, 3);
    EXPECT_EQ(cf::dictionaryCount(Walk::dictionary), 0);
    cf::release(Walk::dictionary);
    EXPECT_EQ(cf::liveObjectCount(), live);
}

} // namespace
