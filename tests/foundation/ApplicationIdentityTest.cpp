#include "foundation/ApplicationIdentity.h"
#include "foundation/ApplicationVersion.h"

#include <gtest/gtest.h>

TEST(ApplicationVersion, TheBuildIsQuillreel5)
{
    EXPECT_EQ(ApplicationVersion::ShortVersion(), "5.0.0");
    EXPECT_EQ(ApplicationVersion::MajorVersion(), 5);
    EXPECT_EQ(ApplicationVersion::MinorVersion(), 0);
    EXPECT_EQ(ApplicationVersion::BugVersion(), 0);
    EXPECT_EQ(ApplicationVersion::ProductTitle(), "Quillreel 5");
    EXPECT_GE(ApplicationVersion::StageCode(), ApplicationVersion::kStageDevelopment);
    EXPECT_LE(ApplicationVersion::StageCode(), ApplicationVersion::kStageFinal);
}

TEST(ApplicationIdentity, VendorAddressesStartFromOneServerBase)
{
    EXPECT_EQ(ApplicationIdentity::vendorServerBase(), "https://www.tavrel.net");
    EXPECT_EQ(ApplicationIdentity::vendorAddress("/support/index.php?autosetapp=quillreel"),
        "https://www.tavrel.net/support/index.php?autosetapp=quillreel");

    ApplicationIdentity::setVendorServerBase("http://127.0.0.1:40123/");
    EXPECT_EQ(
        ApplicationIdentity::vendorAddress("/versions.php"), "http://127.0.0.1:40123/versions.php");

    ApplicationIdentity::setVendorServerBase(QString());
    EXPECT_EQ(ApplicationIdentity::vendorServerBase(), "https://www.tavrel.net");
}
