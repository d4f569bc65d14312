#include "platform/system/ProxyEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(ProxyEnvironment, AVariableNamesAHostAndAPortOrNoProxy)
{
    struct Case {
        const char* value;
        bool enabled;
        const char* host;
        std::int32_t port;
    };
    for (const Case& c : {
             Case { "http://proxy.example:3128", true, "proxy.example", 3128 },
             Case { "proxy.example:3128/", true, "proxy.example", 3128 },
             Case { "http://proxy.example", true, "proxy.example", 80 },
             Case { "HTTP://user:pa:ss@proxy.example:8080/", true, "proxy.example", 8080 },
             Case { "http://[::1]:3128", true, "::1", 3128 },
             Case { "  10.0.0.1:1  ", true, "10.0.0.1", 1 },
             Case { "proxy.example:65535", true, "proxy.example", 65535 },
             Case { ":3128", false, "", 0 },
             Case { "host:99999", false, "", 0 },
             Case { "host:0", false, "", 0 },
             Case { "host:", false, "", 0 },
             Case { "host:80a", false, "", 0 },
             Case { "host:-1", false, "", 0 },
             Case { "http://", false, "", 0 },
             Case { "socks5://proxy.example:1080", false, "", 0 },
             Case { "proxy.example/path", false, "", 0 },
             Case { "[::1", false, "", 0 },
             Case { "", false, "", 0 },
         }) {
        const System::ProxyEntry entry = System::parseProxyVariable(QString::fromLatin1(c.value));
        EXPECT_EQ(entry.enabled, c.enabled) << c.value;
        EXPECT_EQ(entry.host, QString::fromLatin1(c.host)) << c.value;
        EXPECT_EQ(entry.port, c.port) << c.value;
    }
}

} // namespace
