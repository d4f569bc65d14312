#include "services/VendorAddresses.h"
#include "foundation/ApplicationIdentity.h"

#include <gtest/gtest.h>

namespace {

const VendorRequestFacts kFacts { QStringLiteral("5.0.0"), QStringLiteral("Linux"),
    QStringLiteral("Debian GNU/Linux 12 (bookworm) 6.1.0+1") };

class VendorAddressesTest : public testing::Test {
protected:
    void TearDown() override { ApplicationIdentity::setVendorServerBase(QString()); }
};

TEST_F(VendorAddressesTest, QueryValuesKeepOnlyLettersDigitsAndFiveMarks)
{
    QString every;
    for (char16_t c = 0x20; c < 0x7F; ++c) {
        every.append(QChar(c));
    }
    EXPECT_EQ(VendorAddresses::encodeQueryValue(every),
        "%20!%22%23%24%25%26%27%28%29*%2B%2C-.%2F0123456789%3A%3B%3C%3D%3E%3F@"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ%5B%5C%5D%5E_%60abcdefghijklmnopqrstuvwxyz%7B%7C%7D%7E");
    EXPECT_EQ(VendorAddresses::encodeQueryValue(QStringLiteral("C++ Zoë\r\n")),
        "C%2B%2B%20Zo%C3%AB%0D%0A");
    EXPECT_EQ(VendorAddresses::encodeQueryValue(QString()), "");
}

TEST_F(VendorAddressesTest, EveryAddressStartsFromTheServerBase)
{
    EXPECT_EQ(VendorAddresses::versionPage(kFacts).toEncoded(),
        "https://www.tavrel.net/versions.php?fullappname=Quillreel%205&appversion=5.0.0"
        "&sysplatform=Linux&sysversion=Debian%20GNU%2FLinux%2012%20%28bookworm%29%206.1.0%2B1");
    EXPECT_EQ(VendorAddresses::updateFeed(kFacts).toEncoded(),
        "https://www.tavrel.net/versions-sparkle.php?appname=quillreel&appversion=5.0.0"
        "&sysplatform=Linux&sysversion=Debian%20GNU%2FLinux%2012%20%28bookworm%29%206.1.0%2B1");
    EXPECT_EQ(VendorAddresses::crashReportAgentPage().toEncoded(),
        "https://www.tavrel.net/support/autocrashreporter.php?method=scr");
    EXPECT_EQ(VendorAddresses::crashReportPage().toEncoded(),
        "https://www.tavrel.net/support/autocrashreporter.php?method=get");
    EXPECT_EQ(VendorAddresses::supportPage().toEncoded(),
        "https://www.tavrel.net/support/index.php?autosetapp=quillreel");
    EXPECT_EQ(VendorAddresses::homePage().toEncoded(), "https://www.tavrel.net/");
    EXPECT_EQ(VendorAddresses::siteName(), QStringLiteral("www.tavrel.net"));

    ApplicationIdentity::setVendorServerBase(QStringLiteral("http://127.0.0.1:40123"));
    EXPECT_EQ(VendorAddresses::supportPage().toEncoded(),
        "http://127.0.0.1:40123/support/index.php?autosetapp=quillreel");
}

TEST_F(VendorAddressesTest, TheCrashReportFormKeepsItsOrderAndEncodesEveryField)
{
    const CrashReportFields fields { QStringLiteral("Zoë"), QStringLiteral(" "),
        QStringLiteral("a\nb"), QStringLiteral("Error Type: std::runtime_error\nx+y&z=1") };
    EXPECT_EQ(VendorAddresses::crashReportBody(fields, kFacts),
        "appname=Quillreel%205&appversion=5.0.0"
        "&sysversion=Linux%20Debian%20GNU%2FLinux%2012%20%28bookworm%29%206.1.0%2B1"
        "&name=Zo%C3%AB&email=%20&message=a%0Ab"
        "&crashlog=Error%20Type%3A%20std%3A%3Aruntime_error%0Ax%2By%26z%3D1");
    EXPECT_EQ(VendorAddresses::crashReportBody({}, kFacts),
        "appname=Quillreel%205&appversion=5.0.0"
        "&sysversion=Linux%20Debian%20GNU%2FLinux%2012%20%28bookworm%29%206.1.0%2B1"
        "&name=&email=&message=&crashlog=");
}

TEST_F(VendorAddressesTest, ABaseThatIsNotASchemeAndHostGivesNoAddress)
{
    for (const char* base : { "ftp://www.tavrel.net", "file:///etc", "https://", "www.tavrel.net",
             "https://user:secret@www.tavrel.net", "https://www.tavrel.net/sub",
             "https://www.tavrel.net?x=1", "https://www.tavrel.net#top", "https://bad host" }) {
        ApplicationIdentity::setVendorServerBase(QString::fromLatin1(base));
        EXPECT_FALSE(VendorAddresses::supportPage().isValid()) << base;
        EXPECT_FALSE(VendorAddresses::versionPage(kFacts).isValid()) << base;
        EXPECT_FALSE(VendorAddresses::homePage().isValid()) << base;
    }
    ApplicationIdentity::setVendorServerBase(QStringLiteral("http://[::1]:8080"));
    EXPECT_EQ(VendorAddresses::crashReportPage().toEncoded(),
        "http://[::1]:8080/support/autocrashreporter.php?method=get");
}

TEST_F(VendorAddressesTest, TheRealFactsNameThisBuildAndSystem)
{
    const VendorRequestFacts facts = VendorRequestFacts::current();
    EXPECT_EQ(facts.appVersion, "5.0.0");
    EXPECT_EQ(facts.systemName, "Linux");
    EXPECT_FALSE(facts.systemVersion.isEmpty());
}

} // namespace
