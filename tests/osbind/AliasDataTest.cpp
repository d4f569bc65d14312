/*
 * Takes alias records from real files in a temporary folder, rebuilds an alias from a record's
 * bytes and resolves it back to a file reference. Resolving reports through a flag whether the
 * record had to be changed, and a null result leaves its code in LastError. The fixture compares
 * the count of live handles before and after each test, so the aliases a test makes must be gone
 * when its body returns.
 */
#include "osbind/AliasData.h"
#include "osbind/FSRef.h"
#include "osbind/NilObjectException.h"

#include "platform/files/MemoryHandles.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Every handle a test makes is disposed by the time it ends.
class AliasDataTest : public ::testing::Test {
protected:
    // A baseline is taken because handles made elsewhere in the process may already be alive; only
    // the difference counts.
    void SetUp() override { handles_ = MemoryHandles::liveHandleCount(); }
    void TearDown() override
    {
        EXPECT_EQ(MemoryHandles::liveHandleCount(), handles_) << "handles left alive";
    }

    void makeFile(const QString& path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    TempDir dir_;

private:
    std::int64_t handles_ = 0;
};

QByteArray recordOf(const FSRef& ref)
{
    return *ref.GetFSRefStruct();
}

} // namespace

TEST_F(AliasDataTest, ItsBytesMakeASecondAliasOfTheSameTarget)
{
    makeFile(dir_.file("target"));
    const FSRef target = QFileInfo(dir_.file("target"));
    const std::unique_ptr<AliasData> alias = target.GetAlias(nullptr);
    ASSERT_NE(alias, nullptr);
    ASSERT_NE(alias->Handle(), 0);

    AliasData copy(alias->GetData());
    EXPECT_NE(copy.Handle(), alias->Handle());
    // Starts as true so that the check for false proves Resolve wrote the flag.
    bool changed = true;
    const std::unique_ptr<FSRef> resolved = copy.Resolve(changed);
    ASSERT_NE(resolved, nullptr) << copy.LastError();
    EXPECT_FALSE(changed);
    EXPECT_EQ(recordOf(*resolved), recordOf(target));
    ASSERT_NE(alias->Resolve(changed), nullptr);
    EXPECT_EQ(copy.GetData(), alias->GetData());
}

TEST_F(AliasDataTest, TargetAndRelativeToItemMovedTogetherAreFoundThroughTheRelativePath)
{
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("A")));
    makeFile(dir_.file("A/target"));
    makeFile(dir_.file("A/document"));
    const FSRef target = QFileInfo(dir_.file("A/target"));
    const FSRef document = QFileInfo(dir_.file("A/document"));
    const std::unique_ptr<AliasData> alias = target.GetAlias(&document);
    ASSERT_NE(alias, nullptr);

    // The rename breaks the recorded full path, but the target still lies beside the document.
    // That is why resolving alone fails here and resolving against the moved document succeeds.
    ASSERT_TRUE(QDir(dir_.path()).rename(QStringLiteral("A"), QStringLiteral("B")));
    bool changed = false;
    EXPECT_EQ(alias->Resolve(changed), nullptr);
    EXPECT_EQ(alias->LastError(), -43);

    const FSRef movedDocument = QFileInfo(dir_.file("B/document"));
    const std::unique_ptr<FSRef> resolved = alias->Resolve(&movedDocument, changed);
    ASSERT_NE(resolved, nullptr) << alias->LastError();
    EXPECT_TRUE(changed);
    EXPECT_EQ(recordOf(*resolved), recordOf(FSRef(QFileInfo(dir_.file("B/target")))));
    // The record now names the new place.
    EXPECT_NE(alias->Resolve(changed), nullptr);
    EXPECT_FALSE(changed);
}

TEST_F(AliasDataTest, MissingOrBrokenInputGivesNothingAndACode)
{
    makeFile(dir_.file("target"));
    const FSRef target = QFileInfo(dir_.file("target"));
    const std::unique_ptr<AliasData> alias = target.GetAlias(nullptr);
    ASSERT_NE(alias, nullptr);
    const QByteArray bytes = alias->GetData();

    bool changed = true;
    QByteArray garbled = bytes;
    garbled[0] = 'X';
    // A record cut short by three bytes, one with its first byte overwritten and an empty one give
    // negative codes, while a zero handle or a null relative item gives 2.
    for (const QByteArray& broken : { bytes.left(bytes.size() - 3), garbled, QByteArray() }) {
        AliasData outside(broken);
        EXPECT_EQ(outside.Resolve(changed), nullptr);
        EXPECT_LT(outside.LastError(), 0);
    }
    AliasData none(0);
    EXPECT_EQ(none.Resolve(changed), nullptr);
    EXPECT_EQ(none.LastError(), 2);
    EXPECT_EQ(none.GetData(), QByteArray());
    EXPECT_EQ(alias->Resolve(nullptr, changed), nullptr);
    EXPECT_EQ(alias->LastError(), 2);
    // The flag went in as true and is still true, so failed calls do not clear it.
    EXPECT_TRUE(changed);

    EXPECT_THROW(AliasData(nullptr, nullptr), NilObjectException);
    // A reference around an empty shared pointer is refused both as target and as relative item.
    const FSRef noRecord(std::shared_ptr<QByteArray> {});
    EXPECT_THROW(AliasData(&noRecord, nullptr), NilObjectException);
    EXPECT_THROW(AliasData(&target, &noRecord), NilObjectException);
}
