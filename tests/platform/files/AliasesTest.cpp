/*
 * Makes one valid alias record, damages copies of it in one place each, and checks that resolving
 * refuses them. The bytes are copied out of the handle first, so each case can put its own record
 * into a fresh handle and dispose of it. The unchanged record is a case too: it must resolve,
 * which shows that the refusals come from the damage.
 */
#include "platform/files/Aliases.h"
#include "platform/files/FileReferences.h"

#include "support/TempDir.h"

#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace FileManager;

// Records from outside: every length is checked against the bytes really there.
TEST(Aliases, GarbledRecordsAreRefusedBeforeUse)
{
    TempDir dir;
    {
        QFile file(dir.file("target"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QByteArray target;
    ASSERT_EQ(makeFSRefFromPath(dir.file("target"), target), noErr);
    MemoryHandles::Handle made = 0;
    ASSERT_EQ(newAlias(&target, target, made), noErr);
    const QByteArray good = *MemoryHandles::handleBytes(made);
    MemoryHandles::disposeHandle(made);

    // Overwrites two bytes at an offset, in the big-endian order of the record, and leaves the
    // good copy as it was.
    const auto changed = [&](qsizetype at, std::uint16_t value) {
        QByteArray bytes = good;
        qToBigEndian(value, bytes.data() + at);
        return bytes;
    };
    QByteArray withNul = good;
    // Past the two length fields at 28 and 30, within the path text; the lengths still fit, so
    // just the content is wrong.
    withNul[33] = '\0';
    struct Case {
        const char* what;
        QByteArray record;
        OSErr expected;
    };
    const Case cases[] = {
        { "whole", good, noErr },
        { "cut", good.left(good.size() - 1), paramErr },
        { "header only", good.left(20), paramErr },
        { "magic", changed(0, 0x4142), paramErr },
        { "version", changed(4, 2), paramErr },
        { "flags", changed(6, 1), paramErr },
        { "target length past the end", changed(28, 0xffff), paramErr },
        { "relative length past the end", changed(30, 0xffff), paramErr },
        { "NUL in the path", withNul, paramErr },
        { "relative path made absolute",
            [&] {
                QByteArray bytes = good;
                // The relative path ends the record and its length stands at offset 30, so size
                // minus length is its first byte. With a length of 12 in a record of 100 bytes
                // that is index 88.
                bytes[bytes.size() - qFromBigEndian<std::uint16_t>(good.constData() + 30)] = '/';
                return bytes;
            }(),
            paramErr },
    };
    for (const Case& c : cases) {
        const MemoryHandles::Handle handle = MemoryHandles::newHandle(c.record);
        QByteArray resolved;
        bool wasChanged = false;
        EXPECT_EQ(resolveAlias(&target, handle, resolved, wasChanged), c.expected) << c.what;
        MemoryHandles::disposeHandle(handle);
    }
    QByteArray resolved;
    bool wasChanged = false;
    // A null handle has its own error code, apart from that of a damaged record.
    EXPECT_EQ(resolveAlias(nullptr, 0, resolved, wasChanged), nilHandleErr);
}
