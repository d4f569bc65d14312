/*
 * Checks the reader that turns an XML property list into a tree of cf objects. Good input is read
 * through a helper that hands the root to a check, releases it, and compares the live object count
 * with the count before. Bad input must give a null root and an error text, and must free whatever
 * was built before the error was met. Limits on nesting, integer range and entity expansion are
 * tested with input just at or far beyond them.
 */
#include "platform/cf/PropertyList.h"
#include "platform/cf/Array.h"
#include "platform/cf/Boolean.h"
#include "platform/cf/Data.h"
#include "platform/cf/Date.h"
#include "platform/cf/Dictionary.h"
#include "platform/cf/Number.h"
#include "platform/cf/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Wraps a body in the usual header and root element, so that a case states just the element it is
// about. The body is not escaped, which lets cases pass in broken markup.
QByteArray plist(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">"
        + body + "</plist>\n";
}

// Reads a list, hands its root to `check`, releases it and checks that nothing is left.
template <typename Check> void readAndCheck(const QByteArray& xml, Check check)
{
    const std::int64_t live = cf::liveObjectCount();
    // A marker text: a successful read must leave the caller's error string as it was.
    QString error = QStringLiteral("untouched");
    const cf::Ref root = cf::propertyListCreateFromXml(xml, error);
    ASSERT_NE(root, 0) << error.toStdString();
    EXPECT_EQ(error, QStringLiteral("untouched"));
    check(root);
    // The one release of the root must free its children too, or the live count stays above the
    // starting value.
    cf::release(root);
    EXPECT_EQ(cf::liveObjectCount(), live);
}

QString textOf(cf::Ref string)
{
    // The fallback keeps a handle that is no string apart from an empty string, which gives an
    // empty text.
    return cf::stringText(string).value_or(QStringLiteral("<none>"));
}

double numberOf(cf::Ref number)
{
    // The fallback is a number that no case expects, so a handle that is no number fails the
    // comparison.
    return cf::numberDoubleValue(number).value_or(-12345.0);
}

TEST(PropertyList, ReadsEveryKindOfValue)
{
    readAndCheck(plist("<dict><key>name</key><string>A &amp; B</string>"
                       "<key>count</key><integer> -42 </integer>"
                       "<key>items</key><array><true/><false/><real>2.5</real></array>"
                       "<key>bytes</key><data>AAEC\n/w==</data>"
                       "<key>when</key><date>2001-01-01T00:01:00Z</date>"
                       "<key>empty</key><string/></dict>"),
        [](cf::Ref root) {
            ASSERT_EQ(cf::typeOf(root), cf::dictionaryTypeId());
            // Keys and values are parallel lists in document order: values[i] belongs to keys[i],
            // which the indexes below rely on.
            const QList<cf::Ref> keys = cf::dictionaryKeys(root);
            const QList<cf::Ref> values = cf::dictionaryValues(root);
            ASSERT_EQ(keys.size(), 6);
            EXPECT_EQ(textOf(keys[0]), QStringLiteral("name"));
            EXPECT_EQ(textOf(values[0]), QStringLiteral("A & B"));
            EXPECT_EQ(numberOf(values[1]), -42.0);
            EXPECT_EQ(cf::arrayCount(values[2]), 3);
            // Booleans are shared constants, so the handles themselves can be compared.
            EXPECT_EQ(cf::arrayValueAt(values[2], 0), cf::booleanTrue());
            EXPECT_EQ(cf::arrayValueAt(values[2], 1), cf::booleanFalse());
            EXPECT_EQ(numberOf(cf::arrayValueAt(values[2], 2)), 2.5);
            // The line break inside the base64 text is skipped: AAEC gives 00 01 02 and /w== gives
            // ff, four bytes in all. The explicit length is needed because the expected bytes
            // start with a NUL.
            EXPECT_EQ(cf::dataBytes(values[3], { 0, 4 }), QByteArray("\x00\x01\x02\xff", 4));
            // Absolute time counts seconds from 2001-01-01T00:00:00Z, so one minute past midnight
            // is 60.
            EXPECT_EQ(cf::dateGetAbsoluteTime(values[4]), 60.0);
            EXPECT_EQ(textOf(values[5]), QString());
        });
}

TEST(PropertyList, ReadsNumbersAtTheirLimits)
{
    struct Case {
        QByteArray element;
        double expected;
    };
    // The largest 64-bit integer has no exact double: its literal rounds to 2^63, and the value
    // read back is compared after the same rounding. The smallest, -2^63, is exact.
    const Case cases[] = {
        { "<integer>9223372036854775807</integer>", 9223372036854775807.0 },
        { "<integer>-9223372036854775808</integer>", -9223372036854775808.0 },
        { "<integer>0x7fffffffffffffff</integer>", 9223372036854775807.0 },
        { "<integer>-0x10</integer>", -16.0 },
        { "<real>-1e300</real>", -1e300 },
        { "<real>-infinity</real>", -std::numeric_limits<double>::infinity() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element.toStdString());
        readAndCheck(plist(c.element), [&](cf::Ref n) { EXPECT_EQ(numberOf(n), c.expected); });
    }
    // NaN is unequal to itself and so cannot stand in the table above. This input also has no
    // header or plist element: a bare value is accepted.
    readAndCheck("<real>nan</real>", [](cf::Ref n) { EXPECT_TRUE(std::isnan(numberOf(n))); });
}

TEST(PropertyList, RefusesBrokenInputWithATextAndLeavesNothingAlive)
{
    // 100000 arrays that are never closed. The expected text is the one about nesting, so the
    // reader has to stop at the depth limit and not at the missing end tags; recursion without a
    // limit could exhaust the stack.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "<array>";
    }
    QByteArray limit;
    QByteArray over;
    // Builds exactly the permitted number of nested arrays; one more pair around them makes the
    // first refused depth. The pair of cases catches a limit that is off by one.
    for (int i = 0; i < cf::kPropertyListMaxDepth; ++i) {
        limit = "<array>" + limit + "</array>";
    }
    over = "<array>" + limit + "</array>";
    // Entities that expand to a billion characters.
    QByteArray laughs = "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY l0 \"lol\">";
    // Each entity is ten references to the one before, so l9 stands for 10^9 copies of l0. The
    // input itself stays tiny; just its expansion is huge.
    for (int i = 1; i < 10; ++i) {
        laughs += QStringLiteral("<!ENTITY l%1 \"").arg(i).toLatin1();
        for (int j = 0; j < 10; ++j) {
            laughs += QStringLiteral("&l%1;").arg(i - 1).toLatin1();
        }
        laughs += "\">";
    }
    laughs += "]><plist><string>&l9;</string></plist>";
    struct Case {
        QByteArray xml;
        // A part of the error text, so the wording around it may change without breaking the case.
        QString mentions;
    };
    const Case cases[] = {
        { "", "" },
        { "not xml at all", "" },
        { plist("<dict><key>a</key><string>b</dict>"), "" },
        { plist("<array><string>a</string>"), "" },
        { plist(deep), "nested deeper than 256" },
        { plist(over), "nested deeper than 256" },
        { plist("<integer>9223372036854775808</integer>"), "outside 64 bits" },
        { plist("<integer>0x8000000000000000</integer>"), "outside 64 bits" },
        { plist("<integer>12abc</integer>"), "not a number" },
        { plist("<integer></integer>"), "not a number" },
        { plist("<real>1.5.2</real>"), "not a number" },
        { plist("<data>AAE</data>"), "not base64" },
        { plist("<data>AA*=</data>"), "not base64" },
        { plist("<date>2001-02-30T00:00:00Z</date>"), "not valid" },
        { plist("<date>2001-01-01T24:00:00Z</date>"), "not valid" },
        { plist("<date>2001-01-01 00:00:00</date>"), "not valid" },
        { plist("<dict><string>no key</string></dict>"), "without a key" },
        { plist("<dict><key>a</key></dict>"), "without a value" },
        { plist("<string>a<b/></string>"), "inside <string>" },
        { plist("<true>yes</true>"), "inside <true>" },
        { plist("<set/>"), "unknown element <set>" },
        { plist("<string>a</string><string>b</string>"), "More than one value" },
        { plist("<string>a</string>") + "<string>b</string>", "" },
        { "<?xml version=\"1.0\"?><!DOCTYPE plist [<!ENTITY secret SYSTEM "
          "\"file:///etc/passwd\">]><plist><string>&secret;</string></plist>",
            "external entity" },
        { plist("<string>&undeclared;</string>"), "" },
        { laughs, "" },
    };
    // Taken once, before the loop: an object leaked by one case also fails the cases after it.
    const std::int64_t live = cf::liveObjectCount();
    for (const Case& c : cases) {
        // Shortened because some inputs run to hundreds of thousands of characters.
        SCOPED_TRACE(c.xml.left(120).toStdString());
        QString error;
        EXPECT_EQ(cf::propertyListCreateFromXml(c.xml, error), 0);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(c.mentions)) << error.toStdString();
        EXPECT_EQ(cf::liveObjectCount(), live);
    }
    // The deepest permitted list is really readable: the root array holds the next array as its
    // one element.
    readAndCheck(plist(limit), [](cf::Ref root) { EXPECT_EQ(cf::arrayCount(root), 1); });
}

} // namespace
