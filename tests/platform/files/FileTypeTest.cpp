/*
 * Checks the register of file types, which is keyed by name and filled when toString is called on
 * a type. Two types share one name but differ in suffix, so the filters returned for the name show
 * which of them the register holds.
 */
#include "platform/files/FileType.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

// The register answers for the type it holds under a name: the latest registered of
// that name, whichever thread registered it.
TEST(FileType, TheRegisterHoldsTheLatestTypeOfAName)
{
    const FileType first(QStringLiteral("Test Picture"), QStringLiteral(".tpic"), {}, {});
    const FileType second(QStringLiteral("Test Picture"), QStringLiteral(".tpc2"), {}, {});
    EXPECT_FALSE(first.isRegistered());
    EXPECT_TRUE(FileType::nameFiltersFor(QStringLiteral("Test Picture")).isEmpty());

    // Four threads register the same type 100 times each; the name must still end up with a single
    // filter.
    std::vector<std::thread> registering;
    for (int i = 0; i < 4; ++i) {
        registering.emplace_back([&first] {
            for (int k = 0; k < 100; ++k) {
                (void)first.toString();
            }
        });
    }
    for (std::thread& thread : registering) {
        thread.join();
    }
    EXPECT_TRUE(first.isRegistered());
    EXPECT_FALSE(second.isRegistered());
    EXPECT_EQ(FileType::nameFiltersFor(QStringLiteral("Test Picture")),
        QStringList { QStringLiteral("Test Picture (*.tpic)") });

    EXPECT_EQ(second.toString(), QStringLiteral("Test Picture"));
    EXPECT_FALSE(first.isRegistered());
    // The suffix is matched without regard to case, and the replaced type's .tpic is no longer
    // accepted.
    EXPECT_TRUE(FileType::filterAccepts(QStringLiteral("Test Picture"), QFileInfo("a.TPC2")));
    EXPECT_FALSE(FileType::filterAccepts(QStringLiteral("Test Picture"), QFileInfo("a.tpic")));
}
