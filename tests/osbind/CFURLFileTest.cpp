/*
 * Converts between file references and file URLs in both directions, with real files in a
 * temporary folder. A reference must name something that exists, whereas a URL may point to
 * nothing; that difference decides which conversions raise and which give null.
 */
#include "osbind/CFString.h"
#include "osbind/CFURL.h"
#include "osbind/FSRef.h"
#include "osbind/FSRefException.h"
#include "osbind/NilObjectException.h"

#include "LiveObjects.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <gtest/gtest.h>

class CFURLFile : public LiveObjects { };

TEST_F(CFURLFile, AReferenceAndItsUrlMakeEachOther)
{
    TempDir dir;
    {
        // The inner scope closes the file before its path is resolved.
        QFile file(dir.file("a b.txt"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString path = QFileInfo(dir.file("a b.txt")).canonicalFilePath();
    const FSRef file = QFileInfo(path);
    const CFURL url(&file);
    EXPECT_EQ(url.GetString()->Value(), QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded));
    const std::unique_ptr<FSRef> back = url.GetFSRef();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back->GetFSRefStruct(), *file.GetFSRefStruct());

    const FSRef folder = QFileInfo(dir.path());
    // A folder's URL ends in a slash although the path given has none.
    EXPECT_TRUE(CFURL(&folder).GetString()->Value().endsWith(QLatin1Char('/')));

    CFURL converted(QStringLiteral("/"), 0, true);
    converted.Operator_Convert(QFileInfo(path));
    EXPECT_EQ(*converted.GetFSRef()->GetFSRefStruct(), *file.GetFSRefStruct());
    EXPECT_THROW(converted.Operator_Convert(QFileInfo(dir.file("missing"))), FSRefException);
    // A failed conversion leaves the wrapper empty; it does not go back to the URL held before.
    EXPECT_EQ(converted.GetReference(), 0);

    const CFURL missing(dir.file("missing"), 0, false);
    EXPECT_EQ(missing.GetFSRef(), nullptr);
}

TEST_F(CFURLFile, MissingOrEmptyReferences)
{
    // The cast selects the constructor taking a reference; a bare null pointer would not say which
    // is meant.
    EXPECT_EQ(nilCheckOf([] { CFURL url(static_cast<const FSRef*>(nullptr)); }),
        Names(QStringLiteral("Constructor"), QStringLiteral("CFURL")));
    const FSRef none(std::shared_ptr<QByteArray> {});
    EXPECT_THROW(CFURL url(&none), NilObjectException);
    // The size is that of a genuine record, so the refusal comes from the content.
    const FSRef garbled(std::make_shared<QByteArray>(80, 'g'));
    EXPECT_EQ(nilCheckOf([&] { CFURL url(&garbled); }),
        Names(QStringLiteral("Constructor"), QStringLiteral("CFURL")));
}
