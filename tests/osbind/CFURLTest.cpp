/*
 * Checks how paths become file URLs and who owns the string read from one. Paths in style 0 are
 * made absolute and percent-encoded, while the other styles tried and unusable paths raise the
 * constructor's check. The URL keeps its string alive, so wrappers around it may come and go.
 */
#include "LiveObjects.h"

#include "osbind/CFString.h"
#include "osbind/CFURL.h"
#include "osbind/CoreFoundation.h"
#include "osbind/NilObjectException.h"

#include <QDir>
#include <QUrl>

#include <memory>

namespace {

using CFURLTest = LiveObjects;

QString stringOf(const CFURL& url)
{
    // A missing string is turned into an empty text, which lets a case fail on comparison instead
    // of on a null pointer.
    const std::unique_ptr<CFString> string = url.GetString();
    return string == nullptr ? QString() : string->Value();
}

TEST_F(CFURLTest, PosixPathsMakeFileUrls)
{
    struct Case {
        QString path;
        bool isDirectory;
        QString expected;
    };
    const QString here = QUrl::fromLocalFile(QDir::currentPath()).toString();
    // The directory flag adds a trailing slash unless there is one already. Non-ASCII letters are
    // encoded as UTF-8 bytes, two for the accented one, and a literal percent sign becomes %25.
    const Case cases[] = {
        { "/tmp/a b.png", false, "file:///tmp/a%20b.png" },
        { "/tmp/folder", true, "file:///tmp/folder/" },
        { "/tmp/folder/", true, "file:///tmp/folder/" },
        { "/", true, "file:///" },
        { "pictures/one.png", false, here + "/pictures/one.png" },
        { "/tmp/caf\u00e9%", false, "file:///tmp/caf%C3%A9%25" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const CFURL fromText(c.path, 0, c.isDirectory);
        EXPECT_EQ(stringOf(fromText), c.expected);
        const CFString path(c.path);
        const CFURL fromString(&path, 0, c.isDirectory);
        EXPECT_TRUE(fromString.Equals(fromText));
    }
}

TEST_F(CFURLTest, OtherPathStylesAndEmptyPathsMakeNoUrl)
{
    const Names refused(QStringLiteral("Constructor"), QStringLiteral("CFURL"));
    EXPECT_EQ(nilCheckOf([] { CFURL(QStringLiteral("Disk:Folder"), 1, false); }), refused);
    EXPECT_EQ(nilCheckOf([] { CFURL(QStringLiteral("C:\\Folder"), 2, false); }), refused);
    EXPECT_EQ(nilCheckOf([] { CFURL(QString(), 0, false); }), refused);
    // The size 8 carries the zero character into the path, where a terminated string would stop
    // after "/tmp/a".
    EXPECT_EQ(nilCheckOf([] { CFURL(QString::fromUtf16(u"/tmp/a\0b", 8), 0, false); }), refused);
    EXPECT_THROW(CFURL(static_cast<const CFString*>(nullptr), 0, false), NilObjectException);
}

TEST_F(CFURLTest, TheStringOutlivesItsWrapperAndTheFactoryWrapsUrls)
{
    const CFURL url(QStringLiteral("/tmp/x"), 0, false);
    // The wrapper ends with this statement; the number stays meaningful because the URL holds the
    // string.
    const std::int32_t string = url.GetString()->Handle();
    const std::unique_ptr<CFString> again = url.GetString();
    EXPECT_EQ(again->Handle(), string);
    // One count belongs to the URL, the other to this wrapper.
    EXPECT_EQ(again->GetRetainCount(), 2);

    const std::unique_ptr<CFObject> wrapped
        = CoreFoundation::CreateObjectFromReference(url.Handle(), true);
    ASSERT_NE(dynamic_cast<CFURL*>(wrapped.get()), nullptr);
    EXPECT_EQ(stringOf(dynamic_cast<CFURL&>(*wrapped)), QStringLiteral("file:///tmp/x"));
    EXPECT_EQ(url.GetRetainCount(), 2);
}

} // namespace
