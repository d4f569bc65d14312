/*
 * Reads array elements and property lists through wrappers that hold counts of their own, so a
 * result may outlive the container it came from. Elements that are no object and positions out of
 * range give null or are left out. Parsing returns the root object with an empty error text, or
 * null with a text that says why.
 */
#include "LiveObjects.h"

#include "osbind/CFArray.h"
#include "osbind/CFBoolean.h"
#include "osbind/CFData.h"
#include "osbind/CFDictionary.h"
#include "osbind/CFNumber.h"
#include "osbind/CFString.h"

#include <cstring>
#include <memory>

namespace {

using CFWrappedReads = LiveObjects;

TEST_F(CFWrappedReads, ArrayElementsComeWrappedWithTheirOwnRetain)
{
    const CFString a(QStringLiteral("a"));
    const CFString b(QStringLiteral("b"));
    // Three elements, the middle one no object.
    const std::int32_t refs[] = { a.Handle(), 0, b.Handle() };
    // The array constructor takes its references as a packed block of bytes, here 3 * 4 = 12,
    // along with the element count.
    QByteArray block(sizeof refs, '\0');
    std::memcpy(block.data(), refs, sizeof refs);
    std::unique_ptr<CFArray> array = std::make_unique<CFArray>(block, 3);

    std::unique_ptr<CFObject> first = array->Value(0);
    ASSERT_NE(dynamic_cast<CFString*>(first.get()), nullptr);
    EXPECT_TRUE(first->Equals(a));
    // Three holders: `a` itself, the array and the wrapper just returned.
    EXPECT_EQ(a.GetRetainCount(), 3);
    EXPECT_EQ(array->Value(1), nullptr);
    EXPECT_EQ(array->Value(7), nullptr);

    // The range from -1 is cut to the three elements present and the zero one is skipped. Two
    // remain, so index 1 of the list is element 2 of the array.
    const QList<std::shared_ptr<CFObject>> all = array->Values(-1, 10);
    ASSERT_EQ(all.size(), 2);
    EXPECT_TRUE(all[1]->Equals(b));
    EXPECT_TRUE(array->Values(3, 1).isEmpty());
    // A wrapper stays valid after its array is gone.
    array.reset();
    EXPECT_EQ(dynamic_cast<CFString&>(*first).Value(), QStringLiteral("a"));
}

TEST_F(CFWrappedReads, APropertyListGivesItsRootAndClearsTheErrorText)
{
    const CFData xml(QByteArrayLiteral(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>n</key><integer>7</integer>"
        "<key>list</key><array><string>x</string></array></dict></plist>"));
    // Starts with text in it, to show that success clears the string and does not merely leave it
    // alone.
    QString error = QStringLiteral("an earlier error");
    const std::unique_ptr<CFObject> root = xml.CreateObjectFromPropertyList(error);
    EXPECT_TRUE(error.isEmpty());
    const auto* dictionary = dynamic_cast<CFDictionary*>(root.get());
    ASSERT_NE(dictionary, nullptr);
    // The parsed root belongs to its wrapper alone.
    EXPECT_EQ(dictionary->GetRetainCount(), 1);
    const CFString n(QStringLiteral("n"));
    EXPECT_DOUBLE_EQ(dynamic_cast<CFNumber&>(*dictionary->Value(&n)).Value(), 7.0);
    const CFString list(QStringLiteral("list"));
    const std::unique_ptr<CFObject> array = dictionary->Value(&list);
    EXPECT_EQ(dynamic_cast<CFArray&>(*array).Count(), 1);

    // A single element without the surrounding plist is accepted as well.
    const std::unique_ptr<CFObject> yes
        = CFData(QByteArrayLiteral("<true/>")).CreateObjectFromPropertyList(error);
    ASSERT_NE(dynamic_cast<CFBoolean*>(yes.get()), nullptr);
    EXPECT_TRUE(dynamic_cast<CFBoolean&>(*yes).Value());
}

TEST_F(CFWrappedReads, BrokenPropertyListsGiveNothingAndATextForEachCall)
{
    // 100000 arrays opened and never closed: a parser that recurses for each level without a limit
    // could run out of stack here.
    QByteArray deep;
    for (int i = 0; i < 100000; ++i) {
        deep += "<array>";
    }
    // The first list lacks a value for its key, and the last needs its size of 9 because it begins
    // with a zero byte.
    for (const QByteArray& bytes : { QByteArray("<plist><dict><key>a</key></plist>"), deep,
             QByteArray("\x00\x01garbage", 9) }) {
        QString error;
        EXPECT_EQ(CFData(bytes).CreateObjectFromPropertyList(error), nullptr);
        EXPECT_FALSE(error.isEmpty());
    }
    QString error;
    CFData empty;
    // An emptied wrapper raises, unlike unreadable bytes, which are reported through the text.
    empty.Destructor();
    EXPECT_EQ(nilCheckOf([&] { (void)empty.CreateObjectFromPropertyList(error); }),
        Names(QStringLiteral("CreateObjectFromPropertyList"), QStringLiteral("CFData")));
}

} // namespace
