/*
 * Checks how command-line arguments, both paths and file addresses, become absolute files, with
 * relative ones resolved against a given folder.
 */
#include "app/CommandLineDocuments.h"

#include <gtest/gtest.h>

TEST(CommandLineDocuments, PathsAndFileAddressesBecomeAbsoluteFiles)
{
    const QList<QFileInfo> documents = CommandLineDocuments(
        {
            QStringLiteral("some/trip.qrl"),
            QStringLiteral("../up.qrl"),
            QStringLiteral("/abs/a.qrl"),
            QStringLiteral("file:///abs/with%20space.qrl"),
            QStringLiteral("FILE://localhost/abs/b.qrl"),
            QStringLiteral(""),
            QStringLiteral("file://elsewhere/c.qrl"),
        },
        QStringLiteral("/work/here"));
    QStringList paths;
    for (const QFileInfo& document : documents) {
        paths.append(document.filePath());
    }
    // Seven arguments give six results: of the last two, one is dropped and the other yields an
    // empty path.
    EXPECT_EQ(paths,
        QStringList({ "/work/here/some/trip.qrl", "/work/up.qrl", "/abs/a.qrl",
            "/abs/with space.qrl", "/abs/b.qrl", "" }));
}
