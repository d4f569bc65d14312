#include "platform/system/UpdateFramework.h"

#include <gtest/gtest.h>

namespace {

TEST(ShippedUpdateFramework, IsNotPresentAndStartsNoCheck)
{
    const auto shipped = System::systemUpdateFramework();
    EXPECT_FALSE(shipped->LoadFramework(QFileInfo(QStringLiteral("/"))));
    EXPECT_FALSE(shipped->updateInProgress());
    EXPECT_FALSE(shipped->checkForUpdates().isEmpty());
    EXPECT_FALSE(shipped->checkForUpdatesInBackground().isEmpty());
}

} // namespace
