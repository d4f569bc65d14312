/*
 * Checks dictionaries built from lists of wrappers or from blocks of raw references, and the edits
 * of the mutable kind. Two helpers convert between blocks and references of four bytes each.
 * Retain counts show which values an entry holds, and the refusals compare the method and class
 * names in the error. The same operations are tried with wrappers and with raw references, since
 * the two report bad input differently.
 */
#include "LiveObjects.h"

#include "osbind/CFDictionary.h"
#include "osbind/CFMutableDictionary.h"
#include "osbind/CFNumber.h"
#include "osbind/CFString.h"
#include "osbind/NilObjectException.h"

#include "platform/cf/Dictionary.h"

#include <cstring>
#include <memory>

namespace {

using CFDictionaryTest = LiveObjects;

// Copies the bytes out because the block is plain byte storage; the caller must keep the index
// within it.
std::int32_t refAt(const QByteArray& block, int index)
{
    std::int32_t ref = 0;
    std::memcpy(&ref, block.constData() + index * 4, 4);
    return ref;
}

// Lays the references end to end in the machine's own byte order, the layout refAt reads back.
QByteArray blockOf(std::initializer_list<std::int32_t> refs)
{
    QByteArray block;
    for (const std::int32_t ref : refs) {
        block.append(reinterpret_cast<const char*>(&ref), 4);
    }
    return block;
}

TEST_F(CFDictionaryTest, TwoKeysAndThreeValuesMakeTwoEntries)
{
    const CFString a(QStringLiteral("a"));
    const CFString b(QStringLiteral("b"));
    const CFNumber one(1.0, 3);
    const CFNumber two(2.0, 3);
    const CFNumber three(3.0, 3);
    // The number of keys decides the number of entries. The third value has no key, so it is left
    // out and its retain count stays at 1.
    const CFDictionary dictionary({ &a, &b }, { &one, &two, &three });
    EXPECT_EQ(dictionary.Count(), 2);
    EXPECT_EQ(one.GetRetainCount(), 2);
    EXPECT_EQ(three.GetRetainCount(), 1);
    // Keys are found by value, not by handle.
    EXPECT_EQ(dictionary.RawValue(CFString(QStringLiteral("b")).Handle()), two.Handle());
    // The temporary string lives until the end of the statement, so its handle is valid during the
    // lookup. A missing key gives 0.
    EXPECT_EQ(dictionary.RawValue(CFString(QStringLiteral("z")).Handle()), 0);
    EXPECT_TRUE(dictionary.HasKey(&a));
    EXPECT_FALSE(dictionary.HasKey(nullptr));
    EXPECT_FALSE(dictionary.HasKey(0));

    const QByteArray keys = dictionary.GetRawKeys();
    const QByteArray values = dictionary.GetRawValues();
    ASSERT_EQ(keys.size(), 8);
    ASSERT_EQ(values.size(), 8);
    // Keys and values come out in matching order: position 0 in both blocks belongs to the same
    // entry.
    EXPECT_EQ(refAt(keys, 0), a.Handle());
    EXPECT_EQ(refAt(values, 0), one.Handle());
    EXPECT_EQ(refAt(keys, 1), b.Handle());
    EXPECT_EQ(refAt(values, 1), two.Handle());
    QByteArray k;
    QByteArray v;
    dictionary.GetRawKeysAndValues(k, v);
    EXPECT_EQ(k, keys);
    EXPECT_EQ(v, values);

    const CFDictionary fromBlocks(&keys, &values, 2);
    EXPECT_TRUE(fromBlocks.Equals(dictionary));
}

TEST_F(CFDictionaryTest, BadInputIsRefusedBeforeAnythingIsRead)
{
    const CFString key(QStringLiteral("k"));
    const QByteArray one = blockOf({ key.Handle() });
    const QByteArray forged = blockOf({ 12345 });
    const Names blocks(QStringLiteral("Constructor(MemoryBlocks)"), QStringLiteral("CFDictionary"));
    // The block holds one reference of four bytes, so a count of 2 would read past its end.
    EXPECT_EQ(nilCheckOf([&] { CFDictionary(&one, &one, 2); }), blocks);
    EXPECT_EQ(nilCheckOf([&] { CFDictionary(&one, &one, -1); }), blocks);
    // A missing block is refused even when the count is 0, whereas real blocks with a count of 0
    // make an empty dictionary, as the last check shows.
    EXPECT_EQ(nilCheckOf([&] { CFDictionary(nullptr, &one, 0); }), blocks);
    // Too few values are refused, unlike the surplus value accepted above, and the error carries
    // the name used for blocks.
    EXPECT_EQ(nilCheckOf([&] { CFDictionary({ &key, &key }, { &key }); }), blocks);
    // The size is right here, but the reference names no object, and this is reported under a
    // different method name.
    EXPECT_EQ(nilCheckOf([&] { CFDictionary(&forged, &one, 1); }),
        Names(QStringLiteral("Constructor"), QStringLiteral("CFDictionary")));
    EXPECT_THROW(CFDictionary({ &key, nullptr }, { &key, &key }), NilObjectException);
    EXPECT_EQ(CFDictionary(&one, &one, 0).Count(), 0);
}

TEST_F(CFDictionaryTest, MutableDictionarySetsReplacesAndRemoves)
{
    CFMutableDictionary dictionary;
    const CFString key(QStringLiteral("key"));
    const CFNumber first(1.0, 3);
    const CFNumber second(2.0, 3);
    dictionary.Value(&key, &first);
    // Setting an existing key replaces its value, so the count stays at 1 and the first number
    // loses the reference the dictionary held.
    dictionary.Value(&key, &second);
    EXPECT_EQ(dictionary.Count(), 1);
    EXPECT_EQ(dictionary.RawValue(key.Handle()), second.Handle());
    EXPECT_EQ(first.GetRetainCount(), 1);
    // A null value removes the entry.
    dictionary.Value(&key, nullptr);
    EXPECT_EQ(dictionary.Count(), 0);

    dictionary.RawValue(key.Handle(), first.Handle());
    // The wrapper of this key ends with the statement, yet the entry remains in the count below.
    dictionary.RawValue(CFString(QStringLiteral("other")).Handle(), second.Handle());
    EXPECT_EQ(dictionary.Count(), 2);
    dictionary.Remove(&key);
    EXPECT_EQ(dictionary.Count(), 1);
    // The key was already removed by the line above; removing it again raises no error.
    dictionary.RemoveRaw(key.Handle());
    dictionary.RemoveAll();
    EXPECT_EQ(dictionary.Count(), 0);

    const QString name = QStringLiteral("CFMutableDictionary");
    // The raw form reports itself as Remove.
    EXPECT_EQ(nilCheckOf([&] { dictionary.RemoveRaw(0); }), Names(QStringLiteral("Remove"), name));
    EXPECT_EQ(nilCheckOf([&] { dictionary.Value(nullptr, &first); }),
        Names(QStringLiteral("Value"), name));
    EXPECT_EQ(nilCheckOf([&] { dictionary.RawValue(0, first.Handle()); }),
        Names(QStringLiteral("RawValue"), name));
    // A raw value that names no object is refused, while a null wrapper as value removes the
    // entry.
    EXPECT_EQ(nilCheckOf([&] { dictionary.RawValue(key.Handle(), 4242); }),
        Names(QStringLiteral("RawValue"), name));
    EXPECT_THROW(dictionary.Remove(nullptr), NilObjectException);
}

TEST_F(CFDictionaryTest, AMutableCopyIsIndependent)
{
    const CFString key(QStringLiteral("k"));
    // The same string serves as key and value, which is enough to show that emptying the copy
    // leaves the source alone.
    const CFDictionary fixed({ &key }, { &key });
    const std::unique_ptr<CFMutableDictionary> copy = fixed.GetMutableCopy();
    ASSERT_NE(copy, nullptr);
    copy->RemoveAll();
    EXPECT_EQ(fixed.Count(), 1);
    EXPECT_EQ(copy->Count(), 0);
}

} // namespace
