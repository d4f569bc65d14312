/*
 * Checks how proxy settings are taken from environment variables when a MacOSXProxySettings object
 * is made, and how ApplyTo puts the matching one on a socket. The fixture empties the variables
 * first and restores them afterwards, so a test sets just what it needs. The variables have to be
 * set before the settings object is constructed, since the tests read the result straight from its
 * fields.
 */
#include "services/MacOSXProxySettings.h"
#include "services/HTTPSocket.h"

#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Both spellings are listed because names differing in case are separate variables on Unix.
constexpr const char* kVariables[]
    = { "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "ftp_proxy", "FTP_PROXY" };

// Clears the proxy variables for one test and puts back what they held.
class ProxyVariables : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : kVariables) {
            // The flag is saved beside the value, as qgetenv gives an empty array both for an
            // unset variable and for one set to nothing.
            saved_.append({ name, qEnvironmentVariableIsSet(name), qgetenv(name) });
            qunsetenv(name);
        }
    }
    void TearDown() override
    {
        for (const Saved& s : saved_) {
            if (s.wasSet) {
                qputenv(s.name, s.value);
            } else {
                // Writing back an empty value instead would leave the variable defined.
                qunsetenv(s.name);
            }
        }
    }

private:
    struct Saved {
        // Points at a literal from kVariables, which lives as long as the program, so nothing is
        // copied.
        const char* name;
        bool wasSet;
        QByteArray value;
    };
    QList<Saved> saved_;
};

TEST_F(ProxyVariables, NothingSetMeansNoProxyAnywhere)
{
    const MacOSXProxySettings settings;
    EXPECT_FALSE(settings.HTTPEnable);
    EXPECT_FALSE(settings.HTTPSEnable);
    EXPECT_FALSE(settings.FTPEnable);
    EXPECT_FALSE(settings.FTPPassive);
    EXPECT_EQ(settings.HTTPProxy, "");
    EXPECT_EQ(settings.HTTPSProxy, "");
    EXPECT_EQ(settings.FTPProxy, "");
    EXPECT_EQ(settings.HTTPPort, 0);
    EXPECT_EQ(settings.HTTPSPort, 0);
    EXPECT_EQ(settings.FTPPort, 0);
}

TEST_F(ProxyVariables, EachSchemeReadsItsOwnVariableLowerCaseFirst)
{
    qputenv("http_proxy", "http://proxy.example:3128");
    qputenv("HTTPS_PROXY", "secure.example:8443");
    qputenv("ftp_proxy", "ftp.example");
    qputenv("FTP_PROXY", "other.example:21");
    const MacOSXProxySettings settings;
    EXPECT_TRUE(settings.HTTPEnable);
    EXPECT_EQ(settings.HTTPProxy, "proxy.example");
    EXPECT_EQ(settings.HTTPPort, 3128);
    EXPECT_TRUE(settings.HTTPSEnable);
    EXPECT_EQ(settings.HTTPSProxy, "secure.example");
    EXPECT_EQ(settings.HTTPSPort, 8443);
    // With both set, the lower-case one decides all three values.
    EXPECT_TRUE(settings.FTPEnable);
    EXPECT_EQ(settings.FTPProxy, "ftp.example");
    // "ftp.example" names no port, so the port is 80. The 21 in FTP_PROXY is not borrowed.
    EXPECT_EQ(settings.FTPPort, 80);
    EXPECT_FALSE(settings.FTPPassive);
}

TEST_F(ProxyVariables, TheUpperCaseVariableAloneIsUsedAndABadOneIsNoProxy)
{
    qputenv("HTTP_PROXY", "upper.example:3128");
    // This value has a port but no host. It still hides HTTPS_PROXY because it is set, so the
    // outcome is no proxy and not fallback.example.
    qputenv("https_proxy", ":3128");
    qputenv("HTTPS_PROXY", "fallback.example:8443");
    const MacOSXProxySettings settings;
    EXPECT_TRUE(settings.HTTPEnable);
    EXPECT_EQ(settings.HTTPProxy, "upper.example");
    EXPECT_EQ(settings.HTTPPort, 3128);
    EXPECT_FALSE(settings.HTTPSEnable);
    EXPECT_EQ(settings.HTTPSProxy, "");
    EXPECT_EQ(settings.HTTPSPort, 0);
}

TEST_F(ProxyVariables, ARequestGetsItsSchemesProxyOrNone)
{
    qputenv("http_proxy", "plain.example:3128");
    qputenv("https_proxy", "secure.example:8443");
    HTTPSocket socket;
    // One socket serves all three calls, so the expectations also show that a later call replaces
    // the address and port of an earlier one.
    MacOSXProxySettings().ApplyTo(socket, QUrl("https://www.tavrel.net/versions.php"));
    EXPECT_EQ(socket.HTTPProxyAddress, "secure.example");
    EXPECT_EQ(socket.HTTPProxyPort, 8443);
    MacOSXProxySettings().ApplyTo(socket, QUrl("http://www.tavrel.net/versions.php"));
    EXPECT_EQ(socket.HTTPProxyAddress, "plain.example");
    EXPECT_EQ(socket.HTTPProxyPort, 3128);

    // No proxy now: the earlier one does not stay on the socket.
    qunsetenv("https_proxy");
    MacOSXProxySettings().ApplyTo(socket, QUrl("https://www.tavrel.net/versions.php"));
    EXPECT_EQ(socket.HTTPProxyAddress, "");
    EXPECT_EQ(socket.HTTPProxyPort, 0);
}

} // namespace
