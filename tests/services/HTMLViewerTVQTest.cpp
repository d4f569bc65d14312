/*
 * Tests the HTML view from both of its entrances: text that it writes to a temporary file and
 * shows, and a page file that it reads together with its pictures and styles. Each test loads a
 * page and then compares the view's text, the files left in the temporary folder, the messages
 * shown and the lines logged. Helpers stand in for the desktop browser and for a person's click,
 * so that links can be followed without leaving the test. Settings of the whole process, such as
 * TMPDIR and the file size limit, are changed only around the load under test and then put back.
 */
#include "services/HTMLViewerTVQ.h"

#include "foundation/DebugLogRecorder.h"
#include "foundation/ProgramFolderFixture.h"
#include "platform/system/DesktopBrowser.h"
#include "support/ActAsUnprivileged.h"
#include "support/RecordingUi.h"
#include "support/TempFolderScope.h"
#include "support/TimeLimit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>

namespace {

using namespace std::chrono_literals;

// Exposes what the view serves, and records what its pages ask for.
class ExposedViewer : public HTMLViewerTVQ {
public:
    QStringList served;

    // Passes the base class's answer on unchanged and notes the name only when there was something
    // in it, so a refused resource leaves no trace in `served`. Only the last part of the address
    // is noted, whatever folder it came from.
    QVariant loadResource(int type, const QUrl& name) override
    {
        const QVariant resource = HTMLViewerTVQ::loadResource(type, name);
        if (!resource.toByteArray().isEmpty() || !resource.toString().isEmpty()) {
            served.append(name.fileName());
        }
        return resource;
    }
};

// Records the addresses handed to the desktop while it lives.
class RecordingBrowser {
public:
    // setUrlOpener returns the opener it replaces, which is kept for the destructor to put back.
    // The new opener holds `this`, so the object must not be copied. It returns true to report the
    // address as opened.
    RecordingBrowser()
        : previous_(DesktopBrowser::setUrlOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        }))
    { }
    ~RecordingBrowser() { DesktopBrowser::setUrlOpener(previous_); }
    RecordingBrowser(const RecordingBrowser&) = delete;
    RecordingBrowser& operator=(const RecordingBrowser&) = delete;

    // Declared before previous_, so the list exists by the time the opener is installed.
    QList<QUrl> opened;

private:
    DesktopBrowser::UrlOpener previous_;
};

// A file that cannot be opened gives the same empty result as an empty file.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Puts a folder where the file was, so that deleting it fails.
void makeUndeletable(const QFileInfo& file)
{
    ASSERT_TRUE(QFile::remove(file.absoluteFilePath()));
    // QFile::remove does not delete folders, and the folder inside keeps this one from being
    // removed as an empty folder.
    ASSERT_TRUE(QDir().mkpath(file.absoluteFilePath() + QStringLiteral("/inside")));
}

// Clicks the link whose address is href, as a person would.
void clickLink(QTextBrowser& view, const QString& href)
{
    // Looks through the document's fragments in order and clicks the first one whose link matches;
    // later links with the same address are ignored.
    for (QTextBlock block = view.document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().anchorHref() != href) {
                continue;
            }
            QTextCursor cursor(view.document());
            // The cursor is put after the first character of the link and the point moved 2 pixels
            // left, so the click lands on that character and not on the edge of the link.
            cursor.setPosition(fragment.position() + 1);
            const QPoint at = view.cursorRect(cursor).center() - QPoint(2, 0);
            // Both events are needed, because a text browser follows a link when the button is
            // released. The release reports no buttons held, as the state after it.
            QMouseEvent press(QEvent::MouseButtonPress, at, view.viewport()->mapToGlobal(at),
                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QMouseEvent release(QEvent::MouseButtonRelease, at, view.viewport()->mapToGlobal(at),
                Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &press);
            QApplication::sendEvent(view.viewport(), &release);
            return;
        }
    }
    ADD_FAILURE() << "no link to " << href.toStdString();
}

// A view that is local to a test is destroyed before these members, so its clean-up still finds
// the temporary folder, the messages and the log in place.
class HTMLViewer : public testing::Test {
protected:
    TempFolderScope temporary;
    RecordingUi ui;
    DebugLogRecorder log;
};

TEST_F(HTMLViewer, TemporaryPagesStayPrivateUntilTheViewGoesThenNewestGoesFirst)
{
    // Held by pointer so that the test can destroy the view midway and look at what its clean-up
    // did.
    auto view = std::make_unique<HTMLViewerTVQ>();
    view->LoadTemporaryPageTVQ(QStringLiteral("<p>first</p>"));
    view->LoadTemporaryPageTVQ(QStringLiteral("<p>second</p>"));
    view->LoadTemporaryPageTVQ(QStringLiteral("<p>third \u00e9</p>"));

    const QList<QFileInfo> pages = view->TemporaryPages();
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(temporary.files().size(), 3);
    for (const QFileInfo& page : pages) {
        // The folder's canonical path is compared, since the temporary path may itself go through
        // a symbolic link.
        EXPECT_EQ(page.absolutePath(), QFileInfo(temporary.path()).canonicalFilePath());
        EXPECT_EQ(page.suffix(), QString());
        struct stat status { };
        ASSERT_EQ(::stat(QFile::encodeName(page.absoluteFilePath()).constData(), &status), 0);
        // The mask keeps the special bits as well as the permissions, so this demands exactly read
        // and write for the owner and nothing else.
        EXPECT_EQ(status.st_mode & 07777, 0600u);
    }
    // The accented letter is stored as UTF-8, two bytes for one character, and the view must read
    // it back as one.
    EXPECT_EQ(contents(pages[2].absoluteFilePath()), QByteArray("<p>third \xc3\xa9</p>"));
    EXPECT_EQ(view->toPlainText(), QStringLiteral("third \u00e9"));
    EXPECT_TRUE(ui.messages.isEmpty());

    // The first and the third cannot be deleted: the log names them newest first, and
    // the second is deleted all the same.
    makeUndeletable(pages[0]);
    makeUndeletable(pages[2]);
    view.reset();
    EXPECT_EQ(log.recorded(),
        QStringList({ "Failed to delete temporary HTML file at: " + pages[2].absoluteFilePath(),
            "Failed to delete temporary HTML file at: " + pages[0].absoluteFilePath() }));
    EXPECT_FALSE(QFileInfo::exists(pages[1].absoluteFilePath()));
}

TEST_F(HTMLViewer, AnEmptyTextStillMakesAPageAndAFileRemovedMeanwhileIsSkippedQuietly)
{
    {
        // A view that never made a temporary page has nothing to delete and logs nothing when it
        // goes.
        HTMLViewerTVQ untouched;
    }
    EXPECT_TRUE(log.recorded().isEmpty());

    auto view = std::make_unique<HTMLViewerTVQ>();
    view->LoadTemporaryPageTVQ(QStringLiteral("<p>before</p>"));
    view->LoadTemporaryPageTVQ(QString());
    ASSERT_EQ(view->TemporaryPages().size(), 2);
    const QFileInfo empty = view->TemporaryPages().at(1);
    EXPECT_TRUE(QFileInfo::exists(empty.absoluteFilePath()));
    // A new QFileInfo is made because one that is already in use may answer from its cache.
    EXPECT_EQ(QFileInfo(empty.absoluteFilePath()).size(), 0);
    EXPECT_EQ(view->toPlainText(), QString());

    // The file is taken away before the view goes. Being gone already does not count as a failed
    // deletion, so the log stays empty.
    ASSERT_TRUE(QFile::remove(view->TemporaryPages().at(0).absoluteFilePath()));
    view.reset();
    EXPECT_TRUE(log.recorded().isEmpty());
    EXPECT_TRUE(temporary.files().isEmpty());
    EXPECT_TRUE(ui.messages.isEmpty());
}

TEST_F(HTMLViewer, ATemporaryPageReachesNothingOutsideTheView)
{
    RecordingBrowser browser;
    HTMLViewerTVQ view;
    view.resize(400, 300);
    // Reading /dev/zero never ends, so a view that opened it would hang; the time limit turns that
    // into a failure. The page names it as a plain path and as a file address, to cover both
    // forms.
    runWithinTimeLimit("showing a page with a picture of /dev/zero", 20s, [&] {
        view.LoadTemporaryPageTVQ(
            QStringLiteral("<html><body><img src=\"/dev/zero\"><img src=\"file:///dev/zero\">"
                           "<p><a href=\"file:///etc/passwd\">local</a></p>"
                           "<p><a href=\"https://example.com/page\">web</a></p></body></html>"));
        view.show();
        // Painting the view makes it lay out the page, which is when it asks for the pictures.
        view.grab();
    });
    const QUrl shown = view.source();

    // A local link goes nowhere: the view stays on its page and the desktop is not asked either.
    // The web link below goes to the desktop, and the view still stays.
    clickLink(view, QStringLiteral("file:///etc/passwd"));
    EXPECT_EQ(view.source(), shown) << "the view does not navigate";
    EXPECT_TRUE(browser.opened.isEmpty());

    clickLink(view, QStringLiteral("https://example.com/page"));
    EXPECT_EQ(browser.opened, QList<QUrl>({ QUrl(QStringLiteral("https://example.com/page")) }));
    EXPECT_EQ(view.source(), shown);
    EXPECT_FALSE(view.toPlainText().contains(QStringLiteral("root:")));
}

TEST_F(HTMLViewer, APageFileGetsItsPicturesAndStylesFromTheSupportFoldersOnly)
{
    ProgramFolderFixture program;
    ASSERT_TRUE(program.copyResources());
    const QString resources = program.folder.file(QStringLiteral("resources"));
    const QString page = resources + QStringLiteral("/QuillreelHelp/pgs2/productinfo.html");
    const QString outside = program.folder.file(QStringLiteral("outside.css"));
    ASSERT_TRUE(program.writeFile(QStringLiteral("outside.css"), "p { color: red; }"));
    // The link's name lies inside the support folders while its target does not, so looking at the
    // name alone would let it through.
    ASSERT_TRUE(QFile::link(outside, resources + QStringLiteral("/QuillreelHelp/pgs2/linked.css")));

    ExposedViewer view;
    view.LoadPage(QFileInfo(page));
    EXPECT_TRUE(view.toPlainText().contains(QStringLiteral("Welcome to Quillreel")));
    EXPECT_TRUE(view.TemporaryPages().isEmpty());

    view.resize(400, 300);
    // The picture is asked for during layout, so the view is painted before `served` is checked.
    view.grab();
    EXPECT_TRUE(view.served.contains(QStringLiteral("help.css")))
        << view.served.join(',').toStdString();
    EXPECT_TRUE(view.served.contains(QStringLiteral("picAppIcon.png")));

    // Names are resolved against the page's folder, resources/QuillreelHelp/pgs2. Two steps up is
    // still inside resources, as for the picture, but three steps up reaches the program folder,
    // where outside.css lies.
    const auto served = [&view](int type, const char* name) {
        const QVariant resource = view.loadResource(type, QUrl(QString::fromUtf8(name)));
        return !resource.toByteArray().isEmpty();
    };
    EXPECT_TRUE(served(QTextDocument::StyleSheetResource, "../help.css"));
    EXPECT_TRUE(served(QTextDocument::ImageResource, "../../imgGeneral/picAppIcon.png"));
    EXPECT_FALSE(served(QTextDocument::StyleSheetResource, "../../../outside.css"));
    EXPECT_FALSE(served(QTextDocument::StyleSheetResource, "linked.css"))
        << "a link out of the support folders";
    EXPECT_FALSE(served(QTextDocument::ImageResource, "/dev/zero"));
    EXPECT_FALSE(served(QTextDocument::ImageResource, "file:///dev/zero"));
    // This path is inside the support folders but names a folder, which has no contents to serve.
    EXPECT_FALSE(served(QTextDocument::ImageResource, "../../imgGeneral"));
    EXPECT_FALSE(served(QTextDocument::HtmlResource, "file:///etc/passwd"));

    // Shown again, the page is read again.
    ASSERT_TRUE(QFile::remove(page));
    // The path is the same as before, so the new text can only appear if the view reads the file
    // again and does not reuse the page it has.
    ASSERT_TRUE(program.writeFile(
        QStringLiteral("resources/QuillreelHelp/pgs2/productinfo.html"), "<p>Changed</p>"));
    view.LoadPage(QFileInfo(page));
    EXPECT_EQ(view.toPlainText(), QStringLiteral("Changed"));
}

TEST_F(HTMLViewer, AFailedWriteSaysWhyAndLeavesNoFileAndThePageAsItWas)
{
    HTMLViewerTVQ view;
    view.LoadTemporaryPageTVQ(QStringLiteral("<p>kept</p>"));
    ASSERT_EQ(temporary.files().size(), 1);

    // Files may grow to 8 bytes: the write fails with EFBIG.
    struct rlimit before { };
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit also raises SIGXFSZ, which ends the process by default. Ignored, it
    // leaves the write to fail with an error that the view can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = before;
    // Only the soft limit is lowered, so the process may raise it again. The page's text has 29
    // bytes and cannot fit in 8. The limit holds for every file the process writes, so nothing is
    // checked until it is back.
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    view.LoadTemporaryPageTVQ(QStringLiteral("<p>too long for the limit</p>"));
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_EQ(ui.messages.size(), 1);
    // EFBIG is 27 on Linux, and the message gives it as a negative number. The six characters in
    // the file name differ from run to run, so a pattern is matched.
    static const QRegularExpression expected(
        QStringLiteral("^Failed to save \"quillreel-page-[A-Za-z0-9]{6}\" to disk\\.\n\n"
                       "Error Code: Unknown File System Error \\(Code -27\\)\\.$"));
    EXPECT_TRUE(expected.match(ui.messages.front()).hasMatch())
        << ui.messages.front().toStdString();
    EXPECT_EQ(temporary.files().size(), 1) << "the half-written file is gone";
    // The page that failed was not added to the list; the one entry is the earlier page, which is
    // also still shown.
    EXPECT_EQ(view.TemporaryPages().size(), 1);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("kept"));
}

TEST_F(HTMLViewer, NoTemporaryFolderAndAFolderThatCannotBeWrittenHaveTheirOwnMessages)
{
    HTMLViewerTVQ view;
    const QByteArray scratch = qgetenv("TMPDIR");
    // TMPDIR names a folder that does not exist, so no place for the file can be found. It is put
    // back straight after the load, before the next folder is made.
    qputenv("TMPDIR", QFile::encodeName(temporary.path() + QStringLiteral("/missing")));
    view.LoadTemporaryPageTVQ(QStringLiteral("<p>x</p>"));
    qputenv("TMPDIR", scratch);

    ASSERT_TRUE(QDir().mkpath(temporary.path() + QStringLiteral("/closed")));
    const QByteArray closed = QFile::encodeName(temporary.path() + QStringLiteral("/closed"));
    // The folder can be read and entered but not written to, so here the place exists and creating
    // the file is what fails.
    ASSERT_EQ(::chmod(closed.constData(), 0555), 0);
    qputenv("TMPDIR", closed);
    {
        // Permission bits do not stop the superuser, so the load runs without those rights or it
        // could succeed. The block gives them back before the checks.
        ActAsUnprivileged unprivileged;
        view.LoadTemporaryPageTVQ(QStringLiteral("<p>x</p>"));
    }
    qputenv("TMPDIR", scratch);

    EXPECT_EQ(ui.messages,
        QStringList({ "Could not load temporary HTML page because a temporary item could not be "
                      "allocated on the startup disk.\n\n"
                      "Please ensure you have permission to write to this disk.",
            "Could not load temporary HTML page because a temporary item could not be created "
            "on the startup disk.\n\nPlease ensure you have permission to write to this disk." }));
    EXPECT_TRUE(view.TemporaryPages().isEmpty());
    EXPECT_EQ(
        QDir(QString::fromLocal8Bit(closed)).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
        QStringList());
}

} // namespace
