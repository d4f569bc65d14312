/*
 * Checks the reference counting of the object table with a small object that records its own
 * destruction. The tests create probes with cf::create, work on the returned handles, and compare
 * the shared frees counter and the retain count with what they expect. The table's live and misuse
 * counts are global, so they are read before an action and checked as differences.
 */
#include "platform/cf/ObjectTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Registered on the first call and kept in a static, so the probes and the typeOf check share one
// id.
cf::TypeId probeType()
{
    static const cf::TypeId type = cf::registerType(QStringLiteral("Probe"));
    return type;
}

// Counts its frees; may release another object when it is freed.
class Probe final : public cf::Object {
public:
    explicit Probe(std::atomic<int>* frees, cf::Ref releaseWhenFreed = 0)
        : Object(probeType())
        , frees_(frees)
        , releaseWhenFreed_(releaseWhenFreed)
    { }
    // Runs inside the release that drops the last reference. The nested release enters the table
    // again, which would deadlock if a non-recursive lock were still held.
    ~Probe() override
    {
        if (releaseWhenFreed_ != 0) {
            cf::release(releaseWhenFreed_);
        }
        ++*frees_;
    }

private:
    std::atomic<int>* frees_;
    cf::Ref releaseWhenFreed_;
};

TEST(ObjectTable, CountsRetainsAndFreesAtZero)
{
    std::atomic<int> frees = 0;
    const std::int64_t liveBefore = cf::liveObjectCount();
    const cf::Ref ref = cf::create(std::make_shared<Probe>(&frees));
    ASSERT_GT(ref, 0);
    EXPECT_EQ(cf::liveObjectCount(), liveBefore + 1);
    EXPECT_EQ(cf::typeOf(ref), probeType());
    EXPECT_EQ(cf::typeName(probeType()), QStringLiteral("Probe"));

    EXPECT_EQ(cf::retain(ref), ref);
    EXPECT_EQ(cf::retainCount(ref), 2);
    cf::release(ref);
    EXPECT_EQ(frees, 0);
    cf::release(ref);
    EXPECT_EQ(frees, 1);
    EXPECT_EQ(cf::liveObjectCount(), liveBefore);
}

TEST(ObjectTable, NullStaleAndForgedHandlesDoNothingAndCountAMisuse)
{
    std::atomic<int> frees = 0;
    const cf::Ref stale = cf::create(std::make_shared<Probe>(&frees));
    cf::release(stale);
    // The freed slot is taken again at once: the old handle must not name the new object.
    const cf::Ref next = cf::create(std::make_shared<Probe>(&frees));
    ASSERT_NE(next, stale);

    // Null, a freed handle and three made-up values. The six calls below add five misuses, since
    // asking isLive about a dead handle is no misuse.
    for (const cf::Ref bad : { cf::Ref(0), stale, cf::Ref(1), cf::Ref(-7), cf::Ref(0x7fffffff) }) {
        SCOPED_TRACE(bad);
        const std::int64_t misuses = cf::misuseCount();
        cf::retain(bad);
        cf::release(bad);
        EXPECT_EQ(cf::retainCount(bad), 0);
        EXPECT_EQ(cf::typeOf(bad), 0);
        EXPECT_EQ(cf::lookup(bad), nullptr);
        EXPECT_FALSE(cf::isLive(bad));
        EXPECT_EQ(cf::misuseCount(), misuses + 5);
    }
    EXPECT_EQ(cf::retainCount(next), 1);
    EXPECT_EQ(frees, 1);
    cf::release(next);
}

TEST(ObjectTable, LookupOfAnotherKindIsAMisuse)
{
    std::atomic<int> frees = 0;
    const cf::Ref ref = cf::create(std::make_shared<Probe>(&frees));
    struct Other : cf::Object {
        Other()
            : Object(0)
        { }
    };
    const std::int64_t misuses = cf::misuseCount();
    // The handle is live but its object is of another class: the result is null and one misuse,
    // while the matching lookup adds none.
    EXPECT_EQ(cf::lookupAs<Other>(ref), nullptr);
    EXPECT_NE(cf::lookupAs<Probe>(ref), nullptr);
    EXPECT_EQ(cf::misuseCount(), misuses + 1);
    cf::release(ref);
}

TEST(ObjectTable, AFreedObjectMayReleaseAnotherOutsideTheLock)
{
    std::atomic<int> frees = 0;
    const cf::Ref inner = cf::create(std::make_shared<Probe>(&frees));
    const cf::Ref outer = cf::create(std::make_shared<Probe>(&frees, inner));
    // The outer probe owns the last reference to the inner one, so this single release gives two
    // frees.
    cf::release(outer);
    EXPECT_EQ(frees, 2);
    EXPECT_FALSE(cf::isLive(inner));
}

TEST(ObjectTable, CountingIsThreadSafe)
{
    std::atomic<int> frees = 0;
    const cf::Ref ref = cf::create(std::make_shared<Probe>(&frees));
    constexpr int kThreads = 8;
    constexpr int kRounds = 20000;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // Each pair nets zero and the creating reference is held throughout. A lost update among
        // the 160000 pairs would show as a count other than 1 or as an early free.
        threads.emplace_back([ref] {
            for (int i = 0; i < kRounds; ++i) {
                cf::retain(ref);
                cf::release(ref);
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(cf::retainCount(ref), 1);
    EXPECT_EQ(frees, 0);
    cf::release(ref);
    EXPECT_EQ(frees, 1);
}

} // namespace
