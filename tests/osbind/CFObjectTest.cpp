/*
 * Pins down the ownership rules shared by the wrappers, using strings as the example. A wrapper
 * either adds a retain of its own or takes over the caller's, and gives up that one count on
 * Destructor, on replacement or at the end of its scope, whichever comes first. The tests read
 * retain, live-object and misuse counts before and after to prove the balance. The last test
 * covers the static retain and callback helpers.
 */
#include "osbind/CFMutableString.h"
#include "osbind/CFNilObjectException.h"
#include "osbind/CFString.h"
#include "osbind/CoreFoundation.h"

#include "platform/cf/ObjectTable.h"
#include "platform/cf/String.h"

#include <gtest/gtest.h>

namespace {

// The names a failed check carried; empty when nothing was raised.
template <typename Call> std::pair<QString, QString> nilCheckOf(Call call)
{
    // Only this exception type is caught; another one leaves the helper and fails the test.
    try {
        call();
    } catch (const CFNilObjectException& e) {
        return { e.MethodName, e.ClassName };
    }
    return {};
}

using Names = std::pair<QString, QString>;

TEST(CFObject, ARetainingWrapperHoldsOneCountForItsLife)
{
    const cf::Ref ref = cf::stringCreateWithCharacters(u"held");
    {
        // True adds a retain to the one from creation, hence 2 inside the scope and 1 after it.
        // The creation count stays with the test, which releases it itself.
        const CFString wrapper(ref, true);
        EXPECT_EQ(cf::retainCount(ref), 2);
        EXPECT_EQ(wrapper.Handle(), ref);
        EXPECT_EQ(wrapper.GetReference(), ref);
        EXPECT_EQ(wrapper.GetRetainCount(), 2);
        EXPECT_EQ(wrapper.ID(), cf::stringTypeId());
    }
    EXPECT_EQ(cf::retainCount(ref), 1);
    cf::release(ref);
}

TEST(CFObject, DestructorThenTheEndReleasesOnceAndEmptiesTheWrapper)
{
    const std::int64_t live = cf::liveObjectCount();
    // A second release at the end of the scope would not show in the live count alone, so the
    // misuse count is compared too.
    const std::int64_t misuses = cf::misuseCount();
    {
        CFString wrapper(cf::stringCreateWithCharacters(u"once"), false);
        EXPECT_EQ(cf::liveObjectCount(), live + 1);
        wrapper.Destructor();
        EXPECT_EQ(cf::liveObjectCount(), live);
        EXPECT_EQ(wrapper.Handle(), 0);
        // Value on an emptied wrapper is reported under the name Length, and ID under the base
        // class; callers matching on names must expect that.
        EXPECT_EQ(nilCheckOf([&] { (void)wrapper.Value(); }),
            Names(QStringLiteral("Length"), QStringLiteral("CFString")));
        EXPECT_EQ(nilCheckOf([&] { (void)wrapper.ID(); }),
            Names(QStringLiteral("ID"), QStringLiteral("CFObject")));
    }
    EXPECT_EQ(cf::liveObjectCount(), live);
    EXPECT_EQ(cf::misuseCount(), misuses);
}

TEST(CFObject, AReplacingConversionFreesTheOldStringAtOnceAndOwnsTheNewOne)
{
    const std::int64_t live = cf::liveObjectCount();
    {
        CFString wrapper(QStringLiteral("old"));
        const cf::Ref old = wrapper.Handle();
        wrapper = QStringLiteral("new");
        EXPECT_FALSE(cf::isLive(old));
        EXPECT_EQ(cf::liveObjectCount(), live + 1);
        EXPECT_EQ(wrapper.Value(), QStringLiteral("new"));

        CFMutableString mutableWrapper(QStringLiteral("abc"));
        mutableWrapper = QStringLiteral("xyz");
        mutableWrapper.Append(CFString(QStringLiteral("!")));
        EXPECT_EQ(mutableWrapper.Value(), QStringLiteral("xyz!"));
        // The temporary appended string is gone by now, which leaves one object for each of the
        // two wrappers.
        EXPECT_EQ(cf::liveObjectCount(), live + 2);
    }
    EXPECT_EQ(cf::liveObjectCount(), live);
}

TEST(CFObject, ZeroIsRefusedBeforeAnythingIsRetained)
{
    const std::int64_t misuses = cf::misuseCount();
    // An unchanged misuse count afterwards shows that zero was turned away before it reached the
    // platform's retain.
    EXPECT_EQ(nilCheckOf([] { CFString(0, true); }),
        Names(QStringLiteral("Constructor"), QStringLiteral("CFObject")));
    EXPECT_EQ(cf::misuseCount(), misuses);
}

TEST(CFObject, EqualsComparesValues)
{
    const CFString a(QStringLiteral("same"));
    const CFString b(QStringLiteral("same"));
    const CFString c(QStringLiteral("other"));
    // Different handles make sure that the equality below comes from the text and not from
    // identity.
    EXPECT_NE(a.Handle(), b.Handle());
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    CFString released(QStringLiteral("x"));
    released.Destructor();
    EXPECT_EQ(nilCheckOf([&] { (void)a.Equals(released); }),
        Names(QStringLiteral("Equals"), QStringLiteral("CFObject")));
}

TEST(CoreFoundation, RetainAndTheArrayRecord)
{
    const cf::Ref ref = cf::stringCreateWithCharacters(u"r");
    const std::int64_t misuses = cf::misuseCount();
    CoreFoundation::Retain(ref);
    // Zero is ignored here, neither raising nor counting as a misuse.
    CoreFoundation::Retain(0);
    EXPECT_EQ(cf::retainCount(ref), 2);
    EXPECT_EQ(cf::misuseCount(), misuses);
    // One release for the creation, one for the Retain above.
    cf::release(ref);
    cf::release(ref);

    const cf::ArrayCallBacks& record = CoreFoundation::ArrayCallbacks();
    // Both calls must give the same address: there is one record, not a copy for each caller.
    EXPECT_EQ(&record, &CoreFoundation::ArrayCallbacks());
    EXPECT_EQ(record.version, 0);
    EXPECT_TRUE(CoreFoundation::EqualCallback(0, 0));
    EXPECT_EQ(CoreFoundation::CopyDescriptionCallback(0), 0);
}

} // namespace
