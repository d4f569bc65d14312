#pragma once

#include "osbind/CFNilObjectException.h"

#include "platform/cf/ObjectTable.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

// A test whose objects must all be gone when it ends, and which gives no handle it does
// not own to the core layer.
class LiveObjects : public ::testing::Test {
protected:
    void SetUp() override
    {
        live_ = cf::liveObjectCount();
        misuses_ = cf::misuseCount();
    }
    void TearDown() override
    {
        EXPECT_EQ(cf::liveObjectCount(), live_) << "objects left alive";
        EXPECT_EQ(cf::misuseCount(), misuses_) << "handles misused";
    }

private:
    std::int64_t live_ = 0;
    std::int64_t misuses_ = 0;
};

using Names = std::pair<QString, QString>;

// The names a failed check carried; empty when nothing was raised.
template <typename Call> Names nilCheckOf(Call call)
{
    try {
        call();
    } catch (const CFNilObjectException& e) {
        return { e.MethodName, e.ClassName };
    }
    return {};
}
